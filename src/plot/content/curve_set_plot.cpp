/*
 * Draws a plot described entirely by a TCurveSetContent: axes, channels, areas, marks, lines,
 * texts and a column of text lines. Paint sets the page layout and the axes, draws the frame, then
 * the areas, the channels and the marks and lines over them, and last the texts, which are moved
 * clear of what is already there. Channels pass one by one through the engine's five slots, so
 * state changed for one channel is put back before the next. The derived views rebuild Content
 * before each paint, and the efficiency view also sends mouse and scale actions to its editor in
 * data units.
 */
#include "plot/content/curve_set_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "components/converters/efficiency_curve_edit.h"
#include "components/pv_module/iam.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik {

// The switch has no default, so a value outside the listed ones falls through to a single line.
TLineFmt LineFmtOfContent(TContentLine line) {
  switch (line) {
    case TContentLine::clNone: return TLineFmt::lfNone;
    case TContentLine::clSingle: return TLineFmt::lfSingle;
    case TContentLine::clDouble: return TLineFmt::lfDouble;
    case TContentLine::clDottedN: return TLineFmt::lfDottedN;
    case TContentLine::clDotLineS: return TLineFmt::lfDotLineS;
    case TContentLine::clDotLineM: return TLineFmt::lfDotLineM;
    case TContentLine::clTriple: return TLineFmt::lfTriple;
    case TContentLine::clDottedH: return TLineFmt::lfDottedH;
    case TContentLine::clDottedL: return TLineFmt::lfDottedL;
    case TContentLine::clDotLineMDbl: return TLineFmt::lfDotLineMDbl;
    case TContentLine::clMixtLDbl: return TLineFmt::lfMixtLDbl;
  }
  return TLineFmt::lfSingle;
}

// True tells SetUpAxis that the axis is finished: the numeric range and the division counts of the
// content are then not applied. Kinds other than hours and days become months.
bool SetContentTimeAxis(TPlotAxe& bAxe, const TContentAxis& a) {
  if (a.Time == TContentTimeAxis::ctNone) return false;
  const tAxeType kind = a.Time == TContentTimeAxis::ctHours  ? tAxeType::atHours
                        : a.Time == TContentTimeAxis::ctDays ? tAxeType::atDays
                                                             : tAxeType::atMonths;
  (void)bAxe.SetAxeTime(kind, a.TimeStart, a.TimeEnd, false);
  return true;
}

// Clearing SetAxe first stops the bounds from being worked out automatically; the bits set again
// afterwards free just the division counts the content leaves at zero or less.
void SetFixedContentAxis(TPlotAxe& bAxe, const TContentAxis& a) {
  bAxe.SetAxe = 0;
  bAxe.ValLow = a.ValMin;
  bAxe.ValUp = a.ValMax;
  if (a.MainDiv > 0) bAxe.MainDiv = a.MainDiv;
  else bAxe.SetAxe |= saValDiv;
  if (a.NSubDiv > 0) bAxe.NSubDiv = a.NSubDiv;
  else bAxe.SetAxe |= saSubDiv;
}

// secondaryOnly: 0 every channel's points count for an empty range, 1 only the primary ones, 2 the secondary.
void TCurveSetPlot::SetUpAxis(TPlotAxe& axe, const TContentAxis& a, bool vertical, int secondaryOnly) {
  axe.Title = a.Title;
  // A logarithmic axis only where the content asks for one; an axis of another kind set by the plot stays.
  const tAxeType logType = vertical ? tAxeType::atLogVert : tAxeType::atLogHor;
  if (a.Logarithmic && axe.AxeType() != logType) axe.SetAxeType(logType);
  if (!a.Logarithmic && axe.AxeType() == logType) axe.SetAxeType(vertical ? tAxeType::atVert : tAxeType::atHoriz);
  if (a.Grid) axe.GridStyle = PlotMode == tPlotMode::pmForm ? TLineFmt::lfDottedN : TLineFmt::lfSingle;
  axe.GradStyle.Dir = a.GradDir;
  if (SetContentTimeAxis(axe, a)) return;
  double lo = a.ValMin, hi = a.ValMax;
  // Equal bounds, such as 0 and 0, mean that no range was given. The test is negated so that a NaN
  // bound also leads to the search through the points. A fixed axis keeps its bounds even when
  // they are equal.
  if (!(std::fabs(hi - lo) > 1e-12) && !a.Fixed) {
    // No range given: the points of the channels read on this axis give it.
    lo = 3.4e38, hi = -3.4e38;
    for (const TContentChannel& ch : Content.Channels) {
      if (vertical && secondaryOnly == 1 && ch.SecondaryAxis) continue;
      if (vertical && secondaryOnly == 2 && !ch.SecondaryAxis) continue;
      for (const TContentPoint& p : ch.Points) {
        const double v = vertical ? p.Y : p.X;
        // A NaN or infinite coordinate is passed over, so one gap in the data does not spoil the
        // range.
        if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
      }
    }
  }
  axe.ValMin = lo;
  axe.ValMax = hi;
  axe.ValExtMin = a.ExtMin;
  axe.ValExtMax = a.ExtMax;
  if (a.Fixed) {
    SetFixedContentAxis(axe, a);
  } else {
    // The bounds stay automatic here and start from ValMin and ValMax, whereas a fixed axis is
    // given ValLow and ValUp directly.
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
  // Number 7 takes slot 2 and number 0 takes slot 1. Bars ignore their number: in bins their slot
  // follows their order among the bar channels, otherwise it is slot 1.
  if (ch.Kind == TContentCurveKind::ckHisto) slot = Content.Bins ? BinSlot(ch) : 1;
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
    // Bars stand on the axis: the first slot has no slot below it to stack on; laid in bins, side by side.
    kind = Content.Bins ? tCurveType::ctHisto : tCurveType::ctHistoCumul;
  } else if (ch.Kind == TContentCurveKind::ckPoints || ch.Line == TContentLine::clNone) {
    kind = tCurveType::ctPoints;
    if (fmt == TLineFmt::lfNone) fmt = TLineFmt::lfSingle;
    // Without a line the symbol is all there is to see, so a style of zero or less becomes symbol
    // 1.
    if (point <= 0) point = 1;
  }
  // Zero stands for "no second colour", so black cannot be chosen for the negative values.
  const int64_t neg = ch.NegColor == 0 ? kNoSecondColor : static_cast<int64_t>(ch.NegColor);
  const bool secondary = ch.SecondaryAxis && Content.AxisY2.has_value();
  // The drawing calls read the plot's current axes, so the secondary axis is swapped in for this
  // channel and must be swapped back below, or the following channels would be drawn on the wrong
  // scale.
  if (secondary) SwapPlotAxes(*this);
  const double plotRadius = RayonPt;
  if (ch.PointRadiusMm > 0) RayonPt = ch.PointRadiusMm;
  // The bar colours belong to the slot, not to the channel. They are cleared after drawing because
  // a later channel may use the same slot.
  ColorBin[slot].assign(ch.BarColors.begin(), ch.BarColors.end());
  if (n == 0 && ch.LegendWhenEmpty && !ch.Title.empty()) DrawLabel(slot, kind, fmt, point, ch.Color);
  else DrawValues(slot, kind, fmt, point, ch.Color, neg);
  ColorBin[slot].clear();
  RayonPt = plotRadius;
  if (secondary) SwapPlotAxes(*this);
}

// Measures the legend before it is drawn, from the titled channels that have points or ask for a
// legend when empty. Skipped lines count as part of its height: three titles with one line skipped
// give four lines. The width is the line sample, the gap and the widest title, so 10, 2 and 40 mm
// give 52.
TFrameLegend TCurveSetPlot::FrameLegend() {
  TFrameLegend g;
  double w = 0;
  for (const TContentChannel& ch : Content.Channels) {
    if (ch.Title.empty() || (ch.Points.empty() && !ch.LegendWhenEmpty)) continue;
    ++g.NLines;
    w = std::max(w, LargTextmm(ch.Title, TextTitC));
    // Bars are stacked: their legend lines climb (bars side by side in bins are not).
    if (ch.Kind == TContentCurveKind::ckHisto && !ch.Points.empty() && !Content.Bins) g.Upward = true;
  }
  if (g.NLines > 0) g.NLines += std::max(Content.LegendLinesSkipped, 0);
  g.Width = TitCL + TitCDX + w;
  g.LineStep = std::fabs(TitCDY);
  // A negative line step writes the titles upwards.
  if (TitCDY < 0) g.Upward = true;
  return g;
}

// The channel is recognised by its address, so it must be an element of Content.Channels and not a
// copy. The second bar channel gets slot 2, whatever other kinds stand between; from the fifth on
// they share slot 5.
int TCurveSetPlot::BinSlot(const TContentChannel& aChannel) const {
  int k = 0;
  for (const TContentChannel& ch : Content.Channels) {
    if (ch.Kind != TContentCurveKind::ckHisto) continue;
    ++k;
    if (&ch == &aChannel) break;
  }
  return std::clamp(k, 1, 5);
}

// Paint calls this once the page layout and axes are set and before the frame is drawn, so an
// override can place the legend relative to the final margins and frame.
void TCurveSetPlot::PlaceLegendStart() {
  if (Content.LegendPlace) PlaceLegendAt(*Content.LegendPlace);
}

// The engine's settings are saved at the first placing and restored at the start of the next
// Paint. A second call within one paint must not save again, or it would keep the placed values as
// the engine's own.
void TCurveSetPlot::PlaceLegendAt(const TContentLegendPlace& aPlace) {
  if (!fLegendAtApplied) {
    fSavedTitCDY = TitCDY;
    fSavedLegendPlaced = LegendPlacedByPlot;
    fSavedTitCInit = TextTitC.InitT;
    fLegendAtApplied = true;
  }
  TextTitC.InitT = false;
  // The terms add up: 0.1 of a 200 mm page, a margin of 15, half of a 160 mm frame and 2 mm more
  // give X = 20 + 15 + 80 + 2 = 117.
  TextTitC.X = aPlace.XPage * PageX + (aPlace.XFromMarge ? MargeX : 0) + aPlace.XFrame * CadreX + aPlace.XMm;
  TextTitC.Y = aPlace.YPage * PageY + (aPlace.YFromMarge ? MargeY : 0) + (aPlace.YFromFrameEnd ? CadreY : 0) +
                aPlace.YFrame * CadreY + aPlace.YMm;
  TitCDY = aPlace.StepMm;
  LegendPlacedByPlot = true;
}

// Lists what the content covers, as boxes for bars, points, marks and texts and as paths for
// curves and straight lines. Paint asks for it without the texts, since it places those one at a
// time itself; FrameObstacles includes them at their wanted places.
void TCurveSetPlot::ContentObstacles(TFrameObstacles& o, bool aTexts) {
  const bool hasY2 = Content.AxisY2.has_value();
  for (const TContentChannel& ch : Content.Channels) {
    if (ch.Points.empty()) continue;
    const bool secondary = ch.SecondaryAxis && hasY2;
    const TPlotAxe* ay = secondary ? AxeZ : AxeY;
    if (ch.Kind == TContentCurveKind::ckHisto) {
      // Each bar from the axis's lower bound, as wide as DrawValues makes it.
      const double dx = ch.Points.size() >= 2 ? ch.Points[1].X - ch.Points[0].X : 1;
      // The bar width is a share of the spacing of the first two points. With X at 1 and 2 and
      // LargBin 0.8, each box runs from 0.4 left of its point to 0.4 right of it.
      const double w = LargBin > 0 ? LargBin * dx : dx;
      // Bars in bins: the step's bars together.
      const double l =
          Content.Bins ? Content.Bins->Shift + Content.Bins->DX * (1 - Content.Bins->TotalWidth) / 2 : -w / 2;
      // With Shift 0, DX 1 and TotalWidth 0.8, l is 0.1 and r is 0.9, so each box covers the whole
      // group of bars at that step.
      const double r = Content.Bins ? l + Content.Bins->DX * Content.Bins->TotalWidth : w / 2;
      for (const TContentPoint& p : ch.Points)
        o.Boxes.push_back({p.X + l, ay ? ay->ValLow : 0, p.X + r, p.Y, 0, secondary});
    } else if (ch.Kind == TContentCurveKind::ckPoints || ch.Line == TContentLine::clNone) {
      const double radius = ch.PointRadiusMm > 0 ? ch.PointRadiusMm : RayonPt;
      for (const TContentPoint& p : ch.Points) o.Boxes.push_back({p.X, p.Y, p.X, p.Y, 1.6 * radius, secondary});
    } else {
      TFrameObstacles::TPath& path = o.Paths.emplace_back();
      path.Secondary = secondary;
      const bool steps = ch.Kind == TContentCurveKind::ckSteps;
      for (size_t i = 0; i < ch.Points.size(); ++i) {
        // The extra corner keeps the former height up to the new X: points (1, 5) and (2, 8) give
        // the path (1, 5), (2, 5), (2, 8).
        if (steps && i > 0) path.Points.push_back({ch.Points[i].X, ch.Points[i - 1].Y});
        path.Points.push_back({ch.Points[i].X, ch.Points[i].Y});
      }
      // The last step has no following point to end it, so it is given the width of the one
      // before: after X = 1 and 2 the path goes on to 3.
      if (steps && ch.Points.size() >= 2) {
        const TContentPoint& a = ch.Points[ch.Points.size() - 2];
        const TContentPoint& b = ch.Points.back();
        path.Points.push_back({2 * b.X - a.X, b.Y});
      }
    }
  }
  for (const TContentMark& m : Content.Marks) o.Boxes.push_back({m.At.X, m.At.Y, m.At.X, m.At.Y, m.RadiusMm + 0.5, false});
  if (AxeX && AxeY)
    for (const TContentStraight& s : Content.Straights) {
      TFrameObstacles::TPath& path = o.Paths.emplace_back();
      // A slope this large marks a vertical line, and Intercept then holds its X position instead
      // of a Y value.
      if (s.Slope >= 100000) {
        path.Points = {{s.Intercept, AxeY->ValLow}, {s.Intercept, AxeY->ValUp}};
      } else {
        const double x0 = AxeX->ValLow, x1 = AxeX->ValUp;
        path.Points = {{x0, s.Slope * x0 + s.Intercept}, {x1, s.Slope * x1 + s.Intercept}};
      }
    }
  if (!aTexts || !AxeX || !AxeY) return;
  TStyleText ts;
  ts.Size = 9;
  for (const TContentText& t : Content.Texts) {
    if (!TextFitsItsShape(t)) continue;
    ts.Size = t.SizePt > 0 ? t.SizePt : 9;
    // The text's box about its anchor, in data units of the axes as they stand.
    const double w = LargTextmm(t.Text, ts), h = HautTextmm(t.Text, ts);
    // 0 starts the text at its anchor, 1 centres it and 2 ends it there, so a 20 mm text begins 0,
    // 10 or 20 mm to the left. A negative PosHor lets the offset decide: a text moved left ends at
    // its anchor.
    const int posHor = t.PosHor >= 0 ? t.PosHor : t.OffsetXmm < 0 ? 2 : 0;
    const double x = (t.XFromFrameEnd ? AxeX->ObjUp : AxeX->ValObj(t.At.X)) + t.OffsetXmm;
    const double y = AxeY->ValObj(t.At.Y) + t.OffsetYmm;
    const double left = x - w * posHor / 2;
    o.Boxes.push_back({AxeX->ValSuj(left), AxeY->ValSuj(y - h / 2), AxeX->ValSuj(left + w), AxeY->ValSuj(y + h / 2),
                       0.3, false});
  }
}

void TCurveSetPlot::FrameObstacles(TFrameObstacles& o) { ContentObstacles(o, true); }

// Tells whether the shape a label belongs to is large enough on paper to carry it. At 2 mm per
// unit a SpanX of 5 measures 10 mm, so a MinSpanMm of 12 hides the label. SpanY is used when SpanX
// is zero. The answer depends on the present scale and must be asked again after a change of axes.
bool TCurveSetPlot::TextFitsItsShape(const TContentText& aText) const {
  if (aText.MinSpanMm <= 0 || !AxeX || !AxeY) return true;
  // The extent about the label's place (an axis in decades has no 0).
  const double mm = aText.SpanX != 0
                        ? std::fabs(AxeX->ValObj(aText.At.X + aText.SpanX / 2) - AxeX->ValObj(aText.At.X - aText.SpanX / 2))
                        : std::fabs(AxeY->ValObj(aText.At.Y + aText.SpanY / 2) - AxeY->ValObj(aText.At.Y - aText.SpanY / 2));
  return mm >= aText.MinSpanMm;
}

// The insets are taken from the page size and not from the margin's far side, so they must include
// the margin: with PageX 200, MargeX 15 and RightInset 25 the frame is 175 wide and ends at 190.
void TCurveSetPlot::AdjustPageLayout() {
  if (!PageLayout) return;
  MargeX = PageLayout->MargeX;
  MargeY = PageLayout->MargeY;
  CadreX = PageX - PageLayout->RightInset;
  CadreY = PageY - PageLayout->BottomInset;
  if (PageLayout->XTitleSize > 0) AxeX->TitleStyle.Size = PageLayout->XTitleSize;
  if (PageLayout->YTitleSize > 0) AxeY->TitleStyle.Size = PageLayout->YTitleSize;
  if (PageLayout->YTitleX > 0) AxeY->TitleStyle.X = PageLayout->YTitleX;
}

void TCurveSetPlot::Paint() {
  // The former legend placing is undone before the base painting, so that content without a place
  // of its own does not inherit the last one.
  if (fLegendAtApplied) {
    TitCDY = fSavedTitCDY;
    LegendPlacedByPlot = fSavedLegendPlaced;
    TextTitC.InitT = fSavedTitCInit;
    fLegendAtApplied = false;
  }
  TPlotCourbe::Paint();
  if (!Canvas) return;
  if (Content.LegendLineMm > 0) TitCL = Content.LegendLineMm;
  LargBin = Content.BarWidth > 0 ? Content.BarWidth : fEngineBarWidth;
  AdjustPageLayout();
  Tit1 = Content.TitleLines.size() > 0 ? Content.TitleLines[0] : std::string();
  if (Content.TitleSize > 0) TextTit1.Size = Content.TitleSize;
  Tit2 = Content.TitleLines.size() > 1 ? Content.TitleLines[1] : std::string();
  const bool hasY2 = Content.AxisY2.has_value();
  // A 200 mm page gives up 10 mm and a 300 mm page 12. The axes take their extent from the frame,
  // so SetCadre has to follow the change, and the frame is never narrowed below 10 mm here.
  if (hasY2 && ReserveAxisY2Room) {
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
  // Slots the present content does not fill must read zero, because counts left by the former
  // content would otherwise still be there when the bins are placed.
  for (int i = 1; i <= 5; ++i) NPlotVal[i] = 0;
  NCurves = 0;
  for (const TContentChannel& ch : Content.Channels) NCurves += ch.Title.empty() ? 0 : 1;
  if (Content.Bins) {
    // The bins' places from the bar channels that have values, before any is drawn.
    for (const TContentChannel& ch : Content.Channels)
      if (ch.Kind == TContentCurveKind::ckHisto) NPlotVal[BinSlot(ch)] = static_cast<int>(ch.Points.size());
    SetDebBin(Content.Bins->DX, Content.Bins->TotalWidth, Content.Bins->NBins, Content.Bins->FirstBin, Content.Bins->WidthFrac);
    SetDebBinShift(Content.Bins->Shift);
  }
  PlaceLegendStart();
  // Without drawn axes the scales are still needed to place curves, marks and texts, so they are
  // computed explicitly and their errors are joined with those of the frame.
  if (FrameHasAxes()) {
    LastFrameError = DrawFrame(ScaleUpDownBits, true, true, AxesOnFourSides, AxesOnFourSides && !hasY2, hasY2);
  } else {
    tErrorRec scaled;
    scaled.CombineError(AxeX->SetAxeValues());
    scaled.CombineError(AxeY->SetAxeValues());
    scaled.CombineError(DrawFrame(ScaleUpDownBits, false, false, false, false, false));
    LastFrameError = scaled;
  }
  AxesGraded();
  // The start is kept before the skipped lines are taken off, because the legend's box and the
  // column under the legend are measured from the heading and not from the first title.
  const double legendX = TextTitC.X, legendY = TextTitC.Y;
  // With a step of 5 mm and one line skipped, the first title is written 5 mm lower. A negative
  // step moves it up instead.
  TextTitC.Y -= Content.LegendLinesSkipped * TitCDY;
  // Curves stay inside the frame's edges the content names; marks and lines inside the whole frame.
  ClipAxes = Content.ClipAxes;
  // Areas are filled before the channels so that the curves stay visible over them. Fewer than
  // three points enclose nothing and are skipped.
  if (!Content.Areas.empty()) {
    TCanvasSaver save(Canvas);
    Canvas->SetClip(XPix(MargeX, true), YPix(MargeY + CadreY, true), XPix(MargeX + CadreX, true) + 1,
                    YPix(MargeY, true) + 1);
    for (const TContentArea& a : Content.Areas) {
      if (a.Points.size() < 3) continue;
      std::vector<double> xs, ys;
      for (const TContentPoint& q : a.Points) xs.push_back(AxeX->ValObj(q.X)), ys.push_back(AxeY->ValObj(q.Y));
      Canvas->Brush.Color = a.Color;
      Canvas->Brush.Style = TBrushStyle::bsSolid;
      Canvas->Pen.Color = a.Color;
      Polygonmm(xs, ys);
    }
    Canvas->ClearClip();
  }
  for (const TContentChannel& ch : Content.Channels) DrawChannel(ch);
  Canvas->SetClip(XPix(MargeX, true), YPix(MargeY + CadreY, true), XPix(MargeX + CadreX, true) + 1,
                  YPix(MargeY, true) + 1);
  for (const TContentMark& m : Content.Marks) {
    TCanvasSaver save(Canvas);
    Canvas->Pen.Color = m.Color;
    const double xo = AxeX->ValObj(m.At.X), yo = AxeY->ValObj(m.At.Y);
    // A mark whose centre lies outside the frame is left out altogether; the small tolerance keeps
    // one that sits exactly on an edge despite rounding.
    if (xo < AxeX->ObjLow - 1e-6 || xo > AxeX->ObjUp + 1e-6 || yo < AxeY->ObjLow - 1e-6 || yo > AxeY->ObjUp + 1e-6)
      continue;
    DrawDotObj(m.Symbol, std::max(RoundEven(m.Thickness), 1), xo, yo, m.RadiusMm, 0, 0, 0, 0, 0);
  }
  for (const TContentStraight& s : Content.Straights) DrawDroiteP(s.Slope, s.Intercept, LineFmtOfContent(s.Line), s.Color);
  for (const TContentSegment& g : Content.Segments) {
    const double xs[2] = {AxeX->ValObj(g.From.X), AxeX->ValObj(g.To.X)};
    const double ys[2] = {AxeY->ValObj(g.From.Y), AxeY->ValObj(g.To.Y)};
    DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, true, GetLineFmtRec(LineFmtOfContent(g.Line)),
              g.Color, 0);
  }
  for (const TContentArrow& a : Content.Arrows)
    DrawArrow(AxeX->ValObj(a.From.X), AxeY->ValObj(a.From.Y), a.AngleDeg, a.LengthMm, a.SymbolMm,
              LineFmtOfContent(a.Line), a.Color, a.StartSymbol, a.StartSymbol > 0 ? 1 : 0);
  Canvas->ClearClip();
  ClipAxes = 0;
  // The texts: each where the content puts it, or the nearest height up or down (within 15 mm, in the frame) where
  // it covers neither the data, the legend nor a text already written.
  TFrameObstacles data;
  // The obstacles are gathered after the frame is drawn because the bars and straight lines use
  // the axis bounds, which are settled by then.
  ContentObstacles(data, false);
  std::vector<TObjRect> written;
  bool legendWritten = false;
  if (NCurves > 0) {
    TFrameLegend g = FrameLegend();
    if (g.NLines > 0) {
      const double span = (g.NLines - 1) * g.LineStep;
      legendWritten = true;
      const double half = g.LineStep / 2;
      written.push_back(g.Upward ? TObjRect{legendX, legendY - half, legendX + g.Width, legendY + span + half}
                                 : TObjRect{legendX, legendY - span - half, legendX + g.Width, legendY + half});
    }
  }
  TStyleText ts;
  ts.Size = 9;
  // Holds the height at which each text ended up, one entry per content text, including the hidden
  // ones.
  std::vector<double> textYmm;
  textYmm.reserve(Content.Texts.size());
  const double frameL = MargeX, frameR = MargeX + CadreX, frameB = MargeY, frameT = MargeY + CadreY;
  for (const TContentText& t : Content.Texts) {
    ts.PosHor = t.PosHor >= 0 ? t.PosHor : t.OffsetXmm < 0 ? 2 : 0;
    ts.PosVer = 1;
    ts.Color = t.Color;
    ts.Gras = t.Bold;
    ts.Size = t.SizePt > 0 ? t.SizePt : 9;
    double x = (t.XFromFrameEnd ? AxeX->ObjUp : AxeX->ValObj(t.At.X)) + t.OffsetXmm;
    // A text starting less than 10 mm inside the frame's left edge, or outside it, is written from
    // 1 mm inside the edge instead, aligned to the left.
    if (t.ClearOfLeftMargin && x < frameL + 10) {
      x = AxeX->ObjLow + 1;
      ts.PosHor = 0;
    }
    double y = (t.SecondaryAxis && AxeZ != nullptr ? AxeZ : AxeY)->ValObj(t.At.Y) + t.OffsetYmm;
    // The background colour is changed for one text at a time, so each way out of this loop's body
    // has to put it back.
    const int64_t textBack = ColorFondText;
    if (t.OnBackground) ColorFondText = static_cast<int64_t>(ColorFondPlot);
    if (!TextFitsItsShape(t)) {
      textYmm.push_back(y);  // the indices of KeepApartFrom stay those of the content
      ColorFondText = textBack;
      continue;
    }
    const bool mppBeside = t.MppLabelOptions >= 0 && (t.MppLabelOptions & 1) == 0;
    if (mppBeside && (t.MppLabelOptions & 4) != 0)
      WriteLogMsg("Registering YmmPmpp = " + ReStr(y, 0, 3) + ", aOptions = " + HexStrL(t.MppLabelOptions, 8),
                  "TPVModuleShd", "DrawMPPLabel", ltNorm);
    // The bound admits just the texts already handled, so a reference to a later text or to itself
    // is ignored. With the other text at 50, a height of 52 becomes 54 and 48 becomes 46.
    if (t.KeepApartFrom >= 0 && t.KeepApartFrom < static_cast<int>(textYmm.size())) {
      // Both tests read the first distance: a text at the very height of the other ends below it.
      const double other = textYmm[static_cast<size_t>(t.KeepApartFrom)], d = y - other;
      if (d > -1e-9 && d < 4) y = other + 4;
      if (d > -4 && d < 1e-9) y = other - 4;
      if (mppBeside && (t.MppLabelOptions & 8) != 0)
        WriteLogMsg("Writing 2nd Pmpp: Ympp = " + ReStrCompact(other, 3) + ", lDYmm = " + ReStrCompact(d, 3) +
                        ", TextG.Y = " + ReStrCompact(y, 3) + ", aOptions = " + HexStrL(t.MppLabelOptions, 8),
                    "TPVModuleShd", "DrawMPPLabel", ltNorm);
    }
    const double w = LargTextmm(t.Text, ts), h = HautTextmm(t.Text, ts);
    // A turned text keeps its place even over data, but its box is recorded so that later texts
    // avoid it. At 90 degrees a text 20 by 4 mm starting at its anchor covers 2 mm on either side
    // and 20 mm upwards.
    if (t.Dir != 0) {
      // Its box on the page: along the text from where PosHor puts its start, across it centred on the line.
      const double turn = t.Dir * std::numbers::pi / 180, c = std::cos(turn), sn = std::sin(turn);
      const double u0 = -w * ts.PosHor / 2, u1 = u0 + w;
      double x1 = x, x2 = x, y1 = y, y2 = y;
      for (double u : {u0, u1})
        for (double v : {-h / 2, h / 2}) {
          const double px = x + u * c - v * sn, py = y + u * sn + v * c;
          x1 = std::min(x1, px), x2 = std::max(x2, px), y1 = std::min(y1, py), y2 = std::max(y2, py);
        }
      ts.Dir = t.Dir;
      textYmm.push_back(y);
      written.push_back(TObjRect{x1, y1, x2, y2});
      TextOutmm(std::max(x, 1e-3), std::max(y, 1e-3), t.Text, ts);
      ts.Dir = 0;
      ColorFondText = textBack;
      continue;
    }
    const double left = x - w * ts.PosHor / 2;
    auto rectAt = [&](double yc) { return TObjRect{left, yc - h / 2, left + w, yc + h / 2}; };
    auto freeAt = [&](double yc) {
      const TObjRect r = rectAt(yc);
      if (ObstaclesHit(data, r)) return false;
      for (const TObjRect& o : written)
        if (o.Intersects(r)) return false;
      return true;
    };
    // A text that already sticks out of the frame was put there by the content, so it is left
    // where it is.
    const bool inFrame = left >= frameL && left + w <= frameR && y - h / 2 >= frameB && y + h / 2 <= frameT;
    if (inFrame && !t.KeepsItsPlace && !freeAt(y)) {
      // At each distance the place above is tried before the one below, so a tie goes upwards. If
      // nothing is free within 15 mm, y is unchanged and the text is written over what is there.
      for (double d = 0.5; d <= 15 + 1e-9; d += 0.5) {
        const double up = y + d, down = y - d;
        if (up + h / 2 <= frameT && freeAt(up)) {
          y = up;
          break;
        }
        if (down - h / 2 >= frameB && freeAt(down)) {
          y = down;
          break;
        }
      }
    }
    textYmm.push_back(y);
    written.push_back(rectAt(y));
    TextOutmm(std::max(x, 1e-3), std::max(y, 1e-3), t.Text, ts);
    ColorFondText = textBack;
  }
  TStyleText col;
  col.Size = 9;
  col.PosHor = 2;
  double y = MargeY + CadreY - 5;
  double xr = MargeX + CadreX - 3;
  if (PlaceColumn(xr, y, col.PosHor)) {
    // The plot's own place: kept as it is.
  } else if (Content.ColumnUnderLegend) {
    // The lines start where the legend's titles start, beyond the line samples. With the frame's
    // top at 180, three titles and a step of 5, the first line stands at 160.
    xr = legendX + TitCL + TitCDX;
    y = MargeY + CadreY - (NCurves + 1) * TitCDY;
    col.PosHor = 0;
  } else {
    // The column runs down from the frame's top right; where it would meet the legend (a long legend at the top
    // left of a narrow frame), it starts a line under the legend's last line.
    double wc = 0;
    for (const std::string& line : Content.ColumnLines) wc = std::max(wc, LargTextmm(line, col));
    const double n = static_cast<double>(Content.ColumnLines.size());
    double gaps = 0;
    for (const double g : Content.ColumnGapsAftermm) gaps += g;
    const TObjRect column{xr - wc, y - (n - 1) * TitCDY - gaps - TitCDY / 2, xr, y + TitCDY / 2};
    // The flag must be tested first: without a legend the front of written would be an ordinary
    // text, or the list would be empty.
    if (legendWritten && column.Intersects(written.front())) y = written.front().Bottom - TitCDY / 2;
  }
  for (size_t i = 0; i < Content.ColumnLines.size(); ++i) {
    TStyleText ts = col;
    // The lists of bold flags, indents and gaps may be shorter than the lines; a line without an
    // entry is plain, not indented and followed by no extra gap.
    ts.Gras = i < Content.ColumnLinesBold.size() && Content.ColumnLinesBold[i];
    const double x = xr + (i < Content.ColumnIndentmm.size() ? Content.ColumnIndentmm[i] : 0.0);
    TextOutmm(x, y, Content.ColumnLines[i], ts);
    for (const TContentColumnCell& c : Content.ColumnCells) {
      if (c.Line != i) continue;
      TStyleText cs = col;
      cs.PosHor = 0;
      cs.Color = c.Color;
      TextOutmm(x + c.OffsetXmm, y, c.Text, cs);
    }
    y -= TitCDY + (i < Content.ColumnGapsAftermm.size() ? Content.ColumnGapsAftermm[i] : 0.0);
  }
}

// Before the axes exist both coordinates come out as 0.
void TCurveSetPlot::DataAt(int px, int py, double& x, double& y) const {
  x = AxeX ? AxeX->ValSujP(px) : 0;
  y = AxeY ? AxeY->ValSujP(py) : 0;
}

// Scale is in data units per mm, so 0.5 gives 2 mm per unit. A missing axis or a zero scale gives
// 1, which avoids a division by zero.
double TCurveSetPlot::MmPerUnitX() const { return AxeX && AxeX->Scale != 0 ? 1 / AxeX->Scale : 1; }
double TCurveSetPlot::MmPerUnitY() const { return AxeY && AxeY->Scale != 0 ? 1 / AxeY->Scale : 1; }

TEfficiencyCurveView::TEfficiencyCurveView(TConvertPlotNew& aEdit) : TCurveSetPlot({}), fEdit(aEdit) {
  // The profile's points are small on the dialog's plot; no error of a former plot is carried into this one.
  RayonPt = 0.7;
  ThreadGlobalVars().PlotErrMessage = 0;
}

// The content is taken anew from the editor at each paint, so a change made straight to Content or
// to the axes is lost unless the editor knows of it.
void TEfficiencyCurveView::Paint() {
  TCurveSetContent content;
  fEdit.Paint(content);
  Content = std::move(content);
  ScaleUpDownBits = IsEfficiencyMode(fEdit.GetModeAff()) ? (1 << 1) | (1 << 5) : 0;
  TCurveSetPlot::Paint();
}

// The special place applies just to a converter with three curves owned by an inverter or a DC
// converter; a missing converter or parent falls back to the content's own place.
void TEfficiencyCurveView::PlaceLegendStart() {
  const TConverter* conv = fEdit.Converter;
  const tObjPVType owner = conv != nullptr && conv->Parent != nullptr ? conv->Parent->ObjPVType : pvNone;
  if (conv == nullptr || !conv->is3Curves() || (owner != pvGInverter && owner != pvDCConverter)) {
    TCurveSetPlot::PlaceLegendStart();
    return;
  }
  PlaceLegendAt(ThreeCurveLegendPlace(fEdit.GetModeAff(), owner == pvGInverter));
}

void SetDimPlot(TCurveSetPlot& aPlot) { aPlot.PageLayout = kInverterPlotLayout; }

TConvertTempPlot::TConvertTempPlot(const TConverter& aConverter, tPlotMode aMode)
    : TCurveSetPlot(ConvertTempPlotContent(aConverter), aMode), Converter(aConverter) {
  SetDimPlot(*this);
}

void TConvertTempPlot::Paint() {
  // The content built in the constructor is replaced at each paint by one made again from
  // Converter.
  Content = ConvertTempPlotContent(Converter);
  TCurveSetPlot::Paint();
}


// The new range is handed to the editor because the next Paint rebuilds the axis from the editor's
// content and would otherwise return to the old one. Nothing happens before the axis exists or
// while its range is empty.
void TEfficiencyCurveView::StepOrdinate(bool aNext, bool aLow) {
  if (AxeY == nullptr || AxeY->ValUp <= AxeY->ValLow) return;
  OnClickScaleUpDown(AxeY, aNext, aLow);
  fEdit.SetOrdinateRange(AxeY->ValLow, AxeY->ValUp);
}

void TEfficiencyCurveView::OnClickScaleYUPDown(bool aNext) { StepOrdinate(aNext, false); }
void TEfficiencyCurveView::OnClickScaleYUPDownLow(bool aNext) { StepOrdinate(aNext, true); }

// The editor works in data units and receives the mm per unit as well, so that it can relate
// distances on the plot to them. A right press is redrawn at once; after a left press the redraw
// comes with a move or the release.
void TEfficiencyCurveView::OnButtonDown(bool rightButton, int px, int py) {
  double x = 0, y = 0;
  DataAt(px, py, x, y);
  fEdit.OnButtonDown(rightButton ? TEditMouseButton::Right : TEditMouseButton::Left, x, y, MmPerUnitX(), MmPerUnitY());
  if (rightButton) Paint();
}

// The plot is redrawn only when the editor reports that the move changed something, and the result
// passes that on to the caller.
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

}  // namespace tarvik
