// The zones tool as a user meets it in the 3D view: clicks reach it through the view's dispatcher and the scene's
// zones change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/dispatched_tools.h"
#include "shading/tools/fields_zone_tool.h"
#include "ui/view3d/view3d_widget.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

QPoint View3DZonePixel(TView3DWidget& w, TVector3f p) {
  const TViewCamera& c = w.View().Camera;
  const TVector3f s = c.WorldToScreen(p);
  return QPoint(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(c.Height - s.y)));
}

TEST(View3DZoneTool, PolygonZoneClosedAtTwoCornersIsDroppedAtThreeKept) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  TView3DWidget w;
  w.SetScene(&scene);
  w.resize(400, 300);
  w.show();
  QApplication::processEvents();
  TViewCamera& c = w.View().Camera;
  c.Orthogonal = true;
  c.Position = {5, 5, 50};
  c.Target = {5, 5, 0};
  c.Up = {0, 1, 0};
  c.Width = w.width();
  c.Height = w.height();
  c.SceneScale = 10 * TViewCamera::kOrthoBaseHeight / c.Height;  // 10 pixels a metre
  TFieldsZoneTool& tool = AddDispatchedTool<TFieldsZoneTool>(w.Tools(), &w.ToolViewer(), 0, &scene);
  int deleted = 0, added = 0;
  tool.OnZoneDeleted.push_back([&](TFieldsZoneTool&) { ++deleted; });
  tool.OnZoneAdded.push_back([&](TFieldsZoneTool&) { ++added; });
  const TVector3f corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  for (int n : {2, 3}) {
    TShdZone& z = scene.AddZone(0);
    tool.SetupZones(z.Num);
    tool.StartDraw();
    for (int i = 0; i < n; ++i) {
      const QPoint at = View3DZonePixel(w, corners[i]);
      QTest::mouseMove(&w, at);
      QTest::mouseClick(&w, Qt::LeftButton, {}, at);
    }
    const QPoint last = View3DZonePixel(w, {0, 10, 0});
    QTest::mouseMove(&w, last);
    QTest::mouseClick(&w, Qt::RightButton, {}, last);
  }
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(added, 1);
  ASSERT_EQ(scene.Zones.size(), 1u);
  ASSERT_EQ(scene.Zones[0]->Poly.size(), 3u);
  EXPECT_NEAR(scene.Zones[0]->Poly[1].x, 10, 0.15);
  EXPECT_NEAR(scene.Zones[0]->Poly[2].y, 10, 0.15);
}

// The window around the view: it hears the keys the view's tools leave.
class TView3DZoneHost final : public QWidget {
 public:
  TView3DZoneHost() {
    auto* l = new QVBoxLayout(this);
    View = new TView3DWidget(this);
    l->addWidget(View);
  }
  TView3DWidget* View;
  std::vector<int> Keys;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override { Keys.push_back(aEvent->key()); }
};

TEST(View3DZoneTool, EscapeGoesByTheToolToTheWindowThatClosesIt) {
  // The [ESC] row of the zones tool tells that Escape leaves the tool: the tool does not take the key, the window
  // holding the view does, and the zone being drawn is left as it was.
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  TView3DZoneHost host;
  TView3DWidget& w = *host.View;
  w.SetScene(&scene);
  host.resize(400, 300);
  host.show();
  QApplication::processEvents();
  TViewCamera& c = w.View().Camera;
  c.Orthogonal = true;
  c.Position = {5, 5, 50};
  c.Target = {5, 5, 0};
  c.Up = {0, 1, 0};
  c.Width = w.width();
  c.Height = w.height();
  c.SceneScale = 10 * TViewCamera::kOrthoBaseHeight / c.Height;
  TFieldsZoneTool& tool = AddDispatchedTool<TFieldsZoneTool>(w.Tools(), &w.ToolViewer(), 0, &scene);
  TShdZone& z = scene.AddZone(0);
  tool.SetupZones(z.Num);
  tool.StartDraw();
  for (const TVector3f& p : {TVector3f{0, 0, 0}, TVector3f{10, 0, 0}}) {
    const QPoint at = View3DZonePixel(w, p);
    QTest::mouseMove(&w, at);
    QTest::mouseClick(&w, Qt::LeftButton, {}, at);
  }
  const TVertexArray drawn = z.Poly;
  // The zone's node is drawn with the scene.
  ASSERT_EQ(tool.ZoneNodes().size(), 1u);
  w.setFocus();
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(host.Keys, std::vector<int>{Qt::Key_Escape});
  EXPECT_TRUE(tool.Drawing());
  ASSERT_EQ(z.Poly.size(), drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(z.Poly[i].x, drawn[i].x);
    EXPECT_EQ(z.Poly[i].y, drawn[i].y);
  }
  ASSERT_EQ(scene.Zones.size(), 1u);
}

}  // namespace
}  // namespace tarvik::ui
