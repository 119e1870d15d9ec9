// The loss tree of a grid-connected year filled from its result variables: the tree the loss diagram, the
// report and the clipboard text share.
#include <benchmark/benchmark.h>

#include "simulation/output/loss_tree.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

// A year of results.
class TBenchLossYear : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

void BM_LossTreeFillGrid(benchmark::State& state) {
  TBenchLossYear owner;
  TVarSimulList list{&owner};
  // Yearly values in base units (MJ, MJ/m2) of a 6 kWp grid system, each month a twelfth.
  const std::pair<TVarIdent, double> values[] = {
      {viGlobHor, 1566 * 3.6}, {viGlobInc, 1800 * 3.6}, {viGlobEff, 1700 * 3.6}, {viEArrNom, 10332 * 3.6},
      {viEArrMPP, 9600 * 3.6}, {viEArray, 9550 * 3.6},  {viE_Grid, 9276 * 3.6}};
  for (const auto& [v, x] : values) {
    TVarSimul* var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    for (int m = 1; m <= 12; ++m) var->SetValMonth(m, x / 12);
    var->SetValMonth(14, x);
  }
  TLossTreeFacts facts;
  facts.PNomRef = 6.0;
  facts.ModulesArea = 30;
  for (auto _ : state) {
    TLossTree t;
    t.Fill(list, facts, 14);
    benchmark::DoNotOptimize(t.Nodes.data());
  }
}
BENCHMARK(BM_LossTreeFillGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
