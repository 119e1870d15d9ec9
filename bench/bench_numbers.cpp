// Formatting and reading one million reals: the hot path of every object file, CSV table and meteo import.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "util/text/number_format.h"
#include "util/text/number_parse.h"

namespace {

constexpr size_t kCount = 1'000'000;

// Reproducible values over several magnitudes, negative ones included.
const std::vector<double>& Values() {
  // Built once, on the first call, and shared by the benchmarks, which fetch it before their loops
  // so that the generation is not timed.
  static const std::vector<double> values = [] {
    std::vector<double> v;
    v.reserve(kCount);
    uint64_t s = 0x9E3779B97F4A7C15ull;
    const double scales[] = {1e-3, 1, 100, 1e4, 1e6};
    for (size_t i = 0; i < kCount; ++i) {
      // A linear congruential step; the unsigned product wraps modulo 2^64 by definition, so the
      // fixed start value gives the same sequence on every platform.
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      // The shift keeps the upper 53 bits, as many as a double holds exactly, and the divisor is
      // 2^53, so u stays below 1.
      const double u = static_cast<double>(s >> 11) / 9007199254740992.0;  // [0, 1)
      // Taking off 0.3 makes about three values in ten negative. With u = 0.5 and i = 3 the result
      // is 0.2 x 1e4 = 2000.
      v.push_back((u - 0.3) * scales[i % 5]);
    }
    return v;
  }();
  return values;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    t.reserve(kCount);
    // The texts come from ReStr itself, so BM_ValR_1M parses the formatter's own output.
    for (double x : Values()) t.push_back(tarvik::ReStr(x, 0, 4));
    return t;
  }();
  return texts;
}

void BM_ReStr_1M(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    size_t total = 0;
    // Adding up the lengths makes each result count, so the calls cannot be dropped as unused.
    for (double x : values) total += tarvik::ReStr(x, 12, 4).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_ReStr_1M)->Unit(benchmark::kMillisecond);

void BM_ReStrCompact_1M(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    size_t total = 0;
    for (double x : values) total += tarvik::ReStrCompact(x, 4).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_ReStrCompact_1M)->Unit(benchmark::kMillisecond);

void BM_ValR_1M(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& t : texts) sum += tarvik::ValR(t);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_ValR_1M)->Unit(benchmark::kMillisecond);

void BM_ValLongInt_1M(benchmark::State& state) {
  std::vector<std::string> ints;
  ints.reserve(kCount);
  // The cast cuts toward zero and cannot overflow, since no value reaches 1e6 in size. The two
  // smallest scales stay below 1, so two fifths of the texts are "0".
  for (double x : Values()) ints.push_back(std::to_string(static_cast<int32_t>(x)));
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& t : ints) sum += tarvik::ValLongInt(t);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_ValLongInt_1M)->Unit(benchmark::kMillisecond);

}  // namespace
