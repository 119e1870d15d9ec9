#pragma once
// The plots of the shaded-module dialog: the curves of one layout module (its sub-modules summed in their shading
// states, twin half-cells pair by pair, integrated sub-module optimizers), the input and output of an optimizer fed
// by several modules, and the drawing of the module or group with its sub-modules and shades. The curve plots hand
// the unshaded and shaded maximum powers back to the dialog, which splits the loss from them.
#include <cstdint>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "components/iv_shading/shaded_module_steps.h"
#include "plot/content/curve_set_plot.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TOptimizer;
class TPVModuleShd;

// Curve kinds of the dialog (its radio buttons): I-V curves, P-V curves, the resulting P-V curve only.
enum class tShdPlotIVMode : int { pmIVDetailed = 1, pmPVDetailed = 3, pmPVSimple = 4 };

// The colours of the sub-module steps ($BBGGRR), from 1: maroon, red, orange, navy, violet, green, blue, lime.
uint32_t ShdIVColor(int32_t aIndex);

// What the curve plots read. Shd holds the module model; its conditions (GlobPrf, DiffPrfCell, TempPrf) are those of
// the layout's shading date. Modules: the picked module, or every module of its optimizer in string order (null for
// a missing or suppressed one). Optimizer: the sub-array's optimizer, or null.
struct TShadedPlotInput {
  TPVModuleShd* Shd = nullptr;
  std::vector<const TShdModuleView*> Modules;
  int32_t NSubModules = 1;  // sub-modules of the table's module (its bypass diodes)
  tSubModLayout Layout = slNotDef;
  tShdPlotIVMode Mode = tShdPlotIVMode::pmIVDetailed;
  TOptimizer* Optimizer = nullptr;
  int32_t NPar = 1;  // strings in parallel at an optimizer input
  double GlobPrf = 0, DiffPrf = 0, TempPrf = 25;
  // In I/V mode the shaded module's curve is drawn shifted by these (V, A): 0.3 mm of each axis, set by the plot.
  double ShiftV = 0, ShiftI = 0;
};
struct TShadedPlotResult {
  double Pmpp = 0, PmppShaded = 0;  // W
  tErrorRec Error;
};

// The curves of one module (modules without optimizer or with integrated sub-module optimizers).
TCurveSetContent ShadedModuleIVContent(const TShadedPlotInput& aIn, TShadedPlotResult& bOut);
// The curves behind one optimizer: reference (N modules, NPar strings), input built sub-module by sub-module,
// the optimizer's output and its operating point.
TCurveSetContent ShadedOptimizerIVContent(const TShadedPlotInput& aIn, TShadedPlotResult& bOut);

class TShadedModuleIVPlot : public TCurveSetPlot {
 public:
  explicit TShadedModuleIVPlot(bool aOptimizerPlot = false)
      : TCurveSetPlot({}, tPlotMode::pmImage), IsOptimizerPlot(aOptimizerPlot) {}
  void Paint() override;
  bool IsOptimizerPlot;
  TShadedPlotInput Input;
  TShadedPlotResult Result;
};
class TShadedOptimizerIVPlot : public TShadedModuleIVPlot {
 public:
  TShadedOptimizerIVPlot() : TShadedModuleIVPlot(true) {}
};

// The drawing of the module or group: the modules' outlines, each sub-module's outline in its colour (colours 1 to
// 6 in turn) and the shaded part of each sub-module, in metres of the table.
struct TShadedModuleDrawing {
  struct TRect {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  };
  std::vector<TRect> Modules;
  std::vector<TRect> SubModules;
  std::vector<std::vector<TContentPoint>> Shades;  // closed polygons
};
TCurveSetContent ShadedModuleDrawingContent(const TShadedModuleDrawing& aDrawing);
class TShadedModulePlot : public TCurveSetPlot {
 public:
  TShadedModulePlot() : TCurveSetPlot({}, tPlotMode::pmImage) {}
  void Paint() override {
    Content = ShadedModuleDrawingContent(Drawing);
    TCurveSetPlot::Paint();
  }
  TShadedModuleDrawing Drawing;

 protected:
  // The module fills the image: 3 mm margins, the frame over the rest.
  void AdjustPageLayout() override;
  // A picture of the module, not a graph: its outline is the frame, with no axes, graduations or titles.
  bool FrameHasAxes() const override { return false; }
};

}  // namespace tarvik
