#pragma once
// The commercial side of a component page, shared by the dialogs that show it the same way: the component's
// comment (and years of availability), its sellers with the displayed seller's prices (per piece and for three
// quantities, a date, the seller's remarks) and the currency, over the seller, currency and price operations of
// TComponentForm; and the group of the component's sizes (width, depth, height in mm, weight in kg). The price
// controls are enabled only while a seller is selected. The owning dialog gives the binding ids.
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

// Binding ids of the commercial panel; an id of 0 leaves its control out (the years).
struct TCommercialPanelIds {
  int Comment = 0;
  int YearBeg = 0;
  int YearEnd = 0;
  int Date = 0;
  int UnitPrice = 0;  // the three quantity prices follow it
  int Quantity1 = 0;  // the two other quantities follow it
};

class TComponentCommercialPanel : public QWidget {
 public:
  TComponentCommercialPanel(QWidget* aParent, TComponentForm& aForm, const TCommercialPanelIds& aIds, int aHelpTopic);
  // Binds the comment, the years and the displayed seller's price; the dialog's SellerBox and CurrBox are this
  // panel's. Call before TComponentForm::OnExecute's currency list is needed (the panel sets them at creation).
  void DefVar(TCommercial& aCommercial);
  void StoreVar();
  void SetTextLanguage();

  QListWidget* SellerList() const { return fSellers; }
  QComboBox* CurrencyBox() const { return fCurrency; }
  QPushButton* AddSellerButton() const { return fAdd; }
  QPushButton* OpenSellerButton() const { return fOpen; }
  QPushButton* RemoveSellerButton() const { return fRemove; }
  QLineEdit* PriceEdit(int aIndex) const { return fPrices[aIndex]; }        // 0 per piece, 1..3 quantities
  QLineEdit* QuantityEdit(int aIndex) const { return fQuantities[aIndex]; }  // 0..2
  QPlainTextEdit* CommentMemo() const { return fCommentMemo; }

 private:
  TComponentForm& fForm;
  TCommercialPanelIds fIds;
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
  QPlainTextEdit* fCommentMemo = nullptr;
  QGroupBox* fPricesGroup = nullptr;
  QLineEdit* fPrices[4] = {};
  QLineEdit* fQuantities[3] = {};
  QLabel* fCurrencyLabels[4] = {};
  QDateEdit* fDate = nullptr;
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
  QLabel* fLabels[4] = {};
  QLabel* fUnits[4] = {};
  QLineEdit* fEdits[4] = {};
};

}  // namespace tarvik::ui
