// The hourly values a run keeps: those the user chose for the variant, as its file holds them, else the system
// kind's defaults; every command that simulates a loaded variant goes through this preparation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo_variant_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

// The sum of a variable's hourly values over the run (kWh/m2), 0 when it kept none.
double HourlySum(TVarSimulList& L, TVarIdent aVar) {
  TVarSimul* v = L.VarSimulByIdent(aVar);
  if (v == nullptr) return 0;
  double s = 0;
  for (int i = 1; i <= L.NValHour(); ++i) s += v->ValueN(i, vaHour, uikWh_m2);
  return s;
}

bool RunVariant(TVCalcul& bVariant) {
  TVariantRunSource source;
  if (PrepareVariantRun(bVariant, source).HasFatalError()) return false;
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  return sim.ExecSimulation().ErrCode == eiSIM_SimulDone;
}

TEST(VariantHourlyChoice, TheRunKeepsTheChosenHourlyValuesElseTheDefaults) {
  test::TTempFolder dir;
  const std::string met = test::ImportDemoMeteo(dir);
  auto variant = test::LoadDemoVariant("VC0");
  ASSERT_NE(variant, nullptr);
  variant->MeteoSimul = test::ReadMeteo(met);
  ASSERT_NE(variant->MeteoSimul, nullptr);

  // A variant read without results: the defaults of a grid system, the effective global among them (the hours
  // add up to its yearly value), not the effective beam.
  ASSERT_TRUE(RunVariant(*variant));
  {
    TVarSimulList& L = *variant->VarList;
    const double year = L.ValueN(viGlobEff, 14, vaYear, uikWh_m2, 1.0);
    ASSERT_GT(year, 1000.0);
    EXPECT_NEAR(HourlySum(L, viGlobEff), year, 1e-3 * year);
    EXPECT_DOUBLE_EQ(HourlySum(L, viBeamEff), 0.0);
  }
  // The user keeps the effective beam and not the global: the next run follows.
  variant->SetHourlyVars({viBeamEff});
  ASSERT_TRUE(RunVariant(*variant));
  TVarSimulList& L = *variant->VarList;
  const double year = L.ValueN(viBeamEff, 14, vaYear, uikWh_m2, 1.0);
  ASSERT_GT(year, 500.0);
  EXPECT_NEAR(HourlySum(L, viBeamEff), year, 1e-3 * year);
  EXPECT_DOUBLE_EQ(HourlySum(L, viGlobEff), 0.0);
}

}  // namespace
}  // namespace tarvik
