#include <benchmark/benchmark.h>

#include "util/core/version_number.h"

static void BM_ParseVersion(benchmark::State& state) {
  for (auto _ : state) {
    tarvik::TVersion v;
    v.Parse("7.4.12");
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ParseVersion);
