// Cell tables drawn on the recording canvas: columns laid out from measured text, cells placed and highlighted,
// and the table printed on a report page.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "plot/tables/table_canvas.h"
#include "util/tables/report_table.h"

namespace tarvik::test {
namespace {

// The recording canvas's font: an 8-point font is (8 x 96 + 36) / 72 = 11 pixels high and 5 pixels a character.
constexpr int kCharW8 = 5;

// A report table of nCol columns whose first column holds nine-character labels and the others five characters.
std::unique_ptr<TDynamicReportTable> LabelledTable(int nCol, int width) {
  auto t = std::make_unique<TDynamicReportTable>(tmBitMap, 2, nCol, width, 300);
  for (int c = 0; c < nCol; ++c) {
    t->SetHeaderEntry(c, 0, c == 0 ? "Row label" : "H" + std::to_string(c));
    for (int l = 0; l < 2; ++l) t->SetEntry(c, l, c == 0 ? "Row label" : "12345");
  }
  return t;
}

// With all data columns one width and the labels repeated, the columns per band are
// floor((WT - (W0 + 2 XT)) / (Wd + 2 XT)) + 1 with the widths measured on the canvas: WT = 400 - 20, XT = 10,
// W0 = 9 x 5, Wd = 5 x 5 give floor(315 / 45) + 1 = 8; the headless 6-pixel measure would give 7.
TEST(TableCanvas, ColumnsPerBandFromMeasuredText) {
  TRecordingCanvas canvas(400, 300);
  TTableCanvas drawing(canvas);
  auto t = LabelledTable(10, 400);
  AttachTableCanvas(*t, drawing);
  t->Format();
  EXPECT_EQ(t->FontSize(), 8);  // Round(Round(10 x 1.1) x 0.75)
  EXPECT_EQ(t->NMaxCol(), 8);
  EXPECT_EQ(t->NBands(), 2);
  auto headless = LabelledTable(10, 400);
  headless->Format();
  EXPECT_EQ(headless->NMaxCol(), 7);
  (void)kCharW8;
}

// Texts are centred in their cells (PosText 0) in the table's font, headers bold; the frame lines are one pixel
// black lines; a highlighted cell is written on yellow.
TEST(TableCanvas, CellsAndFramesDrawn) {
  TRecordingCanvas canvas(400, 300);
  TTableCanvas drawing(canvas);
  auto t = LabelledTable(3, 400);
  TStringTable content = t->ContentTable();
  content.SetEntry(0, 0, "Row one");
  content.SetEntry(0, 1, "Row two");
  TStringTable compared = content;
  compared.SetEntry(2, 0, "99999");  // differs from the content's "12345" in the line "Row one": highlighted
  t->SetCompleteTable(content, &compared);
  AttachTableCanvas(*t, drawing);
  t->Paint();
  const auto texts = canvas.OfKind(TRecordedKind::rkText);
  ASSERT_FALSE(texts.empty());
  const TRecordedPrimitive* head = canvas.FindText("H1");
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(head->Font.Bold);
  EXPECT_EQ(head->Font.Size, 8);
  // Column 2 of the table holds data column 1: its header is centred in the column.
  t->IntCellule(2, 1);
  const int w = 2 * kCharW8;
  EXPECT_EQ(head->Points[0].X, t->CellRect.Left + (t->CellRect.Right - t->CellRect.Left - w) / 2);
  int highlighted = 0;
  for (const TRecordedPrimitive* p : texts)
    if (!p->TransparentText) {
      ++highlighted;
      EXPECT_EQ(p->TextBackColor, kTableHighlightColor);
      EXPECT_EQ(p->Text, "12345");
    }
  EXPECT_EQ(highlighted, 1);
  for (const TRecordedPrimitive* l : canvas.OfKind(TRecordedKind::rkLine)) {
    EXPECT_EQ(l->Pen.Color, kClBlack);
    EXPECT_EQ(l->Pen.Width, 1);
  }
}

class TablePrint : public ::testing::Test {
 protected:
  // An A4 page at 300 dots per inch with 15 mm margins; the position 40 mm from the top.
  void SetUp() override {
    page.Canvas = &canvas;
    page.DimPixPr = 25.4 / 300;
    page.DXPixPage = 2480;
    page.DYPixPage = 3508;
    page.DXmmPage = 210;
    page.XPos = 15;
    page.YPos = 40;
    canvas.FontDpi = 300;
    table = LabelledTable(3, 400);
    screen = std::make_unique<TRecordingCanvas>(400, 300);
    screenDrawing = std::make_unique<TTableCanvas>(*screen);
    AttachTableCanvas(*table, *screenDrawing);
    table->Format();
    table->SetupCadres(6);
  }
  // The x of the first vertical frame line drawn on the page.
  int FirstFrameX() const {
    for (const TRecordedPrimitive* l : canvas.OfKind(TRecordedKind::rkLine))
      if (l->Points[0].X == l->Points[1].X) return l->Points[0].X;
    return -1;
  }
  TRecordingCanvas canvas{2480, 3508};
  TPrintPage page;
  // The screen drawing outlives the table, which gives its font back to it when destroyed.
  std::unique_ptr<TRecordingCanvas> screen;
  std::unique_ptr<TTableCanvas> screenDrawing;
  std::unique_ptr<TDynamicReportTable> table;
};

// Centred on the page (placement 2) at scale 1: the client zone PageX mm wide starts at (210 - PageX) / 2 and the
// report's position moves just below the table; the table's own geometry and drawing are unchanged.
TEST_F(TablePrint, CentredAndPositionBelow) {
  const TTableGeometry before = table->SaveGeometry();
  const double pageX = table->PageX;
  PrintTable(*table, "", 1, 2, page);
  const double pix = 25.4 / 300;
  const int wClient = static_cast<int>(std::nearbyint(pageX / pix));
  const int hClient = static_cast<int>(std::nearbyint(table->PageY / pix));
  const int xClient = static_cast<int>(std::nearbyint((210 - wClient * pix) / 2 / pix));
  const int xt = static_cast<int>(std::nearbyint(before.XT * 0.2646 / pix));
  EXPECT_EQ(FirstFrameX(), xClient + xt);
  // Just below the table: its height on the page is its height on screen (PageY mm) at scale 1, within the
  // rounding of the printed rows.
  EXPECT_NEAR(page.YPos, 40 + hClient * pix, 0.5);
  EXPECT_NEAR(page.XPos, (210 - wClient * pix) / 2, 1e-9);
  const TTableGeometry after = table->SaveGeometry();
  EXPECT_EQ(after.Colonne, before.Colonne);
  EXPECT_EQ(after.Ligne, before.Ligne);
  EXPECT_EQ(after.WClient, before.WClient);
  EXPECT_EQ(table->Drawing, screenDrawing.get());
  EXPECT_FALSE(table->PrintON);
  // The texts are in the page's font: 8 points at 300 dpi.
  const TRecordedPrimitive* h = canvas.FindText("H1");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Font.Size, 8);
}

// A negative scale fits the table to the printable width (210 - 15 - 15 mm) times |scale|; a title moves the table
// 8 mm down (times the scale); placement 6 ends the table at the report's x.
TEST_F(TablePrint, FitTitleAndRightEnd) {
  const double pageX = table->PageX;
  PrintTable(*table, "Monthly values", -1, 6, page);
  EXPECT_NEAR(table->Scaling, 180 / pageX, 1e-12);
  const TRecordedPrimitive* title = canvas.FindText("Monthly values");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->Font.Bold);
  const double pix = 25.4 / 300;
  const double eff = pix / table->Scaling;
  const int wClient = static_cast<int>(std::nearbyint(pageX / eff));
  EXPECT_NEAR(page.XPos, 15 - wClient * pix, 1e-9);
  EXPECT_EQ(title->Points[0].Y, static_cast<int>(std::nearbyint(40 / pix)));
  EXPECT_GT(page.YPos, 40 + 8 * table->Scaling);
}

}  // namespace
}  // namespace tarvik::test
