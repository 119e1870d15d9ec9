// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/screenshot_table.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/session/project_session.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "ui/shading/fields/poly_field_form.h"
#include "ui/shading/fields/rect_field_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui/shading/fields/table_field_form.h"
#include "ui/shading/fields/tracker_field_form.h"
#include "ui/shading/fields/convert_tracker_form.h"
#include "shading/fields/tracker_field.h"

namespace tarvik::ui {

namespace {

// The first field of kind T of the demo variant's sheds scene (the demo is not saved).
template <class T>
T* DemoShedsField(TScreenshotEnv& env) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return nullptr;
  TVCalcul& v = *env.Variant();
  if (!PutDemoShedsLayout(v)) return nullptr;
  auto* scene = dynamic_cast<TShdScene*>(v.Scene());
  if (scene == nullptr) return nullptr;
  for (const auto& o : scene->Objects())
    if (auto* f = dynamic_cast<T*>(o.get())) return f;
  return nullptr;
}

}  // namespace

void AddFieldsScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("sheds_field"), [](TScreenshotEnv& env, const QString& file) {
                      TShdShedField* f = DemoShedsField<TShdShedField>(env);
                      if (f == nullptr) return false;
                      // The rows as a saved project holds them: a kept field, not one just created.
                      f->RAZNewObj();
                      TShedFieldForm dlg(&env.Main, *f);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("rect_field"), [](TScreenshotEnv& env, const QString& file) {
                      // A roof of two rectangles in the demo's scene, defined by the variant's modules.
                      TShdShedField* rows = DemoShedsField<TShdShedField>(env);
                      if (rows == nullptr) return false;
                      TShdRectField f(rows->GetParentObj());
                      f.SetRectangles(2);
                      TRectFieldForm dlg(&env.Main, f);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("poly_field"), [](TScreenshotEnv& env, const QString& file) {
                      // A kept field of five vertices, filled with the variant's modules.
                      TShdShedField* rows = DemoShedsField<TShdShedField>(env);
                      if (rows == nullptr) return false;
                      TShdPolyField f(rows->GetParentObj());
                      for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{12.0, 0.0}, std::pair{12.0, 4.0},
                                          std::pair{6.0, 8.0}, std::pair{0.0, 4.0}})
                        f.Sommets2D.AddXY(x, y);
                      f.PVModSizeStr = rows->PVModSizeStr;
                      f.RAZNewObj();
                      TPolyFieldForm dlg(&env.Main, f);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("table_field"), [](TScreenshotEnv& env, const QString& file) {
                      // A new framed table of the variant's modules, on a sloping base line.
                      TShdShedField* rows = DemoShedsField<TShdShedField>(env);
                      if (rows == nullptr) return false;
                      TShdTableField f(rows->GetParentObj());
                      f.LongShed = 10.0;
                      f.LargShed = 2.0;
                      f.BaseSlope = 0.0872665;
                      f.Cadre = {0.05, 0.05, 0.05, 0.05};
                      TTableFieldForm dlg(&env.Main, f);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("tracker_field"), [](TScreenshotEnv& env, const QString& file) {
                      // A kept row of horizontal N-S trackers in the demo's scene.
                      TShdShedField* rows = DemoShedsField<TShdShedField>(env);
                      if (rows == nullptr) return false;
                      TShdTrackerField f(rows->GetParentObj());
                      f.MutableTrackingPlane()->FieldType = ftTrackHorizNSAxis;
                      f.SetDefaultValues();
                      f.RAZNewObj();
                      TTrackerFieldForm dlg(&env.Main, f);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("tracker_tracking"), [](TScreenshotEnv& env, const QString& file) {
                      // A new row of trackers on a tilted single axis: it opens on its tracking page.
                      TShdShedField* rows = DemoShedsField<TShdShedField>(env);
                      if (rows == nullptr) return false;
                      TShdTrackerField f(rows->GetParentObj());
                      f.MutableTrackingPlane()->FieldType = ftTrackTiltedAxis;
                      f.SetDefaultValues();
                      f.MutableTrackingPlane()->InclAxe = 0.1745329;
                      TTrackerFieldForm dlg(&env.Main, f);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("convert_to_trackers"), [](TScreenshotEnv& env, const QString& file) {
                      // The conversion as it opens, on a template of the demo's scene.
                      TShdShedField* rows = DemoShedsField<TShdShedField>(env);
                      if (rows == nullptr) return false;
                      TShdTrackerField t(rows->GetParentObj());
                      TConvertToTrackerForm dlg(&env.Main);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
