#include <gtest/gtest.h>

#include "shading/scene/shd_scene.h"
#include "shading/tools/gcr_tool.h"
#include "shading/tools/polygon_edit_tool.h"
#include "tool_camera.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using B = TToolMouseButton;

struct PolygonEditFixture : ::testing::Test {
  TViewCamera Cam = ToolTestTopCamera();
  std::vector<TVertexArray> List;
  TToolFeedback Fb;
  bool Down(TGLPolygonEditTool& e, TVector3f w, B b, TShiftState s) {
    bool h = false;
    e.OnMouseDown(ToolMouseAt(Cam, w, b, s), h, Fb);
    return h;
  }
  bool Move(TGLPolygonEditTool& e, TVector3f w, TShiftState s = 0) {
    bool h = false;
    Fb = {};
    e.OnMouseMove(ToolMouseAt(Cam, w, B::mbNone, s), h, Fb);
    return h;
  }
  bool Up(TGLPolygonEditTool& e, TVector3f w, B b) {
    bool h = false;
    e.OnMouseUp(ToolMouseAt(Cam, w, b), h, Fb);
    return h;
  }
};

TEST_F(PolygonEditFixture, DrawingPointByPoint) {
  List.emplace_back();
  TGLPolygonEditTool e(&List, 0, &Cam);
  int ended = 0;
  e.OnEndDraw = [&](TGLPolygonEditTool&) { ++ended; };
  e.StartDraw();
  ASSERT_TRUE(e.Selected);
  const TVector3f pts[] = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (const TVector3f& p : pts) {
    Move(e, p);
    // Before the third point is down, the right click gives the drawing up.
    ASSERT_GE(Fb.Tooltip.size(), 2u);
    EXPECT_EQ(Fb.Tooltip[1].Caption, T("TooltipCancelDrawing"));
    EXPECT_TRUE(Down(e, p, B::mbLeft, ssLeft));
  }
  ASSERT_EQ(List[0].size(), 4u);
  Move(e, {-5, 5, 0});
  ASSERT_GE(Fb.Tooltip.size(), 2u);
  EXPECT_EQ(Fb.Tooltip[1].Caption, T("TooltipFinishDrawing"));
  EXPECT_NEAR(List[0][3].x, -5, 0.25);
  ASSERT_FALSE(Fb.Tooltip.empty());
  EXPECT_EQ(Fb.Tooltip[1].Caption, T("TooltipFinishDrawing"));
  EXPECT_TRUE(Down(e, {-5, 5, 0}, B::mbRight, ssRight));
  EXPECT_FALSE(e.Drawing());
  EXPECT_EQ(ended, 1);
  ASSERT_EQ(List[0].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(List[0][i].x, pts[i].x, 0.25);
    EXPECT_NEAR(List[0][i].y, pts[i].y, 0.25);
  }
  // A right click right after the start leaves an empty polygon and still ends the drawing.
  e.StartDraw();
  Down(e, {0, 0, 0}, B::mbRight, ssRight);
  EXPECT_TRUE(List[0].empty());
  EXPECT_EQ(ended, 2);
}

TEST_F(PolygonEditFixture, DraggingKeepsTheHeightOfThePoint) {
  List.push_back({{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}});
  TGLPolygonEditTool e(&List, 0, &Cam);
  e.Selected = true;
  std::vector<int> moved;
  e.OnVertexMoved = [&](int i) { moved.push_back(i); };
  Move(e, {10, 10, 2});
  EXPECT_EQ(Fb.Cursor, crToolMove);
  EXPECT_TRUE(Down(e, {10, 10, 2}, B::mbLeft, ssLeft));
  ASSERT_TRUE(e.Dragging());
  EXPECT_TRUE(Move(e, {20, 15, 2}, ssLeft));
  EXPECT_NEAR(List[0][2].x, 20, 0.25);
  EXPECT_NEAR(List[0][2].y, 15, 0.25);
  EXPECT_FLOAT_EQ(List[0][2].z, 2);
  // The fill follows on release.
  EXPECT_FLOAT_EQ(e.Fill()[2].x, 10);
  EXPECT_TRUE(Up(e, {20, 15, 2}, B::mbLeft));
  EXPECT_EQ(moved, std::vector<int>{2});
  EXPECT_NEAR(e.Fill()[2].x, 20, 0.25);
  // Drawn as a translucent fill (red while selected) under its outline; none while a polygon is being drawn.
  const auto fills = [&e] {
    std::vector<TToolOverlayShape> shapes;
    e.BuildOverlay(shapes);
    std::vector<TVector4f> out;
    for (const TToolOverlayShape& sh : shapes)
      if (sh.Fill.w > 0 && sh.Fill.w < 1) out.push_back(sh.Fill);  // the handles are opaque
    return out;
  };
  ASSERT_EQ(fills().size(), 1u);
  EXPECT_FLOAT_EQ(fills()[0].x, 1);
  EXPECT_FLOAT_EQ(fills()[0].w, 0.05f);
  e.StartDraw();
  EXPECT_TRUE(fills().empty());
}

TEST_F(PolygonEditFixture, DeletionNeverBelowThreePoints) {
  List.push_back({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  TGLPolygonEditTool e(&List, 0, &Cam);
  e.Selected = true;
  std::vector<int> deleted;
  e.OnVertexDeleted = [&](int i) { deleted.push_back(i); };
  Move(e, {10, 0, 0});
  EXPECT_EQ(Fb.Tooltip.size(), 2u);
  Down(e, {10, 0, 0}, B::mbRight, ssRight);
  ASSERT_EQ(List[0].size(), 3u);
  EXPECT_EQ(deleted, std::vector<int>{1});
  // Three points: the hover offers no deletion and a right click deletes nothing.
  Move(e, {10, 10, 0});
  EXPECT_EQ(Fb.Tooltip.size(), 1u);
  Down(e, {10, 10, 0}, B::mbRight, ssRight);
  EXPECT_EQ(List[0].size(), 3u);
  EXPECT_EQ(deleted.size(), 1u);
}

// The pick registry holds one entry per handle of the editor, follows a deletion and is left clean by it.
TEST_F(PolygonEditFixture, OnePickEntryPerHandle) {
  List.push_back({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  const int before = PickRegistry().Count();
  {
    TGLPolygonEditTool e(&List, 0, &Cam);
    EXPECT_EQ(PickRegistry().Count(), before + 4);
    for (int i = 0; i < 4; ++i) EXPECT_GE(PickRegistry().IdOf(&e, i), 0) << i;
    e.Selected = true;
    Move(e, {10, 0, 0});
    Down(e, {10, 0, 0}, B::mbRight, ssRight);
    ASSERT_EQ(List[0].size(), 3u);
    EXPECT_EQ(PickRegistry().Count(), before + 3);
    EXPECT_EQ(PickRegistry().IdOf(&e, 3), -1);
  }
  EXPECT_EQ(PickRegistry().Count(), before);
}

TEST_F(PolygonEditFixture, InsertionOnTheClosingEdgeAppends) {
  List.push_back({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  TGLPolygonEditTool e(&List, 0, &Cam);
  e.Selected = true;
  std::vector<int> added;
  e.OnVertexAdded = [&](int i) { added.push_back(i); };
  // 1 m (about 5 px) beside the closing edge x = 0, at a third of its length from its start (0, 10).
  EXPECT_TRUE(Move(e, {-1, 6.7f, 0}));
  EXPECT_EQ(e.NewVertexPos(), 4);
  EXPECT_NEAR(e.NewVertex().x, 0, 1e-4);
  EXPECT_NEAR(e.NewVertex().y, 6.7, 0.25);
  EXPECT_EQ(Fb.Cursor, crToolInsertPoint);
  EXPECT_TRUE(Down(e, {-1, 6.7f, 0}, B::mbLeft, ssLeft));
  ASSERT_EQ(List[0].size(), 5u);
  EXPECT_EQ(added, std::vector<int>{4});
  EXPECT_TRUE(e.Dragging());
  EXPECT_EQ(e.DraggedIndex(), 4);
  Move(e, {-3, 5, 0}, ssLeft);
  EXPECT_NEAR(List[0][4].x, -3, 0.25);
  Up(e, {-3, 5, 0}, B::mbLeft);
  // Far from every edge: no candidate, and a click neither inserts nor drags.
  EXPECT_FALSE(Move(e, {30, 30, 0}));
  EXPECT_EQ(e.NewVertexPos(), -1);
  EXPECT_FALSE(Down(e, {30, 30, 0}, B::mbLeft, ssLeft));
  EXPECT_EQ(List[0].size(), 5u);
  EXPECT_FALSE(e.Dragging());
}

TEST_F(PolygonEditFixture, SelectionByClickOnWholeMetres) {
  List.push_back({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  TGLPolygonEditTool e(&List, 0, &Cam);
  // 0.6 m outside rounds to 11: outside; 0.3 m outside rounds onto the edge: selected.
  EXPECT_FALSE(Down(e, {10.7f, 5, 0}, B::mbLeft, ssLeft));
  EXPECT_FALSE(e.Selected);
  // An unselected polygon ignores moves and releases.
  EXPECT_FALSE(Move(e, {10, 10, 0}));
  EXPECT_TRUE(Down(e, {10.3f, 5, 0}, B::mbLeft, ssLeft));
  EXPECT_TRUE(e.Selected);
}

struct GCRFixture : PolygonEditFixture {
  TShdScene Scene;
  TGCRTool Tool{&Scene, &Cam};
  int Changes = 0;
  GCRFixture() { Tool.OnChange = [this](TGCRTool&) { ++Changes; }; }
  bool ToolDown(TVector3f w, B b) {
    bool h = false;
    Tool.OnMouseDown(ToolMouseAt(Cam, w, b, b == B::mbLeft ? ssLeft : ssRight), h, Fb);
    return h;
  }
  void ToolMove(TVector3f w, TShiftState s = 0) {
    bool h = false;
    Tool.OnMouseMove(ToolMouseAt(Cam, w, B::mbNone, s), h, Fb);
  }
  void Draw(const std::vector<TVector3f>& pts) {
    Tool.StartDraw();
    for (const TVector3f& p : pts) {
      ToolMove(p);
      ToolDown(p, B::mbLeft);
    }
    ToolDown({0, 0, 0}, B::mbRight);
  }
};

TEST_F(GCRFixture, EmptySceneSelectsNothing) {
  Tool.Build();
  EXPECT_TRUE(Tool.Polys().empty());
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), -1);
  Tool.DeleteSelectedPoly();
  EXPECT_EQ(Changes, 0);
  // Every left press is taken, a right one passed on.
  EXPECT_TRUE(ToolDown({3, 3, 0}, B::mbLeft));
  EXPECT_FALSE(ToolDown({3, 3, 0}, B::mbRight));
  EXPECT_TRUE(Scene.GroundPoly.empty());
}

TEST_F(GCRFixture, DrawnPolygonKeptFromThreePoints) {
  Tool.Build();
  Draw({{0, 0, 0}, {10, 0, 0}});
  EXPECT_TRUE(Scene.GroundPoly.empty());
  EXPECT_TRUE(Tool.Polys().empty());
  EXPECT_EQ(Tool.SelectedPoly(), nullptr);
  EXPECT_EQ(Changes, 0);
  Draw({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  ASSERT_EQ(Scene.GroundPoly.size(), 1u);
  EXPECT_EQ(Scene.GroundPoly[0].size(), 3u);
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), 0);
  EXPECT_EQ(Changes, 1);
}

TEST_F(GCRFixture, EditorsFollowTheirPolygonsThroughGrowthAndDeletion) {
  const TVertexArray p0{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const TVertexArray p1{{20, 0, 0}, {30, 0, 0}, {30, 10, 0}};
  const TVertexArray p2{{40, 0, 0}, {50, 0, 0}, {50, 10, 0}};
  Scene.GroundPoly = {p0, p1};
  Scene.GroundPoly.shrink_to_fit();
  Tool.Build();
  ASSERT_EQ(Tool.GetSelectedPolyIndex(), 0);
  // Drawing a third polygon moves the scene's list; the first editor still drags its own polygon.
  Draw({p2[0], p2[1], p2[2]});
  ASSERT_EQ(Scene.GroundPoly.size(), 3u);
  Tool.SelectPoly(0);
  TGLPolygonEditTool& e0 = *Tool.Polys()[0];
  Down(e0, p0[1], B::mbLeft, ssLeft);
  Move(e0, {12, -2, 0}, ssLeft);
  Up(e0, {12, -2, 0}, B::mbLeft);
  EXPECT_NEAR(Scene.GroundPoly[0][1].x, 12, 0.25);
  // A click inside the third polygon selects it.
  ToolDown({48, 3, 0}, B::mbLeft);
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), 2);
  EXPECT_FALSE(Tool.Polys()[0]->Selected);
  Tool.SelectPoly(1);
  const int before = Changes;
  Tool.DeleteSelectedPoly();
  EXPECT_EQ(Changes, before + 1);
  ASSERT_EQ(Scene.GroundPoly.size(), 2u);
  EXPECT_NEAR(Scene.GroundPoly[1][0].x, 40, 0.25);
  ASSERT_EQ(Tool.Polys().size(), 2u);
  EXPECT_EQ(&Tool.Polys()[1]->Poly(), &Scene.GroundPoly[1]);
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), -1);
  Tool.SelectPoly(2);
  Tool.SelectPoly(-1);
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), -1);
  // An index of none changes nothing; the selection is let go on its own.
  Tool.SelectPoly(1);
  Tool.SelectPoly(-1);
  Tool.SelectPoly(2);
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), 1);
  Tool.SelectNone();
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), -1);
  EXPECT_FALSE(Tool.Polys()[1]->Selected);
}

TEST_F(GCRFixture, SwitchSceneKeepsExistingPolygons) {
  TShdScene other;
  other.GroundPoly = {{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}};
  Tool.SwitchScene(&other);
  ASSERT_EQ(Tool.Polys().size(), 1u);
  EXPECT_EQ(other.GroundPoly[0].size(), 3u);
  EXPECT_EQ(Tool.GetSelectedPolyIndex(), 0);
}

}  // namespace
}  // namespace tarvik
