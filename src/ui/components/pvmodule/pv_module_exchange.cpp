// The PV module dialog's exchange with the outside: the module as a database line on the clipboard and back, the
// database lines' check, the printed data sheet.
#include <algorithm>
#include <memory>
#include <string>

#include <QPushButton>

#include "components/pv_module/pv_module.h"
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
