// The end-of-run economic update of the demo evaluation: 25 years of income from a year of hourly injections,
// the indicators and the IRR scan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "project/economics/eco_demo.h"

namespace tarvik {
namespace {

// A year of hourly injections: a clear-day bell from 6:00 to 18:00, about 9,000 kWh.
class TBenchEcoSource : public TEcoSimulSource {
 public:
  TBenchEcoSource() {
    TDate d;
    d.Year = 90;
    for (int day = 0; day < 365; ++day)
      for (int h = 0; h < 24; ++h) {
        d.Month = static_cast<uint8_t>(1 + day / 31 % 12);
        d.Day = static_cast<uint8_t>(1 + day % 28);
        d.Hour = static_cast<uint8_t>(h);
        Dates.push_back(d);
        Grid.push_back(h > 6 && h < 18 ? 4.5 * std::sin((h - 6) * 3.14159265 / 12) : 0.0);
      }
  }
  tSystemType SystemType() const override { return stGrid; }
  bool HourlyValues(TVarIdent aVar, tUnitIdent, std::vector<double>& bValues,
                    std::vector<TDate>& bDates) const override {
    if (aVar != viE_Grid) return false;
    bValues = Grid;
    bDates = Dates;
    return true;
  }
  double YearValue(TVarIdent aVar, tUnitIdent) const override { return aVar == viE_Grid ? 9000.0 : 0.0; }
  bool UsesSelfConsumption() const override { return false; }
  bool SelfConsumptionDefined() const override { return false; }
  bool UnlimitedLoad() const override { return true; }
  TVersion FileVersion() const override { return TVersion(7, 0, 0); }

  std::vector<double> Grid;
  std::vector<TDate> Dates;
};

void BM_EcoEndOfRunUpdate(benchmark::State& state) {
  TBenchEcoSource src;
  TEcoEvaluation e(&src);
  FillDemoEcoEvaluation(e);
  for (auto _ : state) {
    TEcoRunResults r = e.EndOfRunUpdate();
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_EcoEndOfRunUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
