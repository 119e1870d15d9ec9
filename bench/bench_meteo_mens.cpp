// The monthly transposition tool: one year (twelve representative clear days) with the transposition alone and
// with every effect (horizon, the rows' mutual shading, IAM), at the plot's 22 and the table's 33 steps a day, and
// the optimum orientation's search (alternate tilt and azimuth profiles of 7 points, each point a year).
#include <benchmark/benchmark.h>

#include "meteo/meteo_mens.h"
#include "site/geo_site.h"
#include "site/horizon.h"

namespace {

using namespace tarvik;

constexpr double kBmmDeg = 0.01745329;

void BmmSite(TGeoSite& s) {
  s.SiteName = "Greensboro";
  s.Latitude = 36.1 * kBmmDeg;
  s.Longitude = -79.95 * kBmmDeg;
  s.TimeZone = -5;
  s.HLeg = false;
  const double glob[13] = {0, 269, 309, 474, 584, 629, 675, 679, 627, 478, 401, 263, 250};
  const double diff[13] = {0, 126, 114, 200, 227, 298, 298, 303, 285, 216, 169, 116, 116};
  for (int m = 1; m <= 12; ++m) s.GlobalM[m] = glob[m], s.DiffusM[m] = diff[m];
  s.SetSiteOption(lgoGlobMDef, true);
  s.SetSiteOption(lgoDiffusMDef, true);
}

void BM_MeteoMensYear(benchmark::State& state) {
  const bool all = state.range(0) != 0;
  const int steps = static_cast<int>(state.range(1));
  TGeoSite site;
  BmmSite(site);
  THorizon hills;
  hills.SetLine({{-3.0, 10 * kBmmDeg}, {0.0, 4 * kBmmDeg}, {3.0, 10 * kBmmDeg}});
  TMeteoMens tool;
  tool.SetSite(site);
  TOrientParams& o = tool.OrientParams();
  o.InstTilt = 25 * kBmmDeg;
  if (all) {
    tool.SetSharedHorizon(&hills);
    tool.TypeCalcul[2] = tool.TypeCalcul[4] = tool.TypeCalcul[6] = true;
    o.Pitch = 5;
    o.CollectorWidth = 2;
    o.NSheds = 10;
  }
  for (auto _ : state) {
    tool.CalculAnnee(steps);
    benchmark::DoNotOptimize(tool.DirectMens[4][12]);
  }
}
BENCHMARK(BM_MeteoMensYear)->Args({0, 22})->Args({1, 22})->Args({0, 33})->Args({1, 33})->Unit(benchmark::kMicrosecond);

void BM_MeteoMensOptimum(benchmark::State& state) {
  TGeoSite site;
  BmmSite(site);
  TMeteoMens tool;
  tool.SetSite(site);
  for (auto _ : state) {
    tool.OptimumValid = false;
    benchmark::DoNotOptimize(tool.CalculFTOptimum(3));
  }
}
BENCHMARK(BM_MeteoMensOptimum)->Unit(benchmark::kMillisecond);

}  // namespace
