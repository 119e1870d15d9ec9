#pragma once
// The commercial side of a component dialog's page, as one widget: the manufacturer's text (and, when asked, the
// years of availability), the component's sellers with the displayed seller's prices (per piece and for three
// quantities, their date, comments and price per unit of the component's size) and the currency. The seller,
// currency and price operations are TComponentForm's; the price controls are enabled only while a seller is
// selected. The dialog binds it once (DefVar), shows it at each refresh of its page (StoreVar) and gives it its
// texts (SetTextLanguage).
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

// The binding numbers of the box (those of every component dialog's commercial page).
inline constexpr int kCompCommCommentId = 401;
inline constexpr int kCompCommYearBegId = 403;
inline constexpr int kCompCommYearEndId = 404;
inline constexpr int kCompCommDateId = 411;
inline constexpr int kCompCommUnitPriceId = 413;  // to 416: the unit price, then the three quantity prices
inline constexpr int kCompCommQ1Id = 417;         // to 419: the three quantities

class TComponentCommercialBox : public QWidget {
 public:
  // aYears: with the years of availability; aHelpTopic: the prices' help button.
  TComponentCommercialBox(QWidget* aParent, TComponentForm& aForm, bool aYears, int aHelpTopic);

  void DefVar(TCommercial& aCommercial);
  void StoreVar();
  void SetTextLanguage();

  QListWidget* SellerList() const { return fSellers; }
  QComboBox* CurrencyBox() const { return fCurrency; }
  QPushButton* AddSellerButton() const { return fAdd; }
  QLineEdit* PriceEdit(int aID) const;
  QLineEdit* ManufacturerEdit() const { return fManuf; }
  QPlainTextEdit* CommentMemo() const { return fCommentMemo; }

 private:
  TComponentForm& fForm;
  bool fYears;
  QLabel* fLabels[12] = {};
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
