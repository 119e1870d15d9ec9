// The scene-wide widths of sheds, the modules' orientation the scene suggests, the row of sheds that stands for all
// fields, the pitch of a pitch-list entry and the text of the trackers' diffuse reference.
#include <gtest/gtest.h>

#include <cmath>

#include "project/orientation/coll_plane.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"
#include "util/text/enum_info.h"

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

TEST(SceneReferences, WidthOfATrackerAcrossItsRotation) {
  // A row 12 m long whose plane holds a 2 m collector with bands of 0.1 m and 0.2 m: the kinds turning about an
  // axis along the row are as wide as the collector and its bands, the others as long as the row.
  struct Case {
    TFieldType kind;
    double width;
  };
  const Case cases[] = {{ftTrackHorizAxis, 2.3}, {ftTrackSunShield, 2.3}, {ftTrackFrameNS, 2.3},
                        {ftTrackHorizNSAxis, 12}, {ftTrackTiltedAxis, 12}, {ftTrackVertAxis, 12},
                        {ftTrackTwoAxis, 12}, {ftTrackFrameEW, 12}, {ftUnlimTracking, 0}};
  for (const Case& c : cases) {
    TShdTrackerField t;
    t.PlanSuiv->FieldType = c.kind;
    t.LongShed = 12;
    t.LargShed = 5;
    t.PlanSuiv->LargCapt = 2;
    t.PlanSuiv->LargHaut = 0.1;
    t.PlanSuiv->LargBas = 0.2;
    EXPECT_NEAR(TShdScene().ShedWidthOld(&t), c.width, 1e-12) << EnumCodeStr(c.kind);
  }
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
