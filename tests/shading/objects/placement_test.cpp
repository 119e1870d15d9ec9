#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(TVector3f a, TVector3f b, double tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(ShdPlacement, LocalToAbsoluteByHand) {
  // Turns about Z are clockwise seen from above (+Y towards +X); the tilt turns about the local X axis first.
  struct Case {
    const char* name;
    TPoint3D origin;
    double azim, tilt;
    tObjPVType kind;
    TVector3f local, absolute;
  };
  const Case cases[] = {
      {"origin (10,0,0), azimuth 90", {10, 0, 0}, kPi / 2, 0, pvShdObject, {0, 1, 0}, {11, 0, 0}},
      {"azimuth 180", {0, 0, 0}, kPi, 0, pvShdObject, {1, 2, 3}, {-1, -2, 3}},
      // Tilt 90 about X: (x, c y + s z, c z - s y) = (0, 0, -1) for (0, 1, 0); then the origin.
      {"tilt 90", {4, 2, 0.01}, 0, kPi / 2, pvShdObject, {0, 1, 0}, {4, 2, -0.99f}},
      {"tilt 90, field kind ignores it", {4, 2, 0.01}, 0, kPi / 2, pvShdArrayTable, {0, 1, 0}, {4, 3, 0.01f}},
      // Tilt 30 then azimuth 90: (0, 1, 0) -> (0, cos 30, -sin 30) -> (cos 30, 0, -sin 30).
      {"tilt 30 then azimuth 90", {0, 0, 0}, kPi / 2, kPi / 6, pvShdObject, {0, 1, 0}, {0.8660254f, 0, -0.5f}},
  };
  for (const auto& c : cases) {
    TShdObject o;
    o.ObjPVType = c.kind;
    o.DOrigine = c.origin;
    o.DAzimut = c.azim;
    o.DInclin = c.tilt;
    ExpectNear(o.LocalToAbsolute(c.local), c.absolute, 1e-5, c.name);
    ExpectNear(o.AbsoluteToLocal(c.absolute), c.local, 1e-5, std::string(c.name) + " (back)");
  }
}

TEST(ShdPlacement, AbsoluteToLocalUndoesLocalToAbsolute) {
  const TVector3f pts[] = {{0, 0, 0}, {1.5f, -2, 3}, {-7, 4.25f, -1}, {100, 200, 5}};
  for (double azim : {0.0, 0.3, 2.0, -1.2}) {
    for (double tilt : {0.0, 0.5, 1.4}) {
      for (bool editing : {false, true}) {
        TShdObject o;
        o.DOrigine = {12.5, -3, 2};
        o.DAzimut = azim;
        o.DInclin = tilt;
        if (editing) o.StartEdition();
        for (const auto& p : pts) {
          ExpectNear(o.AbsoluteToLocal(o.LocalToAbsolute(p)), p, 2e-4,
                     "azim " + std::to_string(azim) + " tilt " + std::to_string(tilt) + (editing ? " editing" : ""));
        }
      }
    }
  }
}

TEST(ShdPlacement, TheSceneGivesTheLatitudeSign) {
  // Two scenes side by side, north and south: the same object turned 90 degrees lands on opposite sides, and neither
  // scene changes the other's objects.
  TShdScene north(1), south(-1);
  TShdObject* objs[2];
  TShdScene* scenes[2] = {&north, &south};
  for (int i = 0; i < 2; ++i) {
    auto o = shading_test::Plate(0, 0, 1, 1, 0);
    o->DAzimut = kPi / 2;
    objs[i] = &scenes[i]->AddObject(std::move(o));
  }
  ExpectNear(objs[0]->VerticesAbsolute()[3], {1, 0, 0}, 1e-6, "north: (0,1,0) turned to +X");
  ExpectNear(objs[1]->VerticesAbsolute()[3], {-1, 0, 0}, 1e-6, "south: (0,1,0) turned to -X");
  TShdObject alone;
  alone.DAzimut = kPi / 2;
  ExpectNear(alone.LocalToAbsolute({0, 1, 0}), {1, 0, 0}, 1e-6, "no scene: +1");
}

TEST(ShdPlacement, StructureChangeAndTranslate) {
  auto o = shading_test::Plate(0, 0, 2, 1, 0);
  int calls = 0;
  o->OnStructureChange.push_back([&calls](TShdObject&) { ++calls; });
  o->GroundPoly = {{{0, 0}, {1, 0}, {1, 1}}};
  o->Translate(1, 2, 3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(o->GroundPoly.empty()) << "the footprint cache is dropped";
  ExpectNear(o->VerticesAbsolute()[2], {3, 3, 3}, 1e-6, "moved");
  EXPECT_FLOAT_EQ(o->GetAABBAbsolute().Min.x, 1.0f);
  EXPECT_FLOAT_EQ(o->GetAABBAbsolute().Max.y, 3.0f);
  EXPECT_TRUE(o->GetModified());
  bool deleted = false;
  o->OnDelete.push_back([&deleted](TShdObject& obj) { deleted = obj.NFaces() == 1; });
  o.reset();
  EXPECT_TRUE(deleted) << "listeners see the object whole";
}

TEST(ShdPlacement, HeightsAndAltitudes) {
  TShdObject empty;
  EXPECT_DOUBLE_EQ(empty.LowestAltitude(), 1.79e308);
  auto high = shading_test::Plate(0, 0, 1, 1, 12000);
  EXPECT_DOUBLE_EQ(high->HeightGR(1), 10000.0);
  EXPECT_DOUBLE_EQ(high->HeightGR(0), 0.0);
  // A roof plane rising 1 m per metre towards +Y: at (0.5, 0.25) its height is 2.25.
  auto roof = shading_test::PolygonObject({{0, 0, 2}, {1, 0, 2}, {1, 1, 3}, {0, 1, 3}});
  double alt = -1.79e308;
  EXPECT_TRUE(roof->Altitude(0.5, 0.25, alt));
  EXPECT_NEAR(alt, 2.25, 1e-5);
  EXPECT_FALSE(roof->Altitude(0.5, 0.25, alt)) << "not higher than what was found";
  alt = -1.79e308;
  EXPECT_FALSE(roof->Altitude(1.5, 0.25, alt)) << "outside";
  EXPECT_TRUE(roof->PointInVertices2D(1.0, 0.5)) << "on the boundary";
  EXPECT_FALSE(roof->PointInVertices2D(1.01, 0.5));
}

TEST(ShdPlacement, AutoAltitudeAveragesOnlyWhereThereIsGround) {
  // Ground: two plates at heights 2 and 4 under two of the box's four lowest corners; the other two have no object
  // under them and count as the flat ground at 0: mean (2 + 4 + 0 + 0) / 4. Lowest and highest ignore them.
  TShdScene scene;
  scene.AddObject(shading_test::Plate(-1, -1, 0.5f, 0.5f, 2));
  scene.AddObject(shading_test::Plate(0.5f, 0.5f, 3, 3, 4));
  auto& box = scene.AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  const std::vector<const TShdObject*> excluded{&box};
  // The base object has no parameters to rebuild from; its vertices stay as given.
  struct Probe : TShdObject {
    void ConstruitObjet3D() override {}
  };
  auto probe = std::make_unique<Probe>();
  for (const auto& v : box.Vertices()) probe->AddVertex(v, true);
  auto& p = scene.AddObject(std::move(probe));
  p.SetAutoAltitude(0.1, tAutoAltAlignment::aaaAverage, {&box, &p});
  EXPECT_NEAR(p.LowestAltitude(), (2.0 + 4.0) / 4.0 + 0.1, 1e-5);
  p.SetAutoAltitude(0.0, tAutoAltAlignment::aaaHighest, {&box, &p});
  EXPECT_NEAR(p.LowestAltitude(), 4.0, 1e-5);
  p.SetAutoAltitude(0.0, tAutoAltAlignment::aaaLowest, {&box, &p});
  EXPECT_NEAR(p.LowestAltitude(), 2.0, 1e-5);
}

// The scene vertices of a whole object, computed with one transform, are those of LocalToAbsolute vertex by vertex:
// tilted or not (a field is never tilted), turned in either hemisphere, as a building's part, and while edited.
TEST(ShdPlacement, SceneVerticesOfTheWholeObjectAreThoseOfEachVertex) {
  TShdScene north(1), south(-1);
  auto building = std::make_unique<TShdBuildingObject>();
  building->DOrigine = {-3, 2, 0.5};
  building->DAzimut = 0.7;
  TShdObject& b = north.AddObject(std::move(building));
  struct Case {
    const char* what;
    std::unique_ptr<TShdObject> obj;
    TObjPV* parent;
    bool edited;
  };
  std::vector<Case> cases;
  cases.push_back({"plain, north", shading_test::Box({0, 0, 0}, {2, 3, 4}), &north, false});
  cases.push_back({"plain, south", shading_test::Box({0, 0, 0}, {2, 3, 4}), &south, false});
  cases.push_back({"elementary, in a building", std::make_unique<TShdElemObject>(), &b, false});
  cases.push_back({"table field", std::make_unique<TShdTableField>(), &south, false});
  cases.push_back({"edited", shading_test::Box({0, 0, 0}, {2, 3, 4}), &north, true});
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (auto* e = dynamic_cast<TShdElemObject*>(c.obj.get())) e->SetKind(oeHouse);
    if (c.obj->NVertices() == 0)
      for (TVector3f p : std::initializer_list<TVector3f>{{0, 0, 0}, {4, 0, 0}, {4, 2, 1}, {0, 2, 1}})
        c.obj->AddVertex(p, true);
    c.obj->SetParentObj(c.parent);
    c.obj->DOrigine = {12.5, -3, 2};
    c.obj->DAzimut = 0.9;
    c.obj->DInclin = 0.4;
    if (c.edited) c.obj->StartEdition();
    c.obj->SetAbsoluteVertices();
    ASSERT_GT(c.obj->NVertices(), 0);
    for (int i = 0; i < c.obj->NVertices(); ++i) {
      const TVector3f one = c.obj->LocalToAbsolute(c.obj->Vertices()[size_t(i)]);
      const TVector3f all = c.obj->VerticesAbsolute()[size_t(i)];
      EXPECT_TRUE(one.x == all.x && one.y == all.y && one.z == all.z) << i;
    }
  }
}

}  // namespace
}  // namespace tarvik
