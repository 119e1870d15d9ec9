#include <gtest/gtest.h>

#include <cmath>

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/scene/shd_scene.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::unique_ptr<TShdElemObject> BuildingElem(tObjetElemType kind, TPoint3D origin) {
  auto e = std::make_unique<TShdElemObject>();
  e->SetKind(kind);
  e->DOrigine = origin;
  return e;
}

TEST(BuildingObject, NewBuildingHasAnEmptyList) {
  TShdBuildingObject b;
  ASSERT_NE(b.ListeObjetsElem, nullptr);
  EXPECT_EQ(b.NSousObjets(), 0);
  EXPECT_EQ(b.NElements, 0);
  double alt = -1;
  EXPECT_FALSE(b.Altitude(0, 0, alt));
  EXPECT_EQ(b.GetThinObjects(), 0);
  EXPECT_EQ(b.NoP3DDebObjet(1), 1);
}

// A building without parts stands at its origin; a part's colours are asked of the part, the building's own of it.
TEST(BuildingObject, EmptyBoxAtTheOriginAndThePartsColours) {
  TShdBuildingObject b;
  b.DOrigine = TPoint3D(3, -4, 1);
  b.ConstruitObjet3D();
  const TAABB box = b.GetAABBAbsolute();
  EXPECT_TRUE(SameVertex(box.Min, {3, -4, 1}, 1e-6));
  EXPECT_TRUE(SameVertex(box.Max, {3, -4, 1}, 1e-6));
  b.ColorSurf = 0x111111;
  b.AddElem(BuildingElem(oeParallelepipede, {0, 0, 0}));
  b.ObjetElem(1)->ColorSurf = 0x222222;
  EXPECT_EQ(b.Color(1, 0, 0), 0x111111u);
  EXPECT_EQ(b.Color(1, 1, 0), 0x222222u);
  EXPECT_EQ(b.Color(1, 7, 0), 0x111111u) << "no such part";
}

TEST(BuildingObject, FirstVertexOfEachPart) {
  TShdBuildingObject b;
  // A box (8 vertices) and a square pyramid (5): parts start at vertices 1, 9 and the next would at 14.
  b.AddElem(BuildingElem(oeParallelepipede, {0, 0, 0}));
  b.AddElem(BuildingElem(oeSquarePyramid, {5, 0, 0}));
  ASSERT_EQ(b.ObjetElem(1)->NVertices(), 8);
  ASSERT_EQ(b.ObjetElem(2)->NVertices(), 5);
  const int expected[] = {1, 1, 9, 14, 1};  // NoObjet 0, 1, 2, 3 (one past the parts), 4 (beyond)
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(b.NoP3DDebObjet(k), expected[k]) << "part " << k;
  EXPECT_TRUE(b.IsPInObjet(9, 2));
  EXPECT_FALSE(b.IsPInObjet(8, 2));
  EXPECT_EQ(b.NVertices(), 13) << "the building holds its parts' vertices";
  EXPECT_EQ(b.NFaces(), b.ObjetElem(1)->NFaces() + b.ObjetElem(2)->NFaces());
}

TEST(BuildingObject, PlacedPartsAndProjection) {
  // A building at (10, 0, 0) turned 90 degrees; a part at (2, 0, 0) of the building lands at (10, -2, 0) in the
  // scene ((2, 0, 0) turned clockwise seen from above by 90 degrees is (0, -2, 0)).
  TShdScene scene;
  auto b = std::make_unique<TShdBuildingObject>();
  b->DOrigine = TPoint3D(10, 0, 0);
  b->DAzimut = std::acos(-1.0) / 2;
  b->AddElem(BuildingElem(oeParallelepipede, {2, 0, 0}));
  TShdBuildingObject& building = static_cast<TShdBuildingObject&>(scene.AddObject(std::move(b)));
  building.ConstruitObjet3D();
  const TVector3f partOrigin = building.ObjetElem(1)->LocalToAbsolute({0, 0, 0});
  EXPECT_NEAR(partOrigin.x, 10, 1e-5);
  EXPECT_NEAR(partOrigin.y, -2, 1e-5);
  // The building's own scene vertices are the part's: rows and projections see it as an obstacle.
  const TVertexArray& own = building.VerticesAbsolute();
  const TVertexArray& part = building.ObjetElem(1)->VerticesAbsolute();
  ASSERT_EQ(own.size(), part.size());
  for (size_t k = 0; k < own.size(); ++k) EXPECT_TRUE(SameVertex(own[k], part[k], 1e-4)) << k;
  scene.CalculateProjection(0.3, 0.5);
  double projected = 0;
  for (const auto& f : building.Faces()) projected += f->Sun->ProjectionArea;
  EXPECT_GT(projected, 0.0);
  // The ground under the middle of the building is its roof.
  const TAABB box = building.GetAABBAbsolute();
  double alt = -1;
  EXPECT_TRUE(scene.Altitude((box.Min.x + box.Max.x) / 2, (box.Min.y + box.Max.y) / 2, alt, {}));
  EXPECT_NEAR(alt, box.Max.z, 1e-4);
}

// The building's sun projection projects its parts at the same sun: their faces' projections and states are
// those of this sun, not of an earlier one.
TEST(BuildingObject, PartsProjectedWithTheBuilding) {
  TShdScene scene;
  auto b = std::make_unique<TShdBuildingObject>();
  b->AddElem(BuildingElem(oeParallelepipede, {0, 0, 0}));
  b->AddElem(BuildingElem(oeSquarePyramid, {5, 0, 0}));
  TShdBuildingObject& building = static_cast<TShdBuildingObject&>(scene.AddObject(std::move(b)));
  building.ConstruitObjet3D();
  for (const double azimuth : {0.3, -1.1}) {
    building.CalculateProjection(azimuth, 0.5);
    for (int k = 1; k <= 2; ++k) {
      const TShdObject& part = *building.ObjetElem(k);
      EXPECT_TRUE(SameVertex(part.ProjectedFrom(), building.ProjectedFrom(), 1e-3)) << k;
      ASSERT_EQ(part.VerticesProj().size(), part.VerticesAbsolute().size()) << k;
      double area = 0;
      for (const auto& f : part.Faces()) area += f->Sun->ProjectionArea;
      EXPECT_GT(area, 0.0) << k;
      // The building's projected box holds its parts'.
      EXPECT_LE(building.AABBProj().Min.x, part.AABBProj().Min.x + 1e-4) << k;
      EXPECT_GE(building.AABBProj().Max.x, part.AABBProj().Max.x - 1e-4) << k;
    }
  }
  // A building without parts projects to the empty box at the origin.
  TShdBuildingObject empty;
  empty.CalculateProjection(0.3, 0.5);
  EXPECT_EQ(empty.AABBProj().Max.x, 0.0f);
}

TEST(BuildingObject, PartsTakeTheirScenesHemisphere) {
  TShdScene north(1), south(-1);
  for (TShdScene* scene : {&north, &south}) {
    auto b = std::make_unique<TShdBuildingObject>();
    b->AddElem(BuildingElem(oeParallelepipede, {0, 0, 0}));
    scene->AddObject(std::move(b));
  }
  const auto part = [](TShdScene& s) {
    return static_cast<TShdBuildingObject&>(*s.ObjectsList.ShdObject(1)).ObjetElem(1);
  };
  EXPECT_EQ(part(north)->SgnLatProjet(), 1);
  EXPECT_EQ(part(south)->SgnLatProjet(), -1);
}

TEST(BuildingObject, RoundTripAndCopy) {
  TShdBuildingObject b;
  b.Comment = "Farm";
  b.DOrigine = TPoint3D(4, 2, 0.01);
  b.AddElem(BuildingElem(oeParallelepipede, {0, 0, 0}));
  b.AddElem(BuildingElem(oeHouse, {8, 0, 0}));
  auto out = TDOSStr::FromString("", dosCreate);
  b.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("\r\n\r\n  ListeObjetsElem, list of=2 TShdObject\r\n\r\n    PVObject_1=pvShdElemObject"),
            std::string::npos)
      << text;
  TShdBuildingObject back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  EXPECT_EQ(back.IsEqual(b), 0u);
  EXPECT_EQ(back.NVertices(), b.NVertices());
  EXPECT_EQ(back.ObjetElem(2)->GetParentObj(), &back);

  // A copy onto a building that is not modified leaves it so; the parts are the copy's own.
  TShdBuildingObject copy;
  copy.RAZModifBit(kModifModified);
  copy.CopyInst(b);
  EXPECT_EQ(copy.IsEqual(b), 0u);
  EXPECT_NE(copy.ObjetElem(1), b.ObjetElem(1));
  EXPECT_EQ(copy.ObjetElem(1)->GetParentObj(), &copy);
  copy.ListeObjetsElem->DeleteObject(1);
  EXPECT_EQ(b.IsEqual(copy) & (1u << 8), 1u << 8);
  EXPECT_EQ(b.NSousObjets(), 2);
}

}  // namespace
}  // namespace tarvik
