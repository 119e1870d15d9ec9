#include "ui/presizing/presizing_pages.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <tuple>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "plot/presizing/presizing_plots.h"
#include "plot/presizing/presizing_tables.h"
#include "plot/solar/orientation_plot.h"
#include "plot/solar/plane_drawing.h"
#include "project/needs/household.h"
#include "report/document/print.h"
#include "site/horizon.h"
#include "report/objects/object_print.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/presizing_economics.h"
#include "project/economics/currencies.h"
#include "base/environment/env_manager.h"
#include "ui/components/common/currencies_form.h"
#include "ui/components/common/currency_combo.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/param_edit_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/tabl_view.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/system_widgets.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/framework/orientation_views.h"
#include "ui/report/report_preview_form.h"
#include "ui/site/sun_path_form.h"
#include "ui/site/sheds_drawing_form.h"
#include "ui/userneeds/water_use_form.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/param_ident.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString PagesText(const std::string& s) { return QString::fromStdString(s); }
QString PagesFixed(double v, int aDecimals) { return PagesText(FixedPointText(v, aDecimals)); }
QString PagesUnitName(tUnitIdent aUnit) { return PagesText(TUnits::UName(aUnit)); }

// Radio buttons of one choice in a group, each named, captioned and kept by its binding id.
QGroupBox* PsRadioGroup(TFormAnc& aParent, const char* aGroupKey, std::initializer_list<std::pair<const char*, const char*>> aButtons,
                      int aFirstID, std::vector<QRadioButton*>& bRadios, bool aInARow = false) {
  auto* box = new QGroupBox(&aParent);
  aParent.SetCaption(box, {aGroupKey, toCapital});
  QBoxLayout* v = aInARow ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
  int id = aFirstID;
  for (const auto& [name, key] : aButtons) {
    auto* r = new QRadioButton(box);
    r->setObjectName(QLatin1String(name));
    aParent.SetCaption(r, {key, toCapital});
    v->addWidget(r);
    const size_t at = static_cast<size_t>(id++ - kPaTiltId);
    if (bRadios.size() <= at) bRadios.resize(at + 1, nullptr);
    bRadios[at] = r;
  }
  return box;
}

// The head shown in the water needs' own unit (the model holds bar).
double PsHeadMult(const TWaterUse& w) { return 1.0 / TUnits::Mult(w.UnitHead, vaMonth, 4, 1); }
// The daily volume shown in the water needs' own unit (the model holds m³ a day).
double PsFlowMult(const TWaterUse& w) { return 1.0 / TUnits::Mult(w.UnitVolPmp, vaMonth, -4, 1); }

constexpr tUsesModul kPsFlowModuls[] = {umYearly, umSeasonal, umMonthly};
constexpr tTypeRegulPmp kPsReguls[] = {rpDirectCpl, rpBooster, rpCascade, rpMPPT_DCConv};
constexpr TPumpLayout kPsLayouts[] = {plSurface, plDeepWell};

}  // namespace

// ---- the array and needs page ----

namespace {

constexpr double kPaDeg = 0.01745329;
// The help on the transposition factor against the plane's orientation.
constexpr int kPaOptimisHelpTopic = 622;
// The horizon button's diagram: the plane's limit, the legend, the time and axes menus, the horizon filled with its
// shading factors, the day paths, the hour lines and the year's band (no plane menu: the page edits the plane).
constexpr int kPaHorizonDiagramOptions = (1 << 2) | (1 << 4) | (1 << 5) | (1 << 6) | (1 << 8) | (1 << 10) | (1 << 13) |
                                         (1 << 16) | (1 << 17) | (1 << 18);

// The three quantities a grid array may be sized by (1 area, 2 nominal power, 3 yearly energy): the row's caption
// key and its unit.
struct TPaGridQuantity {
  const char* Key;
  tUnitIdent Unit;
};
TPaGridQuantity PaGridQuantity(int aTypeSpec) {
  switch (aTypeSpec) {
    case 1: return {"UiPsArea", uim2};
    case 2: return {"UiPsNominalPower", uikWp};
    default: return {"UiPsAnnualYield", uiMWh_y};
  }
}

// A unit box filled with the display units of a quantity for monthly values, each item carrying its unit.
tUnitIdent PaFillUnits(QComboBox* aCombo, tUnitVarType aKind, tUnitIdent aCurrent) {
  TUnitChooser ch;
  tUnitIdent chosen = TUnits::SetCombo(&ch, nullptr, aKind, vaMonth, aCurrent, 0, true);
  // The unit the needs are given in stays when it is offered (the chooser would take the month's for a day's).
  for (tUnitIdent u : ch.ItemUnits)
    if (u == aCurrent) chosen = aCurrent;
  const QSignalBlocker block(aCombo);
  aCombo->clear();
  for (size_t i = 0; i < ch.Items.size() && i < ch.ItemUnits.size(); ++i) {
    aCombo->addItem(QString::fromStdString(ch.Items[i]), static_cast<int>(ch.ItemUnits[i]));
    if (ch.ItemUnits[i] == chosen) aCombo->setCurrentIndex(static_cast<int>(i));
  }
  return chosen;
}

}  // namespace

// The texts of this page: the keys it shares with the report, the system page and the messages of the pre-sizing
// are the shared ones; its own captions and sentences keep the keys of the "Presizing" group (UiPs...), whose
// wordings hold the places of the figures ({1}...) and the phrasing these controls show, which the shared keys of
// the same names (axis titles, report lines) do not.
TDimensArrayForm::TDimensArrayForm(QWidget* aParent, TObjPV& bModel)
    : TFormAnc(aParent, QStringLiteral("DimensArrayForm")),
      fModel(bModel),
      fGrid(dynamic_cast<TDimensGrid*>(&bModel)),
      fIsole(dynamic_cast<TDimensIsole*>(&bModel)),
      fPump(dynamic_cast<TDimensPump*>(&bModel)) {
  SetHelpScreen(kPresizingHelpTopic);
  SetCaption(this, {"PreSystemSpec", toCapital});
  RunShedsTool = [this](TOrientParams& bOrient, const TGeoSite* aSite) { return TDessinShedForm::Run(this, bOrient, aSite); };
  auto* columns = new QHBoxLayout;
  // Left: what the kind asks.
  if (fGrid != nullptr)
    columns->addWidget(BuildGridColumn());
  else if (fPump == nullptr)
    columns->addWidget(BuildStandaloneColumn());
  else
    columns->addWidget(BuildPumpingColumn());
  // Right: the plane.
  columns->addWidget(BuildPlaneColumn(), 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  AddButtonRow(layout, brOKCancel | brHelp);
  // The grid and pumping kinds go on to a next step; the stand-alone page closes with OK.
  if (fIsole == nullptr || fPump != nullptr) ButtonRow()->SetOKKey({"UiPsNext", toCapital});
  ShowOptimisation(false);
}

QWidget* TDimensArrayForm::BuildGridColumn() {
  auto* left = new QVBoxLayout;
  auto* array = PsRadioGroup(*this, "UiPsArraySizing",
                             {{"AreaRadioB", "UiPsActiveArea"}, {"PowerRadioB", "UiPsNominalPower"}, {"YieldRadioB", "UiPsAnnualYield"}},
                             kPaAreaRadioId, fRadios);
  array->setObjectName(QStringLiteral("ArrayGroupB"));
  auto* ag = new QGridLayout;
  fValue = AddEditRow(ag, 0, {"UiPsNominalPower", toCapital}, TRowUnit::Later(), "ValueEdit");
  fValue->setFixedWidth(90);
  static_cast<QVBoxLayout*>(array->layout())->addLayout(ag);
  left->addWidget(array);
  auto* details = new QGroupBox(this);
  details->setObjectName(QStringLiteral("DetailsGroupB"));
  SetCaption(details, {"UiPsMoreDetails", toCapital});
  auto* dv = new QVBoxLayout(details);
  fDisposition = new QComboBox(details);
  fDisposition->setObjectName(QStringLiteral("PlusListBox"));
  for (const char* key : {"UiPsSinglePlane", "UiPsShedsDisposition", "UiPsSunShieldsDisposition"})
    fDisposition->addItem(UiText(key, toCapital));
  dv->addWidget(fDisposition);
  fDisposition->hide();
  connect(fDisposition, &QComboBox::activated, this, [this](int aRow) { OnChooseDisposition(aRow); });
  // A single fixed plane keeps the list behind this button until the user asks for more.
  fPlus = new QPushButton(details);
  fPlus->setObjectName(QStringLiteral("PlusSpeedB"));
  SetCaption(fPlus, {"UiPsMoreDetails", toCapital});
  dv->addWidget(fPlus);
  connect(fPlus, &QPushButton::clicked, this, [this] {
    fPlus->hide();
    fDisposition->show();
  });
  left->addWidget(details);
  left->addStretch(1);
  auto* holder = new QWidget(this);
  holder->setLayout(left);
  holder->setMinimumWidth(340);
  return holder;
}

QGroupBox* TDimensArrayForm::BuildStandaloneColumn() {
  auto* info = new QGroupBox(this);
  info->setObjectName(QStringLiteral("StandAloneGroupB"));
  SetCaption(info, {"UiPsStandaloneInfoTitle", toCapital});
  auto* v = new QVBoxLayout(info);
  // What is sized where: the battery by its voltage, its capacity and the autonomy asked, then the array.
  const auto note = [this, v](QWidget* aIn, const char* aName, const char* aKey) {
    auto* l = new QLabel(aIn);
    l->setObjectName(QLatin1String(aName));
    l->setWordWrap(true);
    SetCaption(l, {aKey});
    (aIn == nullptr ? v : static_cast<QVBoxLayout*>(aIn->layout()))->addWidget(l);
  };
  note(nullptr, "SASizingInfoLabel", "UiPsSASizingInfo");
  auto* battery = new QGroupBox(info);
  battery->setObjectName(QStringLiteral("BatterySizingGroupB"));
  SetCaption(battery, {"UiPsBatterySizing", toCapital});
  new QVBoxLayout(battery);
  note(battery, "BatteryUsualVoltageInfoLabel", "PreBatteryOptimalVoltageInfo");
  note(battery, "BatteryCapacityInfoLabel", "PreBatteryCapacityInfo");
  note(battery, "TooLowAutonomyInfoLabel", "PreBatteryTooLowAutonomyInfo");
  v->addWidget(battery);
  auto* array = new QGroupBox(info);
  array->setObjectName(QStringLiteral("PVArraySizeGroupB"));
  SetCaption(array, {"UiPsPVArraySize", toCapital});
  new QVBoxLayout(array);
  note(array, "PVArrSizeInfoLabel", "UiPsStandaloneInfoArray");
  v->addWidget(array);
  v->addStretch(1);
  info->setMinimumWidth(360);
  return info;
}

QGroupBox* TDimensArrayForm::BuildPumpingColumn() {
  auto* pumping = new QGroupBox(this);
  pumping->setObjectName(QStringLiteral("PumpingGroupB"));
  SetCaption(pumping, {"UiPsWaterNeeds", toCapital});
  auto* v = new QVBoxLayout(pumping);
  auto* modul = PsRadioGroup(*this, "UiPsNeedsGiven",
                           {{"YearRadioB", "UiPsYearlyAverage"}, {"SeasonRadioB", "UiPsBySeason"}, {"MonthRadioB", "MonthlyValues"}},
                           kPaFlowYearRadioId, fRadios, true);
  modul->setObjectName(QStringLiteral("WaterNeedsGroupB"));
  v->addWidget(modul);
  fYearGroup = new QGroupBox(pumping);
  auto* yg = new QGridLayout(fYearGroup);
  AddEditRow(yg, 0, {"UiPsWholeYearNeeds", toCapital}, TRowUnit::Later(), "YearFlowEdit");
  v->addWidget(fYearGroup);
  fSeasonGroup = new QGroupBox(pumping);
  fSeasonGroup->setObjectName(QStringLiteral("SeasonGroupB"));
  auto* sg = new QGridLayout(fSeasonGroup);
  const char* seasons[][2] = {{"UiPsSummer", "SummerEdit"}, {"Autumn", "AutumnEdit"}, {"UiPsWinter", "WinterEdit"}, {"Spring", "SpringEdit"}};
  int row = 0;
  for (const auto& s : seasons) AddEditRow(sg, row++, {s[0], toCapital}, TRowUnit::Later(), s[1]);
  v->addWidget(fSeasonGroup);
  fMonthBtn = new QPushButton(pumping);
  fMonthBtn->setObjectName(QStringLiteral("MonthBtn"));
  SetCaption(fMonthBtn, {"UiPsMonthlyNeeds", toCapital});
  connect(fMonthBtn, &QPushButton::clicked, this, [this] { OnClickMonthlyNeeds(); });
  v->addWidget(fMonthBtn);
  auto* hydro = new QGridLayout;
  fHead = AddEditRow(hydro, 0, {"Head", toCapital}, TRowUnit::Later(), "HeadEdit");
  AddEditRow(hydro, 1, {"UiPsPipeLength", toCapital}, TRowUnit(uim), "PipeLengthEdit");
  AddEditRow(hydro, 2, {"UiPsPipeDiameter", toCapital}, TRowUnit(uimm), "PipeDiamEdit");
  v->addLayout(hydro);
  auto* kinds = new QGridLayout;
  kinds->addWidget(PsRadioGroup(*this, "UiPsPumpTechnology",
                              {{"DCPosDispRadioB", "UiPsDCPosDisp"}, {"ACPosDispRadioB", "UiPsACPosDisp"}, {"CentrifugRadioB", "UiPsCentrifugal"}},
                              kPaPumpDCPosId, fRadios), 0, 0);
  kinds->addWidget(PsRadioGroup(*this, "UiPsPowerConverter",
                              {{"DirectRadioB", "UiPsDirectCoupling"}, {"BoosterRadioB", "UiPsBooster"},
                               {"CascadingRadioB", "UiPsCascading"}, {"MPPConvRadioB", "UiPsMPPTConverter"}},
                              kPaDirectId, fRadios), 0, 1);
  kinds->addWidget(PsRadioGroup(*this, "UiPsPumpLayout", {{"SurfaceRadioB", "UiPsSurfacePump"}, {"WellRadioB", "UiPsDeepWell"}},
                              kPaSurfaceId, fRadios), 1, 0);
  auto* units = new QGroupBox(pumping);
  units->setObjectName(QStringLiteral("HydroUnitsGGroupB"));
  SetCaption(units, {"UiPsWaterUnits", toCapital});
  auto* ug = new QGridLayout(units);
  fHeadUnit = AddRow(ug, 0, {"Head", toCapital}, new QComboBox(units), {}, "HeadUGComboB");
  fFlowUnit = AddRow(ug, 1, {"FlowR_Short", toCapital}, new QComboBox(units), {}, "FlowRUGComboB");
  for (QComboBox* c : {fHeadUnit, fFlowUnit}) connect(c, &QComboBox::activated, this, [this] { OnChooseUnit(); });
  kinds->addWidget(units, 1, 1);
  v->addLayout(kinds);
  v->addStretch(1);
  return pumping;
}

QGroupBox* TDimensArrayForm::BuildPlaneColumn() {
  auto* plane = new QGroupBox(this);
  plane->setObjectName(QStringLiteral("OrientationGroupB"));
  SetCaption(plane, {"UiPsCollectorPlane", toCapital});
  auto* pv = new QVBoxLayout(plane);
  fPlan = std::make_unique<TDessinPlan>(&Site(), tPlotMode::pmBitMap);
  fPlanView = new TOrientDrawView(plane, *fPlan);
  fPlanView->setObjectName(QStringLiteral("OrientationImage"));
  fPlanView->setMinimumSize(380, 140);
  fPlanView->setMaximumHeight(160);
  // A drag of the drawing's handle is the plane's new orientation: the edits and the figures follow it.
  fPlanView->OnPress = [this](int x, int y) { fPlan->OnMouseDown(x, y); };
  fPlanView->OnMove = [this](int x, int y) { fPlan->OnMouseMove(x, y); };
  fPlanView->OnRelease = [this] { fPlan->OnMouseUpL(); };
  fPlanView->OnDragged = [this] {
    // Only while the drawing holds a handle: a press beside every handle moves nothing.
    if (!fPlan->ButtonDown) return;
    TOrientParams& o = Meteo().OrientParams();
    // The drawing's whole record, its plane fixed at the orientation it shows.
    o = fPlan->Orient();
    o.Tilt = o.InstTilt;
    o.Azim = o.InstAzim;
    ShowPlane();
    TransferController().StoreVariables();
  };
  pv->addWidget(fPlanView);
  fFiguresGroup = new QGroupBox(plane);
  fFiguresGroup->setObjectName(QStringLiteral("OptimisGroupB"));
  auto* fv = new QVBoxLayout(fFiguresGroup);
  // The transposition factor, the loss against the optimum and the global on the plane, each a value beside its
  // caption.
  auto* fg = new QGridLayout;
  const struct {
    const char* Caption;
    const char* Key;
    const char* Value;
    QLabel** Field;
  } figures[] = {{"TranspFactLabel", "TranspositionFactorFT", "TransposFVLabel", &fFigures},
                 {"LossOptimumLabel", "LossByRespectToOptimum", "LossVLabel", &fLossV},
                 {"GlobalOnCollLabel", "GlobalOnCollectorPlane", "GlobVLabel", &fGlobV}};
  int figureRow = 0;
  for (const auto& f : figures) {
    auto* caption = new QLabel(fFiguresGroup);
    caption->setObjectName(QLatin1String(f.Caption));
    SetCaption(caption, {f.Key, toCapital});
    auto* value = new QLabel(fFiguresGroup);
    value->setObjectName(QLatin1String(f.Value));
    fg->addWidget(caption, figureRow, 0);
    fg->addWidget(value, figureRow++, 1);
    *f.Field = value;
  }
  fv->addLayout(fg);
  auto* optimise = new QPushButton(fFiguresGroup);
  optimise->setObjectName(QStringLiteral("OptimiseBtn"));
  SetCaption(optimise, {"ShowOptimization", toCapital});
  connect(optimise, &QPushButton::clicked, this, [this] { ShowOptimisation(true); });
  fv->addWidget(optimise, 0, Qt::AlignRight);
  pv->addWidget(fFiguresGroup);
  const TOrientParams& o = Meteo().OrientParams();
  fTiltPlot = std::make_unique<TOrientationPlot>(tPlotMode::pmBitMap, 2, o, Site());
  fAzimPlot = std::make_unique<TOrientationPlot>(tPlotMode::pmBitMap, 1, o, Site());
  fPlots = new QWidget(plane);
  auto* plots = new QHBoxLayout(fPlots);
  plots->setContentsMargins(0, 0, 0, 0);
  fTiltView = new TOrientDrawView(fPlots, *fTiltPlot);
  fAzimView = new TOrientDrawView(fPlots, *fAzimPlot);
  fTiltView->setObjectName(QStringLiteral("InclOptimisImage"));
  fAzimView->setObjectName(QStringLiteral("AzimOptimisImage"));
  // A click on either plot goes back to the figures.
  for (TOrientDrawView* v : {fTiltView, fAzimView}) {
    v->setMinimumSize(180, 150);
    v->OnPress = [this](int, int) { ShowOptimisation(false); };
    plots->addWidget(v, 1);
  }
  pv->addWidget(fPlots);
  fSeasons = PsRadioGroup(*this, "UiPsFiguresOver",
                          {{"OptimisAnnualRadioB", "UiPsWholeYear"}, {"OptimisSummerRadioB", "UiPsSummerMonths"},
                           {"OptimisWinterRadioB", "UiPsWinterMonths"}},
                          kPaSeasonYearId, fRadios, true);
  fSeasons->setObjectName(QStringLiteral("OptimisMoisGroupB"));
  auto* gammaHelp = new QToolButton(fSeasons);
  gammaHelp->setObjectName(QStringLiteral("RS_GammaHelpBtn"));
  gammaHelp->setText(QStringLiteral("?"));
  connect(gammaHelp, &QToolButton::clicked, this, [this] { WHelp(kPaOptimisHelpTopic); });
  fSeasons->layout()->addWidget(gammaHelp);
  pv->addWidget(fSeasons);
  auto* pg = new QGridLayout;
  AddEditRow(pg, 0, {"UiPsTilt", toCapital}, TRowUnit::Text(QStringLiteral("°")), "TiltEdit");
  AddEditRow(pg, 1, {"UiPsAzimuth", toCapital}, TRowUnit::Text(QStringLiteral("°")), "AzimEdit");
  for (const char* e : {"TiltEdit", "AzimEdit"}) Named<QLineEdit>(QLatin1String(e))->setFixedWidth(70);
  pg->addWidget(UpDownColumn(plane, "TiltUpDown", fTiltUp, fTiltDown), 0, 3);
  pg->addWidget(UpDownColumn(plane, "AzimUpDown", fAzimUp, fAzimDown), 1, 3);
  fHorizonBtn = new QPushButton(plane);
  fHorizonBtn->setObjectName(QStringLiteral("HorizonBtn"));
  SetCaption(fHorizonBtn, {"Horizon", toCapital});
  connect(fHorizonBtn, &QPushButton::clicked, this, [this] { OnClickHorizon(); });
  pg->addWidget(fHorizonBtn, 0, 4, 2, 1);
  pg->setColumnStretch(5, 1);
  pv->addLayout(pg);
  fShedsLabel = new QLabel(plane);
  fShedsLabel->setObjectName(QStringLiteral("ShedsLabel"));
  fShedsLabel->setWordWrap(true);
  pv->addWidget(fShedsLabel);
  pv->addStretch(1);
  return plane;
}

TDimensArrayForm::~TDimensArrayForm() = default;

int TDimensArrayForm::Execute(QWidget* aParent, TObjPV& bModel) {
  TDimensArrayForm dlg(aParent, bModel);
  return dlg.TFormAnc::Execute();
}

TMeteoMens& TDimensArrayForm::Meteo() const { return fGrid != nullptr ? fGrid->Meteo : fIsole->Meteo; }
TGeoSite& TDimensArrayForm::Site() const { return fGrid != nullptr ? fGrid->Site : fIsole->Site; }

QRadioButton* TDimensArrayForm::Radio(int aID) const {
  const int i = aID - kPaTiltId;
  return i >= 0 && i < static_cast<int>(fRadios.size()) ? fRadios[static_cast<size_t>(i)] : nullptr;
}

void TDimensArrayForm::ShowOptimisation(bool aShow) {
  fShowOptimis = aShow;
  fFiguresGroup->setVisible(!aShow);
  fPlots->setVisible(aShow);
  fSeasons->setVisible(aShow);
  if (FormReady()) ShowPlane();
}

void TDimensArrayForm::OnExecute() {
  TTransferController& c = TransferController();
  TOrientParams& o = Meteo().OrientParams();
  // The arrows step the plane by a degree, the figures following each click.
  c.AttachUpDown(c.AddRecAngle(kPaTiltId, {.NCar = 0, .NDec = 2, .Min = 0.0, .Max = 90.0}, [&o] { return o.InstTilt; },
                               [&o](double v) { o.Tilt = o.InstTilt = v; }, Named<QLineEdit>(QStringLiteral("TiltEdit"))),
                 fTiltUp, fTiltDown, 1, true);
  c.AttachUpDown(c.AddRecAngle(kPaAzimId, {.NCar = 0, .NDec = 2, .Min = -180.0, .Max = 180.0}, [&o] { return o.InstAzim; },
                               [&o](double v) { o.Azim = o.InstAzim = v; }, Named<QLineEdit>(QStringLiteral("AzimEdit"))),
                 fAzimUp, fAzimDown, 1, true);
  // The sun's paths over the horizon are offered once the site has a horizon line.
  fHorizonBtn->setVisible(DefinedHorizon() != nullptr);
  // The grid's figures are for the whole year, the others' for the winter, when a battery or a tank is short.
  fSeason = fGrid != nullptr ? 0 : 2;
  for (int k = 0; k < 3; ++k) c.AddRecInt(kPaSeasonYearId + k, k, fSeason, Radio(kPaSeasonYearId + k));
  if (fGrid != nullptr) {
    TDimensGrid& g = *fGrid;
    // The one edit holds the quantity chosen by the radio buttons.
    const auto field = [&g]() -> double* {
      return g.TypeSpec == 1 ? &g.SurfActive : g.TypeSpec == 3 ? &g.AnnualYield : &g.ArrayPNom;
    };
    c.AddRecReal(kPaValueId, {.NCar = 8, .NDec = 1}, [field] { return *field(); }, [field](double v) { *field() = v; }, fValue);
    for (int k = 0; k < 3; ++k)
      c.AddRecByte(kPaAreaRadioId + k, static_cast<uint8_t>(k + 1), g.TypeSpec, Radio(kPaAreaRadioId + k));
    const TFieldType kind = o.FieldType();
    fDisposition->setCurrentIndex(kind == ftSheds ? 1 : kind == ftSunShields ? 2 : 0);
    if (kind != ftFixedPlane) fDisposition->show();
    fPlus->setVisible(fDisposition->isHidden());
  }
  if (fPump != nullptr) {
    TWaterUse& w = *fPump->WaterUse;
    w.SgnLat = fPump->Site.Latitude < 0 ? -1 : 1;
    fFlowModul = static_cast<int>(w.FlowModul);
    for (int k = 0; k < 3; ++k)
      c.AddRecInt(kPaFlowYearRadioId + k, static_cast<int>(kPsFlowModuls[k]), fFlowModul, Radio(kPaFlowYearRadioId + k));
    const char* seasons[] = {"SummerEdit", "AutumnEdit", "WinterEdit", "SpringEdit"};
    c.AddRecReal(kPaFlowYearId, 8, 1, 0, 0, 1, w.FlowAn, Named<QLineEdit>(QStringLiteral("YearFlowEdit")));
    for (int s = 0; s < 4; ++s)
      c.AddRecReal(kPaFlowSeasonId + s, 8, 1, 0, 0, 1, w.FlowSais[static_cast<size_t>(s)], Named<QLineEdit>(QLatin1String(seasons[s])));
    c.AddRecReal(kPaHeadId, 8, 1, 0, 0, 1, w.HeadAn, fHead);
    c.AddRecReal(kPaPipeLengthId, 8, 1, 0, 0, 1, fPump->LongPipe, Named<QLineEdit>(QStringLiteral("PipeLengthEdit")));
    c.AddRecReal(kPaPipeDiamId, 8, 1, 0, 0, 1, fPump->DiamPipe, Named<QLineEdit>(QStringLiteral("PipeDiamEdit")));
    for (int k = 0; k < 3; ++k)
      c.AddRecByte(kPaPumpDCPosId + k, static_cast<uint8_t>(k + 1), fPump->TypePump, Radio(kPaPumpDCPosId + k));
    fRegul = static_cast<int>(fPump->RegulType);
    fLayout = static_cast<int>(fPump->PumpLayout);
    for (int k = 0; k < 4; ++k) c.AddRecInt(kPaDirectId + k, static_cast<int>(kPsReguls[k]), fRegul, Radio(kPaDirectId + k));
    for (int k = 0; k < 2; ++k) c.AddRecInt(kPaSurfaceId + k, static_cast<int>(kPsLayouts[k]), fLayout, Radio(kPaSurfaceId + k));
    w.UnitHead = PaFillUnits(fHeadUnit, tUnitVarType::vtHead, w.UnitHead);
    w.UnitVolPmp = PaFillUnits(fFlowUnit, tUnitVarType::vtVolPmp, w.UnitVolPmp);
  }
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TDimensArrayForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (FormReady()) Refresh();
}

void TDimensArrayForm::OnChooseUnit() {
  if (fPump == nullptr || TransferController().RestoreVariables() != 0) return;
  TWaterUse& w = *fPump->WaterUse;
  w.UnitHead = static_cast<tUnitIdent>(fHeadUnit->currentData().toInt());
  w.UnitVolPmp = static_cast<tUnitIdent>(fFlowUnit->currentData().toInt());
  // The edits' factors first, then the values shown through them.
  Refresh();
  TransferController().StoreVariables();
}

void TDimensArrayForm::OnChooseDisposition(int aRow) {
  if (fGrid == nullptr || TransferController().RestoreVariables() != 0) return;
  TOrientParams& o = Meteo().OrientParams();
  const TFieldType kind = aRow == 1 ? ftSheds : aRow == 2 ? ftSunShields : ftFixedPlane;
  o.SetFieldType(kind);
  // The rows' geometry is drawn and set in the sheds tool; what it closes with is the plane's.
  if (kind != ftFixedPlane) (void)RunShedsTool(o, &Site());
  Meteo().TypeCalcul[4] = o.FieldType() == ftSheds;
  Meteo().TypeCalcul[5] = o.FieldType() == ftSunShields;
  fModel.SetModifBit(0);
  TransferController().StoreVariables();
  Refresh();
}

void TDimensArrayForm::Refresh() {
  if (fGrid != nullptr) {
    const uint8_t sizedBy = fGrid->TypeSpec;
    const bool wasShown = fValue->isVisibleTo(this);
    SetRowVisible(fValue, sizedBy != 0);
    // The quantity just chosen is what the user types next.
    if (sizedBy != 0 && !wasShown) fValue->setFocus();
    if (sizedBy != 0) {
      const TPaGridQuantity q = PaGridQuantity(sizedBy);
      SetCaption(RowCaption(fValue), {q.Key, toCapital});
      RowUnit(fValue)->setText(PagesUnitName(q.Unit));
    }
    // The sizes follow the quantity given as the user leaves its edit, as soon as the site allows; the system and
    // result pages compute them again for the plane as it is then.
    if (sizedBy != 0 && ControlIDChanged(kPaValueId) && PresizeSiteUsable(Site())) PresizeGridCompute(*fGrid);
  }
  if (fPump != nullptr) {
    TWaterUse& w = *fPump->WaterUse;
    // The choices the radio buttons hold as numbers go to the model's kinds.
    const tUsesModul modulBefore = w.FlowModul;
    for (tUsesModul m : kPsFlowModuls)
      if (fFlowModul == static_cast<int>(m)) w.FlowModul = m;
    for (tTypeRegulPmp r : kPsReguls)
      if (fRegul == static_cast<int>(r)) fPump->RegulType = r;
    for (TPumpLayout l : kPsLayouts)
      if (fLayout == static_cast<int>(l)) fPump->PumpLayout = l;
    fYearGroup->setVisible(w.FlowModul == umYearly);
    fSeasonGroup->setVisible(w.FlowModul == umSeasonal);
    fMonthBtn->setVisible(w.FlowModul == umMonthly);
    fHead->setEnabled(w.FlowModul != umMonthly);
    if (w.FlowModul == umSeasonal) PresizeSeasonsToMonths(w);
    // Needs given by month for the first time: every month starts from the yearly flow.
    double sum = 0;
    for (double v : w.FlowMois) sum += v;
    if (w.FlowModul == umMonthly && modulBefore != umMonthly && sum < 1e-9) w.FlowMois.fill(w.FlowAn);
    // Flows and head edited in the units chosen (the model holds m³ a day and bar).
    TTransferController& c = TransferController();
    const double fm = PsFlowMult(w), hm = PsHeadMult(w);
    const int fd = TUnits::NDecUnits(w.UnitVolPmp, 1), hd = TUnits::NDecUnits(w.UnitHead, 1);
    for (int id = kPaFlowYearId; id <= kPaFlowSeasonId + 3; ++id)
      if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(id))) e->SetParams(8, fd, 0, 0, fm);
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kPaHeadId))) e->SetParams(8, hd, 0, 0, hm);
    const QString vol = PagesUnitName(w.UnitVolPmp);
    RowUnit(Named<QLineEdit>(QStringLiteral("YearFlowEdit")))->setText(vol);
    for (const char* s : {"SummerEdit", "AutumnEdit", "WinterEdit", "SpringEdit"}) RowUnit(Named<QLineEdit>(QLatin1String(s)))->setText(vol);
    RowUnit(fHead)->setText(PagesUnitName(w.UnitHead));
    fSeasonGroup->setTitle(UiText("UiPsWater", toCapital) + QStringLiteral(" (") + vol + QLatin1Char(')'));
  }
  const TOrientParams& o = Meteo().OrientParams();
  const bool rows = o.FieldType() == ftSheds || o.FieldType() == ftSunShields;
  fShedsLabel->setVisible(rows);
  if (rows) fShedsLabel->setText(PagesText(o.Title(15)));
  ShowPlane();
}

void TDimensArrayForm::ShowPlane() {
  const TOrientParams& o = Meteo().OrientParams();
  fPlan->SetOrient(o);
  if (fPlanView->isVisible()) fPlanView->Redraw();
  if (!PresizeSiteUsable(Site())) {
    fFigures->clear();
    fLossV->clear();
    fGlobV->clear();
    return;
  }
  for (TOrientationPlot* plot : {fTiltPlot.get(), fAzimPlot.get()}) {
    // The site may have been chosen since the page opened; a new season needs its optimum again.
    plot->MeteoMens.SetSite(Site());
    plot->ValidSite = true;
    plot->MeteoMens.TypeMois = fSeason;
    if (fSeasonShown != fSeason) plot->MeteoMens.OptimumValid = false;
    plot->SetOrient(o);
    plot->ActualTilt = o.InstTilt / kPaDeg;
    plot->ActualAzim = o.InstAzim / kPaDeg;
  }
  fSeasonShown = fSeason;
  if (fShowOptimis) {
    fTiltView->Redraw();
    fAzimView->Redraw();
    return;
  }
  static const char* const kSeasonKeys[] = {"UiPsYearlyMeteoYield", "UiPsSummerMeteoYield", "UiPsWinterMeteoYield"};
  fFiguresGroup->setTitle(UiText(kSeasonKeys[std::clamp(fSeason, 0, 2)], toCapital));
  const double ft = fTiltPlot->ActualFT();
  fFigures->setText(PagesFixed(ft, 2));
  fLossV->setText(PagesFixed(fTiltPlot->LossBelowOptimumPct(), 1) + PagesText(TUnits::UName(uiPCent)));
  fGlobV->setText(PagesFixed(fTiltPlot->GIncCapt, 0) + QLatin1Char(' ') + PagesText(TUnits::UName(uikWh_m2)));
}

THorizon* TDimensArrayForm::DefinedHorizon() const {
  const std::unique_ptr<TObjPV>& held = fGrid != nullptr ? fGrid->Horizon : fIsole->Horizon;
  auto* stored = dynamic_cast<TStoredHorizon*>(held.get());
  return stored != nullptr && stored->Horizon.IsDefined() ? &stored->Horizon : nullptr;
}

void TDimensArrayForm::OnClickHorizon() {
  THorizon* horizon = DefinedHorizon();
  if (horizon == nullptr || TransferController().RestoreVariables() != 0) return;
  // The sun's paths, the horizon filled with its shading factors, and the plane's limit as the page has it.
  OpenSunPathWindow(this, std::string(), kPaHorizonDiagramOptions, Meteo().OrientParams(), Site(), horizon);
  TransferController().StoreVariables();
}

void TDimensArrayForm::OnClickMonthlyNeeds() {
  if (fPump == nullptr || TransferController().RestoreVariables() != 0) return;
  TWaterUse& w = *fPump->WaterUse;
  TUserNeeds needs;
  needs.LoadType = ltWaterNeeds;
  double heads = 0;
  for (double v : w.HeadMois) heads += v;
  if (heads < 0.01) w.HeadMois.fill(w.HeadAn);
  // The dialog edits the model's own water needs for as long as it runs.
  needs.WaterUse.reset(&w);
  TWaterUseForm dlg(this);
  const int r = dlg.ExecutePreSizing(needs);
  (void)needs.WaterUse.release();
  if (r == mrOk) {
    fPump->SetModifBit(0);
    if (w.HeadModul == umMonthly) {
      double sum = 0;
      for (double v : w.HeadMois) sum += v;
      w.HeadAn = sum / 12;
    }
  }
  TransferController().StoreVariables();
  Refresh();
}

int TDimensArrayForm::CanClose() {
  if (fGrid != nullptr) {
    const TDimensGrid& g = *fGrid;
    const char* missing = g.TypeSpec == 0                          ? "PreDefineArrSpecifVariable"
                          : g.TypeSpec == 1 && g.SurfActive < 0.1  ? "PreDefineActiveArea"
                          : g.TypeSpec == 2 && g.ArrayPNom < 0.1   ? "PreDefineArrNominalPower"
                          : g.TypeSpec == 3 && g.AnnualYield < 0.1 ? "PreDefineAnnualYield"
                                                                   : nullptr;
    if (missing != nullptr) {
      UiMessages().Tell(this, UiText(missing), UiText("Error", toCapital), mtWarning);
      return mrNone;
    }
  }
  if (fPump != nullptr) {
    const std::string missing = PresizePumpMissing(*fPump);
    if (!missing.empty()) {
      UiMessages().Tell(this, UiText(missing.c_str()), UiText("Error", toCapital), mtWarning);
      return mrNone;
    }
  }
  if (ModifValues()) fModel.SetModifBit(0);
  // The grid kind's module choices come next: their Cancel closes this page too.
  if (fGrid != nullptr) {
    fResult = TDimensSystemForm::Execute(this, *fGrid) == mrOk ? mrOk : mrCancel;
    return fResult;
  }
  return mrOk;
}

void TDimensArrayForm::OnAccepted() {
  if (fGrid != nullptr) return;  // the module choices' page marked the step
  // The stand-alone plane is always taken; a pumping system is done once something was given.
  if (fPump == nullptr || fModel.GetModifBit(0)) fModel.RAZModifBit(kPresizeSystemBit);
}

// ---- the result pages ----

namespace {

// A hint in the current language.
void PsHint(QWidget* aWidget, const TTextKey& aKey) {
  if (aWidget != nullptr) aWidget->setToolTip(aKey.Text());
}

}  // namespace

// The texts of these pages are looked up as they are written, a key marked toCapital with its first letter
// upper-cased; the pages' messages that hold the places of their figures ({1}) keep their own keys.
TPresizeResultForm::TPresizeResultForm(QWidget* aParent, const QString& aPrefsName) : TFormAnc(aParent, aPrefsName) {
  SetHelpScreen(kPresizingHelpTopic);
  SetCaption(this, {"Results"});
  fSituationBox = new QGroupBox(this);
  fSituationBox->setObjectName(QStringLiteral("SituationBox"));
  SetCaption(fSituationBox, {"InputData"});
  auto* situation = new QGridLayout(fSituationBox);
  fSituation = new QLabel(fSituationBox);
  fSituation->setObjectName(QStringLiteral("SituationLabel"));
  fOrientation = new QLabel(fSituationBox);
  fOrientation->setObjectName(QStringLiteral("OrientationLabel"));
  fHorizonLine = new QLabel(fSituationBox);
  fHorizonLine->setObjectName(QStringLiteral("HorizonLabel"));
  int line = 0;
  for (QLabel* l : {fSituation, fOrientation, fHorizonLine}) situation->addWidget(l, line++, 0, 1, 3);
  fCommentEdit = AddEditRow(situation, line++, {"PreSizingProject"}, {}, "CommentEdit");
  RowCaption(fCommentEdit)->setObjectName(QStringLiteral("CommentLabel"));
  fResults = new QGroupBox(this);
  fResults->setObjectName(QStringLiteral("PVGeneratorGroupB"));
  SetCaption(fResults, {"Results", toCapital});
  new QGridLayout(fResults);
  // The page's picture: the plot shown or the monthly table, drawn from the model at each paint.
  fImage = new QStackedWidget(this);
  fImage->setObjectName(QStringLiteral("Image"));
  fImage->setMinimumSize(640, 400);
  fPlotView = new TPlotView(fImage);
  fPlotView->setObjectName(QStringLiteral("ImagePlot"));
  fTablView = new TTablView(fImage);
  fImage->addWidget(fPlotView);
  fImage->addWidget(fTablView);
  // The scale buttons of the plot's axes lie on it, where its frame places them (the pumping plots ask for them).
  const auto scale = [this](const char* aName, int aAxis) {
    auto* b = new TScaleUpDown(fPlotView, Qt::Vertical, [this, aAxis](bool aNext) {
      if (!fPlot) return;
      fPlot->OnClickScaleUpDown(aAxis == 1 ? fPlot->AxeY : fPlot->AxeZ, aNext);
      fPlotView->Invalidate();
    });
    b->setObjectName(QLatin1String(aName));
    b->hide();
    return b;
  };
  fScaleY = scale("ScaleYUpDown", 1);
  fScaleZ = scale("ScaleZUpDown", 2);
  fPlotView->Drawn = [this] {
    PlaceScaleUpDowns(fPlot.get(), {nullptr, fScaleY, fScaleZ, nullptr, nullptr, nullptr, nullptr});
  };
  fEconomics = new QGroupBox(this);
  fEconomics->setObjectName(QStringLiteral("EconomicGroupB"));
  SetCaption(fEconomics, {"PreEcoGrossEval"});
  new QGridLayout(fEconomics);
  fBar = new QHBoxLayout;
}

void TPresizeResultForm::AddPlotButtons(const char* aName1, const char* aKey1, const char* aName2, const char* aKey2) {
  int kind = 1;
  for (const auto& [name, key] : {std::pair{aName1, aKey1}, std::pair{aName2, aKey2}}) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    b->setToolTip(UiText(key));
    connect(b, &QPushButton::clicked, this, [this, kind] { OnClickGraph(kind); });
    fBar->addWidget(b);
    ++kind;
  }
}

TPresizeResultForm::~TPresizeResultForm() { FreeImage(); }

void TPresizeResultForm::FreeImage() {
  fPlotView->SetPlot(nullptr);
  fTablView->Table = nullptr;
  fTablView->Relayout();
  fPlot.reset();
  fTab.reset();
}

void TPresizeResultForm::RepaintImage() {
  if (fPlot) fPlotView->Invalidate();
  if (fTab) fTablView->update();
}

// The plots are drawn in the page rather than in the shared plot window: the page's picture shows the plot beside
// the figures it explains, in the place of the table or of the evaluation, as the page's other views are.
void TPresizeResultForm::OnClickGraph(int aButton) {
  if (aButton != 0 && TransferController().RestoreVariables() != 0) return;
  FreeImage();
  const int kind = PresizeShowPlot(fView, aButton, fLastPlot);
  fEconomics->hide();
  fImage->show();
  fPlot = NewPlot(kind);
  fPlotView->SetPlot(fPlot.get());
  fImage->setCurrentWidget(fPlotView);
  Refresh();
}

void TPresizeResultForm::OnClickTable() {
  if (TransferController().RestoreVariables() != 0) return;
  FreeImage();
  fView.NoPlotAff = kPsViewTable;
  fEconomics->hide();
  fImage->show();
  fTab = NewTable();
  fTablView->Table = fTab.get();
  fImage->setCurrentWidget(fTablView);
  Refresh();
}

void TPresizeResultForm::OnClickEconomics() {
  if (TransferController().RestoreVariables() != 0) return;
  FreeImage();
  fView.NoPlotAff = kPsViewEconomics;
  fImage->hide();
  fEconomics->show();
  Refresh();
}

bool TPresizeResultForm::EconomicsShown() const { return fView.NoPlotAff == kPsViewEconomics; }

void TPresizeResultForm::ShowView() {
  if (fView.NoPlotAff == kPsViewTable) OnClickTable();
  else if (fView.NoPlotAff == kPsViewEconomics) OnClickEconomics();
  else OnClickGraph();
}

void TPresizeResultForm::OnClickCopy() {
  if (fPlot) {
    const QSize size = fPlotView->size().isEmpty() ? fPlotView->sizeHint() : fPlotView->size();
    QApplication::clipboard()->setImage(fPlotView->Render(size.width(), size.height()));
  } else if (fTab) {
    fTab->CopyToClipBoard('\t');
  }
  // The evaluation is read, not copied.
}

void TPresizeResultForm::NoteRateTyped(int aRateID, double aRate) {
  if (ControlIDChanged(aRateID) && InitVar) InitVar->LastRate = static_cast<int>(std::lround(aRate * 100));
}

int TPresizeResultForm::CanClose() {
  TObjPV& m = ResultModel();
  if (ModifValues()) m.SetModifBit(0);
  if (m.GetModifBit(0)) {
    if (UiMessages().Ask(this, UiText("PreProjectChangedSave"), UiText("Warning", toCapital))) OnClickSave();
    m.RAZModifBit(0);
  }
  return mrOk;
}

void TPresizeResultForm::OnClickEditCosts() {
  if (TransferController().RestoreVariables() != 0) return;
  TParamEditForm editor(this, ParamTitleBit(static_cast<TParamTitle>(CostCategory())) | ParamTitleBit(pt_PreSizeCosts));
  if (editor.Execute() == mrOk) DefaultsChanged();
  TransferController().StoreVariables();
  Refresh();
}

void TPresizeResultForm::OnClickLoad() {
  if (TransferController().RestoreVariables() != 0) return;
  if (CanClose() != mrOk) return;
  TObjPV& m = ResultModel();
  std::unique_ptr<TObjPV> loaded;
  const int r = ChoixObjetPV(this, m.ObjPVType, 25, fLastSysteme, loaded);
  if (r != mrOk || !loaded || loaded->ObjPVType != m.ObjPVType) return;
  // Copied into the page's model rather than taken in its place: the main window and its steps hold that model by
  // reference. The copy leaves the stand-alone year statistics out, which the page computes again (PrepareLoaded).
  m.CopyInst(*loaded);
  m.NomF = loaded->NomF;
  m.SetModifVal(4);
  PrepareLoaded();
  TransferController().StoreVariables();
  ShowView();
}

void TPresizeResultForm::OnClickPrint() {
  // The values typed and not yet taken (no change event yet) are read and the figures computed for them, so that
  // the sheet prints what the page shows; an invalid value stops here with its own message.
  if (TransferController().RestoreVariables() != 0) return;
  Refresh();
  const std::unique_ptr<IPrintable> sheet = MakePresizingPrint(ResultModel(), false);
  if (!sheet) return;
  TPrint doc(ReportName(), {});
  doc.SetPrintObject(sheet.get());
  TReportPreviewForm preview(this);
  try {
    preview.Execute(this, doc, nullptr);
  } catch (const std::exception& e) {
    // Reported, shown, and not raised again: an error leaving a button's handler would end the program.
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TPresizeResultForm", "OnClickPrint");
    UiMessages().Tell(this, QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()),
                      UiText("Error", toCapital), mtWarning);
  }
  TransferController().StoreVariables();
}

void TPresizeResultForm::OnClickSave() {
  if (TransferController().RestoreVariables() != 0) return;
  TObjPV& m = ResultModel();
  // A pre-sizing never saved is proposed under its site's name.
  if (TrimSpaces(m.NomF).empty()) {
    const std::string site = NomFichValide(SiteName(), true, false);
    m.NomF = (site.empty() ? std::string("Presizing") : site) + ObjPVTypeExt(m.ObjPVType, true);
  }
  // The heading names the kind of pre-sizing in words, not the object's class.
  const char* kindKey = m.ObjPVType == pvDimensGrid    ? "GridSystemPresizing"
                        : m.ObjPVType == pvDimensIsole ? "StandAloneSystemPresizing"
                                                       : "PumpingSystemPresizing";
  const int r = SaveObjPVDialog(m, this, 130, UiText("Save_Infin", toCapital) + QStringLiteral(" ..."),
                                QString::fromStdString(ObjPVTypeDir(m.ObjPVType)), {}, UiText(kindKey, toCapital));
  if (r == 13 || r == 14) m.SetModifVal(4);
  Refresh();
}

// ---- currency, economic evaluation, help ----

namespace {

// The program's currencies, read by the first window that shows a price.
TCurrencies& PsCurrencies() {
  TCurrencies& cur = ProgramCurrencies();
  if (cur.Count() == 0)
    (void)TCurrencies::Init(cur, AddChemin(ResolveSystemFolders().DataPath, "Other"), RuntimeEnv().DataROPath);
  return cur;
}

// The currency box filled from the program's list, aCode selected and made the current currency (a code the list
// lacks offered for adding, else the first currency taken).
void PsFillCurrencies(QWidget* aParent, QComboBox* aBox, const std::string& aCode) {
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    (void)PsCurrencies();
  }
  SetCurrencyList(aParent, aBox, true, aCode);
}

}  // namespace

double TPresizeResultForm::CurrencyFactor() const {
  std::lock_guard lock(ProgramCurrenciesLock());
  const TCurrencies& cur = PsCurrencies();
  return cur.EUROFactor > 1e-9 ? cur.EUROFactor : 1.0;
}

std::string TPresizeResultForm::CurrencyCode() const {
  std::lock_guard lock(ProgramCurrenciesLock());
  const TCurrencies& cur = PsCurrencies();
  return cur.CurrencyCode(cur.CurrentCurrencyNb);
}

void TPresizeResultForm::OnChangeCurrency() {
  if (TransferController().RestoreVariables() != 0) return;
  // Not fully defined (a name, a code, a rate): refused with its message, the costs stay in the currency they were in.
  if (!ChangeCurrency(this, fCurrency, true)) return;
  if (InitVar) InitVar->LastCurrency = CurrencyCode();
  CurrencyChanged();
  TransferController().StoreVariables();
  Refresh();
}

void TPresizeResultForm::OnClickRates() {
  if (TCurrenciesForm::Run(this) != mrOk) return;
  PsFillCurrencies(this, fCurrency, CurrencyCode());
  if (InitVar) InitVar->LastCurrency = CurrencyCode();
  CurrencyChanged();
  TransferController().StoreVariables();
  Refresh();
}

void TPresizeResultForm::AddCostItems(std::initializer_list<std::tuple<const char*, const char*, double TPresizingCosts::*>> aItems,
                                      bool aWater, tTextOptions aCase) {
  auto* grid = static_cast<QGridLayout*>(fEconomics->layout());
  const auto row = [this, grid, aCase](const char* aKey, const char* aName, double TPresizingCosts::* aField, int aPer) {
    auto* v = AddRow(grid, fCostItemRows++, {aKey, aCase}, new QLabel(fEconomics), TRowUnit::Later(), aName);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fCostRows.push_back({v, aField, aPer});
    // The currency units are numbered down the group (the items and the investment, the yearly costs, the energy
    // or water cost): Curr1Label, Curr2Label...
    RowUnit(v)->setObjectName(QStringLiteral("Curr%1Label").arg(fCostRows.size()));
    return v;
  };
  for (const auto& [key, name, field] : aItems) row(key, name, field, 0);
  QFont bold = font();
  bold.setBold(true);
  row("TotalInvestment", "InvestVLabel", &TPresizingCosts::Investment, 0)->setFont(bold);
  row("Annuities", "AnnuitiesVLabel", &TPresizingCosts::Annuities, 1);
  row("Maintenance", "MaintenanceVLabel", &TPresizingCosts::Maintenance, 1);
  row("TotalYearlyCost", "YearlyCostVLabel", &TPresizingCosts::YearlyCost, 1)->setFont(bold);
  if (aWater)
    row("WaterCost", "WaterCostVLabel", &TPresizingCosts::WaterCost, 2)->setFont(bold);
  else
    row("EnergyCost", "EnergyCostVLabel", &TPresizingCosts::EnergyCost, 2)->setFont(bold);
  fAnnuityFactor = AddRow(grid, fCostItemRows++, {"YearlyFactorShort", aCase}, new QLabel(fEconomics), {}, "AnnuaFactorVLabel");
  fAnnuityFactor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  RowCaption(fAnnuityFactor)->setObjectName(ResultModel().ObjPVType == pvDimensGrid ? QStringLiteral("AnnFactorLabel")
                                                                                   : QStringLiteral("AnnuaFactorLabel"));
  auto* warning = new QLabel(fEconomics);
  warning->setObjectName(QStringLiteral("EcoWarningLabel"));
  warning->setWordWrap(true);
  SetCaption(warning, {"PreEcoWarning", aCase});
  grid->addWidget(warning, fCostItemRows++, 0, 1, 3);
  grid->setRowStretch(fCostItemRows, 1);
}

void TPresizeResultForm::BindComment(int aID) {
  // The pre-sizing's comment is kept by the model and edited in the save dialog, not here: its row stays hidden.
  TransferController().AddRecString(aID, 60, ResultModel().Comment, fCommentEdit);
  fCommentEdit->hide();
  RowCaption(fCommentEdit)->hide();
}

void TPresizeResultForm::ShowSituation(const TGeoSite& aSite, const TOrientParams& aOrient, bool aGridTitle,
                                       const TObjPV* aHorizon) {
  fSituation->setText(PagesText(aSite.SiteName));
  const QString deg = PagesText(TUnits::UName(uiDeg));
  fOrientation->setText(aGridTitle ? PagesText(aOrient.Title(1))
                                   : UiText("Plane", toCapital) + QStringLiteral(": ") + UiText("Tilt") +
                                         QStringLiteral(" = ") + PagesText(DegStr(aOrient.InstTilt, 0, 0)) + deg +
                                         QStringLiteral(", ") + UiText("Azimuth") + QStringLiteral(" =") +
                                         PagesText(DegStr(aOrient.InstAzim, 0, 0)) + deg);
  const auto* stored = dynamic_cast<const TStoredHorizon*>(aHorizon);
  fHorizonLine->setText(stored != nullptr && stored->Horizon.IsDefined() ? PagesText(stored->Horizon.HauteurMoyStr(1))
                                                                         : QString());
}

void TPresizeResultForm::ShowCosts(const TPresizingCosts& aCosts, bool aWater) {
  const TPresizeCostUnits units =
      PresizeCostUnits(ResultModel().ObjPVType, CurrencyCode(), TUnits::UName(uiYear), TUnits::UName(uikWh));
  const QString code = PagesText(units.Amount);
  const QString perYear = PagesText(units.PerYear);
  const QString perUnit = PagesText(units.PerUnit);
  const bool ok = aCosts.Error.empty();
  for (const TCostRow& r : fCostRows) {
    const TPresizeCostFigure figure = r.Per == 0   ? TPresizeCostFigure::Item
                                      : r.Per == 1 ? TPresizeCostFigure::Yearly
                                                   : TPresizeCostFigure::UnitCost;
    r.Value->setText(ok ? PagesText(PresizeCostText(ResultModel().ObjPVType, figure, aCosts.*r.Field)) : QString());
    RowUnit(r.Value)->setText(r.Per == 0 ? code : r.Per == 1 ? perYear : perUnit);
  }
  // A system without investment has no annuity factor to show (the model gives 0); the pumping page keeps the
  // factor it showed last.
  if (ok && aCosts.Investment > 1e-9) fAnnuityFactor->setText(
        PagesText(PresizeCostText(ResultModel().ObjPVType, TPresizeCostFigure::AnnuityFactor, aCosts.AnnuityFactor())));
  else if (!aWater || !ok) fAnnuityFactor->setText(QString());
  if (QLabel* l = Value("CostVLabel"); l != nullptr && RowUnit(l) != nullptr) RowUnit(l)->setText(code);
  if (QLabel* l = Value("CostLabel"); l != nullptr && RowUnit(l) != nullptr) RowUnit(l)->setText(code);
  for (const char* name : {"EnCostVLabel", "WatCostVLabel"})
    if (QLabel* l = Value(name); l != nullptr && RowUnit(l) != nullptr) RowUnit(l)->setText(perUnit);
}

void TPresizeResultForm::AddHelpButton(QGridLayout* aGrid, int aRow, const char* aName, int aTopic) {
  auto* b = new QToolButton(this);
  b->setObjectName(QLatin1String(aName));
  b->setText(QStringLiteral("?"));
  b->setToolTip(UiText("Help", toCapital));
  connect(b, &QToolButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
  aGrid->addWidget(b, aRow, 3);
}

void TPresizeResultForm::Build(QWidget* aParameters) {
  auto* currency = new QGroupBox(this);
  currency->setObjectName(QStringLiteral("CurrencyGroupB"));
  SetCaption(currency, {"Currency", toCapital});
  auto* ch = new QHBoxLayout(currency);
  fCurrency = new QComboBox(currency);
  fCurrency->setObjectName(QStringLiteral("CurrencyComboB"));
  ch->addWidget(fCurrency, 1);
  auto* rates = new QPushButton(currency);
  rates->setObjectName(QStringLiteral("RatesLinkLabel"));
  SetCaption(rates, {"Rates"});
  ch->addWidget(rates);
  connect(fCurrency, &QComboBox::activated, this, [this] { OnChangeCurrency(); });
  connect(rates, &QPushButton::clicked, this, [this] { OnClickRates(); });
  // The display currency is the one last chosen.
  PsFillCurrencies(this, fCurrency, InitVar ? InitVar->LastCurrency : std::string());
  if (InitVar) InitVar->LastCurrency = CurrencyCode();
  auto* left = new QVBoxLayout;
  left->addWidget(fSituationBox);
  left->addWidget(aParameters);
  left->addWidget(fResults);
  left->addWidget(currency);
  left->addStretch(1);
  auto* copy = new QPushButton(this);
  copy->setObjectName(QStringLiteral("ClipBoardSpeedB"));
  SetCaption(copy, {"CopyToClipboard", toCapital});
  copy->setToolTip(UiText("CopyToClipboard", toCapital));
  connect(copy, &QPushButton::clicked, this, [this] { OnClickCopy(); });
  for (const auto& [name, key, costs] : {std::tuple{"TableSpeedB", "ResultsTable", false}, std::tuple{"CostsSpeedB", "Costs", true}}) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    // The button shows in words what a picture would: the hint's text, as a caption.
    SetCaption(b, {key, toCapital});
    PsHint(b, {key});
    connect(b, &QPushButton::clicked, this, [this, c = costs] { c ? OnClickEconomics() : OnClickTable(); });
    fBar->addWidget(b);
  }
  fBar->addWidget(copy);
  fBar->addStretch(1);
  // The file's buttons in a row of their own, so that the window keeps to a small screen's width.
  auto* files = new QHBoxLayout;
  files->addStretch(1);
  // The default costs' button and its help, under each page's names: the grid page's button keeps its own
  // caption, the same in every language.
  const int kind = ResultModel().ObjPVType;
  auto* costs = new QPushButton(this);
  costs->setObjectName(kind == pvDimensGrid ? QStringLiteral("CostBtn") : QStringLiteral("EditCostsBtn"));
  if (kind == pvDimensGrid)
    costs->setText(QStringLiteral("Edit cost"));
  else
    SetCaption(costs, {"EditCosts", toCapital});
  connect(costs, &QPushButton::clicked, this, [this] { OnClickEditCosts(); });
  files->addWidget(costs);
  auto* costsHelp = new QToolButton(this);
  costsHelp->setObjectName(kind == pvDimensGrid    ? QStringLiteral("HelpDefaultsBtn")
                           : kind == pvDimensIsole ? QStringLiteral("CostsHelpBtn")
                                                   : QStringLiteral("EditCostHelpBtn"));
  costsHelp->setText(QStringLiteral("?"));
  connect(costsHelp, &QToolButton::clicked, this, [this] { WHelp(kPrCostsHelpTopic); });
  files->addWidget(costsHelp);
  auto* load = new QPushButton(this);
  load->setObjectName(QStringLiteral("LoadProjectBtn"));
  SetCaption(load, {"LoadProject"});
  connect(load, &QPushButton::clicked, this, [this] { OnClickLoad(); });
  files->addWidget(load);
  auto* print = new QPushButton(this);
  print->setObjectName(QStringLiteral("PrintBtn"));
  SetCaption(print, {"Print", toCapital});
  connect(print, &QPushButton::clicked, this, [this] { OnClickPrint(); });
  files->addWidget(print);
  auto* save = new QPushButton(this);
  save->setObjectName(QStringLiteral("SaveBtn"));
  SetCaption(save, {"Save_Infin", toCapital});
  connect(save, &QPushButton::clicked, this, [this] { OnClickSave(); });
  files->addWidget(save);
  auto* right = new QVBoxLayout;
  right->addWidget(fImage, 1);
  right->addWidget(fEconomics, 1);
  fEconomics->hide();
  right->addLayout(fBar);
  right->addLayout(files);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  AddButtonRow(layout, brOKCancel | brHelp);
  ButtonRow()->SetCancelKey({"Cancel", toCapital});
  // The edits hold a few digits: wide enough for them, not more.
  for (QLineEdit* e : aParameters->findChildren<QLineEdit*>()) e->setFixedWidth(70);
  setMinimumSize(layout->minimumSize());
  // Opened at the size its table and buttons ask for.
  resize(layout->sizeHint());
}

QLabel* TPresizeResultForm::AddResult(const TTextKey& aCaption, const char* aName, const TRowUnit& aUnit) {
  auto* grid = static_cast<QGridLayout*>(fResults->layout());
  auto* v = AddRow(grid, fResultRows++, aCaption, new QLabel(fResults), aUnit, aName);
  QFont f = v->font();
  f.setBold(true);
  v->setFont(f);
  v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return v;
}

QLabel* TPresizeResultForm::AddInput(const TTextKey& aCaption, const char* aName, const TRowUnit& aUnit) {
  auto* grid = static_cast<QGridLayout*>(fSituationBox->layout());
  auto* v = AddRow(grid, fSituationRows++, aCaption, new QLabel(fSituationBox), aUnit, aName);
  v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return v;
}

QLabel* TPresizeResultForm::Value(const char* aName) const { return findChild<QLabel*>(QLatin1String(aName)); }

namespace {

// A required loss of load above 45 % lets it go up to 90 % for as long as the page is open.
void PsRaiseLolBound(TTransferController& aController, double aRequiredLOL) {
  if (aRequiredLOL <= 45) return;
  if (auto* e = dynamic_cast<TTransferControlEdit*>(aController.GetTransferControl(kPrLolId))) e->SetValMax(90);
}

// The loan's group with its rate and duration, at row aRow of the parameters; aGridPage: the grid page's, its
// rate captioned as written and its labels named as that page names them.
void PsAddLoanGroup(TFormAnc& aForm, QGridLayout* aGrid, int aRow, bool aGridPage) {
  auto* loan = new QGroupBox(aGrid->parentWidget());
  loan->setObjectName(QStringLiteral("LoanGroupB"));
  aForm.SetCaption(loan, {"Loan", toCapital});
  auto* g = new QGridLayout(loan);
  QLineEdit* rate = aForm.AddEditRow(g, 0, {"Rate", aGridPage ? tTextOptions(0) : toCapital},
                                     TRowUnit::Text(QStringLiteral("%")), "RateEdit");
  QLineEdit* duration = aForm.AddEditRow(g, 1, {"Duration", toCapital}, TRowUnit("Years"), "DurationEdit");
  aForm.RowCaption(rate)->setObjectName(aGridPage ? QStringLiteral("LoanRateLabel") : QStringLiteral("RateLabel"));
  aForm.RowCaption(duration)->setObjectName(aGridPage ? QStringLiteral("LoanDurationLabel") : QStringLiteral("DurationLabel"));
  aForm.RowUnit(duration)->setObjectName(aGridPage ? QStringLiteral("LoanDurationULabel") : QStringLiteral("DurationULabel"));
  if (!aGridPage)
    for (QWidget* w : {static_cast<QWidget*>(aForm.RowCaption(duration)), static_cast<QWidget*>(duration)})
      PsHint(w, {"PaybackPeriod", toCapital});
  aGrid->addWidget(loan, aRow, 0, 1, 4);
}


}  // namespace

// ---- grid results ----

namespace {

// The three sizes of a grid pre-sizing, by the kind given (1 area, 2 nominal power, 3 yearly energy): caption,
// value text, unit. The captions and units are the page's own, the same in every language.
struct TPsGridSize {
  const char* Caption;
  QString Value;
  const char* Unit;
};
TPsGridSize PsGridSize(const TDimensGrid& aModel, int aKind) {
  switch (aKind) {
    case 1: return {"Area", PagesFixed(aModel.SurfActive, 0), "m2"};
    case 2: return {"Nominal power", PagesText(ReStrSignif(aModel.ArrayPNom, 0, 3, 1)), "kW"};
    default: return {"Annual Yield", PagesText(ReStrSignif(aModel.AnnualYield, 0, 3, 1)), "MWh/yr"};
  }
}
TTextKey PsFixedCaption(const char* aText) { return TTextKey(static_cast<const char*>(nullptr), 0, QString::fromUtf8(aText)); }

}  // namespace

template <class TForm, class TModel>
TPresizeResultOf<TForm, TModel>::TPresizeResultOf(QWidget* aParent, const QString& aPrefsName, TModel& bModel)
    : TPresizeResultForm(aParent, aPrefsName), fModel(bModel) {}

template <class TForm, class TModel>
int TPresizeResultOf<TForm, TModel>::Execute(QWidget* aParent, TModel& bModel) {
  TForm dlg(aParent, bModel);
  return dlg.TFormAnc::Execute();
}

template <class TForm, class TModel>
TObjPV& TPresizeResultOf<TForm, TModel>::ResultModel() {
  return fModel;
}

template <class TForm, class TModel>
std::string TPresizeResultOf<TForm, TModel>::SiteName() const {
  return fModel.Site.SiteName;
}

template class TPresizeResultOf<TDimensGridResultForm, TDimensGrid>;
template class TPresizeResultOf<TDimensIsoleResultForm, TDimensIsole>;
template class TPresizeResultOf<TDimensPumpResultForm, TDimensPump>;

TDimensGridResultForm::TDimensGridResultForm(QWidget* aParent, TDimensGrid& bModel)
    : TPresizeResultOf(aParent, QStringLiteral("DimensGridResultForm"), bModel) {
  // The size given on the system page is the one edited here (the wizard gives the nominal power).
  if (fModel.TypeSpec < 1 || fModel.TypeSpec > 3) fModel.TypeSpec = 2;
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("ParamGroupB"));
  SetCaption(params, {"Parameters"});
  auto* g = new QGridLayout(params);
  // The captions and units of the sizes follow the quantity given at each refresh (a load may change it).
  QLineEdit* value = AddEditRow(g, 0, PsFixedCaption(PsGridSize(fModel, fModel.TypeSpec).Caption), TRowUnit::Later(), "ValueEdit");
  RowCaption(value)->setObjectName(QStringLiteral("Value1Label"));
  RowUnit(value)->setObjectName(QStringLiteral("Unit1Label"));
  QLineEdit* cost = AddEditRow(g, 1, {"ModulesCost"}, TRowUnit::Later(), "CostEdit");
  RowCaption(cost)->setObjectName(QStringLiteral("ParamCostLabel"));
  RowUnit(cost)->setObjectName(QStringLiteral("CurrLabel"));
  AddHelpButton(g, 0, "HelpDimensBtn", kPrGridHelpTopic);
  auto* technology = new QComboBox(params);
  technology->setObjectName(QStringLiteral("TechnolComboB"));
  technology->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  technology->setMinimumContentsLength(22);
  AddRow(g, 2, {"Technology"}, technology, {}, QStringLiteral("TechnolComboB"));
  RowCaption(technology)->setObjectName(QStringLiteral("ParamTechLabel"));
  PsAddLoanGroup(*this, g, 3, true);
  const int results[] = {fModel.TypeSpec == 1 ? 2 : 1, fModel.TypeSpec == 3 ? 2 : 3};
  for (int row : {2, 3}) {
    const std::string name = "Value" + std::to_string(row) + "VLabel";
    QLabel* v = AddResult(PsFixedCaption(PsGridSize(fModel, results[row - 2]).Caption), name.c_str(), TRowUnit::Later());
    RowCaption(v)->setObjectName(QStringLiteral("Value%1Label").arg(row));
    RowUnit(v)->setObjectName(QStringLiteral("Unit%1Label").arg(row));
  }
  QLabel* investment = AddResult({"Investment"}, "CostLabel", TRowUnit::Later());
  RowCaption(investment)->setObjectName(QStringLiteral("SystemCostLabel"));
  QLabel* energyCost = AddResult({"EnergyCost"}, "EnCostVLabel", TRowUnit::Later());
  RowCaption(energyCost)->setObjectName(QStringLiteral("EnCostLabel"));
  // The currency units of the two costs, after the economic group's Curr1Label to Curr9Label.
  RowUnit(investment)->setObjectName(QStringLiteral("Curr10Label"));
  RowUnit(energyCost)->setObjectName(QStringLiteral("Curr11Label"));
  fResults->setObjectName(QStringLiteral("ResultsGroupB"));
  SetCaption(fResults, {"Results"});
  AddCostItems({{"ModulesCost", "ModuleCostVLabel", &TPresizingCosts::Module},
                {"SupportsCost", "SupportCostVLabel", &TPresizingCosts::Supports},
                {"InverterAndWiring", "InverterCostVLabel", &TPresizingCosts::Inverter},
                {"TransportMounting", "MountingCostVLabel", &TPresizingCosts::Transport}},
               false);
  AddPlotButtons("IrradiationSpeedB", "IrradiationPlot", "ProductionSpeedB", "SystemOutput");
  PsHint(fImage, {"IrradiationPlot"});
  Build(params);
  // OK goes on to the next step of the wizard.
  ButtonRow()->SetOKKey({"Next", toCapital});
  // A plot shown without its button returns to the view shown (the table's or the evaluation's: the second plot).
  fLastPlot = false;
}

std::unique_ptr<TPlotCourbe> TDimensGridResultForm::NewPlot(int aKind) {
  return std::make_unique<TDimensGridPlot>(fModel, aKind, tPlotMode::pmImage);
}

std::unique_ptr<TTableau> TDimensGridResultForm::NewTable() {
  return std::make_unique<TDimensGridTab>(fModel, tmImage, 520, 250);
}

void TDimensGridResultForm::PrepareLoaded() {
  if (fModel.TypeSpec < 1 || fModel.TypeSpec > 3) fModel.TypeSpec = 2;
}

int TDimensGridResultForm::CostCategory() const { return pt_GridPreSiz; }

// The module price is held in the first currency and edited in the one shown.
void TDimensGridResultForm::CurrencyChanged() {
  QLineEdit* cost = Named<QLineEdit>(QStringLiteral("CostEdit"));
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kPrGridModuleCostId)))
    e->SetParams(7, 2, 0, 0, CurrencyFactor());
  RowUnit(cost)->setText(PagesText(CurrencyCode()) + QStringLiteral("/Wp"));
}
void TDimensGridResultForm::DefaultsChanged() { fModel.SetDefaultValues(); }

void TDimensGridResultForm::OnExecute() {
  TTransferController& c = TransferController();
  BindComment(kPrGridCommentId);
  // The edit holds the quantity the pre-sizing is sized by, as it is at each transfer: a pre-sizing loaded that was
  // sized by another quantity is edited by its own.
  const auto given = [this]() -> double& {
    return fModel.TypeSpec == 1 ? fModel.SurfActive : fModel.TypeSpec == 3 ? fModel.AnnualYield : fModel.ArrayPNom;
  };
  // Bounded: below 0.1 the model would raise the size to its floor without a word, and the user would read another
  // size than the one typed.
  c.AddRecReal(kPrGridSizeId, {.NCar = 7, .NDec = 1, .Min = 0.1, .Max = 1e6}, [given] { return given(); },
               [given](double v) { given() = v; }, Named<QLineEdit>(QStringLiteral("ValueEdit")));
  c.AddRecReal(kPrGridModuleCostId, {.NCar = 7, .NDec = 2}, fModel.PrixSpecMod, Named<QLineEdit>(QStringLiteral("CostEdit")));
  // The loan within the other pages' range: a duration beyond it has no annuity to compute.
  c.AddRecReal(kPrGridDurationId, {.NCar = 4, .NDec = 0, .Min = 1, .Max = 50}, fModel.Duration, Named<QLineEdit>(QStringLiteral("DurationEdit")));
  c.AddRecReal(kPrGridRateId, {.NCar = 5, .NDec = 1, .Min = 0, .Max = 20}, fModel.TauxInteret, Named<QLineEdit>(QStringLiteral("RateEdit")));
  CurrencyChanged();
  auto* technology = Named<QComboBox>(QStringLiteral("TechnolComboB"));
  // The page's own names of the technologies, the same in every language.
  for (const char* item : {"Monocrystalline", "Polycrystalline", "Thin film"}) technology->addItem(QLatin1String(item));
  fModel.Technology = std::clamp<uint8_t>(fModel.Technology, 1, 3);
  c.AddRecByte(kPrGridTechnologyId, fModel.Technology, technology);
  c.OnVariableChanged = [this] {
    fOtherControl = !ControlIDChanged(kPrGridSizeId);
    Refresh();
    fOtherControl = false;
  };
  // The first plot as the page shows, the figures computed with it.
  OnClickGraph();
}

void TDimensGridResultForm::Refresh() {
  // A price typed is the user's from now on; a rate typed becomes the next pre-sizings' default.
  if (ControlIDChanged(kPrGridModuleCostId)) DeriveGridPrices(fModel, true);
  NoteRateTyped(kPrGridRateId, fModel.TauxInteret);
  PresizeGridCompute(fModel, !fOtherControl);
  const TOrientParams& o = fModel.Meteo.OrientParams();
  ShowSituation(fModel.Site, o, true, fModel.Horizon.get());
  // The quantity given is the one edited; the two others are the results, in their order.
  const int sizedBy = fModel.TypeSpec;
  const auto show = [this](QWidget* aControl, int aKind) {
    const TPsGridSize size = PsGridSize(fModel, aKind);
    SetCaption(RowCaption(aControl), PsFixedCaption(size.Caption));
    RowUnit(aControl)->setText(QLatin1String(size.Unit));
    if (auto* label = qobject_cast<QLabel*>(aControl)) label->setText(size.Value);
  };
  show(Named<QLineEdit>(QStringLiteral("ValueEdit")), sizedBy);
  show(Value("Value2VLabel"), sizedBy == 1 ? 2 : 1);
  show(Value("Value3VLabel"), sizedBy == 1 || sizedBy == 2 ? 3 : 2);
  // The plot and the table are painted by their views, after this refresh: a fault of their painting is the
  // view's to report, not this refresh's.
  RepaintImage();
  const double factor = CurrencyFactor();
  const TPresizingCosts cost = CalculEconomiqueGrid(fModel, factor);
  if (cost.Error.empty()) {
    Value("CostLabel")->setText(PagesText(PresizeCostText(pvDimensGrid, TPresizeCostFigure::ResultInvestment, cost.Investment)));
    Value("EnCostVLabel")->setText(PagesText(PresizeCostText(pvDimensGrid, TPresizeCostFigure::ResultUnitCost, cost.EnergyCost)));
    ShowCosts(cost, false);
  } else {
    // A choice or loan out of range (a file edited by hand): the developer is told where the costs stopped, and
    // the figures shown stay those of the last evaluation that could be made.
    ShowWarning(cost.Error, "TDimensGridResultForm.CalculEconomique");
    WriteLogMsg(cost.Error + ",  PosErr = " + std::to_string(cost.PosErr), "TDimensGridResultForm",
                "CalculEconomique", ltErr);
    WriteLogMsg("ScaledPNom = " + ReStr(cost.ScaledPNom, 0, 3), "TDimensGridResultForm", "CalculEconomique", ltErr);
    WriteLogMsg("FacteurEURO = " + ReStr(factor, 0, 3), "TDimensGridResultForm", "CalculEconomique", ltErr);
    // Then the refresh's own report; the page goes on with the figures it showed (the failure is a value here,
    // not a fault to pass on).
    ReportError(cost.Error + " dans  CalculEconomique", "TDimensGridResultForm", "StoreVariables");
  }
}

// ---- stand-alone results ----

TDimensIsoleResultForm::TDimensIsoleResultForm(QWidget* aParent, TDimensIsole& bModel)
    : TPresizeResultOf(aParent, QStringLiteral("DimensIsoleResultForm"), bModel) {
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("StorageGroupB"));
  SetCaption(params, {"RequiredParameters"});
  auto* g = new QGridLayout(params);
  QLineEdit* autonomy = AddEditRow(g, 0, {"RequiredAutonomy"}, TRowUnit("Days"), "AutonomyEdit");
  AddEditRow(g, 1, {"BatterySystemVoltage"}, TRowUnit(uiV), "BattVoltageEdit");
  QLineEdit* lol = AddEditRow(g, 2, {"RequiredLOL"}, TRowUnit::Text(QStringLiteral("%")), "LOLEdit");
  PsAddLoanGroup(*this, g, 3, false);
  AddHelpButton(g, 0, "HelpAutonomyBtn", kPrAutonomyHelpTopic);
  AddHelpButton(g, 1, "PngSpeedButton1", kPrVoltageHelpTopic);
  AddHelpButton(g, 2, "HelpLOLBtn", kPrLolHelpTopic);
  PsHint(RowCaption(autonomy), {"DaysOfDesiredAutonomy", toCapital});
  PsHint(autonomy, {"DaysOfDesiredAutonomy"});
  for (QWidget* w : {static_cast<QWidget*>(RowCaption(lol)), static_cast<QWidget*>(lol)}) PsHint(w, {"AdmittedLOLPrct"});
  QLabel* dailyUse = AddInput({"AverageDailyUseShort"}, "DailyUseVLabel", TRowUnit(uikWh_d));
  for (QWidget* w : {static_cast<QWidget*>(RowCaption(dailyUse)), static_cast<QWidget*>(dailyUse),
                     static_cast<QWidget*>(RowUnit(dailyUse))})
    PsHint(w, {"AverageUsersNeeds"});
  AddResult({"ArrayNomPower"}, "PVPowerVLabel", TRowUnit(uiWp));
  AddResult({"BatteryCapacity"}, "CapacityVLabel", TRowUnit(uiAh));
  RowCaption(AddResult({"InvestmentCost"}, "CostVLabel", TRowUnit::Later()))->setObjectName(QStringLiteral("SystemCostLabel"));
  RowCaption(AddResult({"EnergyCost"}, "EnCostVLabel", TRowUnit::Later()))->setObjectName(QStringLiteral("EnCostLabel"));
  AddHelpButton(static_cast<QGridLayout*>(fResults->layout()), 0, "HelpDimensBtn", kPrSizingHelpTopic);
  AddCostItems({{"ModulesCost", "ModuleCostVLabel", &TPresizingCosts::Module},
                {"BatteryCost", "BatteryCostVLabel", &TPresizingCosts::Battery},
                {"RegulatorCost", "RegulCostVLabel", &TPresizingCosts::Controller},
                {"TransportFitting", "TransportCostVLabel", &TPresizingCosts::Transport}},
               false);
  AddPlotButtons("ProdPlotSpeedB", "ProductionUseGraph", "LOLPlotSpeedB", "LOLSOCGraph");
  Build(params);
  // What the plane line reads till the first refresh writes the plane.
  fOrientation->setText(UiText("Orientation", toCapital));
  SetCaption(Named<QPushButton>(QStringLiteral("RatesLinkLabel")), {"Rates", toCapital});
  ButtonRow()->SetOKKey({"Ok"});
  // The evaluation's own copy button, as the view bar's.
  auto* ecoCopy = new QPushButton(fEconomics);
  ecoCopy->setObjectName(QStringLiteral("EcoClipboardBtn"));
  SetCaption(ecoCopy, {"CopyToClipboard", toCapital});
  ecoCopy->setToolTip(UiText("CopyToClipboard", toCapital));
  connect(ecoCopy, &QPushButton::clicked, this, [this] { OnClickCopy(); });
  static_cast<QGridLayout*>(fEconomics->layout())->addWidget(ecoCopy, fCostItemRows++, 0, 1, 3, Qt::AlignLeft);
}

std::unique_ptr<TPlotCourbe> TDimensIsoleResultForm::NewPlot(int aKind) {
  return std::make_unique<TDimensIsolePlot>(fModel, aKind, tPlotMode::pmImage);
}

std::unique_ptr<TTableau> TDimensIsoleResultForm::NewTable() {
  return std::make_unique<TDimensIsoleTab>(fModel, tmImage, 520, 250);
}

// The battery is not stored with the model: it is sized again for the autonomy loaded, as at opening.
void TDimensIsoleResultForm::PrepareLoaded() { PresizeStandaloneOpen(fModel); }

int TDimensIsoleResultForm::CostCategory() const { return pt_BattPreSiz; }
void TDimensIsoleResultForm::DefaultsChanged() { fModel.SetDefaultValues(); }

void TDimensIsoleResultForm::OnExecute() {
  TTransferController& c = TransferController();
  BindComment(kPrCommentId);
  c.AddRecReal(kPrSaAutonomyId, 5, 1, 0.5, 30, 1, fModel.NJourStock, Named<QLineEdit>(QStringLiteral("AutonomyEdit")));
  c.AddRecReal(kPrSaVoltageId, 5, 0, 12, 500, 1, fModel.UBatterie, Named<QLineEdit>(QStringLiteral("BattVoltageEdit")));
  c.AddRecReal(kPrLolId, 5, 1, 0, 50, 1, fModel.RequiredLOL, Named<QLineEdit>(QStringLiteral("LOLEdit")));
  c.AddRecReal(kPrRateId, 5, 1, 0, 20, 1, fModel.TauxInteret, Named<QLineEdit>(QStringLiteral("RateEdit")));
  c.AddRecReal(kPrDurationId, 4, 0, 1, 50, 1, fModel.Amortiss, Named<QLineEdit>(QStringLiteral("DurationEdit")));
  PresizeStandaloneOpen(fModel);
  c.OnVariableChanged = [this] { Refresh(); };
  // The first plot as the page shows, the figures computed with it.
  OnClickGraph();
}

void TDimensIsoleResultForm::Refresh() {
  const bool resize = ControlIDChanged(kPrSaAutonomyId) || ControlIDChanged(kPrSaVoltageId);
  const double p = PresizeStandaloneRefresh(fModel, resize);
  PsRaiseLolBound(TransferController(), fModel.RequiredLOL);
  NoteRateTyped(kPrRateId, fModel.TauxInteret);
  ShowSituation(fModel.Site, fModel.Meteo.OrientParams(), false, fModel.Horizon.get());
  Value("DailyUseVLabel")->setText(PagesText(ReStrSignif(fModel.PMoyUtile * 24 / 1000, 0, 3, 2)));
  Value("PVPowerVLabel")->setText(PagesFixed(p, 0));
  Value("CapacityVLabel")->setText(PagesFixed(fModel.CBatteries, 0));
  const TPresizingCosts cost = CalculEconomiqueIsole(fModel, p, CurrencyFactor());
  Value("CostVLabel")->setText(
      cost.Error.empty() ? PagesText(PresizeCostText(pvDimensIsole, TPresizeCostFigure::ResultInvestment, cost.Investment)) : QString());
  Value("EnCostVLabel")->setText(
      cost.Error.empty() ? PagesText(PresizeCostText(pvDimensIsole, TPresizeCostFigure::ResultUnitCost, cost.EnergyCost)) : QString());
  ShowCosts(cost, false);
  RepaintImage();
}

// ---- pumping results ----

TDimensPumpResultForm::TDimensPumpResultForm(QWidget* aParent, TDimensPump& bModel)
    : TPresizeResultOf(aParent, QStringLiteral("DimensPumpResultForm"), bModel) {
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("StorageGroupB"));
  SetCaption(params, {"OptimizationParameter"});
  auto* g = new QGridLayout(params);
  AddEditRow(g, 0, {"TankVolume"}, TRowUnit(uim3), "TankVolumeEdit");
  QLineEdit* autonomy = AddEditRow(g, 1, {"Autonomy", toCapital}, TRowUnit("Days"), "AutonomyEdit");
  QLineEdit* lol = AddEditRow(g, 2, {"RequiredLOL", toCapital}, TRowUnit::Text(QStringLiteral("%")), "LOLEdit");
  PsAddLoanGroup(*this, g, 3, false);
  AddHelpButton(g, 2, "HelpLOLBtn", kPrLolHelpTopic);
  for (QWidget* w : {static_cast<QWidget*>(RowCaption(autonomy)), static_cast<QWidget*>(autonomy)})
    PsHint(w, {"DaysOfDesiredAutonomy", toCapital});
  for (QWidget* w : {static_cast<QWidget*>(RowCaption(lol)), static_cast<QWidget*>(lol)}) PsHint(w, {"AdmittedLOLPrct"});
  // What the sizes are for: the head and the largest daily use of the needs.
  AddInput({"HeadPumpingHeight"}, "HeadVLabel", TRowUnit::Later());
  AddInput({"MaxDailyUseShort"}, "MaxUseVLabel", TRowUnit::Later());
  AddResult({"ArrayNomPower", toCapital}, "PVPowerVLabel", TRowUnit(uiWp));
  AddResult({"PumpPower", toCapital}, "PumpPowerVLabel", TRowUnit(uiW));
  QLabel* investment = AddResult({"InvestmentCost"}, "CostVLabel", TRowUnit::Later());
  RowCaption(investment)->setObjectName(QStringLiteral("SystemCostLabel"));
  QLabel* waterCost = AddResult({"WaterCost", toCapital}, "WatCostVLabel", TRowUnit::Later());
  // The currency units of the two costs, as on the grid page.
  RowUnit(investment)->setObjectName(QStringLiteral("Curr10Label"));
  RowUnit(investment)->setText(QStringLiteral("EUR"));  // until the economic computation gives the currency's code
  RowUnit(waterCost)->setObjectName(QStringLiteral("Curr11Label"));
  AddHelpButton(static_cast<QGridLayout*>(fResults->layout()), 0, "HelpDimensBtn", kPrSizingHelpTopic);
  AddCostItems({{"ModulesCost", "ModuleCostVLabel", &TPresizingCosts::Module},
                {"PumpAndAccessories", "PumpCostVLabel", &TPresizingCosts::Pump},
                {"RegulatorCost", "RegulCostVLabel", &TPresizingCosts::Controller},
                {"TransportFitting", "TransportCostVLabel", &TPresizingCosts::Transport}},
               true, toCapital);
  AddPlotButtons("ProdPlotSpeedB", "ProductionUseGraph", "LOLPlotSpeedB", "LOLSOCGraph");
  Build(params);
  fOrientation->setText(UiText("Orientation", toCapital));
  SetCaption(Named<QPushButton>(QStringLiteral("RatesLinkLabel")), {"Rates", toCapital});
  SetCaption(Named<QPushButton>(QStringLiteral("LoadProjectBtn")), {"LoadProject", toCapital});
  PsHint(Named<QPushButton>(QStringLiteral("CostsSpeedB")), {"Costs", toCapital});
  ButtonRow()->SetOKKey({"Ok", toCapital});
  PsHint(fScaleY, {"YScaling"});
  PsHint(fScaleZ, {"ZScaling"});
}

std::unique_ptr<TPlotCourbe> TDimensPumpResultForm::NewPlot(int aKind) {
  auto plot = std::make_unique<TDimensPumpPlot>(fModel, aKind, tPlotMode::pmImage);
  plot->ScaleUpDowns = PresizePumpScaleButtons(aKind);
  return plot;
}

std::unique_ptr<TTableau> TDimensPumpResultForm::NewTable() {
  return std::make_unique<TDimensPumpTab>(fModel, tmImage, 520, 250);
}

void TDimensPumpResultForm::PrepareLoaded() {
  PresizePumpOpen(fModel);
  ShowInputs();
}

void TDimensPumpResultForm::ShowInputs() {
  const TWaterUse& w = *fModel.WaterUse;
  const TPresizePumpInputs in = PresizePumpInputs(w);
  QLabel* use = Value("MaxUseVLabel");
  const char* useKey = w.FlowModul == umSeasonal ? "FlowMaxUseSeasonal"
                       : w.FlowModul == umMonthly ? "FlowMaxUseMonthly"
                       : w.FlowModul == umYearly  ? "FlowConstantUse"
                                                  : "MaxDailyUseShort";
  SetCaption(RowCaption(use), {useKey});
  use->setText(PagesFixed(in.MaxUse, in.VolDecimals));
  RowUnit(use)->setText(PagesUnitName(in.VolUnit));
  QLabel* head = Value("HeadVLabel");
  head->setText(PagesFixed(in.Head, in.HeadDecimals));
  RowUnit(head)->setText(PagesUnitName(in.HeadUnit));
}

int TDimensPumpResultForm::CostCategory() const { return pt_PumpPreSiz; }
void TDimensPumpResultForm::DefaultsChanged() { fModel.SetDefaultValues(); }

void TDimensPumpResultForm::OnExecute() {
  TTransferController& c = TransferController();
  BindComment(kPrCommentId);
  // The tank follows the autonomy before the edits show it.
  PresizePumpOpen(fModel);
  c.AddRecReal(kPrPmpTankId, 5, 1, 0.1, 10000, 1, fModel.TankVolume, Named<QLineEdit>(QStringLiteral("TankVolumeEdit")));
  c.AddRecReal(kPrPmpAutonomyId, 5, 1, 0.5, 60, 1, fModel.NJourStock, Named<QLineEdit>(QStringLiteral("AutonomyEdit")));
  c.AddRecReal(kPrLolId, 5, 1, 0, 50, 1, fModel.RequiredLOL, Named<QLineEdit>(QStringLiteral("LOLEdit")));
  c.AddRecReal(kPrRateId, 5, 1, 0, 20, 1, fModel.TauxInteret, Named<QLineEdit>(QStringLiteral("RateEdit")));
  c.AddRecReal(kPrDurationId, 4, 0, 1, 50, 1, fModel.Amortiss, Named<QLineEdit>(QStringLiteral("DurationEdit")));
  ShowInputs();
  c.OnVariableChanged = [this] { Refresh(); };
  // The first plot as the page shows, the figures computed with it.
  OnClickGraph();
}

void TDimensPumpResultForm::Refresh() {
  // A rate typed here is the next page's default, as on the other pages.
  NoteRateTyped(kPrRateId, fModel.TauxInteret);
  const double p = PresizePumpRefresh(fModel, ControlIDChanged(kPrPmpAutonomyId), ControlIDChanged(kPrPmpTankId));
  PsRaiseLolBound(TransferController(), fModel.RequiredLOL);
  ShowSituation(fModel.Site, fModel.Meteo.OrientParams(), false, nullptr);
  Value("PVPowerVLabel")->setText(PagesFixed(p, 0));
  Value("PumpPowerVLabel")->setText(PagesFixed(fModel.PNomPompe(p), 0));
  const TPresizingCosts cost = CalculEconomiquePump(fModel, CurrencyFactor());
  Value("CostVLabel")->setText(
      cost.Error.empty() ? PagesText(PresizeCostText(pvDimensPump, TPresizeCostFigure::ResultInvestment, cost.Investment)) : QString());
  Value("WatCostVLabel")->setText(
      cost.Error.empty() ? PagesText(PresizeCostText(pvDimensPump, TPresizeCostFigure::ResultUnitCost, cost.WaterCost)) : QString());
  ShowCosts(cost, true);
  RepaintImage();
}

}  // namespace tarvik::ui
