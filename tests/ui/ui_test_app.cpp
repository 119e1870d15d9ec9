#include "ui_test_app.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "common/test_paths.h"
#include "ui/shell/window_openers_install.h"
#include "ui/shell/app_startup.h"

namespace tarvik_testing {

namespace {
QString& UiTestHomeRef() {
  static QString home;
  return home;
}
}  // namespace

void EnsureUiApp() {
  if (QApplication::instance() != nullptr) return;
  const std::string home = (std::filesystem::temp_directory_path() / ("tarvik_ui_test_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  ::setenv("TARVIK_HOME", home.c_str(), 1);
  // A desktop's screen unless told otherwise (ctest runs one suite on a laptop's): a window larger than its screen
  // fits itself to it, which the tests of the dialogs do not look for.
  const std::string platform = "offscreen:configfile=" + std::string(TARVIK_TEST_DATA_DIR) + "/screen_1920x1200.json";
  ::setenv("QT_QPA_PLATFORM", platform.c_str(), 0);
  UiTestHomeRef() = QString::fromStdString(home);
  std::atexit([] { std::filesystem::remove_all(UiTestHomeRef().toStdString()); });
  static int argc = 1;
  static char name[] = "test_ui";
  static char* argv[] = {name, nullptr};
  // Lives as long as the test program.
  static QApplication* app = new QApplication(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // as the program does after its application object
  (void)app;
  tarvik::ui::LoadEnvironment();
  tarvik::ui::InstallWindowOpeners();
}

const QString& UiTestHome() {
  // A test may reach here with an application made elsewhere (not by EnsureUiApp): its folders must still go to a
  // scratch place, never into the working folder the tests were started from.
  if (UiTestHomeRef().isEmpty()) {
    const std::string home =
        (std::filesystem::temp_directory_path() / ("tarvik_ui_test_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(home);
    UiTestHomeRef() = QString::fromStdString(home);
    std::atexit([] { std::filesystem::remove_all(UiTestHomeRef().toStdString()); });
  }
  return UiTestHomeRef();
}

QString UiTestFolder(const QString& aName) {
  const QString dir = QDir(UiTestHome()).filePath(aName);
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  return dir;
}

QString CopyDemoTree(const QString& aName) {
  const QString dir = UiTestFolder(aName);
  std::filesystem::copy(std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo", dir.toStdString(),
                        std::filesystem::copy_options::recursive);
  return QDir(dir).filePath(QStringLiteral("Projects"));
}

TCliRun RunCli(const QStringList& aArgs, bool aMessages, const QStringList& aEnvironment) {
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& e : aEnvironment)
    if (const qsizetype eq = e.indexOf(QLatin1Char('=')); eq > 0) env.insert(e.left(eq), e.mid(eq + 1));
  cli.setProcessEnvironment(env);
  if (aMessages)
    cli.setProcessChannelMode(QProcess::MergedChannels);
  else
    cli.setStandardErrorFile(QProcess::nullDevice());
  cli.start(QStringLiteral(TARVIK_CLI_EXE), aArgs);
  TCliRun run;
  if (!cli.waitForStarted(-1)) return run;
  (void)cli.waitForFinished(-1);
  run.Text = cli.readAllStandardOutput().toStdString();
  if (cli.exitStatus() == QProcess::NormalExit) run.ExitCode = cli.exitCode();
  return run;
}

std::optional<QString> CliColumnValue(const std::string& aText, const QString& aName) {
  const QStringList lines = QString::fromStdString(aText).split(QLatin1Char('\n'));
  for (qsizetype i = 0; i + 1 < lines.size(); ++i)
    if (const qsizetype col = lines[i].split(QLatin1Char(';')).indexOf(aName); col >= 0)
      return lines[i + 1].split(QLatin1Char(';')).value(col);
  return std::nullopt;
}

std::optional<QString> CliItemValue(const std::string& aText, const QString& aName) {
  for (const QString& line : QString::fromStdString(aText).split(QLatin1Char('\n')))
    if (const QStringList f = line.split(QLatin1Char(';')); f.size() >= 2 && f[0] == aName) return f[1];
  return std::nullopt;
}

}  // namespace tarvik_testing
