// Editing an inverter's efficiency curve with the mouse on the canvas: a point grabbed at its pixel and dragged
// down takes the efficiency under the mouse.
#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"
#include "components/converters/efficiency_curve_edit.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/global_vars.h"

namespace tarvik::test {
namespace {

TEST(EfficiencyCurveView, DragPointDown) {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  conv.PNomConv = 1;
  conv.PThresh = 20;
  conv.UnitAff = uiW;
  conv.ModeAff = caEfficf_PIn;
  TProfile& p = *conv.ProfilPIO;
  p.RAZTableC(0);
  p.AddPoint(20, 0);
  // Outputs 50 .. 1000 W at efficiencies 90 .. 96.5 %.
  const double nodes[][2] = {{50, 0.90}, {100, 0.93}, {200, 0.95}, {300, 0.96}, {500, 0.97}, {750, 0.968}, {1000, 0.965}};
  for (const auto& n : nodes) p.AddPoint(n[0] / n[1], n[0]);
  ASSERT_TRUE(p.Compile(141));

  TConvertPlotNew edit(&conv, false);
  TEfficiencyCurveView view(edit);
  TRecordingCanvas canvas(800, 500);
  view.SetCanvas(&canvas, tPlotMode::pmImage);
  view.Paint();
  ASSERT_FALSE(view.Content.Channels.empty());
  // Point 6 (500 W out at 97 %): its pixel, then 7 efficiency points lower.
  const double xIn = 500 / 0.97;
  const int px = view.AxeX->ValPixS(xIn, false), py = view.AxeY->ValPixS(97, false);
  view.OnButtonDown(false, px, py);
  EXPECT_EQ(edit.NoPointDrag, 6);
  const int pyLow = view.AxeY->ValPixS(90, false);
  EXPECT_TRUE(view.OnMouseMove(px, pyLow));
  view.OnButtonUp();
  const double effic = p.P(6).Y / p.P(6).X * 100;
  EXPECT_NEAR(effic, 90, 0.5);  // within a pixel of the mouse
  EXPECT_FALSE(canvas.Items.empty());
}

// The view draws the profile's points small, and starts without a plot error left by an earlier plot.
TEST(EfficiencyCurveView, SmallPointsAndNoFormerPlotError) {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  TConvertPlotNew edit(&conv, false);
  ThreadGlobalVars().PlotErrMessage = 3;
  TEfficiencyCurveView view(edit);
  EXPECT_DOUBLE_EQ(view.RayonPt, 0.7);
  EXPECT_EQ(ThreadGlobalVars().PlotErrMessage, 0);
}

}  // namespace
}  // namespace tarvik::test
