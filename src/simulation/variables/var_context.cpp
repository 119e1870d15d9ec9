/*
 * Gives the context classes neutral answers for data they do not hold, and does the sun
 * calculations for a plane. A variant context asks its system and array and falls back to a
 * neutral value when either is absent. In the calculation class, OrientTracker turns the plane to
 * the sun, GlobalCielClair uses it for one instant, and EnsolBeauJour adds those instants up over
 * a day. Plane and sun angles are in radians; only titles show degrees.
 */
#include "simulation/variables/var_context.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tagged_object.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kPiC = 3.14159265358979323846;
constexpr double kDegC = kPiC / 180.0;
}  // namespace

double TModuleContext::FacteurIAM(double /*aIncidence*/) const { return 1.0; }

double TBatteryContext::CapacityEffGlob(int /*aOpt*/, double /*aIBattGlob*/, double /*aTBatt*/) const { return 0.0; }
double TBatteryContext::GassingMass(double /*aIGassing*/, double /*aTBatt*/) const { return 0.0; }
double TBatteryContext::IChargeBalance(double /*SOCDeb*/, double /*SOCFin*/, double /*IBMoy*/, double /*TBatt*/,
                                       double /*aDuree*/) const {
  return 0.0;
}
int TBatteryContext::MultCurrent(bool /*aModeAff*/) const { return 1; }

const TSubArrayContext* TArrayContext::SubArray(int /*aNumber*/) const { return nullptr; }
double TArrayContext::CosPhiAver(int /*aMonth*/) const { return 1.0; }
double TArrayContext::PNomPV(int /*aNoOrient*/, int /*aPNomKind*/) const { return 0.0; }
double TArrayContext::ModulesArea(int /*aOptions*/) const { return 0.0; }

// The cosine is clamped to 0..1, so a rounding excess such as 1.0000001 gives 0 rather than NaN.
// 0.8 gives 0.75, and aSign sets the direction.
double TSystemContext::GetTanPhi(double aCosPhi, double aSign) const {
  const double c = std::clamp(aCosPhi, 0.0, 1.0);
  return std::tan(std::acos(c)) * aSign;
}

double TSystemContext::TempBatterie(double aTAmb, int /*aNoMois*/) const { return aTAmb; }

tSystemType TVariantContext::SystemType() const {
  const TSystemContext* sys = Systeme();
  return sys ? sys->SystemType() : stNone;
}

double TVariantContext::PNomArray() const {
  const TArrayContext* arr = MainArray();
  return arr ? arr->PNomPV(0, 0) : 0.0;
}

bool TVariantContext::IsConcentrating() const {
  const TArrayContext* arr = MainArray();
  return arr && arr->IsConcentrating();
}

tErrorRec TVariantContext::GetParSimul(TParSimul* /*aParSimul*/) const { return tErrorRec{}; }

const TVarOwnerContext& NoOwnerContext() {
  static const TVarOwnerContext kNoOwner;
  return kNoOwner;
}

const TVarOwnerContext* OwnerContextOf(const TTaggedObject* aOwner) {
  return dynamic_cast<const TVarOwnerContext*>(aOwner);
}

// ---- Orientation record ----

bool TOrientParams::IsTracking() const { return fFieldType >= ftTrackHorizNSAxis && fFieldType <= ftTrackFrameEW; }

void TOrientParams::SetFieldType(TFieldType aFieldType) {
  // Setting the same type again keeps the angles and limits already entered; only a real change
  // resets them.
  if (aFieldType == fFieldType) return;
  fFieldType = aFieldType;
  UsesBacktracking = false;
  InstFrameTilt = 0;
  InstFramePhi = 0;
  AxisTilt = 0;
  AxisAzim = 0;
  if (aFieldType == ftHorizontal) {
    InstTilt = 0;
    InstAzim = 0;
  }
  // IsTracking reads the type just stored and tests a range of the enumeration, so the tracker
  // types must stay contiguous there.
  if (IsTracking()) {
    // Rotation limits of a usual tracker: +-60° on the tilt, +-120° on the azimuth.
    MinTilt = -60.0 * kDegC;
    MaxTilt = 60.0 * kDegC;
    MinAzim = -120.0 * kDegC;
    MaxAzim = 120.0 * kDegC;
  } else {
    MinTilt = MaxTilt = MinAzim = MaxAzim = 0;
  }
}

std::string TOrientParams::Title(int /*aOption*/) const {
  std::string s = FieldTypeText(fFieldType);
  if (fFieldType == ftFixedPlane) {
    s += " ";
    s += ReStrCompact(InstTilt / kDegC, 1);
    s += "°/";
    s += ReStrCompact(InstAzim / kDegC, 1);
    s += "°";
  }
  return s;
}

// ---- Plane computations ----

double TOrientCalcContext::CosIncidence(double aPlaneTilt, double aPlaneAzim, double aSunHeight,
                                        double aSunAzim) const {
  // The free function takes the sun first and the plane second, the reverse of this method.
  return ::tarvik::CosIncidence(aSunHeight, aSunAzim, aPlaneTilt, aPlaneAzim);
}

// Turns aOrient in place. With the sun at or below the horizon, or a plane that does not track,
// the last position stays.
void TOrientCalcContext::OrientTracker(TOrientParams& aOrient, double aSunHeight, double aSunAzim) const {
  if (!aOrient.IsTracking() || aSunHeight <= 0) return;
  // Limits that are equal or reversed mean no limit; this also keeps std::clamp from a reversed
  // range, which is undefined.
  const auto limit = [](double v, double lo, double hi) { return hi > lo ? std::clamp(v, lo, hi) : v; };
  switch (aOrient.fFieldType) {
    // The tilt is the sun's distance from the zenith: a height of 40° gives 50°, while 20° asks
    // for 70° and stops at a 60° limit. Without a positive MaxTilt the stop is the vertical.
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      // Facing the sun, within the limits.
      aOrient.InstTilt =
          limit(kPiC / 2 - aSunHeight, 0.0, std::max(aOrient.MaxTilt, 0.0) > 0 ? aOrient.MaxTilt : kPiC / 2);
      aOrient.InstAzim = limit(aSunAzim, aOrient.MinAzim, aOrient.MaxAzim);
      break;
    case ftTrackVertAxis:
      aOrient.InstAzim = limit(aSunAzim, aOrient.MinAzim, aOrient.MaxAzim);
      break;
    case ftTrackHorizNSAxis: {
      // Rotation about a horizontal axis along the meridian: the plane turns toward the sun's side.
      const double x = std::cos(aSunHeight) * std::sin(aSunAzim);
      const double z = std::sin(aSunHeight);
      const double r = limit(std::atan2(x, z), aOrient.MinTilt, aOrient.MaxTilt);
      // The tilt is kept positive, so the rotation's sign goes into the azimuth. Sun height 20° at
      // azimuth 90° gives r = 70°, limited to 60°: tilt 60°, azimuth 90°. At azimuth -90° the tilt
      // is the same and the plane's azimuth is -90°.
      aOrient.InstTilt = std::fabs(r);
      aOrient.InstAzim = r >= 0 ? kPiC / 2 : -kPiC / 2;
      break;
    }
    default:
      break;  // other trackers need their own model
  }
}

double TOrientCalcContext::GlobalCielClair(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate,
                                           double& aDiffuse, double& aAlbedo, double& aExtraterr) const {
  aDiffuse = aAlbedo = aExtraterr = 0;
  TSunGeom sun(aSite, aDate, aSite.HLeg);
  if (sun.HSolR <= 0) return 0.0;
  // A site without its own turbidities takes the model's default one.
  double linke = aSite.LinkeTurbidity(aDate.Month);
  if (!(linke > 0)) linke = GlobalParams().GetVal(pi_LinkeTurbidity, 3.5);
  const TClearSky sky = ClearSkyEsra(sun.HSolR, aSite.Altitude, linke, sun.SolarConst);
  TOrientParams plane = aOrient;
  if (plane.fFieldType == ftHorizontal) plane.InstTilt = 0;
  OrientTracker(plane, sun.HSolR, sun.AzSolR);
  TTranspositionResult res;
  TransposeOrientWithSun(res, plane.InstTilt, plane.InstAzim, false, aSite, sun, sky.Global, sky.Diffuse);
  aDiffuse = res.DiffIsoT + res.CircSolT + res.HorizonT;
  aAlbedo = res.AlbT;
  // Beam above the atmosphere on the turned plane; a sun behind the plane counts as 0, not
  // negative.
  aExtraterr = sun.SolarConst * std::max(0.0, CosIncidence(plane.InstTilt, plane.InstAzim, sun.HSolR, sun.AzSolR));
  return res.GlobT;
}

void TOrientCalcContext::EnsolBeauJour(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate,
                                       int aSteps, double& aGlobal, double& aDiffuse, double& aExtraterr,
                                       double& aMaximum, double& aDayLength) const {
  aGlobal = aDiffuse = aExtraterr = aMaximum = aDayLength = 0;
  const int steps = std::max(aSteps, 1);
  const double dtHours = 1.0 / steps;
  TDate d = aDate;
  d.Hour = d.Minute = d.Second = 0;
  for (int i = 0; i < 24 * steps; ++i) {
    // Samples the middle of each step: with aSteps = 4 the day has 96 samples, at 0.125 h, 0.375 h
    // and so on.
    const double hour = (i + 0.5) * dtHours;
    const TDate at = TDateSetHourDec(d, hour);
    double dif = 0, alb = 0, ext = 0;
    const double g = GlobalCielClair(aOrient, aSite, at, dif, alb, ext);
    if (g <= 0 && ext <= 0) continue;
    aDayLength += dtHours;
    // W/m² times hours times 0.0036 is MJ/m²: 1000 W/m² for one hour adds 3.6. The maximum stays
    // an irradiance.
    aGlobal += g * dtHours * 0.0036;
    aDiffuse += dif * dtHours * 0.0036;
    aExtraterr += ext * dtHours * 0.0036;
    aMaximum = std::max(aMaximum, g);
  }
}

void TOrientCalcContext::GetGlobDiffHor_FromDNI(const TOrientParams& /*aOrient*/, const TGeoSite& aSite,
                                                const TDate& aDate, double aDNI, double& aGH, double& aDH) const {
  TSunGeom sun(aSite, aDate, aSite.HLeg);
  // A sun below the horizon gives no horizontal beam. A negative aDH on entry means unknown;
  // otherwise 800 W/m² at a sine of 0.5 plus 100 diffuse gives 500 global.
  const double beamH = std::max(aDNI, 0.0) * std::max(sun.SinHSol, 0.0);
  if (aDH >= 0) {
    aGH = beamH + aDH;
    return;
  }
  // Diffuse unknown: the global whose Erbs diffuse completes the beam (fixed point, converges for kt > 0.22).
  double gh = beamH;
  for (int i = 0; i < 30; ++i) {
    const double kt = KT(gh, sun.SinHSol, sun.SolarConst);
    const double next = beamH + DiffusHorErbs_KT(gh, kt);
    if (std::fabs(next - gh) < 1e-6) {
      gh = next;
      break;
    }
    gh = next;
  }
  aGH = gh;
  // Taken as the difference so that beam and diffuse add up to the global, even when the loop ends
  // at its iteration limit.
  aDH = gh - beamH;
}

const TOrientCalcContext& DefaultOrientCalc() {
  static const TOrientCalcContext kCalc;
  return kCalc;
}

}  // namespace tarvik
