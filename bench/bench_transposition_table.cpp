// The transposition factor table of a site over the demo's hourly year (Greensboro, TMY3): the largest grid (azimuths
// -180 to 180 by 15 degrees, tilts 0 to 90 by 5: 475 planes, and five tracking planes), Hay and Perez. The sun and
// the split of its sky are computed once an hour for all the planes; the figure to compare is the time per
// plane-year of the former plane-by-plane transposition (2.55 ms, 1.2 s for the table).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/objects/obj_pv.h"
#include "meteo/meteo.h"
#include "meteo/meteo_transp.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

// The demo's year, read once.
TMeteo* BttDemoMeteo() {
  static std::unique_ptr<TObjPV> obj = [] {
    RegisterMeteoClass();
    std::unique_ptr<TObjPV> o;
    const tErrorRec rec =
        ReadObjetPV(pvMeteo, std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET", o);
    if (rec.HasFatalError()) o.reset();
    return o;
  }();
  auto* meteo = dynamic_cast<TMeteo*>(obj.get());
  return meteo != nullptr && meteo->VarMeteo != nullptr ? meteo : nullptr;
}

void BM_TranspositionTableDemoYear(benchmark::State& state) {
  TMeteo* meteo = BttDemoMeteo();
  if (meteo == nullptr) {
    state.SkipWithError("the demo meteo file cannot be read");
    return;
  }
  TMeteoTransp table;
  table.TypeResol = 3;
  table.Progress = [](double, const std::string&) { return true; };
  TVarSimul* glob = meteo->VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* diff = meteo->VarMeteo->VarSimulByIdent(viDiffHor);
  const bool perez = state.range(0) != 0;
  for (auto _ : state) {
    if (!table.AccumulationFromVars(meteo->SiteMet, glob, diff, meteo->TimeShift, perez)) {
      state.SkipWithError("the accumulation stopped");
      return;
    }
    benchmark::DoNotOptimize(table.TableTranspos[6]->Table.data());
  }
  state.counters["planes"] = 475;
}
BENCHMARK(BM_TranspositionTableDemoYear)->Arg(0)->Arg(1)->ArgName("perez")->Unit(benchmark::kMillisecond);

// The same year and planes transposed plane by plane (the model's whole work for each plane and hour), as the
// table was computed before: the like-for-like reference of the figure above.
void BM_PlaneByPlaneDemoYear(benchmark::State& state) {
  TMeteo* meteo = BttDemoMeteo();
  if (meteo == nullptr) {
    state.SkipWithError("the demo meteo file cannot be read");
    return;
  }
  TVarSimul* glob = meteo->VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* diff = meteo->VarMeteo->VarSimulByIdent(viDiffHor);
  const bool perez = state.range(0) != 0;
  const TGeoSite& site = meteo->SiteMet;
  for (auto _ : state) {
    TSunGeom sun(site, glob->DateDebut, site.HLeg);
    TTranspositionResult res;
    TDate date = glob->DateDebut;
    double sum = 0;
    for (int k = 1; k <= glob->NValHor; ++k) {
      if (k > 1) TDateAddHours(date, 1);
      const double sunny = sun.SetDateToIntervalCenter(date, 60, meteo->TimeShift);
      if (sun.IsNightInterval() || sunny <= 5) continue;
      const double gh = glob->ValueN(k, vaHour, uiNone, 1) / 0.0036, dh = diff->ValueN(k, vaHour, uiNone, 1) / 0.0036;
      for (int t = 0; t < 19; ++t)
        for (int a = 0; a < 25; ++a) {
          TransposeOrientWithSun(res, t * 5 * 0.01745329, (-180 + a * 15) * 0.01745329, perez, site, sun, gh, dh);
          sum += res.GlobT;
        }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlaneByPlaneDemoYear)->Arg(0)->Arg(1)->ArgName("perez")->Unit(benchmark::kMillisecond);

}  // namespace
