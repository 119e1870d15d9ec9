#pragma once
// Long work on a worker thread under a progress window: the bar and the text follow what the worker reports, the
// Abort button (or Escape, or the close box) asks it to stop at its next report. The main thread keeps its event
// loop: the worker never touches a widget and never opens a box. The result is 1 when the work was done, 2 when
// it was aborted, 3 when it failed.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvik::ui {

enum tThreadResult : int { trDone = 1, trAborted = 2, trFailed = 3 };

// What the worker reports through, from its own thread.
class TProgressSink {
 public:
  // aFraction 0..1; false when the user asked to stop.
  bool Update(double aFraction, const std::string& aText = {});
  bool AbortRequested() const { return fAbort.load(); }
  void RequestAbort() { fAbort.store(true); }
  double Fraction() const { return fFraction.load(); }
  std::string Text() const;
  int Updates() const { return fUpdates.load(); }

 private:
  std::atomic<bool> fAbort{false};
  std::atomic<double> fFraction{0.0};
  std::atomic<int> fUpdates{0};
  mutable std::mutex fTextLock;
  std::string fText;
};

class TThreadProgressForm : public QDialog {
 public:
  TThreadProgressForm(QWidget* aParent, const QString& aTitle);
  ~TThreadProgressForm() override;

  // Runs aWork (true: done) on a worker thread and shows the window modally until it ends.
  int Run(std::function<bool(TProgressSink&)> aWork);
  // Called on the main thread at each refresh while the work runs (tests act on the window from there).
  std::function<void(TThreadProgressForm&)> OnRefresh;

  void Abort();
  TProgressSink& Sink() { return fSink; }
  QPushButton* AbortButton() const { return fAbortButton; }
  QProgressBar* Bar() const { return fBar; }
  void reject() override;

 private:
  void Refresh();

  TProgressSink fSink;
  std::thread fWorker;
  std::atomic<bool> fFinished{false};
  std::atomic<bool> fSucceeded{false};
  QLabel* fText = nullptr;
  QProgressBar* fBar = nullptr;
  QPushButton* fAbortButton = nullptr;
  QTimer* fTimer = nullptr;
};

}  // namespace tarvik::ui
