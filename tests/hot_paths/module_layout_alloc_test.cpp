// The module layout's hour (areas from the shaded corners): once its tables, modules and circuit have been through
// one hour, the shade states of the modules, the counts of their shaded sub-modules and the inverter input's shaded
// power allocate nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/layout_fixtures.h"
#include "common/test_paths.h"
#include "components/pv_module/pv_module.h"
#include "hot_paths/allocation_counter.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"

namespace tarvik {
namespace {

TEST(ModuleLayoutAllocation, AnotherHourAllocatesNothing) {
  TPVModule m;
  ASSERT_TRUE(testing_layout::LoadDemo330Module(m));
  TMLTable t;
  testing_layout::FillBlockOfHundred(t);
  ASSERT_EQ(t.Modules.size(), 100u);
  TInvCircuit c(1, 5, 20);
  c.SetPVModule(m);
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
  ASSERT_LT(c.PmppShaded, c.PmppGlEff);
  const long before = testing_alloc::AllocationsOfThisThread();
  hour();
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
}

}  // namespace
}  // namespace tarvik
