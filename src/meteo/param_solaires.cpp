/*
 * Computes solar quantities for a date, a site and a plane, each asked for by its number.
 * ValParametre places the sun for DateL, stores its angles in members that helpers such as
 * AngBetaEW read, and then selects the result by number. Clear-day sums and sky integrals are kept
 * in caches that are compared with the date, site or plane they were made for. Names, symbols and
 * units come from a table built at compile time from a definition list. The day of a plane is
 * worked out by free functions that take site and plane as arguments, and the class passes its own
 * to them.
 */
#include "meteo/param_solaires.h"

#include <algorithm>
#include <cmath>

#include "meteo/meteo_mens.h"
#include "site/orient_calc.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/solvers.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

struct TParamSolDef {
  // The first character gives the family that UnitR reads, with '*' for a title line; the second
  // refines it. The code "NU" marks an unused number.
  const char* Type;
  const char* Symbol;
  const char* Name;
};

// The index is the parameter number itself, with entry 0 as filler. Each number from 1 to
// kNParamSol needs a line in the definition list, because an entry left out would hold null
// pointers that the tests below read through.
constexpr std::array<TParamSolDef, kNParamSol + 1> kParamSolDefs = [] {
  std::array<TParamSolDef, kNParamSol + 1> a{};
  a[0] = {"", "", ""};
#define TARVIK_PARAMSOL(no, type, symbol, name) a[no] = {type, symbol, name};
#include "meteo/param_solaires.def"
#undef TARVIK_PARAMSOL
  return a;
}();

// Rounded up, about 3e-9 above the exact value, so a capped incidence can exceed a true right
// angle by that much.
constexpr double kPSHalfPi = 1.57079633;

bool ParamSolInRange(int aNoVal, tErrorRec* bError, const char* aCaller) {
  if (aNoVal >= 1 && aNoVal <= kNParamSol) return true;
  if (bError != nullptr)
  {
    bError->SetError(efGEN_Error);
    bError->EMessage = std::string(aCaller) + ": no solar parameter number " + std::to_string(aNoVal);
  }
  return false;
}

// This and the next test index the table without a check. Callers therefore put the range test
// first and let the short circuit protect the access.
bool ParamSolIsTitle(int aNoVal) { return kParamSolDefs[static_cast<size_t>(aNoVal)].Type[0] == '*'; }
bool ParamSolIsUnused(int aNoVal) { return std::string_view(kParamSolDefs[static_cast<size_t>(aNoVal)].Type) == "NU"; }

// The attenuation of the diffuse IAM integral: the modifier of the object's b0 at the incidence of cosine aCosI.
double ParamSolIAMAtten(void* aObj, double aCosI, double aY, double aZ) {
  // The pointer is the object that SkyIntegral placed in the function record, so the cast holds
  // only for calls made through that record.
  return static_cast<const TParamSolaires*>(aObj)->GetIAMFunc(aCosI, aY, aZ);
}
double ParamSolNoAtten(void* /*aObj*/, double aH, double aAz, double aInc) {
  return TParamSolaires::GetIAMFuncDummy(aH, aAz, aInc);
}

// Whether two records describe the same plane and rows for a sky integral.
bool ParamSolSamePlane(const TOrientParams& a, const TOrientParams& b) {
  // Angles may differ by 1e-9 rad, while row dimensions must match exactly. A plane property that
  // starts to influence a sky integral has to be compared here too, or SkyIntegral would go on
  // returning the old factor.
  return a.FieldType() == b.FieldType() && std::fabs(a.InstTilt - b.InstTilt) <= 1e-9 &&
         std::fabs(a.InstAzim - b.InstAzim) <= 1e-9 && a.Pitch == b.Pitch && a.CollectorWidth == b.CollectorWidth &&
         a.TopBandWidth == b.TopBandWidth && a.BottomBandWidth == b.BottomBandWidth &&
         a.UsesElectricalEffect == b.UsesElectricalEffect;
}

}  // namespace

TParamSolaires::TParamSolaires() : TObjPV(pvSolarParams) {
  TDateNow(DateDeb);
  TDateStartOfPeriod(DateDeb, 1);
  DateL = DateDeb;
}

char TParamSolaires::TypeValR(int aNoVal, int aNoCar, tErrorRec* bError) {
  if (!ParamSolInRange(aNoVal, bError, "TypeValR")) return ' ';
  const std::string_view code = kParamSolDefs[static_cast<size_t>(aNoVal)].Type;
  // Characters count from 1: for the code "EI", 1 gives 'E', 2 gives 'I' and 3 gives a blank with
  // an error. The error record is optional, so the blank is the one sign a caller without it gets.
  if (aNoCar < 1 || aNoCar > static_cast<int>(code.size())) {
    if (bError != nullptr) {
      bError->SetError(efGEN_Error);
      bError->EMessage = "TypeValR: no character " + std::to_string(aNoCar) + " in the type code of " +
                         std::to_string(aNoVal);
    }
    return ' ';
  }
  return code[static_cast<size_t>(aNoCar - 1)];
}

std::string TParamSolaires::Sigle(int aNoVal, tErrorRec* bError) {
  if (!ParamSolInRange(aNoVal, bError, "Sigle") || ParamSolIsTitle(aNoVal) || ParamSolIsUnused(aNoVal)) return {};
  return kParamSolDefs[static_cast<size_t>(aNoVal)].Symbol;
}

std::string TParamSolaires::NomValR(int aNoVal, tErrorRec* bError) {
  // Unlike Sigle, this returns the text of a title line; an unused or invalid number gives an
  // empty name.
  if (!ParamSolInRange(aNoVal, bError, "NomValR") || ParamSolIsUnused(aNoVal)) return {};
  return kParamSolDefs[static_cast<size_t>(aNoVal)].Name;
}

tUnitIdent TParamSolaires::UnitR(int aNoVal) const {
  if (aNoVal < 1 || aNoVal > kNParamSol) return uiNone;
  const std::string_view code = kParamSolDefs[static_cast<size_t>(aNoVal)].Type;
  // One-letter codes are allowed, so a missing second character is read as a blank.
  const char c2 = code.size() > 1 ? code[1] : ' ';
  switch (code[0]) {
    case 'A': return TypeUnitA == 1 ? uiDeg : TypeUnitA == 2 ? uiRad : uiNone;
    case 'E':
      if (c2 == 'I') return uiW_m2;
      // Without a units object the energy is given in kWh.
      if (c2 == 'J') return GlobalUnits && GlobalUnits->EnergyUnitPref == uiMJ ? uiMJ_m2_d : uikWh_m2_d;
      return uiNone;
    case 'R': return uiW_m2;
    case 'H': return uiHour;
    case 'M': return uiMin;
    default: return uiNone;
  }
}

// The item text carries two characters before the name, so "xxName" is searched as "Name". A
// result of -1 means a title and 0 means nothing found; the search starts at number 2.
int TParamSolaires::NoValOfItemText(std::string_view aItemText) {
  if (aItemText.empty()) return 0;
  if (aItemText.front() == '*') return -1;
  const std::string_view name = aItemText.size() > 2 ? aItemText.substr(2) : std::string_view{};
  for (int n = 2; n <= kNParamSol; ++n) {
    if (ParamSolIsTitle(n) || ParamSolIsUnused(n)) continue;
    if (SameStrOpt(TrimSpaces(name), kParamSolDefs[static_cast<size_t>(n)].Name, 7)) return n;
  }
  return 0;
}

int TParamSolaires::NoValRB(const std::vector<TListItem>* aLBox, const std::string* aCBoxText, int& bItemSel) {
  std::string text = aCBoxText != nullptr ? *aCBoxText : std::string();
  if (aLBox != nullptr) {
    text.clear();
    // The index is both input and output, which lets repeated calls walk through a multiple
    // selection. With items 1 and 3 of five selected and a start at 0, the calls return item 1
    // (index now 2), item 3 (index 4), then 0 with the index at 5. When a list is given, the combo
    // text is ignored.
    bItemSel = std::max(bItemSel, 0);
    while (bItemSel < static_cast<int>(aLBox->size())) {
      const TListItem& item = (*aLBox)[static_cast<size_t>(bItemSel)];
      ++bItemSel;
      if (item.Selected) {
        text = item.Text;
        break;
      }
    }
  }
  return NoValOfItemText(text);
}

void TParamSolaires::DropCaches() {
  fHorClearDay.Valid = fPlaneClearDay.Valid = false;
  // Zero marks a factor as not computed, which is what SkyIntegral tests.
  fIAMDiffuseFactor = fShedsDiffuseFactor = 0;
}

TSunGeom TParamSolaires::SunAt(const TDate& aDate) const {
  return fSite != nullptr ? TSunGeom(*fSite, aDate, fSite->HLeg) : TSunGeom(0, 0, 0, 0, aDate, false);
}

double TParamSolaires::Albedo() const {
  // A value that is not finite means that no override is set. Any finite one wins over the site,
  // and 0.2 serves when there is neither.
  if (std::isfinite(AlbedoOverride)) return AlbedoOverride;
  return fSite != nullptr ? fSite->Albedo : 0.2;
}

// Needs a site. With an override the result refers to a member that the next call overwrites; the
// copy keeps the caller's site unchanged.
const TGeoSite& TParamSolaires::ClearSkySite() {
  if (!std::isfinite(AlbedoOverride)) return *fSite;
  fAlbedoSite.CopyInst(*fSite);
  fAlbedoSite.Albedo = AlbedoOverride;
  return fAlbedoSite;
}

bool TParamSolaires::CacheHolds(const TClearDayCache& aCache, double aTilt, double aAzim) const {
  // The time of day is left out on purpose: the values are sums over a day, so 10:00 and 15:00 of
  // one date share them.
  if (!aCache.Valid || aCache.Year != DateL.Year || aCache.Month != DateL.Month || aCache.Day != DateL.Day) return false;
  if (std::fabs(aCache.Tilt - aTilt) > 1e-9 || std::fabs(aCache.Azim - aAzim) > 1e-9) return false;
  if (fSite == nullptr) return false;
  // Sites are compared by value and not by address, so a site edited in place is noticed. Albedo()
  // is used in place of the site's field so that a changed override also forces a new computation.
  return aCache.Latitude == fSite->Latitude && aCache.Longitude == fSite->Longitude &&
         aCache.Altitude == fSite->Altitude && aCache.TimeZone == fSite->TimeZone && aCache.Albedo == Albedo();
}

void TParamSolaires::FillClearDay(TClearDayCache& bCache, double aTilt, double aAzim) {
  if (CacheHolds(bCache, aTilt, aAzim)) return;
  // Cleared before the site is tested, so that without a site the readers get zeros and not the
  // sums of an earlier one.
  bCache.Values = {};
  bCache.Valid = false;
  if (fSite == nullptr) return;
  // A copy takes the requested tilt and azimuth, so a horizontal day can be computed without
  // turning the object's own plane.
  TOrientParams plane = fOrient;
  plane.InstTilt = aTilt;
  plane.InstAzim = aAzim;
  double dayLength = 0;
  TOrientCalc::EnsolBeauJour(plane, ClearSkySite(), DateL, 15, bCache.Values[0], bCache.Values[1], bCache.Values[2],
                             bCache.Values[3], dayLength);
  bCache.Valid = true;
  bCache.Year = DateL.Year, bCache.Month = DateL.Month, bCache.Day = DateL.Day;
  bCache.Latitude = fSite->Latitude, bCache.Longitude = fSite->Longitude;
  bCache.Altitude = fSite->Altitude, bCache.TimeZone = fSite->TimeZone, bCache.Albedo = Albedo();
  bCache.Tilt = aTilt, bCache.Azim = aAzim;
}

// Option 1 gives the factor with the incidence modifier, any other value the one for the rows.
// Only the first depends on B0IAM, so a change of it leaves the second in place. A factor that
// comes out as 0 is computed again at the next call.
double TParamSolaires::SkyIntegral(uint8_t aOption) {
  if (aOption == 1) {
    if (fIAMDiffuseFactor == 0 || !ParamSolSamePlane(fIAMOrient, fOrient) || fIAMB0 != B0IAM) {
      TFctObjet3Var atten{this, &ParamSolIAMAtten};
      fIAMDiffuseFactor = TOrientCalc::IntegraleDiffus(fOrient, 1, 30, 30, atten, nullptr);
      fIAMOrient = fOrient;
      fIAMB0 = B0IAM;
    }
    return fIAMDiffuseFactor;
  }
  if (fShedsDiffuseFactor == 0 || !ParamSolSamePlane(fShedsOrient, fOrient)) {
    TFctObjet3Var atten{nullptr, &ParamSolNoAtten};
    fShedsDiffuseFactor = TOrientCalc::IntegraleDiffus(fOrient, 2, 30, 30, atten, nullptr);
    fShedsOrient = fOrient;
  }
  return fShedsDiffuseFactor;
}

double TParamSolaires::ValParametre(int aNoParam) {
  // The bit is a request to forget everything cached; it is taken back at once, so one request
  // costs one recomputation.
  if ((Calcul & kCalculResetBit) != 0) {
    DropCaches();
    Calcul &= ~kCalculResetBit;
  }
  if (aNoParam < 1 || aNoParam > kNParamSol || ParamSolIsTitle(aNoParam) || ParamSolIsUnused(aNoParam)) return 0;
  TSunGeom sun = SunAt(DateL);
  AngHor = sun.AngHor;
  // With the sun at or below the horizon the stored height, azimuth and profile angle are all 0,
  // and the helpers take a height of 0 as night.
  const bool up = sun.HSolR > 0;
  HSolR = up ? sun.HSolR : 0;
  AzSolR = up ? sun.AzSolR : 0;
  HPSolR = up ? ProfileAngle(sun.HSolR, sun.AzSolR, 0) : 0;
  // Declares the angles above as valid; AngBetaEW and AngGammaEW show a warning when this is below
  // 2.
  NValSun = 3;
  const double sgnLat = fSite != nullptr && fSite->Latitude < 0 ? -1 : 1;
  double dif = 0, alb = 0, ext = 0;
  // Returns the global value and leaves its parts in dif, alb and ext, which change with each
  // call. Without a site all four are 0.
  auto clearSkyAt = [&](double aTilt) {
    if (fSite == nullptr) return dif = alb = ext = 0.0;
    TOrientParams plane = fOrient;
    plane.InstTilt = aTilt;
    return TOrientCalc::GlobalCielClair(plane, ClearSkySite(), DateL, dif, alb, ext);
  };
  // Turns fOrient itself, not a copy, so numbers asked for later are computed for the plane as the
  // tracker left it.
  auto tracker = [&] { TOrientCalc::OrientTracker(fOrient, HSolR, AzSolR, sgnLat); };
  auto incidence = [&] { return std::min(TOrientCalc::AngIncidence(fOrient, sun), kPSHalfPi); };
  switch (aNoParam) {
    // The site's own declination and solar constant; the tool's sun stands for them without a site.
    case 2: return fSite != nullptr ? fSite->DeclinR(DateL) : sun.DeclinR;
    case 3: return AngHor;
    case 4: return HSolR;
    case 5: return AzSolR;
    case 6: {
      // The azimuth of the rising sun, east of the meridian: negative in the program's convention; 0 on a day
      // without sunrise. Without a site, the geometric one at height 0 on the equator.
      if (fSite != nullptr) return fSite->AzimutLever(DateL);
      // At height 0 on the equator the cosine of the azimuth from south is minus the sine of the
      // declination. For 23.45 degrees this gives 113.45 degrees, which is 23.45 north of east.
      // The clamp keeps acos defined.
      const double c = std::clamp(-std::sin(sun.DeclinR), -1.0, 1.0);
      return SouthAzimuthToProgram(-std::acos(c), 0.0);
    }
    case 7: return HPSolR;
    case 11: return TDateDayOfYear(DateL);
    case 12: return sun.DHLegHSol;
    case 13: return sun.HSolSunset - sun.HSolSunrise;
    // Legal time is solar time plus the day's offset (number 12): a solar sunrise at 6.0 with an
    // offset of 0.5 gives 6.5.
    case 14: return sun.HSolSunrise + sun.DHLegHSol;
    case 15: return sun.HSolSunset + sun.DHLegHSol;
    case 16: return sun.HSolSunrise;
    case 17: return sun.HSolSunset;
    case 21: return TOrientCalc::AngIncidence(fOrient, sun);
    // The incidence is not capped here, so the result turns negative for a sun behind the plane:
    // 2.0 rad gives about -0.43.
    case 22: return kPSHalfPi - TOrientCalc::AngIncidence(fOrient, sun);
    case 23: return ProfileAngle(HSolR, AzSolR, fOrient.InstAzim);
    case 24: return AngBetaEW();
    case 25: return AngGammaEW();
    case 26:
    case 27:
    case 28: {
      double rise = 0, set = 0;
      const double len = DayDurationOnPlane(DateL, rise, set);
      return aNoParam == 26 ? rise : aNoParam == 27 ? set : len;
    }
    case 31: tracker(); return fOrient.InstPhi;
    case 32: tracker(); return incidence();
    case 34: tracker(); return fOrient.InstPhi;
    case 35: tracker(); return fOrient.InstTilt;
    case 36: tracker(); return fOrient.InstAzim;
    case 37: tracker(); return incidence();
    case 41: return fSite != nullptr ? fSite->CteSolaire(DateL) : sun.SolarConst;
    case 42: return sun.AirMass;
    case 43: return clearSkyAt(0);
    case 44: clearSkyAt(0); return dif;
    // The call needs its own statement because it sets dif and alb. In one expression they could
    // be read before the call had filled them.
    case 45: { const double g = clearSkyAt(0); return g - dif - alb; }
    case 46: FillClearDay(fHorClearDay, 0, fOrient.InstAzim); return fHorClearDay.Values[0];
    case 47: FillClearDay(fHorClearDay, 0, fOrient.InstAzim); return fHorClearDay.Values[2];
    case 48:
      FillClearDay(fHorClearDay, 0, fOrient.InstAzim);
      return fHorClearDay.Values[2] > 1e-9 ? fHorClearDay.Values[0] / fHorClearDay.Values[2] : 0;
    case 51: return clearSkyAt(fOrient.InstTilt);
    case 52: clearSkyAt(fOrient.InstTilt); return dif + alb;
    case 53: { const double g = clearSkyAt(fOrient.InstTilt); return g - dif - alb; }
    case 54:
    case 55:
    case 56:
    case 57:
    case 59: {
      FillClearDay(fPlaneClearDay, fOrient.InstTilt, fOrient.InstAzim);
      const auto& v = fPlaneClearDay.Values;
      return aNoParam == 54 ? v[0] : aNoParam == 55 ? v[1] : aNoParam == 56 ? v[0] - v[1] : aNoParam == 57 ? v[2] : v[3];
    }
    case 58: {
      const double hor = clearSkyAt(0);
      const double pl = clearSkyAt(fOrient.InstTilt);
      // With no horizontal irradiation, at night or without a site, the ratio is 1, a neutral
      // factor, whereas number 48 returns 0 when its divisor vanishes.
      return hor > 0 ? pl / hor : 1.0;
    }
    case 61: return IAMAshrae(B0IAM, TOrientCalc::AngIncidence(fOrient, sun));
    case 63: return SkyIntegral(1);
    case 66:
    case 70: return 1.0 - TOrientCalc::FOmbreSheds(fOrient, HSolR, AzSolR, 0.0, false);
    case 68:
    case 72: return SkyIntegral(2);
    default: return 0;
  }
}

double TParamSolaires::AngBetaEW() const {
  if (NValSun < 2) MessageBoxSafe(T("SolarAnglesNotDef"), "AngBetaEW", kMbIconWarning);
  if (HSolR <= 0) return kPSHalfPi;
  // For a sun 30 degrees high and 90 degrees off the plane's azimuth, the product is 0.866 and the
  // angle 60 degrees. The clamp absorbs rounding beyond 1.
  return std::asin(std::clamp(std::cos(HSolR) * std::sin(AzSolR - fOrient.InstAzim), -1.0, 1.0));
}

double TParamSolaires::AngGammaEW() const {
  if (NValSun < 2) MessageBoxSafe(T("SolarAnglesNotDef"), "AngGammaEW", kMbIconWarning);
  if (HSolR <= 0) return kPSHalfPi;
  // The angle is 0 when the sun's profile angle is the complement of the tilt: tilt 30 with
  // profile 60 gives 0, with profile 40 it gives 20 degrees.
  return std::clamp(kPSHalfPi - fOrient.InstTilt - ProfileAngle(HSolR, AzSolR, fOrient.InstAzim), -kPSHalfPi,
                    kPSHalfPi);
}

namespace {
TSunGeom SunOfSite(const TGeoSite* aSite, const TDate& aDate) {
  return aSite != nullptr ? TSunGeom(*aSite, aDate, aSite->HLeg) : TSunGeom(0, 0, 0, 0, aDate, false);
}
}  // namespace

// The cosine of the incidence at a decimal hour. For a tilt of 30 degrees and a sun 60 degrees
// high in the plane's azimuth it is 0.25 + 0.75 = 1. It is not cut at 0: PlaneDayDuration needs
// the negative values of a sun behind the plane to find where the sign changes.
double PlaneCosIncCB(const TGeoSite* aSite, const TOrientParams& aOrient, const TDate& aDate, double aHeure) {
  // Whole days carried over outside 0..24 h, as the clock does.
  const TDate at = TDateSetHourDec(aDate, aHeure);
  const TSunGeom sun = SunOfSite(aSite, at);
  return std::cos(sun.AzSolR - aOrient.InstAzim) * std::cos(sun.HSolR) * std::sin(aOrient.InstTilt) +
         std::sin(sun.HSolR) * std::cos(aOrient.InstTilt);
}

double PlaneDayDuration(const TGeoSite* aSite, const TOrientParams& aOrient, const TDate& aDate, double& bHSunrisePl,
                        double& bHSunsetPl) {
  TDate day = aDate;
  // The time of day is removed so that the result depends on the date alone; the hours to examine
  // are handed over separately.
  day.Hour = day.Minute = day.Second = 0;
  const TSunGeom sun = SunOfSite(aSite, day);
  const double hLever = sun.HSunrise, hCoucher = sun.HSunset;
  const double azL = aSite != nullptr ? aSite->AzimutLever(day)
                                      : SouthAzimuthToProgram(-std::acos(std::clamp(-std::sin(sun.DeclinR), -1.0, 1.0)), 0.0);
  const double sinTilt = std::sin(aOrient.InstTilt);
  // A flat plane sees the sky's whole day.
  if (aOrient.InstTilt <= 1e-9) {
    bHSunrisePl = hLever;
    bHSunsetPl = hCoucher;
    return hCoucher - hLever;
  }
  auto f = [&](double h) { return PlaneCosIncCB(aSite, aOrient, day, h); };
  auto zeroBetween = [&](double a, double b) {
    return FInverseSecante(0.0, std::min(a, b), std::max(a, b), 0.0028, 20, f, "DayDurationOnPlane");
  };

  double rise = hLever;
  // At sunrise the height is 0 and the incidence cosine reduces to this product. If it is positive
  // the plane faces the rising sun and its day starts with the sun's; otherwise the start has to
  // be searched for.
  if (!(std::cos(azL - aOrient.InstAzim) * sinTilt > 0)) {
    int behind = -1000, front = -1000;
    // Whole hours are scanned from the one before sunrise: sunrise at 6.4 and sunset at 17.6 give
    // 6 to 18. Values within 0.003 of zero count for neither side, so the bracket has clear signs:
    // -0.2 at 6, -0.001 at 7 and 0.2 at 8 give 6 and 8.
    for (int h = static_cast<int>(std::trunc(hLever)); h <= static_cast<int>(std::trunc(hCoucher + 1)); ++h) {
      const double v = f(h);
      if (v < -0.003) behind = h;
      if (v > 0.003) {
        front = h;
        break;
      }
    }
    // With no hour clearly behind the plane, its day begins at sunrise. With none clearly in
    // front, noon is taken, and if the evening scan ends the same way the length is 0.
    if (behind == -1000) rise = hLever;
    else if (front == -1000) rise = 12.0;
    // The scan starts at the whole hour before sunrise, so the plane's zero may fall while the sun is still below
    // the horizon: the plane cannot see it before it rises (nor after it sets, below).
    else rise = std::max(zeroBetween(behind, front), hLever);
    // A scan without a zero leaves its mark on the thread's indicator: the plane's day is told by value.
    ThreadGlobalVars().MathErrInd = 0;
  }
  double set = hCoucher;
  // Sunset mirrors sunrise about the meridian, hence the negated azimuth.
  if (!(std::cos(-azL - aOrient.InstAzim) * sinTilt > 0)) {
    int behind = -1000, front = -1000;
    // Runs backwards from the hour after sunset, so front becomes the last lit hour and behind the
    // dark one that follows it.
    for (int h = static_cast<int>(std::trunc(hCoucher + 1)); h >= static_cast<int>(std::trunc(hLever)); --h) {
      const double v = f(h);
      if (v < -0.003) behind = h;
      if (v > 0.003) {
        front = h;
        break;
      }
    }
    if (behind == -1000) set = hCoucher;
    else if (front == -1000) set = 12.0;
    else set = std::min(zeroBetween(front, behind), hCoucher);
    ThreadGlobalVars().MathErrInd = 0;
  }
  // Rise and set crossed: the sun never reaches the plane's face, which is day length 0 and not a negative one.
  if (set < rise) rise = set = 12.0;
  bHSunrisePl = rise;
  bHSunsetPl = set;
  return set - rise;
}

double TParamSolaires::GetIAMFunc(double aCosIAlb, double /*aY*/, double /*aZ*/) const {
  // The clamp matters because a cosine that rounding has pushed just past 1 would make acos return
  // NaN. The two unused arguments are there to fit the integrator's signature.
  return IAMAshrae(B0IAM, std::acos(std::clamp(aCosIAlb, -1.0, 1.0)));
}

// A constant 1 leaves the integrand unweighted, so the factor for the rows contains no incidence
// modifier.
double TParamSolaires::GetIAMFuncDummy(double /*aHSolR*/, double /*aAzSolR*/, double /*aAngIncR*/) { return 1.0; }

double TParamSolaires::CosIncCB(const TDate& aDate, double aHeure) const {
  return PlaneCosIncCB(fSite, fOrient, aDate, aHeure);
}

double TParamSolaires::DayDurationOnPlane(const TDate& aDate, double& bHSunrisePl, double& bHSunsetPl) const {
  return PlaneDayDuration(fSite, fOrient, aDate, bHSunrisePl, bHSunsetPl);
}

std::string TParamSolaires::TitrePlan(int aOpt) const {
  // The hemisphere is passed as a sign, with north assumed when there is no site. Bit 8 appends
  // the b0 value to the plane's own title.
  std::string s = fOrient.Title(aOpt, fSite != nullptr && fSite->Latitude < 0 ? -1 : 1);
  if ((aOpt & 8) != 0) s += ", " + T("bo_IAM") + "=" + ReStr(B0IAM, 0, 2);
  return s;
}

}  // namespace tarvik
