#pragma once
// The output plot of the DC optimizer dialog: how an optimizer turns the I-V curve of the modules at its input
// into its output, for one optimizer or a chain of optimizers in series, under current mismatch (each optimizer's
// modules at their own operating power) or partial shading (chosen sub-modules shaded), as current or power
// against voltage. Built as curve-set content on a private copy of the module; each optimizer family draws its
// own curves: the buck-only family (Tigo, Huawei, Sungrow and buck-only SolarEdge), SolarEdge, Maxim (one
// optimizer per sub-module) and AMPT (one input, or the dual string optimizer's converters A and B).
//
// Channels: 1 current limit, 2 voltage limit, 3 optimizer output or MPP curve, 4 input modules or accumulated
// curve, 5 module curves or optimizer characteristic. In a chain of n sub-modules the shaded ones are the last.
//
// The legend starts where each view places it and steps by its own spacing; the content carries one start place,
// so the views that move the place once more for their last entry (the normal string of the Maxim and AMPT chains)
// keep that entry in the stack.
#include <array>
#include <string>
#include <vector>
#include <cstdint>
#include <memory>

#include "plot/content/curve_set_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "util/math/profile.h"

namespace tarvik {

class TOptimizer;
class TPVModule;
class TPVModuleShd;

// The reverse-bias limit of the module curves (V): the bypass diodes' branch reaches it for modules without
// diodes. A voltage, not a point count.
inline constexpr double kOptPlotReverseLimitV = -40;

class TOptimizerOutputPlot : public TCurveSetPlot {
 public:
  TOptimizerOutputPlot(TOptimizer& aDCConverter, const TPVModule& aModule);
  ~TOptimizerOutputPlot() override;
  void BuildContent();
  void Paint() override;

  // Sub-modules shaded seen by optimizer aNoModule (1..4).
  int NSubModShaded(int aNoModule);
  // An AMPT optimizer at operating power aPNom: its current-limit line (channel 1), voltage-limit line (channel 2)
  // and the constant-power curve between them (channel 3), 20 points each. aDual: the limits of both converters of
  // the dual string optimizer; aAdd: the voltages (and in P-V the powers) added to those of the channel's last curve.
  void PaintAmptCurrLimit(double aPNom, bool aDual, bool aAdd);
  void PaintAmptVoltLimit(double aPNom, bool aDual, bool aAdd);
  void PaintAmptMPPcurve(double aPNom, bool aDual, bool aAdd);

  TOptimizer& Optimizer;
  std::unique_ptr<TPVModuleShd> PVModuleIN;
  int PlotKind = 1;       // 1 I-V, 2 P-V
  bool PlotModule = false;
  int MismatchKind = 1;   // 1 current mismatch, 2 partial shadings
  int PlotNModule = 1;    // 1, 2 or 4 optimizers in series
  std::array<double, 5> POper{};  // 1..4, W
  double GlobalP = 800, DiffusP = 200, TOperP = 40;
  std::array<std::array<bool, 5>, 5> ShadedMat{};  // [module 1..4][sub-module 1..4]
  double Pmpp = 0, Vmpp = 0, Impp = 0;
  int NPts = 60;
  TProfile Conv_IVCurve, VAccOut_IVCurve, VAccMod_IVCurve, VAccStr_IVCurve;
  int PlotKindA = 0, PlotNModuleA = 0;
  int NPaint = 0;

 private:
  bool PV() const { return PlotKind == 2; }
  // The MPP label's options: dot, text in the label's colour, power in P-V.
  int MppLabelOptions() const { return 2 | 16 | 32 | (PV() ? 1 : 0); }
  // A profile on a channel from its third point (the first two are the bypass branch), power in P-V, points of
  // negative voltage left out; aTitle the legend entry (empty: none).
  void DrawCurve(int aChannel, const TProfile& aProfile, TContentLine aLine, uint32_t aColor,
                 const std::string& aTitle = {});
  // Its maximum power point as a dot and "Pmpp = ... W" at (aDX, aDY) mm; the power.
  // aOptions: DrawMPPLabel's label options (-1: dot, text and its colour, power in P-V).
  double MppLabel(TProfile& aProfile, double aEpsi, int aMode, double aDX, double aDY, uint32_t aColor,
                  int aOptions = -1);
  // The module curve at irradiance aG (the module's own diodes) into the copy's module profile.
  void ModuleCurve(double aG);
  double GForPower(double aP) const;
  // Optimizer k's input sub-modules in series into VAccMod_IVCurve (shaded per NSubModShaded(k)); with aDraw,
  // the curve drawn on channel 4 once per added sub-module in aColor.
  void ChainOfSubModules(int aNoOpt, bool aDraw, uint32_t aColor);
  void AddSerie(TProfile& aAdd, TProfile& bSum);
  // Where the legend entries start: aXMm from the frame's left margin plus aXFrame of the frame's width, aYMm above
  // the bottom margin (with aFromTop: from the frame's far side); each further entry aStepMm lower (negative: up).
  void LegendAt(double aXMm, double aYMm, bool aFromTop = false, double aStepMm = 4, double aXFrame = 0);
  void PaintTigoAll();
  void PaintSolarEdgeAll();
  // Optimizer 1's input growing sub-module by sub-module on channel 4 in aColor, its MPP labelled with the label
  // options aOptions (DrawMPPLabel's); the MPP power.
  double DrawShadedModules(int aOptions, uint32_t aColor);
  void DrawOutOptimizer(int aOptions, double aPOper, uint32_t aColor);

  // ---- Maxim and AMPT ----
  // Points of a channel being built, drawn by PushChannel.
  using TPts = std::vector<TContentPoint>;
  void PushChannel(int aChannel, TPts aPoints, TContentLine aLine, uint32_t aColor, const std::string& aTitle = {});
  static TContentLine StyleLine(int aStyle);
  // The module curve at aPNom (or aGlobP) as a channel's points; bit 0 empties VAccMod_IVCurve, bit 1 adds the
  // module in series to it, bit 2 shows it instead, bit 4 stands for one sub-module (voltages / NDiode).
  TPts PaintModule(double aPNom, double aGlobP, double aTemp, int aNSerie, int aNParall, int aOptions);
  // The normal string of the chain's modules without optimizers, drawn growing module by module.
  void PaintModules(int aChannel, int aOptions);
  void AccumShadedModule(int aNoSubMod, bool aShaded, int aChannel, int aStyle, uint32_t aColor);
  void PaintMaximCubique(double aPOper, bool aShaded, int aChannel, int aOption, int aStyle, uint32_t aColor);
  void PaintMaximAll();
  void PaintAmptCubique(int aNMod, double aPOper);
  TPts PaintAmptCaract(int aNoOpt, int aNMod, double aPmpp);
  TPts PaintShadedModule(int aNoSubMod, bool aShaded);
  TPts PaintShadedModules(int aNoOpt);
  // The parallel strings of aNSub sub-modules each at converter input aInput (1 A, 2 B), shaded per
  // NSubModShaded(aInput) shared over the strings, into VAccStr_IVCurve; with aDraw, drawn on channel 3 as each
  // string joins (with aOnTop, added in series on top of that curve), aLastTitle on the last.
  void ParallelShadedStrings(int aInput, int aNSub, bool aDraw, uint32_t aColor, const std::string& aLastTitle,
                             const TProfile* aOnTop = nullptr);
  void PaintAMPTAll();
  // The profile's points as they stand (from point aFirst), power in P-V.
  TPts ProfilePoints(const TProfile& aProfile, int aFirst) const;
  void Dot(double aV, double aI, uint32_t aColor);
  // With aAdd, each point moved by the same point of the last curve drawn on aChannel.
  void AddToChannel(int aChannel, bool aAdd, TPts& bPts) const;
};

}  // namespace tarvik
