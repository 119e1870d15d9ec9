// The single-line diagram of a circuit of 5,000 strings laid out and drawn on the recording canvas (the page's
// display list): an HV transformer over 100 inverters; Arg 0 each inverter with 50 string nodes, Arg 1 each with
// 5 MPPT inputs of 10 strings (the inputs squeezed on the inverter's side and framed).
#include <benchmark/benchmark.h>

#include <memory>

#include "plot/circuit/circuit_diagram.h"
#include "plot/engine/recording_canvas.h"
#include "project/array/main_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/system_circuit.h"

namespace tarvik {
namespace {

struct TBenchDiagramCircuit {
  TMainArray Array;
  std::unique_ptr<TCircuitBuilder> Builder;
  explicit TBenchDiagramCircuit(bool aMPPT) {
    RegisterSystemCircuitClass();
    auto root = std::make_unique<TInjectionPointNode>();
    auto hv = std::make_unique<TTransformerNode>();
    hv->IsHVTransformer = true;
    for (int i = 0; i < 100; ++i) {
      auto inv = std::make_unique<TInverterNode>();
      TCable ac;
      ac.SetLength(30);
      inv->SetCable(ac);
      for (int m = 0; m < (aMPPT ? 5 : 1); ++m) {
        std::unique_ptr<TCircuitNode> mppt = aMPPT ? std::make_unique<TMPPTNode>() : nullptr;
        TCircuitNode& parent = mppt ? *mppt : static_cast<TCircuitNode&>(*inv);
        for (int s = 0; s < (aMPPT ? 10 : 50); ++s) {
          auto str = std::make_unique<TStringNode>();
          TCable dc;
          dc.SetLength(12);
          str->SetCable(dc);
          parent.AddChild(std::move(str));
        }
        if (mppt) inv->AddChild(std::move(mppt));
      }
      hv->AddChild(std::move(inv));
    }
    root->AddChild(std::move(hv));
    Array.SystemCircuit = std::make_unique<TSystemCircuit>(std::move(root));
    Builder = std::make_unique<TCircuitBuilder>(&Array);
  }
};

void BM_CircuitDiagram5000Strings(benchmark::State& state) {
  TBenchDiagramCircuit c(state.range(0) != 0);
  const TTextSize size = DiagramPrintSize(pfA4, poPortrait);
  TRecordingCanvas cv(size.Width, size.Height);
  for (auto _ : state) {
    cv.Clear();
    TCircuitDiagram d(*c.Builder);
    d.Draw(cv, 160 / 25.4);
    benchmark::DoNotOptimize(cv.Items.data());
  }
  state.counters["primitives"] = static_cast<double>(cv.Items.size());
}
BENCHMARK(BM_CircuitDiagram5000Strings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
