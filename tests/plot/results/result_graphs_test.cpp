// The output power distribution graph fitted to the bins below an outsized one: the Y axis ends at 1.1 times the
// largest bin below the tallest, the X axis at 1.1 times the upper end of the last filled bin.
#include "plot/results/result_graphs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvik {
namespace {

std::unique_ptr<THistogramme> Bins(const std::vector<double>& aValues, double aWidth) {
  auto h = std::make_unique<THistogramme>(0, aWidth, static_cast<int32_t>(aValues.size()));
  for (size_t i = 0; i < aValues.size(); ++i)
    if (aValues[i] > 0) h->Accumule((static_cast<double>(i) + 0.5) * aWidth, aValues[i]);
  return h;
}

TEST(DistrESystAxisFit, AnOutsizedBinLeavesTheAxesToTheOthers) {
  struct Case {
    std::vector<double> Values;
    bool FixY;
    double YUp, XUp;
  };
  const Case cases[] = {
      // The clipping bin last and tallest: 100 > 3 x 10.
      {{10, 10, 10, 100}, true, 11, 1.1 * 4 * 0.5},
      // No outsized bin: the tallest 25 is below 3 x 10 and the last 10 below 5 x the mean.
      {{10, 25, 10, 0, 0}, false, 0, 1.1 * 3 * 0.5},
      // The tallest more than 3 times the largest below it, with an empty bin between: fixed at 1.1 x 20.
      {{1, 1, 20, 0, 120}, true, 22, 1.1 * 5 * 0.5},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<THistogramme> h = Bins(c.Values, 0.5);
    const TDistrAxisFit fit = DistrESystAxisFit(*h);
    EXPECT_EQ(fit.FixY, c.FixY) << c.Values.size();
    if (c.FixY) {
      EXPECT_NEAR(fit.YUp, c.YUp, 1e-9);
    }
    EXPECT_TRUE(fit.FixX);
    EXPECT_NEAR(fit.XUp, c.XUp, 1e-9);
  }
  // Nothing filled yet (the start of a run): the plot keeps its own axes.
  const std::unique_ptr<THistogramme> empty = Bins({0, 0, 0}, 1);
  const TDistrAxisFit none = DistrESystAxisFit(*empty);
  EXPECT_FALSE(none.FixX);
  EXPECT_FALSE(none.FixY);
  // The grid's injected power is named so on its axis; the system's useful energy keeps its own title.
  EXPECT_NE(DistrESystXTitle(viE_Grid, uikW).find("[kW]"), std::string::npos);
  EXPECT_TRUE(DistrESystXTitle(viEUseful, uikW).empty());
}

}  // namespace
}  // namespace tarvik
