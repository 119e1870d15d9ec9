#pragma once
// The geographic site dialog: the site's name, country, region, coordinates (decimal and in degrees, minutes and
// seconds, kept in step), altitude and time zone; its twelve monthly values with their unit and source; the
// interactive map; the look-ups of a place's name and coordinates; the import of monthly values (and of an hourly
// year) from the outside sources; the exchange of a whole site through the clipboard.
//
// The caller's site is edited in place. Save (shown once the site is new or edited) checks the site, writes it as
// a ".SIT" file into the site list's folder (asking before it replaces a file) and adds it to the list, moves an
// imported hourly year into the meteo folder when the user wants it, and ends with mrOk; a check that fails keeps
// the dialog open on the faulty entry. Close ends with mrCancel and leaves the edited values in the caller's site,
// unsaved, as the close box does. Cancel and Escape give the caller's site back as it was when the dialog opened.
// Whatever way the dialog ends without OK, it leaves no file behind (an imported year is dropped, the year an
// account service wrote at its import removed). What the dialog computes lives in site/site_form_rules.h.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "site/site_form_rules.h"
#include "ui/framework/form_anc.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace tarvik {
class TMeteo;
class TPrint;
class IHttpClient;
class TListControl;
class TListeLieuGeogr;
}  // namespace tarvik

namespace tarvik::ui {

class TMapPage;
class TThreadProgressForm;

// Ids of the bindings (the geographic tab, the import choice, the monthly table).
inline constexpr int kSiteNameId = 100, kSiteCountryId = 101, kSiteRegionId = 102, kSiteLatId = 103,
                     kSiteLatDegId = 104, kSiteLatMinId = 105, kSiteLatSecId = 655, kSiteLonId = 106,
                     kSiteLonDegId = 107, kSiteLonMinId = 108, kSiteLonSecId = 658, kSiteAltId = 109,
                     kSiteTZoneId = 110, kSiteImportSourceId = 112, kSiteSourceTextId = 200, kSiteUnitsId = 201,
                     kSitePVGISVersionId = 300;
// The check of a monthly row that takes the default values (every row but the global and the temperature).
inline constexpr int SiteRowDefaultId(int aRow) { return 201 + aRow; }
// The month cells: row base + month (global 1000, diffuse 1020, temperature 1040, wind 1060, Linke 1080, humidity
// 1100); the year cell is base + 13.
inline constexpr int SiteCellId(int aRow, int aMonth) { return 1000 + 20 * (aRow - 1) + aMonth; }
// Help topics: the dialog (73 for a new site), the paste buttons, the import.
inline constexpr int kSiteHelpTopic = 71, kSiteNewHelpTopic = 73, kSitePasteHelpTopic = 302,
                     kSiteImportHelpTopic = 3021;

class TGeoSiteForm : public TFormAnc {
 public:
  explicit TGeoSiteForm(QWidget* aParent);
  ~TGeoSiteForm() override;

  // Runs the dialog on aSite (number aNoObjetPV in the site list, 0 when none) with the caller's options: mrOk
  // after Save, mrCancel otherwise.
  int Execute(TGeoSite& aSite, int aNoObjetPV, tSiteFormOptions aOptions);
  // The same without running it: the dialog is then shown by its owner (a picture of it, a test).
  void Prepare(TGeoSite& aSite, int aNoObjetPV, tSiteFormOptions aOptions);

  // ---- What the dialog asks and tells, and where it goes (tests answer themselves) ----
  // A box: text, title and the flags of the program's boxes (4 yes/no, 36 yes/no question, 48 warning, 64
  // information); the answer 1 OK, 6 Yes, 7 No.
  std::function<int(const QString& aText, const QString& aTitle, int aFlags)> Ask;
  // The web client of the imports and look-ups (the program's own when null).
  IHttpClient* HttpClient = nullptr;
  // Previews the site's report (the report preview by default); throws what failed.
  std::function<void(TPrint& aPrint)> RunPreview;
  // The save dialog of objects on the site (a site whose file is not yet in the site folder, or another name when
  // the user would not overwrite the file of its name); answers 13 or 14 once the site is written under the name
  // chosen (its NomF).
  std::function<int(TGeoSite& bSite)> SaveSiteAs;
  // The save dialog of objects on the meteo year imported with the site, with its style bits; answers 13 or 14 once
  // the year is written under the name chosen (its NomF).
  std::function<int(TMeteo& bMeteo, int aStyle)> SaveMeteoAs;
  // Called with the progress window of a web import before it runs (tests press Abort from there).
  std::function<void(TThreadProgressForm&)> OnImportProgress;
  // The dialogs of the web services that need an account (SolarAnywhere, Solargis, Solcast: sources 6, 7, 5):
  // each downloads a year for the site and answers mrOk with the year's ".MET" file path and the site it read.
  // Until one is installed for a source, that source is offered disabled and says why.
  using TServiceDialog = std::function<int(QWidget* aOwner, TGeoSite& bSite, std::string& aMeteoPath)>;
  static void SetServiceDialog(tSiteImportSource aSource, TServiceDialog aDialog);
  // The sun-path window of the site (installed by the folder that builds it; until then the button is disabled).
  using TSunPathWindow = std::function<void(QWidget* aOwner, const TGeoSite& aSite)>;
  static void SetSunPathWindow(TSunPathWindow aWindow);

  // ---- State, for the windows that open the dialog and for tests ----
  TGeoSite& Site() const { return *fSite; }
  const TGeoSite& SiteAtOpen() const;
  tSiteFormOptions Options() const { return fOptions; }
  const TSiteRowsInUse& RowsInUse() const { return fDefParam; }
  // The hourly year an import produced (its staged file), empty when none.
  const std::string& StagedMeteo() const { return fStagedMeteo; }
  // After Save: the files written.
  const std::string& SavedSiteFile() const { return fSavedSite; }
  const std::string& SavedMeteoFile() const { return fSavedMeteo; }
  QTabWidget* Tabs() const { return fTabs; }
  QWidget* GeoTab() const { return fGeoTab; }
  QWidget* MeteoTab() const { return fMeteoTab; }
  QWidget* MapTab() const { return fMapTab; }
  QLabel* WarningLabel() const { return fWarning[0]; }
  QPushButton* SaveButton() const { return fSaveBtn; }
  QPushButton* CloseButton() const { return fCloseBtn; }
  QPushButton* CancelButton() const { return fCancelBtn; }
  QPushButton* ImportButton() const { return fImportBtn; }
  QToolButton* ImportHelpButton() const { return fImportHelpBtn; }
  QRadioButton* SourceButton(tSiteImportSource aSource) const { return fSourceBtn[static_cast<size_t>(aSource)]; }
  QPushButton* PasteButton(int aRow) const { return fPasteBtn[static_cast<size_t>(aRow)]; }
  QPushButton* AcceptPointButton() const { return fAcceptPointBtn; }
  QLineEdit* Cell(int aRow, int aMonth) const { return fCells[static_cast<size_t>(aRow)][static_cast<size_t>(aMonth)]; }
  TMapPage* MapPage() const { return fMap.get(); }
  QLabel* MapInfoLabel() const { return fMapInfo; }
  QToolButton* MapInfoButton() const { return fMapInfoBtn; }
  QLabel* MapValueLabel(int aIndex) const { return fMapValue[static_cast<size_t>(aIndex)]; }
  // The refresh after a change (what the dialog shows is recomputed from the site); public for the benchmark.
  void Refresh();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void SnapshotModel() override;
  void RevertModel() override;
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  void BuildGeoTab();
  void BuildMeteoTab();
  void BuildMapTab();
  // The warning line of a tab (both show the same text).
  void AddWarningLine(int aIndex, QWidget* aTab, QVBoxLayout* aLayout, const QString& aName);
  void RegisterBindings();
  void FillCountryBoxes();
  void GiveBackCountryBoxes();
  void UpdateDerived();
  void SyncCoordinates(QWidget* aSender);
  void UpdateModifState();
  void UpdateButtons();
  void UpdateCaption();
  void UpdateWarning();
  void UpdateGeoTab();
  void UpdateMeteoTab(QWidget* aSender);
  void UpdateIrradUnits();
  void UpdatePasteButtons();
  void UpdateMapTab();
  void UpdateImportSources();
  void EnableCoordEditing(bool aEnable);
  void EnableMonthlyEditing(bool aEnable);
  void LoadDefParam();
  bool ReadBack();
  int Tell(const QString& aText, const QString& aTitle, int aFlags);
  // Handlers.
  void OnNewSite();
  void OnCountryChanged();
  void OnGetFromCoord();
  void OnGetFromName();
  void OnImportMeteo();
  void OnPaste(int aRow);
  void OnExport(bool aTable);
  void OnImportLine();
  void OnClose();
  void OnMapChanged();
  void OnAcceptPoint();
  void OnPrint();
  // The importers: an error record, efIMP_ImportAborted when the user stopped or declined.
  tErrorRec ImportMeteonorm();
  // The site of an imported year, its staged file joining the data on Save.
  void TakeImportedYear(const TGeoSite& aSite, const std::string& aStagedMeteo);
  tErrorRec ImportNASA();
  // The dialog's own staging folder for an imported year (made once).
  const std::string& StagingDir();
  tErrorRec ImportWebYear(tSiteImportSource aSource);
  tErrorRec ImportByServiceDialog(tSiteImportSource aSource);
  bool AskOverwrite(const QString& aIntro);
  void DropStagedMeteo();
  // The account service's year written at its import and never kept by OK: its file and its place in the meteo list
  // go, the meteo chosen before comes back.
  void RemoveUnkeptWrittenYear();
  // After the site was saved: offers to save the year imported with it (the save dialog of objects).
  void SaveImportedMeteo(tSourceTypeMet aSource);
  void CheckImportedMeteo();
  bool SaveSiteFile();

  TGeoSite* fSite = nullptr;
  const TWholeCopy<TGeoSite>* fSiteCopy = nullptr;  // as at opening; given back by Cancel
  std::unique_ptr<TGeoSite> fSiteMN;  // reference of an imported or delivered (Meteonorm, NASA) site's values
  std::string fSourceValMSaved;       // the delivered source text of a Meteonorm or NASA site the user changed
  // The site of the year imported from a web service and staged, while its coordinates may still be edited.
  std::unique_ptr<TGeoSite> fImportedSite;
  std::string fCountryIN;
  int fNoObjetPV = 0;
  tSiteFormOptions fOptions = 0;
  bool fSavingAllowed = false;
  // Opened on the site of the meteo tables-and-graphs window: that year is what it is, its monthly values are not
  // checked.
  bool IsCalledFromMeteoTablesGraphF = false;
  int fImportSource = sisNASA;
  int fPVGISVersion = 0;
  TDmsAngle fLat, fLon;
  TSiteRowsInUse fDefParam{};
  std::array<std::string, kSiteMonthlyRows + 1> fTotalStr;
  tUnitIdent fUnit = uikWh_m2_m;
  int fUnitChoice = 2;  // the unit's button (1-based)
  TCoverageCache fSolcastCover, fSolarAnywhereCover;
  std::string fNSRDBDataSet;
  std::string fStagedMeteo;
  // An account service's year written into the meteo folder at its import, until the dialog ends with OK; and the
  // last meteo chosen before it was listed.
  std::string fWrittenYear;
  int fLastMeteoBeforeYear = 0;
  std::string fStagingDir;
  std::string fSavedSite, fSavedMeteo;
  bool fImportedLocksCoords = false;
  bool fInRefresh = false;
  bool fSnapshotTaken = false;
  bool fAllRowsInUse = false;  // a site made new here shows all six rows until its values come from a source
  bool fMapLoaded = false;
  TMapPageReader fMapReader;
  std::unique_ptr<TListControl> fCountryModel, fRegionModel;
  TListeLieuGeogr* fSiteList = nullptr;
  TListControl* fListBox2 = nullptr;
  TListControl* fListBox3 = nullptr;
  int fListAffOptions = 0;

  QTabWidget* fTabs = nullptr;
  QWidget* fGeoTab = nullptr;
  QWidget* fMeteoTab = nullptr;
  QWidget* fMapTab = nullptr;
  std::array<QFrame*, 2> fWarningPanel{};
  std::array<QLabel*, 2> fWarning{};
  // Geographic tab.
  QGroupBox* fLocationGroup = nullptr;
  QGroupBox* fCoordGroup = nullptr;
  QLineEdit* fSiteEdit = nullptr;
  QComboBox* fCountryBox = nullptr;
  QComboBox* fRegionBox = nullptr;
  QPushButton *fGetFromCoordBtn = nullptr, *fGetFromNameBtn = nullptr;
  QLabel *fDecimalHead = nullptr, *fDmsHead = nullptr, *fLatSign = nullptr, *fLonSign = nullptr, *fLatUnit = nullptr,
         *fLonUnit = nullptr, *fTimeDiff = nullptr, *fImportCoordLabel = nullptr;
  QLineEdit *fLatEdit = nullptr, *fLatDEdit = nullptr, *fLatMEdit = nullptr, *fLatSEdit = nullptr;
  QLineEdit *fLonEdit = nullptr, *fLonDEdit = nullptr, *fLonMEdit = nullptr, *fLonSEdit = nullptr;
  QLineEdit *fAltEdit = nullptr, *fTZoneEdit = nullptr;
  QToolButton *fTZoneUp = nullptr, *fTZoneDown = nullptr, *fTZoneHelp = nullptr;
  QPushButton *fShowMapBtn = nullptr, *fSunPathsBtn = nullptr;
  QGroupBox* fImportGroup = nullptr;
  std::array<QRadioButton*, 8> fSourceBtn{};
  QButtonGroup* fSourceGroup = nullptr;
  QComboBox* fPVGISVersionBox = nullptr;
  QPushButton* fImportBtn = nullptr;
  QToolButton* fImportHelpBtn = nullptr;
  QLabel* fSourceNote = nullptr;
  // Monthly tab.
  QLabel *fSiteCommentLabel = nullptr, *fYrVarLabel = nullptr;
  QLineEdit* fSourceEdit = nullptr;
  std::array<std::array<QLineEdit*, 13>, kSiteMonthlyRows + 1> fCells{};
  std::array<QLabel*, kSiteMonthlyRows + 1> fYearCell{};
  std::array<QLabel*, kSiteMonthlyRows + 1> fRowHead{};
  std::array<QLabel*, kSiteMonthlyRows + 1> fRowUnit{};
  std::array<QLabel*, 14> fMonthHead{};
  std::array<QCheckBox*, kSiteMonthlyRows + 1> fRowCheck{};
  std::array<QPushButton*, kSiteMonthlyRows + 1> fPasteBtn{};
  QGroupBox *fRequiredGroup = nullptr, *fExtraGroup = nullptr, *fUnitsGroup = nullptr;
  QButtonGroup* fUnitsButtons = nullptr;
  std::array<QRadioButton*, 7> fUnitBtn{};
  QPushButton *fExportLineBtn = nullptr, *fExportTableBtn = nullptr, *fImportLineBtn = nullptr,
              *fHelpPasteBtn = nullptr;
  // Map tab.
  std::unique_ptr<TMapPage> fMap;
  QLabel* fMapInfo = nullptr;
  QToolButton* fMapInfoBtn = nullptr;
  QGroupBox* fMapPointGroup = nullptr;
  bool fMapOfflineLogged = false;  // the map site's absence logged once per dialog
  std::array<QLabel*, 6> fMapTitle{};
  std::array<QLabel*, 6> fMapValue{};  // locality, country, latitude, longitude, altitude, time zone
  QPushButton* fAcceptPointBtn = nullptr;
  // Buttons.
  QPushButton *fPrintBtn = nullptr, *fNewSiteBtn = nullptr, *fSaveBtn = nullptr, *fCloseBtn = nullptr,
              *fCancelBtn = nullptr;
};

// Registers the dialog as the site list's definition dialog (Open and New of the site choice).
void RegisterSiteDefinitionDialog();
// Installs the site dialog's account services (the meteo folder's download dialogs) and its sun-path window.
void RegisterSiteDialogServices();

}  // namespace tarvik::ui
