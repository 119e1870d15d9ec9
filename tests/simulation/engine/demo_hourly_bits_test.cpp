// The shipped demo variants' hourly results to the last bit. Work on the speed of the year (the order of the
// sums, a solver warm-started, a histogram filled elsewhere, a check kept between runs) must leave every hourly
// value of every variable exactly as it was: each variant's values are folded into one fingerprint of their bit
// patterns, recorded from the program before that work. This is a guard against unintended change, not a check of
// the physics (the balances, the published figures and the closed forms are checked elsewhere): a change of the
// physics that is meant updates the fingerprints in the same commit, saying why.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

const fs::path& kDemoDir = test::DemoFolder();

// FNV-1a over 64-bit words.
struct TFingerprint {
  uint64_t H = 1469598103934665603ull;
  void Add(uint64_t w) {
    for (int b = 0; b < 8; ++b) {
      H ^= (w >> (8 * b)) & 0xffu;
      H *= 1099511628211ull;
    }
  }
};

// The fingerprint of a demo variant's run over the shipped year: every variable's identity, its count of hours and
// the bits of its values in the internal unit. Empty with a failure reported when the run does not happen.
std::string HourlyFingerprint(const std::string& aProject, const std::string& aExt, int& bVariables, int& bValues) {
  auto project = std::make_shared<TProjet>(false);
  project->LoadMeteoOnRead = false;
  TDOSStr in((kDemoDir / "Projects" / aProject).string(), dosRead);
  if (const tErrorRec read = project->Read(in); read.HasFatalError()) {
    ADD_FAILURE() << aProject << ": " << read.EMessage;
    return {};
  }
  project->CheminS = (kDemoDir / "Projects").string() + "/";
  project->NomF = aProject;
  std::unique_ptr<TVCalcul> variant;
  if (const tErrorRec load = TVCalcul::LoadVariant(aExt, project, variant); !variant || load.HasFatalError()) {
    ADD_FAILURE() << aProject << " " << aExt << ": " << load.EMessage;
    return {};
  }
  auto meteo = std::make_unique<TMeteo>();
  if (meteo->ReadObjet((kDemoDir / "Meteo" / project->NomFMeteo).string()) != 0) {
    ADD_FAILURE() << aProject << ": the meteo file is not read";
    return {};
  }
  variant->MeteoSimul = std::move(meteo);
  TVariantRunSource source;
  if (const tErrorRec prep = PrepareVariantRun(*variant, source); prep.HasFatalError()) {
    ADD_FAILURE() << aProject << " " << aExt << ": " << prep.EMessage;
    return {};
  }
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone) << aProject << " " << aExt;
  EXPECT_EQ(sim.HoursSimulated(), 8760) << aProject << " " << aExt;
  TFingerprint f;
  bVariables = 0;
  bValues = 0;
  std::vector<double> values;
  for (TVarSimul* v : *variant->VarList) {
    f.Add(static_cast<uint64_t>(v->VarIdent));
    // The hours the run keeps (those of an output file), then the days, months and year, each summed from the
    // hours: one hour's change changes its day's bits.
    v->HourValues(uiNone, values);
    f.Add(values.size());
    for (const double x : values) f.Add(std::bit_cast<uint64_t>(x));
    for (const tVarAcc acc : {vaDay, vaMonth}) {
      const int n = v->GetNEntries(acc);
      f.Add(static_cast<uint64_t>(n));
      for (int i = 1; i <= n; ++i) f.Add(std::bit_cast<uint64_t>(v->ValueN(i, acc)));
      bValues += n;
    }
    ++bVariables;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(f.H));
  return text;
}

TEST(DemoHourlyBits, EveryVariantsHoursAsBefore) {
  struct Case {
    const char* project;
    const char* ext;
    const char* fingerprint;
  };
  // clang-format off
  const Case cases[] = {
      {"Greensboro_Demo.PRJ", "VC0", "8035b7a7863e641b"},
      {"Greensboro_Demo.PRJ", "VC2", "88160a86208acf43"},
      {"Greensboro_Demo.PRJ", "VC3", "364f88f6323a1f5d"},
      {"Greensboro_StandAlone.PRJ", "VC0", "43dd927c2b08bc31"},
      {"Greensboro_Pumping.PRJ", "VC0", "9379a836aed60a98"},
  };
  // clang-format on
  for (const Case& c : cases) {
    int variables = 0, values = 0;
    const std::string got = HourlyFingerprint(c.project, c.ext, variables, values);
    EXPECT_GT(variables, 10) << c.project << " " << c.ext;
    // Each variable's 365 days and 12 months are in the fingerprint.
    EXPECT_EQ(values, variables * (365 + 12)) << c.project << " " << c.ext;
    EXPECT_EQ(got, c.fingerprint) << c.project << " " << c.ext << " (" << variables << " variables)";
  }
}

}  // namespace
}  // namespace tarvik
