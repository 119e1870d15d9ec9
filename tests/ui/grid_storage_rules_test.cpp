// The grid storage dialog's rules without a window: the outages' figures worked by hand (8760 h a year), the
// powers put back to their defaults, the grid limit's range and when OK may be pressed.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui/gridsystem/grid_storage_rules.h"

namespace tarvik::ui {
namespace {

TEST(GridStorageRules, OutageHoursAndPeriods) {
  // 1 % of 8760 h = 87.6 -> 88 h, shown in hours; 2 % = 175.2 -> 175 h = 7.3 days.
  EXPECT_EQ(UnavTargetHours(0.01), 88);
  EXPECT_EQ(UnavTargetHours(0.02), 175);
  EXPECT_FALSE(UnavHoursShown(88).Days);
  EXPECT_EQ(UnavHoursShown(96).Value, 96);
  const TUnavHoursShown days = UnavHoursShown(175);
  EXPECT_TRUE(days.Days);
  EXPECT_NEAR(days.Value, 7.29, 0.01);
  EXPECT_EQ(days.Decimals, 1);
  // Halves go to the even hour: 0.5 / 8760 of the year is half an hour.
  EXPECT_EQ(UnavTargetHours(0.5 / 8760), 0);
  EXPECT_EQ(UnavTargetHours(1.5 / 8760), 2);
  // Durations 4..20 h have a mean of 12 h: 88 / 12 = 7.33 -> 7 periods.
  EXPECT_EQ(UnavPeriodsForHours(88, 4, 20), 7);
  EXPECT_EQ(UnavPeriodsForHours(0, 4, 20), 1);
  EXPECT_EQ(UnavPeriodsForHours(8760, 1, 1), 365);
  // 7 periods of a mean 88 / 7 = 12.57 h from 4 h: the longest 2 x 12.57 - 4 = 21.1 -> 21 h; never below the
  // shortest, never above 500 h.
  EXPECT_EQ(UnavMaxDurationForPeriods(88, 7, 4), 21);
  EXPECT_EQ(UnavMaxDurationForPeriods(10, 20, 4), 4);
  EXPECT_EQ(UnavMaxDurationForPeriods(8000, 1, 1), 500);
}

TEST(GridStorageRules, PowersTakeTheirDefaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(StoragePowerOrDefault(0.05, 4.0, 0.1), 4.0);
  EXPECT_EQ(StoragePowerOrDefault(nan, 4.0, 0.1), 4.0);
  EXPECT_EQ(StoragePowerOrDefault(0.3, 4.0, 0.1), 0.3);
  EXPECT_EQ(StoragePowerOrDefault(0.3, 4.0, 0.5), 4.0);  // the weak grid's floor
  // Within 0.5 % of the former default the power follows the new one; 1 % away it stays.
  EXPECT_EQ(StoragePowerFollowingDefault(10.04, 10.0, 8.0), 8.0);
  EXPECT_EQ(StoragePowerFollowingDefault(10.1, 10.0, 8.0), 10.1);
}

TEST(GridStorageRules, GridLimitNeedsAnArrayPower) {
  const TGridLimitRange r = GridLimitRange(10.0);
  EXPECT_TRUE(r.Enabled);
  EXPECT_DOUBLE_EQ(r.Max, 8.0);
  EXPECT_FALSE(GridLimitRange(0.0).Enabled);
  EXPECT_FALSE(GridLimitRange(std::nan("")).Enabled);
}

TEST(GridStorageRules, OkIsOffOnSeriousErrors) {
  tErrorRec none;
  EXPECT_TRUE(GridStorageOkAllowed(none));
  tErrorRec notChosen;
  notChosen.ErrCode = ebGST_StrategyNotDefined;
  EXPECT_TRUE(GridStorageOkAllowed(notChosen));
  tErrorRec battery;
  battery.ErrCode = efSYB_BatteryError;
  ASSERT_GE(battery.GetSeverity(), esSerious);
  EXPECT_FALSE(GridStorageOkAllowed(battery));
}

TEST(GridStorageRules, PagesOfEachStrategy) {
  EXPECT_TRUE(GridStoragePagesFor(gsNoStorage).NoStorage);
  EXPECT_FALSE(GridStoragePagesFor(gsNoStorage).Pack);
  const TGridStoragePages weak = GridStoragePagesFor(gsWeakGrid);
  EXPECT_TRUE(weak.Pack && weak.WeakGrid && weak.Availability && !weak.SelfConsumption);
  EXPECT_FALSE(GridStoragePagesFor(gsPeakShaving).Availability);
}

TEST(GridStorageRules, LifetimeEnergyOfThePack) {
  // 40 batteries of 1500 kWh each over their life: 60 000 kWh, shown in MWh; 20 of them 30 000 kWh, in kWh.
  EXPECT_EQ(PackLifeText(40, 1500).Text, "60.0 MWh");
  EXPECT_EQ(PackLifeText(20, 1500).Text, "30000 kWh");
  EXPECT_EQ(PackLifeText(1, 50000).Text, "50000 kWh");
}

TEST(GridStorageRules, WhatThePackStandsForInTheSystem) {
  const std::string na = "N/A";
  // 10 kWh stored beside a 6 kWp array that gives 30 kWh on a clear day, loads of 2.5 kW at most and 0.5 kW on
  // average: the loads last 10 / 0.5 = 20.0 h and 10 / 2.5 = 4.0 h, the array fills the pack in 10 / 6 = 1.7 h;
  // the daily needs are 0.5 x 24 = 12 kWh.
  const TStorageSystemInfo i = StorageSystemInfo(10, 6, 30, true, 2.5, 0.5, na);
  EXPECT_EQ(i.PNomPV.Value, "6.00");
  EXPECT_EQ(i.PNomPV.Unit, "kWp");
  EXPECT_EQ(i.ClearDayProd.Value, "30.0");
  EXPECT_EQ(i.ClearDayProd.Unit, "kWh");
  EXPECT_EQ(i.MaxLoad.Value, "2.50");
  EXPECT_EQ(i.MaxLoad.Unit, "kW");
  EXPECT_EQ(i.AverDailyNeeds.Value, "12.0");
  EXPECT_EQ(i.DischAverLoad, "20.0");
  EXPECT_EQ(i.DischMaxLoad, "4.0");
  EXPECT_EQ(i.ChargingTime, "1.7");
  // Without valid user needs the loads are not known.
  const TStorageSystemInfo none = StorageSystemInfo(10, 6, 30, false, 0, 0, na);
  EXPECT_EQ(none.MaxLoad.Value, na);
  EXPECT_EQ(none.AverDailyNeeds.Value, na);
  EXPECT_EQ(none.DischAverLoad, na);
  EXPECT_EQ(none.DischMaxLoad, na);
  // A large plant reads in MWp and MWh; a needs record of no load gives no endless time.
  const TStorageSystemInfo big = StorageSystemInfo(1000, 2500, 12000, true, 0, 0, na);
  EXPECT_EQ(big.PNomPV.Value, "2.50");
  EXPECT_EQ(big.PNomPV.Unit, "MWp");
  EXPECT_EQ(big.ClearDayProd.Unit, "MWh");
  EXPECT_EQ(big.DischAverLoad, na);
}

TEST(GridStorageRules, PeakShavingChargesWithWhatTheArrayGivesAboveTheLimit) {
  const std::string na = "N/A";
  // A 100 kWp array peaks at 90 kW AC under a 50 kW limit: 40 kW to charge 80 kWh, 2.0 h; a 20 kW discharging
  // converter empties it in 4.0 h.
  const TPeakShavingInfo i = PeakShavingInfo(80, 100, 500, 90, 50, 20, na);
  EXPECT_EQ(i.ChargePower.Value, "40.0");
  EXPECT_EQ(i.ChargePower.Unit, "kW");
  EXPECT_EQ(i.ChargeTime, "2.0");
  EXPECT_EQ(i.DischPower.Value, "20.0");
  EXPECT_EQ(i.DischTime, "4.0");
  // No converter given (or one of 1 kW or less): not known. A limit above the peak leaves nothing to charge with.
  EXPECT_EQ(PeakShavingInfo(80, 100, 500, 90, 50, std::numeric_limits<double>::quiet_NaN(), na).DischTime, na);
  EXPECT_EQ(PeakShavingInfo(80, 100, 500, 90, 50, 1, na).DischPower.Value, na);
  EXPECT_EQ(PeakShavingInfo(80, 100, 500, 90, 95, 20, na).ChargeTime, na);
  EXPECT_EQ(PeakShavingInfo(80, 100, 500, 90, 90, 20, na).ChargeTime, na);
}

}  // namespace
}  // namespace tarvik::ui
