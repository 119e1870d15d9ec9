#include "site/sun_hours.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "util/core/filled_room.h"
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
  int64_t n = 1;
  while (n <= kMaxHours) {
    if (CompareTDate(d, aLast, 4) >= 0) return n;
    // A day before the last one's: its later hours all come before the last too, the count goes to the next day.
    const int steps = d.Hour < 24 && CompareTDate(d, aLast, 3) < 0 ? 24 - d.Hour : 1;
    n += steps;
    TDateAddHours(d, steps);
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
  // Each hour points to its day: the days' room is reserved for the most the hours can span, never moved.
  fDays.reserve(static_cast<size_t>(n / 24 + 2));
  const size_t bytes = static_cast<size_t>(n) * sizeof(TSunPlaced);
  void* room = TakeFilledRoom(bytes);
  if (room == nullptr) throw std::bad_alloc();
  fHours = static_cast<TSunPlaced*>(room);
  fRoomBytes = bytes;
  fCount = sun.PlaceHours(aFirst, n, aTimeShiftMinutes, fDays, fHours);
}

TSunHours::~TSunHours() {
  GiveBackFilledRoom(fHours, fRoomBytes);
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
