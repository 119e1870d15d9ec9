/*
 * Turns a sub-array, its PV module, its optimizer and the project's design temperatures into
 * ready-formatted captions and values, so the dialog has only to show them. DesignTexts picks a
 * panel from the optimizer's kind first and stops there when the module is not valid. Otherwise it
 * fills the string voltages, then the one output block that the panel calls for, then the array's
 * currents and operating power. Figures stay unrounded doubles until Fixed or Sig3 writes them, so
 * rounding never enters a later product.
 */
#include "ui/gridsystem/grid_design_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/optimizer_sizing.h"
#include "project/vendor/solar_edge.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// A value that is infinite or not a number is written as "-", so a failed model result shows as a
// dash. Otherwise the decimals are fixed: 12.34 with one decimal gives "12.3".
std::string Fixed(double v, int aDec) {
  if (!std::isfinite(v)) return "-";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", aDec, v);
  return buf;
}

// "Three significant digits": one decimal below 100, none from 100 on.
std::string Sig3(double v) { return Fixed(v, std::fabs(v) < 100 ? 1 : 0); }

// "Vmpp (60°C)": a value's word and the temperature it is taken at.
std::string AtTemp(const std::string& aWord, double aTemp) { return aWord + " (" + Fixed(aTemp, 0) + "°C)"; }

}  // namespace

// Kinds not listed, opNone and opMaxim among them, fall to the array's own panel, so a new
// optimizer type shows plain array values until it gets a case here.
tDesignPanel DesignPanelOf(int aOptimizerType) {
  switch (aOptimizerType) {
    case opAmpt:
    case opAmptStr: return tDesignPanel::Ampt;
    case opTigo:
    case opSungrow: return tDesignPanel::TigoSungrow;
    case opHuawei: return tDesignPanel::Huawei;
    case opSolarEdge: return tDesignPanel::SolarEdge;
    default: return tDesignPanel::Array;
  }
}

// This test is wider than DesignPanelOf: a kind that has no panel of its own still shows the
// sizing button, as long as it is neither opNone nor opMaxim.
bool ShowsOptimizerSizing(int aOptimizerType) { return aOptimizerType != opNone && aOptimizerType != opMaxim; }

TDesignTexts DesignTexts(TSubArray& s, bool aAtMaxIrradiance) {
  TDesignTexts t;
  // The optimizer type stored in the sub-array counts only while the sub-array uses optimizers; a
  // type left over from an earlier choice is read as opNone.
  const int kind = s.UsesOptimizer() ? static_cast<int>(s.OptimizerType) : static_cast<int>(opNone);
  t.Panel = DesignPanelOf(kind);
  if (!s.IsValidModule()) return t;
  TPVModule& m = *s.PVModule;
  const TPVModule::TProjectDesign d = TPVModule::DesignOf(s.ProjectDesign());
  // The factor is a divisor below, so anything under 1 is raised to 1. With a factor of 2, a
  // string of 20 modules at 40 V shows 20 * 40 / 2 = 400 behind the bipolar prefix.
  const double bip = std::max(s.BiPolarFactor, 1);
  const std::string& pre = s.BiPolarStr;
  const double vocMin = m.Voc_TMin(-9999, s.ProjectDesign());

  // The string's voltages; module-integrated optimizers that clip their output give their operating window.
  const std::string vmpp = T("Vmpp"), voc = CapitalizeStr(T("Voc"));
  TOptimizer* opt = s.Optimizer.get();
  // When a Maxim optimizer clips, its own voltage window replaces the module's two Vmpp values,
  // and the open-circuit line shows the array's absolute maximum in place of Voc. All three change
  // together, captions included.
  const bool maximClips = kind == opMaxim && opt != nullptr && opt->UsesVoltageClipping();
  double vHot = m.VMppTMax, vCold = m.VmppTMin;
  std::string word = vmpp;
  if (maximClips) {
    word = T("VOper");
    vHot = opt->MaximVoptLimits(2, 1000, d.TempOperMax, 1.0);
    vCold = opt->MaximVoptLimits(2, 1000, d.TempOperMin, 1.0);
  }
  t.VmppHot = {AtTemp(word, d.TempOperMax), pre + Fixed(vHot * s.NModSerie / bip, 0)};
  t.VmppCold = {AtTemp(word, d.TempOperMin), pre + Fixed(vCold * s.NModSerie / bip, 0)};
  t.Voc = maximClips ? TCaptionValue{T("GsVlimClipped"), pre + Fixed(s.VAbsMaxArray(false), 0)}
                     : TCaptionValue{AtTemp(voc, d.DesignTempMin), pre + Fixed(vocMin * s.NModSerie / bip, 0)};

  // The panel comes from the kind and the pointer from the sub-array. An optimizer object still
  // held while optimizers are not in use lands in the Array case and adds nothing.
  if (opt != nullptr) {
    // Modules in series along an optimizer string: the optimizers' voltages add up, not their parallel inputs.
    const int32_t nSerie = s.NOptSerie * s.OptIN_NModSerie;
    switch (t.Panel) {
      case tDesignPanel::Ampt: {
        // Both ends of the window are taken at this same optimizer power and multiplied by the
        // optimizers in series.
        const double p = PNomPVIN_Optimizer(OptSizingInputsOf(s, OptRuleValuesOf(s)), true);
        t.AmptRange = Fixed(s.NOptSerie * opt->AmptV_CurrentLimit(p, true), 0) + " - " +
                      Fixed(s.NOptSerie * opt->AmptV_VoltageLimit(p, true), 0) + " V";
        t.AmptVMax = Fixed(s.VAbsMaxArray(false), 0) + " V";
        break;
      }
      case tDesignPanel::TigoSungrow: {
        const bool sungrow = kind == opSungrow;
        t.TigoTitle = T(sungrow ? "GsSungrowVoltages" : "GsTigoVoltages");
        t.TigoImppShown = sungrow;
        t.TigoVmpp = {AtTemp(vmpp, d.TempOperMax), pre + Fixed(m.VMppTMax * nSerie / bip, 0) + " V"};
        t.TigoVMax = {AtTemp(voc, d.DesignTempMin), pre + Fixed(vocMin * nSerie / bip, 0) + " V"};
        // These two clip the string's voltage at their own output limit.
        const std::string model = opt->Commercial ? opt->Commercial->Model : std::string();
        if ((SameStrOpt("MMJ-ES50", model, 15) || SameStrOpt("TS4-L", model, 15)) && opt->Converter)
          t.TigoVMax = {T("GsVmaxClipped"), pre + Fixed(opt->Converter->VOutMax * nSerie / bip, 0) + " V"};
        // Sungrow overwrites the two captions and values that were just set for Tigo, so this
        // block has to stay after them.
        if (sungrow) {
          // The optimizers boost the string to the inverter's MPP window at most: the current follows.
          double w = m.VmppTMin * nSerie / bip;
          t.TigoVmpp = {AtTemp(vmpp, d.TempOperMin) + " " + T("Total"), Fixed(w, 0) + " V"};
          // Example with a bipolar factor of 1: 1200 V in total against a VMPPMax of 1000 V gives
          // w = 1000, and 10 A at the modules becomes 1200 * 10 / 1000 = 12.0 A. A w of zero gives
          // 0 A, not a division by zero.
          if (s.Inverter && s.Inverter->Converter) w = std::min(w, s.Inverter->Converter->VMPPMax);
          t.TigoVMax = {T("GsVOutOptimizers"), Fixed(w, 0) + " V"};
          t.TigoImpp = {T("GsIoutOptPerString"),
                        Fixed(w > 0 ? m.VmppTMin * m.ImppTMin * nSerie / w : 0, 1) + " A"};
        }
        break;
      }
      case tDesignPanel::Huawei: {
        // A long string: the optimizers bring its voltage down to the Huawei rules' limit, its current up as much.
        const double longStringRatio = s.HWLongStringRatio();
        t.HuaweiTitle = T("GsHuaweiVoltages");
        t.HuaweiModules = T("SumInputModules");
        t.HuaweiVmppMod = {T("Vmpp"), Fixed(m.Vmp * nSerie, 0) + " V"};
        t.HuaweiImppMod = {T("Impp"), Fixed(m.ISC, 1) + " A"};
        if (s.IsHuaweiS()) {
          t.HuaweiVmppOut = {AtTemp(voc, d.DesignTempMin), pre + Fixed(vocMin * nSerie / bip, 0) + " V"};
        } else {
          // The ratio multiplies the voltage and divides the current, which keeps their product:
          // at 0.8, 1000 V becomes 800 V and 10 A becomes 12.5 A.
          t.HuaweiOutput = T("OptimizerString");
          t.HuaweiVmppOut = {T("Vmpp"), Fixed(m.Vmp * nSerie * longStringRatio, 0) + " V"};
          t.HuaweiImppOut = {T("Impp"), Fixed(m.ISC / longStringRatio, 1) + " A"};
        }
        break;
      }
      case tDesignPanel::SolarEdge: {
        const TMainArray* a = s.MainArray();
        // Without a main array or its inverter list both SolarEdge texts stay empty.
        if (a != nullptr && a->SEInverterList) {
          t.SEMaxPowerRef = Fixed(a->SEInverterList->SEPNomOptRef(s.NoSubArray()), 0) + " W / " + T("Optimizer");
          switch (TSEInverterList::PRefSizingMode()) {
            case pfPNomSTC: t.SEMaxPowerRefInfo = "(" + T("GsAccordingToPVModSTC") + ")"; break;
            case pfPMaxHisto: t.SEMaxPowerRefInfo = "(" + T("GsAccordingToMaxIrradiance") + ")"; break;
            case pfPMaxClearSky: t.SEMaxPowerRefInfo = "(" + T("GsAccordingToClearSky") + ")"; break;
            default: break;
          }
        }
        break;
      }
      case tDesignPanel::Array: break;
    }
  }

  // The array's currents at STC or at the highest plane irradiance of the orientation; the operating power
  // always at the latter and the operating temperature.
  const TMainArray* a = s.MainArray();
  // An orientation below 1 reads the first entry and one above 8 the eighth, so the index into
  // GlobMaxPlan stays within 1 to 8.
  const size_t orient = static_cast<size_t>(std::clamp<int>(std::max<int>(s.NoOrientation, 1), 1, 8));
  const double g = a != nullptr ? a->GlobMaxPlan[orient] : 0;
  // The point alone: the module's stored maximum power point is left to those who set it.
  const TPVModule::TMppPoint mpp = m.MppPoint(g, d.TempOper, 1.0, 1e-5);
  const double pMax = mpp.P, iMax = mpp.I;
  const double iscG = m.CaractI(g, d.TempOper, 0, 1.0, 1e-6);
  const std::string at = aAtMaxIrradiance ? T("GsGMax") : T("STC");
  t.Impp.Caption = T("Impp") + " (" + at + ")";
  t.Isc.Caption = T("Isc") + " (" + at + ")";
  t.Rgb = aAtMaxIrradiance ? 0x000080 : 0x800000;
  t.Irrad = Fixed(aAtMaxIrradiance ? g : 1000, 0);
  t.Impp.Value = Sig3(s.NStringCh * (aAtMaxIrradiance ? iMax : m.Imp));
  t.Isc.Value = Sig3(s.NStringCh * (aAtMaxIrradiance ? iscG : m.ISC));
  t.PowerOper = {"(" + T("AtXX", {Fixed(g, 0) + " W/m²"}) + " " + T("And") + " " + Fixed(d.TempOper, 0) + "°C)",
                 Sig3(s.NModuleTot(0) * pMax / 1000)};
  // Worked out by the module's model at 1000 W/m² and 25 °C, where the Isc shown above for STC
  // takes the module's stored ISC.
  t.IscSTC = Sig3(s.NStringCh * m.CaractI(1000, 25, 0, 1.0, 1e-6));
  return t;
}

}  // namespace tarvik::ui
