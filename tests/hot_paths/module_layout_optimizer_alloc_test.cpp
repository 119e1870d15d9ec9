// The module layout's hour of an input whose modules feed optimizers: once it has been through an hour and a change
// of irradiance, the shade states, the optimizers' output curves by shade configuration (made again under the new
// irradiance), the strings' series sums of them and the input's shaded power allocate nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/layout_fixtures.h"
#include "common/test_paths.h"
#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "hot_paths/allocation_counter.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"

namespace tarvik {
namespace {

TEST(ModuleLayoutAllocation, AnotherHourOfOptimizersAllocatesNothing) {
  TPVModule m;
  ASSERT_TRUE(testing_layout::LoadDemo330Module(m));
  TMLTable t;
  testing_layout::FillBlockOfHundred(t);
  ASSERT_EQ(t.Modules.size(), 100u);
  TOptimizer opt;
  opt.OptimizType = opSolarEdge;
  opt.Converter->IMaxAC = 15;
  opt.Converter->ILimSlope = 0;
  opt.Converter->VLimSlope = -20000;
  opt.Converter->VOutMax = 60;
  opt.Converter->PNomConv = 0.5;
  opt.Converter->PThresh = 1;
  TInvCircuit c(1, 5, 20);
  c.SetPVModule(m);
  c.CircOptimizType = opSolarEdge;
  c.NOptSerieInv = 20;
  c.ModuleShd()->OptimizerLink = {&opt, opSolarEdge, 1, 1};
  for (const auto& mod : t.Modules) ASSERT_TRUE(c.AttributeModule(*mod, mod->NoModLig, mod->NoModCol));
  t.Shades.push_back(testing_layout::BlockShade());
  c.GlobPlEff = 800;
  c.BeamPlane = 650;
  c.DiffShaded = 150;
  c.TempModEff = 40;
  auto hour = [&] {
    t.SetShadesToModules();
    c.RegistersShadedSubModules();
    return c.CalculPMaxShadings(nullptr, 0, 0);
  };
  ASSERT_TRUE(hour().HasNoErrorOrWarning());
  ASSERT_TRUE(c.ModuleShd()->ShdArray_IVProfile && c.ModuleShd()->ShdArray_IVProfile->IsValid(255));
  ASSERT_LT(c.PmppShaded, c.PmppGlEff);
  // The first change of irradiance also sizes the pool the configurations' curves return to.
  c.GlobPlEff = 780;
  hour();
  c.GlobPlEff = 760;
  c.DiffShaded = 140;
  const long before = testing_alloc::AllocationsOfThisThread();
  hour();
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
}

}  // namespace
}  // namespace tarvik
