#pragma once
// The two plots of the detailed stand-alone sizing, each drawn from its model at every paint:
//   - TPLol_vs_PNomPVPlot: the loss of load against the array power for the battery's capacity, half of it and one
//     and a half, with the required loss of load and the power that meets it;
//   - TPNomPresizingHisto: the spread of the required power over the random years accumulated, with its normal law.
// Both keep 10 mm margins and a frame of 97 % x 91 % of the page less the margins.
#include "plot/content/curve_set_plot.h"
#include "tools/presizing/standalone_studies.h"

namespace tarvik {

class TDimensIsole;

class TPLol_vs_PNomPVPlot : public TCurveSetPlot {
 public:
  explicit TPLol_vs_PNomPVPlot(TDimensIsole& aModel, tPlotMode aPlotMode = tPlotMode::pmImage);
  // The curves are computed again only when the model's sizing conditions changed since the last ones; a window
  // may compute them beforehand (on a worker, under a progress window) and hand them over in Curves.
  void Paint() override;
  TDimensIsole& DimensIsole;
  int NPas = kPlolCurvePoints;
  TPlolCurves Curves;
  // False: a paint draws the curves it holds, stale or not (the window computes them beforehand).
  bool ComputeWhenStale = true;

 protected:
  void AdjustPageLayout() override;
};

class TPNomPresizingHisto : public TCurveSetPlot {
 public:
  explicit TPNomPresizingHisto(TDimensIsole& aModel, tPlotMode aPlotMode = tPlotMode::pmImage);
  // With fewer than 5 years accumulated the model first computes 100 of them; the bins are laid out afresh from
  // the model's statistics at every paint.
  void Paint() override;
  TDimensIsole& DimensIsole;
  int NPas = kPowerGaussPoints;
  int NCanH = kPowerHistoBins;
  TPowerHistogram Histogramme;

 protected:
  void AdjustPageLayout() override;
};

}  // namespace tarvik
