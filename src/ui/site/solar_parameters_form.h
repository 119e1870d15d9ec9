#pragma once
// The solar parameters tool: solar geometry and clear-sky quantities of a site as graphs or tables. The site comes
// from the site list, or is typed (a position typed away from the list's makes it "Undefined", held only here);
// the plane and the trackers are edited on their groups, which show only for the parameters that need them; the
// clear-day page tabulates the clear-day irradiance of a grid of orientations. Graph and Table open the shared plot
// and table windows. Nothing is written to files; Close ends the dialog.
#include <functional>

#include <QList>

#include "ui/framework/form_anc.h"
#include "ui/site/solar_parameters_rules.h"

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QButtonGroup;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TPlot;
class TTableau;
}  // namespace tarvik

namespace tarvik::ui {

class TSolarParametersForm : public TFormAnc {
 public:
  explicit TSolarParametersForm(QWidget* aParent);
  ~TSolarParametersForm() override;

  TSolarParametersSession& Session() { return fSession; }
  QComboBox* SiteCombo() const { return fSites; }
  QComboBox* CountryCombo() const { return fCountries; }
  QLineEdit* LatitudeEdit() const { return fLat; }
  QTabWidget* Pages() const { return fPages; }
  QComboBox* GraphTypeCombo() const { return fGraphType; }
  QComboBox* GraphParamCombo() const { return fGraphParam; }
  QListWidget* TableParams() const { return fTableParams; }
  QGroupBox* PlaneGroup() const { return fPlaneGroup; }
  QLineEdit* TiltBeginEdit() const { return fTiltBegin; }
  QLineEdit* TiltNbEdit() const { return fTiltNb; }
  QLineEdit* AzimNbEdit() const { return fAzimNb; }
  QLineEdit* AlbedoEdit() const { return fCDAlbedo; }
  QLineEdit* ClearDayB0Edit() const { return fCDB0; }
  QLineEdit* ClearDayStepEdit() const { return fCDStep; }
  QRadioButton* ClearDayMinutes() const { return fCDMinutes; }
  QRadioButton* ClearDayDaily() const { return fCDDaily; }
  QLabel* TotalLabel() const { return fTotal; }
  QLineEdit* AxisAzimuthEdit() const { return fAxisAzim; }
  QLineEdit* HorizontalAxisAzimuthEdit() const { return fTrackHAzim; }
  QLineEdit* HorizontalAxisMinEdit() const { return fPhiMinH; }
  QRadioButton* RadianButton() const { return fAngRad; }
  QRadioButton* MJButton() const { return fEnerMJ; }
  QLabel* LegalMinusSolarLabel() const { return fTZoneLabel; }
  QPushButton* GraphButton() const { return fGraph; }
  QPushButton* TableButton() const { return fTable; }

  // Empty (at opening): the program's site list, database towns and the user's sites, filtered by country and
  // opened on the site last used. A folder: the site files of that folder only.
  QString SiteFolder;
  // A warning told (a box by default).
  std::function<void(const QString&)> Tell;
  // A warning with its own caption (a box by default).
  std::function<void(const QString& aText, const QString& aCaption)> Warn;
  // The shared plot and table windows.
  std::function<void(TPlot& aPlot, const QString& aReportName)> ShowPlot;
  std::function<void(TTableau& aTable, const QString& aReportName)> ShowTable;
  // The sheds drawing window on the tool's orientation (its result; the edited record comes back in bOrient).
  // Unset: the sheds drawing dialog.
  std::function<int(TOrientParams& bOrient, const TGeoSite& aSite)> ShowShedsDrawing;
  QPushButton* ShedButton() const { return fShedBtn; }
  QPushButton* SunShieldButton() const { return fSunShieldBtn; }

  void Refresh();

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;

 private:
  // The pages of the tool, in the order of their tabs.
  void BuildGraphsPage();
  void BuildTablesPage();
  void BuildTrackerPages();
  void BuildClearDayPage();
  void FillSites();
  void FillListCountries();
  void FillListSites();
  // aTell: a site that cannot be read is said (a choice of the user's).
  void OnSiteChosen(bool aTell = true);
  // Option 1 shows the plane group, 2 only for a computation on a plane that nothing blocks, 0 hides it.
  void ShowParPlan(int aOpt);
  void FillGraphParams();
  void OnGraphType();
  void OnGraphParam();
  void OnTableParams();
  void OnPageChanged();
  void OnGraph();
  void OnTableOut();
  void UpdatePlaneKind();

  TSolarParametersSession fSession;
  QGroupBox* fSiteGroup = nullptr;
  QLabel* fSiteLabel = nullptr;
  QComboBox* fSites = nullptr;
  QComboBox* fCountries = nullptr;
  QLabel* fCountryLabel = nullptr;
  QLineEdit* fLat = nullptr;
  QLineEdit* fLon = nullptr;
  QLineEdit* fAlt = nullptr;
  QLineEdit* fTz = nullptr;
  // The arrows beside the edits that step their value (the edit's binding reads it back at once).
  struct TUpDown {
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
  };
  TUpDown fTZoneUD, fTiltUD, fAzimUD, fStepUD, fTrackTiltUD, fTrackAzUD, fPhiMinTUD, fPhiMaxTUD, fTrackHAzUD,
      fPhiMinHUD, fPhiMaxHUD;
  QGroupBox* fTimeGroup = nullptr;
  // The last instantaneous and daily parameters chosen for a graph (LastValI, LastValD).
  int fLastValI = 4, fLastValD = 2;
  QLabel* fCDDateLabel = nullptr;
  QDateTimeEdit* fCDDate = nullptr;
  QRadioButton* fSolarTime = nullptr;
  QRadioButton* fLegalTime = nullptr;
  QGroupBox* fPlaneGroup = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzim = nullptr;
  QLabel* fB0Label = nullptr;
  QLineEdit* fB0 = nullptr;
  QTabWidget* fPages = nullptr;
  QComboBox* fGraphType = nullptr;
  QComboBox* fGraphParam = nullptr;
  QDateTimeEdit* fGraphDate = nullptr;
  QLabel* fNParamLabel = nullptr;
  QListWidget* fTableParams = nullptr;
  QLabel* fTableDateLabel = nullptr;
  QDateTimeEdit* fTableDate = nullptr;
  QRadioButton* fStepMinutes = nullptr;
  QRadioButton* fStepHours = nullptr;
  QRadioButton* fStepDays = nullptr;
  QLineEdit* fStep = nullptr;
  QWidget* fTrackPage = nullptr;
  QWidget* fTrackHPage = nullptr;
  QLabel* fTrackHAzimLabel = nullptr;
  QLineEdit* fTrackHAzim = nullptr;
  QLabel* fNormalAzimLabel = nullptr;
  QGroupBox* fStepGroup = nullptr;    // the tables' time step
  QGroupBox* fCDStepGroup = nullptr;  // the clear day's time step
  QList<QGroupBox*> fTrackerGroups;  // the orientation and limit groups of the two tracker pages
  QLabel* fNormalAzimInfo = nullptr;
  QLineEdit* fPhiMinH = nullptr;
  QLineEdit* fPhiMaxH = nullptr;
  QGroupBox* fAngUnits = nullptr;
  QRadioButton *fAngDeg = nullptr, *fAngRad = nullptr;
  QButtonGroup* fAngGroup = nullptr;
  QGroupBox* fEnerUnits = nullptr;
  QRadioButton *fEnerKWh = nullptr, *fEnerMJ = nullptr;
  QButtonGroup* fEnerGroup = nullptr;
  QLabel* fAverageLTSTLabel = nullptr;
  QLabel* fTZoneLabel = nullptr;
  QLineEdit* fAxisTilt = nullptr;
  QLabel* fAxisAzimLabel = nullptr;
  QLineEdit* fAxisAzim = nullptr;
  QLineEdit* fPhiMin = nullptr;
  QLineEdit* fPhiMax = nullptr;
  QLabel* fCDInfo = nullptr;
  QLabel* fTiltValuesLabel = nullptr;
  QLineEdit* fTiltBegin = nullptr;
  QLineEdit* fTiltStep = nullptr;
  QLineEdit* fTiltNb = nullptr;
  QLabel* fTiltEnd = nullptr;
  QLabel* fAzimValuesLabel = nullptr;
  QLineEdit* fAzimBegin = nullptr;
  QLineEdit* fAzimStep = nullptr;
  QLineEdit* fAzimNb = nullptr;
  QLabel* fAzimEnd = nullptr;
  QLabel* fGridHeads[4] = {};
  QLineEdit* fCDAlbedo = nullptr;
  QLabel* fCDB0Label = nullptr;
  QLineEdit* fCDB0 = nullptr;
  QLineEdit* fCDStep = nullptr;
  QRadioButton* fCDMinutes = nullptr;
  QRadioButton* fCDDaily = nullptr;
  QLabel* fTotalLabel = nullptr;
  QLabel* fTotal = nullptr;
  QPushButton* fGraph = nullptr;
  QPushButton* fShedBtn = nullptr;
  QPushButton* fSunShieldBtn = nullptr;
  // The sheds drawing on the tool's orientation, its record taken back.
  void OnSheds();
  QPushButton* fTable = nullptr;
  QPushButton* fClose = nullptr;
};

}  // namespace tarvik::ui
