// The result of one sun position: its clear-sky irradiances per orientation, for planes that turn with the sun or
// the season, and its text for the log. Incidences are checked against the noon geometry of an equator-facing
// plane at the equinox, cos(i) = cos(latitude - tilt - declination).
#include <gtest/gtest.h>

#include <cmath>

#include "shading/scene/day_shading_factors.h"
#include "shading/scene/shading_factor_result.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

constexpr double kResDeg = 0.01745329;

// 45 degrees north on the Greenwich meridian, time zone 0: at noon of 20 March 2023 the sun stands close to its
// meridian (the equation of time, -7.5 minutes, moves it 1.9 degrees of hour angle) and the declination is
// -0.16 degrees (the equinox comes at 21:24 that day).
void ResultSite(TGeoSite& s) {
  s.Latitude = 45 * kResDeg;
  s.Longitude = 0.0;
  s.TimeZone = 0.0;
  s.Altitude = 0.0;
}

TEST(ShadingFactorResult, ClearSkyOfAnOrientation) {
  TGeoSite site;
  ResultSite(site);
  const TDate noon{23, 3, 20, 12, 0, 0};
  const TDate morning{23, 3, 20, 9, 0, 0};
  struct Case {
    const char* name;
    TFieldType kind;
    double tiltDeg;   // fixed plane; the summer tilt of a seasonal plane
    double winterDeg;  // the seasonal plane's winter tilt
    int32_t winterMonths;
    TDate date;
    double cosInc;  // -1: the hand figure of the sun on the plane's normal
  };
  // The 1.9 degrees of hour angle cost cos(1.9) of the incidence at most: 0.9995.
  const Case cases[] = {
      {"fixed 45", ftFixedPlane, 45, 0, 0, noon, std::cos(0.16 * kResDeg)},
      {"fixed 20", ftFixedPlane, 20, 0, 0, noon, std::cos(25.16 * kResDeg)},
      {"seasonal, March in winter", ftSeasonalTilt, 10, 60, 0x0E07, noon, std::cos(14.84 * kResDeg)},
      {"seasonal, March in summer", ftSeasonalTilt, 10, 60, 0x0C03, noon, std::cos(35.16 * kResDeg)},
      {"two axes follow the sun", ftTrackTwoAxis, 0, 0, 0, morning, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOrientParams o;
    o.SetFieldType(c.kind);
    o.Tilt = o.InstTilt = o.SummerTilt = c.tiltDeg * kResDeg;
    o.WinterTilt = c.winterDeg * kResDeg;
    o.WinterMonths = c.winterMonths;
    o.Azim = o.InstAzim = 0.0;
    TShadingFactorResult r;
    r.SetGlobPlane_ClearSky(o, c.date, 3, site);
    EXPECT_EQ(r.FDate, c.date);
    const TSunGeom sun(site, c.date);
    EXPECT_NEAR(r.SunH, sun.HSolR, 1e-12);
    EXPECT_NEAR(r.FCosInc_OL[3], c.cosInc, 1e-3);
    EXPECT_GT(r.FGlobPl_OL[3], 300.0);
    EXPECT_GT(r.FDiffPl_OL[3], 0.0);
    EXPECT_LT(r.FDiffPl_OL[3] + r.FAlbPl_OL[3], r.FGlobPl_OL[3]);
    EXPECT_NEAR(r.FTempMod_OL[3], 25.0 + 0.03 * r.FGlobPl_OL[3], 1e-9);
    for (size_t i : {size_t{0}, size_t{2}, size_t{4}}) EXPECT_EQ(r.FGlobPl_OL[i], 0.0) << "only its own index";
  }
  // The plane facing the sun receives the most: the tracker more than the plane of 20 degrees in the morning.
  TOrientParams fixed, tracker;
  fixed.Tilt = fixed.InstTilt = 20 * kResDeg;
  tracker.SetFieldType(ftTrackTwoAxis);
  TShadingFactorResult r;
  r.SetGlobPlane_ClearSky(fixed, morning, 1, site);
  r.SetGlobPlane_ClearSky(tracker, morning, 2, site);
  EXPECT_GT(r.FGlobPl_OL[2], r.FGlobPl_OL[1] * 1.1);
  // An index outside the arrays, or no usable site, changes nothing.
  const TShadingFactorResult before = r;
  r.SetGlobPlane_ClearSky(fixed, noon, 9, site);
  r.SetGlobPlane_ClearSky(fixed, noon, -1, site);
  r.SetGlobPlane_ClearSky(fixed, noon, 1, TGeoSite{});
  EXPECT_EQ(r.FGlobPl_OL, before.FGlobPl_OL);
  EXPECT_EQ(r.FDate, before.FDate);
  // A date without a site keeps the sun it had.
  r.SetDate(noon, nullptr);
  EXPECT_EQ(r.FDate, noon);
  EXPECT_EQ(r.SunH, before.SunH);
}

// A copy takes the values and shares the shades; the grid cell and the place in a day's list stay the copy's own.
TEST(ShadingFactorResult, CopyKeepsItsCellAndPlace) {
  TShadingFactorResult a;
  a.SunH = 0.5;
  a.LinFactors[1] = 0.25;
  a.NoHeight = 3, a.NoAzimuth = 7, a.IndexInList = 2;
  a.Shades = std::make_shared<const TSceneShades>();
  TShadingFactorResult b;
  b.NoHeight = 1, b.NoAzimuth = 2, b.IndexInList = 9;
  b.CopyInst(a);
  EXPECT_EQ(b.SunH, 0.5);
  EXPECT_EQ(b.LinFactors[1], 0.25);
  EXPECT_EQ(b.Shades, a.Shades);
  EXPECT_EQ(b.NoHeight, 1);
  EXPECT_EQ(b.NoAzimuth, 2);
  EXPECT_EQ(b.IndexInList, 9);
}

// A list of results finds the first one of a date to the second, and the first one within 1e-4 rad of a sun.
TEST(ShadingFactorResult, ListFindsByDateAndBySun) {
  TShadingFactorsList list;
  TShadingFactorResult r;
  r.FDate = {23, 3, 20, 10, 15, 0};
  r.SunH = 0.6, r.SunAz = -0.4;
  list.Results.push_back(r);
  r.FDate.Second = 30;
  list.Results.push_back(r);
  list.Results.push_back(r);
  TDate noSecond = {23, 3, 20, 10, 15, 0}, halfMinute = {23, 3, 20, 10, 15, 30}, otherDay = {23, 3, 21, 10, 15, 0};
  EXPECT_EQ(list.GetFactorByDate(noSecond), &list.Results[0]);
  EXPECT_EQ(list.GetFactorByDate(halfMinute), &list.Results[1]) << "the first of two equal dates";
  EXPECT_EQ(list.GetFactorByDate(otherDay), nullptr);
  const struct {
    double dh, daz;
    bool found;
  } cases[] = {{0.0, 0.0, true}, {0.00009, -0.00009, true}, {0.0002, 0.0, false}, {0.0, 0.0002, false}};
  for (const auto& c : cases) {
    const TShadingFactorResult* f = list.GetFactorBySunHAz(0.6 + c.dh, -0.4 + c.daz);
    EXPECT_EQ(f, c.found ? &list.Results[0] : nullptr) << c.dh << " " << c.daz;
  }
  list.Clear();
  EXPECT_EQ(list.GetFactorByDate(noSecond), nullptr);
}

TEST(ShadingFactorResult, TextOfTheResultByOptionBits) {
  TShadingFactorResult r;
  r.FDate = TDate{23, 6, 21, 14, 30, 0};
  r.LinFactors[0] = 0.25;
  r.MLFactors[1] = 0.125;
  r.FCosInc_OL[1] = 0.9;
  r.Shades = std::make_shared<const TSceneShades>(TSceneShades(2));
  struct Case {
    int options;
    const char* holds;
    const char* lacks;
  };
  const Case cases[] = {
      {1, "TShadingFactorResult properties for 21/06/23 14:30", "LinFactors"},
      {2, "CosInc_OL =     0.000   0.900", "properties"},
      {2, "Shades.Count = 2", "NoField"},
      {4, "Shades for 2 fields\r\nNoField =  1, NShades = 0\r\nNoField =  2", "PVAreas"},
      {8, "LinFactors =   25.00 %  0.00 %", "MLFactors"},
      {16, "MLFactors =       0.00 %   12.50 %", "LinFactors"},
  };
  for (const Case& c : cases) {
    const std::string s = r.DisplayStr(c.options);
    EXPECT_NE(s.find(c.holds), std::string::npos) << c.options << "\n" << s;
    EXPECT_EQ(s.find(c.lacks), std::string::npos) << c.options << "\n" << s;
  }
  EXPECT_EQ(r.DisplayStr(0), "");
}

// The sun's geometry on planes around it, 21 June at 15:00 (the sun in the south-west, some 50 degrees high): a
// plane facing the sun takes the whole beam (incidence cosine 1), a flat one the beam times the sine of the sun's
// height and no ground reflection, a wall turned away no beam at all.
TEST(ShadingFactorResult, BeamOnPlanesAroundTheSun) {
  TGeoSite site;
  ResultSite(site);
  const TDate at{26, 6, 21, 15, 0, 0};
  const TSunGeom sun(site, at);
  ASSERT_GT(sun.HSolR, 30 * kResDeg);
  ASSERT_GT(sun.AzSolR, 20 * kResDeg);
  const double h = sun.HSolR, az = sun.AzSolR;
  auto plane = [](double aTilt, double aAzim) {
    TOrientParams o;
    o.SetFieldType(ftFixedPlane);
    o.Tilt = o.InstTilt = aTilt;
    o.Azim = o.FieldAzim = o.InstAzim = aAzim;
    return o;
  };
  TShadingFactorResult r;
  r.SetGlobPlane_ClearSky(plane(90 * kResDeg - h, az), at, 1, site);
  r.SetGlobPlane_ClearSky(plane(0, 0), at, 2, site);
  r.SetGlobPlane_ClearSky(plane(90 * kResDeg, az + 180 * kResDeg), at, 3, site);
  const auto beam = [&r](size_t i) { return r.FGlobPl_OL[i] - r.FDiffPl_OL[i] - r.FAlbPl_OL[i]; };
  ASSERT_GT(beam(1), 500);
  EXPECT_NEAR(r.FCosInc_OL[1], 1, 1e-6);
  EXPECT_NEAR(r.FCosInc_OL[2], std::sin(h), 1e-6);
  EXPECT_NEAR(beam(2), beam(1) * std::sin(h), 1e-5 * beam(1));
  EXPECT_EQ(r.FAlbPl_OL[2], 0);
  EXPECT_NEAR(r.FCosInc_OL[3], -std::cos(h), 1e-6);
  EXPECT_NEAR(beam(3), 0, 1e-9);
  EXPECT_GT(r.FAlbPl_OL[3], 0);
}

}  // namespace
}  // namespace tarvik
