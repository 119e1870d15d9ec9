// Shaded-module curves on the demo 60-cell module (3 bypass diodes): the series sum of a 20-module string (60
// sub-modules, three of them shaded), the parallel sum of two strings, a cached string, and the rebuild of the
// cell and sub-module curves when the hour's conditions change.
#include <benchmark/benchmark.h>

#include <string>

#include "components/iv_shading/pv_module_shd.h"

namespace {

using tarvik::TPVModuleShd;
using tarvik::TProfile;

bool MakeBenchShd(TPVModuleShd& shd) {
  tarvik::TPVModule m;
  const std::string path = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan";
  if (m.ReadObjet(path) != 0) return false;
  shd.CopyInstShd(m, tarvik::msModLayout);
  return shd.SetMain_IVProfiles(1000, 150, 45, 1, tarvik::msModLayout).HasNoErrorOrWarning();
}

bool ReadyShd(benchmark::State& state, TPVModuleShd& shd) {
  if (MakeBenchShd(shd)) return true;
  state.SkipWithError("demo module not read");
  return false;
}

// 57 lit sub-modules, then one with 1, 2 and 3 shaded corners.
void SumShadedString(TPVModuleShd& shd, TProfile& str) {
  str.RAZTableC(0);
  shd.AddSerie(shd.ShdSubModuleProfile(0), &str, 57, 0, 0);
  for (int k = 1; k <= 3; ++k) shd.AddSerie(shd.ShdSubModuleProfile(k), &str, 1, 0, 0);
}

void BM_AddSerieString60SubModules(benchmark::State& state) {
  TPVModuleShd shd;
  if (!ReadyShd(state, shd)) return;
  TProfile str(1, 60);
  for (auto _ : state) {
    SumShadedString(shd, str);
    benchmark::DoNotOptimize(str.Pts.data());
  }
}
BENCHMARK(BM_AddSerieString60SubModules)->Unit(benchmark::kMicrosecond);

void BM_AddParallTwoStrings(benchmark::State& state) {
  TPVModuleShd shd;
  if (!ReadyShd(state, shd)) return;
  TProfile shaded(1, 60), lit(1, 60), arr(1, 60);
  SumShadedString(shd, shaded);
  shd.AddSerie(shd.ShdSubModuleProfile(0), &lit, 60, 0, 0);
  for (auto _ : state) {
    shd.AddParall(&shaded, &arr, 1, 1, 20, 0, 0);
    shd.AddParall(&lit, &arr, 2, 1, 20, 0, 0);
    benchmark::DoNotOptimize(arr.Pts.data());
  }
}
BENCHMARK(BM_AddParallTwoStrings)->Unit(benchmark::kMicrosecond);

// The hour's rebuild: module, cells and the five sub-module curves at new conditions.
void BM_SetMainProfilesNewHour(benchmark::State& state) {
  TPVModuleShd shd;
  if (!ReadyShd(state, shd)) return;
  double g = 600;
  for (auto _ : state) {
    g = g > 900 ? 600 : g + 7;
    benchmark::DoNotOptimize(shd.SetMain_IVProfiles(g, 0.2 * g, 40, 1, tarvik::msModLayout));
  }
}
BENCHMARK(BM_SetMainProfilesNewHour)->Unit(benchmark::kMicrosecond);

}  // namespace
