// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <algorithm>
#include <memory>

#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/measure_tools.h"
#include "shading/tools/move_gizmo.h"
#include "ui/framework/screenshot_table.h"
#include "ui/view3d/view3d_widget.h"
#include "util/core/texts.h"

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

// The sun's course over the demo's sheds at Greensboro (36.1 N, 79.8 W): the yellow band between the solstices, the
// dashed day paths and the hour curves, on a dome one and a half times the sheds' extent.
bool View3DSunPathScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TView3DDemoShot shot;
  const TAABB box = shot.Scene.GetAABBFields();
  const double extent = std::max({box.Max.x - box.Min.x, box.Max.y - box.Min.y, 10.0f});
  shot.View.ShowSunPath(36.1 * 0.01745329, -79.8 * 0.01745329, 1.5 * extent);
  return ScreenshotGrab(shot.View, aFile);
}

// A plane tilted 30 degrees facing 20 degrees west in red, drawn 11 m long over the middle of the sheds: its normal,
// the tilt and azimuth arcs and their construction lines, the arrows named at their tips.
bool View3DOrientationsScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TView3DDemoShot shot;
  TGLOrientationsTool& d = shot.View.Orientations();
  TGLOrientationsTool::SetColor(d.TiltColors, kAllOTItems, {0.9f, 0.1f, 0.1f, 0.6f});
  TGLOrientationsTool::SetColor(d.AzimuthColors, kAllOTItems, {0.1f, 0.2f, 0.9f, 0.6f});
  d.TiltText = T("Tilt");
  d.AzimuthText = T("Azimuth");
  d.Update(30 * 0.01745329, 20 * 0.01745329, 0, 1);
  const TAABB box = shot.Scene.GetAABBFields();
  TMatrix4d m = IdentityMatrix4d();
  m[0] = m[5] = m[10] = 11;
  m[12] = 0.5 * (box.Min.x + box.Max.x);
  m[13] = 0.5 * (box.Min.y + box.Max.y);
  m[14] = box.Max.z;
  shot.View.ShowOrientations(true, m);
  return ScreenshotGrab(shot.View, aFile);
}

}  // namespace

void AddView3DScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({"view3d", View3DScreenshot});
  // The same picture under the name the scene's documentation uses.
  bTable.push_back({"scene_view", View3DScreenshot});
  bTable.push_back({"view3d_tools", View3DToolsScreenshot});
  bTable.push_back({"view3d_sun_path", View3DSunPathScreenshot});
  bTable.push_back({"view3d_orientations", View3DOrientationsScreenshot});
}

}  // namespace tarvik::ui
