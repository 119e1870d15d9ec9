#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "shading/ground/delaunay.h"

namespace tarvik {
namespace {

// Twice the signed area of a triangle of the mesh (negative: clockwise with y upward).
double DelaunaySignedArea2(const TDelaunay& d, const dTriangle& t) {
  const dVertex &a = d.Vertex[size_t(t.vv0)], &b = d.Vertex[size_t(t.vv1)], &c = d.Vertex[size_t(t.vv2)];
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// No point of the mesh lies strictly inside the circumcircle of any triangle (the Delaunay property), checked
// against a circle computed here, not the cached one.
void DelaunayExpectEmptyCircles(const TDelaunay& d, const char* what) {
  for (const dTriangle& t : d.Triangle) {
    const dVertex &a = d.Vertex[size_t(t.vv0)], &b = d.Vertex[size_t(t.vv1)], &c = d.Vertex[size_t(t.vv2)];
    const double D = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double ux = ((a.x * a.x + a.y * a.y) * (b.y - c.y) + (b.x * b.x + b.y * b.y) * (c.y - a.y) +
                       (c.x * c.x + c.y * c.y) * (a.y - b.y)) / D;
    const double uy = ((a.x * a.x + a.y * a.y) * (c.x - b.x) + (b.x * b.x + b.y * b.y) * (a.x - c.x) +
                       (c.x * c.x + c.y * c.y) * (b.x - a.x)) / D;
    const double r2 = (a.x - ux) * (a.x - ux) + (a.y - uy) * (a.y - uy);
    for (const dVertex& p : d.Vertex) {
      const double d2 = (p.x - ux) * (p.x - ux) + (p.y - uy) * (p.y - uy);
      ASSERT_GE(d2, r2 * (1 - 1e-9)) << what << ": point " << p.n << " inside a circumcircle";
    }
  }
}

TEST(Delaunay, OneTriangleMapsBackToTheCallersNumbers) {
  TDelaunay d;
  d.AddPoint(0, 0, 7);
  d.AddPoint(10, 0, 8);
  d.AddPoint(5, 10, 9);
  ASSERT_TRUE(d.Mesh());
  ASSERT_EQ(d.NTriangles(), 1);
  const dTriangle& t = d.Triangle[0];
  std::set<int> numbers{d.Vertex[size_t(t.vv0)].n, d.Vertex[size_t(t.vv1)].n, d.Vertex[size_t(t.vv2)].n};
  EXPECT_EQ(numbers, (std::set<int>{7, 8, 9}));
  EXPECT_LT(DelaunaySignedArea2(d, t), 0) << "clockwise with y upward";
  // The cached circle: centre (5, 3.75), radius 6.25 (hand computed: equidistant from (0,0) and (5,10)).
  EXPECT_NEAR(t.xc, 5.0, 1e-12);
  EXPECT_NEAR(t.yc, 3.75, 1e-12);
  EXPECT_NEAR(t.r, 6.25, 1e-12);
}

TEST(Delaunay, TooFewOrDegeneratePoints) {
  TDelaunay two;
  two.AddPoint(0, 0, 1);
  two.AddPoint(1, 0, 2);
  EXPECT_TRUE(two.Mesh());
  EXPECT_EQ(two.NTriangles(), 0);
  TDelaunay same;
  for (int k = 0; k < 5; ++k) same.AddPoint(3, 3, k);
  EXPECT_TRUE(same.Mesh());
  EXPECT_EQ(same.NTriangles(), 0);
  EXPECT_EQ(same.NRepeated, 4);
  EXPECT_EQ(same.Errors.Count(), 1) << "reported as a record, not a message box";
  TDelaunay line;
  for (int k = 0; k < 6; ++k) line.AddPoint(k, 0, k);
  EXPECT_TRUE(line.Mesh());
  EXPECT_EQ(line.NTriangles(), 0) << "points on one line have no triangle";
}

TEST(Delaunay, SortedByXKeepingNumbers) {
  TDelaunay d;
  const double xs[] = {4, 1, 3, 0, 2};
  for (int k = 0; k < 5; ++k) d.AddPoint(xs[k], k % 2 ? 1.0 : -1.0, k);
  ASSERT_TRUE(d.Mesh());
  for (size_t k = 0; k < d.Vertex.size(); ++k) {
    if (k > 0) {
      EXPECT_LE(d.Vertex[k - 1].x, d.Vertex[k].x);
    }
    EXPECT_EQ(d.Vertex[k].x, xs[d.Vertex[k].n]);
  }
}

TEST(Delaunay, GridAndRandomPointsKeepEmptyCircles) {
  // A regular 10 x 10 grid (four points on every cell's circle) covers its square with 2 * 9 * 9 triangles.
  TDelaunay grid;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) grid.AddPoint(i, j, i * 10 + j);
  }
  ASSERT_TRUE(grid.Mesh());
  EXPECT_EQ(grid.NTriangles(), 162);
  double area = 0;
  for (const dTriangle& t : grid.Triangle) {
    EXPECT_LT(DelaunaySignedArea2(grid, t), 0);
    area += -DelaunaySignedArea2(grid, t) / 2;
  }
  EXPECT_NEAR(area, 81.0, 1e-9) << "no overlap, no gap";
  DelaunayExpectEmptyCircles(grid, "grid");

  std::mt19937 rng(42);
  std::uniform_real_distribution<double> u(-50, 50);
  TDelaunay cloud;
  for (int k = 0; k < 600; ++k) cloud.AddPoint(u(rng), u(rng), k);
  ASSERT_TRUE(cloud.Mesh());
  // Every triangle of n points with h on the hull: 2n - 2 - h <= 2n - 5.
  EXPECT_GT(cloud.NTriangles(), 1000);
  EXPECT_LE(cloud.NTriangles(), 2 * 600 - 5);
  DelaunayExpectEmptyCircles(cloud, "random");
}

// A cloud large enough that the sweep files its triangles by bands and keeps the widest circles apart. The result
// must still be one triangulation (each inner edge shared by two triangles facing opposite ways, 2n - 2 - b
// triangles for b points on its outline) that is Delaunay on every inner edge, which makes it Delaunay throughout.
// A triangle missed by an insertion would overlap another or leave a hole. The sweep's super-triangle is finite, so
// a few slivers along the hull may be missing: the area is the hull's within a fraction of a percent.
TEST(Delaunay, LargeCloudIsOneDelaunayTriangulation) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 2000);
  TDelaunay d;
  const int n = 20000;
  for (int k = 0; k < n; ++k) d.AddPoint(u(rng), u(rng), k);
  ASSERT_TRUE(d.Mesh());
  ASSERT_EQ(d.NRepeated, 0);

  std::map<std::pair<int32_t, int32_t>, int32_t> opposite;  // directed edge -> the third corner of its triangle
  double area = 0;
  for (const dTriangle& t : d.Triangle) {
    ASSERT_LT(DelaunaySignedArea2(d, t), 0);
    area += -DelaunaySignedArea2(d, t) / 2;
    const int32_t c[3] = {t.vv0, t.vv1, t.vv2};
    for (int k = 0; k < 3; ++k)
      ASSERT_TRUE(opposite.emplace(std::make_pair(c[k], c[(k + 1) % 3]), c[(k + 2) % 3]).second) << "edge twice";
  }
  EXPECT_GT(area, 0.995 * 2000 * 2000);
  EXPECT_LT(area, 2000.0 * 2000);
  int boundary = 0;
  for (const auto& [edge, apex] : opposite) {
    const auto other = opposite.find({edge.second, edge.first});
    if (other == opposite.end()) {
      ++boundary;
      continue;
    }
    const dVertex &a = d.Vertex[size_t(edge.first)], &b = d.Vertex[size_t(edge.second)];
    const dVertex &c = d.Vertex[size_t(apex)], &p = d.Vertex[size_t(other->second)];
    // The in-circle determinant of p against (a, b, c), in a scale-free form; clockwise triangles make a point
    // inside negative.
    const double adx = a.x - p.x, ady = a.y - p.y, bdx = b.x - p.x, bdy = b.y - p.y, cdx = c.x - p.x, cdy = c.y - p.y;
    const double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) -
                       (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
                       (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    const double scale = adx * adx + ady * ady + bdx * bdx + bdy * bdy + cdx * cdx + cdy * cdy;
    ASSERT_GE(det, -1e-9 * scale * scale) << "edge " << edge.first << "-" << edge.second << " not Delaunay";
  }
  // Every point is a corner (none was repeated), so Euler's relation holds for one simple outline.
  EXPECT_EQ(d.NTriangles(), 2 * n - 2 - boundary);
}

TEST(Delaunay, AbortLeavesNoTriangles) {
  TDelaunay d;
  for (int k = 0; k < 50; ++k) d.AddPoint(k % 7, k / 7, k);
  int calls = 0;
  EXPECT_FALSE(d.Mesh([&](double f, int done, int total) {
    ++calls;
    EXPECT_GT(f, 0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(total, 50);
    return true;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(d.NTriangles(), 0);
}

}  // namespace
}  // namespace tarvik
