/*
 * Tests the ray, segment and triangle queries on small figures whose answers can be worked out by
 * hand. Named case tables cover the ordinary situations together with touching, parallel and
 * degenerate input. The segment and triangle queries are also run with their arguments swapped,
 * since the answer must not depend on which figure comes first.
 */
#include "geometry/space_queries.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvik {
namespace {

// The parameter t counts lengths of the direction vector, not metres: 8 m down with a vector of
// length 4 gives t = 2. Both faces of the triangle can be hit and its edge belongs to it, while a
// ray lying in the plane is a miss.
TEST(SpaceQueries, RayAgainstTriangle) {
  // Unit right triangle in the plane z = 2; rays straight down from z = 10.
  const TVector3f v0{0, 0, 2}, v1{1, 0, 2}, v2{0, 1, 2};
  struct Case {
    const char* name;
    TVector3f start, dir;
    bool hit;
    double t;
  };
  const Case cases[] = {
      {"inside", {0.25f, 0.25f, 10}, {0, 0, -1}, true, 8.0},
      {"inside, long vector", {0.25f, 0.25f, 10}, {0, 0, -4}, true, 2.0},
      {"on the hypotenuse", {0.5f, 0.5f, 10}, {0, 0, -1}, true, 8.0},
      {"beyond the hypotenuse", {0.6f, 0.6f, 10}, {0, 0, -1}, false, 0},
      {"pointing away", {0.25f, 0.25f, 10}, {0, 0, 1}, false, 0},
      {"from below, back face", {0.25f, 0.25f, -3}, {0, 0, 1}, true, 5.0},
      {"in the plane", {-1, 0.2f, 2}, {1, 0, 0}, false, 0},
  };
  for (const auto& c : cases) {
    TVector3f p{};
    double t = -1;
    EXPECT_EQ(RayTriangleIntersect(c.start, c.dir, v0, v1, v2, p, t), c.hit) << c.name;
    // The point and t are compared for hits alone; a miss promises nothing about them here.
    if (c.hit) {
      EXPECT_NEAR(t, c.t, 1e-6) << c.name;
      EXPECT_NEAR(p.z, 2.0, 1e-6) << c.name;
    }
  }
  TVector3f p{};
  double t = 0;
  EXPECT_FALSE(RayTriangleIntersect({0, 0, 5}, {0, 0, -1}, v0, v0, v2, p, t)) << "degenerate triangle";
}

// The arguments are the ray's start and direction, then a point of the plane and its normal. The
// start at z = 10 comes down to z = 3 with x unchanged.
TEST(SpaceQueries, RayAgainstPlane) {
  TVector3f p{};
  ASSERT_TRUE(RayPlaneIntersect({1, 2, 10}, {0, 0, -2}, {0, 0, 3}, {0, 0, 1}, p));
  EXPECT_FLOAT_EQ(p.z, 3.0f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  // A 45 degree plane x + z = 4 met by a horizontal ray along x at z = 1: x = 3.
  ASSERT_TRUE(RayPlaneIntersect({0, 0, 1}, {1, 0, 0}, {4, 0, 0}, {0.70710678f, 0, 0.70710678f}, p));
  EXPECT_NEAR(p.x, 3.0, 1e-5);
  EXPECT_FALSE(RayPlaneIntersect({0, 0, 1}, {1, 0, 0}, {0, 0, 3}, {0, 0, 1}, p)) << "parallel";
}

TEST(SpaceQueries, PointToRayAndSegmentToSegment) {
  // A ray along +X from the origin: a point above it at x = 5 is 3 away; a point behind the start is measured to
  // the start (3-4-5).
  EXPECT_NEAR(PointRayDistance({5, 0, 3}, {0, 0, 0}, {2, 0, 0}), 3.0, 1e-9);
  EXPECT_NEAR(PointRayDistance({-3, 4, 0}, {0, 0, 0}, {1, 0, 0}), 5.0, 1e-9);
  // A zero direction reduces the ray to its start, 1 below the point.
  EXPECT_NEAR(PointRayDistance({1, 1, 1}, {1, 1, 0}, {0, 0, 0}), 1.0, 1e-9);

  struct Case {
    const char* name;
    TVector3f a0, a1, b0, b1;
    double d;
  };
  // Zero-length segments count as points, so the last two rows must not divide by a squared length
  // of zero.
  const Case cases[] = {
      {"skew, crossing above", {0, -1, 0}, {0, 1, 0}, {-1, 0, 2}, {1, 0, 2}, 2.0},
      {"parallel, offset", {0, 0, 0}, {4, 0, 0}, {1, 3, 0}, {2, 3, 0}, 3.0},
      {"colinear, gap", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, 2.0},
      {"end to end, 3-4-5", {0, 0, 0}, {-1, 0, 0}, {3, 4, 0}, {3, 9, 0}, 5.0},
      {"crossing", {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, 0.0},
      {"point and segment", {2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {4, 0, 0}, 2.0},
      {"two points", {0, 0, 0}, {0, 0, 0}, {0, 0, 7}, {0, 0, 7}, 7.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(SegmentSegmentDistance(c.a0, c.a1, c.b0, c.b1), c.d, 1e-6) << c.name;
    // Besides exchanging the segments, this runs b from its other end.
    EXPECT_NEAR(SegmentSegmentDistance(c.b1, c.b0, c.a0, c.a1), c.d, 1e-6) << c.name << " (swapped)";
  }
}

// Touching counts as overlap, in space and within a common plane. The degenerate row gives 0 even
// though its line pierces the triangle at (0.5, 0.5, 0), because a triangle without area overlaps
// nothing.
TEST(SpaceQueries, TrianglesOverlap) {
  const TVector3f a0{0, 0, 0}, a1{2, 0, 0}, a2{0, 2, 0};
  struct Case {
    const char* name;
    TVector3f b0, b1, b2;
    int expected;
  };
  const Case cases[] = {
      {"vertical triangle piercing the middle", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {1.0f, 0.2f, 1}, 1},
      {"vertical triangle beside it", {3, 0.5f, -1}, {3, 0.5f, 1}, {3.5f, 0.2f, 1}, 0},
      {"wholly above", {0, 0, 1}, {2, 0, 1}, {0, 2, 2}, 0},
      {"standing on an edge (touching)", {0.5f, 0, 0}, {1.5f, 0, 0}, {1, 0, 1}, 1},
      {"crossing the plane outside the triangle", {1.5f, 1.5f, -1}, {1.5f, 1.5f, 1}, {3, 3, 0}, 0},
      {"coplanar, overlapping", {1, 1, 0}, {-1, 0.5f, 0}, {0.5f, -1, 0}, 1},
      {"coplanar, one inside the other", {0.2f, 0.2f, 0}, {0.6f, 0.2f, 0}, {0.2f, 0.6f, 0}, 1},
      {"coplanar, apart", {3, 3, 0}, {4, 3, 0}, {3, 4, 0}, 0},
      {"coplanar, sharing a vertex", {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, 1},
      {"degenerate", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrianglesOverlap(a0, a1, a2, c.b0, c.b1, c.b2), c.expected) << c.name;
    // Exchanging a1 and a2 reverses the winding of that triangle, so the result must not depend on
    // the side its normal points to.
    EXPECT_EQ(TrianglesOverlap(c.b2, c.b0, c.b1, a0, a2, a1), c.expected) << c.name << " (swapped, reordered)";
  }
}

}  // namespace
}  // namespace tarvik
