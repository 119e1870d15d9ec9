// The shaded-module dialog's plots (see shaded_module_plots.h).
#include "plot/pvmodule/shaded_module_plots.h"

#include <algorithm>
#include <cmath>

#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "geometry/polygons.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr uint32_t kShdPlotBlack = 0x000000, kShdPlotGreen = 0x008000, kShdPlotDarkGreen = 0x004000,
                   kShdPlotDarkBlue = 0xA00000, kShdShadeGrey = 0xE2E2E2;
// DrawIVProfile options: power, without the diode's two points, MPP dot and label, one decimal, register the
// first label, keep the next one clear of it, "Pmpp1 = ".
constexpr int32_t kShdPower = 1, kShdNoDiode = 2, kShdRegister = 4, kShdKeepApart = 8, kShdDot = 16,
                  kShdLabel = 32, kShdOneDec = 1 << 7, kShdPmpp1 = 1 << 9;

// Fixed at the ends given; the engine chooses the graduations within them.
TContentAxis ShdAxis(std::string aTitle, double aMin, double aMax) {
  TContentAxis a;
  a.Title = std::move(aTitle);
  a.ValMin = aMin;
  a.ValMax = aMax;
  a.Fixed = true;
  return a;
}

void ShdPlotFrame(TCurveSetContent& c, const TShadedPlotInput& aIn, double aVMax, double aIMax, double aPMax) {
  const bool pv = aIn.Mode != tShdPlotIVMode::pmIVDetailed;
  c.AxisX = ShdAxis(T("Voltage", toCapital) + " " + TUnits::UName(uiV, true), -2, std::max(aVMax, 1.0) * 1.05);
  c.AxisY = pv ? ShdAxis(T("Power", toCapital) + " " + TUnits::UName(uiW, true), 0, std::max(aPMax, 1.0) * 1.1)
               : ShdAxis(T("Current", toCapital) + " " + TUnits::UName(uiA, true), 0, std::max(aIMax, 0.1) * 1.1);
  const std::string w = " " + TUnits::UName(uiW_m2);
  c.TitleLines.push_back(T("GlobInc_Short") + " = " + ReStr(aIn.GlobPrf, 0, 0) + w + ", " + T("DiffInc_Short") +
                         " = " + ReStr(aIn.DiffPrf, 0, 0) + w + ", " + T("Temp_Short") + " = " +
                         ReStr(aIn.TempPrf, 0, 0) + " " + TUnits::UName(uiDegC));
}

void ShdZeroLine(TCurveSetContent& c) {
  TContentChannel& ch = c.Channels.emplace_back();
  ch.Number = 9;
  ch.Line = TContentLine::clDouble;
  ch.Color = kShdPlotBlack;
  ch.Points = {{0, c.AxisY.ValMin}, {0, c.AxisY.ValMax}};
}

// The shaded maximum's dot and label, kept clear of the unshaded one in I-V mode, aDX mm right of the point there.
void ShdShadedLabel(TPVModuleShd& aShd, TCurveSetContent& c, const TShadedPlotInput& aIn, double aV, double aI,
                    double aP, uint32_t aColor, bool aPmppText, double aPmpp, double aDX) {
  const bool pv = aIn.Mode != tShdPlotIVMode::pmIVDetailed;
  const std::string label = aPmppText ? "Pmpp = " + ReStr(aPmpp, 0, 1) + " " + TUnits::UName(uiW)
                                      : T("PmppShaded") + " = " + ReStr(aP, 0, 1) + " " + TUnits::UName(uiW);
  aShd.DrawMPPLabel((pv ? kShdPower : kShdKeepApart) | kShdDot | kShdLabel | 2, &c, aV, aI, aDX, 1.0, label, aColor);
}

}  // namespace

uint32_t ShdIVColor(int32_t aIndex) {
  static constexpr uint32_t kColors[8] = {0x000080, 0x0000FF, 0x0080FF, 0x800000,
                                          0xFF0080, 0x008000, 0xFF0000, 0x00FF00};
  return kColors[static_cast<size_t>(((aIndex - 1) % 8 + 8) % 8)];
}

TCurveSetContent ShadedModuleIVContent(const TShadedPlotInput& aIn, TShadedPlotResult& bOut) {
  TCurveSetContent c;
  bOut = {};
  if (aIn.Shd == nullptr || aIn.Modules.empty() || aIn.Modules.front() == nullptr) return c;
  TPVModuleShd& shd = *aIn.Shd;
  const bool pv = aIn.Mode != tShdPlotIVMode::pmIVDetailed, simple = aIn.Mode == tShdPlotIVMode::pmPVSimple;
  TOptimizer* maxim = aIn.Optimizer != nullptr && aIn.Optimizer->OptimizType == opMaxim ? aIn.Optimizer : nullptr;
  shd.Npoints = kShdDlgNPtsIV;
  bOut.Error.KeepFirstError(shd.SetModule_IVProfile(aIn.GlobPrf, aIn.TempPrf, 1, shd.NDiode, 80, 30));
  bOut.Pmpp = shd.PmppPrf;
  const double iMax = maxim != nullptr && maxim->Converter ? maxim->Converter->IMaxAC : shd.IscPrf;
  ShdPlotFrame(c, aIn, shd.VocPrf, iMax, shd.PmppPrf);
  const int32_t pw = pv ? kShdPower : kShdRegister;
  shd.PmppLabelNo = -1;
  shd.DrawIVProfile(pw | kShdDot | kShdLabel | kShdOneDec, shd.Module_IVProfile.get(), &c, 1,
                    TContentLine::clDottedN, kShdPlotGreen);
  bOut.Error.KeepFirstError(shd.SetShdSubModules_IVProfile(aIn.GlobPrf, aIn.DiffPrf, aIn.TempPrf, 1, shd.NDiode));
  const TShdModuleView& module = *aIn.Modules.front();
  TProfile sum(1, 0);
  const int32_t stepPower = aIn.Mode == tShdPlotIVMode::pmPVDetailed ? kShdPower : 0;
  if (ShdTwinPairs(aIn.Layout)) {
    const int32_t n = aIn.NSubModules;
    bOut.Error.KeepFirstError(TwinHalfCellsSum(
        shd, module, n, sum,
        [&](int32_t i, const TProfile& q, bool) {
          if (simple) return;
          TProfile d(1, 0);
          d.CopyInst(&q);
          shd.DrawIVProfile(stepPower, &d, &c, 2, TContentLine::clSingle, ShdIVColor(i));
        },
        [&](int32_t i, const TProfile& s, bool aLast) {
          if (simple) return;
          TProfile d(1, 0);
          d.CopyInst(&s);
          shd.DrawIVProfile(pv ? kShdPower : 0, &d, &c, 3, aLast ? TContentLine::clDouble : TContentLine::clSingle,
                            ShdIVColor(i + n));
        }));
  } else {
    bOut.Error.KeepFirstError(SubModuleStatesSum(shd, module, aIn.NSubModules, sum,
                                                 [&](int32_t i, const TProfile& s, bool) {
                                                   if (simple) return;
                                                   TProfile d(1, 0);
                                                   d.CopyInst(&s);
                                                   shd.DrawIVProfile(stepPower, &d, &c, 2, TContentLine::clSingle,
                                                                     ShdIVColor(i));
                                                 }));
    if (maxim != nullptr) {
      // Each sub-module's own optimizer: their outputs in series replace the sum.
      sum.RAZTableC(0);
      for (int32_t i = 1; i <= aIn.NSubModules; ++i) {
        TProfile out(1, kShdDlgNPtsIV);
        bOut.Error.KeepFirstError(maxim->SetMaxim_IVProfile(module.NCornerShaded(i), 30, nullptr, out));
        if (out.NPtsEff < 3) continue;
        bOut.Error.KeepFirstError(shd.AddSerie(&out, &sum, maxim->Plateau, 1, kShdDlgNPtsIV, 0));
        if (!simple) {
          TProfile d(1, 0);
          d.CopyInst(&sum);
          shd.DrawIVProfile(stepPower, &d, &c, 2, TContentLine::clDouble, ShdIVColor(i));
        }
      }
    }
  }
  const TShadedMpp mpp =
      ShadedMpp(sum, maxim != nullptr ? tShdMppSearch::MaximPlateau : tShdMppSearch::FromBothEnds, bOut.Pmpp);
  bOut.PmppShaded = mpp.P;
  if (mpp.P < 0.98 * bOut.Pmpp) ShdShadedLabel(shd, c, aIn, mpp.V, mpp.I, mpp.P, kShdPlotBlack, false, 0, 1.5);
  if (!pv && (aIn.ShiftV != 0 || aIn.ShiftI != 0)) {
    // Off the unshaded curve by a hair, so that it shows where both run together; the shifted curve no longer
    // starts at the origin nor ends at zero current, which the I-V checks would refuse.
    sum.LastCompile &= ~(kPrfOptIVCheckStart | kPrfOptIVCheckEndCur);
    sum.AddTableC(aIn.ShiftV, aIn.ShiftI, 0);
  }
  if (simple || maxim == nullptr) shd.DrawIVProfile(pv ? kShdPower : 0, &sum, &c, 3, TContentLine::clDouble, kShdPlotDarkGreen);
  ShdZeroLine(c);
  return c;
}

void TShadedModuleIVPlot::Paint() {
  // The shift of the shaded curve is 0.3 mm of the axes as painted: painted again when the scales it was made
  // with were not those of the paint (the first paint, a new size).
  const auto shiftV = [this] { return AxeX ? 0.3 * AxeX->Scale : 0.0; };
  const auto shiftI = [this] { return AxeY ? 0.3 * AxeY->Scale : 0.0; };
  // Which module the curves are of, for a user's report of curves that look wrong.
  if (!IsOptimizerPlot && !Input.Modules.empty() && Input.Modules.front() != nullptr)
    WriteLogMsg("lPar.InvCircuit.ModulesIN[0] = " + Input.Modules.front()->Description(), "TShadedModuleIVPlot",
                "Paint MOD", ltNorm);
  for (int pass = 0; pass < 2; ++pass) {
    Input.ShiftV = IsOptimizerPlot ? 0 : shiftV();
    Input.ShiftI = IsOptimizerPlot ? 0 : shiftI();
    Content = IsOptimizerPlot ? ShadedOptimizerIVContent(Input, Result) : ShadedModuleIVContent(Input, Result);
    TCurveSetPlot::Paint();
    if (IsOptimizerPlot || Input.Mode != tShdPlotIVMode::pmIVDetailed) break;
    if (Input.ShiftV == shiftV() && Input.ShiftI == shiftI()) break;
  }
}

TCurveSetContent ShadedOptimizerIVContent(const TShadedPlotInput& aIn, TShadedPlotResult& bOut) {
  TCurveSetContent c;
  bOut = {};
  if (aIn.Shd == nullptr || aIn.Optimizer == nullptr || aIn.Modules.empty()) return c;
  TPVModuleShd& shd = *aIn.Shd;
  TOptimizer& opt = *aIn.Optimizer;
  const bool pv = aIn.Mode != tShdPlotIVMode::pmIVDetailed, simple = aIn.Mode == tShdPlotIVMode::pmPVSimple;
  const int32_t n = static_cast<int32_t>(aIn.Modules.size());
  const int32_t nPar = std::max<int32_t>(aIn.NPar, 1), nSerie = OptimizerStringModules(n, nPar);
  shd.Npoints = kShdDlgNPtsIV;
  bOut.Error.KeepFirstError(shd.SetModule_IVProfile(aIn.GlobPrf, aIn.TempPrf, 1, shd.NDiode, 80, 30));
  bOut.Pmpp = shd.PmppPrf * nSerie * nPar;
  const double vOutMax = opt.Converter ? opt.Converter->VOutMax : 0;
  const double iMaxAC = opt.Converter ? opt.Converter->IMaxAC : 0;
  const double iAxis = std::min(std::max(shd.IscPrf * nPar, iMaxAC), 1.5 * shd.IscPrf * nPar);
  ShdPlotFrame(c, aIn, std::max(shd.VocPrf * nSerie, vOutMax), iAxis / 1.1 * 1.05, bOut.Pmpp / 1.1 * 1.05);
  // The reference: the unshaded modules of the optimizer, nSerie in series and nPar strings.
  TProfile ref(1, 0);
  if (shd.Module_IVProfile) ref.CopyInst(shd.Module_IVProfile.get());
  bOut.Error.KeepFirstError(ref.MultTableC(nSerie, nPar, 0));
  shd.PmppLabelNo = -1;
  shd.DrawIVProfile((pv ? kShdPower : kShdRegister) | kShdDot | kShdLabel | kShdOneDec | kShdPmpp1, &ref, &c, 1,
                    TContentLine::clDottedN, kShdPlotGreen);
  bOut.Error.KeepFirstError(shd.SetShdSubModules_IVProfile(aIn.GlobPrf, aIn.DiffPrf, aIn.TempPrf, 1, shd.NDiode));
  // The input drawn as it is built, each sub-module in its own shading state.
  TProfile steps(1, 0);
  bOut.Error.KeepFirstError(OptimizerInputSum(shd, aIn.Modules, nPar, steps, [&](int32_t j, const TProfile& d, bool) {
    if (simple) return;
    TProfile draw(1, 0);
    draw.CopyInst(&d);
    shd.DrawIVProfile((pv ? kShdPower : 0) | kShdNoDiode, &draw, &c, 2, TContentLine::clSingle, ShdIVColor(j));
  }));
  // The input's maximum and the output curve are the simulation's, from the optimizer's shade configuration, so
  // that the dialog and an hour of the simulation under the same shade give the same power.
  TNSubModShd counts;
  uint64_t bits = 0;
  int32_t bit = 0;
  for (const TShdModuleView* m : aIn.Modules)
    if (m != nullptr) shd.AddOptimizerShade(*m, counts, bits, bit);
  const tOptimizerType type = opt.OptimizType;
  const TShdOptimizerLink link = shd.OptimizerLink;
  shd.OptimizerLink = {&opt, type, nPar, nSerie};
  TProfile out(1, kShdDlgNPtsIV);
  bOut.Error.KeepFirstError(shd.SetShdOptimiz_IVProfile(counts, bits, out));
  shd.OptimizerLink = link;
  TProfile input(1, 0);
  input.CopyInst(&shd.ShdOptimiz_Input());
  const TShadedMpp mpp = ShadedMpp(input, tShdMppSearch::Global, bOut.Pmpp);
  bOut.PmppShaded = mpp.P;
  const bool ampt = type == opAmpt || type == opAmptStr;
  if (mpp.P < 0.98 * bOut.Pmpp && !ampt) ShdShadedLabel(shd, c, aIn, mpp.V, mpp.I, mpp.P, kShdPlotDarkBlue, false, 0, 2.0);
  if (out.NPtsEff > 2)
    shd.DrawIVProfile((pv ? kShdPower : 0) | kShdNoDiode, &out, &c, 3, TContentLine::clDouble, kShdPlotDarkBlue);
  if (type == opSolarEdge || ampt) {
    const double v = opt.Plateau.VNom > 1 ? opt.Plateau.VNom : mpp.V;
    if (v > 1e-9) {
      const bool unshaded = bOut.PmppShaded > 0.98 * bOut.Pmpp;
      ShdShadedLabel(shd, c, aIn, v, bOut.PmppShaded / v, bOut.PmppShaded, kShdPlotDarkBlue, unshaded, bOut.Pmpp, 2.0);
    }
  }
  ShdZeroLine(c);
  return c;
}

TCurveSetContent ShadedModuleDrawingContent(const TShadedModuleDrawing& aDrawing) {
  TCurveSetContent c;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const auto& r : aDrawing.Modules) {
    x0 = std::min(x0, r.X0);
    y0 = std::min(y0, r.Y0);
    x1 = std::max(x1, r.X1);
    y1 = std::max(y1, r.Y1);
  }
  if (x0 > x1) return c;
  const double m = aDrawing.Modules.size() > 1 ? 0.02 : 0.015;
  // Equal scales on both axes: the larger extent sets both, the drawing centred on them. The points stay in the
  // table's metres (the same picture as about the drawing's centre), where the shadows are cut.
  const double span = std::max(x1 - x0, y1 - y0) + 2 * m;
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  c.AxisX = {"", cx - span / 2, cx + span / 2, span, 0, true};
  c.AxisY = {"", cy - span / 2, cy + span / 2, span, 0, true};
  auto rect = [&](const TShadedModuleDrawing::TRect& r, int aNo, TContentLine aLine, uint32_t aColor, double aInset) {
    TContentChannel& ch = c.Channels.emplace_back();
    ch.Number = aNo;
    ch.Line = aLine;
    ch.Color = aColor;
    const double a = r.X0 + aInset, b = r.Y0 + aInset, e = r.X1 - aInset, f = r.Y1 - aInset;
    ch.Points = {{a, b}, {e, b}, {e, f}, {a, f}, {a, b}};
  };
  // The outline: the whole extent with its margin, one frame for a group of modules too.
  rect({x0 - m, y0 - m, x1 + m, y1 + m}, 1, TContentLine::clDouble, kShdPlotBlack, 0);
  for (size_t k = 0; k < aDrawing.SubModules.size(); ++k)
    rect(aDrawing.SubModules[k], 2, TContentLine::clDouble, ShdIVColor(static_cast<int32_t>(k % 6) + 1), 0.015);
  // The table's shadows, cut to the drawing's outline, under the modules in light grey.
  TPoly2D outline;
  outline.AddXY(x0 - m, y0 - m);
  outline.AddXY(x1 + m, y0 - m);
  outline.AddXY(x1 + m, y1 + m);
  outline.AddXY(x0 - m, y1 + m);
  for (const auto& poly : aDrawing.Shades) {
    TPoly2D shade, cut;
    for (const TContentPoint& q : poly) shade.AddXY(q.X, q.Y);
    if (shade.Count() < 3 || !cut.IntersectPoly2(1, shade, outline) || cut.Count() <= 2) continue;
    TContentArea& a = c.Areas.emplace_back();
    a.Color = kShdShadeGrey;
    for (const TPoint2D& q : cut.Points()) a.Points.push_back({q.X, q.Y});
  }
  return c;
}

void TShadedModulePlot::AdjustPageLayout() {
  MargeX = 3;
  MargeY = 3;
  CadreX = PageX - 6;
  CadreY = PageY - 6;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

}  // namespace tarvik
