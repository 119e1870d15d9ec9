#pragma once
// The meteo file window ("Meteo Tables and Graphs"): one hourly meteo file of a list at a time, its description
// (site name, source, kind), the check of its data quality with the time-shift correction, and its graphs and
// tables. Kind 1 lets the user choose another file of the list, kind 2 keeps the file given. Another file, Close
// and Save offer to save what was modified; Delete moves the file to the user recycle bin.
//
// The quality check reads the whole year: it runs when a file is loaded and when its time shift changes, not at
// every refresh. The rules themselves are in meteo_file_rules.h.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QStyledItemDelegate>

#include "meteo/meteo.h"
#include "site/meteo_lists.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/meteo_list_items.h"
#include "ui/framework/tabl_form.h"
#include "ui/meteo/meteo_file_rules.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QToolButton;
class QLabel;
class QGroupBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace tarvik {
class IPrintable;
class TPrint;
class TMeteoPlot;
class TPlot;
class TMeteoTab;
class TMeteoTabPrint;
class TTimeShiftPlot;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotForm;
class TSaveObjPVForm;
class TPlotView;
class TInverterComparisonForm;

// Ids of the meteo file window's bindings: the period (its kind, dates and days), the display units, and the
// measured file's array (nominal power and its unit, tilt, azimuth, the elimination of its effect).
inline constexpr int kMetFilePeriodDatesId = 104, kMetFilePeriodDaysId = 105, kMetFilePeriodMonthId = 106;
inline constexpr int kMetFileDateBegId = 321, kMetFileDateEndId = 322, kMetFileNDaysId = 323;
inline constexpr int kMetFileGraphIrradUnitId = 91, kMetFileGraphEnergyUnitId = 92, kMetFileTableIrradUnitId = 93,
                     kMetFileTableEnergyUnitId = 94;
inline constexpr int kMetFilePNomId = 110, kMetFileWattId = 111, kMetFileKiloWattId = 112, kMetFileTiltId = 113,
                     kMetFileAzimId = 114, kMetFileElimId = 107;

// The table window of meteo data: the shared table window over a TMeteoTab.
// Measured data holding flags: a left click on a row eliminates its hour or day, a right click restores it
// (asked once per table); the daily flags follow the hourly ones when the window closes.
class TMeteoTabForm : public TTablForm {
 public:
  explicit TMeteoTabForm(QWidget* aParent = nullptr);
  ~TMeteoTabForm() override;
  // Shows aTable modally (the caller owns it).
  int Execute(QWidget* aParentForm, TMeteoTab& aTable);
  // The menus that the table shown asks for (call after setting Tableau).
  void PrepareMeteoTable();
  // The end of the window: the daily flags derived again from hourly eliminations.
  void FinishMeteoTable();
  // A click on the table at (aX, aY) of its surface, with the left or the right button.
  void OnTableClick(int aX, int aY, bool aLeft);
  void OnClickChangePlane();
  void OnClickPrint() override;
  // The table as text on the clipboard: from the first row shown to the file's end, or the page shown.
  void OnClickCopyText(bool aPageOnly);

  // The help button of the flags column sits on its title cell (hourly tables whose last column is the flags).
  void PlaceHelpElimCodeBtn();
  // The dates of the last print: the period its table covers.
  const TMeteoTablePrintDates& PrintDates() const { return fPrintDates; }

  // A Yes/No question (caption, text); a box by default.
  std::function<bool(const QString&, const QString&)> Ask;
  // The plane of the plane irradiance (tilt, azimuth, albedo); the plane orientation dialog by default.
  std::function<bool(double&, double&, double&)> EditPlane;
  // DataEliminationMenu: how bad measurements are eliminated (help); HelpElimCodeBtn: what the flags mean (help).
  QAction *ChangePlaneMenu = nullptr, *CopyClipbPageMenu = nullptr, *DataEliminationMenu = nullptr;
  QToolButton* HelpElimCodeBtn = nullptr;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // The window's own caption until its table names it.
  void SetTextLanguage() override;

 private:
  TMeteoTab* MeteoTable() const;
  std::unique_ptr<IPrintable> fMeteoPrint;
  // The table printed: the rows of the print's period, laid out again from the document's range at each print.
  std::unique_ptr<TMeteoTab> fPrintTable;
  std::unique_ptr<TMeteoTabPrint> fPrintTableObject;
  TMeteoTablePrintDates fPrintDates;
};

class TMeteoTablesGraphsForm : public TFormAnc {
 public:
  // aTypeForm: 1 a meteo file of the list, 2 that meteo file only, 3 measured data of the list, 4 those measured
  // data only. aFiles: the files of the list (full paths); aNoObjet: the 1-based one to show.
  TMeteoTablesGraphsForm(QWidget* aParent, int aTypeForm, std::vector<std::string> aFiles, int aNoObjet);
  ~TMeteoTablesGraphsForm() override;
  // The window over the ".MET" files of the workspace's meteo folder; aNoObjet 0 shows the one remembered.
  static int Run(QWidget* aParentForm, int aTypeForm, int aNoObjet);
  // The same window with aPath the file shown; the remembered one when aPath is not among the folder's files.
  static int RunOnFile(QWidget* aParentForm, int aTypeForm, const std::string& aPath);
  static std::vector<std::string> WorkspaceMeteoFiles();
  // The ".DAM" files of the workspace's measured-data folder.
  static std::vector<std::string> WorkspaceMeasuredFiles();
  bool Measured() const { return fTypeForm == 3 || fTypeForm == 4; }

  TMeteo* Meteo() const { return fMeteo.get(); }
  const std::vector<std::string>& Files() const { return fFiles; }
  int CurrentNo() const { return fNo; }
  const tErrorRec& CheckResult() const { return fCheckRec; }
  int CheckRuns() const { return fCheck.Runs(); }
  const TMeteoPeriod& Period() const { return fPeriod; }
  // Told of the inverter comparison (graph "inverter efficiency") before it runs (tests drive it from there).
  std::function<void(TInverterComparisonForm&)> OnInverterComparison;
  const std::vector<TVarIdent>& Shown() const { return fShown; }
  // Measured data: bit 0 set takes the eliminations into account; the array power shown in Wc (1) or kWc (2);
  // the array's peak power (kW) found by the last graph or table.
  uint8_t EffectElim() const { return fEffectElim; }
  uint8_t UnitPNom() const { return fUnitPNom; }
  double PMaxChamp() const { return fPMaxChamp; }

  // A Yes/No question (caption, text; true for Yes); a box by default.
  std::function<bool(const QString&, const QString&)> Ask;
  // A message (caption, text); a box by default.
  std::function<void(const QString&, const QString&)> Tell;
  // Set: the graph or table window is shown without a modal loop and handed over, then closed.
  std::function<void(TPlotForm&)> WhileGraphOpen;
  std::function<void(TMeteoTabForm&)> WhileTableOpen;
  // The histogram binning of a meteo graph's histogram; the binning dialog by default.
  std::function<void(TPlotForm&, TMeteoPlot&)> EditHistoBins;
  // The plane of the irradiance on a plane when the file has none (tilt, azimuth in radians, albedo); false when
  // the user cancels. The plane orientation dialog by default.
  std::function<bool(double&, double&, double&)> EditPlane;
  QWidget* fPlaneDialogOwner = nullptr;  // the window the default plane dialog runs over, when not this one

  // How the combo draws the line of file aRow (0-based): the meteo list's columns (file name, site, source, kind,
  // distance) at the combo's width.
  TMeteoItemLayout MeteoFileComboLayout(int aRow, bool aSelected = false) const;

  void ChooseFile(int aNo);
  // The save question when something was modified, the file then saved through the object save dialog and
  // selected in the list; false when the user stays (the save dialog cancelled or the file not written).
  bool OfferSave();
  void OnClickDelete();
  // The site embedded in the file, in the site dialog; written as a site file of the sites folder.
  void OnClickViewSites();
  void OnClickExportSite();
  // The site dialog over the embedded site; the site dialog by default.
  std::function<void(TGeoSite&)> ViewSite;
  // The save dialog of a site file (false when the user does not save); the object save dialog by default.
  std::function<bool(TGeoSite&)> SaveSiteAs;
  // Set: the object save dialog of the modified file is shown without a modal loop and handed over.
  std::function<void(TSaveObjPVForm&)> WhileSaveOpen;
  void OnClickGraph();
  void OnClickTable();
  // The file's report in the report preview.
  void OnClickPrint();
  // The report preview of a print document; the preview window by default.
  std::function<void(TPrint&)> RunPreview;

  QComboBox* MeteoFileCBox = nullptr;
  QLineEdit *SiteMEdit = nullptr, *SourceMEdit = nullptr, *KindMEdit = nullptr, *TimeShiftEdit = nullptr,
            *CountryEdit = nullptr;
  QGroupBox *MetSiteGroupB = nullptr, *SourceAndDataPanel = nullptr;
  QLabel *SourceNameLabel = nullptr, *CheckWarningLabel = nullptr, *GraphWarningLabel = nullptr,
         *TimeShiftValLabel = nullptr, *TimeShiftEffValLabel = nullptr, *TimeShiftULabel = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget *GraphsTab = nullptr, *TablesTab = nullptr, *CheckTab = nullptr;
  std::array<QCheckBox*, 14> GraphBoxes{}, TableBoxes{};
  QRadioButton *GraphHourlyRB = nullptr, *GraphDailyRB = nullptr, *GraphMonthlyRB = nullptr,
               *TableHourlyRB = nullptr, *TableDailyRB = nullptr, *TableMonthlyRB = nullptr;
  QRadioButton *GraphTypeTimeEvolRB = nullptr, *GraphTypeHistogramRB = nullptr, *GraphTypeSortedValRB = nullptr;
  // How histograms and sorted values accumulate: by time (1) or by energy (2).
  QGroupBox* AccumGroupB = nullptr;
  QRadioButton *AccumTimeRB = nullptr, *AccumEnergyRB = nullptr;
  uint8_t TypeAccum() const { return fTypeAccum; }
  QCheckBox* TimeShiftCheckB = nullptr;
  // The check page's monthly time shifts of the clear days, with the shift the data apply in the check's colour.
  TPlotView* TimeShiftImage = nullptr;
  TTimeShiftPlot* TimeShiftPlot() const { return fTimeShiftPlot.get(); }
  // Measured data: the variables of the file in two lists (the graph list ends with the special graphs), the
  // eliminations box, and the array's power and orientation that the normalised graphs need.
  QGroupBox *MeteoGrVarGroupB = nullptr, *MeteoTabVarGroupB = nullptr, *DataMesGrVarGroupB = nullptr,
            *DataMesTabVarGroupB = nullptr;
  QListWidget *DataMesGrListB = nullptr, *DataMesTabListB = nullptr;
  QCheckBox* ElimCheckB = nullptr;
  QTabWidget* DMPageControl = nullptr;
  QLineEdit *PNomArrayEdit = nullptr, *DMArrayTiltEdit = nullptr, *DMArrayAzimEdit = nullptr;
  QRadioButton *WattRadioB = nullptr, *kWattRadioB = nullptr;
  QLabel* PMaxArrayLabel = nullptr;
  // The period of a graph: from a date to a date, a number of days or a month.
  QGroupBox* GraphDatesGroup = nullptr;
  QRadioButton *DatesFromToRButton = nullptr, *DaysRButton = nullptr, *MonthRButton = nullptr;
  QDateTimeEdit *DateDebPicker = nullptr, *DateFinPicker = nullptr;
  QCheckBox *DateBegCheckB = nullptr, *DateEndCheckB = nullptr;
  QLineEdit *NDaysEdit = nullptr, *MonthEdit = nullptr;
  QToolButton *NDaysUpBtn = nullptr, *NDaysDownBtn = nullptr, *MonthUpBtn = nullptr, *MonthDownBtn = nullptr;
  // The display units of irradiation and energy (energy for measured data only), one pair per page.
  QComboBox *GrIrradUnitsCBox = nullptr, *GrEnUnitsCBox = nullptr, *TIrradUnitsCBox = nullptr,
            *TEnUnitsCBox = nullptr;
  QPushButton *MetSiteOpenBtn = nullptr, *MetSiteExportBtn = nullptr;
  // The help buttons: the window, the eliminations, the time shift, the data quality, the data characteristics,
  // the included site and the source file.
  QToolButton *MeteoHelpBtn = nullptr, *ElimHelpBtn = nullptr, *TShiftHelpBtn = nullptr,
              *DataQualityHelpBtn = nullptr, *DataCharHelpBtn = nullptr, *MetSiteHelpBtn = nullptr,
              *SourceFileHelpBtn = nullptr;
  // The check page's graphs: hourly clearness index, best clear days, clear days against the clear-sky model.
  std::array<QPushButton*, 3> CheckGraphBtn{};
  // The developer's correction of hourly globals above the day's clear-sky profile (shown in debug mode only).
  QPushButton* ClearSkyCorrBtn = nullptr;
  QPushButton *GraphBtn = nullptr, *MetPrintBtn = nullptr, *TablesBtn = nullptr, *SaveBtn = nullptr, *MetDeleteBtn = nullptr,
              *CloseBtn = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override { return OfferSave() ? mrOk : mrNone; }
  void RevertModel() override {}
  // F1 opens the help of the page shown: the data quality on its page, else the meteo files' or measured data's.
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void LoadCurrent();
  void Refresh(TTimeShiftSender aSender = TTimeShiftSender::None);
  void OnVarClicked(int n, bool aGraphs);
  void OnValuesClicked(tVarAcc aValues);
  void OnGraphTypeClicked(int aType);
  bool GraphsShown() const;
  // The plot state given to the meteo object and the derived variables computed; false when the user cancels.
  bool PreparePlotParams();
  // Whether the file holds aVar; when it does not, the user is told so with the variables it holds.
  bool FileHoldsOrSays(TVarIdent aVar);
  // The window's plot state given to the meteo object.
  void GetPlotParams();
  // The parts of the window, in the order the constructor lays them: the file's description (file, site,
  // source, kind), the graphs and tables pages (a page of variables each, aGraphs for the graphs: the layout
  // right of its variables), the data quality page, the pages' and the description's handlers, the button row
  // and the boxes and dialogs the window opens by default.
  QGridLayout* BuildDescription();
  QVBoxLayout* BuildVariablesPage(const char* aName, bool aGraphs);
  void BuildGraphsAndTablesPages();
  void BuildCheckPage();
  void ConnectFileAndPages();
  void BuildButtonRow(QVBoxLayout* aLayout);
  void SetDefaultHooks();
  void BuildMeasuredControls();
  void BuildPeriodAndUnits(QVBoxLayout* aGraphsRight, QVBoxLayout* aTablesRight);
  void RegisterPeriodAndUnits();
  void OnPeriodChanged();
  void OnMonthStep(int aStep);
  void OnMonthTyped();
  void FillUnitCombos();
  void RefreshPeriod();
  // The included site's group and the data characteristics panel, beside the file's description.
  QWidget* BuildDataPanel();
  void StoreDataCharacteristics();
  void FillMeasuredLists();
  void OnClickChoixVariablesGr(int aRow);
  void OnClickChoixVariablesTab(int aRow);
  void RefreshMeasured();
  // Shows aPlot in the shared plot window with a report named after the file and aSuffix.
  // aBeforeShow prepares the window's menus and scroll bar for the plot.
  void ShowPlot(TPlot& aPlot, const std::string& aSuffix, const QString& aCaption,
                const std::function<void(TPlotForm&)>& aBeforeShow = {});
  // The meteo graph with its menus (days, months, clear sky, plane, histogram binning) and its day scroll bar.
  void ShowMeteoPlot();
  // The check page's graph aKind (1 hourly clearness index, 2 best clear days, 3 clear days' index).
  void OnClickCheckGraph(int aKind);
  void OnClickClearSkyCorr();
  void PlotInputOutput();
  // Daily measured values: the inverters' efficiency day by day against the array's output.
  void PlotInverterEfficiencyDays();
  void PlotNormalised(TVarIdent aGraph);

  // The preferences remember the file shown by its number in the database list of its kind, as the import and
  // conversion dialogs do.
  void RememberCurrentFile();
  // The combo's line of a file: its name and its comment (site, source and kind).
  QString MeteoFileComboText(const std::string& aFile) const;

  int fTypeForm = 1;
  // The site exported last and its region, for the preferences when the window goes.
  int fNoLastSite = 0;
  tRegion fLastRegion = rnNone;
  std::vector<std::string> fFiles;
  // Lays the combo's lines out in columns.
  std::unique_ptr<TListeMeteo> fItemList;
  int fNo = 1;
  int fGeneration = 0;
  std::unique_ptr<TMeteo> fMeteo;
  // Drawn on the meteo object shown, so it goes before that object does (DropTimeShiftPlot).
  std::unique_ptr<TTimeShiftPlot> fTimeShiftPlot;
  void DropTimeShiftPlot();
  TMeteoFileState fLoaded;
  // The hours of the file shown were corrected in the window (clear-sky correction) and are not yet saved.
  bool fHoursCorrected = false;
  // The check page's graph being drawn: 1 hourly clearness index, 2 best clear days, 3 clear days' index; else 0.
  uint8_t fTypeGraphSpec = 0;
  uint8_t fTypeAccum = 1;
  TMeteoTimeShiftRule fShiftRule;
  TMeteoCheckCache fCheck;
  tErrorRec fCheckRec;
  std::array<bool, 15> fChecked{};
  std::vector<TVarIdent> fShown;
  TMeteoPeriod fPeriod;
  bool fPeriodSet = false;  // the plot state made at the first file shown, kept for the next ones
  bool fFilling = false;
  std::vector<TVarIdent> fGrItems, fTabItems, fMesGrShown, fMesTabShown;
  uint8_t fEffectElim = 1;
  uint8_t fUnitPNom = 2;
  double fPMaxChamp = 0.0;
  tVarAcc fUnitsAcc = vaNone;
};

}  // namespace tarvik::ui
