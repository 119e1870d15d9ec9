#pragma once
// The sun of every hour of a run, placed as the hour loop places it (SetDateToIntervalCenter over the hour, the meteo
// file's time shift included), computed once before the loop and shared read-only by every run that asks for the same
// site, hours and shift: the runs of a batch, a scan or an ageing repeat one year thousands of times, and the sun of
// an hour costs about a sixth of a whole hour of the grid system.
#include <memory>
#include <vector>

#include "site/sun_position.h"
#include "util/text/date_type.h"

namespace tarvik {

class TSunHours {
 public:
  // The hours from aFirst to aLast (included, the hour loop's steps of one hour) on the site of aSite.
  TSunHours(const TSunGeom& aSite, const TDate& aFirst, const TDate& aLast, int aTimeShiftMinutes);
  // The hours point into the table's days.
  TSunHours(const TSunHours&) = delete;
  TSunHours& operator=(const TSunHours&) = delete;
  ~TSunHours();

  // The sun of the aIndex-th hour of the table (0 for aFirst), when that hour starts at aStart; null otherwise
  // (the caller then computes it). A sun of the table's site takes it by TakePlaced.
  const TSunPlaced* At(int64_t aIndex, const TDate& aStart) const {
    if (aIndex < 0 || aIndex >= fCount) return nullptr;
    const TSunPlaced& h = fHours[static_cast<size_t>(aIndex)];
    const bool same = h.Start[0] == aStart.Year && h.Start[1] == aStart.Month && h.Start[2] == aStart.Day &&
                      h.Start[3] == aStart.Hour && aStart.Minute == fFirst.Minute && aStart.Second == fFirst.Second;
    return same ? &h : nullptr;
  }
  size_t Hours() const { return static_cast<size_t>(fCount); }
  // Whether the table was made for this site, these hours and this shift.
  bool Fits(const TSunGeom& aSite, const TDate& aFirst, const TDate& aLast, int aTimeShiftMinutes) const;

 private:
  double fLatitude, fLongitude, fTimeZone, fAltitude;
  bool fLegalTime;
  TDate fFirst, fLast;
  int fTimeShift;
  // Each hour holds what is its own (88 bytes) and points to its day.
  std::vector<TSunPlacedDay> fDays;
  // The hours' room, written once each in order (nothing cleared first), its pages populated when it is made: a year
  // is some 190 pages, each of which would fault on its first write.
  TSunPlaced* fHours = nullptr;
  size_t fRoomBytes = 0;
  int64_t fCount = 0;
};

// The table for these hours on the site of aSite (its coordinates, time zone, altitude and time base), shared with
// the runs that asked for the same before (the last few are kept), or null for a run longer than two years (it
// computes its sun hour by hour). Safe from any thread.
std::shared_ptr<const TSunHours> SharedSunHours(const TSunGeom& aSite, const TDate& aFirst, const TDate& aLast,
                                                int aTimeShiftMinutes);

}  // namespace tarvik
