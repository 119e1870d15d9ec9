// The end-of-run economic update of the demo evaluation: 25 years of income from a year of hourly injections,
// the indicators and the IRR scan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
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
  // The demo's one sub-array, so that the end-of-run update of the cost lists finds its components again.
  double ComponentQuantity(tInvestmentCostIdent aIdent, int) const override {
    return aIdent == invPVModule ? 15.0 : aIdent == invInverter ? 1.0 : 0.0;
  }
  std::string ModuleModel(int) const override { return "Tarvik Demo 400M"; }
  std::string InverterModel(int) const override { return "Grid 5 kW 1 MPPT"; }

  std::vector<double> Grid;
  std::vector<TDate> Dates;
};

void BM_EcoEndOfRunUpdate(benchmark::State& state) {
  TBenchEcoSource src;
  TEcoEvaluation e(&src);
  FillDemoEcoEvaluation(e);
  const double total = e.TotalInstallCost();
  for (auto _ : state) {
    TEcoRunResults r = e.EndOfRunUpdate();
    benchmark::DoNotOptimize(r);
  }
  // The update must leave the demo's costs as they were: a benchmark of an emptied evaluation times nothing.
  if (std::fabs(e.TotalInstallCost() - total) > 1e-6) state.SkipWithError("the cost lists changed");
}
BENCHMARK(BM_EcoEndOfRunUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
