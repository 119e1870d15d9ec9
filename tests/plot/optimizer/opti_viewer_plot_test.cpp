// The optimisation result viewer: the colour of a value on the scale, the curve over one parameter and the grid
// over two, each with its maximum, from steps whose results are set by hand; the display unit and the maximum box
// of a painted plot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "plot/optimizer/opti_viewer_plot.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TOptiScanStep Step(double aTilt, double aAzim, double aEGrid) {
  TOptiScanStep s;
  s.SetParameter(piFixedTilt, aTilt);
  s.SetParameter(piFixedAzim, aAzim);
  if (!std::isnan(aEGrid)) s.SetResult(viE_Grid, aEGrid);
  return s;
}

TEST(OptiViewerColours, AValueTakesItsPlaceOnTheHundredColours) {
  struct TCase {
    double V, Min, Max;
    int Index;
  };
  const TCase cases[] = {
      {0, 0, 99, 0},     {99, 0, 99, 99},  {24.5, 0, 99, 24}, {25.5, 0, 99, 26},  // halves to even
      {500, 0, 1000, 50}, {7, 7, 7, 50},                                       // a nil span: the middle
      {150, 0, 99, 99},  {-3, 0, 99, 0},                                       // outside the span: the nearer end
      {kNaN, 0, 99, -1}, {5, kNaN, 99, 50},  // a missing value; a scale that is no number: the middle
  };
  for (const TCase& c : cases) EXPECT_EQ(OptiColourIndex(c.V, c.Min, c.Max), c.Index) << c.V;
  // Dark blue at the bottom, dark red at the top ($BBGGRR on the canvas).
  EXPECT_EQ(OptiColour(0), 0x800000u);
  EXPECT_EQ(OptiColour(49), 0x84FF7Au);
  EXPECT_EQ(OptiColour(99), 0x00008Fu);
  EXPECT_EQ(OptiColour(250), OptiColour(99));
}

TEST(OptiViewerCurve, ThreeTiltsGiveThreePointsAndTheirMaximum) {
  const std::vector<double> tilts = {10, 20, 30};
  std::vector<TOptiScanStep> steps = {Step(10, 0, 1000), Step(20, 0, 1200), Step(30, 0, 1100)};
  TIndexer1D x(steps);
  x.MatchFraction = 0.1;
  x.SetXRange(piFixedTilt, &tilts);
  x.SetVarID({viE_Grid, uikWh});
  TOptiCurve c = OptiCurve1D(x, 1);
  EXPECT_EQ(c.X, tilts);
  EXPECT_EQ(c.V, (std::vector<double>{1000, 1200, 1100}));
  EXPECT_DOUBLE_EQ(c.Max.X, 20);
  EXPECT_DOUBLE_EQ(c.Max.Value, 1200);
  // Shown in MWh: every value a thousandth.
  c = OptiCurve1D(x, 1e-3);
  EXPECT_DOUBLE_EQ(c.V[2], 1.1);
  // A missing value is drawn at 0; when all are missing the first tilt keeps the mark (0 beats the start).
  steps[1] = Step(20, 0, kNaN);
  c = OptiCurve1D(x, 1);
  EXPECT_EQ(c.V, (std::vector<double>{1000, 0, 1100}));
  EXPECT_DOUBLE_EQ(c.Max.X, 30);
  for (TOptiScanStep& s : steps) s = Step(s.Parameter(piFixedTilt), 0, kNaN);
  c = OptiCurve1D(x, 1);
  EXPECT_EQ(c.V, (std::vector<double>{0, 0, 0}));
  EXPECT_DOUBLE_EQ(c.Max.X, 10);
  // Without an axis: no point, no mark.
  TIndexer1D none(steps);
  EXPECT_FALSE(OptiCurve1D(none, 1).Max.Found());
}

// Two tilts by three azimuths; the step at tilt 20, azimuth 10 was never simulated.
struct OptiViewerGrid : ::testing::Test {
  std::vector<double> Tilts = {10, 20}, Azims = {-10, 0, 10};
  std::vector<TOptiScanStep> Steps = {Step(10, -10, 900), Step(10, 0, 1000), Step(10, 10, 950),
                                      Step(20, -10, 1100), Step(20, 0, 1050), Step(20, 10, kNaN)};
  TIndexer2D Grid{Steps};
  void SetUp() override {
    Grid.MatchFraction = 0.1;
    Grid.SetXRange(piFixedTilt, &Tilts);
    Grid.SetYRange(piFixedAzim, &Azims);
    Grid.SetVarID({viE_Grid, uikWh});
  }
};

TEST_F(OptiViewerGrid, CellsColouredOnTheScaleWithTheBestOfEachColumn) {
  const TOptiGrid g = OptiGrid2D(Grid, 1, true);
  ASSERT_EQ(g.Cells.size(), 5u);  // the missing cell is left out
  EXPECT_DOUBLE_EQ(g.VMin, 900);
  EXPECT_DOUBLE_EQ(g.VMax, 1100);
  // 1000 on [900, 1100]: (100 / 200) x 99 = 49.5, halves to even: 50 (not 49).
  struct TCell {
    size_t K;
    int I, J, Colour;
  };
  for (const TCell& c : {TCell{0, 0, 0, 0}, TCell{1, 0, 1, 50}, TCell{2, 0, 2, 25}, TCell{3, 1, 0, 99},
                         TCell{4, 1, 1, 74}}) {  // 950: 24.75 -> 25; 1050: 74.25 -> 74
    EXPECT_EQ(g.Cells[c.K].I, c.I);
    EXPECT_EQ(g.Cells[c.K].J, c.J);
    EXPECT_EQ(g.Cells[c.K].Colour, c.Colour) << c.K;
  }
  EXPECT_DOUBLE_EQ(g.Max.X, 20);
  EXPECT_DOUBLE_EQ(g.Max.Y, -10);
  EXPECT_DOUBLE_EQ(g.Max.Value, 1100);
  EXPECT_EQ(g.RidgeY, (std::vector<double>{0, -10}));
}

TEST_F(OptiViewerGrid, TiesKeepTheFirstCellAndASliceScalesOnItsOwnValues) {
  Steps[4] = Step(20, 0, 1100);  // as good as (20, -10), later in X-then-Y order
  TOptiGrid g = OptiGrid2D(Grid, 1, true);
  EXPECT_DOUBLE_EQ(g.Max.Y, -10);
  // A third parameter pinned by a window: only the pinned steps take part, on a scale of their own when asked.
  for (TOptiScanStep& s : Steps) s.SetParameter(piHeight, 1);
  TOptiScanStep other = Step(10, 0, 5000);
  other.SetParameter(piHeight, 2);
  Steps.insert(Steps.begin(), other);
  Grid.AddConstraint(piHeight, 0.5, 1.5);
  g = OptiGrid2D(Grid, 1, false);
  EXPECT_DOUBLE_EQ(g.VMax, 1100);
  EXPECT_EQ(g.Cells[1].Colour, 50);
  g = OptiGrid2D(Grid, 1, true);
  EXPECT_DOUBLE_EQ(g.VMax, 5000);
  EXPECT_EQ(g.Cells[1].Colour, 2);  // (1000 - 900) / 4100 x 99 = 2.41
}

TEST(OptiViewerPlotPaint, ShowsTheUnitOfTheLargestValueAndBoxesTheMaximum) {
  const std::vector<double> tilts = {10, 20, 30};
  const std::vector<TOptiScanStep> steps = {Step(10, 0, 12000), Step(20, 0, 15000), Step(30, 0, 14000)};
  TOptiViewerPlot plot(steps, tPlotMode::pmImage);
  TRecordingCanvas canvas(800, 500);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.Indexer1D.SetXRange(piFixedTilt, &tilts);
  plot.SetVariable({viE_Grid, uikWh});
  plot.Paint();
  EXPECT_EQ(plot.PlotUnits, uiMWh);
  EXPECT_EQ(plot.LastCurve.V, (std::vector<double>{12, 15, 14}));
  EXPECT_NE(canvas.FindText("E_Grid 15 " + TUnits::UName(uiMWh)), nullptr);
  EXPECT_EQ(canvas.OfKind(TRecordedKind::rkEllipse).size(), 1u);
  // Without the mark, no circle and no box.
  canvas.Clear();
  plot.MarkMaximum = false;
  plot.Paint();
  EXPECT_TRUE(canvas.OfKind(TRecordedKind::rkEllipse).empty());
  EXPECT_EQ(canvas.FindText("E_Grid 15 " + TUnits::UName(uiMWh)), nullptr);
}

TEST_F(OptiViewerGrid, APaintedGridFillsOneRectangleACellInItsColour) {
  TOptiViewerPlot plot(Steps, tPlotMode::pmImage);
  TRecordingCanvas canvas(800, 500);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.PlotType = TOptiPlotType::pt2D;
  plot.Indexer2D.SetXRange(piFixedTilt, &Tilts);
  plot.Indexer2D.SetYRange(piFixedAzim, &Azims);
  plot.SetVariable({viE_Grid, uikWh});
  plot.Paint();
  int hot = 0, cold = 0;
  for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkFillRect)) {
    hot += r->Brush.Color == OptiColour(99) ? 1 : 0;
    cold += r->Brush.Color == OptiColour(0) ? 1 : 0;
  }
  // One cell each, plus the end slices of the colour bar.
  EXPECT_EQ(hot, 2);
  EXPECT_EQ(cold, 2);
  EXPECT_NE(canvas.FindText("FixedAzim -10 " + TUnits::UName(ParIdentUnit(piFixedAzim))), nullptr);
  // The frame within 8 mm of the page's bottom and top and 96 % of its width, the legend's 20 mm left on the right
  // (the axes' texts may take a little more).
  EXPECT_GE(plot.MargeY, 8);
  EXPECT_LE(plot.MargeY + plot.CadreY, plot.PageY - 8 + 1e-9);
  EXPECT_LE(plot.MargeX + plot.CadreX, plot.PageX * 0.96 - 20 + 1e-9);
  // A curve has the 20 mm for itself.
  plot.PlotType = TOptiPlotType::pt1D;
  plot.Indexer1D.SetXRange(piFixedTilt, &Tilts);
  plot.Paint();
  EXPECT_GT(plot.MargeX + plot.CadreX, plot.PageX * 0.96 - 20);
  EXPECT_LE(plot.MargeX + plot.CadreX, plot.PageX * 0.96 + 1e-9);
}

TEST_F(OptiViewerGrid, ATextBoxSplitsItsLinesAndACircleOffThePixelRangeIsNotDrawn) {
  TOptiViewerPlot plot(Steps, tPlotMode::pmImage);
  TRecordingCanvas canvas(800, 500);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.Indexer1D.SetXRange(piFixedTilt, &Tilts);
  plot.SetVariable({viE_Grid, uikWh});
  plot.MarkMaximum = false;
  plot.Paint();
  canvas.Clear();
  plot.DrawTextBox(20, 20, "first\\nsecond", plot.TextTit2);
  EXPECT_NE(canvas.FindText("first"), nullptr);
  EXPECT_NE(canvas.FindText("second"), nullptr);
  EXPECT_EQ(canvas.FindText("first\\nsecond"), nullptr);
  plot.DrawCircle(20, 1000, 2);
  EXPECT_EQ(canvas.OfKind(TRecordedKind::rkEllipse).size(), 1u);
  plot.DrawCircle(20, 1000, 1e12);
  EXPECT_EQ(canvas.OfKind(TRecordedKind::rkEllipse).size(), 1u);
}

}  // namespace
}  // namespace tarvik
