// Small files in the providers' layouts, written by the tests from the layouts' descriptions.
#include "meteo/import/vendor_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;
constexpr double kDeg = 0.017453292519943295;

struct TRun {
  TTempDir Dir;
  TGeoSite SiteDlg;
  tErrorRec Header, Data;
  template <class R>
  void Import(R& reader, const std::vector<std::string>& lines, bool data = true) {
    WriteLines(Dir.File("in.csv"), lines);
    reader.CheminSource = Dir.Str();
    reader.NomFSource = "in.csv";
    reader.OutDir = Dir.Str();
    Header = reader.OpenReadHeader();
    if (data && Header.HasNoFatalError()) Data = reader.OpenReadHourlyData("Out.MET", true);
  }
};

double HourWm2(TMeteo& m, TVarIdent id, int hour) {
  return m.VarMeteo->VarSimulByIdent(id)->ValueN(hour, vaHour) / 0.0036;
}

std::vector<std::string> SolargisHeader(const char* first) {
  return {first,
          "#Site name: Graz, Austria;",
          "#Latitude: 47.07; Longitude: 15.44; Elevation: 353",
          "#Time reference: UTC+01",
          "#Summarization period: 01/01/2007 - 31/12/2018",
          "Date;Time;GHI;DNI;DIF;TEMP;WS"};
}

TEST(ReadSolarGis, HourlyFileSiteTimeReferenceAndDates) {
  std::vector<std::string> lines = SolargisHeader("#HOURLY VALUES OF SOLAR RADIATION AND METEOROLOGICAL PARAMETERS");
  TDate d = MakeTDate(20, 7, 1, 0, 0, 0);
  for (int h = 0; h < 72; ++h, TDateAddHours(d, 1)) {
    char buf[96];
    const int g = d.Hour >= 6 && d.Hour <= 18 ? 300 : 0;
    std::snprintf(buf, sizeof buf, "%02d.%02d.2020;%02d:30;%d;0;%d;20.5;1.5", d.Day, d.Month, d.Hour, g, g / 3);
    lines.push_back(buf);
  }
  TRun run;
  TReadSolarGis r(&run.SiteDlg);
  run.Import(r, lines);
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  EXPECT_EQ(r.SiteMet.SiteName, "Graz");
  EXPECT_EQ(r.SiteMet.Country, "Austria");
  EXPECT_NEAR(r.SiteMet.Latitude, 47.07 * kDeg, 1e-6);
  EXPECT_DOUBLE_EQ(r.SiteMet.Altitude, 353);
  EXPECT_DOUBLE_EQ(r.UTX, 1.0);
  EXPECT_DOUBLE_EQ(r.SiteMet.TimeZone, 1.0);
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  // The line labelled 6:30 (the middle of its hour) is the hour 6:00, the 7th of the period; the file's legal
  // time is the site's (UTC+1 both), so nothing moves.
  EXPECT_NEAR(HourWm2(r, viGlobHor, 7), 300, 0.5);
  EXPECT_NEAR(HourWm2(r, viDiffHor, 7), 100, 0.5);
  EXPECT_NEAR(HourWm2(r, viGlobHor, 6), 0, 0.5);
}

TEST(ReadSolarGis, TheFilesCountryReplacesAnUndefinedOneAndNoGivenOne) {
  // The site lists write "Undefined" for a site without a country: the file's country is taken as for an empty one.
  struct TCase {
    std::string Before, After;
  };
  for (const TCase& c : {TCase{"", "Austria"}, TCase{T("Undefined"), "Austria"}, TCase{"Slovenia", "Slovenia"}}) {
    SCOPED_TRACE(c.Before);
    std::vector<std::string> lines = SolargisHeader("#HOURLY VALUES OF SOLAR RADIATION AND METEOROLOGICAL PARAMETERS");
    lines.push_back("01.07.2020;00:30;0;0;0;20;1");
    lines.push_back("03.07.2020;23:30;0;0;0;20;1");
    TRun run;
    TReadSolarGis r(&run.SiteDlg);
    r.SiteMet.Country = c.Before;
    run.Import(r, lines, false);
    ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
    EXPECT_EQ(r.SiteMet.Country, c.After);
  }
}

// The country is read from the name: a site name up to its ';', a location's name with what follows its comma.
TEST(ReadSolarGis, TheCountryComesFromTheNamedSite) {
  struct TCase {
    const char* Line;
    const char* Site;
    const char* Country;
  };
  for (const TCase& c : {TCase{"#Site name: Graz, Austria; Styria, Europe", "Graz", "Austria"},
                         TCase{"#Location: Graz, Austria", "Graz", "Austria"},
                         TCase{"#Location: Graz, Austria; Styria, Europe", "Graz", "Austria"}}) {
    SCOPED_TRACE(c.Line);
    std::vector<std::string> lines = SolargisHeader("#HOURLY VALUES OF SOLAR RADIATION AND METEOROLOGICAL PARAMETERS");
    lines[1] = c.Line;
    lines.push_back("01.07.2020;00:30;0;0;0;20;1");
    lines.push_back("03.07.2020;23:30;0;0;0;20;1");
    TRun run;
    TReadSolarGis r(&run.SiteDlg);
    run.Import(r, lines, false);
    ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
    EXPECT_EQ(r.SiteMet.SiteName, c.Site);
    EXPECT_EQ(r.SiteMet.Country, c.Country);
  }
}

TEST(ReadSolarGis, FirstLineDecidesTheKindOfFile) {
  struct TCase {
    const char* First;
    TErrorCode Expected;
  };
  for (const TCase c : {TCase{"#Solargis monthly data", efIMP_isMonthlyAverages},
                        TCase{"#MONTHLY SUMS OF SOLAR RADIATION", efIMP_isMonthlyMultiYear},
                        TCase{"#Some other file", efIMP_UnrecognisedFile},
                        // A minute file whose step cannot be read is refused, not read with a guessed step.
                        TCase{"#MINUTE VALUES OF SOLAR RADIATION", efIMP_UnrecognisedFile}}) {
    SCOPED_TRACE(c.First);
    TRun run;
    TReadSolarGis r(&run.SiteDlg);
    std::vector<std::string> lines = SolargisHeader(c.First);
    lines.push_back("01.07.2020;00:30;0;0;0;20;1");
    lines.push_back("03.07.2020;23:30;0;0;0;20;1");
    run.Import(r, lines, false);
    EXPECT_EQ(run.Header.ErrCode, c.Expected) << run.Header.EMessage;
  }
}

TEST(ReadSolarGis, QuarterHoursAreAveragedIntoTheHourOnce) {
  std::vector<std::string> lines = SolargisHeader("#15 MINUTE VALUES OF SOLAR RADIATION AND METEOROLOGICAL PARAMETERS");
  lines.back() = "Date;Time;GHI;DIF;TEMP";
  TDate d = MakeTDate(20, 7, 1, 0, 0, 0);
  for (int q = 0; q < 3 * 96; ++q, TDateAddMinutes(d, 15)) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d.%02d.2020;%02d:%02d;%d;%d;20", d.Day, d.Month, d.Hour, d.Minute,
                  d.Hour == 12 ? 400 : 0, d.Hour == 12 ? 100 : 0);
    lines.push_back(buf);
  }
  TRun run;
  TReadSolarGis r(&run.SiteDlg);
  run.Import(r, lines);
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  EXPECT_EQ(r.fTimeStep, 15);
  // Four quarter-hours of 400 W/m2 are 400 Wh/m2 in the hour: a mean power of 400 W/m2.
  EXPECT_NEAR(HourWm2(r, viGlobHor, 13), 400, 0.5);
  EXPECT_NEAR(HourWm2(r, viDiffHor, 13), 100, 0.5);
  EXPECT_NEAR(HourWm2(r, viGlobHor, 12), 0, 0.5);
}

std::vector<std::string> VaisalaLines(const char* type, const char* columns, int letterLines = 10) {
  std::vector<std::string> l = {"SITE,Testplace", "COUNTRY,Spain", "DATASET,Vaisala TMY v2", "LATITUDE (degrees),40.4",
                                "LONGITUDE (degrees),-3.7", "ELEVATION (m),650", "UTC_OFFSET (hours),1",
                                std::string("TYPE,") + type, "SOURCE,Vaisala", "NOTE,hourly"};
  l.resize(static_cast<size_t>(letterLines));
  for (std::string& s : l)
    if (s.empty()) s = "NOTE,x";
  l.push_back(columns);
  return l;
}

// An unreadable temperature or wind speed makes its line a read error as an unreadable irradiance does.
TEST(ReadSolarGis, UnreadableNumbersAreCountedInEveryColumn) {
  std::vector<std::string> lines = SolargisHeader("#HOURLY VALUES OF SOLAR RADIATION AND METEOROLOGICAL PARAMETERS");
  const size_t first = lines.size();
  TDate d = MakeTDate(20, 7, 1, 0, 0, 0);
  for (int h = 0; h < 72; ++h, TDateAddHours(d, 1)) {
    char buf[96];
    const int g = d.Hour >= 6 && d.Hour <= 18 ? 300 : 0;
    std::snprintf(buf, sizeof buf, "%02d.%02d.2020;%02d:30;%d;0;%d;%s;%s", d.Day, d.Month, d.Hour, g, g / 3,
                  h == 10 ? "2o.5" : "20.5", h == 20 ? "1,5x" : "1.5");
    lines.push_back(buf);
  }
  TRun run;
  TReadSolarGis r(&run.SiteDlg);
  run.Import(r, lines);
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  EXPECT_EQ(r.NLigErr, 2);
  EXPECT_EQ(r.NoLigErr, static_cast<int>(first) + 10 + 1);
  EXPECT_TRUE(r.ErrorList.Contains_Code(ewIMP_ReadValueError));
}

TEST(ReadVaisala, ColumnsDatesAndTheClearSkyBeam) {
  std::vector<std::string> lines =
      VaisalaLines("TMY", "date time,GHI,DNI clear sky,GHI clear sky,DNI,temperature,wind speed");
  TDate d = MakeTDate(5, 1, 1, 1, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
    char buf[96];
    const bool day = d.Hour >= 9 && d.Hour <= 16;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:00:00,%d,999,999,%d,%d,3", FullYear(d.Year), d.Month, d.Day,
                  d.Hour, day ? 200 : 0, 0, h % 30);
    lines.push_back(buf);
  }
  TRun run;
  TReadVaisala r(&run.SiteDlg);
  run.Import(r, lines);
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  // The clear-sky beam (a model) is not the DNI column: the measured one (column 5) is.
  EXPECT_EQ(r.NoColumn[icDNI], 5);
  EXPECT_EQ(r.NoColumn[icGHI], 2);
  EXPECT_TRUE(r.isRefYear());
  EXPECT_EQ(r.DateDebF, MakeTDate(90, 1, 1, 0, 0, 0));
  EXPECT_EQ(r.DateFinF, MakeTDate(90, 12, 31, 23, 0, 0));
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  // The stamp 9:00 closes the hour 8:00-9:00, the 9th of the year. With a DNI of 0 the diffuse is the whole
  // global.
  EXPECT_NEAR(HourWm2(r, viGlobHor, 9), 200, 0.5);
  EXPECT_NEAR(HourWm2(r, viDiffHor, 9), 200, 0.5);
  EXPECT_NEAR(HourWm2(r, viGlobHor, 8), 0, 0.5);
  EXPECT_NEAR(r.SiteMet.GlobalM[13] / 3.6, 365 * 8 * 0.2, 0.05);
}

TEST(ReadVaisala, UnreadableNumbersAreCountedInEveryColumn) {
  // An unreadable temperature, wind speed and global: each line is a read error, the first one kept.
  std::vector<std::string> lines = VaisalaLines("TMY", "date time,GHI,DHI,temperature,wind speed");
  const size_t first = lines.size();
  TDate d = MakeTDate(5, 1, 1, 1, 0, 0);
  for (int h = 0; h < 72; ++h, TDateAddHours(d, 1)) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:00:00,%s,0,%s,%s", FullYear(d.Year), d.Month, d.Day, d.Hour,
                  h == 30 ? "1o0" : d.Hour >= 9 && d.Hour <= 16 ? "200" : "0", h == 10 ? "5x" : "5",
                  h == 20 ? "2y" : "2");
    lines.push_back(buf);
  }
  TRun run;
  TReadVaisala r(&run.SiteDlg);
  ThreadGlobalVars().ErrStr = 0;
  run.Import(r, lines);
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  EXPECT_EQ(r.NLigErr, 3);
  EXPECT_EQ(r.NoLigErr, static_cast<int>(first) + 10 + 1);
  EXPECT_TRUE(r.ErrorList.Contains_Code(ewIMP_ReadValueError));
  // The reader's own reading leaves the thread's number status as it found it.
  EXPECT_EQ(ThreadGlobalVars().ErrStr, 0);
}

TEST(ReadVaisala, HeaderErrors) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    TErrorCode Expected;
  };
  std::vector<std::string> noType = VaisalaLines("TMY", "date time,GHI,temperature");
  noType[7] = "KIND,TMY";
  const std::vector<TCase> cases = {
      {"no type", noType, efIMP_UnrecognisedFile},
      {"title too early", VaisalaLines("TMY", "date time,GHI,temperature", 9), efIMP_ColumnsNotDef},
      {"no global", VaisalaLines("TMY", "date time,GHI clear sky,temperature"), efIMP_GlobH_POAMissing},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> lines = c.Lines;
    lines.push_back("2005-01-01 01:00:00,0,5");
    lines.push_back("2005-01-03 01:00:00,0,5");
    TRun run;
    TReadVaisala r(&run.SiteDlg);
    run.Import(r, lines, false);
    EXPECT_EQ(run.Header.ErrCode, c.Expected) << run.Header.EMessage;
  }
}

// A typical year stamped at the end of each hour: 250 W/m2 global and 100 diffuse from 9:00 to 17:00, the
// temperature the stamp's hour, wind 2 m/s. aBadTemp / aBadWind: the hour index whose value does not read.
std::vector<std::string> SolarAnywhereLines(int aBadTemp = -1, int aBadWind = -1) {
  std::vector<std::string> lines = {
      "720000,Greensboro NC,x,-5,36.1,-79.95,273,Type: Typical Year",
      "ObservationTime(LST),ObservationTime(GMT),Global Horizontal Irradiance (GHI) W/m^2,Clear Sky GHI W/m^2,"
      "Diffuse Horizontal Irradiance (DIF) W/m^2,AmbientTemperature (deg C),WindSpeed (m/s)"};
  TDate d = MakeTDate(5, 1, 1, 1, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
    char buf[128];
    const bool day = d.Hour >= 9 && d.Hour <= 16;
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:00,x,%d,999,%d,%s,%s", d.Month, d.Day, FullYear(d.Year), d.Hour,
                  day ? 250 : 0, day ? 100 : 0, h == aBadTemp ? "1x" : std::to_string(d.Hour).c_str(),
                  h == aBadWind ? "2y" : "2");
    lines.push_back(buf);
  }
  return lines;
}

TEST(ReadSolarAnywhere, UnreadableTemperatureOrWindIsAReadError) {
  const std::vector<std::string> lines = SolarAnywhereLines(100, 200);
  TRun run;
  TReadSolarAnywhere r(&run.SiteDlg);
  ThreadGlobalVars().ErrStr = 0;
  run.Import(r, lines);
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  EXPECT_EQ(r.NLigErr, 2);
  EXPECT_EQ(r.NoLigErr, 2 + 100 + 1);
  EXPECT_TRUE(r.ErrorList.Contains_Code(ewIMP_ReadValueError));
  EXPECT_EQ(ThreadGlobalVars().ErrStr, 0);
}

TEST(ReadSolarAnywhere, TypicalYearFromStampsThatCloseTheirHour) {
  const std::vector<std::string> lines = SolarAnywhereLines();
  TRun run;
  TReadSolarAnywhere r(&run.SiteDlg);
  run.Import(r, lines);
  // A complete header still warns: the format carries no country.
  EXPECT_EQ(run.Header.ErrCode, ewIMP_MissingCountry);
  EXPECT_EQ(r.SiteMet.SiteName, "Greensboro NC");
  EXPECT_DOUBLE_EQ(r.SiteMet.TimeZone, -5);
  EXPECT_EQ(r.DateDebF, MakeTDate(90, 1, 1, 0, 0, 0));
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  EXPECT_EQ(r.NLineMiss, 0);
  EXPECT_NEAR(HourWm2(r, viGlobHor, 9), 250, 0.5);
  EXPECT_NEAR(HourWm2(r, viGlobHor, 8), 0, 0.5);
  // The temperature column holds the stamp's hour: hour 1 (0:00-1:00) was stamped 1:00.
  EXPECT_NEAR(r.VarMeteo->VarSimulByIdent(viT_Amb)->ValueN(1, vaHour), 1.0, 0.01);
  EXPECT_NEAR(r.SiteMet.GlobalM[13] / 3.6, 365 * 8 * 0.25, 0.05);
}

}  // namespace
}  // namespace tarvik
