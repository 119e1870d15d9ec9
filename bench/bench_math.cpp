// The numeric hot paths of the models: inverse solving (a cell or module equation solved at every simulated
// hour), one-dimensional minimisation, and interpolation in small tables and between two points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "util/core/global_vars.h"
#include "util/math/interpolation.h"
#include "util/math/solvers.h"
#include "util/math/statistics.h"

namespace {

// A diode-like curve: strictly increasing, steep near its upper end (for the bracket solvers).
double DiodeLike(double v) { return 1e-9 * (std::exp(v / 0.026) - 1.0) + v * 0.01; }
// A smooth increasing curve for the secant from a start point (which has no bracket to hold it on a steep one).
double Smooth(double x) { return x * x * x + x; }

void QuietMath() {
  tarvik::ThreadGlobalVars().MathErrMessage = 0;
  tarvik::ThreadGlobalVars().MathErrInd = 0;
}

void BM_FInverseSecante(benchmark::State& state) {
  QuietMath();
  double y = 0.1;
  for (auto _ : state) {
    y = y < 5 ? y + 0.01 : 0.1;
    benchmark::DoNotOptimize(tarvik::FInverseSecante(y, 0.0, 0.8, 1e-9, 100, DiodeLike));
  }
}
BENCHMARK(BM_FInverseSecante);

void BM_FInverseSecanteB(benchmark::State& state) {
  QuietMath();
  double y = 0.1;
  for (auto _ : state) {
    y = y < 5 ? y + 0.01 : 0.1;
    benchmark::DoNotOptimize(tarvik::FInverseSecanteB(y, 0.0, 0.8, 1e-9, 100, DiodeLike));
  }
}
BENCHMARK(BM_FInverseSecanteB);

void BM_FInverseGauss(benchmark::State& state) {
  QuietMath();
  double y = 0.1;
  for (auto _ : state) {
    y = y < 5 ? y + 0.01 : 0.1;
    benchmark::DoNotOptimize(tarvik::FInverseGauss(y, 1.0, 0.1, 1e-9, 100, Smooth));
  }
}
BENCHMARK(BM_FInverseGauss);

void BM_FMinimize(benchmark::State& state) {
  QuietMath();
  double c = 0.2;
  for (auto _ : state) {
    c = c < 0.8 ? c + 0.001 : 0.2;
    auto f = [c](double x) { return std::cosh(x - c); };
    benchmark::DoNotOptimize(tarvik::FMinimize(0.0, 1.0, 1e-7, f));
  }
}
BENCHMARK(BM_FMinimize);

void BM_SigmaFromPxx(benchmark::State& state) {
  double p = 1;
  for (auto _ : state) {
    p = p < 99 ? p + 0.5 : 1;
    benchmark::DoNotOptimize(tarvik::SigmaFromPxx(p));
  }
}
BENCHMARK(BM_SigmaFromPxx);

void BM_Interpol2Points(benchmark::State& state) {
  double x = 0;
  for (auto _ : state) {
    x = x < 20 ? x + 0.013 : -5;
    benchmark::DoNotOptimize(tarvik::Interpol2Points(3, 0, 1, 10, 21, x));
  }
}
BENCHMARK(BM_Interpol2Points);

void BM_Interpol2Dim(benchmark::State& state) {
  std::vector<int32_t> grid(20 * 15);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<int32_t>((i * 7919) % 1000);
  double x = 0, y = 0;
  for (auto _ : state) {
    x = x < 19 ? x + 0.37 : 0;
    y = y < 14 ? y + 0.11 : 0;
    benchmark::DoNotOptimize(tarvik::Interpol2Dim(grid, x, y, 0, 0, 1, 1, 20, 15, false, false, ""));
  }
}
BENCHMARK(BM_Interpol2Dim);

void BM_InterpolParNonEq(benchmark::State& state) {
  std::vector<double> xs, ys;
  for (int i = 0; i < 30; ++i) {
    xs.push_back(i * i * 0.5);
    ys.push_back(std::sqrt(i * 3.0));
  }
  double x = 0;
  for (auto _ : state) {
    x = x < 400 ? x + 0.77 : 0;
    benchmark::DoNotOptimize(tarvik::InterpolParNonEq(xs, ys, x, 30, false, ""));
  }
}
BENCHMARK(BM_InterpolParNonEq);

void BM_InterpolUpTo5Points(benchmark::State& state) {
  double x = 0;
  for (auto _ : state) {
    x = x < 10 ? x + 0.01 : 0;
    benchmark::DoNotOptimize(tarvik::InterpolUpTo5Points(1, x, 0, 0, 2, 3, 5, 4, 8, 4.5, 10, 4.6));
  }
}
BENCHMARK(BM_InterpolUpTo5Points);

void BM_RandomGauss(benchmark::State& state) {
  tarvik::SeedThreadRandom(1);
  for (auto _ : state) benchmark::DoNotOptimize(tarvik::RandomGauss(0, 1));
}
BENCHMARK(BM_RandomGauss);

}  // namespace
