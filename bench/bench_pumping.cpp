// The pump's operating point and the user needs' hourly load over a year of hours (the pumping and stand-alone
// simulations' inner calls).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/pumping/pump.h"
#include "project/needs/user_needs.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

// A plausible year of PV power offered to the pump: a daily bell modulated over the seasons, up to 110 % of the
// pump's maximum power.
std::vector<double> PowerYear(double pMax) {
  std::vector<double> p(8760);
  for (int h = 0; h < 8760; ++h) {
    const double day = std::max(0.0, std::sin((h % 24 - 6) / 12.0 * 3.14159265358979));
    const double season = 0.6 + 0.4 * std::sin((h / 24.0 - 80) / 365 * 2 * 3.14159265358979);
    p[static_cast<size_t>(h)] = 1.1 * pMax * day * season;
  }
  return p;
}

void BM_PumpPointYear(benchmark::State& state) {
  TPump pump;
  if (pump.ReadObjet(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Pumps/Demo_Centrifugal_1kW.PMP") != 0 &&
      !pump.isModelValid()) {
    state.SkipWithError("demo pump not readable");
    return;
  }
  const std::vector<double> p = PowerYear(pump.PMax_Abs);
  const double head = 15 * kBarPerMWater;
  for (auto _ : state) {
    double sum = 0;
    for (double w : p) sum += pump.FlowR_fromP_H(w, head);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_PumpPointYear)->Unit(benchmark::kMillisecond);

void BM_NeedsHourYear(benchmark::State& state) {
  TUserNeeds u;
  u.LoadType = ltDailyProfile;
  u.UsesModul = umWeekly;
  u.ValHoraire.GetSeries(1).assign(25, 1.0);
  u.ValHoraire.GetSeries(2).assign(25, 0.5);
  std::vector<TDate> dates;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= NeedsMonthDays(m); ++d)
      for (int h = 0; h < 24; ++h) dates.push_back(MakeTDate(90, m, d, h, 0, 0));
  for (auto _ : state) {
    double sum = 0;
    for (const TDate& d : dates) sum += u.NeedsHour(d);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dates.size()));
}
BENCHMARK(BM_NeedsHourYear)->Unit(benchmark::kMicrosecond);

}  // namespace
