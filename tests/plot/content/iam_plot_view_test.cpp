// The IAM plot's profile points edited with the mouse on the canvas.
#include <gtest/gtest.h>

#include "components/pv_module/iam.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/iam_plot.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/global_vars.h"

namespace tarvik::test {
namespace {

TEST(IAMPlotView, DragAndDeletePoints) {
  TIAM iam;
  iam.IAMMode = imUserProfile;
  const double xs[] = {0, 30, 50, 60, 70, 75, 80, 85, 90};
  const double ys[] = {1, 0.999, 0.987, 0.962, 0.892, 0.816, 0.681, 0.440, 0};
  TProfile& p = *iam.IAMProfile;
  p.RAZTableC(9);
  for (int k = 0; k < 9; ++k) p.AddPoint(xs[k], ys[k]);
  p.Compile(45453);
  TIAMPlot view(iam, {false, false, false}, false);
  TRecordingCanvas canvas(800, 500);
  view.SetCanvas(&canvas, tPlotMode::pmImage);
  view.Paint();
  ASSERT_TRUE(view.Editable());
  // Point 5 (70 degrees, 0.892) dragged down to 0.8.
  const int px = view.AxeX->ValPixS(70, false), py = view.AxeY->ValPixS(0.892, false);
  view.OnButtonDown(false, px, py);
  ASSERT_EQ(view.NoPointDrag, 5);
  EXPECT_TRUE(view.OnMouseMove(px, view.AxeY->ValPixS(0.8, false)));
  view.OnButtonUp();
  EXPECT_NEAR(p.P(5).Y, 0.8, 0.01);
  EXPECT_NEAR(p.P(5).X, 70, 0.5);
  // A right click on point 3 removes it.
  const int n = p.NPtsEff;
  view.OnButtonDown(true, view.AxeX->ValPixS(50, false), view.AxeY->ValPixS(0.987, false));
  EXPECT_EQ(p.NPtsEff, n - 1);
}

// The dialogs' image of the IAM: 8 mm margins, the frame over the rest of the page less the titles, small points,
// and the curve titles from the lower left corner upwards, a line kept for each comparison curve.
TEST(IAMPlotView, PageAndLegendOfTheDialogsImage) {
  TIAM iam;
  iam.IAMMode = imFresnelAR;
  iam.InitProfil();
  ThreadGlobalVars().PlotErrMessage = 0xFFFF;
  for (const TIAMPlotSwitches sw : {TIAMPlotSwitches{false, false, false}, TIAMPlotSwitches{true, true, false}}) {
    TIAMPlot view(iam, sw, false);
    EXPECT_EQ(view.PlotMode, tPlotMode::pmImage);
    TRecordingCanvas canvas(800, 500);
    view.SetCanvas(&canvas, tPlotMode::pmImage);
    view.Paint();
    EXPECT_DOUBLE_EQ(view.MargeX, 8);
    EXPECT_DOUBLE_EQ(view.CadreX, view.PageX - 16);
    // The frame's top stays 12 mm under the page's; its foot gives way to the angle labels and title.
    EXPECT_DOUBLE_EQ(view.MargeY + view.CadreY, view.PageY - 12);
    EXPECT_GE(view.MargeY, 8);
    EXPECT_DOUBLE_EQ(view.RayonPt, 0.8);
    EXPECT_DOUBLE_EQ(view.TextTitC.X, view.MargeX + 4);
    // The effective curve's line and one per comparison curve went down from the start: the block ends where
    // it ends without comparisons.
    EXPECT_DOUBLE_EQ(view.TextTitC.Y, 8 + 6 - view.TitCDY) << sw.Count();
  }
  EXPECT_EQ(ThreadGlobalVars().PlotErrMessage & 3, 0);
}

}  // namespace
}  // namespace tarvik::test
