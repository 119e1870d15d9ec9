// Building the efficiency profiles of a converter (automatic profile from two efficiency figures, rescaling,
// editable table), correcting its temperature limits and checking it.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

double HiddenVal(TParamIdent ident, double aDefault) { return GlobalParams().GetVal(ident, aDefault); }

// Power unit factor of the editable table (W per displayed unit).
double UnitFactor(tUnitIdent unit) {
  // One MJ/h is 1e6 J spread over 3600 s, so 277.8 W, and one GJ/h is a thousand times that. A
  // unit without its own case counts as W; the factor is thus at least 1, which StoreTableC needs
  // because it divides by it.
  switch (unit) {
    case uiMJ_h:
      return 1e6 / 3600;
    case uiGJ_h:
      return 1e9 / 3600;
    case uikW:
      return 1000;
    default:
      return 1;
  }
}

std::string PercentText(double x) { return ReStrCompact(x, 1) + " %"; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Automatic profile

double TConverter::POutEff(double PInW, double aPThresh) const {
  // Output is a straight line above the threshold minus a quadratic loss: k * (PIn - threshold) -
  // r * PIn². The factor k is solved so that the efficiency at 60 % of nominal power equals
  // EfficMax. With 5 kW, 97 %, 95 %, FResNorm 1 and a threshold of 30 W, r is 4e-6 and k is 2946 /
  // 2970 = 0.9919; 3000 W in gives 2910 W out (97 %), and 5000 W gives 4830 W (96.6 %).
  const double pn = PNomConv * 1000;
  const double etaMax = EfficMax * 0.01;
  const double etaEuro = EfficEuro * 0.01;
  // The test on pn also protects the division by pn in the next line.
  if (PInW <= aPThresh || pn <= 0) return 0;
  const double r = FResNorm * (etaMax - etaEuro) / pn;
  const double pm = 0.6 * pn;
  const double den = pm - aPThresh;
  // A threshold at exactly 60 % of nominal power leaves no slope to solve for, so the output is
  // given as 0.
  if (std::fabs(den) < 1e-12) return 0;
  const double k = (pm * etaMax + r * pm * pm) / den;
  const double out = k * (PInW - aPThresh) - r * PInW * PInW;
  // The line can fall below 0 or rise above EfficMax away from the 60 % point. Both ends are cut
  // off here; std::clamp needs an upper bound that is not below 0, which holds for a threshold and
  // an EfficMax that are not negative.
  return std::clamp(out, 0.0, PInW * etaMax);
}

// This is the function the threshold search evaluates. Each call rebuilds the profile selected by
// NoProfilEff with the trial threshold and returns the resulting European efficiency, so the
// points left after a search are those of the last trial. The trial value aPThresh shapes the
// curve, while the member PThresh places its starting point.
double TConverter::SetProfil(double aPThresh) {
  TProfile* p = NoProfilEff == 0 ? ProfilPIO : (NoProfilEff >= 1 && NoProfilEff <= 3 ? ProfileOf(NoProfilEff) : nullptr);
  if (p == nullptr) return 0;
  const double pn = PNomConv * 1000;
  p->RAZTableC(0);
  p->AddPoint(PThresh, 0);
  // The same 60 % point at which POutEff fixes the efficiency to EfficMax; the two factors must
  // change together.
  PInEffMax = 0.6 * pn;
  static constexpr double kFractions[7] = {0.03, 0.05, 0.10, 0.20, 0.30, 0.60, 1.00};
  // Points too near the threshold are left out, so that the second point stays clearly to the
  // right of the first. With 3 kW and a threshold of 100 W the limit is 110 W: the 3 % point (90
  // W) is dropped, the 5 % point (150 W) is kept. At most 8 points result, the threshold included.
  for (double f : kFractions)
    if (f * pn > 1.1 * PThresh) p->AddPoint(f * pn, POutEff(f * pn, aPThresh));
  // Compiling must come after the last point and before the efficiency is read, since the
  // interpolation depends on it.
  p->Compile(141);
  return GetEurEfficiency(0);
}

// Finds the threshold PThreshEff for which the generated curve has the wanted European efficiency,
// checking and if necessary repairing PThresh first. Number 0 fills the single profile, 1 to 3
// fill a voltage level and leave ProfilPIO pointing to that level's profile. Members are changed
// even when an error is returned, and also when aMess is false, which merely suppresses the
// message boxes.
tErrorRec TConverter::SetAutoProfile(int aNoProfil, bool aMess) {
  tErrorRec result;
  // PNomConv is in kW and the threshold in W, so the factor 30 means 3 % of nominal power: 150 W
  // for 5 kW.
  double upper = 30 * PNomConv;
  NoProfilEff = aNoProfil;
  TGlobalVars& gv = ThreadGlobalVars();
  // The flags belong to the thread, not to this converter, so the old value is kept and put back
  // before the return.
  const uint32_t savedMessage = gv.MathErrMessage;
  if (!RuntimeEnv().Debug) gv.MathErrMessage &= ~2u;

  // A wrong threshold is repaired instead of ending the calculation. The check reports the first
  // problem it meets, so it has to run again after the repair: the first record describes the old
  // threshold and may have hidden an efficiency error. The message is shown before that record is
  // replaced.
  result = VerifEfficParams(aNoProfil);
  if (result.ErrCode == efCNV_PThreshNull || result.ErrCode == efCNV_PThreshLow ||
      result.ErrCode == efCNV_PThreshHigh) {
    PThresh = GetPThreshMin();
    IsDefaultPThresh = true;
    if (aMess) MessageBoxSafe(result.EMessage, T("Warning"), kMbOK | kMbIconWarning);
    result = VerifEfficParams(aNoProfil);
  }

  // The threshold search, widening the upper bound by 20 % after each failure up to 30 % of the nominal power.
  // The widening is counted (from 30 to 300 times the nominal power in kW: 13 steps), so that a nominal power of
  // zero, or one that is not a number, read from a damaged database line ends in an error, not in an endless loop.
  constexpr int kWideningsMax = 13;
  auto search = [&](double target, const std::string& caller) {
    bool failed = true;
    // The negated comparison also catches a value that is not a number, for which every ordering
    // comparison is false.
    if (!(PNomConv > 0) || !std::isfinite(PNomConv)) return failed;
    // The bound runs through 30, 36, 43.2 and so on up to 267 times PNomConv; the thirteenth
    // widening gives 321 and ends the loop.
    for (int k = 0; k <= kWideningsMax && upper <= 300 * PNomConv; ++k) {
      // MathErrInd is the sole sign of failure read after the solver, so a value left by the
      // previous trial must be cleared first.
      gv.MathErrInd = 0;
      PThreshEff = FInverseSecante(
          target, 0, upper, 1e-5, 30, [this](double t) { return SetProfil(t); }, caller);
      failed = gv.MathErrInd != 0;
      if (!failed) break;
      upper *= 1.2;
    }
    return failed;
  };

  if (aNoProfil == 0) {
    if (result.HasNoFatalError() || result.ErrCode == efCNV_Profil_NotDefined) {
      const std::string caller =
          "TConverter.SetProfilAuto in " + (Parent != nullptr ? Parent->Comment : std::string());
      if (search(EfficEuro, caller)) result.SetErrorIfFirst(efCNV_Profil_InvSecError);
    }
  } else if (aNoProfil >= 1 && aNoProfil <= 3 && ProfilPIOV[static_cast<size_t>(aNoProfil)]) {
    const size_t n = static_cast<size_t>(aNoProfil);
    // From here on ProfilPIO refers to a profile held by ProfilPIOV, so the own one is given up
    // before the pointer is moved.
    if (fOwnProfil) ReleaseOwnProfile();
    const double savedMax = EfficMax, savedEuro = EfficEuro;
    ProfilPIO = ProfilPIOV[n].get();
    // POutEff reads the single pair EfficMax and EfficEuro, so the level's figures are put there
    // for the duration of the search. The saved pair must return afterwards, whether the search
    // succeeded or not.
    EfficMax = EfficMaxV[n];
    EfficEuro = EfficEuroV[n];
    if (search(EfficEuroV[n], {}))
      result.SetErrorIfFirst(efCNV_Profil_InvSecError, {}, "Profile no " + IntStr(aNoProfil) + ": ");
    EfficEuro = savedEuro;
    EfficMax = savedMax;
  }

  if (aMess && result.HasFatalError()) MessageBoxSafe(result.EMessage, T("Error"), kMbOK | kMbIconWarning);
  gv.MathErrMessage = savedMessage;
  return result;
}

// FResNorm scales the quadratic loss in POutEff, so an automatic profile is out of date once it
// changes. The record of the recalculation is dropped.
void TConverter::SetFResNorm(double aFResNorm) {
  FResNorm = aFResNorm;
  if (UsesProfilAuto()) (void)SetAutoProfileNew(NoVEff, false);
}

// ---------------------------------------------------------------------------------------------------------------
// Rescaling

void TConverter::Renormalize(double aPNomConvAnc) {
  // PNomConv must already hold the new nominal power; the argument is the old one. Going from 5 to
  // 10 kW gives a ratio of 2, so a threshold of 30 W becomes 60 W. An old power near zero gives no
  // ratio, and nothing is changed.
  if (std::fabs(aPNomConvAnc) < 1e-12) return;
  const double r = PNomConv / aPNomConvAnc;
  for (double* f : {&PThresh, &PMaxOUT, &IDCMax, &INomDC, &PNomDC, &PMaxDC, &IMaxDC, &INomAC, &IMaxAC}) *f *= r;
  // PThresh has been scaled in the line above, so dividing by the ratio recovers the old threshold
  // that the stored points still refer to.
  for (int n = 0; n <= 3; ++n) RenormalizeProfil(PThresh / r, aPNomConvAnc, n);
  PInEffMax *= r;
  PThreshEff *= r;
}

// Maps the input powers linearly so that the old threshold lands on the new one and the old
// nominal power on the new one, while each point keeps its efficiency. From 5 to 10 kW with
// thresholds 30 and 60 W the slope is 9940 / 4970 = 2: the point (3000, 2910) moves to (6000,
// 5820), still 97 %.
void TConverter::RenormalizeProfil(double PSeuilA, double PNomA, int aNoProfil) {
  TProfile* p = ProfileOf(aNoProfil);
  if (p == nullptr || p->NPtsEff < 1) return;
  const double den = PNomA * 1000 - PSeuilA;
  p->P(1).X = PThresh;
  p->P(1).Y = 0;
  if (std::fabs(den) < 1e-12) return;
  const double slope = (PNomConv * 1000 - PThresh) / den;
  for (int32_t i = 2; i <= p->NPtsEff; ++i) {
    TProfilePoint& pt = p->P(i);
    const double x2 = PThresh + slope * (pt.X - PSeuilA);
    pt.Y = std::fabs(pt.X) > 1e-12 ? pt.Y * x2 / pt.X : 0;
    pt.X = x2;
  }
  // The points moved: the interpolation coefficients must follow.
  p->Compile(p->LastCompile != 0 ? p->LastCompile : kPrfOptSortUnique);
}

// ---------------------------------------------------------------------------------------------------------------
// Editable table

void TConverter::StoreTableC(double aPIn, double aPOut, float& XAff, float& YAff) const {
  // Turns a point in W into the two displayed columns for ModeAff and UnitAff. A mode without its
  // own case leaves both outputs untouched, so the caller should give them a value beforehand.
  const double u = UnitFactor(UnitAff);
  // The efficiency is in percent, rounded to two decimals: 2000 W out of 2070 W gives 96.62. An
  // input power near zero gives 0 instead of a division by it.
  auto effic = [&] { return std::fabs(aPIn) < 1e-9 ? 0.0 : std::round(aPOut * 100 / aPIn * 100) / 100; };
  switch (ModeAff) {
    case caPOutf_PIn:
      XAff = static_cast<float>(aPIn / u);
      YAff = static_cast<float>(aPOut / u);
      break;
    case caEfficf_PIn:
      XAff = static_cast<float>(aPIn / u);
      YAff = static_cast<float>(effic());
      break;
    case caEfficf_POut:
      XAff = static_cast<float>(aPOut / u);
      YAff = static_cast<float>(effic());
      break;
    default:
      break;
  }
}

// The inverse of StoreTableC for one point, counted from 1. Numbers outside 1 to 11, or beyond
// what the profile has room for, are ignored. The profile is not compiled here, so that remains to
// be done once the points are in place.
void TConverter::RestoreProfilePoint(TProfile& aProfile, tConvertAffMode aMode, tUnitIdent aUnit,
                                     double aPThresh, int aNoPoint, double aXAff, double aYAff) {
  if (aNoPoint < 1 || aNoPoint > 11) return;
  if (aProfile.NPtsMax < aNoPoint || static_cast<int32_t>(aProfile.Pts.size()) < aNoPoint) return;
  const double u = UnitFactor(aUnit);
  TProfilePoint& pt = aProfile.P(aNoPoint);
  switch (aMode) {
    case caPOutf_PIn:
      pt.X = aXAff * u;
      pt.Y = aYAff * u;
      break;
    case caEfficf_PIn:
      pt.X = aXAff * u;
      pt.Y = aYAff * pt.X / 100;
      break;
    case caEfficf_POut:
      // The table gives output and efficiency here, so the input is derived: 1940 W at 97 % gives
      // 2000 W, raised to the threshold if it comes out lower. Without an efficiency there is
      // nothing to divide by; the first point then goes to the threshold and the others to 0.
      pt.Y = aXAff * u;
      if (aYAff >= 1e-9)
        pt.X = std::max(pt.Y / (aYAff / 100.0), aPThresh);
      else
        pt.X = aNoPoint == 1 ? aPThresh : 0;
      break;
    default:
      break;
  }
}

// Values are read back by ModeAffA and UnitAffA, whereas StoreTableC writes by ModeAff and
// UnitAff. A displayed point returns to the same powers only while both pairs agree.
void TConverter::RestoreTableC(float aXAff, float aYAff, int aNoPoint) {
  if (ProfilPIO != nullptr) RestoreProfilePoint(*ProfilPIO, ModeAffA, UnitAffA, PThresh, aNoPoint, aXAff, aYAff);
}

// ---------------------------------------------------------------------------------------------------------------
// Temperature limits

tErrorRec TConverter::VerifAndCorrectsTPLim() {
  // Corrects the members in place and returns a warning about what was wrong. The corrections are
  // applied whether or not the caller looks at the record.
  tErrorRec rec;
  const double d = HiddenVal(pi_DiffTPMaxTPNomcMax, 5);
  // TPMax has to lie at least d below TPNom, with 0.1 degree of tolerance. With d = 5, TPNom 45
  // and TPMax 42, the gap of 3 is too small and TPMax becomes 40. The message is built first, so
  // it shows the old figures.
  if (HasPnomOverload() && d - 0.1 > TPNom - TPMax) {
    rec.SetError(ewCNV_TPNom_TPMax_Corr, {}, ReStr(TPNom, 0, 0) + " °C", ReStr(TPMax, 0, 0) + " °C");
    TPMax = TPNom - d;
  }
  if (HasTempLimitation()) {
    // No nominal temperature is given, but the first limit stands at nominal power (within 0.1 %):
    // that limit is really the nominal point, so each pair moves down one place. PNomConv is
    // tested before the divisions.
    if (TPNom < 1e-9 && std::fabs(PNomConv) > 1e-12 && PLim1 / PNomConv >= 0.999 && PLim1 / PNomConv <= 1.001) {
      TPNom = TPLim1;
      TPLim1 = TPLimAbs;
      TPLimAbs = 0;
      PLim1 = PLimAbs;
      PLimAbs = 0;
    }
    // The test must precede the two corrections, which remove what it looks for. With TPNom 45 and
    // TPLim1 46, the warning is set and TPLim1 becomes 47. A TPLimAbs of 0 counts as not given: no
    // warning, but it is still raised.
    if (TPNom + 2 - 0.1 > TPLim1 || (TPLimAbs > 1e-9 && TPLim1 + 2 > TPLimAbs)) rec.SetError(ewCNV_TPlim_Error_Corr);
    // TPLim1 comes first because TPLimAbs is then measured from the corrected value.
    TPLim1 = std::max(TPLim1, TPNom + 2);
    TPLimAbs = std::max(TPLimAbs, TPLim1 + 2);
    // A temperature warning already set keeps its place, but the powers are corrected in any case.
    // They must fall from step to step: for 5 kW, PLim1 is at most 4.955 and PLimAbs at most
    // 4.910.
    if (rec.IsEmpty() && (PLim1 > 0.991 * PNomConv || PLimAbs > 0.991 * PLim1)) rec.SetError(ewCNV_Plim_Error_Corr);
    PLim1 = std::min(PLim1, 0.991 * PNomConv);
    PLimAbs = std::min(PLimAbs, 0.991 * PLim1);
  }
  return rec;
}

// ---------------------------------------------------------------------------------------------------------------
// Checks

tErrorRec TConverter::VerifEfficParams(int aNoProfile) const {
  // Checks the figures from which an automatic profile is built, the pair of a voltage level for 1
  // to 3 and otherwise the single pair. Each test runs only while the record is still open, so the
  // first problem is the one returned; SetAutoProfile relies on the threshold codes coming before
  // the efficiency ones.
  tErrorRec rec;
  const bool level = aNoProfile >= 1 && aNoProfile <= 3;
  const double eMax = level ? EfficMaxV[static_cast<size_t>(aNoProfile)] : EfficMax;
  const double eEuro = level ? EfficEuroV[static_cast<size_t>(aNoProfile)] : EfficEuro;
  const double tMin = GetPThreshMin();
  const bool numbers = !std::isnan(PThresh) && !std::isnan(tMin);
  auto open = [&] { return rec.HasNoErrorOrWarning(); };
  if (PNomConv < 0.001) rec.SetError(efCNV_PnomNull);
  if (open() && numbers && PThresh < tMin - 1e-9)
    rec.SetError(efCNV_PThreshLow, {}, ReStrCompact(tMin, static_cast<uint8_t>(NDecPower(5))));
  if (open() && numbers && PThresh > GetPThreshMax() + 1e-9) rec.SetError(efCNV_PThreshHigh);
  if (open() && (eMax < 1e-9 || eEuro < 1e-9)) rec.SetError(efCNV_MaxAndEUROEfficNotDef);
  const double lo = HiddenVal(pi_MaxEfficMin, 80), hi = HiddenVal(pi_MaxEfficMax, 99.6);
  if (open() && (eMax < lo || eMax > hi)) rec.SetError(efCNV_MaxEfficIrrealistic, {}, PercentText(lo), PercentText(hi));
  const double dMin = HiddenVal(pi_DiffEfficMin, 0.1);
  // POutEff takes its quadratic loss from the difference of the two efficiencies, so the European
  // one must stay below the maximum. With the default limits, a maximum of 97 % accepts 92 to 96.9
  // %.
  if (open() && eEuro > eMax - dMin + 1e-9) rec.SetError(efCNV_EuroEfficTooHigh, {}, PercentText(dMin));
  const double dMax = HiddenVal(pi_DiffEfficMax, 5);
  if (open() && eEuro < eMax - dMax) rec.SetError(efCNV_EuroEfficTooLow, {}, PercentText(dMax));
  if (rec.HasErrorOrWarning()) {
    static constexpr const char* kKeys[4] = {"ConvAutoProfileError", "ConvAutoProfileErrorLowVoltage",
                                             "ConvAutoProfileErrorMediumVoltage", "ConvAutoProfileErrorHighVoltage"};
    rec.EContext = T(kKeys[level ? aNoProfile : 0]);
  }
  return rec;
}

// Number 0 is checked for a single curve and 1 to 3 for three curves; another combination returns
// an empty record, so a caller may simply loop over 0 to 3. Although the method is const, it
// compiles the profile it examines.
tErrorRec TConverter::VerifEfficProfile(int aNoProfile) const {
  tErrorRec rec;
  TProfile* p = nullptr;
  bool expected = false;
  if (aNoProfile == 0 && !is3Curves()) {
    p = ProfilPIO;
    expected = true;
  } else if (aNoProfile >= 1 && aNoProfile <= 3 && is3Curves()) {
    p = ProfileOf(aNoProfile);
    expected = true;
  }
  if (p == nullptr) {
    if (expected) rec.SetError(ebCNV_ProfileNotDefined);
    return rec;
  }
  // The level label stands in front of the message text: it carries its own ": ".
  static constexpr const char* kLevelKeys[4] = {"", "LowVoltage", "MediumVoltage", "HighVoltage"};
  const std::string label =
      aNoProfile >= 1 && aNoProfile <= 3 ? T(kLevelKeys[aNoProfile], toColonAfter) : std::string();
  const int32_t notNull = p->NPtsNotNull(0);
  int flagPoint = 0;
  bool tooLow = false, over100 = false;
  double flagEffic = 0, eMax = 0, eEuro = 0;
  if (notNull >= 4) {
    p->Compile(32905);
    // Starts at the second point, since the first is the threshold with no output, and stops at
    // the first bad one so that its number can be reported.
    for (int32_t i = 2; i <= p->NPtsEff && flagPoint == 0; ++i) {
      const TProfilePoint& pt = p->P(i);
      if (pt.X <= 1e-9) continue;
      const double e = pt.Y * 100 / pt.X;
      // The least efficiency depends on the load, as PNomConv in kW times 100 is 10 % of nominal
      // power in W. For 5 kW it is 1 % below 500 W, 30 % below 1000 W and 60 % from there on.
      const double eLeast = pt.X < 100 * PNomConv ? 1.0 : (pt.X < 200 * PNomConv ? 30.0 : 60.0);
      if (e < eLeast || e >= 100) {
        tooLow = e < eLeast;
        over100 = !tooLow;
        flagPoint = i;
        flagEffic = e;
      }
    }
    eMax = GetMaxEfficiency(aNoProfile);
    eEuro = GetEurEfficiency(aNoProfile);
  }
  auto open = [&] { return rec.HasNoErrorOrWarning(); };
  const double lastX = p->NPtsEff >= 1 ? p->P(p->NPtsEff).X : 0;
  const bool isOptimizer = Parent != nullptr && Parent->ObjPVType == pvDCConverter;
  if (notNull <= 1) rec.SetError(efCNV_Profil_NotDefined);
  if (open() && notNull < 4) rec.SetError(efCNV_Profil_LT_4pts);
  if (open() && tooLow) rec.SetError(efCNV_EfficPtTooLow, {}, label, IntStr(flagPoint), ReStr(flagEffic, 0, 1) + " %");
  if (open() && over100) rec.SetError(efCNV_EfficPtGT100PC, {}, label, IntStr(flagPoint));
  // The last point must lie between 80 % and 125 % of nominal power: for 5 kW, from 4000 to 6250
  // W.
  if (open() && lastX > 1250 * PNomConv) rec.SetError(efCNV_Profil_PIn_High, {}, label);
  if (open() && lastX < 800 * PNomConv) rec.SetError(efCNV_Profil_PIn_Low, {}, label);
  if (open() && eMax > (isOptimizer ? 99.91 : 99.71)) rec.SetError(efCNV_Profil_MaxEff_High, {}, label);
  if (open() && eMax < 70) rec.SetError(efCNV_Profil_MaxEff_Low, {}, label);
  if (open() && eEuro < 0.94 * eMax) rec.SetError(efCNV_Profil_Euro_Low, {}, label);
  return rec;
}

// Returns the first problem found. Tests with a code below aErrCodeBeg are passed over, so the
// numeric order of the codes matters. Empty options or the dialog option alone run both the error
// and the warning part.
tErrorRec TConverter::VerifConverter(tErrOptions aOptions, TErrorCode aErrCodeBeg) const {
  tErrorRec rec;
  const int beg = static_cast<int>(aErrCodeBeg);
  auto runs = [&](TErrorCode c) { return beg <= static_cast<int>(c); };
  const bool isController = Parent != nullptr &&
                            (Parent->ObjPVType == pvRegulator || Parent->ObjPVType == pvRegulPumping);
  const auto universalFn = ConverterParentHooks().IsUniversalController;
  // The hook may not be set, so it is tested before the call. A universal controller is excused
  // from most voltage tests below.
  const bool universal = isController && Parent->GetParentObj() == nullptr && universalFn != nullptr &&
                         universalFn(*Parent);
  const tObjPVType kind = Parent != nullptr ? Parent->ObjPVType : pvNone;
  const bool onlyDialog = aOptions == tErrOptions(eoDialog);

  if (aOptions.IsEmpty() || onlyDialog || (aOptions.Contains(eoFatal) && !universal)) {
    auto none = [&] { return rec.IsEmpty(); };
    if (runs(efCNV_PnomNull) && PNomConv < 0.001 - 1e-9) rec.SetError(efCNV_PnomNull, aOptions);
    if (none() && runs(efCNV_VGridNotDef) && kind == pvGInverter && VOutConv < 1) rec.SetError(efCNV_VGridNotDef);
    if (none() && runs(efCNV_VOutInvNotDef) && kind != pvGInverter && kind != pvRegulPumping && VOutConv < 1)
      rec.SetError(efCNV_VOutInvNotDef);
    if (none() && runs(efCNV_VAbsMaxNotDef) && !universal && VAbsMax < 1e-9) rec.SetError(efCNV_VAbsMaxNotDef);
    if (none() && runs(efCNV_VmppNomNotDef) && ModeOper == cvDCDC && !universal && VmppNom < 1)
      rec.SetError(efCNV_VmppNomNotDef);
    if (none() && runs(efCNV_VAbsMax_LT_VmppMax) && !universal && ModeOper == cvMPPT && VMPPMax > VAbsMax)
      rec.SetError(efCNV_VAbsMax_LT_VmppMax);
    if (none() && runs(efCNV_VAbsMax_LT_VmppNom) && !universal && ModeOper == cvDCDC && VMppMin > VAbsMax)
      rec.SetError(efCNV_VAbsMax_LT_VmppNom);
    if (none() && runs(efCNV_VmppMax_LT_VmppMin) && ModeOper == cvMPPT && !universal && VMPPMax <= VMppMin + 0.1)
      rec.SetError(efCNV_VmppMax_LT_VmppMin);
    // Written as a negation so that a threshold that is not a number is reported too.
    if (none() && runs(efCNV_PThreshNull) && !(PThresh > 1e-9)) rec.SetError(efCNV_PThreshNull);
    if (none() && runs(efCNV_PThreshLow) && UsesProfilAuto() && PThresh < GetPThreshMin() - 1e-9)
      rec.SetError(efCNV_PThreshLow, {}, ReStrCompact(GetPThreshMin(), static_cast<uint8_t>(NDecPower(5))));
    if (none() && runs(efCNV_PThreshHigh) && PThresh > GetPThreshMax()) rec.SetError(efCNV_PThreshHigh);

    bool curveFlag = false;
    auto open = [&] { return rec.HasNoErrorOrWarning(); };
    if (UsesProfilAuto()) {
      for (int n = 0; n <= 3 && open(); ++n) {
        // Skips number 0 when there are three voltages and numbers 1 to 3 when there is one.
        if ((n == 0) == is3Voltages()) continue;
        rec = VerifEfficParams(n);
        if (rec.HasErrorOrWarning()) curveFlag = true;
      }
    }
    bool labelled = false;
    const tOptimizerType optim = OptimizerType();
    for (int n = 0; n <= 3; ++n) {
      const size_t i = static_cast<size_t>(n);
      if (open() && is3Voltages() && n >= 1 && runs(efCNV_VoltageNotDef) && VNomEff[i] < 1e-9) {
        rec.SetError(efCNV_VoltageNotDef, aOptions);
        curveFlag = true;
      }
      // The first level has no predecessor, so the rising order is tested from the second one on.
      if (open() && is3Voltages() && n >= 2 && optim != opHuawei && runs(efCNV_VoltageLTPrev) &&
          VNomEff[i - 1] > VNomEff[i]) {
        rec.SetError(efCNV_VoltageLTPrev, aOptions);
        curveFlag = true;
      }
      if (open() && is3Voltages() && n >= 1 && runs(efCNV_VoltageEffOut) &&
          (VNomEff[i] < VMppMin || VNomEff[i] > VMPPMax)) {
        rec.SetError(efCNV_VoltageEffOut, aOptions);
        curveFlag = true;
      }
      if (open() && beg <= 9 && !UsesProfilAuto()) {
        const tErrorRec prof = VerifEfficProfile(n);
        if (prof.HasFatalError()) {
          rec = prof;
          labelled = true;
          curveFlag = true;
        }
      }
      // The level name is added once. Records from VerifEfficProfile build their own label and
      // arrive already marked. At n = 0 no name is added but the mark is set, so an error found
      // before this loop keeps its text.
      if (rec.HasErrorOrWarning() && !labelled) {
        if (n == 1) rec.EMessage = T("LowVoltage", toCapital) + ":  " + rec.EMessage;
        else if (n == 2) rec.EMessage = T("MediumVoltage", toCapital) + ": " + rec.EMessage;
        else if (n == 3) rec.EMessage = T("HighVoltage", toCapital) + ": " + rec.EMessage;
        labelled = true;
      }
      if (rec.HasErrorOrWarning() && aOptions.Contains(eoDialog) && curveFlag)
        rec.EContext = T("EfficiencyCurvePage") + ": ";
    }
  }

  if (aOptions.IsEmpty() || onlyDialog || aOptions.Contains(eoWarning)) {
    if (rec.IsEmpty() && runs(ewCNV_VmppMaxMin_DiffLow) && ModeOper == cvMPPT && VMPPMax <= 1.2 * VMppMin)
      rec.SetError(ewCNV_VmppMaxMin_DiffLow);
    if (rec.HasNoErrorOrWarning() && runs(ewCNV_CutDefined) && CompPMax != clLim) rec.SetError(ewCNV_CutDefined);
  }
  return rec;
}

// ---------------------------------------------------------------------------------------------------------------
// Texts

int TConverter::GetPThreshNdec() const {
  return std::fabs(PNomConv - std::round(PNomConv)) < 1e-12 ? 0 : NDecPower(5);
}

namespace {
std::string ThreshText(double value, int n) {
  std::string s = TrimLeftSpaces(ReStr(value, 6, static_cast<uint8_t>(std::max(n, 0))));
  while (n > 0 && !s.empty() && s.back() == '0') {
    --n;
    s = TrimLeftSpaces(ReStr(value, 6, static_cast<uint8_t>(n)));
  }
  return s;
}
}  // namespace

std::string TConverter::PThreshMinStr() const { return ThreshText(GetPThreshMin(), GetPThreshNdec()); }

std::string TConverter::PThreshMaxStr() const { return ThreshText(GetPThreshMax(), GetPThreshNdec()); }

std::string TConverter::GetVoltageLabel(int aNoV) {
  switch (aNoV) {
    case 1:
      return T("LowVoltage", toCapital);
    case 2:
      return T("MediumVoltage", toCapital);
    case 3:
      return T("HighVoltage", toCapital);
    default:
      return {};
  }
}

// Bit 1 of aOption adds the nominal figures, bit 4 the efficiency data with the result of
// VerifEfficProfile for each curve in use.
std::string TConverter::DisplayStr(int aOption) const {
  static constexpr const char* kCRLF = "\r\n";
  std::string s;
  if ((aOption & 1) != 0) {
    s += "PNomConv = " + ReStr(PNomConv, 0, 2) + " kW," + "PMaxOut = " + ReStr(PMaxOUT, 0, 2) + " kW," +
         "PSeuil = " + ReStr(PThresh, 0, 1) + " W," + kCRLF;
    s += "VmppMin = " + ReStr(VMppMin, 0, 1) + " V, " + "VmppMax = " + ReStr(VMPPMax, 0, 1) + " V, " +
         "VabsMax = " + ReStr(VAbsMax, 0, 1) + " V, " + "Vmpp_PMax = " + ReStr(Vmpp_PMax, 6, 1) + " V, " +
         "VmppNom = " + ReStr(VmppNom, 6, 1) + " V, " + kCRLF;
  }
  if ((aOption & 4) != 0) {
    s += "UsesProfilAuto = " + BoolStr(UsesProfilAuto()) + ", is3Voltages = " + BoolStr(is3Curves()) +
         ", UsesCECEfficiency = " + BoolStr(UsesCECEfficiency()) + kCRLF;
    if (is3Curves()) {
      for (int n = 1; n <= 3; ++n) {
        const size_t i = static_cast<size_t>(n);
        if (is3BuckRatios())
          s += "VNomEff[" + IntStr(n) + "] (Buck ratios) = " + ReStr(VNomEff[i] * 100, 0, 0) + " %,";
        else
          s += "VNomEff[" + IntStr(n) + "] = " + ReStr(VNomEff[i], 0, 0) + " V,";
        s += "EfficMaxV = " + ReStr(EfficMaxV[i], 0, 3) + ", EfficEUROV = " + ReStr(EfficEuroV[i], 0, 3) + kCRLF;
        s += ", VerifEfficProfile = " + VerifEfficProfile(n).DisplayStr(255) + kCRLF;
        if (TProfile* p = ProfileOf(n)) s += p->DisplayStr(0, 1, 2, 1, 1);
        s += kCRLF;
      }
    } else {
      s += "EfficMax = " + ReStr(EfficMax, 0, 3) + ", EfficEURO = " + ReStr(EfficEuro, 0, 3) + kCRLF;
      s += "VerifEfficProfile = " + VerifEfficProfile(0).DisplayStr(255) + kCRLF;
      if (ProfilPIO != nullptr) s += ProfilPIO->DisplayStr(0, 1, 4, 1, 1);
      s += kCRLF;
    }
  }
  return s;
}

}  // namespace tarvik
