// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <QImage>
#include <QPainter>

#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/shell/screenshot_table.h"
#include "ui/view3d/scene_picture.h"
#include "ui/view3d/view_labels.h"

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
  v.SunHeight = 28 * 0.01745329;
  v.SunAzimuth = -40 * 0.01745329;
  TShdScenePictureRenderer& r = ScenePictureRenderer();
  const TBitmap b = r.RenderBitmap(scene, w, h, 96, &v);
  if (b.Empty()) return false;
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) std::copy_n(b.Row(y), 3 * w, img.scanLine(y));
  QPainter p(&img);
  PaintViewLabels(p, v, scene.SgnLatProjet(), false, true);
  p.end();
  return img.save(aFile);
}

}  // namespace

void AddView3DScreenshots(TScreenshotTable& bTable) { bTable.push_back({"view3d", View3DScreenshot}); }

}  // namespace tarvik::ui
