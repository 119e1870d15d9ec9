/*
 * Draws up to five channels of values in a framed plot as curves, dots, steps, bars or filled
 * areas, with a legend, a fitted line and mouse editing. Each channel from 1 to 5 has its X and Y
 * arrays and a count in NPlotVal that says how many entries are in use. Values come in one by one
 * or from a profile, and DrawValues converts them through the axes and draws them. Paint has to
 * run first, since it prepares the axes and the text positions. Each legend entry then moves the
 * shared position TextTitC for the next one.
 */
#include "plot/engine/curve_plot.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {
bool IsBarKind(tCurveType t) {
  return t == tCurveType::ctHistoCumul || t == tCurveType::ctHisto || t == tCurveType::ctHistoNeg ||
         t == tCurveType::ctFill;
}
// This is a range test on the order of the enumeration: a kind placed between ctPoints and
// ctPtsFitWgh counts as a point kind.
bool IsPointKind(tCurveType t) { return t >= tCurveType::ctPoints && t <= tCurveType::ctPtsFitWgh; }
// The two fitted kinds are point kinds as well, so their legend entry shows both a dot and a line.
bool IsLineKind(tCurveType t) {
  return t == tCurveType::ctCurve || t == tCurveType::ctPtsFitLin || t == tCurveType::ctPtsFitWgh ||
         t == tCurveType::ctPaliers;
}
bool ValidChannel(int c) { return c >= 1 && c <= 5; }
// For bars the point format argument carries the brush style; a value outside 0 to 7 fills solid.
TBrushStyle BrushOf(int style) {
  return style >= 0 && style <= 7 ? static_cast<TBrushStyle>(style) : TBrushStyle::bsSolid;
}
}  // namespace

TPlotCourbe::TPlotCourbe(tPlotMode aPlotMode, bool aDisplayErrors) : TPlot(aPlotMode, aDisplayErrors) {}

void TPlotCourbe::Paint() {
  TPlot::Paint();
  if (PlotMode == tPlotMode::pmForm || !AxeX) InitDimPlot();
  InitTextes();
  // Collecting values as text with ClipBEnable at 1 lasts until the next Paint, which also empties
  // the buffer. A higher value is left alone here, and the buffer with it.
  if (ClipBEnable == 1) {
    ClipBEnable = 0;
    BufClipB.clear();
  }
  if (Canvas) {
    Canvas->Pen = {kClBlack, Scaling > 1 ? RoundEven(Scaling) : 1, TPenStyle::psSolid};
    if (ClearFond) ClearClient(PlotSettings().PlotBackColor);
  }
}

// Bit i - 1 of resInt stands for channel i, so 5 sizes channels 1 and 3. The sizes are taken from
// NPlotVal, which must therefore be set before. ResInterne collects the bits of the channels sized
// here.
void TPlotCourbe::GetMemVal(int resInt) {
  ResInterne |= static_cast<uint8_t>(resInt & 0x1F);
  for (int i = 1; i <= 5; ++i)
    if (resInt & (1 << (i - 1))) {
      const size_t n = static_cast<size_t>(std::max(NPlotVal[i], 0));
      XPl[i].resize(n);
      YPl[i].resize(n);
    }
}

// Acts only when one of the arrays is shorter than the count. Both then end with one common
// length, and added entries are 0 until filled.
void TPlotCourbe::CheckMemVal(int c) {
  if (!ValidChannel(c)) return;
  const size_t n = static_cast<size_t>(std::max(NPlotVal[c], 0));
  if (XPl[c].size() < n || YPl[c].size() < n) {
    XPl[c].resize(std::max(XPl[c].size(), n));
    YPl[c].resize(XPl[c].size());
    ResInterne |= static_cast<uint8_t>(1 << (c - 1));
  }
}

// A number outside 1 to 5 clears all five channels. Lengths and counts stay, so the counted points
// remain, with value 0.
void TPlotCourbe::RAZMemVal(int c) {
  for (int i = 1; i <= 5; ++i)
    if (!ValidChannel(c) || i == c) {
      std::fill(XPl[i].begin(), XPl[i].end(), 0.f);
      std::fill(YPl[i].begin(), YPl[i].end(), 0.f);
    }
}

// Appends only while there is room and never grows the arrays; a full channel returns its
// unchanged count. As GetMemVal sizes from NPlotVal, filling a channel from the start means
// setting the count, calling GetMemVal, putting the count back to 0 and then adding the values.
int TPlotCourbe::AddValue(int c, double x, double y) {
  if (!ValidChannel(c)) return 0;
  if (NPlotVal[c] < static_cast<int>(std::min(XPl[c].size(), YPl[c].size()))) {
    XPl[c][NPlotVal[c]] = static_cast<float>(x);
    YPl[c][NPlotVal[c]] = static_cast<float>(y);
    ++NPlotVal[c];
  }
  return NPlotVal[c];
}

// The array length stays fixed, so the last entry drops out, and NPlotVal is left for the caller
// to raise.
void TPlotCourbe::InsertValue(int c, int pos, double x, double y) {
  if (!ValidChannel(c) || pos < 0) return;
  const int len = static_cast<int>(std::min(XPl[c].size(), YPl[c].size()));
  if (pos >= len) return;
  // Runs from the end down so that each entry is copied on before it is overwritten.
  for (int k = len - 1; k > pos; --k) XPl[c][k] = XPl[c][k - 1], YPl[c][k] = YPl[c][k - 1];
  XPl[c][pos] = static_cast<float>(x);
  YPl[c][pos] = static_cast<float>(y);
}

void TPlotCourbe::FreeTextes() {
  Tit1.clear();
  Tit2.clear();
  for (auto& t : TitC) t.clear();
}

void TPlotCourbe::InitTextes() {
  // A custom legend position is set aside before the styles are initialised and put back
  // afterwards, separately for X and Y.
  if (NPaint < 2) {
    const double keepX = TextTitC.X, keepY = TextTitC.Y;
    InitStyleText(TextTitW);
    InitStyleText(TextTit1);
    InitStyleText(TextTit2);
    InitStyleText(TextTitC);
    InitStyleText(TextG);
    if (PosTitCX == TPosTitC::ptCustom) TextTitC.X = keepX;
    if (PosTitCY == TPosTitC::ptCustom) TextTitC.Y = keepY;
    TitCL = 8, TitCDX = 2, TitCDY = 4;
  }
  // Positions are computed only for styles whose InitT is set; with it cleared, a style keeps the
  // placement it has.
  if (TextTitW.InitT) TextTitW.X = PageX / 2, TextTitW.Y = 15, TextTitW.Gras = true;
  if (TextTit1.InitT) TextTit1.X = PageX / 2, TextTit1.Y = PageY - 4, TextTit1.Size = 13, TextTit1.Gras = true;
  if (TextTit2.InitT)
    TextTit2.X = PageX / 2, TextTit2.Y = MargeY + CadreY + 2.5, TextTit2.Size = 11, TextTit2.Gras = true;
  if (TextTitC.InitT) {
    if (PosTitCX == TPosTitC::ptRight) {
      // The legend is as wide as its widest entry, 40 mm at least. A 30 mm title with the 8 mm
      // sample and 2 mm gap needs 30 + 3.5 + 8 + 2 = 43.5 mm, and X then lies that far left of the
      // frame's right edge.
      double w = 40;
      for (int i = 1; i <= std::clamp(NCurves, 0, 5); ++i)
        w = std::max(w, LargTextmm(TitC[i], TextTitC) + 3.5 + TitCL + TitCDX);
      TextTitC.X = MargeX + CadreX - w;
    } else if (PosTitCX != TPosTitC::ptCustom) {
      TextTitC.X = MargeX + 3.5;
    }
    // Placed low, the first entry starts one step per curve above the frame's bottom: three curves
    // at 4 mm start at 12 mm and, going down, end at 4 mm.
    if (PosTitCY == TPosTitC::ptLow) TextTitC.Y = MargeY + TitCDY * (NCurves >= 1 && NCurves <= 5 ? NCurves : 5);
    else if (PosTitCY != TPosTitC::ptCustom) TextTitC.Y = MargeY + CadreY - 5;
    TextTitC.PosHor = 0;
  }
  if (TextG.InitT) TextG.PosHor = 0;
  ColorFondText = 1;
}

// Divides the width of one bar group among the channels that hold points, so the counts must be
// set before. With aDX 1, aLargTot 0.8, channels 1 and 2 filled, aNBinTot 0 and aNoBinDeb 1, each
// bar is 0.4 wide and the edges are 0.1, 0.5 and 0.9. An empty channel gets width 0. When no
// channel holds points, the former edges stay.
void TPlotCourbe::SetDebBin(double aDX, double aLargTot, int aNBinTot, int aNoBinDeb, double aBinWidthFrac) {
  int n = aNBinTot;
  if (n == 0)
    for (int i = 1; i <= 5; ++i) n += NPlotVal[i] != 0 ? 1 : 0;
  if (n <= 0) return;
  const double w = aDX * aLargTot / n;
  DebBins[1] = aDX * (1 - aLargTot) / 2 + (aNoBinDeb - 1) * w;
  for (int i = 1; i <= 5; ++i) DebBins[i + 1] = DebBins[i] + (NPlotVal[i] != 0 ? w : 0);
  BinWithFrac = aBinWidthFrac;
}

void TPlotCourbe::SetDebBinShift(double s) {
  for (int i = 1; i <= 6; ++i) DebBins[i] += s;
}

// Places a text away from the curve, judging by its first and last values against the middle of
// the Y axis. Option 1 goes to the bottom when the curve starts high. Option 2 centres the text at
// the top when both ends are high, and goes to the bottom when the curve starts high and ends low.
// Otherwise the text stands at the top left.
void TPlotCourbe::ChoixPosTexte(int opt, int noV, int nText, double largText, TStyleText& style) {
  if (!ValidChannel(noV) || !AxeY) return;
  const double ymid = (AxeY->ValLow + AxeY->ValUp) / 2;
  bool centre = false, bottom = false;
  const int n = std::min<int>(NPlotVal[noV], static_cast<int>(YPl[noV].size()));
  if (n > 0) {
    const double first = YPl[noV][0], last = YPl[noV][n - 1];
    if (opt == 1 && first > ymid) bottom = true;
    if (opt == 2) {
      if (first > ymid && last > ymid) centre = true;
      else if (first > ymid && last < ymid) bottom = true;
    }
  }
  if (!style.InitT) return;
  style.X = centre ? MargeX + (CadreX - largText) / 2 : MargeX + 4;
  // At the bottom, nText lines need as many steps: three lines at 4 mm begin 12 mm above the
  // frame's lower edge.
  style.Y = bottom ? MargeY + nText * TitCDY : MargeY + CadreY - 5;
}

void TPlotCourbe::DrawLabel(int c, tCurveType kind, TLineFmt fmt, int pointFmt, TPlotColor color) {
  // Without a title the legend position stays where it is, so untitled curves leave no gap.
  if (!ValidChannel(c) || TitC[c].empty() || !Canvas) return;
  const double x = TextTitC.X, y = TextTitC.Y;
  const TLineFmtRec rec = GetLineFmtRec(fmt);
  // The legend is never clipped to the frame: it may stand above it.
  const uint8_t clip = ClipAxes;
  ClipAxes = 0;
  {
    TCanvasSaver save(Canvas);
    Canvas->Pen.Color = color;
    Canvas->Pen.Width = std::max(rec.WidthPix, 1);
    if (IsBarKind(kind)) Canvas->Brush = {color, BrushOf(pointFmt)};
    if (IsPointKind(kind)) DrawDotObj(pointFmt, rec.WidthPix, x + 3, y, RayonPt, 0, 0, 0, 0, 0);
    if (IsLineKind(kind) && TitCL > 0) {
      const double xs[2] = {x, x + TitCL}, ys[2] = {y, y};
      DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, true, rec, 1, 0);
    }
    // TitCL and TitCDY are in mm and DimPixX is the size of a pixel in mm: 8 mm at 0.25 gives a
    // sample 32 pixels wide.
    if (IsBarKind(kind) && kind != tCurveType::ctFill) {
      const int px = XPix(x), py = YPix(y - 0.4 * TitCDY);
      Canvas->FillRect(px, py - RoundEven(TitCDY / DimPixX), px + RoundEven(TitCL / DimPixX), py);
    }
  }
  ClipAxes = clip;
  TextTitC.PosHor = 0;
  TextTitC.PosVer = 1;
  TextOutmm(x + TitCL + TitCDX, y, TitC[c], TextTitC);
  // Stacked bars write their entries upwards, in the order in which the bars pile up, and the
  // other kinds go down. A fill does not move the position.
  if (kind == tCurveType::ctHistoCumul) TextTitC.Y = y + TitCDY;
  else if (kind != tCurveType::ctFill) TextTitC.Y = y - TitCDY;
}

// Only channels with both a title and points count as lines. Titles are measured in the legend's
// style, so that style must be ready before the call.
TFrameLegend TPlotCourbe::FrameLegend() {
  TFrameLegend g;
  double w = 0;
  for (int i = 1; i <= 5; ++i)
    if (!TitC[i].empty() && NPlotVal[i] > 0) {
      ++g.NLines;
      w = std::max(w, LargTextmm(TitC[i], TextTitC));
    }
  g.Width = TitCL + TitCDX + w;
  g.LineStep = TitCDY;
  return g;
}

// The points go out in axis values as stored, not in mm, with one path for each channel that has
// points.
void TPlotCourbe::FrameObstacles(TFrameObstacles& o) {
  for (int i = 1; i <= 5; ++i) {
    const int n = std::min<int>(NPlotVal[i], static_cast<int>(std::min(XPl[i].size(), YPl[i].size())));
    if (n <= 0) continue;
    TFrameObstacles::TPath& path = o.Paths.emplace_back();
    path.Points.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) path.Points.push_back({XPl[i][k], YPl[i][k]});
  }
}

int TPlotCourbe::ShowPlot(const std::string& aTitle) {
  if (!aTitle.empty()) Tit1 = aTitle;
  return 0;
}

// Turns each value into two points, one at the former level and one at its own, so that a level
// holds from its X to the next. X 0, 1, 3 with Y 2, 5, 4 and both flags off give (0,2) (0,2) (1,2)
// (1,5) (3,5) (3,4) (5,4) (5,4). YDebPalier and YFinPalier make the outline start and end at the
// axis's low value instead.
void TPlotCourbe::StepPoints(int c, std::vector<double>& x, std::vector<double>& y) const {
  x.clear(), y.clear();
  if (!ValidChannel(c)) return;
  const int n = std::min<int>(NPlotVal[c], static_cast<int>(std::min(XPl[c].size(), YPl[c].size())));
  if (n < 2) return;
  const double yLow = AxeY ? AxeY->ValLow : 0;
  for (int i = 0; i < n; ++i) {
    x.push_back(XPl[c][i]);
    y.push_back(i == 0 ? (YDebPalier ? yLow : YPl[c][0]) : YPl[c][i - 1]);
    x.push_back(XPl[c][i]);
    y.push_back(YPl[c][i]);
  }
  // The last level has no next X, so it is given the width of the interval before it: 2 x 3 - 1 =
  // 5 for X ending in 1, 3. This is why two values are the minimum.
  const double xe = 2.0 * XPl[c][n - 1] - XPl[c][n - 2];
  x.push_back(xe);
  y.push_back(YPl[c][n - 1]);
  x.push_back(xe);
  y.push_back(YFinPalier ? yLow : YPl[c][n - 1]);
}

void TPlotCourbe::DrawValues(int c, tCurveType kind, TLineFmt fmt, int stylePoint, TPlotColor color, int64_t colorNeg) {
  if (ErrPlot != 0 || !ValidChannel(c) || !Canvas || !AxeX || !AxeY) return;
  CheckMemVal(c);
  const int n = std::min<int>(NPlotVal[c], static_cast<int>(std::min(XPl[c].size(), YPl[c].size())));
  if (n <= 0) return;
  const std::vector<double> x(XPl[c].begin(), XPl[c].begin() + n), y(YPl[c].begin(), YPl[c].begin() + n);
  // Each step value costs two points: 8190 values make 2 x 8190 + 2 = 16382, and longer series are
  // drawn as a plain curve.
  if (kind == tCurveType::ctPaliers && n > 8190) kind = tCurveType::ctCurve;
  // A negative LargBin is a bar width in mm, so -3 gives 3 mm. A positive one is a fraction of the
  // distance between the first two points: 0.8 with points 10 mm apart gives 8 mm. A single point
  // has no distance, and a tenth of the frame's width stands in for it.
  double barW = -LargBin;
  if (kind == tCurveType::ctHistoCumul && LargBin > 0)
    barW = n >= 2 ? LargBin * (AxeX->ValObj(x[1]) - AxeX->ValObj(x[0])) : LargBin * CadreX / 10;
  // The legend entry is drawn before the clip below is set, as it may stand outside the frame.
  DrawLabel(c, kind, fmt, stylePoint, color);
  // Clipped to the frame, the values' symbols stay off the tick labels around it too (a point on the frame's edge
  // is cut there, not drawn over the labels).
  const bool clip = ClipAxes == 15;
  if (clip)
    Canvas->SetClip(XPix(MargeX, true), YPix(MargeY + CadreY, true), XPix(MargeX + CadreX, true) + 1,
                    YPix(MargeY, true) + 1);
  // With a semicolon as separator a curve's header reads Curve no;2;NPoints;10, followed by its
  // title and one row per point.
  if (ClipBEnable > 0) {
    const std::string sep(1, GetSeparCar());  // the thread's list separator, as the user's spreadsheet reads it
    BufClipB += "\r\nCurve no" + sep + std::to_string(c) + sep + "NPoints" + sep + std::to_string(n) + "\r\n" +
                TitC[c] + "\r\n";
    for (int i = 0; i < n; ++i) BufClipB += ReStr(x[i], 0, 4) + sep + ReStr(y[i], 0, 4) + sep + "\r\n";
  }
  {
  TCanvasSaver save(Canvas);
  const TLineFmtRec rec = GetLineFmtRec(fmt);
  Canvas->Pen = {color, std::max(rec.WidthPix, 1), TPenStyle::psSolid};
  if (IsBarKind(kind)) Canvas->Brush = {color, BrushOf(stylePoint)};
  const bool fit = kind == tCurveType::ctPtsFitLin || kind == tCurveType::ctPtsFitWgh;
  // The regression sums are reset here, fed by RegLin(1) for each point and evaluated by RegLin(2)
  // after the switch. Skipping the reset would mix in the points of an earlier fit.
  if (fit) InitRegLin();
  // Errors live in a companion channel: its X array holds one side, its Y array the other.
  // Dividing by the axis scale turns axis units into mm, so an error of 5 at scale 0.5 is 10 mm
  // long. A missing channel or entry counts as no error.
  auto errOf = [this, n](int comp, bool first, int i, double scale) {
    if (!ValidChannel(comp)) return 0.0;
    const auto& a = first ? XPl[comp] : YPl[comp];
    if (i >= static_cast<int>(a.size()) || i >= NPlotVal[comp] || i >= n) return 0.0;
    return std::fabs(a[i]) / scale;
  };
  switch (kind) {
    case tCurveType::ctNone:
      break;
    case tCurveType::ctCurve:
      // On a polar axis each coordinate depends on both values, so the points are converted here
      // and passed on as mm. Otherwise DrawCurve gets axis values.
      if (AxeX->AxeType() == tAxeType::atPhi) {
        std::vector<double> ox(n), oy(n);
        for (int i = 0; i < n; ++i) ox[i] = AxeX->ValObjPolar(x[i], y[i]), oy[i] = AxeY->ValObjPolar(x[i], y[i]);
        DrawCurve(std::span<const double>(ox), std::span<const double>(oy), n, true, rec, 1, LinePos);
      } else {
        DrawCurve(std::span<const double>(x), std::span<const double>(y), n, false, rec, 1, LinePos);
      }
      break;
    case tCurveType::ctPoints:
    case tCurveType::ctPtsErrY:
    case tCurveType::ctPtsErrXY:
    case tCurveType::ctPtsFitLin:
    case tCurveType::ctPtsFitWgh:
      for (int i = 0; i < n; ++i) {
        double eh = 0, eb = 0, eg = 0, ed = 0;
        if (kind == tCurveType::ctPtsErrY || kind == tCurveType::ctPtsErrXY || kind == tCurveType::ctPtsFitWgh) {
          eh = errOf(ErrChannelV[c], true, i, AxeY->Scale);
          eb = errOf(ErrChannelV[c], false, i, AxeY->Scale);
        }
        if (kind == tCurveType::ctPtsErrXY) {
          eg = errOf(ErrChannelH[c], true, i, AxeX->Scale);
          ed = errOf(ErrChannelH[c], false, i, AxeX->Scale);
        }
        DrawDotObj(stylePoint, rec.WidthPix, AxeX->ValObj(x[i]), AxeY->ValObj(y[i]), RayonPt, eh, eb, eg, ed,
                   LargExtrErr);
        if (fit) {
          double w = 1;
          if (kind == tCurveType::ctPtsFitWgh) {
            // Weight 1 / (upward + downward error); a point without error counts with weight 1 rather than an
            // infinite one.
            const double e = (eh + eb) * AxeY->Scale;
            // The errors were divided by the scale for drawing, so e is back in axis units: 2 up
            // and 2 down give e = 4 and weight 0.25.
            w = e > 1e-12 ? 1 / e : 1;
          }
          RegLin(1, x[i], y[i], w, RegLinPl);
        }
      }
      break;
    case tCurveType::ctPaliers: {
      std::vector<double> sx, sy;
      StepPoints(c, sx, sy);
      if (!sx.empty())
        DrawCurve(std::span<const double>(sx), std::span<const double>(sy), static_cast<int>(sx.size()), false, rec,
                  1, LinePos);
      break;
    }
    case tCurveType::ctHistoCumul: {
      // Finds the nearest lower channel whose Y array is not empty and returns its number and its
      // value at i, or 0 for an entry past its end. With no such channel the axis's low value is
      // the base. The arrays hold running totals, so a bar reaches from the lower channel's total
      // to its own.
      auto below = [this, c](int from, int i) {
        for (int k = from; k >= 1; --k)
          if (!YPl[k].empty()) return std::make_pair(k, i < static_cast<int>(YPl[k].size()) ? double(YPl[k][i]) : 0.0);
        return std::make_pair(0, AxeY->ValLow);
      };
      for (int i = 0; i < n; ++i) {
        const double t = y[i];
        const auto [k1, b1] = below(c - 1, i);
        const double b2 = k1 > 0 ? below(k1 - 1, i).second : AxeY->ValLow;
        const double xo = AxeX->ValObj(x[i]);
        const int xL = XPix(xo - barW / 2), xR = XPix(xo + barW / 2), xC = XPix(xo);
        const int yT = AxeY->ValPixS(t, false), y1 = AxeY->ValPixS(b1, false), y2 = AxeY->ValPixS(b2, false);
        // With a second colour, a bar below the axis (a loss) takes it.
        if (colorNeg != kNoSecondColor) {
          const TPlotColor bc = t >= 0 ? color : static_cast<TPlotColor>(colorNeg);
          Canvas->Pen.Color = bc;
          Canvas->Brush.Color = bc;
        }
        std::vector<TPixPoint> pts;
        // b1 is the total just below and b2 the one below that. With t = 8, b1 = 5 and b2 = 3 the
        // bar is a plain rectangle from 5 to 8. With b1 = 2 and b2 = 3 its left half starts at 3
        // and its right half at 2. When t lies under b2 and b1 does not exceed b2, only the right
        // half is drawn, between b1 and t.
        if (t >= b1 && b1 >= b2) pts = {{xL, y1}, {xL, yT}, {xR, yT}, {xR, y1}};
        else if (t >= b2 && b2 >= b1) pts = {{xL, y2}, {xL, yT}, {xR, yT}, {xR, y1}, {xC, y1}, {xC, y2}};
        else if (t < b2 && b1 <= b2) pts = {{xC, y1}, {xC, yT}, {xR, yT}, {xR, y1}};
        if (!pts.empty()) Canvas->Polygon(pts);
      }
      break;
    }
    case tCurveType::ctHisto: {
      // The correction is written to the member itself, so the full width stays in force for later
      // calls until SetDebBin sets another fraction.
      if (BinWithFrac < 0 || BinWithFrac > 1 || NCurves == 1) BinWithFrac = 1;
      const double s = DebBins[c + 1] - DebBins[c], f = BinWithFrac;
      for (int i = 0; i < n; ++i) {
        // Colours given per bar take precedence; with an empty list the bars have the curve's
        // colour.
        if (i < static_cast<int>(ColorBin[c].size())) {
          const TPlotColor bc = BinColor(ColorBin[c][i], c, i);
          Canvas->Pen.Color = bc;
          Canvas->Brush.Color = bc;
        }
        // The bar is centred in the channel's slot. For edges 0.1 and 0.5 and a fraction of 0.5,
        // each side gives up 0.25 x 0.4 = 0.1, and the bar runs from x + 0.2 to x + 0.4.
        const int x1 = AxeX->ValPixS(x[i] + DebBins[c] + (1 - f) / 2 * s, false);
        const int x2 = AxeX->ValPixS(x[i] + DebBins[c + 1] - (1 - f) / 2 * s, false);
        const int y1 = AxeY->ValPixS(AxeY->ValLow, false), y2 = AxeY->ValPixS(y[i], false);
        const TPixPoint pts[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
        Canvas->Polygon(pts);
      }
      break;
    }
    case tCurveType::ctHistoNeg:
      for (int i = 0; i < n; ++i) {
        if (colorNeg != kNoSecondColor) {
          const TPlotColor bc = y[i] > 0 ? color : static_cast<TPlotColor>(colorNeg);
          Canvas->Pen.Color = bc;
          Canvas->Brush.Color = bc;
        }
        // These bars stand on the value 0 and fill their whole slot, where ctHisto stands on the
        // axis's low value and applies the width fraction.
        const int x1 = AxeX->ValPixS(x[i] + DebBins[c], false), x2 = AxeX->ValPixS(x[i] + DebBins[c + 1], false);
        const int y1 = AxeY->ValPixS(0, false), y2 = AxeY->ValPixS(y[i], false);
        const TPixPoint pts[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
        Canvas->Polygon(pts);
      }
      break;
    case tCurveType::ctFill: {
      // The channel's points are the outline itself. No base line is added, so an area down to the
      // axis needs its lower corners among the values.
      std::vector<TPixPoint> pts(n);
      for (int i = 0; i < n; ++i) pts[i] = {AxeX->ValPixS(x[i], false), AxeY->ValPixS(y[i], false)};
      Canvas->Polygon(pts);
      break;
    }
  }
  if (fit) {
    RegLin(2, 0, 0, 0, RegLinPl);
    DrawDroiteP(RegLinPl.Slope, RegLinPl.Y0, fmt, 1);
    // TextG.Y is also the switch for the fit's text: zero or less writes none. Each line lowers
    // it, so a start at 100 puts the lines at 100, 95.5, 90.5 and 85.5.
    if (TextG.Y > 0) {
      TextOutmm(0, 0, T("AdjustOnXXPoints", {ReStr(RegLinPl.NP, 0, 0)}) + ":", TextG);
      TextG.Y -= 4.5;
      TextOutmm(0, 0, T("Slope") + " : " + ReStr(RegLinPl.Slope, 0, 4), TextG);
      TextG.Y -= 5;
      TextOutmm(0, 0, T("Origin") + "Y :" + ReStr(RegLinPl.Y0, 0, 4), TextG);
      TextG.Y -= 5;
      TextOutmm(0, 0, "SigYX :" + ReStr(RegLinPl.SigYX, 0, 4), TextG);
    }
  }
  }
  if (clip) Canvas->ClearClip();
  // With a second colour the pen is left black for the next drawing.
  if (colorNeg != kNoSecondColor) Canvas->Pen.Color = kClBlack;
}

// The low four bits of opt choose the drawing: none set gives the legend entry alone, bit 0 or 2 a
// curve, otherwise dots. Bit 2 also resamples the profile, and bit 4 multiplies Y by X. Bits 8 and
// 9 skip one or two leading points, bit 10 skips negative X, and bits 12 and 13 stretch the
// resampling to the axis's ends.
void TPlotCourbe::DrawProfile(int c, int opt, TLineFmt fmt, int dotFmt, const TProfile* prof, TPlotColor color) {
  if (!ValidChannel(c)) return;
  if (prof == nullptr) {
    ShowWarning("Call DrawProfile with Profile = nil!)", "TPlotCourbe.DrawProfile");
  } else if (prof->NPtsEff <= 2) {
    // The profile's text is made on a copy: its display computes (maxima, monotony) on the points it holds.
    TProfile shown(prof->Mode, prof->NPtsMax);
    shown.CopyInst(prof);
    ShowWarning("Call DrawProfile with invalid profile\r\n" + shown.DisplayStr(0, 0, 3, 1, 1),
                "TPlotCourbe.DrawProfile");
  } else {
    int s = (opt & (1 << 9)) ? 2 : (opt & (1 << 8)) ? 1 : 0;
    const int last = std::min<int>(prof->NPtsEff, static_cast<int>(prof->Pts.size())) - 1;
    // The loop stops at the last point, so one point is left even when every X is negative.
    if (opt & (1 << 10))
      while (s < last && prof->Pts[s].X < -1e-9) ++s;
    if (opt & (1 << 2)) {
      const double lo = (opt & (1 << 12)) && AxeX ? AxeX->ValLow : prof->Pts[s].X;
      const double hi = (opt & (1 << 13)) && AxeX ? AxeX->ValUp : prof->Pts[last].X;
      // Resampling takes the number of points from NPlotVal, which the caller sets before. Both
      // ends are included: five points from 0 to 1 lie 0.25 apart.
      CheckMemVal(c);
      const int n = std::min<int>(NPlotVal[c], static_cast<int>(XPl[c].size()));
      for (int k = 0; k < n; ++k) {
        const double xk = n > 1 ? lo + k * (hi - lo) / (n - 1) : lo;
        XPl[c][k] = static_cast<float>(xk);
        YPl[c][k] = static_cast<float>(prof->Interpole(xk));
      }
    } else {
      const int n = std::max(last - s + 1, 0);
      // The arrays only grow, so they may be longer than the profile; NPlotVal marks the part in
      // use.
      if (static_cast<int>(XPl[c].size()) < n) {
        XPl[c].resize(n), YPl[c].resize(n);
        ResInterne |= static_cast<uint8_t>(1 << (c - 1));
      }
      for (int k = 0; k < n; ++k) XPl[c][k] = float(prof->Pts[s + k].X), YPl[c][k] = float(prof->Pts[s + k].Y);
      NPlotVal[c] = n;
    }
    // This changes the channel's copy, which was just refilled, so the profile keeps its values
    // and repeated calls do not multiply twice.
    if (opt & (1 << 4))
      for (int k = 0; k < NPlotVal[c] && k < static_cast<int>(XPl[c].size()); ++k) YPl[c][k] *= XPl[c][k];
  }
  if ((opt & 0xF) == 0) DrawLabel(c, tCurveType::ctCurve, fmt, 1, color);
  else if (opt & 5) DrawValues(c, tCurveType::ctCurve, fmt, dotFmt, color, kNoSecondColor);
  else DrawValues(c, tCurveType::ctPoints, TLineFmt::lfDouble, dotFmt, color, kNoSecondColor);
}

TPlotCourbe::TSegmentSuj TPlotCourbe::DroitePEnds(double pente, double yOrig) const {
  const double L = AxeX->ValLow, U = AxeX->ValUp, Ly = AxeY->ValLow, Uy = AxeY->ValUp;
  // Nearly flat lines return before the cut to the Y axis, which divides by the slope.
  if (std::fabs(pente) < 1e-6) return {L, pente * L + yOrig, U, pente * U + yOrig};
  // Steep lines stay sloped: only the agreed value 100000 stands for a vertical line at x = yOrig, as the grid
  // uses it; a fitted slope of that size or more is a line through its points, cut to the Y axis.
  if (pente == 100000) return {yOrig, Ly, yOrig, Uy};
  TSegmentSuj s{L, pente * L + yOrig, U, pente * U + yOrig};
  // Moves an end along the line to the Y limit it passes. With slope 2 through the origin and both
  // axes from 0 to 10, the end (10, 20) becomes (5, 10).
  auto fix = [&](double& x, double& y) {
    const double yc = std::clamp(y, std::min(Ly, Uy), std::max(Ly, Uy));
    if (yc != y) {
      y = yc;
      x = (y - yOrig) / pente;
    }
  };
  fix(s.X1, s.Y1);
  fix(s.X2, s.Y2);
  return s;
}

void TPlotCourbe::DrawDroiteP(double pente, double yOrig, TLineFmt fmt, int64_t color) {
  if (!AxeX || !AxeY) return;
  const TSegmentSuj s = DroitePEnds(pente, yOrig);
  const double L = AxeX->ValLow, U = AxeX->ValUp, Ly = AxeY->ValLow, Uy = AxeY->ValUp;
  const double lo = std::min(Ly, Uy) - 1e-6, hi = std::max(Ly, Uy) + 1e-6;
  // A line that misses the frame shows up here: with slope 1, origin 100 and both axes from 0 to
  // 10, both ends are cut to Y = 10 at X = -90. The 1e-6 margin absorbs rounding.
  if (s.X1 < std::min(L, U) - 1e-6 || s.X2 > std::max(L, U) + 1e-6 || s.Y1 < lo || s.Y1 > hi || s.Y2 < lo ||
      s.Y2 > hi) {
    ShowWarning("Line out of the frame :\r\nAxeX.ValLow = " + ReStr(L, 0, 4) + ", AxeX.ValUp = " + ReStr(U, 0, 4) +
                    "\r\n, AxeY.ValLow = " + ReStr(Ly, 0, 4) + "AxeY.ValUp = " + ReStr(Uy, 0, 4) +
                    "\r\nX1,Y1,X2,Y2 = " + ReStr(s.X1, 0, 3) + ", " + ReStr(s.Y1, 0, 3) + ", " + ReStr(s.X2, 0, 3) +
                    ", " + ReStr(s.Y2, 0, 3),
                "Error in DroiteP");
  }
  const double xs[2] = {s.X1, s.X2}, ys[2] = {s.Y1, s.Y2};
  DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, false, GetLineFmtRec(fmt), color, 0);
}

// Follows the ray from (x0, y0) at an angle in radians to the edge of the frame, in mm when obj is
// set and otherwise in axis values. The two ends are returned in xc and yc even with lfNone, which
// allows computing without drawing.
void TPlotCourbe::DrawDemiDroite(double x0, double y0, double angle, bool obj, std::array<float, 2>& xc,
                                 std::array<float, 2>& yc, TLineFmt fmt) {
  if (!AxeX || !AxeY) return;
  double xlo, xhi, ylo, yhi;
  if (obj) {
    xlo = MargeX + 0.001, xhi = MargeX + CadreX - 0.001, ylo = MargeY + 0.001, yhi = MargeY + CadreY - 0.001;
  } else {
    xlo = AxeX->ValLow + 1e-9, xhi = AxeX->ValUp - 1e-9;
    // The code below takes xhi as the end reached with a positive cosine, so the limits change
    // places when MainDiv is not positive.
    if (AxeX->MainDiv <= 0) std::swap(xlo, xhi);
    ylo = AxeY->ValLow + 1e-9, yhi = AxeY->ValUp - 1e-9;
    if (AxeY->MainDiv <= 0) std::swap(ylo, yhi);
  }
  const double c = std::cos(angle);
  const double t = std::fabs(c) < 1e-12 ? 1e12 : std::tan(angle);
  double xe, ye;
  if (c > 1e-8) xe = xhi, ye = y0 + t * (xhi - x0);
  else if (c < -1e-8) xe = xlo, ye = y0 + t * (xlo - x0);
  else xe = x0, ye = std::sin(angle) > 0 ? yhi : ylo;
  // The ray first runs to a side edge and is shortened if it passes the top or bottom there. From
  // (100, 100) with tangent 2, a right edge at 180 and a top at 200, Y would be 260, so the end
  // becomes (150, 200).
  if (std::fabs(c) > 1e-9) {
    if (ye > yhi) ye = yhi, xe = x0 + (yhi - y0) / t;
    else if (ye < ylo) ye = ylo, xe = x0 + (ylo - y0) / t;
  }
  xc = {float(x0), float(xe)};
  yc = {float(y0), float(ye)};
  if (fmt == TLineFmt::lfNone) return;
  const uint8_t clip = ClipAxes;
  ClipAxes = 15;
  const double xs[2] = {x0, xe}, ys[2] = {y0, ye};
  DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, obj, GetLineFmtRec(fmt), 1, 0);
  ClipAxes = clip;
}

// Takes its ends in axis values; DrawSegmentObj does the same with ends in mm.
void TPlotCourbe::DrawSegment(double x1, double y1, double x2, double y2, TLineFmt fmt, TPlotColor color) {
  if (!Canvas) return;
  TCanvasSaver save(Canvas);
  const TLineFmtRec rec = GetLineFmtRec(fmt);
  Canvas->Pen.Color = color;
  Canvas->Pen.Width = std::max(rec.WidthPix, 1);
  const double xs[2] = {x1, x2}, ys[2] = {y1, y2};
  DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, false, rec, 1, 0);
}

void TPlotCourbe::DrawSegmentObj(double x1, double y1, double x2, double y2, TLineFmt fmt, TPlotColor color) {
  if (!Canvas) return;
  TCanvasSaver save(Canvas);
  const TLineFmtRec rec = GetLineFmtRec(fmt);
  Canvas->Pen.Color = color;
  Canvas->Pen.Width = std::max(rec.WidthPix, 1);
  const double xs[2] = {x1, x2}, ys[2] = {y1, y2};
  DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, true, rec, 1, 0);
}

// Finds the first crossing of the curve with the line through (xO, yO) inclined by angleD degrees.
// Positions are in mm, as the angle is meant on the page. Without a crossing it returns false and
// both results are 0.
bool TPlotCourbe::InterDroite(int noV, double xDeb, double xO, double yO, double angleD, double& xI,
                              double& yI) const {
  xI = yI = 0;
  if (!ValidChannel(noV) || !AxeX || !AxeY) return false;
  const int n = std::min<int>(NPlotVal[noV], static_cast<int>(XPl[noV].size()));
  const double ang = angleD * 0.01745329;
  const double t = std::fabs(std::cos(ang)) < 1e-12 ? 1e12 : std::tan(ang);
  auto px = [&](int k) { return AxeX->ValObj(XPl[noV][k]); };
  auto py = [&](int k) { return AxeY->ValObj(YPl[noV][k]); };
  auto d = [&](int k) { return py(k) - (t * (px(k) - xO) + yO); };
  // Starts at 1 because the search looks at the segment from j - 1 to j. The first segment tested
  // ends at or beyond xDeb.
  int i = 1;
  while (i < n && px(i) < xDeb) ++i;
  if (i >= n) return false;
  // The signed height of the curve over the line changes sign across the segment that holds the
  // crossing.
  int j = i;
  while (j < n && d(j - 1) * d(j) > 0) ++j;
  if (j >= n) return false;
  if (std::fabs(d(j)) < 1e-9) {
    xI = px(j), yI = py(j);
    return true;
  }
  const double dx = px(j) - px(j - 1);
  // Equates the segment with the line. For a level line at Y = 5 and the segment from (10, 0) to
  // (20, 10), m is 1 and xI = 5 - 0 + 10 = 15.
  const double m = std::fabs(dx) < 1e-9 ? 0 : (py(j) - py(j - 1)) / dx;
  if (std::fabs(dx) < 1e-9 || std::fabs(m - t) < 1e-9) xI = px(j - 1);
  else xI = ((yO - t * xO) - py(j - 1) + m * px(j - 1)) / (m - t);
  yI = t * (xI - xO) + yO;
  return true;
}

// Draws a level dash from (xO, yO), to the left when lTiret is negative, then a slanted line from
// its end to the curve. Without a crossing only the dash is drawn.
void TPlotCourbe::TraceIndicCourbe(int noV, double xO, double yO, double lTiret, double inclD, double rPoint) {
  if (!Canvas) return;
  double xs = xO;
  if (std::fabs(lTiret) > 1e-9) {
    Line(XPix(xO, true), YPix(yO, true), XPix(xO + lTiret, true), YPix(yO, true));
    xs = xO + lTiret;
  }
  double xi = 0, yi = 0;
  if (InterDroite(noV, xs, xs, yO, inclD, xi, yi)) {
    Line(XPix(xs, true), YPix(yO, true), XPix(xi, true), YPix(yi, true));
    if (rPoint > 0) DrawDotObj(1, 1, xi, yi, rPoint, 0, 0, 0, 0, 0);
  }
}

void TPlotCourbe::InitRegLin() { RegLin(0, 0, 0, 0, RegLinPl); }

// Returns the number of the nearest point counted from 1, or 0 when none lies within aDistMax.
// Distances are in mm on the page, and bDistMin reports the smallest one even when it is too
// large. On a tie the earlier point wins.
int TPlotCourbe::NoPointProche(int c, int aX, int aY, double aDistMax, double& bDistMin) const {
  bDistMin = 3.4e38;
  if (!ValidChannel(c) || !AxeX || !AxeY) return 0;
  const int n = std::min<int>(NPlotVal[c], static_cast<int>(std::min(XPl[c].size(), YPl[c].size())));
  if (n <= 0) return 0;
  const double x = XObjP(aX), y = YObjP(aY);
  int res = 0;
  for (int i = 0; i < n; ++i) {
    const double dx = std::fabs(AxeX->ValObj(XPl[c][i]) - x), dy = std::fabs(AxeY->ValObj(YPl[c][i]) - y);
    if (dx <= bDistMin && dy <= bDistMin) {
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d < bDistMin) bDistMin = d, res = i + 1;
    }
  }
  return bDistMin > aDistMax ? 0 : res;
}

void TPlotCourbe::OnMouseMove(int px, int py) {
  if (PointDragChannel <= 0 || !ButtonDown || !AxeX || !AxeY || !ValidChannel(PointDragChannel)) return;
  Drawing = true;
  // The first move does not yet mark the points as edited; the second one does.
  if (!FirstMove) PointEditModified = true;
  FirstMove = false;
  const double x = AxeX->ValSujP(px), y = AxeY->ValSujP(py);
  // NoPointDrag counts from 1, with 0 for no point.
  const int k = NoPointDrag - 1;
  if (k < 0 || k >= static_cast<int>(std::min(XPl[PointDragChannel].size(), YPl[PointDragChannel].size()))) return;
  XPl[PointDragChannel][k] = static_cast<float>(x);
  YPl[PointDragChannel][k] = static_cast<float>(y);
  if (PaintEnable) {
    // The label is drawn after the repaint, which would otherwise cover it.
    Paint();
    LastMouseLabel = {YValMLabel + " = " + ReStr(y, 6, static_cast<uint8_t>(YNDecMLabel)),
                      XValMLabel + " = " + ReStr(x, 6, static_cast<uint8_t>(XNDecMLabel))};
    // A window that shows the read-out in a widget of its own keeps no MouseLabel and reads LastMouseLabel.
    if (MouseLabel && Canvas) MouseLabel->ShowLabel2Ligne(*Canvas, px, py, LastMouseLabel[0], LastMouseLabel[1]);
  }
}

void TPlotCourbe::OnMouseUp() {
  if (!ButtonDown) return;
  NoPointDrag = 0;
  Paint();
  LastMouseLabel.clear();
  MouseLabel.reset();
  ButtonDown = false;
}

// A null prof reuses the profile given earlier. The pointer is kept for UpDateProfile, so the
// profile must live until then. A channel whose X array is empty is not filled.
void TPlotCourbe::SetProfileToXpl(int c, TProfile* prof) {
  if (prof) ProfilePlt = prof;
  if (!ProfilePlt || !ValidChannel(c) || XPl[c].empty()) return;
  const int n = std::min<int>(ProfilePlt->NPtsEff, static_cast<int>(ProfilePlt->Pts.size()));
  if (static_cast<int>(XPl[c].size()) < n) XPl[c].resize(n), YPl[c].resize(n);
  NPlotVal[c] = n;
  for (int k = 0; k < n; ++k) XPl[c][k] = float(ProfilePlt->Pts[k].X), YPl[c][k] = float(ProfilePlt->Pts[k].Y);
}

// Writes the edited points back and compiles the profile. On an error or a warning the profile is
// restored from the backup, while the channel keeps the edited values. The number of profile
// points does not change.
tErrorRec TPlotCourbe::UpDateProfile(int c, int optCompile) {
  tErrorRec res;
  if (!ProfilePlt || !ValidChannel(c) || XPl[c].empty()) return res;
  TProfile backup(3, ProfilePlt->NPtsMax);
  backup.CopyInst(ProfilePlt);
  const int n = std::min<int>(NPlotVal[c], static_cast<int>(ProfilePlt->Pts.size()));
  for (int k = 0; k < n && k < static_cast<int>(XPl[c].size()); ++k) {
    ProfilePlt->Pts[k].X = XPl[c][k];
    ProfilePlt->Pts[k].Y = YPl[c][k];
  }
  res = ProfilePlt->CompileE(optCompile);
  if (res.HasErrorOrWarning()) ProfilePlt->CopyInst(&backup);
  return res;
}

void TPlotCourbe::OnClickScaleUpDown(TPlotAxe* a, bool up, bool low) {
  if (!a) return;
  a->ValMin = a->ValLow;
  a->ValMax = a->ValUp;
  const double old = low ? a->ValLow : a->ValUp;
  a->ValExtMin = a->ValExtMax = 0;
  a->SetAxe = static_cast<uint8_t>((low ? saValLow : saValUp) | saValDiv | saSubDiv);
  // SetAxeValues may leave the shown end where it was, so the limit is pushed by 2 percent of the
  // range until that end really moves: 100 becomes 102, then 104.04 for an axis from 0. The round
  // count bounds the search.
  for (int round = 0; round < 501; ++round) {
    const double r = a->ValMax - a->ValMin;
    double& v = low ? a->ValMin : a->ValMax;
    v += (up ? 0.02 : -0.02) * r;
    a->SetAxeValues();
    const double now = low ? a->ValLow : a->ValUp;
    if (up ? now > old : now < old) break;
  }
  a->SetAxe = 0;
  // No paint here: the window that owns the buttons repaints its picture after the click, once for both axes.
  if (AspectRatio >= 1e-9 && (a == AxeX || a == AxeY)) {
    // With a fixed aspect ratio the other axis follows. The ratio is set to 0 meanwhile, or the
    // two calls would call each other without end.
    const double keep = AspectRatio;
    AspectRatio = 0;
    OnClickScaleUpDown(a == AxeX ? AxeY : AxeX, up, low);
    AspectRatio = keep;
  }
}

}  // namespace tarvik
