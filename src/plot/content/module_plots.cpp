#include "plot/content/module_plots.h"

#include <algorithm>

#include "util/core/log.h"

namespace tarvik {

void TPVModulePlot::Paint() {
  TPVModuleIVPlotState st;
  // The curves in the plot's channel colours and line styles (a print without colours reads them); the I-V
  // curves of an irradiance family share one print style, their texts telling them apart.
  if (Settings.PlotType == 1 && Settings.ParamType == 1)
    for (int c = 1; c <= 5; ++c) StylesLignes[static_cast<size_t>(c)] = 1;
  TPVModuleIVPlotSettings set = Settings;
  for (int c = 1; c <= 5; ++c) {
    set.ChannelColors[static_cast<size_t>(c - 1)] = ColorPlotPr(c, 1);
    set.LineStyles[static_cast<size_t>(c - 1)] = StylesLignesPr(c, 1);
  }
  Content = PVModuleIVPlotContent(PVModulePlt, set, &st);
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
  // With its power axis the frame is drawn on the bottom, left and top sides, the power axis standing on the right.
  TCurveSetPlot::Paint();
  if (Canvas == nullptr || AxeY == nullptr || AxeZ == nullptr) return;
  // The voltage axis again in the Vmpp curve's colour and the power axis in the power curve's blue: each axis in
  // the colour of the curve read on it.
  const auto redraw = [this](TPlotAxe& aAxe, tAxeDraw aSide, tGradSide aGrad, tLabelSide aLabels, uint32_t aColor) {
    TCanvasSaver keep(Canvas);
    Canvas->Pen.Color = aColor;
    const TStyleText grad = aAxe.GradStyle, title = aAxe.TitleStyle;
    aAxe.GradStyle.Color = aAxe.TitleStyle.Color = aColor;
    aAxe.Draw(aSide, aGrad, aLabels, true);
    aAxe.GradStyle = grad;
    aAxe.TitleStyle = title;
  };
  if (const TContentChannel* vmpp = Content.Channel(2))
    redraw(*AxeY, tAxeDraw::adLeft, tGradSide::gsRight, tLabelSide::lsLeft, vmpp->Color);
  if (const TContentChannel* pmpp = Content.Channel(3))
    redraw(*AxeZ, tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsRight, pmpp->Color);
}

namespace {
// The module dialogs' pages: the frame from its margins and size (mm), the title centred at the page's top. The
// engine then only narrows the frame where the tick labels would leave the page.
void SetModulePage(TPlot& p, double aMargeX, double aMargeY, double aCadreX, double aCadreY) {
  p.MargeX = aMargeX;
  p.MargeY = aMargeY;
  p.CadreX = aCadreX;
  p.CadreY = aCadreY;
  p.TextTit1.X = p.PageX / 2;
  p.TextTit1.Y = p.PageY - 3;
  p.AxeX->SetCadre();
  p.AxeY->SetCadre();
  if (p.AxeZ != nullptr) p.AxeZ->SetCadre();
}

// The page of the measured and operating points, Sandia and spectral plots.
void SetPointsPage(TPlot& p) { SetModulePage(p, 10, 8, p.PageX * 0.96 - 10, p.PageY * 0.89 - 8); }

void SetLegendAt(TPlot& p, double aX, double aY) {
  p.TextTitC.InitT = false;
  p.TextTitC.X = aX;
  p.TextTitC.Y = aY;
}
}  // namespace

double TPVModulePlot::ColumnStartY() const {
  const int kind = Settings.PlotType, param = Settings.ParamType;
  const bool low = (kind == 1 && param >= 2 && param <= 4) || kind == 3 || kind == 4;
  return low ? MargeY + 35 : MargeY + CadreY - 5;
}

bool TPVModulePlot::ColumnLinesHeadTheTitles() const {
  const int kind = Settings.PlotType, param = Settings.ParamType;
  if (Settings.ModelePlot || kind == 5) return false;
  if (kind == 3) return !Settings.TempIrrad && param != 2;
  return !(Settings.TempIrrad && param == 1);
}

void TPVModulePlot::PlaceLegendStart() {
  const double lines = ColumnLinesHeadTheTitles() ? static_cast<double>(Content.ColumnLines.size()) : 0.0;
  SetLegendAt(*this, MargeX + 5, ColumnStartY() - lines * TitCDY);
}

bool TPVModulePlot::PlaceColumn(double& bX, double& bY, int& bPosHor) {
  const int kind = Settings.PlotType;
  bPosHor = 0;
  if (kind == 5) {
    bX = MargeX + CadreX * 0.55;
    bY = MargeY + 25;
  } else if (kind == 3 && Settings.TempIrrad) {
    bX = MargeX + 5;
    bY = MargeY + 20;
  } else if (kind == 3 && Settings.ParamType == 2) {
    bX = MargeX + CadreX * 0.5;
    bY = MargeY + 34;
  } else if (Settings.ModelePlot) {
    return false;
  } else if (!ColumnLinesHeadTheTitles()) {
    bX = MargeX + CadreX - 2;
    bY = MargeY + CadreY - 5;
    bPosHor = 2;
  } else {
    bX = MargeX + 5;
    bY = ColumnStartY();
  }
  return true;
}

void TPVModuleModelPlot::PlaceLegendStart() {
  if (Settings.PlotType == 1) SetLegendAt(*this, MargeX + 2, MargeY + 18);
  else if (Settings.PlotType == 2) SetLegendAt(*this, MargeX + 2, MargeY + CadreY - 4);
  else TPVModulePlot::PlaceLegendStart();
}

void TOperPointsPlot::AdjustPageLayout() { SetPointsPage(*this); }

void TOperPointsPlot::PlaceLegendStart() {
  if (PlotKind <= 2)
    SetLegendAt(*this, MargeX + CadreX - 80, MargeY + (std::max(NCurves, 1) + (ShowModule ? 1 : 0)) * TitCDY);
  else
    SetLegendAt(*this, MargeX + CadreX - 30, MargeY + CadreY - 4);
}

bool TOperPointsPlot::PlaceColumn(double& bX, double& bY, int& bPosHor) {
  // The model's table of relative efficiencies, left-anchored above the bottom right of the frame.
  if (PlotKind > 2) return false;
  bX = MargeX + CadreX - 40;
  bY = MargeY + 5 * TitCDY;
  bPosHor = 0;
  return true;
}

void TMeasPointsPlot::AdjustPageLayout() { SetPointsPage(*this); }

void TMeasPointsPlot::PlaceLegendStart() { SetLegendAt(*this, MargeX + 5, MargeY + 2.5 * TitCDY); }

void TSandiaParamPlot::AdjustPageLayout() { SetPointsPage(*this); }

void TSandiaParamPlot::PlaceLegendStart() { SetLegendAt(*this, TextTitC.X, MargeY + 8); }

void TSpectralCorrPlot::AdjustPageLayout() { SetPointsPage(*this); }

void TSpectralCorrPlot::PlaceLegendStart() { SetLegendAt(*this, 12, 8 + 6 * TitCDY); }

void TCPVUtilisFactorPlot::AdjustPageLayout() { SetModulePage(*this, 8, 8, PageX - 10, PageY - 10); }

void TRShuntPlot::AdjustPageLayout() { SetPointsPage(*this); }

void TRShuntPlot::PlaceLegendStart() { SetLegendAt(*this, MargeX + 15, MargeY + CadreY - 4); }

void TVcoPlot::AdjustPageLayout() { SetModulePage(*this, 10, 10, PageX * 0.96 - 10, PageY * 0.89 - 10); }

void TVcoPlot::PlaceLegendStart() {
  SetLegendAt(*this, MargeX + 2, TypePlot == 4 ? MargeY + CadreY - TitCDY : MargeY + 4 * TitCDY);
}

void TTempCoeffPlot::AdjustPageLayout() { SetModulePage(*this, 12, 10, PageX - 24, PageY * 0.89 - 10); }

void TTempCoeffPlot::PlaceLegendStart() {
  // The Vmpp curve (channel 2) falls with the temperature for a negative coefficient: the titles then start
  // further left.
  const TContentChannel* vmpp = Content.Channel(2);
  const bool falling = vmpp != nullptr && vmpp->Points.size() > 1 && vmpp->Points.back().Y < vmpp->Points.front().Y;
  SetLegendAt(*this, MargeX + (falling ? 4 : 17), MargeY + 3 * TitCDY);
}

}  // namespace tarvik
