/*
 * Builds the two dialogs that create or edit one cost item, and the functions that put a new item
 * into the evaluation. Both constructors lay out the shared rows through AddItemRows and fill a
 * private working item; OnExecute then binds that item to the controls. In the investment dialog
 * each change runs Refresh, which corrects the working item before showing it again, while the
 * operating dialog has no rules between its fields and shows its values once. OnAccepted is where
 * the evaluation gets changed: the working item is copied over the edited one, or into a fresh
 * item handed to AddInvestmentCost or AddOperatingCost.
 */
#include "ui/economics/eco_cost_item_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/framework/captioned_widgets.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

QString ItemQ(const std::string& aText) { return QString::fromStdString(aText); }

// Kinds whose names are kept out of the investment dialog's usual names. The constructor skips
// such a kind together with its sub-costs.
bool IsComponentIdent(tInvestmentCostIdent aIdent) {
  return aIdent == invPVModule || aIdent == invInverter || aIdent == invBattery || aIdent == invControllerStAlone ||
         aIdent == invControllerPumping || aIdent == invGenerator || aIdent == invPump;
}

// A frame of radio buttons, one per value, with their captions.
template <class E>
QWidget* ItemRadios(TFormAnc& aForm, QWidget* aParent, const char* aName,
                    std::initializer_list<std::pair<E, const char*>> aButtons) {
  // The frame's object name matters beyond display: GroupOf builds the group's name from it. A row
  // that takes this frame must therefore be given the same name again, as AddItemRows does with
  // TypeRadioGroup.
  auto* frame = new QWidget(aParent);
  frame->setObjectName(QLatin1String(aName));
  auto* l = new QHBoxLayout(frame);
  l->setContentsMargins(0, 0, 0, 0);
  // The group is a child of the frame, which lets GroupOf find it and ties its life to the frame.
  // Each button's id is the enum value itself, so reordering the buttons does not change what they
  // mean. A value of 1 under FormatRadioGroup gives a button named FormatRadioGroup1.
  auto* group = new QButtonGroup(frame);
  group->setObjectName(QLatin1String(aName) + QStringLiteral("Group"));
  for (const auto& [value, key] : aButtons) {
    auto* b = NewCaptioned<QRadioButton>(aForm, frame, QLatin1String(aName) + QString::number(static_cast<int>(value)),
                                         {key, toCapital});
    group->addButton(b, static_cast<int>(value));
    l->addWidget(b);
  }
  l->addStretch(1);
  return frame;
}

// Returns null when the frame was renamed after ItemRadios made it, since the group keeps its
// first name.
QButtonGroup* GroupOf(QWidget* aFrame) {
  return aFrame->findChild<QButtonGroup*>(aFrame->objectName() + QStringLiteral("Group"));
}

// The names of the usual items of the list, to choose from or to type over.
void FillNames(QComboBox* aBox, const std::vector<std::string>& aNames) {
  // The search is exact and case sensitive, so a name met twice, say under two different parents,
  // is listed once at its first place.
  for (const std::string& n : aNames)
    if (!n.empty() && aBox->findText(ItemQ(n)) < 0) aBox->addItem(ItemQ(n));
}

// The rows both item dialogs begin with: the name (typed, or one of the usual names of the list), the item a new
// one is a sub-cost of (a row hidden for an edit) and whether the item is a debit or a credit.
struct TItemRows {
  QComboBox* Name = nullptr;
  QComboBox* Parent = nullptr;
  QWidget* Credit = nullptr;
};

// An item of the list a new item can be put under: its name as the list shows it, and the item itself.
struct TParentChoice {
  std::string Name;
  // Untyped so that investment and operating items can share the same rows. AddItemRows compares
  // and stores the address without reading through it; OnAccepted casts it back to the type of its
  // own list.
  const void* Item;
};

// Takes rows 0 to 2 of the grid; a dialog with more rows continues at 3. The parent box is made
// for an edit too, and merely hidden.
TItemRows AddItemRows(TFormAnc& bForm, QGridLayout* aGrid, int aNameWidth, const std::vector<std::string>& aUsualNames,
                      const std::vector<TParentChoice>& aParents, const void* aProposedParent, bool aEditing) {
  TItemRows r;
  r.Name = bForm.AddRow(aGrid, 0, {"Name", toCapital}, new QComboBox(&bForm), {}, QStringLiteral("NameCBox"));
  r.Name->setEditable(true);
  r.Name->setToolTip(UiText("TypeOrSelectExisting"));
  r.Name->setMinimumWidth(aNameWidth);
  FillNames(r.Name, aUsualNames);
  r.Parent = bForm.AddRow(aGrid, 1, {"SubcostOf", toCapital}, new QComboBox(&bForm), {}, QStringLiteral("ParentCBox"));
  r.Parent->setToolTip(UiText("SelectParentCost"));
  // The blank first entry carries address 0, which OnAccepted reads as no parent. It is current
  // from the start, so an item goes to the top level unless a parent is proposed or picked.
  r.Parent->addItem(QString(), QVariant::fromValue<quintptr>(0));
  for (const TParentChoice& c : aParents) {
    // The address, not the name, identifies the parent: two items called the same stay distinct
    // choices.
    r.Parent->addItem(ItemQ(c.Name), QVariant::fromValue(reinterpret_cast<quintptr>(c.Item)));
    // The selected row's item is proposed once, here, not again at each refresh: a refresh runs after every
    // entry, and proposing it again would undo a parent the user has just picked.
    if (c.Item == aProposedParent) r.Parent->setCurrentIndex(r.Parent->count() - 1);
  }
  // An edit keeps the item where it is in the list, and OnAccepted does not read this box then.
  bForm.SetRowVisible(r.Parent, !aEditing);
  r.Credit = bForm.AddRow(
      aGrid, 2, {"Type", toCapital},
      ItemRadios<tCostCredit>(bForm, &bForm, "TypeRadioGroup", {{incCost, "Debit"}, {incCredit, "Credit"}}), {},
      QStringLiteral("TypeRadioGroup"));
  return r;
}

// The name and the debit or credit of either kind of item, bound alike.
template <class TItem>
void BindNameAndCredit(TTransferController& c, int aNameId, int aCreditId, TItem& bItem, QComboBox* aName,
                       QWidget* aCreditFrame) {
  c.AddRecString(aNameId, 50, bItem.Name, aName);
  // Both functions hold a reference to the item bound here. The working item may be changed in
  // place after OnExecute, but replacing the object would leave the bindings on a dead one.
  AddRecRadioEnumT<tCostCredit>(c, aCreditId, [&bItem] { return bItem.CostCredit; },
                                [&bItem](tCostCredit v) { bItem.CostCredit = v; }, aCreditFrame,
                                GroupOf(aCreditFrame));
}

}  // namespace

TInvestmentCost* AddInvestmentCost(TEcoEvaluation& bEco, std::unique_ptr<TInvestmentCost> aItem,
                                   TInvestmentCost* aParent) {
  // Taken before the move below, which leaves aItem empty. The evaluation owns the item from then
  // on; the caller gets a plain pointer to it.
  TInvestmentCost* added = aItem.get();
  // Looks for the parent by address among top-level items, and aParent is dereferenced only once
  // found there. A null parent, an item of another evaluation or a sub-item therefore all end the
  // same way: the new item is appended to the main list.
  const auto top = std::find_if(bEco.InvestmentCostList.begin(), bEco.InvestmentCostList.end(),
                                [aParent](const auto& i) { return i.get() == aParent; });
  if (aParent != nullptr && top != bEco.InvestmentCostList.end())
    aParent->Subcosts.push_back(std::move(aItem));
  else
    bEco.InvestmentCostList.push_back(std::move(aItem));
  return added;
}

// Same rule as for investment items, on the operating list: a parent that is not one of its
// top-level entries sends the new item to the end of the main list.
TOperatingCost* AddOperatingCost(TEcoEvaluation& bEco, std::unique_ptr<TOperatingCost> aItem, TOperatingCost* aParent) {
  TOperatingCost* added = aItem.get();
  const auto top = std::find_if(bEco.OperatingCostList.begin(), bEco.OperatingCostList.end(),
                                [aParent](const auto& i) { return i.get() == aParent; });
  if (aParent != nullptr && top != bEco.OperatingCostList.end())
    aParent->Subcosts.push_back(std::move(aItem));
  else
    bEco.OperatingCostList.push_back(std::move(aItem));
  return added;
}

// ---- Investment item ----

TEcoInvestmentCostForm::TEcoInvestmentCostForm(QWidget* aParent, TEcoEvaluation& bEco, TInvestmentCost* aEdited,
                                               const TInvestmentCost* aProposedParent)
    : TFormAnc(aParent, QStringLiteral("EcoInvestmentCostForm")), fEco(bEco), fEdited(aEdited) {
  SetCaption(this, {"Edit", toCapital});
  // The defaults come first and the edited item's values over them. With the order reversed, an
  // edit would lose its own quantity and depreciation period.
  fItem = std::make_unique<TInvestmentCost>(&bEco, invCustom, deNone, false, "");
  fItem->Quantity = 1.0;
  fItem->DepreciationDuration = bEco.ProjectLife;
  if (aEdited != nullptr) fItem->CopyInst(aEdited);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  std::vector<std::string> usual;
  for (const tInvestmentCostIdent id : bEco.InvestmentCostIdents()) {
    if (IsComponentIdent(id)) continue;
    usual.push_back(bEco.InvestmentCostName(id, ""));
    for (const tInvestmentCostIdent sub : bEco.InvestmentSubcostIdents(id)) usual.push_back(bEco.InvestmentCostName(sub, ""));
  }
  // Sub-items are not offered, which keeps the tree at two levels. A proposed parent that is a
  // component matches no entry here, so the blank choice stays current.
  std::vector<TParentChoice> parents;
  for (const auto& item : bEco.InvestmentCostList)
    if (!item->IsComponent) parents.push_back({bEco.InvestmentCostName(item->CostIdent, item->Name), item.get()});
  const TItemRows rows = AddItemRows(*this, grid, 260, usual, parents, aProposedParent, aEdited != nullptr);
  fName = rows.Name;
  fParentBox = rows.Parent;
  fCreditFrame = rows.Credit;
  fFormatFrame = AddRow(grid, 3, {"Format", toCapital},
                        ItemRadios<tCostValueType>(*this, this, "FormatRadioGroup",
                                                   {{valAmount, "Amount"}, {valPercentage, "Percentage"}}),
                        {}, QStringLiteral("FormatRadioGroup"));
  layout->addLayout(grid);
  fDeprec = NewCaptioned<QGroupBox>(*this, this, "DepreciationGroupB", {"Depreciation", toCapital});
  auto* dg = new QGridLayout(fDeprec);
  // Qt makes radio buttons of the same parent exclude each other, so these three get a frame of
  // their own instead of a button group. It also lets Refresh disable them together.
  fDeprecFrame = new QWidget(fDeprec);
  fDeprecFrame->setObjectName(QStringLiteral("DeprecTypeFrame"));
  auto* rl = new QHBoxLayout(fDeprecFrame);
  rl->setContentsMargins(0, 0, 0, 0);
  // OnExecute finds the buttons again by these object names; a name changed here must be changed
  // there too.
  for (const auto& [name, key] : {std::pair{"DeprecNoneRadioB", "None"}, std::pair{"DeprecLinearRadioB", "DeprecLinear"},
                                  std::pair{"DeprecDecliningRadioB", "DeprecDeclining"}})
    rl->addWidget(NewCaptioned<QRadioButton>(*this, fDeprecFrame, name, {key, toCapital}));
  rl->addStretch(1);
  dg->addWidget(fDeprecFrame, 0, 0, 1, 3);
  // The unit is left open here and filled by Refresh with the evaluation's currency.
  AddEditRow(dg, 1, {"ResidualValue", toCapital}, TRowUnit::Later(), QStringLiteral("ResidualValueEdit"), 14);
  AddEditRow(dg, 2, {"DeprecPeriod", toCapital}, "Years", QStringLiteral("DeprecDurationEdit"), 5);
  AddEditRow(dg, 3, {"DeprecCoeff", toCapital}, {}, QStringLiteral("RedDeprecCoeffEdit"), 5);
  layout->addWidget(fDeprec);
  layout->addStretch(1);
  AddButtonRow(layout, brOKCancel);
}

TEcoInvestmentCostForm::~TEcoInvestmentCostForm() = default;

void TEcoInvestmentCostForm::OnExecute() {
  TTransferController& c = TransferController();
  TInvestmentCost& i = *fItem;
  BindNameAndCredit(c, kEcoItemNameId, kEcoItemCreditId, i, fName, fCreditFrame);
  AddRecRadioEnumT<tCostValueType>(c, kEcoItemFormatId, [&i] { return i.ValueType; },
                                   [&i](tCostValueType v) { i.ValueType = v; }, fFormatFrame, GroupOf(fFormatFrame));
  fResidual = c.AddRecReal(kEcoItemResidualId, {.NCar = 22, .NDec = 2, .Options = tcoElimRounded | tcoMoney},
                           i.ResidualValue, Named<QLineEdit>("ResidualValueEdit"));
  // One binding a button, all three on the item's depreciation.
  for (const auto& [id, name, type] : {std::tuple{kEcoItemDeprecNoneId, "DeprecNoneRadioB", deNone},
                                       std::tuple{kEcoItemDeprecLinearId, "DeprecLinearRadioB", deLinear},
                                       std::tuple{kEcoItemDeprecDecliningId, "DeprecDecliningRadioB", deReducing}})
    c.AddRecRadioButton(id, type, i.DepreciationType, Named<QRadioButton>(name));
  // These are the widest limits; Refresh lowers the upper one to the project life once the item is
  // depreciated. The returned control is kept for that.
  fDeprecDuration =
      AddRecIntVar(c, kEcoItemDeprecDurationId, 1, kEcoMaxYears, i.DepreciationDuration, Named<QLineEdit>("DeprecDurationEdit"));
  c.AddRecReal(kEcoItemDeprecCoeffId, {.NCar = 5, .NDec = 2, .Min = 1.0, .Max = 10.0, .Options = tcoElimRounded},
               i.RedDeprecCoeff, Named<QLineEdit>("RedDeprecCoeffEdit"));
  // Refresh needs the two edit controls kept above to narrow their limits, so it is first run
  // after the bindings exist.
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

// The order matters: the working item is corrected first, the controls are enabled and limited
// from the corrected values, then the values are written to the controls, and the displayed name
// comes last.
void TEcoInvestmentCostForm::Refresh() {
  TInvestmentCost& i = *fItem;
  // A credit (a subsidy, a sale) is no asset.
  if (i.CostCredit == incCredit) i.DepreciationType = deNone;
  const bool debit = i.CostCredit != incCredit;
  // With a project life of 20 years, a depreciated item holding 25 is cut to 20 and one holding 15
  // keeps it. An item without depreciation keeps its 25 untouched.
  const bool depreciated = debit && i.DepreciationType != deNone;
  // An item is not depreciated beyond the project (the duration of an item not depreciated is not shown).
  if (depreciated) i.DepreciationDuration = std::min(i.DepreciationDuration, fEco.ProjectLife);
  fDeprecFrame->setEnabled(debit);
  for (const char* n : {"ResidualValueEdit", "DeprecDurationEdit", "RedDeprecCoeffEdit"}) {
    auto* e = Named<QLineEdit>(n);
    e->setEnabled(depreciated);
    if (QLabel* l = RowCaption(e)) l->setEnabled(depreciated);
    if (QLabel* u = RowUnit(e)) u->setEnabled(depreciated);
  }
  // Nor typed beyond it.
  if (depreciated && fDeprecDuration != nullptr) fDeprecDuration->SetValMax(fEco.ProjectLife);
  // What is left of an asset is worth nothing at worst. The amounts' ceiling goes with it: a lower limit alone (with
  // the upper one 0) reads as no limits at all.
  if (depreciated && fResidual != nullptr) {
    fResidual->SetValMax(kEcoMaxAmount);
    fResidual->SetValMin(0.0);
  }
  // The coefficient belongs to the declining type alone, so its row disappears for the others,
  // whereas the residual value and the period stay visible but disabled.
  SetRowVisible(Named<QLineEdit>("RedDeprecCoeffEdit"), i.DepreciationType == deReducing);
  if (QLabel* u = RowUnit(Named<QLineEdit>("ResidualValueEdit"))) u->setText(ItemQ(fEco.Currency));
  // Shows the corrections made above at once, such as the depreciation of an item just turned into
  // a credit going back to none.
  TransferController().StoreVariables();
  // A usual item's name shows in the current language.
  const QSignalBlocker block(fName);
  // Must follow StoreVariables, which writes the stored name into the same box. The box's signals
  // are blocked so that this text does not count as an entry by the user.
  fName->setEditText(ItemQ(fEco.InvestmentCostName(i.CostIdent, i.Name)));
}

// Tests the working item's name, not the box. An empty name or one made of spaces, such as three
// blanks, has no character to find and is refused.
int TEcoInvestmentCostForm::CanClose() {
  if (fItem->Name.find_first_not_of(' ') == std::string::npos) {
    UiMessages().Tell(this, UiText("CostNameNotEmpty"), UiText("Warning", toCapital), mtWarning);
    return mrNone;
  }
  return mrOk;
}

void TEcoInvestmentCostForm::OnAccepted() {
  // Applies the credit and project life rules to the last entries before anything is copied out.
  Refresh();
  if (fEdited != nullptr) {
    // Copied into the existing object, so its address and its place in the list stay as they were.
    // fAdded remains null.
    fEdited->CopyInst(fItem.get());
    return;
  }
  // A separate object goes to the evaluation because the bindings, and Working(), still refer to
  // fItem until the dialog ends.
  auto added = std::make_unique<TInvestmentCost>(&fEco, invCustom, deNone, false, "");
  added->CopyInst(fItem.get());
  // The blank entry's 0 becomes a null parent here, which AddInvestmentCost takes as the top
  // level.
  auto* parent = reinterpret_cast<TInvestmentCost*>(fParentBox->currentData().value<quintptr>());
  fAdded = AddInvestmentCost(fEco, std::move(added), parent);
}

// ---- Operating item ----

TEcoOperatingCostForm::TEcoOperatingCostForm(QWidget* aParent, TEcoEvaluation& bEco, TOperatingCost* aEdited,
                                             const TOperatingCost* aProposedParent)
    : TFormAnc(aParent, QStringLiteral("EcoOperatingCostForm")), fEco(bEco), fEdited(aEdited) {
  SetCaption(this, {"Edit", toCapital});
  fItem = std::make_unique<TOperatingCost>(&bEco, opeCustom, "");
  if (aEdited != nullptr) fItem->CopyInst(aEdited);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  std::vector<std::string> usual;
  for (const tOperatingCostIdent id : bEco.OperatingCostIdents()) {
    usual.push_back(bEco.OperatingCostName(id, ""));
    for (const tOperatingCostIdent sub : bEco.OperatingSubcostIdents(id)) usual.push_back(bEco.OperatingCostName(sub, ""));
  }
  // Unlike the investment dialog, every top-level item is offered as a parent.
  std::vector<TParentChoice> parents;
  for (const auto& item : bEco.OperatingCostList)
    parents.push_back({bEco.OperatingCostName(item->CostIdent, item->Name), item.get()});
  const TItemRows rows = AddItemRows(*this, grid, 240, usual, parents, aProposedParent, aEdited != nullptr);
  fName = rows.Name;
  fParentBox = rows.Parent;
  fCreditFrame = rows.Credit;
  layout->addLayout(grid);
  layout->addStretch(1);
  AddButtonRow(layout, brOKCancel);
}

TEcoOperatingCostForm::~TEcoOperatingCostForm() = default;

void TEcoOperatingCostForm::OnExecute() {
  TTransferController& c = TransferController();
  TOperatingCost& i = *fItem;
  // The name is bound under 100 and the credit under 101. The number 101 thus means the credit
  // here but the name in the investment dialog.
  BindNameAndCredit(c, kEcoItemNameId - 1, kEcoItemCreditId - 1, i, fName, fCreditFrame);
  // No Refresh follows in this dialog, so the values are shown from here, and the displayed name
  // is then put over the stored one as in the investment dialog.
  c.StoreVariables();
  const QSignalBlocker block(fName);
  fName->setEditText(ItemQ(fEco.OperatingCostName(i.CostIdent, i.Name)));
}

// Nothing is corrected beforehand, since no field here limits another. This dialog does not
// override CanClose either, so it adds no check of the name.
void TEcoOperatingCostForm::OnAccepted() {
  if (fEdited != nullptr) {
    fEdited->CopyInst(fItem.get());
    return;
  }
  auto added = std::make_unique<TOperatingCost>(&fEco, opeCustom, "");
  added->CopyInst(fItem.get());
  auto* parent = reinterpret_cast<TOperatingCost*>(fParentBox->currentData().value<quintptr>());
  fAdded = AddOperatingCost(fEco, std::move(added), parent);
}

}  // namespace tarvik::ui
