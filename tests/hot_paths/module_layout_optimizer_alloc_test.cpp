// The module layout's hour of an input whose modules feed optimizers: once it has been through an hour and a change
// of irradiance, the shade states, the optimizers' output curves by shade configuration (made again under the new
// irradiance), the strings' series sums of them and the input's shaded power allocate nothing.
#include <gtest/gtest.h>

#include <string>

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
  ASSERT_EQ(m.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan"), 0);
  m.BRev = 12.6;
  TMLTable t;
  t.ModLength = 1.675;
  t.ModWidth = 0.996;
  t.MainWidth = 20 * 1.695;
  t.MainHeight = 5 * 1.016;
  t.FillModules();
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
  TPoly2D s(4);
  s.AddXY(-1, -1);
  s.AddXY(40, -1);
  s.AddXY(40, 1.4);
  s.AddXY(-1, 0.9);
  t.Shades.push_back(s);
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
