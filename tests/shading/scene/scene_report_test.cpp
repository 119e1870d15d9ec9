// The near-shading scene's report blocks: each under its option, the fields numbered in list order with their
// areas (4 rows of 40 m x 2 m: 320 m2), the first object's orientation, the file line, the picture's slot; and the
// picture's size for a printable width.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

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
  ASSERT_TRUE(s.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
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
  // The titled block, then beside it the table of the one orientation.
  const auto at = std::find_if(all.Children.begin(), all.Children.end(),
                               [](const TReportBlockContent& c) { return c.Name == "ShdShadingFactorTable"; });
  ASSERT_NE(at, all.Children.end());
  EXPECT_EQ(at->Title, T("ShadingFactorTable"));
  EXPECT_TRUE(at->Children.empty());
  ASSERT_NE(at + 1, all.Children.end());
  EXPECT_EQ((at + 1)->Name, "ShdShadingFactorTable1");
  EXPECT_TRUE((at + 1)->Title.empty());
  EXPECT_TRUE((at + 1)->Image.has_value());
  EXPECT_EQ(ShdSceneSlotOrient((at + 1)->Name, "ShdShadingFactorTable"), 1);
  EXPECT_EQ(at + 2, all.Children.end());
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

// The table the table dialog chose to print stands alone in the tables' block, which is its slot; every drop of
// the tables forgets it, as a copy does.
TEST(SceneReport, TableChosenForPrintingAlone) {
  TShdScene s;
  AddRows(s, "Rows", 25);
  ASSERT_TRUE(s.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  s.SimulShadings = ShadingsModeBit(foLinear);
  const auto chosen = s.GetShdFactorTableClone(1, foLinear, true);
  ASSERT_TRUE(chosen);
  s.TableOmbrPrint = chosen.get();
  TReportBlockContent all;
  ShdSceneReportContent(s, ShdScenePrintOptions(), all);
  const TReportBlockContent* tables = all.Find("ShdShadingFactorTable");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->Title, T("ShadingFactorTable"));
  EXPECT_TRUE(tables->Image.has_value());
  EXPECT_TRUE(tables->Children.empty());
  TShdScene copy;
  copy.CopyInst(s);
  EXPECT_EQ(copy.TableOmbrPrint, nullptr);
  s.RAZTablesOmbrage(false);
  EXPECT_EQ(s.TableOmbrPrint, nullptr);
  s.TableOmbrPrint = chosen.get();
  ASSERT_TRUE(s.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  EXPECT_EQ(s.TableOmbrPrint, nullptr) << "new tables in place of the former";
}

// The report's picture of the scene, in order of preference: the editor's snapshot, the dialog's drawing at the
// size asked (a drawing whose pixels do not fill it counts as none), else none. The scene's own report picture is
// held and replaced apart from them.
TEST(SceneReport, PictureFromTheSnapshotOrTheDialogsDrawing) {
  const TBitmap snapshot(4, 2, pf24bit, 0x10), drawn(6, 3, pf24bit, 0x20);
  TBitmap torn(6, 3, pf24bit, 0x30);
  torn.Data.resize(5);
  struct Case {
    const char* name;
    bool snapshot;
    const TBitmap* drawing;  // what the hook answers; none: no hook
    int width;               // of the picture given; 0 none
    uint8_t pixel;
  };
  const Case cases[] = {{"snapshot first", true, &drawn, 4, 0x10},
                        {"the dialog's drawing", false, &drawn, 6, 0x20},
                        {"a torn drawing", false, &torn, 0, 0},
                        {"nothing", false, nullptr, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    int asked[3] = {0, 0, 0};
    if (c.snapshot) s.BitmapToPrint = &snapshot;
    if (c.drawing != nullptr)
      s.SetRDPEvent([&asked, &c, &s](const TShdScene& aScene, int aW, int aH, int aDpi) {
        EXPECT_EQ(&aScene, &s);
        asked[0] = aW, asked[1] = aH, asked[2] = aDpi;
        return *c.drawing;
      });
    const TBitmap b = s.ReportPicture(300, 150, 600);
    EXPECT_EQ(b.Width, c.width);
    if (c.width > 0) {
      EXPECT_EQ(b.Data.front(), c.pixel);
    }
    if (!c.snapshot && c.drawing != nullptr) {
      EXPECT_EQ(asked[0], 300);
      EXPECT_EQ(asked[1], 150);
      EXPECT_EQ(asked[2], 600);
    }
  }
  TShdScene s;
  EXPECT_EQ(s.ReportBitmap(), nullptr);
  auto first = std::make_unique<TBitmap>(2, 2, pf24bit);
  s.SetReportBitmap(std::move(first));
  ASSERT_NE(s.ReportBitmap(), nullptr);
  EXPECT_EQ(s.ReportBitmap()->Width, 2);
  s.SetReportBitmap(std::make_unique<TBitmap>(3, 1, pf24bit));
  EXPECT_EQ(s.ReportBitmap()->Width, 3);
  s.SetReportBitmap(nullptr);
  EXPECT_EQ(s.ReportBitmap(), nullptr);
}

// Off-screen rendering works when the registered renderer makes its context: not without a renderer, not when it
// fails or throws.
TEST(SceneReport, OffScreenRenderingAsTheRendererFinds) {
  struct TRenderer final : TShdOffScreenRenderer {
    int mode = 0;  // 0 works, 1 fails, 2 throws
    int calls = 0;
    bool TryRenderingContext(std::string& bReason) override {
      ++calls;
      if (mode == 2) throw std::runtime_error("no pixel buffer");
      if (mode == 1) bReason = "no pixel format";
      return mode == 0;
    }
  } renderer;
  EXPECT_FALSE(TShdScene::SupportsARBExtensions());
  SetShdOffScreenRenderer(&renderer);
  for (int mode : {0, 1, 2}) {
    renderer.mode = mode;
    EXPECT_EQ(TShdScene::SupportsARBExtensions(), mode == 0) << mode;
  }
  EXPECT_EQ(renderer.calls, 3);
  SetShdOffScreenRenderer(nullptr);
  EXPECT_FALSE(TShdScene::SupportsARBExtensions());
  EXPECT_EQ(renderer.calls, 3);
}

}  // namespace
}  // namespace tarvik
