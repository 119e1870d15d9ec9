/*
 * Runs the file helpers on real files, in a scratch folder that is made before each test and
 * removed after it. The checks look at the returned value and then at the disk, so a refused
 * operation must also leave the files as they were. The delete, move, rename and copy helpers
 * return 0 on success, and the delete and move tests also read the code from the thread's IOError.
 * The test that explores a missing folder changes global state as well, and puts it back before it
 * ends.
 */
#include "util/files/file_ops.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's folder.
    fDir = fs::temp_directory_path() / ("tarvik_fileops_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left, since several tests count
    // or list the files found here.
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }
  std::string P(const std::string& name) const { return (fDir / name).string(); }
  std::string Write(const std::string& name, const std::string& content) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned. Parent folders are not created, so a name such as
    // "gone/sub/x.txt" needs its folder made first.
    std::ofstream(P(name), std::ios::binary) << content;
    return P(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path fDir;
};

TEST_F(FileOpsTest, EffaceFichSetsIOErrorAndLeavesFoldersAlone) {
  // Cleared first so that the 5 read below must come from this call.
  ThreadGlobalVars().IOError = 0;
  EXPECT_EQ(EffaceFich(P("missing.txt"), false), 5);
  EXPECT_EQ(ThreadGlobalVars().IOError, 5);
  const std::string f = Write("a.txt", "x");
  EXPECT_EQ(EffaceFich(f, false), 0);
  // A success overwrites the earlier 5, so IOError reflects the latest call and does not
  // accumulate failures.
  EXPECT_EQ(ThreadGlobalVars().IOError, 0);
  EXPECT_FALSE(fs::exists(f));
  fs::create_directory(P("sub"));
  EXPECT_EQ(EffaceFich(P("sub"), false), 5);
  EXPECT_TRUE(fs::is_directory(P("sub")));
}

TEST_F(FileOpsTest, DeplaceFichOntoExistingTargetKeepsBothWithADateStamp) {
  const std::string target = Write("target.csv", "old");
  Write("one.csv", "first");
  Write("two.csv", "second");
  EXPECT_EQ(DeplaceFich(P("one.csv"), target, false), 0);
  // A second move within the same second must not replace the first moved file.
  EXPECT_EQ(DeplaceFich(P("two.csv"), target, false), 0);
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(fs::exists(P("one.csv")));
  std::vector<std::string> stamped;
  for (const auto& e : fs::directory_iterator(fDir))
    if (e.path().filename() != "target.csv") stamped.push_back(e.path().filename().string());
  // Had a source been left behind or a moved file replaced, this count would differ. It is an
  // ASSERT because the checks below rely on two names.
  ASSERT_EQ(stamped.size(), 2u);
  // "target_dd_mm_yy hh_nn_ss.csv", the second one with "_2" before the extension.
  auto isStamped = [](const std::string& n) {
    // Each 0 in the form stands for any digit; the other characters must match exactly.
    const std::string form = "target_00_00_00 00_00_00";
    // The form has 24 characters, so a name needs at least 28 with its extension. This test also
    // keeps n[i] within the string in the loop.
    if (n.size() < form.size() + 4 || !n.ends_with(".csv")) return false;
    for (size_t i = 0; i < form.size(); ++i)
      if (form[i] == '0' ? !std::isdigit(static_cast<unsigned char>(n[i])) : n[i] != form[i]) return false;
    const std::string rest = n.substr(form.size());
    // Both endings are accepted for either file: if the clock ticks between the moves, the two
    // stamps differ and no "_2" is needed.
    return rest == ".csv" || rest == "_2.csv";
  };
  std::vector<std::string> contents;
  for (const auto& n : stamped) {
    EXPECT_TRUE(isStamped(n)) << n;
    contents.push_back(Read(P(n)));
  }
  // A directory is listed in no particular order, so the contents are sorted before being
  // compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(DeplaceFich(P("none.csv"), P("x.csv"), false), 5);
  EXPECT_EQ(ThreadGlobalVars().IOError, 5);
}

TEST_F(FileOpsTest, RenameStaysInItsFolderAndNeverReplacesAFile) {
  const std::string f = Write("a.txt", "A");
  Write("b.txt", "B");
  EXPECT_EQ(RenommeFich(f, "b.txt"), 5);
  EXPECT_EQ(Read(P("b.txt")), "B");
  // The new name must be a plain name; one that climbs out of the folder is refused with the same
  // code as an existing target.
  EXPECT_EQ(RenommeFich(f, "../escaped.txt"), 5);
  EXPECT_FALSE(fs::exists(fDir.parent_path() / "escaped.txt"));
  EXPECT_EQ(RenommeFich(f, "c.txt"), 0);
  EXPECT_EQ(Read(P("c.txt")), "A");
  // Where file names ignore case, the target "C.txt" already exists as the source itself, and that
  // must not count as a collision.
  EXPECT_EQ(RenommeFich(P("c.txt"), "C.txt"), 0);  // a change of case only
  EXPECT_EQ(Read(P("C.txt")), "A");
}

TEST_F(FileOpsTest, CopieFichNeverOverwritesAndKeepsTheDateOnRequest) {
  const std::string src = Write("src.txt", "new");
  const std::string dst = Write("dst.txt", "old");
  EXPECT_EQ(CopieFich(src, dst, false), kIOErrFileExists);
  EXPECT_EQ(Read(dst), "old");
  // A date far in the past cannot be confused with the moment of copying, so finding it on the
  // copy proves that it was carried over.
  ASSERT_EQ(SetFileDate(src, MakeTDate(19, 5, 17, 8, 30, 0)), 0);
  EXPECT_EQ(CopieFich(src, P("copy.txt"), true), 0);
  EXPECT_EQ(Read(P("copy.txt")), "new");
  EXPECT_EQ(GetFileDate(P("copy.txt")), MakeTDate(19, 5, 17, 8, 30, 0));
  EXPECT_NE(CopieFich(P("missing"), P("other.txt"), false), 0);
}

TEST_F(FileOpsTest, CompareFileBySizeContentAndIdentity) {
  const std::string a = Write("a.bin", std::string(5000, 'x'));
  const std::string b = Write("b.bin", std::string(5000, 'x'));
  std::string c = std::string(5000, 'x');
  // Only the last of 5000 bytes differs, so a comparison that stopped early or dropped a final
  // partial block would wrongly report equality.
  c[4999] = 'y';
  Write("c.bin", c);
  Write("d.bin", std::string(4999, 'x'));
  EXPECT_TRUE(CompareFile(a, b));
  EXPECT_FALSE(CompareFile(a, P("c.bin")));
  EXPECT_FALSE(CompareFile(a, P("d.bin")));
  EXPECT_FALSE(CompareFile(a, P("missing")));
  EXPECT_FALSE(CompareFile(P("missing"), a));
  // The link leads back to the same folder, so alias/a.bin is a.bin itself reached by another
  // path.
  fs::create_directory_symlink(fDir, P("alias"));
  EXPECT_TRUE(CompareFile(a, P("alias/a.bin")));
  // Size alone is compared here, so c.bin matches although its content does not.
  EXPECT_TRUE(SameFileSize(a, P("c.bin")));
}

TEST_F(FileOpsTest, CheckFileMD5AgainstRfc1321Examples) {
  const std::string abc = Write("abc.txt", "abc");
  const std::string empty = Write("empty.txt", "");
  EXPECT_EQ(FileMD5(abc), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(FileMD5(empty), "d41d8cd98f00b204e9800998ecf8427e");
  // FileMD5 yields lower-case digits, but the expected sum may be given in either case.
  EXPECT_TRUE(CheckFileMD5(abc, "900150983CD24FB0D6963F7D28E17F72"));
  // An empty expected sum is a mismatch, not a request to skip the check.
  EXPECT_FALSE(CheckFileMD5(abc, ""));
  EXPECT_FALSE(CheckFileMD5(abc, "d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_FALSE(CheckFileMD5(P("missing"), "900150983cd24fb0d6963f7d28e17f72"));
}

TEST_F(FileOpsTest, DeleteDirectoryRemovesContentButNotThroughLinks) {
  fs::create_directories(P("keep"));
  Write("keep/precious.txt", "p");
  fs::create_directories(P("gone/sub"));
  Write("gone/sub/x.txt", "x");
  // The link sits inside the folder to be deleted and points outside it. The deletion must remove
  // the link itself and leave its target's content in place.
  fs::create_directory_symlink(P("keep"), P("gone/link"));
  EXPECT_TRUE(DeleteDirectory(P("gone")));
  EXPECT_FALSE(fs::exists(P("gone")));
  EXPECT_EQ(Read(P("keep/precious.txt")), "p");
  // The folder is already gone, and deleting nothing is reported as false.
  EXPECT_FALSE(DeleteDirectory(P("gone")));
  EXPECT_FALSE(DeleteDirectory(""));
}

TEST_F(FileOpsTest, TestWriteAccessOfFolderFileAndNothing) {
  // Here 1 means writable, unlike the helpers where 0 is success; a path that does not exist gives
  // 0.
  EXPECT_EQ(TestWriteAccess(fDir.string()), 1);
  EXPECT_TRUE(fs::is_empty(fDir));  // the probe file is gone
  const std::string f = Write("w.txt", "keep me");
  EXPECT_EQ(TestWriteAccess(f), 1);
  EXPECT_EQ(Read(f), "keep me");
  EXPECT_EQ(TestWriteAccess(P("nothing/here.txt")), 0);
  // Root is not held back by permission bits, so the read-only case can be checked only for an
  // ordinary user.
  if (::geteuid() != 0) {
    fs::permissions(f, fs::perms::owner_read);
    EXPECT_EQ(TestWriteAccess(f), 5);
  }
}

// A file counts as locked only when the system refuses to open it: the running program's own executable cannot
// be opened for writing, though it reads; a plain file, a folder and a missing file are not locked.
TEST_F(FileOpsTest, FileIsLockedWhenTheSystemRefusesTheOpen) {
  // The /proc entry is a link, so it is resolved to the real path of the executable. Linux refuses
  // to open a running program for writing with ETXTBSY.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(FileIsLocked(self, true), 1);
  EXPECT_EQ(FileIsLocked(self, false), 0);
  const std::string f = Write("l.txt", "x");
  EXPECT_EQ(FileIsLocked(f, true), 0);
  EXPECT_EQ(FileIsLocked(f, false), 0);
  EXPECT_EQ(Read(f), "x");
  EXPECT_EQ(FileIsLocked(fDir.string(), true), 0);
  EXPECT_EQ(FileIsLocked(P("none.txt"), true), 0);
  EXPECT_EQ(FileIsLocked("", false), 0);
}

TEST_F(FileOpsTest, PackedFileDates) {
  // 2021-03-04 05:06:08: year 41 from 1980, seconds stored halved.
  const uint32_t packed = (41u << 25) | (3u << 21) | (4u << 16) | (5u << 11) | (6u << 5) | 4u;
  // The year starts at bit 25, the month at 21, the day at 16, the hour at 11 and the minute at 5.
  // The 8 seconds are stored as 4; an odd second could not survive the round trip.
  EXPECT_EQ(TDateToFileDate(MakeTDate(21, 3, 4, 5, 6, 8)), packed);
  EXPECT_EQ(FileDateToTDate(packed), MakeTDate(21, 3, 4, 5, 6, 8));
  // An impossible date falls back to the day of the zero date instead of rolling over into March.
  EXPECT_EQ(FileDateToTDate((41u << 25) | (2u << 21) | (30u << 16)).Day, DateTimeToTDate(0, 0.0).Day);  // 30 Feb
}

TEST_F(FileOpsTest, ObjFileCommentOfTheThreeFileForms) {
  struct Case {
    std::string content, comment;
  } cases[] = {
      {"PVObject_=pvModule\r\n  Version=7.2\r\n  Comment=Mono 400 W;\r\nEnd of PVObject\r\n", "Mono 400 W"},
      {"PVObject_=pvModule\r\n  Flags=$0\r\nEnd of PVObject\r\n  Comment=late\r\n", ""},
      {"pvSite;Geneva airport;46.2;6.1\r\n", "Geneva airport"},
      {"#$Old style comment  /;\r\nrest\r\n", "Old style comment"},
  };
  for (const Case& c : cases) {
    // The same file is rewritten on each pass, so the last form stays on disk for the fallback
    // check after the loop.
    const std::string f = Write("obj.txt", c.content);
    EXPECT_EQ(ObjFileComment(f, ""), c.comment) << c.content;
  }
  // The second path is read when the first file is missing.
  EXPECT_EQ(ObjFileComment(P("missing"), P("obj.txt")), "Old style comment");
  EXPECT_EQ(ObjFileComment(P("missing"), P("missing2")), "");
}

// The question about a missing folder shows its full path, without a trailing separator, however it was given.
TEST_F(FileOpsTest, ExploringAMissingFolderAsksWithItsShownPath) {
  struct TAskingUi : THeadlessUiBridge {
    // Records the question and answers no, so the test needs no user and no folder is created.
    int MessageBox(const std::string& text, const std::string&, uint16_t) override {
      Asked = text;
      return kIdNo;
    }
    std::string Asked;
  } ui;
  // The context is global, so it is saved here and restored below for the tests that follow.
  const TRunContext savedContext = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  MarkMainThread();
  SetUiBridge(&ui);
  const fs::path saved = fs::current_path();
  // The relative name is resolved against the current folder, which must therefore be the scratch
  // folder for the expected full path to hold.
  fs::current_path(fDir);
  EXPECT_FALSE(ExploreDir("newfolder/"));
  fs::current_path(saved);
  // The bridge points to a local object, so it is detached before that object goes out of scope.
  SetUiBridge(nullptr);
  RuntimeEnv().RunContext = savedContext;
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // question begins with the path and a line break.
  EXPECT_EQ(ui.Asked.rfind(P("newfolder") + "\r\n", 0), 0u) << ui.Asked;
  EXPECT_FALSE(fs::exists(fDir / "newfolder"));  // the user said no
}

TEST_F(FileOpsTest, OverwriteAllowedAsksOnlyForExistingFiles) {
  EXPECT_TRUE(OverwriteAllowed(0, P("new.txt")));
  Write("old.txt", "x");
  EXPECT_FALSE(OverwriteAllowed(2, P("old.txt")));  // command line: no box, no consent
  EXPECT_EQ(ConfirmArchiveFile(fDir.string(), "none.zip"), 6);
}

// An output never replaces what the command reads, however it is spelled, and a report is a PDF.
TEST_F(FileOpsTest, CheckOutputPathRefusesInputsFoldersAndWrongExtensions) {
  const std::string project = Write("P.PRJ", "project");
  const std::string variant = Write("P.VC0", "variant");
  // A hard link has a path of its own and nothing to resolve, so it can be recognised only by
  // comparing file identity, not spelling.
  fs::create_hard_link(variant, P("hard.pdf"));
  fs::create_symlink(project, P("link.pdf"));
  fs::create_directory(P("sub"));
  const std::vector<std::string> inputs = {project, variant};
  struct Case {
    std::string Name, Output, Extension;
    tOutputPathError Want;
  };
  // An empty extension means no rule. Writing a report over the project expects opBadExtension,
  // not opIsInput, so the extension error takes precedence when both apply. The name "pdf" without
  // a dot has no extension.
  const Case cases[] = {
      {"a new report", P("r.pdf"), ".pdf", tOutputPathError::opNone},
      {"an extension of any case", P("R.PDF"), ".pdf", tOutputPathError::opNone},
      {"a file of any name without a rule", P("results.csv"), "", tOutputPathError::opNone},
      {"the project itself", project, "", tOutputPathError::opIsInput},
      {"the project by another spelling", (fDir / "sub" / ".." / "P.PRJ").string(), "", tOutputPathError::opIsInput},
      {"a hard link to the variant", P("hard.pdf"), ".pdf", tOutputPathError::opIsInput},
      {"a symbolic link to the project", P("link.pdf"), ".pdf", tOutputPathError::opIsInput},
      {"a report over the project", project, ".pdf", tOutputPathError::opBadExtension},
      {"a report of another format", P("r.docx"), ".pdf", tOutputPathError::opBadExtension},
      {"a report without extension", P("pdf"), ".pdf", tOutputPathError::opBadExtension},
      {"a missing folder", P("none/r.pdf"), ".pdf", tOutputPathError::opNoFolder},
      {"a folder", P("sub"), "", tOutputPathError::opNoName},
      {"a folder's name", P("sub") + "/", "", tOutputPathError::opNoName},
      {"nothing", "", "", tOutputPathError::opNoName},
  };
  for (const Case& c : cases) {
    const TOutputPathCheck r = CheckOutputPath(c.Output, inputs, c.Extension);
    EXPECT_EQ(r.Error, c.Want) << c.Name << ": " << r.Message;
    // A message is present exactly when there is an error.
    EXPECT_EQ(r.Ok(), r.Message.empty()) << c.Name;
    EXPECT_EQ(r.Message.find('\n'), std::string::npos) << c.Name;
  }
  // The input is reported under the path the caller listed, not under the link's name.
  EXPECT_EQ(CheckOutputPath(P("hard.pdf"), inputs, ".pdf").Input, variant);
  // The check only inspects paths, so the inputs keep their content after all the cases.
  EXPECT_EQ(Read(project), "project");
  EXPECT_EQ(Read(variant), "variant");
}

}  // namespace
}  // namespace tarvik
