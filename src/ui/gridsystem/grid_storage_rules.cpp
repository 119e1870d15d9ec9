/*
 * Turns plain figures into what the grid storage dialog shows and allows: default values, the OK
 * condition, visible pages, outage counts and durations, and texts with their units. The functions
 * hold no state of their own, so the caller may use them in any order. For the information panels,
 * a unit is first chosen from a size, then the figures are formatted in it, and run times come
 * from dividing the stored energy by a power. The caller passes the text (aNA) that stands in for
 * a figure that cannot be given.
 */
#include "ui/gridsystem/grid_storage_rules.h"

#include <cstdio>

#include <algorithm>
#include <cmath>

#include "project/variant_checks/variant_checks.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "util/tags/units_display.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {
// Halves go to the even integer (the rounding of the whole program).
int StorageRoundEven(double aValue) { return static_cast<int>(std::nearbyint(aValue)); }

// The system's sizes: 2 decimals below 20, 1 below 200, none below 2000, then the next larger unit.
tUnitsAff StorageSizeUnits(double aValue, tUnitIdent aUnit) {
  tUnitsAff u;
  UnitsAffByThresholds(u, aValue, aUnit, 20, 200, 2000, 20000, 200000, 2000000);
  return u;
}

TStorageShown StorageShown(double aValue, const tUnitsAff& aUnits) {
  return {UnitsAffFormat(aValue, aUnits, false), aUnits.UName};
}

// Hours a stored energy lasts at a power (1 decimal); none at no power.
std::string StorageHours(double aEnergy, double aPower, const std::string& aNA) {
  // The 1e-9 floor keeps a zero or negative power out of the division. 50 kWh at 20 kW gives
  // "2.5".
  if (!std::isfinite(aPower) || aPower <= 1e-9 || !std::isfinite(aEnergy)) return aNA;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", aEnergy / aPower);
  return buf;
}

// The unit of a power in the format of the array's power ("kWp" gives "kW").
std::string StoragePowerUnit(const tUnitsAff& aPNomUnits) {
  std::string u = aPNomUnits.UName;
  if (!u.empty() && (u.back() == 'p' || u.back() == 'P')) u.pop_back();
  return u;
}
}  // namespace

// NaN, infinity and values under the floor all give way to the default, which is returned
// unchecked; a value equal to the floor is kept.
double StoragePowerOrDefault(double aValue, double aDefault, double aFloor) {
  return std::isfinite(aValue) && aValue >= aFloor ? aValue : aDefault;
}

// A value within 0.5 % of the old default counts as untouched and moves to the new one; any other
// is the user's own and stays. With an old default of 10, 10.04 follows and 10.1 does not. An old
// default near zero would make the ratio meaningless, so the value is then kept.
double StoragePowerFollowingDefault(double aValue, double aOldDefault, double aNewDefault) {
  if (!std::isfinite(aValue) || !std::isfinite(aOldDefault) || std::fabs(aOldDefault) < 1e-12) return aValue;
  return std::fabs(aValue - aOldDefault) / std::fabs(aOldDefault) <= 0.005 ? aNewDefault : aValue;
}

TGridLimitRange GridLimitRange(double aPNomPVkWp) {
  if (!std::isfinite(aPNomPVkWp) || aPNomPVkWp <= 1e-9) return {};
  return {0.8 * aPNomPVkWp, true};
}

bool GridStorageOkAllowed(const tErrorRec& aCheck, bool aLoadStrategyWithValidNeeds) {
  // An undefined strategy leaves OK open although its severity may be high, and the last flag
  // opens it whatever the check says.
  return aCheck.GetSeverity() < esSerious || aCheck.ErrCode == ebGST_StrategyNotDefined || aLoadStrategyWithValidNeeds;
}

// The order of the tests sets the priority: a state with both fatal and warning bits is red. A
// state of zero, with no bit set, is red too.
std::optional<tStatusPicture> NeedsButtonPicture(uint32_t aEState) {
  if (aEState == 0 || (aEState & kStateFatal) != 0) return tStatusPicture::Red;
  if ((aEState & kStateWarning) != 0) return tStatusPicture::Orange;
  if ((aEState & kStateNotSignificant) != 0) return tStatusPicture::GreenOff;
  if ((aEState & kStateLED) != 0) return tStatusPicture::GreenOn;
  return std::nullopt;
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
  // Half-even rounding: a fraction of 0.02 gives 175.2, so 175 hours. Negative fractions count as
  // 0; there is no upper cap here.
  return std::isfinite(aTimeFraction) ? StorageRoundEven(std::max(0.0, aTimeFraction) * 8760.0) : 0;
}

int UnavPeriodsForHours(int aHours, int aMinDuration, int aMaxDuration) {
  const double mean = (aMinDuration + aMaxDuration) * 0.5;
  if (mean <= 0) return 1;
  // 175 hours with durations of 1 to 9 have a mean of 5, so 35 periods.
  return std::clamp(StorageRoundEven(aHours / mean), 1, 365);
}

int UnavMaxDurationForPeriods(int aHours, int aNbPeriods, int aMinDuration) {
  if (aNbPeriods <= 0) return std::clamp(aMinDuration, 1, 500);
  // Solves hours = periods * (min + max) / 2 for max, the reverse of UnavPeriodsForHours: 2 * 175
  // / 35 - 1 = 9. The result never falls below the minimum duration, except where the cap of 500
  // cuts it.
  const int maxDur = StorageRoundEven(2.0 * aHours / aNbPeriods - aMinDuration);
  return std::clamp(std::max(maxDur, aMinDuration), 1, 500);
}

TUnavHoursShown UnavHoursShown(int aHours) {
  // 96 hours still show as hours; 97 become 4.04 days.
  if (aHours > 96) return {aHours / 24.0, 1, true};
  return {static_cast<double>(aHours), 0, false};
}

TPackLife PackLifeText(int aBatteries, double aLifeKWh) {
  TPackLife l;
  l.KWh = aBatteries * aLifeKWh;
  char buf[64];
  // Exactly 50000 kWh stays in kWh. Only the text is rounded; KWh keeps the full value.
  if (l.KWh > 50000)
    std::snprintf(buf, sizeof buf, "%.1f MWh", l.KWh / 1000);
  else
    std::snprintf(buf, sizeof buf, "%.0f kWh", l.KWh);
  l.Text = buf;
  return l;
}

TStorageSystemInfo StorageSystemInfo(double aStoredKWh, double aPNomPVkWp, double aClearDayKWh, bool aNeedsValid,
                                     double aPLoadMax, double aPLoadAver, const std::string& aNA) {
  TStorageSystemInfo i;
  const tUnitsAff pUnits = StorageSizeUnits(aPNomPVkWp, uikWp);
  const tUnitsAff dUnits = StorageSizeUnits(aClearDayKWh, uikWh);
  i.PNomPV = StorageShown(aPNomPVkWp, pUnits);
  i.ClearDayProd = StorageShown(aClearDayKWh, dUnits);
  if (aNeedsValid) {
    // The load is formatted in the array's unit, so that both powers compare directly.
    i.MaxLoad = {UnitsAffFormat(aPLoadMax, pUnits, false), StoragePowerUnit(pUnits)};
    i.AverDailyNeeds = StorageShown(aPLoadAver * 24, dUnits);
    i.DischAverLoad = StorageHours(aStoredKWh, aPLoadAver, aNA);
    i.DischMaxLoad = StorageHours(aStoredKWh, aPLoadMax, aNA);
  } else {
    i.MaxLoad = {aNA, {}};
    i.AverDailyNeeds = {aNA, {}};
    i.DischAverLoad = i.DischMaxLoad = aNA;
  }
  // Assumes charging at the array's full nominal power, so it needs no user loads.
  i.ChargingTime = StorageHours(aStoredKWh, aPNomPVkWp, aNA);
  return i;
}

TPeakShavingInfo PeakShavingInfo(double aStoredKWh, double aPNomPVkWp, double aClearDayKWh, double aPMaxACClearSky,
                                 double aPLimGrid, double aPMaxDisch, const std::string& aNA) {
  TPeakShavingInfo i;
  const tUnitsAff pUnits = StorageSizeUnits(aPNomPVkWp, uikWp);
  i.PNomPV = StorageShown(aPNomPVkWp, pUnits);
  i.ClearDayProd = StorageShown(aClearDayKWh, StorageSizeUnits(aClearDayKWh, uikWh));
  // Only the power above the grid limit charges the pack: a peak of 90 kW with a limit of 80
  // leaves 10.
  const double charge = aPMaxACClearSky - aPLimGrid;
  // Copies the array's scaling and changes only the name, so figures and unit stay in step.
  tUnitsAff cUnits = pUnits;
  cUnits.UName = pUnits.UName == TUnits::UName(uikWp) ? std::string("kW") : std::string("MW");
  i.ChargePower = StorageShown(charge, cUnits);
  // Nothing above the limit: the pack never charges from the peak.
  i.ChargeTime = StorageHours(aStoredKWh, charge, aNA);
  if (std::isfinite(aPMaxDisch) && aPMaxDisch > 1) {
    i.DischPower = StorageShown(aPMaxDisch, cUnits);
    i.DischTime = StorageHours(aStoredKWh, aPMaxDisch, aNA);
  } else {
    i.DischPower = {aNA, {}};
    i.DischTime = aNA;
  }
  return i;
}

TStrategyPageInfo LoadStrategyPageInfo(double aPNomPVkWp, double aPMaxACkW, bool aLoads, double aPLoadMax,
                                       double aPLoadAver, const std::string& aNA) {
  TStrategyPageInfo i;
  tUnitsAff p;
  UnitsAffByThresholds(p, aPNomPVkWp, uikWp, 20, 200, 2000, 0, 0, 0);
  i.PNomPV = StorageShown(aPNomPVkWp, p);
  i.PMaxACClearSky = {UnitsAffFormat(aPMaxACkW, p, false), StoragePowerUnit(p) + "ac"};
  if (aLoads) {
    tUnitsAff l;
    // The average load picks the unit for both loads, so the maximum is shown on the same scale.
    UnitsAffByThresholds(l, aPLoadAver, uikW, 20, 200, 2000, 0, 0, 0);
    i.MaxUserPower = StorageShown(aPLoadMax, l);
    i.AverUserPower = StorageShown(aPLoadAver, l);
  } else {
    i.MaxUserPower = i.AverUserPower = {aNA, {}};
  }
  return i;
}

TStrategyPageInfo PeakShavingPageInfo(double aPNomPVkWp, double aPMaxACkW, double aExcessKWh) {
  TStrategyPageInfo i;
  const tUnitsAff p = StorageSizeUnits(aPNomPVkWp, uikWp);
  i.PNomPV = StorageShown(aPNomPVkWp, p);
  // As with the array's power, the scaling is kept and only the unit's name becomes its AC
  // counterpart.
  tUnitsAff ac = p;
  ac.UName = TUnits::UName(p.UName == TUnits::UName(uikWp) ? uikWac : uiMWac);
  i.PMaxACClearSky = StorageShown(aPMaxACkW, ac);
  tUnitsAff e;
  UnitsAffAuto(e, aExcessKWh, uikWh_d, 20);
  i.ExcessEnergy = StorageShown(aExcessKWh, e);
  return i;
}

}  // namespace tarvik::ui
