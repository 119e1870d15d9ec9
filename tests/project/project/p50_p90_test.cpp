// P50/P90: the simulated yearly energy as the mean of a normal distribution, corrected for the kind of meteo data,
// spread by the quadratic sum of the yearly uncertainties.
#include <gtest/gtest.h>

#include <cmath>

#include "project/project/p50_p90.h"
#include "project/project_fakes.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using testing::FakeVariant;

struct P50Fixture {
  P50Fixture() : p(&variant) {
    variant.validResults = true;
    variant.usefulEnergy = 1'000'000;
  }
  FakeVariant variant;
  TP50_P90 p;
};

TEST(P50P90, MeanCorrectedForTheMeteoKind) {
  struct Case {
    tMeteoKind kind;
    double climate, yearDev, p50;
  };
  for (const Case c : {Case{mkTMY, -2, 0, 980'000}, Case{mkMonthAverage, 1.5, 9, 1'015'000},
                       Case{mkSpecYear, 0, 3, 970'000}, Case{mkMeasured, 5, -1, 1'010'000},
                       Case{mkNone, -2, 3, 1'000'000}}) {
    P50Fixture f;
    f.p.MeteoKind = c.kind;
    f.p.ClimateChange = c.climate;
    f.p.YearDevFromAver = c.yearDev;
    EXPECT_NEAR(f.p.P50_Energy(), c.p50, 1e-6) << static_cast<int>(c.kind);
  }
}

// Uncertainties 5 (meteo), 2, 0.5, 1, 1: sqrt(25 + 4 + 0.25 + 1 + 1) = sqrt(31.25) = 5.590 %. The exceedance
// points lie z standard deviations below the P50, z being the normal quantile: 1.2816 for P90, 1.6449 for P95
// (tables of the standard normal distribution).
TEST(P50P90, SpreadAndExceedancePoints) {
  P50Fixture f;
  f.p.MeteoAnnualVariab = 5;
  EXPECT_NEAR(f.p.AverageRMS_PC(), std::sqrt(31.25), 1e-12);
  const double sigma = 1'000'000 * std::sqrt(31.25) / 100;
  EXPECT_NEAR(f.p.SigmaEnergy(), sigma, 1e-6);
  EXPECT_NEAR(f.p.PXX_Energy(50), f.p.P50_Energy(), 1.0);
  EXPECT_NEAR(f.p.P90_Energy(), 1'000'000 - 1.2816 * sigma, 0.001 * sigma);
  // The polynomial approximation of the distribution function is good to about 0.2 % of a sigma here.
  EXPECT_NEAR(f.p.PXX_Energy(95), 1'000'000 - 1.6449 * sigma, 0.003 * sigma);
  // A meteo variability not yet set (-1) counts as its default: with 1300 kWh/m2 a year and no site value,
  // 2.5 + (8 - 2.5) / 800 * (1700 - 1300) = 5.25 %.
  f.p.MeteoAnnualVariab = -1;
  f.variant.globHor = 1300;
  EXPECT_NEAR(f.p.AverageRMS_PC(), std::sqrt(5.25 * 5.25 + 4 + 0.25 + 1 + 1), 1e-12);
}

TEST(P50P90, NothingWithoutResults) {
  P50Fixture f;
  f.variant.validResults = false;
  EXPECT_DOUBLE_EQ(f.p.E_AvailSimulation(), 0);
  EXPECT_DOUBLE_EQ(f.p.P50_Energy(), 0);
  EXPECT_DOUBLE_EQ(f.p.SigmaEnergy(), 0);
  EXPECT_DOUBLE_EQ(f.p.P90_Energy(), 0);
  EXPECT_FALSE(f.p.IsDefined());
  f.variant.validResults = true;
  EXPECT_FALSE(f.p.IsDefined());
  f.p.PxxCustom = 99;
  EXPECT_TRUE(f.p.IsDefined());
}

// 8 % at 900 kWh/m2 falling linearly to 2.5 % at 1700: at 1300, 2.5 + 5.5 / 800 x 400 = 5.25 %.
TEST(P50P90, DefaultMeteoVariability) {
  P50Fixture f;
  f.variant.globHor = 1300;
  EXPECT_NEAR(f.p.MeteoAnnualVariabDefault(), 5.25, 1e-12);
  f.variant.globHor = 1900;
  EXPECT_NEAR(f.p.MeteoAnnualVariabDefault(), 2.5, 1e-12);
  TGeoSite site;
  site.YrToYrVariability = 4.2;
  f.variant.site = &site;
  EXPECT_NEAR(f.p.MeteoAnnualVariabDefault(), 4.2, 1e-12);
  TP50_P90 alone;
  EXPECT_DOUBLE_EQ(alone.MeteoAnnualVariabDefault(), 5.0);
}

TEST(P50P90, StoredBlock) {
  TP50_P90 p;
  p.MeteoKind = mkSpecYear;
  p.YearDevFromAver = 2.5;
  p.CustomVariab = 1.2;
  p.CustomVarLabel = "Tracker availability";
  p.PxxCustom = 99;
  p.NSPIndent = 2;
  auto out = TDOSStr::FromString("", dosCreate);
  p.Write(*out);
  const std::string t = out->Text();
  EXPECT_NE(t.find("MeteoAnnualVariab=-1.000"), std::string::npos);
  EXPECT_EQ(t.find("ClimateChange"), std::string::npos);
  TP50_P90 r;
  r.NSPIndent = 2;
  auto in = TDOSStr::FromString(t + "  EndTags\n");
  r.Read(*in);
  EXPECT_EQ(r.IsEqual(p, 0xFFFF), 0);
  EXPECT_EQ(r.CustomVarLabel, "Tracker availability");
  r.ClimateChange = 0.0005;
  EXPECT_EQ(r.IsEqual(p, 0xFFFF), 0);
  r.ClimateChange = 0.002;
  EXPECT_EQ(r.IsEqual(p, 0xFFFF), 1 << 5);
}

// A year-to-year variability of 0 % is a value of its own, not the "not given" (-1) that takes the site's: written
// and read back, it stays 0, and so does the report's spread.
TEST(P50P90, AZeroMeteoVariabilityReadsBackAsZero) {
  TP50_P90 p;
  p.MeteoAnnualVariab = 0;
  p.NSPIndent = 2;
  auto out = TDOSStr::FromString("", dosCreate);
  p.Write(*out);
  const std::string t = out->Text();
  EXPECT_NE(t.find("MeteoAnnualVariab=0.000"), std::string::npos) << t;
  TP50_P90 r;
  r.NSPIndent = 2;
  auto in = TDOSStr::FromString(t + "  EndTags\n");
  r.Read(*in);
  EXPECT_DOUBLE_EQ(r.MeteoAnnualVariab, 0.0);
}

}  // namespace
}  // namespace tarvik
