#include "simulation/output/pr_temp_corrected.h"

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

#include <algorithm>
#include <vector>

namespace tarvik {

void CalculPR_TempCorrected(TVarSimulList& aList, double aPNomKWp, const std::function<double(double)>& aMuPmppAt) {
  if (!aList.Contains(viTArrWtd) || !aList.Contains(viGlobInc)) return;
  const double tArrYear = aList.ValueN(viTArrWtd, 14, vaYear, uiNone, 1.0);
  const double mu = aMuPmppAt ? aMuPmppAt(tArrYear) : 0.0;
  // One degree below the yearly value, as the published figures of this ratio are defined.
  const double tRef = tArrYear - 1.0;
  aList.RemoveVariable(viPRTAux);
  const TVarSimul* g = aList.VarSimulByIdent(viGlobInc);
  const TVarSimul* tw = aList.VarSimulByIdent(viTArrWtd);
  if (g->VarAcc != vaHour || tw->VarAcc != vaHour) {
    // A run keeps only the monthly sums of these two. The month's sum of the hourly formula is the same formula on
    // the month's irradiation and its irradiance-weighted temperature (the weights are the plane's irradiation).
    TVarSimul* aux = aList.CreateAndAddVarSimul(viPRTAux, vaMonth, vsSimul, smSingle);
    if (aux == nullptr) return;
    double total = 0;
    for (int m = 1; m <= aux->NValMonth && m <= 12; ++m) {
      const double gm = aList.ValueN(viGlobInc, m, vaMonth, uikWh_m2, 1.0);
      const double tm = aList.ValueN(viTArrWtd, m, vaMonth, uiNone, 1.0);
      const double e = aPNomKWp * gm * (mu / 100.0 * (tm - tRef) + 1.0) * 3.6;
      aux->SetValMonth(m, e);
      total += e;
    }
    aux->SetValMonth(14, total);
    return;
  }
  TVarSimul* aux = aList.CreateAndAddVarSimul(viPRTAux, vaHour, vsSimul, smSingle);
  if (aux == nullptr) return;
  // The two years read in one pass each: value by value, the unit and coding were looked up at every hour.
  // (Taken again: adding a variable may move the list's others.)
  std::vector<double> gs, ts;
  aList.VarSimulByIdent(viGlobInc)->HourValues(uikWh_m2, gs);
  aList.VarSimulByIdent(viTArrWtd)->HourValues(uiNone, ts);
  const int nHours = std::min({aList.NValHour(), aux->NValHor, static_cast<int>(gs.size()), static_cast<int>(ts.size())});
  for (int h = 1; h <= nHours; ++h) {
    const double gh = gs[static_cast<size_t>(h - 1)];
    const double th = ts[static_cast<size_t>(h - 1)];
    // kWh x 3.6 = MJ, the base energy unit of the variables.
    aux->SetValHorSingle(h, aPNomKWp * gh * (mu / 100.0 * (th - tRef) + 1.0) * 3.6);
  }
  aux->AccumAllData();
}

}  // namespace tarvik
