// Maximum power point and current at a voltage of a module over a year of hourly conditions (irradiance and
// module temperature).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "components/pv_module/pv_module.h"

namespace {

using tarvik::TPVModule;

void FillModule(TPVModule& m) {
  m.Technol = tarvik::mtSiMono;
  m.NCelS = 72;
  m.NCelP = 1;
  m.NDiode = 3;
  m.PNom = 400;
  m.ISC = 10.5;
  m.Voc = 49.5;
  m.Imp = 9.9;
  m.Vmp = 40.404;
  m.MuISC = 5.0;
  m.Rshunt = 500;
  m.RShunt_0 = 2000;
  m.RShuntExp = 5.5;
  m.Rserie = 0.3;
  m.D2MuTau = 0;
  m.muGamma = 0;
  m.BRev = 12.6;
  m.RSMax = 1e9;
  m.CalculModele(false, true, false);
}

struct THour {
  double G, T;
};

// A smooth synthetic year: daily bell of irradiance with a seasonal amplitude, module temperature following it.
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
