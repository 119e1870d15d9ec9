// The repair of missing hours over a year of five hourly variables: a full year with a few gaps, and a nearly empty
// year (three usable hours, the rest missing), which must cost no more than the full one.
#include <benchmark/benchmark.h>

#include <memory>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

// Five hourly variables over 1990.
std::unique_ptr<TMeteo> EmptyYear() {
  auto m = std::make_unique<TMeteo>();
  m->DateDebF = MakeTDate(90, 1, 1, 0, 0, 0);
  m->DateFinF = MakeTDate(90, 12, 31, 23, 0, 0);
  m->NewVarMeteo();
  for (TVarIdent id : {viGlobHor, viDiffHor, viT_Amb, viWindVel, viRelHum})
    m->VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
  return m;
}

// Every hour missing but three when aNearlyEmpty, else every 50th.
void Fill(TMeteo& m, bool aNearlyEmpty) {
  for (TVarSimul* v : *m.VarMeteo)
    for (int h = 1; h <= v->NValHor; ++h) {
      const bool missing = aNearlyEmpty ? h != 100 && h != 4000 && h != 8000 : h % 50 == 0;
      v->SetValHorSingle(h, missing ? -99.f : static_cast<float>(h % 24));
    }
}

void BM_ReplaceMissingHours(benchmark::State& state) {
  const bool nearlyEmpty = state.range(0) != 0;
  auto m = EmptyYear();
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(*m, nearlyEmpty);
    state.ResumeTiming();
    count = m->ReplaceMissingData(viNone);
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * 5 * 8760);
  state.counters["missing"] = count;
}
BENCHMARK(BM_ReplaceMissingHours)->Arg(0)->Arg(1)->ArgName("nearly_empty")->Unit(benchmark::kMicrosecond);

}  // namespace
