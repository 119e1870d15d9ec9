// The grid pre-sizing as a user runs it: the home window's "Preliminary estimate / Grid connected" opens the hub,
// the site page takes a site of the workspace, the system page shows the figures, the lights follow the steps;
// the figures are those of `tarvik-cli presize grid` for the same site, plane and power. The steps' rules without
// a window: which step is open and lit for which modification word, the project name following the site. The
// results page edits the size given and the loan, with the command's figures for the same inputs.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/objects/obj_pv_types.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/objects/obj_pv.h"
#include "plot/engine/curve_plot.h"
#include "plot/presizing/presizing_plots.h"
#include "plot/presizing/presizing_tables.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/param_edit_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/report/report_preview_form.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/text/units.h"
#include "tools/presizing/dimens_grid.h"
#include "ui/framework/ui_text.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_pages.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/shell/main_window.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(PresizingRules, StepsFollowTheModificationWord) {
  struct {
    uint32_t Modif;
    tPresizeStep Step;
    bool Enabled;
    tPresizeLight Light;
  } const cases[] = {
      // A new grid model (site and system to do): only the site is open, and red.
      {768, psSite, true, plRed},
      {768, psHorizon, false, plUnlit},
      {768, psSystem, false, plRed},
      {768, psResults, false, plRed},
      // Site done: horizon and system open; the results wait for the system.
      {512, psSite, true, plGreen},
      {512, psHorizon, true, plUnlit},
      {512, psSystem, true, plRed},
      {512, psResults, false, plRed},
      // Everything done (bit 0, changed, says nothing of the steps).
      {1, psSystem, true, plGreen},
      {1, psResults, true, plGreen},
      // Stand-alone with the site done but not the needs: the system waits for them.
      {1536, psNeeds, true, plRed},
      {1536, psSystem, false, plRed},
      {1024, psResults, true, plGreen},
  };
  for (const auto& c : cases) {
    const TPresizeStepState s = PresizeStepState(c.Modif, c.Step);
    EXPECT_EQ(s.Enabled, c.Enabled) << c.Modif << " step " << c.Step;
    EXPECT_EQ(s.Light, c.Light) << c.Modif << " step " << c.Step;
  }
  EXPECT_EQ(PresizeStepState(0, psHorizon, true).Light, plGreen);
  EXPECT_EQ(PresizeStepState(256, psHorizon, true).Light, plUnlit);
}

TEST(PresizingRules, TheProjectNameFollowsTheSite) {
  EXPECT_EQ(PresizeRenameSite("Roof at GENEVA, east", "Geneva", "Paris"), "Roof at Paris, east");
  EXPECT_EQ(PresizeRenameSite("Geneva Geneva", "geneva", "Bern"), "Bern Geneva");
  EXPECT_EQ(PresizeRenameSite("My own name", "Geneva", "Paris"), "My own name");
  EXPECT_EQ(PresizeRenameSite("Name", "", "Paris"), "Name");
}

TEST(PresizingRules, TheTitleSaysTheKindOnce) {
  const struct {
    const char* Name;
    const char* Title;
  } cases[] = {{"", "Grid pre-sizing"},
               {"Roof of the barn", "Grid pre-sizing  \"Roof of the barn\""},
               {"Grid pre-sizing  at Geneva", "Grid pre-sizing  at Geneva"},
               {"My grid pre-sizing", "Grid pre-sizing  \"My grid pre-sizing\""}};
  for (const auto& c : cases) EXPECT_EQ(PresizeWindowTitle("Grid pre-sizing", c.Name), c.Title) << c.Name;
}

TEST(PresizingGrid, TheHomeWindowsEntryRunsThePresizingAsTheCommandLine) {
  tarvik_testing::EnsureUiApp();
  // The results close on a pre-sizing never saved: the offer to save it is declined.
  tarvik_testing::TMessageHook messages;
  messages.Default = false;
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("presizing_grid"));
  TMainWindow main(tarvik_testing::UiTestFolder(QStringLiteral("presizing_grid_admin")));
  main.show();
  const tarvik_testing::TDemoSiteInWorkspace demoSite(projects);
  const std::filesystem::path& siteFile = demoSite.File();

  QAction* entry = nullptr;
  for (QAction* a : main.findChildren<QAction*>())
    if (a->text() == UiText("UiPrelimGrid")) entry = a;
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());

  std::string area, pnom, energy, yield, resultsPower;
  std::vector<std::string> planeShown;  // the table's global on the plane, January and the year
  bool systemBeforeSite = true, resultsBeforeSystem = true, siteGreen = false, systemGreen = false;
  tarvik_testing::WhenModal<TDimensForm>([&](TDimensForm& hub) {
    systemBeforeSite = hub.StepButton(psSystem)->isEnabled();
    EXPECT_EQ(hub.StepLight(psSite), plRed);
    tarvik_testing::WhenModal<TDimensSituationForm>([&](TDimensSituationForm& site) {
      tarvik_testing::Choose(site.SiteCombo(), QStringLiteral("Greensboro (USA)"));
      tarvik_testing::Press(site, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psSite));
    siteGreen = hub.StepLight(psSite) == plGreen;
    resultsBeforeSystem = hub.StepLight(psResults) != plRed;
    tarvik_testing::WhenModal<TDimensArrayForm>([&](TDimensArrayForm& a) {
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("TiltEdit")), QStringLiteral("30"));
      tarvik_testing::Type(a.Named<QLineEdit>(QStringLiteral("AzimEdit")), QStringLiteral("10"));
      tarvik_testing::Press(a.Radio(kPaAreaRadioId + 1));  // sized by its nominal power
      tarvik_testing::Type(a.ValueEdit(), QStringLiteral("5"));
      tarvik_testing::WhenModal<TDimensSystemForm>([&](TDimensSystemForm& sys) {
        tarvik_testing::Press(sys.Radio(kPsTechnolMonoId));
        tarvik_testing::Press(sys.Radio(kPsMountingGroundId));
        tarvik_testing::Press(sys.Radio(kPsVentilFreeId));
        tarvik_testing::Press(sys, QStringLiteral("OKBtn"));
      });
      tarvik_testing::Press(a, QStringLiteral("OKBtn"));  // Next
    });
    tarvik_testing::Press(hub.StepButton(psSystem));
    systemGreen = hub.StepLight(psSystem) == plGreen;
    tarvik_testing::WhenModal<TDimensGridResultForm>([&](TDimensGridResultForm& r) {
      resultsPower = r.Named<QLineEdit>(QStringLiteral("ValueEdit"))->text().toStdString();
      // The plane's column of the monthly table (the third without a horizon), January's row and the year's.
      tarvik_testing::Press(r, QStringLiteral("TableSpeedB"));
      if (r.Tab() != nullptr)
        for (int row : {3, 15}) planeShown.push_back(tarvik_testing::TableCell(*r.Tab(), 3, row));
      tarvik_testing::Press(r, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psResults));
    TDimensGrid& m = *hub.Grid();
    area = FixedPointText(m.SurfActive, 1);
    pnom = FixedPointText(m.ArrayPNom, 3);
    energy = FixedPointText(m.AnnualYield, 3);
    yield = FixedPointText(m.SpecificYield(), 0);
    tarvik_testing::Press(hub, QStringLiteral("CloseBtn"));
  });
  entry->trigger();

  EXPECT_FALSE(systemBeforeSite);
  EXPECT_FALSE(resultsBeforeSystem);
  EXPECT_TRUE(siteGreen);
  EXPECT_TRUE(systemGreen);
  const auto cli = tarvik_testing::PresizeCliSizes(
      "grid", QStringList{QStringLiteral("--site"), QString::fromStdString(siteFile.string())} +
                  QStringLiteral("--tilt 30 --azimuth 10 --pnom 5 --technology mono --mounting ground --ventilation free")
                      .split(QLatin1Char(' ')));
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(area, cli.at("area"));
  EXPECT_EQ(pnom, cli.at("pnom"));
  EXPECT_EQ(energy, cli.at("energy"));
  EXPECT_EQ(yield, cli.at("specific_yield"));
  // The results page opened on the power given.
  EXPECT_EQ(resultsPower, "5.0");
  // Its table's irradiation on the plane is the command's, month and year.
  const std::string table =
      tarvik_testing::RunCli(QStringList{QStringLiteral("presize"), QStringLiteral("grid"), QStringLiteral("--site"),
                                         QString::fromStdString(siteFile.string())} +
                             QStringLiteral("--tilt 30 --azimuth 10 --pnom 5 --technology mono --mounting ground "
                                            "--ventilation free")
                                 .split(QLatin1Char(' ')))
          .Text;
  ASSERT_EQ(planeShown.size(), 2u);
  for (const auto& [row, shown] : {std::pair{std::string("1;"), planeShown[0]}, std::pair{std::string("year;"), planeShown[1]}}) {
    const size_t at = table.find("\n" + row);
    ASSERT_NE(at, std::string::npos) << row;
    const std::string line = table.substr(at + 1, table.find('\n', at + 1) - at - 1);
    const size_t a = line.find(';', line.find(';') + 1);
    EXPECT_EQ(shown, line.substr(a + 1, line.find(';', a + 1) - a - 1)) << line;
  }
}

class PresizingGridResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("presizing_grid_results"));
    Site = std::filesystem::path(Projects.toStdString()).parent_path() / "Sites" / "Greensboro_USA.SIT";
    ASSERT_FALSE(ReadGeoSiteFile(Site.string(), Model.Site).HasFatalError());
    Model.Meteo.OrientParams().Tilt = Model.Meteo.OrientParams().InstTilt = 30 * 0.0174532925;
    Model.Meteo.OrientParams().Azim = Model.Meteo.OrientParams().InstAzim = 10 * 0.0174532925;
    Model.TypeSpec = 2;
    Model.ArrayPNom = 5;
    Model.Technology = 1;
    Model.Mounting = 3;
    Model.Ventilation = 1;
    if (InitVar) KeptRate = InitVar->LastRate;
    Messages.Default = false;
  }
  void TearDown() override {
    Dlg.reset();
    if (InitVar) InitVar->LastRate = KeptRate;
  }
  std::map<std::string, std::string> Cli(const std::string& aSize) const {
    return tarvik_testing::PresizeCliSizes(
        "grid", QStringList{QStringLiteral("--site"), QString::fromStdString(Site.string())} +
                    QString::fromStdString("--tilt 30 --azimuth 10 " + aSize +
                                           " --technology mono --mounting ground --ventilation free")
                        .split(QLatin1Char(' '), Qt::SkipEmptyParts));
  }
  QLineEdit* Edit(const char* aName) const { return Dlg->Named<QLineEdit>(QLatin1String(aName)); }
  std::string Shown(const char* aName) const { return Dlg->Value(aName)->text().toStdString(); }

  // The question at closing on changed values is answered No unless a test queues another answer.
  tarvik_testing::TMessageHook Messages;
  QString Projects;
  std::filesystem::path Site;
  TDimensGrid Model;
  std::unique_ptr<TDimensGridResultForm> Dlg;
  int32_t KeptRate = 0;
};

TEST_F(PresizingGridResultTest, ASiteWithoutAMonthsGlobalKeepsTheSitePageOpen) {
  TGeoSite site;
  site.CopyInst(Model.Site);
  TDimensSituationForm page(nullptr, Model, site);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  const double may = site.GlobalM[5];
  site.GlobalM[5] = 0;
  Messages.Clear();  // what opening said of the sites' list is not this test's
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(page, QStringLiteral("OKBtn")));
  ASSERT_EQ(Messages.Count(), 1) << Messages.Texts();
  EXPECT_TRUE(Messages.LastText().startsWith(UiText("MeteoDataNotSufficient").section(QStringLiteral("{1}"), 0, 0)))
      << Messages.LastText().toStdString();
  EXPECT_EQ(Messages.Messages().back().Caption, UiText("Error", toCapital));
  EXPECT_EQ(Messages.Messages().back().Type, mtWarning);
  EXPECT_TRUE(page.isVisible());
  EXPECT_TRUE(Model.GetModifBit(kPresizeSiteBit));  // the site step stays undone
  site.GlobalM[5] = may;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(page, QStringLiteral("OKBtn")));
  EXPECT_EQ(page.result(), static_cast<int>(mrOk));
  EXPECT_EQ(Messages.Count(), 1) << Messages.Texts();
}

TEST_F(PresizingGridResultTest, TheSiteThePlaneAndTheHorizonEachOnALine) {
  auto horizon = std::make_unique<TStoredHorizon>();
  // A skyline at 10 degrees all around.
  horizon->Horizon.SetLine({{-3.0, 10 * 0.0174532925}, {0.0, 10 * 0.0174532925}, {3.0, 10 * 0.0174532925}});
  const std::string mean = horizon->Horizon.HauteurMoyStr(1);
  for (bool withHorizon : {false, true}) {
    if (withHorizon) Model.Horizon = std::move(horizon);
    Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    EXPECT_EQ(Dlg->Named<QLabel>(QStringLiteral("SituationLabel"))->text().toStdString(), Model.Site.SiteName);
    EXPECT_EQ(Dlg->Named<QLabel>(QStringLiteral("OrientationLabel"))->text().toStdString(),
              Model.Meteo.OrientParams().Title(1));
    EXPECT_EQ(Dlg->Named<QLabel>(QStringLiteral("HorizonLabel"))->text().toStdString(), withHorizon ? mean : "");
    Dlg->reject();
  }
  EXPECT_FALSE(mean.empty());
}

TEST_F(PresizingGridResultTest, TheSizeGivenIsEditedAndTheOthersFollowAsOnTheCommandLine) {
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  // The power given is the one edited; the area and the yearly energy are the results, as the command gives them
  // (three significant digits).
  auto cli = Cli("--pnom 5");
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(Edit("ValueEdit")->text(), QStringLiteral("5.0"));
  EXPECT_EQ(Shown("Value2VLabel"), FixedPointText(std::stod(cli.at("area")), 0));
  EXPECT_EQ(FixedPointText(Model.AnnualYield, 3), cli.at("energy"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("10")));
  cli = Cli("--pnom 10");
  EXPECT_EQ(FixedPointText(Model.SurfActive, 1), cli.at("area"));
  EXPECT_EQ(FixedPointText(Model.AnnualYield, 3), cli.at("energy"));
  // The page opened on its first plot, drawn in its picture.
  EXPECT_EQ(Dlg->NoPlotAff(), kPsViewPlot1);
  EXPECT_NE(dynamic_cast<TDimensGridPlot*>(Dlg->Plot()), nullptr);
  // A typed module price stays the user's; the investment grows by 10 kWp x 1000 x the price's step.
  const double before = Model.Investment;
  const double price = Model.PrixSpecMod;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("CostEdit"), QString::number(price + 0.5, 'f', 2)));
  EXPECT_NEAR(Model.Investment - before, 10 * 1000 * 0.5, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("20")));
  EXPECT_NEAR(Model.PrixSpecMod, price + 0.5, 1e-9);
  // The rate typed is the next pre-sizings' default, in hundredths of a percent.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("RateEdit"), QStringLiteral("3.5")));
  ASSERT_NE(InitVar, nullptr);
  EXPECT_EQ(InitVar->LastRate, 350);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
}

TEST_F(PresizingGridResultTest, AYearlyEnergyGivenShowsTheAreaAndThePower) {
  Model.TypeSpec = 3;
  Model.AnnualYield = 8;
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  const auto cli = Cli("--energy 8");
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(Shown("Value2VLabel"), FixedPointText(std::stod(cli.at("area")), 0));
  EXPECT_NEAR(std::stod(Shown("Value3VLabel")), std::stod(cli.at("pnom")), 0.05);
  // The two result captions: the area, then the nominal power.
  const auto* results = Dlg->findChild<QWidget*>(QStringLiteral("ResultsGroupB"));
  ASSERT_NE(results, nullptr);
  QStringList captions;
  for (const QLabel* l : results->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Area") || l->text() == QStringLiteral("Nominal power")) captions << l->text();
  EXPECT_EQ(captions, QStringList({QStringLiteral("Area"), QStringLiteral("Nominal power")}));
  EXPECT_EQ(Dlg->Named<QLabel>(QStringLiteral("Value1Label"))->text(), QStringLiteral("Annual Yield"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
}

TEST_F(PresizingGridResultTest, ThePlotsTheTableCopiedAndTheSave) {
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  const auto cli = Cli("--pnom 5");
  ASSERT_FALSE(cli.empty());
  // The system output plot, in the page's picture: the year's bar is the yearly energy over 365 days. The
  // irradiation plot's second channel is the tilted plane's.
  const auto drawn = [this](int aChannel) {
    auto* p = Dlg->Plot();
    if (p == nullptr) return -1.0;
    Dlg->PlotView()->Render(640, 480);  // the plot reads its model when it paints
    return p->NPlotVal[aChannel] == 13 ? p->YPl[aChannel][12] : -1.0;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("ProductionSpeedB")));
  EXPECT_EQ(Dlg->NoPlotAff(), kPsViewPlot2);
  EXPECT_NEAR(drawn(1), std::stod(cli.at("energy")) * 1000 / 365, 0.01);
  EXPECT_EQ(SharedPlotForm().Plot, nullptr);
  // The plot's picture goes to the clipboard, at the size it has on the page.
  QApplication::clipboard()->clear();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("ClipBoardSpeedB")));
  const QImage picture = QApplication::clipboard()->image();
  EXPECT_EQ(picture.size(), Dlg->PlotView()->size());
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("IrradiationSpeedB")));
  const double planeBar = drawn(2);

  // The table in the picture, as text: its titles, its units and the 13 rows, columns apart by tabs.
  const tarvik_testing::TSystemClipboardInUse systemClipboard;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("TableSpeedB")));
  EXPECT_EQ(Dlg->Plot(), nullptr);
  ASSERT_NE(dynamic_cast<TDimensGridTab*>(Dlg->Tab()), nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("ClipBoardSpeedB")));
  const QList<QStringList> lines = tarvik_testing::TableRows(QApplication::clipboard()->text());
  ASSERT_EQ(lines.size(), 15);
  const QStringList year = lines[14];
  ASSERT_EQ(year.size(), 5) << year.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(year.back(), QString::number(std::lround(std::stod(cli.at("energy")) * 1000)));
  // The table's plane column and the irradiation plot draw the same stage of the plane's irradiation.
  ASSERT_GT(planeBar, 0);
  EXPECT_NEAR(year[2].toDouble(), planeBar, 0.006);

  // A save given up leaves the model as changed; a save done writes the file under the site's name.
  const std::filesystem::path file = std::filesystem::path(ObjPVTypeDir(pvDimensGrid)) / "Greensboro.PSG";
  std::filesystem::remove(file);
  Model.SetModifBit(0);
  QString proposed;
  QStringList headings;
  tarvik_testing::WhenModal<TSaveObjPVForm>([&proposed, &headings](TSaveObjPVForm& aSave) {
    proposed = aSave.NameEdit()->text();
    headings << aSave.windowTitle();
    for (const QLabel* l : aSave.findChildren<QLabel*>()) headings << l->text();
    tarvik_testing::Press(aSave.CancelButton());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("SaveBtn")));
  EXPECT_TRUE(proposed.startsWith(QStringLiteral("Greensboro"))) << proposed.toStdString();
  // The heading names the pre-sizing in words, never the class.
  EXPECT_TRUE(headings.contains(UiText("GridSystemPresizing", toCapital))) << headings.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(headings.join(QLatin1Char('|')).contains(QStringLiteral("DimensGrid")));
  EXPECT_TRUE(Model.GetModifBit(0));
  EXPECT_FALSE(std::filesystem::exists(file));
  tarvik_testing::WhenModal<TSaveObjPVForm>([](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.SaveButton()); });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("SaveBtn")));
  EXPECT_FALSE(Model.GetModifBit(0));
  EXPECT_TRUE(std::filesystem::exists(file));
  // The file reads back as the pre-sizing saved.
  TDimensGrid back;
  std::unique_ptr<TObjPV> read;
  ASSERT_FALSE(ReadObjetPV(pvDimensGrid, file.string(), read).HasFatalError());
  auto* g = dynamic_cast<TDimensGrid*>(read.get());
  ASSERT_NE(g, nullptr);
  EXPECT_DOUBLE_EQ(g->ArrayPNom, 5);
  std::filesystem::remove(file);

  // Print: the model's report in the preview, on its own pages.
  int pages = 0;
  QTimer::singleShot(0, Dlg.get(), [&pages] {
    if (auto* preview = dynamic_cast<TReportPreviewForm*>(QApplication::activeModalWidget())) {
      pages = preview->PageCount();
      preview->close();
    }
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("PrintBtn")));
  EXPECT_GE(pages, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
}

TEST_F(PresizingGridResultTest, OKOnChangedValuesOffersTheSaveAndCancelDoesNot) {
  const std::filesystem::path file = std::filesystem::path(ObjPVTypeDir(pvDimensGrid)) / "Greensboro.PSG";
  std::filesystem::remove(file);
  // No change: OK closes without a question.
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
  EXPECT_EQ(Messages.Count(), 0);
  // A change, then Cancel: no question.
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("6")));
  const double area = Model.SurfActive;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Messages.Count(), 0);
  // Cancel leaves the page's edits in the model, the size typed with the area computed for it.
  EXPECT_DOUBLE_EQ(Model.ArrayPNom, 6);
  EXPECT_DOUBLE_EQ(Model.SurfActive, area);
  // The technology alone changed is a change OK asks about.
  Model.RAZModifBit(0);
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->Named<QComboBox>(QStringLiteral("TechnolComboB")), 2));
  EXPECT_EQ(Model.Technology, 3);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.LastText(), UiText("PreProjectChangedSave"));
  Messages.Clear();
  // A change, then OK: asked; No closes without a file and the change counts as seen.
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("7")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.LastText(), UiText("PreProjectChangedSave"));
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_FALSE(Model.GetModifBit(0));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Yes: the save dialog, and the file written.
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("8")));
  Messages.AnswerNext(true);
  tarvik_testing::WhenModal<TSaveObjPVForm>([](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.SaveButton()); });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
}

TEST_F(PresizingGridResultTest, LoadTakesAStoredPresizingInTheModelsPlace) {
  const std::filesystem::path file = std::filesystem::path(ObjPVTypeDir(pvDimensGrid)) / "Greensboro.PSG";
  std::filesystem::remove(file);
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  tarvik_testing::WhenModal<TSaveObjPVForm>([](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.SaveButton()); });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("SaveBtn")));
  ASSERT_TRUE(std::filesystem::exists(file));
  // Back in the page once the save dialog has gone.
  Dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("9")));
  ASSERT_DOUBLE_EQ(Model.ArrayPNom, 9);
  // Loaded while the table is shown, the page shows the table again, now of the model loaded.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("TableSpeedB")));
  // The list of the stored pre-sizings opens on the one saved (the only one of the folder): OK takes it.
  bool listed = false;
  tarvik_testing::WhenModal<TChoixObjetPVForm>([&listed](TChoixObjetPVForm& aChoice) {
    listed = true;
    tarvik_testing::Press(aChoice.OKBtn());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("LoadProjectBtn")));
  EXPECT_TRUE(listed);
  // The changed power was offered to be saved first (declined), then the stored 5 kWp came back, figures and all.
  EXPECT_EQ(Messages.LastText(), UiText("PreProjectChangedSave"));
  EXPECT_DOUBLE_EQ(Model.ArrayPNom, 5);
  EXPECT_EQ(Edit("ValueEdit")->text(), QStringLiteral("5.0"));
  const auto cli = Cli("--pnom 5");
  EXPECT_EQ(FixedPointText(Model.AnnualYield, 3), cli.at("energy"));
  EXPECT_EQ(Dlg->NoPlotAff(), kPsViewTable);
  ASSERT_NE(Dlg->Tab(), nullptr);
  EXPECT_EQ(tarvik_testing::TableCell(*Dlg->Tab(), 5, 15),
            QString::number(std::lround(std::stod(cli.at("energy")) * 1000)).toStdString());
  std::filesystem::remove(file);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn")));
}

// The grid page's captions are its keys' texts as written, those marked upper-cased with their first letter so;
// OK is the wizard's Next.
TEST_F(PresizingGridResultTest, TheGridPagesCaptionsAreItsKeysTexts) {
  Model.Comment = "South roof";
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  const struct {
    const char* Name;
    QString Text;
  } cases[] = {
      {"ParamGroupB", UiText("Parameters")},          {"ResultsGroupB", UiText("Results")},
      {"EconomicGroupB", UiText("PreEcoGrossEval")},  {"EcoWarningLabel", UiText("PreEcoWarning")},
      {"InvestLabel", UiText("TotalInvestment")}, {"AnnFactorLabel", UiText("YearlyFactorShort")},
      {"ParamCostLabel", UiText("ModulesCost")},      {"SupportCostLabel", UiText("SupportsCost")},
      {"LoanGroupB", UiText("Loan", toCapital)},      {"LoanRateLabel", UiText("Rate")},
      {"SituationBox", UiText("InputData")},          {"OKBtn", UiText("Next", toCapital)},
      {"CancelBtn", UiText("Cancel", toCapital)},      {"CommentLabel", UiText("PreSizingProject")},
  };
  for (const auto& c : cases) {
    QWidget* w = Dlg->Named<QWidget>(QLatin1String(c.Name));
    ASSERT_NE(w, nullptr) << c.Name;
    QString shown;
    if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
    EXPECT_EQ(shown, c.Text) << c.Name;
  }
  // The currency labels by their names: the economic group's numbered down it, the result group's two after them,
  // the module price's beside its edit.
  const QString code = Dlg->Named<QLabel>(QStringLiteral("Curr10Label"))->text();
  ASSERT_FALSE(code.isEmpty());
  const QString perYear = code + QStringLiteral("/") + QString::fromStdString(TUnits::UName(uiYear));
  const std::pair<const char*, QString> currencies[] = {
      {"Curr1Label", code},     {"Curr5Label", code},
      {"Curr6Label", perYear},  {"Curr8Label", perYear},
      {"Curr9Label", Dlg->Named<QLabel>(QStringLiteral("Curr11Label"))->text()},
      {"CurrLabel", code + QStringLiteral("/Wp")}};
  for (const auto& [name, text] : currencies) {
    const QLabel* l = Dlg->Named<QLabel>(QLatin1String(name));
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(l->text(), text) << name;
  }
  EXPECT_TRUE(Dlg->Named<QGroupBox>(QStringLiteral("EconomicGroupB"))->isAncestorOf(Dlg->Named<QLabel>(QStringLiteral("Curr9Label"))));
  EXPECT_EQ(Dlg->RowUnit(Dlg->Named<QWidget>(QStringLiteral("InvestVLabel")))->objectName(), QStringLiteral("Curr5Label"));
  EXPECT_EQ(Dlg->windowTitle(), UiText("Results"));
  EXPECT_EQ(Dlg->Named<QPushButton>(QStringLiteral("TableSpeedB"))->toolTip(), UiText("ResultsTable"));
  auto* technology = Dlg->Named<QComboBox>(QStringLiteral("TechnolComboB"));
  ASSERT_EQ(technology->count(), 3);
  EXPECT_EQ(technology->itemText(0), QStringLiteral("Monocrystalline"));
  EXPECT_EQ(technology->itemText(2), QStringLiteral("Thin film"));
  // The comment is bound, shown by its control, but its row is not offered.
  auto* comment = Dlg->Named<QLineEdit>(QStringLiteral("CommentEdit"));
  ASSERT_NE(comment, nullptr);
  ASSERT_NE(Dlg->TransferController().GetTransferControl(kPrGridCommentId), nullptr);
  EXPECT_EQ(comment->text(), QString::fromStdString(Model.Comment));
  EXPECT_FALSE(comment->isVisible());
  EXPECT_FALSE(Dlg->Named<QLabel>(QStringLiteral("CommentLabel"))->isVisible());
  Dlg->reject();
}

// A pre-sizing sized by its yearly energy, loaded over one sized by its power: the edit then holds the energy, the
// captions follow, and what is typed sizes the array loaded.
TEST_F(PresizingGridResultTest, ALoadedPresizingIsEditedByTheQuantityItWasSizedBy) {
  const std::filesystem::path file = std::filesystem::path(ObjPVTypeDir(pvDimensGrid)) / "Greensboro.PSG";
  std::filesystem::remove(file);
  {
    TDimensGrid byEnergy;
    byEnergy.CopyInst(Model);
    byEnergy.TypeSpec = 3;
    byEnergy.AnnualYield = 8;
    TDimensGridResultForm saving(nullptr, byEnergy);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(saving));
    tarvik_testing::WhenModal<TSaveObjPVForm>([](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.SaveButton()); });
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(saving, QStringLiteral("SaveBtn")));
    saving.reject();
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  const auto caption = [this](const char* aName) { return Dlg->Named<QLabel>(QLatin1String(aName))->text(); };
  EXPECT_EQ(caption("Value1Label"), QStringLiteral("Nominal power"));
  tarvik_testing::WhenModal<TChoixObjetPVForm>([](TChoixObjetPVForm& aChoice) { tarvik_testing::Press(aChoice.OKBtn()); });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("LoadProjectBtn")));
  std::filesystem::remove(file);
  ASSERT_EQ(Model.TypeSpec, 3);
  EXPECT_EQ(Edit("ValueEdit")->text(), QStringLiteral("8.0"));
  const std::pair<const char*, const char*> rows[] = {{"Value1Label", "Annual Yield"}, {"Unit1Label", "MWh/yr"},
                                                      {"Value2Label", "Area"},         {"Unit2Label", "m2"},
                                                      {"Value3Label", "Nominal power"}, {"Unit3Label", "kW"}};
  for (const auto& [name, text] : rows) EXPECT_EQ(caption(name), QLatin1String(text)) << name;
  // Back in the page once the list has gone.
  Dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("16")));
  EXPECT_DOUBLE_EQ(Model.AnnualYield, 16);
  const auto cli = Cli("--energy 16");
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(Shown("Value2VLabel"), FixedPointText(std::stod(cli.at("area")), 0));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn")));
}

// A mounting outside its three choices (a file edited by hand) stops the costs: the developer is told where, with
// the scaled power and the currency factor, and the page keeps the figures of the last evaluation it could make.
TEST_F(PresizingGridResultTest, CostsThatCannotBeMadeKeepThePreviousFigures) {
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  const char* labels[] = {"CostLabel", "EnCostVLabel", "ModuleCostVLabel", "SupportCostVLabel",
                          "YearlyCostVLabel", "EnergyCostVLabel"};
  std::map<std::string, std::string> before;
  for (const char* l : labels) before[l] = Shown(l);
  ASSERT_FALSE(before["CostLabel"].empty());
  ASSERT_TRUE(GlobalLogExists());
  const auto logText = [] {
    std::ifstream in(GlobalLogFileName(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const size_t from = logText().size();
  Model.Mounting = 4;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("ValueEdit"), QStringLiteral("10")));
  for (const char* l : labels) EXPECT_EQ(Shown(l), before[l]) << l;
  const std::string added = logText().substr(from);
  for (const char* text : {"CalculEconomique", "(mounting 4, technology 1),  PosErr = 2",
                           "ScaledPNom = ", "FacteurEURO = ", "technology 1) dans  CalculEconomique"})
    EXPECT_NE(added.find(text), std::string::npos) << text << "\n" << added;
  Model.Mounting = 3;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn")));
}

TEST_F(PresizingGridResultTest, TheDefaultCostsEditedReachTheFigures) {
  const TParams kept = GlobalParams();
  Dlg = std::make_unique<TDimensGridResultForm>(nullptr, Model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  const double before = Model.Investment;
  ASSERT_DOUBLE_EQ(Model.PrixSpecMod, Model.PrixMod10);  // 5 kWp: the class from 1 to 10 kWp
  const double price = Model.PrixMod10;
  tarvik_testing::WhenModal<TParamEditForm>([price](TParamEditForm& aEditor) {
    aEditor.EditValue(pi_ModCost_10K, price + 1.5);
    tarvik_testing::Press(aEditor, QStringLiteral("OKBtn"));
  });
  auto* costs = Dlg->Named<QPushButton>(QStringLiteral("CostBtn"));
  ASSERT_NE(costs, nullptr);
  EXPECT_EQ(costs->text(), QStringLiteral("Edit cost"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("CostBtn")));
  SetGlobalParams(kept);
  EXPECT_DOUBLE_EQ(Model.PrixMod10, price + 1.5);
  // 5 kWp at 1.5 more a Wp: 7500 more.
  EXPECT_NEAR(Model.Investment - before, 7500, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn")));
}

}  // namespace
}  // namespace tarvik::ui
