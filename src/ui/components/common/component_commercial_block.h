#pragma once
// The commercial data every component dialog shows on its commercial page: the component's comment and years of
// availability, its sellers with the displayed seller's prices (per piece and for three quantities, a date,
// comments), the price per size and the currency. The seller, currency and price operations are the component
// dialog base's; the price controls are enabled only while a seller is selected. A dialog puts the block on its
// page and gives it its binding ids: as the first id of its page's bindings (comment +0, years +2 and +3, date +10,
// prices +12 to +15, quantities +16 to +18), or one by one, the years left out with no id. The sizes group (width,
// depth, height, weight) sits beside it on the pages that show the sizes there.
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

// The binding ids of the block one by one; no id for the years leaves them out.
struct TCommercialBlockIds {
  int Comment = 0;
  int YearBeg = 0;
  int YearEnd = 0;
  int Date = 0;
  int UnitPrice = 0;  // the three quantity prices follow it
  int Quantity1 = 0;  // the two other quantities follow it
};

inline constexpr int kCommCommentOffset = 0;
inline constexpr int kCommYearBegOffset = 2;
inline constexpr int kCommYearEndOffset = 3;
inline constexpr int kCommDateOffset = 10;
inline constexpr int kCommUnitPriceOffset = 12;  // +12 to +15: the unit price and the three quantities' prices
inline constexpr int kCommQuantityOffset = 16;   // +16 to +18
// The ids of most component dialogs' commercial page (the first id 401).
inline constexpr int kCompCommCommentId = 401;
inline constexpr int kCompCommYearBegId = 401 + kCommYearBegOffset;
inline constexpr int kCompCommYearEndId = 401 + kCommYearEndOffset;
inline constexpr int kCompCommDateId = 401 + kCommDateOffset;
inline constexpr int kCompCommUnitPriceId = 401 + kCommUnitPriceOffset;  // to 416
inline constexpr int kCompCommQ1Id = 401 + kCommQuantityOffset;          // to 419

class TComponentCommercialBlock : public QWidget {
 public:
  // aPricesHelp: the help topic of the prices' "?" button.
  TComponentCommercialBlock(TComponentForm& aForm, QWidget* aParent, int aFirstId, int aPricesHelp);
  TComponentCommercialBlock(TComponentForm& aForm, QWidget* aParent, const TCommercialBlockIds& aIds, int aPricesHelp);
  static TCommercialBlockIds IdsFrom(int aFirstId);

  void SetTextLanguage();
  // The key of the first year's caption and whether it starts with a capital: each dialog names it its own way.
  const char* YearBegKey = "AvailableFrom";
  bool YearBegCapital = true;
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
  QLineEdit* ManufacturerEdit() const { return fManuf; }
  QPlainTextEdit* CommentMemo() const { return fCommentMemo; }
  QLabel* PricePerSizeLabel(int aIndex) const { return fEnergyCost[aIndex]; }

 private:
  TComponentForm& fForm;
  TCommercialBlockIds fIds;
  QLabel* fLabels[9] = {};
  // The price column's title, the unit row's "piece" and the quantity rows' "pieces".
  QLabel* fUnitPriceTitle = nullptr;
  QLabel* fPieceLabels[4] = {};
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

// Binding ids of the sizes group: width, depth, height (stored in m, shown in mm), weight (kg).
struct TSizesGroupIds {
  int Width = 0, Depth = 0, Height = 0, Weight = 0;
};

class TComponentSizesGroup : public QWidget {
 public:
  TComponentSizesGroup(QWidget* aParent, TComponentForm& aForm, const TSizesGroupIds& aIds);
  void DefVar(TCommercial& aCommercial);
  void SetTextLanguage();
  QLineEdit* Edit(int aIndex) const { return fEdits[aIndex]; }  // 0 width .. 3 weight

 private:
  TComponentForm& fForm;
  TSizesGroupIds fIds;
  QGroupBox* fGroup = nullptr;
  QLineEdit* fEdits[4] = {};
};

}  // namespace tarvik::ui
