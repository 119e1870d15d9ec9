// The engine's hourly maximum power points, warm-started from one another, against the scan of each solve (the
// run's exact path): every hour of every variable of the run within 1e-5 of the exact run's value (or 1e-3 W,
// 3.6e-6 MJ in an hour), and each variable's year within 0.001 %, on each demo variant and on a variant whose
// hours sit near the thresholds (the inverter clipping most sunny hours, its voltage window cutting the array's
// hot and cold maxima, the low irradiance of every morning and evening). The same comparison with no tolerance
// must find the two paths apart: it is a comparison of two computations, not of one with itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/hourly_recording_run.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

// Every variable's 8760 hourly values, by name.
using TYear = std::map<std::string, std::vector<double>>;

// One year of a demo variant, by the exact solves or the warm-started ones; aAdjust changes the variant once its
// components are read.
TYear RunYear(const char* aProject, const char* aExt, const std::string& aMeteoFile, bool aExact,
              const std::function<void(TVCalcul&)>& aAdjust = {}) {
  TYear year;
  std::unique_ptr<TVCalcul> variant = test::LoadDemoVariant(aExt, aProject);
  EXPECT_TRUE(variant) << aProject << " " << aExt;
  if (!variant) return year;
  variant->MeteoSimul = test::ReadMeteo(aMeteoFile);
  TVariantRunSource source;
  const tErrorRec prep = PrepareVariantRun(*variant, source);
  EXPECT_TRUE(prep.HasNoFatalError()) << aExt << ": " << prep.EMessage;
  if (!prep.HasNoFatalError()) return year;
  if (aAdjust) aAdjust(*variant);
  source.Objects.ExactMppSolves = aExact;
  TVariantRun run(source.Objects);
  test::THourlyRecordingRun recording(run, [&](TVarSimulList& aList) {
    for (TVarSimul* v : aList) year[VarIdentToStr(v->VarIdent)].push_back(v->GetValHSim());
  });
  TSimulation sim(recording);
  EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone) << aExt;
  EXPECT_EQ(recording.Hours, 8760) << aExt;
  return year;
}

// The differences beyond the tolerance (aRel of the exact value, or aAbs) of each hour and of each variable's
// year, in words, the largest hourly one of each variable only.
std::vector<std::string> Differences(const TYear& aExact, const TYear& aFast, double aRel, double aAbs) {
  std::vector<std::string> out;
  for (const auto& [name, exact] : aExact) {
    const auto it = aFast.find(name);
    if (it == aFast.end() || it->second.size() != exact.size()) {
      out.push_back(name + ": not in both runs");
      continue;
    }
    const std::vector<double>& fast = it->second;
    double worst = -1, sumE = 0, sumF = 0;
    size_t worstHour = 0;
    for (size_t h = 0; h < exact.size(); ++h) {
      sumE += exact[h];
      sumF += fast[h];
      const double excess = std::abs(fast[h] - exact[h]) - std::max(aRel * std::abs(exact[h]), aAbs);
      if (excess > 0 && excess > worst) {
        worst = excess;
        worstHour = h;
      }
    }
    if (worst > 0)
      out.push_back(name + " hour " + std::to_string(worstHour) + ": " + std::to_string(exact[worstHour]) +
                    " exact, " + std::to_string(fast[worstHour]) + " warm-started");
    if (std::abs(sumF - sumE) > std::max(aRel * std::abs(sumE), aAbs))
      out.push_back(name + " year: " + std::to_string(sumE) + " exact, " + std::to_string(sumF) + " warm-started");
  }
  return out;
}

constexpr double kRel = 1e-5;
constexpr double kAbs = 1e-3 * 0.0036;  // 1e-3 W over an hour, in MJ

// The clipping and the voltage window moved onto the demo array's own hours: the inverter's power cut to 60 %
// (most sunny hours clip) and its window narrowed to the array's maximum power voltages at 1000 W/m² between
// 25 °C and 45 °C (hot hours fall below it, cool bright ones above).
void NearThresholds(TVCalcul& aVariant) {
  TMainArray* array = aVariant.MainArray();
  ASSERT_NE(array, nullptr);
  TSubArray* sub = array->SubArray(1);
  ASSERT_TRUE(sub != nullptr && sub->Inverter && sub->PVModule);
  ASSERT_TRUE(sub->Inverter->Converter);
  TConverter& inv = *sub->Inverter->Converter;
  const double pNom = inv.PNomConv;
  inv.PNomConv = 0.6 * pNom;
  inv.Renormalize(pNom);
  const int32_t series = sub->NModulesPerString();
  inv.VMppMin = sub->PVModule->MppPoint(1000, 45, 1, 1e-5).V * series;
  inv.VMPPMax = sub->PVModule->MppPoint(1000, 25, 1, 1e-5).V * series;
}

class MppTolerance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fDir = std::make_unique<test::TTempFolder>();
    fMeteo = test::ImportDemoMeteo(*fDir);
  }
  static void TearDownTestSuite() { fDir.reset(); }
  static std::unique_ptr<test::TTempFolder> fDir;
  static std::string fMeteo;
};
std::unique_ptr<test::TTempFolder> MppTolerance::fDir;
std::string MppTolerance::fMeteo;

TEST_F(MppTolerance, WarmStartedSolvesKeepEveryHourOfEveryDemoVariant) {
  ASSERT_FALSE(fMeteo.empty());
  const struct {
    const char* Project;
    const char* Ext;
  } runs[] = {{"Greensboro_Demo.PRJ", "VC0"},
              {"Greensboro_Demo.PRJ", "VC2"},
              {"Greensboro_Demo.PRJ", "VC3"},
              {"Greensboro_StandAlone.PRJ", "VC0"},
              {"Greensboro_Pumping.PRJ", "VC0"}};
  for (const auto& r : runs) {
    const TYear exact = RunYear(r.Project, r.Ext, fMeteo, true);
    const TYear fast = RunYear(r.Project, r.Ext, fMeteo, false);
    ASSERT_TRUE(exact.contains("EArrMPP") && exact.contains("EArray")) << r.Project << " " << r.Ext;
    for (const std::string& d : Differences(exact, fast, kRel, kAbs)) ADD_FAILURE() << r.Project << " " << r.Ext << " " << d;
  }
}

TEST_F(MppTolerance, WarmStartedSolvesKeepTheHoursNearTheThresholds) {
  ASSERT_FALSE(fMeteo.empty());
  const TYear exact = RunYear("Greensboro_Demo.PRJ", "VC0", fMeteo, true, NearThresholds);
  const TYear fast = RunYear("Greensboro_Demo.PRJ", "VC0", fMeteo, false, NearThresholds);
  // The thresholds are reached: hours clip, hours fall below and above the window.
  auto hoursWith = [&](const char* aVar) {
    int n = 0;
    for (const double v : exact.at(aVar)) n += v > kAbs ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(exact.contains("IL_Pmax") && exact.contains("IL_Vmin") && exact.contains("IL_Vmax"));
  EXPECT_GT(hoursWith("IL_Pmax"), 1000);
  EXPECT_GT(hoursWith("IL_Vmin"), 500);
  EXPECT_GT(hoursWith("IL_Vmax"), 100);
  for (const std::string& d : Differences(exact, fast, kRel, kAbs)) ADD_FAILURE() << "near thresholds: " << d;
  // With no tolerance the comparison finds the warm-started solves apart from the scans.
  EXPECT_FALSE(Differences(exact, fast, 0, 0).empty());
}

}  // namespace
}  // namespace tarvik
