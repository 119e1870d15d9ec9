#include "geometry/triangulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvik {
namespace {

double TrianglesArea(const TVertexArray& all, const std::vector<int32_t>& tri, TVector3f normal) {
  double s = 0;
  for (size_t t = 0; t + 2 < tri.size(); t += 3) {
    const TVector3f c = CrossProduct3f(all[size_t(tri[t + 1])] - all[size_t(tri[t])],
                                       all[size_t(tri[t + 2])] - all[size_t(tri[t])]);
    EXPECT_GT(DotProduct3f(c, normal), 0.0) << "triangle " << t / 3 << " turned away from the outline";
    s += VectorLength3f(c) / 2;
  }
  return s;
}

TEST(Triangulation, ConcaveOutlinesKeepTheirArea) {
  struct Case {
    const char* name;
    TVertexArray outline;
    double area;
    size_t triangles;
  };
  const Case cases[] = {
      // L of 3 x 3 minus 2 x 2: 5 m2 in 4 triangles (n - 2).
      {"L shape", {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}, 5.0, 4},
      // A U opening upwards (a fan from vertex 0 would cover the notch): 3 x 2 minus the 1 x 1 notch.
      {"U shape", {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 5.0, 6},
      // The same L given clockwise, standing in the vertical plane y = 5.
      {"vertical L, clockwise", {{0, 5, 0}, {0, 5, 3}, {1, 5, 3}, {1, 5, 1}, {3, 5, 1}, {3, 5, 0}}, 5.0, 4},
      // A square with a point in the middle of an edge: it is never the tip of an ear, so no sliver is made.
      {"collinear point", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 4.0, 3},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> tri;
    ASSERT_TRUE(TriangulatePolygonIndices(c.outline, tri)) << c.name;
    EXPECT_EQ(tri.size(), 3 * c.triangles) << c.name;
    EXPECT_NEAR(TrianglesArea(c.outline, tri, PolygonAreaNormal(c.outline)), c.area, 1e-5) << c.name;
  }
}

TEST(Triangulation, HolesAreBridgedNotFilled) {
  // A 10 x 10 tilted square (45 degrees about X) with two 2 x 2 holes: 100 - 8 = 92 m2 of true area.
  const float c = 0.70710678f;
  auto at = [c](float x, float y) { return TVector3f{x, y * c, y * c}; };
  const TVertexArray outer{at(0, 0), at(10, 0), at(10, 10), at(0, 10)};
  const std::vector<TVertexArray> holes{{at(2, 2), at(4, 2), at(4, 4), at(2, 4)},
                                        {at(6, 6), at(6, 8), at(8, 8), at(8, 6)}};  // any orientation
  std::vector<int32_t> tri;
  ASSERT_TRUE(TriangulatePolygonWithHolesIndices(outer, holes, tri));
  TVertexArray all = outer;
  for (const auto& h : holes) all.insert(all.end(), h.begin(), h.end());
  EXPECT_NEAR(TrianglesArea(all, tri, PolygonAreaNormal(outer)), 92.0, 1e-3);
  // No triangle covers the centre of a hole.
  for (size_t t = 0; t + 2 < tri.size(); t += 3) {
    for (const TVector3f centre : {at(3, 3), at(7, 7)}) {
      const TVector3f a = all[size_t(tri[t])], b = all[size_t(tri[t + 1])], cc = all[size_t(tri[t + 2])];
      const double s1 = DotProduct3f(CrossProduct3f(b - a, centre - a), {0, -c, c});
      const double s2 = DotProduct3f(CrossProduct3f(cc - b, centre - b), {0, -c, c});
      const double s3 = DotProduct3f(CrossProduct3f(a - cc, centre - cc), {0, -c, c});
      EXPECT_FALSE(s1 > 0 && s2 > 0 && s3 > 0) << "triangle " << t / 3 << " covers a hole";
    }
  }
}

TEST(Triangulation, InPlaceFormAndTheNormalFilter) {
  TVertexArray quad{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  ASSERT_TRUE(TriangulatePolygon(quad));
  ASSERT_EQ(quad.size(), 6u);
  for (size_t t = 0; t < 6; t += 3) {
    const TVector3f n = CrossProduct3f(quad[t + 1] - quad[t], quad[t + 2] - quad[t]);
    EXPECT_GT(n.z, 0.0f);
  }
  // A warped quadrilateral (one corner 0.5 m up): its two triangles lean apart by far more than 0.001, so at least
  // one is dropped.
  TVertexArray warped{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}};
  std::vector<int32_t> tri;
  TriangulatePolygonIndices(warped, tri);
  EXPECT_LT(tri.size(), 6u);
  // Nothing to triangulate: all points on a line; no triangle is kept, so the polygon is emptied.
  TVertexArray line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  EXPECT_FALSE(TriangulatePolygon(line));
  EXPECT_TRUE(line.empty());
  // A triangle has nothing to triangulate: false, and it stays as it was.
  TVertexArray triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_FALSE(TriangulatePolygon(triangle));
  ASSERT_EQ(triangle.size(), 3u);
  EXPECT_EQ(triangle[1].x, 1.0f);
  EXPECT_EQ(triangle[2].y, 1.0f);
  std::vector<TVertexArray> both{TVertexArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                 TVertexArray{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}};
  EXPECT_FALSE(TriangulatePolygons(both));
  EXPECT_EQ(both[0].size(), 6u) << "the good one is still triangulated";
  std::vector<TVertexArray> none;
  EXPECT_TRUE(TriangulatePolygons(none));
}

TEST(Triangulation, AreaNormalOfAStronglyConcaveOutline) {
  // A comb whose reflex corners outweigh its convex ones in the sum of corner triangles: the area vector still points
  // up for a counter-clockwise outline.
  const TVertexArray comb{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {4, 5, 0}, {4, 0.1f, 0}, {3, 0.1f, 0}, {3, 5, 0},
                          {2, 5, 0}, {2, 0.1f, 0}, {1, 0.1f, 0}, {1, 5, 0}, {0, 5, 0}};
  EXPECT_NEAR(PolygonAreaNormal(comb).z, 1.0, 1e-6);
  std::vector<int32_t> tri;
  ASSERT_TRUE(TriangulatePolygonIndices(comb, tri));
  EXPECT_NEAR(TrianglesArea(comb, tri, {0, 0, 1}), 25.0 - 2 * 4.9, 1e-4);
}

// Large outlines, as joined mesh faces give them: every triangle faces the outline's way, its centre lies inside the
// outline (inside or in a hole's complement), and the triangles add up to the outline's area in n - 2 triangles
// (n + 2h - 2 for n corners in all and h bridged holes), so none overlaps another and none is missing.
TEST(Triangulation, LargeConcaveAndHoledOutlines) {
  auto shoelace = [](const TVertexArray& r) {
    double s = 0;
    for (size_t i = 0; i < r.size(); ++i) {
      const TVector3f &a = r[i], &b = r[(i + 1) % r.size()];
      s += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(s) / 2;
  };
  auto inside = [](const TVertexArray& r, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
      if ((r[i].y > y) != (r[j].y > y) && x < (r[j].x - r[i].x) * (y - r[i].y) / (r[j].y - r[i].y) + r[i].x) in = !in;
    return in;
  };
  struct Case {
    const char* name;
    TVertexArray outer;
    std::vector<TVertexArray> holes;
  };
  std::vector<Case> cases;
  {  // Rough circle: radii drawn between 50 and 60, about half the corners reflex.
    TVertexArray r;
    uint32_t seed = 7;
    for (int k = 0; k < 3000; ++k) {
      seed = seed * 1103515245u + 12345u;
      const double rad = 50.0 + 10.0 * double((seed >> 8) % 1000) / 1000.0, a = 2 * M_PI * k / 3000;
      r.push_back({float(rad * std::cos(a)), float(rad * std::sin(a)), 0});
    }
    cases.push_back({"rough circle", r, {}});
  }
  {  // Comb of 200 teeth on a common base line: the strip under them is a fan along collinear corners.
    TVertexArray r{{0, 0, 0}, {400, 0, 0}};
    for (int k = 199; k >= 0; --k) {
      const float x = float(2 * k);
      r.push_back({x + 2, 10, 0}), r.push_back({x + 1, 10, 0}), r.push_back({x + 1, 1, 0}), r.push_back({x, 1, 0});
    }
    cases.push_back({"comb", r, {}});
  }
  {  // Strip with 40 square holes in a row, then the same with a notch cut into the outline above each hole.
    TVertexArray strip{{0, 0, 0}, {121, 0, 0}, {121, 4, 0}, {0, 4, 0}};
    TVertexArray notched{{0, 0, 0}, {121, 0, 0}, {121, 4, 0}};
    std::vector<TVertexArray> holes;
    for (int k = 39; k >= 0; --k) {
      const float x = float(3 * k + 1);
      notched.push_back({x + 2, 4, 0}), notched.push_back({x + 1.5f, 3.5f, 0}), notched.push_back({x + 1, 4, 0});
    }
    notched.push_back({0, 4, 0});
    for (int k = 0; k < 40; ++k) {
      const float x = float(3 * k + 1);
      holes.push_back({{x, 1, 0}, {x + 2, 1, 0}, {x + 2, 3, 0}, {x, 3, 0}});
    }
    cases.push_back({"strip with holes", strip, holes});
    cases.push_back({"notched strip with holes", notched, holes});
  }
  for (const auto& c : cases) {
    std::vector<int32_t> tri;
    ASSERT_TRUE(TriangulatePolygonWithHolesIndices(c.outer, c.holes, tri)) << c.name;
    TVertexArray all = c.outer;
    double area = shoelace(c.outer);
    for (const auto& h : c.holes) {
      all.insert(all.end(), h.begin(), h.end());
      area -= shoelace(h);
    }
    EXPECT_EQ(tri.size(), 3 * (all.size() - 2 + 2 * c.holes.size())) << c.name;
    EXPECT_NEAR(TrianglesArea(all, tri, {0, 0, 1}), area, 1e-6 * area) << c.name;
    size_t outside = 0;
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
      const double x = (double(all[size_t(tri[t])].x) + all[size_t(tri[t + 1])].x + all[size_t(tri[t + 2])].x) / 3;
      const double y = (double(all[size_t(tri[t])].y) + all[size_t(tri[t + 1])].y + all[size_t(tri[t + 2])].y) / 3;
      bool in = inside(c.outer, x, y);
      for (const auto& h : c.holes) in = in && !inside(h, x, y);
      outside += !in;
    }
    EXPECT_EQ(outside, 0u) << c.name;
  }
}

}  // namespace
}  // namespace tarvik
