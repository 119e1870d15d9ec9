#pragma once
#include <string>
// What the grid storage dialog computes, without a window: the storage powers a page puts back to their
// defaults, the grid limit's range, when OK may be pressed, which pages show for a strategy, and the grid
// outages' figures (target hours, number of periods, the longest duration for a typed count).
#include <cstdint>
#include <optional>

#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik::ui {

// A charging or discharging power (kW) that is not a number or is below aFloor takes the default.
double StoragePowerOrDefault(double aValue, double aDefault, double aFloor);
// After a change of the grid limit: a power within 0.5 % of the former default follows the new default; one the
// user set away from it stays.
double StoragePowerFollowingDefault(double aValue, double aOldDefault, double aNewDefault);

// The grid limit may run up to 0.8 x the array's nominal power. Without an array power there is no sensible
// limit: the edit is off (its range would otherwise be 0..0, which a binding reads as unlimited).
struct TGridLimitRange {
  double Max = 0;  // kW
  bool Enabled = false;
};
TGridLimitRange GridLimitRange(double aPNomPVkWp);

// OK is allowed unless the shown check is a serious, fatal or blocking error; a strategy not chosen yet does not
// keep the dialog open (the closing asks), nor does a storage of the user's load (self-consumption, weak grid)
// whose user needs are valid (aLoadStrategyWithValidNeeds): what the storage check finds is then the user's to
// weigh at the closing.
bool GridStorageOkAllowed(const tErrorRec& aCheck, bool aLoadStrategyWithValidNeeds = false);

// The user needs button's picture from the display bits of the needs' check: none set or the fatal one red, the
// warning orange, not significant green off, the indicator light green on; other bits leave it as it is.
enum class tStatusPicture;
std::optional<tStatusPicture> NeedsButtonPicture(uint32_t aEState);

// The pages shown for a strategy.
struct TGridStoragePages {
  bool NoStorage = false, Pack = false, SelfConsumption = false, PeakShaving = false, WeakGrid = false,
       Availability = false;
};
TGridStoragePages GridStoragePagesFor(tGridStorageStrategy aStrategy);

// ---- Grid outages drawn at random ----
// The unavailable hours aimed at: the time fraction of the 8760 hours of the year, rounded (halves to even).
int UnavTargetHours(double aTimeFraction);
// The count of periods whose mean duration ((min + max) / 2, as the drawing spreads them) gives aHours; 1..365.
int UnavPeriodsForHours(int aHours, int aMinDuration, int aMaxDuration);
// The longest duration that gives aHours over aNbPeriods periods with the shortest aMinDuration: 2 H / N - min,
// rounded, not below the shortest, at most 500 h.
int UnavMaxDurationForPeriods(int aHours, int aNbPeriods, int aMinDuration);
// How the target hours read: days (1 decimal) above 96 hours, else hours.
struct TUnavHoursShown {
  double Value = 0;
  int Decimals = 0;
  bool Days = false;
};
TUnavHoursShown UnavHoursShown(int aHours);

// The energy a pack of aBatteries stores over its life (aLifeKWh each): above 50000 kWh in MWh with 1 decimal,
// else in kWh without decimals.
struct TPackLife {
  double KWh = 0;
  std::string Text;
};
TPackLife PackLifeText(int aBatteries, double aLifeKWh);

// What the pack stands for in the system, on the pack page. Values as shown (a value that cannot be given
// "N/A"), each with its unit; the array's power and its clear day's production take the unit their size calls
// for (kWp or MWp, kWh or MWh), the loads and the storage's powers the unit of the array's power. Energies kWh,
// powers kW; times in hours with 1 decimal.
struct TStorageShown {
  std::string Value, Unit;
};
struct TStorageSystemInfo {
  TStorageShown PNomPV, ClearDayProd, MaxLoad, AverDailyNeeds;
  std::string DischAverLoad, DischMaxLoad, ChargingTime;  // hours
};
// Self-consumption and weak grid: aNeedsValid false (no valid user needs) gives N/A for the four load values.
TStorageSystemInfo StorageSystemInfo(double aStoredKWh, double aPNomPVkWp, double aClearDayKWh, bool aNeedsValid,
                                     double aPLoadMax, double aPLoadAver, const std::string& aNA);
struct TPeakShavingInfo {
  TStorageShown PNomPV, ClearDayProd, ChargePower, DischPower;
  std::string ChargeTime, DischTime;  // hours
};
// Peak shaving: the pack charges with what the array gives above the grid limit at its clear-sky peak; it
// discharges through the specified converter when one above 1 kW is given.
TPeakShavingInfo PeakShavingInfo(double aStoredKWh, double aPNomPVkWp, double aClearDayKWh, double aPMaxACClearSky,
                                 double aPLimGrid, double aPMaxDisch, const std::string& aNA);

// The figures a strategy page shows beside its powers, each as shown with its unit.
struct TStrategyPageInfo {
  TStorageShown PNomPV, PMaxACClearSky, MaxUserPower, AverUserPower, ExcessEnergy;
};
// Self-consumption and weak grid: the array's power in kWp (2 decimals below 20, 1 below 200, none above; never
// MWp), its clear-sky peak in the same format in kWac; the user's highest and average loads in kW, in the format
// of the average, or aNA without a user load (aLoads false).
TStrategyPageInfo LoadStrategyPageInfo(double aPNomPVkWp, double aPMaxACkW, bool aLoads, double aPLoadMax,
                                       double aPLoadAver, const std::string& aNA);
// Peak shaving: the array's power in kWp or MWp by its size, its clear-sky peak in the same format in kWac or MWac,
// and the clear day's energy above the grid limit (kWh/day, or MWh/day from 20000 kWh).
TStrategyPageInfo PeakShavingPageInfo(double aPNomPVkWp, double aPMaxACkW, double aExcessKWh);

}  // namespace tarvik::ui
