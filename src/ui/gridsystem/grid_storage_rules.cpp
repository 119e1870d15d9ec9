#include "ui/gridsystem/grid_storage_rules.h"

#include <cstdio>

#include <algorithm>
#include <cmath>

namespace tarvik::ui {

namespace {
// Halves go to the even integer (the rounding of the whole program).
int StorageRoundEven(double aValue) { return static_cast<int>(std::nearbyint(aValue)); }
}  // namespace

double StoragePowerOrDefault(double aValue, double aDefault, double aFloor) {
  return std::isfinite(aValue) && aValue >= aFloor ? aValue : aDefault;
}

double StoragePowerFollowingDefault(double aValue, double aOldDefault, double aNewDefault) {
  if (!std::isfinite(aValue) || !std::isfinite(aOldDefault) || std::fabs(aOldDefault) < 1e-12) return aValue;
  return std::fabs(aValue - aOldDefault) / std::fabs(aOldDefault) <= 0.005 ? aNewDefault : aValue;
}

TGridLimitRange GridLimitRange(double aPNomPVkWp) {
  if (!std::isfinite(aPNomPVkWp) || aPNomPVkWp <= 1e-9) return {};
  return {0.8 * aPNomPVkWp, true};
}

bool GridStorageOkAllowed(const tErrorRec& aCheck) {
  return aCheck.GetSeverity() < esSerious || aCheck.ErrCode == ebGST_StrategyNotDefined;
}

TGridStoragePages GridStoragePagesFor(tGridStorageStrategy aStrategy) {
  TGridStoragePages p;
  p.NoStorage = aStrategy == gsNoStorage;
  p.Pack = !p.NoStorage;
  p.SelfConsumption = aStrategy == gsSelfConsumption;
  p.PeakShaving = aStrategy == gsPeakShaving;
  p.WeakGrid = p.Availability = aStrategy == gsWeakGrid;
  return p;
}

int UnavTargetHours(double aTimeFraction) {
  return std::isfinite(aTimeFraction) ? StorageRoundEven(std::max(0.0, aTimeFraction) * 8760.0) : 0;
}

int UnavPeriodsForHours(int aHours, int aMinDuration, int aMaxDuration) {
  const double mean = (aMinDuration + aMaxDuration) * 0.5;
  if (mean <= 0) return 1;
  return std::clamp(StorageRoundEven(aHours / mean), 1, 365);
}

int UnavMaxDurationForPeriods(int aHours, int aNbPeriods, int aMinDuration) {
  if (aNbPeriods <= 0) return std::clamp(aMinDuration, 1, 500);
  const int maxDur = StorageRoundEven(2.0 * aHours / aNbPeriods - aMinDuration);
  return std::clamp(std::max(maxDur, aMinDuration), 1, 500);
}

TUnavHoursShown UnavHoursShown(int aHours) {
  if (aHours > 96) return {aHours / 24.0, 1, true};
  return {static_cast<double>(aHours), 0, false};
}

TPackLife PackLifeText(int aBatteries, double aLifeKWh) {
  TPackLife l;
  l.KWh = aBatteries * aLifeKWh;
  char buf[64];
  if (l.KWh > 50000)
    std::snprintf(buf, sizeof buf, "%.1f MWh", l.KWh / 1000);
  else
    std::snprintf(buf, sizeof buf, "%.0f kWh", l.KWh);
  l.Text = buf;
  return l;
}

}  // namespace tarvik::ui
