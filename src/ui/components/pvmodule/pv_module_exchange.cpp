// The PV module dialog's exchange with the outside: the module as a database line on the clipboard and back, the
// database lines' check, the printed data sheet.
#include <algorithm>
#include <memory>
#include <string>

#include <QPushButton>

#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/pvmodule/additional_data_page.h"
#include "ui/components/pvmodule/iam_custom_page.h"
#include "ui/components/pvmodule/model_tabs.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/pv_module_page.h"
#include "ui/components/pvmodule/size_page.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

void TPVModuleForm::OnClickExport() {
  TPVModule& m = *PVModule;
  if (auto* size = FindPage<TPVModuleSizePage>()) size->RemarksToModule();
  if (!ExportComponentLine(*this, m, "ThePVModule")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TPVModuleForm::OnClickPaste(bool aFromPasteButton) {
  TPVModule probe;
  const TComponentPasteTexts texts{UiText("ErrorsReadingPVModule"),
                                   [](const std::string& aNomF) {
                                     QString warn = UiText("TheModuleFile", toCapital) + QStringLiteral("  \"") +
                                                    QString::fromStdString(aNomF) + QStringLiteral("\"  ") +
                                                    UiText("AlreadyExistsInDatabase");
                                     if (!warn.endsWith(QLatin1Char('.'))) warn += QStringLiteral(". ");
                                     return warn;
                                   },
                                   UiText("ImportedDataOverwriteMod")};
  if (!PasteComponentLine(*this, *PVModule, probe, pvModule, texts, aFromPasteButton)) return;
  TPVModule& m = *PVModule;
  muIscPC = MuIscPCFromMuIsc(m.MuISC, std::max(m.ISC, 0.001));
  // The pages' own copies of the pasted module's values: left as they were, the Voc coefficient would show the
  // former module's, and the IAM page would put the former module's IAM mode on the pasted one.
  // (A page not made yet takes them from the module when it is.)
  if (auto* tab = dynamic_cast<TPVAdditionalDataTab*>(PageByName(QStringLiteral("AdditionalDataTab"))))
    if (TAdditionalDataPage* add = tab->Page()) {
      add->MuVocSpecPCDlg = m.muVocSpecPC();
      if (TIAMCustomPage* iam = add->IAMCustom())
        iam->IAMModeDlg = !m.isIAMExtSpecified() ? 1 : m.IAM && m.IAM->IAMMode == imUserProfile ? 2 : 3;
    }
  VerifOptions.Include(eoAddErr1);
  VerifOptions.Include(eoAddErr2);
  ParametersForModelReady = true;
  for (TPVModulePage* p : Pages()) p->AfterPaste();
  if (aFromPasteButton) {
    if (TPVModulePage* basic = PageByName(QStringLiteral("BasicTab")); basic != nullptr && ActivePage() != basic)
      SetActivePage(basic);
  }
  TransferController().ClearActualSender();
  StoreVariables();
}

void TPVModuleForm::OnClickPrint() {
  if (OnPrint) {
    OnPrint(*this);
    return;
  }
  PreviewComponentReport(*this, *PVModule, "TPVModuleForm");
}

void TPVModuleForm::OnClickCheckLinesFromEXCEL() { PVModule->CheckModulesFromClibB(); }

}  // namespace tarvik::ui
