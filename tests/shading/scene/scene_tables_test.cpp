#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

constexpr double kSceneTabDeg = 0.01745329;

// Four rows of sheds (2 m wide, 25 deg, pitch 5 m, 40 m long), without frame, facing azimuth 0, and a pole.
void FillRowsScene(TShdScene& scene) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 4;
  f->LongShed = 40.0;
  f->LargShed = 2.0;
  f->Cadre = {0, 0, 0, 0};
  f->DInclin = 25 * kSceneTabDeg;
  f->PitchNS = 5.0;
  f->DefModules = foModules;
  f->DXStrMod = 2.0;
  f->DYStrMod = 1.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  // North of the rows: it shades them only with the sun behind their plane or low in the east and west.
  scene.AddObject(shading_test::Box({-6.0f, -30.0f, 0.0f}, {-5.6f, -29.6f, 7.0f}));
}

TEST(SceneTables, ParallelTablesEqualThoseOfOneThread) {
  TShdScene one, many;
  FillRowsScene(one);
  FillRowsScene(many);
  ASSERT_TRUE(one.CalculTablesOmbrage({1, {}, {}}));
  ASSERT_TRUE(many.CalculTablesOmbrage({4, {}, {}}));
  ASSERT_TRUE(one.CheckTablesOmbrage());
  ASSERT_TRUE(many.CheckTablesOmbrage());
  EXPECT_FALSE(one.TableOmbrThin[1]) << "no thin table without thin objects";
  for (auto sets : {std::pair{&one.TableOmbrLin, &many.TableOmbrLin}, std::pair{&one.TableOmbrMod, &many.TableOmbrMod}}) {
    const auto& a = (*sets.first)[1]->SFTable->Table;
    const auto& b = (*sets.second)[1]->SFTable->Table;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
  }
}

TEST(SceneTables, HourlyLookUpFollowsTheShedsFormula) {
  TShdScene scene;
  FillRowsScene(scene);
  ASSERT_TRUE(scene.CalculTablesOmbrage({2, {}, {}}));
  // Grid point (10 deg, azimuth 0): each back row loses 1 - P sin(a) / (W sin(a + b)), the scene 3/4 of it.
  const double a = 10 * kSceneTabDeg, b = 25 * kSceneTabDeg;
  const double back = 1 - 5.0 * std::sin(a) / (2.0 * std::sin(a + b));
  EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 1, a, 0.0), 0.75 * back, 1e-3);
  EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 0, a, 2 * 3.14159265358979), 0.75 * back, 1e-3)
      << "a full turn of azimuth and orientation 0 read as orientation 1";
  // Lin <= Mod everywhere on the grid, and the module loss is read with its weight.
  const auto& lin = scene.TableOmbrLin[1]->SFTable->Table;
  const auto& mod = scene.TableOmbrMod[1]->SFTable->Table;
  for (size_t i = 0; i < lin.size(); ++i) EXPECT_LE(lin[i], mod[i] + 1e-12) << i;
  const double l = scene.FacteurOmbrageTab(foLinear, 1, a, 0.0);
  const double m = scene.FacteurOmbrageTab(foModules, 1, a, 0.0);
  EXPECT_GT(m, l + 0.05);
  scene.FracOmbreMod = 0.0;
  EXPECT_NEAR(scene.FacteurOmbrageTab(foModules, 1, a, 0.0), l, 1e-12);
  // Behind the plane the beam is lost wholly; out of range orientations answer 0.
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 10 * kSceneTabDeg, 3.14159265358979), 1.0);
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 9, a, 0.0), 0.0);
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 2, a, 0.0), 0.0) << "no table for an orientation the scene lacks";
  // Diffuse and albedo losses lie between nothing and the worst cell, the albedo larger (the ground is seen
  // through the rows' low gap).
  const double d = scene.FactOmbreDiffus(1, false), g = scene.FactOmbreDiffus(1, true);
  EXPECT_GT(d, 0.01);
  EXPECT_LT(d, 0.5);
  EXPECT_GT(g, d);
  EXPECT_LE(g, 1.0);
  EXPECT_NEAR(scene.FactOmbreDiffus(0, false), d, 1e-12) << "one orientation: the scene's mean is its own";
}

// The effective table (the one the variant's diffuse integrals of trackers read) answers its linear loss whatever
// the kind; without it, nothing; the counts of orientations with tables follow the tables.
TEST(SceneTables, EffectiveTableAndTheCountOfTables) {
  TShdScene scene;
  FillRowsScene(scene);
  EXPECT_EQ(scene.NOrientTables, 0);
  ASSERT_TRUE(scene.CalculTablesOmbrage({2, {}, {}}));
  EXPECT_EQ(scene.NOrientTables, 1);
  const double a = 10 * kSceneTabDeg, b = 25 * kSceneTabDeg;
  const double back = 1 - 5.0 * std::sin(a) / (2.0 * std::sin(a + b));
  const int eff = TShdScene::kShdEffectiveTable;
  for (tFOCalcul k : {foLinear, foModules, foThinObject}) {
    EXPECT_EQ(scene.FacteurOmbrageTab(k, eff, a, 0.0), 0.0) << "no effective table";
    EXPECT_EQ(scene.FacteurOmbrageTab(k, eff, a, 3.14159265358979), 0.0) << "not even behind the plane";
  }
  scene.TableOmbrEff = scene.TableOmbrLin[1].get();
  ASSERT_GT(scene.FacteurOmbrageTab(foModules, 1, a, 0.0), 0.75 * back + 0.05);
  for (tFOCalcul k : {foLinear, foModules, foThinObject})
    EXPECT_NEAR(scene.FacteurOmbrageTab(k, eff, a, 0.0), 0.75 * back, 1e-3) << "the linear loss alone, kind " << k;
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, eff, 10 * kSceneTabDeg, 3.14159265358979), 1.0);
  TShdScene copy;
  copy.CopyInst(scene);
  EXPECT_EQ(copy.TableOmbrEff, nullptr) << "a copy never reads the source's table";
  EXPECT_EQ(copy.NOrientTables, 1);
  scene.RAZTablesOmbrage(false);
  EXPECT_EQ(scene.TableOmbrEff, nullptr);
  EXPECT_EQ(scene.NOrientTables, 0);
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, eff, a, 0.0), 0.0);
}

TEST(SceneTables, AbortLeavesNoIncompleteTableInUse) {
  for (int threads : {1, 3}) {
    TShdScene scene;
    FillRowsScene(scene);
    std::atomic<int> asked{0};
    TShdTablesRun run{threads, {}, [&] { return ++asked > 2; }};
    EXPECT_FALSE(scene.CalculTablesOmbrage(run)) << threads;
    EXPECT_FALSE(scene.TableOmbrLin[1]) << threads;
    EXPECT_FALSE(scene.CheckTablesOmbrage()) << threads;
    EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 0.2, 0.0), 0.0) << threads;
    // Complete tables survive a later aborted computation.
    ASSERT_TRUE(scene.CalculTablesOmbrage({threads, {}, {}}));
    const double before = scene.FacteurOmbrageTab(foLinear, 1, 0.2, 0.0);
    asked = 0;
    EXPECT_FALSE(scene.CalculTablesOmbrage(run));
    EXPECT_TRUE(scene.CheckTablesOmbrage());
    EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 0.2, 0.0), before);
  }
}

TEST(SceneTables, DiffuseMeanOfASceneSmallerThanOneSquareMetre) {
  // Two rows of 0.5 x 0.4 m (0.4 m2 in all): the scene's mean is its one orientation's loss, not a share of it.
  TShdScene scene;
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 2;
  f->LongShed = 0.5;
  f->LargShed = 0.4;
  f->Cadre = {0, 0, 0, 0};
  f->PitchNS = 0.6;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  scene.TablesPrecision = 3;
  ASSERT_TRUE(scene.CalculTablesOmbrage({1, {}, {}}));
  const double d = scene.FactOmbreDiffus(1, false);
  EXPECT_GT(d, 0.01);
  EXPECT_NEAR(scene.FactOmbreDiffus(0, false), d, 1e-12);
}

TEST(SceneTables, ProgressIsReportedUpToTheEnd) {
  TShdScene scene;
  FillRowsScene(scene);
  std::vector<double> seen;
  ASSERT_TRUE(scene.CalculTablesOmbrage({2, [&](double f) { seen.push_back(f); }, {}}));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1.0);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

}  // namespace
}  // namespace tarvik
