// Maximum power point and current at a voltage of a module over a year of hourly conditions (irradiance and
// module temperature).
#include <benchmark/benchmark.h>

#include "bench_fixtures.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "components/pv_module/pv_module.h"

namespace {

using tarvik::TPVModule;

using tarvik_bench::FillModule;
using tarvik_bench::SyntheticYear;
using tarvik_bench::THour;

void BM_PMaxPVYear(benchmark::State& state) {
  TPVModule m;
  FillModule(m);
  const std::vector<THour> year = SyntheticYear();
  for (auto _ : state) {
    double energy = 0;
    for (const THour& hr : year)
      if (hr.G > 0) energy += m.PMaxPV(hr.G, hr.T, 1, 1e-5);
    benchmark::DoNotOptimize(energy);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_PMaxPVYear)->Unit(benchmark::kMillisecond);

// The current at a fixed fraction of the open-circuit voltage for every daylight hour: one CaractI per hour,
// the call the shading and mismatch models repeat for each cell string.
void BM_CaractIYear(benchmark::State& state) {
  TPVModule m;
  FillModule(m);
  const std::vector<THour> year = SyntheticYear();
  for (auto _ : state) {
    double sum = 0;
    for (const THour& hr : year)
      if (hr.G > 0) sum += m.CaractI(hr.G, hr.T, 0.8 * m.Vmp, 1, 1e-6);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_CaractIYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
