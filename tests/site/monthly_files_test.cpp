// Monthly values of a site from a Solargis monthly file and from the NASA-SSE grid. Expected values are the
// fixtures' own numbers converted by hand (1 kWh/m2 = 3.6 MJ/m2; daily means times the days of the month).
#include "site/monthly_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "util/text/dates.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
// Radians in one degree. The site holds its coordinates in radians, so checks divide by this and
// inputs are multiplied by it.
constexpr double kDeg = 0.017453292519943295;
const fs::path kMonthly = fs::path(TARVIK_TEST_DATA_DIR) / "monthly";
// The grid folder is handed over as a string with its closing slash, as is the nonexistent folder
// in the failure cases below.
const std::string kNasa = (fs::path(TARVIK_TEST_DATA_DIR) / "nasa_sse").string() + "/";

// A folder of the test's own, removed with it.
class TScratch {
 public:
  TScratch() {
    // mkdtemp needs a name ending in six X and overwrites them in place, hence a mutable string
    // and data() rather than c_str().
    std::string t = (fs::temp_directory_path() / "tarvik_monthly_XXXXXX").string();
    if (::mkdtemp(t.data())) fDir = t;
  }
  ~TScratch() {
    // With an error_code, remove_all reports a failure there and not by a filesystem_error, which
    // would end the program if it left a destructor.
    std::error_code ec;
    fs::remove_all(fDir, ec);
  }
  // Lines get CR LF endings, and binary mode keeps them byte for byte. An empty list gives an
  // empty file, and a name used again replaces the earlier content. The stream closes on return,
  // so the file is complete when the caller gets its path.
  std::string Write(const std::string& name, const std::vector<std::string>& lines) const {
    const std::string path = (fDir / name).string();
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
    return path;
  }

 private:
  fs::path fDir;
};

TEST(SolargisMonthly, AveragesFileFillsTheSite) {
  TGeoSite site;
  // The last argument selects the year; 0 takes the averages. On success IValue carries the kind
  // of file recognised.
  const tErrorRec r = ReadSolarGIS_Month(site, true, (kMonthly / "solargis_monthly_averages.csv").string(), 0);
  ASSERT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  EXPECT_EQ(r.IValue, kSolargisMonthlyAverages);
  EXPECT_EQ(site.SiteName, "Graz");
  EXPECT_EQ(site.Country, "Austria");
  EXPECT_NEAR(site.Latitude / kDeg, 47.070702, 1e-9);
  EXPECT_NEAR(site.Longitude / kDeg, 15.439504, 1e-9);
  EXPECT_DOUBLE_EQ(site.Altitude, 353.0);
  // GHI 30 kWh/m2 in January, 1150 in the year (the file's own "Year" row is not a month); DIF 536 a year.
  EXPECT_NEAR(site.GlobalM[1], 108.0, 1e-9);
  // Index 13 holds the year beside months 1 to 12: 1150 x 3.6 = 4140 MJ/m2. Had the file's "Year"
  // row been added as a month, this would be twice as large.
  EXPECT_NEAR(site.GlobalM[13], 4140.0, 1e-6);
  EXPECT_NEAR(site.DiffusM[13], 1929.6, 1e-6);
  EXPECT_NEAR(site.TempM[7], 19.5, 1e-9);
  // For temperatures, index 13 is a mean over the year, not a sum as for irradiation.
  EXPECT_NEAR(site.TempM[13], 9.375, 1e-9);
  EXPECT_NEAR(site.VitVentM[3], 2.6, 1e-9);
  EXPECT_TRUE(site.isGlobMDefined() && site.isDiffusMDefined() && site.isTempMDefined());
  EXPECT_TRUE(site.GetSiteOption(lgoSourceMonthly));
  EXPECT_EQ(FullYear(site.DateBegAcc.Year), 1994);
  EXPECT_EQ(FullYear(site.DateEndAcc.Year), 2018);
}

TEST(SolargisMonthly, SeveralYearsGiveTheAverageOrOneYear) {
  const std::string file = (kMonthly / "solargis_monthly_years.csv").string();
  // 2006 is 10 % above 2005 and 2007 10 % below: the average is 2005's 1150 kWh/m2.
  TGeoSite site;
  tErrorRec r = ReadSolarGIS_Month(site, true, file, 0);
  ASSERT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  EXPECT_EQ(r.IValue, kSolargisMonthlyMultiYear);
  // EContext lists the choices, each closed by a semicolon, the average first. A deviation
  // compares a year's irradiation with the mean of all years: 1150, 1265 and 1035 average 1150, so
  // 2006 gives 1265 / 1150 = +10 %.
  EXPECT_EQ(r.EContext,
            "Average 2005-2007;2005 --  deviation = +0.0%;2006 --  deviation = +10.0%;2007 --  deviation = -10.0%;");
  EXPECT_NEAR(site.GlobalM[13], 4140.0, 1e-3);
  EXPECT_NEAR(site.TempM[1], 8.5, 1e-9);  // -1.5 + 10, the mean of 7.5, 8.5 and 9.5
  EXPECT_NEAR(site.Longitude / kDeg, -5.98, 1e-9);

  // The same site is read into again, so the single year must replace the averages left by the
  // first call.
  r = ReadSolarGIS_Month(site, true, file, 2006);
  ASSERT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  EXPECT_NEAR(site.GlobalM[13], 1265.0 * 3.6, 1e-3);
  EXPECT_NEAR(site.GlobalM[7], 187.0 * 3.6, 1e-3);
  // 2006 is the middle of the three January temperatures, so its own value equals the average. The
  // irradiation checks above are the ones that tell the year from the average.
  EXPECT_NEAR(site.TempM[1], 8.5, 1e-9);
  EXPECT_EQ(FullYear(site.DateBegAcc.Year), 2006);
  EXPECT_EQ(FullYear(site.DateEndAcc.Year), 2006);

  // A year the file does not hold: an error, the site as it was.
  r = ReadSolarGIS_Month(site, true, file, 2010);
  // The values compared next are those of 2006 from the previous read, which the refused call must
  // not touch.
  EXPECT_EQ(r.ErrCode, efIMP_NoDataImported);
  EXPECT_NEAR(site.GlobalM[13], 1265.0 * 3.6, 1e-3);
}

TEST(SolargisMonthly, OtherFilesAreNamedNotRead) {
  const struct {
    // Only this line differs between the cases; the rest of the file is the same latitude line.
    const char* FirstLine;
    int Kind;
  } cases[] = {
      {"#Hourly values of solar radiation and meteorological parameters", kSolargisHourly},
      {"#15 minute values of solar radiation and meteorological parameters", kSolargisHourly},
      {"#Typical Meteorological Year (P50)", kSolargisTypicalYear},
      {"#TMY hourly data", kSolargisStdFormat},
      {"Date;Time;GHI", kSolargisUnknown},
  };
  TScratch dir;
  for (const auto& c : cases) {
    TGeoSite site;
    site.SiteName = "Kept";
    const tErrorRec r = ReadSolarGIS_Month(site, true, dir.Write("f.csv", {c.FirstLine, "#Latitude: 10"}), 0);
    EXPECT_TRUE(r.HasFatalError()) << c.FirstLine;
    // The kind is reported even though the read fails, so a caller can tell which sort of file it
    // was given.
    EXPECT_EQ(r.IValue, c.Kind) << c.FirstLine;
    EXPECT_EQ(site.SiteName, "Kept");
  }
  TGeoSite site;
  // Write creates an empty file "none", but the path asked for has ".missing" added and was never
  // created. This tests absence, not emptiness.
  EXPECT_EQ(ReadSolarGIS_Month(site, true, dir.Write("none", {}) + ".missing", 0).ErrCode, efIMP_FileDoesNotExist);
}

TEST(SolargisMonthly, LayoutsReadTolerantly) {
  const std::string head = "#Monthly averages of solar radiation";
  const std::vector<std::string> coords = {"#Latitude: 46.2", "#Longitude: 6.15"};
  // Builds a whole file: the title that identifies it, the coordinates, then the rows given.
  const auto file = [&](std::vector<std::string> rows) {
    std::vector<std::string> all = {head};
    all.insert(all.end(), coords.begin(), coords.end());
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
  };
  // Twelve rows of one value each, from a month label and a value text.
  const auto months = [](const std::string& title, const std::vector<std::string>& labels, const std::string& value) {
    std::vector<std::string> rows = {title};
    for (const std::string& l : labels) rows.push_back(l + value);
    return rows;
  };
  const std::vector<std::string> numbers = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
  const std::vector<std::string> names = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
  const struct {
    const char* What;
    std::vector<std::string> Lines;
    double January;  // MJ/m2
  } cases[] = {
      // 2 kWh/m2 a day over January's 31 days.
      {"daily unit in the title", file(months("Month;GHId [kWh/m2/day];TEMP", numbers, ";2;5")), 2 * 31 * 3.6},
      {"English month names, decimal comma", file(months("Month;GHI;TEMP", names, ";20,5;5")), 20.5 * 3.6},
      {"tab separated, MJ", file(months("Month\tGHI [MJ/m2]\tT", numbers, "\t70\t5")), 70.0},
      {"mean irradiance", file(months("Month,GHI [W/m2],TEMP", numbers, ",100,5")), 100 * 0.0036 * 24 * 31},
      {"note gives the unit", [&] {
         std::vector<std::string> l = file(months("Month;GHI;TEMP", numbers, ";2;5"));
         // The note goes in at position 1 because the title must stay the first line. The GHI
         // column itself has no unit here, so the daily unit can come only from this note.
         l.insert(l.begin() + 1, "#GHI - Global horizontal irradiation [kWh/m2 per day]");
         return l;
       }(), 2 * 31 * 3.6},
  };
  TScratch dir;
  for (const auto& c : cases) {
    TGeoSite site;
    const tErrorRec r = ReadSolarGIS_Month(site, true, dir.Write("m.csv", c.Lines), 0);
    ASSERT_FALSE(r.HasErrorOrWarning()) << c.What << ": " << r.EMessage;
    // The mean irradiance case: 100 W/m2 for one hour is 0.36 MJ/m2, times 24 hours and 31 days
    // gives 267.84. The daily unit gives 2 x 31 x 3.6 = 223.2, while a column in MJ stays at 70.
    EXPECT_NEAR(site.GlobalM[1], c.January, 1e-6) << c.What;
    EXPECT_NEAR(site.TempM[6], 5.0, 1e-9) << c.What;
  }
  // Months of several years under one date column.
  std::vector<std::string> dated = {"#Monthly sums of solar radiation", "#Latitude: 46.2", "#Longitude: 6.15",
                                    "Date;GHI;TEMP"};
  for (int y : {2010, 2011})
    for (int m = 1; m <= 12; ++m)
      dated.push_back((m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(y) + ";" +
                      std::to_string(y == 2010 ? 100 : 300) + ";5");
  TGeoSite site;
  tErrorRec r = ReadSolarGIS_Month(site, true, dir.Write("d.csv", dated), 0);
  ASSERT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  EXPECT_EQ(r.IValue, kSolargisMonthlyMultiYear);
  // May is 100 in 2010 and 300 in 2011, mean 200 kWh/m2, or 720 MJ/m2.
  EXPECT_NEAR(site.GlobalM[5], 200 * 3.6, 1e-9);
  EXPECT_EQ(r.EContext, "Average 2010-2011;2010 --  deviation = -50.0%;2011 --  deviation = +50.0%;");
}

TEST(SolargisMonthly, FaultsLeaveTheSiteOrWarn) {
  TScratch dir;
  std::vector<std::string> rows = {"#Monthly averages of solar radiation", "#Latitude: 46.2", "#Longitude: 6.15",
                                   "Month;GHI"};
  for (int m = 1; m <= 12; ++m) rows.push_back(std::to_string(m) + ";100");
  // No temperature in the file, none in the site: the values are read, with a warning.
  TGeoSite site;
  tErrorRec r = ReadSolarGIS_Month(site, true, dir.Write("a.csv", rows), 0);
  EXPECT_EQ(r.ErrCode, ewIMP_TempNotDef);
  // The warning does not stop the import: 12 x 100 kWh/m2 reach the site as 4320 MJ/m2.
  EXPECT_NEAR(site.GlobalM[13], 1200 * 3.6, 1e-6);
  // Temperatures the site already has are kept, without warning.
  site.TempM[1] = 3;
  // This option declares the site's monthly temperatures defined, which is what silences the
  // warning in the next read.
  site.SetSiteOption(lgoTempMDef, true);
  EXPECT_FALSE(ReadSolarGIS_Month(site, true, dir.Write("a.csv", rows), 0).HasErrorOrWarning());
  EXPECT_EQ(site.TempM[1], 3);
  // Without coordinates, or with a month missing: refused, the site unchanged.
  std::vector<std::string> noCoords = rows;
  // The end of the range is excluded, so this removes positions 1 and 2, the latitude and the
  // longitude.
  noCoords.erase(noCoords.begin() + 1, noCoords.begin() + 3);
  std::vector<std::string> noMay = rows;
  // Four header lines put January at position 4, so May is at 4 + 4 = 8.
  noMay.erase(noMay.begin() + 4 + 4);
  // One site serves both refusals, so the checks at the end cover the two calls together.
  TGeoSite kept;
  kept.SiteName = "Kept";
  r = ReadSolarGIS_Month(kept, true, dir.Write("b.csv", noCoords), 0);
  EXPECT_EQ(r.ErrCode, efIMP_SiteCoordNotDef);
  r = ReadSolarGIS_Month(kept, true, dir.Write("c.csv", noMay), 0);
  EXPECT_EQ(r.ErrCode, efSIT_DefGlobHForMonth);
  EXPECT_FALSE(kept.isGlobMDefined());
  EXPECT_EQ(kept.SiteName, "Kept");
}

TEST(NasaGrid, SiteCellGivesItsMonthlyMeans) {
  TGeoSite site;
  site.Latitude = 47.07 * kDeg;
  site.Longitude = 15.44 * kDeg;
  std::string message;
  // The return value is 0 on success; otherwise it is a failure code and the message gives the
  // reason.
  ASSERT_EQ(ReadNASA_New(site, message, 0, kNasa), 0) << message;
  // The cell 47-48 N, 15-16 E: January 1.2 kWh/m2/day over 31 days, June diffuse 2.6 over 30 days.
  EXPECT_NEAR(site.GlobalM[1], 1.2 * 31 * 3.6, 1e-6);
  EXPECT_NEAR(site.DiffusM[6], 2.6 * 30 * 3.6, 1e-6);
  // Temperatures are taken as they are, without the factor for the days of the month that
  // irradiation gets.
  EXPECT_NEAR(site.TempM[7], 19.0, 1e-9);
  EXPECT_TRUE(site.isGlobMDefined() && site.isDiffusMDefined() && site.isTempMDefined());
  EXPECT_EQ(site.SourceValM, "NASA-SSE");
}

// Code 1 is a grid file that cannot be read, 3 an unusable latitude, and 4 a place without usable
// data, whether its cell is absent or holds undefined values. The message tells these last two
// apart.
TEST(NasaGrid, FailuresSayWhyAndLeaveTheSite) {
  TScratch empty;
  const struct {
    double Lat, Lon;
    std::string Folder;
    int Code;
    const char* InMessage;
  } cases[] = {
      {47.07, 15.44, "/nonexistent/grid/", 1, "GlobalHor.txt"},
      {10.5, 10.5, kNasa, 4, "no cell"},
      {-33.5, 18.5, kNasa, 4, "undefined"},
      {NAN, 15.0, kNasa, 3, "latitude"},
  };
  for (const auto& c : cases) {
    TGeoSite site;
    // NAN times the factor is still NAN, so the invalid latitude reaches the reader unchanged.
    site.Latitude = c.Lat * kDeg;
    site.Longitude = c.Lon * kDeg;
    std::string message;
    EXPECT_EQ(ReadNASA_New(site, message, 0, c.Folder), c.Code) << c.Lat;
    EXPECT_NE(message.find(c.InMessage), std::string::npos) << message;
    EXPECT_FALSE(site.isGlobMDefined());
  }
}

}  // namespace
}  // namespace tarvik
