// The PV module tools' hot paths: the IAM tool's yearly table and its tilt curve on the demo's meteo year, a repaint
// of the model optimisation view's efficiency curves, and the shaded-module dialog's refresh of an optimizer fed by
// four modules.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "components/iv_shading/pv_module_shd.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/iam_year_table.h"
#include "components/converters/optimizer.h"
#include "meteo/meteo.h"
#include "plot/content/module_plots.h"
#include "plot/engine/recording_canvas.h"
#include "plot/pvmodule/shaded_module_plots.h"

namespace tarvik {
namespace {

std::unique_ptr<TMeteo> BenchPVModelYear() {
  std::unique_ptr<TMeteo> m;
  (void)TMeteo::LoadMeteo(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET", m);
  return m;
}

bool BenchPVModelModule(TPVModule& m) {
  return m.ReadObjet(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan") == 0 &&
         m.SetFullModele().HasNoFatalError();
}

void BM_IAMYearTable(benchmark::State& state) {
  auto meteo = BenchPVModelYear();
  if (!meteo) return state.SkipWithError("no demo meteo");
  TIAM iam;
  iam.IAMMode = imAshrae;
  for (auto _ : state) benchmark::DoNotOptimize(IAMYearTable(iam, *meteo, 0.52, 0, 0.05, 0.04, true));
}
BENCHMARK(BM_IAMYearTable)->Unit(benchmark::kMillisecond);

void BM_IAMBeamTenTilts(benchmark::State& state) {
  auto meteo = BenchPVModelYear();
  if (!meteo) return state.SkipWithError("no demo meteo");
  TIAM iam;
  iam.IAMMode = imAshrae;
  for (auto _ : state) benchmark::DoNotOptimize(IAMTiltLosses(iam, *meteo, 0, false));
}
BENCHMARK(BM_IAMBeamTenTilts)->Unit(benchmark::kMillisecond);

void BM_OptimiseViewRepaint(benchmark::State& state) {
  TPVModule m;
  if (!BenchPVModelModule(m)) return state.SkipWithError("no demo module");
  TRecordingCanvas canvas(900, 600);
  TPVModulePlot plot(m);
  plot.Settings.PlotType = 3;
  plot.Settings.ParamType = 2;
  plot.Settings.ParamP = {10, 25, 40, 55, 70};
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  for (auto _ : state) {
    // A drag step changes Rshunt and refits the model, then the view repaints.
    m.Rshunt += 1;
    (void)m.SetFullModele();
    plot.Paint();
  }
}
BENCHMARK(BM_OptimiseViewRepaint)->Unit(benchmark::kMillisecond);

class BenchPVModelShaded : public TShdModuleView {
 public:
  uint64_t SubModShadeState() const override { return 2; }
  int32_t NCornerShaded(int32_t aSub) const override { return aSub == Shaded ? 3 : 0; }
  int32_t Shaded = 0;  // the sub-module with 3 shaded corners, 0 for none
};

void BM_ShadedOptimizerRefresh(benchmark::State& state) {
  TPVModule m;
  if (!BenchPVModelModule(m)) return state.SkipWithError("no demo module");
  TPVModuleShd shd;
  shd.CopyInstShd(m, msModLayout);
  TOptimizer opt;
  opt.OptimizType = opTigo;
  BenchPVModelShaded shaded, lit0;
  shaded.Shaded = 2;
  TShadedPlotInput in;
  in.Shd = &shd;
  in.Modules = {&shaded, &lit0, &lit0, &lit0};
  in.NSubModules = shd.NDiode;
  in.Optimizer = &opt;
  in.GlobPrf = 850;
  in.DiffPrf = 150;
  in.TempPrf = 45;
  TShadedPlotResult r;
  for (auto _ : state) benchmark::DoNotOptimize(ShadedOptimizerIVContent(in, r));
}
BENCHMARK(BM_ShadedOptimizerRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
