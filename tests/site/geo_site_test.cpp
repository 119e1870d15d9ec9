#include "site/geo_site.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "common/range_refusal.h"
#include "common/shipped_texts.h"
#include "base/databases/database_list.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Greensboro, NC: published monthly means (irradiation kWh/m2, temperature C, wind m/s).
constexpr double kGlobkWh[12] = {74.8, 85.8, 131.8, 162.3, 174.7, 187.5, 188.6, 174.1, 132.8, 111.3, 73.0, 69.5};
constexpr double kDiffkWh[12] = {34.9, 31.8, 55.5, 63.0, 82.7, 82.8, 84.3, 79.2, 60.0, 46.9, 32.2, 28.9};
constexpr double kTemp[12] = {0.3, 5.0, 11.4, 14.7, 19.0, 23.6, 25.4, 24.8, 20.1, 13.1, 10.8, 4.2};
constexpr double kWind[12] = {3.2, 3.7, 3.8, 3.1, 2.8, 3.1, 2.6, 2.4, 2.1, 3.1, 3.6, 3.3};

void MakeGreensboro(TGeoSite& s) {
  s.InitInst();
  s.SiteName = "Greensboro";
  s.Country = "USA";
  s.Region = rnNorth_America;
  s.SourceValM = "Demo values";
  s.Latitude = 36.10 * kDeg;
  s.Longitude = -79.95 * kDeg;
  s.Altitude = 273.0;
  s.TimeZone = -5.0;
  for (int m = 1; m <= 12; ++m) {
    s.GlobalM[m] = kGlobkWh[m - 1] * 3.6;
    s.DiffusM[m] = kDiffkWh[m - 1] * 3.6;
    s.TempM[m] = kTemp[m - 1];
    s.VitVentM[m] = kWind[m - 1];
  }
  for (TLieuGeoOptions o : {lgoGlobMDef, lgoDiffusMDef, lgoTempMDef, lgoWindMDef, lgoSourceValMDef})
    s.SetSiteOption(o, true);
  s.UpdateYearValues();
}

std::string WriteText(TGeoSite& s) {
  auto st = TDOSStr::FromString({}, dosCreate);
  s.Write(*st);
  return st->TakeText();
}

std::string WithoutVersion(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.find("Version=") == std::string::npos) out += line + "\n";
  return out;
}

const std::string kDemoPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Sites/Greensboro_USA.SIT";

TEST(GeoSite, TaggedRoundTripIsStable) {
  TGeoSite site;
  MakeGreensboro(site);
  site.Comment = "Piedmont";
  const std::string text = WriteText(site);
  EXPECT_EQ(text.rfind("PVObject_=pvSite\r\n", 0), 0u);
  EXPECT_NE(text.find("  Latitude=36.1"), std::string::npos);  // degrees in the file
  EXPECT_NE(text.find("End of PVObject pvSite\r\n"), std::string::npos);
  EXPECT_EQ(text.find("LinkeM"), std::string::npos);  // undefined rows are not written

  TGeoSite back;
  auto st = TDOSStr::FromString(text);
  tErrorRec rec = back.Read(*st);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(WriteText(back), text);
  EXPECT_EQ(back.isEqual(site), 0u);
  EXPECT_EQ(back.Region, rnNorth_America);
  EXPECT_EQ(text.find("UnitsDisp"), std::string::npos);  // no display unit chosen: none written

  site.UnitAff = uiMJ_m2_m;
  const std::string withUnit = WriteText(site);
  EXPECT_NE(withUnit.find("  UnitsDisp=MJ_m2_m\r\n"), std::string::npos);
  auto st2 = TDOSStr::FromString(withUnit);
  TGeoSite back2;
  ASSERT_TRUE(back2.Read(*st2).IsEmpty());
  EXPECT_EQ(back2.UnitAff, uiMJ_m2_m);
  TGeoSite part;
  part.CopyPartial(2u, back2);
  EXPECT_EQ(part.UnitAff, uiMJ_m2_m);
}

TEST(GeoSite, EquatorAndGreenwichSurviveTheFile) {
  TGeoSite site;
  site.SiteName = "Null Island";
  site.Latitude = 0.0;
  site.Longitude = 0.0;
  TGeoSite back;
  auto st = TDOSStr::FromString(WriteText(site));
  ASSERT_TRUE(back.Read(*st).IsEmpty());
  EXPECT_TRUE(back.IsValid());
  EXPECT_EQ(back.Latitude, 0.0);
}

// Coordinates far outside the globe (a site built in memory, or read before its ranges were checked) still give
// texts made of their own digits, not of whatever the stack held.
TEST(GeoSite, HugeCoordinatesGiveTheirOwnDigits) {
  for (double degrees : {1e308, -1e40}) {
    TGeoSite site;
    site.Latitude = degrees * kDeg;
    site.Longitude = degrees * kDeg;
    const std::string lat = site.LatitudeStr();
    const size_t sign = lat.find("\xC2\xB0");
    ASSERT_NE(sign, std::string::npos) << degrees;
    EXPECT_EQ(lat.substr(sign + 2), degrees < 0 ? "S" : "N");
    const std::string number = lat.substr(0, sign);
    EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << degrees;
    EXPECT_NEAR(std::strtod(number.c_str(), nullptr) / std::fabs(degrees), 1.0, 1e-12);
    const std::string coord = site.GetCoordStr();
    EXPECT_EQ(coord.find_first_not_of("-0123456789.,"), std::string::npos) << degrees;
  }
}

// A site file whose coordinates, time zone or albedo no place on earth has is refused, naming the field, the value
// read and its range; NaN reads as the not-available mark, refused the same way. The limits themselves are read.
TEST(GeoSite, ValuesOutsideTheGlobeAreRefusedByName) {
  const test::TShippedTexts texts;  // the range in the message
  TGeoSite site;
  MakeGreensboro(site);
  const std::string good = WriteText(site);
  struct TCase {
    const char* tag;
    const char* value;
    bool refused;
  };
  const TCase cases[] = {
      {"Latitude", "1e308", true},   {"Latitude", "-90.5", true},   {"Latitude", "NaN", true},
      {"Latitude", "-90", false},    {"Longitude", "1e308", true},  {"Longitude", "-180.5", true},
      {"Longitude", "180", false},   {"Altitude", "1e308", true},   {"Altitude", "-1000", true},
      {"Altitude", "-25", false},    {"TimeZone", "-25", true},     {"TimeZone", "14.5", true},
      {"TimeZone", "14", false},     {"Albedo", "1e308", true},     {"Albedo", "-25", true},
      {"Albedo", "NaN", true},       {"Albedo", "1", false},
  };
  for (const TCase& c : cases) {
    const std::string text = test::WithTagValue(good, c.tag, c.value);
    ASSERT_FALSE(text.empty()) << c.tag;
    TGeoSite back;
    auto st = TDOSStr::FromString(text);
    test::ExpectRangeRefusal(back.Read(*st), c.refused, c.tag, c.value, std::string(c.tag) + "=" + c.value);
  }
}

// A monthly value no place has is refused by name and month, never summed into the year: a month of 1e308 MJ/m²
// would size a system on an infinite yield. The bounds are those of the earth (a month's irradiation below the
// sun's outside the atmosphere, 3782 MJ/m²), not of a climate: a hot or windy month reads.
TEST(GeoSite, MonthlyValuesNoPlaceHasAreRefusedByNameAndMonth) {
  const test::TShippedTexts texts;  // the range in the message
  TGeoSite site;
  MakeGreensboro(site);
  const std::string good = WriteText(site);
  struct TCase {
    const char* tag;
    const char* march;  // the third value of the row
    bool refused;
  };
  const TCase cases[] = {
      {"GlobalM", "1e308", true},  {"GlobalM", "-5", true},   {"GlobalM", "NaN", true},  {"GlobalM", "3900", true},
      {"GlobalM", "900", false},   {"GlobalM", "0", false},   {"DiffusM", "1e308", true}, {"DiffusM", "-1", true},
      {"TempM", "1e308", true},    {"TempM", "-150", true},   {"TempM", "-45", false},   {"TempM", "48", false},
      {"VitVentM", "-1", true},    {"VitVentM", "1e308", true}, {"VitVentM", "12", false},
  };
  for (const TCase& c : cases) {
    const std::string what = std::string(c.tag) + " March " + c.march;
    // The row as written, its March value replaced.
    const std::string key = "  " + std::string(c.tag) + "=";
    const size_t at = good.find(key);
    ASSERT_NE(at, std::string::npos) << what;
    const size_t second = good.find(',', good.find(',', at) + 1);
    const size_t third = good.find(',', second + 1);
    std::string text = good;
    text.replace(second + 1, third - second - 1, c.march);
    TGeoSite back;
    auto st = TDOSStr::FromString(text);
    const tErrorRec rec = back.Read(*st);
    if (!c.refused) {
      EXPECT_TRUE(rec.HasNoFatalError()) << what << ": " << rec.EMessage;
      const std::string tag = c.tag;
      const TMonthlyRow& row = tag == "GlobalM" ? back.GlobalM : tag == "TempM" ? back.TempM : back.VitVentM;
      EXPECT_DOUBLE_EQ(row[3], std::strtod(c.march, nullptr)) << what;
      continue;
    }
    EXPECT_TRUE(rec.HasFatalError()) << what;
    EXPECT_NE(rec.EMessage.find(std::string(c.tag) + "[3] read as "), std::string::npos)
        << what << ": " << rec.EMessage;
    EXPECT_NE(rec.EMessage.find("outside its range"), std::string::npos) << what << ": " << rec.EMessage;
  }
  // A row the site does not define is not read as its values: its stale numbers are no reason to refuse the site.
  TGeoSite noWind;
  MakeGreensboro(noWind);
  noWind.SetSiteOption(lgoWindMDef, false);
  std::string text = WriteText(noWind);
  text.insert(text.find("End of PVObject"), "  VitVentM=-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,\r\n");
  TGeoSite back;
  auto st = TDOSStr::FromString(text);
  EXPECT_TRUE(back.Read(*st).HasNoFatalError());
}

TEST(GeoSite, CopyAndCompare) {
  TGeoSite a, b;
  MakeGreensboro(a);
  b.CopyInst(a);
  EXPECT_EQ(b.isEqual(a), 0u);
  b.Latitude += 0.01;
  b.TempM[7] += 1.0;
  EXPECT_EQ(b.isEqual(a), TGeoSite::kDiffLatitude | TGeoSite::kDiffTemp);
  EXPECT_EQ(b.isEqual(a, TGeoSite::kDiffTemp), TGeoSite::kDiffLatitude);

  TGeoSite c;
  c.CopyPartial(2u, a);  // coordinates only
  EXPECT_EQ(c.isEqual(a) & (TGeoSite::kDiffLatitude | TGeoSite::kDiffAltitude), 0u);
  EXPECT_NE(c.isEqual(a) & TGeoSite::kDiffNames, 0u);
  EXPECT_FALSE(c.isGlobMDefined());

  // Compared on what this site defines, and by the yearly values alone.
  TGeoSite d;
  d.CopyInst(a);
  d.SetSiteOption(lgoWindMDef, false);
  d.TempM[1] += 1.0;
  d.TempM[2] -= 1.0;  // the same yearly mean
  EXPECT_EQ(d.isEqual(a), TGeoSite::kDiffWind | TGeoSite::kDiffTemp);
  std::vector<std::string> undefined;
  EXPECT_EQ(d.isEqual(a, 0, true, true, &undefined), TGeoSite::kDiffTemp);
  EXPECT_EQ(undefined, (std::vector<std::string>{"VitVentM", "LinkeM", "RelHumM", "ExtraterrM"}));
  EXPECT_EQ(d.isEqual(a, 0, true, false), 0u);
}

TEST(GeoSite, ChecksGiveTheirCodes) {
  TGeoSite good;
  MakeGreensboro(good);
  EXPECT_TRUE(good.VerifSite().IsEmpty()) << good.VerifSite().EMessage;

  struct TCase {
    void (*spoil)(TGeoSite&);
    TErrorCode code;
    int32_t month;
  };
  const TCase cases[] = {
      {[](TGeoSite& s) { s.SiteName = "  "; }, efSIT_DefSiteName, -9999},
      {[](TGeoSite& s) { s.Country = "Undefined"; }, efSIT_DefCountry, -9999},
      {[](TGeoSite& s) { s.Region = rnNone; }, efSIT_DefRegion, -9999},
      {[](TGeoSite& s) { s.Latitude = 91.0 * kDeg; }, efSIT_DefLatitude, -9999},
      {[](TGeoSite& s) { s.Latitude = std::nan(""); }, efSIT_DefLatitude, -9999},
      {[](TGeoSite& s) { s.Longitude = -181.0 * kDeg; }, efSIT_DefLongitude, -9999},
      {[](TGeoSite& s) { s.Altitude = 12000.0; }, efSIT_DefAltitude, -9999},
      {[](TGeoSite& s) { s.TimeZone = 3.0; }, efSIT_DefTimeZone, -9999},  // 8 h from -79.95 degrees
      {[](TGeoSite& s) { s.SetSiteOption(lgoGlobMDef, false); }, efSIT_GlobHNotDef, -9999},
      {[](TGeoSite& s) { s.GlobalM[4] = 0.0; }, efSIT_DefGlobHForMonth, 4},
      {[](TGeoSite& s) { s.DiffusM.fill(0.0); }, ewSIT_DefDiffHNull, -9999},
      {[](TGeoSite& s) { s.TempM.fill(0.0); }, efSIT_DefTempMNull, -9999},
      {[](TGeoSite& s) { s.DiffusM[6] = s.GlobalM[6] + 5.0; }, efSIT_Diffus_GT_Global, 6},
      {[](TGeoSite& s) { s.TempM[1] = -70.0; }, ewSIT_TempM_LT_TempMin, 1},
      {[](TGeoSite& s) { s.VitVentM[2] = 45.0; }, ewSIT_WindVM_GT_WindVMax, 2},
  };
  for (const TCase& c : cases) {
    TGeoSite s;
    s.CopyInst(good);
    c.spoil(s);
    tErrorRec rec = s.VerifSite();
    EXPECT_EQ(rec.ErrCode, c.code) << rec.EMessage;
    EXPECT_EQ(rec.IValue, c.month) << rec.EMessage;
  }
  // A check left out of the options is not made.
  TGeoSite s;
  s.CopyInst(good);
  s.Latitude = 95.0 * kDeg;
  EXPECT_TRUE(s.VerifSite(kVerifSiteAll & ~(1 << 4)).IsEmpty());
}

// A month found wrong is named in its message with the value or limit it failed: the site dialog shows this text
// alone, and without the month it opened with a bare " :".
TEST(GeoSite, AMonthsFindingNamesTheMonthAndItsValue) {
  const test::TShippedTexts texts;
  TGeoSite good;
  MakeGreensboro(good);
  good.ExtraterrM.fill(0.0);
  for (int m = 1; m <= 12; ++m) good.ExtraterrM[m] = good.GlobalM[m] * 1.6;
  good.SetSiteOption(lgoExtraTerrMDef, true);
  ASSERT_TRUE(good.VerifSite().IsEmpty()) << good.VerifSite().EMessage;
  struct TCase {
    void (*spoil)(TGeoSite&);
    TErrorCode code;
    std::string opening, value;
  };
  const TCase cases[] = {
      {[](TGeoSite& s) { s.GlobalM[4] = 0.0; }, efSIT_DefGlobHForMonth, "Please define", "April"},
      {[](TGeoSite& s) { s.GlobalM[7] = s.ExtraterrM[7] * 0.95; }, ewSIT_GlobH_IrrealisticKt, "July : ", "Kt = 0.95"},
      {[](TGeoSite& s) { s.DiffusM[6] = s.GlobalM[6] + 5.0; }, efSIT_Diffus_GT_Global, "June : ", "diffuse"},
      {[](TGeoSite& s) { s.DiffusM[3] = s.GlobalM[3] * 0.05; }, ewSIT_DiffFrac_TooLow, "The diffuse fraction 0.050 for March", ""},
      {[](TGeoSite& s) { s.TempM[1] = -70.0; }, ewSIT_TempM_LT_TempMin, "January : ", "-60 \u00B0C"},
      {[](TGeoSite& s) { s.TempM[8] = 55.0; }, ewSIT_TempM_GT_TempMax, "August : ", "50 \u00B0C"},
      {[](TGeoSite& s) { s.VitVentM[2] = 45.0; }, ewSIT_WindVM_GT_WindVMax, "February : ", "30 m/s"},
  };
  for (const TCase& c : cases) {
    TGeoSite s;
    s.CopyInst(good);
    c.spoil(s);
    const tErrorRec rec = s.VerifSite();
    EXPECT_EQ(rec.ErrCode, c.code) << rec.EMessage;
    EXPECT_TRUE(rec.EMessage.starts_with(c.opening)) << rec.EMessage;
    EXPECT_NE(rec.EMessage.find(c.value), std::string::npos) << rec.EMessage;
  }
}

TEST(GeoSite, GlobalInkWhAndDistance) {
  TGeoSite s;
  MakeGreensboro(s);
  EXPECT_NEAR(s.GetGlobalM(6), 187.5, 1e-9);
  EXPECT_NEAR(s.GetGlobalM(0), 1566.2, 1e-9);  // sum of the twelve published months
  EXPECT_NEAR(s.GlobalM[13], 1566.2 * 3.6, 1e-9);
  // One degree of latitude is 20000/180 km on this flat-earth measure.
  EXPECT_NEAR(s.Distance(s.Latitude + kDeg, s.Longitude), 111.111, 1e-3);
  TGeoSite undefinedSite;
  EXPECT_TRUE(std::isinf(undefinedSite.Distance(0.0, 0.0)));
}

TEST(GeoSite, GreatCircleAndDateLine) {
  // Quarter of the equator: 6371 x pi / 2 km.
  EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 90 * kDeg), 6371.0 * std::numbers::pi / 2, 1e-6);
  // Paris (48.8566 N, 2.3522 E) to London (51.5074 N, 0.1278 W): 343.5 km on the 6371 km sphere.
  EXPECT_NEAR(GreatCircleDistance(48.8566 * kDeg, 2.3522 * kDeg, 51.5074 * kDeg, -0.1278 * kDeg), 343.5, 0.3);
  TGeoSite a, b;
  a.Latitude = 0;
  a.Longitude = 179.9 * kDeg;
  b.Latitude = 0;
  b.Longitude = -179.9 * kDeg;
  // 0.2 degree apart across the date line: 0.2 x 20000 / 180 km on the flat measure, 0.2 x 111.195 km round.
  EXPECT_NEAR(a.Distance(b.Latitude, b.Longitude), 22.222, 1e-3);
  EXPECT_NEAR(a.DistanceSite(b), 22.239, 1e-3);
  EXPECT_TRUE(std::isinf(a.DistanceSite(TGeoSite())));
}

TEST(GeoSite, ExchangeLineRoundTrip) {
  ASSERT_EQ(GetSeparCar(), ';');
  TGeoSite s;
  MakeGreensboro(s);
  const std::string line = s.SetToString();
  EXPECT_EQ(line.rfind("SI_;Greensboro;USA;", 0), 0u) << line;
  EXPECT_NE(line.find(";;Demo values;36.1000;-79.9500;273;-5.00;Legal Time;0.20;GlobH;74.8;85.8;131.8;"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(";69.5;1566.2;TempM;0.30;5.00;"), std::string::npos) << line;  // year sum of the months
  EXPECT_NE(line.find(";DiffH;34.9;"), std::string::npos);
  EXPECT_NE(line.find(";Wind;3.20;3.70;"), std::string::npos);
  EXPECT_EQ(line.find("Linke"), std::string::npos);  // undefined rows after the last defined one are left out
  EXPECT_EQ(line.back(), ';');

  TGeoSite back;
  ASSERT_TRUE(back.GetFromString(line).IsEmpty());
  EXPECT_EQ(back.isEqual(s, TGeoSite::kDiffOther), 0u);
  EXPECT_NEAR(back.GlobalM[1], 74.8 * 3.6, 1e-9);

  // Only the wind among the optional rows: 13 empty diffuse fields keep the wind in its place.
  s.SetSiteOption(lgoDiffusMDef, false);
  const std::string windOnly = s.SetToString();
  EXPECT_NE(windOnly.find(";DiffH;;;;;;;;;;;;;;Wind;3.20;"), std::string::npos) << windOnly;
  TGeoSite back2;
  ASSERT_TRUE(back2.GetFromString(windOnly).IsEmpty());
  EXPECT_FALSE(back2.isDiffusMDefined());
  EXPECT_NEAR(back2.VitVentM[12], 3.3, 1e-12);
}

TEST(GeoSite, ExchangeLineErrorsLeaveTheSite) {
  TGeoSite s;
  MakeGreensboro(s);
  const std::string good = s.SetToString();
  TGeoSite t;
  MakeGreensboro(t);
  EXPECT_EQ(t.GetFromString("").ErrCode, efIOF_EmptyLine);
  EXPECT_EQ(t.GetFromString("SI_;Name;Country;").ErrCode, efIOF_NoData);
  EXPECT_EQ(t.GetFromString("XX_" + good.substr(3)).ErrCode, efGEN_InvalidNumericFormat);
  std::string bad = good;
  bad.replace(bad.find("36.1000"), 7, "36.x");
  tErrorRec r = t.GetFromString(bad);
  EXPECT_EQ(r.ErrCode, efGEN_FieldReadError);
  EXPECT_EQ(r.IValue, 7);  // the latitude is the seventh field
  bad = good;
  bad.replace(bad.find("36.1000"), 7, "96.1000");
  EXPECT_EQ(t.GetFromString(bad).ErrCode, efSIT_DefLatitude);
  EXPECT_EQ(t.isEqual(s), 0u);  // untouched by every failure
}

TEST(GeoSite, MonthlyAccumulationAndTexts) {
  TGeoSite y1, y2, sum;
  MakeGreensboro(y1);
  MakeGreensboro(y2);
  for (int m = 1; m <= 12; ++m) y2.GlobalM[m] = y1.GlobalM[m] + 36.0;  // 10 kWh more each month
  y2.SetSiteOption(lgoTempMDef, false);
  sum.RAZValMens();
  sum.AccumMonthlyValues(y1);
  sum.AccumMonthlyValues(y2);
  EXPECT_EQ(sum.NAccumulated(), 2);
  sum.AverageMonthlyValues();
  EXPECT_NEAR(sum.GetGlobalM(1), 74.8 + 5.0, 1e-9);
  EXPECT_NEAR(sum.GetGlobalM(0), 1566.2 + 60.0, 1e-9);
  EXPECT_FALSE(sum.isTempMDefined());  // not defined in every year
  EXPECT_TRUE(sum.isDiffusMDefined());
  EXPECT_TRUE(y1.IsCompleteYear());
  y1.GlobalM[12] = 0.5;
  EXPECT_FALSE(y1.IsCompleteYear());
  y1.Latitude = 65 * kDeg;  // a dark month is allowed in the far north
  EXPECT_TRUE(y1.IsCompleteYear());

  y1.LinkeM.fill(0);
  for (int m = 1; m <= 12; ++m) y1.LinkeM[m] = m <= 6 ? 3.0 : 4.0;
  EXPECT_DOUBLE_EQ(y1.LinkeTurbidity(7), 0.0);  // undefined row
  y1.SetSiteOption(lgoLinkeMDef, true);
  EXPECT_DOUBLE_EQ(y1.LinkeTurbidity(7), 4.0);
  EXPECT_DOUBLE_EQ(y1.LinkeTurbidity(0), 3.5);

  TGeoSite t;
  t.Latitude = -12.25 * kDeg;
  t.Longitude = -73.0 * kDeg;
  EXPECT_EQ(t.LatitudeStr(), "12.25\xC2\xB0S");
  EXPECT_EQ(t.LongitudeStr(), "73.00\xC2\xB0W");
  EXPECT_EQ(TGeoSite().GetCoordStr(), "0.00,0.00");
  t.SiteName = "Lima/Callao";
  t.DateBegAcc = TDate{5, 1, 1, 0, 0, 0};
  t.DateEndAcc = TDate{14, 12, 31, 0, 0, 0};
  EXPECT_EQ(t.NomFDefault("PVGIS"), "Lima_Callao_PVGIS_2005-2014.SIT");
  t.SiteName = "Lima Callao";  // blanks too
  EXPECT_EQ(t.NomFDefault("NREL TMY3"), "Lima_Callao_NREL_TMY3_2005-2014.SIT");
  EXPECT_EQ(t.SolarTimeStr(), "Legal Time");
}

TEST(GeoSite, OptionSetsStateAndYears) {
  TGeoSite s;
  EXPECT_TRUE(s.isInitInst());
  s.AddOptFlags((1u << lgoSourceValMDef) | (1u << lgoExtraTerrMDef) | (1u << lgoRefYear) | (1u << lgoTempSrcExt));
  EXPECT_TRUE(s.isSourceValMDefined() && s.isExtraTerrMDefined() && s.isRefYear() && s.IsTempSourceExternal());
  EXPECT_FALSE(s.isInitInst());
  s.RemOptFlags(1u << lgoRefYear);
  EXPECT_FALSE(s.isRefYear());
  EXPECT_TRUE(s.IsTempSourceExternal());
  s.RemOptFlags(kLieuGeoOptionsAll);
  EXPECT_EQ(s.fLieuGeoOptions, 0u);
  s.Calcul = (1u << lgoGlobMDef) | (1u << lgoMultiYear);
  s.CalculToLGOption();
  EXPECT_TRUE(s.isGlobMDefined() && s.GetSiteOption(lgoMultiYear));

  struct Case {
    TDate beg, end;
    int years;
  } cases[] = {{kDefaultDate, kDefaultDate, 1},
               {TDate{5, 1, 1, 0, 0, 0}, TDate{14, 12, 31, 0, 0, 0}, 10},
               {TDate{99, 1, 1, 0, 0, 0}, TDate{0, 12, 31, 0, 0, 0}, 2},  // across the century
               {TDate{20, 1, 1, 0, 0, 0}, TDate{20, 12, 31, 0, 0, 0}, 1}};
  for (const auto& c : cases) {
    s.DateBegAcc = c.beg;
    s.DateEndAcc = c.end;
    EXPECT_EQ(s.GetNbCivilYears(), c.years) << int(c.beg.Year) << "-" << int(c.end.Year);
  }

  TGeoSite g;
  MakeGreensboro(g);
  g.RAZKeepNameCoord();
  EXPECT_EQ(g.SiteName, "Greensboro");
  EXPECT_NEAR(g.Latitude, 36.10 * kDeg, 1e-15);
  EXPECT_NEAR(g.Longitude, -79.95 * kDeg, 1e-15);
  EXPECT_TRUE(g.Country.empty());
  EXPECT_FALSE(g.isGlobMDefined());
  EXPECT_EQ(g.GlobalM[1], 0.0);
}

TEST(GeoSite, MonthlyRowsValidity) {
  TGeoSite s;
  MakeGreensboro(s);
  EXPECT_TRUE(s.IsValidSite());
  EXPECT_TRUE(s.IsValidGlobal() && s.IsValidDiffuse() && s.IsValidTemp());
  s.DiffusM[7] = s.GlobalM[7] * 1.2;  // more diffuse than global
  EXPECT_FALSE(s.IsValidDiffuse());
  EXPECT_TRUE(s.IsValidGlobal());
  s.TempM[1] = 70.0;
  EXPECT_FALSE(s.IsValidTemp());
  s.SetSiteOption(lgoGlobMDef, false);
  EXPECT_FALSE(s.IsValidGlobal());
  EXPECT_FALSE(s.IsValidSite());
  EXPECT_FALSE(TGeoSite().IsValidSite());
}

TEST(GeoSite, EquatorSideWords) {
  const test::TShippedTexts texts;
  TGeoSite s;
  struct Case {
    double lat;
    const char *south, *west, *east;
  } cases[] = {{45.0, "South", "West", "East"}, {0.0, "South", "West", "East"}, {-33.9, "North", "East", "West"}};
  for (const auto& c : cases) {
    s.Latitude = c.lat * kDeg;
    EXPECT_EQ(s.SouthStr(), c.south) << c.lat;
    EXPECT_EQ(s.WestStr(), c.west) << c.lat;
    EXPECT_EQ(s.EastStr(), c.east) << c.lat;
  }
}

// A site at 45 degrees north on the prime meridian, in solar time: the sunrise of the summer solstice (declination
// 23.44 degrees) is at cos w = -tan 45 tan 23.44 (w = 115.7 degrees, 4.29 h) less the few minutes of refraction,
// and rises north of east: with the sun 0.833 degrees below the horizon, cos A = (sin 23.44 + sin 45 sin 0.833) /
// (cos 45 cos 0.833) (A = 54.8 degrees from north, -125.2 from south).
void SolarSite45(TGeoSite& s) {
  s.InitInst();
  s.DateASA = kDefaultDate;
  s.NValCalcASA = 0;
  s.JourAH = 0;
  s.SiteName = "Forty-five";
  s.Latitude = 45.0 * kDeg;
  s.Longitude = 0.0;
  s.TimeZone = 0.0;
  s.HLeg = false;
}

TEST(GeoSite, SunriseSunsetAndTheirYear) {
  TGeoSite s;
  SolarSite45(s);
  const TDate solstice{21, 6, 21, 12, 0, 0};
  EXPECT_TRUE(s.LeverCoucherSol(solstice));
  EXPECT_NEAR(s.HSolLever, 4.29 - 0.08, 0.06);
  EXPECT_NEAR(s.HSolCoucher, 24.0 - s.HSolLever, 0.02);
  EXPECT_NEAR(s.HLever, s.HSolLever, 1e-9);  // solar time: the same hours
  EXPECT_NEAR(s.LongJour, s.HSolCoucher - s.HSolLever, 1e-12);
  EXPECT_FALSE(s.LeverCoucherSol(TDate{21, 6, 21, 3, 0, 0}));
  EXPECT_FALSE(s.LeverCoucherSol(TDate{21, 6, 21, 21, 0, 0}));
  // The day is kept: the same day in the other time base is computed again.
  s.HLeg = true;
  s.TimeZone = 1.0;
  s.LeverCoucherSol(solstice);
  EXPECT_NEAR(s.HLever - s.HSolLever, s.DHLegHSol(solstice), 0.01);

  SolarSite45(s);
  EXPECT_NEAR(s.AzimutLever(solstice) / kDeg, -125.2, 0.3);
  EXPECT_NEAR(s.AzimutLever(TDate{21, 3, 20, 12, 0, 0}) / kDeg, -90.0, 1.0);  // the equinox: east
  EXPECT_NEAR(s.HSunRiseMinYear(), 4.21, 0.06);
  EXPECT_NEAR(s.HSunSetMaxYear(), 24.0 - s.HSunRiseMinYear(), 0.02);
}

TEST(GeoSite, SunAnglesKeptForTheirDate) {
  TGeoSite s;
  SolarSite45(s);
  const TDate noon{21, 3, 20, 12, 0, 0};  // near the equinox: the sun 45 degrees high, due south
  s.AngSolaires(noon, 1);
  EXPECT_NEAR(s.HSolR / kDeg, 45.0, 0.5);
  EXPECT_NEAR(s.SinHSol, std::sin(s.HSolR), 1e-12);
  EXPECT_EQ(s.AzSolR, 0.0);  // not asked for
  s.AngSolaires(noon, 3);
  EXPECT_NEAR(s.AzSolR, 0.0, 0.01);
  EXPECT_NEAR(s.HPSolR, s.HSolR, 0.01);  // in the south plane, the profile angle is the height
  EXPECT_NEAR(s.MasseAir(), 1.0 / std::sin(45 * kDeg), 0.02);
  s.Latitude = 10 * kDeg;
  s.AngSolaires(noon, 2);  // same date, fewer values: kept
  EXPECT_NEAR(s.HSolR / kDeg, 45.0, 0.5);
  s.NValCalcASA = 0;  // forces a new computation
  s.AngSolaires(noon, 1);
  EXPECT_NEAR(s.HSolR / kDeg, 80.0, 0.5);

  SolarSite45(s);
  s.AngSolaires(TDate{21, 3, 20, 9, 0, 0}, 2);
  EXPECT_LT(s.AzSolR, -20 * kDeg);  // the morning: toward the east
  s.AngSolaires(TDate{21, 3, 20, 2, 0, 0}, 3);
  EXPECT_EQ(s.HSolR, 0.0);
  EXPECT_EQ(s.AzSolR, 0.0);
  EXPECT_EQ(s.HPSolR, 0.0);
  EXPECT_EQ(s.MasseAir(), 0.0);
}

TEST(GeoSite, MiddleOfTheSunnyPartOfAnIntervalThatEndsAtTheDate) {
  TGeoSite s;
  SolarSite45(s);
  const auto minutes = [](const TDate& t) { return t.Hour * 60 + t.Minute + t.Second / 60.0; };
  EXPECT_NEAR(s.MilieuIntervSol(TDate{21, 3, 20, 13, 0, 0}, 60, 0), 60.0, 1e-9);
  EXPECT_NEAR(minutes(s.DateMI), 12 * 60 + 30, 0.02);
  EXPECT_NEAR(s.HSolR / kDeg, 44.5, 0.5);  // half an hour from noon at 45 degrees
  // 5:30 to 6:30 with sunrise near 5:57 (6:00 less the refraction's minutes): its last 33 minutes are sunny.
  const double sunny = s.MilieuIntervSol(TDate{21, 3, 20, 6, 30, 0}, 60, 0);
  EXPECT_NEAR(sunny, 33.0, 3.0);
  EXPECT_NEAR(minutes(s.DateMI), 6 * 60 + 30 - sunny / 2, 0.05);
  // The time shift moves the interval.
  s.MilieuIntervSol(TDate{21, 3, 20, 13, 0, 0}, 60, -10);
  EXPECT_NEAR(minutes(s.DateMI), 12 * 60 + 20, 0.02);
  EXPECT_EQ(s.MilieuIntervSol(TDate{21, 3, 20, 2, 0, 0}, 60, 0), 0.0);
  EXPECT_EQ(s.IntervS, 0.0);
}

TEST(GeoSite, ErbsDiffuseAndBeamNormal) {
  TGeoSite s;
  SolarSite45(s);
  const TDate noon{21, 3, 20, 12, 0, 0};
  s.AngSolaires(noon, 1);
  const double extra = 1367.0 * (1 + 0.033 * std::cos(0.0172024 * 79)) * s.SinHSol;  // day 79 of 2021
  // Erbs at kt 0.5: 0.9511 - 0.1604 kt + 4.388 kt^2 - 16.638 kt^3 + 12.336 kt^4 = 0.659150.
  const double g = 0.5 * extra;
  EXPECT_NEAR(s.DiffusHorErbs(g, noon, 1.0), 0.659150 * g, 1e-6 * g);
  EXPECT_NEAR(s.DiffusHorErbs(g, noon, 2.0), 0.165 * g, 1e-6 * g);  // kt 1
  EXPECT_NEAR(s.DiffusHorErbs(50.0, TDate{21, 3, 20, 6, 10, 0}, 1.0), 50.0, 1e-12);  // sun below 2 deg: kt 0
  EXPECT_EQ(s.DiffusHorErbs(1e-10, noon, 1.0), 0.0);

  s.DateMI = noon;
  EXPECT_NEAR(s.GetBeamNor(g), (1 - 0.659150) * g / std::sin(s.HSolR), 1e-6 * g);
  EXPECT_EQ(s.GetBeamNor(19.9), 0.0);
  s.DateMI = TDate{21, 3, 20, 6, 10, 0};
  EXPECT_EQ(s.GetBeamNor(100.0), 0.0);
}

// The standard atmosphere of the ICAO tables at the site's altitude; a site without an altitude is at sea level.
TEST(GeoSite, StandardAtmosphereAtTheSitesAltitude) {
  struct Case {
    double altitude, bar, celsius, density;
  };
  for (const Case c : {Case{0.0, 1.01325, 15.0, 1.2250}, Case{1500.0, 0.84556, 5.25, 1.0581},
                       Case{3000.0, 0.70121, -4.5, 0.90925}, Case{std::nan(""), 1.01325, 15.0, 1.2250}}) {
    TGeoSite s;
    s.Altitude = c.altitude;
    EXPECT_NEAR(s.Atmosph_Pressure(), c.bar, 2e-4) << c.altitude;
    EXPECT_NEAR(s.Atmosph_Temperature(), c.celsius, 1e-9) << c.altitude;
    EXPECT_NEAR(s.Atmosph_Density(), c.density, 1e-3) << c.altitude;
  }
}

// The sun's declination, the solar constant of the day, the day's extraterrestrial irradiation and the clearness
// index, asked of the site at a date.
TEST(GeoSite, ExtraterrestrialFiguresAtADate) {
  TGeoSite s;
  SolarSite45(s);
  // Solstices and the March equinox of 2021 (09:37 UT on 20 March).
  EXPECT_NEAR(s.DeclinR(TDate{21, 6, 21, 12, 0, 0}) / kDeg, 23.44, 0.02);
  EXPECT_NEAR(s.DeclinR(TDate{21, 12, 21, 12, 0, 0}) / kDeg, -23.44, 0.02);
  EXPECT_NEAR(s.DeclinR(TDate{21, 3, 20, 9, 37, 0}) / kDeg, 0.0, 0.01);
  // Perihelion and aphelion: 1367 W/m2 made 3.3 % larger and smaller.
  EXPECT_NEAR(s.CteSolaire(TDate{21, 1, 1, 0, 0, 0}), 1412.1, 0.1);
  EXPECT_NEAR(s.CteSolaire(TDate{21, 7, 4, 0, 0, 0}), 1321.9, 0.1);
  // Duffie and Beckman, example 1.10.1: latitude 43 N on 15 April, 33.8 MJ/m2 with Cooper's declination of 9.4
  // degrees; the sun's own that day, near 9.8 degrees, adds some 0.3 MJ/m2.
  s.Latitude = 43.0 * kDeg;
  EXPECT_NEAR(s.ExtraTerrJour(TDate{21, 4, 15, 12, 0, 0}), 33.8 + 0.3, 0.1);
  // At the equator on the equinox the day's sum is 86400 / pi x the day's solar constant: 37.86 MJ/m2.
  s.Latitude = 0.0;
  EXPECT_NEAR(s.ExtraTerrJour(TDate{21, 3, 20, 12, 0, 0}), 86400 / std::numbers::pi * 1376.48 * 1e-6, 0.02);
  s.Latitude = std::nan("");
  EXPECT_EQ(s.ExtraTerrJour(TDate{21, 4, 15, 12, 0, 0}), 0.0);

  // At the equator, solar noon of the equinox: the sun at the zenith, kt the global over the day's solar constant.
  SolarSite45(s);
  s.Latitude = 0.0;
  const TDate noon{21, 3, 20, 12, 0, 0};
  EXPECT_NEAR(s.KT(noon, 688.0), 688.0 / 1376.5, 1e-3);
  EXPECT_EQ(s.KT(TDate{21, 3, 20, 6, 5, 0}, 20.0), 0.0);  // the sun lower than 2 degrees
  EXPECT_EQ(s.KT(TDate{21, 3, 20, 0, 0, 0}, 0.0), 0.0);   // night
}

TEST(GeoSite, ClearDayProfileSymmetricAboutNoon) {
  TGeoSite s;
  SolarSite45(s);
  s.HLeg = true;  // switched off during the call, then back
  // The summer solstice: the declination stands still, and the day is symmetric about solar noon.
  const TDate day{21, 6, 21, 0, 0, 0};
  std::vector<TDate> at;
  std::vector<double> g, d;
  double diffDay = 0;
  const double day10 = s.GlobalCielClairJour(day, 10, diffDay, 0.0, &at, &g, &d);
  EXPECT_TRUE(s.HLeg);
  ASSERT_EQ(at.size(), 21u);
  // Sunrise near 4.2 h: steps of (12 - 4.2) / 10 x 60 = 47 minutes about noon.
  const auto minutes = [](const TDate& t) { return t.Hour * 60 + t.Minute; };
  EXPECT_EQ(minutes(at[10]), 12 * 60);
  EXPECT_EQ(minutes(at[11]) - minutes(at[10]), 47);
  EXPECT_EQ(minutes(at[20]) - minutes(at[0]), 20 * 47);
  for (size_t k = 0; k < 10; ++k) {
    EXPECT_NEAR(g[k], g[20 - k], 0.5) << k;
    EXPECT_LE(d[k], g[k]);
  }
  // The day against the extraterrestrial irradiation of the solstice at 45 degrees, 86400 / pi x 1367 x 0.9677 x
  // (cos 45 cos 23.44 sin 115.7 + 2.019 sin 45 sin 23.44) = 41.9 MJ/m2: a clear sky lets through 60 to 85 % of it.
  EXPECT_GT(day10, 0.60 * 41.9);
  EXPECT_LT(day10, 0.85 * 41.9);
  EXPECT_GT(diffDay, 0.05 * day10);
  EXPECT_LT(diffDay, 0.30 * day10);
  // Minute by minute the same sky gives the same day to within a percent.
  double fine = 0, dd = 0;
  for (int m = 0; m < 24 * 60; ++m) {
    TDate t = day;
    TDateAddMinutes(t, m);
    s.HLeg = false;
    fine += s.GlobalCielClairHor(t, dd, 0.0) * 60e-6;
  }
  EXPECT_NEAR(day10, fine, 0.01 * fine);

  // A turbidity outside 2..7 gives way to the site's own (here the default); inside, it holds.
  s.HLeg = false;
  const TDate noon{21, 3, 20, 12, 0, 0};
  const double own = s.GlobalCielClairHor(noon, dd, 0.0);
  EXPECT_DOUBLE_EQ(s.GlobalCielClairHor(noon, dd, 10.0), own);
  EXPECT_DOUBLE_EQ(s.GlobalCielClairHor(noon, dd, 1.0), own);
  EXPECT_LT(s.GlobalCielClairHor(noon, dd, 6.0), own - 50.0);
  EXPECT_EQ(s.GlobalCielClairHor(TDate{21, 3, 20, 3, 0, 0}, dd, 0.0), 0.0);
  EXPECT_EQ(dd, 0.0);
}

TEST(GeoSite, ExtraterrestrialRowKeptForItsLatitude) {
  TGeoSite s;
  s.Latitude = 0.0;
  s.UpdateCalcul();
  EXPECT_TRUE(s.isExtraTerrMDefined());
  // At the equator the daily extraterrestrial irradiation stays near 37 MJ/m2 (33.2 at the solstices, 38.5 at
  // the equinoxes): a year of about 13,200 MJ/m2.
  EXPECT_NEAR(s.ExtraterrM[13], 13200.0, 150.0);
  EXPECT_NEAR(s.ExtraterrM[3], 31 * 38.3, 15.0);
  s.ExtraterrM[1] = 0.0;  // a value the computation would not give back
  s.CalculExtraTerrMensuels();
  EXPECT_EQ(s.ExtraterrM[1], 0.0);  // same latitude: not computed again
  s.Latitude = 60 * kDeg;
  s.CalculExtraTerrMensuels();
  EXPECT_GT(s.ExtraterrM[1], 0.0);
  EXPECT_LT(s.ExtraterrM[12], s.ExtraterrM[6] / 10.0);  // the dark northern winter
}

TEST(GeoSite, TableForASpreadsheet) {
  TGeoSite s;
  MakeGreensboro(s);
  const std::string t = s.SetToTableString(uikWh_m2);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> v;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], s.TitreLieu());
  EXPECT_EQ(lines[1], "\tGlobH\tDiffH\tTAmb\tWind");
  EXPECT_EQ(lines[1 + 1], "1\t74.8\t34.9\t0.3\t3.2");
  EXPECT_EQ(lines[1 + 13].substr(lines[14].find('\t')), "\t1566.2\t682.2\t14.4\t3.1");
  // In MJ/m2 the stored values come as they are.
  EXPECT_NE(s.SetToTableString(uiMJ_m2).find("\n1\t269.3\t125.6\t"), std::string::npos);
}

TEST(GeoSite, LegalMinusSolarTimeOverTheYear) {
  // At Greenwich in zone 0 the difference is minus the equation of time: about +14.2 min in mid February, -16.4 min
  // in early November, a mean close to 0.
  TGeoSite g;
  g.Latitude = 51.48 * kDeg;
  g.Longitude = 0;
  g.TimeZone = 0;
  double mean = 0, lo = 0, hi = 0;
  g.DHLegHSolYear(mean, lo, hi);
  EXPECT_NEAR(mean * 60, 0, 0.5);
  EXPECT_NEAR(lo * 60, -16.4, 0.3);
  EXPECT_NEAR(hi * 60, 14.2, 0.3);
  EXPECT_NEAR(g.DHLegHSol(MakeTDate(1990, 11, 3, 12, 0, 0)) * 60, -16.4, 0.3);
  EXPECT_NEAR(g.DHLegHSol(MakeTDate(1990, 2, 11, 12, 0, 0)) * 60, 14.2, 0.3);
  // Greensboro: zone -5 at 79.95 degrees west, the mean 20 minutes ahead of the sun.
  TGeoSite gb;
  MakeGreensboro(gb);
  EXPECT_NEAR(gb.DHLegHSolMoy(), -5 + 79.95 / 15, 0.01);
  EXPECT_TRUE(std::isnan(TGeoSite().DHLegHSolMoy()));

  const test::TShippedTexts texts;
  gb.DHLegHSolYear(mean, lo, hi);
  const std::string help = gb.HelpFusHoraireText();
  EXPECT_NE(help.find("time zone is the offset"), std::string::npos) << help;
  EXPECT_NE(help.find("Legal time - solar time:"), std::string::npos) << help;
  EXPECT_NE(help.find("Average = " + HoursToHMStr(mean)), std::string::npos) << help;
  EXPECT_NE(help.find("Minimum = " + HoursToHMStr(lo)), std::string::npos) << help;
  EXPECT_NE(help.find("Maximum = " + HoursToHMStr(hi)), std::string::npos) << help;
  EXPECT_EQ(TGeoSite().HelpFusHoraireText().find("Average"), std::string::npos);
}

TEST(GeoSite, DemoFileReadsBack) {
  TGeoSite expected;
  MakeGreensboro(expected);
  if (const char* out = std::getenv("TARVIK_WRITE_DEMO_SITE")) {
    ASSERT_TRUE(WriteGeoSiteFile(out, expected).IsEmpty());
  }
  TGeoSite site;
  tErrorRec rec = ReadGeoSiteFile(kDemoPath, site);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(site.SiteName, "Greensboro");
  EXPECT_EQ(site.Country, "USA");
  // Stored angles use the rounded factor 0.01745329 rad per degree: a few 1e-5 degree off.
  EXPECT_NEAR(site.Latitude / kDeg, 36.10, 5e-5);
  EXPECT_NEAR(site.Longitude / kDeg, -79.95, 5e-5);
  EXPECT_DOUBLE_EQ(site.Altitude, 273.0);
  EXPECT_DOUBLE_EQ(site.TimeZone, -5.0);
  for (int m = 1; m <= 12; ++m) {
    EXPECT_NEAR(site.GlobalM[m], kGlobkWh[m - 1] * 3.6, 1e-3) << m;
    EXPECT_NEAR(site.DiffusM[m], kDiffkWh[m - 1] * 3.6, 1e-3) << m;
    EXPECT_NEAR(site.TempM[m], kTemp[m - 1], 1e-9) << m;
    EXPECT_NEAR(site.VitVentM[m], kWind[m - 1], 1e-9) << m;
  }
  EXPECT_EQ(site.isEqual(expected), 0u);
  EXPECT_TRUE(site.VerifSite().IsEmpty()) << site.VerifSite().EMessage;

  std::ifstream in(kDemoPath, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(WithoutVersion(WriteText(site)), WithoutVersion(file.str()));
}

TEST(GeoSite, MissingFileGivesAnError) {
  TGeoSite site;
  EXPECT_EQ(ReadGeoSiteFile("/nonexistent/dir/x.SIT", site).ErrCode, ebIOF_FileNotFound);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The default file name of a site, made from its name and its data source, is typed in commands and scripts: no
// blank, comma or semicolon in it, a run of them one underscore, the rest as readable as the source was.
// A user copy of a database site: the options a reading sets by itself are no difference, any site datum is.
TEST(GeoSite, UserCopyOfADatabaseSite) {
  RegisterGeoSiteClass();
  ASSERT_EQ(ObjPVComparerOf(pvSite), &CompareUserSiteWithDatabase);
  struct Case {
    const char* what;
    void (*change)(TGeoSite&);
    bool identical;
  };
  const Case cases[] = {
      {"the three reading options set", [](TGeoSite& s) {
         s.CalculExtraTerrMensuels();
         s.SetSiteOption(lgoExtraTerrMDef, true);
         s.SetSiteOption(lgoCoordASCII, true);
         s.SetSiteOption(lgoTempSrcExt, true);
       }, true},
      {"coordinates typed as text", [](TGeoSite& s) { s.SetSiteOption(lgoCoordASCII, true); }, true},
      {"latitude", [](TGeoSite& s) { s.Latitude += 0.5 * kDeg; }, false},
      {"yearly global", [](TGeoSite& s) { s.GlobalM[6] += 20.0; s.UpdateYearValues(); }, false},
      {"site name", [](TGeoSite& s) { s.SiteName = "Greensboro airport"; }, false},
  };
  TGeoSite base;
  MakeGreensboro(base);
  for (const Case& c : cases) {
    TGeoSite user;
    MakeGreensboro(user);
    c.change(user);
    EXPECT_EQ(CompareUserSiteWithDatabase(user, base) == 0, c.identical) << c.what;
  }
}

TEST(GeoSite, DefaultFileNameIsSafeAndReadable) {
  struct TCase {
    const char* Name;
    const char* Source;
    const char* File;
  };
  for (const TCase& c : {TCase{"Piemonte", "PVGIS TMY", "Piemonte_PVGIS_TMY.SIT"},
                         TCase{"Amsterdam", "Meteonorm 8.1, 1991-2010", "Amsterdam_Meteonorm_8.1_1991-2010.SIT"},
                         TCase{"Lyon", "NSRDB; PSM3 TMY", "Lyon_NSRDB_PSM3_TMY.SIT"},
                         TCase{"Bern / Liebefeld", "Station data", "Bern_Liebefeld_Station_data.SIT"}}) {
    TGeoSite s;
    s.SiteName = c.Name;
    s.SourceValM = c.Source;
    EXPECT_EQ(s.NomFDefault(), c.File) << c.Name << ", " << c.Source;
  }
}

}  // namespace
}  // namespace tarvik
