// One synthetic hourly year (daily Markov chain, hourly autoregressive model, temperatures, renormalisation and
// diffuse adjustment) for the Greensboro demo site.
#include <benchmark/benchmark.h>

#include <string>

#include "meteo/markov_kt.h"
#include "meteo/synth_generator.h"
#include "site/geo_site.h"

namespace {

using namespace tarvik;

// Ends with a slash, so relative paths are appended to it directly.
const std::string kDataRO = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/";

void BM_SyntheticYear(benchmark::State& state) {
  TGeoSite site;
  if (ReadGeoSiteFile(kDataRO + "Demo/Sites/Greensboro_USA.SIT", site).HasFatalError()) {
    state.SkipWithError("site file not read");
    return;
  }
  TMarkovKtLibrary lib;
  // LoadFromFile reports failure through a non-empty result. Site and matrices are both loaded
  // before the loop, so no file reading is timed.
  if (lib.LoadFromFile(kDataRO + std::string(kMarkovKtFileName)).NotEmpty()) {
    state.SkipWithError("Markov matrices not read");
    return;
  }
  TGenerSynthe gen;
  gen.InitInst(&site);
  gen.SetMarkovLibrary(&lib);
  uint64_t seed = 1;
  for (auto _ : state) {
    // Each iteration takes the next seed (1, 2, 3...), so the timing covers different years, yet
    // the sequence restarts at 1 on every run and stays reproducible.
    gen.SetRandomSeed(seed++);
    const bool ok = gen.GenerFichierAnnuel(TGenerSynthe::kOptKt | TGenerSynthe::kOptWrite | TGenerSynthe::kOptTemper);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(gen.Year().GlobHor.data());
  }
  // Counted in hours, so the reported rate is generated hours per second.
  state.SetItemsProcessed(state.iterations() * kSynthHours);
}
BENCHMARK(BM_SyntheticYear)->Unit(benchmark::kMillisecond);

}  // namespace
