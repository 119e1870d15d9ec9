// The date routines of the hourly loops (stepping, comparing) and of the readers and writers (text forms).
#include <benchmark/benchmark.h>

#include <string>

#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/text_tokens.h"

namespace {

using namespace tarvik;

// One year of hourly steps, compared with the end date at each step, as a simulation clock does.
void BM_HourlyYear(benchmark::State& state) {
  const TDate last = MakeTDate(2020, 12, 31, 23, 0, 0);
  for (auto _ : state) {
    TDate d = MakeTDate(2020, 1, 1, 0, 0, 0);
    int n = 0;
    while (TDateNotBefore(last, d)) {
      TDateAddHours(d, 1);
      ++n;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * 8784);
}
BENCHMARK(BM_HourlyYear);

void BM_DayDiff(benchmark::State& state) {
  const TDate a = MakeTDate(1995, 3, 14, 0, 0, 0), b = MakeTDate(2041, 11, 2, 0, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(TDateDayDiff(b, a));
}
BENCHMARK(BM_DayDiff);

void BM_DateStr(benchmark::State& state) {
  const TDate d = MakeTDate(2020, 6, 15, 10, 30, 0);
  for (auto _ : state) {
    std::string s = DateStr(d, "dd/mm/yy hh:nn");
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_DateStr);

void BM_ValDate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ValDate("15/06/2020 10:30", 0));
}
BENCHMARK(BM_ValDate);

void BM_DateCode62RoundTrip(benchmark::State& state) {
  const TDate d = MakeTDate(2020, 6, 15, 10, 30, 0);
  for (auto _ : state) benchmark::DoNotOptimize(ValDate(DateCode62(d), 0));
}
BENCHMARK(BM_DateCode62RoundTrip);

}  // namespace
