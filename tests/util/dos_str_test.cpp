/*
 * Exercises a line-based text stream, over strings in memory and over files, and then the path,
 * file and folder helpers. The failures tested here come back as codes, in the stream's IOError,
 * the thread's IOError or a return value. Tests that touch the disk work in a folder of their own,
 * and their writers live in short blocks so that they are gone before the same file is opened
 * again.
 */
#include "util/dos_str.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "util/file_utils.h"
#include "util/global_vars.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir =
        fs::temp_directory_path() / ("tarvik_dos_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an interrupted run would upset the listing counts and the missing-file checks,
    // so the folder starts out empty.
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }
  std::string Path(const std::string& name) const { return (fDir / name).string(); }
  fs::path fDir;
};

TEST(DOSStr, ReadLinesWithEveryLineEnd) {
  // The literal is in two pieces because a hex escape takes in the hex digits after it: the a
  // would be joined to \xBF. These first three bytes are the UTF-8 mark, which must not show up in
  // the first line.
  auto s = TDOSStr::FromString(
      "\xEF\xBB\xBF"
      "a  \r\nb;/ \nc\rd");
  EXPECT_EQ(s->ReadLn(0, kStripSpaces), "a");
  EXPECT_EQ(s->ReadLn(0, kStripSpacesSlashSemicolon), "b");
  EXPECT_EQ(s->ReadLn(), "c");
  // The last line has no line end, so the stream is not at its end until d has been read.
  EXPECT_FALSE(s->EndFile());
  EXPECT_EQ(s->ReadLn(), "d");
  EXPECT_TRUE(s->EndFile());
  EXPECT_EQ(s->NoLigne, 4);
  EXPECT_EQ(s->ReadLn(), "");  // at the end: empty, not counted
  EXPECT_EQ(s->NoLigne, 4);
}

TEST(DOSStr, LineLimitCutsAtACharacterBoundary) {
  auto s = TDOSStr::FromString(
      "ab\xC3\xA9"
      "cd\r\nnext\r\n");
  EXPECT_EQ(s->ReadLn(3), "ab");  // "é" would be split at 3 bytes
  // What lies beyond the limit is dropped with its line, not handed out by the next read.
  EXPECT_EQ(s->ReadLn(), "next");
}

TEST(DOSStr, UnreadAndSeek) {
  auto s = TDOSStr::FromString("one\r\ntwo\r\n");
  s->ReadLn();
  int64_t p = s->Position();
  EXPECT_EQ(s->ReadLn(), "two");
  // Only one line can be taken back: the first call restores both position and line count, the
  // second has nothing left to undo.
  EXPECT_TRUE(s->UnreadLine());
  EXPECT_FALSE(s->UnreadLine());
  EXPECT_EQ(s->NoLigne, 1);
  EXPECT_EQ(s->Position(), p);
  EXPECT_EQ(s->ReadLn(), "two");
  s->Seek(0);
  EXPECT_EQ(s->ReadLn(), "one");
}

TEST(DOSStr, WriteLnCounts) {
  auto s = TDOSStr::FromString({}, dosCreate);
  // The result counts the two bytes of the line end. With -1 the text goes out whole, 0 adds a
  // semicolon and 2 cuts it to two bytes: 3+2, 4+2 and 2+2, which makes the position 15.
  EXPECT_EQ(s->WriteLn("abc", -1), 5);
  EXPECT_EQ(s->WriteLn("abc", 0), 6);
  EXPECT_EQ(s->WriteLn("abcdef", 2), 4);
  EXPECT_EQ(s->Text(), "abc\r\nabc;\r\nab\r\n");
  EXPECT_EQ(s->NoLigne, 3);
  EXPECT_EQ(s->Position(), 15);
  // A read stream refuses writes.
  auto r = TDOSStr::FromString("x");
  EXPECT_EQ(r->WriteLn("y"), 0);
  EXPECT_EQ(r->IOError, kIOErrNotOpenForOutput);
}

TEST_F(TempDir, FileCreateAppendRead) {
  std::string name = Path("obj.txt");
  {
    TDOSStr w(name, dosCreate);
    ASSERT_EQ(w.IOError, 0);
    for (int i = 0; i < 20000; ++i) w.WriteLn("line " + std::to_string(i));  // crosses the flush threshold
  }
  {
    TDOSStr a(name, dosAppend);
    EXPECT_GT(a.Position(), 0);
    a.WriteLn("last");
  }
  TDOSStr r(name, dosRead);
  ASSERT_EQ(r.IOError, 0);
  std::string line;
  int n = 0;
  while (r.ReadLine(line)) ++n;
  EXPECT_EQ(n, 20001);
  EXPECT_EQ(line, "");
  // The word and its line end take 6 bytes, so this lands on the start of the final line.
  r.Seek(r.Position() - 6);
  EXPECT_EQ(r.ReadLn(), "last");
}

TEST_F(TempDir, OpenErrors) {
  TDOSStr missing(Path("none.txt"), dosRead);
  EXPECT_EQ(missing.IOError, kIOErrFileNotFound);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_TRUE(missing.EndFile());
  EXPECT_EQ(missing.ReadLn(), "");

  TDOSStr noFolder(Path("sub/none.txt"), dosCreate);
  EXPECT_NE(noFolder.IOError, 0);

  // Alternate names: a folder occupies the name, so the next attempt uses "<stem>_1<ext>".
  fs::create_directories(fDir / "busy.log");
  TDOSStr alt(Path("busy.log"), dosCreate, false, 255, true, kDOSOptAlternateName, 3);
  EXPECT_EQ(alt.IOError, 0);
  // NomFich holds the name that was opened, not the one asked for.
  EXPECT_EQ(alt.NomFich, Path("busy_1.log"));
}

TEST(DOSStr, FileErrorTexts) {
  EXPECT_EQ(FileErrorText(205), "Unexpected error while reading file");
  // Without a loaded text table the keys come back as themselves.
  EXPECT_NE(FileErrorText(999).find(" 999"), std::string::npos);
  EXPECT_NE(FileErrorText(2), FileErrorText(5));
}

TEST(FileUtils, Paths) {
  EXPECT_EQ(AddChemin(" /data/x ", " f.txt "), "/data/x/f.txt");
  EXPECT_EQ(AddChemin("/data/x/", "f.txt"), "/data/x/f.txt");
  // No separator is added to an empty folder, which would turn a relative name into one at the
  // root.
  EXPECT_EQ(AddChemin("", "f.txt"), "f.txt");
  EXPECT_EQ(NomFichSansChemin("/a/b/c.PAN"), "c.PAN");
  EXPECT_EQ(NomFichSansChemin("c.PAN"), "c.PAN");
  EXPECT_EQ(CheminFich(false, "/a/b/c.PAN"), "/a/b/");
  EXPECT_EQ(CheminFich(true, "c.PAN"), "./");
  EXPECT_EQ(CheminFich(false, "c.PAN"), "");
  EXPECT_TRUE(MatchesMask("Module.PAN", "*.pan"));
  EXPECT_TRUE(MatchesMask("ab", "a?"));
  // The mask must cover the whole name, though letter case is ignored.
  EXPECT_FALSE(MatchesMask("Module.PANX", "*.pan"));
}

TEST_F(TempDir, FileOperationsSetThreadIOError) {
  std::string sub = AddChemin(fDir.string(), "a/b");
  EXPECT_EQ(ForceDossier(sub), 0);
  EXPECT_TRUE(DossierExiste(sub));
  std::string f = AddChemin(sub, "x.txt");
  {
    TDOSStr w(f, dosCreate);
    w.WriteLn("1");
  }
  EXPECT_TRUE(FichExiste(f));
  EXPECT_FALSE(FichExiste(sub));
  EXPECT_EQ(RenommeFich(f, AddChemin(sub, "y.txt")), 0);
  EXPECT_EQ(DeplaceFich(AddChemin(sub, "y.txt"), Path("z.txt")), 0);
  EXPECT_TRUE(FichExiste(Path("z.txt")));
  EXPECT_EQ(EffaceFich(Path("z.txt")), 0);
  EXPECT_EQ(EffaceFich(Path("z.txt")), 5);
  // The code is also left in the thread's settings, hence the reset at the end: later tests on
  // this thread would still see 5.
  EXPECT_EQ(ThreadGlobalVars().IOError, 5);
  EXPECT_EQ(RenommeFich(Path("z.txt"), Path("w.txt")), 5);
  ThreadGlobalVars().IOError = 0;
}

TEST_F(TempDir, DirectoryListing) {
  for (const char* n : {"b.PAN", "A.pan", "c.OND"}) {
    // Creating the stream and letting it go at once leaves an empty file.
    TDOSStr w(Path(n), dosCreate);
  }
  // Its name fits the mask, yet a listing of files must leave it out.
  fs::create_directories(fDir / "sub.pan");
  TDirectory dir(10, fDir.string(), "*.pan");
  dir.TriOpt = 3;
  EXPECT_EQ(dir.GetDir(), 0);
  ASSERT_EQ(dir.Count(), 2);
  // Entries are numbered from 1, and a number past the count gives an empty name.
  EXPECT_EQ(dir.NomFich(1), "A.pan");
  EXPECT_EQ(dir.NomFich(2), "b.PAN");
  EXPECT_EQ(dir.NomFich(3), "");
  TDirectory folders(0, fDir.string(), "*", 0, true);
  folders.GetDir();
  EXPECT_EQ(folders.Count(), 1);
  TDirectory missing(0, Path("nothing"), "*");
  EXPECT_EQ(missing.GetDir(), kIOErrPathNotFound);
}

}  // namespace
}  // namespace tarvik
