// The marks of a running session: one program per user, the flag of a session that broke off, and the automatic
// saves kept after a crash.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "ui/shell/app_startup.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

void TouchFile(const QString& aPath) {
  QFile f(aPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

TEST(AppStartupTest, OneProgramAtATimeAndALeftLockIsTakenOver) {
  tarvik_testing::EnsureUiApp();
  const QString dir = tarvik_testing::UiTestFolder(QStringLiteral("lock"));
  const QString lock = QDir(dir).filePath(QStringLiteral("tarvik.lock"));
  {
    TSingleInstance first(lock);
    EXPECT_TRUE(first.Acquired());
    TSingleInstance second(lock);
    EXPECT_FALSE(second.Acquired());
  }
  EXPECT_TRUE(TSingleInstance(lock).Acquired());  // released with the first
  // A lock left by a program that is gone (a process number that no longer runs) is taken over.
  QProcess gone;
  gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 pid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  QFile f(lock);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::number(pid) + "\ntarvik\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  f.close();
  EXPECT_TRUE(TSingleInstance(lock).Acquired());
}

TEST(AppStartupTest, TheFlagOfASessionThatBrokeOff) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("flag"))).filePath(QStringLiteral("Running.flag"));
  TCrashFlag session(path);
  EXPECT_FALSE(session.Start());  // first run
  EXPECT_TRUE(TCrashFlag(path).Start());  // the first never ended cleanly
  session.CleanEnd();
  EXPECT_FALSE(TCrashFlag(path).Start());
}

TEST(AppStartupTest, AutomaticSavesGoAtANormalEndOnlyWithoutACrash) {
  tarvik_testing::EnsureUiApp();
  const QString dir = tarvik_testing::UiTestFolder(QStringLiteral("Shadings"));
  for (bool afterCrash : {true, false}) {
    TouchFile(QDir(dir).filePath(QStringLiteral("__auto__scene.shd")));
    TouchFile(QDir(dir).filePath(QStringLiteral("roof.shd")));
    EXPECT_EQ(RemoveAutoSaves(dir, afterCrash), afterCrash ? 0 : 1);
    EXPECT_EQ(QFile::exists(QDir(dir).filePath(QStringLiteral("__auto__scene.shd"))), afterCrash);
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(QStringLiteral("roof.shd"))));
  }
  EXPECT_FALSE(CrashReported());
  SetCrashReported();
  EXPECT_TRUE(CrashReported());
}

TEST(AppStartupTest, TheEnvironmentIsSetUpBeforeTheFirstWindow) {
  tarvik_testing::EnsureUiApp();  // the start-up the program runs under its splash
  // Preferences read (none on disk yet: their defaults), texts loaded, the user data folder made.
  ASSERT_TRUE(InitVar != nullptr);
  EXPECT_EQ(InitVar->CSVChar, ";");
  EXPECT_EQ(T("UiLog"), "Log");
  EXPECT_EQ(T("UiAreaEnIncid"), "Orientation");
  EXPECT_TRUE(QDir(QString::fromStdString(ResolveSystemFolders().DataPath)).exists());
  EXPECT_EQ(SetupOutcome(LoadEnvironment()), soHome);  // later calls answer the first status
  // A first start has nothing to tell about its folders: the data folder was made whole.
  EXPECT_TRUE(DesktopEnvManager().WorkspaceWarnings().empty());
  // Each step has its words for the splash screen.
  for (int s = lsPaths; s <= lsWorkspace; ++s)
    EXPECT_FALSE(EnvironmentStepText(static_cast<TEnvLoadStep>(s)).startsWith(QStringLiteral("UiLoad"))) << s;
}

}  // namespace
}  // namespace tarvik::ui
