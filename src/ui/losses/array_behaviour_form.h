#pragma once
// The array behaviour tool: the electrical behaviour of PV arrays in chosen conditions. Its mismatch page spreads
// the short-circuit current and open-circuit voltage of the cells of a module, or of the modules of an array, at
// random, and shows the resulting I-V curve of one configuration or the loss statistics of many, in the plot
// window. The tool works on its own copies (module, mismatch study) and changes nothing in the project.
//
// Opened from the tools window on the module list (all modules), or for the mismatch of a given array (its
// module named, no choice of module).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "plot/array/hetero_array_plot.h"
#include "plot/array/mismatch_draws.h"
#include "plot/array/shaded_cell_plot.h"
#include "plot/array/submod_loss_plot.h"
#include "ui/framework/form_anc.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/losses/array_behaviour_rules.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QStackedWidget;
class QTabWidget;

namespace tarvik {
class IPrintable;
class TPlot;
class TMainArray;
class TMismatch;
class TPVModule;
class TPVModuleShd;
class TCurveSetPlot;
class TGeoSite;
}  // namespace tarvik

namespace tarvik::ui {
class TColumnListBox;

class TPlotForm;
class TSidePlotForm;

inline constexpr int kArrayBehaviourHelpTopic = 401;
inline constexpr int kArrayMismatchHelpTopic = 403;
inline constexpr int kArrayShadingHelpTopic = 404;
inline constexpr int kArrayHeteroHelpTopic = 405;
inline constexpr int kByPassDiodeHelpTopic = 536;

// The tools window's opener of the tool (all pages, the module list).
void RegisterArrayBehaviourTool();

class TArrayCharactForm : public TFormAnc {
 public:
  // aOption 1: from the tools window; 2: the mismatch of aArray (not owned, read only).
  TArrayCharactForm(QWidget* aParent, int aOption, const TMainArray* aArray = nullptr);
  ~TArrayCharactForm() override;
  static int Execute(QWidget* aParent, int aOption, const TMainArray* aArray = nullptr);

  TMismatch& Mismatch() { return *fMismatch; }
  // The mismatch graph's summations made since it showed or was recalculated (0: summing, or none yet).
  int MismatchCalculEff() const { return fMismatchPlot != nullptr ? fMismatchPlot->CalculEff : 0; }
  const TMismatchStats& Stats() const { return fStats; }
  // The module of the study (null until one is read).
  const TPVModule* Module() const { return fModule.get(); }
  int Option() const { return fOption; }

  // "Show graph": one new configuration, its curves in the plot window; the window's recalculate button draws
  // another. "Show histogram": the statistics cleared, 20 configurations, the window's button adds 20 more.
  // Nothing happens while an entry is wrong.
  void OnClickGraph();
  void OnClickHisto();
  // Chooses module row aRow of the module box, as the user does.
  void ChooseModule(int aRow);

  // The shaded-cells page: its study (bound to the page's controls) and the side window that shows it (null
  // until "Show graph", and again once the user closed it or changed page).
  TShadedCellStudy& ShadingStudy() { return fShadingPlot->Study; }
  TCaractOmbrePlot& ShadingPlot() { return *fShadingPlot; }
  TShdFactorSubModPlot& SubModLossPlot() { return *fSubModPlot; }
  TSidePlotForm* SidePlot() const { return fSidePlot.get(); }
  const TShdPageFigures& ShadingFigures() const { return fShdFigures; }
  // I-V or P-V curves, as the dialog's button switches them.
  void OnClickIVCurve();
  // The PV module dialog on the tool's module: the tool keeps the module as the dialog leaves it.
  void OnClickOpenModule();

  // How the plot window runs (modal by default); a test acts in it and closes it.
  std::function<int(TPlotForm& aForm)> RunPlotWindow;

  QTabWidget* Pages = nullptr;
  QComboBox* MISPVModuleCBox = nullptr;
  QLabel *MISPVModuleNameLabel = nullptr, *MISModuleWarningLabel = nullptr, *MISRMSValue = nullptr, *MIS_IscVLabel = nullptr,
         *MIS_VocVLabel = nullptr, *UnitSerieLabel = nullptr;
  QLineEdit *MIS_IrradEdit = nullptr, *MIS_CellTempEdit = nullptr, *NSerie2Edit = nullptr, *NParall2Edit = nullptr,
            *MIS_ISCRMSEdit = nullptr, *MIS_IscPCEdit = nullptr, *MIS_VOCRMSEdit = nullptr, *MIS_VOCPCEdit = nullptr;
  QRadioButton *CellsRadioB = nullptr, *ModulesRadioB = nullptr, *NormalRadioB = nullptr, *SquareRadioB = nullptr;
  QCheckBox* SortedCheckB = nullptr;
  QGroupBox* MISMismatchGroupB = nullptr;
  QPushButton *GraphBtn = nullptr, *HistoBtn = nullptr, *IVCurveBtn = nullptr, *MISPVModuleOpenBtn = nullptr,
              *ShdOpenModuleButton = nullptr;

  // The shaded-cells page.
  QComboBox* ShdPVModuleCBox = nullptr;
  QLabel *ShdWarningPanel = nullptr, *ShdCellsByDiodeLabel = nullptr, *ShdNSubModLabel = nullptr,
         *ShdNCellsInfoLabel = nullptr;
  QRadioButton *ShdCellReverseRadioB = nullptr, *ShdOneModuleRadioB = nullptr, *ShdArrayRadioB = nullptr,
               *ShdNbCellsEffectRadioB = nullptr, *ShdLoss_SubModRadioB = nullptr, *ShdShowOneCellRadioB = nullptr, *ShdShowSubModRadioB = nullptr,
               *ShdShowModuleRadioB = nullptr;
  QCheckBox *ShdDrawFirstCheckB = nullptr, *ShdForcedCurrentCheckB = nullptr, *ShdNbDiodeCheckB = nullptr;
  // The reverse characteristic's parameter of an average cell and of the best one (mA/V², the module's by default).
  QLineEdit *ShdCellARevMeanEdit = nullptr, *ShdCellARevBestEdit = nullptr;
  QCheckBox *ShdCellARevMeanCheckB = nullptr, *ShdCellARevBestCheckB = nullptr;
  double ARevMoy = 0, ARevGood = 0;
  QLineEdit *ShdIrradianceEdit = nullptr, *ShdTemperEdit = nullptr, *ShdRatioEdit = nullptr,
            *ShdNbCellsRevEdit = nullptr, *ShdNbDiodeEdit = nullptr, *ShdOneModNShdCellsEdit = nullptr,
            *ShdNSerieEdit = nullptr, *ShdNParallEdit = nullptr, *ShdNShdCellSubModEdit = nullptr,
            *ShdNSubModEdit = nullptr, *ShdNbShdSubModEdit = nullptr, *ShdDiffuseFracEdit = nullptr,
            *ShdNSubMod2Edit = nullptr, *ShdLoss_NModSerieEdit = nullptr;
  QRadioButton *ShdWithDiodesRadioB = nullptr, *ShdWithoutDiodesRadioB = nullptr;
  QPushButton* ShdLoss_SubModHelpBtn = nullptr;
  // The heterogeneous arrays page: two arrays in parallel through a clear-sky day; its plot reads the tool's
  // values at each paint, the side window's track bar moves the hour.
  TCaractHeteroPlot& HeteroPlot() { return *fHeteroPlot; }
  const TGeoSite* Site() const { return fSite.get(); }
  // Chooses row aRow of the second array's module box, or of the site box, as the user does.
  void ChooseModule2(int aRow);
  void ChooseSite(int aRow);
  // The side window's track bar at quarter hour aPosition of the day.
  void OnChangeTrackbar(int aPosition);
  QComboBox *HETPVModule1CBox = nullptr, *HETPVModule2CBox = nullptr, *HETSiteCBox = nullptr, *HETCountryCBox = nullptr;
  // The makers of the module lists: the first list's three boxes (one per page) filter it together, the second
  // array's box its own list.
  QComboBox *ShdManufacturerCBox = nullptr, *HETManuf1CBox = nullptr, *MISManufCBox = nullptr,
            *HETManuf2CBox = nullptr;
  // A maker chosen ("" for all) as the user does; a country chosen in its box.
  void OnChangeManufacturer1(const std::string& aManuf);
  void OnChangeManufacturer2(const std::string& aManuf);
  void OnChangeCountry();
  QLabel *HETModuleWarning1Label = nullptr, *HETModuleWarning2Label = nullptr;
  // A developer's label under the pages, shown in debug mode only.
  QLabel* TestLabel = nullptr;
  QLineEdit *HETNModSerie1Edit = nullptr, *HETNModParall1Edit = nullptr, *HETNModSerie2Edit = nullptr,
            *HETNModParall2Edit = nullptr, *HETTilt1Edit = nullptr, *HETAzimut1Edit = nullptr,
            *HETTilt2Edit = nullptr, *HETAzimut2Edit = nullptr, *HETAlbedo1Edit = nullptr,
            *HETAlbedo2Edit = nullptr, *HETFracClearSkyEdit = nullptr, *HETDiffuseGlobalEdit = nullptr;
  QDateEdit* HETDatePicker = nullptr;
  QPushButton *HETPVModuleOpen1Btn = nullptr, *HETPVModuleOpen2Btn = nullptr;

  QGroupBox *ShdCelRevConfigGroupB = nullptr, *ShdModuleConfigGroupB = nullptr, *ShdDistribGroupB = nullptr,
            *ShdNbCellsEffectGroupB = nullptr, *ShdLoss_SubModGroupB = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  void BuildMismatchPage(QWidget* aPage);
  void BuildShadingPage(QWidget* aPage);
  // Up and down arrows beside the stepping edits of every page, each attached to its edit's binding.
  void AttachUpDowns();
  void BindShadingPage();
  void BuildHeteroPage(QWidget* aPage);
  void BindHeteroPage();
  void OnHeteroGraph();
  bool OnHeteroPage() const;
  void RefreshHetero();
  // The shaded-cells page follows its study: counts, limits, labels and the groups of the study shown.
  void RefreshShading(TShdSender aSender);
  void OnShadingGraph();
  void OnPageChanged();
  void CloseSidePlot();
  bool OnShadingPage() const;
  void FillModuleBox();
  // The module boxes of list aList (1 or 2) with the modules of its maker, its maker boxes on it.
  void FillModuleBoxes(int aList);
  // The module box drops down in the module list's columns under their titles; a press on a title sorts by it.
  void AttachModuleView(QComboBox* aBox, int aList);
  // The module list sorted again on column aNoColTri, the modules held kept.
  void SortModuleLists(int aNoColTri);
  QComboBox* NewManufacturerBox(QWidget* aParent, const char* aName, int aList);
  bool LoadModule(int aNo);
  void OnVariableChanged();
  // The labels and visibility that follow the values, then every binding shown.
  void Refresh();
  // The plot in the shared plot window until it closes. aRecalculate runs on the recalculate button; with
  // aContinue, the continue button then offered runs it; aOnShown runs once the window shows.
  int ShowPlot(TCurveSetPlot& aPlot, const QString& aCaption, const std::function<void()>& aRecalculate,
               const QString& aRecalcCaption, const std::function<void()>& aContinue = {},
               const std::function<void()>& aOnShown = {});
  // A new configuration of the mismatch study summed unit by unit in aForm's plot, each unit's curve drawn over
  // the ones before, the continue button offered at the end. Escape or a close of the window stops it (the string
  // under way is still added) and closes the window: false then.
  bool SumUnitByUnit(TPlotForm& aForm, TMismatchPlot& aPlot);
  // The plot window's report of the study about to show: named after module 1's file followed by aSuffix, under
  // the general title of aTitleKey, module 1's data sheet, then aPlot when given. ClearStudyReport frees it.
  void InitStudyReport(const std::string& aSuffix, const char* aTitleKey, TPlot* aPlot);
  void ClearStudyReport();

  int fOption = 1;
  int fStudyKind = 1;
  std::unique_ptr<TPVModuleShd> fShdModule;
  std::unique_ptr<TCaractOmbrePlot> fShadingPlot;
  std::unique_ptr<TShdFactorSubModPlot> fSubModPlot;
  double fDiffFraction = 15;
  // The shading study's conditions (W/m², °C), apart from the mismatch model's.
  double fShdGlobInc = 1000, fShdTempPann = 45;
  std::unique_ptr<TSidePlotForm> fSidePlot;
  // The side window's caption: the shaded module's study until a shading graph gives its own.
  std::string fSidePlotTitle;
  TShdPageFigures fShdFigures;
  bool fDraggingForced = false;
  QWidget *fMismatchPage = nullptr, *fShadingPage = nullptr, *fHeteroPage = nullptr;
  std::unique_ptr<TPVModule> fModule2;
  std::unique_ptr<TPVModuleShd> fHetModule1, fHetModule2;
  std::unique_ptr<TGeoSite> fSite;
  std::unique_ptr<TCaractHeteroPlot> fHeteroPlot;
  std::array<double, 2> fAlbedo{0.2, 0.2};
  bool fTrackBarInit = false;
  QButtonGroup *fStudyButtons = nullptr, *fCellsKindButtons = nullptr;
  QStackedWidget* fStudyStack = nullptr;
  std::unique_ptr<TMismatch> fMismatch;
  std::unique_ptr<TPVModule> fModule;
  TMisKeptCounts fKept;
  TMismatchStats fStats;
  // 0: the graph's next step is a summation; above 0: summations made (the result is shown next).
  TMismatchPlot* fMismatchPlot = nullptr;  // the graph's plot while its window shows
  bool fCells = false;
  int fModuleNo = 0, fModule2No = 0;
  std::vector<TVoltOptEntry> fModuleEntries;
  // The list's rows in columns, and those the makers chosen offer: list 1 for the tool's module (three boxes),
  // list 2 for the second array's.
  TListColBox fModuleColumns, fShownModules1, fShownModules2;
  std::vector<std::pair<TColumnListBox*, int>> fModuleViews;
  // The column the lists are sorted on (from 1), 0 the list's own order.
  int fModuleSortColumn = 0;
  std::string fManuf1, fManuf2;
  QButtonGroup *fGroupButtons = nullptr, *fDistribButtons = nullptr;
  // The open-circuit voltage's row of the spread: its caption, symbol, value, value edit and unit, share edit and unit.
  std::vector<QWidget*> fVocRow;
  // What the plot window's report prints, as long as that report lives.
  std::unique_ptr<IPrintable> fReportModule, fReportPlot;
  bool fReportOpen = false;
};

}  // namespace tarvik::ui
