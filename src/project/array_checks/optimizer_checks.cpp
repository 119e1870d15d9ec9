/*
 * Checks a sub-array's power optimizers against module, inverter and vendor limits and reports the
 * first problem found. OptCheckInputsOf copies the sub-array's values into a snapshot, together
 * with callbacks for the optimizer's own check and the Huawei list's check. VerifSubArrayOptimizer
 * then hands that snapshot and one shared error record to the fatal, warning and information
 * parts, in that order. A rule runs only while the record holds no error or warning, so the order
 * of the rules decides which problem is shown.
 */
#include "project/array_checks/optimizer_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/optimizer_sizing.h"
#include "util/core/texts.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

namespace {

using In = TOptCheckInputs;

// Rounds for the messages only, the rules compare unrounded values: 1000.4 V against a limit of
// 1000 V is refused although both print as 1000.
std::string Num(double v, int aDecimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", aDecimals, v);
  return buf;
}

// Must be asked before a limit is compared: the marker is -9999, so as a maximum it would be
// exceeded by every real count.
bool Defined(int32_t n) { return n != kOptUndef; }
double Bip(const In& x) { return std::max(x.BiPolarFactor, 1); }

// The string voltage the inverter sees at the design minimum, by kind of optimizer.
double StringVoltageAtInverter(const In& x) {
  switch (x.OptimizerType) {
    case opTigo:
      // An output maximum below 1 V counts as none, and the modules' own Voc adds up instead: 50 V
      // x 10 optimizers x 1 module = 500 V.
      return x.OptVOutMax < 1 ? x.VocDesignMin * x.NOptSerie * x.OptIN_NModSerie : x.OptVOutMax * x.NOptSerie;
    case opAmpt: return x.VAbsMaxArray;
    default: return 0;
  }
}

void FatalPart(const In& x, TErrorCode aErrCodeBeg, tErrOptions aOptions, tErrorRec& rec) {
  auto open = [&] { return rec.HasNoErrorOrWarning(); };
  // Only fatal results are taken here; WarningPart calls the same check again for the milder ones.
  if (x.OptimizerCheck) {
    const tErrorRec own = x.OptimizerCheck(aErrCodeBeg);
    if (own.GetSeverity() >= esFatal) rec = own;
  }
  const int32_t k = x.OptimizerType;
  if (open() && x.HasInverter && k != opHuawei && k != opSungrow && k != opAmptStr && k != opSolarEdge) {
    // With bipolar inputs each pole carries half the string: 1800 V with factor 2 is compared as
    // 900 V.
    const double v = StringVoltageAtInverter(x) / Bip(x);
    if (v > x.InvVAbsMax)
      rec.SetError(efSAO_VMaxOpt_GT_VMaxInv, {}, "(" + Num(v, 0) + " V) ", "(" + Num(x.InvVAbsMax, 0) + " V) ");
  }
  if (open()) {
    // Other kinds get 0 V here, which leaves this rule without effect for them.
    const double v = (k == opTigo || k == opAmpt || k == opMaxim ? x.VAbsMaxArray : 0.0) / Bip(x);
    if (v > x.VSMax) rec.SetError(efSAO_VMaxOpt_GT_VMaxMod, {}, Num(v, 0) + " V", "V = " + Num(x.VSMax, 0) + " V");
  }
  const bool hwOrSg = k == opHuawei || k == opSungrow;
  // A rule that gives no limit (undefined) never fires.
  if (open() && hwOrSg && x.HasInverter && Defined(x.NOptSerieMax) && x.NOptSerie > x.NOptSerieMax) {
    rec.SetError(efSAO_NOpt_GT_NOptMax, {}, std::to_string(x.NOptSerieMax));
    // The note is added when one more optimizer would pass the inverter's voltage: with 1 module
    // of 50 V and 22 optimizers, 50 x 23 = 1150 V exceeds 1100 V.
    if (x.HuaweiS && x.InvVAbsMax < x.OptIN_NModSerie * x.VocMax * (x.NOptSerie + 1))
      rec.EMessage += "\r\n(voltage condition)";
  }
  if (open() && hwOrSg && x.HasInverter && Defined(x.NOptSerieMin) && x.NOptSerie < x.NOptSerieMin)
    rec.SetError(efSAO_NOpt_LT_NOptMin, {}, std::to_string(x.NOptSerieMin));
  if (open() && k == opAmptStr && x.NOptSerie > 3) rec.SetError(efSAO_NOpt_AMPTStr);
  if (open() && k == opHuawei && x.HasInverter) {
    // Power of one string in kWp; the list's limit is in W, hence the division by 1000 below.
    const double p = x.PNomPV / std::max(x.NStringCh, 1);
    double pMax = x.HasHWList ? x.HWMaxPowerPerString / 1000 : 0.0;
    // Set just above the actual power, so that the comparison below cannot fire.
    if (pMax < 1e-9) pMax = p + 0.1;  // no limit
    if (p > pMax) rec.SetError(efSAOPNomPerString_GT_Limit, {}, Num(pMax, 1) + " kW", Num(p, 2) + " kWp");
  }
  if (open() && x.HuaweiArch && x.HWListCheck) {
    const tErrorRec hw = x.HWListCheck(aOptions);
    if (hw.GetSeverity() > esSerious) rec = hw;
  }
  if (open() && k == opSolarEdge && Defined(x.NOptSerieMin) && x.NOptSerie < x.NOptSerieMin)
    rec.SetError(efSAO_SE_NMod_LT_NModMin, {}, std::to_string(x.NOptSerieMin), std::to_string(x.NOptSerieMin + 2));
  if (open() && k == opSolarEdge && Defined(x.NOptSerieMax) && x.NOptSerie > x.NOptSerieMax) {
    // Serves only to choose the explanation in the message; the limit itself is NOptSerieMax.
    const int32_t n = static_cast<int32_t>(x.InvVmppNom / std::max(x.OptVOutMin, 1.0));
    rec.SetError(efSAO_SE_NMod_GT_NModMax, {}, std::to_string(x.NOptSerieMax),
                 T(x.NOptSerieMax > n ? "MaxOptimizerOutputVoltage" : "TotalPowerCondition", 1u << 15));
  }
}

void WarningPart(const In& x, TErrorCode aErrCodeBeg, tErrOptions aOptions, tErrorRec& rec) {
  auto open = [&] { return rec.HasNoErrorOrWarning(); };
  // Same condition as in FatalPart, so this warning appears only when the fatal part was not
  // selected.
  if (open() && x.OptimizerType == opSolarEdge && Defined(x.NOptSerieMin) && x.NOptSerie < x.NOptSerieMin)
    rec.SetError(ewSAO_SE_NMod_LT_NModMin2, {}, "(" + std::to_string(x.NOptSerieMin) + ").");
  if (open() && x.SolarEdgeArch && x.OptIMaxDC < 15 && x.OptIN_NModParall > x.OptNInputs)
    rec.SetError(ewSAO_NMod_GT_NOptInputs, {}, std::to_string(x.OptIN_NModParall), std::to_string(x.OptNInputs));
  if (open() && x.OptimizerCheck) {
    const tErrorRec own = x.OptimizerCheck(aErrCodeBeg);
    if (own.GetSeverity() < esFatal) rec = own;
  }
  // A lower severity threshold than in FatalPart lets the list's milder findings through.
  if (open() && x.HuaweiArch && x.HWListCheck) {
    const tErrorRec hw = x.HWListCheck(aOptions);
    if (hw.GetSeverity() > esWellDef) rec = hw;
  }
}

void InfoPart(const In& x, tErrOptions aOptions, tErrorRec& rec) {
  auto open = [&] { return rec.HasNoErrorOrWarning(); };
  const int32_t k = x.OptimizerType;
  const int32_t n0 = x.OptIN_NModSerieEff;
  // Modules in series at one input while the input voltage and the optimizer's power allow them (the counts tried
  // are bounded: an optimizer without limits would accept any).
  if (open() && (k == opTigo || k == opAmpt)) {
    // The loop stops at the first refused count, so n - 1 is the last accepted one. With Voc 50 V,
    // an input limit of 125 V and one module now, 2 gives 100 V and 3 gives 150 V: 2 is proposed
    // if the power allows it.
    int32_t n = n0 + 1;
    for (; n <= n0 + 100; ++n)
      if (x.VocDesignMin * n > x.OptVAbsMax || x.PNom * n * x.OptIN_NModParall > x.OptPNomConv * 1000 * 1.0) break;
    const int32_t accepted = n - 1;
    if (accepted > n0) rec.SetError(eiSAO_IncrNbModInSeries, aOptions, std::to_string(accepted));
  }
  if (open() && x.OptIN_NModSerie == 1 &&
      (k == opSolarEdge || k == opTigo || k == opAmpt || k == opHuawei || k == opSungrow)) {
    const int32_t start = x.OptIN_NModParall;
    int32_t p = start + 1;
    // Parallel modules add current, not voltage, so the short-circuit current is tested, and the
    // power may exceed the nominal by 10 %.
    for (; p <= start + 100; ++p)
      if (x.ISC * p > x.OptIMaxDC || x.PNom * n0 * p > x.OptPNomConv * 1000 * 1.1) break;
    const int32_t accepted = p - 1;
    if (accepted > start) rec.SetError(eiSAO_IncrNbModInParall, aOptions, std::to_string(accepted));
  }
}

}  // namespace

// The callbacks keep plain pointers to the optimizer and the Huawei list, so the snapshot must not
// be used after either is replaced or destroyed.
TOptCheckInputs OptCheckInputsOf(TSubArray& sa) {
  TOptCheckInputs x;
  x.UsesOptimizer = sa.UsesOptimizer();
  x.OptimizerType = x.UsesOptimizer ? sa.OptimizerType : opNone;
  x.SolarEdgeArch = sa.IsSolarEdge();
  x.HuaweiArch = sa.IsHuawei();
  x.ModuleValid = sa.IsValidModule();
  const TPVModule::TProjectDesign* design = sa.ProjectDesign();
  if (x.ModuleValid) {
    TPVModule& m = *sa.PVModule;
    x.VocDesignMin = m.Voc_TMin(-9999, design);
    x.VocMax = m.VocMax;
    x.VSMax = m.VSMax(design);
    x.PNom = m.PNom;
    x.ISC = m.ISC;
  }
  // Without a converter model the optimizer counts as absent, and VerifSubArrayOptimizer then
  // checks nothing.
  x.HasOptimizer = sa.Optimizer != nullptr && sa.Optimizer->Converter != nullptr;
  if (x.HasOptimizer) {
    TOptimizer& o = *sa.Optimizer;
    const TConverter& c = *o.Converter;
    x.OptVOutMax = c.VOutMax;
    x.OptVOutMin = c.VOutMin;
    x.OptVAbsMax = c.VAbsMax;
    x.OptIMaxDC = c.IMaxDC;
    x.OptPNomConv = c.PNomConv;
    x.OptNInputs = o.CnvNInputs;
    TOptimizer* opt = &o;
    x.OptimizerCheck = [opt](TErrorCode aBeg) { return opt->VerifOptimizer({}, aBeg); };
  }
  x.HuaweiS = sa.IsHuaweiS();
  x.HasInverter = sa.Inverter != nullptr && sa.Inverter->Converter != nullptr;
  if (x.HasInverter) {
    x.InvVAbsMax = sa.Inverter->Converter->VAbsMax;
    x.InvVmppNom = sa.Inverter->Converter->VmppNom;
  }
  x.NOptSerie = sa.NOptSerie;
  x.OptIN_NModSerie = sa.OptIN_NModSerie;
  x.OptIN_NModSerieEff = sa.OptIN_NModSerieEff(0, 2);
  x.OptIN_NModParall = sa.OptIN_NModParall;
  x.NStringCh = sa.NStringCh;
  x.BiPolarFactor = std::max(sa.BiPolarFactor, 1);
  x.PNomPV = sa.PNomPV(0, 0);
  x.VAbsMaxArray = sa.VAbsMaxArray(false);
  // The vendor rules are read once and serve both the series limits and the Huawei string power
  // below, which keeps them consistent.
  const TOptRuleValues rules = OptRuleValuesOf(sa);
  const TOptSizingInputs s = OptSizingInputsOf(sa, rules);
  x.NOptSerieMin = NOptSerieMin(s);
  x.NOptSerieMax = NOptSerieMax(s);
  if (TMainArray* a = sa.MainArray(); a != nullptr && a->HWInverterList) {
    x.HasHWList = true;
    x.HWMaxPowerPerString = rules.MaxPowerPerString;
    TArrayPart* list = a->HWInverterList.get();
    x.HWListCheck = [list](tErrOptions aOptions) { return list->VerifList(aOptions); };
  }
  return x;
}

tErrorRec VerifSubArrayOptimizer(const TOptCheckInputs& x, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec rec;
  if (!x.UsesOptimizer || !x.HasOptimizer || !x.ModuleValid) return rec;
  // Asking for eoInfo alone therefore runs all three parts, and information is given only if the
  // first two found nothing.
  if (!aOptions.Contains(eoFatal) && !aOptions.Contains(eoWarning)) aOptions |= tErrOptions{eoFatal, eoWarning};
  if (aOptions.Contains(eoFatal)) FatalPart(x, aErrCodeBeg, aOptions, rec);
  if (aOptions.Contains(eoWarning)) WarningPart(x, aErrCodeBeg, aOptions, rec);
  if (aOptions.Contains(eoInfo)) InfoPart(x, aOptions, rec);
  return rec;
}

}  // namespace tarvik
