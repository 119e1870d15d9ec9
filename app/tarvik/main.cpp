// The desktop program: --help and --version answered before any window, start-up (one program at a time, the
// session flag, the environment loaded under the splash on a worker), the home window, and the hidden option that
// draws one window into a picture.
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSplashScreen>
#include <QStringList>
#include <QTimer>

#include "keep_awake.h"

#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/system_clipboard.h"
#include "ui/framework/ui_prefs.h"
#include "ui/shell/window_openers_install.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "ui/shell/app_startup.h"
#include "ui/shell/crash_report_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshots.h"
#include "ui/shading/dialogs/editor_tool_windows.h"
#include "ui/shell/window_states.h"
#include "ui/shading/editor/perspective_ml_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui/shading/objects/object_dialogs.h"
#include "ui/view3d/scene_picture.h"

namespace {

// The demo project of the read-only data, the project "New" starts from.
QString DemoProject() {
  const std::string dataRO = tarvik::ResolveSystemFolders().DataROPath;
  return QDir(QString::fromStdString(dataRO)).filePath(QStringLiteral("Demo/Projects/Greensboro_Demo.PRJ"));
}

int Usage() {
  tarvik::ui::PrintDesktopUsage(std::cerr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before the application object, which needs a display: these print and end.
  if (const int rc = tarvik::ui::AnswerPrintingOption(argc, argv, std::cout); rc >= 0) return rc;
  // The map's web engine refuses its sandbox to the super-user (a container, a CI machine): it is told so before
  // it starts, and shares its drawing contexts as the engine requires.
  if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  tarvik::ui::TCrashCatchingApplication app(argc, argv);
  // The application object gives the process the user's locale in every category; the C library's number
  // conversions must keep the point (files are written and read with it, whatever the user's language), and the
  // separators the user sees come from the program's own settings.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Tarvik"));
  // A kill, a shutdown or Ctrl+C ends the program through its normal end, not as a crash.
  tarvik::ui::InstallEndRequestHandler();
  // The model's boxes and progress reach the user through the windows from now on.
  tarvik::MarkMainThread();
  tarvik::RuntimeEnv().RunContext = tarvik::rcGUI;
  tarvik::ui::TQtUiBridge bridge;
  tarvik::SetUiBridge(&bridge);
  tarvik::ui::InstallDesktopFolderOpener();
  // A run keeps the machine from sleeping.
  tarvik::app::InstallKeepAwakeInhibitor();
  // A plot's or a table's Print opens the report preview window.
  tarvik::ui::InstallWindowOpeners();
  // The near-shading scenes draw their pictures through the 3D view's renderer, without a window.
  tarvik::SetShdOffScreenRenderer(&tarvik::ui::ScenePictureRenderer());
  // The module layout editor opens its 3D view through the shading editor.
  tarvik::ui::RegisterShadingEditorViews();
  // The 3D editor opens the PV fields' own dialogs from its create and properties commands.
  tarvik::ui::RegisterFieldDialogs();
  // ... and the windows it keeps beside it: the orientations, the partial system of trackers, the object table.
  tarvik::ui::RegisterShadingToolDialogs();
  // ... and the shading objects' dialogs.
  tarvik::ui::RegisterObjectDialogs();
  tarvik::ui::RegisterImportReviewDialog();
  const QStringList args = QApplication::arguments();
  // The environment loads on a worker while the splash shows, so that the window system stays answered.
  QSplashScreen* splash = nullptr;
  const bool screenshot = args.size() >= 2 && args[1] == QStringLiteral("--screenshot");
  if (!screenshot) {
    QPixmap pic(420, 160);
    pic.fill(QColor(0x2a, 0x5d, 0x8f));
    splash = new QSplashScreen(pic);
    splash->showMessage(QStringLiteral("Tarvik"), Qt::AlignCenter, Qt::white);
    splash->show();
  }
  tarvik::ui::DesktopEnvManager();  // on the main thread, before the worker
  std::atomic<int> step{-1};
  // The settings the loading reads (the number format) are handed to this thread at its end.
  tarvik::TEnvLoadingThread loader(
      [&step] { return tarvik::ui::LoadEnvironment([&step](tarvik::TEnvLoadStep s) { step.store(static_cast<int>(s)); }); });
  loader.Start();
  int shown = -1;
  while (!loader.Finished()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    tarvik::ProcessMainThreadCalls();
    if (const int s = step.load(); splash != nullptr && s != shown) {
      shown = s;
      splash->showMessage(tarvik::ui::EnvironmentStepText(static_cast<tarvik::TEnvLoadStep>(s)),
                          Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
    }
  }
  loader.WaitFor();
  const tarvik::tErrorRec status = loader.Status();
  if (screenshot && tarvik::SetupOutcome(status) != tarvik::soHome) {
    // A picture is drawn without a user to answer a wizard.
    std::cerr << "tarvik: the start-up failed: " << status.FullMessage(0)
              << (status.EFileName.empty() ? std::string() : " (" + status.EFileName + ")") << '\n';
    return 1;
  }
  if (splash != nullptr && tarvik::SetupOutcome(status) != tarvik::soHome) splash->hide();
  // A missing data folder runs the user-folder wizard; what ends the program is told on the terminal too.
  if (!tarvik::ui::AnswerSetupStatus(status, [](const QString& aWhy) {
        std::cerr << "tarvik: the start-up failed: " << aWhy.toStdString() << '\n';
        QMessageBox::critical(nullptr, QStringLiteral("Tarvik"), aWhy);
      }))
    return 1;
  const QString admin = tarvik::ui::AdminFolder();
  tarvik::ui::SetUIPrefsPath(QDir(admin).filePath(QStringLiteral("UIPrefs.ini")));

  if (screenshot) {
    if (args.size() == 3 && args[2] == QStringLiteral("list")) {
      for (const QString& n : tarvik::ui::ScreenshotNames()) std::cout << n.toStdString() << '\n';
      return 0;
    }
    if (args.size() != 4) return Usage();
    const int rc = tarvik::ui::WriteScreenshot(args[2], args[3], DemoProject(), admin);
    if (rc == 2) std::cerr << "tarvik: unknown window '" << args[2].toStdString() << "' (--screenshot list names them)\n";
    if (rc == 1) std::cerr << "tarvik: cannot write " << args[3].toStdString() << '\n';
    return rc;
  }
  if (args.size() > 2) return Usage();

  tarvik::ui::TSingleInstance instance(QDir(admin).filePath(QStringLiteral("tarvik.lock")));
  if (!instance.Acquired()) {
    // A second program asks whether to go on (the user may know the first one is stuck).
    std::cerr << "tarvik: the program is already running for this user\n";
    if (QMessageBox::question(nullptr, QStringLiteral("Tarvik"), QString::fromStdString(tarvik::T("UiAlreadyRunning"))) !=
        QMessageBox::Yes)
      return 1;
  }
  tarvik::ui::InstallCrashHandler();
  // Copies and pastes of the model (component lines, the warnings list) reach the other programs.
  tarvik::ui::InstallSystemClipboard();
  tarvik::ui::TCrashFlag flag(tarvik::ui::SessionFlagPath(instance, admin));
  // A session that broke off is told once, as the home window shows; its automatic saves are kept through this one.
  (void)tarvik::ui::BeginDesktopSession(flag, tarvik::ui::CurrentDataPath());

  tarvik::ui::TMainWindow window(admin);
  window.TemplateProject = DemoProject();
  window.ProjectsFolder = QDir(tarvik::ui::CurrentDataPath()).filePath(QStringLiteral("Projects"));
  // Minimising the home window takes the open dialogs down with it, restoring it brings them back.
  tarvik::ui::TAppWindowStates windowStates(&window);
  tarvik::ui::ShowHomeWindow(window, splash);
  delete splash;
  if (args.size() == 2) window.OpenProject(args[1]);
  // A request to end met before the event loop runs: the loop is not started, the program ends as after Exit.
  const int rc = tarvik::ui::EndRequested() != 0 ? 0 : QApplication::exec();
  if (const int sig = tarvik::ui::EndRequested(); sig != 0)
    std::cerr << "tarvik: ended on request (signal " << sig << "), nothing saved\n";
  const QString dataPath = tarvik::ui::CurrentDataPath();
  tarvik::ui::RemoveAutoSaves(QDir(dataPath).filePath(QStringLiteral("Shadings")), tarvik::ui::KeepAutoSaves());
  // The shared lists write their favourites as they go.
  tarvik::FreeAllDatabaseLists();
  flag.CleanEnd();
  tarvik::SetUiBridge(nullptr);
  return rc;
}
