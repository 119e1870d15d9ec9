// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the sun-path diagram and the
// sheds' optimisation parameters, over the demo project's site.
#include "plot/solar/orientation_plot.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/site/optimise_param_form.h"
#include "ui/site/sun_path_form.h"

namespace tarvik::ui {

void AddSunScreenshots(TScreenshotTable& bTable) {
  // The orientation dialog's shading graph on the demo's plane, 30 deg toward the equator.
  bTable.push_back({QStringLiteral("sun_path"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& v = *env.Variant();
                      if (v.GetSiteEff() == nullptr || v.GetPlanCapteurs() == nullptr) return false;
                      TGeoSite site;
                      site.CopyInst(*v.GetSiteEff());
                      TOrientParams o;
                      v.GetPlanCapteurs()->ToOrientParams(0, o);
                      TAzimuthHeightForm form(&env.Main, std::string(), kShadingGraphSteps, kShadingGraphOptions, o,
                                              site, nullptr);
                      form.PrepareShow();
                      form.resize(900, 620);
                      return ScreenshotGrab(form, file);
                    }});
  bTable.push_back({QStringLiteral("shed_optimisation"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      const TGeoSite* site = env.Variant()->GetSiteEff();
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
