// The 3D view's window as a user meets it: clicks on objects select them with the shift states, the pointer over
// an object highlights it. On the tests' platform windows have no OpenGL context: the view draws and picks without
// a window, as it would on any machine whose windows cannot draw, and shows its frames as pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <thread>

#include "shading/objects/shd_object.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "ui/view3d/view3d_widget.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using shading_test::Plate;

TEST(View3DWidget, ClicksSelectWithTheShiftStates) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  TShdObject* a = &scene.AddObject(Plate(-20, -5, -10, 5, 0));
  TShdObject* b = &scene.AddObject(Plate(10, -5, 20, 5, 0));
  TView3DWidget w;
  w.resize(400, 300);
  w.show();
  QApplication::processEvents();
  w.SetScene(&scene);
  TViewCamera& c = w.View().Camera;
  c.Orthogonal = true;
  c.Position = {0, 0, 50};
  c.Target = {0, 0, 0};
  c.Up = {0, 1, 0};
  c.SceneScale = 2;
  c.Width = w.width();
  c.Height = w.height();
  auto at = [&c](float x, float y) {
    const TVector3f s = c.WorldToScreen({x, y, 0});
    return QPoint(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(c.Height - s.y)));
  };
  int changes = 0;
  w.OnSelectionChanged = [&changes] { ++changes; };
  TGLShdScene& n = w.Nodes();
  QTest::mouseClick(&w, Qt::LeftButton, {}, at(-15, 0));
  ASSERT_EQ(n.NSelectedObjects(), 1);
  EXPECT_EQ(n.SelectedObjects()[0]->ParentObject(), a);
  // The scene asks the view it is open in.
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  QTest::mouseClick(&w, Qt::LeftButton, Qt::ShiftModifier, at(15, 0));
  ASSERT_EQ(n.NSelectedObjects(), 2);
  EXPECT_EQ(n.SelectedObjects()[1]->ParentObject(), b);
  QTest::mouseClick(&w, Qt::LeftButton, Qt::ControlModifier, at(-15, 0));
  ASSERT_EQ(n.NSelectedObjects(), 1);
  EXPECT_EQ(n.SelectedObjects()[0]->ParentObject(), b);
  QTest::mouseClick(&w, Qt::LeftButton, Qt::ShiftModifier, at(15, 0));  // already selected: nothing changes
  EXPECT_EQ(n.NSelectedObjects(), 1);
  QTest::mouseClick(&w, Qt::LeftButton, {}, at(0, 0));  // between the plates: nothing
  EXPECT_EQ(n.NSelectedObjects(), 0);
  EXPECT_EQ(changes, 4);
  // The pointer over a plate highlights it, over nothing clears the highlight.
  QTest::mouseMove(&w, at(14, 1));
  ASSERT_NE(n.HighlightedObject(), nullptr);
  EXPECT_EQ(n.HighlightedObject()->ParentObject(), b);
  QTest::mouseMove(&w, at(0, 1));
  EXPECT_EQ(n.HighlightedObject(), nullptr);
  // Its frame on the screen: the highlighted plate yellow.
  QTest::mouseMove(&w, at(14, 1));
  EXPECT_FALSE(w.HasWindowContext());
  const QImage shown = w.grab().toImage();
  const QColor p = shown.pixelColor(at(15, 3));  // off the X axis drawn along y = 0
  EXPECT_GT(p.red(), 200) << p.name().toStdString();
  EXPECT_GT(p.green(), 200) << p.name().toStdString();
  EXPECT_LT(p.blue(), 60);
}

// The view closed, or showing another scene, leaves its former scene no view to ask.
TEST(View3DWidget, TheSceneAsksOnlyTheOpenView) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene, other;
  TShdObject* a = &scene.AddObject(Plate(-20, -5, -10, 5, 0));
  auto w = std::make_unique<TView3DWidget>();
  w->SetScene(&scene);
  w->Nodes().SelectObject(a, 0);
  EXPECT_TRUE(a->IsSelected());
  w->SetScene(&other);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(other.fSceneObjects, static_cast<TShdSceneView*>(&w->Nodes()));
  w->SetScene(&scene);
  w->Nodes().SelectObject(a, 0);
  w.reset();
  EXPECT_EQ(scene.fSceneObjects, nullptr);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(scene.NSelectedFields(), 0);
}

TEST(View3DWidget, DragTurnsAndWheelZooms) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  scene.AddObject(Plate(-10, -10, 10, 10, 0));
  TView3DWidget w;
  w.resize(400, 300);
  w.show();
  QApplication::processEvents();
  w.SetScene(&scene);
  TViewCamera& c = w.View().Camera;
  auto dist = [&c] {
    const double dx = c.Position.x - c.Target.x, dy = c.Position.y - c.Target.y, dz = c.Position.z - c.Target.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  const double r0 = dist();
  const TVector3f p0 = c.Position, t0 = c.Target;
  QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(200, 150));
  QTest::mouseMove(&w, QPoint(260, 150));
  QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(260, 150));
  // Turned about the target: the same distance and target, another place, and no selection from the drag.
  EXPECT_NEAR(dist(), r0, 1e-3 * r0);
  EXPECT_FLOAT_EQ(c.Target.x, t0.x);
  EXPECT_GT(std::fabs(c.Position.x - p0.x) + std::fabs(c.Position.y - p0.y), 1.0f);
  EXPECT_EQ(w.Nodes().NSelectedObjects(), 0);
  const double s0 = c.SceneScale;
  QWheelEvent wheel(QPointF(200, 150), w.mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &wheel);
  EXPECT_NEAR(c.SceneScale, s0 * std::pow(1.0015, 120), 1e-9 * s0);
}

TEST(View3DWidget, SnapshotLentToTheSceneForAPrint) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  scene.AddObject(Plate(-10, -10, 10, 10, 0));
  TView3DWidget w;
  w.resize(400, 300);
  w.SetScene(&scene);
  {
    TScenePrintSnapshot lent(w, scene, 200, 100, 184);
    ASSERT_TRUE(lent.Taken());
    ASSERT_NE(scene.BitmapToPrint, nullptr);
    const TBitmap printed = scene.ReportPicture(300, 150, 600);
    EXPECT_EQ(printed.Width, 200);  // the snapshot, not a picture drawn again at the report's size
    EXPECT_EQ(printed.Height, 100);
  }
  EXPECT_EQ(scene.BitmapToPrint, nullptr);
  TView3DWidget empty;
  EXPECT_TRUE(empty.Snapshot(200, 100, 96).Empty());
}

// Direct drawing hung on the view's scene runs first, after the grids and last of a drawn frame; a pick runs none.
TEST(View3DWidget, TheFrameHooksRunInTheirOrder) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  scene.AddObject(Plate(-10, -10, 10, 10, 0));
  TView3DWidget w;
  w.resize(400, 300);
  w.SetScene(&scene);
  std::string ran;
  w.Module().GLBeginRender = [&ran] { ran += "b"; };
  w.Module().GridsRenderer = [&ran] { ran += "g"; };
  w.Module().GLEndRender = [&ran] { ran += "e"; };
  (void)w.grab();
  EXPECT_EQ(ran, "bge");
  ran.clear();
  (void)w.PickObjectAt(200, 150, true);
  EXPECT_EQ(ran, "");
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// A sun animation computed on a worker: the step reaches the view, which builds its nodes again on its own thread.
TEST(View3DWidget, AnAnimationStepOnAWorkerRefreshesTheViewOnItsThread) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  TShdObject* plate = &scene.AddObject(Plate(0, 0, 5, 2, 0));
  TView3DWidget view;
  view.SetScene(&scene);
  TGLShdObject* node = view.Nodes().GetObjFromParent(plate);
  ASSERT_NE(node, nullptr);
  node->ClearChanged();
  std::thread worker([&scene] { scene.NotifyAnimationStep(0.5, "12:00"); });
  worker.join();
  EXPECT_FALSE(node->Changed());  // nothing of the view touched on the worker
  QTRY_VERIFY(node->Changed());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The view's pixel of a scene point, y from the top.
QPoint View3DPixelOf(TView3DWidget& aView, TVector3f aWorld) {
  TViewCamera c = aView.View().Camera;
  c.Width = aView.width();
  c.Height = aView.height();
  const TVector3f p = c.WorldToScreen(aWorld);
  return QPoint(static_cast<int>(p.x), static_cast<int>(c.Height - p.y));
}

TEST(View3DWidget, SunPathAndOrientationFiguresDrawnWhileShownAndNeverPicked) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  scene.AddObject(Plate(-10, -10, 10, 10, 0));
  TView3DWidget w;
  w.resize(400, 300);
  w.SetScene(&scene);
  // A vertical red normal 10 m long at the origin, over the plate.
  TGLOrientationsTool& d = w.Orientations();
  d.SetTiltVisible(OTItem(otiArrow));
  d.SetAzimuthVisible(0);
  TGLOrientationsTool::SetColor(d.TiltColors, OTItem(otiArrow), {1, 0, 0, 1});
  d.Update(0, 0, 0, 1);
  TMatrix4d m = IdentityMatrix4d();
  m[0] = m[5] = m[10] = 10;
  const QPoint mid = View3DPixelOf(w, {0, 0, 5});
  const PPickEntry before = w.PickObjectAt(mid.x(), mid.y(), false);
  const QRgb plain = w.grab().toImage().pixel(mid);
  EXPECT_NE(plain, qRgb(255, 0, 0));
  w.ShowOrientations(true, m);
  EXPECT_EQ(w.grab().toImage().pixel(mid), qRgb(255, 0, 0));
  EXPECT_EQ(w.PickObjectAt(mid.x(), mid.y(), false), before);
  // The normal's name hangs below its anchor, 1.2 times the normal up, in its text colour.
  d.SetTiltVisible(OTItem(otiArrow) | OTItem(otiArrowText));
  d.TiltText = "Normal";
  TGLOrientationsTool::SetColor(d.TiltColors, OTItem(otiArrowText), {0, 0, 1, 1});
  w.ShowOrientations(true, m);
  const QImage named = w.grab().toImage();
  const QPoint tip = View3DPixelOf(w, {0, 0, 12});
  int blue = 0;
  for (int y = tip.y(); y < tip.y() + 25; ++y)
    for (int x = tip.x() - 40; x < tip.x() + 40; ++x)
      if (named.rect().contains(x, y)) {
        const QColor c = named.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 80 && c.green() < 80) ++blue;
      }
  EXPECT_GT(blue, 20);
  w.ShowOrientations(false);
  EXPECT_EQ(w.grab().toImage().pixel(mid), plain);

  const QImage bare = w.grab().toImage();
  w.ShowSunPath(45 * M_PI / 180, 0, 60);
  ASSERT_NE(w.SunPath(), nullptr);
  // Seen from the view's camera inside the dome, the band lies over much of the window: there the light ground and
  // sky lose a tenth of their blue to the yellow; hidden, the picture is as before.
  const QImage tinted = w.grab().toImage();
  int yellowed = 0;
  for (int y = 0; y < bare.height(); ++y)
    for (int x = 0; x < bare.width(); ++x) {
      const QColor b = bare.pixelColor(x, y), t = tinted.pixelColor(x, y);
      if (b.blue() > 150 && t.blue() <= b.blue() * 0.92 && t.red() >= b.red() - 3) ++yellowed;
    }
  EXPECT_GT(yellowed, bare.width() * bare.height() / 10);
  // Shown in building coordinates, the dome turns with the building's frame at the next frame.
  scene.DisplayedCoordReference = refBuilding;
  scene.RefAzimOffset = 40 * M_PI / 180;
  const QImage turned = w.grab().toImage();
  EXPECT_DOUBLE_EQ(w.SunPath()->AzimOffset, 40 * M_PI / 180);
  EXPECT_NEAR(w.SunPath()->Curves()[0].Turns.back().second, -40 * M_PI / 180 / 0.01745329, 1e-9);
  EXPECT_NE(turned, tinted);
  scene.DisplayedCoordReference = refGeographical;
  EXPECT_EQ(w.grab().toImage(), tinted);
  w.HideSunPath();
  EXPECT_EQ(w.grab().toImage(), bare);
}

}  // namespace
}  // namespace tarvik::ui
