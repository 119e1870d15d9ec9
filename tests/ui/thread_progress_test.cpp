// Work on a worker thread under the progress window: its three ends, and Abort reaching a worker that never
// reports progress.
#include <chrono>
#include <thread>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/thread_progress_form.h"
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
    form.OnRefresh = [&c](TThreadProgressForm& f) {
      if (c.ClickAbort && f.Sink().Updates() > 0 && f.AbortButton()->isEnabled())
        QTest::mouseClick(f.AbortButton(), Qt::LeftButton);
    };
    const int rc = form.Run([&c](TProgressSink& s) {
      for (int i = 1; i <= 200; ++i) {
        if (!s.Update(i / 200.0)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(c.ClickAbort ? 5 : 0));
      }
      return c.WorkResult;
    });
    EXPECT_EQ(rc, c.Expected) << c.Name;
  }
}

TEST(ThreadProgressTest, AbortReachesAWorkerThatReportsNoProgress) {
  tarvik_testing::EnsureUiApp();
  TThreadProgressForm form(nullptr, QStringLiteral("silent work"));
  int refreshes = 0;
  form.OnRefresh = [&refreshes](TThreadProgressForm& f) {
    if (++refreshes == 3) QTest::mouseClick(f.AbortButton(), Qt::LeftButton);
  };
  const auto start = std::chrono::steady_clock::now();
  const int rc = form.Run([](TProgressSink& s) {
    // Never reports: asks only whether to stop, as a long step without a fraction does.
    while (!s.AbortRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
  });
  EXPECT_EQ(rc, trAborted);
  EXPECT_EQ(form.Sink().Updates(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace tarvik::ui
