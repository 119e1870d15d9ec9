// The hourly spectral factor, one mismatch draw of a 10 x 4 array and a full ageing evolution.
#include <benchmark/benchmark.h>

#include <string>

#include "components/pv_module/pv_module.h"
#include "plot/array/mismatch_draws.h"
#include "project/losses/ageing.h"
#include "project/losses/mismatch.h"
#include "project/losses/spectral_correction.h"
#include "util/files/dos_str.h"

namespace {

using namespace tarvik;

// The module is read on the first call and kept in a static pointer that nothing deletes, so every
// benchmark here shares one const instance until the process ends. Each caller runs this before
// its timing loop, which keeps the file reading out of the measured time.
const TPVModule& DemoModule() {
  static TPVModule* m = [] {
    auto* mod = new TPVModule();
    TDOSStr s(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
    mod->Read(s);
    if (!mod->IsValidModel()) mod->SetFullModele();
    return mod;
  }();
  return *m;
}

void BM_SpectralFactor(benchmark::State& state) {
  TSpectralCorrection s;
  s.SetCoeffSet(scCdTe);
  double am = 1.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.FirstSolarSpectCorr(1.42, am));
    // Air mass climbs by 0.01 from 1.0 until it passes 5, then restarts, so successive calls get
    // different inputs.
    am = am > 5 ? 1.0 : am + 0.01;
  }
}
BENCHMARK(BM_SpectralFactor);

void BM_MismatchDraw(benchmark::State& state) {
  TMismatch m(nullptr, 50);
  m.SetPVModule(&DemoModule());
  m.NSerieM = 10;
  m.NParallM = 4;
  m.InitPVModuleCurves();
  // The spreads are fractions of ISCEff and VocEff, 3 % and 1 %, and are set only after
  // InitPVModuleCurves has run.
  m.ISCRMS = 0.03 * m.ISCEff;
  m.VocRMS = 0.01 * m.VocEff;
  for (auto _ : state) benchmark::DoNotOptimize(m.GlobalPResult(false));
}
BENCHMARK(BM_MismatchDraw)->Unit(benchmark::kMicrosecond);

// One press of the statistics window's button: 20 configurations of 1,000 modules (50 in series, 20 strings).
void BM_MismatchStats20Draws(benchmark::State& state) {
  TMismatch m(nullptr, 100);
  m.SetPVModule(&DemoModule());
  m.NSerieM = 50;
  m.NParallM = 20;
  m.InitPVModuleCurves();
  m.ISCRMS = 0.03 * m.ISCEff;
  m.VocRMS = 0.01 * m.VocEff;
  TMismatchStats stats;
  for (auto _ : state) {
    // The same stats object serves the whole loop, so each iteration adds its 20 draws to those
    // already there.
    AddMismatchDraws(m, stats, 20);
    benchmark::DoNotOptimize(stats.AccumPLoss);
  }
}
BENCHMARK(BM_MismatchStats20Draws)->Unit(benchmark::kMillisecond);

void BM_AgeingEvolution(benchmark::State& state) {
  TAgeing a;
  a.SetPVModule(&DemoModule());
  a.NSerieM = 20;
  a.NParallM = 10;
  for (auto _ : state) benchmark::DoNotOptimize(a.CreateAlldata(3));
  state.counters["curves"] = a.NCurvesRandom;
}
BENCHMARK(BM_AgeingEvolution)->Unit(benchmark::kMillisecond);

}  // namespace
