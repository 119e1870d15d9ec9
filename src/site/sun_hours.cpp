#include "site/sun_hours.h"

#include <algorithm>
#include <mutex>

#include "util/text/dates.h"

namespace tarvik {

namespace {

// Two leap years and a day: a longer run is left to compute its sun, rather than hold a table of its size.
constexpr int64_t kMaxHours = 2 * 8784 + 24;
// The tables kept for later runs, at most this many hours together (each hour's sun takes about 90 bytes).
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
  static_assert(sizeof(TSunPlaced) <= 88, "an hour of the table grew");
  const int64_t n = std::max<int64_t>(HourCount(aFirst, aLast), 0);
  if (n == 0) return;
  TSunGeom sun(aSite.Latitude, aSite.Longitude, aSite.TimeZone, aSite.Altitude, aFirst, aSite.LegalTime);
  TDate start = aFirst;
  if (aTimeShiftMinutes != 0) TDateAddMinutes(start, aTimeShiftMinutes);
  // Each hour points to its day: the days' room is reserved for the most the hours can span, never moved.
  fDays.reserve(static_cast<size_t>(n / 24 + 2));
  fHours.reserve(static_cast<size_t>(n));
  TDate d = aFirst;
  for (int64_t k = 0; k < n; ++k) {
    if (k > 0) {
      // One hour on, as TDateAddHours steps (and the shifted start as SetDateToIntervalCenter shifts it).
      if (d.Hour < 23)
        ++d.Hour;
      else
        TDateAddHours(d, 1);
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
      nd.SolarConst = sun.SolarConst;
      nd.HSolSunrise = sun.HSolSunrise;
      nd.HSolSunset = sun.HSolSunset;
      nd.DayLatitude = sun.fDayLatitude;
      nd.DayLongitude = sun.fDayLongitude;
      nd.DayEqTime = sun.fDayEqTime;
      fDays.push_back(nd);
      day = &fDays.back();
    }
    sun.SetDayHour(start, year, hour);
    const TDate& at = sun.fDate;
    const bool offDay = !day->ValidDay || at.Year != start.Year || at.Month != start.Month || at.Day != start.Day;
    const auto flags = static_cast<uint8_t>((sun.fNightInterval ? TSunPlaced::kNight : 0) |
                                            (offDay ? TSunPlaced::kOffDay : 0));
    fHours.push_back({hour, sun.DeclinR, sun.EqTime, sun.HSolR, sun.SinHSol, sun.AzSolR, sun.SinAzSol, sun.CosAzSol,
                      sun.RelAirMass, day, {d.Year, d.Month, d.Day, d.Hour}, {at.Hour, at.Minute, at.Second}, flags});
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
