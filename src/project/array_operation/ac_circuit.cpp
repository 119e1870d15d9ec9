// The AC circuit of a grid-connected array: standard wires, reference values, losses at reference and the
// lengths for a wanted loss, transformers, and the hourly estimate and accounting.
#include "project/array_operation/ac_circuit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/environment/params.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

double Param(TParamIdent aIdent, double aDefault) { return GlobalParams().GetVal(aIdent, aDefault); }

// Divisor of the phase current: three phases, bipolar, otherwise none.
double PhaseDivisor(tConvertOut k) { return k == coTri ? kRoot3 : k == coBi ? kBipolarFactor : 1.0; }

// Wires counted at reference (LV: a bipolar circuit counts 2.707; MV and HV lines: 3.414).
double WiresAtRef(tConvertOut k, bool aMVHV) {
  switch (k) {
    case coMono: return 2;
    case coTri: return 3;
    case coBi: return aMVHV ? kBipolarWiresMVHV : kBipolarFactor;
    default: return 1;
  }
}

// Wires counted hourly, and the hour's current for a power in W at the voltage (global circuit).
double HourWires(tConvertOut k) { return k == coMono ? 2 : (k == coTri || k == coBi) ? 3 : 0; }

// 400 V from 230 V: three single-phase outputs make a three-phase circuit, on a multiple of 8 V.
double ThreePhaseVoltage(double aVMono) { return std::nearbyint(aVMono * kRoot3 / 8) * 8; }

// The length giving a loss fraction: steps of aStep until the fraction exceeds the target, then the inverse
// search on a bracket around that length. 0 when no length gives any loss. aProbeFirst: the first step's length is
// tried before a missing target is replaced by the present fraction, so that the present one is taken with the
// line's length as the probe leaves it (at least 1 m).
template <class FracFn, class PresentFn>
double LengthFromLossFrac(double aTarget, FracFn frac, PresentFn present, double aStep, double aBelow,
                          double aAbove, int32_t aIter, double aLowest, bool aProbeFirst = false) {
  if (aProbeFirst) {
    const double probe = frac(aStep);
    if (aTarget < 1e-9) aTarget = present();
    if (probe < 1e-9) return 0;
  } else {
    if (aTarget < 1e-9) aTarget = present();
    if (frac(aStep) < 1e-9) return 0;
  }
  double l = 0;
  // The fraction grows in proportion to the length: the loop ends; the bound only guards a broken model.
  for (int k = 0; k < 1000000; ++k) {
    l += aStep;
    if (frac(l) > aTarget) break;
  }
  return FInverseSecante(aTarget, std::max({l - aBelow, 0.0, aLowest}), l + aAbove, 2e-5, aIter,
                         [&](double x) { return frac(x); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
int32_t WireNoSectionMin(double aCurrent, TWireMaterial aMetal) {
  const double k = aMetal == wmAluminium ? 10.5 : 13.5;
  const double cap = Param(pi_MaxWireSection, 300);
  const double derate = Param(pi_MaxCurrentDerate, 1);
  for (int32_t n = 1; n <= 33; ++n) {
    const double s = WireSection(n);
    const double adm = (s <= cap ? k * std::pow(s, 0.625) : k * std::pow(cap, 0.625) * s / cap) * derate;
    if (adm >= aCurrent) return n;
  }
  return 33;
}

double WireResistance(int32_t aNoSect, double aLength, TWireMaterial aMetal) {
  const double rho = aMetal == wmCopper      ? Param(pi_CopperRes, 18.8)
                     : aMetal == wmAluminium ? Param(pi_AluRes, 31.5)
                                             : 18.8;
  return aLength * rho / WireSection(aNoSect);
}

// One formula for every AC line, derived from the circuit, not from a table of factors. With R and X the
// resistance and reactance of ONE conductor and I the line current, the drop along one conductor is
// I (R cos phi + X sin phi) (the usual approximation of the in-phase part).
// - Single-phase: the current goes out on the phase and back on the neutral, two conductors in series in the
//   loop: dV = 2 I (R cos phi + X sin phi).
// - Bi-phase (the inverter between two lines, no neutral): the current goes out on one line and back on the other,
//   the same two-conductor loop: dV = 2 I (R cos phi + X sin phi), against the line-to-line voltage it sees.
// - Three-phase, balanced: no return current; each phase drops I (R cos phi + X sin phi) to the star point, which
//   is sqrt(3) times larger between lines: dV = sqrt(3) I (R cos phi + X sin phi).
// Check at cos phi = 1: dV / V must equal the ohmic loss fraction. Single-phase: 2 R I² / (V I) = 2 R I / V;
// three-phase: 3 R I² / (sqrt(3) V I) = sqrt(3) R I / V. Both agree, and no factor depends on whether the line is
// LV, MV or HV: the same formula serves all three.
double LineVoltageDrop(tConvertOut aKind, double aResmOhm, double aXmOhm, double aCurrent, double aCosPhi) {
  const double c = aCosPhi > 1e-9 && aCosPhi <= 1 ? aCosPhi : 1.0;
  const double s = std::sqrt(std::max(0.0, 1 - c * c));
  const double oneConductor = aCurrent * (aResmOhm * c + aXmOhm * s) / 1000;
  switch (aKind) {
    case coMono:
    case coBi: return 2 * oneConductor;
    case coTri: return std::sqrt(3.0) * oneConductor;
    default: return 0;
  }
}

double DefaultTrfIronLossFrac() { return Param(pi_TrfIronLossFrac, 0.1) / 100; }
double DefaultTrfResLossFrac() { return Param(pi_TrfResLossFrac, 1.5) / 100; }

// ---------------------------------------------------------------------------------------------------------
double TArrayAC::PNomInvAC() const {
  double s = 0;
  for (const TSubArrayAC& a : SubArrays) s += a.PNomInvAC;
  return s;
}

double TArrayAC::PNomPV() const {
  double s = 0;
  for (const TSubArrayAC& a : SubArrays) s += a.PNomPV;
  return s;
}

double TArrayAC::NInverterTot() const {
  double s = 0;
  for (const TSubArrayAC& a : SubArrays) s += a.NInverterTot;
  return s;
}

double TArrayAC::GetPAC_STC() const {
  double s = 0;
  for (const TSubArrayAC& a : SubArrays) s += a.PAC_STC;
  // Many reference computations ask for this sum; one warning per circuit is enough to tell the developer.
  if (s > 1 && (PACOper1000_25 - s) / s > 0.02 && PACSTCWarned.First()) {
    ShowWarning("GetPAC_STC = " + ReStr(s, 0, 2) + " kW\nPAC_STC_Old = " + ReStr(PACOper1000_25, 0, 2) + " kW",
                "TMainArray.GetPAC_STC Error");
  }
  return s;
}

double TArrayAC::GetPAC_Ref() const {
  switch (ACLossesRef) {
    case lrSTC: return GetPAC_STC();
    case lrPNom: return PNomInvAC();
    default: return 0;
  }
}

int TArrayAC::HasMVTransfoGlob() const {
  if (MVTransfoDefined) return 1;
  for (const TSubArrayAC& a : SubArrays)
    if (a.HasOwnMVTrf) return 2;
  return 0;
}

int32_t TArrayAC::MVNbTransfosEff() const {
  if (MVTransfoDefined) return MVNbTransfos;
  int32_t n = 0;
  for (const TSubArrayAC& a : SubArrays)
    if (a.HasOwnMVTrf) ++n;
  return n;
}

double TArrayAC::CosPhi(int aMonth) const {
  if (aMonth < 0) return 1;
  return CosPhiAver[static_cast<size_t>(std::min(aMonth, 12))];
}

void TArrayAC::InitValuesAC_Ref(int aMonth) {
  if (!IsGrid) return;
  MonoTriCh = coTri;
  // An inverter without an output voltage counts as none: its 0 V would set the reference current of the whole
  // array to its power over 1 V; the array's voltage as it was and the three phases stand.
  if (!SubArrays.empty() && SubArrays.front().VOutConv > 0) {
    MonoTriCh = SubArrays.front().MonoTri;
    VAC_Inv = SubArrays.front().VOutConv;
  }
  const double nInv3 = NInverterTot() / 3.0;
  if (MonoTriCh == coMono && nInv3 > 0.95 && nInv3 < 1.05) {
    MonoTriCh = coTri;
    VAC_Inv = ThreePhaseVoltage(VAC_Inv);
  }
  PAC_Ref = GetPAC_Ref();
  const double div = PhaseDivisor(MonoTriCh);
  IAC_Ref = PAC_Ref * 1000 / std::max(VAC_Inv, 1.0) / div;
  PAC_Ref_MV = IAC_Ref_MV = 0;
  if (HasMVTransfoGlob() > 0) {
    PAC_Ref_MV = PAC_Ref;
    IAC_Ref_MV = PAC_Ref_MV * 1000 / std::max(VAC_Trf_MV, 1.0) / div;
  }
  PAC_Ref_HV = IAC_Ref_HV = 0;
  if (HVTransfoDefined) {
    PAC_Ref_HV = PAC_Ref_MV;
    if (VAC_Trf_HV > 1000) IAC_Ref_HV = PAC_Ref_HV * 1000 / VAC_Trf_HV / div;
  }
  const double c = aMonth < 0 ? 1.0 : std::max(CosPhi(aMonth), 0.1);
  IAC_Ref /= c;
  IAC_Ref_MV /= c;
  IAC_Ref_HV /= c;
  for (TSubArrayAC& s : SubArrays) tarvik::InitValuesAC_Ref(*this, s, aMonth, coNone);
}

double TArrayAC::ACOneWireRes() const {
  return IsGrid && ACWireNoSect > 0 ? WireResistance(ACWireNoSect, ACWireLength, ACWireMetal) : 0.0;
}

int32_t TArrayAC::ACWireNoSectMin_Ref() const {
  return IsGrid ? std::max(WireNoSectionMin(IAC_Ref, ACWireMetal), 2) : 0;
}

double TArrayAC::ACWireLosskW_Ref(int aMonth) {
  InitValuesAC_Ref(aMonth);
  if (!IsGrid) return 0;
  if (ACWireNoSect == 0) ACWireNoSect = WireNoSectionMin(IAC_Ref, ACWireMetal);
  const double r = ACOneWireRes();
  const double loss = r * 0.001 * IAC_Ref * IAC_Ref * 0.001 * WiresAtRef(MonoTriCh, false);
  WriteLogMsg("ACWireLength = " + ReStr(ACWireLength, 0, 0) + " m, ACWireNoSect = " + std::to_string(ACWireNoSect) +
                  ", Result = " + ReStr(loss, 0, 1) + " kW, ACOneWireRes = " + ReStr(r, 0, 2) + " mOhm",
              "TMainArray", "ACWireLosskW_Ref", ltNorm);
  return loss;
}

double TArrayAC::ACWireLossFrac_Ref() {
  if (!IsGrid || PAC_Ref <= 1) return 0;
  double loss = 0;
  if (ResACByInverter) {
    for (TSubArrayAC& s : SubArrays) loss += tarvik::ACWireLosskW_Ref(*this, s, false, 0);
    // The sum is of the year's reference (month 0): so must be the power it is divided by, whatever month an
    // earlier call left in the array's reference values.
    InitValuesAC_Ref(0);
  } else {
    loss = ACWireLosskW_Ref(0);
  }
  return PAC_Ref > 1e-9 ? loss / PAC_Ref : 0.0;
}

double TArrayAC::ACWireLossFrac_Ref(double aOneWireLength) {
  ACWireLength = std::max(ACWireLength, 1.0);
  return ACWireLossFrac_Ref() * aOneWireLength / ACWireLength;
}

double TArrayAC::ACWireLengthFromLossFrac(double aACLossFrac_Ref) {
  return LengthFromLossFrac(
      aACLossFrac_Ref, [this](double l) { return ACWireLossFrac_Ref(l); }, [this] { return ACWireLossFrac_Ref(); },
      10, 15, 5, 20, 0);
}

double TArrayAC::MVOneWireRes(double aMVWireLength, int aNoSubArray) const {
  double l = aMVWireLength;
  if (l == 0) {
    l = aNoSubArray > 0 && aNoSubArray <= static_cast<int>(SubArrays.size())
            ? SubArrays[static_cast<size_t>(aNoSubArray - 1)].MVWireLength
            : MVWireLength;
  }
  return IsGrid ? WireResistance(MVWireNoSect, l, MVWireMetal) : 0.0;
}

double TArrayAC::MVWireLosskW_Ref(int aNoSubArray) {
  const int32_t nEff = MVNbTransfosEff();
  if (!IsGrid || nEff <= 0) return 0;
  if (MVWireNoSect == 0) MVWireNoSect = WireNoSectionMin(IAC_Ref_MV / nEff, MVWireMetal);
  double i = IAC_Ref_MV / nEff, l = MVWireLength;
  if (aNoSubArray > 0 && aNoSubArray <= static_cast<int>(SubArrays.size())) {
    const TSubArrayAC& s = SubArrays[static_cast<size_t>(aNoSubArray - 1)];
    i = s.IAC_Ref_MV;
    l = s.MVWireLength;
  }
  return MVOneWireRes(l, aNoSubArray) * 0.001 * i * i * 0.001 * WiresAtRef(MonoTriCh, true);
}

double TArrayAC::MVWireLossFrac_Ref(int aNoSubArray) {
  const int32_t nEff = MVNbTransfosEff();
  double p = nEff > 0 ? PAC_Ref / nEff : 0.0;
  if (aNoSubArray > 0 && aNoSubArray <= static_cast<int>(SubArrays.size()))
    p = SubArrays[static_cast<size_t>(aNoSubArray - 1)].PAC_Ref;
  if (p <= 1) return 0;
  return MVWireLosskW_Ref(aNoSubArray) / p;
}

double TArrayAC::MVWireLossFrac_Ref_CB(double aOneWireLength) {
  MVWireLength = std::max(MVWireLength, 1.0);
  return MVWireLossFrac_Ref(0) * aOneWireLength / MVWireLength;
}

double TArrayAC::MVWireLengthFromLossFrac(double aMVLossFrac_Ref, int aNoSubArray) {
  auto search = [&] {
    return LengthFromLossFrac(
        aMVLossFrac_Ref, [this](double l) { return MVWireLossFrac_Ref_CB(l); },
        [this] { return MVWireLossFrac_Ref(0); }, 100, 110, 10, 30, 0);
  };
  if (aNoSubArray <= 0 || aNoSubArray > static_cast<int>(SubArrays.size())) return search();
  // The line of one sub-array's own transformer: searched as if it were the only transformer of the array.
  const TSubArrayAC& s = SubArrays[static_cast<size_t>(aNoSubArray - 1)];
  const double sP = PAC_Ref, sI = IAC_Ref_MV, sL = MVWireLength;
  const int32_t sN = MVNbTransfos;
  const bool sDef = MVTransfoDefined;
  PAC_Ref = s.PAC_Ref;
  IAC_Ref_MV = s.IAC_Ref_MV;
  MVWireLength = s.MVWireLength;
  MVNbTransfos = 1;
  MVTransfoDefined = true;
  const double l = search();
  PAC_Ref = sP;
  IAC_Ref_MV = sI;
  MVWireLength = sL;
  MVNbTransfos = sN;
  MVTransfoDefined = sDef;
  return l;
}

double TArrayAC::HVOneWireRes(double aHVWireLength) const {
  return IsGrid ? WireResistance(HVWireNoSect, aHVWireLength, HVWireMetal) : 0.0;
}

double TArrayAC::HVWireLosskW_Ref() {
  if (!IsGrid) return 0;
  if (HVWireNoSect == 0) HVWireNoSect = WireNoSectionMin(IAC_Ref_HV, HVWireMetal);
  return HVOneWireRes(HVWireLength) * 0.001 * IAC_Ref_HV * IAC_Ref_HV * 0.001 * WiresAtRef(MonoTriCh, true);
}

double TArrayAC::HVWireLossFrac_Ref() { return PAC_Ref_HV <= 1 ? 0.0 : HVWireLosskW_Ref() / PAC_Ref_HV; }

double TArrayAC::HVWireLossFrac_Ref_CB(double aOneWireLength) {
  HVWireLength = std::max(HVWireLength, 1.0);
  return HVWireLossFrac_Ref() * aOneWireLength / HVWireLength;
}

double TArrayAC::HVWireLengthFromLossFrac(double aHVLossFrac_Ref) {
  return LengthFromLossFrac(
      aHVLossFrac_Ref, [this](double l) { return HVWireLossFrac_Ref_CB(l); }, [this] { return HVWireLossFrac_Ref(); },
      200, 201, 5, 30, 0, true);
}

double TArrayAC::ACVoltageDrop(double aRes, double aZ, double aCurrent, double aCosPhi) const {
  // The one formula of every AC line (its derivation beside it).
  return LineVoltageDrop(MonoTriCh, aRes, aZ, aCurrent, aCosPhi);
}

// ---------------------------------------------------------------------------------------------------------
double TArrayAC::GetMVTrfIronLossFrac() const {
  if (MVNbTransfos <= 0) return 0;
  const double pr = GetPAC_Ref() / MVNbTransfos, pn = PNomInvAC() / MVNbTransfos;
  if (pr <= 1e-9) return 0;
  if (MVTrfFromDataSheets && MVTrfDSNomPower > 1) return MVTrfDSIronLoss / pr;
  return MVTrfIronLossFrac * pn / pr;
}

double TArrayAC::GetMVTrfResLossFrac() const {
  if (MVNbTransfos <= 0) return 0;
  const double pr = GetPAC_Ref() / MVNbTransfos, pn = PNomInvAC() / MVNbTransfos;
  if (pr <= 1e-9) return 0;
  if (MVTrfFromDataSheets && MVTrfDSNomPower > 1) return MVTrfDSCopperLoss * pr / (MVTrfDSNomPower * MVTrfDSNomPower);
  return pn > 1e-9 ? MVTrfResLossFrac * pr / pn : 0.0;
}

double TArrayAC::GetHVTrfIronLossFrac() const {
  const double pr = GetPAC_Ref();
  return HVTrfDSNomPower > 0 && pr > 1e-9 ? HVTrfDSIronLoss / pr : 0.0;
}

double TArrayAC::GetHVTrfResLossFrac() const {
  return HVTrfDSNomPower > 0 ? HVTrfDSCopperLoss * GetPAC_Ref() / (HVTrfDSNomPower * HVTrfDSNomPower) : 0.0;
}

double TArrayAC::MVTrfIronLoss() const {
  if (!MVTransfoDefined) return 0;
  if (MVTrfDSIronLoss > 0) return MVTrfDSIronLoss;
  const int32_t n = MVNbTransfosEff();
  if (MVTrfIronLossFrac > 0 && n > 0) return MVTrfIronLossFrac * PNomInvAC() / n;
  return 0;
}

double TArrayAC::MVTrfResLoss(double aPOutInv, int aMois) const {
  if (!MVTransfoDefined || aPOutInv <= 0.1 || VAC_Inv <= 1) return 0;
  const double i = aPOutInv * 1000 / (VAC_Inv * kRoot3) / CosPhi(aMois);
  if (MVTrfDSNomPower > 1 && MVTrfDSCopperLoss > 0) {
    const double in = MVTrfDSNomPower * 1000 / (VAC_Inv * kRoot3);
    return MVTrfDSCopperLoss * i * i / (in * in);
  }
  if (MVNbTransfos <= 0) return 0;
  const double pn = PNomInvAC() / MVNbTransfos;
  if (pn <= 1e-9) return 0;
  const double in = pn * 1000 / (VAC_Inv * kRoot3);
  return MVTrfResLossFrac * pn * i * i / (in * in);
}

double TArrayAC::HVTrfIronLoss() const {
  return HVTransfoDefined && std::abs(HVTrfDSIronLoss + 9999) > 1e-6 ? HVTrfDSIronLoss : 0.0;
}

double TArrayAC::HVTrfResLoss(double aPOutInv, int aMois) const {
  if (!HVTransfoDefined || HVTrfDSNomPower <= 0.1 || HVTrfDSCopperLoss <= 0.1 || aPOutInv <= 0.1 || VAC_Trf_MV <= 1)
    return 0;
  const double i = aPOutInv * 1000 / (VAC_Trf_MV * kRoot3) / CosPhi(aMois);
  const double in = HVTrfDSNomPower * 1000 / (VAC_Trf_MV * kRoot3);
  return HVTrfDSCopperLoss * i * i / (in * in);
}

double TArrayAC::CalculTransfoLoss(bool aHVTransfo, double aPOutInv, int aMois) const {
  if (!IsGrid) return 0;
  double loss = 0;
  if (aPOutInv > 0.1 || !TrfNightDisconnect) loss += aHVTransfo ? HVTrfIronLoss() : MVTrfIronLoss();
  if (aPOutInv > 0.1) loss += aHVTransfo ? HVTrfResLoss(aPOutInv, aMois) : MVTrfResLoss(aPOutInv, aMois);
  return loss;
}

double TArrayAC::TrfResistance(bool aHVTransfo) const {
  if (!IsGrid) return 0;
  double pn = 0, cu = 0, in = 0;
  if (aHVTransfo) {
    pn = HVTrfDSNomPower;
    cu = HVTrfDSCopperLoss;
    in = pn * 1000 / (std::max(VAC_Trf_MV, 1.0) * kRoot3);
  } else {
    if (MVTrfDSNomPower > 1 && MVTrfDSCopperLoss > 0.1) {
      pn = MVTrfDSNomPower;
      cu = MVTrfDSCopperLoss;
    } else {
      pn = MVNbTransfos > 0 ? GetPAC_Ref() / MVNbTransfos : 0.0;
      cu = pn * GetMVTrfResLossFrac();
    }
    in = pn * 1000 / (std::max(VAC_Inv, 1.0) * kRoot3);
  }
  const double perPhase = MonoTriCh == coTri ? cu / 3 : MonoTriCh == coBi ? cu / kBipolarFactor : cu;
  const double res = in > 1e-9 ? perPhase * 1e6 / (in * in) : 0.0;
  WriteLogMsg(std::string("HV Transfo = ") + (aHVTransfo ? "True" : "False") + "\nlPNom  = " + ReStr(pn, 0, 1) +
                  " kVA, lResLoss = " + ReStr(3 * perPhase, 0, 1) + " kVA, lIAC = " + ReStr(in, 0, 1) +
                  " A\nRes = " + ReStr(res, 0, 3) + " mOhm",
              "TMainArray", "TrfResistance", ltDev);
  return res;
}

// ---------------------------------------------------------------------------------------------------------
double TArrayAC::CalculACLosses(double aPOper, int aMonth) const {
  double aux = 0;
  if (AuxiliariesLoss != nullptr) {
    aux = AuxiliariesLoss(AuxCtx, aPOper);
    aPOper -= aux * 0.001;
  }
  double e = 0, i = 0;
  const double div = PhaseDivisor(MonoTriCh);
  if (VAC_Inv > 0.1) {
    i = aPOper * 1000 / VAC_Inv / div;
    e = HourWires(MonoTriCh);
  }
  int m = -1;
  if (UsesPowerFactor) {
    m = UsesMonthlyPowerFactor ? aMonth : 0;
    i /= CosPhi(m);
  }
  double lossLV = 0;
  if (ResACDefined) {
    if (ResACByInverter) {
      const double pNom = PNomInvAC();
      for (const TSubArrayAC& s : SubArrays) {
        if (pNom <= 1e-9 || VAC_Inv <= 0.1 || s.NInverterTot <= 0) continue;
        double is = s.PNomInvAC / pNom * aPOper * 1000 / VAC_Inv / div;
        if (UsesPowerFactor) is /= CosPhi(aMonth);
        is /= s.NInverterTot;
        lossLV += e * s.NInverterTot * tarvik::ACOneWireRes(*this, s) * 0.001 * is * is;
      }
    } else {
      lossLV = e * ACOneWireRes() * 0.001 * i * i;
    }
  }
  double lossMV = 0, ihv = 0;
  if (HasMVTransfoGlob() > 0) {
    double imv = VAC_Trf_MV > 1 ? i * VAC_Inv / VAC_Trf_MV : 0.0;
    ihv = VAC_Trf_HV > 1 ? imv * VAC_Trf_MV / VAC_Trf_HV : 0.0;
    const int32_t nEff = MVNbTransfosEff();
    if (nEff > 0) {
      imv /= nEff;
      double lmv = 0;
      if (MVTransfoDefined) {
        lmv = nEff * MVWireLength;
      } else {
        for (const TSubArrayAC& s : SubArrays) lmv += s.MVWireLength;
      }
      lossMV = e * MVOneWireRes(lmv, 0) * 0.001 * imv * imv;
    }
  }
  double lossTMV = 0;
  if (MVTransfoDefined) {
    if (MVNbTransfos > 0) lossTMV = CalculTransfoLoss(false, aPOper / MVNbTransfos, m) * MVNbTransfos * 1000;
  } else {
    const double pNom = PNomInvAC();
    for (const TSubArrayAC& s : SubArrays)
      if (pNom > 1e-9) lossTMV += tarvik::CalculTransfoLoss(*this, s, s.PNomInvAC / pNom * aPOper, aMonth) * 1000;
  }
  double lossTHV = 0, lossHV = 0;
  if (HVTransfoDefined) {
    lossTHV = CalculTransfoLoss(true, aPOper, m) * 1000;
    if (HVWireLength >= 1) lossHV = e * HVOneWireRes(HVWireLength) * 0.001 * ihv * ihv;
  }
  return (lossLV + lossMV + lossHV + lossTMV + lossTHV + aux) / 1000;
}

void TArrayAC::CalculACCircuit(double aEOutInv, int aMonth, TACLossesHour& aLosses) const {
  double p = 0, i = 0, e = 0;
  if (VAC_Inv > 0.1) {
    p = aEOutInv / 3.6;
    i = p * 1000 / VAC_Inv / PhaseDivisor(MonoTriCh);
    e = HourWires(MonoTriCh);
  }
  int m = -1;
  if (UsesPowerFactor) {
    m = UsesMonthlyPowerFactor ? aMonth : 0;
    i /= CosPhi(m);
  }
  if (ResACDefined && !ResACByInverter) aLosses.EACOhmL = e * ACOneWireRes() * 0.001 * i * i * 0.0036;
  // Without an MV level the HV line carries no current.
  double ihv = 0;
  if (HasMVTransfoGlob() > 0) {
    const double imv = VAC_Trf_MV > 1 ? i * VAC_Inv / VAC_Trf_MV : 0.0;
    ihv = VAC_Trf_HV > 1 ? imv * VAC_Trf_MV / VAC_Trf_HV : 0.0;
    double lossMV = 0;
    const int32_t nEff = MVNbTransfosEff();
    if (MVTransfoDefined) {
      if (nEff > 0) lossMV = e * MVOneWireRes(nEff * MVWireLength, 0) * 0.001 * (imv / nEff) * (imv / nEff);
    } else {
      // Each sub-array's line carries its share of the nominal PV power.
      const double pv = PNomPV();
      for (const TSubArrayAC& s : SubArrays) {
        const double is = pv > 1e-9 ? imv * s.PNomPV / pv : 0.0;
        lossMV += e * MVOneWireRes(s.MVWireLength, 0) * 0.001 * is * is;
      }
    }
    aLosses.EMVOhmL = lossMV * 0.0036;
  }
  if (HVTransfoDefined && HVWireLength >= 1) aLosses.EHVOhmL = e * HVOneWireRes(HVWireLength) * 0.001 * ihv * ihv * 0.0036;
  if (MVTransfoDefined && MVNbTransfos > 0)
    aLosses.EMVTrfL = CalculTransfoLoss(false, p / MVNbTransfos, m) * MVNbTransfos * 3.6;
  if (HVTransfoDefined) aLosses.EHVTrfL = CalculTransfoLoss(true, p, m) * 3.6;
}

// ---------------------------------------------------------------------------------------------------------
double GetPAC_Ref(const TArrayAC& aArray, const TSubArrayAC& aSub) {
  switch (aArray.ACLossesRef) {
    case lrSTC: return aSub.PAC_STC;
    case lrPNom: return aSub.PNomInvAC;
    default: return 0;
  }
}

void InitValuesAC_Ref(const TArrayAC& aArray, TSubArrayAC& aSub, int aMonth, tConvertOut aMonoTri) {
  aSub.MonoTriCh = coNone;
  aSub.VAC_Inv = 0;
  if (!aArray.IsGrid) return;
  aSub.PAC_Ref = GetPAC_Ref(aArray, aSub);
  aSub.MonoTriCh = coTri;
  if (aSub.VOutConv > 0) {
    aSub.VAC_Inv = aSub.VOutConv;
    if (aMonoTri != coNone) {
      aSub.MonoTriCh = aMonoTri;
    } else {
      aSub.MonoTriCh = aSub.MonoTri;
      // Single-phase inverters in threes make three-phase circuits.
      if (aSub.MonoTri == coMono && aSub.NInverter > 0 && aSub.NInverter % 3 == 0) {
        aSub.MonoTriCh = coTri;
        aSub.VAC_Inv = ThreePhaseVoltage(aSub.VOutConv);
      }
    }
  }
  aSub.IAC_Ref = aSub.PAC_Ref * 1000 / std::max(aSub.VAC_Inv, 1.0) / PhaseDivisor(aSub.MonoTriCh);
  const double c = aMonth < 0 ? 1.0 : aSub.CosPhi[static_cast<size_t>(std::min(aMonth, 12))];
  if (std::abs(c) > 1e-9) aSub.IAC_Ref /= c;
  // Per inverter, the sub-array's share of its inverters counts: half an inverter carries twice the sub-array's
  // current. A sub-array without inverters keeps its own current.
  const double n = aSub.NInverterTot > 1e-9 ? aSub.NInverterTot : 1.0;
  aSub.IAC_Ref_Inv = aSub.IAC_Ref / n;
  aSub.PAC_Ref_Inv = aSub.PAC_Ref / n;
  if (aArray.HasMVTransfoGlob() > 0) {
    aSub.IAC_Ref_MV = aSub.PAC_Ref * 1000 / std::max(aArray.VAC_Trf_MV, 1.0) / kRoot3;
    if (std::abs(c) > 1e-9) aSub.IAC_Ref_MV /= c;
  }
}

double ACOneWireRes(const TArrayAC& aArray, const TSubArrayAC& aSub) {
  return aArray.IsGrid && aSub.ACWireNoSect > 0 ? WireResistance(aSub.ACWireNoSect, aSub.ACWireLength, aArray.ACWireMetal)
                                                : 0.0;
}

int32_t ACWireNoSectMin_Ref(const TArrayAC& aArray, const TSubArrayAC& aSub) {
  return aArray.IsGrid ? std::max(WireNoSectionMin(aSub.IAC_Ref_Inv, aArray.ACWireMetal), 2) : 0;
}

double ACWireLosskW_Ref(const TArrayAC& aArray, TSubArrayAC& aSub, bool aInverter, int aMonth) {
  InitValuesAC_Ref(aArray, aSub, aMonth, coNone);
  if (!aArray.IsGrid) return 0;
  if (aSub.ACWireNoSect == 0) aSub.ACWireNoSect = WireNoSectionMin(aSub.IAC_Ref_Inv, aArray.ACWireMetal);
  double loss = ACOneWireRes(aArray, aSub) * 0.001 * aSub.IAC_Ref_Inv * aSub.IAC_Ref_Inv;
  if (!aInverter) loss *= aSub.NInverterTot;
  return loss * 0.001 * WiresAtRef(aSub.MonoTriCh, false);
}

double ACWireLossFrac_Ref(const TArrayAC& aArray, TSubArrayAC& aSub) {
  if (!aArray.IsGrid || aSub.PAC_Ref_Inv <= 0.01) return 0;
  const double loss = ACWireLosskW_Ref(aArray, aSub, true, 0);
  return aSub.PAC_Ref_Inv > 1e-9 ? loss / aSub.PAC_Ref_Inv : 0.0;
}

double ACWireLossFrac_Ref(const TArrayAC& aArray, TSubArrayAC& aSub, double aOneWireLength) {
  // A per-inverter wire counts at least 5 m.
  aSub.ACWireLength = std::max(aSub.ACWireLength, 5.0);
  return ACWireLossFrac_Ref(aArray, aSub) * aOneWireLength / aSub.ACWireLength;
}

double ACWireLengthFromLossFrac(const TArrayAC& aArray, TSubArrayAC& aSub, double aACLossFrac_Ref) {
  return LengthFromLossFrac(
      aACLossFrac_Ref, [&](double l) { return ACWireLossFrac_Ref(aArray, aSub, l); },
      [&] { return ACWireLossFrac_Ref(aArray, aSub); }, 10, 15, 5, 20, 1);
}

namespace {
bool DataSheetsCount(const TArrayAC& a) { return a.MVTrfFromDataSheets; }
}  // namespace

double GetMVTrfIronLossFrac(const TArrayAC& aArray, const TSubArrayAC& aSub) {
  const double pr = GetPAC_Ref(aArray, aSub), pn = aSub.PNomInvAC;
  if (pr <= 1e-9) return 0;
  if (DataSheetsCount(aArray) && aSub.MVTrfDSNomPower > 1) return aSub.MVTrfDSIronLoss / pr;
  return aSub.MVTrfIronLossFrac * pn / pr;
}

bool AreIdenticalTransfos(const TArrayAC& aArray) {
  const bool perSubArray = !aArray.MVTransfoDefined &&
                           std::any_of(aArray.SubArrays.begin(), aArray.SubArrays.end(),
                                       [](const TSubArrayAC& s) { return s.HasOwnMVTrf; });
  if (!perSubArray) return true;
  const TSubArrayAC& first = aArray.SubArrays.front();
  auto near = [](double x, double y, double tol) { return std::fabs(x - y) <= tol; };
  for (size_t i = 1; i < aArray.SubArrays.size(); ++i) {
    const TSubArrayAC& s = aArray.SubArrays[i];
    if (!s.HasOwnMVTrf) continue;
    if (aArray.MVTrfFromDataSheets) {
      if (!near(s.MVTrfDSNomPower, first.MVTrfDSNomPower, 1) || !near(s.MVTrfDSIronLoss, first.MVTrfDSIronLoss, 1e-4) ||
          !near(s.MVTrfDSCopperLoss, first.MVTrfDSCopperLoss, 1e-4))
        return false;
    } else if (!near(s.MVTrfIronLossFrac, first.MVTrfIronLossFrac, 1e-4) ||
               !near(s.MVTrfResLossFrac, first.MVTrfResLossFrac, 1e-4) ||
               !near(GetMVTrfIronLossFrac(aArray, s), GetMVTrfIronLossFrac(aArray, first), 1e-4) ||
               !near(GetMVTrfResLossFrac(aArray, s), GetMVTrfResLossFrac(aArray, first), 1e-4)) {
      return false;
    }
  }
  return true;
}

double GetMVTrfResLossFrac(const TArrayAC& aArray, const TSubArrayAC& aSub) {
  const double pr = GetPAC_Ref(aArray, aSub), pn = aSub.PNomInvAC;
  if (DataSheetsCount(aArray) && aSub.MVTrfDSNomPower > 1)
    return aSub.MVTrfDSCopperLoss * pr / (aSub.MVTrfDSNomPower * aSub.MVTrfDSNomPower);
  return pn > 1e-9 ? aSub.MVTrfResLossFrac * pr / pn : 0.0;
}

double MVTrfIronLoss(const TArrayAC& aArray, const TSubArrayAC& aSub) {
  if (!aSub.HasOwnMVTrf) return 0;
  if (DataSheetsCount(aArray) && aSub.MVTrfDSIronLoss > 0) return aSub.MVTrfDSIronLoss;
  if (aSub.MVTrfIronLossFrac > 0) return aSub.MVTrfIronLossFrac * aSub.PNomInvAC;
  return 0;
}

double MVTrfResLoss(const TArrayAC& aArray, const TSubArrayAC& aSub, double aPOutInv, int aMois) {
  if (!aSub.HasOwnMVTrf || aPOutInv <= 0.1 || aSub.VAC_Inv <= 1) return 0;
  double i = aPOutInv * 1000 / (aSub.VAC_Inv * kRoot3);
  const double c = aSub.CosPhi[static_cast<size_t>(std::clamp(aMois, 0, 12))];
  if (std::abs(c) > 1e-9) i /= c;
  if (DataSheetsCount(aArray) && aSub.MVTrfDSNomPower > 1 && aSub.MVTrfDSCopperLoss > 0) {
    const double in = aSub.MVTrfDSNomPower * 1000 / (aSub.VAC_Inv * kRoot3);
    return aSub.MVTrfDSCopperLoss * i * i / (in * in);
  }
  const double pn = aSub.PNomInvAC;
  if (pn <= 1e-9) return 0;
  const double in = pn * 1000 / (aSub.VAC_Inv * kRoot3);
  return aSub.MVTrfResLossFrac * pn * i * i / (in * in);
}

double CalculTransfoLoss(const TArrayAC& aArray, const TSubArrayAC& aSub, double aPOutInv, int aMois) {
  if (!aArray.IsGrid || !aSub.HasOwnMVTrf) return 0;
  double loss = 0;
  if (aPOutInv > 0.1 || !aArray.TrfNightDisconnect) loss += MVTrfIronLoss(aArray, aSub);
  if (aPOutInv > 0.1) loss += MVTrfResLoss(aArray, aSub, aPOutInv, aMois);
  return loss;
}

double TrfResistance(const TArrayAC& aArray, const TSubArrayAC& aSub) {
  if (!aArray.IsGrid) return 0;
  double p = 0, cu = 0;
  if (aSub.MVTrfDSNomPower > 1 && aSub.MVTrfDSCopperLoss > 0.1) {
    p = aSub.MVTrfDSNomPower;
    cu = aSub.MVTrfDSCopperLoss;
  } else {
    p = GetPAC_Ref(aArray, aSub);
    cu = p * GetMVTrfResLossFrac(aArray, aSub);
  }
  const double in = p * 1000 / (std::max(aSub.VAC_Inv, 1.0) * kRoot3);
  const double perPhase = aSub.MonoTriCh == coTri ? cu / 3 : aSub.MonoTriCh == coBi ? cu / kBipolarFactor : cu;
  const double res = in > 1e-9 ? perPhase * 1e6 / (in * in) : 0.0;
  WriteLogMsg("lPNom  = " + ReStr(p, 0, 1) + " kVA, lResLoss = " + ReStr(3 * perPhase, 0, 1) + " kVA, lIAC = " +
                  ReStr(in, 0, 1) + " A\nRes = " + ReStr(res, 0, 3) + " mOhm",
              "TSubArray", "TrfResistance", ltDev);
  return res;
}

void CalculACCircuit(const TArrayAC& aArray, TSubArrayAC& aSub, double aPOutInv, int aMonth, TACLossesHour& aLosses) {
  double e = 0, i = 0;
  if (aSub.VAC_Inv > 0.1) {
    switch (aSub.MonoTriCh) {
      case coMono:
        e = 2;
        i = aPOutInv / aSub.VAC_Inv;
        break;
      case coTri:
        e = 3;
        i = aPOutInv / (aSub.VAC_Inv * kRoot3);
        break;
      case coBi:
        e = 3;
        i = aPOutInv / (aSub.VAC_Inv * kBipolarHourSubArray);
        break;
      default:
        break;
    }
  }
  const int month = std::clamp(aMonth, 0, 12);
  i /= std::max(aSub.CosPhi[static_cast<size_t>(month)], 0.1);
  double t = 0;
  if (i > 0.001) {
    if (aArray.ResACByInverter && aSub.NInverterTot > 0) {
      const double ii = i / aSub.NInverterTot;
      aLosses.EACOhmL = e * aSub.NInverterTot * ACOneWireRes(aArray, aSub) * 0.001 * ii * ii * 0.0036;
    }
    if (aSub.HasOwnMVTrf) {
      InitValuesAC_Ref(aArray, aSub, month, coNone);
      t = MVTrfIronLoss(aArray, aSub) * 1000 + MVTrfResLoss(aArray, aSub, aPOutInv / 1000, month) * 1000;
    }
  } else if (aSub.HasOwnMVTrf && !aArray.TrfNightDisconnect) {
    t = MVTrfIronLoss(aArray, aSub) * 1000;
  }
  aLosses.EMVTrfL = t * 0.0036;
}

}  // namespace tarvik
