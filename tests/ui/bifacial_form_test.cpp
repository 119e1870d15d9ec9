// The bifacial dialog on the demo's bifacial variant, driven as a user does: a model chosen or refused, the
// monthly albedo, Erase closing through the closing checks, Cancel giving the object back whole.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "project/project/project.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "plot/bifacial/bifacial_day_plot.h"
#include "plot/bifacial/bifacial_month_plot.h"
#include "plot/bifacial/bifacial_sheds_plot.h"
#include "plot/bifacial/bifacial_values_plot.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/help_window.h"
#include "ui/framework/plot_form.h"
#include "ui/gridsystem/bifacial_form.h"
#include "ui/gridsystem/bifacial_ground_rules.h"
#include "ui/gridsystem/bifacial_ground_view.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "plot/bifacial/bifacial_param_plot.h"
#include "plot/engine/plot_axis.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "site/geo_site.h"
#include "ui/framework/ui_text.h"
#include "util/text/dates.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class BifacialFormTest : public tarvik_testing::SystemDialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenDemo(QStringLiteral("bifacial"), QStringLiteral("Greensboro_Demo.PRJ")));
    Array = Variant->GetMainArray();
    ASSERT_NE(Array, nullptr);
    if (!Array->BiFacial) Array->BiFacial = std::make_unique<TBiFacial>(Array);
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  TBifacialForm& Shown() {
    Form = std::make_unique<TBifacialForm>(Window->ProjectForm(), *Array);
    tarvik_testing::ShowFilledAndActive(*Form);
    return *Form;
  }
  TBiFacial& Bifi() { return static_cast<TBiFacial&>(*Array->BiFacial); }
  // Makes the demo's variant whose file ends in aEnding (".VC2" on sheds, ".VC3" on horizontal trackers) the
  // current one, its array given a bifacial object when it has none.
  void OnVariant(const char* aEnding) {
    const std::vector<std::string>& files = Window->Session().VariantFiles();
    const auto file =
        std::find_if(files.begin(), files.end(), [aEnding](const std::string& f) { return f.ends_with(aEnding); });
    ASSERT_NE(file, files.end()) << aEnding;
    ASSERT_TRUE(Window->Session().SelectVariant(static_cast<int>(file - files.begin())).HasNoFatalError());
    Variant = Window->Session().Variant();
    Array = Variant->GetMainArray();
    ASSERT_NE(Array, nullptr);
    if (!Array->BiFacial) Array->BiFacial = std::make_unique<TBiFacial>(Array);
  }
  // No model chosen yet, the models made again from the array as the dialog finds them.
  void NoModelChosen() {
    Bifi().fBifacialModelKind = bmNotUsed;
    Bifi().CreateModels();
  }

  // The sheds variant with no model yet, the dialog shown and its sheds model chosen: that page's ground view.
  void OpenShedsView(TBifacialGroundView*& aView) {
    aView = nullptr;
    ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
    NoModelChosen();
    TBifacialForm& f = Shown();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
    aView = f.GroundView(TBifacialForm::pgSheds);
    ASSERT_NE(aView, nullptr);
  }

  std::unique_ptr<TBifacialForm> Form;
  TMainArray* Array = nullptr;
};

TEST_F(BifacialFormTest, MonthlyAlbedoAndCancel) {
  Bifi().fBifacialModelKind = bmNotUsed;
  const std::string before = VariantAsSaved(tarvik_testing::UiTestFolder(QStringLiteral("bifacial_saved")));
  const double albedo = Bifi().GroundAlbedo, january = Bifi().GroundAlbedoM[1], december = Bifi().GroundAlbedoM[12];
  TBifacialForm& f = Shown();
  EXPECT_EQ(f.HelpScreen(), kBifacialHelpTopic);
  EXPECT_FALSE(f.MonthlyGroup()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.MonthlyAlbedoBox()));
  EXPECT_TRUE(Bifi().UsesAlbedoMonth());
  EXPECT_TRUE(f.MonthlyGroup()->isVisible());
  EXPECT_FALSE(f.findChild<QLineEdit*>(QStringLiteral("GroundAlbedoEdit"))->isEnabled());
  EXPECT_EQ(f.AlbedoMonthEdit(1), f.findChild<QLineEdit*>(QStringLiteral("AlbedoJanEdit")));
  EXPECT_EQ(f.AlbedoMonthEdit(12), f.findChild<QLineEdit*>(QStringLiteral("AlbedoDecEdit")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.AlbedoMonthEdit(1), QStringLiteral("0.6")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("SetAlbedoYearBtn")));
  for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(Bifi().GroundAlbedoM[m], 0.6) << m;
  EXPECT_EQ(f.AlbedoMonthEdit(12)->text(), QStringLiteral("0.600"));
  // The yearly albedo read while monthly values are used is their mean.
  EXPECT_NEAR(Bifi().GetGroundAlbedoYear(), 0.6, 1e-9);
  // The arrow keys go through the months as their three columns read.
  f.AlbedoMonthEdit(1)->setFocus();
  const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Right, 5}, {Qt::Key_Down, 6}, {Qt::Key_Right, 10},
                                           {Qt::Key_Right, 10}, {Qt::Key_Left, 6}, {Qt::Key_Up, 5},
                                           {Qt::Key_Up, 5}, {Qt::Key_Left, 1}};
  for (const auto& [key, month] : moves) {
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), f.AlbedoMonthEdit(month)) << month;
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.findChild<QLineEdit*>(QStringLiteral("MismatchLossEdit")), QStringLiteral("95")));
  EXPECT_DOUBLE_EQ(Bifi().MismatchLossFactor, 0.8);  // clipped to 80 %
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_FALSE(Bifi().UsesAlbedoMonth());
  EXPECT_DOUBLE_EQ(Bifi().GroundAlbedo, albedo);
  EXPECT_DOUBLE_EQ(Bifi().GroundAlbedoM[1], january);
  EXPECT_DOUBLE_EQ(Bifi().GroundAlbedoM[12], december);
  EXPECT_EQ(VariantAsSaved(tarvik_testing::UiTestFolder(QStringLiteral("bifacial_saved"))), before);
}

TEST_F(BifacialFormTest, ARefusedModelLeavesTheFormerOne) {
  Bifi().fBifacialModelKind = bmNotUsed;
  TBifacialForm& f = Shown();
  // The demo's plane is fixed: the trackers' model does not suit it.
  const tErrorRec suited = Bifi().isSuitedModel(bmTrackers2D);
  ASSERT_TRUE(suited.HasErrorOrWarning()) << "the demo plane should refuse trackers";
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmTrackers2D)));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(Bifi().BifacialModelKind(), bmNotUsed);
  EXPECT_TRUE(f.ModelButton(bmNotUsed)->isChecked());
}

TEST_F(BifacialFormTest, TheGeneralPageAsksForAModelUntilOneIsChosen) {
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
  NoModelChosen();
  TBifacialForm& f = Shown();
  auto* warning = f.findChild<QLabel*>(QStringLiteral("GeneralWarningLabel"));
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->isVisible());
  EXPECT_EQ(warning->text().toStdString(), GetErrorMessage(ewBIF_NoModelUsed));
  EXPECT_TRUE(warning->styleSheet().contains(QStringLiteral("font-weight: bold")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
  ASSERT_EQ(Bifi().BifacialModelKind(), bmSheds2D);
  EXPECT_FALSE(warning->isVisible()) << warning->text().toStdString();
}

TEST_F(BifacialFormTest, ChoosingShedsOpensTheirPageAndCancelGivesTheGeometryBack) {
  // The demo's variant on sheds.
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
  NoModelChosen();
  const double pitch = dynamic_cast<TBiFacialShedModel&>(*Bifi().BiFacialShedModel).OrientParams().Pitch;
  TBifacialForm& f = Shown();
  EXPECT_FALSE(f.PageShown(TBifacialForm::pgSheds));
  EXPECT_FALSE(f.PageShown(TBifacialForm::pgTrackers));
  ASSERT_FALSE(Bifi().isSuitedModel(bmSheds2D).HasFatalError());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
  EXPECT_EQ(Bifi().BifacialModelKind(), bmSheds2D);
  EXPECT_TRUE(f.PageShown(TBifacialForm::pgSheds));
  EXPECT_EQ(f.Pages()->currentIndex(), TBifacialForm::pgSheds);
  EXPECT_EQ(f.HelpScreen(), kBifiModelHelpTopic);
  auto* sheds = dynamic_cast<TBiFacialShedModel*>(Bifi().BiFacialShedModel.get());
  ASSERT_NE(sheds, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.findChild<QLineEdit*>(QStringLiteral("ShedHeightEdit")), QStringLiteral("1.25")));
  EXPECT_DOUBLE_EQ(sheds->HeightGr, 1.25);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.findChild<QLineEdit*>(QStringLiteral("ShedPitchEdit")), QStringLiteral("900")));
  EXPECT_DOUBLE_EQ(sheds->OrientParams().Pitch, 500.0);  // clipped
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Bifi().BifacialModelKind(), bmNotUsed);
  auto* after = dynamic_cast<TBiFacialShedModel*>(Bifi().BiFacialShedModel.get());
  if (after != nullptr) {
    EXPECT_DOUBLE_EQ(after->OrientParams().Pitch, pitch);
  }
}

// The sheds' page shows what reaches the ground between them. With the sun overhead each row of 2 m tilted 30°
// shades 2 cos 30° = 1.73 m of a 5 m pitch: 65.4 % of the ground gets the beam.
TEST_F(BifacialFormTest, TheShedsPageShowsTheGroundsShareOfTheSun) {
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
  NoModelChosen();
  TBifacialForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
  ASSERT_EQ(f.Pages()->currentIndex(), TBifacialForm::pgSheds);
  for (const auto& [edit, value] : {std::pair{"ShedTiltEdit", "30"}, std::pair{"ShedWidthEdit", "2"},
                                    std::pair{"ShedPitchEdit", "5"}})
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.findChild<QLineEdit*>(QLatin1String(edit)), QLatin1String(value)));
  // The rows' limit angle: 2 m at 30 degrees on a 5 m pitch shade the next row below
  // atan(2 sin 30 / (5 - 2 cos 30)) = atan(1 / 3.268) = 17.0 degrees.
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("ShedLimAngleVLabel"))->text(), QStringLiteral("17.0 °"));
  const TGroundInstant overhead = GroundInstantValues(Bifi(), std::numbers::pi / 2, 800, 100);
  EXPECT_NEAR(overhead.BeamFrac, 1 - 2 * std::cos(std::numbers::pi / 6) / 5, 0.01);
  // The global share lies between the beam's and the diffuse's, weighted by their irradiances.
  EXPECT_NEAR(overhead.GlobFrac, (800 * overhead.BeamFrac + 100 * overhead.DiffFrac) / 900, 1e-9);
  TBifacialGroundView* view = f.GroundView(TBifacialForm::pgSheds);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->isVisible());
  // Noon of June 21st at the demo site: the sun high in the south, the front of the rows.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->MonthCombo(), 5));
  view->HourScroll()->setValue(72);
  EXPECT_EQ(view->Minutes(), 12 * 60);
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("HourVLabel"))->text(), QStringLiteral("12:00"));
  EXPECT_GT(view->SunProfile(), 60 * std::numbers::pi / 180);
  EXPECT_GT(view->Instant().Beam, 500);
  // The beam-fraction graph.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), 3));
  EXPECT_EQ(view->PlotKind(), TBiFacialPlotKind::bpBeamFracOnGround);
  EXPECT_TRUE(view->Sketch()->DrawBeam);
  // The groups' titles show their first graphs: the sizing tools' is the monthly global on the ground.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), 0));
  EXPECT_EQ(view->PlotKind(), TBiFacialPlotKind::bpBeamClearDay);
  const int sizing = view->GraphCombo()->findData(static_cast<int>(TBiFacialPlotKind::bpSizing));
  ASSERT_GE(sizing, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), sizing));
  EXPECT_EQ(view->PlotKind(), TBiFacialPlotKind::bpGlobGndMonthly);
  EXPECT_NE(dynamic_cast<TBiFacialMonthPlot*>(view->GraphPane()->Plot()), nullptr);
  // A year's months know no time of day.
  EXPECT_FALSE(view->HourScroll()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The sun's day animation draws the clear day's curves as far as the sun has come, and the whole day again once
// it ends.
TEST_F(BifacialFormTest, TheSunsDayAnimationDrawsTheCurvesUpToTheSun) {
  TBifacialGroundView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenShedsView(view));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->MonthCombo(), 5));
  const int row = view->GraphCombo()->findData(static_cast<int>(TBiFacialPlotKind::bpGlobClearDay));
  ASSERT_GE(row, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), row));
  auto* plot = dynamic_cast<TTimeSeriesPlot*>(view->GraphPane()->Plot());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(CompareTDate(plot->fDrawEnd, kLatestDate, 5), 0);
  // A step every 20 ms, stopped once the sun has moved on.
  view->SetAnimationInterval(20);
  const int before = view->Minutes();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(view->AnimationButton()));
  QTRY_VERIFY(view->Minutes() != before);
  auto* timer = view->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  timer->stop();
  ASSERT_TRUE(view->Animating());
  const int m = view->Minutes();
  EXPECT_EQ(CompareTDate(plot->fDrawEnd, MakeTDate(1990, 6, 21, m / 60, m % 60, 0), 5), 0);
  // Its end (a press stops it) draws the whole day.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(view->AnimationButton()));
  EXPECT_FALSE(view->Animating());
  EXPECT_EQ(CompareTDate(plot->fDrawEnd, kLatestDate, 5), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The clear day on the page: the whole day of the month, its curves by kind, on the small picture's frame without
// a title. The graph button stays hidden on every graph; pressed all the same, it reads the controls back (a text
// typed and not yet confirmed reaches the rows, the page then shows them) and does nothing while one is wrong.
TEST_F(BifacialFormTest, TheClearDayShowsWholeAndTheGraphButtonStaysHidden) {
  TBifacialGroundView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenShedsView(view));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->MonthCombo(), 5));
  const auto graph = [&](TBiFacialPlotKind aKind) {
    const int row = view->GraphCombo()->findData(static_cast<int>(aKind));
    ASSERT_GE(row, 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), row));
  };
  struct TShown {
    std::string Tit1;
    size_t Dates = 0;
    int Visible = 0;
    bool Small = false;
  };
  const auto shown = [&](TShown& bShown) {
    const auto* p = dynamic_cast<const TTimeSeriesPlot*>(view->GraphPane()->Plot());
    ASSERT_NE(p, nullptr);
    (void)view->GraphPane()->grab();
    bShown = {p->Tit1, p->fXValues.size(), 0, p->fSmallFrame};
    for (const TSeries& c : p->fCurves) bShown.Visible += c.fVisible ? 1 : 0;
    EXPECT_EQ(CompareTDate(p->fDrawEnd, kLatestDate, 5), 0);
  };
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpGlobClearDay));
  TShown glob;
  ASSERT_NO_FATAL_FAILURE(shown(glob));
  EXPECT_EQ(glob.Dates, 144u);
  EXPECT_EQ(glob.Visible, 4);
  EXPECT_TRUE(glob.Tit1.empty());
  EXPECT_TRUE(glob.Small);
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpBeamClearDay));
  TShown beam;
  ASSERT_NO_FATAL_FAILURE(shown(beam));
  EXPECT_EQ(beam.Visible, 2);
  EXPECT_TRUE(beam.Tit1.empty());
  for (int row = 0; row < view->GraphCombo()->count(); ++row) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), row));
    EXPECT_TRUE(view->BigGraphButton()->isHidden()) << row;
  }
  auto* pitch = Form->findChild<QLineEdit*>(QStringLiteral("ShedPitchEdit"));
  auto* limit = Form->findChild<QLabel*>(QStringLiteral("ShedLimAngleVLabel"));
  ASSERT_NE(pitch, nullptr);
  ASSERT_NE(limit, nullptr);
  const QString limitBefore = limit->text();
  const double pitchBefore = Bifi().GetBifiModel()->OrientParams().Pitch;
  const double pitchTyped = pitchBefore + 3;
  pitch->setText(QLocale().toString(pitchTyped));
  view->BigGraphButton()->click();
  EXPECT_NEAR(Bifi().GetBifiModel()->OrientParams().Pitch, pitchTyped, 1e-9);
  EXPECT_NE(limit->text(), limitBefore);
  const QString limitAfter = limit->text();
  pitch->setText(QStringLiteral("abc"));
  view->BigGraphButton()->click();
  EXPECT_NEAR(Bifi().GetBifiModel()->OrientParams().Pitch, pitchTyped, 1e-9);
  EXPECT_EQ(limit->text(), limitAfter);
  EXPECT_EQ(pitch->text(), QStringLiteral("abc"));
  pitch->setText(QLocale().toString(pitchBefore));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The sheds' page animates the sun over the clear day and the ground point over a pitch, moves the ground point
// with its scroll bar, and scans a parameter of the rows over the model's years: a wider pitch lets more light
// reach the ground.
TEST_F(BifacialFormTest, TheShedsPageAnimatesMovesTheGroundPointAndScansAParameter) {
  TBifacialGroundView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenShedsView(view));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->MonthCombo(), 5));
  view->SetAnimationInterval(0);
  const auto graph = [&](TBiFacialPlotKind aKind) {
    const int row = view->GraphCombo()->findData(static_cast<int>(aKind));
    ASSERT_GE(row, 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), row));
    ASSERT_EQ(view->PlotKind(), aKind);
  };
  // The sun's day ends at noon with noon's profile angle on the rows' azimuth.
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpGlobClearDay));
  view->HourScroll()->setValue(50);
  ASSERT_TRUE(view->AnimationButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(view->AnimationButton()));
  EXPECT_TRUE(view->Animating());
  QTRY_VERIFY(!view->Animating());
  EXPECT_EQ(view->Minutes(), 12 * 60);
  const TGeoSite* site = Bifi().SiteVC();
  ASSERT_NE(site, nullptr);
  const TSunGeom noon(*site, MakeTDate(1990, 6, 21, 12, 0, 0), site->HLeg);
  EXPECT_NEAR(view->SunProfile(),
              ProfileAngle(noon.HSolR, noon.AzSolR, Bifi().GetBifiModel()->OrientParams().InstAzim), 1e-9);
  // The beam's fraction has no animation; the monthly graphs no button at all.
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpBeamFracOnGround));
  EXPECT_TRUE(view->AnimationButton()->isVisible());
  EXPECT_FALSE(view->AnimationButton()->isEnabled());
  EXPECT_FALSE(view->GroundPointScroll()->isVisible());
  // The ground point half-way along the sketch; the diffuse animation walks a pitch and puts it back.
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpDiffuseAccept));
  ASSERT_TRUE(view->GroundPointScroll()->isVisible());
  view->GroundPointScroll()->setValue(100);
  const double middle = 0.5 * (view->Sketch()->AxeX->ValUp - view->Sketch()->AxeX->ValLow);
  EXPECT_NEAR(view->Sketch()->GetXPosGroundPoint(), middle, 1e-9);
  EXPECT_DOUBLE_EQ(view->ValuePlot()->XPosMaxPlt, 1000);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(view->AnimationButton()));
  QTRY_VERIFY(!view->Animating());
  EXPECT_NEAR(view->Sketch()->GetXPosGroundPoint(), middle, 1e-9);
  // The values' graph follows the walk no further once it is over.
  EXPECT_DOUBLE_EQ(view->ValuePlot()->XPosMaxPlt, 1000);
  // The reflected walk, run by its button, leaves the point at its last step, 19 twentieths of the pitch.
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpViewFactor));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(view->AnimationButton()));
  QTRY_VERIFY(!view->Animating());
  EXPECT_NEAR(view->Sketch()->GetXPosGroundPoint(), Bifi().GetBifiModel()->OrientParams().Pitch * 19 / 20, 1e-9);
  // The parametric studies' title shows the yearly ground irradiance against the parameter chosen: the pitch.
  const int studies = view->GraphCombo()->findData(static_cast<int>(TBiFacialPlotKind::bpParameter));
  ASSERT_GE(studies, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), studies));
  EXPECT_EQ(view->PlotKind(), TBiFacialPlotKind::bpGlobGndParam);
  EXPECT_TRUE(view->ParameterGroup()->isVisible());
  EXPECT_FALSE(view->AnimationButton()->isVisible());
  EXPECT_EQ(view->GraphPane()->Plot(), view->ParamPlot());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->ParameterCombo(), 2));
  const TProfile& scan = view->ParamPlot()->ParamYearValues;
  ASSERT_GE(scan.NPtsEff, 3);
  EXPECT_NEAR(scan.Pts[0].X, 5, 1e-9);  // pitch from 5 m
  for (int k = 1; k < scan.NPtsEff; ++k) EXPECT_GT(scan.Pts[k].Y, scan.Pts[k - 1].Y) << k;
  // The model keeps its own pitch.
  EXPECT_NEAR(Bifi().GetBifiModel()->OrientParams().Pitch, 5, 1e-9);
  // The scan has no graph button: hidden, pressed all the same it leaves the scan on the page as it was.
  EXPECT_TRUE(view->BigGraphButton()->isHidden());
  const int points = scan.NPtsEff;
  view->BigGraphButton()->click();
  EXPECT_EQ(view->GraphPane()->Plot(), view->ParamPlot());
  EXPECT_EQ(view->ParamPlot()->ParamYearValues.NPtsEff, points);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Horizontal plates 2 m wide on a 5 m pitch shade 2 m of every pitch whatever the sun: the clear day's beam
// reaching the ground is 60 % of it, its diffuse about as much (the sky's light crosses the plates' level through
// the gaps). The profile angle's bar follows the hour and goes back when moved by hand; the sketch is titled by
// the graph, and the sun's day ends titled at noon.
TEST_F(BifacialFormTest, TheShedsPageShowsTheClearDayAndTheAngleOfTheHour) {
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
  NoModelChosen();
  TBifacialForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
  for (const auto& [edit, value] : {std::pair{"ShedTiltEdit", "0"}, std::pair{"ShedWidthEdit", "2"},
                                    std::pair{"ShedPitchEdit", "5"}})
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.findChild<QLineEdit*>(QLatin1String(edit)), QLatin1String(value)));
  TBifacialGroundView* view = f.GroundView(TBifacialForm::pgSheds);
  ASSERT_NE(view, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->MonthCombo(), 5));
  const auto label = [&](const char* aName) { return f.findChild<QLabel*>(QLatin1String(aName))->text(); };
  EXPECT_EQ(label("ShedLimAngleVLabelCaption"), QStringLiteral("=> ") + UiText("ProfileAngleLimit"));
  EXPECT_EQ(label("DayBeamFracVLabel"), QStringLiteral("60.0 %"));
  EXPECT_NEAR(view->DayGlobFrac(), 0.6, 0.02);
  EXPECT_TRUE(label("DayBeamCSVLabel").endsWith(QStringLiteral("kWh/m²")));
  const double juneBeam = view->ClearDay().Beam;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->MonthCombo(), 11));
  EXPECT_LT(view->ClearDay().Beam, juneBeam);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->MonthCombo(), 5));
  // Noon: the angle's bar and label show the hour's profile angle; moved by hand, the bar goes back.
  view->HourScroll()->setValue(72);
  QScrollBar* angle = view->ProfileAngleScroll();
  // Its hint says the bar is no control, with the exclamation of a warning.
  EXPECT_EQ(angle->toolTip(), UiText("ProfileAngle_Hour") + QLatin1Char('\n') + UiText("ScrollBarNotOper") + QStringLiteral(" ! "));
  ASSERT_TRUE(angle->isVisible());
  const int degrees = static_cast<int>(std::lround(view->SunProfile() * 180 / std::numbers::pi));
  EXPECT_EQ(angle->value(), degrees);
  EXPECT_EQ(label("ProfileAngleScrollVLabel"), QString::number(degrees) + QStringLiteral("°"));
  angle->setValue(10);
  EXPECT_EQ(angle->value(), degrees);
  EXPECT_EQ(view->Minutes(), 12 * 60);
  // The sketch's titles: the graph's own, kept by a graph without one.
  const auto graph = [&](TBiFacialPlotKind aKind) {
    const int row = view->GraphCombo()->findData(static_cast<int>(aKind));
    ASSERT_GE(row, 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), row));
  };
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpDiffuseAccept));
  EXPECT_EQ(view->Sketch()->Tit1, T("GroundDiffuseAccept"));
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpViewFactor));
  EXPECT_EQ(view->Sketch()->Tit1, T("GroundReflViewFactor"));
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpReflectedDiff));
  EXPECT_EQ(view->Sketch()->Tit1, T("GroundReflViewFactor"));
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpBeamClearDay));
  EXPECT_EQ(view->Sketch()->Tit1, T("BeamOnGround"));
  EXPECT_FALSE(angle->isHidden());
  view->SetAnimationInterval(0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(view->AnimationButton()));
  QTRY_VERIFY(!view->Animating());
  EXPECT_EQ(view->Sketch()->Tit1, T("BeamOnGround"));
  // The noon title joins the angle's text, which ends in its own " = ", and the figure.
  const double noonDegrees = view->SunProfile() * 180 / std::numbers::pi;
  const std::string noonTitle =
      "21/06/90 12:00, " + T("ProfileAngle", 4096) + QString::number(noonDegrees, 'f', 1).toStdString() + "°";
  EXPECT_EQ(view->Sketch()->Tit2.substr(0, noonTitle.size()), noonTitle) << view->Sketch()->Tit2;
  // A month's graph knows no hour: no angle either.
  ASSERT_NO_FATAL_FAILURE(graph(TBiFacialPlotKind::bpGlobGndMonthly));
  EXPECT_FALSE(angle->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The trackers' view factors are computed when the page opens; a geometry typed afterwards says so until the user
// asks for them again.
// The sun dragged on the sheds' sketch stays where it was dropped: the instant's shares and the value graph take
// its profile angle at the hour shown, until the hour changes.
TEST_F(BifacialFormTest, TheSunDraggedOverTheShedsStaysWhereItIsDropped) {
  TBifacialGroundView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenShedsView(view));
  const int row = view->GraphCombo()->findData(static_cast<int>(TBiFacialPlotKind::bpBeamFracOnGround));
  ASSERT_GE(row, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), row));
  view->HourScroll()->setValue(60);  // 10:00
  const double timeAngle = view->SunProfile();
  auto* sketchView = static_cast<TPlotView*>(view->SketchWidget());
  (void)sketchView->Render(sketchView->width(), sketchView->height());
  TBiFacialShedsPlot& s = *view->Sketch();
  const QPoint from(s.AxeX->ValPixS(s.SunXPos, false), s.AxeY->ValPixS(s.SunYPos, false));
  // Along the frame's top, a quarter of the frame toward the rows' back.
  const QPoint to(s.AxeX->ValPixS(s.SunXPos + (s.AxeX->ValUp - s.AxeX->ValLow) / 4, false), from.y());
  QTest::mousePress(sketchView, Qt::LeftButton, {}, from);
  ASSERT_TRUE(s.ButtonDown);
  QTest::mouseMove(sketchView, to);
  const double dropped = s.SunProfile;
  // While dragged, the value graph follows.
  auto* values = dynamic_cast<TBiFacialValPlot*>(view->GraphPane()->Plot());
  ASSERT_NE(values, nullptr);
  EXPECT_DOUBLE_EQ(values->SunProfilePlt, dropped);
  QTest::mouseRelease(sketchView, Qt::LeftButton, {}, to);
  ASSERT_GT(std::fabs(dropped - timeAngle), 5 * std::numbers::pi / 180) << "the drag moved the sun";
  EXPECT_DOUBLE_EQ(view->SunProfile(), dropped);
  EXPECT_DOUBLE_EQ(view->Sketch()->SunProfile, dropped);
  EXPECT_DOUBLE_EQ(view->Instant().BeamFrac, GroundInstantValues(Bifi(), dropped, view->Instant().Beam, view->Instant().Diffuse).BeamFrac);
  EXPECT_EQ(view->Minutes(), 10 * 60) << "the sheds' hour stays";
  // The hour moved again: the sun is the hour's.
  view->HourScroll()->setValue(61);
  view->HourScroll()->setValue(60);
  EXPECT_NEAR(view->SunProfile(), timeAngle, 1e-9);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The beam's view factor draws the reflection from the ground's sunlit strip, and only while there is one.
TEST_F(BifacialFormTest, TheBeamViewFactorDrawsTheReflectionOfTheSunlitStrip) {
  TBifacialGroundView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenShedsView(view));
  auto* sheds = dynamic_cast<TBiFacialShedModel*>(Bifi().BiFacialShedModel.get());
  ASSERT_NE(sheds, nullptr);
  const int row = view->GraphCombo()->findData(static_cast<int>(TBiFacialPlotKind::bpBeamViewFactor));
  ASSERT_GE(row, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(view->GraphCombo(), row));
  bool lit = false, unlit = false;
  for (int step = view->HourScroll()->minimum(); step <= view->HourScroll()->maximum(); ++step) {
    view->HourScroll()->setValue(step);
    double l1 = 0, l2 = 0;
    (void)sheds->BeamOnGroundLimits(view->SunProfile(), l1, l2);
    const bool strip = std::fabs(l2 - l1) > 1e-9;
    (strip ? lit : unlit) = true;
    EXPECT_EQ(view->Sketch()->DrawReflected, strip) << view->Minutes();
    EXPECT_TRUE(view->Sketch()->DrawBeam);
  }
  EXPECT_TRUE(lit && unlit) << "the day has hours with and without a sunlit strip";
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// Leaving the sheds' page with the pitch moved from the system's by more than 5 cm says which pitch the simulation
// takes, in a box titled by the model definitions; by less it says nothing.
TEST_F(BifacialFormTest, LeavingAModelPageSaysWhichGeometryTheSimulationTakes) {
  for (const double delta : {0.04, 0.06}) {
    SCOPED_TRACE(delta);
    ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
    NoModelChosen();
    TBifacialForm& f = Shown();
    tarvik_testing::TMessageHook hook;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
    auto* sheds = dynamic_cast<TBiFacialShedModel*>(Bifi().BiFacialShedModel.get());
    ASSERT_NE(sheds, nullptr);
    const QString pitch = QString::number(sheds->ShedPitchSyst + delta, 'f', 2);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.findChild<QLineEdit*>(QStringLiteral("ShedPitchEdit")), pitch));
    const size_t before = hook.Messages().size();
    f.Pages()->setCurrentIndex(TBifacialForm::pgGeneral);
    if (delta < 0.05) {
      EXPECT_EQ(hook.Messages().size(), before);
    } else {
      ASSERT_EQ(hook.Messages().size(), before + 1);
      const tarvik::ui::TUiMessage& m = hook.Messages().back();
      EXPECT_EQ(m.Caption.toStdString(), T("BifacialModelDefinitions"));
      EXPECT_TRUE(m.Text.startsWith(QString::fromStdString(T("SimulUsesTheseParams"))) ||
                  m.Text.startsWith(QString::fromStdString(T("ParamImmediateUse"))))
          << m.Text.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
}

TEST_F(BifacialFormTest, TheTrackersPageAsksForAnUpdateAfterTheGeometryChanged) {
  // The demo's variant on horizontal trackers.
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC3"));
  NoModelChosen();
  TBifacialForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmTrackers2D)));
  TBifacialGroundView* view = f.GroundView(TBifacialForm::pgTrackers);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->ParamsModifiedLabel(), nullptr);
  EXPECT_FALSE(view->ParamsModifiedLabel()->isVisible());
  // The instant's angle over trackers is the rotation facing the sun: its profile angle less a right angle; the
  // global share alone is shown.
  const QString phi = QString::number((view->SunProfile() - std::numbers::pi / 2) * 180 / std::numbers::pi, 'f', 1);
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("TrkProfileAngleVLabel"))->text(), phi + QStringLiteral("°"));
  EXPECT_FALSE(f.findChild<QLabel*>(QStringLiteral("TrkBeamFracVLabel"))->isVisible());
  EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("TrkGlobFracVLabel"))->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.findChild<QLineEdit*>(QStringLiteral("TrackerPitchEdit")), QStringLiteral("7")));
  ASSERT_TRUE(view->ParamsModifiedLabel()->isVisible());
  ASSERT_TRUE(view->UpdateButton()->isVisible());
  EXPECT_EQ(view->ParamsModifiedLabel()->text(),
            UiText("ParametersModified", toCommaAfter) + UiText("PleaseUpdate", toExclamAfter));
  // The instant's angle is named as the rotation without the trackers' limits; month and hour have their captions.
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("TrkProfileAngleVLabelCaption"))->text(),
            UiText("PhiAngle", toCapital) + QLatin1Char(' ') + UiText("WithoutLimits"));
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("TrkMonthLabel"))->text(), UiText("Month", toCapital));
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("TrkHourOfDayLabel"))->text(), UiText("HourOfDay"));
  // The system's own values are announced before the boxes that take them.
  for (const char* box : {"TrkSystUseBackTrackingCheckB", "TrackerWidthCheckB"})
    EXPECT_EQ(f.findChild<QCheckBox*>(QLatin1String(box))->text(), QStringLiteral("according to the system: ")) << box;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(view->UpdateButton()));
  EXPECT_FALSE(view->ParamsModifiedLabel()->isVisible());
  EXPECT_FALSE(view->UpdateButton()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

TEST_F(BifacialFormTest, EraseClosesThroughTheClosingChecks) {
  Bifi().fBifacialModelKind = bmSheds2D;
  Bifi().CreateModels();
  Array->SetCalculBit(ma_bits::kBiFacial, true);
  TBifacialForm& f = Shown();
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("EraseBtn")));
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_EQ(Bifi().BifacialModelKind(), bmNotUsed);
  EXPECT_FALSE(Array->HasBiFacial());
  // The closing compared the object with its state at opening.
  EXPECT_TRUE(f.Changed());
}

// What the general page's factors come from follows the model chosen; the bifaciality always comes from the modules.
TEST_F(BifacialFormTest, TheGeneralPageSaysWhereItsFactorsComeFrom) {
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
  NoModelChosen();
  TBifacialForm& f = Shown();
  auto text = [&f](const char* aName) {
    auto* l = f.findChild<QLabel*>(QLatin1String(aName));
    return l != nullptr ? l->text().toStdString() : std::string("(none)");
  };
  EXPECT_EQ(text("DiffGroundFactModLabel"), T("NoModelDefined"));
  EXPECT_EQ(text("EmissViewFactorModLabel"), T("NoModelDefined"));
  EXPECT_EQ(text("BifacialityFactorInfoLabel"), T("FromPVModule"));
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
  f.Pages()->setCurrentIndex(TBifacialForm::pgGeneral);
  EXPECT_EQ(text("DiffGroundFactModLabel"), T("From2DModel"));
  EXPECT_EQ(text("EmissViewFactorModLabel"), T("From2DModel"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The angles of the model pages step by a degree with their arrows, within their limits; each help button opens
// its own topic.
TEST_F(BifacialFormTest, TheModelPagesStepTheirAnglesAndOpenTheirHelp) {
  struct TStep {
    const char* Variant;
    tBifacialModelKind Kind;
    const char* Edit;
    const char* Typed;
    const char* Button;
    int Presses;
    const char* Shown;
  } const steps[] = {
      {".VC2", bmSheds2D, "ShedTiltEdit", "25", "ShedTiltUpDownUp", 2, "27.0"},
      {".VC2", bmSheds2D, "ShedAzimEdit", "-179.5", "ShedAzimUpDownDown", 1, "-180.0"},
      {".VC3", bmTrackers2D, "TrkAxisAzimuthEdit", "10", "TrkAxisAzimuthUpDownDown", 3, "7.0"},
      {".VC3", bmTrackers2D, "TrkPhiMinEdit", "-60", "TrkPhiMinUpDownUp", 1, "-59.0"},
      {".VC3", bmTrackers2D, "TrkPhiMaxEdit", "89.5", "TrkPhiMaxUpDownUp", 2, "90.0"},
  };
  for (const TStep& c : steps) {
    SCOPED_TRACE(c.Button);
    ASSERT_NO_FATAL_FAILURE(OnVariant(c.Variant));
    NoModelChosen();
    TBifacialForm& f = Shown();
    tarvik_testing::ReadBackAfterTyping(f);
    tarvik_testing::TMessageHook hook;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(c.Kind)));
    auto* edit = f.findChild<QLineEdit*>(QLatin1String(c.Edit));
    ASSERT_NE(edit, nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit, QLatin1String(c.Typed)));
    for (int i = 0; i < c.Presses; ++i) ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QLatin1String(c.Button)));
    EXPECT_EQ(edit->text(), QLatin1String(c.Shown));
    // Read back into the model after the pause, as typing is.
    auto* model = dynamic_cast<TBiFacialShedModel*>(c.Kind == bmSheds2D ? Bifi().BiFacialShedModel.get()
                                                                          : Bifi().BiFacialTrackerModel.get());
    ASSERT_NE(model, nullptr);
    const TOrientParams& o = model->OrientParams();
    const double& value = std::string_view(c.Edit) == "ShedTiltEdit"   ? o.InstTilt
                          : std::string_view(c.Edit) == "ShedAzimEdit" ? o.InstAzim
                          : std::string_view(c.Edit) == "TrkPhiMinEdit" ? o.MinPhi
                          : std::string_view(c.Edit) == "TrkPhiMaxEdit" ? o.MaxPhi
                                                                         : o.AxisAzim;
    QTRY_COMPARE(QString::number(value * 180 / std::numbers::pi, 'f', 1), QLatin1String(c.Shown));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
  // The help buttons, on the pages that hold them.
  const struct {
    const char* Variant;
    tBifacialModelKind Kind;
    const char* Button;
    int Topic;
  } helps[] = {{".VC2", bmNotUsed, "BiFacial2DModelHelpBtn", kBifacialHelpTopic},
               {".VC2", bmSheds2D, "ShedsModelHelpBtn", 696},
               {".VC2", bmSheds2D, "AlbedoHelpButton", kBifiModelHelpTopic},
               {".VC3", bmTrackers2D, "TrkModelHelpBtn", 697},
               {".VC3", bmTrackers2D, "AlbedoHelpTrackerBtn", kBifiModelHelpTopic}};
  for (const auto& h : helps) {
    SCOPED_TRACE(h.Button);
    ASSERT_NO_FATAL_FAILURE(OnVariant(h.Variant));
    NoModelChosen();
    TBifacialForm& f = Shown();
    tarvik_testing::TMessageHook hook;
    if (h.Kind != bmNotUsed) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(h.Kind)));
    }
    QString told;
    f.TellHelp = [&told](const QString& aText) { told = aText; };
    if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QLatin1String(h.Button)));
    f.TellHelp = {};
    EXPECT_TRUE(told.contains(QStringLiteral("%1.html").arg(h.Topic)) ||
                (THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == h.Topic))
        << told.toStdString();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
}

// The ground views' rules without a window: the hour at which the sun stands at a profile angle over trackers on
// north-south axes at Greensboro (36.1 N) on June 21st, checked against the sun's own position at that hour, and
// the ground point's place from its scroll bar.
constexpr double kBgDeg = std::numbers::pi / 180;

void SetGreensboro(TGeoSite& s) {
  s.Latitude = 36.07 * kBgDeg;
  s.Longitude = -79.79 * kBgDeg;
  s.TimeZone = -5;
  s.Altitude = 270;
  s.HLeg = false;
}

double ProfileAt(const TGeoSite& aSite, double aHour, double aPlaneAzim) {
  const int sec = static_cast<int>(std::lround(aHour * 3600));
  const TSunGeom sun(aSite, MakeTDate(1990, 6, 21, sec / 3600, (sec / 60) % 60, sec % 60), aSite.HLeg);
  return ProfileAngle(sun.HSolR, sun.AzSolR, aPlaneAzim);
}

// A site that lacks its coordinates takes the project's, or 0 without a project site; one that has them keeps them.
TEST(BifacialFormSite, ASiteWithoutCoordinatesTakesTheProjectsOrZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TProjet project(false);
  project.SitePrj.Latitude = 0.6;
  project.SitePrj.Longitude = -0.1;
  TProjet noSite(false);
  struct TCase {
    double Lat, Lon;
    const TProjet* Project;
    double WantLat, WantLon;
  };
  const TCase cases[] = {{nan, 0.3, &project, 0.6, -0.1},
                         {0.2, nan, &project, 0.6, -0.1},
                         {nan, 0.3, &noSite, 0, 0.3},
                         {0.2, nan, nullptr, 0.2, 0},
                         {0.2, 0.3, &project, 0.2, 0.3}};
  for (const TCase& c : cases) {
    TGeoSite site;
    site.Latitude = c.Lat;
    site.Longitude = c.Lon;
    TBifacialForm::PlaceSiteWithoutCoordinates(site, c.Project);
    EXPECT_DOUBLE_EQ(site.Latitude, c.WantLat) << c.Lat << " " << c.Lon;
    EXPECT_DOUBLE_EQ(site.Longitude, c.WantLon) << c.Lat << " " << c.Lon;
  }
}

TEST(BifacialGroundRules, TheSunsProfileAngleGivesItsHourOfTheDay) {
  TGeoSite site;
  SetGreensboro(site);
  // Trackers turning about north-south axes: the profile angle is taken across them, on a plane facing east. The
  // sun rises in the east (small angles), stands overhead of the axes' plane near noon (90 degrees), sets in the
  // west (towards 180).
  const double east = -std::numbers::pi / 2;
  const double morning = HourOfProfileAngle(site, 6, true, 60 * kBgDeg, east);
  const double afternoon = HourOfProfileAngle(site, 6, false, 120 * kBgDeg, east);
  EXPECT_NEAR(ProfileAt(site, morning, east), 60 * kBgDeg, 0.05 * kBgDeg);
  EXPECT_NEAR(ProfileAt(site, afternoon, east), 120 * kBgDeg, 0.05 * kBgDeg);
  const double noon = HourOfProfileAngle(site, 6, true, 90 * kBgDeg, east);
  EXPECT_LT(morning, noon);
  EXPECT_GT(afternoon, noon);
  // Symmetric angles about 90 degrees lie symmetrically about the sun's noon (within the sun's motion of a day).
  EXPECT_NEAR(noon - morning, afternoon - noon, 0.1);
  // An angle the sun never takes between the samples of the day: sunrise asked in the morning, sunset else.
  const TSunGeom day(site, MakeTDate(1990, 6, 21, 12, 0, 0), site.HLeg);
  EXPECT_NEAR(HourOfProfileAngle(site, 6, true, 179.95 * kBgDeg, east), day.HSunrise, 1e-9);
  EXPECT_NEAR(HourOfProfileAngle(site, 6, false, 179.95 * kBgDeg, east), day.HSunset, 1e-9);
}

TEST(BifacialGroundRules, TheGroundPointFollowsItsScrollBar) {
  // Half-way along a 0..10 m sketch; back to the same position; an axis of no length puts nothing anywhere.
  EXPECT_DOUBLE_EQ(GroundPointOfScroll(100, 200, 0, 10), 5);
  EXPECT_DOUBLE_EQ(GroundPointOfScroll(50, 200, -2, 6), 2);
  EXPECT_EQ(ScrollOfGroundPoint(5, 200, 0, 10), 100);
  EXPECT_EQ(ScrollOfGroundPoint(2.6, 200, 0, 10), 52);
  EXPECT_EQ(ScrollOfGroundPoint(3, 200, 4, 4), 0);
  EXPECT_DOUBLE_EQ(GroundPointOfScroll(10, 0, 0, 10), 0);
}

// The clear day shown is the summer's: June 21 in the north, December 21 in the south.
TEST_F(BifacialFormTest, TheShedsPageOpensOnTheSummerOfTheSitesHemisphere) {
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
  ASSERT_NE(Variant->SiteSimul, nullptr);
  ASSERT_NE(Variant->Projet, nullptr);
  // A variant site without latitude takes the project's.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double LatitudeDeg;
    double ProjectLatitudeDeg;
    int Month;
  } cases[] = {{36.1, 36.1, 6}, {-33.9, 36.1, 12}, {nan, -33.9, 12}, {nan, 36.1, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.LatitudeDeg << " / " << c.ProjectLatitudeDeg);
    Variant->SiteSimul->Latitude = c.LatitudeDeg * std::numbers::pi / 180;
    Variant->Projet->SitePrj.Latitude = c.ProjectLatitudeDeg * std::numbers::pi / 180;
    NoModelChosen();
    TBifacialForm& f = Shown();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
    ASSERT_EQ(f.Pages()->currentIndex(), TBifacialForm::pgSheds);
    auto* month = f.findChild<QComboBox*>(QStringLiteral("MonthComboB"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->currentData().toInt(), c.Month);
    tarvik_testing::TMessageHook hook;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
    Form.reset();
  }
}

// The sheds' graph list shows 12 lines when open; its monthly ground line joins the ground's text and "monthly",
// and the parametric lines end with a blank after their words.
TEST_F(BifacialFormTest, TheShedsGraphListNamesItsLines) {
  ASSERT_NO_FATAL_FAILURE(OnVariant(".VC2"));
  NoModelChosen();
  TBifacialForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.ModelButton(bmSheds2D)));
  auto* graph = f.findChild<QComboBox*>(QStringLiteral("PlotKindComboB"));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->maxVisibleItems(), 12);
  const auto line = [graph](TBiFacialPlotKind aKind) {
    return graph->itemText(graph->findData(static_cast<int>(aKind))).toStdString();
  };
  EXPECT_EQ(line(TBiFacialPlotKind::bpGlobGndMonthly), T("GlobalOnGround") + ", " + T("Monthly"));
  EXPECT_EQ(line(TBiFacialPlotKind::bpGlobGndFactorMonthly), T("GlobalFracOnGround"));
  EXPECT_EQ(line(TBiFacialPlotKind::bpGlobGndFactorParam), T("GlobalFracOnGround") + " ");
  EXPECT_EQ(line(TBiFacialPlotKind::bpGlobBakFactorParam), T("GlobalFracOnRearSide") + " ");
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  Form.reset();
}

}  // namespace
}  // namespace tarvik::ui
