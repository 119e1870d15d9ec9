#include "base/environment/workspace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/runtime_env.h"
#include "util/files/directory.h"
#include "util/files/file_ops.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    savedRoot_ = ObjPVTypeDataRoot();
    dir_ = fs::temp_directory_path() / ("tarvik_dbload_wks_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    InitVar = std::make_unique<TInitVar>();
  }
  void TearDown() override {
    FreeAllDatabaseLists();
    InitVar.reset();
    SetObjPVTypeDataRoot(savedRoot_);
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  // A data folder with every sub-folder of the table but those named.
  fs::path MakeDataDir(const fs::path& root, const std::string& name, std::initializer_list<std::string> skip = {}) {
    const fs::path d = root / name;
    for (int i = 1; i <= kWorkspaceFolderCount; ++i) {
      const std::string folder(WorkspaceFolderEntry(i).Folder);
      bool skipped = false;
      for (const std::string& s : skip) skipped = skipped || folder == s;
      if (!skipped) fs::create_directories(d / folder);
    }
    return d;
  }
  TRuntimeEnv savedEnv_;
  std::string savedRoot_;
  fs::path dir_;
};

TEST(WorkspaceTableTest, FolderOfAFileByItsExtension) {
  struct Case {
    const char* Name;
    const char* Folder;
  };
  const Case cases[] = {{"a.PAN", "ComposPV/PVmodules"},
                        {"a.ond", "ComposPV/Inverters"},
                        {"a.clt", "ComposPV/Clients"},
                        {"a.VC3", "Projects"},
                        {"a.CM1", "Projects"},
                        {"a.prj", "Projects"},
                        {"a.smc", "Models"},
                        {"a.fav", "UserData"},
                        {"a.txt", "UserData"},
                        {"a.gim", "UserImages"},
                        {"a.GIM", "UserImages"},
                        {"a.dat", "Other"},
                        {"a.MeF", "Meteo"},
                        {"a.hor", "Shadings"},
                        {"noext", ""},
                        {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WorkspaceSubFolderOfFile(c.Name), c.Folder);
  }
  const TWorkspaceFolder projects = WorkspaceFolderEntry(12);
  EXPECT_EQ(projects.Folder, "Projects");
  EXPECT_EQ(projects.Extensions.size(), 7u);
  EXPECT_EQ(projects.Extensions[1], "v??");
  EXPECT_EQ(WorkspaceFolderEntry(24).Folder, "ComposPV/Clients");
  EXPECT_TRUE(WorkspaceFolderEntry(25).Folder.empty());
}

TEST_F(WorkspaceTest, StructureCheck) {
  const fs::path current = MakeDataDir(dir_, "Tarvik7.0_Data");
  EXPECT_EQ(CheckWorkspaceStructure(current.string(), 3), "");
  // An older data folder needs no "Clients".
  const fs::path older = MakeDataDir(dir_ / "old", "Tarvik680_Data", {"ComposPV/Clients"});
  EXPECT_EQ(CheckWorkspaceStructure(older.string(), 1), "");
  fs::remove_all(current / "ComposPV" / "Clients");
  EXPECT_NE(CheckWorkspaceStructure(current.string(), 1).find("Clients"), std::string::npos);

  const fs::path wrong = MakeDataDir(dir_, "Elsewhere");
  EXPECT_EQ(CheckWorkspaceStructure(wrong.string(), 1).rfind("Actual data subdir = \\Elsewhere\\, it should be", 0),
            0u);

  const fs::path partial = MakeDataDir(dir_ / "p", "Tarvik7.0_Data", {"Sites", "Models", "ComposPV/Gensets"});
  const std::string text = CheckWorkspaceStructure(partial.string(), 0);
  EXPECT_NE(text.find("Sites, Models, Gensets"), std::string::npos) << text;
  // The read-only data folder needs no "Sites".
  EXPECT_EQ(CheckWorkspaceStructure(partial.string(), 4).find("Sites"), std::string::npos);
}

TEST_F(WorkspaceTest, OlderLayoutAndFolderNamesInAnotherCase) {
  const fs::path d = dir_ / "Tarvik6_Data";
  for (const char* f : {"Sites", "Meteo", "DataMeas", "Projects", "Shadings", "Models", "pvModules", "Gensets",
                        "Sellers", "Inverters", "Batteries", "Regulators", "Pumps", "RegulPmp"})
    fs::create_directories(d / f);
  EXPECT_EQ(CheckWorkspaceStructure(d.string(), 8), "");
  // The spelling of the current layout is matched without regard to case.
  const fs::path c = MakeDataDir(dir_ / "c", "Tarvik7.0_Data", {"ComposPV/PVmodules"});
  fs::create_directories(c / "ComposPV" / "PVModules");
  EXPECT_EQ(CheckWorkspaceStructure(c.string(), 3), "");
}

TEST_F(WorkspaceTest, CreateFindAndNoSecondCreation) {
  ASSERT_TRUE(CreateWorkspaceFolders(dir_.string(), false));
  for (int i = 1; i <= kWorkspaceFolderCount; ++i)
    EXPECT_TRUE(fs::is_directory(dir_ / "Tarvik7.0_Data" / std::string(WorkspaceFolderEntry(i).Folder)));
  EXPECT_FALSE(CreateWorkspaceFolders(dir_.string(), false));
  EXPECT_FALSE(CreateWorkspaceFolders("", false));
  CreateUserSubFolders((dir_ / "Tarvik7.0_Data").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "Tarvik7.0_Data" / "UserHourlyParams"));

  MakeDataDir(dir_, "Tarvik680_Data");
  const std::string found = FindWorkspaceDataDir(dir_.string(), false);
  EXPECT_EQ(fs::path(found).lexically_normal(), (dir_ / "Tarvik7.0_Data" / "").lexically_normal());
  EXPECT_EQ(FindWorkspaceDataDir((dir_ / "Tarvik680_Data").string(), false), "");
  EXPECT_NE(FindWorkspaceDataDir((dir_ / "Tarvik680_Data").string(), true), "");
  EXPECT_EQ(FindWorkspaceDataDir((dir_ / "nothing").string(), true), "");
  EXPECT_EQ(fs::path(FindDataDirInFolder(dir_.string())).lexically_normal(),
            (dir_ / "Tarvik7.0_Data" / "").lexically_normal());
}

// A folder holding no workspace is refused with the data folder's name it looks for.
TEST_F(WorkspaceTest, ASwitchToAFolderWithoutWorkspaceNamesTheFolderLookedFor) {
  const fs::path empty = dir_ / "nothing_here";
  fs::create_directories(empty);
  tErrorRec e;
  std::string target = empty.string();
  CheckSwitchTarget(e, target);
  EXPECT_EQ(e.ErrCode, efWKS_CannotSwitch);
  EXPECT_NE(e.EMessage.find(" (Tarvik7.0_Data/)"), std::string::npos) << e.EMessage;
}

TEST_F(WorkspaceTest, ProjectVariantLists) {
  const fs::path p = dir_ / "Projects";
  for (const char* f : {"Farm.PRJ", "Farm.VC0", "Farm.VC1", "Farm.CM1", "Other.VC0", "Farm.txt"}) Touch(p / f);
  // The variants with their comparisons, as the variants' list holds them.
  EXPECT_EQ(ProjectVariantCount(p.string(), "Farm.PRJ"), 3);
  EXPECT_EQ(ProjectComparisonCount(p.string(), "Farm.PRJ"), 1);
  auto all = ProjectVariantFiles(p.string(), "Farm.PRJ");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->Count(), 3);
  EXPECT_EQ(ProjectVariantFiles(p.string(), "Missing.PRJ"), nullptr);
  EXPECT_EQ(ProjectVariantFiles("", "Farm.PRJ"), nullptr);
}

TEST_F(WorkspaceTest, NextFreeFileName) {
  const fs::path p = dir_ / "v";
  Touch(p / "Project.VC0");
  Touch(p / "Project.VC1");
  EXPECT_EQ(GetNextFreeFileName(p.string(), "Project.VC0", 6, 1), "Project.VC2");
  for (char c : std::string("23456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) Touch(p / (std::string("Project.VC") + c));
  EXPECT_EQ(GetNextFreeFileName(p.string(), "Project.VC0", 6, 1), "Project.VD0");
  // Without folder the character is stepped in place; mode 4 steps the last character before the dot.
  EXPECT_EQ(GetNextFreeFileName("", "Table0.CSV", 4, 1), "Table1.CSV");
  EXPECT_EQ(GetNextFreeFileName("", "Table9.CSV", 4, 1), "TableA.CSV");
  EXPECT_EQ(GetNextFreeFileName("", "Project.VCZ", 6, 1), "Project.VD0");
  // Every candidate taken in a mode without carry: no free name.
  EXPECT_EQ(GetNextFreeFileName(p.string(), "Project.VC0", 2, 1), "");
  EXPECT_EQ(GetNextFreeFileName(p.string(), "", 6, 1), "");
  EXPECT_EQ(FileSize64((p / "Project.VC0").string()), 1);
  EXPECT_EQ(FileSize64((p / "none").string()), 0);
}

TEST_F(WorkspaceTest, SwitchToACurrentWorkspace) {
  MakeDataDir(dir_ / "ws", "Tarvik7.0_Data");
  InitVar->FileName = (dir_ / "Tarvik.ini").string();
  const tErrorRec rec = SwitchWorkspace((dir_ / "ws").string());
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  const std::string expected = (dir_ / "ws" / "Tarvik7.0_Data").lexically_normal().string() + "/";
  EXPECT_EQ(InitVar->DataPath, expected);
  EXPECT_EQ(ObjPVTypeDataRoot(), expected);
  EXPECT_EQ(ObjPVTypeDir(pvSite), expected + "Sites/");
  EXPECT_EQ(WorkspaceFolderOfFile("x.pan"), expected + "ComposPV/PVmodules/");
  EXPECT_NE(DatabaseListOfType(pvSite), nullptr);
  EXPECT_TRUE(fs::exists(dir_ / "Tarvik.ini"));
}

TEST_F(WorkspaceTest, SwitchToAnOlderWorkspaceCopiesItsFiles) {
  const fs::path old = MakeDataDir(dir_ / "ws", "Tarvik680_Data", {"ComposPV/Clients"});
  Touch(old / "Sites" / "Geneva.SIT");
  Touch(old / "Projects" / "Farm.VC0");
  Touch(old / "ComposPV" / "PVmodules" / "Mod.PAN");
  // Fixed dates, whatever the clock: the user's files made at 21:00 on the first of a month (the installed
  // database files' kind of stamp) are theirs all the same, and are copied.
  for (const fs::path& f : {old / "Sites" / "Geneva.SIT", old / "Projects" / "Farm.VC0",
                            old / "ComposPV" / "PVmodules" / "Mod.PAN"})
    ASSERT_EQ(SetFileDate(f.string(), MakeTDate(2027, 1, 1, 21, 0, 0)), 0);
  const tErrorRec rec = SwitchWorkspace((dir_ / "ws").string());
  EXPECT_EQ(rec.ErrCode, eiWKS_OldDataDetected);
  const fs::path created = dir_ / "ws" / "Tarvik7.0_Data";
  EXPECT_TRUE(fs::exists(created / "Sites" / "Geneva.SIT"));
  EXPECT_TRUE(fs::exists(created / "Projects" / "Farm.VC0"));
  EXPECT_TRUE(fs::exists(created / "ComposPV" / "PVmodules" / "Mod.PAN"));
  EXPECT_TRUE(fs::exists(old / "Sites" / "Geneva.SIT"));  // never modified
  EXPECT_EQ(fs::path(InitVar->DataPath).lexically_normal(), (created / "").lexically_normal());
}

// The older workspace searched for at the system's three base folders (common data, the user's local data, the
// user's home) is the one whose data folder was changed last; a base folder without one takes no part.
TEST_F(WorkspaceTest, OlderWorkspaceIsTheLastChangedOfTheThreeBaseFolders) {
  struct TSavedVar {
    const char* Name;
    std::string Value;
    bool Set;
  };
  std::vector<TSavedVar> saved;
  for (const char* name : {"XDG_DATA_DIRS", "XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? v : "", v != nullptr});
  }
  const fs::path common = dir_ / "common", local = dir_ / "local", home = dir_ / "home";
  ::setenv("XDG_DATA_DIRS", (common.string() + ":/nowhere").c_str(), 1);
  ::setenv("XDG_DATA_HOME", local.string().c_str(), 1);
  ::setenv("HOME", home.string().c_str(), 1);
  const fs::path inCommon = MakeDataDir(common / "Tarvik", "Tarvik680_Data");
  const fs::path inLocal = MakeDataDir(local, "Tarvik6_Data");
  const fs::path inHome = MakeDataDir(home, "Tarvik7.0_Data");
  const auto now = fs::file_time_type::clock::now();
  struct Case {
    int commonAge, localAge, homeAge;  // hours before now; -1: the base folder holds no data folder
    const fs::path* expected;
  };
  const Case cases[] = {
      {1, 5, 9, &inCommon},  // the common one, when it is the newest
      {5, 1, 9, &inLocal},
      {9, 5, 1, &inHome},
      {5, 5, 9, &inCommon},  // equal stamps: a later base folder must be strictly newer
      {-1, 9, 5, &inHome},   // no data folder in common data
      {3, 1, -1, &inLocal},  // nor in the home folder
  };
  for (const Case& c : cases) {
    const std::pair<const fs::path*, int> ages[] = {{&inCommon, c.commonAge}, {&inLocal, c.localAge}, {&inHome, c.homeAge}};
    for (const auto& [folder, age] : ages) {
      const fs::path hidden = folder->parent_path() / "away";
      if (age < 0) {
        if (fs::exists(*folder)) fs::rename(*folder, hidden);
      } else {
        if (fs::exists(hidden)) fs::rename(hidden, *folder);
        fs::last_write_time(*folder, now - std::chrono::hours(age));
      }
    }
    EXPECT_EQ(fs::path(FindOlderWorkspace()).lexically_normal(), (*c.expected / "").lexically_normal())
        << c.commonAge << " " << c.localAge << " " << c.homeAge;
  }
  for (const TSavedVar& v : saved) {
    if (v.Set) ::setenv(v.Name, v.Value.c_str(), 1);
    else ::unsetenv(v.Name);
  }
}

// The copy of an older workspace shows its progress on a bar of 0 to 100, set before the first folder, moved and
// repainted after each folder of the table.
TEST_F(WorkspaceTest, CopyWorkspaceProgressRunsOverItsRange) {
  struct TBar : TProgressBarControl {
    void SetPosition(int aPosition) override { Steps.push_back("P" + std::to_string(aPosition)); }
    void SetRange(int aMin, int aMax) override { Steps.push_back("R" + std::to_string(aMin) + "-" + std::to_string(aMax)); }
    void Repaint() override { ++Repaints; }
    std::vector<std::string> Steps;
    int Repaints = 0;
  } bar;
  const fs::path old = MakeDataDir(dir_ / "ws", "Tarvik680_Data", {"ComposPV/Clients"});
  ASSERT_TRUE(CreateWorkspaceFolders((dir_ / "ws").string(), false));
  ASSERT_TRUE(CopyWorkspace(old.string(), (dir_ / "ws").string(), &bar));
  ASSERT_EQ(bar.Steps.size(), 2u + kWorkspaceFolderCount);
  EXPECT_EQ(bar.Steps[0], "R0-100");
  EXPECT_EQ(bar.Steps[1], "P0");
  EXPECT_EQ(bar.Steps.back(), "P" + std::to_string(kWorkspaceFolderCount * (100 / kWorkspaceFolderCount)));
  EXPECT_EQ(bar.Repaints, kWorkspaceFolderCount);
}

TEST_F(WorkspaceTest, AFolderWithoutWorkspaceIsRefused) {
  InitVar->DataPath = "/kept/";
  fs::create_directories(dir_ / "empty");
  tErrorRec rec = SwitchWorkspace((dir_ / "empty").string());
  EXPECT_EQ(rec.ErrCode, efWKS_CannotSwitch);
  EXPECT_EQ(InitVar->DataPath, "/kept/");
  rec = SwitchWorkspace("");
  EXPECT_EQ(rec.ErrCode, efWKS_CannotSwitch);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST_F(WorkspaceTest, OwnFoldersTakeTheSpellingFoundOnDisk) {
  const fs::path d = dir_ / "Tarvik7.0_Data";
  fs::create_directories(d / "userrecyclebin");
  InitVar->DataPath = d.string();
  EXPECT_EQ(UserRecycleBinDir(), (d / "userrecyclebin").string() + "/");
  // A folder not created yet keeps the layout's spelling.
  EXPECT_EQ(UserHourlyParamsDir(), (d / "UserHourlyParams").string() + "/");
  EXPECT_EQ(TemplatesDir(), (d / "Templates").string() + "/");
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped templates whose names hold the filter, whatever their case, come into the workspace's own folder
// (made on the way), over the user's copies of the same name; the other files of both folders stay as they are.
TEST_F(WorkspaceTest, ReloadTemplatesCopiesTheMatchingShippedFilesOverTheUsersOnes) {
  const fs::path ro = dir_ / "ro";
  Touch(ro / "Tarvik7.0_Data/Templates/LOADPROFILE_Office.csv", "shipped office");
  Touch(ro / "Tarvik7.0_Data/Templates/LoadProfile_Home.csv", "shipped home");
  Touch(ro / "Tarvik7.0_Data/Templates/Report_A4.txt", "shipped report");
  RuntimeEnv().DataROPath = ro.string() + "/";
  const fs::path data = dir_ / "wks/Tarvik7.0_Data";
  fs::create_directories(data);
  InitVar->DataPath = data.string() + "/";
  EXPECT_EQ(ReloadWorkspaceTemplates("loadprofile_"), 2);
  EXPECT_EQ(FileText(data / "Templates/LOADPROFILE_Office.csv"), "shipped office");
  EXPECT_EQ(FileText(data / "Templates/LoadProfile_Home.csv"), "shipped home");
  EXPECT_FALSE(fs::exists(data / "Templates/Report_A4.txt"));

  Touch(data / "Templates/LoadProfile_Home.csv", "the user's own");
  Touch(data / "Templates/Mine.csv", "mine");
  EXPECT_EQ(ReloadWorkspaceTemplates("HOME"), 1);
  EXPECT_EQ(FileText(data / "Templates/LoadProfile_Home.csv"), "shipped home");
  EXPECT_EQ(FileText(data / "Templates/Mine.csv"), "mine");
  EXPECT_EQ(ReloadWorkspaceTemplates(""), 3);

  // No shipped templates: nothing to copy. A workspace folder that cannot be made is said.
  RuntimeEnv().DataROPath = (dir_ / "none").string() + "/";
  EXPECT_EQ(ReloadWorkspaceTemplates(""), 0);
  RuntimeEnv().DataROPath = ro.string() + "/";
  Touch(dir_ / "file", "x");
  InitVar->DataPath = (dir_ / "file").string() + "/";
  std::string error;
  EXPECT_EQ(ReloadWorkspaceTemplates("", &error), -1);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tarvik
