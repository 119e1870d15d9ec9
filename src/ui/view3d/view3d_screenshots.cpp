// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <QImage>
#include <QPainter>

#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/orientation_aids.h"
#include "ui/shell/screenshot_table.h"
#include "ui/view3d/scene_picture.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// The demo's sheds with the sun of a winter morning, their shadows, the sun's label, the cardinal directions and
// the compass, as the 3D view shows them; drawn without a window, so that it needs no display.
bool View3DScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TShdScene scene;
  BuildDemoShedsScene(scene);
  constexpr int w = 1280, h = 720;
  TGLShdScene probe;
  probe.FollowObjects = false;
  probe.Build(&scene);
  TScenePictureView v = DefaultScenePictureView(scene, probe, w, h);
  v.SunHeight = 20 * 0.01745329;
  v.SunAzimuth = -35 * 0.01745329;
  TShdScenePictureRenderer& r = ScenePictureRenderer();
  const TBitmap b = r.RenderBitmap(scene, w, h, 96, &v);
  if (b.Empty()) return false;
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) std::copy_n(b.Row(y), 3 * w, img.scanLine(y));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  TViewCamera c = v.Camera;
  c.Width = w;
  c.Height = h;
  auto label = [&](TVector3f aPoint, const QString& aText, QColor aColor, int aSize, bool aBold) {
    float x = 0, y = 0;
    if (!LabelScreenPlace(c, aPoint, x, y)) return;
    QFont f("Arial", aSize);
    f.setBold(aBold);
    p.setFont(f);
    p.setPen(aColor);
    p.drawText(QPointF(x, y + aSize), aText);
  };
  const TVector3f sun = SceneSunDirection(v.SunHeight, v.SunAzimuth, scene.SgnLatProjet());
  label({sun.x * 1e6f, sun.y * 1e6f, sun.z * 1e6f}, QString::fromStdString(T("Sun", toCapital)), Qt::red, 10, false);
  for (const TCardinalLabel& l : CardinalLabels(scene.SgnLatProjet(), false))
    label(l.Point, QString::fromStdString(T(l.Key, toCapital)), QColor(128, 128, 128), 11, false);
  // The compass: its own camera looking at the north arrow, in a 150 x 150 corner.
  TViewCamera cc;
  CompassCamera(TViewType::viewPerspective, cc.Position, cc.Up);
  cc.Target = {0, 0, 0};
  cc.Orthogonal = true;
  cc.SceneScale = TViewCamera::kOrthoBaseHeight / 12;  // the arrow's 6 units in half the sprite
  cc.Width = cc.Height = 150;
  QPolygonF arrow;
  for (const TVector3f& q : CompassNorthArrow()) {
    const TVector3f s = cc.WorldToScreen({q.x, -q.y * scene.SgnLatProjet(), q.z});
    arrow << QPointF(50 + s.x, 50 + 150 - s.y);
  }
  p.setPen(QPen(QColor(191, 191, 191), 3));
  p.drawPolyline(arrow);
  p.setFont(QFont("Arial", 14, QFont::Bold));
  p.drawText(arrow.boundingRect().adjusted(-20, -30, 20, 0), Qt::AlignHCenter | Qt::AlignTop,
             QString::fromStdString(T("Nord_Char")));
  p.end();
  return img.save(aFile);
}

}  // namespace

void AddView3DScreenshots(TScreenshotTable& bTable) { bTable.push_back({"view3d", View3DScreenshot}); }

}  // namespace tarvik::ui
