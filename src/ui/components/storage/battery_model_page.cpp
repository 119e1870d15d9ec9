// The battery dialog's Detailed model parameters page: the model's parameters by group, each with the button that
// shows its curve in the parameter plot, the lifetime points and the cycle-life hyperbola, the plot's mouse edits.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "components/storage/storage_edit.h"
#include "plot/storage/battery_plots.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/battery_point_edit_form.h"
#include "ui/components/storage/battery_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The profile buttons and the curve each shows.
struct TBattProfileButton {
  // Object name of the button, as given to it in BuildModelPage.
  const char* Name;
  tBattPlotKind Kind;
};
// BuildModelPage connects the buttons from this table and SetTextsModel gives them their caption,
// so a new profile needs one entry here and a button of that name on the page. The lifetime button
// is left out because it works as a switch with its own handler. The capacity entry names the kind
// in hours; StoreVarModel turns it into the one in amperes when that unit is chosen.
constexpr TBattProfileButton kBattProfileButtons[] = {
    {"Voc_SOCProfileBtn", bkVoc_SOC},         {"CapaDischCurrBtn", bkCapa_DischRateH},
    {"CapavsTempBtn", bkCapa_Temperature},    {"IntResSOCBtn", bkResInt_SOC_EOC},
    {"GassingFunctionBtn", bkGassing_SOC},    {"MaxGassVoltageBtn", bkMaxVGass_Rate},
    {"SelfDischTempBtn", bkSelfDisch_Temp},   {"IntResTempBtn", bkResInt_Temp}};

QString BattModelQ(const std::string& s) { return QString::fromStdString(s); }

// A row of a group with its profile button at the end.
void BattModelProfileRow(QWidget* aParent, QGridLayout* aGrid, int aRow, const char* aLabel, const char* aButton) {
  // The caption spans columns 0 to 2 and the button takes column 3, which leaves column 4 for the
  // group's help button.
  aGrid->addWidget(BattLabel(aParent, aLabel), aRow, 0, 1, 3);
  aGrid->addWidget(BattButton(aParent, aButton), aRow, 3);
}

}  // namespace

// Lays out the parameter groups on the left and, on the right, the plot with the boxes that go
// with its kind. The groups for lithium and for lead-acid are both built whatever the battery is;
// StoreVarModel shows those that suit its technology. The numbers passed to the row helpers are
// grid rows, so a row put in between shifts the ones below it.
void TBatteryForm::BuildModelPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ModelTab"));
  auto* layout = new QVBoxLayout(page);
  auto* head = new QHBoxLayout;
  head->addWidget(BattLabel(page, "ModelTabDescrLabel"));
  auto* title = ComponentPageTitleLabel(page);
  title->setObjectName(QStringLiteral("ModelTabComment"));
  head->addWidget(title, 1);
  head->addWidget(BattRadio(page, "PerElementModelRadioB"));
  head->addWidget(BattRadio(page, "WholeBattModelRadioB"));
  layout->addLayout(head);
  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;

  auto* voc = BattGroup(page, "OpenCircuitGroupB");
  auto* vg = new QGridLayout(voc);
  BattModelProfileRow(voc, vg, 0, "Voc_SOCLabel", "Voc_SOCProfileBtn");
  // The heading of the default boxes' column.
  vg->addWidget(BattLabel(voc, "VocDefaultLabel"), 1, 3);
  // The rows start at 2 because row 0 holds the profile button and row 1 the heading of the
  // default boxes. An entry names caption, edit, unit, text and default box; the unit may be null
  // and the box left out, as for the Peukert coefficient and the monthly loss.
  BattEditRows(
      *this, vg, 2,
      {{"RefVoltageLabel", "RefVoltageEdit", "RefVoltageULabel", {"VoltageatSOC50", toCapital}, "RefVoltageCheckB"},
       {"SlopeSOCLabel", "SlopeSOCEdit", "SlopeSOCULabel", {"Slope_SOC_0_to_1", toCapital}, "SlopeSOCCheckB"},
       {"TempCoeffLabel", "TempCoeffEdit", "TempCoeffULabel", {"TemperatureCoefficient", toCapital}, "TempCoeffCBox"}});
  // Each group's help beside its first row.
  vg->addWidget(ComponentHelpButton(voc, *this, 465, "VocHelpBtn"), 0, 4, Qt::AlignRight);
  left->addWidget(voc);
  auto* capa = BattGroup(page, "CapacityGroupB");
  auto* cg = new QGridLayout(capa);
  BattModelProfileRow(capa, cg, 0, "CapaDischCurrLabel", "CapaDischCurrBtn");
  BattEditRows(*this, cg, 1,
               {{"PeukertCoeffLabel", "PeuKertCoeffEdit", nullptr, {"PeukertCoefficient", toCapital},
                 "PeukertCoeffCheckB"}});
  BattModelProfileRow(capa, cg, 2, "CapavsTempLabel", "CapavsTempBtn");
  cg->addWidget(ComponentHelpButton(capa, *this, 466, "CapacityHelpBtn"), 0, 4, Qt::AlignRight);
  left->addWidget(capa);
  auto* eoc = BattGroup(page, "IntResSOCGroupB");
  auto* eg = new QGridLayout(eoc);
  BattModelProfileRow(eoc, eg, 0, "IntResSOCLabel", "IntResSOCBtn");
  eg->addWidget(ComponentHelpButton(eoc, *this, 449, "IntResSOCHelpBtn"), 0, 4, Qt::AlignRight);
  BattEditRows(*this, eg, 1,
               {{"IntResSOCBegLabel", "IntResSOCBegEdit", "IntResSOCBegULabel", {"SOCbegOfExpIncrease"},
                 "IntResSOCBegCheckB"}});
  left->addWidget(eoc);
  auto* gass = BattGroup(page, "GassingGroupB");
  auto* gg = new QGridLayout(gass);
  BattModelProfileRow(gass, gg, 0, "GassingFunctionLabel", "GassingFunctionBtn");
  BattModelProfileRow(gass, gg, 1, "MaxGassVoltageLabel", "MaxGassVoltageBtn");
  // What the two profiles of the gassing stand for.
  auto* gassInfo = new QLabel(gass);
  gassInfo->setObjectName(QStringLiteral("GassingInfoLabel"));
  gassInfo->setWordWrap(true);
  // The column count is asked for after the two profile rows are in, so the text spans the four
  // columns they created.
  gg->addWidget(gassInfo, 2, 0, 1, gg->columnCount());
  left->addWidget(gass);
  auto* ires = BattGroup(page, "InternalResGroupB");
  auto* rg = new QGridLayout(ires);
  BattModelProfileRow(ires, rg, 0, "IntResTempLabel", "IntResTempBtn");
  rg->addWidget(ComponentHelpButton(ires, *this, 449, "IntResTempHelpBtn"), 0, 4, Qt::AlignRight);
  BattEditRows(*this, rg, 1,
               {{"IntResActivationLabel", "IntResActivationEdit", "IntResActivationULabel", {"ActivationEnergy"},
                 "IntResActivationCheckB"}});
  left->addWidget(ires);
  auto* self = BattGroup(page, "SelfDischargeGroupB");
  auto* sg = new QGridLayout(self);
  BattModelProfileRow(self, sg, 0, "SelfDischTempLabel", "SelfDischTempBtn");
  // The self-discharge current's caption names the reference temperature: the display writes it whole.
  BattEditRows(*this, sg, 1,
               {{"SelfDischLabel", "SelfDischEdit", "SelfDischULabel", {"SelfDischargeCurrent", toCapital},
                 "SelfDischCheckB"},
                {"SelfDischMonthlyLabel", "SelfDischMonthlyEdit", "SelfDischMonthlyULabel",
                 {"SelfDischMonthlyLoss"}}});
  left->addWidget(self);
  auto* life = BattGroup(page, "LifeTimeGroupB");
  auto* lg = new QGridLayout(life);
  BattModelProfileRow(life, lg, 0, "LifeTimeLabel", "LifeTimeBtn");
  lg->addWidget(ComponentHelpButton(life, *this, 467, "LTParamsHelpBtn"), 0, 4, Qt::AlignRight);
  // The static lifetime's caption names its temperature: SetTextsModel writes it whole.
  BattEditRows(*this, lg, 1,
               {{"StaticLifeTimeLabel", "StaticLifeTimeEdit", "StaticLifeTimeULabel", {"StaticLifetime", toCapital},
                 "StaticLifeTimeCheckB"}});
  // The capacity loss per cycle, at full depth of discharge, in a group of its own.
  auto* loss = BattGroup(life, "LTParLossDODGroupB");
  auto* dg = new QGridLayout(loss);
  BattEditRows(*this, dg, 0, {{"LTParDegradLabel", "LTParDegradEdit", "LTParDegradULabel", {"Degradation", toCapital}}});
  dg->addWidget(BattLabel(loss, "LTParDegrad2Label"), 0, 3);
  lg->addWidget(loss, 2, 0, 1, 4);
  auto* points = BattGroup(life, "LTParamsGroupB");
  auto* pg = new QGridLayout(points);
  // One column per lifetime point, the depth of discharge above and the number of cycles below.
  // Names count from 1 while the arrays count from 0: i = 0 gives LTParDOD1Edit above
  // LTParNbCycle1Edit.
  for (int i = 0; i < 5; ++i) {
    auto* d = new QLineEdit(points);
    d->setObjectName(QStringLiteral("LTParDOD%1Edit").arg(i + 1));
    auto* n = new QLineEdit(points);
    n->setObjectName(QStringLiteral("LTParNbCycle%1Edit").arg(i + 1));
    d->setMaximumWidth(60);
    n->setMaximumWidth(70);
    pg->addWidget(d, 0, i);
    pg->addWidget(n, 1, i);
  }
  pg->addWidget(BattButton(points, "LTParSetHyperbolaBtn"), 2, 0, 1, 3);
  lg->addWidget(points, 3, 0, 1, 4);
  left->addWidget(life);
  left->addStretch(1);
  row->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* info = BattGroup(page, "TitProfilInfoPanel");
  auto* il = new QVBoxLayout(info);
  auto* tit = BattLabel(info, "TitProfilLabel");
  tit->setWordWrap(true);
  il->addWidget(tit);
  right->addWidget(info);
  auto* holder = new QWidget(page);
  holder->setObjectName(QStringLiteral("ProfileImage"));
  holder->setMinimumSize(360, 260);
  auto* hl = new QVBoxLayout(holder);
  hl->setContentsMargins(0, 0, 0, 0);
  fParamsView = new TPlotView(holder);
  hl->addWidget(fParamsView);
  // The label is a child of the plot view, so the mouse coordinates that OnParamsMouse receives
  // from the view can be used directly to place it.
  fMouseLabel = new QLabel(fParamsView);
  fMouseLabel->setObjectName(QStringLiteral("MouseLabel"));
  fMouseLabel->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 225); border: 1px solid gray"));
  fMouseLabel->hide();
  right->addWidget(holder, 1);
  // The plot's X scaling is not offered on this page: the up-down stays hidden.
  QToolButton* scaleUp = nullptr;
  QToolButton* scaleDown = nullptr;
  // The hidden up-down is still created because SetTextsModel gives it a hint by name.
  QWidget* scaleX = UpDownColumn(page, "ScaleXUpUpDown", scaleUp, scaleDown);
  scaleX->hide();
  right->addWidget(scaleX, 0, Qt::AlignRight);
  // This box and the ones for the discharge rate and the cycle count belong to different plot
  // kinds. StoreVarModel shows the one that fits the kind and hides them together when there is a
  // warning to display.
  auto* vocBox = BattGroup(page, "Voc_SocGroupB");
  auto* vb = new QHBoxLayout(vocBox);
  vb->addWidget(BattLabel(vocBox, "Voc_SocVLabel"));
  auto* socEdit = new QLineEdit(vocBox);
  socEdit->setObjectName(QStringLiteral("SOC_forVocEdit"));
  socEdit->setMaximumWidth(50);
  vb->addWidget(socEdit);
  auto* up = new QToolButton(vocBox);
  up->setObjectName(QStringLiteral("SOC_forVocUpBtn"));
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(vocBox);
  down->setObjectName(QStringLiteral("SOC_forVocDownBtn"));
  down->setArrowType(Qt::DownArrow);
  vb->addWidget(up);
  vb->addWidget(down);
  vb->addWidget(BattLabel(vocBox, "SOC_forVocULabel"));
  vb->addWidget(BattLabel(vocBox, "Voc_XaxisLabel"));
  vb->addWidget(BattCombo(vocBox, "Voc_SOCDODComboB"));
  vb->addStretch(1);
  right->addWidget(vocBox);
  auto* curMode = BattGroup(page, "DisplayModeCurrentGroupB");
  auto* cm = new QHBoxLayout(curMode);
  cm->addWidget(BattLabel(curMode, "DischRateUnitsLabel"));
  cm->addWidget(BattCombo(curMode, "MPDischRateUnitsComboB"));
  cm->addWidget(BattLabel(curMode, "CapaCorrLabel"));
  cm->addWidget(BattCombo(curMode, "CapaCorrComboB"));
  cm->addStretch(1);
  right->addWidget(curMode);
  auto* tempMode = BattGroup(page, "DisplayModeTempGroupB");
  auto* tm = new QHBoxLayout(tempMode);
  tm->addWidget(BattLabel(tempMode, "TechnLimitsLabel"));
  tm->addWidget(BattCombo(tempMode, "TechnLimitsComboB"));
  tm->addWidget(BattLabel(tempMode, "TempCorrLabel"));
  tm->addWidget(BattCombo(tempMode, "TempCorrComboB"));
  tempMode->hide();
  right->addWidget(tempMode);
  auto* cycles = BattGroup(page, "NbCycleInfoGroupB");
  auto* cy = new QHBoxLayout(cycles);
  cy->addWidget(BattLabel(cycles, "NbCyclesInfoLabel"));
  cy->addWidget(BattLabel(cycles, "NbCyclesInfoVLabel"));
  cy->addStretch(1);
  right->addWidget(cycles);
  auto* warn = BattGroup(page, "WarningModelPanel");
  warn->setStyleSheet(QStringLiteral("QGroupBox { background-color: rgb(222, 232, 248); }"));
  auto* wl = new QVBoxLayout(warn);
  auto* wlabel = BattLabel(warn, "WarningModelLabel");
  wlabel->setWordWrap(true);
  wl->addWidget(wlabel);
  right->addWidget(warn);
  row->addLayout(right, 1);
  layout->addLayout(row, 1);
  // A narrow window takes lines from the long captions, never digits from the edits: the captions of the groups
  // wrap, and each edit keeps the room of a value such as 1234.56.
  for (QGridLayout* g : {vg, cg, eg, gg, rg, sg, lg}) g->setColumnStretch(0, 1);  // the captions take the room left
  // Names ending in ULabel or VLabel are units and values and stay on one line: RefVoltageLabel
  // wraps, RefVoltageULabel does not. Only direct children are taken, so labels inside the groups
  // nested in the lifetime group keep their setting.
  for (QGroupBox* g : {voc, capa, eoc, gass, ires, self, life, cycles})
    for (QLabel* l : g->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (!l->objectName().endsWith(QStringLiteral("ULabel")) && !l->objectName().endsWith(QStringLiteral("VLabel")))
        l->setWordWrap(true);
  // The minimum is capped by the edit's own maximum, because some edits are limited to 50 pixels
  // and must not be asked for more than that.
  for (QLineEdit* e : page->findChildren<QLineEdit*>())
    e->setMinimumWidth(std::min(e->maximumWidth(), e->fontMetrics().horizontalAdvance(QStringLiteral("1234.56")) + 12));
  // The page was created without a parent. Adding the tab makes it part of the dialog, which is
  // why the lookups by name for the connections come after this line.
  fPages->addTab(page, QString());

  for (const TBattProfileButton& b : kBattProfileButtons)
    connect(Find<QPushButton>(b.Name), &QPushButton::clicked, this, [this, k = b.Kind] { OnClickProfile(k); });
  connect(Find<QPushButton>("LifeTimeBtn"), &QPushButton::clicked, this, [this] { OnClickLifeTimePlot(); });
  connect(Find<QPushButton>("LTParSetHyperbolaBtn"), &QPushButton::clicked, this, [this] { OnClickSetHyperbola(true); });
  // Press, move and release share one handler and are told apart by the kind 0, 1 or 2.
  fParamsView->MousePressed = [this](int x, int y) { OnParamsMouse(0, x, y); };
  fParamsView->MouseMoved = [this](int x, int y) { OnParamsMouse(1, x, y); };
  fParamsView->MouseReleased = [this](int x, int y) { OnParamsMouse(2, x, y); };
}

// Binds the page to the battery, to the dialog's own fields and to a new parameter plot. The
// ranges of the voltage parameters are provisional until StoreLimits, and the default values until
// StoreVarModel. The lambdas refer to the battery, the plot's options and the program's units,
// which must therefore stay in place while the bindings exist.
void TBatteryForm::DefVarModel() {
  TBattery& b = *Battery;
  TTransferController& t = TransferController();
  WriteLogMsg("Battery.VHalfSOC = " + ReStr(b.VHalfSOC, 0, 3), "TBatteryForm", "DefVarModel", ltNorm);
  t.AddRecReal(kBattVHalfSOCId, 6, 3, 1.3, 4.0, 1, b.VHalfSOC, Edit("RefVoltageEdit"), tcoForceMinMaxNoMsg);
  // The multiplier turns the stored value into the displayed one, and the limits apply to the
  // displayed one: a slope stored as 0.25 V appears as 250 mV, within 100 to 1000.
  t.AddRecReal(kBattAlphaSOCId, 6, 1, 100, 1000, 1000, b.AlphaSOC, Edit("SlopeSOCEdit"), tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattCoeffTempId, 6, 1, -8, -2, 1, b.BattCoeffTemp, Edit("TempCoeffEdit"));
  t.AddRecReal(kBattPeukertId, 6, 3, 1.0, 1.5, 1, b.PeukertCoeff, Edit("PeuKertCoeffEdit"),
               tcoForceMinMaxNoMsg | tcoElimRounded);
  // The two buttons write the battery's own display mode, the field that the buttons of the Graphs
  // page use as well.
  for (const auto& [id, mode, name] :
       {std::tuple{kBattPerElemModelId, bmByElement, "PerElementModelRadioB"},
        std::tuple{kBattWholeModelId, bmWholeBatt, "WholeBattModelRadioB"}})
    t.AddTransferControl(
        std::make_unique<TTransferControlRadioButton>(id, Find<QRadioButton>(name), static_cast<long long>(mode),
                                                      [&b] { return static_cast<long long>(b.BattModeAff); },
                                                      [&b](long long v) { b.BattModeAff = static_cast<TBattModeAff>(v); }));
  // The battery stores this current in amperes and the edit shows milliamperes, so 0.012 appears
  // as 12.00.
  t.AddRecReal(kBattSelfDischId, 6, 2, 0, 1000, 1000, b.ISelfDischRef, Edit("SelfDischEdit"), tcoForceMinMaxNoMsg);
  // The monthly loss is a field of the dialog, not of the battery. StoreVarModel converts it to
  // the current when it is typed and derives it from the current in other cases.
  t.AddRecReal(kBattSelfDischMonthId, 6, 1, 0, 50, 100, SelfDischMonth, Edit("SelfDischMonthlyEdit"),
               tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattLifeTimeId, 6, 1, 1, 30, 1, b.DureeVie20, Edit("StaticLifeTimeEdit"));
  t.AddRecReal(kBattDegradId, 6, 0, 0, 0, 1, b.NbCycleLossPC, Edit("LTParDegradEdit"));
  // Stored as a fraction and shown in percent: 0.9 appears as 90.0, and the limits of 60 to 100
  // mean 0.6 to 1.0 in the battery.
  t.AddRecReal(kBattSOCLGId, 6, 1, 60, 100, 100, b.SOCLG, Edit("IntResSOCBegEdit"), tcoForceMinMaxNoMsg | tcoElimRounded);
  t.AddRecReal(kBattActivEId, 6, 0, 0, 70, 1, b.ActivEResInt, Edit("IntResActivationEdit"),
               tcoForceMinMaxNoMsg | tcoElimRounded);
  // The two runs of five bindings fill their ranges exactly: depths take 220 to 224, cycles 225 to
  // 229, and 230 is already the state of charge of the voltage box. A sixth point would need new
  // numbers.
  for (int i = 0; i < 5; ++i) {
    const QByteArray d = QStringLiteral("LTParDOD%1Edit").arg(i + 1).toLatin1();
    const QByteArray n = QStringLiteral("LTParNbCycle%1Edit").arg(i + 1).toLatin1();
    // The edits are bound to the dialog's arrays, not to the battery's curve. The values reach the
    // curve through SetToNbcycleMax and come back through GetFromNbcycleMax.
    t.AddRecReal(kBattLTDOD1Id + i, 6, 2, 0.2, 1.0, 1, LTSOCDlg[static_cast<size_t>(i)], Edit(d.constData()),
                 tcoForceMinMaxNoMsg);
    t.AddRecReal(kBattLTNb1Id + i, 6, 0, 10, 100000, 1, LTNbCycle[static_cast<size_t>(i)], Edit(n.constData()),
                 tcoForceMinMaxNoMsg);
  }
  const struct {
    int ID;
    const char* Box;
  } defaults[] = {{kBattVHalfSOCId, "RefVoltageCheckB"},   {kBattAlphaSOCId, "SlopeSOCCheckB"},
                  {kBattCoeffTempId, "TempCoeffCBox"},     {kBattPeukertId, "PeukertCoeffCheckB"},
                  {kBattSelfDischId, "SelfDischCheckB"},   {kBattLifeTimeId, "StaticLifeTimeCheckB"},
                  {kBattSOCLGId, "IntResSOCBegCheckB"},    {kBattActivEId, "IntResActivationCheckB"}};
  // This ties each box to its parameter with 0 as a stand-by value; StoreVarModel supplies the
  // actual default at each display. The same eight pairs of binding and box are listed there, and
  // both lists have to be changed together.
  for (const auto& d : defaults) t.SetDefault(t.GetTransferControl(d.ID), Find<QCheckBox>(d.Box), 0);
  SelfDischMonth = b.SelfDischMonthFrac(b.BattTempRef);
  // The plot is created before its options are bound, because the reference taken below points
  // into this object. The view receives the new plot straight away, as the former one is freed by
  // the assignment.
  BatteryParamsPlot = std::make_unique<TBatteryParamsPlot>(b, tPlotMode::pmImage);
  fParamsView->SetPlot(BatteryParamsPlot.get());
  TBattParamsPlotOptions& o = BatteryParamsPlot->Options;
  // One number serves both axes: it is read as state of charge or as depth of discharge according
  // to Voc_XAxisSOC. It is kept as a fraction and shown from 1 to 99 percent.
  auto* soc = t.AddRecReal(kBattVocSOCId, 6, 0, 1, 99, 100, o.Voc_SOCorDOD, Edit("SOC_forVocEdit"));
  t.AttachUpDown(soc, Find<QToolButton>("SOC_forVocUpBtn"), Find<QToolButton>("SOC_forVocDownBtn"), 1, true);
  QComboBox* axis = Find<QComboBox>("Voc_SOCDODComboB");
  // The item data has to match the getter below, which gives 1 for the state of charge and 0 for
  // the depth of discharge.
  axis->addItem(QStringLiteral("SOC"), 1);
  axis->addItem(QStringLiteral("DOD"), 0);
  t.AddRecEnum(kBattVocAxisId, [&o] { return o.Voc_XAxisSOC ? 1 : 0; }, [&o](int v) { o.Voc_XAxisSOC = v == 1; }, axis);
  QComboBox* rate = Find<QComboBox>("MPDischRateUnitsComboB");
  rate->clear();
  for (tUnitIdent u : {uiDisch_Hours, uiDisch_Amps}) rate->addItem(ComponentUnit(u), static_cast<int>(u));
  // The unit of the discharge rate belongs to the program's shared units, which are created here
  // if there are none yet. Changing it on this page changes it for whatever else reads
  // GlobalUnits.
  if (!GlobalUnits) GlobalUnits = std::make_unique<TUnits>();
  TUnits& units = *GlobalUnits;
  t.AddRecEnum(kBattMPRateUnitId, [&units] { return static_cast<int>(units.BatDischRateUnit); },
               [&units](int v) { units.BatDischRateUnit = static_cast<tUnitIdent>(v); }, rate);
  // The choice that stands for false comes first in these lists, Relative here and Hide below, and
  // the one for true second; the boolean bindings that follow depend on this order.
  for (const char* n : {"CapaCorrComboB", "TempCorrComboB"}) {
    Find<QComboBox>(n)->addItem(UiText("Relative", toCapital));
    Find<QComboBox>(n)->addItem(UiText("Absolute", toCapital));
  }
  Find<QComboBox>("TechnLimitsComboB")->addItem(UiText("Hide", toCapital));
  Find<QComboBox>("TechnLimitsComboB")->addItem(UiText("Show", toCapital));
  t.AddRecBoolean(kBattCapaCorrId, o.ShowAbsValues, Find<QComboBox>("CapaCorrComboB"));
  t.AddRecBoolean(kBattTechLimId, BatteryParamsPlot->ShowTechLimits, Find<QComboBox>("TechnLimitsComboB"));
  // Same flag as the capacity box above, so choosing relative or absolute in one applies to both.
  t.AddRecBoolean(kBattTempCorrId, o.ShowAbsValues, Find<QComboBox>("TempCorrComboB"));
  // The lifetime points start hidden, which OnClickLifeTimePlot reads as switched off, so the
  // first click shows them.
  Find<QGroupBox>("LTParamsGroupB")->hide();
}

// Adapts decimals, range and multiplier of the three open-circuit parameters to the battery as it
// now stands. It has to follow a change of the display mode, or the edits would keep the scale of
// the former mode.
void TBatteryForm::StoreLimits() {
  TBattery& b = *Battery;
  const TBattVocFormats f = BatteryVocFormats(b);
  SetEditFormat(kBattVHalfSOCId, f.VHalfSOC.NDec, f.VHalfSOC.Min, f.VHalfSOC.Max, f.VHalfSOC.Mult);
  SetEditFormat(kBattAlphaSOCId, f.AlphaSOC.NDec, f.AlphaSOC.Min, f.AlphaSOC.Max, f.AlphaSOC.Mult);
  SetEditFormat(kBattCoeffTempId, f.CoeffTemp.NDec, f.CoeffTemp.Min, f.CoeffTemp.Max, f.CoeffTemp.Mult);
  const QString e = BattModelQ(b.ElemStr(true));
  const bool elem = b.BattModeAff == bmByElement;
  // The units must agree with the multipliers set above. The reference voltage is in volts in both
  // cases, while the slope goes from millivolts per element to volts for the battery. The
  // temperature coefficient stays in millivolts per degree and just loses its per-element part.
  Find<QLabel>("RefVoltageULabel")->setText(elem ? ComponentUnit(uiV) + QLatin1Char('/') + e : ComponentUnit(uiV));
  Find<QLabel>("SlopeSOCULabel")->setText(elem ? ComponentUnit(uimV) + QLatin1Char('/') + e : ComponentUnit(uiV));
  Find<QLabel>("TempCoeffULabel")
      ->setText(elem ? ComponentUnit(uimV) + QLatin1Char('/') + e + QLatin1Char('/') + ComponentUnit(uiDegC)
                     : ComponentUnit(uimV) + QLatin1Char('/') + ComponentUnit(uiDegC));
}

// Shows the curve of one profile button. The pending entry is read first, and a nonzero result
// leaves the plot as it is, so the curve is not drawn from values other than those typed.
void TBatteryForm::OnClickProfile(tBattPlotKind aKind) {
  if (BatteryParamsPlot == nullptr || TransferController().RestoreVariables() != 0) return;
  BatteryParamsPlot->PlotKind = aKind;
  // Hiding the lifetime points keeps the switch in OnClickLifeTimePlot in step: its next click
  // opens them again instead of closing them.
  Find<QGroupBox>("LTParamsGroupB")->hide();
  // Without this the last edit typed could still count as sender, and StoreVarModel would act on
  // it again. After an entry in RefVoltageEdit, for example, it would put the open-circuit curve
  // back in place of the one just asked for.
  TransferController().ClearActualSender();
  StoreVariables();
}

// Works as a switch: one click opens the lifetime points with their cycle-life curve, the next
// closes them and leaves the plot without a curve.
void TBatteryForm::OnClickLifeTimePlot() {
  if (BatteryParamsPlot == nullptr || TransferController().RestoreVariables() != 0) return;
  QGroupBox* points = Find<QGroupBox>("LTParamsGroupB");
  // The question is whether the group itself was hidden. Qt reports isHidden from the widget's own
  // state, whereas isVisible would also depend on its parents being on screen.
  const bool show = points->isHidden();
  points->setVisible(show);
  BatteryParamsPlot->PlotKind = show ? bkNbCycle_DOD : bkNone;
  TransferController().ClearActualSender();
  StoreVariables();
}

// Reached in two ways: from the button, with a question and a fresh display, and from
// StoreVarModel after a new degradation was typed, without either. In both cases the curve is
// rebuilt through the chosen lifetime point and the five points are then read back from it.
void TBatteryForm::OnClickSetHyperbola(bool aClicked) {
  TBattery& b = *Battery;
  if (aClicked && TransferController().RestoreVariables() != 0) return;
  // The point counts from 1 and the arrays from 0. The clamp keeps the index between 0 and 4:
  // point 3 gives index 2, and a number below 1 falls back on the first point.
  const size_t k = static_cast<size_t>(std::clamp(fHyperbolaPoint, 1, 5) - 1);
  const double d = LTSOCDlg[k], n = LTNbCycle[k];
  if (aClicked) {
    const QString ask = QStringLiteral("This will fix a parabola passing by Nb. cycles = ") +
                        BattModelQ(ReStr(n, 0, 0)) + QStringLiteral(" at DOD = ") + BattModelQ(ReStr(d, 0, 2)) +
                        QStringLiteral("\r\n\nDo you really want to do that ? ");
    // Any answer other than yes leaves the degradation and the curve as they were.
    if (MessageBoxSafe(ask, QStringLiteral("Information"), kMbQuestionYesNo) != kIdYes) return;
    // The button asks for the hyperbola itself: the same energy cycled at every depth, without degradation.
    b.NbCycleLossPC = 0;
  }
  b.SetProfil_NBCycle(d, n, b.NbCycleLossPC);
  // The five points are replaced by values of the new curve. StoreVarModel later writes the points
  // back into the curve through SetToNbcycleMax, so points left from before would spoil the curve
  // just built.
  GetFromNbcycleMax();
  // The display is refreshed only for the button. The other call comes from within StoreVarModel,
  // where calling StoreVariables would start the display again inside itself.
  if (aClicked) {
    TransferController().ClearActualSender();
    StoreVariables();
  }
}

// Handles the mouse over the parameter plot: aKind is 0 for a press, 1 for a move and 2 for a
// release. While a point is dragged just the plot is repainted; the rest of the page, with its
// checks and fields, follows at the release.
void TBatteryForm::OnParamsMouse(int aKind, int aX, int aY) {
  TBatteryParamsPlot* p = BatteryParamsPlot.get();
  if (p == nullptr) return;
  // A press with the right button opens the point editor and must not reach OnButtonDown, which
  // would start a drag.
  if (aKind == 0 && fParamsView->PressedButton() == Qt::RightButton) {
    OnParamsRightClick(aX, aY);
    return;
  }
  bool changed = false;
  if (aKind == 0) changed = p->OnButtonDown(aX, aY);
  else if (aKind == 1) changed = p->OnMouseMove(aX, aY);
  // The lines are taken after the press or move was handled, so they describe the point at its new
  // place.
  const std::vector<std::string> lines = p->MouseLabelLines();
  if (aKind == 2) {
    // The flag is read before OnButtonUp, so the result of the drag is known whatever the plot
    // does with its state at the release.
    const bool dragged = p->PointEditModified;
    p->OnButtonUp();
    fMouseLabel->hide();
    if (dragged) {
      p->PointEditModified = false;
      // The five lifetime points follow the dragged curve.
      if (p->PlotKind == bkNbCycle_DOD) GetFromNbcycleMax();
    }
    // A release refreshes the page even if no point was moved. The sender is cleared so that the
    // refresh is not taken for a typed entry.
    TransferController().ClearActualSender();
    StoreVariables();
    return;
  }
  if (changed) fParamsView->Invalidate();
  if (!lines.empty() && p->ButtonDown) {
    fMouseLabel->setText(BattModelQ(lines[0]) + QLatin1Char('\n') + BattModelQ(lines.size() > 1 ? lines[1] : ""));
    // The size has to be settled before the label is placed, because its width and height enter
    // the position.
    fMouseLabel->adjustSize();
    // The label stands 12 pixels to the right of the mouse and 4 above it, but stays inside the
    // view. In a view 360 wide with a label of 100, a mouse at x = 300 would give 312, so the
    // label stops at 260. Near the top the height is held at 0.
    fMouseLabel->move(std::min(aX + 12, std::max(0, fParamsView->width() - fMouseLabel->width())),
                      std::max(0, aY - fMouseLabel->height() - 4));
    fMouseLabel->show();
  }
}

// Opens the point editor on what lies under the mouse. Pending entries are read first; the plot
// then decides whether there is something to edit at that place and fills the edit record. If
// either step fails, no dialog appears.
void TBatteryForm::OnParamsRightClick(int aX, int aY) {
  TBatteryParamsPlot& p = *BatteryParamsPlot;
  TBattPointEdit edit;
  if (TransferController().RestoreVariables() != 0 || !p.OnRightButtonDown(aX, aY, edit)) return;
  TBattPointEditForm form(this);
  form.Prepare(edit);
  int rc = mrCancel;
  if (WhilePointEditOpen) {
    form.show();
    WhilePointEditOpen(form);
    // A dialog left open by the hook is rejected, so that forgetting to answer it counts as a
    // cancel and not as an accepted edit.
    if (form.isVisible()) form.reject();
    rc = form.result();
  } else {
    rc = form.Execute();
  }
  // The edit is applied after OK and nowhere else, with the dialog telling whether the point is to
  // be deleted. If the plot refuses it, the page is not refreshed.
  if (rc != mrOk || !p.ApplyPointEdit(form.Edit, form.DeleteAsked)) return;
  // The change has been dealt with here. Left set, the flag would make the next mouse release in
  // OnParamsMouse pass for the end of a drag.
  p.PointEditModified = false;
  // The five lifetime points follow the edited curve, as after a drag.
  if (p.PlotKind == bkNbCycle_DOD) GetFromNbcycleMax();
  TransferController().ClearActualSender();
  StoreVariables();
}

// Shows the page and settles what follows from the last entry. Both the battery and the parameter
// plot must exist. Steps that react to the sender come before the display that depends on them:
// the plot kind before the boxes beside the plot, and the rebuilt cycle-life curve before the
// lifetime points are written back and checked.
void TBatteryForm::StoreVarModel() {
  TBattery& b = *Battery;
  TBatteryParamsPlot& plot = *BatteryParamsPlot;
  Find<QLabel>("ModelTabComment")->setText(BattModelQ(b.Commercial->Manuf_Model()));
  SetHelpScreen(463);
  const bool li = IsLithium(b.BattTechnol), la = IsLeadAcid(b.BattTechnol);
  Find<QRadioButton>("WholeBattModelRadioB")->setEnabled(b.NCellSerieTot() > 1 || b.NCellParallTot() > 1);
  // Typing one of the open-circuit parameters brings up the curve it influences.
  if (SenderIs("RefVoltageEdit") || SenderIs("SlopeSOCEdit") || SenderIs("TempCoeffEdit")) plot.PlotKind = bkVoc_SOC;
  TTransferController& t = TransferController();
  const struct {
    int ID;
    const char* Box;
    TBattParam Param;
  } defaults[] = {{kBattVHalfSOCId, "RefVoltageCheckB", bpVHalfSOC}, {kBattAlphaSOCId, "SlopeSOCCheckB", bpAlphaSOC},
                  {kBattCoeffTempId, "TempCoeffCBox", bpTempCoeff},  {kBattPeukertId, "PeukertCoeffCheckB", bpPeukert},
                  {kBattSelfDischId, "SelfDischCheckB", bpISelfDisch}, {kBattLifeTimeId, "StaticLifeTimeCheckB", bpLifeTime},
                  {kBattSOCLGId, "IntResSOCBegCheckB", bpSOCGass},   {kBattActivEId, "IntResActivationCheckB", bpActiveERes}};
  // The defaults are asked from the battery at each display, since a change of technology changes
  // them while the dialog is open.
  for (const auto& d : defaults) t.SetDefault(t.GetTransferControl(d.ID), Find<QCheckBox>(d.Box), b.ValDefault(d.Param));
  for (const char* n : {"TempCoeffLabel", "TempCoeffEdit", "TempCoeffULabel", "TempCoeffCBox"})
    Find<QWidget>(n)->setVisible(la);
  // The degradation just typed reshapes the curve through the chosen point. This has to come
  // before SetToNbcycleMax further down, which would otherwise write the former points over the
  // curve.
  if (SenderIs("LTParDegradEdit")) OnClickSetHyperbola(false);
  // The Peukert coefficient stays in view for other technologies but can be changed for lithium
  // alone.
  for (const char* n : {"PeukertCoeffLabel", "PeuKertCoeffEdit", "PeukertCoeffCheckB"}) Find<QWidget>(n)->setEnabled(li);
  // Lithium has the two resistance groups and lead-acid the gassing group; a technology that is
  // neither shows none of the three.
  Find<QGroupBox>("IntResSOCGroupB")->setVisible(li);
  Find<QGroupBox>("InternalResGroupB")->setVisible(li);
  Find<QGroupBox>("GassingGroupB")->setVisible(la);
  // The self-discharge current and its monthly loss, whichever was typed.
  SetEditFormat(kBattSelfDischId, 2, 0, 1000, b.MultCurrent(true) * 1000.0);
  // The battery keeps the current alone. A typed monthly loss is converted into it, in all other
  // cases the loss is derived from it, so the two edits agree after each display. Doing both would
  // write a rounded value back over the one typed.
  if (SenderIs("SelfDischMonthlyEdit")) b.ISelfDischRef = b.SelfDischFromMonthFrac(SelfDischMonth, b.BattTempRef);
  else SelfDischMonth = b.SelfDischMonthFrac(b.BattTempRef);
  Find<QLabel>("SelfDischLabel")
      ->setText(UiText("SelfDischargeCurrent", toCapital) + QLatin1Char(' ') +
                BattModelQ(T("AtXX", {ReStr(b.BattTempRef, 0, 0) + TUnits::UName(uiDegC)})) + QLatin1Char(' '));
  BattHint(this, {"SelfDischLabel", "SelfDischEdit"},
           BattModelQ(T("CorrespondsToDischXXPerMonth",
                        {PercentStr(b.SelfDischMonthFrac(b.BattTempRef) * 100, 0, 1) + "C10 ", T("PerMonth") + ")"})));
  // What the plot's kind shows beside it.
  QLabel* tit = Find<QLabel>("TitProfilLabel");
  // The text is emptied first because its being empty is what hides the information box below; a
  // kind without a text of its own then shows no box.
  tit->clear();
  const double m = b.MultVoltage(true);
  if (plot.PlotKind == bkVoc_SOC) {
    // The model expects a state of charge, so a depth of discharge is turned round first: 0.3
    // becomes 0.7.
    const double s = plot.Options.Voc_XAxisSOC ? plot.Options.Voc_SOCorDOD : 1 - plot.Options.Voc_SOCorDOD;
    // A current of zero gives the open-circuit voltage, here at the battery's reference
    // temperature.
    const double v = b.VBattCell(0, b.BattTempRef, s) * m;
    Find<QLabel>("Voc_SocVLabel")
        ->setText(BattModelQ(ReStr(v, 0, b.BattModeAff == bmByElement ? 3 : 2)) + QStringLiteral(" V at "));
    Find<QLabel>("SOC_forVocULabel")
        ->setText(ComponentUnit(uiPCent) + (plot.Options.Voc_XAxisSOC ? QStringLiteral(" SOC") : QStringLiteral(" DOD")));
  } else if (plot.PlotKind == bkSelfDisch_Temp) {
    tit->setText(QLatin1Char(' ') +
                 BattModelQ(T("CorrFactorBasicValXX", {ReStr(b.ISelfDischRef * 1000, 0, 1) + " " + TUnits::UName(uimA)})) +
                 QStringLiteral(", ") +
                 BattModelQ(T("GivenAtXX", {ReStr(b.BattTempRef, 0, 0) + TUnits::UName(uiDegC) + "."})) +
                 QLatin1Char(' '));
  } else if (plot.PlotKind == bkResInt_Temp) {
    tit->setText(UiText("CorrFactorRefRes") + QStringLiteral(", ") + UiText("AsFunctionOfTemper"));
  }
  QGroupBox* info = Find<QGroupBox>("TitProfilInfoPanel");
  QGroupBox* voc = Find<QGroupBox>("Voc_SocGroupB");
  QGroupBox* cur = Find<QGroupBox>("DisplayModeCurrentGroupB");
  QGroupBox* cyc = Find<QGroupBox>("NbCycleInfoGroupB");
  info->setVisible(!tit->text().isEmpty());
  voc->setVisible(plot.PlotKind == bkVoc_SOC);
  // Both capacity kinds are tested because the switch between hours and amperes takes place at the
  // end of this method.
  cur->setVisible(plot.PlotKind == bkCapa_DischRateH || plot.PlotKind == bkCapa_DischRateA);
  cyc->setVisible(plot.PlotKind == bkNbCycle_DOD);
  tErrorRec rec;
  if (plot.PlotKind == bkNbCycle_DOD) {
    // The points from the edits go into the curve before it is checked, so the check and the
    // energy shown beside it concern the values in view.
    SetToNbcycleMax();
    WriteLogMsg(b.NbCycleMax->DisplayStr(0, 1, 2, 1, 1), "TBatteryForm", "StoreVarModel", ltDev);
    rec = b.VerifNbCycleProfile();
    Find<QLabel>("NbCyclesInfoVLabel")
        ->setText(BattModelQ(ReStr(b.LifeTotalEnergy(0.6), 0, 0)) + QLatin1Char(' ') + ComponentUnit(uikWh));
  }
  // A complaint about the cycle-life curve has priority. The check of the whole battery runs when
  // the curve was not tested or gave neither error nor warning, so its result does not replace a
  // message already found.
  if (!rec.HasErrorOrWarning()) rec = b.VerifBattery(tErrOptions{}, ecNone);
  QGroupBox* warn = Find<QGroupBox>("WarningModelPanel");
  QLabel* wl = Find<QLabel>("WarningModelLabel");
  wl->setText(BattModelQ(rec.EMessage));
  wl->setStyleSheet(QStringLiteral("color: %1").arg(ComponentSeverityColor(rec).name()));
  const bool shown = rec.HasErrorOrWarning();
  warn->setVisible(shown);
  // A message takes the place of the boxes about the plot: those made visible above are hidden
  // again, so the order of the two steps matters.
  if (shown) {
    tit->clear();
    for (QGroupBox* g : {info, voc, cur, cyc}) g->hide();
  }
  // A capacity plot follows the unit chosen for the discharge rates.
  const bool amps = GlobalUnits && GlobalUnits->BatDischRateUnit == uiDisch_Amps;
  // The profile button asks for the kind in hours, and this turns it into the one in amperes when
  // that unit is chosen, or back again after a change of unit. Without shared units, hours apply.
  if (amps && plot.PlotKind == bkCapa_DischRateH) plot.PlotKind = bkCapa_DischRateA;
  if (!amps && plot.PlotKind == bkCapa_DischRateA) plot.PlotKind = bkCapa_DischRateH;
}

// Writes the captions that depend on the language, by object name. The caption of the
// self-discharge current is missing on purpose of the display: StoreVarModel writes it, since it
// names the battery's own reference temperature.
void TBatteryForm::SetTextsModel() {
  const QString prof = UiText("Profile", toCapital);
  for (const TBattProfileButton& b : kBattProfileButtons) BattCaption(this, b.Name, prof);
  BattCaption(this, "LifeTimeBtn", prof);
  const struct {
    const char* Name;
    const char* Key;
    bool Cap;
  } keys[] = {{"PerElementModelRadioB", "PerElement", true}, {"WholeBattModelRadioB", "WholeBattery", true},
              {"OpenCircuitGroupB", "OpenCircuitVoltage", true}, {"CapacityGroupB", "Capacity", true},
              {"GassingFunctionLabel", "GassingOverVBehaviour", true},
              {"MaxGassVoltageLabel", "SOCeq1_MaxVoltage", false},
              {"InternalResGroupB", "InternalResTempFact", true}, {"LifeTimeGroupB", "Lifetime", true},
              {"StaticLifeTimeULabel", "Years", false}, {"SelfDischargeGroupB", "SelfDischarge", true},
              {"Voc_SocGroupB", "OpenCircuitVoltage", true}, {"Voc_XaxisLabel", "X_axis", true},
              {"DisplayModeCurrentGroupB", "DisplayMode", true}, {"DischRateUnitsLabel", "DischargeRateMode", true},
              {"CapaCorrLabel", "Value", true}, {"DisplayModeTempGroupB", "DisplayMode", true},
              {"TechnLimitsLabel", "TechnologicalLimits", false}, {"TempCorrLabel", "Value", true},
              {"NbCycleInfoGroupB", "RealisticModelDOD", false}, {"NbCyclesInfoLabel", "FullBatteryStoredEn", false},
              {"ModelTabDescrLabel", "Description", true}, {"VocDefaultLabel", "Default", true}};
  // The third column of the table says whether the text starts with a capital; without it the flag
  // passed is 0.
  for (const auto& k : keys) BattCaption(this, k.Name, UiText(k.Key, k.Cap ? toCapital : 0));
  BattCaption(this, "Voc_SOCLabel", UiText("OpenCircuitVoltage", toCapital) + QStringLiteral(" vs SOC"));
  BattCaption(this, "IntResSOCLabel", UiText("InternalResistance", toCapital) + QStringLiteral(" vs SOC"));
  BattCaption(this, "CapaDischCurrLabel",
              UiText("Capacity", toCapital) + QStringLiteral(" vs ") + UiText("DischargeRate", toCapital));
  BattCaption(this, "CapavsTempLabel",
              UiText("Capacity", toCapital) + QStringLiteral(" vs ") + UiText("Temperature", toCapital));
  BattCaption(this, "LifeTimeLabel", UiText("Lifetime", toCapital) + QStringLiteral(" vs ") + UiText("DepthOfDischarge"));
  BattCaption(this, "SelfDischTempLabel",
              UiText("SelfDischarge", toCapital) + QStringLiteral(" vs ") + UiText("Temperature"));
  BattCaption(this, "IntResTempLabel", UiText("InternalResistance", toCapital) + QStringLiteral(" vs ") +
                                           UiText("T_Short", toCapital) + ComponentUnit(uiDegC));
  BattCaption(this, "IntResSOCGroupB", UiText("EndOfCharge", toCapital) + QStringLiteral(": ") +
                                           UiText("ResistanceIncrease"));
  BattCaption(this, "GassingGroupB", UiText("EndOfCharge", toCapital) + QStringLiteral(": ") +
                                         UiText("GassingOvervoltage"));
  BattCaption(this, "GassingInfoLabel", UiText("GassingAmplitude") + QLatin1Char('\n') + UiText("GassingVoltage"));
  // The temperature is a fixed 20 degrees here, unlike that of the self-discharge, and does not
  // follow the battery's reference temperature.
  BattCaption(this, "StaticLifeTimeLabel", UiText("StaticLifetime", toCapital) + QLatin1Char(' ') +
                                               BattModelQ(T("AtXX", {"20" + TUnits::UName(uiDegC)})) + QLatin1Char(' '));
  BattCaption(this, "IntResSOCBegULabel", ComponentUnit(uiPCent));
  BattCaption(this, "IntResActivationULabel", ComponentUnit(uiKJ_mol));
  BattCaption(this, "LTParDegradULabel", ComponentUnit(uiPCent));
  BattCaption(this, "SelfDischULabel", ComponentUnit(uimA));
  BattCaption(this, "SelfDischMonthlyULabel", ComponentUnit(uiPCent) + QLatin1Char('/') + UiText("Month"));
  // This text and the two below are written out instead of being looked up by key, so they stay
  // the same whatever language is set.
  BattCaption(this, "LTParDegrad2Label", QStringLiteral("at 100% DOD"));
  BattCaption(this, "LTParLossDODGroupB", QStringLiteral("Loss f(DOD)"));
  BattCaption(this, "LTParSetHyperbolaBtn", QStringLiteral("Set hyperbola"));
  BattHint(this, {"ScaleXUpUpDown"}, UiText("XScaling", toCapital));
}

}  // namespace tarvik::ui
