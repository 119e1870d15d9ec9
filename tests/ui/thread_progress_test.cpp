// Work on a worker thread under the progress window: its three ends, and Abort reaching a worker that never
// reports progress.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/thread_progress_form.h"
#include "util/core/global_vars.h"
#include "util/core/worker_thread.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(ThreadProgressTest, DoneFailedAndAbortedAreTheirOwnResults) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    const char* Name;
    bool ClickAbort;
    bool WorkResult;
    int Expected;
  };
  for (const TCase& c : {TCase{"done", false, true, trDone}, TCase{"failed", false, false, trFailed},
                         TCase{"aborted", true, false, trAborted}}) {
    TThreadProgressForm form(nullptr, QStringLiteral("work"));
    form.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    form.OnRefresh = [&c](TThreadProgressForm& f) {
      if (c.ClickAbort && f.Sink().Updates() > 0 && f.AbortButton()->isEnabled())
        QTest::mouseClick(f.AbortButton(), Qt::LeftButton);
    };
    // The work to abort waits at its first report until the window has pressed Abort.
    if (c.ClickAbort) form.Sink().HoldReportsUntilAbort();
    const int rc = form.Run([&c](TProgressSink& s) {
      for (int i = 1; i <= 200; ++i)
        if (!s.Update(i / 200.0)) return false;
      return c.WorkResult;
    });
    EXPECT_EQ(rc, c.Expected) << c.Name;
  }
}

// The work on the worker thread formats and reads numbers and dates with the settings of the thread that started
// it, not a fresh thread's defaults.
TEST(ThreadProgressTest, TheWorkHasTheSettingsOfTheThreadThatStartedIt) {
  tarvik_testing::EnsureUiApp();
  TGlobalVars& mine = ThreadGlobalVars();
  const TGlobalVars before = mine;
  mine.DecCar = ',';
  mine.CSVCar = '\t';
  mine.IsDateUS = true;
  mine.MathErrMessage = 0;
  TThreadProgressForm form(nullptr, QStringLiteral("work"));
  std::string seen;
  EXPECT_EQ(form.Run([&seen](TProgressSink&) {
    const TGlobalVars& g = ThreadGlobalVars();
    seen = std::string{g.DecCar, g.CSVCar} + (g.IsDateUS ? "US" : "--") + std::to_string(g.MathErrMessage);
    return true;
  }),
            trDone);
  mine.CopyInst(before);
  EXPECT_EQ(seen, ",\tUS0");
}

// The work runs on a worker of the program's worker class, as every long computation does: it is the thread's
// current worker while it runs.
TEST(ThreadProgressTest, TheWorkRunsOnAWorkerOfTheWorkerClass) {
  tarvik_testing::EnsureUiApp();
  TThreadProgressForm form(nullptr, QStringLiteral("work"));
  bool onWorker = false;
  EXPECT_EQ(form.Run([&onWorker](TProgressSink&) {
    onWorker = CurrentWorkerThread() != nullptr;
    return true;
  }),
            trDone);
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(CurrentWorkerThread(), nullptr);
}

TEST(ThreadProgressTest, AbortReachesAWorkerThatReportsNoProgress) {
  tarvik_testing::EnsureUiApp();
  TThreadProgressForm form(nullptr, QString());  // no title: the abort is said where it would stand
  int refreshes = 0, asked = 0;
  // The first question is answered No: the work goes on as before; the second Yes.
  form.ConfirmAbort = [&asked](TThreadProgressForm&) { return ++asked == 2; };
  form.OnRefresh = [&refreshes, &asked](TThreadProgressForm& f) {
    ++refreshes;
    if (refreshes == 3) {
      QTest::mouseClick(f.AbortButton(), Qt::LeftButton);
      EXPECT_EQ(asked, 1);
      EXPECT_FALSE(f.Sink().AbortRequested());
      EXPECT_TRUE(f.AbortButton()->isEnabled());
    } else if (refreshes == 6) {
      QTest::keyClick(&f, Qt::Key_Escape);
      EXPECT_EQ(asked, 2);
      EXPECT_TRUE(f.Sink().AbortRequested());
      EXPECT_FALSE(f.AbortButton()->isEnabled());
      EXPECT_EQ(f.TitleLabel()->text(), QStringLiteral("Aborting. Please wait ..."));
      EXPECT_FALSE(f.TitleLabel()->isHidden());
      QTest::mouseClick(f.AbortButton(), Qt::LeftButton);  // disabled: asks nothing more
    }
  };
  const auto start = std::chrono::steady_clock::now();
  const int rc = form.Run([](TProgressSink& s) {
    // Never reports: asks only whether to stop, as a long step without a fraction does.
    while (!s.AbortRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
  });
  EXPECT_EQ(rc, trAborted);
  EXPECT_EQ(asked, 2);
  EXPECT_GE(refreshes, 6);
  EXPECT_EQ(form.Sink().Updates(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// Once the abort is confirmed, what the work still reports while it stops moves neither bar, text nor clock.
TEST(ThreadProgressTest, AfterAConfirmedAbortTheWindowOnlyWaitsForTheWorkToStop) {
  tarvik_testing::EnsureUiApp();
  TThreadProgressForm form(nullptr, QStringLiteral("Simulation"));
  form.ConfirmAbort = [](TThreadProgressForm&) { return true; };
  std::atomic<int64_t> now{1000000};
  form.Clock = [&now] { return now.load(); };
  std::atomic<bool> reportedAfter{false}, checked{false};
  QString caption;
  form.OnRefresh = [&](TThreadProgressForm& f) {
    const bool shown = f.Bar()->value() == 50 && f.Bar2()->value() == 25 &&
                       f.TextLabel()->text() == QStringLiteral("File 2 of 4") &&
                       f.TextLabel2()->text() == QStringLiteral("Step 3");
    if (shown && !f.Sink().AbortRequested()) {
      caption = f.windowTitle();
      QTest::mouseClick(f.AbortButton(), Qt::LeftButton);
      now += 3600000;
    } else if (reportedAfter && !checked) {
      EXPECT_EQ(f.Bar()->value(), 50);
      EXPECT_EQ(f.Bar2()->value(), 25);
      EXPECT_EQ(f.TextLabel()->text(), QStringLiteral("File 2 of 4"));
      EXPECT_EQ(f.TextLabel2()->text(), QStringLiteral("Step 3"));
      EXPECT_EQ(f.windowTitle(), caption);
      checked = true;
    }
  };
  const int rc = form.Run(
      [&](TProgressSink& s) {
        s.Update2(0.5, 0.25, "File 2 of 4", "Step 3");
        while (!s.AbortRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        s.Update2(0.9, 0.8, "File 4 of 4", "Step 9");
        reportedAfter = true;
        while (!checked) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
      },
      true, true);
  EXPECT_EQ(rc, trAborted);
  EXPECT_TRUE(checked);
}

TEST(ThreadProgressTest, TheRowsShownFollowTheTitleTheBarsAndTheAbortAllowed) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    const char* Title;
    bool AllowAbort, TwoBars;
  };
  for (const TCase& c : {TCase{"Import", true, false}, TCase{"", true, true}, TCase{"Batch", false, true}}) {
    SCOPED_TRACE(std::string(c.Title) + (c.AllowAbort ? " abort" : "") + (c.TwoBars ? " two bars" : ""));
    // Started from a window in the screen's corner.
    QWidget home;
    home.setGeometry(10, 40, 300, 200);
    home.show();
    TThreadProgressForm form(&home, QString::fromLatin1(c.Title));
    form.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    std::atomic<bool> reported{false}, go{false};
    QString firstText;
    int seen = 0;
    bool checked = false;
    form.OnRefresh = [&](TThreadProgressForm& f) {
      if (++seen == 1) firstText = f.TextLabel()->text();
      if (!reported || checked) return;
      checked = true;
      EXPECT_EQ(f.TitleLabel()->isHidden(), std::string(c.Title).empty());
      EXPECT_EQ(f.AbortButton()->isHidden(), !c.AllowAbort);
      EXPECT_EQ(f.Bar2()->isHidden(), !c.TwoBars);
      EXPECT_EQ(f.AbortButton()->text(), QStringLiteral("Abort"));
      // In the middle of the screen.
      const QPoint off = f.geometry().center() - f.screen()->availableGeometry().center();
      EXPECT_TRUE(std::abs(off.x()) <= 3 && std::abs(off.y()) <= 3) << off.x() << " " << off.y();
      EXPECT_EQ(f.TextLabel()->text(), QStringLiteral("File 2 of 4"));
      EXPECT_EQ(f.Bar()->maximum(), 100);
      EXPECT_EQ(f.Bar()->value(), 50);
      if (c.TwoBars) {
        EXPECT_EQ(f.Bar2()->maximum(), 100);
        EXPECT_EQ(f.Bar2()->value(), 25);
        EXPECT_EQ(f.TextLabel2()->text(), QStringLiteral("Step 3"));
      }
      // Without Abort allowed, Escape cannot stop the work either.
      QTest::keyClick(&f, Qt::Key_Escape);
      go = true;
    };
    const int rc = form.Run(
        [&](TProgressSink& s) {
          std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the window shows its start meanwhile
          s.Update2(0.5, 0.25, "File 2 of 4", "Step 3");
          reported = true;
          while (!go && !s.AbortRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return !s.AbortRequested();
        },
        c.AllowAbort, c.TwoBars);
    EXPECT_EQ(rc, c.AllowAbort ? trAborted : trDone);
    EXPECT_TRUE(checked);
    EXPECT_EQ(firstText, QStringLiteral("Initialisation ..."));
  }
}

TEST(ThreadProgressTest, TheTimeTakenIsToldInHoursMinutesAndSeconds) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    int64_t Ms;
    const char* Text;
  };
  for (const TCase& c : {TCase{0, "0 s"}, TCase{5999, "5 s"}, TCase{59999, "59 s"}, TCase{60000, "1 min 0 s"},
                         TCase{125000, "2 min 5 s"}, TCase{3599999, "59 min 59 s"}, TCase{3605000, "1 h 0 min 5 s"},
                         TCase{90061000, "25 h 1 min 1 s"}})
    EXPECT_EQ(ElapsedTimeText(c.Ms), c.Text) << c.Ms;
  // Told only after half a second; without a title the caption says what it is.
  EXPECT_EQ(ElapsedCaption("Simulation", 500), "");
  EXPECT_EQ(ElapsedCaption("Simulation", 501), "Simulation, elapsed time 0 s");
  EXPECT_EQ(ElapsedCaption("", 65000), "Elapsed time 1 min 5 s");

  // The window's caption follows the clock while the work runs.
  TThreadProgressForm form(nullptr, QStringLiteral("Simulation"));
  std::atomic<int64_t> now{1000000};
  form.Clock = [&now] { return now.load(); };
  QStringList captions;
  std::atomic<bool> stop{false};
  form.OnRefresh = [&](TThreadProgressForm& f) {
    captions << f.windowTitle();
    if (captions.size() == 1) now += 400;
    else if (captions.size() == 2) now += 3605000 - 400;
    else stop = true;
  };
  EXPECT_EQ(form.Run([&stop](TProgressSink&) {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
  }),
            trDone);
  ASSERT_GE(captions.size(), 3);
  // The title has its own row: until then the caption is the window's own.
  EXPECT_EQ(captions[0], QStringLiteral("Progression"));
  EXPECT_EQ(captions[1], QStringLiteral("Progression"));  // 400 ms: not yet
  EXPECT_EQ(captions[2], QStringLiteral("Simulation, elapsed time 1 h 0 min 5 s"));
}

}  // namespace
}  // namespace tarvik::ui
