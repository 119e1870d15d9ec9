#include "base/objects/obj_pv.h"
#include <unistd.h>

#include <gtest/gtest.h>

#include "shading/shading_log_capture.h"

#include <fstream>
#include <iterator>

#include <string>

#include "common/developer_boxes.h"
#include "common/shipped_texts.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"

namespace tarvik {
namespace {

class TTestSite : public TObjPV {
 public:
  TTestSite() : TObjPV(pvSite) {}
  std::string_view ClassName() const override { return "TTestSite"; }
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
    if (options & 1) TagList->AddLegacyObject(pvSite, "OldSite", "PVObject_", 0, this);
  }
  int32_t NVariants = 0;
};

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
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(rec.EMessage, "ObjPVType = pvModule not supported");
  EXPECT_EQ(ObjPVTypeFromName("PVMODULE"), pvModule);
  EXPECT_EQ(ObjPVTypeValueName(pvLast), "pvLast");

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
  EXPECT_EQ(old->GetParentObj(), &prj);
  EXPECT_TRUE(prj.TagList->EndTagFound);

  // What the old block's reading reports goes to the log under the element that read it.
  {
    shading_test::TLogCapture capture("obj_pv_legacy");
    TTestProject damaged;
    auto d = TDOSStr::FromString(
        "PVObject_=pvProject\r\n"
        "  PVObject_=pvSite\r\n"
        "    Altitude=1\r\n"
        "    Altitude=2\r\n"
        "  End of PVObject pvSite\r\n"
        "End of PVObject pvProject\r\n");
    const tErrorRec dr = damaged.Read(*d);
    const std::string log = capture.Text();
    EXPECT_NE(log.find("|Warn|TTagExistingObje|ReadTag"), std::string::npos) << dr.EMessage << "\n" << log;
    EXPECT_NE(log.find(" (WarnCode = "), std::string::npos) << log;
  }

  // A parent that is not a stored object: nothing is added.
  TTaggedObject plain;
  TTagList list(&plain);
  EXPECT_FALSE(list.AddLegacyObject(pvSite, "X", "PVObject_X", 0, &plain));
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace tarvik

// ---- Common fields, kinds, modification state, files ----

#include <filesystem>

#include "base/objects/contact.h"
#include "util/core/global_vars.h"

namespace tarvik {
namespace {

class TTestMeteo : public TObjPV {
 public:
  TTestMeteo() : TObjPV(pvMeteo) {}
  std::string_view ClassName() const override { return "TTestMeteo"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TTestMeteo>(); }
  void SetTagList(int options) override {
    TObjPV::SetTagList(options);
    TagList->AddNew<TTagInteger>("NYears", &NYears, TagList->NSPIndent);
  }
  void CopyInst(const TObjPV& source) override {
    TObjPV::CopyInst(source);
    if (const auto* m = dynamic_cast<const TTestMeteo*>(&source)) NYears = m->NYears;
  }
  int32_t NYears = 0;
};
const bool kMeteoRegistered = RegisterObjPVClass(pvMeteo, [] { return std::unique_ptr<TObjPV>(new TTestMeteo()); });

std::filesystem::path TempFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("tarvik_objbase_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(ObjPVFraming, CommonTagsInOrderAndDroppedByOptions) {
  SetRuntimeVersion(TVersion(7, 4, 12));
  TTestMeteo m;
  m.Comment = "Geneva 1990";
  m.ParObj1 = 2001;
  m.ParObj2 = 2010;
  m.Calcul = 0x10;
  m.NYears = 3;
  const std::string text = WriteText(m);
  EXPECT_EQ(text,
            "PVObject_=pvMeteo\r\n"
            "  Comment=Geneva 1990\r\n"
            "  Version=7.4.12\r\n"
            "  ParObj1=2001\r\n"
            "  ParObj2=2010\r\n"
            "  Flags=$10\r\n"
            "  NYears=3\r\n"
            "End of PVObject pvMeteo\r\n");
  TTestMeteo back;
  auto s = TDOSStr::FromString(text);
  ASSERT_TRUE(back.Read(*s).IsEmpty());
  EXPECT_EQ(back.IsEqual(m), 0u);
  EXPECT_EQ(back.NYears, 3);
  EXPECT_TRUE(back.GetVersion().Equals(7, 4, 12));
  EXPECT_TRUE(back.UsesTags);

  // An embedding element may drop the comment, the version and the parameters; "Flags" always stays.
  m.TagOptions = kObjPVOptNoComment | kObjPVOptNoVersion | kObjPVOptNoParObj;
  EXPECT_EQ(WriteText(m), "PVObject_=pvMeteo\r\n  Flags=$10\r\n  NYears=3\r\nEnd of PVObject pvMeteo\r\n");
}

TEST(ObjPVFraming, UnknownTagsAndBlocksAreSkipped) {
  TTestMeteo m;
  auto s = TDOSStr::FromString(
      "PVObject_=pvMeteo\r\n"
      "  Comment=x\r\n"
      "  FutureTag=12\r\n"
      "  FutureBlock=Start\r\n"
      "    NYears=99\r\n"
      "  NYears=4\r\n"
      "End of PVObject pvMeteo\r\n"
      "after\r\n");
  tErrorRec rec = m.Read(*s);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(m.NYears, 4);
  EXPECT_EQ(m.Comment, "x");
  EXPECT_EQ(s->ReadLn(), "after");
}

TEST(ObjPVFraming, WrongKindSetsTheStreamError) {
  TTestMeteo m;
  auto s = TDOSStr::FromString("PVObject_=pvSite\r\nEnd of PVObject pvSite\r\n");
  tErrorRec rec = m.Read(*s);
  EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedPVObject);
  EXPECT_EQ(rec.EMessage, "PV object type \"pvMeteo\" waited, but \"pvSite\" found");
  EXPECT_EQ(s->IOError, 11);
  EXPECT_TRUE(m.IsNewObj());  // not taken for a file image
}

TEST(ObjPVFraming, OlderUntaggedHeaders) {
  // Text header, version line: version in the four characters from the ninth, flags after "=", two years.
  TTestMeteo m;
  auto s = TDOSStr::FromString("pvMeteo;Old file\r\nVersion 3.41;Flags=0000000F;1995;2004\r\n");
  tErrorRec rec = m.Read(*s);
  EXPECT_EQ(rec.ErrCode, efGEN_FormatNoLongerSupp);  // the base reads no binary record
  EXPECT_FALSE(m.UsesTags);
  EXPECT_EQ(m.Comment, "Old file");
  EXPECT_TRUE(m.fVersion.Equals(3, 4, 1));
  EXPECT_EQ(m.Calcul, 15u);
  EXPECT_EQ(m.ParObj1, 1995);
  EXPECT_EQ(m.ParObj2, 2004);

  // Two-byte kind code: 1202 = 0x04B2 (meteo), low byte first; as raw byte or as the Windows-1252 character.
  for (std::string first : {std::string("\xB2\x04Old bin"), std::string("\xC2\xB2\x04Old bin")}) {
    TTestMeteo b;
    auto s2 = TDOSStr::FromString(first + "\r\nVersion 2.00;x=0;0;0\r\n");
    EXPECT_EQ(b.Read(*s2).ErrCode, efGEN_FormatNoLongerSupp);
    EXPECT_EQ(b.Comment, "Old bin");
  }
  // A header of another kind, text or code (1221 = module).
  TTestMeteo c;
  auto s3 = TDOSStr::FromString("pvModule;x\r\n");
  EXPECT_EQ(c.Read(*s3).ErrCode, efIOE_UnexpectedPVObject);
  auto s4 = TDOSStr::FromString("\xC5\x04x\r\n");
  EXPECT_EQ(c.Read(*s4).ErrCode, efIOE_UnexpectedPVObject);
  // One character: nothing recognised, nothing consumed.
  auto s5 = TDOSStr::FromString("p\r\n");
  EXPECT_EQ(c.Read(*s5).ErrCode, efIOE_UnrecognizedPVObject);
  EXPECT_EQ(s5->Position(), 0);
}

TEST(ObjPVTypes, KindTable) {
  EXPECT_EQ(ObjPVTypeExt(pvModule, true), ".PAN");
  EXPECT_EQ(ObjPVTypeExt(pvSite), "SIT");
  EXPECT_EQ(ObjPVTypeExt(pvCommercial, true), "");
  EXPECT_EQ(ObjPVTypeFromFileCode(1221), pvModule);
  EXPECT_EQ(ObjPVTypeFromFileCode(1229), pvAddress);
  EXPECT_EQ(ObjPVTypeFromFileCode(1228), pvNone);
  EXPECT_EQ(ObjPVTypeOfFile("/a/b/Geneva.sit"), pvSite);
  EXPECT_EQ(ObjPVTypeOfFile("P.VC3"), pvVCalcul);
  EXPECT_EQ(ObjPVTypeOfFile("P.CM2"), pvVCalculMes);
  EXPECT_EQ(ObjPVTypeOfFile("P.cmm"), pvCompareMes);
  EXPECT_EQ(ObjPVTypeOfFile("P.txt"), pvNone);
  EXPECT_EQ(ObjPVTypeRelDir(pvModule), "ComposPV/PVmodules");
  EXPECT_EQ(ObjPVTypeRelDir(pvClient), "ComposPV/Clients");
  EXPECT_EQ(ObjPVTypeRelDir(pvPrices), "ComposPV");
  EXPECT_EQ(ObjPVTypeRelDir(pvSite), "Sites");
  EXPECT_EQ(ObjPVTypeListName(pvGenerator, true), "GenSet.lst");
  EXPECT_EQ(ObjPVTypeListName(pvSite), "Sites");
  EXPECT_EQ(ObjPVTypeListName(pvProject), "");
  EXPECT_EQ(ObjPVTypeToStr(pvNone), "Undef");
  EXPECT_EQ(ObjPVTypeToStr(pvShdObjects), "ShdObjects");
  EXPECT_EQ(StrToObjPVType("module"), pvModule);
  EXPECT_EQ(StrToObjPVType("nothing"), pvNone);
  EXPECT_EQ(ObjPVTypeNewFileName(pvBattery), "New.BTR");
  EXPECT_EQ(ObjPVTypeNewFileName(pvMeteoFormat), "*.MEF");
  EXPECT_EQ(ObjPVTypeNewFileName(pvMeteoMonth), "New.MEM");  // "*" is for the conversion formats only
  EXPECT_EQ(ObjPVTypeOfCode(1223), pvBattery);
  EXPECT_EQ(ObjPVTypeNewFileName(pvAddress), "");
  EXPECT_EQ(ObjPVTypeCSVPrefix(pvGInverter), "INV_");
  EXPECT_EQ(ObjPVTypeClipKind(pvBattery), 6);
  SetObjPVTypeDataRoot("/ws/Tarvik7.0_Data");
  EXPECT_EQ(ObjPVTypeDir(pvBattery), "/ws/Tarvik7.0_Data/ComposPV/Batteries/");
  SetObjPVTypeDataRoot("");
  EXPECT_EQ(ObjPVTypeDir(pvSite), "Sites/");
}

TEST(ObjPVModif, StateTransitions) {
  TTestMeteo m;
  EXPECT_TRUE(m.IsNewObj());
  m.SetModified(true);
  EXPECT_TRUE(m.GetModified());
  m.SetFileImage(true);  // matches its file: low byte cleared, bit 2 set, no longer new
  EXPECT_EQ(m.GetModifVal(), 4u);
  EXPECT_FALSE(m.IsNewObj());
  m.SetInactive(true);  // a change ends the file image
  EXPECT_EQ(m.GetModifVal(), 2u);
  m.SetFileImage(true);
  m.SetInactive(false);  // no change: the file image stays
  EXPECT_EQ(m.GetModifVal(), 4u);
  m.SetModifBit(20);
  tErrorRec warn;
  warn.SetError(ewIOF_EndOfList);
  m.UpdateEState(warn);
  EXPECT_TRUE(m.GetWarning());
  EXPECT_FALSE(m.GetFatalError());
  tErrorRec fatal;
  fatal.SetError(efIOE_UnexpectedPVObject);
  m.UpdateEState(fatal);
  EXPECT_FALSE(m.GetWarning());
  EXPECT_TRUE(m.GetFatalError());
  m.ResetModifState();
  EXPECT_EQ(m.GetModifVal(), 1u << 20);  // subclass bits above the state byte stay

  // Results: an aborted simulation of an object with valid results must be saved again.
  m.SetSimulationSuccessful();
  EXPECT_TRUE(m.HasValidResults());
  m.SetSimulationAborted();
  EXPECT_FALSE(m.HasValidResults());
  EXPECT_TRUE(m.NeedsSaving());
  m.SetObjectSaved();
  EXPECT_FALSE(m.NeedsSaving());
  m.SetResultsLoaded();
  m.SetSimulParEdited();
  EXPECT_TRUE(m.NeedsSaving());
  EXPECT_FALSE(m.HasValidResults());
}

TEST(ObjPV, VersionParentAndErrors) {
  SetRuntimeVersion(TVersion(7, 4, 12));
  TTestMeteo parent;
  TTestMeteo child;
  child.SetParentObj(&parent);
  EXPECT_TRUE(child.GetVersion().Equals(7, 4, 12));  // neither has a version: the program's
  parent.fVersion = TVersion(6, 8, 0);
  EXPECT_TRUE(child.GetVersion().Equals(6, 8, 0));

  tErrorRec rec;
  rec.SetError(efIOE_UnexpectedPVObject);
  EXPECT_TRUE(child.TransferErrorToParent(rec, 49, "Meteo").IsEmpty());
  ASSERT_EQ(parent.ErrorList.Count(), 1);
  EXPECT_EQ(parent.ErrorList[0].EContext, "Meteo");
  EXPECT_EQ(child.ErrorList.Count(), 1);  // option bit 4
  TTestMeteo orphan;
  EXPECT_EQ(orphan.TransferErrorToParent(rec, 49).ErrCode, efIOE_UnexpectedPVObject);
}

TEST(ObjPVFiles, WriteObjReadObjetAndReadObjetPV) {
  const auto dir = TempFolder("files");
  SetObjPVTypeDataRoot(dir.string());
  TTestMeteo m;
  m.Comment = "Geneva";
  m.NYears = 7;
  ASSERT_TRUE(m.WriteObj("Geneva.MET").IsEmpty());
  EXPECT_FALSE(m.IsNewObj());
  EXPECT_EQ(m.NomF, "Geneva.MET");
  EXPECT_TRUE(std::filesystem::exists(dir / "Meteo" / "Geneva.MET"));

  // A bare name is found in the kind's user folder.
  TTestMeteo back;
  EXPECT_EQ(back.ReadObjet("Geneva.MET"), 0) << back.LastReadError.EMessage;
  EXPECT_EQ(back.NYears, 7);
  EXPECT_EQ(back.NomF, "Geneva.MET");
  EXPECT_EQ(back.IsEqual(m), 0u);
  EXPECT_TRUE(back.GetFileImage());

  // Option bit 0 writes Windows-1252 without byte-order mark; reading finds the encoding again.
  m.Comment = "Genève";
  ASSERT_TRUE(m.WriteObj("Geneve.MET", {}, 1).IsEmpty());
  {
    std::ifstream in(dir / "Meteo" / "Geneve.MET", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("PVObject_", 0), 0u);
    EXPECT_NE(bytes.find("Comment=Gen\xE8ve\r\n"), std::string::npos);
  }
  TTestMeteo ansi;
  EXPECT_EQ(ansi.ReadObjet("Geneve.MET"), 0) << ansi.LastReadError.EMessage;
  EXPECT_EQ(ansi.Comment, "Genève");

  // A missing file leaves the object as it was.
  EXPECT_EQ(back.ReadObjet("Missing.MET"), ebIOF_FileNotFound);
  EXPECT_EQ(back.NYears, 7);

  // A file cut before its end line is reported, and leaves the object that read it as it was.
  {
    TTestMeteo other;
    other.Comment = "Other";
    other.NYears = 9;
    std::string text = WriteText(other);
    text.resize(text.find("End of"));
    TDOSStr f((dir / "Cut.MET").string(), dosCreate);
    f.Write(text);
  }
  TTestMeteo cut;
  EXPECT_EQ(cut.ReadObjet((dir / "Cut.MET").string()), efGEN_ReadFileAbort);
  EXPECT_EQ(back.ReadObjet((dir / "Cut.MET").string()), efGEN_ReadFileAbort);
  EXPECT_EQ(back.NYears, 7);
  EXPECT_EQ(back.Comment, "Geneva");
  EXPECT_EQ(back.NomF, "Geneva.MET");
  EXPECT_TRUE(back.GetFileImage());

  std::unique_ptr<TObjPV> obj;
  EXPECT_TRUE(ReadObjetPV(pvMeteo, "Geneva.MET", obj).IsEmpty());
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(dynamic_cast<TTestMeteo&>(*obj).NYears, 7);
  obj.reset();
  EXPECT_EQ(ReadObjetPV(pvMeteo, "None.MET", obj).ErrCode, ebIOF_FileNotFound);
  ASSERT_NE(obj, nullptr);  // an empty object of the kind is always left
  EXPECT_EQ(dynamic_cast<TTestMeteo&>(*obj).NYears, 0);

  // Components are not read when the thread says so.
  ThreadGlobalVars().ReadComponents = false;
  obj.reset();
  EXPECT_EQ(ReadObjetPV(pvMeteo, "Geneva.MET", obj).ErrCode, ebIOF_FileNotFound);
  ThreadGlobalVars().ReadComponents = true;
  // Nor anything while variants are read without results: the variable stays as it was.
  ThreadGlobalVars().ReadVariantWithResults = false;
  obj.reset();
  EXPECT_TRUE(ReadObjetPV(pvMeteo, "Geneva.MET", obj).IsEmpty());
  EXPECT_EQ(obj, nullptr);
  ThreadGlobalVars().ReadVariantWithResults = true;

  // A folder that cannot exist (under a plain file): an error, never a silent success.
  { TDOSStr plain((dir / "plain.txt").string(), dosCreate); }
  TTestMeteo n;
  EXPECT_EQ(n.WriteObj("x.MET", (dir / "plain.txt" / "sub").string()).ErrCode, efIOF_ErrorWritingFile);
  EXPECT_TRUE(n.IsNewObj());
  SetObjPVTypeDataRoot("");
  std::filesystem::remove_all(dir);
}

// Object files are read with lines of up to 40000 characters (a longer one is an error, not a silent cut), and
// a file that cannot be created is told to the user as well as returned.
TEST(ObjPVFiles, LineLimitOfTheReadAndMessageOfTheWrite) {
  const auto dir = TempFolder("limits");
  SetObjPVTypeDataRoot(dir.string());
  for (const size_t length : {39000u, 41000u}) {
    TTestMeteo m;
    m.Comment = std::string(length, 'c');
    ASSERT_TRUE(m.WriteObj("Long.MET").IsEmpty());
    TTestMeteo back;
    const int code = back.ReadObjet("Long.MET");
    if (length < 40000) {
      EXPECT_EQ(code, 0) << back.LastReadError.EMessage;
      EXPECT_EQ(back.Comment.size(), length);
    } else {
      EXPECT_EQ(code, efIOF_ErrorReadingFile);
      EXPECT_NE(back.LastReadError.EMessage.find("40000"), std::string::npos) << back.LastReadError.EMessage;
    }
  }
  { TDOSStr plain((dir / "plain.txt").string(), dosCreate); }
  // The box of a failed open is shown once the texts are read, as in the program.
  test::TShippedTexts texts;
  test::TDeveloperBoxes boxes;
  TTestMeteo n;
  EXPECT_EQ(n.WriteObj("x.MET", (dir / "plain.txt" / "sub").string(), 1).ErrCode, efIOF_ErrorWritingFile);
  boxes.End();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].find("x.MET"), std::string::npos) << boxes.shown[0];
  SetObjPVTypeDataRoot("");
  std::filesystem::remove_all(dir);
}

TEST(ObjPVFactory, UnregisteredKindsAndDuplicates) {
  // The last kind whose class no linked code registers (kinds gain classes as the program grows).
  tObjPVType unregistered = pvLast;
  while (unregistered > 0 && IsObjPVClassRegistered(unregistered))
    unregistered = static_cast<tObjPVType>(unregistered - 1);
  ASSERT_FALSE(IsObjPVClassRegistered(unregistered));
  std::unique_ptr<TObjPV> obj;
  tErrorRec rec = CreateObjPVOfType(unregistered, obj);
  EXPECT_EQ(rec.ErrCode, efIOE_UnrecognizedPVObject);
  EXPECT_EQ(rec.EMessage, "ObjPVType = " + ObjPVTypeToStr(unregistered) + " not supported");
  EXPECT_EQ(obj, nullptr);

  TSeller seller;
  seller.Comment = "Sun & Co";
  seller.City = "Geneva";
  std::unique_ptr<TObjPV> copy;
  EXPECT_TRUE(DuplicateObjPV(&seller, copy).IsEmpty());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ObjPVType, pvAddress);
  EXPECT_EQ(copy->IsEqual(seller), 0u);

  TTestMeteo m;
  m.NYears = 3;
  rec = DuplicateObjPV(&m, copy);
  ASSERT_NE(copy, nullptr);  // an empty object of the kind stays
  EXPECT_EQ(dynamic_cast<TTestMeteo&>(*copy).NYears, 0);
  EXPECT_EQ(rec.EMessage, "Object type Meteo not registrated");
  EXPECT_TRUE(DuplicateObjPV(nullptr, copy).IsEmpty());
}

TEST(ObjPV, ClipboardKinds) {
  const std::string pv = "PV_" + std::string(90, 'x');
  struct Case {
    std::string text;
    int lastLength, option, expected;
  } cases[] = {
      {pv, 0, 0, 1},
      {pv, static_cast<int>(pv.size()), 0, 0},  // the same line as last time
      {"\r\n\r\nINV_abc;def;ghi;jkl;mno", 0, 0, 2},
      {"REG_" + std::string(30, 'r'), 0, 0, 3},
      {"PMP_" + std::string(30, 'p'), 0, 0, 4},
      {"RLP_" + std::string(30, 'p'), 0, 0, 0},  // too short
      {"RLP_" + std::string(100, 'p'), 0, 0, 5},
      {"BTR_" + std::string(30, 'b'), 0, 0, 6},
      {"TS_" + std::string(40, 't'), 0, 1, 9},
      {"TS_" + std::string(40, 't'), 0, 0, 0},
      {"INV_short", 0, 0, 0},  // 20 bytes or fewer
  };
  for (const Case& c : cases) EXPECT_EQ(GetClipBObjKind(c.text, c.lastLength, c.option), c.expected) << c.text;
}

}  // namespace
}  // namespace tarvik

// ---- Kind names, descriptions in use, numbers in the kind's list ----

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

// A class naming itself otherwise than its kind does.
class TTestSynthe : public TObjPV {
 public:
  TTestSynthe() : TObjPV(pvGenerSynthe) {}
  std::string ObjName() const override { return "Generator"; }
};

TEST(ObjPVTypes, DisplayNamesAndNewObjectNames) {
  test::TShippedTexts texts;
  const struct {
    tObjPVType Kind;
    std::string Name;
  } cases[] = {{pvGInverter, "Grid inverter"},
               {pvRegulPumping, "Pumping controller"},
               {pvAddress, "Manufacturer or retailer"},
               {pvShdElemObject, "ShdElemObject"}};  // held only inside a scene: no text of its own
  for (const auto& c : cases) EXPECT_EQ(ObjPVTypeName(c.Kind), c.Name);
  // The class's name stays the kind's bare name: shading objects take it as their first comment.
  EXPECT_EQ(TObjPV(pvGInverter).ObjName(), "GInverter");

  const TObjPVFactory former = RegisteredObjPVClass(pvGenerSynthe);
  RegisterObjPVClass(pvGenerSynthe, [] { return std::unique_ptr<TObjPV>(new TTestSynthe()); });
  EXPECT_EQ(ObjPVTypeNewName(pvGenerSynthe), "New Generator");
  // The element of a new object that heads an empty list takes that name.
  TListeObjetsPV list(nullptr, 0, 0, pvGenerSynthe);
  list.MessVide = false;
  list.NewObjC = true;
  list.SetListeStandard();
  ASSERT_EQ(list.Count(), 1);
  ASSERT_NE(list.SortObject(1), nullptr);
  EXPECT_EQ(list.SortObject(1)->Comment, "New Generator");
  RegisterObjPVClass(pvGenerSynthe, former);
  EXPECT_EQ(ObjPVTypeNewName(pvLast), "New Last");
}

TEST(ObjPVFiles, DescriptionInUseAndNumberInTheKindsList) {
  const auto dir = TempFolder("descr");
  SetObjPVTypeDataRoot(dir.string());
  for (const auto& [file, comment] : {std::pair{"Sun.MET", "Sun & Co"}, std::pair{"Volt.MET", "Volt Ltd"}}) {
    TTestMeteo m;
    m.Comment = comment;
    ASSERT_TRUE(m.WriteObj(file).IsEmpty());
  }
  TTestMeteo s;
  s.NomF = "Sun.MET";
  const struct {
    std::string Comment;
    bool NewComment;
    int Expected;
  } cases[] = {
      {" sun & co ", false, 1},  // its own file's description, blanks and case aside
      {"Sun & Co", true, 3},     // saved as a new file, its former file is another one
      {"Volt Ltd", false, 3},
      {"Watt AG", false, 1},
      {"", false, 1},
  };
  for (const auto& c : cases) {
    s.Comment = c.Comment;
    EXPECT_EQ(s.VerifComment(false, c.NewComment), c.Expected) << c.Comment;
  }

  // The number of its file in the kind's shared list; 0 without that list or for a file it does not hold.
  EXPECT_EQ(s.NoObjetListe(false, false), 0);
  TListeObjetsPV* list = CreateDatabaseListOfType(nullptr, pvMeteo, false, false);
  ASSERT_NE(list, nullptr);
  s.NomF = "Volt.MET";
  const int n = s.NoObjetListe(false, false);
  ASSERT_GT(n, 0);
  EXPECT_EQ(list->NomFich(n), "Volt.MET");
  s.NomF = "None.MET";
  EXPECT_EQ(s.NoObjetListe(false, false), 0);
  FreeAllDatabaseLists();
  SetObjPVTypeDataRoot("");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
