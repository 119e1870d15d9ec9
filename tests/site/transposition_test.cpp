#include "site/transposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

constexpr double kDeg = kDegToRad;

// Sun at 60 deg height straight in front of a 30 deg plane (incidence 0), GH 800, DH 200.
TTranspositionInput FacingSun() {
  TTranspositionInput in;
  in.GlobH = 800;
  in.DiffH = 200;
  in.SunHeight = 60 * kDeg;
  in.SunAzimuth = 0;
  in.Tilt = 30 * kDeg;
  in.PlaneAzimuth = 0;
  in.Albedo = 0.2;
  in.ExtraNormal = 1367;
  in.AirMass = 1.153992;  // Kasten and Young at 60 deg
  return in;
}

TEST(Transposition, HayByHand) {
  // Beam normal 600 / sin 60 = 692.82; anisotropy 692.82 / 1367 = 0.50682; circumsolar on the
  // horizontal 101.36, on the plane 101.36 / sin 60 = 117.04; isotropic 98.64 x (1 + cos 30) / 2 =
  // 92.03; albedo 0.2 x 800 x (1 - cos 30) / 2 = 10.72; total 912.61.
  TTranspositionResult r;
  TransposeHay(FacingSun(), r);
  EXPECT_NEAR(r.BeamH, 600, 1e-9);
  EXPECT_NEAR(r.BeamN, 692.82, 0.01);
  EXPECT_NEAR(r.BeamT, 692.82, 0.01);
  EXPECT_NEAR(r.CircSolH, 101.36, 0.01);
  EXPECT_NEAR(r.CircSolT, 117.04, 0.01);
  EXPECT_NEAR(r.DiffIsoT, 92.03, 0.01);
  EXPECT_NEAR(r.AlbT, 10.72, 0.01);
  EXPECT_EQ(r.HorizonT, 0.0);
  EXPECT_NEAR(r.GlobT, 912.61, 0.01);
  EXPECT_EQ(r.TranspositionAlgorithm, trCircSolSeparate);
  // With the circumsolar counted in the diffuse, the total is the same.
  TTranspositionResult w;
  TransposeHay(FacingSun(), w, trCircSolWithDiff);
  EXPECT_EQ(w.CircSolT, 0.0);
  EXPECT_NEAR(w.DiffIsoT, 92.03 + 117.04, 0.02);
  EXPECT_NEAR(w.GlobT, r.GlobT, 1e-9);
  EXPECT_EQ(w.TranspositionAlgorithm, trCircSolWithDiff);
}

TEST(Transposition, PerezByHand) {
  // Zenith 30 deg: clearness ((200 + 692.82) / 200 + 1.041 Z^3) / (1 + 1.041 Z^3) = 4.0137 -> bin 6;
  // brightness 200 x 1.154 / 1367 = 0.16884; F1 = 1.132 - 1.237 x 0.16884 - 0.412 x 0.5236 = 0.70743,
  // F2 = 0.288 - 0.823 x 0.16884 + 0.056 x 0.5236 = 0.17837.  On the plane: isotropic
  // 200 x 0.29257 x 0.93301 = 54.59, circumsolar 200 x 0.70743 x 1 / cos 30 = 163.37, horizon band
  // 200 x 0.17837 x sin 30 = 17.84; total with beam and albedo 939.34.
  EXPECT_EQ(PerezBin(4.0137), 6);
  TTranspositionResult r;
  TransposePerez(FacingSun(), r);
  EXPECT_NEAR(r.DiffIsoT, 54.59, 0.01);
  EXPECT_NEAR(r.CircSolT, 163.37, 0.01);
  EXPECT_NEAR(r.HorizonT, 17.84, 0.01);
  EXPECT_NEAR(r.HorizonV, 200 * 0.17837, 0.01);
  EXPECT_NEAR(r.DifSIncT, 54.59 + 163.37 + 17.84, 0.02);
  EXPECT_NEAR(r.GlobT, 939.34, 0.02);
}

// Every clearness bin against the all-sites composite coefficients as published (Perez et al. 1990, Solar Energy
// 44(5), table 6): each case puts the sky in one bin and checks the circumsolar and horizon-band fractions.
TEST(Transposition, PerezCoefficientsOfEveryBin) {
  static constexpr double kPublished[8][6] = {
      {-0.008, 0.588, -0.062, -0.060, 0.072, -0.022}, {0.130, 0.683, -0.151, -0.019, 0.066, -0.029},
      {0.330, 0.487, -0.221, 0.055, -0.064, -0.026},  {0.568, 0.187, -0.295, 0.109, -0.152, -0.014},
      {0.873, -0.392, -0.362, 0.226, -0.462, 0.001},  {1.132, -1.237, -0.412, 0.288, -0.823, 0.056},
      {1.060, -1.600, -0.359, 0.264, -1.127, 0.131},  {0.678, -0.327, -0.250, 0.156, -1.377, 0.251},
  };
  const double clearnessInBin[8] = {1.03, 1.15, 1.36, 1.72, 2.37, 3.65, 5.35, 8.0};
  const double zenith = 50 * kDeg, diffH = 150, airMass = 1.5, extra = 1367;
  const double k = 1.041 * zenith * zenith * zenith;
  for (int bin = 0; bin < 8; ++bin) {
    const double beamN = diffH * (clearnessInBin[bin] * (1 + k) - k - 1);
    TTranspositionInput in;
    in.SunHeight = kPi / 2 - zenith;
    in.DiffH = diffH;
    in.GlobH = diffH + beamN * std::sin(in.SunHeight);
    in.Tilt = 0;
    in.ExtraNormal = extra;
    in.AirMass = airMass;
    TTranspositionResult r;
    TransposePerez(in, r);
    const double* c = kPublished[bin];
    const double delta = diffH * airMass / extra;
    const double f1 = std::max(0.0, c[0] + c[1] * delta + c[2] * zenith);
    const double f2 = c[3] + c[4] * delta + c[5] * zenith;
    EXPECT_NEAR(r.DiffIsoH, diffH * (1 - f1), 1e-9) << "bin " << bin + 1;
    EXPECT_NEAR(r.HorizonV, diffH * f2, 1e-9) << "bin " << bin + 1;
  }
}

TEST(Transposition, PerezBinBounds) {
  struct Case {
    double eps;
    int bin;
  } cases[] = {{1.0, 1}, {1.0649, 1}, {1.065, 2}, {1.23, 3}, {1.5, 4}, {1.95, 5}, {2.8, 6}, {4.5, 7}, {6.2, 8}, {50, 8}};
  for (const auto& c : cases) EXPECT_EQ(PerezBin(c.eps), c.bin) << c.eps;
}

TEST(Transposition, HorizontalPlaneGivesBackGlobal) {
  for (double h : {5.0, 30.0, 80.0}) {
    TTranspositionInput in = FacingSun();
    in.Tilt = 0;
    in.SunHeight = h * kDeg;
    in.SunAzimuth = 1.0;
    in.AirMass = AirMassKastenYoung(in.SunHeight);
    TTranspositionResult r;
    for (auto alg : {trCircSolSeparate, trCircSolWithDiff}) {
      TransposeHay(in, r, alg);
      EXPECT_NEAR(r.GlobT, 800, 1e-9) << h;
      TransposePerez(in, r, alg);
      EXPECT_NEAR(r.GlobT, 800, 1e-9) << h;
      EXPECT_NEAR(r.DiffIsoH + r.CircSolH, 200, 1e-9);
    }
  }
}

TEST(Transposition, NoBeamBelowTwoDegreesAndSunBehindPlane) {
  TTranspositionInput in = FacingSun();
  in.SunHeight = 1.5 * kDeg;
  TTranspositionResult r;
  TransposeHay(in, r);
  EXPECT_EQ(r.BeamN, 0.0);
  EXPECT_EQ(r.BeamT, 0.0);
  // All the global is counted as isotropic diffuse: 800 x (1 + cos 30) / 2 + albedo.
  EXPECT_NEAR(r.GlobT, 800 * (1 + std::cos(30 * kDeg)) / 2 + 10.718, 0.01);
  in = FacingSun();
  in.SunAzimuth = kPi;  // sun behind a vertical plane facing the equator
  in.Tilt = 90 * kDeg;
  TransposePerez(in, r);
  EXPECT_EQ(r.BeamT, 0.0);
  EXPECT_EQ(r.CircSolT, 0.0);
  // A negative tilt is the positive tilt facing the other way.
  in = FacingSun();
  TTranspositionResult a, b;
  in.Tilt = -30 * kDeg;
  in.PlaneAzimuth = kPi;
  TransposeHay(in, a);
  TransposeHay(FacingSun(), b);
  EXPECT_NEAR(a.GlobT, b.GlobT, 1e-9);
}

TEST(Transposition, PerezWithoutBeamIsIsotropic) {
  // Sun at 1.5 deg: the beam is dropped and the whole global counts as diffuse; the brightness terms, which grow
  // with the air mass near the horizon, must not brighten the circumsolar or horizon band: 800 x (1 + cos 90) / 2
  // + albedo 0.2 x 800 / 2 = 480 on a vertical plane, however large the air mass.
  TTranspositionInput in = FacingSun();
  in.SunHeight = 1.5 * kDeg;
  in.Tilt = 90 * kDeg;
  for (double airMass : {1.0, 27.0}) {
    in.AirMass = airMass;
    TTranspositionResult r;
    TransposePerez(in, r);
    EXPECT_EQ(r.CircSolT, 0.0);
    EXPECT_EQ(r.HorizonT, 0.0);
    EXPECT_NEAR(r.GlobT, 480.0, 1e-9) << airMass;
  }
}

TEST(Transposition, PerezTakesTheRelativeAirMassAtAnyAltitude) {
  // The site's altitude lowers the pressure-corrected air mass the sun carries, but Perez's fit uses the relative
  // one: a plane gets the same irradiance at sea level and at 2,168 m under the same sky.
  TSunGeom sun(0.8, 0, 0, 0, kDefaultDate);
  sun.HSolR = 25 * kDeg;
  sun.AzSolR = 0.4;
  sun.SolarConst = 1400;
  TGeoSite site;
  TTranspositionInput expected;
  expected.GlobH = 500;
  expected.DiffH = 150;
  expected.SunHeight = sun.HSolR;
  expected.SunAzimuth = sun.AzSolR;
  expected.Tilt = 90 * kDeg;
  expected.Albedo = site.Albedo;
  expected.ExtraNormal = sun.SolarConst;
  expected.AirMass = AirMassKastenYoung(sun.HSolR, 0.0);
  TTranspositionResult want;
  TransposePerez(expected, want);
  for (double altitude : {0.0, 2168.0}) {
    sun.AirMass = AirMassKastenYoung(sun.HSolR, altitude);
    TTranspositionResult r;
    TransposeOrientWithSun(r, 90 * kDeg, 0, true, site, sun, 500, 150);
    EXPECT_NEAR(r.GlobT, want.GlobT, 1e-9) << altitude;
  }
}

TEST(Transposition, ReverseFindsTheHorizontalValues) {
  TTranspositionInput in = FacingSun();
  const double sinh = std::sin(in.SunHeight);
  in.DiffH = DiffusHorErbs_KT(in.GlobH, KT(in.GlobH, sinh, in.ExtraNormal));
  for (bool perez : {false, true}) {
    TTranspositionResult r;
    if (perez)
      TransposePerez(in, r);
    else
      TransposeHay(in, r);
    double gh = 0, dh = 0;
    ASSERT_TRUE(ReverseTranspose(in, r.GlobT, perez, gh, dh));
    EXPECT_NEAR(gh, 800, 0.01);
    EXPECT_NEAR(dh, in.DiffH, 0.01);
  }
  double gh = 1, dh = 1;
  TTranspositionInput night = in;
  night.SunHeight = -5 * kDeg;
  EXPECT_FALSE(ReverseTranspose(night, 500, true, gh, dh));
  EXPECT_EQ(gh, 0.0);
}

// Whatever the sky, the horizontal values found for a plane transpose back to that plane: a measured plane
// irradiance turned into horizontal values and simulated again is the measured one. With the sun behind a steep
// plane a clearer sky gives the plane less (less diffuse, no beam), and a sun below 2 deg gives no beam at all.
TEST(Transposition, ReverseGivesThePlaneBack) {
  struct TCase {
    const char* Name;
    double SunHeightDeg, SunAzimuthDeg, TiltDeg, GlobH;
  } const cases[] = {
      {"sun in front", 60, 0, 30, 800},
      {"sun behind a steep plane, clear", 25, -120, 60, 420},
      {"sun behind a steep plane, hazy", 25, -120, 60, 250},
      {"sun at 1 deg", 1, -110, 30, 12},
  };
  for (const TCase& c : cases)
    for (bool perez : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (perez ? ", Perez" : ", Hay"));
      TTranspositionInput in = FacingSun();
      in.SunHeight = c.SunHeightDeg * kDeg;
      in.SunAzimuth = c.SunAzimuthDeg * kDeg;
      in.Tilt = c.TiltDeg * kDeg;
      in.GlobH = c.GlobH;
      in.DiffH = DiffusHorErbs_KT(c.GlobH, KT(c.GlobH, std::sin(in.SunHeight), in.ExtraNormal));
      TTranspositionResult r;
      perez ? TransposePerez(in, r) : TransposeHay(in, r);
      ASSERT_GT(r.GlobT, 0);
      double gh = 0, dh = 0;
      ASSERT_TRUE(ReverseTranspose(in, r.GlobT, perez, gh, dh));
      TTranspositionInput back = in;
      back.GlobH = gh;
      back.DiffH = dh;
      TTranspositionResult again;
      perez ? TransposePerez(back, again) : TransposeHay(back, again);
      EXPECT_NEAR(again.GlobT, r.GlobT, 1e-4 * r.GlobT);
      EXPECT_LE(gh, c.GlobH + 1e-3);  // the least sky that gives it
    }
  // A plane no sky gives (more than the clearest sky sends onto it) keeps the nearest: the most a sky gives it.
  TTranspositionInput in = FacingSun();
  in.SunHeight = 30 * kDeg;
  double gh = 0, dh = 0;
  ASSERT_TRUE(ReverseTranspose(in, 3000, false, gh, dh));
  const double sinh = std::sin(in.SunHeight);
  TTranspositionInput back = in;
  back.GlobH = gh;
  back.DiffH = dh;
  TTranspositionResult got;
  TransposeHay(back, got);
  for (double kt : {0.3, 0.6, 0.9, 1.2}) {
    TTranspositionInput other = in;
    other.GlobH = kt * in.ExtraNormal * sinh;
    other.DiffH = DiffusHorErbs_KT(other.GlobH, KT(other.GlobH, sinh, in.ExtraNormal));
    TTranspositionResult r;
    TransposeHay(other, r);
    EXPECT_GE(got.GlobT, r.GlobT - 1e-6) << kt;
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The sky split once for many planes gives, on each plane, what the model transposing onto that plane alone gives:
// both models, a high and a low sun, a clear and an overcast hour, planes from horizontal to facing the ground.
TEST(Transposition, SkySplitOnceAnHourMatchesThePlaneByPlaneModel) {
  TGeoSite site;
  site.Latitude = 46 * kDegToRad;
  site.Longitude = 6 * kDegToRad;
  site.TimeZone = 1;
  site.HLeg = false;
  site.Albedo = 0.25;
  struct THour {
    TDate Date;
    double GlobH, DiffH;
  };
  for (const THour& hour : {THour{{90, 6, 21, 12, 0, 0}, 900, 120}, THour{{90, 12, 10, 9, 0, 0}, 150, 140},
                            THour{{90, 3, 21, 7, 0, 0}, 60, 25}, THour{{90, 9, 1, 17, 0, 0}, 300, 300}}) {
    const TSunGeom sun(site, hour.Date, false);
    for (const bool perez : {false, true}) {
      TSkySplit sky;
      SplitSky(sky, perez, site, sun, hour.GlobH, hour.DiffH);
      for (const double tiltDeg : {0.0, 20.0, 45.0, 90.0, 150.0})
        for (const double azDeg : {-180.0, -60.0, 0.0, 45.0, 120.0}) {
          TPlaneTrig plane;
          plane.Set(tiltDeg * kDegToRad, azDeg * kDegToRad);
          TTranspositionResult once, alone;
          TransposeSplitSky(sky, plane, once);
          TransposeOrientWithSun(alone, tiltDeg * kDegToRad, azDeg * kDegToRad, perez, site, sun, hour.GlobH,
                                 hour.DiffH);
          const std::string what = "perez " + std::to_string(perez) + " tilt " + std::to_string(tiltDeg) + " az " +
                                   std::to_string(azDeg) + " hour " + std::to_string(hour.Date.Hour);
          EXPECT_NEAR(once.GlobT, alone.GlobT, 1e-9) << what;
          EXPECT_NEAR(once.DiffIsoT, alone.DiffIsoT, 1e-9) << what;
          EXPECT_NEAR(once.AlbT, alone.AlbT, 1e-9) << what;
          EXPECT_NEAR(once.BeamT, alone.BeamT, 1e-9) << what;
        }
    }
  }
}

}  // namespace
}  // namespace tarvik
