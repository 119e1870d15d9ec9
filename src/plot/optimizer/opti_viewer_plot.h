#pragma once
// The result viewer of an optimisation scan: one result variable as a curve over one scanned parameter, or as a
// grid of coloured cells over two of them with the colour scale beside it, the other parameters pinned by the
// indexers' windows; the maximum optionally marked with a box that gives where it lies and its value.
//
// What is drawn is computed first, without a canvas (OptiCurve1D, OptiGrid2D), so that it can be checked on its
// own; the plot only places it. Values come in the variable's stored unit and are shown in the unit the largest
// value over all steps reads best in, so that moving a pinned parameter never changes the unit.
#include <array>
#include <limits>
#include <vector>

#include "plot/content/curve_set_plot.h"
#include "tools/scans/scan_indexers.h"

namespace tarvik {

enum class TOptiPlotType { pt1D, pt2D, pt3D };

inline constexpr int kOptiColourCount = 100;
// The colour scale, cold (lowest value, index 0) to hot.
TPlotColor OptiColour(int aIndex);
// The colour index of aValue on [aMin, aMax]; the middle one when the span is nil; kept within the scale (a value
// outside the span, as a stray result can give, takes the nearer end; a span that is no number, the middle one);
// -1 for a missing value.
int OptiColourIndex(double aValue, double aMin, double aMax);

struct TOptiMaximum {
  double X = std::numeric_limits<double>::quiet_NaN();
  double Y = std::numeric_limits<double>::quiet_NaN();
  double Value = -1.79e308;
  bool Found() const { return X == X; }
};

// The curve: a point per axis value (a missing value drawn at 0), values times aFactor; the first largest kept.
struct TOptiCurve {
  std::vector<double> X, V;
  TOptiMaximum Max;
};
TOptiCurve OptiCurve1D(const TIndexer1D& aIndexer, double aFactor);

// The grid: the cells that hold a value, with their colour on the value scale [VMin, VMax] (all steps, or the
// current slice only); the first largest value in X-then-Y order; for each X value the Y of its column's largest
// (the first Y value for a column without any).
struct TOptiCell {
  int I = 0, J = 0;
  double V = 0;
  int Colour = 0;
};
struct TOptiGrid {
  std::vector<TOptiCell> Cells;
  std::vector<double> RidgeY;
  TOptiMaximum Max;
  double VMin = 0, VMax = 0;
};
TOptiGrid OptiGrid2D(const TIndexer2D& aIndexer, double aFactor, bool aFullRange);

class TOptiViewerPlot : public TCurveSetPlot {
 public:
  TOptiViewerPlot(const std::vector<TOptiScanStep>& aData, tPlotMode aMode = tPlotMode::pmBitMap);
  void Paint() override;
  // The variable shown, on both indexers.
  void SetVariable(const TVarSpec& aVar) {
    Var = aVar;
    Indexer1D.SetVarID(aVar);
    Indexer2D.SetVarID(aVar);
  }

  TOptiPlotType PlotType = TOptiPlotType::pt1D;
  TIndexer1D Indexer1D;
  TIndexer2D Indexer2D;
  TVarSpec Var;
  tUnitIdent PlotUnits = uiNone;
  bool FullRangeScale = true;
  bool MarkMaximum = true;
  // What the last paint drew (read by the page's tests and the maximum box).
  TOptiCurve LastCurve;
  TOptiGrid LastGrid;

  // An ellipse of radius aRmm page millimetres each way around the data point (aX0, aY0) of the current axes, in the
  // canvas's pen and brush; nothing for an axis without span or a corner beyond the pixel range.
  void DrawCircle(double aX0, double aY0, double aRmm);
  // A framed box of lines whose lower-left corner is (aXmm, aYmm) on the page; the text form splits its lines at
  // each two-character "\n".
  void DrawTextBox(double aXmm, double aYmm, const std::string& aText, const TStyleText& aStyle);
  void DrawTextBox(double aXmm, double aYmm, const std::vector<std::string>& aLines, const TStyleText& aStyle);

 protected:
  // The frame on the page: 8 mm above and below, 96 % of the page's width less the left margin, 20 mm less for the
  // grid's colour legend. The frame's fit to its texts may then move an edge further in, so that no label or title
  // is cut at the page's edge.
  void AdjustPageLayout() override;

 private:
  void BuildCurve(double aFactor);
  void BuildGrid(double aFactor);
  void DrawCells();
  void DrawLegendBar();
  void DrawMaximum(double aX, double aY, double aValue, bool aGrid);
  const TIndexer1D& Current() const {
    return PlotType == TOptiPlotType::pt2D ? static_cast<const TIndexer1D&>(Indexer2D) : Indexer1D;
  }
};

}  // namespace tarvik
