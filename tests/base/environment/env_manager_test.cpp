/*
 * Tests how the program starts: setup runs an ordered series of loading steps that fill
 * process-wide facts, preferences, log and texts, and gives an error record that is then mapped to
 * an outcome. The fixture restores this shared state, so tests can run setup again and again on
 * scratch folders. Some of them go through other threads, since number format and language are
 * held per thread and must be copied, handed over or kept apart. The folder rules are checked
 * separately, as a function that gets a fake environment and a fake file system.
 */
#include "base/environment/env_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/worker_thread.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class EnvManagerTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test programs running at the same time apart. The folder is
  // removed here as well as in TearDown, because a run that was cut short may have left one
  // behind.
  void SetUp() override {
    saved_ = RuntimeEnv();
    savedVars_ = ThreadGlobalVars();
    dir_ = (fs::temp_directory_path() / ("tarvik_env_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(dir_);
  }
  // InitVar, the log and the texts outlive the manager of a test, so they are dropped here;
  // otherwise the next test would start with this one's preferences and texts. The log is closed
  // before its folder is removed.
  void TearDown() override {
    InitVar.reset();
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
  EXPECT_EQ(&MainGlobalVars(), &ThreadGlobalVars());
  // The third number, 12, goes into the runtime facts. The comparison with three numbers holds
  // although a fourth, 5, was set.
  env.SetVersion(TVersion(7, 4, 12, 5));
  EXPECT_EQ(RuntimeEnv().VersionRelease, 12);
  EXPECT_TRUE(env.Version().Equals(7, 4, 12));
  env.SetAdminPath("/some/admin");
  EXPECT_EQ(env.AdminPath(), "/some/admin/");
}

TEST_F(EnvManagerTest, WorkersGetTheirOwnSettingsAndReleaseThem) {
  TEnvManager env;
  // The separator takes three values to tell the sources apart: tab comes from the main thread,
  // the comma is the worker's own change, and ';' is what a thread has once its settings are
  // released. The main thread must still read tab at the end, untouched by the worker's comma.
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
  // The switch covers the calling thread alone, so a thread started now still reads French, the
  // language set for the program. Reverting brings this thread back to that same language.
  env.SetLanguageTemporarily(lgEnglish);
  tLanguage other = lgNone;
  std::thread([&] { other = CurrentLanguage(); }).join();
  EXPECT_EQ(CurrentLanguage(), lgEnglish);
  EXPECT_EQ(other, lgFrench);
  env.RevertLanguage();
  EXPECT_EQ(CurrentLanguage(), lgFrench);
}

TEST_F(EnvManagerTest, TextsAreLoadedFromTheReadOnlyDataFolder) {
  TEnvManager env;
  env.SetDataROPath(dir_);
  // The folder does not exist at this point, and a failed load must leave GlobalTexts null for
  // code that tests the pointer.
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
  // Searching backwards from position 0 can match only at the start, so 0 means that the log's
  // path begins with the scratch folder.
  EXPECT_EQ(GlobalLogFileName().rfind(dir_, 0), 0u);
  int widths[2] = {0, 0}, kept = 0;
  // Enabled is not a plain yes or no: it reads 2 after the logs are disabled and 3 after they are
  // enabled again. The log object stays reachable in both states.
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
  // The timing lines of long pauses, switched off and on again.
  env.DisableTimeLog();
  WithGlobalLog([&](TLogFile& log) { EXPECT_FALSE(log.EnableTimeLog); });
  env.EnableTimeLog();
  WithGlobalLog([&](TLogFile& log) { EXPECT_TRUE(log.EnableTimeLog); });
}

TEST_F(EnvManagerTest, SetupFillsTheEnvironmentFactsAndStartsTheServices) {
  TEnvManager env;
  TEnvSetupOptions options;
  options.RunContext = rcCommandLine;
  options.Version = TVersion(7, 4, 12);
  options.AdminPath = dir_ + "Admin";
  options.DataROPath = dir_ + "DataRO";  // no texts there
  options.Language = lgGerman;
  tErrorRec rec = env.Setup(options);
  // Setup reports the missing texts, but the checks below show that the context, language, paths
  // and version were stored and the log opened all the same.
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
  // The unnamed stream closes at the end of the statement, so the file is on disk before CreateLog
  // tries to make a folder beneath it.
  std::ofstream(dir_ + "file") << "x";
  env.SetAdminPath(dir_ + "file/logs");  // a file stands where a folder should be
  tErrorRec rec = env.CreateLog(true);
  EXPECT_NE(rec.ErrCode, ecNone);
  EXPECT_FALSE(GlobalLogExists());
}

// Runs Setup three times with the same options object, changed a little each time: first without a
// data folder, then with the folder and two routines of its own, then with a routine that fails.
// What is put into the options therefore stays for the later runs.
TEST_F(EnvManagerTest, SetupRunsTheLoadingStepsInOrderAndGivesTheStatus) {
  TEnvManager env;
  fs::create_directories(dir_ + "Admin");
  // Written before Setup, because the preferences are read from the administration folder during
  // the loading.
  std::ofstream(dir_ + "Admin/Tarvik.ini") << "[System]\nLanguage=French\nBeepSound=1\n";
  TEnvSetupOptions options;
  options.AdminPath = dir_ + "Admin";
  options.DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO";
  options.WorkspaceRoot = dir_ + "home";
  options.Logs = false;
  std::vector<TEnvLoadStep> seen;
  // The last entry is the step in progress, which the workspace routine further down relies on.
  options.OnProgress = [&](TEnvLoadStep s) { seen.push_back(s); };
  tErrorRec rec = env.Setup(options);
  // The missing data folder does not cut the list short: all ten steps are announced, the
  // workspace last, before the error comes back.
  EXPECT_EQ((std::vector<TEnvLoadStep>{lsPaths, lsPreferences, lsAnalytics, lsTranslations, lsUpdateCheck,
                                       lsHiddenParams, lsCurrencies, lsCountries, lsWorkspaceBackup, lsWorkspace}),
            seen);
  // The options name no version, so the program's own is used.
  EXPECT_TRUE(env.Version().Equals(kAppVersion));
  ASSERT_NE(InitVar, nullptr);
  EXPECT_EQ(RuntimeEnv().Language, lgFrench);  // the stored choice stands over the default
  EXPECT_TRUE(env.BeepSound());
  // No user data folder yet: the user-folder wizard.
  EXPECT_EQ(rec.ErrCode, efWKS_InvalidPath);
  EXPECT_EQ(SetupOutcome(rec), soUserFolder);
  EXPECT_EQ(InitVar->DataPath, dir_ + "home/Tarvik7.0_Data/");

  // With the folder that the first run missed now in place, the next run ends without an error and
  // leads to the home outcome.
  fs::create_directories(InitVar->DataPath);
  // The workspace step's own routine runs in that step, after the hidden parameters and the currencies.
  std::vector<std::string> ran;
  options.Steps[lsCurrencies] = [&] {
    ran.push_back("currencies");
    return tErrorRec();
  };
  options.Steps[lsWorkspace] = [&] {
    // Tells whether the step was announced before its routine ran; if not, the other text makes
    // the comparison below fail.
    ran.push_back(seen.back() == lsWorkspace ? "workspace" : "out of its step");
    return tErrorRec();
  };
  EXPECT_EQ(env.Setup(options).ErrCode, ecNone);
  EXPECT_EQ(SetupOutcome(env.SetupStatus()), soHome);
  EXPECT_EQ((std::vector<std::string>{"currencies", "workspace"}), ran);

  // A fatal currency step stops the loading there.
  seen.clear();
  // Emptied so that the last check speaks of this run alone.
  ran.clear();
  options.Steps[lsCurrencies] = [] {
    tErrorRec r;
    r.SetError(efEnvInitializingCurrencies);
    return r;
  };
  rec = env.Setup(options);
  EXPECT_EQ(rec.ErrCode, efEnvInitializingCurrencies);
  EXPECT_EQ(SetupOutcome(rec), soFileAccess);
  // Countries and workspace come after the currencies, so neither was begun. An unusable data
  // folder in the first run led to the user-folder outcome, whereas this error leads to the
  // file-access one.
  EXPECT_EQ(seen.back(), lsCurrencies);
  // The workspace routine is still registered from the run before, so an empty list proves that
  // the loading stopped ahead of it.
  EXPECT_TRUE(ran.empty());
}

// The workspace step tells what the user's data folder and an installed read-only data folder lack, and the
// program still starts: a folder gone is no reason to refuse the user their other files.
TEST_F(EnvManagerTest, MissingWorkspaceFoldersAreToldNotFatal) {
  // Stands in for the user interface: keeps each message text and gives the default answer for the
  // box style, so that no test waits for a click.
  struct : THeadlessUiBridge {
    int MessageBox(const std::string& text, const std::string&, uint16_t style) override {
      shown.push_back(text);
      return DefaultBoxAnswer(style);
    }
    std::vector<std::string> shown;
  } bridge;
  SetUiBridge(&bridge);
  TEnvManager env;
  struct Case {
    const char* name;
    std::vector<std::string> userSkipped;  // sub-folders removed from the complete user data folder
    bool readOnlyInstalled;
    std::vector<std::string> readOnlyFolders;
    std::vector<std::string> told;  // a part of each text told, in order
  };
  // The sub-folders of a complete read-only workspace. The second list is the same without
  // "Projects", so that exactly one folder is lacking.
  const std::vector<std::string> readOnlyLayout{"Meteo", "DataMeas", "Projects", "Shadings", "Models", "UserData",
                                                "ComposPV/PVmodules", "ComposPV/Gensets", "ComposPV/Sellers",
                                                "ComposPV/Clients"};
  std::vector<std::string> readOnlyLacking = readOnlyLayout;
  std::erase(readOnlyLacking, "Projects");
  // A folder is told by its last name: removing "ComposPV/Sellers" gives "Sellers" in the message.
  // The first two cases have no read-only workspace at all, and that absence is not told; only an
  // installed one with a gap is.
  const Case cases[] = {
      {"fresh", {}, false, {}, {}},
      {"user lacks two", {"Meteo", "ComposPV/Sellers"}, false, {}, {"MissingFolderWorkspace", "Meteo, Sellers"}},
      {"read-only complete", {}, true, readOnlyLayout, {}},
      {"read-only lacks one", {}, true, readOnlyLacking, {"Projects"}},
  };
  for (const Case& c : cases) {
    // A root for each case keeps the folders of one out of the next, as the manager and the bridge
    // are shared by all.
    const std::string root = dir_ + c.name + "/";
    ASSERT_TRUE(CreateWorkspaceFolders(root + "Tarvik7.0_Data", true));
    for (const std::string& f : c.userSkipped) fs::remove_all(root + "Tarvik7.0_Data/" + f);
    const std::string readOnly = root + "RO/";
    fs::create_directories(readOnly);
    if (c.readOnlyInstalled)
      for (const std::string& f : c.readOnlyFolders) fs::create_directories(readOnly + "Tarvik7.0_Data/" + f);
    TEnvSetupOptions options;
    options.AdminPath = root + "Admin";
    options.DataROPath = readOnly;
    options.WorkspaceRoot = root;
    options.Logs = options.Texts = options.HiddenParams = options.Preferences = false;
    // InitVar is global and carries a data path, so it is dropped to keep the case before from
    // reaching into this one.
    InitVar.reset();
    bridge.shown.clear();
    EXPECT_EQ(env.Setup(options).ErrCode, ecNone) << c.name;
    // Two missing folders still make one message, not two. The sizes are asserted rather than
    // expected because the code below reads the first message, which must exist.
    ASSERT_EQ(env.WorkspaceWarnings().size(), c.told.empty() ? 0u : 1u) << c.name;
    ASSERT_EQ(bridge.shown, env.WorkspaceWarnings()) << c.name;
    for (const std::string& part : c.told) {
      EXPECT_NE(bridge.shown[0].find(part), std::string::npos) << c.name << part;
    }
    // For the read-only side the message must also give the full folder, so that the user can tell
    // it from their own data folder.
    if (c.readOnlyInstalled && !c.told.empty()) {
      EXPECT_NE(bridge.shown[0].find(readOnly + "Tarvik7.0_Data"), std::string::npos) << bridge.shown[0];
    }
  }
  // The bridge is a local object, so the global pointer to it is taken back before it goes out of
  // scope.
  SetUiBridge(nullptr);
}

// The number format read from the preferences on the loading worker becomes the main thread's.
TEST_F(EnvManagerTest, TheLoadingWorkerHandsItsSettingsToTheMainThread) {
  TEnvManager env;
  // Set to a point first, so that the comma checked at the end can only have come from the
  // preferences file.
  ThreadGlobalVars().DecCar = '.';
  fs::create_directories(dir_ + "Admin");
  std::ofstream(dir_ + "Admin/Tarvik.ini") << "[Preferences]\nDecimal Separator=,\n";
  TEnvSetupOptions options;
  options.AdminPath = dir_ + "Admin";
  options.Logs = options.Texts = options.HiddenParams = options.Workspace = false;
  TEnvLoadingThread loader(env, options);
  loader.Start();
  // The settings belong to a thread, so what the worker reads would otherwise end with it. By the
  // time this call returns, they must have been passed to the calling thread.
  loader.WaitFor();
  EXPECT_EQ(loader.Status().ErrCode, ecNone);
  EXPECT_EQ(ThreadGlobalVars().DecCar, ',');
}

TEST_F(EnvManagerTest, VersionCanBeForcedForAWriterAndTakenBack) {
  TEnvManager env;
  env.ForceAppVersion(TVersion(6, 3, 9, 0));
  EXPECT_EQ(AppVersionStr(), "6.3.9");
  env.GetAppVersionFromBuild();
  EXPECT_TRUE(env.Version().Equals(7, 0, 0));
}

TEST_F(EnvManagerTest, HeadlessMetricsAndTextWidths) {
  TEnvManager env;
  EXPECT_DOUBLE_EQ(env.ScreenScale(), 1.0);
  // The quotient is 0.26458, within the tolerance of 0.0001 around the rounded figure.
  EXPECT_NEAR(env.ScreenPixDim(), 0.2646, 1e-4);  // 25.4 mm / 96 dots
  EXPECT_DOUBLE_EQ(env.FontSizeFactor(), 1.0);
  EXPECT_FALSE(env.IsRemoteDesktop());
  EXPECT_FALSE(env.DotNetInstalled());
  EXPECT_EQ(TEnvManager::GetTextWidth(""), 0);
  EXPECT_EQ(TEnvManager::GetTextWidth("il"), 4);    // narrow letters: 2 + 2
  EXPECT_EQ(TEnvManager::GetTextWidth("WM"), 18);   // wide letters: 10 + 8
  EXPECT_EQ(TEnvManager::GetTextWidth("a\tb"), 11); // a control character counts 0
  // These two bytes are the UTF-8 form of é. They count once, as 6, so the width goes by
  // characters and not by bytes.
  EXPECT_EQ(TEnvManager::GetTextWidth("\xC3\xA9"), 6);  // one character beyond ASCII
  // With the letter widths above this is 4 times 2, or 8, against 4 times 8, or 32.
  EXPECT_LT(TEnvManager::GetTextWidth("iiii"), TEnvManager::GetTextWidth("MMMM"));
}

TEST_F(EnvManagerTest, ExitHooksRunAtTheEndOfEachThread) {
  // Atomic because the hook runs on the thread that is ending, not on this one.
  std::atomic<int> calls{0};
  const int id = TEnvManager::AddThreadExitHook([&] { ++calls; });
  std::thread([] {
    TEnvManager::StartThread();
    TEnvManager::EndThread();
  }).join();
  EXPECT_EQ(calls.load(), 1);
  // The hook refers to the local counter, so it has to be removed before the test returns. The
  // second thread then ends without raising the count.
  TEnvManager::RemoveThreadExitHook(id);
  std::thread([] { TEnvManager::EndThread(); }).join();
  EXPECT_EQ(calls.load(), 1);
}

// The folder rules, with a fake environment and a fake file system.
TEST(EnvFolders, RulesFollowTheEnvironment) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> existing;
    std::string setting;
    struct {
      std::string ProgramPath, DataROPath, AdminPath, WorkspaceRoot, DataPath;
    } expected;
  };
  const std::string src = "/src/data/DataRO";
  // A workspace setting of /data/ws moves the workspace root only; the administration folder still
  // follows XDG_CONFIG_HOME to /cfg/tarvik/. TARVIK_HOME=/t overrides both, giving /t/Admin/ and
  // /t/. Read-only data is looked for under TARVIK_HOME, beside the program's bin folder and in
  // the source tree, and a place that does not exist is passed over, so /t without its own DataRO
  // still uses the source tree. With neither HOME nor TARVIK_HOME the user's paths stay empty.
  const Case cases[] = {
      {"defaults", {{"HOME", "/home/u"}}, {src}, "",
       {"/opt/tv/bin/", src + "/", "/home/u/.config/tarvik/", "/home/u/", "/home/u/Tarvik7.0_Data/"}},
      {"installed data wins over the source tree", {{"HOME", "/home/u"}}, {"/opt/tv/share/tarvik/DataRO", src}, "",
       {"/opt/tv/bin/", "/opt/tv/share/tarvik/DataRO/", "/home/u/.config/tarvik/", "/home/u/",
        "/home/u/Tarvik7.0_Data/"}},
      {"XDG config and a workspace setting", {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}}, {src}, "/data/ws",
       {"/opt/tv/bin/", src + "/", "/cfg/tarvik/", "/data/ws/", "/data/ws/Tarvik7.0_Data/"}},
      {"a relative XDG config is ignored", {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}}, {src}, "",
       {"/opt/tv/bin/", src + "/", "/home/u/.config/tarvik/", "/home/u/", "/home/u/Tarvik7.0_Data/"}},
      {"TARVIK_HOME overrides", {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"TARVIK_HOME", "/t"}}, {src},
       "/data/ws", {"/opt/tv/bin/", src + "/", "/t/Admin/", "/t/", "/t/Tarvik7.0_Data/"}},
      {"TARVIK_HOME with its own data", {{"TARVIK_HOME", "/t/"}}, {src, "/t/DataRO"}, "",
       {"/opt/tv/bin/", "/t/DataRO/", "/t/Admin/", "/t/", "/t/Tarvik7.0_Data/"}},
      {"no data anywhere: the first candidate", {{"HOME", "/home/u"}}, {}, "",
       {"/opt/tv/bin/", src + "/", "/home/u/.config/tarvik/", "/home/u/", "/home/u/Tarvik7.0_Data/"}},
      {"no home", {}, {src}, "", {"/opt/tv/bin/", src + "/", "", "", ""}},
  };
  for (const Case& c : cases) {
    // A variable that is not set reads as an empty text, so the rules cannot tell it from one set
    // to nothing.
    auto env = [&](std::string_view name) {
      auto it = c.env.find(std::string(name));
      return it == c.env.end() ? std::string() : it->second;
    };
    // A folder is found whether it is asked for with or without its final slash; the table lists
    // them without one.
    auto exists = [&](const std::string& p) {
      for (const std::string& e : c.existing)
        if (e == p || e + "/" == p) return true;
      return false;
    };
    // The program folder is passed without a slash and must come back with one.
    const TTarvikFolders f = ResolveFolders(env, "/opt/tv/bin", {src}, c.setting, exists);
    EXPECT_EQ(f.ProgramPath, c.expected.ProgramPath) << c.what;
    EXPECT_EQ(f.DataROPath, c.expected.DataROPath) << c.what;
    EXPECT_EQ(f.AdminPath, c.expected.AdminPath) << c.what;
    EXPECT_EQ(f.WorkspaceRoot, c.expected.WorkspaceRoot) << c.what;
    EXPECT_EQ(f.DataPath, c.expected.DataPath) << c.what;
    // In the "no home" case there is no data folder, so there are no paths beneath it to compare.
    if (!f.DataPath.empty()) {
      EXPECT_EQ(f.UserImagesPath, f.DataPath + "UserImages/");
      EXPECT_EQ(f.ModelsPath, f.DataPath + "Models/");
    }
    // Checked in every case, since the read-only folder is named even when no candidate exists.
    EXPECT_EQ(f.ImagesPath, f.DataROPath + "Images/") << c.what;
  }
}

}  // namespace
}  // namespace tarvik
