// The orientation dialog over a copy of the demo project, as a user chooses and types into it: each field type
// shows its own fields and drawing, the rows' handles drag the pitch into the plane, Cancel, Escape and the close
// box leave the plane as it was, and the simulation runs what the dialog wrote: unlimited trackers with
// backtracking set from the fixed demo variant give the yearly irradiation of the demo's own tracker variant, and
// backtracking switched off in the dialog changes the run as it changes the demo's tracker variant.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "plot/qt/qpainter_canvas.h"
#include "plot/solar/orientation_plot.h"
#include "plot/solar/plane_drawing.h"
#include "plot/solar/sheds_drawing.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/project/orientation_form.h"
#include "ui/framework/orientation_views.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/site/sun_path_form.h"
#include "plot/solar/azimuth_height_plot.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/text/enum_info.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr double kOftDeg = std::numbers::pi / 180.0;

std::string OftKindName(TFieldType k) { return std::string(EnumTypeInfo<TFieldType>().Name(k)); }

// The left button's press, move or release on a drawing, in its pixels.
void OftMouse(QWidget* aView, QEvent::Type aType, QPoint aAt, Qt::MouseButtons aButtons) {
  QMouseEvent e(aType, QPointF(aAt), aView->mapToGlobal(QPointF(aAt)), Qt::LeftButton, aButtons, Qt::NoModifier);
  QApplication::sendEvent(aView, &e);
}

// The yearly irradiation on the plane of the session's last run, kWh/m2.
double OftGlobInc(const TProjectSession& aSession) { return std::stod(aSession.YearlyValue("GlobInc")); }

class OrientationFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("orientation_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("orientation_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    ASSERT_EQ(Variant->GetPlanCapteurs()->FieldType, ftFixedPlane);  // the demo's first variant
    Open();
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Open() {
    Dlg = std::make_unique<TOrientationForm>(Window.get(), kOrientCallVariant, Variant, *Variant->GetPlanCapteurs());
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  // The user chooses the type in the list (with the keys).
  void Choose(TFieldType aKind) {
    const int index = Dlg->FieldTypeCombo()->findData(static_cast<int>(aKind));
    ASSERT_GE(index, 0) << OftKindName(aKind);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->FieldTypeCombo(), index));
    ASSERT_EQ(Dlg->Plane().FieldType, aKind);
  }
  // Types into the edit of binding aID and leaves it.
  void Type(int aID, const QString& aText) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(aID), aText)) << aID;
  }
  QLineEdit* Edit(int aID) const { return Dlg->Control<QLineEdit>(aID); }
  QAbstractButton* OkButton() const { return Dlg->ButtonRow()->OkButton(); }
  QAbstractButton* CancelButton() const { return Dlg->ButtonRow()->CancelButton(); }
  // The demo's tracker variant's setting, typed: unlimited trackers 5 m apart, 2 m wide, no bands, backtracking.
  void SetTheDemoTrackers() {
    Choose(ftUnlimTracking);
    Type(kOrPitchId, QStringLiteral("5"));
    Type(kOrWidthId, QStringLiteral("2"));
    Type(kOrTopBandId, QStringLiteral("0"));
    Type(kOrBottomBandId, QStringLiteral("0"));
    if (!Dlg->BacktrackingBox()->isChecked()) tarvik_testing::Press(Dlg->BacktrackingBox());
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TOrientationForm> Dlg;
};

TEST_F(OrientationFormTest, EachFieldTypeShowsItsFieldsAndDrawing) {
  struct Case {
    TFieldType Kind;
    tOrientPage Group;
    int ShownID;   // an entry of the type's group
    int HiddenID;  // an entry of another type
    TOrientDrawView* (TOrientationForm::*View)() const;
    bool Plots;
  } const cases[] = {
      {ftSeasonalTilt, tOrientPage::Seasonal, kOrWinterTiltId, kOrTiltId, &TOrientationForm::PlanView, true},
      {ftMultiOrient, tOrientPage::Multi, kOrMultiAzim1Id + 1, kOrSummerTiltId, &TOrientationForm::PlanView, false},
      {ftSheds, tOrientPage::Rows, kOrPitchId, kOrPhiMinId, &TOrientationForm::ShedsView, true},
      {ftUnlimTracking, tOrientPage::Tracker, kOrPhiMaxId, kOrTiltId, &TOrientationForm::TrackersView, false},
      {ftTrackTiltedAxis, tOrientPage::Tracker, kOrAxisTiltId, kOrPitchId, &TOrientationForm::AxisView, false},
      {ftTrackHorizNSAxis, tOrientPage::Tracker, kOrWindStowSpeedId, kOrAxisTiltId, &TOrientationForm::AxisView,
       false},
      {ftTrackVertAxis, tOrientPage::Tracker, kOrPlaneTiltId, kOrPhiMinId, &TOrientationForm::PlanView, false},
      {ftTrackTwoAxis, tOrientPage::Tracker, kOrAzimMaxId, kOrAxisAzimId, &TOrientationForm::PlanView, false},
      {ftTrackFrameEW, tOrientPage::Tracker, kOrTiltMinId, kOrAzimMinId, &TOrientationForm::PlanView, false},
      {ftFixedPlane, tOrientPage::Plane, kOrAzimId, kOrPitchId, &TOrientationForm::PlanView, true},
  };
  for (const Case& c : cases) {
    const std::string name = OftKindName(c.Kind);
    ASSERT_NO_FATAL_FAILURE(Choose(c.Kind));
    EXPECT_TRUE(Dlg->Group(c.Group)->isVisible()) << name;
    EXPECT_TRUE(Edit(c.ShownID)->isVisible()) << name;
    EXPECT_FALSE(Edit(c.HiddenID)->isVisible()) << name;
    TOrientDrawView* view = (Dlg.get()->*c.View)();
    EXPECT_TRUE(view->isVisible()) << name;
    EXPECT_FALSE(view->Picture().isNull()) << name;
    EXPECT_EQ(Dlg->TiltPlotView()->isVisible(), c.Plots) << name;
    // What the model cannot simulate with the type is not asked: the entries shown hold the plane's values.
    EXPECT_TRUE(OkButton()->isEnabled()) << name << " " << Dlg->Message()->text().toStdString();
  }
  // The demo's site gives the plots; the fixed plane's tilt is on the tilt curve.
  EXPECT_NEAR(Dlg->TiltPlot()->ActualTilt, Dlg->Plane().InclPlR / 0.01745329, 1e-6);
}

// A row's unit stands in its own cell beside the edit, never inside the caption, and goes with the row when the
// type hides it.
TEST_F(OrientationFormTest, EachRowsUnitStandsBesideItsEditAndGoesWithTheRow) {
  struct Case {
    TFieldType Kind;
    int ID;
    const char* Unit;
    int HiddenID;  // a row of another type, its unit hidden with it
  } const cases[] = {
      {ftFixedPlane, kOrTiltId, "°", kOrPitchId},
      {ftSeasonalTilt, kOrWinterTiltId, "°", kOrTiltId},
      {ftSheds, kOrPitchId, "m", kOrPhiMinId},
      {ftSheds, kOrBottomBandId, "m", kOrAxisTiltId},
      {ftTrackHorizNSAxis, kOrWindStowSpeedId, "m/s", kOrSummerTiltId},
      {ftTrackHorizNSAxis, kOrPhiMinId, "°", kOrTiltId},
  };
  for (const Case& c : cases) {
    const std::string name = OftKindName(c.Kind) + " " + std::to_string(c.ID);
    ASSERT_NO_FATAL_FAILURE(Choose(c.Kind));
    QLabel* caption = Dlg->RowCaption(Edit(c.ID));
    QLabel* unit = Dlg->RowUnit(Edit(c.ID));
    ASSERT_NE(caption, nullptr) << name;
    ASSERT_NE(unit, nullptr) << name;
    EXPECT_TRUE(unit->isVisible()) << name;
    EXPECT_EQ(unit->text().toStdString(), c.Unit) << name;
    EXPECT_FALSE(caption->text().contains(QLatin1Char('['))) << name << " " << caption->text().toStdString();
    QLabel* hidden = Dlg->RowUnit(Edit(c.HiddenID));
    ASSERT_NE(hidden, nullptr) << name;
    EXPECT_FALSE(Edit(c.HiddenID)->isVisible()) << name;
    EXPECT_FALSE(hidden->isVisible()) << name;
  }
}

TEST_F(OrientationFormTest, TheDemosTrackerVariantOpensOnItsTrackers) {
  Dlg.reset();
  const auto& files = Window->Session().VariantFiles();
  int vc3 = -1;
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].ends_with(".VC3")) vc3 = static_cast<int>(i);
  ASSERT_GE(vc3, 0);
  ASSERT_TRUE(Window->Session().SelectVariant(vc3).HasNoFatalError());
  Variant = Window->Session().Variant();
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Dlg->FieldTypeCombo()->currentData().toInt(), static_cast<int>(ftUnlimTracking));
  EXPECT_TRUE(Dlg->Group(tOrientPage::Tracker)->isVisible());
  EXPECT_FALSE(Dlg->Group(tOrientPage::Plane)->isVisible());
  EXPECT_EQ(Edit(kOrPhiMinId)->text(), QStringLiteral("-60.0"));
  EXPECT_EQ(Edit(kOrPhiMaxId)->text(), QStringLiteral("60.0"));
  EXPECT_EQ(Edit(kOrPitchId)->text(), QStringLiteral("5.00"));
  EXPECT_TRUE(Dlg->BacktrackingBox()->isChecked());
  // The sun dragged down toward the west: the rows turn back, the plane is not changed.
  TDessinTrackers& d = Dlg->TrackersDrawing();
  TOrientDrawView* v = Dlg->TrackersView();
  ASSERT_TRUE(v->isVisible());
  const auto send = [v](QEvent::Type aType, QPoint aAt, Qt::MouseButtons aButtons) { OftMouse(v, aType, aAt, aButtons); };
  const QPoint sun(d.AxeX->ValPixS(d.SunXPos, false), d.AxeY->ValPixS(d.SunYPos, false));
  const double profileBefore = d.SunProfile;
  EXPECT_TRUE(d.Rays.empty());  // a high sun: nothing to turn back from
  send(QEvent::MouseButtonPress, sun, Qt::LeftButton);
  // Beyond the drawing's left edge, low: the sun goes down that side.
  const QPoint low(d.AxeX->ValPixS(d.AxeX->ValLow, false) - 10, d.AxeY->ValPixS(1.2, false));
  send(QEvent::MouseMove, low, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, low, Qt::NoButton);
  EXPECT_LT(d.SunProfile, profileBefore);
  EXPECT_FALSE(d.Rays.empty()) << "the grazing rays of backtracking are drawn " << d.SunProfile;
  EXPECT_EQ(Variant->GetPlanCapteurs()->FieldType, ftUnlimTracking);
  EXPECT_NEAR(Variant->GetPlanCapteurs()->Pitch, 5.0, 1e-12);
}

TEST_F(OrientationFormTest, TheShadingGraphAndTheOptimisationPlotOpenOnThePlane) {
  ASSERT_NO_FATAL_FAILURE(Choose(ftSheds));
  Type(kOrTiltId + 100, QStringLiteral("25"));
  Type(kOrPitchId, QStringLiteral("5"));
  // The window runs modally: it is looked at, then closed, from inside its loop.
  bool sawGraph = false;
  QMetaObject::invokeMethod(
      Dlg.get(),
      [&sawGraph] {
        QTRY_VERIFY(dynamic_cast<TAzimuthHeightForm*>(QApplication::activeModalWidget()) != nullptr);
        auto* w = dynamic_cast<TAzimuthHeightForm*>(QApplication::activeModalWidget());
        sawGraph = true;
        EXPECT_EQ(w->Diagram().OptionsPlot, kShadingGraphOptions);
        EXPECT_EQ(w->Diagram().NPas, 60);
        EXPECT_TRUE(w->Diagram().TraceLimShed) << "the rows' limits are drawn";
        EXPECT_NEAR(w->Orient().InstTilt / kOftDeg, 25, 1e-3);
        w->OnClosePlot();
      },
      Qt::QueuedConnection);
  tarvik_testing::Press(Dlg->ShadingGraphButton());
  EXPECT_TRUE(sawGraph);
  bool sawPlot = false;
  QMetaObject::invokeMethod(
      Dlg.get(),
      [&sawPlot] {
        TPlotForm& form = SharedPlotForm();
        QTRY_VERIFY(form.isVisible());
        auto* plot = dynamic_cast<TOrientationPlot*>(form.Plot);
        ASSERT_NE(plot, nullptr);
        sawPlot = true;
        EXPECT_EQ(plot->TypePlot, 3);
        EXPECT_NEAR(plot->MeteoMens.OrientParams().Pitch, 5, 1e-9);
        form.OnClosePlot();
      },
      Qt::QueuedConnection);
  tarvik_testing::Press(Dlg->OptimisationButton());
  EXPECT_TRUE(sawPlot);
  EXPECT_EQ(SharedPlotForm().Plot, nullptr);
}

TEST_F(OrientationFormTest, TheSeasonsAndTheOrientationsAreTypedIntoThePlane) {
  ASSERT_NO_FATAL_FAILURE(Choose(ftSeasonalTilt));
  Type(kOrWinterTiltId, QStringLiteral("55"));
  EXPECT_NEAR(Dlg->Plane().InclPlMulti[2], 55 * kOftDeg, 1e-6);
  // The winter months are bits 0 (January) to 11 of the plane's word: April added, January taken away.
  const int32_t before = Dlg->Plane().WinterMonths;
  tarvik_testing::Press(Dlg->WinterMonthBox(4));
  tarvik_testing::Press(Dlg->WinterMonthBox(1));
  EXPECT_EQ(Dlg->Plane().WinterMonths, (before | (1 << 3)) & ~1);
  // Several orientations: the third one's row shows once the count is 3.
  ASSERT_NO_FATAL_FAILURE(Choose(ftMultiOrient));
  EXPECT_FALSE(Edit(kOrMultiTilt1Id + 2)->isVisible());
  Type(kOrNOrientId, QStringLiteral("3"));
  ASSERT_TRUE(Edit(kOrMultiTilt1Id + 2)->isVisible());
  Type(kOrMultiAzim1Id + 2, QStringLiteral("45"));
  EXPECT_EQ(Dlg->Plane().NOrient, 3);
  EXPECT_NEAR(Dlg->Plane().AzimPlMulti[3], 45 * kOftDeg, 1e-6);
  // One orientation is no "several": said, OK off.
  Type(kOrNOrientId, QStringLiteral("1"));
  EXPECT_FALSE(OkButton()->isEnabled());
  EXPECT_FALSE(Dlg->Message()->text().isEmpty());
}

TEST_F(OrientationFormTest, DraggingThePlanesTiltHandleSetsTheTilt) {
  TDessinPlan& d = Dlg->PlanDrawing();
  TOrientDrawView* v = Dlg->PlanView();
  // Where the tilt view puts its handle: the view painted alone, on a canvas of the drawing's size.
  QImage scratch(v->Picture().size(), QImage::Format_RGB32);
  QPainter painter(&scratch);
  TQPainterCanvas canvas(painter, scratch.width(), scratch.height());
  d.Canvas = &canvas;
  d.PaintTilt(false);
  const QPoint handle(d.AxeX->ValPixS(d.HandleX(1), false), d.AxeY->ValPixS(d.HandleY(1), false));
  // The tilt's direction at 45 deg from the pivot.
  const QPoint to(d.AxeX->ValPixS(0.5, false), d.AxeY->ValPixS(0.5, false));
  d.Canvas = nullptr;
  painter.end();
  OftMouse(v, QEvent::MouseButtonPress, handle, Qt::LeftButton);
  ASSERT_EQ(d.NoPointDrag, 1);
  OftMouse(v, QEvent::MouseMove, to, Qt::LeftButton);
  OftMouse(v, QEvent::MouseButtonRelease, to, Qt::NoButton);
  EXPECT_NEAR(Dlg->Plane().InclPlR / kOftDeg, 45, 1.0);
  EXPECT_EQ(Edit(kOrTiltId)->text(), QString::number(Dlg->Plane().InclPlR / 0.01745329, 'f', 1));
}

TEST_F(OrientationFormTest, ATrackersWindStowIsSetAndLeavesWithItsType) {
  ASSERT_NO_FATAL_FAILURE(Choose(ftTrackHorizNSAxis));
  tarvik_testing::Press(Dlg->WindStowBox());
  Type(kOrWindStowSpeedId, QStringLiteral("15"));
  EXPECT_TRUE(Dlg->Plane().UsesWindStowTracking());
  EXPECT_NEAR(Dlg->Plane().WindStowTresh, 15, 1e-9);
  // An E-W axis has no wind stow: the flag goes with the N-S axis.
  ASSERT_NO_FATAL_FAILURE(Choose(ftTrackHorizAxis));
  EXPECT_FALSE(Dlg->WindStowBox()->isVisible());
  EXPECT_FALSE(Dlg->Plane().UsesWindStow);
}

TEST_F(OrientationFormTest, TheRowsFiguresAndCheckFollowTheTyping) {
  ASSERT_NO_FATAL_FAILURE(Choose(ftSheds));
  Type(kOrTiltId + 100, QStringLiteral("25"));
  Type(kOrPitchId, QStringLiteral("5"));
  Type(kOrWidthId, QStringLiteral("2"));
  Type(kOrTopBandId, QStringLiteral("0"));
  // GCR 2 / 5; limit angle atan(2 sin 25 / (5 - 2 cos 25)) = 14.85 deg.
  EXPECT_TRUE(Dlg->Figures()->text().contains(QStringLiteral("40.0 %"))) << Dlg->Figures()->text().toStdString();
  EXPECT_TRUE(Dlg->Figures()->text().contains(QStringLiteral("14.9°"))) << Dlg->Figures()->text().toStdString();
  EXPECT_NEAR(Dlg->ShedsDrawing().LimitAngle / kOftDeg, 14.85, 0.01);
  // Rows wider than their pitch overlap: said in the error's colour, OK off until mended.
  Type(kOrWidthId, QStringLiteral("6"));
  EXPECT_FALSE(OkButton()->isEnabled());
  EXPECT_FALSE(Dlg->Message()->text().isEmpty());
  Type(kOrWidthId, QStringLiteral("2"));
  EXPECT_TRUE(OkButton()->isEnabled());
  EXPECT_TRUE(Dlg->Message()->text().isEmpty());
}

TEST_F(OrientationFormTest, DraggingTheRowsFootSetsThePitch) {
  ASSERT_NO_FATAL_FAILURE(Choose(ftSheds));
  Type(kOrPitchId, QStringLiteral("5"));
  TDessinSheds& d = Dlg->ShedsDrawing();
  TOrientDrawView* v = Dlg->ShedsView();
  const QPoint from(d.AxeX->ValPixS(5, false), d.AxeY->ValPixS(0, false));
  const QPoint to(d.AxeX->ValPixS(6, false), d.AxeY->ValPixS(0, false));
  const auto send = [v](QEvent::Type aType, QPoint aAt, Qt::MouseButtons aButtons) { OftMouse(v, aType, aAt, aButtons); };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  const double pixel = d.AxeX->Scale * d.DimPixX;  // metres per pixel
  EXPECT_NEAR(Dlg->Plane().Pitch, 6.0, 2 * pixel);
  EXPECT_EQ(Edit(kOrPitchId)->text(), QString::number(Dlg->Plane().Pitch, 'f', 2));
}

TEST_F(OrientationFormTest, TheCurvesMarkTheCurrentOrientationFromTheOpening) {
  // The demo's fixed plane: 30° toward the equator, marked before any entry.
  ASSERT_NE(Dlg->TiltPlot(), nullptr);
  EXPECT_NEAR(Dlg->TiltPlot()->ActualTilt, 30.0, 1e-6);
  EXPECT_NEAR(Dlg->TiltPlot()->ActualAzim, 0.0, 1e-6);
  // The plane's figures under the curves follow the tilt typed: factor, loss against the optimum (a loss, written
  // without a sign: "loss ... 2.9 %", never "-2.9 %"), irradiation.
  for (const char* tilt : {"30", "60"}) {
    Type(kOrTiltId, QString::fromLatin1(tilt));
    TOrientationPlot* plot = Dlg->TiltPlot();
    const double ft = plot->ActualFT();
    ASSERT_NE(Dlg->PlaneFigures(), nullptr);
    EXPECT_EQ(Dlg->PlaneFigures()->text(), UiText("UiPsPlaneFiguresLoss")
                                               .replace(QStringLiteral("{1}"), QString::number(ft, 'f', 2))
                                               .replace(QStringLiteral("{2}"), QString::number(std::fabs(plot->ActualLoss), 'f', 1))
                                               .replace(QStringLiteral("{3}"), QString::number(plot->GIncCapt, 'f', 0)))
        << tilt;
    EXPECT_GT(plot->GIncCapt, 100) << tilt;
  }
  EXPECT_LT(Dlg->TiltPlot()->ActualLoss, -1.0);  // 60° is far off the optimum
}

TEST_F(OrientationFormTest, CancelEscapeAndTheCloseBoxLeaveThePlaneAsItWas) {
  struct Case {
    const char* Way;
    std::function<void(TOrientationForm&)> Leave;
  } const cases[] = {
      {"Cancel", [](TOrientationForm& d) { tarvik_testing::Press(d.ButtonRow()->CancelButton()); }},
      {"Escape", [](TOrientationForm& d) { QTest::keyClick(d.FieldTypeCombo(), Qt::Key_Escape); }},
      {"close box", [](TOrientationForm& d) { d.close(); }},
  };
  TPlanCapteurs atOpen;
  atOpen.CopyInst(*Variant->GetPlanCapteurs());
  for (const Case& k : cases) {
    if (Dlg == nullptr) {
      ASSERT_NO_FATAL_FAILURE(Open());
    }
    ASSERT_NO_FATAL_FAILURE(SetTheDemoTrackers());
    ASSERT_EQ(Variant->GetPlanCapteurs()->FieldType, ftUnlimTracking) << k.Way;  // the choice reached the plane
    ASSERT_TRUE(Variant->GetPlanCapteurs()->IsBacktracking()) << k.Way;
    k.Leave(*Dlg);
    EXPECT_FALSE(Dlg->isVisible()) << k.Way;
    EXPECT_EQ(Dlg->result(), mrCancel) << k.Way;
    EXPECT_EQ(Variant->GetPlanCapteurs()->IsEqual(atOpen), 0u) << k.Way;
    EXPECT_EQ(Variant->GetPlanCapteurs()->Calcul, atOpen.Calcul) << k.Way;
    Dlg.reset();
  }
  EXPECT_FALSE(Window->Session().Modified());
}

TEST_F(OrientationFormTest, TheSensorPlaneOfAMeteoFormatHasNoRowsAndNoVariant) {
  Dlg.reset();
  TPlanCapteurs sensor;
  sensor.FieldType = ftFixedPlane;
  sensor.InclPlR = 45 * kOftDeg;
  Dlg = std::make_unique<TOrientationForm>(Window.get(), kOrientCallMeteoSensor, nullptr, sensor);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  EXPECT_EQ(Dlg->FieldTypeCombo()->findData(static_cast<int>(ftSheds)), -1);
  EXPECT_EQ(Dlg->FieldTypeCombo()->findData(static_cast<int>(ftUnlimTracking)), -1);
  EXPECT_EQ(Dlg->TiltPlotView(), nullptr);
  EXPECT_FALSE(Dlg->FromSceneButton()->isVisible());
  ASSERT_NO_FATAL_FAILURE(Choose(ftTrackTwoAxis));
  tarvik_testing::Press(CancelButton());
  EXPECT_EQ(sensor.FieldType, ftFixedPlane);
  EXPECT_NEAR(sensor.InclPlR, 45 * kOftDeg, 1e-12);
  // OK keeps what was chosen.
  Dlg = std::make_unique<TOrientationForm>(Window.get(), kOrientCallMeteoSensor, nullptr, sensor);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  Type(kOrTiltId, QStringLiteral("30"));
  tarvik_testing::Press(OkButton());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_NEAR(sensor.InclPlR, 30 * kOftDeg, 1e-6);
}

TEST_F(OrientationFormTest, TrackersThatDisagreeWithTheScenesAreSaidAndTheScenesAreTaken) {
  Dlg.reset();
  // The variant's scene: three rows of horizontal N-S axis trackers; the plane a two-axis tracker.
  auto* scene = dynamic_cast<TShdScene*>(Variant->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  for (int k = 0; k < 3; ++k) {
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->SetDefaultValues();
    t->DOrigine = TPoint3D(0, 20.0 * k, 0);
    t->ConstruitObjet3D();
    scene->AddObject(std::move(t));
  }
  scene->SetObjectLoaded();
  ChangeFieldType(*Variant->GetPlanCapteurs(), ftTrackTwoAxis);
  TPlanCapteurs atOpen;
  atOpen.CopyInst(*Variant->GetPlanCapteurs());
  const bool averageAtOpen = scene->UsesOrientAverage();
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(Dlg->Message()->text().isEmpty()) << "the trackers of the scene and of the plane differ";
  EXPECT_NE(Dlg->Check().ErrCode, ecNone);
  ASSERT_TRUE(Dlg->FromSceneButton()->isEnabled());
  tarvik_testing::Press(Dlg->FromSceneButton());
  EXPECT_EQ(Dlg->Plane().FieldType, ftTrackHorizNSAxis);
  EXPECT_EQ(Dlg->FieldTypeCombo()->currentData().toInt(), static_cast<int>(ftTrackHorizNSAxis));
  // Cancel: the plane and the scene's averaging as they were.
  tarvik_testing::Press(CancelButton());
  EXPECT_EQ(Variant->GetPlanCapteurs()->IsEqual(atOpen), 0u);
  EXPECT_EQ(scene->UsesOrientAverage(), averageAtOpen);
}

TEST_F(OrientationFormTest, EveryOfferedTypeChosenInTheDialogIsSimulated) {
  const auto kinds = OfferedFieldTypes(kOrientCallVariant, ftFixedPlane);
  double fixed = 0;
  for (TFieldType k : kinds) {
    const std::string name = OftKindName(k);
    if (Dlg == nullptr) {
      ASSERT_NO_FATAL_FAILURE(Open());
    }
    ASSERT_NO_FATAL_FAILURE(Choose(k));
    ASSERT_TRUE(OkButton()->isEnabled()) << name << ": " << Dlg->Message()->text().toStdString();
    tarvik_testing::Press(OkButton());
    ASSERT_EQ(Dlg->result(), mrOk) << name << ": the binding refused is " << Dlg->TransferController().FirstInvalidHidden();
    Dlg.reset();
    const tErrorRec r = Window->Session().Simulate({});
    if (k == ftMultiOrient) {
      // Several orientations need the array's sub-arrays given to them (the array's dialog): the run says so.
      EXPECT_FALSE(r.HasNoFatalError());
      EXPECT_NE(r.EMessage.find("sub-array"), std::string::npos) << r.EMessage;
      continue;
    }
    ASSERT_TRUE(r.HasNoFatalError()) << name << ": " << r.EMessage;
    const double g = OftGlobInc(Window->Session());
    EXPECT_GT(g, 500) << name;
    if (k == ftFixedPlane) fixed = g;
  }
  // The demo's own plane, chosen back last: 30 deg toward the equator at Greensboro, more than the horizontal.
  EXPECT_GT(fixed, 1500);
}

TEST_F(OrientationFormTest, TheRunUsesTheTrackersTheDialogWrote) {
  // The demo's own tracker variant, run as it is stored and with its backtracking flag cleared.
  TProjectSession reference;
  ASSERT_TRUE(reference.Open(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString()).HasNoFatalError());
  int vc3 = -1;
  for (size_t i = 0; i < reference.VariantFiles().size(); ++i)
    if (reference.VariantFiles()[i].ends_with(".VC3")) vc3 = static_cast<int>(i);
  ASSERT_GE(vc3, 0);
  ASSERT_TRUE(reference.SelectVariant(vc3).HasNoFatalError());
  ASSERT_TRUE(reference.Variant()->GetPlanCapteurs()->IsBacktracking());
  ASSERT_TRUE(reference.Simulate({}).HasNoFatalError());
  const double withBT = OftGlobInc(reference);
  reference.Variant()->GetPlanCapteurs()->SetBacktracking(false);
  ASSERT_TRUE(reference.Simulate({}).HasNoFatalError());
  const double withoutBT = OftGlobInc(reference);
  ASSERT_GT(withBT, 0);
  ASSERT_GT(std::fabs(withBT - withoutBT) / withBT, 0.002);  // the flag matters to the run

  // The fixed demo variant turned into the same trackers in the dialog, kept, saved and run.
  ASSERT_NO_FATAL_FAILURE(SetTheDemoTrackers());
  tarvik_testing::Press(OkButton());
  ASSERT_EQ(Dlg->result(), mrOk);
  EXPECT_TRUE(Dlg->Changed());
  TProjectSession& session = Window->Session();
  ASSERT_TRUE(session.Save().HasNoFatalError());
  ASSERT_TRUE(session.Simulate({}).HasNoFatalError());
  EXPECT_NEAR(OftGlobInc(session), withBT, withBT * 0.001);

  // Backtracking switched off in the dialog.
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Dlg->BacktrackingBox()->isChecked());
  tarvik_testing::Press(Dlg->BacktrackingBox());
  tarvik_testing::Press(OkButton());
  ASSERT_EQ(Dlg->result(), mrOk);
  EXPECT_FALSE(Variant->GetPlanCapteurs()->IsBacktracking());
  ASSERT_TRUE(session.Simulate({}).HasNoFatalError());
  EXPECT_NEAR(OftGlobInc(session), withoutBT, withoutBT * 0.001);
  // Saved, the variant file holds the flag off on the incident-energy object as on its plane.
  ASSERT_TRUE(session.Save().HasNoFatalError());
  TProjectSession reread;
  ASSERT_TRUE(reread.Open(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString()).HasNoFatalError());
  ASSERT_EQ(reread.Variant()->GetPlanCapteurs()->FieldType, ftUnlimTracking);
  EXPECT_FALSE(reread.Variant()->GetPlanCapteurs()->IsBacktracking());
  ASSERT_TRUE(reread.Simulate({}).HasNoFatalError());
  EXPECT_NEAR(OftGlobInc(reread), withoutBT, withoutBT * 0.001);
}

}  // namespace
}  // namespace tarvik::ui
