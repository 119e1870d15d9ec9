#pragma once
// The PV module dialog's "Commercial Data" page: the module's comment and years of availability, its sellers with
// the displayed seller's prices (per piece and for three quantities, a date, comments) and the currency. The seller,
// currency and price operations are the component dialog base's; the price controls are enabled only while a seller
// is selected.
#include "ui/components/pvmodule/pv_module_page.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tarvik::ui {

inline constexpr int kPVCommCommentId = 401;
inline constexpr int kPVCommYearBegId = 403;
inline constexpr int kPVCommYearEndId = 404;
inline constexpr int kPVCommDateId = 411;
inline constexpr int kPVCommUnitPriceId = 413;
inline constexpr int kPVCommQ1PriceId = 414;
inline constexpr int kPVCommQ2PriceId = 415;
inline constexpr int kPVCommQ3PriceId = 416;
inline constexpr int kPVCommQ1Id = 417;
inline constexpr int kPVCommQ2Id = 418;
inline constexpr int kPVCommQ3Id = 419;

class TPVModuleCommercialPage : public TPVModulePage {
 public:
  explicit TPVModuleCommercialPage(TPVModuleForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override;

  QListWidget* SellerList() const { return fSellers; }
  QComboBox* CurrencyBox() const { return fCurrency; }
  QPushButton* AddSellerButton() const { return fAdd; }
  QPushButton* OpenSellerButton() const { return fOpen; }
  QPushButton* RemoveSellerButton() const { return fRemove; }
  QPushButton* RatesButton() const { return fRates; }
  QLineEdit* PriceEdit(int aID) const;
  QPlainTextEdit* CommentMemo() const { return fCommentMemo; }

 private:
  QLabel* fComment = nullptr;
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
