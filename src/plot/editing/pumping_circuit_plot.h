#pragma once
// The curve of a pumping system's hydraulic circuit on the water use dialog: the head the pump must deliver against
// the flow rate, with its parts (channel 1 the head or the pipes' friction loss, 2 the level difference, 3 the well's
// drawdown or the pressure vessel's head, 4 the well's flow-rate limit). The dialog computes the curves and the axes
// (it also keeps a range the scale buttons chose); this plot lays out the page (12 mm left and 9 mm bottom margins),
// places the curve titles where the curves leave room, and shows no plot error messages.
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TPumpingCircuitPlot : public TCurveSetPlot {
 public:
  explicit TPumpingCircuitPlot(tPlotMode aMode = tPlotMode::pmBitMap);
  // 1: the pipes' friction loss alone; 2: the total head with its parts.
  int PlotKind = 2;

 protected:
  void AdjustPageLayout() override;
  void PlaceLegendStart() override;
};

// Where the curve titles start for a plot kind: aYUp the Y axis's upper bound, aLevelAtZero the level difference at
// zero flow (channel 2's first value), aWithThird/aWithFourth whether channels 3 and 4 are drawn.
TContentLegendPlace PumpingCircuitLegendPlace(int aPlotKind, double aYUp, double aLevelAtZero, bool aWithThird,
                                              bool aWithFourth);

}  // namespace tarvik
