/*
 * Plain functions without shared state: two turn a camera into observer values within the edit's
 * limits, one picks the lowest tilt from the plane kind and the classes of the selected objects.
 */
#include "shading/editing/tool_panel_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shading/objects/shd_field.h"
#include "util/math/math_angles.h"

namespace tarvik {

double ClipObserverDistance(double aDistance) {
  // std::clamp would return a NaN unchanged, since both of its comparisons fail.
  if (!(aDistance == aDistance)) return 0.1;  // NaN
  return std::clamp(aDistance, 0.1, 20000.0);
}

TObserverValues ObserverFromCamera(TVector3f aPosition, TVector3f aTarget) {
  TObserverValues r;
  const double vx = double(aPosition.x) - aTarget.x, vy = double(aPosition.y) - aTarget.y,
               vz = double(aPosition.z) - aTarget.z;
  const double len = std::sqrt(vx * vx + vy * vy + vz * vz);
  r.Distance = len;
  // With camera and target at one point there is no direction, so 0 replaces 0/0.
  r.Height = len <= 1e-9 ? 0.0 : std::asin(std::clamp(vz / len, -1.0, 1.0));
  // Measured from X towards Y; kept in (-pi, pi] so that the shown value lies within the edit's limits.
  r.Azimuth = (vx == 0 && vy == 0) ? 0.0 : NormAngle(std::atan2(vy, vx), 1);
  return r;
}

double TiltEditMinimum(TFieldType aPlaneKind, const std::vector<const TShdObject*>& aSelected) {
  constexpr double deg = std::numbers::pi / 180;
  if (aPlaneKind == ftSeasonalTilt) return -20 * deg;
  bool anyField = false, allAxisTrackers = true;
  for (const TShdObject* o : aSelected) {
    const auto* f = dynamic_cast<const TShdField*>(o);
    if (f == nullptr) {
      allAxisTrackers = false;
      continue;
    }
    anyField = true;
    const TFieldType k = f->FieldType();
    if (k != ftTrackHorizNSAxis && k != ftTrackTiltedAxis) allAxisTrackers = false;
  }
  // A non-field only counts beside a field: alone it gives -90 degrees, together with a tracker it
  // gives 0.
  return (!anyField || allAxisTrackers) ? -90 * deg : 0.0;
}

}  // namespace tarvik
