// The PV module dialog's exchange with the outside: the module as a database line on the clipboard and back, the
// database lines' check, the printed data sheet.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <QPushButton>

#include "base/databases/database_lists.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/pv_module_page.h"
#include "ui/components/pvmodule/size_page.h"
#include "ui/framework/ui_text.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

void TPVModuleForm::OnClickExport() {
  TPVModule& m = *PVModule;
  if (auto* size = FindPage<TPVModuleSizePage>()) size->RemarksToModule();
  if (!ExportComponentLine(*this, m, "ThePVModule")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TPVModuleForm::OnClickPaste(bool aFromPasteButton) {
  const std::optional<std::string> line = ReadComponentLine(*this);
  if (!line) return;
  const std::string& text = *line;
  TPVModule& m = *PVModule;
  // Read twice: first into a module of its own for the checks, so that a No leaves the dialog's module untouched.
  TPVModule probe;
  const tErrorRec rec = probe.GetFromString(text);
  if (rec.ErrCode == efGEN_InvalidClipBLine) {
    MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return;
  }
  if (rec.HasErrorOrWarning() &&
      MessageBoxSafe(UiText("ErrorsReadingPVModule") + QStringLiteral("\r\n\n") + UiText("DoYouWantKeepData"),
                     UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return;
  const TListeObjetsPV* list = DatabaseListOfType(pvModule);
  if (probe.NomF != m.NomF && list != nullptr && list->ExistNomF(probe.NomF)) {
    QString warn = UiText("TheModuleFile", toCapital) + QStringLiteral("  \"") + QString::fromStdString(probe.NomF) +
                   QStringLiteral("\"  ") + UiText("AlreadyExistsInDatabase");
    if (!warn.endsWith(QLatin1Char('.'))) warn += QStringLiteral(". ");
    MessageBoxSafe(warn + QStringLiteral("\r\n\n") + UiText("IfYouDontWantReplace"), UiText("Warning", toCapital),
                   kMbWarningOk);
  } else if (!m.IsNewObj() && aFromPasteButton &&
             MessageBoxSafe(UiText("ImportedDataOverwriteMod") + QStringLiteral("\r\n\n") + UiText("PasteThemAnyway"),
                            UiText("Information", toCapital), kMbQuestionYesNo) != kIdYes) {
    return;
  }
  (void)m.GetFromString(text);
  CopySize = static_cast<int>(text.substr(0, text.find_first_of("\r\n")).size());
  (void)Clipboard().SetText(std::string());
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
