// The plane orientation sketch on the recording canvas: the tilt handle at 0.8 (cos t, sin t), the azimuth handle
// at the plane rectangle's corner, drags that set the tilt (held between the ground and the vertical) and give the
// azimuth back when the handle returns to where it was drawn (north and south sites), and the tracker's rotation
// and its limits (never closer than 5 deg) in the axis view.
#include "plot/solar/plane_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "site/geo_site.h"

namespace tarvik {
namespace {

constexpr double kPdtD = 0.01745329;

TOrientParams PdtPlane(double aTiltDeg, double aAzimDeg) {
  TOrientParams o;
  o.SetFieldType(ftFixedPlane);
  o.InstTilt = o.Tilt = aTiltDeg * kPdtD;
  o.InstAzim = o.Azim = aAzimDeg * kPdtD;
  return o;
}

struct TPdtView {
  TRecordingCanvas Canvas{1000, 500};
  TGeoSite Site;
  TDessinPlan Plot;
  explicit TPdtView(double aLatDeg) : Plot(&Site) {
    Site.Latitude = aLatDeg * kPdtD;
    Plot.SgnLat = Site.SgnLat();
    Plot.SetCanvas(&Canvas, tPlotMode::pmBitMap);
  }
  int Px(double x) const { return Plot.AxeX->ValPixS(x, false); }
  int Py(double y) const { return Plot.AxeY->ValPixS(y, false); }
};

TEST(DessinPlan, TiltHandleAndDrag) {
  TPdtView v(45);
  v.Plot.SetOrient(PdtPlane(30, 0));
  v.Plot.Paint();
  EXPECT_NEAR(v.Plot.HandleX(1), 0.8 * std::cos(30 * kPdtD), 1e-6);
  EXPECT_NEAR(v.Plot.HandleY(1), 0.8 * std::sin(30 * kPdtD), 1e-6);
  struct Case {
    double X, Y, TiltDeg;
  } const cases[] = {{0.5, 0.5, 45}, {0.5, -0.2, 0}, {-0.3, 0.4, 90}, {0.6928, 0.4, 30}};
  for (const Case& c : cases) {
    v.Plot.PaintTilt(false);
    v.Plot.OnMouseDown(v.Px(v.Plot.HandleX(1)), v.Py(v.Plot.HandleY(1)));
    ASSERT_EQ(v.Plot.NoPointDrag, 1) << c.TiltDeg;
    v.Plot.PaintTilt(false);
    v.Plot.OnMouseMove(v.Px(c.X), v.Py(c.Y));
    v.Plot.OnMouseUpL();
    EXPECT_NEAR(v.Plot.Orient().InstTilt / kPdtD, c.TiltDeg, 1.0) << c.X << " " << c.Y;
  }
}

TEST(DessinPlan, AzimuthHandleRoundTripNorthAndSouth) {
  for (double lat : {45.0, -33.9}) {
    for (double az : {0.0, 20.0, -45.0}) {
      TPdtView v(lat);
      v.Plot.SetOrient(PdtPlane(30, az));
      v.Plot.Paint();
      // The rectangle's corner P2 = P1 + W (sin A, cos A), A = SgnLat x azimuth, W = 0.7 cos(tilt).
      const double a = (lat < 0 ? -1 : 1) * az * kPdtD, w = 0.7 * std::cos(30 * kPdtD);
      EXPECT_NEAR(v.Plot.HandleX(6), 0.75 * std::cos(a) + w * std::sin(a), 1e-6) << lat << " " << az;
      EXPECT_NEAR(v.Plot.HandleY(6), -0.75 * std::sin(a) + w * std::cos(a), 1e-6) << lat << " " << az;
      v.Plot.OnMouseDown(v.Px(v.Plot.HandleX(6)), v.Py(v.Plot.HandleY(6)));
      ASSERT_EQ(v.Plot.NoPointDrag, 6) << lat << " " << az;
      v.Plot.OnMouseMove(v.Px(v.Plot.HandleX(6)), v.Py(v.Plot.HandleY(6)));
      v.Plot.OnMouseUpL();
      EXPECT_NEAR(v.Plot.Orient().InstAzim / kPdtD, az, 1.0) << lat << " " << az;
    }
  }
}

TEST(DessinPlan, TrackerRotationAndLimits) {
  TPdtView v(45);
  TOrientParams o;
  o.SetFieldType(ftTrackHorizNSAxis);
  o.MinPhi = -45 * kPdtD;
  o.MaxPhi = 45 * kPdtD;
  o.InstPhi = 80 * kPdtD;  // beyond the limit: the paint brings it back
  v.Plot.NoPlot = 2;
  v.Plot.SetOrient(o);
  v.Plot.Paint();
  EXPECT_NEAR(v.Plot.Orient().InstPhi, 45 * kPdtD, 1e-12);
  // Limits that hold no range (the lower above the upper, in either view) leave the rotation as it is.
  for (const int view : {1, 2}) {
    TPdtView w(45);
    TOrientParams r = o;
    r.MinPhi = 45 * kPdtD;
    r.MaxPhi = -45 * kPdtD;
    w.Plot.NoPlot = view;
    w.Plot.SetOrient(r);
    w.Plot.Paint();
    EXPECT_NEAR(w.Plot.Orient().InstPhi, 80 * kPdtD, 1e-12) << view;
  }
  // The post at -0.4 (sin, cos)(phi), the limits at -1.1 (sin, cos)(limit).
  EXPECT_NEAR(v.Plot.HandleX(11), -0.4 * std::sin(45 * kPdtD), 1e-6);
  EXPECT_NEAR(v.Plot.HandleY(11), -0.4 * std::cos(45 * kPdtD), 1e-6);
  EXPECT_NEAR(v.Plot.HandleX(12), -1.1 * std::sin(-45 * kPdtD), 1e-6);
  // The rotation dragged to 20 deg.
  v.Plot.OnMouseDown(v.Px(v.Plot.HandleX(11)), v.Py(v.Plot.HandleY(11)));
  ASSERT_EQ(v.Plot.NoPointDrag, 11);
  v.Plot.OnMouseMove(v.Px(-0.4 * std::sin(20 * kPdtD)), v.Py(-0.4 * std::cos(20 * kPdtD)));
  v.Plot.OnMouseUpL();
  EXPECT_NEAR(v.Plot.Orient().InstPhi / kPdtD, 20, 1.0);
  // The upper limit dragged below the lower one stays 5 deg above it.
  v.Plot.OnMouseDown(v.Px(v.Plot.HandleX(13)), v.Py(v.Plot.HandleY(13)));
  ASSERT_EQ(v.Plot.NoPointDrag, 13);
  v.Plot.OnMouseMove(v.Px(-1.1 * std::sin(-70 * kPdtD)), v.Py(-1.1 * std::cos(-70 * kPdtD)));
  v.Plot.OnMouseUpL();
  EXPECT_NEAR(v.Plot.Orient().MaxPhi, v.Plot.Orient().MinPhi + 0.08726645, 1e-9);
  // A fixed plane in the axis view: nothing to catch.
  TPdtView f(45);
  f.Plot.NoPlot = 2;
  f.Plot.SetOrient(PdtPlane(30, 0));
  f.Plot.Paint();
  f.Plot.OnMouseDown(f.Px(0), f.Py(0));
  EXPECT_FALSE(f.Plot.ButtonDown);
}


// Trackers whose tilt turns between limits about a pivot (a horizontal east-west axis): the current tilt's handle
// at pivot + (cos t, sin t) / 2.4, the limits never closer than 5 deg, the tilt held within them; a vertical axis's
// azimuth held within its limits.
TEST(DessinPlan, TiltAndAzimuthLimitTrackers) {
  TPdtView v(45);
  TOrientParams o;
  o.SetFieldType(ftTrackHorizAxis);
  o.MinTilt = 0;
  o.MaxTilt = 60 * kPdtD;
  o.InstTilt = 75 * kPdtD;  // beyond the upper limit: drawn at it
  v.Plot.SetOrient(o);
  v.Plot.Paint();
  v.Plot.PaintTilt(false);
  EXPECT_NEAR(v.Plot.Orient().InstTilt, 60 * kPdtD, 1e-12);
  EXPECT_NEAR(v.Plot.HandleX(3), 0.5 + std::cos(60 * kPdtD) / 2.4, 1e-6);
  EXPECT_NEAR(v.Plot.HandleY(3), 0.5 + std::sin(60 * kPdtD) / 2.4, 1e-6);
  // The lower limit dragged above the upper one stops 5 deg below it.
  v.Plot.OnMouseDown(v.Px(v.Plot.HandleX(1)), v.Py(v.Plot.HandleY(1)));
  ASSERT_EQ(v.Plot.NoPointDrag, 1);
  v.Plot.OnMouseMove(v.Px(0.5 + 0.4 * std::cos(80 * kPdtD)), v.Py(0.5 + 0.4 * std::sin(80 * kPdtD)));
  v.Plot.OnMouseUpL();
  EXPECT_NEAR(v.Plot.Orient().MinTilt, v.Plot.Orient().MaxTilt - 0.08726645, 1e-9);
  // The current tilt dragged to 57 deg (within the limits 55..60).
  v.Plot.PaintTilt(false);
  v.Plot.OnMouseDown(v.Px(v.Plot.HandleX(3)), v.Py(v.Plot.HandleY(3)));
  ASSERT_EQ(v.Plot.NoPointDrag, 3);
  v.Plot.OnMouseMove(v.Px(0.5 + 0.4 * std::cos(57 * kPdtD)), v.Py(0.5 + 0.4 * std::sin(57 * kPdtD)));
  v.Plot.OnMouseUpL();
  EXPECT_NEAR(v.Plot.Orient().InstTilt / kPdtD, 57, 1.0);

  TPdtView w(45);
  TOrientParams a;
  a.SetFieldType(ftTrackVertAxis);
  a.MinAzim = -60 * kPdtD;
  a.MaxAzim = 60 * kPdtD;
  a.InstAzim = 100 * kPdtD;
  a.Tilt = 30 * kPdtD;
  w.Plot.SetOrient(a);
  w.Plot.Paint();
  EXPECT_NEAR(w.Plot.Orient().InstAzim, 60 * kPdtD, 1e-12);
  // The azimuth's handle at -(sin, cos)(azimuth) / 3; dragged to 30 deg.
  EXPECT_NEAR(w.Plot.HandleX(6), -std::sin(60 * kPdtD) / 3, 1e-6);
  w.Plot.OnMouseDown(w.Px(w.Plot.HandleX(6)), w.Py(w.Plot.HandleY(6)));
  ASSERT_EQ(w.Plot.NoPointDrag, 6);
  w.Plot.OnMouseMove(w.Px(-0.3 * std::sin(30 * kPdtD)), w.Py(-0.3 * std::cos(30 * kPdtD)));
  w.Plot.OnMouseUpL();
  EXPECT_NEAR(w.Plot.Orient().InstAzim / kPdtD, 30, 1.0);
}

// Each red dot of the azimuth view marks a handle that a press there catches: a tracker's plane rectangle, whose
// corner its own handle 6 replaces, carries none, nor does the steeper of the two seasonal planes. The plane kinds
// show theirs.
TEST(DessinPlan, RedDotsOfTheAzimuthViewAreHandles) {
  struct Case {
    TFieldType Kind;
    bool PlaneDot;
  } const cases[] = {{ftFixedPlane, true},       {ftSeasonalTilt, true},    {ftTrackHorizNSAxis, false},
                     {ftTrackTiltedAxis, false}, {ftTrackHorizAxis, false}, {ftTrackSunShield, false},
                     {ftTrackVertAxis, false},   {ftTrackTwoAxis, false}};
  for (const Case& c : cases) {
    TPdtView v(45);
    TOrientParams o = PdtPlane(30, 20);
    o.SetFieldType(c.Kind);
    o.InstTilt = o.Tilt = o.AxisTilt = 30 * kPdtD;
    o.InstAzim = o.AxisAzim = 20 * kPdtD;
    o.SummerTilt = 15 * kPdtD, o.WinterTilt = 50 * kPdtD;
    o.MinTilt = -40 * kPdtD, o.MaxTilt = 40 * kPdtD, o.MinAzim = -60 * kPdtD, o.MaxAzim = 60 * kPdtD;
    o.MinPhi = -50 * kPdtD, o.MaxPhi = 50 * kPdtD, o.InstPhi = 10 * kPdtD;
    v.Plot.SetOrient(o);
    v.Plot.Paint();
    v.Canvas.Clear();
    v.Plot.PaintAzimut(false);
    int dots = 0;
    for (const TRecordedPrimitive& g : v.Canvas.Items) {
      if (g.Brush.Color != 0x0000FF || g.Points.size() < 2 ||
          (g.Kind != TRecordedKind::rkEllipse && g.Kind != TRecordedKind::rkPolygon))
        continue;
      int x0 = g.Points[0].X, x1 = x0, y0 = g.Points[0].Y, y1 = y0;
      for (const TPixPoint& q : g.Points)
        x0 = std::min(x0, q.X), x1 = std::max(x1, q.X), y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
      const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
      bool handle = false;
      for (int n = 6; n <= 10; ++n)
        handle |= std::hypot(v.Px(v.Plot.HandleX(n)) - cx, v.Py(v.Plot.HandleY(n)) - cy) <= 1.5;
      EXPECT_TRUE(handle) << "kind " << static_cast<int>(c.Kind) << ": a red dot at " << cx << " " << cy;
      ++dots;
    }
    EXPECT_GE(dots, 1) << static_cast<int>(c.Kind);
    if (c.PlaneDot) {
      EXPECT_EQ(dots, 1) << static_cast<int>(c.Kind);
    }
  }
}

// Tracking frames: the handles where the frame's model puts them (hand figures of its rotations), and a drag of
// each handle to a direction about its centre gives that angle, held within its limits.
TOrientParams PdtFrame(TFieldType aKind) {
  TOrientParams o;
  o.SetFieldType(aKind);
  if (aKind == ftTrackFrameNS) {
    o.FrameTilt = 20 * kPdtD, o.InstTilt = 30 * kPdtD, o.MinTilt = -50 * kPdtD, o.MaxTilt = 50 * kPdtD;
    o.InstFramePhi = 0, o.FrameMinPhi = -60 * kPdtD, o.FrameMaxPhi = 60 * kPdtD, o.FrameAzim = 15 * kPdtD;
  } else {
    o.InstFrameTilt = 10 * kPdtD, o.FrameMinTilt = -30 * kPdtD, o.FrameMaxTilt = 45 * kPdtD;
    o.InstModulesPhi = 20 * kPdtD, o.MinPhi = -60 * kPdtD, o.MaxPhi = 60 * kPdtD, o.FrameAzim = 10 * kPdtD;
  }
  return o;
}

// A north-south frame's sector of rotation limits, seen along the axis: above its centre in the north, below it
// at a southern site.
TEST(DessinPlan, FrameLimitSectorByHemisphere) {
  for (double lat : {45.0, -33.9}) {
    TPdtView v(lat);
    v.Plot.NoPlot = 2;
    TOrientParams o = PdtFrame(ftTrackFrameNS);
    o.FrameMinPhi = -30 * kPdtD, o.FrameMaxPhi = 30 * kPdtD;
    v.Plot.SetOrient(o);
    v.Plot.Paint();
    const double cy = v.Py(v.Plot.HandleY(11 + 20));
    int sectors = 0;
    for (const TRecordedPrimitive* g : v.Canvas.OfKind(TRecordedKind::rkPolygon)) {
      if (g->Brush.Color != 0x00FF00) continue;
      ++sectors;
      double y = 0;
      for (const TPixPoint& q : g->Points) y += q.Y;
      y /= static_cast<double>(g->Points.size());
      if (lat > 0) {
        EXPECT_LT(y, cy) << lat;
      } else {
        EXPECT_GT(y, cy) << lat;
      }
    }
    EXPECT_GE(sectors, 1) << lat;
  }
}

TEST(DessinPlan, TrackingFrameHandlesWhereTheModelPutsThem) {
  const double c20 = std::cos(20 * kPdtD), s20 = std::sin(20 * kPdtD);
  TPdtView v(45);
  v.Plot.SetOrient(PdtFrame(ftTrackFrameNS));
  v.Plot.Paint();
  // Tilt view: the axis end (1.1, 0, 0) raised by the frame's 20 deg; the first table's far corner (0.03 + 0.26
  // cos 30, 0.26 sin 30) raised with it.
  EXPECT_NEAR(v.Plot.HandleX(1), 1.1 * c20, 1e-6);
  EXPECT_NEAR(v.Plot.HandleY(1), 1.1 * s20, 1e-6);
  const double x4 = 0.03 + 0.26 * std::cos(30 * kPdtD), z4 = 0.26 * std::sin(30 * kPdtD);
  EXPECT_NEAR(v.Plot.HandleX(4), c20 * x4 - s20 * z4, 1e-6);
  EXPECT_NEAR(v.Plot.HandleY(4), c20 * z4 + s20 * x4, 1e-6);
  // Azimuth view: the axis end seen from above, turned by 15 deg (page x = model y, page y = model x - 0.45).
  EXPECT_NEAR(v.Plot.HandleX(6), -1.1 * c20 * std::sin(15 * kPdtD), 1e-6);
  EXPECT_NEAR(v.Plot.HandleY(6), 1.1 * c20 * std::cos(15 * kPdtD) - 0.45, 1e-6);
  // Axis view: the frame's normal (0, 0, 1.1 x 0.26), raised by the frame tilt: its height times cos 20.
  v.Plot.NoPlot = 2;
  v.Plot.Paint();
  EXPECT_NEAR(v.Plot.HandleX(11), 0, 1e-6);
  EXPECT_NEAR(v.Plot.HandleY(11), 1.1 * 0.26 * c20, 1e-6);
  EXPECT_EQ(v.Plot.Orient().FrameAzim, 15 * kPdtD);  // the model's turn for the view is not kept
  // The frame's rotation limits as a filled lime sector.
  size_t lime = 0;
  for (const TRecordedPrimitive* g : v.Canvas.OfKind(TRecordedKind::rkPolygon)) lime += g->Brush.Color == 0x00FF00;
  EXPECT_GE(lime, 1u);

  // East-west frame: the tables' normal (0, -0.275, 1.5 x 0.22) turned by 20 deg about the axis across them, then
  // with the frame tilted by 10 deg about its own axis (its foot at height -0.275 sin 10).
  TPdtView e(45);
  e.Plot.NoPlot = 2;
  e.Plot.SetOrient(PdtFrame(ftTrackFrameEW));
  e.Plot.Paint();
  const double c10 = std::cos(10 * kPdtD), s10 = std::sin(10 * kPdtD);
  EXPECT_NEAR(e.Plot.HandleX(4), -0.33 * std::sin(20 * kPdtD), 1e-6);
  EXPECT_NEAR(e.Plot.HandleY(4), -0.275 * s10 + c10 * 0.33 * std::cos(20 * kPdtD), 1e-6);
  EXPECT_NEAR(e.Plot.HandleY(4 + 20), -0.275 * s10, 1e-6);
  // Tilt view: the frame's normal, 0.3 x 0.65 x 1.15 long, turned by 10 deg.
  e.Plot.NoPlot = 1;
  e.Plot.Paint();
  EXPECT_NEAR(e.Plot.HandleX(11), -0.3 * 0.7475 * s10, 1e-6);
  EXPECT_NEAR(e.Plot.HandleY(11), 0.3 * 0.7475 * c10, 1e-6);
  // Beyond -80..10 deg of rotation the north-south frame hides its tables' handles.
  TOrientParams hidden = PdtFrame(ftTrackFrameNS);
  hidden.InstFramePhi = 30 * kPdtD;
  v.Plot.NoPlot = 1;
  v.Plot.SetOrient(hidden);
  v.Plot.Paint();
  EXPECT_EQ(v.Plot.HandleX(4), 1000);
  EXPECT_NE(v.Plot.HandleX(1), 1000);
}

TEST(DessinPlan, TrackingFrameDrags) {
  struct Case {
    TFieldType Kind;
    int NoPlot, Handle;
    double LatDeg, DragDeg, WantDeg;
    double TOrientParams::*Field;
  } const cases[] = {
      {ftTrackFrameNS, 1, 1, 45, 35, 35, &TOrientParams::FrameTilt},
      {ftTrackFrameNS, 1, 1, 45, -20, 0, &TOrientParams::FrameTilt},
      {ftTrackFrameNS, 1, 4, 45, 40, 40, &TOrientParams::InstTilt},
      {ftTrackFrameNS, 1, 4, 45, 70, 50, &TOrientParams::InstTilt},
      {ftTrackFrameNS, 1, 2, 45, -30, -30, &TOrientParams::MinTilt},
      {ftTrackFrameNS, 1, 6, 45, -25, -25, &TOrientParams::FrameAzim},
      {ftTrackFrameNS, 1, 6, -30, 40, 40, &TOrientParams::FrameAzim},
      {ftTrackFrameNS, 2, 11, 45, 30, 30, &TOrientParams::InstFramePhi},
      {ftTrackFrameNS, 2, 11, 45, 80, 60, &TOrientParams::InstFramePhi},
      {ftTrackFrameNS, 2, 12, 45, -40, -40, &TOrientParams::FrameMinPhi},
      {ftTrackFrameNS, 2, 12, 45, 20, 0, &TOrientParams::FrameMinPhi},
      {ftTrackFrameEW, 1, 11, 45, 30, 30, &TOrientParams::InstFrameTilt},
      {ftTrackFrameEW, 1, 11, 45, 60, 45, &TOrientParams::InstFrameTilt},
      {ftTrackFrameEW, 1, 13, 45, 20, 20, &TOrientParams::FrameMaxTilt},
      {ftTrackFrameEW, 2, 4, 45, -45, -45, &TOrientParams::InstModulesPhi},
      {ftTrackFrameEW, 2, 4, 45, -80, -60, &TOrientParams::InstModulesPhi},
      {ftTrackFrameEW, 2, 3, 45, 30, 30, &TOrientParams::MaxPhi},
      {ftTrackFrameEW, 1, 6, 45, 50, 50, &TOrientParams::FrameAzim},
      {ftTrackFrameEW, 1, 6, -30, -35, -35, &TOrientParams::FrameAzim},
  };
  for (const Case& c : cases) {
    TPdtView v(c.LatDeg);
    v.Plot.NoPlot = c.NoPlot;
    v.Plot.SetOrient(PdtFrame(c.Kind));
    v.Plot.Paint();
    const int h = c.Handle;
    // The handle's own view painted last, as a press finds it.
    if (c.NoPlot == 1 && h == 6) v.Plot.PaintAzimut(false);
    else if (c.NoPlot == 1) v.Plot.PaintTilt(false);
    const double hx = v.Plot.HandleX(h), hy = v.Plot.HandleY(h);
    const double cx = v.Plot.HandleX(h + 20), cy = v.Plot.HandleY(h + 20);
    v.Plot.OnMouseDown(v.Px(hx), v.Py(hy));
    ASSERT_EQ(v.Plot.NoPointDrag, h) << c.Kind << " " << h;
    // The direction of the angle about the handle's centre: a tilt from the horizontal, a rotation from the upward
    // normal (positive to the left), an azimuth from the view's up (the frame's axis turned by SgnLat x azimuth).
    const double a = c.DragDeg * kPdtD, sgn = c.LatDeg < 0 ? -1 : 1;
    double dx = std::cos(a), dy = std::sin(a);
    if (h >= 11 || (c.Kind == ftTrackFrameEW && h <= 4)) dx = -std::sin(a), dy = std::cos(a);
    if (h == 6) dx = (c.Kind == ftTrackFrameNS ? -1 : 1) * std::sin(sgn * a), dy = std::cos(sgn * a);
    v.Plot.OnMouseMove(v.Px(cx + 0.2 * dx), v.Py(cy + 0.2 * dy));
    v.Plot.OnMouseUpL();
    EXPECT_NEAR(v.Plot.Orient().*c.Field / kPdtD, c.WantDeg, 1.5) << c.Kind << " handle " << h << " " << c.DragDeg;
  }
}

}  // namespace
}  // namespace tarvik
