#include "base/environment/env_manager.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/environment/workspace.h"
#include "tarvik/build_info.h"
#include "tarvik/source_dir.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/units.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

std::atomic<TEnvManager*> gInstance{nullptr};

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// Widths in pixels of the characters 32 to 126 in an 8-point sans-serif font at 96 dots per inch.
constexpr unsigned char kCharWidths[95] = {
    3, 4, 4, 8, 6, 10, 7, 2, 4, 4, 6, 8, 3, 4, 3, 4,  // space ! " # $ % & ' ( ) * + , - . /
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,                     // 0 to 9
    4, 4, 8, 8, 8, 5, 10,                             // : ; < = > ? @
    6, 6, 6, 7, 6, 5, 7, 7, 4, 5, 6, 5, 8, 7, 7, 6, 7, 7, 6, 6, 7, 6, 10, 6, 6, 5,  // A to Z
    4, 4, 4, 8, 6, 6,                                                            // [ \ ] ^ _ `
    5, 6, 5, 6, 6, 3, 6, 6, 2, 3, 5, 2, 8, 6, 6, 6, 6, 4, 5, 4, 6, 5, 8, 5, 5, 5,  // a to z
    5, 4, 5, 8,                                                                  // { | } ~
};
constexpr int kNonAsciiWidth = 6;

struct TExitHooks {
  std::mutex Lock;
  int NextId = 1;
  std::vector<std::pair<int, std::function<void()>>> Hooks;
};
TExitHooks& ExitHooks() {
  static TExitHooks hooks;
  return hooks;
}

}  // namespace

TTarvikFolders ResolveFolders(const TEnvLookup& env, const std::string& programDir,
                              const std::vector<std::string>& dataROCandidates, const std::string& workspaceSetting,
                              const TFolderExists& folderExists) {
  TTarvikFolders f;
  f.ProgramPath = WithSlash(programDir);
  const std::string tarvikHome = env("TARVIK_HOME");
  const std::string home = env("HOME");

  const std::string installed =
      f.ProgramPath.empty() ? std::string() : (fs::path(f.ProgramPath) / ".." / "share" / "tarvik" / "DataRO")
                                                  .lexically_normal()
                                                  .string();
  if (!tarvikHome.empty() && folderExists(WithSlash(tarvikHome) + "DataRO")) {
    f.DataROPath = WithSlash(tarvikHome) + "DataRO";
  } else if (!installed.empty() && folderExists(installed)) {
    f.DataROPath = installed;
  } else {
    for (const std::string& c : dataROCandidates)
      if (!c.empty() && folderExists(c)) {
        f.DataROPath = c;
        break;
      }
    if (f.DataROPath.empty()) f.DataROPath = !dataROCandidates.empty() ? dataROCandidates.front() : installed;
  }
  f.DataROPath = WithSlash(f.DataROPath);

  if (!tarvikHome.empty()) {
    f.AdminPath = WithSlash(tarvikHome) + "Admin/";
    f.WorkspaceRoot = WithSlash(tarvikHome);
  } else {
    // The XDG rule: only an absolute XDG_CONFIG_HOME counts.
    const std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') f.AdminPath = WithSlash(xdg) + "tarvik/";
    else if (!home.empty()) f.AdminPath = WithSlash(home) + ".config/tarvik/";
    f.WorkspaceRoot = WithSlash(!workspaceSetting.empty() ? workspaceSetting : home);
  }
  if (!f.WorkspaceRoot.empty()) f.DataPath = f.WorkspaceRoot + std::string(kUserDataRootName) + "/";
  f.ImagesPath = f.DataROPath.empty() ? std::string() : f.DataROPath + "Images/";
  if (!f.DataPath.empty()) {
    f.UserImagesPath = f.DataPath + "UserImages/";
    f.ModelsPath = f.DataPath + "Models/";
  }
  return f;
}

TTarvikFolders ResolveSystemFolders(const std::string& workspaceSetting) {
  auto lookup = [](std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    return std::string(v != nullptr ? v : "");
  };
  auto exists = [](const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
  };
  return ResolveFolders(lookup, GetProgramDir(), {std::string(build_info::kSourceDataDir) + "/DataRO"},
                        workspaceSetting, exists);
}

TEnvSetupOutcome SetupOutcome(const tErrorRec& status) {
  switch (status.ErrCode) {
    case ecNone: return soHome;
    case efWKS_InvalidPath: return soUserFolder;
    case efEnvInitializingCurrencies:
    case efIOF_ErrorReadingCurrencyFile: return soFileAccess;
    default: return soFatal;
  }
}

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
  gInstance.compare_exchange_strong(self, nullptr);
}

TEnvManager* TEnvManager::Instance() { return gInstance.load(); }

void TEnvManager::SetAdminPath(const std::string& path) { RuntimeEnv().AdminPath = WithSlash(path); }
void TEnvManager::SetDataROPath(const std::string& path) { RuntimeEnv().DataROPath = WithSlash(path); }
void TEnvManager::SetImagesPath(const std::string& path) { fImagesPath = WithSlash(path); }
void TEnvManager::SetUserRootPath(const std::string& path) { fUserRootPath = WithSlash(path); }

void TEnvManager::SetScreenMetrics(double scale, double pixDim, double fontSizeFactor) {
  if (scale > 0) fScreenScale = scale;
  if (pixDim > 0) fScreenPixDim = pixDim;
  if (fontSizeFactor > 0) fFontSizeFactor = fontSizeFactor;
}

int TEnvManager::GetTextWidth(std::string_view text) {
  int width = 0;
  for (unsigned char c : text) {
    if (c >= 32 && c <= 126) width += kCharWidths[c - 32];
    else if (c >= 0xC0) width += kNonAsciiWidth;  // the first byte of a UTF-8 sequence; the others count 0
  }
  return width;
}

tErrorRec TEnvManager::Setup(const TEnvSetupOptions& options) {
  auto step = [&](TEnvLoadStep s) {
    if (options.OnProgress) options.OnProgress(s);
  };
  auto hook = [&](TEnvLoadStep s) {
    step(s);
    auto it = options.Steps.find(s);
    return it != options.Steps.end() && it->second ? it->second() : tErrorRec();
  };
  tErrorRec rec;

  step(lsPaths);
  TRuntimeEnv& env = RuntimeEnv();
  env.RunContext = options.RunContext;
  env.Language = options.Language;
  env.BeepSound = options.BeepSound;
  env.ReleaseDate = options.ReleaseDate;
  SetVersion(options.Version);
  SetAdminPath(options.AdminPath);
  SetDataROPath(options.DataROPath);
  if (fImagesPath.empty() && !options.DataROPath.empty()) SetImagesPath(DataROPath() + "Images");
  if (!options.WorkspaceRoot.empty()) SetUserRootPath(options.WorkspaceRoot);
  if (options.Logs) rec.CombineError(CreateLog(true));

  step(lsPreferences);
  if (options.Preferences) rec.CombineError(ReadPreferences(options));
  rec.CombineError(hook(lsAnalytics));
  step(lsTranslations);
  if (options.Texts) rec.CombineError(LoadTexts());
  rec.CombineError(hook(lsUpdateCheck));
  step(lsHiddenParams);
  if (options.HiddenParams) rec.CombineError(ReadHiddenParams());
  const tErrorRec currencies = hook(lsCurrencies);
  rec.CombineError(currencies);
  if (!currencies.HasFatalError()) {
    rec.CombineError(hook(lsCountries));
    rec.CombineError(hook(lsWorkspaceBackup));
    step(lsWorkspace);
    if (options.Workspace) {
      fWorkspaceWarnings.clear();
      rec.CombineError(CheckWorkspace(options));
      CheckReadOnlyDataFolder();
    }
    // What the workspace step reads besides the folder check (the carbon-balance definitions).
    if (auto it = options.Steps.find(lsWorkspace); it != options.Steps.end() && it->second)
      rec.CombineError(it->second());
  }
  fSetupStatus = rec;
  return rec;
}

tErrorRec TEnvManager::ReadPreferences(const TEnvSetupOptions& options) {
  if (!InitVar) InitVar = std::make_unique<TInitVar>();
  tErrorRec rec;
  if (AdminPath().empty()) {
    rec.SetError(efENVMissingAdminPath);
    return rec;
  }
  rec = InitVar->ReadIniFile(AdminPath() + "Tarvik.ini");
  if (!DataROPath().empty())
    WriteLogMsg("Databases: " + InitVar->DatabaseVersionsText(DataROPath()), "Base.EnvManager", "ReadPreferences",
                ltNorm);
  // The stored choices stand over the set-up's defaults once the user has made them.
  const TIniDocument& doc = InitVar->Document();
  if (doc.Has("System", "Language") && InitVar->Language != lgNone) RuntimeEnv().Language = InitVar->Language;
  if (doc.Has("System", "BeepSound")) RuntimeEnv().BeepSound = InitVar->BeepSound;
  if (!InitVar->WorkspaceRoot.empty() && options.WorkspaceRoot.empty()) SetUserRootPath(InitVar->WorkspaceRoot);
  return rec;
}

tErrorRec TEnvManager::ReadHiddenParams() {
  tErrorRec rec;
  const std::string path = DataROPath() + "Param.dat";
  std::error_code ec;
  // Filled apart, then published whole: threads reading the program's table never see a half-read file.
  TParams params;
  if (!DataROPath().empty() && fs::is_regular_file(path, ec)) {
    rec = params.ReadFile(path);
  } else {
    // The shipped file holds the built-in defaults: the program runs the same without it.
    WriteLogMsg("No hidden parameter file " + path + "; built-in values used", "Base.EnvManager", "ReadHiddenParams",
                ltWarn);
    params.LoadBuiltInDefaults();
  }
  if (!AdminPath().empty()) rec.CombineError(params.ReadModifFile(AdminPath() + "Param_Modif.dat"));
  SetGlobalParams(params);
  InstallGlobalParams();
  return rec;
}

tErrorRec TEnvManager::CheckWorkspace(const TEnvSetupOptions& options) {
  tErrorRec rec;
  if (!InitVar) InitVar = std::make_unique<TInitVar>();
  const std::string root = !options.WorkspaceRoot.empty() ? options.WorkspaceRoot : fUserRootPath;
  if (InitVar->DataPath.empty() && !root.empty()) InitVar->DataPath = WithSlash(root) + std::string(kUserDataRootName) + "/";
  std::error_code ec;
  if (InitVar->DataPath.empty() || !fs::is_directory(InitVar->DataPath, ec)) {
    rec.SetError(efWKS_InvalidPath);
    rec.EFileName = InitVar->DataPath;
    return rec;
  }
  // A data folder that lacks sub-folders still opens: the user is told which, and the choosers of those kinds
  // find no files until they are made again.
  TellWorkspaceProblem(CheckWorkspaceStructure(InitVar->DataPath, kWksPreferencesCheck), InitVar->DataPath);
  return rec;
}

void TEnvManager::CheckReadOnlyDataFolder() {
  if (DataROPath().empty()) return;
  const std::string dataFolder = DataROPath() + std::string(kUserDataRootName);
  std::error_code ec;
  // The read-only databases and demonstrations of this installation stand in the read-only folder itself: a data
  // folder of the read-only layout there is optional, and checked only when it is installed.
  if (!fs::is_directory(dataFolder, ec)) return;
  TellWorkspaceProblem(CheckWorkspaceStructure(dataFolder, kWksReadOnlyStartCheck), dataFolder);
}

void TEnvManager::TellWorkspaceProblem(const std::string& aProblem, const std::string& aFolder) {
  if (aProblem.empty()) return;
  const std::string text = aProblem + "\r\n" + aFolder;
  fWorkspaceWarnings.push_back(text);
  WriteLogMsg(text, "Base.EnvManager", "CheckWorkspace", ltWarn);
  MessageBoxSafe(text, T("Warning", toCapital), kMbIconWarning);
}

void TEnvManager::StartThread() { InitThreadGlobalVarsFromMain(); }

void TEnvManager::EndThread() {
  // Never the main thread's settings: they are the source of every worker's copy.
  if (&ThreadGlobalVars() != &MainGlobalVars()) ThreadGlobalVars() = TGlobalVars();
  std::vector<std::function<void()>> hooks;
  {
    TExitHooks& h = ExitHooks();
    std::lock_guard<std::mutex> lock(h.Lock);
    for (auto& [id, f] : h.Hooks) hooks.push_back(f);
  }
  for (auto& f : hooks) f();
}

int TEnvManager::AddThreadExitHook(std::function<void()> hook) {
  TExitHooks& h = ExitHooks();
  std::lock_guard<std::mutex> lock(h.Lock);
  const int id = h.NextId++;
  h.Hooks.emplace_back(id, std::move(hook));
  return id;
}

void TEnvManager::RemoveThreadExitHook(int id) {
  TExitHooks& h = ExitHooks();
  std::lock_guard<std::mutex> lock(h.Lock);
  std::erase_if(h.Hooks, [id](const auto& e) { return e.first == id; });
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
  if (texts->PassPhrase().empty()) texts->SetPassPhrase(TextsPassPhrase(InitVar.get()));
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

TEnvLoadingThread::TEnvLoadingThread(TEnvManager& aEnv, TEnvSetupOptions aOptions)
    : fLoad([&aEnv, options = std::move(aOptions)] { return aEnv.Setup(options); }) {}

TEnvLoadingThread::TEnvLoadingThread(std::function<tErrorRec()> aLoad) : fLoad(std::move(aLoad)) {}

TEnvLoadingThread::~TEnvLoadingThread() { WaitFor(); }

void TEnvLoadingThread::Execute() {
  fStatus = fLoad ? fLoad() : tErrorRec();
  TGlobalVars loaded;
  loaded.CopyInst(ThreadGlobalVars());
  SyncWithVCL([&loaded] { MainGlobalVars().CopyInst(loaded); });
}

void TEnvManager::EnableTimeLog() { SetLogTimeEnabled(true); }
void TEnvManager::DisableTimeLog() { SetLogTimeEnabled(false); }

void TEnvManager::SetLogMode(int mode) { tarvik::SetLogMode(mode); }

}  // namespace tarvik
