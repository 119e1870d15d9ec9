// The meteo file window offscreen on the demo's hourly year: the window made over the file (read, checked, its
// pages filled) and painted once, as when the user opens a meteo file; and the quality check of the year alone,
// which the window runs once per file or time shift.
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include "base/objects/obj_load.h"
#include "meteo/meteo.h"
#include "ui/meteo/meteo_file_form.h"
#include "bench_ui_app.h"
#include "ui/shell/app_startup.h"

namespace {

const std::string& BenchMeteoFile() {
  static const std::string f = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET";
  return f;
}

void BM_MeteoFileWindowOpenToFirstPaint(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  for (auto _ : state) {
    tarvik::ui::TMeteoTablesGraphsForm dlg(nullptr, 1, {BenchMeteoFile()}, 1);
    benchmark::DoNotOptimize(dlg.grab());
  }
}
BENCHMARK(BM_MeteoFileWindowOpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_VerifMeteoYear(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  std::unique_ptr<tarvik::TObjPV> obj;
  (void)tarvik::ReadObjetPV(tarvik::pvMeteo, BenchMeteoFile(), obj);
  auto* met = dynamic_cast<tarvik::TMeteo*>(obj.get());
  if (!met) {
    state.SkipWithError("demo meteo file not read");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(met->VerifMeteo(0, 0, true, 0));
}
BENCHMARK(BM_VerifMeteoYear)->Unit(benchmark::kMillisecond);

}  // namespace
