#include "plot/presizing/standalone_plots.h"

#include "plot/engine/plot_axis.h"
#include "tools/presizing/dimens_isole.h"

namespace tarvik {

namespace {

// 10 mm margins; the frame 97 % of the page's width and 91 % of its height, less the margins.
void StandAloneStudyPage(TPlotCourbe& p) {
  p.MargeX = p.MargeY = 10;
  p.CadreX = 0.97 * p.PageX - p.MargeX;
  p.CadreY = 0.91 * p.PageY - p.MargeY;
  p.AxeX->SetCadre();
  p.AxeY->SetCadre();
}

}  // namespace

TPLol_vs_PNomPVPlot::TPLol_vs_PNomPVPlot(TDimensIsole& aModel, tPlotMode aPlotMode)
    : TCurveSetPlot(TCurveSetContent{}, aPlotMode), DimensIsole(aModel) {
  for (int c = 1; c <= 4; ++c) NPlotVal[static_cast<size_t>(c)] = NPas;
  GetMemVal(4);
}

void TPLol_vs_PNomPVPlot::AdjustPageLayout() { StandAloneStudyPage(*this); }

void TPLol_vs_PNomPVPlot::Paint() {
  // The curves are computed on copies of the model, so its own year, capacity and required loss of load stay.
  if (ComputeWhenStale && !Curves.SameConditions(DimensIsole)) (void)ComputePlolCurves(DimensIsole, Curves);
  Content = PlolCurvesContent(Curves);
  ClipAxes = 15;
  TCurveSetPlot::Paint();
}

TPNomPresizingHisto::TPNomPresizingHisto(TDimensIsole& aModel, tPlotMode aPlotMode)
    : TCurveSetPlot(TCurveSetContent{}, aPlotMode), DimensIsole(aModel) {
  for (int c = 1; c <= 4; ++c) NPlotVal[static_cast<size_t>(c)] = NPas;
  GetMemVal(4);
}

void TPNomPresizingHisto::AdjustPageLayout() { StandAloneStudyPage(*this); }

void TPNomPresizingHisto::Paint() {
  if (DimensIsole.NPNomPV_Accum < 5) DimensIsole.CalculPNomPVYears(100);
  Histogramme = PowerHistogramOf(DimensIsole);
  Content = PowerHistogramContent(Histogramme);
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
