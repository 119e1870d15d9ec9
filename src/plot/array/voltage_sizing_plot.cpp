// The voltage sizing of a sub-array against its inverter (see voltage_sizing_plot.h).
#include "plot/array/voltage_sizing_plot.h"

#include <algorithm>
#include <cmath>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "plot/engine/plot_axis.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Colours ($BBGGRR).
constexpr uint32_t kVsGreen = 0x008000, kVsViolet = 0xFF0080, kVsFuchsia = 0xFF00FF, kVsPurple = 0x800080,
                   kVsDarkGreen = 0x004000;
constexpr double kVsGStc = 1000;
constexpr int32_t kVsPoints = 60;

bool VsDefined(double aValue) { return std::isfinite(aValue) && aValue > -1e9 && aValue < 1e9; }

TContentChannel& VsLine(TCurveSetContent& c, int aNumber, TContentLine aLine, uint32_t aColor,
                        std::vector<TContentPoint> aPts) {
  TContentChannel& ch = c.Channels.emplace_back();
  ch.Number = aNumber;
  ch.Line = aLine;
  ch.Color = aColor;
  ch.Points = std::move(aPts);
  return ch;
}

void VsText(TCurveSetContent& c, std::string aText, double aX, double aY, double aDx, double aDy, int aPos,
            uint32_t aColor) {
  TContentText& t = c.Texts.emplace_back();
  t.Text = std::move(aText);
  t.At = {aX, aY};
  t.OffsetXmm = aDx;
  t.OffsetYmm = aDy;
  t.PosHor = aPos;
  t.Color = aColor;
}

// A turned text is centred across its place: half a line of the plot's 9-point texts further left keeps its near
// side aGapmm from the line it names.
constexpr double kVsHalfLinemm = 1.6;

// A vertical line across the current axis with its name read upwards along it, centred at mid-height.
void VsVertical(TCurveSetContent& c, double aV, TContentLine aLine, uint32_t aColor, const std::string& aText,
                double aGapmm = 0.8) {
  VsLine(c, 10, aLine, aColor, {{aV, c.AxisY.ValMin}, {aV, c.AxisY.ValMax}});
  VsText(c, aText, aV, 0.5 * (c.AxisY.ValMin + c.AxisY.ValMax), -aGapmm - kVsHalfLinemm, 0, 1, aColor);
  c.Texts.back().Dir = 90;
  c.Texts.back().KeepsItsPlace = true;
}

// An optimizer's output profile, scaled to the optimizers in series and the strings in parallel.
std::vector<TContentPoint> VsScaled(const TProfile& aOut, double aVolt, double aCur) {
  std::vector<TContentPoint> pts;
  for (int32_t k = 1; k <= aOut.NPtsEff; ++k) pts.push_back({aOut.P(k).X * aVolt, aOut.P(k).Y * aCur});
  return pts;
}

// The module's curve at 1000 W/m² and a temperature, with its reverse segment, as the modules of one optimizer
// input give it.
void VsOptimizerInput(const TPVModule& aModule, const TSubArray& aSub, double aTemp, TProfile& bIn) {
  (void)aModule.IVProfile(kVsGStc, aTemp, 1, bIn, true, false, 0, 0, "VoltageSizingContent");
  (void)bIn.MultTableC(std::max<int32_t>(aSub.OptIN_NModSerie, 1), std::max<int32_t>(aSub.OptIN_NModParall, 1), 0);
}

// The temperature of a curve, written where its current has fallen to 0.6 (the cooler, text to the right) or
// 0.3 (the warmer, to the left) of its current at 0 V.
void VsTemperatureText(TCurveSetContent& c, TProfile& aCurve, double aTemp, int aNo) {
  const double iAt = (aNo == 0 ? 0.6 : 0.3) * aCurve.Interpole(0);
  const double vAt = aCurve.InterpoleInv(iAt, 1e-4);
  VsText(c, T("T_Short") + "=" + ReStr(aTemp, 0, 0) + TUnits::UName(uiDegC), vAt, iAt, aNo == 0 ? 1 : -1, 0,
         aNo == 0 ? 0 : 2, kVsGreen);
}

}  // namespace

TInverterDCLimits SubArrayDCLimits(const TSubArray& aSub) {
  TInverterDCLimits l;
  const TConverter* conv = aSub.Inverter ? aSub.Inverter->Converter.get() : nullptr;
  if (conv == nullptr) return l;
  const double iMax = VsDefined(conv->IMaxDC) ? conv->IMaxDC : 0, pMax = VsDefined(conv->PMaxDC) ? conv->PMaxDC : 0;
  if (aSub.UsesMultiMPPT()) {
    const double perInput = 1.0 / std::max<int32_t>(aSub.Inverter->NbMPPT, 1);
    l.IMaxDC = aSub.NInvMPPT * iMax * perInput;
    l.PMaxDC = aSub.NInvMPPT * pMax * perInput;
  } else {
    l.IMaxDC = aSub.NInverter * iMax;
    l.PMaxDC = aSub.NInverter * pMax;
  }
  return l;
}

TCurveSetContent VoltageSizingContent(TSubArray& aSub, const TSizingTemps& aT) {
  TCurveSetContent c;
  TPVModule* mod = aSub.PVModule.get();
  const TConverter* conv = aSub.Inverter ? aSub.Inverter->Converter.get() : nullptr;
  if (mod == nullptr || !mod->IsValidModel() || conv == nullptr) return c;
  const int32_t bipolar = std::max<int32_t>(aSub.BiPolarFactor, 1);
  const int32_t ns = std::max<int32_t>(aSub.NModSerie / bipolar, 1), np = std::max<int32_t>(aSub.NStringCh, 1);
  const TInverterDCLimits lim = SubArrayDCLimits(aSub);
  const double vocTMin = mod->Voc_TMin(aT.DesignTempMin);
  const double vMppMin = VsDefined(conv->VMppMin) ? conv->VMppMin : 0;
  const double vMppMax = VsDefined(conv->VMPPMax) ? conv->VMPPMax : 0;
  const double vAbsMax = VsDefined(conv->VAbsMax) ? conv->VAbsMax : 0;
  const double vmppNom = VsDefined(conv->VmppNom) ? conv->VmppNom : 0;
  // The sub-array's optimizers, when it uses them and has their converter.
  TOptimizer* opt = aSub.UsesOptimizer() && aSub.Optimizer && aSub.Optimizer->Converter ? aSub.Optimizer.get() : nullptr;
  const tOptimizerType kind = opt != nullptr ? aSub.OptimizerType : opNone;
  const bool solarEdge = kind == opSolarEdge;
  int32_t no = std::max<int32_t>(aSub.NOptSerie / bipolar, 1);
  if (kind == opAmptStr) no *= 2;
  if (kind == opMaxim) no = std::max<int32_t>(no / std::max<int32_t>(mod->NDiode, 1), 1);
  const double optIMax = opt != nullptr && VsDefined(opt->Converter->IMaxAC) ? opt->Converter->IMaxAC : 0;
  const double optVOutMax = opt != nullptr && VsDefined(opt->Converter->VOutMax) ? opt->Converter->VOutMax : 0;
  // The module's power at the operating temperature (its summary value when computed).
  const double pModOper = mod->PMppOper > 0 ? mod->PMppOper : mod->MppPoint(kVsGStc, aT.TempOper, 1, 1e-5).P;
  c.TitleLines.push_back(T("ArrayVoltageSizing"));
  c.AxisX.Title = T("Voltage", toCapital) + " " + TUnits::UName(uiV, true);
  c.AxisX.ValMin = 0.7 * vMppMin;
  // A Huawei long string runs its optimizers at a duty cycle below 1: the string stands at that share of its
  // modules' voltage (and carries the inverse share of their current).
  const double r = aSub.HWLongStringRatio();
  c.AxisX.ValMax = 1.03 * std::max(vAbsMax, vocTMin * ns * r);
  if (solarEdge) {
    c.AxisX.ValMin = 0.5 * vmppNom;
    c.AxisX.ValMax = 1.3 * vmppNom;
  } else if (kind == opAmptStr) {
    c.AxisX.ValMax = 1.05 * std::max(optVOutMax * aSub.NOptSerie, vAbsMax);
  }
  c.AxisY.Title = T("Current", toCapital) + " " + TUnits::UName(uiA, true);
  c.AxisY.ValMin = 0;
  c.AxisY.ValMax = 1.15 * std::max(lim.IMaxDC, mod->ISC * np);
  if (solarEdge || kind == opAmptStr) c.AxisY.ValMax = 1.2 * optIMax * np;
  else if (kind == opTigo || kind == opHuawei || kind == opSungrow)
    c.AxisY.ValMax = 1.05 * std::max(lim.IMaxDC, optIMax * np);
  if (!(c.AxisX.ValMax > c.AxisX.ValMin)) c.AxisX.ValMax = c.AxisX.ValMin + 1;
  if (!(c.AxisY.ValMax > 0)) c.AxisY.ValMax = 1;
  // The voltage axis' division step, the one the plot would choose for this range (a horizontal axis' 2, 5, 10 over
  // at least four divisions), given to it so that what is placed by it here is placed by the step drawn.
  c.AxisX.MainDiv = NiceStepFromList((c.AxisX.ValMax - c.AxisX.ValMin) / 4, 2, 5, 10, 0);
  if (solarEdge) {
    // The optimizers hold the string at the inverter's fixed voltage: their output, buck-only or buck-boost.
    TProfile out(1, kVsPoints);
    if (opt->IsBuckOnly()) {
      TProfile in(1, kVsPoints);
      VsOptimizerInput(*mod, aSub, 20, in);
      (void)opt->SetBuckOnly_IVProfile(&in, &out);
    } else {
      (void)opt->SetSolarEdge_IVProfile(pModOper, optIMax, out);
    }
    std::vector<TContentPoint> pts = VsScaled(out, no, np);
    if (pts.size() >= 3) VsText(c, T("OptimizersStringOutput"), c.AxisX.ValMin, pts[2].Y, 2, 1, 0, kVsGreen);
    VsLine(c, 1, TContentLine::clDouble, kVsGreen, std::move(pts));
  } else if (kind == opAmpt || kind == opAmptStr) {
    const double pIn = pModOper * opt->NModINSerie * opt->NModINParall;
    const double iRev = np * mod->ISC + 10;
    TProfile out(1, kVsPoints);
    if (kind == opAmpt) (void)opt->SetAMPT_IVProfile(pIn, iRev, out);
    else (void)opt->SetAMPTStr_IVProfile(opt->NModINSerie, pIn, aT.TempOper, 1.0, out);
    std::vector<TContentPoint> pts = VsScaled(out, no, np);
    if (pts.size() >= 5)
      VsText(c, T(kind == opAmpt ? "OptimizerArray" : "StringOptimizer"), c.AxisX.ValMin, pts[4].Y, 1.5, 3, 0,
             kVsGreen);
    VsLine(c, 1, TContentLine::clDouble, kVsGreen, std::move(pts));
  } else if (opt != nullptr) {
    // Buck-only optimizers (Tigo, Maxim, Huawei, Sungrow) at the lowest and the highest operating temperature.
    const double temps[2] = {aT.TempOperMin, aT.TempOperMax};
    for (int j = 0; j < 2; ++j) {
      TProfile in(1, kVsPoints);
      VsOptimizerInput(*mod, aSub, temps[j], in);
      TProfile out(1, kVsPoints);
      (void)opt->SetBuckOnly_IVProfile(&in, &out, r);
      (void)out.MultTableC(no, np, 0);
      VsLine(c, j + 1, TContentLine::clDouble, kVsGreen, VsScaled(out, 1, 1));
      const TPVModule::TMppPoint mpp = mod->MppPoint(kVsGStc, temps[j], 1, 1e-5);
      c.Marks.push_back({{mpp.V * ns * r, mpp.I * np / r}, 1, 1, 0.8, kVsGreen});
      VsTemperatureText(c, out, temps[j], j);
    }
  }
  // The array at the lowest and the highest operating temperature.
  if (opt == nullptr) {
    const double temps[2] = {aT.TempOperMin, aT.TempOperMax};
    for (int j = 0; j < 2; ++j) {
      TProfile p(1, kVsPoints);
      (void)mod->IVProfile(kVsGStc, temps[j], 1, p, false, false, 0, 0, "VoltageSizingContent");
      (void)p.MultTableC(ns, np, 0);
      std::vector<TContentPoint> pts;
      for (int32_t k = 1; k <= p.NPtsEff; ++k) pts.push_back({p.P(k).X, p.P(k).Y});
      VsLine(c, j + 1, TContentLine::clDouble, kVsGreen, std::move(pts));
      // The module's own maximum, read without writing its summary fields (the sub-array's module is stored).
      const TPVModule::TMppPoint mpp = mod->MppPoint(kVsGStc, temps[j], 1, 1e-5);
      c.Marks.push_back({{mpp.V * ns, mpp.I * np}, 1, 1, 0.8, kVsGreen});
      VsTemperatureText(c, p, temps[j], j);
    }
  }
  // The inverter's maximum DC power: V x I = P from the top of the current axis.
  if (lim.PMaxDC > 0.1) {
    const double v0 = 1000 * lim.PMaxDC / c.AxisY.ValMax;
    if (v0 < c.AxisX.ValMax) {
      std::vector<TContentPoint> pts;
      for (int k = 0; k < 20; ++k) {
        const double v = v0 + (c.AxisX.ValMax - v0) * k / 19;
        pts.push_back({v, 1000 * lim.PMaxDC / v});
      }
      VsLine(c, 3, TContentLine::clDotLineS, kVsViolet, std::move(pts));
      VsText(c, T("Inv_PMaxDC"), v0, c.AxisY.ValMax, 3, -4.5, 0, kVsViolet);
    }
  }
  if (lim.IMaxDC > 0.1 && lim.IMaxDC <= c.AxisY.ValMax) {
    VsLine(c, 4, TContentLine::clSingle, kVsViolet, {{c.AxisX.ValMin, lim.IMaxDC}, {c.AxisX.ValMax, lim.IMaxDC}});
    if (solarEdge) VsText(c, T("Inv_IMaxDC"), c.AxisX.ValMin, lim.IMaxDC, 3, -4, 0, kVsViolet);
    else VsText(c, T("Inv_IMaxDC"), (vMppMin + vMppMax) / 2, lim.IMaxDC, 2, 0.8, 0, kVsViolet);
  }
  if (solarEdge) {
    // The string runs at the inverter's fixed voltage: no MPP window.
    VsLine(c, 12, TContentLine::clTriple, kVsPurple, {{vmppNom, c.AxisY.ValMin}, {vmppNom, c.AxisY.ValMax}});
    const char* words[3] = {"Fixed", "Operating", "Voltage"};
    for (int k = 0; k < 3; ++k) VsText(c, T(words[k]), vmppNom, 0, 1, 10 + 4.0 * (2 - k), 0, kVsPurple);
    return c;
  }
  VsVertical(c, vMppMin, TContentLine::clDouble, kVsViolet, "Vmpp " + T("Minimum_Short"));
  VsVertical(c, vMppMax, TContentLine::clDouble, kVsViolet, "Vmpp " + T("Maximum_Short"));
  const double vsMax = mod->VSMax();
  if (c.AxisX.ValMax > vAbsMax && vAbsMax > 0) {
    // Beside the module's maximum voltage (or the axis' end) rather than over it.
    const double halfStep = 0.5 * c.AxisX.MainDiv;
    double v = vAbsMax;
    if (std::fabs(v - c.AxisX.ValMax) < 1 || std::fabs(v - vsMax) < 1) v -= halfStep;
    VsVertical(c, v, TContentLine::clSingle, kVsFuchsia, "Vabs " + T("Maximum_Short"));
  }
  if (VsDefined(conv->VmppNom) && conv->VmppNom > c.AxisX.ValMin)
    VsVertical(c, conv->VmppNom, TContentLine::clDottedH, kVsPurple, "Vmpp" + T("Nom_short"));
  if (VsDefined(conv->Vmpp_PMax) && conv->Vmpp_PMax > vMppMin + 1)
    VsVertical(c, conv->Vmpp_PMax, TContentLine::clDottedH, kVsViolet, T("VmppForPmax"), 1);
  // The cold open-circuit voltage, unless the optimizers limit the string's voltage themselves.
  const bool ownVoltage = (kind == opTigo && optVOutMax > 1) || kind == opAmpt || kind == opAmptStr ||
                          kind == opHuawei || kind == opSungrow;
  if (!ownVoltage) {
    c.Marks.push_back({{vocTMin * ns, 0}, 1, 1, 1.0, kVsFuchsia});
    VsText(c, "Voc(" + ReStr(aT.DesignTempMin, 0, 0) + TUnits::UName(uiDegC) + ")", vocTMin * ns, 0, 0, 1.5, 1,
           kVsFuchsia);
  }
  if (vsMax > 0 && vsMax >= c.AxisX.ValMin && vsMax <= c.AxisX.ValMax) {
    VsLine(c, 11, TContentLine::clDouble, kVsDarkGreen, {{vsMax, c.AxisY.ValMin}, {vsMax, c.AxisY.ValMax}});
    VsText(c, T("PVModuleVMax"), vsMax, c.AxisY.ValMin, -1 - kVsHalfLinemm, 1, 0, kVsDarkGreen);
    c.Texts.back().Dir = 90;
    c.Texts.back().KeepsItsPlace = true;
  }
  return c;
}

void TArrayVoltageSizingPlot::AdjustPageLayout() {
  MargeX = 11;
  MargeY = 8;
  CadreY = PageY - 16;
  AxeX->TitleStyle.Y = 2;
  AxeY->TitleStyle.X = 2;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

void TArrayVoltageSizingPlot::Paint() {
  TSubArray* sub = MainArray != nullptr ? MainArray->SubArrayEff() : nullptr;
  Content = sub != nullptr ? VoltageSizingContent(*sub, Temps) : TCurveSetContent{};
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
