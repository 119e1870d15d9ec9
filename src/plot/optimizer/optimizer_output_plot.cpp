/*
 * Turns the module curves at an optimizer's input into its output curves and lays them out as plot
 * content. BuildContent sets the axes, prepares the module and sub-module profiles at the present
 * conditions, then hands over to the painter of the optimizer's family. The painters add curves in
 * series into shared work profiles, with Conv_IVCurve for one optimizer's output, and push
 * channels as the sums grow, so what a profile holds depends on the steps before. Curves become
 * power only when their points are taken for drawing.
 */
#include "plot/optimizer/optimizer_output_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "plot/engine/plot_axis.h"
#include "plot/optimizer/optimizer_plots.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string OutPlotW(double aW) { return ReStrN(aW, 0); }

}  // namespace

// The optimizer is held by reference and must outlive the plot, while the module is copied: the
// painters scale its profiles and change its settings, which must not reach the dialog's module.
// The work profiles get 60 points like the copy and NPts.
TOptimizerOutputPlot::TOptimizerOutputPlot(TOptimizer& aDCConverter, const TPVModule& aModule)
    : TCurveSetPlot({}, tPlotMode::pmImage),
      Optimizer(aDCConverter),
      PVModuleIN(std::make_unique<TPVModuleShd>()),
      Conv_IVCurve(1, 60),
      VAccOut_IVCurve(1, 60),
      VAccMod_IVCurve(1, 60),
      VAccStr_IVCurve(1, 60) {
  PVModuleIN->Npoints = 60;
  PVModuleIN->CopyInstShd(aModule, msUndef);
}

// Defined here because the header only forward-declares TPVModuleShd, and the unique_ptr needs the
// full type to delete it.
TOptimizerOutputPlot::~TOptimizerOutputPlot() = default;

// Counts the ticks of ShadedMat that fall on one optimizer. A lone optimizer with modules in
// series takes rows 1 and 2, input 2 of the dual string optimizer rows 3 and 4, an optimizer in a
// chain its own row. In the chain view the call can also clear a tick, and it leaves PlotNModule
// at 4.
int TOptimizerOutputPlot::NSubModShaded(int aNoModule) {
  const auto row = [this](int r) {
    int n = 0;
    for (int j = 1; j <= 4; ++j) n += ShadedMat[static_cast<size_t>(r)][static_cast<size_t>(j)] ? 1 : 0;
    return n;
  };
  const int nDiode = std::max(PVModuleIN->NDiode, 1);
  int c = 0;
  if (PlotNModule == 1) {
    c = row(1) + (Optimizer.NModINSerie > 1 ? row(2) : 0);
  } else if (PlotNModule == 2) {
    c = Optimizer.OptimizType == opAmptStr ? row(2 * aNoModule - 1) + row(2 * aNoModule) : 0;
  } else {
    // The first module never has all its sub-modules shaded in the chain view.
    PlotNModule = 1;
    // The nested call needs PlotNModule at 1 to take the first branch, hence the switch before and
    // after. For one three-diode module per optimizer with ticks 1 to 3, tick 3 is cleared and two
    // remain.
    if (NSubModShaded(1) == nDiode && nDiode <= 4) ShadedMat[1][static_cast<size_t>(nDiode)] = false;
    PlotNModule = 4;
    c = row(std::clamp(aNoModule, 1, 4));
  }
  if (Optimizer.OptimizType == opAmptStr) {
    // A tick stands here for 2 x nDiode sub-modules, capped at what the input holds. With three
    // diodes, 2 ticks give 12; a single string of 10 modules holds 30, so 12 stands, while one of
    // 3 modules holds 9 and gives 9.
    const int ns = aNoModule == 1 ? Optimizer.NModINSerie : Optimizer.NModINSerieB;
    c = std::min(2 * c * nDiode, nDiode * ns * Optimizer.NModINParall);
  }
  return c;
}

void TOptimizerOutputPlot::DrawCurve(int aChannel, const TProfile& aProfile, TContentLine aLine, uint32_t aColor,
                                     const std::string& aTitle) {
  TPts pts;
  for (int32_t k = 3; k <= aProfile.NPtsEff; ++k) {
    const TProfilePoint& p = aProfile.P(k);
    if (p.X < 0) continue;
    pts.push_back({p.X, PV() ? p.X * p.Y : p.Y});
  }
  PushChannel(aChannel, std::move(pts), aLine, aColor, aTitle);
}

double TOptimizerOutputPlot::MppLabel(TProfile& aProfile, double aEpsi, int aMode, double aDX, double aDY,
                                      uint32_t aColor, int aOptions) {
  double v = 0, i = 0;
  // With fewer than three points nothing is drawn and Pmpp, Vmpp and Impp keep their values.
  // Otherwise they follow the latest call, so the last label of a view decides what remains in
  // them.
  if (aProfile.NPtsEff < 3) return 0;
  aProfile.MaximumProduit(aEpsi, v, i, aMode, 0.995, 0.98);
  PVModuleIN->DrawMPPLabel(aOptions >= 0 ? aOptions : MppLabelOptions(), &Content, v, i, aDX, aDY, {}, aColor);
  Pmpp = v * i;
  Vmpp = v;
  Impp = i;
  return Pmpp;
}

void TOptimizerOutputPlot::ModuleCurve(double aG) {
  (void)PVModuleIN->SetModule_IVProfile(aG, TOperP, 1, -2, kOptPlotReverseLimitV, 30);
}

void TOptimizerOutputPlot::LegendAt(double aXMm, double aYMm, bool aFromTop, double aStepMm, double aXFrame) {
  TContentLegendPlace l;
  l.XFromMarge = true;
  l.XMm = aXMm;
  l.XFrame = aXFrame;
  l.YFromMarge = true;
  l.YFromFrameEnd = aFromTop;
  l.YMm = aYMm;
  l.StepMm = aStepMm;
  Content.LegendPlace = l;
}

double TOptimizerOutputPlot::GForPower(double aP) const { return PVModuleIN->GIncidOper(aP, TOperP, 1); }

void TOptimizerOutputPlot::AddSerie(TProfile& aAdd, TProfile& bSum) {
  // A sum of fewer than three points counts as empty and takes a copy of the first profile. The
  // callers therefore reset an accumulator with RAZTableC before their loop; without it the curves
  // of the previous paint would stay in the sum.
  if (bSum.NPtsEff < 3) {
    bSum.CopyInst(&aAdd);
    return;
  }
  (void)PVModuleIN->AddSerie(&aAdd, &bSum, 1, 0, 0);
}

// Needs sub-module profiles 0 (unshaded) and 3 (shaded), which BuildContent sets before it calls a
// painter. The sum is emptied first, so VAccMod_IVCurve ends with the input of this optimizer
// alone, ready for its MPP or its output curve.
void TOptimizerOutputPlot::ChainOfSubModules(int aNoOpt, bool aDraw, uint32_t aColor) {
  TPVModuleShd& m = *PVModuleIN;
  const int n = std::max(Optimizer.NModINSerie, 1) * std::max(m.NDiode, 1);
  const int shaded = NSubModShaded(aNoOpt);
  VAccMod_IVCurve.RAZTableC(NPts);
  for (int j = 1; j <= n; ++j) {
    // Positions count from the end: with n = 6 and 2 shaded, j = 5 and 6 give 2 and 1 and take the
    // shaded profile, j = 1 to 4 the unshaded one.
    TProfile* sub = m.ShdSubModule_IVProfile[n - j + 1 <= shaded ? 3 : 0].get();
    if (sub != nullptr) AddSerie(*sub, VAccMod_IVCurve);
    if (aDraw)
      DrawCurve(4, VAccMod_IVCurve, j == n ? TContentLine::clDouble : TContentLine::clSingle, aColor,
                j == n ? std::to_string(shaded) + " " + T("SubmodWithShadedCells") : std::string());
  }
}

void TOptimizerOutputPlot::PaintTigoAll() {
  TPVModuleShd& m = *PVModuleIN;
  const int ns = std::max(Optimizer.NModINSerie, 1);
  TProfile w(1, NPts);
  const double legendX = PV() ? 20 : 5;
  if (PlotNModule == 1) {
    if (MismatchKind == 1) LegendAt(legendX, 14);
    else LegendAt(legendX, -4, true);
    ModuleCurve(MismatchKind == 1 ? GForPower(POper[1]) : GlobalP);
    if (ns > 1) {
      // The best module's curve, then the input's modules in series.
      for (int k = 1; k <= ns; ++k) {
        // MultTableC scales in place, so each pass starts from a fresh copy; scaling the same
        // table by 1, 2 and 3 in turn would reach 6 times the voltage. After the loop w holds all
        // ns modules, the curve the MPP label below needs.
        w.CopyInst(m.Module_IVProfile.get());
        (void)w.MultTableC(k, 1, 0);
        DrawCurve(5, w, TContentLine::clDottedN, kOptPlotOrange, k == 1 ? T("IVCurveBestModule") : std::string());
      }
      MppLabel(w, 1e-4, 3, 1.5, 1.5, kOptPlotOrange);
    }
    if (MismatchKind == 1) {
      ModuleCurve(GForPower(POper[1]));
      for (int k = 1; k <= ns; ++k) {
        w.CopyInst(m.Module_IVProfile.get());
        (void)w.MultTableC(k, 1, 0);
        DrawCurve(4, w, TContentLine::clSingle, kOptPlotGreen,
                  k == 1 ? T(ns < 2 ? "PVmodule_IVCcurve" : "PVmodules_IVCcurve") : std::string());
      }
      MppLabel(w, 1e-4, 3, 1.5, 1.5, kOptPlotGreen);
      double v = 0, i = 0;
      m.Module_IVProfile->MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
      (void)Optimizer.SetBuckOnly_IVProfile(v * i, TOperP, 1, Conv_IVCurve);
      DrawCurve(3, Conv_IVCurve, TContentLine::clDouble, kOptPlotBlue, T("OptimizerOutputCurve"));
    } else {
      (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, 40, 1, 3, 0);
      ChainOfSubModules(1, true, kOptPlotGreen);
      MppLabel(VAccMod_IVCurve, 0.01, 0, 1.5, 1.5, kOptPlotBlue);
      (void)Optimizer.SetBuckOnly_IVProfile(&VAccMod_IVCurve, &Conv_IVCurve);
      DrawCurve(3, Conv_IVCurve, TContentLine::clDouble, kOptPlotBlue, "TIGO " + T("OptimizerOutput", toCapital));
    }
    return;
  }
  // The chain: always four optimizers (the X axis follows PlotNModule).
  if (MismatchKind == 1) LegendAt(PV() ? 45 : 5, 22);
  else LegendAt(legendX, -5, true);  // the height the plot itself gives its legend, 5 mm under the frame's top
  // VAccMod_IVCurve has two roles below: under current mismatch it sums the bare modules of the
  // chain, under shading ChainOfSubModules refills it for each optimizer and VAccStr_IVCurve holds
  // the bare string.
  VAccMod_IVCurve.RAZTableC(NPts);
  VAccStr_IVCurve.RAZTableC(NPts);
  VAccOut_IVCurve.RAZTableC(NPts);
  for (int k = 1; k <= 4; ++k) {
    const TContentLine fmt = k == 4 ? TContentLine::clDouble : TContentLine::clSingle;
    if (MismatchKind == 1) {
      // Forces a new curve: with ns = 2 and two optimizers at the same power, the second would
      // otherwise start from the profile already doubled and end at four times one module's
      // voltage.
      m.GlobPrf = 0;
      ModuleCurve(GForPower(POper[static_cast<size_t>(k)]));
      (void)m.Module_IVProfile->MultTableC(ns, 1, 0);
      AddSerie(*m.Module_IVProfile, VAccMod_IVCurve);
      DrawCurve(4, VAccMod_IVCurve, TContentLine::clDottedL, OptPlotChainColor(k, true));
      const std::string legend = T("Module", toCapital) + " #" + std::to_string(k) + ", " +
                                 T("POperEqXXW", {OutPlotW(POper[static_cast<size_t>(k)])});
      (void)Optimizer.SetBuckOnly_IVProfile(m.Module_IVProfile.get(), &Conv_IVCurve);
      AddSerie(Conv_IVCurve, VAccOut_IVCurve);
      DrawCurve(3, VAccOut_IVCurve, fmt, OptPlotChainColor(k, true), legend);
    } else {
      ChainOfSubModules(k, false, 0);
      AddSerie(VAccMod_IVCurve, VAccStr_IVCurve);
      (void)Optimizer.SetBuckOnly_IVProfile(&VAccMod_IVCurve, &Conv_IVCurve);
      AddSerie(Conv_IVCurve, VAccOut_IVCurve);
      const std::string legend = T("Module", toCapital) + " #" + std::to_string(k) + ", " +
                                 std::to_string(NSubModShaded(k)) + " " + T("ShadedSubmodules");
      DrawCurve(4, VAccStr_IVCurve, fmt, kOptPlotGreen);
      DrawCurve(3, VAccOut_IVCurve, fmt, OptPlotChainColor(k, true), legend);
    }
  }
  MppLabel(VAccOut_IVCurve, 0.001, 0, 1.5, 1.5, kOptPlotBlue);
}

// Draws one optimizer's output for input power aPOper and, over it, the two parts where a limit
// holds. Bit 0 of aOptions gives the output curve a legend entry, bit 1 the limits, and 16 stops
// after the output curve. VAccOut_IVCurve serves as scratch, so a call would destroy a chain being
// summed there.
void TOptimizerOutputPlot::DrawOutOptimizer(int aOptions, double aPOper, uint32_t aColor) {
  const std::string legend = (aOptions & 1) != 0
                                 ? T("MPPOutput") + " (" + T("OperatingPmppXXW", {OutPlotW(aPOper)}) + ")"
                                 : std::string();
  (void)Optimizer.SetSolarEdge_IVProfile(aPOper, 15, Conv_IVCurve);
  DrawCurve(3, Conv_IVCurve, TContentLine::clDouble, aColor, legend);
  if ((aOptions & 16) != 0) return;
  // The voltage-limit and current-limit parts overdrawn in black, every point of them (no bypass branch here),
  // points of negative voltage left out.
  const auto limitPart = [this](const std::string& aTitle) {
    TPts pts;
    for (const TContentPoint& q : ProfilePoints(VAccOut_IVCurve, 1))
      if (q.X >= 0) pts.push_back(q);
    PushChannel(4, std::move(pts), TContentLine::clDouble, 0, aTitle);
    Content.Channels.back().PointStyle = 1;
  };
  // Cutting away everything below Plateau.VMax leaves the voltage-limit side. The profile is
  // copied again before the second cut, since the first has removed the current-limit side that is
  // to be kept up to Plateau.Vmin.
  VAccOut_IVCurve.CopyInst(&Conv_IVCurve);
  VAccOut_IVCurve.ElimBegUntilX(Optimizer.Plateau.VMax, 0);
  limitPart((aOptions & 2) != 0 ? T("CurrAndVoltLimitsFixed") : std::string());
  VAccOut_IVCurve.CopyInst(&Conv_IVCurve);
  VAccOut_IVCurve.ElimEndFromX(Optimizer.Plateau.Vmin, 0);
  limitPart({});
}

double TOptimizerOutputPlot::DrawShadedModules(int aOptions, uint32_t aColor) {
  ChainOfSubModules(1, true, aColor);
  return MppLabel(VAccMod_IVCurve, 1e-4, 3, 1.5, 1.5, aColor, aOptions);
}

// The output is built from a power, not from the input curve: each branch first finds the power of
// the input and passes it to SetSolarEdge_IVProfile. POper is per module, so 2 modules at 300 W
// make 600 W.
void TOptimizerOutputPlot::PaintSolarEdgeAll() {
  TPVModuleShd& m = *PVModuleIN;
  const int ns = std::max(Optimizer.NModINSerie, 1), np = std::max(Optimizer.NModINParall, 1), n = ns * np;
  VAccOut_IVCurve.RAZTableC(NPts);
  VAccMod_IVCurve.RAZTableC(NPts);
  VAccStr_IVCurve.RAZTableC(NPts);
  if (PlotNModule == 1) {
    if (MismatchKind == 1) {
      LegendAt(PV() ? 20 : 4, 12);
      ModuleCurve(GForPower(POper[1]));
      // For exactly two modules in series the scaling waits, so that one module is drawn first and
      // the pair after it. On each path the profile covers the whole input by the time its MPP is
      // labelled and passed on.
      if (n > 2 || (n == 2 && ns == 1)) (void)m.Module_IVProfile->MultTableC(ns, np, 0);
      const std::string legend =
          n == 1 ? T("PVModule") + ", " + T("PmppEQXXW", {OutPlotW(POper[1])})
                 : T("INXXPVModules", {std::to_string(n)}) + ", " + T("PmppEQXXW", {OutPlotW(POper[1] * n)});
      DrawCurve(5, *m.Module_IVProfile, TContentLine::clSingle, kOptPlotGreen, legend);
      if (ns == 2 && n == 2) {
        // One module, then the pair.
        (void)m.Module_IVProfile->MultTableC(2, 1, 0);
        DrawCurve(5, *m.Module_IVProfile, TContentLine::clSingle, kOptPlotGreen);
      }
      const double p = MppLabel(*m.Module_IVProfile, 1e-4, 3, 1.5, 1.5, kOptPlotBlue);
      DrawOutOptimizer(3, p, kOptPlotBlue);
    } else {
      LegendAt(0, -10, true, -4, 0.45);
      const double p = DrawShadedModules(MppLabelOptions(), kOptPlotGreen);
      DrawOutOptimizer(0, p, kOptPlotBlue);
      // The output curve is the first channel 3 drawn by DrawOutOptimizer: it takes the legend.
      for (TContentChannel& ch : Content.Channels)
        if (ch.Number == 3 && ch.Title.empty()) {
          ch.Title = T("SolarEdgeOptimizerOutput");
          break;
        }
    }
    return;
  }
  if (MismatchKind == 1) LegendAt(PV() ? 40 : 5, 20);
  else if (PV()) LegendAt(40, -8, true, -3.5);
  else LegendAt(0, -14, true, -3.5, 0.44);
  for (int k = 1; k <= PlotNModule; ++k) {
    if (MismatchKind == 1) {
      // The copy keeps its last curve for an unchanged irradiance, and that one is already scaled: equal powers
      // would scale it twice.
      m.GlobPrf = 0;
      ModuleCurve(GForPower(POper[static_cast<size_t>(k)]));
      (void)m.Module_IVProfile->MultTableC(ns, np, 0);
      AddSerie(*m.Module_IVProfile, VAccMod_IVCurve);
      DrawCurve(4, VAccMod_IVCurve, TContentLine::clDottedL, OptPlotChainColor(k, false));
      const double pk = POper[static_cast<size_t>(k)] * n;
      (void)Optimizer.SetSolarEdge_IVProfile(pk, 15, Conv_IVCurve);
      AddSerie(Conv_IVCurve, VAccOut_IVCurve);
      DrawCurve(3, VAccOut_IVCurve, k == 4 ? TContentLine::clDouble : TContentLine::clSingle, OptPlotChainColor(k, false),
                T("Optimizer", toCapital) + " #" + std::to_string(k) + ", " + T("POperEqXXW", {OutPlotW(pk)}));
    } else {
      ChainOfSubModules(k, false, 0);
      double v = 0, i = 0;
      // The maximum is searched on this optimizer's input alone, so shading lowers the power of
      // the optimizer concerned and not that of the others.
      VAccMod_IVCurve.MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
      AddSerie(VAccMod_IVCurve, VAccStr_IVCurve);
      (void)Optimizer.SetSolarEdge_IVProfile(v * i, 15, Conv_IVCurve);
      AddSerie(Conv_IVCurve, VAccOut_IVCurve);
      DrawCurve(4, VAccStr_IVCurve, TContentLine::clSingle, OptPlotChainColor(k, false));
      DrawCurve(3, VAccOut_IVCurve, TContentLine::clDouble, OptPlotChainColor(k, false),
                T("Module", toCapital) + " #" + std::to_string(k) + ", " + std::to_string(NSubModShaded(k)) + " " +
                    T("ShadedSubmodules"));
    }
  }
  MppLabel(VAccOut_IVCurve, 1e-4, 17, -2, 2, kOptPlotBlue);
}

void TOptimizerOutputPlot::BuildContent() {
  if (!PVModuleIN) return;
  TPVModuleShd& m = *PVModuleIN;
  const TConverter& cv = *Optimizer.Converter;
  const int ns = std::max(Optimizer.NModINSerie, 1), np = std::max(Optimizer.NModINParall, 1);
  const double voc = m.Voc;
  double xMax = 0;
  // Sets the highest output voltage of the view. In the first case, VOutMax = 60 V and one module
  // of Voc 45 V give 240 V for a chain of 4. A buck converter can only lower the voltage, so the
  // Voc of its input bounds it: 4 x 45 = 180 V.
  switch (Optimizer.OptimizType) {
    case opSolarEdge:
    case opAmpt: xMax = (PlotModule ? std::max(cv.VOutMax, ns * voc) : cv.VOutMax) * PlotNModule; break;
    case opAmptStr: {
      const int k = PlotNModule == 1 ? ns : PlotNModule == 2 ? ns + Optimizer.NModINSerieB : 0;
      xMax = PlotModule ? std::max(cv.VOutMax / 2, k * voc) : cv.VOutMax / 2;
      break;
    }
    case opMaxim: xMax = voc * PlotNModule; break;
    case opTigo:
    case opHuawei:
    case opSungrow: xMax = ns * voc * PlotNModule; break;
    default: xMax = Content.AxisX.ValMax; break;
  }
  if (NPaint > 0) {
    // A range the user set with the scale buttons stays until the kind or the count of optimizers changes.
    if (AxeY != nullptr && AxeY->ValUp > AxeY->ValLow) {
      Content.AxisY.ValMin = AxeY->ValLow;
      Content.AxisY.ValMax = AxeY->ValUp;
    }
  }
  // The axis is fixed (the scale buttons work on it), so the margin the engine leaves beyond the highest value of a
  // free axis is given here: 5 %.
  Content.AxisX = OptPlotAxis(xMax, 0.05, T("OutputVoltage", toCapital) + " " + UName_V());
  if (PlotKind != PlotKindA || PlotNModule != PlotNModuleA) {
    double yMax = cv.IMaxAC;
    if (PV()) {
      double p = POper[1];
      if (PlotNModule == 2) p += POper[2];
      if (PlotNModule == 4) p += POper[2] + POper[3] + POper[4];
      yMax = p * ns * np;
    }
    const bool buck = Optimizer.OptimizType == opTigo || Optimizer.OptimizType == opHuawei ||
                      Optimizer.OptimizType == opSungrow;
    const double ext = buck && !PV() && MismatchKind == 2 ? 0.25 : 0.05;
    Content.AxisY = OptPlotAxis(yMax, ext, PV() ? T("OutputPower", toCapital) + " [" + UName_W() + "]"
                                               : T("OutputCurrent", toCapital) + " [" + UName_A() + "]");
    PlotKindA = PlotKind;
    PlotNModuleA = PlotNModule;
  }
  Content.Channels.clear();
  Content.LegendPlace.reset();
  Content.Marks.clear();
  Content.Texts.clear();
  // The copy works with NCelP at 1 while painting and gets its value back at the end, so no return
  // may come between the two. ClearProfiles has to run before the new curves are computed.
  const int32_t ncelp = m.NCelP;
  m.NCelP = 1;
  m.ClearProfiles();
  ModuleCurve(GlobalP);
  (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 0);
  (void)m.SetShdSubModule_IVProfile(GlobalP, DiffusP, TOperP, 1, m.NDiode, 3);
  std::string title;
  switch (Optimizer.OptimizType) {
    case opSolarEdge: title = T("SolarEdgePowerOptimizer") + " "; break;
    // A blank between the name and "(dual)", which the text does not end with.
    case opTigo: title = " " + T("TIGOoptimizer") + (ns == 2 ? " (dual) " : "") + ": "; break;
    case opAmpt: title = T("AMPToptimizer") + " "; break;
    case opAmptStr: title = T("AMPTDualOptimizer") + ", "; break;
    // A blank before the view's suffix as for every other kind: the texts would run together.
    case opMaxim: title = " " + T("MaximOptimizer") + " "; break;
    case opHuawei: title = T("HuaweiOptimizer") + " "; break;
    case opSungrow: title = T("SungrowOptimizer") + " "; break;
    default: break;
  }
  const bool str = Optimizer.OptimizType == opAmptStr;
  if (PlotNModule == 1) title += T(str ? "OutputOneStringOpt." : "OutputCurve");
  else if (PlotNModule == 4) title += T(str ? "FullOptimizer" : "StringOf4Optimizers");
  Content.TitleLines = {title};
  switch (Optimizer.OptimizType) {
    case opSolarEdge: Optimizer.IsBuckOnly() ? PaintTigoAll() : PaintSolarEdgeAll(); break;
    case opTigo:
    case opHuawei:
    case opSungrow: PaintTigoAll(); break;
    case opMaxim: PaintMaximAll(); break;
    case opAmpt:
    case opAmptStr: PaintAMPTAll(); break;
    default: break;
  }
  // This view's label is written here from the chain left in VAccOut_IVCurve. Dot must come before
  // the text, which takes its place from the mark just added.
  if (Optimizer.OptimizType == opAmpt && PlotNModule == 4 && VAccOut_IVCurve.NPtsEff > 2) {
    VAccOut_IVCurve.MaximumProduit(0.001, Vmpp, Impp, 0, 0.995, 0.98);
    Pmpp = Vmpp * Impp;
    Dot(Vmpp, Impp, 0);
    TContentText t;
    t.Text = T("Pmpp") + " = " + OutPlotW(Pmpp) + " " + UName_W();
    t.At = Content.Marks.back().At;
    t.OffsetYmm = 2;
    t.PosHor = 0;
    t.KeepsItsPlace = true;  // beside the dot it names, wherever the other curves pass
    Content.Texts.push_back(t);
  }
  m.NCelP = ncelp;
}

// NPaint goes up only after drawing, so BuildContent sees 0 on the first paint and doesn't read a
// range back from an axis not yet drawn.
void TOptimizerOutputPlot::Paint() {
  BuildContent();
  TCurveSetPlot::Paint();
  ++NPaint;
}

}  // namespace tarvik
