// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the horizon editor and its import
// over the demo variant, the solar parameters tool, the transposition factor tool and the creation of a table.
#include <memory>

#include "project/variant/vcalcul.h"
#include "site/horizon.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"
#include "ui/site/horizon_form.h"
#include "ui/site/horizon_import_form.h"

namespace tarvik::ui {

namespace {

constexpr double kHsDeg = 0.017453292519943295;

// The hills of the screenshots: a skyline that rises to the east and to the west.
void HsHills(TStoredHorizon& bHorizon) {
  bHorizon.Horizon.SetLine({{-150 * kHsDeg, 8 * kHsDeg}, {-100 * kHsDeg, 14 * kHsDeg}, {-70 * kHsDeg, 22 * kHsDeg},
                            {-40 * kHsDeg, 9 * kHsDeg}, {0, 3 * kHsDeg}, {35 * kHsDeg, 6 * kHsDeg},
                            {80 * kHsDeg, 18 * kHsDeg}, {120 * kHsDeg, 11 * kHsDeg}, {170 * kHsDeg, 5 * kHsDeg}});
}

}  // namespace

void AddHorizonScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("horizon"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Main.Session().Variant();
                      const TGeoSite* site = v->GetSiteEff() != nullptr ? v->GetSiteEff() : v->GetSitePrj();
                      TStoredHorizon horizon;
                      HsHills(horizon);
                      THorizonForm dlg(&env.Main);
                      if (!dlg.Prepare(site, horizon)) return false;
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("horizon_import"), [](TScreenshotEnv& env, const QString& file) {
                      (void)env;
                      TStoredHorizon horizon;
                      horizon.Horizon.Latitude = 36.1 * kHsDeg;
                      horizon.Longitude = -79.9 * kHsDeg;
                      THorizonImportForm dlg(&env.Main);
                      dlg.Prepare(horizon);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
