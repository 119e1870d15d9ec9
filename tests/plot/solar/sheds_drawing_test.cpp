// The sheds and sun-shields drawing on the recording canvas: the limit angle of the drawing against the hand
// figure atan(W sin t / (P - W cos t)), the handles at the rows' feet and ends, and the drags that set the pitch,
// the collector's width and the tilt; out of drag mode a press catches nothing.
#include "plot/solar/sheds_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "plot/engine/recording_canvas.h"

namespace tarvik {
namespace {

constexpr double kSdtD = 3.141592653589793 / 180;

TOrientParams SdtSheds(TFieldType aKind, double aPitch, double aWidth, double aTiltDeg) {
  TOrientParams o;
  o.SetFieldType(aKind);
  o.Pitch = aPitch;
  o.CollectorWidth = aWidth;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = o.Tilt = aTiltDeg * kSdtD;
  return o;
}

TEST(DessinSheds, LimitAngleAndHandlesByHand) {
  struct Case {
    double Pitch, Width, Tilt, LimitDeg;
  } const cases[] = {
      // atan(2 sin 25 / (5 - 2 cos 25)) = 14.85 deg; atan(3 sin 40 / (6 - 3 cos 40)) = atan(1.9284 / 3.7019) = 27.52 deg.
      {5, 2, 25, 14.85},
      {6, 3, 40, 27.52},
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas(900, 500);
    TDessinSheds p;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.SetOrient(SdtSheds(ftSheds, c.Pitch, c.Width, c.Tilt));
    p.Paint();
    EXPECT_NEAR(p.LimitAngle / kSdtD, c.LimitDeg, 0.01) << c.Pitch;
    const double t = c.Tilt * kSdtD;
    // Handle 1 at the second row's foot, 5 at the first row's far end, 6 at its foot.
    EXPECT_NEAR(p.XPl[1][0], c.Pitch, 1e-5);
    EXPECT_NEAR(p.XPl[1][4], c.Width * std::cos(t), 1e-5);
    EXPECT_NEAR(p.YPl[1][4], c.Width * std::sin(t), 1e-5);
    EXPECT_NEAR(p.XPl[1][5], 0, 1e-9);
    EXPECT_NE(p.Tit1.find(std::to_string(static_cast<int>(c.LimitDeg))), std::string::npos) << p.Tit1;
  }
}

TEST(DessinSheds, DragsSetThePitchWidthAndTilt) {
  TRecordingCanvas canvas(900, 500);
  TDessinSheds p;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.SetOrient(SdtSheds(ftSheds, 5, 2, 25));
  p.Paint();
  const double tol = 2 * p.AxeX->Scale * p.DimPixX;  // two pixels
  auto px = [&](double x) { return p.AxeX->ValPixS(x, false); };
  auto py = [&](double y) { return p.AxeY->ValPixS(y, false); };
  // The pitch: the second row's foot moved to 6 m.
  p.OnMouseDown(px(5), py(0));
  ASSERT_TRUE(p.ButtonDown);
  p.OnMouseMove(px(6), py(0));
  p.OnMouseUpL();
  EXPECT_NEAR(p.Orient().Pitch, 6, tol);
  p.Paint();
  // The tilt: the first row's far end moved onto the direction at 40 deg from its foot.
  const double r = 2;
  p.OnMouseDown(px(p.XPl[1][4]), py(p.YPl[1][4]));
  ASSERT_TRUE(p.ButtonDown);
  EXPECT_EQ(p.NoPointDrag, 5);
  p.OnMouseMove(px(r * std::cos(40 * kSdtD)), py(r * std::sin(40 * kSdtD)));
  p.OnMouseUpL();
  EXPECT_NEAR(p.Orient().InstTilt / kSdtD, 40, 1.5);
  // The collector's width: its upper edge on the second row moved 0.5 m further along the row.
  p.Paint();
  const double t = p.Orient().InstTilt;
  p.OnMouseDown(px(p.XPl[1][1]), py(p.YPl[1][1]));
  ASSERT_EQ(p.NoPointDrag, 2);
  p.OnMouseMove(px(p.XPl[1][3] + 2.5 * std::cos(t)), py(p.YPl[1][3] + 2.5 * std::sin(t)));
  p.OnMouseUpL();
  EXPECT_NEAR(p.Orient().CollectorWidth, 2.5, 3 * tol);
  // Out of drag mode nothing is caught.
  p.DragMode = false;
  p.OnMouseDown(px(p.XPl[1][0]), py(p.YPl[1][0]));
  EXPECT_FALSE(p.ButtonDown);
}

TEST(DessinSheds, SunShieldsOnTheFacade) {
  TRecordingCanvas canvas(600, 600);
  TDessinSheds p;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.SetOrient(SdtSheds(ftSunShields, 1.0, 0.5, 30));
  p.Paint();
  // Shields hang from the wall at x = the axis end, one pitch apart; the limit angle is the record's own.
  EXPECT_NEAR(p.YPl[1][0], 1.0, 1e-6);
  EXPECT_NEAR(p.XPl[1][0], p.AxeX->ValUp, 1e-6);
  EXPECT_NEAR(p.YPl[1][5], 2.0, 1e-6);
  EXPECT_NEAR(p.LimitAngle, SdtSheds(ftSunShields, 1.0, 0.5, 30).AngPrfLimSheds(1.0, false), 1e-12);
  EXPECT_TRUE(p.Tit2.empty());
}


TOrientParams SdtTrackers(bool aBacktracking) {
  TOrientParams o;
  o.SetFieldType(ftUnlimTracking);
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.LeftBandWidth = o.RightBandWidth = 0;
  o.MinPhi = -60 * kSdtD;
  o.MaxPhi = 60 * kSdtD;
  o.UsesBacktracking = aBacktracking;
  return o;
}

TEST(DessinTrackers, TablesFaceTheSunAndBacktrackingGrazes) {
  // A high sun (70 deg): the tables turn square to it (their direction perpendicular to the sun ray) and no ray is
  // drawn.
  {
    TRecordingCanvas canvas(900, 500);
    TDessinTrackers p;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.SetOrient(SdtTrackers(true));
    p.Paint();
    EXPECT_NEAR(p.TrkXCenter, 7.5, 1e-12);
    EXPECT_NEAR(p.TrkYCenter, 1.0, 1e-12);
    const auto& t = p.Tables[1];
    const double tx = t[2] - t[0], ty = t[3] - t[1];
    const double sx = p.SunXPos - p.TrkXCenter, sy = p.SunYPos - p.TrkYCenter;
    EXPECT_NEAR((tx * sx + ty * sy) / std::hypot(tx, ty) / std::hypot(sx, sy), 0, 1e-6);
    EXPECT_NEAR(std::hypot(tx, ty), 2, 1e-12);
    EXPECT_TRUE(p.Rays.empty());
  }
  // A low sun (20 deg): backtracking turns the tables back just so far that the ray over a table's upper end
  // grazes the next table's lower end.
  {
    TRecordingCanvas canvas(900, 500);
    TDessinTrackers p;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.SetOrient(SdtTrackers(true));
    p.SunProfile = 20 * kSdtD;
    p.Paint();
    ASSERT_EQ(p.Rays.size(), 3u);
    // The tracking law keeps 1 cm to spare: a table 2.01 m wide would be just grazed. The sun ray through its
    // upper end (2.01 / 2 from the axis) meets the next table's lower end, at the height of that end.
    const double phi = p.PhiTrackers, tanSun = std::tan(p.PhiSun), h = 2.01 / 2;
    const double ex = p.TrkXCenter - 5 + h * std::cos(phi), ey = p.TrkYCenter - h * std::sin(phi);
    const double nx = p.TrkXCenter - h * std::cos(phi), ny = p.TrkYCenter + h * std::sin(phi);
    EXPECT_NEAR(ex + tanSun * (ny - ey), nx, 1e-6);
    for (size_t j = 0; j < 3; ++j) {
      // The drawn rays run through each table's upper end down to the next one's lower end height, just in front
      // of it.
      EXPECT_NEAR(p.Rays[j].Y2, p.Tables[j + 1][1], 1e-12) << j;
      EXPECT_LT(p.Rays[j].X2, p.Tables[j + 1][0]) << j;
      EXPECT_GT(p.Rays[j].X2, p.Tables[j + 1][0] - 0.05) << j;
    }
    // Without backtracking the same sun meets the rotation limit of 60 deg: the tables are no longer square to
    // it, and the rays show the next table's end in the shade (the ray passes right of it).
    TDessinTrackers q;
    q.SetCanvas(&canvas, tPlotMode::pmBitMap);
    q.SetOrient(SdtTrackers(false));
    q.SunProfile = 20 * kSdtD;
    q.Paint();
    EXPECT_NEAR(std::fabs(q.PhiTrackers), 60 * kSdtD, 1e-6);
  }
}

// The angles of the sun and the rows are written above the frame, whole, at the sizes the orientation dialog draws
// the section at: never across the frame's top line.
TEST(DessinTrackers, AnglesAboveTheFrame) {
  for (const auto& [w, h] : {std::pair{900, 500}, std::pair{600, 300}, std::pair{400, 400}}) {
    TRecordingCanvas canvas(w, h);
    TDessinTrackers p;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.SetOrient(SdtTrackers(true));
    p.Paint();
    ASSERT_FALSE(p.Tit2.empty());
    int written = 0;
    for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText)) written += r->Text == p.Tit2 ? 1 : 0;
    EXPECT_EQ(written, 1) << w << "x" << h;
    const double frameTop = p.MargeY + p.CadreY;
    EXPECT_GT(p.TextTit2.Y - p.HautTextmm(p.Tit2, p.TextTit2) / 2, frameTop) << w << "x" << h;
    EXPECT_LT(p.TextTit2.Y + p.HautTextmm(p.Tit2, p.TextTit2) / 2, p.PageY) << w << "x" << h;
  }
}

TEST(DessinTrackers, SunDraggedAlongTheEdges) {
  TRecordingCanvas canvas(900, 500);
  TDessinTrackers p;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.SetOrient(SdtTrackers(false));
  p.Paint();
  auto px = [&](double x) { return p.AxeX->ValPixS(x, false); };
  auto py = [&](double y) { return p.AxeY->ValPixS(y, false); };
  p.OnMouseDown(px(9), py(1));  // away from the sun
  EXPECT_FALSE(p.ButtonDown);
  p.OnMouseDown(px(p.SunXPos), py(p.SunYPos));
  ASSERT_TRUE(p.ButtonDown);
  // Along the top: the profile angle of the sun seen from the reference axis.
  p.OnMouseMove(px(10), py(0));
  EXPECT_NEAR(p.SunYPos, p.AxeY->ValUp, 1e-9);
  EXPECT_NEAR(p.SunProfile, std::atan2(p.SunYPos - 1.0, 7.5 - p.SunXPos), 1e-7);
  // Past the left edge: down that edge, never lower than 0.5 m above the axis.
  p.OnMouseMove(px(-5), py(0));
  EXPECT_NEAR(p.SunXPos, p.AxeX->ValLow, 1e-9);
  EXPECT_NEAR(p.SunYPos, 1.5, 1e-9);
  EXPECT_NEAR(p.SunProfile, std::atan2(0.5, 7.5 - p.AxeX->ValLow), 1e-7);
  p.OnMouseUp();
  EXPECT_FALSE(p.ButtonDown);
}

}  // namespace
}  // namespace tarvik
