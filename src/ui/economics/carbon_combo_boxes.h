#pragma once
// The carbon balance's lists in combo boxes: the countries of the grid emission table and the units of an item.
#include <string>

#include "project/economics/carbon_balance.h"

class QComboBox;

namespace tarvik::ui {

// Appends every country of the grid emission table, in the table's order (the box is not emptied first), then
// selects aStartValue when the table holds it, else the last entry.
void FillCountryEmissionsComboBox(QComboBox* aComboBox, const std::string& aStartValue);

// For the items modules to dismantling: appends the display name of each unit the item offers (its unit as the
// entry's data) and selects the item's unit; an item whose unit is none of them takes the first (the balance's
// SetLceSystUnit) and entry 0 is selected. Nothing for liNone and liOther.
void FillUnitComboBox(QComboBox* aComboBox, TCarbonBalance& bBalance, tLceItem aMode);

}  // namespace tarvik::ui
