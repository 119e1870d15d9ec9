// The controller dialog's exchange with the outside: the controller as a database line on the clipboard and back,
// and its printed data sheet.
#include <optional>
#include <string>

#include <QPushButton>
#include <QTextEdit>

#include "base/databases/database_lists.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

void TSAControllerForm::OnClickExport() {
  // When the export does not take place nothing has changed and no refresh is needed. After one
  // the clipboard has new content, and the general page looks at the clipboard when it is
  // refreshed.
  if (!ExportComponentLine(*this, *ControllerDLG, "TheController")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TSAControllerForm::OnClickPaste() {
  const std::optional<std::string> line = ReadComponentLine(*this);
  if (!line) return;
  const std::string& text = *line;
  TSAController& c = *ControllerDLG;
  // Read first into a controller of its own, so that a refusal leaves the dialog's controller untouched.
  TSAController probe;
  const tErrorRec rec = probe.GetFromString(text);
  // An unreadable line ends the paste at once. For other errors the user decides, except
  // ewREG_NoAssocBattery, which passes without a question: the battery is associated further down.
  if (rec.ErrCode == efGEN_InvalidClipBLine) {
    MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return;
  }
  if (rec.HasErrorOrWarning() && rec.ErrCode != ewREG_NoAssocBattery &&
      MessageBoxSafe(UiText("ErrorsReadingController", toCapital) + QStringLiteral("\r\n\n") + UiText("DoYouWantKeepData"),
                     UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return;
  const TListeObjetsPV* list = DatabaseListOfType(pvRegulator);
  // A file name that differs from the present one and already exists in the database brings a
  // notice, after which the paste goes on. The question about overwriting belongs to the other
  // branch and is asked just for a controller that is not new.
  if (probe.NomF != c.NomF && list != nullptr && list->ExistNomF(probe.NomF)) {
    MessageBoxSafe(QString::fromStdString(T("ControllerFileXXAlreadyExists", {probe.NomF})) + QStringLiteral("\r\n\n") +
                       UiText("IfYouDontWantReplace"),
                   UiText("Warning", toCapital), kMbWarningOk);
  } else if (!c.IsNewObj() &&
             MessageBoxSafe(UiText("ImportedDataOverwriteController", toCapital) + QStringLiteral("\r\n\n") +
                                UiText("PasteThemAnyway"),
                            UiText("Information", toCapital), kMbQuestionYesNo) != kIdYes) {
    return;
  }
  (void)c.GetFromString(text);
  // The length of the first line without its line break: "ABC\r\nDEF" gives 3. Without a line
  // break the search returns npos and the whole text is counted.
  CopySize = static_cast<int>(text.substr(0, text.find_first_of("\r\n")).size());
  (void)Clipboard().SetText(std::string());
  // Done after the reading, because the battery is then sized by the charging current just pasted.
  if (BatteryDlg) {
    (void)c.SetAssociatedBattery(BatteryDlg.get());
    BatteryDlg->AdjustSize(c.IMax_ChargeOper, 2.0);
  }
  InitializeAllVariables();
  VerifOptions.Include(eoAddErr1);
  VerifOptions.Include(eoAddErr2);
  QStringList lines;
  for (const std::string& l : c.Commercial->Remarks) lines << QString::fromStdString(l);
  fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
  if (!IsActive("GeneralTab")) SetActivePage("GeneralTab");
  TransferController().ClearActualSender();
  StoreVariables();
}

void TSAControllerForm::OnClickPrint() {
  // When OnPrint is set it replaces the preview entirely.
  if (OnPrint) {
    OnPrint(*this);
    return;
  }
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*ControllerDLG);
  if (!sheet) return;
  TPrint doc(ControllerDLG->NomF, {});
  // The document receives a plain pointer, so the sheet has to live until the preview has closed;
  // both are locals of this method, which guarantees it.
  doc.SetPrintObject(sheet.get());
  TReportPreviewForm preview(this);
  try {
    preview.Execute(this, doc, nullptr);
  } catch (const std::exception& e) {
    // Said and logged; the dialog goes on (an error leaving a button's handler would end the program).
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TSAControllerForm", "OnClickPrint");
    MessageBoxSafe(QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()), UiText("Error", toCapital),
                   kMbWarningOk);
  }
}

}  // namespace tarvik::ui
