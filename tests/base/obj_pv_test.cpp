/*
 * Checks that a stored object survives being written as a framed text block and read back, and
 * that bad or ending input is reported without losing the reader's place. Two small subclasses
 * each extend the base tag list with one integer, and in-memory TDOSStr streams stand in for
 * files. The last test covers the factory, which also supplies the objects built for legacy
 * blocks.
 */
#include "base/obj_pv.h"

#include <gtest/gtest.h>

#include <string>

#include "util/dos_str.h"
#include "util/runtime_env.h"
#include "util/tag_elem.h"

namespace tarvik {
namespace {

class TTestSite : public TObjPV {
 public:
  TTestSite() : TObjPV(pvSite) {}
  std::string_view ClassName() const override { return "TTestSite"; }
  // The base call comes first, in step with the expected text, where Version and Flags precede
  // Altitude.
  void SetTagList(int options) override {
    TObjPV::SetTagList(options);
    TagList->AddNew<TTagInteger>("Altitude", &Altitude, TagList->NSPIndent);
  }
  int32_t Altitude = 0;
};

class TTestProject : public TObjPV {
 public:
  TTestProject() : TObjPV(pvProject) {}
  std::string_view ClassName() const override { return "TTestProject"; }
  void SetTagList(int options) override {
    TObjPV::SetTagList(options);
    TagList->AddNew<TTagInteger>("NVariants", &NVariants, TagList->NSPIndent);
    // The old block is recognised only when bit 0 of options is set, so the legacy test depends on
    // Read passing that bit.
    if (options & 1) TagList->AddLegacyObject(pvSite, "OldSite", "PVObject_", 0, this);
  }
  int32_t NVariants = 0;
};

// Registration happens while this constant is initialised, ahead of the tests. Without it the
// factory could not turn a pvSite block into a TTestSite.
const bool kRegistered = RegisterObjPVClass(pvSite, [] { return std::unique_ptr<TObjPV>(new TTestSite()); });

std::string WriteText(TObjPV& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->TakeText();
}

TEST(ObjPV, FramingRoundTrip) {
  ASSERT_TRUE(kRegistered);
  SetRuntimeVersion(TVersion(7, 4, 12));
  TTestSite site;
  site.Altitude = 450;
  // Bit 31 is set on purpose: the value must come back unsigned from its hexadecimal form.
  site.Calcul = 0x80000001u;
  const std::string text = WriteText(site);
  EXPECT_EQ(text,
            "PVObject_=pvSite\r\n"
            "  Version=7.4.12\r\n"
            "  Flags=$80000001\r\n"
            "  Altitude=450\r\n"
            "End of PVObject pvSite\r\n");
  TTestSite back;
  auto s = TDOSStr::FromString(text);
  tErrorRec rec = back.Read(*s);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(back.Altitude, 450);
  EXPECT_EQ(back.Calcul, 0x80000001u);
  EXPECT_TRUE(back.TagList->EndTagFound);
  EXPECT_EQ(WriteText(back), text);
}

TEST(ObjPV, NestedIndentation) {
  TTestSite site;
  site.NSPIndent = 2;
  site.VarName = "SiteMet";
  std::string text = WriteText(site);
  EXPECT_EQ(text.substr(0, 27), "  PVObject_SiteMet=pvSite\r\n");
  EXPECT_NE(text.find("\r\n  End of PVObject pvSite\r\n"), std::string::npos);
  TTestSite back;
  // The reader is given the writer's indentation, while VarName is left empty because it must come
  // from the header, after "PVObject_".
  back.NSPIndent = 2;
  auto s = TDOSStr::FromString(text);
  EXPECT_TRUE(back.Read(*s).IsEmpty());
  EXPECT_EQ(back.VarName, "SiteMet");
}

TEST(ObjPV, EndOfListLeavesTheLineUnread) {
  for (const char* end : {"End of List of sites", "EndTags", "  End"}) {
    auto s = TDOSStr::FromString(std::string("\r\n") + end + "\r\nnext\r\n");
    TTestSite site;
    EXPECT_EQ(site.Read(*s).ErrCode, ewIOF_EndOfList) << end;
    // The blank line skipped before the end line is given back too, so position and line counter
    // both return to 0.
    EXPECT_EQ(s->Position(), 0);
    EXPECT_EQ(s->NoLigne, 0);
  }
}

TEST(ObjPV, WrongOrMissingHeader) {
  TTestSite site;
  auto s = TDOSStr::FromString("PVObject_=pvModule\r\nEnd of PVObject pvModule\r\n");
  tErrorRec rec = site.Read(*s);
  EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedPVObject);
  auto s2 = TDOSStr::FromString("Altitude=3\r\n");
  EXPECT_EQ(site.Read(*s2).ErrCode, efIOE_UnrecognizedPVObject);
  EXPECT_EQ(s2->Position(), 0);
}

TEST(ObjPV, FactoryAndLegacyObjects) {
  std::unique_ptr<TObjPV> obj;
  EXPECT_TRUE(CreateObjPVOfType(pvSite, obj).IsEmpty());
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->ObjPVType, pvSite);
  tErrorRec rec = CreateObjPVOfType(pvModule, obj);
  // The pointer still held the site made above; a failed creation must clear it.
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(rec.EMessage, "ObjPVType = pvModule not supported");
  EXPECT_EQ(ObjPVTypeFromName("PVMODULE"), pvModule);
  EXPECT_EQ(ObjPVTypeName(pvLast), "pvLast");

  // An old block read into a scratch object, which the owner fetches afterwards; it is never written back. Its
  // header names no object, like the project's own header, and is still not taken for it.
  TTestProject prj;
  auto s = TDOSStr::FromString(
      "PVObject_=pvProject\r\n"
      "  NVariants=2\r\n"
      "  PVObject_=pvSite\r\n"
      "    Altitude=1200\r\n"
      "  End of PVObject pvSite\r\n"
      "End of PVObject pvProject\r\n");
  rec = prj.Read(*s);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(prj.NVariants, 2);
  auto* old = dynamic_cast<TTestSite*>(prj.TagList->GetLegacyObject("OldSite"));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Altitude, 1200);
  // The parent is the project because SetTagList passed itself to AddLegacyObject.
  EXPECT_EQ(old->GetParentObj(), &prj);
  EXPECT_TRUE(prj.TagList->EndTagFound);

  // A parent that is not a stored object: nothing is added.
  TTaggedObject plain;
  TTagList list(&plain);
  EXPECT_FALSE(list.AddLegacyObject(pvSite, "X", "PVObject_X", 0, &plain));
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace tarvik
