// Orientation of a collector plane for every hour of a year (the hourly simulation's call for each orientation),
// and the diffuse integral of one orientation (done once per orientation before a run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "project/orientation/coll_plane.h"
#include "site/geo_site.h"
#include "site/sun_position.h"

namespace {

using namespace tarvik;

void Site(TGeoSite& s) {
  s.Latitude = 36.1 * kDegToRad;
  s.Longitude = -79.95 * kDegToRad;
  s.TimeZone = -5;
  s.HLeg = true;
}

// The sun of each hour is computed once by the simulation for all its orientations: it is set up outside the loop.
std::vector<TSunGeom> YearOfSuns(const TGeoSite& site) {
  std::vector<TSunGeom> suns;
  suns.reserve(8760);
  TSunGeom sun(site, TDate{26, 1, 1, 0, 30, 0}, true);
  for (int h = 0; h < 8760; ++h) {
    suns.push_back(sun);
    sun.IncDateMin(60);
  }
  return suns;
}

void BM_BacktrackingYear(benchmark::State& state) {
  TGeoSite site;
  Site(site);
  const std::vector<TSunGeom> suns = YearOfSuns(site);
  TPlanCapteurs plane;
  plane.FieldType = ftTrackHorizNSAxis;
  plane.SetDefaultValues();
  plane.Pitch = 5;
  plane.LargCapt = 2;
  plane.LargHaut = plane.LargBas = 0;
  plane.SetBacktracking(true);
  plane.SetSiteRef(&site);
  for (auto _ : state) {
    double sum = 0;
    for (const TSunGeom& sun : suns) {
      plane.OrientationPlanCapteursSun(sun, 1, plane.InclPlR, plane.AzPlR);
      sum += plane.PhiAxe;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_BacktrackingYear)->Unit(benchmark::kMillisecond);

void BM_DiffuseIntegralOneOrientation(benchmark::State& state) {
  TOrientParams o;
  o.InstTilt = 30 * kOrDeg;
  o.InstAzim = 10 * kOrDeg;
  TFctObjet3Var iam{nullptr, [](void*, double c, double, double) { return 1 - 0.05 * (1 / std::max(c, 0.05) - 1); }};
  for (auto _ : state) {
    // The sky (30 x 48) and ground (24 x 20) grids of a shading factor table.
    double f = TOrientCalc::IntegraleDiffus(o, 1, 30, 48, iam) + TOrientCalc::IntegraleDiffus(o, 11, 24, 20, iam);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_DiffuseIntegralOneOrientation)->Unit(benchmark::kMicrosecond);

}  // namespace
