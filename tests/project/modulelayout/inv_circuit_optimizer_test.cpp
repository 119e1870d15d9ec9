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
  EXPECT_EQ(c->NoModEndOptimizer(3), 6);
  // Without module grouping there are no inputs to place.
  for (const tOptimizerType kind : {opNone, opMaxim}) {
    c->CircOptimizType = kind;
    EXPECT_EQ(c->NoModBegOptimizer(3), 0) << int(kind);
    EXPECT_EQ(c->NoModEndOptimizer(3), 0) << int(kind);
  }
}

// The shaded sub-modules of each optimizer: a module per optimizer, two modules per optimizer, and a Maxim string
// whose optimizers sit one per diode section of each module. The strip shades the first module's three sub-modules
// at their two bottom corners, the last one (the strip stops short of its side) at one. A second registration
// after the shade is gone counts afresh.
TEST_F(InvCircuitOptimizers, ShadedSubModulesCountedPerOptimizer) {
  struct Case {
    const char* name;
    tOptimizerType kind;
    int32_t nOptSerie, nModINOpt;
    int32_t entries, subModOpt;
    // Entries 0 and 1 of the two-corner and the unshaded counters.
    int32_t two0, none0, two1, none1;
  };
  const Case cases[] = {
      {"a module per optimizer", opSolarEdge, 10, 1, 10, 3, 2, 0, 0, 3},
      {"two modules per optimizer", opTigo, 5, 2, 5, 6, 2, 3, 0, 6},
      {"one Maxim optimizer per diode section", opMaxim, 10, 1, 30, 3, 1, 0, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->CircOptimizType = k.kind;
    c->NOptSerieInv = k.nOptSerie;
    c->NModINOpt = k.nModINOpt;
    for (auto& e : c->NSubModOptShaded) e.clear();
    t.Shades.clear();
    ShadeFirstModule();
    EXPECT_EQ(c->NSubModOpt, k.subModOpt);
    ASSERT_EQ(c->NSubModOptShaded[2].size(), static_cast<size_t>(k.entries));
    EXPECT_EQ(c->NSubModOptShaded[2][0], k.two0);
    EXPECT_EQ(c->NSubModOptShaded[0][0], k.none0);
    EXPECT_EQ(c->NSubModOptShaded[2][1], k.two1);
    EXPECT_EQ(c->NSubModOptShaded[0][1], k.none1);
    int32_t all = 0;
    for (const auto& e : c->NSubModOptShaded)
      for (const int32_t n : e) all += n;
    EXPECT_EQ(all, 30);
    t.Shades.clear();
    t.SetShadesToModules();
    EXPECT_EQ(c->RegistersShadedSubModules(), 0);
    EXPECT_EQ(c->NSubModOptShaded[2][0], 0);
  }
}

// A kind of optimizer the computation does not know keeps the linear estimate rather than an undetermined power.
TEST_F(InvCircuitOptimizers, AnUnknownOptimizerKeepsTheLinearEstimate) {
  ShadeFirstModule();
  c->CircOptimizType = opLast;
  (void)c->CalculPMaxShadings(nullptr, 0, 0);
  EXPECT_GT(c->PmppShdLin, 0);
  EXPECT_EQ(c->PmppShaded, c->PmppShdLin);
  EXPECT_NEAR(c->PmppShaded, c->VmppShaded * c->ImppShaded, 1e-9 * c->PmppShaded);
}

// Buck-type optimizers (Tigo, Ampt, Huawei, Sungrow) hold their output power over a range of string voltages: the
// inverter works at the high-voltage end of that plateau, where the current and the wiring losses are smallest,
// not at the curve's exact peak lower down. The power there stays within 2 % of the peak.
TEST_F(InvCircuitOptimizers, BuckOptimizersWorkAtTheTopOfTheirPlateau) {
  ShadeFirstModule();
  c->CircOptimizType = opTigo;
  c->ModuleShd()->OptimizerLink.OptimizerType = opTigo;
  opt.OptimizType = opTigo;
  ASSERT_FALSE(c->CalculPMaxShadings(nullptr, 0, 0).HasErrorOrWarning());
  const TShadedCurveFigures peak = ShadedCurveFigures(*c->ModuleShd()->ShdArray_IVProfile);
  EXPECT_GT(c->VmppShaded, 1.1 * peak.Vmpp);
  EXPECT_GT(c->PmppShaded, 0.98 * peak.Pmpp);
  EXPECT_LE(c->PmppShaded, peak.Pmpp * (1 + 1e-6));
  EXPECT_NEAR(c->PmppShaded, c->VmppShaded * c->ImppShaded, 1e-9 * c->PmppShaded);
}

}  // namespace
}  // namespace tarvik
