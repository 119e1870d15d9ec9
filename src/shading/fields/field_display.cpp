// The diagnostic text of a field for the log: its plane, kind, table and module figures.
#include <string>

#include "base/objects/obj_pv_types.h"
#include "shading/objects/shd_field.h"
#include "util/tags/enum_codes.h"
#include "util/text/number_format.h"

namespace tarvik {

std::string TShdField::DisplayStr(int aOption, int aNoVBeg, int aNoVEnd, int aNoVSp) const {
  constexpr const char* kEol = "\r\n";
  std::string s = TShdObject::DisplayStr(aOption, aNoVBeg, aNoVEnd, aNoVSp);
  if (aOption & 16) s += "Field true orient, Tilt = " + DegStr(PlaneTilt(), 0, 1) + "\u00b0" + kEol;
  if (!(aOption & 128)) return s;
  s += Comment + ", ObjPVType = " + ObjPVTypeToStr(ObjPVType);
  // A tracker row says which kind of tracking its plane does.
  if (ObjPVType == pvShdArrayTracking) s += ", FieldType = " + FieldTypeStr(FieldType());
  s += kEol;
  if (const auto* table = dynamic_cast<const TShdTableField*>(this))
    s += "LongShed,          LargShed = " + ReStr(table->LongShed, 7, 3) + ReStr(table->LargShed, 7, 3) + kEol;
  s += "GetSensitiveLength / Height = " + ReStr(GetSensitiveLength(1), 7, 3) + ReStr(GetSensitiveHeight(1), 7, 3) +
       kEol;
  s += "ModuleOrient = " + EnumCodeStr(ModuleOrient) + kEol;
  s += "Module  Length / Width      = " + ReStr(ModLength(), 7, 3) + ReStr(ModWidth(), 7, 3) + kEol;
  s += "ModSpacingX  / ModSpacingY  = " + ReStr(ModSpacingX, 7, 3) + ReStr(ModSpacingY, 7, 3) + kEol;
  s += "GetNModInLength   / Height  = " + IntStr(GetNModInLength(1, 0.03), 7) + IntStr(GetNModInHeight(1, 0.03), 7) +
       kEol;
  s += "Eff. NModInLength / Height  = " + IntStr(NModInLength, 7) + IntStr(NModInHeight, 7) + kEol;
  return s;
}

}  // namespace tarvik
