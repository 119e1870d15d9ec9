// The conversion of fixed tables into trackers as the user reaches it: the editor's command on selected tables
// opens the dialog on its template; what each kind writes into the template, and a limit range typed upside down
// refused on a message.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "project/orientation/coll_plane.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/convert_tracker_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Child;
using tarvik_testing::WhenShownReady;

constexpr double kConvDeg = 0.017453292519943295;

int RunOnTemplate(TShdTrackerField& bTemplate, bool& bClosest, std::function<void(TConvertToTrackerForm&)> aAct) {
  TConvertToTrackerForm::OnOpen() = [aAct](TConvertToTrackerForm& d) { WhenShownReady(d, [&d, aAct] { aAct(d); }); };
  const int r = TConvertToTrackerForm::Run(nullptr, bTemplate, bClosest);
  TConvertToTrackerForm::OnOpen() = {};
  return r;
}

// It opens on the tilted axis with rotation limits of -90 and 90 degrees, the axis at the table's centre; OK writes
// them, the closest-axis choice goes back to the caller.
TEST(ConvertToTrackers, TiltedAxisByDefault) {
  tarvik_testing::EnsureUiApp();
  TShdTrackerField t;
  bool closest = false;
  EXPECT_EQ(RunOnTemplate(t, closest,
                          [](TConvertToTrackerForm& d) {
                            EXPECT_EQ(d.Kind(), ftTrackTiltedAxis);
                            EXPECT_EQ(Child<QLineEdit>(d, "TrackP1Edit")->text(), QStringLiteral("-90.0"));
                            EXPECT_FALSE(Child<QComboBox>(d, "AxisPositionCBox")->isEnabled());
                            EXPECT_FALSE(Child<QLineEdit>(d, "TrackP3Edit")->isVisible());
                            tarvik_testing::Type(Child<QLineEdit>(d, "TrackP2Edit"), QStringLiteral("55"));
                            tarvik_testing::Press(Child<QCheckBox>(d, "ClosestAxisCheckBox"));
                            tarvik_testing::Press(d, QStringLiteral("OKBtn"));
                          }),
            mrOk);
  EXPECT_TRUE(closest);
  EXPECT_EQ(t.FieldType(), ftTrackTiltedAxis);
  EXPECT_EQ(t.TypeOrigine, 7);
  EXPECT_EQ(t.AxisOrig, 7);
  EXPECT_NEAR(t.TrackingPlane()->GetTrackPhiMax(), 55.0 * kConvDeg, 1e-6);
  // The editor's conversion command runs this dialog.
  RegisterFieldDialogs();
  EXPECT_TRUE(static_cast<bool>(TPerspectiveForm::TrackerConversionDialog()));
}

// The two-axis kind shows tilt 0 to 80 and azimuth -120 to 120 degrees (the azimuth, not the axis position, in
// rows 3 and 4 even after a vertical axis common to the scene); a minimum azimuth typed above its maximum keeps
// the dialog open on a message, the template untouched.
TEST(ConvertToTrackers, TwoAxesAndLimitsUpsideDown) {
  tarvik_testing::EnsureUiApp();
  TShdTrackerField t;
  bool closest = false;
  tarvik_testing::TMessageHook hook;
  EXPECT_EQ(RunOnTemplate(t, closest,
                          [&hook](TConvertToTrackerForm& d) {
                            auto* kind = Child<QComboBox>(d, "ConvertToCBox");
                            tarvik_testing::Choose(kind, 2);
                            ASSERT_EQ(d.Kind(), ftTrackVertAxis);
                            tarvik_testing::Choose(Child<QComboBox>(d, "AxisTypeCBox"), 1);
                            EXPECT_FALSE(Child<QComboBox>(d, "AxisPositionCBox")->isVisible());
                            EXPECT_TRUE(Child<QLineEdit>(d, "TrackP3Edit")->isVisible());
                            tarvik_testing::Choose(kind, 3);
                            ASSERT_EQ(d.Kind(), ftTrackTwoAxis);
                            EXPECT_EQ(Child<QLineEdit>(d, "TrackP2Edit")->text(), QStringLiteral("80.0"));
                            EXPECT_EQ(Child<QLineEdit>(d, "TrackP3Edit")->text(), QStringLiteral("-120.0"));
                            EXPECT_EQ(Child<QLineEdit>(d, "TrackP4Edit")->text(), QStringLiteral("120.0"));
                            tarvik_testing::Type(Child<QLineEdit>(d, "TrackP3Edit"), QStringLiteral("100"));
                            tarvik_testing::Type(Child<QLineEdit>(d, "TrackP4Edit"), QStringLiteral("50"));
                            tarvik_testing::Press(d, QStringLiteral("OKBtn"));
                            EXPECT_TRUE(d.isVisible());
                            EXPECT_EQ(hook.Messages().size(), 1u);
                            tarvik_testing::Type(Child<QLineEdit>(d, "TrackP4Edit"), QStringLiteral("110"));
                            tarvik_testing::Press(d, QStringLiteral("OKBtn"));
                          }),
            mrOk);
  EXPECT_EQ(t.FieldType(), ftTrackTwoAxis);
  EXPECT_FALSE(t.IsAxisInScene());
  EXPECT_NEAR(t.TrackingPlane()->GetTrackAzimMin(), 100.0 * kConvDeg, 1e-6);
  EXPECT_NEAR(t.TrackingPlane()->GetTrackAzimMax(), 110.0 * kConvDeg, 1e-6);
}

// Each kind writes the limits it holds: the horizontal north-south axis its rotation, the east-west axis its tilt,
// the vertical axis its azimuth; a vertical axis common to the scene is declared so, at the typed position. A
// minimum azimuth of -130 degrees, beyond the -120 allowed, keeps the dialog open.
TEST(ConvertToTrackers, EachKindWritesItsOwnLimits) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    const char* What;
    int Item;
    TFieldType Kind;
    double P1, P2;
  };
  for (const TCase& c : {TCase{"north-south axis", 0, ftTrackHorizNSAxis, -45, 45},
                         TCase{"east-west axis", 4, ftTrackHorizAxis, 10, 60},
                         TCase{"vertical axis", 2, ftTrackVertAxis, -100, 100}}) {
    SCOPED_TRACE(c.What);
    TShdTrackerField t;
    bool closest = false;
    EXPECT_EQ(RunOnTemplate(t, closest,
                            [&c](TConvertToTrackerForm& d) {
                              tarvik_testing::Choose(Child<QComboBox>(d, "ConvertToCBox"), c.Item);
                              ASSERT_EQ(d.Kind(), c.Kind);
                              if (c.Kind == ftTrackVertAxis) {
                                tarvik_testing::Choose(Child<QComboBox>(d, "AxisTypeCBox"), 1);
                                tarvik_testing::Type(Child<QLineEdit>(d, "TrackP1Edit"), QStringLiteral("-130"));
                                tarvik_testing::Press(d, QStringLiteral("OKBtn"));
                                EXPECT_TRUE(d.isVisible());
                                tarvik_testing::Type(Child<QLineEdit>(d, "TrackP3Edit"), QStringLiteral("3"));
                                tarvik_testing::Type(Child<QLineEdit>(d, "TrackP4Edit"), QStringLiteral("4"));
                              }
                              tarvik_testing::Type(Child<QLineEdit>(d, "TrackP1Edit"), QString::number(c.P1));
                              tarvik_testing::Type(Child<QLineEdit>(d, "TrackP2Edit"), QString::number(c.P2));
                              tarvik_testing::Press(d, QStringLiteral("OKBtn"));
                            }),
              mrOk);
    const TPlanCapteurs& ps = *t.TrackingPlane();
    EXPECT_EQ(t.FieldType(), c.Kind);
    const auto [lo, hi] = c.Kind == ftTrackHorizNSAxis ? std::pair{ps.GetTrackPhiMin(), ps.GetTrackPhiMax()}
                          : c.Kind == ftTrackHorizAxis ? std::pair{ps.GetTrackTiltMin(), ps.GetTrackTiltMax()}
                                                       : std::pair{ps.GetTrackAzimMin(), ps.GetTrackAzimMax()};
    EXPECT_NEAR(lo, c.P1 * kConvDeg, 1e-6);
    EXPECT_NEAR(hi, c.P2 * kConvDeg, 1e-6);
    EXPECT_EQ(t.IsAxisInScene(), c.Kind == ftTrackVertAxis);
    if (c.Kind == ftTrackVertAxis) {
      EXPECT_DOUBLE_EQ(t.AxisPosX, 3.0);
      EXPECT_DOUBLE_EQ(t.AxisPosY, 4.0);
    }
  }
}

// The arrows beside each limit step the limit the chosen kind shows, a degree a click, within its bounds, from the
// text the edit shows even before it is left; OK writes the stepped limits.
TEST(ConvertToTrackers, ArrowsStepTheShownLimits) {
  tarvik_testing::EnsureUiApp();
  struct TPress {
    int Row;  // 1 to 4
    int Steps;  // up when positive
  };
  struct TCase {
    const char* What;
    int Item;
    const char* Typed2;  // typed into row 2 (not left) before its arrows, or null
    std::vector<TPress> Presses;
    double Lo1, Hi1, Lo2, Hi2;  // the limits written, degrees: rotation, tilt or azimuth, then azimuth
  };
  const std::vector<TCase> cases = {
      {"tilted axis, a rotation at its bound stays", 1, nullptr, {{1, 1}, {2, 1}, {2, -2}}, -89, 88, 0, 0},
      {"tilted axis, from a typed rotation", 1, "30", {{2, 1}}, -90, 31, 0, 0},
      {"vertical axis, azimuth in rows 1 and 2", 2, nullptr, {{1, 1}, {2, -1}}, -119, 119, 0, 0},
      {"two axes, tilt then azimuth", 3, nullptr, {{1, -1}, {2, 2}, {3, 1}, {4, -1}}, -1, 82, -119, 119},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TShdTrackerField t;
    bool closest = false;
    EXPECT_EQ(RunOnTemplate(t, closest,
                            [&c](TConvertToTrackerForm& d) {
                              tarvik_testing::Choose(Child<QComboBox>(d, "ConvertToCBox"), c.Item);
                              if (c.Typed2 != nullptr)
                                tarvik_testing::RetypeEdit(Child<QLineEdit>(d, "TrackP2Edit"), c.Typed2);
                              for (const TPress& p : c.Presses)
                                for (int i = 0; i < std::abs(p.Steps); ++i)
                                  tarvik_testing::Press(d, QStringLiteral("TrackP%1UpDown%2")
                                                               .arg(p.Row)
                                                               .arg(p.Steps > 0 ? QStringLiteral("Up")
                                                                                : QStringLiteral("Down")));
                              EXPECT_EQ(Child<QLineEdit>(d, "TrackP1Edit")->text(), QString::number(c.Lo1, 'f', 1));
                              tarvik_testing::Press(d, QStringLiteral("OKBtn"));
                            }),
              mrOk);
    const TPlanCapteurs& ps = *t.TrackingPlane();
    switch (t.FieldType()) {
      case ftTrackTiltedAxis:
        EXPECT_NEAR(ps.GetTrackPhiMin(), c.Lo1 * kConvDeg, 1e-6);
        EXPECT_NEAR(ps.GetTrackPhiMax(), c.Hi1 * kConvDeg, 1e-6);
        break;
      case ftTrackVertAxis:
        EXPECT_NEAR(ps.GetTrackAzimMin(), c.Lo1 * kConvDeg, 1e-6);
        EXPECT_NEAR(ps.GetTrackAzimMax(), c.Hi1 * kConvDeg, 1e-6);
        break;
      case ftTrackTwoAxis:
        EXPECT_NEAR(ps.GetTrackTiltMin(), c.Lo1 * kConvDeg, 1e-6);
        EXPECT_NEAR(ps.GetTrackTiltMax(), c.Hi1 * kConvDeg, 1e-6);
        EXPECT_NEAR(ps.GetTrackAzimMin(), c.Lo2 * kConvDeg, 1e-6);
        EXPECT_NEAR(ps.GetTrackAzimMax(), c.Hi2 * kConvDeg, 1e-6);
        break;
      default: ADD_FAILURE() << "kind " << int(t.FieldType());
    }
  }
}

}  // namespace
}  // namespace tarvik::ui
