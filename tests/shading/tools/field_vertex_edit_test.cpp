/*
 * Checks the editing of fields, extruded polygons and grounds by their vertices. A move on a field
 * or an extruded polygon takes a vertex number and a target in scene coordinates, turns it back
 * into the object's own origin, sizes or outline points, and leaves the object rebuilt, so the
 * tests read the new vertices at once. Inserting a point into an outline differs: its position is
 * given in the object's own frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shading/elementary/extruded_polygon.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/ground/ground_object.h"
#include "shading/tools/field_vertex_edit.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

// Inclination and azimuth are held in radians.
constexpr double kFveDeg = M_PI / 180;

void ExpectSame(TVector3f a, TVector3f b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(FieldVertexEdit, EditedRectangleMovedByItsOriginAndSizedByItsOppositeCorner) {
  TShdRectField f;
  f.SetRectangles(3);
  f.DInclin = 20 * kFveDeg;
  f.DAzimut = 30 * kFveDeg;
  f.DOrigine = TPoint3D(5, 2, 1);
  f.NoRectEdited = 2;
  f.ConstruitObjet3D();
  // NoRectEdited counts from 1 while XOrig, LongA and LargA count from 0. With four vertices a
  // rectangle, the second one owns 4 to 7: its origin corner is 4 and the opposite one 6.
  ASSERT_EQ(RectFieldHandleVertices(f), (std::vector<int>{4, 6}));
  const double x = f.XOrig[1], l = f.LongA[1], w = f.LargA[1];
  TVertexArray v = f.VerticesAbsolute();
  // Dropped where they stand, the handles change nothing.
  ASSERT_TRUE(RectFieldMoveVertex(f, 6, v[6]));
  EXPECT_NEAR(f.LongA[1], l, 1e-4);
  EXPECT_NEAR(f.LargA[1], w, 1e-4);
  // Half a metre further along each edge from the origin corner.
  ASSERT_TRUE(RectFieldMoveVertex(f, 6, ToolTestAlong(v[5], v[6], VectorLength3f(v[6] - v[5]) + 0.5)));
  // The edge 5-6 runs along the width, so a target further along it changes LargA alone.
  EXPECT_NEAR(f.LargA[1], w + 0.5, 1e-4);
  EXPECT_NEAR(f.LongA[1], l, 1e-4);
  EXPECT_NEAR(f.XOrig[1], x, 1e-9);
  // Past the origin corner: 0.1 m each way.
  v = f.VerticesAbsolute();
  // The opposite corner mirrored through the origin corner asks for negative sizes both ways.
  ASSERT_TRUE(RectFieldMoveVertex(f, 6, v[4] + (v[4] - v[6])));
  EXPECT_NEAR(f.LongA[1], 0.1, 1e-9);
  EXPECT_NEAR(f.LargA[1], 0.1, 1e-9);
  // The origin corner moves the rectangle, its size kept; the other rectangles stay.
  v = f.VerticesAbsolute();
  // The edge is only 0.1 m long by now, so the target lies well beyond vertex 5, still in the
  // field's plane.
  const TVector3f target = ToolTestAlong(v[4], v[5], 2);
  ASSERT_TRUE(RectFieldMoveVertex(f, 4, target));
  ExpectSame(f.VerticesAbsolute()[4], target);
  EXPECT_NEAR(f.LongA[1], 0.1, 1e-9);
  EXPECT_NEAR(f.XOrig[0], 0, 1e-9);
  EXPECT_FALSE(RectFieldMoveVertex(f, 5, target));
}

TEST(FieldVertexEdit, PolygonalFieldPointsFollowAndInsertWhereShown) {
  TShdPolyField f;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 4.0}, {0.0, 4.0}}) f.Sommets2D.AddXY(x, y);
  f.DInclin = 25 * kFveDeg;
  f.DOrigine = TPoint3D(-3, 7, 2);
  f.ConstruitObjet3D();
  const TVertexArray v = f.VerticesAbsolute();
  // Taken on an edge, the target lies in the tilted plane of the field and can be reached exactly.
  const TVector3f target = ToolTestAlong(v[1], v[2], 1.5);
  ASSERT_TRUE(PolyFieldMoveVertex(f, 2, target));
  ExpectSame(f.VerticesAbsolute()[2], target);
  // A point inserted at the middle of the edge 0-1 lands there.
  const TVector3f mid = (f.Vertices()[0] + f.Vertices()[1]) * 0.5f;
  EXPECT_EQ(OutlineInsertPoint(f, 1, mid), 1);
  ASSERT_EQ(f.Sommets2D.Count(), 5);
  ExpectSame(f.Vertices()[1], mid);
  // Past the end: appended.
  EXPECT_EQ(OutlineInsertPoint(f, 9, mid), 5);
  // From six points, three deletions leave a triangle, and the fourth is refused.
  EXPECT_TRUE(OutlineDeletePoint(f, 5));
  EXPECT_TRUE(OutlineDeletePoint(f, 1));
  EXPECT_TRUE(OutlineDeletePoint(f, 0));
  EXPECT_FALSE(OutlineDeletePoint(f, 0));
  EXPECT_EQ(f.Sommets2D.Count(), 3);
}

TEST(FieldVertexEdit, ExtrudedPolygonHeightHandleAndInsertion) {
  TShdExtrudedPolygon e;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {5.0, 2.0}, {4.0, 3.0}, {0.0, 3.0}}) e.PolyPoints.AddXY(x, y);
  e.Height = 2;
  e.DOrigine = TPoint3D(10, 0, 0);
  e.ConstruitObjet3D();
  ASSERT_EQ(OutlineCount(e), 5);
  // The sixth handle (the top face's first vertex) sets the height only.
  ASSERT_TRUE(ExtrudedPolyMoveVertex(e, 5, {12, 1, 3.5f}));
  EXPECT_DOUBLE_EQ(e.Height, 3.5);
  // The handle's x and y, 12 and 1, are ignored. P counts from 1, so P(1) is vertex 0 and P(3)
  // below is vertex 2.
  EXPECT_DOUBLE_EQ(e.PolyPoints.P(1)->X, 0);
  ASSERT_TRUE(ExtrudedPolyMoveVertex(e, 2, {16, 2.5f, 0}));
  // The scene's x of 16 less the origin's 10.
  EXPECT_NEAR(e.PolyPoints.P(3)->X, 6, 1e-6);
  EXPECT_NEAR(e.PolyPoints.P(3)->Y, 2.5, 1e-6);
  const TVector3f mid = (e.Vertices()[3] + e.Vertices()[4]) * 0.5f;
  EXPECT_EQ(OutlineInsertPoint(e, 4, mid), 4);
  ExpectSame(e.Vertices()[4], mid);
}

TEST(FieldVertexEdit, GroundVertexMovesFlatAndShowsItsSelection) {
  TShdGroundObject g;
  ASSERT_TRUE(g.Generate(10, 10, 2, 2));
  const TVector3f v4 = g.Vertices()[4];
  ASSERT_TRUE(GroundMoveVertex(g, 4, {v4.x + 1, v4.y - 1, v4.z + 5}));
  EXPECT_FLOAT_EQ(g.Vertices()[4].x, v4.x + 1);
  // The target's extra 5 m of height is dropped: the ground keeps its relief.
  EXPECT_FLOAT_EQ(g.Vertices()[4].z, v4.z);
  EXPECT_FALSE(GroundMoveVertex(g, 99, {0, 0, 0}));
  // Being listed is not enough to show red: vertex 2, with 40, stays blue like vertex 3, which is
  // not listed.
  g.SelectedVertices = {{1, 101}, {2, 40}};
  EXPECT_EQ(GroundHandleColor(g, 1).x, 1);
  EXPECT_EQ(GroundHandleColor(g, 2).z, 1);
  EXPECT_EQ(GroundHandleColor(g, 3).z, 1);
}

}  // namespace
}  // namespace tarvik
