// The 3D view's tools as a user meets them: events reach the tools through the view's dispatcher, the handles are
// found by the view's own pick pass, the scene changes and the editor's history takes it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>

#include "shading/elementary/elem_object.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/object_draw_tool.h"
#include "shading/tools/rotate_gizmo.h"
#include "shading/tools/shading_history.h"
#include "ui/view3d/view3d_widget.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// A view of 400 x 300 pixels looking down on the scene at aPixelsPerMetre, centred on (cx, cy).
void View3DToolsTopView(TView3DWidget& w, float cx, float cy, double aPixelsPerMetre) {
  w.resize(400, 300);
  w.show();
  QApplication::processEvents();
  TViewCamera& c = w.View().Camera;
  c.Orthogonal = true;
  c.Position = {cx, cy, 50};
  c.Target = {cx, cy, 0};
  c.Up = {0, 1, 0};
  c.Width = w.width();
  c.Height = w.height();
  c.SceneScale = aPixelsPerMetre * TViewCamera::kOrthoBaseHeight / c.Height;
}

QPoint View3DToolsPixel(TView3DWidget& w, TVector3f p) {
  const TViewCamera& c = w.View().Camera;
  const TVector3f s = c.WorldToScreen(p);
  return QPoint(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(c.Height - s.y)));
}

void View3DToolsDrag(TView3DWidget& w, QPoint aTo, Qt::KeyboardModifiers aMods) {
  QMouseEvent e(QEvent::MouseMove, QPointF(aTo), w.mapToGlobal(QPointF(aTo)), Qt::NoButton, Qt::LeftButton, aMods);
  QApplication::sendEvent(&w, &e);
}

// A box at aAt selected in a view from above (see View3DToolsTopView), a gizmo of the kind G on it.
struct View3DToolsBoxView {
  TShdScene Scene;
  TShdObject* Box = nullptr;
  std::unique_ptr<TView3DWidget> View;  // made once the application is
  View3DToolsBoxView(TVector3f aAt, float cx, float cy) {
    tarvik_testing::EnsureUiApp();
    auto b = std::make_unique<TShdElemObject>(&Scene);
    b->SetKind(oeParallelepipede);
    b->DOrigine.SetP(aAt);
    Box = &Scene.AddObject(std::move(b));
    View = std::make_unique<TView3DWidget>();
    View->SetScene(&Scene);
    View3DToolsTopView(*View, cx, cy, 6);
    View->Nodes().SelectObject(Box, 0);
  }
  template <class G>
  G* AddGizmo(int aPlace) {
    auto* g = View->Tools().Add(std::make_unique<G>(&View->ToolViewer(), &View->Tooltip()), aPlace);
    g->Visible = true;
    g->Update(&View->Nodes().SelectedObjects());
    return g;
  }
};

TEST(View3DTools, ShiftDragOnTheXArrowSnapsTheOriginAndUndoRestoresIt) {
  View3DToolsBoxView v({2.27f, 1, 0}, 5, 1);
  TView3DWidget& w = *v.View;
  TShdObject* box = v.Box;
  auto* gizmo = v.AddGizmo<TGL3DMoveGizmo>(0);
  // The editor's side: a step at the start of a move, the values after at its end.
  TShadingHistory history;
  history.Scene = &w.Nodes();
  history.NewStep();
  AddListener(gizmo->OnMoveStart, TListener::Make(&history, &history, [&](void*) {
                TShadingHistoryStep& s = history.NewStep();
                for (TGLShdObject* n : w.Nodes().SelectedObjects()) s.StoreObjectParams(n->ParentObject());
              }));
  AddListener(gizmo->OnMoveEnd, TListener::Make(&history, &gizmo, [&](void*) {
                for (TGLShdObject* n : w.Nodes().SelectedObjects())
                  history.CurrentStep()->ObjectParamsModified(n->ParentObject());
              }));
  // On the arrow's head, six gizmo units along X.
  const QPoint on = View3DToolsPixel(w, {2.27f + 6 * float(gizmo->Scale()), 1, 0});
  QTest::mouseMove(&w, on);
  EXPECT_EQ(gizmo->SelectedElement(), TGL3DMoveGizmo::geXArrow);
  EXPECT_TRUE(w.Tooltip().Visible());
  QTest::mousePress(&w, Qt::LeftButton, {}, on);
  ASSERT_TRUE(gizmo->Dragging());
  const QPoint to = on + QPoint(40, 25);
  View3DToolsDrag(w, to, Qt::ShiftModifier);
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::ShiftModifier, to);
  const double x = box->DOrigine.X;
  EXPECT_NEAR(x, 2.27 + 40 / 6.0, 0.1);
  EXPECT_NEAR(x * 10, std::nearbyint(x * 10), 1e-6);
  EXPECT_DOUBLE_EQ(box->DOrigine.Y, 1.0);
  // The press went to the gizmo: the camera did not turn and the selection stayed.
  EXPECT_EQ(w.Nodes().NSelectedObjects(), 1);
  EXPECT_FLOAT_EQ(w.View().Camera.Position.z, 50.0f);
  history.Undo();
  EXPECT_NEAR(box->DOrigine.X, 2.27, 1e-6);
}

TEST(View3DTools, ABoxDrawnWithTheMouse) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  TView3DWidget w;
  w.SetScene(&scene);
  View3DToolsTopView(w, 3.5f, 3, 30);
  auto* tool = w.Tools().Add(std::make_unique<TGLObjectDrawTool>(&w.ToolViewer(), &w.Tooltip()));
  auto o = std::make_unique<TShdElemObject>();
  o->SetKind(oeParallelepipede);
  TShdElemObject* box = o.get();
  tool->Init(&scene, std::move(o), nullptr);
  const QPoint a = View3DToolsPixel(w, {5, 5, 0}), b = View3DToolsPixel(w, {2, 1, 0});
  QTest::mouseMove(&w, a);
  QTest::mouseClick(&w, Qt::LeftButton, {}, a);
  QTest::mouseMove(&w, b);
  QTest::mouseClick(&w, Qt::LeftButton, {}, b);
  ASSERT_EQ(scene.ObjectsList.Count(), 1);
  EXPECT_NEAR(box->DOrigine.X, 2, 0.04);
  EXPECT_NEAR(box->DOrigine.Y, 1, 0.04);
  EXPECT_NEAR(box->Param[1], 3, 0.04);
  EXPECT_NEAR(box->Param[2], 4, 0.04);
  EXPECT_EQ(tool->DrawStep(), 3);
  EXPECT_NE(w.Nodes().GetObjFromParent(box), nullptr);
  // A right click throws it away.
  QTest::mouseClick(&w, Qt::RightButton, {}, b);
  EXPECT_EQ(scene.ObjectsList.Count(), 0);
}

TEST(View3DTools, ShiftTurnsOfTheRingGoByFiveDegrees) {
  View3DToolsBoxView v({0, 0, 0}, 0, 0);
  TView3DWidget& w = *v.View;
  TShdObject* box = v.Box;
  auto* ring = v.AddGizmo<TGL3DRotateGizmo>(1);
  // Pressed on the ring's top; the angle is counted from where the press lands.
  const QPoint on = View3DToolsPixel(w, {0, 10 * float(ring->Scale()), 0});
  TVector4f rs, rv;
  ScreenPointToRay(w.View().Camera, on.x(), on.y(), rs, rv);
  const double a0 = std::atan2(rs.y, rs.x);
  const auto turned = [&](double aDeg) {  // clockwise seen from above, 20 m from the centre
    const double a = a0 - aDeg * M_PI / 180;
    return View3DToolsPixel(w, {float(20 * std::cos(a)), float(20 * std::sin(a)), 0});
  };
  QTest::mouseMove(&w, on);
  ASSERT_TRUE(ring->HasSelectedElement());
  QTest::mousePress(&w, Qt::LeftButton, {}, on);
  ASSERT_TRUE(ring->Dragging());
  View3DToolsDrag(w, turned(4), Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(box->DAzimut, 0.0);
  View3DToolsDrag(w, turned(-7), Qt::ShiftModifier);
  EXPECT_NEAR(box->DAzimut, -5 * 0.01745329, 1e-9);
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::ShiftModifier, turned(-7));
  EXPECT_FALSE(ring->Dragging());
}

// A held Shift+Left moves the selection 0.1 m a repeat towards the screen's left (-X in this top view, +Y up), as one
// move for the editor, whatever releases the platform puts between the repeats.
TEST(View3DTools, AHeldArrowKeyIsOneMove) {
  View3DToolsBoxView v({0, 0, 0}, 0, 0);
  TView3DWidget& w = *v.View;
  TShdObject* box = v.Box;
  auto* gizmo = v.AddGizmo<TGL3DMoveGizmo>(0);
  int starts = 0, ends = 0;
  AddListener(gizmo->OnMoveStart, TListener::Make(&starts, &starts, [&](void*) { ++starts; }));
  AddListener(gizmo->OnMoveEnd, TListener::Make(&ends, &ends, [&](void*) { ++ends; }));
  const auto key = [&w](QEvent::Type aType, bool aRepeat) {
    QKeyEvent e(aType, Qt::Key_Left, Qt::ShiftModifier, QString(), aRepeat);
    QApplication::sendEvent(&w, &e);
  };
  key(QEvent::KeyPress, false);
  for (int repeat = 0; repeat < 2; ++repeat) {
    key(QEvent::KeyRelease, true);
    key(QEvent::KeyPress, true);
  }
  key(QEvent::KeyRelease, false);
  EXPECT_NEAR(box->DOrigine.X, -0.3, 1e-9);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}

// Handles drawn over everything keep their colours in a frame with the sun's shadows: the shadows' passes neither
// light nor darken them through the objects behind.
TEST(View3DTools, TheGizmoKeepsItsColoursOverAShadedScene) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TView3DWidget w;
  w.resize(640, 480);
  w.show();
  QApplication::processEvents();
  w.SetScene(&scene);
  ASSERT_TRUE(w.Shadows().Active);
  TGLShdObject* first = w.Nodes().GetObjFromParent(scene.ObjectsList.ShdObject(1));
  w.Nodes().SelectObject(first, 0);
  auto* gizmo = w.Tools().Add(std::make_unique<TGL3DMoveGizmo>(&w.ToolViewer(), &w.Tooltip()), 0);
  gizmo->Visible = true;
  gizmo->Update(&w.Nodes().SelectedObjects());
  const TVector3f g = gizmo->Position();
  const float s = float(gizmo->Scale());
  const QImage shown = w.grab().toImage();
  // The Z arrow's head, blue (0, 0, 1), and the Y arrow's, (0.5, 1, 0), beside the scene's axes drawn over them.
  const QColor z = shown.pixelColor(View3DToolsPixel(w, {g.x + 0.5f * s, g.y, g.z + 7 * s}));
  EXPECT_LT(z.red(), 30) << z.name().toStdString();
  EXPECT_LT(z.green(), 30) << z.name().toStdString();
  EXPECT_GT(z.blue(), 225) << z.name().toStdString();
  const QColor y = shown.pixelColor(View3DToolsPixel(w, {g.x + 0.5f * s, g.y + 7 * s, g.z}));
  EXPECT_NEAR(y.red(), 128, 12) << y.name().toStdString();
  EXPECT_GT(y.green(), 240) << y.name().toStdString();
  EXPECT_LT(y.blue(), 20) << y.name().toStdString();
}

// The box is as wide as its texts drawn in the tooltip's font, whatever the application's own font is.
TEST(View3DTools, TheTooltipBoxFitsItsDrawnCaptions) {
  tarvik_testing::EnsureUiApp();
  const QFont appFont = QApplication::font();
  for (const int points : {6, 20}) {
    QApplication::setFont(QFont(appFont.family(), points));
    TView3DWidget w;
    w.resize(800, 300);
    w.Tooltip().AddRow("Left button", "drag to move the selected objects along the arrow");
    w.Tooltip().AddRow("", "W = 1234.56 m, H = 7.89 m");
    w.Tooltip().Update(10, 10);
    const TTooltipLayout l = w.TooltipLayout();
    const QFontMetrics regular(TView3DWidget::TooltipFont(false));
    const int longest = regular.horizontalAdvance("drag to move the selected objects along the arrow");
    bool seen = false;
    for (const TTooltipText& t : l.Texts) {
      if (t.Text.rfind("drag", 0) != 0) continue;
      seen = true;
      EXPECT_EQ(l.Right - t.X - longest, TGLTooltip::kTitleCaptionPadding + TGLTooltip::kPadding) << points << " pt";
    }
    EXPECT_TRUE(seen);
  }
  QApplication::setFont(appFont);
}

// The orientation figure's texts are 12 pixels on screen and grow with the line scale of a picture.
TEST(View3DTools, OrientationTextsFollowTheLineScale) {
  tarvik_testing::EnsureUiApp();
  const QFont base(QApplication::font().family(), 30);
  const QFont onScreen = TView3DWidget::OrientationLabelFont(base);
  EXPECT_EQ(onScreen.pixelSize(), 12);
  EXPECT_TRUE(onScreen.bold());
  TGLLineScaleScope scale(368);  // 4 times the screen's
  EXPECT_EQ(TView3DWidget::OrientationLabelFont(base).pixelSize(), 48);
}

}  // namespace
}  // namespace tarvik::ui
