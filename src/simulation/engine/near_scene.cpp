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
  // The sky and the ground the rows hide, on top of what the horizon hides.
  const double d = scene->FactOmbreDiffus(0, false), a = scene->FactOmbreDiffus(0, true);
  TDiffuseFactors& f = O.Diffuse;
  f.FHrz_ShdDiffus = 1 - (1 - f.FHrz_ShdDiffus) * (1 - d);
  f.FHrz_ShdAlbedo = 1 - (1 - f.FHrz_ShdAlbedo) * (1 - a);
  f.FHrz_Shd_IAMDiffus = 1 - (1 - f.FHrz_Shd_IAMDiffus) * (1 - d);
  f.FHrz_Shd_IAMAlbedo = 1 - (1 - f.FHrz_Shd_IAMAlbedo) * (1 - a);
  fScene = std::move(scene);
  return rec;
}

}  // namespace tarvik
