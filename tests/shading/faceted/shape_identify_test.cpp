#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/faceted/generic_object.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using TXY = std::pair<double, double>;

TXY Turned(TXY p, TXY centre, double deg) {
  const double a = deg * std::numbers::pi / 180, dx = p.first - centre.first, dy = p.second - centre.second;
  return {centre.first + dx * std::cos(a) - dy * std::sin(a), centre.second + dx * std::sin(a) + dy * std::cos(a)};
}

// A vertical prism over an outline: bottom ring, then top ring (in topOrder when given), sides, bottom and top.
std::unique_ptr<TShdGenericObject> PrismMesh(const std::vector<TXY>& outline, double z0, double z1,
                                             std::vector<int> topOrder = {}) {
  auto g = std::make_unique<TShdGenericObject>();
  const int32_t n = int32_t(outline.size());
  if (topOrder.empty())
    for (int i = 0; i < n; ++i) topOrder.push_back(i);
  for (const auto& p : outline) g->AddVertex(p.first, p.second, z0, true);
  std::vector<int32_t> slot(size_t(n), 0);  // top vertex index of outline point i
  for (int k = 0; k < n; ++k) {
    const auto& p = outline[size_t(topOrder[size_t(k)])];
    slot[size_t(topOrder[size_t(k)])] = g->AddVertex(p.first, p.second, z1, true);
  }
  std::vector<int32_t> bottom, top;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    g->AddFace(TFaceKind::fkBasic, {i, j, slot[size_t(j)], slot[size_t(i)]});
    bottom.insert(bottom.begin(), i);
    top.push_back(slot[size_t(i)]);
  }
  g->AddFace(TFaceKind::fkBasic, bottom);
  g->AddFace(TFaceKind::fkBasic, top);
  return g;
}

std::vector<TXY> RegularOutline(int n, double r, TXY c, double firstDeg) {
  std::vector<TXY> out;
  for (int k = 0; k < n; ++k) {
    const double a = (firstDeg + 360.0 * k / n) * std::numbers::pi / 180;
    out.push_back({c.first + r * std::cos(a), c.second + r * std::sin(a)});
  }
  return out;
}

// The scene positions of the vertices the faces use.
TVertexArray UsedPositions(const std::vector<std::unique_ptr<TShdObject>>& objs) {
  TVertexArray out;
  for (const auto& o : objs)
    for (const auto& f : o->Faces())
      for (int32_t i : f->Indices) out.push_back(o->VerticesAbsolute()[size_t(i)]);
  return out;
}

// Each point of a lies within tol of a point of b, and the other way round.
bool SamePointSet(const TVertexArray& a, const TVertexArray& b, double tol) {
  auto covered = [tol](const TVertexArray& x, const TVertexArray& y) {
    for (const auto& p : x) {
      bool hit = false;
      for (const auto& q : y) hit = hit || SameVertex(p, q, tol);
      if (!hit) return false;
    }
    return true;
  };
  return covered(a, b) && covered(b, a);
}

const TShdElemObject* Elem(const std::vector<std::unique_ptr<TShdObject>>& objs, size_t i) {
  return i < objs.size() ? dynamic_cast<const TShdElemObject*>(objs[i].get()) : nullptr;
}

TEST(ShdShapeIdentify, Prisms) {
  struct Case {
    const char* name;
    std::vector<TXY> outline;
    std::vector<int> topOrder;
    tObjetElemType kind;  // oeNone: an extruded polygon
    double p1, p2;        // the first two parameters (extruded: height in p1)
  };
  // A 3 x 5 rectangle turned by 30 degrees about (10, 5), its corners listed from the far end.
  std::vector<TXY> rect;
  for (TXY p : {TXY{13, 5}, TXY{13, 10}, TXY{10, 10}, TXY{10, 5}}) rect.push_back(Turned(p, {10, 5}, 30));
  std::vector<TXY> tri;
  for (TXY p : {TXY{0, 0}, TXY{3, 0}, TXY{3, 4}}) tri.push_back(Turned(p, {0, 0}, -20));
  const Case cases[] = {
      {"turned box", rect, {}, oeParallelepipede, 3, 5},
      {"hexagonal prism", RegularOutline(6, 2, {3, 4}, 10), {}, oeHexagonalPrism, 4, 2.5},
      {"octagonal prism", RegularOutline(8, 1.5, {-3, 4}, 40), {}, oeOctogonalPrism, 3, 2.5},
      {"triangular prism 3-4-5", tri, {}, oeTriangularprism, 3, 4},
      // Its height is the levels' vertical distance, whatever vertex the top ring starts with.
      {"triangular prism, top in another order", tri, {1, 2, 0}, oeTriangularprism, 3, 4},
      {"pentagonal prism", RegularOutline(5, 2, {3, 4}, 0), {}, oeNone, 2.5, 0},
      {"box with its top in another order", rect, {1, 0, 2, 3}, oeNone, 2.5, 0},
  };
  for (const auto& c : cases) {
    auto g = PrismMesh(c.outline, 1, 3.5, c.topOrder);
    g->ColorSurf = 0x123456;
    g->Comment = "imported";
    const TVertexArray mesh = g->VerticesAbsolute();
    std::vector<std::unique_ptr<TShdObject>> found;
    ASSERT_TRUE(g->Identify(found)) << c.name;
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_TRUE(SamePointSet(UsedPositions(found), mesh, 2e-3)) << c.name << ": not in the mesh's place";
    EXPECT_EQ(found[0]->Comment, "imported") << c.name;
    if (c.kind == oeNone) {
      const auto* e = dynamic_cast<const TShdExtrudedPolygon*>(found[0].get());
      ASSERT_NE(e, nullptr) << c.name;
      EXPECT_NEAR(e->Height, c.p1, 1e-6) << c.name;
      EXPECT_EQ(e->PolyPoints.Count(), int(c.outline.size())) << c.name;
      continue;
    }
    const auto* o = Elem(found, 0);
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->ObjetElemType, c.kind) << c.name;
    EXPECT_NEAR(o->Param[1], c.p1, 1e-5) << c.name;
    EXPECT_NEAR(o->Param[2], c.p2, 1e-5) << c.name;
    if (c.kind == oeTriangularprism) {
      EXPECT_NEAR(o->Param[4], 2.5, 1e-6) << c.name;
    }
    const bool keepsCreationColours = c.kind == oeHexagonalPrism || c.kind == oeOctogonalPrism;
    EXPECT_EQ(o->ColorSurf, keepsCreationColours ? 0x00C0FFu : 0x123456u) << c.name;
  }
}

// A mesh read from a file has its faces but no edge list of its own: its box is still recognised.
TEST(ShdShapeIdentify, MeshReadFromItsStoredForm) {
  auto g = PrismMesh({{0, 0}, {3, 0}, {3, 5}, {0, 5}}, 0, 2);
  auto out = TDOSStr::FromString("", dosCreate);
  g->Write(*out);
  TShdGenericObject back;
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  ASSERT_TRUE(back.Read(*in).IsEmpty());
  std::vector<std::unique_ptr<TShdObject>> found;
  ASSERT_TRUE(back.Identify(found));
  ASSERT_NE(Elem(found, 0), nullptr);
  EXPECT_EQ(Elem(found, 0)->ObjetElemType, oeParallelepipede);
}

TEST(ShdShapeIdentify, MeshesThatAreNoPrism) {
  std::vector<std::unique_ptr<TShdObject>> found;
  TShdGenericObject empty;
  empty.AddVertex(0, 0, 0);
  EXPECT_FALSE(empty.Identify(found)) << "no face";
  const std::vector<TXY> sq{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // The top shifted sideways.
  auto g = std::make_unique<TShdGenericObject>();
  for (const auto& p : sq) g->AddVertex(p.first, p.second, 0, true);
  for (const auto& p : sq) g->AddVertex(p.first + 0.3, p.second, 1, true);
  g->AddFace(TFaceKind::fkBasic, {0, 1, 5, 4});
  EXPECT_FALSE(g->Identify(found)) << "top shifted";
  // Heights within half a millimetre share a level; 0.2 mm apart across a millimetre boundary do not.
  auto nearTop = [&sq](float a, float b) {
    auto r = std::make_unique<TShdGenericObject>();
    for (const auto& p : sq) r->AddVertex(p.first, p.second, 0, true);
    for (size_t i = 0; i < 4; ++i) r->AddVertex(sq[i].first, sq[i].second, i % 2 ? a : b, true);
    for (int32_t i = 0; i < 4; ++i) r->AddFace(TFaceKind::fkBasic, {i, (i + 1) % 4, 4 + (i + 1) % 4, 4 + i});
    return r;
  };
  EXPECT_TRUE(nearTop(0.9998f, 1.0002f)->Identify(found)) << "one level";
  found.clear();
  EXPECT_FALSE(nearTop(1.0004f, 1.0006f)->Identify(found)) << "two levels at the top";
  EXPECT_TRUE(found.empty());
}

// A house of walls w x l x h with a ridge along y at x = w/2, turned and moved; hip: ridge ends inset by hip.
std::unique_ptr<TShdGenericObject> HouseMesh(double w, double l, double h, double ridgeZ, double hip) {
  auto g = std::make_unique<TShdGenericObject>();
  const TXY c0{20, -4};
  auto put = [&](double x, double y, double z) {
    const TXY p = Turned({c0.first + x, c0.second + y}, c0, 25);
    return g->AddVertex(p.first, p.second, z, true);
  };
  for (double z : {0.0, h}) put(0, 0, z), put(w, 0, z), put(w, l, z), put(0, l, z);
  put(w / 2, hip, ridgeZ), put(w / 2, l - hip, ridgeZ);
  g->AddFace(TFaceKind::fkBasic, {0, 1, 5, 4});
  return g;
}

TEST(ShdShapeIdentify, GableHouse) {
  const double ridge = 5 + 4 * std::tan(30 * std::numbers::pi / 180);
  auto g = HouseMesh(8, 12, 5, ridge, 0);
  std::vector<std::unique_ptr<TShdObject>> found;
  ASSERT_TRUE(g->Identify(found));
  ASSERT_EQ(found.size(), 1u);
  const auto* h = Elem(found, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->ObjetElemType, oeHouse);
  EXPECT_NEAR(h->Param[1], 8, 1e-4);
  EXPECT_NEAR(h->Param[2], 12, 1e-4);
  EXPECT_NEAR(h->Param[3], 5, 1e-4);
  EXPECT_NEAR(h->Param[4], 30, 1e-3);
  EXPECT_EQ(h->Param[5], 0.0);
  EXPECT_EQ(h->Param[6], 0.0);
  EXPECT_TRUE(SamePointSet(UsedPositions(found), g->VerticesAbsolute(), 2e-3));
  // The ridge along the shorter side: not recognised.
  auto across = HouseMesh(12, 8, 5, ridge, 0);
  found.clear();
  EXPECT_FALSE(across->Identify(found));
}

TEST(ShdShapeIdentify, HipRoofHouse) {
  const double ridge = 5 + 4 * std::tan(30 * std::numbers::pi / 180);
  auto g = HouseMesh(8, 12, 5, ridge, 4);
  g->ColorSurf = 0x123456;
  std::vector<std::unique_ptr<TShdObject>> found;
  ASSERT_TRUE(g->Identify(found));
  ASSERT_EQ(found.size(), 2u);
  const auto *walls = Elem(found, 0), *roof = Elem(found, 1);
  ASSERT_TRUE(walls && roof);
  EXPECT_EQ(walls->ObjetElemType, oeParallelepipede);
  EXPECT_EQ(walls->ColorSurf, 0x00C0FFu) << "the walls keep the colours of a new object";
  EXPECT_EQ(roof->ObjetElemType, oeFour_sided_Roof);
  EXPECT_EQ(roof->ColorSurf, 0x123456u);
  EXPECT_NEAR(roof->Param[3], 4, 1e-4) << "ridge length";
  EXPECT_NEAR(roof->Param[4], 30, 1e-3) << "pitch of the long sides";
  EXPECT_NEAR(roof->DOrigine.Z, 5, 1e-6);
  EXPECT_TRUE(SamePointSet(UsedPositions(found), g->VerticesAbsolute(), 2e-3));
  // Eaves not above the foot of the walls.
  auto bad = HouseMesh(8, 12, 5, ridge, 4);
  TShdGenericObject skew;
  for (int i = 0; i < 10; ++i) {
    TVector3f p = bad->Vertices()[size_t(i)];
    if (i >= 4 && i < 8) p.x += 0.5f;
    skew.AddVertex(p, true);
  }
  skew.AddFace(TFaceKind::fkBasic, {0, 1, 5, 4});
  found.clear();
  EXPECT_FALSE(skew.Identify(found));
}

TEST(ShdShapeIdentify, Tree) {
  TShdGenericObject g;
  const TXY c{7, 3};
  auto ring = [&](int n, double r, double z, double firstDeg) {
    for (const auto& p : RegularOutline(n, r, c, firstDeg)) g.AddVertex(p.first, p.second, z, true);
  };
  ring(4, 0.3, 0, 45), ring(4, 0.3, 2, 45), ring(4, 1.5, 4, 45), ring(8, 2, 5.5, 0), ring(4, 1, 7, 45);
  g.AddVertex(c.first, c.second, 10, true);
  g.AddFace(TFaceKind::fkBasic, {0, 1, 5, 4});
  std::vector<std::unique_ptr<TShdObject>> found;
  ASSERT_TRUE(g.Identify(found));
  const auto* t = Elem(found, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ObjetElemType, oeTree);
  EXPECT_NEAR(t->Param[1] + t->Param[2] + t->Param[3] + t->Param[4], 10, 1e-5);
  EXPECT_NEAR(t->Param[4], 2, 1e-6) << "trunk";
  EXPECT_NEAR(t->Param[6], 0.6, 1e-6) << "trunk diagonal";
  EXPECT_NEAR(t->Param[5], (3 + 4 + 2) / 3.0, 1e-5) << "crown: the widths of three levels averaged";
  EXPECT_NEAR(t->DOrigine.X, 7, 1e-5);
  EXPECT_NEAR(t->DOrigine.Y, 3, 1e-5);
  EXPECT_NEAR(t->DOrigine.Z, 0, 1e-9);
}

}  // namespace
}  // namespace tarvik
