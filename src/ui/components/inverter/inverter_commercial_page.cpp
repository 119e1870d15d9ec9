/*
 * Shows the inverter's commercial data on a tab, leaving the data's controls to the shared
 * commercial block. DefVar binds the block to the inverter's Commercial object, which must exist
 * by then; each refresh rewrites the title and tells the block whether a price per kW makes sense.
 */
#include "ui/components/inverter/inverter_commercial_page.h"

#include <QHBoxLayout>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/inverter_widgets.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TGridInverterCommercialPage::TGridInverterCommercialPage(TGridInverterForm& aForm)
    : TGridInverterPage(aForm, QStringLiteral("CommercialTab")) {
  auto* layout = new QVBoxLayout(this);
  AddTitleRow(layout, "DescrLabel6", "CommentLabel6");
  fBlock = new TComponentCommercialBlock(aForm, this, kInvCommFirstId, kInvPricesHelp);
  layout->addWidget(fBlock, 1);
}

QString TGridInverterCommercialPage::Caption() const { return UiText("CommercialData"); }

void TGridInverterCommercialPage::SetTextLanguage() {
  InvSetText(*this, "DescrLabel6", UiText("Description", toCapital));
  fBlock->SetTextLanguage();
}

void TGridInverterCommercialPage::DefVar() { fBlock->DefVar(*Inverter().Commercial); }

void TGridInverterCommercialPage::StoreVar() {
  TGridInverter& inv = Inverter();
  ShowTitle();
  // Converter is tested before its power is read, so an inverter without one counts like PNomConv
  // = 0.
  fBlock->StoreVar(inv.Converter && inv.Converter->PNomConv != 0);
}

}  // namespace tarvik::ui
