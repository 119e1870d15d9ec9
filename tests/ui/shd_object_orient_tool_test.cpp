// The orientation analysis tool: its plots' series against figures worked out by hand, then the window opened
// from the 3D editor's Tools menu, angles typed and dragged, the tabs switched. A plane tilted t on a base sloped s
// has the normal (sin t, 0, cos t) turned by s about the base's perpendicular: its real tilt is acos(cos t cos s)
// whatever its azimuth (30 degrees on 10: 31.5). Two planes of tilts t1, t2 whose azimuths differ by d make the
// angle acos(sin t1 sin t2 cos d + cos t1 cos t2) (30 and 30 at 5 degrees: 2.5; facing away: 60).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plot/shading/orient_tool_plots.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/objects/object_dialogs.h"
#include "ui/shading/objects/orient_tool_form.h"
#include "shading/view/scene_nodes.h"
#include "ui/framework/ui_text.h"
#include "ui/view3d/view3d_widget.h"
#include "util/core/texts.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

constexpr double kOtTestDeg = M_PI / 180.0;

TEST(OrientToolSeries, RealOrientationOnASlopedBase) {
  struct Case {
    double Tilt, Azim, Slope, WantTilt;
  };
  const double onTen = std::acos(std::cos(30 * kOtTestDeg) * std::cos(10 * kOtTestDeg)) / kOtTestDeg;  // 31.47
  const Case cases[] = {{30, 20, 0, 30}, {30, 0, 10, onTen}, {30, 45, 10, onTen}, {30, -90, 10, onTen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Azim);
    const TSlopeSeries s = SlopeSeries(c.Tilt * kOtTestDeg, c.Azim * kOtTestDeg, c.Slope * kOtTestDeg, 1);
    EXPECT_NEAR(s.CurTilt, c.WantTilt, 0.01);
    if (c.Slope == 0) {
      EXPECT_NEAR(s.CurAzim, c.Azim, 1e-4);
    }
    ASSERT_EQ(s.Slope.size(), 90u);
    EXPECT_DOUBLE_EQ(s.Slope.front(), -90.0);
    EXPECT_DOUBLE_EQ(s.Slope.back(), 90.0);
  }
  EXPECT_NEAR(onTen, 31.5, 0.05);
  // The curve is the same relation: on a level base the real tilt is the nominal one.
  const TSlopeSeries s = SlopeSeries(30 * kOtTestDeg, 0, 0, 1);
  EXPECT_NEAR(s.RealTilt[44] + s.RealTilt[45], 2 * std::acos(std::cos(30 * kOtTestDeg) * std::cos(1.01 * kOtTestDeg)) / kOtTestDeg, 0.01);
}

TEST(OrientToolSeries, AngleBetweenPlanes) {
  // Equal planes: no angle, the dot at (0, 0); the band at a tilt difference of 0 starts at 0.
  TPlanesDiffSeries same = PlanesDiffSeries(1, 30 * kOtTestDeg, 0, 30 * kOtTestDeg, 0);
  EXPECT_NEAR(same.CurAngle, 0.0, 1e-6);
  EXPECT_NEAR(same.CurDiff, 0.0, 1e-9);
  ASSERT_EQ(same.X.size(), 180u);
  EXPECT_NEAR(same.Y.front(), 0.0, 1e-6);
  // The band's upper edge at a difference of 0: azimuths equal, every pair of equal tilts is parallel.
  EXPECT_NEAR(same.Y.back(), 0.0, 1e-6);
  // Against the azimuth difference the tilts are kept: 0 apart the planes coincide, facing away they make 60.
  const TPlanesDiffSeries byAzim = PlanesDiffSeries(2, 30 * kOtTestDeg, 0, 30 * kOtTestDeg, 5 * kOtTestDeg);
  ASSERT_EQ(byAzim.X.size(), 90u);
  EXPECT_NEAR(byAzim.Y.front(), 0.0, 1e-6);
  EXPECT_NEAR(byAzim.Max, 60.0, 0.05);
  EXPECT_NEAR(byAzim.CurDiff, 5.0, 1e-5);
  const double hand = std::acos(0.25 * std::cos(5 * kOtTestDeg) + 0.75) / kOtTestDeg;
  EXPECT_NEAR(byAzim.CurAngle, hand, 1e-6);
  EXPECT_NEAR(hand, 2.5, 0.01);
}

struct OrientToolFromEditor : ::testing::Test {
  TShdScene Scene;
  std::unique_ptr<TPerspectiveForm> Form;
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    RegisterObjectDialogs();
    BuildDemoShedsScene(Scene);
    TPerspectiveForm::CameraTransitionMs() = 0;
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
    Form->PrepareScene(Scene, PerspectiveOptionsAll);
    Form->resize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
  }
  void TearDown() override { TOrientToolForm::OnOpen() = {}; }
  // The tool opened from the Tools menu; aStep runs once it is on screen and must close it.
  std::function<void()> Wait;
  void RunTool(std::function<void(TOrientToolForm&)> aStep) {
    bool seen = false;
    TOrientToolForm::OnOpen() = [this, &seen, aStep](TOrientToolForm& t) {
      Wait = [this, &t, &seen, aStep] {
        if (!t.isVisible() || !t.FormReady() || !t.isActiveWindow()) {
          // The user types into the window in front.
          if (t.isVisible()) t.activateWindow();
          QTimer::singleShot(10, &t, [this] { Wait(); });
          return;
        }
        seen = true;
        aStep(t);
      };
      QTimer::singleShot(10, &t, [this] { Wait(); });
    };
    QAction* a = Form->Action("EditOrientToolAction");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_TRUE(seen);
  }
};

template <class T>
T* OtChild(QWidget& aWindow, const char* aName) {
  return aWindow.findChild<T*>(QString::fromLatin1(aName));
}

double OtShown(QWidget& aWindow, const char* aLabel) {
  const auto* l = OtChild<QLabel>(aWindow, aLabel);
  return l != nullptr ? l->text().section(QLatin1Char(' '), 0, 0).toDouble() : NAN;
}

// Typed angles: 30 degrees on a base sloped 10 shows a real tilt of 31.5 and the slider follows the slope typed.
// On the second tab only its two tables show; the fifth step of the second plane's azimuth slider makes 2.5
// degrees between the planes; the plot is switched to the azimuth difference. Close leaves the editor's scene.
TEST_F(OrientToolFromEditor, AnglesTypedDraggedAndTabsSwitched) {
  RunTool([](TOrientToolForm& t) {
    EXPECT_EQ(t.ShownTab(), 0);
    EXPECT_EQ(t.windowTitle(), UiText("OrientationsAnalyzeTool", toCapital));
    EXPECT_FALSE(OtChild<QWidget>(t, "CancelBtn")->isVisible());
    // OK only closes, and says so, as its menu item does.
    EXPECT_EQ(OtChild<QPushButton>(t, "OKBtn")->text(), UiText("Close", toCapital));
    EXPECT_EQ(t.Action("SaveAndCloseAction")->text(), UiText("Close", toCapital));
    EXPECT_FALSE(OtChild<QPushButton>(t, "OKBtn")->icon().isNull());
    EXPECT_EQ(OtChild<QPushButton>(t, "OKBtn")->iconSize(), QSize(24, 24));
    // Opened on a technical view, the tool shows its tables realistic.
    const auto realistic = [&t] {
      if (t.View().Nodes().ViewMode() != tViewMode::vmRealist || t.View().View().Mode != tViewMode::vmRealist)
        return false;
      for (const auto& c : t.View().Nodes().Children())
        if (c->ViewMode() != tViewMode::vmRealist) return false;
      return true;
    };
    EXPECT_TRUE(realistic());
    tarvik_testing::ReadBackAfterTyping(t, 5);
    tarvik_testing::Type(OtChild<QLineEdit>(t, "OnePlaneTiltEdit"), QStringLiteral("30"));
    tarvik_testing::Type(OtChild<QLineEdit>(t, "OnePlaneBaseSlopeEdit"), QStringLiteral("10"));
    EXPECT_NEAR(t.Field1().BaseSlope, 10 * kOtTestDeg, 1e-6) << OtChild<QLineEdit>(t, "OnePlaneBaseSlopeEdit")->text().toStdString();
    EXPECT_NEAR(OtShown(t, "OnePlaneRealTiltVLabel"), 31.5, 0.05);
    EXPECT_EQ(OtChild<QSlider>(t, "OnePlaneBaseSlopeTrackB")->value(), 10);
    // A value out of range is refused and not taken over.
    tarvik_testing::Type(OtChild<QLineEdit>(t, "OnePlaneTiltEdit"), QStringLiteral("95"));
    EXPECT_NEAR(t.Field1().DInclin, 30 * kOtTestDeg, 1e-6);
    tarvik_testing::Type(OtChild<QLineEdit>(t, "OnePlaneTiltEdit"), QStringLiteral("30"));

    QTabWidget* tabs = t.RightPanel();
    tabs->setCurrentWidget(OtChild<QWidget>(t, "TwoPlanesTab"));
    EXPECT_EQ(t.ShownTab(), 1);
    EXPECT_EQ(t.View().Nodes().Children().size(), 2u);
    EXPECT_TRUE(realistic());
    EXPECT_NEAR(OtShown(t, "TwoPlanesAngleVLabel"), 0.0, 1e-9);
    QSlider* azim2 = OtChild<QSlider>(t, "TwoPlanesAzimuth2TrackB");
    azim2->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(azim2, Qt::Key_Right);
    EXPECT_NEAR(t.Field22().DAzimut, 5 * kOtTestDeg, 1e-6);
    EXPECT_NEAR(OtShown(t, "TwoPlanesAngleVLabel"), 2.5, 0.05);
    EXPECT_EQ(OtChild<QLineEdit>(t, "TwoPlanesAzimuth2Edit")->text().trimmed(), QStringLiteral("5.0"));
    tarvik_testing::Press(OtChild<QRadioButton>(t, "TwoPlanesAzimuthRadioB"));
    EXPECT_EQ(t.DiffPlot().PlotType, 2);

    tabs->setCurrentWidget(OtChild<QWidget>(t, "OnePlaneTab"));
    EXPECT_EQ(t.ShownTab(), 0);
    EXPECT_EQ(t.View().Nodes().Children().size(), 1u);
    tarvik_testing::Press(t, QStringLiteral("OKBtn"));
  });
  EXPECT_FALSE(Form->Modified());
}

// The figures over the view follow the tab and the angles. The first tab's plane: 30 degrees on a base sloped 10
// reads 31.5 (arccos(cos 30 cos 10) = 31.47), drawn on its table 1.5 times the unit normal. The second tab: its
// three figures and not the first's; two planes of 30 degrees 5 degrees apart in azimuth make
// arccos(cos^2 30 + sin^2 30 cos 5) = 2.50 degrees between their normals; each plane's normal named by its number.
TEST_F(OrientToolFromEditor, FiguresFollowTheTabAndTheAngles) {
  RunTool([](TOrientToolForm& t) {
    TView3DWidget& v = t.View();
    tarvik_testing::ReadBackAfterTyping(t, 5);
    tarvik_testing::Type(OtChild<QLineEdit>(t, "OnePlaneTiltEdit"), QStringLiteral("30"));
    tarvik_testing::Type(OtChild<QLineEdit>(t, "OnePlaneBaseSlopeEdit"), QStringLiteral("10"));
    EXPECT_TRUE(v.OrientationsShown(TOrientToolForm::kFigurePlane));
    for (int k : {TOrientToolForm::kFigureAngle, TOrientToolForm::kFigurePlane1, TOrientToolForm::kFigurePlane2})
      EXPECT_FALSE(v.OrientationsShown(k)) << k;
    EXPECT_NEAR(v.Orientations(TOrientToolForm::kFigurePlane).Tilt / kOtTestDeg, 31.47, 0.01);
    const TMatrix4d& m = v.OrientationsModel(TOrientToolForm::kFigurePlane);
    EXPECT_DOUBLE_EQ(m[0], 1.5);
    EXPECT_DOUBLE_EQ(m[12], t.Field1().DOrigine.X);
    // The sample tables are new tables as the scene makes them: origin at the lower centre, the table's colour.
    for (const TShdTableField* f : {&t.Field1(), &t.Field22()}) {
      EXPECT_EQ(f->TypeOrigine, 2);
      EXPECT_EQ(f->ColorTechn, 16711680);
    }
    EXPECT_EQ(v.Orientations(TOrientToolForm::kFigurePlane).TiltText, T("Normal", toCapital));

    t.RightPanel()->setCurrentWidget(OtChild<QWidget>(t, "TwoPlanesTab"));
    EXPECT_FALSE(v.OrientationsShown(TOrientToolForm::kFigurePlane));
    for (int k : {TOrientToolForm::kFigureAngle, TOrientToolForm::kFigurePlane1, TOrientToolForm::kFigurePlane2})
      EXPECT_TRUE(v.OrientationsShown(k)) << k;
    tarvik_testing::Type(OtChild<QLineEdit>(t, "TwoPlanesAzimuth2Edit"), QStringLiteral("5"));
    EXPECT_NEAR(v.Orientations(TOrientToolForm::kFigureAngle).Angle / kOtTestDeg, 2.50, 0.01);
    EXPECT_NEAR(v.Orientations(TOrientToolForm::kFigurePlane2).Tilt / kOtTestDeg, 30.0, 1e-4);
    EXPECT_DOUBLE_EQ(v.OrientationsModel(TOrientToolForm::kFigurePlane2)[12], t.Field22().DOrigine.X);
    EXPECT_EQ(v.OrientationsModel(TOrientToolForm::kFigureAngle)[12], 0.0);
    EXPECT_EQ(v.Orientations(TOrientToolForm::kFigurePlane1).TiltText, T("Normal", toCapital) + " 1");
    EXPECT_EQ(v.Orientations(TOrientToolForm::kFigureAngle).AngleText2, T("Normal", toCapital) + " 2");
    // The angle's figure shows the angle alone, the planes' no angle of two planes.
    EXPECT_EQ(v.Orientations(TOrientToolForm::kFigureAngle).TiltVisible(), 0);
    EXPECT_EQ(v.Orientations(TOrientToolForm::kFigurePlane1).AngleVisible(), 0);
    tarvik_testing::Press(t, QStringLiteral("OKBtn"));
  });
}

}  // namespace
}  // namespace tarvik::ui
