// The near-shading scene described: the summary's runs (nothing to describe, no field, the fields by kind with the
// number of their rectangles or tables, the obstacles numbered after them, the simulation's shading mode) and the
// technical description's blocks by option bit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "project/orientation/coll_plane.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_description.h"
#include "shading/shading_fixtures.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// The shipped texts for these tests only: other tests rely on the bare keys of a program without texts.
struct TSceneDescriptionTexts {
  bool Loaded = !GlobalTexts;
  TSceneDescriptionTexts() {
    if (Loaded) {
      GlobalTexts = std::make_unique<TTexts>();
      EXPECT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
    }
  }
  ~TSceneDescriptionTexts() {
    if (Loaded) GlobalTexts.reset();
  }
};

bool HasRun(const std::vector<TSceneSummaryRun>& p, const std::string& aText, uint32_t aColor) {
  for (const TSceneSummaryRun& x : p)
    if (x.Text == aText && x.Color == aColor) return true;
  return false;
}

std::unique_ptr<TShdShedField> Rows(const char* aName, int aRows) {
  auto rows = std::make_unique<TShdShedField>();
  rows->Comment = aName;
  rows->NTablesInArray = static_cast<int16_t>(aRows);
  rows->LongShed = 20.0;
  rows->LargShed = 2.0;
  rows->Cadre = {0.0, 0.0, 0.0, 0.0};
  rows->DInclin = 25 * M_PI / 180;
  rows->PitchNS = 5.0;
  rows->ConstruitObjet3D();
  return rows;
}

TEST(SceneDescription, NothingToDescribe) {
  TSceneDescriptionTexts texts;
  TShdScene empty;
  const auto a = ShdSceneSummary(empty);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_TRUE(a[0].Bold);
  EXPECT_EQ(a[0].Size, 10);
  EXPECT_EQ(a[1].Text, T("NoShadingSceneDefined"));
  TShdScene obstacles;
  obstacles.AddObject(shading_test::Box({0, 0, 0}, {2, 2, 3}));
  const auto b = ShdSceneSummary(obstacles);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].Text, "no PV field defined in the shading scene");
  EXPECT_EQ(b[1].Color, 0x0080FFu);  // orange
}

TEST(SceneDescription, FieldsByKindThenTheObstaclesAndTheMode) {
  TSceneDescriptionTexts texts;
  TShdScene s;
  s.AddObject(Rows("Front rows", 3));
  auto one = std::make_unique<TShdRectField>();
  one->Comment = "Carport";
  s.AddObject(std::move(one));
  auto three = std::make_unique<TShdRectField>();
  three->Comment = "Roof";
  three->SetRectangles(3);
  s.AddObject(std::move(three));
  auto tree = shading_test::Box({-5, 30, 0}, {-3, 32, 8});
  tree->Comment = "Tree";
  s.AddObject(std::move(tree));
  s.SetSimulShadings(true, false);
  const auto p = ShdSceneSummary(s);
  constexpr uint32_t kBlue = 0xFF0000, kBlack = 0x000000, kMaroon = 0x000080;
  EXPECT_TRUE(HasRun(p, "3 PV fields defined", kMaroon));
  EXPECT_TRUE(HasRun(p, "Field 1: 3 sheds", kBlue));
  EXPECT_TRUE(HasRun(p, "Field 2: rectangle", kBlue));
  EXPECT_TRUE(HasRun(p, "Field 3: 3 rectangles", kBlue));
  EXPECT_TRUE(HasRun(p, "Obstacle 1", kBlack));
  EXPECT_TRUE(HasRun(p, "Tree", kBlack));
  // 3 rows of 20 m x 2 m: 120 m2, 40 m2 a shed.
  const std::string text = SceneSummaryText(p, 30);
  EXPECT_NE(text.find("shed area = 40"), std::string::npos) << text;
  EXPECT_NE(text.find("linear shadings (irradiance deficit)"), std::string::npos) << text;
  // Label cells are padded to the label column.
  EXPECT_NE(text.find(std::string("Obstacle 1") + std::string(20, ' ') + "Tree"), std::string::npos) << text;
}

TEST(SceneDescription, TechnicalDescriptionByOptionBits) {
  TShdScene s;
  s.AddObject(Rows("Front rows", 3));
  s.AddObject(shading_test::Box({-5, 30, 0}, {-3, 32, 8}));
  s.FindOrientInFields(true);
  EXPECT_EQ(ShdSceneDisplayStr(s, 0), "");
  EXPECT_EQ(ShdSceneDisplayStr(s, 1 << 9), "") << "one orientation: no list of the fields' orientations";
  const std::string counts = ShdSceneDisplayStr(s, 1 << 0);
  EXPECT_NE(counts.find(", Count = 2, NFields = 1, NTables = 3, NObstacles = 1\r\n"), std::string::npos) << counts;
  const std::string orient = ShdSceneDisplayStr(s, 1 << 8);
  EXPECT_NE(orient.find("NOrient_Shd = 1\r\n"), std::string::npos) << orient;
  EXPECT_NE(orient.find("OrientTilt =25.0"), std::string::npos) << orient;
  // What the variant's side (the module layout's log) reads through the scene's interface.
  EXPECT_EQ(static_cast<const TVariantScene&>(s).SceneDisplayStr(1 << 8), orient);
  const std::string list = ShdSceneDisplayStr(s, 1 << 16);
  EXPECT_NE(list.find("NFields    = 1\r\nNObstacles = 1\r\n"), std::string::npos) << list;
  const std::string modes = ShdSceneDisplayStr(s, 1 << 3);
  EXPECT_NE(modes.find("Tables calculées: CheckTablesOmbrage =  False"), std::string::npos) << modes;
}

TEST(SceneDescription, TheFirstTableTheFieldsOrientationsAndTheTrackerAxes) {
  constexpr double kDeg = M_PI / 180;
  TShdScene s;
  auto front = Rows("Front rows", 3);
  front->NModInHeight = 2;
  front->NModInLength = 10;
  s.AddObject(std::move(front));
  auto back = Rows("Back rows on the slope", 2);
  back->DAzimut = -10 * kDeg;
  back->BaseSlope = 5 * kDeg;
  back->ConstruitObjet3D();
  s.AddObject(std::move(back));
  const std::string table = ShdSceneDisplayStr(s, 1 << 1);
  EXPECT_EQ(table, "Table \"Front rows\": lShdTableField parameters:\r\n, LargShed = 2.00, LongShed = 20.00 m\r\n"
                   ", NModHeight = 2, NModWidth = 10\r\n");
  const std::string fields = ShdSceneDisplayStr(s, 1 << 4);
  EXPECT_EQ(fields.rfind("Fields's orientations (Spread = False)\r\nNoField =  1, Front rows     , DInclin=25.0, "
                         "DAzimut=   0.0, BaseSlope = 0.0\r\nNoField =  2, Back rows on th, DInclin=25.0, "
                         "DAzimut= -10.0, BaseSlope = 5.0, PlaneTilt=",
                         0),
            0u)
      << fields;
  EXPECT_EQ(fields.find("PlaneTilt"), fields.rfind("PlaneTilt")) << "the plane only for the sloped base";
  EXPECT_EQ(ShdSceneDisplayStr(s, 1 << 7), "") << "no tracker";

  // Trackers of one N-S axis: the first one's axes, and the one asked for after it.
  TShdScene t;
  for (const double azim : {15.0, -20.0}) {
    auto f = std::make_unique<TShdTrackerField>();
    f->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    f->SetDefaultValues();
    f->DAzimut = azim * kDeg;
    f->PlanSuiv->AzimAxe = azim * kDeg;
    f->ConstruitObjet3D();
    t.AddObject(std::move(f));
  }
  const std::string axes = ShdSceneDisplayStr(t, 1 << 7, 2);
  EXPECT_EQ(axes.rfind("Axis orientations\r\nTracker(1).DInclin =", 0), 0u) << axes;
  EXPECT_NE(axes.find("Tracker(1).DAzimut = 15.0, PlanSuiv.AzimAxe = 15.0, EnIncid.AzimAxe  =  n/a\r\n"),
            std::string::npos)
      << axes;
  EXPECT_NE(axes.find("Other Tracker #2\r\nTracker(2).DAzimut =-20.0, PlanSuiv.AzimAxe =-20.0"), std::string::npos)
      << axes;
  EXPECT_EQ(ShdSceneDisplayStr(t, 1 << 7, 1).find("Other Tracker"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
