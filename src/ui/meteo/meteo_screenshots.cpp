// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the meteo import (on the PVGIS
// source over the demo site's coordinates, and with an EPW file chosen), the monthly temperatures, and the three web
// downloads.
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTabWidget>

#include "base/objects/obj_pv.h"
#include "meteo/import/web_settings.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/screenshot_table.h"
#include "ui/session/project_session.h"
#include "ui/meteo/meteo_conversion_form.h"
#include "ui/meteo/meteo_format_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/meteo/meteo_mens_form.h"
#include "ui/meteo/meteo_temperature_form.h"
#include "ui/site/meteo_web_forms.h"
#include "ui/meteo/tmy_form.h"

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

// A logger's file: dates and hours in the first four fields, then global irradiance and temperature.
void MeteoShotFormat(TMeteoFormat& f) {
  f.Comment = "Logger of the roof station";
  f.NomF = "RoofLogger.MEF";
  f.DatesMode = dmReadOnFile;
  f.DateFmtType = dfYY_MM_DD_hhmm;
  f.SetDateFields();
  for (int i = 1; i <= 4; ++i) f.NoFieldDate[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  f.AddVarAscii(viGlobHor, VarTypeOf(viGlobHor), 5, 1.0, uiW_m2);
  f.AddVarAscii(viT_Amb, VarTypeOf(viT_Amb), 6, 1.0, uiDegC);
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
  const std::vector<std::string> files = aEnv.MeteoFiles();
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

// The monthly tool on the demo site's monthly values (MJ/m2), a plane of 25 degrees in sheds, three variables chosen.
void MeteoShotMonthlyPlane(TMeteoMensForm& dlg) {
  TMeteoMens& tool = dlg.MeteoMens();
  tool.TypeCalcul[4] = true;
  tool.OrientParams().SetFieldType(ftSheds);
  tool.OrientParams().InstTilt = 25 * 0.017453292519943295;
  for (int row : {1, 3, 4, 21}) tool.Selection[static_cast<size_t>(row)] = true;
}

void MeteoShotMonthlySite(TGeoSite& site) {
  MeteoShotSite(site);
  const double glob[13] = {0, 269, 309, 474, 584, 629, 675, 679, 627, 478, 401, 263, 250};
  for (int m = 1; m <= 12; ++m) site.GlobalM[static_cast<size_t>(m)] = glob[m];
  site.SetSiteOption(lgoGlobMDef, true);
}

}  // namespace

void AddMeteoScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("meteo_import"), [](TScreenshotEnv& env, const QString& file) {
                      TMeteoImportForm dlg(&env.Main);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("meteo_import_epw"), [](TScreenshotEnv& env, const QString& file) {
                      // An EPW file of Amsterdam chosen and its region given: the dialog as it is just before
                      // the import (only the file's header is read then).
                      const QTemporaryDir folder;
                      if (!folder.isValid()) return false;
                      const std::string epw = folder.filePath(QStringLiteral("NLD_Amsterdam.062400_IWEC.epw")).toStdString();
                      {
                        std::ofstream out(epw, std::ios::binary);
                        out << "LOCATION,Amsterdam,-,NLD,IWEC Data,062400,52.30,4.77,1.0,-2.0\r\n";
                        for (const char* h : {"DESIGN CONDITIONS,0", "TYPICAL/EXTREME PERIODS,0", "GROUND TEMPERATURES,0",
                                              "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0", "COMMENTS 1,IWEC- WMO#062400",
                                              "COMMENTS 2, -- Ground temps produced with a standard soil diffusivity",
                                              "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31"})
                          out << h << "\r\n";
                      }
                      TMeteoImportForm dlg(&env.Main);
                      dlg.Box = [](const QString&, const QString&, int) { return 1; };
                      dlg.ChooseSourceFile = [&epw](const TSourceFileDialog&, const QString&, const QString&) {
                        return QString::fromStdString(epw);
                      };
                      dlg.show();
                      QApplication::processEvents();
                      QApplication::processEvents();
                      // The source chosen in the list, then the file, as the user does.
                      QComboBox* sources = dlg.SourceCombo();
                      const int epwItem = sources->findText(QStringLiteral("EPW file"), Qt::MatchStartsWith);
                      if (epwItem < 0) return false;
                      sources->setCurrentIndex(epwItem);
                      emit sources->activated(epwItem);
                      dlg.OnClickFSource();
                      // The file names its country but no region: the user gives it.
                      QComboBox* region = dlg.GPRegionCombo();
                      region->setCurrentIndex(region->findData(static_cast<int>(rnEurope)));
                      dlg.TransferController().ControlExit(region);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("meteo_import_pvgis"), [](TScreenshotEnv& env, const QString& file) {
                      TMeteoImportForm dlg(&env.Main, tSourceTypeMet::stPVGISweb);
                      TGeoSite s;
                      MeteoShotSite(s);
                      dlg.Conf().SiteDlg().CopyPartial(3, s);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The databases' picture over the instructions, as its "?" shows it.
  bTable.push_back({QStringLiteral("meteo_import_pvgis_databases"), [](TScreenshotEnv& env, const QString& file) {
                      TMeteoImportForm dlg(&env.Main, tSourceTypeMet::stPVGISweb);
                      TGeoSite s;
                      MeteoShotSite(s);
                      dlg.Conf().SiteDlg().CopyPartial(3, s);
                      dlg.show();
                      QApplication::processEvents();
                      dlg.RadDBButton()->click();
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
  // The format dialog on each of its pages; the measured-data kind with a temperature gathered from three fields.
  const std::pair<const char*, int> formatPages[] = {
      {"meteo_format", 0}, {"meteo_format_date", 1}, {"meteo_format_variables", 2}, {"meteo_format_chaining", 3}};
  for (const auto& [name, pageOfName] : formatPages) {
    // A lambda takes a copy: captures of structured bindings are not accepted by every compiler we build with.
    bTable.push_back({QLatin1String(name), [page = pageOfName](TScreenshotEnv& env, const QString& file) {
                        TMeteoFormat f;
                        MeteoShotFormat(f);
                        if (page == 2) {
                          // A pyranometer in the plane of the array, logged every 15 minutes.
                          f.VarASCIIList.erase(f.VarASCIIList.begin());
                          f.AddVarAscii(viGlPMeas, VarTypeOf(viGlPMeas), 5, 1.0, uiW_m2);
                          f.MeasureStep = 15;
                          f.InclSolMF = 30 * 0.017453292519943295;
                        }
                        TMeteoFormatForm dlg(&env.Main, f, 1, {});
                        dlg.Pages()->setCurrentIndex(page);
                        return ScreenshotGrab(dlg, file);
                      }});
  }
  // Files chained one a month, named by the month's short name; the albedo of a sensor's plane month by month.
  for (bool albedo : {false, true}) {
    bTable.push_back({albedo ? QStringLiteral("meteo_format_albedo") : QStringLiteral("meteo_format_chaining_monthly"),
                      [albedo](TScreenshotEnv& env, const QString& file) {
                        TMeteoFormat f;
                        MeteoShotFormat(f);
                        f.FileType = ftMonthlyFiles;
                        f.TypeMoisFich = 3;
                        const char* names[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
                        for (int m = 1; m <= 12; ++m) f.MonthNameF[static_cast<size_t>(m)] = names[m - 1];
                        f.IsAlbedoMon = albedo;
                        for (int m = 1; m <= 12; ++m) f.AlbedoMon[static_cast<size_t>(m)] = m <= 2 || m == 12 ? 0.6 : 0.2;
                        TMeteoFormatForm dlg(&env.Main, f, 1, {});
                        dlg.Pages()->setCurrentWidget(albedo ? dlg.AlbTab : dlg.Pages()->widget(3));
                        return ScreenshotGrab(dlg, file);
                      }});
  }
  bTable.push_back({QStringLiteral("meteo_format_measured"), [](TScreenshotEnv& env, const QString& file) {
                      TDataMesFormat f;
                      MeteoShotFormat(f);
                      f.NomF = "RoofLogger.DAF";
                      f.SystemType = stGrid;
                      f.AddVarAscii(viE_Grid, VarTypeOf(viE_Grid), 7, 1.0, uikWh);
                      for (int k = 8; k <= 10; ++k) f.AddVarAscii(viT_Amb, VarTypeOf(viT_Amb), k, 1.0, uiDegC).fOperator = 203;
                      TMeteoFormatForm dlg(&env.Main, f, 2, {});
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
  for (bool sheds : {false, true}) {
    bTable.push_back({sheds ? QStringLiteral("monthly_plane_sheds") : QStringLiteral("monthly_plane"),
                      [sheds](TScreenshotEnv& env, const QString& file) {
                        TGeoSite site;
                        MeteoShotMonthlySite(site);
                        TMeteoMensForm dlg(&env.Main, &site);
                        MeteoShotMonthlyPlane(dlg);
                        if (sheds) {
                          dlg.show();
                          for (int i = 0; i < 200 && !dlg.FormReady(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
                          dlg.PageControl->setCurrentWidget(dlg.ShedTab);
                        }
                        return ScreenshotGrab(dlg, file);
                      }});
  }
  AddMeteoFileScreenshots(bTable);
}

}  // namespace tarvik::ui
