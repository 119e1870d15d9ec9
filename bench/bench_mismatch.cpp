// The string mismatch study's refresh on the demo 400 W module: 20 strings of 15 modules on one inverter input,
// the plan rebuilt, the input's loss and reference loss, its curves, and the loss against irradiance (5 losses).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "tools/mismatch/mismatch_inputs.h"
#include "tools/registry/stored_classes.h"

namespace {

using namespace tarvik;

bool MakeMismArray(TMainArray& bArray) {
  RegisterStoredClasses();
  std::unique_ptr<TObjPV> m;
  const std::string file = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  if (ReadObjetPV(pvModule, file, m).ErrCode != ecNone) return false;
  auto sa = std::make_unique<TSubArray>(&bArray);
  sa->PVModule.reset(dynamic_cast<TPVModule*>(m.release()));
  sa->NModSerie = 15;
  sa->NStringCh = 20;
  sa->NInvMPPT = 1;
  sa->Inverter = std::make_unique<TGridInverter>();
  bArray.AddSubArray(std::move(sa));
  return true;
}

void BM_MismatchRefresh(benchmark::State& state) {
  TMainArray array;
  if (!MakeMismArray(array)) {
    state.SkipWithError("demo module not read");
    return;
  }
  TMismatchStrings study(&array);
  OpenMismatchStudy(study, 1);
  study.NbStrInTable = 2;
  double sink = 0;
  for (auto _ : state) {
    study.ConstructArray();
    sink += study.CalculMismatchLoss(1, 1000);
    sink += study.GetAverageLoss(1);
    study.SetIVArrayCurves(1);
    const std::unique_ptr<TProfile> curve = study.GetParamCurve(mmRWiring, 1, 0);
    sink += curve->Pts[5].Y;
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_MismatchRefresh)->Unit(benchmark::kMillisecond);

// The spread tool's curve: the loss of 20 strings against the spread width (11 losses).
void BM_MismatchDistribCurve(benchmark::State& state) {
  TMainArray array;
  if (!MakeMismArray(array)) {
    state.SkipWithError("demo module not read");
    return;
  }
  TMismatchStrings study(&array);
  OpenMismatchStudy(study, 1);
  for (auto _ : state) {
    const std::unique_ptr<TProfile> curve = study.GetParamCurve(mmGaussianDistrib, 1, 20);
    benchmark::DoNotOptimize(curve->Pts[11].Y);
  }
}
BENCHMARK(BM_MismatchDistribCurve)->Unit(benchmark::kMillisecond);

}  // namespace
