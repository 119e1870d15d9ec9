#include "ui_test_app.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QDir>

#include "common/test_paths.h"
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
  (void)app;
  tarvik::ui::LoadEnvironment();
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

}  // namespace tarvik_testing
