// Yearly income and saving computed hour by hour: tariffs by hour, season and series, daylight saving, evolution,
// warranty, ageing, connection charge, self-consumption.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_fake_source.h"

namespace tarvik {
namespace {

using eco_test::TFakeEcoSource;

TDate At(int month, int day, int hour) {
  TDate d;
  d.Year = 26;
  d.Month = static_cast<uint8_t>(month);
  d.Day = static_cast<uint8_t>(day);
  d.Hour = static_cast<uint8_t>(hour);
  return d;
}

TEST(EcoIncome, FixedTariffWithConnectionCharge) {
  TFakeEcoSource src;
  src.SetHours(viE_Grid, std::vector<double>(10, 100.0));  // 1000 kWh
  TEcoEvaluation e(&src);
  EXPECT_EQ(e.SellingPriceType, taFixed);
  e.SummerPeakSaleTariff = 0.10;
  e.ConnectionTax = 20;
  e.CalculateIncome(25);
  EXPECT_EQ(e.AnnualIncomeCalc[0], 0.0);
  EXPECT_EQ(e.AnnualSavingCalc[0], 0.0);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 80, 1e-9);
  EXPECT_NEAR(e.AnnualIncomeCalc[25], 80, 1e-9);
  EXPECT_EQ(e.AnnualIncomeCalc[26], -1.0);
  EXPECT_EQ(e.NYearsCalcul, 25);
  // Nothing injected (negative hours count as 0): no charge, never negative.
  src.SetHours(viE_Grid, std::vector<double>(10, -5.0));
  e.CalculateIncome(3);
  EXPECT_EQ(e.AnnualIncomeCalc[1], 0.0);
}

TEST(EcoIncome, WarrantyEvolutionAndDrop) {
  TFakeEcoSource src;
  src.SetHours(viE_Grid, {1000.0});
  TEcoEvaluation e(&src);
  e.SummerPeakSaleTariff = 0.10;
  e.Warranty_Duration = 20;
  e.SaleTariffEvol = 0.01;
  e.SaleDrop_AfterWarr = 0.5;
  e.CalculateIncome(25);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 100, 1e-9);
  EXPECT_NEAR(e.AnnualIncomeCalc[20], 100 * std::pow(1.01, 19), 1e-9);
  EXPECT_NEAR(e.AnnualIncomeCalc[21], 100 * std::pow(1.01, 19) * 0.5, 1e-9);
  EXPECT_NEAR(e.AnnualIncomeCalc[25], 100 * std::pow(1.01, 19) * 0.5, 1e-9);
  // A stand-alone system selling energy: the tariff neither evolves nor drops, no saving.
  src.Kind = stBattery;
  src.SetHours(viE_User, {1000.0});
  e.ConnectionTax = 20;
  e.SummerPeakConsumptionTariff = 0.3;
  e.CalculateIncome(25);
  EXPECT_NEAR(e.AnnualIncomeCalc[25], 100, 1e-9);
  EXPECT_EQ(e.AnnualSavingCalc[5], 0.0);
}

TEST(EcoIncome, PeakHoursSeasonsAndDaylightSaving) {
  TFakeEcoSource src;
  TEcoEvaluation e(&src);
  e.SellingHourType.fill(2);
  e.SellingHourType[0] = 1;
  e.UseDaylightSavingTime = true;
  e.SummerTimeStartMonth = 3;
  e.SummerTimeStartDay = 29;
  e.WinterTimeStartMonth = 10;
  e.WinterTimeStartDay = 25;
  struct Case {
    const char* name;
    TDate date;
    uint8_t type;
  };
  // Southern hemisphere: summer time from 10/4 to 4/5 across the new year.
  const Case north[] = {{"23:00 on July 1, summer time", At(7, 1, 23), 1},
                        {"23:00 on December 1", At(12, 1, 23), 2},
                        {"00:00 on March 28", At(3, 28, 0), 1},
                        {"23:00 on March 29", At(3, 29, 23), 1},
                        {"23:00 on October 25", At(10, 25, 23), 2}};
  for (const Case& c : north) EXPECT_EQ(e.TariffHourType(c.date, false), c.type) << c.name;
  e.SummerTimeStartMonth = 10;
  e.SummerTimeStartDay = 4;
  e.WinterTimeStartMonth = 4;
  e.WinterTimeStartDay = 5;
  const Case south[] = {{"23:00 on October 4", At(10, 4, 23), 1},
                        {"23:00 on January 1", At(1, 1, 23), 1},
                        {"23:00 on April 4", At(4, 4, 23), 1},
                        {"23:00 on April 5", At(4, 5, 23), 2},
                        {"23:00 on July 1", At(7, 1, 23), 2}};
  for (const Case& c : south) EXPECT_EQ(e.TariffHourType(c.date, false), c.type) << c.name;
  // Summer and winter time beginning in the same month: only the days between them are shifted.
  e.SummerTimeStartMonth = 3;
  e.SummerTimeStartDay = 10;
  e.WinterTimeStartMonth = 3;
  e.WinterTimeStartDay = 20;
  EXPECT_EQ(e.TariffHourType(At(3, 15, 23), false), 1);
  EXPECT_EQ(e.TariffHourType(At(7, 1, 23), false), 2);

  // Income: peak 0.2, off-peak 0.1, winter 0.05 / 0.02; hours of January (winter) and April (summer).
  e.UseDaylightSavingTime = false;
  e.SellingHourType.fill(2);
  for (int h = 7; h <= 19; ++h) e.SellingHourType[static_cast<size_t>(h)] = 1;
  e.SellingPriceType = taVariable;
  e.SellingPriceHourlyPeak = true;
  e.SellingPriceSeasonal = true;
  e.SummerPeakSaleTariff = 0.2;
  e.SummerOffPeakSaleTariff = 0.1;
  e.WinterPeakSaleTariff = 0.05;
  e.WinterOffPeakSaleTariff = 0.02;
  src.Dates = {At(1, 1, 3), At(1, 1, 12), At(4, 1, 3), At(4, 1, 12)};
  src.Hourly[viE_Grid] = {10, 10, 10, 10};
  e.CalculateIncome(1);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 10 * (0.02 + 0.05 + 0.1 + 0.2), 1e-12);
}

TEST(EcoIncome, HourlyTariffSeries) {
  TFakeEcoSource src;
  src.SetHours(viE_Grid, {10, 10, 10});
  TEcoEvaluation e(&src);
  e.SellingPriceType = taVariable;
  e.SellingPriceCsv = true;
  e.SellingHourlyCSVTariff = {0.1, 0.3};  // the third hour earns nothing
  e.CalculateIncome(1);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 4.0, 1e-12);
}

TEST(EcoIncome, SelfConsumptionSaving) {
  TFakeEcoSource src;
  src.SelfConsumption = true;
  src.SetHours(viE_Grid, {0, 0, 0});
  src.SetHours(viE_User, {5, 5, 5});
  src.SetHours(viEFrGrid, {1, 6, 0});
  TEcoEvaluation e(&src);
  e.SummerPeakConsumptionTariff = 0.25;
  e.ConsTariffEvol = 0.02;
  e.CalculateIncome(2);
  // Energy the user took from the system: 4 + 0 + 5 kWh.
  EXPECT_NEAR(e.AnnualSavingCalc[1], 9 * 0.25, 1e-12);
  EXPECT_NEAR(e.AnnualSavingCalc[2], 9 * 0.25 * 1.02, 1e-12);
  // A consumption series shorter than the simulation falls back to the fixed tariff.
  e.ConsumptionPriceType = taVariable;
  e.ConsumptionPriceCsv = true;
  e.ConsumptionHourlyCSVTariff = {1.0};
  e.CalculateIncome(1);
  EXPECT_NEAR(e.AnnualSavingCalc[1], 4 * 1.0 + 5 * 0.25, 1e-12);
  // Without self-consumption nothing is saved.
  src.SelfConsumption = false;
  e.CalculateIncome(1);
  EXPECT_EQ(e.AnnualSavingCalc[1], 0.0);
}

TEST(EcoIncome, PumpedWaterAndAgeing) {
  TFakeEcoSource src;
  src.Kind = stPumping;
  src.SetHours(viWPumped, {100, 100});
  TEcoEvaluation e(&src);
  e.SellingPriceType = taFixed;
  e.SummerPeakSaleTariff = 1.0;
  e.SoldWaterRatio = 0.6;
  e.CalculateIncome(1);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 120, 1e-12);
  e.SoldWaterRatio = -9999;
  e.CalculateIncome(1);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 200, 1e-12);

  // Ageing results shorter than the project: beyond their last year the year is held there, for the loss, the
  // tariff evolution and the warranty alike.
  TFakeEcoSource g;
  g.SetHours(viE_Grid, {1000});
  g.SetHours(viE_User, {500});
  g.SelfConsumption = true;
  g.Losses = {0.0, -0.01};
  TEcoEvaluation a(&g);
  a.SummerPeakSaleTariff = 0.1;
  a.SaleTariffEvol = 0.02;
  a.ConsTariffEvol = 0.03;
  a.SummerPeakConsumptionTariff = 0.1;
  a.ProdReductionType = redAging;
  a.CalculateIncome(4);
  EXPECT_NEAR(a.AnnualIncomeCalc[1], 100, 1e-9);
  EXPECT_NEAR(a.AnnualIncomeCalc[2], 100 * 0.99 * 1.02, 1e-9);
  EXPECT_NEAR(a.AnnualIncomeCalc[4], 100 * 0.99 * 1.02, 1e-9);
  EXPECT_NEAR(a.AnnualSavingCalc[4], a.AnnualSavingCalc[2], 1e-9);
  EXPECT_NEAR(a.AnnualSavingCalc[2], 500 * 0.1 * 0.99 * 1.03, 1e-9);
  // A warranty of 3 years is never passed while the year is held at 2: no drop.
  a.Warranty_Duration = 3;
  a.SaleDrop_AfterWarr = 0.5;
  a.CalculateIncome(4);
  EXPECT_NEAR(a.AnnualIncomeCalc[4], 100 * 0.99 * 1.02, 1e-9);
  // Linear reduction.
  a.ProdReductionType = redLinear;
  a.ProdReduction = -0.01;
  a.CalculateIncome(3);
  EXPECT_NEAR(a.AnnualIncomeCalc[3], 100 * 0.99 * 0.99 * 1.02 * 1.02, 1e-9);
}

TEST(EcoIncome, YearlyEnergiesAndFuel) {
  TFakeEcoSource src;
  src.SetHours(viE_Grid, {3, -1, 4});
  src.Year[viE_Grid] = 99;
  TEcoEvaluation e(&src);
  EXPECT_NEAR(e.UsefulEnergy(uikWh), 7, 1e-12);
  EXPECT_EQ(e.ExcessEnergy(uikWh), 0.0);
  src.SelfConsumption = true;
  src.Year[viE_Solar] = 50;
  EXPECT_NEAR(e.UsefulEnergy(uikWh), 50, 1e-12);
  EXPECT_NEAR(e.ExcessEnergy(uikWh), 99, 1e-12);
  src.Kind = stBattery;
  src.LitresPerKWh = 0.5;
  src.Year[viE_BkUp] = 100;
  e.FuelPricePerLiter = 2;
  EXPECT_NEAR(e.FuelCost(), 100, 1e-12);
}

// The fuel dialog's energy: the run's back-up energy brought to a year of 8760 hours, only with the back-up option.
TEST(EcoIncome, BackUpEnergyBroughtToAYear) {
  struct Case {
    bool BackUp;
    double Hours, Energy;  // of the run
    std::optional<double> Year;
  } const cases[] = {
      {true, 8760, 1200, 1200},                 // a whole year as it is
      {true, 744, 50, 50 * 8760.0 / 744},       // January alone: 588.71 kWh a year
      {true, 4380, 0, 0},                       // a generator that never ran
      {false, 8760, 1200, std::nullopt},        // no option, no energy to show
      {true, 0, 1200, std::nullopt},            // no simulated hours
  };
  for (const Case& c : cases) {
    TFakeEcoSource src;
    src.Kind = stBattery;
    src.BackUp = c.BackUp;
    src.Year[viTMeas] = c.Hours;
    src.Year[viE_BkUp] = c.Energy;
    const TEcoEvaluation e(&src);
    const std::optional<double> year = e.BackUpEnergyOfAYear();
    const int i = static_cast<int>(&c - cases);
    ASSERT_EQ(year.has_value(), c.Year.has_value()) << i;
    if (c.Year) {
      EXPECT_NEAR(*year, *c.Year, 1e-9) << i;
    }
  }
}

}  // namespace
}  // namespace tarvik
