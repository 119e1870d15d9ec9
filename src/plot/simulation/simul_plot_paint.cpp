#include "plot/simulation/simul_plot_paint.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "plot/content/curve_set_plot.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/tags/units_display.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr TPlotColor kClRed = 0x0000FF;  // $BBGGRR
constexpr TPlotColor kBarColor = 0xC09060;  // steel blue

// The two dates of a plot's period as the captions write them: without the year for a reference or synthetic
// year, in the user's day/month order.
std::string PeriodDateText(const TDate& aDate, const TSimulPlotPaintContext& aCtx) {
  return DateStr(aDate, aCtx.MeteoWithoutYear ? "dd/mm" : "dd/mm/yy", ThreadGlobalVars().IsDateUS);
}

std::string ValuesFromTo(const TSimulPlot& s, const TSimulPlotPaintContext& aCtx) {
  return T("ValuesFromDate1ToDate2", {PeriodDateText(s.DateDebP, aCtx), PeriodDateText(s.DateFinP, aCtx)});
}

// The values collected, never more than the array holds.
int CollectedCount(const TSimulPlot& s, const std::vector<double>& aValues) {
  return std::clamp<int>(s.NValAcc, 0, static_cast<int>(aValues.size()));
}

double LargestOf(const std::vector<double>& aValues, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i)
    if (std::isfinite(aValues[static_cast<size_t>(i)])) m = std::max(m, aValues[static_cast<size_t>(i)]);
  return m;
}

void SetChannel(TPlotCourbe& p, int c, int n) {
  p.NPlotVal[static_cast<size_t>(c)] = n;
  p.XPl[static_cast<size_t>(c)].assign(static_cast<size_t>(n), 0.0f);
  p.YPl[static_cast<size_t>(c)].assign(static_cast<size_t>(n), 0.0f);
}

void ClearChannels(TPlotCourbe& p) {
  for (int c = 1; c <= 5; ++c) {
    p.NPlotVal[static_cast<size_t>(c)] = 0;
    p.XPl[static_cast<size_t>(c)].clear();
    p.YPl[static_cast<size_t>(c)].clear();
    p.TitC[static_cast<size_t>(c)].clear();
  }
}

}  // namespace

// ---- Standard plot ----

TStandardPlot::TStandardPlot(tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {}

TStandardPlot::TStandardPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNVal1, int aNVal2, int aNCurves)
    : TPlotCourbe(aPlotMode, true) {
  NCurves = aNCurves >= 2 && aNCurves <= 5 ? aNCurves : 1;
  if (aPlotMode == tPlotMode::pmForm) FormCaption = aTitle;
  int reserved = 0;
  if (aNVal1 > 0) {
    NPlotVal[1] = aNVal1;
    reserved |= 1;
  }
  if (aNVal2 > 0) {
    NPlotVal[2] = aNVal2;
    reserved |= 2;
  }
  if (NCurves > 1)
    for (int c = 1; c <= NCurves; ++c) {
      NPlotVal[static_cast<size_t>(c)] = std::max(aNVal1, 0);
      reserved |= 1 << (c - 1);
    }
  GetMemVal(reserved);
  for (size_t c = 1; c <= 5; ++c) {
    CurveType[c] = tCurveType::ctNone;
    StyleLig[c] = 0;
    LineFmts[c] = TLineFmt::lfSingle;
    StylePts[c] = 1;
    ColorCourbe[c] = kClBlack;
  }
  // A count outside 1..5 leaves its one curve black.
  if (aNCurves == 1) ColorCourbe[1] = ColorPlotPr(1, 1);
  else if (NCurves > 1)
    for (int c = 1; c <= NCurves; ++c) ColorCourbe[static_cast<size_t>(c)] = ColorPlotPr(c, 1);
}

void TStandardPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  SetUpAxes();
  if (TitleSize > 0) TextTit1.Size = TitleSize;
  // The legend block is sized by NCurves: counted from the channels the caller filled, since a caller that fills
  // fewer channels than it reserved would otherwise get empty legend lines and bars a slot too narrow.
  NCurves = 0;
  for (int c = 1; c <= 5; ++c) NCurves += NPlotVal[static_cast<size_t>(c)] > 0 ? 1 : 0;
  const auto scaled = [](const TPlotAxe& a, tAxeType aLin, tAxeType aLog) {
    return a.AxeType() == aLin || a.AxeType() == aLog;
  };
  const int upDown = (scaled(*AxeX, tAxeType::atHoriz, tAxeType::atLogHor) ? 0x01 : 0) |
                     (scaled(*AxeY, tAxeType::atVert, tAxeType::atLogVert) ? 0x02 : 0);
  LastFrameError = DrawFrame(upDown, true, true, true, true, false);
  // Clipped to the frame: once the scale buttons narrow an axis, the curves would otherwise run over the margins
  // and the titles.
  ClipAxes = 15;
  for (int c = 1; c <= 5; ++c) {
    const size_t k = static_cast<size_t>(c);
    if (NPlotVal[k] <= 0 || CurveType[k] == tCurveType::ctNone) continue;
    DrawValues(c, CurveType[k], LineFmts[k], StylePts[k], ColorCourbe[k]);
  }
  ClipAxes = 0;
}

// ---- Standard plot of content ----

TContentStandardPlot::TContentStandardPlot(const TCurveSetContent& aContent, tPlotMode aPlotMode)
    : TStandardPlot(aPlotMode) {
  SetContent(aContent);
}

void TContentStandardPlot::SetContent(const TCurveSetContent& aContent) {
  AxisX = aContent.AxisX;
  AxisY = aContent.AxisY;
  Tit1.clear();
  if (!aContent.TitleLines.empty()) Tit1 = aContent.TitleLines[0];
  std::string second = aContent.TitleLines.size() > 1 ? aContent.TitleLines[1] : std::string();
  for (const std::string& line : aContent.ColumnLines) second += (second.empty() ? "" : "   ") + line;
  // Under the legend, the column is written at the paint (the legend's place is only known then).
  fColumnUnderLegend.clear();
  if (aContent.ColumnUnderLegend) {
    fColumnUnderLegend = aContent.ColumnLines;
    second = aContent.TitleLines.size() > 1 ? aContent.TitleLines[1] : std::string();
  }
  Tit2 = second;
  TitleSize = aContent.TitleSize;
  fLegendPlace = aContent.LegendPlace;
  if (!fLegendPlace && fLegendApplied) {
    TitCDY = fSavedTitCDY;
    LegendPlacedByPlot = fSavedLegendPlaced;
    TextTitC.InitT = fSavedTitCInit;
    fLegendApplied = false;
  }
  if (aContent.BarWidth > 0) LargBin = aContent.BarWidth;
  const bool inBins = aContent.Bins.has_value();
  for (size_t k = 1; k <= 5; ++k) {
    CurveType[k] = tCurveType::ctNone;
    NPlotVal[k] = 0;
    XShift[k] = 0;
    ColorBin[k].clear();
  }
  // Every bar stands centred on its value, LargBin of its channel's step wide. The engine places channel c's bars
  // from DebBins[c] to DebBins[c + 1] beside the value, the channels side by side: each channel's values are
  // moved back by the middle of its slot, so that its bars come back over them.
  DebBins[1] = 0;
  size_t c = 0;
  for (const TContentChannel& ch : aContent.Channels) {
    if (++c > 5) break;
    const bool bars = ch.Kind == TContentCurveKind::ckHisto;
    const double dx = ch.Points.size() >= 2 ? ch.Points[1].X - ch.Points[0].X : 1;
    const double width = bars ? (LargBin > 0 ? LargBin * dx : dx) : 0;
    DebBins[c + 1] = DebBins[c] + width;
    // Bars laid in bins stand where the engine's bins put them about their value.
    const double shift = bars && !inBins ? DebBins[c] + width / 2 : 0;
    XShift[c] = shift;
    XPl[c].resize(ch.Points.size());
    YPl[c].resize(ch.Points.size());
    ResInterne |= static_cast<uint8_t>(1u << (c - 1));
    for (const TContentPoint& p : ch.Points) (void)AddValue(static_cast<int>(c), p.X - shift, p.Y);
    LineFmts[c] = LineFmtOfContent(ch.Line);
    StylePts[c] = ch.PointStyle;
    switch (ch.Kind) {
      case TContentCurveKind::ckSteps: CurveType[c] = tCurveType::ctPaliers; break;
      case TContentCurveKind::ckHisto: CurveType[c] = tCurveType::ctHisto; break;
      default: CurveType[c] = tCurveType::ctCurve; break;
    }
    // Points alone: a channel of points, or one drawn without a line.
    if (ch.Kind == TContentCurveKind::ckPoints || ch.Line == TContentLine::clNone) {
      CurveType[c] = tCurveType::ctPoints;
      if (LineFmts[c] == TLineFmt::lfNone) LineFmts[c] = TLineFmt::lfSingle;
      if (StylePts[c] <= 0) StylePts[c] = 1;
    }
    ColorCourbe[c] = ch.Color;
    if (bars) ColorBin[c].assign(ch.BarColors.begin(), ch.BarColors.end());
    TitC[c] = ch.Title;
  }
  for (size_t k = c + 1; k <= 5; ++k) TitC[k].clear();
  if (inBins) {
    // The bins' places from the bar channels alone, as the report lays them.
    std::array<int, 6> counts = NPlotVal;
    for (size_t k = 1; k <= 5; ++k)
      if (CurveType[k] != tCurveType::ctHisto) NPlotVal[k] = 0;
    const TCurveSetContent::TBins& b = *aContent.Bins;
    SetDebBin(1, b.TotalWidth, b.NBins, b.FirstBin, b.WidthFrac);
    SetDebBinShift(b.Shift);
    NPlotVal = counts;
  } else {
    // The bars' slots as set above, whatever the curve count (the engine narrows them by a fraction otherwise).
    BinWithFrac = 1;
  }
}

void TContentStandardPlot::Paint() {
  TStandardPlot::Paint();
  if (!Canvas || !AxeX || fColumnUnderLegend.empty()) return;
  // From the curve titles' texts, on the line after the last title, as the report writes it.
  TStyleText col;
  col.Size = 9;
  col.PosHor = 0;
  const double x = TextTitC.X + TitCL + TitCDX;
  double y = MargeY + CadreY - (NCurves + 1) * TitCDY;
  for (const std::string& line : fColumnUnderLegend) {
    TextOutmm(std::max(x, 1e-3), std::max(y, 1e-3), line, col);
    y -= TitCDY;
  }
}

void TContentStandardPlot::SetUpAxes() {
  // The caller's page first: a time axis is graded over the frame it is laid on.
  if (PageLayout) {
    MargeX = PageLayout->MargeX;
    MargeY = PageLayout->MargeY;
    CadreX = PageX - PageLayout->RightInset;
    CadreY = PageY - PageLayout->BottomInset;
    AxeX->SetCadre();
    AxeY->SetCadre();
  }
  // A time axis of the content labelled in its dates (the months of a monthly plot); other bounds kept as they are
  // (fixed) or graded from (searched no further in the channels).
  const auto setUp = [](TPlotAxe& bAxe, const TContentAxis& a, bool aVertical) {
    bAxe.Title = a.Title;
    bAxe.GradStyle.Dir = a.GradDir;
    if (SetContentTimeAxis(bAxe, a)) return;
    // A content of plain values after one of dates reads on a plain axis again.
    if (AxeIsTime(bAxe.AxeType())) bAxe.SetAxeType(aVertical ? tAxeType::atVert : tAxeType::atHoriz);
    if (a.Fixed) {
      SetFixedContentAxis(bAxe, a);
    } else {
      bAxe.ValMin = a.ValMin;
      bAxe.ValMax = a.ValMax;
      bAxe.ValExtMin = a.ExtMin;
      bAxe.ValExtMax = a.ExtMax;
      bAxe.SetAxe = saValLow | saValUp | saValDiv | saSubDiv;
    }
  };
  setUp(*AxeX, AxisX, false);
  setUp(*AxeY, AxisY, true);
  if (!fLegendPlace) return;
  // The content's place of the curve titles, kept by the frame.
  if (!fLegendApplied) {
    fSavedTitCDY = TitCDY;
    fSavedLegendPlaced = LegendPlacedByPlot;
    fSavedTitCInit = TextTitC.InitT;
    fLegendApplied = true;
  }
  const TContentLegendPlace& p = *fLegendPlace;
  TextTitC.InitT = false;
  TextTitC.X = p.XPage * PageX + (p.XFromMarge ? MargeX : 0) + p.XFrame * CadreX + p.XMm;
  TextTitC.Y = p.YPage * PageY + (p.YFromMarge ? MargeY : 0) + (p.YFromFrameEnd ? CadreY : 0) + p.YMm;
  TitCDY = p.StepMm;
  LegendPlacedByPlot = true;
}

// ---- Histogram plot ----

THistoPlot::THistoPlot(const THistogramme& aHisto, tPlotMode aPlotMode, const std::string& aTitle)
    : TPlotCourbe(aPlotMode, true) {
  Histo.CopyInst(aHisto);
  if (aPlotMode == tPlotMode::pmForm) FormCaption = aTitle;
  YDebPalier = YFinPalier = true;
}

void THistoPlot::FillChannel() {
  const int nCan = std::min<int>(Histo.NCan, static_cast<int>(Histo.Accum.size()));
  const bool cumul = (Option & kHistoCumulFromTop) != 0;
  auto bin = [this](int i) { return Histo.Accum[static_cast<size_t>(i - 1)]; };
  int last = nCan, first = 1;
  // An end is trimmed only when nothing fell beyond it: the bars then still lead up to the outside hits.
  if ((Option & kHistoDropEmptyTop) != 0 && Histo.AccSup < 1e-9)
    while (last > 1 && bin(last) < 1e-9) --last;
  if ((Option & kHistoDropEmptyBottom) != 0 && !cumul && Histo.AccInf < 1e-9)
    while (first < last - 1 && bin(first) < 1e-9) ++first;
  const int n = nCan > 0 ? last - first + 1 : 0;
  SetChannel(*this, 1, n);
  double above = 0;
  for (int i = last; i >= first && n > 0; --i) {
    double v = bin(i);
    if (cumul) {
      v += above;
      above = v;
    }
    const double x = Histo.XInf + Histo.XPas * (i - 1);
    XPl[1][static_cast<size_t>(i - first)] = static_cast<float>(x);
    YPl[1][static_cast<size_t>(i - first)] =
        static_cast<float>((Option & kHistoWeightByCentre) != 0 ? v * (x + Histo.XPas / 2) : v);
  }
  // Each bar spans its bin.
  DebBins[1] = 0;
  DebBins[2] = Histo.XPas;
  BinWithFrac = 1;
}

void THistoPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  if (TitleSize > 0) TextTit1.Size = TitleSize;
  FillChannel();
  const int n = NPlotVal[1];
  AxeX->SetAxeType(tAxeType::atHoriz);
  if (n > 0) {
    AxeX->ValMin = XPl[1][0];
    AxeX->ValMax = XPl[1][static_cast<size_t>(n - 1)] + Histo.XPas;
  }
  // A bound the caller fixed stays (the results window fits the X axis past the inverters' clipped bins); the
  // others follow the bins.
  const auto fixed = static_cast<uint8_t>(~AxeX->SetAxe & (saValLow | saValUp));
  AxeX->SetAxe = static_cast<uint8_t>((saValLow | saValUp | saValDiv | saSubDiv) & ~fixed);
  // Bars stand on zero.
  AxeY->ValMin = 0;
  AxeY->SetAxe &= static_cast<uint8_t>(~saMinVal);
  NCurves = TitC[1].empty() ? 0 : 1;
  LastFrameError = DrawFrame(0x03, true, true, true, true, false);  // scale buttons on X and Y
  // A tail histogram falls to the right: its caption and statistics start at the middle of the page.
  if ((Option & kHistoCumulFromTop) != 0) TextTitC.X = PageX / 2;
  // A bin above the scale (an outstanding one, see the painter) stops at the top of the frame; its value is
  // written beside it, so that the reader sees the bar is cut.
  std::vector<std::pair<double, double>> cut;  // bin's lower edge, value
  for (int i = 0; i < n; ++i) {
    float& y = YPl[1][static_cast<size_t>(i)];
    if (y > AxeY->ValUp) cut.emplace_back(XPl[1][static_cast<size_t>(i)], y);
    y = std::min<float>(y, AxeY->ValUp);
  }
  ClipAxes = 15;
  // Filled bars rather than a black step line: an outstanding bin is cut at the frame's top with its value written
  // beside it (the results window fits the axis on the regular bins), which a step line would cross unmarked. The
  // channel (a few dozen values, freed with the plot) stays after the paint, so the bins drawn can be read back.
  DrawValues(1, tCurveType::ctHisto, TLineFmt::lfSingle, static_cast<int>(TBrushStyle::bsSolid), kBarColor);
  ClipAxes = 0;
  TStyleText cutStyle = TextTitC;
  cutStyle.PosHor = 2;
  cutStyle.PosVer = 2;
  for (const auto& [x, y] : cut)
    TextOutmm(AxeX->ValObj(x) - 1, AxeY->ValObj(AxeY->ValUp) - 1, "\u2191 " + ReStrCompact(y, 0), cutStyle);
  // The statistics under the caption, one line every 6 mm.
  TextTitC.PosHor = 0;
  TextTitC.PosVer = 1;
  for (const std::string& line : StatisticsLines()) {
    TextOutmm(TextTitC.X, TextTitC.Y, line, TextTitC);
    TextTitC.Y -= 6;
  }
}

std::vector<std::string> THistoPlot::StatisticsLines() {
  std::vector<std::string> lines;
  if ((Option & (kHistoShowCounts | kHistoShowMeanRms)) == 0) return lines;
  Histo.Statistiques();
  if ((Option & kHistoShowCounts) != 0) {
    lines.push_back(T("XXHits", {IntStr(Histo.NAcc)}, toCapital) + ", " + T("XXInTheLimits", {IntStr(Histo.NAccLim)}) +
                    ", " + T("WeightedTotal", toCapital) + " = " + ReStr(Histo.SPoids, 0, 1));
    if (Histo.AccInf > 0 || Histo.AccSup > 0)
      lines.push_back(T("HitsOut", toCapital) + " : " + T("XXInf", {ReStr(Histo.AccInf, 0, 1)}) + " " + T("And") +
                      " " + T("XXSup", {ReStr(Histo.AccSup, 0, 1)}));
  }
  if ((Option & kHistoShowMeanRms) != 0) {
    const auto decimals = static_cast<uint8_t>(std::clamp(NDMax, 0, 15));
    lines.push_back(T("MeanValue", toCapital) + " = " + ReStrCompact(Histo.Moyenne, decimals) + " " + T("And") + " " +
                    T("RMS", toCapital) + " = " + T("XXInTheLimits", {ReStrCompact(Histo.Sigma, decimals)}));
  }
  return lines;
}

// ---- Painters ----

void PaintTimeEvolution(const TSimulPlot& s, TStandardPlot& p, const TSimulPlotPaintContext& /*aCtx*/) {
  if (!p.AxeX) p.InitDimPlot();
  ClearChannels(p);
  const tVarAcc acc = s.VarAccP == vaDay ? vaDay : vaHour;
  auto step = [acc](TDate& d) {
    if (acc == vaDay) TDateAddDays(d, 1);
    else TDateAddHours(d, 1);
  };
  // The axis ends one step after the last value's date.
  TDate end = s.DateFinP;
  step(end);
  TPlotAxe& axis = *p.AxeX;
  (void)axis.SetAxeTime(acc == vaHour ? tAxeType::atHours : tAxeType::atDays, s.DateDebP, end, true);
  // A long period is shown by months: the axis ends with the month of the last value, not one month further.
  if (axis.AxeType() == tAxeType::atMonths) axis.ValUp = std::max(axis.ValLow + 1, std::ceil(axis.ValMax - 1e-6));
  const int n = CollectedCount(s, s.ValY);
  tUnitsAff aff;
  UnitsAffByThresholds(aff, LargestOf(s.ValY, n), s.UnitY, 50, 500, 5000, 50000, 500000, 5000000);
  SetChannel(p, 1, n);
  TDate d = s.DateDebP;
  for (int i = 1; i <= n; ++i) {
    p.XPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(axis.ValSujDate(d, acc));
    p.YPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(s.GetYVal(i) * aff.Mult);
    step(d);
  }
  p.CurveType[1] = tCurveType::ctPaliers;
  p.TitleSize = 20;
  p.Tit1 = s.Comment;
  p.AxeY->Title = aff.UName;
  p.TitC[1] = s.VarNameY();
}

void PaintScatterPlot(const TSimulPlot& s, TStandardPlot& p, const TSimulPlotPaintContext& aCtx) {
  if (!p.AxeX) p.InitDimPlot();
  ClearChannels(p);
  p.AxeX->SetAxeType(tAxeType::atHoriz);
  p.AxeX->SetAxe = kSetAxeAll;
  const int n = std::min(CollectedCount(s, s.ValX), CollectedCount(s, s.ValY));
  tUnitsAff aff;
  UnitsAffByThresholds(aff, LargestOf(s.ValY, n), s.UnitY, 20, 200, 2000, 20000, 200000, 2000000);
  SetChannel(p, 1, n);
  bool negative = false;
  for (int i = 1; i <= n; ++i) {
    p.XPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(s.GetXVal(i));
    p.YPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(s.GetYVal(i) * aff.Mult);
    negative = negative || p.YPl[1][static_cast<size_t>(i - 1)] < 0;
  }
  // Energies, volumes and flows stand on zero, as the variable plots' axes do: a stand-alone system that met its
  // load every day gives one value, whose range alone is empty (an axis of one unit above it, said to hold no
  // data). A temperature keeps the range of its values.
  if (!negative && TUnits::Kind(s.UnitY) != tUnitVarType::vtTemper) {
    // The range is given whole (an empty one would be searched again from the values).
    p.AxeY->ValMin = 0;
    p.AxeY->ValMax = LargestOf(s.ValY, n) * aff.Mult;
    p.AxeY->SetAxe = static_cast<uint8_t>(p.AxeY->SetAxe & ~saMinVal);
    // Points at the top of their range stay off the frame's line.
    p.AxeY->ValExtMax = 0.05;
  }
  p.RayonPt = 0.6;
  p.StylePts[1] = 11;
  p.CurveType[1] = tCurveType::ctPoints;
  p.TitleSize = 20;
  p.Tit1 = s.Comment;
  p.AxeX->Title = s.VarNameX() + " [" + TUnits::UName(s.UnitX) + "]";
  p.AxeY->Title = s.VarNameY() + " [" + aff.UName + "]";
  p.TitC[1] = ValuesFromTo(s, aCtx);
  if (s.PlotDefault == tPlotDefault::pdTArrayvsGlobEff) {
    // The standard test conditions as a reference point.
    p.TitC[2] = T("STC");
    SetChannel(p, 2, 1);
    p.CurveType[2] = tCurveType::ctPoints;
    p.StylePts[2] = 1;
    p.ColorCourbe[2] = kClRed;
    p.XPl[2][0] = 1000;
    p.YPl[2][0] = 25;
  }
}

void PaintHistoPlot(const TSimulPlot& s, THistoPlot& p, const TSimulPlotPaintContext& aCtx) {
  if (!s.Histo) return;
  if (!p.AxeX) p.InitDimPlot();
  ClearChannels(p);
  const bool cumul = s.PlotType == tPlotType::ptHistoClass;
  p.Option = kHistoDropEmptyTop | kHistoDropEmptyBottom | (cumul ? kHistoCumulFromTop : 0);
  p.TitleSize = 20;
  p.Tit1 = s.Comment;
  p.TitC[1] = ValuesFromTo(s, aCtx);
  double m = cumul ? s.Histo->SumBins() : s.Histo->YMaxValue();
  if (!cumul && (s.VarY == viEArray || s.VarY == viEOutInv || s.VarY == viE_Grid || s.VarY == viE_Avail)) {
    // A peak at the array's limit would flatten the rest of an energy distribution: the scale is set on the
    // next maximum standing apart from it.
    const RealI sec = s.Histo->SecundaryMaxValue(1.5);
    if (sec.I != 0) m = sec.R;
  }
  tUnitsAff aff;
  UnitsAffByThresholds(aff, m, uikWh, 10, 100, 1000, 10000, 100000, 1000000);
  // A weight in another unit than an energy keeps its own unit name while it is not scaled.
  std::string unitName = aff.UName;
  if (std::fabs(aff.Mult - 1) < 1e-12 && s.UnitY != uiNone && s.UnitY != uikWh && s.UnitY != uiHour &&
      s.UnitY != uiDay)
    unitName = TUnits::UName(s.UnitY);
  // The plot shows a scaled copy; the simulation plot keeps its values.
  p.Histo.CopyInst(*s.Histo);
  p.Histo.MultYValues(aff.Mult);
  p.AxeY->ValMax = m * aff.Mult;
  // Headroom over the highest bar kept (or the one the scale is set on), so that no bar ends on the frame.
  p.AxeY->ValExtMax = 0.07;
  p.AxeY->SetAxe = static_cast<uint8_t>(kSetAxeAll & ~saMaxVal);
  p.AxeX->Title = s.VarNameX() + " " + TUnits::UName(s.UnitX, true);
  if (cumul) {
    p.AxeY->Title = T("Cumulated") + " " + s.VarNameY() + " [" + unitName + "]";
  } else {
    const std::string cls = T("ClassOfXX", {ReStrCompact(s.BinLarg, 2) + " " + TUnits::UName(s.UnitX)});
    if (s.VarY != viNone) p.AxeY->Title = s.VarNameY() + " [" + unitName + " / " + cls + "]";
    else p.AxeY->Title = s.VarNameY() + " / " + cls;
  }
}

std::unique_ptr<TPlotCourbe> MakeSimulPlotPicture(const TSimulPlot& s, const TSimulPlotPaintContext& aCtx,
                                                  tPlotMode aPlotMode) {
  switch (s.PlotType) {
    case tPlotType::ptTimeEvol:
    case tPlotType::ptScatter: {
      if (s.NValAcc <= 0) return nullptr;
      auto p = std::make_unique<TStandardPlot>(aPlotMode);
      if (s.PlotType == tPlotType::ptTimeEvol) PaintTimeEvolution(s, *p, aCtx);
      else PaintScatterPlot(s, *p, aCtx);
      return p;
    }
    case tPlotType::ptHisto:
    case tPlotType::ptHistoClass: {
      if (!s.Histo) return nullptr;
      auto p = std::make_unique<THistoPlot>(*s.Histo, aPlotMode);
      PaintHistoPlot(s, *p, aCtx);
      return p;
    }
    default: return nullptr;
  }
}

std::unique_ptr<TPlotCourbe> PredefGraphPlot(const TSimulPlot& s, double aWidthMm, const TSimulPlotPaintContext& aCtx,
                                             tPlotMode aPlotMode) {
  std::unique_ptr<TPlotCourbe> p = MakeSimulPlotPicture(s, aCtx, aPlotMode);
  if (p) SetPredefGraphLayout(*p, aWidthMm);
  return p;
}

void SetPredefGraphLayout(TPlotCourbe& bPlot, double aWidthMm) {
  // A plot not painted yet has no axes: they are made (without a canvas) to take their title sizes.
  if (bPlot.AxeX == nullptr || bPlot.AxeY == nullptr) bPlot.InitDimPlot();
  bPlot.Tit1.clear();
  bPlot.AxeX->TitleStyle.Size = 12;
  bPlot.AxeY->TitleStyle.Size = 14;
  bPlot.PageX = std::max(aWidthMm - 4, 1.0);
  bPlot.PageY = bPlot.PageX / kPredefGraphAspect;
  bPlot.AspectRatio = 0;
}

}  // namespace tarvik
