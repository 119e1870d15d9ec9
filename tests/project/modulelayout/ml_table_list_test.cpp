// The layout's tables on the layout drawing: overlaps and gaps between two tables, the lines (from the bottom)
// and columns (from the left) of an orientation's tables with the columns shared by tables standing above one
// another, the numbering's check, and the plot origins with the minimum gap between lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/modulelayout/module_layout.h"
#include "shading/shading_log_capture.h"

namespace tarvik {
namespace {

struct TMLListBox {
  double x0, y0, w, h;
};

// Tables of orientation 1 placed in the scene at the boxes' corners, in the given list order, then given their
// drawing places (the lowest and leftmost 1 m from the origin).
void MLListTables(TModuleLayout& l, const std::vector<TMLListBox>& aBoxes) {
  for (const TMLListBox& b : aBoxes) {
    TMLTable& t = l.AddMLTable(0);
    t.NoOrient3D = 1;
    t.X3DRotOrig = b.x0;
    t.Y3DRotOrig = b.y0;
    t.MainWidth = b.w;
    t.MainHeight = b.h;
  }
  l.SetPlotOrig(1, 0);
}

// The (line, column) of the table placed first at scene x, y.
std::pair<int32_t, int32_t> MLListPlace(const TModuleLayout& l, double x, double y) {
  for (int32_t i = 1; i <= l.NMLTables(); ++i) {
    const TMLTable& t = *l.MLTable(i);
    if (t.X3DRotOrig == x && t.Y3DRotOrig == y) return {t.NoLigTable, t.NoColTable};
  }
  return {-1, -1};
}

TEST(MLTableList, OverlapsAndGapsOfTwoTables) {
  struct Case {
    const char* name;
    double a0, aw, b0, bw;
    bool overlap;
    double fromA, fromB;
  };
  // Touching tables count as overlapping but share no length; left ends within 0.5 m pass the test too.
  const std::vector<Case> cases = {
      {"touching", 0, 5, 5, 5, true, -2, -1},
      {"crossing", 0, 5, 3, 7, true, 2, 2},
      {"nearly the same left end", 0, 5, 0.3, 4.9, true, 4.7, 4.7},
      {"within a centimetre", 0, 5, 0.005, 5, true, 5, 5},
      {"narrow beside", 0, 0.3, 0.4, 0.6, true, -2, -1},
      {"apart", 0, 5, 8, 5, false, -2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMLTable a, b;
    a.XPlotOrig = c.a0, a.MainWidth = c.aw;
    b.XPlotOrig = c.b0, b.MainWidth = c.bw;
    EXPECT_EQ(a.IsXPlotOverlap(&b), c.overlap);
    EXPECT_NEAR(a.XOverlap(&b), c.fromA, 1e-9);
    EXPECT_NEAR(b.XOverlap(&a), c.fromB, 1e-9);
    // The same along y.
    a.YPlotOrig = c.a0, a.MainHeight = c.aw;
    b.YPlotOrig = c.b0, b.MainHeight = c.bw;
    EXPECT_NEAR(a.YOverlap(&b), c.fromA, 1e-9);
  }
  TMLTable a;
  EXPECT_EQ(a.XOverlap(nullptr), 0);
  EXPECT_FALSE(a.IsXPlotOverlap(nullptr));
  // From the top of one table to the bottom of the one above.
  TMLTable up;
  a.YPlotOrig = 1, a.MainHeight = 4;
  up.YPlotOrig = 6.5;
  EXPECT_NEAR(a.DistYTables(&up), 1.5, 1e-12);
  // A shade 0.05 m beyond the right edge of a 10 x 5 table.
  a.MainWidth = 10, a.MainHeight = 5;
  TPoly2D shade(3);
  shade.AddXY(9, 1);
  shade.AddXY(10.05, 1);
  shade.AddXY(10.05, 2);
  EXPECT_TRUE(a.IsInterior(&shade, 0.1));
  {
    shading_test::TLogCapture log("ml_interior");
    EXPECT_FALSE(a.IsInterior(&shade, 0.01));
    // The shade is written with its points on lines of their own.
    const std::string text = log.Text();
    EXPECT_NE(text.find("aShade (should be in interior) = "), std::string::npos);
    EXPECT_NE(text.find("Point_2: "), std::string::npos) << text;
  }
  EXPECT_TRUE(a.IsInterior(nullptr, 0));
}

TEST(MLTableList, OverlapsByListNumber) {
  TModuleLayout l;
  TMLTable& a = l.AddMLTable(0);
  TMLTable& b = l.AddMLTable(0);
  a.XPlotOrig = 0, a.MainWidth = 5, a.YPlotOrig = 0, a.MainHeight = 4;
  b.XPlotOrig = 3, b.MainWidth = 7, b.YPlotOrig = 6, b.MainHeight = 2;
  EXPECT_NEAR(a.XOverlap(2), 2, 1e-12);
  EXPECT_TRUE(a.IsXPlotOverlap(2));
  EXPECT_FALSE(a.IsYPlotOverlap(2));
  EXPECT_NEAR(b.YOverlap(1), -1, 1e-12);
  EXPECT_NEAR(a.DistYTables(2), 2, 1e-12);
  // A number without a table.
  EXPECT_EQ(a.XOverlap(3), 0);
  EXPECT_EQ(a.YOverlap(0), 0);
  EXPECT_FALSE(a.IsXPlotOverlap(3));
  EXPECT_EQ(a.DistYTables(3), 0);
}

TEST(MLTableList, LinesFromTheBottomAndColumnsAligned) {
  struct Case {
    const char* name;
    std::vector<TMLListBox> boxes;
    // Per box, in the order given: line and column.
    std::vector<std::pair<int32_t, int32_t>> places;
    // Whether the tables of each column stand above one another (the numbering's check passes).
    bool aligned = true;
  };
  const std::vector<Case> cases = {
      {"a single table", {{5, 5, 9, 4}}, {{1, 1}}},
      {"side by side", {{20, 0, 9, 4}, {0, 0, 9, 4}}, {{1, 2}, {1, 1}}},
      // A new line whatever the overlap in x; the check then finds the column's tables apart.
      {"one above the other without overlap in x", {{0, 0, 9, 4}, {20, 6, 9, 4}}, {{1, 1}, {2, 1}}, false},
      // The third lies in the band of the first two but overlaps the first: a line of its own.
      {"third overlapping the first", {{0, 0, 10, 4}, {12, 0.5, 10, 4}, {2, 1, 10, 4}}, {{1, 1}, {1, 2}, {2, 1}}},
      // Line 2 stands over the last two of line 1.
      {"upper line over the right",
       {{0, 0, 10, 4}, {12, 0, 10, 4}, {24, 0, 10, 4}, {12, 6, 10, 4}, {24, 6, 10, 4}},
       {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}}},
      // The lower line's single table stands under the upper line's third: it takes column 3.
      {"lower table under the last",
       {{24, 0, 10, 4}, {0, 6, 10, 4}, {12, 6, 10, 4}, {24, 6, 10, 4}},
       {{1, 3}, {2, 1}, {2, 2}, {2, 3}}},
      // Line 1 has a gap where line 2 has a table: line 1 skips column 2.
      {"lower line with a gap",
       {{0, 0, 10, 4}, {30, 0, 10, 4}, {0, 6, 10, 4}, {15, 6, 10, 4}, {30, 6, 10, 4}},
       {{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TModuleLayout l;
    MLListTables(l, c.boxes);
    const tErrorRec rec = l.SetNoLigNoCol();
    EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
    for (size_t k = 0; k < c.boxes.size(); ++k)
      EXPECT_EQ(MLListPlace(l, c.boxes[k].x0, c.boxes[k].y0), c.places[k]) << "box " << k;
    // Every table's number is its place in the list, sorted from the bottom and from the left in each line.
    for (int32_t i = 1; i <= l.NMLTables(); ++i) EXPECT_EQ(l.MLTable(i)->NoMLTable, i);
    EXPECT_EQ(l.NoColMin(1, 0, true), 1);
    const tErrorRec check = l.VerifColAlignment(0);
    EXPECT_EQ(check.HasNoErrorOrWarning(), c.aligned) << check.EMessage;
  }
}

TEST(MLTableList, NumberingFaultsAndOrientationQueries) {
  TModuleLayout l;
  // An empty orientation: no line, columns from 1000.
  EXPECT_EQ(l.NoLigMin(1, false), 0);
  EXPECT_EQ(l.NoColMin(1, 0, false), 1000);
  EXPECT_EQ(l.NoColMax(1, 0, false), 0);
  MLListTables(l, {{0, 0, 10, 4}, {12, 0, 10, 4}, {0, 6, 10, 4}});
  EXPECT_EQ(l.VerifColAlignment(0).ErrCode, efMLT_TableNoLigNoColUndef);
  ASSERT_TRUE(l.SetNoLigNoCol().HasNoErrorOrWarning());
  EXPECT_EQ(l.NLinesInOrient(1, true), 2);
  EXPECT_EQ(l.NoTableBegLine(1, 1), 1);
  EXPECT_EQ(l.NoTableEndLine(1, 1), 2);
  EXPECT_EQ(l.MLTableByLigCol(1, 2, 1), l.MLTable(3));
  EXPECT_EQ(l.MLTable(1)->NextTable(diRight, false), l.MLTable(2));
  EXPECT_EQ(l.MLTable(1)->NextTable(diUp, false), l.MLTable(3));
  EXPECT_EQ(l.MLTable(1)->NextTable(diLeft, false), nullptr);
  // The second table on the column of the first, then over it in x: the faults by name.
  l.MLTable(2)->NoColTable = 1;
  EXPECT_EQ(l.VerifColAlignment(0).ErrCode, efGEN_Error);
  l.MLTable(2)->NoColTable = 2;
  l.MLTable(3)->XPlotOrig += 13;
  EXPECT_EQ(l.VerifColAlignment(0).ErrCode, efGEN_Error);
  // Strings found from the table after the last one, round to the first.
  l.MLTable(1)->MainWidth = 3.5, l.MLTable(1)->MainHeight = 1;
  l.MLTable(1)->ModLength = 1.7, l.MLTable(1)->ModWidth = 1.0;
  l.MLTable(1)->FillModules();
  ASSERT_FALSE(l.MLTable(1)->Modules.empty());
  l.MLTable(1)->Modules[0]->NoStringPar = 4;
  EXPECT_EQ(l.GetTableContainingAString(4, 3), 1);
  EXPECT_EQ(l.GetTableContainingAString(4, 1), 1);
  EXPECT_EQ(l.GetTableContainingAString(5, 0), 0);
}

TEST(MLTableList, PlotOriginsKeepLinesApartOnThePage) {
  TModuleLayout l;
  // Lines 1 m apart in the scene; at 0.23 m of drawing per page millimetre the lines must be 5 x 0.3 = 1.5 m
  // apart: the upper lines move up by 0.5 m.
  MLListTables(l, {{10, 20, 9, 4}, {10, 25, 9, 4}, {10, 30, 9, 4}});
  ASSERT_TRUE(l.SetNoLigNoCol().HasNoErrorOrWarning());
  EXPECT_DOUBLE_EQ(l.MLTable(1)->XPlotOrig, 1.0);
  EXPECT_DOUBLE_EQ(l.MLTable(1)->YPlotOrig, 1.0);
  l.SetPlotOrig(1, 0.23);
  EXPECT_NEAR(l.MLTable(2)->YPlotOrig, 6.5, 1e-9);
  EXPECT_NEAR(l.MLTable(3)->YPlotOrig, 12.0, 1e-9);
  // Gaps already wide enough stay.
  l.SetPlotOrig(1, 0.1);
  EXPECT_NEAR(l.MLTable(2)->YPlotOrig, 6.0, 1e-9);
}

}  // namespace
}  // namespace tarvik
