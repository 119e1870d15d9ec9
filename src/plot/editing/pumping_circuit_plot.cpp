#include "plot/editing/pumping_circuit_plot.h"

#include "plot/engine/plot_axis.h"
#include "util/core/global_vars.h"

namespace tarvik {

TPumpingCircuitPlot::TPumpingCircuitPlot(tPlotMode aMode) : TCurveSetPlot({}, aMode) {
  // A circuit being typed passes through states the axes cannot grade: the curve is simply redrawn at the next
  // change, without messages.
  ThreadGlobalVars().PlotErrMessage = 0;
}

void TPumpingCircuitPlot::AdjustPageLayout() {
  MargeX = 12;
  CadreX = PageX - 12 - 5;
  MargeY = 9;
  CadreY = PageY - 9 - 1;
  if (AxeX) AxeX->SetCadre();
  if (AxeY) AxeY->SetCadre();
}

TContentLegendPlace PumpingCircuitLegendPlace(int aPlotKind, double aYUp, double aLevelAtZero, bool aWithThird,
                                              bool aWithFourth) {
  TContentLegendPlace p;
  p.XFromMarge = true;
  p.XMm = 2;
  p.YFromMarge = true;
  if (aPlotKind != 2) {
    // 4 mm under the frame's top.
    p.YFromFrameEnd = true;
    p.YMm = -4;
    return p;
  }
  p.StepMm = 3.3;
  if (0.5 * aYUp > aLevelAtZero) {
    // The level difference runs in the lower half: the titles go to the top of the frame.
    p.YFromFrameEnd = true;
    p.YMm = -3;
  } else {
    // Low in the frame, raised a line for each further curve so that the last stays where the second would.
    p.YMm = 3.3 * 2.5 + (aWithThird ? 3.3 : 0) + (aWithFourth ? 3.3 : 0);
  }
  return p;
}

void TPumpingCircuitPlot::PlaceLegendStart() {
  const TContentChannel* level = Content.Channel(2);
  const TContentChannel* third = Content.Channel(3);
  const TContentChannel* fourth = Content.Channel(4);
  const double levelAtZero = level != nullptr && !level->Points.empty() ? level->Points.front().Y : 0;
  // The axis is graded only as the frame is drawn: its upper bound is the one the content asks for.
  PlaceLegendAt(PumpingCircuitLegendPlace(PlotKind, Content.AxisY.ValMax, levelAtZero,
                                          third != nullptr && !third->Points.empty(),
                                          fourth != nullptr && !fourth->Points.empty()));
  // A short line sample close to its title.
  TitCL = 4;
  TitCDX = 1;
}

}  // namespace tarvik
