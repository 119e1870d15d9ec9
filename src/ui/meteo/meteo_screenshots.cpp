// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the meteo import (on the PVGIS
// source over the demo site's coordinates), the monthly temperatures, and the three web downloads.
#include "meteo/import/web_settings.h"
#include "ui/meteo/meteo_conversion_form.h"
#include "ui/meteo/meteo_format_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/meteo/meteo_temperature_form.h"
#include "ui/meteo/meteo_web_forms.h"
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
  bTable.push_back({QStringLiteral("meteo_format"), [](TScreenshotEnv& env, const QString& file) {
                      TMeteoFormat f;
                      f.Comment = "Logger of the roof station";
                      f.NomF = "RoofLogger.MEF";
                      f.DatesMode = dmReadOnFile;
                      f.DateFmtType = dfYY_MM_DD_hhmm;
                      f.AddVarAscii(viGlobHor, VarTypeOf(viGlobHor), 5, 1.0, uiW_m2);
                      f.AddVarAscii(viT_Amb, VarTypeOf(viT_Amb), 6, 1.0, uiDegC);
                      TMeteoFormatForm dlg(&env.Main, f, 1, {});
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("solaranywhere"), WebFormShot<TMeteoSolarAnywhereForm>()});
  bTable.push_back({QStringLiteral("solargis"), WebFormShot<TMeteoSolargisForm>()});
  bTable.push_back({QStringLiteral("solcast"), WebFormShot<TMeteoSolcastForm>()});
  AddMeteoFileScreenshots(bTable);
}

}  // namespace tarvik::ui
