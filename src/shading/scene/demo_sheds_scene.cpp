#include "shading/scene/demo_sheds_scene.h"

#include <memory>

#include "shading/fields/shed_field.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

namespace {
constexpr double kDemoShedsSceneDeg = 0.01745329;
}  // namespace

// Two lines of 15 modules of 2.008 x 1.002 m in landscape on each row, 2 cm apart along the row and 2.6 cm between
// the two lines, so that they fill the row of 30.40 x 2.03 m exactly (15 x 2.028 - 0.02, 2 x 1.002 + 0.026): a
// layout read back then finds its tables the size of their modules and leaves the rows as they are. A field not
// defined by its modules does not store these gaps, so the field read back takes them again before its tables
// are built.
void SetDemoShedsModuleGaps(TShdField& bRows) {
  bRows.ModSpacingX = 0.02;
  bRows.ModSpacingY = 0.026;
  bRows.ModuleOrient = moLandScape;
}

void BuildDemoShedsScene(TShdScene& bScene) {
  auto rows = std::make_unique<TShdShedField>();
  rows->Comment = "Demo sheds";
  rows->NTablesInArray = 4;
  // One string per line of modules: 241.4 m2 of modules on 246.8 m2 of rows.
  rows->LongShed = 30.4;
  SetDemoShedsModuleGaps(*rows);
  rows->LargShed = 2.03;
  rows->Cadre = {0.0, 0.0, 0.0, 0.0};
  rows->DInclin = 25 * kDemoShedsSceneDeg;
  rows->DAzimut = 0.0;  // toward the equator
  rows->PitchNS = 5.0;
  rows->ConstruitObjet3D();
  bScene.AddObject(std::move(rows));
  bScene.FindOrientInFields(true);
  // The rows' electrical shading comes from the module layout on them (with the linear shading of the beam).
  SetSceneSimulatesModLayout(bScene, true);
}

}  // namespace tarvik
