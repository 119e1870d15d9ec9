/*
 * Feeds literal strings to the path helpers and compares the text or numeric code that comes back.
 * Joining, splitting and cleaning of names come first, then the checks that answer with codes. The
 * last test makes a real file in the temporary folder, because locks and time stamps need one. The
 * tests share no state and can run in any order.
 */
#include "util/files/path_utils.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "util/files/file_utils.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

TEST(PathUtils, AddCheminJoinsAndRootedNamesStandAlone) {
  // Blanks around both parts are dropped before the join, and the slash is added only where the
  // folder lacks one.
  EXPECT_EQ(AddChemin(" /data ", " x.txt "), "/data/x.txt");
  EXPECT_EQ(AddChemin("/data/", "x.txt"), "/data/x.txt");
  EXPECT_EQ(AddChemin("/data", "/y.txt"), "/y.txt");
  EXPECT_EQ(AddChemin("", "x.txt"), "x.txt");
  // A zero byte is no path character: the join is refused (and reported), as are the name's parts.
  using namespace std::string_literals;
  // The s suffix matters: a plain literal would end at the zero byte, and the helper would see
  // only "x".
  EXPECT_EQ(AddChemin("/data", "x\0.txt"s), "");
  EXPECT_EQ(ExtensionFich("/a/x\0.txt"s), "");
  EXPECT_EQ(NomFichSansExt("/a/x\0.txt"s), "/a/x\0.txt"s);
}

// Unlike AddChemin, a rooted name is refused here instead of replacing the folder.
TEST(PathUtils, CheckedJoinKeepsDataNamesInTheirFolder) {
  std::string out;
  EXPECT_TRUE(AddCheminChecked("/data", " site.SIT ", out));
  EXPECT_EQ(out, "/data/site.SIT");
  // The backslash form is refused as well as the slash one, and " .. " shows that blanks do not
  // hide a parent reference. The first refusal also proves that out is cleared, since it still
  // held "/data/site.SIT".
  for (const char* bad : {"..", ".", "", "  ", "../x", "/etc/passwd", "a/b", "..\\x", " .. "}) {
    EXPECT_FALSE(AddCheminChecked("/data", bad, out)) << bad;
    EXPECT_EQ(out, "");
  }
}

TEST(PathUtils, NamePartsAndExtensions) {
  EXPECT_EQ(NomFichSansExt("/a/b/name.ext"), "name");
  EXPECT_EQ(NomFichSansExt(""), "");
  // The dot belongs to a folder, so the name has no extension; ChangeExtensionFich below likewise
  // leaves "/d.x" alone.
  EXPECT_EQ(ExtensionFich("/a.b/name"), "");
  EXPECT_EQ(ExtensionFich("/a/name.CSV"), "CSV");
  EXPECT_EQ(ExtensionFich("/a/.hidden"), "");
  EXPECT_EQ(ChangeExtensionFich("a.txt", "csv"), "a.csv");
  EXPECT_EQ(ChangeExtensionFich("a.txt", ".csv"), "a.csv");
  EXPECT_EQ(ChangeExtensionFich("/d.x/a", "csv"), "/d.x/a.csv");
  EXPECT_EQ(ChangeExtensionFich("a.txt", ""), "a");
  // The two flags are switched together: both on put a slash before and after the last folder's
  // name, both off give the bare name. An empty path stays empty even with both on.
  EXPECT_EQ(NomDernierDossier("/w/Projects/", true, true), "/Projects/");
  EXPECT_EQ(NomDernierDossier("/w/Projects", false, false), "Projects");
  EXPECT_EQ(NomDernierDossier("", true, true), "");
  EXPECT_EQ(CheminFich(false, "/a/b/name.ext"), "/a/b/");
  EXPECT_EQ(CheminFich(false, "name.ext"), "");
  EXPECT_EQ(CheminFich(false, ""), "");
  // The flag asks for the current folder, not for the path's.
  EXPECT_EQ(CheminFich(true, "/a/b/name.ext"), fs::current_path().string() + "/");
  EXPECT_EQ(CheminFich(true, "name.ext"), fs::current_path().string() + "/");
}

TEST(PathUtils, ValidFileNamesFromFreeText) {
  struct Case {
    const char* text;
    bool spaces;
    bool allPoints;
    const char* expected;
  };
  // In the first case the outer blanks go, ':' and '?' become '_', and so does the dot before
  // "name", as only the last dot is kept: "my_file__name.txt". With allPoints the last dot is
  // replaced too. Leading dashes are dropped, while accented letters stay.
  const Case cases[] = {
      {"  my:file?.name.txt  ", false, false, "my_file__name.txt"},
      {"  my:file?.name.txt  ", false, true, "my_file__name_txt"},
      {"--\xC3\xA9t\xC3\xA9", false, false, "\xC3\xA9t\xC3\xA9"},
      {"a b.c", true, false, "a_b.c"},
      {"a b/c\\d", false, false, "a b_c_d"},
      {"x.tar.gz", false, false, "x_tar.gz"},
  };
  for (const Case& c : cases) EXPECT_EQ(NomFichValide(c.text, c.spaces, c.allPoints), c.expected) << c.text;
  // 130 characters are cut to 120, the longest name that FileNameChecks below lets pass without
  // code 2.
  EXPECT_EQ(NomFichValide(std::string(130, 'a'), false, false).size(), 120u);
}

TEST(PathUtils, FileNameChecks) {
  struct Case {
    std::string name;
    const char* ext;
    uint16_t loose;
    uint16_t strict;
  };
  // The codes add up: "a:b" gives 8, while "a*b.txt" gives 9, which is 8 + 1. Code 2 stands for a
  // blank name as well as one of 121 characters, and 128 for another extension than the one asked.
  // Case and a '~' before the extension are tolerated. The control character is reported by the
  // strict check alone, as 4.
  const Case cases[] = {
      {"a*b.txt", "", 9, 9},
      {"site.~PAN", "PAN", 0, 0},
      {"site.PAN", "pan", 0, 0},
      {"site.SIT", "PAN", 128, 128},
      {std::string(121, 'a'), "", 2, 2},
      {"   ", "", 2, 2},
      {"a:b", "", 8, 8},
      {"\x05name", "", 0, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VerifNomFich(c.name, c.ext, false), c.loose) << c.name;
    EXPECT_EQ(VerifNomFichStrict(c.name, c.ext, false), c.strict) << c.name;
  }
}

TEST(PathUtils, FolderChecks) {
  EXPECT_EQ(VerifNomDir("/tmp/a|b", false, false), kDirForbiddenChar);
  EXPECT_EQ(VerifNomDir("relative/folder", false, false), 0);  // expanded against the current folder
  EXPECT_EQ(VerifNomDir("", true, false), 0);
  // The second argument is true here, and the absent folder is reported; an empty name passes with
  // the same flag.
  EXPECT_EQ(VerifNomDir("/no/such/folder/here", true, false), kDirMissing);
  EXPECT_EQ(VerifNomDir("/" + std::string(260, 'a'), false, false), kDirTooLong);
}

TEST(PathUtils, WorkspaceAndUse) {
  EXPECT_TRUE(IsInWorkspace("/w/Tarvik7.0_Data/Sites/a.SIT", "/w"));
  // The ".." is resolved before the comparison, and a slash ending the root makes no difference.
  // The next case shows that folder names are compared whole: "Tarvik7.0_DataX" merely begins like
  // the data folder.
  EXPECT_TRUE(IsInWorkspace("/w/x/../Tarvik7.0_Data/Sites", "/w/"));
  EXPECT_FALSE(IsInWorkspace("/w/Tarvik7.0_DataX/a", "/w"));
  EXPECT_FALSE(IsInWorkspace("/w/Other/a", "/w"));
  EXPECT_FALSE(IsInWorkspace("", "/w"));

  fs::path f = fs::temp_directory_path() / ("tarvik_inuse_" + std::to_string(::getpid()));
  std::ofstream(f) << "x";
  EXPECT_EQ(FichEnUsage(f.string(), 0), 0);
  // A flock lock belongs to this opening of the file, so it stands for another program's hold
  // although the process is the same. Closing fd drops it, which the check after the close relies
  // on.
  int fd = ::open(f.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_SH), 0);
  EXPECT_EQ(FichEnUsage(f.string(), 0), 0);  // others may read
  EXPECT_EQ(FichEnUsage(f.string(), 1), 5);
  ::close(fd);
  EXPECT_EQ(FichEnUsage(f.string(), 1), 0);
  EXPECT_EQ(FichEnUsage("/no/such/file", 1), 0);
  EXPECT_GT(FileTimeStamp(f.string()), 40000.0);  // days since 1899: after 2009
  fs::remove(f);
  EXPECT_EQ(FileTimeStamp(f.string()), 0.0);
}

}  // namespace
}  // namespace tarvik
