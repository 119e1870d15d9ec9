// The cross-section of bifacial sheds and trackers on the recording canvas, against hand figures: the rows' ends,
// the beam's lit strip on the ground between two sheds (P - W cos t - W sin t / tan a wide), the sky wedges seen
// from a ground point between the rows' ends, the rear face seen from under a row; the first paints' defaults, the
// layers' order, the sun kept on the frame while dragged and the ground point's drag; rows with inactive bands drawn
// as wide as the model's rows.
#include "plot/bifacial/bifacial_sheds_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "project/bifacial/bifacial.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

constexpr double kBspPi = 3.141592653589793;
constexpr double kBspD = kBspPi / 180;

void BspRows(TBiFacial& b, tBifacialModelKind aKind) {
  b.fBifacialModelKind = aKind;
  b.CreateModels();
  TOrientParams& o = b.GetBifiModel()->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  if (aKind == bmSheds2D) o.InstTilt = o.Tilt = 25 * kBspD;
  else o.MinPhi = -60 * kBspD, o.MaxPhi = 60 * kBspD;
  b.GetBifiModel()->HeightGr = 1.5;
}

TEST(BiFacialShedsPlot, ShedsByHand) {
  TBiFacial b;
  BspRows(b, bmSheds2D);
  TRecordingCanvas canvas(900, 500);
  TBiFacialShedsPlot p(b);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.DrawBeam = p.DrawDiffuse = p.DrawReflected = true;
  p.Paint();
  EXPECT_EQ(p.NShedsDrawing, 2);
  EXPECT_NEAR(p.SunProfile, 60 * kBspD, 1e-6);
  EXPECT_EQ(p.LayerOrder, "BDRS");
  EXPECT_NEAR(p.AxeX->ValLow, 0, 1e-9);
  EXPECT_NEAR(p.AxeX->ValUp, 10, 1e-9);
  const double t = 25 * kBspD, w = 2, h = 1.5, pitch = 5;
  EXPECT_NEAR(p.XR[1], w * std::cos(t), 1e-12);
  EXPECT_NEAR(p.YR[1], h + w * std::sin(t), 1e-12);
  EXPECT_NEAR(p.XL[2], pitch, 1e-12);
  EXPECT_NEAR(p.XL[0], -pitch, 1e-12);
  // The limit angle at this pitch: atan(W sin t / (P - W cos t)) = 14.85 deg.
  EXPECT_NEAR(p.ProfileAngLim / kBspD, 14.85, 0.01);
  // The sun at 60 deg lights a strip of 5 - 1.8126 - 0.8452 / tan 60 = 2.6994 m of every pitch.
  ASSERT_FALSE(p.BeamBands.empty());
  for (const auto& band : p.BeamBands) {
    EXPECT_NEAR(band.X[1] - band.X[0], 2.6994, 1e-4) << band.Gap;
    EXPECT_NEAR(band.X[0], (band.Gap - 1) * pitch + 3.1666, 1e-4) << band.Gap;
  }
  // From the ground point at 0.6 m the sky shows between row 0's upper edge (148.23 deg from the back) and row 1's
  // lower edge (111.80 deg), and between row 1's upper edge (62.66 deg) and row 2's upper edge (20.68 deg).
  ASSERT_GE(p.SkyWedges.size(), 2u);
  EXPECT_EQ(p.SkyWedges[0].Gap, 0);
  EXPECT_NEAR(p.SkyWedges[0].AngLow / kBspD, 111.80, 0.01);
  EXPECT_NEAR(p.SkyWedges[0].AngHigh / kBspD, 148.23, 0.01);
  EXPECT_NEAR(p.SkyWedges[1].AngLow / kBspD, 20.68, 0.01);
  EXPECT_NEAR(p.SkyWedges[1].AngHigh / kBspD, 62.66, 0.01);
  // Under row 1 its rear face is seen whole.
  ASSERT_FALSE(p.SeenFaces.empty());
  EXPECT_EQ(p.SeenFaces[0].Row, 1);
  EXPECT_FALSE(p.SeenFaces[0].Front);
  EXPECT_NEAR(p.SeenFaces[0].X2, p.XR[1], 1e-9);
  // A sun at 1 deg or below draws no band; one behind the rows' plane either (out of band A's range).
  p.SunProfile = 0.9 * kBspD;
  p.Paint();
  EXPECT_TRUE(p.BeamBands.empty());
  // From a ground point just ahead of row 1, every face drawn (whole or cut by a neighbour) lies on its row.
  p.SunProfile = 60 * kBspD;
  p.SetXPosGroundPoint(-0.5);
  p.Paint();
  for (const auto& f : p.SeenFaces) {
    // Every face drawn lies on its row's line.
    const double slope = (p.YR[f.Row] - p.YL[f.Row]) / (p.XR[f.Row] - p.XL[f.Row]);
    EXPECT_NEAR(f.Y1 - p.YL[f.Row], slope * (f.X1 - p.XL[f.Row]), 1e-9) << f.Row;
    EXPECT_NEAR(f.Y2 - p.YL[f.Row], slope * (f.X2 - p.XL[f.Row]), 1e-9) << f.Row;
  }
}

// In debug mode the beam layer also dots the lit strip's two limits on the ground: the sun's rays at 60 deg through
// row 1's upper edge (1.8126 + 2.3452 / tan 60 = 3.1666 m) and row 2's lower edge (5 + 1.5 / tan 60 = 5.8660 m).
// The bands, wedges and triangles are cut to the frame: no filled shape reaches beyond it, though the rays run
// far past it, and the lit strips are still there.
TEST(BiFacialShedsPlot, FilledShapesStayInTheFrame) {
  TBiFacial b;
  BspRows(b, bmSheds2D);
  TRecordingCanvas canvas(900, 500);
  TBiFacialShedsPlot p(b);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.DrawBeam = p.DrawDiffuse = p.DrawReflected = true;
  p.Paint();
  const int x0 = std::min(p.AxeX->PixLow, p.AxeX->PixUp), x1 = std::max(p.AxeX->PixLow, p.AxeX->PixUp);
  const int y0 = std::min(p.AxeY->PixLow, p.AxeY->PixUp), y1 = std::max(p.AxeY->PixLow, p.AxeY->PixUp);
  int shapes = 0;
  for (const auto* g : canvas.OfKind(TRecordedKind::rkPolygon)) {
    ++shapes;
    for (const TPixPoint& q : g->Points) {
      EXPECT_GE(q.X, x0 - 1);
      EXPECT_LE(q.X, x1 + 1);
      EXPECT_GE(q.Y, y0 - 1);
      EXPECT_LE(q.Y, y1 + 1);
    }
  }
  EXPECT_GT(shapes, 2);
}

TEST(BiFacialShedsPlot, DebugModeDotsTheBeamLimits) {
  TBiFacial b;
  BspRows(b, bmSheds2D);
  TRecordingCanvas canvas(900, 500);
  TBiFacialShedsPlot p(b);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.DrawBeam = true;
  p.Paint();
  EXPECT_TRUE(p.BeamLimitDots.empty());
  const bool saved = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  p.Paint();
  RuntimeEnv().Debug = saved;
  ASSERT_EQ(p.BeamLimitDots.size(), 2u);
  EXPECT_NEAR(p.BeamLimitDots[0], 3.1666, 1e-4);
  EXPECT_NEAR(p.BeamLimitDots[1], 5.8660, 1e-4);
}

// Rows with inactive bands are drawn as wide as the model takes them: the sheds' lit strip on the ground is the
// model's own, and the trackers' ends lie half the model's row width from their axes.
TEST(BiFacialShedsPlot, RowsWithInactiveBandsAreAsWideAsTheModelsRows) {
  for (const tBifacialModelKind kind : {bmSheds2D, bmTrackers2D}) {
    TBiFacial b;
    BspRows(b, kind);
    TBiFacialShedModel* m = b.GetBifiModel();
    TOrientParams& o = m->OrientParams();
    o.TopBandWidth = o.LeftBandWidth = 0.3;
    o.BottomBandWidth = o.RightBandWidth = 0.2;
    const double w = o.ShedWidth();
    ASSERT_NEAR(w, 2.5, 1e-12) << int(kind);
    TRecordingCanvas canvas(900, 500);
    TBiFacialShedsPlot p(b);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.DrawBeam = true;
    p.Paint();
    EXPECT_NEAR(p.ShedWidth, w, 1e-12) << int(kind);
    if (kind == bmSheds2D) {
      EXPECT_NEAR(std::hypot(p.XR[1] - p.XL[1], p.YR[1] - p.YL[1]), w, 1e-12);
      double l1 = 0, l2 = 0;
      m->BeamOnGroundLimits(p.SunProfile, l1, l2);
      bool gap1 = false;
      for (const auto& band : p.BeamBands) {
        if (band.Gap != 1) continue;
        gap1 = true;
        EXPECT_NEAR(band.X[0], l1, 1e-9);
        EXPECT_NEAR(band.X[1], l2, 1e-9);
      }
      EXPECT_TRUE(gap1);
    } else {
      EXPECT_NEAR(std::hypot(p.XR[1] - p.XC[1], p.YR[1] - p.YC[1]), w / 2, 1e-12);
    }
  }
}

TEST(BiFacialShedsPlot, TrackersSunAndGroundPointDrags) {
  TBiFacial b;
  BspRows(b, bmTrackers2D);
  TRecordingCanvas canvas(900, 500);
  TBiFacialShedsPlot p(b);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_EQ(p.NShedsDrawing, 3);
  EXPECT_NEAR(p.SunProfile, 70 * kBspD, 1e-6);
  EXPECT_EQ(p.LayerOrder, "SO");
  EXPECT_NEAR(p.AxeX->ValLow, -1, 1e-9);
  // The sun over tracker (NoShedLim + 1) / 2, on the ray 20 degrees from the zenith toward the front.
  ASSERT_GT(p.NoShedLim, 0);
  const int n = (p.NoShedLim + 1) / 2;
  EXPECT_NEAR(p.RefXCenter, (n - 1) * 5.0, 1e-12);
  EXPECT_NEAR(p.PhiSun, -20 * kBspD, 1e-6);
  EXPECT_NEAR(p.SunYPos, p.AxeY->ValUp, 1e-9);
  EXPECT_NEAR(p.SunXPos - p.RefXCenter, std::tan(p.PhiSun) * (p.AxeY->ValUp - 1.5), 1e-9);
  // Each tracker's ends at W/2 from its axis, turned by the tracker's angle.
  EXPECT_NEAR(std::hypot(p.XR[1] - p.XC[1], p.YR[1] - p.YC[1]), 1.0, 1e-12);
  EXPECT_NEAR(std::atan2(p.YL[1] - p.YC[1], p.XC[1] - p.XL[1]), p.PhiTrackers, 1e-12);
  // A press on the sun drags it; past the frame's left edge it stays on that edge, 0.5 m above the axis at least.
  p.MouseDown(p.AxeX->ValPixS(p.SunXPos, false), p.AxeY->ValPixS(p.SunYPos, false));
  EXPECT_TRUE(p.ButtonDown);
  p.MouseMove(p.AxeX->ValPixS(-3, false), p.AxeY->ValPixS(0.2, false));
  EXPECT_NEAR(p.SunXPos, p.AxeX->ValLow, 1e-9);
  EXPECT_GE(p.SunYPos, p.RefYCenter + 0.5 - 1e-6);
  EXPECT_NEAR(p.SunProfile, std::atan2(p.SunYPos - p.RefYCenter, p.RefXCenter - p.SunXPos), 1e-7);
  p.MouseUp();
  EXPECT_FALSE(p.ButtonDown);
  // A press far from both starts nothing; on the ground point it moves it along the ground.
  p.MouseDown(p.AxeX->ValPixS(7.5, false), p.AxeY->ValPixS(2.5, false));
  EXPECT_FALSE(p.ButtonDown);
  EXPECT_FALSE(p.MovingGroundPoint);
  p.MouseDown(p.AxeX->ValPixS(0.6, false), p.AxeY->ValPixS(0, false));
  EXPECT_TRUE(p.MovingGroundPoint);
  p.MouseMove(p.AxeX->ValPixS(2.0, false), p.AxeY->ValPixS(0, false));
  EXPECT_NEAR(p.GetXPosGroundPoint(), 2.0, 0.05);
  p.MouseUp();
  // The test rays: only directions in which the front face is visible from the ground point.
  p.DrawIsVisibleTest = true;
  p.Paint();
  const TBiFacialShedModel* m = b.GetBifiModel();
  for (double a : p.TestRays) EXPECT_TRUE(m->IsFrontVisible(p.GetXPosGroundPoint(), a)) << a;
}

}  // namespace
}  // namespace tarvik
