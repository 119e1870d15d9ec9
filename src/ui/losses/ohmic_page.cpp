// The ohmic losses page: DC wiring, AC line, external transformer.
#include "ui/losses/ohmic_page.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array/wire_sections.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_settings/array_ac_values.h"
#include "project/array_settings/ohmic_editor.h"
#include "project/vendor/array_parts.h"
#include "ui/array/wiring_resistance_form.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/losses/transformer_group.h"

namespace tarvik::ui {

namespace {

QString Num(double v, int dec) { return QString::number(v, 'f', dec); }

}  // namespace

TOhmicPage::TOhmicPage(TFormAnc& aForm, TMainArray& bArray, QWidget* aParent)
    : QWidget(aParent), fForm(aForm), fArray(bArray) {
  setObjectName(QStringLiteral("OhmicTab"));
  auto* main = new QVBoxLayout(this);

  // ---- DC circuit of the sub-array ----
  fDCGroup = new QGroupBox(this);
  fDCGroup->setObjectName(QStringLiteral("DCGroupB"));
  fDCGroup->setStyleSheet(QStringLiteral("QGroupBox#DCGroupB { background: rgb(236, 255, 239); }"));
  // Its caption says whose circuit it is: the array's, or one sub-array's of several.
  aForm.SetCaption(fDCGroup, bArray.NSubArrays() > 1 ? "DCCircuit_Subfield" : "DCCircuit_TheArray");
  auto* dc = new QGridLayout(fDCGroup);
  auto* by = new QLabel(fDCGroup);
  aForm.SetCaption(by, "SpecifiedBy");
  dc->addWidget(by, 0, 0);
  fByRes = new QRadioButton(fDCGroup);
  fByRes->setObjectName(QStringLiteral("RSGlobalResRadioB"));
  aForm.SetCaption(fByRes, "GlobalWiringResistance");
  fByFrac = new QRadioButton(fDCGroup);
  fByFrac->setObjectName(QStringLiteral("RSLossFracSTCRadioB"));
  aForm.SetCaption(fByFrac, "LossFractionAtSTC");
  dc->addWidget(fByRes, 1, 0);
  dc->addWidget(fByFrac, 2, 0);
  fRes = aForm.NewEdit(QStringLiteral("RSWiringResEdit"), 8, fDCGroup);
  fFrac = aForm.NewEdit(QStringLiteral("RSWiringPCSTCEdit"), 8, fDCGroup);
  dc->addWidget(fRes, 1, 1);
  dc->addWidget(fFrac, 2, 1);
  auto* resUnit = new QLabel(QStringLiteral("mOhm"), fDCGroup);
  auto* fracUnit = new QLabel(QStringLiteral("%"), fDCGroup);
  dc->addWidget(resUnit, 1, 2);
  dc->addWidget(fracUnit, 2, 2);
  fUsesCalc = new QCheckBox(fDCGroup);
  fUsesCalc->setObjectName(QStringLiteral("RSWiringUsesCalcCheckB"));
  aForm.SetCaption(fUsesCalc, "Calculated_Fem");
  fDefault = new QCheckBox(fDCGroup);
  fDefault->setObjectName(QStringLiteral("RSWiringPCDefaultCheckB"));
  aForm.SetCaption(fDefault, {"Default", toCapital});
  dc->addWidget(fUsesCalc, 1, 3);
  dc->addWidget(fDefault, 2, 3);
  fDetailed = new QPushButton(fDCGroup);
  fDetailed->setObjectName(QStringLiteral("DetailedWiringResCalcBtn"));
  aForm.SetCaption(fDetailed, "DetailedComputation");
  dc->addWidget(fDetailed, 1, 4);
  fDiode = aForm.AddEditRow(dc, 3, "VoltageDropAcrossDiode", uiV, "VDiodeEdit", 8);
  main->addWidget(fDCGroup);

  // ---- AC line ----
  fACGroup = new QGroupBox(this);
  fACGroup->setObjectName(QStringLiteral("ACLossesGroupB"));
  aForm.SetCaption(fACGroup, "ACLossesAfterInv");
  auto* ac = new QGridLayout(fACGroup);
  fACPresent = new QCheckBox(fACGroup);
  fACPresent->setObjectName(QStringLiteral("ACCircuitPresentCheckB"));
  aForm.SetCaption(fACPresent, "UsesACCircuitOhmic");
  ac->addWidget(fACPresent, 0, 0, 1, 2);
  fUsesMV = new QCheckBox(fACGroup);
  fUsesMV->setObjectName(QStringLiteral("ACUsesMVTransfoCheckB"));
  aForm.SetCaption(fUsesMV, "UseMVTransformer");
  ac->addWidget(fUsesMV, 0, 2, 1, 2);
  fACLength = aForm.AddEditRow(ac, 1, "LengthInverterToInj", uim, "ACLengthEdit", 8);
  fACLossFrac = aForm.AddEditRow(ac, 2, "LossFractionAtSTC", TRowUnit::Text(QStringLiteral("%")), "ACLossFractionEdit", 8);
  fACSection = aForm.AddRow(ac, 1, "WireSection_Short", new QComboBox(fACGroup), {}, "ACWireSectionComboB", 3);
  auto* metal = new QWidget(fACGroup);
  auto* ml = new QHBoxLayout(metal);
  ml->setContentsMargins(0, 0, 0, 0);
  fACCopper = new QRadioButton(metal);
  fACCopper->setObjectName(QStringLiteral("ACCopperRadioB"));
  aForm.SetCaption(fACCopper, {"Copper", toCapital});
  fACAlu = new QRadioButton(metal);
  fACAlu->setObjectName(QStringLiteral("ACAluRadioB"));
  aForm.SetCaption(fACAlu, {"Aluminium_Short", toCapital});
  ml->addWidget(fACCopper);
  ml->addWidget(fACAlu);
  ac->addWidget(metal, 2, 4);
  fACCurrent = new QLabel(fACGroup);
  fACCurrent->setObjectName(QStringLiteral("ACVoltageCurrentLabel"));
  ac->addWidget(fACCurrent, 3, 0, 1, 5);
  fACDrop = new QLabel(fACGroup);
  fACDrop->setObjectName(QStringLiteral("ACVoltageDropVLabel"));
  auto* dropCaption = new QLabel(fACGroup);
  aForm.SetCaption(dropCaption, "VoltageDropAtSTC");
  ac->addWidget(dropCaption, 4, 0);
  ac->addWidget(fACDrop, 4, 1, 1, 4);
  main->addWidget(fACGroup);

  // ---- External transformer ----
  fTrfGroup = new QGroupBox(this);
  fTrfGroup->setObjectName(QStringLiteral("ACExtTransfoGroupB"));
  aForm.SetCaption(fTrfGroup, "ExternalTransformer");
  auto* tl = new QVBoxLayout(fTrfGroup);
  fTransformer = new TTransformerGroup(aForm, bArray, fTrfGroup);
  tl->addWidget(fTransformer);
  main->addWidget(fTrfGroup);
  main->addStretch(1);

  connect(fDetailed, &QPushButton::clicked, this, [this] { OnClickDetailedWiring(); });
  OpenDetailedWiring = [this](TSubArray& bSub, TWiringResistance& bWiring) {
    TWiringResistanceForm dlg(&fForm, bSub, bWiring);
    return dlg.Execute() == mrOk;
  };
}

void TOhmicPage::Bind(TSubArray& bSub) {
  TSubArray* s = &bSub;
  Bind([s] { return s; });
}

void TOhmicPage::Bind(std::function<TSubArray*()> aSubArray) {
  fSubOf = std::move(aSubArray);
  TSubArray* first = Sub();
  if (first != nullptr) first->RSCablageUpdate();
  TTransferController& c = fForm.TransferController();
  // The resistance's decimals follow the size of the sub-array shown at opening: a large one has a resistance of
  // a few mOhm.
  const double pNom = first != nullptr ? first->PNomPV(0, 0) : 0.0;
  const int dec = pNom > 10000 ? 4 : pNom > 1000 ? 3 : pNom > 100 ? 2 : 1;
  const auto real = [this](double TSubArray::*aField) {
    return std::pair{TGetter<double>([this, aField] { return Sub() != nullptr ? Sub()->*aField : 0.0; }),
                     TSetter<double>([this, aField](double v) {
                       if (TSubArray* s = Sub()) s->*aField = v;
                     })};
  };
  const auto [fracGet, fracSet] = real(&TSubArray::RSCablagePC);
  const auto [resGet, resSet] = real(&TSubArray::RSCablageCh);
  const auto [diodeGet, diodeSet] = real(&TSubArray::VDiodeSerie);
  c.AddRecReal(kOhmicFractionId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 100}, fracGet, fracSet, fFrac);
  c.AddRecReal(kOhmicResistanceId, {.NCar = 6, .NDec = dec, .Min = 0, .Max = 5000}, resGet, resSet, fRes);
  c.AddRecReal(kOhmicDiodeId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 5}, diodeGet, diodeSet, fDiode);
  // The way the loss is given: one bit shown by two buttons.
  const TGetter<long long> byFrac = [this] { return Sub() != nullptr && Sub()->isWiringLossPC() ? 1LL : 0LL; };
  const TSetter<long long> setByFrac = [this](long long v) {
    if (TSubArray* s = Sub()) s->SetCalculBit(sa_bits::kWiringLossPC, v == 1);
  };
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicByResistanceId, fByRes, 0, byFrac, setByFrac));
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicByFractionId, fByFrac, 1, byFrac, setByFrac));
  const auto bit = [this](int aID, QCheckBox* aBox, int aBit) {
    fForm.TransferController().AddTransferControl(std::make_unique<TTransferControlCheckBox>(
        aID, aBox, [this, aBit] { return Sub() != nullptr && Sub()->CalculBit(aBit); },
        [this, aBit](bool aOn) {
          if (TSubArray* s = Sub()) s->SetCalculBit(aBit, aOn);
        }));
  };
  bit(kOhmicDefaultId, fDefault, sa_bits::kWiringLDefault);
  bit(kOhmicUsesCalcId, fUsesCalc, sa_bits::kUsesWiringLExpCalc);

  AddRecBitCheckBox(c, kOhmicACPresentId, fArray.Calcul, ma_bits::kResACDefined, fACPresent);
  AddRecBitCheckBox(c, kOhmicUsesMVTrfId, fArray.Calcul, ma_bits::kMVTransfoDefined, fUsesMV);
  FillSections();
  c.AddRecInt(kOhmicACSectionId, fArray.ACWireNoSect, fACSection, tcoUseItemPointer);
  c.AddRecReal(kOhmicACLengthId, {.NCar = 6, .NDec = 1, .Options = tcoElimRounded}, fArray.ACWireLength, fACLength);
  c.AddRecReal(kOhmicACLossFracId, {.NCar = 6, .NDec = 2, .Mult = 100, .Options = tcoElimRounded}, fACLossFracDlg,
               fACLossFrac);
  fTransformer->Bind();
  // The metal is a choice of two buttons: written at once, the line's figures follow.
  for (QRadioButton* r : {fACCopper, fACAlu})
    connect(r, &QRadioButton::clicked, this, [this, r] {
      fArray.ACWireMetal = r == fACAlu ? wmAluminium : wmCopper;
      fForm.TransferController().SetActualSender(r);
      Refresh();
    });
  ACStep(nullptr);
}

void TOhmicPage::FillSections() {
  TArrayAC ac = ArrayACValues(fArray);
  ac.InitValuesAC_Ref(0);
  const int32_t smin = std::max<int32_t>(WireNoSectionMin(ac.IAC_Ref, fArray.ACWireMetal), 1);
  const QSignalBlocker block(fACSection);
  fACSection->clear();
  for (int32_t n = std::max<int32_t>(smin - 2, 1); n <= 33; ++n) {
    fACSection->addItem(Num(WireSection(n), n <= 2 ? 1 : 0) + QStringLiteral(" mm²"), n);
    if (n < smin) fACSection->setItemData(fACSection->count() - 1, QColor(255, 176, 176), Qt::BackgroundRole);
  }
  // A section outside the list (none yet, the line off) stays what it is: an empty item stands for it.
  if (fACSection->findData(fArray.ACWireNoSect) < 0) fACSection->insertItem(0, QString(), fArray.ACWireNoSect);
}

void TOhmicPage::ACStep(const QWidget* aSender) {
  const bool on = fArray.IsResACDefined();
  for (QWidget* w : {static_cast<QWidget*>(fACLength), static_cast<QWidget*>(fACLossFrac),
                     static_cast<QWidget*>(fACSection), static_cast<QWidget*>(fACCopper),
                     static_cast<QWidget*>(fACAlu), static_cast<QWidget*>(fUsesMV)})
    w->setEnabled(on);
  if (!on) {
    fACCurrent->clear();
    fACDrop->clear();
    fTrfGroup->setVisible(false);
    return;
  }
  TArrayAC ac = ArrayACValues(fArray);
  ac.InitValuesAC_Ref(0);
  const int32_t smin = std::max<int32_t>(ac.ACWireNoSectMin_Ref(), 2);
  if (fArray.ACWireNoSect < 1) fArray.ACWireNoSect = smin;
  if (fArray.ACWireNoSect < std::max<int32_t>(1, smin - 2)) fArray.ACWireNoSect = smin - 1;
  ac.ACWireNoSect = fArray.ACWireNoSect;
  fACSection->setToolTip(fArray.ACWireNoSect < smin ? UiText("UndersizedSection") : QString());
  if (aSender == fACLossFrac) {
    fArray.ACWireLength = ac.ACWireLengthFromLossFrac(fACLossFracDlg);
    ac.ACWireLength = fArray.ACWireLength;
  } else {
    fACLossFracDlg = ac.ACWireLossFrac_Ref();
  }
  const double drop = LineVoltageDrop(ac.MonoTriCh, ac.ACOneWireRes(), 0, ac.IAC_Ref, ac.CosPhi(0));
  const char* phase = ac.MonoTriCh == coMono ? "Mono" : ac.MonoTriCh == coBi ? "Bi" : "Tri";
  fACCurrent->setText(QStringLiteral("STC: Pac = %1 kW,  Vac = %2 V %3,  I = %4 A")
                          .arg(Num(ac.PAC_Ref, 1), Num(ac.VAC_Inv, 0), UiText(phase), Num(ac.IAC_Ref, 1)));
  fACDrop->setText(QStringLiteral("%1 V   (%2 %)").arg(Num(drop, 1), Num(drop * 100 / std::max(ac.VAC_Inv, 1.0), 2)));
  fTrfGroup->setVisible(fArray.IsMVTransfoDefined());
}

void TOhmicPage::OnVariableChanged() {
  TSubArray* sub = Sub();
  if (sub == nullptr) return;
  const QWidget* s = fForm.TransferController().ActualSender();
  tOhmicDCSender dc = tOhmicDCSender::None;
  if (s == fUsesCalc) dc = tOhmicDCSender::UsesCalc;
  if (s == fDefault && sub->isWiringLDefault()) dc = tOhmicDCSender::Default;
  if (s == fRes) dc = tOhmicDCSender::Resistance;
  if (s == fFrac) dc = tOhmicDCSender::Fraction;
  // A switch between resistance and fraction shows the other one converted.
  if (s == fByRes || s == fByFrac) sub->RSCablageUpdate();
  OhmicDCStep(*sub, dc);
  fTransformer->OnVariableChanged(s);
  ACStep(s);
  if (s == fACCopper || s == fACAlu || s == fACPresent) FillSections();
}

void TOhmicPage::Refresh() {
  TSubArray* sub = Sub();
  if (sub == nullptr) return;
  const QWidget* s = fForm.TransferController().ActualSender();
  const TOhmicDCState st = OhmicDCStep(*sub, tOhmicDCSender::None);
  fRes->setEnabled(st.ResistanceEnabled);
  fFrac->setEnabled(st.FractionEnabled);
  fDefault->setEnabled(st.DefaultEnabled);
  fUsesCalc->setEnabled(st.UsesCalcEnabled);
  if (s == fACCopper || s == fACAlu) FillSections();
  ACStep(s);
  fTransformer->Refresh();
  {
    const QSignalBlocker b1(fACCopper), b2(fACAlu);
    fACCopper->setChecked(fArray.ACWireMetal != wmAluminium);
    fACAlu->setChecked(fArray.ACWireMetal == wmAluminium);
  }
  fForm.TransferController().StoreVariables();
}

void TOhmicPage::OnClickDetailedWiring() {
  TSubArray* sub = Sub();
  if (sub == nullptr || fForm.TransferController().RestoreVariables() != 0) return;
  TWiringResistance* w = SubArrayWiring(*sub);
  if (w == nullptr) {
    sub->WiringResistance = CreateArrayPart(apWiringResistance, sub);
    w = SubArrayWiring(*sub);
  }
  if (w == nullptr || !OpenDetailedWiring) return;
  if (OpenDetailedWiring(*sub, *w)) TakeDetailedWiring(*sub);
  fForm.TransferController().SetActualSender(fDetailed);
  Refresh();
}

void TOhmicPage::Snapshot() {
  fKept = {.Metal = static_cast<int>(fArray.ACWireMetal), .IronFrac = fArray.MVTrfIronLossFrac,
           .ResFrac = fArray.MVTrfResLossFrac, .NomPower = fArray.MVTrfDSNomPower, .Iron = fArray.MVTrfDSIronLoss,
           .Copper = fArray.MVTrfDSCopperLoss};
}

void TOhmicPage::Revert() {
  fArray.ACWireMetal = static_cast<TWireMaterial>(fKept.Metal);
  fArray.MVTrfIronLossFrac = fKept.IronFrac;
  fArray.MVTrfResLossFrac = fKept.ResFrac;
  fArray.MVTrfDSNomPower = fKept.NomPower;
  fArray.MVTrfDSIronLoss = fKept.Iron;
  fArray.MVTrfDSCopperLoss = fKept.Copper;
}

void TOhmicPage::CopyToOtherSubArrays() {
  TSubArray* sub = Sub();
  if (sub == nullptr || fForm.TransferController().RestoreVariables() != 0) return;
  CopyOhmicToOthers(fArray, *sub);
  Refresh();
}

}  // namespace tarvik::ui
