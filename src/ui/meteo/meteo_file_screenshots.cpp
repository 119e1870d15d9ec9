// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <filesystem>

#include "base/objects/obj_load.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "plot/meteo/meteo_plot.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/plot_histo_def_form.h"
#include "ui/framework/screenshot_table.h"
#include "ui/meteo/meteo_compare_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/meteo/synthetic_form.h"
#include "ui/session/project_session.h"

namespace tarvik::ui {

namespace {

// The yearly global of the demo's meteo file with three other years made from it by a factor each.
void MeteoFileScreenshotCompare(TScreenshotEnv& aEnv, TMeteoCompareForm& aDlg) {
  // With no demo, no meteo file or an unreadable one, the dialog is left as it was and is still
  // grabbed by the caller. The function reports nothing back.
  if (!aEnv.OpenDemo()) return;
  const std::vector<std::string> files = aEnv.MeteoFiles();
  if (files.empty()) return;
  std::unique_ptr<TObjPV> obj;
  (void)ReadObjetPV(pvMeteo, files.front(), obj);
  // The read's result is dropped on purpose of this cast: a read that gave no object leaves obj
  // empty, and dynamic_cast of a null pointer is null, so one test covers a failed read and an
  // object of another kind.
  const auto* met = dynamic_cast<const TMeteo*>(obj.get());
  if (!met) return;
  aDlg.Compare().AddSite(nullptr, met);
  const double factors[] = {0.94, 1.03, 1.07, 0.98};
  // The four factors give four sites, 2017 to 2020. The post-increment stands in the last use of
  // year, so the source text and the file name of one site carry the same year: 0.94 goes with
  // "Measured 2017" and a name ending in "_2017.SIT".
  int year = 2017;
  for (double f : factors) {
    TGeoSite s;
    s.CopyInst(met->SiteMet);
    for (int m = 1; m <= 12; ++m) s.GlobalM[m] *= f;
    // Comes after the twelve months are scaled, since the yearly figures must follow the new
    // monthly ones.
    s.UpdateYearValues();
    s.SourceValM = "Measured " + std::to_string(year);
    s.NomF = s.SiteName + "_" + std::to_string(year++) + ".SIT";
    aDlg.Compare().AddSite(&s, nullptr);
  }
}

// Measured data made from the demo's meteo year: a 10 kWp grid system giving 13 % of the horizontal global, written
// into the workspace's measured-data folder.
std::string MeteoFileScreenshotMeasured(TScreenshotEnv& aEnv) {
  if (!aEnv.OpenDemo()) return {};
  const std::vector<std::string> files = aEnv.MeteoFiles();
  if (files.empty()) return {};
  std::unique_ptr<TObjPV> obj;
  (void)ReadObjetPV(pvMeteo, files.front(), obj);
  // The object must be a meteo file that holds hourly series as well: VarMeteo is read below for
  // the global and takes the new grid variable. The result is then an empty name, which the caller
  // takes as failure.
  auto* met = dynamic_cast<TMeteo*>(obj.get());
  if (met == nullptr || !met->VarMeteo) return {};
  TDataMes d;
  d.CopyInst(*met);
  d.ObjPVType = pvDataMeas;
  d.NomF = "Greensboro_Plant.DAM";
  d.Comment = "Greensboro plant, measured";
  d.SystemType = stGrid;
  d.PNomChamp = 10.0;
  TVarSimul* glob = d.VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* grid = d.VarMeteo->CreateAndAddVarSimul(viE_Grid, vaHour, vsMeas, smSingle);
  if (glob == nullptr || grid == nullptr) return {};
  // The factor is the 10 kWp set above times 0.13, thus 1.3: an hour of 500 in the global gives
  // 650 for the grid. Hours count from 1 to NValHor included.
  for (int h = 1; h <= grid->NValHor; ++h) grid->SetValHorSingle(h, 1.3 * glob->ValueN(h, vaHour));
  // The totals are built upward, hours to days, days to months, months to year. In another order a
  // level would be summed from one not filled yet.
  grid->AccumDaysFromHours();
  grid->AccumMonthsFromDays();
  grid->AccumYearFromMonths();
  const std::filesystem::path dir = ObjPVTypeDir(pvDataMeas);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string file = (dir / d.NomF).string();
  // Warnings still give the file's name; from esSerious on the name is empty, so that no window is
  // opened on a file that was not written properly.
  return d.WriteObj(file).GetSeverity() < esSerious ? file : std::string();
}

}  // namespace

// Adds one entry per picture: a name and a function that builds the window, grabs it into the file
// and tells whether that worked. The lambdas run later, when a name is asked for, so they capture
// by value only what the loop gives them.
void AddMeteoFileScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("meteo_file_measured"), [](TScreenshotEnv& env, const QString& file) {
                      // The measured data's window: its variable list ending with the special graphs.
                      const std::string dam = MeteoFileScreenshotMeasured(env);
                      if (dam.empty()) return false;
                      TMeteoTablesGraphsForm dlg(&env.Main, 3, {dam}, 1);
                      dlg.PageControl->setCurrentIndex(0);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("synthetic"), [](TScreenshotEnv& env, const QString& file) {
                      // The site of the demo's meteo file, its monthly values in W/m2.
                      if (!env.OpenDemo()) return false;
                      const std::vector<std::string> files = env.MeteoFiles();
                      std::unique_ptr<TObjPV> obj;
                      if (!files.empty()) (void)ReadObjetPV(pvMeteo, files.front(), obj);
                      const auto* met = dynamic_cast<const TMeteo*>(obj.get());
                      // Without a readable meteo file the form opens with no site, and the picture
                      // is still taken.
                      TGenerSyntheForm dlg(&env.Main, met ? &met->SiteMet : nullptr);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  // Two names lead to the same picture. The four histogram values are set after InitDimPlot, so
  // that they stand whatever it sets; 120 bins of 10 end at 1200.
  for (const QString& name : {QStringLiteral("plot_histo_def"), QStringLiteral("histogram_binning")})
  bTable.push_back({name, [](TScreenshotEnv& env, const QString& file) {
                      // The binning of an hourly irradiance histogram: 10 W/m2 bins from 0 to 1200.
                      TMeteo meteo;
                      TMeteoPlot plot(meteo);
                      plot.InitDimPlot();
                      plot.XDebHisto = 0;
                      plot.PasHisto = 10;
                      plot.NCanHisto = 120;
                      plot.SeuilHisto = 2;
                      TPlotHistoDefForm dlg(&env.Main, plot, uiW_m2);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  // The step of 3 visits kinds 1 and 4 only: 1 is "meteo_compare", 4 is "meteo_compare_histo".
  for (int kind = 1; kind <= 4; kind += 3) {
    bTable.push_back({kind == 1 ? QStringLiteral("meteo_compare") : QStringLiteral("meteo_compare_histo"),
                      [kind](TScreenshotEnv& env, const QString& file) {
                        TMeteoCompareForm dlg(&env.Main);
                        MeteoFileScreenshotCompare(env, dlg);
                        dlg.Compare().PlotKind = static_cast<uint8_t>(kind);
                        const bool ok = ScreenshotGrab(dlg, file);
                        dlg.reject();
                        return ok;
                      }});
  }
  // The meteo file window on the demo's meteo file: its pages, its graph and its table.
  const std::pair<const char*, int> windowPages[] = {
      {"meteo_file", 0}, {"meteo_file_tables", 1}, {"meteo_file_check", 2}, {"meteo_graph", 10}, {"meteo_table", 11}};
  // Page numbers below 10 are tabs grabbed as they are. From 10 on, the number less 10 is the tab
  // to start from and a second window is the one grabbed: 11 selects tab 1 and opens its table.
  for (const auto& [name, pageOfName] : windowPages) {
    // A lambda takes a copy: captures of structured bindings are not accepted by every compiler we build with.
    bTable.push_back({QString::fromLatin1(name), [page = pageOfName](TScreenshotEnv& env, const QString& file) {
                        if (!env.OpenDemo()) return false;
                        TMeteoTablesGraphsForm dlg(&env.Main, 1, env.MeteoFiles(), 1);
                        bool ok = false;
                        if (page < 10) {
                          dlg.PageControl->setCurrentIndex(page);
                          ok = ScreenshotGrab(dlg, file);
                        } else {
                          dlg.PageControl->setCurrentIndex(page - 10);
                          // The graph and table windows are grabbed from inside, while
                          // OnClickGraph or OnClickTable holds them open, so these hooks must be
                          // set before the click. If no window opens, neither hook runs and ok
                          // stays false.
                          dlg.WhileGraphOpen = [&](TPlotForm& aForm) { ok = ScreenshotGrab(aForm, file); };
                          dlg.WhileTableOpen = [&](TMeteoTabForm& aForm) { ok = ScreenshotGrab(aForm, file); };
                          if (page == 10) dlg.OnClickGraph(); else dlg.OnClickTable();
                        }
                        dlg.reject();
                        return ok;
                      }});
  }
}

}  // namespace tarvik::ui
