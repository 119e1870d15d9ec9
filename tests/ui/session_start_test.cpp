// The start of a session after the last one broke off (killed, crashed): told once at start, in words that say what
// happened, and never asked again at a dialog's creation; the question of the dialogs is for an error met in this
// session. It runs in a process of its own: the program's crash flag, once set, is never cleared.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "ui/shell/app_startup.h"
#include "ui/shell/crash_report_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// A dialog of the framework made as every window makes its own; the number of questions asked at its creation.
int QuestionsAtCreation() {
  int asked = 0;
  AfterCrashHooks().AskGoOn = [&asked](const QString&, const QString&) {
    ++asked;
    return true;
  };
  { TFormAnc dlg(nullptr, QStringLiteral("SessionStartDialog")); }
  AfterCrashHooks().AskGoOn = nullptr;
  return asked;
}

TEST(SessionStart, ALastSessionThatBrokeOffIsToldOnceAndAnErrorOfThisOneIsAsked) {
  tarvik_testing::EnsureUiApp();
  ASSERT_FALSE(CrashReported()) << "run apart: another test met an error in this process";
  // The handler wires the dialogs' question as the program's start does.
  InstallCrashHandler();
  const QString flagPath = QDir(tarvik_testing::UiTestFolder(QStringLiteral("session_start"))).filePath(QStringLiteral("Running.flag"));
  {
    QFile left(flagPath);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("running\n");
  }
  TCrashFlag flag(flagPath);
  tarvik_testing::TMessageHook hook;
  ASSERT_TRUE(StartSession(flag));
  TellLastSessionBrokeOff(nullptr);
  // One message at start, saying what happened, and no error of this session.
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("did not end normally"))) << hook.Texts();
  EXPECT_FALSE(hook.LastText().contains(QStringLiteral("unexpected error"))) << hook.Texts();
  EXPECT_TRUE(LastSessionBrokeOff());
  EXPECT_FALSE(CrashReported());
  EXPECT_TRUE(KeepAutoSaves());
  // The dialogs of the session ask nothing, however many open.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(QuestionsAtCreation(), 0) << i;
  EXPECT_EQ(hook.Count(), 1);
  // An error met in this session: the crash report, then every dialog asks whether to go on.
  (void)HandleUnexpectedError("test", "SessionStart", [](const QString&) { return TCrashChoice::Continue; },
                              [](TCrashChoice) {});
  EXPECT_TRUE(CrashReported());
  EXPECT_EQ(QuestionsAtCreation(), 1);
  EXPECT_EQ(QuestionsAtCreation(), 1);
  flag.CleanEnd();
}

}  // namespace
}  // namespace tarvik::ui
