#include "util/core/ui_bridge.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <thread>

#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

// ---- Main-thread queue ----
std::thread::id gMainThreadId = std::this_thread::get_id();  // static initialisation runs on the main thread
std::mutex gQueueMutex;
std::condition_variable gQueueCv;
std::deque<std::function<void()>> gQueue;
uint64_t gWakeCount = 0;  // bumped by WakeMainThreadWaiters (under gQueueMutex)

THeadlessUiBridge gHeadless;
std::atomic<TUiBridge*> gBridge{nullptr};

std::atomic<int> gCancelledWarnings{0};
std::atomic<bool> gDebugTraceOn{false};
std::atomic<bool> gDebugTraceValueOn{false};

bool CommandLine() { return RuntimeEnv().RunContext == rcCommandLine; }
bool Debug() { return RuntimeEnv().Debug; }

// Captions and short texts in the user's language (the key itself until the text table is loaded).
std::string Caption(std::string_view key) { return T(key, toCapital); }

bool OkOnly(uint16_t style) { return (style & 0x0F) == kMbOK; }

}  // namespace

// ---- Dialog results ----

int ModalResultOfButton(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbAll:
      return mrAll;
    case mbNoToAll:
      return mrNoToAll;
    case mbYesToAll:
      return mrYesToAll;
    case mbHelp:
      return mrHelp;
    case mbClose:
      return mrClose;
  }
  return mrNone;
}

int DefaultBoxAnswer(uint16_t style) {
  static constexpr int kAnswers[7][3] = {
      {kIdOK, kIdOK, kIdOK},                  // OK
      {kIdOK, kIdCancel, kIdCancel},          // OK Cancel
      {kIdAbort, kIdRetry, kIdIgnore},        // Abort Retry Ignore
      {kIdYes, kIdNo, kIdCancel},             // Yes No Cancel
      {kIdYes, kIdNo, kIdNo},                 // Yes No
      {kIdRetry, kIdCancel, kIdCancel},       // Retry Cancel
      {kIdCancel, kIdTryAgain, kIdContinue},  // Cancel Try Continue
  };
  const int buttons = style & 0x0F;
  const int def = (style >> 8) & 0x03;
  if (buttons > 6) return kIdOK;
  return kAnswers[buttons][def > 2 ? 2 : def];
}

int DefaultDlgResult(TMsgDlgButtons buttons, int defaultButton) {
  if (defaultButton >= 0 && defaultButton <= mbClose && (buttons & (1u << defaultButton)) != 0)
    return ModalResultOfButton(static_cast<TMsgDlgBtn>(defaultButton));
  if (buttons & (1u << mbOK)) return mrOk;
  if (buttons & (1u << mbYes)) return mrYes;
  for (int b = 0; b <= mbClose; ++b)
    if (buttons & (1u << b)) return ModalResultOfButton(static_cast<TMsgDlgBtn>(b));
  return mrNone;
}

// ---- Headless bridge ----

int THeadlessUiBridge::MessageBox(const std::string&, const std::string&, uint16_t style) {
  return DefaultBoxAnswer(style);
}

int THeadlessUiBridge::MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons buttons, int defaultButton,
                                  const std::vector<std::string>&) {
  return DefaultDlgResult(buttons, defaultButton);
}

int THeadlessUiBridge::MessageDlgDontAsk(const std::string& text, TMsgDlgType, TMsgDlgButtons buttons,
                                         int defaultButton, bool&, const std::string& caption, const std::string&) {
  const int r = DefaultDlgResult(buttons, defaultButton);
  WriteLogMsg(text + "\r\nidRep = " + std::to_string(r), "MessageDlgDontAsk", caption, ltNorm);
  return r;
}

void THeadlessUiBridge::DebugOutput(const std::string& text) { WriteLogMsg(text, "", "DebugTrace", ltDev); }

void THeadlessUiBridge::QuitProgram() { std::exit(1); }

void SetUiBridge(TUiBridge* bridge) { gBridge.store(bridge); }

TUiBridge& UiBridge() {
  TUiBridge* b = gBridge.load();
  return b != nullptr ? *b : gHeadless;
}

// ---- Main thread ----

void MarkMainThread() {
  std::lock_guard lock(gQueueMutex);
  gMainThreadId = std::this_thread::get_id();
}

bool IsMainThread() {
  std::lock_guard lock(gQueueMutex);
  return std::this_thread::get_id() == gMainThreadId;
}

void QueueOnMainThread(std::function<void()> f) {
  {
    std::lock_guard lock(gQueueMutex);
    gQueue.push_back(std::move(f));
  }
  gQueueCv.notify_all();
  UiBridge().WakeMainThread();
}

void RunOnMainThread(const std::function<void()>& f) {
  if (IsMainThread()) {
    f();
    return;
  }
  struct TCall {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
  };
  auto call = std::make_shared<TCall>();
  QueueOnMainThread([call, &f] {
    try {
      f();
    } catch (...) {
      call->error = std::current_exception();
    }
    {
      std::lock_guard lock(call->m);
      call->done = true;
    }
    call->cv.notify_all();
  });
  std::unique_lock lock(call->m);
  call->cv.wait(lock, [&] { return call->done; });
  if (call->error) std::rethrow_exception(call->error);
}

int ProcessMainThreadCalls() {
  int count = 0;
  while (true) {
    std::function<void()> f;
    {
      std::lock_guard lock(gQueueMutex);
      if (gQueue.empty() || std::this_thread::get_id() != gMainThreadId) return count;
      f = std::move(gQueue.front());
      gQueue.pop_front();
    }
    f();
    ++count;
  }
}

bool WaitForMainThreadCalls(uint32_t timeoutMs) {
  std::unique_lock lock(gQueueMutex);
  const uint64_t wake = gWakeCount;
  gQueueCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !gQueue.empty() || gWakeCount != wake; });
  return !gQueue.empty();
}

void WakeMainThreadWaiters() {
  {
    std::lock_guard lock(gQueueMutex);
    ++gWakeCount;
  }
  gQueueCv.notify_all();
}

// ---- Message lock ----

std::recursive_mutex& MessageLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::unique_lock<std::recursive_mutex> LockMessageLock() {
  std::unique_lock lock(MessageLock(), std::defer_lock);
  if (!IsMainThread()) {
    lock.lock();
    return lock;
  }
  // A worker holding the lock may be waiting for the main thread to show its box: keep serving it.
  while (!lock.try_lock()) {
    ProcessMainThreadCalls();
    WaitForMainThreadCalls(5);
  }
  return lock;
}

// ---- Boxes ----

TBusyCursor::TBusyCursor() : fShown(IsMainThread()) {
  if (fShown) UiBridge().SetBusyCursor(true);
}

TBusyCursor::~TBusyCursor() {
  if (fShown) UiBridge().SetBusyCursor(false);
}

void BeepIfEnabled() {
  if (RuntimeEnv().BeepSound) UiBridge().Beep();
}

int ShowMessageBox(const std::string& text, const std::string& title, uint16_t style) {
  if (style & kMbBeep) {
    BeepIfEnabled();
    style = static_cast<uint16_t>(style & ~kMbBeep);
  }
  if (style == 193) style = 65;
  int answer = 0;
  try {
    answer = UiBridge().MessageBox(text, title, style);
  } catch (const std::exception& e) {
    // The box could not be shown: the log keeps what it was to say; the failure goes on to the caller.
    WriteLogMsg(std::string(e.what()) + ", GetFocus= " + std::to_string(UiBridge().FocusedWindow()) + "\r\n" + text, "",
                "MessageBoxP", ltErr);
    throw;
  }
  WriteLogMsg(text + "\r\nidRep = " + std::to_string(answer), "MessageBoxP", title, ltNorm);
  if (style != 0 && style != 16 && style != 48 && style != 64) UiBridge().PostAppMessage(kWMBoxAnswer, answer);
  return answer;
}

// A request is handed to the main thread by the thread it comes from (IsMainThread), not by whether that thread
// runs a worker: a thread of a task pool, or a worker after its Terminate, would otherwise show the box itself,
// and the toolkit's windows may be touched on the main thread alone. Each request carries its texts and its
// answer in the call it hands over, in place of one slot shared by every thread, so that two threads asking at
// the same moment never read each other's answer.
int MessageBoxD(const std::string& text, const std::string& title, uint16_t style) {
  int answer = 0;
  RunOnMainThread([&] { answer = ShowMessageBox(text, title, style); });
  return answer;
}

// Also the main-thread part of a dialog with a default button and its own button captions, as MessageDlgD below is
// both requests: the default button and the captions are arguments that a plain dialog leaves empty.
int ShowMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                   const std::vector<std::string>& captions) {
  int answer = 0;
  try {
    answer = UiBridge().MessageDlg(text, type, buttons, defaultButton, captions);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string(e.what()) + ", \r\n" + text, "", "MessageDlgP", ltErr);
    throw;
  }
  WriteLogMsg(text + "\r\nidRep = " + std::to_string(answer), "MessageBoxP", text, ltNorm);
  UiBridge().PostAppMessage(kWMBoxAnswer, answer);
  return answer;
}

int MessageDlgD(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                const std::vector<std::string>& captions) {
  int answer = 0;
  RunOnMainThread([&] { answer = ShowMessageDlg(text, type, buttons, defaultButton, captions); });
  return answer;
}

int MessageBoxSafe(const std::string& text, const std::string& caption, uint16_t style) {
  if (CommandLine()) return OkOnly(style) ? 1 : 0;
  auto lock = LockMessageLock();
  return MessageBoxD(text, caption, style);
}

int MessageBoxPSafe(const std::string& text, const std::string& caption, uint16_t style) {
  if (CommandLine()) return OkOnly(style) ? 1 : 0;
  auto lock = LockMessageLock();
  if (style & kMbBeep) {
    BeepIfEnabled();
    style = static_cast<uint16_t>(style & ~kMbBeep);
  }
  const bool defaultStyle = style == 0 || style == 193;
  if (defaultStyle) style = 65;
  int answer = 0;
  RunOnMainThread([&] {
    try {
      answer = UiBridge().MessageBox(text, caption, style);
    } catch (const std::exception& e) {
      // The box could not be shown: the log keeps what it was to say; the failure goes on to the caller.
      WriteLogMsg(std::string(e.what()) + ", GetFocus= " + std::to_string(UiBridge().FocusedWindow()) + "\r\n" + text,
                  "", "MessageBoxPSafe", ltErr);
      throw;
    }
    WriteLogMsg(text + "\r\nidRep = " + std::to_string(answer), "MessageBoxPSafe", caption, ltNorm);
  });
  // Asked from the calling thread, which still holds the (recursive) lock.
  if (defaultStyle && answer == kIdCancel) AskQuitProgram();
  if (style != 0 && style != 16 && style != 48 && style != 64) UiBridge().PostAppMessage(kWMBoxAnswer, answer);
  return answer;
}

int MessageDlgSafe(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  if (CommandLine()) return buttons == DlgButtons({mbOK}) ? 1 : 0;
  auto lock = LockMessageLock();
  return MessageDlgD(text, type, buttons);
}

int MessageDlgCustomSafe(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                         const std::vector<std::string>& captions) {
  if (CommandLine()) return buttons == DlgButtons({mbOK}) ? 1 : 0;
  auto lock = LockMessageLock();
  return MessageDlgD(text, type, buttons, defaultButton, captions);
}

int AskYesNoCancel(const std::string& text, const std::vector<std::string>& captions) {
  const int r = MessageDlgCustomSafe(text, mtConfirmation, DlgButtons({mbYes, mbNo, mbCancel}), mbCancel, captions);
  return r == mrYes ? 1 : r == mrNo ? 2 : 0;
}

int MessageDlgDontAsk(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                      bool& dontAsk, std::string caption, std::string checkCaption) {
  if (dontAsk) return 0;
  if (caption.empty()) {
    caption = type == mtWarning        ? Caption("Warning")
              : type == mtError        ? Caption("Error")
              : type == mtConfirmation ? T("Confirmation")
                                       : Caption("Information");
  }
  if (checkCaption.empty()) checkCaption = T("DontAskMeAgain");
  int r = 0;
  RunOnMainThread([&] {
    r = UiBridge().MessageDlgDontAsk(text, type, buttons, defaultButton, dontAsk, caption, checkCaption);
    const int posted = (r == mrOk || r == mrYes) ? 6 : (r == mrCancel || r == mrNo) ? 7 : 0;
    UiBridge().PostAppMessage(kWMBoxAnswer, posted);
  });
  return r;
}

// ---- Developer warnings and traces ----

void AskQuitProgram() {
  if (!Debug()) return;
  // No is the default: a box nobody answers must not end the program.
  const int answer =
      MessageBoxPSafe("Voulez-vous sortir du programme ?", "", kMbYesNo | kMbIconQuestion | kMbDefButton2);
  if (answer == kIdYes) UiBridge().QuitProgram();
}

int ShowWarning(const std::string& text, const std::string& title) {
  if (!Debug() || gCancelledWarnings.load() > 1) {
    // The method column: the second "."-separated field of the title.
    std::string_view method;
    size_t dot = title.find('.');
    if (dot != std::string::npos) {
      method = std::string_view(title).substr(dot + 1);
      method = method.substr(0, method.find('.'));
    }
    WriteLogMsg(text, "MessageTest", method, ltErr);
    return 1;
  }
  const int answer = MessageBoxPSafe(text, title, 0);
  if (answer != kIdCancel) return answer;
  const int count = ++gCancelledWarnings;
  if (count == 1 || count == 2) {
    const int again = MessageBoxPSafe("Continuer sans Messages Test ?", Caption("Warning"), kMbYesNo | kMbIconQuestion);
    if (again == kIdYes) {
      gCancelledWarnings = 10;
    } else {
      AskQuitProgram();
    }
  } else if (count == 3) {
    AskQuitProgram();
    --gCancelledWarnings;
  }
  return answer;
}

void ReportError(const std::string& message, const std::string& unit, const std::string& method) {
  WriteLogMsg(message, unit, method, ltErr);
  ShowWarning(message, unit + "." + method);
}

int AskContinueErrors(const std::string& text, const std::string& caption, uint32_t& mask, int bit) {
  if (!Debug() || bit < 0 || bit > 31 || (mask & (1u << bit)) == 0) return 0;
  const int answer =
      MessageBoxPSafe(text + "\r\n\nContinue display of such errors?", caption, kMbYesNo | kMbIconQuestion);
  if (answer == kIdNo) mask &= ~(1u << bit);
  return answer;
}

int ShowNotImplemented(const std::string& caption) {
  return MessageBoxSafe(T("ModelNotYetImplemented"), caption.empty() ? Caption("Error") : caption, kMbIconInformation);
}

void SetDebugTraceOn(bool on) { gDebugTraceOn = on; }
bool DebugTraceIsOn() { return Debug() && gDebugTraceOn.load(); }
void SetDebugTraceValueOn(bool on) { gDebugTraceValueOn = on; }
bool DebugTraceValueIsOn() { return Debug() && gDebugTraceValueOn.load(); }

namespace {

// The trace line itself, written whatever the switches say: each caller tests its own switch first.
void SendDebugTrace(std::string_view text, std::string_view unit, std::string_view method) {
  std::string msg = "Tarvik.";
  msg += unit;
  msg += '.';
  msg += method;
  msg += ": ";
  msg += text;
  if (msg.size() > 398) {
    // 399 characters, the last three "..." (cut at a character boundary).
    size_t keep = 396;
    while (keep > 0 && (static_cast<unsigned char>(msg[keep]) & 0xC0) == 0x80) --keep;
    msg.resize(keep);
    msg += "...";
  }
  UiBridge().DebugOutput(msg);
}

}  // namespace

void DebugTrace(std::string_view text, std::string_view unit, std::string_view method) {
  if (!Debug() || !gDebugTraceOn.load()) return;
  SendDebugTrace(text, unit, method);
}

void DebugTraceValue(double value, std::string_view text, std::string_view unit, std::string_view method) {
  if (!Debug() || !gDebugTraceValueOn.load()) return;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string msg(text);
  if (ec == std::errc()) msg.append(buf, end);
  SendDebugTrace(msg, unit, method);
}

int CancelledWarnings() { return gCancelledWarnings.load(); }
void ResetCancelledWarnings() { gCancelledWarnings = 0; }

// ---- Progress window ----

TProgressGlobals& ProgressGlobals() {
  static TProgressGlobals state;
  return state;
}

void ProgressStart(const std::string& caption, const std::string& title, const std::string& details, uint8_t flags,
                   bool secondBar, const std::string& thirdText, int delay) {
  TProgressGlobals& p = ProgressGlobals();
  p.Caption = caption.empty() ? Caption("Progression") : caption;
  p.Title = title;
  p.Details = details;
  p.ThirdText = thirdText;
  p.StartFlags = flags;
  p.CurrentFlags = flags;
  p.SecondBar = secondBar;
  p.Delay = delay;
  p.Fraction = 0;
  p.Fraction2 = 0;
  p.AbortRequest = false;
  LockDialogs();
  UiBridge().ProgressMessage(kWMOpenForm, p);
  ProcessMainThreadCalls();
}

bool ProgressUpdate(double fraction, const std::string& title, const std::string& details, uint8_t flags) {
  TProgressGlobals& p = ProgressGlobals();
  p.Fraction = fraction;
  if (!title.empty()) p.Title = title;
  if (!details.empty()) p.Details = details;
  p.CurrentFlags = static_cast<uint8_t>(p.StartFlags & flags);
  UiBridge().ProgressMessage(kWMUpdateForm, p);
  ProcessMainThreadCalls();
  return p.AbortRequest;
}

void ProgressEnd(bool beep) {
  if (beep) BeepIfEnabled();
  UiBridge().ProgressMessage(kWMCloseForm, ProgressGlobals());
  ProcessMainThreadCalls();
  UnlockDialogs();
}

void LockDialogs() { UiBridge().LockDialogs(); }
void UnlockDialogs() { UiBridge().UnlockDialogs(); }
bool UserWantsToStop() { return UiBridge().UserWantsToStop(); }

}  // namespace tarvik
