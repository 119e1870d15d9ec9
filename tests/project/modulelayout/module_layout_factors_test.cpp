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

}  // namespace
}  // namespace tarvik
