#pragma once
// The base of the component dialogs (PV module, inverter, DC converter, battery, controller, generator, pump):
// the commercial side they all share. The component's sellers in a list (the current seller's price shown on the
// commercial page), the currency of that price and its conversion, a seller opened in the contact dialog, added
// through the seller choice or removed. Every change of seller, currency or price acts on the program's price list
// at once; Cancel, Escape and the close box put the component's prices back as they were at opening (each in its
// own currency: the program's currency stays the one last chosen); OK keeps them, and the derived dialog saves them
// with the component (PricesChanged).
//
// A derived dialog, in its OnExecute: sets SellerBox, CurrBox, Component, CommercialDlg and CopySize, calls
// TComponentForm::OnExecute, then registers its own bindings. It routes its seller list's clicks to
// OnChangeSeller, its Open, Add and Remove seller buttons to OnClickOpenSeller, OnClickAddSeller and
// OnClickRemoveSeller, its currency box to OnChangeCurrency and its rates button to OnClickRates. Its refresh of
// the whole dialog is the virtual StoreVariables (which must end in TComponentForm::StoreVariables); the base calls
// it once the dialog is filled, after every value the user changed, and when the program becomes active again.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "ui/components/common/component_pricing.h"
#include "ui/framework/form_anc.h"
#include "util/core/error_rec.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tarvik {
class TCommercial;
class TObjPV;
}  // namespace tarvik

namespace tarvik::ui {

// The message boxes' flags and answers of the component dialogs.
inline constexpr int kMbQuestionYesNo = 36;
inline constexpr int kMbWarningOk = 48;
inline constexpr int kMbInformationOk = 64;
inline constexpr int kMbInformationOkCancel = 65;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// The buttons of a component dialog's bar, left of OK, Cancel and Close (each named and texted once here).
enum class tComponentButton : uint8_t { Paste, CheckLines, Copy, Print };

// One of them, its click, and the key of its tool tip (empty: none).
struct TComponentButton {
  tComponentButton Kind;
  std::function<void()> OnClick;
  const char* ToolTipKey = "";
};

// Empties aSellerListBox and lists the sellers of a component's prices in their order: the seller's name (its
// file name while the seller's file cannot be read), the seller's file name as the entry's data. Nothing more for
// an empty name or a component without prices.
void FillSellerListBox(QListWidget* aSellerListBox, const std::string& aComponentNameF);

class TComponentForm : public TFormAnc {
 public:
  TComponentForm(QWidget* aParent, const QString& aPrefsName);
  ~TComponentForm() override;

  // A box of the flags above, with its own caption, through the program's message service (UiMessages(), which
  // tests answer): the answer as kIdYes / kIdNo, kIdOk / mrCancel, or kIdOk for a box with OK only.
  int MessageBoxSafe(const QString& aText, const QString& aCaption, int aFlags);

  // The contact dialog and the seller choice, run by Open and Add seller (tests replace them): the contact dialog's
  // result on aSeller (13 or 14 when the contact was saved), the seller choice's (1 when a price was added).
  std::function<int(TComponentForm& aForm, TObjPV& aSeller)> RunContactDialog;
  std::function<int(TComponentForm& aForm, tObjPVType aKind, const std::string& aComponentNameF,
                    const std::string& aCurrencyCode)>
      RunSellerChoice;

  // The component's prices differ from those at opening.
  bool PricesChanged() const { return fPricing.PricesChanged(); }
  TComponentPricing& Pricing() { return fPricing; }
  TSellerPrice& DisplayedSellerPrice() { return fPricing.DisplayedSellerPrice; }

  // The whole dialog shown again (model into controls); derived dialogs refresh their pages and call the base.
  virtual void StoreVariables();

  // The control whose change is being handled (the controller's ActualSender) is the one named aObjectName.
  bool SenderIs(const char* aObjectName) const;
  // The page of aPages named aObjectName, or null.
  static QWidget* PageNamed(const QTabWidget* aPages, const char* aObjectName);

  // ---- Controls by object name (null when the dialog has none of that class and name) ----
  template <class T>
  T* Find(const char* aObjectName) const {
    return Named<T>(QLatin1String(aObjectName));
  }
  QLineEdit* Edit(const char* aObjectName) const;
  QLabel* Label(const char* aObjectName) const;

  // ---- The buttons of the bar (null for one the dialog's bar has not) ----
  QPushButton* OkButton() const { return ButtonRow()->OkButton(); }
  QPushButton* CancelButton() const { return ButtonRow()->CancelButton(); }
  QPushButton* CloseButton() const { return ButtonRow()->Button(brClose); }
  QPushButton* PasteButton() const { return BarButton(tComponentButton::Paste); }
  QPushButton* CheckLinesButton() const { return BarButton(tComponentButton::CheckLines); }
  QPushButton* CopyButton() const { return BarButton(tComponentButton::Copy); }
  QPushButton* PrintButton() const { return BarButton(tComponentButton::Print); }

  // ---- The commercial page's actions ----
  void StoreVarCommercial();
  void OnChangeSeller();
  void OnClickOpenSeller();
  void OnClickAddSeller();
  void OnClickRemoveSeller();
  void OnChangeCurrency();
  // The currencies dialog ("Rates", or the currency box's last entry): a changed list or rate is offered again by
  // the box, the shown currency kept while it is still there.
  void OnClickRates();
  // OK refuses to close while the displayed seller's prices are inconsistent (the box says why): false then.
  bool CheckDisplayedPrices();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void RevertModel() override;
  void changeEvent(QEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  // After any bound value changed (the control is the controller's ActualSender): the displayed price goes back
  // into the price list. Derived dialogs call it first.
  virtual void OnVariableChanged();

  // The bar at the dialog's foot: aOwn on the left in that order (PasteBtn, CheckLinesExcelBtn, CopyBtn, PrintBtn),
  // then OK, Cancel and, with aWithClose, Close, which cancels as Cancel does (a component opened to look at keeps
  // nothing typed).
  TButtonRow* AddComponentBar(QLayout* aLayout, std::initializer_list<TComponentButton> aOwn, bool aWithClose);
  // The same buttons added to a row the dialog made (after a button of its own).
  void AddComponentButtons(TButtonRow& bRow, std::initializer_list<TComponentButton> aOwn);
  // A bar button (null when the bar has none of that kind).
  QPushButton* BarButton(tComponentButton aKind) const;
  // OK and Cancel for a component opened to be edited, Close alone for one opened to look at.
  void ShowEditButtons(bool aEdit);

  // What Cancel gives back of the component itself (the base: the component copy below, else the bindings'
  // remembered values); the prices and the currency are given back after it.
  virtual void RevertComponent() {
    if (fComponentCopy)
      fComponentCopy->GiveBack();
    else
      TFormAnc::RevertModel();
  }

  // The component Cancel gives back whole (the framework's TWholeCopy), registered once in the constructor. Unlike
  // TFormAnc::KeepWholeCopy, whose copy is taken at the first show, this copy is taken when the dialog is prepared
  // (TakeComponentCopy, from Prepare): the opening of a component dialog sets the component up (a sign convention,
  // a default law, derived values), and Cancel gives back the component as the caller gave it, before that. Cancel,
  // Escape and the close box give it back (RevertComponent) and nothing else of the bindings: their values were
  // remembered after the opening had set the component up, and some point into parts the copy replaces (a curve,
  // a profile). AtOpen() is what OK compares with.
  template <class T>
  const TWholeCopy<T>& KeepComponentCopy(T*& aComponentPtr) {
    auto copy = std::make_unique<TWholeCopy<T>>(&aComponentPtr);
    const TWholeCopy<T>& kept = *copy;
    fComponentCopy = std::move(copy);
    return kept;
  }
  void TakeComponentCopy() {
    if (fComponentCopy) fComponentCopy->Take();
  }
  // The component as the caller gave it, at once (OK on a component the user did not change).
  void GiveBackComponentCopy() {
    if (fComponentCopy) fComponentCopy->GiveBack();
  }

 public:
  // Set by the derived dialog before TComponentForm::OnExecute.
  QListWidget* SellerBox = nullptr;
  QComboBox* CurrBox = nullptr;
  TObjPV* Component = nullptr;
  TCommercial* CommercialDlg = nullptr;
  // The length of the last table line the dialog copied itself: a clipboard line of that length is not offered.
  int CopySize = 0;
  // The options the dialog passes to its component's check.
  tErrOptions VerifOptions = eoDialog;

 private:
  // The currency box filled with the list's currencies, aCode selected and made the program's current currency.
  void SetCurrencyList(const std::string& aCode);
  void SelectDisplayedSellerLine();
  void ShowInconsistentPrices(const QString& aSellerName);

  TComponentPricing fPricing;
  std::unique_ptr<TWholeCopyBase> fComponentCopy;
  bool fOpened = false;
  struct TBarTip {
    QPushButton* Button;
    const char* Key;
  };
  std::vector<TBarTip> fBarTips;
};

// A component dialog of class TForm: Execute(aArgs...) prepares it as TForm::Prepare(aArgs...) does (the component
// and the options taken, the buttons set, the component's copy for Cancel) and runs it modally; Run(aParent,
// aArgs...) makes one for that and answers its result.
template <class TForm>
class TComponentDialog : public TComponentForm {
 public:
  using TComponentForm::TComponentForm;

  template <class... TArgs>
  static int Run(QWidget* aParent, TArgs&&... aArgs) {
    TForm dlg(aParent);
    return dlg.Execute(std::forward<TArgs>(aArgs)...);
  }
  template <class... TArgs>
  int Execute(TArgs&&... aArgs) {
    static_cast<TForm&>(*this).Prepare(std::forward<TArgs>(aArgs)...);
    return TFormAnc::Execute();
  }
};

}  // namespace tarvik::ui
