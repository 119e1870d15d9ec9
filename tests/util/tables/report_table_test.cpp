#include "util/tables/report_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/files/clipboard_str.h"

namespace tarvik {
namespace {

// Headless metrics throughout: the cell font is FontSizeT(Round(10 x 1.1)) = 8 points, 6-pixel characters.
// A 400-pixel wide dialog gives WT = 380 and XT = 10, so a column needs its text width + 20.

class TRecordingDrawing : public TTableDrawing {
 public:
  void Line(int, int, int, int) override {}
  void FillRect(const TTableRect&, TColor) override {}
  void TextOut(int, int, std::string_view text, bool opaque, TColor) override {
    if (opaque) Highlighted.emplace_back(text);
  }
  std::vector<std::string> Highlighted;
};

// A table of n columns: labels "Lab1".. and values "12345" (all 5 characters: 30 pixels), one header line.
void FillEqualColumns(TDynamicReportTable& t, int nCols, int nLines) {
  for (int c = 0; c < nCols; ++c) {
    t.SetHeaderEntry(c, 0, c == 0 ? "Name " : "Col" + std::to_string(c % 10) + "_");
    for (int l = 0; l < nLines; ++l) t.SetEntry(c, l, c == 0 ? "Lab" + std::to_string(l) + "_" : "12345");
  }
}

TEST(DynamicReportTable, EqualColumnsWrapIntoBandsRepeatingTheLabels) {
  TDynamicReportTable t(tmForm, 2, 10, 400, 300);
  FillEqualColumns(t, 10, 2);
  t.Format();
  // Columns of 50 px: beside the 50 px label column, 6 fit in 380 - 50 = 330 (7 would need 350).
  EXPECT_EQ(t.NMaxCol(), 7);
  EXPECT_EQ(t.NCol, 7);
  EXPECT_EQ(t.NBands(), 2);  // data columns 7, 8, 9 in the second band
  EXPECT_EQ(t.NLig, (1 + 2) * 2 + 1);
  // The string export follows the drawing: the second band repeats the header and the labels in column 1.
  const std::string s = t.CopyToString(';');
  EXPECT_EQ(s,
            "\r\nName ;Col1_;Col2_;Col3_;Col4_;Col5_;Col6_;"
            "\r\nLab0_;12345;12345;12345;12345;12345;12345;"
            "\r\nLab1_;12345;12345;12345;12345;12345;12345;"
            "\r\nName ;Col7_;Col8_;Col9_;"
            "\r\nLab0_;12345;12345;12345;"
            "\r\nLab1_;12345;12345;12345;");
  // Frame lines above each header line and each band's first content line.
  EXPECT_EQ(t.Lig(1).Cadre, 1);
  EXPECT_EQ(t.Lig(2).Cadre, 1);
  EXPECT_EQ(t.Lig(3).Cadre, 0);
  EXPECT_EQ(t.Lig(4).Cadre, 1);
  EXPECT_EQ(t.Lig(5).Cadre, 1);
  EXPECT_EQ(t.Lig(6).Cadre, 0);
  EXPECT_EQ(t.Lig(7).Dimension, 1);
}

// A table may drop the frame between its header lines, frame chosen content lines (the totals closing it) in every
// band, and set its columns' texts from the left or the right.
TEST(DynamicReportTable, FramedLinesAndColumnPlaces) {
  TDynamicReportTable t(tmForm, 4, 10, 400, 300);
  FillEqualColumns(t, 10, 4);
  t.SetHeaderLine(1, std::vector<std::string>(10, "u"));
  t.FrameBetweenHeaderLines = false;
  t.FramedLines = {2};
  t.ColumnPosText = {5, -5};
  t.Format();
  ASSERT_EQ(t.NBands(), 2);
  const int band = 2 + 4;  // header and content lines of a band
  for (int b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    const int k = b * band;
    EXPECT_EQ(t.Lig(k + 1).Cadre, 1);  // above the header
    EXPECT_EQ(t.Lig(k + 2).Cadre, 0);  // between its two lines
    EXPECT_EQ(t.Lig(k + 3).Cadre, 1);  // above the first content line
    EXPECT_EQ(t.Lig(k + 4).Cadre, 0);
    EXPECT_EQ(t.Lig(k + 5).Cadre, 1);  // above content line 2
    EXPECT_EQ(t.Lig(k + 6).Cadre, 0);
  }
  EXPECT_EQ(t.Col(1).PosText, 5);
  EXPECT_EQ(t.Col(2).PosText, -5);
  EXPECT_EQ(t.Col(3).PosText, 0);
  // By default every header line is framed and every text centred.
  TDynamicReportTable d(tmForm, 4, 10, 400, 300);
  FillEqualColumns(d, 10, 4);
  d.SetHeaderLine(1, std::vector<std::string>(10, "u"));
  d.Format();
  EXPECT_EQ(d.Lig(2).Cadre, 1);
  EXPECT_EQ(d.Lig(5).Cadre, 0);
  EXPECT_EQ(d.Col(1).PosText, 0);
}

TEST(DynamicReportTable, ClipboardExportWritesWholeLinesWhateverTheBands) {
  TMemoryClipboard clip;
  SetClipboard(&clip);
  TDynamicReportTable t(tmForm, 1, 9, 400, 300);
  FillEqualColumns(t, 9, 1);
  t.CopyToClipBoard(';');
  EXPECT_EQ(clip.Text(),
            "Name ;Col1_;Col2_;Col3_;Col4_;Col5_;Col6_;Col7_;Col8_;\r\n"
            "Lab0_;12345;12345;12345;12345;12345;12345;12345;12345;\r\n");
  SetClipboard(nullptr);
}

TEST(DynamicReportTable, NarrowTableKeepsOneBandStretchedToTheWidth) {
  TDynamicReportTable t(tmForm, 1, 3, 400, 300);
  t.SetWidthMode(false, false);
  t.SetHeaderLine(0, {"Name", "V", "kWh"});
  t.SetLine(0, {"Pnom", "1", "22"});
  t.Format();
  EXPECT_EQ(t.NMaxCol(), 3);
  EXPECT_EQ(t.NBands(), 1);
  // Natural widths 24 + 20, 6 + 20, 18 + 20 = 108 stretched to 380.
  EXPECT_EQ(t.Col(1).Dimension, 155);  // 44 x 380 / 108 = 154.8
  EXPECT_EQ(t.Col(2).Dimension, 91);   // 26 x 380 / 108 = 91.48
  EXPECT_EQ(t.Col(3).Dimension, 134);  // 38 x 380 / 108 = 133.7
  EXPECT_EQ(t.WT, t.Col(1).Dimension + t.Col(2).Dimension + t.Col(3).Dimension);
  EXPECT_EQ(t.CopyToString(';'), "\r\nName;V;kWh;\r\nPnom;1;22;");
}

TEST(DynamicReportTable, AColumnOfWrappedBandsFitsEveryTextItShows) {
  TDynamicReportTable t(tmForm, 1, 4, 400, 300);
  t.SetWidthMode(false, false);
  t.SetLine(0, {"Lab", "1", "2", std::string(60, 'x')});
  t.Format();
  // 18 + 6 + 6 + 360 + 4 x 20 = 470 > 380: three columns per band, the wide column alone in the second band,
  // in table column 2 beside the repeated labels.
  ASSERT_EQ(t.NMaxCol(), 3);
  ASSERT_EQ(t.NBands(), 2);
  // Widths 38, 380 (the wide text, not the first band's 26), 26, shrunk in proportion to 380.
  EXPECT_NEAR(t.Col(1).Dimension, 38.0 * 380 / 444, 1);
  EXPECT_NEAR(t.Col(2).Dimension, 380.0 * 380 / 444, 1);
  EXPECT_NEAR(t.Col(3).Dimension, 26.0 * 380 / 444, 1);
}

TEST(DynamicReportTable, NeverFewerThanTwoColumnsPerBand) {
  const std::string wide(100, 'x');  // 600 px
  for (bool allSame : {false, true}) {
    TDynamicReportTable t(tmForm, 1, 3, 400, 300);
    t.SetWidthMode(allSame, false);
    t.SetLine(0, {wide, wide, wide});
    t.Format();
    EXPECT_EQ(t.NMaxCol(), 2) << allSame;
    EXPECT_EQ(t.NBands(), 2) << allSame;
  }
}

TEST(DynamicReportTable, ComparisonHighlightsChangedValuesAndMissingLabels) {
  TStringTable content, compared;
  content.AddLine({"A", "1"});
  content.AddLine({"B", "2"});
  content.AddLine({"C", "5"});
  compared.AddLine({"A", " 1 "});  // compared trimmed
  compared.AddLine({"B", "3"});
  TDynamicReportTable t(tmForm, 3, 2, 400, 300);
  t.SetCompleteTable(content, &compared);
  EXPECT_FALSE(t.IsHighlighted(1, 0));
  EXPECT_TRUE(t.IsHighlighted(1, 1));
  EXPECT_FALSE(t.IsHighlighted(0, 1));
  EXPECT_TRUE(t.IsHighlighted(0, 2));
  EXPECT_TRUE(t.IsHighlighted(1, 2));
  TRecordingDrawing draw;
  t.Drawing = &draw;
  t.Paint();
  EXPECT_EQ(draw.Highlighted, (std::vector<std::string>{"C", "2", "5"}));
  // Without a comparison table nothing is highlighted.
  TDynamicReportTable plain(tmForm, 3, 2, 400, 300);
  plain.SetCompleteTable(content);
  EXPECT_FALSE(plain.IsHighlighted(1, 1));
}

TEST(DynamicReportTable, SettersFlagTheLayoutAndWidthModes) {
  TDynamicReportTable t(tmForm, 1, 2, 400, 300);
  t.SetWidthMode(false, true);
  EXPECT_FALSE(t.WidthFirstColSame());
  t.SetWidthMode(true, true);
  EXPECT_TRUE(t.WidthFirstColSame());
  t.SetLine(0, {"a", "b"});
  t.Format();
  EXPECT_FALSE(t.NeedFormat());
  t.SetRepeatFirstCol(false);
  EXPECT_TRUE(t.NeedFormat());
  EXPECT_FALSE(t.RepeatFirstCol());
}

TEST(DynamicReportTable, WithoutRepeatEveryBandShowsTheNextColumns) {
  TDynamicReportTable t(tmForm, 1, 10, 400, 300);
  t.SetRepeatFirstCol(false);
  FillEqualColumns(t, 10, 1);
  t.Format();
  // All columns 50 px (first one too): 7 in 380.
  EXPECT_EQ(t.NMaxCol(), 7);
  int band = 0, col = 0;
  t.CellOfColumn(7, band, col);
  EXPECT_EQ(band, 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(t.NBands(), 2);
}

TEST(DynamicReportTable, ContentLinesBeyondTheCreationCountGetTheirRows) {
  TDynamicReportTable t(tmForm, 1, 2, 400, 300);
  t.SetLine(0, {"a", "1"});
  t.SetLine(1, {"b", "2"});
  t.SetLine(2, {"c", "3"});
  EXPECT_EQ(t.CopyToString(';'), "\r\na;1;\r\nb;2;\r\nc;3;");
  EXPECT_EQ(t.NFieldLin(), 3);
}

TEST(DynamicReportTable, KeepFormatKeepsTheGeometryWhenTextsChange) {
  TDynamicReportTable t(tmForm, 1, 3, 400, 300);
  t.SetWidthMode(false, false);
  t.SetLine(0, {"a", "b", "c"});
  t.Format();
  const int w1 = t.Col(1).Dimension, nLig = t.NLig;
  t.KeepFormat = true;
  t.SetLine(0, {std::string(40, 'a'), "b", "c"});
  t.Format();
  EXPECT_EQ(t.Col(1).Dimension, w1);
  EXPECT_EQ(t.NLig, nLig);
  t.KeepFormat = false;
  t.Format();
  EXPECT_GT(t.Col(1).Dimension, w1);
}

}  // namespace
}  // namespace tarvik
