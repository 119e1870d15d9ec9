// The scene-wide widths of sheds, the modules' orientation the scene suggests, the row of sheds that stands for all
// fields, the pitch of a pitch-list entry and the text of the trackers' diffuse reference.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_log_capture.h"
#include "util/core/texts.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"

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

TEST(SceneReferences, BottomCellWeightedByTheSubArraysPower) {
  // Two sub-arrays: 20 modules of 300 W with cells 156 mm high and 10 of 400 W with cells 210 mm high (6 and 4 kW).
  // The power-weighted mean is (0.156 x 6 + 0.210 x 4) / 10 = 0.1776 m; a module of unknown cells, or a sub-array
  // without power, weighs nothing.
  struct Sub {
    const char* model;
    double cell;  // height and width, m; 0: unknown
    double pnom;  // W
    int nSerie;
  };
  struct Case {
    const char* name;
    std::vector<Sub> subs;
    double mean;
  } const cases[] = {
      {"two modules", {{"M156", 0.156, 300, 20}, {"M210", 0.210, 400, 10}}, 0.1776},
      {"second cells unknown", {{"M156", 0.156, 300, 20}, {"M210", 0.0, 400, 10}}, 0.156},
      {"first without power", {{"M156", 0.156, 0, 20}, {"M210", 0.210, 400, 10}}, 0.210},
      {"no cells anywhere", {{"M156", 0.0, 300, 20}}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVCalcul v(std::make_shared<TProjet>(false));
    TMainArray& a = *v.GetMainArray();
    for (size_t i = 0; i < c.subs.size(); ++i) {
      if (int(i) + 1 > a.NSubArrays()) a.AddSubArray(std::make_unique<TSubArray>(&a));
      TSubArray& sa = *a.SubArray(int(i) + 1);
      const Sub& d = c.subs[i];
      sa.NModSerie = d.nSerie;
      sa.NStringCh = 1;
      sa.PVModule = std::make_unique<TPVModule>();
      TPVModule& m = *sa.PVModule;
      m.Commercial = std::make_unique<TCommercial>(&m);
      m.Commercial->Model = d.model;
      // 6 x 10 square cells filling 0.89 of the module; a module of unknown cells has no cell count.
      m.LargApp = 6 * d.cell / 0.94;
      m.LongApp = 10 * d.cell / 0.94;
      if (d.cell == 0.0) m.LargApp = 1.0, m.LongApp = 1.7;
      m.Commercial->Largeur = m.LargApp;
      m.Commercial->Hauteur = m.LongApp;
      m.SubModLayout = slInLength;
      m.NCelS = d.cell > 0.0 ? 60 : 0;
      m.NCelP = 1;
      m.PNom = d.pnom;
      m.CellWidthSpec = m.CellHeightSpec = d.cell;
      m.SetParentObj(&sa);
    }
    auto* scene = dynamic_cast<TShdScene*>(v.CreateShdScene());
    ASSERT_NE(scene, nullptr);
    AddReferencesShed(*scene, 10, 2, 5, 3);
    const shading_test::TDebugModeScope debug(true);
    shading_test::TLogCapture log("bottom_cell");
    scene->BottomCellWidthAver = 7;
    scene->SetBottomCellAver();
    EXPECT_NEAR(scene->BottomCellWidthAver, c.mean, 1e-9);
    EXPECT_NEAR(scene->ShedsWidthAver, 2.0, 1e-9);
    // The developers' trace names the first sub-array's module and its cells, the last cell height looked at and
    // the mean.
    const Sub& first = c.subs.front();
    const Sub& last = c.subs.back();
    const std::string text = log.Text();
    std::vector<std::string> lines = {"PVModule = " + std::string(first.model),
                                      "GuessModuleOrient = moLandScape",
                                      "BottomCellWidthAver = " + ReStr(c.mean * 1000, 0, 1) + " mm, ",
                                      "ShedsWidthAver  = 2.000"};
    if (first.cell > 0)
      lines.push_back("CellSize = " + ReStr(first.cell * 1000, 0, 1) + " x " + ReStr(first.cell * 1000, 0, 1));
    if (last.cell > 0) lines.push_back("lBottomCellWidth = " + ReStr(last.cell, 0, 3));
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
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
