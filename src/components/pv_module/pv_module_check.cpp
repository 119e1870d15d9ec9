// Checks of a PV module definition: ordered errors, then warnings, then informations, the first finding winning;
// and the power balances between the nameplate power, the datasheet maximum power point and the model.
#include <cmath>
#include <string>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "util/core/error_list.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

double Param(TParamIdent ident, double dflt) { return GlobalParams().GetVal(ident, dflt); }

// A finding of the module's error list taken over by the checks; a reading finding says so in its message.
void TakeOver(tErrorRec& result, const tErrorRec& found) {
  if (found.IsEmpty()) return;
  result = tErrorRec::Assign(found);
  if (result.HasErrorOrWarning()) result.EMessage = T("ErrorWhileReadingFile") + ": \r\n" + result.EMessage;
}

std::string SignedStr(double v, int decimals) { return ReStr(v, 0, static_cast<uint8_t>(decimals), false, true); }

}  // namespace

// Gives the accepted maximum-power voltage of one cell, in volts. A technology without its own
// pair of parameters keeps the pair set at the start, and both limits have the same fallback
// values whatever the technology.
void VmppCellLimits(tModTechnol technol, double& vMin, double& vMax) {
  TParamIdent lo = pi_VmppMinNotReg;
  TParamIdent hi = pi_VmppMaxNotReg;
  switch (technol) {
    case mtSiMono:
    case mtSiPoly:
    case mtSiEFG: lo = pi_VmppMinSiCryst; hi = pi_VmppMaxSiCryst; break;
    case mtasiH_Single: lo = pi_VmppMinaSiSingle; hi = pi_VmppMaxaSiSingle; break;
    case mtasiH_Tandem: lo = pi_VmppMinaSiTandem; hi = pi_VmppMaxaSiTandem; break;
    case mtasiH_Tripple: lo = pi_VmppMinaSiTripple; hi = pi_VmppMaxaSiTripple; break;
    case mtuCSi_aSiH: lo = pi_VmppMinucSi_aSiH; hi = pi_VmppMaxucSi_aSiH; break;
    case mtCdTe: lo = pi_VmppMinCdTe; hi = pi_VmppMaxCdTe; break;
    case mtCIS: lo = pi_VmppMinCIS; hi = pi_VmppMaxCIS; break;
    case mtCSG: lo = pi_VmppMinCSG; hi = pi_VmppMaxCSG; break;
    case mtHIT: lo = pi_VmppMinHIT; hi = pi_VmppMaxHIT; break;
    case mtGaAs: lo = pi_VmppMinAsGa; hi = pi_VmppMaxAsGa; break;
    case mtGaInP2GaAsGe: lo = pi_VmppMinGaInP2GaAsGe; hi = pi_VmppMaxGaInP2GaAsGe; break;
    case mtOrganic: lo = pi_VmppMinOrganic; hi = pi_VmppMaxOrganic; break;
    default: break;
  }
  vMin = Param(lo, 0.35);
  vMax = Param(hi, 1.25);
}

// Scales the datasheet power linearly to 1000 W/m². With Vmp 40 V, Imp 10 A, GRef 800 and TRef 25,
// the temperature factor is 1 and the result is 400 * 1000 / 800 = 500 W. A reference irradiance
// near zero is replaced by 1000 to avoid dividing by it.
double TPVModule::PmppAtSTC_Lin() const {
  const double gRef = std::fabs(GRef) > 1e-9 ? GRef : 1000.0;
  return Vmp * Imp * 1000.0 / gRef * (1.0 - muPmppDefault() * (25.0 - TRef) / 100.0);
}

// The deviation is in percent of the nameplate and positive when Vmp * Imp exceeds it: 404 W at
// STC against a PNom of 400 W gives +1. Without a nameplate power it is 0, which the checks read
// as no deviation.
double TPVModule::PNom_VmpImpBalance() const {
  if (PNom <= 1e-9) return 0.0;
  return (PmppAtSTC_Lin() - PNom) / PNom * 100.0;
}

// Compares at the module's own reference conditions, so no conversion to STC enters. The
// percentage refers to the model: 400 W from the model and 398 W from the datasheet give +0.5.
// Without a valid model, or with a power that is not positive, it returns 0.
double TPVModule::Pmpp_VmpImpBalance() {
  if (!IsValidModel()) return 0.0;
  const double p = PMaxPV(GRef, TRef, 1.0, 1e-5);
  // Written as a negation so that a NaN from the model also ends here.
  if (!(p > 0.0)) return 0.0;
  return (p - Vmp * Imp) / p * 100.0;
}

// Searches downward from 9.5 °C in steps of 0.5 for the first temperature where the power
// coefficient is positive. When none is found the search stops at -40.5, so that value can also
// mean "no reversal found".
double TPVModule::muPmppReverseSignTemper() {
  double t = 10.0;
  double c = 0.0;
  do {
    t -= 0.5;
    c = CalculmuPMax(1000.0, t, t);
  } while (!(c > 0.0) && t >= -40.0);
  return t;
}

// Returns an empty text without a nameplate power or when the reference conditions are not STC.
// Bit 0 of aOptions adds the model's line, provided the model is valid.
std::string TPVModule::PNomBalancesStr(int aOptions) {
  if (PNom <= 1e-9 || !IsSTCRef()) return {};
  const std::string wp = TUnits::UName(uiWp);
  const std::string pc = TUnits::UName(uiPCent);
  std::string s = T("PNom_Nameplate", toEqualAfter) + ReStr(PNom, 0, 1) + " " + wp + "\r\n";
  s += T("ImpxVmpAtSTC", toEqualAfter) + ReStr(Imp * Vmp, 0, 1) + " " + wp + " (" + SignedStr(PNom_VmpImpBalance(), 2) +
       pc + ")";
  if (IsValidModel() && (aOptions & 1) != 0) {
    // This overwrites the module's PMax with the value at 1000 W/m² and 25 °C, so asking for the
    // text with the model's line changes the object.
    PMax = PMaxPV(1000.0, 25.0, 1.0, 1e-5);
    s += "\r\n" + T("Pmpp_Model", toEqualAfter) + ReStr(PMax, 0, 1) + " " + wp + " (" +
         SignedStr((PMax - PNom) * 100.0 / PNom, 2) + pc + ")";
  }
  return s;
}

// Vmp takes half of the deviation and Imp is then solved from PNom, which stays as given. With
// PNom 400 W, Vmp 40 V and Imp 10.2 A at STC the balance is 2 %, so Vmp becomes 39.6 V and Imp
// about 10.10 A.
void TPVModule::Adjust_Vmp_Imp_PNom() {
  if (Vmp <= 0.1) return;
  const double b = PNom_VmpImpBalance();
  Vmp = Vmp * (1.0 - b / 200.0);
  Imp = PNom / Vmp;
  // Rserie is renewed after Vmp and Imp have moved and before the model is computed from them.
  Rserie = RSerieDefault();
  CalculModele(false, true, UsesCorrmuGamma());
}

// Besides reporting, this corrects GRef, NCelP, PNom and BiFacialityFactor in the module itself.
// With eoNotErr1 the header, size, bypass diode and bifaciality range checks and the error list
// are left out. GetFromString calls it before and after completing the model.
tErrorRec TPVModule::VerifPVModule(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec result;
  const bool partial = aOptions.Contains(eoNotErr1);

  // Preparation: the limits the model needs to be computed at all.
  if (GRef < 50.0) GRef = 50.0;
  if (NCelP < 1) NCelP = 1;
  if (PNom < 0.1) PNom = 0.1;
  // Cell voltage brought to 25 °C at 0.22 % per degree: 30 V over 60 cells at a TRef of 45 °C
  // gives 0.5 * 1.044 = 0.522 V. The test on NCelS avoids a division by zero, and a missing cell
  // count is reported before this voltage is judged.
  const double vCell = NCelS > 0 ? Vmp / NCelS * (1.0 - (25.0 - TRef) * 0.0022) : 0.0;
  if (!isBiFacial()) BiFacialityFactor = 0.0;
  double vMin = 0.0;
  double vMax = 0.0;
  VmppCellLimits(Technol, vMin, vMax);
  if (!partial && Commercial) result = Commercial->VerifHeader();

  // The checks below go through this gate, which closes at the first error or warning; their order
  // is therefore their priority. An information does not close it.
  auto open = [&result]() { return result.HasNoErrorOrWarning(); };
  const std::string volt = " " + TUnits::UName(uiV);
  const bool vCellOut = vCell < vMin || vCell > vMax;

  if (open() && (GRef < Param(pi_GRefMin, 950.0) || GRef > Param(pi_GRefMax, 1050.0)))
    result.SetError(efPAN_GRef_Irrealistic);
  if (open() && PNom < 1.0) result.SetError(efPAN_Pnom_Null);
  if (open() && (Technol == mteNone || Technol == mtNotSpec)) result.SetError(efPAN_UndefinedTechno);
  if (open() && NCelS < 1) result.SetError(efPAN_NCellS_Undefined);
  if (open() && ISC < 1e-9) result.SetError(efPAN_ISC_Null);
  if (open() && Voc < 1e-9) result.SetError(efPAN_Voc_Null);
  if (open() && Imp < 1e-9) result.SetError(efPAN_Imp_Null);
  if (open() && Vmp < 1e-9) result.SetError(efPAN_Vmp_Null);
  // The limit is a percentage of ISC: with the default 97, an ISC of 10 A allows an Imp up to 9.7
  // A. The next check does the same for Vmp, where 86 % of a Voc of 50 V is 43 V.
  if (open() && Imp > Param(pi_IMP_ISCMax, 97.0) / 100.0 * ISC) result.SetError(efPAN_Imp_TooHigh);
  if (open() && Vmp > Param(pi_VMP_VOCMax, 86.0) / 100.0 * Voc) result.SetError(efPAN_Vmp_TooHigh);
  if (open() && IsPVUndef(MuISC)) result.SetError(efPAN_muISC_Null);
  if (open() && !IsDegraded() && vCellOut)
    result.SetError(efPAN_VCell_Limits, {}, ReStr(vCell, 0, 2) + volt, ReStr(vMin, 0, 2) + volt,
                    ReStr(vMax, 0, 2) + volt);
  // These split-cell layouts need at least two cell strings in parallel. NCelP was raised to 1
  // above, so a missing count is reported here too.
  if (open() && NCelP < 2 &&
      (SubModLayout == slTwinHalfCells || SubModLayout == slTwinHalfCells4 || SubModLayout == slTwinThrdCells5 ||
       SubModLayout == slTwinThrdCells6))
    result.SetError(efPAN_HalfCells_NCelP);
  if (open() && UsesCorrmuGamma() && !(Commercial && Commercial->Model == "Concentrix Technology Gen II")) {
    const double lo = Param(pi_muPmppMin, -0.6);
    const double hi = Param(pi_muPmppMax, 0.0);
    if (muPMaxReq < lo || muPMaxReq > hi) {
      const std::string unit = " " + TUnits::UName(uiPCent) + "/°C";
      result.SetError(efPAN_muPmpp_Limits, {}, ReStr(lo, 0, 2) + unit, ReStrCompact(hi, 2) + unit);
    }
  }
  if (open() && !IsValidModel())
    result.SetError(efPAN_Invalid_Rsh_Rs, UsesRecombD2MuTau() ? tErrOptions(eoAddComm) : tErrOptions());
  // Must come before the ratio test below, so that a limit of zero or less gets its own message.
  if (open() && IsValidModel() && RSMax <= 0.0) result.SetError(efPAN_RsMax_LT_zero);
  // Compares milliohms per cell: an RSMax of 0.1 ohm over 60 cells is 1.67, which fails the
  // default limit of 2.
  if (open() && IsValidModel() && NCelS > 0 && RSMax * 1000.0 / NCelS <= Param(pi_RSMax_TooLow, 2.0))
    result.SetError(efPAN_RsMax_Low, {}, ReStr(RSMax, 0, 3) + " " + TUnits::UName(uiOhm));
  // For a module that is not degraded the same condition has already been reported above, so this
  // catches the degraded ones.
  if (open() && vCellOut) result.SetError(efPAN_InvalidModel);
  // Findings made while reading rank behind the checks of the values themselves.
  if (open() && aOptions.Contains(eoAddErr1) && !partial) TakeOver(result, ErrorList.GetFirst(esFatal));

  // Warnings.
  if (open() && ISC > 1e-9 && MuISC * 0.001 / ISC > Param(pi_muISC_ISC, 0.2) / 100.0)
    result.SetError(ewPAN_muISC_TooHigh, {}, ReStrCompact(Param(pi_muISC_ISC, 0.2), 1));
  // Counts cells per bypass diode: 60 cells with 3 diodes give 20 and pass, 36 cells with 3 diodes
  // give 12 and are reported, unless the layout is twin half cells.
  if (open() && !partial && NDiode >= 2 && IsCrystalline() && static_cast<double>(NCelS) / NDiode < 14.0 &&
      !(NCelS == 36 && SubModLayout == slTwinHalfCells))
    result.SetError(ewPAN_NbBypassTooHigh);
  if (open() && !partial && isBiFacial() && BiFacialityFactor > 1e-9 &&
      (BiFacialityFactor < Param(pi_BifiFactorMin, 0.5) || BiFacialityFactor > Param(pi_BifiFactorMax, 0.9)))
    result.SetError(ewPAN_BifiFactor_Low, {}, ReStr(BiFacialityFactor, 0, 2), ReStr(0.6, 0, 1), ReStr(0.85, 0, 2));
  if (open()) {
    const double pc = muVocSpecPC();
    const double lo = Param(pi_muVocSpecMin, -0.45);
    const double hi = Param(pi_muVocSpecMax, -0.15);
    // A specified coefficient of practically zero counts as not given and is not judged.
    if (!IsPVUndef(pc) && std::fabs(muVocSpec) > 1e-9 && (pc < lo || pc > hi)) {
      const std::string unit = "/" + TUnits::UName(uiDegC);
      result.SetError(ewPAN_muVocLimits, {}, PercentStr(lo, 0, 2) + unit, PercentStr(hi, 0, 2) + unit);
    }
  }
  if (open() && !partial && ModuleArea() < 0.01) result.SetError(ewPAN_Area_NotDefined, aOptions);
  if (open() && !partial && ModuleArea() > 0.0 && ModuleAreaEff() > ModuleArea())
    result.SetError(ewPAN_ApparentGTModArea);
  if (open() && aOptions.Contains(eoAddErr2) && !partial) TakeOver(result, ErrorList.GetFirst(esWarning));

  // Informations are sought when neither an error nor a warning was found; from here on HasInfo
  // takes the role of the gate.
  if (result.HasErrorOrWarning()) return result;

  // Informations: the first one that applies.
  if (!result.HasInfo() && aErrCodeBeg < eiPAN_ExplicitParams && ((Calcul >> 14) & 1u) != 0)
    result.SetError(eiPAN_ExplicitParams);
  const bool stc = std::fabs(GRef - 1000.0) < 1e-9 && std::fabs(TRef - 25.0) < 1e-9;
  // The narrow tolerance applies at STC, where Vmp * Imp compares directly with the nameplate. The
  // wide one further down, 5 % by default, also covers modules referenced to other conditions.
  if (!result.HasInfo() && !IsDegraded() && stc &&
      std::fabs(PNom_VmpImpBalance()) > Param(pi_PSTC_PNomErrMax2, 0.2))
    result.SetError(eiPAN_Pnom_VmpImp_Strict, aOptions, PercentStr(PNom_VmpImpBalance(), 0, 2),
                    PercentStr(Param(pi_PSTC_PNomErrMax2, 0.2), 0, 1));
  if (!result.HasInfo() && !IsDegraded() && stc) {
    const double b = Pmpp_VmpImpBalance();
    if (std::fabs(b) > Param(pi_Pmpp_Imp_VmpErrMax, 0.4))
      result.SetError(eiPAN_Pmpp_VmpImp, aOptions, PercentStr(b, 0, 2));
  }
  if (!result.HasInfo() && !IsDegraded() && std::fabs(PNom_VmpImpBalance()) > Param(pi_PSTC_PNomErrMax, 5.0))
    result.SetError(eiPAN_Pnom_VmpImp_Mism, {}, ReStr(PNom, 0, 0), ReStr(PmppAtSTC_Lin(), 0, 0));
  if (!result.HasInfo() && isBiFacial() && std::fabs(BiFacialityFactor) < 1e-9) result.SetError(eiPAN_BiFiFactorNull);
  // The two overestimates are collected before reporting, so that a module showing both gets one
  // combined information instead of the first alone.
  if (!result.HasInfo()) {
    std::string first;
    std::string second;
    if (IAM) {
      const double over = IAM->OverFresnel(0);
      if (over > Param(pi_IAMStronglyHigh, 1.45))
        first = T("IAMHighlyOverEvaluated");
      else if (over > Param(pi_IAMSlightlyHigh, 1.25))
        first = T("IAMSlightlyOverEvaluated");
      if (!first.empty()) first += " " + T("WithrespectToFresnel");
    }
    if (IsValidModel()) {
      const double rel = RelEffic1000(200.0, 25.0);
      const std::string relStr = "(" + PercentStr(rel, 0, 1) + " " + T("At200W_m2") + ")";
      // The higher threshold is tested first because passing it implies passing the lower one.
      // With the defaults, -0.3 % is "highly", -1.0 % is "slightly" and -3 % gives no text.
      if (rel > Param(pi_RelEfficStronglyHigh, -0.5))
        second = T("LowLightEfficHighlyOver", {relStr});
      else if (rel > Param(pi_RelEfficSlightlyHigh, -1.5))
        second = T("LowLightEfficSlightlyOver", {relStr});
    }
    if (!first.empty() && !second.empty())
      result.SetError(eiPAN_RelEfficAndIAMOver, {}, first, second);
    else if (!first.empty())
      result.SetError(eiPAN_IAMOverevaluated, {}, first);
    else if (!second.empty())
      result.SetError(eiPAN_RelEfficOverevaluated, {}, second);
  }
  if (!result.HasInfo() && aOptions.Contains(eoAddErr2) && !partial) {
    const tErrorRec info = ErrorList.GetFirst(esInfo);
    if (info.NotEmpty()) result = tErrorRec::Assign(info);
  }
  return result;
}

}  // namespace tarvik
