/*
 * Carries a component's remarks between their stored list of lines and a plain text edit, and
 * shows its data sheet in a preview. The two remarks functions mirror each other around a line
 * feed as separator and keep no state between calls.
 */
#include "ui/components/storage/storage_form_helpers.h"

#include <memory>
#include <string>
#include <vector>

#include <QPlainTextEdit>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/components/common/component_form.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/ui_bridge.h"

namespace tarvik::ui {

void StorageRemarksToEdit(const TCommercial& aCommercial, QPlainTextEdit* aEdit) {
  QStringList lines;
  for (const std::string& l : aCommercial.Remarks) lines << QString::fromStdString(l);
  // Filling the edit must not reach its change handlers as if the user had typed; signals stay
  // blocked until the function returns.
  const QSignalBlocker block(aEdit);
  aEdit->setPlainText(lines.join(QLatin1Char('\n')));
}

void StorageRemarksFromEdit(TCommercial& aCommercial, const QPlainTextEdit* aEdit) {
  std::vector<std::string> lines;
  // An empty edit still splits into one empty line, which the loop below drops, so the remarks end
  // up empty. Lines "a", "", "b", "" are stored as "a", "", "b": inner blanks stay.
  for (const QString& l : aEdit->toPlainText().split(QLatin1Char('\n'))) lines.push_back(l.toStdString());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  aCommercial.Remarks = lines;
}

void StoragePrintComponent(TComponentForm& aForm, TObjPV& aComponent, const char* aClassName,
                           const std::function<void(TPrint&)>& aPreview) {
  // The document gets only a raw pointer to the sheet, so the sheet is declared first and outlives
  // it. A component without a sheet ends here silently, with no preview and no message.
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(aComponent);
  if (!sheet) return;
  TPrint doc(aComponent.NomF, {});
  doc.SetPrintObject(sheet.get());
  try {
    // The replacement runs inside the same try, so what it throws is reported like an error of the
    // real window.
    if (aPreview) {
      aPreview(doc);
    } else {
      TReportPreviewForm preview(&aForm);
      preview.Execute(&aForm, doc, nullptr);
    }
  } catch (const std::exception& e) {
    // Said and logged; the dialog goes on (an error leaving a button's handler would end the program).
    ReportError(std::string("PrintPreviewForm: ") + e.what(), aClassName, "OnClickPrint");
    aForm.MessageBoxSafe(QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()),
                         UiText("Error", toCapital), kMbWarningOk);
  }
}

}  // namespace tarvik::ui
