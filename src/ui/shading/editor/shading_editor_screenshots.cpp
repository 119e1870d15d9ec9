// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <QAction>
#include <QTabWidget>

#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/screenshot_table.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_ml_form.h"

namespace tarvik::ui {

namespace {

// The demo's sheds in the editor as the near shadings open it.
bool ShadingEditorScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TPerspectiveForm::CameraTransitionMs() = 0;
  TPerspectiveForm form(nullptr, QStringLiteral("GlobalShadingScene"));
  form.PrepareScene(scene, PerspectiveOptionsAll);
  form.resize(1280, 720);
  form.show();
  form.UpdateUI();
  return ScreenshotGrab(form, aFile);
}

// The tools page: the sun's position (a midsummer morning) and the day's animation panels open, the top view.
bool ShadingEditorToolsScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TPerspectiveForm::CameraTransitionMs() = 0;
  TPerspectiveForm::Clock() = [] { return TDate{26, 6, 21, 10, 0, 0}; };
  TPerspectiveForm form(nullptr, QStringLiteral("GlobalShadingScene"));
  form.PrepareScene(scene, PerspectiveOptionsAll);
  form.resize(1280, 720);
  form.show();
  form.Action("EditSunPositionAction")->trigger();
  form.Action("ShadingAnimationAction")->trigger();
  form.Action("TopViewAction")->trigger();
  const bool grabbed = ScreenshotGrab(form, aFile);
  TPerspectiveForm::Clock() = {};
  return grabbed;
}

// The module layout's view of the demo's sheds with their modules, at the size the layout editor gives it.
bool ModuleLayoutViewScreenshot(TScreenshotEnv& /*aEnv*/, const QString& aFile) {
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TPerspectiveForm::CameraTransitionMs() = 0;
  TPerspectiveMLForm form(nullptr);
  form.resize(582, 504);
  form.ExecuteMDI(scene, {});
  if (!form.Action("ShowModulesAction")->isChecked()) form.Action("ShowModulesAction")->trigger();
  return ScreenshotGrab(form, aFile);
}

}  // namespace

void AddShadingEditorScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("shading_editor"), ShadingEditorScreenshot});
  bTable.push_back({QStringLiteral("shading_editor_tools"), ShadingEditorToolsScreenshot});
  bTable.push_back({QStringLiteral("module_layout_view"), ModuleLayoutViewScreenshot});
}

}  // namespace tarvik::ui
