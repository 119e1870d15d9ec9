#pragma once
// The commercial data every component dialog shows on its commercial page: the component's comment and years of
// availability, its sellers with the displayed seller's prices (per piece and for three quantities, a date,
// comments), the price per size and the currency. The seller, currency and price operations are the component
// dialog base's; the price controls are enabled only while a seller is selected. A dialog puts the block on its
// page and gives it the first id of its page's bindings: comment +0, years +2 and +3, date +10, prices +12 to +15,
// quantities +16 to +18.
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tarvik {
class TCommercial;
}

namespace tarvik::ui {

class TComponentForm;

inline constexpr int kCommCommentOffset = 0;
inline constexpr int kCommYearBegOffset = 2;
inline constexpr int kCommYearEndOffset = 3;
inline constexpr int kCommDateOffset = 10;
inline constexpr int kCommUnitPriceOffset = 12;  // +12 to +15: the unit price and the three quantities' prices
inline constexpr int kCommQuantityOffset = 16;   // +16 to +18

class TComponentCommercialBlock : public QWidget {
 public:
  // aPricesHelp: the help topic of the prices' "?" button.
  TComponentCommercialBlock(TComponentForm& aForm, QWidget* aParent, int aFirstId, int aPricesHelp);

  void SetTextLanguage();
  void DefVar(TCommercial& aCommercial);
  // The displayed seller's price shown; the price per size (per watt, per kW ...) written only with aPricePerSize
  // (otherwise the labels keep their text).
  void StoreVar(bool aPricePerSize = true);

  QListWidget* SellerList() const { return fSellers; }
  QComboBox* CurrencyBox() const { return fCurrency; }
  QPushButton* AddSellerButton() const { return fAdd; }
  QPushButton* OpenSellerButton() const { return fOpen; }
  QPushButton* RemoveSellerButton() const { return fRemove; }
  QPushButton* RatesButton() const { return fRates; }
  // The edit of binding aID (a price or a quantity), null for others.
  QLineEdit* PriceEdit(int aID) const;
  QPlainTextEdit* CommentMemo() const { return fCommentMemo; }
  QLabel* PricePerSizeLabel(int aIndex) const { return fEnergyCost[aIndex]; }

 private:
  TComponentForm& fForm;
  int fFirstId;
  QLabel* fLabels[9] = {};
  QLineEdit* fManuf = nullptr;
  QLineEdit* fYearBeg = nullptr;
  QLineEdit* fYearEnd = nullptr;
  QGroupBox* fSellersGroup = nullptr;
  QListWidget* fSellers = nullptr;
  QPushButton* fOpen = nullptr;
  QPushButton* fAdd = nullptr;
  QPushButton* fRemove = nullptr;
  QPushButton* fHelpPrices = nullptr;
  QGroupBox* fPricesGroup = nullptr;
  QDateEdit* fDate = nullptr;
  QLineEdit* fPrices[4] = {};
  QLineEdit* fQuantities[3] = {};
  QLabel* fCurrencyLabels[4] = {};
  QLabel* fEnergyCost[4] = {};
  QPlainTextEdit* fCommentMemo = nullptr;
  QGroupBox* fCurrencyGroup = nullptr;
  QComboBox* fCurrency = nullptr;
  QPushButton* fRates = nullptr;
};

}  // namespace tarvik::ui
