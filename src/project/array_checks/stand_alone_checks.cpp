/*
 * Checks how a battery or pumping sub-array fits its module, controller and battery, and reports
 * the first finding as an error record. StandAloneCheckInputsOf copies the objects and limit
 * parameters into a snapshot, and the check on that snapshot works through general steps and then
 * a table of module steps. Corrections to the diode voltage and converter output voltage come back
 * as requested writes instead of being made during the check. The overload taking a TSubArray ties
 * this together: it settles the orientation first, takes the snapshot, runs the check, then
 * applies the writes and updates the sub-array's state.
 */
#include "project/array_checks/stand_alone_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/array_checks/grid_checks.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "util/tags/enum_labels.h"

namespace tarvik {

namespace {

using In = TStandAloneCheckInputs;

std::string Num(double v, int aDecimals) {
  char buf[64];
  // snprintf cuts a number too long for the buffer instead of writing past its end.
  std::snprintf(buf, sizeof buf, "%.*f", aDecimals, v);
  return buf;
}
std::string TempText(double t) { return Num(t, 0) + " °C "; }

// The three texts SetError puts into a step's message; those a step does not fill stay empty.
struct TSaTexts {
  std::string T1, T2, T3;
};

bool Mppt(const In& x) { return x.Coupling == tCoupling::MPPT; }
bool Dcdc(const In& x) { return x.Coupling == tCoupling::DCDC; }
bool Direct(const In& x) { return x.Coupling == tCoupling::Direct; }
// MPPT and DC-DC coupling imply a converter; a direct coupling may have one that only passes the current.
bool HasCnv(const In& x) { return x.HasController && (x.HasConverter || Mppt(x) || Dcdc(x)); }
// A universal controller is left out, so the converter's power and absolute voltage tests built on
// this do not apply to it.
bool Converting(const In& x) { return !x.Universal && x.HasController && (Mppt(x) || Dcdc(x)); }
// Middle of the string's Vmpp range between the two operating temperatures, for comparison with
// the single nominal voltage of a DC-DC converter. Two modules of 30 V hot and 38 V cold give 34 x
// 2 = 68 V.
double Vm(const In& x) { return (x.VmppTMin + x.VMppTMax) / 2 * x.NModSerie; }
// Used in the messages only: the battery comparisons divide by VNomBatt itself. A 12 V battery
// with the factor 1.13 shows 13.56 V.
double Vbn(const In& x) { return x.VNomBatt * x.VArrBattNom; }
double PowerRatio(const In& x) {
  const double p = x.NInverter * x.CnvPNomConv;
  // The guard avoids dividing by a missing converter power. The 0.1 returned then lies below both
  // default lower limits (0.5 and 1.1), so such a converter counts as strongly oversized.
  return p > 0.01 ? x.PNomPV / p : 0.1;
}
// Advice when the string does not hold 3 cells in series per volt of battery (36 cells on 12 V).
std::string CellsAdvice(const In& x) {
  // One 36-cell module on 12 V gives 36 / 12 = 3 and no advice; two in series give 6 and the
  // advice. The battery voltage is tested first because it is the divisor.
  if (x.VNomBatt <= 0 || std::abs(x.NModSerie * x.NCelS / x.VNomBatt - 3) <= 0.1) return {};
  // This record serves only to obtain the message text; it never becomes the outcome of the check.
  tErrorRec a;
  a.SetError(eiSAB_Direct12V_36Cells);
  return a.EMessage;
}
void DcdcTexts(const In& x, TSaTexts& t) {
  t.T1 = "(" + Num(Vm(x), 0) + " V)";
  t.T2 = "(" + Num(x.CnvVmppNom, 0) + " V).";
}
// The low and high messages take the battery voltage in different forms: bare for the low one, in
// brackets with a full stop for the high one.
void BattTexts(const In& x, TSaTexts& t, bool aLow) {
  t.T1 = "(" + Num(DirectOperVoltage(x), 1) + " V)";
  t.T2 = aLow ? Num(Vbn(x), 1) + " V" : "(" + Num(Vbn(x), 1) + " V).";
  t.T3 = CellsAdvice(x);
}
double VbRatio(const In& x) { return x.VNomBatt > 0 ? DirectOperVoltage(x) / x.VNomBatt : 0; }

// One row of the check table. Fires both fills the texts and decides, and it may fill them even
// when it returns false, since they are used only on a finding. The lambdas capture nothing, which
// lets them convert to plain function pointers.
struct TSaStep {
  TErrorCode Code;
  int32_t Gate;  // 0: no gate
  bool (*Fires)(const In&, TSaTexts&);
};

// The steps that need the module, in the order they run.
const std::array kModuleSteps = {
    TSaStep{efSAB_VOutConv_NE_VBattery, 761,
            [](const In& x, TSaTexts&) {
              // Compares the battery's number of elements with the number the controller is set
              // for. Its gate of 761 is higher than those of the rows below although it runs
              // first, so gates do not follow the running order.
              return !x.Universal && HasCnv(x) && x.HasBattery &&
                     x.BattFamily == tBattFamily::LeadAcid && x.NBattElem != x.NBattElemR;
            }},
    TSaStep{efSAB_NStringPerInput, 745, [](const In& x, TSaTexts&) { return x.NStringCh < x.NInverter; }},
    TSaStep{efSAB_VOCTMin_GT_VAbsMax, 746,
            [](const In& x, TSaTexts& t) {
              t.T1 = TempText(x.DesignTempMin);
              // VocMax is the module's open-circuit voltage at the lowest design temperature, when
              // it is highest. Three modules of 45 V give 135 V, too much for a converter limited
              // to 100 V.
              return Converting(x) && x.NModSerie * x.VocMax > x.CnvVAbsMax;
            }},
    TSaStep{efSAB_VOCTMin_GT_VMaxModule, 747,
            [](const In& x, TSaTexts& t) {
              t.T1 = TempText(x.DesignTempMin);
              t.T2 = " (i.e. V=" + Num(x.VSMax, 0) + " V)";
              // A maximum system voltage of 1 V or less is taken as not given, and the step is
              // passed over.
              return !x.Universal && x.VSMax > 1 && x.NModSerie * x.VocMax > x.VSMax;
            }},
    TSaStep{efSAB_ConvStrongUndersized, 748,
            [](const In& x, TSaTexts&) { return Converting(x) && x.OverloadLossPC > x.OverloadHigh; }},
    TSaStep{efSAB_ConvStrongOversized, 749,
            [](const In& x, TSaTexts&) { return Converting(x) && PowerRatio(x) < x.PArrRegAbsMin; }},
    TSaStep{efSAB_IChamp_GT_IMaxControl, 750,
            [](const In& x, TSaTexts& t) {
              // A charging current limit of 0.1 A or less counts as unspecified. Otherwise the
              // current of all strings is set against the limit of all controllers: 4 strings of 8
              // A make 32 A and exceed one controller of 30 A.
              if (x.Universal || !Direct(x) || !x.HasController || x.IMax_ChargeSpec <= 0.1) return false;
              t.T1 = " (" + Num(x.NStringCh * x.ISC, 1) + " A),";
              t.T2 = " (" + Num(x.NInverter * x.IMax_ChargeSpec, 1) + " A).";
              return x.NStringCh * x.ISC > x.NInverter * x.IMax_ChargeSpec;
            }},
    TSaStep{efSAB_VmppStrongOversized, 751,
            [](const In& x, TSaTexts& t) {
              t.T1 = TempText(x.TempOperMin);
              // Vmpp is highest in the cold, so the value at the lowest operating temperature
              // meets the upper MPPT limit. Three modules of 38 V on a 100 V limit give 1.14, over
              // the default 1.1. The test on CnvVMPPMax also protects the division.
              return !x.Universal && Mppt(x) && x.CnvVMPPMax > 0 &&
                     x.VmppTMin * x.NModSerie / x.CnvVMPPMax > x.VArrMPPTAbsMax;
            }},
    TSaStep{efSAB_VmppStrongOverVNom, 752,
            [](const In& x, TSaTexts& t) {
              DcdcTexts(x, t);
              return !x.Universal && Dcdc(x) && x.CnvVmppNom > 0 && Vm(x) / x.CnvVmppNom > x.VArrDCDCAbsMax;
            }},
    TSaStep{efSAB_VmppStrongOverVBatt, 753,
            [](const In& x, TSaTexts& t) {
              BattTexts(x, t, false);
              return Direct(x) && VbRatio(x) > x.VArrBattAbsMax;
            }},
    TSaStep{efSAB_VmppStrongUndersized, 754,
            [](const In& x, TSaTexts& t) {
              t.T1 = TempText(x.TempOperMax);
              // The opposite end of the window: heat lowers Vmpp, so the value at the highest
              // operating temperature is set against the lowest MPPT voltage.
              return Mppt(x) && x.CnvVMppMin > 0 && x.VMppTMax * x.NModSerie / x.CnvVMppMin < x.VArrMPPTAbsMin;
            }},
    TSaStep{efSAB_VmppStrongUnderVNom, 755,
            [](const In& x, TSaTexts& t) {
              DcdcTexts(x, t);
              return !x.Universal && Dcdc(x) && x.CnvVmppNom > 0 && Vm(x) / x.CnvVmppNom < x.VArrDCDCAbsMin;
            }},
    TSaStep{efSAB_VmppStrongUnderVBatt, 756,
            [](const In& x, TSaTexts& t) {
              BattTexts(x, t, true);
              return Direct(x) && VbRatio(x) < x.VArrBattAbsMin;
            }},
    TSaStep{efSAB_IMaxDischUndef, 0,
            [](const In& x, TSaTexts&) {
              // The load current is drawn from a battery: a pumping controller has none behind it.
              return !x.Universal && x.HasController && x.HasBattery && !x.HasLoadControl && x.IMax_DischSpec <= 1e-9;
            }},
    TSaStep{efSAB_IMaxBackUpUndef, 0,
            [](const In& x, TSaTexts&) {
              return !x.Universal && x.WantsBackUp && x.HasGenset && x.HasController && !x.HasBackUpControl &&
                     x.IMax_BackUpSpec <= 1e-9;
            }},
    TSaStep{ewSAB_ConvSlightUndersized, 762,
            [](const In& x, TSaTexts&) { return Converting(x) && x.OverloadLossPC > x.OverloadLow; }},
    TSaStep{ewSAB_ConvSlightOversized, 763,
            [](const In& x, TSaTexts&) { return Converting(x) && PowerRatio(x) < x.PArrRegWrnMin; }},
    TSaStep{ewSAB_VmppSlightOversized, 764,
            [](const In& x, TSaTexts& t) {
              t.T1 = TempText(x.TempOperMin);
              return Mppt(x) && x.CnvVMPPMax > 0 && x.VmppTMin * x.NModSerie / x.CnvVMPPMax > x.VArrMPPTWrnMax;
            }},
    TSaStep{ewSAB_VmppSlightOverVNom, 765,
            [](const In& x, TSaTexts& t) {
              DcdcTexts(x, t);
              // With Vm at 68 V and a nominal 60 V the ratio is 1.13: above the default warning
              // limit of 1.1 but below the 1.2 of the strong step, so only this one fires.
              return Dcdc(x) && x.CnvVmppNom > 0 && Vm(x) / x.CnvVmppNom > x.VArrDCDCWrnMax;
            }},
    TSaStep{ewSAB_VmppSlightOverVBatt, 766,
            [](const In& x, TSaTexts& t) {
              BattTexts(x, t, false);
              return Direct(x) && VbRatio(x) > x.VArrBattWrnMax;
            }},
    TSaStep{ewSAB_VmppSlightUndersized, 767,
            [](const In& x, TSaTexts& t) {
              t.T1 = TempText(x.TempOperMax);
              return !x.Universal && Mppt(x) && x.CnvVMppMin > 0 &&
                     x.VMppTMax * x.NModSerie / x.CnvVMppMin < x.VArrMPPTWrnMin;
            }},
    TSaStep{ewSAB_VmppSlightUnderVNom, 768,
            [](const In& x, TSaTexts& t) {
              DcdcTexts(x, t);
              return !x.Universal && Dcdc(x) && x.CnvVmppNom > 0 && Vm(x) / x.CnvVmppNom < x.VArrDCDCWrnMin;
            }},
    TSaStep{ewSAB_VmppSlightUnderVBatt, 769,
            [](const In& x, TSaTexts& t) {
              BattTexts(x, t, true);
              return Direct(x) && VbRatio(x) < x.VArrBattWrnMin;
            }},
};

// A caller's start code skips the steps whose gate it has reached: 750 skips gates 610 to 750 and
// leaves 751 and above. Gate 0 is never skipped.
bool Gated(int32_t aGate, TErrorCode aErrCodeBeg) { return aGate != 0 && static_cast<int32_t>(aErrCodeBeg) >= aGate; }

}  // namespace

// Array voltage left for the battery on a hot module, after the diode and wiring drops. With 15 V,
// a 0.7 V diode, 1.5 % wiring loss, 3 ohm and one 5 A string it is 15 - 0.7 - 0.015 x 3 x 5 =
// 14.075 V. On 12 V that is a ratio of 1.17, between the default low limits 1.06 and 1.18, hence a
// warning.
double DirectOperVoltage(const TStandAloneCheckInputs& x) {
  // Direct coupling assumes at least the default diode drop, the same value the check later asks
  // to have stored, so the result does not change once it is.
  const double vDiode = Direct(x) ? std::max(x.VDiodeSerie, x.DiodeVoltage) : x.VDiodeSerie;
  const double w = x.WiringLossDef * 0.01;
  return x.VMppTMax * x.NModSerie - vDiode - w * x.ResLoadMPP * x.NStringCh * x.ISC;
}

// Not a pure read: it can refresh the module's summary values and runs the controller's own check.
TStandAloneCheckInputs StandAloneCheckInputsOf(TSubArray& sa, tErrOptions aOptions) {
  TStandAloneCheckInputs x;
  const tSystemType kind = sa.SystemType();
  x.IsStandAlone = kind == stBattery || kind == stPumping;
  x.IsTracking = sa.IsTracking();
  x.NoOrientation = sa.NoOrientation;
  if (const TPlanCapteurs* plane = sa.PlanCaptParent())
    x.NoOrientation = OrientationForCheck(plane->FieldType, plane->NOrient, sa.NoOrientation);
  // The project's design temperatures, the hidden parameters' without a project; the module's summary values
  // are refreshed at them before they are read.
  const TPVModule::TProjectDesign design = TPVModule::DesignOf(sa.ProjectDesign());
  if (x.IsStandAlone && sa.PVModule && sa.PVModule->IsValidModel())
    sa.PVModule->MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC(), sa.ProjectDesign());
  x.DesignTempMin = design.DesignTempMin;
  x.TempOperMin = design.TempOperMin;
  x.TempOperMax = design.TempOperMax;
  x.HasModuleFile = !sa.NomFPann.empty();
  x.HasModule = x.HasModuleFile && sa.PVModule != nullptr;
  if (x.HasModule) {
    TPVModule& m = *sa.PVModule;
    // A module object still marked as new counts as invalid even if its model would pass.
    x.ModuleValid = !m.IsNewObj() && m.IsValidModel();
    x.ModuleAreaEff = m.ModuleAreaEff();
    x.ISC = m.ISC;
    x.VMppTMax = m.VMppTMax;
    x.VmppTMin = m.VmppTMin;
    x.VocMax = m.Voc_TMin(-9999, &design);
    x.VSMax = m.VSMax(&design);
    x.NCelS = m.NCelS;
  }
  x.Universal = sa.UsesUniversalController();
  x.HasController = !sa.NomFController.empty() && sa.Controller != nullptr;
  TSysteme* sys = sa.SystemeParent();
  if (x.HasController) {
    TSAController& c = *sa.Controller;
    if (const TConverter* cnv = c.Converter.get()) {
      x.HasConverter = true;
      // Converter modes other than MPPT and DC-DC are treated as direct coupling.
      x.Coupling = cnv->ModeOper == cvMPPT ? tCoupling::MPPT : cnv->ModeOper == cvDCDC ? tCoupling::DCDC : tCoupling::Direct;
      x.CnvVAbsMax = cnv->VAbsMax;
      x.CnvVMPPMax = cnv->VMPPMax;
      x.CnvVMppMin = cnv->VMppMin;
      x.CnvVmppNom = cnv->VmppNom;
      x.CnvPNomConv = cnv->PNomConv;
    }
    x.NBattElemR = c.NBattElemR;
    x.IMax_ChargeSpec = c.IMax_ChargeSpec;
    x.IMax_DischSpec = c.IMax_DischSpec;
    x.IMax_BackUpSpec = c.IMax_BackUpSpec;
    x.ControlsLA = c.ControlsLABattery();
    x.ControlsLI = c.ControlsLIBattery();
    x.HasLoadControl = c.HasLoadControl();
    x.HasBackUpControl = c.HasBackUpControl();
    if (!x.Universal) x.ControllerOutcome = c.VerifController(aOptions, ecNone, sa.VCalculParent(), false, 0, 0, 0, 0, 0);
  }
  if (sys != nullptr) {
    // The cast leaves HasBattery unset when the system holds no battery object or one of another
    // type.
    if (const auto* batt = dynamic_cast<const TBattery*>(sys->Batterie.get())) {
      x.HasBattery = true;
      x.BattFamily = IsLeadAcid(batt->BattTechnol) ? tBattFamily::LeadAcid
                     : IsLithium(batt->BattTechnol) ? tBattFamily::Lithium
                                                    : tBattFamily::Other;
      x.BattTechnoLabel = BattMainTechnoText(BattMainTechnoOf(batt->BattTechnol));
    }
    x.WantsBackUp = sys->GetBit(kSysBitBackUp);
    x.HasGenset = !sys->NomFGenset.empty() && sys->Generatrice != nullptr;
    x.VNomBatt = sys->VNomBatt();
    x.NBattElem = sys->NBattElem();
  }
  x.NModSerie = sa.NModSerie;
  x.NStringCh = sa.NStringCh;
  x.NInverter = sa.NInverter;
  x.VDiodeSerie = sa.VDiodeSerie;
  x.PNomPV = sa.PNomPV(0, 0);
  // The load resistance at 1000 W/m2 and 25 °C and the overload loss come from the module's model,
  // so they are computed only for a valid one. The loss also needs a converter power, taken over
  // all controllers.
  if (x.HasModule && x.ModuleValid) {
    x.ResLoadMPP = sa.ResLoadMPP(1000, 25);
    if (x.HasController && x.CnvPNomConv > 0)
      x.OverloadLossPC = sa.ELossOverLoad(sa.NModuleTot(0), sa.NInverter * x.CnvPNomConv, uiPCent);
  }
  const TParams& par = GlobalParams();
  x.OverloadHigh = ProjectParamVal(dynamic_cast<const TProjet*>(sa.ProjectParent()), pi_OverloadHigh, 3.0);
  x.OverloadLow = par.GetVal(pi_OverloadLow, 0.6);
  x.DiodeVoltage = par.GetVal(pi_DiodeVoltage, 0.7);
  x.WiringLossDef = par.GetVal(pi_WiringLossDef, 1.5);
  x.VArrBattNom = par.GetVal(pi_VArrBattNom, 1.13);
  // From here on, the warning limits must stay inside the absolute ones, or the slight steps could
  // no longer fire. For direct coupling the figures run 1.06, 1.18, 1.4, 1.5: a ratio between the
  // middle two raises nothing, and one beyond the outer two is an error.
  x.PArrRegAbsMin = par.GetVal(pi_PArrRegAbsMin, 0.5);
  x.PArrRegWrnMin = par.GetVal(pi_PArrRegWrnMin, 1.1);
  x.VArrMPPTAbsMax = par.GetVal(pi_VArrMPPTAbsMax, 1.1);
  x.VArrMPPTAbsMin = par.GetVal(pi_VArrMPPTAbsMin, 0.9);
  x.VArrMPPTWrnMax = par.GetVal(pi_VArrMPPTWrnMax, 1.0);
  x.VArrMPPTWrnMin = par.GetVal(pi_VArrMPPTWrnMin, 1.0);
  x.VArrDCDCAbsMax = par.GetVal(pi_VArrDCDCAbsMax, 1.2);
  x.VArrDCDCAbsMin = par.GetVal(pi_VArrDCDCAbsMin, 0.9);
  x.VArrDCDCWrnMax = par.GetVal(pi_VArrDCDCWrnMax, 1.1);
  x.VArrDCDCWrnMin = par.GetVal(pi_VArrDCDCWrnMin, 0.96);
  x.VArrBattAbsMax = par.GetVal(pi_VArrBattAbsMax, 1.5);
  x.VArrBattAbsMin = par.GetVal(pi_VArrBattAbsMin, 1.06);
  x.VArrBattWrnMax = par.GetVal(pi_VArrBattWrnMax, 1.4);
  x.VArrBattWrnMin = par.GetVal(pi_VArrBattWrnMin, 1.18);
  return x;
}

// Works on the snapshot alone and changes no project object. bWrites may be null; otherwise it is
// cleared at once, so an early return leaves no request from a previous call.
tErrorRec VerifSubArrayBattery(const TStandAloneCheckInputs& x, tErrOptions aOptions, TErrorCode aErrCodeBeg,
                               TStandAloneWrites* bWrites) {
  tErrorRec rec;
  if (bWrites != nullptr) *bWrites = {};
  if (!x.IsStandAlone) return rec;
  // A step runs only while the record holds no error or warning, so the order of the steps decides
  // which of several problems is reported.
  auto open = [&](int32_t aGate) { return rec.HasNoErrorOrWarning() && !Gated(aGate, aErrCodeBeg); };
  if (open(610) && !x.IsTracking && x.NoOrientation == 0) rec.SetError(efORI_OrientNotDefined, aOptions);
  if (open(615) && !x.HasModuleFile) rec.SetError(ebSAR_PVModuleNotDefined, aOptions);
  if (open(616) && x.HasModuleFile && x.HasModule && !x.ModuleValid) rec.SetError(efSAR_PVModuleInvalid, aOptions);
  if (open(617) && x.HasModule && x.ModuleAreaEff < 0.01) rec.SetError(efSAR_PVModuleSizesNotDef, aOptions);
  if (open(618) && !x.HasController) rec.SetError(ebSAR_ControllerNotDefined, aOptions);
  if (open(760) && !x.Universal && x.HasController && x.HasBattery &&
      ((x.BattFamily == tBattFamily::LeadAcid && !x.ControlsLA) ||
       (x.BattFamily == tBattFamily::Lithium && !x.ControlsLI)))
    rec.SetError(efSAB_CtrlDoesNotControlBatt, aOptions, x.BattTechnoLabel);
  // The controller's own findings count only when they forbid the simulation.
  if (open(0) && !x.Universal && x.HasController && x.ControllerOutcome.GetSeverity() >= esSerious)
    rec = tErrorRec::Assign(x.ControllerOutcome);
  if (open(784) && !aOptions.Contains(eoNotErr1) && x.WantsBackUp && !x.HasGenset)
    rec.SetError(ebSYB_GensetNotDefined, aOptions);
  // Without a module the steps below have no data to work on, and no writes are requested.
  if (!x.HasModule) return rec;
  TStandAloneWrites writes;
  if (Direct(x)) {
    writes.SetsVDiodeSerie = true;
    // Requested whatever the earlier steps found. Taking the larger value keeps a drop the user
    // set higher and makes a repeated check give the same result.
    writes.VDiodeSerie = std::max(x.VDiodeSerie, x.DiodeVoltage);
  }
  // A lithium pack has no cell count for the controller to match: the converter charges it at the pack's voltage.
  if (open(761) && !x.Universal && HasCnv(x) && x.HasBattery &&
      x.BattFamily == tBattFamily::Lithium) {
    // Tested before the table runs, so a finding from the table does not withdraw this request,
    // while an earlier finding prevents it.
    writes.SetsVOutConv = true;
    writes.VOutConv = x.VNomBatt;
  }
  for (const TSaStep& step : kModuleSteps) {
    // Skips rather than stops, because a gated row may be followed by one that has to run.
    if (!open(step.Gate)) continue;
    // Fresh texts for each row keep those of a row that did not fire out of the next message.
    TSaTexts t;
    if (step.Fires(x, t)) rec.SetError(step.Code, aOptions, t.T1, t.T2, t.T3);
  }
  if (bWrites != nullptr) *bWrites = writes;
  return rec;
}

// The orientation is settled on the real objects before the snapshot is taken, because the
// snapshot reads the plane and NoOrientation again. System kinds other than battery and pumping
// are returned untouched.
tErrorRec VerifSubArrayBattery(TSubArray& aSubArray, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  const tSystemType kind = aSubArray.SystemType();
  if (kind != stBattery && kind != stPumping) return {};
  if (TPlanCapteurs* plane = aSubArray.PlanCaptParent()) {
    // Computed before the plane may be turned into a fixed one below, since the field type is one
    // of its inputs.
    const int32_t n = OrientationForCheck(plane->FieldType, plane->NOrient, aSubArray.NoOrientation);
    if (plane->FieldType == ftMultiOrient) {
      // An orientation number of -1 stands for a sub-array spread over several orientations, which
      // needs at least two on the plane.
      if (aSubArray.NoOrientation == -1 && plane->NOrient >= 2) aSubArray.SetMixedOrientation(true);
      // A multi-orientation plane left with one orientation is a fixed plane of that orientation.
      if (plane->NOrient <= 1) {
        // Orientations count from 1. A plane with none keeps its own tilt and azimuth and only
        // changes type.
        if (plane->NOrient == 1) {
          plane->InclPlR = plane->InclPlMulti[1];
          plane->AzPlR = plane->AzimPlMulti[1];
        }
        plane->FieldType = ftFixedPlane;
      }
    }
    aSubArray.NoOrientation = static_cast<int16_t>(n);
  }
  aSubArray.NStringChEff = aSubArray.NStringCh;
  TStandAloneWrites writes;
  tErrorRec rec = VerifSubArrayBattery(StandAloneCheckInputsOf(aSubArray, aOptions), aOptions, aErrCodeBeg, &writes);
  // The outcome carries its state bits (3 a warning, 4 worse), as the sub-array's word takes them.
  if (rec.ErrCode != ecNone) rec.EState |= CheckStateBits(rec);
  // The writes are applied even when the check ended in an error.
  if (writes.SetsVDiodeSerie) aSubArray.VDiodeSerie = writes.VDiodeSerie;
  // Looked up again because a controller may have no converter object to receive the voltage.
  if (writes.SetsVOutConv && aSubArray.Controller && aSubArray.Controller->Converter)
    aSubArray.Controller->Converter->VOutConv = writes.VOutConv;
  aSubArray.UpdateEState(rec);
  return rec;
}

}  // namespace tarvik
