#pragma once
// The display units of one kind offered in a combo box bound through an adaptor.
#include <QString>

#include "ui/framework/control_adaptor.h"
#include "util/text/units.h"

namespace tarvik::ui {

// The units of kind aKind for values of step aStep as the adaptor's entries; bUnit becomes one of them (the kind's
// first when the step does not offer it).
inline void FillUnitEntries(TComboBoxAdaptor<tUnitIdent>& bAdaptor, tUnitVarType aKind, tVarAcc aStep,
                            tUnitIdent& bUnit) {
  bAdaptor.Clear();
  TUnitChooser chooser;
  bUnit = TUnits::SetCombo(&chooser, nullptr, aKind, aStep, bUnit, 0, true);
  for (size_t i = 0; i < chooser.Items.size() && i < chooser.ItemUnits.size(); ++i)
    bAdaptor.AddEntry(QString::fromStdString(chooser.Items[i]), chooser.ItemUnits[i]);
}

}  // namespace tarvik::ui
