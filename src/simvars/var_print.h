#pragma once
// How a variable's value over a period is written as text (the command line's balance, its loss tree, a list of
// the variables): the unit it is given in and its decimals, by the variable's kind, so that one variable reads the
// same wherever it is printed. The value keeps the variable's own sign: a loss is positive, a gain negative.
#include <string>

#include "simvars/var_ident.h"
#include "util/text/units.h"

namespace tarvik {

// kWh/m2 for an irradiation, kWh for an energy, degrees for an angle, otherwise the kind's internal unit (uiNone
// for a ratio).
tUnitIdent VarPrintUnit(tUnitVarType aKind);
// 3 for ratios and efficiencies (a performance ratio of 0.899), 2 for everything else.
int VarPrintDecimals(tUnitVarType aKind);
// The unit's name as written in files ("kWh/m²"), empty for uiNone.
std::string VarPrintUnitName(tUnitVarType aKind);

}  // namespace tarvik
