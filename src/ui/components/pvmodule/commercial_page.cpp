#include "ui/components/pvmodule/commercial_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TPVModuleCommercialPage::TPVModuleCommercialPage(TPVModuleForm& aForm)
    : TPVModulePage(aForm, QStringLiteral("CommercialTab")) {
  auto* layout = new QVBoxLayout(this);
  fComment = ComponentPageTitleLabel(this);
  layout->addWidget(fComment);
  fBox = new TComponentCommercialBox(this, Form, true, kPVModuleCommercialHelp);
  layout->addWidget(fBox, 1);
}

QString TPVModuleCommercialPage::Caption() const { return UiText("Commercial", toCapital); }
int TPVModuleCommercialPage::HelpTopic() const { return kPVModuleCommercialHelp; }

void TPVModuleCommercialPage::SetTextLanguage() { fBox->SetTextLanguage(); }

void TPVModuleCommercialPage::DefVar() { fBox->DefVar(*Module().Commercial); }

void TPVModuleCommercialPage::StoreVar() {
  fComment->setText(QString::fromStdString(Form.CommercialDlg->Manuf_Model()));
  fBox->StoreVar();
}

}  // namespace tarvik::ui
