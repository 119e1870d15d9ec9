// The hour loop of a simulation over a year: the frame of the run (calendar flags, accumulation hour -> day ->
// month -> year, the clearing of the buffers) with a step that only writes the meteo of the hour. Its cost depends
// on the variables the list holds: every one of the 336, or only those that a grid-connected system defines.
#include <benchmark/benchmark.h>

#include <memory>

#include "simulation/engine/simulation.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

class TYearOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

class TBenchVariant : public TSimulVariant {
 public:
  // aSystem: the system letter whose variables the list holds ('*': all of them).
  explicit TBenchVariant(char aSystem) {
    for (int i = 1; i <= 336; ++i) {
      const auto v = static_cast<TVarIdent>(i);
      TVarSimul probe(nullptr, nullptr, v);
      if (aSystem != '*' && !probe.SetDefaultValues(aSystem, kAllVarCategories)) continue;
      list.AddVariable(v);
    }
  }
  TVarSimulList& VarList() override { return list; }
  TDate DateDebS() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate DateFinS() const override { return finS; }
  void SetDateFinS(const TDate& d) override { finS = d; }
  TErrorList& ErrorList() override { return errors; }
  tErrorRec SimulInitialisations(TSimulation&) override {
    list.InitSimulData(smSimul);
    return {};
  }
  tErrorRec ExecuteSimulationStep(TSimulation&) override {
    const double h = list.DateSim.Hour;
    list.SetValHSim(viGlobHor, h > 6 && h < 18 ? 1.5 : 0.0);
    list.SetValHSim(viT_Amb, 10.0 + h * 0.5);
    return {};
  }
  TYearOwner owner;
  TVarSimulList list{&owner};
  TErrorList errors;
  TDate finS{23, 12, 31, 23, 0, 0};
};

void RunYear(benchmark::State& state, char aSystem) {
  TBenchVariant v(aSystem);
  state.counters["variables"] = v.list.Count();
  for (auto _ : state) {
    TSimulation run(v);
    benchmark::DoNotOptimize(run.ExecSimulation());
  }
}

void BM_HourLoopYearAllVariables(benchmark::State& state) { RunYear(state, '*'); }
void BM_HourLoopYearGridVariables(benchmark::State& state) { RunYear(state, 'G'); }
BENCHMARK(BM_HourLoopYearAllVariables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourLoopYearGridVariables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
