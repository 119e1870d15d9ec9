// The pre-sizing's system page as a user meets it: the grid kind asks how the array is sized and refuses Next until
// it is, goes on to the module choices (whose Cancel closes the page too), takes a disposition of rows through the
// sheds tool; the plane's figures give way to the transposition plots; the pumping kind edits its flows and head in
// the units chosen. And the hub's own menu and horizon step.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "project/needs/water_use.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_pump.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/ui_text.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_pages.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/project/orientation_views.h"
#include "ui/site/horizon_form.h"
#include "ui/site/site_form.h"
#include "ui/tools/sheds_drawing_form.h"
#include "presizing_test_support.h"
#include "ui/framework/plot_form.h"
#include "plot/presizing/presizing_plots.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr double kDeg = 0.0174532925;

class PresizingArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("presizing_array"));
    Site = std::filesystem::path(Projects.toStdString()).parent_path() / "Sites" / "Greensboro_USA.SIT";
    ASSERT_FALSE(ReadGeoSiteFile(Site.string(), Grid.Site).HasFatalError());
    ASSERT_FALSE(ReadGeoSiteFile(Site.string(), Pump.Site).HasFatalError());
    Grid.RAZModifBit(kPresizeSiteBit);
    Messages.Default = false;
  }
  QLineEdit* Edit(TFormAnc& aDlg, const char* aName) const { return aDlg.Named<QLineEdit>(QLatin1String(aName)); }

  tarvik_testing::TMessageHook Messages;
  QString Projects;
  std::filesystem::path Site;
  TDimensGrid Grid;
  TDimensPump Pump;
};

TEST_F(PresizingArrayTest, TheGridArrayIsSizedByTheQuantityChosenBeforeNext) {
  ASSERT_EQ(Grid.TypeSpec, 0);
  ASSERT_TRUE(Grid.GetModifBit(kPresizeSystemBit));
  TDimensArrayForm dlg(nullptr, Grid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // Nothing chosen: no value to type, and Next says what is missing.
  EXPECT_FALSE(dlg.ValueEdit()->isVisible());
  tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Messages.LastText(), UiText("UiPsDefineArraySize"));
  // By its area: the edit asks the area, in m².
  tarvik_testing::Press(dlg.Radio(kPaAreaRadioId));
  ASSERT_TRUE(dlg.ValueEdit()->isVisible());
  EXPECT_EQ(dlg.RowCaption(dlg.ValueEdit())->text(), UiText("UiPsArea", toCapital));
  tarvik_testing::Type(dlg.ValueEdit(), QStringLiteral("40"));
  EXPECT_DOUBLE_EQ(Grid.SurfActive, 40);
  // The power follows from the area; switched to the power, the edit holds it and the area keeps its 40 m².
  ASSERT_GT(Grid.ArrayPNom, 3);
  ASSERT_LT(Grid.ArrayPNom, 10);
  tarvik_testing::Press(dlg.Radio(kPaAreaRadioId + 1));
  EXPECT_EQ(dlg.RowCaption(dlg.ValueEdit())->text(), UiText("UiPsNominalPower", toCapital));
  EXPECT_EQ(dlg.ValueEdit()->text().toStdString(), FixedPointText(Grid.ArrayPNom, 1));
  EXPECT_DOUBLE_EQ(Grid.SurfActive, 40);
  // Next opens the module choices; their Cancel closes this page with Cancel, the step still to do.
  tarvik_testing::Type(dlg.ValueEdit(), QStringLiteral("6"));
  bool choices = false;
  tarvik_testing::WhenModal<TDimensSystemForm>([&choices](TDimensSystemForm& sys) {
    choices = true;
    tarvik_testing::Press(sys, QStringLiteral("CancelBtn"));
  });
  tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_TRUE(choices);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), mrCancel);
  EXPECT_TRUE(Grid.GetModifBit(kPresizeSystemBit));
  EXPECT_DOUBLE_EQ(Grid.ArrayPNom, 6);
}

TEST_F(PresizingArrayTest, ShedsAreSetInTheShedsToolAndASinglePlaneClearsThem) {
  TDimensArrayForm dlg(nullptr, Grid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_FALSE(dlg.Named<QLabel>(QStringLiteral("ShedsLabel"))->isVisible());
  bool tool = false;
  tarvik_testing::WhenModal<TDessinShedForm>([&tool](TDessinShedForm& sheds) {
    tool = sheds.Orient().FieldType() == ftSheds;
    tarvik_testing::Press(sheds, QStringLiteral("CloseBtn"));
  });
  tarvik_testing::Choose(dlg.DispositionCombo(), 1);
  EXPECT_TRUE(tool);
  EXPECT_EQ(Grid.Meteo.OrientParams().FieldType(), ftSheds);
  EXPECT_TRUE(Grid.Meteo.TypeCalcul[4]);
  EXPECT_FALSE(Grid.Meteo.TypeCalcul[5]);
  QLabel* title = dlg.Named<QLabel>(QStringLiteral("ShedsLabel"));
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(title->text().toStdString(), Grid.Meteo.OrientParams().Title(15));
  tarvik_testing::Choose(dlg.DispositionCombo(), 0);
  EXPECT_EQ(Grid.Meteo.OrientParams().FieldType(), ftFixedPlane);
  EXPECT_FALSE(Grid.Meteo.TypeCalcul[4]);
  EXPECT_FALSE(Grid.Meteo.TypeCalcul[5]);
  EXPECT_FALSE(title->isVisible());
  dlg.reject();
}

TEST_F(PresizingArrayTest, TheFiguresGiveWayToTheTranspositionPlots) {
  TDimensArrayForm dlg(nullptr, Grid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // A level plane gets the horizontal irradiation: a transposition factor of 1, whatever the optimum.
  tarvik_testing::Type(Edit(dlg, "TiltEdit"), QStringLiteral("0"));
  const QString level = dlg.Figures()->text();
  EXPECT_TRUE(level.contains(QStringLiteral("factor 1.00"))) << level.toStdString();
  // Tilted toward the equator at 36° north, more than the horizontal.
  tarvik_testing::Type(Edit(dlg, "TiltEdit"), QStringLiteral("30"));
  EXPECT_NE(dlg.Figures()->text(), level);
  EXPECT_NEAR(Grid.Meteo.OrientParams().InstTilt, 30 * kDeg, 1e-9);
  tarvik_testing::Press(dlg, QStringLiteral("OptimiseBtn"));
  EXPECT_TRUE(dlg.OptimisationShown());
  EXPECT_TRUE(dlg.TiltPlotView()->isVisible());
  EXPECT_FALSE(dlg.Figures()->isVisible());
  // A click on a plot brings the figures back.
  QTest::mouseClick(dlg.TiltPlotView(), Qt::LeftButton, {}, dlg.TiltPlotView()->rect().center());
  EXPECT_FALSE(dlg.OptimisationShown());
  EXPECT_TRUE(dlg.Figures()->isVisible());
  dlg.reject();
}

TEST_F(PresizingArrayTest, PumpingFlowsAndHeadAreEditedInTheUnitsChosen) {
  TWaterUse& w = *Pump.WaterUse;
  TDimensArrayForm dlg(nullptr, Pump);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::Choose(dlg.FlowUnitCombo(), QString::fromStdString(TUnits::UName(uim3_month)));
  EXPECT_EQ(w.UnitVolPmp, uim3_month);
  // 300 m³ a month of 30 days: 10 m³ a day.
  tarvik_testing::Type(Edit(dlg, "YearFlowEdit"), QStringLiteral("300"));
  EXPECT_NEAR(w.FlowAn, 10, 1e-6);
  EXPECT_EQ(dlg.RowUnit(Edit(dlg, "YearFlowEdit"))->text().toStdString(), TUnits::UName(uim3_month));
  // Back to m³ a day: the edit shows the same flow in them.
  tarvik_testing::Choose(dlg.FlowUnitCombo(), QString::fromStdString(TUnits::UName(uim3_day)));
  EXPECT_EQ(Edit(dlg, "YearFlowEdit")->text(), QStringLiteral("10.0"));
  // A head typed in bar is held as it is typed.
  tarvik_testing::Choose(dlg.HeadUnitCombo(), QString::fromStdString(TUnits::UName(uibar)));
  tarvik_testing::Type(Edit(dlg, "HeadEdit"), QStringLiteral("3"));
  EXPECT_NEAR(w.HeadAn, 3, 1e-6);
  tarvik_testing::Choose(dlg.HeadUnitCombo(), QString::fromStdString(TUnits::UName(uimeterW)));
  EXPECT_EQ(Edit(dlg, "HeadEdit")->text(), QStringLiteral("31"));  // 3 bar = 30.6 m of water
  dlg.reject();
}

TEST_F(PresizingArrayTest, ThePumpingPlotsOfferTheScalesOfTheirAxes) {
  tarvik_testing::TMessageHook messages;
  messages.Default = false;
  Pump.WaterUse->FlowAn = 20;
  Pump.WaterUse->HeadAn = 30 * 0.0980665;
  Pump.RegulType = rpMPPT_DCConv;
  Pump.RandomSeed = 1;
  TDimensPumpResultForm page(nullptr, Pump);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  struct TSeen {
    bool Y = false, Z = false;
  } seen[3];
  page.RunPlotWindow = [&seen](TPlotForm& aWindow) {
    auto* p = dynamic_cast<TDimensPumpPlot*>(aWindow.Plot);
    if (p == nullptr) return static_cast<int>(mrOk);
    aWindow.PrepareShow();
    aWindow.View()->Render(640, 480);
    // The buttons the window places where the plot's frame asks for them.
    seen[p->NoPlot] = {p->ScaleButtons[1].Visible, p->ScaleButtons[2].Visible};
    return static_cast<int>(mrOk);
  };
  tarvik_testing::Press(page, QStringLiteral("ProdPlotSpeedB"));
  tarvik_testing::Press(page, QStringLiteral("LOLPlotSpeedB"));
  // The energies with the water needs on their right-hand axis; then the tank's state and the water missed.
  EXPECT_TRUE(seen[1].Y);
  EXPECT_TRUE(seen[1].Z);
  EXPECT_TRUE(seen[2].Y);
  EXPECT_FALSE(seen[2].Z);
  page.reject();
}

// ---- the hub ----

class PresizingHubTest : public PresizingArrayTest {
 protected:
  void SetUp() override {
    PresizingArrayTest::SetUp();
    if (InitVar) {
      KeptKind = InitVar->LastSystemType;
      InitVar->LastSystemType = stGrid;
    }
  }
  void TearDown() override {
    if (InitVar) InitVar->LastSystemType = KeptKind;
  }
  tSystemType KeptKind = stGrid;
};

TEST_F(PresizingHubTest, TheSitePageListsTheSitesOfACountryAndShowsACopyOfTheSite) {
  const tarvik_testing::TDemoSiteInWorkspace demoSite(Projects);
  TDimensGrid model;
  model.Calcul |= 1u << 14;  // a module price typed on the results
  TDimensSituationForm page(nullptr, model, model.Site);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  ASSERT_FALSE(Grid.Site.Country.empty());
  tarvik_testing::Choose(page.CountryCombo(), QString::fromStdString(Grid.Site.Country));
  // The country's first site is taken: the demo's is the only one of its country here.
  EXPECT_EQ(model.Site.SiteName, Grid.Site.SiteName);
  EXPECT_TRUE(model.GetModifBit(0));
  EXPECT_EQ(model.Calcul & (1u << 14), 0u);  // the new site's price classes apply again
  for (int i = 0; i < page.SiteCombo()->count(); ++i) {
    TGeoSite listed;
    ASSERT_FALSE(ReadGeoSiteFile((std::filesystem::path(ObjPVTypeDir(pvSite)) / (page.SiteCombo()->itemText(i).toStdString() + ".SIT")).string(), listed).HasFatalError());
    EXPECT_EQ(listed.Country, Grid.Site.Country);
  }
  // The site dialog shows a copy: a latitude typed there never reaches the pre-sizing.
  const double latitude = model.Site.Latitude;
  bool shown = false;
  page.RunSiteDialog = [&shown](TGeoSiteForm& aDialog, TGeoSite& aCopy) {
    shown = true;
    aCopy.Latitude = 10 * kDeg;
    aDialog.reject();
    return static_cast<int>(mrCancel);
  };
  tarvik_testing::Press(page, QStringLiteral("OpenBtn"));
  EXPECT_TRUE(shown);
  EXPECT_DOUBLE_EQ(model.Site.Latitude, latitude);
  page.reject();
}

TEST_F(PresizingHubTest, TheHorizonStepMarksAChangedLineOnly) {
  TDimensForm hub(nullptr);
  hub.Model().RAZModifBit(kPresizeSiteBit);
  hub.Site().CopyInst(Grid.Site);
  // A horizon of the site, 5° high all round.
  auto stored = std::make_unique<TStoredHorizon>(&hub.Model());
  stored->Horizon.SetLine({{-170 * kDeg, 5 * kDeg}, {0, 5 * kDeg}, {170 * kDeg, 5 * kDeg}});
  hub.Grid()->Horizon = std::move(stored);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(hub));
  ASSERT_TRUE(hub.StepButton(psHorizon)->isEnabled());
  EXPECT_EQ(hub.StepLight(psHorizon), plGreen);
  // Closed without a change: nothing to save.
  hub.Model().RAZModifBit(0);
  tarvik_testing::WhenModal<THorizonForm>([](THorizonForm& h) { tarvik_testing::Press(h, QStringLiteral("OKBtn")); });
  tarvik_testing::Press(hub.StepButton(psHorizon));
  EXPECT_FALSE(hub.Model().GetModifBit(0));
  // A point raised: changed, and the computations see the horizon.
  tarvik_testing::WhenModal<THorizonForm>([](THorizonForm& h) {
    tarvik_testing::Type(h.HeightEdit(2), QStringLiteral("20"));
    tarvik_testing::Press(h, QStringLiteral("OKBtn"));
  });
  tarvik_testing::Press(hub.StepButton(psHorizon));
  EXPECT_TRUE(hub.Model().GetModifBit(0));
  EXPECT_TRUE(hub.Grid()->Meteo.TypeCalcul[2]);
  ASSERT_NE(hub.Grid()->Meteo.Horizon, nullptr);
  EXPECT_GT(hub.Grid()->Meteo.Horizon->HauteurMoy(), 5 * kDeg);
  hub.reject();
}

TEST_F(PresizingHubTest, LoadTakesAStoredPresizingWithItsSteps) {
  // A grid pre-sizing with its site and system done, stored in the folder of its kind.
  Grid.RAZModifBit(kPresizeSystemBit);
  Grid.TypeSpec = 2;
  Grid.ArrayPNom = 7;
  const std::string folder = ObjPVTypeDir(pvDimensGrid);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = std::filesystem::path(folder) / "HubLoad.PSG";
  std::filesystem::remove(file);
  ASSERT_FALSE(Grid.WriteObj("HubLoad.PSG", folder).HasFatalError());
  TDimensForm hub(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(hub));
  EXPECT_EQ(hub.StepLight(psSite), plRed);
  EXPECT_FALSE(hub.StepButton(psResults)->isEnabled());
  tarvik_testing::WhenModal<TChoixObjetPVForm>([](TChoixObjetPVForm& aChoice) { tarvik_testing::Press(aChoice.OKBtn()); });
  hub.findChild<QAction*>(QStringLiteral("LoadMenu"))->trigger();
  std::filesystem::remove(file);
  ASSERT_NE(hub.Grid(), nullptr);
  EXPECT_DOUBLE_EQ(hub.Grid()->ArrayPNom, 7);
  EXPECT_EQ(hub.StepLight(psSite), plGreen);
  EXPECT_EQ(hub.StepLight(psSystem), plGreen);
  EXPECT_TRUE(hub.StepButton(psResults)->isEnabled());
  // Exit closes the window with OK.
  hub.findChild<QAction*>(QStringLiteral("ExitMenu"))->trigger();
  EXPECT_EQ(hub.result(), mrOk);
}

}  // namespace
}  // namespace tarvik::ui
