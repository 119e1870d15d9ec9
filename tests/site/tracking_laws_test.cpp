// Tracking laws, backtracking and row shading, checked against closed forms published for single-axis trackers
// (true tracking and true backtracking: Lorenzo, Narvarte and Munoz 2011, Anderson and Mikofski 2020) and
// against hand geometry of rows.
#include <gtest/gtest.h>

#include <cmath>

#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/tracking_laws.h"

namespace tarvik {
namespace {

constexpr double kD = kOrDeg;
constexpr double kR = 3.14159265358979323846 / 180.0;

// Sun direction in (toward the equator, toward the west, up).
struct V3 {
  double x, y, z;
};
V3 SunVec(double h, double az) { return {std::cos(h) * std::cos(az), std::cos(h) * std::sin(az), std::sin(h)}; }
V3 Normal(double tilt, double az) { return {std::sin(tilt) * std::cos(az), std::sin(tilt) * std::sin(az), std::cos(tilt)}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// True-tracking rotation of a horizontal N-S axis (positive toward the west) and its true backtracking for a
// ground cover ratio, flat ground.
double TrueTracking(double h, double az) { return std::atan2(std::cos(h) * std::sin(az), std::sin(h)); }
double TrueBacktracking(double h, double az, double gcr) {
  const double t = TrueTracking(h, az);
  const double c = std::fabs(std::cos(t)) / gcr;
  if (c >= 1) return t;
  return t - (t < 0 ? -1 : 1) * std::acos(c);
}

TOrientParams NSTracker(bool backtracking, double pitch, double width) {
  TOrientParams o;
  o.SetFieldType(ftTrackHorizNSAxis);
  o.MinPhi = -90 * kR;
  o.MaxPhi = 90 * kR;
  o.UsesBacktracking = backtracking;
  o.Pitch = pitch;
  o.CollectorWidth = width;
  o.LeftBandWidth = o.RightBandWidth = 0;
  return o;
}

TEST(TrackingLaws, HorizontalNSAxisFollowsTheClosedFormWithAndWithoutBacktracking) {
  // Pitch 5 m, width 2 m: the law keeps 1 cm of margin on the width, so its ratio is 2.01 / 5.
  const double gcr = 2.01 / 5.0;
  struct Case {
    double h, az;
  } cases[] = {{60, 10}, {40, -50}, {25, 80}, {12, -95}, {5, 100}, {3, -110}, {30, 0.5}};
  for (const Case& c : cases) {
    const double h = c.h * kR, az = c.az * kR;
    TOrientParams free = NSTracker(false, 5, 2), bt = NSTracker(true, 5, 2);
    TOrientCalc::OrientTracker(free, h, az);
    TOrientCalc::OrientTracker(bt, h, az);
    EXPECT_NEAR(free.InstPhi, TrueTracking(h, az), 1e-6) << c.h << "/" << c.az;
    EXPECT_NEAR(bt.InstPhi, TrueBacktracking(h, az, gcr), 1e-6) << c.h << "/" << c.az;
    // The plane of a true tracker faces the sun's projection: its normal, the sun and the axis are coplanar.
    const V3 n = Normal(free.InstTilt, free.InstAzim), s = SunVec(h, az);
    EXPECT_NEAR(n.y * s.z - n.z * s.y, 0.0, 1e-9);
  }
}

TEST(TrackingLaws, UnlimitedRowsBacktrackTheWorkedExample) {
  // Pitch 5 m, width 2 m, no bands, profile angle 20 degrees: phi = -70, W = 2.01, k = cos 70 x 5 / 2.01.
  TOrientParams o;
  o.SetFieldType(ftUnlimTracking);
  o.NSheds = 10;
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.LeftBandWidth = o.RightBandWidth = 0;
  o.MinPhi = -90 * kD;
  o.MaxPhi = 90 * kD;
  o.UsesBacktracking = true;
  const double phi = TOrientCalc::PhiUnlimTracker(o, 20 * kD, true);
  EXPECT_NEAR(phi / kR, -70.0 + (std::asin(std::cos(70 * kR) * 5 / 2.01) / kR - 90) * -1, 0.01);
  EXPECT_NEAR(phi / kR, -38.30, 0.05);
  EXPECT_TRUE(o.InstBacktrackingApplied);
  // An unlimited field (no number of rows given) backtracks as well.
  o.NSheds = 0;
  EXPECT_NEAR(TOrientCalc::PhiUnlimTracker(o, 20 * kD, true) / kR, -38.30, 0.05);
  EXPECT_TRUE(o.InstBacktrackingApplied);
  // One row alone never backtracks; a sun in the axis' vertical plane leaves the rows flat.
  o.NSheds = 1;
  EXPECT_NEAR(TOrientCalc::PhiUnlimTracker(o, 20 * kD, true) / kR, -70.0, 0.01);
  EXPECT_FALSE(o.InstBacktrackingApplied);
  o.NSheds = 10;
  EXPECT_NEAR(TOrientCalc::PhiUnlimTracker(o, kOrHalfPi, true), 0.0, 1e-9);
  EXPECT_NEAR(o.InstTilt, 0.0, 1e-9);
  EXPECT_NEAR(o.InstAzim, kOrHalfPi, 1e-9);  // AxisAzim + pi/2
  // Backtracking starts where the row's shadow reaches the next row: cos phi = W / pitch.
  EXPECT_NEAR(std::fabs(TOrientCalc::BackTrackingLimitAngle(o, false)) / kR, std::acos(2.01 / 5) / kR, 0.1);
  EXPECT_NEAR(TOrientCalc::BackTrackingLimitAngle(o, true) / kR, std::acos(2.01 / 5) / kR, 0.1);
  EXPECT_TRUE(o.UsesBacktracking);  // given back as it was
}

TEST(TrackingLaws, TiltedAxisFacesTheSunsProjection) {
  // An axis tilted 20 degrees toward the equator: the plane normal is perpendicular to the axis, and the sun
  // lies in the plane of the normal and the axis, so cos(incidence) = sqrt(1 - (sun . axis)^2).
  TOrientParams o;
  o.SetFieldType(ftTrackTiltedAxis);
  o.AxisTilt = 20 * kD;
  o.MinPhi = -90 * kD;
  o.MaxPhi = 90 * kD;
  const V3 axis{std::cos(20 * kD), 0, std::sin(20 * kD)};  // rising toward the pole means pointing up from it
  const V3 axisUp{-axis.x, 0, axis.z};
  for (auto [h, az] : {std::pair{50.0, 20.0}, {30.0, -60.0}, {15.0, 95.0}}) {
    TOrientCalc::OrientTracker(o, h * kR, az * kR);
    const V3 n = Normal(o.InstTilt, o.InstAzim), s = SunVec(h * kR, az * kR);
    const double sa = Dot(s, axisUp);
    EXPECT_NEAR(Dot(n, axisUp), 0.0, 1e-6) << h << "/" << az;
    EXPECT_NEAR(Dot(n, s), std::sqrt(1 - sa * sa), 1e-6) << h << "/" << az;
  }
}

// The same ideal tracking for an axis turned off the meridian, on both hemispheres: the southern sign turns the
// frame of the law, never the plane it gives in the site's own azimuths.
TEST(TrackingLaws, TiltedAxisTurnedOffTheMeridianOnBothHemispheres) {
  for (double sgnLat : {1.0, -1.0}) {
    TOrientParams o;
    o.SetFieldType(ftTrackTiltedAxis);
    o.AxisTilt = 20 * kD;
    o.AxisAzim = 30 * kD;
    o.MinPhi = -90 * kD;
    o.MaxPhi = 90 * kD;
    const double a = o.AxisTilt, A = o.AxisAzim;
    const V3 axisUp{-std::cos(a) * std::cos(A), -std::cos(a) * std::sin(A), std::sin(a)};
    for (auto [h, az] : {std::pair{50.0, 20.0}, {30.0, -60.0}, {15.0, 95.0}}) {
      TOrientCalc::OrientTracker(o, h * kR, az * kR, sgnLat);
      const V3 n = Normal(o.InstTilt, o.InstAzim), s = SunVec(h * kR, az * kR);
      const double sa = Dot(s, axisUp);
      EXPECT_NEAR(Dot(n, axisUp), 0.0, 1e-6) << sgnLat << ": " << h << "/" << az;
      EXPECT_NEAR(Dot(n, s), std::sqrt(1 - sa * sa), 1e-6) << sgnLat << ": " << h << "/" << az;
    }
  }
}

TEST(TrackingLaws, OtherKindsAndTheNightRule) {
  const double h = 35 * kR, az = 40 * kR;
  // Two axes: normal incidence; below 1 degree the default tilt facing the equator.
  TOrientParams two;
  two.SetFieldType(ftTrackTwoAxis);
  TOrientCalc::OrientTracker(two, h, az);
  EXPECT_NEAR(Dot(Normal(two.InstTilt, two.InstAzim), SunVec(h, az)), 1.0, 1e-9);
  TOrientCalc::OrientTracker(two, 0.5 * kR, az);
  EXPECT_NEAR(two.InstTilt, 30 * kD, 1e-12);
  EXPECT_NEAR(two.InstAzim, 0.0, 1e-12);
  // Horizontal E-W axis: the normal stays in the meridian plane and meets the sun's projection on it.
  TOrientParams ew;
  ew.SetFieldType(ftTrackHorizAxis);
  TOrientCalc::OrientTracker(ew, h, az);
  const V3 s = SunVec(h, az);
  EXPECT_NEAR(Dot(Normal(ew.InstTilt, ew.InstAzim), s), std::sqrt(1 - s.y * s.y), 1e-9);
  // Vertical axis: the azimuth follows the sun within its limits, even at night; the tilt stays.
  TOrientParams vert;
  vert.SetFieldType(ftTrackVertAxis);
  TOrientCalc::OrientTracker(vert, -0.3, 150 * kR);
  EXPECT_NEAR(vert.InstAzim, 120 * kD, 1e-12);
  EXPECT_NEAR(vert.InstTilt, 30 * kD, 1e-12);
  // Single axis at night: at rest, tilt of the axis.
  TOrientParams ns = NSTracker(true, 5, 2);
  TOrientCalc::OrientTracker(ns, 0.5 * kR, 80 * kR);
  EXPECT_NEAR(ns.InstPhi, 0.0, 1e-12);
  EXPECT_NEAR(ns.InstTilt, 0.0, 1e-9);
  // An axis at 89 degrees or more turns with the sun's azimuth.
  TOrientParams pole;
  pole.SetFieldType(ftTrackTiltedAxis);
  pole.AxisTilt = 89.5 * kD;
  pole.MinPhi = -180 * kD;
  pole.MaxPhi = 180 * kD;
  TOrientCalc::OrientTracker(pole, h, az);
  EXPECT_NEAR(pole.InstPhi, az, 1e-12);
  // Rotation limits.
  TOrientParams lim = NSTracker(false, 0, 0);
  lim.MinPhi = -45 * kD;
  lim.MaxPhi = 45 * kD;
  TOrientCalc::OrientTracker(lim, 10 * kR, 90 * kR);
  EXPECT_NEAR(lim.InstPhi, 45 * kD, 1e-12);
  EXPECT_TRUE(lim.InstPhiLimitActive);
}

TEST(TrackingLaws, FramesGiveAPlaneFacingTheSunWithinTheirLimits) {
  const double h = 40 * kR, az = -30 * kR;
  for (TFieldType k : {ftTrackFrameNS, ftTrackFrameEW}) {
    TOrientParams o;
    o.SetFieldType(k);
    if (k == ftTrackFrameNS) {
      o.MinTilt = -80 * kD;
      o.FrameMinPhi = -80 * kD;
      o.FrameMaxPhi = 80 * kD;
    } else {
      o.FrameMinTilt = -80 * kD;
      o.MinPhi = -80 * kD;
      o.MaxPhi = 80 * kD;
    }
    TOrientCalc::OrientTracker(o, h, az);
    EXPECT_NEAR(Dot(Normal(o.InstTilt, o.InstAzim), SunVec(h, az)), 1.0, 1e-6) << static_cast<int>(k);
    if (k == ftTrackFrameEW) {
      // The record keeps the modules' rotation on the frame, as the plane does, not the frame tilt again.
      TTrackGeom g = TOrientCalc::GeomOf(o);
      g.RecordForm = false;
      RunTrackingLaw(g, h, az);
      EXPECT_NEAR(o.InstModulesPhi, g.InclModR, 1e-12);
      EXPECT_NEAR(o.InstFrameTilt, g.InclFrR, 1e-12);
      EXPECT_GT(std::fabs(o.InstModulesPhi - o.InstFrameTilt), 0.1);
    }
  }
}

TEST(RowShading, ShedsLimitAngleAndFractionsOfTheHandExample) {
  // Sheds tilted 30 degrees, 1 m wide without bands, 2 m apart.
  TShedGeom s;
  s.Kind = ftSheds;
  s.Tilt = 30 * kR;
  s.LargCapt = 1;
  s.Pitch = 2;
  s.NSheds = 4;
  EXPECT_NEAR(ShedLimitProfileAngle(s, 2, false) / kR, std::atan(0.5 / (2 - std::cos(30 * kR))) / kR, 1e-9);
  EXPECT_NEAR(ShedLimitProfileAngle(s, 2, false) / kR, 23.8, 0.05);
  // At a profile angle of 10 degrees the top of a row throws its shadow up the next one: the shaded length
  // along the row is W - pitch / (sin t / tan p + cos t) (W with the 1 cm margin).
  const double f = ShedShadedFraction(s, 0, 0, 10 * kR, false);
  EXPECT_NEAR(f, (1.01 - 2 / (0.5 / std::tan(10 * kR) + std::cos(30 * kR))) * 3.0 / 4.0, 1e-9);
  EXPECT_NEAR(f / 0.75, 0.47, 0.005);
  // Above the limit angle nothing; one row alone never; a sun below 0.5 degree shades the whole row.
  EXPECT_EQ(ShedShadedFraction(s, 0, 0, 30 * kR, false), 0.0);
  s.NSheds = 1;
  EXPECT_EQ(ShedShadedFraction(s, 0, 0, 10 * kR, false), 0.0);
  s.NSheds = 4;
  EXPECT_NEAR(ShedShadedFraction(s, 0.3 * kR, 0, 0, false), 0.75, 1e-12);
}

TEST(RowShading, ElectricalEffectLosesWholeStrings) {
  // Two strings across a 2 m row of 0.156 m cells.
  struct Case {
    double shadedWidth, expected;
  } cases[] = {{0.1, 0.1 / (2 * 0.156)}, {0.5, 0.5}, {1.1, 0.5 + 0.1 / (2 * 0.156)}};
  for (const Case& c : cases) {
    TShedGeom s;
    s.Kind = ftSheds;
    s.Tilt = 30 * kR;
    s.LargCapt = 2;
    s.Pitch = 4;
    s.NStringLarg = 2;
    s.LargCell = 0.156;
    // The profile angle whose geometric shading is the wanted width.
    const double w = 2.01, t = 30 * kR;
    const double target = (w - c.shadedWidth);  // = pitch / (sin t / tan p + cos t)
    const double p = std::atan(std::sin(t) / (s.Pitch / target - std::cos(t)));
    EXPECT_NEAR(ShedShadedFraction(s, 0, 0, p, false), c.shadedWidth / 2, 1e-9);
    EXPECT_NEAR(ShedShadedFraction(s, 0, 0, p, true), c.expected, 1e-9) << c.shadedWidth;
  }
}

}  // namespace
}  // namespace tarvik
