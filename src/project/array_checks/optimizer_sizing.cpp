#include "project/array_checks/optimizer_sizing.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/sub_array_sizing.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

int32_t NInt(double x) { return static_cast<int32_t>(std::nearbyint(x)); }
int32_t Trunc(double x) { return static_cast<int32_t>(std::trunc(x)); }

int32_t OptValue(const TOptSizingInputs& s, int32_t aNoOpt) {
  return aNoOpt >= 1 && aNoOpt <= 3 && s.OptimizerType == opAmptStr ? s.OptIN_NModSerie[aNoOpt - 1]
                                                                     : s.OptIN_NModSerie[0];
}
int32_t InputA(int32_t v) { return v % 50; }
int32_t InputB(int32_t v) { return v / 50; }

bool Ready(const TOptSizingInputs& s) { return s.HasInverter && s.HasModule && s.HasOptimizer; }

// Modules of one optimizer input (series x parallel) times the module power, W.
double POneOptimizer(const TOptSizingInputs& s) { return s.OptIN_NModSerie[0] * s.OptIN_NModParall * s.PNom; }

}  // namespace

TOptSizingInputs OptSizingInputsOf(const TSubArray& sa, const TOptRuleValues& aRules) {
  TOptSizingInputs s;
  s.OptimizerType = sa.OptimizerType;
  s.UsesOptimizer = sa.UsesOptimizer();
  s.HasModule = sa.IsValidModule();
  if (s.HasModule) {
    const TPVModule& m = *sa.PVModule;
    s.PNom = m.PNom;
    s.VocMax = m.VocMax;
    s.VMppTMax = m.VMppTMax;
    s.VmppTMin = m.VmppTMin;
    s.Isc = m.ISC;
    s.ModuleAreaEff = m.ModuleAreaEff();
    s.VocDesignMin = sa.PVModule->Voc_TMin(-1000, sa.ProjectDesign());
  }
  s.OptPresent = sa.Optimizer != nullptr && !TrimSpaces(sa.NomFOptimizer).empty();
  if (s.OptPresent) {
    s.OptOwnKind = sa.Optimizer->OptimizType;
    s.OptModel = sa.Optimizer->Commercial ? sa.Optimizer->Commercial->Model : std::string();
    if (sa.Optimizer->Converter) {
      const TConverter& c = *sa.Optimizer->Converter;
      s.OptPNomConv = c.PNomConv;
      s.OptVMPPMax = c.VMPPMax;
      s.OptVAbsMax = c.VAbsMax;
      s.OptIMaxDC = c.IMaxDC;
    }
  }
  if (sa.Optimizer && !sa.NomFOptimizer.empty() && sa.Optimizer->Converter && s.HasModule) {
    TOptimizer& o = *sa.Optimizer;
    s.HasOptimizer = o.VerifOptimizer({}, ecNone).GetSeverity() < esFatal;
    const TConverter& c = *o.Converter;
    s.OptPNomConv = c.PNomConv;
    s.OptVOutMax = c.VOutMax;
    s.OptVMPPMax = c.VMPPMax;
    s.OptVAbsMax = c.VAbsMax;
    s.OptIMaxDC = c.IMaxDC;
    s.OptClipsVoltage = o.UsesVoltageClipping();
    s.OptNSubModMaxim = o.NSubModMaxim;
    // The string's MPPT window bounds a Maxim string by the sub-modules' largest output voltage at STC.
    if (s.OptimizerType == opMaxim && s.HasOptimizer) s.MaximVoptLimit = o.MaximVoptLimits(2, 1000, 20, 1.0);
  }
  s.HuaweiS = sa.IsHuaweiS();
  if (sa.Inverter && sa.Inverter->Converter) {
    const TConverter& c = *sa.Inverter->Converter;
    s.HasInverter = true;
    s.InvPNomConv = c.PNomConv;
    s.InvVMppMin = c.VMppMin;
    s.InvVMPPMax = c.VMPPMax;
    s.InvVAbsMax = c.VAbsMax;
    s.InvNbMPPT = std::max(sa.Inverter->NbMPPT, 1);
  }
  s.NOptSerie = sa.NOptSerie;
  s.OptIN_NModParall = sa.OptIN_NModParall;
  s.OptIN_NModSerie = {sa.OptIN_NModSerie, sa.OptIN_NModSerie2, sa.OptIN_NModSerie3};
  s.NStringCh = sa.NStringCh;
  s.NInverter = sa.NInverter;
  s.BiPolarFactor = std::max(sa.BiPolarFactor, 1);
  s.NMPPTInputs = sa.NMPPTInputs();
  s.PNomAC_InMPPT = sa.PNomAC_InMPPT;
  s.PNomSizing = sa.PNomSizing;
  s.AreaSizing = sa.AreaSizing;
  s.UsesPlannedPower = sa.UsesPlannedPower();
  s.UsesPlannedArea = sa.UsesPlannedArea();
  s.MultiMPPT = sa.UsesMultiMPPT();
  // A Huawei or Sungrow rule of 0 fewest optimizers stands for the module string's own minimum.
  if (s.OptimizerType == opHuawei || s.OptimizerType == opSungrow) s.NModSerieMin = NModSerieMin(SizingInputsOf(sa));
  if (s.OptimizerType == opAmpt && s.HasOptimizer) {
    const double p = s.OptIN_NModSerie[0] * s.OptIN_NModParall * s.PNom;
    s.AmptVoltageLimit = sa.Optimizer->AmptV_VoltageLimit(p, true);
  }
  s.PNomRatioNom = GlobalParams().GetVal(pi_PNomRatioNom, 1.25);
  s.HuaweiOverPower = GlobalParams().GetVal(pi_HuaweiOverPower, 5);
  s.SungrowOverPower = GlobalParams().GetVal(pi_SungrowOverPower, 100);
  s.Rules = aRules;
  return s;
}

TOptRuleValues OptRuleValuesOf(const TSubArray& sa) {
  TOptRuleValues r;
  TMainArray* a = sa.MainArray();
  if (a == nullptr || !sa.UsesOptimizer()) return r;
  const int32_t no = sa.NoSubArray();
  if (sa.OptimizerType == opSolarEdge && a->SEInverterList) {
    TArrayPart& list = *a->SEInverterList;
    double pMax = 0;
    r.HasSEList = list.VendorStringRules(no, r.SENOptSerieMin, r.SENOptSerieMax, pMax);
    r.SEPNomRatioMax = list.SEPNomRatioMax(no);
    r.SEPNomOptRef = list.SEPNomOptRef(no);
  } else if (sa.OptimizerType == opHuawei && a->HWInverterList) {
    r.HasVendorRules =
        a->HWInverterList->VendorStringRules(no, r.NOptMinPerString, r.NOptMaxPerString, r.MaxPowerPerString);
    // The inputs per inverter the rules allow bound the optimizer strings (NOptParallMax).
    if (r.HasVendorRules) r.NMPPTMaxPerInverter = a->HWInverterList->VendorNMPPTMaxPerInverter(no);
    if (!a->HWInverterList->HWInverterOfSubArray(sa.SubArrayID, r.HWPNomRatio, r.HWNMPPTUsed)) {
      r.HWPNomRatio = 0;
      r.HWNMPPTUsed = 0;
    }
  } else if (sa.OptimizerType == opSungrow && a->SGInverterList) {
    r.HasVendorRules =
        a->SGInverterList->VendorStringRules(no, r.NOptMinPerString, r.NOptMaxPerString, r.MaxPowerPerString);
  }
  return r;
}

int32_t OptIN_NModSerieEff(const TOptSizingInputs& s, int32_t aNoOpt, int32_t aOption) {
  const bool dual = s.OptimizerType == opAmptStr;
  if (aNoOpt >= 1) {
    const int32_t v = OptValue(s, aNoOpt);
    if (!dual) return v;
    if (aOption & 16) return InputA(v);
    if (aOption & 32) return InputB(v);
    return InputA(v) + InputB(v);
  }
  if (aOption != 0 && !dual) return s.OptIN_NModSerie[0];
  int32_t sum = 0, largest = 0, largestInput = 0;
  const int32_t n = std::max(s.NOptSerie, 1);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t v = dual ? OptValue(s, i) : s.OptIN_NModSerie[0];
    const int32_t a = dual ? InputA(v) : v, b = dual ? InputB(v) : 0;
    sum += a + b;
    largest = std::max(largest, a + b);
    largestInput = std::max({largestInput, a, b});
  }
  if (aOption == 0) return sum;
  if (aOption & 1) return largest;
  if (aOption & 2) return largestInput;
  if (aOption & 4) return NInt((sum + 0.1) / n);
  return 0;
}

int32_t OptIN_MaxModSerie(const TOptSizingInputs& s) {
  if (!s.OptPresent) return 1;
  switch (s.OptOwnKind) {
    case opTigo: {
      // The dual-module Tigo models take two modules in series.
      for (const char* m : {"MM-2ES50", "MM-2ES75", "TS4-R-O-Duo"})
        if (SameTextTrimmed(s.OptModel, m)) return 2;
      return 1;
    }
    case opSolarEdge:
    case opAmptStr:
    case opHuawei:
      break;
    default:
      return 1;
  }
  if (!s.HasModule) return 1;
  int32_t n = 40;
  while (n > 1 && s.OptVMPPMax < n * s.VmppTMin) --n;
  while (n > 1 && s.OptVAbsMax < n * s.VocMax) --n;
  while (n > 1 && n * s.PNom > s.OptPNomConv * 1000) --n;
  return std::max(n, 1);
}

int32_t OptIN_MaxModParall(const TOptSizingInputs& s) {
  if (!s.OptPresent || !s.HasModule) return 1;
  const int32_t a = OptIN_NModSerieEff(s, 0, 1);
  double f = 1;  // the input power the kind accepts above its nominal power
  if (s.OptimizerType == opAmptStr) f = 1.25;
  if (s.OptimizerType == opHuawei) f = 1 + s.HuaweiOverPower / 100;
  if (s.OptimizerType == opSungrow) f = 1 + s.SungrowOverPower / 100;
  int32_t n = 8;
  while (n > 1 && a * s.PNom * n > s.OptPNomConv * 1000 * f) --n;
  while (n > 1 && n * s.Isc > s.OptIMaxDC) --n;
  return std::max(n, 1);
}

double PNomPVIN_Optimizer(const TOptSizingInputs& s, bool aSTC) {
  if (s.OptimizerType == opSolarEdge && s.Rules.HasSEList && !aSTC && s.Rules.SEPNomOptRef > 0)
    return s.Rules.SEPNomOptRef;
  if (!s.HasModule) return 250;
  return OptIN_NModSerieEff(s, 0, 4) * s.OptIN_NModParall * s.PNom;
}

namespace {

// The SolarEdge string counts are a share of the optimizers the planned size requires.
void TraceSolarEdgeStrings(const TOptSizingInputs& s, int32_t aNOptSerie, const char* aPercent, int32_t aResult,
                           const char* aMethod) {
  // The log's text names the least count for the most as well.
  WriteLogMsg("SolarEdge: one optimizer: PNomEff = " + ReStr(PNomPVIN_Optimizer(s, true), 0, 0) + " Wp, " +
                  "NOPtSerie = " + std::to_string(aNOptSerie) + "\r\n=>  NOptParallMin = " + aPercent +
                  "% of requirement = " + std::to_string(aResult),
              "TSubArray", aMethod, ltDev);
}

}  // namespace

int32_t NOptimizerSizing(const TOptSizingInputs& s) {
  if (!s.HasModule) return 1;
  if (s.UsesPlannedPower) {
    const double p = PNomPVIN_Optimizer(s, true) * 0.001;
    return p > 0 ? std::max(NInt(s.PNomSizing / p), 1) : 1;
  }
  if (s.UsesPlannedArea) {
    const double a = s.OptIN_NModSerie[0] * s.OptIN_NModParall * s.ModuleAreaEff;
    if (a > 0.01) return std::max(Trunc(s.AreaSizing / a), 1);
  }
  return 1;
}

int32_t NOptSerieMin(const TOptSizingInputs& s) {
  if (!s.HasInverter || !s.HasOptimizer || !s.HasModule) return kOptUndef;
  const double vMin = s.InvVMppMin;
  switch (s.OptimizerType) {
    case opSolarEdge:
      return s.Rules.HasSEList ? s.Rules.SENOptSerieMin : kOptUndef;
    case opTigo: {
      const double a = s.OptIN_NModSerie[0] * s.VMppTMax;
      return a > 0 ? Trunc(vMin / a) + 1 : kOptUndef;
    }
    case opAmpt:
      return s.AmptVoltageLimit > 0 ? Trunc(vMin / s.AmptVoltageLimit) + 1 : kOptUndef;
    case opAmptStr:
      // Without an output voltage no string count reaches the window.
      if (s.OptVOutMax <= 0) return kOptUndef;
      return std::max(1, static_cast<int32_t>(std::ceil(vMin / s.OptVOutMax - 1e-9)));
    case opMaxim:
      return s.VMppTMax > 0 ? Trunc(vMin / s.VMppTMax) + 1 : kOptUndef;
    case opHuawei:
    case opSungrow:
      // A Sungrow rules line gives its fewest optimizers even from a short rules file (HasVendorRules off).
      if (s.OptimizerType == opHuawei && !s.Rules.HasVendorRules) return kOptUndef;
      if (s.Rules.NOptMinPerString == kOptUndef) return kOptUndef;
      return s.Rules.NOptMinPerString == 0 ? s.NModSerieMin : s.Rules.NOptMinPerString;
    default:
      return kOptUndef;
  }
}

int32_t NOptSerieMax(const TOptSizingInputs& s, int32_t aOption) {
  if (!Ready(s)) return kOptUndef;
  const double p1 = POneOptimizer(s);
  switch (s.OptimizerType) {
    case opSolarEdge:
      return s.Rules.HasSEList ? s.Rules.SENOptSerieMax : kOptUndef;
    case opTigo: {
      const double v = s.OptVOutMax > 1 ? s.OptVOutMax : s.OptIN_NModSerie[0] * s.VocMax;
      const double vWin = s.OptIN_NModSerie[0] * s.VmppTMin;
      if (v <= 0 || vWin <= 0) return kOptUndef;
      return std::min(Trunc(s.InvVMPPMax / vWin), Trunc(s.InvVAbsMax / v));
    }
    case opAmpt:
      if (s.AmptVoltageLimit <= 0) return kOptUndef;
      return std::min(Trunc(s.InvVAbsMax / std::max(s.OptVOutMax, 1.0)), Trunc(s.InvVMPPMax / s.AmptVoltageLimit));
    case opAmptStr: {
      // An optimizer that stops converting leaves its modules' open-circuit voltage on the string: the most
      // optimizers (four at most) whose modules in series stay within the inverter's absolute maximum.
      TOptSizingInputs t = s;
      int32_t n = 4;
      for (; n > 1; --n) {
        t.NOptSerie = n;
        if (OptIN_NModSerieEff(t, 0, 0) * s.VocDesignMin <= s.InvVAbsMax) break;
      }
      return n;
    }
    case opMaxim: {
      const double v = s.OptClipsVoltage ? s.OptVOutMax * s.OptNSubModMaxim : s.VocMax;
      if (v <= 0) return kOptUndef;
      int32_t n = Trunc(s.InvVAbsMax / v);
      if (s.MaximVoptLimit > 0) n = std::min(n, Trunc(1.1 * s.InvVMPPMax / s.MaximVoptLimit));
      return n;
    }
    case opHuawei: {
      int32_t n = s.HuaweiS ? 35 : 25;
      if (s.Rules.HasVendorRules && s.Rules.NOptMaxPerString != kOptUndef) {
        n = s.Rules.NOptMaxPerString;
        if ((aOption & 1) == 0 && s.Rules.MaxPowerPerString > 0)
          while (n > 1 && n * p1 > s.Rules.MaxPowerPerString) --n;
        if ((aOption & 4) == 0 && s.HuaweiS)
          while (n > 1 && s.OptIN_NModSerie[0] * s.VocMax * n > s.InvVAbsMax) --n;
      }
      return n;
    }
    case opSungrow: {
      if (!s.Rules.HasVendorRules) return kOptUndef;
      int32_t n = s.Rules.NOptMaxPerString;
      if ((aOption & 1) != 0 && n != kOptUndef && s.Rules.MaxPowerPerString > 0)
        while (n > 1 && n * p1 > s.Rules.MaxPowerPerString) --n;
      return n;
    }
    default:
      ShowWarning("To be implemented for OptimizerType = " +
                      std::string(OptimizerTypeStr(static_cast<tOptimizerType>(s.OptimizerType))),
                  "TSubArray.NOptSerieMax");
      return kOptUndef;
  }
}

int32_t NOptSerieNom(const TOptSizingInputs& s) {
  const int32_t lo = NOptSerieMin(s), hi = NOptSerieMax(s);
  if (!Ready(s) || hi == kOptUndef) return kOptUndef;
  int32_t n = kOptUndef;
  switch (s.OptimizerType) {
    case opSolarEdge: {
      const double p1 = POneOptimizer(s), pac = s.InvPNomConv * 1000;
      n = hi;
      if (p1 > 0 && hi * p1 > 1.25 * pac) n = NInt(1.25 * pac / p1);
      if (DetailTrace)
        WriteLogMsg("SolarEdge: lNOptSerieMax = " + std::to_string(hi) + "\r\nlPNomOpt    = " + ReStr(p1, 0, 0) +
                        " Wp STC\r\nlPMaxString = " + ReStr(hi * p1, 0, 0) + " Wp STC\r\nlPNomConv   = " +
                        ReStr(pac, 0, 0) + " Wac\r\nPNomRatio effective = " + ReStr(pac > 0 ? n * p1 / pac : 0, 0, 3) +
                        "\r\nResult = " + std::to_string(n) + " optimizers",
                    "TSubArray", "NOptSerieNom", ltDev);
      break;
    }
    // An undefined least count (no rule for the inverter and optimizer pair, or no voltage limit of the optimizer)
    // counts as none: taken as it stands, its marker would propose a count far below zero.
    case opTigo:
    case opHuawei:
    case opSungrow:
      n = NInt(std::max(lo, 0) + 0.8 * (hi - std::max(lo, 0)));
      break;
    case opAmpt:
      n = NInt(std::max(lo, 0) + 0.9 * (hi - std::max(lo, 0)));
      break;
    case opAmptStr:
      n = s.OptVOutMax != 0 ? Trunc(s.InvVAbsMax / s.OptVOutMax) : kOptUndef;
      break;
    default:
      return kOptUndef;
  }
  return std::max(lo, n);
}

int32_t NOptParallMin(const TOptSizingInputs& s, int32_t aNOptSerie) {
  const int32_t k = std::max(s.NMPPTInputs, 1);
  if (s.OptimizerType == opSolarEdge) {
    const int32_t n = NOptimizerSizing(s);
    // Never below one string: few optimizers over long strings round to none (0.8 x 2 / 5), and a minimum of no
    // string would pass an array that has none; one is also the answer when the rule does not apply.
    const int32_t result = n >= 2 && aNOptSerie >= 2 ? std::max(NInt(0.8 * n / aNOptSerie), 1) : 1;
    if (DetailTrace) TraceSolarEdgeStrings(s, aNOptSerie, "80", result, "NOptParallMin");
    return result;
  }
  const double pStr = PNomPVIN_Optimizer(s, true) * aNOptSerie;
  if (!s.UsesOptimizer || pStr <= 1e-9) return k;
  // Strings that load all inputs at a power ratio of 1, kept to whole multiples of the inputs when few.
  const int32_t h = Trunc(s.PNomAC_InMPPT * 1000 * k / pStr);
  const int32_t result = h < 2 * k ? k : h < 3 * k ? 2 * k : h < 4 * k ? 3 * k : h;
  if (DetailTrace)
    WriteLogMsg("aNOptSerie = " + std::to_string(aNOptSerie) + ", NMPPTInputs = " + std::to_string(k) +
                    ", lPNomPVINString = " + ReStr(pStr, 0, 1) +
                    " W\r\nPNomAC_InMPPT (one MPPT) = " + ReStr(s.PNomAC_InMPPT, 0, 3) +
                    " kW\r\nlPNomRatio = " + ReStr(s.PNomAC_InMPPT > 0 ? pStr / (s.PNomAC_InMPPT * 1000) : 0, 0, 3) +
                    "\r\nRequired Number of optimizers (Trunc): lNOptStrMin = " + std::to_string(h) +
                    "\r\nResult = NOptParallMin = " + std::to_string(result),
                "TSubArray", "NOptParallMin", ltDev);
  return result;
}

int32_t NOptParallMax(const TOptSizingInputs& s, int32_t aNOptSerie) {
  const int32_t k = std::max(s.NMPPTInputs, 1);
  if (s.OptimizerType == opSolarEdge) {
    const int32_t n = NOptimizerSizing(s);
    // Never below one string, as the minimum: a maximum of none would refuse every array.
    const int32_t result = n >= 2 && aNOptSerie >= 2 ? std::max(NInt(1.2 * n / aNOptSerie), 1) : 2;
    if (DetailTrace) TraceSolarEdgeStrings(s, aNOptSerie, "120", result, "NOptParallMax");
    return result;
  }
  if (s.OptimizerType == opHuawei && s.HasInverter && s.OptPresent && s.Rules.NMPPTMaxPerInverter != kOptUndef) {
    const int32_t b = s.Rules.NMPPTMaxPerInverter;
    return s.MultiMPPT ? b * k / std::max(s.InvNbMPPT, 1) : b * k;
  }
  const double pStr = PNomPVIN_Optimizer(s, true) * aNOptSerie;
  if (!s.HasInverter || !s.UsesOptimizer || pStr <= 1e-9) return k;
  // Strings up to a power ratio of 1.35 on every input, never fewer than the least count.
  const int32_t lo = NOptParallMin(s, aNOptSerie);
  const int32_t byPower = Trunc(1.35 * s.PNomAC_InMPPT * 1000 * k / pStr);
  const int32_t result = byPower < lo ? lo : k;
  WriteLogMsg("NOptParallMax (Result) = " + std::to_string(result) + ", aNOptSerie = " + std::to_string(aNOptSerie) +
                  ", NMPPTInputs = " + std::to_string(k) + ", PNomAC_InMPPT = " + ReStr(s.PNomAC_InMPPT, 0, 3) +
                  " kW, PNomPVINString = " + ReStr(pStr, 0, 1) + " W, NOptParallMin = " + std::to_string(lo),
              "TSubArray", "NOptParallMax", ltDev);
  return result;
}

int32_t NOptParallNom(const TOptSizingInputs& s, int32_t aNOptSerie) {
  const int32_t lo = NOptParallMin(s, aNOptSerie), hi = NOptParallMax(s, aNOptSerie);
  if (hi == lo) return lo;
  const int32_t k = std::max(s.NMPPTInputs, 1);
  const bool se = s.OptimizerType == opSolarEdge;
  if (hi - lo < k && !se) return lo;
  // Strings the planned size asks for.
  int32_t nMod = 1;
  if (s.HasModule && s.PNom > 0) {
    if (s.UsesPlannedPower)
      nMod = NInt(s.PNomSizing / (s.PNom / 1000));
    else if (s.UsesPlannedArea && s.AreaSizing > 0 && s.ModuleAreaEff > 0)
      nMod = Trunc(s.AreaSizing / s.ModuleAreaEff);
  }
  int32_t l = 0;
  const int32_t perOpt = s.OptIN_NModSerie[0] * s.OptIN_NModParall;
  if (nMod >= 2 && perOpt > 0 && aNOptSerie > 0) {
    if (s.UsesPlannedPower)
      l = NInt(NInt(static_cast<double>(nMod) / perOpt) / static_cast<double>(aNOptSerie));
    else if (s.UsesPlannedArea)
      l = (nMod / perOpt) / aNOptSerie;
  }
  if (l == 0) l = std::max(lo, NInt(0.85 * hi));
  // Other than SolarEdge: whole multiples of the inputs above the least count.
  int32_t result = l;
  if (!se) {
    const int32_t d = l - lo;
    if (d < 0.5 * k)
      result = lo;
    else if (d < 1.5 * k)
      result = lo + k;
    else if (d < 2.5 * k)
      result = lo + 2 * k;
    else if (d < 3.5 * k)
      result = lo + 3 * k;
    else
      result = lo + NInt(static_cast<double>(d) / k) * k;
  }
  WriteLogMsg("Number of optimizers required  (for aNOptSerie = " + std::to_string(aNOptSerie) + ")\r\n" +
                  "UsesPlannedPower = " + BoolStr(s.UsesPlannedPower) + ", PNomSizing = " + ReStr(s.PNomSizing, 0, 2) +
                  " kW, " + "UsesPlannedArea = " + BoolStr(s.UsesPlannedArea) +
                  ", AreaSizing  = " + ReStr(s.AreaSizing, 0, 1) + " m2\r\nLimits: lNOptMin = " + std::to_string(lo) +
                  ", lNOptMax = " + std::to_string(hi) + "\r\nNModRequired = " + std::to_string(nMod) +
                  "\r\nNMod per Opt  = " + std::to_string(perOpt) + ", NOptParallReq (brut) = " + std::to_string(l) +
                  "\r\nCorrection according to the " + std::to_string(k) +
                  " NMPPTInputs : " + " Result = NOptReq = " + std::to_string(result),
              "TSubArray", "NOptParallNom", ltDev);
  return result;
}

int32_t OptIN_NModTotEff(const TOptSizingInputs& s, int32_t aNoOpt) {
  return OptIN_NModSerieEff(s, aNoOpt, 0) * s.OptIN_NModParall;
}

int32_t NOptSerieParallOpt_SizingReq(const TOptSizingInputs& s, double aWNInverter, double aWVmppNom,
                                     int32_t& bNOptParall) {
  bNOptParall = 1;
  if (!s.HasInverter || !s.HasModule || !s.HasOptimizer) return 1;
  const int32_t nMax = NOptSerieMax(s);
  if (nMax == kOptUndef) return 1;
  const int32_t n0 = NOptSerieNom(s);
  const int32_t nOpt = NOptimizerSizing(s);
  if (n0 == kOptUndef || n0 < 1) return 1;
  bNOptParall = std::max(NInt(static_cast<double>(nOpt) / n0), 1);
  if (nOpt <= 1 || n0 <= 1) return n0;
  switch (s.OptimizerType) {
    case opSolarEdge:
      bNOptParall = NOptParallNom(s, n0);
      return n0;
    case opTigo:
    case opAmpt:
    case opAmptStr:
    case opHuawei:
    case opSungrow:
      break;
    default:
      return n0;
  }
  WriteLogMsg("Before loop: \r\nlNOptSizing  = " + std::to_string(nOpt) +
                  " (required)\r\nNOptSerieNom = " + std::to_string(n0) + ", NOptSerieMax = " + std::to_string(nMax),
              "TSubArray", "NOptSerieParallOpt_SizingReq", ltNorm);
  double best = 1000;
  int32_t result = n0;
  int32_t o = 0;
  for (int32_t i = nMax; i >= std::max(n0 - 1, 1); --i) {
    if (s.UsesPlannedPower)
      o = NInt(static_cast<double>(nOpt) / i);
    else if (s.UsesPlannedArea)
      o = Trunc(static_cast<double>(nOpt) / i);
    for (int32_t v = o - 1; v <= o + 1; ++v) {
      // No string, or fewer, is no proposal: such a neighbour could otherwise win against a far total and leave
      // the sub-array without strings.
      if (v < 1) continue;
      double err = std::abs(nOpt - v * i);
      // A count of strings that divides evenly over the inverters weighs as the caller asks; an exact total
      // that does not divide evenly is not quite exact. Both are judged on the candidate's strings, not on the
      // sub-array's present count: that belongs to the layout the proposal replaces, and would make an exact
      // total good or bad by what the user had before.
      if (s.NInverter > 1) {
        if (err < 1e-9 && v % s.NInverter != 0) err = 0.3;
        if (v % s.NInverter == 0) err *= aWNInverter;
      }
      if (i == n0)
        err *= aWVmppNom;
      else if (std::abs(i - n0) == 1)
        err *= 1 - (1 - aWVmppNom) * 0.5;
      WriteLogMsg("Double Loop: lNOptSerie = " + std::to_string(i) + ", lnOptParall =" + std::to_string(v) +
                      ", NOptDiff =" + std::to_string(nOpt - v * i) + ", NOptErr = " + ReStr(err, 0, 2),
                  "TSubArray", "NOptSerieParallOpt_SizingReq", ltDev);
      if (err < best && (s.BiPolarFactor <= 1 || i % 2 == 0)) {
        bNOptParall = v;
        best = err;
        result = i;
      }
    }
  }
  WriteLogMsg("Après boucle: bNOptParall = " + std::to_string(bNOptParall) + ",  NOptErrMin = " + ReStr(best, 0, 2),
              "TSubArray", "NOptSerieParallOpt_SizingReq", ltDev);
  // Walk the series count toward the planned total while the residual keeps its sign.
  int32_t last = nOpt - result * bNOptParall;
  int32_t sTry = result;
  for (int k = 0; k < 20 && last != 0; ++k) {
    sTry += last > 0 ? 1 : -1;
    // A string needs one optimizer at least: walking below would propose none (the least count may be
    // undefined and not bring it back).
    if (sTry < 1) break;
    const int32_t e = nOpt - sTry * bNOptParall;
    // A bipolar input takes two half-strings: an odd count is never proposed, here no more than in the search.
    if (std::abs(e) < best && (s.BiPolarFactor <= 1 || sTry % 2 == 0)) {
      best = std::abs(e);
      result = sTry;
    }
    if (e == 0 || (e > 0) != (last > 0)) break;
    last = e;
  }
  return std::max(result, NOptSerieMin(s));
}

double POptString_PInv_Ratio(const TOptSizingInputs& s) {
  if (!s.HasInverter) return 0;
  const bool se = s.OptimizerType == opSolarEdge;
  // The SolarEdge rules give the allowed ratio of the inverter this sub-array is connected to.
  const double r = se && s.Rules.HasSEList && s.Rules.SEPNomRatioMax > 0 ? s.Rules.SEPNomRatioMax : s.PNomRatioNom;
  double pInv = s.InvPNomConv * r;
  if (s.OptimizerType == opHuawei && s.Rules.HWNMPPTUsed > 0)
    pInv = s.InvPNomConv * s.Rules.HWPNomRatio / s.Rules.HWNMPPTUsed;
  else if (s.MultiMPPT && !se)
    pInv /= std::max(s.InvNbMPPT, 1);
  return pInv > 0.01 ? s.NOptSerie * 0.001 * PNomPVIN_Optimizer(s, true) / pInv : 0;
}

}  // namespace tarvik
