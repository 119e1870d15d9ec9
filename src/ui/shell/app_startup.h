#pragma once
// The start-up of the desktop program that needs no window: the classes of the stored objects registered, the
// folders resolved and the texts loaded (on a worker under the splash), and the marks of a running session: one
// program at a time per user, and a flag that tells the next start that the last one did not end cleanly.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <QString>

#include "base/environment/env_manager.h"
#include "ui/framework/app_state.h"
#include "util/core/error_rec.h"

class QLockFile;
class QSplashScreen;
class QWidget;

namespace tarvik::ui {

class TMainWindow;
class TWorkspaceForm;

// The options that only print, answered from the arguments before any window exists: "--help" (or "-h") prints
// the usage on aOut, "--version" (or "-V") the program's name and version; both answer 0. Anything else answers
// -1: the program starts. Needing no display, they work where none is, and they leave no session marks.
int AnswerPrintingOption(int argc, const char* const* argv, std::ostream& aOut);
// The usage of the desktop program.
void PrintDesktopUsage(std::ostream& aOut);

// The program's environment manager, made on the main thread on the first call (call it there before any worker).
TEnvManager& DesktopEnvManager();

// The object classes registered, then the environment set up in its order (folders, preferences, texts, hidden
// parameters, the user data folder), aOnStep told before each step; may run on a worker. Safe to call more than
// once: later calls answer the first one's status (see SetupOutcome).
tErrorRec LoadEnvironment(const std::function<void(TEnvLoadStep)>& aOnStep = {});
// The preferences read given to the main thread (number format, units); on the main thread after the loading.
void ApplyPreferences();
// The splash screen's words for a step.
QString EnvironmentStepText(TEnvLoadStep aStep);

// What the desktop does with the set-up's status before its home window; true: the home window follows.
// A data folder that is not found (the preferences name one since removed, or on a drive that is not there) runs
// the user-folder wizard: the workspace dialog, told which folder is missing and offering the usual place, where
// the user switches to a folder that holds a data folder or makes a new one; the home window follows once a data
// folder is in use, and closing the wizard without one ends the program. A file-access status names the file that
// could not be opened, any other failure is a fatal message; both end the program. aTell says why (default: a
// box); aWhileOpen, when given, drives the wizard shown without its own event loop (the tests).
bool AnswerSetupStatus(const tErrorRec& aStatus, const std::function<void(const QString&)>& aTell = {},
                       const std::function<void(TWorkspaceForm&)>& aWhileOpen = {});

// The folder of the program's own files ("UIPrefs.ini", the recent projects, the session flag).
QString AdminFolder();

// One program at a time: holds the lock while it lives; Acquired() is false when another one runs.
class TSingleInstance {
 public:
  explicit TSingleInstance(const QString& aLockPath);
  ~TSingleInstance();
  bool Acquired() const { return fAcquired; }

 private:
  std::unique_ptr<QLockFile> fLock;
  bool fAcquired = false;
};

// The session flag: written at start, removed at a clean end; found at start, it means the last session broke off.
// A flag of no path (a second program, whose running first one holds the flag) finds nothing and writes nothing.
class TCrashFlag {
 public:
  explicit TCrashFlag(const QString& aPath);
  // Whether the last session ended without removing its flag; then writes this session's flag.
  bool Start();
  void CleanEnd();

 private:
  QString fPath;
};

// The session flag of the program holding aInstance, in aAdminFolder; none for a second program started while the
// first runs: the first one's flag tells of no broken session, and the second must neither read it as one nor
// remove it at its own end.
QString SessionFlagPath(const TSingleInstance& aInstance, const QString& aAdminFolder);

// The user data folder, the crash flag, whether the last session broke off: ui/framework/app_state.h.
// The start of a session: writes its flag (bFlag.Start). When the last session's flag was still there, this session
// knows the last one broke off (LastSessionBrokeOff) and keeps the automatic saves; this session's crash flag
// stays clear. Answers whether the last session broke off.
bool StartSession(TCrashFlag& bFlag);
// Tells the user, once, over aParent, that the last session broke off and what was kept of it.
void TellLastSessionBrokeOff(QWidget* aParent);
// The desktop program's session begun, once its environment is loaded: StartSession on bFlag, then the temporary
// files and work folders that writers killed in an earlier session (or another program's) left in the user data
// folder aDataFolder and its folders (Projects, Meteo...) removed: only the program's own, of a writer that is gone
// (RemoveStaleSaveTemporaries), so that a file another running program is writing stays. Answers whether the last
// session broke off.
bool BeginDesktopSession(TCrashFlag& bFlag, const QString& aDataFolder);
// The home window shown at start (aSplash, when there is one, closed over it); a session begun after one that broke
// off (LastSessionBrokeOff) says so in the window's log, and the user is told once, over the window.
void ShowHomeWindow(TMainWindow& aWindow, QSplashScreen* aSplash);
// Sets the flag when the program is about to end on an exception nobody caught.
void InstallCrashHandler();

// A request to end from outside the program (SIGTERM: `kill`, the session or the system shutting down; SIGINT:
// Ctrl+C in the terminal; SIGHUP: the terminal closed) is no crash: from this call on, it ends every event loop
// of the main thread, without a question and without saving anything, so that the program goes through its
// normal end (the session flag removed) and the next start warns of nothing. Call it once, after the application
// object exists. A request that comes before the main event loop runs is kept: EndRequested() then says the
// program should not start it.
void InstallEndRequestHandler();
// The signal of the request to end met so far, 0 when none.
int EndRequested();

// At a normal end: removes the automatic saves ("__auto__*") of aShadingsFolder, unless aAfterCrash. Returns how
// many files went.
int RemoveAutoSaves(const QString& aShadingsFolder, bool aAfterCrash);

}  // namespace tarvik::ui
