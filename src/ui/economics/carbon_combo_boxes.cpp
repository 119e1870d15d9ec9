/*
 * Fills combo boxes from the carbon balance's tables and selects an entry. Filling the units can
 * also write to the balance passed in, so a caller that only wants the list hands over a copy.
 */
#include "ui/economics/carbon_combo_boxes.h"

#include <QComboBox>

#include "util/text/units.h"

namespace tarvik::ui {

void FillCountryEmissionsComboBox(QComboBox* aComboBox, const std::string& aStartValue) {
  if (aComboBox == nullptr) return;
  const auto& table = TCarbonBalance::Definitions().GridEmission;
  for (const auto& [country, factor] : table) aComboBox->addItem(QString::fromStdString(country));
  // A name the table lacks gives -1 and so the last entry; with an empty box that is -1 again, no
  // selection.
  const int at = table.count(aStartValue) != 0 ? aComboBox->findText(QString::fromStdString(aStartValue)) : -1;
  aComboBox->setCurrentIndex(at >= 0 ? at : aComboBox->count() - 1);
}

void FillUnitComboBox(QComboBox* aComboBox, TCarbonBalance& bBalance, tLceItem aMode) {
  if (aComboBox == nullptr || aMode == liNone || aMode == liOther) return;
  const tUnitIdent current = bBalance.GetLceSystUnit(aMode);
  int selected = -1;
  for (const tUnitIdent u : TCarbonBalance::UnitList(aMode)) {
    // The count before adding is the index the new entry gets.
    if (u == current) selected = aComboBox->count();
    aComboBox->addItem(QString::fromStdString(TUnits::UName(u)), static_cast<int>(u));
  }
  // With no match, -1 clears the selection Qt makes itself on the first entry added, so the test
  // below can notice it.
  aComboBox->setCurrentIndex(selected);
  if (aComboBox->currentIndex() < 0 && aComboBox->count() > 0) {
    // The item's own unit until now was none of these (an item never shown): it takes the default one.
    (void)bBalance.SetLceSystUnit(aMode, static_cast<tUnitIdent>(aComboBox->itemData(0).toInt()));
    aComboBox->setCurrentIndex(0);
  }
}

}  // namespace tarvik::ui
