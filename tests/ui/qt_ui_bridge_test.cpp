// The model's questions answered through the windows: a box asked from a worker thread shows on the main thread,
// and the worker gets the user's answer.
#include <atomic>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/framework/help_window.h"
#include "ui/framework/qt_ui_bridge.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "ui_test_app.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {
namespace {

// Clicks the button captioned aCaption of the box that shows, once one does; its text (and title) kept.
void AnswerNextBox(const QString& aCaption, QString* bText, QString* bTitle = nullptr) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, aCaption, bText, bTitle] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    *bText = box->text();
    if (bTitle != nullptr) *bTitle = box->windowTitle();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == aCaption) {
        timer->stop();
        timer->deleteLater();
        b->click();
        return;
      }
  });
  timer->start(10);
}

// The desktop's bridge on the main thread, as the program runs it, for one test: the bridge and the run context
// given back when the test ends, whichever way it ends.
class TDesktopBridge {
 public:
  TDesktopBridge() : fContext(RuntimeEnv().RunContext) {
    tarvik_testing::EnsureUiApp();
    MarkMainThread();
    RuntimeEnv().RunContext = rcGUI;
    SetUiBridge(&fBridge);
  }
  ~TDesktopBridge() {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = fContext;
  }
  TQtUiBridge& Bridge() { return fBridge; }
  TDesktopBridge(const TDesktopBridge&) = delete;
  TDesktopBridge& operator=(const TDesktopBridge&) = delete;

 private:
  const TRunContext fContext;
  TQtUiBridge fBridge;
};

TEST(QtUiBridgeTest, AWorkersQuestionIsAnsweredOnTheMainThread) {
  const TDesktopBridge desktop;
  QString shown, title;
  AnswerNextBox(QStringLiteral("No"), &shown, &title);
  std::atomic<int> answer{-1};
  std::thread worker([&answer] {
    answer = MessageDlgSafe("Replace the file?", mtConfirmation, DlgButtons({mbYes, mbNo}));
  });
  QTRY_VERIFY_WITH_TIMEOUT(answer.load() != -1, 10000);
  worker.join();
  EXPECT_EQ(answer.load(), mrNo);
  EXPECT_EQ(shown, QStringLiteral("Replace the file?"));
  EXPECT_EQ(title, QStringLiteral("Tarvik"));  // a dialog has no caption of its own
  // A box of the main thread itself, with the box style's buttons, under the caption it was given.
  AnswerNextBox(QStringLiteral("Cancel"), &shown, &title);
  EXPECT_EQ(MessageBoxSafe("Go on?", "Import of the meteo file", kMbOKCancel), kIdCancel);
  EXPECT_EQ(title, QStringLiteral("Import of the meteo file"));
}

// The default button a box style asks for is the one Enter presses: a question whose careless answer costs much
// (leaving the program) defaults to its harmless button.
TEST(QtUiBridgeTest, EnterPressesTheDefaultButtonTheBoxStyleNames) {
  const TDesktopBridge desktop;
  struct TCase {
    uint16_t Style;
    int Answer;
  };
  for (const TCase& c : {TCase{kMbYesNo | kMbDefButton2, kIdNo}, TCase{kMbYesNoCancel | kMbDefButton3, kIdCancel},
                         TCase{kMbYesNo, kIdYes}, TCase{kMbRetryCancel | kMbDefButton2, kIdCancel},
                         TCase{kMbOKCancel, kIdOK}}) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      timer->stop();
      timer->deleteLater();
      QTest::keyClick(box, Qt::Key_Return);
    });
    timer->start(10);
    EXPECT_EQ(MessageBoxSafe("Go on?", "Question", c.Style), c.Answer) << c.Style;
  }
}

TEST(QtUiBridgeTest, HelpButtonOpensTheTopicAndTheBoxAsksAgain) {
  const TDesktopBridge desktop;
  if (THelpWindow* open = THelpWindow::Existing()) open->close();
  // Clicks Help in the first showing of the box, then Yes in the second.
  int showings = 0, helpTopic = -1;
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &showings, &helpTopic] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    QAbstractButton *help = nullptr, *yes = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      if (box->buttonRole(b) == QMessageBox::HelpRole) help = b;
      if (b->text() == QStringLiteral("Yes")) yes = b;
    }
    if (++showings == 1) {
      if (help != nullptr) help->click();
      else if (yes != nullptr) yes->click();
      return;
    }
    THelpWindow* window = THelpWindow::Existing();
    helpTopic = window != nullptr && window->isVisible() ? window->Topic() : 0;
    if (window != nullptr) window->close();
    timer->stop();
    timer->deleteLater();
    if (yes != nullptr) yes->click();
  });
  timer->start(10);
  ThreadGlobalVars().WMHelpSection = 820;
  EXPECT_EQ(MessageBoxSafe("The file cannot be read. Set it aside?", "Tarvik", kMbYesNo | kMbIconWarning | kMbHelp),
            kIdYes);
  EXPECT_EQ(showings, 2);
  EXPECT_EQ(helpTopic, 820);
}

// The don't-ask box stands in the middle of the screen, not over the window that asked it (here in a corner).
TEST(QtUiBridgeTest, TheDontAskBoxIsCentredOnTheScreen) {
  const TDesktopBridge desktop;
  QWidget corner;
  corner.setGeometry(0, 0, 240, 160);
  corner.show();
  corner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&corner));
  QPoint centre, screenCentre;
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &centre, &screenCentre] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    centre = box->geometry().center();
    screenCentre = box->screen()->availableGeometry().center();
    box->buttons().front()->click();
  });
  timer->start(10);
  bool dontAsk = false;
  (void)MessageDlgDontAsk("Overwrite the results?", mtConfirmation, DlgButtons({mbYes, mbNo}), mbNo, dontAsk, "", "");
  EXPECT_LE((centre - screenCentre).manhattanLength(), 40) << centre.x() << "," << centre.y();
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST(QtUiBridgeTest, TheProgressWindowOfAMainThreadLoopCanAbortIt) {
  tarvik_testing::EnsureUiApp();
  MarkMainThread();
  TQtUiBridge bridge;
  SetUiBridge(&bridge);
  int asked = 0;
  bridge.ConfirmAbort = [&asked] { return ++asked > 1; };  // No the first time, then Yes
  QWidget other;
  other.show();
  // Work shorter than the delay asked for shows no window; an empty title takes no room.
  ProgressStart("Import", "", "Reading the file", 1, false, {}, 60000);
  ASSERT_NE(bridge.ProgressWindow(), nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(ProgressUpdate(i / 5.0));
  EXPECT_FALSE(bridge.ProgressWindow()->isVisible());
  EXPECT_TRUE(bridge.ProgressTitle()->isHidden());
  ProgressEnd();
  EXPECT_EQ(bridge.ProgressWindow(), nullptr);
  EXPECT_TRUE(other.isEnabled());

  ProgressStart("Import", "Reading the file", "", 1);
  ASSERT_NE(bridge.ProgressWindow(), nullptr);
  EXPECT_TRUE(bridge.ProgressWindow()->isVisible());
  EXPECT_FALSE(other.isEnabled());  // no other command while the loop runs
  EXPECT_FALSE(bridge.ProgressTitle()->isHidden());
  // Answered No, the click changes nothing; the second click, answered Yes, stops the loop.
  for (int click = 0; click < 2; ++click)
    QTimer::singleShot(0, bridge.ProgressAbortButton(), [&bridge] {
      QTest::mouseClick(bridge.ProgressAbortButton(), Qt::LeftButton);
    });
  int steps = 0;
  bool aborted = false;
  for (; steps < 1000 && !aborted; ++steps) {
    aborted = ProgressUpdate(steps / 1000.0);
    if (asked == 1) {
      EXPECT_FALSE(aborted);
    }
  }
  EXPECT_TRUE(aborted);
  EXPECT_EQ(asked, 2);
  EXPECT_LT(steps, 1000);
  ProgressEnd();
  EXPECT_EQ(bridge.ProgressWindow(), nullptr);
  EXPECT_TRUE(other.isEnabled());
  SetUiBridge(nullptr);
}

// One long step: the window shows at the end of its delay with no update since the start.
TEST(QtUiBridgeTest, TheProgressWindowShowsAfterItsDelayWithoutAnUpdate) {
  tarvik_testing::EnsureUiApp();
  MarkMainThread();
  TQtUiBridge bridge;
  SetUiBridge(&bridge);
  ProgressStart("Import", "Reading the file", "", 0, false, {}, 40);
  ASSERT_NE(bridge.ProgressWindow(), nullptr);
  EXPECT_FALSE(bridge.ProgressWindow()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&bridge] { return bridge.ProgressWindow()->isVisible(); }, 5000));
  ProgressEnd();
  EXPECT_EQ(bridge.ProgressWindow(), nullptr);
  SetUiBridge(nullptr);
}

// One window for every run, above the others; hidden, it takes no update; shown, an empty text leaves its label.
TEST(QtUiBridgeTest, TheProgressWindowIsKeptAndTakesOnlyTheUpdatesItCanShow) {
  tarvik_testing::EnsureUiApp();
  MarkMainThread();
  TQtUiBridge bridge;
  SetUiBridge(&bridge);
  ProgressStart("Import", "", "Reading the file", 1, false, {}, 60000);
  QDialog* window = bridge.ProgressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE((window->windowFlags() & Qt::WindowStaysOnTopHint) != 0);
  const QList<QProgressBar*> bars = window->findChildren<QProgressBar*>();
  ASSERT_FALSE(bars.empty());
  const QList<QLabel*> labels = window->findChildren<QLabel*>();
  ASSERT_GE(labels.size(), 2);
  QLabel* details = labels[1];
  (void)ProgressUpdate(0.5, "", "Step 2");
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(bars[0]->value(), 0);
  EXPECT_EQ(details->text(), QStringLiteral("Reading the file"));
  ProgressEnd();
  EXPECT_EQ(bridge.ProgressWindow(), nullptr);
  EXPECT_FALSE(window->isVisible());

  ProgressStart("Import", "Title", "Reading the file", 1);
  ASSERT_EQ(bridge.ProgressWindow(), window);  // the same window again
  EXPECT_TRUE(window->isVisible());
  TProgressGlobals state = ProgressGlobals();
  state.Details.clear();
  state.Fraction = 0.25;
  bridge.ProgressMessage(kWMUpdateForm, state);
  EXPECT_EQ(bars[0]->value(), 25);
  EXPECT_EQ(details->text(), QStringLiteral("Reading the file"));
  ProgressEnd();
  SetUiBridge(nullptr);
}

TEST(QtUiBridgeTest, TheProgressWindowShowsItsThirdLineItsCursorAndAsksBeforeAborting) {
  TDesktopBridge desktop;
  TQtUiBridge& bridge = desktop.Bridge();
  QWidget home;
  home.show();
  home.activateWindow();
  QTRY_VERIFY(QApplication::activeWindow() == &home);

  // Work that may not be stopped: the hourglass, no Abort button.
  ProgressStart("Tables", "Shading factors", "", 0);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_TRUE(bridge.ProgressAbortButton()->isHidden());
  ProgressEnd();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The window the user worked in comes back to the front.
  QTRY_VERIFY(QApplication::activeWindow() == &home);

  ProgressStart("Import", "Reading the file", "Hour 1", 1, true, "Site: Geneva");
  ASSERT_NE(bridge.ProgressWindow(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);  // the work may be stopped: still a pointer
  auto* third = bridge.ProgressWindow()->findChild<QLabel*>(QStringLiteral("ProgressThirdText"));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->text(), QStringLiteral("Site: Geneva"));
  EXPECT_FALSE(third->isHidden());
  (void)ProgressUpdate(0.456);
  const QList<QProgressBar*> bars = bridge.ProgressWindow()->findChildren<QProgressBar*>();
  ASSERT_EQ(bars.size(), 2);
  EXPECT_EQ(bars[0]->maximum(), 100);
  EXPECT_EQ(bars[0]->value(), 46);
  // The second details stand in the second bar's row, between the two bars.
  EXPECT_LT(bars[0]->geometry().top(), third->geometry().top());
  EXPECT_LT(third->geometry().top(), bars[1]->geometry().top());
  // The Abort button asks first, in a box of its own.
  QString asked, title;
  AnswerNextBox(QStringLiteral("Yes"), &asked, &title);
  QTimer::singleShot(0, bridge.ProgressAbortButton(),
                     [&bridge] { QTest::mouseClick(bridge.ProgressAbortButton(), Qt::LeftButton); });
  bool aborted = false;
  for (int i = 0; i < 2000 && !aborted; ++i) aborted = ProgressUpdate(0.5);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(asked, QString::fromStdString(T("AbortConfirm")));
  EXPECT_EQ(title, QString::fromStdString(T("Abort")));
  ProgressEnd();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QTRY_VERIFY(QApplication::activeWindow() == &home);
  // Without the second bar its row is hidden, second details and all.
  ProgressStart("Import", "Reading the file", "Hour 1", 0, false, "Site: Geneva");
  EXPECT_TRUE(third->isHidden());
  ProgressEnd();
}

TEST(QtUiBridgeTest, F1InABoxOpensTheHelpTopicItsCallerNamedOnce) {
  const TDesktopBridge desktop;
  if (THelpWindow* open = THelpWindow::Existing()) open->close();
  // Presses F1 in the box that shows, then answers it.
  int helpTopic = -1;
  auto pressF1 = [&helpTopic] {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &helpTopic] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      timer->stop();
      timer->deleteLater();
      box->activateWindow();
      (void)QTest::qWaitForWindowActive(box);
      QTest::keyClick(box, Qt::Key_F1);
      THelpWindow* help = THelpWindow::Existing();
      helpTopic = help != nullptr && help->isVisible() ? help->Topic() : 0;
      if (help != nullptr) help->close();
      box->buttons().front()->click();
    });
    timer->start(10);
  };
  ThreadGlobalVars().WMHelpSection = 820;  // the damaged-file question's topic
  pressF1();
  MessageBoxSafe("The file cannot be read. Set it aside?", "Tarvik", kMbYesNo);
  EXPECT_EQ(helpTopic, 820);
  // The next box names no topic: F1 opens nothing.
  pressF1();
  MessageBoxSafe("Go on?", "Tarvik", kMbOKCancel);
  EXPECT_EQ(helpTopic, 0);
}

}  // namespace
}  // namespace tarvik::ui
