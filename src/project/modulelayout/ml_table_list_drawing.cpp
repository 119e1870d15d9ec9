// What the layout drawing asks of the table list beyond the extents: which tables count while a print page is
// painted, and the module order of the opposite faces of domes, which the drawing and the attribution walk
// read reversed.
#include <algorithm>

#include "project/modulelayout/module_layout.h"

namespace tarvik {

bool TModuleLayout::CountsOnDrawing(int32_t aNoItem) const {
  if (!PaintFromPrintForm || ActualMLPrintPage == nullptr) return true;
  const std::vector<int32_t>& sel = ActualMLPrintPage->MLTablesSelected;
  return std::find(sel.begin(), sel.end(), aNoItem) != sel.end();
}

void TMLTable::InvertModulesList(bool aInvert) {
  if (aInvert == isModInverted()) return;
  std::reverse(Modules.begin(), Modules.end());
  if (aInvert) Calcul |= 1u << kBitModInverted;
  else Calcul &= ~(1u << kBitModInverted);
}

void TModuleLayout::DomesInvertModulesList(bool aInvert) {
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (TMLTable* t = MLTable(i); t != nullptr && t->IsDomeOpposite()) t->InvertModulesList(aInvert);
}

}  // namespace tarvik
