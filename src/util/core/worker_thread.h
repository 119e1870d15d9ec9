#pragma once
// The base of every long computation run on a worker thread. It gives three things:
// - a progress protocol: the computation reports a fraction and a message (or two of each); at most once per sync
//   interval the report is handed to the handlers on the main thread, and their answer (continue or abort) comes
//   back as the report's result; the computation stops after its current step when the answer is prsAbort;
// - boxes and dialogs raised on the worker are shown by the main thread while the worker waits (util/ui_bridge.h);
// - per-thread settings: the worker starts with its own copy of the main thread's settings (util/global_vars.h).
//
// A worker is created, given its handlers, sync interval and procedures, then started with Start(). The owner
// waits for it with WaitFor() (on the main thread this keeps running the calls the worker hands over).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "util/core/method_ref.h"
#include "util/core/ui_bridge.h"

namespace tarvik {

class TGlobalVars;

enum TProgressState : uint8_t { prsContinue = 0, prsAbort = 1 };

using TProgressEvent = TMethodRef<TProgressState(double aProgressFraction, const std::string& aMessage)>;
using TDoubleProgressEvent = TMethodRef<TProgressState(double aProgressFraction, double aProgressFraction2,
                                                       const std::string& aMessage, const std::string& aMessage2)>;
using TProgressEventList = std::vector<TProgressEvent>;
using TDoubleProgressEventList = std::vector<TDoubleProgressEvent>;

// Append unless the list holds the same handler (same object and code); an empty handler is not added.
void AddProgressHandler(TProgressEventList& list, const TProgressEvent& handler);
void AddDoubleProgressHandler(TDoubleProgressEventList& list, const TDoubleProgressEvent& handler);
// Remove the handler when the list (may be null) holds it.
void RemoveProgressHandler(TProgressEventList* list, const TProgressEvent& handler);
void RemoveDoubleProgressHandler(TDoubleProgressEventList* list, const TDoubleProgressEvent& handler);
// Calls every handler of a copy of the list (so handlers may change the list), all of them even after an abort
// answer; prsAbort when at least one answered so. A null list or an empty handler counts as prsContinue.
TProgressState CallProgressHandlers(const TProgressEventList* list, double fraction, const std::string& message);
TProgressState CallDoubleProgressHandlers(const TDoubleProgressEventList* list, double fraction, double fraction2,
                                          const std::string& message, const std::string& message2);

class TTarvikThread {
 public:
  using TThreadProc = std::function<void(TTarvikThread&)>;

  TTarvikThread();
  // A worker whose body is the given procedure (for workers without a class of their own).
  explicit TTarvikThread(TThreadProc body);
  // Asks the thread to terminate and waits for it. Derived classes wait in their own destructor (WaitFor), so
  // that the body never runs on a half-destroyed object.
  virtual ~TTarvikThread();
  TTarvikThread(const TTarvikThread&) = delete;
  TTarvikThread& operator=(const TTarvikThread&) = delete;

  // Starts the thread (once).
  void Start();
  // Waits for the end of the thread. On the main thread, runs the handed-over calls meanwhile.
  void WaitFor();
  bool Finished() const { return fFinished.load(); }

  // Drops the handlers and the finalize procedure (not the abort procedure), clears the calling thread's
  // CurrentWorkerThread and sets the terminate request.
  void Terminate();
  bool Terminated() const { return fTerminated.load(); }

  // Reports progress (on the worker). Returns the answer of the last synchronised report (prsContinue before
  // any); the first abort answer calls the abort procedure once and terminates the thread.
  TProgressState UpdateProgress(double aProgressFraction, const std::string& aMessage);
  TProgressState UpdateDoubleProgress(double aProgressFraction, double aProgressFraction2, const std::string& aMessage,
                                      const std::string& aMessage2);

  void SetProgressHandler(const TProgressEvent& aNewProgHandler);
  void SetDoubleProgressHandler(const TDoubleProgressEvent& aNewDblProgHandler);
  void RemoveProgressHandler(const TProgressEvent& handler);
  void RemoveDoubleProgressHandler(const TDoubleProgressEvent& handler);

  // Minimum milliseconds between two synchronised reports; values outside 1..99999 are ignored. 0 at creation.
  void SetSyncInterval(uint64_t milliseconds);
  uint64_t SyncInterval() const { return fSyncInterval.load(); }

  void SetOnFinalize(TThreadProc proc);
  void SetOnAbort(TThreadProc proc);
  // Runs on the main thread when the thread ends (the thread's end event).
  void SetOnTerminate(TThreadProc proc);
  // Calls the finalize procedure when set.
  void DoFinalize();

  bool Aborted() const { return fAborted.load(); }
  bool Failed() const { return fFailed.load(); }
  void SetFailed(bool failed) { fFailed = failed; }

  double ProgressFraction() const { return fProgressFraction; }
  const std::string& ProgressMessage() const { return fProgressMessage; }

  // Runs the method on the main thread and waits for it.
  void SyncWithVCL(const std::function<void()>& aMethod) { RunOnMainThread(aMethod); }

  // Box and dialog requests, shown by the main thread (directly when called on it).
  static int MessageBoxD(const std::string& aText, const std::string& aTitle, uint16_t aStyle);
  static int MessageDlgD(const std::string& aText, TMsgDlgType aType, TMsgDlgButtons aButtons,
                         int aDefaultButton = kNoDefaultButton, const std::vector<std::string>& aCaptions = {});
  // Logs the milliseconds (ltConsole, class "TTarvikThread", method "Sleep"), then suspends the calling thread.
  static void Sleep(uint32_t milliseconds);

 protected:
  // The worker's body. The thread is prepared before it runs (own settings, progress state reset).
  virtual void Execute();
  // Runs last on the worker: releases the thread's settings, then runs the end event on the main thread.
  virtual void DoTerminate();

 private:
  void Run();
  void MainThreadProgress();

  TThreadProc fBody;
  std::unique_ptr<TGlobalVars> fStartVars;  // the main thread's settings when it started this worker
  std::thread fThread;
  std::atomic<bool> fStarted{false};
  std::atomic<bool> fFinished{false};
  std::atomic<bool> fTerminated{false};

  std::mutex fHandlersMutex;  // the owner may change handlers and procedures while the worker runs
  TProgressEventList fOnProgressEvents;
  TDoubleProgressEventList fOnDoubleProgressEvents;
  TThreadProc fOnFinalize;
  TThreadProc fOnAbort;
  TThreadProc fOnTerminate;

  // Written by the worker, read by the main-thread part while the worker waits for it.
  double fProgressFraction = 0;
  double fProgressFraction2 = 0;
  std::string fProgressMessage;
  std::string fProgressMessage2;
  std::atomic<TProgressState> fProgressState{prsContinue};
  uint64_t fLastTime = 0;
  std::atomic<uint64_t> fSyncInterval{0};
  std::atomic<bool> fAborted{false};
  std::atomic<bool> fFailed{false};
};

// The worker running on the calling thread; null on the main thread and on threads of other kinds.
TTarvikThread* CurrentWorkerThread();

}  // namespace tarvik
