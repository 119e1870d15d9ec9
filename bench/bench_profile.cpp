// Interpolation on the hourly path: a 20-point cubic profile evaluated for every hour of a year, its inverse,
// and bilinear lookups in a shading-factor-sized two-dimensional table.
#include <benchmark/benchmark.h>

#include <cmath>

#include "util/math/profile.h"
#include "util/math/table2d.h"

namespace {

using tarvik::TInterpole2D;
using tarvik::TProfile;

// An efficiency-like curve of 20 points on [0, 1].
void FillProfile(TProfile& p) {
  for (int i = 0; i < 20; ++i) {
    const double x = i / 19.0;
    p.Pts[static_cast<size_t>(i)].X = x;
    p.Pts[static_cast<size_t>(i)].Y = 0.97 * (1 - std::exp(-8 * x)) - 0.02 * x;
  }
  p.NPtsEff = 20;
  p.Compile(tarvik::kPrfOptSortUnique);
}

void BM_ProfileInterpoleYear(benchmark::State& state) {
  TProfile p(3, 20);
  FillProfile(p);
  for (auto _ : state) {
    double sum = 0;
    for (int h = 0; h < 8760; ++h) sum += p.Interpole(0.5 + 0.5 * std::sin(h * 0.2618), 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_ProfileInterpoleYear);

void BM_ProfileInterpoleInv(benchmark::State& state) {
  TProfile p(3, 20);
  FillProfile(p);
  double y = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.InterpoleInv(y, 1e-9));
    y = y > 0.9 ? 0.1 : y + 0.01;
  }
}
BENCHMARK(BM_ProfileInterpoleInv);

void BM_ProfileCompile(benchmark::State& state) {
  TProfile p(3, 20);
  FillProfile(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.Compile(tarvik::kPrfOptSortUnique));
}
BENCHMARK(BM_ProfileCompile);

void BM_Table2DInterpoleYear(benchmark::State& state) {
  // Azimuth -180..180 by 10, height 0..90 by 10 (degrees), values in [0, 1].
  TInterpole2D t(37, 10, -180, 10, 0, 10);
  for (size_t k = 0; k < t.Table.size(); ++k) t.Table[k] = 0.5 + 0.5 * std::sin(0.1 * static_cast<double>(k));
  for (auto _ : state) {
    double sum = 0;
    for (int h = 0; h < 8760; ++h) sum += t.Interpole(170 * std::sin(h * 0.2618), 45 + 40 * std::cos(h * 0.01));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_Table2DInterpoleYear);

}  // namespace

BENCHMARK_MAIN();
