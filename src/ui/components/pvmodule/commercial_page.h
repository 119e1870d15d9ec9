#pragma once
// The PV module dialog's "Commercial Data" page: the module's comment and years of availability, its sellers with
// the displayed seller's prices (per piece and for three quantities, a date, comments) and the currency. The seller,
// currency and price operations are the component dialog base's; the price controls are enabled only while a seller
// is selected.
#include "ui/components/pvmodule/pv_module_page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tarvik::ui {

class TComponentCommercialBlock;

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

  QListWidget* SellerList() const;
  QComboBox* CurrencyBox() const;
  QPushButton* AddSellerButton() const;
  QPushButton* OpenSellerButton() const;
  QPushButton* RemoveSellerButton() const;
  QPushButton* RatesButton() const;
  QLineEdit* PriceEdit(int aID) const;
  QPlainTextEdit* CommentMemo() const;

 private:
  QLabel* fComment = nullptr;
  QLabel* fDescription = nullptr;  // the caption of the title row
  TComponentCommercialBlock* fBlock = nullptr;
};

}  // namespace tarvik::ui
