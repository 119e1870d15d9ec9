#include "ui/shell/screenshots.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

bool TScreenshotEnv::OpenDemo() {
  if (!fOpened) fOpened = Main.OpenProject(DemoProject);
  return fOpened;
}

std::function<void(QWidget&)>& ScreenshotShownHook() {
  static std::function<void(QWidget&)> hook;
  return hook;
}

bool ScreenshotGrab(QWidget& aWidget, const QString& aFile) {
  aWidget.show();
  QApplication::processEvents();
  QApplication::processEvents();
  if (const auto& hook = ScreenshotShownHook()) hook(aWidget);
  return aWidget.grab().save(aFile);
}

const TScreenshotTable& Screenshots() {
  static const TScreenshotTable table = [] {
    TScreenshotTable t;
    AddShellScreenshots(t);
    AddFrameworkScreenshots(t);
    AddProjectScreenshots(t);
    AddReportScreenshots(t);
    AddSiteScreenshots(t);
    AddMeteoScreenshots(t);
    AddComponentScreenshots(t);
    AddArrayScreenshots(t);
    AddModuleLayoutScreenshots(t);
    AddUserNeedsScreenshots(t);
    AddGridSystemScreenshots(t);
    AddView3DScreenshots(t);
    AddLossesScreenshots(t);
    AddShadingEditorScreenshots(t);
    AddShadingDialogsScreenshots(t);
    AddFieldsScreenshots(t);
    AddShdObjectsScreenshots(t);
    AddArrayToolsScreenshots(t);
    AddOhmicScreenshots(t);
    AddSystemScreenshots(t);
    AddSimulationScreenshots(t);
    AddToolsScreenshots(t);
    AddEconomicsScreenshots(t);
    AddMeasuredScreenshots(t);
    AddPresizingScreenshots(t);
    return t;
  }();
  return table;
}

QStringList ScreenshotNames() {
  QStringList names;
  for (const TScreenshotEntry& e : Screenshots()) names << e.Name;
  return names;
}

int WriteScreenshot(const QString& aName, const QString& aFile, const QString& aDemoProject, const QString& aAdminFolder) {
  const TScreenshotTable& table = Screenshots();
  const auto it = std::find_if(table.begin(), table.end(), [&](const TScreenshotEntry& e) { return e.Name == aName; });
  if (it == table.end()) return 2;
  TMainWindow main(aAdminFolder);
  main.ProjectForm()->Tell = [](const QString&) {};
  TScreenshotEnv env{main, aDemoProject, aAdminFolder};
  return it->Draw(env, aFile) ? 0 : 1;
}

}  // namespace tarvik::ui
