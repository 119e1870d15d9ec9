// The fixed-voltage optimisation on a few hours: the voltage grid, the seasons, wiring and diode, the relative
// form and a year without usable hours.
#include "project/array_operation/fixed_voltage.h"

#include <gtest/gtest.h>

#include <vector>

#include "project/array_operation/array_fixtures.h"

namespace tarvik {
namespace {

std::vector<TFixedVoltageHour> Hours() {
  return {{800, 25, 1}, {600, 15, 3}, {300, 10, 2}, {40, 5, 3}, {900, 30, 1}};
}

TEST(FixedVoltage, SevenVoltagesAroundTheMaximumPowerVoltageAndTheSeasons) {
  auto mod = testing_array::Module400();
  TFixedVoltageOptimisation f;
  f.NPSerie = 10;
  f.NPParall = 2;
  f.WireRes = 0;
  f.VDiode = 0;
  f.Calculate(*mod, Hours());
  const double a = mod->MppPoint(1000, 50, 1, 1e-5).V * 10;
  for (int j = 0; j < 7; ++j) EXPECT_NEAR(f.Voltages[static_cast<size_t>(j)], a * (0.7 + 0.1 * j), 1e-9);
  // Hours above 50 W/m²: four in the year, two in summer, one in winter.
  EXPECT_EQ(f.NValAcc[0], 4);
  EXPECT_EQ(f.NValAcc[1], 2);
  EXPECT_EQ(f.NValAcc[2], 1);
  // Without wiring and diode the curves after them are the same. A fixed voltage never beats MPP tracking, but for
  // what the cubic through seven points may overshoot at the optimum.
  for (size_t k = 0; k < 3; ++k) {
    for (size_t j = 0; j < 7; ++j) EXPECT_NEAR(f.Power[k + 3][j], f.Power[k][j], 1e-9);
    EXPECT_NEAR(f.ValueVMax[k + 3], f.ValueVMax[k], 1e-9);
    EXPECT_LE(f.ValuePMax[k], f.ValuePmpp[k] * 1.01);
    EXPECT_GT(f.ValuePMax[k], 0.95 * f.ValuePmpp[k]);
  }
  // Wiring and a diode cost power.
  f.WireRes = 1;
  f.VDiode = 0.7;
  f.Calculate(*mod, Hours());
  EXPECT_LT(f.ValuePMax[3], f.ValuePMax[0]);
}

// What reaches the load after the wire and the diode is the voltage held times the current the modules give at
// their higher voltage: at no voltage held can it be more than the array output at that same voltage, and at the
// lowest one (the modules near their short-circuit current) the difference is about the current times the
// wire's and diode's drop.
TEST(FixedVoltage, AfterWiringAndDiodeNeverAboveTheArrayOutput) {
  auto mod = testing_array::Module400();
  TFixedVoltageOptimisation f;
  f.NPSerie = 10;
  f.NPParall = 2;
  f.WireRes = 1;
  f.VDiode = 0.7;
  // One summer hour of 800 W/m² at 25 °C.
  const std::vector<TFixedVoltageHour> hour{{800, 25, 1}};
  f.Calculate(*mod, hour);
  for (size_t j = 0; j < 7; ++j) EXPECT_LE(f.Power[3][j], f.Power[0][j] + 1e-9) << "voltage " << j;
  // At 0.7 times the MPP voltage the strings give nearly their short-circuit current: the power lost is small
  // against the array output, never a gain.
  const double v0 = f.Voltages[0];
  const double i0 = f.Power[0][0] / v0;  // the array's current at that voltage
  EXPECT_GT(f.Power[3][0], f.Power[0][0] * 0.9);
  EXPECT_NEAR(f.Power[3][0] / v0, i0, 0.1 * i0);
}

TEST(FixedVoltage, RelativeFormAndAYearWithoutLight) {
  auto mod = testing_array::Module400();
  TFixedVoltageOptimisation f;
  f.NPSerie = 10;
  f.ShowUnit = 2;
  f.Calculate(*mod, Hours());
  EXPECT_EQ(f.ValuePMax[0], 100);
  EXPECT_GE(f.ValuePmpp[0], 100);
  const double vMax = f.ValueVMax[0];
  // No hour above 50 W/m²: every point 0, the optima of the previous computation stay.
  f.Calculate(*mod, std::vector<TFixedVoltageHour>{{30, 10, 1}});
  EXPECT_EQ(f.NValAcc[0], 0);
  for (const auto& c : f.Power)
    for (double p : c) EXPECT_EQ(p, 0);
  EXPECT_EQ(f.ValueVMax[0], vMax);
}

}  // namespace
}  // namespace tarvik
