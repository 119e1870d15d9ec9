#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "shading/ground/ground_object.h"
#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Twice the area of a face seen from above, signed (positive: counter-clockwise).
double GroundPlanArea2(const TFace& f) {
  double a = 0;
  for (int k = 0; k < f.NVertices(); ++k) {
    const TVector3f p = f.GetVertexAbsolute(k), q = f.GetVertexAbsolute((k + 1) % f.NVertices());
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a;
}

TEST(GroundObject, CreationAndColours) {
  TShdGroundObject g;
  EXPECT_EQ(g.ObjPVType, pvShdGround);
  EXPECT_FALSE(g.IsCastingShadows());
  EXPECT_EQ(g.ColorSurf, 0x00FF00u);
  // Asked as any shading object, whatever the arguments.
  const TShdObject& asObject = g;
  EXPECT_EQ(asObject.Color(0, 0, 0), 0x80FF80u);
  EXPECT_EQ(asObject.Color(1, 2, 3), 0x80FF80u);
  TShdBifacialGround b;
  const TShdObject& bAsObject = b;
  EXPECT_EQ(b.ObjPVType, pvShdBifacialGround);
  EXPECT_EQ(b.Comment, "Bifacial ground surface");
  EXPECT_EQ(bAsObject.Color(1, 2, 3), 0x00CDFFu);
  b.StartEdition();
  EXPECT_EQ(bAsObject.Color(1, 2, 3), 0x80FF80u);
}

// A ground is a faceted mesh: the mesh commands of the generic object turn its faces.
TEST(GroundObject, IsAFacetedMesh) {
  TShdGroundObject g;
  ASSERT_TRUE(g.Generate(10, 10, 1, 1));
  auto* mesh = dynamic_cast<TShdGenericObject*>(static_cast<TShdObject*>(&g));
  ASSERT_NE(mesh, nullptr);
  mesh->InvertNormals();
  for (const auto& f : g.Faces()) EXPECT_LT(GroundPlanArea2(*f), 0) << "turned to face down";
}

TEST(GroundObject, GenerateGrid) {
  TShdGroundObject g;
  g.SelectedVertices[0] = 0.0;
  ASSERT_TRUE(g.Generate(100, 100, 10, 10));
  EXPECT_TRUE(g.SelectedVertices.empty()) << "the former mesh's selection goes with it";
  EXPECT_EQ(g.NVertices(), 121);
  EXPECT_EQ(g.NFaces(), 200);
  EXPECT_EQ(g.NElements, 128);
  double area = 0;
  for (const auto& f : g.Faces()) {
    EXPECT_GT(GroundPlanArea2(*f), 0) << "counter-clockwise seen from above";
    EXPECT_EQ(f->Kind, TFaceKind::fkGround);
    area += GroundPlanArea2(*f) / 2;
  }
  EXPECT_NEAR(area, 10000.0, 1e-6);
  // Bad sizes change nothing.
  struct Case {
    double w, l;
    int nx, ny;
  } bad[] = {{100, 100, 0, 10}, {100, 100, 10, -1}, {0, 100, 2, 2}, {-5, 100, 2, 2}, {NAN, 1, 2, 2}};
  for (const Case& c : bad) {
    EXPECT_FALSE(g.Generate(c.w, c.l, c.nx, c.ny)) << c.w << " " << c.l << " " << c.nx << " " << c.ny;
    EXPECT_EQ(g.NFaces(), 200);
  }
}

TEST(GroundObject, TriangulateRandomPointsCoversTheirHull) {
  TShdGroundObject g;
  EXPECT_TRUE(g.Triangulate());
  EXPECT_EQ(g.NFaces(), 0) << "no vertex: nothing";
  // A grid of points with heights on the plane z = 0.1 x: the faces wind counter-clockwise and the ground's height
  // under a point is that plane.
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) g.AddVertex(i * 2.5, j * 2.5, 0.25 * i, true);
  }
  g.AddVertex(0, 0, 0, true);  // a point given twice
  ASSERT_TRUE(g.Triangulate());
  EXPECT_EQ(g.NFaces(), 128);
  for (const auto& f : g.Faces()) EXPECT_GT(GroundPlanArea2(*f), 0);
  EXPECT_EQ(g.ErrorList.Count(), 1) << "the repeated point is a record, not a message box";
  double alt = -1e9;
  EXPECT_TRUE(g.Altitude(7.3, 11.1, alt));
  EXPECT_NEAR(alt, 0.73, 1e-4);
}

TEST(GroundObject, AltitudeWithAndWithoutHash) {
  // A bumpy ground: the hash must give the same heights as the whole-mesh search.
  TShdGroundObject g;
  ASSERT_TRUE(g.Generate(60, 40, 30, 20));
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0, 1);
  TShdGroundObject bumpy;
  for (const TVector3f& v : g.Vertices()) bumpy.AddVertex(v.x, v.y, std::sin(v.x * 0.3) + std::cos(v.y * 0.2), true);
  for (const auto& f : g.Faces()) bumpy.AddFace(TFaceKind::fkGround, f->Indices, -1, -1, false);
  bumpy.ConstruitObjet3D();
  std::vector<double> plain;
  for (int k = 0; k < 200; ++k) {
    double alt = -1e9;
    bumpy.Altitude(u(rng) * 70 - 5, u(rng) * 50 - 5, alt);
    plain.push_back(alt);
  }
  bumpy.BuildSpaceHashIfNeeded();
  ASSERT_TRUE(bumpy.HasSpaceHash());
  EXPECT_GE(bumpy.SpaceHashBucketSizeX, 1);
  rng.seed(3);
  for (int k = 0; k < 200; ++k) {
    double alt = -1e9;
    bumpy.Altitude(u(rng) * 70 - 5, u(rng) * 50 - 5, alt);
    EXPECT_NEAR(alt, plain[size_t(k)], 2e-6) << k;
  }
  double outside = 3.0;
  EXPECT_FALSE(bumpy.Altitude(-50, 10, outside));
  EXPECT_EQ(outside, 3.0);
  // A mesh wider than any site gets no hash (its cell counts would not fit): look-ups search every face.
  TShdGroundObject huge;
  huge.AddVertex(0, 0, 0, true);
  huge.AddVertex(1e30, 0, 0, true);
  huge.AddVertex(0, 1, 0, true);
  huge.AddFace(TFaceKind::fkGround, {0, 1, 2}, -1, -1, false);
  huge.ConstruitObjet3D();
  huge.BuildSpaceHashIfNeeded();
  EXPECT_FALSE(huge.HasSpaceHash());
  // A change of the mesh drops the hash: it never hands out a freed face.
  bumpy.ClearFaces();
  bumpy.StructureChanged();
  EXPECT_FALSE(bumpy.HasSpaceHash());
  double none = -1e9;
  EXPECT_FALSE(bumpy.Altitude(10, 10, none));
}

TEST(GroundObject, EdgeBetweenFacesTakesTheHigher) {
  // A step: a face at height 0 on [0, 1] and one at height 1 on [1, 2]. A point on the line x = 1, on the boundary
  // of both, sees the higher one.
  TShdGroundObject g;
  const int a = g.AddVertex(0, 0, 0, true), b = g.AddVertex(1, 0, 0, true), c = g.AddVertex(1, 1, 0, true),
            d = g.AddVertex(0, 1, 0, true), e = g.AddVertex(1, 0, 1, true), f = g.AddVertex(2, 0, 1, true),
            h = g.AddVertex(2, 1, 1, true), i = g.AddVertex(1, 1, 1, true);
  g.AddFace(TFaceKind::fkGround, {a, b, c, d}, -1, -1, false);
  g.AddFace(TFaceKind::fkGround, {e, f, h, i}, -1, -1, false);
  g.ConstruitObjet3D();
  g.BuildSpaceHashIfNeeded();
  double alt = -1e9;
  EXPECT_TRUE(g.Altitude(1.0, 0.5, alt));
  EXPECT_NEAR(alt, 1.0, 1e-6);
}

TEST(GroundObject, SimplifyFlatGridKeepsArea) {
  TShdGroundObject g;
  ASSERT_TRUE(g.Generate(40, 40, 20, 20));
  ASSERT_TRUE(g.Simplify(100));
  EXPECT_LT(g.NFaces(), 800);
  double area = 0;
  for (const auto& f : g.Faces()) {
    EXPECT_EQ(f->Kind, TFaceKind::fkGround);
    area += GroundPlanArea2(*f) / 2;
  }
  EXPECT_NEAR(area, 1600.0, 1e-2);
  // A face of two vertices stops it before the mesh is touched.
  const int faces = g.NFaces();
  ASSERT_TRUE(g.AddFace(TFaceKind::fkGround, {0, 1}, -1, -1, false));
  EXPECT_FALSE(g.Simplify(10));
  EXPECT_EQ(g.NFaces(), faces + 1);
}

TEST(GroundObject, CreateFromObjectsAndRoundTrip) {
  TShdObjectList l;
  l.Add(shading_test::Plate(0, 0, 4, 3, 0.5f));
  auto g = TShdGroundObject::CreateFromShdObjects(l, tObjectSource::osTarvik);
  ASSERT_EQ(g->NFaces(), 2) << "the plate's two triangles";
  EXPECT_EQ(g->NVertices(), 6) << "corners not merged";
  double alt = -1e9;
  EXPECT_TRUE(g->Altitude(2, 1, alt));
  EXPECT_NEAR(alt, 0.5, 1e-6);

  auto out = TDOSStr::FromString("", dosCreate);
  g->Write(*out);
  TShdGroundObject back;
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  EXPECT_EQ(back.IsEqual(*g), 0u);
  EXPECT_EQ(back.NFaces(), 2);
  EXPECT_EQ(back.Faces()[0]->Kind, TFaceKind::fkGround);
}

TEST(GroundObject, OldFilesNeverCastShadows) {
  const std::string text = [](const std::string& version) {
    return "PVObject_=pvShdGround\r\n  Version=" + version + "\r\n  Flags=$02000002\r\nEnd of PVObject pvShdGround\r\n";
  }("6.3.9");
  TShdGroundObject g;
  auto in = TDOSStr::FromString(text, dosRead);
  g.Read(*in);
  EXPECT_FALSE(g.IsCastingShadows()) << "flag bit 25 set in the file, ignored before 6.4.0";
  const std::string recent = "PVObject_=pvShdGround\r\n  Version=6.4.2\r\n  Flags=$02000002\r\nEnd of PVObject pvShdGround\r\n";
  auto in2 = TDOSStr::FromString(recent, dosRead);
  g.Read(*in2);
  EXPECT_TRUE(g.IsCastingShadows());
}

}  // namespace
}  // namespace tarvik
