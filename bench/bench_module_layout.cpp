// One hour of electrical shading of the module layout: 100 strings of 20 demo modules (landscape, one string per
// row of a table), a shade over the lower part of the table whose edge crosses the rows at a slant (so that the
// strings meet a few shade configurations), the corners' shade states of the 2000 modules, the counts of their
// shaded sub-modules and the input's IV curve, at conditions that change every hour.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "components/pv_module/pv_module.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"

namespace {

using tarvik::TInvCircuit;
using tarvik::TMLTable;

struct TLayoutBench {
  TMLTable Table;
  std::unique_ptr<TInvCircuit> Circuit;
  bool Ready = false;

  TLayoutBench() {
    tarvik::TPVModule m;
    const std::string path = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan";
    if (m.ReadObjet(path) != 0) return;
    m.BRev = 12.6;
    Table.ModLength = 1.675;
    Table.ModWidth = 0.996;
    Table.ModOrient = tarvik::moLandScape;
    Table.MainWidth = 20 * (1.675 + 0.02) - 0.02;
    Table.MainHeight = 100 * (0.996 + 0.02) - 0.02;
    Table.FillModules();
    Circuit = std::make_unique<TInvCircuit>(1, 100, 20);
    Circuit->SetPVModule(m);
    for (const auto& mod : Table.Modules)
      if (!Circuit->AttributeModule(*mod, mod->NoModLig, mod->NoModCol)) return;
    tarvik::TPoly2D s(4);
    s.AddXY(-1, -1);
    s.AddXY(Table.MainWidth + 1, -1);
    s.AddXY(Table.MainWidth + 1, 8.3);
    s.AddXY(-1, 7.9);
    Table.Shades.push_back(s);
    Ready = Table.Modules.size() == 2000;
  }
};

void BM_ModuleLayoutHour100x20(benchmark::State& state) {
  TLayoutBench b;
  if (!b.Ready) {
    state.SkipWithError("demo module not read");
    return;
  }
  double g = 600;
  for (auto _ : state) {
    g = g > 900 ? 600 : g + 7;
    b.Circuit->GlobPlEff = g;
    b.Circuit->BeamPlane = 0.8 * g;
    b.Circuit->DiffShaded = 0.2 * g;
    b.Circuit->TempModEff = 40;
    b.Table.SetShadesToModules();
    b.Circuit->RegistersShadedSubModules();
    benchmark::DoNotOptimize(b.Circuit->CalculPMaxShadings(nullptr, 0, 0));
    benchmark::DoNotOptimize(b.Circuit->PmppShaded);
  }
}
BENCHMARK(BM_ModuleLayoutHour100x20)->Unit(benchmark::kMicrosecond);

}  // namespace
