// The hold of a run on its output: a second holder of the same file or folder is refused and told who holds it,
// the lock file goes with its release, and one a killed run left (held by nobody) is taken or swept.
#include "util/files/output_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class OutputLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = fs::temp_directory_path() / ("tarvik_outlock_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }
  fs::path fDir;
};

// Locks of two openings conflict even within one process (flock): the second stands for another run.
TEST_F(OutputLockTest, ASecondHolderIsRefusedUntilTheFirstReleases) {
  const std::string out = (fDir / "results.csv").string();
  const fs::path lockFile = fDir / OutputLockFileName("results.csv");
  struct TCase {
    std::string Path;
    bool Folder;
    const char* Told;
  };
  for (const TCase& c : {TCase{out, false, "is being written by another run (process "},
                         TCase{fDir.string(), true, "is being filled by another run"}}) {
    SCOPED_TRACE(c.Path);
    TOutputLock first, second;
    std::string error;
    ASSERT_TRUE(first.Take(c.Path, c.Folder, error)) << error;
    EXPECT_FALSE(second.Take(c.Path, c.Folder, error));
    EXPECT_NE(error.find(c.Path), std::string::npos) << error;
    EXPECT_NE(error.find(c.Told), std::string::npos) << error;
    if (!c.Folder) {
      EXPECT_NE(error.find(std::to_string(::getpid())), std::string::npos) << error;
      EXPECT_TRUE(fs::exists(lockFile));
    }
    first.Release();
    EXPECT_FALSE(fs::exists(lockFile));  // nothing left beside the output
    EXPECT_TRUE(second.Take(c.Path, c.Folder, error)) << error;
  }
  EXPECT_FALSE(fs::exists(lockFile));
  EXPECT_FALSE(fs::exists(out));  // a hold writes nothing of the output itself
}

// A lock file a killed run left holds nothing: the next run takes it, and a sweep of the folder removes it when
// no run holds it, never while one does.
TEST_F(OutputLockTest, ALockFileOfAKilledRunIsTakenOrSwept) {
  const fs::path lockFile = fDir / OutputLockFileName("report.pdf");
  std::ofstream(lockFile) << "999999999\n";
  TOutputLock lock;
  std::string error;
  ASSERT_TRUE(lock.Take((fDir / "report.pdf").string(), false, error)) << error;
  EXPECT_EQ(RemoveStaleSaveTemporaries(fDir.string()), 0);
  EXPECT_TRUE(fs::exists(lockFile));
  lock.Release();
  std::ofstream(lockFile) << "999999999\n";
  EXPECT_EQ(RemoveStaleSaveTemporaries(fDir.string()), 1);
  EXPECT_FALSE(fs::exists(lockFile));
}

}  // namespace
}  // namespace tarvik
