#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include <numbers>

#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

// Two scenes alive at once, one per hemisphere: each object takes its own scene's latitude sign. A wall facing the
// equator at azimuth 0.5 rad is turned one way in the north and the other way in the south.
TEST(ShdScene, LatitudeSignComesFromTheScene) {
  TShdScene north(1), south(-1);
  TShdObject* walls[2];
  TShdScene* scenes[2] = {&north, &south};
  for (int k = 0; k < 2; ++k) {
    auto w = shading_test::PolygonObject({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    w->DAzimut = 0.5;
    walls[k] = &scenes[k]->AddObject(std::move(w));
  }
  EXPECT_EQ(walls[0]->SgnLatProjet(), 1);
  EXPECT_EQ(walls[1]->SgnLatProjet(), -1);
  // Vertex (1, 0, 0) turned about Z by +0.5 (north) or -0.5 (south), clockwise seen from above for a positive angle.
  const TVector3f n = walls[0]->VerticesAbsolute()[1], s = walls[1]->VerticesAbsolute()[1];
  EXPECT_NEAR(n.x, std::cos(0.5), 1e-6);
  EXPECT_NEAR(n.y, -std::sin(0.5), 1e-6);
  EXPECT_NEAR(s.x, std::cos(0.5), 1e-6);
  EXPECT_NEAR(s.y, std::sin(0.5), 1e-6);
  // The sun's azimuth is turned by the scene's sign as well. The southern wall is the northern one mirrored across
  // the X axis; a sun mirrored the same way (azimuth pi - 0.7 once turned by the sign) casts the same projection.
  north.CalculateProjection(0.7, 0.6);
  south.CalculateProjection(-(std::numbers::pi - 0.7), 0.6);
  EXPECT_NEAR(walls[0]->FirstFace()->Sun->ProjectionArea, walls[1]->FirstFace()->Sun->ProjectionArea,
              1e-6 * walls[0]->FirstFace()->Sun->ProjectionArea);
}

TEST(ShdScene, NumbersAndParents) {
  TShdScene scene;
  TShdObject& a = scene.AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  TShdObject& b = scene.AddObject(shading_test::Box({2, 0, 0}, {3, 1, 1}));
  EXPECT_EQ(a.NoObjCreated, 1);
  EXPECT_EQ(b.NoObjCreated, 2);
  EXPECT_EQ(b.NoObjInList, 2);
  EXPECT_EQ(b.GetParentObj(), &scene);
  EXPECT_EQ(scene.IsTracking(), 0);
  double alt = -100;
  EXPECT_TRUE(scene.Altitude(2.5, 0.5, alt, {}));
  EXPECT_NEAR(alt, 1.0, 1e-6);
  // A surface below the caller's starting height is found all the same, and leaves that height.
  alt = 5;
  EXPECT_TRUE(scene.Altitude(2.5, 0.5, alt, {}));
  EXPECT_NEAR(alt, 5.0, 1e-9);
  // Nothing above the point (its object left out, or no object there): the height is left as it was.
  alt = -100;
  EXPECT_FALSE(scene.Altitude(2.5, 0.5, alt, {&b}));
  EXPECT_EQ(alt, -100);
  EXPECT_FALSE(scene.Altitude(10, 10, alt, {}));
  EXPECT_EQ(alt, -100);
}

// Objects added together end as added one by one: the same list order (fields at the head), the same creation
// numbers (a number kept, the others given in turn above the highest), the same parent, and each listener told of
// each object in order. The kept caches answer for the whole list.
TEST(ShdScene, AddObjectsAsAddObjectInTurn) {
  auto objects = [] {
    std::vector<std::unique_ptr<TShdObject>> v;
    v.push_back(shading_test::Box({0, 0, 0}, {1, 1, 1}));
    auto field = std::make_unique<shading_test::TBareField>(pvShdArrayTable);
    field->Comment = "table";
    v.push_back(std::move(field));
    auto numbered = shading_test::Box({2, 0, 0}, {3, 1, 1});
    numbered->NoObjCreated = 7;
    v.push_back(std::move(numbered));
    v.push_back(nullptr);
    v.push_back(shading_test::Box({4, 0, 0}, {5, 1, 1}));
    return v;
  };
  TShdScene one, all;
  for (TShdScene* s : {&one, &all}) s->AddObject(shading_test::Box({9, 9, 0}, {10, 10, 1}));
  std::vector<int> heardOne, heardAll;
  one.OnObjectAdded.push_back([&](TShdObject& o) { heardOne.push_back(o.NoObjCreated); });
  all.OnObjectAdded.push_back([&](TShdObject& o) { heardAll.push_back(o.NoObjCreated); });
  ASSERT_EQ(all.ObjectsList.Fields().size(), 0u);
  ASSERT_EQ(all.ObjectsList.Obstacles().size(), 1u);
  for (auto& o : objects())
    if (o) one.AddObject(std::move(o));
  all.AddObjects(objects());
  auto numbers = [](const TShdScene& s) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& o : s.Objects()) out.emplace_back(o->NoObjCreated, o->Comment);
    return out;
  };
  EXPECT_EQ(numbers(all), numbers(one));
  EXPECT_EQ(numbers(all), (std::vector<std::pair<int, std::string>>{
                              {3, "table"}, {1, ""}, {2, ""}, {7, ""}, {8, ""}}));
  EXPECT_EQ(heardAll, heardOne);
  EXPECT_EQ(heardAll, (std::vector<int>{2, 3, 7, 8}));
  for (const auto& o : all.Objects()) EXPECT_EQ(o->GetParentObj(), &all);
  EXPECT_EQ(all.ObjectsList.Fields().size(), 1u);
  EXPECT_EQ(all.ObjectsList.Obstacles().size(), 4u);
  EXPECT_EQ(all.ObjectsList.NFields(), 1);
}

}  // namespace
}  // namespace tarvik
