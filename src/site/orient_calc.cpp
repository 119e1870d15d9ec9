/*
 * Works out where a plane points and what light reaches it, for an orientation record. Tracking is
 * a round trip: GeomOf copies the record into a TTrackGeom, a law moves it, and StoreGeom writes
 * the position back to the record's Inst fields. The incidence, shading, diffuse and clear-sky
 * routines read those fields, so a tracker must be oriented for the instant before they are
 * called. Angles are in radians, and daily sums come out in MJ/m2 from samples in W/m2.
 */
#include "site/orient_calc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "site/tracker_rules.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/core/log.h"
#include "util/math/interpolation.h"
#include "util/math/math_angles.h"
#include "util/math/solvers.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {
constexpr double kHalf = kOrHalfPi;
constexpr double kOneDeg = kOrDeg;
}  // namespace

// ---- Transposition onto a plane ----

void TransposePCAtDate(TTranspositionResult& bResult, const TPlaneOrient& aPlane, const TDate& aDate, double aGlobH,
                       double aDiffH, bool aUsesPerez, const TGeoSite& aSite, tTranspositionAlgorithm aAlgorithm) {
  TransposeOrientAtDate(bResult, aPlane.Tilt, aPlane.Azim, aUsesPerez, aDate, aSite, aGlobH, aDiffH, aAlgorithm);
}

// Takes a sun geometry the caller already has, which suits several planes at one instant; the
// version above starts from a date.
void TransposePCWithSun(TTranspositionResult& bResult, const TPlaneOrient& aPlane, const TSunGeom& aSun,
                        double aGlobH, double aDiffH, bool aUsesPerez, const TGeoSite& aSite,
                        tTranspositionAlgorithm aAlgorithm) {
  TransposeOrientWithSun(bResult, aPlane.Tilt, aPlane.Azim, aUsesPerez, aSite, aSun, aGlobH, aDiffH, aAlgorithm);
}

// ---- Tracking laws on a record ----

TTrackGeom TOrientCalc::GeomOf(const TOrientParams& o, double aSgnLat) {
  // The limit pairs change meaning with the kind: MinPhi and MaxPhi go to InclMin and InclMax for
  // ftUnlimTracking, but to AzimMin and AzimMax for the horizontal NS and tilted axes. StoreGeom
  // is the counterpart, so a new kind with its own rotation has to be added to both.
  TTrackGeom g;
  const TFieldType k = o.fFieldType;
  g.Kind = k;
  g.RecordForm = true;
  // Reduced to a sign; a latitude sign of 0 counts as +1.
  g.SgnLat = aSgnLat < 0 ? -1 : 1;
  g.InclPlR = o.InstTilt;
  g.AzPlR = o.InstAzim;
  g.IsBackTrackingActive = o.InstBacktrackingApplied;
  g.IsPhiLimitActive = o.InstPhiLimitActive;
  g.AzimAxe = (k == ftTrackFrameNS || k == ftTrackFrameEW) ? o.FrameAzim : o.AxisAzim;
  g.AzimShdObject = o.FieldAzim;
  g.NSheds = o.NSheds;
  g.Pitch = o.Pitch;
  g.PitchSlope = o.PitchSlope;
  g.Backtracking = o.UsesBacktracking;
  g.InclPlRDefault = o.DefaultTilt;
  g.RecordFrameTilt = o.FrameTilt;
  g.LargCapt = o.CollectorWidth;
  switch (k) {
    case ftUnlimTracking:
      // The band added for a positive rotation is the left one on the record.
      g.LargHaut = o.RightBandWidth;
      g.LargBas = o.LeftBandWidth;
      g.InclMin = o.MinPhi;
      g.InclMax = o.MaxPhi;
      // Both rotations start from the record's, and StoreGeom reads PhiOper back.
      g.PhiAxe = g.PhiOper = o.InstPhi;
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      // The band added for a positive rotation is the right one on the record.
      g.LargHaut = o.RightBandWidth;
      g.LargBas = o.LeftBandWidth;
      g.InclAxe = o.AxisTilt;
      g.AzimMin = o.MinPhi;
      g.AzimMax = o.MaxPhi;
      g.PhiAxe = o.InstPhi;
      break;
    case ftTrackHorizAxis:
      g.LargHaut = o.TopBandWidth;
      g.LargBas = o.BottomBandWidth;
      g.InclMin = o.MinTilt;
      g.InclMax = o.MaxTilt;
      break;
    case ftTrackVertAxis:
      // The plane's present tilt is handed over in InclMin; the range given to this kind is the
      // one in azimuth.
      g.InclMin = o.InstTilt;
      g.AzimMin = o.MinAzim;
      g.AzimMax = o.MaxAzim;
      g.PhiAxe = o.InstPhi;
      break;
    case ftTrackSunShield:
      // The record's shields add their top band.
      g.LargHaut = o.BottomBandWidth;
      g.LargBas = o.TopBandWidth;
      g.InclMin = o.MinTilt;
      g.InclMax = o.MaxTilt;
      break;
    case ftTrackTwoAxis:
      g.LargHaut = o.LeftBandWidth;
      g.LargBas = o.RightBandWidth;
      g.InclMin = o.MinTilt;
      g.InclMax = o.MaxTilt;
      g.AzimMin = o.MinAzim;
      g.AzimMax = o.MaxAzim;
      break;
    case ftTrackFrameNS:
      g.LargHaut = o.TopBandWidth;
      g.LargBas = o.BottomBandWidth;
      g.InclAxe = o.FrameTilt;
      g.InclMin = o.MinTilt;
      g.InclMax = o.MaxTilt;
      g.AzimMin = o.FrameMinPhi;
      g.AzimMax = o.FrameMaxPhi;
      g.PhiAxe = o.InstFramePhi;
      // The frame's rotation travels in PhiAxe and the modules' tilt in InclModR, and StoreGeom
      // takes them back from the same two.
      g.InclModR = o.InstModulesTilt;
      break;
    case ftTrackFrameEW:
      g.LargHaut = o.RightBandWidth;
      g.LargBas = o.LeftBandWidth;
      g.InclMin = o.FrameMinTilt;
      g.InclMax = o.FrameMaxTilt;
      g.AzimMin = o.MinPhi;
      g.AzimMax = o.MaxPhi;
      // Both start from the modules' rotation, but it is InclModR that StoreGeom reads back.
      g.PhiAxe = g.InclModR = o.InstModulesPhi;
      g.InclFrR = o.InstFrameTilt;
      break;
    default: break;
  }
  return g;
}

// Writes back the position and state. Limits, pitch and band widths are not copied, so a change
// made to them in g does not reach the record. Kinds that are not named in the switch get the
// shared fields alone.
void TOrientCalc::StoreGeom(const TTrackGeom& g, TOrientParams& o) {
  o.InstTilt = g.InclPlR;
  o.InstAzim = g.AzPlR;
  o.InstBacktrackingApplied = g.IsBackTrackingActive;
  o.InstPhiLimitActive = g.IsPhiLimitActive;
  o.DefaultTilt = g.InclPlRDefault;
  switch (o.fFieldType) {
    case ftUnlimTracking: o.InstPhi = g.PhiOper; break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackVertAxis: o.InstPhi = g.PhiAxe; break;
    case ftTrackFrameNS:
      o.InstFramePhi = g.PhiAxe;
      o.InstModulesTilt = g.InclModR;
      break;
    case ftTrackFrameEW:
      o.InstFrameTilt = g.InclFrR;
      // The modules' rotation on the frame, not the frame's tilt: the drawing of the record and the callers that
      // read it back (the collector plane's InclModR) take this field as the rotation, between MinPhi and MaxPhi.
      o.InstModulesPhi = g.InclModR;
      break;
    default: break;
  }
}

// Turns the rows for the profile angle aAngPrf and leaves the new position in the record. A record
// of another kind is not changed and gives 0.
double TOrientCalc::PhiUnlimTracker(TOrientParams& bOrient, double aAngPrf, bool aLimits) {
  if (bOrient.fFieldType != ftUnlimTracking) return 0;
  TTrackGeom g = GeomOf(bOrient);
  const double phi = LawUnlimTracker(g, aAngPrf, aLimits);
  StoreGeom(g, bOrient);
  return phi;
}

// Works on a copy, so the caller's record keeps its position. For another kind the answer is the
// record's own InstPhi, not the 0 of PhiUnlimTracker.
double TOrientCalc::PhiUnlimTrackerExt(const TOrientParams& aOrient, double aAngPrf, bool aLimits) {
  TOrientParams o = aOrient;
  PhiUnlimTracker(o, aAngPrf, aLimits);
  return o.InstPhi;
}

// Reduces the sun's position to a profile angle, using the record's geometry before the move, then
// takes the same path as a call by angle.
double TOrientCalc::PhiUnlimTrackerS(TOrientParams& bOrient, double aHSol, double aAzimSol, bool aLimits) {
  const TTrackGeom g = GeomOf(bOrient);
  return PhiUnlimTracker(bOrient, ProfileAngleTrk(g, aHSol, aAzimSol), aLimits);
}

double TOrientCalc::PhiUnlimTrackerSExt(const TOrientParams& aOrient, double aHSol, double aAzimSol, bool aLimits) {
  TOrientParams o = aOrient;
  PhiUnlimTrackerS(o, aHSol, aAzimSol, aLimits);
  return o.InstPhi;
}

void TOrientCalc::OrientTracker(TOrientParams& bOrient, double aSunH, double aSunAz, double aSgnLat) {
  const TFieldType k = bOrient.fFieldType;
  // Relies on the enumerators of these trackers being contiguous: a kind inserted between the two
  // ends would be sent to the tracking law.
  if (k < ftTrackHorizNSAxis || k > ftTrackFrameEW) return;
  TTrackGeom g = GeomOf(bOrient, aSgnLat);
  RunTrackingLaw(g, aSunH, aSunAz);
  StoreGeom(g, bOrient);
}

void TOrientCalc::GetPlaneOrient(TOrientParams& bOrient, const TDate& aDate, double& bTilt, double& bAzim,
                                 double aSunH, double aSunAz, double aSgnLat) {
  // Cleared before a law runs, so no rotation left from an earlier instant enters through GeomOf.
  // For a fixed plane it stays 0.
  bOrient.InstPhi = 0;
  bTilt = bOrient.InstTilt;
  bAzim = bOrient.InstAzim;
  const TFieldType k = bOrient.fFieldType;
  if (k == ftSeasonalTilt) {
    // January of the default year gets the summer tilt, whatever WinterMonths says.
    const bool defaultJanuary = aDate.Year == kDefaultDate.Year && aDate.Month == 1;
    // Bit 0 is January and bit 11 December, so October to March is 3591. The month is checked
    // before it is used as a shift.
    const bool winter = !defaultJanuary && aDate.Month >= 1 && aDate.Month <= 12 &&
                        ((bOrient.WinterMonths >> (aDate.Month - 1)) & 1) != 0;
    // The seasonal tilt goes to the output alone; InstTilt keeps its value.
    bTilt = winter ? bOrient.WinterTilt : bOrient.SummerTilt;
    bAzim = bOrient.Azim;
  } else if (k == ftUnlimTracking) {
    PhiUnlimTrackerS(bOrient, aSunH, aSunAz, true);
    bTilt = bOrient.InstTilt;
    bAzim = bOrient.InstAzim;
  } else if (k >= ftTrackHorizNSAxis && k <= ftTrackFrameEW) {
    OrientTracker(bOrient, aSunH, aSunAz, aSgnLat);
    bTilt = bOrient.InstTilt;
    bAzim = bOrient.InstAzim;
  }
}

double TOrientCalc::AngIncidence(const TOrientParams& aOrient, const TSunGeom& aSun) {
  if (aSun.HSolR <= 0) return kHalf;
  const double c = std::cos(aSun.AzSolR - aOrient.InstAzim) * aSun.CosHSol * std::sin(aOrient.InstTilt) +
                   aSun.SinHSol * std::cos(aOrient.InstTilt);
  // The clamp gives 90 degrees for a sun behind the plane, as for one below the horizon. On a flat
  // plane the cosine is SinHSol: a sun 30 degrees high gives 0.5, or 60 degrees.
  return ArcCos(std::max(0.0, c), "AngIncidence:");
}

// ---- Rows ----

TShedGeom TOrientCalc::ShedGeomOf(const TOrientParams& o) {
  // A snapshot of the present position: once a tracker has moved, it has to be built again.
  TShedGeom s;
  s.Kind = o.fFieldType;
  s.Tilt = o.InstTilt;
  s.Azim = o.InstAzim;
  s.Phi = o.InstPhi;
  s.LargCapt = o.CollectorWidth;
  if (o.fFieldType == ftUnlimTracking) {
    s.LargHaut = o.LeftBandWidth;
    s.LargBas = o.RightBandWidth;
  } else {
    s.LargHaut = o.TopBandWidth;
    s.LargBas = o.BottomBandWidth;
  }
  s.Pitch = o.Pitch;
  s.NSheds = o.NSheds;
  s.NStringLarg = o.NModInWidth;
  s.LargCell = o.CellWidth;
  return s;
}

double TOrientCalc::FOmbreSheds(const TOrientParams& aOrient, double aHSol, double aAzSol, double aProfileAngle,
                                bool aCalculElec) {
  return ShedShadedFraction(ShedGeomOf(aOrient), aHSol, aAzSol, aProfileAngle, aCalculElec);
}

// The geometry is stored back after the search, so the record can change along with the answer.
// Other kinds give 0 and are left alone.
double TOrientCalc::BackTrackingLimitAngle(TOrientParams& bOrient, bool aPositive) {
  if (bOrient.fFieldType != ftUnlimTracking) return 0;
  TTrackGeom g = GeomOf(bOrient);
  const double lo = BacktrackingLimitRotation(g, aPositive);
  StoreGeom(g, bOrient);
  return lo;
}

namespace {
double AngleUp(double y, double x) { return AngleXY(y, x, 3); }
}  // namespace

double TOrientCalc::AngPrfTopLeftShed(const TOrientParams& o, double aXPos) {
  const double wt = o.ShedWidth();
  if (o.fFieldType == ftSheds) {
    const double t = o.InstTilt;
    // The top edge lies wt sin t up and wt cos t along. With a width of 2 at 30 degrees that is 1
    // and 1.73, so from aXPos = 2.73 the edge is 1 up and 1 away: 45 degrees.
    return AngleUp(wt * std::sin(t), aXPos - wt * std::cos(t));
  }
  if (o.fFieldType == ftUnlimTracking) {
    // The sign of the rotation tells which edge is up. For a negative one the raised edge is on
    // the point's side, which shortens the distance; otherwise it is on the far side.
    const double phi = o.InstPhi;
    if (phi < 0) return AngleUp(wt * std::sin(-phi), aXPos - wt * std::cos(phi));
    return AngleUp(wt * std::sin(phi), aXPos + wt * std::cos(phi));
  }
  return 0;
}

double TOrientCalc::AngPrfTopRightShed(const TOrientParams& o, double aXPos) {
  const double wt = o.ShedWidth();
  if (o.fFieldType == ftSheds) {
    const double t = o.InstTilt;
    // The right row stands one pitch further on. Its angle is taken from pi, so that both
    // functions measure from the same horizontal direction.
    return kPi - AngleUp(wt * std::sin(t), o.Pitch - aXPos + wt * std::cos(t));
  }
  if (o.fFieldType == ftUnlimTracking) {
    const double phi = o.InstPhi;
    if (phi < 0) return kPi - AngleUp(wt * std::sin(-phi), o.Pitch - aXPos + wt * std::cos(phi));
    return kPi - AngleUp(wt * std::sin(phi), o.Pitch - aXPos - wt * std::cos(phi));
  }
  return 0;
}

// ---- Diffuse over the plane's view ----

double DiffuseIntegral(double tilt, double azim, uint8_t opt, int nh, int naz, const TFctObjet3Var& fct,
                       const THorizon* horizon, const TShedGeom* shed, bool groundAbsTilt, std::span<double> bHeights,
                       std::span<double> bAzims) {
  // Without a grid the answer is 1, a factor that changes nothing.
  if (nh < 1 || naz < 1) return 1;
  // Options from 10 up integrate the ground instead of the sky; the last digit picks the modifier.
  const bool ground = opt >= 10;
  double dh, daz, origin;
  double sum = 0, sumAtt = 0;
  if (!ground) {
    // The sky takes heights from the horizon to the zenith over a full turn of azimuth, starting
    // behind the plane.
    dh = 1.5707961 / nh;
    daz = 6.2831844 / naz;
    origin = azim - kPi;
  } else {
    // The ground a tilted plane sees lies in front of it, from the horizon down to the tilt angle.
    // A step is at least one degree: 5 degrees over 10 steps would give 0.5, so 1 is used, and
    // cells beyond the plane's view fall to the cosine test.
    dh = -tilt / nh;
    if (dh > -kOneDeg) dh = -kOneDeg;
    daz = 3.1415922 / naz;
    origin = azim - kHalf;
    const double t = groundAbsTilt ? std::fabs(tilt) : tilt;
    // A plane this flat sees no ground.
    if (t < 0.03490658) sum = sumAtt = 1;
  }
  // For a nearly flat plane the ground sums are preset to 1, so the loops are passed over and the
  // factor comes out as 1.
  const bool visit = sum == 0;
  const double st = std::sin(tilt), ct = std::cos(tilt);
  // Where the integral stands, for the report of a failing cell: 0 before the loops, 1 in them, 2 to 5 through a
  // cell, 6 after them, 7 before the final division.
  int pos = 0, i = 1, j = 1;
  double result = 1;
  try {
    pos = 1;
    for (i = 1; visit && i <= nh; ++i) {
      const double h = (i - 0.5) * dh;
      // The entries start at 1, so a span needs nh + 1 places to hold all the heights; a shorter
      // or empty one just receives fewer.
      if (static_cast<size_t>(i) < bHeights.size()) bHeights[static_cast<size_t>(i)] = h;
      const double ch = std::cos(h), sh = std::sin(h);
      for (j = 1; j <= naz; ++j) {
        pos = 2;
        double az = origin + (j - 0.5) * daz;
        // Brought back into -pi to pi before it goes to the horizon, the rows or the caller's
        // function.
        if (az < -kPi) az += 2 * kPi;
        if (az > kPi) az -= 2 * kPi;
        if (i == 1 && static_cast<size_t>(j) < bAzims.size()) bAzims[static_cast<size_t>(j)] = az;
        // The solid angle of the cell, whose width shrinks with cos h. Times the cosine of
        // incidence c, it is the cell's weight in the light on the plane.
        const double w = dh * daz * ch;
        const double cAz = std::cos(az - azim);
        const double c = cAz * ch * st + sh * ct;
        pos = 3;
        // Cells behind the plane or edge-on to it send it nothing.
        if (c <= 1e-9) continue;
        // The modifier of a ground cell's light is taken at the incidence of the horizon point of its azimuth:
        // the ground reflects diffusely toward the plane, not along the cell's own direction alone.
        const double cu = h >= 0 ? c : cAz * st;
        double a = 1;
        switch (opt) {
          case 1:
          case 11:
            if (fct.Assigned()) a = fct(cu, 0, 0);
            break;
          case 2:
          case 12:
            // Ground cells lie below the horizon, so their shading is taken for a sun one degree
            // high at the same azimuth.
            if (shed) a = 1 - ShedShadedFraction(*shed, std::max(h, kOneDeg), az, 0, false);
            break;
          case 3:
          case 13:
            // This function receives height, azimuth and incidence angle, where options 1 and 11
            // pass the cosine alone.
            if (fct.Assigned()) a = fct(h, az, ArcCos(cu, "IntegraleDiffus"));
            break;
          // A plain mask: a cell below the horizon line counts for nothing.
          case 4:
            if (horizon && horizon->Hauteur(az) > h) a = 0;
            break;
          case 14:
            if (horizon) a = horizon->FracAlbedoEff(az);
            break;
          default: break;
        }
        pos = 4;
        // Ground cells carry a negative weight: the ratios are unchanged.
        sum += w * c;
        sumAtt += w * c * a;
        pos = 5;
      }
    }
    pos = 6;
    i = nh;
    j = naz;
    // Guards the division; when no cell was seen the ratios come out as 0.
    if (sum == 0) sum = 1;
    pos = 7;
    // Option 0 is the plane's view of the sky, close to (1 + cos tilt) / 2: 1 when flat, 0.75 at
    // 60 degrees. The ratios give the share of light left by the modifier.
    result = opt == 0 ? sum / kPi : opt == 10 ? 1 : sumAtt / sum;
  } catch (const std::exception& e) {
    // Reports how far the loops had come, then passes the exception on to the caller.
    ReportError(std::string(e.what()) + "\r\nOpt = " + std::to_string(opt) + ", NHSol = " + std::to_string(nh) +
                    ", NAzSol = " + std::to_string(naz) + ", PosErr = " + std::to_string(pos) +
                    ", I = " + std::to_string(i) + ", J = " + std::to_string(j),
                "TPlanCapteurs", "IntegraleDiffus");
    throw;
  }
  return result;
}

double TOrientCalc::IntegraleDiffus(const TOrientParams& aOrient, uint8_t aOption, int aNHSol, int aNAzSol,
                                    const TFctObjet3Var& aFonctAtten, const THorizon* aHorizon) {
  // Gives options 2 and 12 the rows in their present position.
  const TShedGeom shed = ShedGeomOf(aOrient);
  return DiffuseIntegral(aOrient.InstTilt, aOrient.InstAzim, aOption, aNHSol, aNAzSol, aFonctAtten, aHorizon, &shed,
                         false);
}

double TOrientCalc::DiffusDistrib_AngInc(const TOrientParams& aOrient, int aOpt, int aNHSol, int aNAzSol,
                                         int aNAngInc, std::span<double> bDistrib) {
  // One entry more than the number of classes is required, for the clamped index below.
  if (aNAngInc < 1 || aNHSol < 1 || aNAzSol < 1 || bDistrib.size() < static_cast<size_t>(aNAngInc) + 1) return 0;
  const double dInc = 1.5707961 / aNAngInc;
  for (int k = 0; k < aNAngInc; ++k) bDistrib[static_cast<size_t>(k)] = 0;
  const double tilt = aOrient.InstTilt, azim = aOrient.InstAzim;
  double total = 0;
  double dh, daz, origin;
  bool visit = true;
  if (aOpt == 2) {
    // A step is at least half a degree here, where DiffuseIntegral takes a whole one.
    dh = std::min(-tilt / aNHSol, -0.008726645);
    daz = 3.1415922 / aNAzSol;
    origin = azim - kHalf;
    if (tilt <= 0.03490658) {
      // With nothing to visit, a total of 1 leaves the shares at 0 and still allows the division.
      total = 1;
      visit = false;
    }
  } else {
    dh = 1.5707961 / aNHSol;
    daz = 6.2831844 / aNAzSol;
    origin = azim - kPi;
  }
  const double st = std::sin(tilt), ct = std::cos(tilt);
  for (int i = 1; visit && i <= aNHSol; ++i) {
    const double h = (i - 0.5) * dh;
    for (int j = 1; j <= aNAzSol; ++j) {
      double az = origin + (j - 0.5) * daz;
      if (az < -kPi) az += 2 * kPi;
      if (az > kPi) az -= 2 * kPi;
      const double cAz = std::cos(az - azim);
      const double c = cAz * std::cos(h) * st + std::sin(h) * ct;
      if (c <= 1e-9) continue;
      const double w = dh * daz * std::cos(h) * c;
      total += w;
      // A ground cell falls in the class of the horizon point of its azimuth, as the albedo integral takes it.
      const double cu = aOpt == 2 ? cAz * st : c;
      // With 9 classes each spans 10 degrees, so 37 degrees falls in class 3. dInc is a shade
      // under the exact step, so an incidence near 90 degrees can reach index aNAngInc, the spare
      // entry.
      const int k = std::min(static_cast<int>(ArcCos(cu, "DiffusDistrib_AngInc") / dInc), aNAngInc);
      bDistrib[static_cast<size_t>(k)] += w;
    }
  }
  double shares = 0;
  std::string classes;
  for (int k = 0; k < aNAngInc; ++k) {
    double& d = bDistrib[static_cast<size_t>(k)];
    // Ground weights are negative in the total and in the classes alike, so the shares come out
    // positive.
    if (total != 0) d /= total;
    shares += d;
    classes += ReStr(d, 5, 2) + " ";
  }
  // The norm beside the sky view's closed form, pi (1 + cos tilt) / 2, for a developer checking the grid.
  WriteLogMsg("InclPlR = " + ReStr(tilt * 180 / kPi, 0, 1) + ", DiffusNorm =" + ReStr(total, 0, 3) +
                  ", DiffusPL = " + ReStr(shares, 0, 3) + ", Pi * (1+CosI)/2 = " +
                  ReStr((std::cos(tilt) + 1) * kPi / 2, 0, 3) + "\r\nDistrib = " + classes,
              "TPlanCapteurs", "DiffusDistrib_AngInc", ltDev);
  return total;
}

// ---- Clear sky on the plane ----

namespace {

// Clear-sky global and diffuse on the horizontal at the sun's position: Linke turbidity 3, or the site's own of the
// month when 3 lies outside the hidden parameters' range.
double ClearSkyHor(const TGeoSite& site, const TSunGeom& sun, double& diff) {
  return site.ClearSkyHorAtSun(sun.HSolR, sun.SolarConst, sun.fDate.Month, 3.0, diff);
}

// aIsoDiffuse: the diffuse part is the isotropic sky only (a collector plane's), the circumsolar and horizon
// parts counting with the beam; else all three (a record's).
double ClearSkyOnPlane(const TOrientParams& o, const TGeoSite& site, const TSunGeom& sun, double& bDiff,
                       double& bAlb, double& bExt, bool aIsoDiffuse = false) {
  double dh = 0;
  const double gh = ClearSkyHor(site, sun, dh);
  // The horizontal values are set first and stand as they are when the sun is down or the plane is
  // flat.
  bExt = sun.SolarConst * sun.SinHSol;
  bAlb = 0;
  bDiff = dh;
  if (sun.SinHSol > 1e-9 && o.InstTilt > 1e-9) {
    const double b = gh - dh;
    TTranspositionResult r;
    TransposeOrientWithSun(r, o.InstTilt, o.InstAzim, false, site, sun, gh, dh);
    bAlb = r.AlbT;
    bDiff = aIsoDiffuse ? r.DiffIsoT : r.DiffIsoT + r.CircSolT + r.HorizonT;
    // The extraterrestrial light follows the beam's own ratio: 500 on the plane from 400 on the
    // horizontal multiplies it by 1.25. Without a beam the horizontal value stays.
    if (b > 1e-9) bExt = bExt * (r.GlobT - bDiff - bAlb) / b;
    return r.GlobT;
  }
  return gh;
}

}  // namespace

double TOrientCalc::GlobalCielClair(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate,
                                    double& bDiffusCC, double& bAlbCC, double& bExtTerr) {
  const TSunGeom sun(aSite, aDate, aSite.HLeg);
  return ClearSkyOnPlane(aOrient, aSite, sun, bDiffusCC, bAlbCC, bExtTerr);
}

void TOrientCalc::EnsolBeauJour(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate, int aNPas,
                                double& bHGlobBJ, double& bHDiffBJ, double& bHExtTerr, double& bGMaxBJ,
                                double& bLJour, bool aIsoDiffuse) {
  bHGlobBJ = bHDiffBJ = bHExtTerr = bGMaxBJ = bLJour = 0;
  TDate day = aDate;
  day.Hour = day.Minute = day.Second = 0;
  TSunGeom sun(aSite, day, false);
  // The samples stay 0.02 h, or 72 seconds, inside sunrise and sunset.
  const double t0 = sun.HSolSunrise + 0.02;
  // A plane facing the equator (or flat) receives a symmetric day: the morning is enough.
  const bool symmetric = std::fabs(aOrient.InstAzim) < 1e-12 || aOrient.InstTilt < 1e-9;
  double t1 = sun.HSolSunset - 0.02;
  int npas = aNPas;
  if (symmetric) {
    t1 = 12;
    // Half the day takes half the points, which keeps about the same spacing.
    npas /= 2;
  }
  // Whatever is asked, 6 to 50 samples are taken. Both ends are samples, so n points make n - 1
  // intervals.
  const int n = std::clamp(npas, 6, 50);
  const double dt = (t1 - t0) / (n - 1);
  std::vector<double> G(static_cast<size_t>(n)), D(static_cast<size_t>(n)), E(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double hour = t0 + i * dt;
    TDate at = day;
    // Splits the decimal hour, cutting fractions: 9.123 becomes 9:07:22.
    at.Hour = static_cast<uint8_t>(std::clamp(static_cast<int>(hour), 0, 23));
    at.Minute = static_cast<uint8_t>(static_cast<int>((hour - at.Hour) * 60) % 60);
    at.Second = static_cast<uint8_t>(static_cast<int>((hour - at.Hour) * 3600) % 60);
    sun.SetDate(at);
    double dif = 0, alb = 0, ext = 0;
    G[static_cast<size_t>(i)] = ClearSkyOnPlane(aOrient, aSite, sun, dif, alb, ext, aIsoDiffuse);
    // The light reflected by the ground is counted with the diffuse.
    D[static_cast<size_t>(i)] = dif + alb;
    E[static_cast<size_t>(i)] = ext;
  }
  // 0.0036 turns W/m2 integrated over hours into MJ/m2: 1000 W/m2 for one hour is 3.6.
  bHGlobBJ = IntegrParabolique(G, t0, t1, n) * 0.0036;
  bHDiffBJ = IntegrParabolique(D, t0, t1, n) * 0.0036;
  bHExtTerr = IntegrParabolique(E, t0, t1, n) * 0.0036;
  if (symmetric) {
    bHGlobBJ *= 2;
    bHDiffBJ *= 2;
    bHExtTerr *= 2;
    // The last sample is noon, where a symmetric day peaks. Otherwise the peak is sought with a
    // parabola through the samples.
    bGMaxBJ = G[static_cast<size_t>(n - 1)];
  } else {
    double xMax = 0;
    bGMaxBJ = MaxParabolic(G, t0, dt, n, xMax);
  }
  // The length of a half-sine day with the same peak and total, whose area is 2 / pi times peak
  // times length. A total of 28.8 MJ/m2 with a peak of 1000 W/m2 is 8 hours at full peak, so 12.57
  // hours.
  bLJour = bGMaxBJ < 1e-9 ? 0 : bHGlobBJ * kHalf / (bGMaxBJ * 0.0036);
}

double TOrientCalc::ExtraTerrJourPlan(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate) {
  TDate day = aDate;
  day.Hour = day.Minute = day.Second = 0;
  TSunGeom sun(aSite, day, false);
  const double t0 = sun.HSolSunrise + 0.01;
  // Ten samples from just after sunrise to noon make nine intervals.
  const double dt = (12 - t0) / 9;
  std::vector<double> E(10);
  for (int i = 0; i < 10; ++i) {
    const TDate at = TDateSetHourDec(day, t0 + i * dt);
    sun.SetDate(at);
    const double c = CosIncidence(sun.HSolR, sun.AzSolR, aOrient.InstTilt, aOrient.InstAzim);
    E[static_cast<size_t>(i)] = (sun.HSolR > 0 && c > 0) ? sun.SolarConst * c : 0;
  }
  // 0.0072 is twice 0.0036: the result is double the morning's integral.
  return IntegrParabolique(E, t0, 12, 10) * 0.0072;
}

int TOrientCalc::GetGlobDiffHor_FromDNI(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate,
                                        double aBeamNor, double& bGlobH, double& bDiffH) {
  bGlobH = bDiffH = 0;
  const TSunGeom sun(aSite, aDate, aSite.HLeg);
  // Below about 2 degrees both outputs stay 0, which also keeps the divisions by SinHSol away from
  // zero.
  if (sun.HSolR <= 0.03490658) return 0;
  const double bh = std::max(aBeamNor * sun.SinHSol, 0.0);
  if (aBeamNor < 20) {
    double d = 0, a = 0, e = 0;
    const double c = ClearSkyOnPlane(aOrient, aSite, sun, d, a, e);
    // With a beam under 20 the search is not tried: the global is set to a quarter of the
    // clear-sky value, and the diffuse is what the beam leaves of it.
    bGlobH = 0.25 * c;
    bDiffH = bGlobH - bh;
    return 0;
  }
  // The global whose Erbs diffuse leaves the measured beam.
  const auto beamNor = [&sun](double g) {
    // Each trial global is split by the Erbs correlation, and its beam part is brought to the
    // normal direction to be compared with aBeamNor.
    const double kt = KT(g, sun.SinHSol, sun.SolarConst);
    return (g - DiffusHorErbs_KT(g, kt)) / sun.SinHSol;
  };
  bGlobH = FInverseSecante(aBeamNor, 20, 1200, 0.01, 100, beamNor, "GetGlobDiffHor_FromDNI");
  bDiffH = DiffusHorErbs_KT(bGlobH, KT(bGlobH, sun.SinHSol, sun.SolarConst));
  // Raises the diffuse by 1 W/m2 at a time until the beam is within 1 percent above the measured
  // one. With a global of 600, a diffuse of 100, a sine of 0.5 and a measured 900, the beam must
  // fall from 1000 to 909, which takes 46 steps. The cap ends the loop if that is not reached.
  for (int guard = 0; guard < 2000 && (bGlobH - bDiffH) / sun.SinHSol > 1.01 * aBeamNor; ++guard) bDiffH += 1;
  return 0;
}

}  // namespace tarvik
