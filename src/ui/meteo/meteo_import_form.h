#pragma once
// The meteo import: an outside source (a vendor's file, the PVGIS web service, the NASA grid or the clear-sky model)
// turned into the program's site file (.SIT) and hourly meteo files (.MET). The dialog edits what the import
// controller holds (the source, the source and target files, the working site) and starts its steps; what it shows
// and allows after every change is worked out by TMeteoImportSteps. Import reads the source on a worker under the
// progress window (Abort stops it and writes nothing) into a private folder, then moves each year file into the
// meteo folder, asking before it replaces a file that is there already; the written files join the meteo list and
// the last one becomes the last meteo used. Save site writes the site into the sites folder (asking before it
// replaces a file), adds it to the site list and makes it the last site used. The dialog has no OK: Close, Escape
// and the close box end it, the files written while it was open staying written; the last site and region used are
// written back to the preferences then, and nothing else of them changes.
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "meteo/import/import_conf.h"
#include "meteo/import/import_steps.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvik::ui {

class TSaveComponentForm;
class TSaveObjPVForm;
class TThreadProgressForm;

inline constexpr int kMeteoImportHelpTopic = 301;
// The page of the meteo web services and their coverage (the Help button of a request without data).
inline constexpr int kMeteoWebHelpTopic = 3021;

// Ids of the bindings.
inline constexpr int kMetImpSourceId = 100;
inline constexpr int kMetImpSiteSId = 110;
inline constexpr int kMetImpGPSiteId = 111;
inline constexpr int kMetImpGPCountryId = 112;
inline constexpr int kMetImpGPRegionId = 113;
inline constexpr int kMetImpDataSourceId = 114;
inline constexpr int kMetImpGPTZoneId = 115;
inline constexpr int kMetImpSourceFileId = 117;
inline constexpr int kMetImpLatitudeId = 121;
inline constexpr int kMetImpLatDegId = 122;
inline constexpr int kMetImpLatMinId = 123;
inline constexpr int kMetImpLatSecId = 655;
inline constexpr int kMetImpLongitudeId = 124;
inline constexpr int kMetImpLongDegId = 125;
inline constexpr int kMetImpLongMinId = 126;
inline constexpr int kMetImpLongSecId = 658;
inline constexpr int kMetImpAltitudeId = 127;
inline constexpr int kMetImpTZoneId = 128;
inline constexpr int kMetImpCountrySId = 130;
inline constexpr int kMetImpRegionSId = 131;
inline constexpr int kMetImpLinkeId = 141;
inline constexpr int kMetImpMonthAverId = 144;
inline constexpr int kMetImpPVGISVerId = 200;
inline constexpr int kMetImpPVGISDBId = 201;

// Windows of other folders that the dialog opens when they are there (registered by their folders); without one the
// button that would open it is disabled and the question that would lead to it is not asked.
struct TMeteoImportOpeners {
  // The meteo file window on a written file.
  std::function<void(QWidget& aParent, const std::string& aMeteoPath)> MeteoFile;
  // The site dialog, read-only, on the working site.
  std::function<void(QWidget& aParent, TGeoSite& aSite)> ViewSite;
  // The synthetic generation of hourly data from the site's monthly values; the file it saved (full path), empty
  // when none.
  std::function<std::string(QWidget& aParent, TGeoSite& aSite)> SyntheticGeneration;
  // The map, on the working site's coordinates.
  std::function<void(QWidget& aParent, TGeoSite& aSite)> Map;
};
TMeteoImportOpeners& MeteoImportOpeners();

class TMeteoImportForm : public TFormAnc {
 public:
  // aSourceType stNone offers the list of sources; another source hides it. aRegionShown shows the region of the
  // general panel.
  TMeteoImportForm(QWidget* aParent, tSourceTypeMet aSourceType = tSourceTypeMet::stNone, bool aRegionShown = true);
  ~TMeteoImportForm() override;
  void done(int aResult) override;

  TMeteoImportConf& Conf() { return *fConf; }
  TMeteoImportSteps& Steps() { return fSteps; }
  const TImportView& View() const { return fView; }
  // The target meteo file name when the dialog closed.
  const std::string& TargetFileName() const { return fTargetAtClose; }

  QComboBox* SourceCombo() const { return fSource; }
  QPushButton* ChooseButton() const { return fOpen; }
  QPushButton* ImportButton() const { return fImport; }
  QPushButton* TemperButton() const { return fTemper; }
  QPushButton* SaveSiteButton() const { return fSaveSite; }
  QPushButton* ShowSiteButton() const { return fShowSite; }
  QPushButton* SaveMeteoButton() const { return fSaveMeteo; }
  QPushButton* ClearButton() const { return fClear; }
  QPushButton* CloseButton() const { return fClose; }
  QPushButton* ChangeTargetButton() const { return fChangeTarget; }
  QLabel* InfoLabel() const { return fInfo; }
  QLineEdit* GPSiteEdit() const { return fGPSite; }
  QComboBox* GPRegionCombo() const { return fGPRegion; }
  QLineEdit* SiteSEdit() const { return fSiteS; }
  QLineEdit* LatitudeEdit() const { return fLat; }
  QLineEdit* LongitudeEdit() const { return fLong; }
  QLineEdit* LatDegEdit() const { return fLatD; }
  QLineEdit* LatMinEdit() const { return fLatM; }
  QLineEdit* LatSecEdit() const { return fLatS; }
  QLineEdit* AltitudeEdit() const { return fAlt; }
  QLineEdit* TZoneEdit() const { return fTZone; }
  QToolButton* HelpZoneButton() const { return fHelpTZone; }
  QToolButton* GPHelpZoneButton() const { return fGPHelpTZone; }
  // The general panel's line of the chosen file's coordinates (hidden until a file gives them).
  QLabel* GPCoordLabel() const { return fGPCoord; }
  QComboBox* PVGISDBCombo() const { return fPVGISDB; }
  // The databases' picture: its "?" beside the database list, the panel it shows over the instructions.
  QToolButton* RadDBButton() const { return fRadDBBtn; }
  QFrame* RadDBPanel() const { return fRadDBPanel; }
  QComboBox* CountrySCombo() const { return fCountryS; }
  QGroupBox* GeneralPanel() const { return fGeneralPanel; }
  QGroupBox* SitePanel() const { return fSitePanel; }
  QGroupBox* ClearSkyPanel() const { return fClearSkyPanel; }
  QLabel* SiteFileLabel() const { return fSiteFileLabel; }
  QLabel* MeteoFileLabel() const { return fMeteoFileLabel; }

  // The user's answers and choices (defaults: the program's boxes and file dialogs). Box answers as the platform's:
  // 1 OK, 2 Cancel, 6 Yes, 7 No; aFlags 36 asks Yes or No, 48 warns, 64 informs, 1 asks OK or Cancel.
  std::function<int(const QString& aText, const QString& aCaption, int aFlags)> Box;
  // The source file chosen (empty: cancelled).
  std::function<QString(const TSourceFileDialog& aDialog, const QString& aStartFolder, const QString& aCurrent)>
      ChooseSourceFile;
  // The name of a file to write (empty: cancelled).
  std::function<QString(const QString& aTitle, const QString& aFolder, const QString& aName, const QString& aFilter)>
      ChooseTargetFile;
  // The web look-ups of "Get from web service" (the web's when unset).
  std::function<TLocationLookups()> LocationLookups;
  // The progress window of the import, at each of its refreshes (tests press Abort there).
  std::function<void(TThreadProgressForm&)> OnImportProgress;
  // The same window once, before the work starts.
  std::function<void(TThreadProgressForm&)> OnImportStart;
  // The save dialog of a clear-sky meteo file, shown without its own loop (tests); its own loop when unset.
  std::function<void(TSaveComponentForm&)> WhileClearSkySaveOpen;
  // The save dialog of the site file, shown without its own loop (tests); its own loop when unset.
  std::function<void(TSaveObjPVForm&)> WhileSiteSaveOpen;

  // The actions of the buttons (public for the tests that run them without a click).
  void OnClickFSource();
  void OnClickImport();
  void OnClickSaveSite();
  void OnClickTemper();
  void OnClickClear();
  void OnClickChangeCible();
  void OnClickCreateMeteo();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  void BuildGeneralPanel();
  void BuildSitePanel();
  void BuildClearSkyPanel();
  void BuildRadDBPanel();
  // The databases' picture of the chosen version shown, or hidden when it was shown.
  void OnClickRadDBHelp();
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void UpdateSourceType();
  void FillClearSkySites();
  void ShowClearSkySiteValues(const TGeoSite* aSite);
  // The refresh after every change: the steps run and their view shown, then every bound value.
  void Refresh();
  void ApplyView();
  // The irradiation databases aVersion of PVGIS offers, in the database combo.
  void FillPVGISRadDBCombo(tPVGISDBVer aVersion);
  void UpdateCoordinates();
  void SetDMSLimits();
  bool SaveSitFile();
  // The outcome of an import run in the information label, in red.
  void ShowRunInfo(const QString& aText);
  QString fRunInfo;
  tImportState fRunInfoState{};
  void ViewMeteoFile(const std::string& aPath);
  void OnChangeYearCombo();
  void OnClickOpenSite();
  void OnClickGetFromWeb();
  void OnClickHelpZone();
  int AskBox(const QString& aText, const QString& aCaption, int aFlags);
  // Moves the files of a finished import from its private folder into the meteo folder; the paths kept.
  std::vector<std::string> PlaceWrittenFiles(const std::vector<std::string>& aWritten, const std::string& aAsked);

  std::unique_ptr<TMeteoImportConf> fConf;
  TMeteoImportSteps fSteps;
  TImportView fView;
  tSourceTypeMet fInitialSource;
  bool fRegionShown;
  int fNoLastSite = 0;
  tRegion fLastRegion = rnNone;
  TDMSParts fLatDMS, fLongDMS;
  double fLinke = 3.5;
  bool fMonthAverTemper = false;
  bool fRefreshing = false;
  std::string fTargetAtClose;

  QGroupBox* fSourceGroup = nullptr;
  QComboBox* fSource = nullptr;
  QLabel* fSourceInfo = nullptr;
  QLabel* fLink = nullptr;
  QLabel* fInstructionsTitle = nullptr;
  QLabel* fInfo = nullptr;
  QLabel* fProgressLabel = nullptr;

  QGroupBox* fGeneralPanel = nullptr;
  QLineEdit* fSourceFile = nullptr;
  QPushButton* fOpen = nullptr;
  QLabel* fTargetLabel = nullptr;
  QPushButton* fChangeTarget = nullptr;
  QLineEdit* fGPSite = nullptr;
  QComboBox* fGPCountry = nullptr;
  QComboBox* fGPRegion = nullptr;
  QLineEdit* fGPTZone = nullptr;
  QLineEdit* fDataSource = nullptr;
  QLabel* fGPCoord = nullptr;  // the coordinates the chosen file gives, before the import
  QComboBox* fYear = nullptr;
  QPushButton* fGPGetFromWeb = nullptr;

  QGroupBox* fSitePanel = nullptr;
  QLineEdit* fSiteS = nullptr;
  QComboBox* fCountryS = nullptr;
  QComboBox* fRegionS = nullptr;
  QGroupBox* fGeoGroup = nullptr;
  QLabel *fDecimalLabel = nullptr, *fDMSLabel = nullptr, *fNSLabel = nullptr, *fEWLabel = nullptr,
         *fTimeDiffLabel = nullptr, *fAverDiffLabel = nullptr;
  QLabel *fGPAverDiffLabel = nullptr, *fGPTimeDiffLabel = nullptr;
  QLineEdit *fLat = nullptr, *fLatD = nullptr, *fLatM = nullptr, *fLatS = nullptr;
  QLineEdit *fLong = nullptr, *fLongD = nullptr, *fLongM = nullptr, *fLongS = nullptr;
  QLineEdit* fAlt = nullptr;
  QLineEdit* fTZone = nullptr;
  // The time zone's "?" of the general panel and of the site panel.
  QToolButton* fGPHelpTZone = nullptr;
  QToolButton* fHelpTZone = nullptr;
  QComboBox* fPVGISVer = nullptr;
  QComboBox* fPVGISDB = nullptr;
  TComboBoxAdaptor<tSourceTypeMet>* fPVGISDBAdaptor = nullptr;
  tPVGISDBVer fPVGISDBVersion = vNone;  // the version whose databases fPVGISDB lists
  QToolButton* fRadDBBtn = nullptr;
  QFrame* fRadDBPanel = nullptr;
  QWidget *fRadDBImage51 = nullptr, *fRadDBImage52 = nullptr;
  QLabel* fRadSourceLabel = nullptr;
  QPushButton* fGetFromCoord = nullptr;
  QPushButton* fShowMap = nullptr;

  QGroupBox* fClearSkyPanel = nullptr;
  QComboBox* fCSCountry = nullptr;
  QComboBox* fCSSite = nullptr;
  bool fClearSkyShown = false;  // the clear-sky panel is the one shown
  QGroupBox *fCSCoordGroup = nullptr, *fCSModelGroup = nullptr, *fCSTempGroup = nullptr;
  // The chosen site's latitude, longitude, altitude and time zone.
  QLabel *fCSLatV = nullptr, *fCSLonV = nullptr, *fCSAltV = nullptr, *fCSTzV = nullptr;
  QLabel* fCSTemperInfo = nullptr;
  // The legend of the source list: which sources give monthly, which hourly data.
  QLabel *fMonthlyDataLabel = nullptr, *fHourlyDataLabel = nullptr;
  // The time zones' arrows, one step an hour.
  QToolButton *fGPTZoneUp = nullptr, *fGPTZoneDown = nullptr, *fTZoneUp = nullptr, *fTZoneDown = nullptr;
  QLineEdit* fLinkeEdit = nullptr;
  QCheckBox* fLinkeDefault = nullptr;
  QCheckBox* fMonthAver = nullptr;

  QLabel* fFilesTitle = nullptr;
  QLabel* fSiteFileLabel = nullptr;
  QLabel* fMeteoFileLabel = nullptr;

  QPushButton* fImport = nullptr;
  QPushButton* fTemper = nullptr;
  QPushButton* fShowSite = nullptr;
  QPushButton* fSaveSite = nullptr;
  QPushButton* fSaveMeteo = nullptr;
  QPushButton* fClear = nullptr;
  QPushButton* fHelp = nullptr;
  QPushButton* fClose = nullptr;
};

// Opens the meteo import over aParent (the launcher's and the Tools menu's entry).
void OpenMeteoImport(QWidget* aParent);

}  // namespace tarvik::ui
