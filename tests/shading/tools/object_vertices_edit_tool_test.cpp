#include <gtest/gtest.h>

#include "shading/elementary/elem_object.h"
#include "shading/fields/poly_field.h"
#include "shading/ground/ground_object.h"
#include "shading/tools/field_vertex_edit.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

using B = TToolMouseButton;

struct VerticesToolFixture : ::testing::Test {
  TViewCamera Cam = [] {
    TViewCamera c = ToolTestTopCamera();
    c.SceneScale = 5;  // 24 pixels a metre
    return c;
  }();
  TToolFeedback Fb;
  bool Down(TGLObjectVerticesEditTool& t, TVector3f w, B b, TShiftState s = 0) {
    bool h = false;
    Fb = {};
    t.OnMouseDown(ToolMouseAt(Cam, w, b, s | (b == B::mbLeft ? ssLeft : ssRight)), h, Fb);
    return h;
  }
  bool Move(TGLObjectVerticesEditTool& t, TVector3f w, TShiftState s = 0) {
    bool h = false;
    Fb = {};
    t.OnMouseMove(ToolMouseAt(Cam, w, B::mbNone, s), h, Fb);
    return h;
  }
  bool Up(TGLObjectVerticesEditTool& t, TVector3f w) {
    bool h = false;
    t.OnMouseUp(ToolMouseAt(Cam, w, B::mbLeft), h, Fb);
    return h;
  }
};

TEST_F(VerticesToolFixture, BoxCornerDraggedFromItsHandle) {
  TShdElemObject box;
  box.SetKind(oeParallelepipede);
  TGLElemObjEditTool tool(&box, &Cam);
  std::vector<int> moved;
  tool.OnVertexMoved = [&](int v) { moved.push_back(v); };
  // The dialogs redraw and refresh their fields from the object while it moves: they find it moved already.
  double widthWhileMoving = 0;
  tool.OnVertexMoving = [&](int) { widthWhileMoving = box.GetWidth(); };
  const TVector3f corner = box.LocalToAbsolute(box.Vertices()[2]);
  EXPECT_TRUE(Move(tool, corner));
  EXPECT_EQ(Fb.Cursor, crToolMove);
  ASSERT_TRUE(Down(tool, corner, B::mbLeft));
  ASSERT_TRUE(tool.Dragging());
  EXPECT_TRUE(Move(tool, {3, 2, 0}, ssLeft));
  EXPECT_NEAR(widthWhileMoving, 3, 0.05);
  EXPECT_TRUE(Up(tool, {3, 2, 0}));
  EXPECT_NEAR(box.GetWidth(), 3, 0.05);
  EXPECT_NEAR(box.GetLength(), 2, 0.05);
  EXPECT_EQ(moved, std::vector<int>{2});
}

TEST_F(VerticesToolFixture, PolygonalFieldPointInsertedOnAnEdgeThenDeleted) {
  TShdPolyField f;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 4.0}, {0.0, 4.0}}) f.Sommets2D.AddXY(x, y);
  f.DInclin = 0;
  f.ConstruitObjet3D();
  TGLPolyFieldEditTool tool(&f, &Cam);
  ASSERT_EQ(tool.Handles().size(), 4u);
  tool.OnVertexDeleted = [&](int v) { OutlineDeletePoint(f, v); };
  std::vector<int> added;
  tool.OnVertexAdded = [&](int pos) { added.push_back(pos); };
  // Half a metre beside the edge from point 1 to point 2, a quarter along it.
  const TVertexArray& v = f.Vertices();
  const TVector3f p1 = f.LocalToAbsolute(v[1]), p2 = f.LocalToAbsolute(v[2]);
  const TVector3f along = p1 + (p2 - p1) * 0.25f;
  const TVector3f beside = along + CrossProduct3f(p2 - p1, {0, 0, 1}) * (0.5f / static_cast<float>(VectorLength3f(p2 - p1)));
  ASSERT_TRUE(Move(tool, beside));
  ASSERT_EQ(tool.NewVertexPos(), 2);
  EXPECT_EQ(Fb.Cursor, crToolInsertPoint);
  ASSERT_TRUE(Down(tool, beside, B::mbLeft));
  ASSERT_EQ(f.Sommets2D.Count(), 5);
  EXPECT_EQ(added, std::vector<int>{2});
  EXPECT_NEAR(VectorLength3f(f.LocalToAbsolute(f.Vertices()[2]) - along), 0, 0.05);
  ASSERT_TRUE(tool.Dragging());
  const TVector3f target{8, 1, 0};
  Move(tool, target, ssLeft);
  Up(tool, target);
  EXPECT_NEAR(VectorLength3f(f.LocalToAbsolute(f.Vertices()[2]) - target), 0, 0.05);
  ASSERT_EQ(tool.Handles().size(), 5u);
  // A right click on a handle asks its deletion.
  EXPECT_TRUE(Down(tool, target, B::mbRight));
  EXPECT_EQ(f.Sommets2D.Count(), 4);
  EXPECT_EQ(tool.Handles().size(), 4u);
  // Far from every edge and handle: nothing offered, nothing inserted.
  EXPECT_FALSE(Move(tool, {30, 30, 0}));
  EXPECT_FALSE(Down(tool, {30, 30, 0}, B::mbLeft));
  EXPECT_EQ(f.Sommets2D.Count(), 4);
}

// The rows tell the vertex as the object holds it, in its own frame, not where the scene places it.
TEST_F(VerticesToolFixture, CoordinateRowsInTheObjectsFrameOffTheOrigin) {
  TShdPolyField f;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 4.0}, {0.0, 4.0}}) f.Sommets2D.AddXY(x, y);
  f.DInclin = 0;
  f.DOrigine = {7, -3, 1};
  f.ConstruitObjet3D();
  TGLPolyFieldEditTool tool(&f, &Cam);
  const TVector3f p1 = f.LocalToAbsolute(f.Vertices()[1]), p2 = f.LocalToAbsolute(f.Vertices()[2]);
  const TVector3f beside = p1 + (p2 - p1) * 0.5f + CrossProduct3f(p2 - p1, {0, 0, 1}) * (0.5f / static_cast<float>(VectorLength3f(p2 - p1)));
  ASSERT_TRUE(Move(tool, beside));
  ASSERT_EQ(Fb.Tooltip.size(), 2u);
  EXPECT_EQ(Fb.Tooltip[1].Caption, ToolCoordRow(tool.NewVertex(), true));
  EXPECT_NE(Fb.Tooltip[1].Caption, ToolCoordRow(f.LocalToAbsolute(tool.NewVertex()), true));
  ASSERT_TRUE(Down(tool, beside, B::mbLeft));
  Move(tool, beside + TVector3f{1, 0, 0}, ssLeft);
  ASSERT_EQ(Fb.Tooltip.size(), 1u);
  const TVector3f dragged = f.Vertices()[2];
  EXPECT_EQ(Fb.Tooltip[0].Caption, ToolCoordRow(dragged, false));
  EXPECT_NE(Fb.Tooltip[0].Caption, ToolCoordRow(f.LocalToAbsolute(dragged), false));
}

TEST_F(VerticesToolFixture, GroundVerticesChosenByClickRectangleAndLasso) {
  TShdGroundObject g;
  ASSERT_TRUE(g.Generate(10, 10, 2, 2));
  TGLGroundVerticesEditTool tool(&g, &Cam);
  int changes = 0;
  tool.OnSelectionChanged = [&](TGLObjectVerticesEditTool&) { ++changes; };
  const TVector3f v0 = g.LocalToAbsolute(g.Vertices()[0]), v1 = g.LocalToAbsolute(g.Vertices()[1]);
  Down(tool, v0, B::mbLeft);
  EXPECT_EQ(g.SelectedVertices, (std::map<int32_t, double>{{0, 101}}));
  Down(tool, v1, B::mbLeft, ssShift);
  EXPECT_EQ(g.SelectedVertices.size(), 2u);
  Down(tool, v0, B::mbLeft, ssCtrl);
  EXPECT_EQ(g.SelectedVertices, (std::map<int32_t, double>{{1, 101}}));
  tool.Update();
  EXPECT_EQ(tool.FindHandle(1)->Color.x, 1);
  EXPECT_EQ(tool.FindHandle(0)->Color.z, 1);
  // Held with a graded weight, a handle keeps its state: chosen stays red, not chosen stays blue.
  g.SelectedVertices = {{1, 60}, {0, 60}};
  tool.Update();
  EXPECT_EQ(tool.FindHandle(1)->Color.x, 1);
  EXPECT_EQ(tool.FindHandle(0)->Color.z, 1);
  g.SelectedVertices = {{1, 101}};
  // A plain click on nothing empties the choice.
  Down(tool, {40, 40, 0}, B::mbLeft);
  EXPECT_TRUE(g.SelectedVertices.empty());
  EXPECT_EQ(changes, 4);
  // Even on an empty choice a plain click tells that the choice was emptied.
  Down(tool, {40, 40, 0}, B::mbLeft);
  EXPECT_EQ(changes, 5);
  // A rectangle round every vertex, then Ctrl drops the directly chosen ones, not the graded.
  tool.RectangleSelect({0, 0, Cam.Width, Cam.Height}, 0);
  EXPECT_EQ(static_cast<int>(g.SelectedVertices.size()), g.NVertices());
  g.SelectedVertices[4] = 30;
  tool.RectangleSelect({0, 0, Cam.Width, Cam.Height}, ssCtrl);
  EXPECT_EQ(g.SelectedVertices, (std::map<int32_t, double>{{4, 30}}));
  // A lasso with Ctrl drops whatever weight.
  const double w = Cam.Width + 10, h = Cam.Height + 10;
  tool.LassoSelect({{-10, -10}, {w, -10}, {w, h}, {-10, h}}, ssCtrl);
  EXPECT_TRUE(g.SelectedVertices.empty());
}

}  // namespace
}  // namespace tarvik
