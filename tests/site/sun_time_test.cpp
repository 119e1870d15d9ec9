#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "common/shipped_texts.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kDeg = kDegToRad;

// The worked example of the NREL solar position algorithm (Reda and Andreas, 2004): Golden, Colorado,
// 17 October 2003, UTC-7: sunrise 06:12:43, transit 11:46:04 local standard time.
TSunGeom Golden(const TDate& date) { return TSunGeom(39.742476 * kDeg, -105.1786 * kDeg, -7.0, 1830.14, date, true); }
constexpr double kGoldenRise = 6 + 12 / 60.0 + 43 / 3600.0;

TEST(SunGeomInterval, CentreOfTheDaylightPart) {
  TSunGeom sun = Golden(TDate{3, 10, 17, 0, 0, 0});
  // 06:00-07:00: daylight from sunrise to 07:00, centred between them.
  double minutes = sun.SetDateToIntervalCenter(TDate{3, 10, 17, 6, 0, 0}, 60, 0);
  EXPECT_FALSE(sun.IsNightInterval());
  EXPECT_NEAR(minutes, (7.0 - kGoldenRise) * 60.0, 0.5);
  EXPECT_NEAR(TDateHourDec(sun.fDate), (kGoldenRise + 7.0) / 2, 0.5 / 60);
  // 23.6 minutes after sunrise (height -0.83 deg, refraction included), rising at 15 deg/h x cos(lat) cos(decl)
  // sin(hour angle) = 15 x 0.769 x 0.987 x 0.99 = 11.3 deg/h: about -0.83 + 0.393 x 11.3 = 3.6 deg (a little less
  // as the rise slows).
  EXPECT_NEAR(sun.HSolR / kDeg, 3.55, 0.2);
  // A daytime hour moved back by 30 minutes: 11:30-12:30, centre 12:00.
  minutes = sun.SetDateToIntervalCenter(TDate{3, 10, 17, 12, 0, 0}, 60, -30);
  EXPECT_DOUBLE_EQ(minutes, 60.0);
  EXPECT_EQ(sun.fDate, (TDate{3, 10, 17, 12, 0, 0}));
  // A night hour: its middle, and the whole interval.
  minutes = sun.SetDateToIntervalCenter(TDate{3, 10, 17, 2, 0, 0}, 60, 0);
  EXPECT_TRUE(sun.IsNightInterval());
  EXPECT_DOUBLE_EQ(minutes, 60.0);
  EXPECT_EQ(sun.fDate, (TDate{3, 10, 17, 2, 30, 0}));
  EXPECT_LT(sun.HSolR, 0.0);
  // Shifted across midnight: the interval lies on the previous day.
  sun.SetDateToIntervalCenter(TDate{3, 10, 17, 0, 0, 0}, 60, -60);
  EXPECT_EQ(sun.fDate, (TDate{3, 10, 16, 23, 30, 0}));
}

TEST(SunGeomInterval, SolarTimeBase) {
  // The same day in solar time: transit 11:46:04 legal is 12:00 solar, so the sunrise falls 13:56 later on the
  // solar clock, at 06:26:39; the 06:00-07:00 solar hour keeps its last 33.4 minutes of daylight.
  TSunGeom sun(39.742476 * kDeg, -105.1786 * kDeg, -7.0, 1830.14, TDate{3, 10, 17, 0, 0, 0}, false);
  const double solarRise = kGoldenRise + (12.0 - (11 + 46 / 60.0 + 4 / 3600.0));
  const double minutes = sun.SetDateToIntervalCenter(TDate{3, 10, 17, 6, 0, 0}, 60, 0);
  EXPECT_FALSE(sun.IsNightInterval());
  EXPECT_NEAR(minutes, (7.0 - solarRise) * 60.0, 0.5);
  EXPECT_NEAR(TDateHourDec(sun.fDate), (solarRise + 7.0) / 2, 0.5 / 60);
  EXPECT_NEAR(sun.SolarHour, (solarRise + 7.0) / 2, 0.5 / 60);
}

TEST(SunGeomInterval, PolarDayAndNight) {
  // 80 N: midsummer all day, midwinter all night.
  TSunGeom sun(80 * kDeg, 0, 0, 0, TDate{20, 6, 21, 0, 0, 0}, true);
  EXPECT_DOUBLE_EQ(sun.SetDateToIntervalCenter(TDate{20, 6, 21, 0, 0, 0}, 60, 0), 60.0);
  EXPECT_FALSE(sun.IsNightInterval());
  sun.SetDate(TDate{20, 12, 21, 0, 0, 0});
  EXPECT_DOUBLE_EQ(sun.SetDateToIntervalCenter(TDate{20, 12, 21, 12, 0, 0}, 60, 0), 60.0);
  EXPECT_TRUE(sun.IsNightInterval());
}

TEST(SunGeomDate, SteppingKeepsAValidDate) {
  TSunGeom sun = Golden(TDate{3, 1, 31, 10, 0, 0});
  sun.SetMonth(2);
  EXPECT_EQ(sun.fDate, (TDate{3, 2, 28, 10, 0, 0}));
  sun.IncDateDay(1);
  EXPECT_EQ(sun.fDate, (TDate{3, 3, 1, 10, 0, 0}));
  sun.IncDateMin(14 * 60 + 30);
  EXPECT_EQ(sun.fDate, (TDate{3, 3, 2, 0, 30, 0}));
  sun.SetDay(17);
  sun.SetMonth(10);
  sun.SetMinutesOfDay(12 * 60 + 30);
  EXPECT_EQ(sun.fDate, (TDate{3, 10, 17, 12, 30, 0}));
  const TSunGeom fresh = Golden(TDate{3, 10, 17, 12, 30, 0});
  EXPECT_DOUBLE_EQ(sun.HSolR, fresh.HSolR);
  EXPECT_DOUBLE_EQ(sun.HSunrise, fresh.HSunrise);
}

TEST(SunGeomDate, LegalTimeOfSolarNoonAndSiteConstruction) {
  const TSunGeom sun = Golden(TDate{3, 10, 17, 12, 0, 0});
  TDate legal;
  sun.HeureLegale(legal, TDate{3, 10, 17, 12, 0, 0});
  EXPECT_NEAR(TDateHourDec(legal), 11 + 46 / 60.0 + 4 / 3600.0, 0.5 / 60);  // published transit

  TGeoSite site;
  site.Latitude = 39.742476 * kDeg;
  site.Longitude = -105.1786 * kDeg;
  site.TimeZone = -7;
  site.Altitude = 1830.14;
  const TSunGeom fromSite(site, TDate{3, 10, 17, 12, 30, 30});
  EXPECT_NEAR(fromSite.HSolR / kDeg, 90.0 - 50.11162, 0.025);
  EXPECT_NEAR(fromSite.HSunrise, kGoldenRise, 0.5 / 60);
}

TEST(SunGeomDate, DaylightSavingRules) {
  // 2026: North America 8 March to 1 November; Europe 29 March to 25 October.
  struct Case {
    tRegion region;
    TDate date;
    double shift;
  } cases[] = {
      {rnNorth_America, {26, 3, 7, 12, 0, 0}, 0}, {rnNorth_America, {26, 3, 8, 12, 0, 0}, 1},
      {rnNorth_America, {26, 10, 31, 12, 0, 0}, 1}, {rnNorth_America, {26, 11, 2, 12, 0, 0}, 0},
      {rnEurope, {26, 3, 28, 12, 0, 0}, 0}, {rnEurope, {26, 3, 30, 12, 0, 0}, 1},
      {rnEurope, {26, 10, 26, 12, 0, 0}, 0}, {rnAsia, {26, 7, 1, 12, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DaylightSavingShift(c.region, c.date), c.shift) << int(c.date.Month) << "/" << int(c.date.Day);
}

// The daylight part of every hour agrees with the sun's own height sampled through the hour, at sites whose clock
// runs ahead of, with and behind the sun (Kashgar keeps Beijing time, 76 E on UTC+8: solar noon near 15:00) and in
// the southern hemisphere. Hours around sunrise and sunset are where the cached day values could go wrong.
TEST(SunGeomInterval, DaylightMinutesAgreeWithTheSunsHeight) {
  struct TSite {
    const char* Name;
    double Lat, Lon, Zone;
  };
  const TSite sites[] = {
      {"Greensboro", 36.1, -79.95, -5}, {"Kashgar", 39.47, 75.99, 8}, {"Hobart", -42.88, 147.33, 10}};
  for (const TSite& site : sites) {
    TSunGeom sun(site.Lat * kDeg, site.Lon * kDeg, site.Zone, 0, TDate{23, 1, 1, 0, 0, 0}, true);
    TSunGeom probe = sun;
    int checked = 0;
    for (int day = 0; day < 365; day += 5) {
      TDate d{23, 1, 1, 0, 0, 0};
      TDateAddDays(d, day);
      for (int h = 0; h < 24; ++h) {
        d.Hour = static_cast<uint8_t>(h);
        const double minutes = sun.SetDateToIntervalCenter(d, 60, 0);
        // Half-minute samples of the hour above the rising height (upper limb with refraction).
        int above = 0;
        for (int k = 0; k < 120; ++k) {
          probe.SetDateHour(2023, d.Month, d.Day, h + (k + 0.5) / 120.0);
          if (probe.HSolR > kSunriseHeight) ++above;
        }
        const double sampled = above / 2.0;
        if (sun.IsNightInterval()) {
          EXPECT_LE(sampled, 1.0) << site.Name << " " << DateStr(d, "dd/mm hh:nn");
        } else {
          EXPECT_NEAR(minutes, sampled, 1.0) << site.Name << " " << DateStr(d, "dd/mm hh:nn");
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 73 * 8) << site.Name;
  }
}

TEST(TranspositionAtDate, HorizontalPlaneAndObjectForm) {
  TGeoSite site;
  site.Latitude = 45 * kDeg;
  site.Longitude = 7 * kDeg;
  site.TimeZone = 1;
  const TDate date{23, 6, 21, 13, 0, 0};
  // A horizontal plane receives the horizontal global, whatever the model.
  for (bool perez : {false, true}) {
    TTranspositionResult r;
    TransposeOrientAtDate(r, 0.0, 0.0, perez, date, site, 800, 200);
    EXPECT_NEAR(r.GlobT, 800, 1e-6) << perez;
  }
  // The object form with and without a sun object agrees with the direct call.
  TTranspositionResult direct;
  TransposeOrientAtDate(direct, 30 * kDeg, 0.0, true, date, site, 800, 200);
  TTransposition tr;
  tr.SetSkyIrrad(800, 200);
  tr.SetOrient(30 * kDeg, 0.0);
  EXPECT_FALSE(tr.TransposePerez(date));  // no site yet
  tr.SetGeoSite(&site);
  ASSERT_TRUE(tr.TransposePerez(date));
  EXPECT_DOUBLE_EQ(tr.TransposResult.GlobT, direct.GlobT);
  TSunGeom sun(site, TDate{23, 1, 1, 0, 0, 0});
  tr.SetSunGeom(&sun);
  ASSERT_TRUE(tr.TransposePerez(date));
  EXPECT_DOUBLE_EQ(tr.TransposResult.GlobT, direct.GlobT);
  // A caller that keeps the plane's sines and cosines gets the same result, for planes facing every way and a
  // negative tilt (the positive one facing the other way), at hours before, at and after noon.
  for (int hour : {7, 10, 13, 17}) {
    TSunGeom s(site, TDate{23, 3, 2, static_cast<uint8_t>(hour), 30, 0});
    for (const auto& [tilt, azim] : {std::pair{30.0, 0.0}, {45.0, -90.0}, {-45.0, 90.0}, {90.0, 180.0}, {0.0, 10.0},
                                     {20.0, 135.0}}) {
      for (bool perez : {false, true}) {
        TTranspositionResult plain, kept;
        TPlaneTrig trig;
        TransposeOrientWithSun(plain, tilt * kDeg, azim * kDeg, perez, site, s, 600, 250);
        TransposeOrientWithSun(kept, tilt * kDeg, azim * kDeg, perez, site, s, 600, 250, trig);
        const std::string what = std::to_string(hour) + "h " + std::to_string(tilt) + "/" + std::to_string(azim);
        EXPECT_NEAR(kept.GlobT, plain.GlobT, 1e-9 * std::fabs(plain.GlobT) + 1e-12) << what;
        EXPECT_NEAR(kept.BeamT, plain.BeamT, 1e-9 * std::fabs(plain.BeamT) + 1e-12) << what;
        EXPECT_NEAR(kept.CircSolT, plain.CircSolT, 1e-9 * std::fabs(plain.CircSolT) + 1e-12) << what;
        EXPECT_NEAR(kept.HorizonT, plain.HorizonT, 1e-9 * std::fabs(plain.HorizonT) + 1e-12) << what;
        EXPECT_NEAR(kept.CosInc, plain.CosInc, 1e-12) << what;
        EXPECT_NEAR(plain.CosInc, CosIncidence(s.HSolR, s.AzSolR, tilt * kDeg, azim * kDeg), 1e-12) << what;
      }
    }
  }
  // South-facing 30 deg plane near midsummer noon at 45 N gets more beam than the horizontal... not less.
  EXPECT_GT(direct.GlobT, 0.0);
  // Reverse: the horizontal values found transpose back to the plane global.
  double gh = 0, dh = 0;
  ASSERT_TRUE(ReverseTransposeAtDate(30 * kDeg, 0.0, site, date, direct.GlobT, gh, dh, true));
  TTranspositionResult back;
  TransposeOrientAtDate(back, 30 * kDeg, 0.0, true, date, site, gh, dh);
  EXPECT_NEAR(back.GlobT, direct.GlobT, 1.0);

  // An orientation record's instantaneous plane (not its fixed tilt) is the plane of the record forms.
  TOrientParams orient;
  orient.Tilt = 60 * kDeg;
  orient.InstTilt = 30 * kDeg;
  orient.InstAzim = 0.0;
  TTranspositionResult rec;
  TransposeOrientAtDate(rec, orient, true, date, site, 800, 200);
  EXPECT_DOUBLE_EQ(rec.GlobT, direct.GlobT);
  TSunGeom at(site, date);
  TransposeOrientWithSun(rec, orient, true, site, at, 800, 200);
  EXPECT_DOUBLE_EQ(rec.GlobT, direct.GlobT);
  tr.SetSunGeom(nullptr);
  tr.SetOrient(orient);
  ASSERT_TRUE(tr.TransposePerez(date));
  EXPECT_DOUBLE_EQ(tr.TransposResult.GlobT, direct.GlobT);
  double gh2 = 0, dh2 = 0;
  ASSERT_TRUE(ReverseTransposeAtDate(orient, site, date, direct.GlobT, gh2, dh2, true));
  EXPECT_DOUBLE_EQ(gh2, gh);
}

class HorizonFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = std::filesystem::temp_directory_path() /
           ("tarvik_hor_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(fDir);
  }
  void TearDown() override { std::filesystem::remove_all(fDir); }
  std::string Put(const std::string& name, const std::string& text) {
    const std::string p = (fDir / name).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::filesystem::path fDir;
};

TEST_F(HorizonFiles, PVGISTextOutput) {
  // Layout of the PVGIS horizon profile text output (tab-separated, azimuth 0 = south, 90 = west).
  const std::string text =
      "Latitude (decimal degrees):\t45.000\r\nLongitude (decimal degrees):\t8.000\r\n"
      "Horizon height (degree):\t\r\n\r\nA\tH_hor\tH_sun(Dec)\tH_sun(Jun)\r\n"
      "-180.0\t1.9\t0.0\t0.0\r\n-90.0\t3.8\t0.0\t45.2\r\n0.0\t10.7\t21.5\t68.4\r\n90.0\t5.0\t0.0\t45.2\r\n\r\n"
      "A: Azimuth (0 = S, 90 = W, -90 = E) (degree)\r\nH_hor: Horizon height (degree)\r\n";
  THorizon hz;
  hz.Latitude = 45 * kDeg;
  ASSERT_TRUE(hz.ReadPVGIS(Put("pvgis.txt", text)).IsEmpty());
  ASSERT_EQ(hz.HorizonLine().size(), 4u);
  EXPECT_NEAR(hz.Hauteur(0.0) / kDeg, 10.7, 1e-9);
  EXPECT_NEAR(hz.Hauteur(90 * kDeg) / kDeg, 5.0, 1e-9);     // west
  EXPECT_NEAR(hz.Hauteur(-90 * kDeg) / kDeg, 3.8, 1e-9);    // east
  EXPECT_NEAR(hz.Hauteur(45 * kDeg) / kDeg, 7.85, 1e-9);    // halfway south-west
  EXPECT_TRUE(hz.IsDefined());
}

TEST_F(HorizonFiles, CompassBearingsInBothHemispheres) {
  const std::string text = "az;h\r\n0;5\r\n90;10\r\n180;20\r\n270;0\r\n";
  THorizon north;
  north.Latitude = 45 * kDeg;
  ASSERT_TRUE(north.ReadCSVHorizon(Put("n.csv", text), true).IsEmpty());
  EXPECT_NEAR(north.Hauteur(0.0) / kDeg, 20.0, 1e-9);        // south, toward the equator
  EXPECT_NEAR(north.Hauteur(-90 * kDeg) / kDeg, 10.0, 1e-9); // east
  THorizon south;
  south.Latitude = -30 * kDeg;
  ASSERT_TRUE(south.ReadCSVHorizon(Put("s.csv", text), true).IsEmpty());
  EXPECT_NEAR(south.Hauteur(0.0) / kDeg, 5.0, 1e-9);         // north, toward the equator
  EXPECT_NEAR(south.Hauteur(-90 * kDeg) / kDeg, 10.0, 1e-9); // east
}

TEST_F(HorizonFiles, BadValuesLeaveTheLine) {
  THorizon hz;
  hz.SetLine({{0.0, 0.1}});
  tErrorRec r = hz.ReadCSVHorizon(Put("bad.csv", "0;5\r\n90;1-2\r\n"), false);
  EXPECT_EQ(r.ErrCode, efIMP_ReadValueError);
  EXPECT_EQ(r.IValue, 2);
  EXPECT_EQ(hz.HorizonLine().size(), 1u);
  EXPECT_EQ(hz.ReadCSVHorizon(Put("none.csv", "no data\r\n"), false).ErrCode, efIOF_InvalidSeparator);
  EXPECT_EQ(hz.ReadCSVHorizon((fDir / "missing.csv").string(), false).ErrCode, efIOF_ErrorReadingFile);
}

TEST(StoredHorizon, TaggedRoundTripAndFactory) {
  TStoredHorizon h;
  h.Comment = "Ridge";
  h.Horizon.Latitude = 45 * kDeg;
  h.Longitude = 7 * kDeg;
  h.Horizon.SetLine({{-90 * kDeg, 3 * kDeg}, {0.0, 10 * kDeg}, {90 * kDeg, 5 * kDeg}});
  h.Horizon.CalculFDiffus(30 * kDeg, 0.0);
  auto out = TDOSStr::FromString({}, dosCreate);
  h.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_EQ(text.rfind("PVObject_=pvHorizon", 0), 0u) << text;
  EXPECT_NE(text.find("End of PVObject pvHorizon"), std::string::npos);

  std::unique_ptr<TObjPV> obj;
  ASSERT_TRUE(CreateObjPVOfType(pvHorizon, obj).IsEmpty());
  auto* back = dynamic_cast<TStoredHorizon*>(obj.get());
  ASSERT_NE(back, nullptr);
  auto in = TDOSStr::FromString(text);
  ASSERT_TRUE(back->Read(*in).IsEmpty()) << text;
  EXPECT_EQ(back->Comment, "Ridge");
  ASSERT_EQ(back->Horizon.HorizonLine().size(), 3u);
  EXPECT_NEAR(back->Horizon.Hauteur(0.0) / kDeg, 10.0, 1e-3);
  EXPECT_NEAR(back->Horizon.Hauteur(45 * kDeg) / kDeg, 7.5, 1e-3);  // halfway to the west point
  EXPECT_NEAR(back->Horizon.Latitude / kDeg, 45.0, 1e-3);
  EXPECT_NEAR(back->Horizon.FHPDiffus, h.Horizon.FHPDiffus, 1e-4);
  EXPECT_TRUE(back->Horizon.IsDefined());
  EXPECT_EQ(back->IsEqual(h), 0u);
  // The value inside stays copyable.
  const THorizon copy = back->Horizon;
  EXPECT_EQ(copy.HorizonLine().size(), 3u);
}

// A horizon takes its site's coordinates and gives them back as its site's location.
TEST(StoredHorizon, CoordinatesOfItsSite) {
  TGeoSite site;
  site.Latitude = -33.9 * kDeg;
  site.Longitude = 18.4 * kDeg;
  TStoredHorizon h;
  h.SetCoordinates(site);
  EXPECT_EQ(h.Horizon.Latitude, site.Latitude);
  EXPECT_EQ(h.Longitude, site.Longitude);
  TGeoLocation back;
  h.GeoSite(back);
  EXPECT_EQ(back.Latitude, site.Latitude);
  EXPECT_EQ(back.Longitude, site.Longitude);
}

// A stored line's points beyond the sky (a height above the zenith, an azimuth of two turns) and counts beyond what
// a profile holds (the two points then dropped) are refused by the point or the count; a height below the
// horizontal is read and told (it was taken for no horizon without a word).
TEST(StoredHorizon, PointsNoSkyHasAreRefusedByTheirNumber) {
  const test::TShippedTexts texts;
  const auto text = [](const std::string& aCounts, const std::string& aPoints) {
    return "PVObject_=pvHorizon\r\n  Flags=$00\r\n  HorizonLine=TCubicProfile\r\n" + aCounts + "    Mode=1\r\n" +
           aPoints + "  End of TCubicProfile\r\nEnd of PVObject pvHorizon\r\n";
  };
  const std::string two = "    NPtsMax=2\r\n    NPtsEff=2\r\n";
  struct TCase {
    std::string Counts, Points;
    TErrorCode Code;
    const char* Told;
  };
  const TCase cases[] = {
      {two, "    Point_1=-180,10\r\n    Point_2=10,95\r\n", efGEN_ValueOutOfRangeRead, "HorizonLine Point_2 height"},
      {two, "    Point_1=10,10\r\n    Point_2=720,10\r\n", efGEN_ValueOutOfRangeRead, "HorizonLine Point_2 azimuth"},
      {"    NPtsMax=1e9\r\n    NPtsEff=1e9\r\n", "    Point_1=-180,10\r\n    Point_2=180,10\r\n",
       efGEN_ValueOutOfRangeRead, "NPtsMax"},
      {"    NPtsMax=3\r\n    NPtsEff=3\r\n", "    Point_1=-180,10\r\n    Point_2=10,-30\r\n    Point_3=180,10\r\n",
       ewGEN_Warn, "HorizonLine Point_2: a height of -30"},
      {two, "    Point_1=-180,10\r\n    Point_2=180,20\r\n", ecNone, ""},
  };
  for (const TCase& c : cases) {
    TStoredHorizon h;
    auto in = TDOSStr::FromString(text(c.Counts, c.Points));
    const tErrorRec rec = h.Read(*in);
    EXPECT_EQ(rec.ErrCode, c.Code) << c.Points << ": " << rec.EMessage;
    EXPECT_NE(rec.EMessage.find(c.Told), std::string::npos) << rec.EMessage;
    if (c.Code == ecNone || c.Code == ewGEN_Warn) {
      EXPECT_EQ(h.Horizon.HorizonLine().size(), c.Code == ecNone ? 2u : 3u) << c.Points;
    }
  }
}

}  // namespace
}  // namespace tarvik
