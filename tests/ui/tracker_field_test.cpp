// The tracker field's dialog as the user reaches it: from the 3D editor's properties command on a scene outside
// a variant (kinds and the frame around the rows, against figures worked out by hand), and on a row of trackers in
// the demo variant's scene, whose collector plane shares the central gap.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <tuple>

#include "module_layout_test_fixture.h"
#include "project/orientation/coll_plane.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui/shading/fields/tracker_field_form.h"
#include "ui_test_app.h"
#include "scene_text.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Child;
using tarvik_testing::SceneText;
using tarvik_testing::WhenShownReady;

constexpr double kTrkTestDeg = 0.017453292519943295;

std::unique_ptr<TShdTrackerField> NewTrackers(TObjPV* aParent, TFieldType aKind) {
  auto t = std::make_unique<TShdTrackerField>(aParent);
  t->MutableTrackingPlane()->FieldType = aKind;
  t->SetDefaultValues();
  t->RAZNewObj();
  return t;
}

// Along a north-south frame: 4 pitches of 5 m between 5 rows, a front gap of 0.5 m and two bars of 0.1 m: 20.7 m
// besides one tracker (twice the front gap across an east-west frame).
TEST(TrackerFieldRules, FrameContent) {
  for (auto [kind, want] : {std::pair{ftTrackFrameNS, 20.7}, std::pair{ftTrackFrameEW, 21.2}}) {
    std::unique_ptr<TShdTrackerField> t = NewTrackers(nullptr, kind);
    t->NTablesInArray = 5;
    t->PitchNS = t->PitchEW = 5.0;
    t->PitchDeb = 0.5;
    t->FrameThick = 0.1;
    t->Cadre = {0.0, 0.0, 0.0, 0.0};
    EXPECT_NEAR(TrackerFrameAlongContent(*t), want, 1e-9) << int(kind);
    EXPECT_NEAR(TrackerFrameAcrossContent(*t), 0.2, 1e-9);
  }
}

struct TrackerDialogFromEditor : ::testing::Test {
  TShdScene Scene;
  std::unique_ptr<TPerspectiveForm> Form;
  TEditorCommands* Commands = nullptr;

  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    RegisterFieldDialogs();
    BuildDemoShedsScene(Scene);
    TPerspectiveForm::CameraTransitionMs() = 0;
  }
  void TearDown() override { TTrackerFieldForm::OnOpen() = {}; }
  // The demo's scene with a row of trackers of aKind, open in the editor: the editor's copy of the row.
  TShdTrackerField& Add(TFieldType aKind) {
    Scene.ObjectsList.Add(NewTrackers(&Scene, aKind));
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
    Form->PrepareScene(Scene, PerspectiveOptionsAll);
    Form->resize(1280, 720);
    tarvik_testing::ShowFilledAndActive(*Form);
    Commands = TEditorCommands::Of(*Form);
    TShdScene& w = *Form->WorkingScene();
    return *dynamic_cast<TShdTrackerField*>(w.ObjectsList.ShdObject(w.ObjectsList.Count()));
  }
  void Edit(TShdTrackerField& aField, std::function<void(TTrackerFieldForm&)> aAct) {
    bool shown = false;
    TTrackerFieldForm::OnOpen() = [&shown, aAct](TTrackerFieldForm& d) {
      WhenShownReady(d, [&shown, &d, aAct] {
        shown = true;
        aAct(d);
      });
    };
    Commands->Session().Select({&aField});
    Form->UpdateUI();
    ASSERT_TRUE(Form->Action("EditObjectAction")->isEnabled());
    Form->Action("EditObjectAction")->trigger();
    EXPECT_TRUE(shown);
  }
};

// A horizontal north-south row stays horizontal at 0.05 degree of axis tilt and becomes a tilted axis at 0.2
// degree, back at 0; its other values stay. OK keeps the row's own azimuth although it is edited turned to the axes.
TEST_F(TrackerDialogFromEditor, AxisTiltDecidesHorizontalOrTiltedAxis) {
  TShdTrackerField& t = Add(ftTrackHorizNSAxis);
  t.DAzimut = 0.3;
  Edit(t, [](TTrackerFieldForm& d) {
    EXPECT_EQ(d.HelpScreen(), kTrackerHelpTopic);
    EXPECT_DOUBLE_EQ(d.Working().DAzimut, 0.0);
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "GeneralScroll"));
    auto* tilt = Child<QLineEdit>(d, "TiltEdit");
    ASSERT_TRUE(tilt->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(d, "FrameLengthEdit")->isVisible());
    tarvik_testing::Type(Child<QLineEdit>(d, "NShedsEdit"), QStringLiteral("6"));
    tarvik_testing::Type(tilt, QStringLiteral("0.05"));
    EXPECT_EQ(d.Kind(), ftTrackHorizNSAxis);
    tarvik_testing::Type(tilt, QStringLiteral("0.2"));
    EXPECT_EQ(d.Kind(), ftTrackTiltedAxis);
    EXPECT_NEAR(d.Working().TrackingPlane()->InclAxe, 0.2 * kTrkTestDeg, 1e-9);
    EXPECT_EQ(d.Working().NTablesInArray, 6);
    tarvik_testing::Type(tilt, QStringLiteral("0"));
    EXPECT_EQ(d.Kind(), ftTrackHorizNSAxis);
    // Undo of the last tilt, then the edits still reach the row's own tracking plane.
    d.Action("UndoAction")->trigger();
    EXPECT_EQ(d.Kind(), ftTrackTiltedAxis);
    EXPECT_EQ(tilt->text(), QStringLiteral("0.2"));
    tarvik_testing::Type(tilt, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(d.Working().TrackingPlane()->InclAxe, 0.0);
    EXPECT_EQ(d.Kind(), ftTrackHorizNSAxis);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(t.NTablesInArray, 6);
  EXPECT_DOUBLE_EQ(t.DAzimut, 0.3);
  EXPECT_EQ(t.FieldType(), ftTrackHorizNSAxis);
}

// The partition page names its rectangles by the trackers' module axis: along Y for the north-south rows and the
// east-west frame (in length, in width), along X for the others (in height, in length).
TEST_F(TrackerDialogFromEditor, PartitionLabelsFollowTheModuleAxis) {
  const struct {
    TFieldType Kind;
    const char *CountY, *CountX, *Height, *Length;
  } cases[] = {
      {ftTrackHorizNSAxis, "NbRectanglesInLength", "NbRectanglesInWidth", "LengthOfTheRectangles", "WidthOfTheRectangles"},
      {ftTrackFrameEW, "NbRectanglesInLength", "NbRectanglesInWidth", "LengthOfTheRectangles", "WidthOfTheRectangles"},
      {ftTrackVertAxis, "NbRectanglesInHeight", "NbRectanglesInLength", "HeightOfTheRectangles", "LengthOfTheRectangles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Kind));
    TShdTrackerField& t = Add(c.Kind);
    Edit(t, [&c](TTrackerFieldForm& d) {
      d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "PartitionScroll"));
      QApplication::processEvents();
      EXPECT_EQ(Child<QLabel>(d, "NBRectXLabel")->text(), UiText(c.CountY) + QStringLiteral(" (Y)"));
      EXPECT_EQ(Child<QLabel>(d, "NBRectYLabel")->text(), UiText(c.CountX) + QStringLiteral(" (X)"));
      EXPECT_EQ(d.RowCaption(Child<QLineEdit>(d, "StringHeightEdit"))->text(), UiText(c.Height));
      EXPECT_EQ(d.RowCaption(Child<QLineEdit>(d, "StringLengthEdit"))->text(), UiText(c.Length));
      d.reject();
    });
  }
}

// Rows on a north-south frame: no east-west pitch (its row hidden, the pitch 0); 4 rows 5 m apart, a front gap of
// 0.5 m, bars of 0.1 m, no bands, trackers 2 m wide: a fifth row makes the frame 2 + 4 x 5 + 0.5 + 0.2 = 22.7 m
// long. A frame typed shorter grows back to its content; a longer one keeps its free margin at the next row.
TEST_F(TrackerDialogFromEditor, FrameFollowsItsRows) {
  TShdTrackerField& t = Add(ftTrackFrameNS);
  Edit(t, [](TTrackerFieldForm& d) {
    EXPECT_DOUBLE_EQ(d.Working().PitchEW, 0.0);
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    for (const char* e : {"LeftEdit", "RightEdit", "TopEdit", "BottomEdit"})
      tarvik_testing::Type(Child<QLineEdit>(d, e), QStringLiteral("0"));
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveHeightEdit"), QStringLiteral("2"));
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "GeneralScroll"));
    EXPECT_FALSE(Child<QLineEdit>(d, "PitchEWEdit")->isVisible());
    tarvik_testing::Type(Child<QLineEdit>(d, "NShedsEdit"), QStringLiteral("4"));
    tarvik_testing::Type(Child<QLineEdit>(d, "PitchNSEdit"), QStringLiteral("5"));
    tarvik_testing::Type(Child<QLineEdit>(d, "FrontGapEdit"), QStringLiteral("0.5"));
    tarvik_testing::Type(Child<QLineEdit>(d, "FrameThickEdit"), QStringLiteral("0.1"));
    auto* length = Child<QLineEdit>(d, "FrameLengthEdit");
    tarvik_testing::Type(length, QStringLiteral("1"));
    EXPECT_NEAR(d.Working().FrameLong, 2 + 3 * 5 + 0.5 + 0.2, 1e-9);
    tarvik_testing::Type(Child<QLineEdit>(d, "NShedsEdit"), QStringLiteral("5"));
    EXPECT_NEAR(d.Working().FrameLong, 22.7, 1e-9);
    tarvik_testing::Type(length, QStringLiteral("23.7"));
    tarvik_testing::Type(Child<QLineEdit>(d, "NShedsEdit"), QStringLiteral("6"));
    EXPECT_NEAR(d.Working().FrameLong, 2 + 5 * 5 + 0.5 + 0.2 + 1.0, 1e-9);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_NEAR(t.FrameLong, 28.7, 1e-9);
}

// The vertical-axis rows: their own axes by default (the axis origin chosen in a list), a common axis in the scene
// (its position typed, from 0), a common axis within the row; going back to their own axes takes the row's origin
// as the axis origin. The hints say from where the positions are measured.
TEST_F(TrackerDialogFromEditor, VerticalAxisModes) {
  TShdTrackerField& t = Add(ftTrackVertAxis);
  t.AxisPosX = 3.0;
  t.AxisPosY = 4.0;
  t.TypeOrigine = 7;
  t.AxisOrig = 1;
  Edit(t, [](TTrackerFieldForm& d) {
    TShdTrackerField& w = d.Working();
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "GeneralScroll"));
    auto* origin = Child<QComboBox>(d, "AxisOriginEditCBox");
    auto* posX = Child<QLineEdit>(d, "AxisPosXEdit");
    EXPECT_TRUE(Child<QRadioButton>(d, "IndividualAxisRadioB")->isChecked());
    EXPECT_TRUE(origin->isVisible());
    EXPECT_FALSE(posX->isVisible());
    EXPECT_EQ(posX->toolTip(), UiText("ShdTrackByRespectToShedOrig"));
    tarvik_testing::Press(Child<QRadioButton>(d, "CommonAxisSceneRadioB"));
    EXPECT_TRUE(w.IsAxisInScene());
    EXPECT_FALSE(w.IsAxisInObject());
    EXPECT_DOUBLE_EQ(w.AxisPosX, 0.0);
    EXPECT_DOUBLE_EQ(w.AxisPosY, 0.0);
    EXPECT_TRUE(posX->isVisible());
    EXPECT_FALSE(origin->isVisible());
    tarvik_testing::Type(posX, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(w.AxisPosX, 2.5);
    tarvik_testing::Press(Child<QRadioButton>(d, "IndividualAxisRadioB"));
    EXPECT_FALSE(w.IsAxisInScene());
    EXPECT_FALSE(w.IsAxisInObject());
    EXPECT_EQ(w.AxisOrig, 7);
    EXPECT_TRUE(origin->isVisible());
    tarvik_testing::Press(Child<QRadioButton>(d, "CommonAxisObjectRadioB"));
    EXPECT_TRUE(w.IsAxisInObject());
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_TRUE(t.IsAxisInObject());
  EXPECT_FALSE(t.IsAxisInScene());
  EXPECT_EQ(t.AxisOrig, 7);
}

// Rows on an east-west frame have neither a north-south pitch nor an axis tilt: both 0, the pitch's row hidden.
TEST_F(TrackerDialogFromEditor, FrameAcrossTheRowsHasNoNorthSouthPitch) {
  TShdTrackerField& t = Add(ftTrackFrameEW);
  t.PitchNS = 4.0;
  t.MutableTrackingPlane()->InclAxe = 0.1;
  Edit(t, [](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "GeneralScroll"));
    EXPECT_DOUBLE_EQ(d.Working().PitchNS, 0.0);
    EXPECT_DOUBLE_EQ(d.Working().TrackingPlane()->InclAxe, 0.0);
    EXPECT_FALSE(Child<QLineEdit>(d, "PitchNSEdit")->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(d, "PitchEWEdit")->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(d, "FrameWidthEdit")->isVisible());
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_DOUBLE_EQ(t.PitchNS, 0.0);
}

// Cancel compares with the row as the dialog opened: at once it asks nothing, nor after a width typed 2 cm short
// (within the 3 cm a size is kept to, no change); after a real change it asks, Cancel stays open, No leaves the
// scene's text as it was, Yes keeps the change as OK does.
TEST_F(TrackerDialogFromEditor, CancelAsksOnlyAfterAChange) {
  TShdTrackerField& t = Add(ftTrackHorizNSAxis);
  t.SetDefByModules(false);
  const auto text = [this] { return SceneText(*Form->WorkingScene()); };
  const std::string before = text();
  tarvik_testing::TMessageHook hook;
  Edit(t, [](TTrackerFieldForm& d) { tarvik_testing::Press(d, QStringLiteral("CancelBtn")); });
  EXPECT_EQ(hook.Count(), 0);
  Edit(t, [](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    auto* e = Child<QLineEdit>(d, "SensitiveHeightEdit");
    ASSERT_TRUE(e->isEnabled());
    const double width = d.Working().GetSensitiveHeight(1);
    ASSERT_EQ(e->text().toDouble(), width);
    tarvik_testing::Type(e, QString::number(width - 0.02, 'f', 2));
    EXPECT_DOUBLE_EQ(d.Working().GetSensitiveHeight(1), width);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(hook.Count(), 0);
  EXPECT_EQ(text(), before);
  Edit(t, [&hook](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "GeneralScroll"));
    tarvik_testing::Type(Child<QLineEdit>(d, "NShedsEdit"), QStringLiteral("7"));
    hook.CancelNext();
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    EXPECT_TRUE(d.isVisible());
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(hook.Count(), 2);
  EXPECT_EQ(text(), before);
  Edit(t, [&hook](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "GeneralScroll"));
    tarvik_testing::Type(Child<QLineEdit>(d, "NShedsEdit"), QStringLiteral("7"));
    hook.AnswerNext(true);
    d.close();
  });
  EXPECT_EQ(t.NTablesInArray, 7);
}

// ---- The tracking page: the kind's limits shown, the tracking previewed ----

// Clicks on the bar's arrows: aSteps to the right (or up), or to the left for a negative count.
void StepBar(QScrollBar* bBar, int aSteps) {
  const auto action = aSteps > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
  for (int i = 0; i < std::abs(aSteps); ++i) bBar->triggerAction(action);
}

// A tilted single axis turning between -60 and +60 degrees: the rotation bar runs from 120 to 240 and starts at
// 180 (no rotation); 20 steps to the right turn the rows by 20 degrees, which the row takes as its rotation and
// the label says: the modules then lie at acos(cos 10 x cos 20) = 22.27 degrees. Looking is no change: Cancel asks nothing and the scene's row keeps its rest position.
TEST_F(TrackerDialogFromEditor, TrackingPagePreviewsTheRotation) {
  TShdTrackerField& t = Add(ftTrackTiltedAxis);
  TPlanCapteurs& ps = *t.MutableTrackingPlane();
  ps.InclAxe = 10 * kTrkTestDeg;
  ps.AzimMin = -60 * kTrkTestDeg;
  ps.AzimMax = 60 * kTrkTestDeg;
  const double restPhi = t.PhiSuiv;
  tarvik_testing::TMessageHook hook;
  Edit(t, [](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "TrackingScroll"));
    auto* bar = Child<QScrollBar>(d, "PhiScrollB");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(Child<QScrollBar>(d, "SunHScrollB")->isVisible());
    ASSERT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->minimum(), 120);
    EXPECT_EQ(bar->maximum(), 240);
    EXPECT_EQ(bar->value(), 180);
    EXPECT_EQ(Child<QLineEdit>(d, "Param3Edit")->text(), QStringLiteral("-60.0"));
    EXPECT_EQ(Child<QLineEdit>(d, "Param4Edit")->text(), QStringLiteral("60.0"));
    StepBar(bar, 20);
    EXPECT_NEAR(d.Working().PhiSuiv, 20 * kTrkTestDeg, 1e-6);
    EXPECT_LT(d.Working().HSuiv, 0.0);
    EXPECT_NEAR(d.Working().PhiPlanSuiv, 20 * kTrkTestDeg, 1e-4);
    EXPECT_NEAR(d.Working().InclPlanSuiv, 22.27 * kTrkTestDeg, 0.01 * kTrkTestDeg);
    EXPECT_TRUE(Child<QLabel>(d, "SunAzLabel")->text().contains(QStringLiteral(" Phi = 20")));
    // Another page and back: the preview stays where it was.
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "GeneralScroll"));
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "TrackingScroll"));
    EXPECT_EQ(bar->value(), 200);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(hook.Count(), 0);
  EXPECT_DOUBLE_EQ(t.PhiSuiv, restPhi);
}

// Two axes on a tracker tilted 30 degrees, tilt limits 0 to 80: the sun starts 60 degrees high (facing the
// tracker) on a bar from 0 to 80, in the south (180 on the azimuth bar). With the sun 40 degrees high and 30
// degrees west the tracker faces it: tilted 90 - 40 = 50 degrees, turned 30 degrees.
TEST_F(TrackerDialogFromEditor, TrackingPagePreviewsTheSunOnTwoAxes) {
  TShdTrackerField& t = Add(ftTrackTwoAxis);
  t.DInclin = 30 * kTrkTestDeg;
  TPlanCapteurs& ps = *t.MutableTrackingPlane();
  ps.InclMin = 0.0;
  ps.InclMax = 80 * kTrkTestDeg;
  ps.AzimMin = -120 * kTrkTestDeg;
  ps.AzimMax = 120 * kTrkTestDeg;
  Edit(t, [](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "TrackingScroll"));
    auto* h = Child<QScrollBar>(d, "SunHScrollB");
    auto* az = Child<QScrollBar>(d, "SunAzScrollB");
    ASSERT_TRUE(h->isVisible());
    EXPECT_FALSE(Child<QScrollBar>(d, "PhiScrollB")->isVisible());
    EXPECT_EQ(h->minimum(), 0);
    EXPECT_EQ(h->maximum(), 80);
    EXPECT_EQ(h->value(), 60);
    EXPECT_EQ(az->minimum(), 60);
    EXPECT_EQ(az->maximum(), 300);
    EXPECT_EQ(az->value(), 180);
    StepBar(h, -20);
    StepBar(az, 30);
    EXPECT_NEAR(d.Working().HSuiv, 40 * kTrkTestDeg, 1e-6);
    EXPECT_NEAR(d.Working().AzSuiv, 30 * kTrkTestDeg, 1e-6);
    const TPlanCapteurs& posed = *d.Working().TrackingPlane();
    EXPECT_NEAR(posed.InclPlR, 50 * kTrkTestDeg, 1e-3);
    EXPECT_NEAR(posed.AzPlR, 30 * kTrkTestDeg, 1e-3);
    const QString angles = Child<QLabel>(d, "TrackingAnglesLabel")->text();
    EXPECT_TRUE(angles.contains(QStringLiteral("=50"))) << angles.toStdString();
    EXPECT_TRUE(angles.contains(QStringLiteral("=30"))) << angles.toStdString();
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
}

// The limits shown by kind: three for the east-west axis, the vertical axis and the sun shields, four for the
// others; none can be typed into. Limits with no room between them, in whole degrees, leave the bar disabled
// with its range as it was.
TEST_F(TrackerDialogFromEditor, TrackingLimitsShownByKind) {
  for (auto [kind, shown] : {std::pair{ftTrackHorizNSAxis, 4}, std::pair{ftTrackHorizAxis, 3},
                             std::pair{ftTrackVertAxis, 3}, std::pair{ftTrackSunShield, 3},
                             std::pair{ftTrackTwoAxis, 4}, std::pair{ftTrackFrameNS, 4}}) {
    TShdTrackerField& t = Add(kind);
    TPlanCapteurs& ps = *t.MutableTrackingPlane();
    ps.AzimMin = ps.AzimMax = 0.2 * kTrkTestDeg;
    ps.InclMin = ps.InclMax = 0.2 * kTrkTestDeg;
    Edit(t, [kind, shown](TTrackerFieldForm& d) {
      d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "TrackingScroll"));
      int visible = 0;
      for (int i = 1; i <= 4; ++i) {
        auto* e = Child<QLineEdit>(d, QStringLiteral("Param%1Edit").arg(i).toLatin1().constData());
        if (e->isVisible()) ++visible;
        EXPECT_FALSE(e->isEnabled()) << int(kind);
      }
      EXPECT_EQ(visible, shown) << int(kind);
      for (const char* name : {"PhiScrollB", "SunHScrollB", "SunAzScrollB"}) {
        auto* bar = Child<QScrollBar>(d, name);
        if (!bar->isVisible()) continue;
        // 0.2 degree each way rounds to the same whole degree; the height bar's upper end is at least 10.
        if (QLatin1String(name) == QLatin1String("SunHScrollB")) continue;
        EXPECT_FALSE(bar->isEnabled()) << int(kind) << name;
        EXPECT_EQ(bar->maximum(), 99) << int(kind) << name;
      }
      tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    });
  }
}

// ---- In the demo variant, whose collector plane shares the central gap ----

class TrackerDialogInVariant : public TMLDemoFixture {
 protected:
  TrackerDialogInVariant() : TMLDemoFixture(QStringLiteral("tracker_field")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    TPerspectiveForm::CameraTransitionMs() = 0;
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
    ASSERT_NE(Scene->EnIncid_PlanCapteurs(), nullptr);
  }
  void TearDown() override {
    TTrackerFieldForm::OnOpen() = {};
    TMLDemoFixture::TearDown();
  }
  int Run(TShdTrackerField& bField, std::function<void(TTrackerFieldForm&)> aAct) {
    TTrackerFieldForm::OnOpen() = [aAct](TTrackerFieldForm& d) { WhenShownReady(d, [&d, aAct] { aAct(d); }); };
    TTrackerFieldForm dlg(Window.get(), bField);
    return dlg.Execute();
  }
  TShdScene* Scene = nullptr;
};

// The variant's collector plane takes the row's central gap on OK, never before: a Cancel that drops the changes
// leaves it as it was, also when the row came with another gap.
TEST_F(TrackerDialogInVariant, CentralGapReachesTheVariantOnOkOnly) {
  std::unique_ptr<TShdTrackerField> t = NewTrackers(Scene, ftTrackHorizNSAxis);
  t->TypeOrigine = 2;
  t->Cadre = {0.0, 0.0, 0.0, 0.0};
  t->SetDefByModules(false);
  t->MutableTrackingPlane()->CentralGap = 0.2;
  TPlanCapteurs& plane = *Scene->EnIncid_PlanCapteurs();
  plane.CentralGap = 0.05;
  tarvik_testing::TMessageHook hook;
  const auto typeGap = [](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    auto* gap = Child<QLineEdit>(d, "CentralGapEdit");
    ASSERT_TRUE(gap->isVisible());
    ASSERT_TRUE(gap->isEnabled());
    tarvik_testing::Type(gap, QStringLiteral("10"));
    EXPECT_NEAR(d.Working().TrackingPlane()->CentralGap, 0.1, 1e-9);
  };
  hook.AnswerNext(false);
  EXPECT_EQ(Run(*t, [&](TTrackerFieldForm& d) {
              typeGap(d);
              tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
            }),
            mrCancel);
  EXPECT_DOUBLE_EQ(plane.CentralGap, 0.05);
  EXPECT_DOUBLE_EQ(t->TrackingPlane()->CentralGap, 0.2);
  EXPECT_EQ(Run(*t, [&](TTrackerFieldForm& d) {
              typeGap(d);
              tarvik_testing::Press(d, QStringLiteral("OKBtn"));
            }),
            mrOk);
  EXPECT_NEAR(plane.CentralGap, 0.1, 1e-9);
  EXPECT_NEAR(t->TrackingPlane()->CentralGap, 0.1, 1e-9);
}

// By size a tracker too narrow for its central gap is widened to hold it. By modules the gap lies between two
// equal halves of the modules: 3 modules across force it to 0 and lock its edit, 2 bring back the gap the user
// typed. The sizes page repeats the area the variant requires.
TEST_F(TrackerDialogInVariant, CentralGapOnlyBetweenEqualHalves) {
  std::unique_ptr<TShdTrackerField> t = NewTrackers(Scene, ftTrackHorizNSAxis);
  t->TypeOrigine = 2;
  t->Cadre = {0.0, 0.0, 0.0, 0.0};
  t->MutableTrackingPlane()->CentralGap = 0.0;
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  Run(*t, [](TTrackerFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    EXPECT_EQ(Child<QLabel>(d, "ReqTotAreaVLabel")->text(), Child<QLabel>(d, "RequiredAreaVLabel")->text());
    EXPECT_FALSE(Child<QLabel>(d, "ReqTotAreaVLabel")->text().isEmpty());
    tarvik_testing::Press(Child<QRadioButton>(d, "SensitiveAreaRadioB"));
    auto* gap = Child<QLineEdit>(d, "CentralGapEdit");
    tarvik_testing::Type(gap, QStringLiteral("10"));
    // By size the tracker keeps room for its gap: at least 0.1 m, plus the gap of 0.1 m and 0.1 m more.
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveHeightEdit"), QStringLiteral("0.05"));
    EXPECT_NEAR(d.Working().GetSensitiveHeight(1), 0.3, 1e-9);
    tarvik_testing::Press(Child<QRadioButton>(d, "ByModulesRadioB"));
    ASSERT_TRUE(d.Working().IsDefByModules());
    auto* across = Child<QLineEdit>(d, "NVModulesEdit");
    for (auto [count, enabled, cm] : {std::tuple{3, false, 0.0}, std::tuple{2, true, 10.0}}) {
      tarvik_testing::Type(across, QString::number(count));
      EXPECT_EQ(d.Working().NModInHeight, count);
      EXPECT_EQ(gap->isEnabled(), enabled) << count;
      EXPECT_NEAR(d.Working().TrackingPlane()->CentralGap, cm / 100.0, 1e-9) << count;
    }
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
}

// A new row opens on its tracking page; with nothing changed, Cancel asks nothing.
TEST_F(TrackerDialogInVariant, ANewRowOpensOnItsTrackingPage) {
  auto t = std::make_unique<TShdTrackerField>(Scene);
  t->MutableTrackingPlane()->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  ASSERT_TRUE(t->IsNewObj());
  tarvik_testing::TMessageHook hook;
  EXPECT_EQ(Run(*t, [](TTrackerFieldForm& d) {
              EXPECT_EQ(d.RightPanel()->currentWidget(), Child<QWidget>(d, "TrackingScroll"));
              tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
            }),
            mrCancel);
  EXPECT_EQ(hook.Count(), 0);
}

}  // namespace
}  // namespace tarvik::ui
