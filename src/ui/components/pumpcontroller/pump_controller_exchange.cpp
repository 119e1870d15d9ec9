// The pump controller dialog's exchange with the outside: the controller as a database line on the clipboard and
// back, and the printed data sheet.
#include <optional>
#include <string>

#include "base/databases/database_lists.h"
#include "components/pumping/pump_controller.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

void TPumpControllerForm::OnClickExport() {
  if (!ExportComponentLine(*this, *PmpController, "TheController")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TPumpControllerForm::OnClickPaste() {
  // A line longer than a database line is refused with a message, never cut.
  const std::optional<std::string> clip = ReadComponentLine(*this);
  if (!clip) return;
  // The first line alone: the line end is no part of the controller's last field.
  const std::string text = clip->substr(0, clip->find_first_of("\r\n"));
  TPmpController& c = *PmpController;
  // Read into a controller of its own first, so that a No leaves the dialog's controller untouched.
  TPmpController probe;
  const tErrorRec rec = probe.GetFromString(text);
  if (rec.ErrCode == efGEN_InvalidClipBLine) {
    MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return;
  }
  if (rec.HasErrorOrWarning() &&
      MessageBoxSafe(UiText("ErrorsReadingController") + QStringLiteral("\r\n\n") + UiText("DoYouWantKeepData"),
                     UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return;
  const TListeObjetsPV* list = DatabaseListOfType(pvRegulPumping);
  if (probe.NomF != c.NomF && list != nullptr && list->ExistNomF(probe.NomF)) {
    MessageBoxSafe(QString::fromStdString(T("ControllerXXExistsInDB", {probe.NomF})) + QStringLiteral("\r\n\n") +
                       UiText("IfYouDontWantReplace"),
                   UiText("Warning", toCapital), kMbWarningOk);
  } else if (!c.IsNewObj() && MessageBoxSafe(UiText("ImportedDataOverwriteController") + QStringLiteral("\r\n\n") +
                                                 UiText("PasteThemAnyway"),
                                             UiText("Information", toCapital), kMbQuestionYesNo) != kIdYes) {
    return;
  }
  (void)c.GetFromString(text);
  // The copy taken at opening stays: Cancel gives back the controller as it was before the paste too.
  CopySize = static_cast<int>(text.size());
  (void)Clipboard().SetText(std::string());
  VerifOptions.Include(eoAddErr1);
  VerifOptions.Include(eoAddErr2);
  TransferController().ClearActualSender();
  OnChangeTypeRegul(false);
  ShowRemarks();
}

void TPumpControllerForm::OnClickPrint() {
  if (OnPrint) {
    OnPrint(*this);
    return;
  }
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*PmpController);
  if (!sheet) return;
  TPrint doc(PmpController->NomF, {});
  doc.SetPrintObject(sheet.get());
  TReportPreviewForm preview(this);
  try {
    preview.Execute(this, doc, nullptr);
  } catch (const std::exception& e) {
    // Said and logged; the dialog goes on (an error leaving a button's handler would end the program).
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TPumpControllerForm", "OnClickPrint");
    MessageBoxSafe(QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()), UiText("Error", toCapital),
                   kMbWarningOk);
  }
}

}  // namespace tarvik::ui
