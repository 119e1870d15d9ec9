#pragma once
// The environment manager: the one object that knows how the program runs (version, run context, language,
// folders) and prepares the runtime services (settings of each thread, the program log, the translated texts).
// The facts util code needs are kept in RuntimeEnv() (util/runtime_env.h); the manager reads and writes them there.
#include <functional>
#include <memory>
#include <string>

#include "util/error_rec.h"
#include "util/runtime_env.h"
#include "util/texts.h"
#include "util/version_number.h"

namespace tarvik {

// What the start-up set-up needs to know (from the command line, the program's build and its folders).
struct TEnvSetupOptions {
  TRunContext RunContext = rcGUI;
  TVersion Version;
  TDate ReleaseDate = kDefaultDate;
  std::string AdminPath;   // preferences, hidden parameters, logs
  std::string DataROPath;  // read-only data: texts, databases
  tLanguage Language = lgEnglish;
  bool BeepSound = false;
  bool Logs = true;   // create the program log
  bool Texts = true;  // load the translated texts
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

  // Fills the environment facts (RuntimeEnv()), then creates the log and loads the texts as asked. The most
  // severe error of these steps; the steps after a failed one still run (a missing log does not stop the texts).
  tErrorRec Setup(const TEnvSetupOptions& options);

  // Prepares the calling worker thread: its own settings, copied from the main thread's.
  static void StartThread();
  // Releases the calling worker thread's settings (a pooled thread starts afresh at its next StartThread).
  static void EndThread();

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
};

}  // namespace tarvik
