/*
 * Reads database elements into objects through ReadObjPV and LoadObjPV, and checks the error, the
 * fate of the caller's object and the message boxes shown. A scripted class lets a test choose how
 * a reading ends, a recording bridge answers the boxes, and the fixture builds a temporary data
 * directory with two files. The script, bridge, data root, environment and class registrations are
 * process-wide, so they are set up before a list is filled and reset afterwards. The last test
 * loads an element from a database line instead of its own file.
 */
#include "base/objects/obj_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/databases/database_list.h"
#include "base/databases/list_display.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// What the next reading of a TScriptedObj does: read normally, or stop after some lines with a given result,
// object version and number-conversion error.
struct TReadScript {
  bool Scripted = false;
  tErrorRec Rec;
  TVersion Version{};
  // 1000 is more than the small test files hold, so they are read to the end; 1 leaves lines
  // unread, which makes the reading count as interrupted.
  int LinesToRead = 1000;
  bool NumberError = false;
};
// Global because the factory takes no arguments, so a test has no other way to reach the object
// before it is read. Resetting it to {} brings back normal reading.
TReadScript gScript;

class TScriptedObj : public TObjPV {
 public:
  explicit TScriptedObj(tObjPVType aKind = pvHorizon) : TObjPV(aKind) {}
  std::string_view ClassName() const override { return "TScriptedObj"; }
  tErrorRec Read(TDOSStr& stream) override {
    if (!gScript.Scripted) return TObjPV::Read(stream);
    for (int i = 0; i < gScript.LinesToRead && !stream.EndFile(); ++i) stream.ReadLn();
    // Raises the thread's conversion error as a bad number in the file would. ReadObjPV has to
    // turn it into an error record and clear it again.
    if (gScript.NumberError) ThreadGlobalVars().ErrStr = 1;
    fScriptedVersion = gScript.Version;
    return gScript.Rec;
  }
  // While scripted, the version comes from the script, so the age checks can be tested without
  // files of those ages.
  TVersion GetVersion() const override { return gScript.Scripted ? fScriptedVersion : TObjPV::GetVersion(); }

 private:
  TVersion fScriptedVersion{};
};

// Records the boxes and gives a chosen answer.
class TRecordingBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    Texts.push_back(text);
    Captions.push_back(caption);
    return Answer;
  }
  std::vector<std::string> Texts;
  std::vector<std::string> Captions;
  // No is the default, so a box that a test did not foresee doesn't get a file renamed.
  int Answer = kIdNo;
};

// A list wired to the display routines, as the specialised lists are.
class TWiredList : public TListeObjetsPV {
 public:
  explicit TWiredList(tObjPVType kind) : TListeObjetsPV(nullptr, 10, 0, kind) { MessVide = false; }
  tErrorRec SetObjetPV(int no, const std::string& name) override { return ListSetObjetPV(*this, no, name); }
  int NoObjetListeSelect() override { return ListNoObjetListeSelect(*this); }
};

class ObjLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_dbload_objload_" + std::to_string(::getpid()));
    // Clears what an interrupted earlier run with the same process id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataRO" / "Tarvik7.0_Data" / "Shadings");
    fs::create_directories(Shadings());
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    RuntimeEnv().RunContext = rcGUI;
    SetRuntimeVersion(TVersion(7, 0, 0));
    SetObjPVTypeDataRoot((dir_ / "Tarvik7.0_Data").string() + "/");
    RegisterObjPVClass(pvHorizon, [] { return std::unique_ptr<TObjPV>(new TScriptedObj()); });
    SetUiBridge(&bridge_);
    gScript = {};
    // WriteObj gets a bare file name and the data root set above decides the directory, so the
    // root must come first. The writer is a plain TObjPV, which the script does not affect.
    for (const char* name : {"Alpha.HOR", "Bad.HOR"}) {
      TObjPV obj(pvHorizon);
      obj.Comment = std::string("Comment of ") + name;
      ASSERT_TRUE(obj.WriteObj(name).IsEmpty());
    }
  }
  void TearDown() override {
    // The bridge is a member of the fixture, so the global pointer to it must be withdrawn before
    // the fixture is destroyed.
    SetUiBridge(nullptr);
    RegisterObjPVClass(pvHorizon, nullptr);
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    gScript = {};
    fs::remove_all(dir_);
  }
  fs::path Shadings() const { return dir_ / "Tarvik7.0_Data" / "Shadings"; }
  // Lists the directory as it is at the time of the call: first the mask, then the elements that
  // match it.
  std::unique_ptr<TWiredList> FilledList() {
    auto l = std::make_unique<TWiredList>(pvHorizon);
    l->SetMask();
    l->SetListe();
    return l;
  }
  void ScriptFatal(TVersion version, int lines = 1000) {
    gScript.Scripted = true;
    gScript.Rec.SetError(efIOE_UnexpectedPVObject);
    // Guards the premise that this code counts as fatal; otherwise the callers would test another
    // path. A failing ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(gScript.Rec.HasFatalError());
    gScript.Version = version;
    gScript.LinesToRead = lines;
  }

  TRuntimeEnv savedEnv_;
  fs::path dir_;
  TRecordingBridge bridge_;
};

TEST_F(ObjLoadTest, ReadsAFileIntoANewObjectOfTheKind) {
  auto list = FilledList();
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjPV(*list, "Alpha.HOR", obj);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  ASSERT_NE(obj, nullptr);
  // Shows that the object came from the registered factory and is not a plain TObjPV.
  EXPECT_NE(dynamic_cast<TScriptedObj*>(obj.get()), nullptr);
  EXPECT_EQ(obj->Comment, "Comment of Alpha.HOR");
  EXPECT_EQ(obj->NomF, "Alpha.HOR");
  // The empty last part gives the expected path a trailing separator, as CheminS has; normalising
  // both sides removes differences such as doubled separators.
  EXPECT_EQ(fs::path(obj->CheminS).lexically_normal(), (Shadings() / "").lexically_normal());
  EXPECT_EQ(ThreadGlobalVars().ValErrMessage, 1);  // restored
}

TEST_F(ObjLoadTest, MissingFileOrEmptyNameGiveTheNewEmptyObject) {
  auto list = FilledList();
  std::unique_ptr<TObjPV> obj;
  tErrorRec rec = ReadObjPV(*list, "Nowhere.HOR", obj);
  // A missing file is reported, yet the caller still gets a usable empty object. An empty name
  // gives the same object without an error.
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->Comment.empty());
  rec = ReadObjPV(*list, "", obj);
  EXPECT_TRUE(rec.IsEmpty());
  EXPECT_NE(obj, nullptr);
}

TEST_F(ObjLoadTest, KindsWithoutClassGiveAClearErrorAndNoObject) {
  RegisterObjPVClass(pvHorizon, nullptr);
  TWiredList horizons(pvHorizon);
  std::unique_ptr<TObjPV> obj;
  tErrorRec rec = ReadObjPV(horizons, "Alpha.HOR", obj);
  EXPECT_EQ(rec.ErrCode, efIOE_UnrecognizedPVObject);
  EXPECT_EQ(rec.EMessage, "ObjPVType = Horizon not registered");
  EXPECT_EQ(obj, nullptr);
  EXPECT_TRUE(bridge_.Texts.empty());
  // Loading gives no set-aside box: the file is not at fault.
  horizons.SetMask();
  // The list can be filled without a class for the kind; only the loading of an element needs one.
  horizons.SetListe();
  horizons.NoObjet = 1;
  rec = LoadObjPV(horizons, obj);
  EXPECT_EQ(rec.ErrCode, efIOE_UnrecognizedPVObject);
  EXPECT_TRUE(bridge_.Texts.empty());
  EXPECT_TRUE(fs::exists(Shadings() / "Alpha.HOR"));

  TWiredList prices(pvPrices);
  // Asking for a new object, unlike reading one, shows the message in a box.
  rec = CreateListObjPV(prices, obj);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(bridge_.Texts.size(), 1u);
  EXPECT_EQ(bridge_.Texts[0], "ObjPVType = Prices not supported");
  EXPECT_EQ(bridge_.Captions[0], "CreateObjPV");

  // The free routine, as the tag lists and the shading lists call it, tells the user the same.
  bridge_.Texts.clear();
  bridge_.Captions.clear();
  for (tObjPVType kind : {pvPrices, pvLast}) {
    rec = CreateObjPVOfType(kind, obj);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(rec.EMessage, "ObjPVType = " + ObjPVTypeToStr(kind) + " not supported");
  }
  EXPECT_EQ(bridge_.Texts,
            (std::vector<std::string>{"ObjPVType = Prices not supported", "ObjPVType = Last not supported"}));
  EXPECT_EQ(bridge_.Captions, (std::vector<std::string>{"CreateObjPV", "CreateObjPV"}));
}

TEST_F(ObjLoadTest, FailedReadingsAreReportedAndFreeTheObjectUnlessSpared) {
  // Versions are taken relative to the running program, 7.0.0 in this fixture, so the newer case
  // is 8.0.0 and stays newer if the fixture's version changes.
  const TVersion program = RuntimeVersion();
  struct Case {
    const char* What;
    bool Fatal;
    TVersion Version;
    int Lines;
    TErrorCode Expected;
    bool ObjectKept;
  };
  // A fatal result is explained by the file's version or by where the reading stopped: 2.9.8 is
  // too old, the next major version too new, and the program's own version with one line read is
  // an interrupted file. A number error keeps the object for version 6.0.0 but frees it for 3.0.0.
  const Case cases[] = {
      {"older than 2.9.9", true, TVersion(2, 9, 8), 1000, efGEN_FormatNoLongerSupp, false},
      {"newer than the program", true, TVersion(program.Major + 1, 0, 0), 1000, efGEN_FileOfPostVersion, false},
      {"stopped before the end", true, program, 1, efGEN_ReadFileAbort, false},
      {"number error, version above 4.0.0", false, TVersion(6, 0, 0), 1000, efGEN_InvalidNumericFormat, true},
      {"number error, older version", false, TVersion(3, 0, 0), 1000, efGEN_InvalidNumericFormat, false},
  };
  auto list = FilledList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Starts each case from a clean script, since the branches below set only the fields they need
    // and a NumberError left over would change the next result.
    gScript = {};
    if (c.Fatal) {
      ScriptFatal(c.Version, c.Lines);
    } else {
      gScript.Scripted = true;
      gScript.Version = c.Version;
      gScript.NumberError = true;
    }
    std::unique_ptr<TObjPV> obj;
    const tErrorRec rec = ReadObjPV(*list, "Bad.HOR", obj);
    EXPECT_EQ(rec.ErrCode, c.Expected);
    EXPECT_EQ(obj != nullptr, c.ObjectKept);
    EXPECT_EQ(rec.EFileName, "Bad.HOR");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file's name.
    EXPECT_EQ(rec.EMessage.rfind(T("File", toCapital) + " \"Bad.HOR\" : \r\n", 0), 0u) << rec.EMessage;
    // The conversion error must be cleared, or the next reading on this thread would appear to
    // fail as well.
    EXPECT_EQ(ThreadGlobalVars().ErrStr, 0);
  }
}

TEST_F(ObjLoadTest, ANewerFileKeepsTheEarlierMessageInFront) {
  auto list = FilledList();
  ScriptFatal(TVersion(RuntimeVersion().Major + 1, 0, 0));
  gScript.Rec.EMessage = "earlier message";
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjPV(*list, "Bad.HOR", obj);
  ASSERT_EQ(rec.ErrCode, efGEN_FileOfPostVersion);
  // The search is not tied to the start, because the line naming the file may come before the
  // earlier message.
  EXPECT_NE(rec.EMessage.find("earlier message\r\n\n"), std::string::npos) << rec.EMessage;
}

TEST_F(ObjLoadTest, LoadWithoutCurrentElementGivesAnEmptyObject) {
  auto list = FilledList();
  // Elements are numbered from 1, so 0 means that none is current.
  list->NoObjet = 0;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = LoadObjPV(*list, obj);
  EXPECT_TRUE(rec.IsEmpty());
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->Comment.empty());
}

TEST_F(ObjLoadTest, LoadByNameFindsTheElementOrLeavesTheObjectAlone) {
  auto list = FilledList();
  std::unique_ptr<TObjPV> obj;
  // The name is given in lower case on purpose: the element is found whatever the case of its
  // letters.
  tErrorRec rec = LoadObjPV(*list, "alpha.hor", obj);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Comment, "Comment of Alpha.HOR");
  EXPECT_FALSE(obj->IsOriginalDB());

  // Compared by address only, which tells the caller's own object from a new one with the same
  // content. A name absent from the list leaves it in place, whereas ReadObjPV replaces it when
  // the file is missing.
  TObjPV* before = obj.get();
  rec = LoadObjPV(*list, "Missing.HOR", obj);
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(obj.get(), before);
}

TEST_F(ObjLoadTest, AnUnreadableFileIsOfferedForSettingAside) {
  // No must come before Yes: the Yes round renames Bad.HOR, and the next list would then hold one
  // element instead of two.
  for (int answer : {kIdNo, kIdYes}) {
    SCOPED_TRACE(answer);
    bridge_.Texts.clear();
    bridge_.Answer = answer;
    auto list = FilledList();
    ASSERT_EQ(list->NObjets, 2);
    // Number 0 with a name makes the element current by its name, so the test does not depend on
    // the order of the list.
    ASSERT_EQ(list->SetObjetPV(0, "Bad.HOR").ErrCode, ecNone);
    ScriptFatal(RuntimeVersion(), 1);  // stops before the end: the reading failed
    std::unique_ptr<TObjPV> obj;
    const tErrorRec rec = LoadObjPV(*list, obj);
    EXPECT_TRUE(rec.HasFatalError());
    ASSERT_NE(obj, nullptr);  // a new empty object
    EXPECT_TRUE(obj->Comment.empty());
    ASSERT_EQ(bridge_.Texts.size(), 1u);
    EXPECT_EQ(bridge_.Captions[0], T("ReadError", toCapital));
    EXPECT_EQ(ThreadGlobalVars().WMHelpSection, 820);
    if (answer == kIdYes) {
      // The file is renamed with a $ in front rather than deleted, and under that name the
      // refilled list no longer shows it.
      EXPECT_TRUE(fs::exists(Shadings() / "$Bad.HOR"));
      EXPECT_FALSE(fs::exists(Shadings() / "Bad.HOR"));
      EXPECT_EQ(list->NObjets, 1);  // filled again without the file
    } else {
      EXPECT_TRUE(fs::exists(Shadings() / "Bad.HOR"));
      EXPECT_EQ(list->NObjets, 2);
    }
    gScript = {};
  }
}

TEST_F(ObjLoadTest, SettingAsideRefillsAListOfASharedKindOnce) {
  // Sellers have a list per workspace, filled once: a refill must not add the elements a second time.
  ASSERT_TRUE(DatabaseListKinds().Contains(pvAddress));
  // Restores the class in a destructor because a failing ASSERT returns from the test at once, and
  // TearDown resets only pvHorizon.
  struct TRestoreClass {
    TObjPVFactory Former = RegisteredObjPVClass(pvAddress);
    ~TRestoreClass() { RegisterObjPVClass(pvAddress, Former); }
  } restore;
  RegisterObjPVClass(pvAddress, [] { return std::unique_ptr<TObjPV>(new TScriptedObj(pvAddress)); });
  const fs::path sellers = ObjPVTypeDir(pvAddress);
  // SetUp creates only the Shadings directory, so the sellers' one is made here before anything is
  // written to it.
  fs::create_directories(sellers);
  for (const char* name : {"Alpha.REV", "Bad.REV"}) {
    TObjPV obj(pvAddress);
    obj.Comment = std::string("Seller ") + name;
    ASSERT_TRUE(obj.WriteObj(name).IsEmpty());
  }
  bridge_.Answer = kIdYes;
  TWiredList list(pvAddress);
  list.SetMask();
  list.SetListe();
  ASSERT_EQ(list.NObjets, 2);
  ASSERT_EQ(list.SetObjetPV(0, "Bad.REV").ErrCode, ecNone);
  ScriptFatal(RuntimeVersion(), 1);
  std::unique_ptr<TObjPV> obj;
  EXPECT_TRUE(LoadObjPV(list, obj).HasFatalError());
  gScript = {};
  EXPECT_TRUE(fs::exists(sellers / "$Bad.REV"));
  // Adding the elements a second time would leave Alpha.REV twice and give 2 here.
  EXPECT_EQ(list.NObjets, 1);
  EXPECT_EQ(list.NoFich("Alpha.REV"), 1);
  // NoFich gives the position counted from 1, and 0 for a file that is not in the list.
  EXPECT_EQ(list.NoFich("Bad.REV"), 0);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A regulator that keeps its database line as its comment.
class TLineObj : public TObjPV {
 public:
  TLineObj() : TObjPV(pvRegulator) {}
  // Keeps the line whole, so the test can compare it with the text the list holds for the same
  // element.
  tErrorRec GetFromString(std::string_view line) override {
    Comment = std::string(line);
    return {};
  }
};

TEST(ObjLoadCSVTest, ADatabaseLineIsLoadedWithoutFileAndWithItsOrigin) {
  const TRuntimeEnv savedEnv = RuntimeEnv();
  const fs::path dir = fs::temp_directory_path() / ("tarvik_dbload_csvload_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Works on a copy, so the delivered test data stays as it is whatever the loading writes.
  fs::copy(fs::path(TARVIK_TEST_DATA_DIR) / "dbload" / "workspace", dir, fs::copy_options::recursive);
  RuntimeEnv().DataROPath = (dir / "DataRO").string() + "/";
  RuntimeEnv().RunContext = rcGUI;
  SetObjPVTypeDataRoot((dir / "User" / "Tarvik7.0_Data").string() + "/");
  TRecordingBridge bridge;
  SetUiBridge(&bridge);
  RegisterObjPVClass(pvRegulator, [] { return std::unique_ptr<TObjPV>(new TLineObj()); });
  {
    // The inner block destroys the list and the object before the class, bridge and data root they
    // were used with are reset.
    TWiredList list(pvRegulator);
    list.SetMask();
    list.SetListe();
    // Makes sure element 1 comes from a CSV line; otherwise the test would load an ordinary file
    // and prove nothing.
    ASSERT_TRUE(list.isReadCSV(1));
    bridge.Texts.clear();  // the fill's own messages
    list.NoObjet = 1;
    std::unique_ptr<TObjPV> obj;
    const tErrorRec rec = LoadObjPV(list, obj);
    EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Comment, list.ObjectStr(1));
    EXPECT_EQ(obj->IsOriginalDB(), list.isOriginalBD(1));
    // The comparison above would also hold if both sides were false, so the value itself is
    // checked too.
    EXPECT_TRUE(obj->IsOriginalDB());
    // The text after the check is evaluated only when it fails, and then front() has an element to
    // return.
    EXPECT_TRUE(bridge.Texts.empty()) << bridge.Texts.front();
  }
  RegisterObjPVClass(pvRegulator, nullptr);
  SetUiBridge(nullptr);
  SetObjPVTypeDataRoot("");
  RuntimeEnv() = savedEnv;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
