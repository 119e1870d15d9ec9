// The check of a pumping system: the pump and its hydraulic circuit against the pre-sizing (heads and flows), the
// pump against the controller's strategy and the buffer battery, the PV module of the effective sub-array, and the
// array against the pump (direct coupling) or the controller's converter. Minor findings wait in a deferred record
// and are reported only when nothing more serious is found.
#include <algorithm>
#include <cstdio>

#include "base/environment/params.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array_settings/controller_settings.h"
#include "project/system/system.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/log.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Compares a variant's pump, array and controller in a fixed sequence and returns one finding in a
// tErrorRec. The options pick the blocks: eoParam1 runs the pump and hydraulic tests, eoParam2 the
// module, controller and electrical matching, eoParam4 the module test under a system code. A test
// that writes to the result first requires it to be still without error or warning, so the order
// of the tests is their priority. The eoParam1 block also sets the strategy that the battery
// sizing at the end of eoParam2 reads, so the two cannot be swapped. Last, the finding's severity
// is copied into the system's own warning and fatal flags.
constexpr double kBarPerMetreOfWater = 0.0981;

// Rounds to the given number of decimals, so Fixed(47.6, 0) gives "48". snprintf cuts a text that
// would not fit the buffer.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

// Returns an empty record, with the system's flags untouched, when there is no system, no array or
// no sub-array. Otherwise both the record's state and the system's flags are rewritten at the end.
tErrorRec TVariantChecks::VerifPumpingSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r, deferred;
  TSysteme* sys = fSource.System();
  TMainArray* a = fSource.PVArray();
  if (sys == nullptr || a == nullptr || a->NSubArrays() == 0) return r;
  const tErrOptions groups{eoParam1, eoParam2, eoParam3, eoParam4};
  // A call that names none of the four groups gets them all; its other option flags are dropped in
  // that case, because aOptions is replaced and not extended.
  if ((aOptions & groups).IsEmpty()) aOptions = groups;
  auto clear = [&r] { return r.HasNoErrorOrWarning(); };
  // The deferred record holds one finding at most: the first to arrive blocks the later ones, and
  // any error or warning in r blocks them too.
  auto deferredClear = [&] { return clear() && deferred.HasNoErrorOrWarning(); };
  auto gated = [aErrCodeBeg](TErrorCode c) { return CheckRuns(aErrCodeBeg, c); };
  const TParams& p = GlobalParams();
  auto* pump = dynamic_cast<TPump*>(sys->Pump.get());
  TSubArray& s = *a->SubArrayEff();

  // The pump controller of the effective sub-array (the system's strategy is that of the first sub-array's).
  auto* ctl = dynamic_cast<TPmpController*>(s.Controller.get());
  const auto* firstCtl = dynamic_cast<const TPmpController*>(a->SubArray(1)->Controller.get());
  // Done before any field of ctl is read, since the call takes the controller by non-const
  // reference and may change what the tests below see.
  if (ctl != nullptr) SetSystem_to_PmpController(s, *ctl);
  // Stays rpNone until the eoParam1 block reads it from the first sub-array, which needs a valid
  // pump and a result still clear.
  tTypeRegulPmp strategy = rpNone;

  if (aOptions.Contains(eoParam1)) {
    // The null test must stay ahead of IsNewObj, which dereferences the pump.
    if (clear() && gated(ebSYP_PumpNotDefined) &&
        (fSource.VariantModifBit(9) || pump == nullptr || pump->IsNewObj() || sys->NomFPump.empty()))
      r.SetError(ebSYP_PumpNotDefined, aOptions);
    if (clear() && gated(efSYP_PumpInvalid) && pump != nullptr && (!pump->isModelValid() || pump->PumpModel == pmdNone))
      r.SetError(efSYP_PumpInvalid, aOptions);
    // Evaluated apart from the result: with a usable pump model the block below is entered, and
    // its reference values logged, even when an error has already been found.
    const bool pumpOk = pump != nullptr && pump->isModelValid() && pump->PumpModel != pmdNone;
    if (pumpOk) {
      if (clear()) {
        // Called with empty options and ecNone, so the caller's options and starting code do not
        // narrow the hydraulic check.
        const tErrorRec hydro = sys->VerifHydroCircuit({}, ecNone);
        if (hydro.HasErrorOrWarning()) r = hydro;
      }
      if (clear()) {
        strategy = firstCtl != nullptr ? firstCtl->TypeRegulPmp : rpNone;
        const tErrorRec choice = sys->VerifPmpControlChoice(strategy, {}, ecNone);
        const tErrorSeverity sev = choice.GetSeverity();
        // A warning about the control choice only waits in the deferred record, whereas a fatal or
        // blocking finding becomes the result and stops the tests that follow.
        if (sev == esWarning && deferred.HasNoErrorOrWarning())
          deferred = choice;
        else if (sev == esFatal || sev == esBlocking)
          r = choice;
      }
      auto* batt = dynamic_cast<TBattery*>(sys->Batterie.get());
      // Pumps on a buffer battery need the battery: without one the run would pump nothing at all.
      if (clear() && gated(ebSYB_BatteryNotDefined) && strategy == rpBatteryBuff && !sys->UsesBattery())
        r.SetError(ebSYB_BatteryNotDefined, aOptions);
      // On the battery the pumps run at its voltage: a pump without a converter of its own needs its current at a
      // voltage, as in direct coupling, or the run would draw nothing from the battery.
      if (clear() && gated(efPCL_PumpWithoutIVCurve) && strategy == rpBatteryBuff && pump->IntegrPCU == cvNone &&
          !pump->IsI_UDefined(true))
        r.SetError(efPCL_PumpWithoutIVCurve, aOptions);
      const double uNom = pump->UElecNom();
      // The battery voltage is the technology's nominal value times the batteries in series. For
      // 48 V the accepted pump voltage runs from 33.6 V to 62.4 V, so a 24 V pump is refused.
      // Without a battery object the test is skipped.
      if (clear() && gated(efSYP_BattVoltageError) && strategy == rpBatteryBuff && uNom > 1.1 && batt != nullptr) {
        const double vb = batt->VNomBattTechn(batt->BattTechnol) * sys->NBattSerie;
        if (uNom > 1.3 * vb || uNom < 0.7 * vb)
          r.SetError(efSYP_BattVoltageError, aOptions, Fixed(uNom, 0) + UName_V());
      }
      // Both comparisons rely on the order of the enumerations: motor types from mtACMono upwards
      // need a controller type from rpMPPT_ACInv upwards. A missing controller fails as well.
      if (clear() && gated(efSYP_DCACInvRequired) && pump->MotorType >= mtACMono &&
          (ctl == nullptr || ctl->TypeRegulPmp < rpMPPT_ACInv))
        r.SetError(efSYP_DCACInvRequired, aOptions);
      const double headAt0 = sys->HeadTot(0, 0, true);
      const double headAtMax = sys->HeadTot(sys->FlowR_atMaxHead(0), 0, true);
      const int nSerie = sys->NPumpsWSerie, nParall = sys->NPumpsWParall;
      const std::string metre = TUnits::UName(uimeterW);
      // The head limits come in pairs, one code for a single pump and one for pumps in series,
      // where the limit is multiplied by their number. With three in series and Head_Min at 2 bar,
      // a head of 5 bar at zero flow is below the 6 bar needed.
      if (clear() && gated(efSYP_HeadMax_LT_HeadPumpMin) && nSerie == 1 && headAt0 < pump->Head_Min)
        r.SetError(efSYP_HeadMax_LT_HeadPumpMin, aOptions);
      if (clear() && gated(efSYP_NPumpsSeriesTooHigh) && nSerie > 1 && headAt0 < nSerie * pump->Head_Min)
        r.SetError(efSYP_NPumpsSeriesTooHigh, aOptions);
      // Heads are compared in bar and turned into metres of water only for the message: 9.81 bar
      // is shown as 100.
      if (clear() && gated(efSYP_HeadMin_GT_HeadPumpMax) && nSerie == 1 && headAtMax > pump->Head_Max)
        r.SetError(efSYP_HeadMin_GT_HeadPumpMax, aOptions, "(" + Fixed(pump->Head_Max / kBarPerMetreOfWater, 0) + metre + ")",
                   "(" + Fixed(headAtMax / kBarPerMetreOfWater, 0) + metre + ")");
      if (clear() && gated(efSYP_NPumpsSeriesTooLow) && nSerie > 1 && headAtMax > nSerie * pump->Head_Max)
        r.SetError(efSYP_NPumpsSeriesTooLow, aOptions);
      const double qp = sys->PumpsFMax(-1);
      // The system's flow is the pumps' flow, capped by what the well can give; the drawdown test
      // below compares the two.
      const double qs = std::min(qp, sys->WellFlowRMax());
      const double hp = sys->HeadTot(qs, 0, true);
      const double qNom = sys->PreSizingFlowRNom;
      WriteLogMsg("Reference values for VerifPumpingSystem\r\nPreSizingHeadMax  = " +
                      Fixed(sys->PreSizingHeadMax / kBarPerMetreOfWater, 1) + " mWater acc. to presizing\r\nPreSizingFlowRNom = " +
                      Fixed(qNom, 1) + " m3/h, Presizing for proposed PNom\r\nlFlowPmp  = " + Fixed(qp, 1) +
                      " m3/h  (PumpsFMax (-1), acc. to HeadTot(FlowR)\r\nlFlowSyst = " + Fixed(qs, 1) +
                      " m3/h,  Drawdown limit if necessary\r\nlHeadPmp  = " + Fixed(hp / kBarPerMetreOfWater, 1) +
                      " mWater  (Systeme.HeadTot from FlowSyst)",
                  "TVCalcul", "VerifPumpingSystem", ltDev);
      // The flows need the system's pump model; without it the pump's flows are unknown, not zero.
      if (qNom > 0.1 && sys->PumpModel() != nullptr) {
        // With the values written here and a pre-sizing flow of 10 m3/h, a pump flow below 4 or
        // above 40 is an error, and one below 8 or above 15 a deferred warning.
        const double absMax = p.GetVal(pi_PmpFlowAbsMax, 4.0), absMin = p.GetVal(pi_PmpFlowAbsMin, 0.4);
        if (clear() && gated(efSYP_PmpFRStronglyOversized) && nParall == 1 && qp > qNom * absMax)
          r.SetError(efSYP_PmpFRStronglyOversized, aOptions);
        if (clear() && gated(efSYP_NPumpsParallTooHigh) && nParall > 1 && qp > qNom * absMax)
          r.SetError(efSYP_NPumpsParallTooHigh, aOptions);
        if (clear() && gated(efSYP_PmpFRStronglyUndersized) && nParall == 1 && qp < qNom * absMin)
          r.SetError(efSYP_PmpFRStronglyUndersized, aOptions);
        // Needs no upper bound: a strong oversizing reported just above has already made
        // deferredClear false.
        if (deferredClear() && gated(ewSYP_PmpFRSlightlyOversized) && qp > qNom * p.GetVal(pi_PmpFlowWrnMax, 1.5))
          deferred.SetError(ewSYP_PmpFRSlightlyOversized, aOptions);
        if (deferredClear() && gated(ewSYP_PmpFRSlightlyUndersized) && qp < qNom * p.GetVal(pi_PmpFlowWrnMin, 0.8))
          deferred.SetError(ewSYP_PmpFRSlightlyUndersized, aOptions);
      }
      // Fires when the well holds back more than a tenth of the pumps' flow: with 10 m3/h from the
      // pumps and a limit of 8, qs is 8, below 9.
      if (deferredClear() && gated(ewSYP_Pump_Oversized_Drawdown) && sys->PmpSystLayout == plWell && qs < 0.9 * qp)
        deferred.SetError(ewSYP_Pump_Oversized_Drawdown, aOptions, Fixed(sys->SpecDrawDown, 2) + " mCE/m3/h, ");
    }
  }

  const TPVModule* m = s.PVModule.get();
  const bool noModule = m == nullptr || s.NomFPann.empty();
  // The same missing module is reported under a sub-array code or a system code. When both groups
  // are asked for, this one comes first and takes precedence.
  if (aOptions.Contains(eoParam2) && clear() && gated(ebSAR_PVModuleNotDefined) && noModule)
    r.SetError(ebSAR_PVModuleNotDefined, aOptions);
  if (aOptions.Contains(eoParam4) && clear() && gated(ebSYP_PVModuleNotDefined) && noModule)
    r.SetError(ebSYP_PVModuleNotDefined, aOptions);
  if ((aOptions.Contains(eoParam2) || aOptions.Contains(eoParam4)) && m != nullptr) {
    // The file name must be set here, so that a module never chosen is not called invalid, even if
    // the test for a missing one was gated off.
    if (clear() && gated(efSAR_PVModuleInvalid) && !s.NomFPann.empty() && (m->IsNewObj() || !m->IsValidModel()))
      r.SetError(efSAR_PVModuleInvalid, aOptions);
    if (clear() && gated(efSAR_PVModuleSizesNotDef) && m->ModuleAreaEff() < 0.01)
      r.SetError(efSAR_PVModuleSizesNotDef, aOptions);
  }

  if (aOptions.Contains(eoParam2)) {
    if (clear() && gated(ebSYP_ControllerNotDefined) && (ctl == nullptr || ctl->TypeRegulPmp == rpNone))
      r.SetError(ebSYP_ControllerNotDefined, aOptions);
    TPVModule* mod = s.PVModule.get();
    if (mod != nullptr && mod->IsValidModel() && ctl != nullptr && pump != nullptr) {
      const TPVModule::TProjectDesign design = fSource.ProjectDesign();
      // Updates the module for the project's design conditions, and has to come before its
      // operating voltages and currents are read just below.
      mod->MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC(), &design);
      const double up = pump->UNom_Oper;
      const double ip = pump->IElecNom() * sys->NPumpsEParall;
      // Power adds up over all pumps: 2 in series by 3 in parallel at 1000 W each give 6000 W.
      const double pp = pump->PElecMax(-1, false, false) * sys->NPumpsESerie * sys->NPumpsEParall;
      const double va = mod->VMppOper * s.NModSerie;
      const double vt = mod->VmppTMin * s.NModSerie;
      const double ia = mod->IMppOper * s.NStringCh;
      const double voc = mod->VocMax * s.NModSerie;
      // Does the gating itself, so callers pass only the physical condition. The order of the
      // calls decides which slight finding is kept.
      auto deferredSet = [&](TErrorCode aCode, const std::string& a1 = {}, const std::string& a2 = {}) {
        if (deferredClear() && gated(aCode)) deferred.SetError(aCode, aOptions, a1, a2);
      };
      if (ctl->IsDirectCoupling()) {
        // For a pump voltage of 100 V, the values here make an array below 92 V or above 160 V an
        // error, and one below 97 V or above 130 V a warning.
        if (clear() && gated(efSYP_VArrayStronglyUndersized) && va < up * p.GetVal(pi_PmpVArrAbsMin, 0.92))
          r.SetError(efSYP_VArrayStronglyUndersized, aOptions);
        if (clear() && gated(efSYP_VArrayStronglyOversized) && va > up * p.GetVal(pi_PmpVArrAbsMax, 1.6))
          r.SetError(efSYP_VArrayStronglyOversized, aOptions);
        // The current band is not centred on the pump: at 10 A, errors start below 9 A and above
        // 30 A, warnings below 11 A and above 18 A. An array giving exactly 10 A is therefore
        // warned about.
        if (clear() && gated(efSYP_IArrayStronglyUndersized) && ia < ip * p.GetVal(pi_PmpIArrAbsMin, 0.9))
          r.SetError(efSYP_IArrayStronglyUndersized, aOptions);
        if (clear() && gated(efSYP_IArrayStronglyOversized) && ia > ip * p.GetVal(pi_PmpIArrAbsMax, 3.0))
          r.SetError(efSYP_IArrayStronglyOversized, aOptions);
        // This one warning goes to the result itself, ahead of the deferred ones.
        if (deferredClear() && gated(ewSYP_VArraySlightlyUndersized) && va < up * p.GetVal(pi_PmpVArrWrnMin, 0.97))
          r.SetError(ewSYP_VArraySlightlyUndersized, aOptions);
        if (va > up * p.GetVal(pi_PmpVArrWrnMax, 1.3)) deferredSet(ewSYP_VArraySlightlyOversized);
        if (ia < ip * p.GetVal(pi_PmpIArrWrnMin, 1.1)) deferredSet(ewSYP_IArraySlightlyUndersized);
        if (ia > ip * p.GetVal(pi_PmpIArrWrnMax, 1.8)) deferredSet(ewSYP_IArraySlightlyOversized);
      } else if (ctl->Converter && !s.UsesUniversalController()) {
        const TConverter& c = *ctl->Converter;
        // Converted from kW to W and summed over the converters, to be comparable with pp: two of
        // 2.2 kW give 4400 W.
        const double pc = c.PNomConv * 1000.0 * s.NInverter;
        WriteLogMsg("Reference values for VerifPumpingSystem\r\nlVArrayOper   = " + Fixed(va, 1) +
                        " V  (at TOper = 50\u00b0C, not TOperMax)\r\nlVArrayTMin   = " + Fixed(vt, 1) +
                        " V  (at ProjectGlob.TOperMin = 20\u00b0C)\r\nlArrayCurrent = " + Fixed(ia, 1) +
                        " A\r\nlPNomConv     = " + Fixed(pc, 0) + " W  (converter)\r\nlPumpVoltage  = " + Fixed(up, 1) +
                        " V  (from Pump.UNom_Oper)\r\nlPumpCurrent  = " + Fixed(ip, 1) +
                        " A  (from Pump.IElecNom)\r\nlPumpMaxPower = " + Fixed(pp, 1) + " W  (from  PNom_HMin/HNom/HMax)",
                    "TVCalcul", "VerifPumpingSystem", ltDev);
        // A converter in neither mode skips the operating voltage tests but still gets the
        // absolute voltage and power tests.
        const bool mppt = c.ModeOper == cvMPPT, dcdc = c.ModeOper == cvDCDC;
        const std::string tMin = Fixed(design.DesignTempMin, 0) + " \u00b0C ";
        const std::string tOperMin = Fixed(design.TempOperMin, 0) + " \u00b0C ";
        const std::string tOper = Fixed(design.TempOper, 0) + " \u00b0C ";
        const std::string vaText = "(" + Fixed(va, 0) + " V)";
        const std::string vNomText = "(" + Fixed(c.VmppNom, 0) + " V).";
        const double vsMax = mod->VSMax(&design);
        if (clear() && gated(efSAB_VOCTMin_GT_VAbsMax) && voc > c.VAbsMax)
          r.SetError(efSAB_VOCTMin_GT_VAbsMax, aOptions, tMin);
        // A module limit of 1 V or less counts as not given, and the comparison is skipped.
        if (clear() && gated(efSAB_VOCTMin_GT_VMaxModule) && vsMax > 1 && voc > vsMax)
          r.SetError(efSAB_VOCTMin_GT_VMaxModule, aOptions, tMin, " (i.e. V=" + Fixed(vsMax, 0) + " V)");
        // The upper MPPT limit is tested with vt, the voltage at the lowest operating temperature,
        // and the lower one with va. At VMPPMax 400 V, a vt of 430 V gives 1.075: no error, but a
        // deferred warning further down.
        if (clear() && gated(efSAB_VmppStrongOversized) && mppt && vt / c.VMPPMax > p.GetVal(pi_VArrMPPTAbsMax, 1.1))
          r.SetError(efSAB_VmppStrongOversized, aOptions, tOperMin);
        if (clear() && gated(efSAB_VmppStrongUndersized) && mppt && va / c.VMppMin < p.GetVal(pi_VArrMPPTAbsMin, 0.9))
          r.SetError(efSAB_VmppStrongUndersized, aOptions, tOper);
        // In DC-DC mode va is held against one nominal voltage on both sides. For 100 V, errors
        // lie outside 90 to 120 V and warnings outside 96 to 110 V.
        if (clear() && gated(efSAB_VmppStrongOverVNom) && dcdc && va / c.VmppNom > p.GetVal(pi_VArrDCDCAbsMax, 1.2))
          r.SetError(efSAB_VmppStrongOverVNom, aOptions, vaText, vNomText);
        if (clear() && gated(efSAB_VmppStrongUnderVNom) && dcdc && va / c.VmppNom < p.GetVal(pi_VArrDCDCAbsMin, 0.9))
          r.SetError(efSAB_VmppStrongUnderVNom, aOptions, vaText, vNomText);
        // For pumps needing 1000 W, a converter below 600 W or above 2500 W is an error, and one
        // below 800 W or above 1300 W a deferred warning.
        if (clear() && gated(efSAB_ConvStrongUndersized) && pc < 0.6 * pp) r.SetError(efSAB_ConvStrongUndersized, aOptions);
        if (clear() && gated(efSAB_ConvStrongOversized) && pc > 2.5 * pp) r.SetError(efSAB_ConvStrongOversized, aOptions);
        if (mppt && vt / c.VMPPMax > p.GetVal(pi_VArrMPPTWrnMax, 1.0)) deferredSet(ewSAB_VmppSlightOversized, tOperMin);
        if (mppt && va / c.VMppMin < p.GetVal(pi_VArrMPPTWrnMin, 1.0)) deferredSet(ewSAB_VmppSlightUndersized, tOper);
        if (dcdc && va / c.VmppNom > p.GetVal(pi_VArrDCDCWrnMax, 1.1)) deferredSet(ewSAB_VmppSlightOverVNom, vaText, vNomText);
        if (dcdc && va / c.VmppNom < p.GetVal(pi_VArrDCDCWrnMin, 0.96)) deferredSet(ewSAB_VmppSlightUnderVNom, vaText, vNomText);
        if (pc < 0.8 * pp) deferredSet(ewSAB_ConvSlightUndersized);
        if (pc > 1.3 * pp) deferredSet(ewSAB_ConvSlightOversized);
      }
      // A buffer battery should hold several hours of the array's short-circuit current.
      const auto* batt = dynamic_cast<const TBattery*>(sys->Batterie.get());
      const bool battStrategy = strategy == rpBatteryBuff || strategy == rpDC_Batt_ACInv || strategy == rpMPPT_Batt_ACInv;
      const double iscArray = mod->ISC * s.NStringCh;
      // The lower bound on the current also keeps the division below from dividing by zero.
      if (battStrategy && batt != nullptr && iscArray > 1e-9) {
        // Capacity over current gives hours: two batteries of 200 Ah in parallel against 100 A
        // last 4.0 h, which is under the 5 h wanted.
        const double hours = batt->CapNomC10 * sys->NBattParall / iscArray;
        if (hours < 5 && deferredClear() && gated(ewSYP_BattSizingLow))
          deferred.SetError(ewSYP_BattSizingLow, {}, Fixed(hours, 1));
      }
    }
  }

  // The deferred finding becomes the result only now, when every test that could give something
  // more serious has run.
  if (clear() && deferred.HasErrorOrWarning()) r = deferred;
  sys->SetWarning(false);
  sys->SetFatalError(false);
  // Read after both flags were cleared, so that the severity left by an earlier check does not get
  // into the new state; only the low eight bits are kept.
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
