// The hydraulic circuit's curve on the page: its 12 mm left margin and 5 mm right one, and its curve titles low in
// the frame while the level difference fills the plot, at the top of the frame when it runs in the lower half.
#include "plot/editing/pumping_circuit_plot.h"

#include <gtest/gtest.h>

#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"

namespace tarvik {
namespace {

TCurveSetContent CircuitCurves(double aLevel) {
  TCurveSetContent c;
  c.AxisX = {"Flowrate [m3/h]", 0, 5};
  c.AxisY = {"Head [mW]", 0, 12};
  TContentChannel total, level;
  total.Number = 1, total.Title = "Total head", total.Color = 0x00FF00;
  level.Number = 2, level.Title = "Level difference", level.Color = 0xFF0000;
  for (int i = 0; i < 20; ++i) {
    const double q = 5.0 * i / 19;
    level.Points.push_back({q, aLevel});
    total.Points.push_back({q, aLevel + 0.1 * q * q});
  }
  c.Channels = {total, level};
  return c;
}

TEST(PumpingCircuitPlot, TheTitlesStandWhereTheLevelLeavesRoom) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  PlotSettings().RefPixelSize = 0.2646;
  for (const bool levelHigh : {true, false}) {
    TRecordingCanvas canvas(800, 600);
    TPumpingCircuitPlot plot;
    plot.Content = CircuitCurves(levelHigh ? 9 : 2);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    EXPECT_DOUBLE_EQ(plot.MargeX, 12);
    EXPECT_DOUBLE_EQ(plot.CadreX, plot.PageX - 17);
    const TRecordedPrimitive* t = canvas.FindText("Total head");
    ASSERT_NE(t, nullptr);
    const int midY = plot.YPix(plot.MargeY + plot.CadreY / 2, true);
    EXPECT_EQ(t->Points[0].Y > midY, levelHigh) << levelHigh;  // pixel rows grow downwards
    EXPECT_NEAR(t->Points[0].X, plot.XPix(plot.MargeX + 2 + 4 + 1, true), 3);
  }
  PlotSettings() = saved;
}

// The start moves a line up for each further curve, so that the last title stays where the second would.
TEST(PumpingCircuitPlot, EachFurtherCurveRaisesTheLowTitlesALine) {
  EXPECT_DOUBLE_EQ(PumpingCircuitLegendPlace(2, 10, 8, false, false).YMm, 8.25);
  EXPECT_DOUBLE_EQ(PumpingCircuitLegendPlace(2, 10, 8, true, false).YMm, 8.25 + 3.3);
  EXPECT_DOUBLE_EQ(PumpingCircuitLegendPlace(2, 10, 8, true, true).YMm, 8.25 + 6.6);
  const TContentLegendPlace top = PumpingCircuitLegendPlace(2, 10, 4, true, true);
  EXPECT_TRUE(top.YFromFrameEnd);
  EXPECT_DOUBLE_EQ(top.YMm, -3);
  EXPECT_DOUBLE_EQ(top.StepMm, 3.3);
  const TContentLegendPlace pipes = PumpingCircuitLegendPlace(1, 10, 8, false, false);
  EXPECT_TRUE(pipes.YFromFrameEnd);
  EXPECT_DOUBLE_EQ(pipes.YMm, -4);
}

}  // namespace
}  // namespace tarvik
