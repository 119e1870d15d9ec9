// Ticks, labels and titles of the axes, the frame with its buttons and no-data text, and plot output geometry.
#include <gtest/gtest.h>

#include "plot_fixture.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik::test {
namespace {

using AxisDrawing = PlotTest;

void SetFixed(TPlotAxe& a, double lo, double hi, double div, int sub) {
  a.SetAxe = 0;
  a.ValLow = lo, a.ValUp = hi, a.MainDiv = div, a.NSubDiv = sub;
  a.SetCadre();
  a.SetValScale();
}

TEST_F(AxisDrawing, LinearTicksAndLabels) {
  Make();
  SetFixed(*plot->AxeX, 0, 8, 1, 2);
  plot->AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, false);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkLine).size(), 1u + 17u);  // the axis line and 17 ticks
  EXPECT_EQ(canvas->Texts(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
  // Labels hang under the axis, centred on their tick.
  const auto* four = canvas->FindText("4");
  EXPECT_EQ(four->Points[0].X, plot->AxeX->ValPixS(4, true) - (5 / 2));
  canvas->Clear();
  SetFixed(*plot->AxeX, 0, 0.2, 0.05, 1);
  plot->AxeX->GradSide = {};
  plot->AxeX->LabelSide = {};
  plot->AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, false);
  EXPECT_NE(canvas->FindText("0.05"), nullptr);  // two decimals for a step of 0.05
}

TEST_F(AxisDrawing, SideSettingsWin) {
  Make();
  SetFixed(*plot->AxeX, 0, 8, 1, 1);
  plot->AxeX->GradSide[1] = tGradSide::gsBottom;
  plot->AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsNone, false);
  const auto lines = canvas->OfKind(TRecordedKind::rkLine);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_GT(lines[1]->Points[1].Y, lines[1]->Points[0].Y);  // the tick goes down (pixel Y grows)
  canvas->Clear();
  plot->AxeX->AxeDraw[1] = tAxeDraw::adNone;
  plot->AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, true);
  EXPECT_TRUE(canvas->Items.empty());  // switched off: not even the line
}

TEST_F(AxisDrawing, LogTicksInDecadeOrder) {
  Make();
  TPlotAxe& a = *plot->AxeX;
  a.SetAxeType(tAxeType::atLogHor);
  SetFixed(a, 1, 1000, 3, 9);
  a.NDivMin = 10;
  a.Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, false);
  const auto t = canvas->Texts();
  ASSERT_GE(t.size(), 27u);
  EXPECT_EQ((std::vector<std::string>(t.begin(), t.begin() + 10)),
            (std::vector<std::string>{"1", "5", "2", "3", "7", "4", "6", "8", "9", "10"}));
  for (const auto* p : canvas->OfKind(TRecordedKind::rkLine))  // nothing beyond the frame
    for (const TPixPoint& q : p->Points) EXPECT_LE(q.X, a.PixUp);
}

TEST_F(AxisDrawing, HourAxisOverTwoDays) {
  Make();
  TPlotAxe& a = *plot->AxeX;
  a.SetAxeType(tAxeType::atHours);
  a.DateOrig = MakeTDate(90, 3, 1, 0, 0, 0);
  SetFixed(a, 0, 48, 6, 2);
  a.Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, false);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkLine).size(), 1u + 17u);  // a tick every 3 hours
  std::vector<std::string> hours;
  for (const std::string& s : canvas->Texts())
    if (s.size() == 2) hours.push_back(s);
  EXPECT_EQ(hours, (std::vector<std::string>{" 0", " 6", "12", "18", "24", " 6", "12", "18", "24"}));
  const auto* day = canvas->FindText("01/03/90");
  ASSERT_NE(day, nullptr);  // the date of each day, in its middle, under the hours
  EXPECT_NE(canvas->FindText("02/03/90"), nullptr);
  EXPECT_GT(day->Points[0].Y, canvas->FindText("12")->Points[0].Y);
}

TEST_F(AxisDrawing, MonthAxisShowsYearAfterTwelveMonths) {
  Make();
  TPlotAxe& a = *plot->AxeX;
  a.SetAxeType(tAxeType::atMonths);
  a.DateOrig = MakeTDate(90, 1, 1, 0, 0, 0);
  SetFixed(a, 0, 24, 1, 1);
  a.Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, false);
  const auto t = canvas->Texts();
  ASSERT_EQ(t.size(), 24u);
  EXPECT_EQ(t[0], MonthName(1, 3, true));
  EXPECT_EQ(t[12], T("Year_short4"));
}

TEST_F(AxisDrawing, VerticalTitleBesideLabels) {
  Make();
  SetFixed(*plot->AxeY, 0, 100, 20, 2);
  plot->AxeY->Title = "Power";
  plot->AxeY->Draw(tAxeDraw::adLeft, tGradSide::gsRight, tLabelSide::lsLeft, true);
  const auto* t = canvas->FindText("Power");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Angle, 90);
  EXPECT_LT(t->Points[0].X, canvas->FindText("100")->Points[0].X);
}

// A title too long for a short axis is wrapped at its blanks, every word shown and none cut ("Useful energy of..."
// on a graph of 160 pixels); the first line is the farthest from a left axis, the nearest under a bottom one.
TEST_F(AxisDrawing, ALongTitleOnAShortAxisIsWrappedNotCut) {
  Make(640, 160);
  const std::string title = "Useful energy of the system [kWh / class of 0.05 kW]";
  SetFixed(*plot->AxeY, 0, 250, 50, 1);
  plot->AxeY->Title = title;
  plot->AxeY->Draw(tAxeDraw::adLeft, tGradSide::gsRight, tLabelSide::lsLeft, true);
  std::string shown;
  std::vector<int> xs;
  for (const auto* t : canvas->OfKind(TRecordedKind::rkText))
    if (t->Angle == 90) {
      shown += (shown.empty() ? "" : " ") + t->Text;
      xs.push_back(t->Points[0].X);
    }
  EXPECT_EQ(shown, title);
  EXPECT_EQ(shown.find("\xE2\x80\xA6"), std::string::npos);
  ASSERT_GE(xs.size(), 2u);
  EXPECT_LT(xs.front(), xs.back()) << "the first line is the farthest out";
  // A title that fits keeps one line.
  canvas->Clear();
  plot->AxeY->Title = "Power";
  plot->AxeY->Draw(tAxeDraw::adLeft, tGradSide::gsRight, tLabelSide::lsLeft, true);
  EXPECT_NE(canvas->FindText("Power"), nullptr);
}

TEST_F(AxisDrawing, FrameWithTitlesAndNoDataText) {
  Make();
  plot->DisplayErrors = true;
  plot->Tit1 = "Main title";
  plot->Paint();
  const tErrorRec e = plot->DrawFrame(0, true, true, true, true, false);
  EXPECT_EQ(e.ErrCode, efPLT_NoDataForAxis);  // no channel holds values
  ASSERT_NE(canvas->FindText("Main title"), nullptr);
  EXPECT_NE(canvas->FindText(T("NoData")), nullptr);
  // Four axis lines (bottom, left, top, right).
  int longLines = 0;
  for (const auto* l : canvas->OfKind(TRecordedKind::rkLine))
    if (std::abs(l->Points[0].X - l->Points[1].X) > 300 || std::abs(l->Points[0].Y - l->Points[1].Y) > 300) ++longLines;
  EXPECT_EQ(longLines, 4);
}

TEST_F(AxisDrawing, AspectRatioWithinTolerance) {
  Make();
  SetFixed(*plot->AxeX, 0, 10, 2, 2);
  SetFixed(*plot->AxeY, 0, 10, 2, 2);
  const double r = plot->AxeY->Scale / plot->AxeX->Scale;
  plot->AspectRatio = r * 1.01;  // within 2 %: nothing changes
  plot->SetAspectRatio(TAspectRatioMode::arCenter);
  EXPECT_NEAR(plot->AxeX->ValUp, 10, 1e-12);
  EXPECT_NEAR(plot->AxeY->ValUp, 10, 1e-12);
  plot->AspectRatio = 1;  // equal scales: the X axis (more data per mm on Y) is widened
  plot->SetAspectRatio(TAspectRatioMode::arCenter);
  EXPECT_NEAR(plot->AxeX->Scale, plot->AxeY->Scale, 1e-12);
}

// The arrows of each axis sit at its two ends, outside the frame and beyond its tick labels: under the X labels
// (the lower end left, the upper right), left of the Y labels (upper end at the top); none in a print.
TEST_F(AxisDrawing, ScaleButtons) {
  Make();
  plot->PlotMode = tPlotMode::pmImage;
  SetFixed(*plot->AxeX, 0, 8, 1, 1);
  SetFixed(*plot->AxeY, 0, 100, 20, 1);
  plot->DrawFrame(0x33, true, true, false, false, false);
  const auto& b = plot->ScaleButtons;
  for (int bit : {0, 1, 4, 5}) EXPECT_TRUE(b[bit].Visible) << bit;
  EXPECT_FALSE(b[2].Visible);
  const int left = plot->XPix(plot->MargeX, true), right = plot->XPix(plot->MargeX + plot->CadreX, true);
  const int bottom = plot->YPix(plot->MargeY, true), top = plot->YPix(plot->MargeY + plot->CadreY, true);
  int labelsBottom = 0, labelsLeft = 10000;
  for (const auto* t : canvas->OfKind(TRecordedKind::rkText)) {
    const int h = FontPixelHeight(t->Font.Size, t->FontDpi);
    if (t->Text == "8") labelsBottom = t->Points[0].Y + h;
    if (t->Text == "100") labelsLeft = t->Points[0].X;
  }
  EXPECT_GT(b[4].Top, labelsBottom);
  EXPECT_EQ(b[0].Top, b[4].Top);
  EXPECT_EQ(b[4].Left, left);
  EXPECT_EQ(b[0].Left + b[0].Width, right);
  EXPECT_LT(b[1].Left + b[1].Width, labelsLeft);
  EXPECT_EQ(b[1].Top, top);
  EXPECT_EQ(b[5].Top + b[5].Height, bottom);
  // The lower X arrows stay on the X axis's row, whatever the secondary axis holds.
  plot->AxeZ->SetAxeType(tAxeType::atHoriz);
  EXPECT_EQ(plot->ScaleButtonPlaces(1 << 4)[4].Top, b[4].Top);
  plot->PlotMode = tPlotMode::pmPrint;
  for (const auto& s : plot->ScaleButtonPlaces(0x77)) EXPECT_FALSE(s.Visible);
}

// Paints record the scaling they were made with.
class ScalingProbe : public TPlotCourbe {
 public:
  using TPlotCourbe::TPlotCourbe;
  void Paint() override {
    TPlotCourbe::Paint();
    PaintScaling = Scaling;
    PaintPageX = PageX;
    PaintMargeX = MargeX;
    PaintXPOrig = XPOrig;
    PaintPalette4 = ColorPlotPr(3, 1);
    StylesLignesPr(3, 0);
    PaintAfterStyle = ColorPlotPr(3, 1);
  }
  double PaintScaling = 0, PaintPageX = 0, PaintMargeX = 0;
  int PaintXPOrig = 0;
  TPlotColor PaintPalette4 = 1, PaintAfterStyle = 1;
};

TEST_F(AxisDrawing, PictureAtHigherResolution) {
  ScalingProbe p;
  TRecordingCanvas screen(640, 480);
  p.SetCanvas(&screen, tPlotMode::pmBitMap);
  const TTextSize size = p.PictureSize(640, 480, 300);
  EXPECT_EQ(size.Width, 2000);
  EXPECT_EQ(size.Height, 1500);
  TRecordingCanvas big(size.Width, size.Height);
  const double margeX = p.MargeX;
  p.RenderPicture(big, 300);
  EXPECT_NEAR(p.PaintScaling, 3.125, 1e-12);
  EXPECT_NEAR(p.PaintPageX, 640 * 0.2646, 1e-9);  // the same page in mm: the same layout
  EXPECT_NEAR(p.PaintMargeX, margeX, 1e-9);
  EXPECT_EQ(p.Canvas, &screen);  // left as it was
  EXPECT_EQ(p.XPMax, 640);
  EXPECT_FALSE(p.HighDPI);
}

TEST_F(AxisDrawing, PrintPlacementAndGreyLevels) {
  ScalingProbe p;
  TRecordingCanvas screen(640, 480);
  p.SetCanvas(&screen, tPlotMode::pmBitMap);
  TRecordingCanvas paper(4960, 7016);
  TPrintPage page;
  page.Canvas = &paper;
  page.DimPixPr = 25.4 / 600;
  page.DXPixPage = 4960, page.DYPixPage = 7016;
  page.DXmmPage = 210, page.MargeG = page.MargeD = 15;
  page.XPos = 150, page.YPos = 40;
  page.PrintColors = false;
  p.PageX = 160, p.PageY = 100;
  p.Print("", 0, 0, -0.5, 6, page);
  EXPECT_NEAR(p.PaintScaling, 0.5625, 1e-12);  // half the printable width of 180 mm for a 160 mm plot
  const double w = p.PaintPageX;
  EXPECT_EQ(p.PaintXPOrig, RoundEven((150 - w) / page.DimPixPr));  // right edge at XPos
  // Black-and-white print: grey levels, and black for a channel told by its line style, for this print only.
  EXPECT_EQ(p.PaintPalette4, 0x808080u);
  EXPECT_EQ(p.PaintAfterStyle, 0u);
  EXPECT_EQ(p.ColorPlot[3][4], 0x808080u);
  p.Print("", 0, 0, 1, 2, page);
  EXPECT_EQ(p.PaintPalette4, 0x808080u);
  EXPECT_NEAR(p.Scaling, 1, 1e-12);
  EXPECT_EQ(p.Canvas, &screen);
}

}  // namespace
}  // namespace tarvik::test
