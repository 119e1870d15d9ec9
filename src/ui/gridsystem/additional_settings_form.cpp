/*
 * Builds and runs the dialog that edits a variant's inverter temperature, power factor, grid power
 * limit and P50-P90 estimation, one tab for each. The constructor takes the copies for Cancel and
 * builds the pages; OnExecute then binds the controls to the system, the power factor and the
 * P50-P90 object and picks the first page. From then on a changed variable leads to Refresh, which
 * adjusts the model and the page shown, then stores the variables into the controls. Both power
 * factor groups edit the one fPowerFactor. CanClose compares with the copies to set the flags that
 * Execute reports.
 */
#include "ui/gridsystem/additional_settings_form.h"

#include <cmath>
#include <filesystem>

#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "plot/content/curve_set_plot.h"
#include "project/project/p50_p90.h"
#include "project/project/p50_p90_plot.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/button_row.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "ui/gridsystem/summary_form.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

// Turns an error's colour into a style sheet colour. The number holds red in its lowest byte and
// blue in its third, so the bytes are written from low to high: 0xCD0000 gives "#0000cd". The
// padding to two digits matters, as a byte of 0 would otherwise give one digit and a text of the
// wrong length.
QString AddSetColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Makes the P50-P90 object when the variant has none, so that the form can hold a plain reference
// to it. The constructor must have read fHadP50 before this runs, or it could no longer tell an
// object made here from one the variant already had.
TP50_P90& AddSetP50Of(TVCalcul& bVariant) {
  if (!bVariant.P50_P90) bVariant.P50_P90 = std::make_unique<TP50_P90>(&bVariant);
  return *bVariant.P50_P90;
}

// The system's difference bits of the settings this dialog edits.
constexpr uint32_t kAddSetDiffPowerFactor = 1u << 20, kAddSetDiffInvTemp = 1u << 21, kAddSetDiffGridLimit = 1u << 22;
// The P50-P90 values its estimation is computed from (not the P90 shown, the yearly variability nor the report
// options).
constexpr int kAddSetP50Compared = 0xFF6D;

}  // namespace

// The variant must have a system, since bVariant.Systeme is dereferenced in the initialisers;
// Execute tests this before it builds the form. The form keeps references into the variant, so the
// variant has to outlive it.
TSystemeAddForm::TSystemeAddForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("SystemeAddForm")),
      fVariant(bVariant),
      fSys(*bVariant.Systeme),
      fHadP50(bVariant.P50_P90 != nullptr),
      fP50(AddSetP50Of(bVariant)),
      fPowerFactor(bVariant.Systeme.get()) {
  // What Cancel gives back is kept before opening sets its defaults.
  fSysCopy = &KeepWholeCopy(fSys);
  fP50Copy = &KeepWholeCopy(fP50);
  // Taken here rather than left to the opening, because OnExecute may write a default variability
  // and meteo kind into fP50, and those must not be part of what Cancel gives back.
  TakeWholeCopies();
  // The variant itself has no whole copy; of it, this word of bits is what RevertModel needs to
  // put back.
  fVariantCalculAtOpen = fVariant.Calcul;
  SetCaption(this, "EnergyManagement");
  auto* layout = new QVBoxLayout(this);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("PageControl"));
  const char* keys[4] = {"InverterTemperature", "PowerFactor", "GridPowerLimitation", "P50P90estimation"};
  const char* names[4] = {"InvTempTab", "PowerFactorTab", "GridLimitTab", "P50P90Tab"};
  // The position in these arrays is the tab's index and also the tPage number:
  // fPages[pgGridLimit], setTabVisible(pgGridLimit, ...) and the switch in Refresh rely on the
  // same order. A tab inserted here needs its tPage value at the same place.
  for (int i = 0; i < 4; ++i) {
    fPages[i] = new QWidget(fTabs);
    fPages[i]->setObjectName(QLatin1String(names[i]));
    fTabs->addTab(fPages[i], QString());
    SetTabCaption(fTabs, i, {keys[i], toCapital});
  }

  BuildInvTempPage();
  BuildPowerFactorPage();
  BuildGridLimitPage();
  BuildP50P90Page();
  layout->addWidget(fTabs, 1);
  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  layout->addWidget(fWarning);
  // The help button of the row follows the page shown, through the topic that PageHelp gives to
  // SetHelpScreen at opening and at each change of tab.
  AddButtonRow(layout, brOKCancel | brHelp);
  ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), {"SystemOverview", toCapital}, [this] { OnOverview(); });
  WatchPageControl(fTabs);
  connect(fTabs, &QTabWidget::currentChanged, this, [this] {
    SetHelpScreen(PageHelp());
    // Before the form is ready the bindings may not exist yet, so a change of tab then sets no
    // more than the help topic.
    if (!FormReady()) return;
    SetMonthLimits();
    // Refresh treats the actual sender as the control that caused it. Were the last edited control
    // still remembered, coming to the grid page after typing a limit would count as typing it
    // again and switch the limitation back on.
    TransferController().ClearActualSender();
    Refresh();
  });
}

void TSystemeAddForm::BuildInvTempPage() {
  auto* v = new QVBoxLayout(fPages[pgInvTemp]);
  auto* g = new QGroupBox(fPages[pgInvTemp]);
  g->setObjectName(QStringLiteral("InvTempGroupB"));
  auto* grid = new QGridLayout(g);
  grid->addWidget(AddHelpButton(g, kAddInvTempHelpTopic, "InvTempHelpBtn"), 0, 3, Qt::AlignRight);
  // Makes one choice of the group across the three columns of its row. The three buttons share the
  // parent g, so Qt keeps them exclusive; the model side of that exclusion is done by the toggled
  // handlers in OnExecute.
  auto radio = [&](const char* aKey, const char* aName, int aRow) {
    auto* b = new QRadioButton(g);
    b->setObjectName(QLatin1String(aName));
    SetCaption(b, {aKey, toCapital});
    grid->addWidget(b, aRow, 0, 1, 3);
    return b;
  };
  fAmbient = radio("ExternalAmbientTemp", "ExternaltempRadioB", 0);
  fShift = radio("WithShift", "ExternaltempAddRadioB", 1);
  fShiftEdit = AddEditRow(grid, 2, "TemperatureIncrease", uiDegC, QStringLiteral("ExtTempAddEdit"));
  fFixed = radio("FixedTemperature", "FixedtempRadioB", 3);
  fBaseTemp = AddEditRow(grid, 4, {"BaseTemperature", toCapital}, uiDegC, QStringLiteral("BaseTempEdit"));
  // The increase is per 1000 W/m² of the plane's irradiance (its unit, SetTextLanguage).
  fTempGrad = AddEditRow(grid, 5, {"IncreaseAccToGlobInc", toCapital}, TRowUnit::Later(), QStringLiteral("IncreaseTempEdit"));
  v->addWidget(g);
  v->addStretch(1);
}

void TSystemeAddForm::BuildPowerFactorPage() {
  auto* v = new QVBoxLayout(fPages[pgPowerFactor]);
  fUsePF = new QCheckBox(fPages[pgPowerFactor]);
  fUsePF->setObjectName(QStringLiteral("UsePowerFactorCheckB"));
  SetCaption(fUsePF, "UsePowerFactor");
  auto* pfTop = new QHBoxLayout;
  pfTop->addWidget(fUsePF, 1);
  pfTop->addWidget(AddHelpButton(fPages[pgPowerFactor], kAddPowerFactorHelpTopic, "PowerFactorHelpBtn"));
  v->addLayout(pfTop);
  fPFGroup = new QGroupBox(fPages[pgPowerFactor]);
  SetCaption(fPFGroup, "PowerFactor");
  auto* pfLayout = new QVBoxLayout(fPFGroup);
  // The prefix picks the object names inside BuildPowerFactorControls: "PF" here, "PL" on the grid
  // limit page. Any text other than "PL" gives the names of this page.
  BuildPowerFactorControls(fPFGroup, pfLayout, fPF, QStringLiteral("PF"));
  v->addWidget(fPFGroup);
  // How the inverters' nominal power counts (active or apparent), as their data say or as forced below.
  fPNomDefGroup = new QGroupBox(fPages[pgPowerFactor]);
  fPNomDefGroup->setObjectName(QStringLiteral("PNomDefAsGroupB"));
  SetCaption(fPNomDefGroup, "InverterPNomDefinedAs");
  auto* pd = new QVBoxLayout(fPNomDefGroup);
  auto* modeTitle = new QLabel(fPNomDefGroup);
  SetCaption(modeTitle, "LimitationModeAccToSpec");
  fPNomMode = new QLabel(fPNomDefGroup);
  fPNomMode->setObjectName(QStringLiteral("PNomLimitModeLabel"));
  fPNomMode->setWordWrap(true);
  pd->addWidget(modeTitle);
  pd->addWidget(fPNomMode);
  v->addWidget(fPNomDefGroup);
  auto* pnom = new QGroupBox(fPages[pgPowerFactor]);
  SetCaption(pnom, "PNomModeDerogation");
  auto* pn = new QVBoxLayout(pnom);
  fForceApp = new QCheckBox(pnom);
  fForceApp->setObjectName(QStringLiteral("PNomForcedApparentCheckB"));
  SetCaption(fForceApp, "LimitForcedApparentPower");
  fForceAct = new QCheckBox(pnom);
  fForceAct->setObjectName(QStringLiteral("PNomForcedACtiveCheckB"));
  SetCaption(fForceAct, "LimitForcedActivePower");
  pn->addWidget(fForceApp);
  pn->addWidget(fForceAct);
  v->addWidget(pnom);
  v->addStretch(1);
}

void TSystemeAddForm::BuildGridLimitPage() {
  auto* v = new QVBoxLayout(fPages[pgGridLimit]);
  fUseGridLim = new QCheckBox(fPages[pgGridLimit]);
  fUseGridLim->setObjectName(QStringLiteral("UsePGridLimitCheck"));
  SetCaption(fUseGridLim, "UsesGridPowerLimitation");
  auto* limTop = new QHBoxLayout;
  limTop->addWidget(fUseGridLim, 1);
  limTop->addWidget(AddHelpButton(fPages[pgGridLimit], kAddGridLimitHelpTopic, "GridLimitHelpBtn"));
  v->addLayout(limTop);
  auto* g = new QGroupBox(fPages[pgGridLimit]);
  SetCaption(g, {"PowerLimitation", toCapital});
  auto* grid = new QGridLayout(g);
  // The kW given here is a first unit; Refresh replaces it with the unit chosen from the array's
  // size, written in VA when the limit is an apparent power.
  fGridLimit = AddEditRow(grid, 0, "GridPowerLimit", uikW, QStringLiteral("PGridLimitEdit"));
  fSepLoss = new QCheckBox(g);
  fSepLoss->setObjectName(QStringLiteral("GridLimSepLossCheckB"));
  SetCaption(fSepLoss, "AccountAsSeparateLoss");
  grid->addWidget(fSepLoss, 1, 0, 1, 3);
  fInstalled = new QLabel(g);
  fInstalled->setObjectName(QStringLiteral("InstalledPowerLabel"));
  grid->addWidget(fInstalled, 2, 0, 1, 3);
  fRatio = AddRow(grid, 3, {"GridPowerRatio", toCapital}, new QLabel(g), {}, QStringLiteral("PowerRatioVLabel"));
  fLimInverter = new QRadioButton(g);
  fLimInverter->setObjectName(QStringLiteral("GridLimitInverterRadioB"));
  SetCaption(fLimInverter, "LimitAtInverterLevel");
  fLimInjection = new QRadioButton(g);
  fLimInjection->setObjectName(QStringLiteral("GridLimitInjectionRadioB"));
  SetCaption(fLimInjection, "LimitAtIInjection");
  auto* levels = new QHBoxLayout;
  levels->addWidget(fLimInverter);
  levels->addWidget(fLimInjection);
  grid->addLayout(levels, 4, 0, 1, 3);
  fLimActive = new QRadioButton(g);
  fLimActive->setObjectName(QStringLiteral("PLimActiveRadioB"));
  SetCaption(fLimActive, "LimitInActivePower");
  fLimApparent = new QRadioButton(g);
  fLimApparent->setObjectName(QStringLiteral("PLimApparentRadioB"));
  SetCaption(fLimApparent, "LimitInApparentPower");
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(fLimActive);
  kinds->addWidget(fLimApparent);
  // Qt makes radio buttons of one parent exclusive. Setting the layout moves the active and
  // apparent buttons under kindsBox, while the inverter and injection buttons stay children of g.
  // Without this box the four would form one group, and choosing apparent power would uncheck the
  // level of the limit.
  auto* kindsBox = new QWidget(g);
  kindsBox->setLayout(kinds);
  grid->addWidget(kindsBox, 5, 0, 1, 3);
  v->addWidget(g);
  fGridPFGroup = new QGroupBox(fPages[pgGridLimit]);
  SetCaption(fGridPFGroup, "SpecifiedPowerFactor");
  auto* gpf = new QVBoxLayout(fGridPFGroup);
  auto* gpfHelp = new QHBoxLayout;
  gpfHelp->addStretch(1);
  gpfHelp->addWidget(AddHelpButton(fGridPFGroup, kAddPowerFactorHelpTopic, "GridPowerFactorHelpBtn"));
  gpf->addLayout(gpfHelp);
  // Builds a second set of controls for the same power factor as the injection page; fGridPF holds
  // the widgets, not values of its own.
  BuildPowerFactorControls(fGridPFGroup, gpf, fGridPF, QStringLiteral("PL"));
  v->addWidget(fGridPFGroup);
  v->addStretch(1);
}

void TSystemeAddForm::BuildP50P90Page() {
  auto* cols = new QHBoxLayout(fPages[pgP50P90]);
  auto* v = new QVBoxLayout;
  cols->addLayout(v);
  // What the estimation is, and the meteo data it starts from (the variant's meteo file).
  auto* info = new QHBoxLayout;
  fP50Info = new QLabel(fPages[pgP50P90]);
  fP50Info->setObjectName(QStringLiteral("P50P90InfoLabel"));
  fP50Info->setWordWrap(true);
  info->addWidget(fP50Info, 1);
  info->addWidget(AddHelpButton(fPages[pgP50P90], kAddP50P90HelpTopic, "P50P90HelpBtn"), 0, Qt::AlignTop);
  v->addLayout(info);
  auto* source = new QGridLayout;
  fDataSource = AddRow(source, 0, {"DataSource_Short", toCapital}, new QLabel(fPages[pgP50P90]), {},
                       QStringLiteral("DataSourceVLabel"));
  fDataType = AddRow(source, 1, {"KindOfData", toCapital}, new QLabel(fPages[pgP50P90]), {},
                     QStringLiteral("DataTypeVLabel"));
  v->addLayout(source);
  auto* g = new QGroupBox(fPages[pgP50P90]);
  SetCaption(g, "MeteoVariability");
  auto* grid = new QGridLayout(g);
  auto* meteoHelp = new QPushButton(QStringLiteral("?"), g);
  meteoHelp->setObjectName(QStringLiteral("MeteoVariabHelpBtn"));
  meteoHelp->setMaximumWidth(32);
  meteoHelp->setToolTip(UiText("Help", toCapital));
  connect(meteoHelp, &QPushButton::clicked, this, [this] { WHelp(kAddMeteoVariabHelpTopic); });
  grid->addWidget(meteoHelp, 0, 4, Qt::AlignRight);
  fMeteoKind = AddRow(grid, 0, {"KindOfData", toCapital}, new QComboBox(g), {}, QStringLiteral("MeteoKindComboB"));
  fClimChange = AddEditRow(grid, 1, "ClimateChange", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("ClimChangeEdit"));
  fYearDev = AddEditRow(grid, 2, "YearDevFromAver", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("YearDevEdit"));
  // The edits whose pointer is not kept here are found again in OnExecute by their object name, so
  // a name changed here must be changed there too.
  AddEditRow(grid, 3, "AnnualVariablilty", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("MeteoAnnualVariabEdit"));
  AddEditRow(grid, 4, "PVModuleModParams", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("PVModuleModEdit"));
  AddEditRow(grid, 5, "InverterEfficiency", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("InverterEffEdit"));
  AddEditRow(grid, 6, {"Soiling", toCapital}, TRowUnit::Text(QStringLiteral("%")), QStringLiteral("SoilingEdit"));
  AddEditRow(grid, 7, "DegradationEstim", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("DegradationEdit"));
  AddEditRow(grid, 8, "SimulParamsUncert", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("OtherVariabilitiesEdit"));
  AddEditRow(grid, 9, {"Probability", toCapital}, TRowUnit::Text(QStringLiteral("(P90)")), QStringLiteral("P90Edit"));
  AddEditRow(grid, 10, {"Probability", toCapital}, TRowUnit::Text(QStringLiteral("(Pxx)")), QStringLiteral("PXXEdit"));
  QLineEdit* label = AddEditRow(grid, 11, {"Variability", toCapital}, {}, QStringLiteral("OtherVariabLibEdit"));
  // The label is free text of up to 60 characters, so the width limit of the number edits is
  // lifted and a wider minimum is set.
  label->setMaximumWidth(QWIDGETSIZE_MAX);
  label->setMinimumWidth(220);
  fMeteoKind->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (const char* box : {"MeteoAnnualVariabCheckB", "PVModuleModCheckB", "InverterEffCheckB", "SoilingCheckB",
                          "DegradationCheckB"}) {
    auto* b = new QCheckBox(g);
    b->setObjectName(QLatin1String(box));
    SetCaption(b, {"Default", toCapital});
  }
  // Rows 3 to 7 hold the five edits that have a default, in the order of this list, so the boxes
  // land beside their own edits: the soiling box is fourth and goes to row 6. Row 8, the custom
  // uncertainty, has no such box. A row added among them shifts the numbers on both sides.
  int row = 3;
  for (const char* box : {"MeteoAnnualVariabCheckB", "PVModuleModCheckB", "InverterEffCheckB", "SoilingCheckB",
                          "DegradationCheckB"})
    grid->addWidget(g->findChild<QCheckBox*>(QLatin1String(box)), row++, 3);
  v->addWidget(g);
  fExpressed = new QGroupBox(fPages[pgP50P90]);
  SetCaption(fExpressed, "EstimationsExpressedIn");
  auto* ex = new QHBoxLayout(fExpressed);
  for (const auto& [key, name] : {std::pair{"ActiveEnergy", "ActiveEnRadioB"}, std::pair{"ApparentEnergy", "ApparentEnRadioB"}}) {
    auto* b = new QRadioButton(fExpressed);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, key);
    ex->addWidget(b);
  }
  v->addWidget(fExpressed);
  auto* report = new QGroupBox(fPages[pgP50P90]);
  SetCaption(report, {"OnReport", toCapital});
  auto* rep = new QVBoxLayout(report);
  for (const auto& [key, name] : {std::pair{"ShowPxxPageOnReport", "PxxOnReportCheckB"},
                                  std::pair{"ShowPxxMainResReport", "PxxMainResReportCheckB"}}) {
    auto* b = new QCheckBox(report);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    rep->addWidget(b);
  }
  v->addWidget(report);
  // The estimation's figures, each on its own line: the resulting variability, then the energies.
  auto* results = new QGroupBox(fPages[pgP50P90]);
  SetCaption(results, "ResultingEstimation");
  auto* rg = new QGridLayout(results);
  // The labels of this group are filled by Refresh once a simulated energy is there; until then
  // the whole group is hidden and fRunFirst is shown in its place.
  fP50Results = AddRow(rg, 0, "ResultingAnnualVar", new QLabel(results), TRowUnit::Text(QStringLiteral("%")),
                       QStringLiteral("P50ResultsLabel"));
  // The spread of the yearly energy, then the probabilities: "P50", "P90" and "PXX" until results name them.
  fP50Energies[0] = AddRow(rg, 1, {"Variability", toCapital}, new QLabel(results), {}, QStringLiteral("SigmaEnergyVLabel"));
  // The energies are kept one place further than their captions, since fP50Energies[0] is the
  // spread: the caption at 1 ("P90") belongs to the energy at 2. Refresh fills its four values in
  // that same order.
  const char* probabilities[3] = {"P50", "P90", "PXX"};
  for (int i = 0; i < 3; ++i) {
    fP50Captions[i] = new QLabel(QLatin1String(probabilities[i]), results);
    fP50Captions[i]->setObjectName(QLatin1String(probabilities[i]) + QStringLiteral("Label"));
    rg->addWidget(fP50Captions[i], i + 2, 0);
    fP50Energies[i + 1] = new QLabel(results);
    fP50Energies[i + 1]->setObjectName(QLatin1String(probabilities[i]) + QStringLiteral("EnergyVLabel"));
    rg->addWidget(fP50Energies[i + 1], i + 2, 1);
  }
  fRunFirst = new QLabel(fPages[pgP50P90]);
  fRunFirst->setObjectName(QStringLiteral("PleaseRunSimulationLabel"));
  SetCaption(fRunFirst, "PleaseRunSimulation");
  v->addWidget(fRunFirst);
  v->addWidget(results);
  fP50ResultsGroup = results;
  v->addStretch(1);
  // The distribution of the yearly production: its density or its cumulative probability.
  auto* plotGroup = new QGroupBox(fPages[pgP50P90]);
  plotGroup->setObjectName(QStringLiteral("P50PlotGroupB"));
  fP50PlotGroup = plotGroup;
  auto* pl = new QVBoxLayout(plotGroup);
  auto* kinds = new QWidget(plotGroup);
  kinds->setObjectName(QStringLiteral("P50PlotKindFrame"));
  auto* kl = new QHBoxLayout(kinds);
  kl->setContentsMargins(0, 0, 0, 0);
  fPlotKind = new QButtonGroup(kinds);
  // The last number of each entry is the button's id in the group and also the value stored in
  // fP50.PlotKind: 1 for the probability, 2 for the distribution.
  for (const auto& [key, name, value] :
       {std::tuple{"Probability", "ProbabilityRadioB", 1}, std::tuple{"Distribution", "RepartitionRadioB", 2}}) {
    auto* b = new QRadioButton(kinds);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    fPlotKind->addButton(b, value);
    kl->addWidget(b);
  }
  kl->addStretch(1);
  fP50GraphBtn = new QPushButton(kinds);
  fP50GraphBtn->setObjectName(QStringLiteral("P50GraphBtn"));
  SetCaption(fP50GraphBtn, {"Graph", toCapital});
  kl->addWidget(fP50GraphBtn);
  connect(fP50GraphBtn, &QPushButton::clicked, this, [this] { OnP50Graph(); });
  pl->addWidget(kinds);
  fP50Plot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
  // The pane gets a bare pointer to the plot that fP50Plot owns, so the plot is made first. Later
  // updates replace the plot's Content and leave the object itself in place, which keeps that
  // pointer valid.
  fP50Pane = new TComponentPlotPane(plotGroup, fP50Plot.get());
  fP50Pane->setObjectName(QStringLiteral("P50_P90PlotImage"));
  fP50Pane->setMinimumSize(380, 260);
  pl->addWidget(fP50Pane, 1);
  cols->addWidget(plotGroup, 1);
}

TSystemeAddForm::~TSystemeAddForm() = default;

// Runs the dialog on the variant and returns its result. bChanged is cleared first, so it also
// reads false on the early return. It becomes true when the dialog ends with OK and CanClose found
// a difference in the system or in the P50-P90 values.
int TSystemeAddForm::Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged) {
  if (bChanged != nullptr) *bChanged = false;
  // The constructor dereferences the system, so a variant without one is answered like a cancelled
  // dialog.
  if (!bVariant.Systeme) return mrCancel;
  TSystemeAddForm form(aParent, bVariant);
  const int result = form.Execute();
  if (bChanged != nullptr) *bChanged = result == mrOk && (form.SystemChanged() || form.P50Changed());
  return result;
}

// Tells whether the tab is offered for this system, as OnExecute decided, not whether it is the
// current one.
bool TSystemeAddForm::PageShown(tPage aPage) const { return fTabs->isTabVisible(static_cast<int>(aPage)); }

// The plot follows the definition; without a simulated energy there is nothing to draw.
void TSystemeAddForm::UpdateP50Plot() {
  // Energies up to 1e-9 count as no simulation. The same limit is used by OnP50Graph and Refresh,
  // so that the graph, the figures and the request to run a simulation agree.
  const bool drawn = fP50.E_AvailSimulation() > 1e-9;
  fP50PlotGroup->setVisible(drawn);
  fP50GraphBtn->setEnabled(drawn);
  if (!drawn) return;
  fP50Plot->Content = P50_P90Plot(fP50, false, fVariant.isP50_P90EApp());
  fP50Pane->Invalidate();
  TPlotForm& shared = SharedPlotForm();
  // The separate graph window is updated too, but only while the shared form still holds the plot
  // this dialog lent it; another user's plot in that form is left alone.
  if (fP50Window != nullptr && shared.Plot == fP50Window.get() && shared.View() != nullptr) {
    fP50Window->Content = fP50Plot->Content;
    shared.View()->Invalidate();
  }
}

void TSystemeAddForm::OnP50Graph() {
  // The edits are read back first so that the graph shows what was typed; a nonzero result stops
  // here, and so does a missing energy, because there is no curve to copy.
  if (TransferController().RestoreVariables() != 0 || fP50.E_AvailSimulation() <= 1e-9) return;
  // The window gets a plot of its own, a copy of the content in form mode, so that the pane's plot
  // is not shared between two views.
  fP50Window = std::make_unique<TCurveSetPlot>(fP50Plot->Content, tPlotMode::pmForm);
  TPlotForm& form = SharedPlotForm();
  TPrint& doc = form.InitPrint(fVariant.NomF + "-P50_P90");
  TPlotPrint plotPrint(*fP50Window);
  doc.AddPrintObject(&plotPrint, {});
  // The shared window is lent for this run and given back as it was.
  TPlot* former = form.Plot;
  // Remembered before the form is shown, since afterwards it can no longer be told whether it was
  // open already.
  const bool wasVisible = form.isVisible();
  form.Plot = fP50Window.get();
  // When this callback is set, the form is shown without the Execute loop, the callback runs on
  // it, and the clean-up below follows at once.
  if (WhileP50Graph) {
    form.PrepareShow();
    form.show();
    WhileP50Graph(form);
  } else {
    form.Execute(this);
  }
  // The view may have been given another plot in the meantime, so it gets the former one back only
  // if it still shows ours. This and the line after it must come before fP50Window.reset(), or the
  // shared form would keep a pointer to a deleted plot.
  if (form.View() != nullptr && form.View()->Plot() == fP50Window.get()) form.View()->SetPlot(former);
  form.Plot = former;
  form.ClearPrint();
  if (!wasVisible) form.hide();
  fP50Window.reset();
}

// Gives the button of a month kind on one of the two pages, or null for a kind outside the range
// from leading to tan phi. The index is the kind less 1, which matches the i + 1 that
// BindPowerFactor binds to the button at index i.
QRadioButton* TSystemeAddForm::MonthKindButton(bool aGridPage, TPowerFactor::TMonthValType aKind) const {
  const TPFControls& c = aGridPage ? fGridPF : fPF;
  return aKind >= TPowerFactor::mvtLeading && aKind <= TPowerFactor::mvtTanPhi ? c.Kinds[aKind - 1] : nullptr;
}

// Months count from 1 to 12 and any other number gives null; July, 7, is the edit at index 6.
QLineEdit* TSystemeAddForm::MonthEdit(bool aGridPage, int aMonth) const {
  const TPFControls& c = aGridPage ? fGridPF : fPF;
  return aMonth >= 1 && aMonth <= 12 ? c.Months[aMonth - 1] : nullptr;
}

// Builds one set of power factor controls into aLayout and leaves their pointers in bCtl. It binds
// nothing: OnExecute calls BindPowerFactor on the same structure later.
void TSystemeAddForm::BuildPowerFactorControls(QWidget* aPage, QVBoxLayout* aLayout, TPFControls& bCtl,
                                               const QString& aPrefix) {
  // The injection page's and the grid limit page's controls go by their own names.
  const bool grid_ = aPrefix == QStringLiteral("PL");
  auto* grid = new QGridLayout;
  bCtl.CosPhi = AddEditRow(grid, 0, "PowerFactor_Short", {},
                           grid_ ? QStringLiteral("PLimPowerFactEdit") : QStringLiteral("YearlyCosPhiEdit"));
  bCtl.TanPhi = AddEditRow(grid, 1, "TanPhi_yearly", {},
                           grid_ ? QStringLiteral("PLimTanPhiEdit") : QStringLiteral("YearlyTanPhiEdit"));
  bCtl.Leading = new QRadioButton(aPage);
  bCtl.Leading->setObjectName(grid_ ? QStringLiteral("GridLeadingRadioB") : QStringLiteral("PFLeadingRadioB"));
  SetCaption(bCtl.Leading, {"Leading", toCapital});
  bCtl.Lagging = new QRadioButton(aPage);
  bCtl.Lagging->setObjectName(grid_ ? QStringLiteral("GridLaggingRadioB") : QStringLiteral("PFLaggingRadioB"));
  SetCaption(bCtl.Lagging, {"Lagging", toCapital});
  // A widget of its own for the leading and lagging buttons makes them an exclusive pair apart
  // from other radio buttons on the page, and lets Refresh hide the pair at once.
  auto* sense = new QWidget(aPage);
  bCtl.Sense = sense;
  auto* senseRow = new QHBoxLayout(sense);
  senseRow->setContentsMargins(0, 0, 0, 0);
  senseRow->addWidget(bCtl.Leading);
  senseRow->addWidget(bCtl.Lagging);
  grid->addWidget(sense, 2, 0, 1, 3);
  bCtl.Monthly = new QCheckBox(aPage);
  bCtl.Monthly->setObjectName(grid_ ? QStringLiteral("MonthlyPLCheckB") : QStringLiteral("MonthlyPFCheckB"));
  SetCaption(bCtl.Monthly, "DefineMonthlyValues");
  grid->addWidget(bCtl.Monthly, 3, 0, 1, 3);
  aLayout->addLayout(grid);
  bCtl.MonthGroup = new QGroupBox(aPage);
  bCtl.MonthGroup->setObjectName(aPrefix + QStringLiteral("MonthlyGroupB"));
  auto* mg = new QGridLayout(bCtl.MonthGroup);
  const char* kindKeys[3] = {"Leading", "Lagging", "TanPhi"};
  const char* kindNames[3] = {"MonthCosPhiLeadRadioB", "MonthCosPhiLaggRadioB", "MonthTanPhiRadioB"};
  // Gives the three month kinds a parent of their own, so that they exclude each other and nothing
  // else.
  auto* kinds = new QWidget(bCtl.MonthGroup);
  auto* kindRow = new QHBoxLayout(kinds);
  kindRow->setContentsMargins(0, 0, 0, 0);
  auto* valuesAs = new QLabel(kinds);
  valuesAs->setObjectName(aPrefix + QStringLiteral("ValuesAsLabel"));
  SetCaption(valuesAs, {"ValuesAs", toCapital});
  kindRow->addWidget(valuesAs);
  for (int i = 0; i < 3; ++i) {
    bCtl.Kinds[i] = new QRadioButton(kinds);
    bCtl.Kinds[i]->setObjectName(aPrefix + QLatin1String(kindNames[i]));
    SetCaption(bCtl.Kinds[i], {kindKeys[i], toCapital});
    kindRow->addWidget(bCtl.Kinds[i]);
  }
  mg->addWidget(kinds, 0, 0, 1, 6);
  // Three columns of four months.
  for (int m = 1; m <= 12; ++m) {
    // The months run down the columns, and row 0 is taken by the kinds. July, m = 7, has col = 6 /
    // 4 = 1 and row = 6 % 4 + 1 = 3, so its label goes to grid column 2 and its edit to column 3.
    // December ends in row 4, which leaves row 5 to the button below.
    const int col = (m - 1) / 4, row = (m - 1) % 4 + 1;
    auto* label = new QLabel(QString::fromStdString(MonthName(m, 4, true)), bCtl.MonthGroup);
    bCtl.Months[m - 1] = NewEdit(aPrefix + QStringLiteral("Monthly") + QString::fromStdString(MonthName(m, 3, false)) +
                                     QStringLiteral("Edit"),
                                 6, bCtl.MonthGroup);
    label->setBuddy(bCtl.Months[m - 1]);
    mg->addWidget(label, row, col * 2);
    mg->addWidget(bCtl.Months[m - 1], row, col * 2 + 1);
  }
  auto* setAll = new QPushButton(bCtl.MonthGroup);
  setAll->setObjectName(aPrefix + QStringLiteral("SetAllAsYearBtn"));
  SetCaption(setAll, "SetAllAsYear");
  mg->addWidget(setAll, 5, 0, 1, 6);
  // The handler needs no page: both sets of controls edit the same power factor, so either button
  // gives the same result.
  connect(setAll, &QPushButton::clicked, this, [this] { OnSetFromYearly(); });
  aLayout->addWidget(bCtl.MonthGroup);
}

// Binds one set of controls to fPowerFactor under ids shifted by aOffset: 0 for the power factor
// page, kAddGridPFOffset for the grid page. The model is shared, so a value changed on one page
// appears on the other at the next StoreVariables. The offset must be large enough that the two
// ranges of ids do not meet.
void TSystemeAddForm::BindPowerFactor(int aOffset, TPFControls& bCtl) {
  TTransferController& t = TransferController();
  TPowerFactor& pf = fPowerFactor;
  // A number outside the limits becomes the nearest one without a message: a cos phi typed as 1.2
  // gives 1. Comparing after rounding keeps a stored 0.95004, shown as 0.950, from being rewritten
  // when its text was not changed.
  const TTransferControlOptions o = tcoForceMinMaxNoMsg | tcoElimRounded;
  t.AddRecReal(kAddCosPhiId + aOffset, {.NCar = 6, .NDec = 3, .Min = 0.5, .Max = 1, .Options = o},
               [&pf] { return pf.GetCosPhi(); }, [&pf](double v) { pf.SetCosPhi(v); }, bCtl.CosPhi);
  // These limits match those of cos phi: at 0.5 the tangent is sqrt(1 - 0.25) / 0.5 = 1.732, with
  // either sign.
  t.AddRecReal(kAddTanPhiId + aOffset, {.NCar = 6, .NDec = 3, .Min = -1.732, .Max = 1.732, .Options = o},
               [&pf] { return pf.GetTanPhi(); }, [&pf](double v) { pf.SetTanPhi(v); }, bCtl.TanPhi);
  // Both buttons work on one flag read as a number. The lagging button is bound to 1, so a true
  // GetLeadLag() selects lagging and a false one leading.
  auto leadLagGet = [&pf]() -> long long { return pf.GetLeadLag() ? 1 : 0; };
  auto leadLagSet = [&pf](long long v) { pf.SetLeadLag(v != 0); };
  t.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kAddLeadingId + aOffset, bCtl.Leading, 0, leadLagGet, leadLagSet));
  t.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kAddLaggingId + aOffset, bCtl.Lagging, 1, leadLagGet, leadLagSet));
  t.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kAddMonthlyId + aOffset, bCtl.Monthly, [&pf] { return pf.GetMonthly(); }, [&pf](bool v) { pf.SetMonthly(v); }));
  // The month kind changes only by the button the user selects on the page shown: the other page's buttons are
  // hidden and do not read back. One radio binding per button, on the kind's number, as the lead/lag pair above:
  // the two power-factor pages (injection and consumption) bind the same way.
  for (int i = 0; i < 3; ++i)
    t.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        kAddMonthKindId + aOffset + i, bCtl.Kinds[i], i + 1, [&pf]() -> long long { return pf.GetMonthlyType(); },
        [&pf](long long v) { pf.SetMonthlyType(static_cast<TPowerFactor::TMonthValType>(v)); }));
  for (int m = 1; m <= 12; ++m) {
    // The cos phi limits given here are a start; SetMonthLimits replaces them according to the
    // kind, so it has to run after this binding. The month is captured by value, since the loop
    // variable is gone when the getter and setter are called.
    TTransferControl* month =
        t.AddRecReal(kAddMonth1Id + aOffset + m - 1, {.NCar = 6, .NDec = 3, .Min = 0.5, .Max = 1, .Options = o},
                     [&pf, m] { return pf.GetMonthlyVal(m); }, [&pf, m](double v) { pf.SetMonthlyVal(m, v); },
                     bCtl.Months[m - 1]);
    SetMonthArrows(*month, kAddMonth1Id + aOffset, m);
  }
}

// Gives the month edits the limits of the current kind. Both pages are done together because they
// share that kind, so the hidden page is right as well when the user goes to it. It must run again
// whenever the kind may have changed.
void TSystemeAddForm::SetMonthLimits() {
  double lo = 0, hi = 0;
  switch (fPowerFactor.GetMonthlyType()) {
    case TPowerFactor::mvtLeading:
    case TPowerFactor::mvtLagging: lo = 0.5, hi = 1; break;
    case TPowerFactor::mvtTanPhi: lo = -1.732, hi = 1.732; break;
    // Leaves both limits at 0, which a value format takes as no range test.
    case TPowerFactor::mvtNone: break;
  }
  for (int offset : {0, kAddGridPFOffset})
    for (int m = 1; m <= 12; ++m)
      if (auto* c = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kAddMonth1Id + offset + m - 1)))
        c->SetParams(6, 3, lo, hi, 1);
}

// Prepares the built pages for this variant: which tabs are offered, the bindings, the defaults,
// the first page. Tab visibility is settled first because the choice of the first page tests it,
// and Refresh comes last because it works on the bound controls.
void TSystemeAddForm::OnExecute() {
  TTransferController& t = TransferController();
  const bool grid = fSys.SystemType == stGrid;
  fTabs->setTabVisible(pgInvTemp, fSys.IsInverterTempUsed());
  fTabs->setTabVisible(pgPowerFactor, grid);
  fTabs->setTabVisible(pgGridLimit, grid);
  // The ambient choice has no bit of its own: it is the state where both other bits are clear.
  // This flag gives its button something to bind to, and the three handlers below and Refresh keep
  // flag and bits in step.
  fInvAmbient = !fSys.GetBit(kSysBitInvTempShift) && !fSys.GetBit(kSysBitInvTempFixed);
  // Inverter temperature: three exclusive choices over two bits and the plain ambient.
  t.AddRecBoolean(kAddAmbientId, true, fInvAmbient, fAmbient);
  AddRecBitRadioButton(t, kAddShiftId, fSys.Calcul, kSysBitInvTempShift, fShift);
  AddRecBitRadioButton(t, kAddFixedId, fSys.Calcul, kSysBitInvTempFixed, fFixed);
  // Clearing the other choices before the chosen one is read back.
  connect(fAmbient, &QRadioButton::toggled, this, [this](bool on) {
    // A button also toggles when the program fills it in, and when another choice unchecks it.
    // Testing both the state and FormReady lets only a selection made after opening change the
    // bits.
    if (on && FormReady()) fSys.SetBit(kSysBitInvTempShift, false), fSys.SetBit(kSysBitInvTempFixed, false);
  });
  connect(fShift, &QRadioButton::toggled, this, [this](bool on) {
    if (on && FormReady()) fInvAmbient = false, fSys.SetBit(kSysBitInvTempFixed, false);
  });
  connect(fFixed, &QRadioButton::toggled, this, [this](bool on) {
    if (on && FormReady()) fInvAmbient = false, fSys.SetBit(kSysBitInvTempShift, false);
  });
  t.AddRecReal(kAddShiftEditId, {.NCar = 6, .NDec = 1, .Min = -10, .Max = 50}, fSys.TempShift, fShiftEdit);
  t.AddRecReal(kAddBaseTempId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 80}, fSys.TempFixed, fBaseTemp);
  t.AddRecReal(kAddTempGradId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 80}, fSys.TempGrad, fTempGrad);
  // Power factor.
  AddRecBitCheckBox(t, kAddUsePFId, fSys.Calcul, kSysBitPowerFactor, fUsePF);
  // The two derogations go through methods of the system instead of a direct bit, and both are
  // read again after a change, so whatever one setter does to the other choice is shown.
  t.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kAddForceAppId, fForceApp, [this] { return fSys.IsForcePNomInvAppPower(); },
      [this](bool v) { fSys.ForcePNomInvAppPower(v); }));
  t.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kAddForceActId, fForceAct, [this] { return fSys.IsForcePNomInvActPower(); },
      [this](bool v) { fSys.ForcePNomInvActPower(v); }));
  BindPowerFactor(0, fPF);
  // Grid limitation.
  AddRecBitCheckBox(t, kAddUseGridLimId, fSys.Calcul, kSysBitPowerLimGrid, fUseGridLim);
  // One bit serves both buttons: clear means a limit at the inverter level, set means a limit at
  // the injection point. tcoInvert makes the first button the one selected while the bit is clear.
  AddRecBitRadioButton(t, kAddLimInverterId, fSys.Calcul, kSysBitLimGridInjection, fLimInverter, tcoInvert);
  AddRecBitRadioButton(t, kAddLimInjectionId, fSys.Calcul, kSysBitLimGridInjection, fLimInjection);
  // The grid page's powers in the unit the array's size calls for (kW, MW or GW).
  {
    const TMainArray* a = fVariant.GetMainArray();
    // Without an array the power is taken as 0, so a unit is still chosen. fUAP is kept in the
    // form because Refresh formats the installed powers with it.
    UnitsAffAuto(fUAP, a != nullptr ? a->PNomPV(0, 0) : 0.0, uikW, 30);
  }
  // The stored limit does not depend on the unit shown. With a Mult of 0.001, a stored 2500 is
  // shown as 2.5, and a typed 3 is stored as 3000.
  t.AddRecReal(kAddGridLimitId, {.NCar = 8, .NDec = fUAP.NDec, .Mult = fUAP.Mult}, fSys.PLimGrid, fGridLimit);
  t.AddRecBoolean(kAddSepLossId, fSys.LimGrSeparLoss, fSepLoss);
  AddRecBitRadioButton(t, kAddLimActiveId, fSys.Calcul, kSysBitPMaxGridApp, fLimActive, tcoInvert);
  AddRecBitRadioButton(t, kAddLimApparentId, fSys.Calcul, kSysBitPMaxGridApp, fLimApparent);
  BindPowerFactor(kAddGridPFOffset, fGridPF);
  // P50-P90.
  if (fP50.MeteoAnnualVariab < 0.1 && fVariant.HasValidResults()) {
    // A value below 0.1 includes the -1 of one not given yet. With valid results the default is
    // adopted for good together with the meteo kind; since fMeteoVariabShown is not set on this
    // path, CanClose does not turn the value back to -1.
    fP50.MeteoAnnualVariab = fP50.MeteoAnnualVariabDefault();
    fP50.SetMeteoKindFromMETDefault();
  } else if (fP50.MeteoAnnualVariab < 0) {
    // Never given (the estimation stores -1): the default shows, not "-1.0 %" outside the edit's range. Left as
    // shown, it stays not given through OK (the site's is taken at the run), see CanClose.
    fP50.MeteoAnnualVariab = fP50.MeteoAnnualVariabDefault();
    fMeteoVariabShown = fP50.MeteoAnnualVariab;
  }
  // The meteo data the estimation starts from: the variant's meteo file's source and kind.
  const TMeteo* meteo = fVariant.GetMeteoEff();
  fDataSource->setText(meteo != nullptr ? QString::fromStdString(meteo->SourceM) : QString());
  fDataType->setText(meteo != nullptr ? QString::fromStdString(meteo->TypeM) : QString());
  const TTransferControlOptions clip = tcoForceMinMaxNoMsg;
  t.AddRecReal(kAddClimChangeId, {.NCar = 6, .NDec = 1, .Min = -10, .Max = 10, .Options = clip}, fP50.ClimateChange, fClimChange);
  t.AddRecReal(kAddYearDevId, {.NCar = 6, .NDec = 1, .Min = -20, .Max = 20, .Options = clip}, fP50.YearDevFromAver, fYearDev);
  // These find the controls by the object names given in BuildP50P90Page, so the texts used below
  // must match those names letter for letter.
  auto edit = [this](const char* aName) { return Named<QLineEdit>(QLatin1String(aName)); };
  auto box = [this](const char* aName) { return Named<QCheckBox>(QLatin1String(aName)); };
  // Ties the edit to its Default box and to the value that box stands for. The four uncertainties
  // that follow do the same with values from the program's parameters.
  t.SetDefault(t.AddRecReal(kAddMeteoVariabId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 20, .Options = clip},
                            fP50.MeteoAnnualVariab, edit("MeteoAnnualVariabEdit")),
               box("MeteoAnnualVariabCheckB"), fP50.MeteoAnnualVariabDefault());
  const TParams& params = GlobalParams();
  t.SetDefault(t.AddRecReal(kAddPVModelId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 10, .Options = clip},
                            fP50.PVModelVariab, edit("PVModuleModEdit")),
               box("PVModuleModCheckB"), params.GetVal(pi_P90PVModelUncert, 1));
  t.SetDefault(t.AddRecReal(kAddInverterVarId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 10, .Options = clip},
                            fP50.InverterVariab, edit("InverterEffEdit")),
               box("InverterEffCheckB"), params.GetVal(pi_P90InverterUncert, 0.5));
  t.SetDefault(t.AddRecReal(kAddSoilingId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 10, .Options = clip},
                            fP50.SoilingVariab, edit("SoilingEdit")),
               box("SoilingCheckB"), params.GetVal(pi_P90SoilingUncert, 1));
  t.SetDefault(t.AddRecReal(kAddDegradId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 10, .Options = clip},
                            fP50.DegradVariab, edit("DegradationEdit")),
               box("DegradationCheckB"), params.GetVal(pi_P90DegradUncert, 1));
  t.AddRecReal(kAddCustomVarId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 10, .Options = clip}, fP50.CustomVariab,
               edit("OtherVariabilitiesEdit"));
  // Down and Up go through the variabilities in turn. The climate change and the year deviation are never shown
  // together: each leads down to the meteo variability, which leads up to neither.
  for (int id = kAddClimChangeId; id <= kAddCustomVarId; ++id) {
    // The control is used without a null test, so the ids from kAddClimChangeId to kAddCustomVarId
    // must follow each other without a gap and must all be bound above. An id of 0 means no
    // neighbour on that side, as below the custom uncertainty.
    TTransferControl* c = t.GetTransferControl(id);
    c->ArrDownID = id == kAddCustomVarId ? 0 : id == kAddClimChangeId ? kAddMeteoVariabId : id + 1;
    c->ArrUpID = id == kAddClimChangeId || id == kAddMeteoVariabId ? 0 : id - 1;
  }
  // Both probabilities are whole percentages from 1 to 99, clipped without a message: 0 becomes 1,
  // and 100 becomes 99. The ends 0 and 100 are left out.
  t.AddRecByte(kAddP90Id, 3, 1, 99, fP50.P90Custom, edit("P90Edit"), clip);
  t.AddRecByte(kAddPXXId, 3, 1, 99, fP50.PxxCustom, edit("PXXEdit"), clip);
  t.AddRecString(kAddCustomLabelId, 60, fP50.CustomVarLabel, edit("OtherVariabLibEdit"));
  for (tMeteoKind k : {mkNone, mkMonthAverage, mkTMY, mkSpecYear, mkMeasured})
    fMeteoKind->addItem(QString::fromStdString(MeteoKindText(k)), static_cast<int>(k));
  // The getter and setter exchange the number of the enumeration, the same number that each entry
  // added above carries as its data.
  t.AddRecEnum(kAddMeteoKindId, [this] { return static_cast<int>(fP50.MeteoKind); },
               [this](int v) { fP50.MeteoKind = static_cast<tMeteoKind>(v); }, fMeteoKind);
  // This bit belongs to the variant and not to the P50-P90 object: clear for active energy, set
  // for apparent. The copy of fP50 therefore does not cover it, and RevertModel deals with it
  // separately.
  AddRecBitRadioButton(t, kAddActiveEnId, fVariant.Calcul, kVCBitP50P90EApp,
                       fExpressed->findChild<QRadioButton*>(QStringLiteral("ActiveEnRadioB")), tcoInvert);
  AddRecBitRadioButton(t, kAddApparentEnId, fVariant.Calcul, kVCBitP50P90EApp,
                       fExpressed->findChild<QRadioButton*>(QStringLiteral("ApparentEnRadioB")));
  // A stored kind other than 2 is shown as 1, so an unset value still selects a button.
  t.AddRecRadioGroup(kAddProbabilityId, [this] { return fP50.PlotKind == 2 ? 2 : 1; },
                     [this](int aKind) { fP50.PlotKind = static_cast<uint8_t>(aKind); },
                     fPlotKind->buttons().front()->parentWidget(), fPlotKind);
  t.AddRecBoolean(kAddPxxReportId, fP50.PxxReport, box("PxxOnReportCheckB"));
  t.AddRecBoolean(kAddPxxMainResId, fP50.PxxMainResults, box("PxxMainResReportCheckB"));

  // The page shown first.
  tPage first = pgP50P90;
  // Inverter temperature comes first where it is used, then an estimation already defined, then
  // for a grid system the limit if one is in use and else the power factor. A system that matches
  // none of these starts on P50-P90. StartPage overrides the choice, provided that its tab is
  // visible.
  if (fSys.IsInverterTempUsed()) first = pgInvTemp;
  else if (fP50.IsDefined()) first = pgP50P90;
  else if (grid) first = fSys.UsesPowerLimGrid() ? pgGridLimit : pgPowerFactor;
  if (StartPage >= 0 && fTabs->isTabVisible(StartPage)) first = static_cast<tPage>(StartPage);
  {
    // Blocks the tab's signal, so that the page change does not run its handler in the middle of
    // the opening. What is needed from that handler, the help topic, the month limits and Refresh,
    // is done just below instead.
    const QSignalBlocker blocker(fTabs);
    fTabs->setCurrentIndex(first);
  }
  SetHelpScreen(PageHelp());
  SetMonthLimits();
  // Set after the bindings are in place; from here on a change of a bound variable brings the page
  // up to date.
  t.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

// The base runs first, so the captions put together here have the last word. The null tests let
// this be called before the pages are built.
void TSystemeAddForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // Captions made of two texts, or of a text and a unit.
  if (fPFGroup != nullptr) fPFGroup->setTitle(UiText("PowerFactor", toSpaceAfter) + UiText("CosPhi", toBrackets));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("InvTempGroupB")))
    g->setTitle(UiText("InverterTemperature", toSpaceAfter) + UiText("ForPNomEvaluation"));
  if (fAmbient != nullptr)
    fAmbient->setText(UiText("ExternalAmbientTemp", toSpaceAfter) + UiText("OutdoorInstallation", toBrackets));
  if (fShift != nullptr) fShift->setText(UiText("ExternalAmbientTemp", toSpaceAfter) + UiText("WithShift"));
  if (fFixed != nullptr) fFixed->setText(UiText("FixedTemperature", toSpaceAfter) + UiText("Indoor", toBrackets));
  if (QLabel* u = fTempGrad != nullptr ? RowUnit(fTempGrad) : nullptr)
    u->setText(QString::fromStdString(TUnits::UName(uiDegC)) + QStringLiteral(" / 1000 ") +
               QString::fromStdString(TUnits::UName(uiW_m2)));
  if (QLabel* c = fPF.CosPhi != nullptr ? RowCaption(fPF.CosPhi) : nullptr)
    c->setText(UiText("PowerFactor_Short") + QStringLiteral(" = ") + UiText("Cos(Phi)"));
  if (QLabel* c = fGridPF.CosPhi != nullptr ? RowCaption(fGridPF.CosPhi) : nullptr)
    c->setText(UiText("PowerFactor", toEqualAfter) + UiText("CosPhi"));
  if (QLabel* c = fGridPF.TanPhi != nullptr ? RowCaption(fGridPF.TanPhi) : nullptr)
    c->setText(UiText("OR", toSpaceAfter) + UiText("TanPhi_yearly"));
  if (fP50Info != nullptr)
    fP50Info->setText(UiText("P50P90probabilistic", toPointAfter) + UiText("BasedOnSeveralHyp", toPointAfter));
  if (fForceApp != nullptr)
    fForceApp->setText(UiText("LimitForcedApparentPower", toCapital) + QStringLiteral("  [") +
                       QString::fromStdString(TUnits::UName(uikVA)) + QLatin1Char(']'));
  if (fForceAct != nullptr)
    fForceAct->setText(UiText("LimitForcedActivePower", toCapital) + QStringLiteral("  [") +
                       QString::fromStdString(TUnits::UName(uikW)) + QLatin1Char(']'));
  // Tells the two cos phi kinds apart by their sense on both pages; the third kind, tan phi, keeps
  // its plain caption.
  for (TPFControls* c : {&fPF, &fGridPF}) {
    if (c->Kinds[0] != nullptr) c->Kinds[0]->setText(UiText("CosPhi", toSpaceAfter) + UiText("Leading", toSpaceBefore));
    if (c->Kinds[1] != nullptr) c->Kinds[1]->setText(UiText("CosPhi", toSpaceAfter) + UiText("Lagging", toSpaceBefore));
  }
  if (QLabel* soiling = findChild<QLabel*>(QStringLiteral("SoilingLabel")))
    soiling->setText(UiText("Soiling", toCapital | toCommaAfter) + UiText("Mismatch"));
  // The title names the variant: its file's extension (its number) and its comment.
  const std::string ext = std::filesystem::path(fVariant.NomF).extension().string();
  // The point is cut off the extension: ".VC3" would show as "VC3". An empty extension is passed
  // on as it is, because substr(1) on an empty text throws std::out_of_range.
  setWindowTitle(UiText("EnergyManagement") + QLatin1Char(' ') + UiText("Variant", toCapital) + QLatin1Char(' ') +
                 QString::fromStdString(ext.empty() ? ext : ext.substr(1)) + QStringLiteral(":   \"") +
                 QString::fromStdString(fVariant.Comment) + QLatin1Char('"'));
}

void TSystemeAddForm::RevertModel() {
  // The variant's other bits come back as they were; the energy the estimations are expressed in (active or
  // apparent) keeps the choice made here, over what its binding gives back.
  const uint32_t energy = 1u << kVCBitP50P90EApp;
  // Read before the base reverts, since the bindings put back the old bit and the choice would be
  // lost.
  const uint32_t chosen = fVariant.Calcul & energy;
  // The bindings first; the framework then gives the system and the P50-P90 values back over them, whole.
  TFormAnc::RevertModel();
  // Takes every bit but one from the word kept at opening. If that bit was clear then and apparent
  // energy was chosen since, the result is the old word with just this bit set.
  fVariant.Calcul = (fVariantCalculAtOpen & ~energy) | chosen;
}

// The kept copy is given back into the object that fP50 refers to, so the object may go only after
// that. Once it is deleted here, fP50 must no longer be used.
void TSystemeAddForm::ModelGivenBack() {
  // P50-P90 values made by this opening go again.
  if (!fHadP50) fVariant.P50_P90.reset();
}

// The P50-P90 topic also answers when the tab control has no current page, as its index is then
// -1.
int TSystemeAddForm::PageHelp() const {
  switch (fTabs->currentIndex()) {
    case pgInvTemp: return kAddInvTempHelpTopic;
    case pgPowerFactor: return kAddPowerFactorHelpTopic;
    case pgGridLimit: return kAddGridLimitHelpTopic;
    default: return kAddP50P90HelpTopic;
  }
}

// Brings the model and the page shown into agreement. Rules that follow from a choice are applied
// to the model first, then the controls of the current page are enabled, hidden or filled, and the
// warning line is set. Only the current page is worked on, which is why each change of tab calls
// this again.
void TSystemeAddForm::Refresh() {
  TTransferController& t = TransferController();
  QWidget* sender = t.ActualSender();
  // Repeats for the ambient choice what its handler does, so that neither bit can stay set beside
  // it.
  if (fInvAmbient) fSys.SetBit(kSysBitInvTempShift, false), fSys.SetBit(kSysBitInvTempFixed, false);
  QString warning;
  tErrorRec rec;
  const TMainArray* array = fVariant.GetMainArray();
  switch (fTabs->currentIndex()) {
    case pgInvTemp:
      SetRowVisible(fShiftEdit, true);
      fShiftEdit->setEnabled(fSys.GetBit(kSysBitInvTempShift));
      fBaseTemp->setEnabled(fSys.GetBit(kSysBitInvTempFixed));
      fTempGrad->setEnabled(fSys.GetBit(kSysBitInvTempFixed));
      break;
    case pgPowerFactor: {
      // A value up to 0.01 counts as an inverter that allows no power factor; the box is then
      // disabled and the warning says why.
      const bool allowed = fSys.InvPowerFactorAllowed() > 0.01;
      fUsePF->setEnabled(allowed);
      const bool uses = fSys.UsesPowerFactor();
      // Monthly values make no sense without a power factor. Clearing the flag in the model, not
      // just hiding the group, also keeps the month group of the grid page from showing.
      if (!uses && fPowerFactor.GetMonthly()) fPowerFactor.SetMonthly(false);
      fPFGroup->setEnabled(uses);
      fPF.Sense->setVisible(uses);
      fForceApp->setEnabled(uses);
      fForceAct->setEnabled(uses);
      fPNomDefGroup->setEnabled(uses);
      fPNomMode->setText(array != nullptr ? QString::fromStdString(array->PNomLimitModeStr(3)) : QString());
      fPF.MonthGroup->setVisible(uses && fPowerFactor.GetMonthly());
      if (!allowed) {
        // The count returned by SetInverterList picks the wording for one inverter or for several;
        // without an array the singular is used.
        TMainArray* a = fVariant.GetMainArray();
        const int models = a != nullptr ? a->SetInverterList() : 1;
        warning = UiText(models == 1 ? "InverterDoesntAllowFP" : "NoInverterAllowingFP", toPointAfter);
      } else {
        rec = fSys.VerifPowerFactor();
        warning = QString::fromStdString(rec.EMessage);
      }
      break;
    }
    case pgGridLimit: {
      if (sender == fGridLimit) fSys.SetBit(kSysBitPowerLimGrid, true);  // typing a limit switches it on
      // Read after the bit may have been set just above, so that typing a limit enables the
      // controls below in the same pass.
      const bool on = fSys.UsesPowerLimGrid();
      // The limit itself stays open: typing one is how the limitation is switched on.
      for (QWidget* w : {static_cast<QWidget*>(fSepLoss),
                         static_cast<QWidget*>(fLimInverter), static_cast<QWidget*>(fLimInjection),
                         static_cast<QWidget*>(fInstalled), static_cast<QWidget*>(fRatio)})
        w->setEnabled(on);
      const double pv = array != nullptr ? array->PNomPV(0, 0) : 0.0;
      const double ac = array != nullptr ? array->PNomInvAC() : 0.0;
      const QString pvUnit = QString::fromStdString(TUnits::UName(fUAP.Mult > 0.5 ? uikWp : uiMWp));
      fInstalled->setText(UiText("ActualInstalledACPower") + QStringLiteral(": ") +
                          QString::fromStdString(UnitsAffFormat(ac, fUAP, false)) + QLatin1Char(' ') +
                          QString::fromStdString(fUAP.UName) + QStringLiteral("ac   ") + UiText("NominalArrayPVPower") +
                          QStringLiteral(": ") + QString::fromStdString(UnitsAffFormat(pv, fUAP, false)) +
                          QLatin1Char(' ') + pvUnit);
      // A limit below 1 in stored units shows no ratio, which also keeps a limit of 0 out of the
      // division. An array of 1200 with a limit of 1000 gives "1.200"; both are in the same stored
      // unit, so the unit shown plays no part.
      fRatio->setText(fSys.PLimGrid < 1 ? QStringLiteral("NA") : QString::number(pv / fSys.PLimGrid, 'f', 3));
      const bool apparent = fSys.isPMaxGridAppPower();
      QString limitUnit = QString::fromStdString(fUAP.UName);
      if (apparent) {
        // Only the first W is replaced, so the prefix stays: "kW" becomes "kVA" and "MW" becomes
        // "MVA".
        const int w = limitUnit.indexOf(QLatin1Char('W'));
        if (w >= 0) limitUnit.replace(w, 1, QStringLiteral("VA"));
      }
      RowUnit(fGridLimit)->setText(limitUnit);
      // The specified power factor is that of an apparent-power limit.
      for (QWidget* w : {static_cast<QWidget*>(fGridPF.CosPhi), static_cast<QWidget*>(fGridPF.TanPhi),
                         static_cast<QWidget*>(fGridPF.Monthly)}) {
        if (w == nullptr) continue;
        w->setEnabled(apparent);
        if (QLabel* c = RowCaption(w)) c->setEnabled(apparent);
      }
      // The group needs both the limitation and a power factor; whether its fields can be edited
      // depends on the apparent power alone.
      fGridPFGroup->setVisible(on && fSys.UsesPowerFactor());
      fGridPF.MonthGroup->setVisible(apparent && fPowerFactor.GetMonthly());
      TVCalculCheckSource source(fVariant);
      TVariantChecks checks(source);
      // Runs the variant's own check of these settings. The record is kept beyond its text because
      // its error code also gives the warning its colour.
      rec = checks.VerifSystemAdd({}, ecNone);
      if (rec.HasErrorOrWarning() || rec.HasInfo()) warning = QString::fromStdString(rec.EMessage);
      break;
    }
    default: {
      if (fP50.MeteoKind == mkNone) warning = UiText("ChooseKindMeteoData");
      // The year's deviation goes with one particular or measured year, the climate change with
      // averages or a typical year. The two tests exclude each other, and with mkNone neither row
      // is shown.
      SetRowVisible(fYearDev, fP50.MeteoKind == mkSpecYear || fP50.MeteoKind == mkMeasured);
      SetRowVisible(fClimChange, fP50.MeteoKind == mkMonthAverage || fP50.MeteoKind == mkTMY);
      fExpressed->setVisible(fSys.UsesPowerFactor());
      if (fP50.E_AvailSimulation() > 1e-9) {
        // The energies in the unit the P50 energy calls for, active or apparent as the variant expresses them.
        tUnitsAff e;
        UnitsAffByThresholds(e, fP50.P50_Energy(), fVariant.GetBit(kVCBitP50P90EApp) ? uikVAh : uikWh, 200, 2000, 20000, 200000,
                             0, 0);
        const auto energy = [&e](double aValue) { return QString::fromStdString(UnitsAffFormat(aValue, e, true)); };
        fP50Results->setText(QString::number(fP50.AverageRMS_PC(), 'f', 2));
        // These captions follow the probabilities typed: 95 gives "P95". The caption at index 0
        // keeps its "P50", as that probability is fixed.
        fP50Captions[1]->setText(QStringLiteral("P%1").arg(fP50.P90Custom));
        fP50Captions[2]->setText(QStringLiteral("P%1").arg(fP50.PxxCustom));
        // The order is that of fP50Energies: the spread, P50, then the two custom probabilities.
        // All four use the unit chosen from the P50 energy, so they can be compared at a glance.
        const double values[4] = {fP50.SigmaEnergy(), fP50.P50_Energy(), fP50.PXX_Energy(fP50.P90Custom),
                                  fP50.PXX_Energy(fP50.PxxCustom)};
        for (int i = 0; i < 4; ++i) fP50Energies[i]->setText(energy(values[i]));
      }
      fRunFirst->setVisible(fP50.E_AvailSimulation() <= 1e-9);
      fP50ResultsGroup->setVisible(fP50.E_AvailSimulation() > 1e-9);
      UpdateP50Plot();
      break;
    }
  }
  fWarning->setVisible(!warning.isEmpty());
  fWarning->setText(warning);
  fWarning->setToolTip(warning);
  // The power factor page uses one fixed colour, as its warning may come without an error record.
  // On a page that made no check, the record is still the empty one declared above.
  fWarning->setStyleSheet(fTabs->currentIndex() == pgPowerFactor ? QStringLiteral("color: #8000FF;")
                                                                 : QStringLiteral("color: %1;").arg(AddSetColor(rec)));
  if (sender != nullptr && (sender == fPF.Kinds[0] || sender == fPF.Kinds[1] || sender == fPF.Kinds[2] ||
                            sender == fGridPF.Kinds[0] || sender == fGridPF.Kinds[1] || sender == fGridPF.Kinds[2]))
    SetMonthLimits();
  const TPowerFactor::TMonthValType kind = fPowerFactor.GetMonthlyType();
  // Without monthly values the group keeps the title it has.
  if (kind != TPowerFactor::mvtNone) {
    const char* title = kind == TPowerFactor::mvtLeading   ? "MonthlyCosPhiLeading"
                        : kind == TPowerFactor::mvtLagging ? "MonthlyCosPhiLagging"
                                                           : "MonthlyTanPhi";
    fPF.MonthGroup->setTitle(UiText(title));
    fGridPF.MonthGroup->setTitle(UiText(title));
  }
  // Comes last so that the controls show what this pass changed in the model, and so that the
  // month values are stored under the limits just set.
  t.StoreVariables();
}

// Copies the yearly definition to the months through the model. The limits are set again before
// the refresh, because the months may now be of another kind than the one the edits were limited
// for.
void TSystemeAddForm::OnSetFromYearly() {
  fPowerFactor.SetFromYearly();
  SetMonthLimits();
  Refresh();
}

void TSystemeAddForm::OnOverview() {
  // The summary must show what has been typed, so the edits are read back first, and it is not
  // opened when that gives a nonzero result.
  if (TransferController().RestoreVariables() != 0) return;
  Refresh();
  TSummaryForm::ShowSummary(this);
}

int TSystemeAddForm::CanClose() {
  // The default shown for a variability never given, left as it was: still not given, where taking it would set
  // 0 % or the default for good and the site's own value would no longer be taken at the run.
  if (fMeteoVariabShown >= 0 && std::abs(fP50.MeteoAnnualVariab - fMeteoVariabShown) < 1e-9)
    fP50.MeteoAnnualVariab = -1;
  // Despite its name IsEqual gives the differences, so a nonzero result means changed; the mask
  // leaves out the fields named at its definition. This must follow the return to -1 above, or a
  // default that was merely shown would count as a change.
  fP50Changed = fP50Copy->AtOpen() != nullptr && fP50.IsEqual(*fP50Copy->AtOpen(), kAddSetP50Compared) != 0;
  if (fP50Changed) {
    // Marks the estimation as edited and sets the variant's own bit for it, which happens on OK
    // with a real change and not by opening the dialog.
    fP50.SetObjectEdited();
    fVariant.SetBit(kVCBitP50P90, true);
  }
  const uint32_t diff = fSysCopy->AtOpen() != nullptr ? fSys.IsEqual(*fSysCopy->AtOpen(), 0xFFFFFFFFu, true) : 0;
  // The system is compared as a whole, but only the three groups edited here count. Their bits 20,
  // 21 and 22 make the mask 0x700000: a difference of 0x200001 leaves 0x200000, a changed inverter
  // temperature, while a difference of 1 alone leaves 0 and is not reported.
  fSystemChanged = (diff & (kAddSetDiffPowerFactor | kAddSetDiffInvTemp | kAddSetDiffGridLimit)) != 0;
  if (fSystemChanged) fSys.SetSimulParEdited();
  // Nothing here refuses to close; the method serves to settle the model and the two flags that
  // Execute reads afterwards.
  return mrOk;
}

}  // namespace tarvik::ui
