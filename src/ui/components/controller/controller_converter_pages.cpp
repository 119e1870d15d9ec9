// The controller dialog's converter pages: "MPPT converter" (input window, output, efficiencies, operating mode)
// and "Efficiency profile" (the shared profile editor with the automatic profile).
#include <algorithm>
#include <functional>
#include <utility>

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/storage/sa_controller.h"
#include "meteo/meteo.h"
#include "plot/content/curve_set_plot.h"
#include "project/array/main_array.h"
#include "simvars/var_simul_list.h"
#include "project/array/sub_array.h"
#include "project/array_settings/controller_settings.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/pvmodule/voltage_optimise_form.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/components/controller/controller_rules.h"
#include "ui/components/controller/controller_widgets.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/transfer_controller.h"
#include "util/core/texts.h"
#include "util/text/numeric.h"

namespace tarvik::ui {

namespace {

// Calls back on a press of the mouse in the widgets it watches.
class TCtlClickWatcher : public QObject {
 public:
  // The parent owns the watcher, as Qt parents do, so it goes with the page and needs no delete.
  // The callback is moved in and kept for the watcher's whole life; what it captures must
  // therefore live at least as long as the page.
  TCtlClickWatcher(QObject* aParent, std::function<void()> aOnClick) : QObject(aParent), fOnClick(std::move(aOnClick)) {}
  // Runs before the watched widget handles the event. The result is the base class's, which is
  // false, so the press still reaches the widget and a click in a group goes on working as usual.
  // A press that a child widget accepts for itself, as a line edit does, is not passed up to the
  // watched group.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::MouseButtonPress) fOnClick();
    return QObject::eventFilter(aWatched, aEvent);
  }

 private:
  std::function<void()> fOnClick;
};

}  // namespace

// Builds widgets and layouts without reading the controller. The object names are the link to the
// rest: BindMPPTPage and StoreVarMPPT find the controls through W<>() by these strings, so a name
// changed here has to be changed there too.
QWidget* TSAControllerForm::BuildMPPTPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("MPPTTab"));
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(NewCaptioned<QLabel>(*this, page, QStringLiteral("DescriptionMPPTLabel"), {"Description", toCapital}));
  top->addWidget(NewNamed<QLabel>(page, QStringLiteral("DescriptionMPPTVLabel")), 1);
  v->addLayout(top);
  auto* cols = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* in = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("MPPTInputGroupB"), "InputSideDCPVfield");
  auto* ig = new QGridLayout(in);
  // One row serves two quantities. The caption given here is the one for MPPT mode; StoreVarMPPT
  // rewrites the caption and the number of decimals when the operating mode changes, and the
  // binding switches the field behind the edit.
  AddEditRow(ig, 0, {"MinimumMPPVoltage", toCapital}, TRowUnit(uiV), QStringLiteral("VMPPMinEdit"), kCtlEditDigits);
  // The default box of the fixed input voltage. It has no caption, and BindMPPTPage hides it until
  // a default value is known.
  ig->addWidget(NewNamed<QCheckBox>(in, QStringLiteral("VMPPMinCheckB")), 0, 3);
  AddEditRow(ig, 1, {"MaximumMPPVoltage", toCapital}, TRowUnit(uiV), QStringLiteral("VMPPMaxEdit"), kCtlEditDigits);
  AddEditRow(ig, 2, {"MaximumArrayVoltage", toCapital}, TRowUnit(uiV), QStringLiteral("VAbsMaxEdit"), kCtlEditDigits);
  AddEditRow(ig, 3, {"PowerThreshold", toCapital}, TRowUnit(uiW), QStringLiteral("PSeuilEdit"), kCtlEditDigits);
  auto* opt = NewCaptioned<QPushButton>(*this, in, QStringLiteral("VOptimisBtn"), "InputVoltageOptimiz");
  ig->addWidget(opt, 4, 0, 1, 2);
  ig->addWidget(ComponentHelpButton(in, *this, 689, "VOptimisHelpBtn"), 4, 2);
  left->addWidget(in);
  auto* out = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("OutputSideGroupB"), "OutputBatteryAndLoad");
  auto* og = new QGridLayout(out);
  // The output voltage and, three rows below, the nominal current are labels rather than edits:
  // StoreVarMPPT derives both, the voltage from the battery and the current from the nominal power
  // and that voltage.
  NameRowLabels(*this, AddRow(og, 0, "NominalOutputVoltage", new QLabel(out), uiV, QStringLiteral("VOutVLabel")),
                QStringLiteral("VOut"));
  // The unit of the two powers is left open because it depends on the size of the nominal power.
  // StoreVarMPPT writes it into PNomULabel and PMaxULabel on each refresh.
  AddEditRow(og, 1, {"NominalOutputPower", toCapital}, TRowUnit::Later(), QStringLiteral("PNomEdit"), kCtlEditDigits);
  AddEditRow(og, 2, {"MaximumOutputPower", toCapital}, TRowUnit::Later(), QStringLiteral("PMaxEdit"), kCtlEditDigits);
  NameRowLabels(
      *this,
      AddRow(og, 3, {"NominalOutputCurrent", toCapital}, new QLabel(out), uiA, QStringLiteral("NomCurrentVLabel")),
      QStringLiteral("NomCurrent"));
  left->addWidget(out);
  // The fixed input voltage's study within a variant: drawn here, in place of the output side.
  fVoltPane = new TComponentPlotPane(page, nullptr);
  // The pane starts with a null plot. VoltageStudyInVariant creates the plot and hands it over the
  // first time a study can be made.
  fVoltPane->setObjectName(QStringLiteral("VOptimisImage"));
  fVoltPane->setMinimumHeight(240);
  // Hidden at first. From then on StoreVarMPPT sets this pane and the output group from the same
  // flag, ViewVoltagePlot, with opposite signs, so one of the two is shown and never both.
  fVoltPane->hide();
  left->addWidget(fVoltPane, 1);
  left->addStretch(1);
  cols->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  auto* eff = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("EffGroupB"), {"Efficiency", toCapital});
  auto* eg = new QGridLayout(eff);
  NameRowLabels(*this, AddRow(eg, 0, "MaximumEfficiency", new QLabel(eff), {}, QStringLiteral("MaximalEfficVLabel")),
                QStringLiteral("MaximalEffic"));
  NameRowLabels(*this,
                AddRow(eg, 1, "EurNormalisedAverEff", new QLabel(eff), {}, QStringLiteral("EuropeanEfficVLabel")),
                QStringLiteral("EuropeanEffic"));
  eg->addWidget(ComponentHelpButton(eff, *this, 423, "HelpEffEurBtn"), 1, 2);
  eg->addWidget(NewCaptioned<QLabel>(*this, eff, QStringLiteral("ValuesProfileLabel"), "EfficFromProfile"), 2, 0, 1, 3);
  right->addWidget(eff);
  auto* oper = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("OperConditionsGroupB"), "OperatingConditions");
  auto* opl = new QVBoxLayout(oper);
  // The three choices of the operating conditions, each a group of two buttons (and its help button).
  const struct {
    const char* Group;
    TTextKey Caption;
    const char* First;
    TTextKey FirstCaption;
    const char* Second;
    TTextKey SecondCaption;
    int Help;
    // Null where a choice has no help button. The loop tests this pointer and not Help, so the 0
    // of the first entry is not used.
    const char* HelpName;
  } choices[3] = {{"ModeOperRadioGroup",
                   "OperatingMode",
                   "MPPTRadioB",
                   {"MPPT", toCapital},
                   "FixedVRadioB",
                   {"FixedVoltage", toCapital},
                   0,
                   nullptr},
                  {"CompPMaxGroupB",
                   "BehaviorAtPnom",
                   "BehavPLimitRadioB",
                   {"Limitation", toCapital},
                   "BehavPCutRadioB",
                   {"Cut", toCapital},
                   421,
                   "CompPMaxHelpBtn"},
                  {"CompVmaxGroupB",
                   "BehaviourAtVmin_Vmax",
                   "BehavVLimitRadioB",
                   {"Limitation", toCapital},
                   "BehavVCutRadioB",
                   {"Cut", toCapital},
                   422,
                   "CompVMaxHelpBtn"}};
  for (const auto& k : choices) {
    // Each choice needs a group box of its own: Qt makes radio buttons exclusive among those of
    // the same parent. With the six buttons directly in the outer group, choosing "Cut" for the
    // maximum power would release the operating mode's button.
    auto* g = NewCaptioned<QGroupBox>(*this, oper, QLatin1String(k.Group), k.Caption);
    auto* gl = new QHBoxLayout(g);
    gl->addWidget(NewCaptioned<QRadioButton>(*this, g, QLatin1String(k.First), k.FirstCaption));
    gl->addWidget(NewCaptioned<QRadioButton>(*this, g, QLatin1String(k.Second), k.SecondCaption));
    if (k.HelpName != nullptr) gl->addWidget(ComponentHelpButton(g, *this, k.Help, k.HelpName));
    opl->addWidget(g);
  }
  right->addWidget(oper);
  right->addWidget(CtlStatusPanel(page, "MPPTErrorPanel", "MPPTErrorLabel"));
  right->addStretch(1);
  cols->addLayout(right, 1);
  v->addLayout(cols, 1);
  connect(opt, &QPushButton::clicked, this, [this] { OnClickVOptimisation(); });
  // A click on the page's description or groups puts the output side back in place of the drawing.
  auto* watcher = new TCtlClickWatcher(page, [this] {
    // Without this test each click on the description or the groups would refresh the dialog, even
    // with no drawing to take away. The flag is reset before StoreVariables because the refresh of
    // the page reads it to choose between the drawing and the output side.
    if (!ViewVoltagePlot) return;
    ViewVoltagePlot = false;
    StoreVariables();
  });
  for (const char* n : {"DescriptionMPPTLabel", "DescriptionMPPTVLabel", "MPPTInputGroupB", "EffGroupB"})
    if (QWidget* w = page->findChild<QWidget*>(QLatin1String(n))) w->installEventFilter(watcher);
  return page;
}

// Ties the page's controls to fields of the converter by getters and setters. These go through
// ctl->Converter at each call instead of keeping the converter's address, but they do keep the
// controller's, which must outlive the bindings. Without a converter nothing is bound, and
// StoreVarMPPT leaves early under the same condition.
void TSAControllerForm::BindMPPTPage() {
  TSAController& c = *ControllerDLG;
  if (!c.Converter) return;
  TTransferController& t = TransferController();
  TSAController* ctl = &c;
  // The first input row is the MPP window's minimum, or the fixed input voltage in the fixed-voltage mode.
  t.AddRecReal(
      kCtlVMppMinId, 6, 0, 1, 2000, 1,
      [ctl] { return ctl->Converter->ModeOper == cvDCDC ? ctl->Converter->VmppNom : ctl->Converter->VMppMin; },
      [ctl](double x) { (ctl->Converter->ModeOper == cvDCDC ? ctl->Converter->VmppNom : ctl->Converter->VMppMin) = x; },
      W<QLineEdit>("VMPPMinEdit"));
  // Makes a getter and a setter from a pointer to a member, so that one helper serves the five
  // plain number fields. The .get() is needed because the smart pointer itself has no ->*
  // operator.
  auto conv = [ctl](double TConverter::* aField) {
    return std::pair<TGetter<double>, TSetter<double>>{[ctl, aField] { return ctl->Converter.get()->*aField; },
                                                        [ctl, aField](double x) { ctl->Converter.get()->*aField = x; }};
  };
  // aMult is the factor from the stored value to the one shown. The two powers are stored in kW
  // and start with 1000, so 2.5 appears as 2500; StoreVarMPPT later replaces the factor and
  // decimals to suit the unit displayed.
  auto bind = [&](int aID, int aNDec, double aMin, double aMax, double aMult, double TConverter::* aField,
                  const char* aEdit, TTransferControlOptions aOpt) {
    auto [g, s] = conv(aField);
    t.AddRecReal(aID, 6, aNDec, aMin, aMax, aMult, g, s, W<QLineEdit>(aEdit), aOpt);
  };
  bind(212, 0, 1, 2000, 1, &TConverter::VMPPMax, "VMPPMaxEdit", tcoElimRounded);
  bind(217, 0, 1, 2000, 1, &TConverter::VAbsMax, "VAbsMaxEdit", tcoElimRounded);
  bind(213, 1, 0.01, 10000, 1, &TConverter::PThresh, "PSeuilEdit", tcoElimRounded);
  // Lower and upper limit both 0 mean that no range is set, unlike the voltages above, which have
  // to lie between 1 and 2000.
  bind(kCtlPNomId, 1, 0, 0, 1000, &TConverter::PNomConv, "PNomEdit", tcoNAValue | tcoElimRounded);
  bind(kCtlPMaxId, 1, 0, 0, 1000, &TConverter::PMaxOUT, "PMaxEdit", tcoElimRounded);
  // Two buttons share one field, each with its own value: a button is on when the field equals
  // aVal, and choosing it writes aVal. The enum type comes from aVal, so the same helper serves
  // the operating mode and both limit behaviours.
  auto radio = [&](int aID, auto aVal, auto aField, const char* aName) {
    using E = decltype(aVal);
    t.AddRecAdaptor<E>(
        aID, aVal, [ctl, aField] { return ctl->Converter.get()->*aField; },
        [ctl, aField](E x) { ctl->Converter.get()->*aField = x; }, W<QRadioButton>(aName));
  };
  radio(221, cvMPPT, &TConverter::ModeOper, "MPPTRadioB");
  radio(222, cvDCDC, &TConverter::ModeOper, "FixedVRadioB");
  radio(223, clLim, &TConverter::CompPMax, "BehavPLimitRadioB");
  radio(224, clCut, &TConverter::CompPMax, "BehavPCutRadioB");
  radio(225, clLim, &TConverter::CompVMax, "BehavVLimitRadioB");
  radio(226, clCut, &TConverter::CompVMax, "BehavVCutRadioB");
  auto* box = W<QCheckBox>("VMPPMinCheckB");
  // Hidden until a default has been found below. Outside a variant the cast gives null, no array
  // is looked up and the box stays hidden.
  box->hide();
  // Within a variant the fixed input voltage has the effective sub-array's nominal operating voltage as default.
  auto* variant = dynamic_cast<TVCalcul*>(const_cast<TObjPV*>(VCalcul));
  TMainArray* array = variant != nullptr ? variant->GetMainArray() : nullptr;
  // The call below fills two numbers, and the second has no use here. It is asked for the cvDCDC
  // values whatever mode the converter is in, so that the default is already there if the user
  // changes to the fixed voltage later.
  double vNom = 0, unused = 0;
  if (TSubArray* sa = array != nullptr ? array->SubArrayEff() : nullptr;
      sa != nullptr && PmpConverterInputDefaults(*sa, nullptr, cvDCDC, vNom, unused)) {
    box->show();
    // The default is attached to the first input row, which also shows the MPP minimum in the
    // other mode. StoreVarMPPT therefore shows the box in fixed-voltage mode alone, and takes the
    // presence of this default control as the sign that there is a value to offer.
    t.SetDefault(t.GetTransferControl(kCtlVMppMinId), box, vNom);
  }
}

// Brings the page in line with the converter: captions, units, visibility, enabling and colours
// are set afresh from the present state, so it can run after any change. It is not purely a
// display step, since it also writes VOutConv and PMaxOUT back into the converter.
void TSAControllerForm::StoreVarMPPT() {
  TSAController& c = *ControllerDLG;
  if (!c.Converter) return;
  TConverter& cv = *c.Converter;
  TTransferController& t = TransferController();
  const bool univ = c.IsUniversal();
  W<QLabel>("DescriptionMPPTVLabel")->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
  // SetParams belongs to the edit kind of transfer control, hence the cast; a null result just
  // leaves the format as it was.
  auto* vmin = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(kCtlVMppMinId));
  if (cv.ModeOper == cvMPPT) {
    W<QLabel>("VMPPMinLabel")->setText(UiText("MinimumMPPVoltage", toCapital));
    if (vmin != nullptr) vmin->SetParams(6, 0, 1, 2000, 1);
  } else if (cv.ModeOper == cvDCDC) {
    W<QLabel>("VMPPMinLabel")->setText(UiText("DCInputVoltage", toCapital));
    // The fixed input voltage gets one decimal where the MPP minimum gets none: 34.6 V is shown as
    // 34.6 here and as 35 in MPPT mode. The range of 1 to 2000 is repeated because SetParams takes
    // the format and the limits together.
    if (vmin != nullptr) vmin->SetParams(6, 1, 1, 2000, 1);
  }
  const bool mppt = cv.ModeOper == cvMPPT, fixed = cv.ModeOper == cvDCDC;
  // A fixed input voltage has no window, so the row of the upper MPP limit is shown in MPPT mode
  // only.
  for (const char* n : {"VMPPMaxLabel", "VMPPMaxEdit", "VMPPMaxULabel"}) W<QWidget>(n)->setVisible(mppt);
  // A sub-array whose module gives no operating voltage leaves the input voltage without a default: no box then.
  const TTransferControl* vminCtl = t.GetTransferControl(kCtlVMppMinId);
  W<QCheckBox>("VMPPMinCheckB")->setVisible(fixed && VCalcul != nullptr && vminCtl != nullptr &&
                                            vminCtl->DefaultCtrl() != nullptr);
  W<QWidget>("VOptimisBtn")->setVisible(fixed);
  W<QWidget>("VOptimisHelpBtn")->setVisible(fixed);
  W<QWidget>("OutputSideGroupB")->setVisible(!ViewVoltagePlot);
  fVoltPane->setVisible(ViewVoltagePlot);
  // The output voltage follows the battery: it is worked out anew on each refresh and replaces
  // what the converter held. This has to come before the two labels below, since the nominal
  // current is computed from it.
  cv.VOutConv = RoundToNiceStep(c.VNomBattery(c.BattTechnol), 2);
  W<QLabel>("VOutVLabel")->setText(ComponentNum(cv.VOutConv, 1));
  W<QLabel>("NomCurrentVLabel")->setText(QString::fromStdString(CtlNomCurrentText(cv.PNomConv, cv.VOutConv)).trimmed());
  // Keeps the maximum power at or above the nominal one. With 3 kW nominal, a maximum of 2.5
  // becomes 3 and one of 4 stays 4. The maximum is raised along with the nominal power but not
  // lowered again: going from 2 to 5 and back to 2 leaves it at 5.
  cv.PMaxOUT = std::max(cv.PMaxOUT, cv.PNomConv);
  W<QLabel>("MaximalEfficVLabel")->setText(QString::fromStdString(PercentStr(cv.EfficMax, 0, 1)));
  W<QLabel>("EuropeanEfficVLabel")->setText(QString::fromStdString(PercentStr(cv.EfficEuro, 0, 1)));
  SetCaption(W<QLabel>("ValuesProfileLabel"), cv.UsesProfilAuto() ? "ValuesForAutoProfile" : "ValuesComputedFromEff");
  // The unit, decimals and factor are chosen from the nominal power and applied to both edits, so
  // the nominal and the maximum power are read in the same unit. Edits and unit labels must change
  // together, or a number would stand beside the wrong unit.
  const TCtlPowerDisplay pd = CtlPowerDisplay(cv.PNomConv);
  for (int id : {kCtlPNomId, kCtlPMaxId})
    if (auto* b = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(id))) b->SetParams(6, pd.NDec, 0, 0, pd.Mult);
  W<QLabel>("PNomULabel")->setText(ComponentUnit(pd.Unit));
  W<QLabel>("PMaxULabel")->setText(ComponentUnit(pd.Unit));
  // For a universal controller the first row is locked in MPPT mode but stays open in
  // fixed-voltage mode, where it holds the input voltage the user may choose or optimise.
  W<QLineEdit>("VMPPMinEdit")->setEnabled(!univ || fixed);
  // The remaining values are locked only for a universal controller within a variant. The same
  // controller opened without a variant can still have them edited, although its MPP minimum is
  // locked by the line above.
  const bool editable = !(univ && VCalcul != nullptr);
  for (const char* n : {"VMPPMaxEdit", "VAbsMaxEdit", "PSeuilEdit", "PNomEdit", "PMaxEdit"}) W<QWidget>(n)->setEnabled(editable);
  const QString hint = UiText("TheConvOutputVoltage") + QLatin1Char('\n') + UiText("VoltageWhenCharging", toBrackets | toPointAfter);
  for (const char* n : {"VOutLabel", "VOutVLabel", "VOutULabel"}) W<QWidget>(n)->setToolTip(hint);
  const char* col = univ ? "blue" : "black";
  for (const char* n : {"VMPPMinLabel", "VMPPMinEdit", "VMPPMinULabel", "VMPPMaxLabel", "VMPPMaxEdit", "VMPPMaxULabel",
                        "VAbsMaxLabel", "VAbsMaxEdit", "VAbsMaxULabel", "PSeuilLabel", "PSeuilEdit", "PSeuilULabel",
                        "PNomLabel", "PNomEdit", "PNomULabel", "PMaxLabel", "PMaxEdit", "PMaxULabel", "VOutLabel",
                        "VOutVLabel", "VOutULabel", "NomCurrentLabel", "NomCurrentVLabel"})
    CtlSetColor({W<QWidget>(n)}, col);
  auto* label = W<QLabel>("MPPTErrorLabel");
  // Has to run before the panel is shown or hidden, because the panel's visibility depends on the
  // text this leaves in the label.
  ShowPageCheck(label);
  W<QWidget>("MPPTErrorPanel")->setVisible(!label->text().isEmpty());
}

// Tries to study the fixed voltage with the variant's own array and hourly meteo. False means the
// data for it are missing and the caller should use the other tool; true means the study was
// drawn, even if it found no optimum, in which case aVoltage is 0.
bool TSAControllerForm::VoltageStudyInVariant(double& aVoltage) {
  aVoltage = 0;
  auto* variant = dynamic_cast<TVCalcul*>(const_cast<TObjPV*>(VCalcul));
  const TMainArray* array = variant != nullptr ? variant->GetMainArray() : nullptr;
  const auto* sa = array != nullptr ? dynamic_cast<const TSubArray*>(array->SubArrayEff()) : nullptr;
  // Accepts a meteo only if it holds hourly values: a null pointer, a missing VarMeteo or an empty
  // one all give null, which ends the attempt below.
  const auto hourly = [](const TMeteo* aMeteo) {
    return aMeteo != nullptr && aMeteo->VarMeteo && aMeteo->VarMeteo->Count() > 0 ? aMeteo : nullptr;
  };
  const TMeteo* meteo = variant != nullptr && variant->Projet ? hourly(variant->Projet->MeteoPrj.get()) : nullptr;
  // The check stands before anything is created or changed, so a false result leaves the page, the
  // flag and any earlier drawing as they were.
  if (sa == nullptr || meteo == nullptr || !sa->PVModule) return false;
  // Session and plot are made at the first study and kept for later ones. The pane receives a
  // plain pointer while the form keeps ownership, so the plot object must not be replaced without
  // another SetPlot.
  if (!fVoltSession) {
    fVoltSession = std::make_unique<TVoltageOptimiseSession>();
    fVoltPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
    fVoltPane->SetPlot(fVoltPlot.get());
  }
  TVoltageOptimiseSession& s = *fVoltSession;
  // The session takes over the objects it is given, so it gets copies of the meteo and of the
  // module; the variant's own stay where they are and are not altered by the study.
  auto meteoCopy = std::make_unique<TMeteo>();
  meteoCopy->CopyInst(*meteo);
  s.SetMeteo(std::move(meteoCopy));
  auto module = std::make_unique<TPVModule>();
  module->CopyInst(*sa->PVModule);
  s.SetModule(std::move(module));
  // The array as the variant has it: its plane, modules in series and strings, its own wiring and diode.
  s.TiltPl = sa->PlaneTilt();
  s.AzimPl = sa->PlaneAzim();
  // A count of 0, as in an array not yet sized, is taken as 1, so that the study has at least one
  // module and one string to work on.
  s.NPSerie = std::max<int>(sa->NModSerie, 1);
  s.NPParall = std::max<int>(sa->NStringCh, 1);
  // The sub-array keeps its wiring resistance a thousand times larger than the session takes it:
  // 250 there becomes 0.25 here.
  s.WireRes = sa->RSCablageCh / 1000;
  s.WireResGiven = true;
  s.VDiode = sa->VDiodeSerie;
  s.ShowRes = true;
  // Comes after the inputs are complete and before the content is read, since the curves and the
  // optimum used below are those of this computation.
  s.Refresh(TVoltOptSender::vsNone);
  // Only the content is exchanged; the plot object stays the same, so the pointer the pane holds
  // remains valid and a redraw is enough.
  fVoltPlot->Content = s.Content();
  fVoltPane->Invalidate();
  // This sets the flag and no more. The drawing takes the place of the output side when the caller
  // goes on to StoreVariables.
  ViewVoltagePlot = true;
  // The voltage of the most yearly power after the wiring and the diode.
  aVoltage = s.Computed ? s.OptimVoltage : 0;
  return true;
}

void TSAControllerForm::OnClickVOptimisation() {
  // Edits still pending are brought into the controller first, because the study and the refresh
  // at the end both work from it. A non-zero result stops the click before anything is computed.
  if (TransferController().RestoreVariables() != 0) return;
  // Within a variant whose meteo holds its hours, the study is drawn on the page; otherwise the yearly
  // fixed-voltage optimisation tool. Nothing changes when no optimum could be computed.
  double r = 0;
  // The page's own study comes first. If it declines, RunVoltageOptimisation is called when it is
  // set, otherwise the optimisation tool opens. A study that ran without an optimum returns true
  // with r at 0, so no second tool opens after it.
  if (!VoltageStudyInVariant(r))
    r = RunVoltageOptimisation ? RunVoltageOptimisation(*this) : ExecuteVoltageOptimisation(this);
  TSAController& c = *ControllerDLG;
  // The optimum is the fixed input voltage the page shows in this mode (the MPP window's minimum otherwise).
  if (r > 0 && c.Converter) (c.Converter->ModeOper == cvDCDC ? c.Converter->VmppNom : c.Converter->VMppMin) = r;
  // Clears the sender before the refresh, as the other click handlers do, so that the refresh is
  // not taken for the effect of the control edited last. StoreVariables runs even without an
  // optimum, since the study may have switched the page to the drawing.
  TransferController().ClearActualSender();
  StoreVariables();
}

QWidget* TSAControllerForm::BuildEfficiencyPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("EfficiencyTab"));
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(NewCaptioned<QLabel>(*this, page, QStringLiteral("DescrEfficLabel"), {"Description", toCapital}));
  top->addWidget(NewNamed<QLabel>(page, QStringLiteral("CommentEfficLabel")), 1);
  v->addLayout(top);
  auto* row = new QHBoxLayout;
  auto* autoG =
      NewCaptioned<QGroupBox>(*this, page, QStringLiteral("EffAutoprofileGroupB"), {"AutomaticProfile", toCapital});
  auto* ag = new QGridLayout(autoG);
  ag->addWidget(NewCaptioned<QCheckBox>(*this, autoG, QStringLiteral("EffBuildProfileCheckB"), "BuildProfile"), 0, 0, 1, 3);
  ag->addWidget(ComponentHelpButton(autoG, *this, 426, "EffAutoProfileHelpBtn"), 0, 3);
  AddEditRow(ag, 1, {"MaxEfficiency", toCapital}, TRowUnit(uiPCent), QStringLiteral("EffMaxEfficEdit"), kCtlEditDigits);
  AddEditRow(ag, 2, {"EUROEfficiency", toCapital}, TRowUnit(uiPCent), QStringLiteral("EffEuroEfficEdit"), kCtlEditDigits);
  row->addWidget(autoG);
  auto* volt = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("EffInVoltagesGroupB"), {"InputVoltage", toCapital});
  auto* vg = new QGridLayout(volt);
  // The three input voltages of the profiles: a button choosing the profile the editor shows, and its voltage.
  const struct {
    // A stem from which three names are made: "EffHighVoltage" gives EffHighVoltageRadioB,
    // EffHighVoltageBiLabel and EffHighVoltageEdit. BindEfficiencyPage builds the same names from
    // the same stems.
    const char* Name;
    TTextKey Caption;
    // Written out in full because it does not always follow the stem: the medium level has the
    // stem "EffMedVoltage" but the unit label "EffMediumVoltageULabel".
    const char* Unit;
  } levels[3] = {{"EffHighVoltage", {"HighVoltage", toCapital}, "EffHighVoltageULabel"},
                 {"EffMedVoltage", {"MediumVoltage", toCapital}, "EffMediumVoltageULabel"},
                 {"EffLowVoltage", {"LowVoltage", toCapital}, "EffLowVoltageULabel"}};
  for (int i = 0; i < 3; ++i) {
    const QString n = QLatin1String(levels[i].Name);
    vg->addWidget(NewCaptioned<QRadioButton>(*this, volt, n + QStringLiteral("RadioB"), levels[i].Caption), i, 0);
    // The same text in every language.
    auto* bi = NewNamed<QLabel>(volt, n + QStringLiteral("BiLabel"));
    bi->setText(QStringLiteral("+/-"));
    vg->addWidget(bi, i, 1);
    vg->addWidget(CtlEdit(volt, n + QStringLiteral("Edit")), i, 2);
    vg->addWidget(NewNamed<QLabel>(volt, QLatin1String(levels[i].Unit)), i, 3);
  }
  auto* undef = CtlStatusPanel(page, "EffUndef3VoltagesPanel", "EffUndef3VoltagesLabel");
  row->addWidget(volt);
  row->addWidget(undef, 1);
  v->addLayout(row);
  // The editor itself comes with the converter, when the page is bound.
  auto* holder = NewNamed<QWidget>(page, QStringLiteral("EffEditorHolder"));
  // The layout installs itself on the holder, which is why the pointer is not kept.
  // BindEfficiencyPage adds the editor through holder->layout(), which would be null without this
  // line.
  new QVBoxLayout(holder);
  v->addWidget(holder, 1);
  return page;
}

void TSAControllerForm::BindEfficiencyPage() {
  TSAController& c = *ControllerDLG;
  if (!c.Converter) return;
  TTransferController& t = TransferController();
  // The editor works on the converter through a plain pointer, so it has to be made again if the
  // controller is given another converter. Whether it may edit is decided here and renewed by
  // StoreVarEfficiency.
  fEffEditor = std::make_unique<TEfficProfileEditor>(c.Converter.get(), !c.IsUniversal());
  fEffEditor->TranslatedReadout = true;
  auto* holder = W<QWidget>("EffEditorHolder");
  fEffWidget = new TEfficProfileWidget(holder, t, *fEffEditor);
  holder->layout()->addWidget(fEffWidget);
  fEffWidget->ShowPowerUnitApart();
  // On this page the editor's groups and buttons carry the page's prefix.
  for (const char* n : {"ModeAffGroupB", "UnitAffGroup", "ValuesGroupB", "ThreshLabel", "Watts_RadioB", "kW_RadioB",
                        "InsertButton", "DeleteButton", "ValidateBtn"})
    if (QObject* o = fEffWidget->findChild<QObject*>(QLatin1String(n))) o->setObjectName(QStringLiteral("Eff") + QLatin1String(n));
  // The editor widget has no dialog of its own to call: its questions, refreshes and updates after
  // a moved point go through the callbacks set here. They capture the form, which must therefore
  // outlive the widget.
  fEffWidget->MessageBox = [this](const QString& aText, const QString& aCaption, int aFlags) {
    return MessageBoxSafe(aText, aCaption, aFlags);
  };
  fEffWidget->RequestRefresh = [this] { StoreVariables(); };
  // A moved point changes the two efficiencies and possibly the automatic mode, so these three
  // controls are updated alone instead of refreshing the whole dialog for each move.
  fEffWidget->OnPointMoved = [this] {
    for (int id : {kCtlEffMaxId, kCtlEffEuroId, kCtlEffAutoId}) TransferController().StoreVariable(id);
  };
  fEffWidget->Bind({397, 301, 302, 310, 330});
  fEffWidget->SetTextLanguage();
  TSAController* ctl = &c;
  t.AddRecReal(
      kCtlEffMaxId, 6, 2, 0, 100, 1, [ctl] { return ctl->Converter->EfficMax; },
      [ctl](double x) { ctl->Converter->EfficMax = x; }, W<QLineEdit>("EffMaxEfficEdit"));
  t.AddRecReal(
      kCtlEffEuroId, 6, 2, 0, 100, 1, [ctl] { return ctl->Converter->EfficEuro; },
      [ctl](double x) { ctl->Converter->EfficEuro = x; }, W<QLineEdit>("EffEuroEfficEdit"));
  t.AddRecBit(kCtlEffAutoId, kRegBitProfilAuto, c.Calcul, W<QCheckBox>("EffBuildProfileCheckB"));
  // With profiles at three input voltages: each voltage, and the button that makes its profile the one edited.
  const struct {
    const char* Name;
    // Serves both as the index into VNomEff and as the value of NoVEff. It runs against the order
    // on the page: the high voltage, in the first row, is number 3 and the low one number 1.
    int NoV;
  } levels[3] = {{"EffHighVoltage", 3}, {"EffMedVoltage", 2}, {"EffLowVoltage", 1}};
  for (int k = 0; k < 3; ++k) {
    const std::string n = levels[k].Name;
    // The ids follow the rows and the index follows the level. For k = 0 the id is kCtlEffHighVId
    // and the element VNomEff[3]; for k = 2 it is kCtlEffHighVId + 2 and VNomEff[1]. The two ids
    // after the first have to stay free for this, and likewise for the radio buttons.
    t.AddRecReal(kCtlEffHighVId + k, 6, 0, 0, 3000, 1, c.Converter->VNomEff[static_cast<size_t>(levels[k].NoV)],
                 W<QLineEdit>((n + "Edit").c_str()));
    t.AddRecAdaptor<int>(
        kCtlEffHighRadioId + k, levels[k].NoV, [ctl] { return ctl->Converter->NoVEff; },
        [ctl](int aNoV) {
          // The number is stored first, since the selection that follows has nothing but the
          // controller to tell it which profile is wanted.
          ctl->Converter->NoVEff = aNoV;
          CtlSelectEditedProfile(*ctl);
        },
        W<QRadioButton>((n + "RadioB").c_str()));
  }
  // The values as they stand when the page is bound; later edits of the controller do not change
  // these copies.
  PNomConvA = c.Converter->PNomConv;
  PThreshA = c.Converter->PThresh;
  IMax_ChargeOperA = c.IMax_ChargeOper;
  IMax_DischOperA = c.IMax_DischOper;
}

// Refreshes the page from the controller. It needs the editor as well as the converter, because
// the editor exists only once BindEfficiencyPage has run with a converter present.
void TSAControllerForm::StoreVarEfficiency() {
  TSAController& c = *ControllerDLG;
  if (!c.Converter || !fEffEditor) return;
  const bool univ = c.IsUniversal();
  fEffEditor->SetEditable(!univ);
  W<QLabel>("CommentEfficLabel")->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
  W<QCheckBox>("EffBuildProfileCheckB")->setEnabled(!univ);
  // The maximum and EURO efficiencies are inputs while the profile is automatic. Otherwise they
  // result from the profile, so their edits are locked.
  const bool autoP = c.UsesProfilAuto();
  W<QLineEdit>("EffMaxEfficEdit")->setEnabled(autoP);
  W<QLineEdit>("EffEuroEfficEdit")->setEnabled(autoP);
  CtlSetColor({W<QWidget>("EffMaxEfficLabel"), W<QWidget>("EffMaxEfficEdit"), W<QWidget>("EffMaxEfficULabel"),
               W<QWidget>("EffEuroEfficLabel"), W<QWidget>("EffEuroEfficEdit"), W<QWidget>("EffEuroEfficULabel")},
              univ ? "blue" : "black");
  // True when the change came from one of the three controls that define the automatic profile.
  // The editor is told, so that it can tell such a change from an ordinary refresh.
  const bool byAuto = SenderIs("EffBuildProfileCheckB") || SenderIs("EffMaxEfficEdit") || SenderIs("EffEuroEfficEdit");
  // Goes before the widget's refresh, so that the profile drawn is the one of the input voltage
  // selected.
  CtlSelectEditedProfile(c);
  const TEffProfRefresh r = fEffWidget->Refresh(byAuto);
  // The converter's finding on a failed profile, once per visit of the page (the editor counts the failures).
  if (r.Warning.HasErrorOrWarning())
    (void)MessageBoxSafe(QString::fromStdString(r.Warning.EMessage), UiText("Warning", toCapital), kMbWarningOk);
  const bool three = c.UsesEffic3V();
  W<QGroupBox>("EffInVoltagesGroupB")->setEnabled(three);
  // The search takes in nested children too, so the buttons, edits and labels disappear together
  // while the frame of the group stays. The panel explaining that the profile does not depend on
  // the voltage appears in exchange.
  for (QWidget* w : W<QGroupBox>("EffInVoltagesGroupB")->findChildren<QWidget*>()) w->setVisible(three);
  W<QWidget>("EffUndef3VoltagesPanel")->setVisible(!three);
}

void TSAControllerForm::TextsMPPT() {
  QWidget* p = Page("MPPTTab");
  fPages->setTabText(fPages->indexOf(p), UiText("MPPTconverter"));
}

void TSAControllerForm::TextsEfficiency() {
  QWidget* p = Page("EfficiencyTab");
  fPages->setTabText(fPages->indexOf(p), UiText("EfficiencyProfile", toCapital));
  CtlSetText(p, "EffUndef3VoltagesLabel",
             UiText("TheEfficProfileHere") + QLatin1Char('\n') + UiText("IsNotVoltageSensitive", toPointAfter));
  // These labels were created without text; the unit is supplied here, with the other texts of the
  // page.
  for (const char* n : {"EffHighVoltageULabel", "EffMediumVoltageULabel", "EffLowVoltageULabel"})
    CtlSetText(p, n, ComponentUnit(uiV));
  // The editor widget is made when the page is bound, so it may still be null when the texts are
  // set.
  if (fEffWidget != nullptr) fEffWidget->SetTextLanguage();
}

}  // namespace tarvik::ui
