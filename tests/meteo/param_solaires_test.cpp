// The solar parameter tool against independent figures: NOAA's fractional-year series for the declination and the
// equation of time, the sun height at solar noon and the day length by hand, the day on a plane that the
// equivalent-latitude rule gives, a diffuse IAM by its own quadrature, and caches that follow the site and plane.
#include "meteo/param_solaires.h"

#include <gtest/gtest.h>

#include <cmath>

#include "meteo/meteo_mens.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kD = kPi / 180;

void SolarSite(TGeoSite& s, double aLatDeg, double aLonDeg, double aTz, bool aLegal) {
  s.SiteName = "Testville";
  s.Latitude = aLatDeg * kD;
  s.Longitude = aLonDeg * kD;
  s.TimeZone = aTz;
  s.HLeg = aLegal;
}

// The Astronomical Almanac's low-precision sun (0.01 degree): its declination at a Julian day number from J2000.
double AlmanacDeclination(double aDaysFromJ2000) {
  const double n = aDaysFromJ2000;
  const double L = 280.460 + 0.9856474 * n, g = (357.528 + 0.9856003 * n) * kD;
  const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kD;
  const double eps = (23.439 - 0.0000004 * n) * kD;
  return std::asin(std::sin(eps) * std::sin(lambda));
}

// NOAA "General Solar Position Calculations": fractional year gamma of the day and hour (UT).
struct TNoaa {
  double Declination, EqTimeMinutes;
};
TNoaa Noaa(int aDayOfYear, double aHourUT) {
  const double g = 2 * kPi / 365 * (aDayOfYear - 1 + (aHourUT - 12) / 24);
  TNoaa r{};
  r.EqTimeMinutes = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                              0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
  r.Declination = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
                  0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  return r;
}

TEST(ParamSolaires, DeclinationAndLegalSolarTimeAgainstNoaa) {
  // Boulder, Colorado (NOAA's own example site), standard time UT-7.
  TGeoSite site; SolarSite(site, 40.0, -105.0, -7, true);
  TParamSolaires ps;
  ps.SetSite(&site);
  // Days from 2000-01-01 12:00 UT to 2026-01-01 00:00 UT.
  constexpr double kJ2026 = 9496.5;
  struct Case {
    int Month, Day;
  } const cases[] = {{1, 15}, {3, 20}, {6, 21}, {9, 23}, {11, 3}, {12, 21}};
  for (const Case& c : cases) {
    ps.DateL = MakeTDate(26, c.Month, c.Day, 12, 0, 0);
    const TNoaa n = Noaa(TDateDayOfYear(ps.DateL), 12 + 7);
    const double days = kJ2026 + TDateDayOfYear(ps.DateL) - 1 + 19.0 / 24;
    EXPECT_NEAR(ps.ValParametre(2), AlmanacDeclination(days), 0.02 * kD) << c.Month << "/" << c.Day;
    // Legal minus solar time: the time zone's meridian against the longitude, less the equation of time.
    const double dlt = -7 - (-105.0) / 15 - n.EqTimeMinutes / 60;
    EXPECT_NEAR(ps.ValParametre(12), dlt, 1.0 / 60) << c.Month << "/" << c.Day;
    EXPECT_EQ(ps.ValParametre(11), TDateDayOfYear(ps.DateL));
  }
}

TEST(ParamSolaires, NoonHeightAndDayLengthByHand) {
  struct Case {
    double Lat;
    int Month, Day;
  } const cases[] = {{45, 6, 21}, {45, 12, 21}, {-33.9, 6, 21}, {60, 3, 20}, {10, 9, 23}};
  for (const Case& c : cases) {
    TGeoSite site; SolarSite(site, c.Lat, 0, 0, false);
    TParamSolaires ps;
    ps.SetSite(&site);
    ps.DateL = MakeTDate(26, c.Month, c.Day, 12, 0, 0);  // solar noon
    const double decl = ps.ValParametre(2);
    EXPECT_NEAR(ps.ValParametre(4), kPi / 2 - std::fabs(c.Lat * kD - decl), 0.02 * kD) << c.Lat;
    EXPECT_NEAR(ps.ValParametre(3), 0.0, 1e-3);
    // Sunrise at the upper limb with standard refraction (-0.833 deg).
    const double phi = c.Lat * kD;
    const double cosW = (std::sin(-0.833 * kD) - std::sin(phi) * std::sin(decl)) / (std::cos(phi) * std::cos(decl));
    const double len = 2 * std::acos(cosW) / kD / 15;
    EXPECT_NEAR(ps.ValParametre(13), len, 2.0 / 60) << c.Lat << " " << c.Month;
    EXPECT_NEAR(ps.ValParametre(16) + ps.ValParametre(17), 24.0, 2.0 / 60);
    EXPECT_NEAR(ps.ValParametre(14), ps.ValParametre(16) + ps.ValParametre(12), 1e-9);
    // The sun rises east of the meridian, north of east in the northern summer: the site's own sunrise azimuth.
    const double azRise = ps.ValParametre(6);
    EXPECT_LT(azRise, 0);
    EXPECT_EQ(azRise, site.AzimutLever(ps.DateL));
    // From the south, whose angle the program's azimuth is in the north and the supplement of in the south: the
    // geometric rise at height 0, which the refracted sunrise precedes by under two degrees of azimuth.
    const double south = std::acos(-std::sin(decl) / std::cos(phi));
    EXPECT_NEAR(std::fabs(azRise), c.Lat > 0 ? south : kPi - south, 2 * kD);
  }
}

// A day without sunrise (the polar summer) has no sunrise azimuth: 0, as the site gives it; the integrals'
// attenuations are the IAM of the object's b0 at the cosine's angle, and none for the sheds.
TEST(ParamSolaires, PolarDaySunriseAzimuthAndTheAttenuations) {
  TGeoSite site; SolarSite(site, 80, 0, 0, false);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.DateL = MakeTDate(26, 6, 21, 12, 0, 0);
  EXPECT_EQ(ps.ValParametre(6), 0.0);
  ps.B0IAM = 0.05;
  struct Case {
    double CosI, Expected;
  } const cases[] = {{1.0, 1.0}, {0.5, 0.95}, {0.0, 0.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ps.GetIAMFunc(c.CosI, 7, 9), c.Expected, 1e-12) << c.CosI;
    EXPECT_EQ(TParamSolaires::GetIAMFuncDummy(0.3, 0.2, c.CosI), 1.0);
  }
}

TEST(ParamSolaires, NightValues) {
  TGeoSite site; SolarSite(site, 45, 0, 0, false);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.OrientParams().InstTilt = 30 * kD;
  ps.DateL = MakeTDate(26, 12, 21, 1, 0, 0);
  EXPECT_EQ(ps.ValParametre(4), 0);
  EXPECT_EQ(ps.ValParametre(5), 0);
  EXPECT_EQ(ps.ValParametre(7), 0);
  EXPECT_NEAR(ps.ValParametre(3), (1.0 - 12) * 15 * kD, 1e-3);
  EXPECT_EQ(ps.ValParametre(58), 1.0);
  EXPECT_NEAR(ps.AngBetaEW(), 1.57079633, 1e-12);
  EXPECT_NEAR(ps.AngGammaEW(), 1.57079633, 1e-12);
  for (int n : {1, 8, 9, 10, 20, 60, 71, 0, 73, -4}) EXPECT_EQ(ps.ValParametre(n), 0) << n;
  // A polar night has no clear-day clearness index.
  TGeoSite arctic; SolarSite(arctic, 80, 0, 0, false);
  ps.SetSite(&arctic);
  ps.DateL = MakeTDate(26, 12, 21, 12, 0, 0);
  EXPECT_EQ(ps.ValParametre(48), 0);
}

// The incidence angles read the sun of the last computed value: asked before any, a warning says so, and the angle
// is still given.
TEST(ParamSolaires, IncidenceAnglesWarnBeforeTheSunIsComputed) {
  struct Boxes : THeadlessUiBridge {
    std::vector<std::pair<std::string, uint16_t>> shown;
    int MessageBox(const std::string&, const std::string& caption, uint16_t style) override {
      shown.emplace_back(caption, style);
      return kIdOK;
    }
  } boxes;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().RunContext = rcGUI;
  SetUiBridge(&boxes);
  TGeoSite site; SolarSite(site, 45, 0, 0, false);
  TParamSolaires ps;
  ps.SetSite(&site);
  EXPECT_NEAR(ps.AngBetaEW(), 1.57079633, 1e-12);
  EXPECT_NEAR(ps.AngGammaEW(), 1.57079633, 1e-12);
  const std::vector<std::pair<std::string, uint16_t>> expected = {{"AngBetaEW", kMbIconWarning},
                                                                  {"AngGammaEW", kMbIconWarning}};
  EXPECT_EQ(boxes.shown, expected);
  ps.DateL = MakeTDate(26, 6, 21, 12, 0, 0);
  ps.ValParametre(4);
  ps.AngBetaEW();
  ps.AngGammaEW();
  EXPECT_EQ(boxes.shown.size(), 2u);
  SetUiBridge(nullptr);
  RuntimeEnv() = saved;
}

TEST(ParamSolaires, DayOnThePlane) {
  TGeoSite site; SolarSite(site, 45, 0, 0, false);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.OrientParams().InstTilt = 0;
  ps.DateL = MakeTDate(26, 6, 21, 12, 0, 0);
  // Flat: the site's day.
  double rise = 0, set = 0;
  EXPECT_NEAR(ps.DayDurationOnPlane(ps.DateL, rise, set), ps.ValParametre(13), 1e-9);
  EXPECT_NEAR(rise, ps.ValParametre(16), 1e-9);
  // Tilted 45 deg toward the equator at 45 N: the plane sees the sky of the equator, whose day lasts 12 h (geometric,
  // hour angles of +-90 deg), inside the site's longer summer day.
  ps.OrientParams().InstTilt = 45 * kD;
  const double len = ps.DayDurationOnPlane(ps.DateL, rise, set);
  EXPECT_NEAR(len, 12.0, 0.05);
  EXPECT_NEAR(rise, 6.0, 0.03);
  EXPECT_NEAR(ps.ValParametre(28), len, 1e-9);
  // Facing the rising sun (east, -90 deg), the plane's sunrise is the site's.
  ps.OrientParams().InstAzim = -90 * kD;
  ps.DayDurationOnPlane(ps.DateL, rise, set);
  EXPECT_NEAR(rise, ps.ValParametre(16), 1e-9);
  // It loses the sun in the afternoon once tan(height) falls below sin(azimuth) tan(tilt).
  EXPECT_GT(set, 12.0);
  EXPECT_LT(set, ps.ValParametre(17) - 1);
  EXPECT_NEAR(ps.CosIncCB(ps.DateL, set), 0.0, 0.005);
  // A vertical plane facing the pole at the equinox never sees the sun.
  TGeoSite equinoxSite; SolarSite(equinoxSite, 45, 0, 0, false);
  ps.SetSite(&equinoxSite);
  ps.OrientParams().InstTilt = 90 * kD;
  ps.OrientParams().InstAzim = 180 * kD;
  ps.DateL = MakeTDate(26, 12, 21, 12, 0, 0);
  EXPECT_NEAR(ps.DayDurationOnPlane(ps.DateL, rise, set), 0.0, 1e-9);
  EXPECT_EQ(rise, 12.0);
}

TEST(ParamSolaires, CachesFollowDaySiteAndPlane) {
  TGeoSite site; SolarSite(site, 45, 0, 0, false);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.OrientParams().InstTilt = 30 * kD;
  ps.DateL = MakeTDate(26, 6, 21, 9, 0, 0);
  const double h46 = ps.ValParametre(46), p54 = ps.ValParametre(54);
  ps.DateL.Hour = 15;
  EXPECT_EQ(ps.ValParametre(46), h46);
  EXPECT_EQ(ps.ValParametre(54), p54);
  EXPECT_GT(ps.ValParametre(47), h46);
  EXPECT_NEAR(ps.ValParametre(48), h46 / ps.ValParametre(47), 1e-12);
  EXPECT_NEAR(ps.ValParametre(56), p54 - ps.ValParametre(55), 1e-12);
  // A steeper plane, another day, another latitude of the same site object: each recomputes.
  ps.OrientParams().InstTilt = 60 * kD;
  const double p54Steep = ps.ValParametre(54);
  EXPECT_LT(p54Steep, p54);
  ps.DateL.Day = 22;
  EXPECT_NE(ps.ValParametre(46), h46);
  site.Latitude = 10 * kD;
  ps.DateL.Day = 21;
  EXPECT_NE(ps.ValParametre(46), h46);
  // Another object on its own caches gives the same as a fresh computation.
  TParamSolaires other;
  other.SetSite(&site);
  other.OrientParams().InstTilt = 60 * kD;
  other.DateL = ps.DateL;
  EXPECT_EQ(other.ValParametre(54), ps.ValParametre(54));
  // The reset bit is honoured and cleared.
  ps.Calcul |= TParamSolaires::kCalculResetBit;
  EXPECT_EQ(ps.ValParametre(46), other.ValParametre(46));
  EXPECT_EQ(ps.Calcul & TParamSolaires::kCalculResetBit, 0u);
}

TEST(ParamSolaires, DiffuseIAMAgainstQuadrature) {
  TGeoSite site; SolarSite(site, 45, 0, 0, false);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.OrientParams().InstTilt = 0;
  ps.DateL = MakeTDate(26, 6, 21, 12, 0, 0);
  // Horizontal plane: the isotropic sky weighted by cos(theta) sin(theta), midpoint rule on 2000 rings.
  double num = 0, den = 0;
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    const double th = (i + 0.5) * (kPi / 2) / n;
    const double w = std::cos(th) * std::sin(th);
    num += IAMAshrae(0.05, th) * w;
    den += w;
  }
  EXPECT_NEAR(ps.ValParametre(63), num / den, 0.01);
  // Another b0 is another integral.
  ps.B0IAM = 0.1;
  EXPECT_LT(ps.ValParametre(63), num / den - 0.02);
  // Without rows the sheds' diffuse factor is that of the free sky.
  EXPECT_NEAR(ps.ValParametre(68), 1.0, 0.01);
  EXPECT_EQ(ps.ValParametre(72), ps.ValParametre(68));
  // Beam factors: the IAM at the incidence, no shading at noon without rows.
  EXPECT_NEAR(ps.ValParametre(61), IAMAshrae(0.1, ps.ValParametre(21)), 1e-12);
}

TEST(ParamSolaires, Definitions) {
  EXPECT_EQ(TParamSolaires::TypeValR(2, 1), 'A');
  EXPECT_EQ(TParamSolaires::TypeValR(2, 2), 'J');
  EXPECT_EQ(TParamSolaires::TypeValR(2, 3), ' ');
  EXPECT_EQ(TParamSolaires::TypeValR(11, 1), 'N');
  EXPECT_EQ(TParamSolaires::TypeValR(54, 3), 'P');
  EXPECT_EQ(TParamSolaires::TypeValR(1, 1), '*');
  tErrorRec e;
  TParamSolaires::TypeValR(8, 3, &e);  // "NU" has two characters
  EXPECT_TRUE(e.HasFatalError());
  tErrorRec e2;
  EXPECT_EQ(TParamSolaires::NomValR(73, &e2), "");
  EXPECT_TRUE(e2.HasFatalError());
  EXPECT_EQ(TParamSolaires::Sigle(4), "H Sol");
  EXPECT_EQ(TParamSolaires::Sigle(1), "");
  EXPECT_EQ(TParamSolaires::Sigle(8), "");
  EXPECT_EQ(TParamSolaires::NomValR(13), "Length of the day");
  EXPECT_EQ(TParamSolaires::NomValR(60), "*** Incidence Angle Effects (Modifier) : \"IAM\"");
  EXPECT_EQ(TParamSolaires::NoValOfItemText("D  length of the DAY "), 13);
  EXPECT_EQ(TParamSolaires::NoValOfItemText("*** Solar Geometry"), -1);
  EXPECT_EQ(TParamSolaires::NoValOfItemText(""), 0);
  EXPECT_EQ(TParamSolaires::NoValOfItemText("I Nothing like it"), 0);
  // The dialog's list walk: each call gives the next selected item's number and leaves the index past it.
  const std::vector<TParamSolaires::TListItem> items = {{"*** Solar Geometry", true},
                                                        {"D  Length of the day", false},
                                                        {"D  length of the DAY ", true},
                                                        {"I Nothing like it", true}};
  struct WalkCase {
    int from, number, next;
  };
  const WalkCase walk[] = {{0, -1, 1}, {1, 13, 3}, {3, 0, 4}, {4, 0, 4}, {-2, -1, 1}};
  for (const WalkCase& c : walk) {
    int sel = c.from;
    EXPECT_EQ(TParamSolaires::NoValRB(&items, nullptr, sel), c.number) << c.from;
    EXPECT_EQ(sel, c.next) << c.from;
  }
  const std::string combo = "D  Length of the day";
  int unused = 0;
  EXPECT_EQ(TParamSolaires::NoValRB(nullptr, &combo, unused), 13);
  EXPECT_EQ(TParamSolaires::NoValRB(nullptr, nullptr, unused), 0);
  // Both given: the list box decides, even with nothing selected from the index on.
  int past = 4;
  EXPECT_EQ(TParamSolaires::NoValRB(&items, &combo, past), 0);
  TParamSolaires ps;
  EXPECT_EQ(ps.UnitR(4), uiDeg);
  ps.TypeUnitA = 2;
  EXPECT_EQ(ps.UnitR(4), uiRad);
  EXPECT_EQ(ps.UnitR(12), uiMin);
  EXPECT_EQ(ps.UnitR(13), uiHour);
  EXPECT_EQ(ps.UnitR(43), uiW_m2);
  EXPECT_EQ(ps.UnitR(48), uiNone);
  EXPECT_TRUE(ps.UnitR(46) == uiMJ_m2_d || ps.UnitR(46) == uikWh_m2_d);
}

}  // namespace
}  // namespace tarvik
