/*
 * Fills a scene with four fixed table fields from a local list of sizes, angles and origins; a
 * second function creates the variant's scene, fills it, then has its orientations identified.
 */
#include "shading/scene/demo_roofs_scene.h"

#include <memory>

#include "project/variant/vcalcul.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

void BuildDemoRoofsScene(TShdScene& bScene) {
  constexpr double kDeg = 0.017453292519943295;
  struct TFieldDef {
    const char* Name;
    double Long, Larg, Tilt, Azim, X, Y;
  };
  const TFieldDef defs[] = {{"Roof East 1", 8, 4, 20.0, -90, 0, 0},
                            {"Roof East 2", 8, 4, 20.5, -90, 0, 10},
                            {"Roof West", 8, 4, 20.0, 90, 12, 0},
                            {"Carport", 10, 5, 10.0, 0, 0, -15}};
  for (const TFieldDef& d : defs) {
    auto t = std::make_unique<TShdTableField>(&bScene);
    t->Comment = d.Name;
    t->LongShed = d.Long;
    t->LargShed = d.Larg;
    t->Cadre = {0, 0, 0, 0};
    // Degrees become radians here: 20.5 gives about 0.358 and -90 about -1.571.
    t->DInclin = d.Tilt * kDeg;
    t->DAzimut = d.Azim * kDeg;
    t->DOrigine = TPoint3D(d.X, d.Y, 0);
    // Comes after size, angles and origin are set, and before the move below, which leaves t
    // empty.
    t->ConstruitObjet3D();
    bScene.AddObject(std::move(t));
  }
}

TShdScene* PutDemoRoofsScene(TVCalcul& bVariant) {
  // Tested before the scene is created, so a variant without a collector plane is left alone.
  if (bVariant.GetPlanCapteurs() == nullptr) return nullptr;
  auto* scene = dynamic_cast<TShdScene*>(bVariant.CreateShdScene());
  if (scene == nullptr) return nullptr;
  BuildDemoRoofsScene(*scene);
  scene->RAZNewObj();
  scene->FindOrientInFields(true);
  scene->RecomputeOrientations(false);
  return scene;
}

}  // namespace tarvik
