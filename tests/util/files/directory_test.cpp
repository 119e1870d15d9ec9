#include "util/files/directory.h"

#include <gtest/gtest.h>

#include "util/core/runtime_env.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "util/files/file_ops.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = fs::temp_directory_path() / ("tarvik_dir_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }
  std::string P(const std::string& name) const { return (fDir / name).string(); }
  void Write(const std::string& name, const std::string& content = "x") const {
    fs::create_directories(fs::path(P(name)).parent_path());
    std::ofstream(P(name), std::ios::binary) << content;
  }
  static std::vector<std::string> NamesOf(const TDirectory& d) {
    std::vector<std::string> out;
    for (int i = 1; i <= d.Count(); ++i) out.push_back(d.NomFich(i));
    return out;
  }
  fs::path fDir;
};

TEST(FileMaskTest, MasksIgnoreCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"x.sit", "*.SIT", true},  {"Geneva.SIT", "*.sit", true}, {"x.sit2", "*.SIT", false},
      {"noext", "*.*", true},    {"noext", "*.", true},         {"a.b", "*.", false},
      {"abc.PAN", "a?c.pan", true}, {"ac.pan", "a?c.pan", false}, {"anything", "", true},
      {"Module.PAN", "Module.PAN", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(FileMaskTest, WorkspaceFolderNames) {
  for (const char* n : {"ComposPV", "PVModules", " pvmodules ", "UserHourly", "Other", "USERDATA"})
    EXPECT_TRUE(IsWorkspaceFolderName(n)) << n;
  for (const char* n : {"UserHourlyParams", "Foreign", ""}) EXPECT_FALSE(IsWorkspaceFolderName(n)) << n;
}

TEST_F(DirectoryTest, ScanCodes) {
  Write("a.txt");
  TDirectory noMatch(10, fDir.string(), "*.PAN", faAnyFile, false);
  EXPECT_EQ(noMatch.GetDir(false), kDirNoMatch);
  TDirectory plain(10, fDir.string(), "Module.PAN", faAnyFile, false);
  EXPECT_EQ(plain.GetDir(false), kIOErrFileNotFound);
  TDirectory missing(10, P("nowhere"), "*.*", faAnyFile, false);
  EXPECT_EQ(missing.GetDir(true), kIOErrPathNotFound);  // command line: reported without a box, no retry
  TDirectory found(10, fDir.string(), "*.TXT", faAnyFile, false);
  EXPECT_EQ(found.GetDir(false), 0);
  EXPECT_EQ(NamesOf(found), std::vector<std::string>{"a.txt"});
}

TEST_F(DirectoryTest, SortOptionsAndFolderEntries) {
  Write("b.csv", "123");
  Write("A.csv", "1");
  Write("c.csv", "12");
  fs::create_directory(P("Zeta"));
  fs::create_directory(P("alpha"));
  ASSERT_EQ(SetFileDate(P("b.csv"), MakeTDate(20, 1, 1, 0, 0, 0)), 0);
  ASSERT_EQ(SetFileDate(P("A.csv"), MakeTDate(22, 1, 1, 0, 0, 0)), 0);
  ASSERT_EQ(SetFileDate(P("c.csv"), MakeTDate(21, 1, 1, 0, 0, 0)), 0);

  TDirectory d(10, fDir.string(), "*.*", faAnyFile, false);
  ASSERT_EQ(d.GetDir(false), 0);
  EXPECT_EQ(NamesOf(d), (std::vector<std::string>{"A.csv", "b.csv", "c.csv", "[alpha]", "[Zeta]"}));
  EXPECT_TRUE((d.AttrFich(4) & faDirectory) != 0);

  TDirectory files(10, fDir.string(), "*.csv", faArchive, false);
  struct Case {
    uint8_t opt;
    std::vector<std::string> names;
  } cases[] = {
      {kTriName, {"A.csv", "b.csv", "c.csv"}},      {kTriDateUp, {"b.csv", "c.csv", "A.csv"}},
      {kTriDateDown, {"A.csv", "c.csv", "b.csv"}},  {kTriSizeUp, {"A.csv", "c.csv", "b.csv"}},
      {kTriSizeDown, {"b.csv", "c.csv", "A.csv"}},
  };
  for (const Case& c : cases) {
    files.TriOpt = c.opt;
    ASSERT_EQ(files.GetDir(false), 0);
    EXPECT_EQ(NamesOf(files), c.names) << int(c.opt);
  }
  TDirectory onlyDirs(10, fDir.string(), "*.*", faFoldersOnly, false);
  onlyDirs.TriOpt = kTriName;
  ASSERT_EQ(onlyDirs.GetDir(false), 0);
  EXPECT_EQ(NamesOf(onlyDirs), (std::vector<std::string>{"[alpha]", "[Zeta]"}));
}

TEST_F(DirectoryTest, TwoFoldersIntoOneListKeepTheFirstOfEachName) {
  Write("one/x.SIT", "first");
  Write("one/y.SIT");
  Write("two/X.sit", "second!");
  Write("two/z.SIT");
  TDirectory d(10, P("one"), "*.SIT", faAnyFile, false);
  d.TriOpt = kTriScan;
  ASSERT_EQ(d.AddDir(false, false), 0);
  d.Chemin = P("two");
  ASSERT_EQ(d.AddDir(false, false), 0);
  ASSERT_EQ(d.Count(), 3);
  const int x = d.NoFich("x.sit");
  ASSERT_GT(x, 0);
  EXPECT_EQ(d.FichDir(x)->Size, 5);
  EXPECT_EQ(d.GetFichPath(x), P("one"));
  EXPECT_TRUE(d.ExistFullNomF(P("two"), "z.SIT"));
  d.ElimFichFullPath(P("two"), "z.SIT");
  EXPECT_EQ(d.Count(), 2);
  // Out of range numbers address nothing.
  EXPECT_EQ(d.FichDir(0), nullptr);
  EXPECT_EQ(d.NomFich(3), "");
  EXPECT_EQ(d.DateFich(9), kDefaultDate);
  d.ElimFich(7);
  EXPECT_EQ(d.Count(), 2);
}

TEST_F(DirectoryTest, RecursiveScanVisitsWorkspaceFoldersOnlyAndIgnoresCase) {
  Write("Tarvik7.0_Data/ComposPV/PVmodules/m1.PAN");
  Write("Tarvik7.0_Data/ComposPV/Inverters/i1.OND");
  Write("Tarvik7.0_Data/Sites/s1.SIT");
  Write("Tarvik7.0_Data/UserHourlyParams/h.csv");
  Write("Tarvik7.0_Data/Foreign/f.PAN");
  TDirectory d(10, P("Tarvik7.0_Data"), "*.*", faArchive, false);
  d.TriOpt = kTriName;
  ASSERT_EQ(d.GetDir(false, true), 0);
  EXPECT_EQ(NamesOf(d), (std::vector<std::string>{"i1.OND", "m1.PAN", "s1.SIT"}));

  // The layout spells the folder "PVModules"; the disk holds "PVmodules".
  TDirectory modules(10, P("Tarvik7.0_Data/ComposPV/PVModules"), "*.pan", faAnyFile, false);
  ASSERT_EQ(modules.GetDir(false), 0);
  ASSERT_EQ(modules.Count(), 1);
  EXPECT_TRUE(fs::exists(fs::path(modules.GetFichPath(1)) / modules.NomFich(1)));
}

TEST_F(DirectoryTest, InstalledDatabaseFilesByTheirTimeStamps) {
  TDirectory d;
  auto add = [&](const char* name, int hour, int minute, int day = 1, uint8_t attr = faArchive) {
    d.AddFichDir(TFichDir::CreateExt(name, MakeTDate(21, 6, day, hour, minute, 0), 10, attr, "/x"));
  };
  add("a", 0, 0);
  add("b", 0, 0);
  EXPECT_EQ(d.GetHourDBOrigine(-1), 0);
  EXPECT_FALSE(d.IsFileDBOrigine(1));

  TDirectory e;
  auto addE = [&](const char* name, int hour, int minute, int day = 1, uint8_t attr = faArchive) {
    e.AddFichDir(TFichDir::CreateExt(name, MakeTDate(21, 6, day, hour, minute, 0), 10, attr, "/x"));
  };
  addE("d1", 4, 0);
  addE("d2", 2, 0);
  addE("d3", 2, 0);
  addE("d4", 4, 0);
  addE("d5", 2, 0);
  addE("late", 2, 30);
  addE("day2", 2, 0, 2);
  addE("folder", 2, 0, 1, faDirectory);
  EXPECT_EQ(e.GetHourDBOrigine(-1), 2);
  EXPECT_EQ(e.GetHourDBOrigine(2), 4);
  EXPECT_TRUE(e.IsFileDBOrigine(1));
  EXPECT_TRUE(e.IsFileDBOrigine(2));
  EXPECT_FALSE(e.IsFileDBOrigine(6));
  EXPECT_FALSE(e.IsFileDBOrigine(7));
  EXPECT_EQ(e.HourDBOrigine, 2);
  EXPECT_EQ(e.HourDBOrigine2, 4);
}

TEST_F(DirectoryTest, CopyFolderFilesSkipsInstalledDatabaseFiles) {
  // The installed files the program ships in its read-only data; a user's own file made at the installation's
  // hour of a first day ("mine") is copied all the same.
  const TRuntimeEnv saved = RuntimeEnv();
  Write("ro/Demo/PVModules/db1.PAN", "d1");
  Write("ro/Demo/PVModules/db2.PAN", "d2");
  RuntimeEnv().DataROPath = P("ro") + "/";
  Write("src/mine.PAN", "m");
  ASSERT_EQ(SetFileDate(P("src/mine.PAN"), MakeTDate(19, 5, 1, 3, 0, 0)), 0);
  Write("src/user1.PAN", "u1");
  Write("src/user2.PAN", "u2");
  Write("src/db1.PAN", "d1");
  Write("src/db2.PAN", "d2");
  Write("src/other.OND");
  Write("dst/user1.PAN", "old");
  ASSERT_EQ(SetFileDate(P("src/db1.PAN"), MakeTDate(19, 3, 1, 3, 0, 0)), 0);
  ASSERT_EQ(SetFileDate(P("src/db2.PAN"), MakeTDate(19, 4, 1, 3, 0, 0)), 0);
  ASSERT_EQ(SetFileDate(P("src/user1.PAN"), MakeTDate(20, 4, 7, 3, 12, 0)), 0);
  ASSERT_EQ(SetFileDate(P("src/user2.PAN"), MakeTDate(20, 4, 9, 15, 1, 0)), 0);
  EXPECT_TRUE(CopyFolderFiles(P("src"), P("dst"), "pan"));
  EXPECT_TRUE(CompareFile(P("src/user1.PAN"), P("dst/user1.PAN")));
  EXPECT_TRUE(fs::exists(P("dst/user2.PAN")));
  EXPECT_FALSE(fs::exists(P("dst/db1.PAN")));
  EXPECT_FALSE(fs::exists(P("dst/db2.PAN")));
  EXPECT_TRUE(fs::exists(P("dst/mine.PAN")));
  EXPECT_FALSE(fs::exists(P("dst/other.OND")));
  RuntimeEnv() = saved;
}

TEST_F(DirectoryTest, CopyDirAndNoFichOfAValidFileName) {
  TDirectory d(0, "/data", "*.PRJ", faAnyFile, false);
  d.AddFichDir(TFichDir::CreateExt("My_project.PRJ", kDefaultDate, 1, faArchive, ""));
  d.FichDir(1)->ObjStr = "line";
  EXPECT_EQ(d.NoFich(" my_project.prj "), 1);
  EXPECT_EQ(d.NoFich("My_project_PRJ"), 1);
  EXPECT_EQ(d.NoFich("other.PRJ"), 0);
  // A database line's element is asked for under its name with every point turned to "_".
  TDirectory lines(0, "/data", "*.*", faAnyFile, false);
  lines.AddFichDir(TFichDir::CreateExt("Model 2.5 kW", kDefaultDate, 1, faArchive, ""));
  EXPECT_EQ(lines.NoFich("Model 2_5 kW"), 1);
  EXPECT_EQ(lines.NoFich("Model 2.5 kW"), 1);
  EXPECT_EQ(lines.NoFich("Model_2_5_kW"), 0);
  EXPECT_EQ(d.GetFichPath(1), "/data/My_project.PRJ");
  TDirectory copy;
  copy.CopyDir(d);
  EXPECT_EQ(copy.Mask, "*.PRJ");
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.FichDir(1)->ObjStr, "line");
  EXPECT_NE(copy.FichDir(1), d.FichDir(1));
}

}  // namespace
}  // namespace tarvik
