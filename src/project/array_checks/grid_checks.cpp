/*
 * Checks the sizing of a grid-connected sub-array by running a fixed table of steps over a plain
 * snapshot of its values. GridCheckInputsOf first settles the orientation and refreshes the module
 * and optimizer, then copies what the steps need, including callbacks into the SolarEdge list and
 * the bifacial model. Each step decides whether it applies and fills in its message texts, and
 * RunStep turns that into an error record. VerifSubArrayGrid stops at the first error or warning,
 * so the order of the table is the order of priority, while ListSubArrayGridFindings gives each
 * step a record of its own. CheckSubArrayGrid joins both halves and passes the result to the
 * sub-array's state.
 */
#include "project/array_checks/grid_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

using In = TGridCheckInputs;

// Fixed-point text, so Num(12.345, 1) gives "12.3". snprintf cuts the text at 63 characters
// instead of running past the buffer.
std::string Num(double v, int aDecimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", aDecimals, v);
  return buf;
}
// Rounded to whole degrees. The trailing space belongs to the text, so a message using it needs
// none of its own.
std::string TempText(double t) { return Num(t, 0) + " °C "; }
// The inverter's own DC power limit as its data sheet gives it (the limit compared is shared over the inputs).
std::string InvPMaxDCText(const TGridCheckInputs& x) {
  // The "per inverter" suffix appears only when more than one effective inverter shares the load.
  return Num(x.InvPMaxDC, 1) + " " + UName_kW() + (x.NInverterEff > 1 ? "/" + T("Inverter") : std::string());
}

// The kind is held as a plain integer in the inputs, so it is compared by value with the
// enumerators. An empty list gives false.
bool OptIn(int32_t aKind, std::initializer_list<tOptimizerType> aKinds) {
  return std::any_of(aKinds.begin(), aKinds.end(), [&](tOptimizerType k) { return aKind == k; });
}

// Modules in one series string as the inverter sees it.
double SeriesCount(const In& x) {
  // With these optimizers NModSerie is not used: 20 optimizers in series with 2 modules in series
  // on each input count as 40 modules. The leading 1.0 makes the product a double from the start,
  // so it cannot overflow an integer.
  if (OptIn(x.OptimizerType, {opSolarEdge, opTigo, opHuawei, opSungrow})) return 1.0 * x.NOptSerie * x.OptIN_NModSerie;
  return x.NModSerie;
}
// Divisor for string voltages, kept at 1 or more so that it never divides by zero. A factor of 2
// halves the voltage: 20 modules of 30 V give 300 V instead of 600 V.
double Bip(const In& x) { return std::max(x.BiPolarFactor, 1); }
double RatioLimit(const In& x, double aLim) { return x.InvUnbalanced && x.UsesSecondaryInput ? aLim * 0.7 : aLim; }
// Modules in parallel on an optimizer's input multiply the current, and a count of 0 is taken as
// 1. For example 10 A in 4 strings with 2 modules in parallel gives 80 A; without an optimizer it
// is 40 A.
double IscArray(const In& x) {
  return x.ISC * x.NStringCh * (x.OptimizerType != opNone ? std::max(x.OptIN_NModParall, 1) : 1);
}
// Sub-module optimizers that clip their voltage keep the string below the window by themselves.
bool VoltageHighApplies(const In& x) {
  return !OptIn(x.OptimizerType, {opSolarEdge, opAmpt, opAmptStr, opHuawei, opSungrow}) &&
         !(x.OptimizerType == opMaxim && x.OptClipsVoltage);
}
// The exempt list is shorter than for the high side: Huawei and Sungrow strings skip the upper
// voltage test but still take this one.
bool VoltageLowApplies(const In& x) { return !OptIn(x.OptimizerType, {opSolarEdge, opAmpt, opAmptStr}); }
// Highest operating voltage, at the coldest temperature, as a fraction of the upper end of the
// inverter's window. 20 modules of 35 V against 600 V give 1.17, which exceeds a limit of 1.1.
// Callers must first make sure that VMPPMax is positive.
double VmppHighRatio(const In& x) { return x.VmppTMin * SeriesCount(x) / Bip(x) / x.VMPPMax; }
// Lowest operating voltage, at the hottest temperature, as a fraction of the lower end of the
// window. 16 modules of 25 V against 500 V give 0.8, below a limit of 0.9. Callers must first make
// sure that VMppMin is positive.
double VmppLowRatio(const In& x) { return x.VMppTMax * SeriesCount(x) / Bip(x) / x.VMppMin; }

// Texts a step fills while it decides. RunStep makes a fresh one for each step and drops it when
// the step returns false, so a step may set its texts before its final test. Context and Advice
// replace those of the record only when they are not empty.
struct TStepTexts {
  std::string T1, T2, T3, T4;
  std::string Context, Advice;
  // The step hands over a whole record (a component's or a list's check) instead of its own code.
  bool Replace = false;
  // Read only when Replace is set; otherwise the record is built from the step's code and texts.
  tErrorRec Outcome;
};

// What the caller asked for, handed unchanged to each step. CodeBeg is compared with the gates and
// is also passed on to some of the nested checks.
struct TCtx {
  tErrOptions Options;
  TErrorCode CodeBeg;
};

// One row of the table. Fires is a plain function pointer, so the lambdas stored in it cannot
// capture anything and must take all they need from their arguments. Rows with ecNone have no code
// of their own and must set Replace when they return true.
struct TStep {
  TErrorCode Code;
  // The step runs only while CodeBeg is below this number. With CodeBeg 700, a step with gate 645
  // is skipped and one with gate 712 still runs.
  int32_t Gate;        // 0: no gate
  bool GivenOptions;   // message built with the caller's options, else with none
  bool (*Fires)(const In&, const TCtx&, TStepTexts&);
};

bool SameName(const std::string& a, const std::string& b) { return SameTextTrimmed(a, b); }
bool Maxim(const In& x) { return x.OptimizerType == opMaxim; }
// Optimizers whose output voltage is clipped replace the modules' open-circuit voltage at the inverter.
bool ClipsAtInverter(const In& x) { return OptIn(x.OptimizerType, {opTigo, opMaxim}) && x.OptClipsVoltage; }
// No optimizer also counts here, so a step that needs a real one must exclude opNone itself, as
// the last step of the table does.
bool AnyOf3(const In& x) { return OptIn(x.OptimizerType, {opNone, opTigo, opHuawei}); }

// The steps in the order they run.
const std::array kSteps = {
    TStep{efORI_OrientNotDefined, 610, true,
          [](const In& x, const TCtx&, TStepTexts&) { return !x.IsTracking && x.NoOrientation == 0; }},
    TStep{efSAG_PNom_Area_Sizing, 0, true,
          [](const In& x, const TCtx& c, TStepTexts&) {
            // Asked only in a dialog, where either a planned power or a planned area is enough.
            // With a module chosen and no planned value in use, both may stay empty.
            return c.Options.Contains(eoDialog) && (!x.HasModuleFile || x.UsesPlannedPower || x.UsesPlannedArea) &&
                   x.PNomSizing < 1e-9 && x.AreaSizing < 1e-9;
          }},
    TStep{ebSAR_PVModuleNotDefined, 615, true, [](const In& x, const TCtx&, TStepTexts&) { return !x.HasModule; }},
    TStep{efSAR_PVModuleInvalid, 616, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.HasModule && !x.ModuleValid; }},
    TStep{efSAR_PVModuleSizesNotDef, 617, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.HasModule && x.ModuleAreaEff < 0.01; }},
    TStep{ebSAG_InverterNotDefined, 625, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (x.HasInverter) return false;
            // Suggests an inverter power when a planned power and a plausible ratio are known: 100
            // kW at a ratio of 1.25 gives "80.0". Outside 0.9 to 1.4 the text stays empty, but the
            // step still reports the missing inverter.
            if (x.PNomSizing > 0.5 && x.PNomRatio_Histo > 0.9 && x.PNomRatio_Histo < 1.4)
              t.T1 = Num(x.PNomSizing / x.PNomRatio_Histo, 1);
            return true;
          }},
    TStep{efSAG_InverterNewName, 627, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.HasInverter && x.InvNewName; }},
    TStep{efSAG_InverterInvalid, 628, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // An inverter that was never saved is reported even when its own check found nothing
            // fatal. In both cases the message of its own check goes into the text.
            if (!x.HasInverter || (!x.InvNeverSaved && x.InvOutcome.GetSeverity() < esFatal)) return false;
            t.T1 = x.InvOutcome.EMessage;
            return true;
          }},
    TStep{efSAG_SEPowerBoxNotDef, 629, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.SolarEdgeArch && !x.HasOptimizer; }},
    TStep{efSAG_SEInv_NoPowerbox, 0, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.InvSolarEdge && !x.SolarEdgeArch; }},
    TStep{efSAG_SEPowerbox_NoInv, 631, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.SolarEdgeArch && x.HasInverter && !x.InvSolarEdge; }},
    TStep{efSAO_SEInvListNotInit, 0, false,
          [](const In& x, const TCtx& c, TStepTexts& t) {
            // A missing list and a list without inputs are treated alike. The old definition is
            // left out because a later step reports it under its own code.
            if (!x.SolarEdgeArch || x.OldSolarEdge || (x.HasSEList && x.SEListHasInputs)) return false;
            t.Context = T("SolarEdgeArchitecture", 1);
            if (c.Options.Contains(eoDialog)) t.Advice = GetErrorMessage(eiSAO_SEInvListNotInit);
            return true;
          }},
    TStep{efSAG_SEConvNotCompatible, 632, false,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // The association is judged only when a list exists, since SEValidAssoc is filled from
            // that list.
            if (!x.SolarEdgeArch || !x.InvSolarEdge || !x.HasSEList || x.SEValidAssoc) return false;
            t.T1 = "\"" + x.OptModel + "\"";
            t.T2 = "\"" + x.InvModel + "\"";
            return true;
          }},
    TStep{efSAO_SEOldConfig, 0, false,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // Set here under the error code; OldSolarEdgeAsInfo turns it into an information once
            // the step has run.
            if (!x.OldSolarEdge) return false;
            t.Context = T("SolarEdgeArchitecture", 1);
            return true;
          }},
    TStep{efSAG_SENoMixedOrient, 0, false,
          [](const In& x, const TCtx&, TStepTexts&) { return x.SolarEdgeArch && x.MixedOrientation; }},
    TStep{efSAG_OneInvNotDefined, 0, false,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.SolarEdgeArch) return false;
            // Hands over the outcome for any SolarEdge sub-array, even an empty one. RunStep then
            // reports that nothing was found and the following steps go on.
            t.Replace = true;
            t.Outcome = x.AllInvertersOutcome;
            return true;
          }},
    TStep{efSAG_HuaweiConvNotInv, 0, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.HuaweiArch && x.HasInverter && !x.InvHuawei; }},
    TStep{efSAG_SEConvNotCompatible, 0, false,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // Values of HWAllowed up to 1 count as refused. Without a list there is nothing to
            // judge and the step stays silent.
            if (!x.HuaweiArch || !x.HasHWList || x.HWAllowed > 1) return false;
            t.T1 = "\"" + x.OptModel + "\"";
            t.T2 = "\"" + x.InvModel + "\"";
            return true;
          }},
    TStep{ecNone, 0, false,
          [](const In& x, const TCtx& c, TStepTexts& t) {
            // The callback is tested before use because calling an empty std::function throws.
            if (!x.SolarEdgeArch || x.OldSolarEdge || !x.HasSEList || !x.SEListCheck) return false;
            t.Outcome = x.SEListCheck(c.Options);
            // Outcomes below esWellDef are dropped, so they neither appear in the result nor stop
            // the later steps.
            t.Replace = t.Outcome.GetSeverity() >= esWellDef;
            return t.Replace;
          }},
    TStep{efSAO_MaximMod_NoOptimizer, 656, true,
          [](const In& x, const TCtx&, TStepTexts&) {
            return x.HasModule && x.MaximModule && x.OptimizerType == opNone;
          }},
    TStep{efSAO_MaximOpt_NotSuited, 658, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasModule || !x.MaximModule || !Maxim(x) || SameName(x.OptModel, x.MaximOptimizer)) return false;
            t.T1 = x.MaximOptimizer;
            return true;
          }},
    TStep{efSAO_ACModule_Req_Inverter, 659, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasModule || !x.ACModule) return false;
            t.T1 = x.ACModInvModel;
            t.T2 = x.ACModInvManuf;
            // Model and manufacturer must both match, ignoring surrounding blanks. A missing
            // inverter is reported as well, with the required names already in the texts.
            return !x.HasInverter || !SameName(x.InvModel, x.ACModInvModel) ||
                   !SameName(x.InvManufacturer, x.ACModInvManuf);
          }},
    TStep{efSAO_ACModule_Req_Module, 660, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // The same rule seen from the inverter: one made for an AC module accepts only that
            // module, and a missing module also fires.
            if (!x.HasInverter || !x.InvForACModule) return false;
            t.T1 = x.InvACModModel;
            t.T2 = x.InvACModManuf;
            return !x.HasModule || !SameName(x.ModuleModel, x.InvACModModel) ||
                   !SameName(x.ModuleManufacturer, x.InvACModManuf);
          }},
    TStep{efSAG_Area_GT_Available, 0, true,
          [](const In& x, const TCtx&, TStepTexts&) {
            return x.UsesPlannedArea && x.AreaSizing > 1e-9 && x.ModulesArea > x.AreaSizing;
          }},
    TStep{efSAG_NbStrings_LT_NbMPPT, 0, true,
          [](const In& x, const TCtx&, TStepTexts&) {
            // Each MPPT input needs at least one string, so 3 strings on 4 inputs fire. SolarEdge
            // sub-arrays with multi-MPPT are exempt.
            return (!x.SolarEdgeArch || !x.UsesMultiMPPT) && x.NStringCh < x.NMPPTInputs;
          }},
    TStep{efSAG_NbStrings_MasterSlave, 0, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // Inverters must fill whole groups of one master and its slaves: with 2 slaves, 9
            // inverters make 3 groups, while 10 leave one over and fire. The slave count is tested
            // first because -1 would make the divisor zero.
            if (!x.MasterSlave || x.NInvSlave <= 0 || x.NInverter % (x.NInvSlave + 1) == 0) return false;
            t.T1 = std::to_string(x.NInvSlave + 1);
            return true;
          }},
    TStep{efSAG_VOCTMin_GT_VAbsMax, 0, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule) return false;
            if (OptIn(x.OptimizerType, {opSolarEdge, opAmptStr, opHuawei, opSungrow})) return false;
            // Open-circuit voltage per module at the lowest design temperature, or the clipped
            // output where the optimizer limits it. With 45 V and a 1000 V inverter, 22 modules
            // give 990 V and pass, while 23 give 1035 V and fire.
            const double v = ClipsAtInverter(x) ? x.OptClippedVOutMax : x.VocDesignMin;
            t.T1 = TempText(x.DesignTempMin);
            t.Advice = GetErrorMessage(eiSAG_ConsiderDecrNbModules);
            return v * x.NModSerie / Bip(x) > x.VAbsMax;
          }},
    TStep{efSAG_VOCTMin_GT_VMaxModule, 0, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // A VSMax of 1 or less counts as not given and skips the test.
            if (!x.HasModule || x.OptimizerType != opNone || x.VSMax <= 1) return false;
            t.T1 = TempText(x.DesignTempMin);
            t.T2 = " (i.e. V = " + Num(x.VSMax, 0) + " V).";
            // The advice depends on the module's own limit: at 1000 V it is to take a module for a
            // higher voltage, at 1500 V to use fewer modules in series.
            t.Advice = GetErrorMessage(x.VSMax < 1010 ? eiSAG_ConsiderChoosingHVModule : eiSAG_ConsiderDecrNbModules);
            return x.VocDesignMin * x.NModSerie / Bip(x) > x.VSMax;
          }},
    TStep{ecNone, 0, false,
          [](const In& x, const TCtx& c, TStepTexts& t) {
            if (x.OptimizerType == opNone) return false;
            // First of three optimizer checks. Here only fatal outcomes are kept; warnings and
            // informations are left to the two later steps, so that the inverter errors in between
            // come before them.
            t.Outcome = VerifSubArrayOptimizer(x.Optimizer, c.Options | tErrOptions{eoFatal}, ecNone);
            t.Replace = t.Outcome.GetSeverity() >= esFatal;
            return t.Replace;
          }},
    TStep{efSAG_InvStronglyUndersized, 642, false,
          [](const In& x, const TCtx& c, TStepTexts& t) {
            if (c.Options.Contains(eoDialog)) t.Advice = GetErrorMessage(eiSAG_InvStronglyUndersized);
            return x.HasInverter && x.OverloadLossPC > x.OverloadHigh;
          }},
    TStep{efSAG_InvStronglyOversized, 643, true,
          [](const In& x, const TCtx&, TStepTexts&) {
            return x.HasInverter && x.PNomRatio < RatioLimit(x, x.PNomRatioAbsMin);
          }},
    TStep{efSAG_ISC_GT_IMaxDCInv, 645, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || !OptIn(x.OptimizerType, {opNone, opTigo})) return false;
            if (!x.InvIMaxContract && !x.InvUnbalanced) return false;
            // The limit grows with the number of effective inverters: 2 at 25 A allow 50 A, so 5
            // strings of 11 A, 55 A in all, fire. A limit of zero means that none is given, and
            // the final test then stays false.
            const double lim = x.NInverterEff * x.IMaxDCConvRef;
            t.T1 = " (i.e. " + Num(x.IMaxDCConvRef, 1) + " A/" + T("Input") + ")";
            if (x.InvIMaxContract) t.T2 = T("ContractualCondition", 1u << 15);
            return lim > 1e-9 && IscArray(x) > lim;
          }},
    TStep{efSAG_ISC_GT_PMaxDCInv, 646, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // Fires only when the DC power limit is contractual. The same excess without a
            // contract is left to an information near the end of the table.
            if (!x.HasInverter || !x.InvPMaxContract) return false;
            const double lim = x.NInverterEff * x.PMaxDCConvRef;
            t.T1 = InvPMaxDCText(x);
            return lim > 1e-9 && x.PNomPV > lim;
          }},
    TStep{efSAG_VmppVeryOversized, 647, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            // The test on VMPPMax comes first because VmppHighRatio divides by it.
            if (!x.HasInverter || !x.HasModule || !VoltageHighApplies(x) || x.VMPPMax <= 0) return false;
            t.T1 = TempText(x.TempOperMin);
            return VmppHighRatio(x) > x.VArrMPPTAbsMax;
          }},
    TStep{efSAG_VmppVeryUndersized, 648, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !VoltageLowApplies(x) || x.VMppMin <= 0) return false;
            t.T1 = TempText(x.TempOperMax);
            return VmppLowRatio(x) < x.VArrMPPTAbsMin;
          }},
    // A 2D bifacial model checks itself first.
    TStep{ecNone, 0, false,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.BiFacial || !x.BifacialCheck ||
                (x.BifacialModelKind != bmSheds2D && x.BifacialModelKind != bmTrackers2D))
              return false;
            // Asks the model for fatal findings only, from the start of its codes. An empty
            // outcome counts as nothing found, so the steps below still run.
            t.Outcome = x.BifacialCheck(tErrOptions{eoFatal}, ecNone);
            t.Replace = true;
            return true;
          }},
    TStep{efSAG_BiFacial_FixedPlane, 649, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.BiFacial && x.AllowedBiFacial == bmNotUsed; }},
    TStep{efSAG_BiFacial_AllSubArrays, 650, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.BiFacial && !x.AllBiFacial; }},
    TStep{ecNone, 0, false,
          [](const In& x, const TCtx& c, TStepTexts& t) {
            // Depends on the whole array: the model is checked even when this sub-array is not
            // bifacial itself. Unlike the 2D step above, it passes on the caller's starting code.
            if (!x.ArrayHasBiFacial || !x.BifacialCheck) return false;
            t.Outcome = x.BifacialCheck(tErrOptions{eoFatal}, c.CodeBeg);
            t.Replace = true;
            return true;
          }},
    TStep{ewSAG_VocNotDegraded_GT_VMax, 0, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !x.RecombD2MuTau || !AnyOf3(x)) return false;
            t.T1 = TempText(x.DesignTempMin);
            // Raises the voltage by the initial degradation, which is a percentage. With 43 V, 3 %
            // and 23 modules the string reaches 1018.7 V and exceeds 1000 V, although without the
            // 3 % it would be 989 V.
            return x.VocMax * (1 + x.VInitDegrad / 100) * x.NModSerie / Bip(x) > x.VAbsMax;
          }},
    TStep{ewSAG_AmorphousWithoutTransfo, 0, false,
          [](const In& x, const TCtx&, TStepTexts&) {
            return x.HasInverter && x.HasModule && AnyOf3(x) && x.Amorphous && x.InvWithoutTransfo;
          }},
    TStep{ecNone, 722, false,
          [](const In& x, const TCtx& c, TStepTexts& t) {
            if (x.OptimizerType == opNone) return false;
            // Second optimizer check, now asking for warnings. The outcome is taken whatever its
            // severity, and an empty one lets the walk continue.
            t.Outcome = VerifSubArrayOptimizer(x.Optimizer, c.Options | tErrOptions{eoWarning}, c.CodeBeg);
            t.Replace = true;
            return true;
          }},
    TStep{ewSAG_StringInv_MultiMPPT, 712, false,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.StringInverter || !x.UsesMultiMPPT) return false;
            // Each count with its word, singular for one ("1 input with 6 strings", "6 inputs with 1 string").
            const auto counted = [](int aCount, const char* aOne, const char* aMany) {
              return std::to_string(aCount) + " " + T(aCount == 1 ? aOne : aMany);
            };
            // The first two texts describe the inputs with the fewest strings, the last two those
            // with the most.
            t.T1 = counted(x.NMPPTMinStr, "Input", "Inputs");
            t.T2 = counted(x.NStrMin, "String", "Strings");
            t.T3 = counted(x.NMPPTMaxStr, "Input", "Inputs");
            t.T4 = counted(x.NStrMax, "String", "Strings");
            return true;
          }},
    TStep{ewSAG_OptVClippedGTVmppMax, 713, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || x.OptimizerType == opNone || !x.OptClipsVoltage) return false;
            t.T1 = Num(x.VAbsMaxArray, 0) + " V ";
            t.T2 = Num(x.VMPPMax, 0) + " V.";
            return x.VAbsMaxArray > x.VMPPMax;
          }},
    TStep{ewSAG_VmppSlightlyOversized, 714, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !VoltageHighApplies(x) || x.VMPPMax <= 0) return false;
            t.T1 = TempText(x.TempOperMin);
            // Same ratio as the "very oversized" step, held against the warning limit. With limits
            // of 1.1 and 1.0, 18 modules of 35 V on 600 V give 1.05 and fire only here.
            return VmppHighRatio(x) > x.VArrMPPTWrnMax;
          }},
    TStep{ewSAG_VmppSlightlyUndersized, 715, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !VoltageLowApplies(x) || x.VMppMin <= 0) return false;
            t.T1 = TempText(x.TempOperMax);
            return VmppLowRatio(x) < x.VArrMPPTWrnMin;
          }},
    TStep{ewSAG_InvSlightlyUndersized, 716, true,
          [](const In& x, const TCtx&, TStepTexts&) { return x.HasInverter && x.OverloadLossPC > x.OverloadLow; }},
    TStep{ewSAG_InvSlightlyOversized, 717, true,
          [](const In& x, const TCtx&, TStepTexts&) {
            return x.HasInverter && x.PNomRatio < RatioLimit(x, x.PNomRatioWrnMin);
          }},
    TStep{ewSAG_Vmpp_LT_VmppForPMax, 718, true,
          [](const In& x, const TCtx&, TStepTexts&) {
            if (!x.HasInverter || !x.HasModule || !VoltageLowApplies(x)) return false;
            // Vmpp_PMax matters only when it lies more than 1 V above the window's lower end. With
            // a window from 400 V and Vmpp_PMax at 500 V, 18 modules of 25 V give 450 V: inside
            // the window, yet this fires.
            return x.Vmpp_PMax > x.VMppMin + 1 && x.VMppTMax * SeriesCount(x) / Bip(x) < x.Vmpp_PMax;
          }},
    TStep{ewSAG_NStrings_on_NInv, 719, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || OptIn(x.OptimizerType, {opSolarEdge, opHuawei})) return false;
            // Kept at 1 or more because it divides the string count on the next line.
            const int32_t n = std::max(x.NInverterEff, 1);
            const double q = static_cast<double>(x.NStringCh) / n;
            double f = q - std::floor(q);
            // Folds the fraction to the distance from the nearest whole number, so 2.67 strings
            // per inverter is as uneven as 2.33.
            if (f > 0.5) f = 1 - f;
            t.T1 = std::to_string(x.NStringCh);
            // Only the wording depends on how the inverters are grouped; the test below uses n in
            // each case. For master and slave the groups are counted, so 9 inverters with 2 slaves
            // each read as 3.
            if (x.UsesMultiMPPT) {
              t.T2 = std::to_string(x.NInvMPPT) + T("MPPTInputs", 1u << 4);
            } else if (x.MasterSlave && x.NInvSlave > 0) {
              t.T2 = std::to_string(x.NInverter / (x.NInvSlave + 1)) + T("GroupOfInverters", 1u << 4);
            } else {
              t.T2 = std::to_string(x.NInverter) + T("Inverters", 1u << 4);
            }
            // The distance times n is the number of strings too many or too few, here taken
            // relative to all strings. 7 strings on 3 inverters give 1/7 = 0.14 and fire; 31 on 3
            // give 1/31 = 0.03 and pass.
            return f * n / std::max(x.NStringCh, 1) > 0.1;
          }},
    TStep{eiSAG_ISC_GT_IMaxDCInv, 0, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || !AnyOf3(x)) return false;
            // A balanced inverter with a contractual limit is left to the earlier error step. For
            // the other balanced ones the text adds that the information is not significant.
            if (x.InvIMaxContract && !x.InvUnbalanced) return false;
            const double lim = x.NInverterEff * x.IMaxDCConvRef;
            t.T1 = " (i.e. " + Num(x.IMaxDCConvRef, 1) + " A/" + T("Input") + ")";
            if (!x.InvUnbalanced) t.T2 = T("InfoNotSignificant", 1u << 15);
            return lim > 1e-9 && IscArray(x) > lim;
          }},
    TStep{eiSAG_ISC_GT_PMaxDCInv, 721, true,
          [](const In& x, const TCtx&, TStepTexts& t) {
            if (!x.HasInverter || x.InvPMaxContract || !AnyOf3(x)) return false;
            const double lim = x.NInverterEff * x.PMaxDCConvRef;
            t.T1 = InvPMaxDCText(x);
            return lim > 1e-9 && x.PNomPV > lim;
          }},
    TStep{ecNone, 727, false,
          [](const In& x, const TCtx& c, TStepTexts& t) {
            // Leaves Tigo and Huawei. This third optimizer check asks for informations only and
            // does not pass on the caller's options.
            if (!AnyOf3(x) || x.OptimizerType == opNone) return false;
            t.Outcome = VerifSubArrayOptimizer(x.Optimizer, tErrOptions{eoInfo}, c.CodeBeg);
            t.Replace = true;
            return true;
          }},
};

// Runs one step into the record; true when it left something there.
bool RunStep(const TStep& step, const In& x, const TCtx& c, tErrorRec& rec) {
  // Tested before the step is called, so a gated-out step costs nothing and leaves the record as
  // it was.
  if (step.Gate != 0 && static_cast<int32_t>(c.CodeBeg) >= step.Gate) return false;
  TStepTexts t;
  if (!step.Fires(x, c, t)) return false;
  if (t.Replace) {
    // Overwrites the whole record, including an information that an earlier step left, and does so
    // even when the new outcome is empty.
    rec = t.Outcome;
    return rec.NotEmpty();
  }
  rec.SetError(step.Code, step.GivenOptions ? c.Options : tErrOptions{}, t.T1, t.T2, t.T3, t.T4);
  // Set after SetError, so these texts win over whatever it put into the same fields.
  if (!t.Context.empty()) rec.EContext = t.Context;
  if (!t.Advice.empty()) rec.EAdvice = t.Advice;
  return true;
}

// The old SolarEdge definition is reported as an information, with the message of the error.
void OldSolarEdgeAsInfo(tErrorRec& rec) {
  if (rec.ErrCode == efSAO_SEOldConfig) rec.ErrCode = eiSAO_SEOldConfig;
}

}  // namespace

// Gives the orientation number the check works with. Field types that are not listed, the tracking
// ones, get 0, which the first step of the table accepts because it exempts tracking.
int32_t OrientationForCheck(int32_t aFieldType, int32_t aNOrient, int32_t aNoOrientation) {
  switch (aFieldType) {
    case ftMultiOrient: {
      // A number beyond the plane's orientations becomes 0 and is then reported as not defined,
      // while -1, the mark for mixed orientation, becomes 1. With 3 orientations, 5 gives 0, 2
      // stays 2 and -1 gives 1.
      int32_t n = aNoOrientation > aNOrient ? 0 : aNoOrientation;
      return n == -1 ? 1 : n;
    }
    case ftHorizontal:
    case ftFixedPlane:
    case ftSeasonalTilt:
    case ftSheds:
    case ftSunShields:
      return 1;
    case ftUnlimTracking:
    case ftHeteroPlanes:
    case ftHeteroPlane2:
      return aNoOrientation;
    default:
      return 0;  // tracking kinds
  }
}

// Changes the live sub-array, and for a multi-orientation plane possibly the plane too. It must
// run before the orientation values are copied into the inputs.
void PrepareGridCheck(TSubArray& sa) {
  if (TPlanCapteurs* plane = sa.PlanCaptParent()) {
    // Kept aside because the next line overwrites the field, and the test for -1 below still needs
    // the old value.
    const int32_t stored = sa.NoOrientation;
    sa.NoOrientation = static_cast<int16_t>(OrientationForCheck(plane->FieldType, plane->NOrient, stored));
    switch (plane->FieldType) {
      case ftMultiOrient:
        // Mixed orientation is switched on only when there are at least two orientations to mix.
        // Otherwise the flag keeps its value here.
        if (stored == -1 && plane->NOrient >= 2) sa.SetMixedOrientation(true);
        // A multi-orientation plane left with one orientation is a fixed plane of that orientation.
        if (plane->NOrient <= 1) plane->FieldType = ftFixedPlane;
        break;
      case ftHorizontal:
      case ftFixedPlane:
      case ftSeasonalTilt:
      case ftSheds:
      case ftSunShields:
        sa.SetMixedOrientation(false);
        break;
      default: break;
    }
  }
  // Done even when no plane is found, so the effective string count always starts from the entered
  // one.
  sa.NStringChEff = sa.NStringCh;
}

// Collects the inputs of the check. The order matters: a grid sub-array is settled and refreshed
// first, since the values copied below depend on it. The two callbacks hold bare pointers into the
// main array, so the result must not be used after the array or its lists are gone.
TGridCheckInputs GridCheckInputsOf(TSubArray& sa) {
  TGridCheckInputs x;
  // The project's design temperatures, the hidden parameters' without a project: the same values the module's
  // voltages below are computed at.
  const TPVModule::TProjectDesign* design = sa.ProjectDesign();
  // Only a grid sub-array is settled and refreshed: the check leaves a sub-array of another system as it is.
  // The module's summary voltages and powers are refreshed at the project's temperatures before they are read;
  // a copied or re-read optimizer may still name another sub-array as its parent.
  if (sa.SystemType() == stGrid) {
    PrepareGridCheck(sa);
    if (sa.PVModule && sa.PVModule->IsValidModel())
      sa.PVModule->MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC(), design);
    if (sa.UsesOptimizer() && sa.Optimizer) sa.Optimizer->SetParentObj(&sa);
  }
  const TPVModule::TProjectDesign d = TPVModule::DesignOf(design);
  x.DesignTempMin = d.DesignTempMin;
  x.TempOperMin = d.TempOperMin;
  x.TempOperMax = d.TempOperMax;
  const TParams& par = GlobalParams();
  // The only limit here that is asked for through the project; the others come straight from the
  // global parameters.
  x.OverloadHigh = ProjectParamVal(dynamic_cast<const TProjet*>(sa.ProjectParent()), pi_OverloadHigh, 3.0);
  x.OverloadLow = par.GetVal(pi_OverloadLow, 0.6);
  x.PNomRatioAbsMin = par.GetVal(pi_PNomRatioAbsMin, 0.7);
  x.PNomRatioWrnMin = par.GetVal(pi_PNomRatioWrnMin, 1.0);
  x.VArrMPPTAbsMax = par.GetVal(pi_VArrMPPTAbsMax, 1.1);
  x.VArrMPPTAbsMin = par.GetVal(pi_VArrMPPTAbsMin, 0.9);
  x.VArrMPPTWrnMax = par.GetVal(pi_VArrMPPTWrnMax, 1.0);
  x.VArrMPPTWrnMin = par.GetVal(pi_VArrMPPTWrnMin, 1.0);
  x.IsGrid = sa.SystemType() == stGrid;
  x.IsTracking = sa.IsTracking();
  x.NoOrientation = sa.NoOrientation;
  // A module object without a file name counts as not chosen. The module fields then keep their
  // initial values, and steps that need them must test HasModule.
  x.HasModule = sa.PVModule && !sa.NomFPann.empty();
  if (x.HasModule) {
    TPVModule& m = *sa.PVModule;
    x.ModuleValid = !m.IsNewObj() && m.IsValidModel();
    x.ModuleAreaEff = m.ModuleAreaEff();
    x.ISC = m.ISC;
    x.PNom = m.PNom;
    x.VMppTMax = m.VMppTMax;
    x.VmppTMin = m.VmppTMin;
    // Below -100 °C the module takes the project's lowest design temperature.
    x.VocDesignMin = m.Voc_TMin(-9999, design);
    x.VSMax = m.VSMax(design);
  }
  x.HasInverter = sa.Inverter && !sa.NomFInverter.empty();
  // Without a converter part the electrical limits keep their initial values although HasInverter
  // stays true. Steps that divide by a limit therefore test it separately.
  if (x.HasInverter && sa.Inverter->Converter) {
    const TGridInverter& inv = *sa.Inverter;
    const TConverter& c = *inv.Converter;
    x.VAbsMax = c.VAbsMax;
    x.VMPPMax = c.VMPPMax;
    x.VMppMin = c.VMppMin;
    x.Vmpp_PMax = c.Vmpp_PMax;
    x.InvIMaxContract = inv.GetBit(kInvBitIMaxDCContract);
    x.InvPMaxContract = inv.GetBit(kInvBitPNomDCContract);
    x.InvUnbalanced = inv.IsUnbalanced();
    x.IMaxDCConvRef = sa.IMaxDCConvRef();
    x.PMaxDCConvRef = sa.PMaxDCConvRef();
    x.InvPMaxDC = c.PMaxDC;
    x.NInverterEff = sa.NInverterEff(false);
    x.PNomRatio = sa.PNomRatio();
    // Yearly overload loss over the orientation's irradiance histogram (0 when the histogram is not filled).
    if (x.HasModule) x.OverloadLossPC = sa.ELossOverLoad(sa.NModuleTot(0), sa.PNomInvAC(), uiPCent);
  }
  if (x.HasInverter) {
    TGridInverter& inv = *sa.Inverter;
    x.InvNewName = SameTextTrimmed(sa.NomFInverter, inv.NewNomF());
    x.InvNeverSaved = inv.IsNewObj();
    x.InvOutcome = inv.VerifGInverter(0, ecNone);
    if (inv.Commercial) {
      x.InvModel = inv.Commercial->Model;
      x.InvManufacturer = inv.Commercial->Manufacturer;
    }
    x.InvSolarEdge = inv.IsSolarEdge();
    x.InvHuawei = inv.IsHuawei();
    x.InvForACModule = inv.IsInvACModule();
    if (x.InvForACModule) {
      // Selector 4 gives the model and 2 the manufacturer, as with GetACModuleInverter for the
      // module below.
      x.InvACModModel = inv.GetACModule(4);
      x.InvACModManuf = inv.GetACModule(2);
    }
    x.InvWithoutTransfo = inv.Transfo == itWithout;
  }
  if (x.HasModule) {
    TPVModule& m = *sa.PVModule;
    if (m.Commercial) {
      x.ModuleModel = m.Commercial->Model;
      x.ModuleManufacturer = m.Commercial->Manufacturer;
    }
    x.ACModule = m.IsACModule();
    if (x.ACModule) {
      x.ACModInvModel = m.GetACModuleInverter(4);
      x.ACModInvManuf = m.GetACModuleInverter(2);
    }
    x.MaximModule = m.IsMaximModule();
    if (x.MaximModule) {
      // Naming the optimizer forgets the module's Maxim flag when no name is found; the check changes nothing.
      x.MaximOptimizer = m.GetMaximOptimizer(0);
      m.SetCalculBit(kPVMMaximModule, true);
    }
    x.RecombD2MuTau = m.UsesRecombD2MuTau();
    x.Amorphous = m.IsAmorphous();
    x.VocMax = m.VocMax;
  }
  x.HasModuleFile = !sa.NomFPann.empty();
  x.UsesPlannedPower = sa.UsesPlannedPower();
  x.VInitDegrad = sa.VInitDegrad;
  x.SolarEdgeArch = sa.IsSolarEdge();
  x.HuaweiArch = sa.IsHuawei();
  x.HasOptimizer = sa.Optimizer != nullptr && !sa.NomFOptimizer.empty();
  if (sa.Optimizer) {
    // Trimmed because the incompatibility messages put the name between quotation marks, where
    // stray blanks would show.
    if (sa.Optimizer->Commercial) x.OptModel = TrimSpaces(sa.Optimizer->Commercial->Model);
    x.OptClipsVoltage = sa.Optimizer->UsesVoltageClipping();
    x.OptClippedVOutMax = sa.Optimizer->GetClippedVOutMax();
  }
  x.MixedOrientation = sa.IsMixedOrientation();
  x.VAbsMaxArray = sa.VAbsMaxArray(false);
  if (x.HasInverter && sa.IsStringInverter(7)) {
    x.StringInverter = true;
    x.NMPPTMinStr = sa.NMPPT_WithMinStr(x.NStrMin);
    x.NMPPTMaxStr = sa.NMPPT_WithMaxStr(x.NStrMax);
  }
  // Without a main array no list is marked as present, so the steps that judge the SolarEdge and
  // Huawei lists against this sub-array stay silent.
  if (TMainArray* a = sa.MainArray()) {
    x.OldSolarEdge = a->IsOldSolarEdge();
    if (a->SEInverterList) {
      TArrayPart* list = a->SEInverterList.get();
      x.HasSEList = true;
      x.SEListHasInputs = list->NInverters() > 0;
      x.SEValidAssoc = list->SEIsValidAssoc(sa.NoSubArray());
      // The list is checked only when a step calls this, and with the options given at that
      // moment.
      x.SEListCheck = [list](tErrOptions aOptions) { return list->VerifList(aOptions); };
    }
    if (a->HWInverterList) {
      x.HasHWList = true;
      x.HWAllowed = a->HWInverterList->VendorIsAllowed(sa.NoSubArray());
    }
    if (x.SolarEdgeArch) x.AllInvertersOutcome = sa.AllInvertersDefined();
  }
  if (sa.UsesOptimizer()) x.Optimizer = OptCheckInputsOf(sa);
  x.BiFacial = sa.UsesBiFacial();
  if (const TMainArray* a = sa.MainArray()) {
    x.ArrayHasBiFacial = a->HasBiFacial();
    x.AllBiFacial = a->AllSubArraysBiFacial();
    x.AllowedBiFacial = a->AllowedBiFacial();
    x.BifacialModelKind = a->BifacialModelKind();
    if (const TBifacialModel* m = a->BifacialModel())
      x.BifacialCheck = [m](tErrOptions aOptions, TErrorCode aCodeBeg) { return m->VerifBiFacial(aOptions, aCodeBeg); };
  }
  x.UsesSecondaryInput = sa.UsesSecondaryInput();
  // A type left over from an optimizer no longer in use is turned into opNone here, so the steps
  // can rely on OptimizerType alone.
  x.OptimizerType = sa.UsesOptimizer() ? sa.OptimizerType : opNone;
  x.NOptSerie = sa.NOptSerie;
  x.OptIN_NModSerie = sa.OptIN_NModSerie;
  x.OptIN_NModParall = sa.OptIN_NModParall;
  x.NModSerie = sa.NModSerie;
  x.NStringCh = sa.NStringCh;
  x.BiPolarFactor = std::max(sa.BiPolarFactor, 1);
  x.NMPPTInputs = sa.NMPPTInputs();
  x.NInverter = sa.NInverter;
  x.NInvMPPT = sa.NInvMPPT;
  x.NInvSlave = sa.NInvSlave;
  x.MasterSlave = sa.IsMasterSlave(true);
  x.UsesMultiMPPT = sa.UsesMultiMPPT();
  x.UsesPlannedArea = sa.UsesPlannedArea();
  x.AreaSizing = sa.AreaSizing;
  x.ModulesArea = sa.ModulesArea(0);
  x.PNomSizing = sa.PNomSizing;
  x.PNomRatio_Histo = sa.PNomRatio_Histo;
  x.PNomPV = sa.PNomPV(0, 0);
  return x;
}

// Returns one record, empty when nothing was found or the system is not a grid one. An information
// does not end the walk, so a later step can replace it with a more serious finding.
tErrorRec VerifSubArrayGrid(const TGridCheckInputs& aIn, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec rec;
  if (!aIn.IsGrid) return rec;
  const TCtx c{aOptions, aErrCodeBeg};
  for (const TStep& step : kSteps) {
    if (!rec.HasNoErrorOrWarning()) break;
    RunStep(step, aIn, c, rec);
  }
  // Done after the loop, so the walk judges the record by the code the step gave it.
  OldSolarEdgeAsInfo(rec);
  return rec;
}

// Runs the whole table without stopping, and the findings keep its order. One cause can appear
// twice, for instance as both the strong and the slight form of an undersized inverter.
std::vector<tErrorRec> ListSubArrayGridFindings(const TGridCheckInputs& aIn, tErrOptions aOptions,
                                                TErrorCode aErrCodeBeg) {
  std::vector<tErrorRec> out;
  if (!aIn.IsGrid) return out;
  const TCtx c{aOptions, aErrCodeBeg};
  for (const TStep& step : kSteps) {
    // A new record for each step keeps an earlier finding from being overwritten or mixed with the
    // next.
    tErrorRec rec;
    if (!RunStep(step, aIn, c, rec)) continue;
    OldSolarEdgeAsInfo(rec);
    out.push_back(std::move(rec));
  }
  return out;
}

tErrorRec CheckSubArrayGrid(TSubArray& aSubArray, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  // Leaves before the inputs are collected, so a sub-array of another system is neither changed
  // nor given a new state.
  if (aSubArray.SystemType() != stGrid) return {};
  const tErrorRec rec = VerifSubArrayGrid(GridCheckInputsOf(aSubArray), aOptions, aErrCodeBeg);
  aSubArray.UpdateEState(rec);
  return rec;
}

// A warning gives bit 3, value 8, and anything from esSerious up gives bit 4, value 16. Other
// severities give 0, so at most one bit is set.
uint32_t CheckStateBits(const tErrorRec& aOutcome) {
  const tErrorSeverity sev = aOutcome.GetSeverity();
  if (sev == esWarning) return uint32_t{1} << 3;
  if (sev >= esSerious) return uint32_t{1} << 4;
  return 0;
}

}  // namespace tarvik
