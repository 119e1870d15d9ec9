// The thin objects window as the user works in it: opened from the 3D editor's Tools menu, entries typed, the sun
// dragged across the cross-section. Figures worked out by hand for a 20 mm object: seen from under it at 30 m, the
// shade reaches 30 x tan(4.625 mrad) + 0.01 m either side (297.5 mm in all) and its integral along the cells is the
// object's width (20 mm). A shade narrower than a 156 mm cell lies whole in the cell at some point of the sun's
// crossing: that cell's average loss is then 20 / 156 = 12.8 %.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "plot/engine/plot_axis.h"
#include "plot/shading/thin_object_plot.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/plot_form.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/objects/object_dialogs.h"
#include "ui/shading/objects/thin_objects_form.h"
#include "ui_test_app.h"
#include "util/core/texts.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

// The number a value label shows before its unit.
double ThinShown(const TThinObjectsForm& aForm, const char* aLabel) {
  const auto* l = aForm.findChild<QLabel*>(QString::fromLatin1(aLabel));
  if (l == nullptr) return NAN;
  bool ok = false;
  const double v = l->text().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
  return ok ? v : NAN;
}

QLineEdit* ThinEditOf(TThinObjectsForm& aForm, const char* aName) {
  return aForm.findChild<QLineEdit*>(QString::fromLatin1(aName));
}

struct ThinObjectsWindow : ::testing::Test {
  std::unique_ptr<TThinObjectsForm> Form;
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Form = std::make_unique<TThinObjectsForm>(nullptr);
    tarvik_testing::ReadBackAfterTyping(*Form, 5);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    Paint();
  }
  // The pictures drawn at their size now, as the screen shows them.
  void Paint() {
    Form->ThinView()->grab();
    Form->LossView()->grab();
  }
  QPoint SunPixel() {
    const TThinObjectPlot& p = Form->ThinPlot();
    return {p.AxeX->ValPixS(p.Model.SunXCenter, false), p.AxeY->ValPixS(p.Model.SunHeight, false)};
  }
  void Drag(QPoint aFrom, QPoint aTo) {
    QWidget* v = Form->ThinView();
    QTest::mousePress(v, Qt::LeftButton, {}, aFrom);
    QMouseEvent move(QEvent::MouseMove, QPointF(aTo), v->mapToGlobal(QPointF(aTo)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::LeftButton, {}, aTo);
  }
};

// Opening computes the sweep once and shows the five values; they agree with the hand figures.
TEST_F(ThinObjectsWindow, OpeningShowsTheShadeAgainstHandFigures) {
  EXPECT_EQ(Form->HelpScreen(), kThinObjectsHelpTopic);
  EXPECT_NEAR(ThinShown(*Form, "ShadeWidthVLabel"), 2000.0 * (30.0 * std::tan(0.00462512185) + 0.01), 1.0);
  EXPECT_NEAR(ThinShown(*Form, "ShadeIntegralVLabel"), 20.0, 1.0);
  // The object hides 9.2 % of the sun seen from under it; the profile's points straddle that centre.
  EXPECT_NEAR(ThinShown(*Form, "IntensityVLabel"), 9.2, 1.0);
  const double half = ThinShown(*Form, "HalfWidthVLabel");
  EXPECT_GT(half, 0.0);
  EXPECT_LT(half, ThinShown(*Form, "ShadeWidthVLabel"));
  // The shade spills over the cell: less than the whole width on it.
  EXPECT_GT(ThinShown(*Form, "ShdOneCellVLabel"), 0.0);
  EXPECT_LT(ThinShown(*Form, "ShdOneCellVLabel"), 100.0 * 20.0 / 156.0);
  EXPECT_NEAR(ThinShown(*Form, "ShdOneCellVLabel"), Form->CellMaxLoss(), 0.05);
  // The value's panel keeps its information colour inside the program's thin light grey frame.
  auto* panel = Form->findChild<QWidget*>(QStringLiteral("ShdCellPanel"));
  ASSERT_NE(panel, nullptr);
  const QImage drawn = panel->grab().toImage();
  EXPECT_EQ(drawn.pixel(0, 0) & 0xFFFFFF, 0xEFEFEFu);
  EXPECT_EQ(drawn.pixel(drawn.width() - 1, drawn.height() / 2) & 0xFFFFFF, 0xEFEFEFu);
  EXPECT_EQ(drawn.pixel(3, drawn.height() / 2) & 0xFFFFFF, 0xDEE8F8u);
}

// The curve titled "left cell" is the cell on the left: it is shaded once the sun has passed overhead to the
// right (angles above 90 degrees), the right cell before.
TEST_F(ThinObjectsWindow, LeftAndRightCellCurvesAreTheirOwnCells) {
  const TShdLossCellPlot& p = Form->LossPlot();
  auto shadedAfterNoon = [&p](int aChannel) {
    double before = 0, after = 0;
    for (int i = 0; i < p.NPlotVal[aChannel]; ++i) (p.XPl[aChannel][i] > 90 ? after : before) += p.YPl[aChannel][i];
    return after > before;
  };
  ASSERT_EQ(p.NPlotVal[TShdLossCellPlot::kLeftChannel], 40);
  EXPECT_TRUE(shadedAfterNoon(TShdLossCellPlot::kLeftChannel));
  EXPECT_FALSE(shadedAfterNoon(TShdLossCellPlot::kRightChannel));
  EXPECT_EQ(p.TitC[TShdLossCellPlot::kLeftChannel], T("ThinObjLeftCell"));
  // The three titles go down a line each from 12 mm above the bottom margin.
  EXPECT_DOUBLE_EQ(p.TextTitC.Y + 3 * p.TitCDY, p.MargeY + 12);
}

// A press away from the sun starts no drag and a move changes nothing. Dragged to the left, the sun throws the
// shade to the right; the cells' sweep is not run again, so the loss on one cell stays.
TEST_F(ThinObjectsWindow, DraggingTheSunMovesTheShadeButNotTheCellLoss) {
  const QPoint sun = SunPixel();
  const double oneCell = ThinShown(*Form, "ShdOneCellVLabel");
  const double leftEnd = Form->ThinPlot().LimShadeXL;
  Drag(sun + QPoint(40, 40), sun + QPoint(-60, 40));
  EXPECT_EQ(Form->ThinPlot().Model.SunXCenter, 0.0);
  EXPECT_FALSE(Form->SunDragged());

  Drag(sun, sun + QPoint(-60, 0));
  const TThinObjectShade& m = Form->ThinPlot().Model;
  EXPECT_LT(m.SunXCenter, 0.0);
  EXPECT_GT(m.GroundXCenter(), 0.0);
  EXPECT_LT(m.SunAngle(), M_PI / 2);
  EXPECT_GT(Form->ThinPlot().LimShadeXL, leftEnd);
  EXPECT_FALSE(Form->SunDragged());
  EXPECT_TRUE(Form->ThinPlot().MouseLines.empty());
  EXPECT_DOUBLE_EQ(ThinShown(*Form, "ShdOneCellVLabel"), oneCell);
}

// At 5 m the distance falls below 30 % of the cross-section's height: the sun comes down with its top, and the
// sweep runs again: the shade, narrower than a cell now, lies whole on it at some point.
TEST_F(ThinObjectsWindow, DistanceLoweredReframesAndRecomputesTheCellLoss) {
  // The scale's arrow raises the cross-section's top one step, the sun with it (30 m stays within 30 % of it).
  const double first = Form->ThinPlot().AxeY->ValUp;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->findChild<TScaleUpDown*>(QStringLiteral("ScaleYUpDown"))->Next()));
  const double top = Form->ThinPlot().AxeY->ValUp;
  EXPECT_GT(top, first);
  EXPECT_EQ(Form->ThinPlot().Model.SunHeight, top);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(ThinEditOf(*Form, "DistanceEdit"), QStringLiteral("5")));
  QTRY_COMPARE(Form->ThinPlot().Model.ObjectHeight, 5.0);
  const double now = Form->ThinPlot().AxeY->ValUp;
  EXPECT_LT(now, top);
  EXPECT_GE(now, 5.0 / 0.3);
  EXPECT_EQ(Form->ThinPlot().Model.SunHeight, now);
  EXPECT_NEAR(ThinShown(*Form, "ShdOneCellVLabel"), 100.0 * 20.0 / 156.0, 0.5);
  // The up-down of the width steps it by 10 mm.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("ObjectWidthUpDownUp")));
  QTRY_COMPARE(Form->ThinPlot().Model.ObjectWidth, 0.03);
  EXPECT_NEAR(ThinShown(*Form, "ShadeIntegralVLabel"), 30.0, 1.5);
}

// A width, a distance or a cell of 0: no shade; an object lying on the cells hiding the whole sun over its width
// (and the frame kept, not shrunk to nothing); no cells' curves. The pictures still draw and nothing shows NaN.
TEST_F(ThinObjectsWindow, WidthDistanceOrCellZero) {
  struct Case {
    const char* Edit;
    double Intensity, OneCell;  // -1: not checked
  };
  const Case cases[] = {{"ObjectWidthEdit", 0.0, 0.0}, {"DistanceEdit", 100.0, -1}, {"CellSizeEdit", -1, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Edit);
    Form = std::make_unique<TThinObjectsForm>(nullptr);
    tarvik_testing::ReadBackAfterTyping(*Form, 5);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    const double top = Form->ThinPlot().AxeY->ValUp;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(ThinEditOf(*Form, c.Edit), QStringLiteral("0")));
    QTest::qWait(20);
    Paint();
    for (const char* l : {"ShadeWidthVLabel", "HalfWidthVLabel", "IntensityVLabel", "ShadeIntegralVLabel",
                          "ShdOneCellVLabel"})
      EXPECT_TRUE(std::isfinite(ThinShown(*Form, l))) << l;
    if (c.Intensity >= 0) {
      EXPECT_DOUBLE_EQ(ThinShown(*Form, "IntensityVLabel"), c.Intensity);
    }
    if (c.OneCell >= 0) {
      EXPECT_DOUBLE_EQ(ThinShown(*Form, "ShdOneCellVLabel"), c.OneCell);
    }
    EXPECT_EQ(Form->ThinPlot().AxeY->ValUp, top);
  }
}

// The editor's Tools menu opens the window over the scene and the scene is left as it was.
TEST(ThinObjectsFromEditor, ToolsMenuOpensTheWindowAndLeavesTheScene) {
  tarvik_testing::EnsureUiApp();
  RegisterObjectDialogs();
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TPerspectiveForm::CameraTransitionMs() = 0;
  TPerspectiveForm form(nullptr, QStringLiteral("GlobalShadingScene"));
  form.PrepareScene(scene, PerspectiveOptionsAll);
  form.resize(1280, 720);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  QAction* action = form.Action("EditThinObjectsAction");
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  bool seen = false;
  std::function<void()> step = [&] {
    auto* w = dynamic_cast<TThinObjectsForm*>(QApplication::activeModalWidget());
    if (w == nullptr || !w->FormReady() || !w->isActiveWindow()) {
      if (w != nullptr) w->activateWindow();
      QTimer::singleShot(10, &form, step);
      return;
    }
    seen = true;
    EXPECT_GT(ThinShown(*w, "ShdOneCellVLabel"), 0.0);
    tarvik_testing::Press(*w, QStringLiteral("CloseBtn"));
  };
  QTimer::singleShot(10, &form, step);
  action->trigger();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(form.Modified());
}

}  // namespace
}  // namespace tarvik::ui
