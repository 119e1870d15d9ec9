// The battery dialog offscreen, on the demo lithium battery: one repaint of the Graphs page (the page's values shown
// again, the full model's three values, the quick view's charge and discharge curves of three currents drawn into
// a picture of the view's size), as after each change the user makes there.
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include "components/storage/battery.h"
#include "ui/components/storage/battery_form.h"
#include "ui/framework/plot_form.h"
#include "bench_ui_app.h"
#include "ui/shell/app_startup.h"
#include "util/core/runtime_env.h"

namespace {

void BM_BatteryGraphsPageRepaint(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  tarvik::TBattery b;
  if (b.ReadObjet(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR") != 0) {
    state.SkipWithError("demo battery not read");
    return;
  }
  tarvik::ui::TBatteryForm dlg(nullptr);
  dlg.Prepare(b, tarvik::ui::kBatteryEdit);
  dlg.show();
  while (!dlg.FormReady()) QApplication::processEvents();
  dlg.SetActivePage("PlotTab");
  QApplication::processEvents();
  tarvik::ui::TPlotView* view = dlg.CurvesView();
  for (auto _ : state) {
    dlg.StoreVariables();
    benchmark::DoNotOptimize(view->Render(view->width(), view->height()));
  }
  dlg.reject();
}
BENCHMARK(BM_BatteryGraphsPageRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
