#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "project/modulelayout/ml_table.h"
#include "shading/fields/poly_field.h"
#include "shading/tools/poly_field_modules_tool.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

using B = TToolMouseButton;

// A 10 m square tilted 20 degrees, filled with 1.7 x 1 m modules in cells of 1.72 x 1.02 m (5 in a row, 9 rows).
struct ModulesToolFixture : ::testing::Test {
  TShdPolyField Field;
  TViewCamera Cam = [] {
    TViewCamera c = ToolTestTopCamera();
    c.SceneScale = 5;
    return c;
  }();
  TGLPolyFieldModulesTool Tool{&Field, &Cam};
  TToolFeedback Fb;
  int Added = 0, Deleted = 0;
  ModulesToolFixture() {
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) Field.Sommets2D.AddXY(x, y);
    Field.PVModSizeStr = "M;1.000;1.700";
    Field.DInclin = 20 * M_PI / 180;
    Field.ConstruitObjet3D();
    Field.FillWithModules();
    Tool.OnModuleAdded = [this] { ++Added; };
    Tool.OnModuleDeleted = [this] { ++Deleted; };
  }
  // The scene point at (x, y) of the square's own outline.
  TVector3f At(double x, double y) const {
    const TVertexArray& v = Field.VerticesAbsolute();
    return v[0] + (v[1] - v[0]) * static_cast<float>(x / 10) + (v[3] - v[0]) * static_cast<float>(y / 10);
  }
  void Press(double x, double y, B b) {
    bool h = false;
    Fb = {};
    Tool.OnMouseDown(ToolMouseAt(Cam, At(x, y), b), h, Fb);
  }
};

TEST_F(ModulesToolFixture, RightRemovesLeftPutsBackBesideTheOthers) {
  ASSERT_EQ(Field.NModInField(), 45);
  Press(0.86, 0.51, B::mbRight);
  EXPECT_EQ(Field.NModInField(), 44);
  EXPECT_EQ(Deleted, 1);
  // On a module: neither added nor removed.
  Press(2.58, 1.53, B::mbLeft);
  EXPECT_EQ(Field.NModInField(), 44);
  // The free place beside the others takes a module again; a place far from them does not.
  Press(0.86, 0.51, B::mbLeft);
  EXPECT_EQ(Field.NModInField(), 45);
  EXPECT_EQ(Added, 1);
  Press(25, 25, B::mbLeft);
  EXPECT_EQ(Field.NModInField(), 45);
  // Held left button across free places adds one module a place.
  Press(0.86, 0.51, B::mbRight);
  Press(2.58, 0.51, B::mbRight);
  ASSERT_EQ(Field.NModInField(), 43);
  for (double x : {0.86, 2.58}) {
    bool h = false;
    Tool.OnMouseMove(ToolMouseAt(Cam, At(x, 0.51), B::mbNone, ssLeft), h, Fb);
  }
  EXPECT_EQ(Field.NModInField(), 45);
}

// A module put left of the first column or below the first row: the table numbers its grid from it, the list
// stays in row and column order and numbered by it, and every module (the new one too) lies where it stood.
TEST_F(ModulesToolFixture, ModuleLeftOfOrBelowTheOthersStandsUnderThePointer) {
  const TMLTable& t = *Field.MLTableP;
  for (auto [x, y, lig, col] : {std::tuple{-0.86, 0.51, 1, 1}, {0.86, -0.51, 1, 2}}) {
    SCOPED_TRACE(x);
    std::vector<std::pair<double, double>> before;
    for (const auto& m : t.Modules) before.emplace_back(m->GetOrigX(), m->GetOrigY());
    Press(x, y, B::mbLeft);
    ASSERT_EQ(t.Modules.size(), before.size() + 1);
    const int32_t n = t.GetNoModuleSel(x, y, true);
    ASSERT_GT(n, 0);
    const TModule& made = *t.Modules[static_cast<size_t>(n - 1)];
    EXPECT_EQ(made.NoModLig, lig);
    EXPECT_EQ(made.NoModCol, col);
    EXPECT_NEAR(made.OrigX, std::floor(x / 1.72) * 1.72, 1e-9);
    EXPECT_NEAR(made.OrigY, std::floor(y / 1.02) * 1.02, 1e-9);
    std::vector<std::pair<double, double>> after;
    for (size_t k = 0; k < t.Modules.size(); ++k) {
      const TModule& m = *t.Modules[k];
      EXPECT_EQ(m.NoModule, static_cast<int32_t>(k) + 1);
      if (k > 0) {
        const TModule& p = *t.Modules[k - 1];
        EXPECT_TRUE(p.NoModLig < m.NoModLig || (p.NoModLig == m.NoModLig && p.NoModCol < m.NoModCol));
      }
      if (&m != &made) after.emplace_back(m.GetOrigX(), m.GetOrigY());
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k) {
      EXPECT_NEAR(after[k].first, before[k].first, 1e-9);
      EXPECT_NEAR(after[k].second, before[k].second, 1e-9);
    }
  }
  EXPECT_EQ(Added, 2);
  EXPECT_GE(t.NLigMod, 1);
  EXPECT_GE(t.NColMod, 1);
}

TEST_F(ModulesToolFixture, TheLastModuleStays) {
  while (Field.ModulesList().size() > 1) Field.MLTableP->DeleteModule(static_cast<int32_t>(Field.ModulesList().size()));
  Field.StructureChanged();
  const auto& m = *Field.ModulesList().front();
  bool h = false;
  Tool.OnMouseMove(ToolMouseAt(Cam, At(m.OrigX + 0.5, m.OrigY + 0.5)), h, Fb);
  EXPECT_TRUE(h);
  EXPECT_EQ(Fb.Tooltip.size(), 1u);
  Press(m.OrigX + 0.5, m.OrigY + 0.5, B::mbRight);
  EXPECT_EQ(Field.ModulesList().size(), 1u);
  EXPECT_EQ(Deleted, 0);
}

TEST_F(ModulesToolFixture, GridOfTheModulePlacesLiesInTheFieldsPlane) {
  std::vector<TNodeDrawList> lists;
  Tool.CollectDrawLists({}, lists);
  EXPECT_TRUE(lists.empty());
  Tool.Grid = {true, 0, 10, 1.72, 0, 10, 1.02};
  // The corner of the first module's cell (the module whose middle (0.86, 0.51) the other tests take) and the far
  // corner of the field: where the square's own outline puts them.
  const std::pair<TVector3f, TVector3f> corners[] = {{{1.72f, 1.02f, 0}, At(1.72, 1.02)}, {{10, 10, 0}, At(10, 10)}};
  for (const auto& [layout, scene] : corners) {
    const TVector3f p = Tool.LayoutToScene(layout);
    EXPECT_NEAR(p.x, scene.x, 1e-3);
    EXPECT_NEAR(p.y, scene.y, 1e-3);
    EXPECT_NEAR(p.z, scene.z, 1e-3);
  }
  Tool.CollectDrawLists({}, lists);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].Batches.size(), 1u);
  const TDrawBatch& b = lists[0].Batches[0];
  EXPECT_EQ(b.Primitive, TDrawPrimitive::dpLines);
  ASSERT_FALSE(b.Data.empty());
  EXPECT_FLOAT_EQ(b.Data[0].Color.x, 0.85f);
  // Every point in the tilted plane of the field (0.1 mm under it).
  const TVector3f o = At(0, 0), u = At(10, 0) - o, v = At(0, 10) - o;
  TVector3f n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  n = n * static_cast<float>(1 / VectorLength3f(n));
  for (const TVertexData& d : b.Data) {
    const TVector3f w = d.Vertex - o;
    EXPECT_NEAR(w.x * n.x + w.y * n.y + w.z * n.z, 0, 2e-4);
  }
  lists.clear();
  TNodeRenderInfo pick;
  pick.Picking = true;
  Tool.CollectDrawLists(pick, lists);
  EXPECT_TRUE(lists.empty());
}

}  // namespace
}  // namespace tarvik
