// The plane orientation sketch on the recording canvas: the tilt handle at 0.8 (cos t, sin t), the azimuth handle
// at the plane rectangle's corner, drags that set the tilt (held between the ground and the vertical) and give the
// azimuth back when the handle returns to where it was drawn (north and south sites), and the tracker's rotation
// and its limits (never closer than 5 deg) in the axis view.
#include "plot/solar/plane_drawing.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarvik
