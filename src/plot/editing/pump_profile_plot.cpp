/*
 * Draws pump curves from a content rebuilt at each paint, and edits one of them with the mouse. In
 * the profile plot, Paint reads the curves, units and highlighted profile from the session, sets
 * the axes, then adds one pair of channels per curve. A press stores the point number, moves
 * change the profile itself, and the next Paint shows the result; ButtonDown tells Paint to hold
 * the axes meanwhile. Ranges chosen by the scale buttons live outside the content and are applied
 * again at each paint, in both plots.
 */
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

constexpr uint32_t kPumpEditBlack = 0x000000, kPumpEditGrey = 0x808080;

}  // namespace

// The plot steps its axis first and the resulting ends are read back, so bRanges holds the new
// range. A missing axis leaves bRanges as it was; any aAxis other than 0 means Y.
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
  // Paint compares these three values with the session's and drops the kept ranges when one
  // differs, since a range in old units or for another curve would not fit.
  fScaledCurve = fSession.EditProfile;
  fScaledMultX = fSession.Axes.MultX;
  fScaledMultY = fSession.Axes.MultY;
}

std::array<std::string, 2> TPumpProfilePlot::MouseLabelLines() const {
  const TProfile* e = fSession.EditProfile;
  if (!ButtonDown || e == nullptr || NoPointDrag <= 0 || NoPointDrag > e->NPtsEff) return {};
  const TProfilePoint& p = e->Pts[static_cast<size_t>(NoPointDrag - 1)];
  return {fSession.Axes.TitYL + "=" + ReStrSignif(p.Y * fSession.Axes.MultY, 0, 3, 3),
          fSession.Axes.TitXL + "=" + ReStrSignif(p.X * fSession.Axes.MultX, 0, 3, 3)};
}

// Paint takes the titles and multipliers from the session's axes, so a change made here shows only
// at the next paint.
void TPumpProfilePlot::SetAxeValues(double aPowerMult, const std::string& aPowerUnit) {
  fSession.Axes = PumpCurveEditAxes(fSession.HighlightedKind(), fSession.OtherKind(), aPowerMult, aPowerUnit);
}

void TPumpProfilePlot::SetXYMinMax() {
  TPumpCurveSession& s = fSession;
  if (s.EditProfile == nullptr) return;
  PumpCurveEditLimits(s.Pump(), s.HighlightedKind(), s.EditProfile, s.NoCourbe, s.Axes, Content.AxisX, Content.AxisY);
}

void TPumpProfilePlot::DrawCurve(const TProfile& aCurve, int /*aNoCurve*/, int aNoChannel, uint32_t aColorP,
                                 uint32_t aColorL) {
  const TPumpCurveEditAxes& ax = fSession.Axes;
  TContentChannel pts;
  pts.Number = aNoChannel - 1;
  pts.Kind = TContentCurveKind::ckPoints;
  pts.PointStyle = PlotMode == tPlotMode::pmPrint ? 21 : 1;
  pts.Color = PlotMode == tPlotMode::pmPrint ? kPumpEditBlack : aColorP;
  for (int i = 0; i < std::min<int>(aCurve.NPtsEff, static_cast<int>(aCurve.Pts.size())); ++i)
    pts.Points.push_back({aCurve.Pts[static_cast<size_t>(i)].X * ax.MultX, aCurve.Pts[static_cast<size_t>(i)].Y * ax.MultY});
  TContentChannel line;
  line.Number = aNoChannel;
  line.Color = aColorL;
  // The line is computed over the content's X range, so the axis limits and any kept scale range
  // must be in place before a curve is added.
  line.Points = PumpCurveEditLine(aCurve, ax, Content.AxisX.ValMin, Content.AxisX.ValMax, 60);
  Content.Channels.push_back(std::move(pts));
  Content.Channels.push_back(std::move(line));
}

void TPumpProfilePlot::Paint() {
  TPumpCurveSession& s = fSession;
  const TPump& pump = s.Pump();
  const tPumpParamType kind = s.HighlightedKind();
  // With nothing highlighted yet, the kind's first curve is taken. If there is none either, only
  // the axis titles are set and no channel is added.
  if (s.EditProfile == nullptr) s.EditProfile = pump.GetCurveByType(kind, 1);
  // DrawCurve appends to the channels, so the content starts empty at each paint; the old one is
  // kept for its axes.
  TCurveSetContent kept = std::move(Content);
  Content = {};
  Content.AxisX.Title = s.Axes.TitleX;
  Content.AxisY.Title = s.Axes.TitleY;
  if (ButtonDown) {
    // The frame stays still under the mouse while a point moves.
    Content.AxisX = kept.AxisX;
    Content.AxisY = kept.AxisY;
  } else if (s.EditProfile != nullptr) {
    // The order counts: computed limits first, then the widening of an empty range (0..0 becomes
    // 0..1), and the button ranges last so that they win.
    SetXYMinMax();
    TContentAxis& x = Content.AxisX;
    TContentAxis& y = Content.AxisY;
    if (x.ValMax <= x.ValMin) x.ValMax = x.ValMin + 1;
    if (y.ValMax <= y.ValMin) y.ValMax = y.ValMin + 1;
    x.Fixed = y.Fixed = true;
    if (fSession.EditProfile != fScaledCurve || s.Axes.MultX != fScaledMultX || s.Axes.MultY != fScaledMultY)
      fScale = {};
    ApplyPumpScaleRanges(fScale, x, y);
  }
  TypeCourbeA = kind, MultXA = s.Axes.MultX, MultYA = s.Axes.MultY;
  if (s.EditProfile != nullptr) {
    // The content holds every curve at once, so each other curve gets a pair of channels of its own (points,
    // then line) from 3 on, where a plot drawn curve by curve would reuse channels 3 and 4.
    int number = 4;
    for (int k = 1; k <= cNProfMax; ++k) {
      const TProfile* curve = pump.GetCurveByType(kind, k);
      // A curve passed over here uses up no channel numbers: the first one drawn gets points on 3
      // and line on 4, the next 5 and 6.
      if (curve == nullptr || curve->NPtsEff < 1 || curve == s.EditProfile) continue;
      DrawCurve(*curve, k, number, kPumpEditGrey, kPumpEditGrey);
      number += 2;
    }
    // Channel 1 holds the highlighted curve's points: the mouse finds them there.
    DrawCurve(*s.EditProfile, s.NoCourbe, 2, ColorPoint, ColorLigne);
  }
  TCurveSetPlot::Paint();
}

int TPumpProfilePlot::PointNear(int px, int py, double aMm) const {
  if (fSession.EditProfile == nullptr) return 0;
  double dist = 0;
  return NoPointProche(1, px, py, aMm, dist);
}

// Takes a point number already found, for instance by PointNear, and changes nothing in the
// profile until the first move.
void TPumpProfilePlot::OnButtonDown(int aNoPoint) {
  if (aNoPoint <= 0 || fSession.EditProfile == nullptr) return;
  NoPointDrag = aNoPoint;
  PointDragChannel = 1;
  ButtonDown = true;
  FirstMove = true;
}

bool TPumpProfilePlot::OnMouseMoveD(int px, int py) {
  TProfile* e = fSession.EditProfile;
  if (Drawing || !ButtonDown || NoPointDrag <= 0 || e == nullptr || AxeX == nullptr || AxeY == nullptr) return false;
  Drawing = true;
  double x = 0, y = 0;
  DataAt(px, py, x, y);
  // The copies receive the limits of the axes as drawn, which may differ from those the content
  // asked for; the content itself stays unchanged.
  TContentAxis ax = Content.AxisX, ay = Content.AxisY;
  ax.ValMin = AxeX->ValMin, ax.ValMax = AxeX->ValMax;
  ay.ValMin = AxeY->ValMin, ay.ValMax = AxeY->ValMax;
  const TContentPoint moved = PumpCurveDragPoint(*e, NoPointDrag, x, y, fSession.Axes, ax, ay);
  // The two curves of a page share their abscissas.
  if (TProfile* a = fSession.AssocProfile; a != nullptr && NoPointDrag <= a->NPtsEff) {
    // The partner curve's point with the same number follows in X only and keeps its Y. A shorter
    // partner curve without that number is left alone.
    a->Pts[static_cast<size_t>(NoPointDrag - 1)].X = moved.X;
    (void)a->Compile(32917);
  }
  FirstMove = false;
  Drawing = false;
  return true;
}

// ButtonDown is cleared before painting, so this paint computes the axis limits afresh from the
// edited curve instead of holding the drag's frame.
void TPumpProfilePlot::OnButtonUp() {
  ButtonDown = false;
  NoPointDrag = 0;
  PointDragChannel = 0;
  Paint();
}

void TPumpPlotView::Paint() {
  Content = fPlot.Content();
  // The content has just been fetched anew with its own axes, so the kept ranges must be put in
  // again before drawing.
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
  // Counts the parameters above zero, one title line each. With three of them a low legend starts
  // at MargeY + 3 * TitCDY, leaving room for the lines below its start.
  int n = 0;
  for (double v : fPlot.ParamP) n += v > 1e-9 ? 1 : 0;
  TextTitC.X = PosTitCX == TPosTitC::ptLeft || !rightFamily ? MargeX + 5 : MargeX + CadreX - 40;
  if (PosTitCY != TPosTitC::ptUp && (k == ppPlotH_F_P || rightFamily)) TextTitC.Y = MargeY + TitCDY * n;
  else TextTitC.Y = MargeY + CadreY - 4;
}

}  // namespace tarvik
