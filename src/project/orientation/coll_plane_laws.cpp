// Sun geometry, tracking laws, rows, optimised tracking, wind stow, clear sky and diffuse integral of the plane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "project/orientation/coll_plane.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "site/tracker_rules.h"
#include "site/transposition.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/math/interpolation.h"
#include "util/math/math_angles.h"
#include "util/math/solvers.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {
// Angles in this code are held in radians; dividing by kDeg gives degrees for logs and texts,
// multiplying by it takes degrees in.
constexpr double kDeg = kOrDeg;
constexpr double kHalf = kOrHalfPi;
}  // namespace

// Snapshot of the plane for the tracking laws, which work on this record and not on the plane. A
// law method fills it here, lets the law change it, then copies the results back with TakeGeom. A
// new input of a law must be added here, and a new result in TakeGeom, or it is silently lost.
TTrackGeom TPlanCapteurs::Geom() const {
  TTrackGeom g;
  g.Kind = FieldType;
  g.SgnLat = SgnLat();
  g.InclAxe = InclAxe;
  g.AzimAxe = AzimAxe;
  g.AzimShdObject = AzimShdObject;
  g.InclMin = InclMin;
  g.InclMax = InclMax;
  g.AzimMin = AzimMin;
  g.AzimMax = AzimMax;
  g.NSheds = NSheds;
  g.Pitch = Pitch;
  g.LargCapt = LargCapt;
  g.LargHaut = LargHaut;
  g.LargBas = LargBas;
  g.PitchSlope = PitchSlopeShd;
  // This is the raw calculation flag. PhiUnlimTracker, SuivAxeOblPhi and SuivTwoAxesFrameEW
  // replace it with a stricter test before they call their law.
  g.Backtracking = (Calcul & kPCBacktracking) != 0;
  g.InclPlRDefault = InclPlRDefault;
  g.InclPlR = InclPlR;
  g.AzPlR = AzPlR;
  g.PhiAxe = PhiAxe;
  g.PhiOper = PhiOper;
  g.InclModR = InclModR;
  g.InclFrR = InclFrR;
  g.AzFrR = AzFrR;
  g.IsBackTrackingActive = IsBackTrackingActive;
  g.IsPhiLimitActive = IsPhiLimitActive;
  return g;
}

// Takes back the orientation and state flags a law may have changed. Limits, widths and pitch are
// not copied, so a law that alters them in its record leaves the plane's configuration as it was.
void TPlanCapteurs::TakeGeom(const TTrackGeom& g) {
  InclPlR = g.InclPlR;
  AzPlR = g.AzPlR;
  PhiAxe = g.PhiAxe;
  PhiOper = g.PhiOper;
  InclModR = g.InclModR;
  InclFrR = g.InclFrR;
  AzFrR = g.AzFrR;
  InclPlRDefault = g.InclPlRDefault;
  // The axis tilt the east-west frame's law works with (InclAxe of the working copy) is not taken back: InclAxe is
  // the user's stored configuration, which no hour's orientation may change (the plane would be saved with the
  // last hour's frame tilt); the frame tilt of the hour is InclFrR, taken above.
  IsBackTrackingActive = g.IsBackTrackingActive;
  IsPhiLimitActive = g.IsPhiLimitActive;
  FrameCheckFailed = g.FrameCheckFailed;
  // The law compares its tilt and azimuth with a second calculation; a mismatch is logged in
  // degrees with both values and their difference, and the law's own values are kept.
  if (g.FrameCheckFailed) {
    const auto d = [](double v) { return ReStr(v / kDeg, 0, 1); };
    WriteLogMsg("Erreur recalcul:\r\nbInclPl = " + d(g.FrameCheckTilt) + ", InclPlR = " + d(g.InclPlR) +
                    ", Error = " + d(g.FrameCheckTilt - g.InclPlR) + "\r\nbAzimPl = " + d(g.FrameCheckAzim) +
                    ", AzPlR = " + d(g.AzPlR) + ", Error = " + d(g.FrameCheckAzim - g.AzPlR) + "°",
                "TPlanCapteurs", "SuivTwoAxesFrameNS", static_cast<tLogType>(6));
  }
}

// ---- Sun on the plane ----

double TPlanCapteurs::SinHSolI(const TSunGeom& aSun) const {
  // The sine of the sun's height over the plane equals the cosine of its incidence angle. It is 0
  // both when the sun is below the horizon and when it stands behind the plane, so callers can
  // multiply by it directly.
  if (aSun.HSolR <= 0) return 0;
  return std::max(0.0, CosIncidence(aSun.HSolR, aSun.AzSolR, InclPlR, AzPlR));
}

// Because SinHSolI is cut at 0, a sun behind the plane gives exactly 90°, the same as a sun below
// the horizon.
double TPlanCapteurs::AngIncidence(const TSunGeom& aSun) const {
  if (aSun.HSolR <= 0) return kHalf;
  return ArcCos(SinHSolI(aSun), "AngIncidence:");
}

// Height the sun must pass at a given azimuth to come in front of the plane. It solves incidence =
// 90°, that is tan(h) = -tan(tilt)·cos(azimuth difference). With a 30° tilt and the sun directly
// behind, -cos(180°)·tan(30°) = 0.577, so the limit is 30°; on the front side the value is
// negative and the limit is the horizon, 0.
double TPlanCapteurs::HSolLimPlan(double aAzimR, int aNoOrient) const {
  double tilt = InclPlR, az = AzPlR;
  if ((FieldType == ftMultiOrient || FieldType == ftSeasonalTilt) && aNoOrient > 0) {
    // Orientations are numbered from 1, and 8 is the highest index accepted. A number of 0 or less
    // keeps the current tilt and azimuth.
    const size_t n = static_cast<size_t>(std::min(aNoOrient, 8));
    tilt = InclPlMulti[n];
    az = AzimPlMulti[n];
  }
  // For tracking and the other kinds not listed here no fixed limit is given, so 0 is returned.
  if (FieldType != ftFixedPlane && FieldType != ftMultiOrient && FieldType != ftSeasonalTilt &&
      FieldType != ftSheds && FieldType != ftSunShields)
    return 0;
  if (std::fabs(tilt - kPi / 2) >= 1e-9) {
    const double x = -std::cos(aAzimR - az) * TanSafe(tilt);
    return x <= 0 ? 0 : std::atan(x);
  }
  // A vertical plane has no finite tangent: the sun is in front at any height on one side and at
  // none on the other, which a limit just under 90° expresses.
  return std::cos(aAzimR - az) > 0 ? 0 : 1.5707961;
}

// Sun height at which the profile angle reaches the given limit for this sun azimuth. With a 20°
// limit and a sun 60° off the plane's azimuth, tan(20°)·cos(60°) = 0.182, so the height is 10.3°.
double TPlanCapteurs::ProfileAngleInv(double aPrfAngleLim, double aAzSol) const {
  return std::atan(std::tan(aPrfAngleLim) * std::cos(aAzSol - AzPlR));
}

double TPlanCapteurs::ProfileAngleTrk(double aHSol, double aAzSol) const {
  // The axis azimuth is the one value passed on, so a nearly empty record will do instead of
  // Geom(). The namespace must be written in the call, since this method hides the free function
  // of the same name.
  TTrackGeom g;
  g.AzimAxe = AzimAxe;
  return tarvik::ProfileAngleTrk(g, aHSol, aAzSol);
}

// Angle of the sun out of the vertical plane that holds the plane's azimuth direction, positive on
// the side of greater azimuth. 90° stands for a sun below the horizon.
double TPlanCapteurs::AngBetaEW(const TSunGeom& aSun) const {
  if (aSun.HSolR <= 0) return kHalf;
  return ArcSin(aSun.CosHSol * std::sin(aSun.AzSolR - AzPlR), " AngBetaEW:");
}

// Angle between the plane's normal and the sun, both seen in the profile plane. The normal stands
// at 90° - tilt there, so a 30° tilt and a 40° profile angle give 20°; a negative value means the
// sun is higher than the normal.
double TPlanCapteurs::AngGammaEW(const TSunGeom& aSun) const {
  if (aSun.HSolR <= 0) return kHalf;
  return LimitR(kHalf - InclPlR - ProfileAngle(aSun.HSolR, aSun.AzSolR, AzPlR), -kHalf, kHalf);
}

double TPlanCapteurs::AngDiffHeteroFields() const {
  if (FieldType != ftHeteroPlanes) return 0;
  // In this field kind the limits don't bound anything: InclMin and AzimMin hold the first plane,
  // InclMax and AzimMax the second.
  return AngBetweenPlanes(InclMin, AzimMin, InclMax, AzimMax);
}

// Hours between which the sun is in front of the plane at its present tilt and azimuth, in legal
// time if the site uses it, and the difference as the duration. Without a site both hours are 12
// and the duration 0. Shading is not considered.
double TPlanCapteurs::DayDurationOnPlane(const TDate& aDate, double& bHSunrisePl, double& bHSunsetPl) const {
  const TGeoSite* site = Site();
  if (site == nullptr) {
    bHSunrisePl = bHSunsetPl = 12;
    return 0;
  }
  TSunGeom sun(*site, aDate, site->HLeg);
  const int year = FullYear(aDate.Year);
  const double hLever = sun.HSunrise, hCoucher = sun.HSunset;
  const double noon = 12 + (site->HLeg ? sun.DHLegHSol : 0.0);
  bHSunrisePl = bHSunsetPl = noon;
  // Cosine of incidence of the sun at a decimal hour of that day (not limited: negative behind the plane).
  const auto cosInc = [&](double h) {
    sun.SetDateHour(year, aDate.Month, aDate.Day, h);
    return CosIncidence(sun.HSolR, sun.AzSolR, InclPlR, AzPlR);
  };
  // Azimuth of the sun at sunrise; at sunset it is the opposite.
  sun.SetDateHour(year, aDate.Month, aDate.Day, hLever);
  const double azLever = sun.AzSolR;
  // With the sun on the horizon the cosine of incidence reduces to sin(tilt)·cos(azimuth
  // difference). For a 30° tilt and a sunrise 120° off the plane's azimuth it is 0.5·(-0.5) =
  // -0.25, so the sun rises behind the plane and the crossing must be searched.
  const double cR = std::cos(azLever - AzPlR) * std::sin(InclPlR);
  const double cS = std::cos(-azLever - AzPlR) * std::sin(InclPlR);
  // Where the sun comes onto the front of the plane between a whole hour behind it and one in front of it.
  const auto zero = [&](double hNeg, double hPos) {
    double a = hNeg, b = hPos, fa = cosInc(a), fb = cosInc(b);
    double x = 0.5 * (a + b);
    for (int i = 0; i < 20; ++i) {
      // Secant step between the two ends. A nearly flat pair, or a point outside the bracket,
      // falls back to the middle, so the crossing stays enclosed.
      x = std::fabs(fb - fa) > 1e-12 ? b - fb * (b - a) / (fb - fa) : 0.5 * (a + b);
      if (!(x > std::min(a, b) && x < std::max(a, b))) x = 0.5 * (a + b);
      const double fx = cosInc(x);
      if (std::fabs(fx) < 1e-9) break;
      // The end with the same sign as the new point is replaced, which keeps one end behind the
      // plane and the other in front.
      if ((fx < 0) == (fa < 0)) {
        a = x;
        fa = fx;
      } else {
        b = x;
        fb = fx;
      }
      // 0.0028 h is about 10 seconds, enough for a sunrise hour.
      if (std::fabs(b - a) < 0.0028) break;
    }
    return x;
  };
  // The scans go by whole hours, from one end of the day toward the other, and stop at the first hour in front
  // of the plane; the last hour behind it before then brackets the crossing.
  const auto scan = [&](int from, int to, int step, double horizonHour) {
    bool negative = false, positive = false;
    int hNeg = from, hPos = from;
    for (int h = from; step > 0 ? h <= to : h >= to; h += step) {
      const double c = cosInc(h);
      // Cosines within ±0.003 count as neither side, so an hour that just grazes the plane does
      // not decide the bracket.
      if (c < -0.003) {
        negative = true;
        hNeg = h;
      }
      if (c > 0.003) {
        positive = true;
        hPos = h;
        break;
      }
    }
    // Never found behind the plane before the first hour in front: the horizon decides. Never in
    // front gives 12, and when both scans end so the duration is 0.
    if (!negative) return horizonHour;
    if (!positive) return 12.0;
    return zero(hNeg, hPos);
  };
  // A sun on the horizon that is not behind the plane (a horizontal plane among them) rises on the plane as on
  // the horizon.
  bHSunrisePl = cR >= -1e-9 ? hLever : scan(static_cast<int>(hLever), static_cast<int>(hCoucher + 1), 1, hLever);
  bHSunsetPl = cS >= -1e-9 ? hCoucher : scan(static_cast<int>(hCoucher + 1), static_cast<int>(hLever), -1, hCoucher);
  return bHSunsetPl - bHSunrisePl;
}

double TPlanCapteurs::HSunrisePlan(const TDate& aDate) const {
  double rise = 12, set = 12;
  DayDurationOnPlane(aDate, rise, set);
  return rise;
}

double TPlanCapteurs::HSunsetPlan(const TDate& aDate) const {
  double rise = 12, set = 12;
  DayDurationOnPlane(aDate, rise, set);
  return set;
}

// ---- Laws ----

double TPlanCapteurs::PhiUnlimTracker(double aAngPrf, bool aLimits) {
  TTrackGeom g = Geom();
  g.Backtracking = IsBacktracking();
  const double phi = LawUnlimTracker(g, aAngPrf, aLimits);
  TakeGeom(g);
  return phi;
}

double TPlanCapteurs::PhiUnlimTrackerS(double aHSol, double aAzimSol, bool aLimits) {
  return PhiUnlimTracker(ProfileAngleTrk(aHSol, aAzimSol), aLimits);
}

// Same law as PhiUnlimTracker, but rotation, tilt and azimuth are put back afterwards. The
// backtracking and limit flags are not restored and describe this query.
double TPlanCapteurs::PhiUnlimTrackerExt(double aAngPrf, bool aLimits) {
  const double phiOper = PhiOper, incl = InclPlR, az = AzPlR;
  const double phi = PhiUnlimTracker(aAngPrf, aLimits);
  PhiOper = phiOper;
  InclPlR = incl;
  AzPlR = az;
  return phi;
}

double TPlanCapteurs::PhiUnlimTrackerSExt(double aHSol, double aAzimSol, bool aLimits) {
  return PhiUnlimTrackerExt(ProfileAngleTrk(aHSol, aAzimSol), aLimits);
}

// Same angle as AngIncidence for a sun given by height and azimuth instead of a sun record, also
// 90° for a sun behind the plane or below the horizon.
double TPlanCapteurs::AngIncidenceSun(double aHSol, double aAzSol) const {
  if (aHSol <= 0) return kHalf;
  return std::min(ArcCos(std::max(0.0, CosIncidence(aHSol, aAzSol, InclPlR, AzPlR)), "AngIncidence:"), kHalf);
}

// Like the two methods after it, this runs the whole inclined-axis law and leaves the plane turned
// to that sun; the returned value is read from the new orientation.
double TPlanCapteurs::SuivAxeOblIncl(double aHSol, double aAzSol) {
  SuivAxeOblPhi(aHSol, aAzSol);
  return InclPlR;
}

double TPlanCapteurs::SuivAxeOblAzim(double aHSol, double aAzSol) {
  SuivAxeOblPhi(aHSol, aAzSol);
  return AzPlR;
}

double TPlanCapteurs::SuivAxeOblIncid(double aHSol, double aAzSol) {
  SuivAxeOblPhi(aHSol, aAzSol);
  return AngIncidenceSun(aHSol, aAzSol);
}

double TPlanCapteurs::SuivAxeHorIncid(double aHSol, double aAzSol) {
  // The law's return value is the plane's tilt and must be stored before the incidence is taken,
  // since AngIncidenceSun reads InclPlR.
  InclPlR = SuivAxeHorPhi(aHSol, aAzSol);
  return AngIncidenceSun(aHSol, aAzSol);
}

double TPlanCapteurs::SuivAxeOblPhi(double aHSol, double aAzSol) {
  TTrackGeom g = Geom();
  // The raw flag from Geom() is replaced by IsBacktracking(), so this law and the unlimited-rows
  // one follow the same condition.
  g.Backtracking = IsBacktracking();
  const double phi = LawInclinedAxis(g, aHSol, aAzSol);
  TakeGeom(g);
  return phi;
}

// Puts the plane at a given axis rotation without any sun or law. Just tilt and azimuth are
// stored: PhiAxe is left alone, so a caller that means to keep the rotation sets it itself, as
// WindStowOrientTracker and OptimizOrientTracker do.
double TPlanCapteurs::SuivAxeOblInclPhi(double aPhi) {
  TTrackGeom g = Geom();
  const double t = InclinedAxisPlane(g, aPhi);
  InclPlR = g.InclPlR;
  AzPlR = g.AzPlR;
  return t;
}

// The laws below share one pattern: snapshot, law, copy back. They take the backtracking flag as
// Geom() sets it; a law that needs another condition is written out in full, like
// SuivTwoAxesFrameEW.
#define TARVIK_PLANE_LAW(Method, Law)                       \
  double TPlanCapteurs::Method(double aHSol, double aAzSol) { \
    TTrackGeom g = Geom();                                  \
    const double r = Law(g, aHSol, aAzSol);                 \
    TakeGeom(g);                                            \
    return r;                                               \
  }
// The returned values differ in meaning: the horizontal-axis, sun-shield and two-axis laws give
// the plane's tilt, the vertical-axis law its azimuth, and the north-south frame law the module
// tilt kept in InclModR.
TARVIK_PLANE_LAW(SuivAxeHorPhi, LawHorizAxis)
TARVIK_PLANE_LAW(SuivAxeVertAzim, LawVertAxis)
TARVIK_PLANE_LAW(SuivSunShield, LawSunShield)
TARVIK_PLANE_LAW(SuivTwoAxes, LawTwoAxes)
TARVIK_PLANE_LAW(SuivTwoAxesFrameNS, LawFrameNS)
#undef TARVIK_PLANE_LAW

double TPlanCapteurs::SuivTwoAxesFrameEW(double aHSol, double aAzSol) {
  TTrackGeom g = Geom();
  // Backtracking needs both the calculation flag and a field kind that is listed as able to
  // backtrack.
  g.Backtracking = (Calcul & kPCBacktracking) != 0 && KindIn(kBacktrackingKinds, FieldType);
  const double r = LawFrameEW(g, aHSol, aAzSol);
  TakeGeom(g);
  return r;
}

// Plane that results from given frame and tracker rotations. Like the next method it works on a
// temporary snapshot, so the plane itself does not move.
double TPlanCapteurs::GetAngPlane_FrameNS(double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim) const {
  return FrameNSPlane(Geom(), aPhiFrame, aPhiTracker, bIncl, bAzim);
}

double TPlanCapteurs::GetAngPlane_FrameEW(double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim) const {
  return FrameEWPlane(Geom(), aPhiFrame, aPhiTracker, bIncl, bAzim);
}

// Tilt and azimuth of the plane for one sun position, by field kind. Tracking kinds also turn the
// plane itself through their law, while fixed, multiple, seasonal and two-plane kinds hand back
// the values and leave InclPlR and AzPlR alone.
void TPlanCapteurs::OrientationPlanCapteursSun(const TSunGeom& aSun, int aNoOrient, double& bInclPl,
                                               double& bAzPl) {
  PhiAxe = 0;
  // The result is gathered in locals and written at the end, because callers may pass InclPlR and
  // AzPlR themselves as the outputs, as GlobPMaxDay does.
  double incl = InclPlR, az = AzPlR;
  const double h = aSun.HSolR, sa = aSun.AzSolR;
  const auto multi = [&](int n) {
    // An orientation number out of range takes the nearest valid one: 0 gives the first, 12 the
    // eighth.
    n = std::clamp(n, 1, 8);
    incl = InclPlMulti[static_cast<size_t>(n)];
    az = AzimPlMulti[static_cast<size_t>(n)];
  };
  switch (FieldType) {
    case ftFixedPlane: break;
    case ftMultiOrient: multi(aNoOrient); break;
    case ftSeasonalTilt: {
      const TDate& d = aSun.fDate;
      // A January date in the default year stands for no real date, so the caller's orientation
      // number is used; otherwise the month decides the season.
      multi(d.Year == kDefaultDate.Year && d.Month == 1 ? aNoOrient : NoOrientSeason(d));
      break;
    }
    case ftUnlimTracking:
      PhiAxe = PhiUnlimTrackerS(h, sa, true);
      // PhiOper is the rotation ShedGeom passes to the row shading, so it must follow the limited
      // rotation found here.
      PhiOper = PhiAxe;
      incl = InclPlR;
      az = AzPlR;
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      PhiAxe = SuivAxeOblPhi(h, sa);
      incl = InclPlR;
      az = AzPlR;
      break;
    case ftTrackHorizAxis:
      PhiAxe = incl = SuivAxeHorPhi(h, sa);
      az = AzPlR;
      break;
    case ftTrackVertAxis:
      az = SuivAxeVertAzim(h, sa);
      // For a vertical axis the rotation is the azimuth itself, and the tilt stays what the law
      // left.
      PhiAxe = az;
      incl = InclPlR;
      break;
    case ftTrackSunShield:
      PhiAxe = incl = SuivSunShield(h, sa);
      az = AzPlR;
      break;
    case ftTrackTwoAxis:
      incl = SuivTwoAxes(h, sa);
      az = AzPlR;
      break;
    case ftTrackFrameNS:
      InclModR = SuivTwoAxesFrameNS(h, sa);
      incl = InclPlR;
      az = AzPlR;
      break;
    case ftTrackFrameEW:
      InclFrR = SuivTwoAxesFrameEW(h, sa);
      incl = InclPlR;
      az = AzPlR;
      break;
    case ftHeteroPlanes:
      // Each of the two planes has its own field kind, and this pair of cases reads them from the
      // lower and upper limits.
      incl = InclMin;
      az = AzimMin;
      break;
    case ftHeteroPlane2:
      incl = InclMax;
      az = AzimMax;
      break;
    default: break;
  }
  bInclPl = incl;
  bAzPl = az;
}

// Builds the sun for the date, in legal time if the site uses it, and hands over to the sun
// version. Without a site the current orientation is returned with a rotation of 0.
void TPlanCapteurs::OrientationPlanCapteurs(const TDate& aDate, int aNoOrient, double& bInclPl, double& bAzPl) {
  const TGeoSite* site = Site();
  if (site == nullptr) {
    PhiAxe = 0;
    bInclPl = InclPlR;
    bAzPl = AzPlR;
    return;
  }
  const TSunGeom sun(*site, aDate, site->HLeg);
  OrientationPlanCapteursSun(sun, aNoOrient, bInclPl, bAzPl);
}

void TPlanCapteurs::OrientationPlanSuiveur(double aHSolR, double aAzSolR) {
  // The plane first goes to its default position, which is what a missing site or a kind without a
  // case below leaves.
  InclPlR = InclPlRDefault;
  AzPlR = 0;
  if (Site() == nullptr) return;
  // The laws take the sun position as their arguments and read nothing of the site's own sun values, so these are
  // neither replaced by the given position nor restored afterwards: the site keeps its hour untouched.
  switch (FieldType) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis: PhiAxe = SuivAxeOblPhi(aHSolR, aAzSolR); break;
    case ftTrackHorizAxis: InclPlR = SuivAxeHorPhi(aHSolR, aAzSolR); break;
    case ftTrackVertAxis: AzPlR = SuivAxeVertAzim(aHSolR, aAzSolR); break;
    case ftTrackSunShield: InclPlR = SuivSunShield(aHSolR, aAzSolR); break;
    case ftTrackTwoAxis: InclPlR = SuivTwoAxes(aHSolR, aAzSolR); break;
    case ftTrackFrameNS: InclModR = SuivTwoAxesFrameNS(aHSolR, aAzSolR); break;
    case ftTrackFrameEW: InclModR = SuivTwoAxesFrameEW(aHSolR, aAzSolR); break;
    default: break;
  }
}

// ---- Optimised tracking and wind stow ----

double TPlanCapteurs::OptimizOrientTracker(double aGlobH, double aDiffH, bool aUsesPerez) {
  const TGeoSite* site = Site();
  if (site == nullptr) return 0;
  const TSunGeom sun(*site, site->DateMI, site->HLeg);
  return OptimizOrientTracker(sun, aGlobH, aDiffH, aUsesPerez);
}

// Turns the axis around the position of the normal law to find more irradiance, for example
// flatter under a diffuse sky. The law must have run for the same hour, because PhiAxe, tilt,
// azimuth and the backtracking flag are its starting point. The plane is left at the best
// rotation, and the gain in W/m2 is returned, 0 when this search doesn't apply.
double TPlanCapteurs::OptimizOrientTracker(const TSunGeom& aSun, double aGlobH, double aDiffH, bool aUsesPerez) {
  if (!UsesIrradOptTracking()) return 0;
  if (FieldType != ftUnlimTracking && FieldType != ftTrackHorizNSAxis && FieldType != ftTrackTiltedAxis) return 0;
  const TGeoSite* site = Site();
  if (site == nullptr) return 0;
  double fd = 0, fa = 0;
  // Shares of diffuse and albedo lost between the rows; without an owner both stay 0 and nothing
  // is deducted.
  if (fOwner) fOwner->DiffuseFactors(*this, fd, fa);
  const double phi0 = PhiAxe, t0 = InclPlR, a0 = AzPlR;
  // The rotation limits are stored in the tilt limits for the unlimited-rows tracker and in the
  // azimuth limits for the other kinds.
  double lo = FieldType == ftUnlimTracking ? InclMin : AzimMin;
  double hi = FieldType == ftUnlimTracking ? InclMax : AzimMax;
  // A backtracked position is already the steepest one allowed, so the search may go back toward
  // flat but not beyond it. With phi0 = -30° and limits of ±60°, the range becomes -30° to 60°.
  if (IsBackTrackingActive) {
    if (phi0 < 0) lo = std::max(lo, phi0);
    if (phi0 > 0) hi = std::min(hi, phi0);
  }
  // Quantity to be maximised: global on the plane less the parts of isotropic diffuse and albedo
  // that the rows take away.
  const auto useful = [&](double tilt, double azim) {
    TTranspositionResult r;
    TransposePCWithSun(r, TPlaneOrient{tilt, azim}, aSun, aGlobH, aDiffH, aUsesPerez, *site);
    return r.GlobT - r.DiffIsoT * fd - r.AlbT * fa;
  };
  const double g0 = useful(t0, a0);
  // The search told step by step in the log while the diagnostic switch is on (off in a normal run).
  const bool trace = DebugTraceIsOn();
  const auto deg = [](double r, int dec) { return ReStr(r / kDeg, 0, dec); };
  const double dOverG = aGlobH > 1e-9 ? aDiffH / aGlobH : 0.0;
  if (trace)
    WriteLogMsg("IN: lPhi= " + deg(phi0, 2) + "°, IsBackTrackingActive = " + (IsBackTrackingActive ? "True" : "False") +
                    ", lPhiMin = " + deg(lo, 2) + "°, lPhiMax = " + deg(hi, 2) + "°\r\nHSolR   = " +
                    deg(aSun.HSolR, 2) + "°, AzSolR  = " + deg(aSun.AzSolR, 2) + "°\r\nInclPlR = " + deg(t0, 2) +
                    "°, AzPlR   = " + deg(a0, 2) + "°, AngInc  = " + deg(AngIncidence(aSun), 2) +
                    "°\r\naGlobH  = " + ReStr(aGlobH, 0, 1) + ",  aDiffH  = " + ReStr(aDiffH, 0, 1) +
                    " W/m2, D/G = " + ReStr(dOverG, 0, 3) + "\r\nGlobTIn = " + ReStr(g0, 0, 1),
                "TPlanCapteurs", "OptimizOrientTracker IN", ltDev);
  double best = g0, bestPhi = phi0, bestT = t0, bestA = a0;
  double prev = g0, prevPhi = phi0, g1 = g0;
  double step = kDeg;
  int k = 0;
  for (int j = 1; j <= 51; ++j) {
    // The first two passes try 1° on either side, then the search walks on from the last trial.
    // From 20° it tries 21° and 19°; if 19° is better it goes on with 18°, 17°, otherwise with
    // 20°, 21°, 22°.
    double trial = j == 1 ? phi0 + step : j == 2 ? phi0 - step : prevPhi + step;
    // At a limit the trial repeats the same angle, gains nothing, and so counts toward the stop
    // below.
    if (trial < lo) trial = lo;
    if (trial > hi) trial = hi;
    SuivAxeOblInclPhi(trial);
    const double g = useful(InclPlR, AzPlR);
    if (g > best) {
      best = g;
      bestPhi = trial;
      bestT = InclPlR;
      bestA = AzPlR;
    }
    if (trace) {
      // AngIncidence reads the plane's own orientation, so the best one is put in for the log line
      // and the trial put back after it.
      const double keepT = InclPlR, keepA = AzPlR;
      InclPlR = bestT;
      AzPlR = bestA;
      const double incBest = AngIncidence(aSun);
      InclPlR = keepT;
      AzPlR = keepA;
      WriteLogMsg("lNPass = " + std::to_string(j) + ", Phi  = " + deg(trial, 2) + ", PhiGMax  = " + deg(bestPhi, 2) +
                      ", AngInc = " + deg(incBest, 2) + ", GlobT1 = " + ReStr(g, 0, 1) + ", GlobTMax = " +
                      ReStr(best, 0, 1) + " W/m2",
                  "TPlanCapteurs", "OptimizOrientTracker", ltDev);
    }
    if (j == 1) g1 = g;
    if (j == 2) {
      // A better lower side turns the walk downward. If neither side beats the start, the law's
      // position is already the maximum and the search ends.
      if (g - g0 > 1e-9)
        step = -step;
      else if (g1 - g0 <= 1e-9)
        break;
    }
    // The sixth pass without progress ends the walk. The count is not reset by a gain in between.
    if (j >= 3 && g - prev < 1e-9 && ++k >= 6) break;
    prevPhi = trial;
    prev = g;
  }
  // The walk ends on some trial angle past the maximum, so the best rotation and its tilt and
  // azimuth must be put back together.
  PhiAxe = bestPhi;
  InclPlR = bestT;
  AzPlR = bestA;
  if (trace)
    WriteLogMsg("Opt. calculation: " + DateStr(aSun.fDate, "dd/mm/yy hh:nn") + ", D/G = " + ReStr(dOverG, 0, 2) +
                    "\r\nlPhiIN   = " + deg(phi0, 2) + "°, lPhiGMax  = " + deg(bestPhi, 2) + "°, lPhiDiff = " +
                    deg(bestPhi - phi0, 1) + "°,\r\nlGlobIN  =" + ReStr(g0, 0, 1) + ",  lGlobTMax =" +
                    ReStr(best, 0, 1) + " W/m2, Gain = " + ReStr(best - g0, 0, 1) + " W/m2 = " +
                    ReStr(100.0 * (best - g0) / std::max(g0, 1.0), 0, 2) + "%",
                "TPlanCapteurs", "OptimizOrientTracker", ltDev);
  return best - g0;
}

// Puts an inclined-axis or north-south tracker at the stow rotation, given in degrees. The wind
// speed is not looked at here and the result is 0 in all cases; other field kinds stay where they
// are.
double TPlanCapteurs::WindStowOrientTracker(double /*aWindSpeed*/, double aWindStowPosition) {
  if (UsesWindStow && (FieldType == ftTrackHorizNSAxis || FieldType == ftTrackTiltedAxis)) {
    PhiAxe = aWindStowPosition * kDeg;
    SuivAxeOblInclPhi(PhiAxe);
  }
  return 0;
}

// ---- Rows ----

TShedGeom TPlanCapteurs::ShedGeom() const {
  TShedGeom s;
  s.Kind = FieldType;
  s.Tilt = InclPlR;
  s.Azim = AzPlR;
  s.Phi = PhiOper;
  s.LargCapt = LargCapt;
  s.LargHaut = LargHaut;
  s.LargBas = LargBas;
  s.Pitch = Pitch;
  s.NSheds = NSheds;
  s.NStringLarg = NStringLarg;
  s.LargCell = LargCell;
  return s;
}

// Width of a row across the plane, either the active collector alone or with its inactive bands.
// For the horizontal-axis, sun-shield and default kinds the bands count just while backtracking;
// fixed rows, sun shields and unlimited trackers always add theirs.
double TPlanCapteurs::GetWidth(bool aInactive) const {
  if (!aInactive) return LargCapt;
  switch (FieldType) {
    case ftUnlimTracking: return LargCapt + LargHaut + LargBas;
    case ftSheds: return LargCapt + LargHaut;
    case ftSunShields: return LargCapt + LargBas;
    case ftTrackHorizAxis: return LargCapt + (IsBacktracking() ? LargHaut : 0);
    case ftTrackSunShield: return LargCapt + (IsBacktracking() ? LargBas : 0);
    default: {
      double w = LargCapt + (IsBacktracking() ? LargHaut + LargBas : 0);
      if (FieldType == ftTrackHorizNSAxis || FieldType == ftTrackTiltedAxis) w += CentralGap;
      return w;
    }
  }
}

void TPlanCapteurs::SetWidth(double aWidth, bool aInactive) {
  LargCapt = aWidth;
  if (!aInactive) return;
  // The full width is stored first, so GetWidth(true) exceeds it by exactly the inactive bands,
  // which are then taken off. For sheds with a total of 2.0 m and a 0.1 m top band, 2.1 - 2.0 =
  // 0.1 and the collector becomes 1.9 m.
  LargCapt -= GetWidth(true) - LargCapt;
}

double TPlanCapteurs::GetGCR(bool aInactive) const { return Pitch > 0.01 ? GetWidth(aInactive) / Pitch : 0; }

void TPlanCapteurs::SetGCR(double aGCR, bool aInactive) {
  // The width is kept and the pitch follows: 2 m at a ratio of 0.4 gives 5 m. Ratios up to 0.1 are
  // ignored, which also avoids a division by zero.
  if (aGCR > 0.1) Pitch = GetWidth(aInactive) / aGCR;
}

double TPlanCapteurs::AngPrfLimSheds(double aPitch, bool aLowBand) const {
  return ShedLimitProfileAngle(ShedGeom(), aPitch, aLowBand);
}

// Pitch that would give this limit angle, counted with both inactive bands. It is returned and not
// stored in the plane.
double TPlanCapteurs::Pitch_AngPrfLim(double aAngLimR) const {
  return ShedPitchForLimitAngle(ShedGeom(), LargCapt + LargHaut + LargBas, aAngLimR);
}

// Largest rotation before backtracking on the chosen side, for unlimited trackers; other kinds
// give 0. The record is copied back, so whatever the calculation sets in it reaches the plane.
double TPlanCapteurs::BackTrackingLimitAngle(bool aPositive) {
  if (FieldType != ftUnlimTracking) return 0;
  TTrackGeom g = Geom();
  const double lo = BacktrackingLimitRotation(g, aPositive);
  TakeGeom(g);
  return lo;
}

double TPlanCapteurs::AngPrfTopLeftShed(double aXPos) const {
  TOrientParams o;
  ToOrientParams(0, o);
  // The stored parameters are overlaid with the present rotation, tilt, pitch and width, since the
  // angle is wanted for the rows as they stand at this moment.
  o.InstPhi = PhiOper;
  o.InstTilt = InclPlR;
  o.Pitch = Pitch;
  o.CollectorWidth = LargCapt;
  return TOrientCalc::AngPrfTopLeftShed(o, aXPos);
}

double TPlanCapteurs::AngPrfTopRightShed(double aXPos) const {
  TOrientParams o;
  ToOrientParams(0, o);
  o.InstPhi = PhiOper;
  o.InstTilt = InclPlR;
  o.Pitch = Pitch;
  o.CollectorWidth = LargCapt;
  return TOrientCalc::AngPrfTopRightShed(o, aXPos);
}

// Shaded fraction of the rows for a sun position. It isn't const because the shading function may
// change the number of strings across the width; that number passes through a 32-bit copy as the
// member is 16 bits wide.
double TPlanCapteurs::FOmbreSheds(double aHSol, double aAzSol, double aProfileAngle, bool aCalculElec) {
  int32_t n = NStringLarg;
  const double f = ShedShadedFraction(ShedGeom(), aHSol, aAzSol, aProfileAngle, aCalculElec, &n);
  NStringLarg = static_cast<int16_t>(n);
  return f;
}

// Additional loss from the electrical effect: the fraction with it less the purely geometric one.
// The last argument is used as the profile angle in both calls.
double TPlanCapteurs::FOmbreShedsElec(double aHSol, double aAzSol, double aInclETC) {
  return FOmbreSheds(aHSol, aAzSol, aInclETC, true) - FOmbreSheds(aHSol, aAzSol, aInclETC, false);
}

double TPlanCapteurs::ShadedWidth(double aHSol, double aAzSol) {
  const int16_t n = NSheds;
  // ShedGeom reads the row count from the plane, so it is set to 0 for this call and put back
  // right after.
  NSheds = 0;
  const double w = FOmbreSheds(aHSol, aAzSol, 0, false) * LargCapt;
  NSheds = n;
  return w;
}

// ---- Diffuse ----

double TPlanCapteurs::IntegraleDiffus(uint8_t aOption, int aNHSol, int aNAzSol, const TFctObjet3Var& aFonctAtten,
                                      const THorizon* aHorizon) {
  SkyIntTilt = InclPlR;
  SkyIntAzim = AzPlR;
  std::vector<double> heights, azims;
  if (SkyIntegralLog) {
    // Row 0 and column 0 hold the bin heights and azimuths, hence one more in each direction.
    // Negative counts are taken as 0 so that the size stays valid.
    SkyIntegralTable.assign(static_cast<size_t>(std::max(aNAzSol, 0)) + 1,
                            std::vector<double>(static_cast<size_t>(std::max(aNHSol, 0)) + 1, 0.0));
    heights.assign(static_cast<size_t>(std::max(aNHSol, 0)) + 1, 0.0);
    azims.assign(static_cast<size_t>(std::max(aNAzSol, 0)) + 1, 0.0);
  } else {
    // Without logging an earlier table is dropped, and DisplayStr then shows none.
    SkyIntegralTable.clear();
  }
  const TShedGeom shed = ShedGeom();
  const double r =
      DiffuseIntegral(InclPlR, AzPlR, aOption, aNHSol, aNAzSol, aFonctAtten, aHorizon, &shed, true, heights, azims);
  if (SkyIntegralLog) {
    for (size_t l = 1; l < heights.size(); ++l) SkyIntegralTable[0][l] = heights[l];
    for (size_t j = 1; j < azims.size(); ++j) SkyIntegralTable[j][0] = azims[j];
  }
  Caller.clear();
  return r;
}

// Diffuse factor of fixed rows and sun shields; other kinds and options get 1. Option 1 integrates
// over 18 heights by 30 azimuths, option 2 over a coarser 12 by 10.
double TPlanCapteurs::FOmbreShedsDiffus(uint8_t aOpt) {
  if (FieldType != ftSheds && FieldType != ftSunShields) return 1;
  if (aOpt == 1) return IntegraleDiffus(2, 18, 30);
  if (aOpt == 2) return IntegraleDiffus(12, 12, 10);
  return 1;
}

// ---- Clear sky ----

namespace {
// The present orientation written as a fixed plane, so that a tracker is calculated where it
// stands and is not moved through the day by the calculations that take this record.
TOrientParams CurrentPlane(const TPlanCapteurs& p) {
  TOrientParams o;
  o.SetFieldType(ftFixedPlane);
  o.InstTilt = p.InclPlR;
  o.InstAzim = p.AzPlR;
  return o;
}
}  // namespace

// Clear-sky global on the plane at its present orientation. The returned total is that of the
// plane record; on a tilted plane with the sun up, diffuse and extraterrestrial are then worked
// out again from a transposition of the clear-sky horizontal values.
double TPlanCapteurs::GlobalCielClair(const TDate& aDate, double& bDiffusCC, double& bAlbCC, double& bExtTerr) const {
  bDiffusCC = bAlbCC = bExtTerr = 0;
  const TGeoSite* site = Site();
  if (site == nullptr) return 0;
  const double g = TOrientCalc::GlobalCielClair(CurrentPlane(*this), *site, aDate, bDiffusCC, bAlbCC, bExtTerr);
  // The plane's diffuse is the isotropic part only: the circumsolar and horizon parts count as beam here.
  if (InclPlR > 1e-9) {
    const TSunGeom sun(*site, aDate, site->HLeg);
    if (sun.SinHSol > 1e-9) {
      double dh = 0;
      const double gh = site->ClearSkyHorAtSun(sun.HSolR, sun.SolarConst, sun.fDate.Month, 3.0, dh);
      TTranspositionResult r;
      TransposePCWithSun(r, TPlaneOrient{InclPlR, AzPlR}, sun, gh, dh, false, *site);
      const double b = gh - dh;
      bDiffusCC = r.DiffIsoT;
      bExtTerr = sun.SolarConst * sun.SinHSol;
      // The horizontal extraterrestrial is scaled by the ratio of beam on the plane to horizontal
      // beam. With GlobT 900, isotropic diffuse 60, albedo 10 and a horizontal beam of 700, the
      // factor is 830 / 700 = 1.19. It needs bDiffusCC and bAlbCC already set, and is skipped
      // without beam.
      if (b > 1e-9) bExtTerr *= (r.GlobT - bDiffusCC - bAlbCC) / b;
    }
  }
  return g;
}

// Clear-day totals, maximum and day length with the plane held at its current orientation all day.
// All outputs are cleared first, so they read 0 without a site.
void TPlanCapteurs::EnsolBeauJour(const TDate& aDate, int aNPas, double& bHGlobBJ, double& bHDiffBJ,
                                  double& bHExtTerr, double& bGMaxBJ, double& bLJour) const {
  bHGlobBJ = bHDiffBJ = bHExtTerr = bGMaxBJ = bLJour = 0;
  const TGeoSite* site = Site();
  if (site == nullptr) return;
  // The plane's own clear-sky parts (GlobalCielClair above): its diffuse is the isotropic sky's.
  TOrientCalc::EnsolBeauJour(CurrentPlane(*this), *site, aDate, aNPas, bHGlobBJ, bHDiffBJ, bHExtTerr, bGMaxBJ,
                             bLJour, true);
}

double TPlanCapteurs::ExtraTerrJourPlan(const TDate& aDate) const {
  const TGeoSite* site = Site();
  return site ? TOrientCalc::ExtraTerrJourPlan(CurrentPlane(*this), *site, aDate) : 0;
}

int TPlanCapteurs::GetGlobDiffHor_FromDNI(const TDate& aDate, double aBeamNor, double& bGlobH,
                                          double& bDiffH) const {
  bGlobH = bDiffH = 0;
  const TGeoSite* site = Site();
  if (site == nullptr) return 0;
  // The weak-beam case takes the plane's clear-sky global, which the record of its current orientation gives alike.
  return TOrientCalc::GetGlobDiffHor_FromDNI(CurrentPlane(*this), *site, aDate, aBeamNor, bGlobH, bDiffH);
}

// Largest clear-sky value of one day, on the plane or as beam normal to the sun. bDateMax gives
// the day and returns the time of the maximum, in legal time if the site uses it.
double TPlanCapteurs::GlobPMaxDay(int aNoOrient, bool aBeamNor, TDate& bDateMax) {
  const TGeoSite* site = Site();
  if (site == nullptr) return 0;
  // Orienting the plane for each sample writes into InclPlR and AzPlR, so both are kept here and
  // put back at the end.
  const double saveIncl = InclPlR, saveAz = AzPlR;
  TDate d = bDateMax;
  d.Hour = 7;
  d.Minute = 30;
  d.Second = 0;
  TSunGeom sun(*site, d, false);
  std::vector<double> v;
  double vmax = 0;
  // Half-hour samples in solar time from 7:30, at most up to 17:00.
  for (int i = 1; i <= 20; ++i) {
    double val = 0;
    if (!aBeamNor) {
      OrientationPlanCapteursSun(sun, aNoOrient, InclPlR, AzPlR);
      if (sun.HSolR > 0) {
        double dh = 0;
        const double gh = site->ClearSkyHorAtSun(sun.HSolR, sun.SolarConst, sun.fDate.Month, 3.0, dh);
        if (InclPlR > 1e-9) {
          TTranspositionResult r;
          TransposePCWithSun(r, TPlaneOrient{InclPlR, AzPlR}, sun, gh, dh, false, *site);
          val = r.GlobT;
        } else {
          val = gh;
        }
      }
    } else if (sun.SinHSol > 0.08726645) {
      // Turbidity 0: the site's own of the month.
      double dh = 0;
      const double gh = site->ClearSkyHorAtSun(sun.HSolR, sun.SolarConst, sun.fDate.Month, 0.0, dh);
      val = (gh - dh) / sun.SinHSol;
    }
    v.push_back(val);
    vmax = std::max(vmax, val);
    // Index i - 2 is the previous sample. A fall of more than 5 W/m2 means the peak has passed,
    // but this is not tested before the fourth sample.
    if (i >= 4 && v[static_cast<size_t>(i - 2)] > val + 5) break;
    sun.IncDateMin(30);
  }
  double hour = 12;
  // A parabola through the samples places the peak between the half hours; 7.5 and 0.5 must agree
  // with the start and step of the loop above. A day without sun keeps 12 h and its zero value.
  if (vmax >= 1e-9) vmax = MaxParabolic(v, 7.5, 0.5, static_cast<int32_t>(v.size()), hour);
  TDate solar = TDateSetHourDec(bDateMax, hour);
  if (site->HLeg)
    sun.HeureLegale(bDateMax, solar);
  else
    bDateMax = solar;
  InclPlR = saveIncl;
  AzPlR = saveAz;
  return vmax;
}

// Finds the day of the year with the highest GlobPMaxDay in two passes, coarse then daily. The
// date passed in is replaced by the default date, so it doesn't steer the search. A result of 0
// leaves the default date.
double TPlanCapteurs::GlobPMaxYear(int aNoOrient, bool aBeamNor, TDate& bDateMax) {
  if (Site() == nullptr) return 0;
  // A caller's date out of the year byte's range is a programming slip: told to the developer, the search runs
  // from the default date all the same.
  if (bDateMax.Year >= 100)
    (void)ShowWarning("Year value  bDateMax[1] = " + std::to_string(bDateMax.Year) +
                          "\r\nPlease check the initialization of bDateMax !",
                      "TPlanCapteurs.GlobPMaxYear");
  TDate start = kDefaultDate;
  bDateMax = start;
  double best = 0;
  const auto tryDay = [&](const TDate& day) {
    TDate d = day;
    const double v = GlobPMaxDay(aNoOrient, aBeamNor, d);
    // Strictly greater, so the first of equal days stays. The copy d carries the hour of the
    // maximum back into bDateMax.
    if (v > best) {
      best = v;
      bDateMax = d;
    }
  };
  // 26 days at intervals of 15 reach 375 days and so cover the whole year.
  for (int i = 0; i < 365 / 15 + 2; ++i) {
    TDate d = start;
    TDateAddDays(d, 15 * i);
    tryDay(d);
  }
  TDate fine = bDateMax;
  fine.Hour = fine.Minute = fine.Second = 0;
  // 17 days from 8 before to 8 after the best one overlap half of each 15-day gap on both sides.
  TDateAddDays(fine, -8);
  for (int i = 0; i < 17; ++i) {
    TDate d = fine;
    TDateAddDays(d, i);
    tryDay(d);
  }
  return best;
}

// ---- Texts ----

namespace {
// Gathers the plane's values for the title and description texts. The record points into the
// plane's own orientation arrays, so it must not outlive the plane.
TOrientTextData PlaneTextData(const TPlanCapteurs& p) {
  TOrientTextData d;
  d.Kind = p.FieldType;
  d.Tilt = p.InclPlR;
  d.Azim = p.AzPlR;
  d.SeasonAzim = p.AzimPlMulti[1];
  d.SummerTilt = p.InclPlMulti[1];
  d.WinterTilt = p.InclPlMulti[2];
  d.WinterAzim = p.AzimPlMulti[2];
  d.WinterMonths = p.WinterMonths;
  d.SgnLat = p.SgnLat();
  d.AxisTilt = p.InclAxe;
  d.AxisAzim = p.AzimAxe;
  // Rotation limits sit in different members by field kind, the same choice as in
  // OptimizOrientTracker.
  d.PhiMin = p.FieldType == ftUnlimTracking ? p.InclMin : p.AzimMin;
  d.PhiMax = p.FieldType == ftUnlimTracking ? p.InclMax : p.AzimMax;
  d.TiltMin = p.InclMin;
  d.TiltMax = p.InclMax;
  d.AzimMin = p.AzimMin;
  d.AzimMax = p.AzimMax;
  d.VertPlaneTilt = p.InclMin;
  d.NSheds = p.NSheds;
  d.NOrient = p.NOrient;
  d.NoOrientSel = p.NoOrientSel;
  d.Pitch = p.Pitch;
  d.Width = p.LargCapt;
  d.TopBand = p.LargHaut;
  d.BottomBand = p.LargBas;
  d.Band1 = p.LargBas;
  d.Band2 = p.LargHaut;
  d.FixedTilt = p.InclPlMulti[1];
  d.FixedAzim = p.AzimPlMulti[1];
  d.MultiTilts = p.InclPlMulti.data();
  d.MultiAzims = p.AzimPlMulti.data();
  // Replaces the raw count set above, because the texts may use it to walk the orientation arrays,
  // whose indexes are used here up to 8.
  d.NOrient = std::clamp<int>(p.NOrient, 0, 8);
  d.Backtracking = p.IsBacktracking();
  d.LimitProfileAngle = p.AngPrfLimSheds(p.Pitch, false);
  d.IsPlane = true;
  // The order of the tests matters: the owner is dereferenced just for a two-axis plane that
  // reports concentrating modules, and the acceptance angles are filled by that call.
  d.Concentrating = p.FieldType == ftTrackTwoAxis && p.IsConcentrating() &&
                    p.Owner()->AcceptAngles(d.FullAcceptAngle, d.NullAcceptAngle);
  return d;
}
}  // namespace

std::string TPlanCapteurs::TitrePlan(int aOpt) const { return OrientTitle(PlaneTextData(*this), aOpt); }

// Title for an orientation record that has no plane object. The hemisphere comes from the current
// project's site, north if there is no project.
std::string OrientTitle(const TOrientParams& aOrient, int aOpt, const TObjPV* aMainArray) {
  const std::shared_ptr<TProjet> project = CurrentProject();
  TOrientTextData d = aOrient.TextData(project && project->SitePrj.Latitude < 0 ? -1 : 1);
  const auto* array = dynamic_cast<const TMainArray*>(aMainArray);
  if (d.Kind == ftTrackTwoAxis && array != nullptr && array->IsConcentrating() && array->NSubArrays() > 0) {
    // Sub-arrays are numbered from 1, so an effective number of 0 takes the first. Its module
    // supplies the acceptance angles, turned from radians into degrees for the text.
    const TSubArray* sa = array->SubArray(std::max(array->NoSubArrayEff(), 1));
    if (sa != nullptr && sa->PVModule) {
      d.Concentrating = true;
      d.FullAcceptAngle = sa->PVModule->FullAcceptAngle / 0.017453292519943295;
      d.NullAcceptAngle = sa->PVModule->NullAcceptAngle / 0.017453292519943295;
    }
  }
  return OrientTitle(d, aOpt);
}

// The option is a set of bits: 4 adds the axis parameters and 256 the table of the last logged sky
// integral, while the whole value also goes to the general description.
std::string TPlanCapteurs::DisplayStr(int aOption) const {
  std::string s = OrientDescription(PlaneTextData(*this), aOption);
  if (aOption & 4) {
    s += "\r\nTracking parameters : \r\nInclAxe =" + ReStr(InclAxe / kDeg, 5, 1) + ", AzimAxe =" +
         ReStr(AzimAxe / kDeg, 6, 1) + ", AzimShdObject =" + ReStr(AzimShdObject / kDeg, 6, 1);
  }
  if ((aOption & 256) && !SkyIntegralTable.empty()) {
    s += "SkyIntegral function \r\n     HSol = ";
    // Counting starts at 1 because row 0 holds the heights and column 0 the azimuths; the corner
    // cell is not shown.
    for (size_t l = 1; l < SkyIntegralTable[0].size(); ++l) s += ReStr(SkyIntegralTable[0][l] / kDeg, 5, 1);
    s += "\r\nNoP Azimuts  (middle of each bin)";
    for (size_t j = 1; j < SkyIntegralTable.size(); ++j) {
      s += "\r\n" + ReStr(static_cast<double>(j), 2, 0) + ReStr(SkyIntegralTable[j][0] / kDeg, 8, 1) + "  ";
      for (size_t l = 1; l < SkyIntegralTable[j].size(); ++l) s += ReStr(SkyIntegralTable[j][l] / kDeg, 5, 0);
    }
  }
  return s;
}

}  // namespace tarvik
