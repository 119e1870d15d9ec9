/*
 * Tries rising decimal counts until rounding reproduces the value; a profile takes the largest
 * count among its points.
 */
#include "components/io/held_decimals.h"

#include <algorithm>
#include <cmath>

#include "util/math/profile.h"

namespace tarvik {

int32_t DecimalsHolding(double x, int32_t aMin, int32_t aMax) {
  // NaN or infinity would fail each comparison below and yield aMax.
  if (!std::isfinite(x)) return aMin;
  double scale = std::pow(10.0, aMin);
  // From aMin 2, 4.875 rounds to 4.88 and fails, so 3 is returned; the tolerance turns relative
  // above 1.
  for (int32_t d = aMin; d < aMax; ++d, scale *= 10.0)
    if (std::fabs(std::round(x * scale) / scale - x) <= 1e-9 * std::max(1.0, std::fabs(x))) return d;
  return aMax;
}

int32_t ProfileDecimalsHolding(const TProfile* aProfile, bool aOfX, int32_t aMin, int32_t aMax) {
  int32_t d = aMin;
  if (aProfile == nullptr) return d;
  for (const TProfilePoint& p : aProfile->Pts) d = std::max(d, DecimalsHolding(aOfX ? p.X : p.Y, aMin, aMax));
  return d;
}

}  // namespace tarvik
