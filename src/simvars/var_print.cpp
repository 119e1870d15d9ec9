/*
 * Picks a printed value's unit and decimals from its kind alone; the name is looked up from that
 * same unit, so they agree.
 */
#include "simvars/var_print.h"

namespace tarvik {

tUnitIdent VarPrintUnit(tUnitVarType aKind) {
  using enum tUnitVarType;
  switch (aKind) {
    case vtIrrad: return uikWh_m2;
    case vtEnergy: return uikWh;
    case vtAngle: return uiDeg;
    default: return TUnits::UnitInternal(aKind, vaYear);
  }
}

int VarPrintDecimals(tUnitVarType aKind) {
  using enum tUnitVarType;
  // At two decimals, a ratio of 0.899 would print as 0.90.
  return aKind == vtFactor || aKind == vtEffic ? 3 : 2;
}

std::string VarPrintUnitName(tUnitVarType aKind) {
  const tUnitIdent u = VarPrintUnit(aKind);
  return u == uiNone ? std::string() : std::string(TUnits::FixedName(u));
}

}  // namespace tarvik
