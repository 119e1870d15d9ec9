// The sample-file viewer of user ASCII formats: columns grown to the data, highlighted header and comment lines,
// and field boundaries edited with the mouse (recording canvas: "Courier New" 8 is 11 pixels high, 5 wide).
#include <gtest/gtest.h>

#include <vector>

#include "plot/engine/recording_canvas.h"
#include "plot/viewers/ascii_file_viewer.h"
#include "simvars/var_ident.h"

namespace tarvik::test {
namespace {

class AsciiViewer : public ::testing::Test {
 protected:
  std::unique_ptr<TDisplayFileView> View(const std::string& text) {
    auto v = TDisplayFileView::FromText(text, &format);
    v->SetCanvas(&canvas, tPlotMode::pmImage);
    return v;
  }
  TMeteoFormat format;
  TRecordingCanvas canvas{640, 480};
};

TEST_F(AsciiViewer, SeparatedColumnsGrowToTheData) {
  format.Separ = u';';
  format.NLigDeb = 0;
  auto v = View("2019;1;1;0;12.5\n");
  v->InitChamps(0);
  v->Paint();
  EXPECT_EQ((std::vector<int>{format.LargChamps[1], format.LargChamps[2], format.LargChamps[3], format.LargChamps[4],
                              format.LargChamps[5]}),
            (std::vector<int>{5, 2, 2, 2, 5}));
  EXPECT_EQ(format.NChampsAff, 5);
  EXPECT_EQ(v->SetTabLigne("2019;1;1;0;12.5", 3), " 2019 1 1 0 12.5");
  // Drawn twice: the widths grew during the first pass.
  int drawn = 0;
  for (const auto& t : canvas.Texts()) drawn += t == " 2019 1 1 0 12.5";
  EXPECT_EQ(drawn, 2);
}

// The entries' names stand above their fields; entries that combine their fields in one run are numbered in it,
// whatever variable each is of, and the numbering starts again after an entry of its own.
TEST_F(AsciiViewer, CombinedEntriesAreNumberedInTheirRun) {
  format.Separ = u';';
  format.NLigDeb = 0;
  format.ObjPVType = pvMeteoFormat;
  const struct {
    TVarIdent Var;
    int Operator;
  } entries[] = {{viGlobHor, 0}, {viEOutInv, 1}, {viEArray, 1}, {viT_Amb, 0}, {viEOutInv, 1}};
  int field = 0;
  for (const auto& e : entries) format.AddVarAscii(e.Var, tUnitVarType::vtUndef, ++field).fOperator = e.Operator;
  auto v = View("100000000;200000000;300000000;400000000;500000000\n");
  v->AffNoLigne = false;
  v->Paint();
  std::vector<std::string> labels;
  for (const auto& p : canvas.Items)
    if (p.Kind == TRecordedKind::rkText && !p.TransparentText && p.TextBackColor == 0x80FF80) labels.push_back(p.Text);
  const std::vector<std::string> expected{VarAcronym(viGlobHor), VarAcronym(viEOutInv) + " 1",
                                          VarAcronym(viEArray) + " 2", VarAcronym(viT_Amb),
                                          VarAcronym(viEOutInv) + " 1"};
  EXPECT_EQ(labels, expected);
}

// The date slots are labelled with the entries: a format that has no entry yet shows no label at all.
TEST_F(AsciiViewer, DateLabelsOnlyOnceTheFormatHasEntries) {
  format.Separ = u';';
  format.NLigDeb = 0;
  format.ObjPVType = pvMeteoFormat;
  format.DatesMode = dmReadOnFile;
  format.NoFieldDate[1] = 2;
  format.DateFields[1] = adfYear;
  auto labels = [&] {
    canvas.Items.clear();
    auto v = View("100000000;2019;300000000\n");
    v->AffNoLigne = false;
    v->Paint();
    std::vector<std::string> out;
    for (const auto& p : canvas.Items)
      if (p.Kind == TRecordedKind::rkText && !p.TransparentText && p.TextBackColor == 0x80FF80) out.push_back(p.Text);
    return out;
  };
  EXPECT_TRUE(labels().empty());
  format.AddVarAscii(viGlobHor, tUnitVarType::vtUndef, 3);
  EXPECT_EQ(labels().size(), 2u);
}

// The line shown from its first visible character: nothing once that character is the line's last or beyond.
TEST_F(AsciiViewer, LineShownFromItsFirstVisibleCharacter) {
  auto v = View("x\n");
  const struct {
    int NoCarDeb;
    const char* Shown;
  } cases[] = {{1, "abcd"}, {0, "abcd"}, {3, "cd"}, {4, ""}, {5, ""}};
  for (const auto& c : cases) {
    v->NoCarDeb = c.NoCarDeb;
    EXPECT_EQ(v->SetDebLigne("abcd"), c.Shown) << c.NoCarDeb;
  }
}

TEST_F(AsciiViewer, HeaderCommentAndEmptyLinesHighlighted) {
  format.Separ = 0;
  format.NLigDeb = 1;
  auto v = View("Header\n1 2 3\n# note\n\n4 5 6\n");
  v->CarComm = '#';
  v->Paint();
  auto back = [&](const std::string& prefix) {
    for (const auto& p : canvas.Items)
      if (p.Kind == TRecordedKind::rkText && p.Text.rfind(prefix, 0) == 0) return !p.TransparentText;
    return false;
  };
  EXPECT_TRUE(back("Header"));
  EXPECT_TRUE(back("# note"));
  EXPECT_FALSE(back("1 2 3"));
  EXPECT_FALSE(back("4 5 6"));
  int yellowEmpty = 0;
  for (const auto& p : canvas.Items)
    if (p.Kind == TRecordedKind::rkText && !p.TransparentText && p.Text.find_first_not_of(' ') == std::string::npos)
      ++yellowEmpty;
  EXPECT_GE(yellowEmpty, 1);  // the empty line, padded
  EXPECT_EQ(v->ScrollMax, 0);  // five lines for forty shown: no scroll range
}

// Every read tells the dialog the range it set, so that its bar follows the reads made while scrolling.
TEST_F(AsciiViewer, EachReadTellsTheScrollRange) {
  format.Separ = 0;
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
  auto v = View(text);
  v->NLigAff = 10;
  std::vector<int> told;
  v->ScrollRangeSet = [&] { told.push_back(v->ScrollMax); };
  v->ReadLignes(20);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_GT(told.back(), 11);  // an estimate of the whole file beyond the 20 lines read
  v->NoLigDeb = 55;
  v->Paint();
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.back(), 60 - 10 + 1);  // read to its end: the exact range
  EXPECT_EQ(v->ScrollLargeChange, 10);
}

TEST_F(AsciiViewer, FixedWidthBoundariesWithTheMouse) {
  format.Separ = 0;
  format.TypeSepar = 6;
  format.NChampsAff = 2;
  format.LargChamps[1] = 4;
  format.LargChamps[2] = 6;
  auto v = View("abcdefghij\n");
  v->NoActiveTab = 1;
  v->Paint();
  const int f = v->FontLarg, a = v->XL;
  v->OnButtonDown(a + (4 + 3) * f, 0);  // 3 characters into the second field: split 3 + 3
  EXPECT_EQ(format.NChampsAff, 3);
  EXPECT_EQ((std::array<int, 3>{format.LargChamps[1], format.LargChamps[2], format.LargChamps[3]}),
            (std::array<int, 3>{4, 3, 3}));
  v->OnMouseMove(a + (4 + 5) * f, 0);  // the new boundary 2 characters right
  EXPECT_EQ((std::array<int, 3>{format.LargChamps[1], format.LargChamps[2], format.LargChamps[3]}),
            (std::array<int, 3>{4, 5, 1}));
  v->OnMouseMove(a + (4 + 6) * f, 0);  // onto the next boundary: removed
  EXPECT_EQ(format.NChampsAff, 2);
  EXPECT_EQ(format.LargChamps[2], 6);
  EXPECT_EQ(v->NoChClick, 0);
  // A click beyond the last boundary adds a field ending there; the rest of the line follows it.
  v->OnButtonDown(a + (10 + 4) * f, 0);
  EXPECT_EQ(format.NChampsAff, 3);
  EXPECT_EQ(format.LargChamps[3], 4);
  EXPECT_EQ(format.LargChamps[4], 500);
  v->NoActiveTab = 2;
  v->OnButtonDown(a + 40 * f, 0);  // outside the first page: nothing
  EXPECT_EQ(format.NChampsAff, 3);
}

// The eightieth field is the last the format holds: adding it writes no width past the table, and a further
// click creates nothing.
TEST_F(AsciiViewer, NoFieldBeyondEighty) {
  format.Separ = 0;
  format.TypeSepar = 6;
  format.NChampsAff = 79;
  for (int i = 1; i <= 79; ++i) format.LargChamps[i] = 1;
  format.MonthNameF[1] = "Jan";
  auto v = View("x\n");
  v->NoActiveTab = 1;
  v->Paint();
  const int f = v->FontLarg, a = v->XL;
  v->OnButtonDown(a + (79 + 5) * f, 0);
  EXPECT_EQ(format.NChampsAff, 80);
  EXPECT_EQ(format.LargChamps[80], 5);
  EXPECT_EQ(format.MonthNameF[1], "Jan");
  v->OnButtonDown(a + (84 + 5) * f, 0);
  EXPECT_EQ(format.NChampsAff, 80);
  // A separated line of 100 fields shows 80 of them.
  format.Separ = u';';
  std::string line = "1";
  for (int i = 0; i < 99; ++i) line += ";1";
  v->SetTabLigne(line, 3);
  EXPECT_EQ(format.NChampsAff, 80);
}

}  // namespace
}  // namespace tarvik::test
