// The layout's shading factors of one sun position from its inputs' powers, against hand figures.
#include <gtest/gtest.h>

#include <memory>

#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/module_layout_factors.h"

namespace tarvik {
namespace {

TEST(ModuleLayoutFactors, LossesAndFactorsByOrientation) {
  TModuleLayout l;
  l.NOrientations = 2;
  auto add = [&l](int32_t orient, double glEff, double lin, double shaded) {
    auto c = std::make_unique<TInvCircuit>(static_cast<int32_t>(l.InvCircuits.size()) + 1, 1, 10);
    c->NoOrientChPar = orient;
    c->PmppGlEff = glEff;
    c->PmppShdLin = lin;
    c->PmppShaded = shaded;
    l.InvCircuits.push_back(std::move(c));
  };
  add(1, 1000, 900, 850);
  add(2, 300, 300, 300);
  // Orientation 1 faces the sun: 800 W/m2 of which 200 diffuse, a tenth of the diffuse shaded, so the inputs saw
  // 780 W/m2; orientation 2 has the sun behind it.
  l.SetPlaneValues(1, 800, 200, 0, 40);
  l.SetPlaneValues(2, 100, 100, 0, 20);
  l.FOmbreDiff[1] = 0.1;
  l.CosIncML[1] = 0.9;
  l.CosIncML[2] = -0.2;
  // Base 1000 x 800 / 780; losses 100 linear, 50 electrical, base x 0.1 x 200 / 800 diffuse; as fractions of the
  // base these are 0.0975, 0.04875 and 0.025 (x 780 / 800 = 0.975 each); the beam is 600 of the 800 W/m2.
  const TMLShadingFactors f(l);
  EXPECT_NEAR(f.PMppBaseGlob(1), 1000.0 * 800 / 780, 1e-9);
  EXPECT_NEAR(f.PMppShdDiff_Loss(1), 1000.0 * 800 / 780 * 0.025, 1e-9);
  struct Case {
    const char* name;
    double (TMLShadingFactors::*factor)(int32_t) const;
    double one, two, all;
  };
  const Case cases[] = {
      {"global", &TMLShadingFactors::FactShd_Global, 0.17125, 1.0, 0.17125},
      {"linear", &TMLShadingFactors::FactShd_Glob_Lin, 0.0975, 1.0, 0.0975},
      {"electrical", &TMLShadingFactors::FactShd_Glob_Elec, 0.04875, 0.0, 0.04875},
      {"diffuse", &TMLShadingFactors::FactShd_Glob_Diff, 0.025, 0.0, 0.025 * 1025.641025641 / (1025.641025641 + 300)},
      {"beam linear", &TMLShadingFactors::FactShd_Beam_Lin, 0.13, 1.0, 0.13},
      {"beam electrical", &TMLShadingFactors::FactShd_Beam_Elec, 0.065, 0.0, 0.065},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR((f.*c.factor)(1), c.one, 1e-9);
    EXPECT_NEAR((f.*c.factor)(2), c.two, 1e-9);
    EXPECT_NEAR((f.*c.factor)(0), c.all, 1e-6);
  }
  EXPECT_NEAR(f.PmppGlEffSum(0), 1300, 1e-12);
  EXPECT_NEAR(f.FactShd_Diffuse(1), 0.1, 1e-12);
  // No orientation in front of the sun: the whole base is lost, nothing electrically.
  l.CosIncML[1] = -0.1;
  EXPECT_DOUBLE_EQ(f.FactShd_Global(0), 1.0);
  EXPECT_DOUBLE_EQ(f.FactShd_Glob_Elec(0), 0.0);
  // Areas below 0.1 m2 give no area factor.
  l.TotalAreaGlob[0] = 0.05;
  l.ShadedAreaGlob[0] = 0.01;
  EXPECT_EQ(f.FactShd_Areas(0), 0.0);
  l.TotalAreaGlob[0] = 10;
  EXPECT_NEAR(f.FactShd_Areas(0), 0.001, 1e-12);
}

// A table of four modules of 1.0 x 0.5 m: the first two fill an input of two places (400 W unshaded, 300 W
// shaded: 200 W and 150 W a module), the last two on an input of four places (800 W, unshaded: 200 W a module);
// module 1 half shaded. The plane: 800 W/m2, 600 of them beam. By hand: the modules' unshaded power is
// 4 x 200 = 800 W; the linear estimate takes module 1's beam share 600 x 0.5 / 800 = 0.375 off its 200 W: 725 W;
// shaded 2 x 150 + 2 x 200 = 700 W from two inputs; the global factor (800 - 700) / 800 = 0.125, the beam ones
// (800 - 725) / 600 = 0.125 and (725 - 700) / 600, their losses of the whole irradiance three quarters of them.
TEST(ModuleLayoutFactors, FactorsOfOneTable) {
  TModuleLayout l;
  TMLTable& t = l.AddMLTable(0);
  t.ModLength = 1.0;
  t.ModWidth = 0.5;
  t.MainWidth = 4 * 1.02 - 0.02;
  t.MainHeight = 0.5;
  t.NoOrient3D = 1;
  t.ModSpacingX = t.ModSpacingY = 0.02;
  t.FillModules();
  ASSERT_EQ(t.Modules.size(), 4u);
  auto input = [&l](int32_t places, double glEff, double shaded) {
    auto c = std::make_unique<TInvCircuit>(static_cast<int32_t>(l.InvCircuits.size()) + 1, 1, places);
    c->PmppGlEff = glEff;
    c->PmppShdLin = glEff;
    c->PmppShaded = shaded;
    l.InvCircuits.push_back(std::move(c));
  };
  input(2, 400, 300);
  input(4, 800, 800);
  for (size_t k = 0; k < 4; ++k) t.Modules[k]->NoInvCircuitPar = k < 2 ? 1 : 2;
  t.Modules[0]->ShadedAreas = {0.25};
  l.SetPlaneValues(1, 800, 200, 0, 25);
  l.CosIncML[1] = 0.9;
  EXPECT_NEAR(t.PmppGlEff_SF(), 800, 1e-9);
  EXPECT_NEAR(t.PmppShdLin_SF(), 725, 1e-9);
  EXPECT_NEAR(t.PmppShaded_SF().R, 700, 1e-9);
  EXPECT_EQ(t.PmppShaded_SF().I, 2);
  EXPECT_NEAR(t.PmppBase_SF(), 800, 1e-9);
  EXPECT_NEAR(t.FactShd_Global().R, 0.125, 1e-12);
  EXPECT_EQ(t.FactShd_Global().I, 2);
  EXPECT_NEAR(t.FactShd_Beam_Lin(), 0.125, 1e-12);
  EXPECT_NEAR(t.FactShd_Beam_Elec().R, 25.0 / 600, 1e-12);
  EXPECT_NEAR(t.RelLoss_Beam_Lin(), 0.09375, 1e-12);
  EXPECT_NEAR(t.RelLoss_Beam_Elec().R, 0.03125, 1e-12);
  // A tenth of the diffuse shaded: the modules saw 780 W/m2, their base is raised to the plane's 800.
  l.FOmbreDiff[1] = 0.1;
  EXPECT_NEAR(t.PmppBase_SF(), 800.0 * 800 / 780, 1e-9);
  l.FOmbreDiff[1] = 0;
  // The sun behind the plane: every factor whole.
  l.CosIncML[1] = -0.1;
  EXPECT_DOUBLE_EQ(t.FactShd_Global().R, 1.0);
  EXPECT_DOUBLE_EQ(t.FactShd_Beam_Lin(), 1.0);
  EXPECT_DOUBLE_EQ(t.FactShd_Beam_Elec().R, 1.0);
  // A table outside any layout has no inputs.
  TMLTable alone;
  EXPECT_EQ(alone.PmppGlEff_SF(), 0.0);
  EXPECT_EQ(alone.FactShd_Global().R, 0.0);
}

}  // namespace
}  // namespace tarvik
