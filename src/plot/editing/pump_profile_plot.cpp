#include "plot/editing/pump_profile_plot.h"

#include <algorithm>
#include <string>

#include "components/pumping/pump.h"
#include "components/pumping/pump_curve_edit.h"
#include "components/pumping/pump_plot_data.h"
#include "plot/engine/plot_axis.h"
#include "util/core/log.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr uint32_t kPumpEditBlack = 0x000000, kPumpEditRed = 0x0000FF, kPumpEditGrey = 0x808080;

}  // namespace

void StepPumpScale(TPlotCourbe& aPlot, std::array<TPumpScaleRange, 2>& bRanges, int aAxis, bool aNext) {
  TPlotAxe* a = aAxis == 0 ? aPlot.AxeX : aPlot.AxeY;
  if (a == nullptr) return;
  aPlot.OnClickScaleUpDown(a, aNext);
  bRanges[aAxis == 0 ? 0 : 1] = {true, a->ValLow, a->ValUp};
}

void ApplyPumpScaleRanges(const std::array<TPumpScaleRange, 2>& aRanges, TContentAxis& bX, TContentAxis& bY) {
  TContentAxis* axes[2] = {&bX, &bY};
  for (size_t i = 0; i < 2; ++i) {
    if (!aRanges[i].Set) continue;
    TContentAxis& a = *axes[i];
    a.ValMin = aRanges[i].Low;
    a.ValMax = aRanges[i].High;
    // The divisions follow the new range.
    a.MainDiv = 0;
    a.NSubDiv = 0;
    a.Fixed = true;
  }
}

TPumpProfilePlot::TPumpProfilePlot(TPumpCurveSession& aSession) : TCurveSetPlot({}), fSession(aSession) {
  ScaleUpDownBits = 3;
}

void TPumpProfilePlot::StepScale(int aAxis, bool aNext) {
  StepPumpScale(*this, fScale, aAxis, aNext);
  fScaledCurve = fSession.EditProfile;
  fScaledMultX = fSession.Axes.MultX;
  fScaledMultY = fSession.Axes.MultY;
}

std::array<std::string, 2> TPumpProfilePlot::MouseLabelLines() const {
  const TProfile* e = fSession.EditProfile;
  if (!ButtonDown || e == nullptr || NoPointDrag <= 0 || NoPointDrag > e->NPtsEff) return {};
  const TProfilePoint& p = e->Pts[static_cast<size_t>(NoPointDrag - 1)];
  return {fSession.Axes.TitleY + " = " + ReStr(p.Y * fSession.Axes.MultY, 0, 3),
          fSession.Axes.TitleX + " = " + ReStr(p.X * fSession.Axes.MultX, 0, 3)};
}

void TPumpProfilePlot::Paint() {
  TPumpCurveSession& s = fSession;
  const TPump& pump = s.Pump();
  const tPumpParamType kind = s.HighlightedKind();
  TCurveSetContent c;
  c.AxisX.Title = s.Axes.TitleX;
  c.AxisY.Title = s.Axes.TitleY;
  if (ButtonDown) {
    // The frame stays still under the mouse while a point moves.
    c.AxisX = Content.AxisX;
    c.AxisY = Content.AxisY;
  } else if (s.EditProfile != nullptr) {
    PumpCurveEditLimits(pump, kind, s.EditProfile, s.NoCourbe, s.Axes, c.AxisX, c.AxisY);
    if (c.AxisX.ValMax <= c.AxisX.ValMin) c.AxisX.ValMax = c.AxisX.ValMin + 1;
    if (c.AxisY.ValMax <= c.AxisY.ValMin) c.AxisY.ValMax = c.AxisY.ValMin + 1;
    c.AxisX.Fixed = c.AxisY.Fixed = true;
    if (fSession.EditProfile != fScaledCurve || s.Axes.MultX != fScaledMultX || s.Axes.MultY != fScaledMultY)
      fScale = {};
    ApplyPumpScaleRanges(fScale, c.AxisX, c.AxisY);
  }
  if (s.EditProfile != nullptr) {
    int number = 3;
    for (int k = 1; k <= cNProfMax; ++k) {
      const TProfile* curve = pump.GetCurveByType(kind, k);
      if (curve == nullptr || curve->NPtsEff < 1 || curve == s.EditProfile) continue;
      TContentChannel line;
      line.Number = number++;
      line.Color = kPumpEditGrey;
      line.Points = PumpCurveEditLine(*curve, s.Axes, c.AxisX.ValMin, c.AxisX.ValMax, 60);
      c.Channels.push_back(std::move(line));
    }
    // Channel 1 holds the highlighted curve's points: the mouse finds them there.
    TContentChannel pts;
    pts.Number = 1;
    pts.Kind = TContentCurveKind::ckPoints;
    pts.PointStyle = 21;
    pts.Color = kPumpEditRed;
    const TProfile& e = *s.EditProfile;
    for (int i = 0; i < std::min<int>(e.NPtsEff, static_cast<int>(e.Pts.size())); ++i)
      pts.Points.push_back({e.Pts[static_cast<size_t>(i)].X * s.Axes.MultX, e.Pts[static_cast<size_t>(i)].Y * s.Axes.MultY});
    TContentChannel line;
    line.Number = 2;
    line.Color = kPumpEditBlack;
    line.Points = PumpCurveEditLine(e, s.Axes, c.AxisX.ValMin, c.AxisX.ValMax, 60);
    c.Channels.push_back(std::move(pts));
    c.Channels.push_back(std::move(line));
  }
  Content = std::move(c);
  TCurveSetPlot::Paint();
}

int TPumpProfilePlot::PointNear(int px, int py) const {
  if (fSession.EditProfile == nullptr) return 0;
  double dist = 0;
  return NoPointProche(1, px, py, 1.5, dist);
}

void TPumpProfilePlot::OnButtonDown(int aNoPoint) {
  if (aNoPoint <= 0 || fSession.EditProfile == nullptr) return;
  NoPointDrag = aNoPoint;
  PointDragChannel = 1;
  ButtonDown = true;
  FirstMove = true;
}

bool TPumpProfilePlot::OnMouseMoveD(int px, int py) {
  TProfile* e = fSession.EditProfile;
  if (!ButtonDown || NoPointDrag <= 0 || e == nullptr || AxeX == nullptr || AxeY == nullptr) return false;
  double x = 0, y = 0;
  DataAt(px, py, x, y);
  TContentAxis ax = Content.AxisX, ay = Content.AxisY;
  ax.ValMin = AxeX->ValMin, ax.ValMax = AxeX->ValMax;
  ay.ValMin = AxeY->ValMin, ay.ValMax = AxeY->ValMax;
  const TContentPoint moved = PumpCurveDragPoint(*e, NoPointDrag, x, y, fSession.Axes, ax, ay);
  // The two curves of a page share their abscissas.
  if (TProfile* a = fSession.AssocProfile; a != nullptr && NoPointDrag <= a->NPtsEff) {
    a->Pts[static_cast<size_t>(NoPointDrag - 1)].X = moved.X;
    (void)a->Compile(32917);
  }
  FirstMove = false;
  return true;
}

void TPumpProfilePlot::OnButtonUp() {
  ButtonDown = false;
  NoPointDrag = 0;
  PointDragChannel = 0;
  Paint();
}

void TPumpPlotView::Paint() {
  Content = fPlot.Content();
  ApplyPumpScaleRanges(fScale, Content.AxisX, Content.AxisY);
  TCurveSetPlot::Paint();
  // For tracing a wrong plot back to its kind and its axes' set-up.
  if (AxeX != nullptr && AxeY != nullptr)
    WriteLogMsg("NPaint = " + std::to_string(NPaint) + "\r\nPlotType = " + PumpPlotTypeName(fPlot.PlotType) +
                    "\r\nAxeX = " + AxeX->DisplayStr(255) + "\r\n\nAxeY = " + AxeY->DisplayStr(255),
                "TPumpPlot", "Paint Pump", ltDev);
}

void TPumpPlotView::PlaceLegendStart() {
  const tPumpPlotType k = fPlot.PlotType;
  // The current and efficiency families fall towards the right: their legend goes there unless asked on the
  // left; the head families leave the lower left corner free.
  const bool rightFamily = k >= ppPlotI_V_H && k <= ppPlotE_V_H;
  int n = 0;
  for (double v : fPlot.ParamP) n += v > 1e-9 ? 1 : 0;
  TextTitC.X = PosTitCX == TPosTitC::ptLeft || !rightFamily ? MargeX + 5 : MargeX + CadreX - 40;
  if (PosTitCY != TPosTitC::ptUp && (k == ppPlotH_F_P || rightFamily)) TextTitC.Y = MargeY + TitCDY * n;
  else TextTitC.Y = MargeY + CadreY - 4;
}

}  // namespace tarvik
