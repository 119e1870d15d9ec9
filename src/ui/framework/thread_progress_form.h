#pragma once
// Long work on a worker thread under a progress window: the bar and the text follow what the worker reports, the
// Abort button (or Escape, or the close box), once the user confirms, asks it to stop at its next report. The main thread keeps its event
// loop: the worker never touches a widget and never opens a box. The result is 1 when the work was done, 2 when
// it failed, 3 when it was aborted (the dialog's own results: OK, Cancel, Abort).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QDialog>

#include "util/core/worker_thread.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvik::ui {

enum tThreadResult : int { trDone = 1, trFailed = 2, trAborted = 3 };

// A time taken, as the progress window's caption tells it: "5 s", "2 min 5 s", "1 h 0 min 5 s" (whole hours, then
// the minutes of the hour, then the seconds of the minute, each with its unit's name).
std::string ElapsedTimeText(int64_t aMs);
// The window's caption once the work has run for more than half a second: the title, then ", elapsed time " and
// the time (without a title: "Elapsed time " and the time); empty before.
std::string ElapsedCaption(const std::string& aTitle, int64_t aMs);
inline constexpr int64_t kElapsedShownAfterMs = 500;

// What the worker reports through, from its own thread.
class TProgressSink {
 public:
  // aFraction 0..1; false when the user asked to stop. An empty text leaves the one shown.
  bool Update(double aFraction, const std::string& aText = {});
  // Work in two levels (a file among files, a step within it): the second bar and its text too.
  bool Update2(double aFraction, double aFraction2, const std::string& aText = {}, const std::string& aText2 = {});
  bool AbortRequested() const { return fAbort.load(); }
  void RequestAbort();
  // For tests that abort: from now on each report waits until the abort is asked, so that the work cannot end
  // before the window has seen its report and the test has pressed Abort, however fast the work runs. With
  // aFromReport above 1 the earlier reports pass (work that reports before its first step is done).
  void HoldReportsUntilAbort(int aFromReport = 1);
  double Fraction() const { return fFraction.load(); }
  double Fraction2() const { return fFraction2.load(); }
  std::string Text() const;
  std::string Text2() const;
  int Updates() const { return fUpdates.load(); }

 private:
  std::atomic<bool> fAbort{false};
  std::atomic<double> fFraction{0.0};
  std::atomic<double> fFraction2{0.0};
  std::atomic<int> fUpdates{0};
  std::atomic<bool> fHold{false};
  std::atomic<int> fHoldFrom{1};
  std::mutex fHoldLock;
  std::condition_variable fAbortAsked;
  mutable std::mutex fTextLock;
  std::string fText;
  std::string fText2;
};

// The busy cursor for the length of a run: set when made, restored when it goes, however the run ended (done,
// aborted, failed or thrown).
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// A plain dialog rather than one of the program's bindings dialogs: none of that base's steps (bindings filled when
// ready, a kept or ruled placement, the parent dimmed) runs for this window, which opens in the screen's centre and
// answers F9 itself. And Run takes the work and makes its TTarvikThread itself rather than being given one made
// suspended by its caller: the window joins the thread before it returns, so no caller can free a thread that is
// still running, and every caller's worker reports through the same sink.
class TThreadProgressForm : public QDialog {
 public:
  TThreadProgressForm(QWidget* aParent, const QString& aTitle);
  ~TThreadProgressForm() override;

  // Runs aWork (true: done) on a worker thread and shows the window modally until it ends. The title row shows the
  // title (none without one), the second bar only with aShowTwoBars, the Abort button only with aAllowAbort
  // (without it Escape and the close box do nothing either: the work cannot be stopped).
  int Run(std::function<bool(TProgressSink&)> aWork, bool aAllowAbort = true, bool aShowTwoBars = false);
  // Called on the main thread once before the work starts and at each refresh while it runs (tests act on the
  // window from there).
  std::function<void(TThreadProgressForm&)> OnRefresh;

  // The user's Abort (the button, Escape or the close box): asks first, then asks the worker to stop.
  void Abort();
  // The question before an abort; true goes on with it. The default asks in a box (tests answer themselves).
  std::function<bool(TThreadProgressForm&)> ConfirmAbort;
  // The caption of the default question ("Abort" when empty).
  QString AbortCaption;
  TProgressSink& Sink() { return fSink; }
  QPushButton* AbortButton() const { return fAbortButton; }
  QLabel* TextLabel() const { return fText; }
  // The milliseconds of a steady clock, read at the start and at each refresh (tests give their own).
  std::function<int64_t()> Clock;
  QProgressBar* Bar() const { return fBar; }
  QProgressBar* Bar2() const { return fBar2; }
  QLabel* TitleLabel() const { return fTitleLabel; }
  QLabel* TextLabel2() const { return fText2; }
  void reject() override;

 protected:
  // F9 shows the window's texts in English and back, as in every dialog.
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void Refresh();

  TProgressSink fSink;
  // The run's worker, of the program's worker class as every long computation's.
  std::unique_ptr<TTarvikThread> fWorker;
  std::atomic<bool> fFinished{false};
  std::atomic<bool> fSucceeded{false};
  QLabel* fTitleLabel = nullptr;
  QLabel* fText = nullptr;
  QProgressBar* fBar = nullptr;
  QLabel* fText2 = nullptr;
  QProgressBar* fBar2 = nullptr;
  bool fAllowAbort = true;
  QPushButton* fAbortButton = nullptr;
  QTimer* fTimer = nullptr;
  QString fTitle;
  int64_t fStartMs = 0;
};

}  // namespace tarvik::ui
