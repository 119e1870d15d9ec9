// The ageing plot on a linear model of 0.4 %/year, figures by hand: 96 % of the performance left after 10 years
// (4 % lost), the simulated year marked in its middle (year 10 at 9.5 years: 3.8 %), the warranty's points joined
// or drawn as steps, and the loss kind showing the loss itself.
#include "plot/array/ageing_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"
#include "project/losses/ageing.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

double At(const TContentChannel& aChannel, double aX) {
  for (const TContentPoint& p : aChannel.Points)
    if (p.X == aX) return p.Y;
  return -1;
}

TEST(AgeingPlot, LinearDegradationTheYearAndTheWarranty) {
  TAgeing a;
  a.ModuleDegradFactor = 0.4;
  a.ProgressMode = 1;
  a.CreateAlldata(1);
  TCurveSetContent c = AgeingPlotContent(a, 10);
  ASSERT_NE(c.Channel(1), nullptr);
  EXPECT_NEAR(At(*c.Channel(1), 10), 96, 1e-9);
  EXPECT_NEAR(At(*c.Channel(1), 0), 100, 1e-9);
  EXPECT_EQ(c.Channel(2), nullptr);  // no Monte-Carlo curve yet
  ASSERT_EQ(c.Marks.size(), 1u);
  EXPECT_DOUBLE_EQ(c.Marks[0].At.X, 9.5);
  EXPECT_NEAR(c.Marks[0].At.Y, 100 - 3.8, 1e-9);
  // Two lines beside the dot: used in the simulation, and its loss; to the right of the dot before year 20.
  ASSERT_EQ(c.Texts.size(), 2u);
  EXPECT_EQ(c.Texts[0].Text, T("UseInSimulation", toCapital));
  EXPECT_EQ(c.Texts[1].Text, T("Loss", toCapital) + " = 3.8 %");
  EXPECT_EQ(c.Texts[0].PosHor, 0);
  EXPECT_DOUBLE_EQ(c.Texts[0].OffsetYmm - c.Texts[1].OffsetYmm, 3.5);
  EXPECT_EQ(c.AxisY.Title, T("Degradation", toCapital) + " [" + TUnits::UName(uiPCent) + "]");
  EXPECT_EQ(c.AxisX.Title, T("Year", toCapital));
  // From year 20 on, to its left; a year past the axis not marked at all.
  EXPECT_EQ(AgeingPlotContent(a, 25).Texts[0].PosHor, 2);
  const TCurveSetContent past = AgeingPlotContent(a, a.NoYearMax + 5);
  EXPECT_TRUE(past.Marks.empty() && past.Texts.empty());
  // The remaining performance on its fixed scale, 70 to 105 % in tens with one sub-division; the years graded.
  EXPECT_TRUE(c.AxisY.Fixed);
  EXPECT_EQ(c.AxisY.ValMin, 70);
  EXPECT_EQ(c.AxisY.ValMax, 105);
  EXPECT_EQ(c.AxisY.MainDiv, 10);
  EXPECT_EQ(c.AxisY.NSubDiv, 1);
  EXPECT_FALSE(c.AxisX.Fixed);
  EXPECT_TRUE(c.TitleLines.empty());
  EXPECT_TRUE(c.Texts[0].Bold && c.Texts[1].Bold);
  // The new model's warranty on channel 5: (0, 98), (10, 91), (20, 84), (25, 80), joined, without symbols.
  ASSERT_NE(c.Channel(5), nullptr);
  ASSERT_EQ(c.Channel(5)->Points.size(), 4u);
  EXPECT_DOUBLE_EQ(c.Channel(5)->Points[3].X, 25);
  EXPECT_DOUBLE_EQ(c.Channel(5)->Points[3].Y, 80);
  EXPECT_EQ(c.Channel(5)->PointStyle, 0);
  EXPECT_EQ(c.Channels.size(), 2u);
  // As steps only: each level held until the next point.
  a.CurveWarranty = 2;
  c = AgeingPlotContent(a, 10);
  ASSERT_NE(c.Channel(5), nullptr);
  ASSERT_EQ(c.Channel(5)->Points.size(), 6u);
  EXPECT_DOUBLE_EQ(c.Channel(5)->Points[1].X, 10);
  EXPECT_DOUBLE_EQ(c.Channel(5)->Points[1].Y, 91);
  // Both: the staircase follows on the same channel without a title of its own.
  a.CurveWarranty = 3;
  c = AgeingPlotContent(a, 10);
  ASSERT_EQ(c.Channels.size(), 3u);
  EXPECT_EQ(c.Channels[2].Number, 5);
  EXPECT_TRUE(c.Channels[2].Title.empty());
  // The losses: 4 % at 10 years, no warranty drawn; no year, no mark.
  a.PlotKind = 2;
  c = AgeingPlotContent(a, 0);
  EXPECT_EQ(c.AxisY.Title, T("DegradationFactor", toCapital) + " [" + TUnits::UName(uiPCent) + "]");
  EXPECT_NEAR(At(*c.Channel(1), 10), 4, 1e-9);
  EXPECT_EQ(c.Channel(5), nullptr);
  EXPECT_FALSE(c.AxisY.Fixed);
  EXPECT_TRUE(c.Marks.empty());
}

// The curve titles where the curves leave room: 12 mm into the frame for the remaining performance, 4 mm inside
// the frame's far side for the loss; across, where the engine puts them.
TEST(AgeingPlot, CurveTitlesByKind) {
  TAgeing a;
  a.ModuleDegradFactor = 0.4;
  a.ProgressMode = 1;
  a.CreateAlldata(1);
  for (const int kind : {1, 2}) {
    a.PlotKind = kind;
    TRecordingCanvas canvas(640, 480);
    const TCurveSetContent content = AgeingPlotContent(a, 10);
    const auto titled = std::count_if(content.Channels.begin(), content.Channels.end(),
                                      [](const TContentChannel& c) { return !c.Title.empty(); });
    TAgeingPlot plot(&a, tPlotMode::pmBitMap);
    plot.fNoYear = 10;
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    // Its own page layout: 10 and 9 mm margins, the frame 14 and 13 mm short of the page (the frame's room for
    // the axes' labels then moves the bottom margin a little, after the titles' column is placed).
    EXPECT_DOUBLE_EQ(plot.MargeX, 10);
    EXPECT_DOUBLE_EQ(plot.CadreX, plot.PageX - 14);
    // Each curve drawn takes its title's line from the column's start.
    const double y = kind == 1 ? 9 + 12 : 9 + (plot.PageY - 13) - 4;
    EXPECT_NEAR(plot.TextTitC.Y + static_cast<double>(titled) * plot.TitCDY, y, 1e-9) << kind;
    EXPECT_NEAR(plot.TextTitC.X, plot.MargeX + 3.5, 1e-9) << kind;
  }
}

// The simulated year's two lines stay beside its dot, 3.5 mm apart, where the loss curve runs through them.
TEST(AgeingPlot, TheYearsTextsStayBesideTheirDot) {
  TAgeing a;
  a.ModuleDegradFactor = 0.4;
  a.ProgressMode = 1;
  a.CreateAlldata(1);
  for (const int kind : {1, 2})
    for (const int year : {5, 10, 15}) {
      a.PlotKind = kind;
      TRecordingCanvas canvas(640, 480);
      TAgeingPlot plot(&a, tPlotMode::pmBitMap);
      plot.fNoYear = year;
      plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
      plot.Paint();
      const TRecordedPrimitive *use = nullptr, *loss = nullptr;
      for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText)) {
        if (t->Text == T("UseInSimulation", toCapital)) use = t;
        if (t->Text.starts_with(T("Loss", toCapital) + " = ")) loss = t;
      }
      ASSERT_TRUE(use != nullptr && loss != nullptr) << kind << " " << year;
      const double apart = std::fabs(plot.YPix(10, true) - plot.YPix(13.5, true));
      EXPECT_NEAR(loss->Points[0].Y - use->Points[0].Y, apart, 1.0) << kind << " " << year;
    }
}

}  // namespace
}  // namespace tarvik
