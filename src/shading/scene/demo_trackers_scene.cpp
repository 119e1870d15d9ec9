/*
 * Builds three tracker fields that differ only in name, west edge and pitch, and can install them
 * as a variant's scene. The variant's plane is switched to backtracking first, and its
 * backtracking parameters are set from the scene last, once the fields exist.
 */
#include "shading/scene/demo_trackers_scene.h"

#include <memory>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

void BuildDemoTrackersScene(TShdScene& bScene) {
  constexpr double kDeg = 0.017453292519943295;
  struct TFieldDef {
    const char* Name;
    double X, Pitch;
  };
  // West edges: 0; 0 + 9 x 5 + 6 = 51; 51 + 9 x 5 + 5.5 = 101.5.
  const TFieldDef defs[] = {{"Trackers West", 0.0, 5.0}, {"Trackers Middle", 51.0, 5.0}, {"Trackers East", 101.5, 6.0}};
  for (const TFieldDef& d : defs) {
    auto t = std::make_unique<TShdTrackerField>(&bScene);
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    // Called before the explicit values below, so that defaults cannot replace them.
    t->SetDefaultValues();
    t->Comment = d.Name;
    t->NTablesInArray = 10;
    t->LongShed = 2;
    t->LargShed = 20;
    t->Cadre = {0, 0, 0, 0};
    t->PitchEW = d.Pitch;
    t->DOrigine = TPoint3D(d.X, 0, 0);
    // A temporary plane for each field carries the pitch, width and limits of ±60 degrees (about
    // ±1.047 rad) to the field's own tracking plane, so the third field gets 6 m and the others 5
    // m.
    TPlanCapteurs plane;
    plane.FieldType = ftTrackHorizNSAxis;
    plane.Pitch = d.Pitch;
    plane.LargCapt = 2;
    plane.LargHaut = plane.LargBas = 0;
    plane.InclMin = -60 * kDeg;
    plane.InclMax = 60 * kDeg;
    t->BackTracking_TransferTo_PlanSuiv(&plane, true);
    t->ConstruitObjet3D();
    bScene.AddObject(std::move(t));
  }
}

TShdScene* PutDemoTrackersScene(TVCalcul& bVariant) {
  TPlanCapteurs* plane = bVariant.GetPlanCapteurs();
  if (plane == nullptr) return nullptr;
  plane->FieldType = ftTrackHorizNSAxis;
  plane->SetBacktracking(true);
  plane->BTNoTrackers = {0, -1, -1};
  auto* scene = dynamic_cast<TShdScene*>(bVariant.CreateShdScene());
  if (scene == nullptr) return nullptr;
  BuildDemoTrackersScene(*scene);
  scene->RAZNewObj();
  scene->SetBackTrackingParams(*plane);
  return scene;
}

}  // namespace tarvik
