/*
 * Runs a computation on its own thread and carries its progress reports, end event and failures
 * back to its owner. Start launches Run, which prepares the thread's settings and state, calls
 * Execute, then DoTerminate, and finally marks the worker finished. Reports travel from
 * UpdateProgress through MainThreadProgress to the handlers, and the answer returns through
 * fProgressState and fAborted. Handlers and procedures are copied under fHandlersMutex and called
 * after it is released, so they may call the setters themselves. A main-thread owner must wait
 * with WaitFor, because a blocked main thread could not serve the calls the worker hands over.
 */
#include "util/core/worker_thread.h"

#include <algorithm>
#include <exception>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"

namespace tarvik {

namespace {

// One pointer per thread: Run sets it for the worker's lifetime, and Terminate clears it for
// whichever thread calls it.
thread_local TTarvikThread* tlsCurrentWorker = nullptr;

template <class List, class Handler>
void AddUnique(List& list, const Handler& handler) {
  if (!handler) return;
  if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

template <class List, class Handler>
void RemoveOne(List* list, const Handler& handler) {
  if (list == nullptr) return;
  auto it = std::find(list->begin(), list->end(), handler);
  if (it != list->end()) list->erase(it);
}

}  // namespace

TTarvikThread* CurrentWorkerThread() { return tlsCurrentWorker; }

void AddProgressHandler(TProgressEventList& list, const TProgressEvent& handler) { AddUnique(list, handler); }
void AddDoubleProgressHandler(TDoubleProgressEventList& list, const TDoubleProgressEvent& handler) {
  AddUnique(list, handler);
}
void RemoveProgressHandler(TProgressEventList* list, const TProgressEvent& handler) { RemoveOne(list, handler); }
void RemoveDoubleProgressHandler(TDoubleProgressEventList* list, const TDoubleProgressEvent& handler) {
  RemoveOne(list, handler);
}

TProgressState CallProgressHandlers(const TProgressEventList* list, double fraction, const std::string& message) {
  if (list == nullptr) return prsContinue;
  const TProgressEventList copy = *list;
  // An abort answer sticks: a later handler answering prsContinue does not undo it.
  TProgressState result = prsContinue;
  for (const auto& h : copy)
    if (h && h(fraction, message) == prsAbort) result = prsAbort;
  return result;
}

TProgressState CallDoubleProgressHandlers(const TDoubleProgressEventList* list, double fraction, double fraction2,
                                          const std::string& message, const std::string& message2) {
  if (list == nullptr) return prsContinue;
  const TDoubleProgressEventList copy = *list;
  TProgressState result = prsContinue;
  for (const auto& h : copy)
    if (h && h(fraction, fraction2, message, message2) == prsAbort) result = prsAbort;
  return result;
}

TTarvikThread::TTarvikThread() = default;
TTarvikThread::TTarvikThread(TThreadProc body) : fBody(std::move(body)) {}

TTarvikThread::~TTarvikThread() {
  // Not joinable means never started or already waited for. Terminate only records the request, so
  // the wait lasts until the body returns by itself.
  if (fThread.joinable()) {
    Terminate();
    WaitFor();
  }
}

void TTarvikThread::Start() {
  // The exchange tests and sets in one atomic step, so two simultaneous calls start one thread.
  // The flag is not reset, so a finished worker cannot be started again.
  if (fStarted.exchange(true)) return;
  // The main thread goes on reading and writing its own settings as soon as the worker runs: a worker it starts is
  // given its copy here, on the main thread, and never reads the main thread's object while that thread writes it.
  // A worker started by another thread copies the main thread's settings itself when it begins.
  if (IsMainThread()) fStartVars = std::make_unique<TGlobalVars>(MainGlobalVars());
  fThread = std::thread([this] { Run(); });
}

void TTarvikThread::WaitFor() {
  if (!fThread.joinable()) return;
  if (fThread.get_id() == std::this_thread::get_id()) return;  // a worker never waits for itself
  if (IsMainThread()) {
    // The worker may be waiting for a call handed to the main thread: keep running them until it ends.
    while (!fFinished.load()) {
      ProcessMainThreadCalls();
      // The limited wait makes the loop look at fFinished again even if no call arrives.
      if (!fFinished.load()) WaitForMainThreadCalls(20);
    }
    // One more pass serves calls queued between the last pass and the moment fFinished was seen.
    ProcessMainThreadCalls();
  }
  fThread.join();
}

// The order matters: settings are in place and the previous progress state is cleared before
// Execute can read either.
void TTarvikThread::Run() {
  // The thread's own settings, copied from the main thread's; nothing is shared afterwards.
  if (fStartVars) {
    ThreadGlobalVars().CopyInst(*fStartVars);
    fStartVars.reset();
  } else {
    InitThreadGlobalVarsFromMain();
  }
  tlsCurrentWorker = this;
  fProgressFraction = fProgressFraction2 = 0;
  fProgressMessage.clear();
  fProgressMessage2.clear();
  fAborted = false;
  fFailed = false;
  // The first interval counts from here, so a report made immediately after the start is not
  // necessarily handed over.
  fLastTime = TickCount64();
  try {
    Execute();
  } catch (const std::exception& e) {
    // An exception leaving a std::thread function would end the whole program. Caught here, it
    // becomes the Failed flag and a log entry, and the end event still runs.
    fFailed = true;
    WriteLogMsg(e.what(), "TTarvikThread", "Execute", ltErr);
  } catch (...) {
    fFailed = true;
    WriteLogMsg("Unknown error", "TTarvikThread", "Execute", ltErr);
  }
  // The end event must be handed over before fFinished is set, since a main thread in WaitFor
  // stops its serving loop once it sees that flag.
  DoTerminate();
  tlsCurrentWorker = nullptr;
  fFinished = true;
  // Lets a main thread sleeping in WaitFor notice the end without sitting out its timeout.
  WakeMainThreadWaiters();
}

void TTarvikThread::Execute() {
  if (fBody) fBody(*this);
}

void TTarvikThread::DoTerminate() {
  // The thread's settings are its own thread-local object: a worker thread ends with it, so nothing to release.
  TThreadProc onTerminate;
  {
    std::lock_guard lock(fHandlersMutex);
    onTerminate = fOnTerminate;
  }
  // Capturing the local by reference works because RunOnMainThread returns only after the call has
  // run.
  if (onTerminate) RunOnMainThread([&] { onTerminate(*this); });
}

// May be called by the owner or by the worker itself. The end procedure stays set, so DoTerminate
// still runs it after a terminate request.
void TTarvikThread::Terminate() {
  {
    std::lock_guard lock(fHandlersMutex);
    fOnProgressEvents.clear();
    fOnDoubleProgressEvents.clear();
    fOnFinalize = nullptr;
  }
  // The calling thread runs no worker's computation from here on (the worker itself after an abort answer).
  tlsCurrentWorker = nullptr;
  fTerminated = true;
}

void TTarvikThread::MainThreadProgress() {
  // Leaving here keeps the last fProgressState, so after an abort the body goes on receiving
  // prsAbort from each report.
  if (Terminated()) return;
  TProgressEventList single;
  TDoubleProgressEventList dbl;
  {
    std::lock_guard lock(fHandlersMutex);
    single = fOnProgressEvents;
    dbl = fOnDoubleProgressEvents;
  }
  TProgressState state = prsContinue;
  fProgressState = prsContinue;
  if (!single.empty()) {
    state = CallProgressHandlers(&single, fProgressFraction, fProgressMessage);
    fProgressState = state;
    fAborted = state == prsAbort;
  }
  // With handlers in both lists the double handlers' answer decides.
  if (!dbl.empty()) {
    state =
        CallDoubleProgressHandlers(&dbl, fProgressFraction, fProgressFraction2, fProgressMessage, fProgressMessage2);
    fProgressState = state;
    fAborted = state == prsAbort;
  }
}

TProgressState TTarvikThread::UpdateProgress(double aProgressFraction, const std::string& aMessage) {
  // Remembered before the handlers can run, to tell a fresh abort from an earlier one. Only the
  // change from false to true reaches the abort procedure below.
  const bool wasAborted = fAborted.load();
  fProgressFraction = aProgressFraction;
  fProgressMessage = aMessage;
  const uint64_t now = TickCount64();
  // The gap must exceed the interval: with 100, a report 100 ms after the last one is only stored,
  // and one after 101 ms is handed over.
  if (now - fLastTime > fSyncInterval.load()) {
    // Taken before the handlers run, so the time they use counts towards the next interval.
    fLastTime = now;
    SyncWithVCL([this] { MainThreadProgress(); });
  }
  if (!fAborted.load() || wasAborted) return fProgressState.load();
  TThreadProc onAbort;
  {
    std::lock_guard lock(fHandlersMutex);
    onAbort = fOnAbort;
  }
  if (onAbort) onAbort(*this);
  Terminate();
  return fProgressState.load();
}

TProgressState TTarvikThread::UpdateDoubleProgress(double aProgressFraction, double aProgressFraction2,
                                                   const std::string& aMessage, const std::string& aMessage2) {
  // The second pair must be stored first, because UpdateProgress may hand the report over at once.
  fProgressFraction2 = aProgressFraction2;
  fProgressMessage2 = aMessage2;
  return UpdateProgress(aProgressFraction, aMessage);
}

void TTarvikThread::SetProgressHandler(const TProgressEvent& aNewProgHandler) {
  std::lock_guard lock(fHandlersMutex);
  AddUnique(fOnProgressEvents, aNewProgHandler);
}

void TTarvikThread::SetDoubleProgressHandler(const TDoubleProgressEvent& aNewDblProgHandler) {
  std::lock_guard lock(fHandlersMutex);
  AddUnique(fOnDoubleProgressEvents, aNewDblProgHandler);
}

void TTarvikThread::RemoveProgressHandler(const TProgressEvent& handler) {
  std::lock_guard lock(fHandlersMutex);
  RemoveOne(&fOnProgressEvents, handler);
}

void TTarvikThread::RemoveDoubleProgressHandler(const TDoubleProgressEvent& handler) {
  std::lock_guard lock(fHandlersMutex);
  RemoveOne(&fOnDoubleProgressEvents, handler);
}

void TTarvikThread::SetSyncInterval(uint64_t milliseconds) {
  // Since 0 is refused, the initial "no minimum" setting cannot be restored once another interval
  // is set.
  if (milliseconds >= 1 && milliseconds <= 99999) fSyncInterval = milliseconds;
}

void TTarvikThread::SetOnFinalize(TThreadProc proc) {
  std::lock_guard lock(fHandlersMutex);
  fOnFinalize = std::move(proc);
}

void TTarvikThread::SetOnAbort(TThreadProc proc) {
  std::lock_guard lock(fHandlersMutex);
  fOnAbort = std::move(proc);
}

void TTarvikThread::SetOnTerminate(TThreadProc proc) {
  std::lock_guard lock(fHandlersMutex);
  fOnTerminate = std::move(proc);
}

// Runs on the calling thread, unlike the end event. After Terminate it does nothing, because the
// procedure has been cleared.
void TTarvikThread::DoFinalize() {
  TThreadProc onFinalize;
  {
    std::lock_guard lock(fHandlersMutex);
    onFinalize = fOnFinalize;
  }
  if (onFinalize) onFinalize(*this);
}

int TTarvikThread::MessageBoxD(const std::string& aText, const std::string& aTitle, uint16_t aStyle) {
  // The namespace prefix is needed: the bare name would find this member and call itself.
  return tarvik::MessageBoxD(aText, aTitle, aStyle);
}

int TTarvikThread::MessageDlgD(const std::string& aText, TMsgDlgType aType, TMsgDlgButtons aButtons, int aDefaultButton,
                               const std::vector<std::string>& aCaptions) {
  return tarvik::MessageDlgD(aText, aType, aButtons, aDefaultButton, aCaptions);
}

void TTarvikThread::Sleep(uint32_t milliseconds) {
  WriteLogMsg(std::to_string(milliseconds), "TTarvikThread", "Sleep", ltConsole);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tarvik
