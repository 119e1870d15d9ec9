// The output file a variant defines for itself, given to its run: written where the user's output folder is, only
// while the variant's switch is on, whatever folder a received variant file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo_variant_fixture.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_fich_writer.h"
#include "util/tags/opaque_block.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

std::vector<std::string> FileLines(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return SplitLines(text);
}

struct TOutputCase {
  const char* Name;
  bool VariantSwitch;      // the variant's output switch
  bool DefinitionOn;       // the stored definition's own output flag
  const char* StoredName;  // the name the variant file holds
  const char* Expected;    // the file written in the output folder (empty: none)
};

TEST(VariantOutputFile, TheStoredDefinitionDrivesTheRunsFile) {
  test::TTempFolder dir;
  const std::string met = test::ImportDemoMeteo(dir);
  ASSERT_FALSE(met.empty());
  const TOutputCase cases[] = {
      {"switch and definition on", true, true, "Demo_Monthly.CSV", "Demo_Monthly.CSV"},
      {"variant switch off", false, true, "Demo_Monthly.CSV", ""},
      {"definition off", true, false, "Demo_Monthly.CSV", ""},
      {"a folder in the stored name", true, true, "../Escaped.CSV", "Escaped.CSV"},
  };
  for (const TOutputCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto variant = test::LoadDemoVariant("VC0");
    ASSERT_NE(variant, nullptr);
    variant->MeteoSimul = test::ReadMeteo(met);
    ASSERT_NE(variant->MeteoSimul, nullptr);
    TSimulFich def(variant.get());
    def.NomFichWr = c.StoredName;
    def.VarIdentWr = {viGlobHor, viE_Grid};
    def.UnitWE = uikWh;
    def.UnitWR = uikWh_m2;
    def.TypeValW = vaMonth;
    def.SetOutputOn(c.DefinitionOn);
    WriteSimulFichBlock(def, variant->SimulFich, 2);
    variant->SetBit(kVCBitSimulFich, c.VariantSwitch);

    const std::filesystem::path out = dir.Path() / c.Name;
    std::filesystem::create_directories(out);
    TVariantRunSource source;
    ASSERT_TRUE(PrepareVariantRun(*variant, source).HasNoFatalError());
    ASSERT_TRUE(PrepareVariantOutputFile(*variant, source, out.string() + "/", "7.0.0").HasNoFatalError());
    EXPECT_EQ(source.Objects.OutputDef != nullptr, *c.Expected != '\0');
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);

    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(out)) written.push_back(e.path().filename().string());
    if (*c.Expected == '\0') {
      EXPECT_TRUE(written.empty());
      continue;
    }
    ASSERT_EQ(written, std::vector<std::string>{c.Expected});
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Escaped.CSV"));
    // Twelve months and the year; the year's horizontal global is the typical year's own 1566.2 kWh/m2.
    const std::vector<std::string> lines = FileLines(out / c.Expected);
    int months = 0;
    std::string year;
    for (const std::string& l : lines) {
      if (l.starts_with(kYearlyTotalText)) year = l;
      else if (l.size() > 2 && l[2] == '/') ++months;
    }
    EXPECT_EQ(months, 12);
    const std::vector<std::string> fields = SplitFields(year, ';');
    ASSERT_GE(fields.size(), 3u) << year;
    EXPECT_NEAR(std::stod(fields[fields.size() - 2]), 1566.2, 0.5) << year;
  }
}

// A variant whose output switch is on without any definition has the switch turned off and writes nothing.
TEST(VariantOutputFile, TheSwitchWithoutADefinitionIsTurnedOff) {
  auto variant = test::LoadDemoVariant("VC0");
  ASSERT_NE(variant, nullptr);
  variant->SimulFich = {};
  variant->SetBit(kVCBitSimulFich, true);
  TVariantRunSource source;
  ASSERT_TRUE(PrepareVariantOutputFile(*variant, source, "/tmp/", "7.0.0").HasNoFatalError());
  EXPECT_EQ(source.Objects.OutputDef, nullptr);
  EXPECT_FALSE(variant->isSimulFichDefined());
}

// An output file that cannot be created (its folder does not exist): the warning box tells it, the run is
// simulated to its end without the file, and the definition's output is off.
TEST(VariantOutputFile, AFileThatCannotBeCreatedLeavesTheRunWithoutIt) {
  test::TTempFolder dir;
  const std::string met = test::ImportDemoMeteo(dir);
  ASSERT_FALSE(met.empty());
  auto variant = test::LoadDemoVariant("VC0");
  ASSERT_NE(variant, nullptr);
  variant->MeteoSimul = test::ReadMeteo(met);
  ASSERT_NE(variant->MeteoSimul, nullptr);
  TSimulFich def(variant.get());
  def.NomFichWr = "Hourly.CSV";
  def.VarIdentWr = {viGlobHor};
  WriteSimulFichBlock(def, variant->SimulFich, 2);
  variant->SetBit(kVCBitSimulFich, true);
  TVariantRunSource source;
  ASSERT_TRUE(PrepareVariantRun(*variant, source).HasNoFatalError());
  const std::filesystem::path missing = dir.Path() / "no such folder";
  ASSERT_TRUE(PrepareVariantOutputFile(*variant, source, missing.string() + "/", "7.0.0").HasNoFatalError());
  ASSERT_NE(source.Objects.OutputDef, nullptr);
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(sim.HoursSimulated(), 8760);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(source.Objects.OutputDef->UsesHourlyFile());
}

// A run through to its end, or one whose file cannot be created, leaves the variant's own output off: its stored
// definition and its switch, so that the next run writes no file and tells nothing until the user asks again.
TEST(VariantOutputFile, OutputIsOffForTheNextRun) {
  test::TTempFolder dir;
  const std::string met = test::ImportDemoMeteo(dir);
  ASSERT_FALSE(met.empty());
  struct Case {
    const char* Name;
    const char* Folder;  // under the temporary folder; "" for a folder that cannot be made (a file stands there)
    bool Written;
  } const cases[] = {
      {"file written", "out", true},
      {"file not created", "", false},
  };
  const std::filesystem::path blocker = dir.Path() / "a file";
  std::ofstream(blocker) << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto variant = test::LoadDemoVariant("VC0");
    ASSERT_NE(variant, nullptr);
    variant->MeteoSimul = test::ReadMeteo(met);
    ASSERT_NE(variant->MeteoSimul, nullptr);
    TSimulFich def(variant.get());
    def.NomFichWr = "Hourly.CSV";
    def.VarIdentWr = {viGlobHor};
    WriteSimulFichBlock(def, variant->SimulFich, 2);
    variant->SetBit(kVCBitSimulFich, true);
    const std::filesystem::path folder = *c.Folder ? dir.Path() / c.Folder : blocker / "sub";
    TVariantRunOptions options;
    options.OutputFolder = folder.string() + "/";
    options.OutputVersion = "7.0.0";
    TVariantRunSource source;
    const TVariantRunOutcome run = SimulateVariant(*variant, source, options);
    ASSERT_TRUE(run.Simulated());
    EXPECT_EQ(std::filesystem::exists(folder / "Hourly.CSV"), c.Written);
    EXPECT_FALSE(variant->isSimulFichDefined());
    TSimulFich stored(variant.get());
    ASSERT_TRUE(ReadSimulFichBlock(variant->SimulFich, stored).HasNoFatalError());
    EXPECT_FALSE(stored.UsesHourlyFile());
    EXPECT_EQ(stored.NomFichWr, "Hourly.CSV");
    // The next run has no file to write.
    TVariantRunSource next;
    ASSERT_TRUE(PrepareVariantRun(*variant, next).HasNoFatalError());
    ASSERT_TRUE(PrepareVariantOutputFile(*variant, next, folder.string() + "/", "7.0.0").HasNoFatalError());
    EXPECT_EQ(next.Objects.OutputDef, nullptr);
  }
}

}  // namespace
}  // namespace tarvik
