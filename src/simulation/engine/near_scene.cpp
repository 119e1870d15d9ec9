// The variant's near-shading scene in a run: read once from the variant's stored block, its factor tables computed
// when the block holds none that are complete, and its diffuse and albedo losses added to the horizon's.
#include <string>

#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/variant_run.h"

namespace tarvik {

tErrorRec TVariantRun::LoadNearScene() {
  tErrorRec rec;
  fScene.reset();
  fSceneDiffus = fSceneAlbedo = 0.0;
  if (O.Variant == nullptr || O.Variant->ShdScene.IsEmpty()) return rec;
  auto scene = std::make_unique<TShdScene>(O.Site != nullptr && O.Site->Latitude < 0 ? -1 : 1);
  rec = scene->ReadFromLines(O.Variant->ShdScene.Lines);
  if (rec.HasFatalError()) return rec;
  rec.Clear();
  if (scene->ObjectsList.NFields() == 0) return rec;
  if (!scene->CheckTablesOmbrage() && !scene->CalculTablesOmbrage()) {
    rec.SetError(efSIM_InitSimulData, {}, "near-shading scene", "its shading factor tables could not be computed");
    return rec;
  }
  fSceneMode = scene->SimulMode();
  // The sky and the ground the rows hide, on top of what the horizon hides (the plane's factors are taken again
  // as the plane turns: these are applied in the hour).
  fSceneDiffus = scene->FactOmbreDiffus(0, false);
  fSceneAlbedo = scene->FactOmbreDiffus(0, true);
  fScene = std::move(scene);
  return rec;
}

}  // namespace tarvik
