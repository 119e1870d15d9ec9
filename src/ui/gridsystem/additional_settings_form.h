#pragma once
// The additional settings of a variant's system, on four pages: the inverter temperature used for its nominal
// power (the ambient, the ambient with a shift, or a fixed base with an increase by the irradiance), the power
// factor of the grid injection (yearly as cos phi leading or lagging or as tan phi, or month by month), the grid
// power limitation (its level, active or apparent, with a power factor of its own), and the P50-P90 estimation of
// the yearly production (the kind of meteo data and the uncertainties). The power factor and grid pages show for
// a grid system only, the temperature page when an inverter of the array uses it. The checks of the system and of
// the variant show under each page; they never keep OK off.
//
// The variant's system and P50-P90 definition are edited in place.
//   OK      keeps them; the system's simulation parameters are flagged as edited only when its power factor,
//           inverter temperature or grid limitation changed, the P50-P90 definition only when one of the values it
//           is computed from changed (the report options and the P90 shown aside).
//   Cancel  (Escape, the close box) gives back the system, the P50-P90 definition and the variant's choice of
//           active or apparent energy as they were at opening.
//   Help    the topic of the page shown.
#include <functional>
#include <memory>

#include "plot/content/curve_set_plot.h"
#include "project/system/power_factor.h"
#include "ui/framework/form_anc.h"
#include "util/tags/units_display.h"
#include "util/text/units.h"
#include "util/core/error_rec.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace tarvik {
class TP50_P90;
class TSysteme;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentPlotPane;
class TPlotForm;

inline constexpr int kAddInvTempHelpTopic = 6742, kAddPowerFactorHelpTopic = 6735, kAddGridLimitHelpTopic = 6741,
                     kAddP50P90HelpTopic = 712, kAddMeteoVariabHelpTopic = 354;

inline constexpr int kAddUsePFId = 101, kAddForceAppId = 103, kAddForceActId = 104, kAddCosPhiId = 110,
                     kAddTanPhiId = 111, kAddLeadingId = 112, kAddLaggingId = 113, kAddMonthlyId = 114,
                     kAddMonthKindId = 115, kAddMonth1Id = 121;  // 121..132
// The grid page's power factor: the same values at 100 further on (210..217, 221..232).
inline constexpr int kAddGridPFOffset = 100;
inline constexpr int kAddUseGridLimId = 201, kAddLimInverterId = 202, kAddLimInjectionId = 203, kAddGridLimitId = 204,
                     kAddSepLossId = 205, kAddLimActiveId = 206, kAddLimApparentId = 207;
inline constexpr int kAddClimChangeId = 301, kAddYearDevId = 302, kAddMeteoVariabId = 303, kAddPVModelId = 304,
                     kAddInverterVarId = 305, kAddSoilingId = 306, kAddDegradId = 307, kAddCustomVarId = 308,
                     kAddP90Id = 309, kAddPXXId = 310, kAddCustomLabelId = 311, kAddMeteoKindId = 312,
                     kAddProbabilityId = 314, kAddActiveEnId = 316, kAddApparentEnId = 317, kAddPxxReportId = 320, kAddPxxMainResId = 321;
inline constexpr int kAddAmbientId = 401, kAddShiftId = 402, kAddFixedId = 403, kAddShiftEditId = 405,
                     kAddBaseTempId = 406, kAddTempGradId = 407;

class TSystemeAddForm : public TFormAnc {
 public:
  enum tPage { pgInvTemp = 0, pgPowerFactor, pgGridLimit, pgP50P90 };

  TSystemeAddForm(QWidget* aParent, TVCalcul& bVariant);
  ~TSystemeAddForm() override;
  // Runs the dialog modally on the variant's system (a P50-P90 definition is made when it has none); its modal
  // result. bChanged, when given, tells whether OK changed what the simulation or the report reads.
  static int Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged = nullptr);
  using TFormAnc::Execute;

  // The page to open on, when it shows; otherwise the first of the rule (-1).
  int StartPage = -1;

  TPowerFactor& PowerFactor() { return fPowerFactor; }
  QTabWidget* Pages() const { return fTabs; }
  bool PageShown(tPage aPage) const;
  QCheckBox* UsePowerFactorBox() const { return fUsePF; }
  QLabel* Warning() const { return fWarning; }
  QLabel* PowerRatio() const { return fRatio; }
  QLineEdit* GridLimitEdit() const { return fGridLimit; }
  QRadioButton* MonthKindButton(bool aGridPage, TPowerFactor::TMonthValType aKind) const;
  QLineEdit* MonthEdit(bool aGridPage, int aMonth) const;
  bool SystemChanged() const { return fSystemChanged; }
  bool P50Changed() const { return fP50Changed; }
  // The plot of the yearly production's distribution on the P50-P90 page, and the button that shows it in the
  // program's plot window.
  TComponentPlotPane* P50PlotPane() const { return fP50Pane; }
  const TCurveSetPlot* P50Plot() const { return fP50Plot.get(); }
  QPushButton* P50GraphButton() const { return fP50GraphBtn; }
  // For tests: called with the plot window on screen in place of running it modally.
  std::function<void(TPlotForm&)> WhileP50Graph;

 protected:
  void OnExecute() override;
  void RevertModel() override;
  void SetTextLanguage() override;
  void ModelGivenBack() override;
  int CanClose() override;

 private:
  // The pages, in their order: the inverter temperature; the power factor; the grid limitation; the P50-P90
  // estimation (its variabilities, the energy they are expressed in, the report, the production's distribution).
  void BuildInvTempPage();
  void BuildPowerFactorPage();
  void BuildGridLimitPage();
  void BuildP50P90Page();
  struct TPFControls {
    QLineEdit* CosPhi = nullptr;
    QLineEdit* TanPhi = nullptr;
    QRadioButton* Leading = nullptr;
    QRadioButton* Lagging = nullptr;
    QWidget* Sense = nullptr;  // the leading / lagging pair
    QCheckBox* Monthly = nullptr;
    QGroupBox* MonthGroup = nullptr;
    QRadioButton* Kinds[3] = {};  // leading, lagging, tan phi
    QLineEdit* Months[12] = {};
  };
  void BuildPowerFactorControls(QWidget* aPage, QVBoxLayout* aLayout, TPFControls& bCtl, const QString& aPrefix);
  void BindPowerFactor(int aOffset, TPFControls& bCtl);
  void UpdateP50Plot();
  void OnP50Graph();
  void SetMonthLimits();
  void Refresh();
  void OnSetFromYearly();
  void OnOverview();
  int PageHelp() const;

  TVCalcul& fVariant;
  TSysteme& fSys;
  double fMeteoVariabShown = -1;  // the default shown for a variability never given (-1: it was given)
  bool fHadP50 = false;  // a definition made for the dialog goes again on Cancel
  TP50_P90& fP50;
  TPowerFactor fPowerFactor;
  const TWholeCopy<TSysteme>* fSysCopy = nullptr;
  const TWholeCopy<TP50_P90>* fP50Copy = nullptr;
  uint32_t fVariantCalculAtOpen = 0;
  bool fInvAmbient = true;
  bool fSystemChanged = false, fP50Changed = false;

  QTabWidget* fTabs = nullptr;
  QWidget* fPages[4] = {};
  QRadioButton* fAmbient = nullptr;
  QRadioButton* fShift = nullptr;
  QRadioButton* fFixed = nullptr;
  QLineEdit* fShiftEdit = nullptr;
  QLineEdit* fBaseTemp = nullptr;
  QLineEdit* fTempGrad = nullptr;
  QCheckBox* fUsePF = nullptr;
  QCheckBox* fForceApp = nullptr;
  QCheckBox* fForceAct = nullptr;
  QGroupBox* fPFGroup = nullptr;
  QGroupBox* fPNomDefGroup = nullptr;
  QLabel* fPNomMode = nullptr;
  TPFControls fPF, fGridPF;
  // The display unit of the grid page's powers, by the array's nominal power.
  tUnitsAff fUAP;
  QGroupBox* fGridPFGroup = nullptr;
  QCheckBox* fUseGridLim = nullptr;
  QRadioButton* fLimInverter = nullptr;
  QRadioButton* fLimInjection = nullptr;
  QLineEdit* fGridLimit = nullptr;
  QCheckBox* fSepLoss = nullptr;
  QRadioButton* fLimActive = nullptr;
  QRadioButton* fLimApparent = nullptr;
  QLabel* fInstalled = nullptr;
  QLabel* fRatio = nullptr;
  QComboBox* fMeteoKind = nullptr;
  QLineEdit* fClimChange = nullptr;
  QLineEdit* fYearDev = nullptr;
  QLabel* fP50Info = nullptr;
  QLabel* fDataSource = nullptr;
  QLabel* fDataType = nullptr;
  QLabel* fRunFirst = nullptr;
  QGroupBox* fP50ResultsGroup = nullptr;
  QLabel* fP50Captions[3] = {};  // P50, P90, PXX
  QLabel* fP50Energies[4] = {};  // sigma, P50, P90, PXX
  QLabel* fP50Results = nullptr;
  QGroupBox* fP50PlotGroup = nullptr;
  QButtonGroup* fPlotKind = nullptr;
  QPushButton* fP50GraphBtn = nullptr;
  std::unique_ptr<TCurveSetPlot> fP50Plot, fP50Window;  // the page's picture; the one lent to the plot window
  TComponentPlotPane* fP50Pane = nullptr;
  QGroupBox* fExpressed = nullptr;
  QLabel* fWarning = nullptr;
};

}  // namespace tarvik::ui
