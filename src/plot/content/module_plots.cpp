#include "plot/content/module_plots.h"

namespace tarvik {

void TPVModulePlot::Paint() {
  Content = PVModuleIVPlotContent(PVModulePlt, Settings);
  TCurveSetPlot::Paint();
}

void TPVModuleModelPlot::Paint() {
  Content = PVModuleModelPlotContent(PVModulePlt, PlotType);
  TCurveSetPlot::Paint();
}

void TOperPointsPlot::Paint() {
  Content = PVModuleOperPointsPlotContent(PVModulePlt, PlotKind);
  PlotKindA = PlotKind;
  TCurveSetPlot::Paint();
}

void TMeasPointsPlot::Paint() {
  Content = PVModuleMeasPointsPlotContent(MeasPoints, PlotModel);
  TCurveSetPlot::Paint();
}

void TSandiaParamPlot::Paint() {
  Content = PVModuleSandiaParamPlotContent(PVModule, Mode);
  TCurveSetPlot::Paint();
}

void TSpectralCorrPlot::Paint() {
  Content = PVModuleSpectralCorrPlotContent(PVModule);
  TCurveSetPlot::Paint();
}

void TCPVUtilisFactorPlot::Paint() {
  Content = PVModuleCPVUtilisFactorPlotContent(PVModule, NoCorr);
  TCurveSetPlot::Paint();
}

void TRShuntPlot::Paint() {
  Content = PVModuleRShuntPlotContent(PVModule);
  TCurveSetPlot::Paint();
}

void TVcoPlot::Paint() {
  Content = PVModuleVcoPlotContent(PVModule, TypePlot);
  TCurveSetPlot::Paint();
}

void TTempCoeffPlot::Paint() {
  Content = PVModuleTempCoeffPlotContent(PVModule);
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
