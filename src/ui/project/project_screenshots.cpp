// The project folder's windows in the screenshot table: the dashboard and the orientation dialog on each main field
// type, all over the demo project; the results windows' rows come from ui/results.
#include <functional>

#include "project/orientation/coll_plane.h"
#include "plot/solar/sheds_drawing.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "project/project/project.h"
#include "ui/project/orientation_form.h"
#include "ui/project/project_settings_form.h"
#include "ui/site/optimise_param_form.h"

namespace tarvik::ui {

namespace {

// The orientation dialog on the demo variant's plane, first turned into another field type (the demo is not saved).
TScreenshotDraw OrientationOf(std::function<void(TPlanCapteurs&)> aShape,
                              std::function<void(TOrientationForm&)> aShown = {}) {
  return [aShape = std::move(aShape), aShown = std::move(aShown)](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || env.Variant() == nullptr) return false;
    TVCalcul& v = *env.Variant();
    TPlanCapteurs* plane = v.GetPlanCapteurs();
    if (plane == nullptr) return false;
    if (aShape) aShape(*plane);
    TOrientationForm dlg(&env.Main, kOrientCallVariant, &v, *plane);
    if (aShown) aShown(dlg);
    return ScreenshotGrab(dlg, file);
  };
}

void ShapeRows(TPlanCapteurs& bPlane, TFieldType aKind, double aPitch, double aWidth) {
  ChangeFieldType(bPlane, aKind);
  bPlane.Pitch = aPitch;
  bPlane.LargCapt = aWidth;
  bPlane.LargHaut = bPlane.LargBas = 0;
}

}  // namespace

void AddProjectScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("project"), [](TScreenshotEnv& env, const QString& file) {
                      return env.OpenDemo() && ScreenshotGrab(env.Main, file);
                    }});
  bTable.push_back({QStringLiteral("project_settings"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr || env.Variant()->Projet == nullptr) return false;
                      TSettingsForm dlg(&env.Main, *env.Variant()->Projet);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("plane"), OrientationOf({})});
  bTable.push_back({QStringLiteral("orientation"), OrientationOf({})});
  bTable.push_back({QStringLiteral("orientation_seasonal"),
                    OrientationOf([](TPlanCapteurs& p) { ChangeFieldType(p, ftSeasonalTilt); })});
  bTable.push_back({QStringLiteral("orientation_sheds"), OrientationOf([](TPlanCapteurs& p) {
                      ShapeRows(p, ftSheds, 5, 2);
                      p.InclPlR = 25 * 0.01745329;
                    })});
  bTable.push_back({QStringLiteral("orientation_tracker"), OrientationOf([](TPlanCapteurs& p) {
                      ShapeRows(p, ftUnlimTracking, 5, 2);
                      p.SetBacktracking(true);
                    },
                    // A low sun in the west: the rows turn back.
                    [](TOrientationForm& d) { d.TrackersDrawing().SunProfile = 20 * 0.01745329; })});
  bTable.push_back({QStringLiteral("orientation_two_axis"),
                    OrientationOf([](TPlanCapteurs& p) { ChangeFieldType(p, ftTrackTwoAxis); })});
  bTable.push_back({QStringLiteral("orientation_multi"),
                    OrientationOf([](TPlanCapteurs& p) { ChangeFieldType(p, ftMultiOrient); })});
  bTable.push_back({QStringLiteral("orientation_vertical_axis"),
                    OrientationOf([](TPlanCapteurs& p) { ChangeFieldType(p, ftTrackVertAxis); })});
  // The plane dialog of the windows that show irradiance on a plane: the demo's plane and its site's albedo.
  bTable.push_back({QStringLiteral("plane_orientation"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      const TPlanCapteurs* p = env.Variant()->GetPlanCapteurs();
                      TPlanCapteursForm dlg(&env.Main);
                      dlg.TiltPlane = p->InclPlR;
                      dlg.AzimPlane = p->AzPlR;
                      dlg.Albedo = 0.2;
                      return ScreenshotGrab(dlg, file);
                    }});
  AddResultsScreenshots(bTable);
}

}  // namespace tarvik::ui
