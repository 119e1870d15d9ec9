#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "shading/ground/mesh_simplification.h"

namespace tarvik {
namespace {

// A matrix given whole: the 3 x 3 determinant of its upper-left block (entries 0, 1, 2, 4, 5, 7) against the closed
// form of the symmetric matrix [[2, 1, 0], [1, 3, 1], [0, 1, 4]] (2 (12 - 1) - 1 (4 - 0) = 18); an index beyond the
// ten elements throws rather than reading past them.
TEST(MeshSimplification, MatrixGivenWholeAndItsDeterminant) {
  const TSymetricMatrix q = TSymetricMatrix::Make(std::array<double, 10>{2, 1, 0, 9, 3, 1, 9, 4, 9, 9});
  EXPECT_EQ(q[3], 9);
  EXPECT_DOUBLE_EQ(q.Det(0, 1, 2, 1, 4, 5, 2, 5, 7), 18);
  EXPECT_THROW((void)q.Det(0, 1, 2, 1, 4, 5, 2, 5, 10), std::out_of_range);
}

// An open n x n grid of unit cells at height z(x, y), two triangles per cell, counter-clockwise seen from above.
template <class Height>
TMeshSimplification SimplGrid(int n, Height z) {
  TMeshSimplification m;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      TTriangleVertex v;
      v.p = {float(i), float(j), float(z(i, j))};
      m.vertices.push_back(v);
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
      TTriangle t1, t2;
      t1.v = {a, b, c};
      t2.v = {a, c, d};
      m.triangles.push_back(t1);
      m.triangles.push_back(t2);
    }
  }
  return m;
}

// Area of the mesh seen from above (every triangle counter-clockwise: a fold would subtract).
double SimplPlanArea(const TMeshSimplification& m) {
  double a = 0;
  for (const auto& t : m.triangles) {
    const TVector3f p0 = m.vertices[size_t(t.v[0])].p, p1 = m.vertices[size_t(t.v[1])].p,
                    p2 = m.vertices[size_t(t.v[2])].p;
    a += 0.5 * ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
  }
  return a;
}

TEST(MeshSimplification, Thresholds) {
  // 1e-9 * 3^7 = 2.187e-6 in the first pass; 1e-9 * 103^7 = 1.23e5 in the last of 101.
  EXPECT_NEAR(TMeshSimplification::Threshold(0, 7), 2.187e-6, 1e-12);
  EXPECT_NEAR(TMeshSimplification::Threshold(100, 7), 1.2299e5, 1e2);
}

TEST(MeshSimplification, FlatGridKeepsItsAreaAndOutline) {
  auto m = SimplGrid(20, [](int, int) { return 0.0; });
  ASSERT_EQ(m.triangles.size(), 800u);
  ASSERT_TRUE(m.simplify_mesh(100, 100, 7));
  EXPECT_LE(m.triangles.size(), 400u) << "a flat grid collapses freely";
  EXPECT_NEAR(SimplPlanArea(m), 400.0, 1e-3) << "no fold, no gap";
  // The outline stays: the four corners are still vertices.
  int corners = 0;
  for (const auto& v : m.vertices) {
    if ((v.p.x == 0 || v.p.x == 20) && (v.p.y == 0 || v.p.y == 20)) ++corners;
    EXPECT_EQ(v.p.z, 0.0f);
  }
  EXPECT_EQ(corners, 4);
}

TEST(MeshSimplification, ARidgeKeepsItsCrest) {
  // A roof-like terrain: two planes meeting along x = 10 at height 5. Collapses happen inside each plane; the
  // crest line keeps its height.
  auto m = SimplGrid(20, [](int i, int) { return 5.0 - 0.5 * std::abs(i - 10); });
  ASSERT_TRUE(m.simplify_mesh(200, 100, 7));
  EXPECT_LT(m.triangles.size(), 800u);
  EXPECT_NEAR(SimplPlanArea(m), 400.0, 1e-3);
  float top = 0;
  for (const auto& v : m.vertices) {
    top = std::max(top, v.p.z);
    EXPECT_NEAR(v.p.z, 5.0 - 0.5 * std::fabs(v.p.x - 10.0), 1e-3) << "every vertex stays on the terrain";
  }
  EXPECT_NEAR(top, 5.0f, 1e-4);
}

TEST(MeshSimplification, TargetAboveCountOnlyCompacts) {
  auto m = SimplGrid(2, [](int, int) { return 0.0; });
  TTriangleVertex lonely;
  lonely.p = {50, 50, 0};
  m.vertices.insert(m.vertices.begin() + 4, lonely);  // no triangle uses it
  for (auto& t : m.triangles) {
    for (auto& id : t.v) id += id >= 4 ? 1 : 0;
  }
  ASSERT_TRUE(m.simplify_mesh(1000, 100, 7));
  EXPECT_EQ(m.triangles.size(), 8u);
  EXPECT_EQ(m.vertices.size(), 9u) << "the unused vertex is dropped, the others renumbered";
  EXPECT_NEAR(SimplPlanArea(m), 4.0, 1e-6);
}

TEST(MeshSimplification, BadIndexLeavesTheMeshAlone) {
  auto m = SimplGrid(2, [](int, int) { return 0.0; });
  for (const int32_t bad : {99, 9, -1}) {
    SCOPED_TRACE(bad);
    m.triangles[3].v[1] = bad;
    EXPECT_FALSE(m.simplify_mesh(1, 100, 7));
    EXPECT_EQ(m.triangles.size(), 8u);
    EXPECT_EQ(m.vertices.size(), 9u);
  }
}

}  // namespace
}  // namespace tarvik
