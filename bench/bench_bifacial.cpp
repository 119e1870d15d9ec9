// The bifacial rear side: its initialisation (the sky integrals of the ground points and of the rear face, run
// once per geometry and kept for the process) and its hourly stage over a year of sun positions (what it adds to
// a simulated year), for the demo's sheds (pitch 5 m, width 2 m, 25 deg, lower edge 1.5 m) and for trackers of
// the same rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

void SetRows(TBiFacial& b, bool aTrackers) {
  b.fBifacialModelKind = aTrackers ? bmTrackers2D : bmSheds2D;
  b.GroundAlbedo = 0.25;
  b.fBiFacialityFactor = 0.7;
  b.CreateModels();
  TBiFacialShedModel* m = b.GetBifiModel();
  TOrientParams& o = m->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = aTrackers ? 0 : 25 * 0.01745329;
  m->HeightGr = 1.5;
}

// The first initialisation of the rows in the process: the sky integrals computed.
void BM_BifacialInitialisation(benchmark::State& state) {
  const bool trackers = state.range(0) != 0;
  for (auto _ : state) {
    TBiFacialInitCache::Clear();
    TBiFacial b;
    SetRows(b, trackers);
    b.SimulInitialize(false, false, true);
    benchmark::DoNotOptimize(b.RearDiffuseFact);
  }
}
BENCHMARK(BM_BifacialInitialisation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A further initialisation of the same rows (another run of the variant): the kept integrals.
void BM_BifacialInitialisationKept(benchmark::State& state) {
  const bool trackers = state.range(0) != 0;
  {
    TBiFacial first;
    SetRows(first, trackers);
    first.SimulInitialize(false, false, true);
  }
  for (auto _ : state) {
    TBiFacial b;
    SetRows(b, trackers);
    b.SimulInitialize(false, false, true);
    benchmark::DoNotOptimize(b.RearDiffuseFact);
  }
}
BENCHMARK(BM_BifacialInitialisationKept)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 8760 hours of a year at Greensboro, sun at the middle of each hour, a clear-sky-like split of the global.
std::vector<TBifacialHourIn> YearHours() {
  TGeoSite site;
  site.Latitude = 36.1 * 0.017453292519943295;
  site.Longitude = -79.95 * 0.017453292519943295;
  site.TimeZone = -5;
  TDate d{90, 1, 1, 0, 30, 0};  // 1 January 1990, 00:30
  TSunGeom sun(site, d);
  std::vector<TBifacialHourIn> hours;
  for (int h = 0; h < 8760; ++h) {
    sun.SetDate(d);
    TBifacialHourIn in;
    in.HSol = sun.HSolR;
    in.AzSol = sun.AzSolR;
    const double s = std::max(std::sin(in.HSol), 0.0);
    in.GlobH = 900 * s;
    in.DiffH = 120 * s;
    in.BeamH = in.GlobH - in.DiffH;
    in.GlobEff = in.GlobH;
    in.DifITrp = in.DiffH * 0.9;
    in.AlbTrp = in.GlobH * 0.01;
    in.Month = d.Month;
    in.HasPlane = true;
    in.InclPlR = 25 * 0.01745329;
    in.NRows = 0;
    hours.push_back(in);
    TDateAddHours(d, 1);
  }
  return hours;
}

void BM_BifacialStageYear(benchmark::State& state) {
  const bool trackers = state.range(0) != 0;
  TBiFacial b;
  SetRows(b, trackers);
  b.SimulInitialize(false, false, true);
  std::vector<TBifacialHourIn> hours = YearHours();
  if (trackers) {
    // The trackers turn toward the sun within their limits, as a run gives the hour's rotation.
    const TOrientParams& o = b.GetBifiModel()->OrientParams();
    for (TBifacialHourIn& h : hours) {
      h.InclPlR = 0;
      if (h.HSol > 0)
        h.PhiAng = TOrientCalc::PhiUnlimTrackerExt(o, ProfileAngle(h.HSol, h.AzSol, o.AxisAzim - kBifiHalfPi), true);
    }
  }
  TBifacialHourOut out;
  for (auto _ : state) {
    double sum = 0;
    for (const TBifacialHourIn& h : hours) sum += b.CalculBifacial(h, out);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BifacialStageYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
