// Sun position and Perez transposition over the 8,760 hours of a year.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_hours.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

void BM_SunPositionYear(benchmark::State& state) {
  TSunGeom sun(46.2 * kDegToRad, 6.1 * kDegToRad, 1.0, 400.0, TDate{23, 1, 1, 0, 0, 0}, true);
  for (auto _ : state) {
    double sum = 0;
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= kMonthDays[m - 1]; ++d)
        for (int h = 0; h < 24; ++h) {
          sun.SetDateHour(2023, m, d, h + 0.5);
          sum += sun.HSolR + sun.AzSolR;
        }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_SunPositionYear)->Unit(benchmark::kMicrosecond);

// The height alone at the same hours, as the clear-day search of the meteo check sums it.
void BM_SunHeightYear(benchmark::State& state) {
  TSunGeom sun(46.2 * kDegToRad, 6.1 * kDegToRad, 1.0, 400.0, TDate{23, 1, 1, 0, 0, 0}, true);
  for (auto _ : state) {
    double sum = 0;
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= kMonthDays[m - 1]; ++d)
        for (int h = 0; h < 24; ++h) {
          double height = 0;
          sun.HeightAtHour(2023, m, d, h + 0.5, height);
          sum += height;
        }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_SunHeightYear)->Unit(benchmark::kMicrosecond);

// The sun as a simulated hour places it: each hour's interval moved to the centre of its daylight part.
void BM_SunIntervalCentreYear(benchmark::State& state) {
  TSunGeom sun(36.1 * kDegToRad, -79.95 * kDegToRad, -5.0, 250.0, TDate{23, 1, 1, 0, 0, 0}, true);
  for (auto _ : state) {
    double sum = 0;
    TDate d{23, 1, 1, 0, 0, 0};
    for (int h = 0; h < 8760; ++h) {
      sum += sun.SetDateToIntervalCenter(d, 60, 0) + sun.HSolR + sun.AzSolR;
      TDateAddHours(d, 1);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_SunIntervalCentreYear)->Unit(benchmark::kMicrosecond);

// The table of a run's hours that the runs of one site share, built anew each time (its room's pages too, as in a
// process that builds it once): Greensboro's year, as the demo places it (Arg: the meteo file's time shift in
// minutes).
void BM_SunHoursYear(benchmark::State& state) {
  const TSunGeom site(36.1 * kDegToRad, -79.95 * kDegToRad, -5.0, 250.0, TDate{23, 1, 1, 0, 0, 0}, true);
  const auto shift = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const TSunHours table(site, TDate{23, 1, 1, 0, 0, 0}, TDate{23, 12, 31, 23, 0, 0}, shift);
    benchmark::DoNotOptimize(table.Hours());
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_SunHoursYear)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// A run's sun taken from the shared table hour by hour, as the year's loop takes it.
void BM_SunHoursTakeYear(benchmark::State& state) {
  const TSunGeom site(36.1 * kDegToRad, -79.95 * kDegToRad, -5.0, 250.0, TDate{23, 1, 1, 0, 0, 0}, true);
  const TSunHours table(site, TDate{23, 1, 1, 0, 0, 0}, TDate{23, 12, 31, 23, 0, 0}, 0);
  TSunGeom sun = site;
  for (auto _ : state) {
    double sum = 0;
    TDate d{23, 1, 1, 0, 0, 0};
    for (int64_t k = 0; k < 8760; ++k) {
      if (const TSunPlaced* at = table.At(k, d)) sun.TakePlaced(*at);
      sum += sun.HSolR + sun.DeclinR + sun.AngHor + sun.CosHSol + sun.AirMass + sun.fDate.Minute;
      TDateAddHours(d, 1);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_SunHoursTakeYear)->Unit(benchmark::kMicrosecond);

void BM_PerezYear(benchmark::State& state) {
  // Sun positions and clear-sky inputs prepared once; the loop times the transposition alone.
  std::vector<TTranspositionInput> hours;
  TSunGeom sun(46.2 * kDegToRad, 6.1 * kDegToRad, 1.0, 400.0, TDate{23, 1, 1, 0, 0, 0}, true);
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kMonthDays[m - 1]; ++d)
      for (int h = 0; h < 24; ++h) {
        sun.SetDateHour(2023, m, d, h + 0.5);
        TTranspositionInput in;
        const TClearSky cs = ClearSkyEsra(sun.HSolR, 400.0, 3.5, sun.SolarConst);
        in.GlobH = 0.7 * cs.Global;
        in.DiffH = DiffusHorErbs_KT(in.GlobH, KT(in.GlobH, sun.SinHSol, sun.SolarConst));
        in.SunHeight = sun.HSolR;
        in.SunAzimuth = sun.AzSolR;
        in.Tilt = 30 * kDegToRad;
        in.ExtraNormal = sun.SolarConst;
        in.AirMass = sun.AirMass;
        hours.push_back(in);
      }
  TTranspositionResult r;
  for (auto _ : state) {
    double sum = 0;
    for (const auto& in : hours) {
      TransposePerez(in, r);
      sum += r.GlobT;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hours.size()));
}
BENCHMARK(BM_PerezYear)->Unit(benchmark::kMicrosecond);

void BM_TranspositionObjectYear(benchmark::State& state) {
  // The object form as the hourly simulation drives it: one site, one sun object moved hour by hour by the
  // transposition itself, inputs set per hour.
  TGeoSite site;
  site.Latitude = 46.2 * kDegToRad;
  site.Longitude = 6.1 * kDegToRad;
  site.TimeZone = 1.0;
  site.Altitude = 400.0;
  std::vector<TDate> dates;
  std::vector<double> globH, diffH;
  TSunGeom probe(site, TDate{23, 1, 1, 0, 0, 0});
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kMonthDays[m - 1]; ++d)
      for (int h = 0; h < 24; ++h) {
        const TDate date{23, static_cast<uint8_t>(m), static_cast<uint8_t>(d), static_cast<uint8_t>(h), 30, 0};
        probe.SetDate(date);
        const TClearSky cs = ClearSkyEsra(probe.HSolR, 400.0, 3.5, probe.SolarConst);
        const double g = 0.7 * cs.Global;
        dates.push_back(date);
        globH.push_back(g);
        diffH.push_back(DiffusHorErbs_KT(g, KT(g, probe.SinHSol, probe.SolarConst)));
      }
  TSunGeom sun(site, TDate{23, 1, 1, 0, 0, 0});
  TTransposition tr;
  tr.SetGeoSite(&site);
  tr.SetSunGeom(&sun);
  tr.SetOrient(30 * kDegToRad, 0.0);
  const bool perez = state.range(0) != 0;
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < dates.size(); ++i) {
      tr.SetSkyIrrad(globH[i], diffH[i]);
      if (perez ? tr.TransposePerez(dates[i]) : tr.TransposeHay(dates[i])) sum += tr.TransposResult.GlobT;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dates.size()));
}
BENCHMARK(BM_TranspositionObjectYear)->Arg(0)->Arg(1)->ArgName("perez")->Unit(benchmark::kMicrosecond);

}  // namespace
