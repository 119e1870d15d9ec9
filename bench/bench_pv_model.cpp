// Maximum power point and current at a voltage of a module over a year of hourly conditions (irradiance and
// module temperature).
#include <benchmark/benchmark.h>

#include "bench_fixtures.h"

#include <cmath>
#include <numbers>
#include <string>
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

// The module's part of a simulated hour, as the engine asks it for every daylight hour: the thermal balance (one
// maximum power point at the first estimate of the module temperature), then the maximum power point at 25 °C and
// at the module temperature (the split of the irradiance and temperature losses), on the demo's 400 W module.
// Arg 0: the scan of each solve; 1: the solves warm-started from one another, as the engine runs them.
// ns_per_sun_hour: the time of one such hour.
void BM_ModuleOperatingPointYear(benchmark::State& state) {
  TPVModule m;
  if (m.ReadObjet(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan") != 0) {
    state.SkipWithError("demo module not found");
    return;
  }
  const std::vector<THour> year = SyntheticYear();
  int64_t sunHours = 0;
  for (const THour& hr : year) sunHours += hr.G > 0 ? 1 : 0;
  const bool warm = state.range(0) == 1;
  for (auto _ : state) {
    double energy = 0;
    TPVModule::TMppWarm w;
    for (const THour& hr : year) {
      if (hr.G <= 0) continue;
      const double tAmb = hr.T - 0.025 * hr.G;
      if (warm) {
        const double tModule = m.TempModule(hr.G, tAmb, 29, 0, 0, &w);
        energy += m.MppPointWarm(hr.G, 25, 1, 0, w).P - m.MppPointWarm(hr.G, tModule, 1, 0, w).P;
      } else {
        const double tModule = m.TempModule(hr.G, tAmb, 29, 0, 0);
        energy += m.MppPoint(hr.G, 25, 1, 1e-5).P - m.MppPoint(hr.G, tModule, 1, 1e-5).P;
      }
    }
    benchmark::DoNotOptimize(energy);
  }
  // Inverted rate of sunHours x 1e-9 per iteration: nanoseconds per daylight hour.
  state.counters["ns_per_sun_hour"] =
      benchmark::Counter(static_cast<double>(sunHours) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ModuleOperatingPointYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
