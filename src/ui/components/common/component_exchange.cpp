/*
 * Moves one component between its dialog and the clipboard as a single text line, and opens its
 * report in the print preview. A copy leaves the line's length in the dialog's CopySize, and a
 * paste does the same. On a paste the text passes the length check, is parsed into the probe, goes
 * through the user's answers, and is parsed a second time into the real component, so a refusal
 * costs nothing.
 */
#include "ui/components/common/component_exchange.h"

#include "base/databases/database_lists.h"
#include "base/objects/obj_pv.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/components/common/component_form.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

bool ExportComponentLine(TComponentForm& aForm, const TObjPV& aObject, const char* aTheObjectKey,
                         const char* aWorkbook) {
  TGlobalVars& g = ThreadGlobalVars();
  const bool decCarW = g.DecCarW;
  // The flag sits in the thread's shared globals, so it is switched only while the line is built,
  // then gets its former value back.
  g.DecCarW = true;
  const std::string line = aObject.SetToString();
  g.DecCarW = decCarW;
  // The line break goes only to the clipboard: a line of 120 characters puts 122 there, while
  // CopySize becomes 120.
  if (Clipboard().SetText(line + "\r\n") != TClipboardAccess::Done) {
    aForm.MessageBoxSafe(QString::fromStdString(Clipboard().LastError()), UiText("Error", toCapital), kMbWarningOk);
    return false;
  }
  // The clipboard test compares the length of the line itself.
  aForm.CopySize = static_cast<int>(line.size());
  aForm.MessageBoxSafe(QString::fromStdString(T("FullDataOfXXCopiedInClipBoard", {T(aTheObjectKey)})) +
                           QStringLiteral("\r\n\n") + UiText("YouCanOpenExcelFile") +
                           QStringLiteral("  \"") + QLatin1String(aWorkbook) + QStringLiteral("\"  ") +
                           UiText("OrAnyTextFile") + QStringLiteral(", ") + UiText("AndPasteItAsLine") +
                           QStringLiteral("\r\n\n") +
                           UiText("InExcelUseDataConvert"),
                       UiText("Information", toCapital), kMbInformationOk);
  return true;
}

void PreviewComponentReport(TComponentForm& aForm, TObjPV& aObject, const char* aClassName,
                            const std::function<void(TPrint&, IPrintable&)>& aOptions) {
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(aObject);
  // An object with no print sheet opens nothing and shows no message.
  if (!sheet) return;
  TPrint doc(aObject.NomF, {});
  // The document gets a plain pointer; the sheet is declared before it and so outlives both the
  // document and the preview.
  doc.SetPrintObject(sheet.get());
  if (aOptions) aOptions(doc, *sheet);
  TReportPreviewForm preview(&aForm);
  try {
    preview.Execute(&aForm, doc, nullptr);
  } catch (const std::exception& e) {
    // Said and logged; the dialog goes on (an error leaving a button's handler would end the program).
    ReportError(std::string("PrintPreviewForm: ") + e.what(), aClassName, "OnClickPrint");
    aForm.MessageBoxSafe(QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()),
                         UiText("Error", toCapital), kMbWarningOk);
  }
}

std::optional<std::string> ReadComponentLine(TComponentForm& aForm) {
  std::string text;
  // A clipboard that cannot be read ends the paste without a message.
  if (Clipboard().GetText(text) != TClipboardAccess::Done) return std::nullopt;
  // A line cut at its end would be read as a component with its last values missing: refused, and said.
  const size_t end = text.find_first_of("\r\n");
  // Only the text before the first line break is measured: 2000 characters pass, 2001 are refused,
  // whatever follows on later lines.
  if ((end == std::string::npos ? text.size() : end) > kComponentLineMax) {
    aForm.MessageBoxSafe(QString::fromStdString(T("ClipboardLineTooLong", {std::to_string(kComponentLineMax)})),
                         UiText("Error", toCapital), kMbWarningOk);
    return std::nullopt;
  }
  // Later lines are still in the returned text; a caller that needs the first line's length must
  // cut it itself.
  return text;
}

bool PasteComponentLine(TComponentForm& aForm, TObjPV& aComponent, TObjPV& aProbe, tObjPVType aKind,
                        const TComponentPasteTexts& aTexts, bool aAskOverwrite) {
  const std::optional<std::string> line = ReadComponentLine(aForm);
  if (!line) return false;
  const std::string& text = *line;
  const tErrorRec rec = aProbe.GetFromString(text);
  if (rec.ErrCode == efGEN_InvalidClipBLine) {
    aForm.MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return false;
  }
  // The question comes up only when the reading had findings, and a No leaves before aComponent is
  // touched.
  if (rec.HasErrorOrWarning() &&
      aForm.MessageBoxSafe(aTexts.ReadErrors + QStringLiteral("\r\n\n") + UiText("DoYouWantKeepData"),
                           UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return false;
  const TListeObjetsPV* list = DatabaseListOfType(aKind);
  // A component pasted over itself keeps its file name, which is no clash. When the clash is told,
  // the overwrite question below is skipped, so the user sees one box, not two. With no database
  // list for this kind, only the overwrite question remains.
  if (aProbe.NomF != aComponent.NomF && list != nullptr && list->ExistNomF(aProbe.NomF)) {
    aForm.MessageBoxSafe(aTexts.FileExists(aProbe.NomF) + QStringLiteral("\r\n\n") + UiText("IfYouDontWantReplace"),
                         UiText("Warning", toCapital), kMbWarningOk);
  } else if (!aComponent.IsNewObj() && aAskOverwrite &&
             aForm.MessageBoxSafe(aTexts.Overwrite + QStringLiteral("\r\n\n") + UiText("PasteThemAnyway"),
                                  UiText("Information", toCapital), kMbQuestionYesNo) != kIdYes) {
    return false;
  }
  (void)aComponent.GetFromString(text);
  // The copy taken at opening stays as it was: Cancel gives back the component as it was before the paste too.
  aForm.CopySize = static_cast<int>(text.substr(0, text.find_first_of("\r\n")).size());
  (void)Clipboard().SetText(std::string());
  // True means that aComponent was read; the result of emptying the clipboard does not count.
  return true;
}

}  // namespace tarvik::ui
