/*
 * Runs what the component dialogs have in common: opening and reverting the prices, the button
 * bar, and the seller and currency operations. The price state is held in fPricing, while
 * SellerBox and CurrBox are optional widgets that mirror it. The handlers follow one path:
 * RestoreVariables reads the fields back and a nonzero result stops the handler, then fPricing or
 * a sub-dialog does the work, and StoreVariables shows the result. The program's currencies are
 * shared, so they are read or converted here under ProgramCurrenciesLock. OnExecute must run
 * before the price handlers, since it opens fPricing.
 */
#include "ui/components/common/component_form.h"
#include "ui/components/common/currency_combo.h"

#include <mutex>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/obj_pv.h"
#include "project/economics/currencies.h"
#include "ui/components/common/currencies_form.h"
#include "ui/components/common/contact_form.h"
#include "ui/components/common/contact_rules.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

TComponentForm::TComponentForm(QWidget* aParent, const QString& aPrefsName) : TFormAnc(aParent, aPrefsName) {
  // A table line copied in another program shows the paste button when the user comes back.
  RefreshOnActivate = true;
  // The base shows everything again (StoreVariables) after each change the user makes: a second refresh here
  // would act on the change twice (a value put back, with its warning, then the warning taken away).
  TransferController().OnVariableChanged = [this] { OnVariableChanged(); };
}

// This body runs before QWidget's destructor deletes the child widgets, so a seller box that is a
// child of the dialog still exists here.
TComponentForm::~TComponentForm() {
  if (SellerBox != nullptr) SellerBox->clear();
}

QLineEdit* TComponentForm::Edit(const char* aObjectName) const { return Find<QLineEdit>(aObjectName); }
QLabel* TComponentForm::Label(const char* aObjectName) const { return Find<QLabel>(aObjectName); }

// Turns the flag into one of the message services and its answer into a button code. Refusing an
// OK/Cancel box gives mrCancel, not kIdNo, so compare with kIdOk there. An unlisted flag is shown
// as plain information and returns kIdOk.
int TComponentForm::MessageBoxSafe(const QString& aText, const QString& aCaption, int aFlags) {
  switch (aFlags) {
    case kMbQuestionYesNo: return UiMessages().Ask(this, aText, aCaption) ? kIdYes : kIdNo;
    case kMbInformationOkCancel: return UiMessages().Confirm(this, aText, aCaption) ? kIdOk : mrCancel;
    case kMbWarningOk: UiMessages().Tell(this, aText, aCaption, mtWarning); return kIdOk;
    default: UiMessages().Tell(this, aText, aCaption, mtInformation); return kIdOk;
  }
}

void TComponentForm::OnExecute() {
  if (Component != nullptr) {
    // Held over both the loading and the opening, so that the list cannot be filled twice or
    // change between the two steps.
    std::lock_guard lock(ProgramCurrenciesLock());
    // The first dialog that shows a price reads the currencies (the user's list, else the default one).
    if (ProgramCurrencies().Count() == 0)
      (void)TCurrencies::Init(ProgramCurrencies(), AddChemin(ResolveSystemFolders().DataPath, "Other"),
                              RuntimeEnv().DataROPath);
    fPricing.Open(TPricingSingleton::GetInstance(), ProgramCurrencies(), Component->NomF, Component->ObjPVType);
  }
  // Without a component no prices were opened, and RevertModel then leaves fPricing alone.
  fOpened = Component != nullptr;
  // Called once the lock above is released, as are the other SetCurrencyList calls of this class.
  SetCurrencyList(fPricing.OpeningCurrencyCode());
  if (CurrBox != nullptr) CurrBox->view()->setMinimumWidth(200);
  VerifOptions = eoDialog;
}

void TComponentForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The tips are kept as keys and translated here, so buttons added after this call have no tip
  // until the next one.
  for (const TBarTip& t : fBarTips) t.Button->setToolTip(UiText(t.Key, toCapital));
}

bool TComponentForm::SenderIs(const char* aObjectName) const {
  // TFormAnc gives its controller non-const only; reading the sender changes nothing.
  const QWidget* w = const_cast<TComponentForm*>(this)->TransferController().ActualSender();
  // With no sender, as in the first refresh after showing, the answer is false for every name.
  return w != nullptr && w->objectName() == QLatin1String(aObjectName);
}

QWidget* TComponentForm::PageNamed(const QTabWidget* aPages, const char* aObjectName) {
  for (int i = 0; i < aPages->count(); ++i)
    if (aPages->widget(i)->objectName() == QLatin1String(aObjectName)) return aPages->widget(i);
  // Null when no page has that name; the caller must test it.
  return nullptr;
}

namespace {
struct TBarButtonDef {
  const char* Name;
  const char* Key;
};
// Gives a button's object name and caption key. BarButton searches by the same name, so both uses
// must keep going through this table.
TBarButtonDef BarButtonDef(tComponentButton aKind) {
  switch (aKind) {
    case tComponentButton::Paste: return {"PasteBtn", "PasteFromTable"};
    // A database maintenance tool: its caption is the same in every language.
    case tComponentButton::CheckLines: return {"CheckLinesExcelBtn", nullptr};
    case tComponentButton::Copy: return {"CopyBtn", "CopyToTable"};
    // One bar for every component dialog: the module and inverter dialogs caption Print with a first capital, so
    // the bar does for all (the pump's alike).
    case tComponentButton::Print: return {"PrintBtn", "Print"};
  }
  return {"", ""};
}
}  // namespace

TButtonRow* TComponentForm::AddComponentBar(QLayout* aLayout, std::initializer_list<TComponentButton> aOwn,
                                            bool aWithClose) {
  // With aWithClose the row also gets a Close button, which ShowEditButtons shows in place of OK
  // and Cancel when the component is not edited.
  TButtonRow* row = AddButtonRow(aLayout, aWithClose ? brOKCancel | brClose | brCloseCancels : brOKCancel);
  AddComponentButtons(*row, aOwn);
  return row;
}

void TComponentForm::AddComponentButtons(TButtonRow& bRow, std::initializer_list<TComponentButton> aOwn) {
  for (const TComponentButton& b : aOwn) {
    const TBarButtonDef d = BarButtonDef(b.Kind);
    // A null key selects the fixed caption, the case of CheckLines.
    const TTextKey key =
        d.Key != nullptr ? TTextKey(d.Key, toCapital) : TTextKey(nullptr, 0, QStringLiteral("Check From EXCEL"));
    QPushButton* button = bRow.AddButton(QLatin1String(d.Name), key, b.OnClick);
    // Only the key is stored; SetTextLanguage sets the tip itself.
    if (b.ToolTipKey != nullptr && *b.ToolTipKey != 0) fBarTips.push_back({button, b.ToolTipKey});
  }
}

QPushButton* TComponentForm::BarButton(tComponentButton aKind) const {
  // Null both before the bar is built and for a kind this dialog did not add.
  return ButtonRow() != nullptr ? ButtonRow()->findChild<QPushButton*>(QLatin1String(BarButtonDef(aKind).Name))
                                : nullptr;
}

// OK and Cancel are visible exactly when Close is hidden. Buttons the row was built without are
// skipped.
void TComponentForm::ShowEditButtons(bool aEdit) {
  if (ButtonRow() == nullptr) return;
  if (QPushButton* b = ButtonRow()->OkButton()) b->setVisible(aEdit);
  if (QPushButton* b = ButtonRow()->CancelButton()) b->setVisible(aEdit);
  if (QPushButton* b = ButtonRow()->Button(brClose)) b->setVisible(!aEdit);
}

void TComponentForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  // After the base has filled the dialog (its own call is queued first): the pages' texts and states.
  QPointer<TComponentForm> self(this);
  // A zero delay runs this on a later pass of the event loop, and the dialog may have gone or not
  // be ready by then, hence the test.
  QTimer::singleShot(0, this, [self] {
    if (self && self->FormReady()) {
      // No control caused this refresh, so an earlier sender must not be taken for its cause.
      self->TransferController().ClearActualSender();
      self->StoreVariables();
    }
  });
}

void TComponentForm::changeEvent(QEvent* aEvent) {
  TFormAnc::changeEvent(aEvent);
  // Qt sends ActivationChange on losing activation as well; isActiveWindow keeps the refresh to
  // the return to this window.
  if (aEvent->type() == QEvent::ActivationChange && isActiveWindow() && FormReady()) StoreVariables();
}

void TComponentForm::StoreVariables() { TransferController().StoreVariables(); }

// Each change of a bound field goes straight into the displayed seller's price, so there is no
// separate save step; RevertModel undoes it.
void TComponentForm::OnVariableChanged() { fPricing.WriteDisplayed(); }

// The component is put back first, then the prices as they were when OnExecute opened them.
void TComponentForm::RevertModel() {
  RevertComponent();
  if (!fOpened) return;
  std::lock_guard lock(ProgramCurrenciesLock());
  fPricing.RestoreAtOpening();
}

void FillSellerListBox(QListWidget* aSellerListBox, const std::string& aComponentNameF) {
  if (aSellerListBox == nullptr) return;
  aSellerListBox->clear();
  if (aComponentNameF.empty()) return;
  // The list widget is the item's parent and owns it. An entry without text shows the seller's
  // file name instead of a blank line.
  for (const TSellerEntry& e : TPricingSingleton::GetInstance().SellerEntries(aComponentNameF)) {
    auto* item = new QListWidgetItem(QString::fromStdString(e.Text.empty() ? e.SellerNameF : e.Text), aSellerListBox);
    // The file name travels with the line as its key: OnChangeSeller and SelectDisplayedSellerLine
    // use it, since the visible text may differ.
    item->setData(Qt::UserRole, QString::fromStdString(e.SellerNameF));
  }
}

void TComponentForm::SetCurrencyList(const std::string& aCode) {
  tarvik::ui::SetCurrencyList(this, CurrBox, true, aCode);
}

void TComponentForm::StoreVarCommercial() {
  fPricing.Refresh();
  if (SellerBox == nullptr) return;
  {
    // Clearing and refilling would otherwise signal a selection change that the user did not make.
    // The refill loses the selection, which is why the displayed seller's line is selected again
    // afterwards.
    const QSignalBlocker block(SellerBox);
    FillSellerListBox(SellerBox, fPricing.ComponentNameF());
  }
  SelectDisplayedSellerLine();
}

void TComponentForm::SelectDisplayedSellerLine() {
  if (SellerBox == nullptr) return;
  const QSignalBlocker block(SellerBox);
  const QString cur = QString::fromStdString(DisplayedSellerPrice().SellerNameF);
  // With no displayed seller the loop matches nothing and the list stays without a selection.
  SellerBox->clearSelection();
  for (int i = 0; i < SellerBox->count(); ++i)
    if (fPricing.HasDisplayedSeller() && SellerBox->item(i)->data(Qt::UserRole).toString() == cur) {
      // Qt keeps the current row and the selection apart, and OnChangeSeller tests both, so both
      // are set.
      SellerBox->setCurrentRow(i);
      SellerBox->item(i)->setSelected(true);
    }
}

void TComponentForm::ShowInconsistentPrices(const QString& aSellerName) {
  MessageBoxSafe(QString::fromStdString(T("PriceForSellerXXInconsistent", {aSellerName.toStdString()}, toCapital)),
                 UiText("Error", toCapital), kMbWarningOk);
}

// True when there is nothing to object to, which includes having no displayed seller. Otherwise
// the message names the seller, by file name when the name is empty.
bool TComponentForm::CheckDisplayedPrices() {
  if (!fPricing.HasDisplayedSeller() || DisplayedSellerPrice().ArePricesValid()) return true;
  ShowInconsistentPrices(QString::fromStdString(DisplayedSellerPrice().SellerName().empty()
                                                    ? DisplayedSellerPrice().SellerNameF
                                                    : DisplayedSellerPrice().SellerName()));
  return false;
}

void TComponentForm::OnChangeSeller() {
  if (SellerBox == nullptr) return;
  // Inconsistent prices keep the user on their seller: the former line is selected again before
  // the message opens, so the list already agrees with the prices behind the box.
  if (fPricing.HasDisplayedSeller() && !DisplayedSellerPrice().ArePricesValid()) {
    SelectDisplayedSellerLine();
    CheckDisplayedPrices();
    return;
  }
  // The fields still belong to the former seller here, so they are read back before SelectSeller
  // changes the displayed price.
  if (TransferController().RestoreVariables() != 0) return;
  // An item can be current without being selected, for instance after a deselection; the displayed
  // seller then stays.
  if (QListWidgetItem* item = SellerBox->currentItem(); item != nullptr && item->isSelected()) {
    fPricing.SelectSeller(item->data(Qt::UserRole).toString().toStdString());
    // Each seller's price can have its own currency, so the box follows the new seller.
    SetCurrencyList(fPricing.OpeningCurrencyCode());
  }
  // Names the list as the origin of the refresh, which SenderIs can then report.
  TransferController().SetActualSender(SellerBox);
  StoreVariables();
}

void TComponentForm::OnClickOpenSeller() {
  if (TransferController().RestoreVariables() != 0 || !fPricing.HasDisplayedSeller()) return;
  TSeller seller;
  // The contact dialog works on this local seller, read by file name; a failed reading is told and
  // nothing opens.
  if (seller.ReadObjet(DisplayedSellerPrice().SellerNameF) != 0) {
    MessageBoxSafe(QString::fromStdString(seller.LastReadError.FullMessage(0)), UiText("Error", toCapital),
                   kMbWarningOk);
    return;
  }
  // RunContactDialog, when set, replaces the standard contact dialog and must return the same
  // result codes.
  const int rc = RunContactDialog ? RunContactDialog(*this, seller) : TContactForm::Run(this, seller, 1);
  // Only these two results mark the component itself as modified.
  if ((rc == mrNoToAll || rc == mrYesToAll) && Component != nullptr) Component->SetModifBit(0);
  StoreVariables();
}

void TComponentForm::OnClickAddSeller() {
  if (TransferController().RestoreVariables() != 0 || Component == nullptr) return;
  // A new seller would become the one to deal with, so inconsistent prices of the displayed one
  // must be corrected first.
  if (!CheckDisplayedPrices()) return;
  // The seller choice shows the makers and retailers of this kind of component.
  if (const uint16_t sel = AddSellerSelOption(Component->ObjPVType); sel != 0)
    if (TListeObjetsPV* list = DatabaseListOfType(pvAddress)) list->SelOption = sel;
  std::string code;
  {
    // The code is copied in a short scope so that the lock is not held while the seller choice is
    // open.
    std::lock_guard lock(ProgramCurrenciesLock());
    code = ProgramCurrencies().CurrencyCode(ProgramCurrencies().CurrentCurrencyNb);
  }
  if (RunSellerChoice)
    RunSellerChoice(*this, Component->ObjPVType, fPricing.ComponentNameF(), code);
  else
    TContactSelectForm::Run(this, Component->ObjPVType, fPricing.ComponentNameF(), code);
  StoreVariables();
}

void TComponentForm::OnClickRemoveSeller() {
  if (TransferController().RestoreVariables() != 0 || !fPricing.HasDisplayedSeller()) return;
  // Anything but Yes leaves the price in place.
  if (MessageBoxSafe(UiText("SuppressSeller") + QStringLiteral(" ?"), UiText("Delete", toCapital), kMbQuestionYesNo) !=
      kIdYes)
    return;
  fPricing.RemoveDisplayed();
  // The displayed price is gone, so the currency is asked of fPricing again.
  SetCurrencyList(fPricing.OpeningCurrencyCode());
  StoreVariables();
}

void TComponentForm::OnChangeCurrency() {
  if (CurrBox == nullptr) return;
  if (TransferController().RestoreVariables() != 0) {
    // The box already shows the user's new choice; it is set back because the currency did not
    // change.
    SetCurrencyList(fPricing.OpeningCurrencyCode());
    return;
  }
  if (!tarvik::ui::ChangeCurrency(this, CurrBox, true)) {
    // The user was told and the former currency stays: the rates dialog opens so that the currency can be defined.
    OnClickRates();
    return;
  }
  {
    // The conversion reads the shared rates, which must not change halfway through.
    std::lock_guard lock(ProgramCurrenciesLock());
    fPricing.ConvertToCurrentCurrency();
  }
  TransferController().SetActualSender(CurrBox);
  StoreVariables();
}

void TComponentForm::OnClickRates() {
  // An invalid field is told first: the rates are not edited over a value the dialog could not read back.
  if (TransferController().RestoreVariables() != 0) return;
  // Only OK rebuilds the currency box; after a cancel it keeps its list, and the dialog is
  // refreshed either way.
  if (TCurrenciesForm::Run(this) == mrOk) {
    // The list may have another currency or rate now: the box offers it, showing the displayed price's currency
    // (else the program's), kept when it is still there.
    std::string code = fPricing.HasDisplayedSeller() ? DisplayedSellerPrice().CurrencyCode : std::string();
    // Empty without a displayed seller, or when its price has no currency code: the program's
    // current currency is used then.
    if (code.empty()) {
      std::lock_guard lock(ProgramCurrenciesLock());
      code = ProgramCurrencies().CurrencyCode(ProgramCurrencies().CurrentCurrencyNb);
    }
    SetCurrencyList(code);
  }
  StoreVariables();
}

}  // namespace tarvik::ui
