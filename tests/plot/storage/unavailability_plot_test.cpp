// The grid outages' calendar plot on the recording canvas: the frame it takes on the page, the month counts at the
// right edge, the names at the left, and the rows at their heights (0.6 above the base while the grid is there).
#include "plot/storage/unavailability_plot.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "project/system/unavailability.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

class UnavailabilityPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    u.DefMode = udRandom;
    // 3 February 10:00 for 3 hours: hours 58 to 60 of the month.
    TUnavPeriod p;
    p.DateBeg = MakeTDate(1990, 2, 3, 10, 0, 0);
    p.Duration = 3;
    u.Periods.push_back(p);
    u.TransferPeriodsToVarsimul();
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
  }
  void TearDown() override { PlotSettings() = fSaved; }
  // Whether a drawn line passes through the data point (within a pixel).
  bool Drawn(double x, double y) const {
    const int px = plot.AxeX->ValPixS(x, false), py = plot.AxeY->ValPixS(y, false);
    for (const TRecordedPrimitive* l : canvas.OfKind(TRecordedKind::rkPolyline))
      for (const TPixPoint& q : l->Points)
        if (std::abs(q.X - px) <= 1 && std::abs(q.Y - py) <= 1) return true;
    return false;
  }

  TPlotSettings fSaved;
  TUnavailability u;
  TRecordingCanvas canvas{900, 600};
  TUnavailabilityPlot plot{tPlotMode::pmBitMap, &u};
};

TEST_F(UnavailabilityPlotTest, MonthRowsCountsAndFrame) {
  EXPECT_DOUBLE_EQ(plot.MargeX, 11);
  EXPECT_DOUBLE_EQ(plot.MargeY, 8);
  EXPECT_DOUBLE_EQ(plot.CadreY, 0.89 * plot.PageY - 8);
  // February dips to its base (13 - 2) over its outage and stands 0.6 above it around; January stays up.
  EXPECT_TRUE(Drawn(59, 11.0));
  EXPECT_TRUE(Drawn(57, 11.6));
  EXPECT_TRUE(Drawn(59, 12.6));
  EXPECT_FALSE(Drawn(59, 12.0));
  // The counts end near the page's right edge, the names begin near its left edge, at their rows' heights.
  const std::vector<std::string> texts = canvas.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "0 H"), 11);
  const TRecordedPrimitive* feb = canvas.FindText("3 H");
  const TRecordedPrimitive* name = canvas.FindText(MonthName(2, 3, true));
  ASSERT_NE(feb, nullptr);
  ASSERT_NE(name, nullptr);
  const double mm = plot.DimPixX;
  EXPECT_GT(feb->Points[0].X * mm, plot.PageX - 20);
  EXPECT_LT(name->Points[0].X * mm, 6);
  EXPECT_NEAR(feb->Points[0].Y, name->Points[0].Y, 1);
  EXPECT_LT(std::abs(name->Points[0].Y - plot.AxeY->ValPixS(11.4, false)), 20);
  // The odd days are numbered under the frame: 31 but not 30.
  EXPECT_NE(canvas.FindText("31"), nullptr);
  EXPECT_EQ(canvas.FindText("30"), nullptr);
}

}  // namespace
}  // namespace tarvik
