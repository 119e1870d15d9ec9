#include "base/databases/database_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "base/environment/init_var.h"
#include "base/objects/contact.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class DatabaseListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_dbload_lists_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataRO" / "Tarvik7.0_Data");
    fs::create_directories(dir_ / "Tarvik7.0_Data" / "Shadings");
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    SetObjPVTypeDataRoot((dir_ / "Tarvik7.0_Data").string() + "/");
    InitVar = std::make_unique<TInitVar>();
    InitVar->DataPath = (dir_ / "Tarvik7.0_Data").string() + "/";
    FreeAllDatabaseLists();
  }
  void TearDown() override {
    FreeAllDatabaseLists();
    RegisterDatabaseListClass(pvGenerator, nullptr);
    RegisterObjPVClass(pvHorizon, nullptr);
    InitVar.reset();
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    ThreadGlobalVars().ReadVariantWithResults = true;
    ThreadGlobalVars().ReadComponents = true;
    fs::remove_all(dir_);
  }
  TRuntimeEnv savedEnv_;
  fs::path dir_;
};

class TGeneratorList : public TListeObjetsPV {
 public:
  TGeneratorList(void* parent, int capacity) : TListeObjetsPV(parent, capacity, 0, pvGenerator) {}
};

TEST_F(DatabaseListsTest, CreateDatabaseListsMakesOneListPerDatabaseKind) {
  RegisterDatabaseListClass(pvGenerator, [](void* parent, int capacity, tObjPVType) {
    return std::unique_ptr<TListeObjetsPV>(new TGeneratorList(parent, capacity));
  });
  EXPECT_EQ(DatabaseListOfType(pvSite), nullptr);
  CreateDatabaseLists();
  for (tObjPVType kind : {pvSite, pvMeteo, pvDataMeas, pvModule, pvSandiaModule, pvGInverter, pvDCConverter, pvBattery,
                          pvRegulator, pvPump, pvGenerator, pvRegulPumping, pvAddress, pvClient}) {
    SCOPED_TRACE(ObjPVTypeToStr(kind));
    TListeObjetsPV* list = DatabaseListOfType(kind);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ObjPVTypeL, kind);
    EXPECT_EQ(list->NoObjet, 0);
    EXPECT_EQ(list->Count(), 0);  // filled by its first user
  }
  EXPECT_NE(dynamic_cast<TGeneratorList*>(DatabaseListOfType(pvGenerator)), nullptr);
  EXPECT_EQ(DatabaseListOfType(pvProject), nullptr);
  EXPECT_EQ(DatabaseListOfType(pvMeteo, true), nullptr);  // no folder list yet
  // Only the kinds made on demand are created; the others come back as they are.
  TListeObjetsPV* modules = DatabaseListOfType(pvModule);
  EXPECT_EQ(CreateDatabaseListOfType(nullptr, pvModule, false, false), modules);
  // Recreated lists are new lists.
  CreateDatabaseLists();
  EXPECT_NE(DatabaseListOfType(pvSite), nullptr);
}

TEST_F(DatabaseListsTest, FolderListsServeSeveralKinds) {
  TListeObjetsPV* formats = CreateDatabaseListOfType(nullptr, pvMeteoFormat, true, true);
  ASSERT_NE(formats, nullptr);
  EXPECT_EQ(formats->ObjPVTypeL, pvMeteo);
  EXPECT_EQ(formats->Chemin, ObjPVTypeDir(pvMeteoFormat));
  EXPECT_EQ(formats->fCheminRO, ObjPVTypeDir(pvMeteoFormat, true));
  EXPECT_EQ(DatabaseListOfType(pvMeteo, true), formats);
  EXPECT_EQ(DatabaseListOfType(pvMeteoTransp), formats);
  EXPECT_EQ(DatabaseListOfType(pvMeteo, false), nullptr);
  EXPECT_EQ(DatabaseListOfType(pvShading), nullptr);
  // The database list of projects, asked without folder flag.
  TListeObjetsPV* projects = CreateDatabaseListOfType(nullptr, pvProject, false, false);
  ASSERT_NE(projects, nullptr);
  EXPECT_NE(projects, DatabaseListOfType(pvProject, true));
}

TEST_F(DatabaseListsTest, FreeingNeedsThePreferencesObject) {
  CreateDatabaseLists();
  InitVar.reset();
  FreeDatabaseLists();
  EXPECT_NE(DatabaseListOfType(pvSite), nullptr);
  InitVar = std::make_unique<TInitVar>();
  FreeDatabaseLists();
  EXPECT_EQ(DatabaseListOfType(pvSite), nullptr);
}

TEST_F(DatabaseListsTest, ConcurrentCreationLeavesOneList) {
  std::vector<std::thread> threads;
  std::vector<TListeObjetsPV*> seen(8, nullptr);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([i, &seen] {
      TListeObjetsPV* list = DatabaseListOfType(pvClient);
      if (list == nullptr) list = CreateDatabaseListOfType(nullptr, pvClient, false, false);
      seen[static_cast<size_t>(i)] = list;
    });
  for (auto& t : threads) t.join();
  // Every caller got the one list of the slot (a list handed out is never replaced by another creation).
  for (TListeObjetsPV* list : seen) EXPECT_EQ(list, DatabaseListOfType(pvClient));
  EXPECT_NE(DatabaseListOfType(pvClient), nullptr);
}

TEST_F(DatabaseListsTest, ReadObjetPVFromListFollowsTheThreadSettings) {
  std::unique_ptr<TObjPV> obj;
  ThreadGlobalVars().ReadVariantWithResults = false;
  EXPECT_TRUE(ReadObjetPVFromList(pvHorizon, "A.HOR", obj, false).IsEmpty());
  EXPECT_EQ(obj, nullptr);
  ThreadGlobalVars().ReadVariantWithResults = true;

  RegisterObjPVClass(pvHorizon, [] { return std::make_unique<TObjPV>(pvHorizon); });
  TObjPV written(pvHorizon);
  written.Comment = "Skyline";
  ASSERT_TRUE(written.WriteObj("A.HOR").IsEmpty());
  tErrorRec rec = ReadObjetPVFromList(pvHorizon, "A.HOR", obj, true);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Comment, "Skyline");

  rec = ReadObjetPVFromList(pvHorizon, "Missing.HOR", obj, false);
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
  EXPECT_NE(obj, nullptr);  // an empty object of the kind

  ThreadGlobalVars().ReadComponents = false;
  rec = ReadObjetPVFromList(pvModule, "Any.PAN", obj, false);
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
}

// Two sellers written ("Shop.REV", "Solar shop"; "Other.REV") and the lists made: the list of sellers, not filled
// yet (null if a seller could not be written).
TListeObjetsPV* TwoSellersListed() {
  RegisterContactClasses();
  TSeller seller;
  seller.Comment = "Solar shop";
  TSeller other;
  other.Comment = "Other shop";
  if (!seller.WriteObj("Shop.REV").IsEmpty() || !other.WriteObj("Other.REV").IsEmpty()) return nullptr;
  CreateDatabaseLists();
  return DatabaseListOfType(pvAddress);
}

TEST_F(DatabaseListsTest, ReadingThroughTheGlobalListRestoresItsSelectionAndDisplay) {
  TListeObjetsPV* sellers = TwoSellersListed();
  ASSERT_NE(sellers, nullptr);
  TListControl box;
  sellers->ListBox = &box;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjetPVFromList(pvAddress, "Shop.REV", obj, true);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Comment, "Solar shop");
  EXPECT_EQ(sellers->Count(), 2);  // filled by its first user
  EXPECT_EQ(sellers->NoObjet, 0);  // the selection before the reading
  EXPECT_EQ(sellers->ListBox, &box);
  EXPECT_EQ(box.Count(), 0);
  sellers->ListBox = nullptr;
}

TEST_F(DatabaseListsTest, ReadObjetPVWithTheGlobalListReadsThroughIt) {
  TListeObjetsPV* sellers = TwoSellersListed();
  ASSERT_NE(sellers, nullptr);
  std::unique_ptr<TObjPV> obj;
  EXPECT_TRUE(ReadObjetPV(pvAddress, "Shop.REV", obj).IsEmpty());
  EXPECT_EQ(sellers->Count(), 0);  // read without the list
  EXPECT_TRUE(ReadObjetPV(pvAddress, "Shop.REV", obj, true).IsEmpty());
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Comment, "Solar shop");
  EXPECT_EQ(sellers->Count(), 2);  // the list was filled by this first user
}

TEST_F(DatabaseListsTest, AnImportedSiteRecordsItsElementAndTheRegionTheListGives) {
  fs::create_directories(dir_ / "Tarvik7.0_Data" / "Sites");
  TObjPV site(pvSite);
  site.Comment = "Imported town";
  ASSERT_TRUE(site.WriteObj("Town.SIT").IsEmpty());
  CreateDatabaseLists();
  InitVar->LastRegion = rnEurope;
  const int no = RegisterImportedFile((dir_ / "Import" / "Town.SIT").string());
  ASSERT_GT(no, 0);
  EXPECT_EQ(InitVar->LastSite, no);
  EXPECT_EQ(InitVar->LastRegion, rnNone);  // the file's keys name no region
}

TEST_F(DatabaseListsTest, ImportedMeasuredDataChangeNoList) {
  CreateDatabaseLists();
  EXPECT_EQ(RegisterImportedFile("/somewhere/Data.DAM"), 0);
  EXPECT_EQ(DatabaseListOfType(pvDataMeas)->Count(), 0);
}

}  // namespace
}  // namespace tarvik
