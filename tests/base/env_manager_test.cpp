/*
 * Exercises the environment manager through the process-wide state it changes: runtime facts,
 * per-thread settings, texts and log. The fixture copies the facts and settings before a test and
 * puts them back afterwards, so tests may change them freely. Each test builds its own manager,
 * points it at a scratch folder or the source data, and checks the globals as well as the returned
 * error records.
 */
#include "base/env_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "util/global_vars.h"
#include "util/log.h"
#include "util/worker_thread.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class EnvManagerTest : public ::testing::Test {
 protected:
  // Only the path is prepared: the folder itself is removed, so a test must create it or let the
  // tested code do so. The path ends in a slash because tests append names directly to it.
  void SetUp() override {
    saved_ = RuntimeEnv();
    savedVars_ = ThreadGlobalVars();
    dir_ = (fs::temp_directory_path() / ("tarvik_env_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(dir_);
  }
  void TearDown() override {
    CloseGlobalLog();
    GlobalTexts.reset();
    RuntimeEnv() = saved_;
    ThreadGlobalVars() = savedVars_;
    fs::remove_all(dir_);
  }
  TRuntimeEnv saved_;
  TGlobalVars savedVars_;
  std::string dir_;
};

TEST_F(EnvManagerTest, CreationPreparesTheMainThread) {
  TEnvManager env;
  EXPECT_EQ(TEnvManager::Instance(), &env);
  EXPECT_FALSE(env.Debug());
  EXPECT_FALSE(env.TestMode());
  EXPECT_EQ(ThreadGlobalVars().MathErrMessage, 0u);
  // Compared by address: on this thread both calls must give the same object, not two equal
  // copies.
  EXPECT_EQ(&MainGlobalVars(), &ThreadGlobalVars());
  env.SetVersion(TVersion(7, 4, 12, 5));
  EXPECT_EQ(RuntimeEnv().VersionRelease, 12);
  EXPECT_TRUE(env.Version().Equals(7, 4, 12));
  env.SetAdminPath("/some/admin");
  EXPECT_EQ(env.AdminPath(), "/some/admin/");
}

TEST_F(EnvManagerTest, WorkersGetTheirOwnSettingsAndReleaseThem) {
  TEnvManager env;
  // Tab differs from ';', the value found after EndThread, so seeing it in the worker proves that
  // StartThread copied the main thread's settings.
  ThreadGlobalVars().CSVCar = '\t';
  char seen = 0, afterEnd = 0;
  std::thread worker([&] {
    TEnvManager::StartThread();
    seen = ThreadGlobalVars().CSVCar;
    ThreadGlobalVars().CSVCar = ',';
    TEnvManager::EndThread();
    afterEnd = ThreadGlobalVars().CSVCar;  // a pooled thread starts afresh
  });
  worker.join();
  EXPECT_EQ(seen, '\t');
  EXPECT_EQ(afterEnd, ';');
  TEnvManager::EndThread();  // never releases the main thread's settings
  EXPECT_EQ(ThreadGlobalVars().CSVCar, '\t');
}

TEST_F(EnvManagerTest, LanguageSwitchHoldsForTheCallingThreadOnly) {
  TEnvManager env;
  env.SetLanguage(lgFrench);
  env.SetLanguageTemporarily(lgEnglish);
  tLanguage other = lgNone;
  // The join comes before the checks, so the other thread has read the language while the switch
  // was still in force.
  std::thread([&] { other = CurrentLanguage(); }).join();
  EXPECT_EQ(CurrentLanguage(), lgEnglish);
  EXPECT_EQ(other, lgFrench);
  env.RevertLanguage();
  EXPECT_EQ(CurrentLanguage(), lgFrench);
}

TEST_F(EnvManagerTest, TextsAreLoadedFromTheReadOnlyDataFolder) {
  TEnvManager env;
  env.SetDataROPath(dir_);
  // SetUp removed this folder, so loading must fail and leave GlobalTexts null.
  tErrorRec rec = env.LoadTexts();
  EXPECT_EQ(rec.ErrCode, efENVMissingTextsFile);
  EXPECT_EQ(GlobalTexts, nullptr);

  env.SetDataROPath(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO");
  rec = env.LoadTexts();
  EXPECT_EQ(rec.ErrCode, ecNone);
  ASSERT_NE(GlobalTexts, nullptr);
  EXPECT_TRUE(GlobalTexts->Encryption());
  EXPECT_EQ(T("Progression", toCapital), "Progression");
}

TEST_F(EnvManagerTest, TheLogIsCreatedInTheAdministrationFolderWhenAsked) {
  TEnvManager env;
  env.SetAdminPath(dir_);
  EXPECT_EQ(env.CreateLog(false).ErrCode, ecNone);
  EXPECT_FALSE(GlobalLogExists());
  EXPECT_EQ(env.CreateLog(true).ErrCode, ecNone);
  ASSERT_TRUE(GlobalLogExists());
  EXPECT_EQ(GlobalLogFileName().rfind(dir_, 0), 0u);
  // The zeros differ from the expected 16, 20 and 10, so the checks below also fail if the
  // callback never runs.
  int widths[2] = {0, 0}, kept = 0;
  env.DisableLogs();
  WithGlobalLog([&](TLogFile& log) {
    widths[0] = log.NCContext1;
    widths[1] = log.NCContext2;
    kept = log.NFilesKept + log.NFilesErrKept;
    EXPECT_EQ(log.Enabled, 2);
  });
  EXPECT_EQ(widths[0], 16);
  EXPECT_EQ(widths[1], 20);
  EXPECT_EQ(kept, 10);
  env.EnableLogs();
  WithGlobalLog([&](TLogFile& log) { EXPECT_EQ(log.Enabled, 3); });
}

TEST_F(EnvManagerTest, SetupFillsTheEnvironmentFactsAndStartsTheServices) {
  TEnvManager env;
  TEnvSetupOptions options;
  options.RunContext = rcCommandLine;
  options.Version = TVersion(7, 4, 12);
  options.AdminPath = dir_ + "Admin";
  options.DataROPath = dir_ + "DataRO";  // no texts there
  options.Language = lgGerman;
  // The missing texts make Setup return an error, yet the facts checked below must already be
  // filled in.
  tErrorRec rec = env.Setup(options);
  EXPECT_EQ(rec.ErrCode, efENVMissingTextsFile);
  EXPECT_EQ(RuntimeEnv().RunContext, rcCommandLine);
  EXPECT_EQ(RuntimeEnv().Language, lgGerman);
  EXPECT_EQ(RuntimeEnv().AdminPath, dir_ + "Admin/");
  EXPECT_EQ(AppVersionStr(), "7.4.12");
  EXPECT_TRUE(GlobalLogExists());  // the log was created before the texts failed
}

TEST_F(EnvManagerTest, ALogThatCannotBeCreatedIsAnErrorRecord) {
  TEnvManager env;
  fs::create_directories(dir_);
  std::ofstream(dir_ + "file") << "x";
  env.SetAdminPath(dir_ + "file/logs");  // a file stands where a folder should be
  tErrorRec rec = env.CreateLog(true);
  EXPECT_NE(rec.ErrCode, ecNone);
  EXPECT_FALSE(GlobalLogExists());
}

}  // namespace
}  // namespace tarvik
