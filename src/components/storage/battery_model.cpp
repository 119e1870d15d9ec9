// The electrical model of a battery cell (capacity at a current and temperature, voltage at a current,
// temperature and SOC, the SOC that matches a voltage) and its self-discharge, wear, gassing and energy figures.
// Everything here is per cell unless the name says otherwise (Glob, Block).
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/storage/battery.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// A profile worth interpolating: at least n points in use.
bool HasPoints(const TProfile* p, int32_t n) { return p != nullptr && p->NPtsEff >= n; }

// Interpolated with extrapolation beyond the ends.
double Interp(const TProfile* p, double x) { return p->Interpole(x, 1); }

}  // namespace

int32_t TBattery::MultVoltage(bool aModeAff) const {
  if (aModeAff) {
    switch (BattModeAff) {
      case bmByString: return NCellSerie;
      case bmWholeBatt:
      case bmPackBatt: return NCellSerieTot();
      default: return 1;
    }
  }
  switch (Category) {
    case bcBatteryModule:
    case bcRackModule: return NCellSerie;
    case bcRack:
    case bcCabinet: return NCellSerieTot();
    default: return 1;
  }
}

int32_t TBattery::MultCurrent(bool aModeAff) const {
  if (aModeAff) {
    switch (BattModeAff) {
      case bmWholeBatt:
      case bmPackBatt: return NCellParallTot();
      default: return 1;
    }
  }
  switch (Category) {
    case bcBatteryModule:
    case bcRackModule: return NCellParall;
    case bcRack:
    case bcCabinet: return NCellParallTot();
    default: return 1;
  }
}

double TBattery::MultResInt(bool aModeAff) const {
  return static_cast<double>(MultVoltage(aModeAff)) / MultCurrent(aModeAff);
}

// ---- Capacity ----

double TBattery::GetCapa_DischAmps(double aDischCurrent, double aPeukertCoeff) const {
  // A cell without capacity has none at any current (and the laws below would divide by it).
  if (!(CapNomC10 > 1e-9)) return 0;
  double i = std::min(std::fabs(aDischCurrent), CapNomC10 / 2);
  if (IsLithium(BattTechnol) || aPeukertCoeff > 1) {
    const double k = aPeukertCoeff > 1e-9 ? aPeukertCoeff : PeukertCoeff;
    i = std::max(i, CapNomC10 / 200);
    return CapNomC10 * std::pow(i / (CapNomC10 / 10), 1 - k);
  }
  if (HasPoints(Capa_DischRate.get(), 4)) {
    i = std::max(i, CapNomC10 / 200);
    return CapNomC10 * Interp(Capa_DischRate.get(), CapNomC10 / i);
  }
  return CapNomC10;
}

double TBattery::GetCapa_DischHours(double aDischTime, double aPeukertCoeff) const {
  const double k = aPeukertCoeff < 1 ? PeukertCoeff : aPeukertCoeff;
  if (IsLeadAcid(BattTechnol) && HasPoints(Capa_DischRate.get(), 4))
    return CapNomC10 * Interp(Capa_DischRate.get(), aDischTime);
  if (!(k > 1.005 && k < 1.15) || !(aDischTime > 0)) return CapNomC10;
  const double t = aDischTime;
  const double c1 = GetCapa_DischAmps(CapNomC10 / t, k);
  const double c2 = GetCapa_DischAmps(c1 / t, k);
  return GetCapa_DischAmps(c2 / t, k);
}

double TBattery::RelCapa_Temperature(double aTemp) const {
  if (!HasPoints(Capa_Temperature.get(), 4)) return 1;
  return std::max(Interp(Capa_Temperature.get(), aTemp), 0.01);
}

double TBattery::CapNomC10FromDataSheet() const {
  const double np = NCellParallTot();
  const double t = DataSheetDischHours;
  if (std::fabs(DataSheetCap - kBattUndef) < 1e-6 || !(DataSheetCap > 1e-9) || !(t > 0.1)) return kBattUndef;
  if (DataSheetCap > 0.01 && t >= 0.2) {
    if (IsLithium(BattTechnol) || PeukertCoeff > 1.01) return DataSheetCap * std::pow(10 / t, PeukertCoeff - 1) * np;
    if (HasPoints(Capa_DischRate.get(), 4)) return DataSheetCap * np / Interp(Capa_DischRate.get(), t);
  }
  return CapNomC10 * np;
}

double TBattery::CapacityEffCell(double aIBattCell, double aTBatt) const {
  double i;
  if (std::fabs(aIBattCell + 1000) < 1e-9) i = CapNomC10 / 10;
  else if (std::fabs(aIBattCell + 1001) < 1e-9) i = CapNomC10 / 100;
  else i = std::max(std::fabs(aIBattCell), CapNomC10 / 200);
  return GetCapa_DischAmps(i, 0) * RelCapa_Temperature(aTBatt);
}

double TBattery::CapacityEffGlob(int aOpt, double aIBattGlob, double aTBatt) const {
  const double m = MultCurrent(false);
  double i = aIBattGlob;
  if (std::isnan(i)) i = aOpt == 1 ? CapNomC10 * m / 10 : CapNomC10 * m / 100;
  const double t = std::isnan(aTBatt) ? BattTempRef : aTBatt;
  const double cell = (aOpt == 3 && i > 1e-9) ? LastDischCapacity : CapacityEffCell(i / m, t);
  return cell * m;
}

double TBattery::PNomDisch(double aRate) const {
  const double m = MultCurrent(false);
  const double r = std::max(aRate, 0.01);
  const double c1 = CapacityEffGlob(1, CapNomC10 * m / r, kBattNaN);
  const double c2 = CapacityEffGlob(1, c1 / r, kBattNaN);
  return c2 / r * VNomBattTechn(BattTechnol);
}

double TBattery::CRateDisch(double aPower) const {
  const double v = VNomBattTechn(BattTechnol);
  const double i = v > 1e-9 ? aPower / v : 0;
  // No power drawn: the battery would last for ever; the C100 rate stands for that.
  if (!(std::fabs(i) > 1e-9)) return 100;
  return CapacityEffGlob(1, i, kBattNaN) / i;
}

// ---- Voltage ----

double TBattery::ResIntTempCorr(double aActivEResInt, double aTemp) const {
  if (!IsLithium(BattTechnol) || std::isnan(aActivEResInt)) return 1;
  return std::exp(aActivEResInt / 0.008315 * (1 / (aTemp + 273) - 1 / (BattTempRef + 273)));
}

double TBattery::ResIntSOCCorr(double aSOC) const {
  if (!IsLithium(BattTechnol)) return 1;
  // An unset factor (0) would take the logarithm of 0: no increase then.
  if (!(ResCorrAmpl > 1e-9)) return 1;
  const double a = std::fabs(1 - SOCLG) > 1e-9 ? (std::log(ResCorrAmpl) - std::log(1.2 - 1)) / (1 - SOCLG) : 0;
  return (ResCorrAmpl - 1) * std::exp(-a * (1 - aSOC)) + 1;
}

double TBattery::ResLossGlob(double aCurrent, double aSOC, double aTemp) const {
  return ResInterne * NCellSerieTot() / NCellParallTot() * ResIntTempCorr(ActivEResInt, aTemp) * ResIntSOCCorr(aSOC) *
         aCurrent * aCurrent / 1000;
}

// The gassing amplitude goes to the caller's output record and not to the battery's NormGass: the law stays
// const, so plots, checks and the hour step evaluate one battery without writing into it.
double TBattery::VBattCell(double aIBattCell, double aTBatt, double aSOCInst, TBattVoltOutputs* bOut) const {
  const double s = std::clamp(aSOCInst, 0.01, 0.99);
  double i = aIBattCell;
  TBattVoltOutputs out;
  if (i > 0) {
    out.IEfficLoss = i * (1 - EfficI);
    i *= EfficI;
  }
  double fS = 1, fT = 1;
  double v = VHalfSOC + AlphaSOC * (s - 0.5);
  if (s < SOCLD && i < 1e-9) {
    const double x = 1 - s / SOCLD;
    v -= (i == 0 ? 0.5 : 1.0) * DVDech * x * x;
  }
  if (i > 0.01 && s > SOCLG) {
    if (IsLeadAcid(BattTechnol)) {
      const double q = std::clamp(CapNomC10 / i, 3.0, 300.0);
      out.NormGass = Interp(VMaxCharge_Rate.get(), q) - (VHalfSOC + 0.5 * AlphaSOC + ResInterne * i);
      out.DVGass = std::max(Interp(DVGassShape.get(), s), 0.0) * out.NormGass;
      v += out.DVGass;
      out.IGass = out.DVGass > out.NormGass ? i : i * std::exp(CVGass * (out.DVGass - out.NormGass));
    } else if (IsLithium(BattTechnol)) {
      fS = ResIntSOCCorr(s);
    }
  }
  if (IsLeadAcid(BattTechnol)) v += BattCoeffTemp / 1000 * (aTBatt - BattTempRef);
  if (IsLithium(BattTechnol)) fT = ResIntTempCorr(ActivEResInt, aTBatt);
  if (bOut != nullptr) *bOut = out;
  return v + i * ResInterne * fS * fT;
}

double TBattery::VBattBlock(double aIBattBlock, double aTBatt, double aSOCInst, TBattVoltOutputs* bOut) const {
  const double m = MultCurrent(false);
  const double n = MultVoltage(false);
  const double v = VBattCell(aIBattBlock / m, aTBatt, aSOCInst, bOut);
  if (bOut != nullptr) {
    bOut->IEfficLoss *= m;
    bOut->IGass *= m;
    bOut->DVGass *= n;
  }
  return v * n;
}

// ---- SOC from a voltage ----

double TBattery::GetSOCQuiet(double aVBatt, double aIBatt, double aTempBatt, int32_t aNCells, TErrorCode& bErr,
                             tErrorRec* bRec) const {
  TGlobalVars& gv = ThreadGlobalVars();
  gv.MathErrInd = 0;
  bErr = ecNone;
  const int32_t n = aNCells > 0 ? aNCells : 1;
  const double vc = aVBatt / n;
  // The highest believable cell voltage: the hidden limit for lead-acid, the charge cut-off of a lithium cell.
  // NiCd cells have no cut-off of their own (without one no voltage would ever be refused): the lead-acid limit
  // is scaled by the cell's open-circuit voltage at half charge against the lead-acid one.
  const double vMaxLA = GlobalParams().GetVal(pi_SOCCalcVBattMax, 2.8);
  double vMax;
  if (IsLeadAcid(BattTechnol)) vMax = vMaxLA;
  else if (IsLithium(BattTechnol) && VMaxCharge > 1e-9) vMax = VMaxCharge;
  else vMax = vMaxLA * VHalfSOC / GlobalParams().GetVal(pi_BattVRef_LA, 2.045);
  const double r = GlobalParams().GetVal(pi_SOCCalcIBattMax, 4);
  double result = 0;
  auto vName = [](double v, int dec) { return ReStr(v, 0, static_cast<uint8_t>(dec)) + " " + UName_V(); };
  if (vc < 1e-9) {
    bErr = efBTR_SOC_VBattNull;
    if (bRec) bRec->SetError(bErr, {}, vName(aVBatt, 1), IntStr(aNCells));
    return 0;
  }
  if (vc > vMax) {
    bErr = efBTR_SOC_VBattHigh;
    if (bRec)
      // The cell's voltage alone: the message writes its unit ("V per element") after it, and a unit given here
      // too would read "2.95 V/element V per element".
      bRec->SetError(bErr, {}, vName(aVBatt, 1), IntStr(aNCells), aNCells > 1 ? ReStr(vc, 0, 2) + " " : std::string(),
                     vName(vMax, 1));
    return 1;
  }
  const double iLim = CapNomC10 / r;
  if (aIBatt > iLim || aIBatt < -iLim) {
    bErr = aIBatt > 0 ? efBTR_SOC_IBattChHigh : efBTR_SOC_IBattDischHigh;
    if (bRec)
      bRec->SetError(bErr, {}, ReStr(aIBatt, 0, 1) + " " + UName_A(),
                     ReStr(CapNomC10, 0, 0) + (aIBatt > 0 ? " " + UName_Ah() : std::string(" Ah,")),
                     ReStr(CapNomC10 / std::fabs(aIBatt), 0, 1), ReStr(r, 0, 0));
  }
  auto f = [&](double x) { return VBattCell(aIBatt, aTempBatt, x); };
  if (f(1) < vc) {
    result = 0.99;
  } else if (f(0) > vc) {
    result = 0.01;
  } else {
    result = FInverseSecante(vc, 0, 1, 1e-4, 20, f, "TBatterie.GetSOC");
    if ((gv.MathErrInd & (1u << 3)) != 0) {
      result = std::clamp(result, 0.0, 1.0);
      bErr = efBTR_SOC_NoZero;
      if (bRec) bRec->SetError(bErr, {}, ReStr(result, 0, 2));
    }
  }
  return result;
}

double TBattery::GetSOC(double aVBatt, double aIBatt, double aTempBatt, int32_t aNCells) {
  TErrorCode err = ecNone;
  tErrorRec rec;
  const double result = GetSOCQuiet(aVBatt, aIBatt, aTempBatt, aNCells, err, &rec);
  // A voltage of zero or beyond the cell's limit says nothing of the state the current and temperature were for.
  if (err != efBTR_SOC_VBattNull && err != efBTR_SOC_VBattHigh) {
    IBattTemp = aIBatt;
    TBattTemp = aTempBatt;
  }
  if (err != ecNone) {
    rec.EContext = "Battery " + Commercial->Model;
    ErrorList.Add(rec);
    WriteLogMsg(rec.EMessage, "TBattery", "GetSOC", ltErr);
  }
  return result;
}

// ---- Self-discharge, wear, gassing, energy ----

double TBattery::ISelfDischarge(double aTBatt) const { return ISelfDischRef * Interp(SelfDisch_Temp.get(), aTBatt); }

double TBattery::SOC_SelfDischOneHour(double aSOCDeb, double aTBatt) const {
  const double c = LastDischCapacity > 1 ? LastDischCapacity : CapacityEffCell(0, aTBatt);
  if (!(c > 1e-9)) return std::clamp(aSOCDeb, 0.0, 1.0);
  return std::clamp(aSOCDeb - ISelfDischarge(aTBatt) / c, 0.0, 1.0);
}

double TBattery::SelfDischMonthFrac(double aTBatt) const {
  if (!(CapNomC10 > 1e-9)) return 0;
  return ISelfDischarge(aTBatt) * 720 / (CapNomC10 * RelCapa_Temperature(aTBatt));
}

double TBattery::SelfDischFromMonthFrac(double aSelfDischMonth, double aTBatt) const {
  const double f = Interp(SelfDisch_Temp.get(), aTBatt);
  if (!(std::fabs(f) > 1e-9)) return 0;
  return aSelfDischMonth * CapNomC10 * RelCapa_Temperature(aTBatt) / (f * 720);
}

double TBattery::IChargeBalance(double SOCDeb, double SOCFin, double IBMoy, double TBatt, double aDuree) const {
  const double c = CapacityEffCell(IBMoy, TBatt);
  const double b = SOCDeb < SOCFin ? (SOCFin - SOCDeb) * c / EfficI : (SOCFin - SOCDeb) * c;
  return b - ISelfDischRef * Interp(SelfDisch_Temp.get(), TBatt) * aDuree;
}

double TBattery::NbCycles(double aDOD) const {
  return HasPoints(NbCycleMax.get(), 3) ? Interp(NbCycleMax.get(), aDOD) : 1;
}

double TBattery::NBCycle_Model(double aDOD, double aDODRef, double aNBCycleRef, double aLossPC) {
  if (aDOD > 0.01 && aLossPC < 99) return aDODRef * aNBCycleRef * (1 - aLossPC * (aDOD - aDODRef) / 100) / aDOD;
  return aNBCycleRef;
}

void TBattery::SetProfil_NBCycle(double aDODRef, double aNBCycleRef, double aLossPC) {
  NbCycleMax->RAZTableC(NbCycleMax->NPtsMax);
  for (int k = 1; k <= 5; ++k) NbCycleMax->AddPoint(0.2 * k, NBCycle_Model(0.2 * k, aDODRef, aNBCycleRef, aLossPC));
  (void)NbCycleMax->Compile(3);
}

double TBattery::CycleWear(double aSOCBeg, double aSOCEnd) const {
  if (!(aSOCBeg > aSOCEnd)) return 0;
  const double d = 1 - (aSOCBeg + aSOCEnd) / 2;
  if (d < 0.02) return 0;
  const double n = Interp(NbCycleMax.get(), d);
  // An empty cycle-life profile gives no figure: no wear rather than a division by zero.
  if (!(n > 1e-9)) return 0;
  return (aSOCBeg - aSOCEnd) / (n * d);
}

double TBattery::StaticWear(double NHours, double aTBatt) const {
  if (!(DureeVie20 > 1e-9)) return 0;
  const double base = NHours / (DureeVie20 * 8760);
  // The ageing rate doubles every 10 °C above 25 °C and is the nominal one below. Between 20 and 25 °C the
  // Arrhenius factor would be below 1 while it is 1 at 20 °C: the rate would drop by 30 % just above 20 °C and
  // rise again. The nominal rate holds until the factor passes 1, so that the wear grows with the temperature.
  const double factor = aTBatt > 20 ? std::max(1.0, std::exp(0.0693 * (aTBatt - 25))) : 1.0;
  return base * factor;
}

double TBattery::GassingMass(double aIGassing, double aTBatt) const {
  const double tk = aTBatt + 273.16;
  const double recomb = std::isnan(VolH2Recomb) ? 0 : VolH2Recomb;
  const double v = std::max(aIGassing * 295.2 * tk / 192880 - recomb, 0.0);
  return v / (tk * 0.082) * 0.018016;
}

double TBattery::StoredEnergy(double aSOC, double aCurrentRate) const {
  const double t = BattTempRef;
  const double rate = aCurrentRate > 1e-9 ? aCurrentRate : 10;
  const double c1 = CapacityEffCell(CapNomC10 / rate, t);
  const double c2 = CapacityEffCell(c1 / rate, t);
  return aSOC * c2 * VNomCell / 1000 * MultVoltage(false) * MultCurrent(false);
}

double TBattery::LifeTotalEnergy(double aDOD) const { return StoredEnergy(aDOD, 20) * Interp(NbCycleMax.get(), aDOD); }

double TBattery::SpecificEnergy(double aDOD) const {
  const double w = Commercial ? Commercial->Weight : 0;
  if (!(std::fabs(w) > 1e-9)) return 0;
  return StoredEnergy(aDOD, 20) * 1000 / w;
}

double TBattery::SpecificWeight(double aDOD) const {
  const double e = SpecificEnergy(aDOD);
  return std::fabs(e) > 1e-9 ? 1000 / e : 0;
}

double TBattery::VBattCharge_Sizing(double IBatt, double TBatt) const {
  const double i = IBatt < 1e-9 ? CapNomC10 / 20 : IBatt;
  return VBattCell(i, TBatt, 0.9);
}

}  // namespace tarvik
