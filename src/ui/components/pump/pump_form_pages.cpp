// The pump dialog's general, detailed parameters, thresholds, sizes and commercial pages: their bindings and
// their refreshes.
#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "base/objects/commercial.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_display_units.h"
#include "components/pumping/pump_plot_data.h"
#include "plot/editing/pump_profile_plot.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// A unit box filled with the units of a quantity, each item carrying its unit.
void PumpFillUnits(QComboBox* aCombo, tUnitVarType aKind, tUnitIdent aCurrent) {
  // A plain local chooser receives the names and units, so the Qt combo can be filled from them
  // without being known to TUnits.
  TUnitChooser ch;
  (void)TUnits::SetCombo(&ch, nullptr, aKind, vaHour, aCurrent, 0, true);
  // Filling the box must not count as a choice of unit by the user.
  const QSignalBlocker block(aCombo);
  aCombo->clear();
  for (size_t i = 0; i < ch.Items.size() && i < ch.ItemUnits.size(); ++i)
    aCombo->addItem(QString::fromStdString(ch.Items[i]), static_cast<int>(ch.ItemUnits[i]));
}

TTransferControlEdit* PumpEditCtl(TTransferController& t, int aID) {
  return dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(aID));
}

}  // namespace

// Binds the page's fields directly to the pump and its commercial data. Combos are filled before
// they are bound, so their items already exist when the binding is made.
void TPumpForm::DefVarGeneral() {
  TPump& p = *Pompe;
  TCommercial& c = *p.Commercial;
  TTransferController& t = TransferController();
  // The unit combos are bound by reference to members of GlobalUnits, so it must exist before them
  // and must not be replaced while those bindings are in use.
  if (!GlobalUnits) GlobalUnits = std::make_unique<TUnits>();
  t.AddRecString(kPumpModelId, 30, c.Model, Edit("ModelEdit"));
  t.AddRecFileName(kPumpFileId, 50, "pmp", p.NomF, Edit("FileEdit"));
  t.AddRecString(kPumpManufId, 40, c.Manufacturer, Edit("ManufacturerEdit"));
  t.AddRecString(kPumpSourceId, 40, c.DataSource, Edit("DataSourceEdit"));
  FillEnumCombo<TMotorType>(fMotorCombo, mtDC, mtAsyncTri, [](TMotorType v) { return MotorTypeText(v); });
  FillEnumCombo<TPumpType>(fTechnolCombo, ptCentrifugal, ptProgrCavity, [](TPumpType v) { return PumpTypeText(v); });
  t.AddRecComboBox(kPumpMotorId, p.MotorType, fMotorCombo);
  t.AddRecRadioButton(kPumpNoPCUId, cvNone, p.IntegrPCU, findChild<QRadioButton*>(QStringLiteral("GNNoPCURadioB")));
  t.AddRecRadioButton(kPumpDCPCUId, cvDCDC, p.IntegrPCU, findChild<QRadioButton*>(QStringLiteral("GNDCPCURadioB")));
  t.AddRecRadioButton(kPumpMPPTPCUId, cvMPPT, p.IntegrPCU, findChild<QRadioButton*>(QStringLiteral("GNMPPTPCURadioB")));
  t.AddRecCheckBox(kPumpStepDownId, cmNone, cmStepDown, p.ConvertMode, fStepDown);
  // Bound to UNom_Oper as a start only; StoreVarGeneral switches the field to UNom_Conv when the
  // pump has an integrated MPPT or DC/DC converter.
  t.AddRecReal(kPumpNomVoltageId, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 1000, .Options = tcoForceMinMaxNoMsg}, p.UNom_Oper,
               Edit("GNNomVoltageEdit"));
  const struct {
    int Id;
    double* Var;
    const char* Edit;
  } powers[] = {{kPumpPMinId, &p.PNom_HMin, "GNMinPowerEdit"},
                {kPumpPNomId, &p.PNom_HNom, "GNNomPowerEdit"},
                {kPumpPMaxId, &p.PNom_HMax, "GNMaxPowerEdit"}};
  for (const auto& r : powers)
    t.AddRecReal(r.Id, {.NCar = 6, .NDec = 0, .Min = 0, .Max = 500000, .Options = tcoForceMinMaxNoMsg}, *r.Var,
                 Edit(r.Edit));
  t.AddRecComboBox(kPumpTechnolId, p.PumpType, fTechnolCombo);
  t.AddRecRadioButton(kPumpSurfaceId, plSurface, p.PumpLayout,
                      findChild<QRadioButton*>(QStringLiteral("GNSurfaceRadioB")));
  t.AddRecRadioButton(kPumpDeepWellId, plDeepWell, p.PumpLayout,
                      findChild<QRadioButton*>(QStringLiteral("GNDeepWellRadioB")));
  const struct {
    int Id;
    double* Var;
    const char* Edit;
    int NDec;
  } heads[] = {{kPumpHMinId, &p.Head_Min, "GnHeadMinEdit", 1},
               {kPumpHNomId, &p.Head_Nom, "GNHeadNomEdit", 2},
               {kPumpHMaxId, &p.Head_Max, "GNHeadMaxEdit", 2}};
  for (const auto& r : heads)
    t.AddRecReal(r.Id, {.NCar = 6, .NDec = r.NDec, .Min = 0, .Max = 500, .Options = tcoElimRounded}, *r.Var, Edit(r.Edit));
  // The head and flow units are the program's: a change here is seen everywhere.
  PumpFillUnits(fHeadUnitCombos[0], tUnitVarType::vtHead, GlobalUnits->HeadUnit);
  PumpFillUnits(fFlowUnitCombos[0], tUnitVarType::vtFlowR, GlobalUnits->FlowRUnit);
  // The other two pairs of unit boxes are only filled here. Just the pair at index 0 is bound
  // below.
  for (size_t i = 1; i < 3; ++i) {
    PumpFillUnits(fHeadUnitCombos[i], tUnitVarType::vtHead, GlobalUnits->HeadUnit);
    PumpFillUnits(fFlowUnitCombos[i], tUnitVarType::vtFlowR, GlobalUnits->FlowRUnit);
  }
  // Gives a combo access to a unit through its integer value. It searches the items already in the
  // box, so PumpFillUnits has to run first. The lambdas refer to the unit variable itself, not to
  // a copy.
  const auto unitBinding = [&t](int aID, tUnitIdent& bUnit, QComboBox* aCombo) {
    // A unit the list does not offer becomes its first one.
    if (aCombo->findData(static_cast<int>(bUnit)) < 0 && aCombo->count() > 0)
      bUnit = static_cast<tUnitIdent>(aCombo->itemData(0).toInt());
    t.AddRecEnum(aID, [&bUnit] { return static_cast<int>(bUnit); },
                 [&bUnit](int v) { bUnit = static_cast<tUnitIdent>(v); }, aCombo);
  };
  unitBinding(kPumpHeadUnitId, GlobalUnits->HeadUnit, fHeadUnitCombos[0]);
  unitBinding(kPumpFlowUnitId, GlobalUnits->FlowRUnit, fFlowUnitCombos[0]);
  // Relies on consecutive ids for the three powers, with the field above the minimum power at
  // kPumpPMinId - 1. The voltage field then gets its downward link to the minimum power.
  for (int id : {kPumpPMinId, kPumpPNomId, kPumpPMaxId})
    if (TTransferControl* c = t.GetTransferControl(id)) {
      c->ArrUpID = id - 1;
      if (id < kPumpPMaxId) c->ArrDownID = id + 1;
    }
  if (TTransferControl* c = t.GetTransferControl(kPumpNomVoltageId)) c->ArrDownID = kPumpPMinId;
}

// Refreshes the general page. The sender is needed until the running conditions have been computed
// and is cleared near the end; SenderIs would find nothing if that came sooner.
void TPumpForm::StoreVarGeneral() {
  TPump& p = *Pompe;
  TTransferController& t = TransferController();
  Label("OrigDatabaseLabel")->setText(QString::fromStdString(p.IsOriginalDBStr()));
  Label("AvailabilityLabel")->setText(QString::fromStdString(p.Commercial->AvailabilityStr()));
  fStepDown->setVisible(p.IntegrPCU != cvNone);
  // The general kind ptPosDisp is replaced by ptPiston at each refresh, so the rest of the page
  // deals with a specific pump type.
  if (p.PumpType == ptPosDisp) p.PumpType = ptPiston;
  Label("GNNomVoltageULabel")->setText(p.IsTriPhased() ? UiText("VTri") : ComponentUnit(uiV));
  // One field serves two variables. The choice is captured by value, so getter and setter always
  // agree, and a change of converter takes effect because the accessors are set again at each
  // refresh.
  if (TTransferControlEdit* c = PumpEditCtl(t, kPumpNomVoltageId)) {
    const bool conv = p.IntegrPCU == cvMPPT || p.IntegrPCU == cvDCDC;
    c->SetAccessors(TGetter<double>([&p, conv] { return conv ? p.UNom_Conv : p.UNom_Oper; }),
                    TSetter<double>([&p, conv](double v) { (conv ? p.UNom_Conv : p.UNom_Oper) = v; }));
  }
  const char* const flows[3] = {"GNFlowRHMinVLabel", "GNFlowRHNomVLabel", "GNFlowRHMaxVLabel"};
  const char* const powers[3] = {"GNPowerHMinVLabel", "GNPowerHNomVLabel", "GNPowerHMaxVLabel"};
  const char* const effics[3] = {"GNEfficHMinVLabel", "GNEfficHNomVLabel", "GNEfficHMaxVLabel"};
  // Emptied first, so that a message from an earlier refresh does not remain when no power is
  // limited any more or the model is not valid.
  fCurrentLimitLabel->clear();
  if (p.isModelValid()) {
    // Passes on which head or power the user has just edited: 1 for the minimum, 2 for the
    // nominal, 3 for the maximum, and 0 when the refresh has another origin.
    const int headEdited = SenderIs("GnHeadMinEdit") ? 1 : SenderIs("GNHeadNomEdit") ? 2 : SenderIs("GNHeadMaxEdit") ? 3 : 0;
    const int powerEdited =
        SenderIs("GNMinPowerEdit") ? 1 : SenderIs("GNNomPowerEdit") ? 2 : SenderIs("GNMaxPowerEdit") ? 3 : 0;
    const TPumpRunningConds rc = PumpRunningConditions(p, headEdited, powerEdited);
    // Converts for display in two directions: flows are divided by MultF, while powers are
    // multiplied by fPowerUA.Mult. Mixing up the two conventions would give wrong values in any
    // unit whose factor is not 1.
    for (int k = 0; k < 3; ++k) {
      const TPumpRunningCond& c = rc.Cond[static_cast<size_t>(k)];
      Label(flows[k])->setText(ComponentNum(c.F / pump_display::MultF(), pump_display::NDecF()));
      Label(powers[k])->setText(ComponentNum(c.P * fPowerUA.Mult, fPowerUA.NDec));
      Label(effics[k])->setText(ComponentNum(c.E, 1) + ComponentUnit(uiPCent));
    }
    // The current limit is said beside the conditions, not in a box: a refresh never stops the user.
    if (rc.FirstLimited > 0)
      fCurrentLimitLabel->setText(QString::fromStdString(
          T("DueToMaxCurrentXXPowerLimitedYY",
            {ReStr(rc.ILimit, 0, 0) + rc.IUnit,
             ReStr(rc.Cond[static_cast<size_t>(rc.FirstLimited - 1)].P, 0, 0) + " " + TUnits::UName(uiW)})));
  } else {
    // Without a valid model, all nine results are replaced by a "not available" text, so that no
    // figures from a previous model stay on screen.
    for (int k = 0; k < 3; ++k)
      for (const char* n : {flows[k], powers[k], effics[k]}) Label(n)->setText(UiText("N_A"));
  }
  // The formats are renewed because the units can change while the dialog is open. The decimals
  // and limits given in DefVarGeneral hold only until the first refresh.
  for (int id : {kPumpPMinId, kPumpPNomId, kPumpPMaxId})
    if (TTransferControlEdit* c = PumpEditCtl(t, id)) c->SetParams(6, fPowerUA.NDec, 0, 500000, fPowerUA.Mult);
  for (const char* n : {"GNMinPowerULabel", "GNNomPowerULabel", "GNMaxPowerULabel", "GNPowerULabel"})
    Label(n)->setText(QString::fromStdString(fPowerUA.UName));
  Label("GNRunningHeadULabel")->setText(QString::fromStdString(pump_display::NameH()));
  Label("GNFlowRateULabel")->setText(QString::fromStdString(pump_display::NameF()));
  for (int id : {kPumpHMinId, kPumpHNomId, kPumpHMaxId})
    if (TTransferControlEdit* c = PumpEditCtl(t, id)) c->SetParams(6, pump_display::NDecH(), 0, fMaxEditH, 1 / pump_display::MultH());
  // From here on no field counts as edited, so a later refresh does not repeat the treatment of
  // this one.
  t.ClearActualSender();
  fErrorRec = p.VerifPump(kPmpVerifGeneral);
}

void TPumpForm::DefVarDetailed() {
  TPump& p = *Pompe;
  TTransferController& t = TransferController();
  // The family bits follow the data set: the box shows the E(F) family of it, and is not the user's to tick.
  t.AddRecBit(kPumpIVProfileId, PumpFamilyBit(static_cast<int>(ppE_F_UParam)), p.Calcul, fIVProfile);
  fIVProfile->setEnabled(false);
  // The enumeration is offered over the whole range from pmdNone, which stands for no data set, to
  // pmFH_IHCurves_ParamU.
  FillEnumCombo<TPumpModel>(fDataSetCombo, pmdNone, pmFH_IHCurves_ParamU, [](TPumpModel v) { return PumpModelText(v); });
  t.AddRecComboBox(kPumpDataSetId, p.PumpModel, fDataSetCombo);
  // Starts with an empty list and the scroll bar at the top, so that no parameter or position is
  // kept from earlier bindings. The blocker stops the reset from triggering a refresh.
  fParams.clear();
  fParamBidon = 0;
  {
    const QSignalBlocker block(fParamScroll);
    fParamScroll->setMinimum(0);
    fParamScroll->setValue(0);
  }
  // The six rows are bound to the dummy fParamBidon, as their parameters depend on the data set;
  // StoreVarDetail connects them to the real variables.
  for (int i = 1; i <= 6; ++i) {
    const std::string n = "DPAvParam" + std::to_string(i) + "Edit";
    t.AddRecReal(kPumpAvParamId + i, {.NCar = 7, .NDec = 2, .Options = tcoElimRounded}, fParamBidon, Edit(n.c_str()));
    if (TTransferControl* c = t.GetTransferControl(kPumpAvParamId + i)) {
      if (i > 1) c->ArrUpID = kPumpAvParamId + i - 1;
      if (i < 6) c->ArrDownID = kPumpAvParamId + i + 1;
    }
  }
}

// Shows the available parameters through six fixed rows, which act as a window on fParams. Each
// refresh rebuilds the list and gives every row its variable, format, texts and default box again.
void TPumpForm::StoreVarDetail() {
  TPump& p = *Pompe;
  TTransferController& t = TransferController();
  Label("DPMotorTypeVDPLabel")->setText(QString::fromStdString(MotorTypeText(p.MotorType)));
  // The converter's kind stands in the read-only edit beside the label, which keeps its caption: one label could
  // not hold both the caption and the kind.
  auto* convName = findChild<QLineEdit*>(QStringLiteral("DPConvertNameEdit"));
  convName->setText(QString::fromStdString(ConvertTypeText(p.IntegrPCU)));
  convName->setVisible(p.IntegrPCU != cvNone);
  Label("DPConverterLabel")->setVisible(p.IntegrPCU != cvNone);
  findChild<QGroupBox*>(QStringLiteral("DPExtraCurveGroupB"))->setVisible(p.IntegrPCU == cvNone);
  Label("DPPumpTypeVLabel")->setText(QString::fromStdString(PumpTypeText(p.PumpType)));
  // The family bits are set from the data set before the texts and the parameter list are built,
  // so that these start from up-to-date bits.
  SetPumpDataSetBits(p);
  Label("DPModelInfoLabel")->setText(QString::fromStdString(PumpModelInfoText(p.PumpModel)));
  fParams = PumpAvParams(p, fPowerUA);
  const int n = static_cast<int>(fParams.size());
  fParamScroll->setVisible(n > 6);
  // The range always has a maximum of at least 1, even when six rows are enough and the bar is
  // hidden.
  ScrollBarSetMinMaxNoEvent(fParamScroll, 0, std::max(1, n - 6));
  // Index of the parameter in the first row. With 9 parameters the bar runs from 0 to 3; at 2,
  // rows 1 to 6 show fParams[2] to fParams[7]. The clamp gives 0 for six parameters or fewer,
  // whatever the bar holds.
  const int deb = std::clamp(fParamScroll->value(), 0, std::max(0, n - 6));
  for (int i = 1; i <= 6; ++i) {
    const std::string base = "DPAvParam" + std::to_string(i);
    const bool shown = n >= i;
    for (const char* suffix : {"Label", "Edit", "ULabel"})
      if (auto* w = findChild<QWidget*>(QString::fromStdString(base + suffix))) w->setVisible(shown);
    QCheckBox* box = fParamDefault[static_cast<size_t>(i - 1)];
    // Hidden first for every row, then shown again only for a parameter that has a default. A box
    // left by the previous scroll position would otherwise stay visible.
    box->hide();
    TTransferControlEdit* c = PumpEditCtl(t, kPumpAvParamId + i);
    if (c == nullptr) continue;
    // The box belongs to the row: a parameter without a default has none.
    c->SetDefault(nullptr, 0.0);
    // An unused row goes back to the dummy variable. If it kept its old accessors, it could still
    // write to a parameter that is no longer displayed.
    if (!shown) {
      c->SetAccessors(TGetter<double>([this] { return fParamBidon; }), TSetter<double>([this](double v) { fParamBidon = v; }));
      continue;
    }
    const TPumpAvParam& a = fParams[static_cast<size_t>(i - 1 + deb)];
    // The address is copied out, since the lambdas outlive this pass and fParams is rebuilt at the
    // next refresh; a reference to the list element would then dangle.
    double* adr = a.Adr;
    c->SetAccessors(TGetter<double>([adr] { return *adr; }), TSetter<double>([adr](double v) { *adr = v; }));
    c->SetParams(7, a.NDec, 0, 0, a.Mult);
    Label((base + "Label").c_str())->setText(QString::fromStdString(a.Title));
    Label((base + "ULabel").c_str())->setText(QString::fromStdString(a.Units));
    if (a.DefVal != TPumpAvParam::kPumpNoDefault) {
      // Ticked while the value is its default (the store that follows says so). A click puts the default back, as
      // every default box of the program does: a box whose click changed nothing would only look broken.
      box->show();
      t.SetDefault(c, box, a.DefVal);
    }
  }
  fErrorRec = p.VerifPump(kPmpVerifDetailed);
}

void TPumpForm::DefVarThresholds() {
  TPump& p = *Pompe;
  TTransferController& t = TransferController();
  // The order fixes the ids: three starting currents take kPumpThrId + 1 to + 3, three voltage
  // thresholds + 4 to + 6, each from lowest to highest head.
  double* const vars[6] = {&p.IStart_HMin, &p.IStart_HMed, &p.IStart_HMax, &p.UThr_HMin, &p.UThr_HMed, &p.UThr_HMax};
  const char* const edits[6] = {"ThrIStartHMinEdit", "ThrIStartHMedEdit", "ThrIStartHMaxEdit",
                                "ThrVStopHMinEdit",  "ThrVStopHMedEdit",  "ThrVStopHMaxEdit"};
  for (int i = 0; i < 6; ++i) {
    const int id = kPumpThrId + 1 + i;
    t.AddRecReal(id, {.NCar = 6, .NDec = 1}, *vars[i], Edit(edits[i]));
    // Treats the six fields as two rows of three. From + 5, the middle voltage, up leads to + 2,
    // left to + 4 and right to + 6; the tests remove the links that would leave the grid or jump
    // from one row to the other.
    if (TTransferControl* c = t.GetTransferControl(id)) {
      if (id > kPumpThrId + 3) c->ArrUpID = id - 3;
      else c->ArrDownID = id + 3;
      if (id != kPumpThrId + 1 && id != kPumpThrId + 4) c->ArrLeftID = id - 1;
      if (id != kPumpThrId + 3 && id != kPumpThrId + 6) c->ArrRightID = id + 1;
    }
  }
  t.AddRecBit(kPumpThrVoltDefId, kPmpBitUThresh, p.Calcul, findChild<QCheckBox*>(QStringLiteral("ThreshVoltDefinedCheckB")));
  t.AddRecReal(kPumpThrResId, {.NCar = 6, .NDec = 1}, p.ResThresh, Edit("ThreshResEdit"));
  fThrPlot->Tit1 = T("CurrentVoltageThresh");
  fThrView->PosTitCX = TPosTitC::ptLeft;
  fThrView->PosTitCY = TPosTitC::ptUp;
}

// The same three fields show either starting currents or power thresholds, depending on the data
// set. Visibility, variables, units and plot titles must therefore change together.
void TPumpForm::StoreVarThreshold() {
  TPump& p = *Pompe;
  TTransferController& t = TransferController();
  // Uses the order of the enumeration: ptPosDisp and whatever follows it count as positive
  // displacement. A type inserted at another place would change which pumps show the starting
  // current.
  const bool d = p.PumpType >= ptPosDisp;
  // These two data sets have the voltage as curve parameter; the page then works with power
  // thresholds in W instead of currents in A.
  const bool u = p.PumpModel == pmHF_PFCurves_ParamU || p.PumpModel == pmHF_EFCurves_ParamU;
  Label("ThrStartCurrentLabel")->setVisible(d);
  for (const char* n : {"ThrIStartHMinEdit", "ThrIStartHMedEdit", "ThrIStartHMaxEdit"}) Edit(n)->setVisible(d || u);
  Label("Thresh1ULabel")->setVisible(d || u);
  fThrSpecGroup->setVisible(u);
  Label("ThreshPowerLabel")->setVisible(u);
  double* const currents[3] = {&p.IStart_HMin, &p.IStart_HMed, &p.IStart_HMax};
  double* const thresholds[3] = {&p.PThr_HMin, &p.PThr_HMed, &p.PThr_HMax};
  // Recomputed before the fields are connected and the plot is made, so that both use the new
  // power thresholds.
  if (u) (void)PumpRecomputeThresholds(p);
  for (int i = 0; i < 3; ++i)
    if (TTransferControlEdit* c = PumpEditCtl(t, kPumpThrId + 1 + i)) {
      // The chosen pointer is captured by value and leads straight into the pump, so an edit
      // reaches the variable that is on display.
      double* v = u ? thresholds[i] : currents[i];
      c->SetAccessors(TGetter<double>([v] { return *v; }), TSetter<double>([v](double x) { *v = x; }));
    }
  Label("Thresh1ULabel")->setText(ComponentUnit(u ? uiW : uiA));
  fThrPlot->Tit1 = T("CurrentVoltageThresh");
  fThrPlot->PaintPtsThresh = !u;
  fThrView->PosTitCX = u ? TPosTitC::ptLeft : TPosTitC::ptcNone;
  fThrView->PosTitCY = u ? TPosTitC::ptUp : TPosTitC::ptcNone;
  fThrPlot->SetParametres();
  // Replaces the values chosen by SetParametres, so it must come after that call and before
  // SetCurves. Three heads are used, highest first; the last two places stay at 0.
  fThrPlot->ParamP = {p.Head_Max, (p.Head_Min + p.Head_Max) / 2, p.Head_Min, 0, 0};
  const char* const heads[3] = {"ThrHeadMinVLabel", "ThrHeadMedVLabel", "ThrHeadMaxVLabel"};
  // The labels go from lowest to highest, the reverse of the plot's parameters. The medium head is
  // the mean of the limits: 10 and 50 give 30, which is then divided by MultH for display.
  const double hv[3] = {p.Head_Min, (p.Head_Min + p.Head_Max) / 2, p.Head_Max};
  for (int i = 0; i < 3; ++i) Label(heads[i])->setText(ComponentNum(hv[i] / pump_display::MultH(), pump_display::NDecH()));
  fThrPlot->SetUnits_Titres();
  (void)fThrPlot->SetCurves();
  fThrImage->Redraw();
  // A redraw with other curves can change the scales, so the buttons are placed again for both
  // plots.
  PlaceScaleButtons();
  fErrorRec = p.VerifPump(kPmpVerifThresholds);
}

void TPumpForm::DefVarSizesCommercial() {
  TCommercial& c = *Pompe->Commercial;
  TTransferController& t = TransferController();
  // The three sizes are stored in units a thousand times larger than those displayed: a stored
  // 0.25 appears as 250.
  t.AddRecReal(kPumpWidthId, {.NCar = 6, .NDec = 0, .Mult = 1000}, c.Largeur, Edit("SzWidthEdit"));
  t.AddRecReal(kPumpDepthId, {.NCar = 6, .NDec = 0, .Mult = 1000}, c.Profondeur, Edit("SzDepthEdit"));
  t.AddRecReal(kPumpHeightId, {.NCar = 6, .NDec = 0, .Mult = 1000}, c.Hauteur, Edit("SzHeightEdit"));
  t.AddRecReal(kPumpWeightId, {.NCar = 6, .NDec = 1}, c.Weight, Edit("SzWeightEdit"));
  t.AddRecString(kPumpCommentId, 60, c.Comment, Edit("ComManufacturerEdit"));
  // The bindings below keep references into this record, so it must stay in place as long as they
  // are used.
  TSellerPrice& sp = DisplayedSellerPrice();
  t.AddRecDate(kPumpPriceDateId, [&sp] { return sp.PriceDate; }, [&sp](TDate d) { sp.PriceDate = d; },
               findChild<QDateEdit*>(QStringLiteral("PriceDatePicker")), TDate{80, 1, 1, 0, 0, 0}, TDate{59, 12, 31, 23, 0, 0});
  double* const prices[4] = {&sp.UnitPrice, &sp.Quantity1UnitPrice, &sp.Quantity2UnitPrice, &sp.Quantity3UnitPrice};
  // The field numbers are one ahead of the quantity numbers: Quantity1PriceEdit shows UnitPrice,
  // and Quantity2PriceEdit shows Quantity1UnitPrice.
  for (int i = 0; i < 4; ++i)
    t.AddRecReal(kPumpUnitPriceId + i, {.NCar = 6, .NDec = 2}, *prices[i],
                 Edit(("Quantity" + std::to_string(i + 1) + "PriceEdit").c_str()));
  int16_t* const quantities[3] = {&sp.Quantity1, &sp.Quantity2, &sp.Quantity3};
  // Follows the same shift: Quantity1 is edited in Quantity2Edit, beside its own price, and the
  // unit price has no quantity field.
  for (int i = 0; i < 3; ++i)
    t.AddRecSmallInt(kPumpQ1Id + i, 6, 0, 0, *quantities[i], Edit(("Quantity" + std::to_string(i + 2) + "Edit").c_str()));
}

void TPumpForm::StoreVarCommercial() {
  TComponentForm::StoreVarCommercial();
  // Fetched anew at each refresh, so that comments and currency come from the seller displayed at
  // this moment.
  TSellerPrice& sp = DisplayedSellerPrice();
  QStringList lines;
  for (const std::string& l : sp.Comments) lines << QString::fromStdString(l);
  {
    const QSignalBlocker block(fSellerComment);
    // The text is left alone while the user is typing in it, since setPlainText would replace the
    // contents and reset the cursor. The blocker keeps this update from passing for an edit.
    if (!fSellerComment->hasFocus()) fSellerComment->setPlainText(lines.join(QLatin1Char('\n')));
  }
  for (const char* n : {"UnitCurrencyLabel", "QXCurrencyLabel", "QYCurrencyLabel", "QZCurrencyLabel"})
    Label(n)->setText(QString::fromStdString(sp.CurrencyCode));
  // The remarks as the Sizes page's editor holds them (they reach the pump at OK).
  fComRemarks->setPlainText(fRemarks->toPlainText());
  // Without a displayed seller there is nothing to edit, so both groups and the comment are
  // disabled.
  const bool selected = Pricing().HasDisplayedSeller();
  SetChildrenEnabled(fSellersGroup, selected);
  SetChildrenEnabled(fPricesGroup, selected);
  fSellerComment->setEnabled(selected);
  // Has to follow the calls on the groups: the list, the add button and the price help stay usable
  // with no seller selected, which is how one can be chosen or added.
  fSellers->setEnabled(true);
  fAddSeller->setEnabled(true);
  fHelpPrices->setEnabled(true);
}

}  // namespace tarvik::ui
