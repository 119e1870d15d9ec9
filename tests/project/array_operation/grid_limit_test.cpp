// The grid limitation's lowering of allowed powers on the worked example of two sub-arrays, and the sharing of
// an inverter type's nominal power between orientations.
#include "project/array_operation/grid_limit.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "project/array_operation/ac_circuit.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_operation/sub_array_model.h"

namespace tarvik {
namespace {

TEST(GridLimit, LeastLoadedFirstThenInProportion) {
  // Limit 100 kW; 80 kW allowed each; 50 and 90 kW available (ratios 0.625 and 1.125). The first pass brings the
  // first to the second's ratio (50 / 1.125 = 44.4 kW) rather than to the 20 kW the whole excess would give; the
  // second shares the remaining 24.4 kW in proportion: 44.4 x 100 / 124.4 and 80 x 100 / 124.4.
  std::array<double, 2> allowed{80, 80};
  const std::array<double, 2> avail{50, 90};
  std::array<bool, 2> limited{};
  LowerAllowedPowers(allowed, avail, limited, 100);
  const double first = 50 / 1.125;
  EXPECT_NEAR(allowed[0], first * 100 / (first + 80), 1e-9);
  EXPECT_NEAR(allowed[1], 80 * 100 / (first + 80), 1e-9);
  EXPECT_NEAR(allowed[0] + allowed[1], 100, 0.01);
  EXPECT_TRUE(limited[0] && limited[1]);
}

TEST(GridLimit, OnePassWhenAllRatiosAgree) {
  std::array<double, 3> allowed{40, 60, 100};
  const std::array<double, 3> avail{36, 54, 90};
  std::array<bool, 3> limited{};
  LowerAllowedPowers(allowed, avail, limited, 150);
  EXPECT_NEAR(allowed[0], 30, 1e-9);
  EXPECT_NEAR(allowed[1], 45, 1e-9);
  EXPECT_NEAR(allowed[2], 75, 1e-9);
}

TEST(GridLimit, PerInputAllowedPowersAndWhenNothingIsLowered) {
  auto entries = [] {
    std::array<TGridLimitEntry, 2> e{};
    for (TGridLimitEntry& x : e) {
      x.PNomAC_InMPPT = 20;
      x.PNomConv = 40;
      x.PNomEff = 40;
      x.NMPPTInputs = 4;  // 80 kW each
    }
    e[0].AvailkW = 50;
    e[1].AvailkW = 90;
    return e;
  };
  std::array<double, 2> sa{}, sv{};
  std::array<bool, 2> sl{};
  // Limited: the worked example, per input.
  auto e = entries();
  SetPNomAC_GridLimit(e, 100, sa, sv, sl);
  EXPECT_NEAR((e[0].PNomAC_MPPTLow + e[1].PNomAC_MPPTLow) * 4, 100, 0.01);
  EXPECT_TRUE(e[0].GridLimited);
  struct Case {
    double limit;
    double avail0, avail1;
  };
  // No limitation; a limit above the allowed power; a cloudy hour below 85 % of the limit.
  for (const Case c : {Case{-1, 50, 90}, Case{200, 50, 90}, Case{100, 30, 50}}) {
    e = entries();
    e[0].AvailkW = c.avail0;
    e[1].AvailkW = c.avail1;
    SetPNomAC_GridLimit(e, c.limit, sa, sv, sl);
    EXPECT_NEAR(e[0].PNomAC_MPPTLow, 20, 1e-12) << c.limit;
    EXPECT_FALSE(e[0].GridLimited || e[1].GridLimited) << c.limit;
  }
  // A temperature-derated inverter allows less: 36 of 40 kW.
  e = entries();
  e[0].PNomEff = 36;
  SetPNomAC_GridLimit(e, -1, sa, sv, sl);
  EXPECT_NEAR(e[0].PNomAC_MPPTLow, 18, 1e-12);
}

TEST(GridLimit, HuaweiInputsShareTheirInverter) {
  // Two sub-arrays alike: 4 inputs of 10 kW attributed per input, inverters of 40 kW derated to 36 kW. Without a
  // limit the generic one allows 10 x 36 / 40 = 9 kW per input; the Huawei one, whose inverters use 2 inputs each,
  // half of it, 4.5 kW.
  std::array<TGridLimitEntry, 2> e{};
  for (TGridLimitEntry& x : e) {
    x.PNomAC_InMPPT = 10;
    x.PNomConv = 40;
    x.PNomEff = 36;
    x.NMPPTInputs = 4;
  }
  e[1].HuaweiMPPTPerInverter = 2;
  std::array<double, 2> sa{}, sv{};
  std::array<bool, 2> sl{};
  SetPNomAC_GridLimit(e, -1, sa, sv, sl);
  EXPECT_NEAR(e[0].PNomAC_MPPTLow, 9, 1e-12);
  EXPECT_NEAR(e[1].PNomAC_MPPTLow, 4.5, 1e-12);
  // Under a limit of 40.5 kW the sub-arrays, 36 and 18 kW allowed, equally loaded (27 and 13.5 kW available), are
  // both lowered in proportion: by 13.5 kW of 54, to 27 and 13.5 kW, that is 6.75 and 3.375 kW per input.
  e[0].AvailkW = 27;
  e[1].AvailkW = 13.5;
  SetPNomAC_GridLimit(e, 40.5, sa, sv, sl);
  EXPECT_NEAR(e[0].PNomAC_MPPTLow, 6.75, 1e-9);
  EXPECT_NEAR(e[1].PNomAC_MPPTLow, 3.375, 1e-9);
  EXPECT_TRUE(e[0].GridLimited && e[1].GridLimited);
}

TEST(GridLimit, HuaweiInputWithoutTheLimitation) {
  struct Case {
    double input, pNomEff, pNomConv, expected;
  };
  // A 5 kW inverter input (two 2.5 kW strings) on a 10 kW inverter derated to 9 kW gives 4.5 kW; at full power 5;
  // an inverter of no nominal power takes the input's own power; an input on no inverter keeps the hour's 3 kW.
  for (const Case c : {Case{5, 9, 10, 4.5}, Case{5, 10, 10, 5}, Case{5, 9, 0, 5}, Case{-1, 9, 10, 3}})
    EXPECT_NEAR(HuaweiInputPNomAC(c.input, c.pNomEff, c.pNomConv, 3), c.expected, 1e-12)
        << c.input << " " << c.pNomConv;
}

TEST(GridLimit, HuaweiInputInTheHour) {
  struct Case {
    double input;
    int32_t used;
    double inMPPT, high, expected;
  };
  // A 10 kW inverter of two inputs used, each input's share 5 kW and allowed 5 kW this hour: an input of two 2.5 kW
  // strings gets 5 kW, one of a single string 2.5 kW; allowed 4 kW (a limited hour), 4 and 2 kW. An input alone on
  // its inverter gets the whole. An input on no inverter, or no share to scale by, keeps the hour's 3 kW.
  for (const Case c : {Case{5, 2, 10, 5, 5}, Case{2.5, 2, 10, 5, 2.5}, Case{5, 2, 10, 4, 4}, Case{2.5, 2, 10, 4, 2},
                       Case{10, 1, 10, 10, 10}, Case{-1, 2, 10, 5, 3}, Case{5, 0, 10, 5, 3}, Case{5, 2, 0, 5, 3}})
    EXPECT_NEAR(HuaweiHourInputPNomAC(c.input, c.used, c.inMPPT, c.high, 3), c.expected, 1e-12)
        << c.input << " " << c.used << " " << c.high;
}

TEST(GridLimit, ArrayPowerUnderTheHoursWeatherIgnoresTheWiring) {
  // 32 modules of 400 Wp (9.9 A at 40.404 V at standard conditions): at 1000 W/m² and a module at 25 °C (a thermal
  // factor so large that the module stays at the ambient temperature) the array gives 12.8 kW, whatever its wiring
  // and series diode; nothing without irradiance.
  const auto mod = testing_array::Module400();
  TSubArrayModel model = testing_array::Model(*mod);
  model.RSCablageEff = 500;
  model.VDiodeSerieEff = 1.5;
  TSubArrayHour hour;
  hour.NStringChEff = 2;
  EXPECT_NEAR(GetPre_EArrMPP(model, hour, 1000, 25, 0, 1e12, 0), 12.8, 0.013);
  EXPECT_EQ(GetPre_EArrMPP(model, hour, 0, 25, 0, 29, 0), 0);
  // A warmer module gives less: the usual thermal factor heats it well above the air.
  EXPECT_LT(GetPre_EArrMPP(model, hour, 1000, 25, 0, 29, 0), 12.3);
}

TEST(GridLimit, LimitOfTheInverterOutput) {
  TArrayAC ac;
  TGridLimitHour h;
  h.PLimGridEff = 100;
  h.LoadkW = 20;
  h.ChargekW = 5;
  // The hour's load and a charging storage raise what the inverters may give; 0.2 % margin.
  EXPECT_NEAR(CalculGridLimit(ac, h), 125 * 1.002, 1e-12);
  // On the injection, the AC losses at the limit are added (none here without a circuit).
  h.LimitOnInjection = true;
  EXPECT_NEAR(CalculGridLimit(ac, h), 125 * 1.002, 1e-12);
  // Auxiliaries of 2 kW: added once, whether on their own or inside the AC side's estimate.
  h.AuxkW = 2;
  h.LimitOnInjection = false;
  EXPECT_NEAR(CalculGridLimit(ac, h), 127 * 1.002, 1e-12);
  ac.AuxiliariesLoss = [](const void*, double) { return 2000.0; };
  h.LimitOnInjection = true;
  EXPECT_NEAR(CalculGridLimit(ac, h), 127 * 1.002, 1e-12);
}

TEST(OrientationSharing, NominalPowerFollowsTheIrradiance) {
  // Two orientations of one inverter type (2 inverters of 50 kW, 2 inputs each): 60 kWp east at 300 W/m² and
  // 60 kWp west at 700 W/m² share 100 kW as 30 and 70 kW, over 2 inputs each.
  std::array<TOrientShareEntry, 2> e{};
  for (TOrientShareEntry& x : e) {
    x.PNomPV = 60;
    x.NInvMPPT = 2;
    x.PNomConv = 50;
    x.NbMPPT = 2;
    x.PNomAC_InMPPT = 25;
  }
  e[0].GlobInc = 300;
  e[1].GlobInc = 700;
  SetPNomAC_OrientForInverterType(e);
  EXPECT_NEAR(e[0].PNomAC_InMPPT, 15, 1e-9);
  EXPECT_NEAR(e[1].PNomAC_InMPPT, 35, 1e-9);
  // At night nothing changes.
  e[0].GlobInc = e[1].GlobInc = 0;
  SetPNomAC_OrientForInverterType(e);
  EXPECT_NEAR(e[0].PNomAC_InMPPT, 15, 1e-9);
}

}  // namespace
}  // namespace tarvik
