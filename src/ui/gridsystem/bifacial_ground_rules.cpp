/*
 * Finds the time of day for a sun profile angle by sampling and bisection, and converts between
 * scroll positions and metres. The search takes sunrise and sunset from TSunGeom, then halves the
 * intervals where the difference from the wanted angle changes sign. No state is kept between
 * calls: the view passes in the site, month and axis limits each time.
 */
#include "ui/gridsystem/bifacial_ground_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "site/geo_site.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

constexpr double kBgTolerance = 0.0001745329;  // rad: a hundredth of a degree

TDate BgDate(int aMonth, double aHour) {
  // The upper clamp keeps the hour field below 24: 23.9997 h rounds to 86399 s, which is 23:59:59.
  const int seconds = static_cast<int>(std::lround(std::clamp(aHour, 0.0, 23.9997) * 3600));
  return MakeTDate(1990, aMonth, 21, seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

double BgProfile(const TGeoSite& aSite, int aMonth, double aHour, double aPlaneAzim) {
  const TSunGeom sun(aSite, BgDate(aMonth, aHour), aSite.HLeg);
  return ProfileAngle(sun.HSolR, sun.AzSolR, aPlaneAzim);
}

}  // namespace

double HourOfProfileAngle(const TGeoSite& aSite, int aMonth, bool aMorning, double aAngle, double aPlaneAzim) {
  const TSunGeom day(aSite, BgDate(aMonth, 12), aSite.HLeg);
  const double rise = day.HSunrise, set = day.HSunset;
  constexpr int kSamples = 20;
  std::vector<double> hours(kSamples), angles(kSamples);
  for (int k = 1; k <= kSamples; ++k) {
    // Samples sit mid-slice, so sunrise and sunset themselves are not sampled: a day from 4 h to
    // 20 h gives 4.4, 5.2, up to 19.6.
    hours[k - 1] = rise + (set - rise) / kSamples * (k - 0.5);
    angles[k - 1] = BgProfile(aSite, aMonth, hours[k - 1], aPlaneAzim);
  }
  std::vector<double> found;
  for (int k = 0; k + 1 < kSamples; ++k) {
    double h0 = hours[k], h1 = hours[k + 1], a0 = angles[k] - aAngle, a1 = angles[k + 1] - aAngle;
    if (std::fabs(a0) <= kBgTolerance) {
      found.push_back(h0);
      continue;
    }
    // A sample on the angle is taken as the next interval's start (the last one after the loop).
    if (std::fabs(a1) <= kBgTolerance || a0 * a1 > 0) continue;
    // Between two samples that bracket it: halved until the angle is within the tolerance.
    double h = h0;
    for (int i = 0; i < 60; ++i) {
      h = 0.5 * (h0 + h1);
      const double a = BgProfile(aSite, aMonth, h, aPlaneAzim) - aAngle;
      if (std::fabs(a) <= kBgTolerance) break;
      // The root stays between h0 and h1: the end whose difference has the same sign as the
      // midpoint's is the one moved.
      if ((a < 0) == (a0 < 0)) {
        h0 = h;
        a0 = a;
      } else {
        h1 = h;
      }
    }
    found.push_back(h);
  }
  if (std::fabs(angles[kSamples - 1] - aAngle) <= kBgTolerance) found.push_back(hours[kSamples - 1]);
  if (found.empty()) return aMorning ? rise : set;
  if (found.size() == 1 || aMorning) return found.front();
  // Hours were added in rising order, so this is the second crossing of the day.
  return found[1];
}

double GroundPointOfScroll(int aPosition, int aMaximum, double aLow, double aUp) {
  // aLow counts only in the length: on an axis from -5 to 15 m, position 50 of 200 gives 5 m.
  return aMaximum > 0 ? (aUp - aLow) * aPosition / aMaximum : 0.0;
}

int ScrollOfGroundPoint(double aX, int aMaximum, double aLow, double aUp) {
  const double range = aUp - aLow;
  return std::fabs(range) < 1e-12 ? 0 : static_cast<int>(std::lround(aX * aMaximum / range));
}

}  // namespace tarvik::ui
