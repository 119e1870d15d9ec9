// The controller dialog's "Thresholds" page: the six switching thresholds as effective voltages and as states of
// charge, the conditions of their conversion (battery temperature, currents) and the detailed study.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/storage/sa_controller.h"
#include "ui/components/controller/controller_rules.h"
#include "ui/components/controller/controller_widgets.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/transfer_controller.h"

namespace tarvik::ui {

namespace {

// The thresholds page's bindings: the kind of thresholds, the display per cell or pack, the reference currents and
// durations.
constexpr int kCtlAdjustableId = 149, kCtlSpecVoltId = 150, kCtlSpecSOCId = 151, kCtlByCellId = 152, kCtlByPackId = 153;
constexpr int kCtlIRefChargeId = 155, kCtlIRefDischId = 156, kCtlIRefBackUpId = 157;
constexpr int kCtlHRefChargeId = 158, kCtlHRefDischId = 159, kCtlHRefBackUpId = 160;
// The six thresholds in their fixed order: the rows' names and the groups they stand in.
constexpr const char* kCtlThreshNames[6] = {"ChDecl", "ChEncl", "DechDecl", "DechEncl", "BkUpEncl", "BkUpDecl"};
// Their captions: whether the threshold switches its function off or on, and which voltage of the battery it is.
constexpr const char* kCtlThreshKeys[6] = {"TriggeringOFF", "TriggeringON", "TriggeringOFF",
                                           "TriggeringON",  "TriggeringON", "TriggeringOFF"};
// Same index order as kCtlThreshNames, so entry 3 belongs to DechEncl, the load's reconnection.
// The leading blanks set the sign off from the caption, since BuildThresholdsPage hands both to
// the row as one label.
constexpr const char* kCtlThreshSigns[6] = {"   (Vmax)", "   (Vmin)",    "   (Vmin)",
                                            "   (Vrecov.)", "   (Vmin)", "   (Stop ch.)"};
}  // namespace

// Creates and names the controls without giving them values. BindThresholdsPage and
// StoreVarThresholds reach them afterwards through W<>() by object name, and the threshold edits
// and boxes are found under names put together from kCtlThreshNames, so a name or suffix changed
// here has to change there too.
QWidget* TSAControllerForm::BuildThresholdsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ThresholdsTab"));
  // A control of its own in aLayout, captioned when aCaption is given.
  const auto add = [this]<class T>(QLayout* aLayout, T* aControl, const TTextKey& aCaption = {}) {
    if (!aCaption.Empty()) SetCaption(aControl, aCaption);
    aLayout->addWidget(aControl);
    return aControl;
  };
  // Group boxes are created through this helper so that name and caption are set together. The
  // name matters as much as the caption, because StoreVarThresholds shows, hides and colours whole
  // sides by their group's name.
  const auto group = [this](QWidget* aParent, const char* aName, const TTextKey& aCaption) {
    auto* g = NewNamed<QGroupBox>(aParent, QLatin1String(aName));
    SetCaption(g, aCaption);
    return g;
  };
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  add(top, NewNamed<QLabel>(page, QStringLiteral("DescrThreshLabel")), {"Description", toCapital});
  top->addWidget(NewNamed<QLabel>(page, QStringLiteral("DescrThreshVLabel")), 1);
  v->addLayout(top);
  auto* opts = new QHBoxLayout;
  add(opts, NewNamed<QCheckBox>(page, QStringLiteral("AdjustableThreshCheckB")), "ControllerWithAdjThr");
  opts->addWidget(NewNamed<QLabel>(page, QStringLiteral("AdjustableThreshLabel")));
  auto* kindGroup = group(page, "ThreshSpecAsGroupB", {"ThreshSpecifiedAs", toCapital});
  auto* sl = new QHBoxLayout(kindGroup);
  add(sl, NewNamed<QRadioButton>(kindGroup, QStringLiteral("ThreshSpecVoltRadioB")), {"Voltage", toCapital});
  add(sl, NewNamed<QRadioButton>(kindGroup, QStringLiteral("ThreshSpecSOCRadioB")), "SOC");
  sl->addWidget(ComponentHelpButton(kindGroup, *this, 445, "ThreshKindHelpBtn"));
  opts->addWidget(kindGroup);
  auto* vals = group(page, "Values_GroupB", {"Values", toCapital});
  auto* vl = new QHBoxLayout(vals);
  add(vl, NewNamed<QRadioButton>(vals, QStringLiteral("ByCellRadioB")), {"PerElement", toCapital});
  add(vl, NewNamed<QRadioButton>(vals, QStringLiteral("BatteryPackRadioB")), {"BatteryPack", toCapital});
  opts->addWidget(vals);
  v->addLayout(opts);
  auto* groups = new QHBoxLayout;
  // Each side's group and its thresholds' group inside it.
  const struct {
    const char* Outer;
    TTextKey OuterCaption;
    const char* Inner;
    TTextKey InnerCaption;
  } sides[3] = {{"ChargingGroupB", "InputSidePVSolar", "ChargingThreshGroupB", "ChargingThresholds"},
                {"DischargingGroupB", "LoadCommand", "DisChargingThreshGroupB", "DischargingThresholds"},
                {"BackUpGroupB", "BackUpGenCommand", "BkUpThreshGroupB", "RechargingThresholds"}};
  // Side g owns the entries g * 2 and g * 2 + 1 of the threshold tables, so the order of sides
  // must follow theirs. For g = 1 and k = 0 the index is 2, DechDecl: its row 1 in the discharging
  // group holds VDechDeclEdit and VDechDeclCheckB, then SOCDechDeclEdit and SOCDechDeclCheckB.
  for (int g = 0; g < 3; ++g) {
    auto* outer = group(page, sides[g].Outer, sides[g].OuterCaption);
    auto* ol = new QVBoxLayout(outer);
    auto* inner = group(outer, sides[g].Inner, sides[g].InnerCaption);
    auto* grid = new QGridLayout(inner);
    // Row 0 is kept for the "Default" headings above the two columns of default boxes, 3 for the
    // voltages and 6 for the states of charge. The charging group alone has them, which is why the
    // threshold rows start at 1 in the three groups alike.
    if (g == 0)
      for (const auto& [name, col] : {std::pair{"VThreshDefaultLabel", 3}, std::pair{"SOCThreshDefaultLabel", 6}}) {
        auto* label = NewNamed<QLabel>(inner, QLatin1String(name));
        SetCaption(label, {"Default", toCapital});
        grid->addWidget(label, 0, col);
      }
    for (int k = 0; k < 2; ++k) {
      const QString n = QLatin1String(kCtlThreshNames[g * 2 + k]);
      const int row = 1 + k;
      AddEditRow(grid, row, {kCtlThreshKeys[g * 2 + k], 0, QLatin1String(kCtlThreshSigns[g * 2 + k])}, uiV,
                 QStringLiteral("V") + n + QStringLiteral("Edit"), kCtlEditDigits);
      grid->addWidget(NewNamed<QCheckBox>(inner, QStringLiteral("V") + n + QStringLiteral("CheckB")), row, 3);
      // The same threshold as a state of charge, in columns 4 to 6.
      NameRowLabels(*this,
                    AddRow(grid, row, "SOC", CtlEdit(inner), {}, QStringLiteral("SOC") + n + QStringLiteral("Edit"), 4),
                    QStringLiteral("SOC") + n);
      grid->addWidget(NewNamed<QCheckBox>(inner, QStringLiteral("SOC") + n + QStringLiteral("CheckB")), row, 6);
    }
    ol->addWidget(inner);
    groups->addWidget(outer);
  }
  v->addLayout(groups);
  auto* cond = group(page, "ConditionsSOCGroupB", "ConditionsForSOC_Volt");
  auto* cg = new QGridLayout(cond);
  AddEditRow(cg, 0, "BatteryTemperature", TRowUnit(uiDegC), QStringLiteral("BatteryTempEdit"), kCtlEditDigits);
  cg->addWidget(NewNamed<QCheckBox>(cond, QStringLiteral("BatteryTempCheckB")), 0, 3);
  AddEditRow(cg, 1, "ChargingCurrent", TRowUnit(uiA), QStringLiteral("ChargingCurrentEdit"), kCtlEditDigits);
  AddEditRow(cg, 2, "DischargingCurrent", TRowUnit(uiA), QStringLiteral("DischCurrentEdit"), kCtlEditDigits);
  AddEditRow(cg, 3, "BackUpCurrent", TRowUnit(uiA), QStringLiteral("BkUpCurrentEdit"), kCtlEditDigits);
  cg->setColumnStretch(4, 1);
  auto* hours = group(page, "ConditionsSOC_HoursGroupB", "ConditionsForSOC_Rate");
  auto* hg = new QGridLayout(hours);
  // This group repeats the battery temperature row under a name of its own, HBatteryTempEdit. A
  // second BatteryTempEdit on the page would make the lookup by name ambiguous.
  AddEditRow(hg, 0, {"BatteryTemperature"}, TRowUnit(uiDegC), QStringLiteral("HBatteryTempEdit"), kCtlEditDigits, 1);
  // Each duration is a rate of the C10 capacity: "C10 /" in every language.
  const char* const durations[3][3] = {{"ChargingCurrent", "ChargingDurationEdit", "ChargingDurationPLabel"},
                                       {"DischargingCurrent", "DischDurationEdit", "DischDurationPLabel"},
                                       {"BackUpCurrent", "BackUpDurationEdit", "BackUpDurationPLabel"}};
  for (int i = 0; i < 3; ++i) {
    auto* rate = NewNamed<QLabel>(hours, QLatin1String(durations[i][2]));
    rate->setText(QStringLiteral("C10 /"));
    hg->addWidget(rate, 1 + i, 0);
    // The last argument starts the row at column 1, because column 0 already holds the "C10 /"
    // label. The temperature row above is shifted in the same way so that the edits line up.
    AddEditRow(hg, 1 + i, durations[i][0], TRowUnit("Hours"), QLatin1String(durations[i][1]), kCtlEditDigits, 1);
  }
  hours->hide();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cond);
  bottom->addWidget(hours);
  auto* right = new QVBoxLayout;
  auto* study =
      add(right, NewNamed<QPushButton>(page, QStringLiteral("RegulThresholdsBtn")), "ThresholdsDetailedStudy");
  right->addWidget(ComponentHelpButton(page, *this, 445, "ThreshDetailsHelpBtn"));
  right->addWidget(CtlStatusPanel(page, "ThreshErrorPanel", "ThreshErrorLabel"));
  right->addStretch(1);
  bottom->addLayout(right, 1);
  v->addLayout(bottom);
  v->addStretch(1);
  // Passing this as the context object ends the connection when the form is destroyed, so the
  // lambda cannot run on a form that is gone.
  connect(study, &QPushButton::clicked, this, [this] { OnClickRegulThresholds(); });
  return page;
}

// Ties the page's controls to the fields of ControllerDLG, the controller being edited. It needs
// the page already built and the controller set, since it looks controls up by name and
// dereferences the pointer at once. StoreVarThresholds later finds the threshold edits again
// through the ids given here.
void TSAControllerForm::BindThresholdsPage() {
  TSAController& c = *ControllerDLG;
  TTransferController& t = TransferController();
  t.AddRecBit(kCtlAdjustableId, kRegBitAdjustable, c.Calcul, W<QCheckBox>("AdjustableThreshCheckB"));
  // Both radio buttons stand for the one bit kRegBitSpecSOC, and tcoInvert makes this one its
  // opposite: with the bit clear the voltage button is the checked one, with the bit set the
  // state-of-charge button is.
  t.AddRecBit(kCtlSpecVoltId, kRegBitSpecSOC, c.Calcul, W<QRadioButton>("ThreshSpecVoltRadioB"), tcoInvert);
  t.AddRecBit(kCtlSpecSOCId, kRegBitSpecSOC, c.Calcul, W<QRadioButton>("ThreshSpecSOCRadioB"));
  t.AddRecRadioButton(kCtlByCellId, bmByElement, c.RegModeAff, W<QRadioButton>("ByCellRadioB"));
  t.AddRecRadioButton(kCtlByPackId, bmPackBatt, c.RegModeAff, W<QRadioButton>("BatteryPackRadioB"));
  // The page starts with pack voltages, whatever display mode the controller came with.
  c.RegModeAff = bmPackBatt;
  auto* temp = t.AddRecReal(kCtlBattTempId, 6, 1, 0, 0, 1, c.TempBEff, W<QLineEdit>("BatteryTempEdit"), tcoElimRounded);
  // The default box of the battery temperature stands for the controller's reference temperature
  // RegTempBRef, while the edit works on TempBEff, the temperature used for the conversions.
  t.SetDefault(temp, W<QCheckBox>("BatteryTempCheckB"), c.RegTempBRef);
  const TTransferControlOptions cur = tcoForceMinMaxNoMsg | tcoNAValue | tcoElimRounded;
  t.AddRecReal(kCtlIRefChargeId, 6, 1, 0, 0, 1, c.IRef_Charging, W<QLineEdit>("ChargingCurrentEdit"), cur);
  // Discharging currents are carried as negative numbers, here as in the thresholds study, and the
  // conversions in StoreVarThresholds receive them with that sign.
  t.AddRecReal(kCtlIRefDischId, 6, 1, 0, 0, 1, c.IRef_Discharging, W<QLineEdit>("DischCurrentEdit"), cur);
  t.AddRecReal(kCtlIRefBackUpId, 6, 1, 0, 0, 1, c.IRef_BackUp, W<QLineEdit>("BkUpCurrentEdit"), cur);
  t.AddRecReal(kCtlHRefChargeId, 6, 0, 0, 0, 1, c.HRef_Charging, W<QLineEdit>("ChargingDurationEdit"), tcoElimRounded);
  t.AddRecReal(kCtlHRefDischId, 6, 0, 0, 0, 1, c.HRef_Discharging, W<QLineEdit>("DischDurationEdit"), tcoElimRounded);
  t.AddRecReal(kCtlHRefBackUpId, 6, 0, 0, 0, 1, c.HRef_BackUp, W<QLineEdit>("BackUpDurationEdit"), tcoElimRounded);
  const TBattTechnol tech = c.AssocBattTechnol();
  // One pass binds the voltage and the state of charge of the same threshold. The loop index
  // counts from 0 as TThreshIndex, but DefaultValue is called with k + 1: DechDecl is index 2 here
  // and 3 there. The ids kCtlThreshVEffId + k and kCtlThreshSOCId + k must stay consecutive and
  // free of other controls.
  for (int k = 0; k < 6; ++k) {
    const std::string n = kCtlThreshNames[k];
    const auto ti = static_cast<TThreshIndex>(k);
    auto* ve = t.AddRecReal(kCtlThreshVEffId + k, 6, 2, 0, 0, 1, c.VEffAt(ti), W<QLineEdit>(("V" + n + "Edit").c_str()),
                            tcoNAValue | tcoElimRounded);
    // The voltage default depends on the battery temperature, so the value given here holds for
    // the present TempBEff and StoreVarThresholds sets it again at each refresh.
    t.SetDefault(ve, W<QCheckBox>(("V" + n + "CheckB").c_str()), c.DefaultValue(static_cast<uint8_t>(k + 1), false, tech, c.TempBEff));
    auto* se = t.AddRecReal(kCtlThreshSOCId + k, 6, 2, 0, 0, 1, c.SOCAt(ti), W<QLineEdit>(("SOC" + n + "Edit").c_str()),
                            tcoNAValue | tcoElimRounded);
    // With true the default asked for is a state of charge. It is set here with a temperature of 0
    // and is not renewed by StoreVarThresholds, unlike the voltage defaults.
    t.SetDefault(se, W<QCheckBox>(("SOC" + n + "CheckB").c_str()), c.DefaultValue(static_cast<uint8_t>(k + 1), true, tech, 0));
  }
  // A universal controller takes its thresholds from the system, and without VCalcul there is no
  // system to take them from. Voltage thresholds and the detailed study are then withheld.
  // StoreVarThresholds works out the same condition for itself, so the two must be kept alike.
  const bool noStudy = c.IsUniversal() && VCalcul == nullptr;
  W<QRadioButton>("ThreshSpecVoltRadioB")->setEnabled(!noStudy);
  W<QPushButton>("RegulThresholdsBtn")->setVisible(!noStudy);
  // The conversions' reference durations (h) as the user's parameters set them.
  c.HRef_Charging = GlobalParams().GetVal(pi_ChargingTimeDef, 30);
  c.HRef_Discharging = GlobalParams().GetVal(pi_DischargTimeDef, 20);
  // The back-up duration is derived from the discharging one: a parameter of 20 h gives 20 / 1.2,
  // about 16.7 h, hence a somewhat higher current than the discharge for the same C10 capacity.
  c.HRef_BackUp = GlobalParams().GetVal(pi_DischargTimeDef, 20) / 1.2;
}

// Refreshes the page after a change. The order matters: the kind of thresholds is settled first
// (battery technology, then the user's answer), next the controls are enabled to suit it, then the
// dependent values are converted, and the check comes last so that it judges the converted values.
void TSAControllerForm::StoreVarThresholds() {
  TSAController& c = *ControllerDLG;
  TTransferController& t = TransferController();
  const bool univ = c.IsUniversal();
  W<QLabel>("DescrThreshVLabel")->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
  W<QCheckBox>("AdjustableThreshCheckB")->setVisible(!univ);
  W<QLabel>("AdjustableThreshLabel")->setVisible(univ);
  const TBattTechnol tech = c.AssocBattTechnol();
  const bool noStudy = univ && VCalcul == nullptr;
  // The display per cell or per pack is a matter of decimals and multiplier in the edits.
  // Switching it changes how the voltages are shown through SetParams, not the thresholds held by
  // the controller.
  const TCtlThreshDisplay disp = CtlThreshDisplay(c.RegModeAff, c.NElemBatterie());
  for (int k = 0; k < 6; ++k) {
    if (auto* b = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(kCtlThreshVEffId + k))) {
      b->SetDefault(b->DefaultCtrl(), c.DefaultValue(static_cast<uint8_t>(k + 1), false, tech, c.TempBEff));
      if (!noStudy) b->SetParams(6, disp.NDec, 0, 0, disp.Mult);
    }
  }
  const bool lead = CtlIsLeadAcid(tech);
  W<QRadioButton>("ThreshSpecVoltRadioB")->setEnabled(!noStudy && lead);
  // Voltage thresholds are offered for lead-acid batteries only. For another technology the bit is
  // forced to state of charge before anything below reads it, so a controller that arrives with
  // voltage thresholds is switched over here.
  if (!lead) c.SetBit(kRegBitSpecSOC, true);
  // Going from voltage to state-of-charge thresholds (or back) converts them through the battery model: asked once
  // per click.
  const bool toVolt = SenderIs("ThreshSpecVoltRadioB"), toSOC = SenderIs("ThreshSpecSOCRadioB");
  // By now the click has already changed the bit, so a refusal has to put it back. Going to
  // voltage clears it, and on refusal toVolt is true, which sets it again. Going to state of
  // charge sets it, and on refusal toVolt is false, which clears it.
  if (toVolt || toSOC) {
    const QString text = UiText(toVolt ? "PassingFromSOCToVolt" : "PassingFromVoltToSOC", toSpaceAfter) +
                         UiText("IsNotaSimpleOper", toColonAfter) + QLatin1Char('\n') +
                         UiText("DepOnBattModelAndOper", toSpaceAfter) +
                         UiText("ChargeDischCurrents", toPointAfter | toBrackets) + QStringLiteral("\n\n") +
                         UiText("DoYouWantThisTransf", toQuestionAfter);
    if (MessageBoxSafe(text, UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes) c.SetBit(kRegBitSpecSOC, toVolt);
    // The sender is forgotten once the question is answered. Otherwise the next refresh would
    // still see the radio button as its origin and ask again.
    t.ClearActualSender();
  }
  // The thresholds can be edited on a universal controller or on one with adjustable thresholds.
  // The labels and edits of the three sides turn blue in that case and go back to the default
  // colour otherwise.
  const bool a = univ || c.HasAdjustableThresholds();
  for (const char* g : {"ChargingGroupB", "DischargingGroupB", "BackUpGroupB"})
    for (QWidget* w : W<QGroupBox>(g)->findChildren<QWidget*>())
      if (qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr)
        w->setStyleSheet(a ? QStringLiteral("color: blue") : QString());
  // The captions tell the side each group commands, whatever the values' colour: the PV input navy, the load
  // orange, the back-up generator green.
  const struct {
    const char* Outer;
    const char* Inner;
    const char* Colour;
  } captions[] = {{"ChargingGroupB", "ChargingThreshGroupB", "#000080"},
                  {"DischargingGroupB", "DisChargingThreshGroupB", "#ff8000"},
                  {"BackUpGroupB", "BkUpThreshGroupB", "#008000"}};
  for (const auto& k : captions)
    for (const char* g : {k.Outer, k.Inner})
      W<QGroupBox>(g)->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1 }").arg(QLatin1String(k.Colour)));
  // At most one of the two sides is open to editing, the other showing the converted values. When
  // the thresholds are not adjustable both are false, so the twelve edits are disabled and their
  // default boxes hidden.
  const bool voltSide = a && !c.SpecSOCThresholds(), socSide = a && c.SpecSOCThresholds();
  W<QLabel>("VThreshDefaultLabel")->setVisible(voltSide);
  W<QLabel>("SOCThreshDefaultLabel")->setVisible(socSide);
  for (int k = 0; k < 6; ++k) {
    const std::string n = kCtlThreshNames[k];
    W<QCheckBox>(("V" + n + "CheckB").c_str())->setVisible(voltSide);
    W<QLineEdit>(("V" + n + "Edit").c_str())->setEnabled(voltSide);
    W<QCheckBox>(("SOC" + n + "CheckB").c_str())->setVisible(socSide);
    W<QLineEdit>(("SOC" + n + "Edit").c_str())->setEnabled(socSide);
  }
  // The load side is left out for a controller that stands alone and has no load control. One with
  // a parent object shows it in either case. The labels of the current's row are hidden along with
  // its edit, as they do not belong to the group box.
  const bool dis = c.GetParentObj() != nullptr || c.HasLoadControl();
  for (const char* n : {"DischargingGroupB", "DischCurrentLabel", "DischCurrentEdit", "DischCurrentULabel"}) W<QWidget>(n)->setVisible(dis);
  const bool bk = c.HasBackUpControl() || c.UsesBackUp();
  for (const char* n : {"BackUpGroupB", "BkUpCurrentLabel", "BkUpCurrentEdit", "BkUpCurrentULabel"}) W<QWidget>(n)->setVisible(bk);
  if (noStudy) {
    // There is nothing to convert with in this case, so the effective voltages are blanked with
    // -9999, the edits having been bound with tcoNAValue, and the conversions below are skipped.
    for (int k = 0; k < 6; ++k) c.VEffAt(static_cast<TThreshIndex>(k)) = -9999;
  } else {
    // After a change of temperature the reference voltages are the ones to keep, so the effective
    // voltages are recomputed from them first. Without this step the voltage branch below would
    // read the old effective values as if they held at the new temperature, and the references
    // would drift with each change.
    if (SenderIs("BatteryTempEdit"))
      for (int k = 0; k < 6; ++k) {
        const auto ti = static_cast<TThreshIndex>(k);
        c.VEffAt(ti) = c.GetVThreshEffFromRef(c.TempBEff, c.VRefAt(ti));
      }
    // The conversions work with the current of one pack: 60 A over 3 packs in parallel gives 20 A.
    // A count of 0 is taken as 1 so that the division stays possible.
    const double n = c.NBattPackParall() > 0 ? c.NBattPackParall() : 1;
    const double iCh = c.IRef_Charging / n, iDis = c.IRef_Discharging / n, iBk = c.IRef_BackUp / n;
    // The kind of thresholds decides which values are the source. States of charge give both the
    // effective and the reference voltages. Effective voltages give the states of charge, and the
    // reference voltages by removing the temperature correction.
    if (c.SpecSOCThresholds()) {
      c.SetVEffFromSOCThresholds(c.BatterieReg, iCh, iDis, iBk, c.TempBEff);
      c.SetVRefFromSOCThresholds(c.BatterieReg, iCh, iDis, iBk, c.TempBEff);
    } else {
      c.SetSOCFromVEffThresholds(c.BatterieReg, iCh, iDis, iBk, c.TempBEff);
      for (int k = 0; k < 6; ++k) {
        const auto ti = static_cast<TThreshIndex>(k);
        c.VRefAt(ti) = c.GetVThreshRefFromEff(c.TempBEff, c.VEffAt(ti));
      }
    }
  }
  auto* label = W<QLabel>("ThreshErrorLabel");
  // ShowCheck fills the label, and the panel's visibility then follows from whether any text came
  // out, so the two lines cannot be swapped.
  ShowCheck(label, CheckController(tErrOptions{}));
  W<QWidget>("ThreshErrorPanel")->setVisible(!label->text().isEmpty());
}

// Sets the texts that no caption key covers, such as the tab's title and the universal
// controller's sentence, which is joined from two keys. The error label is emptied here and gets
// its text back at the next refresh.
void TSAControllerForm::TextsThresholds() {
  QWidget* p = Page("ThresholdsTab");
  fPages->setTabText(fPages->indexOf(p), UiText("Thresholds", toCapital));
  CtlSetText(p, "AdjustableThreshLabel", UiText("UniversalController", toCapital | toColonAfter) + UiText("ThresholdsAdjSystem"));
  CtlSetText(p, "ThreshErrorLabel", QString());
}

}  // namespace tarvik::ui
