// The checks of a battery definition and of its cycle-life profile: the first fault is the result.
#include <cmath>

#include "base/environment/params.h"
#include "components/storage/battery.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

double P(TParamIdent id, double fallback) { return GlobalParams().GetVal(id, fallback); }

}  // namespace

// Works as a chain: a check runs only while rec holds no error or warning, so the first fault
// found is the one returned and the order of the blocks decides which fault the caller sees. The
// call is not read-only, because NomF may be rewritten before the first check.
tErrorRec TBattery::VerifBattery(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec rec;
  if (!aOptions.Contains(eoParam1)) {
    const bool named = !Commercial->Model.empty() && !Commercial->Manufacturer.empty();
    if (NomF.empty() || (NomF == NewNomF() && named)) NomF = NomFDefault();
  }
  // With eoNotErr1 the header check is skipped, and so are both later looks into ErrorList.
  // Otherwise a header fault blocks every check below.
  if (!aOptions.Contains(eoNotErr1)) rec = Commercial->VerifHeader(0);
  const bool la = IsLeadAcid(BattTechnol), li = IsLithium(BattTechnol);
  const bool cellCat = IsCellCategory(Category);
  auto clean = [&]() { return rec.HasNoErrorOrWarning(); };
  // A check tied to a code also needs that code to lie above aErrCodeBeg, so a caller can pass
  // over the lower ones. The checks that test clean() alone ignore this threshold.
  auto gated = [&](TErrorCode code) { return clean() && aErrCodeBeg < code; };

  if (gated(efBTR_UndefinedTechno) && BattTechnol == btNone) rec.SetError(efBTR_UndefinedTechno);
  if (gated(efBTR_UndefinedCategory) && li && Category == bcNone) rec.SetError(efBTR_UndefinedCategory);
  if (clean() && NCellSerie < 1) rec.SetError(efBTR_NElemNotDef);
  if (clean() && !IsUniversal() && cellCat && (NCellSerie > 1 || NCellParall > 1))
    rec.SetError(efBTR_NCellSerieGT1, {}, BattCategoryText(Category));
  if (clean() && !IsUniversal() && !cellCat && NCellSerie <= 1)
    rec.SetError(efBTR_NCellSerieShouldBeGT1, {}, BattCategoryText(Category));
  // For lead-acid, one cell in series goes only with bcElement and several only with
  // bcBatteryModule: 6 cells in any other category fail here.
  if (clean() && !IsUniversal() && la &&
      ((NCellSerie == 1 && Category != bcElement) || (NCellSerie > 1 && Category != bcBatteryModule)))
    rec.SetError(efBTR_LACategoryError);
  if (gated(efBTR_CapNomC10Err) && CapNomC10 < 1e-9) rec.SetError(efBTR_CapNomC10Err);
  // The capacity at 100 hours is compared with CapNomC10: 120 Ah against 100 Ah gives 1.2, inside
  // the 1.15 to 1.45 range but too high for lithium. The test on CapNomC10 is needed although zero
  // is refused above, since aErrCodeBeg can switch that refusal off and the division would remain.
  if (gated(efBTR_CapNomCorrErr) && CapNomC10 > 1e-9) {
    const double r = GetCapa_DischHours(100, PeukertCoeff) / CapNomC10;
    const double lo = li ? 1.01 : 1.15, hi = li ? 1.08 : 1.45;
    // The ratio is judged as shown (3 decimals): a profile giving 1.15 must pass whatever its last bits.
    const double shown = std::round(r * 1000) / 1000;
    // A ratio of 1.1496 is rounded to 1.150 and passes the lower limit of 1.15, while 1.1494
    // becomes 1.149 and fails.
    if (shown < lo || shown > hi) rec.SetError(efBTR_CapNomCorrErr, {}, ReStr(r, 0, 3), ReStr(lo, 0, 2), ReStr(hi, 0, 2));
  }
  if (gated(efBTR_InternalResMax) && CapNomC10 > 1e-9) {
    // Voltage drop in mV at a tenth of the C10 capacity taken as current: 100 Ah and 0.002 Ohm
    // give 10 A and 20 mV, under the lithium fallback limit of 40.
    const double d = CapNomC10 / 10 * ResInterne * 1000;
    const double l = li ? P(pi_DVMax_forResInt_LI, 40) : P(pi_DVMax_forResInt_LA, 100);
    if (d > l + 1e-9)
      rec.SetError(efBTR_InternalResMax, {}, ReStr(d, 0, 1) + " " + UName_mV(), ReStr(l, 0, 1) + " " + UName_mV());
  }
  if (gated(efBTR_AlphaSOCLim)) {
    const double lo = li ? 0.12 : 0.16, hi = li ? 0.9 : 0.22;
    if (AlphaSOC < lo || AlphaSOC > hi)
      rec.SetError(efBTR_AlphaSOCLim, {}, ReStr(AlphaSOC, 0, 3) + " " + T("V_cell"),
                   ReStr(lo, 0, 2) + " " + T("and") + " " + ReStr(hi, 0, 2) + " " + T("V_cell"));
  }
  if (gated(efBTR_CoulombEffic)) {
    const double lo = li ? 0.88 : 0.95;
    if (EfficI < lo || EfficI > 0.99)
      rec.SetError(efBTR_CoulombEffic, {}, ReStr(EfficI * 100, 0, 1) + UName_PCent(),
                   ReStr(lo * 100, 0, 1) + " " + T("and") + " " + ReStr(99, 0, 1) + UName_PCent());
  }
  // The current limits are judged as hours for a full charge or discharge. With 100 Ah and the 0.5
  // hour fallback, 200 A gives exactly 0.5 and passes, 250 A gives 0.4 and is too high. Discharge
  // is looked at only when the charge time is acceptable, so one message covers one current.
  if (li && clean()) {
    const double tMin = P(pi_ChargeMinTime, 0.5), tMax = P(pi_ChargeMaxTime, 10);
    // A maximum current of 0 means an unbounded full charge or discharge: it is reported as too low.
    const double tc = IMaxCharge > 1e-9 ? CapNomC10 / IMaxCharge : HUGE_VAL;
    const double td = IMaxDischarge > 1e-9 ? CapNomC10 / IMaxDischarge : HUGE_VAL;
    std::string a1, a2;
    if (tc < tMin) {
      a1 = T("TheMaxChargingCurrent");
      a2 = T("FullchargeInXXhour", {ReStrCompact(tMin, 1)});
    } else if (td < tMin) {
      a1 = T("TheMaxDisChargingCurrent");
      a2 = T("DischargingInXXhour", {ReStrCompact(tMin, 1)});
    }
    if (!a1.empty()) {
      // Factor applied to the capacity in the message: a minimum of 0.5 hour gives 2. Around 1
      // hour the factor would say nothing, so the text stays empty.
      const std::string a3 = std::fabs(tMin - 1) > 0.05 ? "* " + ReStrCompact(1 / tMin, 1) + " " : std::string();
      rec.SetError(efBTR_IMaxChTooHigh, {}, a1, a2, a3);
    }
    // a1 is still empty when this block is entered, because a filled a1 has already set an error.
    // That is why it can serve again as the sign that a fault was found.
    if (clean()) {
      const std::string a3 = "/" + ReStrCompact(tMax, 0) + " ";
      if (tc > tMax) {
        a1 = T("TheMaxChargingCurrent");
        a2 = T("FullchargeInXXhours", {ReStrCompact(tMax, 1)});
      } else if (td > tMax) {
        a1 = T("TheMaxDisChargingCurrent");
        a2 = T("DischargingInXXhours", {ReStrCompact(tMax, 1)});
      }
      if (!a1.empty()) rec.SetError(efBTR_IMaxChTooLow, {}, a1, a2, a3);
    }
  }
  if (gated(efBTR_UndefinedWeight) && Commercial->Weight < 1e-9) rec.SetError(efBTR_UndefinedWeight);
  if (gated(efBTR_BattTRef_LT_TempMin) && BattTempRef < 10)
    rec.SetError(efBTR_BattTRef_LT_TempMin, {}, "10" + UName_DegC());
  if (gated(efBTR_BattTRef_GT_TempMax)) {
    const double l = P(pi_TambMonthMax, 40);
    if (BattTempRef > l) rec.SetError(efBTR_BattTRef_GT_TempMax, {}, ReStr(l, 0, 0) + UName_DegC());
  }
  if (gated(efBTR_SpecNRJ_GT_Max)) {
    const double l = P(pi_SpecEnergyMax, 300);
    const double e = SpecificEnergy(1);
    if (e > l) {
      const std::string u = " " + UName_Wh() + "/kg";
      rec.SetError(efBTR_SpecNRJ_GT_Max, {}, ReStr(e, 0, 0) + u, ReStr(l, 0, 0) + u, u);
    }
  }
  // Replaces rec with an entry of the wanted severity from ErrorList and puts a heading before its
  // text. If no such entry comes back, rec keeps no error and the checks go on.
  auto takeRead = [&](tErrorSeverity sev, bool colon) {
    rec = ErrorList.GetNextError(0, sev);
    if (rec.HasErrorOrWarning())
      rec.EMessage = T("ErrorWhileReadingFile", toCapital) + (colon ? ":" : "") + "\r\n" + rec.EMessage;
  };
  // Fatal reading errors come after the checks of the values above, and reading warnings come last
  // of all, so a wrong value takes precedence over a remark about how the line was read.
  if (clean() && aOptions.Contains(eoAddErr1) && !aOptions.Contains(eoNotErr1) && ErrorList.HasFatalError())
    takeRead(esFatal, true);
  if (clean()) {
    const double f = SelfDischMonthFrac(BattTempRef);
    // The parameter is a percentage and f a fraction: a limit of 10 is compared as 0.10, and f =
    // 0.12 is reported as 12.0.
    const double l = P(pi_SelfDischMonthMax, 10);
    if (f > l / 100) rec.SetError(efBTR_SelfDischRate_GT_Max, {}, ReStr(f * 100, 0, 1), ReStr(l, 0, 0));
  }
  if (clean() && aOptions.Contains(eoAddErr2) && !aOptions.Contains(eoNotErr1) && ErrorList.HasWarning())
    takeRead(esWarning, false);
  if (rec.HasErrorOrWarning())
    WriteLogMsg("Output Battery, IsUniversal = " + BoolStr(IsUniversal()) + "\r\nError = " + rec.EMessage, "TBattery",
                "Verfbattery", ltDev);
  return rec;
}

// Compares the product of X and Y at each later point with that of the first point, plus 1
// percent. A first point of 0.2 and 5000 gives 1000 and a limit of 1010, so 0.5 with 2000 passes
// and 0.5 with 2100 (1050) is refused. Points count from 1, and a profile with fewer than two has
// nothing to compare and returns no error.
tErrorRec TBattery::VerifNbCycleProfile() const {
  tErrorRec rec;
  const TProfile& p = *NbCycleMax;
  const int32_t n = p.NPtsEff;
  if (n < 2) return rec;
  const double e0 = p.P(1).X * p.P(1).Y * 1.01;
  for (int32_t k = 2; k <= n; ++k) {
    if (p.P(k).X * p.P(k).Y > e0) {
      rec.SetError(efBTR_NbCycleMonotonous, {}, ReStr(p.P(1).Y, 0, 0), ReStr(p.P(1).X, 0, 2));
      break;
    }
  }
  return rec;
}

}  // namespace tarvik
