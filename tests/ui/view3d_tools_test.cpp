// The 3D view's tools as a user meets them: events reach the tools through the view's dispatcher, the handles are
// found by the view's own pick pass, the scene changes and the editor's history takes it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>

#include "shading/elementary/elem_object.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/object_draw_tool.h"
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

TEST(View3DTools, ShiftDragOnTheXArrowSnapsTheOriginAndUndoRestoresIt) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  auto b = std::make_unique<TShdElemObject>(&scene);
  b->SetKind(oeParallelepipede);
  b->DOrigine.SetP(2.27, 1, 0);
  TShdObject* box = &scene.AddObject(std::move(b));
  TView3DWidget w;
  w.SetScene(&scene);
  View3DToolsTopView(w, 5, 1, 6);
  w.Nodes().SelectObject(box, 0);
  auto* gizmo = w.Tools().Add(std::make_unique<TGL3DMoveGizmo>(&w.ToolViewer(), &w.Tooltip()), 0);
  gizmo->Visible = true;
  gizmo->Update(&w.Nodes().SelectedObjects());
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

}  // namespace
}  // namespace tarvik::ui
