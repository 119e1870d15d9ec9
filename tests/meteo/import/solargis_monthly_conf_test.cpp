// The import controller on Solargis monthly-values files: the check of the chosen file, the list of years, and
// the year chosen with the names and texts it gives the site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_test_util.h"
#include "meteo/import/import_conf.h"
#include "meteo/meteo_sources.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;
using enum tSourceTypeMet;

// Three years of monthly sums at Sevilla: 100 kWh/m2 a month in 2005, 110 in 2006, 90 in 2007.
std::vector<std::string> ThreeYears() {
  std::vector<std::string> l = {"#Monthly sums of solar radiation and meteorological parameters",
                                "#Site name: Sevilla, Spain", "#Latitude: 37.38", "#Longitude: -5.98",
                                "#Elevation: 12 m", "Year;Month;GHI;DIF;TEMP"};
  for (int y : {2005, 2006, 2007})
    for (int m = 1; m <= 12; ++m)
      l.push_back(std::to_string(y) + ";" + std::to_string(m) + ";" + std::to_string(100 + (y - 2005) * 10 - (y == 2007 ? 30 : 0)) +
                  ";40;18");
  return l;
}

TEST(SolargisMonthlyImport, YearsAreOfferedAndChosen) {
  TTempDir dir;
  TMeteoImportConf conf;
  conf.SetSourceType(stSolarGISMonth);
  const tErrorRec r = conf.SetNomFSource(WriteLines(dir.File("Sevilla_monthly.csv"), ThreeYears()));
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_EQ(conf.SourceFileContents(), stSolarGISMthMultiYr);
  const std::vector<std::pair<std::string, int>> expected = {{"Please choose a year", 0},
                                                             {"Average 2005-2007", 1},
                                                             {"2005 --  deviation = +0.0%", 2005},
                                                             {"2006 --  deviation = +10.0%", 2006},
                                                             {"2007 --  deviation = -10.0%", 2007}};
  EXPECT_EQ(conf.SolarGisYears(), expected);
  EXPECT_EQ(conf.SiteDlg().SiteName, "Sevilla");
  EXPECT_TRUE(conf.SiteDlg().isSourceType(stSolarGIS));
  // Before any choice: the average, named without years; the word "monthly" is added once however often asked.
  conf.SetYear(0);
  EXPECT_EQ(conf.SiteDlg().SourceValM, "Solargis monthly");
  EXPECT_EQ(conf.TargetFileName(), "Sevilla_SolarGIS.MET");

  // The average of the years.
  ASSERT_TRUE(conf.SetYear(1).HasNoFatalError());
  EXPECT_EQ(conf.SiteDlg().SourceValM, "Solargis monthly averages for 2005 to 2007");
  EXPECT_TRUE(conf.SiteDlg().GetSiteOption(lgoMultiYear));
  EXPECT_TRUE(conf.SiteDlg().GetSiteOption(lgoAverage));
  EXPECT_EQ(conf.TargetFileName(), "Sevilla_SolarGIS_2005_2007.MET");
  EXPECT_NEAR(conf.SiteDlg().GlobalM[13], 1200 * 3.6, 1e-6);
  EXPECT_EQ(conf.ImportState(), isImported);

  // One year.
  ASSERT_TRUE(conf.SetYear(2006).HasNoFatalError());
  EXPECT_EQ(conf.SiteDlg().SourceValM, "Solargis monthly data for 2006");
  EXPECT_FALSE(conf.SiteDlg().GetSiteOption(lgoMultiYear));
  EXPECT_EQ(conf.TargetFileName(), "Sevilla_SolarGIS_2006.MET");
  EXPECT_EQ(conf.SiteDlg().NomF, "Sevilla_SolarGIS_2006.SIT");
  EXPECT_NEAR(conf.SiteDlg().GlobalM[13], 1320 * 3.6, 1e-6);
  EXPECT_NEAR(conf.SiteDlg().TempM[13], 18.0, 1e-9);

  // Storing the dialog's controls, as often as it happens: the source file and texts are filled in once.
  conf.SetExtTempSource("Graz.SIT");
  for (int k = 0; k < 2; ++k) EXPECT_FALSE(conf.CommonStoreVariables().HasErrorOrWarning());
  EXPECT_EQ(conf.SiteDlg().SourceValM, "Solargis monthly data for 2006, temperatures: Graz.SIT");
  EXPECT_EQ(conf.SiteDlg().NomFSource, "Sevilla_monthly.csv");
  EXPECT_EQ(conf.GetMeteoSourceM(), "Solargis monthly data for 2006");

  // A target the user named: a year read takes the site's name again (the site's own name is left as it was).
  conf.SetCustomTargetFileName("Mine.MET");
  ASSERT_TRUE(conf.SetYear(2007).HasNoFatalError());
  EXPECT_EQ(conf.TargetFileName(), "Sevilla_SolarGIS_2006.MET");
  EXPECT_EQ(conf.SiteDlg().NomF, "Sevilla_SolarGIS_2006.SIT");
}

TEST(SolargisMonthlyImport, LongTermAveragesNeedNoChoice) {
  TTempDir dir;
  std::vector<std::string> l = {"#Monthly averages of solar radiation", "#Site name: Graz, Austria",
                                "#Latitude: 47.07", "#Longitude: 15.44", "#Summarization period: 01/01/1994 - 31/12/2018",
                                "Month;GHI;TEMP"};
  for (int m = 1; m <= 12; ++m) l.push_back(std::to_string(m) + ";100;10");
  TMeteoImportConf conf;
  conf.SetSourceType(stSolarGISMonth);
  ASSERT_TRUE(conf.SetNomFSource(WriteLines(dir.File("Graz.csv"), l)).HasNoFatalError());
  EXPECT_EQ(conf.SourceFileContents(), stSolarGISMonth);
  EXPECT_TRUE(conf.SolarGisYears().empty());
  EXPECT_EQ(conf.SiteDlg().SourceValM, "Solargis monthly averages for 1994 to 2018");
  EXPECT_EQ(conf.TargetFileName(), "Graz_SolarGIS_1994_2018.MET");
  EXPECT_NEAR(conf.SiteDlg().GlobalM[13], 1200 * 3.6, 1e-6);
}

TEST(SolargisMonthlyImport, OtherFilesAreNamedOrRefused) {
  TTempDir dir;
  const struct {
    const char* FirstLine;
    TErrorCode Code;
  } cases[] = {
      {"#Hourly values of solar radiation and meteorological parameters", efIMP_IdentifiedSolarGisHourly},
      {"#TMY hourly data", efIMP_IdentifiedStdTarvik},
      {"Some other file", efIMP_NotSolarGis},
  };
  for (const auto& c : cases) {
    TMeteoImportConf conf;
    conf.SetSourceType(stSolarGISMonth);
    const tErrorRec r = conf.SetNomFSource(WriteLines(dir.File("x.csv"), {c.FirstLine, "#Latitude: 10"}));
    EXPECT_EQ(r.ErrCode, c.Code) << c.FirstLine;
    EXPECT_EQ(conf.ImportState(), isInit) << c.FirstLine;
    EXPECT_TRUE(conf.SourceFileName().empty());
  }
}

}  // namespace
}  // namespace tarvik
