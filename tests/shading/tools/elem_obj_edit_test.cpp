/*
 * Checks how a handle dragged on an elementary object becomes a change of its parameters.
 * ElemObjHandles tells which vertices carry a handle and whether it shows in a view,
 * ElemObjMoveVertex applies a target point to one of them, and ElemObjDragTo does the same from a
 * pointer position. The camera matters throughout: it decides which handles show and which
 * parameters a move may change, so the same vertex is tried under several views.
 */
#include <gtest/gtest.h>

#include "shading/elementary/elem_object.h"
#include "shading/tools/elem_obj_edit.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

// Looks level along -Y, so X and Z are seen face on and heights can be dragged.
TViewCamera ElemFrontCamera() {
  TViewCamera c;
  c.Position = {0, 100, 1};
  c.Target = {0, 0, 1};
  c.Orthogonal = true;
  return c;
}

// Looks level along +X, so Y and Z are seen face on.
TViewCamera ElemSideCamera() {
  TViewCamera c;
  c.Position = {-100, 0, 1};
  c.Target = {0, 0, 1};
  c.Orthogonal = true;
  return c;
}

// A camera left at its defaults. The tree test relies on it not counting as a side view.
const TViewCamera kElemPerspective{};

// False means either a hidden handle or no handle on that vertex; a test that must tell them apart
// has to look at the list itself.
bool ElemHandleVisible(const TShdElemObject& o, const TViewCamera& c, int vertex) {
  for (const TElemObjHandle& h : ElemObjHandles(o, c))
    if (h.Vertex == vertex) return h.Visible;
  return false;
}

TEST(ElemObjEdit, BoxSizesFromItsCornersNeverBelowOneCentimetre) {
  TShdElemObject box;
  box.SetKind(oeParallelepipede);
  const TViewCamera top = ToolTestTopCamera(), front = ElemFrontCamera();
  EXPECT_TRUE(ElemHandleVisible(box, top, 2));
  EXPECT_FALSE(ElemHandleVisible(box, top, 4));
  EXPECT_TRUE(ElemHandleVisible(box, front, 4));
  // The first two of the kind's parameters are its width and length.
  ASSERT_TRUE(ElemObjMoveVertex(box, 2, {4, 3, 0}, top));
  EXPECT_DOUBLE_EQ(box.GetWidth(), 4);
  EXPECT_DOUBLE_EQ(box.GetLength(), 3);
  EXPECT_DOUBLE_EQ(box.GetHeight(), 1);
  // Rebuilt, the corner stands where it was dragged.
  EXPECT_FLOAT_EQ(box.Vertices()[2].x, 4);
  EXPECT_FLOAT_EQ(box.Vertices()[2].y, 3);
  // Dragged past the box's origin, the corner does not turn the box over: -3 and -2 both stop at
  // 0.01.
  ASSERT_TRUE(ElemObjMoveVertex(box, 2, {-3, -2, 0}, top));
  EXPECT_DOUBLE_EQ(box.GetWidth(), 0.01);
  EXPECT_DOUBLE_EQ(box.GetLength(), 0.01);
  ASSERT_TRUE(ElemObjMoveVertex(box, 4, {0, 0, -2}, front));
  EXPECT_DOUBLE_EQ(box.GetHeight(), 0.01);
  ASSERT_TRUE(ElemObjMoveVertex(box, 4, {0, 0, 2.5f}, front));
  EXPECT_DOUBLE_EQ(box.GetHeight(), 2.5);
  // No handle on vertex 5.
  EXPECT_FALSE(ElemObjMoveVertex(box, 5, {1, 1, 1}, top));
}

TEST(ElemObjEdit, BoxDraggedByThePointer) {
  TShdElemObject box;
  box.SetKind(oeParallelepipede);
  box.DOrigine = TPoint3D(10, 5, 0);
  box.ConstruitObjet3D();
  TViewCamera top = ToolTestTopCamera();
  top.SceneScale = 10;
  // The corner taken to 3 x 2 m from the box's own origin, wherever the box stands.
  const TToolMouse m = ToolMouseAt(top, box.LocalToAbsolute({3, 2, 0}));
  ASSERT_TRUE(ElemObjDragTo(box, 2, top, m.X, m.Y));
  // With its origin at (10, 5), the box's corner is aimed at (13, 7) in the scene. A drag that
  // forgot to take the origin off would give a width of 13.
  EXPECT_NEAR(box.GetWidth(), 3, 0.03);
  EXPECT_NEAR(box.GetLength(), 2, 0.03);
  // Seen along the plane of a height handle, nothing is met: nothing changes.
  TViewCamera above = ToolTestTopCamera();
  above.Orthogonal = false;
  EXPECT_FALSE(ElemObjDragTo(box, 4, above, 320, 240));
  EXPECT_NEAR(box.GetHeight(), 1, 1e-12);
}

TEST(ElemObjEdit, TreeTrunkOnlyFromTheSide) {
  TShdElemObject tree;
  tree.SetKind(oeTree);
  const double height = tree.GetHeight(), diameter = tree.GetDiameter();
  // A copy, so the rebuild done by the first move does not shift the target of the second.
  const TVector3f v10 = tree.Vertices()[10];
  ASSERT_TRUE(ElemObjMoveVertex(tree, 10, {v10.x, 1.5f, v10.z + 1}, kElemPerspective));
  // The diameter is twice the target's distance from the axis: 2 x 1.5 = 3. The metre added to z
  // is ignored in this view.
  EXPECT_DOUBLE_EQ(tree.Param[6], 3.0);  // the lower crown's diameter
  EXPECT_DOUBLE_EQ(tree.GetHeight(), height);
  EXPECT_DOUBLE_EQ(tree.GetDiameter(), diameter);
  const TViewCamera side = ElemSideCamera();
  ASSERT_TRUE(ElemObjMoveVertex(tree, 10, {v10.x, 1.5f, v10.z + 1}, side));
  // The same target seen from the side now counts its z as well, one metre above the old vertex.
  EXPECT_NEAR(tree.GetHeight(), height + 1, 1e-5);
  EXPECT_FALSE(ElemHandleVisible(tree, ToolTestTopCamera(), 10));
}

TEST(ElemObjEdit, HandlesFollowTheViewAndTheSegmentCount) {
  TShdElemObject house;
  house.SetKind(oeHouse);
  EXPECT_FALSE(ElemHandleVisible(house, ElemFrontCamera(), 12));
  EXPECT_TRUE(ElemHandleVisible(house, ToolTestTopCamera(), 12));
  TShdElemObject sector;
  sector.SetKind(oePseudoCircleSector);
  ASSERT_EQ(ElemObjHandles(sector, ToolTestTopCamera())[1].Vertex, 9);
  sector.Param[3] = 12;
  sector.ConstruitObjet3D();
  // The second handle's vertex is the segment count plus one: 12 segments give 13, so the index
  // must be asked for again after a rebuild.
  EXPECT_EQ(ElemObjHandles(sector, ToolTestTopCamera())[1].Vertex, 13);
  TShdElemObject cable;
  cable.SetKind(oeCable);
  // An empty list, not merely hidden handles.
  EXPECT_TRUE(ElemObjHandles(cable, ToolTestTopCamera()).empty());
}

}  // namespace
}  // namespace tarvik
