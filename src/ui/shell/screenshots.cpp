/*
 * Ties the screenshot table to a real home window. TMainScreenshotEnv passes what a drawing
 * function asks for on to the TMainWindow it refers to, mostly through that window's session.
 * WriteScreenshot looks a name up in the table, builds a home window and an environment for that
 * one picture, and lets the entry draw itself into the file.
 */
#include "ui/shell/screenshots.h"

#include <algorithm>
#include <utility>

#include <QFileInfo>
#include <QWidget>

#include "ui/framework/screenshot_table.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/report/report_preview_form.h"
#include "ui/results/result_plot_form.h"
#include "ui/shell/main_window.h"

namespace tarvik::ui {

// The same window is given to the base, where the drawing functions reach it as Main, and kept
// here as a TMainWindow for the calls below. It is held by reference, so it must outlive the
// environment.
TMainScreenshotEnv::TMainScreenshotEnv(TMainWindow& aMain, QString aDemoProject, QString aAdminFolder)
    : TScreenshotEnv(aMain, std::move(aDemoProject), std::move(aAdminFolder)), fMain(aMain) {}
bool TMainScreenshotEnv::OpenProject(const QString& aPath) { return fMain.OpenProject(aPath); }
QWidget* TMainScreenshotEnv::ProjectForm() { return fMain.ProjectForm(); }
TProjectSession& TMainScreenshotEnv::Session() { return fMain.Session(); }
TProjet* TMainScreenshotEnv::Project() { return fMain.Session().Project(); }
TVCalcul* TMainScreenshotEnv::Variant() { return fMain.Session().Variant(); }
std::string TMainScreenshotEnv::ProjectPath() { return fMain.Session().ProjectPath(); }
std::string TMainScreenshotEnv::SiteFile() { return fMain.Session().SiteFile(); }
std::vector<std::string> TMainScreenshotEnv::MeteoFiles() { return fMain.Session().MeteoFiles(); }
QWidget* TMainScreenshotEnv::OpenReportPreview(const QString& aPath) { return fMain.OpenReportPreview(aPath); }
bool TMainScreenshotEnv::GrabResultGraphs(TProjectSession& aSession, const QString& aFile) {
  TResultPlotForm dlg(&Main, aSession);
  return ScreenshotGrab(dlg, aFile);
}

const TScreenshotTable& Screenshots() {
  // Built at the first call and shared by later ones. The order of the calls below is the order in
  // which ScreenshotNames lists the entries.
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
  // The first entry of that name wins: a second one would be listed by ScreenshotNames but never
  // drawn from here.
  const auto it = std::find_if(table.begin(), table.end(), [&](const TScreenshotEntry& e) { return e.Name == aName; });
  if (it == table.end()) return 2;
  TMainWindow main(aAdminFolder);
  // What the project form tells through this hook is dropped, since a box would wait for an answer
  // in an unattended run.
  main.ProjectForm()->Tell = [](const QString&) {};
  TMainScreenshotEnv env{main, aDemoProject, aAdminFolder};
  return it->Draw(env, aFile) ? 0 : 1;
}

}  // namespace tarvik::ui
