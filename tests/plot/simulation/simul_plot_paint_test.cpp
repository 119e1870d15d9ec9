// The pictures of simulation plots on the recording canvas: the time axis and steps of a time evolution, the
// scatter points with the standard test conditions, and the scaled bars of the histograms.
#include "plot/simulation/simul_plot_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <memory>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using enum tPlotType;
using enum tPlotDefault;

class SimulPlotPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    PlotSettings().RefPixelSize = 0.2646;
    // The shipped texts for these tests only: others rely on the bare keys of a program without texts.
    fOwnTexts = !GlobalTexts;
    if (fOwnTexts) {
      GlobalTexts = std::make_unique<TTexts>();
      GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv");
    }
  }
  void TearDown() override {
    PlotSettings() = fSaved;
    if (fOwnTexts) GlobalTexts.reset();
  }
  TRecordingCanvas canvas{800, 600};

 private:
  TPlotSettings fSaved;
  bool fOwnTexts = false;
};

void SetHistogram(TSimulPlot& s, std::initializer_list<double> aBins, double aStart, double aWidth) {
  s.Comment = "Distribution";
  s.PlotType = ptHisto;
  s.VarAccP = vaHour;
  s.BinDeb = aStart;
  s.BinLarg = aWidth;
  s.NValRes = static_cast<int16_t>(aBins.size());
  s.Histo = std::make_unique<THistogramme>(aStart, aWidth, static_cast<int>(aBins.size()));
  int i = 0;
  for (double b : aBins) s.Histo->Accum[static_cast<size_t>(i++)] = b;
  s.SetValuesPresent(true);
}

TEST_F(SimulPlotPaintTest, HourlyTimeEvolutionDrawsOneStepPerHour) {
  TSimulPlot s;
  s.Comment = "Plane irradiance";
  s.PlotType = ptTimeEvol;
  s.VarAccP = vaHour;
  s.VarY = viGlobInc;
  s.UnitY = uiW_m2;
  s.DateDebP = TDate{90, 6, 15, 0, 0, 0};
  s.DateFinP = TDate{90, 6, 15, 23, 0, 0};
  s.NValRes = s.NValAcc = 24;
  for (int h = 0; h < 24; ++h) s.ValY.push_back(h >= 6 && h <= 18 ? 800 - 20.0 * (h - 12) * (h - 12) : 0);
  TStandardPlot p;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  PaintTimeEvolution(s, p);
  p.Paint();
  EXPECT_FALSE(p.LastFrameError.HasErrorOrWarning()) << p.LastFrameError.EMessage;
  ASSERT_EQ(p.NPlotVal[1], 24);
  EXPECT_EQ(p.CurveType[1], tCurveType::ctPaliers);
  // The axis counts hours from the first of the month: the 15th at 00:00 is hour 336, and the axis ends one hour
  // after the last value, at hour 360.
  EXPECT_FLOAT_EQ(p.XPl[1][0], 336);
  EXPECT_FLOAT_EQ(p.XPl[1][23], 359);
  EXPECT_DOUBLE_EQ(p.AxeX->ValMax, 360);
  // Below 500 W/m2 nothing is rescaled: noon shows 800.
  EXPECT_FLOAT_EQ(p.YPl[1][12], 800);
  // The steps: 24 of them, the last one closing at the axis end.
  std::vector<double> sx, sy;
  p.StepPoints(1, sx, sy);
  ASSERT_EQ(sx.size(), 50u);
  EXPECT_DOUBLE_EQ(sx.back(), 360);
  EXPECT_NE(canvas.FindText("Plane irradiance"), nullptr);
}

TEST_F(SimulPlotPaintTest, DailyEnergiesAboveTheThresholdAreShownInTheLargerUnit) {
  TSimulPlot s;
  s.PlotType = ptTimeEvol;
  s.VarAccP = vaDay;
  s.VarY = viEArray;
  s.UnitY = uikWh_d;
  s.DateDebP = TDate{90, 1, 1, 0, 0, 0};
  s.DateFinP = TDate{90, 1, 3, 0, 0, 0};
  s.ValY = {40000, 60000, 55000};
  s.NValRes = s.NValAcc = 3;
  TStandardPlot p;
  PaintTimeEvolution(s, p);
  // 60000 kWh is above 50000: thousands shown.
  EXPECT_FLOAT_EQ(p.YPl[1][1], 60);
  EXPECT_FLOAT_EQ(p.XPl[1][2] - p.XPl[1][1], 1);  // one day per value on a day axis
  EXPECT_EQ(p.AxeX->AxeType(), tAxeType::atDays);
  // A whole year of days is shown by months and ends with December.
  s.DateFinP = TDate{90, 12, 31, 0, 0, 0};
  PaintTimeEvolution(s, p);
  EXPECT_EQ(p.AxeX->AxeType(), tAxeType::atMonths);
  EXPECT_DOUBLE_EQ(p.AxeX->ValUp, 12);
}

TEST_F(SimulPlotPaintTest, ScatterShowsTheTestConditionsOnlyForTheArrayTemperaturePlot) {
  const struct {
    tPlotDefault Default;
    int Channels;
  } cases[] = {{pdTArrayvsGlobEff, 2}, {pdNone, 1}};
  for (const auto& c : cases) {
    TSimulPlot s;
    s.PlotType = ptScatter;
    s.PlotDefault = c.Default;
    s.VarX = viGlobEff;
    s.VarY = viTArray;
    s.UnitX = uiW_m2;
    s.UnitY = uiDegC;
    s.ValX = {200, 600, 950};
    s.ValY = {18, 35, 52};
    s.NValRes = s.NValAcc = 3;
    s.DateDebP = TDate{90, 6, 1, 0, 0, 0};
    s.DateFinP = TDate{90, 6, 30, 23, 0, 0};
    TStandardPlot p;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    PaintScatterPlot(s, p);
    EXPECT_EQ(p.TitC[1], "Values from 01/06/90 to 30/06/90");
    p.Paint();
    const int used = (p.NPlotVal[1] > 0 ? 1 : 0) + (p.NPlotVal[2] > 0 ? 1 : 0);
    EXPECT_EQ(used, c.Channels);
    EXPECT_EQ(p.CurveType[1], tCurveType::ctPoints);
    EXPECT_FLOAT_EQ(p.YPl[1][2], 52);  // below 2000: not rescaled
    if (c.Channels == 2) {
      EXPECT_FLOAT_EQ(p.XPl[2][0], 1000);
      EXPECT_FLOAT_EQ(p.YPl[2][0], 25);
      EXPECT_EQ(p.ColorCourbe[2], 0x0000FFu);  // red
      EXPECT_EQ(p.TitC[2], "STC");
      // A reference year's dates are written without their year.
      PaintScatterPlot(s, p, {.MeteoWithoutYear = true});
      EXPECT_EQ(p.TitC[1], "Values from 01/06 to 30/06");
    }
    EXPECT_NE(p.AxeX->Title.find(" ["), std::string::npos) << p.AxeX->Title;
  }
}

// The standard plot draws the channels its caller typed, each with its own line format (a channel of values left
// untyped is not drawn), and gives the window the scale buttons of a linear X and Y axis (none on a time axis).
TEST_F(SimulPlotPaintTest, StandardPlotDrawsTypedChannelsWithTheirLinesAndScaleButtons) {
  TStandardPlot p;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.InitDimPlot();
  p.AxeX->SetAxeType(tAxeType::atHoriz);
  p.AxeY->SetAxeType(tAxeType::atVert);
  for (int c : {1, 2}) {
    const size_t k = static_cast<size_t>(c);
    p.XPl[k] = {0, 5, 10};
    p.YPl[k] = {1, static_cast<float>(2 + c), 2};
    p.NPlotVal[k] = 3;
  }
  p.CurveType[1] = tCurveType::ctCurve;
  p.LineFmts[1] = TLineFmt::lfTriple;
  p.ColorCourbe[1] = 0x0000FF;
  p.ColorCourbe[2] = 0x00FF00;  // left ctNone
  p.Paint();
  const int triple = p.GetLineFmtRec(TLineFmt::lfTriple).WidthPix;
  bool first = false, second = false;
  for (const TRecordedPrimitive& r : canvas.Items) {
    first = first || (r.Pen.Color == 0x0000FFu && r.Pen.Width == triple && r.Points.size() >= 2);
    second = second || r.Pen.Color == 0x00FF00u;
  }
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(p.ScaleButtons[0].Visible);
  EXPECT_TRUE(p.ScaleButtons[1].Visible);
  // A time evolution's hour axis has none.
  TSimulPlot s;
  s.PlotType = ptTimeEvol;
  s.VarAccP = vaHour;
  s.VarY = viGlobInc;
  s.UnitY = uiW_m2;
  s.DateDebP = TDate{90, 6, 15, 0, 0, 0};
  s.DateFinP = TDate{90, 6, 15, 23, 0, 0};
  s.NValRes = s.NValAcc = 24;
  s.ValY.assign(24, 100);
  PaintTimeEvolution(s, p);
  p.Paint();
  EXPECT_FALSE(p.ScaleButtons[0].Visible);
  EXPECT_TRUE(p.ScaleButtons[1].Visible);
}

// The daily input/output diagram: energies stand on zero, so that a stand-alone system that met its 3 kWh load
// every day shows its points at 3 on an axis from 0, with no "No data" over them; a temperature keeps the range of
// its values.
// A standard plot made for its curves: the values each channel holds, the curves undrawn until typed, and the
// palette's colours only for the curves it counts (a count out of range gives one black curve).
TEST(StandardPlotCreation, ChannelsAndColoursByTheCurveCount) {
  struct TCase {
    int NVal1, NVal2, NCurves;
    int Count;                      // curves of the plot
    std::array<int, 4> Values;      // channels 1..3 (index 0 unused)
    bool FirstInPalette, SecondInPalette;
  };
  const TCase cases[] = {
      {100, 40, 1, 1, {0, 100, 40, 0}, true, false},
      {100, 40, 3, 3, {0, 100, 100, 100}, true, true},  // every curve gets the first count
      {100, 0, 7, 1, {0, 100, 0, 0}, false, false},
      {0, 0, 2, 2, {0, 0, 0, 0}, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.NCurves) + " curves");
    TStandardPlot p(tPlotMode::pmForm, "Monthly values", c.NVal1, c.NVal2, c.NCurves);
    EXPECT_EQ(p.NCurves, c.Count);
    EXPECT_EQ(p.FormCaption, "Monthly values");
    for (size_t k = 1; k <= 3; ++k) {
      EXPECT_EQ(p.NPlotVal[k], c.Values[k]) << k;
      EXPECT_GE(p.XPl[k].size(), static_cast<size_t>(c.Values[k])) << k;
      EXPECT_EQ(p.CurveType[k], tCurveType::ctNone) << k;
    }
    EXPECT_EQ(p.ColorCourbe[1], c.FirstInPalette ? p.ColorPlotPr(1, 1) : kClBlack);
    EXPECT_EQ(p.ColorCourbe[2], c.SecondInPalette ? p.ColorPlotPr(2, 1) : kClBlack);
    EXPECT_EQ(p.ColorCourbe[5], kClBlack);
  }
  EXPECT_TRUE(TStandardPlot(tPlotMode::pmBitMap, "Monthly values", 10, 0, 1).FormCaption.empty());
}

TEST_F(SimulPlotPaintTest, ScatterEnergiesStandOnZero) {
  const struct {
    const char* Name;
    TVarIdent VarY;
    tUnitIdent UnitY;
    std::vector<double> Y;
    double Low;  // the axis's lower bound, by hand
  } cases[] = {
      {"load met every day", viE_User, uikWh_d, {3, 3, 3, 3}, 0},
      {"grid output", viEUseful, uikWh_d, {12, 20, 31, 38}, 0},
      {"array temperature", viTArray, uiDegC, {32, 35, 41, 47}, 32},  // from its lowest value
  };
  for (const auto& c : cases) {
    TSimulPlot s;
    s.PlotType = ptScatter;
    s.PlotDefault = pdI_O;
    s.VarAccP = vaDay;
    s.VarX = viGlobInc;
    s.VarY = c.VarY;
    s.UnitX = uikWh_m2_d;
    s.UnitY = c.UnitY;
    s.ValX = {1.5, 3, 5, 7};
    s.ValY = c.Y;
    s.NValRes = s.NValAcc = 4;
    s.DateDebP = TDate{90, 1, 1, 0, 0, 0};
    s.DateFinP = TDate{90, 1, 4, 0, 0, 0};
    TRecordingCanvas page{800, 600};
    TStandardPlot p;
    p.SetCanvas(&page, tPlotMode::pmBitMap);
    PaintScatterPlot(s, p);
    p.Paint();
    EXPECT_FALSE(p.LastFrameError.HasFatalError()) << c.Name << ": " << p.LastFrameError.EMessage;
    EXPECT_NEAR(p.AxeY->ValLow, c.Low, 1e-9) << c.Name;
    const double top = *std::max_element(c.Y.begin(), c.Y.end());
    EXPECT_GT(p.AxeY->ValUp, top) << c.Name;  // the highest points below the frame's line
    for (const TRecordedPrimitive* r : page.OfKind(TRecordedKind::rkText))
      EXPECT_EQ(r->Text.find("No data"), std::string::npos) << c.Name;
  }
}

TEST_F(SimulPlotPaintTest, EnergyHistogramIsScaledOnACopy) {
  // The largest bin holds 25000 kWh: drawn in the larger unit, 25.
  TSimulPlot s;
  SetHistogram(s, {1000, 25000, 3000, 0, 0}, 0, 2);
  s.VarX = s.VarY = viEArray;
  s.UnitX = uikW;
  s.UnitY = uikWh;
  for (int pass = 0; pass < 2; ++pass) {
    THistoPlot p(*s.Histo);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    PaintHistoPlot(s, p);
    p.Paint();
    EXPECT_FALSE(p.LastFrameError.HasErrorOrWarning()) << p.LastFrameError.EMessage;
    // The empty top bins are left out.
    ASSERT_EQ(p.NPlotVal[1], 3) << pass;
    EXPECT_FLOAT_EQ(p.YPl[1][1], 25) << pass;
    // The scale keeps 7 % over the highest bar: no bar ends on the frame.
    EXPECT_DOUBLE_EQ(p.AxeY->ValMax, 25 * 1.07) << pass;
    EXPECT_GT(p.AxeY->ValUp, 25) << pass;
    // The simulation plot keeps its own values.
    EXPECT_DOUBLE_EQ(s.Histo->Accum[1], 25000) << pass;
    // The bar of the second bin spans 2 to 4 kW on the axis.
    const int x1 = p.AxeX->ValPixS(2, false), x2 = p.AxeX->ValPixS(4, false);
    const auto polys = canvas.OfKind(TRecordedKind::rkPolygon);
    const bool found = std::any_of(polys.begin(), polys.end(), [&](const TRecordedPrimitive* r) {
      int lo = 1 << 30, hi = -(1 << 30);
      for (const TPixPoint& q : r->Points) lo = std::min(lo, q.X), hi = std::max(hi, q.X);
      return lo == x1 && hi == x2;
    });
    EXPECT_TRUE(found) << pass;
    canvas.Clear();
  }
}

TEST_F(SimulPlotPaintTest, OneOutstandingBinDoesNotSetTheScale) {
  // 100 stands apart (100 / 50 > 1.5) from a regular rest (50 / 40 < 1.5): the scale follows 50.
  TSimulPlot s;
  SetHistogram(s, {100, 50, 40, 35, 30, 20}, 0, 1);
  s.VarX = s.VarY = viE_Grid;
  s.UnitY = uikWh;
  THistoPlot p(*s.Histo);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  PaintHistoPlot(s, p);
  EXPECT_DOUBLE_EQ(p.AxeY->ValMax, 50);
  EXPECT_DOUBLE_EQ(p.AxeY->ValExtMax, 0.07);
  EXPECT_EQ(p.AxeY->SetAxe & saMaxVal, 0);
  p.Paint();
  // The outstanding bar stops at the top of the frame.
  EXPECT_LT(p.AxeY->ValUp, 100);
  const int top = p.AxeY->ValPixS(p.AxeY->ValUp, false);
  for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkPolygon))
    for (const TPixPoint& q : r->Points) EXPECT_GE(q.Y, top);
  // Its value is written beside it: the reader sees the bar is cut.
  const auto texts = canvas.OfKind(TRecordedKind::rkText);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const TRecordedPrimitive* r) { return r->Text == "\u2191 100"; }));
}

// Empty end bins are trimmed only when asked and when nothing fell beyond that end; the low end keeps two bins at
// least, the top one; a cumulated histogram keeps its low end.
TEST_F(SimulPlotPaintTest, HistogramEndsTrimmedOfEmptyBins) {
  struct TCase {
    std::vector<double> Bins;
    double Below, Above;
    int Option;
    int Kept;
    double FirstX;  // lower edge of the first bin kept
  };
  const TCase cases[] = {
      {{0, 0, 3, 4, 0, 0}, 0, 0, kHistoDropEmptyTop, 4, 0},
      {{0, 0, 3, 4, 0, 0}, 0, 5, kHistoDropEmptyTop, 6, 0},  // hits above: the empty top bins lead up to them
      {{0, 0, 3, 4, 0, 0}, 0, 0, kHistoDropEmptyTop | kHistoDropEmptyBottom, 2, 20},
      {{0, 0, 3, 4, 0, 0}, 2, 0, kHistoDropEmptyTop | kHistoDropEmptyBottom, 4, 0},
      {{0, 0, 3, 4, 0, 0}, 0, 0, kHistoDropEmptyTop | kHistoDropEmptyBottom | kHistoCumulFromTop, 4, 0},
      {{0, 0, 0, 0}, 0, 0, kHistoDropEmptyTop, 1, 0},
      {{0, 0, 0, 7}, 0, 0, kHistoDropEmptyBottom, 2, 20},
  };
  for (const TCase& c : cases) {
    THistogramme h;
    h.NCan = static_cast<int16_t>(c.Bins.size());
    h.XInf = 0;
    h.XPas = 10;
    h.Accum = c.Bins;
    h.AccInf = c.Below;
    h.AccSup = c.Above;
    THistoPlot p(h);
    p.Option = c.Option;
    p.FillChannel();
    EXPECT_EQ(p.NPlotVal[1], c.Kept) << c.Option << " " << c.Below << " " << c.Above;
    ASSERT_GT(p.NPlotVal[1], 0);
    EXPECT_FLOAT_EQ(p.XPl[1][0], static_cast<float>(c.FirstX)) << c.Option;
  }
  THistogramme h;
  EXPECT_EQ(THistoPlot(h, tPlotMode::pmForm, "Distribution").FormCaption, "Distribution");
}

TEST_F(SimulPlotPaintTest, TailHistogramCumulatesFromTheTop) {
  TSimulPlot s;
  SetHistogram(s, {0, 1, 2, 3, 0}, 10, 5);
  s.PlotType = ptHistoClass;
  s.VarX = s.VarY = viGlobInc;
  s.UnitX = uiW_m2;
  s.UnitY = uikWh_m2;
  THistoPlot p(*s.Histo);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  PaintHistoPlot(s, p);
  p.Paint();
  // Both axes can be rescaled by their buttons.
  EXPECT_TRUE(p.ScaleButtons[0].Visible);
  EXPECT_TRUE(p.ScaleButtons[1].Visible);
  // The empty bottom bin stays (cumulated plots keep it), the empty top bin goes.
  ASSERT_EQ(p.NPlotVal[1], 4);
  const float expected[4] = {6, 6, 5, 3};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p.YPl[1][static_cast<size_t>(i)], expected[i]) << i;
  EXPECT_FLOAT_EQ(p.XPl[1][0], 10);
  EXPECT_DOUBLE_EQ(p.AxeY->ValMax, 6 * 1.07);  // the sum of the bins and 7 % over it
  // Irradiations keep their own unit on the axis (not the energy unit of the scaling).
  EXPECT_NE(p.AxeY->Title.find("[" + TUnits::UName(uikWh_m2) + "]"), std::string::npos) << p.AxeY->Title;
}

TEST_F(SimulPlotPaintTest, HistogramStatisticsLinesUnderTheCaption) {
  // Bins of 10 from 0: 12 and 14 in bin 2 (weight 1 each), 25 in bin 3 (weight 2), -13 below (1), 60 above (1.5).
  // By hand: 5 hits, 3 within the limits, total 4; mean (15 x 2 + 25 x 2) / 4 = 20; RMS sqrt(425 - 400) = 5.
  THistogramme h(0, 10, 5);
  h.Accumule(12, 1);
  h.Accumule(14, 1);
  h.Accumule(25, 2);
  h.Accumule(-13, 1);
  h.Accumule(60, 1.5);
  THistoPlot p(h);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.TitC[1] = "Caption";
  p.Option = kHistoDropEmptyTop | kHistoDropEmptyBottom | kHistoShowCounts | kHistoShowMeanRms;
  p.Paint();
  // Hits outside both limits: no end is trimmed.
  EXPECT_EQ(p.NPlotVal[1], 5);
  const std::string counts = "5 hits, 3 in the limits, Weighted total = 4.0";
  const std::string outside = "Hits out of the limits : 1.0 below and 1.5 above";
  const std::string mean = "Mean value = 20 and RMS = 5 in the limits";
  EXPECT_EQ(p.StatisticsLines(), (std::vector<std::string>{counts, outside, mean}));
  const TRecordedPrimitive* caption = canvas.FindText("Caption");
  const TRecordedPrimitive* first = canvas.FindText(counts);
  const TRecordedPrimitive* last = canvas.FindText(mean);
  ASSERT_TRUE(caption && first && last) << ::testing::PrintToString(canvas.Texts());
  // One line every 6 mm below the caption (0.2646 mm a pixel).
  EXPECT_GT(first->Points[0].Y, caption->Points[0].Y);
  EXPECT_NEAR((last->Points[0].Y - first->Points[0].Y) * 0.2646, 12, 0.6);

  // Nothing outside: the empty ends go and the line of outside hits is left out.
  THistogramme inside(0, 10, 5);
  inside.Accumule(12, 1);
  inside.Accumule(25, 2);
  THistoPlot q(inside);
  q.SetCanvas(&canvas, tPlotMode::pmBitMap);
  q.Option = kHistoDropEmptyTop | kHistoDropEmptyBottom | kHistoShowCounts;
  q.Paint();
  EXPECT_EQ(q.NPlotVal[1], 2);
  EXPECT_EQ(q.StatisticsLines(), (std::vector<std::string>{"2 hits, 2 in the limits, Weighted total = 3.0"}));
  q.Option = 0;
  EXPECT_TRUE(q.StatisticsLines().empty());
}

TEST_F(SimulPlotPaintTest, HistogramWeightedByTheBinCentres) {
  // 10 hits between 100 and 150 (centre 125) show 1250; with the tail cumulation the bin below adds 3 x 75.
  THistogramme h(50, 50, 2);
  h.Accum[0] = 3;
  h.Accum[1] = 10;
  THistoPlot p(h);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Option = kHistoWeightByCentre;
  p.Paint();
  ASSERT_EQ(p.NPlotVal[1], 2);
  EXPECT_FLOAT_EQ(p.YPl[1][0], 225);
  EXPECT_FLOAT_EQ(p.YPl[1][1], 1250);
  p.Option = kHistoWeightByCentre | kHistoCumulFromTop;
  p.FillChannel();
  EXPECT_FLOAT_EQ(p.YPl[1][0], 13 * 75);
  EXPECT_FLOAT_EQ(p.YPl[1][1], 1250);
}

TEST_F(SimulPlotPaintTest, CountHistogramTitleHasNoUnit) {
  TSimulPlot s;
  SetHistogram(s, {5, 12, 7}, 20, 2.5);
  s.VarX = viTArray;
  s.UnitX = uiDegC;
  s.UnitY = uiHour;
  THistoPlot p(*s.Histo);
  PaintHistoPlot(s, p);
  // The number of occurrences per class of 2.5 degrees, no bracketed unit.
  EXPECT_EQ(p.AxeY->Title.find('['), std::string::npos) << p.AxeY->Title;
  EXPECT_NE(p.AxeY->Title.find(" / "), std::string::npos) << p.AxeY->Title;
  EXPECT_NE(p.AxeY->Title.find("2.5"), std::string::npos) << p.AxeY->Title;
}

TEST_F(SimulPlotPaintTest, PicturesOnlyForTheKindsPaintedHere) {
  TSimulPlot norm;
  norm.PlotType = ptVarNorm;
  norm.NValAcc = 3;
  EXPECT_EQ(MakeSimulPlotPicture(norm), nullptr);
  TSimulPlot empty;
  empty.PlotType = ptTimeEvol;
  EXPECT_EQ(MakeSimulPlotPicture(empty), nullptr);
  TSimulPlot h;
  SetHistogram(h, {1, 2}, 0, 1);
  EXPECT_NE(dynamic_cast<THistoPlot*>(MakeSimulPlotPicture(h).get()), nullptr);
}

TEST_F(SimulPlotPaintTest, PredefinedGraphOfTheReport) {
  TSimulPlot s;
  s.Comment = "Array temperature";
  SetHistogram(s, {5, 12, 7}, 20, 2.5);
  auto p = PredefGraphPlot(s, 180);
  ASSERT_NE(p, nullptr);
  // The page's block carries the title; the plot fills the printable width less 4 mm at 1.88 to 1.
  EXPECT_TRUE(p->Tit1.empty());
  EXPECT_DOUBLE_EQ(p->PageX, 176);
  EXPECT_DOUBLE_EQ(p->PageY, 176 / 1.88);
  EXPECT_EQ(p->AxeY->TitleStyle.Size, 14);
  TSimulPlot norm;
  norm.PlotType = ptVarNorm;
  norm.NValAcc = 5;
  EXPECT_EQ(PredefGraphPlot(norm, 180), nullptr);
}

}  // namespace
}  // namespace tarvik
