// The circuit window after a change of the system, on a circuit of 5,000 strings (100 sub-arrays of 50 strings on 7
// inverters each): the opener updates the circuit through its builder, and the window checks it, builds its tree
// again (Arg 0: each string group a row, 800 string rows; Arg 1: one row per string, 5,000 string rows), lays the
// printable diagram out again and fills its legend, as after each change the user makes in the grid dialog.
#include <memory>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/system_circuit.h"
#include "ui/gridsystem/circuit_form.h"
#include "bench_ui_app.h"

namespace tarvik {
namespace {

struct TBenchCircuitWindow {
  TMainArray Array;
  std::unique_ptr<TCircuitBuilder> Builder;
  QWidget Opener;
  explicit TBenchCircuitWindow(bool aOnePerString) {
    RegisterSystemCircuitClass();
    Array.SystemCircuit = std::make_unique<TSystemCircuit>(std::make_unique<TInjectionPointNode>());
    for (int k = 0; k < 100; ++k) {
      auto sa = std::make_unique<TSubArray>(&Array);
      sa->Comment = "Field " + std::to_string(k + 1);
      sa->PVModule = std::make_unique<TPVModule>();
      sa->PVModule->Commercial->Model = k % 2 ? "M400" : "M450";
      sa->Inverter = std::make_unique<TGridInverter>();
      sa->Inverter->Commercial->Model = "Inv100";
      sa->NModSerie = 20;
      sa->NStringCh = 50;
      sa->NInverter = 7;
      Array.AddSubArray(std::move(sa));
    }
    Builder = std::make_unique<TCircuitBuilder>(&Array);
    TErrorList e;
    Builder->UpdateCircuit(e);
    if (!aOnePerString) return;
    for (TCircuitNode* s : Builder->GetNodes(TCircuitNodeKind::ckString, -1)) {
      TCircuitNode* p = Builder->GetParentNode(s);
      const int32_t n = s->NElements;
      s->NElements = 1;
      for (int32_t i = 1; i < n; ++i) p->AddChild(s->Clone());
    }
  }
};

void BM_CircuitWindowUpdate5000Strings(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  TBenchCircuitWindow c(state.range(0) != 0);
  ui::TSystemCircuitForm* f = ui::TSystemCircuitForm::ShowCircuit(&c.Opener, *c.Builder);
  QApplication::processEvents();
  for (auto _ : state) {
    TErrorList e;
    c.Builder->UpdateCircuit(e);
    f->CircuitUpdated(true, true);
    benchmark::DoNotOptimize(f->Tree());
  }
  ui::TSystemCircuitForm::ReleaseCircuit(&c.Opener);
}
BENCHMARK(BM_CircuitWindowUpdate5000Strings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
