/*
 * Checks that group membership stays consistent on both sides: a group stores creation numbers in
 * Indices, while each member keeps a pointer to the group in Groupes. Adding, removing, deleting
 * an object, freeing a group, reading a file and copying a scene each have to keep the two in
 * step. The partial group also sets a bit on its members, tested apart from the bit the mask
 * search uses. Most tests share a fixture of four numbered boxes.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/shading_log_capture.h"
#include "shading_list_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using shading_test::NumberedBox;
using shading_test::PlainField;

using shading_test::InPartialSystem;

// Compares addresses, so an equal group belonging to another scene does not count as this one.
bool GroupHolds(const TShdObject& o, const TShdObjectGroup& g) {
  return std::find(o.Groupes.begin(), o.Groupes.end(), &g) != o.Groupes.end();
}

// The creation numbers are multiples of three, so code that took a list position for a number
// would find the wrong object or none.
struct GroupScene : ::testing::Test {
  GroupScene() {
    for (int k = 1; k <= 4; ++k) scene.AddObject(NumberedBox(k * 3, float(k)));  // numbers 3, 6, 9, 12
  }
  // The lookup result is dereferenced at once, so the number must belong to an object still in the
  // scene.
  TShdObject& Obj(int noCreated) { return *scene.ObjectsList.ShdObjectByCreated(noCreated); }
  TShdScene scene;
};

TEST_F(GroupScene, MembershipOnBothSides) {
  TShdObjectGroup& g = scene.AddGroup("Trees");
  g.AddObject(3);
  g.AddObject(3);
  g.AddObject(77);  // no such object: not stored
  EXPECT_EQ(g.Indices, (std::vector<int32_t>{3}));
  EXPECT_EQ(Obj(3).Groupes.size(), 1u) << "added twice, listed once";
  g.AddObject(6);
  // With false, only the group's side forgets the object. Adding 6 again then meets a pointer
  // already in the object's list, and one removal with true must still leave none.
  g.RemoveObject(6, false);
  EXPECT_TRUE(GroupHolds(Obj(6), g)) << "left in the object's list without aDelGroupInObj";
  g.AddObject(6);
  g.RemoveObject(6, true);
  EXPECT_FALSE(GroupHolds(Obj(6), g));
  EXPECT_EQ(g.Objects().size(), 1u);
  EXPECT_EQ(g.GetObjectAt(0), &Obj(3));
  EXPECT_THROW(g.GetObjectAt(1), std::out_of_range) << "outside Indices";
  EXPECT_THROW(g.GetObjectAt(-1), std::out_of_range);
}

// A group outside any scene forgets the number and says in the log that it has no parent.
TEST(Group, RemovedWithoutASceneIsLogged) {
  shading_test::TLogCapture log("group_no_parent");
  TShdObjectGroup g;
  // The numbers are written straight into Indices because there is no scene in which AddObject
  // could look them up.
  g.Indices = {4, 5};
  g.RemoveObject(4, true);
  EXPECT_EQ(g.Indices, std::vector<int32_t>{5});
  const std::string text = log.Text();
  EXPECT_NE(text.find("ParentObj of parameter object is nil"), std::string::npos) << text;
  EXPECT_NE(text.find("GetParentObjAsShd"), std::string::npos) << text;
}

TEST_F(GroupScene, DeletingAnObjectTakesItOutOfItsGroups) {
  TShdObjectGroup& g = scene.AddGroup("G");
  g.AddObject(3);
  g.AddObject(9);
  // Number 3 must leave Indices with its object, or the group would name an object that no longer
  // exists.
  scene.DeleteObject(&Obj(3));
  EXPECT_EQ(g.Indices, (std::vector<int32_t>{9}));
}

TEST_F(GroupScene, PartialGroupSetsAndClearsTheBit) {
  auto building = std::make_unique<TShdObject>();
  building->ObjPVType = pvShdBuilding;
  building->NoObjCreated = 20;
  scene.AddObject(std::move(building));
  TShdObjectPartialGroup& p = *scene.PartialGroup;
  p.AddObject(20);
  p.AddObject(6);
  EXPECT_TRUE(InPartialSystem(Obj(20))) << "set on any member, a building too";
  EXPECT_TRUE(InPartialSystem(Obj(6)));
  // The members outlive the group here, so its destruction has to clean up both their bit and
  // their pointer, which would otherwise dangle.
  scene.PartialGroup.reset();
  EXPECT_FALSE(InPartialSystem(Obj(20))) << "a freed partial group leaves no bit";
  EXPECT_FALSE(InPartialSystem(Obj(6)));
  EXPECT_TRUE(Obj(6).Groupes.empty()) << "and no pointer to the freed group";
}

// Membership of the partial system is its own bit, apart from the bit the mask search puts on every object that
// may shade a table: clearing the latter keeps the partial fields, and a field marked by the masks alone is not one.
TEST_F(GroupScene, PartialMembershipOutlivesTheMaskReset) {
  TShdField& member = static_cast<TShdField&>(scene.AddObject(PlainField(30)));
  TShdField& other = static_cast<TShdField&>(scene.AddObject(PlainField(31)));
  scene.PartialGroup->AddObject(30);
  // The constant is a bit position, hence the shift. Setting it by hand gives a field that only
  // the masks have marked.
  other.Calcul |= 1u << kShdPartialBit;  // as the mask search leaves it
  EXPECT_TRUE(member.IsPartialField());
  EXPECT_FALSE(member.isPartialObject()) << "joining the partial system says nothing of the masks";
  EXPECT_FALSE(other.IsPartialField()) << "able to shade a table, yet outside the partial system";
  scene.RAZPartialObjects();
  EXPECT_TRUE(member.IsPartialField());
  // With the partial factor in use, only fields of the partial system count as active, so the mask
  // bit on the other field must not be enough.
  scene.SetUsesPartialShadingsFactor(true);
  EXPECT_TRUE(member.IsActiveField());
  EXPECT_FALSE(other.IsActiveField());
  scene.PartialGroup->RemoveObject(30, true);
  EXPECT_FALSE(member.IsPartialField());
  // The bit is set again without joining the group, to show that RAZPartialFields clears the bit
  // itself.
  member.Calcul |= 1u << kShdPartialFieldBit;
  scene.RAZPartialFields();
  EXPECT_FALSE(member.IsPartialField());
}

TEST_F(GroupScene, ReadDropsNumbersOfMissingObjects) {
  const std::string text =
      "PVObject_=pvShdObjectGroup\r\n  Comment=Lamps\r\n  Flags=$00000000\r\n  Objects=3,9,12,\r\n"
      "End of PVObject pvShdObjectGroup\r\n";
  // Object 9 goes before the text is read, so its number is met in the file but finds no object
  // and is skipped; 3 and 12 keep their order.
  scene.DeleteObject(&Obj(9));
  TShdObjectGroup g(&scene);
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(g.Read(*in).HasNoFatalError());
  EXPECT_EQ(g.Indices, (std::vector<int32_t>{3, 12}));
  EXPECT_EQ(g.Comment, "Lamps");
  EXPECT_TRUE(GroupHolds(Obj(12), g)) << "the members learn their group";
}

TEST_F(GroupScene, RoundTripOfGroups) {
  for (const tObjPVType kind : {pvShdObjectGroup, pvShdObjectGroupPartial}) {
    TShdObjectGroup g(&scene, kind);
    g.Comment = "Group of the test";
    // Added in descending order, so a reader or writer that sorted the numbers would fail the last
    // check.
    g.AddObject(12);
    g.AddObject(3);
    auto out = TDOSStr::FromString("", dosCreate);
    g.Write(*out);
    TShdObjectGroup back(&scene, kind);
    auto in = TDOSStr::FromString(out->TakeText(), dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError()) << ObjPVTypeValueName(kind);
    EXPECT_EQ(back.IsEqual(g), 0u) << ObjPVTypeValueName(kind);
    EXPECT_EQ(back.Indices, (std::vector<int32_t>{12, 3}));
  }
}

TEST_F(GroupScene, LegacyGroupWithTheFlagOfVersion633) {
  // Header line, version line (version in the four characters from the ninth), then the binary record.
  auto legacy = [](const std::string& version, bool withFlag) {
    std::string t = "pvShdObjectGroup;Old group\r\nVersion " + version + ";Flags=0;0;0\r\n";
    if (withFlag) t += '\1';
    // The record is a count followed by that many numbers: 2, then 6 and 12. The flag byte comes
    // before the count, so a reader that missed it would be one byte off and, on a little-endian
    // machine, read 513 instead of 2.
    const int32_t nums[] = {2, 6, 12};
    t.append(reinterpret_cast<const char*>(nums), sizeof(nums));
    return t;
  };
  struct Case {
    const char* version;
    bool flag;
  } cases[] = {{"6.34", true}, {"6.20", false}};
  for (const Case& c : cases) {
    TShdObjectGroup g(&scene);
    auto in = TDOSStr::FromBytes(legacy(c.version, c.flag));
    ASSERT_TRUE(g.Read(*in).HasNoFatalError()) << c.version;
    EXPECT_EQ(g.Indices, (std::vector<int32_t>{6, 12})) << c.version;
  }
  // A count the record cannot hold is an error, never an allocation.
  std::string bad = "pvShdObjectGroup;Bad\r\nVersion 6.20;Flags=0;0;0\r\n";
  // No numbers follow this count. Reserving room for it first would ask for about 8 GB, so it has
  // to be checked against the bytes left.
  const int32_t huge = 0x7FFFFFFF;
  bad.append(reinterpret_cast<const char*>(&huge), 4);
  TShdObjectGroup g(&scene);
  auto in = TDOSStr::FromBytes(bad);
  EXPECT_FALSE(g.Read(*in).HasNoFatalError());
  EXPECT_TRUE(g.Indices.empty());
}

// Groups, the partial group and zones are all copied with their numbers, and those must resolve to
// the copy's own objects. A pointer shared between the scenes would let a deletion in one change
// the other's groups.
TEST_F(GroupScene, CopiedSceneHasItsOwnGroups) {
  TShdObjectGroup& g = scene.AddGroup("Roofs");
  g.AddObject(3);
  g.AddObject(6);
  scene.PartialGroup->AddObject(9);
  scene.Zones.push_back(std::make_unique<TShdZone>(&scene, 1));
  scene.Zones.back()->AddObject(12);
  TShdScene copy;
  copy.CopyScene(scene);
  ASSERT_EQ(copy.Groups.size(), 1u);
  TShdObject& copied3 = *copy.ObjectsList.ShdObjectByCreated(3);
  EXPECT_TRUE(GroupHolds(copied3, *copy.Groups[0]));
  EXPECT_FALSE(GroupHolds(copied3, g)) << "the copy never shares the source's groups";
  // Deleting the copied object leaves the original's group whole.
  copy.DeleteObject(&copied3);
  EXPECT_EQ(g.Indices, (std::vector<int32_t>{3, 6}));
  EXPECT_EQ(copy.Groups[0]->Indices, (std::vector<int32_t>{6}));
  EXPECT_EQ(copy.PartialGroup->Indices, (std::vector<int32_t>{9}));
  EXPECT_TRUE(InPartialSystem(*copy.ObjectsList.ShdObjectByCreated(9)));
  ASSERT_EQ(copy.Zones.size(), 1u);
  EXPECT_TRUE(GroupHolds(*copy.ObjectsList.ShdObjectByCreated(12), *copy.Zones[0]));
  EXPECT_FALSE(GroupHolds(*copy.ObjectsList.ShdObjectByCreated(12), *scene.Zones[0]));
}

}  // namespace
}  // namespace tarvik
