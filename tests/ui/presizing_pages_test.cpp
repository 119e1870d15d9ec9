// The stand-alone and pumping pre-sizing as a user runs it: the home window's entries open the hub of their kind,
// the site, the needs and the system pages take the inputs, the results page gives the figures of
// `tarvik-cli presize standalone|pumping` for the same inputs and random seed. Without a window: the inputs a pumping
// system lacks, the seasons spread to the months, the plane's irradiation against the site's own values.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "base/databases/database_lists.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "ui/framework/ui_text.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_pages.h"
#include "base/objects/obj_pv_types.h"
#include "ui/presizing/presizing_rules.h"
#include "util/core/global_vars.h"
#include "ui/shell/main_window.h"
#include "ui/userneeds/domestic_use_form.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// Whether a step button's glyph is the light picture of that name in the pre-sizing images' folder.
bool ShowsLightPicture(const QPushButton* aButton, const char* aFile) {
  const QImage file = QImage(QDir(TDimensForm::DimensImagesPath()).filePath(QLatin1String(aFile)))
                          .convertToFormat(QImage::Format_ARGB32);
  if (file.isNull()) return false;
  const QImage shown = aButton->icon().pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32);
  if (shown.size() != file.size()) return false;
  // The pixmap holds premultiplied colours: the lamp's soft edge may come back a step off.
  for (int y = 0; y < file.height(); ++y)
    for (int x = 0; x < file.width(); ++x) {
      const QRgb a = shown.pixel(x, y), b = file.pixel(x, y);
      if (std::abs(qAlpha(a) - qAlpha(b)) > 2) return false;
      if (qAlpha(b) > 128 && (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 ||
                              std::abs(qBlue(a) - qBlue(b)) > 3))
        return false;
    }
  return true;
}

TEST(PresizingPumpRules, TheFirstMissingInputIsNamed) {
  const auto complete = [] {
    auto m = std::make_unique<TDimensPump>();
    m->WaterUse->FlowAn = 20;
    m->WaterUse->HeadAn = 2;
    m->RegulType = rpMPPT_DCConv;
    return m;
  };
  struct {
    const char* Why;
    std::function<void(TDimensPump&)> Change;
    std::string Missing;
  } const cases[] = {
      {"complete", [](TDimensPump&) {}, ""},
      {"no yearly water", [](TDimensPump& m) { m.WaterUse->FlowAn = 0.005; }, "PreDefineWaterQuantity"},
      // By season the seasons count, not the yearly value.
      {"seasons empty", [](TDimensPump& m) { m.WaterUse->FlowModul = umSeasonal; }, "PreDefineWaterQuantity"},
      {"one season", [](TDimensPump& m) { m.WaterUse->FlowModul = umSeasonal, m.WaterUse->FlowSais[2] = 1; }, ""},
      {"months empty", [](TDimensPump& m) { m.WaterUse->FlowModul = umMonthly; }, "PreDefineWaterQuantity"},
      {"no head", [](TDimensPump& m) { m.WaterUse->HeadAn = 0.05; }, "PreDefineHead"},
      // A pipe of 1 m or less needs no diameter; a longer one does.
      {"short pipe", [](TDimensPump& m) { m.LongPipe = 1; }, ""},
      {"long pipe", [](TDimensPump& m) { m.LongPipe = 1.5; }, "PreDefinePipeInnerDiam"},
      {"long pipe, diameter", [](TDimensPump& m) { m.LongPipe = 1.5, m.DiamPipe = 40; }, ""},
      {"no pump", [](TDimensPump& m) { m.TypePump = 0; }, "PreDefinePumpTechnology"},
      {"no converter", [](TDimensPump& m) { m.RegulType = rpNone; }, "PreDefinePowerConverter"},
      // The water comes first.
      {"nothing", [](TDimensPump& m) { m.WaterUse->FlowAn = 0, m.RegulType = rpNone; }, "PreDefineWaterQuantity"},
  };
  for (const auto& c : cases) {
    auto m = complete();
    c.Change(*m);
    EXPECT_EQ(PresizePumpMissing(*m), c.Missing) << c.Why;
  }
}

// The currency units of the costs by page: only the grid page writes the year's and the kWh's unit names.
TEST(PresizingResultRules, TheCostsCurrencyUnitsByPage) {
  struct {
    int Kind;
    const char *PerYear, *PerUnit;
  } const cases[] = {
      {pvDimensGrid, "CHF/year", "CHF/kWh"},
      {pvDimensIsole, "CHF/yr", "CHF/kWh"},
      {pvDimensPump, "CHF/yr", "CHF/m3"},
  };
  for (const auto& c : cases) {
    const TPresizeCostUnits u = PresizeCostUnits(c.Kind, "CHF", "year", "kWh");
    EXPECT_EQ(u.Amount, "CHF") << c.Kind;
    EXPECT_EQ(u.PerYear, c.PerYear) << c.Kind;
    EXPECT_EQ(u.PerUnit, c.PerUnit) << c.Kind;
  }
}

// The economic figures by page: the grid's amounts in ten columns, the stand-alone's in eight, the pumping's
// without blanks (its result-group investment excepted); the user's decimal character in every figure.
TEST(PresizingResultRules, TheCostFiguresTakeThePagesWidthsAndTheUsersDecimalCharacter) {
  using enum TPresizeCostFigure;
  struct {
    int Kind;
    TPresizeCostFigure Figure;
    double Value;
    const char* Text;
  } cases[] = {
      {pvDimensGrid, Item, 1234.4, "      1234"},    {pvDimensGrid, Investment, 98765, "     98765"},
      {pvDimensGrid, Yearly, 512.6, "     513"},     {pvDimensGrid, UnitCost, 0.1234, "  0,12"},
      {pvDimensGrid, ResultInvestment, 98765, "     98765"}, {pvDimensGrid, AnnuityFactor, 0.0802, " 0,080"},
      {pvDimensIsole, Item, 1234.4, "    1234"},    {pvDimensIsole, Yearly, 99, "      99"},
      {pvDimensIsole, ResultInvestment, 4321, "    4321"}, {pvDimensIsole, ResultUnitCost, 1.5, "  1,50"},
      {pvDimensPump, Item, 1234.4, "1234"},          {pvDimensPump, Yearly, 99, "99"},
      {pvDimensPump, UnitCost, 0.456, "0,46"},       {pvDimensPump, ResultInvestment, 4321, "    4321"},
      {pvDimensPump, ResultUnitCost, 0.456, "0,46"}, {pvDimensPump, AnnuityFactor, 0.1, " 0,100"},
  };
  TGlobalVars& g = ThreadGlobalVars();
  const char decAtStart = g.DecCar;
  const bool decWAtStart = g.DecCarW;
  g.DecCar = ',';
  g.DecCarW = true;
  for (const auto& c : cases)
    EXPECT_EQ(PresizeCostText(c.Kind, c.Figure, c.Value), c.Text) << c.Kind << " " << static_cast<int>(c.Figure);
  g.DecCar = decAtStart;
  g.DecCarW = decWAtStart;
}

// A plot shown without its button: the grid page returns to the view shown, the others to the plot last shown;
// either way brought to the two plots.
TEST(PresizingResultRules, APlotWithoutItsButtonIsTheOneTheViewRemembers) {
  struct {
    const char* Why;
    TPresizeViewState State;
    int Button;
    bool LastPlot;
    int Kind;
  } const cases[] = {
      {"button 2", {kPsViewTable, 1}, 2, true, 2},
      {"button 1", {kPsViewPlot2, 2}, 1, false, 1},
      {"last plot, from the table", {kPsViewTable, 2}, 0, true, 2},
      {"last plot, at opening", {}, 0, true, 1},
      {"view shown, table", {kPsViewTable, 1}, 0, false, 2},
      {"view shown, evaluation", {kPsViewEconomics, 1}, 0, false, 2},
      {"view shown, plot 1", {kPsViewPlot1, 2}, 0, false, 1},
  };
  for (const auto& c : cases) {
    TPresizeViewState s = c.State;
    EXPECT_EQ(PresizeShowPlot(s, c.Button, c.LastPlot), c.Kind) << c.Why;
    EXPECT_EQ(s.NoPlotAff, c.Kind) << c.Why;
    EXPECT_EQ(s.NoPlotAffA, c.Kind) << c.Why;
  }
}

TEST(PresizingPumpRules, SeasonsGoToTheirMonthsByHemisphere) {
  TWaterUse w;
  w.FlowSais = {10, 20, 30, 40};  // summer, autumn, winter, spring
  // North: summer is June to August, autumn September to November, winter December to February.
  PresizeSeasonsToMonths(w);
  const std::array<double, 12> north{30, 30, 40, 40, 40, 10, 10, 10, 20, 20, 20, 30};
  EXPECT_EQ(w.FlowMois, north);
  w.SgnLat = -1;
  PresizeSeasonsToMonths(w);
  const std::array<double, 12> south{10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40, 10};
  EXPECT_EQ(w.FlowMois, south);
}

TEST(PresizingPlane, ALevelPlaneGetsTheSitesOwnIrradiation) {
  TDimensIsole m;
  ASSERT_FALSE(ReadGeoSiteFile(tarvik_testing::CopyDemoTree(QStringLiteral("presizing_plane")).toStdString() +
                                   "/../Sites/Greensboro_USA.SIT",
                               m.Site)
                   .HasFatalError());
  // The site's twelve monthly values, read from the file as the site holds them.
  double year = 0, winter = 0;
  for (int mo = 1; mo <= 12; ++mo) {
    const double kwh = m.Site.GetGlobalM(mo);  // kWh/m² over the month
    year += kwh;
    if (mo < 4 || mo > 9) winter += kwh;
  }
  ASSERT_GT(year, 1000);
  // A level plane (a new model's is tilted 20°) gets the horizontal irradiation, less the incidence losses of a
  // few percent (the far horizon is none).
  TOrientParams& o = m.Meteo.OrientParams();
  o.Tilt = o.InstTilt = o.Azim = o.InstAzim = 0;
  const TPresizePlaneFigures level = PresizePlaneFigures(m, 0);
  EXPECT_NEAR(level.Transposition, 0.96, 0.03);
  EXPECT_NEAR(level.GlobPlane, year * level.Transposition, 1);
  // The winter months alone, as the site gives them.
  EXPECT_NEAR(PresizePlaneFigures(m, 2).GlobPlane, winter * 0.96, winter * 0.03);
  // Tilted 45° toward the equator at 36° north, the winter months take much more than a level plane.
  o.Tilt = o.InstTilt = 45 * 0.0174533;
  const TPresizePlaneFigures tilted = PresizePlaneFigures(m, 2);
  EXPECT_GT(tilted.Transposition, 1.2);
  EXPECT_LT(tilted.Transposition, 1.8);
}

// The home window's entry of that key.
QAction* PrelimEntry(TMainWindow& aMain, const char* aKey) {
  for (QAction* a : aMain.findChildren<QAction*>())
    if (a->text() == UiText(aKey)) return a;
  return nullptr;
}

// The site step of the hub: the demo's site chosen, OK.
void RunSiteStep(TDimensForm& hub) {
  tarvik_testing::WhenModal<TDimensSituationForm>([](TDimensSituationForm& site) {
    tarvik_testing::Choose(site.SiteCombo(), QStringLiteral("Greensboro (USA)"));
    tarvik_testing::Press(site, QStringLiteral("OKBtn"));
  });
  tarvik_testing::Press(hub.StepButton(psSite));
}

std::string Text(const QLabel* aLabel) { return aLabel != nullptr ? aLabel->text().toStdString() : std::string("?"); }

TEST(PresizingStandalone, TheHomeWindowsEntryRunsThePresizingAsTheCommandLine) {
  tarvik_testing::EnsureUiApp();
  // Lists an earlier test filled name the files of its own tree: read the sites of this one.
  tarvik::FreeAllDatabaseLists();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("presizing_standalone"));
  TMainWindow main(tarvik_testing::UiTestFolder(QStringLiteral("presizing_standalone_admin")));
  main.show();
  const tarvik_testing::TDemoSiteInWorkspace demoSite(projects);
  QAction* entry = PrelimEntry(main, "UiPrelimStandalone");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());

  bool systemBeforeNeeds = true, needsGreen = false, systemGreen = false, resultsOpen = false;
  std::string pnom, capacity, voltage, tableYear;
  THouseHoldUses uses;
  tarvik_testing::WhenModal<TDimensForm>([&](TDimensForm& hub) {
    ASSERT_NE(hub.Isole(), nullptr);
    ASSERT_EQ(hub.Pump(), nullptr);
    ASSERT_NE(hub.StepButton(psNeeds), nullptr);
    EXPECT_EQ(hub.StepLight(psNeeds), plRed);
    // The lights are the shipped pictures: red for a step to do, unlit green for the horizon not drawn yet.
    EXPECT_TRUE(ShowsLightPicture(hub.StepButton(psNeeds), "RougeOn.png"));
    EXPECT_TRUE(ShowsLightPicture(hub.StepButton(psHorizon), "VertOff.png"));
    RunSiteStep(hub);
    // The system waits for the needs.
    systemBeforeNeeds = hub.StepButton(psSystem)->isEnabled();
    // A fridge of 0.96 kWh a day (it runs all day: no hours to draw).
    tarvik_testing::WhenModal<TDomesticUseForm>([](TDomesticUseForm& d) {
      tarvik_testing::Type(d.CountEdit(4), QStringLiteral("1"));
      tarvik_testing::Type(d.PowerEdit(4), QStringLiteral("0.96"));
      tarvik_testing::Press(d.OkButton());
    });
    tarvik_testing::Press(hub.StepButton(psNeeds));
    needsGreen = hub.StepLight(psNeeds) == plGreen && ShowsLightPicture(hub.StepButton(psNeeds), "VertOn.png");
    tarvik_testing::WhenModal<TDimensArrayForm>([](TDimensArrayForm& a) {
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("TiltEdit")), QStringLiteral("45"));
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("AzimEdit")), QStringLiteral("-10"));
      tarvik_testing::Press(a, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psSystem));
    systemGreen = hub.StepLight(psSystem) == plGreen;
    resultsOpen = hub.StepButton(psResults)->isEnabled();
    // The random years repeat from this seed, as the command's --seed.
    hub.Isole()->RandomSeed = 17;
    // Closing on changed values offers to save them: not this time.
    tarvik_testing::TMessageHook messages;
    messages.Default = false;
    tarvik_testing::WhenModal<TDimensIsoleResultForm>([&](TDimensIsoleResultForm& r) {
      tarvik_testing::Type(r.Named<QLineEdit>(QStringLiteral("AutonomyEdit")), QStringLiteral("6"));
      tarvik_testing::Type(r.Named<QLineEdit>(QStringLiteral("LOLEdit")), QStringLiteral("2"));
      pnom = Text(r.Value("PVPowerVLabel"));
      capacity = Text(r.Value("CapacityVLabel"));
      voltage = r.Named<QLineEdit>(QStringLiteral("BattVoltageEdit"))->text().toStdString();
      // The year's needs in the monthly table (its fourth column, its last row).
      tarvik_testing::Press(r, QStringLiteral("TableSpeedB"));
      if (r.Tab() != nullptr) tableYear = tarvik_testing::TableCell(*r.Tab(), 4, 15);
      tarvik_testing::Press(r, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psResults));
    uses.CopyInst(hub.Isole()->HouseHoldUses());
    tarvik_testing::Press(hub, QStringLiteral("CloseBtn"));
  });
  entry->trigger();

  EXPECT_FALSE(systemBeforeNeeds);
  EXPECT_TRUE(needsGreen);
  EXPECT_TRUE(systemGreen);
  EXPECT_TRUE(resultsOpen);
  // The needs typed, as a needs file the command reads.
  TUserNeeds needs;
  needs.LoadType = ltHouseHold;
  needs.HouseHoldUses = std::make_unique<THouseHoldUses>();
  needs.HouseHoldUses->CopyInst(&uses);
  const std::string folder = tarvik_testing::UiTestFolder(QStringLiteral("presizing_standalone_needs")).toStdString();
  ASSERT_FALSE(needs.WriteObj("Household.LOD", folder).HasFatalError());
  const auto cli = tarvik_testing::PresizeCliSizes(
      "standalone", QStringList{QStringLiteral("--site"), QString::fromStdString(demoSite.File().string()),
                                QStringLiteral("--tilt"), QStringLiteral("45"), QStringLiteral("--azimuth"),
                                QStringLiteral("-10"), QStringLiteral("--needs"),
                                QString::fromStdString(folder + "/Household.LOD")} +
                        QStringLiteral("--autonomy 6 --plol 2 --seed 17").split(QLatin1Char(' ')));
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(pnom, cli.at("pnom"));
  EXPECT_EQ(capacity, cli.at("battery_capacity"));
  EXPECT_EQ(voltage, cli.at("battery_voltage"));
  // 0.96 kWh a day and the household's stand-by of 1 W (24 Wh a day): the year's needs in the table, 359.2 kWh.
  EXPECT_EQ(tableYear, "359.2");
}

TEST(PresizingPumping, TheHomeWindowsEntryRunsThePresizingAsTheCommandLine) {
  tarvik_testing::EnsureUiApp();
  tarvik_testing::TMessageHook messages;
  messages.Default = false;  // nothing saved when the results close
  // Lists an earlier test filled name the files of its own tree: read the sites of this one.
  tarvik::FreeAllDatabaseLists();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("presizing_pumping"));
  TMainWindow main(tarvik_testing::UiTestFolder(QStringLiteral("presizing_pumping_admin")));
  main.show();
  const tarvik_testing::TDemoSiteInWorkspace demoSite(projects);
  QAction* entry = PrelimEntry(main, "UiPrelimPumping");
  ASSERT_NE(entry, nullptr);

  bool refusedStayedOpen = false, systemGreen = false;
  QString refusal;
  double headBar = 0;
  std::string pnom, pump, tankAtOpen, tank, pumpedYear;
  tarvik_testing::WhenModal<TDimensForm>([&](TDimensForm& hub) {
    ASSERT_NE(hub.Pump(), nullptr);
    EXPECT_EQ(hub.StepButton(psNeeds), nullptr);  // the water needs are on the system page
    RunSiteStep(hub);
    tarvik_testing::WhenModal<TDimensArrayForm>([&](TDimensArrayForm& a) {
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("TiltEdit")), QStringLiteral("20"));
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("AzimEdit")), QStringLiteral("0"));
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("YearFlowEdit")), QStringLiteral("12"));
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("HeadEdit")), QStringLiteral("25"));
      // No power converter chosen yet: refused, saying so.
      tarvik_testing::Press(a, QStringLiteral("OKBtn"));
      refusedStayedOpen = a.isVisible();
      refusal = messages.LastText();
      tarvik_testing::Press(a.Radio(kPaDirectId + 3));  // MPPT converter
      tarvik_testing::Press(a, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psSystem));
    systemGreen = hub.StepLight(psSystem) == plGreen;
    headBar = hub.Pump()->WaterUse->HeadAn;
    hub.Pump()->RandomSeed = 5;
    tarvik_testing::WhenModal<TDimensPumpResultForm>([&](TDimensPumpResultForm& r) {
      tankAtOpen = r.Named<QLineEdit>(QStringLiteral("TankVolumeEdit"))->text().toStdString();
      // Three days of autonomy: the tank follows.
      tarvik_testing::Type(r.Named<QLineEdit>(QStringLiteral("AutonomyEdit")), QStringLiteral("3"));
      tank = r.Named<QLineEdit>(QStringLiteral("TankVolumeEdit"))->text().toStdString();
      pnom = Text(r.Value("PVPowerVLabel"));
      pump = Text(r.Value("PumpPowerVLabel"));
      // The water pumped a day over the year in the monthly table (its sixth column, its last row).
      tarvik_testing::Press(r, QStringLiteral("TableSpeedB"));
      if (r.Tab() != nullptr) pumpedYear = tarvik_testing::TableCell(*r.Tab(), 6, 15);
      tarvik_testing::Press(r, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psResults));
    tarvik_testing::Press(hub, QStringLiteral("CloseBtn"));
  });
  entry->trigger();

  EXPECT_TRUE(refusedStayedOpen);
  EXPECT_EQ(refusal, UiText("PreDefinePowerConverter"));
  EXPECT_TRUE(systemGreen);
  // 25 m of water: 2.45 bar.
  EXPECT_NEAR(headBar, 25 * 0.0980665, 0.002);
  // The tank holds the days of autonomy of 12 m³ a day: 5 days at opening, then 3.
  EXPECT_EQ(tankAtOpen, "60.0");
  EXPECT_EQ(tank, "36.0");
  const auto cli = tarvik_testing::PresizeCliSizes(
      "pumping", QStringList{QStringLiteral("--site"), QString::fromStdString(demoSite.File().string())} +
                     QStringLiteral("--tilt 20 --azimuth 0 --water 12 --head 25 --tank 36 --converter mppt --seed 5")
                         .split(QLatin1Char(' ')));
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(pnom, cli.at("pnom"));
  EXPECT_EQ(pump, cli.at("pump_power"));
  EXPECT_EQ(tank, cli.at("tank"));
  // Nearly all the water is pumped over the year (5 % may miss): 12 m³ a day at most.
  const double pumped = std::stod(pumpedYear);
  EXPECT_LE(pumped, 12.0);
  EXPECT_GT(pumped, 11.0);
}

}  // namespace
}  // namespace tarvik::ui
