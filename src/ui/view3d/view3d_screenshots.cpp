// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/shell/screenshot_table.h"
#include "ui/view3d/view3d_widget.h"

namespace tarvik::ui {

namespace {

// The demo's sheds in the 3D view with the sun of a winter afternoon, their shadows, the sun's label, the
// cardinal directions and the compass.
bool View3DScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TView3DWidget view;
  view.resize(1280, 720);
  view.SetScene(&scene);
  view.View().SunHeight = 28 * 0.01745329;
  view.View().SunAzimuth = -40 * 0.01745329;
  return ScreenshotGrab(view, aFile);
}

}  // namespace

void AddView3DScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({"view3d", View3DScreenshot});
  // The same picture under the name the scene's documentation uses.
  bTable.push_back({"scene_view", View3DScreenshot});
}

}  // namespace tarvik::ui
