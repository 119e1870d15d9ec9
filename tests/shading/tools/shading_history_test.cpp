/*
 * Exercises undo and redo on a small shading scene. Each test that replays opens a step with
 * NewStep, makes its edits itself and reports them to that step, which only records them. Undo and
 * Redo then replay the records, and the test compares the scene's list with the nodes looked up by
 * object number. The timing of the reports matters: old values and deletions are reported before
 * the edit, new values and additions after it. The remaining tests read a step's selection, group
 * and keyed object snapshots directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shading/elementary/elem_object.h"
#include "shading/lists/shd_object_group.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/tools/shading_history.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {
namespace {

using shading_test::InPartialSystem;

// A scene of three boxes numbered 11, 12 and 13 in that order, with their nodes, and a history bound to them whose
// starting step is stored.
struct HistoryFixture : ::testing::Test {
  // Members are destroyed in reverse order, so the history goes before the node tree it points to,
  // and that tree before the scene it was built from.
  TShdScene Scene;
  TGLShdScene Node;
  TShadingHistory History;
  void SetUp() override {
    for (int no : {11, 12, 13}) {
      auto b = std::make_unique<TShdElemObject>(&Scene);
      b->SetKind(oeParallelepipede);
      b->NoObjCreated = no;
      // X equals the object's number, so a restored box can be checked against its own position.
      b->DOrigine.SetP(TVector3f{float(no), 0, 0});
      b->ConstruitObjet3D();
      Scene.AddObject(std::move(b));
    }
    Node.Build(&Scene);
    History.Scene = &Node;
    History.NewStep();
  }
  TShdObject* Obj(int no) { return Scene.ObjectsList.ShdObjectByCreated(no); }
  std::vector<int> Order() const {
    std::vector<int> r;
    for (const auto& o : Scene.Objects()) r.push_back(o->NoObjCreated);
    return r;
  }
  // The step must hear of the deletion first: once DeleteObject has run, Obj(no) finds nothing to
  // hand over.
  void Delete(TShadingHistoryStep& s, int no) {
    s.ObjectDeleted(Obj(no));
    Scene.ObjectsList.DeleteObject(Obj(no));
  }
};

TEST_F(HistoryFixture, UndoOfDeletionsPutsEveryObjectBackInItsPlaceWithANode) {
  TShadingHistoryStep& s = History.NewStep();
  // The list goes 11, 12, 13 to 11, 13 to 13, so 12 only gets its middle place back if 11 returns
  // in front of it.
  Delete(s, 12);
  Delete(s, 11);
  ASSERT_EQ(Order(), (std::vector<int>{13}));
  ASSERT_EQ(Node.GetObjFromNoObjCreated(12), nullptr);
  History.Undo();
  EXPECT_EQ(Order(), (std::vector<int>{11, 12, 13}));
  for (int no : {11, 12, 13}) {
    EXPECT_NE(Node.GetObjFromNoObjCreated(no), nullptr) << no;
    EXPECT_FLOAT_EQ(float(Obj(no)->DOrigine.X), float(no));
  }
  // NoObjInList counts from one: 12 is second again, hence 2.
  EXPECT_EQ(Obj(12)->NoObjInList, 2);
  History.Redo();
  EXPECT_EQ(Order(), (std::vector<int>{13}));
  EXPECT_EQ(Node.GetObjFromNoObjCreated(11), nullptr);
}

TEST_F(HistoryFixture, ParametersReplayTheFirstBeforeAndTheLastAfter) {
  TShdObject* o = Obj(12);
  TShadingHistoryStep& s = History.NewStep();
  s.StoreObjectParams(o);
  // X runs 12, 13, 14. Undo must return to 12 and redo reach 14; the intermediate 13 must never
  // come back.
  o->Translate(1, 0, 0);
  s.StoreObjectParams(o);  // a second call keeps the first values
  s.ObjectParamsModified(o);
  o->Translate(1, 0, 0);
  o->DAzimut = 0.5;
  s.ObjectParamsModified(o);  // the last call wins
  History.Undo();
  EXPECT_FLOAT_EQ(float(o->DOrigine.X), 12.0f);
  EXPECT_DOUBLE_EQ(o->DAzimut, 0.0);
  History.Redo();
  EXPECT_FLOAT_EQ(float(o->DOrigine.X), 14.0f);
  EXPECT_DOUBLE_EQ(o->DAzimut, 0.5);
}

TEST_F(HistoryFixture, AStepWithoutAfterValuesLeavesTheObjectOnRedo) {
  TShdObject* o = Obj(11);
  TShadingHistoryStep& s = History.NewStep();
  s.StoreObjectParams(o);
  o->Translate(0, 3, 0);
  History.Undo();
  EXPECT_FLOAT_EQ(float(o->DOrigine.Y), 0.0f);
  // Neither 0 (stored) nor 3 (before the undo) may return: with no after values, redo has nothing
  // to write and Y stays 7.
  o->Translate(0, 7, 0);
  History.Redo();
  EXPECT_FLOAT_EQ(float(o->DOrigine.Y), 7.0f);
}

TEST_F(HistoryFixture, StructureAndAdditionReplay) {
  auto* o = static_cast<TShdElemObject*>(Obj(13));
  const double width = o->Param[1];
  TShadingHistoryStep& s = History.NewStep();
  s.StoreObjectStructure(o);
  o->Param[1] = width + 4;
  o->ConstruitObjet3D();
  s.ObjectStructureModified(o);
  auto added = std::make_unique<TShdElemObject>(&Scene);
  added->SetKind(oeTree);
  added->NoObjCreated = 20;
  TShdObject& a = Scene.AddObject(std::move(added));
  Node.AddShadingObject(&a);
  s.ObjectAdded(&a);
  History.Undo();
  // The box is looked up anew instead of through o, so the test does not depend on a structure
  // replay keeping the same object.
  EXPECT_DOUBLE_EQ(static_cast<TShdElemObject*>(Obj(13))->Param[1], width);
  EXPECT_EQ(Obj(20), nullptr);
  EXPECT_EQ(Node.GetObjFromNoObjCreated(20), nullptr);
  History.Redo();
  EXPECT_DOUBLE_EQ(static_cast<TShdElemObject*>(Obj(13))->Param[1], width + 4);
  ASSERT_NE(Obj(20), nullptr);
  EXPECT_NE(Node.GetObjFromNoObjCreated(20), nullptr);
}

TEST_F(HistoryFixture, SelectionSnapshotNamesFacesAndForgetsADeletedObject) {
  Node.SelectObject(Obj(11), 0);
  Node.SelectObject(Obj(13), ssShift);
  Obj(13)->Faces()[2]->IsSelected = true;
  Obj(13)->Faces()[0]->IsSelected = true;
  TShadingHistoryStep& s = History.NewStep();
  s.SaveSelection();
  EXPECT_EQ(s.SelectedObjects(), (std::vector<int>{11, 13}));
  ASSERT_EQ(s.SelectedFaces().count(13), 1u);
  // Face 2 was flagged before face 0, yet the snapshot lists them in ascending order. Box 11 has
  // no flagged face and therefore no entry at all.
  EXPECT_EQ(s.SelectedFaces().at(13), (std::vector<int>{0, 2}));
  EXPECT_EQ(s.SelectedFaces().count(11), 0u);
  Delete(s, 13);
  EXPECT_EQ(s.SelectedObjects(), (std::vector<int>{11}));
  EXPECT_TRUE(s.SelectedFaces().empty());
}

TEST_F(HistoryFixture, DroppedSnapshotsLeaveTheLiveGroupsAlone) {
  Scene.PartialGroup = std::make_unique<TShdObjectPartialGroup>(&Scene);
  Scene.PartialGroup->AddObject(12);
  auto g = std::make_unique<TShdObjectGroup>(&Scene);
  g->AddObject(11);
  Scene.Groups.push_back(std::move(g));
  ASSERT_TRUE(InPartialSystem(*Obj(12)));
  {
    // The inner scope keeps s from being used after Clear has dropped the steps.
    TShadingHistoryStep& s = History.NewStep();
    s.SaveZonesAndGroups();
    ASSERT_NE(s.PartialGroup(), nullptr);
    EXPECT_EQ(s.PartialGroup()->Indices, (std::vector<int32_t>{12}));
    ASSERT_EQ(s.Groups().size(), 1u);
    s.SaveZonesAndGroups();  // replacing the snapshot drops the former copies
  }
  History.Clear();
  EXPECT_TRUE(InPartialSystem(*Obj(12)));
  // Exactly one: a snapshot copy may neither add itself to the object's groups nor take the live
  // group out when it is destroyed.
  EXPECT_EQ(Obj(11)->Groupes.size(), 1u);
  EXPECT_EQ(Scene.Groups[0]->Indices, (std::vector<int32_t>{11}));
}

TEST_F(HistoryFixture, KeyedObjectCopyAndEmptyHistory) {
  TShadingHistory empty;
  EXPECT_EQ(empty.CurrentStep(), nullptr);
  EXPECT_FALSE(empty.CanUndo());
  TShadingHistoryStep& s = History.NewStep();
  s.SaveObjetOmbrage("ShadingObject", *Obj(11));
  Obj(11)->Comment = "changed";
  ASSERT_NE(s.GetShdObject("ShadingObject"), nullptr);
  EXPECT_EQ(s.GetShdObject("ShadingObject")->NoObjCreated, 11);
  EXPECT_NE(s.GetShdObject("ShadingObject")->Comment, "changed");
  EXPECT_EQ(s.GetShdObject("absent"), nullptr);
  s.SaveInteger("n", 3);
  // The key exists but holds an integer, which gives null just as an absent key does.
  EXPECT_EQ(s.GetShdObject("n"), nullptr);
}

}  // namespace
}  // namespace tarvik
