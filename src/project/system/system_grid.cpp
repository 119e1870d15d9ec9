// Grid options of the system: auxiliaries, power factor, grid limit and inverter temperature.
#include <algorithm>
#include <cmath>

#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

// Applies the system's grid options: power factor, auxiliary losses, grid power limit and inverter
// temperature. The inverter data are gathered from the variant's sub-arrays at each call, then
// combined with the option bits and values held by the system. Reactive settings are kept as tan
// phi, positive for lagging and negative for leading, and turned into cos phi on request. In the
// hourly step the limit is first reduced by the power factor where it is an apparent power, then
// CalculGridLimitation cuts the grid energy and books the excess in the hour's variables.
bool TSysteme::UsesPowerFactor() const {
  // The option's bit first: the inverters' share walks every sub-array, and the grid step asks this each hour.
  return SystemType == stGrid && GetBit(kSysBitPowerFactor) && InvPowerFactorAllowed() > 0.1;
}

// The apparent and active power options exclude each other: turning one on clears the other.
// Turning one off leaves the other as it is, so both can be off.
void TSysteme::ForcePNomInvAppPower(bool aForceApp) {
  SetBit(kSysBitPNomInvApp, aForceApp);
  if (aForceApp) SetBit(kSysBitPNomInvAct, false);
}

void TSysteme::ForcePNomInvActPower(bool aForceAct) {
  SetBit(kSysBitPNomInvAct, aForceAct);
  if (aForceAct) SetBit(kSysBitPNomInvApp, false);
}

// The option bit alone is not enough: the variant must also hold a storage object whose strategy
// is not gsNoStorage.
bool TSysteme::usesGridStorage() const {
  if (!GetBit(kSysBitGridStorage)) return false;
  TSystemVariantLinks* links = Links();
  if (links == nullptr) return false;
  const TGridStorage* gs = links->GridStorage();
  return gs != nullptr && gs->Strategy != gsNoStorage;
}

bool TSysteme::UsesPowerLimGridNoPeakShaving() const {
  if (!UsesPowerLimGrid()) return false;
  if (usesGridStorage()) {
    // Links() and the storage need no null test here, since usesGridStorage() has just checked
    // both.
    const TGridStorage* gs = Links()->GridStorage();
    if (gs->Strategy == gsPeakShaving) return false;
  }
  return true;
}

bool TSysteme::IsInverterTempUsed() const {
  const TSystemVariantLinks* links = Links();
  if (SystemType != stGrid || links == nullptr || !links->HasMainArray()) return false;
  for (int i = 1; i <= links->NSubArrays(); ++i) {
    const TSubArrayInverterInfo inv = links->SubArrayInverter(i);
    if (inv.HasInverter && (inv.HasPnomOverload || inv.HasTempLimitation)) return true;
  }
  return false;
}

// At night only the night value counts. By day the constant and the proportional part each have
// their own threshold: with a constant of 100 from 500 and a factor of 0.005 from 0, a power of
// 1000 gives 105 and a power of 400 gives 2.
double TSysteme::AuxiliariesLoss(double aPNom, bool aIsNight) const {
  if (!UsesAuxiliaries()) return 0.0;
  if (aIsNight) return AuxPower_Night;
  double loss = 0.0;
  if (aPNom >= AuxPower_CThresh) loss += AuxPower_Const;
  if (aPNom >= AuxPower_PThresh) loss += AuxPower_Pout * aPNom;
  return loss;
}

// Sums a per-inverter figure over all inverter units: 1 is the auxiliary loss, 2 its threshold, 3
// the night loss, and another number gives 0. Three inverters of 20 W give 60 W.
double TSysteme::InvAuxiliaries(int aParam) const {
  const TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasMainArray()) return 0.0;
  double sum = 0.0;
  for (int i = 1; i <= links->NSubArrays(); ++i) {
    const TSubArrayInverterInfo inv = links->SubArrayInverter(i);
    if (!inv.HasInverter) continue;
    const double v = aParam == 1 ? inv.AuxLoss : aParam == 2 ? inv.AuxThresh : aParam == 3 ? inv.NightLoss : 0.0;
    sum += v * inv.NInverterTot;
  }
  return sum;
}

bool TSysteme::AuxiliariesMessage(const std::vector<std::string>* aInvertersBefore) const {
  const TSystemVariantLinks* links = Links();
  // The user is not told when the inverters' auxiliary losses add up to 1 W or less.
  if (aInvertersBefore == nullptr || links == nullptr || !links->HasMainArray() || InvAuxiliaries(1) <= 1)
    return false;
  bool changed = false;
  for (int i = 1; i <= links->NSubArrays() && !changed; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    // A sub-array beyond the end of the earlier list gets an empty name, which counts as a change
    // just like a different inverter. The loop stops at the first change, so there is one message
    // at most.
    const std::string& before = k < aInvertersBefore->size() ? (*aInvertersBefore)[k] : std::string();
    changed = TrimSpaces(before).empty() ||
              !SameTextTrimmed(before, links->SubArrayInverter(i).NomFInverter);
  }
  if (changed) {
    const std::string text =
        T("InverterAuxLossesInfo", {T("DetailedLosses", {T("Auxiliaries")})}, toCapital);
    MessageBoxSafe(text, T("Info"), 64);
  }
  return false;
}

// The share is weighted by AC power, not by number of inverters: 30 kW that allow a power factor
// beside 10 kW that do not give 0.75.
double TSysteme::InvPowerFactorAllowed() const {
  const TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->HasMainArray()) return 0.0;
  double a = 0.0, b = 0.0;
  for (int i = 1; i <= links->NSubArrays(); ++i) {
    const TSubArrayInverterInfo inv = links->SubArrayInverter(i);
    if (!inv.HasInverter) continue;
    (inv.HasPowerFactor ? a : b) += inv.PNomInvAC;
  }
  // No inverter at all: no share allows a power factor.
  return a + b > 1e-12 ? a / (a + b) : 0.0;
}

double TSysteme::InvTanPhiLim(bool aMaxLim) const {
  const TSystemVariantLinks* links = Links();
  if (SystemType != stGrid || links == nullptr || !links->HasMainArray()) return 0.0;
  // Starting from 0 keeps the lower limit at or below 0 and the upper one at or above it. A result
  // of 0 thus means that no inverter sets a limit on that side.
  double lmin = 0.0, lmax = 0.0;
  for (int i = 1; i <= links->NSubArrays(); ++i) {
    const TSubArrayInverterInfo inv = links->SubArrayInverter(i);
    if (!inv.HasInverter || !inv.HasPowerFactor) continue;
    lmin = std::min(lmin, inv.TanPhiMin);
    lmax = std::max(lmax, inv.TanPhiMax);
  }
  return aMaxLim ? lmax : lmin;
}

namespace {
// The sign of the angle is lost: tan phi 0.75 and -0.75 both give 0.8, which is why SignPhi exists
// beside CosPhi.
double CosOfTan(double t) { return std::cos(std::atan(t)); }
double AverageTanPhiM(const std::array<double, 13>& t) {
  double s = 0.0;
  // Months are used directly as indices 1 to 12; element 0 is not part of the mean.
  for (int m = 1; m <= 12; ++m) s += t[m];
  return s / 12.0;
}
}  // namespace

// Month 0, or a system without monthly values, takes the yearly tan phi. With monthly values, -1
// is the mean of the twelve cosines and -2 the cosine of the mean tan phi. They differ: six months
// at 0.75 and six at -0.75 give 0.8 for -1 but 1 for -2, as the signs cancel.
double TSysteme::CosPhi(int aMonth) const {
  if (!UsesPowerFactor()) return 1.0;
  if (UsesMonthlyPF() && aMonth != 0) {
    if (aMonth >= 1 && aMonth <= 12) return CosOfTan(TanPhiM[aMonth]);
    if (aMonth == -2) return CosOfTan(AverageTanPhiM(TanPhiM));
    if (aMonth == -1) {
      double s = 0.0;
      for (int m = 1; m <= 12; ++m) s += CosOfTan(TanPhiM[m]);
      return s / 12.0;
    }
    return 1.0;
  }
  return CosOfTan(TanPhi);
}

// A tan phi of exactly 0 counts as lagging (1). With monthly values, a number outside 1 to 12
// takes the sign of the months' mean.
int TSysteme::SignPhi(int aMonth) const {
  if (!UsesMonthlyPF()) return TanPhi < 0 ? -1 : 1;
  if (aMonth >= 1 && aMonth <= 12) return TanPhiM[aMonth] < 0 ? -1 : 1;
  return AverageTanPhiM(TanPhiM) < 0 ? -1 : 1;
}

// The clamp keeps acos within its domain when rounding pushes a cosine just over 1. A cos phi of
// 0.8 with sign -1 gives -0.75.
double TSysteme::GetTanPhi(double aCosPhi, int aSign) {
  const double c = std::clamp(aCosPhi, 0.0, 1.0);
  return std::tan(std::acos(c)) * aSign;
}

void TSysteme::SetYearlyTanPhi(double aEGrid, double aEApGrid) {
  // Written as a negation so that a NaN energy is turned away too, and TanPhi then keeps its
  // value.
  if (!(aEApGrid > 1)) return;
  const double cosPhi = std::clamp(aEGrid / aEApGrid, 0.1, 1.0);
  // The energies carry no direction, so the sign must be taken from TanPhi before it is
  // overwritten. 800 over 1000 gives cos phi 0.8, stored as 0.75 or -0.75.
  int sign = TanPhi > 0 ? 1 : TanPhi < 0 ? -1 : 0;
  // A TanPhi never set would show a unity power factor although the months injected reactive energy.
  if (sign == 0 && UsesMonthlyPF()) sign = SignPhi(0);
  TanPhi = std::tan(std::acos(cosPhi)) * sign;
}

// Opt adds up the parts wanted: 1 the label, 2 the equals sign, 4 the value, 8 lagging or leading.
// The last needs bit 4 as well, because the text ends early without it.
std::string TSysteme::CosPhiGlobStr(int Opt) const {
  std::string s;
  if (!UsesPowerFactor()) return s;
  if (Opt & 1) s = T(UsesMonthlyPF() ? "AverageCosPhi_short" : "CosPhi", toCapital);
  if (Opt & 2) s += " = ";
  if ((Opt & 4) == 0) return s;
  s += ReStrN(CosPhi(-1), 3);
  if ((Opt & 8) == 0) return s;
  s += " " + T(SignPhi(0) == 1 ? "Lagging" : "Leading");
  return s;
}

// Stays at 1 unless the grid limit is set as an apparent power, so that PLimGridEff leaves an
// active power limit unchanged.
double TSysteme::CosPhiEffGrid(int aMonth) const {
  const TSystemVariantLinks* links = Links();
  if (links != nullptr && links->HasMainArray() && UsesPowerFactor() && isPMaxGridAppPower())
    return links->CosPhiAver(aMonth);
  return 1.0;
}

tErrorRec TSysteme::VerifPowerFactor() const {
  tErrorRec rec;
  // A power factor asked for where no inverter can give one is told as such, not as a share of 0 %.
  const double allowed = InvPowerFactorAllowed();
  if (rec.HasNoErrorOrWarning() && GetBit(kSysBitPowerFactor) && allowed < 0.01)
    rec.SetError(eiSYA_PFNotAllowedInAnyInv);
  else if (rec.HasNoErrorOrWarning() && GetBit(kSysBitPowerFactor) && allowed < 0.99)
    rec.SetError(eiSYA_PFNotAllowedInSomeInv, {}, PercentStr(allowed * 100.0, 0, 1));
  const double lmin = InvTanPhiLim(false), lmax = InvTanPhiLim(true);
  // This check runs unless the record is fatal, so its finding can replace the one on the
  // inverters' share; the monthly check below runs only while nothing has been recorded. A side
  // whose limit is 0 is not checked. A tan phi of 0.75 against a limit of 0.484 is reported as cos
  // phi 0.8 against 0.9.
  if (rec.HasNoFatalError() && UsesPowerFactor() && !UsesMonthlyPF()) {
    if (TanPhi > 1e-9 && lmax > 1e-9 && TanPhi > lmax)
      rec.SetError(eiSYA_PFLaggingLowerThanInv, {}, ReStrN(CosPhi(0), 3), ReStrN(CosOfTan(lmax), 3));
    else if (TanPhi < -1e-9 && lmin < -1e-9 && lmin > TanPhi)
      rec.SetError(eiSYA_PFLeadingLowerThanInv, {}, ReStrN(CosPhi(0), 3), ReStrN(CosOfTan(lmin), 3));
  }
  if (rec.HasNoErrorOrWarning() && UsesPowerFactor() && UsesMonthlyPF()) {
    std::string list;
    for (int m = 1; m <= 12; ++m) {
      const double t = TanPhiM[m];
      if ((t > 1e-9 && lmax > 1e-9 && t > lmax) || (t < -1e-9 && lmin < -1e-9 && lmin > t)) {
        if (!list.empty()) list += ", ";
        list += MonthName(m, 4, true);
      }
    }
    if (!list.empty())
      rec.SetError(eiSYA_PFMonthlyNotWithinInvLim, {}, list, ReStrN(CosOfTan(lmax), 3), ReStrN(CosOfTan(lmin), 3));
  }
  return rec;
}

double TSysteme::PLimGridEff(const TDate& aDate) const {
  const TSystemVariantLinks* links = Links();
  // A limit of 100 kVA at an average cos phi of 0.9 becomes 90 kW.
  if (links != nullptr && links->HasMainArray()) return PLimGrid * CosPhiEffGrid(aDate.Month);
  return PLimGrid;
}

tErrorRec TSysteme::CalculGridLimitation(TVarSimulList& aVarList) {
  // The member counter carries the number of reported hours from call to call; the const overload
  // lets a caller keep its own.
  return CalculGridLimitation(aVarList, NLogGridLimit);
}

tErrorRec TSysteme::CalculGridLimitation(TVarSimulList& aVarList, int32_t& bNLogGridLimit) const {
  const double lim = PLimGridEff(aVarList.DateSim);
  const bool hasGrdLim = aVarList.Contains(viEGrdLim);
  // The variables hold MJ for the hour, so dividing by 3.6 gives kWh, which over one hour is also
  // the mean power in kW to compare with the limit.
  const double g = aVarList.GetValHSim(viE_Grid) / 3.6;
  const double o = aVarList.GetValHSim(viEOutInv) / 3.6;
  const double l = aVarList.GetValHSim(viIL_Pmax) / 3.6;
  const double r = hasGrdLim ? aVarList.GetValHSim(viEGrdLim) / 3.6 : 0.0;
  const double x = g - lim;
  // The excess moves from the delivered energy to the losses: with 110 kWh against 100 kW, E_Grid
  // becomes 100, the inverter output drops by 10 and the loss variables rise by 10.
  if (x > 0) {
    aVarList.SetValHSim(viE_Grid, lim * 3.6);
    aVarList.SetValHSim(viEOutInv, (o - x) * 3.6);
    aVarList.SetValHSim(viIL_Pmax, (l + x) * 3.6);
    if (hasGrdLim) aVarList.SetValHSim(viEGrdLim, (r + x) * 3.6);
  }
  // With the grid loss kept separate, the whole of viEGrdLim leaves the inverter loss and returns
  // to the inverter output. It must follow the step above, since it reads the values just written.
  if (LimGrSeparLoss && hasGrdLim) {
    const double grdLim = aVarList.GetValHSim(viEGrdLim);
    aVarList.SetValHSim(viIL_Pmax, aVarList.GetValHSim(viIL_Pmax) - grdLim);
    aVarList.SetValHSim(viEOutInv, aVarList.GetValHSim(viEOutInv) + grdLim);
  }
  if (usesGridStorage() && x > 0 && !LimGrSeparLoss) {
    aVarList.SetValHSim(viE_Avail, aVarList.GetValHSim(viE_Avail) - x * 3.6);
    aVarList.SetValHSim(viEAvailB, aVarList.GetValHSim(viEAvailB) - x * 3.6);
  }
  // The array limits its inverters ahead of this step: an excess found here is what that evaluation missed. The
  // first hours of a run that lose energy to the limit are told (at most 51, so the hourly loop stays quiet).
  if (o > 1.0 && bNLogGridLimit <= 50 && (l > 0.001 * o || r > 0.001 * o)) {
    const double error = lim > 0 ? 100.0 * x / lim : 0.0;
    if (DebugTraceIsOn())
      WriteLogMsg(DateStr(aVarList.DateSim, "dd/mm/yy hh:nn") + ", IL_PMax = " +
                      ReStr(aVarList.GetValHSim(viIL_Pmax) / 3.6, 7, 3) + ", EGRDLim = " +
                      ReStr(hasGrdLim ? aVarList.GetValHSim(viEGrdLim) / 3.6 : 0.0, 7, 3) + ", E_Grid = " +
                      ReStr(aVarList.GetValHSim(viE_Grid) / 3.6, 7, 3) + "\r\n, PLimGrid = " + ReStr(lim, 7, 3) +
                      ", E_Grid IN = " + ReStr(g, 7, 3) + " kW, Error =" + ReStr(error, 7, 2) + "%",
                  "TSysteme", "CalculGridLimitation", ltDev);
    // Hours are counted even when tracing is off; an excess of up to 1 % of the limit raises no
    // warning.
    ++bNLogGridLimit;
    if (error > 1.0)
      (void)ShowWarning("E_Grid limited = " + ReStr(lim, 7, 3) + " kW, E_Grid IN = " + ReStr(g, 7, 3) +
                            " kW\r\nExcess = " + ReStr(error, 7, 2) +
                            " % of the limit: it should normally not exceed 0.2 %.\r\n"
                            "The grid limitation mechanism is to be analysed.",
                        "TSysteme.CalculGridLimitation");
  }
  return {};
}

// The shift wins if both bits are set. In the fixed mode, TempFixed 25 with TempGrad 20 and an
// irradiance of 500 gives 35; with neither bit the ambient temperature is used.
double TSysteme::InverterTemperature(double aTAmb, double aGlobInc) const {
  if (GetBit(kSysBitInvTempShift)) return aTAmb + TempShift;
  if (GetBit(kSysBitInvTempFixed)) return TempFixed + TempGrad * aGlobInc / 1000.0;
  return aTAmb;
}

}  // namespace tarvik
