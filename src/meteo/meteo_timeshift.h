#pragma once
// The sun of a meteo object's site as the hourly meteo computations need it: the middle of the sunny part of an
// interval, the extraterrestrial irradiance and the clear-sky irradiance there. The time labels of the data are
// the site's time (legal time when the site works in legal time, else solar time).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/sun_position.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;

// A folder where the clear-sky daily sums of the clear-day search (the greater part of a meteo check) are kept
// from one process to the next, one small file a site and period; aStamp names the program's build, whose sums
// those are (a file of another stamp is not used). An empty folder keeps them in the process only, as before any
// call. Set at start-up, before other threads search; a new setting forgets the sums the process kept.
void SetClearSkyDaysCache(const std::string& aFolder, uint64_t aStamp);

// The most a clear-sky day can give a horizontal square metre, kWh/m2: more than the sun does above the atmosphere
// anywhere (13.4 at a pole at the solstice nearest the perihelion: 1406 W/m2 at 23.44 degrees for 24 hours).
inline constexpr double kClearSkyDayMaxkWh = 15.0;

// The sums a clear-sky cache file holds, read from its bytes: they are used only when the bytes are exactly a
// marker word, aKeyWords, aNDays sums and the hash of all that, and every sum is one a day can have (0 to
// kClearSkyDayMaxkWh); a file of another key, cut, long, damaged or of impossible sums gives nothing (and is
// computed again).
std::optional<std::vector<double>> DecodeClearSkyDaysFile(std::string_view aBytes,
                                                          const std::vector<uint64_t>& aKeyWords, int aNDays);

// Linke turbidity used when the site has no monthly values (a mid-latitude yearly mean of rural sites).
inline constexpr double kDefaultLinkeTurbidity = 3.5;

class TMeteoSun {
 public:
  explicit TMeteoSun(const TGeoSite& aSite);

  // Sets the sun at the middle of the sunny part of the interval of aIntervMinutes from aDate, moved by
  // aTimeShiftMinutes. Returns the sunny minutes (IntervS): 0 for an interval wholly at night. The hourly meteo
  // computations keep this sun apart from the site they read (several threads check the data of one site), and
  // their hours are labelled by the start of the interval, as the data files and the sun table of a run hold them.
  double MilieuIntervSol(const TDate& aDate, int aIntervMinutes, int aTimeShiftMinutes);
  // Moves the current sun date by minutes.
  void MoveMinutes(int aMinutes) { fSun.IncDateMin(aMinutes); }

  const TDate& DateMI() const { return fSun.fDate; }
  double HSolR() const { return fSun.HSolR; }
  double SinHSol() const { return fSun.SinHSol; }
  double AzSolR() const { return fSun.AzSolR; }
  // Extraterrestrial normal irradiance of the current day, W/m2.
  double CteSolaire() const { return fSun.SolarConst; }
  const TSunGeom& Sun() const { return fSun; }

  // Clear-sky global horizontal irradiance at the current sun, W/m2, with the site's turbidity of the month
  // (aLinke within pi_LinkeTurbidityMin..pi_LinkeTurbidityMax replaces it).
  double GlobalCielClairHor(double aLinke = 0.0) const;
  // Clear-sky daily global horizontal irradiation of the day of aDate, MJ/m2: the irradiance at the middles of
  // aSteps equal parts of the time from sunrise to sunset. The clear-day search of the meteo check and its kept
  // daily sums rest on this sampling (the site's own GlobalCielClairJour samples about noon in solar time).
  double GlobalCielClairJour(const TDate& aDate, int aSteps);
  // The site's Linke turbidity of a month (the default value when the site has none).
  double LinkeOfMonth(int aMonth) const;

 private:
  const TGeoSite& fSite;
  TSunGeom fSun;
};

// The shift in minutes of one day's measured hourly global horizontal irradiances (W/m2, hours 0..23 of the day)
// against the clear-sky irradiances of the same day. clearSky(i, s) gives the clear-sky irradiance at the middle
// of the sunny part of hour i moved by s minutes; iCS is the hour of the clear-sky maximum. 0 when no shift can
// be found.
template <class ClearSky>
int DayTimeShift(const double (&aValues)[24], int iCS, ClearSky&& clearSky) {
  int iMax = 0;
  for (int i = 1; i < 24; ++i)
    if (aValues[i] > aValues[iMax]) iMax = i;
  if (iMax == 0) return 0;
  if (std::abs(iMax - iCS) >= 3) return (iCS - iMax) * 60;
  const double vMax = aValues[iMax];
  int iLow = -1, iHigh = -1;
  for (int i = 0; i <= iMax; ++i) {
    if (iLow < 0 && aValues[i] > 0.15 * vMax) iLow = i;
    if (aValues[i] < 0.9 * vMax) iHigh = i;
  }
  if (iLow < 0 || iHigh < 0) return 0;
  int iPM = 0;
  double best = 10000.0;
  for (int i = iMax; i < 24; ++i) {
    const double d = std::fabs(aValues[i] - aValues[iHigh]);
    if (d < best) {
      best = d;
      iPM = i;
    }
  }
  if (iPM == 0) return 0;
  const int iEnd = std::min(iPM + (iHigh - iLow), 23);
  const int n = std::max(2 * (iHigh - iLow + 1), 1);
  // Morning hours count with their sign, afternoon hours with the opposite one: a measured curve later than the
  // model gives a negative mismatch.
  auto mismatch = [&](int s) {
    double sum = 0.0;
    for (int i = iLow; i <= iEnd; ++i) {
      if (i > iHigh && i < iPM) continue;
      const double sign = i <= iMax ? 1.0 : -1.0;
      sum += sign * (aValues[i] - clearSky(i, s));
    }
    return sum / n;
  };
  const double m0 = mismatch(0);
  if (m0 == 0.0) return 0;
  const int dir = m0 > 0 ? 1 : -1;
  double bestAbs = std::fabs(m0);
  int result = 0;
  int s = 0;
  while (true) {
    s += dir;
    const double m = mismatch(s);
    if (std::fabs(m) < bestAbs) {
      bestAbs = std::fabs(m);
      result = s;
    }
    if (m * dir < 0 || std::abs(s) > 80) break;
  }
  return result;
}

}  // namespace tarvik
