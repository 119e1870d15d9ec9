// Page geometry, coordinate conversions and font sizes of the plot base.
#include <thread>
#include <gtest/gtest.h>

#include "plot/engine/canvas_helpers.h"
#include "plot_fixture.h"
#include "util/core/global_vars.h"

namespace tarvik::test {
namespace {

using PlotGeometry = PlotTest;

// 640 x 480 pixels of 0.2646 mm: the space above the frame would be 11.431 mm, under the 12 mm kept for titles.
TEST_F(PlotGeometry, PageOf640By480) {
  Make(640, 480);
  EXPECT_NEAR(plot->PageX, 169.344, 1e-9);
  EXPECT_NEAR(plot->PageY, 127.008, 1e-9);
  EXPECT_NEAR(plot->MargeX, 15.0, 1e-12);  // 0.08 x 169.344 = 13.5 is below 15
  EXPECT_NEAR(plot->MargeY, 12.0, 1e-12);
  EXPECT_NEAR(plot->CadreX, 147.570, 1e-3);
  EXPECT_NEAR(plot->CadreY, 103.008, 1e-9);
  EXPECT_NEAR(plot->CentreX, 84.672, 1e-9);
  EXPECT_NEAR(plot->CentreY, 59.504, 1e-9);
  EXPECT_NEAR(plot->RayonPolar, 56.529, 1e-3);
}

TEST_F(PlotGeometry, LargePageUsesPercentMargins) {
  Make(1600, 1000);
  EXPECT_NEAR(plot->MargeX, 0.08 * 1600 * 0.2646, 1e-9);
  EXPECT_NEAR(plot->MargeY, 0.06 * 1000 * 0.2646, 1e-9);
  EXPECT_NEAR(plot->CadreY, 0.91 * 264.6 - plot->MargeY, 1e-9);
}

TEST_F(PlotGeometry, PixelConversions) {
  Make(640, 480);
  EXPECT_EQ(plot->YPix(0), 480);  // the bottom row
  for (double y : {0.0, 10.1, 55.55, 127.0}) EXPECT_NEAR(plot->YObjP(plot->YPix(y)), y, 0.2646 / 2 + 1e-9);
  EXPECT_EQ(plot->XPix(500, true), 640);
  EXPECT_EQ(plot->XPix(500, false), RoundEven(500 / 0.2646));
  EXPECT_EQ(plot->XPix(-3, true), 0);
  EXPECT_EQ(plot->XPix(1e300), INT_MAX);  // beyond the integer range
}

TEST_F(PlotGeometry, RoundingHalvesToEven) {
  EXPECT_EQ(RoundEven(2.5), 2);
  EXPECT_EQ(RoundEven(3.5), 4);
  EXPECT_EQ(RoundEven(-2.5), -2);
  EXPECT_EQ(TruncZ(-3.7), -3);
}

TEST_F(PlotGeometry, RotationCounterClockwise) {
  const auto p = TPlot::Rotation(1, 1, 2, 1, M_PI / 2);
  EXPECT_NEAR(p.X, 1, 1e-12);
  EXPECT_NEAR(p.Y, 2, 1e-12);
}

TEST_F(PlotGeometry, FontSizeFollowsOutput) {
  Make();
  EXPECT_EQ(plot->FontSizeP(10), 8);  // screen: 0.75 (Round(7.5) = 8)
  plot->HighDPI = true;
  plot->Scaling = 300 / 96.0;
  EXPECT_EQ(plot->FontSizeP(10), RoundEven(10 * 0.2646 / 0.3529 * 3.125));
  plot->HighDPI = false;
  plot->PrintON = true;
  EXPECT_EQ(plot->FontSizeP(10), 1);  // printing without a report
}

// A new plot shows the thread's plot messages again (all in debug mode); a paint keeps the canvas's colours in
// the thread's settings, from which SetCanvasColors(-1) gives them back, and starts in black.
TEST_F(PlotGeometry, CreationAndPaintUseTheThreadsSettings) {
  TGlobalVars& g = ThreadGlobalVars();
  for (auto [debug, shown] : {std::pair{false, 12}, std::pair{true, 0xFFFF}}) {
    PlotSettings().DebugMode = debug;
    g.PlotErrMessage = 3;
    g.NPlotErrors = 7;
    TPlot p(tPlotMode::pmBitMap, false);
    EXPECT_EQ(g.PlotErrMessage, shown) << debug;
    EXPECT_EQ(g.NPlotErrors, 0) << debug;
  }
  // The count is the creating thread's own: a plot made on a worker leaves the main thread's as it was.
  g.NPlotErrors = 4;
  std::thread([] {
    ThreadGlobalVars().NPlotErrors = 9;
    TPlot p(tPlotMode::pmBitMap, false);
    EXPECT_EQ(ThreadGlobalVars().NPlotErrors, 0);
  }).join();
  EXPECT_EQ(g.NPlotErrors, 4);
  Make();
  canvas->Font.Color = 0x0000FF;
  canvas->Pen.Color = 0x00FF00;
  canvas->Brush.Color = 0xFF0000;
  plot->TPlot::Paint();
  EXPECT_EQ(canvas->Font.Color, kClBlack);
  EXPECT_EQ(canvas->Pen.Color, kClBlack);
  EXPECT_EQ(canvas->Brush.Color, kClBlack);
  SetCanvasColors(canvas.get(), -1);
  EXPECT_EQ(canvas->Font.Color, 0x0000FFu);
  EXPECT_EQ(canvas->Pen.Color, 0x00FF00u);
  EXPECT_EQ(canvas->Brush.Color, 0xFF0000u);
  TPlotAxe* y = plot->AxeY;
  SwapPlotAxes(plot->AxeY, plot->AxeZ);
  EXPECT_EQ(plot->AxeZ, y);
}

}  // namespace
}  // namespace tarvik::test
