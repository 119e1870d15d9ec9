// Channels, curve kinds, straight lines, fits, grids and the mouse operations of the curve plot.
#include <gtest/gtest.h>

#include <cmath>

#include "plot_fixture.h"
#include "shading/shading_log_capture.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik::test {
namespace {

using CurvePlot = PlotTest;

void Fill(TPlotCourbe& p, int c, std::initializer_list<std::pair<float, float>> pts) {
  p.NPlotVal[c] = static_cast<int>(pts.size());
  p.GetMemVal(1 << (c - 1));
  int i = 0;
  for (auto [x, y] : pts) p.XPl[c][i] = x, p.YPl[c][i] = y, ++i;
}

TEST_F(CurvePlot, ChannelStorage) {
  Make();
  plot->NPlotVal[1] = 24;
  plot->NPlotVal[3] = 8760;
  plot->GetMemVal(0b101);
  EXPECT_EQ(plot->XPl[1].size(), 24u);
  EXPECT_EQ(plot->YPl[3].size(), 8760u);
  EXPECT_EQ(plot->ResInterne, 5);
  // A channel of room 3 takes three points and refuses the fourth.
  plot->XPl[2].assign(3, 0.f), plot->YPl[2].assign(3, 0.f);
  EXPECT_EQ(plot->AddValue(2, 1, 1), 1);
  EXPECT_EQ(plot->AddValue(2, 2, 2), 2);
  EXPECT_EQ(plot->AddValue(2, 3, 3), 3);
  EXPECT_EQ(plot->AddValue(2, 4, 4), 3);
  plot->InsertValue(2, 0, 9, 9);  // [9, 1, 2]: the last drops out, the count stays
  EXPECT_EQ(plot->XPl[2], (std::vector<float>{9, 1, 2}));
  EXPECT_EQ(plot->NPlotVal[2], 3);
}

TEST_F(CurvePlot, BarSlots) {
  Make();
  plot->NPlotVal[1] = 4, plot->NPlotVal[3] = 4;
  plot->SetDebBin(1, 0.8, 0, 1, 0.9);
  const double expected[] = {0.1, 0.5, 0.5, 0.9, 0.9, 0.9};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(plot->DebBins[i], expected[i - 1], 1e-12) << i;
}

TEST_F(CurvePlot, StepPolyline) {
  Make();
  FixAxes(0, 4, 0, 10);
  Fill(*plot, 1, {{0, 5}, {1, 7}, {2, 6}});
  std::vector<double> x, y;
  plot->StepPoints(1, x, y);
  EXPECT_EQ(x, (std::vector<double>{0, 0, 1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(y, (std::vector<double>{5, 5, 5, 7, 7, 6, 6, 6}));
  plot->YDebPalier = plot->YFinPalier = true;
  plot->StepPoints(1, x, y);
  EXPECT_EQ(y.front(), 0);
  EXPECT_EQ(y.back(), 0);
}

TEST_F(CurvePlot, EmptyChannelDrawsNothing) {
  Make();
  FixAxes(0, 1, 0, 1);
  plot->TitC[1] = "title";
  plot->DrawValues(1, tCurveType::ctCurve, TLineFmt::lfSingle, 1, 0);
  EXPECT_TRUE(canvas->Items.empty());  // not even the legend
}

TEST_F(CurvePlot, LeastSquaresFit) {
  Make();
  FixAxes(0, 3, 0, 8);
  Fill(*plot, 1, {{0, 1}, {1, 3}, {2, 5}});
  plot->TextG.InitT = false;
  plot->TextG.X = 20, plot->TextG.Y = 60;
  plot->DrawValues(1, tCurveType::ctPtsFitLin, TLineFmt::lfSingle, 1, 0xFF);
  EXPECT_NEAR(plot->RegLinPl.Slope, 2, 1e-12);
  EXPECT_NEAR(plot->RegLinPl.Y0, 1, 1e-12);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkText).size(), 4u);  // the figures under TextG
  EXPECT_NE(canvas->FindText("SigYX :0.0000"), nullptr);
}

TEST_F(CurvePlot, HistoNegColoursBySign) {
  Make();
  FixAxes(0, 3, -3, 3);
  Fill(*plot, 1, {{0, 3}, {1, -2}});
  plot->SetDebBin(1, 0.8, 1, 1, 1);
  plot->DrawValues(1, tCurveType::ctHistoNeg, TLineFmt::lfSingle, 0, 0x00FF00, 0x0000FF);
  const auto bars = canvas->OfKind(TRecordedKind::rkPolygon);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]->Brush.Color, 0x00FF00u);
  EXPECT_EQ(bars[1]->Brush.Color, 0x0000FFu);
  EXPECT_EQ(canvas->Pen.Color, 0u);  // a second colour leaves the pen black
}

TEST_F(CurvePlot, StraightLines) {
  Make();
  FixAxes(0, 10, 0, 2);
  auto s = plot->DroitePEnds(0.5, 0);
  EXPECT_NEAR(s.X1, 0, 1e-12);
  EXPECT_NEAR(s.Y1, 0, 1e-12);
  EXPECT_NEAR(s.X2, 4, 1e-12);
  EXPECT_NEAR(s.Y2, 2, 1e-12);
  s = plot->DroitePEnds(100000, 3);  // the grid's vertical line
  EXPECT_NEAR(s.X1, 3, 1e-12);
  EXPECT_NEAR(s.X2, 3, 1e-12);
  EXPECT_NEAR(s.Y1, 0, 1e-12);
  EXPECT_NEAR(s.Y2, 2, 1e-12);
  // A steep fitted line stays where its points are: y = 200000 x - 100000 crosses the axis near x = 0.5, not
  // at x = -100000.
  s = plot->DroitePEnds(200000, -100000);
  EXPECT_NEAR(s.X1, 0.5, 1e-9);
  EXPECT_NEAR(s.X2, 0.50001, 1e-9);
}

TEST_F(CurvePlot, HalfLines) {
  Make();
  FixAxes(0, 10, 0, 10);
  std::array<float, 2> xc{}, yc{};
  plot->DrawDemiDroite(5, 5, M_PI / 2, false, xc, yc, TLineFmt::lfNone);
  EXPECT_NEAR(xc[1], 5, 1e-6);
  EXPECT_NEAR(yc[1], 10, 1e-6);
  plot->DrawDemiDroite(5, 5, -M_PI / 2, false, xc, yc, TLineFmt::lfNone);
  EXPECT_NEAR(yc[1], 0, 1e-6);
  plot->DrawDemiDroite(5, 5, M_PI / 4, false, xc, yc, TLineFmt::lfSingle);
  EXPECT_NEAR(xc[1], 10, 1e-6);
  EXPECT_NEAR(yc[1], 10, 1e-6);
  EXPECT_EQ(plot->ClipAxes, 0);  // restored
  EXPECT_FALSE(canvas->Items.empty());
}

TEST_F(CurvePlot, CrossingOfLineAndCurve) {
  Make();
  FixAxes(0, 10, 0, 10);
  Fill(*plot, 1, {{0, 0}, {5, 5}, {10, 10}});
  double xi = 0, yi = 0;
  const double y3 = plot->AxeY->ValObj(3);
  ASSERT_TRUE(plot->InterDroite(1, 0, 0, y3, 0, xi, yi));
  EXPECT_NEAR(xi, plot->AxeX->ValObj(3), 1e-6);
  EXPECT_NEAR(yi, y3, 1e-9);
}

TEST_F(CurvePlot, GridLinesAtInnerDivisions) {
  Make();
  FixAxes(0, 10, 0, 10);
  plot->AxeX->MainDiv = 2;
  plot->AxeX->GridStyle = TLineFmt::lfSingle;
  plot->AxeX->DrawGrid();
  const auto lines = canvas->OfKind(TRecordedKind::rkLine);
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]->Points[0].X, plot->AxeX->ValPixS(2.0 * (i + 1), false));
}

TEST_F(CurvePlot, LegendGoesDownExceptStacks) {
  Make();
  FixAxes(0, 10, 0, 10);
  plot->PosTitCY = TPosTitC::ptLow;
  plot->NCurves = 3;
  plot->Paint();
  EXPECT_NEAR(plot->TextTitC.Y, plot->MargeY + 12, 1e-12);
  Fill(*plot, 1, {{1, 1}, {2, 2}});
  plot->TitC[1] = "one";
  plot->DrawValues(1, tCurveType::ctCurve, TLineFmt::lfSingle, 1, 0);
  EXPECT_NEAR(plot->TextTitC.Y, plot->MargeY + 8, 1e-12);
  plot->DrawValues(1, tCurveType::ctHistoCumul, TLineFmt::lfSingle, 0, 0);
  EXPECT_NEAR(plot->TextTitC.Y, plot->MargeY + 12, 1e-12);
}

TEST_F(CurvePlot, NearestPoint) {
  Make();
  FixAxes(0, 100, 0, 100);
  const double mmPerUnitX = 1 / plot->AxeX->Scale;
  Fill(*plot, 1, {{10, 50}, {60, 50}});
  // A pixel 1.5 mm and one 2.5 mm right of the first point (along x only).
  double d = 0;
  const int px15 = plot->XPix(plot->AxeX->ValObj(10) + 1.5), py = plot->YPix(plot->AxeY->ValObj(50));
  EXPECT_EQ(plot->NoPointProche(1, px15, py, 2, d), 1);
  EXPECT_NEAR(d, 1.5, 0.2646);
  const int px25 = plot->XPix(plot->AxeX->ValObj(10) + 2.5);
  EXPECT_EQ(plot->NoPointProche(1, px25, py, 2, d), 0);
  EXPECT_EQ(plot->NoPointProche(4, px25, py, 2, d), 0);  // empty channel
  (void)mmPerUnitX;
}

TEST_F(CurvePlot, ScaleButtonRaisesUpperBound) {
  Make();
  FixAxes(0, 10, 0, 10);
  plot->AxeX->MainDiv = 2;
  plot->OnClickScaleUpDown(plot->AxeX, true);
  EXPECT_NEAR(plot->AxeX->ValUp, 12, 1e-9);
  EXPECT_EQ(plot->AxeX->SetAxe, 0);
  plot->OnClickScaleUpDown(plot->AxeX, false, true);  // lower end down
  EXPECT_LT(plot->AxeX->ValLow, 0);
}

TEST_F(CurvePlot, ProfileEditKeepsValidProfile) {
  Make();
  FixAxes(0, 10, 0, 10);
  TProfile prf(1, 3);
  prf.AddPoint(0, 1);
  prf.AddPoint(5, 2);
  prf.AddPoint(10, 3);
  ASSERT_TRUE(prf.Compile(kPrfOptSortUnique));
  plot->XPl[1].assign(3, 0.f), plot->YPl[1].assign(3, 0.f);
  plot->SetProfileToXpl(1, &prf);
  ASSERT_EQ(plot->NPlotVal[1], 3);
  plot->XPl[1][1] = 6;
  EXPECT_FALSE(plot->UpDateProfile(1, kPrfOptSortUnique).HasErrorOrWarning());
  EXPECT_DOUBLE_EQ(prf.P(2).X, 6);
}

// A drag moves the grabbed point; with a mouse label the point's values are written beside the mouse; the first
// move does not count as a change; the button's release frees the label.
TEST_F(CurvePlot, DragShowsTheValuesBesideTheMouse) {
  Make();
  FixAxes(0, 10, 0, 10);
  Fill(*plot, 1, {{1, 1}, {2, 2}, {3, 3}});
  plot->PointDragChannel = 1;
  plot->NoPointDrag = 2;
  plot->ButtonDown = plot->FirstMove = true;
  plot->XValMLabel = "x";
  plot->YValMLabel = "y";
  plot->MouseLabel = std::make_unique<TMouseLabel>(60, 30, 10, 10, 0);
  const int px = plot->XPix(plot->AxeX->ValObj(5)), py = plot->YPix(plot->AxeY->ValObj(4));
  plot->OnMouseMove(px, py);
  EXPECT_NEAR(plot->XPl[1][1], 5, 0.1);
  EXPECT_NEAR(plot->YPl[1][1], 4, 0.1);
  EXPECT_FALSE(plot->PointEditModified);
  const std::string yLine = "y = " + ReStr(plot->YPl[1][1], 6, 1);
  ASSERT_NE(canvas->FindText(yLine), nullptr);
  EXPECT_NE(canvas->FindText("x = " + ReStr(plot->XPl[1][1], 6, 1)), nullptr);
  EXPECT_TRUE(plot->MouseLabel->Saved);
  plot->OnMouseMove(px + 3, py);
  EXPECT_TRUE(plot->PointEditModified);
  plot->OnMouseUp();
  EXPECT_EQ(plot->MouseLabel, nullptr);
  EXPECT_FALSE(plot->ButtonDown);
  EXPECT_EQ(plot->NoPointDrag, 0);
}

// A profile of two points is not drawn into the channel: the developer warning, logged outside debug mode, gives
// the profile's own text.
TEST_F(CurvePlot, TooShortProfileIsLoggedWithItsText) {
  Make();
  FixAxes(0, 10, 0, 10);
  shading_test::TDebugModeScope debug(false);
  shading_test::TLogCapture log("curve_plot_profile");
  Fill(*plot, 1, {{1, 1}, {2, 2}, {3, 3}});
  TProfile prf(1, 2);
  prf.AddPoint(0, 1);
  prf.AddPoint(5, 2);
  plot->DrawProfile(1, 1, TLineFmt::lfSingle, 1, &prf, 0);
  EXPECT_EQ(plot->NPlotVal[1], 3);
  const std::string text = log.Text();
  EXPECT_NE(text.find("Call DrawProfile with invalid profile"), std::string::npos) << text;
  EXPECT_NE(text.find("NPtsEff = 2"), std::string::npos) << text;
}

// In debug mode the developer sees the warnings of a missing or too short profile and of a line leaving the
// axes in a box; the profile's channel is left as it was.
TEST_F(CurvePlot, DeveloperWarningsShowInDebugMode) {
  Make();
  FixAxes(0, 10, 0, 10);
  shading_test::TDebugModeScope debug(true);
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  class TBoxBridge : public THeadlessUiBridge {
   public:
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
      Boxes.emplace_back(aCaption, aText);
      return THeadlessUiBridge::MessageBox(aText, aCaption, aStyle);
    }
    std::vector<std::pair<std::string, std::string>> Boxes;
  } bridge;
  SetUiBridge(&bridge);
  MarkMainThread();
  Fill(*plot, 1, {{1, 1}, {2, 2}, {3, 3}});
  plot->DrawProfile(1, 1, TLineFmt::lfSingle, 1, nullptr, 0);
  TProfile prf(1, 2);
  prf.AddPoint(0, 1);
  prf.AddPoint(5, 2);
  plot->DrawProfile(1, 1, TLineFmt::lfSingle, 1, &prf, 0);
  plot->DrawDroiteP(100000, 30, TLineFmt::lfSingle, 0);  // the vertical line x = 30, right of the axes
  SetUiBridge(nullptr);
  RuntimeEnv().RunContext = context;
  EXPECT_EQ(plot->NPlotVal[1], 3);
  ASSERT_EQ(bridge.Boxes.size(), 3u);
  EXPECT_EQ(bridge.Boxes[0].first, "TPlotCourbe.DrawProfile");
  EXPECT_EQ(bridge.Boxes[0].second, "Call DrawProfile with Profile = nil!)");
  EXPECT_EQ(bridge.Boxes[1].first, "TPlotCourbe.DrawProfile");
  EXPECT_EQ(bridge.Boxes[1].second.rfind("Call DrawProfile with invalid profile\r\n", 0), 0u);
  EXPECT_EQ(bridge.Boxes[2].first, "Error in DroiteP");
  EXPECT_EQ(bridge.Boxes[2].second.rfind("Line out of the frame :\r\nAxeX.ValLow = ", 0), 0u);
}

// The line format sample of debug mode: a segment from 5 % to 45 % of the X range at the asked height, and a sine
// of 60 points in channel 5 from 55 % titled with the format's name; nothing outside debug mode.
TEST_F(CurvePlot, LineFormatSampleOnlyInDebugMode) {
  Make();
  FixAxes(0, 10, 0, 20);
  PlotSettings().DebugMode = false;
  plot->TestLineFmtRec(0.5, TLineFmt::lfSingle, 0xFF);
  EXPECT_EQ(plot->NPlotVal[5], 0);
  EXPECT_TRUE(canvas->OfKind(TRecordedKind::rkPolyline).empty());
  EXPECT_TRUE(canvas->OfKind(TRecordedKind::rkLine).empty());
  PlotSettings().DebugMode = true;
  plot->TestLineFmtRec(0.5, TLineFmt::lfSingle, 0xFF);
  ASSERT_EQ(plot->NPlotVal[5], 60);
  EXPECT_EQ(plot->TitC[5], LineFmtName(TLineFmt::lfSingle));
  EXPECT_NEAR(plot->XPl[5][0], 5.5, 1e-6);
  EXPECT_NEAR(plot->XPl[5][59], 5.5 + 59 * 4.0 / 60, 1e-5);
  EXPECT_NEAR(plot->YPl[5][0], 10, 1e-6);
  const TPixPoint a{plot->XPix(plot->AxeX->ValObj(0.5)), plot->YPix(plot->AxeY->ValObj(10))};
  const TPixPoint b{plot->XPix(plot->AxeX->ValObj(4.5)), plot->YPix(plot->AxeY->ValObj(10))};
  bool segment = false;
  for (auto kind : {TRecordedKind::rkLine, TRecordedKind::rkPolyline})
    for (const auto* p : canvas->OfKind(kind)) segment |= p->Points.front() == a && p->Points.back() == b;
  EXPECT_TRUE(segment);
}

// The values dump for the clipboard is separated by the thread's list separator.
TEST_F(CurvePlot, ValuesDumpTakesTheListSeparator) {
  TGlobalVars& g = ThreadGlobalVars();
  const TGlobalVars saved = g;
  for (char sep : {';', '\t', ','}) {
    g.CSVCar = sep;
    g.DecCarW = false;
    Make();
    FixAxes(0, 10, 0, 10);
    Fill(*plot, 1, {{1, 2.5f}, {2, 3}});
    plot->TitC[1] = "c";
    const std::string s(1, sep);
    plot->ClipBEnable = 2;
    plot->DrawValues(1, tCurveType::ctCurve, TLineFmt::lfSingle, 1, 0);
    const std::string text = plot->BufClipB;
    EXPECT_NE(text.find("Curve no" + s + "1" + s + "NPoints" + s + "2\r\nc\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("1.0000" + s + "2.5000" + s + "\r\n"), std::string::npos) << text;
  }
  g = saved;
}

}  // namespace
}  // namespace tarvik::test
