// The public sample files of the outside formats, each imported end to end and checked against the file's own
// sums (computed here straight from the file's columns).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "import_test_util.h"
#include "meteo/import/import_conf.h"
#include "meteo/import/read_sam.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::SumColumn;
using import_test::TTempDir;
using enum tSourceTypeMet;

constexpr double kDeg = 0.017453292519943295;

std::string TestFile(const std::string& name) { return std::string(TARVIK_TEST_DATA_DIR) + "/import/" + name; }
std::string Greensboro() { return std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/723170TYA.CSV"; }

struct TRun {
  TTempDir Dir;
  TMeteoImportConf Conf;
  tErrorRec Header, Data;
  void Import(tSourceTypeMet kind, const std::string& path, double timeZone = 1e9) {
    Conf.SetSourceType(kind);
    Conf.OutDir = Dir.Str();
    Header = Conf.SetNomFSource(path);
    if (Header.HasFatalError()) return;
    if (timeZone < 1e8) Conf.SetTimeZone(timeZone);
    Conf.SetDefaultFileNames();
    Conf.TransferSiteDlgToSiteMet();
    Data = Conf.GenerateMeteo(false);
  }
  double YearKWh() const { return Conf.SiteDlgConst().GlobalM[13] / 3.6; }
};

TEST(PublicMeteoFiles, GreensboroTMY3) {
  TRun run;
  std::vector<std::string> registered;
  run.Conf.OnMeteoWritten = [&](const std::string& path) { registered.push_back(path); };
  run.Import(stUSTMY2, Greensboro());
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  const TGeoSite& site = run.Conf.Meteo().SiteMet;
  EXPECT_EQ(site.SiteName, "Greensboro Piedmont Triad Int");
  EXPECT_NEAR(site.Latitude, 36.1 * kDeg, 1e-6);
  EXPECT_NEAR(site.Longitude, -79.95 * kDeg, 1e-6);
  EXPECT_DOUBLE_EQ(site.Altitude, 273);
  EXPECT_DOUBLE_EQ(site.TimeZone, -5);
  EXPECT_TRUE(run.Conf.Meteo().isRefYear());
  EXPECT_EQ(run.Conf.Meteo().TypeM, "TMY");
  ASSERT_EQ(run.Conf.WrittenFiles.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(run.Conf.WrittenFiles[0]));
  // The written file is handed to the program's list of meteo files once, and the import is done.
  EXPECT_EQ(registered, run.Conf.WrittenFiles);
  EXPECT_EQ(run.Conf.ImportState(), isMeteoSaved);
  // Hours are stored with the precision of the .MET file's coded values: sums agree to 1e-5.
  // The file's own sums: GHI (column 5) in Wh/m2, dry-bulb (column 32) mean, over its 8760 records.
  const auto ghi = SumColumn(Greensboro(), 2, 4);
  const auto tdry = SumColumn(Greensboro(), 2, 31);
  ASSERT_EQ(ghi.N, 8760);
  const auto hours = import_test::HourlySum(*run.Conf.Meteo().VarMeteo, viGlobHor);
  EXPECT_EQ(hours.N, 8760);
  EXPECT_NEAR(hours.Sum / 0.0036, ghi.Sum, ghi.Sum * 1e-5);
  EXPECT_NEAR(run.Conf.Meteo().SiteMet.GlobalM[13] / 0.0036, ghi.Sum, ghi.Sum * 1e-5);
  EXPECT_NEAR(run.Conf.Meteo().SiteMet.TempM[13], tdry.Sum / tdry.N, 0.01);
}

TEST(PublicMeteoFiles, PVGISTypicalYearAsEPW) {
  const std::string path = TestFile("tmy_45.000_8.000_2005_2023.epw");
  TRun run;
  run.Import(stCanEPW, path);
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  const TMeteo& m = run.Conf.Meteo();
  EXPECT_NEAR(m.SiteMet.Latitude, 45.0 * kDeg, 1e-6);
  EXPECT_NEAR(m.SiteMet.Longitude, 8.0 * kDeg, 1e-6);
  EXPECT_DOUBLE_EQ(m.SiteMet.Altitude, 250);
  EXPECT_DOUBLE_EQ(m.SiteMet.TimeZone, 1);
  // The source is the file's own, not the Canadian collection.
  EXPECT_EQ(m.SourceM.find("Canada"), std::string::npos);
  EXPECT_NE(m.SourceM.find("ECMWF/ERA"), std::string::npos) << m.SourceM;
  // Every record is stored, the first included: hour 1 holds the first record's dry-bulb temperature 2.04.
  const auto ghi = SumColumn(path, 8, 13);
  ASSERT_EQ(ghi.N, 8760);
  TVarSimul* t = m.VarMeteo->VarSimulByIdent(viT_Amb);
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->ValueN(1, vaHour), 2.04, 0.001);
  const auto hours = import_test::HourlySum(*m.VarMeteo, viGlobHor);
  EXPECT_EQ(hours.N, 8760);
  EXPECT_NEAR(hours.Sum / 0.0036, ghi.Sum, ghi.Sum * 1e-5);
}

TEST(PublicMeteoFiles, PVGISTypicalYearAsCSV) {
  const std::string path = TestFile("tmy_45.000_8.000_2005_2023.csv");
  TRun run;
  run.Import(stPVGISweb, path, 1.0);
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  const TMeteo& m = run.Conf.Meteo();
  EXPECT_NEAR(m.SiteMet.Latitude, 45.0 * kDeg, 1e-6);
  EXPECT_DOUBLE_EQ(m.SiteMet.Altitude, 250);
  EXPECT_TRUE(m.isRefYear());
  // Universal-time stamps of a typical year: the hour that the zone moves past the year's end wraps to its start,
  // so no hour is lost or invented and the year keeps the file's sum (G(h) is column 4).
  const auto ghi = SumColumn(path, 17, 3);
  ASSERT_EQ(ghi.N, 8760);
  const auto hours = import_test::HourlySum(*m.VarMeteo, viGlobHor);
  EXPECT_EQ(hours.N, 8760);
  EXPECT_NEAR(hours.Sum / 0.0036, ghi.Sum, ghi.Sum * 1e-5);
  EXPECT_EQ(run.Conf.WrittenFiles.size(), 1u);
}

TEST(PublicMeteoFiles, NSRDBHalfHourlySeries) {
  const std::string path = TestFile("nsrdb_psm3_sam_format.csv");
  {
    // Once the file is chosen, both sites are of the series' kind: their default names and source text follow it.
    TMeteoImportConf conf;
    conf.SetSourceType(stNREL_SAM);
    ASSERT_TRUE(conf.SetNomFSource(path).HasNoFatalError());
    EXPECT_TRUE(conf.SiteDlg().isSourceType(stNREL_NSRDB30));
    EXPECT_TRUE(conf.Meteo().SiteMet.isSourceType(stNREL_NSRDB30));
  }
  TRun run;
  run.Import(stNREL_SAM, path);
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  // The SAM file holds NSRDB PSM v3 data every 30 minutes: the import becomes a 30-minute NSRDB series.
  EXPECT_EQ(run.Conf.SourceType(), stNREL_NSRDB30);
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  const TMeteo& m = run.Conf.Meteo();
  EXPECT_NEAR(m.SiteMet.Latitude, 40.53 * kDeg, 1e-6);
  EXPECT_DOUBLE_EQ(m.SiteMet.Altitude, 2168);
  EXPECT_DOUBLE_EQ(m.SiteMet.TimeZone, -7);
  EXPECT_EQ(m.TypeM, "2017");
  // Each hour is the mean of its two half-hours: the year is half the sum of the half-hourly GHI (column 7), in
  // Wh/m2; scaling the half-hours once more would halve it.
  const auto ghi = SumColumn(path, 3, 6);
  ASSERT_EQ(ghi.N, 17520);
  const auto hours = import_test::HourlySum(*m.VarMeteo, viGlobHor);
  EXPECT_EQ(hours.N, 8760);
  EXPECT_NEAR(hours.Sum / 0.0036, ghi.Sum * 0.5, ghi.Sum * 1e-5);
}

TEST(PublicMeteoFiles, NSRDBSeriesChosenAsAnotherKindIsRefused) {
  // The half-hourly series of a real year is neither an hourly series nor a typical year.
  const std::string path = TestFile("nsrdb_psm3_sam_format.csv");
  for (const tSourceTypeMet kind : {stNREL_NSRDB60, stNREL_NSRDBTMY}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TRun run;
    run.Conf.SetSourceType(kind);
    const tErrorRec r = run.Conf.SetNomFSource(path);
    EXPECT_EQ(r.ErrCode, efIMP_NSRDB_WrongFormat) << r.EMessage;
    EXPECT_TRUE(run.Conf.SourceFileName().empty());
  }
  TRun run;
  run.Conf.SetSourceType(stNREL_NSRDB30);
  EXPECT_TRUE(run.Conf.SetNomFSource(path).HasNoFatalError());
}

TEST(PublicMeteoFiles, NSRDBLinesWithUnreadableDateFieldsAreReportedNotFatal) {
  // Two records whose month or day field holds no whole number: the lines are reported, the year is still read.
  std::ifstream in(TestFile("nsrdb_psm3_sam_format.csv"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 5000u);
  const auto setField = [](std::string& line, int field, const std::string& text) {
    size_t beg = 0;
    for (int k = 0; k < field; ++k) beg = line.find(',', beg) + 1;
    line.replace(beg, line.find(',', beg) - beg, text);
  };
  setField(lines[2000], 1, "x");    // month
  setField(lines[4000], 2, "1.5");  // day
  TRun run;
  const std::string path = import_test::WriteLines(run.Dir.File("nsrdb_damaged.csv"), lines);
  run.Import(stNREL_SAM, path);
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  EXPECT_EQ(run.Data.ErrCode, ewIMP_ReadDateError) << run.Data.EMessage;
  EXPECT_EQ(run.Conf.WrittenFiles.size(), 1u);
}

// A typical year made of months of several years whose last months come from an earlier year than its first
// (January of 2017, December of 2005): its last line is dated before its first by the years only, which is no
// file in reverse order.
TEST(PublicMeteoFiles, TypicalYearWhoseLastMonthsComeFromAnEarlierYear) {
  std::ifstream in(TestFile("nsrdb_psm3_sam_format.csv"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 5000u);
  // The hours only (the file holds half-hours), the second half of the year from 2005.
  std::vector<std::string> hourly(lines.begin(), lines.begin() + 3);
  for (size_t i = 3; i < lines.size(); ++i) {
    std::vector<int> f;
    for (size_t at = 0; f.size() < 5 && at < lines[i].size(); at = lines[i].find(',', at) + 1) {
      f.push_back(std::atoi(lines[i].c_str() + at));
      if (lines[i].find(',', at) == std::string::npos) break;
    }
    if (f.size() < 5 || f[4] != 0) continue;
    hourly.push_back(lines[i]);
    if (f[0] == 2017 && f[1] >= 7) hourly.back().replace(0, 4, "2005");
  }
  lines = hourly;
  ASSERT_EQ(lines.size(), 3u + 8760u);
  TRun run;
  const std::string path = import_test::WriteLines(run.Dir.File("nsrdb_typical.csv"), lines);
  run.Import(stNREL_SAM, path);
  ASSERT_TRUE(run.Header.HasNoFatalError()) << run.Header.EMessage;
  EXPECT_TRUE(run.Conf.Meteo().isRefYear());
  EXPECT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  EXPECT_EQ(run.Conf.WrittenFiles.size(), 1u);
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
  int MessageBox(const std::string& text, const std::string&, uint16_t) override {
    Texts += text + "\n";
    return ++Asked, fAnswer;
  }
  int Asked = 0;
  std::string Texts;

 private:
  int fAnswer;
  TRunContext fContext;
};

TEST(PublicMeteoFiles, NSRDBYearlyFilesOfOneSeriesImportedTogether) {
  // The NSRDB file of 2017 copied as the files of 2017, 2018 and 2019 of one place: importing the 2018 file offers
  // the whole series, which gives one file per year; without 2018 (a hole in the series) nothing is offered.
  std::ifstream in(TestFile("nsrdb_psm3_sam_format.csv"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto writeYear = [&](const TTempDir& dir, int year) {
    std::vector<std::string> y = lines;
    for (size_t i = 3; i < y.size(); ++i)
      if (y[i].rfind("2017,", 0) == 0) y[i].replace(0, 4, std::to_string(year));
    return import_test::WriteLines(dir.File("nsrdb_40.53_-108.54_" + std::to_string(year) + ".csv"), y);
  };
  import_test::LoadTexts();
  for (const int answer : {6, 7}) {
    SCOPED_TRACE(answer);
    TAnswerBridge bridge(answer);
    TRun run;
    for (int y : {2017, 2018, 2019}) writeYear(run.Dir, y);
    run.Import(stNREL_NSRDB30, run.Dir.File("nsrdb_40.53_-108.54_2018.csv"));
    ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
    EXPECT_NE(bridge.Texts.find("2017"), std::string::npos) << bridge.Texts;
    EXPECT_EQ(run.Conf.WrittenFiles.size(), answer == 6 ? 3u : 1u);
    if (answer == 6) {
      // The dialog's site keeps the months of the whole series, named as such (not those of the last year read).
      EXPECT_NE(run.Conf.SiteDlgConst().SourceValM.find(" averages 01/01/17 to 31/12/19"), std::string::npos)
          << run.Conf.SiteDlgConst().SourceValM;
      // Every year holds the same half-hours: the average year is the file's own.
      const auto ghi = SumColumn(TestFile("nsrdb_psm3_sam_format.csv"), 3, 6);
      EXPECT_NEAR(run.YearKWh() * 1000, ghi.Sum * 0.5, ghi.Sum * 1e-4);
    }
  }
  TAnswerBridge bridge(6);
  TRun run;
  for (int y : {2017, 2019}) writeYear(run.Dir, y);
  run.Import(stNREL_NSRDB30, run.Dir.File("nsrdb_40.53_-108.54_2017.csv"));
  ASSERT_TRUE(run.Data.HasNoFatalError()) << run.Data.EMessage;
  EXPECT_EQ(run.Conf.WrittenFiles.size(), 1u);
}

// Yearly files beyond the period asked for are not read: the series stops at the period's last year.
TEST(PublicMeteoFiles, NSRDBYearlyFilesStopAtTheEndOfThePeriod) {
  std::ifstream in(TestFile("nsrdb_psm3_sam_format.csv"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  TTempDir dir;
  std::vector<std::string> files;
  for (const int year : {2017, 2018, 2019}) {
    std::vector<std::string> y = lines;
    for (size_t i = 3; i < y.size(); ++i)
      if (y[i].rfind("2017,", 0) == 0) y[i].replace(0, 4, std::to_string(year));
    files.push_back("nsrdb_40.53_-108.54_" + std::to_string(year) + ".csv");
    import_test::WriteLines(dir.File(files.back()), y);
  }
  TGeoSite site;
  TReadNSRDB reader(&site, stNREL_NSRDB30);
  reader.CheminSource = dir.Str();
  reader.NomFSource = files[0];
  reader.OutDir = dir.Str();
  ASSERT_TRUE(reader.OpenReadHeader().HasNoFatalError());
  const tErrorRec r = reader.ReadMultiFileHourlyData(files, MakeTDate(17, 1, 1, 0, 0, 0), MakeTDate(18, 12, 31, 23, 30, 0));
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  ASSERT_EQ(reader.WrittenFiles.size(), 2u);
  EXPECT_NE(reader.WrittenFiles[1].find("2018"), std::string::npos) << reader.WrittenFiles[1];
}

TEST(PublicMeteoFiles, AMissingFileAndAWrongExtensionAreRefused) {
  TRun run;
  run.Conf.SetSourceType(stCanEPW);
  tErrorRec r = run.Conf.SetNomFSource(run.Dir.File("none.epw"));
  EXPECT_EQ(r.ErrCode, efIMP_FileDoesNotExist);
  EXPECT_EQ(run.Conf.ImportState(), isInit);
  EXPECT_TRUE(run.Conf.SourceFileName().empty());
  r = run.Conf.SetNomFSource(Greensboro());
  EXPECT_TRUE(r.HasFatalError());
  EXPECT_TRUE(run.Conf.SourceFileName().empty());
}

}  // namespace
}  // namespace tarvik
