/*
 * Exercises the list of sites being compared: adding, moving and deleting items, the statistics
 * over their yearly global irradiation, and the text export. Sites or meteo objects go in through
 * AddSite, CalculStatistics then fills the GlobH_ fields and returns how many items counted, and
 * ExportTableText writes the table. Positions passed to and returned by the methods start at 1,
 * whereas the Items vector starts at 0.
 */
#include "meteo/meteo_compare.h"

#include <gtest/gtest.h>

#include "common/yearly_site.h"

#include <algorithm>
#include <string>
#include <vector>

#include "meteo/meteo.h"

namespace tarvik {
namespace {

TEST(MeteoCompare, StatisticsOfYearlyValues) {
  struct TCase {
    const char* name;
    // For 1100 and 1300 the mean is 1200 and both deviations are 100, so the RMS is 100: the
    // squares are divided by n, not n - 1. P90 is then 1200 - 128.155 = 1071.845.
    std::vector<double> years;  // kWh/m2; 0 for a site without monthly global
    int nAccum;
    double aver, rms, p90, best, worst;
  };
  // P90 = mean - 1.28155 sigma, P99 = mean - 2.32635 sigma (normal quantiles; the library's rational approximation
  // of the quantile is within 1e-3 sigma); with one item no completeness test and no deviation.
  const TCase cases[] = {
      {"two years", {1100, 1300}, 2, 1200, 100, 1200 - 128.155, 1300, 1100},
      {"one item", {950}, 1, 950, 0, 950, 950, 950},
      {"three, one without global", {1000, 0, 1200}, 2, 1100, 100, 1100 - 128.155, 1200, 1000},
      {"four", {1000, 1000, 1200, 1200}, 4, 1100, 100, 1100 - 128.155, 1200, 1000},
  };
  for (const TCase& c : cases) {
    TMeteoCompare cmp;
    for (size_t i = 0; i < c.years.size(); ++i) {
      TGeoSite s;
      test::FillYearlySite(s, "f" + std::to_string(i) + ".SIT", c.years[i]);
      // Without this flag the site stays in the list and in NSites but is left out of the mean,
      // the best and the worst.
      if (c.years[i] == 0) s.SetSiteOption(lgoGlobMDef, false);
      // The site s is destroyed at the end of each pass, so the statistics below depend on AddSite
      // having kept its own copy.
      ASSERT_EQ(cmp.AddSite(&s, nullptr), static_cast<int>(i) + 1) << c.name;
    }
    EXPECT_EQ(cmp.CalculStatistics(), c.nAccum) << c.name;
    EXPECT_NEAR(cmp.GlobH_Aver, c.aver, 1e-6) << c.name;
    EXPECT_NEAR(cmp.GlobH_RMS, c.rms, 1e-6) << c.name;
    // With a sigma of 100, an error of 1e-3 sigma in the quantile shifts the result by 0.1, which
    // the 0.15 tolerance covers.
    EXPECT_NEAR(cmp.GlobH_P90, c.p90, 0.15) << c.name;
    EXPECT_NEAR(cmp.GlobH_P99, c.aver - c.rms * 2.32635, 0.15) << c.name;
    EXPECT_NEAR(cmp.GlobH_Best, c.best, 1e-6) << c.name;
    EXPECT_NEAR(cmp.GlobH_Worst, c.worst, 1e-6) << c.name;
    EXPECT_EQ(cmp.NSites, static_cast<int>(c.years.size())) << c.name;
  }
}

TEST(MeteoCompare, IncompleteYearLeftOutButEmptyListGivesZero) {
  TMeteoCompare cmp;
  EXPECT_EQ(cmp.CalculStatistics(), 0);
  EXPECT_EQ(cmp.GlobH_Aver, 0);
  // With no item the worst value reads 10000, not 0, so the returned count must be looked at
  // before the figure is used.
  EXPECT_EQ(cmp.GlobH_Worst, 10000);
  TGeoSite a, b, c;
  test::FillYearlySite(a, "a.SIT", 1100);
  test::FillYearlySite(b, "b.SIT", 1300);
  test::FillYearlySite(c, "c.SIT", 800);
  c.GlobalM[6] = 0.5;  // a month below 1 MJ/m2 at 46 degrees: not a complete year
  cmp.AddSite(&a, nullptr);
  cmp.AddSite(&b, nullptr);
  cmp.AddSite(&c, nullptr);
  EXPECT_EQ(cmp.CalculStatistics(), 2);
  EXPECT_NEAR(cmp.GlobH_Aver, 1200, 1e-6);
  // The incomplete site must not reach the minimum either; otherwise the worst would drop below
  // 1100.
  EXPECT_NEAR(cmp.GlobH_Worst, 1100, 1e-6);
}

TEST(MeteoCompare, AddSplitsSourceRefusesSameFileAndRenumbers) {
  TMeteoCompare cmp;
  TGeoSite a;
  test::FillYearlySite(a, "Geneva.SIT", 1200);
  a.SiteName = "Geneva";
  a.SourceValM = "Meteonorm tmy 2010";
  EXPECT_EQ(cmp.AddSite(&a, nullptr), 1);
  // The source text is cut in front of "tmy", and the blank before it stays with the first part,
  // which explains the space ahead of the semicolon.
  EXPECT_EQ(cmp.Items[0].Text, "1;Geneva;Meteonorm ; tmy 2010");
  EXPECT_EQ(a.SourceValM, "Meteonorm tmy 2010");  // the caller's site is not touched
  TGeoSite same;
  same.CopyInst(a);
  // Differs from the first file name only in case and surrounding blanks, so it must count as the
  // same file.
  same.NomF = "  geneva.sit ";
  EXPECT_EQ(cmp.AddSite(&same, nullptr), -1);
  EXPECT_EQ(cmp.AddSite(nullptr, nullptr), -1);

  TMeteo met;
  test::FillYearlySite(met.SiteMet, "x", 1000);
  met.SiteMet.SiteName = "Lyon";
  met.NomF = "Lyon_2019.MET";
  met.SourceM = "PVGIS";
  met.TypeM = "Year 2019";
  EXPECT_EQ(cmp.AddSite(nullptr, &met), 2);
  EXPECT_EQ(cmp.AddSite(nullptr, &met), -1);  // the same meteo file twice leaves one item
  EXPECT_EQ(cmp.Items[1].Text, "2;Lyon;PVGIS; Year 2019");
  ASSERT_NE(cmp.Sites(2), nullptr);
  // The item carries the name of the meteo file, not the "x" given to the site inside it.
  EXPECT_EQ(cmp.Sites(2)->NomF, "Lyon_2019.MET");
  EXPECT_EQ(cmp.Sites(0), nullptr);
  EXPECT_EQ(cmp.Sites(3), nullptr);

  // Moving an item also rewrites the number that opens each text, so Lyon becomes 1 and Geneva 2.
  EXPECT_TRUE(cmp.MoveCompareSite(2, 1));
  EXPECT_EQ(cmp.Items[0].Text, "1;Lyon;PVGIS; Year 2019");
  EXPECT_EQ(cmp.Items[1].Text, "2;Geneva;Meteonorm ; tmy 2010");
  EXPECT_FALSE(cmp.MoveCompareSite(0, 1));
  // A position outside the list is ignored and leaves both items in place.
  cmp.DeleteCompareSite(5);
  EXPECT_EQ(cmp.Items.size(), 2u);
  cmp.DeleteCompareSite(1);
  ASSERT_EQ(cmp.Items.size(), 1u);
  EXPECT_EQ(cmp.Items[0].Text, "1;Geneva;Meteonorm ; tmy 2010");
}

TEST(MeteoCompare, ExportHeaderOf68LabelsThenOneLinePerSite) {
  TMeteoCompare cmp;
  // An empty list gives no text at all, not even the header.
  EXPECT_EQ(cmp.ExportTableText(';'), "");
  TGeoSite a, b;
  test::FillYearlySite(a, "a.SIT", 1100);
  test::FillYearlySite(b, "b.SIT", 1300);
  cmp.AddSite(&a, nullptr);
  cmp.AddSite(&b, nullptr);
  const std::string text = cmp.ExportTableText(';');
  const size_t eol = text.find("\r\n");
  ASSERT_NE(eol, std::string::npos);
  const std::string header = text.substr(0, eol);
  // The separator also follows the last label, so the count of semicolons equals the count of
  // labels.
  EXPECT_EQ(std::count(header.begin(), header.end(), ';'), 68);
  EXPECT_EQ(header.back(), ';');
  EXPECT_EQ(header.rfind("Ident;Site name;Country;", 0), 0u);
  EXPECT_NE(header.find(";GlobH;Jan;Feb;Mar;Apr;May;June;July;Aug;Sep;Oct;Nov;Dec;Year;Tamb;"), std::string::npos);
  EXPECT_EQ(header.substr(header.size() - 9), "Dec;Year;");
  // Two rows, each a site's exchange line.
  const std::string rows = text.substr(eol + 2);
  const size_t second = rows.find("\r\n");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(rows.rfind("SI_", 0), 0u);
  EXPECT_EQ(rows.substr(second + 2, 3), "SI_");
  // The line break separates the rows and does not follow the last one.
  EXPECT_EQ(rows.find("\r\n", second + 2), std::string::npos);
}

}  // namespace
}  // namespace tarvik
