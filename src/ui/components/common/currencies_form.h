#pragma once
// The program's currencies with their exchange rates against the reference currency: the reference chosen (every
// rate rescaled), a rate or a name typed, a currency added (once the last one is complete) or deleted (not the
// reference), the rates updated from the web rate service of the preferences (the rate before each update shown
// beside it). The current currency, the one amounts are shown in, is the row last entered (its name or rate; the
// code of a currency not complete yet) or the currency just added.
//   OK      keeps the list when the reference and the current currency are complete (else it says which is not and
//           stays open), drops the other incomplete ones, sets the factors the callers convert by and writes the
//           currency file (a failed write keeps the dialog open; a list of fewer than three currencies is kept for
//           this session only, and said so).
//   Cancel  (Escape, the close box) gives the list back whole as it was at opening; the file is not touched.
#include <memory>
#include <string>
#include <vector>

#include "project/economics/currencies.h"
#include "ui/framework/form_anc.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {
class IHttpClient;
}

namespace tarvik::ui {

// Ids of a row's bindings: 10 n + 1 code, + 2 name, + 3 rate, + 4 previous rate (n the currency's number).
inline constexpr int CurrencyId(int aNb, int aField) { return 10 * aNb + aField; }

class TCurrenciesForm : public TFormAnc {
 public:
  // aList: the program's list (ProgramCurrencies(), read already); aUserOtherDir: where OK writes "Currency.dat".
  TCurrenciesForm(QWidget* aParent, TCurrencies& bList, std::string aUserOtherDir);
  ~TCurrenciesForm() override;
  // Runs the dialog on the program's list (read first when empty); its modal result.
  static int Run(QWidget* aParent);

  // The service asked by "Update rates" (the preferences' by default) and the client (the program's by default).
  TCurrencyRateService RateService;
  IHttpClient* HttpClient = nullptr;

  QComboBox* ReferenceCombo() const { return fReference; }
  QPushButton* DeleteButton(int aNb) const;
  QLabel* PreviousRateTitle() const { return fPreviousTitle; }

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  int CanClose() override;
  // An edit of a row gaining the focus makes that row's currency the current one.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BuildRows();
  // The row's number kept on one of its edits, whose focus then makes it current.
  void MarkCurrencyRow(QWidget* bEdit, int aNb);
  void Refresh();
  void OnAdd();
  void OnDelete(int aNb);
  void OnReferenceChosen(int aIndex);
  void OnUpdateRates();

  TCurrencies& fList;
  std::string fUserOtherDir;
  double fRateAtOpen = 1.0;
  QComboBox* fReference = nullptr;
  QGridLayout* fRows = nullptr;
  QLabel* fPreviousTitle = nullptr;
  std::vector<QWidget*> fRowWidgets;
  bool fShowPrevious = false;
};

}  // namespace tarvik::ui
