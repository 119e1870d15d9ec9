// One hour of electrical shading of the module layout: 100 strings of 20 demo modules (landscape, one string per
// row of a table), a shade over the lower part of the table whose edge crosses the rows at a slant (so that the
// strings meet a few shade configurations), the corners' shade states of the 2000 modules, the counts of their
// shaded sub-modules and the input's IV curve, at conditions that change every hour; and one shaded hour of the
// demo's four rows of sheds with the scene's projection, the shades alone per sun position, and an input of
// strings of modules on optimizers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "shading/fields/shed_field.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"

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

// One shaded hour of the demo's four rows of sheds with their module layout: the scene projected for the sun
// (10 deg high, azimuth turning every hour), its shadows brought onto the four tables of two lines of 15 modules,
// the modules' shade states, then the eight lines' strings computed on their IV curves, one input each. A year of
// the demo's sheds variant costs about this per hour the tables show a shade.
struct TSceneLayoutBench {
  tarvik::TShdScene Scene;
  tarvik::TModuleLayout Layout;
  std::vector<std::unique_ptr<TInvCircuit>> Circuits;
  bool Ready = false;

  TSceneLayoutBench() {
    tarvik::TPVModule m;
    const std::string path = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
    if (m.ReadObjet(path) != 0) return;
    auto rows = std::make_unique<tarvik::TShdShedField>();
    rows->NTablesInArray = 4;
    rows->LongShed = 30.4;
    rows->LargShed = 2.03;
    rows->DInclin = 25 * 0.01745329;
    rows->PitchNS = 5.0;
    rows->ModSpacingX = rows->ModSpacingY = 0.02;
    rows->ModuleOrient = tarvik::moLandScape;
    rows->ConstruitObjet3D();
    Scene.AddObject(std::move(rows));
    Scene.FindOrientInFields(true);
    tarvik::TMLShdSceneLink link(Scene);
    (void)link.UpDateMLTablesFromShdScene(Layout, "bench");
    for (int32_t i = 1; i <= Layout.NMLTables(); ++i) {
      TMLTable& t = *Layout.MLTable(i);
      t.ModLength = m.LongEff();
      t.ModWidth = m.LargEff();
      t.NDiodes = m.NDiode;
      t.SubModLayout = m.SubModLayout;
      t.FillModules();
      if (t.Modules.size() != 30) return;
      for (int32_t line = 1; line <= 2; ++line) {
        const int32_t noString = 2 * (i - 1) + line;
        auto c = std::make_unique<TInvCircuit>(noString, 1, 15);
        c->SetPVModule(m);
        for (const auto& mod : t.Modules)
          if (mod->NoModLig == line && !c->AttributeModule(*mod, noString, mod->NoModCol)) return;
        Circuits.push_back(std::move(c));
      }
    }
    Ready = Circuits.size() == 8;
  }
};

void BM_ModuleLayoutSceneHourSheds(benchmark::State& state) {
  TSceneLayoutBench b;
  if (!b.Ready) {
    state.SkipWithError("demo module not read");
    return;
  }
  double az = -0.6;
  for (auto _ : state) {
    az = az > 0.6 ? -0.6 : az + 0.01;
    (void)tarvik::SetShadesToModulesGlob(b.Layout, b.Scene, 10 * 0.01745329, az);
    for (const auto& c : b.Circuits) {
      c->GlobPlEff = 700;
      c->BeamPlane = 560;
      c->DiffShaded = 140;
      c->TempModEff = 35;
      c->RegistersShadedSubModules();
      benchmark::DoNotOptimize(c->CalculPMaxShadings(nullptr, 0, 0));
    }
  }
}
BENCHMARK(BM_ModuleLayoutSceneHourSheds)->Unit(benchmark::kMicrosecond);

// The shades of one sun position alone: the scene projected, its shadows onto the four tables and the 120
// modules' shade states (what the hour does once per sun position, whatever the number of inputs).
void BM_ModuleLayoutShadesPerSunPosition(benchmark::State& state) {
  TSceneLayoutBench b;
  if (!b.Ready) {
    state.SkipWithError("demo module not read");
    return;
  }
  double az = -0.6;
  for (auto _ : state) {
    az = az > 0.6 ? -0.6 : az + 0.01;
    benchmark::DoNotOptimize(tarvik::SetShadesToModulesGlob(b.Layout, b.Scene, 10 * 0.01745329, az));
  }
}
BENCHMARK(BM_ModuleLayoutShadesPerSunPosition)->Unit(benchmark::kMicrosecond);

// An input of 10 strings of 20 modules, each module on its own optimizer (SolarEdge-like: 15 A, 60 V), under the
// slanted shade of the first benchmark: the optimizers' output curves by shade configuration, their series sums
// and the strings in parallel.
void BM_ModuleLayoutOptimizerInput10x20(benchmark::State& state) {
  TMLTable table;
  tarvik::TPVModule m;
  const std::string path = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan";
  if (m.ReadObjet(path) != 0) {
    state.SkipWithError("demo module not read");
    return;
  }
  m.BRev = 12.6;
  table.ModLength = 1.675;
  table.ModWidth = 0.996;
  table.ModOrient = tarvik::moLandScape;
  table.MainWidth = 20 * (1.675 + 0.02) - 0.02;
  table.MainHeight = 10 * (0.996 + 0.02) - 0.02;
  table.FillModules();
  tarvik::TOptimizer opt;
  opt.OptimizType = tarvik::opSolarEdge;
  opt.Converter->IMaxAC = 15;
  opt.Converter->ILimSlope = 0;
  opt.Converter->VLimSlope = -20000;
  opt.Converter->VOutMax = 60;
  opt.Converter->PNomConv = 0.5;
  opt.Converter->PThresh = 1;
  TInvCircuit c(1, 10, 20);
  c.SetPVModule(m);
  c.CircOptimizType = tarvik::opSolarEdge;
  c.NOptSerieInv = 20;
  c.ModuleShd()->OptimizerLink = {&opt, tarvik::opSolarEdge, 1, 1};
  for (const auto& mod : table.Modules)
    if (!c.AttributeModule(*mod, mod->NoModLig, mod->NoModCol)) {
      state.SkipWithError("attribution");
      return;
    }
  tarvik::TPoly2D s(4);
  s.AddXY(-1, -1);
  s.AddXY(table.MainWidth + 1, -1);
  s.AddXY(table.MainWidth + 1, 3.3);
  s.AddXY(-1, 2.9);
  table.Shades.push_back(s);
  table.SetShadesToModules();
  double g = 600;
  for (auto _ : state) {
    g = g > 900 ? 600 : g + 7;
    c.GlobPlEff = g;
    c.BeamPlane = 0.8 * g;
    c.DiffShaded = 0.2 * g;
    c.TempModEff = 40;
    c.RegistersShadedSubModules();
    benchmark::DoNotOptimize(c.CalculPMaxShadings(nullptr, 0, 0));
    benchmark::DoNotOptimize(c.PmppShaded);
  }
}
BENCHMARK(BM_ModuleLayoutOptimizerInput10x20)->Unit(benchmark::kMicrosecond);

}  // namespace
