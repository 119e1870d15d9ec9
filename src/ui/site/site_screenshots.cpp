// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the site dialog on its three
// tabs over the demo project's site (and as the dashboard opens it), and the map picker window.
#include <filesystem>
#include <memory>

#include <QTabWidget>

#include "site/geo_site.h"
#include "ui/framework/screenshot_table.h"
#include "ui/site/map_picker_form.h"
#include "ui/site/site_form.h"

namespace tarvik::ui {

namespace {

// The demo project's site, read from its file beside the project.
bool SiteShotDemoSite(TScreenshotEnv& aEnv, TGeoSite& bSite) {
  if (!aEnv.OpenDemo()) return false;
  const std::string path = aEnv.SiteFile();
  if (!path.empty() && ReadGeoSiteFile(path, bSite).HasNoFatalError()) return true;
  namespace fs = std::filesystem;
  const fs::path sites = fs::path(aEnv.DemoProject.toStdString()).parent_path().parent_path() / "Sites";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(sites, ec))
    if (e.path().extension() == ".SIT" && ReadGeoSiteFile(e.path().string(), bSite).HasNoFatalError()) return true;
  return false;
}

TScreenshotDraw SiteShotTab(int aTab, tSiteFormOptions aOptions) {
  return [aTab, aOptions](TScreenshotEnv& env, const QString& file) {
    auto site = std::make_unique<TGeoSite>();
    if (!SiteShotDemoSite(env, *site)) return false;
    TGeoSiteForm dlg(&env.Main);
    dlg.Prepare(*site, 0, aOptions);
    dlg.show();
    dlg.Tabs()->setCurrentIndex(aTab);
    return ScreenshotGrab(dlg, file);
  };
}

}  // namespace

void AddSiteScreenshots(TScreenshotTable& bTable) {
  AddHorizonScreenshots(bTable);
  AddSunScreenshots(bTable);
  bTable.push_back({QStringLiteral("site"), SiteShotTab(0, kSiteFormChooser)});
  bTable.push_back({QStringLiteral("site_monthly"), SiteShotTab(1, kSiteFormChooser)});
  bTable.push_back({QStringLiteral("site_map"), SiteShotTab(2, kSiteFormChooser)});
  // The project's site as the dashboard's Site and meteo button opens it, to edit.
  bTable.push_back({QStringLiteral("site_dashboard"), SiteShotTab(0, kSiteFormDashboardEdit)});
  bTable.push_back({QStringLiteral("map_picker"), [](TScreenshotEnv& env, const QString& file) {
                      auto site = std::make_unique<TGeoSite>();
                      if (!SiteShotDemoSite(env, *site)) return false;
                      TMapPickerForm dlg(&env.Main, site.get());
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
