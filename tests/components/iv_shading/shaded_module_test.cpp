// A module with shaded cells given as SUB:CELLS:FRACTION: reading the shades, the module's curve against the lit
// module and hand figures, and its plot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/iv_shading/iv_shading_fixture.h"
#include "components/iv_shading/shaded_module.h"

namespace tarvik {
namespace {

TEST(SubModuleShades, ReadAndRefused) {
  struct Case {
    const char* text;
    bool ok;
    size_t count;
  };
  // A module of 3 sub-modules of 20 cells.
  const Case cases[] = {{"1:2:0.5", true, 1},      {"1:2:0.5,3:20:1", true, 2}, {" 2 : 1 : 0 ", true, 1},
                        {"", false, 0},            {"1:2", false, 0},           {"1:2:0.5:1", false, 0},
                        {"0:2:0.5", false, 0},     {"4:2:0.5", false, 0},       {"1.5:2:0.5", false, 0},
                        {"1:21:0.5", false, 0},    {"1:-1:0.5", false, 0},      {"1:2:1.5", false, 0},
                        {"1:2:x", false, 0},       {"1:2:0.5,1:3:0.2", false, 0}, {"1:2:0.5,", false, 0},
                        {"1:2:nan", false, 0}};
  for (const Case& c : cases) {
    std::vector<TSubModuleShade> shades;
    std::string why;
    EXPECT_EQ(ParseSubModuleShades(c.text, 3, 20, shades, why), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(shades.size(), c.count) << c.text;
    } else {
      EXPECT_FALSE(why.empty()) << c.text;
    }
  }
  std::vector<TSubModuleShade> shades;
  std::string why;
  ASSERT_TRUE(ParseSubModuleShades("3:20:1,1:2:0.25", 3, 20, shades, why));
  EXPECT_EQ(shades[0].SubModule, 3);
  EXPECT_EQ(shades[1].Cells, 2);
  EXPECT_EQ(shades[1].Fraction, 0.25);
}

class ShadedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
    ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 1000, 25, 1, msModLayout).HasNoErrorOrWarning());
  }
  double PmaxOf(const std::vector<TSubModuleShade>& shades) {
    TProfile c(1, 60);
    EXPECT_TRUE(ShadedModuleCurve(shd, 1000, 25, shades, c).HasNoErrorOrWarning());
    return iv_testing::PmaxDense(c);
  }
  TPVModuleShd shd;
};

TEST_F(ShadedModule, ShadesCostPowerInOrder) {
  const double lit = PmaxOf({});
  // The demo module's datasheet: 330.1 W (three series sums of 60-point curves cost about 0.15 %).
  EXPECT_NEAR(lit, 330.1, 0.003 * 330.1);
  // A fraction of 0 is the lit module.
  EXPECT_NEAR(PmaxOf({{1, 5, 0.0}}), lit, 1e-9);
  const double halfCell = PmaxOf({{1, 1, 0.5}});
  const double fullCell = PmaxOf({{1, 1, 1.0}});
  const double twoSubs = PmaxOf({{1, 1, 1.0}, {2, 1, 1.0}});
  EXPECT_LT(halfCell, lit);
  EXPECT_LT(fullCell, halfCell);
  EXPECT_LT(twoSubs, fullCell);
  // A cell without light: its sub-module is bypassed, two thirds of the module's power are left (less the diode's
  // drop at the maximum power current, about 0.8 V x 9.7 A).
  EXPECT_NEAR(fullCell, 2.0 / 3.0 * lit - 0.8 * 9.7, 0.02 * lit);
  EXPECT_NEAR(twoSubs, 1.0 / 3.0 * lit - 2 * 0.8 * 9.7, 0.02 * lit);
}

TEST_F(ShadedModule, PlotShowsBothCurvesAndTheirMaxima) {
  const TCurveSetContent plot = ShadedModulePlotContent(shd, 1000, 25, {{1, 1, 0.5}});
  ASSERT_NE(plot.Channel(1), nullptr);
  ASSERT_NE(plot.Channel(2), nullptr);
  EXPECT_EQ(plot.Marks.size(), 2u);
  ASSERT_EQ(plot.Texts.size(), 2u);
  EXPECT_EQ(plot.Texts[0].Text.rfind("Pmpp = ", 0), 0u);
  EXPECT_EQ(plot.Texts[1].Text.rfind("Pmpp1 = ", 0), 0u);
  EXPECT_EQ(plot.ColumnLines.back(), "Sub-module 1: 1 cells at 50 %");
  EXPECT_NEAR(plot.AxisX.ValMax, 1.05 * 40.9, 0.01 * 40.9);
}

}  // namespace
}  // namespace tarvik
