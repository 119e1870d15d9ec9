// The power sharing page and the optimizer dialog's plots, one core:
// - a drop of a sub-array from one configuration into another on an array of 50 sub-arrays sharing 4-input 50 kW
//   inverters (two inputs each: 25 inverters), with the system circuit brought up to date, as every drop of the
//   dialog does (aim 50 ms);
// - the optimizer output plot's repaint for each family drawn, four optimizers in series with shaded
//   sub-modules on each (aim 16 ms), and the SolarEdge string plot of 25 optimizers (aim 16 ms), drawn on a
//   recording canvas of 900 x 600 pixels.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "plot/engine/recording_canvas.h"
#include "plot/optimizer/optimizer_output_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/system_circuit.h"
#include "ui/components/powersharing/sharing_tree_controller.h"

namespace {

using namespace tarvik;

struct TBenchSharing {
  TMainArray Array;
  TBenchSharing() {
    RegisterSystemCircuitClass();
    Array.SystemCircuit = std::make_unique<TSystemCircuit>(std::make_unique<TInjectionPointNode>());
    for (int k = 0; k < 50; ++k) {
      auto sa = std::make_unique<TSubArray>(&Array);
      sa->Comment = "Field " + std::to_string(k + 1);
      sa->PVModule = std::make_unique<TPVModule>();
      sa->PVModule->Commercial->Model = "M400";
      sa->PVModule->PNom = 400;
      sa->NModSerie = 20;
      sa->NStringCh = 4;
      sa->Inverter = std::make_unique<TGridInverter>();
      sa->Inverter->Commercial->Model = "Inv50";
      sa->Inverter->NbMPPT = 4;
      sa->Inverter->SetMultiMPPT(true);
      sa->Inverter->Converter->PNomConv = 50;
      sa->NomFInverter = "Inv50.OND";
      sa->SetMultiMPPT(true);
      sa->NInvMPPT = 2;
      sa->NInverter = 1;
      Array.AddSubArray(std::move(sa));
    }
    Array.SetAutoEqualPnom(false);
    // Two sub-arrays to each inverter: configurations 1 .. 25.
    for (int i = 1; i <= 50; ++i) {
      Array.SubArray(i)->SetPNomAC_InMPPT_Default();
      Array.SubArray(i)->SetPNomSharingConfigId((i - 1) / 2);
      Array.SubArray(i)->SetPNomSharing(true);
    }
  }
};

void BM_SharingDropWithCircuitUpdate50(benchmark::State& state) {
  TBenchSharing s;
  ui::TSharingTreeController c(s.Array);
  TCircuitBuilder builder(&s.Array);
  TErrorList first;
  builder.UpdateCircuit(first);
  const int type = c.TypeOf(1);
  bool there = false;
  for (auto _ : state) {
    // Sub-array 1 from configuration 1 into 2 and back; the other one of 1 keeps it.
    const bool moved = c.DropOnConfig({1}, type, false, type, there ? 1 : 2);
    there = !there;
    TErrorList e;
    builder.UpdateCircuit(e);
    benchmark::DoNotOptimize(moved);
    benchmark::DoNotOptimize(e.Count());
  }
}
BENCHMARK(BM_SharingDropWithCircuitUpdate50)->Unit(benchmark::kMillisecond);

// The demo 330 W module and a 350 W optimizer of the kind (15 A and 60 V out); false when the module is not read.
bool BenchOptimizer(TOptimizer& o, TPVModule& m, tOptimizerType aKind) {
  if (m.ReadObjet(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan") != 0)
    return false;
  o.OptimizType = aKind;
  o.SetPVModule(&m, true);
  TConverter& c = *o.Converter;
  c.PNomConv = 0.35;
  c.IMaxAC = 15;
  c.ILimSlope = -2;
  c.VLimSlope = -500;
  c.VOutMax = 60;
  c.PThresh = 5;
  return true;
}

// Arg: 0 buck-only (Tigo), 1 SolarEdge, 2 Maxim, 3 AMPT.
void BM_OptimizerOutputRepaintFourShaded(benchmark::State& state) {
  static constexpr tOptimizerType kKinds[] = {opTigo, opSolarEdge, opMaxim, opAmpt};
  TPVModule module;
  TOptimizer o;
  if (!BenchOptimizer(o, module, kKinds[state.range(0)])) {
    state.SkipWithError("demo module not read");
    return;
  }
  TOptimizerOutputPlot plot(o, module);
  plot.PlotNModule = 4;
  plot.MismatchKind = 2;
  for (int i = 1; i <= 4; ++i) plot.ShadedMat[static_cast<size_t>(i)][1] = true;
  plot.ShadedMat[2][2] = true;
  TRecordingCanvas canvas(900, 600);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  for (auto _ : state) {
    canvas.Clear();
    plot.Paint();
    benchmark::DoNotOptimize(plot.Content.Channels.size());
  }
}
BENCHMARK(BM_OptimizerOutputRepaintFourShaded)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SolarEdgeString25(benchmark::State& state) {
  TPVModule module;
  TOptimizer o;
  if (!BenchOptimizer(o, module, opSolarEdge)) {
    state.SkipWithError("demo module not read");
    return;
  }
  TSolarEdgeStringPlot plot(o, nullptr, module);
  plot.NOptSerie = 25;
  plot.NOptMin = 8;
  plot.NOptMax = 20;
  TRecordingCanvas canvas(900, 600);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  for (auto _ : state) {
    canvas.Clear();
    plot.Paint();
    benchmark::DoNotOptimize(plot.Content.Channels.size());
  }
}
BENCHMARK(BM_SolarEdgeString25)->Unit(benchmark::kMillisecond);

}  // namespace
