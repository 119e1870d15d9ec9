#include "project/system/dc_grid_sizing.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {
int RoundEven(double aValue) { return std::isfinite(aValue) ? static_cast<int>(std::nearbyint(aValue)) : 0; }
}  // namespace

int DcGridSeriesCount(double aVNomAlim, double aVMppOper, double aRatio) {
  const double v = std::isfinite(aVMppOper) ? std::max(aVMppOper, 1.0) : 1.0;
  return std::max(1, RoundEven(aRatio * aVNomAlim / v));
}

int DcGridStringCount(double aPlannedkWp, double aPNomW, int aNModSerie) {
  if (!(aPlannedkWp > 0.1) || !(aPNomW > 1) || aNModSerie < 1) return 1;
  return std::max(1, RoundEven(aPlannedkWp / (aPNomW * aNModSerie / 1000.0)));
}

int DcGridModulesNeeded(double aPlannedkWp, double aPNomW) {
  if (!(aPNomW > 1e-9) || !std::isfinite(aPlannedkWp)) return 0;
  return std::max(0, RoundEven(aPlannedkWp * 1000.0 / aPNomW));
}

double DcGridLineLossPc(double aRResPV, double aIMpp, int aNStrings, double aVMpp, int aNModSerie) {
  const double v = aVMpp * aNModSerie;
  if (!(v > 1e-9) || !std::isfinite(aRResPV) || !std::isfinite(aIMpp)) return 0.0;
  return aRResPV * 100.0 * (aIMpp * aNStrings) / v;
}

}  // namespace tarvik
