// The check of a pumping system: the pump and its hydraulic circuit against the pre-sizing (heads and flows), and
// the PV module of the effective sub-array. Minor findings wait in a deferred record and are reported only when
// nothing more serious is found. The checks of the pump controller against the array run once the sub-array holds
// its pump controller.
#include <algorithm>
#include <cstdio>

#include "base/environment/params.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/system/system.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/log.h"

namespace tarvik {

namespace {

constexpr double kBarPerMetreOfWater = 0.0981;

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

tErrorRec TVariantChecks::VerifPumpingSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r, deferred;
  TSysteme* sys = fSource.System();
  TMainArray* a = fSource.PVArray();
  if (sys == nullptr || a == nullptr || a->NSubArrays() == 0) return r;
  const tErrOptions groups{eoParam1, eoParam2, eoParam3, eoParam4};
  if ((aOptions & groups).IsEmpty()) aOptions = groups;
  auto clear = [&r] { return r.HasNoErrorOrWarning(); };
  auto deferredClear = [&] { return clear() && deferred.HasNoErrorOrWarning(); };
  auto gated = [aErrCodeBeg](TErrorCode c) { return CheckRuns(aErrCodeBeg, c); };
  const TParams& p = GlobalParams();
  auto* pump = dynamic_cast<TPump*>(sys->Pump.get());
  const TSubArray& s = *a->SubArrayEff();

  if (aOptions.Contains(eoParam1)) {
    if (clear() && gated(ebSYP_PumpNotDefined) && (pump == nullptr || pump->IsNewObj() || sys->NomFPump.empty()))
      r.SetError(ebSYP_PumpNotDefined, aOptions);
    if (clear() && gated(efSYP_PumpInvalid) && pump != nullptr && (!pump->isModelValid() || pump->PumpModel == pmdNone))
      r.SetError(efSYP_PumpInvalid, aOptions);
    const bool pumpOk = pump != nullptr && pump->isModelValid() && pump->PumpModel != pmdNone;
    if (pumpOk) {
      const double headAt0 = sys->HeadTot(0, 0, true);
      const double headAtMax = sys->HeadTot(sys->FlowR_atMaxHead(0), 0, true);
      const int nSerie = sys->NPumpsWSerie, nParall = sys->NPumpsWParall;
      if (clear() && gated(efSYP_HeadMax_LT_HeadPumpMin) && nSerie == 1 && headAt0 < pump->Head_Min)
        r.SetError(efSYP_HeadMax_LT_HeadPumpMin, aOptions);
      if (clear() && gated(efSYP_NPumpsSeriesTooHigh) && nSerie > 1 && headAt0 < nSerie * pump->Head_Min)
        r.SetError(efSYP_NPumpsSeriesTooHigh, aOptions);
      if (clear() && gated(efSYP_HeadMin_GT_HeadPumpMax) && nSerie == 1 && headAtMax > pump->Head_Max)
        r.SetError(efSYP_HeadMin_GT_HeadPumpMax, aOptions, "(" + Fixed(pump->Head_Max / kBarPerMetreOfWater, 0) + "mW)",
                   "(" + Fixed(headAtMax / kBarPerMetreOfWater, 0) + "mW)");
      if (clear() && gated(efSYP_NPumpsSeriesTooLow) && nSerie > 1 && headAtMax > nSerie * pump->Head_Max)
        r.SetError(efSYP_NPumpsSeriesTooLow, aOptions);
      const double qp = sys->PumpsFMax(-1);
      const double qs = std::min(qp, sys->WellFlowRMax());
      const double hp = sys->HeadTot(qs, 0, true);
      const double qNom = sys->PreSizingFlowRNom;
      WriteLogMsg("Reference values for VerifPumpingSystem\r\nPreSizingHeadMax  = " +
                      Fixed(sys->PreSizingHeadMax / kBarPerMetreOfWater, 1) + " mWater acc. to presizing\r\nPreSizingFlowRNom = " +
                      Fixed(qNom, 1) + " m3/h, Presizing for proposed PNom\r\nlFlowPmp  = " + Fixed(qp, 1) +
                      " m3/h\r\nlFlowSyst = " + Fixed(qs, 1) + " m3/h\r\nlHeadPmp  = " + Fixed(hp / kBarPerMetreOfWater, 1) +
                      " mWater",
                  "TVCalcul", "VerifPumpingSystem", ltDev);
      // The flows need the system's pump model; without it the pump's flows are unknown, not zero.
      if (qNom > 0.1 && sys->PumpModel() != nullptr) {
        const double absMax = p.GetVal(pi_PmpFlowAbsMax, 4.0), absMin = p.GetVal(pi_PmpFlowAbsMin, 0.4);
        if (clear() && gated(efSYP_PmpFRStronglyOversized) && nParall == 1 && qp > qNom * absMax)
          r.SetError(efSYP_PmpFRStronglyOversized, aOptions);
        if (clear() && gated(efSYP_NPumpsParallTooHigh) && nParall > 1 && qp > qNom * absMax)
          r.SetError(efSYP_NPumpsParallTooHigh, aOptions);
        if (clear() && gated(efSYP_PmpFRStronglyUndersized) && nParall == 1 && qp < qNom * absMin)
          r.SetError(efSYP_PmpFRStronglyUndersized, aOptions);
        if (deferredClear() && gated(ewSYP_PmpFRSlightlyOversized) && qp > qNom * p.GetVal(pi_PmpFlowWrnMax, 1.5))
          deferred.SetError(ewSYP_PmpFRSlightlyOversized, aOptions);
        if (deferredClear() && gated(ewSYP_PmpFRSlightlyUndersized) && qp < qNom * p.GetVal(pi_PmpFlowWrnMin, 0.8))
          deferred.SetError(ewSYP_PmpFRSlightlyUndersized, aOptions);
      }
      if (deferredClear() && gated(ewSYP_Pump_Oversized_Drawdown) && sys->PmpSystLayout == plWell && qs < 0.9 * qp)
        deferred.SetError(ewSYP_Pump_Oversized_Drawdown, aOptions, Fixed(sys->SpecDrawDown, 2) + " mCE/m3/h, ");
    }
  }

  const TPVModule* m = s.PVModule.get();
  const bool noModule = m == nullptr || s.NomFPann.empty();
  if (aOptions.Contains(eoParam2) && clear() && gated(ebSAR_PVModuleNotDefined) && noModule)
    r.SetError(ebSAR_PVModuleNotDefined, aOptions);
  if (aOptions.Contains(eoParam4) && clear() && gated(ebSYP_PVModuleNotDefined) && noModule)
    r.SetError(ebSYP_PVModuleNotDefined, aOptions);
  if ((aOptions.Contains(eoParam2) || aOptions.Contains(eoParam4)) && m != nullptr) {
    if (clear() && gated(efSAR_PVModuleInvalid) && !s.NomFPann.empty() && (m->IsNewObj() || !m->IsValidModel()))
      r.SetError(efSAR_PVModuleInvalid, aOptions);
    if (clear() && gated(efSAR_PVModuleSizesNotDef) && m->ModuleAreaEff() < 0.01)
      r.SetError(efSAR_PVModuleSizesNotDef, aOptions);
  }

  if (clear() && deferred.HasErrorOrWarning()) r = deferred;
  sys->SetWarning(false);
  sys->SetFatalError(false);
  r.EState = sys->GetModifVal() & 0xFFu;
  const tErrorSeverity sev = r.GetSeverity();
  if (sev == esWarning) {
    r.SetWarning();
    sys->SetWarning(true);
  } else if (sev >= esSerious) {
    r.SetFatalError();
    sys->SetFatalError(true);
  }
  return r;
}

}  // namespace tarvik
