// The variant's near-shading scene in a run: the run's own copy of the variant's scene (the variant may be shared
// by other runs), its factor tables computed when it holds none that are complete, and its diffuse and albedo
// losses added to the horizon's. A scene whose modes take no linear shading leaves the run unshaded.
#include <string>

#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "util/core/texts.h"

namespace tarvik {

tErrorRec TVariantRun::LoadNearScene(TSimulation& aRun) {
  tErrorRec rec;
  fScene.reset();
  fLayout.reset();
  fSceneHSol = fSceneAzSol = -10;
  fSceneLinear = fSceneModules = fSceneThin = fSceneRecompute = false;
  fSceneSeason = 0;
  fSceneDiffus = fSceneAlbedo = 0.0;
  const auto* held = O.Variant != nullptr ? dynamic_cast<const TShdScene*>(O.Variant->ShdScene.get()) : nullptr;
  if (held == nullptr || !held->SimulUses(TSceneShading::Linear) || held->ObjectsList.NFields() == 0) return rec;
  auto scene = std::make_unique<TShdScene>(O.Site != nullptr && O.Site->Latitude < 0 ? -1 : 1);
  scene->CopyInst(*held);
  scene->SetSgnLat(O.Site != nullptr && O.Site->Latitude < 0 ? -1 : 1);
  // The module strings' stripes follow the bottom cell row of the array's modules.
  scene->SetBottomCellAver();
  // The scene is prepared for the run: its significant objects and the tables of its modes; tables still valid
  // are kept. The copy holds the shapes the scene was built with, objects drawn vertex by vertex among them, which
  // a rebuild from parameters would lose: only a scene flagged for rebuilding is built again (dropping the tables
  // of its former rows).
  const bool rebuild = scene->IsToBeRebuilt();
  const bool fresh = !rebuild && scene->CheckTablesOmbrage(scene->SimulShadings, false);
  TShdTablesRun tables;
  if (!fresh) {
    // The tables are computed anew: the run's progress tells it, in its share of the preparations.
    fInitStage = "ConstruitScene";
    if (aRun.HasHandlers()) {
      const std::string stage = T("CompShdFactTable");
      (void)aRun.CallHandlers(0, 0, stage, {});
      aRun.fChildProgressMessage = stage;
      tables.Progress = [&aRun](double aFrac) { (void)aRun.ChildUpdateProgress(aFrac, {}); };
    }
  }
  const tErrorRec built = scene->ConstruitScene((rebuild ? 1 : 0) | 2 | 4, tables);
  if (!fresh) aRun.fActualProgressFrac += 0.1;
  if (built.ErrCode == ewSHD_TableNotComputed) {
    rec.SetError(efSIM_InitSimulData, {}, "near-shading scene", "its shading factor tables could not be computed");
    return rec;
  }
  const auto holds = [&](tFOCalcul aMode) { return (scene->SimulShadings & ShadingsModeBit(aMode)) != 0; };
  fSceneLinear = true;
  fSceneModules = holds(foModules);
  // Thin objects count as the modes say: a scene may hold some whose loss the user did not take.
  fSceneThin = fSceneModules && holds(foThinObject);
  fSceneRecompute = holds(foCalculSimul) || holds(foModLayout);
  // The sky and the ground the rows hide, on top of what the horizon hides (the plane's factors are taken again
  // as the plane turns: these are applied in the hour).
  // The areas the hourly look-up weighs by, known before the first hour.
  for (int o = 0; o <= 8; ++o) (void)scene->SurfActivePC(o, false);
  fSceneDiffus = scene->FactOmbreDiffus(0, false);
  fSceneAlbedo = scene->FactOmbreDiffus(0, true);
  // Shaded trackers: the variant's own diffuse factors hold the rows' shades at each fixed tracker position (the
  // table of a tracking scene follows the sun, which the sky and the ground do not). The fixed orientations get
  // their scene's shading into those factors too (DiffuseIntegrals): these two stay only for the other kinds (the
  // unlimited rows, the trackers without their own shadings, a horizontal plane), whose factors hold no scene.
  if (O.Variant->IsTrackingShd()) fSceneDiffus = fSceneAlbedo = 0.0;
  fScene = std::move(scene);
  LoadModuleLayout();
  return rec;
}

void TVariantRun::SceneOrientationsToPlane() {
  if (O.Variant == nullptr || O.Plane == nullptr) return;
  auto* scene = dynamic_cast<TShdScene*>(O.Variant->ShdScene.get());
  if (scene == nullptr || !scene->SimulUses(TSceneShading::Linear) || scene->ObjectsList.NFields() == 0) return;
  // The plane simulates the scene's orientations (or its reference tracker), whatever it was given.
  scene->Transfer_To_EnIncidente(*O.Plane);
  if (O.Plane->FieldType < ftTrackHorizNSAxis || O.Plane->FieldType > ftTrackFrameEW) return;
  // The spacings may have changed since the lists were made.
  scene->ObjectsList.ClearPitchLists();
  scene->SetBackTrackingParams(*O.Plane);
}

void TVariantRun::SceneOfTheHour(double aHSolR, double aAzSolR) {
  if (aHSolR == fSceneHSol && aAzSolR == fSceneAzSol) return;
  if (fLayout)
    ShadesOfTheHourOnLayout(aHSolR, aAzSolR);
  else
    fScene->CalculFactOmbrage(aHSolR, aAzSolR);
  fSceneHSol = aHSolR;
  fSceneAzSol = aAzSolR;
}

bool TVariantRun::VariantHasModuleLayout() const {
  return O.Variant != nullptr && O.Variant->ShdScene != nullptr && O.Variant->ModuleLayout &&
         O.Variant->ModuleLayout->NMLTables() > 0;
}

}  // namespace tarvik
