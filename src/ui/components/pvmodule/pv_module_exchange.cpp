// The PV module dialog's exchange with the outside: the module as a database line on the clipboard and back, the
// database lines' check, the printed data sheet.
#include <algorithm>
#include <memory>

#include <QPushButton>

#include "base/databases/database_lists.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/pv_module_page.h"
#include "ui/components/pvmodule/size_page.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/ui_bridge.h"
#include "util/core/global_vars.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

void TPVModuleForm::OnClickExport() {
  TPVModule& m = *PVModule;
  if (auto* size = FindPage<TPVModuleSizePage>()) size->RemarksToModule();
  // A line for a spreadsheet: ";" between the values whenever the list separator is the decimal character.
  TGlobalVars& g = ThreadGlobalVars();
  const bool decCarW = g.DecCarW;
  g.DecCarW = true;
  const std::string line = m.SetToString();
  g.DecCarW = decCarW;
  const std::string text = line + "\r\n";
  if (Clipboard().SetText(text) != TClipboardAccess::Done) {
    MessageBoxSafe(QString::fromStdString(Clipboard().LastError()), UiText("Error", toCapital), kMbWarningOk);
    return;
  }
  // The clipboard test compares the length of the line itself.
  CopySize = static_cast<int>(line.size());
  MessageBoxSafe(QString::fromStdString(T("FullDataOfXXCopiedInClipBoard", {T("ThePVModule")})) +
                     QStringLiteral("\r\n\n") + UiText("YouCanOpenExcelFile") +
                     QStringLiteral("  \"...Data\\Other\\Components.xls\"  ") + UiText("OrAnyTextFile") +
                     QStringLiteral(", ") + UiText("AndPasteItAsLine") + QStringLiteral("\r\n\n") +
                     UiText("InExcelUseDataConvert"),
                 UiText("Information", toCapital), kMbInformationOk);
  TransferController().ClearActualSender();
  StoreVariables();
}

void TPVModuleForm::OnClickPaste(bool aFromPasteButton) {
  std::string text;
  if (Clipboard().GetText(text) != TClipboardAccess::Done) return;
  if (text.size() > 2000) text.resize(2000);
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
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*PVModule);
  if (!sheet) return;
  TPrint doc(PVModule->NomF, {});
  doc.SetPrintObject(sheet.get());
  TReportPreviewForm preview(this);
  try {
    preview.Execute(this, doc, nullptr);
  } catch (const std::exception& e) {
    // Said and logged; the dialog goes on (an error leaving a button's handler would end the program).
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TPVModuleForm", "OnClickPrint");
    MessageBoxSafe(QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()), UiText("Error", toCapital),
                   kMbWarningOk);
  }
}

void TPVModuleForm::OnClickCheckLinesFromEXCEL() { PVModule->CheckModulesFromClibB(); }

}  // namespace tarvik::ui
