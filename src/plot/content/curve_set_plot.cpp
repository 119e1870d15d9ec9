#include "plot/content/curve_set_plot.h"

#include <algorithm>
#include <cmath>

#include "components/converters/efficiency_curve_edit.h"
#include "components/pv_module/iam.h"

namespace tarvik {

TLineFmt LineFmtOfContent(TContentLine line) {
  switch (line) {
    case TContentLine::clNone: return TLineFmt::lfNone;
    case TContentLine::clSingle: return TLineFmt::lfSingle;
    case TContentLine::clDouble: return TLineFmt::lfDouble;
    case TContentLine::clDottedN: return TLineFmt::lfDottedN;
    case TContentLine::clDotLineS: return TLineFmt::lfDotLineS;
    case TContentLine::clDotLineM: return TLineFmt::lfDotLineM;
  }
  return TLineFmt::lfSingle;
}

// secondaryOnly: 0 every channel's points count for an empty range, 1 only the primary ones, 2 the secondary.
void TCurveSetPlot::SetUpAxis(TPlotAxe& axe, const TContentAxis& a, bool vertical, int secondaryOnly) {
  axe.Title = a.Title;
  double lo = a.ValMin, hi = a.ValMax;
  if (!(std::fabs(hi - lo) > 1e-12) && !a.Fixed) {
    // No range given: the points of the channels read on this axis give it.
    lo = 3.4e38, hi = -3.4e38;
    for (const TContentChannel& ch : Content.Channels) {
      if (vertical && secondaryOnly == 1 && ch.SecondaryAxis) continue;
      if (vertical && secondaryOnly == 2 && !ch.SecondaryAxis) continue;
      for (const TContentPoint& p : ch.Points) {
        const double v = vertical ? p.Y : p.X;
        if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
      }
    }
  }
  axe.ValMin = lo;
  axe.ValMax = hi;
  axe.ValExtMin = axe.ValExtMax = 0;
  if (a.Fixed) {
    axe.SetAxe = 0;
    axe.ValLow = a.ValMin;
    axe.ValUp = a.ValMax;
    if (a.MainDiv > 0) axe.MainDiv = a.MainDiv;
    else axe.SetAxe |= saValDiv;
    if (a.NSubDiv > 0) axe.NSubDiv = a.NSubDiv;
    else axe.SetAxe |= saSubDiv;
  } else {
    axe.SetAxe = saValLow | saValUp;
    if (a.MainDiv > 0) axe.MainDiv = a.MainDiv;
    else axe.SetAxe |= saValDiv;
    if (a.NSubDiv > 0) axe.NSubDiv = a.NSubDiv;
    else axe.SetAxe |= saSubDiv;
  }
}

void TCurveSetPlot::DrawChannel(const TContentChannel& ch) {
  // The engine has five channel slots: a content channel takes the slot of its number (numbers above five
  // reuse the slots; each channel is drawn before the next one is loaded).
  int slot = ((std::max(ch.Number, 1) - 1) % 5) + 1;
  if (ch.Kind == TContentCurveKind::ckHisto) slot = 1;
  const int n = static_cast<int>(ch.Points.size());
  NPlotVal[slot] = n;
  XPl[slot].resize(static_cast<size_t>(n));
  YPl[slot].resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    XPl[slot][i] = static_cast<float>(ch.Points[i].X);
    YPl[slot][i] = static_cast<float>(ch.Points[i].Y);
  }
  TitC[slot] = ch.Title;
  tCurveType kind = tCurveType::ctCurve;
  TLineFmt fmt = LineFmtOfContent(ch.Line);
  int point = ch.PointStyle;
  if (ch.Kind == TContentCurveKind::ckSteps) {
    kind = tCurveType::ctPaliers;
  } else if (ch.Kind == TContentCurveKind::ckHisto) {
    // Bars stand on the axis: the first slot has no slot below it to stack on.
    kind = tCurveType::ctHistoCumul;
  } else if (ch.Kind == TContentCurveKind::ckPoints || ch.Line == TContentLine::clNone) {
    kind = tCurveType::ctPoints;
    if (fmt == TLineFmt::lfNone) fmt = TLineFmt::lfSingle;
    if (point <= 0) point = 1;
  }
  const int64_t neg = ch.NegColor == 0 ? kNoSecondColor : static_cast<int64_t>(ch.NegColor);
  const bool secondary = ch.SecondaryAxis && Content.AxisY2.has_value();
  if (secondary) SwapPlotAxes(*this);
  if (n == 0 && ch.LegendWhenEmpty && !ch.Title.empty()) DrawLabel(slot, kind, fmt, point, ch.Color);
  else DrawValues(slot, kind, fmt, point, ch.Color, neg);
  if (secondary) SwapPlotAxes(*this);
}

void TCurveSetPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas) return;
  Tit1 = Content.TitleLines.size() > 0 ? Content.TitleLines[0] : std::string();
  Tit2 = Content.TitleLines.size() > 1 ? Content.TitleLines[1] : std::string();
  const bool hasY2 = Content.AxisY2.has_value();
  if (hasY2) {
    // Room on the right for the secondary axis's labels and title.
    CadreX = std::max(CadreX - std::max(0.04 * PageX, 10.0), 10.0);
    AxeX->SetCadre();
    AxeY->SetCadre();
  }
  SetUpAxis(*AxeX, Content.AxisX, false, 0);
  SetUpAxis(*AxeY, Content.AxisY, true, hasY2 ? 1 : 0);
  if (hasY2) {
    AxeZ->SetCadre();
    SetUpAxis(*AxeZ, *Content.AxisY2, true, 2);
  }
  for (int i = 1; i <= 5; ++i) NPlotVal[i] = 0;
  NCurves = 0;
  for (const TContentChannel& ch : Content.Channels) NCurves += ch.Title.empty() ? 0 : 1;
  LastFrameError = DrawFrame(ScaleUpDownBits, true, true, true, !hasY2, hasY2);
  TextTitC.Y -= Content.LegendLinesSkipped * TitCDY;
  // Curves, marks and lines stay inside the frame.
  ClipAxes = 15;
  for (const TContentChannel& ch : Content.Channels) DrawChannel(ch);
  for (const TContentMark& m : Content.Marks) {
    TCanvasSaver save(Canvas);
    Canvas->Pen.Color = m.Color;
    const double xo = AxeX->ValObj(m.At.X), yo = AxeY->ValObj(m.At.Y);
    if (xo < AxeX->ObjLow - 1e-6 || xo > AxeX->ObjUp + 1e-6 || yo < AxeY->ObjLow - 1e-6 || yo > AxeY->ObjUp + 1e-6)
      continue;
    DrawDotObj(m.Symbol, std::max(RoundEven(m.Thickness), 1), xo, yo, m.RadiusMm, 0, 0, 0, 0, 0);
  }
  for (const TContentStraight& s : Content.Straights) DrawDroiteP(s.Slope, s.Intercept, LineFmtOfContent(s.Line), s.Color);
  ClipAxes = 0;
  TStyleText ts;
  ts.Size = 9;
  std::vector<double> textYmm;
  textYmm.reserve(Content.Texts.size());
  for (const TContentText& t : Content.Texts) {
    ts.PosHor = t.PosHor >= 0 ? t.PosHor : t.OffsetXmm < 0 ? 2 : 0;
    ts.PosVer = 1;
    ts.Color = t.Color;
    const double x = AxeX->ValObj(t.At.X) + t.OffsetXmm;
    double y = AxeY->ValObj(t.At.Y) + t.OffsetYmm;
    if (t.KeepApartFrom >= 0 && t.KeepApartFrom < static_cast<int>(textYmm.size())) {
      // Both tests read the first distance: a text at the very height of the other ends below it.
      const double other = textYmm[static_cast<size_t>(t.KeepApartFrom)], d = y - other;
      if (d > -1e-9 && d < 4) y = other + 4;
      if (d > -4 && d < 1e-9) y = other - 4;
    }
    textYmm.push_back(y);
    TextOutmm(std::max(x, 1e-3), std::max(y, 1e-3), t.Text, ts);
  }
  TStyleText col;
  col.Size = 9;
  col.PosHor = 2;
  double y = MargeY + CadreY - 5;
  // The curves' legend runs down from the same top line at the left: in a narrow frame the two texts would meet,
  // so the column's lines start under the legend's last line.
  if (NCurves > 0 && PosTitCY != TPosTitC::ptLow && PosTitCY != TPosTitC::ptCustom) y = std::min(y, TextTitC.Y);
  for (const std::string& line : Content.ColumnLines) {
    TextOutmm(MargeX + CadreX - 3, y, line, col);
    y -= TitCDY;
  }
}

void TCurveSetPlot::DataAt(int px, int py, double& x, double& y) const {
  x = AxeX ? AxeX->ValSujP(px) : 0;
  y = AxeY ? AxeY->ValSujP(py) : 0;
}

double TCurveSetPlot::MmPerUnitX() const { return AxeX && AxeX->Scale != 0 ? 1 / AxeX->Scale : 1; }
double TCurveSetPlot::MmPerUnitY() const { return AxeY && AxeY->Scale != 0 ? 1 / AxeY->Scale : 1; }

TEfficiencyCurveView::TEfficiencyCurveView(TConvertPlotNew& aEdit) : TCurveSetPlot({}), fEdit(aEdit) {}

void TEfficiencyCurveView::Paint() {
  TCurveSetContent content;
  fEdit.Paint(content);
  Content = std::move(content);
  TCurveSetPlot::Paint();
}

void TEfficiencyCurveView::OnButtonDown(bool rightButton, int px, int py) {
  double x = 0, y = 0;
  DataAt(px, py, x, y);
  fEdit.OnButtonDown(rightButton ? TEditMouseButton::Right : TEditMouseButton::Left, x, y, MmPerUnitX(), MmPerUnitY());
  if (rightButton) Paint();
}

bool TEfficiencyCurveView::OnMouseMove(int px, int py) {
  double x = 0, y = 0;
  DataAt(px, py, x, y);
  if (!fEdit.MoveMouse(x, y)) return false;
  Paint();
  return true;
}

void TEfficiencyCurveView::OnButtonUp() {
  fEdit.OnButtonUp();
  Paint();
}


TIAMPlotView::TIAMPlotView(TIAM& aIAM, const TIAMPlotSwitches& aSwitches, bool aOwnerTakesModuleIAM)
    : TCurveSetPlot({}), fIAM(aIAM), fSwitches(aSwitches), fOwnerTakes(aOwnerTakesModuleIAM) {}

void TIAMPlotView::Paint() {
  TIAMPlotContent c = IAMPlotContent(fIAM, fSwitches, fOwnerTakes, ButtonDown);
  fEditable = c.Editable;
  Content = std::move(c.Plot);
  TCurveSetPlot::Paint();
}

void TIAMPlotView::OnButtonDown(bool rightButton, int px, int py) {
  if (!fEditable || !fIAM.IAMProfile) return;
  double dist = 0;
  // The profile's points are the content's channel 1, held in the first slot after a paint.
  const int noP = NoPointProche(1, px, py, PtDistMin, dist);
  double x = 0, y = 0;
  DataAt(px, py, x, y);
  if (rightButton) {
    if (ProfileRightClick(*fIAM.IAMProfile, noP, x, y, IAMPlotEditLimits()).Modified) Paint();
    return;
  }
  if (noP == 0) return;
  NoPointDrag = noP;
  PointDragChannel = 1;
  ButtonDown = true;
  FirstMove = true;
}

bool TIAMPlotView::OnMouseMove(int px, int py) {
  if (!ButtonDown || NoPointDrag <= 0 || !fIAM.IAMProfile) return false;
  double x = 0, y = 0;
  DataAt(px, py, x, y);
  const TProfileEditResult r = ProfileDragPoint(*fIAM.IAMProfile, NoPointDrag, x, y, IAMPlotEditLimits());
  if (!r.Modified) return false;
  if (!FirstMove) PointEditModified = true;
  FirstMove = false;
  NoPointDrag = r.NoPoint;
  Paint();
  return true;
}

void TIAMPlotView::OnButtonUp() {
  ButtonDown = false;
  NoPointDrag = 0;
  PointDragChannel = 0;
  Paint();
}

}  // namespace tarvik
