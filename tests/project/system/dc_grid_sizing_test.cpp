// The quick sizing of a DC-grid array, by hand: 0.96 x 48 V = 46.08 V over the modules' operating Vmpp.
#include <gtest/gtest.h>

#include "project/system/dc_grid_sizing.h"

namespace tarvik {
namespace {

TEST(DcGridSizing, SeriesFromTheSupplyVoltage) {
  EXPECT_EQ(DcGridSeriesCount(48, 30, 0.96), 2);   // 1.536
  EXPECT_EQ(DcGridSeriesCount(48, 50, 0.96), 1);   // 0.92
  EXPECT_EQ(DcGridSeriesCount(600, 30, 0.96), 19);  // 19.2
  // A module without an operating voltage counts as 1 V; the count is never 0.
  EXPECT_EQ(DcGridSeriesCount(48, 0, 0.96), 46);
  EXPECT_EQ(DcGridSeriesCount(0, 30, 0.96), 1);
}

TEST(DcGridSizing, StringsFromThePlannedPower) {
  EXPECT_EQ(DcGridStringCount(5, 250, 2), 10);  // 5 kWp / 0.5 kWp
  EXPECT_EQ(DcGridStringCount(0.1, 250, 2), 1);
  EXPECT_EQ(DcGridStringCount(5, 0, 2), 1);     // no module power: no division
  EXPECT_EQ(DcGridStringCount(5, 250, 0), 1);
  EXPECT_EQ(DcGridModulesNeeded(5, 250), 20);
  EXPECT_EQ(DcGridModulesNeeded(5, 0), 0);
}

TEST(DcGridSizing, LineLoss) {
  // 0.1 ohm, 4 strings of 8 A: 32 A under 2 x 30 V = 60 V: 0.1 x 32 / 60 = 5.33 %.
  EXPECT_NEAR(DcGridLineLossPc(0.1, 8, 4, 30, 2), 5.333, 0.001);
  EXPECT_EQ(DcGridLineLossPc(0.1, 8, 4, 0, 2), 0.0);
  EXPECT_EQ(DcGridLineLossPc(0.1, 8, 4, 30, 0), 0.0);
}

}  // namespace
}  // namespace tarvik
