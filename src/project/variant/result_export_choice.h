#pragma once
// What the results dialog exports of a variant's yearly results: the parameters and result variables chosen, the
// digits of the values and the export's own energy unit. The variant keeps the dialog's last choice.
#include <vector>

#include "simvars/par_simul.h"
#include "simvars/var_ident.h"
#include "util/text/units.h"

namespace tarvik {

struct TResultExportChoice {
  std::vector<tParIdent> Params;
  TVarIdentSet Vars;
  int NSignif = 4;                  // significant digits of the yearly values (4 to 7)
  tUnitIdent EnergyUnit = uikWh;    // uikWh or uiMWh
};

}  // namespace tarvik
