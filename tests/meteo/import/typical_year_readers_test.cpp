// Typical-year files (TMY2, TMY3 with a leap day, Meteonorm hourly export) written by the tests from the layouts,
// and the monthly renormalisation.
#include "meteo/import/typical_year_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "meteo/import/import_conf.h"
#include "simvars/var_simul.h"
#include "util/core/global_vars.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;
constexpr double kDeg = 0.017453292519943295;

// A TMY2 record: fixed columns (1-based positions) for year, month, day, hour, global, diffuse, dry bulb (tenths of
// a degree) and wind (tenths of m/s).
std::string Tmy2Record(int y, int mo, int d, int h, int ghi, int dhi, int t10, int w10) {
  std::string l(140, '0');
  const auto put = [&](int pos, int len, int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", len, v);
    l.replace(static_cast<size_t>(pos - 1), static_cast<size_t>(len), buf);
  };
  l[0] = ' ';
  put(2, 2, y);
  put(4, 2, mo);
  put(6, 2, d);
  put(8, 2, h);
  put(18, 4, ghi);
  put(30, 4, dhi);
  put(68, 4, t10);
  put(96, 3, w10);
  return l;
}

TEST(TypicalYearReaders, TMY2HeaderWithALostBlankAndAYearOfRecords) {
  TTempDir dir;
  // The station line at its columns, then with its first blank lost: every field one column to the left.
  std::string head(60, ' ');
  const auto at = [&](int pos, const std::string& text) { head.replace(static_cast<size_t>(pos - 1), text.size(), text); };
  at(2, "13876");
  at(8, "BIRMINGHAM");
  at(31, "AL");
  at(34, " -6");
  at(38, "N");
  at(40, "33");
  at(43, "34");
  at(46, "W");
  at(48, " 86");
  at(52, "45");
  at(56, " 192");
  std::vector<std::string> lines = {head.substr(1)};
  TDate d = MakeTDate(87, 1, 1, 0, 0, 0);
  for (int i = 0; i < 8760; ++i, TDateAddHours(d, 1)) {
    // File hours run 1 to 24: the record of the hour d..d+1 is labelled d+1 (24 for the last hour of a day).
    const bool day = d.Hour >= 8 && d.Hour <= 17;
    lines.push_back(Tmy2Record(87, d.Month, d.Day, d.Hour + 1, day ? 100 : 0, day ? 40 : 0, 100 + d.Hour, 25));
  }
  WriteLines(dir.File("birmingham.tm2"), lines);
  TMeteo m;
  m.CheminSource = dir.Str();
  m.NomFSource = "birmingham.tm2";
  ASSERT_EQ(ReadUS_TMY(m, true), 0);
  EXPECT_EQ(m.SiteMet.SiteName, "BIRMINGHAM");
  EXPECT_DOUBLE_EQ(m.SiteMet.TimeZone, -6);
  EXPECT_NEAR(m.SiteMet.Latitude, (33 + 34 / 60.0) * kDeg, 1e-6);
  EXPECT_NEAR(m.SiteMet.Longitude, -(86 + 45 / 60.0) * kDeg, 1e-6);
  EXPECT_DOUBLE_EQ(m.SiteMet.Altitude, 192);
  EXPECT_EQ(m.TypeM, "1987");
  ASSERT_EQ(ReadUS_TMY(m, false), 0);
  EXPECT_TRUE(m.SourceM.ends_with(" : TMY2")) << m.SourceM;
  TVarSimul* g = m.VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* t = m.VarMeteo->VarSimulByIdent(viT_Amb);
  EXPECT_NEAR(g->ValueN(9, vaHour) / 0.0036, 100, 0.5);
  EXPECT_NEAR(t->ValueN(24, vaHour), 12.3, 0.01);  // hour 23:00 of 1 January, 10.0 + 23 tenths
  // Hand figure: 10 hours of 100 Wh/m2 on each of the 365 days read.
  EXPECT_NEAR(import_test::HourlySum(*m.VarMeteo, viGlobHor).Sum / 3.6, 365 * 10 * 0.1, 0.05);
  EXPECT_EQ(ReadUS_TMY(m, true) & kTmyBadExtension, 0);
  m.NomFSource = "station.txt";
  EXPECT_EQ(ReadUS_TMY(m, true), kTmyBadExtension);
}

// An EPW record that does not read is told with its line and where the reading stopped: the file's label part
// before any record, else after the last record read (its date and hour).
TEST(TypicalYearReaders, AnUnreadableEPWRecordIsToldWithWhereTheReadingStopped) {
  import_test::LoadTexts();
  std::ifstream in(std::string(TARVIK_TEST_DATA_DIR) + "/import/tmy_45.000_8.000_2005_2023.epw");
  std::vector<std::string> good;
  for (std::string l; std::getline(in, l);) good.push_back(l.substr(0, l.find_last_not_of('\r') + 1));
  ASSERT_GT(good.size(), 20u);
  struct TCase {
    size_t Bad;  // 0-based line made unreadable
    std::string At;
  };
  for (const TCase& c : {TCase{8, "error at line 9 (File Label)"}, TCase{12, "error at line 13 (Data of  01/01/90 03:00)"}}) {
    SCOPED_TRACE(c.At);
    TTempDir dir;
    std::vector<std::string> lines = good;
    lines[c.Bad] = "2018,1,1,x,0,?,a,b";
    WriteLines(dir.File("site.epw"), lines);
    TMeteo m;
    m.CheminSource = dir.Str();
    m.NomFSource = "site.epw";
    ASSERT_EQ(ReadCan_EPW(m, true), 0);
    TTypicalYearReadInfo info;
    ASSERT_NE(ReadCan_EPW(m, false, &info), 0);
    const std::string text = TypicalYearReadMessage(m, "TMY3/EPW", info);
    EXPECT_NE(text.find(": " + c.At + "\r\n"), std::string::npos) << text;
  }
}

// A TMY2 or TMY3 record whose values do not read is told at its own line of the file, and the message ends with
// the format's name: the line's text is not repeated under it.
TEST(TypicalYearReaders, AnUnreadableTMYRecordIsToldAtItsFileLine) {
  import_test::LoadTexts();
  TTempDir dir;
  std::string head(60, ' ');
  const auto at = [&](int pos, const std::string& text) { head.replace(static_cast<size_t>(pos - 1), text.size(), text); };
  at(2, "13876");
  at(8, "BIRMINGHAM");
  at(34, " -6");
  at(38, "N");
  at(40, "33");
  at(43, "34");
  at(46, "W");
  at(48, " 86");
  at(52, "45");
  at(56, " 192");
  std::vector<std::string> tmy2 = {head};
  for (int h = 1; h <= 6; ++h) tmy2.push_back(Tmy2Record(87, 1, 1, h, 0, 0, 100, 25));
  tmy2[3].replace(17, 4, "ab?d");  // the third record's global
  WriteLines(dir.File("bad.tm2"), tmy2);
  std::vector<std::string> tmy3 = {"999999,\"TEST SITE\",XX,1.0,46.200,6.150,400", "Date (MM/DD/YYYY),Time (HH:MM)"};
  for (int h = 1; h <= 6; ++h) {
    std::vector<std::string> f(48, "0");
    f[0] = "01/01/2003";
    f[1] = "0" + std::to_string(h) + ":00";
    f[4] = h == 3 ? "x" : "10";  // the third record's global
    std::string l;
    for (const std::string& x : f) l += x + ",";
    l.pop_back();
    tmy3.push_back(l);
  }
  WriteLines(dir.File("bad.csv"), tmy3);
  struct TCase {
    const char* File;
    const char* Format;
    int Line;  // the third record: after one header line in TMY2, two in TMY3
  };
  for (const TCase& c : {TCase{"bad.tm2", "TMY2", 4}, TCase{"bad.csv", "TMY3", 5}}) {
    SCOPED_TRACE(c.File);
    TMeteo m;
    m.CheminSource = dir.Str();
    m.NomFSource = c.File;
    const bool tmy2File = std::string(c.File).ends_with(".tm2");
    ASSERT_EQ((tmy2File ? ReadUS_TMY2(m, true) : ReadUS_TMY3(m, true)) & kTmyBadRecord, 0);
    TTypicalYearReadInfo info;
    ASSERT_NE((tmy2File ? ReadUS_TMY2(m, false, &info) : ReadUS_TMY3(m, false, {}, &info)) & kTmyBadRecord, 0);
    EXPECT_EQ(info.Line, c.Line);
    const std::string path = (std::filesystem::path(dir.Str()) / c.File).string();
    EXPECT_EQ(TypicalYearReadMessage(m, c.Format, info),
              T("ErrorWhileReadingFileXX", {path, T("ErrorAtLineXX", {std::to_string(c.Line)})}) + "\r\n" +
                  T("NotValidXXFile", {c.Format}));
  }
}

TEST(TypicalYearReaders, TMY3TypicalYearDropsALeapDayWithoutShiftingMarch) {
  TTempDir dir;
  std::vector<std::string> lines = {"999999,\"TEST SITE\",XX,1.0,46.200,6.150,400", "Date (MM/DD/YYYY),Time (HH:MM)"};
  // January and March to December of 1990, February of 1996 with its 29th: a typical year of 8784 records.
  for (int mo = 1; mo <= 12; ++mo) {
    const int y = mo == 2 ? 1996 : 1990;
    for (int day = 1; day <= MonthLength(y % 100, mo); ++day)
      for (int h = 1; h <= 24; ++h) {
        std::vector<std::string> f(48, "0");
        char date[40];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", mo, day, y);
        f[0] = date;
        f[1] = (h < 10 ? "0" : "") + std::to_string(h) + ":00";
        f[4] = "10";                                                 // GHI
        f[31] = std::to_string(mo) + "." + (day < 10 ? "0" : "") + std::to_string(day);  // dry bulb: month.day
        std::string l;
        for (const std::string& x : f) l += x + ",";
        l.pop_back();
        lines.push_back(l);
      }
  }
  WriteLines(dir.File("test.csv"), lines);
  TMeteo m;
  m.CheminSource = dir.Str();
  m.NomFSource = "test.csv";
  TTypicalYearReadInfo info;
  ASSERT_EQ(ReadUS_TMY3(m, true, {}, &info), 0);
  EXPECT_TRUE(m.isRefYear());
  EXPECT_EQ(m.TypeM, "TMY");
  ASSERT_EQ(ReadUS_TMY3(m, false, {}, &info), 0);
  EXPECT_EQ(info.RecordsStored, 8760);
  EXPECT_EQ(info.RecordsDropped, 24);
  EXPECT_TRUE(m.SourceM.ends_with(" : TMY3")) << m.SourceM;
  // 1 March 00:00 is hour 59 x 24 + 1 of 1990 and holds the file's first record of 1 March (3.01).
  TVarSimul* t = m.VarMeteo->VarSimulByIdent(viT_Amb);
  EXPECT_NEAR(t->ValueN(59 * 24 + 1, vaHour), 3.01, 0.005);
  EXPECT_NEAR(t->ValueN(59 * 24, vaHour), 2.28, 0.005);
}

// The older SolarAnywhere export (TMY3 layout): a year of 2005 labelled from 01:00 to 24:00, a global of 100 W/m2
// from 9:00 to 16:00 and no temperature; extraYear adds one record of that year at the end.
std::vector<std::string> OldSolarAnywhereLines(int extraYear) {
  std::vector<std::string> lines = {"690150,\"OLD SITE_1\",CA,-5,36.1,-79.95,273", "Date (MM/DD/YYYY),Time (HH:MM)"};
  const auto record = [](int y, int mo, int day, int h) {
    std::vector<std::string> f(48, "0");
    char date[40];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", mo, day, y);
    f[0] = date;
    f[1] = (h < 10 ? "0" : "") + std::to_string(h) + ":00";
    f[4] = h >= 10 && h <= 17 ? "100" : "0";  // the hour ending at 10:00 starts at 9:00
    std::string l;
    for (const std::string& x : f) l += x + ",";
    l.pop_back();
    return l;
  };
  for (int mo = 1; mo <= 12; ++mo)
    for (int day = 1; day <= MonthLength(5, mo); ++day)
      for (int h = 1; h <= 24; ++h) lines.push_back(record(2005, mo, day, h));
  if (extraYear > 0) lines.push_back(record(extraYear, 6, 15, 12));
  return lines;
}

TEST(TypicalYearReaders, OlderSolarAnywhereFile) {
  struct TCase {
    int ExtraYear;
    bool Typical;
  };
  // Records of 2005 and of the year after are still one year; a record of another year makes a typical year.
  for (const TCase c : {TCase{0, false}, TCase{2006, false}, TCase{2004, true}}) {
    SCOPED_TRACE(c.ExtraYear);
    TTempDir dir;
    WriteLines(dir.File("old.csv"), OldSolarAnywhereLines(c.ExtraYear));
    TMeteo m;
    m.CheminSource = dir.Str();
    m.NomFSource = "old.csv";
    for (int mo = 1; mo <= 12; ++mo) m.SiteMet.TempM[mo] = 10;
    m.SiteMet.SetSiteOption(lgoTempMDef, true);
    // Without temperature column the check says so (bit 1).
    EXPECT_EQ(ReadSolarAnywhere(m, true), 1u << 1);
    EXPECT_EQ(m.isRefYear(), c.Typical);
    EXPECT_EQ(m.TypeM, c.Typical ? "TMY" : "2005");
    EXPECT_NEAR(m.SiteMet.Latitude, 36.1 * 0.017453292519943295, 1e-6);
    EXPECT_EQ(m.SiteMet.GetSiteOption(lgoMultiYear), c.Typical);
    if (c.ExtraYear != 0) continue;
    // The data: temperatures generated from the site's months (so no bit 1 any more); 365 x 8 x 100 Wh/m2.
    EXPECT_EQ(ReadSolarAnywhere(m, false), 0u);
    ASSERT_NE(m.VarMeteo->VarSimulByIdent(viT_Amb), nullptr);
    EXPECT_NEAR(import_test::HourlySum(*m.VarMeteo, viGlobHor).Sum / 3.6, 365 * 8 * 0.1, 0.05);
    EXPECT_NEAR(m.SiteMet.TempM[7], 10.0, 0.5);
  }
  // An export of half a year: the file's period ends with its last record (30 June, the hour from 23:00).
  TTempDir dir;
  std::vector<std::string> half = OldSolarAnywhereLines(0);
  half.resize(2 + 181 * 24);
  WriteLines(dir.File("half.csv"), half);
  TMeteo m;
  m.CheminSource = dir.Str();
  m.NomFSource = "half.csv";
  for (int mo = 1; mo <= 12; ++mo) m.SiteMet.TempM[mo] = 10;
  m.SiteMet.SetSiteOption(lgoTempMDef, true);
  ReadSolarAnywhere(m, true);
  EXPECT_EQ(ReadSolarAnywhere(m, false), 0u);
  EXPECT_EQ(m.DateFinF.Month, 6);
  EXPECT_EQ(m.DateFinF.Day, 30);
  EXPECT_EQ(m.DateFinF.Hour, 23);
}

// A record that does not read is told at its line with its date (day first, or month first for US dates, "h"
// between hour and minutes), and the records after it are still read. A date that does not read in the scan is
// flagged (bit 2), and the scan still finds the temperatures of the lines after it.
TEST(TypicalYearReaders, OlderSolarAnywhereConversionErrors) {
  std::vector<std::string> lines = OldSolarAnywhereLines(0);
  const size_t bad = 2 + (31 + 28 + 14) * 24 + 11;  // 15 March 2005, the record of 12:00
  ASSERT_EQ(lines[bad].rfind("03/15/2005,12:00,", 0), 0u) << lines[bad];
  std::string& record = lines[bad];
  const size_t g = record.find(',', record.find(',', record.find(',', record.find(',') + 1) + 1) + 1);
  record = record.substr(0, g + 1) + "x" + record.substr(record.find(',', g + 1));  // field 5, the global
  const bool savedUS = ThreadGlobalVars().IsDateUS;
  for (const bool us : {false, true}) {
    SCOPED_TRACE(us);
    ThreadGlobalVars().IsDateUS = us;
    TTempDir dir;
    WriteLines(dir.File("old.csv"), lines);
    TMeteo m;
    m.CheminSource = dir.Str();
    m.NomFSource = "old.csv";
    for (int mo = 1; mo <= 12; ++mo) m.SiteMet.TempM[mo] = 10;
    m.SiteMet.SetSiteOption(lgoTempMDef, true);
    ReadSolarAnywhere(m, true);
    TTypicalYearReadInfo info;
    EXPECT_EQ(ReadSolarAnywhere(m, false, &info), 1u << 3);
    EXPECT_EQ(info.Line, static_cast<int>(bad) + 1);
    EXPECT_EQ(info.Location, us ? "03/15/05 12h00" : "15/03/05 12h00");
    EXPECT_TRUE(info.Text.empty()) << info.Text;
    EXPECT_EQ(info.RecordsStored, 365 * 24 - 1);
  }
  ThreadGlobalVars().IsDateUS = savedUS;

  std::vector<std::string> scan = OldSolarAnywhereLines(0);
  scan[3] = "13/45/2005" + scan[3].substr(scan[3].find(','));
  std::string& warm = scan[100];
  std::vector<std::string> f;
  for (size_t a = 0, b; a <= warm.size(); a = b + 1) {
    b = warm.find(',', a);
    if (b == std::string::npos) b = warm.size();
    f.push_back(warm.substr(a, b - a));
  }
  f[31] = "12.5";  // field 32, the temperature
  warm.clear();
  for (const std::string& x : f) warm += x + ",";
  warm.pop_back();
  TTempDir dir;
  WriteLines(dir.File("scan.csv"), scan);
  TMeteo m;
  m.CheminSource = dir.Str();
  m.NomFSource = "scan.csv";
  TTypicalYearReadInfo info;
  EXPECT_EQ(ReadSolarAnywhere(m, true, &info), 1u << 2);  // temperatures found past the bad date: no bit 1
  EXPECT_EQ(info.Line, 4);
  EXPECT_TRUE(m.GetMetOption(meoTAmbDefined));
}

// One field of an older SolarAnywhere record, 1-based, replaced.
void SetOldSolarAnywhereField(std::string& aLine, int aField, const std::string& aValue) {
  std::vector<std::string> f;
  for (size_t a = 0, b; a <= aLine.size(); a = b + 1) {
    b = aLine.find(',', a);
    if (b == std::string::npos) b = aLine.size();
    f.push_back(aLine.substr(a, b - a));
  }
  f[static_cast<size_t>(aField - 1)] = aValue;
  aLine.clear();
  for (const std::string& x : f) aLine += x + ",";
  aLine.pop_back();
}

// With temperature and wind columns, an unreadable temperature or wind is a record error (bit 3) told at its line;
// the record's irradiances are kept and the missing value is filled from its neighbours.
TEST(TypicalYearReaders, OlderSolarAnywhereUnreadableTemperatureOrWind) {
  for (const int field : {32, 47}) {
    SCOPED_TRACE(field);
    std::vector<std::string> lines = OldSolarAnywhereLines(0);
    for (size_t i = 2; i < lines.size(); ++i) {
      SetOldSolarAnywhereField(lines[i], 32, "12.5");
      SetOldSolarAnywhereField(lines[i], 47, "3");
    }
    const size_t bad = 2 + (31 + 28 + 14) * 24 + 11;  // 15 March 2005, the record of 12:00
    SetOldSolarAnywhereField(lines[bad], field, "x");
    TTempDir dir;
    WriteLines(dir.File("old.csv"), lines);
    TMeteo m;
    m.CheminSource = dir.Str();
    m.NomFSource = "old.csv";
    ASSERT_EQ(ReadSolarAnywhere(m, true), 0u);
    TTypicalYearReadInfo info;
    EXPECT_EQ(ReadSolarAnywhere(m, false, &info), 1u << 3);
    EXPECT_EQ(info.Line, static_cast<int>(bad) + 1);
    EXPECT_EQ(info.RecordsStored, 365 * 24);
    const int hour = (31 + 28 + 14) * 24 + 12;
    EXPECT_NEAR(m.VarMeteo->VarSimulByIdent(viGlobHor)->ValueN(hour, vaHour) / 0.0036, 100, 0.5);
    EXPECT_NEAR(m.VarMeteo->VarSimulByIdent(field == 32 ? viT_Amb : viWindVel)->ValueN(hour, vaHour),
                field == 32 ? 12.5 : 3.0, 1e-3);
  }
}

// A typical year starts at its first record's hour moved to 1990 and lasts a year; the check gives the variable
// list that period too.
TEST(TypicalYearReaders, OlderSolarAnywhereTypicalYearStartsAtItsFirstRecord) {
  std::vector<std::string> lines = OldSolarAnywhereLines(2004);
  lines.erase(lines.begin() + 2, lines.begin() + 2 + 24);  // from 2 January 01:00
  TTempDir dir;
  WriteLines(dir.File("old.csv"), lines);
  TMeteo m;
  m.CheminSource = dir.Str();
  m.NomFSource = "old.csv";
  m.NewVarMeteo();
  ReadSolarAnywhere(m, true);
  ASSERT_TRUE(m.isRefYear());
  EXPECT_TRUE((m.DateDebF == MakeTDate(90, 1, 2, 0, 0, 0))) << DateStr(m.DateDebF, "dd/mm/yy hh:nn");
  EXPECT_TRUE((m.DateFinF == MakeTDate(91, 1, 1, 23, 0, 0))) << DateStr(m.DateFinF, "dd/mm/yy hh:nn");
  EXPECT_TRUE((m.VarMeteo->DateBeg == m.DateDebF));
  EXPECT_TRUE((m.VarMeteo->DateEnd == m.DateFinF));
}

std::vector<std::string> MeteonormLines(const char* kind, double lat, const char* temps, bool withGlobal) {
  std::vector<std::string> l = {"\"Testsite\", made for a test",
                                std::to_string(lat) + ",-6.5,400,-1,0,0,0,\"" + kind + "\"", "skipped",
                                "100,120,150,180,200,220,230,210,180,140,110,90", temps,
                                "2,2,2,2,2,2,2,2,2,2,2,2"};
  for (int j = 1; j <= 8760; ++j) {
    const int h = (j - 1) % 24;
    const int g = withGlobal && h >= 8 && h <= 16 ? 300 : 0;
    l.push_back(std::to_string(g) + "\t" + std::to_string(g / 3) + "\t12.5\t2.0");
  }
  return l;
}

TEST(TypicalYearReaders, MeteonormHourlyExport) {
  struct TCase {
    const char* Name;
    const char* Kind;
    double Latitude;
    const char* Temps;
    bool Global;
    uint16_t CheckBits, DataBits;
  };
  const char* mild = "5,6,9,12,16,20,22,21,18,13,8,6";
  const char* cold = "-35,6,9,12,16,20,22,21,18,13,8,6";
  const TCase cases[] = {
      {"synthetic year", "SYN", 46.2, mild, true, 0, 0},
      {"-35 C at 70 N is plausible", "2000-2019", 70, cold, true, 0, 0},
      {"-35 C at 45 N is not", "2000-2019", 45, cold, true, 1u << 5, 0},
      {"no global at all", "SYN", 46.2, mild, false, 0, (1u << 8) | (1u << 9)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    WriteLines(dir.File("Test-hour.dat"), MeteonormLines(c.Kind, c.Latitude, c.Temps, c.Global));
    TMeteo m;
    m.CheminSource = dir.Str();
    m.NomFSource = "Test-hour.dat";
    EXPECT_EQ(ReadMeteonorm(m, true), c.CheckBits);
    EXPECT_EQ(m.SiteMet.SiteName, "Testsite");
    // Meteonorm counts longitudes and zones positive to the west.
    EXPECT_NEAR(m.SiteMet.Longitude, 6.5 * kDeg, 1e-6);
    EXPECT_DOUBLE_EQ(m.SiteMet.TimeZone, 1);
    EXPECT_EQ(m.TypeM, std::string(c.Kind) == "SYN" ? "Synthetic" : "TMY " + std::string(c.Kind));
    // January's mean 100 W/m2 over its 31 days: 100 x 0.0864 x 31 MJ/m2.
    EXPECT_NEAR(m.SiteMet.GlobalM[1], 100 * 0.0864 * 31, 1e-6);
    EXPECT_EQ(ReadMeteonorm(m, false) & 0x0F00, c.DataBits);
  }
}

TEST(TypicalYearReaders, AMeteonormFileWithoutGlobalWritesNoMeteoFile) {
  TTempDir dir;
  WriteLines(dir.File("Test-hour.dat"), MeteonormLines("SYN", 46.2, "5,6,9,12,16,20,22,21,18,13,8,6", false));
  TMeteoImportConf conf;
  conf.OutDir = dir.File("out");
  conf.SetSourceType(tSourceTypeMet::stMeteonormFile);
  ASSERT_TRUE(conf.SetNomFSource(dir.File("Test-hour.dat")).HasNoFatalError());
  conf.SetDefaultFileNames();
  conf.TransferSiteDlgToSiteMet();
  EXPECT_TRUE(conf.GenerateMeteo(false).HasFatalError());
  EXPECT_TRUE(conf.WrittenFiles.empty());
  EXPECT_EQ(conf.ImportState(), isReadError);
}

TEST(TypicalYearReaders, RenormalisationMeetsTheSitesMonthlyValues) {
  TMeteo m;
  m.DateDebF = MakeTDate(90, 1, 1, 0, 0, 0);
  m.DateFinF = MakeTDate(90, 12, 31, 23, 0, 0);
  m.NewVarMeteo();
  m.VarMeteo->DateBeg = m.DateDebF;
  m.VarMeteo->DateEnd = m.DateFinF;
  TVarSimul* g = m.VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  TVarSimul* t = m.VarMeteo->CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= g->NValHor; ++h) {
    g->SetValHorSingle(h, (h % 24 >= 8 && h % 24 <= 16) ? 1.0 : 0.0);
    t->SetValHorSingle(h, h % 24);
  }
  TGeoSite site;
  for (int mo = 1; mo <= 12; ++mo) {
    site.GlobalM[static_cast<size_t>(mo)] = 50.0 * mo;
    site.TempM[static_cast<size_t>(mo)] = mo - 3.0;
  }
  RenormToMonthlyValues(m, 1, site);
  RenormToMonthlyValues(m, 3, site);
  TDate d = m.DateDebF;
  int h = 1;
  for (int mo = 1; mo <= 12; ++mo) {
    double sum = 0, tsum = 0;
    int n = 0;
    for (; h <= g->NValHor && d.Month == mo; ++h, TDateAddHours(d, 1), ++n) {
      sum += g->ValueN(h, vaHour);
      tsum += t->ValueN(h, vaHour);
    }
    EXPECT_NEAR(sum, 50.0 * mo, 1e-3) << mo;
    EXPECT_NEAR(tsum / n, mo - 3.0, 1e-3) << mo;
  }
}

// A period that starts on 1 July meets July's value in its first month, not January's.
TEST(TypicalYearReaders, RenormalisationByCalendarMonth) {
  TMeteo m;
  m.DateDebF = MakeTDate(90, 7, 1, 0, 0, 0);
  m.DateFinF = MakeTDate(91, 6, 30, 23, 0, 0);
  m.NewVarMeteo();
  m.VarMeteo->DateBeg = m.DateDebF;
  m.VarMeteo->DateEnd = m.DateFinF;
  TVarSimul* g = m.VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= g->NValHor; ++h) g->SetValHorSingle(h, 1.0);
  TGeoSite site;
  for (int mo = 1; mo <= 12; ++mo) site.GlobalM[static_cast<size_t>(mo)] = 10.0 * mo;
  RenormToMonthlyValues(m, 1, site);
  double july = 0, january = 0;
  for (int h = 1; h <= 31 * 24; ++h) july += g->ValueN(h, vaHour);
  for (int h = 184 * 24 + 1; h <= 215 * 24; ++h) january += g->ValueN(h, vaHour);  // from 1 January 1991
  EXPECT_NEAR(july, 70, 1e-3);
  EXPECT_NEAR(january, 10, 1e-3);
}


// The date scan of TMY3 records: one year kept with its dates, months of several years making a typical year, the
// step over a missing 29 February still in sequence, a gap of days out of it, and a short period flagged.
TEST(TypicalYearReaders, TMY3DatesGiveThePeriodAndTheKindOfYear) {
  const auto records = [](int aYear, int aFirstDay, int aDays, int aSkipAfter = -1, int aSkip = 0) {
    std::vector<std::string> l = {"head", "titles"};
    TDate d = MakeTDate(aYear % 100, 1, 1, 0, 0, 0);
    TDateAddDays(d, aFirstDay);
    for (int i = 0; i < aDays; ++i) {
      if (i == aSkipAfter) TDateAddDays(d, aSkip);
      char date[40];
      std::snprintf(date, sizeof date, "%02d/%02d/%04d,12:00,5", d.Month, d.Day, FullYear(d.Year));
      l.emplace_back(date);
      TDateAddDays(d, 1);
    }
    l.emplace_back(",,");
    return l;
  };
  struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    uint16_t Result;
    std::string TypeM;
    int FirstDay, LastDay;  // of DateDebF and DateFinF, as month * 100 + day
  };
  std::vector<TCase> cases = {
      {"one year", records(2003, 0, 365), 0, "2003", 101, 1231},
      // 2004 is a leap year: 28 February followed by 1 March is still the next record.
      {"leap day left out", records(2004, 0, 365, 59, 1), 0, "2004", 101, 1231},
      {"two days missing", records(2003, 0, 363, 100, 2), 0, "Not seq", 101, 1231},
      {"200 days", records(2003, 0, 200), kTmyShortPeriod, "2003", 101, 719},
  };
  {
    std::vector<std::string> mixed = records(2003, 0, 31);
    mixed.pop_back();
    const std::vector<std::string> feb = records(1999, 31, 28);
    mixed.insert(mixed.end(), feb.begin() + 2, feb.end());
    cases.push_back({"months of several years", mixed, 0, "TMY", 101, 1231});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMeteo m;
    TTypicalYearReadInfo info;
    EXPECT_EQ(CheckTMY3Dates(m, c.Lines, 2, ',', info), c.Result);
    EXPECT_EQ(m.TypeM, c.TypeM);
    EXPECT_EQ(m.isRefYear(), c.TypeM == "TMY");
    EXPECT_EQ(m.DateDebF.Month * 100 + m.DateDebF.Day, c.FirstDay);
    EXPECT_EQ(m.DateFinF.Month * 100 + m.DateFinF.Day, c.LastDay);
    EXPECT_EQ(m.DateFinF.Hour, 23);
  }
}

}  // namespace
}  // namespace tarvik
