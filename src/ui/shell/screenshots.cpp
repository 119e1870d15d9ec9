#include "ui/shell/screenshots.h"

#include <algorithm>
#include <utility>

#include <QFileInfo>
#include <QWidget>

#include "ui/framework/screenshot_table.h"
#include "ui/project/project_form.h"
#include "ui/project/project_session.h"
#include "ui/report/report_preview_form.h"
#include "ui/shell/main_window.h"

namespace tarvik::ui {

namespace {

// The home window as the pictures see it.
class TMainScreenshotEnv final : public TScreenshotEnv {
 public:
  TMainScreenshotEnv(TMainWindow& aMain, QString aDemoProject, QString aAdminFolder)
      : TScreenshotEnv(aMain, std::move(aDemoProject), std::move(aAdminFolder)), fMain(aMain) {}
  bool OpenProject(const QString& aPath) override { return fMain.OpenProject(aPath); }
  QWidget* ProjectForm() override { return fMain.ProjectForm(); }
  TProjectSession& Session() override { return fMain.Session(); }
  TProjet* Project() override { return fMain.Session().Project(); }
  TVCalcul* Variant() override { return fMain.Session().Variant(); }
  std::string ProjectPath() override { return fMain.Session().ProjectPath(); }
  std::string SiteFile() override { return fMain.Session().SiteFile(); }
  std::vector<std::string> MeteoFiles() override { return fMain.Session().MeteoFiles(); }
  QWidget* OpenReportPreview(const QString& aPath) override { return fMain.OpenReportPreview(aPath); }

 private:
  TMainWindow& fMain;
};

}  // namespace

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
  TMainScreenshotEnv env{main, aDemoProject, aAdminFolder};
  return it->Draw(env, aFile) ? 0 : 1;
}

}  // namespace tarvik::ui
