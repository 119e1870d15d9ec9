// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the grid pre-sizing's hub on a
// new model, its site page, and its system page with the figures of the demo's site.
#include <QDir>
#include <QFileInfo>
#include <QString>

#include "site/geo_site.h"

#include "tools/presizing/dimens_grid.h"
#include "ui/presizing/presizing_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddPresizingScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("presizing_grid"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensForm dlg(&env.Main);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_site"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensGrid model;
                      TDimensSituationForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_grid_system"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensGrid model;
                      // The demo's site, beside its projects.
                      const QString site = QFileInfo(env.DemoProject).dir().filePath(
                          QStringLiteral("../Sites/Greensboro_USA.SIT"));
                      if (ReadGeoSiteFile(site.toStdString(), model.Site).HasFatalError()) return false;
                      model.Meteo.OrientParams().Tilt = model.Meteo.OrientParams().InstTilt = 0.5236;
                      TDimensSystemForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
