// The sizing histogram on a hand-made irradiance histogram: trailing empty bins cut after one, hours and
// irradiation bin by bin, and a histogram too short to give its mean power step drawn empty rather than divided
// by zero.
#include "plot/array/sizing_histo_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/math/histogram.h"

namespace tarvik {
namespace {

// Bins of 100 W/m² from 0: the hours given, nothing above.
THistogramme& SetHisto(TMainArray& bArray, const std::vector<double>& aHours) {
  bArray.GlobPHisto[1] = std::make_unique<THistogramme>(0.0, 100.0, static_cast<int32_t>(aHours.size()));
  THistogramme& h = *bArray.GlobPHisto[1];
  h.Accum = aHours;
  h.AccSup = 0;
  return h;
}

TEST(SizingHisto, TrailingEmptyBinsAreCutAfterOneAndIrradiationIsHoursTimesMidBin) {
  TMainArray array;
  array.EnsureFirstSubArray();
  SetHisto(array, {10, 20, 30, 0, 0, 0});
  const TCurveSetContent hours = SizingHistoContent(array, tSizingHistoMode::shHours);
  ASSERT_NE(hours.Channel(1), nullptr);
  const auto& p = hours.Channel(1)->Points;
  ASSERT_EQ(p.size(), 4u);  // three bins and one empty
  EXPECT_EQ(p[3].Y, 0);
  EXPECT_EQ(p[2].X, 200);
  const TCurveSetContent irr = SizingHistoContent(array, tSizingHistoMode::shIrradiation);
  // 30 h in the bin of 200 to 300 W/m²: 30 x 250 / 1000 kWh/m².
  EXPECT_DOUBLE_EQ(irr.Channel(1)->Points[2].Y, 30 * 0.25);
}

TEST(SizingHisto, TwoBinsOfPowerDrawNothingInEnergy) {
  TMainArray array;
  array.EnsureFirstSubArray();
  THistogramme& h = SetHisto(array, {5, 6});
  h.AccumPDC = {1, 2};
  h.AccumPAC = {1, 2};
  const TCurveSetContent c = SizingHistoContent(array, tSizingHistoMode::shEnergy);
  ASSERT_NE(c.Channel(1), nullptr);
  EXPECT_TRUE(c.Channel(1)->Points.empty());
  EXPECT_TRUE(std::isfinite(c.AxisY.ValMax));
  EXPECT_TRUE(std::isfinite(c.AxisX.ValMax));
}

}  // namespace
}  // namespace tarvik
