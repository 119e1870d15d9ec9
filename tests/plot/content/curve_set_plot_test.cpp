// The drawing of plot content on the recording canvas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <vector>

#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_module_report.h"
#include "base/objects/commercial.h"
#include "components/pv_module/oper_points.h"
#include "components/test_modules.h"
#include "util/math/profile.h"
#include "plot/content/module_plots.h"
#include "plot/content/array_loss_plot.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik::test {
namespace {

TCurveSetContent SampleContent() {
  TCurveSetContent c;
  c.TitleLines = {"Sample plot", "second line"};
  c.AxisX = {"Voltage [V]", 0, 7.3, 0, 0, false};
  c.AxisY = {"Current [A]", 0, 10, 2, 2, true};
  TContentChannel& ch = c.Channels.emplace_back();
  ch.Number = 1;
  ch.Title = "curve";
  ch.Color = 0x0000FF;
  ch.Points = {{0, 9}, {3, 8}, {6, 20}, {7, 1}};  // leaves the frame at the top
  TContentChannel& pts = c.Channels.emplace_back();
  pts.Number = 7;  // above the five slots of the engine
  pts.Kind = TContentCurveKind::ckPoints;
  pts.PointStyle = 1;
  pts.Points = {{1, 1}, {2, 2}};
  c.Marks.push_back({{3, 8}, 21, 2, 1.2, 0xFF0000});
  c.Texts.push_back({"400 W", {3, 8}, -1.2, 3.7});
  c.Straights.push_back({0, 5, TContentLine::clDottedN, 0});
  c.ColumnLines = {"Cells temp. = 25 °C"};
  return c;
}

class CurveSetPlotTest : public ::testing::Test {
 protected:
  void SetUp() override { fSaved = PlotSettings(); }
  void TearDown() override { PlotSettings() = fSaved; }
  TPlotSettings fSaved;
};

TEST_F(CurveSetPlotTest, DrawsEveryPart) {
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(SampleContent());
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_FALSE(plot.LastFrameError.HasErrorOrWarning());
  // The X axis graded from 0..7.3, the Y axis fixed as given.
  EXPECT_NEAR(plot.AxeX->ValUp, 8, 1e-12);
  EXPECT_NEAR(plot.AxeX->MainDiv, 1, 1e-12);
  EXPECT_NEAR(plot.AxeY->ValUp, 10, 1e-12);
  EXPECT_NEAR(plot.AxeY->MainDiv, 2, 1e-12);
  for (const char* t : {"Sample plot", "second line", "Voltage [V]", "Current [A]", "curve", "400 W",
                        "Cells temp. = 25 °C", "8", "10"})
    EXPECT_NE(canvas.FindText(t), nullptr) << t;
  // Curves stay within the frame.
  const int top = plot.AxeY->ValPixS(10, false), right = plot.AxeX->ValPixS(8, false);
  int curvePoints = 0;
  for (const auto& p : canvas.Items) {
    if (p.Kind != TRecordedKind::rkPolyline && p.Kind != TRecordedKind::rkLine) continue;
    if (p.Pen.Color != 0x0000FF) continue;
    for (const TPixPoint& q : p.Points) {
      EXPECT_GE(q.Y, top);
      EXPECT_LE(q.X, right);
      ++curvePoints;
    }
  }
  EXPECT_GT(curvePoints, 2);
  EXPECT_EQ(canvas.OfKind(TRecordedKind::rkEllipse).size(), 2u + 1u);  // two points and the mark
}

// The column's lines at the top right and the curves' legend never overwrite each other: with a long legend at the
// top left of a narrow frame, the column starts a line under the legend's last line; a legend that found no free
// corner stands above the frame and the column keeps its place.
// A time axis of the content is graded in dates: a week from 30 May in days counted from 1 May.
TEST_F(CurveSetPlotTest, TimeAxisOfDates) {
  TCurveSetContent c = SampleContent();
  c.AxisX.Time = TContentTimeAxis::ctDays;
  c.AxisX.TimeStart = MakeTDate(0, 5, 30, 0, 0, 0);
  c.AxisX.TimeEnd = MakeTDate(0, 6, 6, 0, 0, 0);
  c.Channels.resize(1);
  c.Channels[0].Points = {{29, 2}, {36, 3}};
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(c);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_EQ(plot.AxeX->AxeType(), tAxeType::atDays);
  EXPECT_EQ(plot.AxeX->DateOrig.Month, 5);
  EXPECT_EQ(plot.AxeX->DateOrig.Day, 1);
  EXPECT_LE(plot.AxeX->ValLow, 29 + 1e-9);
  EXPECT_GE(plot.AxeX->ValUp, 36 - 1e-9);
}

TEST_F(CurveSetPlotTest, ColumnLinesApartFromTheLegend) {
  for (const bool free : {true, false}) {
    TCurveSetContent c = SampleContent();
    c.Channels[0].Title = "a long legend of the first curve";
    c.Channels[1].Title = "second curve";
    c.ColumnLines = {"a long column line at the top right"};
    if (free) {  // nothing in the frame's upper half
      c.Channels[0].Points = {{0, 1}, {7, 2}};
      c.Channels[1].Points = {{1, 1}};
      c.Marks.clear();
      c.Texts.clear();
      c.Straights.clear();
    }
    TRecordingCanvas canvas(360, 480);  // a frame too narrow for the legend and the column side by side
    TCurveSetPlot plot(std::move(c));
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    const TRecordedPrimitive* first = canvas.FindText("a long legend of the first curve");
    const TRecordedPrimitive* second = canvas.FindText("second curve");
    const TRecordedPrimitive* column = canvas.FindText("a long column line at the top right");
    ASSERT_TRUE(first != nullptr && second != nullptr && column != nullptr);
    EXPECT_EQ(plot.LegendAboveFrame, !free);
    const int top = plot.AxeY->PixUp;
    if (free) {
      // Pixel rows grow downwards: the legend in the frame, the column a legend step under its second line.
      EXPECT_GT(first->Points[0].Y, top);
      EXPECT_NEAR(column->Points[0].Y - second->Points[0].Y, second->Points[0].Y - first->Points[0].Y, 1);
    } else {
      EXPECT_LT(second->Points[0].Y, top);
      EXPECT_GT(column->Points[0].Y, top);
    }
  }
}

// A channel with its own point radius draws its points that size; the others keep the plot's.
TEST_F(CurveSetPlotTest, AChannelsOwnPointRadius) {
  const auto widths = [](double aRadius) {
    TCurveSetContent c = SampleContent();
    c.Marks.clear();
    c.Channels[1].PointRadiusMm = aRadius;
    TContentChannel& other = c.Channels.emplace_back();
    other.Number = 3;
    other.Kind = TContentCurveKind::ckPoints;
    other.PointStyle = 1;
    other.Points = {{4, 4}};
    TRecordingCanvas canvas(640, 480);
    TCurveSetPlot plot(std::move(c));
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    std::vector<int> w;
    for (const auto* e : canvas.OfKind(TRecordedKind::rkEllipse)) w.push_back(e->Points[1].X - e->Points[0].X);
    return w;
  };
  const std::vector<int> plots = widths(0), small = widths(0.5);
  ASSERT_EQ(plots.size(), 3u);
  ASSERT_EQ(small.size(), 3u);
  EXPECT_LT(small[0], plots[0]);
  EXPECT_LT(small[1], plots[1]);
  EXPECT_EQ(small[2], plots[2]);  // the other channel keeps the plot's radius
  EXPECT_LE(small[0] * 3, plots[0] + 2);  // 0.5 mm against the plot's 2 mm
}

// The content's legend line length replaces the plot's own; a text kept from the frame's right end stands there
// whatever the data's X, with the axis as graded.
TEST_F(CurveSetPlotTest, LegendLinesAndATextFromTheFramesEnd) {
  TCurveSetContent c = SampleContent();
  c.LegendLineMm = 3;
  TContentText& t = c.Texts.emplace_back();
  t.Text = "from the end";
  t.At = {1.0, 5};
  t.OffsetXmm = -22;
  t.PosHor = 0;
  t.XFromFrameEnd = true;
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_EQ(plot.TitCL, 3);
  const TRecordedPrimitive* text = nullptr;
  for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText))
    if (r->Text == "from the end") text = r;
  ASSERT_NE(text, nullptr);
  ASSERT_FALSE(text->Points.empty());
  EXPECT_NEAR(text->Points[0].X, plot.XPix(plot.AxeX->ObjUp - 22), 2);
}

// A text beside a point near the Y axis: kept clear of the left margin, it starts 1 mm right of the axis' lower
// bound, left aligned; on the background, it is written opaque on the plot's background colour.
TEST_F(CurveSetPlotTest, ATextNearTheLeftMarginStartsInsideTheFrameOnTheBackground) {
  TCurveSetContent c = SampleContent();
  for (const bool clear : {false, true}) {
    TContentText& t = c.Texts.emplace_back();
    t.Text = clear ? "kept clear" : "as placed";
    t.At = {0.1, clear ? 3.0 : 6.0};
    t.OffsetXmm = 1;
    t.PosHor = 1;
    t.KeepsItsPlace = true;
    t.ClearOfLeftMargin = clear;
    t.OnBackground = clear;
  }
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  const TRecordedPrimitive* placed = canvas.FindText("as placed");
  const TRecordedPrimitive* clear = canvas.FindText("kept clear");
  ASSERT_TRUE(placed != nullptr && clear != nullptr);
  ASSERT_FALSE(placed->Points.empty() || clear->Points.empty());
  EXPECT_LT(placed->Points[0].X, plot.XPix(plot.AxeX->ObjLow));  // centred on its place: out of the frame
  EXPECT_NEAR(clear->Points[0].X, plot.XPix(plot.AxeX->ObjLow + 1), 2);
  EXPECT_TRUE(placed->TransparentText);
  EXPECT_FALSE(clear->TransparentText);
  EXPECT_EQ(clear->TextBackColor, plot.ColorFondPlot);
}

// A line of the text column moved right by its indent, and a cell written from that place plus its offset in its
// own colour.
TEST_F(CurveSetPlotTest, ColumnCellsBesideTheirLine) {
  TCurveSetContent c = SampleContent();
  c.ColumnLines = {"first line", "row"};
  c.ColumnIndentmm = {0, 2};
  c.ColumnCells.push_back({1, 10, "cell", 0xFF0000});
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  const TRecordedPrimitive* row = canvas.FindText("row");
  const TRecordedPrimitive* cell = canvas.FindText("cell");
  ASSERT_TRUE(row != nullptr && cell != nullptr);
  EXPECT_EQ(cell->Font.Color, 0xFF0000u);
  EXPECT_NEAR(cell->Points[0].Y, row->Points[0].Y, 1);
  EXPECT_GT(cell->Points[0].X, row->Points[0].X);
}

TEST_F(CurveSetPlotTest, SecondaryAxis) {
  TCurveSetContent c = SampleContent();
  c.AxisY2 = TContentAxis{"Power [W]", 0, 400, 100, 1, true};
  c.Channels[1].SecondaryAxis = true;
  c.Channels[1].Points = {{1, 100}, {2, 300}};
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_NE(canvas.FindText("Power [W]"), nullptr);
  EXPECT_NE(canvas.FindText("400"), nullptr);
  EXPECT_EQ(plot.AxeY->Title, "Current [A]");  // the axes are back in place
  // The point at 300 W sits at 3/4 of the frame's height.
  const auto circles = canvas.OfKind(TRecordedKind::rkEllipse);
  ASSERT_GE(circles.size(), 2u);
  const int yc = (circles[1]->Points[0].Y + circles[1]->Points[1].Y) / 2;
  EXPECT_NEAR(yc, plot.YPix(plot.MargeY + 0.75 * plot.CadreY), 1);
}

TEST_F(CurveSetPlotTest, ALabelKeptApartFromAnEarlierOne) {
  struct Case {
    double dyMm;        // where the second label would stand against the first, mm
    double expectedMm;  // where it is drawn
  };
  // Closer than 4 mm above: 4 mm above; at the same height or closer below: 4 mm below; farther: as given.
  const Case cases[] = {{1, 4}, {3.2, 4}, {0, -4}, {-1, -4}, {-3.2, -4}, {6, 6}, {-5, -5}, {4.5, 4.5}};
  for (const Case& c : cases) {
    TCurveSetContent content;
    content.AxisX = {"x", 0, 10, 0, 0, true};
    content.AxisY = {"y", 0, 10, 0, 0, true};
    content.Texts.push_back({"first", {5, 5}, 1.5, 1.0});
    TContentText second{"second", {5, 5}, 1.5, 1.0 + c.dyMm};
    second.KeepApartFrom = 0;
    second.Color = 0x0000FF;
    content.Texts.push_back(second);
    TRecordingCanvas canvas(640, 480);
    TCurveSetPlot plot(std::move(content));
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    const TRecordedPrimitive* a = canvas.FindText("first");
    const TRecordedPrimitive* b = canvas.FindText("second");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const double yA = plot.AxeY->ValObj(5) + 1.0;
    // Texts are centred on their height: equal fonts keep the pixel distance of their anchors.
    EXPECT_NEAR(b->Points[0].Y - a->Points[0].Y, plot.YPix(yA + c.expectedMm) - plot.YPix(yA), 1) << c.dyMm;
    EXPECT_EQ(b->Font.Color, 0x0000FFu) << c.dyMm;
  }
}

// A text of its own size is written at it; the others at the content's 9 pt.
TEST_F(CurveSetPlotTest, ATextWithItsOwnSizeIsWrittenAtIt) {
  TCurveSetContent content;
  content.AxisX = {"x", 0, 10, 0, 0, true};
  content.AxisY = {"y", 0, 10, 0, 0, true};
  TContentText own{"Own", {5, 5}, 1.5, 1.0};
  own.SizePt = 10;
  content.Texts.push_back(own);
  content.Texts.push_back(TContentText{"Plain", {2, 2}, 1.5, 1.0});
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(content));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  const TRecordedPrimitive* a = canvas.FindText("Own");
  const TRecordedPrimitive* b = canvas.FindText("Plain");
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_GT(a->Font.Size, b->Font.Size);
  EXPECT_NEAR(static_cast<double>(a->Font.Size) / b->Font.Size, 10.0 / 9.0, 0.05);  // sizes in whole pixels
}

// Two maximum-power labels: the first one's height is logged when it is registered, the second one's move with the
// heights it was kept apart by; both with their drawing options.
TEST_F(CurveSetPlotTest, MaximumPowerLabelsLogTheirHeights) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvik_mpp_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  TCurveSetContent content;
  content.AxisX = {"x", 0, 10, 0, 0, true};
  content.AxisY = {"y", 0, 10, 0, 0, true};
  TContentText first{"Pmpp1", {5, 5}, 1.5, 1.0};
  first.MppLabelOptions = 4 | 32;
  content.Texts.push_back(first);
  TContentText second{"Pmpp2", {5, 5}, 1.5, 2.0};
  second.MppLabelOptions = 8 | 32;
  second.KeepApartFrom = 0;
  content.Texts.push_back(second);
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(content));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  CloseGlobalLog();
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  const double y = plot.AxeY->ValObj(5) + 1.0;
  EXPECT_NE(log.find("Registering YmmPmpp = " + ReStr(y, 0, 3) + ", aOptions = $00000024"), std::string::npos) << log;
  EXPECT_NE(log.find("Writing 2nd Pmpp: Ympp = " + ReStrCompact(y, 3) + ", lDYmm = 1, TextG.Y = " + ReStrCompact(y + 4, 3) +
                     ", aOptions = $00000028"),
            std::string::npos)
      << log;
}

// A label that names a shape is drawn only while the shape's extent covers enough of the page: a string 1 unit
// wide on an axis of 10 units is a few millimetres high, on an axis of 1000 units a fraction of one.
TEST_F(CurveSetPlotTest, ALabelGatedByItsShapesSizeShowsOnlyWhenTheShapeIsLargeEnough) {
  for (const double yMax : {10.0, 1000.0}) {
    TCurveSetContent content;
    content.AxisX = {"x", 0, 10, 0, 0, true};
    content.AxisY = {"y", 0, yMax, 0, 0, true};
    TContentText label{"Str#1", {5, 0.5}, 0, 0, 1};
    label.SpanY = 1;
    label.MinSpanMm = 2.5;
    content.Texts.push_back(label);
    TContentText box{"#1", {5, 0.5}, 0, 0, 1};
    box.SpanX = 0.01;  // a thousandth of the axis: under a millimetre
    box.MinSpanMm = 5;
    content.Texts.push_back(box);
    TRecordingCanvas canvas(640, 480);
    TCurveSetPlot plot(std::move(content));
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    const double mm = plot.AxeY->ValObj(1) - plot.AxeY->ValObj(0);
    EXPECT_EQ(canvas.FindText("Str#1") != nullptr, mm >= 2.5) << yMax << ": " << mm << " mm";
    EXPECT_EQ(canvas.FindText("#1"), nullptr) << yMax;
  }
}

// Labels turned upright under a horizontal axis: each reads upwards and ends just below the axis line, centred on
// its graduation; the vertical axis's labels stay level.
TEST_F(CurveSetPlotTest, UprightLabelsOfAHorizontalAxisHangBelowIt) {
  TRecordingCanvas canvas(640, 480);
  TCurveSetContent c;
  c.AxisX = {"Year", 0, 31, 1, 1, true};
  c.AxisX.GradDir = 90;
  c.AxisY = {"PR", 0, 100, 20, 1, true};
  TContentChannel& ch = c.Channels.emplace_back();
  ch.Number = 1;
  ch.Points = {{1, 80}, {30, 70}};
  TCurveSetPlot plot(c);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  const int axisY = plot.YPix(plot.AxeX->ObjPos[1]);
  const TRecordedPrimitive* ten = canvas.FindText("10");
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten->Angle, 90);
  const TRecordedPrimitive* level = canvas.FindText("100");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Angle, 0);
  // Turned a quarter left about its anchor, the text runs up from the anchor over its width, and across over its
  // height.
  const TTextSize size = canvas.TextExtent("10");
  const int top = ten->Points[0].Y - size.Width, bottom = ten->Points[0].Y;
  EXPECT_GT(top, axisY);
  EXPECT_LT(top, axisY + 12);  // near the axis, not dropped to the page's foot
  EXPECT_GT(bottom, axisY);
  EXPECT_NEAR(ten->Points[0].X + size.Height / 2.0, plot.XPix(plot.AxeX->ValObj(10)), 1.5);
}

TEST_F(CurveSetPlotTest, EmptyContentShowsNoData) {
  TCurveSetContent c;
  c.AxisX.ValMin = c.AxisX.ValMax = 0;
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_TRUE(plot.LastFrameError.HasFatalError());
}

TEST_F(CurveSetPlotTest, ValuesForTheClipboard) {
  TCurveSetContent c;
  c.AxisX = {"x", 0, 2, 0, 0, false};
  c.AxisY = {"y", 0, 5, 0, 0, false};
  TContentChannel& ch = c.Channels.emplace_back();
  ch.Title = "line";
  ch.Points = {{0, 1}, {1, 2.5}, {2, 4}};
  TCurveSetPlot plot(std::move(c));
  const std::string text = plot.CopyValuesText();
  EXPECT_NE(text.find("Curve no;1;NPoints;3\r\nline\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1.0000;2.5000;\r\n"), std::string::npos) << text;
  EXPECT_EQ(plot.ClipBEnable, 0);
  EXPECT_EQ(plot.Canvas, nullptr);  // a plot without a surface keeps none
}


TEST_F(CurveSetPlotTest, HistogramBarsBelowTheAxisTakeTheNegativeColour) {
  // A yearly net profit: a loss every year but the last.
  TCurveSetContent c;
  c.AxisX = {"year", 0, 4, 1, 1, true};
  c.AxisY = {"EUR", -10, 10, 5, 1, true};
  TContentChannel& bars = c.Channels.emplace_back();
  bars.Kind = TContentCurveKind::ckHisto;
  bars.Color = 0x008000;
  bars.NegColor = 0x0000FF;
  bars.Points = {{0.5, -2}, {1.5, -8}, {2.5, -4}, {3.5, 6}};
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  int positive = 0, negative = 0;
  for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolygon)) {
    positive += p->Brush.Color == 0x008000;
    negative += p->Brush.Color == 0x0000FF;
  }
  EXPECT_EQ(negative, 3);
  EXPECT_EQ(positive, 1);
}

// The bar width the content gives, and the plot's own again for content that gives none.
TEST_F(CurveSetPlotTest, HistogramBarsOfTheWidthTheContentGives) {
  TCurveSetPlot plot(TCurveSetContent{});
  for (const auto& [given, drawn] : {std::pair{0.6, 0.6}, std::pair{0.0, 0.7}}) {
    TCurveSetContent c;
    c.AxisX = {"h", 0, 3, 1, 1, true};
    c.AxisY = {"W", 0, 10, 2, 1, true};
    c.BarWidth = given;
    TContentChannel& bars = c.Channels.emplace_back();
    bars.Kind = TContentCurveKind::ckHisto;
    bars.Color = 0xFF0000;
    bars.Points = {{0.5, 2}, {1.5, 8}, {2.5, 4}};
    plot.Content = std::move(c);
    TRecordingCanvas canvas(640, 480);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    const int xStep = plot.AxeX->ValPixS(1, false) - plot.AxeX->ValPixS(0, false);
    int n = 0;
    for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolygon)) {
      if (p->Brush.Color != 0xFF0000) continue;
      int lo = 1 << 30, hi = -(1 << 30);
      for (const TPixPoint& q : p->Points) lo = std::min(lo, q.X), hi = std::max(hi, q.X);
      EXPECT_NEAR(hi - lo, drawn * xStep, 2) << given;
      ++n;
    }
    EXPECT_EQ(n, 3) << given;
  }
}

// Two bar channels laid in bins of 90 % of a step, two bars each at half their place, shifted by half a step: on
// value x the first bar spans x - 0.3375 .. x - 0.1125, the second x + 0.1125 .. x + 0.3375; a bar's own colour
// where the channel gives one.
TEST_F(CurveSetPlotTest, BarsSideBySideInTheirBinsWithTheirOwnColours) {
  TCurveSetContent c;
  c.AxisX = {"year", 0, 4, 1, 1, true};
  c.AxisY = {"PR", 0, 10, 2, 1, true};
  c.Bins = TCurveSetContent::TBins{0.9, 2, 1, 0.5, -0.5};
  TContentLegendPlace legend;
  legend.XFromMarge = legend.YFromMarge = legend.YFromFrameEnd = true;
  legend.XFrame = 0.35;
  legend.YMm = -4;
  c.LegendPlace = legend;
  c.ColumnLines = {"note"};
  c.ColumnUnderLegend = true;
  for (int k = 0; k < 2; ++k) {
    TContentChannel& bars = c.Channels.emplace_back();
    bars.Number = k + 1;
    bars.Title = k == 0 ? "first" : "second";
    bars.Kind = TContentCurveKind::ckHisto;
    bars.Color = k == 0 ? 0xC00000 : 0x0000C0;
    bars.Points = {{1, 5}, {2, 6}, {3, 7}};
    bars.BarColors = {bars.Color, 0x808080 + static_cast<uint32_t>(k), bars.Color};
  }
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  const double px = plot.AxeX->ValPixS(1, false) - plot.AxeX->ValPixS(0, false);
  const auto x = [&](double v) { return plot.AxeX->ValPixS(v, false); };
  const struct {
    uint32_t Color;
    double Left, Right;
  } bars[] = {{0xC00000, 1 - 0.3375, 1 - 0.1125}, {0x808080, 2 - 0.3375, 2 - 0.1125}, {0xC00000, 3 - 0.3375, 3 - 0.1125},
              {0x0000C0, 1 + 0.1125, 1 + 0.3375}, {0x808081, 2 + 0.1125, 2 + 0.3375}, {0x0000C0, 3 + 0.1125, 3 + 0.3375}};
  for (const auto& b : bars) {
    bool found = false;
    for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolygon)) {
      if (p->Brush.Color != b.Color || p->Points.size() != 4) continue;
      int lo = 1 << 30, hi = -(1 << 30);
      for (const TPixPoint& q : p->Points) lo = std::min(lo, q.X), hi = std::max(hi, q.X);
      found = found || (std::abs(lo - x(b.Left)) <= 1 && std::abs(hi - x(b.Right)) <= 1);
    }
    EXPECT_TRUE(found) << std::hex << b.Color << std::dec << " at " << b.Left << " (" << px << " px a step)";
  }
  // The titles down from the place given; the text column on the next line, from the titles' texts.
  const TRecordedPrimitive* first = canvas.FindText("first");
  const TRecordedPrimitive* second = canvas.FindText("second");
  const TRecordedPrimitive* note = canvas.FindText("note");
  ASSERT_TRUE(first && second && note);
  EXPECT_LT(first->Points[0].Y, second->Points[0].Y);
  EXPECT_NEAR(second->Points[0].Y - first->Points[0].Y, note->Points[0].Y - second->Points[0].Y, 2);
  EXPECT_NEAR(note->Points[0].X, second->Points[0].X, 2);
}

// Bins of 2 units from each bar's value: 60 % of the bin in its middle, the bar on 70 spanning 70.4 .. 71.6.
TEST_F(CurveSetPlotTest, BarsInBinsOfTheirOwnWidth) {
  TCurveSetContent c;
  c.AxisX = {"W", 70, 80, 2, 1, true};
  c.AxisY = {"%", 0, 10, 2, 1, true};
  c.Bins = TCurveSetContent::TBins{0.6, 1, 1, 1.0, 0, 2};
  TContentChannel& bars = c.Channels.emplace_back();
  bars.Number = 1;
  bars.Kind = TContentCurveKind::ckHisto;
  bars.Color = 0xA00000;
  bars.Points = {{70, 5}, {72, 6}, {74, 7}};
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  const auto x = [&](double v) { return plot.AxeX->ValPixS(v, false); };
  int n = 0;
  for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolygon)) {
    if (p->Brush.Color != 0xA00000 || p->Points.size() != 4) continue;
    int lo = 1 << 30, hi = -(1 << 30);
    for (const TPixPoint& q : p->Points) lo = std::min(lo, q.X), hi = std::max(hi, q.X);
    const double start = 70 + 2 * n;
    EXPECT_NEAR(lo, x(start + 0.4), 1) << start;
    EXPECT_NEAR(hi, x(start + 1.6), 1) << start;
    ++n;
  }
  EXPECT_EQ(n, 3);
}

TEST_F(CurveSetPlotTest, HistogramBarsStandOnTheAxisAndStepsHoldTheirValue) {
  TCurveSetContent c;
  c.AxisX = {"h", 0, 3, 1, 1, true};
  c.AxisY = {"W", 0, 10, 2, 1, true};
  TContentChannel& bars = c.Channels.emplace_back();
  bars.Number = 3;  // any number: bars are drawn on the first slot, with nothing below them
  bars.Kind = TContentCurveKind::ckHisto;
  bars.Color = 0xFF0000;
  bars.Points = {{0.5, 2}, {1.5, 8}, {2.5, 4}};
  TContentChannel& steps = c.Channels.emplace_back();
  steps.Kind = TContentCurveKind::ckSteps;
  steps.Color = 0x00FF00;
  steps.Points = {{0, 5}, {1, 6}, {2, 7}, {3, 7}};
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(std::move(c));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  std::vector<const TRecordedPrimitive*> blue;
  for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolygon))
    if (p->Brush.Color == 0xFF0000) blue.push_back(p);
  ASSERT_EQ(blue.size(), 3u);
  const int bottom = plot.AxeY->ValPixS(0, false), xStep = plot.AxeX->ValPixS(1, false) - plot.AxeX->ValPixS(0, false);
  for (const TRecordedPrimitive* p : blue) {
    int lo = 1 << 30, hi = -(1 << 30), yMax = -(1 << 30);
    for (const TPixPoint& q : p->Points) lo = std::min(lo, q.X), hi = std::max(hi, q.X), yMax = std::max(yMax, q.Y);
    EXPECT_EQ(yMax, bottom);
    EXPECT_NEAR(hi - lo, 0.7 * xStep, 2);  // 70 % of the spacing
  }
  // The steps: a horizontal run at 6 from x = 1 to x = 2.
  bool run = false;
  const int y6 = plot.AxeY->ValPixS(6, false), x1 = plot.AxeX->ValPixS(1, false), x2 = plot.AxeX->ValPixS(2, false);
  for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolyline)) {
    if (p->Pen.Color != 0x00FF00) continue;
    for (size_t i = 1; i < p->Points.size(); ++i)
      if (std::abs(p->Points[i - 1].Y - y6) <= 1 && std::abs(p->Points[i].Y - y6) <= 1 &&
          std::abs(p->Points[i - 1].X - x1) <= 1 && std::abs(p->Points[i].X - x2) <= 1)
        run = true;
  }
  EXPECT_TRUE(run);
}

// The module model plot on the canvas: a largest series resistance without a model keeps its legend entry and
// draws no blue curve, while the lime and black curves and the red datasheet points are drawn.
TEST_F(CurveSetPlotTest, ModuleModelPlotWithAnImpossibleResistance) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  m.RSMax = 3;
  TRecordingCanvas canvas(640, 480);
  TCurveSetPlot plot(PVModuleModelPlotContent(m, 1));
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_FALSE(plot.LastFrameError.HasErrorOrWarning());
  EXPECT_NE(canvas.FindText("RSmax = 3.000 " + TUnits::UName(uiOhm) + ": " + T("Impossible")), nullptr);
  EXPECT_NE(canvas.FindText(T("ModelThroughIscMppVoc")), nullptr);
  auto curvePoints = [&](uint32_t color) {
    size_t n = 0;
    for (const auto& p : canvas.Items)
      if (p.Kind == TRecordedKind::rkPolyline && p.Pen.Color == color) n += p.Points.size();
    return n;
  };
  EXPECT_GT(curvePoints(0x00FF00), 20u);
  EXPECT_GT(curvePoints(0x000000), 20u);
  EXPECT_LT(curvePoints(0xFF0000), 3u);  // at most its legend stroke
  size_t red = 0;
  for (const auto* e : canvas.OfKind(TRecordedKind::rkEllipse)) red += e->Pen.Color == 0x0000FF;
  EXPECT_EQ(red, 3u);
}

// The model curves' titles stand low in the frame under the I-V curves (which fill its top left) and high beside
// the P-V curves (which rise from its bottom left); both 2 mm inside the frame's left side.
TEST_F(CurveSetPlotTest, ModuleModelPlotTitlesWhereTheCurvesLeaveRoom) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  for (const int kind : {1, 2}) {
    TRecordingCanvas canvas(640, 480);
    TPVModuleModelPlot plot(m);
    plot.Settings.PlotType = kind;
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    const TRecordedPrimitive* title = nullptr;
    for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText))
      if (t->Text.starts_with("RSmin")) title = t;
    ASSERT_NE(title, nullptr) << kind;
    const int top = plot.AxeY->PixUp, bottom = plot.AxeY->PixLow;  // pixel rows grow downwards
    const double mid = (top + bottom) / 2.0;
    EXPECT_EQ(title->Points[0].Y > mid, kind == 1) << kind << ": " << title->Points[0].Y << " in " << top << ".." << bottom;
    EXPECT_NEAR(plot.TextTitC.X, plot.MargeX + 2, 1e-9) << kind;
  }
}

// The characteristic families' texts: the curve-title column 5 mm inside the frame's left side, from its top or
// 35 mm above its bottom; the drawers' column lines at its head (the titles one line each under them), except the
// running-temperature notes (20 mm above the bottom left, or at the top right for the I-V and P-V curves) and the
// relative-efficiency tables (the middle of the frame at 34 mm, or 55 % across at 25 mm in the model's plot).
TEST_F(CurveSetPlotTest, ModulePlotTextPlacesByFamily) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  enum TPlace { Head, BottomLeft, TopRight, Middle, Model55 };
  struct {
    int Kind, Param;
    bool TempIrrad, Low;
    TPlace Column;
  } const cases[] = {{2, 1, false, false, Head},     {1, 2, false, true, Head},     {4, 4, false, true, Head},
                     {3, 3, false, true, Head},      {3, 2, false, true, Middle},   {3, 1, true, true, BottomLeft},
                     {1, 1, true, false, TopRight},  {2, 1, true, false, TopRight}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.Kind) + "/" + std::to_string(c.Param) + (c.TempIrrad ? "T" : "");
    TRecordingCanvas canvas(640, 480);
    TPVModulePlot plot(m);
    plot.Settings.PlotType = c.Kind;
    plot.Settings.ParamType = c.Param;
    plot.Settings.TempIrrad = c.TempIrrad;
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    const double top = plot.MargeY + plot.CadreY - 5, start = c.Low ? plot.MargeY + 35 : top;
    double x = 0, y = 0;
    int pos = -1;
    ASSERT_TRUE(plot.PlaceColumn(x, y, pos)) << what;
    const double lines = static_cast<double>(plot.Content.ColumnLines.size());
    plot.PlaceLegendStart();  // the place the paint took, before the titles were written down from it
    EXPECT_NEAR(plot.TextTitC.X, plot.MargeX + 5, 1e-9) << what;
    EXPECT_NEAR(plot.TextTitC.Y, c.Column == Head ? start - lines * plot.TitCDY : start, 1e-9) << what;
    const auto at = [&](double aX, double aY, int aPos) {
      return std::fabs(x - aX) < 1e-9 && std::fabs(y - aY) < 1e-9 && pos == aPos;
    };
    switch (c.Column) {
      case Head: EXPECT_TRUE(at(plot.MargeX + 5, start, 0)) << what; break;
      case BottomLeft: EXPECT_TRUE(at(plot.MargeX + 5, plot.MargeY + 20, 0)) << what; break;
      case TopRight: EXPECT_TRUE(at(plot.MargeX + plot.CadreX - 2, top, 2)) << what; break;
      case Middle: EXPECT_TRUE(at(plot.MargeX + plot.CadreX * 0.5, plot.MargeY + 34, 0)) << what; break;
      case Model55: break;
    }
  }
  TRecordingCanvas canvas(640, 480);
  TPVModuleModelPlot model(m);
  model.Settings.PlotType = 5;
  model.SetCanvas(&canvas, tPlotMode::pmBitMap);
  model.Paint();
  double x = 0, y = 0;
  int pos = -1;
  ASSERT_TRUE(model.PlaceColumn(x, y, pos));
  EXPECT_NEAR(x, model.MargeX + model.CadreX * 0.55, 1e-9);
  EXPECT_NEAR(y, model.MargeY + 25, 1e-9);
  EXPECT_EQ(pos, 0);
}

// A module plot builds its content again at every paint: the Voc family's kind switched between paints changes
// what is drawn, and a module whose model is lost shows only the title saying so.
TEST_F(CurveSetPlotTest, ModulePlotFollowsItsSettingsAndModule) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  TRecordingCanvas canvas(640, 480);
  TVcoPlot plot(m);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_NE(canvas.FindText(T("OpenCircuitVoc")), nullptr);
  EXPECT_EQ(plot.Content.Channels.size(), 4u);
  canvas.Clear();
  plot.TypePlot = 4;
  const double rsh = m.Rshunt;
  plot.Paint();
  EXPECT_NE(canvas.FindText(T("RsMaxFunctionRshunt")), nullptr);
  EXPECT_EQ(plot.Content.Channels.size(), 1u);
  EXPECT_EQ(m.Rshunt, rsh);
  // 0.8 and 2.5 x 500 Ohm graded to wider bounds: the 13 values run from the axis's lower to its upper bound.
  const auto& rs = plot.Content.Channels[0].Points;
  ASSERT_EQ(rs.size(), 13u);
  EXPECT_LE(plot.AxeX->ValLow, 400);
  EXPECT_GE(plot.AxeX->ValUp, 1250);
  EXPECT_TRUE(plot.AxeX->ValLow < 400 - 1e-6 || plot.AxeX->ValUp > 1250 + 1e-6) << plot.AxeX->ValLow << " " << plot.AxeX->ValUp;
  EXPECT_NEAR(rs.front().X, plot.AxeX->ValLow, 1e-9);
  EXPECT_NEAR(rs.back().X, plot.AxeX->ValUp, 1e-9);
  // The shunt plot's dragged measured point drawn again in red over its maroon dot.
  m.RpMesure = std::make_unique<TProfile>(1, 3);
  m.RpMesure->AddPoint(200, 1500);
  m.RpMesure->AddPoint(600, 800);
  TRShuntPlot shunt(m);
  shunt.SetCanvas(&canvas, tPlotMode::pmBitMap);
  auto redDots = [&] {
    size_t n = 0;
    for (const auto* e : canvas.OfKind(TRecordedKind::rkEllipse)) n += e->Brush.Color == 0x0000FF;
    return n;
  };
  canvas.Clear();
  shunt.Paint();
  const size_t before = redDots();
  shunt.NoPointDrag = 2;
  canvas.Clear();
  shunt.Paint();
  EXPECT_EQ(redDots(), before + 1);
  canvas.Clear();
  m.SetCalculBit(kPVMValidModel, false);
  plot.Paint();
  EXPECT_NE(canvas.FindText(T("ModelNotComputed")), nullptr);
  EXPECT_TRUE(plot.Content.Channels.empty());
}

// The module dialogs' plots lay out their own pages: the frame within its margins and share of the page, the title
// centred at the page's top; the temperature plot writes its reference power at the end of its line.
TEST_F(CurveSetPlotTest, ModulePlotsLayOutTheirPages) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  TRecordingCanvas canvas(640, 480);
  TTempCoeffPlot temp(m);
  TRShuntPlot shunt(m);
  TVcoPlot vco(m);
  struct Case {
    TCurveSetPlot* plot;
    double left, bottom, right, top;  // the frame's largest extent as the page's share (mm)
  };
  temp.SetCanvas(&canvas, tPlotMode::pmBitMap);
  shunt.SetCanvas(&canvas, tPlotMode::pmBitMap);
  vco.SetCanvas(&canvas, tPlotMode::pmBitMap);
  const double px = temp.PageX, py = temp.PageY;
  const Case cases[] = {{&temp, 12, 10, 12 + px - 24, 10 + py * 0.89 - 10},
                        {&shunt, 10, 8, px * 0.96, py * 0.89},
                        {&vco, 10, 10, px * 0.96, py * 0.89}};
  for (const Case& c : cases) {
    canvas.Clear();
    c.plot->Paint();
    TPlot& p = *c.plot;
    EXPECT_GE(p.MargeX, c.left - 1e-9);
    EXPECT_GE(p.MargeY, c.bottom - 1e-9);
    EXPECT_LE(p.MargeX + p.CadreX, c.right + 1e-9);
    EXPECT_LE(p.MargeY + p.CadreY, c.top + 1e-9);
    EXPECT_NEAR(p.MargeX + p.CadreX, c.right, 0.3 * p.CadreX);
    EXPECT_DOUBLE_EQ(p.TextTit1.X, p.PageX / 2);
    EXPECT_DOUBLE_EQ(p.TextTit1.Y, p.PageY - 3);
  }
  canvas.Clear();
  temp.Paint();
  EXPECT_NE(canvas.FindText(temp.Content.Texts.at(0).Text), nullptr);
  // The voltage axis in the Vmpp curve's red, the power axis in blue.
  const auto axisLineIn = [&](TPlotColor aColor, double aXmm) {
    const int x = temp.XPix(aXmm);
    for (const auto* l : canvas.OfKind(TRecordedKind::rkLine))
      if (l->Pen.Color == aColor && l->Points.size() == 2 && std::abs(l->Points[0].X - x) <= 1 &&
          std::abs(l->Points[1].X - x) <= 1 && std::abs(l->Points[0].Y - l->Points[1].Y) > 50)
        return true;
    return false;
  };
  EXPECT_TRUE(axisLineIn(0x0000FF, temp.MargeX));
  EXPECT_TRUE(axisLineIn(0xFF0000, temp.MargeX + temp.CadreX));
}

// The characteristic curves take the plot's channel colours; printed without colours they are black, the I-V
// curves of an irradiance family all in the double line.
TEST_F(CurveSetPlotTest, ModuleCharacteristicCurvesInThePlotsColours) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  TRecordingCanvas screen(640, 480);
  TPVModulePlot plot(m);
  plot.ColorPlot[2][1] = 0x123456;
  plot.SetCanvas(&screen, tPlotMode::pmBitMap);
  plot.Paint();
  ASSERT_NE(plot.Content.Channel(2), nullptr);
  EXPECT_EQ(plot.Content.Channel(2)->Color, 0x123456u);
  EXPECT_EQ(plot.Content.Channel(1)->Color, 0x000080u);
  TRecordingCanvas paper(4960, 7016);
  TPrintPage page;
  page.Canvas = &paper;
  page.DimPixPr = 25.4 / 600;
  page.DXPixPage = 4960, page.DYPixPage = 7016;
  page.DXmmPage = 210, page.MargeG = page.MargeD = 15;
  page.XPos = 150, page.YPos = 40;
  page.PrintColors = false;
  plot.PageX = 160, plot.PageY = 100;
  plot.Print("", 0, 0, -0.5, 6, page);
  for (int c = 1; c <= 5; ++c) {
    const TContentChannel* ch = plot.Content.Channel(c);
    ASSERT_NE(ch, nullptr) << c;
    EXPECT_EQ(ch->Color, 0u) << c;
    EXPECT_EQ(ch->Line, TContentLine::clDouble) << c;
  }
}

// The characteristic plot keeps the divisions the user chose while its kind and family stay (the bounds follow
// the curves), and grades them again for another kind; the drawers leave the last curve's conditions.
TEST_F(CurveSetPlotTest, ModuleCharacteristicPlotKeepsTheUsersDivisions) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  TRecordingCanvas canvas(640, 480);
  TPVModulePlot plot(m);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  plot.Paint();
  const double graded = plot.AxeY->MainDiv;
  ASSERT_GT(graded, 0);
  // The I-V family of 1000 to 200 W/m²: the last curve drawn is the 200 W/m² one at 25 °C.
  EXPECT_EQ(plot.GIncid, 200);
  EXPECT_EQ(plot.TempM, 25);
  plot.AxeY->MainDiv = graded / 4;
  plot.AxeY->NSubDiv = 3;
  plot.Settings.ParamP = {1000, 600, 0, 0, 0};
  plot.Paint();
  EXPECT_EQ(plot.AxeY->MainDiv, graded / 4);
  EXPECT_EQ(plot.AxeY->NSubDiv, 3);
  plot.Settings.PlotType = 2;
  plot.Paint();
  EXPECT_NE(plot.AxeY->MainDiv, graded / 4);
  EXPECT_EQ(plot.PlotTypeA, 2);
  EXPECT_EQ(plot.GIncid, 600);
}

// The model plot's page: a quarter narrower margins than the characteristic plot's, the frame up to 14 mm under
// the top.
TEST_F(CurveSetPlotTest, ModelPlotHasNarrowerMargins) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  TRecordingCanvas canvas(640, 480);
  // The layout as set, before the frame makes room for the labels.
  TPVModulePlot plain(m);
  plain.AutoFrameRoom = false;
  plain.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plain.Paint();
  TPVModuleModelPlot model(m);
  model.AutoFrameRoom = false;
  model.SetCanvas(&canvas, tPlotMode::pmBitMap);
  model.Paint();
  EXPECT_NEAR(model.MargeX, 0.75 * plain.MargeX, 1e-9);
  EXPECT_NEAR(model.MargeY, 0.75 * plain.MargeY, 1e-9);
  EXPECT_NEAR(model.CadreY, model.PageY - model.MargeY - 14, 1e-9);
}

// The operating points plot keeps the Y axis the user scaled while the kind stays, and grades it again for a new
// kind or after the dialog resets the paint count.
TEST_F(CurveSetPlotTest, OperatingPointsPlotKeepsTheUsersScale) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  m.Commercial->Largeur = 1.0;
  m.Commercial->Hauteur = 2.0;
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  RelEfficToOperPoints(m);
  ASSERT_NE(m.OperPoints, nullptr);
  TRecordingCanvas canvas(640, 480);
  TOperPointsPlot plot(m);
  plot.PlotKind = 2;
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  plot.Paint();
  const double graded = plot.AxeY->ValUp;
  plot.AxeY->ValUp = graded + 7;  // the user's scale button
  plot.Paint();
  EXPECT_EQ(plot.AxeY->ValUp, graded + 7);
  plot.PlotKind = 1;
  plot.Paint();
  EXPECT_GT(plot.AxeY->ValUp, 10);  // efficiencies in %, graded again
  plot.PlotKind = 2;
  plot.NPaint = 0;
  plot.Paint();
  EXPECT_EQ(plot.AxeY->ValUp, graded);
}

TEST(ArrayLossPlot, OneCurvePerStepWithItsLegendAndLoss) {
  TArrayPlotValues v;
  v.PowerUnit = "W";
  v.GlobInc = 800;
  v.PMismMPP = 2;
  for (int k = 1; k <= 2; ++k) {
    TArrayPlotStep& s = v.Steps.emplace_back();
    s.Step = 2 * k - 1;  // steps 1 and 3
    s.T = 25;
    s.V = {0, 20, 40};
    s.I = {10, 9.5 - k, 0};
    s.VMax = 20, s.IMax = 9.5 - k, s.PMax = 20 * (9.5 - k);
    s.LossPC = k == 1 ? 0 : 100.0 / 17;
  }
  // A further step gains: 150 W to 151.8 W is a loss of -1.2 %; at normal incidence only the diffuse is named.
  TArrayPlotStep& gain = v.Steps.emplace_back(v.Steps.back());
  gain.Step = 4;
  gain.PMax = 151.8;
  gain.LossPC = -1.2;
  v.PFinal = 151.8;
  v.GlobalLossPC = 100.0 * (170 - 151.8) / 170;
  const TCurveSetContent c = ArrayLossPlotContent(v);
  ASSERT_EQ(c.Channels.size(), 3u);
  const std::string deg = TUnits::UName(uiDegC);
  EXPECT_EQ(c.Channels[0].Title, T("T_Mod", toCapital) + " = 25 " + deg + ",   " + T("PmppArray", toCapital) + " =    170 W");
  EXPECT_EQ(c.Channels[1].Title, T("ModuleMismatch") + " 2.0 %STC:   " + T("Loss") + " 5.9 %");
  EXPECT_EQ(c.Channels[2].Title, "IAM (" + T("DiffuseOnly") + ")   " + T("Loss") + " -1.2 %");
  // The heading above the legends, the result below; no titles without the module's commercial data.
  ASSERT_EQ(c.ColumnLines.size(), 2u);
  EXPECT_EQ(c.ColumnLines[0], T("ArrayLosses") + " " + T("ForXX", {" 800"}) + " W/m²: ");
  EXPECT_EQ(c.ColumnLines[1], T("Resultant") + ": " + T("PmppArray") + " =    152 W, " + T("GlobalLoss", toCapital) +
                                  " = 10.7 %");
  EXPECT_TRUE(c.TitleLines.empty());
  // The maximum power points of the ideal array and of the last step only.
  ASSERT_EQ(c.Marks.size(), 2u);
  EXPECT_DOUBLE_EQ(c.Marks[0].At.Y, 8.5);
  EXPECT_DOUBLE_EQ(c.AxisX.ValMax, 40);
  v.HasCommercial = true;
  v.ModuleModel = "M400", v.ModuleManufacturer = "Acme", v.NModSerie = 12, v.NStrings = 3;
  v.AngIncid = 40 * 3.14159265358979323846 / 180;
  const TCurveSetContent t = ArrayLossPlotContent(v);
  ASSERT_EQ(t.TitleLines.size(), 2u);
  EXPECT_EQ(t.TitleLines[0], T("CollectorFieldXXFromYY", {"M400", "Acme"}));
  EXPECT_EQ(t.TitleLines[1], "12 " + T("ModulesInSeries") + ", 3 " + T("StringsinParallel"));
  EXPECT_EQ(t.Channels[2].Title, "IAM (" + T("Diffuse") + ", " + T("Beam") + " 40°)   " + T("Loss") + " -1.2 %");
}
}  // namespace
}  // namespace tarvik::test
