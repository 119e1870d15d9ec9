// Effective nominal AC power of the inverters and the SolarEdge reference ratio.
#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "base/environment/params.h"
#include "project/array_yield/inverter_power.h"
#include "project/array_yield/irradiance_histogram.h"
#include "yield_fixture.h"

namespace tarvik {
namespace {

using testing_yield::TYieldVariant;

TEST(InverterPower, EffectiveNominalPowerFollowsTheTemperatureDerating) {
  TYieldVariant v;
  TSubArray& s = v.AddSubArray(2, 2);  // two 10 kW inverters
  // Below the inverter's nominal-power temperature the whole 20 kW is there.
  EXPECT_NEAR(PNomInvACEff(s, 20, 1), 20, 1e-9);
  EXPECT_NEAR(PNomInvACEff(*v.array, 20, 1), 20, 1e-9);
  // Not a grid system: no inverter power.
  v.variant.System->SystemType = stBattery;
  EXPECT_EQ(PNomInvACEff(*v.array, 20, 1), 0);
}

// One inverter of 10 kW stated as apparent power: at cos phi 0.9 it gives 9 kW of active power, unless the
// system counts every nominal power as active; a system may also count it as apparent where the inverter does not.
TEST(InverterPower, SubArrayEffectivePowerTakesTheSystemsPowerKind) {
  TYieldVariant v;
  TSubArray& s = v.AddSubArray();
  TGridInverter& inv = *s.Inverter;
  inv.SetBit(kInvBitPowerFactor, true);
  inv.TanPhiMin = -1;
  inv.TanPhiMax = 1;
  struct Case {
    bool invApparent, sysApparent, sysActive;
    double kW;
  };
  for (const Case c : {Case{false, false, false, 10}, Case{true, false, false, 9}, Case{false, true, false, 9},
                       Case{true, false, true, 10}}) {
    inv.SetBit(kInvBitPNomApparent, c.invApparent);
    v.variant.System->SetBit(kSysBitPNomInvApp, c.sysApparent);
    v.variant.System->SetBit(kSysBitPNomInvAct, c.sysActive);
    EXPECT_NEAR(s.Inverter_PnomEff(25, 0.9), c.kW, 1e-9) << c.invApparent << c.sysApparent << c.sysActive;
    EXPECT_NEAR(PNomInvACEff(s, 25, 0.9), c.kW, 1e-9);
    // The inverter's own statement is left as it was.
    EXPECT_EQ(inv.IsPNomAppPower(), c.invApparent);
  }
  s.Inverter.reset();
  EXPECT_EQ(s.Inverter_PnomEff(25, 0.9), 0);
}

TEST(InverterPower, SolarEdgeRatioOnlyForSolarEdgeSubArrays) {
  TYieldVariant v;
  v.AddSubArray();
  for (int mode : {0, 2, 3}) EXPECT_EQ(SEPrefPnomRatio(*v.array, 1, mode), 1.0) << mode;
  EXPECT_EQ(SEPrefPnomRatio(*v.array, 7, 3), 1.0);
  // A SolarEdge sub-array's module at the year's clear-sky peak (about 1050 W/m2, 55 C): 5 % more light, some
  // 12 % lost to the heat, i.e. 0.85 to 1 of the nameplate power.
  TSubArray& s = *v.array->SubArray(1);
  s.OptimizerType = opSolarEdge;
  s.SetSolarEdge(true);
  const double r = SEPrefPnomRatio(*v.array, 1, 3);
  EXPECT_GT(r, 0.85);
  EXPECT_LT(r, 1.0);
  EXPECT_EQ(SEPrefPnomRatio(*v.array, 1, 1), 1.0);
  // Mode 2 takes the module's highest operating power with the tail of the hidden parameter, mode 0 the mode of the
  // hidden parameter: the year's hours in classes 10 .. 40 (197 .. 797 W/m2), a thin top that a tail of 2 % drops.
  auto& h = v.array->GlobPHisto[1];
  h = std::make_unique<THistogramme>(7, 20, 60, kHistoAuxWeights | kHistoCounts);
  for (size_t k = 9; k < 40; ++k) h->Accum[k] = k < 35 ? 100 : 1;
  for (double& t : h->AccumA) t = 20;
  const double pNom = s.PVModule->PNom;
  const double top = PArrayOperMax(*v.array, 1, reNone, 0) * 1000 / pNom;
  const double thin = PArrayOperMax(*v.array, 1, reNone, 2) * 1000 / pNom;
  ASSERT_LT(thin, 0.95 * top);
  const TParams keep = GlobalParams();
  const struct {
    int mode;
    double sizingMode, tail, expected;
  } cases[] = {{2, 3, 0, top}, {2, 3, 2, thin}, {0, 2, 2, thin}, {0, 3, 2, r}, {0, 1, 2, 1.0}};
  for (const auto& c : cases) {
    TParams p;
    p.LoadBuiltInDefaults();
    p.SetVal(pi_SESizingMode, c.sizingMode);
    p.SetVal(pi_SEPOperTailRatio, c.tail);
    SetGlobalParams(p);
    EXPECT_NEAR(SEPrefPnomRatio(*v.array, 1, c.mode), c.expected, 1e-9) << c.mode << " " << c.sizingMode << " " << c.tail;
  }
  SetGlobalParams(keep);
}

}  // namespace
}  // namespace tarvik
