#include "util/files/copy_threads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/zip_archive.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Answers the overwrite questions from a script and counts them.
class ScriptedBridge : public THeadlessUiBridge {
 public:
  std::vector<int> answers;
  std::vector<std::string> questions;
  int MessageDlg(const std::string& text, TMsgDlgType, TMsgDlgButtons, int, const std::vector<std::string>&) override {
    questions.push_back(text);
    const size_t i = questions.size() - 1;
    return i < answers.size() ? answers[i] : mrCancel;
  }
};

class CopyThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainThreadGlobalVars();
    fDir = fs::temp_directory_path() / ("tarvik_copythr_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
    fSaved = RuntimeEnv().RunContext;
    RuntimeEnv().RunContext = rcGUI;
    SetUiBridge(&fBridge);
  }
  void TearDown() override {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = fSaved;
    fs::remove_all(fDir);
  }
  std::string P(const std::string& name) const { return (fDir / name).string(); }
  void Write(const std::string& name, const std::string& content) const {
    fs::create_directories(fs::path(P(name)).parent_path());
    std::ofstream(P(name), std::ios::binary) << content;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path fDir;
  TRunContext fSaved{};
  ScriptedBridge fBridge;
};

TEST_F(CopyThreadsTest, CopyRecreatesFoldersAndFollowsTheOverwriteAnswers) {
  Write("src/Sites/a.SIT", "new a");
  Write("src/Sites/b.SIT", "new b");
  Write("src/Sites/c.SIT", "new c");
  Write("src/Meteo/d.MET", "new d");
  Write("src/Meteo/e.MET", "new e");
  fs::create_directories(P("src/Projects"));
  Write("dst/Sites/a.SIT", "old a");
  Write("dst/Sites/c.SIT", "old c");
  Write("dst/Meteo/d.MET", "old d");
  Write("dst/Meteo/e.MET", "old e");
  fBridge.answers = {mrNo, mrYes, mrNoToAll};
  TFilesCopyThread t(P("dst"), P("src"),
                     {P("src/Projects"), P("src/Sites/a.SIT"), P("src/Sites/b.SIT"), P("src/Sites/c.SIT"),
                      P("src/Meteo/d.MET"), P("src/Meteo/e.MET")});
  t.Start();
  t.WaitFor();
  EXPECT_EQ(t.Error, "");
  EXPECT_TRUE(fs::is_directory(P("dst/Projects")));
  EXPECT_EQ(Read(P("dst/Sites/a.SIT")), "old a");  // No: this file only
  EXPECT_EQ(Read(P("dst/Sites/b.SIT")), "new b");  // did not exist
  EXPECT_EQ(Read(P("dst/Sites/c.SIT")), "new c");  // Yes
  EXPECT_EQ(Read(P("dst/Meteo/d.MET")), "old d");  // No to all ...
  EXPECT_EQ(Read(P("dst/Meteo/e.MET")), "old e");  // ... and no further question
  EXPECT_EQ(fBridge.questions.size(), 3u);
}

TEST_F(CopyThreadsTest, EmptyListEndsAtOnce) {
  TFilesCopyThread t(P("dst"), P("src"), {});
  t.Start();
  t.WaitFor();
  EXPECT_EQ(t.Error, "");
  EXPECT_FALSE(fs::exists(P("dst")));
}

TEST_F(CopyThreadsTest, ItemOutsideTheRootIsNotCopiedElsewhere) {
  Write("other/x.txt", "x");
  TFilesCopyThread t(P("dst"), P("src"), {P("other/x.txt")});
  t.Start();
  t.WaitFor();
  EXPECT_NE(t.Error, "");
  EXPECT_FALSE(fs::exists(P("dst")));
}

TEST_F(CopyThreadsTest, CompressionWritesTheItemsAndAnAbortWritesNothing) {
  Write("root/Sites/a.SIT", "a");
  Write("root/Sites/b.SIT", "b");
  const std::vector<std::string> items = {P("root/Sites"), P("root/Sites/a.SIT"), P("root/Sites/b.SIT")};
  {
    TDirectoryCompressionThread t(P("out.zip"), P("root"), items);
    t.Start();
    t.WaitFor();
    EXPECT_EQ(t.Error, "");
  }
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(ZipEntryNames(P("out.zip"), names, error));
  EXPECT_EQ(names, (std::vector<std::string>{"Sites/", "Sites/a.SIT", "Sites/b.SIT"}));

  // Asked to stop before its first entry: the archive is not written, and the thread does not report success.
  TDirectoryCompressionThread t(P("aborted.zip"), P("root"), items);
  t.Terminate();
  t.Start();
  t.WaitFor();
  EXPECT_EQ(t.Error, "cancelled");
  EXPECT_FALSE(fs::exists(P("aborted.zip")));
}

}  // namespace
}  // namespace tarvik
