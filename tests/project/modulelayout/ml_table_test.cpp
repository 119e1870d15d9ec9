// Tables of the module layout: the module grid, the sub-modules' corner grid, and the shade states the shade
// polygons give the modules, against hand-worked figures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TPoly2D Rect(double x0, double y0, double x1, double y1) {
  TPoly2D p(4);
  p.AddXY(x0, y0);
  p.AddXY(x1, y0);
  p.AddXY(x1, y1);
  p.AddXY(x0, y1);
  return p;
}

// A table of landscape modules 1.65 x 1.0 m with 3 diodes in length.
void Landscape(TMLTable& t, double w, double h) {
  t.MainWidth = w;
  t.MainHeight = h;
  t.ModLength = 1.65;
  t.ModWidth = 1.0;
  t.ModSpacingX = t.ModSpacingY = 0.04;
  t.FillModules();
}

TEST(MLTable, CentredGridOfModules) {
  TMLTable t;
  Landscape(t, 10, 5);
  // 5 x 1.69 - 0.04 = 8.41 m and 4 x 1.04 - 0.04 = 4.12 m, centred.
  EXPECT_EQ(t.NColMod, 5);
  EXPECT_EQ(t.NLigMod, 4);
  EXPECT_NEAR(t.XModOrig, 0.795, 1e-9);
  EXPECT_NEAR(t.YModOrig, 0.44, 1e-9);
  ASSERT_EQ(t.Modules.size(), 20u);
  EXPECT_EQ(t.Module(7)->NoModLig, 2);
  EXPECT_EQ(t.Module(7)->NoModCol, 2);
  EXPECT_NEAR(t.Module(7)->GetOrigX(), 0.795 + 1.69, 1e-9);
  EXPECT_NEAR(t.Module(7)->GetOrigY(), 0.44 + 1.04, 1e-9);
  EXPECT_EQ(t.Module(7)->Name, T("Row_short") + "=2, " + T("Col_Short") + "=2");
  // Refilled with a column less, the remaining modules keep their strings.
  t.Module(7)->NoStringPar = 3;
  t.MainWidth = 8;
  t.FillModules();
  EXPECT_EQ(t.NColMod, 4);
  EXPECT_EQ(t.ModuleByLiCol(2, 2)->NoStringPar, 3);
}

// Every module of a filled table has its rectangle: its origin, size and outline where its grid place is; after
// the table changes, rebuilding the rectangles moves and resizes every outline with it. A polygon table's modules
// have theirs too.
TEST(MLTable, FilledModulesHaveTheirRectangles) {
  auto expectRect = [](const TModule& m, double x, double y, double w, double h) {
    SCOPED_TRACE(m.Name);
    EXPECT_NEAR(m.OrigX, x, 1e-9);
    EXPECT_NEAR(m.OrigY, y, 1e-9);
    EXPECT_NEAR(m.RectWidth, w, 1e-9);
    EXPECT_NEAR(m.RectHeight, h, 1e-9);
    ASSERT_EQ(m.Sommets.Count(), 4);
    const auto& p = m.Sommets.Points();
    EXPECT_NEAR(p[0].X, x, 1e-9);
    EXPECT_NEAR(p[0].Y, y, 1e-9);
    EXPECT_NEAR(p[2].X, x + w, 1e-9);
    EXPECT_NEAR(p[2].Y, y + h, 1e-9);
    ASSERT_EQ(m.SommetsLayout.Count(), 4);
    EXPECT_NEAR(m.SommetsLayout.Points()[2].X, x + w, 1e-9);
  };
  TMLTable t;
  Landscape(t, 10, 5);
  ASSERT_EQ(t.Modules.size(), 20u);
  expectRect(*t.Module(1), 0.795, 0.44, 1.65, 1.0);
  expectRect(*t.Module(7), 0.795 + 1.69, 0.44 + 1.04, 1.65, 1.0);
  // Turned to portrait and moved to the corner, without a refill: the same modules, their rectangles rebuilt.
  t.ModOrient = moPortrait;
  t.XModOrig = t.YModOrig = 0;
  t.ConstructAllRects();
  expectRect(*t.Module(7), 1.04, 1.69, 1.0, 1.65);
  expectRect(*t.Module(20), 4 * 1.04, 3 * 1.69, 1.0, 1.65);

  TMLTable p;
  p.FieldObjType = pvShdArrayPoly;
  p.ModLength = 2.0;
  p.ModWidth = 1.0;
  p.ModOrient = moLandScape;
  p.ModSpacingX = p.ModSpacingY = 0.05;
  p.RowPadding = 0.5;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {6.2, 0.0}, {6.2, 4.2}, {0.0, 4.2}}) p.TableSummits.AddXY(x, y);
  ASSERT_TRUE(p.FillModules().HasNoErrorOrWarning());
  const TModule* up = p.ModuleByLiCol(2, 1);
  ASSERT_NE(up, nullptr);
  expectRect(*up, 0.5, 1.05, 2.0, 1.0);
}

TEST(MLTable, CornerGridsByLayoutAndOrientation) {
  struct Case {
    tSubModLayout layout;
    tModuleOrient orient;
    int32_t nDiodes;
    size_t points;
    int32_t sub;
    TSMCorners corners;
  };
  const Case cases[] = {
      {slInLength, moLandScape, 3, 8, 2, {3, 4, 6, 5}},      {slInLength, moPortrait, 3, 8, 2, {2, 3, 7, 6}},
      {slInWidth, moLandScape, 3, 8, 3, {3, 4, 8, 7}},       {slInWidth, moPortrait, 3, 8, 1, {1, 2, 4, 3}},
      {slTwinHalfCells, moPortrait, 3, 12, 4, {5, 6, 10, 9}}, {slTwinHalfCells, moLandScape, 3, 12, 4, {2, 3, 6, 5}},
      {slTwinHalfCells, moLandScape, 3, 12, 6, {8, 9, 12, 11}},
      // Four diodes: the same rule on a grid of 3 x 5 points, eight halves.
      {slTwinHalfCells, moLandScape, 4, 15, 8, {11, 12, 15, 14}}};
  for (const Case& c : cases) {
    TMLTable t;
    t.SubModLayout = c.layout;
    t.ModOrient = c.orient;
    t.NDiodes = c.nDiodes;
    Landscape(t, 4, 4);
    EXPECT_EQ(t.SubModCorners.size(), c.points) << c.layout << c.orient;
    ASSERT_GE(t.SubModNoCorners.size(), static_cast<size_t>(c.sub));
    const TSMCorners& k = t.SubModNoCorners[static_cast<size_t>(c.sub - 1)];
    EXPECT_EQ((std::vector<int32_t>{k.LB, k.RB, k.RT, k.LT}),
              (std::vector<int32_t>{c.corners.LB, c.corners.RB, c.corners.RT, c.corners.LT}))
        << c.layout << " " << c.orient << " " << c.sub;
  }
  // In length, landscape: horizontal strips a third of the width high.
  TMLTable t;
  Landscape(t, 4, 4);
  EXPECT_NEAR(t.SubModCorners[2].Y, 1.0 / 3, 1e-12);
  EXPECT_NEAR(t.CreateSubModule(2, 1).Surface(), 1.65 / 3, 1e-9);
}

// The layout's shades on its modules: the shaded area of its tables together (a module of 1.65 m² wholly shaded on
// each of two tables).
TEST(MLLayoutShades, TheLayoutsShadedAreaIsItsTables) {
  TModuleLayout l;
  for (int32_t i = 1; i <= 2; ++i) {
    auto t = std::make_unique<TMLTable>(&l, i, 0);
    Landscape(*t, 1.65, 1.0);
    t->Shades.push_back(Rect(-1, -1, 3, 3));
    l.MLTables.push_back(std::move(t));
  }
  EXPECT_NEAR(l.SetShadesToModules(), 2 * 1.65, 1e-9);
  EXPECT_NEAR(l.ShadedAreaGlob[0], 2 * 1.65, 1e-9);
}

class MLTableShades : public ::testing::Test {
 protected:
  void SetUp() override { Landscape(t, 1.65, 1.0); }  // one module at the origin, sub-modules in strips of 1/3 m
  TModule& M() { return *t.Modules[0]; }
  TMLTable t;
};

TEST_F(MLTableShades, NoShadeAndWholeModule) {
  EXPECT_EQ(t.SetShadesToModules(), 0.0);
  EXPECT_EQ(M().SubModShadeState(), 0u);
  t.Shades.push_back(Rect(-1, -1, 3, 3));
  const double area = t.SetShadesToModules();
  EXPECT_NEAR(area, 1.65, 1e-9);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(M().NCornerShaded(k), 4);
    EXPECT_NEAR(M().ShadedAreas[static_cast<size_t>(k)], 1.65 / 3, 1e-9);
  }
  EXPECT_EQ(M().SubModShadeState(), 0b111u);
  EXPECT_NEAR(M().ShadingFactorMod(), 1.0, 1e-9);
  // The scene's shaded area of the table goes with the modules' states.
  t.ShadedArea3D = 2.5;
  t.ClearShades();
  EXPECT_EQ(t.ShadedArea3D, 0.0);
  EXPECT_EQ(M().NSubModShaded(), 0);
  EXPECT_EQ(M().ShadedAreaMod(), 0.0);
}

// The shade's edge through the bottom corners of sub-module 2: those corners lie on the boundary and count only
// for a sub-module that has a corner inside (sub-module 1, under them, not sub-module 2, above).
TEST_F(MLTableShades, BoundaryCornersCountBesideAnInsideCorner) {
  t.Shades.push_back(Rect(-1, -1, 3, 1.0 / 3));
  t.SetShadesToModules();
  EXPECT_EQ(M().NCornerShaded(1), 4);
  EXPECT_EQ(M().NCornerShaded(2), 0);
  EXPECT_EQ(M().NCornerShaded(3), 0);
  // Corner rule: 4 corners, a third of the module.
  EXPECT_NEAR(M().ShadedAreaMod(), 1.65 / 3, 1e-9);
  // Over the left half of the module, through sub-module 2 as well: two corners of each of the lower two.
  t.ClearShades();
  t.Shades.push_back(Rect(-1, -1, 0.8, 0.5));
  t.SetShadesToModules();
  EXPECT_EQ(M().NCornerShaded(1), 2);
  EXPECT_EQ(M().NCornerShaded(2), 1);
  EXPECT_EQ(M().SubModShadeState(), 0b011u);
  EXPECT_NEAR(M().ShadedAreaMod(), 1.65 / 3 * (0.5 + 0.25), 1e-9);
}

// A shade crossing sub-module 2 without reaching any corner: with exact areas it counts as one shaded corner above
// 0.024 m², not below it, and not when the table has two shades.
TEST_F(MLTableShades, PenetratingShade) {
  t.UsesLinShadings = true;
  struct Case {
    double x0, x1;
    size_t shades;
    int32_t corners;
  };
  const Case cases[] = {{0.5, 0.7, 1, 1}, {0.5, 0.55, 1, 0}, {0.5, 0.7, 2, 0}};
  for (const Case& c : cases) {
    t.ClearShades();
    t.Shades.push_back(Rect(c.x0, 0.4, c.x1, 0.6));
    if (c.shades == 2) t.Shades.push_back(Rect(5, 5, 6, 6));
    t.SetShadesToModules();
    EXPECT_EQ(M().NCornerShaded(2), c.corners) << c.x1 << " " << c.shades;
    EXPECT_NEAR(M().ShadedAreas[2], (c.x1 - c.x0) * 0.2, 1e-6);
  }
}

// A strip along the bottom of the module reaching 2 cm up, bottom cells 16 cm wide: its corners are not counted
// (2 cm < half a cell); reaching 10 cm up they are. Without exact areas the rule does not apply. A shade that is
// no strip along the bottom or the top edge keeps its corners: one over the whole module, or along its left end
// from bottom to top (the lowest sub-module's two left corners, 33 cm apart, both under it).
TEST_F(MLTableShades, ThinStripAlongTheBottom) {
  t.BottomCellWidthAver = 0.16;
  struct Case {
    const char* name;
    bool exact;
    double x0, y0, x1, y1;
    int32_t corners;
  };
  for (const Case& c : {Case{"whole module", true, -1, -1, 3, 3, 4}, Case{"left end", true, -1, -1, 0.3, 3, 2},
                        Case{"2 cm strip", true, -1, -0.5, 3, 0.02, 0}, Case{"10 cm strip", true, -1, -0.5, 3, 0.10, 2},
                        Case{"2 cm strip, corners only", false, -1, -0.5, 3, 0.02, 2}}) {
    t.ClearShades();
    t.UsesLinShadings = c.exact;
    t.Shades.push_back(Rect(c.x0, c.y0, c.x1, c.y1));
    t.SetShadesToModules();
    EXPECT_EQ(M().NCornerShaded(1), c.corners) << c.name;
    EXPECT_EQ(M().CornerShdElim, c.exact && c.corners == 0) << c.name;
  }
  EXPECT_NEAR(t.ShadeWidth(), 0.02, 1e-12);
  t.ClearShades();
  t.Shades.push_back(Rect(0, 0, 1, 1));
  EXPECT_EQ(t.ShadeWidth(), -1);
}

// Two shades overlapping on sub-module 1 (0.5 x 0.2 m each, 0.3 x 0.2 m in common): the cells under both are
// shaded once, 0.14 m², whatever the shades' vertex order.
TEST_F(MLTableShades, OverlappingShadesCountedOnce) {
  t.UsesLinShadings = true;
  t.Shades.push_back(Rect(0.2, 0.05, 0.7, 0.25));
  TPoly2D cw = Rect(0.4, 0.05, 0.9, 0.25);
  cw.Invert();
  t.Shades.push_back(cw);
  t.SetShadesToModules();
  EXPECT_NEAR(M().ShadedAreas[1], 0.7 * 0.2, 1e-6);
  EXPECT_NEAR(M().ShadedAreaMod(), 0.14, 1e-6);
}

// A twin module of four diodes: 15 corners and 8 halves, more than a table sized for three diodes holds; a shade
// over the module's left half (landscape: halves 1 to 4) shades exactly those.
TEST(MLTableTwin, FourDiodeHalvesAllTracked) {
  TMLTable t;
  t.SubModLayout = slTwinHalfCells;
  t.NDiodes = 4;
  Landscape(t, 1.65, 1.0);
  t.Shades.push_back(Rect(-1, -1, 0.6, 2));
  t.SetShadesToModules();
  TModule& m = *t.Modules[0];
  EXPECT_EQ(m.SubModShadeState(), 0x0Fu);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(m.NCornerShaded(k), 2) << k;
  for (int k = 5; k <= 8; ++k) EXPECT_EQ(m.NCornerShaded(k), 0) << k;
  t.ClearShades();
  t.Shades.push_back(Rect(-1, -1, 3, 2));
  t.SetShadesToModules();
  EXPECT_EQ(m.SubModShadeState(), 0xFFu);
  EXPECT_NEAR(m.ShadedAreaMod(), 1.65, 1e-9);
}

TEST(MLTablePoint, StatusInsideOnEdgeOnVertexOutside) {
  const TPoly2D r = Rect(0, 0, 2, 1);
  EXPECT_EQ(PolyPointStatus(r, {1, 0.5}), 1);
  EXPECT_EQ(PolyPointStatus(r, {1, 0}), 2);
  EXPECT_EQ(PolyPointStatus(r, {2, 1}), 4);
  EXPECT_EQ(PolyPointStatus(r, {3, 0.5}), 8);
  EXPECT_EQ(PolyPointStatus(TPoly2D(0), {0, 0}), 8);
}

// A module of shingled cells has no corner grid: asking for a sub-module's outline gives none and a developer
// warning, said once per layout (the hourly shading asks for every module, every hour), once more by another
// layout (a run's own copy), and once by a table outside a layout.
TEST(MLTable, MissingCornerGridSaidOncePerLayout) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarvik_ml_table_log_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  auto said = []() {
    std::ifstream in(GlobalLogFileName());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    int n = 0;
    for (size_t at = text.find("SubModCorners not defined"); at != std::string::npos;
         at = text.find("SubModCorners not defined", at + 1))
      ++n;
    return n;
  };
  auto shingled = [](TMLTable& t) {
    t.SubModLayout = slShingledCells;
    Landscape(t, 4, 2);
    ASSERT_FALSE(t.Modules.empty());
    EXPECT_TRUE(t.SubModCorners.empty());
    EXPECT_EQ(t.SubModNoCorners.size(), 3u);
  };
  TModuleLayout first, second;
  for (TModuleLayout* l : {&first, &second}) {
    shingled(l->AddMLTable(0));
    shingled(l->AddMLTable(0));
  }
  TMLTable alone;
  shingled(alone);
  struct Step {
    const TMLTable* table;
    int said;
  };
  for (const Step& s : {Step{first.MLTable(1), 1}, Step{first.MLTable(1), 1}, Step{first.MLTable(2), 1},
                        Step{second.MLTable(2), 2}, Step{second.MLTable(1), 2}, Step{&alone, 3}, Step{&alone, 3}}) {
    EXPECT_EQ(s.table->CreateSubModule(2, 1).Count(), 0);
    EXPECT_EQ(said(), s.said);
  }
  CloseGlobalLog();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The shade editor on a table 4 x 2 m: a new shade is a quarter of the table at its origin; points go in within
// the table before the vertex given, a triangle keeps its vertices; clearing the shades forgets the selection,
// and giving the modules their shades marks the table's shades defined.
TEST(MLTable, EditingTheSelectedShade) {
  TMLTable t;
  t.MainWidth = 4;
  t.MainHeight = 2;
  EXPECT_TRUE(t.IsShadeInit(1));
  TPoly2D quarter;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.005, 0.5}, {0.0, 0.5}}) quarter.AddXY(x, y);
  t.Shades.push_back(quarter);
  EXPECT_TRUE(t.IsShadeInit(1));
  t.Shades[0].P(3)->X = 1.02;
  EXPECT_FALSE(t.IsShadeInit(1));
  // Nothing selected: nothing changes.
  t.AddShadingPoint(2, 3, 1);
  EXPECT_EQ(t.Shades[0].Count(), 4);
  t.NoShadeSel = 1;
  t.AddShadingPoint(2, -1, 5);
  ASSERT_EQ(t.Shades[0].Count(), 5);
  EXPECT_DOUBLE_EQ(t.Shades[0].P(2)->X, 0.0);
  EXPECT_DOUBLE_EQ(t.Shades[0].P(2)->Y, 2.0);
  EXPECT_DOUBLE_EQ(t.Shades[0].P(3)->X, 1.0);
  t.RemoveShadingPoint(2);
  t.RemoveShadingPoint(1);
  ASSERT_EQ(t.Shades[0].Count(), 3);
  t.RemoveShadingPoint(1);
  EXPECT_EQ(t.Shades[0].Count(), 3);
  t.ModLayoutState = mlDefStrings;
  (void)t.SetShadesToModules();
  EXPECT_EQ(t.ModLayoutState, mlDefShades);
  t.ModLayoutState = mlShdCalculated;
  (void)t.SetShadesToModules();
  EXPECT_EQ(t.ModLayoutState, mlShdCalculated);
  t.ClearShades();
  EXPECT_TRUE(t.Shades.empty());
  EXPECT_EQ(t.NoShadeSel, 0);
}

// A new table before its PV module is known: 10 x 5 m, 2 cm gaps (those of the scene's fields and of stored
// tables), no sub-module arrangement, and a common 1.65 x 1.0 m module for its counts, so that they stay defined:
// with 4 cm gaps Floor(10.05 / 1.69) = 5 columns and Floor(5.05 / 1.04) = 4 rows. Filling waits for the real module.
TEST(MLTable, CreationDefaults) {
  TMLTable t;
  EXPECT_DOUBLE_EQ(t.MainWidth, 10);
  EXPECT_DOUBLE_EQ(t.MainHeight, 5);
  EXPECT_DOUBLE_EQ(t.ModSpacingX, 0.02);
  EXPECT_DOUBLE_EQ(t.ModSpacingY, 0.02);
  EXPECT_EQ(t.SubModLayout, slNotDef);
  EXPECT_EQ(t.XFillPos, 2);
  EXPECT_EQ(t.NSheds3D, 1);
  EXPECT_DOUBLE_EQ(t.ModWidthInTable(), 1.65);
  EXPECT_DOUBLE_EQ(t.ModHeightInTable(), 1.0);
  t.ModSpacingX = t.ModSpacingY = 0.04;
  EXPECT_EQ(t.GetNColMod(), 5);
  EXPECT_EQ(t.GetNLigMod(), 4);
  t.ModOrient = moPortrait;
  EXPECT_DOUBLE_EQ(t.ModWidthInTable(), 1.0);
  EXPECT_DOUBLE_EQ(t.ModHeightInTable(), 1.65);
  t.ModOrient = moUndef;
  EXPECT_DOUBLE_EQ(t.ModWidthInTable(), 0);
  EXPECT_DOUBLE_EQ(t.ModHeightInTable(), 0);
  t.ModOrient = moLandScape;
  EXPECT_FALSE(t.HasModuleSize());
  EXPECT_TRUE(t.FillModules().HasNoErrorOrWarning());
  EXPECT_TRUE(t.Modules.empty());
  t.ModLength = 1.7;
  t.ModWidth = 1.1;
  EXPECT_DOUBLE_EQ(t.ModWidthInTable(), 1.7);
  EXPECT_TRUE(t.HasModuleSize());
  (void)t.FillModules();
  EXPECT_EQ(t.Modules.size(), 5u * 4u);
}

// Each difference sets its own bit and no other; a polygon table also compares its outline.
TEST(MLTable, ComparisonBits) {
  struct Case {
    const char* what;
    std::function<void(TMLTable&)> change;
    uint32_t bits;
  };
  const Case cases[] = {
      {"scene field", [](TMLTable& t) { t.NoField3D = 4; }, 1u << 8},
      {"created field", [](TMLTable& t) { t.NoField3DCreated = 4; }, 1u << 9},
      {"shed", [](TMLTable& t) { t.NoShed3D = 2; }, 1u << 10},
      {"orientation", [](TMLTable& t) { t.NoOrient3D = 2; }, 1u << 11},
      {"width", [](TMLTable& t) { t.MainWidth += 0.5; }, 1u << 12},
      {"height", [](TMLTable& t) { t.MainHeight += 0.5; }, 1u << 13},
      {"width within tolerance", [](TMLTable& t) { t.MainWidth += 0.01; }, 0},
      {"spacing", [](TMLTable& t) { t.ModSpacingY = 0.1; }, 1u << 14},
      {"row padding", [](TMLTable& t) { t.RowPadding = 0.3; }, 1u << 15},
      {"module origin", [](TMLTable& t) { t.YModOrig = 0.3; }, 1u << 15},
      {"fill position", [](TMLTable& t) { t.XFillPos = 1; }, 1u << 16},
      {"sub-module layout", [](TMLTable& t) { t.SubModLayout = slInWidth; }, 1u << 17},
      {"diodes", [](TMLTable& t) { t.NDiodes = 2; }, 1u << 17},
      {"module orientation", [](TMLTable& t) { t.ModOrient = moPortrait; }, 1u << 17},
      {"no modules", [](TMLTable& t) { t.Modules.clear(); }, (1u << 20) | (1u << 21)},
      {"one module less", [](TMLTable& t) { t.Modules.pop_back(); }, 1u << 21},
      {"a module's string", [](TMLTable& t) { t.Modules[1]->NoStringPar = 5; }, 1u << 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMLTable a, b;
    for (TMLTable* t : {&a, &b}) {
      t->ModLength = 1.65;
      t->ModWidth = 1.0;
      t->MainWidth = 3.5;
      t->MainHeight = 1.1;
      (void)t->FillModules();
    }
    ASSERT_EQ(a.Modules.size(), 2u);
    ASSERT_EQ(a.IsEqualTable(b), 0u);
    c.change(b);
    EXPECT_EQ(a.IsEqualTable(b), c.bits);
  }
  TMLTable p, q;
  for (TMLTable* t : {&p, &q}) {
    t->FieldObjType = pvShdArrayPoly;
    t->TableSummits = Rect(0, 0, 4, 2);
  }
  EXPECT_EQ(p.IsEqualTable(q), 0u);
  q.TableSummits.AddXY(-1, 1);
  EXPECT_EQ(p.IsEqualTable(q), 1u << 25);
  q.TableSummits = Rect(0, 0, 4, 3);
  EXPECT_EQ(p.IsEqualTable(q), 1u << 26);
  q.TableSummits.FreeAll();
  EXPECT_EQ(p.IsEqualTable(q), (1u << 24) | (1u << 25));
}

// A copy takes the settings up to the row padding, the outline, the shades and the layout's shading rule, not the
// scene's areas; emptying a table leaves neither shades, corners, modules nor outline.
TEST(MLTable, CopyAndFreeAll) {
  TMLTable src;
  Landscape(src, 6, 3);
  src.RowPadding = 0.2;
  src.UsesLinShadings = true;
  src.ActiveArea3D = 12;
  src.ShadedArea3D = 3;
  src.BottomCellWidthAver = 0.15;
  src.Shades.push_back(Rect(0, 0, 1, 1));
  src.ConstructTable();
  src.NoModuleSel = 2;
  TMLTable c;
  c.CopyInst(src, true);
  EXPECT_DOUBLE_EQ(c.RowPadding, 0.2);
  EXPECT_EQ(c.NoModuleSel, 0);
  EXPECT_EQ(c.Modules.size(), src.Modules.size());
  EXPECT_EQ(c.Shades.size(), 1u);
  EXPECT_EQ(c.TableSummits.Count(), 4);
  EXPECT_TRUE(c.UsesLinShadings);  // the layout's shading rule goes with every copy
  EXPECT_DOUBLE_EQ(c.ActiveArea3D, 0);
  EXPECT_DOUBLE_EQ(c.ShadedArea3D, 0);
  EXPECT_DOUBLE_EQ(c.BottomCellWidthAver, -9999);

  c.BuildSubModulesCorners();
  ASSERT_FALSE(c.SubModCorners.empty());
  c.FreeAll();
  EXPECT_TRUE(c.Shades.empty());
  EXPECT_TRUE(c.SubModCorners.empty());
  EXPECT_TRUE(c.Modules.empty());
  EXPECT_EQ(c.TableSummits.Count(), 0);
}

// A module's outline from its grid place and its sizes as it lies in the table: 1.65 x 1.0 m landscape, the
// reverse in portrait, none for an undefined orientation; without a module size the outline stays as it was.
TEST(MLTable, ModuleOutlineAndSizes) {
  TMLTable t;
  Landscape(t, 6, 3);
  TModule& m = *t.ModuleByLiCol(2, 2);
  EXPECT_DOUBLE_EQ(m.WidthInTable(), 1.65);
  EXPECT_DOUBLE_EQ(m.HeightInTable(), 1.0);
  EXPECT_NEAR(m.SubModuleArea(), 1.65 / 3, 1e-12);
  m.ConstruitRect();
  ASSERT_EQ(m.Sommets.Count(), 4);
  const double x = t.XModOrig + 1.69, y = t.YModOrig + 1.04;
  EXPECT_NEAR(m.Sommets.Points()[0].X, x, 1e-9);
  EXPECT_NEAR(m.Sommets.Points()[0].Y, y, 1e-9);
  EXPECT_NEAR(m.Sommets.Points()[2].X, x + 1.65, 1e-9);
  EXPECT_NEAR(m.Sommets.Points()[2].Y, y + 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(m.RectWidth, 1.65);
  // Another place of the same grid, and a module's own place left of and below the grid (a polygon table's
  // module put there by hand keeps it until the table is tidied).
  EXPECT_NEAR(m.GetOrigX(4), t.XModOrig + 3 * 1.69, 1e-9);
  EXPECT_NEAR(m.GetOrigY(3), t.YModOrig + 2 * 1.04, 1e-9);
  TModule low(&t);
  low.NoModCol = low.NoModLig = 0;
  EXPECT_NEAR(low.GetOrigX(TModule::kOwnPlace), t.XModOrig - 1.69, 1e-9);
  EXPECT_NEAR(low.GetOrigY(TModule::kOwnPlace), t.YModOrig - 1.04, 1e-9);
  EXPECT_NEAR(low.GetOrigX(), low.GetOrigX(TModule::kOwnPlace), 1e-12);
  t.Positions(TPoint2D(10, 20));
  EXPECT_NEAR(m.SommetsLayout.Points()[0].X, x + 10, 1e-9);
  EXPECT_NEAR(m.SommetsLayout.Points()[0].Y, y + 20, 1e-9);
  t.ModOrient = moPortrait;
  EXPECT_DOUBLE_EQ(m.WidthInTable(), 1.0);
  EXPECT_DOUBLE_EQ(m.HeightInTable(), 1.65);
  t.ModOrient = moUndef;
  EXPECT_DOUBLE_EQ(m.WidthInTable(), 0);
  m.ConstruitRect();
  EXPECT_EQ(t.ModOrient, moLandScape);
  t.ModLength = 0;
  EXPECT_DOUBLE_EQ(m.WidthInTable(), 0);
  EXPECT_DOUBLE_EQ(m.ModuleArea(), 0);
  m.Sommets.FreeAll();
  m.ConstruitRect();
  EXPECT_EQ(m.Sommets.Count(), 0);
}

// A module is a rectangle of kind 2 of its table: created with the table's module size, compared by the
// rectangle's bits (colour, kind, suppressed, origin) and its own (row, column, string, circuit), copied as a
// rectangle that then belongs to the given table along with its numbers, attribution and shade state.
TEST(MLTable, ModuleIsARectangleOfItsTable) {
  TMLTable t, u;
  Landscape(t, 6, 3);
  const TModule fresh(&t);
  EXPECT_EQ(fresh.Kind, TSubRect::kKindModule);
  EXPECT_EQ(fresh.ParentMLTable, &t);
  EXPECT_DOUBLE_EQ(fresh.RectWidth, 1.65);
  EXPECT_DOUBLE_EQ(fresh.RectHeight, 1.0);
  TModule& m = *t.Modules[1];
  m.NoStringPar = 4;
  m.NoInvCircuitPar = 2;
  m.ColorMod = 0x123456;
  m.ShadedAreas = {0.5, 0.25};
  m.YShdMax = 0.75;
  m.ConstruitRect();
  TModule c(nullptr);
  c.CopyInst(&m, &u);
  EXPECT_DOUBLE_EQ(c.YShdMax, 0.75);
  EXPECT_EQ(c.Table, &u);
  EXPECT_EQ(c.ParentMLTable, &u);
  EXPECT_EQ(c.NoModule, m.NoModule);
  EXPECT_EQ(c.NoStringPar, 4);
  EXPECT_EQ(c.NoInvCircuitPar, 2);
  EXPECT_EQ(c.ColorMod, 0x123456u);
  EXPECT_EQ(c.ShadedAreas, m.ShadedAreas);
  EXPECT_EQ(c.Sommets.Count(), 4);
  EXPECT_EQ(c.IsEqual(m), 0u);
  c.CopyInst(nullptr, &t);
  EXPECT_EQ(c.Table, &u);
  struct Case {
    const char* what;
    void (*change)(TModule&);
    uint32_t bits;
  };
  const Case cases[] = {
      {"colour", [](TModule& k) { k.ColorMod = 0; }, 1u << 1},
      {"kind", [](TModule& k) { k.Kind = TSubRect::kKindArea; }, 1u << 2},
      {"suppressed", [](TModule& k) { k.Suppressed = true; }, 1u << 3},
      {"origin by 0.002 m", [](TModule& k) { k.OrigX += 0.002; }, 1u << 6},
      {"origin by 0.0005 m", [](TModule& k) { k.OrigY += 0.0005; }, 0},
      {"row", [](TModule& k) { ++k.NoModLig; }, 1u << 8},
      {"column", [](TModule& k) { ++k.NoModCol; }, 1u << 9},
      {"string", [](TModule& k) { k.NoStringPar = 5; }, 1u << 10},
      {"circuit", [](TModule& k) { k.NoInvCircuitPar = 0; }, 1u << 11},
      {"name and size, not stored", [](TModule& k) { k.Name = "x", k.RectWidth = 3; }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TModule d(&u);
    d.CopyInst(&m, &u);
    k.change(d);
    EXPECT_EQ(d.IsEqual(m), k.bits);
  }
}

// The list's queries skip suppressed modules where they count what is placed; deleting renumbers every module
// by its place; a special copy gives the modules back present with their row, column and string; a copy belongs
// to the table given.
TEST(MLTable, ModuleListQueriesDeletingAndCopies) {
  TMLTable t;
  Landscape(t, 6, 3);  // 3 columns x 2 rows
  TModules& l = t.Modules;
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l.MLTable, &t);
  l[0]->NoStringPar = 1000;  // row 1, column 1
  l[1]->NoStringPar = 7;
  l[2]->NoStringPar = 3;
  l[2]->Suppressed = true;  // row 1, column 3
  l[5]->Suppressed = true;  // row 2, column 3
  EXPECT_EQ(l.Module(0), nullptr);
  EXPECT_EQ(l.Module(6), l[5].get());
  EXPECT_EQ(l.Module(7), nullptr);
  EXPECT_EQ(l.ModuleByLigCol(2, 3, false), l[5].get());
  EXPECT_EQ(l.ModuleByLigCol(2, 3, true), nullptr);
  EXPECT_EQ(l.ModuleByLigCol(3, 1, false), nullptr);
  EXPECT_EQ(l.NModDefined(), 4);
  EXPECT_EQ(l.NModAttributed(), 3);  // the suppressed one of string 3 counted
  EXPECT_EQ(l.NModNotAttributed(), 2);
  EXPECT_EQ(l.NoLigMax(), 2);
  EXPECT_EQ(l.NoColMin(2), 1);
  EXPECT_EQ(l.NoColMax(1), 2);
  EXPECT_EQ(l.NoColMax(0), 2);
  EXPECT_EQ(l.NoColMin(3), 1000);
  EXPECT_EQ(l.NoStringMin(), 7);  // 1000 is beyond the string numbers and 3 is suppressed
  EXPECT_EQ(l.NoStringMax(), 1000);
  l[0]->NoStringPar = 1500;
  l[1]->NoStringPar = 1200;
  EXPECT_EQ(l.NoStringMin(), 0);

  TMLTable u;
  u.Modules.CopySpe(l);
  ASSERT_EQ(u.Modules.size(), 6u);
  EXPECT_EQ(u.Modules[5]->NoModule, 6);
  EXPECT_EQ(u.Modules[5]->NoModLig, 2);
  EXPECT_FALSE(u.Modules[5]->Suppressed);
  EXPECT_EQ(u.Modules[2]->NoStringPar, 3);
  EXPECT_EQ(u.Modules[2]->Table, &u);

  TModules k;
  k.CopyInst(l, &u);
  EXPECT_EQ(k.MLTable, &t);  // the source's, until an owning table takes the list
  ASSERT_EQ(k.size(), 6u);
  EXPECT_EQ(k[5]->Table, &u);
  EXPECT_TRUE(k[5]->Suppressed);
  EXPECT_EQ(k[1]->IsEqual(*l[1]), 0u);

  l.DeleteModule(2);
  ASSERT_EQ(l.size(), 5u);
  for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i]->NoModule, static_cast<int32_t>(i) + 1);
  l[0]->NoModule = 9;
  l.DeleteModule(0);
  EXPECT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0]->NoModule, 1);
  l.FreeAll();
  EXPECT_TRUE(l.empty());
}

}  // namespace
}  // namespace tarvik
