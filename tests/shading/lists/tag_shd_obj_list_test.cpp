#include <gtest/gtest.h>

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/ground/ground_image.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_object.h"
#include "shading/lists/tag_shd_obj_list.h"
#include "shading/shading_log_capture.h"
#include "shading_list_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string TagListWrite(TShdObjectList& l, int options, int indent = 2) {
  TTagShdObjList tag("ListeObjetsElem", &l, indent, options, nullptr);
  auto out = TDOSStr::FromString("", dosCreate);
  tag.WriteTag(*out);
  return out->TakeText();
}

// Reads a list written by TagListWrite: the list line is taken as an enclosing tag list takes it, then the element.
tErrorRec TagListRead(TShdObjectList& l, const std::string& text) {
  TTagShdObjList tag("ListeObjetsElem", &l, 2, 0, nullptr);
  auto in = TDOSStr::FromString(text, dosRead);
  std::string line;
  while (in->ReadLine(line) && line.find('=') == std::string::npos) {
  }
  tag.Field = line.substr(line.find('=') + 1);
  return tag.ReadTag(*in);
}

// A plain mesh, an elementary box and a stored-geometry object: kinds that read themselves differently.
void TagListFillMixed(TShdObjectList& l) {
  auto mesh = shading_test::Box({0, 0, 0}, {2, 1, 3});
  mesh->Calcul |= 1u << kShdOwnGeometryBit;
  mesh->NoObjCreated = 4;
  l.Add(std::move(mesh));
  auto elem = std::make_unique<TShdElemObject>();
  elem->SetKind(oeParallelepipede);
  elem->NoObjCreated = 7;
  elem->DOrigine = TPoint3D(4, 2, 0.01);
  l.Add(std::move(elem));
}

TEST(TagShdObjList, TextForm) {
  TShdObjectList l;
  EXPECT_EQ(TagListWrite(l, 0), "") << "an empty list writes nothing";
  TagListFillMixed(l);
  const std::string t = TagListWrite(l, 0);
  EXPECT_EQ(t.rfind("  ListeObjetsElem, list of=2 TShdObject\r\n", 0), 0u) << t;
  EXPECT_NE(t.find("\r\n    PVObject_1=pvShdObject\r\n"), std::string::npos) << "two places deeper";
  EXPECT_NE(t.find("\r\n    PVObject_2=pvShdElemObject\r\n"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 26), "  End of ListeObjetsElem\r\n");
  const std::string flat = TagListWrite(l, (1 << 4) | (1 << 12) | (1 << 13));
  EXPECT_EQ(flat.rfind("\r\n  ListeObjetsElem, list of=2 TShdObject\r\n\r\n  PVObject_1=", 0), 0u) << flat;
  EXPECT_EQ(flat.substr(flat.size() - 28), "  End of ListeObjetsElem\r\n\r\n");
}

// Each object is written with the tag's options (those of its owner's stored form) and as a child of the tag's
// parent, whatever it held before.
TEST(TagShdObjList, ObjectsAreWrittenWithTheTagsOptionsAndParent) {
  TShdObjectList l;
  TagListFillMixed(l);
  for (const auto& o : l.Items()) {
    o->Comment = "Pole";
    o->TagOptions = kObjPVOptNoComment;
  }
  const std::string full = TagListWrite(l, 0);
  EXPECT_NE(full.find("Comment="), std::string::npos) << full;
  EXPECT_EQ(TagListWrite(l, kObjPVOptNoComment).find("Comment="), std::string::npos);
  TObjPV owner(pvShdObjects);
  TTagShdObjList tag("ListeObjetsElem", &l, 2, 0, &owner);
  auto out = TDOSStr::FromString("", dosCreate);
  tag.WriteTag(*out);
  for (const auto& o : l.Items()) EXPECT_EQ(o->GetParentObj(), &owner);
}

TEST(TagShdObjList, RoundTripOfMixedKinds) {
  TShdObjectList l, back;
  TagListFillMixed(l);
  back.Add(shading_test::NumberedBox(99));  // what the list held goes
  const tErrorRec rec = TagListRead(back, TagListWrite(l, 1 << 12));
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(back.IsEqual(&l), 0u);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.ShdObject(2)->ObjPVType, pvShdElemObject);
  EXPECT_GT(back.ShdObject(2)->NFaces(), 0) << "the elementary object built its shape";
}

TEST(TagShdObjList, RoundTripOfEveryKind) {
  TShdObjectList l;
  TagListFillMixed(l);
  auto ground = std::make_unique<TShdGroundObject>();
  ground->Generate(20, 10, 4, 2);
  l.Add(std::move(ground));
  auto bifacial = std::make_unique<TShdBifacialGround>();
  for (const TVector3f v : {TVector3f{0, 0, 0}, {3, 0, 0.5f}, {0, 3, 0}, {3, 3, 0.5f}}) bifacial->AddVertex(v, true);
  bifacial->Triangulate();
  l.Add(std::move(bifacial));
  auto building = std::make_unique<TShdBuildingObject>();
  auto part = std::make_unique<TShdElemObject>();
  part->SetKind(oeHouse);
  building->AddElem(std::move(part));
  l.Add(std::move(building));
  auto image = std::make_unique<TShdGroundImage>();
  image->SetFileName("site.png");
  image->Opacity = 90;
  l.Add(std::move(image));
  auto table = std::make_unique<TShdTableField>();
  table->LongShed = 6;
  table->LargShed = 2.2;
  table->Cadre = {0.01, 0.02, 0.03, 0.04};
  table->ConstruitObjet3D();  // as a table stands once read
  l.Add(std::move(table));
  l.SetLastCreated();
  TShdObjectList back;
  const tErrorRec rec = TagListRead(back, TagListWrite(l, 1 << 12));
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  ASSERT_EQ(back.Count(), l.Count());
  for (int k = 1; k <= l.Count(); ++k) {
    EXPECT_EQ(back.ShdObject(k)->ObjPVType, l.ShdObject(k)->ObjPVType) << k;
    // The image's file is missing on reading, which the image records: that flag aside, every object is equal.
    if (auto* img = dynamic_cast<TShdGroundImage*>(l.ShdObject(k))) img->LoadImage(false);
    EXPECT_EQ(back.ShdObject(k)->IsEqual(*l.ShdObject(k)), 0u) << ObjPVTypeValueName(l.ShdObject(k)->ObjPVType);
  }
  EXPECT_EQ(back.IsEqual(&l), 0u);
  EXPECT_EQ(back.NFields(), 1) << "the table is read back at the head";
}

TEST(TagShdObjList, UnknownKindIsAnErrorAndIsSkipped) {
  TShdObjectList l;
  TagListFillMixed(l);
  std::string t = TagListWrite(l, 0);
  // The first object's kind replaced by one no class reads, nested header included.
  const std::string from = "PVObject_1=pvShdObject", to = "PVObject_1=pvNoSuchKind";
  t.replace(t.find(from), from.size(), to);
  const std::string end = "End of PVObject pvShdObject";
  t.replace(t.find(end), end.size(), "End of PVObject pvNoSuchKind");
  TShdObjectList back;
  const tErrorRec rec = TagListRead(back, t);
  EXPECT_EQ(rec.ErrCode, efGEN_UndefInstance);
  ASSERT_EQ(back.Count(), 1) << "the objects after it are read";
  EXPECT_EQ(back.ShdObject(1)->NoObjCreated, 7);
}

TEST(TagShdObjList, GroupKindIsNoShadingObject) {
  // A kind that exists but is not a shading object cannot enter the list.
  const std::string t =
      "  ListeObjetsElem, list of=1 TShdObject\r\n    PVObject_1=pvShdObjectGroup\r\n      Objects=1,\r\n"
      "    End of PVObject pvShdObjectGroup\r\n  End of ListeObjetsElem\r\n";
  TShdObjectList back;
  EXPECT_EQ(TagListRead(back, t).ErrCode, efGEN_UndefInstance);
  EXPECT_EQ(back.Count(), 0);
}

TEST(TagShdObjList, ReadCopyByKindLine) {
  TShdObjectList l;
  TagListFillMixed(l);
  auto out = TDOSStr::FromString("", dosCreate);
  l.ShdObject(2)->Write(*out);
  const std::string text = out->TakeText() + "NextLine=1\r\n";
  TShdObjectList target;
  auto in = TDOSStr::FromString(text, dosRead);
  tErrorRec rec;
  TShdObject* o = target.ReadCopy(*in, rec);
  ASSERT_NE(o, nullptr) << rec.EMessage;
  EXPECT_EQ(o->ObjPVType, pvShdElemObject);
  EXPECT_EQ(o->IsEqual(*l.ShdObject(2)), 0u);
  EXPECT_EQ(in->ReadLn(), "NextLine=1") << "left where the object's own reading ended";
  auto junk = TDOSStr::FromString("Garbage line\r\n", dosRead);
  EXPECT_EQ(target.ReadCopy(*junk, rec), nullptr);
  EXPECT_FALSE(rec.HasNoFatalError());
  EXPECT_EQ(target.Count(), 1);
}

// Lines that name no object between two objects: a short run is passed over, a longer one means the list is not
// what it says, and reading stops there with the line logged.
TEST(TagShdObjList, RunsOfStrayLines) {
  TShdObjectList l;
  TagListFillMixed(l);
  const std::string text = TagListWrite(l, 0);
  struct TCase {
    int strays;
    int read;
    TErrorCode code;
  };
  for (const TCase& c : {TCase{4, 2, ecNone}, TCase{6, 1, ewIOE_UnexpectedObjPV}}) {
    std::string t = text;
    std::string strays;
    for (int k = 0; k < c.strays; ++k) strays += "    Stray" + std::to_string(k) + "=1\r\n";
    t.insert(t.find("    PVObject_2="), strays);
    shading_test::TLogCapture log("tag_shd_list_strays");
    TShdObjectList back;
    const tErrorRec rec = TagListRead(back, t);
    EXPECT_EQ(rec.ErrCode, c.code) << c.strays << " " << rec.EMessage;
    EXPECT_EQ(back.Count(), c.read) << c.strays;
    const std::string logged = log.Text();
    EXPECT_EQ(logged.find("Sortie avec LigDeb = ") != std::string::npos, c.code != ecNone) << logged;
    if (c.code != ecNone) {
      EXPECT_NE(rec.EMessage.find("VarIDent"), std::string::npos) << rec.EMessage;
    }
  }
}

// An object that fails to read stops the list, and is not kept half read: the objects before it are.
TEST(TagShdObjList, AnObjectThatFailsToReadIsNotKept) {
  TShdObjectList l;
  TagListFillMixed(l);
  auto tracker = std::make_unique<TShdTrackerField>();
  tracker->NoObjCreated = 9;
  l.Add(std::move(tracker));
  std::string text = TagListWrite(l, 0);
  const size_t plane = text.find("PVObject_PlanSuiv=");
  ASSERT_NE(plane, std::string::npos) << text;
  const size_t eol = text.find("\r\n", plane);
  text.replace(plane, eol - plane, "PVObject_PlanSuiv=pvShdObject");
  TShdObjectList back;
  const tErrorRec rec = TagListRead(back, text);
  ASSERT_FALSE(rec.HasNoFatalError()) << text;
  EXPECT_NE(rec.EContext.find("Reading PV Object "), std::string::npos) << rec.EContext;
  for (int k = 1; k <= back.Count(); ++k) EXPECT_NE(back.ShdObject(k)->NoObjCreated, 9);
}

// A mesh without a vertex is nothing in a scene: it is not read into the list.
TEST(TagShdObjList, AMeshWithoutVerticesIsDropped) {
  TShdObjectList l;
  l.Add(std::make_unique<TShdGenericObject>());
  TagListFillMixed(l);
  TShdObjectList back;
  const tErrorRec rec = TagListRead(back, TagListWrite(l, 0));
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.ShdObject(1)->ObjPVType, pvShdObject);
}

// A tag that owns its variable (as a list built from the file's names) holds a real empty list, reads into it and
// frees it with itself.
TEST(TagShdObjList, OwnVariableIsAnEmptyList) {
  TShdObjectList src;
  TagListFillMixed(src);
  const std::string text = TagListWrite(src, 0);
  TShdElemObject parent;
  TTagShdObjList tag("ListeObjetsElem", nullptr, 2, 0, &parent);
  tag.CreateVar();
  ASSERT_TRUE(tag.VarOwn);
  auto* own = static_cast<TShdObjectList*>(tag.GetVar());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Count(), 0);
  EXPECT_EQ(own->GetParentObj(), &parent);
  auto out = TDOSStr::FromString("", dosCreate);
  EXPECT_EQ(tag.WriteTag(*out), 0) << "an empty own list writes nothing";
  auto in = TDOSStr::FromString(text, dosRead);
  std::string line;
  in->ReadLine(line);
  tag.Field = line.substr(line.find('=') + 1);
  EXPECT_TRUE(tag.ReadTag(*in).HasNoFatalError());
  ASSERT_EQ(own->Count(), 2);
  EXPECT_EQ(own->ShdObject(2)->ObjPVType, pvShdElemObject);
  tag.DestroyVar();
  EXPECT_FALSE(tag.VarOwn);
  EXPECT_EQ(tag.GetVar(), nullptr);
}

}  // namespace
}  // namespace tarvik
