#pragma once
// The PV module dialog's "Commercial Data" page: the module's comment and years of availability, its sellers with
// the displayed seller's prices (per piece and for three quantities, a date, comments) and the currency, as the
// component dialogs' shared commercial box (common/component_commercial_box.h).
#include "ui/components/common/component_commercial_box.h"
#include "ui/components/pvmodule/pv_module_page.h"

class QLabel;

namespace tarvik::ui {

inline constexpr int kPVCommCommentId = kCompCommCommentId;
inline constexpr int kPVCommYearBegId = kCompCommYearBegId;
inline constexpr int kPVCommYearEndId = kCompCommYearEndId;
inline constexpr int kPVCommDateId = kCompCommDateId;
inline constexpr int kPVCommUnitPriceId = kCompCommUnitPriceId;
inline constexpr int kPVCommQ1PriceId = kCompCommUnitPriceId + 1;
inline constexpr int kPVCommQ2PriceId = kCompCommUnitPriceId + 2;
inline constexpr int kPVCommQ3PriceId = kCompCommUnitPriceId + 3;
inline constexpr int kPVCommQ1Id = kCompCommQ1Id;
inline constexpr int kPVCommQ2Id = kCompCommQ1Id + 1;
inline constexpr int kPVCommQ3Id = kCompCommQ1Id + 2;

class TPVModuleCommercialPage : public TPVModulePage {
 public:
  explicit TPVModuleCommercialPage(TPVModuleForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override;

  TComponentCommercialBox* Box() const { return fBox; }
  QListWidget* SellerList() const { return fBox->SellerList(); }
  QComboBox* CurrencyBox() const { return fBox->CurrencyBox(); }
  QPushButton* AddSellerButton() const { return fBox->AddSellerButton(); }
  QLineEdit* PriceEdit(int aID) const { return fBox->PriceEdit(aID); }
  QPlainTextEdit* CommentMemo() const { return fBox->CommentMemo(); }

 private:
  QLabel* fComment = nullptr;
  TComponentCommercialBox* fBox = nullptr;
};

}  // namespace tarvik::ui
