/*
 * Packs small folders into archives, lists and extracts them, and compares the files on disk with
 * what went in. Ordinary archives come from ZipDirectory and ZipFiles; those with unusual entry
 * names, links or sizes are built by Craft and given to ExtractZip. The refusal tests look at the
 * disk as well as the returned flag, since a refused extraction must leave nothing behind. Each
 * test works in a folder of its own.
 */
#include "util/files/zip_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/hostile_zip.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Gives a test its own folder, named from the process id and the test name so that parallel runs
// do not meet. It is emptied before use, in case a run that ended early left files under the same
// name, and removed afterwards.
class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = fs::temp_directory_path() / ("tarvik_zip_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }
  std::string P(const std::string& name) const { return (fDir / name).string(); }
  // Makes the parent folders first, as an ofstream does not create them and would fail without a
  // word.
  void Write(const std::string& name, const std::string& content) const {
    fs::create_directories(fs::path(P(name)).parent_path());
    std::ofstream(P(name), std::ios::binary) << content;
  }
  // A file that cannot be opened reads as an empty string, so a missing file shows up only when
  // the expected content is not empty.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sorts the names so that comparisons do not depend on the order of entries in the archive. The
  // order is by bytes, which puts capitals first: "Sub/b.csv" comes before "a.txt".
  static std::vector<std::string> Names(const std::string& archive) {
    std::vector<std::string> names;
    std::string error;
    EXPECT_TRUE(ZipEntryNames(archive, names, error)) << error;
    std::sort(names.begin(), names.end());
    return names;
  }
  // Takes pairs of entry name and content; linkName is left empty except in the test of a link
  // entry.
  void Craft(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries,
             const std::string& linkName = {}) const {
    test::CraftZip(archive, entries, linkName);
  }
  fs::path fDir;
};

TEST_F(ZipArchiveTest, ZipDirectoryRoundTrip) {
  Write("data/a.txt", "alpha");
  Write("data/Sub/b.csv", std::string(10000, 'b'));
  fs::create_directories(P("data/Empty"));
  std::string error;
  // The slash ending the source folder must not show in the entry names, which are relative to
  // that folder. Folders get entries ending in '/', which is how the empty one comes back on
  // extraction.
  ASSERT_TRUE(ZipDirectory(P("out.zip"), P("data") + "/", error)) << error;
  EXPECT_EQ(Names(P("out.zip")), (std::vector<std::string>{"Empty/", "Sub/", "Sub/b.csv", "a.txt"}));
  ASSERT_TRUE(ExtractZip(P("out.zip"), P("back"), error)) << error;
  EXPECT_EQ(Read(P("back/a.txt")), "alpha");
  EXPECT_EQ(Read(P("back/Sub/b.csv")), std::string(10000, 'b'));
  EXPECT_TRUE(fs::is_directory(P("back/Empty")));
  // Deflate is used: 10000 equal bytes shrink far.
  EXPECT_LT(fs::file_size(P("out.zip")), 2000u);
}

TEST_F(ZipArchiveTest, ZipDirectoryOfEmptyAndMissingFolders) {
  fs::create_directories(P("empty"));
  std::string error;
  // An empty folder is no error: the archive is made, can be opened and lists nothing.
  EXPECT_TRUE(ZipDirectory(P("e.zip"), P("empty"), error));
  EXPECT_TRUE(Names(P("e.zip")).empty());
  EXPECT_FALSE(ZipDirectory(P("m.zip"), P("missing"), error));
  EXPECT_EQ(error, T("DirectoryErrorMissing"));
  EXPECT_FALSE(ZipDirectory(P("m.zip"), P("bad|name"), error));
  EXPECT_EQ(error, T("DirectoryInvalidCharacters"));
}

TEST_F(ZipArchiveTest, ZipFilesReportsEachEntryAndCancels) {
  Write("root/f1.txt", "1");
  Write("root/d/f2.txt", "2");
  Write("root/f3.txt", "3");
  // The folder "d" is an item of its own beside the file in it. Four items therefore give four
  // calls, with the fractions 1/4, 2/4, 3/4 and 4/4.
  const std::vector<std::string> items = {P("root/f1.txt"), P("root/d"), P("root/d/f2.txt"), P("root/f3.txt")};
  std::vector<double> fractions;
  std::string error;
  ASSERT_TRUE(ZipFiles(P("l.zip"), P("root"), items, error, [&](double f, const std::string&) {
    fractions.push_back(f);
    return false;
  })) << error;
  EXPECT_EQ(fractions, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(Names(P("l.zip")), (std::vector<std::string>{"d/", "d/f2.txt", "f1.txt", "f3.txt"}));

  int calls = 0;
  // The callback returns true to cancel. It does so at its second call, so a count of 2 proves
  // that no further item was reported, and the unfinished archive must be gone.
  EXPECT_FALSE(ZipFiles(P("c.zip"), P("root"), items, error, [&](double, const std::string&) { return ++calls == 2; }));
  EXPECT_EQ(error, "cancelled");
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(fs::exists(P("c.zip")));
}

TEST_F(ZipArchiveTest, ExtractionRefusesEntriesLandingOutsideTheFolder) {
  // The good entry stands first in each archive: an extraction that checked names only while
  // writing would already have left ok.txt behind. The bad names climb by "..", directly or after
  // a folder, start at the root, use a backslash or carry a drive letter.
  const std::vector<std::vector<std::pair<std::string, std::string>>> hostile = {
      {{"ok.txt", "fine"}, {"../evil.txt", "x"}},
      {{"ok.txt", "fine"}, {"/tmp/abs_evil.txt", "x"}},
      {{"ok.txt", "fine"}, {"a/../../evil.txt", "x"}},
      {{"ok.txt", "fine"}, {"..\\evil.txt", "x"}},
      {{"ok.txt", "fine"}, {"C:/evil.txt", "x"}},
  };
  std::string error;
  for (size_t i = 0; i < hostile.size(); ++i) {
    const std::string archive = P("h" + std::to_string(i) + ".zip");
    Craft(archive, hostile[i]);
    EXPECT_FALSE(ExtractZip(archive, P("out"), error)) << hostile[i][1].first;
    EXPECT_NE(error.find(hostile[i][1].first), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(P("out/ok.txt")));  // refused as a whole
  }
  // From "out", both "../evil.txt" and "a/../../evil.txt" would land here, in the test's folder;
  // the next check looks one level higher.
  EXPECT_FALSE(fs::exists(P("evil.txt")));
  EXPECT_FALSE(fs::exists(fDir.parent_path() / "evil.txt"));

  // Here the names are harmless and the link entry alone must cause the refusal, again before
  // ok.txt is written.
  Craft(P("link.zip"), {{"ok.txt", "fine"}}, "etc_link");
  EXPECT_FALSE(ExtractZip(P("link.zip"), P("out"), error));
  EXPECT_FALSE(fs::exists(P("out/etc_link")));
  EXPECT_FALSE(fs::exists(P("out/ok.txt")));
}

TEST_F(ZipArchiveTest, ExtractionNeverWritesThroughALinkOfTheTarget) {
  fs::create_directories(P("outside"));
  fs::create_directories(P("out"));
  // The entry name "link/x.txt" has no ".." and looks harmless; it is the link already present in
  // the target that would carry the file into "outside". Checking names alone would not catch
  // this.
  fs::create_directory_symlink(P("outside"), P("out/link"));
  Craft(P("a.zip"), {{"link/x.txt", "x"}});
  std::string error;
  EXPECT_FALSE(ExtractZip(P("a.zip"), P("out"), error));
  EXPECT_TRUE(fs::is_empty(P("outside")));
}

TEST_F(ZipArchiveTest, ExtractionKeepsExistingFilesUnlessAskedToReplace) {
  Craft(P("a.zip"), {{"x.txt", "new"}});
  Write("out/x.txt", "old");
  std::string error;
  EXPECT_FALSE(ExtractZip(P("a.zip"), P("out"), error));
  EXPECT_EQ(Read(P("out/x.txt")), "old");
  // The last argument allows replacing; without it, the existing file made the same extraction
  // fail and kept its content.
  EXPECT_TRUE(ExtractZip(P("a.zip"), P("out"), error, true)) << error;
  EXPECT_EQ(Read(P("out/x.txt")), "new");
}

// Archives that would inflate beyond what an extraction may write are refused before anything is written; the
// limits are lowered here so that the fixtures stay small, except for the last case, a 32 MiB run of zeros that
// packs into some 32 kB (a thousandfold), refused by the default limits.
TEST_F(ZipArchiveTest, ExtractionRefusesArchivesBeyondItsLimits) {
  TZipLimits few;
  few.MaxEntries = 2;
  TZipLimits small;
  small.MaxTotalBytes = 1000;
  // Lowers the size from which the packing ratio counts to 64 KiB, so that 1 MiB of zeros is
  // judged by it. The same entry passes with the default limits.
  TZipLimits packed;
  packed.RatioFloorBytes = 64 * 1024;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    TZipLimits limits;
    bool accepted;
  };
  const std::string zeros(1 << 20, '\0');
  // Limits are inclusive and sizes are summed over the entries: 600 + 400 bytes fit a limit of
  // 1000, 600 + 401 do not.
  const Case cases[] = {
      {"two entries of two", {{"a.txt", "a"}, {"b.txt", "b"}}, few, true},
      {"three entries of two", {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}, few, false},
      {"1000 bytes of 1000", {{"a.txt", std::string(600, 'x')}, {"b.txt", std::string(400, 'y')}}, small, true},
      {"1001 bytes of 1000", {{"a.txt", std::string(600, 'x')}, {"b.txt", std::string(401, 'y')}}, small, false},
      {"1 MiB of zeros, ratio limited", {{"z.bin", zeros}}, packed, false},
      {"1 MiB of zeros under the ratio floor", {{"z.bin", zeros}}, TZipLimits{}, true},
      {"32 MiB of zeros", {{"z.bin", std::string(32u << 20, '\0')}}, TZipLimits{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An accepted case leaves its files in "out". They would stop the next extraction, which may
    // not replace a.txt, and would spoil the check that a refused one makes no folder.
    fs::remove_all(P("out"));
    Craft(P("a.zip"), c.entries);
    std::string error;
    EXPECT_EQ(ExtractZip(P("a.zip"), P("out"), error, false, {}, c.limits), c.accepted) << error;
    if (c.accepted) continue;
    EXPECT_NE(error.find(T("ZipTooLarge")), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(P("out")));  // refused before the target is even made
  }
}

}  // namespace
}  // namespace tarvik
