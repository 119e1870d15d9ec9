// The near-shading scene's report blocks: each under its option, the fields numbered in list order with their
// areas (4 rows of 40 m x 2 m: 320 m2), the first object's orientation, the file line, the picture's slot; and the
// picture's size for a printable width.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_report.h"
#include "shading/shading_fixtures.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

void AddRows(TShdScene& s, const char* aName, double aTiltDeg) {
  auto rows = std::make_unique<TShdShedField>();
  rows->Comment = aName;
  rows->NTablesInArray = 4;
  rows->LongShed = 40.0;
  rows->LargShed = 2.0;
  rows->Cadre = {0.0, 0.0, 0.0, 0.0};
  rows->DInclin = aTiltDeg * M_PI / 180;
  rows->PitchNS = 5.0;
  rows->ConstruitObjet3D();
  s.AddObject(std::move(rows));
}

TEST(SceneReport, BlocksByOptionWithTheFieldsAreas) {
  TShdScene s;
  AddRows(s, "South rows", 25);
  AddRows(s, "North rows", 25);
  s.AddObject(shading_test::Box({-5, 30, 0}, {5, 35, 8}));
  s.Comment = "Barn scene";
  s.NomF = "Barn.SHD";
  s.DateF = TDate{26, 12, 19, 14, 5, 0};
  TReportBlockContent all;
  ShdSceneReportContent(s, ShdScenePrintOptions(), all);
  const TReportBlockContent* file = all.Find("ShdPlaneObjFileNameAndDate");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Title, "Barn scene");
  ASSERT_EQ(file->Lines.size(), 1u);
  const TReportBlockContent* orient = all.Find("ShdOrientation");
  ASSERT_NE(orient, nullptr);
  ASSERT_EQ(orient->Lines.size(), 2u);
  EXPECT_EQ(orient->Lines[0].Value, "   25");
  EXPECT_EQ(all.Find("ShdFactors"), nullptr);  // no table computed
  // The fields only, numbered from 1: each 4 x 40 x 2 = 320 m2.
  const TReportBlockContent* first = all.Find("ShdObject1");
  const TReportBlockContent* second = all.Find("ShdObject2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(all.Find("ShdObject3"), nullptr);
  EXPECT_EQ(first->Title, "South rows");
  EXPECT_EQ(second->Title, "North rows");
  EXPECT_EQ(first->Lines.at(0).Value, "320");
  const TReportBlockContent* picture = all.Find("ShdScenePerspective");
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->Image.has_value());
  EXPECT_DOUBLE_EQ(picture->Image->AspectRatio, 2.0);
  EXPECT_DOUBLE_EQ(picture->Image->MarginMm, 10.0);
  // One option, one block.
  TReportBlockContent only;
  ShdSceneReportContent(s, {TPrintOption::proShdScene}, only);
  ASSERT_EQ(only.Children.size(), 1u);
  EXPECT_EQ(only.Children[0].Name, "ShdScenePerspective");
  // A scene without a comment titles its file line "File".
  s.Comment.clear();
  TReportBlockContent bare;
  ShdSceneReportContent(s, {TPrintOption::proObjFileNameAndDate}, bare);
  EXPECT_EQ(bare.Find("ShdPlaneObjFileNameAndDate")->Title, T("File"));
}

// The diagrams and tables come only with complete tables: one diagram for the one orientation, one table slot of
// the simulation's kind for it.
TEST(SceneReport, IsoShadingDiagramAndTablesOnceTheTablesAreComplete) {
  TShdScene s;
  AddRows(s, "Rows", 25);
  TReportBlockContent before;
  ShdSceneReportContent(s, ShdScenePrintOptions(), before);
  EXPECT_EQ(before.Find("ShdIsoShadingPlot"), nullptr);
  EXPECT_EQ(before.Find("ShdShadingFactorTable"), nullptr);
  ASSERT_TRUE(s.CalculTablesOmbrage({1, {}, {}}));
  TReportBlockContent all;
  ShdSceneReportContent(s, ShdScenePrintOptions(), all);
  const TReportBlockContent* iso = all.Find("ShdIsoShadingPlot");
  ASSERT_NE(iso, nullptr);
  ASSERT_EQ(iso->Children.size(), 1u);
  EXPECT_EQ(iso->Children[0].Name, ShdSceneSlotName("ShdIsoShadingPlot", 1));
  EXPECT_EQ(ShdSceneSlotOrient(iso->Children[0].Name, "ShdIsoShadingPlot"), 1);
  EXPECT_EQ(ShdSceneSlotOrient(iso->Children[0].Name, "ShdShadingFactorTable"), 0);
  ASSERT_TRUE(iso->Children[0].Image.has_value());
  EXPECT_DOUBLE_EQ(iso->Children[0].Image->AspectRatio, 1.88);
  const TReportBlockContent* tables = all.Find("ShdShadingFactorTable");
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(tables->Children.size(), 1u);
  EXPECT_TRUE(tables->Children[0].Image.has_value());
  TReportBlockContent only;
  ShdSceneReportContent(s, {TPrintOption::proShdIsoShadingPlot}, only);
  ASSERT_EQ(only.Children.size(), 1u);
  EXPECT_EQ(only.Children[0].Name, "ShdIsoShadingPlot");
}

// A page of 210 mm with 20 mm margins each side and a print pixel of 0.0423 mm: 150 / 0.0423 = 3546 by 1773.
TEST(SceneReport, PictureSizeFromThePrintableWidth) {
  int w = 0, h = 0;
  ShdScenePictureSize(210 - 20 - 20, 0.0423, w, h);
  EXPECT_EQ(w, 3546);
  EXPECT_EQ(h, 1773);
  ShdScenePictureSize(10, 0.0423, w, h);  // narrower than the 20 mm taken off
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

}  // namespace
}  // namespace tarvik
