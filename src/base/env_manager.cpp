/*
 * Sets up the runtime services of the program and tears them down: thread settings, units, log and
 * text table. The constructor marks the calling thread as the main one, whose settings StartThread
 * later copies into workers, so it has to run before them. Setup then stores its options in
 * RuntimeEnv(), where CreateLog and LoadTexts find their folders. The services themselves live in
 * global objects, not in the manager, and failures come back as tErrorRec values.
 */
#include "base/env_manager.h"

#include <atomic>
#include <filesystem>

#include "util/dos_str.h"
#include "util/global_vars.h"
#include "util/log.h"
#include "util/ui_bridge.h"
#include "util/units.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

std::atomic<TEnvManager*> gInstance{nullptr};

// Lets callers append a file name directly: "data" becomes "data/", while "data/" stays as it is.
// An empty path stays empty, since a lone "/" would turn a relative name into one at the root.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace

TEnvManager::TEnvManager() {
  gInstance.store(this);
  MarkMainThread();
  SetMainThreadGlobalVars();
  TRuntimeEnv& env = RuntimeEnv();
  env.Debug = Debug();
  env.TestMode = TestMode();
  if (!Debug()) ThreadGlobalVars().MathErrMessage = 0;
  // The single units object lives until the program ends.
  if (!GlobalUnits) GlobalUnits = std::make_unique<TUnits>();
  if (Debug()) GlobalUnits->PCNDec = 2;
}

TEnvManager::~TEnvManager() {
  CloseGlobalLog();
  TEnvManager* self = this;
  // Clears the pointer only if it still refers to this object; a manager constructed later has
  // stored its own address, which must survive.
  gInstance.compare_exchange_strong(self, nullptr);
}

TEnvManager* TEnvManager::Instance() { return gInstance.load(); }

void TEnvManager::SetAdminPath(const std::string& path) { RuntimeEnv().AdminPath = WithSlash(path); }
void TEnvManager::SetDataROPath(const std::string& path) { RuntimeEnv().DataROPath = WithSlash(path); }

tErrorRec TEnvManager::Setup(const TEnvSetupOptions& options) {
  TRuntimeEnv& env = RuntimeEnv();
  env.RunContext = options.RunContext;
  env.Language = options.Language;
  env.BeepSound = options.BeepSound;
  env.ReleaseDate = options.ReleaseDate;
  SetVersion(options.Version);
  // Both folders must be set before the log and the texts, which read them back from RuntimeEnv().
  SetAdminPath(options.AdminPath);
  SetDataROPath(options.DataROPath);
  tErrorRec rec;
  if (options.Logs) rec.CombineError(CreateLog(true));
  if (options.Texts) rec.CombineError(LoadTexts());
  return rec;
}

void TEnvManager::StartThread() { InitThreadGlobalVarsFromMain(); }

void TEnvManager::EndThread() {
  // Never the main thread's settings: they are the source of every worker's copy.
  if (&ThreadGlobalVars() == &MainGlobalVars()) return;
  ThreadGlobalVars() = TGlobalVars();
}

tErrorRec TEnvManager::LoadTexts() {
  tErrorRec rec;
  const std::string path = DataROPath() + "Texts.csv";
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    rec.SetError(efENVMissingTextsFile);
    rec.EFileName = path;
    return rec;
  }
  std::unique_ptr<TTexts> texts = OnCreateTexts ? OnCreateTexts() : nullptr;
  if (!texts) {
    texts = std::make_unique<TTexts>();
    texts->SetEncryption(true);
  }
  const int result = texts->ReadFile(path);
  if (result == -1) {
    rec.SetError(efENVMissingTextsFile);
    rec.EFileName = path;
    return rec;
  }
  if (result == 1) {
    // The object is freed: T keeps answering the keys until a table is loaded.
    rec.SetError(efIOF_FileAlreadyOpen, {}, path);
    rec.EFileName = path;
    GlobalTexts.reset();
    return rec;
  }
  // The global table is replaced only after a complete read, so a missing file leaves the previous
  // table in use.
  GlobalTexts = std::move(texts);
  return rec;
}

tErrorRec TEnvManager::CreateLog(bool logsAsked) {
  tErrorRec rec;
  if (!logsAsked || TestMode()) return rec;
  auto log = std::make_unique<TLogFile>(AdminPath(), 16, 20, 5, 5);
  if (!log->IsOpen()) {
    SetPendingIOResult(log->IOError != 0 ? log->IOError : kIOErrAccessDenied);
    return IOResultToErrorRec(static_cast<int16_t>(log->IOError), "TLogFile", AdminPath());
  }
  SetGlobalLog(std::move(log));
  SetLogMode(3);
  return rec;
}

void TEnvManager::EnableTimeLog() { SetLogTimeEnabled(true); }
void TEnvManager::DisableTimeLog() { SetLogTimeEnabled(false); }

// The qualifier is needed: unqualified, the name would find this member and call itself without
// end.
void TEnvManager::SetLogMode(int mode) { tarvik::SetLogMode(mode); }

}  // namespace tarvik
