// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the user needs dialog over the
// demo variant, given a monthly load (the demo is not saved), on its general page and on its monthly page; and
// given a probability profile, on its probability page; a seasonal daily profile on its page and in the copy
// dialog; the shipped household model in the domestic use dialog; a week's
// load read from a file in the hourly file dialog; the
// demo pumping variant in the water use dialog, and a pumping pre-sizing's own needs in it; a customized pipe.
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/system/system.h"
#include "ui/framework/screenshot_table.h"
#include "util/math/fluids.h"
#include "project/variant/vcalcul.h"
#include "ui/userneeds/domestic_use_form.h"
#include "ui/userneeds/hourly_params_form.h"
#include "ui/userneeds/user_needs_copy_form.h"
#include "ui/userneeds/pipe_definition_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "ui/userneeds/water_use_form.h"

namespace tarvik::ui {

namespace {

// The probability page over the default distribution, shown as a user opens the page.
bool UserNeedsProbability(TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return false;
  TUserNeeds& n = *env.Variant()->UserNeeds;
  n.LoadType = ltProbability;
  n.UsesModul = umYearly;
  TUserNeedsForm dlg(&env.Main);
  dlg.SetNeeds(n);
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.ProbabilityPage());
  return ScreenshotGrab(dlg, file);
}

// A seasonal daily profile (a morning and an evening peak, more in winter) on the daily profile page.
void UserNeedsSeasonalProfile(TUserNeeds& n) {
  n.LoadType = ltDailyProfile;
  n.UsesModul = umSeasonal;
  for (int s = 1; s <= 4; ++s) {
    std::vector<double>& v = n.ValHoraire.GetSeries(s);
    for (int h = 0; h < 24; ++h)
      v[static_cast<size_t>(h)] = 0.0036 * (80 + (h >= 7 && h <= 8 ? 400 : 0) + (h >= 18 && h <= 21 ? 600 : 0)) *
                                  (s == 3 ? 1.4 : 1.0);
  }
}

bool UserNeedsDaily(TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return false;
  TUserNeeds& n = *env.Variant()->UserNeeds;
  UserNeedsSeasonalProfile(n);
  TUserNeedsForm dlg(&env.Main);
  dlg.SetNeeds(n);
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.HourlyPage());
  return ScreenshotGrab(dlg, file);
}

bool UserNeedsCopy(TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return false;
  TUserNeeds& n = *env.Variant()->UserNeeds;
  UserNeedsSeasonalProfile(n);
  n.NoValAff = 1;
  TUserNeedsCopyForm dlg(&env.Main);
  dlg.SetNeeds(n);
  return ScreenshotGrab(dlg, file);
}

// The shipped household model in the domestic use dialog, on the table or on the dials.
TScreenshotDraw DomesticUse(bool aDials) {
  return [aDials](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || env.Variant() == nullptr) return false;
    TUserNeeds& n = *env.Variant()->UserNeeds;
    TUserNeeds model;
    const std::string demo = env.DemoProject.toStdString();
    const std::string lod = (std::filesystem::path(demo).parent_path().parent_path() / "Needs" / "Demo_Household.LOD").string();
    if (model.ReadObjet(lod) != 0) return false;
    n.CopyInst(model);
    TDomesticUseForm dlg(&env.Main);
    dlg.Prepare(2, nullptr, &n);
    if (aDials) {
      dlg.show();
      dlg.Pages()->setCurrentWidget(dlg.DialsPage());
    }
    return ScreenshotGrab(dlg, file);
  };
}

// A week of a workshop's load (a day shape repeated) read from a file in a scratch folder, on the file page or the
// graph page.
TScreenshotDraw HourlyParams(bool aGraph) {
  return [aGraph](TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return false;
  TUserNeeds& n = *env.Variant()->UserNeeds;
  n.LoadType = ltHourlyFile;
  const QTemporaryDir dir;
  const std::string csv = (std::filesystem::path(dir.path().toStdString()) / "Workshop_load.csv").string();
  {
    std::ofstream out(csv);
    out << "# one week of a workshop\nDate;Load\n;[kW]\n";
    for (int d = 1; d <= 7; ++d)
      for (int h = 0; h < 24; ++h)
        out << (d < 10 ? "0" : "") << d << "/01/1990 " << (h < 10 ? "0" : "") << h << ":00;"
            << (h >= 8 && h <= 17 ? 2.5 : 0.3) << "\n";
  }
  THourlyParamsForm dlg(&env.Main);
  dlg.SetNeeds(n);
  dlg.show();
  dlg.LoadSourceFile(csv);
  if (aGraph) dlg.Pages()->setCurrentWidget(dlg.GraphPage());
  return ScreenshotGrab(dlg, file);
  };
}

// The demo pumping project's variant in the water use dialog, on its circuit page.
bool WaterUse(TScreenshotEnv& env, const QString& file) {
  const QString pumping = QFileInfo(env.DemoProject).dir().filePath(QStringLiteral("Greensboro_Pumping.PRJ"));
  if (!env.OpenProject(pumping) || env.Variant() == nullptr) return false;
  TWaterUseForm dlg(&env.Main);
  dlg.SetVariant(*env.Variant());
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.CircuitPage());
  return ScreenshotGrab(dlg, file);
}

// A pressure vessel read from a file, on the circuit page: its pressures, air volumes and aspiration level.
bool WaterUseVessel(TScreenshotEnv& env, const QString& file) {
  const QString pumping = QFileInfo(env.DemoProject).dir().filePath(QStringLiteral("Greensboro_Pumping.PRJ"));
  if (!env.OpenProject(pumping) || env.Variant() == nullptr) return false;
  TSysteme& s = *env.Variant()->Systeme;
  s.PmpSystLayout = plPressuris;
  s.PressurizMax = 4, s.PressurizMin = 2, s.PressurVolMax = 0.1, s.StaticDepth = -3;
  TWaterUseForm dlg(&env.Main);
  dlg.SetVariant(*env.Variant());
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.CircuitPage());
  return ScreenshotGrab(dlg, file);
}

// The demo pumping variant's water needs by month on their page: the twelve volumes, their plot and the operator.
bool WaterUseMonthly(TScreenshotEnv& env, const QString& file) {
  const QString pumping = QFileInfo(env.DemoProject).dir().filePath(QStringLiteral("Greensboro_Pumping.PRJ"));
  if (!env.OpenProject(pumping) || env.Variant() == nullptr) return false;
  TWaterUse& w = *env.Variant()->UserNeeds->WaterUse;
  w.FlowModul = umMonthly;
  const double m3[12] = {18, 20, 24, 28, 32, 36, 38, 36, 30, 26, 22, 18};  // m3 a day, more in summer
  for (size_t m = 0; m < 12; ++m) w.FlowMois[m] = m3[m];
  TWaterUseForm dlg(&env.Main);
  dlg.SetVariant(*env.Variant());
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.MonthlyPage(false));
  return ScreenshotGrab(dlg, file);
}

// The demo pumping variant's water needs and head, with the yearly summary.
bool WaterUseNeeds(TScreenshotEnv& env, const QString& file) {
  const QString pumping = QFileInfo(env.DemoProject).dir().filePath(QStringLiteral("Greensboro_Pumping.PRJ"));
  if (!env.OpenProject(pumping) || env.Variant() == nullptr) return false;
  TWaterUseForm dlg(&env.Main);
  dlg.SetVariant(*env.Variant());
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.NeedsPage());
  return ScreenshotGrab(dlg, file);
}

// A pumping pre-sizing's own needs (no variant, no circuit), on the monthly heads: 20 m in the dry months, less
// when the water table is up.
bool WaterUsePreSizing(TScreenshotEnv&, const QString& file) {
  TUserNeeds needs;
  needs.LoadType = ltWaterNeeds;
  needs.WaterUse = std::make_unique<TWaterUse>();
  needs.Calcul |= 1u << kLoadBitWater;
  TWaterUse& w = *needs.WaterUse;
  const double m3[12] = {18, 20, 24, 28, 32, 36, 38, 36, 30, 26, 22, 18};  // m3 a day, more in summer
  const double m[12] = {12, 12, 13, 15, 17, 19, 20, 20, 18, 15, 13, 12};   // metres of water
  for (size_t k = 0; k < 12; ++k) {
    w.FlowMois[k] = m3[k];
    w.HeadMois[k] = m[k] * kBarPerMeter;
  }
  w.FlowModul = w.HeadModul = umMonthly;
  TWaterUseForm dlg(nullptr);
  dlg.SetPreSizing(needs);
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.MonthlyPage(true));
  return ScreenshotGrab(dlg, file);
}

// A customized polyethylene pipe in the pipe dialog.
bool PipeDefinition(TScreenshotEnv&, const QString& file) {
  TPipe pipe;
  pipe.SetPipeParams(30);
  pipe.PipeName = "PE 90 farm line";
  TPipeDefinitionForm dlg(nullptr);
  dlg.SetPipe(pipe, kCustomPipeNumber);
  return ScreenshotGrab(dlg, file);
}

TScreenshotDraw UserNeedsOnPage(bool aMonthly, bool aGraph = false) {
  return [aMonthly, aGraph](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || env.Variant() == nullptr) return false;
    TVCalcul& v = *env.Variant();
    TUserNeeds& n = *v.UserNeeds;
    n.LoadType = ltMonthly;
    n.ValMens.assign(15, 0.0);
    // A household's year in kWh a month, higher in winter.
    const double kWh[12] = {420, 380, 350, 300, 260, 240, 250, 260, 290, 330, 380, 430};
    for (int m = 0; m < 12; ++m) n.ValMens[static_cast<size_t>(m)] = kWh[m] * 3.6;
    TUserNeedsForm dlg(&env.Main);
    dlg.SetNeeds(n);
    if (aMonthly || aGraph) {
      dlg.show();
      dlg.Pages()->setCurrentWidget(aGraph ? dlg.GraphPage() : dlg.MonthlyPage());
    }
    return ScreenshotGrab(dlg, file);
  };
}

}  // namespace

void AddUserNeedsScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("user_needs"), UserNeedsOnPage(false)});
  bTable.push_back({QStringLiteral("user_needs_monthly"), UserNeedsOnPage(true)});
  bTable.push_back({QStringLiteral("user_needs_probability"), UserNeedsProbability});
  bTable.push_back({QStringLiteral("user_needs_graph"), UserNeedsOnPage(false, true)});
  bTable.push_back({QStringLiteral("user_needs_daily"), UserNeedsDaily});
  bTable.push_back({QStringLiteral("user_needs_copy"), UserNeedsCopy});
  bTable.push_back({QStringLiteral("domestic_use"), DomesticUse(false)});
  bTable.push_back({QStringLiteral("hourly_params"), HourlyParams(false)});
  bTable.push_back({QStringLiteral("hourly_params_graph"), HourlyParams(true)});
  bTable.push_back({QStringLiteral("water_use"), WaterUse});
  bTable.push_back({QStringLiteral("water_use_monthly"), WaterUseMonthly});
  bTable.push_back({QStringLiteral("water_use_vessel"), WaterUseVessel});
  bTable.push_back({QStringLiteral("water_use_needs"), WaterUseNeeds});
  bTable.push_back({QStringLiteral("water_use_presizing"), WaterUsePreSizing});
  bTable.push_back({QStringLiteral("pipe_definition"), PipeDefinition});
  bTable.push_back({QStringLiteral("domestic_use_dials"), DomesticUse(true)});
}

}  // namespace tarvik::ui
