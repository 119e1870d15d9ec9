// An optimisation scan's results file: its name, never an existing file overwritten, its header and lines with a
// ";" after every field, read back by column names; names proposed for a copy.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/temp_folder.h"
#include "tools/scans/optimization_scan.h"
#include "util/core/error_messages.h"

namespace tarvik {
namespace {

std::string ScanFileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OptimizationScan, NamesAndHeaders) {
  EXPECT_EQ(TOptimizationScan("My scan").ResultFilename, "My_scan_Results_0000.CSV");
  const TOptimizationScan unnamed;
  EXPECT_EQ(unnamed.Title, "New Scan");
  EXPECT_EQ(unnamed.ResultFilename, "New_Scan_Results_0000.CSV");
  EXPECT_EQ(unnamed.GetHeaders(),
            "Tilt;Azimuth;Pitch;GCR;Height;TrackPlaneTilt;GlobInc;GlobEff;ShdLoss;ShdElec;EArray;E_Grid;E_User;LCOE;"
            "PaybackPeriod;");
  EXPECT_FALSE(unnamed.ResultsContain(viE_Grid));
  struct Case {
    const char* From;
    const char* To;
  };
  for (const Case& c : {Case{"Scan_1", "Scan_2"}, Case{"Scan 09", "Scan 10"}, Case{"Scan", "Scan_1"},
                        Case{"123", "123_1"}, Case{"  ", "New Scan"}, Case{"", "New Scan"}, Case{"Run 99", "Run 100"}})
    EXPECT_EQ(NextScanName(c.From), c.To) << "'" << c.From << "'";
}

TEST(OptimizationScan, SavingTwiceTakesTheNextNameAndLinesEndWithSemicolons) {
  test::TTempFolder dir;
  TOptimizationScan scan("Scan");
  scan.ParameterIDs = {piTilt, piAzimuth};
  scan.ResultVarIDs = {{viE_Grid, uikWh}, {viGlobInc, uikWh_m2}};
  TOptiScanStep a, b;
  a.SetParameter(piTilt, 10);
  a.SetParameter(piAzimuth, 0);
  a.SetResult(viE_Grid, 1234.5);
  a.SetResult(viGlobInc, 1500.25);
  b.SetParameter(piTilt, 20);
  b.SetParameter(piAzimuth, -45);
  b.SetResult(viGlobInc, 1450);  // no E_Grid: an empty field
  scan.Results = {a, b};
  ASSERT_EQ(scan.SaveResults(dir.Dir()).ErrCode, ecNone);
  EXPECT_EQ(scan.ResultFilename, "Scan_Results_0000.CSV");
  EXPECT_EQ(ScanFileText(dir.Path() / "Scan_Results_0000.CSV"),
            "Tilt;Azimuth;E_Grid;GlobInc;\n10;0;1235;1500;\n20;-45;;1450;\n");
  scan.Results.pop_back();
  ASSERT_EQ(scan.SaveResults(dir.Dir()).ErrCode, ecNone);
  EXPECT_EQ(scan.ResultFilename, "Scan_Results_0001.CSV");
  // The first file is left as it was.
  EXPECT_EQ(ScanFileText(dir.Path() / "Scan_Results_0000.CSV"),
            "Tilt;Azimuth;E_Grid;GlobInc;\n10;0;1235;1500;\n20;-45;;1450;\n");
  // A name without trailing digits gets "0001".
  std::ofstream(dir.Path() / "Scan.CSV") << "x";
  std::string free;
  ASSERT_EQ(TOptimizationScan::ValidateFilename(dir.Dir(), "Scan.CSV", free).ErrCode, ecNone);
  EXPECT_EQ(free, "Scan0001.CSV");
}

TEST(OptimizationScan, NoFreeNameAfterTheLastTryIsAnErrorNeverAnOverwrite) {
  test::TTempFolder dir;
  // 1000 names taken: R.CSV and R0001.CSV to R0999.CSV.
  std::ofstream(dir.Path() / "R.CSV") << "keep";
  for (int k = 1; k <= 999; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "R%04d.CSV", k);
    std::ofstream(dir.Path() / name) << "keep";
  }
  TOptimizationScan scan("R", "R.CSV");
  scan.Results.resize(1);
  const tErrorRec r = scan.SaveResults(dir.Dir());
  EXPECT_TRUE(r.HasErrorOrWarning());
  EXPECT_EQ(scan.ResultFilename, "R.CSV");
  EXPECT_EQ(ScanFileText(dir.Path() / "R0999.CSV"), "keep");
  // An unwritable folder is an error too, never a silent success.
  TOptimizationScan lost("L");
  EXPECT_TRUE(lost.SaveResults((dir.Path() / "no" / "such").string()).HasErrorOrWarning());
}

// A scan made on another's definition takes its set, file and columns, but neither its title nor its results; with
// no source it is a fresh scan named "Empty Set".
TEST(OptimizationScan, CopyOfADefinition) {
  TOptimizationScan source("Source", "Src.CSV");
  source.ParameterSet.Definition(piTilt).NSteps = 7;
  source.ParameterIDs = {piTilt};
  source.ResultVarIDs = {{viE_Grid, uikWh}};
  source.Results.resize(3);
  source.HasResults = true;
  const TOptimizationScan copy = TOptimizationScan::CopyDefinition(&source);
  EXPECT_EQ(copy.Title, "");
  EXPECT_EQ(copy.ResultFilename, "Src.CSV");
  ASSERT_NE(copy.ParameterSet.FindDefinition(piTilt), nullptr);
  EXPECT_EQ(copy.ParameterSet.FindDefinition(piTilt)->NSteps, 7);
  EXPECT_EQ(copy.ParameterIDs, source.ParameterIDs);
  EXPECT_EQ(copy.GetResultsTitles(), "E_Grid;");
  EXPECT_TRUE(copy.Results.empty());
  EXPECT_FALSE(copy.HasResults);
  const TOptimizationScan empty = TOptimizationScan::CopyDefinition(nullptr);
  EXPECT_EQ(empty.Title, "Empty Set");
  EXPECT_EQ(empty.ResultFilename, "Empty_Set_Results_0000.CSV");
  EXPECT_EQ(empty.ResultVarIDs.size(), 9u);
}

TEST(OptimizationScan, LoadingReadsColumnsByName) {
  test::TTempFolder dir;
  std::ofstream(dir.Path() / "In.CSV") << "Tilt;Foo;GlobInc;\r\n30;x;1500.5;\r\n;y;;\r\n";
  TOptimizationScan scan("In", "In.CSV");
  ASSERT_EQ(scan.LoadResults(dir.Dir()).ErrCode, ecNone);
  ASSERT_EQ(scan.Results.size(), 2u);
  EXPECT_EQ(scan.Results[0].Parameter(piTilt), 30);
  EXPECT_EQ(scan.Results[0].Result(viGlobInc), 1500.5);
  EXPECT_TRUE(scan.Results[1].Parameters.empty());
  EXPECT_TRUE(scan.ResultsContain(viGlobInc));
  EXPECT_FALSE(scan.ResultsContain(viE_Grid));
  // A missing file and a field that is not a number are errors; the results stay as they were.
  TOptimizationScan missing("M", "Missing.CSV");
  const tErrorRec m = missing.LoadResults(dir.Dir());
  EXPECT_EQ(m.ErrCode, efIOF_Generic_IOError);
  // The message names the file and carries the system's error number (no such file: ENOENT).
  EXPECT_NE(m.EMessage.find("Missing.CSV"), std::string::npos) << m.EMessage;
  EXPECT_EQ(m.EMessage, (dir.Path() / "Missing.CSV").string() + ": " +
                            GetErrorMessage(efIOF_Generic_IOError, {}, std::to_string(ENOENT)));
  std::ofstream(dir.Path() / "Bad.CSV") << "Tilt;\n3O;\n";
  TOptimizationScan bad("B", "Bad.CSV");
  const tErrorRec r = bad.LoadResults(dir.Dir());
  EXPECT_TRUE(r.HasErrorOrWarning());
  EXPECT_NE(r.EMessage.find("line 2"), std::string::npos) << r.EMessage;
  EXPECT_TRUE(bad.Results.empty());
}

}  // namespace
}  // namespace tarvik
