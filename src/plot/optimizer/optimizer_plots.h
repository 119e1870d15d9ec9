#pragma once
// Plots of the DC optimizer dialog, as curve-set content drawn by the curve plot:
// - the optimizer's input window (current, power and voltage limits, MPP voltage range) with the STC curve of the
//   module or modules at one input, their MPP and their open-circuit voltage at the lowest design temperature;
// - the output of a string of 1 .. n identical SolarEdge optimizers in series at a chosen irradiance, coloured by
//   the string lengths the SolarEdge inverter accepts, with the inverter's fixed input voltage.
// Each plot keeps its axes while only settings that leave their range alone change (the "A" fields remember
// those that fix it), so that a range set by hand survives the other repaints. The module curves are computed
// on a private copy of the module (input plot) or with the caller's module whose MPP summary is put back.
#include <cstdint>
#include <memory>
#include <string>

#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "util/math/profile.h"

namespace tarvik {

class TOptimizer;
class TGridInverter;
class TPVModuleShd;

inline constexpr uint32_t kOptPlotGreen = 0x008000;      // RGB(0, 128, 0)
inline constexpr uint32_t kOptPlotDarkGreen = 0x004000;  // RGB(0, 64, 0)
inline constexpr uint32_t kOptPlotLime = 0x00FF00;       // RGB(0, 255, 0)
inline constexpr uint32_t kOptPlotOrange = 0x0080FF;     // RGB(255, 128, 0)
inline constexpr uint32_t kOptPlotViolet = 0xFF0080;     // RGB(128, 0, 255)
inline constexpr uint32_t kOptPlotFuchsia = 0xFF00FF;    // RGB(255, 0, 255)
inline constexpr uint32_t kOptPlotBrown = 0x384880;      // RGB(128, 72, 56)
inline constexpr uint32_t kOptPlotBlue = 0xFF0000;       // RGB(0, 0, 255)
inline constexpr uint32_t kOptPlotDarkBlue = 0xA00000;   // RGB(0, 0, 160)

// A fixed axis from 0 to aMax extended by aExt of its range (the engine's ValExtMax), titled.
TContentAxis OptPlotAxis(double aMax, double aExt, std::string aTitle);
// The colours of chained optimizers 1..4: green, dark green (brown for the buck-only family), violet, blue.
uint32_t OptPlotChainColor(int aNo, bool aBuckOnly);

// ---- Input modules ----

class TOptimizerInputPlot : public TCurveSetPlot {
 public:
  // aModule is copied (80 points); the optimizer is read at every paint, not owned.
  TOptimizerInputPlot(TOptimizer& aDCConverter, const TPVModule& aModule);
  ~TOptimizerInputPlot() override;
  // The content of the next paint: channel 1 the converter's limits, 2 its MPP voltage range, 3 one module (a
  // sub-module for Maxim) at STC, 4 the input's modules at STC (only with more than one).
  void BuildContent();
  void Paint() override;

  TOptimizer& DCConverter;
  std::unique_ptr<TPVModuleShd> PVModuleIN;
  // The input whose modules are drawn: 1, or 2 for converter B of a dual-string optimizer (its NModINSerieB).
  int NoInput = 1;
  // The design values the open-circuit voltage at the lowest temperature is taken with: the project's when the
  // dialog has one, else (null) the hidden parameters' defaults, so that the plot also paints without a project.
  const TPVModule::TProjectDesign* Design = nullptr;
  // The lowest design temperature and the voltage there of the input's modules (per optimizer) of the last paint.
  double TMin = 0, VocTMinInput = 0;
};

// ---- SolarEdge string ----

class TSolarEdgeStringPlot : public TCurveSetPlot {
 public:
  TSolarEdgeStringPlot(TOptimizer& aDCConverter, TGridInverter* aInverter, TPVModule& aModule);
  void BuildContent();
  void Paint() override;
  // Channel aChannel of Content gets the output of aNoOpt optimizers in series; called with 1, 2, 3 ... in turn,
  // each building on the previous one.
  void PaintSolarEdge(int aNoOpt, TContentChannel& bChannel);

  TOptimizer& DCConverter;
  TGridInverter* Inverter;
  TPVModule& PVModule;
  int PlotKind = 1;  // 1 I-V, 2 P-V
  int PlotKindA = -1;
  double InvVoltage = 350;
  int NOptSerie = 20;
  int NOptSerieA = -1;
  int NOptMin = 0, NOptMax = 0;
  double GlobalP = 800;
  int GlobalI = 16;
  double TOperP = 40;
  double POper = 0;
  int NPAcc = 60;
  TProfile SEConv_IVCurve;
  TProfile VAccOut_IVCurve;
  int NPaint = 0;
};

}  // namespace tarvik
