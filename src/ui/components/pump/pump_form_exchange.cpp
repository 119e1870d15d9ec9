// The pump dialog's exchange with the outside: the pump as a database line on the clipboard and back, the database
// lines' check, the printed report.
#include <optional>
#include <string>

#include <QPlainTextEdit>
#include <QPushButton>

#include "base/databases/database_lists.h"
#include "base/objects/commercial.h"
#include "components/pumping/pump.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/pump/pump_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

void TPumpForm::OnClickExport() {
  // The pumps' workbook is the template shipped with the program, not the other components' one.
  if (!ExportComponentLine(*this, *Pompe, "ThePump", "...Tarvik7.x_Data\\Templates\\Components.xls")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TPumpForm::OnClickPaste() {
  const std::optional<std::string> line = ReadComponentLine(*this);
  fPaste->hide();
  TransferController().SetActualSender(fPaste);
  if (!line) return;
  const std::string& text = *line;
  TPump& p = *Pompe;
  // Read first into a pump of its own for the checks, so that a No leaves the dialog's pump untouched.
  TPump probe;
  const tErrorRec rec = probe.GetFromString(text);
  if (rec.ErrCode == efGEN_InvalidClipBLine || rec.ErrCode == efPMP_InvalidPMPLine) {
    MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return;
  }
  if (rec.HasErrorOrWarning() &&
      MessageBoxSafe(UiText("ErrorsReadingPump") + QStringLiteral(":\n\n") + UiText("DoYouWantKeepData"),
                     UiText("Warning", toCapital), kMbQuestionYesNo) != kIdYes)
    return;
  const TListeObjetsPV* list = DatabaseListOfType(pvPump);
  if (probe.NomF != p.NomF && list != nullptr && list->ExistNomF(probe.NomF)) {
    MessageBoxSafe(UiText("ThePumpFile", toCapital) + QStringLiteral("  \"") + QString::fromStdString(probe.NomF) +
                       QStringLiteral("\"  ") + QString::fromStdString(T("AlreadyExistsInDatabase", toPointAfter)) +
                       QStringLiteral("\n\n") + UiText("IfYouDontWantReplace"),
                   UiText("Warning", toCapital), kMbWarningOk);
  } else if (!p.IsNewObj() &&
             MessageBoxSafe(QString::fromStdString(T("ImportedDataOverwritePump", toPointAfter)) + QStringLiteral("\n\n") +
                                UiText("PasteThemAnyway"),
                            UiText("Information", toCapital), kMbQuestionYesNo) != kIdYes) {
    return;
  }
  (void)p.GetFromString(text);
  // The copy taken at opening stays as it was: Cancel gives back the pump as it was before the paste too.
  CopySize = PumpTableLength(text);
  (void)Clipboard().SetText(std::string());
  VerifOptions.Include(eoAddErr1);
  VerifOptions.Include(eoAddErr2);
  {
    QStringList lines;
    for (const std::string& l : p.Commercial->Remarks) lines << QString::fromStdString(l);
    const QSignalBlocker block(fRemarks);
    fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
  }
  if (ActivePage() != kPumpBasicTab) SetActivePage(kPumpBasicTab);
  TransferController().SetActualSender(fPaste);  // the page change cleared it
  StoreVariables();
}

void TPumpForm::OnClickPrint() {
  if (OnPrint) {
    OnPrint(*this);
    return;
  }
  PreviewComponentReport(*this, *Pompe, "TPumpForm");
}

void TPumpForm::OnClickCheckLinesFromEXCEL() { (void)Pompe->CheckPumpsFromClibB(); }

}  // namespace tarvik::ui
