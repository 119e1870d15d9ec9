// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo variant's first
// sub-array.
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "ui/array/wire_properties_form.h"
#include "ui/array/wiring_resistance_form.h"
#include "ui/project/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

namespace {

// The wiring of the demo's first sub-array, given lengths so that the figures are not all zero.
TWiringResistance* ArrayShotWiring(TScreenshotEnv& env) {
  if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return nullptr;
  TMainArray* array = env.Main.Session().Variant()->GetMainArray();
  TSubArray* sa = array != nullptr ? array->SubArray(1) : nullptr;
  TWiringResistance* w = sa != nullptr ? SubArrayWiring(*sa) : nullptr;
  if (w == nullptr) return nullptr;
  w->LongString = 30;
  w->LongChamp = 20;
  for (int i = 1; i <= 12; ++i) w->Price[static_cast<size_t>(i)] = 0.4 * i;
  return w;
}

}  // namespace

void AddArrayScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("wire_properties"), [](TScreenshotEnv& env, const QString& file) {
                      TWiringResistance* w = ArrayShotWiring(env);
                      if (w == nullptr) return false;
                      TWirePropertiesForm dlg(&env.Main, *w);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("wiring_resistance"), [](TScreenshotEnv& env, const QString& file) {
                      TWiringResistance* w = ArrayShotWiring(env);
                      if (w == nullptr) return false;
                      TWiringResistanceForm dlg(&env.Main, *env.Main.Session().Variant()->GetMainArray()->SubArray(1),
                                                *w);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
