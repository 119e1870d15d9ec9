// The shaded-module dialog's curves and loss split: the loss factors worked out by hand, the sub-module sums of the
// demo module in its shading states against its own unshaded curve, the twin layout reading its six half states,
// and the optimizer input of one or two strings.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "components/iv_shading/iv_shading_fixture.h"
#include "components/iv_shading/shaded_module_steps.h"

namespace tarvik {
namespace {

struct TShdStepsCase {
  const char* Name;
  double Pmpp, PmppShaded, ShadedArea, ModArea, Glob, Diff;
  double Linear, Global, Electrical;
};

TEST(ShadedModuleSteps, LossFactorsSplitTheShadingLoss) {
  // c = (G - D) / G; e = (P (1 - d c) - Ps) / (P c).
  const TShdStepsCase cases[] = {
      {"unshaded", 300, 300, 0, 1.6, 800, 200, 0, 0, 0},
      // d = 0.25, c = 0.75: linear estimate 300 (1 - 0.1875) = 243.75; Ps 180: e = 63.75 / 225 = 0.28333.
      {"quarter shaded", 300, 180, 0.4, 1.6, 800, 200, 0.25, 0.4, 0.283333},
      // The whole module shaded: no electrical part.
      {"fully shaded", 300, 75, 1.6, 1.6, 800, 200, 1, 0.75, 0},
      // Less lost than the linear estimate: the electrical factor is not negative.
      {"mild", 300, 290, 0.4, 1.6, 800, 200, 0.25, 1 - 290.0 / 300, 0},
      // No irradiance and no power: finite zeros.
      {"dark", 300, 300, 0.4, 1.6, 0, 0, 0.25, 0, 0},
      {"no power", 0, 0, 0.4, 1.6, 800, 200, 0.25, 0, 0},
  };
  for (const TShdStepsCase& c : cases) {
    const TShadingLoss l = ShadingLossFactors(c.Pmpp, c.PmppShaded, c.ShadedArea, c.ModArea, c.Glob, c.Diff);
    EXPECT_NEAR(l.Linear, c.Linear, 1e-6) << c.Name;
    EXPECT_NEAR(l.Global, c.Global, 1e-6) << c.Name;
    EXPECT_NEAR(l.Electrical, c.Electrical, 1e-6) << c.Name;
    EXPECT_TRUE(std::isfinite(l.Electrical)) << c.Name;
    if (c.Electrical > 0) {
      const double cb = l.BeamFraction;
      EXPECT_NEAR(c.Pmpp * (1 - l.Linear * cb - l.Electrical * cb), c.PmppShaded, 1e-6) << c.Name;
    }
  }
}

// A module view of fixed shaded corners per sub-module, recording which were read.
class TShdStepsModule : public TShdModuleView {
 public:
  explicit TShdStepsModule(std::vector<int32_t> aStates) : fStates(std::move(aStates)) {}
  uint64_t SubModShadeState() const override { return 0; }
  int32_t NCornerShaded(int32_t aSubMod) const override {
    Read.insert(aSubMod);
    return aSubMod >= 1 && aSubMod <= static_cast<int32_t>(fStates.size()) ? fStates[static_cast<size_t>(aSubMod - 1)]
                                                                          : 0;
  }
  mutable std::set<int32_t> Read;

 private:
  std::vector<int32_t> fStates;
};

class ShadedModuleStepsDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::MakeDemoShd(fShd));
    fShd.Npoints = kShdDlgNPtsIV;
    ASSERT_FALSE(fShd.SetModule_IVProfile(800, 45, 1, fShd.NDiode, 80, 30).HasFatalError());
    ASSERT_FALSE(fShd.SetShdSubModules_IVProfile(800, 150, 45, 1, fShd.NDiode).HasFatalError());
    ASSERT_GT(fShd.PmppPrf, 100);
  }
  TPVModuleShd fShd;
};

TEST_F(ShadedModuleStepsDemo, UnshadedSumIsTheModuleAndAShadedSubModuleIsBypassed) {
  const int32_t n = fShd.NDiode;
  ASSERT_EQ(n, 3);
  TProfile sum(1, 0);
  int steps = 0;
  bool last = false;
  TShdStepsModule lit({0, 0, 0});
  ASSERT_FALSE(SubModuleStatesSum(fShd, lit, n, sum,
                                  [&](int32_t, const TProfile&, bool aLast) {
                                    ++steps;
                                    last = aLast;
                                  })
                   .HasFatalError());
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(last);
  // Unshaded: the shaded MPP is the module's (within the 2 % the sum may miss, then taken as equal).
  const TShadedMpp mpp = ShadedMpp(sum, tShdMppSearch::FromBothEnds, fShd.PmppPrf);
  EXPECT_DOUBLE_EQ(mpp.P, fShd.PmppPrf);

  // One sub-module fully shaded (4 corners): its diode conducts, about a third of the power is lost.
  TShdStepsModule one({0, 4, 0});
  ASSERT_FALSE(SubModuleStatesSum(fShd, one, n, sum, nullptr).HasFatalError());
  const TShadedMpp shaded = ShadedMpp(sum, tShdMppSearch::FromBothEnds, fShd.PmppPrf);
  EXPECT_LT(shaded.P, 0.75 * fShd.PmppPrf);
  EXPECT_GT(shaded.P, 0.55 * fShd.PmppPrf);
  // The search from both ends finds at least the global maximum's neighbourhood.
  const TShadedMpp global = ShadedMpp(sum, tShdMppSearch::Global, fShd.PmppPrf);
  EXPECT_NEAR(shaded.P, global.P, 0.01 * global.P);
}

TEST_F(ShadedModuleStepsDemo, TwinHalfCellsReadSixStatesForThreeDiodes) {
  TShdStepsModule twin({0, 1, 0, 0, 2, 0});
  TProfile sum(1, 0);
  int halves = 0, pairs = 0;
  ASSERT_FALSE(TwinHalfCellsSum(fShd, twin, 3, sum, [&](int32_t, const TProfile&, bool) { ++halves; },
                                [&](int32_t, const TProfile&, bool) { ++pairs; })
                   .HasFatalError());
  EXPECT_EQ(twin.Read, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(halves, 3);
  EXPECT_EQ(pairs, 3);
  // Two halves in parallel give about twice a sub-module's current.
  const TProfile* sub = fShd.ShdSubModuleProfile(0);
  ASSERT_NE(sub, nullptr);
  EXPECT_NEAR(iv_testing::CurrentAtV(sum, 1.0), 2 * iv_testing::CurrentAtV(*sub, 0.3), 0.1 * sub->P(3).Y + 0.5);
}

TEST_F(ShadedModuleStepsDemo, OptimizerInputOfOneAndOfTwoStrings) {
  TShdStepsModule lit({0, 0, 0});
  TProfile module(1, 0), input(1, 0);
  ASSERT_FALSE(SubModuleStatesSum(fShd, lit, 3, module, nullptr).HasFatalError());
  int steps = 0;
  ASSERT_FALSE(OptimizerInputSum(fShd, {&lit}, 1, input, [&](int32_t, const TProfile&, bool) { ++steps; })
                   .HasFatalError());
  EXPECT_EQ(steps, 3);
  double v1 = 0, i1 = 0, v2 = 0, i2 = 0;
  const double p1 = module.MaximumProduit(1e-4, v1, i1, 3, 0.995, 0.98);
  const double p2 = input.MaximumProduit(1e-4, v2, i2, 3, 0.995, 0.98);
  EXPECT_NEAR(p2, p1, 0.01 * p1);

  // Two modules, two strings in parallel: each string is one module, the currents add.
  EXPECT_EQ(OptimizerStringModules(2, 2), 1);
  EXPECT_EQ(OptimizerStringModules(4, 2), 2);
  EXPECT_EQ(OptimizerStringModules(1, 3), 1);
  TShdStepsModule lit2({0, 0, 0});
  ASSERT_FALSE(OptimizerInputSum(fShd, {&lit, &lit2}, 2, input, nullptr).HasFatalError());
  const double p3 = input.MaximumProduit(1e-4, v2, i2, 3, 0.995, 0.98);
  EXPECT_NEAR(p3, 2 * p1, 0.02 * p1);
  EXPECT_NEAR(v2, v1, 0.05 * v1);
  EXPECT_FALSE(lit2.Read.empty());  // the second string reached its module
  // A missing module contributes nothing.
  ASSERT_FALSE(OptimizerInputSum(fShd, {&lit, nullptr}, 1, input, nullptr).HasFatalError());
  const double p4 = input.MaximumProduit(1e-4, v2, i2, 3, 0.995, 0.98);
  EXPECT_NEAR(p4, p1, 0.02 * p1);
}

}  // namespace
}  // namespace tarvik
