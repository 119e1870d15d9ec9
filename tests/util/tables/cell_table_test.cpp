/*
 * Checks a table's pixel geometry, clicks, text placement, exports, date paging, image copy and
 * print scale without a window. A small subclass hands over its cells in Paint, so one list of
 * cells serves the drawing as well as the string, file and clipboard exports. Recording classes
 * take the place of the canvas and the image target and keep what they receive. Most tests share a
 * dialog already set up; those that need titles or row and column counts before SetupStandard
 * build their own table.
 */
#include "util/tables/cell_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "util/core/global_vars.h"
#include "util/files/clipboard_str.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "common/temp_folder.h"

namespace tarvik {
namespace {

// A table whose cells are a list given by the test.
class TListTable : public TTableau {
 public:
  struct tCell {
    std::string Text;
    int Col, Row;
    int PosText = kColumnPosText;
  };
  using TTableau::TTableau;
  void Paint() override {
    TTableau::Paint();
    // Runs after the base painting, in list order. The exports fill skipped columns as the cells
    // arrive, so the tests list them row by row, left to right.
    for (const tCell& c : Cells) TextCell(c.Text, c.Col, c.Row, c.PosText);
  }
  std::vector<tCell> Cells;
};

// Records what would be drawn.
class TRecordingDrawing : public TTableDrawing {
 public:
  struct tText {
    int X, Y;
    std::string Text;
    bool Opaque;
  };
  void Line(int, int, int, int) override { ++NLines; }
  void FillRect(const TTableRect&, TColor) override { ++NFills; }
  void TextOut(int x, int y, std::string_view text, bool opaque, TColor) override {
    Texts.push_back({x, y, std::string(text), opaque});
  }
  int NLines = 0, NFills = 0;
  std::vector<tText> Texts;
};

TEST(FixedWidthTextMeasure, WidthCountsCharactersNotBytes) {
  TFixedWidthTextMeasure m(8);
  EXPECT_EQ(m.CharWidth(), 6);  // 8 x 0.75
  EXPECT_EQ(m.TextWidth("abc"), 18);
  EXPECT_EQ(m.TextWidth("été"), 18);  // 3 characters in 5 bytes
  EXPECT_EQ(m.TextWidth(""), 0);
  EXPECT_EQ(m.TextHeight("x"), 13);  // Round(8 x 1.6)
}

// A 400 x 300 dialog: WT = 380, XT = 10, standard geometry of 3 columns and 13 rows.
class StandardTable : public ::testing::Test {
 protected:
  StandardTable() : t(tmForm, "Test", 400, 300) { t.SetupStandard(); }
  TListTable t;
};

TEST_F(StandardTable, StandardGeometryFromTheDefaults) {
  EXPECT_EQ(t.YT, 5);  // Round(1 x 5): placed on first setup
  EXPECT_EQ(t.WT, 380);
  // Whole division: 3 x 126 = 378 leaves 2 of the 380 pixels over. WT keeps 380, while the rows
  // end at 10 + 378.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.Col(k).Dimension, 126);  // 380 div 3
  EXPECT_EQ(t.Col(4).Dimension, 0);
  EXPECT_EQ(t.Lig(1).Dimension, 20);  // Round(16 x 1.25)
  EXPECT_EQ(t.Lig(1).Cadre, 1);
  EXPECT_EQ(t.Lig(2).Cadre, 1);
  EXPECT_EQ(t.Lig(3).Cadre, 0);
  // One row beyond the 13 real ones, a single pixel high; HT counts it: 20 + 192 + 1 = 213.
  EXPECT_EQ(t.Lig(14).Dimension, 1);
  EXPECT_EQ(t.HT, 20 + 12 * 16 + 1);
  EXPECT_EQ(t.Col(1).Fin, 5 + 213);
  EXPECT_EQ(t.Lig(1).Fin, 10 + 378);
}

TEST(CellTable, TitlesMoveTheTableDown) {
  TListTable t(tmForm, "", 400, 300);
  t.TitTab1 = "First";
  t.TitTab2 = "Second";
  t.SetupStandard();
  EXPECT_EQ(t.YP[1], 5);
  EXPECT_EQ(t.YP[2], 5 + 24);  // Round(16 x 1.5)
  EXPECT_EQ(t.YT, 5 + 48);
  EXPECT_EQ(t.XP[1], 380 / 2 + 10);
  EXPECT_EQ(t.YP[20], 10);
}

TEST_F(StandardTable, ClickedRowAndColumn) {
  // Rows: 1 on [5, 25), 2 on [25, 41) ... 13 ends at 5 + 20 + 12 x 16 = 217.
  EXPECT_EQ(t.NoLigClicked(50, 4), 0);
  EXPECT_EQ(t.NoLigClicked(50, 5), 1);
  EXPECT_EQ(t.NoLigClicked(50, 24), 1);
  EXPECT_EQ(t.NoLigClicked(50, 25), 2);
  EXPECT_EQ(t.NoLigClicked(50, 216), 13);
  // Below the last row the answer is NLig + 1, above the first it is 0, so a caller must rule out
  // both before taking the result for a real row. Columns behave alike: they start at 10, 136 and
  // 262, and 388 gives 4.
  EXPECT_EQ(t.NoLigClicked(50, 217), 14);
  EXPECT_EQ(t.NoLigClicked(50, 5000), 14);
  EXPECT_EQ(t.NoColClicked(9, 50), 0);
  EXPECT_EQ(t.NoColClicked(10, 50), 1);
  EXPECT_EQ(t.NoColClicked(136, 50), 2);
  EXPECT_EQ(t.NoColClicked(388, 50), 4);
}

TEST_F(StandardTable, SetupCadresStretchesWidthsAndSizesTheClient) {
  t.Colonne[1].Dimension = 100;
  t.Colonne[2].Dimension = 50;
  t.Colonne[3].Dimension = 50;
  // The widths add up to 200 and are stretched to 380, a factor of 1.9: 190, 95 and 95. Nothing is
  // lost to rounding, so the rows now end at 390.
  t.SetupCadres(6);
  EXPECT_EQ(t.Col(1).Dimension, 190);
  EXPECT_EQ(t.Col(2).Dimension, 95);
  EXPECT_EQ(t.WT, 380);
  EXPECT_EQ(t.Lig(5).Fin, 390);
  EXPECT_EQ(t.WClient, 10 + 380 + 10);
  EXPECT_EQ(t.HClient, 5 + 213 + 10);
  EXPECT_NEAR(t.PageX, 400 * 0.2646, 1e-9);
}

TEST(CellTable, SetupCadresWithoutWidthsDoesNotDivideByZero) {
  TListTable t(tmForm, "", 400, 300);
  t.NCol = 2;
  t.SetupStandard();
  // Clears the widths SetupStandard has given. Their sum is then 0, which leaves no factor to
  // stretch by: the columns stay at 0 and WT keeps its 380.
  for (auto& c : t.Colonne) c.Dimension = 0;
  t.SetupCadres(6);
  EXPECT_EQ(t.WT, 380);
  EXPECT_EQ(t.Col(1).Dimension, 0);
}

TEST_F(StandardTable, CellRectangleInsideTheFrames) {
  t.IntCellule(2, 2);
  EXPECT_EQ(t.CellRect.Left, 10 + 126 + 1);
  EXPECT_EQ(t.CellRect.Right, 10 + 252);
  EXPECT_EQ(t.CellRect.Top, 5 + 20 + 1);
  EXPECT_EQ(t.CellRect.Bottom, 5 + 36);
}

// Placement of cell texts: 8-point font (FontSizeT(10)), 6-pixel characters; cell (1, 2) spans x 11 .. 136.
TEST_F(StandardTable, TextPlacementInTheCell) {
  TRecordingDrawing draw;
  t.Drawing = &draw;
  t.Colonne[1].Dimension = 50;  // cell (1, 2): x from 11 to 60
  t.CarAlign = '.';
  t.Cells = {{"ABCDEFGHIJ", 1, 2, 0},  // 60 px in a 49 px cell, centred: never left of the cell
             {"AB", 1, 3, 3},          // 3 from the left
             {"AB", 1, 4, -2},         // 2 from the right: 60 - 12 - 2
             {"AB", 1, 5, 0},          // centred: 11 + (49 - 12) / 2
             {"12.5", 1, 6, 20}};      // the point at 11 + 20
  // The first text would start near 6 if centred and is held at 11. Texts without the alignment
  // character take the position as a plain offset, a negative one from the right. In 12.5 the
  // point must land at 31, so the text starts two characters, 12 pixels, earlier.
  t.Paint();
  ASSERT_EQ(draw.Texts.size(), 5u);
  EXPECT_EQ(draw.Texts[0].X, 11);
  EXPECT_EQ(draw.Texts[1].X, 14);
  EXPECT_EQ(draw.Texts[2].X, 46);
  EXPECT_EQ(draw.Texts[3].X, 29);
  EXPECT_EQ(draw.Texts[4].X, 31 - 12);
  EXPECT_EQ(t.Col(1).MaxWidth, 60);
  EXPECT_GT(draw.NLines, 0);
}

TEST_F(StandardTable, StringExportWritesSkippedColumnsAsEmptyFields) {
  t.Cells = {{"A", 1, 1}, {"B", 3, 1}, {"C", 1, 2}};
  // Each row opens with a line break, the first included, and each field ends with the separator.
  // The skipped column 2 gives an empty field, while nothing is written for columns after the last
  // cell of a row.
  EXPECT_EQ(t.CopyToString(';'), "\r\nA;;B;\r\nC;");
  // A second export gives the same text (the line state starts afresh).
  EXPECT_EQ(t.CopyToString(';'), "\r\nA;;B;\r\nC;");
  EXPECT_EQ(t.WriteON, kTabDraw);
}

TEST_F(StandardTable, StringExportUsesTheThreadSeparatorByDefault) {
  TGlobalVars& gv = ThreadGlobalVars();
  const char saved = gv.CSVCar;
  // The separator is thread-wide state that other tests share, hence the save and restore; a null
  // character passed to the export selects it.
  gv.CSVCar = '\t';
  t.Cells = {{"A", 1, 1}, {"B", 2, 1}};
  EXPECT_EQ(t.CopyToString('\0'), "\r\nA\tB\t");
  gv.CSVCar = saved;
}

TEST_F(StandardTable, FileExportPutsTheCellsOfARowOnOneLine) {
  const test::TTempFolder tmp;
  const std::string path = tmp.File("table.csv");
  t.TitTab1 = "Title";
  t.CommTab1 = "Comment";
  t.Cells = {{"A", 1, 1}, {"B", 2, 1}, {"C", 1, 2}, {"D", 3, 2}};
  ASSERT_EQ(t.CopyToFile(path, ';'), 0);
  TDOSStr in(path, dosRead);
  ASSERT_EQ(in.IOError, 0);
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"Comment;", "Title;", "A;B;", "C;;D;"}));
}

TEST_F(StandardTable, FileExportToAnInvalidPathReportsTheError) {
  EXPECT_NE(t.CopyToFile("/nonexistent_folder_tarvik/x.csv", ';'), 0);
  // A failed export has to reset its state just as a successful one does, or the table would stay
  // in export mode with a stream pointer left behind.
  EXPECT_EQ(t.WriteON, kTabDraw);
  EXPECT_EQ(t.FichierTab, nullptr);
}

TEST_F(StandardTable, ClipboardExportPublishesAndRestoresTheSettings) {
  TMemoryClipboard clip;
  SetClipboard(&clip);
  TGlobalVars& gv = ThreadGlobalVars();
  gv.DecCarW = false;
  t.Cells = {{"A", 1, 1}, {"B", 2, 1}, {"C", 2, 2}};
  t.CopyToClipBoard('\t');
  // Here a line break closes each row instead of opening it; the row without a first cell starts
  // with a tab.
  EXPECT_EQ(clip.Text(), "A\tB\t\r\n\tC\t\r\n");
  EXPECT_FALSE(gv.DecCarW);
  EXPECT_EQ(t.ClipBTab, nullptr);
  EXPECT_EQ(t.WriteON, kTabDraw);
  // clip is a local object, so its registered pointer must be withdrawn before the test ends.
  SetClipboard(nullptr);
}

// Date paging: an hourly table of 26 rows scrolls through a year less one page of 24 rows.
TEST(CellTablePaging, HourlyYearRange) {
  TListTable t(tmForm, "", 400, 300);
  // Two rows do not count for the page: 26 - 2 = 24 hours here, 13 - 2 = 11 days in the next test.
  t.NLig = 26;
  t.SetupStandard();
  t.ScrollBar.Attached = true;
  t.VarStepTab = vaHour;
  t.DateDebTab = MakeTDate(23, 3, 15, 10, 0, 0);
  t.SetRangeDate(0);
  EXPECT_EQ(t.DateDebRange, MakeTDate(23, 1, 1, 0, 0, 0));
  EXPECT_EQ(t.ScrollBar.Max, 8760 - 24);
  EXPECT_EQ(t.ScrollBar.Position, (31 + 28 + 14) * 24 + 10);
  EXPECT_EQ(t.ScrollBar.LargeChange, 24);
  t.ScrollBar.Position = 48;
  // Goes the other way, from position to date: 48 hours after the range start is 3 January, 0:00.
  t.OnChangeScrollBar();
  EXPECT_EQ(t.DateDebTab, MakeTDate(23, 1, 3, 0, 0, 0));
}

TEST(CellTablePaging, DailyMonthRangeAndMonthButtons) {
  TListTable t(tmForm, "", 400, 300);  // 13 rows: one page is 11 days
  t.SetupStandard();
  t.ScrollBar.Attached = true;
  t.VarStepTab = vaDay;
  t.DateDebTab = MakeTDate(24, 2, 10, 6, 0, 0);
  t.SetRangeDate(2);
  EXPECT_EQ(t.DateDebRange, MakeTDate(24, 2, 1, 6, 0, 0));  // time kept for daily steps
  EXPECT_EQ(t.ScrollBar.Max, 29 - 11);                      // 2024 is a leap year
  EXPECT_EQ(t.ScrollBar.Position, 9);
  // One day less than the page of 11, so a page step keeps one day in view; the hourly table steps
  // by its full 24.
  EXPECT_EQ(t.ScrollBar.LargeChange, 10);
  t.OnClickNextMonth();
  EXPECT_EQ(t.DateDebTab, MakeTDate(24, 3, 10, 6, 0, 0));
  EXPECT_EQ(t.ScrollBar.Max, 31 - 11);
  t.OnClickPrecMonth();
  t.OnClickPrecMonth();
  EXPECT_EQ(t.DateDebTab, MakeTDate(24, 1, 10, 6, 0, 0));
}

TEST(CellTablePaging, NoRangeWithoutAScrollBarOrWhilePrinting) {
  TListTable t(tmForm, "", 400, 300);
  t.SetupStandard();
  t.VarStepTab = vaHour;
  t.DateDebTab = MakeTDate(23, 3, 15, 10, 0, 0);
  t.SetRangeDate(0);
  EXPECT_EQ(t.DateDebRange, kDefaultDate);
  t.ScrollBar.Attached = true;
  // A scroll bar is now present, so printing alone must keep the range from being set.
  t.PrintON = true;
  t.SetRangeDate(0);
  EXPECT_EQ(t.DateDebRange, kDefaultDate);
}

TEST_F(StandardTable, ScrollBarPlacement) {
  t.ScrollBar.Attached = true;
  t.SetScrollBar(4, 16, 2, 13);
  EXPECT_EQ(t.ScrollBar.Left, 10 + 380 + 4);
  EXPECT_EQ(t.ScrollBar.Top, 25);
  EXPECT_EQ(t.ScrollBar.Height, 217 - 25);
  EXPECT_EQ(t.InvRect, (TTableRect{11, 26, 388, 5 + 213 - 2}));
}

TEST_F(StandardTable, CopyInstCopiesTheGeometryButOwnsNothing) {
  TRecordingDrawing draw;
  t.Drawing = &draw;
  t.Colonne[2].Dimension = 77;
  t.TitTab1 = "T";
  TListTable copy(tmForm, "", 100, 100);
  // The columns become the copy's own, as the later change to t shows, while the drawing is shared
  // by pointer and must outlive its use by both tables. A null source changes nothing.
  copy.CopyInst(&t);
  EXPECT_EQ(copy.Col(2).Dimension, 77);
  EXPECT_EQ(copy.TitTab1, "T");
  EXPECT_EQ(copy.HT, t.HT);
  EXPECT_EQ(copy.Drawing, &draw);
  t.Colonne[2].Dimension = 1;
  EXPECT_EQ(copy.Col(2).Dimension, 77);
  copy.CopyInst(nullptr);
  EXPECT_EQ(copy.Col(2).Dimension, 77);
}

TEST_F(StandardTable, DisplayStrLines) {
  const std::string s = t.DisplayStr(3);
  EXPECT_NE(s.find("NCol    = 3,     NLig  = 13\r\n"), std::string::npos);
  EXPECT_NE(s.find("WT      = 380, HT      = 213 pixels, sizes table in the client zone\r\n"), std::string::npos);
  EXPECT_EQ(t.DisplayStr(0), "");
}

// An image target that records the size asked and draws into a recording drawing.
class TRecordingImage : public TTableImageTarget {
 public:
  // Hands out pointers to its own members, so the target must live as long as the drawing goes on.
  // A refusal shows in the return value alone, since the pointers are set either way.
  bool BeginImage(int w, int h, TTableDrawing*& drawing, TTextMeasure*& measure) override {
    W = w;
    H = h;
    drawing = &Draw;
    measure = &Measure;
    return Accept;
  }
  bool EndImage() override {
    ++NImages;
    return true;
  }
  bool Accept = true;
  int W = 0, H = 0, NImages = 0;
  TRecordingDrawing Draw;
  TFixedWidthTextMeasure Measure;
};

void ExpectSameGeometry(const TTableGeometry& a, const TTableGeometry& b) {
  EXPECT_EQ(a.Colonne, b.Colonne);
  EXPECT_EQ(a.Ligne, b.Ligne);
  EXPECT_EQ(a.XT, b.XT);
  EXPECT_EQ(a.YT, b.YT);
  EXPECT_EQ(a.WT, b.WT);
  EXPECT_EQ(a.HT, b.HT);
  EXPECT_EQ(a.Interligne, b.Interligne);
  EXPECT_EQ(a.WClient, b.WClient);
  EXPECT_EQ(a.HClient, b.HClient);
  EXPECT_EQ(a.TablMode, b.TablMode);
  EXPECT_TRUE(std::equal(std::begin(a.XP), std::end(a.XP), std::begin(b.XP)));
}

TEST_F(StandardTable, ImageCopyAtAnyResolutionLeavesTheTableAsBefore) {
  TRecordingDrawing screen;
  t.Drawing = &screen;
  t.TitTab1 = "T";
  t.XP[1] = 200;
  t.Cells = {{"AB", 1, 2}};
  t.Paint();  // the widest texts are noted by every paint
  const TTableGeometry before = t.SaveGeometry();
  TRecordingImage image;
  ASSERT_TRUE(t.CopyClipbImage(400, 300, 300, image));
  // 300 dpi: factor 3.125; 1250 x 938 narrowed to XT + right edge = 31 + 1212 and XT + bottom = 31 + 681.
  EXPECT_EQ(image.W, 1243);
  EXPECT_EQ(image.H, 712);
  EXPECT_EQ(image.NImages, 1);
  EXPECT_GT(image.Draw.NLines, 0);
  ASSERT_EQ(image.Draw.Texts.size(), 2u);  // the title and the cell, in image pixels
  ExpectSameGeometry(t.SaveGeometry(), before);
  EXPECT_EQ(t.Scaling, 1);
  EXPECT_EQ(t.Drawing, &screen);
  // Below the screen resolution the former pixels come back too (dividing back would lose them).
  ASSERT_TRUE(t.CopyClipbImage(400, 300, 48, image));
  // The factor is 48 / 96 = 0.5: a 1-pixel frame becomes 0 or 1, and doubling that gives 0 or 2,
  // so only the saved geometry brings the 1 back.
  ExpectSameGeometry(t.SaveGeometry(), before);
  image.Accept = false;
  EXPECT_FALSE(t.CopyClipbImage(400, 300, 300, image));
  ExpectSameGeometry(t.SaveGeometry(), before);
}

TEST(CellTablePrint, ScaleAndHorizontalPlace) {
  // A positive scale is used as given; -1 fits the printable width, (210 - 20 - 15) / 100 = 1.75,
  // and -2 gives twice that.
  EXPECT_DOUBLE_EQ(TTableau::PrintScaling(0.8, 210, 20, 15, 100), 0.8);
  EXPECT_DOUBLE_EQ(TTableau::PrintScaling(-1, 210, 20, 15, 100), 1.75);  // 175 mm printable for 100 mm
  EXPECT_DOUBLE_EQ(TTableau::PrintScaling(-2, 210, 20, 15, 100), 3.5);
  EXPECT_DOUBLE_EQ(TTableau::PrintPlaceX(2, 210, 100, 20), 55);    // centred on the page
  EXPECT_DOUBLE_EQ(TTableau::PrintPlaceX(3, 210, 100, 20), 90);    // right margin as the left one
  EXPECT_DOUBLE_EQ(TTableau::PrintPlaceX(5, 210, 100, 150), 100);  // centred on x
  EXPECT_DOUBLE_EQ(TTableau::PrintPlaceX(6, 210, 100, 150), 50);   // ending at x
  EXPECT_DOUBLE_EQ(TTableau::PrintPlaceX(1, 210, 100, 150), 150);
}

}  // namespace
}  // namespace tarvik
