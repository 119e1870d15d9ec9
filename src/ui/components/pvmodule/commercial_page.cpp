/*
 * Puts a title row above a shared commercial block and leaves nearly all the work to that block.
 * The accessors, the language change and both transfer steps forward to it, so the page itself
 * looks after only the title and its caption.
 */
#include "ui/components/pvmodule/commercial_page.h"
#include "ui/components/pvmodule/model_widgets.h"

#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TPVModuleCommercialPage::TPVModuleCommercialPage(TPVModuleForm& aForm)
    : TPVModulePage(aForm, QStringLiteral("CommercialTab")) {
  auto* layout = new QVBoxLayout(this);
  fComment = ComponentPageTitleLabel(this);
  layout->addLayout(PVModelDescriptionRow(this, fComment, "Description3Label", fDescription));
  // Adding the block to the layout makes it a child of the page, so Qt deletes it with the page.
  fBlock = new TComponentCommercialBlock(aForm, this, kPVCommCommentId, kPVModuleCommercialHelp);
  layout->addWidget(fBlock, 1);
}

QString TPVModuleCommercialPage::Caption() const { return UiText("Commercial", toCapital); }
int TPVModuleCommercialPage::HelpTopic() const { return kPVModuleCommercialHelp; }

QListWidget* TPVModuleCommercialPage::SellerList() const { return fBlock->SellerList(); }
QComboBox* TPVModuleCommercialPage::CurrencyBox() const { return fBlock->CurrencyBox(); }
QPushButton* TPVModuleCommercialPage::AddSellerButton() const { return fBlock->AddSellerButton(); }
QPushButton* TPVModuleCommercialPage::OpenSellerButton() const { return fBlock->OpenSellerButton(); }
QPushButton* TPVModuleCommercialPage::RemoveSellerButton() const { return fBlock->RemoveSellerButton(); }
QPushButton* TPVModuleCommercialPage::RatesButton() const { return fBlock->RatesButton(); }
QLineEdit* TPVModuleCommercialPage::PriceEdit(int aID) const { return fBlock->PriceEdit(aID); }
QPlainTextEdit* TPVModuleCommercialPage::CommentMemo() const { return fBlock->CommentMemo(); }

void TPVModuleCommercialPage::SetTextLanguage() {
  fDescription->setText(UiText("Description", toCapital));
  fBlock->SetTextLanguage();
}
// The commercial record is dereferenced here, so the module must already have one when the page is
// bound.
void TPVModuleCommercialPage::DefVar() { fBlock->DefVar(*Module().Commercial); }

void TPVModuleCommercialPage::StoreVar() {
  // Read again at each refresh, so a manufacturer or model changed on another page shows here once
  // the form's CommercialDlg carries it.
  fComment->setText(QString::fromStdString(Form.CommercialDlg->Manuf_Model()));
  fBlock->StoreVar();
}

}  // namespace tarvik::ui
