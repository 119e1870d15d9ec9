// The labels of a table: the name of its scene field's kind and the table's name on the drawing and in the
// descriptions, by the layout's ShowNames option.
#include "project/modulelayout/module_layout.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

std::string TMLTable::SubFieldName(bool aPluriel) const {
  switch (FieldObjType) {
    case pvShdArrayShed:
      return aPluriel ? T("Sheds") : T("Shed");
    case pvShdArraySunShield:
      return aPluriel ? T("SunShields") : T("SunShield");
    case pvShdArrayTracking:
      return aPluriel ? T("Trackers") : T("Tracker");
    case pvShdArrayDome:
      return aPluriel ? T("Domes") : T("Dome");
    default:
      return {};
  }
}

std::string TMLTable::TableName(int32_t aOption) const {
  if (aOption == 1) return Comment;
  if (aOption < 2 || aOption > 4) return {};
  std::string orient, row, col, s;
  if (aOption == 3) {
    orient = T("Orient_VeryShort") + "#";
    row = T("Row_VeryShort") + "#";
    col = T("Col_VeryShort") + "#";
  } else {
    orient = T("Orient_Short", toCapital) + "#";
    row = T("Row_Short", toCapital) + "#";
    col = T("Col_Short", toCapital) + "#";
  }
  if (aOption == 2) {
    const std::string kind = SubFieldName(true);
    if (!kind.empty()) s = kind + " ";
  }
  const TModuleLayout* l = Layout();
  if (l != nullptr && l->NOrientations > 1) s += orient + IntStr(NoOrient3D) + " ";
  if (NoLigTable != 0 || NoColTable != 0) s += row + IntStr(NoLigTable) + " " + col + IntStr(NoColTable);
  else s += "Undef pos.";
  return s;
}

}  // namespace tarvik
