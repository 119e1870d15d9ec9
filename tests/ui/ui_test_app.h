#pragma once
// One application object for the whole test program (offscreen), a private home folder for the program's own
// files, and the environment loaded once; with it the user's actions (user_actions.h: Type, Choose, Press, the
// message hook TMessageHook).
#include <functional>
#include <optional>
#include <string>

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

// Qt's own waiting checks report to Qt's test runner, which these gtest programs do not run: a failed one would only
// leave the test body early and the test would pass. Here they wait the same way and fail the gtest test.
#undef QVERIFY
#undef QCOMPARE
#undef QTRY_VERIFY
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QVERIFY(aExpr) ASSERT_TRUE(aExpr) << #aExpr
#define QCOMPARE(aActual, aExpected) ASSERT_EQ(aActual, aExpected)
#define QTRY_VERIFY_WITH_TIMEOUT(aExpr, aTimeoutMs) \
  ASSERT_TRUE(QTest::qWaitFor([&]() { return static_cast<bool>(aExpr); }, aTimeoutMs)) << "waited for " #aExpr
#define QTRY_COMPARE_WITH_TIMEOUT(aActual, aExpected, aTimeoutMs)                          \
  do {                                                                                     \
    (void)QTest::qWaitFor([&]() { return (aActual) == (aExpected); }, aTimeoutMs);        \
    ASSERT_EQ(aActual, aExpected) << "waited for " #aActual;                               \
  } while (false)
#define QTRY_VERIFY(aExpr) QTRY_VERIFY_WITH_TIMEOUT(aExpr, 5000)
#define QTRY_COMPARE(aActual, aExpected) QTRY_COMPARE_WITH_TIMEOUT(aActual, aExpected, 5000)

#include "ui/framework/form_anc.h"
#include "user_actions.h"

namespace tarvik_testing {

// Creates the application and loads the environment on first use.
void EnsureUiApp();
// The private home folder of this test program (TARVIK_HOME).
const QString& UiTestHome();
// A fresh folder below the home folder.
QString UiTestFolder(const QString& aName);
// A copy of the shipped demo tree (Projects, Sites, Meteo, components) in a fresh folder; its projects folder.
QString CopyDemoTree(const QString& aName);

// What the command line program printed for one run.
struct TCliRun {
  int ExitCode = -1;  // -1: it did not start, or crashed
  std::string Text;   // its standard output, with its messages when asked for them
};
// Runs `tarvik-cli aArgs` (each item one argument, no shell between, so that a path needs no quoting) with the test
// program's environment and aEnvironment's "NAME=value" items besides; waits for its end. Its messages on standard
// error are in Text, in the order written, with aMessages, else dropped.
TCliRun RunCli(const QStringList& aArgs, bool aMessages = false, const QStringList& aEnvironment = {});
// The field under the column aName on the line after the first line that names it (the header line and the values
// line of the yearly results `tarvik-cli simulate` prints); none when no line names it.
std::optional<QString> CliColumnValue(const std::string& aText, const QString& aName);
// The second field of the first line whose first field is aName (the "item;value" lines of `tarvik-cli
// economics`); none when no line starts with it.
std::optional<QString> CliItemValue(const std::string& aText, const QString& aName);

// Shows a dialog and waits, as a user would, until it is on screen, filled and active. Call it under
// ASSERT_NO_FATAL_FAILURE: a dialog that never gets there fails the test.
template <class TDialog>
void ShowFilledAndActive(TDialog& aDlg) {
  aDlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&aDlg));
  QTRY_VERIFY(aDlg.FormReady());
  aDlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&aDlg));
}

// The pause after the last key at which a dialog reads an edit back while the user is still in it (the program
// waits kChangeTimerMs): short, so that a test sees the change handler run without waiting as long.
inline constexpr int kTypingPauseMs = 50;
inline void ReadBackAfterTyping(tarvik::ui::TFormAnc& aForm, int aPauseMs = kTypingPauseMs) {
  aForm.TransferController().SetChangeInterval(aPauseMs);
}
// No read-back by a pause while typing (one the test never reaches): only leaving the edit, or choosing, reads it,
// so that each step of a test sees the value it typed whole.
inline void ReadBackOnlyOnLeaving(tarvik::ui::TFormAnc& aForm) {
  aForm.TransferController().SetChangeInterval(10000000);
}

// Runs aStep once aForm (a modal window run by the code under test) is on screen, filled (a dialog of the framework)
// and active, as the window the user types in: leaving an edit is what reads it back, and a window not yet active
// (a slow build) gets no focus changes.
inline void WhenShownReady(QWidget& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    auto* f = dynamic_cast<tarvik::ui::TFormAnc*>(&aForm);
    if (!aForm.isVisible() || (f != nullptr && !f->FormReady())) {
      WhenShownReady(aForm, aStep);
      return;
    }
    aForm.activateWindow();
    if (aForm.windowHandle() != nullptr) aForm.windowHandle()->requestActivate();
    QTRY_VERIFY(aForm.isActiveWindow());
    aStep();
    // A step that failed before closing its modal window would leave the test waiting on it for ever: the window is
    // ended here, without its own questions, so that the failure is reported.
    if (::testing::Test::HasFailure() && aForm.isVisible())
      if (auto* dlg = qobject_cast<QDialog*>(&aForm)) dlg->QDialog::done(QDialog::Rejected);
  });
}

}  // namespace tarvik_testing
