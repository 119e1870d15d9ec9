/*
 * Checks the helpers that fill a site from outside data: splitting a place name, noting where
 * temperatures came from, merging two sites, building names from year ranges, comparing climates
 * and reading pasted monthly rows. The tests build their sites in memory and share no state.
 * Monthly arrays run from 1 to 12, and slot 13 holds the year's figure. Whether a row counts as
 * defined depends on site options, not on its numbers.
 */
#include "site/site_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/text/dates.h"

namespace tarvik {
namespace {

TEST(SiteImport, NamesAndCountries) {
  struct TCase {
    const char* Name;
    const char* Clean;
    const char* Country;
  };
  // The country is recognised after a comma or inside parentheses; without either it is empty. The
  // clean name also loses its dots, as in "St Gallen".
  const TCase cases[] = {
      {"Graz, Austria", "Graz", "Austria"},
      {"Lyon (France)", "Lyon", "France"},
      {"St. Gallen", "St Gallen", ""},
      {"Bern", "Bern", ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(GetCleanSiteName(c.Name), c.Clean) << c.Name;
    EXPECT_EQ(GetCountryFromSiteName(c.Name), c.Country) << c.Name;
  }
}

TEST(SiteImport, OutsideTemperatureSourcesAreNamedOnce) {
  TGeoSite site;
  site.SourceValM = "Solargis monthly";
  SourceValMAddExtTempSource(site, "");
  EXPECT_EQ(site.SourceValM, "Solargis monthly");
  EXPECT_FALSE(site.GetSiteOption(lgoTempSrcExt));
  // The padded and the last "Graz.SIT" add nothing: names are compared trimmed, and against the
  // whole list, since NASA-SSE already stands in between.
  for (const char* name : {"Graz.SIT", " Graz.SIT ", "NASA-SSE", "Graz.SIT"}) SourceValMAddExtTempSource(site, name);
  EXPECT_EQ(site.SourceValM, "Solargis monthly, temperatures: Graz.SIT + NASA-SSE");
  EXPECT_TRUE(site.GetSiteOption(lgoTempSrcExt));
  EXPECT_EQ(SourceValMExtractTempSOurce(site), "Graz.SIT + NASA-SSE");
  site.SourceValM = "Solargis monthly";
  EXPECT_EQ(SourceValMExtractTempSOurce(site), "");
}

// An empty name, a NaN and -9999 all count as missing, so the destination keeps its own values
// there; the latitude and time zone are overwritten.
TEST(SiteImport, CopyPartNonNullKeepsWhatTheSourceLacks) {
  TGeoSite dest;
  dest.SiteName = "Kept";
  dest.Latitude = 0.8;
  dest.Longitude = 0.1;
  dest.Altitude = 400;
  TGeoSite src;
  src.Latitude = 0.7;
  src.Longitude = std::numeric_limits<double>::quiet_NaN();
  src.Altitude = -9999;
  src.TimeZone = 2;
  CopyPartNonNull(dest, src);
  EXPECT_EQ(dest.SiteName, "Kept");
  EXPECT_DOUBLE_EQ(dest.Latitude, 0.7);
  EXPECT_DOUBLE_EQ(dest.Longitude, 0.1);
  EXPECT_DOUBLE_EQ(dest.Altitude, 400);
  EXPECT_DOUBLE_EQ(dest.TimeZone, 2);
}

TEST(SiteImport, YearRangeNames) {
  TGeoSite s;
  s.SiteName = "Graz";
  EXPECT_EQ(SetNomFYearRangeI(s, "SolarGIS", 1, 2005, 2015), "Graz_SolarGIS_2005_2015.SIT");
  // Equal years collapse to one, and two zeros drop the years altogether. Option 16 returns the
  // bare range, without site, source or extension.
  EXPECT_EQ(SetNomFYearRangeI(s, "SolarGIS", 1, 2010, 2010), "Graz_SolarGIS_2010.SIT");
  EXPECT_EQ(SetNomFYearRangeI(s, "SolarGIS", 1, 0, 0), "Graz_SolarGIS.SIT");
  EXPECT_EQ(SetNomFYearRangeI(s, "SolarGIS", 16, 2005, 2015), "2005 to 2015");
  EXPECT_EQ(SetNomFYearRangeD(s, "NSRDB", 0, MakeTDate(16, 1, 1, 0, 0, 0), MakeTDate(18, 12, 31, 23, 0, 0)),
            "Graz_NSRDB_2016_2018.SIT");
  EXPECT_EQ(SetLabelYearRangeI(0, "Solargis", 2005, 2015), "Solargis 2005 to 2015");
  EXPECT_EQ(SetLabelYearRangeI(0, "Solargis", 0, 2012), "Solargis 2012");
  EXPECT_EQ(SetLabelYearRangeI(0, "Solargis", 0, 0), "Solargis");
  EXPECT_EQ(SetLabelYearRangeI(16, "Solargis", 2005, 2015), "2005 to 2015");
}

TEST(SiteImport, ClimateDistance) {
  TGeoSite a, b;
  for (int m = 1; m <= 12; ++m) {
    a.GlobalM[m] = b.GlobalM[m] = 100;
    a.TempM[m] = 10;
    b.TempM[m] = 20;
  }
  // The values are already filled in, but no option marks them as defined, so the result is -1,
  // distinct from the 0 of identical climates.
  EXPECT_DOUBLE_EQ(DistanceClim(a, b), -1);  // no row defined on both
  for (TGeoSite* s : {&a, &b}) {
    s->SetSiteOption(lgoGlobMDef, true);
    s->SetSiteOption(lgoTempMDef, true);
  }
  // Same irradiation, 10 degrees warmer every month: half the months' terms are 0, half are 1.
  EXPECT_NEAR(DistanceClim(a, b), std::sqrt(0.5), 1e-12);
  EXPECT_DOUBLE_EQ(DistanceClim(a, a), 0);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(SiteImport, PastedMonthlyRows) {
  struct TCase {
    const char* Name;
    const char* Text;
    double Jan, Year;  // expected January and year of the global row, MJ/m2 (kWh x 3.6)
    TErrorCode Code;
  };
  // With tabs between the values a comma is a decimal sign; with points as decimals it separates.
  // Both rows sum to 1566.0 kWh, stored as 5637.6 MJ in slot 13.
  const TCase cases[] = {
      {"tabs and decimal commas", "74,8\t85,7\t131,8\t162,3\t174,7\t187,5\t188,6\t174,0\t132,8\t111,3\t73,0\t69,5",
       74.8 * 3.6, 1566.0 * 3.6, ecNone},
      {"commas and points", "74.8,85.7,131.8,162.3,174.7,187.5,188.6,174.0,132.8,111.3,73.0,69.5", 74.8 * 3.6,
       1566.0 * 3.6, ecNone},
      {"too short", "1;2;3", 0, 0, efGEN_InvalidClipB},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGeoSite s;
    s.Latitude = 36.1 * 0.017453292519943295;
    const tErrorRec r = ReadGlobHList(s, c.Text, uikWh_m2, false);
    EXPECT_EQ(r.ErrCode, c.Code) << r.EMessage;
    if (c.Code != ecNone) continue;
    EXPECT_NEAR(s.GlobalM[1], c.Jan, 1e-9);
    EXPECT_NEAR(s.GlobalM[13], c.Year, 1e-6);
    EXPECT_TRUE(s.isGlobMDefined());
  }
  // A check only: the values are read and judged, then the previous ones come back.
  TGeoSite s;
  s.Latitude = 36.1 * 0.017453292519943295;
  EXPECT_TRUE(ReadTempList(s, "0.3;5.0;11.4;14.7;19.0;23.6;25.4;24.8;20.1;13.1;10.8;4.2", true).IsEmpty());
  // January would read 0.3 had the checked values stayed.
  EXPECT_DOUBLE_EQ(s.TempM[1], 0.0);
  EXPECT_TRUE(ReadTempList(s, "0.3;5.0;11.4;14.7;19.0;23.6;25.4;24.8;20.1;13.1;10.8;4.2", false).IsEmpty());
  // For temperatures slot 13 is the mean, not the sum: 172.4 / 12 = 14.37.
  EXPECT_NEAR(s.TempM[13], (0.3 + 5.0 + 11.4 + 14.7 + 19.0 + 23.6 + 25.4 + 24.8 + 20.1 + 13.1 + 10.8 + 4.2) / 12, 1e-9);
}

}  // namespace
}  // namespace tarvik
