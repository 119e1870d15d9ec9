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
  EXPECT_EQ(SetNomFYearRangeI(s, "SolarGIS", 1, 2010, 2010), "Graz_SolarGIS_2010.SIT");
  EXPECT_EQ(SetNomFYearRangeI(s, "SolarGIS", 1, 0, 0), "Graz_SolarGIS.SIT");
  EXPECT_EQ(SetNomFYearRangeI(s, "SolarGIS", 16, 2005, 2015), "2005 to 2015");
  EXPECT_EQ(SetNomFYearRangeD(s, "NSRDB", 0, MakeTDate(16, 1, 1, 0, 0, 0), MakeTDate(18, 12, 31, 23, 0, 0)),
            "Graz_NSRDB_2016_2018.SIT");
}

TEST(SiteImport, ClimateDistance) {
  TGeoSite a, b;
  for (int m = 1; m <= 12; ++m) {
    a.GlobalM[m] = b.GlobalM[m] = 100;
    a.TempM[m] = 10;
    b.TempM[m] = 20;
  }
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
