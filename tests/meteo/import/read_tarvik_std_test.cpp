#include "meteo/import/read_tarvik_std.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_errors.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;

constexpr double kDeg = 0.017453292519943295;

struct TStdFile {
  std::vector<std::string> Header = {"#Meteo hourly data", "#Site;Testville", "#Country;Nowhere",
                                     "#Data source;Test bench", "#Latitude;46.2", "#Longitude;6.15",
                                     "#Altitude;400", "#Time Zone;1"};
  std::string Columns = "Year;Month;Day;Hour;GHI;DHI;Tamb";
  std::string Units = "-;-;-;-;W/m2;W/m2;C";
  std::vector<std::string> Data;
  std::vector<std::string> Lines() const {
    std::vector<std::string> l = Header;
    l.push_back(Columns);
    if (!Units.empty()) l.push_back(Units);
    l.insert(l.end(), Data.begin(), Data.end());
    return l;
  }
};

// Hourly lines from a date for a number of hours: GHI 100 W/m2 from 6:00 to 18:00 (13 hours a day), diffuse 40,
// temperature the hour of the day. skip(date) leaves a line out.
template <class Skip>
std::vector<std::string> HourLines(TDate d, int hours, Skip skip, const char* ghi = "100") {
  std::vector<std::string> lines;
  for (int i = 0; i < hours; ++i, TDateAddHours(d, 1)) {
    if (skip(d)) continue;
    const bool day = d.Hour >= 6 && d.Hour <= 18;
    lines.push_back(std::to_string(FullYear(d.Year)) + ";" + std::to_string(d.Month) + ";" + std::to_string(d.Day) +
                    ";" + std::to_string(d.Hour) + ";" + (day ? ghi : "0") + ";" + (day ? "40" : "0") + ";" +
                    std::to_string(d.Hour));
  }
  return lines;
}
std::vector<std::string> HourLines(TDate d, int hours) {
  return HourLines(d, hours, [](const TDate&) { return false; });
}

struct TImport {
  TGeoSite SiteDlg;
  TReadTarvikStd Reader{&SiteDlg};
  tErrorRec Header, Data;
};

void RunImport(TImport& imp, const TTempDir& dir, const std::vector<std::string>& lines, bool data = true,
               const std::string& target = {}) {
  WriteLines(dir.File("meteo.csv"), lines);
  imp.SiteDlg.TimeZone = 1;
  imp.Reader.CheminSource = dir.Str();
  imp.Reader.NomFSource = "meteo.csv";
  imp.Reader.OutDir = dir.Str();
  imp.Header = imp.Reader.OpenReadHeader();
  if (data && imp.Header.HasNoFatalError()) imp.Data = imp.Reader.OpenReadHourlyData(target, !target.empty());
}

TEST(ReadTarvikStd, OneYearGivesOneFileWithTheHandSums) {
  TTempDir dir;
  TStdFile f;
  f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 8760);
  TImport imp;
  // The import reads decimal commas while it runs, and gives the thread its own setting back.
  ThreadGlobalVars().DecCarTR = false;
  RunImport(imp, dir, f.Lines(), true, "Testville.MET");
  EXPECT_FALSE(ThreadGlobalVars().DecCarTR);
  ASSERT_TRUE(imp.Header.HasNoFatalError()) << imp.Header.EMessage;
  EXPECT_TRUE(imp.Data.HasNoErrorOrWarning()) << imp.Data.EMessage;
  EXPECT_EQ(imp.Reader.SiteMet.SiteName, "Testville");
  EXPECT_NEAR(imp.Reader.SiteMet.Latitude, 46.2 * kDeg, 1e-6);
  EXPECT_EQ(imp.Reader.TypeM, "2015");
  ASSERT_EQ(imp.Reader.WrittenFiles.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(imp.Reader.WrittenFiles[0]));
  // 365 days x 13 hours x 100 W/m2 = 474.5 kWh/m2; diffuse 40 W/m2 over the same hours = 189.8 kWh/m2.
  EXPECT_NEAR(imp.Reader.SiteMet.GlobalM[13] / 3.6, 474.5, 0.01);
  EXPECT_NEAR(imp.Reader.SiteMet.DiffusM[13] / 3.6, 189.8, 0.01);
  // January: 31 x 13 x 0.1 kWh.
  EXPECT_NEAR(imp.Reader.SiteMet.GlobalM[1] / 3.6, 40.3, 0.01);
  EXPECT_NEAR(imp.Reader.SiteMet.TempM[13], 11.5, 0.01);
  EXPECT_EQ(imp.Reader.NLineMiss, 0);
}

TEST(ReadTarvikStd, GapsAreCountedAndALongGapKeepsTheYear) {
  struct TCase {
    int GapHours;
    int ExpectedMissing;
  };
  // A gap of 3 hours in March; a gap of 48 hours (a logger down for two days) must not lose the year.
  for (const TCase c : {TCase{3, 3}, TCase{48, 48}}) {
    TTempDir dir;
    TStdFile f;
    const TDate gapStart = MakeTDate(15, 3, 10, 8, 0, 0);
    TDate gapEnd = gapStart;
    TDateAddHours(gapEnd, c.GapHours);
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 8760, [&](const TDate& d) {
      return !TDateBefore(d, gapStart) && TDateBefore(d, gapEnd);
    });
    TImport imp;
    RunImport(imp, dir, f.Lines());
    SCOPED_TRACE(c.GapHours);
    EXPECT_EQ(imp.Reader.NLineMiss, c.ExpectedMissing);
    EXPECT_EQ(imp.Reader.DateLineMiss, gapStart);
    EXPECT_EQ(imp.Data.ErrCode, ewIMP_MissingLines) << imp.Data.EMessage;
    EXPECT_EQ(imp.Reader.WrittenFiles.size(), 1u);
  }
}

TEST(ReadTarvikStd, AStopAskedDuringTheReadingWritesNothing) {
  // The user stops in the middle of the year: a half-read year would look like a complete file.
  TTempDir dir;
  TStdFile f;
  f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 8760);
  TImport imp;
  // The reading's notices carry the share read; the first of them (line 4096) is answered with a stop.
  imp.Reader.SetProgressHandler([](double fraction, const std::string&) { return fraction <= 0; });
  RunImport(imp, dir, f.Lines(), true, "Stopped.MET");
  EXPECT_EQ(imp.Data.ErrCode, efIMP_ImportAborted) << imp.Data.EMessage;
  EXPECT_TRUE(imp.Reader.WrittenFiles.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("Stopped.MET")));
}

TEST(ReadTarvikStd, ThreeYearsGiveThreeFilesAndAveragedSite) {
  TTempDir dir;
  TStdFile f;
  f.Data = HourLines(MakeTDate(10, 1, 1, 0, 0, 0), (365 + 365 + 366) * 24);
  TImport imp;
  RunImport(imp, dir, f.Lines(), true, "Site.MET");
  EXPECT_TRUE(imp.Data.HasNoFatalError()) << imp.Data.EMessage;
  ASSERT_EQ(imp.Reader.WrittenFiles.size(), 3u);
  EXPECT_EQ(std::filesystem::path(imp.Reader.WrittenFiles[0]).filename(), "Site_2010.MET");
  EXPECT_EQ(std::filesystem::path(imp.Reader.WrittenFiles[2]).filename(), "Site_2012.MET");
  EXPECT_NE(imp.SiteDlg.SourceValM.find(" averages 01/01/10 to 31/12/12"), std::string::npos)
      << imp.SiteDlg.SourceValM;
  // 2010 and 2011: 474.5 kWh/m2; 2012 has one day more (475.8): the average is 474.93.
  EXPECT_NEAR(imp.SiteDlg.GlobalM[13] / 3.6, (474.5 * 2 + 475.8) / 3, 0.01);
}

// Answers every box with one button, as a user of the program's windows would (the command line asks nothing).
class TAnswerBridge : public THeadlessUiBridge {
 public:
  explicit TAnswerBridge(int answer) : fAnswer(answer), fContext(RuntimeEnv().RunContext) {
    RuntimeEnv().RunContext = rcGUI;
    SetUiBridge(this);
  }
  ~TAnswerBridge() override {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = fContext;
  }
  int MessageBox(const std::string&, const std::string&, uint16_t) override { return ++Asked, fAnswer; }
  int Asked = 0;

 private:
  int fAnswer;
  TRunContext fContext;
};

TEST(ReadTarvikStd, UnreadableDatesUpToThirtyLinesStillGiveTheYear) {
  import_test::LoadTexts();
  // Lines whose date does not read: up to 29 the year is written with a warning; 30 are too many for the year;
  // beyond 30 the reading stops and the sample names the first fault.
  struct TCase {
    int BadLines;
    TErrorCode Expected;
    size_t Files;
  };
  for (const TCase c : {TCase{29, ewIMP_ReadDateError, 1}, TCase{30, efIMP_ReadDateError, 0},
                        TCase{31, efIMP_TooMuchErrors, 0}}) {
    SCOPED_TRACE(c.BadLines);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 8760);
    for (int k = 0; k < c.BadLines; ++k) {
      std::string& line = f.Data[static_cast<size_t>(1000 + 200 * k)];
      line.replace(line.find(';'), 0, "x");  // "2015x;..."
    }
    TImport imp;
    RunImport(imp, dir, f.Lines());
    EXPECT_EQ(imp.Data.ErrCode, c.Expected) << imp.Data.EMessage;
    EXPECT_EQ(imp.Reader.WrittenFiles.size(), c.Files);
    // The first faulty line is named: line 1000 of the data, after nine header lines and the units line.
    EXPECT_EQ(imp.Reader.NoLigErr, 1000 + 10 + 1);
    if (c.Expected == efIMP_TooMuchErrors) {
      EXPECT_NE(imp.Data.EMessage.find(T("Sample")), std::string::npos);
    }
  }
}

TEST(ReadTarvikStd, IncompleteYearsShortPeriodsAndTheLastDays) {
  {
    // 1 January to 30 November: the user refuses to keep the incomplete year; the site's period then starts
    // after it, and the refusal is no failure.
    TAnswerBridge no(7);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 334 * 24);
    TImport imp;
    RunImport(imp, dir, f.Lines());
    EXPECT_EQ(no.Asked, 1);
    EXPECT_TRUE(imp.Data.IsEmpty()) << imp.Data.EMessage;
    EXPECT_TRUE(imp.Reader.WrittenFiles.empty());
    EXPECT_EQ(imp.SiteDlg.DateBegAcc, MakeTDate(15, 12, 1, 0, 0, 0));
  }
  {
    // The same kept.
    TAnswerBridge yes(6);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 334 * 24);
    TImport imp;
    RunImport(imp, dir, f.Lines());
    EXPECT_EQ(imp.Reader.WrittenFiles.size(), 1u);
  }
  {
    // One day is no period.
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(15, 6, 1, 0, 0, 0), 24);
    TImport imp;
    RunImport(imp, dir, f.Lines());
    EXPECT_EQ(imp.Data.ErrCode, efIMP_DatesDebEndF) << imp.Data.EMessage;
    EXPECT_TRUE(imp.Reader.WrittenFiles.empty());
  }
  {
    // Two years and three days: the three days make no third file.
    TAnswerBridge yes(6);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(10, 1, 1, 0, 0, 0), (365 + 365 + 3) * 24);
    TImport imp;
    RunImport(imp, dir, f.Lines(), true, "Site.MET");
    EXPECT_TRUE(imp.Data.HasNoFatalError()) << imp.Data.EMessage;
    ASSERT_EQ(imp.Reader.WrittenFiles.size(), 2u);
    EXPECT_EQ(std::filesystem::path(imp.Reader.WrittenFiles[1]).filename(), "Site_2011.MET");
  }
}

TEST(ReadTarvikStd, HeaderAndColumnErrors) {
  struct TCase {
    const char* Name;
    std::function<void(TStdFile&)> Change;
    TErrorCode Expected;
  };
  const std::vector<TCase> cases = {
      {"seven header lines", [](TStdFile& f) { f.Header.erase(f.Header.begin() + 3); }, efIMP_ColumnsNotDef},
      {"no hour column", [](TStdFile& f) { f.Columns = "Year;Month;Day;Hr;GHI;DHI;Tamb"; }, efIMP_DatesFieldsSTD},
      {"no latitude", [](TStdFile& f) { f.Header[4] = "#Lat;46.2"; }, efIMP_MissingLat},
      {"no data kind", [](TStdFile& f) { f.Header[0] = "#Hourly data"; }, efIMP_UnrecognisedFile},
      {"no global nor plane", [](TStdFile& f) { f.Columns = "Year;Month;Day;Hour;G;DHI;Tamb"; }, efIMP_GlobH_POAMissing},
      {"plane without tilt", [](TStdFile& f) { f.Columns = "Year;Month;Day;Hour;POA;X;Tamb"; }, efIMP_MissingAzimSol},
      {"time shift too large", [](TStdFile& f) { f.Header.push_back("#Time Shift;45"); }, efIMP_TZOLimit},
      {"no temperature", [](TStdFile& f) { f.Columns = "Year;Month;Day;Hour;GHI;DHI;T"; }, ewIMP_TempMissing},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 72);
    c.Change(f);
    TImport imp;
    RunImport(imp, dir, f.Lines(), false);
    EXPECT_EQ(imp.Header.ErrCode, c.Expected) << imp.Header.EMessage;
  }
}

// The measured plane's orientation: horizontal until a plane column with its tilt and azimuth is read.
TEST(ReadTarvikStd, MeasuredPlaneOrientation) {
  struct TCase {
    const char* Name;
    bool Plane;
  };
  for (const TCase& c : {TCase{"global", false}, TCase{"plane", true}}) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 72);
    if (c.Plane) {
      f.Header.push_back("#Plane tilt;30");
      f.Header.push_back("#Plane azim;-15");
      f.Columns = "Year;Month;Day;Hour;POA;X;Tamb";
    }
    TImport imp;
    EXPECT_EQ(imp.Reader.fPOAOrient.FieldType(), ftHorizontal);
    RunImport(imp, dir, f.Lines(), false);
    ASSERT_TRUE(imp.Header.HasNoFatalError()) << imp.Header.EMessage;
    EXPECT_EQ(imp.Reader.fPOAOrient.FieldType(), c.Plane ? ftFixedPlane : ftHorizontal);
    if (c.Plane) {
      EXPECT_TRUE(imp.Reader.isPOAMeasured());
      EXPECT_NEAR(imp.Reader.fPOAOrient.Tilt, 30 * 0.017453292519943295, 1e-6);
      EXPECT_NEAR(imp.Reader.fPOAOrient.Azim, -15 * 0.017453292519943295, 1e-6);
    }
    // The year's reading starts the plane again from the file's and keeps it as the meteo's own.
    imp.Reader.fPOAOrient.SetFieldType(ftHorizontal);
    imp.Data = imp.Reader.OpenReadHourlyData({}, false);
    ASSERT_TRUE(imp.Data.HasNoFatalError()) << imp.Data.EMessage;
    EXPECT_EQ(imp.Reader.fPOAOrient.FieldType(), c.Plane ? ftFixedPlane : ftHorizontal);
    if (c.Plane) {
      EXPECT_NEAR(imp.Reader.fPOAOrient.InstTilt, 30 * 0.017453292519943295, 1e-6);
      EXPECT_NEAR(imp.Reader.OrientParams().InstTilt, imp.Reader.fPOAOrient.InstTilt, 1e-12);
    }
  }
}

TEST(ReadTarvikStd, PeriodsFoundFromTheFirstAndLastDates) {
  {
    // 1 March 2010 to 28 February 2013: about three years, the first period ends with 2010.
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(10, 3, 1, 0, 0, 0), (365 * 3) * 24);
    TImport imp;
    RunImport(imp, dir, f.Lines(), false);
    ASSERT_TRUE(imp.Header.HasNoFatalError()) << imp.Header.EMessage;
    EXPECT_NEAR(imp.Reader.NbYearsOnFile, 3.0, 0.01);
    EXPECT_TRUE(imp.Reader.SiteMet.GetSiteOption(lgoMultiYear));
    EXPECT_EQ(imp.Reader.DateFinF, MakeTDate(10, 12, 31, 23, 0, 0));
  }
  for (const int year : {1990, 2059}) {
    // A first line in 1990 (or 2059, as some tools write a typical year) is a typical year from 1 January 1990.
    SCOPED_TRACE(year);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(static_cast<uint8_t>(year % 100), 1, 1, 0, 0, 0), 72);
    TImport imp;
    RunImport(imp, dir, f.Lines(), false);
    ASSERT_TRUE(imp.Header.HasNoFatalError()) << imp.Header.EMessage;
    EXPECT_TRUE(imp.Reader.isRefYear());
    EXPECT_EQ(imp.Reader.DateDebF, MakeTDate(90, 1, 1, 0, 0, 0));
  }
  for (const int bad : {30, 31}) {
    // Unreadable last lines: the last date is looked for among the last 30 lines only.
    SCOPED_TRACE(bad);
    TTempDir dir;
    TStdFile f;
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 8760);
    for (int k = 0; k < bad; ++k) f.Data[f.Data.size() - 1 - static_cast<size_t>(k)].insert(0, "x");
    TImport imp;
    RunImport(imp, dir, f.Lines(), false);
    EXPECT_EQ(imp.Header.EMessage.find(T("InvalidLastLine")) != std::string::npos, bad == 31) << imp.Header.EMessage;
  }
  {
    // No units line: the first data line follows the column names; the import says so and goes on.
    TTempDir dir;
    TStdFile f;
    f.Units.clear();
    f.Data = HourLines(MakeTDate(15, 1, 1, 0, 0, 0), 8760);
    // A line of 16 digits or more is data, not units.
    f.Data[0] = "2015;01;01;00;0.000;0.000;0.000";
    TImport imp;
    RunImport(imp, dir, f.Lines());
    EXPECT_EQ(imp.Header.ErrCode, ewIMP_UnitsLineMissing) << imp.Header.EMessage;
    EXPECT_EQ(imp.Reader.WrittenFiles.size(), 1u);
    EXPECT_NEAR(imp.Reader.SiteMet.GlobalM[13] / 3.6, 474.5, 0.01);
  }
}

// The order of the hours: a typical year's 29 February (1990 has none) is left out without an error, 1 March in
// its place; a day given a second time after the next one is told with its first line, each hour keeping its last
// line; a file that runs backwards is refused before anything is read (its year was read back as -7.1e6 kWh/m2).
TEST(ReadTarvikStd, TheOrderOfTheHoursIsReadAsTheFileGivesIt) {
  import_test::LoadTexts();
  const std::vector<std::string> year = HourLines(MakeTDate(90, 1, 1, 0, 0, 0), 8760);
  const auto at = [&](int month, int day) {
    return static_cast<std::ptrdiff_t>(TDateHourDiff(MakeTDate(90, static_cast<uint8_t>(month), static_cast<uint8_t>(day), 0, 0, 0),
                                                     MakeTDate(90, 1, 1, 0, 0, 0)));
  };
  std::vector<std::string> leap = year;
  std::vector<std::string> day29;
  for (int h = 0; h < 24; ++h) day29.push_back("1990;2;29;" + std::to_string(h) + ";900;40;" + std::to_string(h));
  leap.insert(leap.begin() + at(3, 1), day29.begin(), day29.end());
  std::vector<std::string> twice = year;
  twice.insert(twice.begin() + at(3, 12), year.begin() + at(3, 10), year.begin() + at(3, 11));
  const std::vector<std::string> backwards(year.rbegin(), year.rend());
  struct TCase {
    const char* What;
    const std::vector<std::string>* Lines;
    TErrorCode Header, Data;
    const char* Told;
  };
  for (const TCase& c : {TCase{"leap day", &leap, ecNone, ecNone, ""},
                         TCase{"a day twice", &twice, ecNone, ewGEN_Warn, "24 "},
                         TCase{"backwards", &backwards, efGEN_Error, ecNone, "31/12/90 23:00"}}) {
    SCOPED_TRACE(c.What);
    TTempDir dir;
    TStdFile f;
    f.Data = *c.Lines;
    TImport imp;
    RunImport(imp, dir, f.Lines());
    EXPECT_EQ(imp.Header.ErrCode, c.Header) << imp.Header.EMessage;
    if (c.Header != ecNone) {
      EXPECT_NE(imp.Header.EMessage.find(c.Told), std::string::npos) << imp.Header.EMessage;
      EXPECT_TRUE(imp.Reader.WrittenFiles.empty());
      continue;
    }
    EXPECT_EQ(imp.Data.ErrCode, c.Data) << imp.Data.EMessage;
    EXPECT_NE(imp.Data.EMessage.find(c.Told), std::string::npos) << imp.Data.EMessage;
    ASSERT_EQ(imp.Reader.WrittenFiles.size(), 1u);
    // The hand sums of the year: 365 days x 13 hours x 100 W/m2, the leap day's 900 W/m2 nowhere.
    EXPECT_NEAR(imp.Reader.SiteMet.GlobalM[13] / 3.6, 474.5, 0.01);
    EXPECT_NEAR(imp.Reader.SiteMet.GlobalM[3] / 3.6, 40.3, 0.01);
    EXPECT_EQ(imp.Reader.NLineMiss, 0);
  }
}

TEST(ReadTarvikStd, IrradianceCompletedFromWhatIsMeasured) {
  // Three June days at 46 N, 300 W/m2 from 9:00 to 15:00.
  struct TCase {
    const char* Name;
    const char* Columns;
    const char* Values;  // the irradiance fields of a day-time line
    bool DiffuseFromModel;
    bool PlaneMeasured;
    double NoonDiffuse;  // W/m2, -1 when not checked
  };
  const std::vector<TCase> cases = {
      // The beam on the horizontal is limited to the global: a DNI of 2000 leaves no diffuse, one of 0 all of it.
      {"global and a strong beam", "GHI;DNI", "300;2000", false, false, 0.0},
      {"global without beam", "GHI;DNI", "300;0", false, false, 300.0},
      {"beam only", "DNI", "600", true, false, -1},
      // With the global measured, a plane column is not read.
      {"global and plane", "GHI;DHI;POA", "300;100;350", false, false, 100.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    TStdFile f;
    const int nIrr = static_cast<int>(std::count(c.Columns, c.Columns + std::strlen(c.Columns), ';')) + 1;
    f.Columns = std::string("Year;Month;Day;Hour;") + c.Columns + ";Tamb";
    f.Units = "-;-;-;-;";
    for (int k = 0; k < nIrr; ++k) f.Units += "W/m2;";
    f.Units += "C";
    std::string zeros;
    for (int k = 0; k < nIrr; ++k) zeros += "0;";
    TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
    for (int h = 0; h < 72; ++h, TDateAddHours(d, 1))
      f.Data.push_back("2015;6;" + std::to_string(d.Day) + ";" + std::to_string(d.Hour) + ";" +
                       (d.Hour >= 9 && d.Hour <= 15 ? std::string(c.Values) + ";" : zeros) + "20");
    TImport imp;
    RunImport(imp, dir, f.Lines());
    ASSERT_TRUE(imp.Data.HasNoFatalError()) << imp.Data.EMessage;
    EXPECT_EQ(imp.Reader.isDiffusefromModel(), c.DiffuseFromModel);
    EXPECT_EQ(imp.Reader.isPOAMeasured(), c.PlaneMeasured);
    TVarSimul* g = imp.Reader.VarMeteo->VarSimulByIdent(viGlobHor);
    TVarSimul* dh = imp.Reader.VarMeteo->VarSimulByIdent(viDiffHor);
    // Hour 13 of the list is 1 June 12:00.
    EXPECT_GT(g->ValueN(13, vaHour), 0.0);
    if (c.NoonDiffuse >= 0) {
      EXPECT_NEAR(dh->ValueN(13, vaHour) / 0.0036, c.NoonDiffuse, 0.5);
    }
    EXPECT_EQ(imp.Reader.VarMeteo->VarSimulByIdent(viGlPMeas), nullptr);
  }
}

// A number that does not read is counted in any column, the wind's as the global's.
TEST(ReadTarvikStd, UnreadableNumbersAreCountedInEveryColumn) {
  TTempDir dir;
  TStdFile f;
  f.Columns = "Year;Month;Day;Hour;GHI;DHI;Tamb;Wind;RH";
  f.Units = "-;-;-;-;W/m2;W/m2;C;m/s;%";
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 48; ++h, TDateAddHours(d, 1))
    f.Data.push_back("2015;1;" + std::to_string(d.Day) + ";" + std::to_string(d.Hour) + ";0;0;5;" +
                     (h == 10 ? "x2" : "2") + ";" + (h == 20 ? "5o" : "50"));
  TImport imp;
  RunImport(imp, dir, f.Lines());
  ASSERT_TRUE(imp.Data.HasNoFatalError()) << imp.Data.EMessage;
  EXPECT_EQ(imp.Reader.NLigErr, 2);
  EXPECT_TRUE(imp.Reader.ErrorList.Contains_Code(ewIMP_ReadValueError));
}

// A source that does not open: a file in use is told as such, any other failure as the generic file error.
TEST(ReadTarvikStd, OpenErrorsByKind) {
  struct Case {
    int16_t IOError;
    TErrorCode Code;
  } const cases[] = {{kIOErrAccessDenied, efIMP_FileAccessDenied}, {2, efIOF_Generic_IOError},
                     {103, efIOF_Generic_IOError}};
  for (const Case& c : cases) {
    const tErrorRec r = ImportOpenError(c.IOError, "/data/meteo.csv");
    EXPECT_EQ(r.ErrCode, c.Code) << c.IOError;
    EXPECT_TRUE(r.HasFatalError()) << c.IOError;
    EXPECT_EQ(r.EFileName, "/data/meteo.csv");
    EXPECT_FALSE(r.EMessage.empty()) << c.IOError;
  }
}

// A Solargis hourly file ends its column names and its temperature, wind and humidity fields with a comma: read
// as the numbers before it. In a file of another source such a field is unreadable.
TEST(ReadTarvikStd, SolargisHourlyFieldsLoseTheirTrailingComma) {
  for (const bool solarGis : {true, false}) {
    TTempDir dir;
    TStdFile f;
    f.Columns = solarGis ? "Year;Month;Day;Hour;GHI;DHI;Tamb,;Wind,;RH," : "Year;Month;Day;Hour;GHI;DHI;Tamb;Wind;RH";
    f.Units = "-;-;-;-;W/m2;W/m2;C;m/s;%";
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    for (int h = 0; h < 48; ++h, TDateAddHours(d, 1))
      f.Data.push_back("2015;1;" + std::to_string(d.Day) + ";" + std::to_string(d.Hour) + ";0;0;12.5,;3.5,;64,");
    TImport imp;
    if (solarGis) imp.Reader.SourceTypeOrig = tSourceTypeMet::stSolarGISHour;
    RunImport(imp, dir, f.Lines());
    if (!solarGis) {
      EXPECT_GT(imp.Reader.NLigErr, 0);
      continue;
    }
    ASSERT_TRUE(imp.Data.HasNoFatalError()) << imp.Data.EMessage;
    EXPECT_EQ(imp.Reader.NLigErr, 0);
    EXPECT_FALSE(imp.Reader.ErrorList.Contains_Code(ewIMP_ReadValueError));
    EXPECT_NEAR(imp.Reader.SiteMet.TempM[1], 12.5, 1e-6);
  }
}

TEST(ReadTarvikStd, KeywordsAreFoundInsideFieldsAndElevationStandsForAltitude) {
  TTempDir dir;
  TStdFile f;
  f.Header = {"#TMY hourly data", "#Site name;Alp,", "#country;CH", "#latitude (deg);46.5", "#Longitude;7",
              "#Elevation;1200", "#Time Zone;1", "#Summarization period;01/01/2005-31/12/2015",
              "#Time reference;UTC+1"};
  f.Data = HourLines(MakeTDate(90, 1, 1, 0, 0, 0), 72);
  TImport imp;
  RunImport(imp, dir, f.Lines(), false);
  EXPECT_TRUE(imp.Header.HasNoFatalError()) << imp.Header.EMessage;
  EXPECT_EQ(imp.Reader.SiteMet.SiteName, "Alp");
  EXPECT_NEAR(imp.Reader.SiteMet.Latitude, 46.5 * kDeg, 1e-6);
  EXPECT_DOUBLE_EQ(imp.Reader.SiteMet.Altitude, 1200);
  EXPECT_TRUE(imp.Reader.isRefYear());
  EXPECT_EQ(imp.Reader.TypeM, "TMY");
  EXPECT_DOUBLE_EQ(imp.Reader.UTX, 1.0);
  EXPECT_FALSE(imp.Reader.IsSourceUT);
  EXPECT_TRUE(imp.Reader.SiteMet.GetSiteOption(lgoMultiYear));
}

TEST(ReadTarvikStd, UnitsAndOutOfRangeIrradiances) {
  TTempDir dir;
  TStdFile f;
  f.Units = "-;-;-;-;MJ/m2;w/m2;C";
  f.Data = HourLines(MakeTDate(15, 6, 1, 0, 0, 0), 72, [](const TDate&) { return false; }, "0.36");
  // 1.8 MJ/m2 in an hour is a mean of 500 W/m2; -99 is missing; -50 W/m2 is no measurement; -3 a night offset.
  f.Data[12] = "2015;6;1;12;1.8;40;20";
  f.Data[13] = "2015;6;1;13;-99;40;20";
  f.Data[14] = "2015;6;1;14;0.36;-50;20";
  f.Data[2] = "2015;6;1;2;0;-3;20";
  TImport imp;
  RunImport(imp, dir, f.Lines());
  ASSERT_TRUE(imp.Header.HasNoFatalError()) << imp.Header.EMessage;
  TVarSimul* g = imp.Reader.VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* d = imp.Reader.VarMeteo->VarSimulByIdent(viDiffHor);
  ASSERT_NE(g, nullptr);
  // Hour 13 of the list is 1 June 12:00.
  EXPECT_NEAR(g->ValueN(13, vaHour) / 0.0036, 500.0, 0.5);
  EXPECT_NEAR(d->ValueN(3, vaHour), 0.0, 1e-9);
  // The missing hours were repaired from the neighbouring days (0.36 MJ/m2, 100 W/m2, and 40 W/m2 at those
  // hours), not kept at -99 or -50.
  EXPECT_NEAR(g->ValueN(14, vaHour) / 0.0036, 100.0, 0.5);
  EXPECT_NEAR(d->ValueN(15, vaHour) / 0.0036, 40.0, 0.5);
}

TEST(ReadTarvikStd, UniversalTimeYearKeepsItsLastHoursAndAHalfHourZoneSetsTheShiftOnce) {
  struct TCase {
    double TimeZone;
    int ExpectedShift;
  };
  for (const TCase c : {TCase{-5, 0}, TCase{5.5, 30}}) {
    SCOPED_TRACE(c.TimeZone);
    TTempDir dir;
    TStdFile f;
    f.Header[7] = "#Time Zone;" + std::to_string(c.TimeZone);
    f.Header.push_back("#Time reference;UTC");
    // Universal time from 31/12/2014 18:00 to 1/1/2016 10:00: the legal year 2015 is complete.
    TDate d = MakeTDate(14, 12, 31, 18, 0, 0);
    f.Data.clear();
    for (int i = 0; i < 8760 + 16; ++i, TDateAddHours(d, 1))
      f.Data.push_back(std::to_string(FullYear(d.Year)) + ";" + std::to_string(d.Month) + ";" +
                       std::to_string(d.Day) + ";" + std::to_string(d.Hour) + ";" + std::to_string(i % 500) +
                       ";0;" + std::to_string(i));
    TImport imp;
    imp.SiteDlg.TimeZone = c.TimeZone;
    WriteLines(dir.File("meteo.csv"), f.Lines());
    imp.Reader.CheminSource = dir.Str();
    imp.Reader.NomFSource = "meteo.csv";
    imp.Reader.OutDir = dir.Str();
    imp.SiteDlg.TimeZone = c.TimeZone;
    imp.Header = imp.Reader.OpenReadHeader();
    ASSERT_TRUE(imp.Header.HasNoFatalError()) << imp.Header.EMessage;
    // Converting dates does not move the time shift any further: it is the zone's fraction, set once.
    for (int i = 0; i < 100; ++i) imp.Reader.ShiftFileDate(MakeTDate(15, 6, 1, 12, 0, 0));
    EXPECT_EQ(imp.Reader.TimeShift, c.ExpectedShift);
    imp.Data = imp.Reader.OpenReadHourlyData({}, false);
    EXPECT_EQ(imp.Reader.NLineMiss, 0);
    TVarSimul* t = imp.Reader.VarMeteo->VarSimulByIdent(viT_Amb);
    ASSERT_NE(t, nullptr);
    // The last legal hour of 2015, 31/12 23:00, is universal time 23:00 - zone: line (8760 + 6 - zone) from the
    // first line at 31/12/2014 18:00, whose temperature field is its rank.
    const int rank = 8760 + 6 - static_cast<int>(std::trunc(c.TimeZone)) - 1;
    EXPECT_DOUBLE_EQ(t->ValueN(8760, vaHour), rank);
  }
}

}  // namespace
}  // namespace tarvik
