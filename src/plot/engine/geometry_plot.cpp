/*
 * Draws polygons, points and segments by bringing their coordinates to page mm and handing them to
 * the plot's own drawing calls. Every function converts all its points through PagePoint before it
 * draws, so a shape in axis units on a plot without axes leaves no partial drawing. Colours come
 * either from the canvas's current pen and brush or from an argument; where pen or brush is
 * changed here, a TCanvasSaver limits the change to its scope.
 */
#include "plot/engine/geometry_plot.h"

#include <vector>

#include "plot/engine/plot_axis.h"

namespace tarvik {

namespace {
constexpr int64_t kCurrentPenColour = 1;  // DrawCurve keeps the canvas's pen colour

// A point's page position in mm; false without the axes its units need.
bool PagePoint(const TPlot& aPlot, bool aObj, double x, double y, double& bX, double& bY) {
  if (aObj) {
    bX = x;
    bY = y;
    return true;
  }
  // Both axes are required even if only one coordinate matters to the caller; bX and bY then stay
  // untouched.
  if (!aPlot.AxeX || !aPlot.AxeY) return false;
  bX = aPlot.AxeX->ValObj(x);
  bY = aPlot.AxeY->ValObj(y);
  return true;
}
}  // namespace

void Plot(TPlot& aPlot, const TPoly2D& aPoly, bool aObj, TLineFmt aLineFmt, bool aPoints, int aFillMotif,
          bool aVertexNumbers) {
  const int n = aPoly.Count();
  if (n < 2 || !aPlot.Canvas) return;
  std::vector<double> x, y;
  x.reserve(static_cast<size_t>(n) + 1);
  y.reserve(static_cast<size_t>(n) + 1);
  for (const TPoint2D& p : aPoly.Points()) {
    double px = 0, py = 0;
    if (!PagePoint(aPlot, aObj, p.X, p.Y, px, py)) return;
    x.push_back(px);
    y.push_back(py);
  }
  // A two-vertex polygon has no area and gets only its outline.
  if (aFillMotif == 0 && n >= 3) {
    // The saver's block ends before the outline is drawn, so DrawCurve finds the caller's pen
    // again and not the cleared one.
    TCanvasSaver save(aPlot.Canvas);
    aPlot.Canvas->Pen.Style = TPenStyle::psClear;  // the outline comes in its own format below
    aPlot.Polygonmm(x, y);
  }
  // Repeating the first vertex closes the outline: a triangle is drawn with 4 points. The loop
  // below still runs to n, so the first vertex is not marked or numbered twice.
  x.push_back(x.front());
  y.push_back(y.front());
  aPlot.DrawCurve(x, y, n + 1, true, aPlot.GetLineFmtRec(aLineFmt), kCurrentPenColour, 0);
  for (int i = 0; i < n; ++i) {
    if (aPoints) aPlot.DrawDotObj(1, 1, x[size_t(i)], y[size_t(i)], 0.6, 0, 0, 0, 0, 0);
    if (aVertexNumbers) {
      TStyleText st;
      st.PosHor = 0;
      st.PosVer = 0;
      st.Size = 8;
      aPlot.TextOutmm(x[size_t(i)] + 1.0, y[size_t(i)] + 1.0, std::to_string(i + 1), st);
    }
  }
}

void FillColor(TPlot& aPlot, const TPoly2D& aPoly, TPlotColor aColor) {
  if (aPoly.Count() < 3) return;
  std::vector<double> x, y;  // DrawPolyColor takes page mm
  for (const TPoint2D& p : aPoly.Points()) {
    double px = 0, py = 0;
    // DrawPolyColor is reached only with the complete set of vertices.
    if (!PagePoint(aPlot, false, p.X, p.Y, px, py)) return;
    x.push_back(px);
    y.push_back(py);
  }
  aPlot.DrawPolyColor(x, y, aColor, aColor);
}

void Plot(TPlot& aPlot, const TPoint2D& aPoint, bool aObj, double aRadius, TPlotColor aColor,
          const std::string& aComment) {
  double px = 0, py = 0;
  if (!aPlot.Canvas || !PagePoint(aPlot, aObj, aPoint.X, aPoint.Y, px, py)) return;
  TCanvasSaver save(aPlot.Canvas);
  aPlot.Canvas->Pen.Color = aPlot.Canvas->Brush.Color = aPlot.Canvas->Font.Color = aColor;
  aPlot.DrawDotObj(1, 1, px, py, aRadius, 0, 0, 0, 0, 0);  // a disc in the colour
  if (!aComment.empty()) {
    TStyleText st;
    st.PosHor = 0;
    st.Size = 8;
    // The comment starts 1 mm outside the dot: with a centre at 50 and a radius of 2 it is placed
    // at 53.
    aPlot.TextOutmm(px + aRadius + 1.0, py, aComment, st);
  }
}

void Plot(TPlot& aPlot, const TSegment2D& aSegment, bool aObj, TLineFmt aLineFmt) {
  double x[2], y[2];
  // Both ends are converted before the drawing call, so x and y are fully set when they reach
  // DrawCurve.
  if (!PagePoint(aPlot, aObj, aSegment.A.X, aSegment.A.Y, x[0], y[0]) ||
      !PagePoint(aPlot, aObj, aSegment.B.X, aSegment.B.Y, x[1], y[1]))
    return;
  aPlot.DrawCurve(std::span<const double>(x), std::span<const double>(y), 2, true, aPlot.GetLineFmtRec(aLineFmt),
                  kCurrentPenColour, 0);
}

}  // namespace tarvik
