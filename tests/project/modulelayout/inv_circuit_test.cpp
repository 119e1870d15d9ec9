// Electrical shading of an inverter input of the module layout: a strip one cell high along the bottom of a row of
// modules, in portrait and in landscape, against hand figures of the string's current and its bypass diodes.
#include <gtest/gtest.h>

#include <string>

#include "common/layout_fixtures.h"
#include "common/test_paths.h"
#include "components/iv_shading/shaded_module.h"
#include "components/pv_module/pv_module.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"

namespace tarvik {
namespace {

// The current at voltage v on the curve's points, linearly between them.
double iv_testing_current(const TProfile& p, double v) {
  for (int32_t k = 1; k < p.NPtsEff; ++k)
    if (p.P(k).X <= v && v <= p.P(k + 1).X)
      return p.P(k).Y + (p.P(k + 1).Y - p.P(k).Y) * (v - p.P(k).X) / (p.P(k + 1).X - p.P(k).X);
  return 0;
}

// The demo 330 Wp module (60 cells, 3 bypass diodes, 1.675 x 0.996 m), with a crystalline cell's reverse
// coefficient; one row of ten modules on a table, all in string 1 of an input of one string.
class InvCircuitStrip : public ::testing::Test {
 protected:
  void Build(tModuleOrient aOrient) {
    TPVModule m;
    ASSERT_TRUE(testing_layout::LoadDemo330Module(m));
    testing_layout::FillRowOfTen(t, aOrient);
    ASSERT_EQ(t.Modules.size(), 10u);
    c = std::make_unique<TInvCircuit>(1, 1, 10);
    c->SetPVModule(m);
    for (int k = 1; k <= 10; ++k) ASSERT_TRUE(c->AttributeModule(*t.Module(k), 1, k));
    c->GlobPlEff = 1000;
    c->BeamPlane = 850;
    c->DiffShaded = 150;
    c->TempModEff = 25;
  }
  // A strip of 12 cm (under one cell of 16.5 cm) along the bottom of the row.
  void Strip() {
    TPoly2D s(4);
    s.AddXY(-1, -1);
    s.AddXY(t.MainWidth + 1, -1);
    s.AddXY(t.MainWidth + 1, 0.12);
    s.AddXY(-1, 0.12);
    t.Shades.push_back(s);
    t.SetShadesToModules();
    c->RegistersShadedSubModules();
    ASSERT_TRUE(c->CalculPMaxShadings(nullptr, 0, 0).HasNoErrorOrWarning());
  }
  TMLTable t;
  std::unique_ptr<TInvCircuit> c;
};

// In portrait the sub-modules run up the module: the strip shades the bottom cells of every sub-module, so the
// whole string is held to the shaded cells' current: it keeps about the diffuse light's power (its beam lost).
TEST_F(InvCircuitStrip, PortraitLosesTheStringsWholeBeam) {
  Build(moPortrait);
  Strip();
  EXPECT_EQ(c->NSubModShdInv(-1), 30);
  EXPECT_EQ(c->NSubModShdStr(1, 2), 30);
  EXPECT_NEAR(c->PmppGlEff, 10 * 330.1, 0.01 * 3301);
  // The diffuse 150 W/m² alone: about 15 % of the power. The string does a little better: at the shaded cells'
  // current its lit cells work near their open-circuit voltage. Bounded by hand: at most the shaded cells'
  // short-circuit current (15 % of 10.3 A) at ten modules' open-circuit voltage in full light (40.9 V), and, as any
  // curve's maximum, well below that product (a fill factor under 0.9).
  EXPECT_NEAR(c->PmppDifEff, 0.15 * 3301, 0.03 * 3301);
  EXPECT_GT(c->PmppShaded, c->PmppDifEff);
  EXPECT_LT(c->PmppShaded, 0.9 * 10 * 0.15 * 10.3 * 40.9);
  // Far more than the area lost (12 cm of 1.675 m).
  EXPECT_LT(c->PmppShaded, 0.3 * c->PmppShdLin);
  EXPECT_NEAR(c->PmppShaded, c->VmppShaded * c->ImppShaded, 1e-6 * c->PmppShaded);
}

// In landscape the sub-modules are strips along the row: only the bottom one of each module is shaded, and
// bypassed: two thirds of the power are left, less the ten diodes' 0.7 V at the maximum power current.
TEST_F(InvCircuitStrip, LandscapeLosesOneSubModulePerModule) {
  Build(moLandScape);
  Strip();
  EXPECT_EQ(c->NSubModShdInv(-1), 10);
  EXPECT_EQ(c->NSubModShdStr(1, 0), 20);
  EXPECT_EQ(c->NSubModShdStr(1, 2), 10);
  const double hand = 2.0 / 3.0 * c->PmppGlEff - 10 * 0.7 * 9.7;
  EXPECT_NEAR(c->PmppShaded, hand, 0.03 * hand);
  EXPECT_GT(c->ImppShaded, 9.0);
}

// An hour whose shaded curves failed is logged with its date and error, then with the beginning of each shade
// configuration's curve.
// The curves of the test drawings are stretched in voltage by the layout's ZoomTest; a circuit alone keeps them.
TEST_F(InvCircuitStrip, TheDrawingsVoltageFactorIsTheLayouts) {
  Build(moPortrait);
  EXPECT_EQ(c->ShdConditions().ZoomTest, 1.0);
  TModuleLayout layout;
  layout.ZoomTest = 7.5;
  c->ModuleLayout = &layout;
  const TShdCircuitConditions k = c->ShdConditions();
  EXPECT_EQ(k.ZoomTest, 7.5);
  EXPECT_EQ(k.GlobPlEff, 1000.0);
  EXPECT_EQ(k.DiffShaded, 150.0);
  c->ModuleLayout = nullptr;
}

TEST_F(InvCircuitStrip, FailedHourLogsTheConfigurationsCurves) {
  Build(moLandScape);
  Strip();
  tErrorRec rec;
  rec.EMessage = "sum failed";
  const std::string s = ShadingsErrorLogText(*c, TDate{21, 6, 21, 13, 0}, rec);
  const size_t date = s.find("DateSim = 21/06/21 13:00\r\nCalculPMaxShadings: Error = sum failed\r\n");
  const size_t left = s.find("Electrical shadings not taken into account !!!");
  const size_t curves = s.find("Beginning of each curve : ShdModule_IVProfiles.Count = ");
  const size_t first = s.find("Profile for Config #0");
  ASSERT_NE(date, std::string::npos) << s;
  EXPECT_TRUE(date < left && left < curves && curves < first && first != std::string::npos) << s;
}

TEST_F(InvCircuitStrip, NoShadeKeepsTheInputsPowerAndAModuleFeedsOnePlace) {
  Build(moLandScape);
  t.SetShadesToModules();
  EXPECT_EQ(c->RegistersShadedSubModules(), 0);
  EXPECT_EQ(c->NSubModTotal(), 3 * 10);  // a sub-module per bypass diode of each module
  ASSERT_TRUE(c->CalculPMaxShadings(nullptr, 0, 0).HasNoErrorOrWarning());
  EXPECT_EQ(c->PmppShaded, c->PmppGlEff);
  EXPECT_EQ(c->PmppShdLin, c->PmppGlEff);
  // A module already placed, a place already taken, a string or place outside the input.
  EXPECT_FALSE(c->AttributeModule(*t.Module(1), 1, 2));
  EXPECT_FALSE(c->AttributeModule(*t.Module(3), 1, 1));
  EXPECT_FALSE(c->AttributeModule(*t.Module(3), 2, 3));
  EXPECT_FALSE(c->AttributeModule(*t.Module(3), 1, 11));
  EXPECT_TRUE(c->AttributeModule(*t.Module(3), 1, 3));
}

// The factors of a shaded input: the linear one from the shaded area's beam, the electrical one what the curve
// loses beyond it, never negative.
TEST_F(InvCircuitStrip, ShadingFactorsOfTheInput) {
  Build(moLandScape);
  Strip();
  // The area lost by the corner rule: two of the four corners of one sub-module of three, a sixth of each module,
  // its beam share 0.85.
  const double lin = 0.5 / 3 * 0.85;
  EXPECT_NEAR(c->FactShd_Glob_Lin(), lin, 0.002);
  EXPECT_NEAR(c->FactShd_Glob_Elec(), (c->PmppShdLin - c->PmppShaded) / c->PmppGlEff, 1e-12);
  EXPECT_GT(c->FactShd_Glob_Elec(), 0.2);
  EXPECT_NEAR(c->FactShd_Beam_Lin(1000), lin / 0.85, 0.002);
  EXPECT_GE(c->ElecShadingFactor_Lin(), 0);
  EXPECT_LE(c->ElecShadingFactor_Lin(), 1);
  // At an operating power the inverter imposes: what it loses below the linearly shaded power, never negative,
  // nothing for an input without power.
  const double gl = c->PmppGlEff, sl = c->PmppShdLin;
  EXPECT_NEAR(c->FactShd_Glob_Elec_Oper(sl - 0.1 * gl), 0.1, 1e-12);
  EXPECT_EQ(c->FactShd_Glob_Elec_Oper(sl + 1), 0);
  c->PmppGlEff = 0.5;
  EXPECT_EQ(c->FactShd_Glob_Elec_Oper(0), 0);
}

// The circuit plot builds the curve even where the hours take a shortcut (a beam of 2 % of the plane): the
// shaded power keeps the shortcut's (the diffuse light's), and the linear estimate is the area-proportional one.
TEST_F(InvCircuitStrip, ACurveDrawnForAWeakBeamKeepsTheDiffusePower) {
  struct TCountingPainter final : TShdCurvePainter {
    int N = 0;
    void PaintIVShaded(const TProfile&, int32_t, uint32_t, double) override { ++N; }
  } painter;
  Build(moLandScape);
  c->BeamPlane = 20;
  Strip();
  const double diffuse = c->PmppDifEff, lin = c->PmppGlEff * (1 - 0.5 / 3 * 0.02);
  EXPECT_EQ(c->PmppShaded, diffuse);
  ASSERT_FALSE(c->CalculPMaxShadings(&painter, 0, 0).HasErrorOrWarning());
  EXPECT_GT(painter.N, 0);
  EXPECT_EQ(c->PmppShaded, diffuse);
  EXPECT_NEAR(c->PmppShdLin, lin, 0.002 * lin);
}

// With a plot the computation draws as it goes: the unshaded curve first, under the strings' curves, the resulting
// curve last, once its operating point is known; with too little light nothing is computed and nothing drawn.
TEST_F(InvCircuitStrip, CurvesAreDrawnInTheirOrder) {
  struct TOrderPainter final : TShdCurvePainter {
    std::string Order;
    double PointPower = -1;
    const TInvCircuit* Circuit = nullptr;
    void PaintIVNoShadings() override { Order += 'U'; }
    void PaintIVShaded(const TProfile&, int32_t, uint32_t, double) override {
      if (Order.empty() || Order.back() != 'S') Order += 'S';
    }
    void PaintGlobShaded(uint32_t) override {
      Order += 'G';
      PointPower = Circuit->PmppShaded;
    }
  } painter;
  Build(moLandScape);
  Strip();
  painter.Circuit = c.get();
  ASSERT_FALSE(c->CalculPMaxShadings(&painter, 0, 0).HasErrorOrWarning());
  EXPECT_EQ(painter.Order, "USG");
  EXPECT_EQ(painter.PointPower, c->PmppShaded);
  painter.Order.clear();
  c->GlobPlEff = 7;
  (void)c->CalculPMaxShadings(&painter, 0, 0);
  EXPECT_EQ(painter.Order, "");
}

// The operating point on a curve with two maxima (one cell of a module at half light): the larger maximum without
// a voltage limit, the point at the limit above both, a fixed voltage for SolarEdge inputs, nothing on no curve.
TEST(OperPointOnProfileCases, ByLimitAndOptimizer) {
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan"), 0);
  m.BRev = 12.6;
  TPVModuleShd shd;
  shd.CopyInstShd(m, msModLayout);
  ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 1000, 25, 1, msModLayout).HasNoErrorOrWarning());
  TProfile curve(1, 60);
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {{1, 1, 0.5}}, curve).HasNoErrorOrWarning());
  const TShadedCurveFigures f = ShadedCurveFigures(curve);
  const TShdOperPoint free = OperPointOnProfile(curve, opNone, 0);
  EXPECT_EQ(free.IVState, 1);
  EXPECT_NEAR(free.POper, f.Pmpp, 0.01 * f.Pmpp);
  const TShdOperPoint high = OperPointOnProfile(curve, opNone, 39);
  EXPECT_EQ(high.IVState, 2);
  EXPECT_NEAR(high.VOper, 39, 1e-12);
  EXPECT_NEAR(high.IOper, iv_testing_current(curve, 39), 1e-9);
  const TShdOperPoint se = OperPointOnProfile(curve, opSolarEdge, 30);
  EXPECT_EQ(se.IVState, 4);
  EXPECT_NEAR(se.POper, 30 * se.IOper, 1e-9);
  TProfile none(1, 10);
  EXPECT_EQ(OperPointOnProfile(none, opNone, 0).IVState, -1);
}

// A copy keeps the input's places, counters and settings but none of the source's results: it has not been
// computed yet.
TEST_F(InvCircuitStrip, CopyStartsWithoutResults) {
  Build(moPortrait);
  Strip();
  ASSERT_GT(c->PmppShaded, 0);
  c->InvCSelected = true;
  auto k = TInvCircuit::CopyOf(*c, [](const TModule* aModule) { return aModule; });
  EXPECT_TRUE(k->InvCSelected);
  EXPECT_EQ(k->NModAttributed(), 10);
  EXPECT_EQ(k->NSubModShdTot, c->NSubModShdTot);
  for (const double r : {k->PmppGlEff, k->VmppGlEff, k->ImppGlEff, k->PmppDifEff, k->PmppShdLin, k->PmppShaded,
                         k->VmppShaded, k->ImppShaded, k->GlobPlEff, k->BeamPlane, k->DiffShaded})
    EXPECT_EQ(r, 0);
}

}  // namespace
}  // namespace tarvik
