// Operating corrections of a PV module (temperature, system voltage, degradation, spectral and concentrator
// factors) and the two questions that guard edits pushing the model to its limit.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Bit positions in the project's Calcul word, used as shift counts and not as masks: 16 tests the
// bit of value 65536.
constexpr int kProjULRating = 16;
constexpr int kProjVocCoeffFromSpec = 17;
// Upward steps of the search for a negative Voc coefficient (5 °C each): far beyond any real module.
constexpr int kMaxVocCoeffSteps = 60;

std::string OhmStr(double value, int decimals) {
  return ReStr(value, 0, static_cast<uint8_t>(decimals)) + " " + TUnits::UName(uiOhm);
}
std::string VoltStr(double value, int decimals) {
  return ReStr(value, 0, static_cast<uint8_t>(decimals)) + " " + TUnits::UName(uiV);
}

// The amorphous spectral factor of an air mass and a clearness index, both already limited.
double AmorphousSpectral(double am, double k) {
  // The result is a raw factor and not centred on 1. With am = 1 and k = 1, x is 1.622 and the
  // function gives about 0.609, which is why SpectralCorr divides by the value at the reference
  // air mass.
  const double x = 1.719 - 0.116 * k + 0.053 * k * k + (-0.007 - 0.064 * k + 0.037 * k * k) * am;
  return -1.755 + 2.34 * x - 0.544 * x * x;
}

}  // namespace

// The efficiency depends on the temperature and the temperature on the efficiency. This is settled
// with one correction: TempModuleSolvesAt gives a first temperature, the model gives its
// efficiency there, and TempModuleOfEfficiency computes the final value. A false return means t1
// is already the answer. A true return also guarantees that GIncid * ModuleAreaEff() is not zero
// in the division below.
double TPVModule::TempModule(double GIncid, double TempAmb, double KThc, double VitVent, double KThv,
                             TMppWarm* aWarm) const {
  double t1 = 0;
  if (!TempModuleSolvesAt(GIncid, TempAmb, KThc, VitVent, KThv, t1)) return t1;
  const double eta = aWarm != nullptr ? MppPointWarm(GIncid, t1, 1.0, 0.0, *aWarm).P / (GIncid * ModuleAreaEff())
                                      : EfficPVB(GIncid, t1, 1.0, 1e-5) / 100.0;
  return TempModuleOfEfficiency(GIncid, TempAmb, KThc, VitVent, KThv, eta);
}

bool TPVModule::TempModuleSolvesAt(double GIncid, double TempAmb, double KThc, double VitVent, double KThv,
                                   double& bT1) const {
  // Total heat loss factor, the constant part plus the wind part. At 1 or below the balance would
  // give absurdly high temperatures or divide by zero, so the module is put at ambient
  // temperature.
  const double k = KThc + KThv * VitVent;
  if (k <= 1.0) {
    bT1 = TempAmb;
    return false;
  }
  // First estimate with 15 % efficiency, then one correction with the model's efficiency at that temperature
  // (EfficPVB's guards: no efficiency without a module area or light).
  bT1 = TempAmb + Absorb * GIncid * (1.0 - 0.15) / k;
  // Without a valid model the 15 % estimate stands. For example Absorb 0.9, GIncid 800, k 29 and
  // 20 °C ambient give 20 + 612 / 29, about 41.1 °C.
  if (!IsValidModel()) return false;
  // Here no power is extracted, so all absorbed light becomes heat. The negated test also sends a
  // NaN area or irradiance this way.
  if (!(ModuleAreaEff() > 0.01 && GIncid > 1)) {
    bT1 = TempAmb + Absorb * GIncid / k;
    return false;
  }
  return true;
}

double TPVModule::TempModuleOfEfficiency(double GIncid, double TempAmb, double KThc, double VitVent, double KThv,
                                          double aEta) const {
  // No check on k here: callers must first have had true from TempModuleSolvesAt, which excludes k
  // <= 1.
  const double k = KThc + KThv * VitVent;
  return TempAmb + Absorb * GIncid * (1.0 - aEta) / k;
}

double TPVModule::TempCell(double aPower, double aTModule, double aUvalue, int32_t aNCell) {
  const double area = CellArea();
  // Without a known exchange surface there is no heating to compute: the cells are at the module's temperature.
  if (IsPVUndef(area) || !(area > 1e-9) || !(aUvalue > 0.0) || aNCell <= 0) return aTModule;
  // The heating is spread over the surface of all cells: aPower 100, aUvalue 20, area 0.025 and 60
  // cells give 100 / 30, a rise of about 3.3 degrees.
  return aTModule + aPower / (aUvalue * area * aNCell);
}

TPVModule::TProjectDesign::TProjectDesign() {
  const TParams& p = GlobalParams();
  DesignTempMin = p.GetVal(pi_TempAbsMin, -10.0);
  TempOperMin = p.GetVal(pi_TempOperMin, 20.0);
  TempOper = p.GetVal(pi_TempOper, 50.0);
  TempOperMax = p.GetVal(pi_TempOperMax, 60.0);
}

// VMaxIEC applies unless the project has the UL bit set. With that bit the order is VMaxUL if
// given, then VMaxIEC if it lies between 1 and 600, then 600. So VMaxIEC 1000 without a VMaxUL
// gives 600 under UL and 1000 otherwise. A null project counts as not UL.
double TPVModule::VSMax(const TProjectDesign* aProject) const {
  double v = VMaxIEC;
  const TProjectDesign* prj = aProject;
  if (prj != nullptr && ((prj->Calcul >> kProjULRating) & 1u) != 0) {
    if (VMaxUL > 1.0)
      v = VMaxUL;
    else if (VMaxIEC > 1.0 && VMaxIEC < 600.0)
      v = VMaxIEC;
    else
      v = 600.0;
  }
  if (v < 1.0) v = 1000.0;
  return v;
}

// A temperature below -100 is a request for the design minimum, not a real temperature. If the
// project asks for it and muVocSpec is defined, the voltage follows a straight line from 25 °C.
// The absolute value makes cold raise the voltage whatever the sign entered: 120 mV per degree at
// -10 °C adds 0.12 * 35 = 4.2 V.
double TPVModule::Voc_TMin(double aTemp, const TProjectDesign* aProject) {
  const TProjectDesign* prj = aProject;
  double t = aTemp;
  if (aTemp < -100.0) t = DesignOf(prj).DesignTempMin;
  if (prj != nullptr && ((prj->Calcul >> kProjVocCoeffFromSpec) & 1u) != 0 && !IsPVUndef(muVocSpec))
    return CaractV(1000, 25, 0, 1, 1e-5) - std::fabs(muVocSpec) * 0.001 * (t - 25.0);
  const double v = CaractV(1000, t, 0, 1, 1e-5);
  if (GetmuVoc_mV(1000, t) < 0.0) return v;
  // The model's coefficient is not negative here (low temperatures of some thin films): extrapolate linearly
  // from the first temperature above where it is.
  double tp = t + 5.0;
  // The search starts 5 degrees above t and gives up after 60 more steps, returning the model's
  // own value at t.
  int steps = 0;
  while (GetmuVoc_mV(1000, tp) >= 0.0) {
    if (++steps > kMaxVocCoeffSteps) return v;
    tp += 5.0;
  }
  // Moves a little past the sign change, where the coefficient may still be almost zero. If the
  // search from -10 °C stops at 0 °C, tp becomes 2; a coefficient of -80 mV there adds 0.08 * 12 =
  // 0.96 V to the voltage at 2 °C.
  tp += 2.0;
  const double mu = GetmuVoc_mV(1000, tp);
  return CaractV(1000, tp, 0, 1, 1e-5) + mu * 0.001 * (t - tp);
}

tErrorRec TPVModule::SetDegradation(double aPmppDegradFactor, double aCurrentSharing) {
  if (aPmppDegradFactor < 0.0 || aPmppDegradFactor >= 80.0) {
    WriteLogMsg("Wrong degradation: aPmppDegradFactor = " + PercentStr(aPmppDegradFactor, 0, 2) +
                    "\r\naCurrentSharing = " + PercentStr(aCurrentSharing, 0, 1),
                "TPVModule", "SetDegradation", ltDev);
    return VerifPVModule({}, ecNone);
  }
  // Keeps the values before degradation: they are the base of all scaling below and supply the
  // low-light efficiency that the degraded module must keep.
  TPVModule copy;
  copy.CopyInst(*this);
  const double p = 1.0 - aPmppDegradFactor / 100.0;
  const double r = std::sqrt(p);
  // Shares the power loss between current and voltage so that fI * fV equals p. A 19 % loss gives
  // p = 0.81 and r = 0.9: sharing 0.5 yields 0.9 for both, while sharing 1 yields 0.8, raised to
  // 0.81 by the clamp, with fV = 1. The lower limit p keeps fV from exceeding 1.
  const double fI = std::clamp(1.0 - (1.0 - r) * 2.0 * aCurrentSharing, p, 1.0);
  const double fV = p / fI;
  ISC = copy.ISC * fI;
  Imp = copy.Imp * fI;
  Vmp = copy.Vmp * fV;
  Voc = copy.Voc * fV;
  // SetRSerieRShunt_Default ends by putting VocIN back into Voc and measures its voltage increase
  // against it, so VocIN must hold the degraded voltage before that call.
  VocIN = Voc;
  // The shunt keeps its ratio to the knee of the curve.
  Rshunt = copy.Rshunt * (copy.ISC - copy.Imp) / copy.Vmp * Vmp / (ISC - Imp);
  RShunt_0 = Rshunt * copy.RShunt_0 / copy.Rshunt;
  RSMax = CalculRSMax_Vco();
  // Option 24 is 16 + 8: the shunt stays as set above, and the fit may raise Voc instead to reach
  // the target efficiency.
  tErrorRec rec = SetRSerieRShunt_Default(24, copy.RelEffic1000(200, 25));
  if (rec.HasNoFatalError()) {
    // The fit worked on a pushed model, so its results are taken over from the Def fields and from
    // VocCorr.
    Rserie = RserieDef;
    Rshunt = RshuntDef;
    if (!IsPVUndef(VocCorr)) Voc = VocCorr;
    (void)CalculModele(false, false, UsesCorrmuGamma());
    SetCalculBit(kPVMDegraded, true);
  }
  if (rec.HasErrorOrWarning()) return rec;
  return VerifPVModule({}, ecNone);
}

double TPVModule::SpectralCorr(double AirMass, double Ktcd, bool aRef) const {
  double result = 1.0;
  const bool amorphous = IsAmorphous();
  const double amLim = std::clamp(AirMass, 1.0, 8.0);
  if (amorphous) {
    double f = AmorphousSpectral(amLim, std::clamp(Ktcd, 0.0, 1.05));
    // Relates the factor to the module's reference air mass at clearness 1, so that it becomes 1
    // under those conditions. With aRef the raw factor is returned.
    if (!aRef) f /= AmorphousSpectral(std::clamp(AirMassRef, 1.0, 8.0), 1.0);
    result = f;
  }
  // The Sandia factor replaces the amorphous one, it does not multiply it.
  if (UsesSandiaModel() && SandiaModule) result = SandiaModule->FSpectralCorr_Sandia(amorphous ? amLim : AirMass, 100);
  return result;
}

double TPVModule::CPVUtilFactor(double DNI, double AirMass, double TAmb) const {
  if (!UsesCPVUFactor()) return 1.0;
  // Three groups of four coefficients, for irradiance, air mass and ambient temperature: slope
  // below the threshold, slope above it, threshold, weight. At all three thresholds the sum equals
  // the three weights. With DNI 500, threshold 0.7, lower slope 0.4 and weight 0.3, u1 is 0.3 * (1
  // - 0.08) = 0.276.
  const auto& c = ConcParams;
  const double d = DNI / 1000.0;
  const double u1 = c[4] * ((d - c[3]) * (d < c[3] ? c[1] : c[2]) + 1.0);
  const double u2 = c[8] * ((AirMass - c[7]) * (AirMass < c[7] ? c[5] : c[6]) + 1.0);
  const double u3 = c[12] * ((TAmb - c[11]) * (TAmb < c[11] ? c[9] : c[10]) + 1.0);
  return u1 + u2 + u3;
}

int TPVModule::AskUserForRShuntModif(double aRShuntLast, double aRShuntNew) {
  // The new shunt is tried on the pushed model and accepted or refused after the pop. When there
  // is nothing to ask, the result stays kIdOK, which counts as acceptance.
  PushModel();
  int result = kIdOK;
  Rshunt = aRShuntNew;
  if (UsesRsh0Default())
    RShunt_0 = RShunt_0Default();
  else if (std::fabs(aRShuntLast) > 1e-9)
    RShunt_0 = RShunt_0 * aRShuntNew / aRShuntLast;
  // PopModel brings the former shunt values back, so the candidates are kept in locals to be
  // assigned again after it.
  const double rshCand = Rshunt;
  const double rsh0Cand = RShunt_0;
  const double rsOld = Rserie;
  RSMax = CalculRSMax_Vco();
  Rserie = 0.995 * RSMax;
  const tErrorRec rec = CalculModele(false, false, false);
  if (rec.HasNoErrorOrWarning()) {
    const double rel = RelEffic1000(200, 25);
    // Asks when the present series resistance would exceed what the new shunt allows, or when a
    // default series resistance could not reach the default low-light efficiency even near its
    // upper bound.
    if (rsOld > 0.995 * RSMax || (UsesRSerieDefault() && RelEfficDefault() > rel)) {
      const std::string text =
          T(std::fabs(aRShuntNew - RShuntDefault()) < 1.0 ? "TheDefaultRshunt" : "ThisRshunt", toEqualAfter) +
          OhmStr(Rshunt, 0) +
          "\r\n" + T("ImpliesRSerieMaxXXRelEfficYY", {OhmStr(RSMax, 3), PercentStr(rel, 0, 1)}) + "\r\n\n" +
          T("DoYouReallyWantToDoThat");
      result = MessageBoxSafe(text, T("Warning"), kMbYesNo | kMbIconQuestion);
    }
  }
  PopModel();
  if (result == kIdOK || result == kIdYes) {
    Rshunt = rshCand;
    RShunt_0 = rsh0Cand;
    SetRShuntDefault(false);
    SetRSerieDefault(false);
    // The restored model parameters belong to the former Rshunt: fit again, so that the model is either valid
    // for the new value or marked invalid.
    RSMax = CalculRSMax_Vco();
    (void)CalculModele(false, false, UsesCorrmuGamma());
  }
  return result;
}

int TPVModule::AskUserForRelEffic(double aRelEffNew) {
  int result = kIdOK;
  // Option 8 lets the fit raise the shunt from its present value with RShunt_0 in proportion. An
  // RshuntDef clearly above Rshunt then shows that the target cannot be met with the present
  // shunt.
  const tErrorRec rec = SetRSerieRShunt_Default(8, aRelEffNew);
  if (rec.HasNoErrorOrWarning() && RshuntDef > Rshunt + 1.0) {
    PushModel();
    // The relative efficiency grows with the series resistance, so the best value is read just
    // below the bound, with the present shunt.
    Rserie = 0.995 * RSMax;
    (void)CalculModele(false, false, false);
    const double best = RelEffic1000(200, 25);
    PopModel();
    std::string text = T("RelEfficXXNotAchievable", {PercentStr(aRelEffNew, 0, 1)}) + "\r\n" +
                       T("BestPossibleEfficXX", {PercentStr(best, 0, 1)}) + "\r\n\n" +
                       T("ConsiderIncreasingRShuntXX", {OhmStr(RshuntDef, 0)});
    if (std::fabs(VocCorr - Voc) > 0.01)
      text += "\r\n" + T("ConsiderIncreasingVocXX", {VoltStr(Voc, 3), VoltStr(VocCorr, 3)});
    text += "\r\n\n" + T("DoYouReallyWantToDoThat");
    result = MessageBoxSafe(text, T("Warning"), kMbYesNo | kMbIconQuestion);
    // The whole set is taken over together, since the series resistance was fitted for this shunt
    // and voltage. After a No nothing is assigned and the refit below is skipped.
    if (result == kIdYes) {
      Rshunt = RshuntDef;
      RShunt_0 = Rshunt_0Def;
      Rserie = RserieDef;
      if (!IsPVUndef(VocCorr)) Voc = VocCorr;
    }
  } else if (rec.HasErrorOrWarning()) {
    ShowWarning(rec.EMessage, "TPVModule.AskUserForRelEffic");
    result = kIdNo;
  } else {
    // The target is met with the present shunt, so the series resistance is the one value to
    // change.
    Rserie = RserieDef;
  }
  if (result == kIdOK || result == kIdYes) {
    RSMax = CalculRSMax_Vco();
    (void)CalculModele(false, false, UsesCorrmuGamma());
  }
  return result;
}

}  // namespace tarvik
