// Trackers of a scene turned to the sun before its shades are cast, with and without backtracking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_partial_scene.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

constexpr double kTrkDeg = 0.01745329;

// Two N-S horizontal-axis trackers 2 m across and 10 m long, 5 m apart east-west (ground cover 0.4), rotation
// limits +-90 degrees, no bands.
std::unique_ptr<TShdTrackerField> TrackingTwoRows(bool backtracking) {
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->NTablesInArray = 2;
  t->LongShed = 2;
  t->LargShed = 10;
  t->Cadre = {0, 0, 0, 0};
  t->PitchEW = 5;
  TPlanCapteurs variant;
  variant.FieldType = ftTrackHorizNSAxis;
  variant.Pitch = 5;
  variant.LargCapt = 2;
  variant.InclAxe = 0;
  variant.LargHaut = variant.LargBas = 0;
  variant.InclMin = -90 * kTrkDeg;
  variant.InclMax = 90 * kTrkDeg;
  variant.SetBacktracking(backtracking);
  t->BackTracking_TransferTo_PlanSuiv(&variant, true);
  t->ConstruitObjet3D();
  return t;
}

// The rows' cross-section, built by hand: two tables aWidth across, their axes aPitch apart at one height, both
// turned aRotDeg toward a sun aHDeg high in the plane of the section. The share of the back row's width under the
// front row's shade: the ray from the front row's upper edge meets the back row's line at s from its middle.
double BackRowShadedShare(double aRotDeg, double aHDeg, double aPitch, double aWidth) {
  const double cr = std::cos(aRotDeg * kTrkDeg), sr = std::sin(aRotDeg * kTrkDeg);
  const double ch = std::cos(aHDeg * kTrkDeg), sh = std::sin(aHDeg * kTrkDeg);
  // Upper edge (w cr, w sr) + t (ch, -sh) = (aPitch, 0) + s (cr, sr), with w = aWidth / 2: by Cramer's rule.
  const double w = aWidth / 2, bx = aPitch - w * cr, by = -w * sr;
  const double sHit = -(ch * by + sh * bx) / (ch * sr + sh * cr);
  return std::clamp((sHit + w) / aWidth, 0.0, 1.0);
}

// A N-S axis truly tracking a sun due east or west at height h turns 90 - h; the front row then shades the back
// one as the section shows, the scene (two rows) half of it. Backtracking turns the rows back until the shade
// just misses the back row's lower edge: the rotation found on the section by halving, the tracking law keeping
// 1 cm more on the width (2.01 m).
TEST(SceneTracking, TrackersFollowTheSunBeforeTheShadesAreCast) {
  struct Case {
    const char* name;
    bool backtracking;
    double hDeg, azDeg, rotationDeg, sceneShaded;
  };
  const double lowSun = 0.5 * BackRowShadedShare(80, 10, 5, 2);
  double lo = 0, hi = 80;
  for (int n = 0; n < 60; ++n) (BackRowShadedShare((lo + hi) / 2, 10, 5, 2.01) > 0 ? hi : lo) = (lo + hi) / 2;
  const double backRot = lo;
  const Case cases[] = {
      {"low sun in the east, true tracking", false, 10, -90, 80, lowSun},
      {"low sun in the west, true tracking", false, 10, 90, 80, lowSun},
      {"higher sun, rows clear of each other", false, 30, -90, 60, 0.5 * BackRowShadedShare(60, 30, 5, 2)},
      {"low sun, backtracking", true, 10, -90, backRot, 0},
      {"higher sun, backtracking needs no turning back", true, 30, 90, 60, 0},
  };
  for (const Case& c : cases) {
    TShdScene scene;
    auto& t = static_cast<TShdTrackerField&>(scene.AddObject(TrackingTwoRows(c.backtracking)));
    scene.CalculFactOmbrage(c.hDeg * kTrkDeg, c.azDeg * kTrkDeg);
    EXPECT_NEAR(std::fabs(t.PhiPlanSuiv) / kTrkDeg, c.rotationDeg, 0.05) << c.name;
    EXPECT_NEAR(t.PlaneTilt() / kTrkDeg, c.rotationDeg, 0.05) << c.name;
    EXPECT_NEAR(scene.ShadingFactor.LinFactors[0], c.sceneShaded, 2e-3) << c.name;
    EXPECT_NEAR(scene.ShadingFactor.PVAreas[0], 40.0, 1e-3) << c.name;
  }
}

TEST(SceneTracking, TrackersKeepAGivenPositionWhenTheyDoNotFollow) {
  // Flat rows at one height never shade each other, whatever the sun.
  TShdScene scene;
  auto& t = static_cast<TShdTrackerField&>(scene.AddObject(TrackingTwoRows(false)));
  t.SetPlanSuiv(0, 0);
  scene.TrackersConstrEnable = false;
  scene.CalculFactOmbrage(10 * kTrkDeg, -90 * kTrkDeg);
  EXPECT_NEAR(t.PlaneTilt(), 0.0, 1e-6);
  EXPECT_NEAR(scene.ShadingFactor.LinFactors[0], 0.0, 1e-9);
  // A copy follows as its source does.
  TShdScene copy;
  copy.CopyInst(scene);
  EXPECT_FALSE(copy.TrackersConstrEnable);
}

TEST(SceneTracking, TablesOfATrackerPlantAreComputedWithTheRowsTracking) {
  // A grid point of the table, the sun 10 degrees high and 80 degrees east: the profile angle across the rows is
  // atan(tan 10 / sin 80) = 10.153 degrees, so the back row loses 1 - 5 sin(10.153) / 2 = 0.5594 of its width;
  // along the axis the shade slides 5 / tan 80 = 0.8816 m off the 10 m row. Scene: 0.5594 x 0.9118 / 2 = 0.2550.
  const double profile = std::atan(std::tan(10 * kTrkDeg) / std::sin(80 * kTrkDeg));
  const double lowSun = (1 - 5 * std::sin(profile) / 2) * (1 - 5 / std::tan(80 * kTrkDeg) / 10) / 2;
  EXPECT_NEAR(lowSun, 0.2550, 1e-4);
  for (bool backtracking : {false, true})
    for (int threads : {1, 2}) {
      TShdScene scene;
      scene.AddObject(TrackingTwoRows(backtracking));
      TShdTablesRun run;
      run.Threads = threads;
      ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, run));
      ASSERT_NEAR(scene.TableOmbrLin[1]->GetSunAzimuth(6) / kTrkDeg, -80, 1e-4);
      // The tables of a tracking scene are the whole scene's, of no orientation of the plane.
      EXPECT_EQ(scene.TableOmbrLin[1]->NoOrientPC, 0);
      EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 1, 1, 10 * kTrkDeg, -80 * kTrkDeg), backtracking ? 0.0 : lowSun, 2e-3)
          << backtracking << " " << threads;
      EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 1, 1, 30 * kTrkDeg, 80 * kTrkDeg), 0.0, 1e-3)
          << backtracking << " " << threads;
    }
}

// A variant on N-S trackers (rotation limits +-60 degrees) whose scene holds three rows of four trackers 3 m
// across, 5 m apart east-west and 20 m apart north-south; none without aScene.
std::unique_ptr<TVCalcul> TrackingVariant(TFieldType aKind, bool aScene) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.FieldType = aKind;
  pc.AzimMin = -60 * kTrkDeg;
  pc.AzimMax = 60 * kTrkDeg;
  if (!aScene) return v;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  EXPECT_NE(scene, nullptr);
  if (scene == nullptr) return v;
  for (int k = 0; k < 3; ++k) {
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->SetDefaultValues();
    t->DOrigine = TPoint3D(0, 20.0 * k, 0);
    t->ConstruitObjet3D();
    scene->AddObject(std::move(t));
  }
  scene->SetObjectLoaded();
  return v;
}

TShdScene* TrackingSceneOf(TVCalcul& v) { return dynamic_cast<TShdScene*>(v.ShdScene.get()); }

TEST(SceneTracking, TrackersAreShadedByTheSceneWhenItsModesTakeShading) {
  struct Case {
    const char* name;
    TFieldType kind;
    bool scene;
    TShadingsMode modes;
    bool shaded;
  };
  const Case cases[] = {
      {"trackers, linear shading", ftTrackHorizNSAxis, true, ShadingsModeBit(foLinear), true},
      {"trackers, by module strings", ftTrackHorizNSAxis, true,
       TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules)), true},
      {"trackers, module layout only", ftTrackTwoAxis, true, ShadingsModeBit(foModLayout), true},
      {"trackers, the scene takes no shading", ftTrackHorizNSAxis, true, 0, false},
      {"trackers without scene", ftTrackHorizNSAxis, false, 0, false},
      {"fixed plane, linear shading", ftFixedPlane, true, ShadingsModeBit(foLinear), false},
  };
  for (const Case& c : cases) {
    auto v = TrackingVariant(c.kind, c.scene);
    if (TShdScene* s = TrackingSceneOf(*v)) s->SimulShadings = c.modes;
    EXPECT_EQ(v->IsTrackingShd(), c.shaded) << c.name;
  }
}

TEST(SceneTracking, DiffuseOfShadedTrackersIsReadFromThePartialSceneAtEachPosition) {
  // Seven rotations from -60 to 60 degrees by 20. Flat (position 4) the rows lie in one plane and hide no sky;
  // turned, each hides part of the sky of its neighbour, the same on both sides of the plant.
  auto shaded = TrackingVariant(ftTrackHorizNSAxis, true);
  TrackingSceneOf(*shaded)->SetSimulShadings(true, false);
  ASSERT_TRUE(shaded->IsTrackingShd());
  shaded->CalculFacteursDiffus();
  ASSERT_EQ(shaded->NValDiffus, 7);
  const auto* partial = dynamic_cast<const TShdPartialScene*>(TrackingSceneOf(*shaded)->PartialOmbrage.get());
  ASSERT_NE(partial, nullptr) << "the partial scene is made for the positions";
  for (int k = 1; k <= 7; ++k) {
    EXPECT_TRUE(partial->CheckFODiffus(k)) << k;
    EXPECT_NEAR(shaded->DiffPhi[size_t(k)] / kTrkDeg, -60 + 20 * (k - 1), 1e-6) << k;
  }
  EXPECT_FALSE(partial->CheckFODiffus(8));
  EXPECT_NEAR(shaded->FHrz_ShdDiffusT[4], 0.0, 2e-3) << "flat rows hide no sky";
  EXPECT_GT(shaded->FHrz_ShdDiffusT[1], 0.01);
  EXPECT_GT(shaded->FHrz_ShdDiffusT[1], shaded->FHrz_ShdDiffusT[2]);
  EXPECT_NEAR(shaded->FHrz_ShdDiffusT[1], shaded->FHrz_ShdDiffusT[7], 2e-3);
  EXPECT_NEAR(shaded->FHrz_ShdDiffusT[2], shaded->FHrz_ShdDiffusT[6], 2e-3);
  // The rows turned by 60 degrees are the ones that hide the most ground from each other too.
  EXPECT_GT(shaded->FHrz_ShdAlbedoT[1], shaded->FHrz_ShdAlbedoT[4]);
  // Computed again with the tables kept: the same factors, no table made anew.
  const TShdFactorTable* first = partial->TableOmbrSuiv[1].get();
  const double loss1 = shaded->FHrz_ShdDiffusT[1];
  shaded->CalculFacteursDiffus();
  EXPECT_EQ(partial->TableOmbrSuiv[1].get(), first);
  EXPECT_DOUBLE_EQ(shaded->FHrz_ShdDiffusT[1], loss1);
  // The same plant without the scene's shading: one middle position, nothing lost without a horizon.
  auto plain = TrackingVariant(ftTrackHorizNSAxis, true);
  plain->CalculFacteursDiffus();
  EXPECT_EQ(plain->NValDiffus, 1);
  EXPECT_NEAR(plain->FHrz_ShdDiffusT[1], 0.0, 1e-9);
  EXPECT_EQ(TrackingSceneOf(*plain)->PartialOmbrage, nullptr);
}

}  // namespace
}  // namespace tarvik
