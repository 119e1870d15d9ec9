/*
 * Turns a demo variant into a finished module layout by running the real steps in sequence:
 * wiring, plane tilt, shading scene, tables, string attribution. Each step reads what the one
 * before left in the variant, so the order matters. Nothing is rolled back when a later step
 * fails.
 */
#include "ui/modulelayout/ml_demo_sheds.h"

#include <memory>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/demo_array.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"

namespace tarvik::ui {

bool PutDemoShedsLayout(TVCalcul& bVariant) {
  constexpr double kDeg = 0.017453292519943295;
  TMainArray* a = bVariant.GetMainArray();
  if (a == nullptr || a->NSubArrays() < 1 || !bVariant.fLegacyEnIncidente || !bVariant.fLegacyEnIncidente->PlanCapteurs)
    return false;
  // Set before the wiring update, so that it runs on the new string and inverter counts.
  a->SubArray(1)->NStringCh = 8;
  a->SubArray(1)->NInverter = 8;
  UpdateDemoArrayWiring(bVariant);
  TPlanCapteurs& pc = *bVariant.fLegacyEnIncidente->PlanCapteurs;
  // Angles are in radians: 25 degrees is about 0.436.
  pc.InclPlR = pc.InclPlMulti[1] = 25 * kDeg;
  auto* scene = dynamic_cast<TShdScene*>(bVariant.CreateShdScene());
  if (scene == nullptr) return false;
  BuildDemoShedsScene(*scene);
  for (TShdField* f : scene->ObjectsList.Fields()) SetDemoShedsModuleGaps(*f);
  scene->RAZNewObj();
  if (!bVariant.ModuleLayout) bVariant.ModuleLayout = std::make_unique<TModuleLayout>(&bVariant);
  TModuleLayout& layout = *bVariant.ModuleLayout;
  TMLShdSceneLink link(*scene);
  // A warning counts as a refusal here, as it does for the attribution below.
  if (link.UpDateMLTablesFromShdScene(layout, "Demo").HasErrorOrWarning()) return false;
  return layout.SetStringsAttributions().HasNoErrorOrWarning();
}

}  // namespace tarvik::ui
