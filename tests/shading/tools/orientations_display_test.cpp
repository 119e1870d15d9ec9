#include <gtest/gtest.h>

#include <cmath>

#include "shading/tools/orientations_display.h"

namespace tarvik {
namespace {

constexpr double kOdDeg = M_PI / 180;

TEST(OrientationsDisplay, TiltAndAzimuthOfAPlane) {
  TOrientationsDisplay d;
  // A new display shows every tilt and azimuth item and no angle item, all white.
  EXPECT_EQ(d.TiltVisible(), kAllOTItems);
  EXPECT_EQ(d.AzimuthVisible(), kAllOTItems);
  EXPECT_EQ(d.AngleVisible(), 0);
  EXPECT_EQ(d.TiltColors[otiAngle].x, 1);
  // Level: no tilt arc, no azimuth arrow, and the normal 90 degrees above the horizontal.
  d.Update(0, 0, 0, 1);
  EXPECT_DOUBLE_EQ(d.TiltArc.Scale, 0);
  EXPECT_DOUBLE_EQ(d.AzimuthArrowScale, 0);
  EXPECT_NE(d.TiltText.find("90.0"), std::string::npos) << d.TiltText;
  // 30.5 degrees towards 20 degrees, no base slope: the arc's radius 0.75 sin 30.5, sweep 59.5 in 59 slices.
  d.Update(30.5 * kOdDeg, 20 * kOdDeg, 0, 1);
  EXPECT_NEAR(d.Tilt, 30.5 * kOdDeg, 1e-9);
  EXPECT_NEAR(d.TiltArc.Scale, 0.75 * std::sin(30.5 * kOdDeg), 1e-9);
  EXPECT_NEAR(d.TiltArc.SweepDeg, 59.5, 1e-4);
  EXPECT_EQ(d.TiltArc.Slices, 59);
  EXPECT_NEAR(d.AzimuthArc.SweepDeg, 20, 1e-4);
  EXPECT_FALSE(d.AzimuthTextAtBottom);
  // A sweep below 2 degrees still takes 2 slices; the southern hemisphere puts the azimuth text at the bottom.
  d.Update(30 * kOdDeg, 1 * kOdDeg, 0, -1);
  EXPECT_EQ(d.AzimuthArc.Slices, 2);
  EXPECT_TRUE(d.AzimuthTextAtBottom);
}

TEST(OrientationsDisplay, AngleBetweenTwoPlanes) {
  TOrientationsDisplay d;
  // Two planes 30 degrees tilted facing opposite ways: their normals 60 degrees apart.
  EXPECT_NEAR(d.UpdateAngle(30 * kOdDeg, 0, 0, 30 * kOdDeg, 180 * kOdDeg, 0, 1), 60 * kOdDeg, 1e-6);
  EXPECT_NE(d.AngleText.find("60.0"), std::string::npos) << d.AngleText;
  d.Changed = false;
  d.SetAngleVisible(OTItem(otiArrow) | OTItem(otiAngle));
  EXPECT_TRUE(d.Changed);
  TOrientationsDisplay::SetColor(d.AngleColors, OTItem(otiAngle) | OTItem(otiArrow), {1, 0, 0, 0.5f});
  EXPECT_EQ(d.AngleColors[otiAngle].y, 0);
  EXPECT_EQ(d.AngleColors[otiArrow].w, 0.5f);
  EXPECT_EQ(d.AngleColors[otiArrowText].y, 1);
}

}  // namespace
}  // namespace tarvik
