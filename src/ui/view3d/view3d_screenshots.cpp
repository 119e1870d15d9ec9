// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <memory>

#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/measure_tools.h"
#include "shading/tools/move_gizmo.h"
#include "ui/shell/screenshot_table.h"
#include "ui/view3d/view3d_widget.h"

namespace tarvik::ui {

namespace {

// The demo's sheds in a view of 1280 x 720 (the view goes before its scene).
struct TView3DDemoShot {
  TShdScene Scene;
  TView3DWidget View;
  TView3DDemoShot() {
    BuildDemoShedsScene(Scene);
    View.resize(1280, 720);
    View.SetScene(&Scene);
  }
};

// The demo's sheds in the 3D view with the sun of a winter afternoon, their shadows, the sun's label, the
// cardinal directions and the compass.
bool View3DScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TView3DDemoShot shot;
  TView3DWidget& view = shot.View;
  view.View().SunHeight = 28 * 0.01745329;
  view.View().SunAzimuth = -40 * 0.01745329;
  return ScreenshotGrab(view, aFile);
}

// The editor's tools on the demo's sheds: the move gizmo on the first shed with the pointer on its X arrow (the arrow
// yellow, the tooltip beside it) and a distance measured along the rows.
bool View3DToolsScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TView3DDemoShot shot;
  TShdScene& scene = shot.Scene;
  TView3DWidget& view = shot.View;
  if (scene.ObjectsList.Count() == 0) return false;
  TGLShdScene& nodes = view.Nodes();
  nodes.SelectObject(scene.ObjectsList.ShdObject(1), 0);
  auto* measure = view.Tools().Add(std::make_unique<TGLMeasureDistanceTool>(&view.ToolViewer(), &view.Tooltip()));
  auto* gizmo = view.Tools().Add(std::make_unique<TGL3DMoveGizmo>(&view.ToolViewer(), &view.Tooltip()), 0);
  gizmo->Visible = true;
  gizmo->Update(&nodes.SelectedObjects());
  const TViewCamera& c = view.View().Camera;
  const auto pixel = [&c](TVector3f w) {
    const TVector3f p = c.WorldToScreen(w);
    return QPoint(int(p.x), int(c.Height - p.y));
  };
  // The measure first, the gizmo hidden from it meanwhile.
  measure->Visible = true;
  gizmo->Enabled = false;
  const TAABB box = scene.ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const QPoint a = pixel({box.Min.x, box.Min.y - 2, 0}), b = pixel({box.Max.x, box.Min.y - 2, 0});
  view.Tools().MouseMove(0, a.x(), a.y());
  view.Tools().MouseDown(TMouseButton::mbLeft, 0, a.x(), a.y());
  view.Tools().MouseMove(0, b.x(), b.y());
  view.Tools().MouseDown(TMouseButton::mbLeft, 0, b.x(), b.y());
  measure->Enabled = false;
  gizmo->Enabled = true;
  const TVector3f g = gizmo->Position();
  const QPoint on = pixel({g.x + 7 * float(gizmo->Scale()), g.y, g.z});
  view.Tools().MouseMove(0, on.x(), on.y());
  return ScreenshotGrab(view, aFile);
}

}  // namespace

void AddView3DScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({"view3d", View3DScreenshot});
  // The same picture under the name the scene's documentation uses.
  bTable.push_back({"scene_view", View3DScreenshot});
  bTable.push_back({"view3d_tools", View3DToolsScreenshot});
}

}  // namespace tarvik::ui
