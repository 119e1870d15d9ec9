// The inverter's clipping hour and the profile compiles behind it: the array's 60-point characteristic built for
// the hour, rescaled to the array after its losses, turned into its power curve and crossed at the limit; and the
// compile of such a curve alone (current and power forms).
#include <benchmark/benchmark.h>

#include "bench_fixtures.h"

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/inverter_operation.h"

namespace {

using namespace tarvik;

using tarvik_bench::FillInverter;
using tarvik_bench::FillModule;
using tarvik_bench::FillSubArray;

// 16 modules of 400 W in series, 2 strings (12.8 kWp) on a 10 kW input: clipped in bright hours.
struct TClipFixture {
  TPVModule mod;
  TGridInverter inv;
  TSubArrayModel m;
  TSubArrayHour h;
  TClipFixture() {
    FillModule(mod);
    FillInverter(inv);
    FillSubArray(m, mod, inv);
    h.NStringChEff = h.NStrPerMPPTLow = 2;
    h.PNomAC_InMPPT = h.PNomAC_MPPTLow = h.PNomAC_MPPTHigh = 10;
  }
  // The hour at its maximum power point before the inverter, as the array chain leaves it.
  void StartHour(double aG, double aT) {
    h.StartHour();
    TArrayIV iv(m, h);
    const double pMpp = iv.PMaxChamp(aG, aT, 1, 1e-5, true);
    h.PArrMPPInv = h.PArrayInv = h.PArrINArrLss = h.PArrOUTArrLss = pMpp;
    h.UArrayInv = h.UArray = h.UArrINArrLss = h.UArrOUTArrLss = h.VChMax;
    h.IArrayInv = h.IChMax;
    h.ArrayONInv = 1;
  }
};

// One clipping hour of the inverter: its output over the limit, the point moved along the curve to the limit (the
// characteristic rebuilt every time, as every hour).
void BM_ClippingHourInverter(benchmark::State& state) {
  TClipFixture f;
  f.StartHour(950, 50);
  const double p0 = f.h.PArrayInv, u0 = f.h.UArrayInv, i0 = f.h.IArrayInv;
  const TDate d{26, 6, 21, 12, 0, 0};
  for (auto _ : state) {
    f.h.CaractChI.RAZTableC(kCaractChIPoints);
    f.h.IsCaractCHIGlobEff = false;
    f.h.PArrayInv = p0;
    f.h.UArrayInv = u0;
    f.h.IArrayInv = i0;
    benchmark::DoNotOptimize(TInverterOperation(f.m, f.h).POutInverter(1, d, 950, 950, 20, 50, 1e-5).RValue);
  }
  if (f.h.OperMode != cmPMax) state.SkipWithError("the hour does not clip");
}
BENCHMARK(BM_ClippingHourInverter);

// The compile of the array's characteristic (arg 0, its current form with the module curve's options) and of its
// power form (arg 1, with the monotony guard), from the same points every time.
void BM_ClippingCurveCompile(benchmark::State& state) {
  TClipFixture f;
  f.StartHour(950, 50);
  TArrayIV(f.m, f.h).SetCaractChAfterArrayLosses(950, 50, 1.0);
  TProfile curve;
  curve.CopyInst(&f.h.CaractChI);
  int32_t opt = curve.LastCompile;
  if (state.range(0) == 1) {
    curve.SetProduit(kPrfOptNoLog | kPrfOptMonotonyGuard | kPrfOptKeepNPtsEff | kPrfOptElimNullXY |
                     kPrfOptElimDoubleX);
    opt = curve.LastCompile;
  }
  TProfile w;
  for (auto _ : state) {
    w.CopyInst(&curve);
    benchmark::DoNotOptimize(w.CompileE(opt).ErrCode);
  }
  state.SetItemsProcessed(state.iterations() * curve.NPtsEff);
}
BENCHMARK(BM_ClippingCurveCompile)->Arg(0)->Arg(1);

}  // namespace
