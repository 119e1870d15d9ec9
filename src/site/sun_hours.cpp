#include "site/sun_hours.h"

#include <algorithm>
#include <mutex>

#include "util/text/dates.h"

namespace tarvik {

namespace {

// Two leap years and a day: a longer run is left to compute its sun, rather than hold a table of its size.
constexpr int64_t kMaxHours = 2 * 8784 + 24;
// The tables kept for later runs, at most this many hours together (each hour's sun takes about 220 bytes).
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
  const int64_t n = std::max<int64_t>(HourCount(aFirst, aLast), 0);
  fStarts.reserve(static_cast<size_t>(n));
  fSuns.reserve(static_cast<size_t>(n));
  TSunGeom sun(aSite.Latitude, aSite.Longitude, aSite.TimeZone, aSite.Altitude, aFirst, aSite.LegalTime);
  TDate d = aFirst;
  for (int64_t k = 0; k < n; ++k) {
    (void)sun.SetDateToIntervalCenter(d, 60, aTimeShiftMinutes);
    fStarts.push_back(d);
    fSuns.push_back(sun.Placed());
    TDateAddHours(d, 1);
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
