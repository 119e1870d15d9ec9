#include "shading/faceted/generic_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../common/heap_count.h"
#include "geometry/clipping.h"

namespace tarvik {
namespace {

// A mesh with a plain scan of every pair of faces, as the joining is defined, to compare the indexed one with.
class TScannedMesh : public TShdGenericObject {
 public:
  std::vector<std::unique_ptr<TFace>>& FacesForTest() { return MutableFaces(); }
  void MergeByScan() {
    auto& faces = MutableFaces();
    const size_t n = faces.size();
    for (size_t i = 0; i < n; ++i) {
      if (!faces[i]) continue;
      TFace& A = *faces[i];
      bool merged = true;
      while (merged) {
        merged = false;
        for (size_t j = 0; j < faces.size(); ++j) {
          if (!faces[j] || j == i) continue;
          TFace& B = *faces[j];
          if (!SameVertex(A.NormalVectAbsolute, B.NormalVectAbsolute, 1e-4)) continue;
          int shared = 0;
          for (int32_t a : A.Indices)
            for (int32_t b : B.Indices) shared += a == b;
          if (shared != 2) continue;
          const auto ea = A.GetEdgesAbsolute(), eb = B.GetEdgesAbsolute();
          bool done = false;
          for (const auto& x : ea) {
            for (const auto& y : eb) {
              if (!SameEdge(x, y, 0.01)) continue;
              auto outline = [&](const TFace& f) {
                TIntPath p;
                for (int k = 0; k < f.NVertices(); ++k) {
                  const auto v = f.GetVertexAbsolute(k);
                  p.push_back({ToClipUnits(v.x), ToClipUnits(v.y)});  // the test meshes face up or down
                }
                return p;
              };
              const TIntPath pa = outline(A), pb = outline(B);
              int h = 0, t = 0;
              for (const auto& p : pa) h += PointInPath(p, pb) != 0;
              for (const auto& p : pb) t += PointInPath(p, pa) != 0;
              if (h > 2 || t > 2) continue;
              if (!A.Merge(B, x, y)) continue;
              faces[j].reset();
              merged = done = true;
              break;
            }
            if (done || merged) break;
          }
        }
      }
    }
    CleanFaces();
  }
};

template <class Mesh>
void AddTriangles(Mesh& m, const TVertexArray& v, const std::vector<std::array<int32_t, 3>>& tris) {
  for (const auto& p : v) m.AddVertex(p, true);
  for (const auto& t : tris) m.AddFace(TFaceKind::fkBasic, {t[0], t[1], t[2]});
}

double TotalArea(const TShdObject& o) {
  double s = 0;
  for (const auto& f : o.Faces()) s += f->Area;
  return s;
}

TEST(ShdGenericObject, NewObjectAndCopy) {
  TShdGenericObject g;
  EXPECT_EQ(g.ObjPVType, pvShdGenObject);
  EXPECT_TRUE((g.Calcul >> kShdOwnGeometryBit) & 1u) << "the mesh is stored data";
  AddTriangles(g, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  TShdGenericObject c;
  c.CopyInst(g);
  EXPECT_EQ(c.NFaces(), 1);
  EXPECT_EQ(c.IsEqual(g), 0u);
  TShdObject other;
  TShdGenericObject d;
  d.Comment = "kept";
  d.CopyInst(other);
  EXPECT_EQ(d.Comment, "kept") << "another class is ignored";
}

TEST(ShdGenericObject, MergeCoplanarNeighbours) {
  struct Case {
    const char* name;
    TVertexArray v;
    std::vector<std::array<int32_t, 3>> tris;
    int faces;          // after merging
    double area;        // kept
    size_t firstCount;  // indices of the first face after merging
  };
  const Case cases[] = {
      {"two triangles of a square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}}, 1, 4, 4},
      // A hexagon as a fan from one corner: passes repeat until one face is left.
      {"fan of a hexagon",
       {{2, 0, 0}, {1, 1.7320508f, 0}, {-1, 1.7320508f, 0}, {-2, 0, 0}, {-1, -1.7320508f, 0}, {1, -1.7320508f, 0}},
       {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}},
       1,
       6 * std::sqrt(3.0),
       6},
      {"a fold along the shared edge", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}}, {{0, 1, 2}, {0, 2, 3}}, 2, -1, 3},
      // The second triangle covers the first: coplanar, two shared indices, but overlapping.
      {"overlapping", {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {{0, 1, 2}, {0, 1, 3}}, 2, -1, 3},
      // Touching at equal positions but different indices: never joined.
      {"duplicated vertices", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {3, 4, 5}}, 2, 4, 3},
  };
  for (const auto& c : cases) {
    TShdGenericObject g;
    AddTriangles(g, c.v, c.tris);
    g.MergeAdjacentAndCoplanarFaces();
    EXPECT_EQ(g.NFaces(), c.faces) << c.name;
    if (c.area > 0) {
      EXPECT_NEAR(TotalArea(g), c.area, 1e-4) << c.name;
    }
    ASSERT_GT(g.NFaces(), 0) << c.name;
    EXPECT_EQ(g.Faces()[0]->Indices.size(), c.firstCount) << c.name;
  }
}

// The joining of a large mesh needs much less than the mesh itself beside it: a surface of 20,000 triangles no two
// coplanar (so that nearly every face is looked at against its neighbours, and none goes).
TEST(ShdGenericObject, MergeOfALargeMeshNeedsLessThanTheMesh) {
  if (!test::kHeapCounted) GTEST_SKIP() << "the heap is counted by the address sanitiser's allocator";
  constexpr int nx = 100, ny = 100;
  TVertexArray v;
  std::vector<std::array<int32_t, 3>> tris;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) v.push_back({float(i), float(j), float(0.3 * std::sin(i * 0.1 + j * 0.07))});
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int32_t a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      tris.push_back({a, b, d});
      tris.push_back({a, d, c});
    }
  test::THeapCount heap;
  ASSERT_TRUE(heap.Counting());
  auto g = std::make_unique<TShdGenericObject>();
  AddTriangles(*g, v, tris);
  g->ReleaseLookups();
  const int64_t mesh = heap.Held();
  heap.Restart();
  g->MergeAdjacentAndCoplanarFaces();
  EXPECT_GT(g->NFaces(), 15000);
  EXPECT_LT(double(heap.Peak()), 0.75 * double(mesh)) << "peak " << heap.Peak() << " bytes, mesh " << mesh;
}

// A face naming a vertex the mesh lacks, and a face of two indices, stay as they are; the others are joined.
TEST(ShdGenericObject, MergeLeavesBrokenFacesAlone) {
  TScannedMesh g;
  AddTriangles(g, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}});
  TFace broken = NewFaceOfKind(TFaceKind::fkBasic, &g, {0, 3});
  ASSERT_TRUE(g.AddFace(broken));
  g.FacesForTest().back()->Indices = {0, 3, 9};
  g.MergeAdjacentAndCoplanarFaces();
  ASSERT_EQ(g.NFaces(), 2);
  EXPECT_EQ(g.Faces()[0]->Indices.size(), 4u);
  EXPECT_EQ(g.Faces()[1]->Indices, (std::vector<int32_t>{0, 3, 9}));
}

TEST(ShdGenericObject, MergeKeepsTheOrderOfTheRemainingFaces) {
  TShdGenericObject g;
  AddTriangles(g, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {5, 0, 0}, {5, 0, 1}, {5, 1, 0}},
               {{0, 1, 2}, {4, 6, 5}, {0, 2, 3}});
  g.MergeAdjacentAndCoplanarFaces();
  ASSERT_EQ(g.NFaces(), 2);
  EXPECT_EQ(g.Faces()[0]->Indices.size(), 4u);
  EXPECT_EQ(g.Faces()[1]->Indices, (std::vector<int32_t>{4, 6, 5}));
}

// A flat grid of squares cut into triangles, with some raised bumps: the indexed joining gives exactly the faces of
// a scan of every pair, and the flat part keeps its area.
TEST(ShdGenericObject, MergeOfAGridEqualsThePairScan) {
  constexpr int N = 9;
  TVertexArray v;
  for (int j = 0; j <= N; ++j)
    for (int i = 0; i <= N; ++i) v.push_back({float(i), float(j), ((i * 7 + j * 3) % 11 == 0 && i % N && j % N) ? 0.5f : 0.0f});
  std::vector<std::array<int32_t, 3>> tris;
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      const int32_t a = j * (N + 1) + i, b = a + 1, c = a + N + 2, d = a + N + 1;
      if ((i + j) % 2) tris.push_back({a, b, c}), tris.push_back({a, c, d});
      else tris.push_back({a, b, d}), tris.push_back({b, c, d});
    }
  TShdGenericObject g;
  TScannedMesh ref;
  AddTriangles(g, v, tris);
  AddTriangles(ref, v, tris);
  const double before = TotalArea(g);
  g.MergeAdjacentAndCoplanarFaces();
  ref.MergeByScan();
  ASSERT_EQ(g.NFaces(), ref.NFaces());
  for (int k = 0; k < g.NFaces(); ++k) EXPECT_EQ(g.Faces()[size_t(k)]->Indices, ref.Faces()[size_t(k)]->Indices) << k;
  EXPECT_LT(g.NFaces(), int(tris.size()) / 2) << "most of the grid is joined";
  EXPECT_NEAR(TotalArea(g), before, 1e-3);
  // A flat grid without bumps keeps exactly its 81 m2.
  TShdGenericObject flat;
  for (auto& p : v) p.z = 0;
  AddTriangles(flat, v, tris);
  flat.MergeAdjacentAndCoplanarFaces();
  EXPECT_NEAR(TotalArea(flat), N * N, 1e-3);
}

// The union of the faces seen from above, in path units: the outline a set of flat faces covers.
TIntPaths UnionFromAbove(const TShdObject& o) {
  TIntPaths all, out;
  for (const auto& f : o.Faces()) {
    TIntPath p;
    for (int k = 0; k < f->NVertices(); ++k) {
      const auto v = f->GetVertexAbsolute(k);
      p.push_back({ToClipUnits(v.x), ToClipUnits(v.y)});
    }
    all.push_back(p);
  }
  ClipPaths(TClipOp::Union, all, {}, out);
  return out;
}

double PathsArea(const TIntPaths& paths) {
  double s = 0;
  for (const auto& p : paths) s += ClipperLib::Area(p);
  return std::fabs(s) / 1e10;
}

// A larger, untidy mesh: a jittered flat grid with both diagonals, its triangles in a scrambled order, some of them
// given twice (overlapping copies) and some turned over. The joining keeps the covered area and outline of the
// pair scan, and the faces it gives are the scan's own.
TEST(ShdGenericObject, MergeOfAnUntidyMeshKeepsTheScansAreaAndOutline) {
  constexpr int N = 14;
  TVertexArray v;
  for (int j = 0; j <= N; ++j)
    for (int i = 0; i <= N; ++i)
      v.push_back({float(i + ((i * 13 + j * 7) % 5) * 0.05 * (i % N != 0)), float(j + ((i * 3 + j * 11) % 7) * 0.04 * (j % N != 0)), 0.0f});
  std::vector<std::array<int32_t, 3>> tris;
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      const int32_t a = j * (N + 1) + i, b = a + 1, c = a + N + 2, d = a + N + 1;
      if ((i * 5 + j) % 3) tris.push_back({a, b, c}), tris.push_back({a, c, d});
      else tris.push_back({a, b, d}), tris.push_back({b, c, d});
    }
  std::vector<std::array<int32_t, 3>> mixed;
  for (size_t k = 0; k < tris.size(); ++k) {
    auto t = tris[(k * 37) % tris.size()];  // 37 is prime to the count: every triangle once
    if (k % 29 == 0) std::swap(t[1], t[2]);  // turned over: another normal, never joined to its neighbours
    mixed.push_back(t);
    if (k % 41 == 0) mixed.push_back({t[0], t[1], t[2]});  // an overlapping copy
  }
  ASSERT_EQ(tris.size() % 37 != 0, true);
  TShdGenericObject g;
  TScannedMesh ref;
  AddTriangles(g, v, mixed);
  AddTriangles(ref, v, mixed);
  const TIntPaths before = UnionFromAbove(g);
  g.MergeAdjacentAndCoplanarFaces();
  ref.MergeByScan();
  EXPECT_LT(g.NFaces(), int(mixed.size()) / 4);
  EXPECT_NEAR(TotalArea(g), TotalArea(ref), 1e-3);
  TIntPaths diff;
  ClipPaths(TClipOp::Xor, UnionFromAbove(g), UnionFromAbove(ref), diff);
  EXPECT_LT(PathsArea(diff), 1e-6) << "the same outline as the scan";
  ClipPaths(TClipOp::Xor, UnionFromAbove(g), before, diff);
  EXPECT_LT(PathsArea(diff), 1e-6) << "the outline of the mesh";
  ASSERT_EQ(g.NFaces(), ref.NFaces());
  for (int k = 0; k < g.NFaces(); ++k) EXPECT_EQ(g.Faces()[size_t(k)]->Indices, ref.Faces()[size_t(k)]->Indices) << k;
}

TEST(ShdGenericObject, MirrorAndInvert) {
  TShdGenericObject g;
  AddTriangles(g, {{0, 0, 0}, {2, 0, 0}, {0, 1, 3}}, {{0, 1, 2}});
  int changes = 0;
  g.OnStructureChange.push_back([&changes](TShdObject&) { ++changes; });
  g.MirrorVertices({});
  EXPECT_EQ(changes, 1) << "signalled even without an axis";
  EXPECT_FLOAT_EQ(g.Vertices()[1].x, 2.0f);
  g.MirrorVertices({.X = true, .Y = false, .Z = true});
  // Barycentre (2/3, 1/3, 1).
  EXPECT_NEAR(g.Vertices()[1].x, 4.0 / 3 - 2, 1e-6);
  EXPECT_NEAR(g.Vertices()[2].z, -1, 1e-6);
  EXPECT_NEAR(g.Vertices()[2].y, 1, 1e-6);
  g.InvertNormals();
  EXPECT_EQ(g.Faces()[0]->Indices.size(), 3u);
  EXPECT_NE(g.Faces()[0]->Indices, (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace tarvik

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(ShdGenericObject, StoredFormRoundTrip) {
  TShdGenericObject g;
  AddTriangles(g, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0.5f}, {0, 2, 1}}, {{0, 1, 2}, {0, 2, 3}});
  g.Comment = "imported mesh";
  g.DOrigine = {4, 2, 0.01};
  g.MaterialName = "not stored";
  auto out = TDOSStr::FromString("", dosCreate);
  g.Write(*out);
  const std::string text = out->TakeText();
  TShdGenericObject back;
  auto in = TDOSStr::FromString(text, dosRead);
  EXPECT_TRUE(back.Read(*in).IsEmpty());
  EXPECT_EQ(back.IsEqual(g), 0u) << text;
  ASSERT_EQ(back.NFaces(), 2);
  EXPECT_EQ(back.Faces()[1]->Indices, (std::vector<int32_t>{0, 2, 3}));
  EXPECT_TRUE(back.MaterialName.empty());
  // A moved vertex makes them differ.
  back.VerticesTranslate({0, 0, 0});
  TShdGenericObject moved;
  AddTriangles(moved, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0.6f}, {0, 2, 1}}, {{0, 1, 2}, {0, 2, 3}});
  moved.Comment = g.Comment;
  moved.DOrigine = g.DOrigine;
  EXPECT_NE(moved.IsEqual(g) & (1u << 6), 0u);
}

}  // namespace
}  // namespace tarvik
