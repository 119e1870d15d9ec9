// The check of a stand-alone system with batteries: battery and back-up generator chosen and valid, the
// sub-arrays' own battery checks, load current against the controllers, battery capacity against the array's
// production and the array's power against the pre-sizing.
#include <algorithm>
#include <cstdio>

#include "base/environment/params.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array_checks/stand_alone_checks.h"
#include "project/array_yield/clear_day.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

// One decimal is shown below 3 kWh in the very low case and below 2 kWh otherwise, so 2.4 reads
// "2.4 kWh" with aVeryLow and "2 kWh" without it.
std::string BatteryOneDayAdvice(double aAverageDaykWh, bool aVeryLow) {
  const int decimals = aAverageDaykWh < (aVeryLow ? 3.0 : 2.0) ? 1 : 0;
  return GetErrorMessage(eiSYB_ChargeAtLeastOneDay, {}, Fixed(aAverageDaykWh, decimals) + " kWh");
}

// Returns one finding at most: the later checks are guarded by clear(), so the first hit silences
// the rest and their order is their priority. Errors stand before warnings for that reason, and a
// new check belongs at the place of its severity. Without a system an empty record returns at once
// and no state changes.
tErrorRec TVariantChecks::VerifBatterySystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  TSysteme* sys = fSource.System();
  TMainArray* a = fSource.PVArray();
  if (sys == nullptr) return r;
  const TParams& p = GlobalParams();
  auto clear = [&r] { return r.HasNoErrorOrWarning(); };
  auto* batt = dynamic_cast<TBattery*>(sys->Batterie.get());
  auto* gen = dynamic_cast<TGenerator*>(sys->Generatrice.get());
  // The controllers are checked as they stand: giving them the system's settings here would reset what the user
  // just set in a controller's own dialog (its converter's operating voltages); the run gives them before it starts.

  if (a == nullptr || a->NSubArrays() == 0) {
    r.ErrCode = ebARR_SubArrayNotDefined;
    r.EMessage = "Please define at least one subarray";
  }
  if (clear() && CheckRuns(aErrCodeBeg, ebSYB_BatteryNotDefined) && (batt == nullptr || sys->NomFBattery.empty()))
    r.SetError(ebSYB_BatteryNotDefined, aOptions);
  if (clear() && batt != nullptr && batt->IsUniversal() && sys->BattVoltage_Syst < 1.0)
    r.SetError(efSYB_UnivBattVoltage);
  if (clear() && batt != nullptr && batt->IsUniversal() && sys->BattCapacity_Syst < 1.0)
    r.SetError(efSYB_UnivBattCapacity);
  std::string batteryCheck;  // the battery's own finding, for the log
  if (clear() && CheckRuns(aErrCodeBeg, efSYB_BatteryNotValid) && batt != nullptr) {
    const tErrorRec b = batt->VerifBattery({}, ecNone);
    batteryCheck = b.EMessage;
    // Only a severity above esSerious becomes a system error; a lesser remark reaches the log
    // through batteryCheck but not the result.
    if (b.GetSeverity() > esSerious) {
      r.SetError(efSYB_BatteryNotValid, aOptions);
      r.EMessage += "\r\n" + b.EMessage;
    }
  }
  // First pass over the sub-arrays: only errors stay.
  const bool several = a != nullptr && a->NSubArrays() > 1;
  // Keeps the first sub-array finding of the wanted kind: exactly esWarning with aWarnings,
  // otherwise esSerious and up. The loop tests clear() on each turn, so it ends once r holds a
  // finding and does nothing if r held one before. Sub-arrays are numbered from 1.
  auto subArrayPass = [&](bool aWarnings) {
    for (int32_t i = 1; a != nullptr && i <= a->NSubArrays() && clear(); ++i) {
      TSubArray& sa = *a->SubArray(i);
      tErrorRec s = VerifSubArrayBattery(sa, aOptions, ecNone);
      const bool keep = aWarnings ? s.GetSeverity() == esWarning : s.GetSeverity() >= esSerious;
      if (!keep) continue;
      r = s;
      if (several) r.EContext = T("SubFieldNo", toCapital) + " " + std::to_string(i) + " :";
    }
  };
  subArrayPass(false);

  const TUserNeeds* needs = fSource.Needs();
  const double vBatt = sys->VNomBatt();
  const double iLoad = needs != nullptr ? needs->ILoadMax(vBatt) : 0.0;
  double iCtrl = 0.0;
  for (int32_t i = 1; a != nullptr && i <= a->NSubArrays(); ++i) {
    const TSubArray& sa = *a->SubArray(i);
    // NInverter multiplies the current of one controller: 2 of 60 A in one sub-array and 1 of 40 A
    // in another give 160 A. A sub-array without a controller adds nothing.
    if (sa.Controller) iCtrl += sa.Controller->IMax_DischOper * sa.NInverter;
  }
  const double pnom = a != nullptr ? a->PNomPV(0, 0) : 0.0;
  const double energy = std::max(sys->ENomBatt(1), 0.01);
  // Charging time at 90 % of the nominal power: 10.8 with pnom 3 gives 10.8 / 2.7 = 4 hours, above
  // both default limits (1 and 3). Without array power, 1e9 keeps the two charging-time checks
  // silent.
  const double hours = pnom > 1e-9 ? energy / (0.9 * pnom) : 1e9;
  // 3 against a pre-sizing of 2000 gives 1.5, over the default limit 1.2 but not over 1.6. Without
  // a pre-sizing the neutral 1.0 lies inside all four default limits.
  const double ratio = std::abs(sys->PreSizingPNomPV) < 1e-9 ? 1.0 : pnom * 1000.0 / sys->PreSizingPNomPV;
  const bool backUp = sys->UsesBackUp();
  const TSubArray* eff = a != nullptr && a->NSubArrays() > 0 ? a->SubArrayEff() : nullptr;
  if (eff != nullptr && eff->Controller) {
    const TSAController& c = *eff->Controller;
    auto n = [](double v) { return ReStr(v, 7, 2); };
    WriteLogMsg("VerifController: error = " + batteryCheck + "\r\nSysteme.VNomBatt= " + n(vBatt) +
                    " V (from Battery database)\r\nIMax_ChargeSpec = " + n(c.IMax_ChargeSpec) +
                    " A\r\nIMax_ChargeOper = " + n(c.IMax_ChargeOper) + " A\r\nIMax_DischSpec  = " +
                    n(c.IMax_DischSpec) + " A\r\nIMax_DischOper  = " + n(c.IMax_DischOper) +
                    " A\r\nSysteme.IMaxControllers = " + n(iCtrl) + " A  (Fct, based on IMax_DischOper)" +
                    "\r\nIMaxLoad        = " + n(iLoad) + " A",
                "TVCalcul", "VerifBatterySystem", ltDev);
  }
  // The load may pass the controllers' total by 2 %: 160 A accepts up to 163.2 A. With a total of
  // 0.1 A or less there is nothing to compare.
  if (clear() && CheckRuns(aErrCodeBeg, efSYB_LoadCurrentTooHigh) && iCtrl > 0.1 && iLoad > 1.02 * iCtrl) {
    const int d = iLoad < 20 ? 1 : 0;
    r.SetError(efSYB_LoadCurrentTooHigh, aOptions, Fixed(iLoad, d) + " A", Fixed(iCtrl, d) + " A");
  }
  // An average day makes a share of a clear summer day's production; the battery should hold at least that.
  auto averageDay = [&] {
    // Kept in a lambda so that the clear day is computed only when a charging-time finding needs
    // the figure.
    return a != nullptr ? PVProdClearDay(*a, kDefaultDate) * p.GetVal(pi_AverageDayWrCS, 0.6) : 0.0;
  };
  if (clear() && p.GetVal(pi_BattChTimeVeryLow, 1.0) > hours) {
    r.SetError(efSYB_ChargingTimeLow, {}, Fixed(hours, 1));
    r.EAdvice = BatteryOneDayAdvice(averageDay(), true);
  }
  if (clear() && CheckRuns(aErrCodeBeg, ebSYB_GensetNotDefined) && sys->GetBit(kSysBitBackUp) &&
      (gen == nullptr || sys->NomFGenset.empty()))
    r.SetError(ebSYB_GensetNotDefined, aOptions);
  if (clear() && backUp && CheckRuns(aErrCodeBeg, efSYB_GensetNotSupported) && eff != nullptr && eff->Controller &&
      !eff->Controller->HasBackUpControl())
    r.SetError(efSYB_GensetNotSupported, aOptions);
  if (clear() && backUp && CheckRuns(aErrCodeBeg, efSYB_PNomBkUpNotDef) && sys->PEffBackUp < 0.1)
    r.SetError(efSYB_PNomBkUpNotDef, aOptions);
  if (clear() && backUp && CheckRuns(aErrCodeBeg, efSYB_PNomBkUpGTPNomGen) && gen != nullptr &&
      sys->PEffBackUp > gen->PNomGen)
    r.SetError(efSYB_PNomBkUpGTPNomGen, aOptions);
  // The warnings wait until here so that one in sub-array 1 cannot hide an error of sub-array 2 or
  // of the system.
  subArrayPass(true);
  // With the default limits, 2 hours ends here as a warning, while 0.8 hours has already stopped
  // at the error above.
  if (clear() && p.GetVal(pi_BattChTimeLow, 3.0) > hours) {
    r.SetError(ewSYB_ChargingTimeLow, {}, Fixed(hours, 1));
    r.EAdvice = BatteryOneDayAdvice(averageDay(), false);
  }
  // The far limit goes first because a ratio of 1.7 exceeds both; in the other order the milder
  // warning would hide this one.
  if (clear() && CheckRuns(aErrCodeBeg, ewSYB_PNomPVFarOverPredim) && ratio > p.GetVal(pi_ArrPowerAbsMax, 1.6))
    r.SetError(ewSYB_PNomPVFarOverPredim, aOptions);
  if (clear() && CheckRuns(aErrCodeBeg, ewSYB_PNomPVOverPredim) && ratio > p.GetVal(pi_ArrPowerWrnMax, 1.2))
    r.SetError(ewSYB_PNomPVOverPredim, aOptions);
  if (clear() && !backUp && CheckRuns(aErrCodeBeg, ewSYB_PNomPVFarUnderPredim) && ratio < p.GetVal(pi_ArrPowerAbsMin, 0.5))
    r.SetError(ewSYB_PNomPVFarUnderPredim, aOptions);
  if (clear() && !backUp && CheckRuns(aErrCodeBeg, ewSYB_PNomPVUnderPredim) && ratio < p.GetVal(pi_ArrPowerWrnMin, 0.8))
    r.SetError(ewSYB_PNomPVUnderPredim, aOptions);
  if (clear() && backUp && CheckRuns(aErrCodeBeg, ewSYB_PNomBkUpTooLow) && needs != nullptr) {
    const double pMax = needs->PLoadMax();
    // The back-up should cover 1.3 times the average load, capped at the peak. Average 2 and peak
    // 5 give 2.6, so a back-up of 2.5 warns; the message names the peak, 5.0 kW.
    const double l = std::min(1.3 * needs->PLoadAver(), pMax);
    if (sys->PEffBackUp < l - 0.01) {
      const int d = l < 1 ? 2 : (l < 10 ? 1 : 0);
      r.SetError(ewSYB_PNomBkUpTooLow, aOptions, Fixed(pMax, d) + " kW");
    }
  }
  // Both flags are cleared even when nothing was found, so a corrected system loses its old mark.
  // SetStateBySeverity has to run before r.EState is merged into the modification word.
  sys->SetWarning(false);
  sys->SetFatalError(false);
  if (r.HasErrorOrWarning()) {
    SetStateBySeverity(r);
    sys->SetModifVal(sys->GetModifVal() | r.EState);
  }
  return r;
}

}  // namespace tarvik
