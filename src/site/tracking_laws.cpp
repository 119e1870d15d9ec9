/*
 * Turns a sun position into the orientation of a tracking plane, and a row geometry into its
 * mutual shading. RunTrackingLaw picks the law from g.Kind; each law reads geometry and limits
 * from the one TTrackGeom and writes tilt, azimuth, rotations and flags back into it. Most follow
 * one path: ideal angle toward the sun, backtracking if the pitch allows it, then mechanical
 * limits. The E-W frame law reuses the inclined-axis law, so the axis tilt must be stored before
 * that call. The row functions at the end work on a separate TShedGeom, and ShedPitchForLimitAngle
 * inverts ShedLimitProfileAngle numerically.
 */
#include "site/tracking_laws.h"

#include <cmath>

#include "site/orient_params.h"
#include "site/sun_position.h"
#include "site/tracker_rules.h"
#include "util/core/global_vars.h"
#include "util/math/math_angles.h"
#include "util/math/solvers.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

constexpr double kHalf = kOrHalfPi;
constexpr double kOneDeg = kOrDeg;
constexpr double kNearVertical = 89 * kOneDeg;

// Zero counts as positive, so multiplying by the sign never wipes out a right angle or an arc
// cosine.
double Sign(double x) { return x < 0 ? -1.0 : 1.0; }
// Clipped: the low bound first, then the high one, even when they are in the wrong order.
double Clip(double x, double lo, double hi) {
  if (x < lo) x = lo;
  if (x > hi) x = hi;
  return x;
}

struct TV {
  double x, y, z;
};
TV Cross(const TV& a, const TV& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const TV& a, const TV& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector of almost no length comes back unchanged, which avoids dividing by zero when the sun
// lies along the axis and the cross product vanishes.
TV Unit(const TV& a) {
  const double n = std::sqrt(Dot(a, a));
  return n > 1e-12 ? TV{a.x / n, a.y / n, a.z / n} : a;
}

// The sun, the axis, the normal at rest and the sun projected on the rotation plane, in a frame with x toward
// azimuth 0 and y 90 degrees east (times s).
struct TAxisFrame {
  TV S, X, N0, V;
};
TAxisFrame AxisFrame(double h, double az, double alpha, double A, double s) {
  TAxisFrame f;
  f.S = {std::cos(h) * std::cos(az), -s * std::cos(h) * std::sin(az), std::sin(h)};
  f.X = {-std::cos(alpha) * std::cos(A), s * std::cos(alpha) * std::sin(A), std::sin(alpha)};
  f.N0 = {std::sin(alpha) * std::cos(A), -s * std::sin(alpha) * std::sin(A), std::cos(alpha)};
  // The double cross product removes from S its part along the axis X. N0 is also perpendicular to
  // X, so the angle between N0 and V is the size of the rotation that brings the normal closest to
  // the sun.
  f.V = Unit(Cross(Unit(Cross(f.X, f.S)), f.X));
  return f;
}

}  // namespace

double ProfileAngleTrk(const TTrackGeom& g, double aHSol, double aAzSol) {
  return ProfileAngle(aHSol, aAzSol, g.AzimAxe - kHalf);
}

// A profile angle of 90 degrees means no rotation. For another kind the result is 0, and in record
// form the flags and PhiOper are then left as they were.
double LawUnlimTracker(TTrackGeom& g, double aAngPrf, bool aLimits) {
  if (g.Kind != ftUnlimTracking) {
    if (!g.RecordForm) {
      g.IsBackTrackingActive = g.IsPhiLimitActive = false;
      g.PhiOper = 0;
    }
    return 0;
  }
  g.IsBackTrackingActive = g.IsPhiLimitActive = false;
  g.PhiOper = 0;
  double phi = aAngPrf - kHalf;
  // Rows backtrack against their neighbours: any number of rows but a single one (0 rows counted is an unlimited
  // field, the usual description of a tracker plant).
  if (g.Backtracking && g.NSheds != 1 && g.Pitch > 0.1) {
    const double w = g.LargCapt + (phi > 0 ? g.LargBas : g.LargHaut) + 0.01;
    // Rows that fill 98 % of the pitch or more do not backtrack, as hardly any rotation would free
    // them.
    if (0.98 * g.Pitch > w) {
      // k is the row spacing seen from the sun divided by the row width; from 1 upward there is no
      // shading. With Pitch 4, w 2 and phi 75 degrees, k is 0.518, its arc sine 31.2 degrees, and
      // the rotation drops to 75 - 58.8 = 16.2 degrees.
      const double k = std::cos(phi) * g.Pitch / w;
      if (k > 1e-9 && k < 0.999999999) {
        const double phiB = phi + (ArcSin(k, "PhiUnlimTracker") - kHalf) * Sign(phi);
        // The correction is accepted only if it leaves the plane on the same side and flatter than
        // before.
        if ((phiB < 0 && phiB > phi + 1e-9) || (phiB > 0 && phiB < phi - 1e-9)) {
          phi = phiB;
          g.IsBackTrackingActive = true;
        }
      }
    }
  }
  // Limits come after backtracking, so they have the last word and both flags can be set together.
  if (aLimits) {
    const double limited = LimitR(phi, g.InclMin, g.InclMax);
    if (std::fabs(limited - phi) > 1e-9) g.IsPhiLimitActive = true;
    phi = limited;
  }
  g.PhiOper = phi;
  g.InclPlR = std::fabs(phi);
  // The tilt is kept positive, so the side of the rotation is carried by the azimuth alone.
  g.AzPlR = phi < 0 ? g.AzimAxe - kHalf : g.AzimAxe + kHalf;
  return phi;
}

double BacktrackingLimitRotation(TTrackGeom& g, bool aPositive) {
  const bool had = g.Backtracking;
  g.Backtracking = true;
  // The search runs from 0 to 80 degrees on the chosen side and needs g to be of the unlimited
  // kind. Ten halvings bring the interval under 0.1 degree. With Pitch 4 and w 2 the result is
  // about 60 degrees, where cos(phi) x 4 / 2 reaches 1; if nothing backtracks it ends near 80.
  double lo = 0, hi = aPositive ? 1.3962632 : -1.3962632;
  do {
    const double mid = (lo + hi) / 2;
    LawUnlimTracker(g, mid + kHalf, false);
    if (g.IsBackTrackingActive)
      hi = mid;
    else
      lo = mid;
  } while (std::fabs(hi - lo) >= 0.001745329);
  g.Backtracking = had;
  return lo;
}

double InclinedAxisPlane(TTrackGeom& g, double aPhi) {
  const double alpha = g.InclAxe;
  const double A = g.AzimAxe + g.AzimShdObject;
  // From a right angle on, the plane is held vertical and the axis tilt no longer counts.
  if (std::fabs(aPhi) >= kHalf) {
    g.InclPlR = kHalf;
    g.AzPlR = A + Sign(aPhi) * kHalf;
    return g.InclPlR;
  }
  const double sp = std::sin(aPhi), cp = std::cos(aPhi), sa = std::sin(alpha), ca = std::cos(alpha);
  const double nx = -std::cos(A) * sp - std::sin(A) * cp * sa;
  const double ny = -std::sin(A) * sp + std::cos(A) * cp * sa;
  const double nz = cp * ca;
  // The tilt is stored first because the azimuth below divides by its sine. An axis tilt of 30
  // degrees and a rotation of 60 give nz = 0.433, a tilt of 64.3 degrees.
  g.InclPlR = ArcCos(nz, "SuivAxeOblInclPhi");
  if (g.InclPlR > kOneDeg)
    g.AzPlR = -Sign(nx) * ArcCos(ny / std::sin(g.InclPlR), "SuivAxeOblInclPhi");
  else
    // Nearly flat: the azimuth of the side the plane leans to, as for a rotation of a right angle above. A fixed
    // east side would give a plane leaning west by a fraction of a degree an azimuth half a turn from its own.
    g.AzPlR = A + Sign(aPhi) * kHalf;
  return g.InclPlR;
}

// Law B without its limits and plane: the rotation toward the sun, with backtracking.
static double InclinedAxisRotation(TTrackGeom& g, double h, double az, double verticalTestTilt) {
  double phi;
  if (h < kOneDeg) {
    phi = 0;
  } else if (verticalTestTilt >= kNearVertical) {
    phi = az - g.AzimShdObject;
  } else {
    const TAxisFrame f = AxisFrame(h, az, g.InclAxe, g.AzimAxe + g.AzimShdObject, g.SgnLat);
    const double e = NormAngle(az - g.AzimAxe - g.AzimShdObject, 1);
    // The arc cosine gives only the size of the rotation; the side comes from the sun's azimuth
    // relative to the axis.
    phi = ArcCos(Dot(f.N0, f.V), "SuivAxeOblPhi, 2eme") * Sign(e);
  }
  // The edge widths are taken on the opposite sides to law A: LargHaut goes with a positive
  // rotation here.
  const double w = g.LargCapt + (phi > 0 ? g.LargHaut : g.LargBas) + 0.01;
  g.IsBackTrackingActive = false;
  if (g.Backtracking && g.Pitch > 0.1 && w < 0.98 * g.Pitch) {
    const double k = std::cos(phi) * g.Pitch / w;
    if (k > 1e-9 && k < 0.999999999) {
      phi += (ArcSin(k, "SuivAxeOblPhi") - kHalf) * Sign(phi);
      g.IsBackTrackingActive = true;
    }
    // With backtracking on, a rotation past 90 degrees goes back to flat. At 100 degrees the
    // cosine is negative, so k fails the test above and this line alone sets phi to 0.
    if (std::fabs(phi) > kHalf) phi = 0;
  }
  return phi;
}

double LawInclinedAxis(TTrackGeom& g, double aHSol, double aAzSol) {
  // Law H overwrites InclAxe with the frame tilt of the moment, so its record form tests for a
  // vertical axis on the stored tilt instead.
  const double vertical = (g.RecordForm && g.Kind == ftTrackFrameEW) ? g.RecordFrameTilt : g.InclAxe;
  double phi = InclinedAxisRotation(g, aHSol, aAzSol, vertical);
  // The rotation limits sit in the Incl fields for unlimited trackers and in the Azim fields for
  // the other kinds.
  const double clipped = g.Kind == ftUnlimTracking ? Clip(phi, g.InclMin, g.InclMax) : Clip(phi, g.AzimMin, g.AzimMax);
  g.IsPhiLimitActive = std::fabs(clipped - phi) > 1e-9;
  phi = clipped;
  InclinedAxisPlane(g, phi);
  return phi;
}

// The flags are the state of the current instant whatever the tracker kind (a backtracking correction applied, a
// rotation limit reached): laws B to G set or clear the backtracking flag, and law B its limit flag, at every call
// as law A does, so that a flag left by an earlier hour never stands for this one.
double LawHorizAxis(TTrackGeom& g, double h, double az) {
  g.AzPlR = g.AzimAxe;
  const double p = ProfileAngle(h, az, g.AzimAxe);
  g.IsBackTrackingActive = false;
  if (h < kOneDeg) {
    g.InclPlR = g.InclPlRDefault;
  } else {
    g.InclPlR = kHalf - p;
    const double w = g.LargCapt + g.LargHaut + 0.01;
    if (g.Backtracking && g.Pitch > 0.1 && w < 0.98 * g.Pitch) {
      const double k = std::sin(p + g.PitchSlope) * g.Pitch / w;
      if (k > 0 && k < 1) {
        // At a profile angle of 10 degrees without slope, Pitch 4 and w 2, k is 0.347 and the tilt
        // becomes 20.3 - 10 = 10.3 degrees instead of 80. Beyond 90 degrees the mirrored formula
        // gives the same tilt with a negative sign.
        g.InclPlR = p < kHalf ? ArcSin(k, "SuivAxeHorPhi") - p : kPi - p - ArcSin(k, "SuivAxeHorPhi");
        g.IsBackTrackingActive = true;
      }
    }
  }
  g.InclPlR = LimitR(g.InclPlR, g.InclMin, g.InclMax);
  return g.InclPlR;
}

double LawVertAxis(TTrackGeom& g, double /*h*/, double az) {
  // In record form the tilt already in InclPlR is kept, so the caller must have set it.
  if (!g.RecordForm) g.InclPlR = g.InclMin;
  const double a = LimitR(az, g.AzimMin, g.AzimMax);
  g.AzPlR = a;
  g.PhiAxe = a;
  return a;
}

double LawSunShield(TTrackGeom& g, double h, double az) {
  g.AzPlR = g.AzimAxe;
  const double p = ProfileAngle(h, az, g.AzimAxe);
  g.IsBackTrackingActive = false;
  if (h < kOneDeg || p > kHalf) {
    g.InclPlR = g.InclMin;
  } else {
    g.InclPlR = kHalf - p;
    const double w = g.LargCapt + g.LargBas + 0.01;
    if (g.Backtracking && g.Pitch > 0.1 && w < 0.98 * g.Pitch) {
      const double k = std::cos(p - (kHalf - g.PitchSlope)) * g.Pitch / w;
      if (k > 0 && k < 1) {
        // Shields shade each other when the sun is high, so this takes the second solution of the
        // arc sine and makes them steeper. With p 60 degrees, no slope, Pitch 1.1 and w 1, k is
        // 0.953 and the tilt goes from 30 to 47.7 degrees.
        g.InclPlR = kPi - ArcSin(k, "SuivSunShield") - p;
        g.IsBackTrackingActive = true;
      }
    }
  }
  g.InclPlR = LimitR(g.InclPlR, g.InclMin, g.InclMax);
  return g.InclPlR;
}

double LawTwoAxes(TTrackGeom& g, double h, double az) {
  g.IsBackTrackingActive = false;
  if (h < kOneDeg) {
    g.InclPlR = g.InclPlRDefault;
    g.AzPlR = 0;
    return g.InclPlR;
  }
  g.InclPlR = kHalf - h;
  g.AzPlR = az;
  const double w = g.LargCapt + (az > 0 ? g.LargBas : g.LargHaut) + 0.01;
  // Here 0 rows does not count as an unlimited field, unlike in law A: at least two are needed.
  // Only the azimuth is turned back; the tilt stays that of the sun.
  if (g.Backtracking && g.NSheds > 1 && g.Pitch > 0.1 && w < 0.98 * g.Pitch) {
    const double k = std::cos(az - g.AzimShdObject) * g.Pitch / w;
    if (std::fabs(k) < 1) {
      g.AzPlR = az - ArcCos(k, "SuivTwoAxes") * Sign(az);
      g.IsBackTrackingActive = true;
    }
  }
  g.InclPlR = LimitR(g.InclPlR, g.InclMin, g.InclMax);
  // The azimuth limits are relative to AzimShdObject, so the angle is moved into that reference,
  // limited and moved back.
  const double rel = LimitR(NormAngle(g.AzPlR - g.AzimShdObject, 1), g.AzimMin, g.AzimMax);
  g.AzPlR = NormAngle(rel + g.AzimShdObject, 1);
  return g.InclPlR;
}

// Starts from a vertical normal and turns it by the module angle, the frame rotation, the axis
// tilt and the azimuth, innermost first. Rotations do not commute, so the order must stay.
double FrameNSPlane(const TTrackGeom& g, double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim) {
  // Frame: x east, y toward azimuth pi, z up.
  double x = 0, y = 0, z = 1;
  const auto aboutX = [&](double t) {
    // Both new coordinates are computed before either is stored, since each needs the old pair.
    const double y1 = std::cos(t) * y - std::sin(t) * z, z1 = std::sin(t) * y + std::cos(t) * z;
    y = y1;
    z = z1;
  };
  const auto aboutY = [&](double f) {
    const double x1 = std::cos(f) * x - std::sin(f) * z, z1 = std::sin(f) * x + std::cos(f) * z;
    x = x1;
    z = z1;
  };
  const double A = g.AzimAxe + g.AzimShdObject;
  aboutX(aPhiTracker);
  aboutY(aPhiFrame);
  aboutX(g.InclAxe);
  const double x1 = std::cos(A) * x + std::sin(A) * y, y1 = -std::sin(A) * x + std::cos(A) * y;
  bIncl = kHalf - ArcSin(z, "GetAngPlane_FrameNS");
  bAzim = NormAngle(-(std::atan2(y1, x1) + kHalf), 1);
  return bIncl;
}

// Turns the normal by aPhiFrame about y first and by aPhiTracker about x second, and does not use
// g.InclAxe.
double FrameEWPlane(const TTrackGeom& g, double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim) {
  double x = 0, y = 0, z = 1;
  {
    const double f = aPhiFrame;
    const double x1 = std::cos(f) * x - std::sin(f) * z, z1 = std::sin(f) * x + std::cos(f) * z;
    x = x1;
    z = z1;
  }
  {
    const double t = aPhiTracker;
    const double y1 = std::cos(t) * y - std::sin(t) * z, z1 = std::sin(t) * y + std::cos(t) * z;
    y = y1;
    z = z1;
  }
  const double A = g.AzimAxe + g.AzimShdObject;
  const double x1 = std::cos(A) * x + std::sin(A) * y, y1 = -std::sin(A) * x + std::cos(A) * y;
  bIncl = kHalf - ArcSin(z, "GetAngPlane_FrameEW");
  bAzim = NormAngle(kPi - std::atan2(y1, x1), 1);
  return bIncl;
}

double LawFrameNS(TTrackGeom& g, double h, double az) {
  const double alpha = g.InclAxe;
  const double A = g.AzimAxe + g.AzimShdObject;
  // Resting values are written before the low-sun return, so the frame and module angles are
  // defined at night too.
  g.PhiAxe = 0;
  g.InclModR = g.InclPlRDefault;
  g.InclFrR = alpha;
  g.AzFrR = A;
  g.FrameCheckFailed = false;
  if (h <= kOneDeg) return g.InclModR;
  const TAxisFrame f = AxisFrame(h, az, alpha, A, 1.0);
  const double phi0 = ArcCos(Dot(f.N0, f.V), "SuivTwoAxesFrameNS") * Sign(az - g.AzimAxe - g.AzimShdObject);
  g.PhiAxe = Clip(phi0, g.AzimMin, g.AzimMax);
  // This puts the frame's plane in InclPlR and AzPlR for a moment. It must be copied to the frame
  // outputs before the module's plane replaces it further down.
  InclinedAxisPlane(g, g.PhiAxe);
  if (!g.RecordForm) {
    g.InclFrR = g.InclPlR;
    g.AzFrR = g.AzPlR;
  }
  // What the frame rotation cannot correct is the angle between the sun and its projection on the
  // rotation plane; the modules tilt by that much.
  const double l0 = ArcCos(Dot(f.S, f.V), "SuivTwoAxesFrameNS");
  g.InclModR = l0 * Sign(std::cos(az - g.AzimAxe - g.AzimShdObject));
  g.IsBackTrackingActive = false;
  const double fw = g.LargCapt + g.LargHaut;
  if (g.Backtracking && g.Pitch > 0.1 && fw < 0.98 * g.Pitch) {
    const double H = ArcCos(fw / g.Pitch, "SuivTwoAxesFrameNS");
    // A frame stopped by its limits leaves the modules a larger angle: with l0 30 degrees and the
    // frame 60 degrees short, L is 90 - 60 x 0.5 = 60.
    const double L = std::fabs(g.PhiAxe - phi0) > 1e-9 ? kHalf - (kHalf - l0) * std::cos(g.PhiAxe - phi0) : l0;
    if (H <= L) {
      const double k = std::cos(L) * g.Pitch / fw;
      const double n = (k > -1 && k < 1) ? (ArcSin(k, "SuivTwoAxesFrameNS") - kHalf) * Sign(L) : 0;
      g.InclModR = L + n;
      g.IsBackTrackingActive = true;
      if (std::fabs(g.InclModR) > kHalf) g.InclPlRDefault = 0;
    }
  }
  g.InclModR = LimitR(g.InclModR, g.InclMin, g.InclMax);
  const double m = g.InclModR, phi = g.PhiAxe;
  // The module normal is built in the frame's axes, then turned by the axis tilt (P1) and by the
  // azimuth (P2).
  const TV P{std::sin(m), -std::sin(phi) * std::cos(m), std::cos(phi) * std::cos(m)};
  const TV P1{std::cos(alpha) * P.x + std::sin(alpha) * P.z, P.y, std::cos(alpha) * P.z - std::sin(alpha) * P.x};
  const TV P2{std::cos(A) * P1.x + std::sin(A) * P1.y, -std::sin(A) * P1.x + std::cos(A) * P1.y, P1.z};
  g.InclPlR = ArcCos(P2.z, "SuivTwoAxesFrameNS");
  g.AzPlR = 0;
  if (g.InclPlR > kOneDeg) {
    g.AzPlR = ArcCos(P2.x / std::sin(g.InclPlR), "SuivTwoAxesFrameNS");
    if (P2.y > 0) g.AzPlR = -g.AzPlR;
  }
  // The second computation only feeds the check; the plane from P2 stays the result.
  if (!g.RecordForm) {
    FrameNSPlane(g, g.PhiAxe, g.InclModR, g.FrameCheckTilt, g.FrameCheckAzim);
    g.FrameCheckFailed = std::fabs(g.FrameCheckTilt - g.InclPlR) > 0.5 * kOneDeg ||
                         std::fabs(NormAngle(g.FrameCheckAzim - g.AzPlR, 1)) > 0.5 * kOneDeg;
  }
  return g.InclModR;
}

double LawFrameEW(TTrackGeom& g, double h, double az) {
  g.InclFrR = g.InclAxe = g.InclPlR = g.InclPlRDefault;
  g.AzFrR = g.AzPlR = g.AzimAxe;
  g.PhiAxe = 0;
  if (h > kOneDeg) {
    const double f = LimitR(kHalf - ProfileAngle(h, az, g.AzimAxe), g.InclMin, g.InclMax);
    // Law B reads its axis tilt from InclAxe, so the frame tilt goes there first, replacing the
    // caller's value. Law B then backtracks, applies the Azim limits and sets the module plane.
    g.InclFrR = g.InclAxe = f;
    g.PhiAxe = LawInclinedAxis(g, h, az);
  }
  g.InclModR = g.PhiAxe;
  return g.InclFrR;
}

void RunTrackingLaw(TTrackGeom& g, double h, double az) {
  switch (g.Kind) {
    case ftUnlimTracking: g.PhiAxe = LawUnlimTracker(g, ProfileAngleTrk(g, h, az), true); break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis: g.PhiAxe = LawInclinedAxis(g, h, az); break;
    case ftTrackHorizAxis: g.PhiAxe = LawHorizAxis(g, h, az); break;
    // Laws D, G and H write PhiAxe themselves, while the two-axis law leaves it alone.
    case ftTrackVertAxis: LawVertAxis(g, h, az); break;
    case ftTrackSunShield: g.PhiAxe = LawSunShield(g, h, az); break;
    case ftTrackTwoAxis: LawTwoAxes(g, h, az); break;
    case ftTrackFrameNS: LawFrameNS(g, h, az); break;
    case ftTrackFrameEW: LawFrameEW(g, h, az); break;
    default: break;
  }
}

// ---- Rows ----

double ShedLimitProfileAngle(const TShedGeom& s, double aPitch, bool aLowBand) {
  const double t = s.Tilt;
  if (s.Kind == ftUnlimTracking || s.Kind == ftSheds) {
    double w;
    if (aLowBand)
      w = s.LargCapt + s.LargBas + s.LargHaut;
    else if (s.Kind == ftUnlimTracking && s.Phi > 0)
      w = s.LargCapt + s.LargBas;
    else
      w = s.LargCapt + s.LargHaut;
    if (t < 1e-9 || std::fabs(w) < 1e-9) return 0;
    if (std::fabs(aPitch - w * std::cos(t)) < 1e-9) return kHalf;
    // For w 2, tilt 30 degrees and pitch 4 this is atan(1 / 2.27) = 23.8 degrees. Rows that
    // overlap in plan make the divisor negative, and adding pi puts the limit above 90 degrees.
    double a = std::atan(w * std::sin(t) / (aPitch - w * std::cos(t)));
    if (a < 0) a += kPi;
    return a;
  }
  if (s.Kind == ftSunShields) {
    if (t >= 1.570796329) return kHalf;
    const double w = s.LargCapt + s.LargBas;
    if (std::fabs(w) < 1e-9) return kHalf;
    // For shields the shading lies at or above this angle, not below it. With w 1, tilt 30 degrees
    // and pitch 2 it is atan(1.5 / 0.866) = 60 degrees.
    return std::atan((aPitch - w * std::sin(t)) / (w * std::cos(t)));
  }
  return 0;
}

double ShedPitchForLimitAngle(const TShedGeom& s, double aWidth, double aAngLimR) {
  if (s.Tilt < kOneDeg) return aWidth * (std::cos(aAngLimR) + 1);
  TGlobalVars& gv = ThreadGlobalVars();
  // The error indicator is shared by the thread, so it is cleared for the test below to reflect
  // this search alone.
  gv.MathErrInd = 0;
  const double p = FInverseGauss(aAngLimR, 1.5 * aWidth, 0.5, 1e-4, 30,
                                 [&s](double pitch) { return ShedLimitProfileAngle(s, pitch, false); });
  if (gv.MathErrInd & 2u) return 20 * aWidth;
  return p;
}

double ShedShadedFraction(const TShedGeom& s, double aHSol, double aAzSol, double aProfileAngle, bool aCalculElec,
                          int32_t* bNStringLarg) {
  double h = aHSol, az = aAzSol;
  if (aProfileAngle > 1e-9) {
    az = s.Azim;
    // With the azimuth set to that of the rows, the height is the profile angle itself; one past
    // 90 degrees is folded back, 120 becoming 60.
    h = aProfileAngle > kHalf ? kPi - aProfileAngle : aProfileAngle;
  }
  const bool sunUp = h > 0.5 * kOneDeg;
  const double t = s.Tilt;
  double fr = 0;
  if (s.Kind == ftUnlimTracking || s.Kind == ftSheds) {
    if (t >= 0.5 * kOneDeg && s.LargCapt > 0.001) {
      if (!sunUp) {
        fr = 1;
      } else {
        const double lim = ShedLimitProfileAngle(s, s.Pitch, false);
        const double p = ProfileAngle(h, az, s.Azim);
        if (lim > 0 && p < lim) {
          const double w = s.LargCapt + ((s.Kind == ftUnlimTracking && s.Phi > 0) ? s.LargBas : s.LargHaut) + 0.01;
          // Full shading stands when the profile angle is practically zero, which also avoids
          // dividing by its tangent. Otherwise the lit length is subtracted: w 2, LargCapt 1.99,
          // Pitch 4, tilt 30 and p 10 degrees give (2 - 1.08) / 1.99 = 0.46.
          double f = 1;
          if (p >= 1e-8 && s.LargCapt >= 1e-8)
            f = (w - s.Pitch / (std::sin(t) / TanSafe(p) + std::cos(t))) / s.LargCapt;
          fr = LimitR(f, 0, 1);
        }
      }
    }
  } else if (s.Kind == ftSunShields) {
    if (s.LargCapt > 0.001) {
      const bool behind = std::fabs(s.Azim - az) > kHalf;
      if (sunUp) {
        if (behind) {
          fr = 1;
        } else {
          const double lim = ShedLimitProfileAngle(s, s.Pitch, false);
          const double p = ProfileAngle(h, az, s.Azim);
          if (p >= lim)
            fr = LimitR((s.LargCapt + s.LargBas - s.Pitch / (std::cos(t) * TanSafe(p) + std::sin(t))) / s.LargCapt,
                        0, 1);
        }
      } else {
        fr = std::fabs(s.Azim - az) >= kHalf ? 1 : 0;
      }
    }
  }
  int32_t nStrings = s.NStringLarg;
  const bool rows = s.Kind == ftUnlimTracking || s.Kind == ftSheds || s.Kind == ftSunShields;
  if (aCalculElec && rows && fr > 1e-9 && fr < 0.999999999) {
    // Without a number of strings, a row of half a metre or more counts as one string.
    if (nStrings == 0) nStrings = static_cast<int32_t>(std::min(1.0, std::round(s.LargCapt)));
    const double shaded = fr * s.LargCapt;
    const int32_t n = nStrings;
    const double c = s.LargCell;
    double res = 0;
    // The loss rises linearly while the shade crosses the first cell of a string, then stays level
    // up to the next string. With 2 strings on 2 m and cells of 0.15 m, shade of 0.1 m gives 0.33,
    // 0.5 m gives 0.5 and 1.06 m gives 0.7. With n = 0 the loop does not run and the effect is 0.
    for (int32_t i = 1; i <= n && res <= 1e-9 && shaded > 1e-9; ++i) {
      const double d = s.LargCapt / n * (i - 1);
      if (shaded < d + c)
        res = static_cast<double>(i - 1) / n + (shaded - d) / (n * c);
      else if (shaded < s.LargCapt / n * i)
        res = static_cast<double>(i) / n;
    }
    if (shaded >= s.LargCapt - 1e-9) res = 1;
    fr = res;
  }
  if (bNStringLarg) *bNStringLarg = nStrings;
  fr = LimitR(fr, 0, 1);
  // The mean over all rows: 5 rows keep 4/5 of the fraction and a single row gives 0. A count of 0
  // leaves the fraction undiluted.
  if (s.NSheds != 0) fr *= static_cast<double>(s.NSheds - 1) / s.NSheds;
  return fr;
}

}  // namespace tarvik
