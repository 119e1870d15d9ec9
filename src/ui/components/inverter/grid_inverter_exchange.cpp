// The grid inverter dialog's exchange with the outside: the inverter as a database line on the clipboard and back,
// the database lines' check, the printed data sheet.
#include <string>

#include <QPushButton>

#include "components/converters/grid_inverter.h"
#include "report/document/print.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/grid_inverter_page.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

void TGridInverterForm::OnClickExport() {
  if (!ExportComponentLine(*this, *GInverter, "TheInverter")) return;
  TransferController().ClearActualSender();
  StoreVariables();
}

void TGridInverterForm::OnClickPaste() {
  TGridInverter probe;
  const TComponentPasteTexts texts{
      UiText("ErrorsReadingInverter") + QStringLiteral(":"),
      [](const std::string& aNomF) { return QString::fromStdString(T("InverterFileXXAlreadyExists", {aNomF})); },
      UiText("ImportedDataOverwriteInv")};
  if (!PasteComponentLine(*this, *GInverter, probe, pvGInverter, texts)) return;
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
  PreviewComponentReport(*this, *GInverter, "TGridInverterForm", AddGridInverterDiagramOptions);
}

void AddGridInverterDiagramOptions(TPrint& bDoc, IPrintable& aSheet) {
  // The diagram, with its three kinds below it: the efficiency against the input power ticked.
  TPrtObjOptList& o = bDoc.Options();
  o.AddSetEnabledObjOpt(&aSheet, TPrintOption::proInvDiagram, true);
  o.AddSubOption(TPrintOption::proInvDiagram, TPrintOption::proInvInOutDiagram, false, false);
  o.AddSubOption(TPrintOption::proInvDiagram, TPrintOption::proInvPINEfficiency, true, false);
  o.AddSubOption(TPrintOption::proInvDiagram, TPrintOption::proInvPOUTEfficiency, false, false);
}

void TGridInverterForm::OnClickCheckLinesFromEXCEL() { (void)GInverter->CheckInvertersFromClibB(); }

}  // namespace tarvik::ui
