// The start of a session after the last one broke off (killed, crashed): told once at start, in words that say what
// happened, and never asked again at a dialog's creation; the question of the dialogs is for an error met in this
// session.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "ui/shell/app_startup.h"
#include "ui/shell/crash_report_form.h"
#include "ui/shell/main_window.h"
#include "util/files/dos_str.h"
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

// The session's flags (the last session broke off, an error met in this one) are never cleared, and a dialog
// created while the error flag is set asks whether to go on: a test that sets them runs in a child process, so
// that the tests after it in the same run start with a program whose last session ended normally.
void InAChildProcess(const std::function<void()>& aBody) {
  EXPECT_EXIT(
      {
        aBody();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

void WriteFile(const QString& aPath) {
  QDir().mkpath(QFileInfo(aPath).path());
  QFile f(aPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << aPath.toStdString();
  f.write("x");
}

// The program started as the desktop program starts, after a session killed while it saved a project, drew a
// picture and wrote a report: the user is told once, as the home window shows, and its log says so; what the killed
// writers left in the user's folders is gone, what a writer still running holds and the files of the user stay.
TEST(SessionStart, TheProgramStartedAfterALeftOverFlagTellsOnceAndRemovesWhatKilledWritersLeft) {
  tarvik_testing::EnsureUiApp();
  InAChildProcess([] {
    const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("session_start_program"));
    const QString flagPath = QDir(folder).filePath(QStringLiteral("Running.flag"));
    WriteFile(flagPath);
    const QDir data(QDir(folder).filePath(QStringLiteral("Data")));
    for (const char* sub : {"Projects", "Meteo"}) ASSERT_TRUE(QDir().mkpath(data.filePath(QLatin1String(sub))));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a writer whose process is gone
    const QString deadReport = QStringLiteral("Projects/.tarvik-report-%1-7").arg(child);
    ASSERT_TRUE(QDir().mkpath(data.filePath(deadReport)));
    WriteFile(data.filePath(deadReport + QStringLiteral("/page1.pdf")));
    struct TLeft {
      const char* Name;
      bool Gone;
    };
    const TLeft left[] = {{"Projects/.Demo.VC0.tmp-Ab12Cd", true},           // a project save killed
                          {"Projects/Mine/2026/.Own.PRJ.tmp-Ef34Gh", true},  // one in the user's own sub-folders
                          {"Meteo/.Plot.png.tmp-Zz9Yy8", true},              // a picture killed
                          {".Tarvik.ini.tmp-Qq1Ww2", true},                  // in the data folder itself
                          {"Projects/Demo.VC0.tmp-Ab12Cd", false},           // not the program's name
                          {"Projects/.notes.txt", false},
                          {"Projects/Demo.VC0", false}};
    for (const TLeft& l : left) WriteFile(data.filePath(QLatin1String(l.Name)));
    // A save of another program running now: its temporary file is held.
    std::string running;
    std::FILE* held = OpenSaveTemporary(data.filePath(QStringLiteral("Projects/Other.PRJ")).toStdString(), running);
    ASSERT_NE(held, nullptr);

    tarvik_testing::TMessageHook hook;
    TCrashFlag flag(flagPath);
    ASSERT_TRUE(BeginDesktopSession(flag, data.path()));
    TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("session_start_program_admin")));
    ShowHomeWindow(window, nullptr);
    ASSERT_EQ(hook.Count(), 1) << hook.Texts();
    EXPECT_TRUE(hook.LastText().contains(QStringLiteral("did not end normally"))) << hook.Texts();
    EXPECT_TRUE(window.LogView()->toPlainText().contains(QStringLiteral("did not end normally")));
    for (const TLeft& l : left) EXPECT_EQ(QFile::exists(data.filePath(QLatin1String(l.Name))), !l.Gone) << l.Name;
    EXPECT_FALSE(QFileInfo::exists(data.filePath(deadReport)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(running)));
    std::fclose(held);
    window.close();
    flag.CleanEnd();
  });
}

// A second program started while the first runs (the user answered Yes to go on) finds the first one's flag: that
// is no session broken off, and the second's end leaves the first one's flag in place.
TEST(SessionStart, ASecondProgramNeitherReadsNorRemovesTheRunningOnesFlag) {
  tarvik_testing::EnsureUiApp();
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("session_second"));
  TSingleInstance first(QDir(admin).filePath(QStringLiteral("tarvik.lock")));
  ASSERT_TRUE(first.Acquired());
  TCrashFlag running(SessionFlagPath(first, admin));
  EXPECT_FALSE(running.Start());
  const QString flagPath = QDir(admin).filePath(QStringLiteral("Running.flag"));
  ASSERT_TRUE(QFile::exists(flagPath));
  {
    TSingleInstance second(QDir(admin).filePath(QStringLiteral("tarvik.lock")));
    ASSERT_FALSE(second.Acquired());
    TCrashFlag flag(SessionFlagPath(second, admin));
    EXPECT_FALSE(StartSession(flag));
    flag.CleanEnd();
  }
  EXPECT_TRUE(QFile::exists(flagPath));
  running.CleanEnd();
  EXPECT_FALSE(QFile::exists(flagPath));
}

TEST(SessionStart, ALastSessionThatBrokeOffIsToldOnceAndAnErrorOfThisOneIsAsked) {
  tarvik_testing::EnsureUiApp();
  InAChildProcess([] {
    ASSERT_FALSE(CrashReported()) << "run apart: another test met an error in this process";
    // The handler wires the dialogs' question as the program's start does.
    InstallCrashHandler();
    const QString flagPath =
        QDir(tarvik_testing::UiTestFolder(QStringLiteral("session_start"))).filePath(QStringLiteral("Running.flag"));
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
    (void)HandleUnexpectedError(
        "test", "SessionStart", [](const QString&) { return TCrashChoice::Continue; }, [](TCrashChoice) {});
    EXPECT_TRUE(CrashReported());
    EXPECT_EQ(QuestionsAtCreation(), 1);
    EXPECT_EQ(QuestionsAtCreation(), 1);
    flag.CleanEnd();
  });
}

}  // namespace
}  // namespace tarvik::ui
