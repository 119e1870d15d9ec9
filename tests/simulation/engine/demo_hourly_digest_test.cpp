// The demo projects' variants over the Greensboro typical year, pinned to the last bit: every hourly value of every
// variable of the run folded into one digest per variable and compared with the digests recorded from the engine
// (tests/simulation/data/demo_hourly_digests.txt). A speed-up of the hour that keeps its arithmetic keeps every
// value: a digest that differs names the run and the variable.
//
// The reference is a record of results, not an oracle of the physics (the balances and published figures are
// checked elsewhere, and the warm-started solves against the exact path by mpp_tolerance_test). A change that is
// meant to move results rewrites it: run this test with TARVIK_WRITE_HOURLY_DIGESTS set to the file to write, and
// say in the commit why the results moved.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/bit_digest.h"
#include "simulation/engine/hourly_recording_run.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/diffuse_share.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

using TDigest = test::TBitDigest;

std::string Hex(uint64_t aValue) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(aValue));
  return buf;
}

// The "variant variable digest" lines of one demo variant's year (the run's diffuse factors through aDiffuse when
// given); empty, with a failure recorded, when it cannot be run.
std::vector<std::string> DigestLines(const char* aProject, const char* aExt, const std::string& aName,
                                     const std::string& aMeteoFile, TDiffuseFactorsShare* aDiffuse = nullptr) {
  std::vector<std::string> lines;
  std::unique_ptr<TVCalcul> variant = test::LoadDemoVariant(aExt, aProject);
  EXPECT_TRUE(variant) << aName;
  if (!variant) return lines;
  variant->MeteoSimul = test::ReadMeteo(aMeteoFile);
  EXPECT_TRUE(variant->MeteoSimul) << aName;
  if (!variant->MeteoSimul) return lines;
  TVariantRunSource source;
  const tErrorRec prep = PrepareVariantRun(*variant, source);
  EXPECT_TRUE(prep.HasNoFatalError()) << aName << ": " << prep.EMessage;
  if (!prep.HasNoFatalError()) return lines;
  source.Objects.DiffuseShare = aDiffuse;
  TVariantRun run(source.Objects);
  std::map<std::string, TDigest> digests;
  test::THourlyRecordingRun digesting(run, [&](TVarSimulList& aList) {
    for (TVarSimul* v : aList) digests[VarIdentToStr(v->VarIdent)].Add(v->GetValHSim());
  });
  TSimulation sim(digesting);
  EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone) << aName;
  EXPECT_EQ(digesting.Hours, 8760) << aName;
  EXPECT_GT(digests.size(), 20u) << aName;
  for (const auto& [name, digest] : digests) lines.push_back(aName + " " + name + " " + Hex(digest.H));
  return lines;
}

// The recorded digests by "variant variable".
std::map<std::string, std::string> RecordedDigests() {
  std::ifstream in(std::string(TARVIK_TEST_DATA_DIR) + "/demo_hourly_digests.txt", std::ios::binary);
  EXPECT_TRUE(in.good());
  std::map<std::string, std::string> expected;
  for (std::string l; std::getline(in, l);) {
    const size_t last = l.rfind(' ');
    if (last != std::string::npos) expected[l.substr(0, last)] = l.substr(last + 1);
  }
  return expected;
}

void ExpectRecorded(const std::map<std::string, std::string>& aExpected, const std::vector<std::string>& aLines) {
  for (const std::string& l : aLines) {
    const size_t last = l.rfind(' ');
    const std::string key = l.substr(0, last);
    const auto it = aExpected.find(key);
    ASSERT_NE(it, aExpected.end()) << key << ": not in the reference";
    EXPECT_EQ(it->second, l.substr(last + 1)) << key << ": an hourly value changed";
  }
}

TEST(DemoHourlyDigest, EveryHourOfEveryDemoVariantIsUnchangedToTheLastBit) {
  test::TTempFolder dir;
  const std::string meteoFile = test::ImportDemoMeteo(dir);
  ASSERT_FALSE(meteoFile.empty());
  // "variant variable digest" lines, in the order written below.
  std::vector<std::string> lines;
  // The grid-connected variants (fixed plane, bifacial sheds, trackers), the stand-alone house and the pumping.
  const struct {
    const char* Project;
    const char* Ext;
    const char* Name;
  } runs[] = {{"Greensboro_Demo.PRJ", "VC0", "VC0"},
              {"Greensboro_Demo.PRJ", "VC2", "VC2"},
              {"Greensboro_Demo.PRJ", "VC3", "VC3"},
              {"Greensboro_StandAlone.PRJ", "VC0", "StandAlone.VC0"},
              {"Greensboro_Pumping.PRJ", "VC0", "Pumping.VC0"}};
  for (const auto& r : runs) {
    const std::vector<std::string> one = DigestLines(r.Project, r.Ext, r.Name, meteoFile);
    ASSERT_FALSE(one.empty()) << r.Name;
    lines.insert(lines.end(), one.begin(), one.end());
  }

  if (const char* out = std::getenv("TARVIK_WRITE_HOURLY_DIGESTS"); out != nullptr && *out != '\0') {
    std::ofstream f(out, std::ios::binary);
    for (const std::string& l : lines) f << l << '\n';
    ASSERT_TRUE(f.good()) << out;
    GTEST_SKIP() << "reference written to " << out;
  }

  const std::map<std::string, std::string> expected = RecordedDigests();
  ASSERT_EQ(expected.size(), lines.size()) << "the runs have other variables than the reference";
  ExpectRecorded(expected, lines);
}

// The runs of a study with one geometry take the diffuse factors the first of them integrated: the run that
// computes them and the runs given them must both give every hour as a run of its own does. The trackers (whose
// factors are seven positions and their profiles), the bifacial sheds and the fixed plane, each twice after the
// first.
TEST(DemoHourlyDigest, RunsGivenSharedDiffuseFactorsAreUnchangedToTheLastBit) {
  test::TTempFolder dir;
  const std::string meteoFile = test::ImportDemoMeteo(dir);
  ASSERT_FALSE(meteoFile.empty());
  const std::map<std::string, std::string> expected = RecordedDigests();
  for (const char* ext : {"VC3", "VC2", "VC0"}) {
    TDiffuseFactorsShare share;
    for (int k = 0; k < 3; ++k) {
      const std::vector<std::string> lines = DigestLines("Greensboro_Demo.PRJ", ext, ext, meteoFile, &share);
      ASSERT_FALSE(lines.empty()) << ext << " run " << k;
      ExpectRecorded(expected, lines);
    }
    EXPECT_EQ(share.Given(), 2) << ext;
  }
}

}  // namespace
}  // namespace tarvik
