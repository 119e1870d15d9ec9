// The tools that run whole simulations side by side (a batch, an ageing study, an optimisation scan) give on
// several threads exactly what they give on one, and each of their runs exactly what a plain run of the same
// variant gives: no figure depends on the threads, on the order the runs end in, or on the preparation they share
// (the meteo read once, the plane-irradiance histograms filled once). Under ThreadSanitizer (./build.sh tsan) any
// write the runs share fails the run.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "project/array/main_array.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/batch_exec.h"
#include "simulation/engine/batch_exec_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/par_simul.h"
#include "tools/ageing/ageing_model.h"
#include "tools/ageing/aging_runs.h"
#include "tools/runs/tool_run.h"
#include "tools/scans/scan_runs.h"

namespace tarvik {
namespace {

class ParallelRuns : public TBatchExecFixture {
 protected:
  // E_Grid in kWh of a plain run of a copy of the variant, changed first by aChange.
  double PlainRun(const std::function<void(TVCalcul&)>& aChange) {
    TToolCopy c = ToolCopyOf(*fVariant);
    aChange(*c.Variant);
    TVariantRunSource source;
    const tErrorRec prepared = PrepareVariantRun(*c.Variant, source);
    EXPECT_TRUE(prepared.HasNoFatalError()) << prepared.EMessage;
    if (source.Objects.VarList == nullptr) return -1;
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    EXPECT_TRUE(sim.ExecSimulation().HasNoFatalError());
    return source.Objects.VarList->ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  }

  // A batch parameter applied as a batch line applies it.
  static void SetFromText(TVCalcul& bVariant, tParIdent aPar, const std::string& aText) {
    bVariant.SetBit(kVCBitBatchUsed, true);
    TParSimul par(aPar);
    ASSERT_TRUE(par.SetValueFromString(aText).HasNoFatalError());
    ASSERT_TRUE(bVariant.SetParSimul(par).HasNoFatalError());
  }

  // The batch on aThreads threads: E_Grid in kWh of each line, by identifier, at full precision.
  std::map<std::string, double> Batch(int aThreads) {
    std::map<std::string, double> out;
    TBatchSimul settings;
    settings.CopyInst(fSettings);
    settings.SavePdfReport = true;  // the line's own results reach the caller
    TBatchExecution exec(*fVariant, settings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.Threads = aThreads;
    o.PrintLineReport = [&out](const std::string& aIdent, TVCalcul&, const TRunObjects&, TVarSimulList& aResults) {
      out[aIdent] = aResults.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
    };
    const TBatchExecResult r = exec.ExecBatch(o);
    EXPECT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
    EXPECT_TRUE(r.BatchErrors.HasNoFatalError()) << r.BatchErrors.AllMessages(", ");
    return out;
  }
};

struct TBatchCase {
  const char* Name;
  std::vector<tParIdent> Used;
  const char* Columns;
  tParIdent Par;
  std::vector<std::string> Values;
  bool Differ;  // whether the lines' energies differ (the demo's grid limit is not switched on)
};

// A column of tilts (each line fills its own histograms) and one of the grid's power limit (the lines share one
// filling, from the project's own year of meteo): six lines each, run on 1 and on 4 threads.
TEST_F(ParallelRuns, BatchLinesOnThreadsEqualOneThreadAndPlainRuns) {
  // The histograms are filled from the project's meteo: the demo's year, read into the project.
  LoadProjectMeteo(*fVariant->Projet, nullptr);
  ASSERT_TRUE(fVariant->Projet->MeteoPrj != nullptr);
  const std::vector<TBatchCase> cases{
      {"tilt", {piFixedTilt, piComment}, "Ident;Plane;Simul\r\n;tilt;Comment\r\n;[deg];", piFixedTilt,
       {"0.0", "10.0", "20.0", "30.0", "40.0", "50.0"}, true},
      {"grid limit", {piGridLimit, piComment}, "Ident;Grid Limitation;Simul\r\n;;Comment\r\n;[kW];", piGridLimit,
       {"0.5", "1.0", "2.0", "3.0", "5.0", "100.0"}, false},
  };
  for (const TBatchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fSettings.SetUsedParams(c.Used);
    std::string runs;
    for (size_t i = 0; i < c.Values.size(); ++i)
      runs += "SIM_" + std::to_string(i + 1) + ";" + c.Values[i] + ";" + c.Name + "\r\n";
    WriteParams(runs, c.Columns);
    const std::map<std::string, double> one = Batch(1), four = Batch(4);
    ASSERT_EQ(one.size(), c.Values.size());
    EXPECT_EQ(four, one);
    for (size_t i = 0; i < c.Values.size(); ++i) {
      const std::string id = "SIM_" + std::to_string(i + 1);
      const double plain = PlainRun([&](TVCalcul& v) { SetFromText(v, c.Par, c.Values[i]); });
      EXPECT_GT(plain, 10.0) << id;
      EXPECT_EQ(one.at(id), plain) << id;
    }
    // The tilts reach each run.
    if (c.Differ) {
      EXPECT_NE(one.at("SIM_1"), one.at("SIM_6"));
    }
  }
}

// Arrays given the share's histograms, from several threads at once, hold what an array filled by itself holds.
TEST_F(ParallelRuns, SharedHistogramsEqualTheArraysOwnFilling) {
  LoadProjectMeteo(*fVariant->Projet, nullptr);
  TToolCopy own = ToolCopyOf(*fVariant);
  TMainArray& ownArray = *own.Variant->GetMainArray();
  ASSERT_TRUE(FillGlobPHistos(ownArray, false).HasNoFatalError());
  ASSERT_TRUE(ownArray.GlobPHisto[1] != nullptr);
  ASSERT_GT(ownArray.GlobMaxPlan[1], 500.0);  // W/m², the clear-sky noon on the plane
  // The year's daylight hours above 20 W/m² (some 4400 of 8760 at 36 deg N) are in it.
  int hours = 0;
  for (int n : ownArray.GlobPHisto[1]->AccumN) hours += n;
  ASSERT_GT(hours, 3500);
  ASSERT_LT(hours, 5000);
  std::vector<TToolCopy> copies;
  for (int i = 0; i < 4; ++i) copies.push_back(ToolCopyOf(*fVariant));
  TGlobPHistoShare share;
  std::vector<std::thread> threads;
  for (TToolCopy& c : copies) threads.emplace_back([&share, &c] { (void)share.Fill(*c.Variant->GetMainArray()); });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < copies.size(); ++i) {
    const TMainArray& a = *copies[i].Variant->GetMainArray();
    ASSERT_TRUE(a.GlobPHisto[1] != nullptr) << i;
    EXPECT_EQ(a.GlobMaxPlan[1], ownArray.GlobMaxPlan[1]) << i;
    EXPECT_EQ(a.GlobPHisto[1]->Accum, ownArray.GlobPHisto[1]->Accum) << i;
    EXPECT_EQ(a.GlobPHisto[1]->AccumN, ownArray.GlobPHisto[1]->AccumN) << i;
    EXPECT_EQ(a.GlobPHisto[1]->AccumA, ownArray.GlobPHisto[1]->AccumA) << i;
  }
}

// Six years of operation of an array losing 0.8 %/year, on 1 and on 4 threads, against the plain run of the
// array aged to each year.
TEST_F(ParallelRuns, AgeingYearsOnThreadsEqualOneThreadAndPlainRuns) {
  TAgingTool one;
  one.SetAging(test::AgeingModel(0.8, 0.0));
  ASSERT_TRUE(one.BuildSingleSeries("", 6, 1));
  TAgingTool four = one;
  TAgingRunOptions o;
  ASSERT_EQ(RunAgingStudy(*fVariant, one, o).Result.ErrCode, ecNone);
  o.Threads = 4;
  ASSERT_EQ(RunAgingStudy(*fVariant, four, o).Result.ErrCode, ecNone);
  ASSERT_EQ(one.fSimulSpecList.size(), 6u);
  for (size_t i = 0; i < one.fSimulSpecList.size(); ++i) {
    const TSimulSpec& s = one.fSimulSpecList[i];
    EXPECT_EQ(four.fSimulSpecList[i].E_Grid, s.E_Grid) << "year " << s.fYearSim;
    EXPECT_EQ(four.fSimulSpecList[i].PR, s.PR) << "year " << s.fYearSim;
    const double plain = PlainRun([&](TVCalcul& v) {
      TMainArray* array = v.GetMainArray();
      array->Ageing = CopyAgeingModel(one.Aging());
      array->Ageing->SetParentObj(array);
      array->SetDegradation(true);
      array->SetNoYearSimul(s.fYearSim);
    });
    EXPECT_EQ(s.E_Grid, plain) << "year " << s.fYearSim;
  }
  EXPECT_GT(one.fSimulSpecList[0].E_Grid, one.fSimulSpecList[5].E_Grid);
}

// Eight steps of tilt and azimuth, on 1 and on 4 threads, against the plain run of each step's plane.
TEST_F(ParallelRuns, ScanStepsOnThreadsEqualOneThreadAndPlainRuns) {
  TParameterSet set;
  set.Definition(piTilt) = TParSpec{0, 60, 4, true};
  set.Definition(piAzimuth) = TParSpec{-30, 30, 2, true};
  std::vector<TOptiScanStep> one, four;
  ASSERT_EQ(set.GetParameterList(one).ErrCode, ecNone);
  four = one;
  const std::vector<TVarSpec> vars{{viE_Grid, uikWh}};
  TScanRunOptions o;
  ASSERT_EQ(RunScanSteps(*fVariant, one, vars, o).Result.ErrCode, ecNone);
  o.Threads = 4;
  ASSERT_EQ(RunScanSteps(*fVariant, four, vars, o).Result.ErrCode, ecNone);
  ASSERT_EQ(one.size(), 8u);
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(four[i].Result(viE_Grid), one[i].Result(viE_Grid)) << "step " << i;
    const double plain = PlainRun([&](TVCalcul& v) {
      for (const auto& [id, value] : one[i].Parameters) {
        TParSimul par(id);
        ASSERT_TRUE(par.SetValue(TValue(value * M_PI / 180.0)).HasNoFatalError());
        ASSERT_TRUE(v.SetParSimul(par).HasNoFatalError());
      }
    });
    EXPECT_EQ(one[i].Result(viE_Grid), plain) << "step " << i;
  }
  EXPECT_NE(one[0].Result(viE_Grid), one[7].Result(viE_Grid));
}

}  // namespace
}  // namespace tarvik
