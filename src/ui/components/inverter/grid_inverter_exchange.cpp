// The grid inverter dialog's exchange with the outside: the inverter as a database line on the clipboard and back,
// the database lines' check, the printed data sheet.
#include <optional>
#include <string>

#include <QPushButton>

#include "base/databases/database_lists.h"
#include "components/converters/grid_inverter.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/grid_inverter_page.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

void TGridInverterForm::OnClickExport() {
  if (!ExportComponentLine(*this, *GInverter, "TheInverter")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TGridInverterForm::OnClickPaste() {
  const std::optional<std::string> line = ReadComponentLine(*this);
  if (!line) return;
  const std::string& text = *line;
  TGridInverter& inv = *GInverter;
  // Read first into an inverter of its own for the checks, so that a No leaves the dialog's inverter untouched.
  TGridInverter probe;
  const tErrorRec rec = probe.GetFromString(text);
  if (rec.ErrCode == efGEN_InvalidClipBLine) {
    MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return;
  }
  if (rec.HasErrorOrWarning() &&
      MessageBoxSafe(UiText("ErrorsReadingInverter") + QStringLiteral(":\r\n\n") + UiText("DoYouWantKeepData"),
                     UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return;
  const TListeObjetsPV* list = DatabaseListOfType(pvGInverter);
  if (probe.NomF != inv.NomF && list != nullptr && list->ExistNomF(probe.NomF)) {
    MessageBoxSafe(QString::fromStdString(T("InverterFileXXAlreadyExists", {probe.NomF})) + QStringLiteral("\r\n\n") +
                       UiText("IfYouDontWantReplace"),
                   UiText("Warning", toCapital), kMbWarningOk);
  } else if (!inv.IsNewObj() &&
             MessageBoxSafe(UiText("ImportedDataOverwriteInv") + QStringLiteral("\r\n\n") + UiText("PasteThemAnyway"),
                            UiText("Information", toCapital), kMbQuestionYesNo) != kIdYes) {
    return;
  }
  (void)inv.GetFromString(text);
  // The copy taken at opening stays as it was: Cancel gives back the inverter as it was before the paste too.
  CopySize = static_cast<int>(text.substr(0, text.find_first_of("\r\n")).size());
  (void)Clipboard().SetText(std::string());
  for (TGridInverterPage* p : fPageList) p->AfterPaste();
  VerifOptions.Include(eoAddErr1);
  VerifOptions.Include(eoAddErr2);
  if (TGridInverterPage* main = PageByName(QStringLiteral("MainParamTab")); main != nullptr && ActivePage() != main)
    SetActivePage(main);
  TransferController().ClearActualSender();
  StoreVariables();
}

void TGridInverterForm::OnClickPrint() {
  if (OnPrint) {
    OnPrint(*this);
    return;
  }
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*GInverter);
  if (!sheet) return;
  TPrint doc(GInverter->NomF, {});
  doc.SetPrintObject(sheet.get());
  TReportPreviewForm preview(this);
  try {
    preview.Execute(this, doc, nullptr);
  } catch (const std::exception& e) {
    // Said and logged; the dialog goes on (an error leaving a button's handler would end the program).
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TGridInverterForm", "OnClickPrint");
    MessageBoxSafe(QString::fromStdString(std::string("PrintPreviewForm: ") + e.what()), UiText("Error", toCapital),
                   kMbWarningOk);
  }
}

void TGridInverterForm::OnClickCheckLinesFromEXCEL() { (void)GInverter->CheckInvertersFromClibB(); }

}  // namespace tarvik::ui
