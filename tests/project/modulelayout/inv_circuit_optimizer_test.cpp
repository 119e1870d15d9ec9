// An inverter input of the module layout whose modules each feed a SolarEdge-like optimizer: the string's shaded
// curve is the series sum of the optimizers' constant-power outputs, so a shaded module costs only its own power.
#include <gtest/gtest.h>

#include <string>

#include "common/layout_fixtures.h"
#include "common/test_paths.h"
#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/shaded_module.h"
#include "components/pv_module/pv_module.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"

namespace tarvik {
namespace {

// The demo 330 Wp module (60 cells, 3 bypass diodes) in portrait, ten in a row on a table, one string; each
// module on its own optimizer of 15 A and 60 V output with a steep voltage limit (about 59 V), no threshold worth
// the name, so that its output plateau holds every power of the test.
class InvCircuitOptimizers : public ::testing::Test {
 protected:
  void SetUp() override {
    TPVModule m;
    ASSERT_TRUE(testing_layout::LoadDemo330Module(m));
    testing_layout::FillRowOfTen(t, moPortrait);
    ASSERT_EQ(t.Modules.size(), 10u);
    opt.OptimizType = opSolarEdge;
    opt.Converter->IMaxAC = 15;
    opt.Converter->ILimSlope = 0;
    opt.Converter->VLimSlope = -20000;
    opt.Converter->VOutMax = 60;
    opt.Converter->PNomConv = 0.5;
    opt.Converter->PThresh = 1;
    c = std::make_unique<TInvCircuit>(1, 1, 10);
    c->SetPVModule(m);
    c->CircOptimizType = opSolarEdge;
    c->NOptSerieInv = 10;
    c->NModINOpt = 1;
    c->ModuleShd()->OptimizerLink = {&opt, opSolarEdge, 1, 1};
    for (int k = 1; k <= 10; ++k) ASSERT_TRUE(c->AttributeModule(*t.Module(k), 1, k));
    c->GlobPlEff = 1000;
    c->BeamPlane = 850;
    c->DiffShaded = 150;
    c->TempModEff = 25;
  }
  // A strip of 12 cm along the bottom of the first module only: in portrait it shades the bottom cell of each of
  // its three sub-modules.
  void ShadeFirstModule() {
    TPoly2D s(4);
    s.AddXY(-1, -1);
    s.AddXY(t.ModWidthInTable() - 0.05, -1);
    s.AddXY(t.ModWidthInTable() - 0.05, 0.12);
    s.AddXY(-1, 0.12);
    t.Shades.push_back(s);
    t.SetShadesToModules();
    ASSERT_EQ(c->RegistersShadedSubModules(), 3);
  }
  TMLTable t;
  TOptimizer opt;
  std::unique_ptr<TInvCircuit> c;
};

// Without optimizers the best such a string can do is to bypass the shaded module (nine modules' power less three
// diodes). With them the nine others keep their full power and the shaded module gives what its shaded cells
// allow: more than the module in the diffuse light alone (15 % of its power, with a fill factor of 0.9), less than
// the 30 % a module with a shaded cell in each sub-module keeps at most (a whole string of them keeps less, see the
// portrait strip of the plain input). The area-proportional estimate, about half a module's beam lost, stays above.
TEST_F(InvCircuitOptimizers, AShadedModuleCostsOnlyItsOwnPower) {
  ShadeFirstModule();
  const tErrorRec r = c->CalculPMaxShadings(nullptr, 0, 0);
  ASSERT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  const double pMod = c->PmppGlEff / 10;
  EXPECT_NEAR(pMod, 330.1, 3.3);
  ASSERT_NE(c->ModuleShd()->ShdArray_IVProfile, nullptr);
  ASSERT_TRUE(c->ModuleShd()->ShdArray_IVProfile->IsValid(255));
  EXPECT_GT(c->PmppShaded, 9 * pMod + 0.9 * 0.15 * pMod);
  EXPECT_LT(c->PmppShaded, 9.3 * pMod);
  EXPECT_GT(c->PmppShdLin, 9.5 * pMod);
  // At the inverter's fixed input voltage the optimizers keep their powers: the point carries the same power.
  const TShdOperPoint op = OperPointOnProfile(*c->ModuleShd()->ShdArray_IVProfile, opSolarEdge, 380);
  EXPECT_EQ(op.IVState, 4);
  EXPECT_NEAR(op.VOper, 380, 1e-9);
  EXPECT_NEAR(op.POper, c->PmppShaded, 0.01 * c->PmppShaded);
}

// A SolarEdge input works at its inverter's nominal voltage whatever the curve's maximum, its current bounded by
// the optimizers' output current.
TEST_F(InvCircuitOptimizers, SolarEdgeWorksAtTheInvertersNominalVoltage) {
  ShadeFirstModule();
  c->InvVmppNom = 350;
  for (const double iMax : {15.0, 5.0}) {
    SCOPED_TRACE(iMax);
    c->OptIMaxOut = iMax;
    ASSERT_FALSE(c->CalculPMaxShadings(nullptr, 0, 0).HasErrorOrWarning());
    EXPECT_EQ(c->VmppShaded, 350);
    EXPECT_NEAR(c->PmppShaded, 350 * c->ImppShaded, 1e-9);
    if (iMax < 10) EXPECT_EQ(c->ImppShaded, iMax);
    else EXPECT_NEAR(c->ImppShaded, c->ModuleShd()->ShdArray_IVProfile->Interpole(350, 1), 1e-9);
  }
}

// The optimizer inputs take their modules in consecutive places.
TEST_F(InvCircuitOptimizers, OptimizerInputsTakeConsecutivePlaces) {
  EXPECT_EQ(c->NOptSerie(), 10);
  EXPECT_EQ(c->NoModBegOptimizer(4), 4);
  c->NModINOpt = 2;
  c->NOptSerieInv = 5;
  EXPECT_EQ(c->NModInOptimizer(3), 2);
  EXPECT_EQ(c->NoModBegOptimizer(3), 5);
}

}  // namespace
}  // namespace tarvik
