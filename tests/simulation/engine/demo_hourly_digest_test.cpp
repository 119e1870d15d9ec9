// The demo projects' variants over the Greensboro typical year, pinned to the last bit: every hourly value of every
// variable of the run folded into one digest per variable and compared with the digests recorded from the engine
// (tests/simulation/data/demo_hourly_digests.txt). A speed-up of the hour may change how a value is reached, never
// the value: a digest that differs names the run and the variable.
//
// The reference is a record of results, not an oracle of the physics (the balances and published figures are
// checked elsewhere). A change that is meant to move results rewrites it: run this test with
// TARVIK_WRITE_HOURLY_DIGESTS set to the file to write, and say in the commit why the results moved.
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

#include "project/variant/vcalcul.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

// FNV-1a over the bytes of each value's bit pattern: any change of any bit of any hour changes the digest.
struct TDigest {
  uint64_t H = 14695981039346656037ull;
  void Add(double aValue) {
    uint64_t bits = std::bit_cast<uint64_t>(aValue);
    for (int k = 0; k < 8; ++k) {
      H ^= bits & 0xffu;
      H *= 1099511628211ull;
      bits >>= 8;
    }
  }
};

// The run as the engine drives it, with each hour's values of every variable read after the hour's accumulation.
class TDigestingRun final : public TSimulVariant {
 public:
  explicit TDigestingRun(TVariantRun& aRun) : fRun(aRun) {}
  TVarSimulList& VarList() override { return fRun.VarList(); }
  TDate DateDebS() const override { return fRun.DateDebS(); }
  TDate DateFinS() const override { return fRun.DateFinS(); }
  void SetDateFinS(const TDate& aDate) override { fRun.SetDateFinS(aDate); }
  TErrorList& ErrorList() override { return fRun.ErrorList(); }
  bool IsBatchModeActivated() const override { return fRun.IsBatchModeActivated(); }
  std::string Comment() const override { return fRun.Comment(); }
  tErrorRec SimulInitialisations(TSimulation& aRun) override { return fRun.SimulInitialisations(aRun); }
  tErrorRec ExecuteSimulationStep(TSimulation& aRun) override { return fRun.ExecuteSimulationStep(aRun); }
  TSimulFichWriter* OutputFile() override { return fRun.OutputFile(); }
  uint8_t OutputStep() const override { return fRun.OutputStep(); }
  void HourlyOutputs() override {
    fRun.HourlyOutputs();
    for (TVarSimul* v : fRun.VarList()) Digests[VarIdentToStr(v->VarIdent)].Add(v->GetValHSim());
    ++Hours;
  }
  void ClosingSteps(bool aAborted) override { fRun.ClosingSteps(aAborted); }
  void SetSimDuration(uint64_t aMilliseconds) override { fRun.SetSimDuration(aMilliseconds); }
  void AccumSimulErrors() override { fRun.AccumSimulErrors(); }
  void SetSimulationSuccessful() override { fRun.SetSimulationSuccessful(); }
  void SetSimulationAborted() override { fRun.SetSimulationAborted(); }
  bool HasValidResults() const override { return fRun.HasValidResults(); }

  std::map<std::string, TDigest> Digests;
  int Hours = 0;

 private:
  TVariantRun& fRun;
};

std::string Hex(uint64_t aValue) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(aValue));
  return buf;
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
    const std::string ext = r.Name;
    std::unique_ptr<TVCalcul> variant = test::LoadDemoVariant(r.Ext, r.Project);
    ASSERT_TRUE(variant) << ext;
    variant->MeteoSimul = test::ReadMeteo(meteoFile);
    ASSERT_TRUE(variant->MeteoSimul) << ext;
    TVariantRunSource source;
    const tErrorRec prep = PrepareVariantRun(*variant, source);
    ASSERT_TRUE(prep.HasNoFatalError()) << ext << ": " << prep.EMessage;
    TVariantRun run(source.Objects);
    TDigestingRun digesting(run);
    TSimulation sim(digesting);
    ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone) << ext;
    ASSERT_EQ(digesting.Hours, 8760) << ext;
    ASSERT_GT(digesting.Digests.size(), 20u) << ext;
    for (const auto& [name, digest] : digesting.Digests) lines.push_back(ext + " " + name + " " + Hex(digest.H));
  }

  if (const char* out = std::getenv("TARVIK_WRITE_HOURLY_DIGESTS"); out != nullptr && *out != '\0') {
    std::ofstream f(out, std::ios::binary);
    for (const std::string& l : lines) f << l << '\n';
    ASSERT_TRUE(f.good()) << out;
    GTEST_SKIP() << "reference written to " << out;
  }

  std::ifstream in(std::string(TARVIK_TEST_DATA_DIR) + "/demo_hourly_digests.txt", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::map<std::string, std::string> expected;
  for (std::string l; std::getline(in, l);) {
    const size_t last = l.rfind(' ');
    if (last != std::string::npos) expected[l.substr(0, last)] = l.substr(last + 1);
  }
  ASSERT_EQ(expected.size(), lines.size()) << "the runs have other variables than the reference";
  for (const std::string& l : lines) {
    const size_t last = l.rfind(' ');
    const std::string key = l.substr(0, last);
    const auto it = expected.find(key);
    ASSERT_NE(it, expected.end()) << key << ": not in the reference";
    EXPECT_EQ(it->second, l.substr(last + 1)) << key << ": an hourly value changed";
  }
}

}  // namespace
}  // namespace tarvik
