// A year of hourly battery steps of a stand-alone system: self-discharge, voltage, SOC step with the discharge
// memory, wear, and the controller's status machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"

namespace {

using namespace tarvik;

// A plausible year of cell currents: charge by day following the sun and the seasons, a load in the evening.
std::vector<double> YearOfCurrents() {
  std::vector<double> i(8760);
  for (int h = 0; h < 8760; ++h) {
    const double hourOfDay = h % 24;
    const double sun = std::max(0.0, std::sin((hourOfDay - 6) / 12 * 3.14159265358979));
    const double season = 0.6 + 0.4 * std::sin((h / 24.0 - 80) / 365 * 2 * 3.14159265358979);
    const double load = (hourOfDay >= 18 && hourOfDay <= 23) ? 6.0 : 1.0;
    i[static_cast<size_t>(h)] = 14 * sun * season - load;
  }
  return i;
}

void BM_BatteryStepYear(benchmark::State& state) {
  TBattery b;
  b.CapacityMode = cmLastDischAver;
  b.LastDischCapacity = b.CapNomC100;
  TSAController c;
  c.SetBit(kRegBitUsesSOC, true);
  const std::vector<double> currents = YearOfCurrents();
  for (auto _ : state) {
    double soc = 0.8, wear = 0;
    for (double i : currents) {
      const double t = 22;
      soc = b.SOC_SelfDischOneHour(soc, t);
      if ((i > 0 && !c.Status.ChampPVON) || (i < 0 && !c.Status.DechargeON)) i = 0;
      TBattVoltOutputs o;
      const double v = 6 * b.VBattCell(i, t, soc, &o);
      const double next = b.GetSOCNextGlob(cmCapaEff, soc, i, t, o.IGass, 1, true);
      wear += b.CycleWear(soc, next) + b.StaticWear(1, t);
      c.Transfer_StatusA(-1);
      if (c.SetStatus(v, t, next, true) != 0) {
        int32_t kind = 0;
        benchmark::DoNotOptimize(c.ModifStatusTime(soc, next, v, v, i, t, kind, 0));
      }
      soc = next;
    }
    benchmark::DoNotOptimize(wear);
    benchmark::DoNotOptimize(soc);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_BatteryStepYear)->Unit(benchmark::kMicrosecond);

}  // namespace
