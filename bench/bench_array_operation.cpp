// One sub-array's hourly chain over a synthetic year (8760 hours): the array's maximum power point with its
// wiring, the current at an operating voltage by the method of the characteristic (curve table, characteristic
// built for the hour, or the module model directly), the inverter's operating point, and the AC accounting.
#include <benchmark/benchmark.h>

#include "bench_fixtures.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/inverter_operation.h"

namespace {

using namespace tarvik;

using tarvik_bench::FillInverter;
using tarvik_bench::FillModule;
using tarvik_bench::FillSubArray;
using tarvik_bench::SyntheticYear;
using tarvik_bench::THour;

// Arg 0: curve table (Epsi 0); 1: the hour's characteristic (Epsi -1); 2: the module model (Epsi 1e-5).
void BM_SubArrayHourlyChainYear(benchmark::State& state) {
  const double epsi = state.range(0) == 0 ? 0.0 : state.range(0) == 1 ? -1.0 : 1e-5;
  TPVModule mod;
  FillModule(mod);
  TGridInverter inv;
  FillInverter(inv);
  TSubArrayModel m;
  FillSubArray(m, mod, inv);
  TIVCurveTable table;
  if (epsi == 0) table.CalculTableCaract(m, 2);
  TSubArrayHour h;
  h.NStringChEff = h.NStrPerMPPTLow = 2;
  h.PNomAC_InMPPT = h.PNomAC_MPPTLow = h.PNomAC_MPPTHigh = 10;
  TArrayAC ac;
  ac.ResACDefined = true;
  ac.ResACByInverter = true;
  TSubArrayAC sub;
  sub.VOutConv = 400;
  sub.PNomInvAC = 10;
  sub.PAC_STC = 12;
  sub.ACWireNoSect = 4;
  sub.ACWireLength = 25;
  sub.HasOwnMVTrf = true;
  ac.SubArrays.push_back(sub);
  ac.InitValuesAC_Ref(0);
  const std::vector<THour> year = SyntheticYear();
  TACLossesHour losses;
  for (auto _ : state) {
    double eOut = 0;
    for (size_t k = 0; k < year.size(); ++k) {
      const THour& y = year[k];
      h.StartHour();
      TArrayIV iv(m, h, &table);
      const double pMpp = iv.PMaxChamp(y.G, y.T, 1, 1e-5, true);
      h.PArrMPPInv = h.PArrayInv = h.PArrINArrLss = h.PArrOUTArrLss = pMpp;
      h.UArrayInv = h.UArray = h.UArrINArrLss = h.UArrOUTArrLss = h.VChMax;
      h.IArrayInv = h.IChMax;
      h.ArrayONInv = 1;
      const TDate d{26, static_cast<uint8_t>(1 + k / 744), static_cast<uint8_t>(1 + (k / 24) % 28),
                    static_cast<uint8_t>(k % 24), 0, 0};
      const double vMpp = h.VChMax;
      const double out = TInverterOperation(m, h).POutInverter(1, d, y.G, y.G, 20, y.T, epsi).RValue;
      // The method's own cost: the current a little below the maximum power voltage.
      benchmark::DoNotOptimize(iv.CaractICh(y.G, y.T, 0.95 * vMpp, 1, kIVWithWiring, epsi));
      CalculACCircuit(ac, ac.SubArrays[0], out, d.Month, losses);
      eOut += out;
    }
    benchmark::DoNotOptimize(eOut);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_SubArrayHourlyChainYear)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
