// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the sun-path diagram and the
// sheds' optimisation parameters, over the demo project's site.
#include "plot/solar/orientation_plot.h"
#include "project/variant/vcalcul.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"
#include "ui/site/optimise_param_form.h"

namespace tarvik::ui {

void AddSunScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("shed_optimisation"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return false;
                      const TGeoSite* site = env.Main.Session().Variant()->GetSiteEff();
                      if (site == nullptr) return false;
                      TOrientParams o;
                      o.SetFieldType(ftSheds);
                      o.InstTilt = 25 * 0.01745329;
                      TOrientationPlot plot(tPlotMode::pmBitMap, 3, o, *site);
                      TOptimiseParamForm dlg(&env.Main);
                      dlg.SetPlot(plot);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
