// The cumulative distributions compared: the points of each curve by hand, the unit conversions, channels that
// take no distribution, and the page layout.
#include "plot/comparison/cumul_distrib_plot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"

namespace tarvik {
namespace {

TEST(CumulDistribCompare, CurvePointsFromTheDistributions) {
  TCumulativeDistribution d;
  for (double v : {2.0, 1.0, 3.0, 2.0}) d.AddValue(v);
  TCumulativeDistribution ratio;
  for (double v : {0.5, 0.5, 0.9, 0.2, 0.7}) ratio.AddValue(v);
  TCumulDistribCompare p;
  p.SetCumulDistrib(1, &d, "Long term");
  p.CalculValeurs();
  ASSERT_EQ(p.NPlotVal[1], 3);
  const double want[3][2] = {{1, 0.25}, {2, 0.75}, {3, 1.0}};
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(p.XPl[1][static_cast<size_t>(j)], want[j][0]) << j;
    EXPECT_FLOAT_EQ(p.YPl[1][static_cast<size_t>(j)], want[j][1]) << j;
  }
  EXPECT_EQ(p.TitC[1], "Long term");
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(p.NPlotVal[static_cast<size_t>(c)], 0) << c;

  // Shown in %: 0.5, with 3 of 5 values at or below it, is drawn at (50, 0.6).
  TCumulDistribCompare q;
  q.ConvRatioUnit = true;
  q.SetCumulDistrib(2, &ratio, "");
  q.CalculValeurs();
  ASSERT_EQ(q.NPlotVal[2], 4);
  EXPECT_FLOAT_EQ(q.XPl[2][1], 50);
  EXPECT_FLOAT_EQ(q.YPl[2][1], 0.6f);
  EXPECT_EQ(q.TitC[2], "");
  // In kWh: 3.6 MJ is 1 kWh.
  TCumulativeDistribution mj;
  mj.AddValue(3.6);
  TCumulDistribCompare k;
  k.ConvIrradUnit = true;
  k.SetCumulDistrib(1, &mj, "");
  k.CalculValeurs();
  EXPECT_FLOAT_EQ(k.XPl[1][0], 1.0f);
  EXPECT_FLOAT_EQ(k.YPl[1][0], 1.0f);

  // Channel 6, channel 0 and a missing distribution change nothing.
  p.SetCumulDistrib(6, &ratio, "x");
  p.SetCumulDistrib(0, &ratio, "x");
  p.SetCumulDistrib(3, nullptr, "x");
  EXPECT_EQ(p.fCummulDistribs[3], nullptr);
  EXPECT_EQ(p.TitC[3], "");
}

TEST(CumulDistribCompare, PageLayoutAndDrawing) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  // 756 x 567 pixels of 0.2646 mm: a page of 200 x 150 mm.
  TRecordingCanvas canvas(756, 567);
  TCumulDistribCompare p;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  TCumulativeDistribution a, b;
  for (double v : {10.0, 20.0, 20.0, 40.0}) a.AddValue(v);
  for (double v : {15.0, 25.0}) b.AddValue(v);
  p.SetCumulDistrib(1, &a, "a");
  p.SetCumulDistrib(3, &b, "b");
  p.Paint();
  EXPECT_NEAR(p.PageX, 200, 0.1);
  EXPECT_NEAR(p.MargeX, 10, 0.01);
  EXPECT_NEAR(p.MargeY, 10, 0.01);
  EXPECT_NEAR(p.CadreX, 187, 0.15);
  EXPECT_NEAR(p.CadreY, 137, 0.15);
  EXPECT_DOUBLE_EQ(p.AxeY->ValLow, 0);
  EXPECT_DOUBLE_EQ(p.AxeY->ValUp, 1);
  EXPECT_LE(p.AxeX->ValLow, 10);
  EXPECT_GE(p.AxeX->ValUp, 40);
  // Both curves pass through their points: every point of each channel is the end of a drawn stroke.
  std::vector<TPixPoint> ends;
  for (TRecordedKind k : {TRecordedKind::rkLine, TRecordedKind::rkPolyline})
    for (const TRecordedPrimitive* r : canvas.OfKind(k)) ends.insert(ends.end(), r->Points.begin(), r->Points.end());
  auto drawn = [&](double x, double y) {
    const int px = p.AxeX->ValPixS(x, false), py = p.AxeY->ValPixS(y, false);
    for (const TPixPoint& q : ends)
      if (std::abs(q.X - px) <= 1 && std::abs(q.Y - py) <= 1) return true;
    return false;
  };
  for (auto [x, y] : {std::pair{10.0, 0.25}, {20.0, 0.75}, {40.0, 1.0}, {15.0, 0.5}, {25.0, 1.0}})
    EXPECT_TRUE(drawn(x, y)) << x << ", " << y;
  EXPECT_FALSE(drawn(30.0, 0.1));
  PlotSettings() = saved;
}

}  // namespace
}  // namespace tarvik
