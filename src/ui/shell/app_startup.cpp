#include "ui/shell/app_startup.h"
#include "ui/shell/crash_report_form.h"
#include "ui/shell/workspace_form.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <ostream>
#include <string_view>
#include <vector>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QSplashScreen>
#include <QSocketNotifier>

#include "base/databases/database_lists.h"
#include "base/environment/app_version.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/currencies.h"
#include "tools/registry/stored_classes.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/system_font_info.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shell/main_window.h"
#include "util/core/error_rec.h"
#include "util/core/log.h"
#include "util/files/file_utils.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/core/texts.h"
#include "tarvik/build_info.h"

namespace tarvik::ui {

void PrintDesktopUsage(std::ostream& aOut) {
  aOut << "Usage: tarvik [PROJECT.PRJ]\n"
       << "       tarvik --screenshot NAME FILE.png   draw one window into a picture (--screenshot list names them)\n"
       << "       tarvik --help | --version\n"
       << "\n"
       << "Opens the desktop program, with PROJECT.PRJ when given. TARVIK_HOME, when set, holds the administration\n"
       << "folder and the workspace. The headless commands are tarvik-cli's.\n";
}

int AnswerPrintingOption(int argc, const char* const* argv, std::ostream& aOut) {
  if (argc < 2 || argv[1] == nullptr) return -1;
  const std::string_view option = argv[1];
  if (option == "--version" || option == "-V") {
    aOut << "tarvik " << build_info::kVersion << "\n";
    return 0;
  }
  if (option == "--help" || option == "-h") {
    aOut << "tarvik " << build_info::kVersion << " - photovoltaic system design and simulation\n\n";
    PrintDesktopUsage(aOut);
    return 0;
  }
  return -1;
}

TEnvManager& DesktopEnvManager() {
  // Made on the main thread (its settings are the source of every worker's copy), first thing at start-up.
  static TEnvManager manager;
  return manager;
}

tErrorRec LoadEnvironment(const std::function<void(TEnvLoadStep)>& aOnStep) {
  static std::mutex lock;
  static bool loaded = false;
  static tErrorRec status;
  const std::lock_guard guard(lock);
  if (loaded) return status;
  loaded = true;
  RegisterStoredClasses();
  // The version written into every saved file: a file of version 0.0.0 would be read back as an older format.
  SetRuntimeVersion(kAppVersion);
  const TTarvikFolders folders = ResolveSystemFolders();
  if (ObjPVTypeDataRoot().empty()) SetObjPVTypeDataRoot(folders.DataPath);
  // The user data folder is made with its sub-folders where the program looks for it: the first start needs no
  // wizard.
  std::error_code ec;
  if (!folders.DataPath.empty()) CreateWorkspaceFolders(folders.DataPath, true);
  TEnvSetupOptions options;
  options.RunContext = rcGUI;
  options.AdminPath = folders.AdminPath;
  options.DataROPath = folders.DataROPath;
  options.WorkspaceRoot = folders.WorkspaceRoot;
  options.OnProgress = aOnStep;
  // The program-wide currency list, right after the hidden parameters; a fatal error stops the loading there.
  const std::string userOther = folders.DataPath.empty() ? std::string() : AddChemin(folders.DataPath, "Other");
  options.Steps[lsCurrencies] = [userOther, dataRO = folders.DataROPath] {
    const std::lock_guard currencies(ProgramCurrenciesLock());
    return TCurrencies::Init(ProgramCurrencies(), userOther, dataRO);
  };
  options.Steps[lsWorkspace] = [dataRO = folders.DataROPath] {
    // Only the carbon balance needs these tables: a start-up does not stop for them, the log keeps why they are
    // missing and the carbon balance tells it again when it is asked for.
    if (const tErrorRec rec = TCarbonBalance::ReadDefinitions(dataRO); rec.NotEmpty())
      WriteLogMsg(rec.EMessage, "AppStartup", "LoadEnvironment", ltWarn);
    return tErrorRec();
  };
  if (!options.AdminPath.empty()) std::filesystem::create_directories(options.AdminPath, ec);
  status = DesktopEnvManager().Setup(options);
  // The shared database lists of the workspace, empty: the first chooser of a kind fills its list.
  if (!status.HasFatalError()) CreateDatabaseLists();
  return status;
}

void ApplyPreferences() {
  if (InitVar) InitVar->ApplyToRuntime();
}

QString EnvironmentStepText(TEnvLoadStep aStep) {
  static const char* const kKeys[] = {"UiLoadPaths",       "UiLoadPreferences", "UiLoadStatistics", "UiLoadTexts",
                                      "UiLoadUpdateCheck", "UiLoadParameters",  "UiLoadCurrencies", "UiLoadCountries",
                                      "UiLoadBackup",      "UiLoadWorkspace"};
  const size_t i = static_cast<size_t>(aStep);
  return i < std::size(kKeys) ? QString::fromStdString(T(kKeys[i])) : QString();
}

bool AnswerSetupStatus(const tErrorRec& aStatus, const std::function<void(const QString&)>& aTell,
                       const std::function<void(TWorkspaceForm&)>& aWhileOpen) {
  const auto tell = [&aTell](const QString& aText) {
    if (aTell) aTell(aText);
    else QMessageBox::critical(nullptr, QStringLiteral("Tarvik"), aText);
  };
  const QString file = aStatus.EFileName.empty() ? QString() : QString::fromStdString(aStatus.EFileName);
  switch (SetupOutcome(aStatus)) {
    case soHome: return true;
    case soFileAccess:
      tell(UiText("UiStartFileAccess") + QLatin1Char(' ') + QString::fromStdString(aStatus.FullMessage(0)) +
           (file.isEmpty() ? QString() : QStringLiteral(" (") + file + QLatin1Char(')')));
      return false;
    case soFatal:
      tell(UiText("UiStartFailed") + QLatin1Char(' ') + QString::fromStdString(aStatus.FullMessage(0)) +
           (file.isEmpty() ? QString() : QStringLiteral(" (") + file + QLatin1Char(')')));
      return false;
    case soUserFolder: break;
  }
  WriteLogMsg("User data folder not found: " + aStatus.EFileName, "AppStartup", "AnswerSetupStatus", ltWarn);
  const auto inUse = [] {
    std::error_code ec;
    return InitVar != nullptr && !InitVar->DataPath.empty() && std::filesystem::is_directory(InitVar->DataPath, ec);
  };
  {
    TWorkspaceForm wizard(nullptr);
    wizard.setWindowTitle(UiText("UiUserFolderWizard"));
    wizard.StateLabel()->setText(UiText("UiUserFolderMissing") + QLatin1Char(' ') +
                                 QDir::toNativeSeparators(file) + QLatin1Char('\n') + UiText("UiUserFolderChoose"));
    // The usual place is offered: "Create" there makes the data folder the program would have made at a first start.
    wizard.FolderEdit()->setText(QDir::toNativeSeparators(QString::fromStdString(ResolveSystemFolders().WorkspaceRoot)));
    // A switch ends the wizard: the data folder is in use and the home window follows.
    wizard.AfterSwitch = [&wizard](const QString&) { wizard.done(mrOk); };
    if (aWhileOpen) {
      wizard.show();
      aWhileOpen(wizard);
    } else {
      wizard.Execute();
    }
  }
  if (inUse()) return true;
  tell(UiText("UiUserFolderNone"));
  return false;
}

QString AdminFolder() {
  const QString dir = QString::fromStdString(ResolveSystemFolders().AdminPath);
  QDir().mkpath(dir);
  return dir;
}

TSingleInstance::TSingleInstance(const QString& aLockPath) : fLock(std::make_unique<QLockFile>(aLockPath)) {
  fLock->setStaleLockTime(0);  // a lock left by a crashed program is taken over (its process is gone)
  fAcquired = fLock->tryLock(100);
}

TSingleInstance::~TSingleInstance() {
  if (fAcquired) fLock->unlock();
}

TCrashFlag::TCrashFlag(const QString& aPath) : fPath(aPath) {}

QString SessionFlagPath(const TSingleInstance& aInstance, const QString& aAdminFolder) {
  return aInstance.Acquired() ? QDir(aAdminFolder).filePath(QStringLiteral("Running.flag")) : QString();
}

bool TCrashFlag::Start() {
  if (fPath.isEmpty()) return false;
  const bool brokeOff = QFile::exists(fPath);
  QFile f(fPath);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("running\n");
  return brokeOff;
}

void TCrashFlag::CleanEnd() {
  if (!fPath.isEmpty()) QFile::remove(fPath);
}

namespace {
std::terminate_handler gPreviousTerminate = nullptr;
}  // namespace

bool StartSession(TCrashFlag& bFlag) {
  // The end of the last session is no error of this one: the dialogs of this session have nothing to ask about it.
  const bool brokeOff = bFlag.Start();
  if (brokeOff) SetLastSessionBrokeOff();
  return brokeOff;
}

void TellLastSessionBrokeOff(QWidget* aParent) {
  UiMessages().Tell(aParent, UiText("UiLastSessionBrokeOff"), QStringLiteral("Tarvik"), mtWarning);
}

bool BeginDesktopSession(TCrashFlag& bFlag, const QString& aDataFolder) {
  const bool brokeOff = StartSession(bFlag);
  // A save, a picture or a report killed half-way leaves its temporary file or work folder beside its target: those
  // of the user's folders go at the start, even where nothing is written again.
  if (!aDataFolder.isEmpty()) {
    // Every folder projects are written to: the data folder and all its folders (a project kept in
    // Projects/Mine/), and the folders of the recent projects kept elsewhere.
    const std::filesystem::path data = aDataFolder.toStdString();
    std::vector<std::string> folders{data.string()};
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
      if (it.depth() > 8 || it->is_symlink(ec)) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_directory(ec)) folders.push_back(it->path().string());
    }
    if (InitVar)
      for (const TRecentProject& r : InitVar->RecentProjects) {
        const std::filesystem::path f(r.FileName);
        if (f.is_absolute() && f.has_parent_path()) folders.push_back(f.parent_path().string());
      }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    int removed = 0;
    for (const std::string& f : folders) removed += RemoveStaleSaveTemporaries(f);
    if (removed > 0)
      WriteLogMsg(std::to_string(removed) + " temporaries of interrupted saves removed at start", "TApplication",
                  "BeginDesktopSession", ltNorm);
  }
  return brokeOff;
}

void ShowHomeWindow(TMainWindow& aWindow, QSplashScreen* aSplash) {
  if (LastSessionBrokeOff()) {
    aWindow.Log(QStringLiteral("The last session did not end normally."));
    std::cerr << "tarvik: the last session did not end normally\n";
  }
  aWindow.show();
  // The log tells the font and the resolution the user's windows are drawn with.
  GetSystemFontInfo(&aWindow);
  if (aSplash != nullptr) aSplash->finish(&aWindow);
  if (LastSessionBrokeOff()) TellLastSessionBrokeOff(&aWindow);
}

void InstallCrashHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Every dialog created after an unexpected error asks whether to go on.
    AfterCrashHooks().CrashReported = &CrashReported;
    // The crash report's texts exist from now on, and follow the language of the dialogs.
    CreateCrashReportSettings();
    AfterCrashHooks().RefreshCrashReportTexts = &RefreshCrashReportTexts;
    gPreviousTerminate = std::set_terminate([] {
      SetCrashReported();
      if (gPreviousTerminate != nullptr) gPreviousTerminate();
      std::abort();
    });
  });
}

namespace {
// The signal handler only writes the signal's number into a socket pair; the main thread reads it from its event
// loop, where ending the loops is safe.
int gEndRequestPipe[2] = {-1, -1};
std::atomic<int> gEndRequest{0};

extern "C" void OnEndRequestSignal(int aSignal) {
  const int saved = errno;
  const char n = static_cast<char>(aSignal);
  if (gEndRequestPipe[1] >= 0) (void)!::write(gEndRequestPipe[1], &n, 1);
  errno = saved;
}
}  // namespace

int EndRequested() { return gEndRequest.load(); }

void InstallEndRequestHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (QCoreApplication::instance() == nullptr) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gEndRequestPipe) != 0) return;
    ::fcntl(gEndRequestPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(gEndRequestPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
      char n = 0;
      if (::read(gEndRequestPipe[0], &n, 1) != 1) return;
      if (gEndRequest.load() != 0) return;
      gEndRequest.store(n);
      WriteLogMsg("end requested by signal " + std::to_string(static_cast<int>(n)), "TApplication", "EndRequest",
                  ltNorm);
      // Every loop of the main thread ends, the open dialogs' too, and none starts again: the main window is not
      // closed (its close would ask about unsaved changes, which nobody is there to answer).
      QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = &OnEndRequestSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
  });
}

int RemoveAutoSaves(const QString& aShadingsFolder, bool aAfterCrash) {
  if (aAfterCrash || aShadingsFolder.isEmpty()) return 0;
  int removed = 0;
  QDir dir(aShadingsFolder);
  for (const QString& name : dir.entryList({QStringLiteral("__auto__*")}, QDir::Files))
    removed += dir.remove(name) ? 1 : 0;
  return removed;
}

}  // namespace tarvik::ui
