/*
 * Shows and edits an inverter's efficiency profiles, either one curve or one for each of three
 * input voltages, typed by hand or built from a maximum and a weighted efficiency. The constructor
 * lays out the page and leaves an empty holder for the editor; DefVar creates the profile editor,
 * its widget and the curve, and binds the edits to them and to the inverter. StoreVar then
 * refreshes the page from the inverter, and OnVariableChanged carries the typed points of the
 * table the other way. NoVEff selects the profile that is edited, and the editor must be switched
 * to it before the page is drawn. The page also remembers the threshold and nominal power last
 * seen, so that OnEnter can offer to adapt the profile when they have changed.
 */
#include "ui/components/inverter/efficiency_page.h"

#include <cmath>
#include <string>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "base/environment/env_manager.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/converters/efficiency_curve_edit.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/grid_inverter_edit.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/effic_profile_editor.h"
#include "plot/content/curve_set_plot.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/inverter_widgets.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The three input voltages, high first as the page shows them: the radio button, its edit and its voltage number.
struct TInvVoltageRow {
  const char* Name;  // "HighVoltage" gives HighVoltageRadioB, HighVoltageEdit, HighVoltageBiLabel, HighVoltageULabel
  const char* Key;
  // Index of the voltage in VNomEff, from 1 for the low one to 3 for the high one. It is also the
  // value that NoVEff takes when the row's button is chosen.
  int NoV;
};
// The place k in this list runs against the voltage number: k = 0 is NoV 3 and k = 2 is NoV 1. The
// place gives the ids in DefVar, the number gives the voltage, so the two must not be mixed up.
constexpr TInvVoltageRow kInvVoltageRows[] = {
    {"HighVoltage", "HighVoltage", 3}, {"MediumVoltage", "MediumVoltage", 2}, {"LowVoltage", "LowVoltage", 1}};

// The info background of the read-only and note panels.
constexpr const char* kInvEffInfoStyle = "background-color: #DEE8F8;";

std::string InvTestNum(double aValue) { return ReStr(aValue, 0, 3); }

}  // namespace

// Lays out the page without touching the inverter. fWidget, fEditor and fCurve are made in DefVar,
// so code connected here has to look them up at the moment it runs.
TGridInverterEfficiencyPage::TGridInverterEfficiencyPage(TGridInverterForm& aForm)
    : TGridInverterPage(aForm, QStringLiteral("EfficiencyTab")) {
  auto* layout = new QVBoxLayout(this);
  AddTitleRow(layout, "DescrLabel1", "CommentLabel1");
  // The page's own groups in a column beside the profile editor.
  auto* columns = new QHBoxLayout;
  auto* top = new QVBoxLayout;
  // The three input voltages, or the note of a single curve.
  auto* volts = InvNamed<QGroupBox>(this, "Eff3VoltagesGroupB");
  auto* vg = new QGridLayout(volts);
  int row = 0;
  for (const TInvVoltageRow& v : kInvVoltageRows) {
    const std::string n = v.Name;
    vg->addWidget(InvNamed<QRadioButton>(volts, (n + "RadioB").c_str()), row, 0);
    // The sign is the same in every language and is written once here. It stays hidden until
    // StoreVar meets a bipolar inverter with three voltages.
    auto* bi = InvNamed<QLabel>(volts, (n + "BiLabel").c_str());
    bi->setText(QStringLiteral("+/-"));
    bi->hide();
    vg->addWidget(bi, row, 1);
    vg->addWidget(InvEdit(volts, (n + "Edit").c_str(), 60), row, 2);
    vg->addWidget(InvNamed<QLabel>(volts, (n + "ULabel").c_str()), row, 3);
    ++row;
  }
  // Goes in the row under the three voltages, across the four columns. StoreVar shows either this
  // note or the voltages, never both.
  auto* info = InvNamed<QWidget>(volts, "InfoPanel3VIN");
  (void)ComponentNotePanel(info, "Undef3VINLabel", kInvEffInfoStyle);
  vg->addWidget(info, row, 0, 1, 4);
  top->addWidget(volts);
  // The automatic profile.
  auto* autoGroup = InvNamed<QGroupBox>(this, "AutomaticGroupB");
  auto* ag = new QGridLayout(autoGroup);
  auto* build = new QHBoxLayout;
  build->addWidget(InvNamed<QCheckBox>(autoGroup, "BuildProfileCheckB"));
  build->addStretch(1);
  build->addWidget(ComponentHelpButton(autoGroup, Form, kInvAutoProfileHelp, "AutoProfileHelpBtn"));
  ag->addLayout(build, 0, 0, 1, 4);
  ag->addWidget(InvNamed<QLabel>(autoGroup, "MaxEfficLabel"), 1, 0);
  ag->addWidget(InvEdit(autoGroup, "MaxEfficEdit", 60), 1, 2);
  ag->addWidget(new QLabel(QStringLiteral("%"), autoGroup), 1, 3);
  auto* weighting = new QVBoxLayout;
  weighting->addWidget(InvNamed<QRadioButton>(autoGroup, "EuroEfficRadioB"));
  weighting->addWidget(InvNamed<QRadioButton>(autoGroup, "CECEfficRadioB"));
  ag->addLayout(weighting, 2, 0, 1, 2);
  ag->addWidget(InvEdit(autoGroup, "EuroEfficEdit", 60), 2, 2);
  ag->addWidget(new QLabel(QStringLiteral("%"), autoGroup), 2, 3);
  ag->addWidget(InvNamed<QLabel>(autoGroup, "ResFactorLabel"), 3, 0);
  ag->addWidget(InvNamed<QCheckBox>(autoGroup, "ResFactorCheckB"), 3, 1);
  ag->addWidget(InvEdit(autoGroup, "ResFactorEdit", 60), 3, 2);
  ag->addWidget(ComponentHelpButton(autoGroup, Form, kInvResFactorHelp, "ResFactorHelpBtn"), 3, 3);
  ag->addWidget(InvNamed<QLabel>(autoGroup, "PThreshEffLabel"), 4, 0, 1, 2);
  ag->addWidget(InvNamed<QLabel>(autoGroup, "PThreshEffVLabel"), 4, 2, 1, 2);
  top->addWidget(autoGroup);
  // The nominal power limit at a temperature and cos phi.
  auto* behaviour = InvNamed<QGroupBox>(this, "BehaviourGroupB");
  auto* bg = new QGridLayout(behaviour);
  bg->addWidget(InvNamed<QLabel>(behaviour, "TempForPNomLabel"), 0, 0);
  bg->addWidget(InvEdit(behaviour, "TempForPNomEdit", 50), 0, 1);
  bg->addWidget(InvNamed<QLabel>(behaviour, "TempForPNomULabel"), 0, 2);
  bg->addWidget(InvNamed<QLabel>(behaviour, "CosPhiPNomLabel"), 1, 0);
  bg->addWidget(InvEdit(behaviour, "CosPhiPNomEdit", 50), 1, 1);
  bg->addWidget(InvNamed<QLabel>(behaviour, "PNomLimEffLabel"), 2, 0);
  bg->addWidget(InvNamed<QLabel>(behaviour, "PNomLimEffVLabel"), 2, 1, 1, 2);
  bg->addWidget(ComponentHelpButton(behaviour, Form, kInvEfficiencyHelp, "EfficiencyHelpBtn"), 3, 2);
  fTest = InvNamed<QPushButton>(behaviour, "TestBtn");
  bg->addWidget(fTest, 3, 0);
  bg->setRowStretch(4, 1);
  top->addWidget(behaviour);
  top->addStretch(1);
  columns->addLayout(top);
  // The ends of the plot's ordinate, each on its up-down (the efficiency modes only).
  auto* scale = new QVBoxLayout;
  const TInvUpDown upper = InvUpDown(this, "ScaleYUpUpDown");
  const TInvUpDown lower = InvUpDown(this, "ScaleYLowUpDown");
  // The frames are kept so that StoreVar can hide the scale arrows when the display mode is not an
  // efficiency mode.
  fScaleUpper = upper.Frame;
  fScaleLower = lower.Frame;
  scale->addWidget(upper.Frame);
  scale->addStretch(1);
  scale->addWidget(lower.Frame);
  columns->addLayout(scale);
  const auto stepScale = [this](bool aUpperEnd, bool aNext) {
    // Looked up at each click, since the curve view does not exist when the buttons are connected.
    // Before DefVar has run there is no view, and a click does nothing.
    TEfficiencyCurveView* view = fWidget != nullptr ? fWidget->CurveView() : nullptr;
    if (view == nullptr) return;
    if (aUpperEnd)
      view->OnClickScaleYUPDown(aNext);
    else
      view->OnClickScaleYUPDownLow(aNext);
    // The refresh of the form makes the new scale visible.
    Form.StoreVariables();
  };
  // The function is local to the constructor, so each connection keeps its own copy. The first
  // argument names the end of the ordinate, the second the direction of the step.
  connect(upper.Up, &QToolButton::clicked, this, [stepScale] { stepScale(true, true); });
  connect(upper.Down, &QToolButton::clicked, this, [stepScale] { stepScale(true, false); });
  connect(lower.Up, &QToolButton::clicked, this, [stepScale] { stepScale(false, true); });
  connect(lower.Down, &QToolButton::clicked, this, [stepScale] { stepScale(false, false); });
  // The profile editor, built when the inverter is known.
  fEditorHolder = new QWidget(this);
  auto* hl = new QVBoxLayout(fEditorHolder);
  hl->setContentsMargins(0, 0, 0, 0);
  // The only item of the row with a stretch, so the editor takes the width that the groups and the
  // scale arrows leave.
  columns->addWidget(fEditorHolder, 1);
  layout->addLayout(columns, 1);
  auto* warning = InvNamed<QWidget>(this, "EffWarningPanel");
  (void)ComponentNotePanel(warning, "EffWarningLabel");
  layout->addWidget(warning);
  connect(fTest, &QPushButton::clicked, this, [this] { OnClickTest(); });
}

// Members such as fEditor are destroyed after this body but before the QWidget base deletes the
// child widgets. Left to its parent, the widget would outlive the editor it refers to. Qt takes a
// deleted child off its parent's list, so it is not deleted twice, and a null pointer does no harm
// if DefVar never ran.
TGridInverterEfficiencyPage::~TGridInverterEfficiencyPage() {
  // The widget refers to the editor: it goes first.
  delete fWidget;
}

QString TGridInverterEfficiencyPage::Caption() const { return UiText("EfficiencyCurve"); }


void TGridInverterEfficiencyPage::SetTextLanguage() {
  const QWidget& p = *this;
  InvSetText(p, "DescrLabel1", UiText("Description", toCapital));
  fTest->setText(QStringLiteral("Test"));  // a developer's button: the same word in every language
  InvSetText(p, "Eff3VoltagesGroupB", UiText("InputVoltage", toCapital));
  for (const TInvVoltageRow& v : kInvVoltageRows) {
    const std::string n = v.Name;
    InvSetText(p, (n + "RadioB").c_str(), UiText(v.Key, toCapital));
    InvSetText(p, (n + "ULabel").c_str(), ComponentUnit(uiV));
  }
  InvSetText(p, "Undef3VINLabel", UiText("EfficiencyProfileInfo", toCapital));
  InvSetText(p, "AutomaticGroupB", UiText("AutomaticProfile"));
  InvSetText(p, "BuildProfileCheckB", UiText("BuildProfile"));
  InvSetText(p, "MaxEfficLabel", UiText("MaxEfficiency"));
  InvSetText(p, "EuroEfficRadioB", UiText("EUROEfficiency"));
  InvSetText(p, "CECEfficRadioB", UiText("CECEfficiency"));
  InvSetText(p, "TempForPNomLabel", UiText("ShowBehaviourAt", toCapital));
  InvSetText(p, "TempForPNomULabel", ComponentUnit(uiDegC));
  InvSetText(p, "CosPhiPNomLabel", UiText("AndCosPhi"));
  InvSetText(p, "PNomLimEffLabel", QStringLiteral("=> ") + UiText("EffectivePNomLimit", toCapital));
  InvSetText(p, "ResFactorLabel", UiText("ResFactor_short", toCapital));
  InvSetText(p, "PThreshEffLabel", UiText("PthreshEff_short", toCapital));
  // May be called before DefVar has made the widget; DefVar therefore calls the widget's own
  // SetTextLanguage once it exists.
  if (fWidget != nullptr) fWidget->SetTextLanguage();
}

// Makes the editing objects in the order of their dependence: the profile is selected, then come
// the editor on the converter, the widget on the editor and the curve handed to the widget. The
// bindings follow, since some of them refer to fields of the curve.
void TGridInverterEfficiencyPage::DefVar() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  TTransferController& t = Controller();
  InverterSelectEditedProfile(inv);
  fEditor = std::make_unique<TEfficProfileEditor>(&c, true);
  // The rows' and the inserted point's powers in the converter's own decimals for the unit shown.
  fEditor->NDecPowerOption = 2;
  fWidget = new TEfficProfileWidget(fEditorHolder, t, *fEditor);
  fEditorHolder->layout()->addWidget(fWidget);
  // The widget's questions go through the form, so that they appear in the same way as the form's
  // own messages.
  fWidget->MessageBox = [this](const QString& aText, const QString& aCaption, int aFlags) {
    return Form.MessageBoxSafe(aText, aCaption, aFlags);
  };
  // A dragged point moves the two efficiencies with it.
  fWidget->OnPointMoved = [this, &t] {
    // Dragging changes the profile without passing through the two edits. Both read their value
    // from the inverter through a getter, so storing them again shows the efficiencies of the new
    // curve.
    t.StoreVariable(kInvEffMaxId);
    t.StoreVariable(kInvEffEuroId);
  };
  fWidget->GridInverterTable = true;
  fWidget->Bind({});
  // The inverter's inserted point may be typed in two edits of its own, added by Validate.
  fWidget->AddTypedInsertion(kInvEffXInsertId, kInvEffYInsertId);
  fWidget->SetTextLanguage();
  // The behaviour shown at 25 degrees, or where the nominal power holds for an inverter allowed overpower. The
  // plot draws and edits the profile through the inverter's editable curve.
  fCurve = std::make_unique<TConvertPlotNew>(&c, false, inv.HasPnomOverload() ? c.TPNom : 25, 1);
  fWidget->UseCurveEdit(*fCurve);
  // Asked for only after the curve has been handed to the widget, and tested because there may be
  // no view.
  if (TEfficiencyCurveView* view = fWidget->CurveView()) SetDimPlot(*view);
  TConvertPlotNew& plot = *fCurve;
  // This edit and the next are bound to fields of the curve itself and not of the inverter. fCurve
  // must therefore stay the same object as long as these controls are in use.
  t.AddRecReal(kInvEffTempId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 100}, plot.Temp_Pnom, Edit("TempForPNomEdit"));
  t.AddRecReal(kInvEffCosPhiId, {.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 1}, plot.CosPhi_PNom, Edit("CosPhiPNomEdit"));
  // Shared by the maximum and the weighted efficiency, so both are typed with two decimals between
  // 70 and 99.6 %.
  const TEditFormat effic{.NCar = 6, .NDec = 2, .Min = 70, .Max = 99.6, .Options = tcoForceMinMaxNoMsg};
  // Bound through a getter and a setter because the efficiency belongs to a whole profile: a typed
  // value has to go through SetMaxEfficiency. The tolerance of 0.005 is half a step of the second
  // decimal shown.
  t.AddRecReal(kInvEffMaxId, effic, [&inv] { return inv.GetMaxEfficiency(); },
               [&inv](double v) { inv.SetMaxEfficiency(v); }, Edit("MaxEfficEdit"))
      ->SetTolerance(0.005);
  t.AddRecReal(kInvEffEuroId, effic, [&inv] { return inv.GetEuroEfficiency(); },
               [&inv](double v) { inv.SetEuroEfficiency(v); }, Edit("EuroEfficEdit"))
      ->SetTolerance(0.005);
  auto* res = t.AddRecReal(kInvEffResFactorId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100},
                           [&c] { return c.GetFResNorm(); }, [&c](double v) { c.SetFResNorm(v); }, Edit("ResFactorEdit"));
  t.SetDefault(res, Box("ResFactorCheckB"), GlobalParams().GetVal(151, 3));
  t.AddRecBit(kInvEffAutoId, kInvBitProfilAuto, inv.Calcul, Box("BuildProfileCheckB"));
  // The two buttons are the two readings of one bit. With kInvBitCEC clear the inverted control
  // marks EURO, with the bit set the next one marks CEC, so no separate field has to be kept in
  // step.
  t.AddRecBit(kInvEffEuroRadioId, kInvBitCEC, inv.Calcul, Radio("EuroEfficRadioB"), tcoInvert);
  t.AddRecBit(kInvEffCECRadioId, kInvBitCEC, inv.Calcul, Radio("CECEfficRadioB"));
  const TEditFormat volt{.NCar = 6, .NDec = 0, .Min = 0, .Max = 3000};
  // In the order of kInvVoltageRows, since the loop takes both by k: at k = 0 the id is that of
  // the high voltage and the edit is bound to VNomEff[3].
  const int voltIds[3] = {kInvEffHighVId, kInvEffMediumVId, kInvEffLowVId};
  for (int k = 0; k < 3; ++k) {
    const TInvVoltageRow& v = kInvVoltageRows[k];
    const std::string n = v.Name;
    t.AddRecReal(voltIds[k], volt, c.VNomEff[static_cast<size_t>(v.NoV)], Edit((n + "Edit").c_str()));
    // The voltage shown: its profile becomes the one edited.
    t.AddRecAdaptor<int>(
        kInvEffHighRadioId + k, v.NoV, [&c] { return c.NoVEff; },
        [&inv](int aNoV) {
          // The number must be written first, because the selection that follows works on the
          // voltage now chosen.
          inv.Converter->NoVEff = aNoV;
          InverterSelectEditedProfile(inv);
        },
        Radio((n + "RadioB").c_str()));
  }
  // The arrow keys: the voltage edits and their buttons each a ring, the two efficiencies linked.
  const auto link = [&t](int aId, int aUp, int aDown) {
    // An id without a control is passed over, and its neighbours keep their links.
    if (TTransferControl* ctl = t.GetTransferControl(aId)) {
      ctl->ArrUpID = aUp;
      ctl->ArrDownID = aDown;
    }
  };
  // Up is base + (k + 2) % 3 and down is base + (k + 1) % 3. From the high row (k = 0) up leads to
  // the low one (2) and down to the medium one (1); from the low row down leads back to 0. This
  // needs three consecutive ids in table order, for the edits as for the buttons.
  for (int base : {kInvEffHighVId, kInvEffHighRadioId})
    for (int k = 0; k < 3; ++k) link(base + k, base + (k + 2) % 3, base + (k + 1) % 3);
  // A 0 means no neighbour on that side: these two are a pair with ends and not a ring.
  link(kInvEffMaxId, 0, kInvEffEuroId);
  link(kInvEffEuroId, kInvEffMaxId, 0);
  // The first row is the threshold, with no output: shown, not typed.
  const QString threshHint = UiText("ThreshHint", toCapital);
  for (QLineEdit* e : {fWidget->XEdit(1), fWidget->YEdit(1)}) {
    e->setToolTip(threshHint);
    e->setReadOnly(true);
    e->setStyleSheet(QLatin1String(kInvEffInfoStyle));
  }
  // The powers that the profile fits at this moment. OnEnter compares them with the converter's,
  // which another page may have changed in the meantime.
  PSeuilA = c.PThresh;
  PNomA = c.PNomConv;
  ModifProfil = false;
  // The button is for debugging and stays hidden otherwise, also when there is no environment
  // manager to ask.
  fTest->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
}

// Compares the powers on entry because they can be changed while another page is shown. The check
// uses the remembered values, so these may be replaced only at the end.
void TGridInverterEfficiencyPage::OnEnter() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  if (fWidget != nullptr) fWidget->OnEnterPage();
  // True at the first entry for a new inverter: its efficiencies are set up and no question is
  // asked. On later entries ModifProfil is true, and a new inverter goes through the check on the
  // powers like any other.
  if (inv.IsNewObj() && !ModifProfil) {
    (void)InverterNewEfficiencies(inv);
  } else if (InverterAsksRenormalization(c, PSeuilA, PNomA)) {
    // Asked on entering the page, never inside a refresh.
    if (Form.MessageBoxSafe(UiText("NominalPowerhanged") + QStringLiteral("\n\n") + UiText("DoYouWantRenormalize"),
                            UiText("Warning"), kMbQuestionYesNo) == kIdYes)
      InverterRenormalize(inv, PSeuilA, PNomA);
  }
  // Taken over whatever the answer was. After a No the same change is not asked about again; the
  // question returns only when one of the powers changes once more.
  PSeuilA = c.PThresh;
  PNomA = c.PNomConv;
  ModifProfil = true;
}

// The pasted inverter brings its own powers. Without this the next entry would compare them with
// those of the former inverter and could offer to renormalize a profile that already fits.
void TGridInverterEfficiencyPage::AfterPaste() {
  PSeuilA = Inverter().Converter->PThresh;
  PNomA = Inverter().Converter->PNomConv;
}

// Only for the active page: a change made on another page must not send this table's points into
// the profile.
void TGridInverterEfficiencyPage::OnVariableChanged() {
  // The table's typed points go back into the profile.
  if (IsActive() && fWidget != nullptr) fWidget->WriteBack();
}

// Refreshes the page from the inverter. The edited profile is selected before anything is drawn,
// since the voltage or the mode may have changed since the last call.
void TGridInverterEfficiencyPage::StoreVar() {
  TGridInverter& inv = Inverter();
  TConverter& c = *inv.Converter;
  const QWidget& p = *this;
  ShowTitle();
  InverterSelectEditedProfile(inv);
  const bool threeV = inv.UsesEffic3Voltages();
  InvSetEnabled(p, {"Eff3VoltagesGroupB"}, threeV);
  for (const TInvVoltageRow& v : kInvVoltageRows) {
    const std::string n = v.Name;
    InvSetVisible(p, {(n + "RadioB").c_str(), (n + "Edit").c_str(), (n + "ULabel").c_str()}, threeV);
    InvSetVisible(p, {(n + "BiLabel").c_str()}, threeV && inv.IsBiPolar());
  }
  InvSetVisible(p, {"InfoPanel3VIN"}, !threeV);
  // The nominal power's limit at a temperature and cos phi.
  const bool tempLimit = inv.HasTempLimitation();
  // The temperature also matters for an inverter allowed overpower, so the edit is open in either
  // case. The tooltip below looks at the temperature limitation alone.
  Edit("TempForPNomEdit")->setEnabled(tempLimit || inv.HasPnomOverload());
  // An empty text removes the tooltip left by an earlier refresh.
  const QString tempHint = tempLimit ? QString() : UiText("InvNoTempDependency", toCapital);
  for (const char* n : {"TempForPNomLabel", "TempForPNomULabel", "EfficiencyHelpBtn"})
    if (QWidget* w = findChild<QWidget*>(QLatin1String(n))) w->setToolTip(tempHint);
  // cos phi changes the limit only when the nominal power is given as apparent power, so both
  // conditions are needed.
  const bool cosShown = inv.HasPowerFactor() && inv.IsPNomAppPower();
  InvSetVisible(p, {"CosPhiPNomLabel", "CosPhiPNomEdit"}, cosShown);
  InvSetVisible(p, {"PNomLimEffLabel", "PNomLimEffVLabel"}, tempLimit || cosShown);
  const TConvertPlotNew& plot = *fCurve;
  double limit = inv.PNomEffTemp(plot.Temp_Pnom, plot.CosPhi_PNom);
  // The limit comes in kW and is brought to the unit displayed: 12.5 stays 12.5 in kW and becomes
  // 12500 in W.
  if (c.UnitAff == uiW) limit *= 1000;
  Label("PNomLimEffVLabel")->setText(ComponentNumUnit(limit, c.NDecPower(5), c.UnitAff));
  // The automatic profile: its efficiencies typed, the table then only shown.
  const bool autoProfile = inv.UsesProfilAuto();
  // Tells the widget whether this refresh was caused by one of the automatic profile's own
  // controls. One match in the list is enough.
  bool byAuto = false;
  for (const char* n : {"BuildProfileCheckB", "MaxEfficEdit", "EuroEfficEdit", "EuroEfficRadioB", "CECEfficRadioB",
                        "ResFactorEdit", "ResFactorCheckB"})
    byAuto = byAuto || Form.SenderIs(n);
  // The automatic profile is not edited by hand: no mouse edits, the table read-only, no Insert or Delete.
  fEditor->SetEditable(!autoProfile);
  // The curve follows the display mode chosen; its ordinate's scale buttons are the efficiency modes'.
  fCurve->SetModeAff(c.ModeAff);
  // Shown by display mode alone: the arrows move the ends of an efficiency axis and have no use on
  // a power axis.
  fScaleUpper->setVisible(IsEfficiencyMode(c.ModeAff));
  fScaleLower->setVisible(IsEfficiencyMode(c.ModeAff));
  fWidget->Refresh(byAuto);
  // Normally the two efficiencies can be typed only when they generate the profile. They are also
  // opened when the profile has a fatal error, which gives a way to build a usable one.
  const bool efficEnabled = autoProfile || c.VerifEfficProfile(0).HasFatalError();
  for (const char* n : {"MaxEfficEdit", "EuroEfficEdit"}) {
    QLineEdit* e = Edit(n);
    e->setEnabled(efficEnabled);
    e->setStyleSheet(autoProfile ? QStringLiteral("color: maroon") : QString());
  }
  InvSetVisible(p, {"ResFactorLabel", "ResFactorEdit", "ResFactorCheckB", "ResFactorHelpBtn", "PThreshEffLabel",
                    "PThreshEffVLabel"},
                autoProfile);
  Label("PThreshEffVLabel")->setText(ComponentNum(c.PThreshEff, 0) + QStringLiteral(" W"));
  // The check, as on the main page.
  const std::string nomF = inv.NomF;
  const tErrorRec rec = inv.VerifGInverter(static_cast<int32_t>((Form.VerifOptions | tErrOptions(eoDialog)).Bits()), 0);
  // NomF is put back after the check, so that a mere refresh of the page leaves it as it was.
  inv.NomF = nomF;
  QString msg = QString::fromStdString(rec.EMessage);
  // The context goes on a line above the message. Without a context no empty line is added, and if
  // nothing remains to be said the panel is hidden.
  if (!rec.EContext.empty()) msg = QString::fromStdString(rec.EContext) + QLatin1Char('\n') + msg;
  InvSetVisible(p, {"EffWarningPanel"}, !msg.isEmpty());
  QLabel* w = Label("EffWarningLabel");
  w->setText(msg);
  w->setToolTip(msg);
  w->setStyleSheet(QStringLiteral("color: %1").arg(ComponentSeverityColor(rec).name()));
}

// Builds a plain report for the Test button. A single curve gives the requested efficiencies
// beside those computed from the profile; three voltages give the powers for 1000, first as output
// and then as input.
QString TGridInverterEfficiencyPage::TestText() const {
  const TGridInverter& inv = Inverter();
  const TConverter& c = *inv.Converter;
  std::string s;
  if (!inv.UsesEffic3Voltages()) {
    s = "Demandé:\r\nEfficMax = " + InvTestNum(c.EfficMax) + "\r\n" + "EfficEuro = " + InvTestNum(c.EfficEuro) +
        "\r\n" + "Calculé sur profil :" + "\r\n" + "MaxEfficiency = " + InvTestNum(c.GetMaxEfficiency(0)) + "\r\n" +
        "EurEfficiency = " + InvTestNum(c.GetEurEfficiency(0)) + "\r\n" + "PThreshEff = " + InvTestNum(c.PThreshEff);
    return QString::fromStdString(s);
  }
  // Place 0 is a filler, so that v[n] goes with the voltage number n from 1 to 3.
  const double v[4] = {0, c.VNomEff[1], c.VNomEff[2], c.VNomEff[3]};
  // Two voltages away from the nominal ones, 50 below and 50 above the high voltage: with 600 V
  // they are 550 and 650. The second lies beyond the highest profile.
  const double vin1 = v[3] - 50, vin2 = v[3] + 50;
  // One function writes both halves of the report, so they have the same lines and can be read
  // side by side. aOut chooses the output power or the input power.
  const auto block = [&](bool aOut) {
    const char* name = aOut ? "POutBrute" : "PInBrute";
    // Called in two ways: power(0, n) names the profile n and gives no voltage, while power(v[n],
    // 0) gives the voltage and names no profile. The report lists both for each nominal voltage,
    // so that they can be compared.
    const auto power = [&](double aVolt, int aNoProfil) {
      return aOut ? c.POutBrute(1000, clLim, aVolt, aNoProfil) : c.PInBrute(1000, clLim, aVolt, aNoProfil);
    };
    std::string b = aOut ? "Test POutBrute: PChamp = " : "Test PInBrute: Pout = ";
    b += InvTestNum(1000) + "\r\n";
    for (int n = 1; n <= 3; ++n)
      b += "VNomEff[" + std::to_string(n) + "] = " + InvTestNum(v[n]) + (aOut ? ", POut = " : ", Pin = ") +
           InvTestNum(power(0, n)) + (n < 3 ? "\r\n" : "\r\n\n");
    for (int n = 1; n <= 3; ++n)
      b += std::string(name) + " (VNomEff" + std::to_string(n) + ") = " + InvTestNum(power(v[n], 0)) +
           (n < 3 ? "\r\n" : "\r\n\n");
    b += "Vin1 = " + ReStr(vin1, 0, 0) + ", " + name + " (VIn1) = " + InvTestNum(power(vin1, 0)) + "\r\n";
    b += "Vin2 = " + ReStr(vin2, 0, 0) + ", " + name + " (VIn2) = " + InvTestNum(power(vin2, 0));
    return b;
  };
  s = block(true) + "\r\n\n" + block(false);
  return QString::fromStdString(s);
}

// The second argument differs with the kind of report, three voltages or one curve; the answer to
// the message is not used.
void TGridInverterEfficiencyPage::OnClickTest() {
  const bool three = Inverter().UsesEffic3Voltages();
  (void)ShowWarning(TestText().toStdString(), three ? "OnClickTest" : "TGridInverterForm.OnClicktest");
}

}  // namespace tarvik::ui
