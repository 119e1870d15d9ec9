#include "simulation/engine/run_end_check.h"

#include <cmath>

#include "simvars/var_print.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {

tErrorRec YearlyResultNotFinite(TVarSimulList& aList) {
  tErrorRec rec;
  for (int i = 0; i < aList.Count(); ++i) {
    const TVarSimul* v = aList.Items(i);
    if (v == nullptr || v->VarIdent == viNone || v->VarStore == vsGroup) continue;
    const double year = aList.ValueN(v->VarIdent, 14, vaYear, VarPrintUnit(aList.VarType(v->VarIdent)), 1.0);
    if (std::isfinite(year)) continue;
    rec.SetError(efSIM_YearlyNotFinite, {}, VarIdentToStr(v->VarIdent), std::isnan(year) ? "NaN" : "infinite");
    return rec;
  }
  return rec;
}

}  // namespace tarvik
