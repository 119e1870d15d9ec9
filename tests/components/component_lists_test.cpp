// The module database list judges the user's files against the database lines of the same name: a file that only
// repeats its line goes to the workspace's recycle bin, a modified one overrides the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/databases/database_list.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "components/component_registry.h"
#include "components/pv_module/pv_module.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class ModuleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponentClasses();
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_modlist_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataRO");
    fs::create_directories(UserFolder());
    fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "PVModuleDB.csv", dir_ / "DataRO" / "PVModuleDB.csv");
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    SetObjPVTypeDataRoot((dir_ / "User" / "Tarvik7.0_Data").string() + "/");
    InitVar = std::make_unique<TInitVar>();
  }
  void TearDown() override {
    InitVar.reset();
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  fs::path UserFolder() const { return dir_ / "User" / "Tarvik7.0_Data" / "ComposPV" / "PVmodules"; }
  fs::path RecycleBin() const { return dir_ / "User" / "Tarvik7.0_Data" / "UserRecycleBin"; }
  static std::unique_ptr<TListeObjetsPV> Filled() {
    auto l = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, pvModule);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    return l;
  }

  TRuntimeEnv savedEnv_;
  fs::path dir_;
};

TEST_F(ModuleListTest, UserCopyOfALineGoesToTheRecycleBinAModifiedOneOverrides) {
  // The first fill stores the database version; the user files are written from its lines afterwards, so the
  // second fill judges them with the same version.
  auto first = Filled();
  ASSERT_GE(first->fNObjCSV, 2);
  const int same = first->fNObjStd + 1;
  const int changed = first->fNObjStd + 2;

  TPVModule copy;
  ASSERT_FALSE(copy.GetFromString(first->ObjectStr(same)).HasFatalError());
  const std::string sameName = first->NomFich(same) + ".PAN";
  ASSERT_FALSE(copy.WriteObj(sameName, UserFolder().string() + "/").HasFatalError());

  TPVModule modified;
  ASSERT_FALSE(modified.GetFromString(first->ObjectStr(changed)).HasFatalError());
  modified.Comment = "Own measurements";
  modified.Rshunt *= 2;
  const std::string changedName = first->NomFich(changed) + ".PAN";
  ASSERT_FALSE(modified.WriteObj(changedName, UserFolder().string() + "/").HasFatalError());

  auto l = Filled();
  EXPECT_FALSE(fs::exists(UserFolder() / sameName));
  EXPECT_TRUE(fs::exists(RecycleBin() / sameName));  // never deleted for good
  EXPECT_EQ(l->NoFich(sameName), 0);  // only the database line of that name is left
  EXPECT_EQ(l->NObjets, first->NObjets + 1);
  EXPECT_FALSE(l->SortObject(same)->StatusBit(kSortOverridden));

  EXPECT_TRUE(fs::exists(UserFolder() / changedName));
  const int user = l->NoObjetFich(changedName);
  ASSERT_GT(user, 0);
  EXPECT_TRUE(l->SortObject(changed)->StatusBit(kSortOverridden));
  EXPECT_TRUE(l->SortObject(user)->StatusBit(kSortOverriding));
}

}  // namespace
}  // namespace tarvik
