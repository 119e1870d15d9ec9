// The Maxim and AMPT families of the optimizer output plot.
#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "plot/optimizer/optimizer_output_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string OutFamW(double aW) { return ReStrN(aW, 0); }

}  // namespace

// Several channels may carry the same number, since one is added per curve. AddToChannel and the
// titling helper in PaintMaximAll therefore search from the back to reach the curve added last.
void TOptimizerOutputPlot::PushChannel(int aChannel, TPts aPoints, TContentLine aLine, uint32_t aColor,
                                       const std::string& aTitle) {
  TContentChannel ch;
  ch.Number = aChannel;
  ch.Title = aTitle;
  ch.Line = aLine;
  ch.Color = aColor;
  ch.Points = std::move(aPoints);
  Content.Channels.push_back(std::move(ch));
}

// Any style other than 1 and 7 gives a single line: 0 for the sub-modules, and 17 for the first
// three modules of the chain.
TContentLine TOptimizerOutputPlot::StyleLine(int aStyle) {
  if (aStyle == 1) return TContentLine::clDouble;
  if (aStyle == 7) return TContentLine::clDottedN;
  return TContentLine::clSingle;
}

// Profiles count their points from 1 up to and including NPtsEff. Callers pass aFirst = 3 to leave
// out the first two points, which describe the branch at reverse voltage; an aFirst beyond NPtsEff
// gives an empty list.
TOptimizerOutputPlot::TPts TOptimizerOutputPlot::ProfilePoints(const TProfile& aProfile, int aFirst) const {
  TPts r;
  for (int32_t k = aFirst; k <= aProfile.NPtsEff; ++k) {
    const TProfilePoint& p = aProfile.P(k);
    r.push_back({p.X, PV() ? p.X * p.Y : p.Y});
  }
  return r;
}

// Callers pass the current in both display modes; the product for the power plot is made here, so
// a power passed as aI would be multiplied by the voltage once more.
void TOptimizerOutputPlot::Dot(double aV, double aI, uint32_t aColor) {
  Content.Marks.push_back({{aV, PV() ? aV * aI : aI}, 1, 1, 1, aColor});
}

// Besides returning points it leaves results behind: Pmpp, Vmpp and Impp of this one module, and
// the running series sum in VAccMod_IVCurve. In aOptions, 1 restarts that sum, 2 adds this module
// to it, 4 returns the newly added stretch of the sum instead of the module's own curve, and 16
// divides the voltages by the number of diodes.
TOptimizerOutputPlot::TPts TOptimizerOutputPlot::PaintModule(double aPNom, double aGlobP, double aTemp, int aNSerie,
                                                             int aNParall, int aOptions) {
  TPVModuleShd& m = *PVModuleIN;
  // With three diodes a module point at 30 V is drawn at 10 V, so the curve stands for one
  // sub-module. The lower bound of 1 avoids a division by zero.
  const double d = (aOptions & 16) != 0 ? std::max(m.NDiode, 1) : 1;
  // A positive nominal power decides the irradiance and aGlobP is then ignored; callers that want
  // aGlobP pass 0 as the power.
  const double g = aPNom > 1e-9 ? m.GIncidOper(aPNom, aTemp, 1) : aGlobP;
  (void)m.SetModule_IVProfile(g, aTemp, 1, m.NDiode, kOptPlotReverseLimitV, 30);
  m.PMax = m.PMaxPV(g, aTemp, 1, 1e-5);
  Pmpp = m.PMax;
  Vmpp = m.VMax;
  Impp = m.IMax;
  const double voc = m.CaractV(g, aTemp, 0, 1, 1e-5);
  TProfile& mod = *m.Module_IVProfile;
  TPts pts;
  for (int i = 1; i <= NPts; ++i) {
    // The first point lies at 0 V and the last exactly at voc, hence the division by NPts - 1.
    const double v = voc * (i - 1) / (NPts - 1);
    pts.push_back({aNSerie * v / d, aNParall * mod.Interpole(v)});
  }
  if ((aOptions & 1) != 0) VAccMod_IVCurve.RAZTableC(NPts);
  double v0 = 0;
  if ((aOptions & 2) != 0) {
    // Fewer than three points means the sum is still empty, so the first module is copied in;
    // AddSerie is kept for a sum that already holds a curve.
    if (VAccMod_IVCurve.NPtsEff < 3) {
      VAccMod_IVCurve.CopyInst(&mod);
    } else {
      // When the new module carries less current than the sum so far, its part becomes visible
      // only where the sum has dropped to that current. That voltage has to be read before
      // AddSerie changes the sum.
      if (mod.NPtsEff >= 2 && mod.P(2).Y < VAccMod_IVCurve.P(2).Y) v0 = VAccMod_IVCurve.InterpoleInv(mod.P(2).Y, 0.001);
      (void)m.AddSerie(&mod, &VAccMod_IVCurve, 1, NPts, 0);
    }
  }
  if ((aOptions & 4) != 0) {
    const double vEnd = VAccMod_IVCurve.InterpoleInv(0, 0.001);
    // The module's own points are dropped and replaced by the sum between v0 and the voltage of
    // zero current, which is the stretch this module accounts for.
    pts.clear();
    for (int i = 1; i <= NPts; ++i) {
      const double v = v0 + (vEnd - v0) * (i - 1) / (NPts - 1);
      pts.push_back({aNSerie * v / d, aNParall * VAccMod_IVCurve.Interpole(v)});
    }
  }
  // The conversion to power comes last, so that it uses the voltages and currents already scaled
  // for series and parallel modules.
  if (PV())
    for (TContentPoint& p : pts) p.Y *= p.X;
  return pts;
}

// Draws the string as it would be without optimizers, by adding module after module to
// VAccMod_IVCurve. Bit 2 of aOptions draws the sum after each module as a dash-dotted line; bits 1
// and 4 together put the maximum power in the title of the last curve.
void TOptimizerOutputPlot::PaintModules(int aChannel, int aOptions) {
  if (PlotNModule <= 1 || !PVModuleIN) return;
  const bool str = Optimizer.OptimizType == opAmptStr;
  const int ns = std::max(Optimizer.NModINSerie, 1);
  VAccMod_IVCurve.RAZTableC(NPts);
  int count = PlotNModule;
  // For the dual string type the count is in modules, not optimizers: with 10 modules on input A
  // and 8 on input B, a plot of two inputs runs through 18 modules.
  if (str) count = PlotNModule == 2 ? ns + Optimizer.NModINSerieB : ns;
  for (int j = 1; j <= count; ++j) {
    // In the dual string type the first ns modules take power 1 and the following ones power 2.
    // Otherwise each module has its own power, and from the fourth on they share power 4.
    const int idx = str ? (j <= ns ? 1 : 2) : std::min(j, 4);
    (void)PaintModule(POper[static_cast<size_t>(idx)], 0, TOperP, j, Optimizer.NModINParall, 2);
    // The accumulated string as it stands; a point below 0 V is moved to 0 V with the curve's value there.
    TPts pts;
    const double atZero = VAccMod_IVCurve.Interpole(0);
    for (int32_t k = 1; k <= VAccMod_IVCurve.NPtsEff && k <= NPts; ++k) {
      const TProfilePoint& p = VAccMod_IVCurve.P(k);
      const double x = std::max(p.X, 0.0), i = p.X < 0 ? atZero : p.Y;
      pts.push_back({x, PV() ? x * i : i});
    }
    std::string title;
    if (j == count && (aOptions & 1) != 0 && (aOptions & 4) != 0) {
      double v = 0, i = 0;
      VAccMod_IVCurve.MaximumProduit(0.001, v, i, 0, 0.995, 0.98);
      title = T("NormalStringPVModPmppXX", {OutFamW(v * i)}) + " " + UName_W();
    }
    // Without bit 2 a Maxim plot shows the sum after each module, while the dual string type shows
    // it once, when the modules of the first input are complete.
    if ((aOptions & 2) != 0) PushChannel(aChannel, std::move(pts), TContentLine::clDotLineM, kOptPlotGreen, title);
    else if (Optimizer.OptimizType == opMaxim || (str && j == ns))
      PushChannel(aChannel, std::move(pts), TContentLine::clSingle, kOptPlotGreen, title);
  }
}

// Adds one sub-module in series to VAccMod_IVCurve. Number 1 restarts the sum, so the numbers have
// to start at 1 for a new string and must not return to 1 while the same sum is being built. The
// profile is taken from slot 3 when shaded and from slot 0 otherwise; an empty slot adds nothing.
void TOptimizerOutputPlot::AccumShadedModule(int aNoSubMod, bool aShaded, int aChannel, int aStyle, uint32_t aColor) {
  if (aNoSubMod == 1) VAccMod_IVCurve.RAZTableC(NPts);
  if (TProfile* sub = PVModuleIN->ShdSubModule_IVProfile[aShaded ? 3 : 0].get()) {
    if (VAccMod_IVCurve.NPtsEff < 3) VAccMod_IVCurve.CopyInst(sub);
    else (void)PVModuleIN->AddSerie(sub, &VAccMod_IVCurve, 1, NPts, 0);
  }
  // The sum is already laid on NPts points: drawn as it stands, it is the curve resampled on the channel's points.
  if (aChannel > 0) DrawCurve(aChannel, VAccMod_IVCurve, StyleLine(aStyle), aColor);
}

// Computes the output of one sub-module optimizer in Conv_IVCurve and adds it in series to
// VAccOut_IVCurve. What gets drawn is that running sum, not the single optimizer. Bit 1 of aOption
// restarts the sum and has to be set on the first call, unless the caller has cleared it; bits 2
// and 4 both add to it.
void TOptimizerOutputPlot::PaintMaximCubique(double aPOper, bool aShaded, int aChannel, int aOption, int aStyle,
                                             uint32_t aColor) {
  // A positive power fixes the irradiance. With aPOper = 0 the shading flag chooses between the
  // diffuse and the global irradiance.
  const double g = aPOper > 1e-9 ? GForPower(aPOper) : aShaded ? DiffusP : GlobalP;
  (void)Optimizer.SetMaxim_IVProfile(g, TOperP, 1, aPOper, 30, NPts, Conv_IVCurve);
  if ((aOption & 4) != 0) (void)Conv_IVCurve.MultTableC(3, 1, 31);
  if ((aOption & 1) != 0) VAccOut_IVCurve.RAZTableC(NPts);
  if ((aOption & 6) != 0) {
    // Up to two points the sum counts as empty and the first output is copied; later ones are
    // added in series.
    if (VAccOut_IVCurve.NPtsEff > 2) (void)PVModuleIN->AddSerie(&Conv_IVCurve, &VAccOut_IVCurve, 1, NPts, 0);
    else VAccOut_IVCurve.CopyInst(&Conv_IVCurve);
  }
  // Output and sum are laid on NPts points: drawn as they stand, they are resampled on the channel's points.
  if (aChannel > 0) DrawCurve(aChannel, VAccOut_IVCurve, StyleLine(aStyle), aColor);
}

// Four cases, by one module or a chain and by the kind of mismatch: kind 1 gives each element its
// own power from POper, the others mark sub-modules as shaded through ShadedMat. In each case the
// input curves build up in VAccMod_IVCurve and the optimizer outputs in VAccOut_IVCurve.
void TOptimizerOutputPlot::PaintMaximAll() {
  TPVModuleShd& m = *PVModuleIN;
  const int nOpt = Optimizer.NOptPerModule(), ns = std::max(Optimizer.NModINSerie, 1);
  // The title of the channel 3 curve drawn next (PaintMaximCubique draws without one).
  const auto titleLast = [this](int aChannel, const std::string& aTitle) {
    // Searching backwards finds the curve just drawn; a forward search would title the first curve
    // of that channel instead.
    for (auto it = Content.Channels.rbegin(); it != Content.Channels.rend(); ++it)
      if (it->Number == aChannel) {
        it->Title = aTitle;
        return;
      }
  };
  // The plot's own left place for the legend, 3.5 mm into the frame.
  constexpr double kLegendX = 3.5;
  if (PlotNModule == 1) {
    if (MismatchKind == 1 && !PV()) LegendAt(kLegendX, 20);
    else LegendAt(kLegendX, MismatchKind == 1 ? -2 : -5, true);
    // The reference: the module unperturbed, with its MPP.
    TPts ref = MismatchKind == 1 ? PaintModule(POper[1], 0, TOperP, 1, 1, 0) : PaintModule(0, GlobalP, TOperP, 1, 1, 0);
    PushChannel(5, std::move(ref), TContentLine::clDottedN, kOptPlotOrange, T("IVCurvesUnperturbated"));
    // Vmpp and Impp still belong to the reference here. The PaintModule calls further down
    // overwrite them, so the dot and the text with Pmpp have to be made first.
    Dot(ns * Vmpp, Impp, kOptPlotOrange);
    TContentText t;
    t.Text = T("PmppRefEqXXW", {OutFamW(ns * Pmpp)});
    // The position is copied from the mark just added, so it is already in current or power as the
    // plot requires.
    t.At = Content.Marks.back().At;
    t.OffsetYmm = 2;
    t.PosHor = 0;
    t.KeepsItsPlace = true;  // beside the dot it names, wherever the other curves pass
    t.Color = kOptPlotOrange;
    Content.Texts.push_back(t);
    if (MismatchKind == 1) {
      // Each sub-module at its own power (a module curve at that power, its voltages over the diodes).
      PushChannel(4, PaintModule(POper[1], 0, TOperP, 1, 1, 1 | 2 | 16), TContentLine::clSingle, kOptPlotLime,
                  T("BestSubModule"));
      // The first sub-module restarted the sum with bit 1. From here on bit 1 is absent and bit 4
      // present, so each call draws only the piece its sub-module adds.
      PushChannel(4, PaintModule(POper[2], 0, TOperP, 1, 1, 2 | 4 | 8 | 16), TContentLine::clSingle, kOptPlotLime,
                  T("Intermediate", toCapital));
      PushChannel(4, PaintModule(POper[3], 0, TOperP, 1, 1, 2 | 4 | 8 | 16), TContentLine::clSingle, kOptPlotLime,
                  nOpt == 3 ? T("WorstSubModule") : T("Intermediate", toCapital));
      if (nOpt > 3)
        PushChannel(4, PaintModule(POper[4], 0, TOperP, 1, 1, 2 | 4 | 8 | 16), TContentLine::clSingle, kOptPlotLime,
                    T("WorstSubModule"));
      // Option 3 restarts the output sum with the first optimizer, and the following calls use 2
      // to pile on it. Steps in between are dotted (style 7); the complete sum is a double line
      // (style 1).
      PaintMaximCubique(POper[1], false, 3, 3, 7, kOptPlotBlue);
      PaintMaximCubique(POper[2], false, 3, 2, 7, kOptPlotBlue);
      PaintMaximCubique(POper[3], false, 3, 2, nOpt == 3 ? 1 : 7, kOptPlotBlue);
      if (nOpt == 3) titleLast(3, T("MaximOptimizerOutput"));
      if (nOpt > 3) {
        PaintMaximCubique(POper[4], false, 3, 2, 1, kOptPlotBlue);
        titleLast(3, T("MaximOptimizerOutput"));
      }
    } else {
      (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 0);
      (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 3);
      // The shading flags of row 1 are used in the order of the sub-modules, and the sum is drawn
      // after each one, so the curves show the string growing.
      for (int j = 1; j <= (nOpt > 3 ? 4 : 3); ++j) AccumShadedModule(j, ShadedMat[1][static_cast<size_t>(j)], 4, 0, kOptPlotLime);
      PaintMaximCubique(0, ShadedMat[1][1], 3, 3, 7, kOptPlotBlue);
      PaintMaximCubique(0, ShadedMat[1][2], 3, 2, 7, kOptPlotBlue);
      PaintMaximCubique(0, ShadedMat[1][3], 3, 2, nOpt == 3 ? 1 : 7, kOptPlotBlue);
      if (nOpt == 3) titleLast(3, T("MaximOptimizerOutput"));
      if (nOpt > 3) {
        PaintMaximCubique(0, ShadedMat[1][4], 3, 2, 1, kOptPlotBlue);
        titleLast(3, T("OptimizerOutput"));
      }
    }
    return;
  }
  // The chain: always four modules, each of NOptPerModule sub-module optimizers.
  if (MismatchKind == 1) {
    // Each entry moves the place 8 mm up after the usual 4 mm down: entries stack upwards by 4 mm.
    LegendAt(PV() ? 45 : 5, 8, false, -4);
    // Bit 1 makes the first module restart the output sum; it is removed at the end of the first
    // pass, so that modules 2 to 4 are added to it.
    int o = 1 | 2 | 4, style = 17;
    uint32_t colour = kOptPlotViolet;
    for (int k = 1; k <= 4; ++k) {
      if (k == 4) {
        colour = kOptPlotBlue;
        style = 1;
      }
      PaintMaximCubique(POper[static_cast<size_t>(k)], false, 4, o, style, colour);
      titleLast(4, T("Module", toCapital) + " #" + std::to_string(k) + ", " +
                       T("POperEqXXW", {OutFamW(POper[static_cast<size_t>(k)])}));
      o &= ~1;
    }
    PaintModules(5, 1 | 4 | 8);
    return;
  }
  (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 0);
  (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 3);
  // Cleared once ahead of the loop, because the optimizer calls below use option 2, which never
  // restarts the sum.
  VAccOut_IVCurve.RAZTableC(NPts);
  for (int i = 1; i <= 4; ++i) {
    const auto& row = ShadedMat[static_cast<size_t>(i)];
    // The number passed is 1 only for i = 1 and j = 1. The second module starts at 2, so its
    // sub-modules are added to those of the first, and after four passes the sum covers all four
    // modules.
    for (int j = 1; j <= nOpt && j <= 4; ++j) AccumShadedModule(i - 1 + j, row[static_cast<size_t>(j)], 0, 0, kOptPlotLime);
    DrawCurve(4, VAccMod_IVCurve, TContentLine::clSingle, kOptPlotLime, i == 4 ? T("SumOfShadedModules") : std::string());
    const int s = i < 4 ? 7 : 1;
    // The outputs of a module are first accumulated on channel 0, unseen. Only its last optimizer,
    // the third or the fourth by nOpt, draws on channel 3, which gives one curve per completed
    // module.
    PaintMaximCubique(0, row[1], 0, 2, s, kOptPlotBlue);
    PaintMaximCubique(0, row[2], 0, 2, s, kOptPlotBlue);
    PaintMaximCubique(0, row[3], nOpt == 3 ? 3 : 0, 2, s, kOptPlotBlue);
    if (nOpt > 3) PaintMaximCubique(0, row[4], 3, 2, s, kOptPlotBlue);
    if (i == 4) titleLast(3, T("MaximOptimizerOutput"));
  }
}

// ---- AMPT ----

void TOptimizerOutputPlot::AddToChannel(int aChannel, bool aAdd, TPts& bPts) const {
  if (!aAdd) return;
  for (auto it = Content.Channels.rbegin(); it != Content.Channels.rend(); ++it) {
    if (it->Number != aChannel) continue;
    for (size_t i = 0; i < bPts.size() && i < it->Points.size(); ++i) {
      bPts[i].X += it->Points[i].X;
      bPts[i].Y += it->Points[i].Y;
    }
    return;
  }
}

// The upper left border of the output range: a straight line from IMaxAC at 0 V down to the
// current p / vc at the voltage where the constant power part begins.
void TOptimizerOutputPlot::PaintAmptCurrLimit(double aPNom, bool aDual, bool aAdd) {
  const double p = std::min(aPNom, Optimizer.AmptPLimit(aDual));
  const double vc = Optimizer.AmptV_CurrentLimit(p, aDual), i0 = Optimizer.Converter->IMaxAC;
  TPts pts;
  for (int i = 1; i <= 20; ++i) {
    const double v = vc * (i - 1) / 19;
    // With IMaxAC = 15, p = 300 and vc = 25 the line falls from 15 at 0 V to 300 / 25 = 12 at 25
    // V. For a vc of practically zero the current stays at IMaxAC and nothing is divided by it.
    const double cur = vc > 1e-9 ? i0 - (i0 - p / vc) * v / vc : i0;
    pts.push_back({v, PV() ? v * cur : cur});
  }
  AddToChannel(1, aAdd, pts);
  PushChannel(1, std::move(pts), TContentLine::clDouble, 0, T("CurrAndVoltLimitsFixed"));
}

// The right border of the output range: a straight line from the end of the constant power part,
// at vv and iv, down to no current at the highest output voltage.
void TOptimizerOutputPlot::PaintAmptVoltLimit(double aPNom, bool aDual, bool aAdd) {
  const double p = std::min(aPNom, Optimizer.AmptPLimit(aDual));
  const double vv = Optimizer.AmptV_VoltageLimit(p, aDual), iv = Optimizer.AmptI_VoltageLimit(p, aDual);
  double vmax = Optimizer.Converter->VOutMax;
  // One converter of the dual string optimizer gets half of the output voltage; with aDual set the
  // full value holds.
  if (Optimizer.OptimizType == opAmptStr && !aDual) vmax /= 2;
  TPts pts;
  for (int i = 1; i <= 20; ++i) {
    const double v = vv + (vmax - vv) * (i - 1) / 19;
    // When vv already reaches vmax there is no span to interpolate over, and the current is 0.
    const double cur = vmax - vv > 1e-9 ? iv - iv * (v - vv) / (vmax - vv) : 0;
    pts.push_back({v, PV() ? v * cur : cur});
  }
  AddToChannel(2, aAdd, pts);
  PushChannel(2, std::move(pts), TContentLine::clDouble, 0);
}

// The constant power part between the two limits, with current p / v: at p = 300 it passes 12 A at
// 25 V and 5 A at 60 V. In the power plot it becomes a level line at p.
void TOptimizerOutputPlot::PaintAmptMPPcurve(double aPNom, bool aDual, bool aAdd) {
  const double p = std::min(aPNom, Optimizer.AmptPLimit(aDual));
  const double vc = Optimizer.AmptV_CurrentLimit(p, aDual), vv = Optimizer.AmptV_VoltageLimit(p, aDual);
  TPts pts;
  for (int i = 1; i <= 20; ++i) {
    const double v = vc + (vv - vc) * (i - 1) / 19;
    const double cur = v > 1e-9 ? p / v : 0;
    pts.push_back({v, PV() ? v * cur : cur});
  }
  AddToChannel(3, aAdd, pts);
  PushChannel(3, std::move(pts), TContentLine::clDouble, kOptPlotBlue,
              T("MPPOutput") + " (" + T("OperatingPmppXXW", {OutFamW(p)}) + ")");
}

// Adds one optimizer to the series chain in VAccOut_IVCurve and pushes the new sum as a channel
// with number and points only. The caller sets title, line and colour on the last channel right
// afterwards.
void TOptimizerOutputPlot::PaintAmptCubique(int aNMod, double aPOper) {
  switch (Optimizer.OptimizType) {
    case opSolarEdge: (void)Optimizer.SetSolarEdge_IVProfile(aPOper, 15, Conv_IVCurve); break;
    case opAmpt: (void)Optimizer.SetAMPT_IVProfile(aPOper, 15, Conv_IVCurve); break;
    case opAmptStr: (void)Optimizer.SetAMPTStr_IVProfile(aNMod, aPOper, TOperP, 1, Conv_IVCurve); break;
    default: break;
  }
  const double i0 = Optimizer.Converter->IMaxAC;
  // Read before the sum is replaced below. PaintAMPTAll sets NPtsEff to 0 ahead of the first
  // optimizer, so that one is taken alone.
  const bool accumulated = VAccOut_IVCurve.NPtsEff > 0;
  TProfile next(1, NPts);
  TPts pts;
  for (int i = 1; i <= NPts; ++i) {
    const double cur = i0 * (i - 1) / (NPts - 1);
    double v = Conv_IVCurve.InterpoleInv(cur, 1e-4);
    // In series the current is common and the voltages add: 40 V from the chain and 30 V from this
    // optimizer at the same current give 70 V.
    if (accumulated) v += VAccOut_IVCurve.InterpoleInv(cur, 1e-4);
    next.P(i).X = v;
    next.P(i).Y = cur;
    pts.push_back({v, PV() ? v * cur : cur});
  }
  next.NPtsEff = NPts;
  // The drawn points were collected in the loop, so the sorting and elimination asked for here
  // affect only the stored sum.
  next.Compile(kPrfOptSort | kPrfOptElimDoubleX | kPrfOptElimNullXY);
  VAccOut_IVCurve.CopyInst(&next);
  Content.Channels.push_back({});
  Content.Channels.back().Number = 4;
  Content.Channels.back().Points = std::move(pts);
}

// Adds the output of one optimizer to VAccOut_IVCurve at equal currents. Points 1 and 2 are kept
// apart for the start of the curve, while points 3 to NPts form the regular grid. Optimizer 1 lays
// the grid; later ones reuse the currents stored in the sum, so they have to follow in order.
TOptimizerOutputPlot::TPts TOptimizerOutputPlot::PaintAmptCaract(int aNoOpt, int aNMod, double aPmpp) {
  (void)Optimizer.SetAMPTStr_IVProfile(aNMod, aPmpp, TOperP, 1, Conv_IVCurve);
  const double i0 = Optimizer.Converter->IMaxAC;
  std::vector<double> x(static_cast<size_t>(NPts + 1), 0.0), y(static_cast<size_t>(NPts + 1), 0.0);
  if (aNoOpt == 1) {
    // The currents fall evenly from IMaxAC at point 3 to 0 at point NPts; points 1 and 2 are
    // filled further down.
    for (int i = 3; i <= NPts; ++i) y[static_cast<size_t>(i)] = i0 - i0 * (i - 3) / (NPts - 3);
  } else {
    // The stored sum may hold fewer than NPts points after Compile, hence the second bound; the
    // remaining entries stay at 0.
    for (int i = 1; i <= NPts && i <= VAccOut_IVCurve.NPtsEff; ++i) {
      x[static_cast<size_t>(i)] = VAccOut_IVCurve.P(i).X;
      y[static_cast<size_t>(i)] = VAccOut_IVCurve.P(i).Y;
    }
  }
  for (int i = 3; i <= NPts; ++i) x[static_cast<size_t>(i)] += Conv_IVCurve.InterpoleInv(y[static_cast<size_t>(i)], 0.001);
  // Moves the start of the regular branch onto the axis when it is more than 0.1 V off and the
  // next point is at a positive voltage.
  if (std::fabs(x[3]) > 0.1 && x[4] > 0) x[3] = 0;
  if (Conv_IVCurve.NPtsEff >= 2) {
    // For the two leading points the voltages add up over the optimizers, but the currents are
    // those of the latest one.
    x[2] += Conv_IVCurve.P(2).X;
    y[2] = Conv_IVCurve.P(2).Y;
    x[1] += Conv_IVCurve.P(1).X;
    y[1] = Conv_IVCurve.P(1).Y;
  }
  // If the second point would lie below the third while the curve still runs at negative voltage,
  // it is extended in a straight line from points 3 and 4: -1 V and -0.5 V give -1.5 V.
  if (y[2] < y[3] && x[3] < -0.1 && x[4] < -0.1) {
    x[2] = x[3] - (x[4] - x[3]);
    y[2] = y[3] - (y[4] - y[3]);
  }
  VAccOut_IVCurve.RAZTableC(NPts);
  for (int i = 1; i <= NPts; ++i) VAccOut_IVCurve.P(i) = {x[static_cast<size_t>(i)], y[static_cast<size_t>(i)], 0, 0, 0};
  VAccOut_IVCurve.NPtsEff = NPts;
  VAccOut_IVCurve.Compile(kPrfOptNoLog | kPrfOptElimDoubleX);
  TPts pts = ProfilePoints(VAccOut_IVCurve, 1);
  // In the power plot the two leading points are drawn at the origin. The stored sum keeps its
  // real values, which the next optimizer needs.
  if (PV() && pts.size() >= 2) pts[0] = pts[1] = {0, 0};
  return pts;
}

// Adds one sub-module to the series sum in VAccMod_IVCurve at equal currents, with points 1 and 2
// rebuilt as the bypass branch. Number 1 starts a new string; the others continue from the stored
// sum and must follow in order.
TOptimizerOutputPlot::TPts TOptimizerOutputPlot::PaintShadedModule(int aNoSubMod, bool aShaded) {
  TPVModuleShd& m = *PVModuleIN;
  WriteLogMsg("VAccMod_IVCurve = " + VAccMod_IVCurve.DisplayStr(0, 1, 3, 1, 1), "TOptimizerOutputPlot",
              "PaintShadedModule", ltNorm);
  std::vector<double> x(static_cast<size_t>(NPts + 1), 0.0), y(static_cast<size_t>(NPts + 1), 0.0);
  if (aNoSubMod == 1) {
    // The first sub-module sets the current grid for the whole string. PaintAMPTAll puts the
    // shaded ones last, so the grid reaches the higher unshaded current unless every sub-module is
    // shaded.
    const double isc = m.CaractI(aShaded ? DiffusP : GlobalP, TOperP, 0, 1, 1e-6);
    for (int i = 3; i <= NPts; ++i) y[static_cast<size_t>(i)] = isc - isc * (i - 3) / (NPts - 3);
  } else {
    for (int i = 1; i <= NPts && i <= VAccMod_IVCurve.NPtsEff; ++i) {
      x[static_cast<size_t>(i)] = VAccMod_IVCurve.P(i).X;
      y[static_cast<size_t>(i)] = VAccMod_IVCurve.P(i).Y;
    }
  }
  TProfile* sub = m.ShdSubModule_IVProfile[aShaded ? 3 : 0].get();
  for (int i = 3; i <= NPts; ++i) {
    const double v = sub != nullptr ? sub->InterpoleInv(y[static_cast<size_t>(i)], 0.001) : 0;
    // Point 3 is held at 0 V whatever the sub-module gives, so the regular branch starts on the
    // axis.
    if (i == 3) x[3] = 0;
    else x[static_cast<size_t>(i)] += v;
  }
  // The bypass branch rebuilt under the string's curve.
  x[2] += m.VRevDiode;
  // The steepness between points 3 and 4 in volts per ampere; when both carry practically the same
  // current, 1000 replaces the division by zero.
  const double s = y[3] - y[4] > 1e-9 ? (x[4] - x[3]) / (y[3] - y[4]) : 1000;
  // With y[3] = 8, x[2] = -1 and s = 10 the current becomes 8 + 1 / 5 = 8.2, so it goes on rising
  // towards negative voltage at twice the slope.
  y[2] = y[3] - x[2] / (s / 2);
  y[1] = 2 * m.ISC;
  // Point 1 goes further out by the diode's voltage and by the drop over its resistance for the
  // extra current. Both y values therefore have to be set before this line.
  x[1] = x[1] + m.VRevDiode - m.RDiode * (y[1] - y[2]);
  VAccMod_IVCurve.RAZTableC(NPts);
  for (int i = 1; i <= NPts; ++i) VAccMod_IVCurve.P(i) = {x[static_cast<size_t>(i)], y[static_cast<size_t>(i)], 0, 0, 0};
  VAccMod_IVCurve.NPtsEff = NPts;
  VAccMod_IVCurve.Compile(kPrfOptElimDoubleX);
  TPts pts = ProfilePoints(VAccMod_IVCurve, 1);
  if (PV() && pts.size() >= 2) pts[0] = pts[1] = {0, 0};
  return pts;
}

// Adds the string just built in VAccMod_IVCurve in series to VAccStr_IVCurve. It has to be called
// after all sub-modules of the input are in; input 1 replaces the sum, the others are added to it.
TOptimizerOutputPlot::TPts TOptimizerOutputPlot::PaintShadedModules(int aNoOpt) {
  TProfile next(1, NPts);
  if (aNoOpt == 1) {
    next.CopyInst(&VAccMod_IVCurve);
  } else {
    next.RAZTableC(std::max(VAccStr_IVCurve.NPtsEff, 1));
    for (int32_t k = 1; k <= VAccStr_IVCurve.NPtsEff; ++k) {
      const double cur = VAccStr_IVCurve.P(k).Y;
      // The currents set by the first input stay the grid of the sum, and only the voltages grow.
      next.P(k).X = VAccStr_IVCurve.P(k).X + VAccMod_IVCurve.InterpoleInv(cur, 0.001);
      next.P(k).Y = cur;
    }
    next.NPtsEff = VAccStr_IVCurve.NPtsEff;
  }
  next.Compile(kPrfOptNoLog | kPrfOptElimDoubleX);
  VAccStr_IVCurve.CopyInst(&next);
  TPts pts = ProfilePoints(VAccStr_IVCurve, 1);
  if (PV() && pts.size() >= 2) pts[0] = pts[1] = {0, 0};
  return pts;
}

// Builds the strings of one input one after the other in VAccMod_IVCurve and joins them in
// parallel in VAccStr_IVCurve, which is left as the result for the caller. With aOnTop each drawn
// curve is shifted by that profile's voltage, while VAccStr_IVCurve itself stays without it.
void TOptimizerOutputPlot::ParallelShadedStrings(int aInput, int aNSub, bool aDraw, uint32_t aColor,
                                                 const std::string& aLastTitle, const TProfile* aOnTop) {
  const int np = std::max(Optimizer.NModINParall, 1), shaded = NSubModShaded(aInput);
  for (int s = 1; s <= np; ++s) {
    // The shaded sub-modules shared evenly over the strings, the rest on the last one.
    const int q = s < np || np == 1 ? shaded / np : shaded - (shaded / np) * (np - 1);
    // Seven shaded sub-modules on three strings make q = 2, 2 and 3. The shaded ones come last in
    // a string: of six with q = 2, numbers 5 and 6 are shaded.
    for (int j = 1; j <= aNSub; ++j) AccumShadedModule(j, aNSub - j + 1 <= q, 0, 0, 0);
    (void)PVModuleIN->AddParall(&VAccMod_IVCurve, &VAccStr_IVCurve, s, 1, aNSub, NPts, 0);
    if (!aDraw) continue;
    const std::string title = s == np ? aLastTitle : std::string();
    if (aOnTop == nullptr) {
      PushChannel(3, ProfilePoints(VAccStr_IVCurve, 3), TContentLine::clSingle, aColor, title);
      continue;
    }
    // A fresh copy for each string, because AddSerie writes into its second argument and would
    // otherwise pile the strings on each other.
    TProfile sum(1, NPts);
    sum.CopyInst(aOnTop);
    (void)PVModuleIN->AddSerie(&VAccStr_IVCurve, &sum, 1, NPts, 0);
    PushChannel(3, ProfilePoints(sum, 3), TContentLine::clSingle, aColor, title);
  }
}

// Handles a single optimizer or several, each with given powers (kind 1) or with shaded
// sub-modules. In the shaded cases the maximum of the input curve is determined first, since its
// power is what the optimizer's output is computed from.
void TOptimizerOutputPlot::PaintAMPTAll() {
  TPVModuleShd& m = *PVModuleIN;
  const bool str = Optimizer.OptimizType == opAmptStr;
  const int ns = std::max(Optimizer.NModINSerie, 1), np = std::max(Optimizer.NModINParall, 1);
  const int n = ns * np, nb = std::max(Optimizer.NModINSerieB, 1) * np;
  const int nSub = ns * std::max(m.NDiode, 1);
  const auto modulesTitle = [&](int aN, int aInput) {
    return std::to_string(aN) + " " + T("modules") + ", " + std::to_string(NSubModShaded(aInput)) + " " +
           T("SubmodShaded");
  };
  if (PlotNModule == 1 && MismatchKind == 1) {
    LegendAt(PV() ? 20 : 4, 12);
    const double p = std::min(POper[1] * n, Optimizer.AmptPLimit(false));
    m.PMppOper = p;
    PaintAmptCurrLimit(p, false, false);
    PaintAmptVoltLimit(p, false, false);
    PaintAmptMPPcurve(p, false, false);
    TPts in = PaintModule(POper[1], 0, 25, ns, np, 0);
    PushChannel(5, std::move(in), TContentLine::clSingle, kOptPlotLime,
                n == 1 ? T("PVModule") + ", " + T("PmppEQXXW", {OutFamW(POper[1])})
                       : T("INXXPVModules", {std::to_string(n)}) + ", " + T("PmppEQXXW", {OutFamW(POper[1] * n)}));
    // VMax and IMax are those left by the PaintModule call above, for one module, hence the
    // factors for series and parallel.
    Dot(m.VMax * ns, m.IMax * np, kOptPlotLime);
    return;
  }
  if (PlotNModule == 1) {
    LegendAt(0, -10, true, -4, 0.45);
    VAccStr_IVCurve.RAZTableC(NPts);
    ParallelShadedStrings(1, nSub, true, kOptPlotLime, modulesTitle(n, 1));
    double v = 0, i = 0;
    VAccStr_IVCurve.MaximumProduit(0.01, v, i, 0, 0.995, 0.98);
    Pmpp = v * i;
    Dot(v, i, kOptPlotLime);
    PushChannel(5, PaintAmptCaract(1, n, Pmpp), TContentLine::clDouble, kOptPlotBlue, T("AMPToptimizerOutput"));
    return;
  }
  if (MismatchKind == 1) {
    LegendAt(PV() ? 40 : 5, str ? 12 : 20);
    VAccOut_IVCurve.RAZTableC(NPts);
    // PaintAmptCubique takes a count above 0 as a chain to add to, so the count has to be 0 before
    // the first optimizer.
    VAccOut_IVCurve.NPtsEff = 0;
    for (int k = 1; k <= PlotNModule; ++k) {
      int mods = n;
      std::string title;
      if (str) {
        // Odd numbers are converter A with n modules, even ones converter B with nb.
        if (k % 2 == 0) mods = nb;
        double p = POper[static_cast<size_t>(k)] * mods;
        std::string suffix;
        // Each of the two converters takes half of the nominal power: a PNomConv of 0.8 gives a
        // limit of 400 W.
        const double half = Optimizer.Converter->PNomConv * 1000 / 2;
        if (p > half) {
          p = half;
          suffix = "  (" + T("PowerLimited") + ")";
        }
        title = T("Optimizer", toCapital) + (k % 2 == 0 ? " #B, " : " #A, ") + OutFamW(p) + " " + UName_W() + suffix;
      } else {
        title = T("Optimizer", toCapital) + " #" + std::to_string(k) + ", " +
                T("POperEqXXW", {OutFamW(POper[static_cast<size_t>(k)] * mods)});
      }
      // The curve with the power asked, the legend with the power the converter takes.
      PaintAmptCubique(mods, POper[static_cast<size_t>(k)] * mods);
      // This is the channel PaintAmptCubique has just added; another channel pushed in between
      // would get the title and colour instead.
      TContentChannel& ch = Content.Channels.back();
      ch.Title = title;
      ch.Line = TContentLine::clDouble;
      ch.Color = OptPlotChainColor(k, false);
    }
    PaintModules(5, 2 | 8);
    return;
  }
  (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 0);
  (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 3);
  VAccOut_IVCurve.RAZTableC(NPts);
  VAccStr_IVCurve.RAZTableC(NPts);
  if (!str) {
    LegendAt(PV() ? 40 : 5, PV() ? -8 : 3, PV(), -4);
    for (int k = 1; k <= PlotNModule; ++k) {
      const int shaded = NSubModShaded(k);
      // Sub-module 1 restarts the string for each optimizer. With 9 sub-modules and 2 shaded,
      // numbers 8 and 9 are the shaded ones.
      for (int l = 1; l <= nSub; ++l) (void)PaintShadedModule(l, nSub - l + 1 <= shaded);
      TPts str3 = PaintShadedModules(k);
      PushChannel(3, std::move(str3), k == 4 ? TContentLine::clDouble : TContentLine::clSingle, kOptPlotLime,
                  k == 4 ? T("ShadedStringWithoutOptimizers") : std::string());
      double v = 0, i = 0;
      // The maximum is taken on this optimizer's own input, not on the sum of all inputs in
      // VAccStr_IVCurve, as each optimizer tracks its own maximum power.
      VAccMod_IVCurve.MaximumProduit(0.001, v, i, 0, 0.995, 0.98);
      // Each optimizer of the chain has the N modules of its input (the second converter's count is for the dual
      // string optimizer only).
      PushChannel(5, PaintAmptCaract(k, n, v * i), TContentLine::clDouble, kOptPlotBlue,
                  k == 3 ? T("AMPToptimizerOutput") : std::string());
    }
    return;
  }
  // The dual string optimizer: converter A, then B on top of it.
  LegendAt(0, -3, true, 4, 0.43);
  ParallelShadedStrings(1, nSub, true, kOptPlotLime, modulesTitle(n, 1));
  double va = 0, ia = 0;
  VAccStr_IVCurve.MaximumProduit(1e-4, va, ia, 0, 0.995, 0.98);
  Dot(va, ia, kOptPlotLime);
  (void)Optimizer.SetAMPTStr_IVProfile(n, va * ia, TOperP, 1, Conv_IVCurve);
  PushChannel(4, ProfilePoints(Conv_IVCurve, 3), TContentLine::clDouble, kOptPlotBlue,
              T("OUToptimizer", toCapital) + " #A");
  TProfile outA(1, NPts);
  // Output A needs its own copy, because Conv_IVCurve is overwritten when converter B is computed.
  outA.CopyInst(&Conv_IVCurve);
  // Cleared so that the strings of converter B are not joined in parallel to those of converter A.
  VAccStr_IVCurve.RAZTableC(NPts);
  // Converter B's strings are of its own nB sub-modules in series, not of converter A's n.
  const int nSubB = std::max(Optimizer.NModINSerieB, 1) * std::max(m.NDiode, 1);
  // Each string as it joins, on top of output A.
  ParallelShadedStrings(2, nSubB, true, kOptPlotGreen, modulesTitle(nb, 2), &outA);
  double vb = 0, ib = 0;
  VAccStr_IVCurve.MaximumProduit(1e-4, vb, ib, 0, 0.995, 0.98);
  m.PMppOper = vb * ib;
  // B's curve is drawn on top of output A, so its dot moves along: with B's maximum at 200 V and 8
  // A and output A at 150 V for 8 A, it lies at 350 V.
  Dot(vb + outA.InterpoleInv(ib, 0.001), ib, kOptPlotGreen);
  (void)Optimizer.SetAMPTStr_IVProfile(nb, vb * ib, TOperP, 1, Conv_IVCurve);
  (void)m.AddSerie(&Conv_IVCurve, &outA, 1, NPts, 0);
  // outA now holds the series sum of both converters, since AddSerie has added output B to it.
  PushChannel(4, ProfilePoints(outA, 3), TContentLine::clDouble, kOptPlotDarkBlue,
              T("OUToptimizers", toCapital) + " #A + #B");
}

}  // namespace tarvik
