#include "site/sun_hours.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "util/text/dates.h"

namespace tarvik {

namespace {

// Two leap years and a day: a longer run is left to compute its sun, rather than hold a table of its size.
constexpr int64_t kMaxHours = 2 * 8784 + 24;
// The tables kept for later runs, at most this many hours together (each hour's sun takes about 80 bytes).
constexpr size_t kKeptHours = 4 * 8784;

// The hour steps from aFirst to aLast, as the loop counts them, or -1 beyond kMaxHours.
int64_t HourCount(const TDate& aFirst, const TDate& aLast) {
  TDate d = aFirst;
  for (int64_t n = 1; n <= kMaxHours; ++n) {
    if (CompareTDate(d, aLast, 4) >= 0) return n;
    TDateAddHours(d, 1);
  }
  return -1;
}

}  // namespace

TSunHours::TSunHours(const TSunGeom& aSite, const TDate& aFirst, const TDate& aLast, int aTimeShiftMinutes)
    : fLatitude(aSite.Latitude),
      fLongitude(aSite.Longitude),
      fTimeZone(aSite.TimeZone),
      fAltitude(aSite.Altitude),
      fLegalTime(aSite.LegalTime),
      fFirst(aFirst),
      fLast(aLast),
      fTimeShift(aTimeShiftMinutes) {
  static_assert(sizeof(TSunPlaced) <= 72, "an hour of the table grew");
  const int64_t n = std::max<int64_t>(HourCount(aFirst, aLast), 0);
  if (n == 0) return;
  TSunGeom sun(aSite.Latitude, aSite.Longitude, aSite.TimeZone, aSite.Altitude, aFirst, aSite.LegalTime);
  TDate start = aFirst;
  if (aTimeShiftMinutes != 0) TDateAddMinutes(start, aTimeShiftMinutes);
  TDate end = aLast;
  if (aTimeShiftMinutes != 0) TDateAddMinutes(end, aTimeShiftMinutes);
  // The days of the sun's motion the hours evaluate: from the first day's to the last day's, with a day or two to
  // spare for the time zone and the hour's centre (one outside would be computed by the sun that takes the hour).
  const auto motionDay = [](const TDate& aDay) {
    return std::floor(JulianDay(FullYear(aDay.Year), aDay.Month, aDay.Day, 0.0) - 2451545.0);
  };
  const double firstPoly = motionDay(start) - 2;
  const double polyDays = std::clamp(motionDay(end) + 3 - firstPoly + 1, 1.0, static_cast<double>(n / 24 + 8));
  fPolys.resize(static_cast<size_t>(polyDays));
  // Each hour points to its day: the days' room is reserved for the most the hours can span, never moved.
  fDays.reserve(static_cast<size_t>(n / 24 + 2));
  fHours.reserve(static_cast<size_t>(n));
  const auto keepPolys = [&] {
    for (int slot = 0; slot < 2; ++slot) {
      const double day = sun.fDayCoords.HeldDay(slot);
      const double i = day - firstPoly;
      if (!(i >= 0 && i < polyDays)) continue;
      TSunDayPoly& p = fPolys[static_cast<size_t>(i)];
      if (p.N != day) p = sun.fDayCoords.DayPoly(day);
    }
  };
  TDate d = aFirst;
  for (int64_t k = 0; k < n; ++k) {
    if (k > 0) {
      // One hour on, as TDateAddHours steps (and the shifted start as SetDateToIntervalCenter shifts it).
      if (d.Hour < 23) ++d.Hour; else TDateAddHours(d, 1);
      start = d;
      if (aTimeShiftMinutes != 0) TDateAddMinutes(start, aTimeShiftMinutes);
    }
    const int year =
        start.Year < 80 ? 2000 + start.Year : start.Year < 100 ? 1900 + start.Year : FullYear(start.Year);
    double hour;
    (void)sun.IntervalCentre(start, year, 60, hour);
    const TSunPlacedDay* day = fDays.empty() ? nullptr : &fDays.back();
    if (day == nullptr || day->DayKey != sun.fDayKey) {
      if (fDays.size() == fDays.capacity()) break;  // never: the later hours are then computed by the loop
      TSunPlacedDay nd;
      nd.Day = start;
      nd.Day.Hour = nd.Day.Minute = nd.Day.Second = 0;
      nd.FullYear = year;
      nd.DayKind = sun.DayKind;
      nd.DayKey = sun.fDayKey;
      nd.DayLegal = sun.fDayLegal;
      nd.ValidDay = TSunGeom::CalendarDay(start);
      nd.Jd0 = JulianDay(year, start.Month, start.Day, 0.0);
      nd.SolarConst = sun.SolarConst;
      nd.HSolSunrise = sun.HSolSunrise;
      nd.HSolSunset = sun.HSolSunset;
      nd.DayLatitude = sun.fDayLatitude;
      nd.DayLongitude = sun.fDayLongitude;
      nd.DayEqTime = sun.fDayEqTime;
      nd.Polys = fPolys.data();
      nd.NPolys = static_cast<int>(polyDays);
      fDays.push_back(nd);
      day = &fDays.back();
    }
    sun.Compute(year, start.Month, start.Day, hour, false);
    keepPolys();
    fHours.push_back({hour, sun.HSolR, sun.SinHSol, sun.AzSolR, sun.SinAzSol, sun.CosAzSol, sun.RelAirMass, day, d,
                      sun.fNightInterval});
  }
}

bool TSunHours::Fits(const TSunGeom& aSite, const TDate& aFirst, const TDate& aLast, int aTimeShiftMinutes) const {
  return fLatitude == aSite.Latitude && fLongitude == aSite.Longitude && fTimeZone == aSite.TimeZone &&
         fAltitude == aSite.Altitude && fLegalTime == aSite.LegalTime && fFirst == aFirst && fLast == aLast &&
         fTimeShift == aTimeShiftMinutes;
}

std::shared_ptr<const TSunHours> SharedSunHours(const TSunGeom& aSite, const TDate& aFirst, const TDate& aLast,
                                                int aTimeShiftMinutes) {
  static std::mutex lock;
  static std::vector<std::shared_ptr<const TSunHours>> kept;  // the most recently asked last
  const auto find = [&]() -> std::shared_ptr<const TSunHours> {
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if ((*it)->Fits(aSite, aFirst, aLast, aTimeShiftMinutes)) {
        std::shared_ptr<const TSunHours> t = *it;
        kept.erase(it);
        kept.push_back(t);
        return t;
      }
    return nullptr;
  };
  {
    const std::lock_guard<std::mutex> g(lock);
    if (auto t = find()) return t;
  }
  if (HourCount(aFirst, aLast) < 0) return nullptr;
  // Built outside the lock: runs on other sites go on meanwhile (two runs of one site may both build it once).
  auto table = std::make_shared<const TSunHours>(aSite, aFirst, aLast, aTimeShiftMinutes);
  const std::lock_guard<std::mutex> g(lock);
  if (auto t = find()) return t;
  kept.push_back(table);
  size_t hours = 0;
  for (const auto& t : kept) hours += t->Hours();
  while (kept.size() > 1 && hours > kKeptHours) {
    hours -= kept.front()->Hours();
    kept.erase(kept.begin());
  }
  return table;
}

}  // namespace tarvik
