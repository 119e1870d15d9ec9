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
#include <QGroupBox>
#include <QPointer>
#include <QSlider>
#include <QToolButton>
#include <QLabel>
#include <QAbstractButton>
#include <QRegularExpression>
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
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/ui_text.h"
#include "ui/meteo/meteo_compare_form.h"
#include "ui/presizing/module_forms.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_pages.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/framework/orientation_views.h"
#include "ui/site/horizon_form.h"
#include "ui/site/site_form.h"
#include "ui/site/sun_path_form.h"
#include "plot/presizing/module_plot.h"
#include "plot/presizing/presizing_plots.h"
#include "ui/framework/plot_form.h"
#include "plot/solar/azimuth_height_plot.h"
#include "ui/site/sheds_drawing_form.h"
#include "presizing_test_support.h"
#include "ui/framework/plot_form.h"
#include "plot/presizing/presizing_plots.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr double kDeg = 0.01745329;  // the program's degree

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

TEST_F(PresizingArrayTest, TheStandAlonePageSaysHowTheBatteryIsSized) {
  TDimensIsole isole;
  ASSERT_FALSE(ReadGeoSiteFile(Site.string(), isole.Site).HasFatalError());
  TDimensArrayForm dlg(nullptr, isole);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // The voltage, the capacity and the warning on too short an autonomy, each a line of its own.
  for (const auto& [name, key] : {std::pair{"BatteryUsualVoltageInfoLabel", "PreBatteryOptimalVoltageInfo"},
                                  std::pair{"BatteryCapacityInfoLabel", "PreBatteryCapacityInfo"},
                                  std::pair{"TooLowAutonomyInfoLabel", "PreBatteryTooLowAutonomyInfo"}}) {
    QLabel* l = dlg.Named<QLabel>(QLatin1String(name));
    ASSERT_NE(l, nullptr) << name;
    EXPECT_TRUE(l->isVisible()) << name;
    EXPECT_EQ(l->text(), UiText(key)) << name;
  }
  dlg.reject();
}

TEST_F(PresizingArrayTest, TheGridArrayIsSizedByTheQuantityChosenBeforeNext) {
  ASSERT_EQ(Grid.TypeSpec, 0);
  ASSERT_TRUE(Grid.GetModifBit(kPresizeSystemBit));
  TDimensArrayForm dlg(nullptr, Grid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // Nothing chosen: no value to type, and Next says what is missing.
  EXPECT_FALSE(dlg.ValueEdit()->isVisible());
  tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Messages.LastText(), UiText("PreDefineArrSpecifVariable"));
  ASSERT_FALSE(Messages.Messages().empty());
  EXPECT_EQ(Messages.Messages().back().Caption, UiText("Error", toCapital));
  EXPECT_EQ(Messages.Messages().back().Type, mtWarning);
  // By its area: the edit asks the area, in m².
  tarvik_testing::Press(dlg.Radio(kPaAreaRadioId));
  ASSERT_TRUE(dlg.ValueEdit()->isVisible());
  EXPECT_TRUE(dlg.ValueEdit()->hasFocus());  // the value to type next
  EXPECT_EQ(dlg.RowCaption(dlg.ValueEdit())->text(), UiText("UiPsArea", toCapital));
  tarvik_testing::Type(dlg.ValueEdit(), QStringLiteral("40"));
  EXPECT_DOUBLE_EQ(Grid.SurfActive, 40);
  // The power follows from the area; switched to the power, the edit holds it and the area keeps its 40 m².
  ASSERT_GT(Grid.ArrayPNom, 3);
  ASSERT_LT(Grid.ArrayPNom, 10);
  // The sizes follow the value as it is left, not the plane: a new tilt leaves the yearly energy as it was.
  const double energy = Grid.AnnualYield;
  ASSERT_GT(energy, 0.1);
  tarvik_testing::Type(Edit(dlg, "TiltEdit"), QStringLiteral("60"));
  EXPECT_DOUBLE_EQ(Grid.AnnualYield, energy);
  tarvik_testing::Press(dlg.Radio(kPaAreaRadioId + 1));
  EXPECT_EQ(dlg.RowCaption(dlg.ValueEdit())->text(), UiText("UiPsNominalPower", toCapital));
  EXPECT_EQ(dlg.ValueEdit()->text().toStdString(), FixedPointText(Grid.ArrayPNom, 1));
  EXPECT_DOUBLE_EQ(Grid.SurfActive, 40);
  // Next opens the module choices; their Cancel closes this page with Cancel, the step still to do.
  tarvik_testing::Type(dlg.ValueEdit(), QStringLiteral("6"));
  EXPECT_NE(Grid.AnnualYield, energy);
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
  // A single plane: the list behind its button.
  EXPECT_FALSE(dlg.DispositionCombo()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("PlusSpeedB")));
  EXPECT_FALSE(dlg.Named<QPushButton>(QStringLiteral("PlusSpeedB"))->isVisible());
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
  EXPECT_EQ(level, QStringLiteral("1.00"));
  EXPECT_TRUE(dlg.Named<QLabel>(QStringLiteral("GlobVLabel"))->text().endsWith(QString::fromStdString(TUnits::UName(uikWh_m2))))
      << dlg.Named<QLabel>(QStringLiteral("GlobVLabel"))->text().toStdString();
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
  // A site without a month's irradiation has no figures: none of the three keeps the last plane's.
  Grid.Site.GlobalM[5] = 0;
  tarvik_testing::Type(Edit(dlg, "TiltEdit"), QStringLiteral("20"));
  for (const char* v : {"TransposFVLabel", "LossVLabel", "GlobVLabel"})
    EXPECT_TRUE(dlg.Named<QLabel>(QLatin1String(v))->text().isEmpty()) << v;
  dlg.reject();
}

TEST_F(PresizingArrayTest, TheArrowsStepThePlaneAndTheHorizonButtonShowsTheSunsPaths) {
  {
    // No horizon line: no button.
    TDimensArrayForm dlg(nullptr, Grid);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_FALSE(dlg.Named<QPushButton>(QStringLiteral("HorizonBtn"))->isVisible());
    dlg.reject();
  }
  auto stored = std::make_unique<TStoredHorizon>(&Grid);
  stored->Horizon.SetLine({{-170 * kDeg, 8 * kDeg}, {0, 8 * kDeg}, {170 * kDeg, 8 * kDeg}});
  THorizon* line = &stored->Horizon;
  Grid.Horizon = std::move(stored);
  TDimensArrayForm dlg(nullptr, Grid);
  QString told;
  dlg.TellHelp = [&told](const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::Type(Edit(dlg, "TiltEdit"), QStringLiteral("25"));
  tarvik_testing::Type(Edit(dlg, "AzimEdit"), QStringLiteral("180"));
  const QString figures = dlg.Figures()->text();
  // A degree a click, the figures following; the azimuth stops at its bound.
  tarvik_testing::Press(dlg, QStringLiteral("TiltUpDownUp"));
  tarvik_testing::Press(dlg, QStringLiteral("TiltUpDownUp"));
  EXPECT_NEAR(Grid.Meteo.OrientParams().InstTilt, 27 * kDeg, 1e-7);
  EXPECT_EQ(Edit(dlg, "TiltEdit")->text(), QStringLiteral("27.00"));
  EXPECT_NE(dlg.Figures()->text(), figures);
  tarvik_testing::Press(dlg, QStringLiteral("AzimUpDownUp"));
  EXPECT_NEAR(Grid.Meteo.OrientParams().InstAzim, 180 * kDeg, 1e-7);
  tarvik_testing::Press(dlg, QStringLiteral("AzimUpDownDown"));
  EXPECT_NEAR(Grid.Meteo.OrientParams().InstAzim, 179 * kDeg, 1e-7);
  // The diagram of the plane as the page has it, over the model's horizon.
  QPushButton* horizon = dlg.Named<QPushButton>(QStringLiteral("HorizonBtn"));
  ASSERT_TRUE(horizon->isVisible());
  double tiltShown = -1;
  const THorizon* lineShown = nullptr;
  int options = 0;
  tarvik_testing::WhenModal<TAzimuthHeightForm>([&](TAzimuthHeightForm& w) {
    tiltShown = w.Orient().InstTilt;
    lineShown = w.Diagram().Horizon();
    options = w.Diagram().OptionsPlot;
    w.reject();
  });
  tarvik_testing::Press(horizon);
  EXPECT_NEAR(tiltShown, 27 * kDeg, 1e-7);
  EXPECT_EQ(lineShown, line);
  EXPECT_TRUE(options & TAzimuthHeightPlot::kOptPlaneLimit);
  EXPECT_TRUE(options & TAzimuthHeightPlot::kOptHorizonFill);
  EXPECT_FALSE(options & kSunPathPlaneMenu);  // the plane is edited on the page
  // The help on the transposition factor, beside the plots' seasons.
  tarvik_testing::Press(dlg, QStringLiteral("OptimiseBtn"));
  tarvik_testing::Press(dlg, QStringLiteral("RS_GammaHelpBtn"));
  EXPECT_TRUE(told.contains(QStringLiteral("622.html"))) << told.toStdString();
  dlg.reject();
}

TEST_F(PresizingArrayTest, TheTranslucentModulesCellsAreSpacedInTheirOwnWindow) {
  // 40 m² of modules: a translucent module whose cells fill 30 % gives 30 % of the standard module's power.
  Grid.TypeSpec = 1;
  Grid.SurfActive = 40;
  Grid.EspaceRatio = 0.03;
  PresizeGridCompute(Grid);
  const double standard = Grid.ArrayPNom;
  ASSERT_GT(standard, 1);
  Grid.SetModifBit(kPresizeSystemBit);
  TDimensSystemForm dlg(nullptr, Grid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QLabel* shown = dlg.Named<QLabel>(QStringLiteral("FillingVRatioLabel"));
  EXPECT_FALSE(shown->isVisible());
  // The window moves its bar by the keys; however it is closed, the ratio it holds is the model's.
  const struct {
    int Keys;  // up (+) or down (-) presses of the bar
    bool ByOK;
    const char* Opened;  // the ratio shown at opening
    double Ratio;
  } cases[] = {
      {0, false, "   5 %", 0.05},  // 3 % is below the least spacing: 5 %, given back by the close box
      {25, true, "   5 %", 0.30},
      {-10, false, "  30 %", 0.20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ratio);
    QString opened;
    QSize size;
    int cellSide = 0;
    tarvik_testing::WhenModal<TDimensCustomModForm>([&](TDimensCustomModForm& w) {
      opened = w.RatioValue()->text();
      size = w.size();
      w.TrackBar()->setFocus();
      for (int k = 0; k < std::abs(c.Keys); ++k) QTest::keyClick(w.TrackBar(), c.Keys > 0 ? Qt::Key_Up : Qt::Key_Down);
      cellSide = w.ModulePlot().DCell;
      if (c.ByOK)
        tarvik_testing::Press(w, QStringLiteral("OKBtn"));
      else
        w.close();
    });
    tarvik_testing::Press(dlg.Radio(kPsModuleCustomId));
    EXPECT_EQ(opened.toStdString(), c.Opened);
    EXPECT_EQ(size, QSize(418, 418));
    EXPECT_NEAR(Grid.EspaceRatio, c.Ratio, 1e-9);
    // The drawing follows: the cell's side is the square root of the ratio times its pitch.
    const int pitch = (244 - 4) / 4;
    EXPECT_EQ(cellSide, static_cast<int>(std::lround(std::sqrt(c.Ratio) * pitch)));
    EXPECT_EQ(Grid.TypeModule, 2);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->font().bold());
    EXPECT_TRUE(dlg.Named<QLabel>(QStringLiteral("FillingRatioLabel"))->isVisible());
    EXPECT_TRUE(shown->text().endsWith(QString::fromStdString(FixedPointText(c.Ratio * 100, 0)) + QStringLiteral(" %")))
        << shown->text().toStdString();
    // The pre-sizing takes the spacing given.
    PresizeGridCompute(Grid);
    EXPECT_NEAR(Grid.ArrayPNom / standard, c.Ratio, 1e-9);
  }
  // Cancel keeps the module and its spacing as they were chosen; the system is still to be defined.
  tarvik_testing::Press(dlg, QStringLiteral("CancelBtn"));
  EXPECT_EQ(dlg.result(), mrCancel);
  EXPECT_EQ(Grid.TypeModule, 2);
  EXPECT_DOUBLE_EQ(Grid.EspaceRatio, 0.20);
  EXPECT_TRUE(Grid.GetModifBit(kPresizeSystemBit));
}

// The page's texts read as their keys hold them, Cancel's with its first letter upper-cased; its buttons are OK
// and Cancel, the help by F1.
TEST_F(PresizingArrayTest, TheSystemPagesTextsAndButtons) {
  TDimensSystemForm dlg(nullptr, Grid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.windowTitle(), UiText("PreSystemSpec"));
  const std::pair<const char*, const char*> texts[] = {
      {"TechnologyGroupB", "Technology"}, {"MountingGroupB", "MountingDisposition"},
      {"MountingFlatRoofRadioB", "FlatRoof"}, {"VentilFreeCRadioB", "ModVentFreeAirCirculation"},
      {"TechnolMonoRadioB", "MonocrystallineCells"}};
  for (const auto& [name, key] : texts) {
    QWidget* w = dlg.Named<QWidget>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    const QString shown = qobject_cast<QGroupBox*>(w) != nullptr ? qobject_cast<QGroupBox*>(w)->title()
                                                                : qobject_cast<QAbstractButton*>(w)->text();
    EXPECT_EQ(shown, UiText(key)) << name;
  }
  EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->text(), UiText("Cancel", toCapital));
  EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("OKBtn"))->text(), UiText("Ok"));
  EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("HelpBtn")), nullptr);
  QString told;
  dlg.TellHelp = [&told](const QString& aText) { told = aText; };
  QTest::keyClick(&dlg, Qt::Key_F1);
  // No page of the topic is installed: the message names the one asked.
  EXPECT_TRUE(told.contains(QRegularExpression(QStringLiteral("\\b1\\.html")))) << told.toStdString();
  dlg.reject();
}

TEST_F(PresizingArrayTest, TheSystemPageOpensOverItsParentsCorner) {
  QWidget parent;
  parent.setGeometry(260, 170, 900, 700);
  parent.show();
  QPoint at(-1, -1);
  tarvik_testing::WhenModal<TDimensSystemForm>([&at](TDimensSystemForm& sys) {
    at = sys.frameGeometry().topLeft();
    sys.reject();
  });
  EXPECT_EQ(TDimensSystemForm::Execute(&parent, Grid), mrCancel);
  EXPECT_EQ(at, parent.frameGeometry().topLeft());
}

TEST_F(PresizingArrayTest, HeldDownATechnologysPictureShowsItsCells) {
  TDimensSystemForm dlg(nullptr, Grid);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const struct {
    const char* Button;
    int NoHelp;
    const char* Group;
    const char* Line;
  } cases[] = {{"TechnolMonoSpeedB", 1, "MonocrystallineCells", "MonocrystallineCellsDetails"},
               {"TechnolPolySpeedB", 2, "PolycrystallineCells", "PolycrystallineCellsDetails"},
               {"TechnolAmorphSpeedB", 3, "AmorphousModules", "AmorphousModulesDetails"}};
  const uint8_t technology = Grid.Technology;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    auto* picture = dlg.Named<QToolButton>(QLatin1String(c.Button));
    ASSERT_NE(picture, nullptr);
    QTest::mousePress(picture, Qt::LeftButton);
    THelpImagesForm* help = dlg.CellsHelp();
    ASSERT_NE(help, nullptr);
    QTRY_VERIFY(help->FormReady());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->NoHelp(), c.NoHelp);
    EXPECT_EQ(help->findChild<QGroupBox*>()->title(), UiText(c.Group, toCapital));
    EXPECT_EQ(help->HelpLine()->text(), UiText(c.Line));
    // Both pictures of the images folder, stretched to their frames.
    for (int k = 1; k <= 2; ++k) {
      ASSERT_FALSE(help->Picture(k)->pixmap().isNull()) << k;
      EXPECT_EQ(help->Picture(k)->pixmap().size(), help->Picture(k)->size());
    }
    // Over the page, not beside it.
    EXPECT_TRUE(dlg.frameGeometry().contains(help->frameGeometry().center()));
    QPointer<THelpImagesForm> gone(help);
    QTest::mouseRelease(picture, Qt::LeftButton);
    EXPECT_EQ(dlg.CellsHelp(), nullptr);
    QTRY_VERIFY(gone.isNull());
  }
  // Looking is not choosing.
  EXPECT_EQ(Grid.Technology, technology);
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
  auto* scaleY = page.Named<TScaleUpDown>(QStringLiteral("ScaleYUpDown"));
  auto* scaleZ = page.Named<TScaleUpDown>(QStringLiteral("ScaleZUpDown"));
  for (const char* button : {"ProdPlotSpeedB", "LOLPlotSpeedB"}) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(page, QLatin1String(button)));
    auto* p = dynamic_cast<TDimensPumpPlot*>(page.Plot());
    ASSERT_NE(p, nullptr) << button;
    page.PlotView()->repaint();  // the buttons lie where the plot's frame puts them as it is drawn
    seen[p->NoPlot] = {scaleY->isVisibleTo(&page), scaleZ->isVisibleTo(&page)};
    // The Y scale's arrow changes the plot's own scale, drawn again.
    const double up = p->AxeY->ValUp;
    QTest::mouseClick(scaleY->Next(), Qt::LeftButton);
    page.PlotView()->repaint();
    EXPECT_NE(p->AxeY->ValUp, up) << button;
  }
  // The energies with the water needs on their right-hand axis; then the tank's state and the water missed.
  EXPECT_TRUE(seen[1].Y);
  EXPECT_TRUE(seen[1].Z);
  EXPECT_TRUE(seen[2].Y);
  EXPECT_FALSE(seen[2].Z);
  page.reject();
}

TEST_F(PresizingArrayTest, ARateTypedOnThePumpingPageIsTheNextDefault) {
  Pump.WaterUse->FlowAn = 20;
  Pump.WaterUse->HeadAn = 30 * 0.0980665;
  Pump.RegulType = rpMPPT_DCConv;
  Pump.RandomSeed = 1;
  ASSERT_NE(InitVar, nullptr);
  const int32_t kept = InitVar->LastRate;
  TDimensPumpResultForm page(nullptr, Pump);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(page, "RateEdit"), QStringLiteral("2.5")));
  EXPECT_EQ(InitVar->LastRate, 250);
  // The rate typed stays the page's.
  EXPECT_DOUBLE_EQ(Pump.TauxInteret, 2.5);
  EXPECT_EQ(Edit(page, "RateEdit")->text(), QStringLiteral("2.5"));
  InitVar->LastRate = kept;
  page.reject();
}

// The pumping page upper-cases the first letter of most of its captions; its head and largest daily use stand
// with the input data.
TEST_F(PresizingArrayTest, ThePumpingPagesCaptionsAreItsKeysTexts) {
  Pump.RandomSeed = 1;
  Pump.Comment = "Village well";
  TDimensPumpResultForm page(nullptr, Pump);
  // Before the economic computation the investment's currency reads "EUR".
  EXPECT_EQ(page.Named<QLabel>(QStringLiteral("Curr10Label"))->text(), QStringLiteral("EUR"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  const struct {
    const char* Name;
    QString Text;
  } cases[] = {
      {"StorageGroupB", UiText("OptimizationParameter")}, {"PVGeneratorGroupB", UiText("Results", toCapital)},
      {"ModuleCostLabel", UiText("ModulesCost", toCapital)}, {"InvestLabel", UiText("TotalInvestment", toCapital)},
      {"RateLabel", UiText("Rate", toCapital)},           {"LOLLabel", UiText("RequiredLOL", toCapital)},
      {"LoadProjectBtn", UiText("LoadProject", toCapital)}, {"OKBtn", UiText("Ok", toCapital)},
      {"HeadLabel", UiText("HeadPumpingHeight")},   {"AnnuaFactorLabel", UiText("YearlyFactorShort", toCapital)},
  };
  for (const auto& c : cases) {
    QWidget* w = page.Named<QWidget>(QLatin1String(c.Name));
    ASSERT_NE(w, nullptr) << c.Name;
    QString shown;
    if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
    EXPECT_EQ(shown, c.Text) << c.Name;
  }
  // The unit labels by their own names, the two costs' currencies among them.
  const std::pair<const char*, const char*> units[] = {{"CostVLabel", "Curr10Label"},   {"WatCostVLabel", "Curr11Label"},
                                                       {"HeadVLabel", "HeadULabel"},     {"MaxUseVLabel", "MaxUseULabel"},
                                                       {"PVPowerVLabel", "PVPowerULabel"}, {"TankVolumeEdit", "TankVolumeULabel"},
                                                       {"ModuleCostVLabel", "Curr1Label"}, {"InvestVLabel", "Curr5Label"},
                                                       {"YearlyCostVLabel", "Curr8Label"}, {"WaterCostVLabel", "Curr9Label"}};
  for (const auto& [control, unit] : units) {
    const QLabel* u = page.RowUnit(page.Named<QWidget>(QLatin1String(control)));
    ASSERT_NE(u, nullptr) << control;
    EXPECT_EQ(u->objectName(), QLatin1String(unit)) << control;
  }
  auto* situation = page.Named<QGroupBox>(QStringLiteral("SituationBox"));
  ASSERT_NE(situation, nullptr);
  EXPECT_TRUE(situation->isAncestorOf(page.Value("HeadVLabel")));
  EXPECT_TRUE(situation->isAncestorOf(page.Value("MaxUseVLabel")));
  EXPECT_EQ(page.Named<QLineEdit>(QStringLiteral("DurationEdit"))->toolTip(), UiText("PaybackPeriod", toCapital));
  // The comment is bound under its own ID, its row kept hidden.
  ASSERT_NE(page.TransferController().GetTransferControl(kPrCommentId), nullptr);
  EXPECT_EQ(page.Named<QLineEdit>(QStringLiteral("CommentEdit"))->text(), QString::fromStdString(Pump.Comment));
  EXPECT_FALSE(page.Named<QLineEdit>(QStringLiteral("CommentEdit"))->isVisible());
  page.reject();
}

TEST_F(PresizingArrayTest, ThePumpingResultsShowTheHeadAndTheLargestDailyUseInReadableUnits) {
  // Worked by hand: 1 m of water is 0.0981 bar, 1 ft is 0.3048 m of it.
  const struct {
    tUsesModul Modul;
    tUnitIdent Vol, Head;
    double HeadBar;
    const char* UseKey;
    const char *Use, *UseUnit, *HeadText, *HeadUnit;
  } cases[] = {
      // 20 m³ a day shown a day, not as 600 a month; 3 bar = 30.6 m of water.
      {umYearly, uim3_month, uibar, 3.0, "FlowConstantUse", "20.0", "m³/day", "31", "mWC"},
      // The largest season (12 m³ a day); 2 bar = 20.4 m = 66.9 ft of water.
      {umSeasonal, uim3_day, uiPSI, 2.0, "FlowMaxUseSeasonal", "12.0", "m³/day", "67", "ftWC"},
      // The largest month; a head already in metres stays in metres (1.5 bar = 15.3 m).
      {umMonthly, uim3_day, uimeterW, 1.5, "FlowMaxUseMonthly", "30.0", "m³/day", "15", "mWC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.UseKey);
    TWaterUse& w = *Pump.WaterUse;
    w.FlowModul = c.Modul;
    w.FlowAn = 20;
    w.FlowSais = {12, 8, 5, 9};
    w.FlowMois.fill(10);
    w.FlowMois[6] = 30;
    w.HeadAn = c.HeadBar;
    w.UnitVolPmp = c.Vol;
    w.UnitHead = c.Head;
    Pump.RegulType = rpMPPT_DCConv;
    Pump.RandomSeed = 1;
    TDimensPumpResultForm page(nullptr, Pump);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
    QLabel* use = page.Value("MaxUseVLabel");
    QLabel* head = page.Value("HeadVLabel");
    EXPECT_EQ(page.RowCaption(use)->text(), UiText(c.UseKey));
    EXPECT_EQ(use->text().toStdString(), c.Use);
    EXPECT_EQ(page.RowUnit(use)->text().toStdString(), c.UseUnit);
    EXPECT_EQ(head->text().toStdString(), c.HeadText);
    EXPECT_EQ(page.RowUnit(head)->text().toStdString(), c.HeadUnit);
    // The needs keep the units they were given in.
    EXPECT_EQ(w.UnitVolPmp, c.Vol);
    EXPECT_EQ(w.UnitHead, c.Head);
    page.reject();
  }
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

TEST_F(PresizingHubTest, TheStepsStandBesideTheSketchOfTheKindsSystem) {
  ASSERT_NE(InitVar, nullptr);
  const struct {
    tSystemType Kind;
    const char* Picture;
  } cases[] = {{stGrid, "Tarvik_reseau.png"}, {stBattery, "Tarvik_autonome.png"}, {stPumping, "Tarvik_pompage.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Picture);
    InitVar->LastSystemType = c.Kind;
    TDimensForm hub(nullptr);
    EXPECT_TRUE(hub.BackgroundFile().endsWith(QStringLiteral("Images/dimens/") + QLatin1String(c.Picture)))
        << hub.BackgroundFile().toStdString();
    auto* sketch = hub.Named<QLabel>(QStringLiteral("BackgroundImage"));
    ASSERT_NE(sketch, nullptr);
    EXPECT_FALSE(sketch->pixmap().isNull());
  }
  // A picture that is not there: the window goes on without it.
  QLabel none;
  EXPECT_TRUE(TDimensForm::LoadDimensImage(QStringLiteral("NoSuchPicture.png"), &none).isEmpty());
  EXPECT_TRUE(none.pixmap().isNull());
}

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
  ASSERT_GT(page.SiteCombo()->count(), 0);
  for (int i = 0; i < page.SiteCombo()->count(); ++i)
    EXPECT_TRUE(page.SiteCombo()->itemText(i).endsWith(QStringLiteral(" (") + QString::fromStdString(Grid.Site.Country) + QLatin1Char(')')))
        << page.SiteCombo()->itemText(i).toStdString();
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

// The site page picks from the program's list of sites: the sites' database lines (Madrid, read with its monthly
// values) and the site files of the workspace, one put there after the list was read among them. The site chosen
// is remembered for the next new pre-sizing; a pre-sizing that has its site keeps it.
TEST_F(PresizingHubTest, TheSitePageIsTheProgramsListAndRemembersTheSiteChosen) {
  ASSERT_NE(InitVar, nullptr);
  const int keptSite = InitVar->LastSite;
  ASSERT_NE(CompareList(pvSite), nullptr);  // the list read before the file is put in the folder
  const tarvik_testing::TDemoSiteInWorkspace demoSite(Projects);
  {
    TDimensGrid model;
    ASSERT_TRUE(model.GetModifBit(kPresizeSiteBit));
    TDimensSituationForm page(nullptr, model, model.Site);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
    ASSERT_GE(page.SiteCombo()->findText(QStringLiteral("Greensboro (USA)")), 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(page.SiteCombo(), QStringLiteral("Madrid (Spain)")));
    EXPECT_EQ(model.Site.SiteName, "Madrid");
    EXPECT_NEAR(model.Site.Latitude / kDeg, 40.42, 1e-4);  // the database line's latitude
    EXPECT_EQ(InitVar->LastSite, page.SiteCombo()->currentData().toInt());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(page, QStringLiteral("OKBtn")));
    EXPECT_FALSE(model.GetModifBit(kPresizeSiteBit));
  }
  {
    // A new pre-sizing opens on the site chosen last.
    TDimensGrid model;
    TDimensSituationForm page(nullptr, model, model.Site);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
    EXPECT_EQ(page.SiteCombo()->currentText(), QStringLiteral("Madrid (Spain)"));
    EXPECT_EQ(model.Site.SiteName, "Madrid");
    page.reject();
  }
  {
    // Greensboro's pre-sizing, its site step done: opening the page changes nothing of it.
    TDimensSituationForm page(nullptr, Grid, Grid.Site);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
    EXPECT_EQ(page.SiteCombo()->currentText(), QStringLiteral("Greensboro (USA)"));
    EXPECT_EQ(Grid.Site.SiteName, "Greensboro");
    page.reject();
  }
  InitVar->LastSite = keptSite;
}

// A pre-sizing whose site is not in the list shows it by itself at the top; chosen again after another site, it
// is the pre-sizing's own site again.
TEST_F(PresizingHubTest, TheSitePagesOwnSiteRowTakesThatSiteBack) {
  TDimensGrid model;
  model.Site.CopyInst(Grid.Site);
  model.Site.SiteName = "Back of the barn";
  model.Site.Country = "Nowhere";  // not in the list of countries: every site is offered
  model.Site.Latitude = 12.5 * kDeg;
  model.RAZModifBit(kPresizeSiteBit);
  TDimensSituationForm page(nullptr, model, model.Site);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(page));
  ASSERT_EQ(page.SiteCombo()->itemText(0), QStringLiteral("Back of the barn"));
  ASSERT_GE(page.SiteCombo()->findText(QStringLiteral("Madrid (Spain)")), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(page.SiteCombo(), QStringLiteral("Madrid (Spain)")));
  ASSERT_EQ(model.Site.SiteName, "Madrid");
  model.RAZModifBit(0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(page.SiteCombo(), 0));
  EXPECT_EQ(model.Site.SiteName, "Back of the barn");
  EXPECT_DOUBLE_EQ(model.Site.Latitude, 12.5 * kDeg);
  EXPECT_TRUE(model.GetModifBit(0));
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

// The system step asked before the site (its button is greyed, the shortcut path is the handler's own): a warning
// under the caption "Warning", and no page.
TEST_F(PresizingHubTest, TheSystemStepBeforeTheSiteIsAWarning) {
  TDimensForm hub(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(hub));
  EXPECT_FALSE(hub.StepButton(psSystem)->isEnabled());
  tarvik_testing::TMessageHook hook;
  hub.OnClickSystem();
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_EQ(hook.LastText(), UiText("PleaseDefineLocationFirst"));
  EXPECT_EQ(hook.Messages().back().Caption, UiText("Warning", toCapital));
  EXPECT_EQ(hook.Messages().back().Type, mtWarning);
  EXPECT_EQ(hub.StepLight(psSystem), plRed);
  hub.reject();
}

// The project location left with OK on a new pre-sizing: the name it was given by default ("<kind>  at <site>")
// makes the hub's title, the kind said once; a name typed and kept by OK comes after the kind, quoted.
TEST_F(PresizingHubTest, TheTitleSaysTheKindOnceAfterTheProjectLocation) {
  const tarvik_testing::TDemoSiteInWorkspace demoSite(Projects);
  TDimensForm hub(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(hub));
  const QString kind = UiText("GridSystemPresizing", toCapital);
  ASSERT_EQ(hub.windowTitle(), kind);
  tarvik_testing::WhenModal<TDimensSituationForm>(
      [](TDimensSituationForm& p) { tarvik_testing::Press(p, QStringLiteral("OKBtn")); });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(hub.StepButton(psSite)));
  ASSERT_FALSE(hub.Model().Comment.empty());
  EXPECT_EQ(hub.windowTitle(), QString::fromStdString(hub.Model().Comment));
  EXPECT_EQ(hub.windowTitle().count(kind), 1) << hub.windowTitle().toStdString();
  tarvik_testing::WhenModal<TDimensSituationForm>([this](TDimensSituationForm& p) {
    tarvik_testing::Type(Edit(p, "CommentEdit"), QStringLiteral("Roof of the barn"));
    tarvik_testing::Press(p, QStringLiteral("OKBtn"));
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(hub.StepButton(psSite)));
  EXPECT_EQ(hub.windowTitle(), kind + QStringLiteral("  \"Roof of the barn\""));
  hub.reject();
}

// The project location left with Cancel after another site was chosen there: the pre-sizing keeps the site, the
// name and the steps it had, a new one (its title the kind alone, its site step still to do) as one whose site was
// taken by OK before (its title and its results at that site).
TEST_F(PresizingHubTest, CancelOnTheProjectLocationGivesBackTheSiteTheNameAndTheSteps) {
  ASSERT_NE(InitVar, nullptr);
  const int keptSite = InitVar->LastSite;
  const tarvik_testing::TDemoSiteInWorkspace demoSite(Projects);
  for (const tSystemType kind : {stGrid, stBattery}) {
    for (const bool sited : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (sited ? " with its site" : " new"));
      InitVar->LastSystemType = kind;
      TDimensForm hub(nullptr);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(hub));
      if (sited) {
        tarvik_testing::WhenModal<TDimensSituationForm>([](TDimensSituationForm& p) {
          tarvik_testing::Choose(p.SiteCombo(), QStringLiteral("Greensboro (USA)"));
          tarvik_testing::Press(p, QStringLiteral("OKBtn"));
        });
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(hub.StepButton(psSite)));
        ASSERT_EQ(hub.Site().SiteName, "Greensboro");
      }
      const std::string site = hub.Site().SiteName, name = hub.Model().Comment;
      const double latitude = hub.Site().Latitude;
      const QString title = hub.windowTitle();
      const uint32_t modif = hub.Model().GetModifVal(), calcul = hub.Model().Calcul;
      const tPresizeLight light = hub.StepLight(psSite);
      bool chosen = false;
      tarvik_testing::WhenModal<TDimensSituationForm>([&chosen](TDimensSituationForm& p) {
        // The list of every country, then another site.
        tarvik_testing::Choose(p.CountryCombo(), 0);
        tarvik_testing::Choose(p.SiteCombo(), QStringLiteral("Madrid (Spain)"));
        chosen = p.SiteCombo()->currentText() == QStringLiteral("Madrid (Spain)");
        tarvik_testing::Press(p, QStringLiteral("CancelBtn"));
      });
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(hub.StepButton(psSite)));
      ASSERT_TRUE(chosen);
      EXPECT_EQ(hub.Site().SiteName, site);
      EXPECT_TRUE(hub.Site().Latitude == latitude || (std::isnan(latitude) && std::isnan(hub.Site().Latitude)))
          << hub.Site().Latitude;
      EXPECT_EQ(hub.Model().Comment, name);
      EXPECT_EQ(hub.windowTitle(), title);
      EXPECT_EQ(hub.Model().GetModifVal(), modif);
      EXPECT_EQ(hub.Model().Calcul, calcul);
      EXPECT_EQ(hub.StepLight(psSite), light);
      hub.reject();
    }
  }
  InitVar->LastSite = keptSite;
}

}  // namespace
}  // namespace tarvik::ui
