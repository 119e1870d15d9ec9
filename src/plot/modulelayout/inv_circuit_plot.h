#pragma once
// The curves that explain the electrical shading loss of one inverter input at the hour whose shades lie on the
// layout: the unshaded array curve with its maximum power point, the shaded string curves stacked as they are
// added in parallel, the resulting shaded curve with its maximum and the losses in words, the inverter's minimum
// (or fixed) MPP voltage with the operating point it imposes, and a legend of the shaded sub-module classes; as
// current or as power against voltage. The paint runs the input's shading computation with itself as the
// painter of the string curves; it does not change the input's results beyond that computation.
#include <cstdint>
#include <string>

#include "components/iv_shading/shd_circuit_view.h"
#include "plot/engine/curve_plot.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TInvCircuit;
class TModuleLayout;
class TProfile;

// What the plot needs of the input's inverter and optimizer (zeros without them).
struct TInvCircuitPlotInverter {
  bool HasInverter = false;
  double PNomConv = 0;  // kW
  double VMppMin = 0, VMppMax = 0, VmppNom = 0;
  bool ModeDCDC = false;  // the inverter works at its fixed voltage VmppNom
  bool UsesMultiMPPT = false;
  bool HasOptimizer = false;
  double IMaxAC = 0;  // optimizer output current, A
  int32_t NModINParall = 1;
};
// From the sub-array of the input in the layout's array.
TInvCircuitPlotInverter InvCircuitPlotInverterOf(const TModuleLayout& aLayout, const TInvCircuit& aCircuit);

// The divisor and decimals of displayed powers for an inverter of aPNomkW: W without decimals up to 5 kW, else
// kW with 2 decimals below 50 kW, 1 below 500 kW and none from 500 kW.
struct TIVPowerDisplay {
  double Mult = 1;
  int32_t NDec = 0;
};
TIVPowerDisplay IVPowerDisplay(double aPNomkW);

class TInvCircuitPlot : public TPlotCourbe, public TShdCurvePainter {
 public:
  TInvCircuitPlot(tPlotMode aPlotMode, TInvCircuit* aInvCircuit);

  // Nothing without an input, or while a paint runs.
  void Paint() override;
  // One partial string curve, stacked on the sum of the strings already added (only in pmIVDetailed).
  void PaintIVShaded(const TProfile& aCurve, int32_t aOptions, uint32_t aColor, double aMultX) override;
  // The legend of the next string curves (the module's test drawings name theirs); empty: unnamed again.
  // An empty title ends the naming: the legend of the last curve drawn goes with it, so the next frame does not
  // keep room for it.
  void SetCurveTitle(const std::string& aTitle) override {
    CurveTitle = aTitle;
    if (aTitle.empty()) TitC[1].clear();
  }
  void PaintIVNoShadings() override;
  void PaintGlobShaded(TPlotColor aColor) override;
  void PaintCurveLabels();
  void PaintInverterVmppMin();

  TInvCircuit* InvCircuit;
  // The layout of the input, for its developer test modes (none: off).
  TModuleLayout* ModuleLayout = nullptr;
  TInvCircuitPlotInverter Inverter;
  // Set by SetCurveTitle: the legend PaintIVShaded gives its curve (none for the computation's own strings).
  std::string CurveTitle;
  tPlotIVMode PlotIVMode = pmIVDetailed;
  double MultPmpp = 1.0;
  int32_t NDecPmpp = 0;
  double XPmpp = 0, YPmpp = 0;
  bool FromUpDown = false;
  tPlotIVMode PlotIVModeA = pmIVNone;
  // The array curve's open-circuit voltage and short-circuit current of the last paint.
  double VocArr = 0, IscMod = 0;
  // The maximum inside the inverter's voltage window found by the last paint (W, V; 0 when none): shown, not
  // written back into the input.
  double PmppWindow = 0, VmppWindow = 0;
  // Operating point at the inverter's voltage of the last paint (W, V, A; 0 when not drawn).
  double POper = 0, VOper = 0, IOper = 0;

 private:
  bool IVMode() const { return PlotIVMode == pmIVDetailed || PlotIVMode == pmIVSimple; }
  std::string PowerText(double aW) const;
  TPlotColor fPrevColor = 0;
};

}  // namespace tarvik
