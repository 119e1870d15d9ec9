// The result viewer of an optimisation scan (see opti_viewer_plot.h).
#include "plot/optimizer/opti_viewer_plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/engine/plot_axis.h"
#include "plot/engine/plot_styles.h"
#include "simvars/var_ident.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// Start value of the searches for a maximum: close to the most negative double, so any ordinary
// result, negative ones included, replaces it at the first comparison.
constexpr double kStartBest = -1.79e308;

// The scale as RRGGBB, index 0 the coldest.
constexpr std::array<uint32_t, kOptiColourCount> kScale = {
    0x000080, 0x00008A, 0x000094, 0x00009E, 0x0000A9, 0x0000B3, 0x0000BD, 0x0000C7, 0x0000D2, 0x0000DC,
    0x0000E6, 0x0000F0, 0x0000FB, 0x0006FF, 0x0010FF, 0x001BFF, 0x0025FF, 0x002FFF, 0x0039FF, 0x0044FF,
    0x004EFF, 0x0058FF, 0x0063FF, 0x006DFF, 0x0077FF, 0x0082FF, 0x008CFF, 0x0096FF, 0x00A0FF, 0x00ABFF,
    0x00B5FF, 0x00BFFF, 0x00CAFF, 0x00D4FF, 0x00DEFF, 0x00E9FF, 0x00F3FF, 0x00FDFF, 0x09FFF5, 0x13FFEB,
    0x1DFFE1, 0x27FFD7, 0x32FFCC, 0x3CFFC2, 0x46FFB8, 0x51FFAD, 0x5BFFA3, 0x65FF99, 0x70FF8E, 0x7AFF84,
    0x84FF7A, 0x8EFF70, 0x99FF65, 0xA3FF5B, 0xADFF51, 0xB8FF46, 0xC2FF3C, 0xCCFF32, 0xD7FF27, 0xE1FF1D,
    0xEBFF13, 0xF5FF09, 0xFFFD00, 0xFFF300, 0xFFE900, 0xFFDE00, 0xFFD400, 0xFFCA00, 0xFFBF00, 0xFFB500,
    0xFFAB00, 0xFFA000, 0xFF9600, 0xFF8C00, 0xFF8200, 0xFF7700, 0xFF6D00, 0xFF6300, 0xFF5800, 0xFF4E00,
    0xFF4400, 0xFF3900, 0xFF2F00, 0xFF2500, 0xFF1B00, 0xFF1000, 0xFF0600, 0xFB0000, 0xF20000, 0xE90000,
    0xE00000, 0xD70000, 0xCE0000, 0xC50000, 0xBC0000, 0xB30000, 0xAA0000, 0xA10000, 0x980000, 0x8F0000};

// Red goes in the lowest byte, the reverse of the RRGGBB scale above: Rgb(255, 0, 0) is 0x0000FF.
// Scale entries must therefore pass through OptiColour and not be used as plot colours directly.
TPlotColor Rgb(int r, int g, int b) {
  return static_cast<TPlotColor>(r) | (static_cast<TPlotColor>(g) << 8) | (static_cast<TPlotColor>(b) << 16);
}

std::string Short(double v) { return ReStrCompact(v, 1); }

// A display factor from the stored unit to the shown one.
double Factor(tUnitIdent aStored, tUnitIdent aShown) {
  // Stored multiplier over shown multiplier: 1 and 1000 give 0.001, so 2500 is shown as 2.5. A
  // shown unit with multiplier 0 leaves the values unscaled instead of dividing by zero.
  const double to = TUnits::Multiplier(aShown);
  return to != 0 ? TUnits::Multiplier(aStored) / to : 1;
}
}  // namespace

// An index outside the scale takes its nearest end, so the -1 that OptiColourIndex returns for NaN
// would give the coldest colour; OptiGrid2D drops NaN cells before that.
TPlotColor OptiColour(int aIndex) {
  const uint32_t c = kScale[static_cast<size_t>(std::clamp(aIndex, 0, kOptiColourCount - 1))];
  return Rgb(static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

int OptiColourIndex(double aValue, double aMin, double aMax) {
  if (std::isnan(aValue)) return -1;
  // A flat range takes the middle colour instead of dividing by almost zero. Written as a negation
  // so that a NaN bound ends here too.
  if (!(aMax - aMin > 1e-9)) return kOptiColourCount / 2;
  // With the 100 colours of the scale, 7.5 in a range of 0 to 10 gives 0.75 * 99 = 74.25, index
  // 74. The limits are applied while k is still a double, because converting a huge one to int
  // would be undefined.
  const double k = std::nearbyint((aValue - aMin) / (aMax - aMin) * (kOptiColourCount - 1));
  if (k < 0) return 0;
  return static_cast<int>(std::min(k, static_cast<double>(kOptiColourCount - 1)));
}

TOptiCurve OptiCurve1D(const TIndexer1D& aIndexer, double aFactor) {
  TOptiCurve c;
  c.Max.Value = kStartBest;
  const int n = aIndexer.GetCount();
  for (int i = 0; i < n; ++i) {
    const double x = aIndexer.GetX(i);
    double v = aIndexer.GetValue(i) * aFactor;
    // A step without a value is drawn at 0, so X and V keep one entry per step and the curve stays
    // unbroken.
    if (std::isnan(v)) v = 0;
    c.X.push_back(x);
    c.V.push_back(v);
    // Strictly greater, so the first of equal maxima is kept: 4, 7, 7 marks the second step.
    if (v > c.Max.Value) {
      c.Max.Value = v;
      c.Max.X = x;
    }
  }
  return c;
}

// Collects the cells column by column, with the best cell of the grid and the best Y of each
// column. For columns (3, 5) and (5, NaN) it keeps three cells, puts the maximum 5 in the first
// column's second row, since a later equal value does not replace it, and runs the ridge through
// the second row, then the first.
TOptiGrid OptiGrid2D(const TIndexer2D& aIndexer, double aFactor, bool aFullRange) {
  TOptiGrid g;
  g.Max.Value = kStartBest;
  // The indexer's flag is the opposite of aFullRange, as in BuildCurve, which passes false for the
  // full range. The bounds take the same factor as the cells, or the colours would not match the
  // values.
  g.VMin = aIndexer.GetMin(!aFullRange) * aFactor;
  g.VMax = aIndexer.GetMax(!aFullRange) * aFactor;
  const int nx = aIndexer.GetXCount(), ny = aIndexer.GetYCount();
  // A column whose values are all NaN keeps this first Y, so the ridge still has one point per
  // column.
  g.RidgeY.assign(static_cast<size_t>(nx), aIndexer.GetY(0));
  std::vector<double> colBest(static_cast<size_t>(nx), kStartBest);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double v = aIndexer.GetValue(i, j) * aFactor;
      // NaN cells are left out of the list, so DrawCells paints nothing at their place.
      if (std::isnan(v)) continue;
      g.Cells.push_back({i, j, v, OptiColourIndex(v, g.VMin, g.VMax)});
      if (v > g.Max.Value) g.Max = {aIndexer.GetX(i), aIndexer.GetY(j), v};
      if (v > colBest[static_cast<size_t>(i)]) {
        colBest[static_cast<size_t>(i)] = v;
        g.RidgeY[static_cast<size_t>(i)] = aIndexer.GetY(j);
      }
    }
  return g;
}

TOptiViewerPlot::TOptiViewerPlot(const std::vector<TOptiScanStep>& aData, tPlotMode aMode)
    : TCurveSetPlot(TCurveSetContent{}, aMode), Indexer1D(aData), Indexer2D(aData) {
  Indexer1D.MatchFraction = 0.1;
  Indexer2D.MatchFraction = 0.1;
  // The grid's legend and its scale stand in the room AdjustPageLayout leaves them.
  ReserveAxisY2Room = false;
}

// The base's left margin is kept and the rest replaced. The frame ends at 0.96 of the page width,
// less 20 mm for the legend of a grid: with a page 200 wide and a left margin of 20, a curve's
// frame is 172 wide and a grid's 152.
void TOptiViewerPlot::AdjustPageLayout() {
  TCurveSetPlot::AdjustPageLayout();
  constexpr double kMargeYmm = 8, kLegendRoomMm = 20;
  MargeY = kMargeYmm;
  CadreY = PageY - 2 * kMargeYmm;
  CadreX = PageX * 0.96 - MargeX - (PlotType == TOptiPlotType::pt2D ? kLegendRoomMm : 0);
  const auto limit = [](double& v, double lo, double hi) {
    if (lo < hi) v = std::clamp(v, lo, hi);
  };
  // The margins are limited before the frame, whose limits are computed from them. A page without
  // room leaves the value alone, because std::clamp is undefined when its bounds are reversed.
  limit(MargeX, 0, PageX);
  limit(MargeY, 0, PageY);
  limit(CadreX, 0, PageX - MargeX);
  limit(CadreY, 0, PageY - MargeY);
  // The axes come last, once the frame has its final size.
  AxeX->SetCadre();
  AxeY->SetCadre();
}

// The centre is in axis values and the radius in millimetres. The radius is converted apart for
// each direction, so the mark stays round where pixels are not square: 2 mm at 0.1 mm per pixel is
// 20 pixels. An axis of zero length has no scale to place the centre on, so nothing is drawn.
void TOptiViewerPlot::DrawCircle(double aX0, double aY0, double aRmm) {
  if (!Canvas || AxeX->ValUp == AxeX->ValLow || AxeY->ValUp == AxeY->ValLow) return;
  const double px = AxeX->ValPixS(aX0, false), py = AxeY->ValPixS(aY0, false);
  const double rx = aRmm / DimPixX, ry = aRmm / DimPixY;
  // An edge beyond the int range, or NaN, which the negated test below also catches, gives up the
  // circle, since its conversion to int would be meaningless.
  constexpr double kMaxPix = 2147483647.0;
  for (const double v : {px - rx, px + rx, py - ry, py + ry})
    if (!(std::fabs(v) <= kMaxPix)) return;
  Canvas->Ellipse(static_cast<int>(std::lround(px - rx)), static_cast<int>(std::lround(py - ry)),
                  static_cast<int>(std::lround(px + rx)), static_cast<int>(std::lround(py + ry)));
}

void TOptiViewerPlot::DrawTextBox(double aXmm, double aYmm, const std::string& aText, const TStyleText& aStyle) {
  std::vector<std::string> lines;
  size_t from = 0;
  // The separator is the two characters backslash and n, as written in a text, not a line feed;
  // hence the step of 2 below. The part after the last separator is always added, so an empty text
  // gives one empty line.
  for (size_t at = aText.find("\\n"); at != std::string::npos; at = aText.find("\\n", from)) {
    lines.push_back(aText.substr(from, at - from));
    from = at + 2;
  }
  lines.push_back(aText.substr(from));
  DrawTextBox(aXmm, aYmm, lines, aStyle);
}

// aXmm and aYmm are the lower left corner, and heights grow upwards. The box is sized to the
// widest line plus 1 mm on each side; three lines of 4 mm make it 14 mm high, with the lines
// placed 9, 5 and 1 mm above its foot, the first on top.
void TOptiViewerPlot::DrawTextBox(double aXmm, double aYmm, const std::vector<std::string>& aLines,
                                  const TStyleText& aStyle) {
  if (!Canvas) return;
  // The line height comes from a fixed word, so the spacing doesn't depend on the letters of the
  // lines.
  const double h = HautTextmm("TestString", aStyle), m = 1;
  double w = 0;
  for (const std::string& l : aLines) w = std::max(w, LargTextmm(l, aStyle));
  const double bh = static_cast<double>(aLines.size()) * h;
  // Back to the default pen and brush: DrawMaximum has just set a red brush for its mark, which
  // would otherwise fill the box.
  Canvas->Pen = TCanvasPen{};
  Canvas->Brush = TCanvasBrush{};
  const int x1 = XPix(aXmm), x2 = XPix(aXmm + w + 2 * m), y1 = YPix(aYmm + bh + 2 * m), y2 = YPix(aYmm);
  Canvas->FillRect(x1, y1, x2, y2);
  Canvas->Line({x1, y1}, {x2, y1});
  Canvas->Line({x2, y1}, {x2, y2});
  Canvas->Line({x2, y2}, {x1, y2});
  Canvas->Line({x1, y2}, {x1, y1});
  for (size_t k = 0; k < aLines.size(); ++k)
    TextOutmm(aXmm + m, aYmm + m + h * static_cast<double>(aLines.size() - 1 - k), aLines[k], aStyle);
}

// Expects the empty content that Paint has just made, as it adds its channel to those already
// there. Without any step the X axis keeps its range of 0 to 1.
void TOptiViewerPlot::BuildCurve(double aFactor) {
  LastCurve = OptiCurve1D(Indexer1D, aFactor);
  Content.AxisX = {Indexer1D.XAxisLabel(), 0, 1, 0, 0, false};
  Content.AxisY = {VarIdentToStr(Var.VarID) + " " + TUnits::UName(PlotUnits, true), 0, 1, 0, 0, false};
  if (!LastCurve.X.empty()) {
    const auto [lo, hi] = std::minmax_element(LastCurve.X.begin(), LastCurve.X.end());
    Content.AxisX.ValMin = *lo;
    // A scan of a single step gets an axis 1 long, since one of zero length could not place the
    // point.
    Content.AxisX.ValMax = *hi > *lo ? *hi : *lo + 1;
  }
  double ymin = 0, ymax = 1;
  if (FullRangeScale) {
    // The bounds come from the indexer and take the curve's factor. Reversed bounds become 0 and
    // 0, which the widening below turns into -1 to 1.
    ymin = Indexer1D.GetMin(false) * aFactor;
    ymax = Indexer1D.GetMax(false) * aFactor;
    if (ymin > ymax) ymin = ymax = 0;  // no step holds the variable
  } else if (!LastCurve.V.empty()) {
    const auto [lo, hi] = std::minmax_element(LastCurve.V.begin(), LastCurve.V.end());
    ymin = *lo;
    ymax = *hi;
  }
  // A constant curve of 5 gets an axis from 4 to 6, with the line in the middle.
  if (ymax - ymin < 1e-9) {
    ymin -= 1;
    ymax += 1;
  }
  Content.AxisY.ValMin = ymin;
  Content.AxisY.ValMax = ymax;
  TContentChannel ch;
  ch.Line = TContentLine::clDouble;
  ch.PointStyle = 1;
  ch.Color = Rgb(0, 128, 0);
  for (size_t i = 0; i < LastCurve.X.size(); ++i) ch.Points.push_back({LastCurve.X[i], LastCurve.V[i]});
  Content.Channels.push_back(std::move(ch));
}

void TOptiViewerPlot::BuildGrid(double aFactor) {
  LastGrid = OptiGrid2D(Indexer2D, aFactor, FullRangeScale);
  // The axis reaches half a cell beyond the outer values, so the edge cells show whole: 5 values
  // from 10 to 50 have a step of 10 and an axis from 5 to 55. A single value of 10 gets a width of
  // 1, so 9.5 to 10.5. DrawCells works out the same widths, and the two must be changed together.
  const auto bounds = [](double a, double b, int n) {
    double lo = std::min(a, b), hi = std::max(a, b);
    const double w = n >= 2 ? (hi - lo) / (n - 1) : 1;
    return std::pair{lo - w / 2, hi + w / 2};
  };
  const int nx = Indexer2D.GetXCount(), ny = Indexer2D.GetYCount();
  const auto [x0, x1] = nx > 0 ? bounds(Indexer2D.GetX(0), Indexer2D.GetX(nx - 1), nx) : std::pair{0.0, 1.0};
  const auto [y0, y1] = ny > 0 ? bounds(Indexer2D.GetY(0), Indexer2D.GetY(ny - 1), ny) : std::pair{0.0, 1.0};
  Content.AxisX = {Indexer2D.XAxisLabel(), x0, x1, 0, 0, true};
  Content.AxisY = {Indexer2D.YAxisLabel(), y0, y1, 0, 0, true};
  // The value scale beside the grid, read on the secondary axis next to the colour bar.
  const bool some = !LastGrid.Cells.empty();
  // The same bounds as the cells' colours. When all values are equal the scale is widened by 1
  // each way, which puts the value halfway up, beside the middle colour that OptiColourIndex gives
  // it.
  double vmin = some ? LastGrid.VMin : 0, vmax = some ? LastGrid.VMax : 1;
  if (vmax - vmin < 1e-9) {
    vmin -= 1;
    vmax += 1;
  }
  // Untitled: the plot's title above names the variable and its unit.
  Content.AxisY2 = TContentAxis{std::string(), vmin, vmax, 0, 0, false};
}

// Builds the content for the plot type, lets the base draw frame and axes, then adds cells and
// mark on top. That order matters: the later steps place themselves with the axes' ranges, and the
// cells would cover a mark drawn before them. The results of the last paint are cleared first, so
// none survives a change of type.
void TOptiViewerPlot::Paint() {
  Content = TCurveSetContent{};
  LastCurve = {};
  LastGrid = {};
  const TIndexer1D& ix = Current();
  PlotUnits = ix.GetBestUnit();
  // The unit must be chosen before the factor, which scales everything built below.
  const double f = Factor(Var.UnitID, PlotUnits);
  if (PlotType == TOptiPlotType::pt1D) BuildCurve(f);
  if (PlotType == TOptiPlotType::pt2D) BuildGrid(f);
  TCurveSetPlot::Paint();
  if (!Canvas) return;
  if (PlotType == TOptiPlotType::pt2D) DrawCells();
  if (!MarkMaximum) return;
  if (PlotType == TOptiPlotType::pt1D && LastCurve.Max.Found())
    DrawMaximum(LastCurve.Max.X, LastCurve.Max.Value, LastCurve.Max.Value, false);
  if (PlotType == TOptiPlotType::pt2D && LastGrid.Max.Found())
    DrawMaximum(LastGrid.Max.X, LastGrid.Max.Y, LastGrid.Max.Value, true);
}

// Paints the cells and the ridge clipped to the frame, then the frame's lines and the legend.
// DrawLegendBar takes no saver of its own and changes pen and brush under the one held here.
void TOptiViewerPlot::DrawCells() {
  TCanvasSaver save(Canvas);
  const int nx = Indexer2D.GetXCount(), ny = Indexer2D.GetYCount();
  // The mean step between columns, in either scan direction; each cell is centred on its value, so
  // the cells tile the grid when the steps are even.
  const double wx = nx >= 2 ? std::fabs(Indexer2D.GetX(nx - 1) - Indexer2D.GetX(0)) / (nx - 1) : 1;
  const double wy = ny >= 2 ? std::fabs(Indexer2D.GetY(ny - 1) - Indexer2D.GetY(0)) / (ny - 1) : 1;
  Canvas->SetClip(XPix(MargeX, true), YPix(MargeY + CadreY, true), XPix(MargeX + CadreX, true) + 1,
                  YPix(MargeY, true) + 1);
  Canvas->Brush.Style = TBrushStyle::bsSolid;
  for (const TOptiCell& c : LastGrid.Cells) {
    const double x = Indexer2D.GetX(c.I), y = Indexer2D.GetY(c.J);
    int px1 = AxeX->ValPixS(x - wx / 2, false), px2 = AxeX->ValPixS(x + wx / 2, false);
    int py1 = AxeY->ValPixS(y - wy / 2, false), py2 = AxeY->ValPixS(y + wy / 2, false);
    // Pixel rows grow downwards: the corners come in either order.
    if (px1 > px2) std::swap(px1, px2);
    // FillRect is given the smaller coordinate first in both directions.
    if (py1 > py2) std::swap(py1, py2);
    Canvas->Brush.Color = OptiColour(c.Colour);
    Canvas->FillRect(px1, py1, px2, py2);
  }
  // The ridge through the best cell of every column, over the cells.
  if (MarkMaximum && LastGrid.Max.Found()) {
    std::vector<TPixPoint> ridge;
    for (int i = 0; i < nx; ++i)
      ridge.push_back({AxeX->ValPixS(Indexer2D.GetX(i), false),
                       AxeY->ValPixS(LastGrid.RidgeY[static_cast<size_t>(i)], false)});
    // Drawn while the clip still holds, so the ridge can't leave the frame either.
    Canvas->Pen = TCanvasPen{Rgb(0, 128, 0), 2};
    Canvas->Polyline(ridge);
  }
  // The clip must go before the legend, which stands outside the frame.
  Canvas->ClearClip();
  // The cells cover the frame's own lines: drawn again around them.
  const int l = XPix(MargeX, true), r = XPix(MargeX + CadreX, true), t = YPix(MargeY + CadreY, true),
            b = YPix(MargeY, true);
  Canvas->Pen = TCanvasPen{};
  Canvas->Line({l, t}, {r, t});
  Canvas->Line({r, t}, {r, b});
  Canvas->Line({r, b}, {l, b});
  Canvas->Line({l, b}, {l, t});
  DrawLegendBar();
}

// Runs after the base's paint, since it reads where the value scale was drawn. Index 0, the
// coldest colour, is at the bottom, so the colours rise with the scale.
void TOptiViewerPlot::DrawLegendBar() {
  // The bar stands between the frame and the value scale: the scale the frame drew at its edge is moved out by the
  // bar's room when the page has it (else the bar covers the scale's ticks, never the cells).
  constexpr double kBarMm = 4, kGapMm = 4;
  const double right = MargeX + CadreX, shift = kBarMm + kGapMm;
  const TPlotAxe::TDrawnExtent& drawn = AxeZ->Drawn[2];
  const int top = YPix(MargeY + CadreY, true), bottom = YPix(MargeY, true);
  // Room is needed for the scale as drawn plus the 8 mm shift: a frame ending at 150 and a scale
  // reaching 12 further need a page of at least 170.
  if (drawn.Drawn && right + drawn.Far() + shift <= PageX) {
    // The old scale is painted over in the background colour first, or its labels would show
    // beside the moved ones.
    Canvas->Brush = TCanvasBrush{PlotSettings().PlotBackColor};
    // Only the scale's own band: the X axis's last label may reach below it.
    Canvas->FillRect(XPix(right) + 1, YPix(MargeY + CadreY + drawn.AfterUp + 0.5),
                     XPix(right + drawn.Far() + 1) + 1, YPix(MargeY - drawn.BeforeLow - 0.5) + 1);
    const double pos = AxeZ->ObjPos[2];
    AxeZ->ObjPos[2] = pos + shift;
    AxeZ->Draw(tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsRight, true);
    // The position is put back, or the scale would move 8 mm further with every paint.
    AxeZ->ObjPos[2] = pos;
  }
  const int x0 = XPix(right + kGapMm), x1 = XPix(right + kGapMm + kBarMm);
  // The step stays fractional and each edge is rounded from its index, so neighbouring slices
  // share an edge and no error adds up. With 100 colours from row 300 up to row 50 the step is
  // 2.5: the first slice covers 298 to 300, the next 295 to 298, and the last ends exactly at 50.
  const double step = static_cast<double>(bottom - top) / kOptiColourCount;
  for (int i = 0; i < kOptiColourCount; ++i) {
    Canvas->Brush = TCanvasBrush{OptiColour(i)};
    Canvas->FillRect(x0, static_cast<int>(std::lround(bottom - (i + 1) * step)), x1,
                     static_cast<int>(std::lround(bottom - i * step)));
  }
  Canvas->Pen = TCanvasPen{};
  Canvas->Line({x0, top}, {x1, top});
  Canvas->Line({x1, top}, {x1, bottom});
  Canvas->Line({x1, bottom}, {x0, bottom});
  Canvas->Line({x0, bottom}, {x0, top});
}

// aX and aY place the mark in axis values, while aValue is only written in the box; for a curve aY
// and aValue are the same number.
void TOptiViewerPlot::DrawMaximum(double aX, double aY, double aValue, bool aGrid) {
  TCanvasSaver save(Canvas);
  Canvas->Pen = TCanvasPen{Rgb(128, 128, 128), 2};
  Canvas->Brush = TCanvasBrush{Rgb(255, 0, 0)};
  DrawCircle(aX, aY, 2);
  const auto unitOf = [](tParIdent p) { return TUnits::UName(ParIdentUnit(p)); };
  std::vector<std::string> lines{T("MaximumAt")};
  lines.push_back(ParIdentToStr(Current().XParID()) + " " + Short(aX) + " " + unitOf(Current().XParID()));
  // Only a grid has a second scanned parameter; for a curve the box has three lines instead of
  // four.
  if (aGrid) lines.push_back(ParIdentToStr(Indexer2D.YParID()) + " " + Short(aY) + " " + unitOf(Indexer2D.YParID()));
  lines.push_back(VarIdentToStr(Var.VarID) + " " + Short(aValue) + " " + TUnits::UName(PlotUnits));
  // A copy of the title style, so the plot's own keeps its position settings.
  TStyleText ts = TextTit2;
  ts.PosHor = 0;
  ts.PosVer = 0;
  // The box goes in the quarter of the frame away from the mark.
  const bool right = 2 * aX >= AxeX->ValUp + AxeX->ValLow, upper = 2 * aY >= AxeY->ValUp + AxeY->ValLow;
  // Each direction is decided by itself. With a margin of 20 and a frame 150 wide, a mark in the
  // right half puts the box's left edge at 45, one in the left half at 120. A mark exactly in the
  // middle counts as right and upper.
  const double bx = MargeX + (right ? CadreX / 6 : 4 * CadreX / 6);
  const double by = MargeY + (upper ? CadreY / 6 : 4 * CadreY / 6);
  DrawTextBox(bx, by, lines, ts);
}

}  // namespace tarvik
