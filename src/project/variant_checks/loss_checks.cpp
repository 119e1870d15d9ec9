// Checks of the detailed losses (DC wiring resistance, MV and HV transformers), the loss parameters left at their
// defaults, and the plausibility of stored results.
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array_settings/array_ac_values.h"
#include "project/system/system.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "util/tags/units_display.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

bool Missing(double v) { return v < 1e-9; }

// "SubArray "<name>"" followed by aTail and the translated key.
std::string SubArrayName(const TSubArray& aSubArray, const char* aTail, const char* aKey) {
  return T("SubArray", toCapital) + " \"" + aSubArray.Comment + "\"" + aTail + T(aKey, toCapital);
}

// Power text of the transformer checks: the value (kW) in the display unit chosen once for the power per MV
// transformer, so that every power of the findings reads in the same unit.
std::string PowerText(double aKW, const tUnitsAff& aUnit) { return UnitsAffFormat(aKW, aUnit, true); }

// Iron (else resistive) loss fraction of an MV transformer at the reference power per transformer: the array's
// global one (aSub null) or a sub-array's own. Without a reference power (components not computable), the fraction
// relative to the transformer's own power: the data sheets' losses over its nominal power, or the fraction entered.
double MVFraction(const TArrayAC& aAC, const TSubArrayAC* aSub, bool aIron) {
  const bool reference =
      aSub != nullptr ? GetPAC_Ref(aAC, *aSub) > 1e-9 : aAC.GetPAC_Ref() > 1e-9 && aAC.MVNbTransfos > 0;
  if (reference) {
    if (aSub != nullptr) return aIron ? GetMVTrfIronLossFrac(aAC, *aSub) : GetMVTrfResLossFrac(aAC, *aSub);
    return aIron ? aAC.GetMVTrfIronLossFrac() : aAC.GetMVTrfResLossFrac();
  }
  const double nom = aSub != nullptr ? aSub->MVTrfDSNomPower : aAC.MVTrfDSNomPower;
  if (aAC.MVTrfFromDataSheets && nom > 1) {
    const double loss = aSub != nullptr ? (aIron ? aSub->MVTrfDSIronLoss : aSub->MVTrfDSCopperLoss)
                                        : (aIron ? aAC.MVTrfDSIronLoss : aAC.MVTrfDSCopperLoss);
    return loss / nom;
  }
  if (aSub != nullptr) return aIron ? aSub->MVTrfIronLossFrac : aSub->MVTrfResLossFrac;
  return aIron ? aAC.MVTrfIronLossFrac : aAC.MVTrfResLossFrac;
}

}  // namespace

tErrorRec TVariantChecks::VerifTransfos(tErrOptions aOptions) {
  tErrorRec r;
  TMainArray* a = fSource.PVArray();
  const TSysteme* sys = fSource.System();
  if (a == nullptr || sys == nullptr || sys->SystemType != stGrid || a->NSubArrays() == 0 ||
      a->SubArray(1)->NomFInverter.empty())
    return r;
  const TParams& p = GlobalParams();
  auto clean = [&r] { return r.HasNoErrorOrWarning(); };
  const bool several = a->NSubArrays() > 1;

  // 1. Wiring resistance far too high.
  const double wTooHigh = p.GetVal(pi_RWiringTooHighAbs, 30);
  for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
    const TSubArray& sa = *a->SubArray(i);
    if (sa.RSCablagePC <= wTooHigh) continue;
    const std::string who = several ? T("Subarray", toCapital) + "  #" + std::to_string(i) + ": " : std::string();
    r.SetError(efLSS_RwiringVeryHigh, {}, who, Fixed(sa.RSCablagePC, 0) + " % STC");
  }
  const int32_t mvGlob = a->HasMVTransfoGlob();
  const bool hv = a->IsHVTransfoDefined();
  const bool dataSheets = a->IsMVTrfFromDataSheets();
  // 2. The HV grid voltage below the MV voltage.
  if (clean() && mvGlob > 0 && hv && a->VAC_Trf_MV > a->VAC_Trf_HV) r.SetError(efTRF_DefineGridVoltage, aOptions);
  // 3. Data-sheet values missing.
  if (clean() && a->IsMVTransfoDefined() && dataSheets &&
      (Missing(a->MVTrfDSNomPower) || Missing(a->MVTrfDSIronLoss) || Missing(a->MVTrfDSCopperLoss)))
    r.SetError(efTRF_UndefDataSheets, {}, T("MVTransformer", toCapital) + " :");
  for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
    const TSubArray& sa = *a->SubArray(i);
    if (sa.IsMVTransfoDefined() && dataSheets &&
        (Missing(sa.MVTrfDSNomPower) || Missing(sa.MVTrfDSIronLoss) || Missing(sa.MVTrfDSCopperLoss)))
      r.SetError(efTRF_UndefDataSheets, {}, SubArrayName(sa, " ", "MVtransformer") + " :");
  }
  if (clean() && hv && (Missing(a->HVTrfDSNomPower) || Missing(a->HVTrfDSIronLoss) || Missing(a->HVTrfDSCopperLoss)))
    r.SetError(efTRF_UndefDataSheets, {}, T("HVtransformer", toCapital) + ": ");
  // 4. Transformers in the sub-arrays: every sub-array has one.
  if (clean() && mvGlob == 2) {
    for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
      const TSubArray& sa = *a->SubArray(i);
      if (sa.IsMVTransfoDefined()) continue;
      r.SetError(efTRF_MVTrfInAllSubArrays, {}, sa.Comment);
      break;
    }
  }
  const double pInvAC = a->PNomInvAC();
  const int32_t nTrf = std::max(a->MVNbTransfos, 1);
  const double pT = pInvAC / nTrf;
  const double gridLim = sys->UsesPowerLimGrid() ? sys->PLimGrid : 1000000.0;
  tUnitsAff powerUnit;
  UnitsAffByThresholds(powerUnit, pT, uikW, 10, 100, 1000, 10000, 100000, 1000000);
  // 5. Undersized transformer. The array's AC reference values are brought up to date first: the wiring texts read
  // after the check take them (phase kinds, reference power, voltages and currents).
  const TArrayAC ac = InitValuesAC_Ref(*a);
  if (clean()) {
    const double u = 1.0 - p.GetVal(pi_TrfLimUnderSizing, 5) / 100.0;
    std::string name, suffix;
    double pRef = 0;
    bool capped = false;
    if (a->IsMVTransfoDefined() && dataSheets) {
      pRef = pT;
      if (pRef > gridLim / nTrf) {
        pRef = gridLim / nTrf;
        capped = true;
      }
      if (a->MVTrfDSNomPower < pRef * u) {
        name = T("MVTransfo", toCapital) + ": ";
        if (nTrf > 1) suffix = "/ " + T("Transfo", toCapital) + ": ";
      }
    } else if (mvGlob == 2 && dataSheets) {
      for (int32_t i = 1; i <= a->NSubArrays() && name.empty(); ++i) {
        const TSubArray& sa = *a->SubArray(i);
        if (!sa.IsMVTransfoDefined()) continue;
        const double share = pInvAC > 1e-9 ? sa.PNomInvAC() / pInvAC : 0.0;
        double ps = sa.PNomInvAC();
        // Any sub-array capped on the way makes the finding grid-limited, not only the one named.
        if (ps > gridLim * share) {
          ps = gridLim * share;
          capped = true;
        }
        if (sa.MVTrfDSNomPower < ps * u) {
          name = SubArrayName(sa, ", ", "MVTransfo") + ": ";
          pRef = ps;
        }
      }
    } else if (hv) {
      pRef = pInvAC;
      if (pRef > gridLim) {
        pRef = gridLim;
        capped = true;
      }
      if (a->HVTrfDSNomPower < pRef * u) name = T("HVtransfo", toCapital) + ": ";
    }
    if (!name.empty())
      r.SetError(capped ? efTRF_PnomTrf_LT_GridLim : efTRF_PnomTrf_LT_PNomAC, {}, name,
                 PowerText(pRef, powerUnit) + suffix);
  }
  // 6. Oversized transformer.
  if (clean()) {
    const double o = 1.0 + p.GetVal(pi_TrfLimOverSizing, 100) / 100.0;
    if (a->IsMVTransfoDefined() && dataSheets) {
      if (a->MVTrfDSNomPower > pT * o)
        r.SetError(efTRF_PnomTrf_GT_PNomAC, {}, T("MVTransfo", toCapital) + ": ", PowerText(pT, powerUnit));
    } else if (mvGlob == 2 && dataSheets) {
      for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
        const TSubArray& sa = *a->SubArray(i);
        if (sa.IsMVTransfoDefined() && sa.MVTrfDSNomPower > sa.PNomInvAC() * o)
          r.SetError(efTRF_PnomTrf_GT_PNomAC, {}, SubArrayName(sa, ", ", "MVTransfo") + ": ",
                     PowerText(sa.PNomInvAC(), powerUnit));
      }
    } else if (hv && a->HVTrfDSNomPower > pInvAC * o) {
      r.SetError(efTRF_PnomTrf_GT_PNomAC, {}, T("HVtransfo", toCapital) + ": ", PowerText(pInvAC, powerUnit));
    }
  }
  // 7 and 8. Iron and resistive loss fractions outside their plausible range. The MV fractions are those the
  // model uses: at the reference power, and taken from the data sheets when the transformer is described by them.
  auto lossCheck = [&](TErrorCode aCode, double aMaxParam, bool aIron) {
    if (!clean()) return;
    const double bound = aMaxParam * 0.01;
    auto wrong = [bound](double f) { return f < 0 || f > bound; };
    auto arg2 = [&](double f) {
      if (aIron) return std::string();
      if (f < -100) return "(" + T("N_A") + ")";
      return "(" + Fixed(f * 100, 1) + " " + TUnits::UName(uiPCent) + ")";
    };
    if (a->IsMVTransfoDefined()) {
      const double f = MVFraction(ac, nullptr, aIron);
      if (wrong(f)) r.SetError(aCode, {}, T("MVtransfo", toCapital) + ": ", arg2(f));
    } else if (mvGlob == 2) {
      for (int32_t i = 1; i <= a->NSubArrays() && clean(); ++i) {
        const TSubArray& sa = *a->SubArray(i);
        if (!sa.IsMVTransfoDefined() || static_cast<size_t>(i) > ac.SubArrays.size()) continue;
        const double f = MVFraction(ac, &ac.SubArrays[static_cast<size_t>(i - 1)], aIron);
        if (wrong(f)) r.SetError(aCode, {}, SubArrayName(sa, ", ", "MVtransfo") + ": ", arg2(f));
      }
    } else if (hv && (!aIron || a->HVTrfDSNomPower > 0)) {
      const double f = a->HVTrfDSNomPower > 1e-9 ? (aIron ? a->HVTrfDSIronLoss : a->HVTrfDSCopperLoss) / a->HVTrfDSNomPower
                                                  : -9999.0;
      if (wrong(f)) r.SetError(aCode, {}, T("HVtransfo", toCapital) + ": ", arg2(f));
    }
  };
  lossCheck(efTRF_TrfIronLoss, p.GetVal(pi_TrfIronLossFracMax, 1), true);
  lossCheck(efTRF_TrfResLoss, p.GetVal(pi_TrfResLossFracMax, 5), false);
  return r;
}

tErrorRec TVariantChecks::VerifLosses(tErrOptions aOptions) {
  tErrorRec r = VerifTransfos(aOptions);
  TMainArray* a = fSource.PVArray();
  const TSysteme* sys = fSource.System();
  if (r.HasNoErrorOrWarning() && a != nullptr) {
    const TParams& p = GlobalParams();
    const double wrn = p.GetVal(pi_RWiringTooHighWrn, 8);
    const bool several = a->NSubArrays() > 1;
    for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
      const TSubArray& sa = *a->SubArray(i);
      if (sa.RSCablagePC <= wrn) continue;
      const std::string who = several ? T("Subarray", toCapital) + " #" + std::to_string(i) + ": " : std::string();
      r.SetError(ewLSS_RwiringSlightlyHigh, {}, who, Fixed(sa.RSCablagePC, 1) + " " + TUnits::UName(uiPCent));
      break;
    }
    if (r.IsEmpty() && a->IsHVTransfoDefined() && a->VAC_Trf_HV < 3 * a->VAC_Trf_MV) r.SetError(ewTRF_GridVoltIrrealist);
    if (r.IsEmpty() && sys != nullptr && sys->SystemType == stGrid && a->HasMVTransfoGlob() == 2 && a->NSubArrays() > 1) {
      // Compared as the model uses them: the data sheets when the transformers are described by them, else the
      // loss fractions (values left in the unused description do not count).
      const TSubArray& first = *a->SubArray(1);
      for (int32_t i = 2; i <= a->NSubArrays(); ++i)
        if (!a->SubArray(i)->IsEqualMVTransfo(first)) {
          r.SetError(eiTRF_MVTrfIdenticalInSA, {}, a->SubArray(i)->Comment);
          break;
        }
    }
  }
  const uint32_t custom = isLossParamsDefault(0xFFFFFFFFu);
  if (r.HasNoErrorOrWarning() && custom == 0) {
    r.SetError(eiLSS_AllLossesDefault);
    switch (fSource.SystemKind()) {
      case skNoShadings: case skSeasonalTilt: case skUnlimSheds: case skUnlimSunShields: case skSheds:
      case skShedSingle: case skShedsGround: case skShedsHill: case skShedsBuilding: case skDomes: case skTracking:
      case skBackTracking: case skTrackSingle: case skBackTrackSingle:
        r.EMessage += "\r\n" + GetErrorMessage(eiLSS_CheckUcValue);
        break;
      default: break;
    }
  }
  const tErrorSeverity s = r.GetSeverity();
  if (s == esWarning) r.SetWarning();
  else if (s >= esFatal) r.SetFatalError();
  else if (custom != 0) r.SetLEDOn();
  else r.SetNotSignificant();
  return r;
}

uint32_t TVariantChecks::isLossParamsDefault(uint32_t aParam) {
  uint32_t d = 0;
  TMainArray* a = fSource.PVArray();
  const TSysteme* sys = fSource.System();
  const TParams& p = GlobalParams();
  auto want = [aParam](int bit) { return ((aParam >> bit) & 1u) != 0; };
  auto set = [&d](int bit) { d |= 1u << bit; };
  auto differs = [](double x, double y) { return std::fabs(x - y) > 0.1; };
  if (a != nullptr) {
    if (want(0) && (differs(a->KTh, p.GetVal(pi_HeatLossSemi, 20)) || differs(a->KThVent, p.GetVal(pi_HeatLossWind, 0))))
      set(0);
    for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
      TSubArray& sa = *a->SubArray(i);
      const bool validModule = sa.PVModule && sa.PVModule->IsValidModel();
      if (want(1) && validModule) {
        // As the run takes it: a resistance left from another size of the array is not the user's loss.
        const double w = sa.WiringLossPCOfSimul();
        if (std::fabs(w) > 1e-9 && differs(w, p.GetVal(pi_WiringLossDef, 1.5))) set(1);
      }
      if (want(4) && sa.PVModule && !sa.CalculBit(sa_bits::kDefaultPQuality)) {
        // The module's default quality loss is what the sub-array answers with its default flag on.
        const double stored = sa.PQualityModP;
        sa.SetCalculBit(sa_bits::kDefaultPQuality, true);
        const double def = sa.GetPQualityModP();
        sa.SetCalculBit(sa_bits::kDefaultPQuality, false);
        sa.PQualityModP = stored;
        if (differs(def, stored)) set(4);
      }
      if (want(5) && (sa.Calcul2Bit(sa_bits::kLIDDefault) || std::fabs(sa.LIDLoss) > 1e-9)) set(5);
      if (want(6) && a->IsLightSoakingDefined() && !sa.Calcul2Bit(sa_bits::kLightSoakDefault)) set(6);
      if (want(7) && differs(sa.MPPMismatchDefault(), sa.PMismMPP)) set(7);
      if (want(13) && !sa.UsesIAMModule()) set(13);
    }
    if (want(2) && a->IsResACDefined()) set(2);
    if (want(3) && a->IsMVTransfoDefined()) set(3);
    // The array holds its soiling loss as a fraction; the threshold is a tenth of a percent.
    if (want(12) && differs(a->SoilingLoss * 100.0, 0)) set(12);
    if (want(15) && a->UsesDegradation()) set(15);
    if (want(17) && a->UsesFSSpectralCorr()) set(17);
  }
  if (sys != nullptr) {
    if (want(14) && (differs(sys->AuxPower_Const, 0) || differs(sys->AuxPower_CThresh, 0) ||
                     differs(sys->AuxPower_Pout, 0) || differs(sys->AuxPower_Night, 0)))
      set(14);
    if (want(16) && sys->UnavFraction > 0.1) set(16);
  }
  return d & aParam;
}

tErrorRec TVariantChecks::VerifSimulResults(tErrOptions) {
  tErrorRec r;
  if (!fSource.IsSimulationDone()) return r;
  TDate first, last;
  if (fSource.ResultPeriod(first, last)) {
    if (TDateHourDiff(last, first) < kMinSimulatedHours || TDateDayDiff(last, first) > 366) {
      r.SetError(efSIM_InvalidDates, {}, DateStr(first, "dd/mm/yy hh:nn"), DateStr(last, "dd/mm/yy hh:nn"));
      return r;
    }
  }
  for (int i = 0; i < 5; ++i) {
    const tErrorRec b = fSource.ResultBalance(i);
    if (!b.HasErrorOrWarning()) continue;
    r.SetError(ewSIM_ResultsIncoherency);
    r.EMessage += "  " + b.EMessage;
    r.EContext = b.EContext.empty() ? GetErrorMessage(eiSIM_ContactTarvik) : b.EContext;
    r.EAdvice = b.EAdvice;
    break;
  }
  return r;
}

}  // namespace tarvik
