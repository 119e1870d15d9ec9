// What the DC converter dialog computes: the dual-string count kept as A + 50 B, the operating powers and their
// Maxim ordering, the choice of optimizers in series, the total shown, and the guarded ratio percentages.
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "components/converters/dc_converter_edit.h"

namespace tarvik {
namespace {

TEST(DCConverterEdit, DualStringCountKeepsTheOtherConverter) {
  struct Case {
    const char* what;
    tOptimizerType kind;
    int32_t stored;
    int noConv;
    int32_t count;
    int32_t expected;
  };
  // A 12 and B 10 is 12 + 50 x 10 = 512; B set to 11 is 12 + 550 = 562; A set to 7 keeps B: 7 + 500 = 507.
  const Case cases[] = {
      {"A 12 into an empty count", opAmptStr, 0 + 50 * 10, 1, 12, 512},
      {"B 10 -> 11", opAmptStr, 512, 2, 11, 562},
      {"A 12 -> 7", opAmptStr, 512, 1, 7, 507},
      {"B to 1", opAmptStr, 562, 2, 1, 62},
      {"single-string kind: the count itself", opAmpt, 562, 2, 9, 9},
      {"Tigo: the count itself", opTigo, 3, 1, 2, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OptimizerStoredNModSerie(c.kind, c.stored, c.noConv, c.count), c.expected) << c.what;
}

TEST(DCConverterEdit, OperatingPowersTheirOrderAndTheTotal) {
  const std::array<double, 4> p = OptimizerOperPowersDefault(300);
  EXPECT_EQ(p, (std::array<double, 4>{300, 280, 260, 240}));
  // Typed 250, 280, 300, 200: each row no more than the one above.
  std::array<double, 4> typed{250, 280, 300, 200};
  OptimizerOperPowersNonIncreasing(typed);
  EXPECT_EQ(typed, (std::array<double, 4>{250, 250, 250, 200}));
  // Dual string, 12 on A at 300 W and 10 on B at 280 W: 3600 + 2800 W; a Tigo of 1 module, two in series: 580 W;
  // four in series: 1080 W.
  EXPECT_DOUBLE_EQ(OptimizerOutputTotal(opAmptStr, 12, 10, 2, p), 6400);
  EXPECT_DOUBLE_EQ(OptimizerOutputTotal(opTigo, 1, 1, 2, p), 580);
  EXPECT_DOUBLE_EQ(OptimizerOutputTotal(opTigo, 1, 1, 4, p), 1080);
  EXPECT_DOUBLE_EQ(OptimizerOutputTotal(opAmpt, 2, 2, 2, p), 1160);
}

TEST(DCConverterEdit, SeriesChoiceAndGroups) {
  EXPECT_EQ(OptimizerSeriesChoice(200), 4);
  EXPECT_EQ(OptimizerSeriesChoice(200.5), 2);
  EXPECT_EQ(OptimizerSeriesChoice(60), 4);
  EXPECT_EQ(OptimizerGroupOf(opSolarEdge), TOptimizerGroup::SolarEdge);
  EXPECT_EQ(OptimizerGroupOf(opAmptStr), TOptimizerGroup::Ampt);
  EXPECT_EQ(OptimizerGroupOf(opSungrow), TOptimizerGroup::TigoLike);
  EXPECT_EQ(OptimizerGroupOf(opHuawei), TOptimizerGroup::TigoLike);
  EXPECT_EQ(OptimizerGroupOf(opMaxim), TOptimizerGroup::Maxim);
  EXPECT_EQ(OptimizerGroupOf(opNone), TOptimizerGroup::None);
}

TEST(DCConverterEdit, RatioPercentGuardsAnUnsetReference) {
  struct Case {
    double vNomEff;
    bool ok;
    double percent;
  };
  // 0.8 is a buck to 125 %; 1.25 to 80 %; 0, negative or not a number: nothing shown.
  const Case cases[] = {{0.8, true, 125}, {1.25, true, 80}, {1, true, 100}, {0, false, 0}, {-0.5, false, 0},
                        {std::numeric_limits<double>::quiet_NaN(), false, 0}};
  for (const Case& c : cases) {
    double p = -1;
    EXPECT_EQ(OptimizerRatioPercent(c.vNomEff, p), c.ok) << c.vNomEff;
    EXPECT_NEAR(p, c.percent, 1e-9) << c.vNomEff;
  }
}

}  // namespace
}  // namespace tarvik
