#pragma once
// The yearly balance of a run as the command line prints it and the desktop's results read it, by system kind: the
// irradiance and array chain, then what the system delivers.
#include <vector>

#include "simvars/var_ident.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// The balance's variables (the performance ratio aside): the grid's energy injected; the DC grid's energy to its
// user; the stand-alone user's load, energy received and energy missing; the pumping's energies and water.
const std::vector<TVarIdent>& YearlyBalanceVars(tSystemType aKind);
// The energy the system delivers to the grid or its user (the performance ratio's numerator): E_Grid for a grid
// system, E_User for a DC grid or a stand-alone system, viNone for pumping (water, not energy).
TVarIdent DeliveredEnergyVar(tSystemType aKind);

}  // namespace tarvik
