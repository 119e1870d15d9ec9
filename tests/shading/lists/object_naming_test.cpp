/*
 * Checks the names objects get when they are copied or created in a list, and that a history
 * record restores an object's placement. SetCommentCopyOf finds the names to compare through the
 * copy's parent, a scene or a building, so the copy is built with that parent before it joins the
 * list. DefaultComment is handed its list as an argument instead, and a null list means there is
 * nothing to compare with.
 */
#include <gtest/gtest.h>

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/lists/object_naming.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

std::unique_ptr<TShdObject> Named(const std::string& name) {
  auto o = std::make_unique<TShdObject>();
  o->Comment = name;
  return o;
}

// Each copy is named before it joins the list, then added: the sequence of names a user sees copying and
// copying copies, whatever characters the name holds.
TEST(ObjectNaming, CopiesAreNumberedAfterTheHighestCopy) {
  // The source's own copy number is dropped before counting: copying "Tree (Copy 1)" with copies 1
  // and 2 present gives 3. In the fourth row only "Tree (Copy 7)" counts, as "Treetop" is another
  // name and "tree" differs in case. Brackets and plus signs match literally, so "Roof (aab) (Copy
  // 5)" does not count for "Roof (a+b)". "(Copy x)" holds no number and stays part of the name.
  struct Case {
    std::vector<std::string> present;
    std::string source;
    std::string want;
  };
  const Case cases[] = {
      {{"Tree"}, "Tree", "Tree (Copy 1)"},
      {{"Tree", "Tree (Copy 1)"}, "Tree", "Tree (Copy 2)"},
      {{"Tree", "Tree (Copy 1)", "Tree (Copy 2)"}, "Tree (Copy 1)", "Tree (Copy 3)"},
      {{"Tree (Copy 7)", "Treetop (Copy 9)", "tree (Copy 8)"}, "Tree", "Tree (Copy 8)"},
      {{"Roof (a+b)", "Roof (a+b) (Copy 1)", "Roof (aab) (Copy 5)"}, "Roof (a+b)", "Roof (a+b) (Copy 2)"},
      {{"Mast (Copy x)"}, "Mast (Copy x)", "Mast (Copy x) (Copy 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    TShdScene scene(1);
    for (const auto& n : c.present) scene.AddObject(Named(n));
    auto source = Named(c.source);
    auto copy = std::make_unique<TShdObject>(&scene);
    SetCommentCopyOf(*copy, *source);
    EXPECT_EQ(copy->Comment, c.want);
  }
  // Without a list above it, the name is left alone.
  TShdObject lone;
  lone.Comment = "Lone";
  SetCommentCopyOf(lone, *Named("Tree"));
  EXPECT_EQ(lone.Comment, "Lone");
}

TEST(ObjectNaming, CopiesOfABuildingsPartsCountInTheBuilding) {
  TShdScene scene(1);
  scene.AddObject(Named("Chimney (Copy 4)"));
  TShdBuildingObject b(&scene);
  auto part = std::make_unique<TShdElemObject>();
  part->Comment = "Chimney";
  b.AddElem(std::move(part));
  // The building is the parent, so only its parts are searched; counting the scene's "Chimney
  // (Copy 4)" would give 5.
  auto copy = std::make_unique<TShdElemObject>(&b);
  SetCommentCopyOf(*copy, *b.ObjetElem(1));
  EXPECT_EQ(copy->Comment, "Chimney (Copy 1)") << "the scene's copies are not the building's";
}

TEST(ObjectNaming, DefaultComments) {
  TShdScene scene(1);
  auto tree = [] {
    auto t = std::make_unique<TShdElemObject>();
    t->SetKind(oeTree);
    return t;
  };
  scene.AddObject(tree());
  scene.AddObject(tree());
  auto maple = tree();
  maple->Comment = "érable";
  scene.AddObject(std::move(maple));
  for (const char* c : {"Table_Modules #4", "Roof table"}) {
    auto t = std::make_unique<TShdTableField>();
    t->Comment = c;
    scene.AddObject(std::move(t));
  }
  for (const char* c : {"Dome_field #5", "Dome_field #1"}) {
    auto d = std::make_unique<shading_test::TBareField>(pvShdArrayDome);
    d->Comment = c;
    scene.AddObject(std::move(d));
  }
  // These objects stay outside the scene, so none of them is counted against its own name.
  const TShdElemObject newTree;
  const TShdTableField newTable;
  const shading_test::TBareField newDome(pvShdArrayDome);
  const TShdObject plain;
  struct Case {
    const TShdObject* obj;
    std::string comment;
    bool withList;
    std::string want;
  };
  const std::string treeKind = tree()->Comment;  // the kind's name, as a new tree is called
  // With a list, a trailing number or bracketed word is cut from the plain object's name; without
  // one, the text comes back unchanged. The dome row takes the highest number, 5, halves it to 2
  // and adds one.
  const Case cases[] = {
      {&plain, "Tree no 12", true, "Tree"},
      {&plain, "Tree #3", true, "Tree"},
      {&plain, "Mast (left)", true, "Mast"},
      {&plain, "Tree no 12", false, "Tree no 12"},
      {&newTree, treeKind, true, treeKind + " #3"},  // two trees so named already
      {&newTree, "Oak", true, "Oak"},
      {&newTree, "ÉRABLE", true, "ÉRABLE #2"},  // accented letters compared without their case
      {&newTable, "Table_Modules", true, "Table_Modules #5"},  // the highest number, 4, is above the count
      {&newTable, "East roof", true, "East roof"},             // not the kind's default name
      {&newDome, "Dome_field", true, "Dome_field #3"},        // 5 halved, to even: 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    EXPECT_EQ(DefaultComment(*c.obj, c.comment, c.withList ? &scene.ObjectsList : nullptr), c.want);
  }
}

TEST(ObjectNaming, HistoryRecordPutsThePlacementBack) {
  auto o = shading_test::Plate(0, 0, 1, 1, 0);
  o->Comment = "Before";
  o->DOrigine = {1, 2, 3};
  o->DAzimut = 0.25;
  o->DInclin = 0.5;
  o->ColorSurf = 0x123456;
  o->NoObjCreated = 7;
  // The record is taken before the edits, and each field then gets a different value, so a field
  // that was not restored shows up.
  const auto rec = TShadingObjectHistoryParams::Of(*o);
  o->Comment = "After";
  o->DOrigine = {9, 9, 9};
  o->DAzimut = -1;
  o->DInclin = 0;
  o->ColorSurf = 0;
  o->NoObjCreated = 8;
  rec.ApplyOn(*o);
  EXPECT_EQ(o->Comment, "Before");
  EXPECT_TRUE(o->DOrigine.Equal({1, 2, 3}, 1e-9));
  EXPECT_EQ(o->DAzimut, 0.25);
  EXPECT_EQ(o->DInclin, 0.5);
  EXPECT_EQ(o->ColorSurf, 0x123456u);
  EXPECT_EQ(o->NoObjCreated, 8) << "the number tells whose record it is; it is not put back";
}

}  // namespace
}  // namespace tarvik
