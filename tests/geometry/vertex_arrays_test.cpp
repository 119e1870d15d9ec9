#include "geometry/vertex_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvik {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectVertex(TVector3f v, double x, double y, double z, double tol = 1e-5) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

TEST(VertexRotations, QuarterTurnsAboutEachAxis) {
  TVector3f v{1, 2, 3};
  RotateVertexAroundZ(v, kPi / 2);  // clockwise seen from +Z: +X goes to -Y
  ExpectVertex(v, 2, -1, 3);
  v = {1, 2, 3};
  RotateVertexAroundX(v, kPi / 2);
  ExpectVertex(v, 1, 3, -2);
  v = {1, 2, 3};
  RotateVertexAroundY(v, kPi / 2);
  ExpectVertex(v, 3, 2, -1);
  v = {1, 2, 3};
  RotateVertexAroundZ(v, kPi);
  ExpectVertex(v, -1, -2, 3);
}

TEST(VertexRotations, AboutACentreAndAzimTilt) {
  TVertexArray a{{2, 1, 0}, {1, 1, 5}};
  RotateVerticesAroundZAt(a, {1, 1, 0}, kPi / 2);
  ExpectVertex(a[0], 1, 0, 0);
  ExpectVertex(a[1], 1, 1, 5);  // the centre itself does not move

  // Azimuth only equals the Z turn; tilt only turns (y, z) by +t.
  TVector3f v{1, 0, 0};
  RotateVertexAzimTilt(v, kPi / 2, 0);
  ExpectVertex(v, 0, -1, 0);
  v = {0, 1, 0};
  RotateVertexAzimTilt(v, 0, kPi / 2);
  ExpectVertex(v, 0, 0, 1);
}

TEST(VertexAngles, AzimuthFromNorthTowardsEast) {
  EXPECT_NEAR(VectorAzimuth3f({0, 1, 0}), 0.0, 1e-9);
  EXPECT_NEAR(VectorAzimuth3f({1, 0, 0}), kPi / 2, 1e-7);
  EXPECT_NEAR(VectorAzimuth3f({0, -1, 0}), kPi, 1e-7);
  EXPECT_NEAR(VectorAzimuth3f({-1, 0, 0}), 3 * kPi / 2, 1e-7);
  EXPECT_NEAR(VectorAzimuth3f({-1, 1, 0}), 7 * kPi / 4, 1e-7);
  EXPECT_EQ(VectorAzimuth3f({0, 0, 1}), 0.0);
  EXPECT_NEAR(VectorZenith3f({0, 0, 2}), kPi / 2, 1e-7);
  EXPECT_NEAR(VectorZenith3f({1, 0, 1}), kPi / 4, 1e-7);
  EXPECT_EQ(VectorZenith3f({0, 0, 0}), 0.0);
}

TEST(VertexAngles, ModesOfVertexAngleDeg) {
  const TVector3f b{0, 0, 0}, east{1, 0, 0}, northWest{-1, 1, 0}, southWest{-1, -1, 0};
  // 135 degrees counter-clockwise from east to north-west; 225 to south-west.
  EXPECT_NEAR(VertexAngleDeg(east, b, northWest, 0), 45.0, 1e-4);
  EXPECT_NEAR(VertexAngleDeg(east, b, northWest, 1), 135.0, 1e-4);
  EXPECT_NEAR(VertexAngleDeg(east, b, southWest, 2), -135.0, 1e-4);
  EXPECT_NEAR(VertexAngleDeg(east, b, southWest, 3), 225.0, 1e-4);
  EXPECT_NEAR(VertexAngleDeg(east, b, northWest, 3), 135.0, 1e-4);
  EXPECT_EQ(VertexAngleDeg(b, b, east, 1), 0.0);
}

TEST(PolygonMeasures, AreasAndNormals) {
  // 4 x 3 rectangle, clockwise: the XY area is positive either way.
  const TVertexArray rect{{0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}};
  EXPECT_NEAR(PolygonAreaXY(rect), 12.0, 1e-9);
  ExpectVertex(PolygonNormal(rect), 0, 0, -1);
  // Right triangle with legs 3 and 4, closing vertex repeated.
  EXPECT_NEAR(PolygonAreaXY({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {0, 0, 0}}), 6.0, 1e-9);
  EXPECT_EQ(PolygonAreaXY({}), 0.0);

  // A 2 x 2 square in the vertical plane x = 1: no horizontal area, true area 4.
  const TVertexArray wall{{1, 0, 0}, {1, 2, 0}, {1, 2, 2}, {1, 0, 2}};
  EXPECT_NEAR(PolygonAreaXY(wall), 0.0, 1e-9);
  ExpectVertex(PolygonNormal(wall), 1, 0, 0);
  EXPECT_NEAR(PolygonArea3D(wall), 4.0, 1e-4);
  // A 2 x 2 square tilted 30 degrees about the X axis.
  const float c = float(std::cos(kPi / 6)), s = float(std::sin(kPi / 6));
  const TVertexArray tilted{{0, 0, 0}, {2, 0, 0}, {2, 2 * c, 2 * s}, {0, 2 * c, 2 * s}};
  EXPECT_NEAR(PolygonArea3D(tilted), 4.0, 1e-4);
  EXPECT_NEAR(PolygonAreaXY(tilted), 4.0 * c, 1e-4);

  ExpectVertex(PolygonNormal({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}), 0, 0, 0);
}

TEST(VertexIntersections, SegmentAgainstPlane) {
  const TVector3f c{0, 0, 1}, n{0, 0, 1};  // plane z = 1
  TVector3f i;
  ASSERT_TRUE(IntersectSegmentPlane3f({1, 2, 0}, {3, 2, 4}, c, n, i));
  ExpectVertex(i, 1.5, 2, 1);
  ASSERT_TRUE(IntersectSegmentPlane3f({5, 5, 1}, {3, 2, 4}, c, n, i));
  ExpectVertex(i, 5, 5, 1);  // an end on the plane
  EXPECT_FALSE(IntersectSegmentPlane3f({0, 0, 2}, {1, 1, 3}, c, n, i));  // both above
  EXPECT_FALSE(IntersectSegmentPlane3f({0, 0, 2}, {1, 1, 2}, c, n, i));  // parallel
}

TEST(VertexIntersections, Segments2D) {
  TVector3f p;
  ASSERT_TRUE(IntersectSegments2D({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, p));
  ExpectVertex(p, 1, 1, 0);
  ASSERT_TRUE(IntersectSegments2D({0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}, p));  // touching at an end
  ExpectVertex(p, 2, 0, 0);
  EXPECT_FALSE(IntersectSegments2D({0, 0, 0}, {0.5f, 0.5f, 0}, {0, 2, 0}, {2, 0, 0}, p));  // lines meet beyond AB
  EXPECT_FALSE(IntersectSegments2D({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, p));  // parallel
  EXPECT_FALSE(IntersectSegments2D({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, p));  // colinear overlap
}

TEST(VertexSets, MatchingAndRings) {
  EXPECT_TRUE(SameVertexSet({{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0.005f}, {0, 0, 0}}, 0.01));
  // Each vertex of the second must be matched by a distinct one.
  EXPECT_FALSE(SameVertexSet({{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, 0.01));
  TEdge e1, e2;
  e1.A = {0, 0, 0};
  e1.B = {1, 0, 0};
  e2.A = e1.B;
  e2.B = e1.A;
  EXPECT_TRUE(SameEdge(e1, e2, 0.0));

  auto edge = [](int a, int b) {
    TEdge e;
    e.AObjIndex = a;
    e.BObjIndex = b;
    return e;
  };
  const std::vector<TEdge> tri{edge(0, 1), edge(1, 2), edge(2, 0), edge(2, 3)};
  EXPECT_TRUE(IsEdgeRing(tri, {0, 1, 2}));
  EXPECT_FALSE(IsEdgeRing(tri, {0, 1}));
  EXPECT_FALSE(IsEdgeRing(tri, {}));

  const TAABB a{{0, 0, 0}, {1, 1, 1}}, b{{1.5f, 0, 0}, {2, 1, 1}};
  EXPECT_TRUE(AABB2DOverlap(a, b, 0.5));  // a gap equal to the margin still counts
  EXPECT_FALSE(AABB2DOverlap(a, b, 0.4));
  const TAABB box = VerticesAABB({{1, -2, 3}, {-1, 5, 0}});
  ExpectVertex(box.Min, -1, -2, 0);
  ExpectVertex(box.Max, 1, 5, 3);
  ExpectVertex(VerticesBarycenter({{0, 0, 0}, {2, 4, 6}}), 1, 2, 3);
}

TEST(VertexText, Format) {
  EXPECT_EQ(VertexToStr({1.5f, -2, 0.25f}, 6, 2), "X =   1.50, Y =  -2.00, Z =   0.25");
}

}  // namespace
}  // namespace tarvik
