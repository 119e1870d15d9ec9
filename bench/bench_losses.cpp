// The hourly spectral factor, one mismatch draw of a 10 x 4 array and a full ageing evolution.
#include <benchmark/benchmark.h>

#include <string>

#include "components/pv_module/pv_module.h"
#include "project/losses/ageing.h"
#include "project/losses/mismatch.h"
#include "project/losses/spectral_correction.h"
#include "util/files/dos_str.h"

namespace {

using namespace tarvik;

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
  m.ISCRMS = 0.03 * m.ISCEff;
  m.VocRMS = 0.01 * m.VocEff;
  for (auto _ : state) benchmark::DoNotOptimize(m.GlobalPResult(false));
}
BENCHMARK(BM_MismatchDraw)->Unit(benchmark::kMicrosecond);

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
