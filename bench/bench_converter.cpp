// Output power of a converter for a year of hourly input powers (the hourly simulation's inner call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"

namespace {

using namespace tarvik;

void BM_POutBruteYear(benchmark::State& state) {
  TObjPV owner(pvGInverter, nullptr);
  owner.Calcul |= 1u << kConvBitProfilAuto;
  TConverter conv(&owner);
  conv.PNomConv = 5;
  conv.PThresh = 25;
  conv.VMppMin = 200;
  conv.VMPPMax = 600;
  conv.EfficMax = 97.5;
  conv.EfficEuro = 96.8;
  (void)conv.SetAutoProfile(0, false);
  // A plausible year: a daily bell of irradiance modulated over the seasons, up to 110 % of the nominal power.
  std::vector<double> pIn(8760);
  for (int h = 0; h < 8760; ++h) {
    const double hourOfDay = h % 24;
    const double day = std::max(0.0, std::sin((hourOfDay - 6) / 12 * 3.14159265358979));
    const double season = 0.6 + 0.4 * std::sin((h / 24.0 - 80) / 365 * 2 * 3.14159265358979);
    pIn[static_cast<size_t>(h)] = 5500 * day * season;
  }
  for (auto _ : state) {
    double sum = 0;
    for (double p : pIn) sum += conv.POutBrute(p, clLim, 0, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_POutBruteYear);

}  // namespace

BENCHMARK_MAIN();
