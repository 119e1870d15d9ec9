// Geometry of planes against hand figures (angle between normals, a plane tilted on a sloping base), and the
// split of a measured beam into horizontal global and diffuse against the published Erbs correlation.
#include <gtest/gtest.h>

#include <cmath>

#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

constexpr double kR = 3.14159265358979323846 / 180.0;

TEST(PlaneGeometry, AngleBetweenPlanesAndTiltOnASlope) {
  struct Case {
    const char* what;
    double t1, a1, t2, a2;  // degrees
    double angle;           // degrees, hand figure
  };
  const Case cases[] = {
      {"same plane", 30, 0, 30, 0, 0},
      {"horizontal and vertical", 0, 0, 90, 0, 90},
      {"30 deg facing each other", 30, 0, 30, 180, 60},
      {"east and west 30 deg", 30, -90, 30, 90, 60},
      // Normals (sin45, 0, cos45) and (0, sin45, cos45): cos = 1/2.
      {"45 deg south and west", 45, 0, 45, 90, 60},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AngBetweenPlanes(c.t1 * kR, c.a1 * kR, c.t2 * kR, c.a2 * kR) / kR, c.angle, 1e-6) << c.what;
  // A plane tilted 30 deg along a 20 deg slope line: cos t = cos 20 x cos 30 = 0.81380, t = 35.531 deg, whatever
  // its azimuth on the base.
  EXPECT_NEAR(TiltBaseSlope(30 * kR, 0, 20 * kR) / kR, 35.531, 0.001);
  EXPECT_NEAR(TiltBaseSlope(30 * kR, 1.0, 20 * kR) / kR, 35.531, 0.001);
  EXPECT_NEAR(TiltBaseSlope(0, 0, 20 * kR) / kR, 20.0, 1e-9);
  // Its azimuth: the base's, turned by atan2(sin 20 x cos 30, sin 30) = 30.64 deg toward the hemisphere's side.
  EXPECT_NEAR(AzimBaseSlope(30 * kR, 10 * kR, 20 * kR, 1) / kR, 10 + 30.64, 0.01);
  EXPECT_NEAR(AzimBaseSlope(30 * kR, 10 * kR, 20 * kR, -1) / kR, 10 - 30.64, 0.01);
}

TEST(PlaneGeometry, BeamSplitFollowsTheErbsCorrelation) {
  TGeoSite site;
  site.Latitude = 36.1 * kR;  // Greensboro
  site.Longitude = -79.9 * kR;
  site.TimeZone = -5;
  TOrientParams flat;
  flat.SetFieldType(ftHorizontal);
  double g = -1, d = -1;
  // Night, and a sun below 2 degrees: nothing.
  EXPECT_EQ(TOrientCalc::GetGlobDiffHor_FromDNI(flat, site, TDate{21, 6, 21, 2, 0, 0}, 700, g, d), 0);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(d, 0);
  for (double dni : {300.0, 600.0, 850.0}) {
    const TDate noon{21, 6, 21, 13, 0, 0};
    const TSunGeom sun(site, noon, site.HLeg);
    ASSERT_GT(sun.HSolR, 60 * kR);
    TOrientCalc::GetGlobDiffHor_FromDNI(flat, site, noon, dni, g, d);
    // The beam part of the global gives back the measured beam (within the 1 % the diffuse steps leave).
    EXPECT_NEAR((g - d) / sun.SinHSol / dni, 1.0, 0.011) << dni;
    // Erbs, Klein and Duffie (1982): diffuse fraction of the clearness index kt = G / (G0n sin h).
    const double kt = g / (sun.SolarConst * sun.SinHSol);
    const double fd = kt <= 0.22   ? 1 - 0.09 * kt
                      : kt <= 0.8 ? 0.9511 - 0.1604 * kt + 4.388 * kt * kt - 16.638 * std::pow(kt, 3) +
                                        12.336 * std::pow(kt, 4)
                                  : 0.165;
    EXPECT_NEAR(d, fd * g, 1.5) << dni;  // the diffuse is raised by whole W/m2 at most to meet the beam
  }
}

// The profile angle, tan p = tan h / cos(az - ref): h = 30 deg, 60 deg off the reference gives atan(0.57735 / 0.5) =
// 49.1066 deg, the same sun behind the plane 180 - 49.1066; square to the reference 90 deg; a sun at or below the
// horizon 0. The form from sines and cosines gives the same.
TEST(PlaneGeometry, ProfileAngleFromAnglesAndFromTheirSinesAndCosines) {
  constexpr double kD = kDegToRad;
  struct Case {
    double h, az, ref, expected;  // deg
  } cases[] = {
      {30, 60, 0, 49.1066}, {30, 120, 0, 130.8934}, {30, -60, 0, 49.1066}, {30, 100, 10, 90.0},
      {0, 20, 0, 0.0},      {-5, 20, 0, 0.0},       {89.9, 170, -10, 90.1}, {45, 0, 0, 45.0},
  };
  for (const Case& c : cases) {
    const double h = c.h * kD, d = (c.az - c.ref) * kD;
    EXPECT_NEAR(ProfileAngle(h, c.az * kD, c.ref * kD) / kD, c.expected, 1e-4) << c.h << " " << c.az;
    EXPECT_NEAR(ProfileAngleOfTrig(std::sin(h), std::cos(h), std::cos(d)), ProfileAngle(h, c.az * kD, c.ref * kD),
                1e-12)
        << c.h << " " << c.az;
  }
}

}  // namespace
}  // namespace tarvik
