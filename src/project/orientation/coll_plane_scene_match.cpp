// Agreement between a collector plane and the trackers of a near-shading scene: the shading scene checks that the
// trackers it draws are the ones the variant simulates, and tells the user the first thing that differs.
#include <cmath>

#include "base/environment/params.h"
#include "project/orientation/coll_plane.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kDeg = kOrDeg;
constexpr uint32_t Bit(int b) { return 1u << b; }
bool IsNSAxisKind(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis; }
}  // namespace

uint32_t TPlanCapteurs::CompareParams(const TPlanCapteurs& aScene, double aDAzimut1, double aDAzimut2,
                                      std::string& bErrorStr, uint32_t aCalculMask) const {
  bErrorStr.clear();
  // Comments, backtracking as a kind flag, the default tilt and the transposition model are not the scene's
  // business.
  const uint32_t mask = 0xFFFFu & ~(Bit(0) | Bit(3) | Bit(9) | Bit(11));
  uint32_t r = IsEqual(aScene, aCalculMask, true) & mask;
  // A horizontal north-south axis is a tilted axis of tilt 0: the two kinds agree.
  if (IsNSAxisKind(FieldType) && IsNSAxisKind(aScene.FieldType)) r &= ~Bit(1);

  const double tol = GlobalParams().GetVal(pi_AxisAzimDiffShd, 1.0) * kDeg;
  std::string diffText;
  if ((aCalculMask & Bit(17)) != 0 && FieldType != ftTrackVertAxis && FieldType != ftTrackTwoAxis) {
    const bool given1 = aDAzimut1 != kNoAzimuth, given2 = aDAzimut2 != kNoAzimuth;
    if (given1 && !given2 && std::fabs(aDAzimut1 - aScene.AzimAxe) > tol) {
      diffText = ReStr((aDAzimut1 - aScene.AzimAxe) / kDeg, 0, 1);
      r |= Bit(17);
    }
    if (given1 && given2 && std::fabs(aDAzimut1 - aDAzimut2) > tol) {
      diffText = ReStr((aDAzimut1 - aDAzimut2) / kDeg, 0, 1);
      r |= Bit(17);
    }
    // The axis azimuth is judged above with the scene's tolerance; only a differing axis tilt still counts.
    const bool tiltKinds = IsNSAxisKind(FieldType) || FieldType == ftTrackFrameNS;
    if (!(tiltKinds && std::fabs(InclAxe - aScene.InclAxe) > 0.1 * kDeg)) r &= ~Bit(5);
  }
  if (r == 0) return 0;

  const auto has = [r](int b) { return (r & Bit(b)) != 0; };
  const bool tracking = IsTracking();
  if (has(1)) {
    bErrorStr = T("FieldsNotSameKind");
  } else if (has(2)) {
    bErrorStr = T("NbOrientNotIdentical", toPointAfter);
  } else if (has(4) && !tracking) {
    bErrorStr = T("OrientDifferent", toPointAfter);
  } else if (has(5) && FieldType == ftTrackVertAxis) {
    bErrorStr = T("PlaneTiltMatch", toPointAfter);
  } else if (has(17)) {
    bErrorStr = T("AxisAzimsDiffXX_TooHigh", {diffText}, toPointAfter);
  } else if (has(5)) {
    bErrorStr = T("AxisOrientMatch", toPointAfter);
  } else if (has(6)) {
    bErrorStr = T("StrokesMatch", toPointAfter);
  } else if (has(12)) {
    bErrorStr = "The central gaps don't match.";
  } else if (has(7) && (FieldType == ftSheds || FieldType == ftSunShields)) {
    bErrorStr = T("ShedsParamsDontMatch", toPointAfter);
  } else if (has(7) && IsBacktracking()) {
    bErrorStr = T("BackTrParamsDontMatch", toPointAfter);
  } else if (has(7)) {
    // Row geometry matters to the scene only for sheds or backtracking.
    r &= ~Bit(7);
  } else if (has(8) && tracking) {
    bErrorStr = T("TrackingAzimuthDontMatch", toPointAfter);
  } else {
    r = 0;
  }
  return r;
}

}  // namespace tarvik
