// The scene-wide widths of sheds, the modules' orientation the scene suggests, the row of sheds that stands for all
// fields, the pitch of a pitch-list entry and the text of the trackers' diffuse reference.
#include <gtest/gtest.h>

#include <cmath>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TShdShedField& AddReferencesShed(TShdScene& scene, double length, double width, double pitch, int n) {
  auto s = std::make_unique<TShdShedField>();
  s->NTablesInArray = int16_t(n);
  s->LongShed = length;
  s->LargShed = width;
  s->PitchNS = pitch;
  s->ConstruitObjet3D();
  return static_cast<TShdShedField&>(scene.AddObject(std::move(s)));
}

TEST(SceneReferences, WidthsOfShedsAndBottomCell) {
  TShdScene scene;
  EXPECT_EQ(scene.ShedWidthOld(nullptr), 0.0) << "no field, no division";
  AddReferencesShed(scene, 10, 2, 5, 3);  // 60 m2
  AddReferencesShed(scene, 10, 4, 8, 1);  // 40 m2
  // Area-weighted: (2 x 60 + 4 x 40) / 100.
  EXPECT_NEAR(scene.ShedWidthOld(nullptr), 2.8, 1e-9);
  EXPECT_NEAR(scene.ShedWidthOld(scene.ObjectsList.Field(2)), 4.0, 1e-9);
  // Without a variant (no array, no module) the bottom cell's mean is 0, never a division by zero.
  scene.BottomCellWidthAver = 7;
  scene.SetBottomCellAver();
  EXPECT_EQ(scene.BottomCellWidthAver, 0.0);
  EXPECT_TRUE(std::isfinite(scene.ShedsWidthAver));
}

TEST(SceneReferences, ModuleOrientationByArea) {
  TShdScene scene;
  EXPECT_EQ(scene.GuessModuleOrient(), moPortrait) << "no field";
  TShdShedField& a = AddReferencesShed(scene, 10, 2, 5, 3);
  TShdShedField& b = AddReferencesShed(scene, 10, 2, 5, 2);
  a.ModuleOrient = moPortrait;
  b.ModuleOrient = moLandScape;
  EXPECT_EQ(scene.GuessModuleOrient(), moPortrait);
  a.NTablesInArray = 2;
  EXPECT_EQ(scene.GuessModuleOrient(), moLandScape) << "equal areas: landscape";
}

TEST(SceneReferences, RowOfShedsStandingForAll) {
  TShdScene scene;
  EXPECT_EQ(scene.GetShedsRefField(), nullptr);
  TShdShedField& first = AddReferencesShed(scene, 10, 2, 5, 3);
  TShdShedField& second = AddReferencesShed(scene, 20, 2.05, 5.08, 2);
  EXPECT_EQ(scene.GetShedsRefField(), &first);
  second.Cadre[3] = first.Cadre[3] + 0.06;  // another upper band
  EXPECT_EQ(scene.GetShedsRefField(), nullptr);
  second.Cadre[3] = first.Cadre[3] + 0.04;
  EXPECT_EQ(scene.GetShedsRefField(), &first);
  second.PitchNS = 5.2;
  EXPECT_EQ(scene.GetShedsRefField(), nullptr);
}

TEST(SceneReferences, PitchOfAnEntryAndDiffuseReference) {
  struct Case {
    double rear, front, pitch;
  };
  for (const Case& c : {Case{6, 5, 5}, Case{0, 5, 5}, Case{6, 0, 6}, Case{0, 0, 0}}) {
    TPitchData e;
    e.PitchRear = c.rear;
    e.PitchFront = c.front;
    EXPECT_EQ(TShdScene::EntryPitch(e), c.pitch) << c.rear << " " << c.front;
  }
  EXPECT_EQ(TShdScene::TrackerDiffuseShadingDescription(0), T("CentralTracker"));
  EXPECT_EQ(TShdScene::TrackerDiffuseShadingDescription(-9999), T("Automatic"));
  EXPECT_EQ(TShdScene::TrackerDiffuseShadingDescription(-1), T("AllTrackers"));
  EXPECT_EQ(TShdScene::TrackerDiffuseShadingDescription(5), T("CustomTracker"));
}

}  // namespace
}  // namespace tarvik
