// The Shadings 3D and IV pages of the module layout editor as a user works them: the demo's array made eight
// strings of 15 on the demo's four rows of sheds (tilt 25 degrees, pitch 5 m), every module placed and attributed;
// the shades of one day computed under the progress window, aborted or run to its end; the day's steps along the
// hour bar; the IV page of an inverter input.
#include <fstream>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>


#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>
#include <QToolButton>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>

#include <gtest/gtest.h>

#include "components/converters/grid_inverter.h"
#include "ui/framework/ui_text.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "plot/modulelayout/inv_circuit_plot.h"
#include "plot/modulelayout/ml_tables_plot.h"
#include "plot/shading/shading_factor_views.h"
#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/rect_field.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/orientation_views.h"
#include "ui/components/pvmodule/shaded_module_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_prefs.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/modulelayout/ml_print_form.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/framework/orientation_views.h"
#include "ui/report/report_preview_form.h"
#include "module_layout_test_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr double kMLShdTestDeg = 0.017453292519943295;

// The 3D view as the editor sees it, recording what it is asked.
class TMLView3DDouble : public TMLView3D {
 public:
  bool IsShown() const override { return Shown; }
  void ShowView(bool aShow) override { Shown = aShow; }
  void SelectPVFace(int32_t aNoField3D, int32_t aFaceIndex) override { Faces.emplace_back(aNoField3D, aFaceIndex); }
  void ApplyShades(const TShadingFactorResult* aResult) override { Shades += aResult != nullptr ? 1 : 0; }
  void UpdateModulesFromModuleLayout() override { ++ModuleUpdates; }
  void ShowModulesStrings(bool aEnabled) override { Strings = aEnabled; }
  bool Shown = false, Strings = false;
  std::vector<std::pair<int32_t, int32_t>> Faces;
  int Shades = 0, ModuleUpdates = 0;
};

class ModuleLayoutShadingsTest : public TMLDemoFixture {
 protected:
  ModuleLayoutShadingsTest() : TMLDemoFixture(QStringLiteral("module_layout_shadings")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
    ASSERT_EQ(Layout().NModAttributed(0), 120);
    Layout().DateombreMI = TDate{26, 6, 21, 0, 0, 0};
    Scene->SimulShadings |= ShadingsModeBit(foModLayout);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
  }
  void OpenEditor(bool aShadingsPage = true) {
    Told.clear();
    Dlg = std::make_unique<TModuleLayoutForm>(Window.get(), *Variant);
    Dlg->Tell = [this](const QString&, const QString& aText) { Told << aText; };
    Asked.clear();
    Dlg->Ask = [this](const QString&, const QString& aText) {
      Asked << aText;
      return false;
    };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    QApplication::processEvents();  // the opening checks
    if (!aShadingsPage) return;
    ASSERT_TRUE(Dlg->PageShown(tMLPage::Shadings3D));
    Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Shadings3D));
    ASSERT_EQ(Dlg->ActivePage(), tMLPage::Shadings3D);
  }
  // The sun height the page shows, in degrees.
  double SunHeightShown() const {
    return Dlg->findChild<QLabel*>(QStringLiteral("SunHeightVLabel"))->text().chopped(1).toDouble();
  }

  TShdScene* Scene = nullptr;
  QStringList Told, Asked;
};

// An abort, asked after the first step is computed, leaves the layout, its modules' shades and the scene's day as
// they were before Calculate; the editor keeps its strings and shows no IV page.
TEST_F(ModuleLayoutShadingsTest, AnAbortedDayLeavesTheLayoutAndTheSceneAsTheyWere) {
  TModuleLayout before(Variant);
  before.CopyInst(Layout());
  const tModLayoutState stateBefore = Layout().ModLayoutGlobState;
  int stepsWhenAborted = 0;
  std::string progressText;
  Dlg->OnProgressWindow = [this, &stepsWhenAborted, &progressText](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    // The first report names the first step before it is computed; the worker waits in the second one.
    aProgress.Sink().HoldReportsUntilAbort(2);
    aProgress.OnRefresh = [this, &stepsWhenAborted, &progressText](TThreadProgressForm& aForm) {
      if (aForm.Sink().Updates() > 1 && aForm.AbortButton()->isEnabled()) {
        // The worker waits in its second report: the first step is in the scene's day and on the modules.
        stepsWhenAborted = static_cast<int>(Scene->DayShadingFactors.Results.size());
        progressText = aForm.Sink().Text();
        QTest::mouseClick(aForm.AbortButton(), Qt::LeftButton);
      }
    };
  };
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  EXPECT_EQ(stepsWhenAborted, 1);
  // The progress window tells the day, then the step's hour.
  EXPECT_EQ(progressText.rfind(T("DayOfYear", toCapital) + " ", 0), 0u) << progressText;
  EXPECT_NE(progressText.find("\n" + T("Hour", toCapital) + " "), std::string::npos) << progressText;
  EXPECT_TRUE(Scene->DayShadingFactors.Results.empty());
  EXPECT_EQ(Layout().ModLayoutGlobState, stateBefore);
  EXPECT_EQ(Layout().IsEqual(before, ~(1u << TModuleLayout::kBitSimulation), true), 0u);
  for (int32_t i = 1; i <= Layout().NMLTables(); ++i) EXPECT_TRUE(Layout().MLTable(i)->Shades.empty()) << i;
  // The inverter inputs are there again for the strings tree and the attribution.
  EXPECT_EQ(Layout().InvCircuits.size(), 8u);
  EXPECT_EQ(Layout().NModAttributed(0), 120);
  EXPECT_FALSE(Dlg->PageShown(tMLPage::IVCurve));
  EXPECT_FALSE(Dlg->HourScrollBar()->isVisible());
  EXPECT_TRUE(Told.isEmpty()) << Told.join(QLatin1Char('|')).toStdString();
}

// The 21st of June at Greensboro (36.1 degrees north): the steps cover the day, the hour bar ends on the last one,
// and the highest sun the steps show is the noon height 90 - 36.1 + 23.44 = 77.3 degrees (a step lies within 7.5
// minutes of the sun's culmination, where the height changes by less than 0.5 degree). At noon the rows 5 m apart
// shade nothing.
TEST_F(ModuleLayoutShadingsTest, ADayComputedToItsEndStepsAlongTheHourBarAndOpensTheIVPage) {
  EXPECT_FALSE(Dlg->DayShadingView()->isVisible());  // no day yet
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  ASSERT_TRUE(Told.isEmpty()) << Told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Layout().ModLayoutGlobState, mlShdCalculated);
  const int n = Scene->DayShadingFactors.NHourStep();
  ASSERT_GT(n, 50);
  EXPECT_EQ(static_cast<int>(Scene->DayShadingFactors.Results.size()), n);
  QScrollBar* hour = Dlg->HourScrollBar();
  ASSERT_TRUE(hour->isVisible());
  EXPECT_EQ(hour->maximum(), n);
  EXPECT_EQ(hour->value(), n);
  EXPECT_TRUE(Dlg->PageShown(tMLPage::IVCurve));

  double highest = 0;
  int noon = 1;
  for (int s = 1; s <= n; ++s) {
    hour->setValue(s);
    if (SunHeightShown() > highest) {
      highest = SunHeightShown();
      noon = s;
    }
  }
  EXPECT_NEAR(highest, 90 - 36.1 + 23.44, 0.5);
  hour->setValue(noon);
  EXPECT_EQ(Dlg->ShadingValue(tMLShdRow::Beam, true)->text(), QStringLiteral("0.0%"));
  EXPECT_EQ(Dlg->ShadingValue(tMLShdRow::Beam, false)->text(), QStringLiteral("0.0%"));  // the chosen input's
  // The day's plot is the scene's: every step of the day, the layout's linear loss and, on top of it, its
  // electrical loss, drawn into the page.
  EXPECT_TRUE(Dlg->DayShadingView()->isVisible());
  const TShdFactorDayPlot* day = Dlg->DayShadingPlot();
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day, Scene->FactOmbrageJourPlot.get());
  const std::vector<TShadingFactorResult>& steps = Scene->DayShadingFactors.Results;
  ASSERT_EQ(day->NPlotVal[1], n);
  EXPECT_EQ(day->NCurves, 2) << "the layout's electrical curve, painted after the scene has its modes back";
  const TDate noonAt = steps[static_cast<size_t>(noon) - 1].FDate;
  const double noonHour = noonAt.Hour + noonAt.Minute / 60.0;
  EXPECT_NEAR(day->XPl[1][static_cast<size_t>(noon) - 1], noonHour, 1e-4);
  // The summer sun clears rows 5 m apart all day long: the hours of sun on either side of noon, no loss at all.
  EXPECT_LT(day->XPl[1][0], noonHour - 4);
  EXPECT_GT(day->XPl[1][static_cast<size_t>(n) - 1], noonHour + 4);
  for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
    EXPECT_NEAR(day->YPl[1][j], steps[j].LinFactors[0], 1e-6) << j;
    EXPECT_NEAR(day->YPl[2][j], steps[j].LinFactors[0] + steps[j].MLFactors[0], 1e-6) << j;
    EXPECT_NEAR(day->YPl[2][j], 0.0, 1e-6) << j;
  }
  EXPECT_EQ(day->Tit2, T("BeamLinearLoss") + " 0.0 %");
  const QImage& picture = Dlg->DayShadingView()->Picture();
  ASSERT_FALSE(picture.isNull());
  bool drawn = false;
  for (int y = 0; y < picture.height() && !drawn; y += 2)
    for (int x = 0; x < picture.width() && !drawn; x += 2) drawn = picture.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(drawn) << "the plot is painted into the page";

  // The IV page follows the same step, for the input its combo holds, and its curves are drawn.
  hour->setValue(noon);
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::IVCurve));
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::IVCurve);
  EXPECT_EQ(Dlg->IVHourScrollBar()->value(), noon);
  ASSERT_NE(Dlg->IVPlot().InvCircuit, nullptr);
  EXPECT_GE(Dlg->IVPlot().NPaint, 1);
  EXPECT_TRUE(Dlg->IVView()->isVisible());
  EXPECT_FALSE(Dlg->TablesView()->isVisible());
  EXPECT_FALSE(Dlg->DiffuseRatioLabel()->text().isEmpty());
  EXPECT_EQ(Dlg->IVValueLabel("NbSerieVLabel")->text(), QStringLiteral("15"));
  // Both pages say how their electrical figures are made.
  auto* ivInfo = Dlg->findChild<QLabel*>(QStringLiteral("IVCurveInfoLabel"));
  ASSERT_NE(ivInfo, nullptr);
  EXPECT_TRUE(ivInfo->isVisible());
  EXPECT_TRUE(ivInfo->text().startsWith(QStringLiteral("The electrical effect of the shades is computed for each")));
  auto* elecInfo = Dlg->findChild<QLabel*>(QStringLiteral("ShdFactorElecILabel"));
  ASSERT_NE(elecInfo, nullptr);
  EXPECT_TRUE(elecInfo->text().startsWith(QStringLiteral("The electrical factor is the loss beyond the shaded area")));
  // The curve button goes through the three views.
  QPushButton* mode = Dlg->PlotIVModeButton();
  const QString first = mode->text();
  QTest::mouseClick(mode, Qt::LeftButton);
  EXPECT_EQ(Dlg->IVPlot().PlotIVMode, pmIVSimple);
  QTest::mouseClick(mode, Qt::LeftButton);
  EXPECT_EQ(Dlg->IVPlot().PlotIVMode, pmPVSimple);
  QTest::mouseClick(mode, Qt::LeftButton);
  EXPECT_EQ(Dlg->IVPlot().PlotIVMode, pmIVDetailed);
  EXPECT_EQ(mode->text(), first);
  // Cancel gives back the layout as it was at opening, before the day.
  Dlg->reject();
  EXPECT_EQ(Layout().ModLayoutGlobState, Dlg->LayoutAtOpening().ModLayoutGlobState);
}

// The 3D view opens beside the editor on its button and selects the selected table's face; a table clicked on the
// drawing selects its face there, a face chosen there selects its table here; each step of the day sends its
// shades; the button hides the view, and so does closing the editor. Without a view to make the button is off.
TEST_F(ModuleLayoutShadingsTest, TheThreeDViewFollowsTheTablesAndTheSteps) {
  EXPECT_FALSE(Dlg->Open3DSceneButton()->isEnabled());
  TMLView3DDouble* view = nullptr;
  Dlg->View3DMaker = [&view](QWidget&, TShdScene&) {
    auto v = std::make_unique<TMLView3DDouble>();
    view = v.get();
    return std::unique_ptr<TMLView3D>(std::move(v));
  };
  Dlg->StoreVariables();
  ASSERT_TRUE(Dlg->Open3DSceneButton()->isEnabled());
  QTest::mouseClick(Dlg->Open3DSceneButton(), Qt::LeftButton);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Shown);
  EXPECT_TRUE(view->Strings);
  const auto faceOf = [this](int32_t aTable) {
    const TMLTable& t = *Layout().MLTable(aTable);
    return std::pair<int32_t, int32_t>(t.NoField3D, t.NoShed3D);
  };
  ASSERT_FALSE(view->Faces.empty());
  EXPECT_EQ(view->Faces.back(), faceOf(Layout().NoMLTableSel));
  // A click on table 3 of the drawing.
  const TMLTable& third = *Layout().MLTable(3);
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const QPoint at(plot.AxeX->ValPixS(third.XPlotOrig + third.MainWidth / 2, false),
                  plot.AxeY->ValPixS(third.YPlotOrig + third.MainHeight / 2, false));
  QTest::mouseClick(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(Layout().NoMLTableSel, 3);
  EXPECT_EQ(view->Faces.back(), faceOf(3));
  // The second row's face chosen in the view.
  const TMLTable& second = *Layout().MLTable(2);
  // The tables gathered with Ctrl stay gathered, and the view shows the face chosen as the selected table's.
  Layout().MLTable(4)->IsSelected = true;
  view->OnFaceSelected(second.NoField3DCreated, second.NoShed3D, false);
  EXPECT_EQ(Layout().NoMLTableSel, 2);
  EXPECT_TRUE(Layout().MLTable(4)->IsSelected);
  EXPECT_EQ(view->Faces.back(), faceOf(2));
  // The day's steps go to the view with their shades.
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  const int shades = view->Shades;
  EXPECT_GE(shades, 1);
  Dlg->HourScrollBar()->setValue(Dlg->HourScrollBar()->maximum() / 2);
  EXPECT_GT(view->Shades, shades);
  QTest::mouseClick(Dlg->Open3DSceneButton(), Qt::LeftButton);
  EXPECT_FALSE(view->Shown);
  QTest::mouseClick(Dlg->Open3DSceneButton(), Qt::LeftButton);
  EXPECT_TRUE(view->Shown);
  const int updates = view->ModuleUpdates;
  Dlg->reject();
  EXPECT_FALSE(view->Shown);
  EXPECT_GT(view->ModuleUpdates, updates);
}

// Erase def. asks first: No leaves the layout as it is. Yes rebuilds the tables from the scene empty of modules,
// strings and shades, and says that the electrical shading by the layout the user chose stays chosen, to be used
// again once the modules are laid. Cancel gives the layout back; OK keeps it emptied, flagged, the choice kept.
TEST_F(ModuleLayoutShadingsTest, EraseAsksEmptiesTheTablesKeepsTheChoiceAndCancelOrOkDecide) {
  const auto answering = [this](bool aYes) {
    Dlg->Ask = [this, aYes](const QString&, const QString& aText) {
      Asked << aText;
      return aYes;
    };
  };
  answering(false);
  QTest::mouseClick(Dlg->EraseButton(), Qt::LeftButton);
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_TRUE(Asked.front().contains(QString::number(Layout().NMLTables()))) << Asked.front().toStdString();
  EXPECT_EQ(Layout().NModDefined(0), 120);
  EXPECT_EQ(Layout().NModAttributed(0), 120);
  EXPECT_TRUE(Told.isEmpty());
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    if (ok) {
      ASSERT_NO_FATAL_FAILURE(OpenEditor());
    }
    answering(true);
    const int32_t tables = Layout().NMLTables();
    QTest::mouseClick(Dlg->EraseButton(), Qt::LeftButton);
    EXPECT_EQ(Layout().NMLTables(), tables);
    EXPECT_EQ(Layout().NModDefined(0), 0);
    EXPECT_EQ(Layout().NModAttributed(0), 0);
    EXPECT_NE(Scene->SimulShadings & ShadingsModeBit(foModLayout), 0);
    EXPECT_EQ(Told, QStringList{UiText("UiMLEraseKeepsElectrical")});
    EXPECT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
    EXPECT_FALSE(Dlg->PageShown(tMLPage::Electrical));
    EXPECT_TRUE(Dlg->OkButton()->isEnabled());
    if (!ok) {
      QTest::mouseClick(Dlg->findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
      EXPECT_EQ(Layout().NModDefined(0), 120);
      EXPECT_EQ(Layout().NModAttributed(0), 120);
      EXPECT_NE(Scene->SimulShadings & ShadingsModeBit(foModLayout), 0);
    } else {
      QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
      EXPECT_TRUE(Dlg->Changed());
      EXPECT_EQ(Layout().NModDefined(0), 0);
      EXPECT_NE(Scene->SimulShadings & ShadingsModeBit(foModLayout), 0);
    }
  }
}

// A layout whose tables no longer match the scene's fields (the fourth row's table gone): the editor asks once it
// shows whether to build its tables again from the scene. No closes it as Cancel, the layout as it was; Yes gives
// every row its table again, empty, tells the missing table once more, and the editor goes on on the mechanical
// page.
TEST_F(ModuleLayoutShadingsTest, OpeningOnTablesThatDoNotMatchTheSceneAsksToBuildThemAgain) {
  Dlg->reject();
  Dlg.reset();
  Layout().DeleteMLTable(4);
  ASSERT_EQ(Layout().NMLTables(), 3);
  const int placed = Layout().NModDefined(0);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    QStringList asked;
    Told.clear();
    Dlg = std::make_unique<TModuleLayoutForm>(Window.get(), *Variant);
    Dlg->Tell = [this](const QString&, const QString& aText) { Told << aText; };
    Dlg->Ask = [&asked, yes](const QString&, const QString& aText) {
      asked << aText;
      return yes;
    };
    // The question comes once the window shows; a No closes it there and then.
    Dlg->show();
    for (int i = 0; i < 50 && asked.isEmpty(); ++i) QApplication::processEvents();
    ASSERT_EQ(asked.size(), 1);
    // Once the tables are built again, the missing table is told once more, in the question's words.
    EXPECT_EQ(Told, yes ? QStringList{asked.front()} : QStringList{}) << Told.join(QLatin1Char('|')).toStdString();
    if (!yes) {
      EXPECT_FALSE(Dlg->isVisible());
      EXPECT_EQ(Layout().NMLTables(), 3);
      EXPECT_EQ(Layout().NModDefined(0), placed);
    } else {
      EXPECT_TRUE(Dlg->isVisible());
      EXPECT_EQ(Layout().NMLTables(), 4);
      EXPECT_EQ(Layout().NModDefined(0), 0);
      EXPECT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
    }
  }
}

// The tables are rebuilt from the scene by the opening checks alone: the button that names the rebuild stays
// hidden, enabled while the scene has fields.
TEST_F(ModuleLayoutShadingsTest, TheRebuildFromTheSceneStaysWithTheOpeningChecks) {
  QPushButton* b = Dlg->FromShadings3DButton();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->objectName(), QStringLiteral("FromShadings3DBtn"));
  EXPECT_EQ(b->text(), UiText("GetFrom3DShadings"));
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(b->isEnabled());
}

// With the scene's rows on two orientations (the back two rows turned 30 degrees west), the orientation box has
// a line for each, with its tilt and azimuth; choosing the second shows its tables, the first of them selected, and
// choosing the first again goes back to the table selected there before.
TEST_F(ModuleLayoutShadingsTest, TheOrientationBoxListsTheScenesOrientationsAndChoosesTheTablesShown) {
  EXPECT_EQ(Dlg->ShowOrientCombo()->count(), 0);  // one orientation: no box
  EXPECT_FALSE(Dlg->ShowOrientCombo()->isVisible());
  EXPECT_FALSE(Dlg->ShowOrientLabel()->isVisible());
  // The rows turned in the 3D view while the editor is open.
  Scene->NOrient_Shd = 2;
  Scene->OrientTiltMean[1] = Scene->OrientTiltMean[2] = 25 * kMLShdTestDeg;
  Scene->OrientAzimMean[2] = 30 * kMLShdTestDeg;
  Dlg->StoreVariables();
  QComboBox* box = Dlg->ShowOrientCombo();
  ASSERT_EQ(box->count(), 2);
  EXPECT_TRUE(box->itemText(1).endsWith(QStringLiteral("#2, tilt = 25.0°, azim. = 30.0°"))) << box->itemText(1).toStdString();
  Layout().MLTable(3)->NoOrient3D = Layout().MLTable(4)->NoOrient3D = 2;
  Layout().NoMLTableSel = 2;
  box->setCurrentIndex(1);
  emit box->activated(1);
  EXPECT_EQ(Layout().NoOrientSel, 2);
  EXPECT_EQ(Layout().NoMLTableSel, 3);
  box->setCurrentIndex(0);
  emit box->activated(0);
  EXPECT_EQ(Layout().NoOrientSel, 1);
  EXPECT_EQ(Layout().NoMLTableSel, 2);
  // Tables on both orientations: the box shows, with its label.
  Dlg->StoreVariables();
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(Dlg->ShowOrientLabel()->isVisible());
  EXPECT_EQ(Dlg->ShowOrientLabel()->text(), UiText("Orientation", toCapital));
}

// A double click on a string goes to the next table holding it; when that table stands in the other orientation,
// the drawing is fitted afresh there even though the user had zoomed in on the first.
TEST_F(ModuleLayoutShadingsTest, ADoubleClickedStringInTheOtherOrientationFitsItsDrawingAfresh) {
  Scene->NOrient_Shd = 2;
  Scene->OrientTiltMean[1] = Scene->OrientTiltMean[2] = 25 * kMLShdTestDeg;
  Scene->OrientAzimMean[2] = 30 * kMLShdTestDeg;
  Layout().MLTable(3)->NoOrient3D = Layout().MLTable(4)->NoOrient3D = 2;
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Electrical));
  Dlg->StoreVariables();
  ASSERT_TRUE(Dlg->ZoomInAction()->isEnabled());
  ASSERT_FALSE(Dlg->ZoomOutAction()->isEnabled());
  Dlg->ZoomInAction()->trigger();
  Dlg->ZoomInAction()->trigger();
  ASSERT_TRUE(Dlg->ZoomOutAction()->isEnabled());
  const int32_t str = Layout().MLTable(3)->Modules.front()->NoStringPar;
  ASSERT_GE(str, 1);
  QTreeWidget* tree = Dlg->StringsTree();
  QTreeWidgetItem* node = nullptr;
  for (int r = 0; r < tree->topLevelItemCount(); ++r)
    for (int k = 0; k < tree->topLevelItem(r)->childCount(); ++k)
      if (tree->topLevelItem(r)->child(k)->text(0) == QStringLiteral("S") + QString::number(str)) node = tree->topLevelItem(r)->child(k);
  ASSERT_NE(node, nullptr);
  tree->scrollToItem(node);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
  ASSERT_EQ(Layout().InvCircuits.NoStrElecSel, str);
  emit tree->itemDoubleClicked(node, 0);
  EXPECT_EQ(Layout().NoMLTableSel, 3);
  EXPECT_EQ(Layout().NoOrientSel, 2);
  Dlg->StoreVariables();
  EXPECT_FALSE(Dlg->ZoomOutAction()->isEnabled());  // the whole drawing in sight again
}

// With two orientations the line over the drawing compares, for the orientation shown, the modules its inverter
// inputs hold with those of its tables; with one orientation it is hidden.
TEST_F(ModuleLayoutShadingsTest, TheLineOverTheDrawingComparesTheOrientationsModules) {
  EXPECT_FALSE(Dlg->TablesInfoLabel()->isVisible());
  Scene->NOrient_Shd = 2;
  Scene->OrientTiltMean[1] = Scene->OrientTiltMean[2] = 25 * kMLShdTestDeg;
  Scene->OrientAzimMean[2] = 30 * kMLShdTestDeg;
  Layout().MLTable(3)->NoOrient3D = Layout().MLTable(4)->NoOrient3D = 2;
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Electrical));
  Dlg->StoreVariables();
  ASSERT_GT(Layout().NOrientEff(), 1);
  QComboBox* box = Dlg->ShowOrientCombo();
  ASSERT_EQ(box->count(), 2);
  box->setCurrentIndex(1);
  emit box->activated(1);
  ASSERT_EQ(Layout().NoOrientSel, 2);
  EXPECT_TRUE(Dlg->TablesInfoLabel()->isVisible());
  // The array's 120 modules all stand in the one orientation of its sub-array: the two rows turned hold 60 of them,
  // which no inverter input of orientation 2 expects.
  EXPECT_EQ(Layout().NModOfOrient(2), 0);
  EXPECT_EQ(Layout().NModDefined(2), 60);
  const auto count = [](const char* aKey, int aN) { return UiText(aKey).replace(QStringLiteral("{1}"), QString::number(aN)); };
  EXPECT_EQ(Dlg->TablesInfoLabel()->text(), count("XXModulesInInverters", 0) + QLatin1Char('\n') + count("XXModulesInTables", 60));
  box->setCurrentIndex(0);
  emit box->activated(0);
  EXPECT_EQ(Dlg->TablesInfoLabel()->text(), count("XXModulesInInverters", 120) + QLatin1Char('\n') + count("XXModulesInTables", 60));
}

// On the electrical page a layout whose construction is right still tells the strings that do not add up: a module
// attributed to a string the array does not have is let go, and the line says how many were.
TEST_F(ModuleLayoutShadingsTest, TheElectricalPageTellsTheStringsThatDoNotAddUp) {
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Electrical));
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::Electrical);
  TModule& m = *Layout().MLTable(4)->Modules[0];
  m.NoStringPar = 9999;
  Dlg->StoreVariables();
  EXPECT_EQ(m.NoStringPar, 0);
  const QString line = Dlg->findChild<QLabel*>(QStringLiteral("GeneralInfoLabel"))->text();
  EXPECT_EQ(line.toStdString(), GetErrorMessage(efMLS_ModulesAttrErrors, {}, "1"));
}

// The second row's table made 1 m longer than its 15 modules need: on the Shadings 3D page, the refresh sends the
// user to the mechanical page, where the table can be matched to its modules.
TEST_F(ModuleLayoutShadingsTest, ATableLargerThanItsModulesSendsTheUserToTheMechanicalPage) {
  Layout().MLTable(2)->MainWidth += 1.0;
  Dlg->StoreVariables();
  EXPECT_EQ(Dlg->ActivePage(), tMLPage::Mechanical) << Dlg->InfoLabel()->text().toStdString();
  EXPECT_EQ(Layout().ActivePge, 1);
}

// Entering the Shadings 3D page from the IV page over tables the scene's fields no longer match asks whether the
// scene should follow; No goes back to the electrical page, not to the page left.
TEST_F(ModuleLayoutShadingsTest, DecliningTheScenesUpdateOnTheShadingsPageGoesToTheElectricalPage) {
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  ASSERT_TRUE(Dlg->PageShown(tMLPage::IVCurve));
  QTabBar* tabs = Dlg->PageControl()->tabBar();
  const auto clickTab = [&](tMLPage aPage) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Dlg->PageControl()->indexOf(Dlg->Page(aPage))).center());
  };
  clickTab(tMLPage::IVCurve);
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::IVCurve);
  // The second row's field made 1 m longer in the scene: its table no longer matches it.
  const TMLTable& second = *Layout().MLTable(2);
  TShdField* field = Scene->ObjectsList.FieldByCreated(second.NoField3DCreated);
  ASSERT_NE(field, nullptr);
  if (auto* rect = dynamic_cast<TShdRectField*>(field)) {
    ASSERT_GE(rect->LongA.size(), static_cast<size_t>(std::max(second.NoShed3D, 1)));
    rect->LongA[static_cast<size_t>(std::max(second.NoShed3D, 1)) - 1] += 1.0;
  } else {
    auto* table = dynamic_cast<TShdTableField*>(field);
    ASSERT_NE(table, nullptr);
    table->LongShed += 1.0;
  }
  Asked.clear();
  clickTab(tMLPage::Shadings3D);
  EXPECT_EQ(Asked.size(), 1);
  EXPECT_EQ(Dlg->ActivePage(), tMLPage::Electrical) << Dlg->InfoLabel()->text().toStdString();
  EXPECT_EQ(Layout().ActivePge, 2);
}

// Print opens the print dialog, whose Print previews the layout as a report: a layout without a print page of its
// own opens on a page of the tables of the orientation shown (the four rows, drawn in their strings' colours on
// the page); Cancel there leaves no page, the orientation as the editor showed it, and the editor open.
TEST_F(ModuleLayoutShadingsTest, PrintPreviewsTheLayoutAndLeavesItsPagesAsTheyWere) {
  ASSERT_TRUE(Layout().MLPrintPages.empty());
  const int32_t orient = Layout().NoOrientSel;
  int pages = 0, coloured = 0;
  bool dialogSeen = false, treeDrawnMeanwhile = true;
  QTimer::singleShot(0, Dlg.get(), [&] {
    auto* print = dynamic_cast<TModuleLayoutPrintForm*>(QApplication::activeModalWidget());
    if (print == nullptr) return;
    dialogSeen = true;
    treeDrawnMeanwhile = Dlg->StringsTree()->updatesEnabled();
    QTimer::singleShot(0, print, [&] {
      if (auto* preview = dynamic_cast<TReportPreviewForm*>(QApplication::activeModalWidget())) {
        pages = preview->PageCount();
        const QImage page = preview->RenderPage(1);
        for (int y = 0; y < page.height(); y += 2)
          for (int x = 0; x < page.width(); x += 2)
            if (const QColor c = page.pixelColor(x, y); c.saturation() > 60 && c.value() > 60) ++coloured;
        preview->close();
      }
    });
    QTest::mouseClick(print->PrintButton(), Qt::LeftButton);
    print->reject();
  });
  QTest::mouseClick(Dlg->PrintButton(), Qt::LeftButton);
  EXPECT_TRUE(dialogSeen);
  // The strings tree rests while the print dialog is open, and is drawn again after.
  EXPECT_FALSE(treeDrawnMeanwhile);
  EXPECT_TRUE(Dlg->StringsTree()->updatesEnabled());
  EXPECT_GE(pages, 1);
  EXPECT_GT(coloured, 200) << "the modules in their strings' colours";
  EXPECT_TRUE(Layout().MLPrintPages.empty());
  EXPECT_EQ(Layout().NoOrientSel, orient);
  EXPECT_FALSE(Layout().PaintFromPrintForm);
  EXPECT_TRUE(Dlg->isVisible());
}

// The box's lines are drawn in their three columns: without multi-MPPT inverters the MPPT column stays empty and
// the strings keep their own column, the header writes across the first two and its inverter model in the third.
TEST_F(ModuleLayoutShadingsTest, TheInputLinesAreDrawnInTheirColumns) {
  QComboBox* iv = Dlg->InvCircuitsCombo();
  ASSERT_GE(iv->count(), 2);
  ASSERT_FALSE(Layout().MainArray()->UsesMultiMPPT());
  // Whether line aLine draws anything dark between aFrom and aTo pixels from its left.
  const auto inks = [iv](int aLine, int aFrom, int aTo) {
    QImage image(320, 18, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = iv->palette();
    option.font = iv->font();
    {
      QPainter painter(&image);
      iv->itemDelegate()->paint(&painter, option, iv->model()->index(aLine, 0));
    }
    for (int x = aFrom; x < aTo; ++x)
      for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(inks(1, 0, 61));      // "Inverter #1"
  EXPECT_FALSE(inks(1, 61, 132));   // no MPPT input
  EXPECT_TRUE(inks(1, 132, 313));   // its strings
  EXPECT_TRUE(inks(0, 0, 61));      // the header, from the first column on
  // The header's inverter model keeps the third column, past the one-pixel second one.
  const TSubArray* sa = Layout().MainArray()->SubArrayById(Layout().InvCircuits[0]->NoSubArrayPar);
  ASSERT_TRUE(sa != nullptr && sa->Inverter && sa->Inverter->Commercial);
  ASSERT_FALSE(sa->Inverter->Commercial->Model.empty());
  EXPECT_TRUE(iv->itemText(0).endsWith(QString::fromStdString(sa->Inverter->Commercial->Model)));
  EXPECT_TRUE(inks(0, 140, 313));
}

// The Shadings 3D page's inverter input box holds the IV page's lines (the sub-array's header, then the eight
// inputs) and opens on the input of the selected row. An input chosen there is the IV plot's and takes the table
// selection to its row (input 5's string 5 lies on row 3); the header stands for the input under it; the arrows go
// a line up or down in both boxes and stay at the ends.
TEST_F(ModuleLayoutShadingsTest, TheShadingsPageBoxChoosesTheInverterInputAndItsTable) {
  QComboBox* shd = Dlg->ShdInvCircuitsCombo();
  QComboBox* iv = Dlg->InvCircuitsCombo();
  ASSERT_EQ(shd->count(), 9);
  ASSERT_EQ(iv->count(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(shd->itemText(i), iv->itemText(i)) << i;
    EXPECT_EQ(shd->itemData(i).toInt(), i) << i;  // the header 0, then inputs 1 to 8
  }
  EXPECT_TRUE(Dlg->InvCircuitArrow(true, true)->isVisible());
  EXPECT_EQ(shd->currentIndex(), 1);
  EXPECT_EQ(Layout().InvCircuits.NoInvCircuitSel, 1);

  shd->setCurrentIndex(5);
  emit shd->activated(5);
  EXPECT_EQ(Layout().InvCircuits.NoInvCircuitSel, 5);
  EXPECT_EQ(Dlg->IVPlot().InvCircuit, Layout().InvCircuit(5));
  EXPECT_EQ(Layout().NoMLTableSel, 3);
  EXPECT_EQ(iv->currentIndex(), 1);  // each box keeps its own line

  shd->setCurrentIndex(0);
  emit shd->activated(0);
  EXPECT_EQ(shd->currentIndex(), 1);
  EXPECT_EQ(iv->currentIndex(), 1);
  EXPECT_EQ(Layout().InvCircuits.NoInvCircuitSel, 1);
  EXPECT_EQ(Layout().NoMLTableSel, 1);

  QTest::mouseClick(Dlg->InvCircuitArrow(true, true), Qt::LeftButton);
  EXPECT_EQ(shd->currentIndex(), 1);
  QTest::mouseClick(Dlg->InvCircuitArrow(true, false), Qt::LeftButton);
  EXPECT_EQ(shd->currentIndex(), 2);
  EXPECT_EQ(iv->currentIndex(), 2);
  EXPECT_EQ(Layout().InvCircuits.NoInvCircuitSel, 2);
  EXPECT_EQ(Layout().NoMLTableSel, 1);  // strings 1 and 2 share row 1
  for (int i = 0; i < 10; ++i) QTest::mouseClick(Dlg->InvCircuitArrow(true, false), Qt::LeftButton);
  EXPECT_EQ(shd->currentIndex(), 8);
  EXPECT_EQ(Layout().InvCircuits.NoInvCircuitSel, 8);
  EXPECT_EQ(Layout().NoMLTableSel, 4);
  EXPECT_EQ(Dlg->IVPlot().InvCircuit, Layout().InvCircuit(8));
}

// Match selection fits the selected row and those gathered with it to their modules, and no other row.
TEST_F(ModuleLayoutShadingsTest, MatchSelectionFitsTheChosenTablesOnly) {
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
  EXPECT_TRUE(Dlg->MatchAllButton()->isVisible());  // four tables
  ASSERT_TRUE(Dlg->MatchSelectionButton()->isEnabled());
  std::vector<double> widths;
  for (int32_t i = 1; i <= 4; ++i) widths.push_back(Layout().MLTable(i)->MainWidth);
  for (int32_t i : {1, 2, 4}) Layout().MLTable(i)->MainWidth += 0.1;
  Layout().NoMLTableSel = 2;
  Layout().MLTable(4)->IsSelected = true;
  QTest::mouseClick(Dlg->MatchSelectionButton(), Qt::LeftButton);
  EXPECT_NEAR(Layout().MLTable(1)->MainWidth, widths[0] + 0.1, 1e-9);
  EXPECT_NEAR(Layout().MLTable(2)->MainWidth, widths[1], 1e-6);
  EXPECT_NEAR(Layout().MLTable(3)->MainWidth, widths[2], 1e-9);
  EXPECT_NEAR(Layout().MLTable(4)->MainWidth, widths[3], 1e-6);
  EXPECT_TRUE(Dlg->Is3DModified());
}

// On the IV page the Y-scaling arrows raise and lower the top of the plot's Y axis, which the plot then keeps
// while it is drawn again; moving the IV page's hour gives the plot its own scale back.
TEST_F(ModuleLayoutShadingsTest, TheIVPlotsYScaleFollowsItsArrowsUntilTheHourMoves) {
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  ASSERT_TRUE(Dlg->PageShown(tMLPage::IVCurve));
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::IVCurve));
  ASSERT_TRUE(Dlg->IVScaleYUpDown()->isVisible());
  TInvCircuitPlot& plot = Dlg->IVPlot();
  ASSERT_NE(plot.AxeY, nullptr);
  const double top = plot.AxeY->ValUp;
  QTest::mouseClick(Dlg->IVScaleYUpDown()->Next(), Qt::LeftButton);
  EXPECT_TRUE(plot.FromUpDown);
  const double raised = plot.AxeY->ValUp;
  EXPECT_GT(raised, top);
  Dlg->IVView()->Redraw();  // drawn again: the user's scale stays
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, raised);
  QTest::mouseClick(Dlg->IVScaleYUpDown()->Prev(), Qt::LeftButton);
  QTest::mouseClick(Dlg->IVScaleYUpDown()->Prev(), Qt::LeftButton);
  EXPECT_LT(plot.AxeY->ValUp, top);
  QScrollBar* hour = Dlg->IVHourScrollBar();
  hour->setValue(hour->value() > hour->minimum() ? hour->value() - 1 : hour->value() + 1);
  EXPECT_FALSE(plot.FromUpDown);
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Shadings3D));
  EXPECT_FALSE(Dlg->IVScaleYUpDown()->isVisible());
}

// On the IV page a press on the IV plot can only pan the tables plot, read through the tables plot's axes.
TEST_F(ModuleLayoutShadingsTest, APressOnTheIVPlotPansTheZoomedTablesPlot) {
  Dlg->OnClickZoomAv();
  Dlg->OnClickZoomAv();
  const TMLTablesPlot& tables = Dlg->TablesPlot();
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  ASSERT_TRUE(Dlg->PageShown(tMLPage::IVCurve));
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::IVCurve));
  ASSERT_TRUE(Dlg->IVView()->isVisible());
  // The top left corner of the zoomed tables window, off every table.
  const QPoint at(tables.AxeX->ValPixS(tables.AxeX->ValLow + 0.01, false), tables.AxeY->ValPixS(tables.AxeY->ValUp - 0.01, false));
  ASSERT_EQ(Layout().GetNoTableSel(Layout().NoOrientSel, tables.AxeX->ValSujP(at.x()), tables.AxeY->ValSujP(at.y())), 0);
  const int32_t selected = Layout().NoMLTableSel;
  const double low = tables.AxeX->ValLow;
  QTest::mousePress(Dlg->IVView(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseMove(Dlg->IVView(), at + QPoint(-60, 0));
  QTest::mouseRelease(Dlg->IVView(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-60, 0));
  EXPECT_GT(tables.AxeX->ValLow, low);
  EXPECT_EQ(Layout().NoMLTableSel, selected);
}

// A stroke begun with Ctrl gathers every table it passes over with the left button, and lets them go with the
// right one; a table the stroke does not reach keeps its state.
TEST_F(ModuleLayoutShadingsTest, ACtrlStrokeGathersOrLetsGoOfTheTablesItPassesOver) {
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
  QApplication::processEvents();
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const auto centre = [this, &plot](int32_t aTable) {
    const TMLTable& t = *Layout().MLTable(aTable);
    return QPoint(plot.AxeX->ValPixS(t.XPlotOrig + t.MainWidth / 2, false),
                  plot.AxeY->ValPixS(t.YPlotOrig + t.MainHeight / 2, false));
  };
  const auto stroke = [this, &centre](Qt::MouseButton aButton, std::initializer_list<int32_t> aTables) {
    QWidget* v = Dlg->TablesView();
    QTest::mousePress(v, aButton, Qt::ControlModifier, centre(*aTables.begin()));
    for (const int32_t t : aTables) {
      QMouseEvent move(QEvent::MouseMove, QPointF(centre(t)), v->mapToGlobal(QPointF(centre(t))), Qt::NoButton,
                       aButton, Qt::ControlModifier);
      QApplication::sendEvent(v, &move);
    }
    QTest::mouseRelease(v, aButton, Qt::ControlModifier, centre(*(aTables.end() - 1)));
  };
  Layout().NoMLTableSel = 1;
  for (int32_t i = 1; i <= 4; ++i) Layout().MLTable(i)->IsSelected = false;
  stroke(Qt::LeftButton, {1, 2, 3});
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(Layout().MLTable(i)->IsSelected, i <= 3) << i;
  stroke(Qt::RightButton, {3, 2});
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(Layout().MLTable(i)->IsSelected, i == 1) << i;
}

// A module clicked for a string that is already full keeps no string: the user is told, and the refusal of the
// attribution goes to the log.
TEST_F(ModuleLayoutShadingsTest, AModuleClickedForAFullStringIsRefusedToldAndLogged) {
  ASSERT_TRUE(GlobalLogExists());
  size_t before = 0;
  WithGlobalLog([&before](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary | std::ios::ate);
    before = in ? static_cast<size_t>(in.tellg()) : 0;
  });
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Electrical));
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::Electrical);
  QApplication::processEvents();
  TMLTable& t = *Layout().MLTable(4);
  TModule& m = *t.Modules[0];
  const int32_t full = Layout().MLTable(1)->Modules[0]->NoStringPar;
  ASSERT_GE(full, 1);
  ASSERT_NE(m.NoStringPar, full);
  m.ClearStringAttrib(true);
  Layout().InvCircuits.NoStrElecSel = full;
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const QPoint at(plot.AxeX->ValPixS(t.XPlotOrig + m.OrigX + t.ModWidthInTable() / 2, false),
                  plot.AxeY->ValPixS(t.YPlotOrig + m.OrigY + t.ModHeightInTable() / 2, false));
  QTest::mouseClick(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(m.NoStringPar, 0);
  ASSERT_FALSE(Told.isEmpty());
  EXPECT_TRUE(Told.back().startsWith(UiText("AllModulesAreAttributed"))) << Told.back().toStdString();
  std::string text;
  WithGlobalLog([&text](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  });
  text.erase(0, std::min(before, text.size()));  // what this test wrote
  EXPECT_NE(text.find("SetStringValues"), std::string::npos) << text;
}

// Deselect all lets go of the tables gathered with Ctrl.
TEST_F(ModuleLayoutShadingsTest, DeselectAllLetsGoOfEveryTable) {
  Layout().MLTable(2)->IsSelected = true;
  Layout().MLTable(3)->IsSelected = true;
  Dlg->DeselectAllAction()->trigger();
  for (int32_t i = 1; i <= 4; ++i) EXPECT_FALSE(Layout().MLTable(i)->IsSelected) << i;
}

// A right click on a module of the Shadings 3D page shows that module's shading at the step shown in its own
// window; a second one opens where the first one was left, whatever the screen. Leaving the page closes it.
TEST_F(ModuleLayoutShadingsTest, ARightClickOnAModuleShowsItsShadingInItsOwnWindow) {
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  const TMLTable& t = *Layout().MLTable(1);
  const TModule& m = *t.Modules.front();
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const QPoint at(plot.AxeX->ValPixS(t.XPlotOrig + m.OrigX + t.ModWidthInTable() / 2, false),
                  plot.AxeY->ValPixS(t.YPlotOrig + m.OrigY + t.ModHeightInTable() / 2, false));
  QStringList shown;
  QPoint placed;
  // The program keeps its windows' places in its preferences file, as it does for the user.
  SetUIPrefsPath(QDir(tarvik_testing::UiTestFolder(QStringLiteral("shaded_module_prefs"))).filePath(QStringLiteral("UIPrefs.ini")));
  struct TPrefsPathBack {
    ~TPrefsPathBack() { SetUIPrefsPath({}); }
  } back;
  const auto onShow = [&](bool aMove) {
    QTimer::singleShot(0, Dlg.get(), [&shown, &placed, aMove] {
      if (auto* w = dynamic_cast<TPVModule_IVShadingForm*>(QApplication::activeModalWidget())) {
        // Where the user finds it once it stands (its kept place given back).
        if (!QTest::qWaitFor([w] { return w->FormReady(); })) return;
        shown << QString::fromStdString(w->Case().Table.Label);
        // Left at its least size, which a laptop's screen holds whole at that place too (a larger window the
        // screen cannot hold there comes back within it).
        if (aMove) {
          w->resize(w->minimumSize());
          w->move(140, 60);
        }
        placed = w->pos();
        w->close();
      }
    });
  };
  onShow(true);
  QTest::mouseClick(Dlg->TablesView(), Qt::RightButton, Qt::NoModifier, at);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_FALSE(shown.front().isEmpty());
  ASSERT_NE(Dlg->IVShadingForm(), nullptr);
  onShow(false);
  QTest::mouseClick(Dlg->TablesView(), Qt::RightButton, Qt::NoModifier, at);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(placed, QPoint(140, 60));
  EXPECT_EQ(Layout().NModAttributed(0), 120);  // nothing of the layout changed by the clicks
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Electrical));
  EXPECT_EQ(Dlg->IVShadingForm(), nullptr);
}

// Leaving the electrical page lets the chosen string go (the layout stays ready for its shades); leaving the
// mechanical page is refused, and said why, while a table is too small for its modules.
TEST_F(ModuleLayoutShadingsTest, LeavingAPageChecksOrReadiesTheLayout) {
  QTabWidget* pages = Dlg->PageControl();
  pages->setCurrentWidget(Dlg->Page(tMLPage::Electrical));
  Layout().InvCircuits.NoStrElecSel = 3;
  Layout().InvCircuits.NoModElecSel = 4;
  pages->setCurrentWidget(Dlg->Page(tMLPage::Shadings3D));
  EXPECT_EQ(Layout().InvCircuits.NoStrElecSel, 0);
  EXPECT_EQ(Layout().InvCircuits.NoModElecSel, 0);
  EXPECT_GE(Layout().ModLayoutGlobState, mlDefShades);
  pages->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
  Layout().MLTable(1)->MainWidth = 10;  // the row's 15 modules need 30.4 m
  pages->setCurrentWidget(Dlg->Page(tMLPage::Electrical));
  EXPECT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
  EXPECT_EQ(Told.size(), 1);
}

// A day computed, then another one aborted: the first day is still there to step through, and the IV page draws
// the curves of its input (the inputs built again after the abort).
TEST_F(ModuleLayoutShadingsTest, AnAbortAfterADayKeepsTheDayBefore) {
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  const size_t steps = Scene->DayShadingFactors.Results.size();
  ASSERT_GT(steps, 50u);
  Dlg->ShadingDate()->setDate(QDate(2026, 12, 21));
  Dlg->OnProgressWindow = [](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    aProgress.Sink().HoldReportsUntilAbort();
    aProgress.OnRefresh = [](TThreadProgressForm& aForm) {
      if (aForm.Sink().Updates() > 0 && aForm.AbortButton()->isEnabled())
        QTest::mouseClick(aForm.AbortButton(), Qt::LeftButton);
    };
  };
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  EXPECT_EQ(Scene->DayShadingFactors.Results.size(), steps);
  EXPECT_EQ(Scene->DayShadingFactors.Day().Month, 6);
  EXPECT_EQ(Layout().ModLayoutGlobState, mlShdCalculated);
  ASSERT_TRUE(Dlg->PageShown(tMLPage::IVCurve));
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::IVCurve));
  ASSERT_NE(Dlg->IVPlot().InvCircuit, nullptr);
  EXPECT_EQ(Dlg->IVPlot().InvCircuit, Layout().InvCircuit(1));
  EXPECT_GE(Dlg->IVPlot().NPaint, 1);
}

// The linear shading's area rule on the IV page. A layout stored with the fast rule opens on the exact one, and OK
// without a change neither invalidates its results nor asks to save it. On a shaded winter step the fast rule counts
// a quarter of a sub-module for each shaded corner, so that every sub-module's shaded area is a multiple of a quarter
// of its area, where the exact rule follows the shade's edge across the sub-modules it crosses; the page's linear
// loss changes with the rule. OK keeps the user's fast rule; Cancel gives back the rule the layout came with.
TEST_F(ModuleLayoutShadingsTest, TheLinearShadingRuleIsTheUsersChoiceOnTheIVPage) {
  // Whether every sub-module's shaded area is a whole number of quarters of its area.
  const auto inQuarters = [this] {
    bool all = true;
    for (int32_t i = 1; i <= Layout().NMLTables(); ++i) {
      const TMLTable& t = *Layout().MLTable(i);
      for (const auto& m : t.Modules) {
        const double quarter = m->ModuleArea() / std::max<int32_t>(t.NSubModules(), 1) / 4;
        for (size_t k = 1; k < m->ShadedAreas.size(); ++k) {
          const double q = m->ShadedAreas[k] / quarter;
          all = all && std::abs(q - std::round(q)) < 1e-6;
        }
      }
    }
    return all;
  };
  const auto tablesRule = [this](bool aExact) {
    for (int32_t i = 1; i <= Layout().NMLTables(); ++i)
      if (Layout().MLTable(i)->UsesLinShadings != aExact) return false;
    return true;
  };
  Dlg->reject();
  Layout().SetUsesLinShadings(false);
  Layout().SetObjectSaved();
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  EXPECT_TRUE(Layout().UsesLinShadings());
  EXPECT_TRUE(tablesRule(true));
  EXPECT_TRUE(Dlg->LinShadingsRadio(true)->isChecked());
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_FALSE(Dlg->Changed());
  EXPECT_FALSE(Layout().NeedsSaving());

  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    // The 21st of December: the low sun of the morning puts the rows in front on the modules behind.
    Dlg->ShadingDate()->setDate(QDate(2026, 12, 21));
    QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
    ASSERT_TRUE(Dlg->PageShown(tMLPage::IVCurve));
    Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::IVCurve));
    QScrollBar* hour = Dlg->IVHourScrollBar();
    QLabel* loss = Dlg->IVValueLabel("IVShdRelLossLinVGlobLabel");
    int shaded = 0;
    for (int s = hour->minimum(); s <= hour->maximum() && shaded == 0; ++s) {
      hour->setValue(s);
      if (loss->text() != QStringLiteral("0.0 %")) shaded = s;
    }
    ASSERT_GT(shaded, 0);
    const QString exact = loss->text();
    EXPECT_FALSE(inQuarters());  // the shade's edge crosses sub-modules
    QTest::mouseClick(Dlg->LinShadingsRadio(false), Qt::LeftButton, {}, QPoint(8, Dlg->LinShadingsRadio(false)->height() / 2));
    EXPECT_FALSE(Layout().UsesLinShadings());
    EXPECT_TRUE(tablesRule(false));
    EXPECT_EQ(hour->value(), shaded);
    EXPECT_TRUE(inQuarters());
    EXPECT_NE(loss->text(), exact);
    // The next day computed takes the fast rule too.
    QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
    hour->setValue(shaded);
    EXPECT_TRUE(inQuarters());
    if (!ok) {
      // Back to the exact rule, the same step gives the same loss; then the fast rule again, for Cancel to undo.
      QTest::mouseClick(Dlg->LinShadingsRadio(true), Qt::LeftButton, {}, QPoint(8, 8));
      EXPECT_EQ(loss->text(), exact);
      QTest::mouseClick(Dlg->LinShadingsRadio(false), Qt::LeftButton, {}, QPoint(8, 8));
      EXPECT_FALSE(Layout().UsesLinShadings());
    }
    QTest::mouseClick(ok ? Dlg->OkButton() : Dlg->CancelButton(), Qt::LeftButton);
    ASSERT_FALSE(Dlg->isVisible());
    if (ok) {
      EXPECT_FALSE(Layout().UsesLinShadings());
      EXPECT_TRUE(tablesRule(false));
      EXPECT_TRUE(Layout().NeedsSaving());
    } else {
      EXPECT_TRUE(Layout().UsesLinShadings());  // as the OK above left it
      EXPECT_TRUE(tablesRule(true));
    }
  }
}

// OK after a table's size changed asks whether the scene should follow; No gives the scene back as it was at
// opening and keeps the layout's edit.
TEST_F(ModuleLayoutShadingsTest, OkAfterATableChangedSizeAsksWhetherTheSceneFollows) {
  ASSERT_TRUE(Asked.isEmpty());
  // Nothing changed: no question.
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(Asked.isEmpty()) << Asked.join(QLatin1Char('|')).toStdString();
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  const double width = Layout().MLTable(1)->MainWidth;
  Layout().MLTable(1)->MainWidth = width + 0.5;
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_DOUBLE_EQ(Layout().MLTable(1)->MainWidth, width + 0.5);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

class ShadedOptimizerCaseTest : public TMLDemoFixture {
 protected:
  ShadedOptimizerCaseTest() : TMLDemoFixture(QStringLiteral("shaded_optimizer_case")) {}
};

// The table names its sub-array by its identifier: a sub-array whose identifier is not its place in the array
// (7, the first and only one) still gives the module's case its PV module.
TEST_F(ShadedOptimizerCaseTest, TheTablesSubArrayIsFoundByItsIdentifier) {
  ASSERT_TRUE(PutDemoShedsLayout(*Variant));
  TMLTable* table = dynamic_cast<TMLTable*>(Layout().MLTables.front().get());
  ASSERT_NE(table, nullptr);
  TSubArray* sub = Variant->GetMainArray()->SubArrayById(table->NoSubArrayPar);
  ASSERT_NE(sub, nullptr);
  sub->SubArrayID = 7;
  table->NoSubArrayPar = 7;
  for (auto& c : Layout().InvCircuits) c->NoSubArrayPar = 7;
  ASSERT_EQ(Variant->GetMainArray()->SubArray(7), nullptr);
  const TShadedModuleCase c = ShadedModuleCaseFromLayout(*Variant, 1, 1);
  EXPECT_TRUE(c.Error.empty()) << c.Error;
  EXPECT_NE(c.Module, nullptr);
  EXPECT_EQ(table->SubArrayPar(), sub);
  // An undetermined sub-array is found again through the string of the first attributed module.
  table->NoSubArrayPar = 0;
  EXPECT_EQ(table->SubArrayPar(), sub);
  EXPECT_EQ(table->NoSubArrayPar, 7);
}

// A module behind an optimizer of two modules: its shading case holds both modules of that optimizer, in string
// order; without the optimizer, the module alone.
TEST_F(ShadedOptimizerCaseTest, TheCaseOfAModuleBehindAnOptimizerHoldsTheOptimizersModules) {
  ASSERT_TRUE(PutDemoShedsLayout(*Variant));
  TMLTable* table = dynamic_cast<TMLTable*>(Layout().MLTables.front().get());
  ASSERT_NE(table, nullptr);
  // The module at the third place of its string: the second optimizer holds places 3 and 4.
  int32_t picked = 0;
  for (size_t i = 0; i < table->Modules.size() && picked == 0; ++i)
    if (table->Modules[i]->NoModInString == 3) picked = static_cast<int32_t>(i) + 1;
  ASSERT_GT(picked, 0);
  const TModule& m = *table->Modules[static_cast<size_t>(picked - 1)];
  {
    const TShadedModuleCase alone = ShadedModuleCaseFromLayout(*Variant, 1, picked);
    ASSERT_TRUE(alone.Error.empty()) << alone.Error;
    ASSERT_EQ(alone.Modules.size(), 1u);
    // Told by its place in its string (not its number in the table) and by its string in its inverter input.
    EXPECT_EQ(alone.Position.Label, "Module #3");
    EXPECT_TRUE(QString::fromStdString(alone.Position.Value).startsWith(QStringLiteral("in the string, ")))
        << alone.Position.Value;
    const TInvCircuit* circuit = Layout().InvCircuitByString(m.NoStringPar);
    ASSERT_NE(circuit, nullptr);
    EXPECT_EQ(alone.String.Label, "String #" + std::to_string(m.NoStringPar - circuit->NoStringBeg + 1));
    EXPECT_EQ(alone.String.Value, "in the inverter input #" + std::to_string(circuit->NoInvCircuit));
    // Its drawing: the module with each of its sub-modules inside it, and the table's shadows.
    ASSERT_EQ(alone.Drawing.Modules.size(), 1u);
    const auto& r = alone.Drawing.Modules[0];
    ASSERT_EQ(alone.Drawing.SubModules.size(), static_cast<size_t>(table->NSubModules()));
    for (const auto& q : alone.Drawing.SubModules) {
      EXPECT_GE(q.X0, r.X0 - 1e-9);
      EXPECT_GE(q.Y0, r.Y0 - 1e-9);
      EXPECT_LE(q.X1, r.X1 + 1e-9);
      EXPECT_LE(q.Y1, r.Y1 + 1e-9);
      EXPECT_GT(q.X1 - q.X0, 0);
    }
    EXPECT_EQ(alone.Drawing.Shades.size(), table->Shades.size());
  }
  TSubArray* sub = Variant->GetMainArray()->SubArray(table->NoSubArrayPar);
  ASSERT_NE(sub, nullptr);
  sub->SetCalculBit(sa_bits::kOptimizer, true);
  sub->OptimizerType = opTigo;
  sub->Optimizer = std::make_unique<TOptimizer>();
  sub->OptIN_NModSerie = 2;
  sub->OptIN_NModParall = 1;
  // The input takes its optimizers from the sub-array when it is built.
  TInvCircuit* input = Layout().InvCircuitByString(m.NoStringPar);
  ASSERT_NE(input, nullptr);
  input->CircOptimizType = opTigo;
  input->NModINOpt = 2;
  input->NOptSerieInv = input->NModInString / 2;
  const TShadedModuleCase c = ShadedModuleCaseFromLayout(*Variant, 1, picked);
  ASSERT_TRUE(c.Error.empty()) << c.Error;
  ASSERT_EQ(c.Modules.size(), 2u);
  EXPECT_EQ(c.Drawing.Modules.size(), 2u);
  EXPECT_EQ(c.Drawing.SubModules.size(), 2u * static_cast<size_t>(table->NSubModules()));
  // Behind the optimizer: the optimizer's place in the string (places 3 and 4: the second) and its modules.
  EXPECT_EQ(c.Position.Label, "Optimizer #2");
  EXPECT_EQ(c.Position.Value, "2 input modules");
  for (size_t k = 0; k < 2; ++k) {
    const auto* mod = dynamic_cast<const TModule*>(c.Modules[k]);
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->NoStringPar, m.NoStringPar) << k;
    EXPECT_EQ(mod->NoModInString, static_cast<int32_t>(3 + k)) << k;
  }
  // The window draws the optimizer's curves for the two modules.
  TPVModule_IVShadingForm form(nullptr, ShadedModuleCaseFromLayout(*Variant, 1, picked));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  EXPECT_FALSE(form.ShadedPmppVLabel()->text().isEmpty());
  form.reject();
}

// Behind an optimizer of two modules, one of them half in the shade and the other in the sun: the shaded part of
// the area is that of the pair, a quarter (half of one module's area over the two modules' areas), so the linear
// loss reads 25 %, not the 50 % of the shaded module alone.
TEST_F(ShadedOptimizerCaseTest, TheLossSplitBehindAnOptimizerTakesTheAreasOfAllItsModules) {
  ASSERT_TRUE(PutDemoShedsLayout(*Variant));
  TMLTable* table = dynamic_cast<TMLTable*>(Layout().MLTables.front().get());
  ASSERT_NE(table, nullptr);
  int32_t picked = 0;
  for (size_t i = 0; i < table->Modules.size() && picked == 0; ++i)
    if (table->Modules[i]->NoModInString == 3) picked = static_cast<int32_t>(i) + 1;
  ASSERT_GT(picked, 0);
  const TModule& m = *table->Modules[static_cast<size_t>(picked - 1)];
  TSubArray* sub = Variant->GetMainArray()->SubArray(table->NoSubArrayPar);
  ASSERT_NE(sub, nullptr);
  sub->SetCalculBit(sa_bits::kOptimizer, true);
  sub->OptimizerType = opTigo;
  sub->Optimizer = std::make_unique<TOptimizer>();
  sub->OptIN_NModSerie = 2;
  sub->OptIN_NModParall = 1;
  TInvCircuit* input = Layout().InvCircuitByString(m.NoStringPar);
  ASSERT_NE(input, nullptr);
  input->CircOptimizType = opTigo;
  input->NModINOpt = 2;
  input->NOptSerieInv = input->NModInString / 2;
  // The left half of the picked module in the shade, nothing else.
  const double x0 = m.GetOrigX(), y0 = m.GetOrigY();
  const double w = table->ModWidthInTable(), h = table->ModHeightInTable();
  table->Shades.clear();
  TPoly2D& shade = table->Shades.emplace_back();
  for (const TPoint2D& q : {TPoint2D{x0, y0}, TPoint2D{x0 + w / 2, y0}, TPoint2D{x0 + w / 2, y0 + h}, TPoint2D{x0, y0 + h}})
    shade.AddP(q);
  TShadedModuleCase c = ShadedModuleCaseFromLayout(*Variant, 1, picked);
  ASSERT_TRUE(c.Error.empty()) << c.Error;
  ASSERT_EQ(c.Modules.size(), 2u);
  EXPECT_NEAR(c.ModArea, 2 * m.ModuleArea(), 1e-9);
  EXPECT_NEAR(c.ShadedArea / c.ModArea, 0.25, 1e-3);
  TPVModule_IVShadingForm form(nullptr, std::move(c));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  EXPECT_EQ(form.LinearShdFactorVLabel()->text(), QStringLiteral("25.0 %"));
  form.reject();
}

// A module that no inverter input holds is said to be so; its window names nothing and draws nothing.
TEST_F(ShadedOptimizerCaseTest, AModuleOfNoInputIsToldAndNothingIsDrawn) {
  ASSERT_TRUE(PutDemoShedsLayout(*Variant));
  TMLTable* table = dynamic_cast<TMLTable*>(Layout().MLTables.front().get());
  ASSERT_NE(table, nullptr);
  TModule& m = *table->Modules.front();
  TInvCircuit* input = Layout().InvCircuitByString(m.NoStringPar);
  ASSERT_NE(input, nullptr);
  m.NoStringPar = 0;
  (void)input->SetModuleIndex();
  TShadedModuleCase c = ShadedModuleCaseFromLayout(*Variant, 1, m.NoModule);
  ASSERT_TRUE(c.Error.empty()) << c.Error;
  EXPECT_EQ(c.NotInCircuit, "Module " + std::to_string(m.NoModule) + " of table 1 is not in any inverter circuit. ");
  EXPECT_TRUE(c.Modules.empty());
  TPVModule_IVShadingForm form(nullptr, std::move(c));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  EXPECT_TRUE(form.ShadedPmppVLabel()->text().isEmpty());
  EXPECT_TRUE(form.LinearShdFactorVLabel()->text().isEmpty());
  const auto* tableLabel = form.findChild<QLabel*>(QStringLiteral("TableNameLabel"));
  ASSERT_NE(tableLabel, nullptr);
  EXPECT_EQ(tableLabel->text(), UiText("Table_Modules"));
  form.reject();
}

// The window opens where it is asked to as long as the screen holds it whole: 2 pixels from the screen's right
// edge at most, and the height of a task bar above its bottom.
TEST(ShadedModuleForm, OpensWithinTheScreen) {
  const struct {
    int X, Y, Left, Top;
  } cases[] = {{100, 50, 100, 50}, {1900, 50, 1920 - 1000 - 2, 50}, {100, 1100, 100, 1200 - 620 - 28}};
  for (const auto& c : cases) {
    int left = 0, top = 0;
    ShadedModuleFormPlace(c.X, c.Y, 1000, 620, 1920, 1200, left, top);
    EXPECT_EQ(left, c.Left) << c.X;
    EXPECT_EQ(top, c.Top) << c.Y;
  }
}

// A winter day (21 December), the sun low over the rows in the late afternoon. The Shadings 3D page's figures:
//  - the diffuse shading is the scene's table's: none shown while the scene has no table (it had said 0.0 %), the
//    table's own once it is computed, at the next hour shown;
//  - the global factor is the sum of the losses over the global irradiance, the shaded area's and the electrical
//    one that the IV page gives, plus the diffuse and albedo parts: 24 % beside the IV page's 18 % of the area;
//  - the column of the chosen inverter input holds that input's figures, those the IV page gives for it (it was
//    empty).
TEST_F(ModuleLayoutShadingsTest, TheShadings3DFiguresAreTheScenesTheInputsAndTheirSum) {
  Dlg->reject();
  Dlg.reset();
  Layout().DateombreMI = TDate{21, 12, 21, 0, 0, 0};
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  ASSERT_EQ(Scene->TableOmbrLin[1], nullptr);
  QTest::mouseClick(Dlg->CalculateShadesButton(), Qt::LeftButton);
  ASSERT_TRUE(Told.isEmpty()) << Told.join(QLatin1Char('|')).toStdString();
  QScrollBar* hour = Dlg->HourScrollBar();
  const auto percent = [](QLabel* aLabel) { return aLabel->text().remove(QLatin1Char('%')).trimmed().toDouble(); };
  // The last step whose linear loss passes 10 %: the sun low in the west.
  int shaded = 0;
  for (int s = 1; s <= hour->maximum(); ++s) {
    hour->setValue(s);
    if (!Dlg->ShadingValue(tMLShdRow::Beam, true)->text().isEmpty() && percent(Dlg->ShadingValue(tMLShdRow::Beam, true)) > 10)
      shaded = s;
  }
  ASSERT_GT(shaded, 0);
  hour->setValue(shaded);
  EXPECT_TRUE(Dlg->ShadingValue(tMLShdRow::Diffuse, true)->text().isEmpty()) << Dlg->ShadingValue(tMLShdRow::Diffuse, true)->text().toStdString();
  EXPECT_TRUE(Dlg->ShadingValue(tMLShdRow::Global, true)->text().isEmpty());
  // The scene's table computed: the next hour shown takes its diffuse factor.
  ASSERT_TRUE(Scene->ConstruitScene(1 | 4).HasNoFatalError());
  ASSERT_NE(Scene->TableOmbrLin[1], nullptr);
  const double diffuse = Scene->TableOmbrLin[1]->CalculFODiffus();
  ASSERT_GT(diffuse, 0.005);
  hour->setValue(shaded - 1);
  hour->setValue(shaded);
  EXPECT_NEAR(percent(Dlg->ShadingValue(tMLShdRow::Diffuse, true)), 100 * diffuse, 0.051);
  // The sum: the IV page's relative losses of the area and the electrical one, and the diffuse and albedo parts.
  const TModuleLayout& L = Layout();
  const double glob = L.GlobPlane(1);
  ASSERT_GT(glob, 10);
  const double parts = percent(Dlg->IVValueLabel("IVShdRelLossLinVGlobLabel")) +
                       percent(Dlg->IVValueLabel("IVShdRelLossElecVGlobLabel")) +
                       100 * (L.FOmbreDiff[1] * L.DiffPlane(1) + L.FOmbreAlb[1] * L.AlbPlane(1)) / glob;
  EXPECT_NEAR(percent(Dlg->ShadingValue(tMLShdRow::Global, true)), parts, 0.15);
  EXPECT_GT(percent(Dlg->ShadingValue(tMLShdRow::Global, true)),
            percent(Dlg->IVValueLabel("IVShdRelLossLinVGlobLabel")) + 1);
  // This inverter: the inputs in turn, chosen by the page's arrow, until one the rows shade; its figures are those
  // the IV page gives for the same input at the same hour.
  QTest::mouseClick(Dlg->InvCircuitArrow(true, false), Qt::LeftButton);
  QTest::mouseClick(Dlg->InvCircuitArrow(true, true), Qt::LeftButton);
  bool shadedInput = false;
  for (int k = 1; k <= 8 && !shadedInput; ++k) {
    if (k > 1) QTest::mouseClick(Dlg->InvCircuitArrow(true, false), Qt::LeftButton);
    ASSERT_EQ(L.InvCircuits.NoInvCircuitSel, k);
    hour->setValue(shaded - 1);
    hour->setValue(shaded);
    shadedInput = percent(Dlg->IVValueLabel("IVShdFactorLinVInvLabel")) > 1;
  }
  ASSERT_TRUE(shadedInput);
  const TInvCircuit* input = L.InvCircuit(L.InvCircuits.NoInvCircuitSel);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Dlg->IVPlot().InvCircuit, input);
  EXPECT_NEAR(percent(Dlg->ShadingValue(tMLShdRow::Beam, false)), percent(Dlg->IVValueLabel("IVShdFactorLinVInvLabel")), 0.051);
  EXPECT_NEAR(percent(Dlg->ShadingValue(tMLShdRow::Electrical, false)), percent(Dlg->IVValueLabel("IVShdFactorElecVInvLabel")), 0.051);
  EXPECT_NEAR(percent(Dlg->ShadingValue(tMLShdRow::Diffuse, false)), 100 * diffuse, 0.051);
  EXPECT_FALSE(Dlg->ShadingValue(tMLShdRow::Global, false)->text().isEmpty());
}

}  // namespace
}  // namespace tarvik::ui

