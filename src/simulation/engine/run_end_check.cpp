#include "simulation/engine/run_end_check.h"

#include <cmath>
#include <cstdio>

#include "simvars/var_print.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {

namespace {

// The energies that only a generator gives: the array's at its maximum power point and as it leaves the array.
// Neither can come out below zero over a run, whatever the system does with them (night consumption, auxiliaries
// and transformers are drawn after them).
constexpr TVarIdent kNeverNegative[] = {viEArrMPP, viEArray};

double YearValue(TVarSimulList& aList, TVarIdent aVar) {
  return aList.ValueN(aVar, 14, vaYear, VarPrintUnit(aList.VarType(aVar)), 1.0);
}

}  // namespace

tErrorRec YearlyResultImpossible(TVarSimulList& aList) {
  tErrorRec rec;
  for (int i = 0; i < aList.Count(); ++i) {
    const TVarSimul* v = aList.Items(i);
    if (v == nullptr || v->VarIdent == viNone || v->VarStore == vsGroup) continue;
    const double year = YearValue(aList, v->VarIdent);
    if (std::isfinite(year)) continue;
    rec.SetError(efSIM_YearlyNotFinite, {}, VarIdentToStr(v->VarIdent), std::isnan(year) ? "NaN" : "infinite");
    return rec;
  }
  for (const TVarIdent var : kNeverNegative) {
    if (!aList.Contains(var)) continue;
    const tUnitVarType kind = aList.VarType(var);
    const double year = YearValue(aList, var);
    // Below the last decimal printed: a sum of hours of nothing may end a rounding error under zero.
    if (!(year < -0.5 * std::pow(10.0, -VarPrintDecimals(kind)))) continue;
    char value[64];
    std::snprintf(value, sizeof value, "negative (%.*f %s)", VarPrintDecimals(kind), year,
                  VarPrintUnitName(kind).c_str());
    rec.SetError(efSIM_YearlyNegative, {}, VarIdentToStr(var), value);
    return rec;
  }
  return rec;
}

}  // namespace tarvik
