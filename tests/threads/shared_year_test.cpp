// Parallel simulations share their components: one module, one inverter and the program's hidden parameters are
// read by every thread that computes a year. The tests run 8 such threads at once (and, beside them, the
// parameter editor publishing tables and a reader creating objects through the factory); under the
// ThreadSanitizer build (./build.sh tsan) any unsynchronised write to the shared objects is reported. Every
// thread's figures must equal those of the same year computed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "base/environment/params.h"
#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "components/test_modules.h"

namespace tarvik {
namespace {

constexpr int kThreads = 8;
constexpr int kModulesPerString = 12;

// A smooth year: a daily bell of irradiance with a seasonal amplitude and a module temperature that follows it.
struct THour {
  double G, T;
};
std::vector<THour> SyntheticYear() {
  std::vector<THour> hours;
  hours.reserve(8760);
  for (int h = 0; h < 8760; ++h) {
    const double day = h / 24;
    const double hod = h % 24;
    const double season = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * (day - 80) / 365);
    const double sun = std::max(0.0, std::sin(std::numbers::pi * (hod - 6) / 12));
    const double g = 1000 * season * sun * (0.7 + 0.3 * std::cos(day * 1.7));
    hours.push_back({g, 5 + 15 * season + 0.03 * g});
  }
  return hours;
}

// What one thread computes over the year: the string's maximum power energy, the inverter's output energy, and
// sums of the other hourly routines (their values must not depend on what the other threads do).
struct TYearResult {
  double EArray = 0, EOut = 0, SumI = 0, SumV = 0, SumT = 0, SumIAM = 0;
  bool operator==(const TYearResult&) const = default;
};

TYearResult ComputeYear(const TPVModule& module, const TConverter& inverter, const TIAM& iam,
                        const std::vector<THour>& year) {
  TYearResult r;
  for (size_t h = 0; h < year.size(); ++h) {
    const THour& hr = year[h];
    if (hr.G <= 0) continue;
    const TPVModule::TMppPoint mpp = module.MppPoint(hr.G, hr.T, 1, 1e-5);
    const double pArray = kModulesPerString * mpp.P;
    r.EArray += pArray;
    r.EOut += inverter.POutBrute(pArray, inverter.CompPMax, kModulesPerString * mpp.V, 0);
    r.SumI += module.CaractI(hr.G, hr.T, 0.8 * mpp.V, 1, 1e-6);
    r.SumV += module.CaractV(hr.G, hr.T, 0.5 * mpp.I, 1, 1e-5);
    r.SumT += module.TempModule(hr.G, hr.T - 10, 29, 2, 0);
    r.SumIAM += iam.FacteurIAM(static_cast<double>(h % 80) * std::numbers::pi / 180);
  }
  return r;
}

class SharedComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_modules::Fill400WpModule(module);
    ASSERT_FALSE(module.CalculModele(false, true, false).HasFatalError());
    inverter.PNomConv = 5;
    inverter.PThresh = 20;
    inverter.VMppMin = 200;
    inverter.VMPPMax = 600;
    inverter.VAbsMax = 800;
    inverter.EfficMax = 97.5;
    inverter.EfficEuro = 96.8;
    ASSERT_FALSE(inverter.SetAutoProfile(0, false).HasFatalError());
    iam.IAMMode = imAshrae;
    iam.InitProfil();
    TParams params;
    params.LoadBuiltInDefaults();
    SetGlobalParams(params);
  }

  TPVModule module;
  TObjPV owner{pvGInverter, nullptr};
  TConverter inverter{&owner};
  TIAM iam;
  const std::vector<THour> year = SyntheticYear();
};

TEST_F(SharedComponents, EightThreadsComputeTheSameYear) {
  // The datasheet's maximum power point at standard conditions (9.9 A x 40.404 V = 400 W), as an independent
  // anchor of what the threads compute.
  const TPVModule& shared = module;
  EXPECT_NEAR(shared.MppPoint(1000, 25, 1, 1e-5).P, 400.0, 2.0);

  const TYearResult alone = ComputeYear(shared, inverter, iam, year);
  ASSERT_GT(alone.EArray, 0);
  // The inverter converts what the string gives, less its losses (its maximum efficiency is 97.5 %).
  EXPECT_GT(alone.EOut, 0.85 * alone.EArray);
  EXPECT_LT(alone.EOut, 0.975 * alone.EArray);

  std::vector<TYearResult> results(kThreads);
  std::atomic<bool> running{true};
  std::atomic<int> tablesPublished{0};
  std::atomic<int> objectsCreated{0};
  {
    std::vector<std::jthread> threads;
    // The parameter editor: publishes tables (with the same values, so that the years stay comparable) while
    // the simulations read the program's table.
    threads.emplace_back([&] {
      TParams edited;
      edited.CopyInst(GlobalParams());
      while (running.load()) {
        edited.SetVal(pi_IoMin_pA, GlobalParams().GetVal(pi_IoMin_pA, 0.1));
        SetGlobalParams(edited);
        tablesPublished.fetch_add(1);
        std::this_thread::yield();
      }
    });
    // A reader of files meanwhile: objects created through the factory of stored-object classes.
    threads.emplace_back([&] {
      while (running.load()) {
        std::unique_ptr<TObjPV> obj;
        if (CreateObjPVOfType(pvModule, obj).HasNoFatalError() && obj) objectsCreated.fetch_add(1);
        std::this_thread::yield();
      }
    });
    std::vector<std::jthread> workers;
    for (int t = 0; t < kThreads; ++t)
      workers.emplace_back([&, t] { results[static_cast<size_t>(t)] = ComputeYear(shared, inverter, iam, year); });
    workers.clear();  // joins the simulations
    running.store(false);
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[static_cast<size_t>(t)], alone) << "thread " << t;
  EXPECT_GT(tablesPublished.load(), 0);
  EXPECT_GT(objectsCreated.load(), 0);
}

TEST_F(SharedComponents, AnInvalidModelIsRecordedOnceWhateverTheThreads) {
  module.SetCalculBit(kPVMValidModel, false);
  const TPVModule& shared = module;
  {
    std::vector<std::jthread> workers;
    for (int t = 0; t < kThreads; ++t)
      workers.emplace_back([&] {
        for (int k = 0; k < 50; ++k) EXPECT_EQ(shared.CaractI(800, 30, 20, 1, 1e-6), 0.0);
      });
  }
  EXPECT_EQ(module.ErrorList.NError_Code(efPAN_CaractI_Invalid), 1);
}

// A module evaluated through the Sandia model refits its working model for each condition: threads sharing it
// take turns on that model and each gets the curve of its own condition.
TEST(SharedSandiaModule, EveryThreadGetsTheCurveOfItsCondition) {
  TPVModule module;
  testing_modules::Fill400WpModule(module);
  ASSERT_FALSE(module.CalculModele(false, true, false).HasFatalError());
  std::string line;
  ASSERT_EQ(FindSandiaLine(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/SandiaModuleDB_300712.csv",
                           "Acme Solar AS-100", line)
                .ErrCode,
            ecNone);
  module.SandiaModule.reset(new TSandiaPanneauPV(&module));
  ASSERT_EQ(module.SandiaModule->GetFromString(line).ErrCode, ecNone);
  module.SetCalculBit(kPVMUsesSandia, true);
  const TPVModule& shared = module;

  // Conditions further apart than the refit tolerance, so that each one has a single answer.
  struct TCond {
    double G, T;
  };
  std::vector<TCond> conds;
  for (double g : {300.0, 500.0, 700.0, 900.0})
    for (double t : {20.0, 35.0, 50.0}) conds.push_back({g, t});
  std::vector<double> alone;
  for (const TCond& c : conds) alone.push_back(shared.CaractI(c.G, c.T, 10, 1, 1e-6));
  std::vector<std::vector<double>> results(kThreads, std::vector<double>(conds.size()));
  {
    std::vector<std::jthread> workers;
    for (int t = 0; t < kThreads; ++t)
      workers.emplace_back([&, t] {
        for (int pass = 0; pass < 5; ++pass)
          for (size_t k = 0; k < conds.size(); ++k) {
            const size_t i = (k + static_cast<size_t>(t)) % conds.size();  // threads at different conditions
            results[static_cast<size_t>(t)][i] = shared.CaractI(conds[i].G, conds[i].T, 10, 1, 1e-6);
          }
      });
  }
  for (int t = 0; t < kThreads; ++t)
    for (size_t i = 0; i < conds.size(); ++i)
      EXPECT_DOUBLE_EQ(results[static_cast<size_t>(t)][i], alone[i]) << "thread " << t << ", condition " << i;
}

}  // namespace
}  // namespace tarvik
