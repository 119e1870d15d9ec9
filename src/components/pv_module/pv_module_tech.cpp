// Rules of a PV module that depend on its cell technology, the defaults of its secondary parameters, the
// irradiance law of its shunt resistance and the properties read from its remark lines.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// One row of the technology table; the hidden parameters carry the defaults of their call sites.
struct TTechRule {
  TParamIdent EGapId;
  double EGapDef;
  TParamIdent GammaId;
  double GammaDef;
  double GammaDivisor;
  double MuPmppDef;
  double RshFactor;
  bool Rsh0Amorphous;
};

constexpr TTechRule kTechRules[] = {
    {pi_EGap_NotReg, 1.12, pi_GammaDef_NotReg, 1.3, 1, 0.4, 3, false},                       // mteNone
    {pi_EGap_SiMono, 1.12, pi_GammaDef_SImono, 1.3, 1, 0.42, 5, false},                      // mtSiMono
    {pi_EGap_SiPoly, 1.12, pi_GammaDef_SIpoly, 1.35, 1, 0.42, 5, false},                     // mtSiPoly
    {pi_EGap_SiPoly, 1.12, pi_GammaDef_SIpoly, 1.35, 1, 0.42, 5, false},                     // mtSiEFG
    {pi_EGap_aSiSingle, 1.7, pi_GammaDef_aSiSingle, 1.4, 1, 0.22, 3, true},                  // mtasiH_Single
    {pi_EGap_aSiTandem, 1.7, pi_GammaDef_aSiTandem, 2.8, 2, 0.22, 3, true},                  // mtasiH_Tandem
    {pi_EGap_aSiTripple, 1.7, pi_GammaDef_aSiTripple, 4.2, 2.5, 0.22, 3, true},              // mtasiH_Tripple
    {pi_EGap_ucSi_aSiH, 1.7, pi_GammaDef_ucSi_aSiH, 2.8, 2, 0.22, 3, true},                  // mtuCSi_aSiH
    {pi_EGap_CdTe, 1.5, pi_GammaDef_CdTe, 1.5, 1, 0.25, 3, true},                            // mtCdTe
    {pi_EGap_CIS, 1.03, pi_GammaDef_CIS, 1.5, 1, 0.37, 5, false},                            // mtCIS
    {pi_EGap_CSG, 1.15, pi_GammaDef_CSG, 1.3, 1, 0.4, 3, false},                             // mtCSG
    {pi_EGap_HIT, 1.12, pi_GammaDef_HIT, 1.3, 1, 0.42, 5, false},                            // mtHIT
    {pi_EGap_AsGa, 1.35, pi_GammaDef_AsGa, 1.2, 1, 0.4, 5, false},                           // mtGaAs
    {pi_EGap_GaInP2GaAsGe, 1.35, pi_GammaDef_GaInP2GaAsGe, 1.2, 3, 0.05, 10, false},         // mtGaInP2GaAsGe
    {pi_EGap_NotReg, 1.12, pi_GammaDef_NotReg, 1.3, 1, 0.4, 3, false},                       // mtOrganic
    {pi_EGap_NotReg, 1.12, pi_GammaDef_NotReg, 1.3, 1, 0.4, 3, true},                        // mtNotSpec
};
static_assert(std::size(kTechRules) == static_cast<size_t>(mtNotSpec) + 1, "one rule per technology");

const TTechRule& Rule(tModTechnol t) {
  const auto i = static_cast<size_t>(t);
  return kTechRules[i < std::size(kTechRules) ? i : static_cast<size_t>(mtNotSpec)];
}

double RoundTo(double x, double step) { return std::round(x / step) * step; }

bool Contains(std::string_view line, std::string_view key) {
  return UpperCaseStr(TrimSpaces(line)).find(UpperCaseStr(key)) != std::string::npos;
}

}  // namespace

// ---- Technology classes ----

bool TPVModule::IsCrystalline() const {
  switch (Technol) {
    case mtSiMono: case mtSiPoly: case mtSiEFG: case mtCSG: case mtHIT: case mtGaAs: return true;
    default: return false;
  }
}

bool TPVModule::IsAmorphous() const {
  switch (Technol) {
    case mtasiH_Single: case mtasiH_Tandem: case mtasiH_Tripple: case mtuCSi_aSiH: return true;
    default: return false;
  }
}

bool TPVModule::IsThinFilm() const {
  return IsAmorphous() || Technol == mtCdTe || Technol == mtCIS || Technol == mtOrganic;
}

bool TPVModule::UsesRecombD2MuTau() const {
  return (IsAmorphous() || Technol == mtCdTe) && !CalculBit(kPVMExternalParams);
}

// ---- Voc coefficient in percent ----

double TPVModule::muVocSpecPC() const {
  if (IsPVUndef(muVocSpec) || std::fabs(muVocSpec) < 1e-9 || IsPVUndef(Voc) || std::fabs(Voc) < 1e-9)
    return kPVUndef;
  return muVocSpec / Voc / 10.0;
}

double TPVModule::muVocSpecFromPC(double amuVocSpecPC) const {
  if (IsPVUndef(amuVocSpecPC) || IsPVUndef(Voc)) return kPVUndef;
  return amuVocSpecPC * 10.0 * Voc;
}

// ---- Technology values ----

double TPVModule::EGap() const { return SaturationLaw().EGap; }

double TPVModule::Vbi(double /*Temp*/) const {
  const TParams& p = GlobalParams();
  switch (Technol) {
    case mtasiH_Single: {
      const double perCell = (NCelS > 0 && !IsPVUndef(Vmp)) ? Vmp / NCelS : 0.0;
      return std::max(perCell + p.GetVal(pi_Vbi_aSiHSingle_AddVmp, 0.45), p.GetVal(pi_Vbi_aSiHSingle, 1.1));
    }
    case mtasiH_Tandem:
    case mtuCSi_aSiH:
      return p.GetVal(pi_Vbi_aSiHTandem, 1.8);
    case mtasiH_Tripple:
      return p.GetVal(pi_Vbi_aSiHTripple, 2.7);
    default:
      return 0.9;
  }
}

double TPVModule::IoMin_pA() const { return SaturationLaw().IoMin_pA; }

double TPVModule::GammaDefault() const {
  const TTechRule& r = Rule(Technol);
  return GlobalParams().GetVal(r.GammaId, r.GammaDef);
}

double TPVModule::muPmppDefault() const { return Rule(Technol).MuPmppDef; }

double TPVModule::GammaT(double aGammaEff) const { return aGammaEff / Rule(Technol).GammaDivisor; }

TPVModule::TSaturationLaw TPVModule::SaturationLaw() const {
  const TParams& p = GlobalParams();
  // Every evaluated condition asks for these: each thread keeps the last answer by technology and parameter table
  // (a published table is never changed nor freed, an edit publishes a new one).
  struct TLast {
    const TParams* Table;
    tModTechnol Technol;
    TSaturationLaw Law;
  };
  thread_local TLast last{nullptr, mtNotSpec, {}};
  if (last.Table == &p && last.Technol == Technol) return last.Law;
  const TTechRule& r = Rule(Technol);
  TSaturationLaw law;
  law.EGap = p.GetVal(r.EGapId, r.EGapDef);
  law.GammaDivisor = r.GammaDivisor;
  law.IoMin_pA = Technol == mtGaInP2GaAsGe ? p.GetVal(pi_IoMin_GaInP2GaAsGe, 0.01) : p.GetVal(pi_IoMin_pA, 0.1);
  last = {&p, Technol, law};
  return law;
}

// ---- Default parameters ----

void TPVModule::SetParamsDefault(bool Force) {
  const TParams& p = GlobalParams();
  if (Force || VRevDiode >= 0) VRevDiode = p.GetVal(pi_DiodeShuntVolt, -0.7);
  if (Force || std::fabs(BRev) < 1e-9) BRev = ISC * p.GetVal(pi_BRevParamDefault, 1.2);
  if (Force || NDiode == 0) NDiode = std::max<int32_t>(1, NCelS / 22);
  if (Force || RShuntExp < 1.1) RShuntExp = p.GetVal(pi_RshExpdefault, 5.5);
  if (Force) {
    SetCalculBit(kPVMRSh0Default, true);
    SetCalculBit(kPVMSpectralCorr, IsAmorphous());
    if (IsPVUndef(muPMaxReq) || std::fabs(muPMaxReq) < 1e-9) {
      SetCalculBit(kPVMCorrMuGamma, false);
      SetCalculBit(kPVMD2MuTauDefault, IsThinFilm());
    } else {
      SetCalculBit(kPVMCorrMuGamma, true);
      SetCalculBit(kPVMThinFilmD2MuTau, IsThinFilm());
    }
  }
}

// ---- Shunt resistance law ----

double TPVModule::RShuntEff(double GIncid) const {
  if (RShuntExp > 1.1 && RShunt_0 > Rshunt && std::fabs(GRef) > 1) {
    // An hour's operating point asks for one irradiance several times (the thermal balance, the maximum power at
    // 25 °C and at the module's temperature): each thread keeps its last answer with everything it depends on.
    struct TLast {
      double G, Rsh, Rsh0, Exp, GRef, Value;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    thread_local TLast last{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    if (last.G == GIncid && last.Rsh == Rshunt && last.Rsh0 == RShunt_0 && last.Exp == RShuntExp && last.GRef == GRef)
      return last.Value;
    // The value at high irradiance depends on the module alone: kept apart, a new irradiance costs one exponential.
    struct TBase {
      double Rsh, Rsh0, Exp, Value;
    };
    thread_local TBase lastBase{kNaN, kNaN, kNaN, kNaN};
    if (!(lastBase.Rsh == Rshunt && lastBase.Rsh0 == RShunt_0 && lastBase.Exp == RShuntExp)) {
      const double e = std::exp(-RShuntExp);
      lastBase = {Rshunt, RShunt_0, RShuntExp, std::max((Rshunt - RShunt_0 * e) / (1.0 - e), 0.0)};
    }
    const double base = lastBase.Value;
    const double r = base + (RShunt_0 - base) * std::exp(-RShuntExp * GIncid / GRef);
    last = {GIncid, Rshunt, RShunt_0, RShuntExp, GRef, r};
    return r;
  }
  return Rshunt;
}

double TPVModule::RShuntDefault() const {
  const double r = Rule(Technol).RshFactor * Vmp / std::max(ISC - Imp, 0.05);
  if (r > 250) return RoundTo(r, 50);
  if (r > 200) return RoundTo(r, 20);
  if (r > 100) return RoundTo(r, 10);
  return RoundTo(r, 5);
}

double TPVModule::RShunt_0Default() {
  const TParams& p = GlobalParams();
  const double ratio = Rule(Technol).Rsh0Amorphous ? p.GetVal(pi_Rsh0_RshAmorphous, 12)
                                                   : p.GetVal(pi_Rsh0_RshCrystal, 4);
  const double r = Rshunt * ratio;
  RShuntExp = p.GetVal(pi_RshExpdefault, 5.5);
  if (Rshunt < 5) return RoundTo(r, 1);
  if (Rshunt < 50) return RoundTo(r, 10);
  if (Rshunt < 500) return RoundTo(r, 100);
  return RoundTo(r, 500);
}

double TPVModule::RShuntMesChi2(double aRP0, double aRPExp) const {
  if (!RpMesure || RpMesure->NPtsEff < 1) return 0.0;
  // Evaluated on a private copy of the two law fields so that the module is never changed.
  const double e = std::exp(-aRPExp);
  const bool law = aRPExp > 1.1 && aRP0 > Rshunt && std::fabs(GRef) > 1;
  const double base = law ? std::max((Rshunt - aRP0 * e) / (1.0 - e), 0.0) : 0.0;
  double sum = 0;
  for (int32_t i = 1; i <= RpMesure->NPtsEff; ++i) {
    const TProfilePoint& pt = RpMesure->P(i);
    const double r = law ? base + (aRP0 - base) * std::exp(-aRPExp * pt.X / GRef) : Rshunt;
    sum += (r - pt.Y) * (r - pt.Y);
  }
  return sum / RpMesure->NPtsEff;
}

// ---- Properties from the remarks ----

void TPVModule::SetSpecificitiesFromRemarks() {
  SetCalculBit(kPVMACModule, false);
  SetCalculBit(kPVMMaximModule, false);
  if (!Commercial) return;
  for (const std::string& line : Commercial->Remarks) {
    if (TrimSpaces(line).empty()) continue;
    if (Contains(line, "ACModule") || Contains(line, "AC Module")) SetCalculBit(kPVMACModule, true);
    if (Contains(line, "Maxim optimizer")) SetCalculBit(kPVMMaximModule, true);
  }
}

std::string TPVModule::GetACModuleInverter(int aOption) {
  std::string result;
  if (Commercial) {
    for (const std::string& line : Commercial->Remarks) {
      if (TrimSpaces(line).empty()) continue;
      if (!Contains(line, "ACModule") && !Contains(line, "AC Module")) continue;
      const size_t w = line.find("with");
      const size_t o = line.find("of");
      if (w != std::string::npos && o != std::string::npos) {
        // The text between "with " and " of", then the text after "of (".
        if ((aOption & 4) != 0 && o > w + 5) result = line.substr(w + 5, o - w - 5);
        if ((aOption & 2) != 0) {
          result = o + 4 < line.size() ? line.substr(o + 4, 100) : std::string{};
          if (!result.empty() && result.back() == ')') result.pop_back();
        }
      }
      break;
    }
  }
  result = TrimSpaces(result);
  if (result.empty() && (aOption & 1) != 0) SetCalculBit(kPVMACModule, false);
  return result;
}

std::string TPVModule::GetMaximOptimizer(int /*aOption*/) {
  std::string result;
  if (Commercial) {
    for (const std::string& remark : Commercial->Remarks) {
      if (!Contains(remark, "Maxim optimizer")) continue;
      // Commas separate words as blanks do; the user's remark itself stays as written.
      std::string line = remark;
      std::replace(line.begin(), line.end(), ',', ' ');
      size_t pos = 0;
      while (pos < line.size() && result.empty()) {
        const size_t end = std::min(line.find(' ', pos), line.size());
        const std::string word = line.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty() || Contains(word, "Maxim") || Contains(word, "Optimizer")) continue;
        result = word;
      }
      if (!result.empty()) break;
    }
  }
  result = TrimSpaces(result);
  if (result.empty()) SetCalculBit(kPVMMaximModule, false);
  return result;
}

}  // namespace tarvik
