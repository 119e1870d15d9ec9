#include "ui/components/common/component_exchange.h"

#include "base/objects/obj_pv.h"
#include "ui/components/common/component_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

bool ExportComponentLine(TComponentForm& aForm, const TObjPV& aObject, const char* aTheObjectKey) {
  TGlobalVars& g = ThreadGlobalVars();
  const bool decCarW = g.DecCarW;
  g.DecCarW = true;
  const std::string line = aObject.SetToString();
  g.DecCarW = decCarW;
  if (Clipboard().SetText(line + "\r\n") != TClipboardAccess::Done) {
    aForm.MessageBoxSafe(QString::fromStdString(Clipboard().LastError()), UiText("Error", toCapital), kMbWarningOk);
    return false;
  }
  // The clipboard test compares the length of the line itself.
  aForm.CopySize = static_cast<int>(line.size());
  aForm.MessageBoxSafe(QString::fromStdString(T("FullDataOfXXCopiedInClipBoard", {T(aTheObjectKey)})) +
                           QStringLiteral("\r\n\n") + UiText("YouCanOpenExcelFile") +
                           QStringLiteral("  \"...Data\\Other\\Components.xls\"  ") + UiText("OrAnyTextFile") +
                           QStringLiteral(", ") + UiText("AndPasteItAsLine") + QStringLiteral("\r\n\n") +
                           UiText("InExcelUseDataConvert"),
                       UiText("Information", toCapital), kMbInformationOk);
  return true;
}

std::optional<std::string> ReadComponentLine(TComponentForm& aForm) {
  std::string text;
  if (Clipboard().GetText(text) != TClipboardAccess::Done) return std::nullopt;
  // A line cut at its end would be read as a component with its last values missing: refused, and said.
  const size_t end = text.find_first_of("\r\n");
  if ((end == std::string::npos ? text.size() : end) > kComponentLineMax) {
    aForm.MessageBoxSafe(QString::fromStdString(T("ClipboardLineTooLong", {std::to_string(kComponentLineMax)})),
                         UiText("Error", toCapital), kMbWarningOk);
    return std::nullopt;
  }
  return text;
}

}  // namespace tarvik::ui
