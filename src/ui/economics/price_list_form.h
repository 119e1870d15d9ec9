#pragma once
// The program's component price list and the dialogs it opens.
//
// TEcoPriceListForm: every seller's price of every component, filtered by model text and component kind, with
// check boxes; prices added and edited in the component price dialog, the checked ones deleted (asked), the list
// replaced by a price file (asked; an unreadable file leaves the list as it was) or written to one. The program's
// list is edited in place.
//   OK      without a change closes; after one, asks whether to save the price file: Save writes it, Cancel goes
//           back to the list, the close box leaves as Cancel does.
//   Cancel  (Escape, the close box) after a change warns; OK gives the list back as it was at opening, Cancel stays.
// TEcoComponentPriceForm: one seller's price of one component (kind, manufacturer, model, seller, date, remarks,
// currency, the price of one piece and three quantity tiers), on the caller's object. A price already given a
// component keeps its component and seller. OK stores it into the program's list (replacing that seller's) once a
// component, a seller and a currency are set and the prices hold together.
// TSavePricesForm: where the price file lies, written by Save.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/databases/database_list.h"
#include "project/economics/price_list.h"
#include "ui/economics/price_list_rules.h"
#include "ui/framework/form_anc.h"

class QComboBox;
class QWidget;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QModelIndex;
class QTreeView;

namespace tarvik {
class TContact;
}

namespace tarvik::ui {

class TColumnListBox;
class TPriceListModel;

inline constexpr int kPriceListHelpTopic = 89;
inline constexpr int kComponentPriceHelpTopic = 90;
inline constexpr int kPriceKindId = 100;
inline constexpr int kPriceUnitId = 101;  // then the three tiers' prices
inline constexpr int kPriceQuantity1Id = 105;  // then the other two quantities
inline constexpr int kPriceDateId = 108;

class TEcoComponentPriceForm : public TFormAnc {
 public:
  TEcoComponentPriceForm(QWidget* aParent, TPricingSingleton& bPrices, TSellerPrice& bPrice);
  // 1 when the price was stored, 2 cancelled.
  ~TEcoComponentPriceForm() override;
  static int Run(QWidget* aParent, TPricingSingleton& bPrices, TSellerPrice& bPrice);

  QComboBox* KindCombo() const { return fKind; }
  QComboBox* ManufacturerCombo() const { return fManufacturer; }
  QComboBox* ModelCombo() const { return fModel; }
  QComboBox* SellerCombo() const { return fSeller; }
  QComboBox* CurrencyCombo() const { return fCurrency; }
  QPushButton* OpenSellerButton() const { return fOpenSeller; }
  QPushButton* NewSellerButton() const { return fNewSeller; }
  QPlainTextEdit* CommentMemo() const { return fComments; }
  // A new seller edited in the contact dialog (tests replace it); its result 13 or 14 when it was saved.
  std::function<int(QWidget* aParent, TContact& bSeller)> RunNewSeller;

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;

 private:
  void OnKindChosen();
  void FillModels();
  void FillSellers(const std::string& aSelectNomF);
  // aAskUnknown (at opening): a code the list lacks is offered for adding.
  void FillCurrencies(const std::string& aCode, bool aAskUnknown = false);
  void OnCurrencyChosen();
  void OnRates();
  void OnOpenSeller();
  void OnNewSeller();
  void ReadChoices();
  void ShowChoices();

  TPricingSingleton& fPrices;
  TSellerPrice& fPrice;
  bool fFixed = false;  // an existing price: its component and seller stay
  QComboBox* fKind = nullptr;
  QComboBox* fManufacturer = nullptr;
  QComboBox* fModel = nullptr;
  QComboBox* fSeller = nullptr;
  QPushButton* fOpenSeller = nullptr;
  QPushButton* fNewSeller = nullptr;
  QDateEdit* fDate = nullptr;
  QPlainTextEdit* fComments = nullptr;
  std::array<QLineEdit*, 4> fPriceEdits{};
  std::array<QLineEdit*, 3> fQuantityEdits{};
  std::array<QLabel*, 4> fCurrencyLabels{};
  QComboBox* fCurrency = nullptr;
  QPushButton* fRates = nullptr;
  // The components of the kind, and the kind's list in its columns (every maker), of which the model box drops
  // down the rows of the maker chosen.
  std::vector<TPriceComponent> fComponents;
  TListColBox fKindColumns, fShownModels;
  TColumnListBox* fModelView = nullptr;
  // The sellers drop down as the address list shows contacts: company, country, remarks.
  TListColBox fShownSellers;
  TColumnListBox* fSellerView = nullptr;
};

class TSavePricesForm : public TFormAnc {
 public:
  // aFile: the price file Save writes.
  TSavePricesForm(QWidget* aParent, const TPricingSingleton& aPrices, std::string aFile);
  QLabel* PathLabel() const { return fPath; }
  QPushButton* SaveButton() const { return fSave; }
  void OnSave();

 private:
  const TPricingSingleton& fPrices;
  std::string fFile;
  QLabel* fPath = nullptr;
  QPushButton* fSave = nullptr;
};

class TEcoPriceListForm : public TFormAnc {
 public:
  // aFile: the program's price file (Save and the file dialogs' folder).
  TEcoPriceListForm(QWidget* aParent, TPricingSingleton& bPrices, std::string aFile);
  ~TEcoPriceListForm() override;
  // The program's list, on its price file.
  static int Run(QWidget* aParent);
  void reject() override;

  QTreeView* Tree() const { return fTree; }
  QLineEdit* ModelFilter() const { return fModelFilter; }
  QComboBox* KindFilter() const { return fKindFilter; }
  QPushButton* ToolButton(const char* aName) const;
  // The price shown in a row (null for none).
  const TSellerPrice* RowPrice(int aRow) const;

  // Tests replace the dialogs: the component price dialog, the save question (its result), the file chosen.
  std::function<int(TSellerPrice& bPrice)> RunComponentPrice;
  std::function<int()> RunSavePrices;
  std::function<QString(bool aExport)> ChoosePriceFile;

  void OnCheckAll(bool aChecked);
  void OnAdd();
  void OnEdit(const QModelIndex& aRow);
  void OnDelete();
  void OnImport();
  void OnExport();
  void FillTree();

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  int CanClose() override;

 private:
  void UpdateTools();
  bool Changed() const;

  TPricingSingleton& fPrices;
  std::string fFile;
  TPriceList fPriceListIN;
  QLineEdit* fModelFilter = nullptr;
  QComboBox* fKindFilter = nullptr;
  QTreeView* fTree = nullptr;
  // The rows, each with its own copy of its price: rows never point into the program's list.
  TPriceListModel* fRows = nullptr;
  std::vector<QPushButton*> fTools;
};

}  // namespace tarvik::ui
