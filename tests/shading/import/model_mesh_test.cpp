// The corners of a primitive group taken from its vertex source: orders, generated normals, texture coordinates,
// exact extents of the position texts, and the files a model names.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../../common/temp_folder.h"
#include "shading/import/collada_model.h"

namespace tarvik {
namespace {

// Four corners of a unit square in the XY plane, counter-clockwise seen from +Z.
TGEVertexSource SquareSource() {
  TGEVertexSource s;
  s.SetPositionSource({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 7});
  s.SetPositionStrSource({"0", "0", "0", "1", "0", "0", "1", "1", "0", "0", "1", "0"});
  return s;
}

bool Same(const TPoint3D& a, const TPoint3D& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

TGEVertexID Corner(int position) {
  TGEVertexID v;
  v.Position = position;
  return v;
}

TEST(ModelMesh, SourcesAndCornerOrders) {
  const TGEVertexSource s = SquareSource();
  ASSERT_EQ(s.PositionSource.size(), 4u);  // the seventh number of no point is ignored
  EXPECT_EQ(s.PositionStrSource[2], "1;1;0");
  const TGEVertexID fresh;
  EXPECT_EQ(fresh.Position, 0);
  EXPECT_EQ(fresh.Normal, -1);
  // A quad is fanned (a, c, b), (a, d, c); each triangle takes the face's normal, up for the file's
  // counter-clockwise corners.
  TGEMesh quad;
  quad.Source = &s;
  ASSERT_TRUE(quad.AddPoligon({Corner(0), Corner(1), Corner(2), Corner(3)}));
  ASSERT_EQ(quad.Vertices.size(), 6u);
  const int order[] = {0, 2, 1, 0, 3, 2};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_TRUE(Same(quad.Vertices[k].Pos, s.PositionSource[size_t(order[k])])) << k;
    EXPECT_TRUE(quad.Vertices[k].GenerateNormal);
    EXPECT_NEAR(quad.Vertices[k].Nor.Z, 1.0, 1e-12) << k;
  }
  TGEMesh tri;
  tri.Source = &s;
  ASSERT_TRUE(tri.AddTriangle({Corner(0), Corner(1), Corner(2)}));
  EXPECT_TRUE(Same(tri.Vertices[1].Pos, s.PositionSource[2]));
  EXPECT_NEAR(tri.Vertices[0].Nor.Z, 1.0, 1e-12);
  // Fewer than three corners add nothing; an index outside the source adds nothing and says so.
  EXPECT_TRUE(tri.AddPoligon({Corner(0), Corner(1)}));
  EXPECT_EQ(tri.Vertices.size(), 3u);
  EXPECT_FALSE(tri.AddVertex(Corner(4)));
  EXPECT_EQ(tri.Vertices.size(), 3u);
}

TEST(ModelMesh, NormalsAndTextureCoordinates) {
  TGEVertexSource s = SquareSource();
  s.SetNormalSource({0, 0, -1});
  EXPECT_FALSE(s.SetTextue0Source({0.25f, 0.75f}, 0));
  ASSERT_TRUE(s.SetTextue0Source({0.25f, 0.75f, 9.0f}, 3));
  ASSERT_EQ(s.Texture0Source.size(), 1u);
  EXPECT_FLOAT_EQ(s.Texture0Source[0].X, 0.25f);
  EXPECT_FLOAT_EQ(s.Texture0Source[0].Y, 0.25f);
  EXPECT_EQ(s.AddTextue0Source({0.5f}), -1);
  EXPECT_EQ(s.AddTextue0Source({0.5f, 0.1f}), 1);
  EXPECT_FLOAT_EQ(s.Texture0Source[1].Y, 0.9f);
  TGEMesh m;
  m.Source = &s;
  TGEVertexID v = Corner(1);
  v.Normal = 0;
  v.Texture0 = 0;
  v.SmoothGroup = 4;
  ASSERT_TRUE(m.AddVertex(v));
  EXPECT_FALSE(m.Vertices[0].GenerateNormal);
  EXPECT_EQ(m.Vertices[0].Nor.Z, -1.0);  // the file's normal is kept
  EXPECT_FLOAT_EQ(m.Vertices[0].Tex.Y, 0.25f);
  EXPECT_EQ(m.Vertices[0].Sth, 4);
  v.Texture0 = 5;
  EXPECT_FALSE(m.AddVertex(v));
}

TEST(ModelMesh, ExtentsFromTheExactTexts) {
  TGEVertexSource s;
  s.SetPositionSource({-12.5f, 3, 1000, 2600000.75f, -0.5f, 0});
  s.SetPositionStrSource({"-12.5", "3", "1e3", "2600000.75", "-0.5", "0"});
  TGEMesh m;
  m.Source = &s;
  ASSERT_TRUE(m.AddVertex(Corner(0)));
  TPoint3D64Array mn{INT64_MAX, INT64_MAX, INT64_MAX}, mx{INT64_MIN, INT64_MIN, INT64_MIN};
  ASSERT_TRUE(m.GetExtends(TImportMatrix(), mn, mx));
  EXPECT_EQ(mn, (TPoint3D64Array{-12, 3, 1000}));
  EXPECT_EQ(mx, (TPoint3D64Array{-12, 3, 1000}));
  ASSERT_TRUE(m.AddVertex(Corner(1)));
  ASSERT_TRUE(m.GetExtends(TImportMatrix::Translation(0, 0, 5), mn, mx));
  EXPECT_EQ(mx[0], 2600000);
  EXPECT_EQ(mn[1], 0);  // -0.5 cut toward zero
  EXPECT_EQ(mx[2], 1005);
  s.PositionStrSource[0] = "1;x;2";
  ASSERT_TRUE(m.AddVertex(Corner(0)));
  EXPECT_FALSE(m.GetExtends(TImportMatrix(), mn, mx));
}

// Two faces folded along the X axis share two corners: with one smoothing group each shared corner is one vertex
// whose normal bisects the faces; with explicit, different normals the corners stay apart.
TEST(ModelMesh, SmoothedAndSharedCorners) {
  TGEVertexSource s;
  // 0 (0,0,0), 1 (1,0,0), 2 (0,1,0) in the ground; 3 (0,0,-1) hangs below: faces 0-1-2 (up) and 0-3-1 (towards -Y).
  s.SetPositionSource({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1});
  s.SetPositionStrSource({"0", "0", "0", "1", "0", "0", "0", "1", "0", "0", "0", "-1"});
  s.SetNormalSource({0, 0, 1, 0, -1, 0});
  auto corner = [](int p, int n, int sth) {
    TGEVertexID v;
    v.Position = p;
    v.Normal = n;
    v.SmoothGroup = sth;
    return v;
  };
  TGEMesh smooth;
  smooth.Source = &s;
  ASSERT_TRUE(smooth.AddTriangleMesh({{corner(0, -1, 1), corner(1, -1, 1), corner(2, -1, 1)},
                                      {corner(0, -1, 1), corner(3, -1, 1), corner(1, -1, 1)}}));
  const TPlatformMesh a = smooth.CreateMesh(TImportMatrix::Translation(10, 0, 0), {});
  ASSERT_EQ(a.Indices.size(), 6u);
  ASSERT_EQ(a.Positions.size(), 4u);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(a.Positions[a.Indices[0]].X, 10.0, 1e-12);
  const TPoint3D& n0 = a.Normals[a.Indices[0]];
  EXPECT_NEAR(n0.Y, -h, 1e-9);
  EXPECT_NEAR(n0.Z, h, 1e-9);
  EXPECT_EQ(a.Indices[0], a.Indices[3]);
  EXPECT_EQ(a.Material, nullptr);
  // Explicit normals, one per face: the shared corners are two vertices each.
  TGEMesh hard;
  hard.Source = &s;
  ASSERT_TRUE(hard.AddTriangleMesh({{corner(0, 0, 1), corner(1, 0, 1), corner(2, 0, 1)},
                                    {corner(0, 1, 1), corner(3, 1, 1), corner(1, 1, 1)}}));
  EXPECT_EQ(hard.CreateMesh(TImportMatrix(), {}).Positions.size(), 6u);
  // Generated normals in different smoothing groups are not summed.
  TGEMesh apart;
  apart.Source = &s;
  ASSERT_TRUE(apart.AddTriangleMesh({{corner(0, -1, 1), corner(1, -1, 1), corner(2, -1, 1)},
                                     {corner(0, -1, 2), corner(3, -1, 2), corner(1, -1, 2)}}));
  EXPECT_EQ(apart.CreateMesh(TImportMatrix(), {}).Positions.size(), 6u);
}

// The group's material by its id, or by the id SketchUp writes (the name and "ID"); a texture draws on white.
TEST(ModelMesh, MaterialOfTheGroup) {
  const TGEVertexSource s = SquareSource();
  TGEMesh g;
  g.Source = &s;
  g.MaterialName = "roof";
  ASSERT_TRUE(g.AddTriangle({Corner(0), Corner(1), Corner(2)}));
  TGEMaterial red, tiles, other;
  red.Id = "roof";
  red.DiffuseF = {1, 0, 0, 1};
  tiles.Id = "ROOFid";
  tiles.DiffuseF = {0.2f, 0.2f, 0.2f, 1};
  tiles.DiffuseMap = "/tmp/tiles.png";
  tiles.DiffuseMapFound = true;
  other.Id = "wall";
  const std::vector<TGEMaterial> one{red, other};
  const TPlatformMesh first = g.CreateMesh(TImportMatrix(), one);
  ASSERT_NE(first.Material, nullptr);
  EXPECT_EQ(first.Material->Id, "roof");
  EXPECT_EQ(first.Diffuse, (TAlphaColorF{1, 0, 0, 1}));
  const std::vector<TGEMaterial> both{red, tiles};
  const TPlatformMesh last = g.CreateMesh(TImportMatrix(), both);
  ASSERT_NE(last.Material, nullptr);
  EXPECT_EQ(last.Material->Id, "ROOFid");
  EXPECT_EQ(last.Texture, "/tmp/tiles.png");
  EXPECT_EQ(last.Diffuse, (TAlphaColorF{1, 1, 1, 1}));
}

// Each picture file is taken once however many materials draw with it; a missing one gives none.
TEST(ModelMesh, MaterialsTakeEachPictureOnce) {
  test::TTempFolder dir;
  std::ofstream(dir.Path() / "brick.png") << "x";
  TGEMaterials materials;
  TGEMaterial m;
  m.DiffuseMap = "brick.png";
  materials.Add(m);
  m.DiffuseMap = "sub\\brick.png";  // a folder the model's maker had: the file beside the model
  materials.Add(m);
  m.DiffuseMap = "none.png";
  materials.Add(m);
  EXPECT_EQ(materials.Count(), 3);
  EXPECT_EQ(materials.Items(3), nullptr);
  const std::vector<int> pictures = materials.LoadImages(dir.Path().string());
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0], 0);
  EXPECT_EQ(pictures[1], 0);
  EXPECT_EQ(pictures[2], -1);
  EXPECT_FALSE(materials.Items(2)->DiffuseMapFound);
  EXPECT_EQ(materials.Bitmaps().size(), 1u);
  EXPECT_EQ(std::filesystem::path(materials.Bitmaps()[0].FileName), dir.Path() / "brick.png");
}

TEST(ModelMesh, FileNamedByAModel) {
  test::TTempFolder dir;
  std::filesystem::create_directories(dir.Path() / "tex");
  std::ofstream(dir.Path() / "tex" / "a.png") << "x";
  std::ofstream(dir.Path() / "b.png") << "x";
  const std::string folder = dir.Path().string();
  std::string p = "tex\\a.png";  // written on Windows, relative to the model
  EXPECT_TRUE(ResolveFilePath(folder, p));
  EXPECT_EQ(std::filesystem::path(p), dir.Path() / "tex" / "a.png");
  p = "C:\\Users\\someone\\b.png";  // another machine's folder: the name in the model's folder
  EXPECT_TRUE(ResolveFilePath(folder, p));
  EXPECT_EQ(std::filesystem::path(p), dir.Path() / "b.png");
  p = "tex\\none.png";
  EXPECT_FALSE(ResolveFilePath(folder, p));
  EXPECT_EQ(p, "tex/none.png");
}

}  // namespace
}  // namespace tarvik
