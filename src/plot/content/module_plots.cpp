#include "plot/content/module_plots.h"

#include "util/core/log.h"

namespace tarvik {

void TPVModulePlot::Paint() {
  TPVModuleIVPlotState st;
  Content = PVModuleIVPlotContent(PVModulePlt, Settings, &st);
  KeepState(st);
  const bool regrade = !(NPaint > 1 && PlotTypeA == Settings.PlotType && ParamTypeA == Settings.ParamType);
  if (regrade) {
    PlotTypeA = Settings.PlotType;
    ParamTypeA = Settings.ParamType;
    KeepBounds = false;
  } else if (AxeX != nullptr && AxeY != nullptr) {
    // The bounds follow the new ranges (unless the user set them); the divisions stay.
    Content.AxisX.MainDiv = AxeX->MainDiv, Content.AxisX.NSubDiv = AxeX->NSubDiv;
    Content.AxisY.MainDiv = AxeY->MainDiv, Content.AxisY.NSubDiv = AxeY->NSubDiv;
    if (KeepBounds && AxeX->ValUp > AxeX->ValLow && AxeY->ValUp > AxeY->ValLow) {
      Content.AxisX.ValMin = AxeX->ValLow, Content.AxisX.ValMax = AxeX->ValUp, Content.AxisX.Fixed = true;
      Content.AxisY.ValMin = AxeY->ValLow, Content.AxisY.ValMax = AxeY->ValUp, Content.AxisY.Fixed = true;
    }
  }
  TCurveSetPlot::Paint();
}

TPVModuleIVPlotState TPVModulePlot::State() const {
  TPVModuleIVPlotState st;
  st.Settings = Settings;
  st.GIncid = GIncid;
  st.TempM = TempM;
  return st;
}

void TPVModulePlot::KeepState(const TPVModuleIVPlotState& aState) {
  GIncid = aState.GIncid;
  TempM = aState.TempM;
}

size_t TPVModulePlot::DrawsIVCurve(int aNoChannel, uint32_t aOptions, int aNoStyleLigne, uint32_t aColor) {
  TPVModuleIVPlotState st = State();
  const size_t at = ::tarvik::DrawsIVCurve(Content, PVModulePlt, st, aNoChannel, aOptions, aNoStyleLigne, aColor);
  KeepState(st);
  return at;
}

size_t TPVModulePlot::EfficacitePMax(int aNoChannel, uint32_t aOptions, int aNoStyleLigne, uint32_t aColor) {
  TPVModuleIVPlotState st = State();
  const size_t at = ::tarvik::EfficacitePMax(Content, PVModulePlt, st, aNoChannel, aOptions, aNoStyleLigne, aColor);
  KeepState(st);
  return at;
}

void TPVModulePlot::RelativeEfficTable(int aOptions, double aTemp) {
  ::tarvik::RelativeEfficTable(Content, PVModulePlt, State(), aOptions, aTemp);
}

void TPVModuleModelPlot::Paint() {
  WriteLogMsg("Entree", "ModelePanneauPlot", "Paint", ltNorm);
  Content = PVModuleModelPlotContent(PVModulePlt, Settings.PlotType);
  TCurveSetPlot::Paint();
  WriteLogMsg("Sortie", "ModelePanneauPlot", "Paint", ltNorm);
}

void TPVModuleModelPlot::AdjustPageLayout() {
  MargeX *= 0.75;
  MargeY *= 0.75;
  CadreY = PageY - MargeY - 14;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

void TOperPointsPlot::Paint() {
  const bool first = !(NPaint > 1 && PlotKindA == PlotKind);
  PlotKindA = PlotKind;
  Content = PVModuleOperPointsPlotContent(PVModulePlt, PlotKind);
  Content.LegendLinesSkipped = ShowModule ? 1 : 0;
  if (!first && AxeY != nullptr && AxeY->ValUp > AxeY->ValLow) {
    TContentAxis& y = Content.AxisY;
    y.ValMin = AxeY->ValLow, y.ValMax = AxeY->ValUp, y.MainDiv = AxeY->MainDiv, y.NSubDiv = AxeY->NSubDiv;
    y.Fixed = true;
  }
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
  // The measured point being dragged, again in the dragged point's colour.
  const TContentChannel* measured = Content.Channel(3);
  if (NoPointDrag > 0 && measured != nullptr && NoPointDrag <= static_cast<int>(measured->Points.size()))
    Content.Marks.push_back({measured->Points[static_cast<size_t>(NoPointDrag - 1)], 1, 1, 0.8, 0x0000FF});
  TCurveSetPlot::Paint();
}

void TVcoPlot::Paint() {
  Content = PVModuleVcoPlotContent(PVModule, TypePlot);
  TCurveSetPlot::Paint();
  // The shunt resistances span the axis as it was graded from 0.8 to 2.5 times the module's: drawn again over
  // the graded bounds.
  if (TypePlot == 4 && AxeX != nullptr && !Content.Channels.empty() &&
      (AxeX->ValLow < Content.AxisX.ValMin - 1e-9 || AxeX->ValUp > Content.AxisX.ValMax + 1e-9)) {
    const double lo = AxeX->ValLow, up = AxeX->ValUp;
    Content = PVModuleVcoPlotContent(PVModule, TypePlot, lo, up);
    TCurveSetPlot::Paint();
  }
}

void TTempCoeffPlot::Paint() {
  Content = PVModuleTempCoeffPlotContent(PVModule);
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
