// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the grid pre-sizing's hub on a
// new model, its site page on the workspace's first site, and its system page with the figures of that site.
#include <QString>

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
                      {
                        // The site as its page takes it: the first of the workspace.
                        TDimensSituationForm site(&env.Main, model);
                        site.show();
                        site.close();
                      }
                      model.Meteo.OrientParams().Tilt = model.Meteo.OrientParams().InstTilt = 0.5236;
                      TDimensSystemForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
