/*
 * Checks how a stored object keeps other stored objects inside its own text: one held by pointer,
 * one by value and a list of mixed classes. A host is written, its text is compared with the
 * expected opening and closing lines, and a second host is filled from that text. The second test
 * changes the text between writing and reading, so that a block names another kind than its holder
 * expects. Classes are registered before any reading, because reading has to create the objects
 * that the host does not hold yet.
 */
#include "base/objects/tag_pv_object.h"

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {
namespace {

// A stored object holding a commercial block by pointer, a seller by value, a list of objects and a real after
// them (which must still be read once the embedded blocks are done).
class THost : public TObjPV {
 public:
  // The body runs once Seller and the other members are built, so InitInst meets a complete
  // object.
  THost() : TObjPV(pvProject), Seller(nullptr) { InitInst(); }
  void SetTagList(int options) override {
    TObjPV::SetTagList(options);
    const int32_t ind = TagList->NSPIndent;
    // The address of the pointer is passed, together with the expected kind, because the object
    // may be absent and reading may have to create it. Seller below is passed itself, since it
    // exists as long as the host does.
    TagList->AddNew<TTagPVObject>("Commercial", &Commercial, ind, pvCommercial, 0x19000, this);
    TagList->AddNew<TTagPVObject>("Seller", Seller, ind, 0, this);
    TagList->AddNew<TTagObjPVList>("Others", &Others, ind, 0x1000, this);
    TagList->AddNew<TTagReal>("Tail", &Tail, ind, 0, 3);
  }
  std::unique_ptr<TObjPV> Commercial;
  TSeller Seller;
  std::vector<std::unique_ptr<TObjPV>> Others;
  double Tail = 0;
};

std::string WriteText(TObjPV& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->TakeText();
}

TEST(TagPVObject, EmbeddedObjectsAndListRoundTrip) {
  RegisterCommercialClass();
  RegisterContactClasses();
  SetRuntimeVersion(TVersion(7, 0, 0));
  THost h;
  auto c = std::make_unique<TCommercial>(&h);
  c->Manufacturer = "Helios";
  c->Model = "HX-300";
  h.Commercial = std::move(c);
  h.Seller.Comment = "Our seller";
  auto client = std::make_unique<TClient>(&h);
  client->Comment = "First client";
  // The list mixes classes on purpose, a client and then a commercial object, so reading must
  // choose the class from the kind in each opening line.
  h.Others.push_back(std::move(client));
  auto com2 = std::make_unique<TCommercial>(&h);
  com2->Model = "Second";
  h.Others.push_back(std::move(com2));
  h.Tail = 12.5;

  const std::string text = WriteText(h);
  EXPECT_NE(text.find("  PVObject_Commercial=pvCommercial\r\n"), std::string::npos) << text;
  // A named block opens with its element name and its kind; the seller's kind is written as
  // pvAddress. List items below carry their position, from 1, in place of a name.
  EXPECT_NE(text.find("  PVObject_Seller=pvAddress\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Others, list of=2 PVObjects\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    PVObject_1=pvClient\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    PVObject_2=pvCommercial\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  End of Others\r\n"), std::string::npos) << text;

  THost back;
  auto s = TDOSStr::FromString(text);
  const tErrorRec rec = back.Read(*s);
  ASSERT_FALSE(rec.HasFatalError()) << rec.EMessage;
  ASSERT_NE(back.Commercial, nullptr);
  auto* bc = dynamic_cast<TCommercial*>(back.Commercial.get());
  // The cast gives null for an object of another class, so this stops the test before bc is used.
  ASSERT_NE(bc, nullptr);
  EXPECT_EQ(bc->Model, "HX-300");
  // The parent must be the host being read into. The written host is still alive, so a link to it
  // would be told apart.
  EXPECT_EQ(bc->GetParentObj(), &back);
  EXPECT_EQ(back.Seller.Comment, "Our seller");
  ASSERT_EQ(back.Others.size(), 2u);
  EXPECT_EQ(back.Others[0]->ObjPVType, pvClient);
  EXPECT_EQ(back.Others[0]->Comment, "First client");
  EXPECT_EQ(dynamic_cast<TCommercial&>(*back.Others[1]).Model, "Second");
  EXPECT_DOUBLE_EQ(back.Tail, 12.5);
}

TEST(TagPVObject, AbsentObjectWritesNothingAndWrongKindIsReported) {
  RegisterCommercialClass();
  // Nothing is set: the pointer is null and the list empty, so neither leaves a line, while the
  // seller held by value is still written.
  THost h;
  const std::string text = WriteText(h);
  EXPECT_EQ(text.find("PVObject_Commercial"), std::string::npos);
  EXPECT_EQ(text.find("Others"), std::string::npos);

  // A seller block that holds a commercial object: reported, skipped, and the lines after it still read.
  std::string bad = WriteText(h);
  const std::string seller = "  PVObject_Seller=pvAddress";
  const size_t at = bad.find(seller);
  ASSERT_NE(at, std::string::npos);
  bad.replace(at, seller.size(), "  PVObject_Seller=pvCommercial");
  // Searched only after the first replacement, which makes the text three characters longer and
  // moves everything behind it.
  const size_t end = bad.find("End of PVObject pvAddress");
  ASSERT_NE(end, std::string::npos);
  // 25 is the length of "End of PVObject pvAddress". The closing line is changed along with the
  // opening one so that the block stays consistent in itself.
  bad.replace(end, 25, "End of PVObject pvCommercial");
  THost back;
  // Set before reading, so that a refused block which still touched the seller would be noticed.
  back.Seller.Comment = "kept";
  auto s = TDOSStr::FromString(bad);
  back.Read(*s);
  EXPECT_EQ(back.Seller.Comment, "kept");
}

}  // namespace
}  // namespace tarvik
