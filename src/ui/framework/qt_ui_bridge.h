#pragma once
// The model's way to the user, answered with Qt: boxes and dialogs on the main thread (a worker's call is handed to
// it and waits), the shared progress window of main-thread loops, the main thread woken when a call is queued for
// it. While the progress window is open every other window is disabled, so that the events it lets through (its
// own drawing and its Abort button) can start no other command in the middle of the loop that reports.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "util/core/ui_bridge.h"

class QCheckBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvik::ui {

class TQtUiBridge : public TUiBridge {
 public:
  TQtUiBridge();
  ~TQtUiBridge() override;
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override;
  int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                 const std::vector<std::string>& captions) override;
  int MessageDlgDontAsk(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                        bool& dontAsk, const std::string& caption, const std::string& checkCaption) override;
  void Beep() override;
  void DebugOutput(const std::string& text) override;
  void PostAppMessage(uint32_t message, intptr_t param) override;
  void ProgressMessage(uint32_t message, const TProgressGlobals& state) override;
  void LockDialogs() override;
  void UnlockDialogs() override;
  bool UserWantsToStop() override;
  void QuitProgram() override;
  void WakeMainThread() override;
  intptr_t FocusedWindow() const override;
  void SetBusyCursor(bool aBusy) override;

  // The shared progress window while it is open (null otherwise). It shows once the delay its start asked for has
  // passed (at once without one), whether or not the work has updated it since, so that work shorter than that
  // shows no window and one long step still shows it.
  QDialog* ProgressWindow() const { return fProgressOpen ? fProgress.get() : nullptr; }
  QLabel* ProgressTitle() const { return fProgressTitle; }
  // The question before the Abort button stops the loop; true stops it. The default asks in a box.
  std::function<bool()> ConfirmAbort;
  QPushButton* ProgressAbortButton() const { return fAbort; }

 private:
  // aHelpTopic above 0: F1 in the box opens that help topic. aTitle empty: the program's name. aScreenCentre: the
  // box stands in the middle of the screen rather than over the active window.
  int ShowDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
              const std::vector<std::string>& captions, QCheckBox* aCheck, int aHelpTopic,
              const std::string& aTitle = {}, bool aScreenCentre = false);

  void MakeProgressWindow();
  void OpenProgressWindow(const TProgressGlobals& state);

  // The shared progress window, made once and kept (hidden while no work runs).
  std::unique_ptr<QDialog> fProgress;
  bool fProgressOpen = false;  // between its opening and its closing
  QLabel* fProgressTitle = nullptr;
  QLabel* fProgressDetails = nullptr;
  QLabel* fProgressThird = nullptr;
  bool fProgressCursor = false;
  QProgressBar* fBar = nullptr;
  QProgressBar* fBar2 = nullptr;
  QPushButton* fAbort = nullptr;
  bool fStop = false;
  std::chrono::steady_clock::time_point fShowAt;
  std::unique_ptr<QTimer> fShowTimer;  // single shot: shows the window at the end of its delay
  std::vector<QPointer<QWidget>> fLocked;
  QPointer<QWidget> fLockedActive;  // the window that was active when the work began
};

// The desktop's file manager opens the folders the program shows (ExploreDir, util/files/file_ops.h), and its
// associated programs the files and addresses given to OpenWithShell (base/environment/web_services.h): installed
// by the program at its start, never by the tests, whose folders nobody is there to look at.
void InstallDesktopFolderOpener();

}  // namespace tarvik::ui
