/*
 * Lets the user try out a controller's six switching thresholds against the battery's curves, on a
 * private copy of the controller. Prepare makes the copy and has to run before the dialog opens;
 * OnExecute then works out the study's currents and temperature, creates the plot and binds the
 * controls. From there a change to a bound value leads to StoreVariables, which converts between
 * voltages and states of charge, checks the result and redraws. The Plot member carries the
 * currents and the temperature shared by the conversions, the check and the drawing. CanClose
 * compares the copy with the caller's controller and writes the new thresholds back if the user
 * agrees.
 */
#include "ui/components/controller/regul_threshold_form.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"
#include "plot/content/curve_set_plot.h"
#include "plot/storage/battery_plots.h"
#include "ui/components/controller/controller_rules.h"
#include "ui/components/controller/controller_widgets.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_controller.h"

namespace tarvik::ui {

namespace {

// The study's display choices: per cell or per pack, the thresholds at the reference or the battery's temperature.
constexpr int kThrByCellId = 101, kThrByPackId = 102, kThrShowVRefId = 108, kThrShowVEffId = 109;

// Stems of the object names, in the order of TThreshIndex. The constructor adds "Edit", "CheckB",
// "SOCLabel" and "SOCEdit" to them, OnExecute binds by the same names, and StoreVariables
// recognises the edit that was changed by them.
constexpr const char* kRtfThreshNames[6] = {"ChargeDisconnect", "ChargeReconnect", "DischDisconnect",
                                            "DischReconnect", "BkUpConnect", "BkUpDisconnect"};
constexpr const char* kRtfThreshKeys[6] = {"Disconnect", "Reconnect", "Disconnect", "Reconnect", "BackUpON", "Disconnect"};
// The first three are starting points of runs: voltages take 111 to 116, states of charge 121 to
// 126, and the currents 105 to 107, right below kThrShowVRefId at 108. A further current or a
// moved id must not run into its neighbours.
constexpr int kRtfVoltId = 111, kRtfSOCId = 121, kRtfTempId = 103, kRtfCoeffId = 104, kRtfCurrentId = 105;

}  // namespace

// Lays out the controls without a controller: nothing here may touch ControllerDlg, which exists
// only after Prepare. Values, ranges and defaults follow in OnExecute, which finds the controls by
// the names given here.
TRegulThresholdForm::TRegulThresholdForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("RegulThresholdForm")) {
  setObjectName(QStringLiteral("RegulThresholdForm"));
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* show = NewCaptioned<QGroupBox>(*this, this, QStringLiteral("ShowElemGroupB"), {"Values", toCapital});
  auto* sl = new QHBoxLayout(show);
  sl->addWidget(NewCaptioned<QRadioButton>(*this, show, QStringLiteral("PerElementRadioB"), {"PerElement", toCapital}));
  sl->addWidget(NewCaptioned<QRadioButton>(*this, show, QStringLiteral("BatteryPackRadioB"), {"BatteryPack", toCapital}));
  left->addWidget(show);
  auto* cond = NewCaptioned<QGroupBox>(*this, this, QStringLiteral("ConditionsGroupB"), "TemperatureConditions");
  auto* cg = new QGridLayout(cond);
  AddEditRow(cg, 0, {"BatteryTemperature", toCapital}, TRowUnit(uiDegC), QStringLiteral("BatteryTempEdit"), kCtlEditDigits);
  cg->addWidget(NewCaptioned<QCheckBox>(*this, cond, QStringLiteral("BatteryTempCheckB"), {"Reference_Abbrev", toCapital}),
                0, 3);
  // The unit of this row is left open because it is a compound of two units, and SetTextLanguage
  // writes it.
  AddEditRow(cg, 1, "ControllerTempCoeff", TRowUnit::Later(), QStringLiteral("ControlTempCoeffEdit"), kCtlEditDigits);
  cg->addWidget(
      NewCaptioned<QCheckBox>(*this, cond, QStringLiteral("ControlTempCoeffCheckB"), {"Effective_Abbrev", toCapital}), 1,
      3);
  // UpDownColumn hands back its two buttons through fTempUp and fTempDown. OnExecute needs them to
  // attach the steps of 5 for the temperature and 0.5 for the coefficient.
  cg->addWidget(UpDownColumn(cond, "BatteryTempUpDown", fTempUp, fTempDown), 0, 4);
  cg->addWidget(UpDownColumn(cond, "ControlTempCoeffUpDown", fCoeffUp, fCoeffDown), 1, 4);
  left->addWidget(cond);
  // The three sides' thresholds and the choice of the voltages shown, in one frame.
  auto* thresholds = NewCaptioned<QGroupBox>(*this, this, QStringLiteral("ThresholdsGroupB"),
                                             "ThresholdsDefinitions");
  auto* tl = new QVBoxLayout(thresholds);
  const char* groups[3] = {"ChargingGroupB", "DischargingGroupB", "BackUpGroupB"};
  const char* currents[3] = {"ChargingCurrent", "DischargingCurrent", "BackUpCurrent"};
  // The current's default box: the charging current at STC, the users' needs, the genset's.
  const struct {
    const char* Name;
    TTextKey Caption;
  } defaults[3] = {{"ChargingCurrentCheckB", {"STC", toCapital}},
                   {"LoadDefaultCheckB", "UsersNeeds_Short2"},
                   {"GensetDefaultCheckB", {"Genset", toCapital}}};
  const char* hours[3] = {"ChargingHoursVLabel", "DischargingHoursVLabel", "BackUpHoursVLabel"};
  // Side g takes the thresholds g * 2 and g * 2 + 1, so the groups, currents, defaults and hours
  // tables must keep the order charging, discharging, back-up. For g = 2 and k = 1 the index is 5,
  // which makes the row of BkUpDisconnectEdit.
  for (int g = 0; g < 3; ++g) {
    auto* box = NewNamed<QGroupBox>(thresholds, QLatin1String(groups[g]));
    auto* bg = new QGridLayout(box);
    AddEditRow(bg, 0, currents[g], uiA, QLatin1String(currents[g]) + QStringLiteral("Edit"), kCtlEditDigits);
    bg->addWidget(NewCaptioned<QCheckBox>(*this, box, QLatin1String(defaults[g].Name), defaults[g].Caption), 0, 3);
    bg->addWidget(NewNamed<QLabel>(box, QLatin1String(hours[g])), 0, 4);
    for (int k = 0; k < 2; ++k) {
      const std::string n = kRtfThreshNames[g * 2 + k];
      AddEditRow(bg, 1 + k, kRtfThreshKeys[g * 2 + k], uiV, QString::fromStdString(n) + QStringLiteral("Edit"),
                 kCtlEditDigits);
      // This box stays hidden but is still needed: the voltage's default value is attached to it
      // in OnExecute and renewed in StoreVariables.
      auto* thresholdDefault = NewNamed<QCheckBox>(box, QString::fromStdString(n + "CheckB"));
      bg->addWidget(thresholdDefault, 1 + k, 3);
      thresholdDefault->hide();
      bg->addWidget(NewNamed<QLabel>(box, QString::fromStdString(n + "SOCLabel")), 1 + k, 4);
      bg->addWidget(CtlEdit(box, QString::fromStdString(n + "SOCEdit")), 1 + k, 5);
    }
    tl->addWidget(box);
  }
  auto* def = NewCaptioned<QGroupBox>(*this, thresholds, QStringLiteral("VThreshDefGroupB"), "VoltageThreshDisplay");
  auto* dl = new QHBoxLayout(def);
  dl->addWidget(NewCaptioned<QRadioButton>(*this, def, QStringLiteral("VThreshRefRadioB"), "AtReferenceBattTemp"));
  dl->addWidget(NewCaptioned<QRadioButton>(*this, def, QStringLiteral("VThreshEffRadioB"), "CorrForBatteryTemp"));
  tl->addWidget(def);
  left->addWidget(thresholds);
  left->addWidget(CtlStatusPanel(this, "ErrorPanel", "ErrorLabel"));
  fError = CtlFind<QLabel>(this, "ErrorLabel");
  auto* buttons = new QHBoxLayout;
  auto* help = ComponentHelpButton(this, *this, 445, "ControlHelpBtn");
  buttons->addWidget(help);
  buttons->addStretch(1);
  AddButtonRow(buttons, brOKCancel);
  left->addLayout(buttons);
  left->addStretch(1);
  h->addLayout(left);
  // The pane starts without a plot, since the battery and the controller to draw are not known
  // until the dialog is run.
  fImage = new TComponentPlotPane(this, nullptr);
  fImage->setObjectName(QStringLiteral("BattThreshImage"));
  h->addWidget(fImage, 1);
  resize(980, 640);
}

// The pane is a child widget, deleted by the Qt base class after this form's own members, fView
// among them, are gone. Taking the plot off here keeps the pane from holding a pointer to a
// destroyed plot in between.
TRegulThresholdForm::~TRegulThresholdForm() { fImage->SetPlot(nullptr); }

// Must be called before the dialog runs, by Execute or by a caller that shows the form in another
// way. aController is copied at once and its pointer kept for CanClose, so it may not be null and
// has to outlive the dialog. aVCalcul may be null, which means a study outside a variant.
void TRegulThresholdForm::Prepare(const TObjPV* aVCalcul, TSAController* aController) {
  // The caller's controller is studied within a variant too: the system dialog hands the controller of the
  // sub-array the user selected (not always the effective one), the controller dialog the one it edits.
  VCalculIN = aVCalcul;
  ControllerIN = aController;
  ControllerDlg = std::make_unique<TSAController>();
  ControllerDlg->CopyInst(*aController);
}

int TRegulThresholdForm::Execute(const TObjPV* aVCalcul, TSAController* aController) {
  Prepare(aVCalcul, aController);
  return TFormAnc::Execute();
}

// Brings the three forms of the thresholds into agreement when the study opens. The source is the
// kind the controller specifies: states of charge give both voltages, otherwise the reference
// voltages give the states of charge and the effective voltages. It reads the currents and the
// temperature from Plot, so these must be set before the call.
void TRegulThresholdForm::DeriveAtStudyTemperature() {
  TSAController& c = *ControllerDlg;
  if (c.SpecSOCThresholds()) {
    c.SetVEffFromSOCThresholds(c.BatterieReg, Plot.ICharge, Plot.IDischarge, Plot.IChargeBUp, Plot.TRefPlot);
    c.SetVRefFromSOCThresholds(c.BatterieReg, Plot.ICharge, Plot.IDischarge, Plot.IChargeBUp, Plot.TRefPlot);
  } else {
    c.SetSOCFromVRefThresholds(c.BatterieReg, Plot.ICharge, Plot.IDischarge, Plot.IChargeBUp, Plot.TRefPlot);
    c.SetVEffFromVRefThresholds(c.BatterieReg, Plot.TRefPlot);
  }
}

// Prepares the study in a fixed order: currents per pack, temperature and cell count first, then
// the conversion that reads them, then the controls' ranges and defaults, and the first refresh at
// the end.
void TRegulThresholdForm::OnExecute() {
  TSAController& c = *ControllerDlg;
  fView = std::make_unique<TBattControlPlot>(tPlotMode::pmImage, "Controller Thresholds", c.BatterieReg, &c, Plot);
  fImage->SetPlot(fView.get());
  auto* discharging = CtlFind<QGroupBox>(this, "DischargingGroupB");
  discharging->setVisible(c.IMax_DischSpec != -9999);
  discharging->setStyleSheet(QStringLiteral("QGroupBox#DischargingGroupB::title { color: #FF8000; }"));
  // A controller may serve several packs in parallel, while the study looks at the current of one:
  // 90 A over 3 packs is studied as 30 A. A count of 0 is taken as 1, as this number is a divisor
  // for the currents, their limits and their defaults.
  if (VCalculIN != nullptr) NBattController = c.NBattPackParall() > 0 ? c.NBattPackParall() : 1;
  // The captions say "per battery" when the variant's system has several strings in parallel.
  NBattParallSyst = 1;
  if (const auto* v = StorageVariantViewOf(VCalculIN); v != nullptr && v->Systeme() != nullptr)
    NBattParallSyst = std::max<int>(1, v->Systeme()->NBattParall());
  Plot.ICharge = c.IRef_Charging / NBattController;
  Plot.IDischarge = c.IRef_Discharging / NBattController;
  Plot.IChargeBUp = c.IRef_BackUp / NBattController;
  Plot.TRefPlot = c.RegTempBRef;
  Plot.NElemTot = c.NElemBatterie();
  NElemPlt = Plot.NElemTot;
  DeriveAtStudyTemperature();
  // The dialog opens with the effective voltages, those corrected for the battery temperature.
  ShowVRef = false;
  const TStorageSystemView* system = StorageVariantViewOf(VCalculIN) != nullptr ? StorageVariantViewOf(VCalculIN)->Systeme()
                                                                                : nullptr;
  if (VCalculIN != nullptr) {
    // The pack studied is the system's: its batteries in series, each of its cells in series.
    const TBattery* battery = system != nullptr && system->Batterie() != nullptr ? system->Batterie() : c.BatterieReg;
    // Within a variant the cell count comes from the system and replaces the one taken from the
    // controller above: a battery of 6 cells with 4 batteries in series gives 24. With no system,
    // no battery or nothing in series, the controller's count stays.
    if (system != nullptr && battery != nullptr && system->NBattSerie() > 0) {
      Plot.NElemTot = battery->NCellSerie * system->NBattSerie();
      NElemPlt = Plot.NElemTot;
    }
    // The charging current is kept aside because the next line overwrites it, and the three
    // roundings have to be made against the same unrounded value.
    const double ich = Plot.ICharge;
    Plot.ICharge = CtlRoundStudyCurrent(Plot.ICharge, ich);
    Plot.IDischarge = CtlRoundStudyCurrent(Plot.IDischarge, ich);
    Plot.IChargeBUp = CtlRoundStudyCurrent(Plot.IChargeBUp, ich);
  }
  // The edits accept up to twice the controller's limit, per pack: a limit of 60 A with 2 packs
  // allows 60 A. If the limit comes out as zero or negative, the bindings below use 1e6 instead,
  // so that the range does not collapse.
  const double maxCh = 2 * c.ILimCharging(VCalculIN, 5) / NBattController;
  const double maxDis = 2 * c.ILimDisCharging(VCalculIN, 5) / NBattController;
  const double maxBk = 2 * c.ILimBackUp(VCalculIN, 5) / NBattController;
  TTransferController& t = TransferController();
  t.AddRecRadioButton(kThrByCellId, bmByElement, c.RegModeAff, CtlFind<QRadioButton>(this, "PerElementRadioB"));
  t.AddRecRadioButton(kThrByPackId, bmPackBatt, c.RegModeAff, CtlFind<QRadioButton>(this, "BatteryPackRadioB"));
  auto* temp = t.AddRecReal(kRtfTempId, 6, 0, 0, 80, 1, Plot.TRefPlot, CtlFind<QLineEdit>(this, "BatteryTempEdit"));
  t.SetDefault(temp, CtlFind<QCheckBox>(this, "BatteryTempCheckB"), c.RegTempBRef);
  t.AttachUpDown(temp, fTempUp, fTempDown, 5);
  Plot.TRefPlot = c.RegTempBRef;
  auto* coeff = t.AddRecReal(kRtfCoeffId, 6, 1, 0, 0, 1, c.RegCoeffTemp, CtlFind<QLineEdit>(this, "ControlTempCoeffEdit"));
  t.SetDefault(coeff, CtlFind<QCheckBox>(this, "ControlTempCoeffCheckB"), c.RegCoeffTemp);
  t.AttachUpDown(coeff, fCoeffUp, fCoeffDown, 0.5);
  auto* ich = t.AddRecReal(kRtfCurrentId, 6, 1, 0, maxCh > 0 ? maxCh : 1e6, 1, Plot.ICharge,
                           CtlFind<QLineEdit>(this, "ChargingCurrentEdit"), tcoForceMinMaxNoMsg);
  t.SetDefault(ich, CtlFind<QCheckBox>(this, "ChargingCurrentCheckB"), c.IRefCharging(VCalculIN, 0) / NBattController);
  // Discharging currents are negative, so the range is mirrored: with maxDis at 40 it runs from
  // -40 to 0. The default is negated for the same reason.
  auto* idis = t.AddRecReal(kRtfCurrentId + 1, 6, 1, maxDis > 0 ? -maxDis : -1e6, 0, 1, Plot.IDischarge,
                            CtlFind<QLineEdit>(this, "DischargingCurrentEdit"), tcoForceMinMaxNoMsg);
  t.SetDefault(idis, CtlFind<QCheckBox>(this, "LoadDefaultCheckB"), -c.IRefDisCharging(VCalculIN, 0) / NBattController);
  auto* ibk = t.AddRecReal(kRtfCurrentId + 2, 6, 1, 0, maxBk > 0 ? maxBk : 1e6, 1, Plot.IChargeBUp,
                           CtlFind<QLineEdit>(this, "BackUpCurrentEdit"), tcoForceMinMaxNoMsg);
  t.SetDefault(ibk, CtlFind<QCheckBox>(this, "GensetDefaultCheckB"), c.IRefBackUp(VCalculIN, 0) / NBattController);
  // The two radio buttons stand for the two values of ShowVRef, true for the reference voltages
  // and false for the effective ones.
  t.AddRecBoolean(kThrShowVRefId, true, ShowVRef, CtlFind<QRadioButton>(this, "VThreshRefRadioB"));
  t.AddRecBoolean(kThrShowVEffId, false, ShowVRef, CtlFind<QRadioButton>(this, "VThreshEffRadioB"));
  TSAController* cp = &c;
  for (int k = 0; k < 6; ++k) {
    const auto ti = static_cast<TThreshIndex>(k);
    const std::string n = kRtfThreshNames[k];
    // One edit serves two fields, so it is bound through a pair of functions that look at ShowVRef
    // at each access instead of to a variable. They hold the address of the controller copy, so
    // the copy must not be replaced, as a new call of Prepare would do, while these bindings are
    // in use.
    auto* volt = t.AddRecReal(
        kRtfVoltId + k, 6, 2, 0, 0, 1, [this, cp, ti] { return ShowVRef ? cp->VRefAt(ti) : cp->VEffAt(ti); },
        [this, cp, ti](double x) { (ShowVRef ? cp->VRefAt(ti) : cp->VEffAt(ti)) = x; }, CtlFind<QLineEdit>(this, (n + "Edit").c_str()));
    // Its hidden default box; the refresh sets the default at the temperature shown.
    t.SetDefault(volt, CtlFind<QCheckBox>(this, (n + "CheckB").c_str()),
                 c.DefaultValue(static_cast<uint8_t>(k + 1), false, c.AssocBattTechnol(), 0));
    t.AddRecReal(kRtfSOCId + k, 6, 2, 0, 0, 1, c.SOCAt(ti), CtlFind<QLineEdit>(this, (n + "SOCEdit").c_str()));
  }
  // A back-up the controller does not control is studied only when the variant's system runs one.
  CtlFind<QGroupBox>(this, "BackUpGroupB")
      ->setVisible(c.HasBackUpControl() || (c.UsesBackUp() && system != nullptr && system->UsesBackUp()));
  SetHelpScreen(445);
  // The refresh is hooked in once the controls are bound, because StoreVariables relies on those
  // bindings. The direct call that follows fills the dialog for the first time.
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  StoreVariables();
}

// Refreshes the study after a change. The sender decides which values were entered and which are
// to be derived. Calls that come before Prepare are ignored, as are calls made while a refresh is
// running, since updating the controls can itself report changes.
void TRegulThresholdForm::StoreVariables() {
  if (!ControllerDlg || fRefreshing) return;
  fRefreshing = true;
  TSAController& c = *ControllerDlg;
  TTransferController& t = TransferController();
  if (c.BatterieReg != nullptr) c.BatterieReg->BattModeAff = c.RegModeAff;
  NElemPlt = c.RegModeAff == bmByElement ? 1 : Plot.NElemTot;
  const QString per = NBattParallSyst > 1 ? QStringLiteral(" (per battery)") : QString();
  CtlFind<QGroupBox>(this, "ChargingGroupB")->setTitle(UiText("ChargingConditions") + per);
  CtlFind<QGroupBox>(this, "DischargingGroupB")->setTitle(UiText("DischargingConditions") + per);
  CtlFind<QGroupBox>(this, "BackUpGroupB")->setTitle(UiText("BackUpGenset") + per);
  for (const char* n : {"ChargingCurrentCheckB", "LoadDefaultCheckB", "GensetDefaultCheckB"}) CtlFind<QWidget>(this, n)->setVisible(VCalculIN != nullptr);
  const double c10 = c.BatterieReg != nullptr ? c.BatterieReg->CapNomC10 : 0;
  // The discharging current is negated so that the three rates come out positive.
  const double cur[3] = {Plot.ICharge, -Plot.IDischarge, Plot.IChargeBUp};
  const char* hours[3] = {"ChargingHoursVLabel", "DischargingHoursVLabel", "BackUpHoursVLabel"};
  for (int g = 0; g < 3; ++g) {
    auto* l = CtlFind<QLabel>(this, hours[g]);
    l->setVisible(VCalculIN == nullptr);
    // The current is shown as a rate of the battery's C10 capacity: 500 Ah at 20 A reads "C10/25".
    // A current of practically zero gives an empty text instead of a division by zero.
    l->setText(std::fabs(cur[g]) > 1e-9 ? QStringLiteral("C10/") + ComponentNum(c10 / cur[g], 0) + QLatin1Char(' ') +
                                              UiText("Hours")
                                        : QString());
  }
  const TCtlThreshDisplay disp = CtlThreshDisplay(c.RegModeAff, Plot.NElemTot);
  const TBattTechnol tech = c.AssocBattTechnol();
  // Decimals and multiplier follow the choice per cell or per pack. The default has to be taken at
  // the same temperature as the voltage in the edit, the reference one or that of the study, or
  // the two could not be compared.
  for (int k = 0; k < 6; ++k)
    if (auto* b = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(kRtfVoltId + k))) {
      b->SetParams(6, disp.NDec, 0, 0, disp.Mult);
      b->SetDefault(b->DefaultCtrl(), c.DefaultValue(static_cast<uint8_t>(k + 1), false, tech,
                                                     ShowVRef ? c.RegTempBRef : Plot.TRefPlot));
    }
  // Reference and effective voltages differ through the temperature correction, so the choice
  // between them is offered only when the temperatures are apart: with a reference of 20 degrees
  // it is hidden at 20.4 and shown at 21.
  CtlFind<QGroupBox>(this, "VThreshDefGroupB")->setVisible(std::fabs(Plot.TRefPlot - c.RegTempBRef) > 0.5);
  QWidget* s = t.ActualSender();
  const QString sn = s != nullptr ? s->objectName() : QString();
  const bool bySOC = sn.endsWith(QStringLiteral("SOCEdit"));
  const bool byCond = sn == QStringLiteral("BatteryTempEdit") || sn == QStringLiteral("ControlTempCoeffEdit") ||
                      sn == QStringLiteral("ChargingCurrentEdit") || sn == QStringLiteral("DischargingCurrentEdit") ||
                      sn == QStringLiteral("BackUpCurrentEdit");
  bool byVolt = false;
  // The whole name is compared, so ChargeDisconnectEdit counts as a voltage while
  // ChargeDisconnectSOCEdit does not. Without a matching sender, as after a change of display, no
  // conversion is made and the thresholds stay as they are.
  for (const char* n : kRtfThreshNames) byVolt = byVolt || sn == QLatin1String(n) + QStringLiteral("Edit");
  // When a condition changes, the states of charge are held and the voltages follow, just as when
  // a state of charge is typed in. The reference voltages come second because they are derived
  // from the new effective ones.
  if (byCond || bySOC) {
    c.SetVEffFromSOCThresholds(c.BatterieReg, Plot.ICharge, Plot.IDischarge, Plot.IChargeBUp, Plot.TRefPlot);
    c.SetVRefFromVEffThresholds(c.BatterieReg, Plot.TRefPlot);
  } else if (byVolt) {
    // ShowVRef tells which voltage the user has just typed, so the other one is derived from it.
    // The effective voltages must be up to date before the next step, which computes the states of
    // charge from them.
    if (ShowVRef) c.SetVEffFromVRefThresholds(c.BatterieReg, Plot.TRefPlot);
    else c.SetVRefFromVEffThresholds(c.BatterieReg, Plot.TRefPlot);
    c.SetSOCFromVEffThresholds(c.BatterieReg, Plot.ICharge, Plot.IDischarge, Plot.IChargeBUp, Plot.TRefPlot);
  }
  // isVisibleTo is used because the first refresh can come before the dialog is on screen, when
  // isVisible would be false for a group that is going to be shown. The back-up thresholds are
  // thus checked exactly when their group is part of the study.
  const tErrorRec rec = c.VerifController(tErrOptions{}, ecNone, nullptr, CtlFind<QGroupBox>(this, "BackUpGroupB")->isVisibleTo(this),
                                          Plot.ICharge, Plot.IDischarge, Plot.IChargeBUp, Plot.TRefPlot, 0);
  if (rec.HasErrorOrWarning()) {
    fError->setText(QString::fromStdString(rec.EMessage));
    fError->setStyleSheet(QStringLiteral("color: %1").arg(ComponentSeverityColor(rec).name()));
  } else {
    fError->setText(UiText("YouCanPlayParameters", toCapital));
    fError->setStyleSheet(QStringLiteral("color: #8000FF"));
  }
  // Redraw and update of the controls come after the conversions, so both show values that agree.
  // fRefreshing is released only afterwards, to keep the controls' own changes from starting
  // another pass.
  fImage->Invalidate();
  t.StoreVariables();
  fRefreshing = false;
}

// Decides what becomes of the study when the dialog closes. The result is mrOk on every path, so
// declining the question does not keep the dialog open: it leaves the caller's controller as it
// was.
int TRegulThresholdForm::CanClose() {
  TSAController& c = *ControllerDlg;
  TSAController& in = *ControllerIN;
  const uint32_t diff = c.IsEqual(in, 0xFFFFFFFFu, true);
  // Despite its name IsEqual returns a mask of the differences, with 0 for none. The mask 0xFF000
  // picks out bits 12 to 19, and a difference outside them closes the dialog without a question
  // and without writing anything back.
  if ((diff & 0xFF000u) == 0) return mrOk;
  const bool adjustable = in.IsUniversal() || in.HasAdjustableThresholds();
  const QString text = UiText("YouHaveModifiedThresholds", toCapital) + QLatin1Char('\n') +
                       UiText(adjustable ? "DoYouReallyWantKeepModif" : "AdjustThresholdInfo", toCapital);
  const bool yes = UiMessages().Ask(this, text, UiText("Info", toCapital));
  if (!yes) return mrOk;
  if (!adjustable) {
    // A controller with fixed thresholds keeps its control mode: what changes is that its thresholds were adjusted.
    in.SetModifVal(1);
    in.AreThreshAdjusted = true;
  }
  // Only the kind of thresholds the copy specifies is handed over: states of charge alone, or the
  // reference and effective voltages.
  if ((diff & kCtlThreshVoltBits) != 0) {
    for (int k = 0; k < 6; ++k) {
      const auto ti = static_cast<TThreshIndex>(k);
      if (c.SpecSOCThresholds()) {
        in.SOCAt(ti) = c.SOCAt(ti);
      } else {
        in.VRefAt(ti) = c.VRefAt(ti);
        // The effective voltage is worked out anew from the reference at the caller's own battery
        // temperature. The copy's effective value belongs to the temperature of the study and
        // would be wrong there.
        in.VEffAt(ti) = c.GetVThreshEffFromRef(in.TempBEff, c.VRefAt(ti));
      }
    }
    in.IRef_Charging = Plot.ICharge;
    in.IRef_Discharging = Plot.IDischarge;
    in.IRef_BackUp = Plot.IChargeBUp;
  }
  return mrOk;
}

void TRegulThresholdForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("ContrThresholdParam"));
  // The two default boxes give back the controller's own values: their hints say whose.
  CtlFind<QCheckBox>(this, "BatteryTempCheckB")
      ->setToolTip(UiText("ReferenceBatteryTemp", toCapital | toSpaceAfter) + UiText("DefinedInTheContr", toBrackets));
  CtlFind<QCheckBox>(this, "ControlTempCoeffCheckB")->setToolTip(UiText("EffecDefInContr"));
  RowUnit(CtlFind<QLineEdit>(this, "ControlTempCoeffEdit"))
      ->setText(ComponentUnit(uimV) + QLatin1Char('/') + ComponentUnit(uiDegC));
  for (const char* n : kRtfThreshNames)
    CtlFind<QLabel>(this, (std::string(n) + "SOCLabel").c_str())->setText(QStringLiteral("SOC"));
  // The casts give the braced list a single element type, and the test covers a scale control that
  // the pane does not have.
  for (QWidget* w : {static_cast<QWidget*>(fImage->ScaleYUpDown()), static_cast<QWidget*>(fImage->ScaleYLUpDown())})
    if (w != nullptr) w->setToolTip(UiText("YScaling", toCapital));
}

}  // namespace tarvik::ui
