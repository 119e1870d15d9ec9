/*
 * Turns a tracker row's sizes, origin type and spacing into points, and carries points between the
 * flat layout and the tracking position. The two coordinate functions mirror each other: both
 * resolve the table number the same way and take the table's step from TrackerTableOffset, and the
 * backward one undoes the forward one's moves from last to first, so a changed angle, shift or
 * sign has to change in both. Their angles arrive in TTrackerAngles, which TrackerDemandedAngles
 * fills for some kinds only. Separate functions convert between spacing and ground coverage ratio.
 */
#include "shading/fields/tracker_geometry.h"

#include <cmath>

#include "util/math/math_angles.h"

namespace tarvik {

namespace {

constexpr double kTrackerGeomHalfPi = 1.57079633;
constexpr double kTrackerGeomAxisDrop = 0.021;  // the axis drawn just under the tables

// Kinds found neither here nor in TrackerGeomAxisAlongX make TrackerAxisPoints return false, so a
// new kind with a drawn axis must join one of the two.
bool TrackerGeomAxisAlongY(TFieldType k) {
  return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW;
}
bool TrackerGeomAxisAlongX(TFieldType k) {
  return k == ftTrackHorizAxis || k == ftTrackSunShield || k == ftTrackFrameNS;
}
bool TrackerGeomOriginMidLength(int t) { return t == 2 || t == 5 || t == 7; }

// The whole shift of table n between the flat layout and the tracking position: its offset from table 1 and, for the
// E-W frame, the frame centred on its axis with the tables AxisPosY away from it.
TPoint3D TrackerGeomShift(const TTrackerShape& s, const TTrackerAngles& a, int n) {
  const TVector3f t = TrackerTableOffset(s, n);
  TPoint3D p(t.x, t.y, t.z);
  if (s.Kind == ftTrackFrameEW)
    p.Translation(true, TPoint3D(-(s.NTablesInArray - 1) * s.PitchEW / 2, a.AxisPosY * std::sin(a.InclFrR),
                                 a.AxisPosY * std::cos(a.InclFrR)));
  return p;
}

// The shields were moved one step away from the origin at construction: their table n sits at step n + 1.
int TrackerGeomTableNo(TFieldType k, int n) {
  // The step is added before the clamp, so shield number 0 becomes table 1 with no offset and
  // shield number 1 lands a full pitch away.
  if (k == ftTrackSunShield) ++n;
  return n < 1 ? 1 : n;
}

}  // namespace

bool TrackerIsCentralGapAllowed(const TTrackerShape& s, int aNNod) {
  if (s.Kind != ftTrackHorizNSAxis && s.Kind != ftTrackTiltedAxis) return false;
  if (!TrackerGeomOriginMidLength(s.TypeOrigine)) return false;
  // Side bands that differ by a millimetre or more would put the middle of the table off the
  // middle of its active area, where the gap has to lie.
  if (std::fabs(s.Cadre[0] - s.Cadre[2]) >= 0.001) return false;
  if (s.DefinedByModules) {
    // Only -1 falls back to NModInHeight; 0 counts as even and passes.
    const int n = aNNod == -1 ? s.NModInHeight : aNNod;
    if (n % 2 != 0) return false;
  }
  return true;
}

bool TrackerIsCentralGapDefined(const TTrackerShape& s, int aNNod) {
  return TrackerIsCentralGapAllowed(s, aNNod) && s.CentralGap > 1e-9;
}

int TrackerNVerticesByTable(const TTrackerShape& s, int aNNod) {
  switch (s.Kind) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      // The four extra points are the corners that TrackerCentralGapPoints delivers, and both rest
      // on the same gap test. That function always passes -1, so the two agree only when aNNod is
      // -1 or leads to the same answer as NModInHeight.
      return TrackerIsCentralGapDefined(s, aNNod) ? 14 : 10;
    case ftTrackHorizAxis:
    case ftTrackVertAxis:
    case ftTrackSunShield:
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      return 10;
    case ftTrackTwoAxis:
      return 8;
    default:
      return 0;
  }
}

bool TrackerAxisPoints(const TTrackerShape& s, double aDInclin, double aBaseSlope, TVector3f& aP9, TVector3f& aP10) {
  const int o = s.TypeOrigine;
  if (TrackerGeomAxisAlongY(s.Kind)) {
    const double wt = s.Wt();
    // Origins 1 to 3 put y = 0 on the lower edge, 4 to 6 on the upper edge and 7 in the middle.
    // With a full width of 4 m the axis runs 0 to 4, -4 to 0 or -2 to 2 before the half-turn,
    // which flips the signs.
    const double y1 = (o >= 4 && o <= 6) ? -wt : o == 7 ? -wt / 2 : 0.0;
    const double y2 = (o >= 1 && o <= 3) ? wt : o == 7 ? wt / 2 : 0.0;
    aP9 = {0.0f, float(y1), float(kTrackerGeomAxisDrop)};
    aP10 = {0.0f, float(y2), float(kTrackerGeomAxisDrop)};
    RotateVertexAroundZ(aP9, M_PI);
    RotateVertexAroundZ(aP10, M_PI);
    return true;
  }
  if (TrackerGeomAxisAlongX(s.Kind)) {
    const double lt = s.Lt();
    const double x1 = TrackerGeomOriginMidLength(o) ? -lt / 2 : (o == 3 || o == 6) ? -lt : 0.0;
    const double x2 = (o == 1 || o == 4) ? lt : TrackerGeomOriginMidLength(o) ? lt / 2 : 0.0;
    aP9 = {float(x1), 0.0f, float(kTrackerGeomAxisDrop)};
    aP10 = {float(x2), 0.0f, float(kTrackerGeomAxisDrop)};
    // Rotations do not commute: the half-turn comes first, then the tilt, then the base slope. The
    // axes along y get the half-turn alone.
    for (TVector3f* p : {&aP9, &aP10}) {
      RotateVertexAroundZ(*p, M_PI);
      RotateVertexAroundX(*p, aDInclin);
      if (std::fabs(aBaseSlope) > 1e-9) RotateVertexAroundY(*p, aBaseSlope);
    }
    return true;
  }
  return false;
}

bool TrackerCentralGapPoints(const TTrackerShape& s, std::array<TVector3f, 4>& aPts) {
  if (!TrackerIsCentralGapDefined(s, -1)) return false;
  const double g2 = s.CentralGap / 2, wt = s.Wt();
  // Lower and upper edges of the active area, by the origin (a gap needs one on the middle line of the length).
  const double yb = s.TypeOrigine == 5   ? -(s.LargShed + s.Cadre[3])
                    : s.TypeOrigine == 7 ? -wt / 2 + s.Cadre[1]
                                         : s.Cadre[1];
  // Only the inactive bands separate these edges from the table's. With LargShed 4 and bands of
  // 0.1, origin 2 gives 0.1 to 4.1, origin 5 gives -4.1 to -0.1 and origin 7 gives -2 to 2.
  const double yt = s.TypeOrigine == 5   ? -s.Cadre[3]
                    : s.TypeOrigine == 7 ? wt / 2 - s.Cadre[3]
                                         : s.LargShed + s.Cadre[1];
  aPts = {TVector3f{float(-g2), float(yb), 0.0f}, TVector3f{float(-g2), float(yt), 0.0f},
          TVector3f{float(g2), float(yb), 0.0f}, TVector3f{float(g2), float(yt), 0.0f}};
  for (TVector3f& p : aPts) RotateVertexAroundZ(p, M_PI);
  return true;
}

bool TrackerDemandedAngles(TFieldType aKind, double aPhiSuiv, double aTiltSuiv, double aDAzimut, double aInclMin,
                           double aSgnLat, TTrackerAngles& a) {
  // Only the three PlanSuiv angles are written; the axis and frame angles in a keep what the
  // caller put there.
  switch (aKind) {
    case ftTrackHorizAxis:
    case ftTrackSunShield:
      a.InclPlanSuiv = aTiltSuiv;
      a.AzimPlanSuiv = aPhiSuiv;
      a.PhiPlanSuiv = aTiltSuiv;
      return true;
    case ftTrackVertAxis:
      a.InclPlanSuiv = aInclMin;
      a.AzimPlanSuiv = NormAngle(aPhiSuiv - aDAzimut, 1) * aSgnLat;
      a.PhiPlanSuiv = aPhiSuiv;
      return true;
    case ftTrackTwoAxis:
      a.InclPlanSuiv = aTiltSuiv;
      a.AzimPlanSuiv = NormAngle(aPhiSuiv - aDAzimut, 1) * aSgnLat;
      a.PhiPlanSuiv = 0;
      return true;
    default:
      return false;
  }
}

TVector3f TrackerTableOffset(const TTrackerShape& s, int n) {
  // The step the construction lays the tables out with (the shed field's): on sloping ground a row side by side
  // east-west rises along its own pitch too, so that the turn into the tracking position leaves that rise alone.
  const double k = n - 1;
  // Angle of the row's direction from the N-S line, folded into 0 to 90 degrees so that the signs
  // of the pitches do not matter. It shares the slope between the axes: a pure N-S pitch of 10 at
  // slope 0.1 gives y = -9.95 and z = 1.00 for table 2, a pure E-W one x = 9.95 with the same
  // rise.
  double a = std::fabs(std::atan2(s.PitchEW, s.PitchNS));
  if (a > M_PI / 2) a = M_PI - a;
  const double sl = s.PitchSlope;
  return {float(k * s.PitchEW * std::cos(sl * std::sin(a))), float(-k * s.PitchNS * std::cos(sl * std::cos(a))),
          float(k * std::hypot(s.PitchEW, s.PitchNS) * std::sin(sl))};
}

void TrackerCoord2DToSuiv(const TTrackerShape& s, const TTrackerAngles& a, TVector3f& v, int aNoShed) {
  const int n = TrackerGeomTableNo(s.Kind, aNoShed);
  const TVector3f t = TrackerTableOffset(s, n);
  // Taking the step off first makes the table turn about its own origin; with the offset left in,
  // table n would swing around table 1.
  v = {v.x - t.x, v.y - t.y, v.z - t.z};
  switch (s.Kind) {
    case ftTrackHorizAxis:
    case ftTrackSunShield:
    case ftTrackTwoAxis:
      RotateVertexAroundX(v, a.InclPlanSuiv);
      RotateVertexAroundZ(v, a.AzimPlanSuiv);
      break;
    case ftTrackFrameNS:
      RotateVertexAroundX(v, a.InclModR);
      RotateVertexAroundY(v, a.PhiPlanSuiv);
      break;
    case ftTrackFrameEW:
      // Exchanging y and z with both signs flipped is its own inverse, which is why the way back
      // ends with the same exchange.
      v = {v.x, -v.z, -v.y};
      RotateVertexAzimTilt(v, a.PhiPlanSuiv, kTrackerGeomHalfPi - a.InclFrR);
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      v = {v.x, -v.z, -v.y};
      RotateVertexAzimTilt(v, a.PhiPlanSuiv, kTrackerGeomHalfPi - a.InclAxe);
      RotateVertexAroundZ(v, a.AzimAxe * a.SgnLatProjet);
      break;
    default:
      break;
  }
  v = {v.x + t.x, v.y + t.y, v.z + t.z};
  if (s.Kind == ftTrackFrameNS) {
    // Done after the offset is back, so the whole row tilts as one body about the origin of table
    // 1 instead of each table tilting in place.
    RotateVertexAroundX(v, a.InclAxe);
  } else if (s.Kind == ftTrackFrameEW) {
    // Centres the row on the frame: with 5 tables at a pitch of 3 on level ground, table 1 moves
    // to x = -6 and table 5 from 12 to 6.
    v.x += float(-(s.NTablesInArray - 1) * s.PitchEW / 2);
    v.y += float(a.AxisPosY * std::sin(a.InclFrR));
    v.z += float(a.AxisPosY * std::cos(a.InclFrR));
  }
}

void TrackerCoordSuivTo2D(const TTrackerShape& s, const TTrackerAngles& a, TPoint3D& p, int aNoShed, bool aBackToShed) {
  const int n = TrackerGeomTableNo(s.Kind, aNoShed);
  // The frame tilt was the last move of the forward path, so it must come off before the shift is
  // subtracted.
  if (s.Kind == ftTrackFrameNS) p.RotationOX(false, a.InclAxe);
  p.Translation(false, TrackerGeomShift(s, a, n));
  switch (s.Kind) {
    case ftTrackHorizAxis:
    case ftTrackSunShield:
    case ftTrackTwoAxis:
      p.Rotation(true, -a.AzimPlanSuiv, a.InclPlanSuiv);
      break;
    case ftTrackFrameNS:
      p.RotationOY(false, -a.PhiPlanSuiv);
      p.Rotation(true, 0, a.InclModR);
      break;
    case ftTrackFrameEW:
      p.Rotation(false, a.PhiPlanSuiv, kTrackerGeomHalfPi - a.InclFrR);
      p.SetP(p.X, -p.Z, -p.Y);
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      p.Rotation(false, a.AzimAxe * a.SgnLatProjet, 0);
      p.Rotation(false, a.PhiPlanSuiv, kTrackerGeomHalfPi - a.InclAxe);
      p.SetP(p.X, -p.Z, -p.Y);
      break;
    default:
      break;
  }
  // Without this step, the same spot on two tables of the row gives the same result.
  if (aBackToShed) {
    const TVector3f t = TrackerTableOffset(s, n);
    p.Translation(true, TPoint3D(t.x, t.y, t.z));
  }
}

double TrackerRestHSuiv(TFieldType aKind, double aDInclin, double aInclMin) {
  switch (aKind) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      return 0.0;
    case ftTrackHorizAxis:
    case ftTrackTwoAxis:
      return kTrackerGeomHalfPi - aDInclin;
    case ftTrackSunShield:
      return kTrackerGeomHalfPi - aInclMin;
    default:
      return -0.01745329;
  }
}

double TrackerCalculGCR(const TTrackerShape& s) {
  switch (s.Kind) {
    // The width across a N-S or tilted axis is the table's length (the axis runs along its width).
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      // Taking the larger of pitch and width caps the ratio at 1 and keeps the divisor above zero
      // even for a zero pitch: a width of 2 gives 0.4 at pitch 5 and 1 at pitch 1.
      return s.LongShed > 0 ? s.LongShed / std::fmax(s.PitchEW, s.LongShed) : 0.0;
    case ftTrackHorizAxis:
      return s.LargShed > 0 ? s.LargShed / std::fmax(s.PitchNS, s.LargShed) : 0.0;
    case ftTrackVertAxis:
    case ftTrackTwoAxis:
      if (s.PitchNS < s.PitchEW) return s.LargShed > 0 ? s.LargShed / std::fmax(s.PitchEW, s.LargShed) : 0.0;
      return s.LongShed > 0 ? s.LongShed / std::fmax(s.PitchNS, s.LongShed) : 0.0;
    case ftTrackFrameNS:
    case ftTrackFrameEW: {
      const double area = s.FrameLarg * s.FrameLong;
      return area > 0 ? s.SurfActive / area : 0.0;
    }
    default:
      return 1.0;
  }
}

tErrorRec TrackerPitchFromGCR(TTrackerShape& s, double aGCR, bool& aChanged) {
  tErrorRec e;
  aChanged = false;
  // Written as a negated comparison so that NaN is refused too; infinity needs the second test.
  if (!(aGCR > 0) || !std::isfinite(aGCR)) {
    e.SetError(efBTM_InvalidParameterValue, {}, "Ground coverage ratio must be above 0");
    return e;
  }
  switch (s.Kind) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      s.PitchEW = s.LongShed / aGCR;
      aChanged = true;
      break;
    case ftTrackHorizAxis:
      s.PitchNS = s.LargShed / aGCR;
      aChanged = true;
      break;
    case ftTrackVertAxis:
    case ftTrackTwoAxis: {
      const double d = std::hypot(s.PitchNS, s.PitchEW);
      if (!(d > 1e-9)) {
        e.SetError(efBTM_InvalidParameterValue, {}, "Tracker spacing of zero length");
        return e;
      }
      // Scales both pitches by one factor, with the ratio measured along the diagonal spacing. For
      // pitches 3 and 4, LongShed 2 and a wanted 0.2, d is 5 and f is 2, giving 6 and 8, a spacing
      // of 10.
      const double f = (s.LongShed / d) / aGCR;
      s.PitchNS *= f;
      s.PitchEW *= f;
      aChanged = true;
      break;
    }
    // Frames and shields end here without an error, so the caller has to read aChanged to know
    // that no pitch was set.
    default:
      break;
  }
  return e;
}

}  // namespace tarvik
