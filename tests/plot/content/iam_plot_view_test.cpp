// The IAM plot's profile points edited with the mouse on the canvas.
#include <gtest/gtest.h>

#include "components/pv_module/iam.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"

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

}  // namespace
}  // namespace tarvik::test
