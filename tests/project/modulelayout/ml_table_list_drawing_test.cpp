// What the layout drawing asks of the table list: the extents and plot origins count only a print page's tables
// while the page is painted, the opposite faces of domes count with their main faces and have their module lists
// reversed once, and the developer's self-test numbers a random grid of tables in lines and columns (checked
// against the grid itself); the list's counts, areas and line heights by orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "project/modulelayout/module_layout.h"

namespace tarvik {
namespace {

TMLTable& MldtTable(TModuleLayout& l, double x, double y, double w, double h) {
  TMLTable& t = l.AddMLTable(0);
  t.NoOrient3D = 1;
  t.X3DRotOrig = x;
  t.Y3DRotOrig = y;
  t.MainWidth = w;
  t.MainHeight = h;
  return t;
}

TEST(MLTableListDrawing, APrintPageCountsOnlyItsTables) {
  TModuleLayout l;
  MldtTable(l, 5, 2, 10, 2);
  MldtTable(l, 20, 10, 10, 2);
  MldtTable(l, -3, 30, 10, 2);
  TMLPrintPage page;
  page.MLTablesSelected = {1, 2};
  l.ActualMLPrintPage = &page;
  struct Case {
    bool Print;
    double XMin, YMin, XMax, YMax;
  } const cases[] = {
      // All three: origins (-3, 2); placed from (-4, 1): rights 19, 34, 11, tops 3, 11, 31.
      {false, -3, 2, 34, 31},
      // Tables 1 and 2: origins (5, 2); placed from (4, 1): rights 11 and 26, tops 3 and 11.
      {true, 5, 2, 26, 11},
  };
  for (const Case& c : cases) {
    l.PaintFromPrintForm = c.Print;
    EXPECT_DOUBLE_EQ(l.X3DRotOrigMin(1), c.XMin) << c.Print;
    EXPECT_DOUBLE_EQ(l.Y3DRotOrigMin(1), c.YMin) << c.Print;
    l.SetPlotOrig(1, 0);
    EXPECT_DOUBLE_EQ(l.PlotXMaxValue(1), c.XMax) << c.Print;
    EXPECT_DOUBLE_EQ(l.PlotYMaxValue(1), c.YMax) << c.Print;
    EXPECT_DOUBLE_EQ(l.MLTable(1)->XPlotOrig, c.Print ? 1 : 9) << c.Print;
  }
  // Without a page being drawn every table counts.
  l.ActualMLPrintPage = nullptr;
  EXPECT_DOUBLE_EQ(l.X3DRotOrigMin(1), -3);
  EXPECT_TRUE(l.CountsOnDrawing(3));
}

TEST(MLTableListDrawing, OppositeDomeFacesReversedOnce) {
  TModuleLayout l;
  TMLTable& main = MldtTable(l, 0, 0, 5.2, 1.1);
  TMLTable& opposite = MldtTable(l, 0, 2, 5.2, 1.1);
  for (TMLTable* t : {&main, &opposite}) {
    t->ModLength = 1.65;
    t->ModWidth = 1.0;
    t->FillModules();
    ASSERT_EQ(t->Modules.size(), 3u);
  }
  main.Calcul |= 1u << TMLTable::kBitDomeMain;
  opposite.Calcul |= 1u << TMLTable::kBitDomeOpposite;
  // The two faces of one dome: the opposite face (orientation 2) counts with its main face's orientation 1.
  for (TMLTable* t : {&main, &opposite}) t->FieldObjType = pvShdArrayDome;
  main.NoField3DCreated = 5, opposite.NoField3DCreated = 6;
  main.NoShed3D = opposite.NoShed3D = 1;
  opposite.NoOrient3D = 2;
  opposite.X3DRotOrig = 10;
  EXPECT_EQ(l.NoOrientAss(1), 2);
  EXPECT_EQ(l.NoOrientAss(2), 0);
  // Placed and measured with orientation 1: the opposite face from x 10 - (0 - 1) = 11 to 16.2 m.
  l.SetPlotOrig(1, 0);
  EXPECT_DOUBLE_EQ(l.PlotXMaxValue(1), 16.2);
  // Orientation 2 is the main face's associated one: the main face (1 to 6.2 m) counts there.
  EXPECT_DOUBLE_EQ(l.PlotXMaxValue(2), 6.2);
  const auto order = [](const TMLTable& t) {
    std::vector<int32_t> v;
    for (const auto& m : t.Modules) v.push_back(m->NoModule);
    return v;
  };
  const std::vector<int32_t> straight{1, 2, 3}, reversed{3, 2, 1};
  struct Step {
    bool Invert;
    std::vector<int32_t> Opposite;
  } const steps[] = {{true, reversed}, {true, reversed}, {false, straight}, {false, straight}};
  for (const Step& s : steps) {
    l.DomesInvertModulesList(s.Invert);
    EXPECT_EQ(order(opposite), s.Opposite) << s.Invert;
    EXPECT_EQ(opposite.isModInverted(), s.Invert);
    EXPECT_EQ(order(main), straight);
    EXPECT_FALSE(main.isModInverted());
  }
}

TEST(MLTableListDrawing, SelfTestNumbersTheRandomGrid) {
  for (const uint32_t seed : {1u, 7u, 2024u}) {
    TModuleLayout l;
    MldtTable(l, 0, 0, 3, 3);  // freed by the test
    const tErrorRec r = l.SortTablesTest(seed);
    EXPECT_FALSE(r.HasErrorOrWarning()) << seed << ": " << r.EMessage;
    ASSERT_EQ(l.NMLTables(), 50) << seed;
    EXPECT_EQ(l.NOrientations, 3);
    // Per orientation: the places drawn, on the grid x = 30 + 10 i, y = 5 j - 20, none twice.
    std::map<int32_t, std::set<double>> levels;
    std::set<std::tuple<int32_t, double, double>> places;
    for (int32_t i = 1; i <= 50; ++i) {
      const TMLTable& t = *l.MLTable(i);
      ASSERT_GE(t.NoOrient3D, 1);
      ASSERT_LE(t.NoOrient3D, 3);
      const double ix = (t.X3DRotOrig - 30) / 10, jy = (t.Y3DRotOrig + 20) / 5;
      EXPECT_EQ(ix, std::round(ix));
      EXPECT_GE(ix, 1);
      EXPECT_LE(ix, 6);
      EXPECT_EQ(jy, std::round(jy));
      EXPECT_GE(jy, 1);
      EXPECT_LE(jy, 8);
      EXPECT_TRUE(places.insert({t.NoOrient3D, t.X3DRotOrig, t.Y3DRotOrig}).second) << seed << " item " << i;
      levels[t.NoOrient3D].insert(t.Y3DRotOrig);
    }
    // The list by orientation, then by line, each line from left to right; lines are the rows of the grid counted
    // from the lowest one; the item number is the table number.
    int32_t prevOrient = 0, prevLine = 0;
    double prevX = -1e9;
    int32_t prevCol = 0;
    std::map<int32_t, int32_t> colMin;
    for (int32_t i = 1; i <= 50; ++i) {
      const TMLTable& t = *l.MLTable(i);
      EXPECT_EQ(t.NoMLTable, i);
      const auto& lv = levels[t.NoOrient3D];
      const int32_t line = static_cast<int32_t>(std::distance(lv.begin(), lv.find(t.Y3DRotOrig))) + 1;
      EXPECT_EQ(t.NoLigTable, line) << seed << " item " << i;
      ASSERT_GE(t.NoOrient3D, prevOrient) << seed << " item " << i;
      if (t.NoOrient3D == prevOrient && t.NoLigTable == prevLine) {
        EXPECT_GT(t.X3DRotOrig, prevX) << seed << " item " << i;
        EXPECT_GT(t.NoColTable, prevCol) << seed << " item " << i;
      } else if (t.NoOrient3D == prevOrient) {
        EXPECT_EQ(t.NoLigTable, prevLine + 1) << seed << " item " << i;
      }
      // The lowest and leftmost table of an orientation 1 m from the drawing's origin.
      EXPECT_GE(t.XPlotOrig, 1 - 1e-9);
      EXPECT_GE(t.YPlotOrig, 1 - 1e-9);
      colMin[t.NoOrient3D] = colMin.count(t.NoOrient3D) ? std::min(colMin[t.NoOrient3D], t.NoColTable) : t.NoColTable;
      prevOrient = t.NoOrient3D, prevLine = t.NoLigTable, prevX = t.X3DRotOrig, prevCol = t.NoColTable;
    }
    for (const auto& [o, c] : colMin) EXPECT_EQ(c, 1) << seed << " orientation " << o;
  }
  // The same seed draws the same grid.
  TModuleLayout a, b;
  (void)a.SortTablesTest(11);
  (void)b.SortTablesTest(11);
  for (int32_t i = 1; i <= 50; ++i) {
    EXPECT_EQ(a.MLTable(i)->X3DRotOrig, b.MLTable(i)->X3DRotOrig);
    EXPECT_EQ(a.MLTable(i)->Y3DRotOrig, b.MLTable(i)->Y3DRotOrig);
  }
}

TEST(MLTableListDrawing, QueriesByOrientation) {
  TModuleLayout l;
  struct Table {
    int32_t Orient, NLig, NCol, Line, Col;
    double YPlot;
  } const tables[] = {{1, 2, 6, 1, 1, 1.0}, {1, 3, 4, 1, 2, 1.4}, {2, 1, 5, 1, 1, 3.0}};
  for (const Table& k : tables) {
    TMLTable& t = MldtTable(l, 0, 0, 3.4, 2.2);
    t.NoOrient3D = k.Orient, t.NLigMod = k.NLig, t.NColMod = k.NCol;
    t.NoLigTable = k.Line, t.NoColTable = k.Col, t.YPlotOrig = k.YPlot;
  }
  // Table 3 holds four modules of 1.65 x 1.0 m, one of them suppressed.
  TMLTable& t3 = *l.MLTable(3);
  t3.ModLength = 1.65, t3.ModWidth = 1.0;
  t3.FillModules();
  ASSERT_EQ(t3.Modules.size(), 4u);
  t3.Modules[1]->Suppressed = true;
  t3.NLigMod = 1, t3.NColMod = 5;
  struct Case {
    int32_t Orient, OnLines, LigMin, ColAll;
    double Area;
  } const cases[] = {{1, 10, 2, 10, 0}, {2, 5, 1, 5, 4.95}, {0, 15, 1, 15, 4.95}, {3, 0, 100, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(l.NModOnLines(c.Orient), c.OnLines) << c.Orient;
    EXPECT_EQ(l.NLigInTablesMin(c.Orient), c.LigMin) << c.Orient;
    EXPECT_EQ(l.NColInAllTables(c.Orient), c.ColAll) << c.Orient;
    EXPECT_NEAR(l.ModulesArea(c.Orient), c.Area, 1e-9) << c.Orient;
  }
  // Line 1 of orientation 1: columns 1 and 2 at 1.0 and 1.4 m; no line 2.
  EXPECT_NEAR(l.YPlotOrigAver(1, 1), 1.2, 1e-12);
  EXPECT_NEAR(l.YPlotOrigAver(2, 1), 3.0, 1e-12);
  EXPECT_EQ(l.YPlotOrigAver(1, 2), 0);
}

}  // namespace
}  // namespace tarvik
