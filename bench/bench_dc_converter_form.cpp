// The DC converter dialog offscreen, on the demo variant's sub-array given an optimizer of the sample database: one
// repaint of a drawing page (the page's values shown again and its plot drawn into a picture of the view's size),
// as after each change the user makes there. Arg: 0 the output study of a Tigo optimizer, four in series with
// shaded sub-modules; 1 the SolarEdge string of 25 optimizers; 2 the input connections of a dual-string optimizer.
#include <cstdlib>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "components/converters/optimizer.h"
#include "project/array/sub_array.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/dcconverter/dc_converter_demo.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "ui/framework/plot_form.h"
#include "bench_ui_app.h"
#include "ui/shell/app_startup.h"

namespace {

void BM_DCConverterPageRepaint(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  const int page = static_cast<int>(state.range(0));
  const tarvik::tOptimizerType kinds[] = {tarvik::opTigo, tarvik::opSolarEdge, tarvik::opAmptStr};
  tarvik::ui::TDCConverterDemo demo;
  std::string error;
  if (!tarvik::ui::LoadDCConverterDemo(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Projects", kinds[page],
                                       demo, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tarvik::ui::TDCConverterForm dlg(nullptr);
  dlg.Prepare(1, *demo.SubArray->Optimizer, demo.SubArray->PVModule.get(), demo.SubArray);
  dlg.show();
  while (!dlg.FormReady()) QApplication::processEvents();
  const char* const pages[] = {"OutputPlotTab", "SolarEdgeOutTab", "InputModulesTab"};
  if (page == 0) {
    dlg.OutputStudy.MismatchKind = 2;
    dlg.OutputStudy.PlotNModule = 4;
    for (auto& row : dlg.OutputStudy.ShadedMat) row[0] = true;
  }
  if (page == 1) dlg.StringStudy.NOptSerie = 25;
  dlg.SetActivePage(pages[page]);
  QApplication::processEvents();
  tarvik::ui::TComponentPlotPane* pane =
      page == 0 ? dlg.OutputPlotPane() : page == 1 ? dlg.StringPlotPane() : dlg.InputPlotPane();
  if (pane->Plot() == nullptr) {
    state.SkipWithError("the page has no drawing");
    return;
  }
  tarvik::ui::TPlotView* view = pane->View();
  for (auto _ : state) {
    dlg.StoreVariables();
    benchmark::DoNotOptimize(view->Render(view->width(), view->height()));
  }
  dlg.reject();
}
BENCHMARK(BM_DCConverterPageRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
