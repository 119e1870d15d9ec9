/*
 * Builds small shading objects by hand, with AddVertex and AddFace or through the shading_test
 * helpers, and checks the numbers that come back against hand figures. Faces refer to the object's
 * vertices by index, so most expectations follow from the order in which the vertices were added.
 * The edge list, areas, normals, triangles and distances are then read from those faces. The
 * rectangle test replaces the global parameters for a moment and puts them back, since they
 * outlive the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/environment/params.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

TEST(ShdGeometry, NewObjectDefaults) {
  TShdObject o;
  EXPECT_EQ(o.ObjPVType, pvShdObject);
  EXPECT_EQ(o.NoObjCreated, 0);
  EXPECT_EQ(o.ColorTechn, 0u);
  EXPECT_EQ(o.ColorSurf, 49407u);
  EXPECT_EQ(o.ColorBord, 0u);
  EXPECT_EQ(o.Source, tObjectSource::osTarvik);
  for (int bit : {kShdAbsAzimuthBit, kShdCreatedBit, kShdCastsShadowsBit}) EXPECT_TRUE((o.Calcul >> bit) & 1u) << bit;
  EXPECT_EQ(o.NVertices(), 0);
  EXPECT_EQ(o.NFaces(), 0);
  EXPECT_EQ(o.Area(), 0.0);
  EXPECT_TRUE(o.IsCastingShadows());
  EXPECT_FALSE(o.isPartialObject());
  EXPECT_FALSE(o.isActiveObject()) << "no scene: active only when partial";
}

// AddVertex answers with the index of the vertex, new or reused. Seven additions with two reuses
// leave the five vertices counted at the end.
TEST(ShdGeometry, AddVertexMergesExactCopiesOnly) {
  TShdObject o;
  EXPECT_EQ(o.AddVertex(1, 2, 3), 0);
  EXPECT_EQ(o.AddVertex(4, 5, 6), 1);
  EXPECT_EQ(o.AddVertex(1, 2, 3), 0) << "exact copy reused";
  // The last argument skips the search, so a second (1,2,3) is stored at index 2 although index 0
  // already holds the same point.
  EXPECT_EQ(o.AddVertex(1, 2, 3, true), 2) << "forced";
  EXPECT_EQ(o.AddVertex(TVector3f{1, 2, std::nextafter(3.0f, 4.0f)}), 3) << "no tolerance";
  EXPECT_EQ(o.AddVertex(TVector3f{-0.0f, 0, 0}), 4);
  // Both zeros must lead to the same entry: a look-up keyed on the raw bits of the floats would
  // separate them and return 5 here.
  EXPECT_EQ(o.AddVertex(TVector3f{0.0f, 0, 0}), 4) << "-0 equals +0";
  EXPECT_EQ(o.GetVertexIndex({4, 5, 6}), 1);
  EXPECT_EQ(o.GetVertexIndex({7, 7, 7}), -1);
  EXPECT_EQ(o.NVertices(), 5);
  EXPECT_EQ(o.VerticesAbsolute().size(), 5u);
  // After the local vertices move, the look-up follows them.
  o.VerticesTranslate({1, 0, 0});
  EXPECT_EQ(o.GetVertexIndex({5, 5, 6}), 1);
  // The old position must be forgotten too; a look-up left from before the move would still answer
  // 1.
  EXPECT_EQ(o.GetVertexIndex({4, 5, 6}), -1);
}

// A mesh whose look-ups were freed after its building (a large import) goes on as if they were there: a vertex met
// again is found, an edge met again is not listed twice.
TEST(ShdGeometry, LookupsReleasedAreMadeAgainWhenNeeded) {
  // The pass with false is the reference: the same expectations must hold whether or not the
  // look-ups were released.
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released);
    TShdObject o;
    // Elements of a braced list are evaluated from left to right, so the three vertices surely get
    // the indices 0, 1 and 2.
    ASSERT_TRUE(o.AddFace(TFaceKind::fkBasic, {o.AddVertex(0, 0, 0), o.AddVertex(1, 0, 0), o.AddVertex(0, 1, 0)}));
    if (released) o.ReleaseLookups();
    // A second triangle on the edge (1,0,0)-(0,1,0).
    const int32_t a = o.AddVertex(1, 0, 0), b = o.AddVertex(0, 1, 0), c = o.AddVertex(1, 1, 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ASSERT_TRUE(o.AddFace(TFaceKind::fkBasic, {a, c, b}));
    EXPECT_EQ(o.NVertices(), 4);
    // Each triangle has three edges and 1-2 belongs to both: 3 + 3 - 1 = 5. A forgotten edge
    // look-up would give 6.
    EXPECT_EQ(o.Edges().size(), 5u);
  }
}

TEST(ShdGeometry, FacesEdgesAndBadIndices) {
  TShdObject o;
  // The points (i, i * i) all differ, so none is merged and vertex i has index i, from 0 to 9.
  for (int i = 0; i < 10; ++i) o.AddVertex(float(i), float(i * i), 0);
  EXPECT_FALSE(o.AddFace(TFaceKind::fkBasic, {3})) << "one vertex";
  EXPECT_TRUE(o.AddFace(TFaceKind::fkBasic, {3, 4})) << "two vertices";
  EXPECT_FALSE(o.AddFace(TFaceKind::fkBasic, {0, 1, 10})) << "a vertex the object lacks";
  EXPECT_FALSE(o.AddFace(TFaceKind::fkBasic, {0, -1, 2}));
  // Of the four calls just the two-vertex face was accepted; a refused face leaves nothing behind
  // in the list.
  EXPECT_EQ(o.NFaces(), 1);
  // AddFace with vertices: over indices 0..3 whatever the coordinates.
  EXPECT_TRUE(o.AddFace(NewFaceOfVertices(&o, {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}})));
  // None of the four points given is a vertex of the object: their number alone counts, and four
  // points become the indices 0 to 3.
  EXPECT_EQ(o.LastFace()->Indices, (std::vector<int32_t>{0, 1, 2, 3}));
  // The same of a kind: no vertex added, the object's colours, the outline's edges.
  o.ColorSurf = 0x0000FF;
  const size_t edges = o.Edges().size();
  EXPECT_TRUE(o.AddFace(TFaceKind::fkGround, TVertexArray{{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}, {5, 5, 5}}));
  EXPECT_EQ(o.NVertices(), 10);
  EXPECT_EQ(o.LastFace()->Kind, TFaceKind::fkGround);
  EXPECT_EQ(o.LastFace()->Indices, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(o.LastFace()->RealisticColor.x, 1.0f);
  // The earlier faces {3, 4} and {0, 1, 2, 3} already have the sides 0-1, 1-2, 2-3 and 3-4; the
  // closing side 4-0 of the pentagon is the new one.
  EXPECT_GT(o.Edges().size(), edges);
  EXPECT_FALSE(o.AddFace(TFaceKind::fkGround, TVertexArray(11))) << "more than the object's vertices";
  // Two squares sharing the edge 1-2: that edge is listed once, smaller index first.
  TShdObject s;
  for (const TVector3f v : {TVector3f{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}}) s.AddVertex(v);
  s.AddFace(TFaceKind::fkBasic, {0, 1, 2, 3});
  s.AddFace(TFaceKind::fkBasic, {1, 4, 5, 2});
  ASSERT_EQ(s.Edges().size(), 7u);
  int shared = 0;
  for (const auto& e : s.Edges()) {
    // The second square runs over the shared side from 2 to 1, yet it must be listed as A = 1, B =
    // 2, or the two directions would count as two edges.
    EXPECT_LT(e.A, e.B);
    shared += (e.A == 1 && e.B == 2);
  }
  EXPECT_EQ(shared, 1);
  // Deleting the second square takes its three own edges away and keeps the shared one.
  s.DeleteFace(s.LastFace());
  EXPECT_EQ(s.NFaces(), 1);
  EXPECT_EQ(s.Edges().size(), 4u);
  const auto full = s.GetFullEdges();
  EXPECT_EQ(full[0].AFaceIndex, -1);
  TFace stranger;
  // A face the object does not hold is ignored. This one lives on the stack, so an attempt to free
  // it would be fatal.
  s.DeleteFace(&stranger);
  EXPECT_EQ(s.NFaces(), 1);
}

TEST(ShdGeometry, FaceAreasAndNormals) {
  // The sloping sides go c in Y and c in Z, which makes them 1 m long: 2 m by 1 m gives the 2.0 of
  // both 45 degree cases.
  const double c = std::cos(std::numbers::pi / 4);
  struct Case {
    const char* name;
    TVertexArray pts;
    double area;
    TVector3f normal;
  };
  // The normal follows the right-hand rule on the order of the points. For the wall, (0,0,2) x
  // (5,0,0) = (0,10,0), hence +Y. The L-shape is a 3 x 1 strip and a 1 x 2 strip, 5 in all.
  const Case cases[] = {
      {"3-4-5 triangle", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, 6.0, {0, 0, 1}},
      {"45 degree face looking to -Y", {{0, 0, 0}, {2, 0, 0}, {2, float(c), float(c)}, {0, float(c), float(c)}}, 2.0,
       {0, float(-c), float(c)}},
      {"45 degree face looking to +Y", {{0, 0, 0}, {0, -float(c), float(c)}, {2, -float(c), float(c)}, {2, 0, 0}}, 2.0,
       {0, float(c), float(c)}},
      {"L-shaped roof, concave", {{0, 0, 1}, {3, 0, 1}, {3, 1, 1}, {1, 1, 1}, {1, 3, 1}, {0, 3, 1}}, 5.0, {0, 0, 1}},
      {"wall, counter-clockwise seen from +Y", {{0, 0, 0}, {0, 0, 2}, {5, 0, 2}, {5, 0, 0}}, 10.0, {0, 1, 0}},
  };
  for (const auto& cs : cases) {
    auto o = shading_test::PolygonObject(cs.pts);
    const TFace& f = *o->FirstFace();
    EXPECT_NEAR(f.Area, cs.area, 1e-5) << cs.name;
    EXPECT_NEAR(f.NormalVect.x, cs.normal.x, 1e-6) << cs.name;
    EXPECT_NEAR(f.NormalVect.y, cs.normal.y, 1e-6) << cs.name;
    EXPECT_NEAR(f.NormalVect.z, cs.normal.z, 1e-6) << cs.name;
    // The triangles cover the face exactly.
    const TVertexArray t = f.GetTriangles();
    double s = 0;
    // The triangles come as a flat list, three points each, and half the length of the cross
    // product is the area of one. Areas are added without sign, so overlapping triangles raise the
    // sum and a gap lowers it.
    for (size_t i = 0; i + 2 < t.size(); i += 3) s += VectorLength3f(CrossProduct3f(t[i + 1] - t[i], t[i + 2] - t[i])) / 2;
    EXPECT_NEAR(s, cs.area, 1e-5) << cs.name << " (triangles)";
  }
}

TEST(ShdGeometry, TrianglesOfFacesThatAreNotTessellated) {
  // Without tessellation a quadrilateral splits on its diagonal 0-2, and an outline of five points or more is still
  // triangulated in full (not cut to its first three points).
  TShdObject o;
  o.SetFacesTessellation(false);
  for (const TVector3f v : {TVector3f{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 2, 0}, {0, 4, 0}}) o.AddVertex(v);
  // Vertex 3, the notch, is skipped: this is the full 4 x 4 square, two triangles or six points.
  o.AddFace(TFaceKind::fkBasic, {0, 1, 2, 4});
  o.AddFace(TFaceKind::fkBasic, {0, 1, 2, 3, 4});
  EXPECT_FALSE(o.Faces()[1]->Tessellated);
  EXPECT_EQ(o.Faces()[0]->GetTriangles().size(), 6u);
  const TVertexArray t = o.Faces()[1]->GetTriangles();
  double s = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) s += VectorLength3f(CrossProduct3f(t[i + 1] - t[i], t[i + 2] - t[i])) / 2;
  // The notch is the triangle (4,4), (2,2), (0,4) with base 4 and height 2, so 4 is taken off the
  // square's 16. The first three points alone would give 8.
  EXPECT_NEAR(s, 16.0 - 4.0, 1e-5) << "the notch to (2,2) is left out";
  TShdObject two;
  two.AddVertex(0, 0, 0);
  two.AddVertex(1, 0, 0);
  two.AddFace(TFaceKind::fkBasic, {0, 1});
  EXPECT_TRUE(two.FirstFace()->GetTriangles().empty());
  const auto e = two.FirstFace()->GetEdges();
  // There is one entry per point, but the way back from 1 to 0 is not filled in: its indices stay
  // 0.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].BObjIndex, 1);
  EXPECT_EQ(e[1].AObjIndex, 0);
  EXPECT_EQ(e[1].BFaceIndex, 0) << "the second edge of a two-point face stays empty";
}

TEST(ShdGeometry, RectangleWithinTheTolerances) {
  // A 2 x 1 m quadrilateral whose far side is longer by d millimetres and whose corner at vertex 0 is opened by a.
  struct Case {
    double dMm, angleDeg;
    bool rectangle;
  };
  // The cases bracket both tolerances: 4 mm passes and 6 mm fails, 0.04 degrees passes and 0.06
  // fails. A 4 mm longer side also tips side 12 by about 0.23 degrees and still passes, so the
  // angle tolerance is not applied to the corner at vertex 1.
  for (const auto& c : {Case{0, 90, true}, Case{4, 90, true}, Case{6, 90, false}, Case{0, 90.04, true},
                        Case{0, 90.06, false}, Case{4, 90.04, true}}) {
    const double a = (c.angleDeg - 90.0) * std::numbers::pi / 180.0;
    const float dx = float(-std::sin(a)), dy = float(std::cos(a));
    // v0 (0,0), v1 (2,0), v3 at the opened angle, v2 = v3 + (2 + d, 0): sides 01 and 23 differ by d, 12 and 03 by
    // far less than a millimetre.
    const float l = float(2.0 + c.dMm / 1000.0);
    auto o = shading_test::PolygonObject({{0, 0, 0}, {2, 0, 0}, {dx + l, dy, 0}, {dx, dy, 0}});
    EXPECT_EQ(o->FirstFace()->IsRectangle(), c.rectangle) << c.dMm << " mm, " << c.angleDeg << " deg";
  }
  auto tri = shading_test::PolygonObject({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
  EXPECT_FALSE(tri->FirstFace()->IsRectangle());
  // The tolerances are the hidden parameters': a size tolerance of 10 mm takes the 6 mm difference.
  const TParams saved = GlobalParams();
  TParams wider;
  // Asserted before the global parameters are replaced: a failure here leaves the test with
  // nothing to restore.
  ASSERT_TRUE(wider.ReadText("656;pi_ShdRectSizeThresh;10\n", "Param.dat", false).IsEmpty());
  SetGlobalParams(wider);
  auto longer = shading_test::PolygonObject({{0, 0, 0}, {2, 0, 0}, {2.006f, 1, 0}, {0, 1, 0}});
  EXPECT_TRUE(longer->FirstFace()->IsRectangle());
  SetGlobalParams(saved);
  // The same face, untouched, answers differently once the parameters are back, so the tolerances
  // are read at each call and not kept from when the face was made.
  EXPECT_FALSE(longer->FirstFace()->IsRectangle());
}

TEST(ShdGeometry, MergeAlongASharedEdge) {
  TShdObject o;
  for (const TVector3f v : {TVector3f{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}}) o.AddVertex(v);
  o.AddFace(TFaceKind::fkBasic, {0, 1, 2, 3});
  o.AddFace(TFaceKind::fkBasic, {1, 4, 5, 2});
  TFace& a = *o.Faces()[0];
  const TFace& b = *o.Faces()[1];
  // Both edges are taken before the merge, because they hold positions in the outlines and the
  // merge shifts those of the first face.
  const TEdge selfEdge = a.GetEdgesAbsolute()[1];   // 1 -> 2
  const TEdge otherEdge = b.GetEdgesAbsolute()[3];  // 2 -> 1
  ASSERT_TRUE(a.Merge(b, selfEdge, otherEdge));
  // The other face's own points 4 and 5 go in between 1 and 2, which keeps the direction of the
  // outline.
  EXPECT_EQ(a.Indices, (std::vector<int32_t>{0, 1, 4, 5, 2, 3}));
  EXPECT_NEAR(a.Area, 2.0, 1e-6);
  // An edge this face does not have leaves it as it was (no indices left at 0).
  TEdge none;
  // Positions 7 and 8 lie beyond the six points of the merged outline, so no side can match.
  none.AFaceIndex = 7;
  none.BFaceIndex = 8;
  EXPECT_FALSE(a.Merge(b, none, otherEdge));
  EXPECT_EQ(a.Indices.size(), 6u);
}

TEST(ShdGeometry, DistanceBetweenFaces) {
  auto base = shading_test::Plate(0, 0, 2, 2, 0);
  auto above = shading_test::Plate(0, 0, 2, 2, 3);
  auto coplanar = shading_test::Plate(1, 1, 3, 3, 0);
  auto piercing = shading_test::PolygonObject({{1, -1, -1}, {1, 3, -1}, {1, 3, 1}, {1, -1, 1}});
  auto beside = shading_test::PolygonObject({{5, 0, 0}, {5, 2, 0}, {5, 2, 2}, {5, 0, 2}});
  const TFace& f = *base->FirstFace();
  EXPECT_NEAR(f.Distance(*above->FirstFace()), 3.0, 1e-6);
  EXPECT_NEAR(f.Distance(*coplanar->FirstFace()), 0.0, 1e-6) << "overlapping in one plane: edges cross, never -1";
  // The upright face crosses the plate's interior along x = 1. That is answered with exactly -1, a
  // mark and not a length, which keeps it apart from the 0 of touching or overlapping faces.
  EXPECT_EQ(f.Distance(*piercing->FirstFace()), -1.0);
  EXPECT_NEAR(f.Distance(*beside->FirstFace()), 3.0, 1e-6);
}

TEST(ShdGeometry, CopyIsDeepAndEqual) {
  auto src = shading_test::Box({0, 0, 0}, {2, 3, 4});
  src->Calcul |= 1u << kShdOwnGeometryBit;
  src->DOrigine = {4, 2, 0.01};
  src->DAzimut = 0.5;
  src->NoObjCreated = 9;
  src->StructureChanged();
  TShdObject copy;
  copy.CopyInst(*src);
  // IsEqual returns a set of difference bits, so 0 means that no difference was found.
  EXPECT_EQ(copy.IsEqual(*src), 0u);
  ASSERT_EQ(copy.NFaces(), 6);
  // Each copied face must point to its new owner; a parent left at the source would dangle after
  // the reset below.
  for (const auto& f : copy.Faces()) EXPECT_EQ(f->Parent, &copy);
  EXPECT_NE(copy.FirstFace(), src->FirstFace());
  src.reset();
  EXPECT_NEAR(copy.FirstFace()->Area, 6.0, 1e-6) << "the copy outlives its source";
  struct Change {
    const char* name;
    void (*apply)(TShdObject&);
    uint32_t bit;
  };
  const Change changes[] = {
      {"creation number", [](TShdObject& o) { o.NoObjCreated = 14; }, 1u << 1},
      {"surface colour", [](TShdObject& o) { o.ColorSurf = 0xFF; }, 1u << 2},
      {"origin moved 2 m", [](TShdObject& o) { o.DOrigine.X += 2; }, 1u << 3},
      {"origin moved 2 mm", [](TShdObject& o) { o.DOrigine.Z += 0.002; }, 1u << 3},
      {"azimuth 0.2 deg", [](TShdObject& o) { o.DAzimut += 0.0035; }, 1u << 3},
      {"a vertex", [](TShdObject& o) { o.VerticesTranslate({0, 0, 0.01f}); }, 1u << 6},
  };
  for (const auto& ch : changes) {
    // A fresh copy for each change keeps the differences from adding up from one case to the next.
    TShdObject other;
    other.CopyInst(copy);
    ch.apply(other);
    // The mask checks the expected bit alone, as a change may set others besides it.
    EXPECT_EQ(other.IsEqual(copy) & ch.bit, ch.bit) << ch.name;
  }
  TObjPV notShading;
  EXPECT_EQ(copy.IsEqual(notShading), 1u);
}

}  // namespace
}  // namespace tarvik
