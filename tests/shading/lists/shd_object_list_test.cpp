#include <gtest/gtest.h>

#include <algorithm>

#include "shading/building/building_object.h"
#include "shading/ground/ground_image.h"
#include "shading/ground/ground_object.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/shd_object_list.h"
#include "shading_list_fixtures.h"

namespace tarvik {
namespace {

using shading_test::NumberedBox;
using shading_test::PlainField;

// The numbers of the objects in list order.
std::vector<int> ListCreatedNumbers(const TShdObjectList& l) {
  std::vector<int> out;
  for (const auto& o : l.Items()) out.push_back(o->NoObjCreated);
  return out;
}

TEST(ShdObjectList, EmptyList) {
  TShdObjectList l;
  EXPECT_EQ(l.GetLastCreated(), 0);
  EXPECT_EQ(l.NFields(), 0);
  EXPECT_EQ(l.NObstacles(), 0);
  EXPECT_TRUE(l.Fields().empty());
  EXPECT_EQ(l.DisplayStr(1, 0), "ListeOmbrage: count = 0\r\nEnd of ListeOmbrage");
  EXPECT_EQ(l.DisplayStr(0, 0), "ListeOmbrage: count = 0\r\n");
  EXPECT_EQ(l.ShdObject(0), nullptr);
  EXPECT_EQ(l.ShdObject(1), nullptr);
}

TEST(ShdObjectList, FieldsStayAtTheHead) {
  TShdObjectList l;
  l.Add(PlainField(1));
  l.Add(NumberedBox(3));
  l.Add(PlainField(2));
  l.Add(NumberedBox(4));
  l.Add(NumberedBox(5));
  EXPECT_EQ(l.Fields().size(), 2u);
  EXPECT_EQ(l.Obstacles().size(), 3u);
  // A third field goes to position 3, the obstacles shift to 4..6, every position renumbered and the caches rebuilt.
  EXPECT_EQ(l.Add(PlainField(6)), 2);
  EXPECT_EQ(ListCreatedNumbers(l), (std::vector<int>{1, 2, 6, 3, 4, 5}));
  for (int k = 1; k <= l.Count(); ++k) EXPECT_EQ(l.ShdObject(k)->NoObjInList, k);
  EXPECT_EQ(l.NFields(), 3);
  EXPECT_EQ(l.NObstacles(), 3);
  EXPECT_EQ(l.Fields().size(), 3u) << "the cache follows the change";
  EXPECT_EQ(l.Fields()[2]->NoObjCreated, 6);
}

TEST(ShdObjectList, CachesFollowAReplacementOfTheSameCount) {
  TShdObjectList l;
  l.Add(PlainField(1));
  l.Add(NumberedBox(2));
  ASSERT_EQ(l.Obstacles().size(), 1u);
  // An obstacle deleted and another added: the count is the same, the cache must not hand out the freed one.
  l.DeleteObject(2);
  l.Add(NumberedBox(7));
  ASSERT_EQ(l.Obstacles().size(), 1u);
  EXPECT_EQ(l.Obstacles()[0]->NoObjCreated, 7);
}

// The kind lists kept between additions take each object added in its place: after every step of a mixed run
// (fields, trackers, obstacles, a field put after the obstacles, a deletion) they are what a walk over the list
// gives, and so are the leading run of fields and the positions.
TEST(ShdObjectList, KindListsFollowEachAddition) {
  TShdObjectList l;
  int step = 0;
  auto check = [&](const char* what) {
    ++step;
    TShdFieldArray fields, trackers;
    TShdObjArray obstacles;
    int lead = 0;
    bool inLead = true;
    for (const auto& o : l.Items()) {
      auto* f = dynamic_cast<TShdField*>(o.get());
      inLead = inLead && f;
      if (inLead) ++lead;
      if (!f) obstacles.push_back(o.get());
      if (f) fields.push_back(f);
      if (f && IsTrackerField(*f)) trackers.push_back(f);
    }
    EXPECT_EQ(l.NFields(), lead) << step << " " << what;
    EXPECT_EQ(l.Fields(), fields) << step << " " << what;
    EXPECT_EQ(l.Trackers(), trackers) << step << " " << what;
    EXPECT_EQ(l.Obstacles(), obstacles) << step << " " << what;
    for (int k = 1; k <= l.Count(); ++k) EXPECT_EQ(l.ShdObject(k)->NoObjInList, k) << step << " " << what;
  };
  int no = 0;
  for (int round = 0; round < 3; ++round) {
    l.Add(PlainField(++no));
    check("a table");
    l.Add(NumberedBox(++no));
    check("a box");
    l.Add(PlainField(++no, pvShdArrayTracking));
    check("a tracker");
    l.Add(NumberedBox(++no));
    l.Add(PlainField(++no, pvShdArrayTracking));
    check("a box and a tracker without a question between");
  }
  // A field put after the obstacles: the next fields still go before it, among the fields and the trackers.
  l.Insert(l.Count(), PlainField(++no, pvShdArrayTracking));
  l.SetNoObjInList();
  check("a tracker after the obstacles");
  l.Add(PlainField(++no, pvShdArrayTracking));
  check("a tracker after that");
  l.Add(PlainField(++no));
  check("a table after that");
  l.DeleteObject(2);
  check("a deletion");
  l.Add(NumberedBox(++no));
  check("a box after the deletion");
}

// Objects added in one pass land where Add on each in turn puts them, whatever the list holds already (nothing,
// fields only, obstacles only, a field after the obstacles).
TEST(ShdObjectList, AddAllAsAddInTurn) {
  struct Case {
    const char* name;
    std::vector<int> before;  // creation numbers: below 100 a table, from 100 a box, from 200 a table put last
  };
  const Case cases[] = {{"empty", {}}, {"fields", {1, 2}}, {"boxes", {101, 102}}, {"mixed", {1, 101, 2, 102, 201}}};
  auto make = [](int n) -> std::unique_ptr<TShdObject> {
    if (n >= 100 && n < 200) return NumberedBox(n);
    return PlainField(n, n % 2 ? pvShdArrayTable : pvShdArrayTracking);
  };
  for (const Case& c : cases) {
    TShdObjectList one, all;
    for (TShdObjectList* l : {&one, &all})
      for (int n : c.before) {
        if (n >= 200) l->Insert(l->Count(), make(n));
        else l->Add(make(n));
      }
    std::vector<std::unique_ptr<TShdObject>> batch;
    for (int n : {110, 11, 12, 111, 13, 112}) {
      one.Add(make(n));
      batch.push_back(make(n));
    }
    batch.push_back(nullptr);
    all.AddAll(std::move(batch));
    EXPECT_EQ(ListCreatedNumbers(all), ListCreatedNumbers(one)) << c.name;
    EXPECT_EQ(all.NFields(), one.NFields()) << c.name;
    EXPECT_EQ(all.Fields().size(), one.Fields().size()) << c.name;
    EXPECT_EQ(all.Trackers().size(), one.Trackers().size()) << c.name;
    EXPECT_EQ(all.Obstacles().size(), one.Obstacles().size()) << c.name;
    for (int k = 1; k <= all.Count(); ++k) EXPECT_EQ(all.ShdObject(k)->NoObjInList, k) << c.name;
  }
}

TEST(ShdObjectList, SetLastCreatedRepairsNumbers) {
  struct Case {
    std::vector<int> before, after;
  };
  // A fresh number is one above the highest of the whole list, the objects taken in list order; the first of
  // numbers alike keeps its number.
  const Case cases[] = {{{5, 5, 0}, {5, 6, 7}},
                        {{0, 3, 0, 3, 9}, {10, 3, 11, 12, 9}},
                        {{2, 1, 2, 1}, {2, 1, 3, 4}},
                        {{1, 2, 3}, {1, 2, 3}}};
  for (const Case& c : cases) {
    TShdObjectList l;
    for (int n : c.before) l.Add(NumberedBox(n));
    l.SetLastCreated();
    EXPECT_EQ(ListCreatedNumbers(l), c.after) << ::testing::PrintToString(c.before);
    EXPECT_EQ(l.GetLastCreated(), *std::max_element(c.after.begin(), c.after.end()));
  }
}

TEST(ShdObjectList, LookUps) {
  TShdObjectList l;
  l.Add(PlainField(4, pvShdArrayTable, "South Roof Field"));
  l.Add(PlainField(9, pvShdArrayTracking, "Trackers"));
  l.Add(NumberedBox(2));
  EXPECT_EQ(l.FieldByName("roof")->NoObjCreated, 4) << "containment, any case";
  EXPECT_EQ(l.FieldByName("north"), nullptr);
  EXPECT_EQ(l.ShdObjectByCreated(2), l.ShdObject(3));
  EXPECT_EQ(l.FieldByCreated(2), nullptr) << "not a field";
  EXPECT_EQ(l.NoObjetOmbreByCreated(9), 2);
  EXPECT_EQ(l.NoObjetOmbreByCreated(9, 1), 0);
  EXPECT_EQ(l.Tracker(1), nullptr) << "the first field is a fixed table";
  EXPECT_EQ(l.Tracker(2)->NoObjCreated, 9);
  EXPECT_EQ(l.Tracker(3), nullptr);
  EXPECT_EQ(l.NTrackers(), 1);
  EXPECT_EQ(l.IsTracking(), 1);
  EXPECT_EQ(SumNTablesInArray(l.Trackers()), 1);
}

TEST(ShdObjectList, DeleteOfAnotherListChangesNothing) {
  TShdScene scene;
  TShdObjectList other;
  other.Add(NumberedBox(1));
  scene.AddObject(NumberedBox(0));
  scene.ResetModifVal();
  scene.ObjectsList.DeleteObject(other.ShdObject(1));
  EXPECT_EQ(scene.ObjectsList.Count(), 1);
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(scene.GetModifVal(), 0u) << "the parent is told nothing";
  scene.ObjectsList.DeleteObject(scene.ObjectsList.ShdObject(1));
  EXPECT_EQ(scene.ObjectsList.Count(), 0);
  EXPECT_TRUE(scene.NeedsSaving()) << "a scene is told its simulation parameters changed";
}

TEST(ShdObjectList, IsEqualAndCopy) {
  TShdObjectList a, b;
  a.Add(NumberedBox(1, 0));
  a.Add(NumberedBox(2, 5));
  b.Add(NumberedBox(2, 5));
  b.Add(NumberedBox(1, 0));
  EXPECT_EQ(a.IsEqual(&b), 2u) << "same objects in another order";
  b.DeleteObject(1);
  EXPECT_EQ(a.IsEqual(&b), 1u) << "counts differ: bit 0 only";
  EXPECT_EQ(a.IsEqual(nullptr), 1u);
  // A copy onto a list that holds objects frees them (the sanitiser sees a leak otherwise) and equals its source.
  b.CopyInst(&a);
  EXPECT_EQ(b.IsEqual(&a), 0u);
  EXPECT_EQ(ListCreatedNumbers(b), (std::vector<int>{1, 2}));
  EXPECT_NE(b.ShdObject(1), a.ShdObject(1));
}

TEST(ShdObjectList, KindQueriesAndSlices) {
  TShdScene scene;
  // Two fields, each a plate: [0, 4] and [10, 14] along x, [0, 2] along y.
  for (float x : {0.0f, 10.0f}) {
    auto f = PlainField(0);
    for (const TVector3f v : {TVector3f{x, 0, 0}, {x + 4, 0, 0}, {x + 4, 2, 0}, {x, 2, 0}}) f->AddVertex(v, true);
    f->AddFace(TFaceKind::fkBasic, {0, 1, 2, 3});
    scene.AddObject(std::move(f));
  }
  scene.AddObject(std::make_unique<TShdGroundObject>());
  scene.AddObject(std::make_unique<TShdBifacialGround>());
  scene.AddObject(std::make_unique<TShdGroundImage>());
  scene.AddObject(std::make_unique<TShdBuildingObject>());
  TShdObjectList& l = scene.ObjectsList;
  EXPECT_EQ(l.GroundObjects().size(), 2u) << "bifacial grounds are grounds too";
  EXPECT_EQ(l.BifacialObjects().size(), 1u);
  EXPECT_EQ(l.GroundImages().size(), 1u);
  EXPECT_EQ(l.NBuildings(), 1);
  EXPECT_EQ(l.NObstacles(), 4);
  struct Case {
    bool alongX;
    double lo, hi;
    size_t n;
  } cases[] = {{true, 3, 11, 2}, {true, 4, 10, 0}, {true, -1, 0.5, 1}, {false, 1, 3, 2}, {false, 2, 5, 0}};
  for (const Case& c : cases) {
    const TShdFieldArray a = c.alongX ? l.FieldsSliceX(c.lo, c.hi) : l.FieldsSliceY(c.lo, c.hi);
    EXPECT_EQ(a.size(), c.n) << (c.alongX ? "x " : "y ") << c.lo << ".." << c.hi << " (bounds are open)";
  }
}

TEST(ShdObjectList, DisplayStrColumns) {
  TShdObjectList l;
  l.Add(NumberedBox(3));
  l.ShdObject(1)->Comment = "Wall";
  const std::string s = l.DisplayStr(1 | (1 << 1) | (1 << 2) | (1 << 16) | (1 << 17), 0);
  EXPECT_NE(s.find("Legends: NO = NoObjInList (1-based), \r\nCr = NoObjCreated \r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("   NO NoCr | ObjPVType        | Comment\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("    1    3 | ShdObject        | Wall\r\n"), std::string::npos) << s;

  // A table: its tilt (28.6 degrees for 0.5 rad), its base slope (5.7 degrees for 0.1 rad), its altitude.
  TShdObjectList t;
  auto table = std::make_unique<TShdTableField>();
  table->DInclin = 0.5;
  table->BaseSlope = 0.1;
  table->DOrigine = TPoint3D(0, 0, 1.25);
  t.Add(std::move(table));
  t.Add(NumberedBox(2));
  const std::string ts = t.DisplayStr(1 | (1 << 5) | (1 << 7) | (1 << 10), 0);
  EXPECT_NE(ts.find(" DIncl BaseS   Alt Z\r\n 28.6°  5.7°   1.25m\r\n  0.0°         0.00m\r\n"), std::string::npos) << ts;

  // A tracker: the tilt and azimuth of its axis (11.5 and -45.0 degrees); a table shows blanks there.
  TShdObjectList r;
  auto tracker = std::make_unique<TShdTrackerField>();
  tracker->PlanSuiv->InclAxe = 0.2;
  tracker->PlanSuiv->AzimAxe = -0.785398163;
  r.Add(std::move(tracker));
  r.Add(std::make_unique<TShdTableField>());
  const std::string rs = r.DisplayStr(1 | (1 << 8) | (1 << 9), 0);
  EXPECT_NE(rs.find(" ATilt AAzimut\r\n 11.5°  -45.0°\r\n              \r\n"), std::string::npos) << rs;

  // Rows of sheds are table fields too: their pitch is listed.
  TShdObjectList sh;
  auto rows = std::make_unique<TShdShedField>();
  rows->NTablesInArray = 3;
  rows->PitchNS = 5;
  rows->ConstruitObjet3D();
  sh.Add(std::move(rows));
  const std::string ss = sh.DisplayStr(1 | (1 << 13), 0);
  EXPECT_NE(ss.find(" Pitch b\r\n   5.00m\r\n"), std::string::npos) << ss;
}

}  // namespace
}  // namespace tarvik
