#pragma once
// The environment manager: the one object that knows how the program runs (version, run context, language,
// folders) and prepares the runtime services (settings of each thread, the program log, the translated texts).
// The facts util code needs are kept in RuntimeEnv() (util/runtime_env.h); the manager reads and writes them there.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/environment/app_version.h"
#include "util/core/error_rec.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/version_number.h"
#include "util/core/worker_thread.h"

namespace tarvik {

// ---- Folders ----

// The user data root, in the workspace root.
inline constexpr std::string_view kUserDataRootName = "Tarvik7.0_Data";

// The folders the program uses, each with a trailing '/' (empty when it cannot be known).
struct TTarvikFolders {
  std::string ProgramPath;     // the folder of the running program
  std::string DataROPath;      // read-only data: texts, databases, hidden parameters, images
  std::string AdminPath;       // "Tarvik.ini", "UIPrefs.ini", "Param_Modif.dat", "Prices.pri", the logs
  std::string WorkspaceRoot;   // holds the user data root "Tarvik7.0_Data"
  std::string DataPath;        // the user data root: WorkspaceRoot + "Tarvik7.0_Data/"
  std::string ImagesPath;      // the program's images: DataROPath + "Images/"
  std::string UserImagesPath;  // DataPath + "UserImages/": ground pictures, logos, user images
  std::string ModelsPath;      // DataPath + "Models/": cost templates
};

// A variable of the process environment; "" when it is not set.
using TEnvLookup = std::function<std::string(std::string_view name)>;
// Whether a folder exists.
using TFolderExists = std::function<bool(const std::string& path)>;

// The folder rules:
// - program folder: programDir (the folder of the running executable);
// - read-only data: <program>/../share/tarvik/DataRO when it exists (an installed program), else the first existing
//   of dataROCandidates (the source tree's data/DataRO for a program run from its build folder), else the first
//   candidate (or the installed place without candidates), which the set-up then reports as missing;
// - administration: $XDG_CONFIG_HOME/tarvik, by default ~/.config/tarvik;
// - workspace root: the preference workspaceSetting when not empty, else the home folder;
// - TARVIK_HOME, when set, overrides them: administration $TARVIK_HOME/Admin, workspace root $TARVIK_HOME, and
//   read-only data $TARVIK_HOME/DataRO when that folder exists (otherwise the rule above).
TTarvikFolders ResolveFolders(const TEnvLookup& env, const std::string& programDir,
                              const std::vector<std::string>& dataROCandidates, const std::string& workspaceSetting,
                              const TFolderExists& folderExists);
// The same with the process environment, /proc/self/exe and, as candidate, this build's source data folder.
TTarvikFolders ResolveSystemFolders(const std::string& workspaceSetting = {});

// ---- Set-up ----

// The steps of the environment loading, in their order. Steps without a routine of this module (usage statistics,
// update check, currencies, countries, workspace backup) run the routine installed in TEnvSetupOptions::Steps.
enum TEnvLoadStep : uint8_t {
  lsPaths,
  lsPreferences,
  lsAnalytics,
  lsTranslations,
  lsUpdateCheck,
  lsHiddenParams,
  lsCurrencies,
  lsCountries,
  lsWorkspaceBackup,
  lsWorkspace,
};

// What the front end does with the set-up's status (its error code).
enum TEnvSetupOutcome : uint8_t {
  soHome,          // success: the home window
  soUserFolder,    // efWKS_InvalidPath: the user-folder wizard, then the home window once the data folder is set
  soFileAccess,    // codes 1 and 12: a file-access error
  soFatal,         // any other status: a fatal message
};
TEnvSetupOutcome SetupOutcome(const tErrorRec& status);

// What the start-up set-up needs to know (from the command line, the program's build and its folders).
struct TEnvSetupOptions {
  TRunContext RunContext = rcGUI;
  TVersion Version = kAppVersion;
  TDate ReleaseDate = kDefaultDate;
  std::string AdminPath;      // preferences, hidden parameters, logs
  std::string DataROPath;     // read-only data: texts, databases
  std::string WorkspaceRoot;  // where the user data root is made when the preferences name none
  tLanguage Language = lgEnglish;
  bool BeepSound = false;
  bool Logs = true;         // create the program log
  bool Texts = true;        // load the translated texts
  bool Preferences = true;  // read "Tarvik.ini" into InitVar
  bool HiddenParams = true; // read "Param.dat" of the read-only data into the program's table
  bool Workspace = true;    // check the user data folder
  // Routines of the other steps; a step without one is skipped. A fatal error of lsCurrencies skips the steps after.
  // A routine given for lsWorkspace runs after the folder check, in the same step.
  std::map<TEnvLoadStep, std::function<tErrorRec()>> Steps;
  // Told before each step (the splash screen's progress).
  std::function<void(TEnvLoadStep)> OnProgress;
};

// Makes the text table object when a front end needs its own kind; null: the plain enciphered table.
using TCreateTextsEvent = std::function<std::unique_ptr<TTexts>()>;

class TEnvManager {
 public:
  // Created once, on the main thread: the main thread's settings become the source of every worker's copy.
  TEnvManager();
  // Closes the program log.
  ~TEnvManager();
  TEnvManager(const TEnvManager&) = delete;
  TEnvManager& operator=(const TEnvManager&) = delete;

  // The one environment manager; null before it is created and after it is freed.
  static TEnvManager* Instance();

  TVersion Version() const { return RuntimeVersion(); }
  void SetVersion(const TVersion& version) { SetRuntimeVersion(version); }
  // The version reported to writers until GetAppVersionFromBuild takes back the program's own (kAppVersion).
  void ForceAppVersion(const TVersion& version) { SetRuntimeVersion(version); }
  void GetAppVersionFromBuild() { SetRuntimeVersion(kAppVersion); }

  // The developer mode and the test mode of automated runs are not available: both always answer false.
  bool Debug() const { return false; }
  bool TestMode() const { return false; }

  tLanguage Language() const { return RuntimeEnv().Language; }
  void SetLanguage(tLanguage language) { RuntimeEnv().Language = language; }
  // For one lookup. The switch holds for the calling thread only, so other threads keep their texts.
  void SetLanguageTemporarily(tLanguage language) { tarvik::SetLanguageTemporarily(language); }
  void RevertLanguage() { tarvik::RevertLanguage(); }

  bool BeepSound() const { return RuntimeEnv().BeepSound; }
  void SetBeepSound(bool on) { RuntimeEnv().BeepSound = on; }
  TRunContext RunContext() const { return RuntimeEnv().RunContext; }
  void SetRunContext(TRunContext context) { RuntimeEnv().RunContext = context; }

  // Folders, each kept with a trailing '/'.
  const std::string& AdminPath() const { return RuntimeEnv().AdminPath; }
  const std::string& DataROPath() const { return RuntimeEnv().DataROPath; }
  void SetAdminPath(const std::string& path);
  void SetDataROPath(const std::string& path);
  const std::string& ImagesPath() const { return fImagesPath; }
  void SetImagesPath(const std::string& path);
  // The folder that holds the user data root "Tarvik7.0_Data".
  const std::string& UserRootPath() const { return fUserRootPath; }
  void SetUserRootPath(const std::string& path);

  // Screen metrics. Without a screen: scale 1 (96 dots per inch), a pixel of 25.4/96 mm, font factor 1. The desktop
  // keeps them so: its toolkit lays windows out in device-independent pixels of 1/96 inch and scales them to the
  // screen itself, so a scale above 1 here would enlarge dialogs and tables twice.
  double ScreenScale() const { return fScreenScale; }
  double ScreenPixDim() const { return fScreenPixDim; }
  double FontSizeFactor() const { return fFontSizeFactor; }
  void SetScreenMetrics(double scale, double pixDim, double fontSizeFactor);
  // No remote-desktop session and no .NET runtime on this platform.
  bool IsRemoteDesktop() const { return false; }
  bool DotNetInstalled() const { return false; }

  // The width of a text in pixels without a drawing surface: the sum of fixed character widths (those of an
  // 8-point sans-serif font at 96 dots per inch) for the characters of code 32 and above; each character beyond
  // ASCII counts as an average 6 pixels (plain code has no drawing surface to measure it on: where one exists,
  // GetTextWidth of plot/engine/canvas_helpers.h measures on it); control characters count 0. Never fails.
  static int GetTextWidth(std::string_view text);

  // Loads the environment, step by step in the order of TEnvLoadStep: paths (the environment facts and the log),
  // preferences (InitVar from "Tarvik.ini" in the administration folder; a missing file gives the defaults),
  // usage statistics, translations, update check, hidden parameters ("Param.dat" of the read-only data, when
  // present), currencies, countries, workspace backup, workspace (the preferences' data folder, by default
  // WorkspaceRoot + "Tarvik7.0_Data/", must exist: efWKS_InvalidPath otherwise; its missing sub-folders, and those
  // of the read-only data folder's "Tarvik7.0_Data" when installed, are told: see WorkspaceWarnings). The result is the most severe
  // error of the steps (the first of equal severity); the steps after a failed one still run, except after a fatal
  // currency step. Kept as SetupStatus(); see SetupOutcome.
  tErrorRec Setup(const TEnvSetupOptions& options);

  // The status of the last Setup (its error code; ecNone on success).
  const tErrorRec& SetupStatus() const { return fSetupStatus; }
  // What the workspace step found missing in the user's data folder and in the read-only data folder (each the
  // problem text and the folder); told to the user and logged, never an error of the set-up.
  const std::vector<std::string>& WorkspaceWarnings() const { return fWorkspaceWarnings; }

  // Prepares the calling worker thread: its own settings, copied from the main thread's.
  static void StartThread();
  // Releases the calling worker thread's settings (a pooled thread starts afresh at its next StartThread), then
  // runs the exit hooks on the calling thread, in the order they were added (per-thread singletons free their copy
  // there, such as the price list).
  static void EndThread();
  // Adds a routine run by every EndThread; the number returned removes it.
  static int AddThreadExitHook(std::function<void()> hook);
  static void RemoveThreadExitHook(int id);

  // Loads the translated texts from "Texts.csv" in the read-only data folder into GlobalTexts.
  // efENVMissingTextsFile when the file is missing; efIOF_FileAlreadyOpen (with the file name) when it cannot be
  // read, GlobalTexts then staying null.
  tErrorRec LoadTexts();
  TCreateTextsEvent OnCreateTexts;

  // Creates the program log in the administration folder (context widths 16 and 20, 5 files of each kind kept)
  // when logs are asked for, never in test mode. An error record when the log cannot be created.
  tErrorRec CreateLog(bool logsAsked = true);
  void EnableLogs() { SetLogMode(3); }
  void DisableLogs() { SetLogMode(2); }
  void EnableTimeLog();
  void DisableTimeLog();

 private:
  static void SetLogMode(int mode);
  tErrorRec ReadPreferences(const TEnvSetupOptions& options);
  tErrorRec ReadHiddenParams();
  tErrorRec CheckWorkspace(const TEnvSetupOptions& options);
  void CheckReadOnlyDataFolder();
  void TellWorkspaceProblem(const std::string& aProblem, const std::string& aFolder);
  std::vector<std::string> fWorkspaceWarnings;
  std::string fImagesPath;
  std::string fUserRootPath;
  double fScreenScale = 1.0;
  double fScreenPixDim = 25.4 / 96.0;
  double fFontSizeFactor = 1.0;
  tErrorRec fSetupStatus;
};

// The environment-loading worker: the loading (by default TEnvManager::Setup) runs on the thread's own settings,
// a copy of the main thread's, which are then copied into the main thread's, so that what the preferences set
// (the number format) reaches the user interface. The copy is made on the main thread while the worker waits for
// it, so the main thread never reads its settings while they are written: whoever waits for the worker runs the
// calls handed to the main thread (WaitFor does, or ProcessMainThreadCalls in a loop of its own).
class TEnvLoadingThread : public TTarvikThread {
 public:
  TEnvLoadingThread(TEnvManager& aEnv, TEnvSetupOptions aOptions);
  explicit TEnvLoadingThread(std::function<tErrorRec()> aLoad);
  ~TEnvLoadingThread() override;
  // The loading's result, once the thread has finished.
  const tErrorRec& Status() const { return fStatus; }

 protected:
  void Execute() override;

 private:
  std::function<tErrorRec()> fLoad;
  tErrorRec fStatus;
};

}  // namespace tarvik
