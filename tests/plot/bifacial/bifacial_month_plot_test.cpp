// The bifacial monthly plot: two cumulated bars a month from the year's sums, the thirteenth the month's mean for
// the sums and the year's ratio for the fractions; an unknown kind draws a plain bar of nothing.
#include "plot/bifacial/bifacial_month_plot.h"

#include <gtest/gtest.h>

#include "plot/engine/recording_canvas.h"
#include "project/bifacial/bifacial.h"

namespace tarvik {
namespace {

TEST(BiFacialMonthPlot, BarsAndTheYear) {
  TBiFacial b;
  for (int m = 1; m <= 12; ++m) {
    const size_t k = static_cast<size_t>(m);
    b.GlobHorMonth[k] = 100 + m;
    b.GlobIncMonth[k] = 120 + m;
    b.GlobGndMonth[k] = 50 + m;
    b.DiffGndMonth[k] = 20;
    b.DiffBackMonth[k] = 6;
    b.GlobBackMonth[k] = 4;
  }
  for (auto* a : {&b.GlobHorMonth, &b.GlobIncMonth, &b.GlobGndMonth, &b.DiffGndMonth, &b.DiffBackMonth, &b.GlobBackMonth}) {
    double y = 0;
    for (int m = 1; m <= 12; ++m) y += (*a)[static_cast<size_t>(m)];
    (*a)[13] = y;
  }
  struct Case {
    TBiFacialPlotKind Kind;
    double Jan1, Jan2, Year1, Year2;
  } const cases[] = {
      {TBiFacialPlotKind::bpGlobGndMonthly, 20, 51, 20, (12 * 50 + 78) / 12.0},
      {TBiFacialPlotKind::bpGlobGndFactorMonthly, 20 / 101.0, 51 / 101.0, 240 / 1278.0, 678 / 1278.0},
      {TBiFacialPlotKind::bpGlobBakMonthly, 6, 10, 6, 10},
      {TBiFacialPlotKind::bpGlobBakFactorMonthly, 6 / 121.0, 10 / 121.0, 72 / 1518.0, 120 / 1518.0},
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas(800, 500);
    TBiFacialMonthPlot p(b);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.PlotKind = c.Kind;
    p.Paint();
    ASSERT_EQ(p.NPlotVal[1], 13);
    EXPECT_NEAR(p.YPl[1][0], c.Jan1, 1e-5) << static_cast<int>(c.Kind);
    EXPECT_NEAR(p.YPl[2][0], c.Jan2, 1e-5) << static_cast<int>(c.Kind);
    EXPECT_NEAR(p.YPl[1][12], c.Year1, 1e-4) << static_cast<int>(c.Kind);
    EXPECT_NEAR(p.YPl[2][12], c.Year2, 1e-4) << static_cast<int>(c.Kind);
    EXPECT_NEAR(p.XPl[1][0], 0.5, 1e-9);
    EXPECT_GE(p.AxeY->ValUp, 1.2 * c.Jan2 - 1e-9);
  }
}

}  // namespace
}  // namespace tarvik
