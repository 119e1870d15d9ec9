#pragma once
// How any code, on any thread, talks to the user in a modal way, and how work is handed to the main thread.
//
// The user interface is reached through one small interface, TUiBridge. The headless implementation (the default)
// shows nothing: a box or dialog gives its default answer, and the box routines log the text and the answer.
// A graphical front end installs its own implementation at start-up.
//
// Main-thread calls: a worker hands a call to the main thread (RunOnMainThread) and waits; the main thread runs
// the pending calls whenever it drains the queue (ProcessMainThreadCalls, and while it waits for a worker or for
// the message lock). Model code never blocks on a user: from the command line no box is shown at all.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// ---- Box styles: buttons in the low four bits, icon in the next four, default button in bits 8-9 ----
inline constexpr uint16_t kMbOK = 0;
inline constexpr uint16_t kMbOKCancel = 1;
inline constexpr uint16_t kMbAbortRetryIgnore = 2;
inline constexpr uint16_t kMbYesNoCancel = 3;
inline constexpr uint16_t kMbYesNo = 4;
inline constexpr uint16_t kMbRetryCancel = 5;
inline constexpr uint16_t kMbCancelTryContinue = 6;
inline constexpr uint16_t kMbIconError = 16;
inline constexpr uint16_t kMbIconQuestion = 32;
inline constexpr uint16_t kMbIconWarning = 48;
inline constexpr uint16_t kMbIconInformation = 64;
inline constexpr uint16_t kMbDefButton2 = 0x100;
inline constexpr uint16_t kMbDefButton3 = 0x200;
inline constexpr uint16_t kMbHelp = 0x4000;  // a Help button that opens the thread's help topic (WMHelpSection)
inline constexpr uint16_t kMbBeep = 0x8000;  // beep (when enabled) before the box

// Box answers.
inline constexpr int kIdOK = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7,
                     kIdTryAgain = 10, kIdContinue = 11;

// Window messages: the answer of a box or dialog posted to the application window; the progress window's orders.
inline constexpr uint32_t kWMBoxAnswer = 1026;
inline constexpr uint32_t kWMOpenForm = 1032;
inline constexpr uint32_t kWMUpdateForm = 1033;
inline constexpr uint32_t kWMCloseForm = 1034;

// ---- Message dialogs ----
enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
using TMsgDlgButtons = uint16_t;  // bit set of TMsgDlgBtn
constexpr TMsgDlgButtons DlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
  TMsgDlgButtons set = 0;
  for (TMsgDlgBtn b : buttons) set = static_cast<TMsgDlgButtons>(set | (1u << b));
  return set;
}
// Modal results.
inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                     mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12, mrNoToAll = 13,
                     mrYesToAll = 14;
int ModalResultOfButton(TMsgDlgBtn button);
inline constexpr int kNoDefaultButton = -1;

// ---- The shared progress window's state (main thread only) ----
struct TProgressGlobals {
  std::string Caption;  // empty: the translated "Progression"
  std::string Title;
  std::string Details;
  std::string ThirdText;
  uint8_t StartFlags = 0;    // non-zero: the abort row is shown
  uint8_t CurrentFlags = 0;  // start flags AND the last update's flags: the abort button is enabled
  bool SecondBar = false;
  int Delay = 0;  // ms before the window shows (0 counts as 1)
  double Fraction = 0;
  double Fraction2 = 0;
  bool AbortRequest = false;  // set by the window when the user confirms an abort
};
TProgressGlobals& ProgressGlobals();

// ---- The interface to the user interface ----
class TUiBridge {
 public:
  virtual ~TUiBridge() = default;
  // Shows a box and returns the answer (kIdOK ...). Runs on the main thread.
  virtual int MessageBox(const std::string& text, const std::string& caption, uint16_t style) = 0;
  // Shows a dialog and returns its modal result. defaultButton: a TMsgDlgBtn or kNoDefaultButton.
  virtual int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                         const std::vector<std::string>& captions) = 0;
  // The same with a "don't ask again" check box; dontAsk receives its state.
  virtual int MessageDlgDontAsk(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                                bool& dontAsk, const std::string& caption, const std::string& checkCaption) = 0;
  virtual void Beep() = 0;
  virtual void DebugOutput(const std::string& text) = 0;
  // Posts a message to the application window (kWMBoxAnswer). Any thread may post.
  virtual void PostAppMessage(uint32_t message, intptr_t param) = 0;
  // Open, update or close the progress window (kWMOpenForm, kWMUpdateForm, kWMCloseForm) from ProgressGlobals().
  virtual void ProgressMessage(uint32_t message, const TProgressGlobals& state) = 0;
  virtual void LockDialogs() = 0;
  virtual void UnlockDialogs() = 0;
  // Whether the user asked the running loop to stop (Escape, the window's close button ...).
  virtual bool UserWantsToStop() = 0;
  // Ends the program at once.
  virtual void QuitProgram() = 0;
  // A call was queued for the main thread: wake its event loop (the headless main thread polls instead).
  virtual void WakeMainThread() {}
  // The window that has the keyboard focus, for the log of a box that failed (main thread); 0 for none.
  virtual intptr_t FocusedWindow() const { return 0; }
  // Shows the busy (hourglass) cursor, or gives back the one shown before (main thread). Calls nest.
  virtual void SetBusyCursor(bool /*aBusy*/) {}
};

// Shows nothing: boxes and dialogs give their default answer (the default button).
class THeadlessUiBridge : public TUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override;
  int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                 const std::vector<std::string>& captions) override;
  int MessageDlgDontAsk(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                        bool& dontAsk, const std::string& caption, const std::string& checkCaption) override;
  void Beep() override {}
  void DebugOutput(const std::string& text) override;
  void PostAppMessage(uint32_t, intptr_t) override {}
  void ProgressMessage(uint32_t, const TProgressGlobals&) override {}
  void LockDialogs() override {}
  void UnlockDialogs() override {}
  bool UserWantsToStop() override { return false; }
  void QuitProgram() override;
};

// The default answer of a box style: its default button's answer.
int DefaultBoxAnswer(uint16_t style);
// The default result of a dialog: the default button when given and present, else OK, else Yes, else the first.
int DefaultDlgResult(TMsgDlgButtons buttons, int defaultButton);

// The installed bridge (the headless one until a front end installs its own). Not owned; null restores headless.
void SetUiBridge(TUiBridge* bridge);
TUiBridge& UiBridge();

// ---- Main thread ----
// Marks the calling thread as the main thread (the thread that ran the program's start-up by default).
void MarkMainThread();
bool IsMainThread();
// Runs f on the main thread and waits for it (inline on the main thread). An exception of f reaches the caller.
void RunOnMainThread(const std::function<void()>& f);
// Queues f for the main thread without waiting.
void QueueOnMainThread(std::function<void()> f);
// Runs the pending main-thread calls (main thread only); returns how many ran.
int ProcessMainThreadCalls();
// Waits until a main-thread call is pending, WakeMainThreadWaiters is called, or the time is up.
bool WaitForMainThreadCalls(uint32_t timeoutMs);
void WakeMainThreadWaiters();

// ---- Boxes and dialogs ----
// Serialises boxes and dialogs. Recursive; while the main thread waits for it, it runs the queued calls (a worker
// holding the lock may be waiting for the main thread).
std::recursive_mutex& MessageLock();
std::unique_lock<std::recursive_mutex> LockMessageLock();

void BeepIfEnabled();

// The busy cursor while the object lives: long work of the main thread (reading a database) shows it; on a worker
// thread nothing changes (the cursor is the main thread's).
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool fShown;
};
// Any thread. Command line: 1 when the buttons are OK alone, else 0, nothing shown.
int MessageBoxSafe(const std::string& text, const std::string& caption, uint16_t style);
// Meant for the main thread (a worker's call is handed to it). Styles 0 and 193 are shown as 65; such a box
// answered Cancel asks (in debug mode) whether to leave the program.
int MessageBoxPSafe(const std::string& text, const std::string& caption, uint16_t style);
int MessageDlgSafe(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
int MessageDlgCustomSafe(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                         const std::vector<std::string>& captions);
// 1 Yes, 2 No, 0 otherwise (Cancel is the default).
int AskYesNoCancel(const std::string& text, const std::vector<std::string>& captions);
// 0 without showing when dontAsk is already true; else the modal result.
int MessageDlgDontAsk(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                      bool& dontAsk, std::string caption = {}, std::string checkCaption = {});

// The box part of a box request, on the main thread (bit 15 beeps; 193 shows as 65; the answer is logged and, for
// styles other than 0, 16, 48, 64, posted as kWMBoxAnswer), and the request itself (handed to the main thread from
// a worker).
int ShowMessageBox(const std::string& text, const std::string& title, uint16_t style);
int MessageBoxD(const std::string& text, const std::string& title, uint16_t style);
int ShowMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                   const std::vector<std::string>& captions);
int MessageDlgD(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton = kNoDefaultButton,
                const std::vector<std::string>& captions = {});

// ---- Developer warnings and traces ----
// Outside debug mode (or after the warnings were cancelled): logged at ltErr (class "MessageTest", method the
// second "."-field of the title); result 1. In debug mode: a box.
int ShowWarning(const std::string& text, const std::string& title);
// Logs the message at ltErr, then ShowWarning(message, unit + "." + method).
void ReportError(const std::string& message, const std::string& unit, const std::string& method);
int AskContinueErrors(const std::string& text, const std::string& caption, uint32_t& mask, int bit);
int ShowNotImplemented(const std::string& caption = {});
void AskQuitProgram();
void SetDebugTraceOn(bool on);
// The trace switch: whether DebugTrace writes anything (the debug mode and the switch both on).
bool DebugTraceIsOn();
void SetDebugTraceValueOn(bool on);
// The second trace switch: whether DebugTraceValue writes anything (the debug mode and its switch both on).
bool DebugTraceValueIsOn();
void DebugTrace(std::string_view text, std::string_view unit, std::string_view method);
void DebugTraceValue(double value, std::string_view text, std::string_view unit, std::string_view method);
// The counter of cancelled developer warnings (tests reset it).
int CancelledWarnings();
void ResetCancelledWarnings();

// ---- The shared progress window (main thread) ----
void ProgressStart(const std::string& caption, const std::string& title, const std::string& details, uint8_t flags,
                   bool secondBar = false, const std::string& thirdText = {}, int delay = 0);
// Returns the abort request.
bool ProgressUpdate(double fraction, const std::string& title = {}, const std::string& details = {},
                    uint8_t flags = 0xFF);
void ProgressEnd(bool beep = false);
void LockDialogs();
void UnlockDialogs();
bool UserWantsToStop();

}  // namespace tarvik
