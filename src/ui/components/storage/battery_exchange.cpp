// The battery dialog's exchange with the outside: the battery as a database line on the clipboard and back, the
// check of a battery table copied to the clipboard, the printed data sheet.
#include <optional>
#include <string>

#include <QPlainTextEdit>
#include <QTabWidget>

#include "base/databases/database_lists.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "plot/storage/battery_plots.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/storage_form_helpers.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

void TBatteryForm::OnClickExport() {
  // CanClose's own two checks (every entry readable, the technology accepted): the dialog's CanClose goes on to
  // the save flow, which an export must not start.
  if (TransferController().RestoreVariables() != 0 || RefuseNiCd()) return;
  StorageRemarksFromEdit(*Battery->Commercial, fRemarks);
  // The battery table lives among the user's own data, not with the other components' tables.
  if (!ExportComponentLine(*this, *Battery, "The_Of_Battery", "...Data\\UserData\\Components.xls")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TBatteryForm::OnClickPaste() {
  const std::optional<std::string> line = ReadComponentLine(*this);
  if (!line) return;
  const std::string& text = *line;
  TBattery& b = *Battery;
  // Read first into a battery of its own for the checks, so that a No leaves the dialog's battery untouched.
  TBattery probe;
  const tErrorRec rec = probe.GetFromString(text);
  if (rec.ErrCode == efGEN_InvalidClipBLine) {
    MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return;
  }
  if (rec.HasErrorOrWarning() &&
      MessageBoxSafe(UiText("ErrorsReadingBattery", toCapital) + QStringLiteral("\r\n\n") + UiText("DoYouWantKeepData"),
                     UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return;
  const TListeObjetsPV* list = DatabaseListOfType(pvBattery);
  if (probe.NomF != b.NomF && list != nullptr && list->ExistNomF(probe.NomF)) {
    MessageBoxSafe(QString::fromStdString(T("BatteryFileXXAlreadyExists", {probe.NomF})) + QStringLiteral("\r\n\n") +
                       UiText("IfYouDontWantReplace"),
                   UiText("Warning", toCapital), kMbWarningOk);
  } else if (!b.IsNewObj() &&
             MessageBoxSafe(UiText("ImportedDataOverwriteBattery") + QStringLiteral("\r\n\n") +
                                UiText("PasteThemAnyway"),
                            UiText("Info", toCapital), kMbQuestionYesNo) != kIdYes) {
    return;
  }
  (void)b.GetFromString(text);
  // The copy taken at opening stays as it was: Cancel gives back the battery as it was before the paste too.
  // The line's own length, without the line end a spreadsheet adds: the paste button compares the clipboard's
  // first line with it.
  CopySize = static_cast<int>(text.substr(0, text.find_first_of("\r\n")).size());
  (void)Clipboard().SetText(std::string());
  BattTechnolA = b.BattTechnol;
  BattCategoryA = b.Category;
  GetFromNbcycleMax();
  if (BatteryPlot != nullptr) BatteryPlot->InitParams();
  // The reading's findings are shown with the battery's check until another page is opened.
  VerifOptions.Include(eoAddErr1);
  VerifOptions.Include(eoAddErr2);
  // The page change lets its handlers run, so that the basic page's own bindings take part again; already in
  // front, the basic page gets the same handling by hand.
  if (PageControl()->currentWidget() != Page("BasicTab"))
    SetActivePage("BasicTab");
  else
    OnChangePageControl();
  StorageRemarksToEdit(*b.Commercial, fRemarks);
}

// The check says its summary itself and leaves it, with the findings, on the clipboard; the battery is not changed.
void TBatteryForm::OnClickCheckLinesFromEXCEL() { (void)Battery->CheckBatteriesFromClibB(); }

void TBatteryForm::OnClickPrint() {
  if (OnPrint) {
    OnPrint(*this);
    return;
  }
  StorageRemarksFromEdit(*Battery->Commercial, fRemarks);
  StoragePrintComponent(*this, *Battery, "TBatteryForm", PreviewRunner);
}

}  // namespace tarvik::ui
