#include <benchmark/benchmark.h>

#include "util/version_number.h"

static void BM_ParseVersionNumber(benchmark::State& state) {
  for (auto _ : state) {
    auto v = tarvik::ParseVersionNumber("7.4.12");
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ParseVersionNumber);
