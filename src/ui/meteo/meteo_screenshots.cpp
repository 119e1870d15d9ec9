// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the meteo import (on the PVGIS
// source over the demo site's coordinates), the monthly temperatures, and the three web downloads.
#include <filesystem>

#include "base/objects/obj_pv.h"
#include "meteo/import/web_settings.h"
#include "meteo/meteo.h"
#include "simvars/var_simul_list.h"
#include "ui/project/project_session.h"
#include "ui/meteo/meteo_conversion_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/meteo/meteo_temperature_form.h"
#include "ui/meteo/meteo_web_forms.h"
#include "ui/meteo/tmy_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

namespace {

// Greensboro, North Carolina: the demo project's site.
void MeteoShotSite(TGeoSite& site) {
  site.SiteName = "Greensboro";
  site.Country = "USA";
  site.Latitude = 36.07 * 0.017453292519943295;
  site.Longitude = -79.79 * 0.017453292519943295;
  site.Altitude = 270;
  site.TimeZone = -5;
}

template <class TForm>
TScreenshotDraw WebFormShot() {
  return [](TScreenshotEnv& env, const QString& file) {
    TGeoSite site;
    MeteoShotSite(site);
    TForm dlg(&env.Main, site);
    return ScreenshotGrab(dlg, file);
  };
}

// Ten yearly files of the demo site in the meteo folder, made from the demo's hourly year (leap years passed over:
// the year has 8760 hours).
void MeteoShotTMYYears(TScreenshotEnv& aEnv) {
  if (!aEnv.OpenDemo()) return;
  const std::vector<std::string> files = aEnv.Main.Session().MeteoFiles();
  if (files.empty()) return;
  for (int y = 2001, n = 0; n < 10; ++y) {
    if (y % 4 == 0) continue;
    ++n;
    std::unique_ptr<TObjPV> obj;
    (void)ReadObjetPV(pvMeteo, files.front(), obj);
    auto* met = dynamic_cast<TMeteo*>(obj.get());
    if (!met) return;
    const auto yy = static_cast<uint8_t>(y % 100);
    met->DateDebF = TDate{yy, 1, 1, 0, 0, 0};
    met->DateFinF = TDate{yy, 12, 31, 23, 0, 0};
    if (met->VarMeteo) met->VarMeteo->DateBeg = met->DateDebF;
    met->TypeM = std::to_string(y);
    met->NomF = "Greensboro_" + std::to_string(y) + ".MET";
    met->SetModified(true);
    (void)met->WriteObj(met->NomF, ObjPVTypeDir(pvMeteo));
  }
}

}  // namespace

void AddMeteoScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("meteo_import"), [](TScreenshotEnv& env, const QString& file) {
                      TMeteoImportForm dlg(&env.Main);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("meteo_import_pvgis"), [](TScreenshotEnv& env, const QString& file) {
                      TMeteoImportForm dlg(&env.Main, tSourceTypeMet::stPVGISweb);
                      TGeoSite s;
                      MeteoShotSite(s);
                      dlg.Conf().SiteDlg().CopyPartial(3, s);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("meteo_temperatures"), [](TScreenshotEnv& env, const QString& file) {
                      TGeoSite site;
                      MeteoShotSite(site);
                      for (int m = 1; m <= 12; ++m) site.TempM[static_cast<size_t>(m)] = 5 + 10 * (m > 6 ? 12 - m : m) / 6.0;
                      TTemperatureForm dlg(&env.Main, site);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("meteo_conversion"), [](TScreenshotEnv& env, const QString& file) {
                      TMeteoConversionForm dlg(&env.Main, 1);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("solaranywhere"), WebFormShot<TMeteoSolarAnywhereForm>()});
  bTable.push_back({QStringLiteral("solargis"), WebFormShot<TMeteoSolargisForm>()});
  bTable.push_back({QStringLiteral("solcast"), WebFormShot<TMeteoSolcastForm>()});
  bTable.push_back({QStringLiteral("tmy"), [](TScreenshotEnv& env, const QString& file) {
                      MeteoShotTMYYears(env);
                      TGenerTMYForm dlg(&env.Main);
                      return ScreenshotGrab(dlg, file);
                    }});
  AddMeteoFileScreenshots(bTable);
}

}  // namespace tarvik::ui
