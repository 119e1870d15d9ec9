// The external transformers group of the ohmic losses page.
#include "ui/losses/transformer_group.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_settings/array_ac_values.h"
#include "project/system/system.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/tags/units_display.h"

namespace tarvik::ui {

namespace {

int32_t Transformers(const TMainArray& a) { return std::max<int32_t>(a.MVNbTransfos, 1); }

double GridLimit(const TMainArray& a) {
  const TSysteme* sys = a.SystemeParent();
  return sys != nullptr && sys->UsesPowerLimGrid() ? sys->PLimGrid : 0.0;
}

}  // namespace

TTransformerGroup::TTransformerGroup(TFormAnc& aForm, TMainArray& bArray, QWidget* aParent)
    : QWidget(aParent), fForm(aForm), fArray(bArray) {
  setObjectName(QStringLiteral("TransformerGroup"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  // The transformer shown, when there are several to choose from.
  auto* choiceRow = new QHBoxLayout;
  fChoice = new QComboBox(this);
  fChoice->setObjectName(QStringLiteral("ACExtTransfoComboB"));
  fChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  choiceRow->addWidget(fChoice);
  fChoiceInfo = new QLabel(this);
  fChoiceInfo->setObjectName(QStringLiteral("ACMVTransfoDefinedInfo"));
  choiceRow->addWidget(fChoiceInfo);
  choiceRow->addStretch(1);
  auto* help = NewCaptioned<QPushButton>(aForm, this, "TransfoLossHelpBtn", {"Help", toCapital});
  connect(help, &QPushButton::clicked, this, [this] { fForm.WHelp(kTrfHelpTopic); });
  choiceRow->addWidget(help);
  fResistance = new QLabel(this);
  fResistance->setObjectName(QStringLiteral("ACTrfResistanceVLabel"));
  choiceRow->addWidget(fResistance);
  main->addLayout(choiceRow);
  connect(fChoice, &QComboBox::activated, this, [this](int aRow) { OnChoice(aRow); });
  auto* top = new QHBoxLayout;
  fUsesDS = NewCaptioned<QCheckBox>(aForm, this, "ACUsesTrfDatasheetsCheckB", "UsesDatasheetsData");
  top->addWidget(fUsesDS);
  // The whole system's MV transformers: how many alike.
  fWholeCaption = new QLabel(this);
  aForm.SetCaption(fWholeCaption, "MVTransformerWholeSystem");
  top->addWidget(fWholeCaption);
  fNbCaption = new QLabel(this);
  aForm.SetCaption(fNbCaption, "NumberOfMVTransfos");
  fNbTrf = aForm.NewEdit(QStringLiteral("ACNbMVTransfosEdit"), 5, this);
  fNbCaption->setBuddy(fNbTrf);
  top->addWidget(fNbCaption);
  top->addWidget(fNbTrf);
  fNbUpDown = UpDownBesideEdit(fNbTrf, "ACNbMVTransfosUpDown", fNbUp, fNbDown);
  // The HV transformer's grid side.
  fGridCaption = new QLabel(this);
  aForm.SetCaption(fGridCaption, {"GridVoltage", toCapital});
  fGridVoltage = aForm.NewEdit(QStringLiteral("ACHVLineVoltageEdit"), 6, this);
  fGridCaption->setBuddy(fGridVoltage);
  fGridUnit = new QLabel(QStringLiteral("kV"), this);
  top->addWidget(fGridCaption);
  top->addWidget(fGridVoltage);
  top->addWidget(fGridUnit);
  fNight = NewCaptioned<QCheckBox>(aForm, this, "ACNightDisconnectCheckB", "NightDisconnect");
  top->addWidget(fNight);
  fCopyAll = NewCaptioned<QPushButton>(aForm, this, "ACAllSubArraysBtn", "AllSubArrays_Short");
  connect(fCopyAll, &QPushButton::clicked, this, [this] {
    TSubArray* own = OwnTransformerOf();
    if (own == nullptr || fForm.TransferController().RestoreVariables() != 0) return;
    if (UiMessages().Ask(this,
                         UiText("CopyTransfoParamsToSubArrays") + QStringLiteral("\n\n") +
                             UiText("DoYouReallyWantToDoThat"),
                         UiText("Info")))
      CopyMVTransfoToSubArrays(fArray, *own);
    fForm.TransferController().StoreVariables();
  });
  top->addWidget(fCopyAll);
  fRefPower = new QLabel(this);
  fRefPower->setObjectName(QStringLiteral("ACRefPac_RefVLabel"));
  top->addStretch(1);
  top->addWidget(fRefPower);
  main->addLayout(top);

  auto* row = new QHBoxLayout;
  fGenericGroup = new QGroupBox(this);
  aForm.SetCaption(fGenericGroup, "GenericValues");
  auto* g = new QGridLayout(fGenericGroup);
  fIronFrac = aForm.AddEditRow(g, 0, "IronLoss_Constant", TRowUnit::Text(QStringLiteral("%")), "ACIronLossPCEdit", 10);
  fIronkW = aForm.AddEditRow(g, 1, {}, uikW, "ACIronLossKVAEdit", 10);
  // Its unit says the reference power (the project's): set with the values.
  fResFrac = aForm.AddEditRow(g, 2, "TrfResistiveLoss", TRowUnit::Later(), "ACTransfoResLossEdit", 10);
  // The generic fractions' defaults: ticked, the hidden parameters' values; a value typed unticks its box.
  fIronDef = NewCaptioned<QCheckBox>(aForm, fGenericGroup, "ACTrfIronLossCheckB", {"Default", toCapital});
  g->addWidget(fIronDef, 0, 3);
  fResDef = NewCaptioned<QCheckBox>(aForm, fGenericGroup, "ACTrfResLossCheckB", {"Default", toCapital});
  g->addWidget(fResDef, 2, 3);
  row->addWidget(fGenericGroup);

  fSheetGroup = new QGroupBox(this);
  aForm.SetCaption(fSheetGroup, "TransfoFromDatasheets");
  auto* d = new QGridLayout(fSheetGroup);
  fNomPower = aForm.AddEditRow(d, 0, {"NominalPower", toCapital}, uikVA, "ACDSNomPowerEdit", 10);
  fIron = aForm.AddEditRow(d, 1, "IronLossNoLoad", uikW, "ACDSIronLossEdit", 10);
  fCopper = aForm.AddEditRow(d, 2, "CopperResistiveLossAtPNom", uikW, "ACDSCopperLossEdit", 10);
  fGlobal = aForm.AddEditRow(d, 3, "GlobalLossAtPNom", uikW, "ACDSGlobalLossEdit", 10);
  fEffic = aForm.AddEditRow(d, 4, "GlobalEfficiencyAtPNom", TRowUnit::Text(QStringLiteral("%")), "ACDSGlobalEfficEdit", 10);
  // Each loss as a share of the nominal power, once the data sheet is complete.
  for (const auto& [label, row, name] : {std::tuple{&fIronPC, 1, "ACDSIronLossPCLabel"},
                                         std::tuple{&fCopperPC, 2, "ACDSCopperLossPCLabel"},
                                         std::tuple{&fGlobalPC, 3, "ACDSGlobalLossPCLabel"}}) {
    *label = new QLabel(fSheetGroup);
    (*label)->setObjectName(QLatin1String(name));
    d->addWidget(*label, row, 3);
  }
  row->addWidget(fSheetGroup);
  main->addLayout(row);
  // Room for "1000.00" in every edit of the two groups.
  for (QLineEdit* e : {fIronFrac, fIronkW, fResFrac, fNomPower, fIron, fCopper, fGlobal, fEffic})
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 8);

}

std::vector<tTrfShown> TransformerItems(const TMainArray& aArray, const TSubArray* aShown) {
  std::vector<tTrfShown> items;
  if (aArray.IsMVTransfoDefined()) items.push_back(tTrfShown::SystemMV);
  else if (aShown != nullptr && aShown->IsMVTransfoDefined()) items.push_back(tTrfShown::SubArrayMV);
  if (aArray.IsHVTransfoDefined()) items.push_back(tTrfShown::HV);
  return items;
}

tTrfShown ChooseTransformer(const std::vector<tTrfShown>& aItems, tTrfShown aPrevious, bool aHVJustAdded) {
  if (aItems.empty()) return tTrfShown::None;
  if (aItems.size() == 1) return aItems.front();
  if (aHVJustAdded && aItems[1] == tTrfShown::HV) return tTrfShown::HV;
  if (aPrevious == tTrfShown::HV && aItems[1] == tTrfShown::HV) return tTrfShown::HV;
  return aItems.front();
}

TSubArray* TTransformerGroup::OwnTransformerOf() const {
  TSubArray* s = SubOf ? SubOf() : nullptr;
  if (s == nullptr || fArray.IsMVTransfoDefined() || !s->IsMVTransfoDefined()) return nullptr;
  // With the HV transformer shown, the sub-array's own is not the one edited.
  return fShown == tTrfShown::HV && fArray.IsHVTransfoDefined() ? nullptr : s;
}

bool TTransformerGroup::UsesSheet() const { return fShown == tTrfShown::HV || fArray.IsMVTrfFromDataSheets(); }

void TTransformerGroup::UpdateChoice() {
  TSubArray* s = SubOf ? SubOf() : nullptr;
  const std::vector<tTrfShown> items = TransformerItems(fArray, s);
  const auto has = [](const std::vector<tTrfShown>& aList, tTrfShown aKind) {
    return std::find(aList.begin(), aList.end(), aKind) != aList.end();
  };
  if (items != fItems) {
    const bool hvAdded = has(items, tTrfShown::HV) && !has(fItems, tTrfShown::HV) && !fItems.empty();
    fShown = ChooseTransformer(items, fShown, hvAdded);
    fItems = items;
  } else if (!has(items, fShown)) {
    fShown = ChooseTransformer(items, fShown, false);
  }
  // The items' texts: the sub-array's own names the sub-array shown.
  const QSignalBlocker block(fChoice);
  fChoice->clear();
  for (tTrfShown k : fItems) {
    QString text;
    switch (k) {
      case tTrfShown::SystemMV: text = UiText("MVTransfoFullSystem"); break;
      case tTrfShown::HV: text = UiText("HVTransfoFullSystem"); break;
      default:
        text = UiText("MVTransfoForSubarray") + QStringLiteral(" \"") +
               QString::fromStdString(s != nullptr ? s->Comment : std::string()) + QLatin1Char('"');
        break;
    }
    fChoice->addItem(text, static_cast<int>(k));
  }
  fChoice->setCurrentIndex(fChoice->findData(static_cast<int>(fShown)));
  fCopyAll->setToolTip(UiText("ExtendsToAllSubArrays"));  // re-texted with the list on a language change
  fChoice->setVisible(fItems.size() > 1);
  fChoiceInfo->setVisible(fItems.size() <= 1 && fShown != tTrfShown::None);
  fChoiceInfo->setText(fChoice->currentText());
}

void TTransformerGroup::OnChoice(int aRow) {
  if (aRow < 0 || fForm.TransferController().RestoreVariables() != 0) {
    UpdateChoice();
    return;
  }
  fShown = static_cast<tTrfShown>(fChoice->itemData(aRow).toInt());
  fForm.TransferController().SetActualSender(fChoice);
  // The page shows the line of the transformer chosen; it refreshes this group with it.
  if (ShownChanged) {
    ShownChanged();
    return;
  }
  Refresh();
  fForm.TransferController().StoreVariables();
}

namespace {
// The index of a sub-array among the array's (0 based; -1 when not found).
int SubIndex(const TMainArray& aArray, const TSubArray* aSub) {
  for (int i = 1; i <= aArray.NSubArrays(); ++i)
    if (aArray.SubArray(i) == aSub) return i - 1;
  return -1;
}
}  // namespace

double TTransformerGroup::PRefPerTransformer() const {
  TArrayAC ac = ArrayACValues(fArray);
  ac.InitValuesAC_Ref(0);
  // The one HV transformer carries the whole system.
  if (fShown == tTrfShown::HV) return ac.PAC_Ref;
  // A sub-array's own transformer carries that sub-array's power alone.
  if (const TSubArray* own = OwnTransformerOf()) {
    const int k = SubIndex(fArray, own);
    return k >= 0 && k < static_cast<int>(ac.SubArrays.size()) ? ac.SubArrays[static_cast<size_t>(k)].PAC_Ref : 0.0;
  }
  return ac.PAC_Ref / Transformers(fArray);
}

double TTransformerGroup::PNomInvPerTransformer() const {
  const TArrayAC ac = ArrayACValues(fArray);
  if (fShown == tTrfShown::HV) return ac.PNomInvAC();
  if (const TSubArray* own = OwnTransformerOf()) {
    const int k = SubIndex(fArray, own);
    return k >= 0 && k < static_cast<int>(ac.SubArrays.size()) ? ac.SubArrays[static_cast<size_t>(k)].PNomInvAC : 0.0;
  }
  return ac.PNomInvAC() / Transformers(fArray);
}

bool TTransformerGroup::DefaultBit(int aBit) const {
  const TSubArray* own = OwnTransformerOf();
  return own != nullptr ? own->CalculBit(aBit) : fArray.CalculBit(aBit);
}

void TTransformerGroup::SetDefaultBit(int aBit, bool aOn) {
  if (TSubArray* own = OwnTransformerOf()) own->SetCalculBit(aBit, aOn);
  else fArray.SetCalculBit(aBit, aOn);
}

void TTransformerGroup::LoadFromArray() {
  TSubArray* own = OwnTransformerOf();
  fLoadedOwner = own;
  fLoadedShown = fShown;
  if (fShown == tTrfShown::HV) {
    fSheet = TTrfDatasheet{.NomPower = fArray.HVTrfDSNomPower, .IronLoss = fArray.HVTrfDSIronLoss,
                           .CopperLoss = fArray.HVTrfDSCopperLoss};
    if (TrfDefined(fSheet.IronLoss) && TrfDefined(fSheet.CopperLoss))
      fSheet.GlobalLoss = fSheet.IronLoss + fSheet.CopperLoss;
    CoupleTrfDatasheet(fSheet, tTrfSender::None);
    fGeneric = TrfGenericFromDatasheet(fSheet, PRefPerTransformer());
    return;
  }
  fSheet = own != nullptr ? TTrfDatasheet{.NomPower = own->MVTrfDSNomPower, .IronLoss = own->MVTrfDSIronLoss,
                                          .CopperLoss = own->MVTrfDSCopperLoss}
                          : TTrfDatasheet{.NomPower = fArray.MVTrfDSNomPower, .IronLoss = fArray.MVTrfDSIronLoss,
                                          .CopperLoss = fArray.MVTrfDSCopperLoss};
  if (TrfDefined(fSheet.IronLoss) && TrfDefined(fSheet.CopperLoss))
    fSheet.GlobalLoss = fSheet.IronLoss + fSheet.CopperLoss;
  CoupleTrfDatasheet(fSheet, tTrfSender::None);
  // The generic fractions relative to the reference power (the array holds them relative to the inverters').
  const double pRef = PRefPerTransformer(), pNom = PNomInvPerTransformer();
  fGeneric = {};
  const double iron = own != nullptr ? own->MVTrfIronLossFrac : fArray.MVTrfIronLossFrac;
  const double res = own != nullptr ? own->MVTrfResLossFrac : fArray.MVTrfResLossFrac;
  if (pRef > 1e-9 && pNom > 1e-9) {
    fGeneric.IronFrac = iron * pNom / pRef;
    fGeneric.IronkW = fGeneric.IronFrac * pRef;
    fGeneric.ResFrac = res * pRef / pNom;
  }
}

void TTransformerGroup::StoreToArray() {
  if (fShown == tTrfShown::HV) {
    fArray.HVTrfDSNomPower = fSheet.NomPower;
    fArray.HVTrfDSIronLoss = fSheet.IronLoss;
    fArray.HVTrfDSCopperLoss = fSheet.CopperLoss;
    return;
  }
  if (fShown == tTrfShown::None) return;
  TSubArray* own = OwnTransformerOf();
  (own != nullptr ? own->MVTrfDSNomPower : fArray.MVTrfDSNomPower) = fSheet.NomPower;
  (own != nullptr ? own->MVTrfDSIronLoss : fArray.MVTrfDSIronLoss) = fSheet.IronLoss;
  (own != nullptr ? own->MVTrfDSCopperLoss : fArray.MVTrfDSCopperLoss) = fSheet.CopperLoss;
  const double pRef = PRefPerTransformer(), pNom = PNomInvPerTransformer();
  // The iron loss, constant, scales with the ratio of the powers; the resistive one, quadratic, with its inverse.
  if (!fArray.IsMVTrfFromDataSheets() && pRef > 1e-9 && pNom > 1e-9) {
    if (TrfDefined(fGeneric.IronFrac))
      (own != nullptr ? own->MVTrfIronLossFrac : fArray.MVTrfIronLossFrac) = fGeneric.IronFrac * pRef / pNom;
    if (TrfDefined(fGeneric.ResFrac))
      (own != nullptr ? own->MVTrfResLossFrac : fArray.MVTrfResLossFrac) = fGeneric.ResFrac * pNom / pRef;
  }
}

void TTransformerGroup::Bind() {
  UpdateChoice();
  LoadFromArray();
  TTransferController& c = fForm.TransferController();
  const TTransferControlOptions na = tcoNAValue;
  c.AddRecReal(kTrfIronLossPCId, {.NCar = 6, .NDec = 2, .Mult = 100, .Options = na}, fGeneric.IronFrac, fIronFrac);
  c.AddRecReal(kTrfIronLosskWId, {.NCar = 6, .NDec = 2, .Options = na}, fGeneric.IronkW, fIronkW);
  c.AddRecReal(kTrfResLossPCId, {.NCar = 6, .NDec = 2, .Mult = 100, .Options = na}, fGeneric.ResFrac, fResFrac);
  AddRecBitCheckBox(c, kTrfUsesDatasheetId, fArray.Calcul, ma_bits::kMVTrfFromDataSheets, fUsesDS);
  c.AttachUpDown(c.AddRecInt(kTrfNbMVId, 1, 1000, fArray.MVNbTransfos, fNbTrf), fNbUp, fNbDown, 1);
  // The same value as the HV line's grid voltage: each edit shows the other's typing at the next refresh.
  c.AddRecReal(kTrfGridVoltageId, {.NCar = 6, .NDec = 0, .Mult = 0.001, .Options = na}, fArray.VAC_Trf_HV,
               fGridVoltage);
  FollowTransformerCount();
  AddRecBitCheckBox(c, kTrfNightDisconnectId, fArray.Calcul, ma_bits::kTrfNightDisconnect, fNight);
  // The default boxes of the transformer shown: the system's or the sub-array's own.
  for (const auto& [id, box, bit] : {std::tuple{kTrfIronDefaultId, fIronDef, ma_bits::kTrfIronLossDefault},
                                     std::tuple{kTrfResDefaultId, fResDef, ma_bits::kTrfResLossDefault}})
    c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
        id, box, [this, b = bit] { return DefaultBit(b); }, [this, b = bit](bool aOn) { SetDefaultBit(b, aOn); }));
  c.AddRecReal(kTrfDSNomPowerId, {.NCar = 6, .NDec = 0, .Options = na}, fSheet.NomPower, fNomPower);
  c.AddRecReal(kTrfDSIronLossId, {.NCar = 6, .NDec = 2, .Options = na}, fSheet.IronLoss, fIron);
  c.AddRecReal(kTrfDSCopperLossId, {.NCar = 6, .NDec = 2, .Options = na}, fSheet.CopperLoss, fCopper);
  c.AddRecReal(kTrfDSGlobalLossId, {.NCar = 6, .NDec = 2, .Options = na}, fSheet.GlobalLoss, fGlobal);
  c.AddRecReal(kTrfDSGlobalEfficId, {.NCar = 6, .NDec = 2, .Min = 60, .Max = 100, .Mult = 100, .Options = na},
               fSheet.Effic, fEffic);
}

void TTransformerGroup::OnVariableChanged(const QWidget* aSender) {
  // Another transformer shown (another sub-array's own, the system's, the HV one): its values first.
  UpdateChoice();
  if (OwnTransformerOf() != fLoadedOwner || fShown != fLoadedShown) LoadFromArray();
  if (fShown == tTrfShown::None) return;
  const double pRef = PRefPerTransformer();
  const bool hv = fShown == tTrfShown::HV;
  const double ironDefault = DefaultTrfIronLossFrac(), resDefault = DefaultTrfResLossFrac();
  // The HV transformer has no generic values of its own: the default boxes are the MV transformers'.
  if (hv) {
  } else if (aSender == fIronDef) {
    if (DefaultBit(ma_bits::kTrfIronLossDefault)) {
      fGeneric.IronFrac = ironDefault;
      if (pRef > 0) fGeneric.IronkW = ironDefault * pRef;
    }
  } else if (aSender == fResDef) {
    if (DefaultBit(ma_bits::kTrfResLossDefault)) fGeneric.ResFrac = resDefault;
  } else {
    if (!TrfDefined(fGeneric.IronFrac) || std::fabs(fGeneric.IronFrac - ironDefault) > 1e-4)
      SetDefaultBit(ma_bits::kTrfIronLossDefault, false);
    if (!TrfDefined(fGeneric.ResFrac) || std::fabs(fGeneric.ResFrac - resDefault) > 5e-4)
      SetDefaultBit(ma_bits::kTrfResLossDefault, false);
  }
  if (aSender == fIronkW && TrfDefined(fGeneric.IronkW) && pRef > 0) fGeneric.IronFrac = fGeneric.IronkW / pRef;
  // The iron loss in kW follows the fraction, unless it is the value just typed.
  if (aSender != fIronkW)
    fGeneric.IronkW = TrfDefined(fGeneric.IronFrac) && pRef > 0 ? fGeneric.IronFrac * pRef : kTrfUndefined;
  // The global loss is made again from iron + copper only when the sheet is loaded, not at every step: a global
  // loss typed first must stay until the iron or the copper loss is typed, which then gives the other from it (were
  // it cleared at each step, that coupling could never happen).
  tTrfSender s = tTrfSender::None;
  if (aSender == fNomPower) s = tTrfSender::NomPower;
  if (aSender == fIron) s = tTrfSender::IronLoss;
  if (aSender == fCopper) s = tTrfSender::CopperLoss;
  if (aSender == fGlobal) s = tTrfSender::GlobalLoss;
  if (aSender == fEffic) s = tTrfSender::Effic;
  CoupleTrfDatasheet(fSheet, s);
  if (UsesSheet()) fGeneric = TrfGenericFromDatasheet(fSheet, pRef);
  StoreToArray();
}

void TTransformerGroup::FollowTransformerCount() {
  // Without any MV transformer the count is no value of the system (an OK that books an edit then holds 0): its
  // edit, hidden, neither shows nor reads it, so that a 0 does not hold the dialog open on a hidden entry.
  if (TTransferControl* c = fForm.TransferController().GetTransferControl(kTrfNbMVId))
    c->SetEnabled(fArray.HasMVTransfoGlob() > 0);
}

void TTransformerGroup::Refresh() {
  FollowTransformerCount();
  UpdateChoice();
  if (OwnTransformerOf() != fLoadedOwner || fShown != fLoadedShown) LoadFromArray();
  // With one sub-array there is no other to copy to (its own transformer is then the system's).
  fCopyAll->setVisible(OwnTransformerOf() != nullptr && fArray.NSubArrays() > 1);
  const bool hv = fShown == tTrfShown::HV;
  // The HV transformer is always given by its data sheet; the count is the system's MV transformers'.
  fUsesDS->setVisible(!hv);
  fNbCaption->setVisible(fShown == tTrfShown::SystemMV);
  fNbTrf->setVisible(fShown == tTrfShown::SystemMV);
  fNbUpDown->setVisible(fShown == tTrfShown::SystemMV);
  fWholeCaption->setVisible(fShown == tTrfShown::SystemMV);
  for (QWidget* w : {static_cast<QWidget*>(fGridCaption), static_cast<QWidget*>(fGridVoltage),
                     static_cast<QWidget*>(fGridUnit)})
    w->setVisible(hv);
  const bool ds = UsesSheet();
  if (ds) fGeneric = TrfGenericFromDatasheet(fSheet, PRefPerTransformer());
  for (QLineEdit* e : {fIronFrac, fIronkW, fResFrac}) {
    e->setEnabled(!ds);
    e->setToolTip(ds ? UiText("ValuesFixedFromDatasheets") : QString());
    if (QLabel* label = fForm.RowCaption(e)) label->setToolTip(e->toolTip());
  }
  // The data sheet's values in the unit the inverters' power per transformer asks: the nominal power with its
  // decimals, the losses with two more.
  // The losses, active powers, are named in kW or MW rather than in the apparent unit of the nominal power.
  tUnitsAff unit;
  UnitsAffByThresholds(unit, PNomInvPerTransformer(), uikVA, 50, 500, 5000, 50000, 500000, 5000000);
  tUnitsAff active = unit;
  active.ForcekW();
  TTransferController& c = fForm.TransferController();
  for (const auto& [id, edit, dec] : {std::tuple{kTrfDSNomPowerId, fNomPower, 0}, std::tuple{kTrfDSIronLossId, fIron, 2},
                                      std::tuple{kTrfDSCopperLossId, fCopper, 2},
                                      std::tuple{kTrfDSGlobalLossId, fGlobal, 2}}) {
    // 8 characters, not 6: the unit follows the inverters' power, so a transformer chosen much larger (1000 kVA
    // behind 40 kVA of inverters, shown with 2 decimals: "1000.00") would be cut on 6.
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(id)))
      e->SetParams(8, unit.NDec + dec, 0, 0, unit.Mult);
    if (QLabel* name = fForm.RowUnit(edit)) name->setText(QString::fromStdString((dec == 0 ? unit : active).UName));
  }
  fSheetGroup->setEnabled(ds);
  const TTrfSheetPercents pc = TrfSheetPercents(fSheet);
  for (const auto& [label, value] : {std::pair{fIronPC, pc.Iron}, std::pair{fCopperPC, pc.Copper},
                                     std::pair{fGlobalPC, pc.Global}}) {
    label->setText(pc.Shown ? QString::number(value, 'f', 2) + QStringLiteral(" %") : QString());
    label->setVisible(pc.Shown);
  }
  fIronDef->setVisible(!ds);
  fResDef->setVisible(!ds);
  // The reference power of the AC losses is the project's: the STC output or the inverters' nominal one.
  const bool atPNom = ArrayACValues(fArray).ACLossesRef == lrPNom;
  if (QLabel* unit = fForm.RowUnit(fResFrac)) unit->setText(UiText(atPNom ? "PCatPNom" : "PCatSTC"));
  fRefPower->setText(UiText(atPNom ? "ReferencePac_PNom" : "ReferencePac_STC") + QStringLiteral(" ") +
                     QString::fromStdString(TrfPowerText(PRefPerTransformer(), false, 50)));
  double gridLim = GridLimit(fArray);
  // Each transformer takes its share of the grid limit: an equal one, or a sub-array's own by its inverters' power;
  // the HV transformer the whole of it.
  if (gridLim > 0 && !hv) {
    const double total = ArrayACValues(fArray).PNomInvAC();
    gridLim = OwnTransformerOf() == nullptr ? gridLim / Transformers(fArray)
              : total > 1e-9               ? gridLim * PNomInvPerTransformer() / total
                                           : gridLim;
  }
  // The data sheets are checked once the user says the MV values come from them; the HV transformer's sheet is
  // then checked with them.
  fCheck = fArray.IsMVTrfFromDataSheets() ? CheckTrfDatasheet(fSheet, PNomInvPerTransformer(), gridLim) : TTrfCheck{};
  // The equivalent resistance of one phase, per transformer when the system has several alike.
  TArrayAC ac = ArrayACValues(fArray);
  ac.InitValuesAC_Ref(0);
  double r = 0;
  if (fShown == tTrfShown::SystemMV || hv) r = ac.TrfResistance(hv);
  if (const TSubArray* own = OwnTransformerOf()) {
    const int k = SubIndex(fArray, own);
    if (k >= 0 && k < static_cast<int>(ac.SubArrays.size())) r = TrfResistance(ac, ac.SubArrays[static_cast<size_t>(k)]);
  }
  QString res;
  if (fShown != tTrfShown::None && std::isfinite(r) && r > 0) {
    // The model gives it in mOhm: so shown up to 30 Ohm, in Ohm above.
    res = UiText("TransfoEquivalentResistance") + QStringLiteral(": 3 x ") +
          (r < 30000 ? QString::number(r, 'f', 2) + QStringLiteral(" mOhm")
                     : QString::number(r / 1000, 'f', 2) + QStringLiteral(" Ohm"));
    if (fShown == tTrfShown::SystemMV && Transformers(fArray) > 1) res += QStringLiteral(" / ") + UiText("Transfo");
  }
  fResistance->setText(res);
}

QString TransformerCheckText(const TTrfCheck& aCheck) {
  const auto power = [&](bool aApparent) { return QString::fromStdString(TrfPowerText(aCheck.Power, aApparent)); };
  switch (aCheck.Code) {
    case 0: return {};
    case 470: return UiText("DefTransfoNomPower") + QStringLiteral(" ") + UiText("AsSpecOnDatasheet");
    case 471: return UiText("DefTransfoironLoss") + QStringLiteral(" ") + UiText("AsSpecOnDatasheet");
    case 472: return UiText("DefTransfoGlobalLoss") + QStringLiteral(" ") + UiText("AsSpecOnDatasheet");
    case 480: return UiText("TransfoPowerLTInverterXX").replace(QStringLiteral("{1}"), power(false));
    case 481: return UiText("TransfoPowerLTGridLimXX").replace(QStringLiteral("{1}"), power(false));
    // Too large: the transformer's own power is named, the figure to look at.
    case 482: return UiText("TrfPowerXXGTInverters").replace(QStringLiteral("{1}"), power(true));
    default: return QString::number(aCheck.Code);
  }
}

}  // namespace tarvik::ui
