// The variant's sky and ground integrals through the linear factor tables of its scene: a plane of fixed
// orientations reads, for each orientation, the table of that orientation, so that its horizon-and-shading factors
// hold the scene's shading of the diffuse and the albedo.
//
// The figure they are checked against needs no integration: a table that hides the same fraction f of every
// direction passes (1 - f) of whatever the horizon and the modifier pass, so each factor kept is (1 - f) times the
// one without the scene.
#include <gtest/gtest.h>

#include <memory>

#include "components/pv_module/iam.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "site/horizon.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

constexpr double kDifDeg = 0.017453292519943295;

// A variant of one sub-array (ASHRAE modifier b0 = 0.05) on a plane 30 degrees toward the equator, with a scene
// whose simulation takes the linear shading and holds no table yet; a far horizon 15 degrees high all around when
// asked.
std::unique_ptr<TVCalcul> SceneVariant(bool aHorizon) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.FieldType = ftFixedPlane;
  pc.InclPlR = 30 * kDifDeg;
  pc.AzPlR = 0;
  TMainArray& a = *v->GetMainArray();
  if (a.NSubArrays() == 0) a.AddSubArray(std::make_unique<TSubArray>(&a));
  a.SubArray(1)->IAM->IAMMode = imAshrae;
  a.SubArray(1)->IAM->B0_IAM = 0.05;
  a.SubArray(1)->SetCalcul2Bit(sa_bits::kIAMModule, false);
  if (aHorizon) {
    v->Horizon->Horizon.SetLine({{-180 * kDifDeg, 15 * kDifDeg}, {-90 * kDifDeg, 15 * kDifDeg}, {0, 15 * kDifDeg},
                                 {90 * kDifDeg, 15 * kDifDeg}});
    v->Horizon->Horizon.Calcul = 1;  // in use
  }
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  EXPECT_NE(scene, nullptr);
  if (scene != nullptr) scene->SetSimulShadings(true, false);
  return v;
}

// Linear table aNo of the scene hiding aFraction of every direction.
void UniformTable(TVCalcul& v, int aNo, double aFraction) {
  auto* scene = dynamic_cast<TShdScene*>(v.ShdScene.get());
  ASSERT_NE(scene, nullptr);
  auto t = std::make_unique<TShdFactorTable>(scene);
  t->InitInstance(foLinear, aNo, 1, 30 * kDifDeg, 0);
  for (double& cell : t->SFTable->Table) cell = aFraction;
  scene->TableOmbrLin[static_cast<size_t>(aNo)] = std::move(t);
  scene->NOrientTables = std::max(scene->NOrientTables, int16_t(aNo));
}

// The kept fraction of each horizon-and-shading factor is (1 - f) times the one without the scene, on the sky and
// on the ground, with the modifier and with a far horizon.
TEST(SceneDiffuse, AUniformTableKeepsItsShareOfEveryFactor) {
  for (bool horizon : {false, true}) {
    SCOPED_TRACE(horizon ? "far horizon" : "open sky");
    auto plain = SceneVariant(horizon);
    plain->ShdScene.reset();
    plain->CalculFacteursDiffus();
    EXPECT_FALSE(plain->DiffuseHoldsScene);
    auto shaded = SceneVariant(horizon);
    const double f = 0.3;
    UniformTable(*shaded, 1, f);
    shaded->CalculFacteursDiffus();
    EXPECT_TRUE(shaded->DiffuseHoldsScene) << "the hour must not take the scene's diffuse loss again";
    ASSERT_EQ(shaded->NValDiffus, 1);
    const auto kept = [f](double aUnshadedLoss) { return 1 - (1 - f) * (1 - aUnshadedLoss); };
    EXPECT_NEAR(shaded->FHrz_ShdDiffusT[1], kept(plain->FHrz_ShdDiffusT[1]), 1e-9);
    EXPECT_NEAR(shaded->FHrz_ShdAlbedoT[1], kept(plain->FHrz_ShdAlbedoT[1]), 1e-9);
    EXPECT_NEAR(shaded->FHrz_Shd_IAMDiffusT[1], kept(plain->FHrz_Shd_IAMDiffusT[1]), 1e-9);
    EXPECT_NEAR(shaded->FHrz_Shd_IAMAlbedoT[1], kept(plain->FHrz_Shd_IAMAlbedoT[1]), 1e-9);
    // The modifier alone and the horizon alone do not see the scene.
    EXPECT_DOUBLE_EQ(shaded->FIAMDiffusT[1], plain->FIAMDiffusT[1]);
    EXPECT_DOUBLE_EQ(shaded->FHrzDiffusT[1], plain->FHrzDiffusT[1]);
    if (horizon) {
      EXPECT_GT(plain->FHrz_ShdDiffusT[1], 0.02) << "the horizon hides some sky";
    } else {
      EXPECT_NEAR(plain->FHrz_ShdDiffusT[1], 0.0, 1e-12);
      EXPECT_GT(plain->FHrz_Shd_IAMDiffusT[1], 0.02) << "the modifier loses some diffuse";
    }
  }
}

// A table of the scene given no record of its own takes the scene's plane at its first integral and keeps it, so
// that its dump ends with the two losses.
TEST(SceneDiffuse, ATableKeepsThePlaneOfItsFirstIntegral) {
  auto v = SceneVariant(false);
  UniformTable(*v, 1, 0.3);
  const TShdFactorTable& t = *dynamic_cast<TShdScene*>(v->ShdScene.get())->TableOmbrLin[1];
  EXPECT_FALSE(t.UsesOrient());
  EXPECT_EQ(t.DisplayStr().find("FODiffus"), std::string::npos);
  const double d = t.CalculFODiffus();
  ASSERT_TRUE(t.UsesOrient());
  EXPECT_NEAR(t.Orient().Tilt, 30 * kDifDeg, 1e-9);
  const std::string dump = t.DisplayStr();
  EXPECT_NE(dump.find("\r\nFODiffus = " + ReStr(d, 0, 3) + ", FOAlbedo = "), std::string::npos) << dump;
}

// Two orientations with tables of their own: each orientation's factors read its own table; a scene whose
// simulation takes no linear shading, and a kind whose factors hold no orientation of the scene, read none.
TEST(SceneDiffuse, EachOrientationReadsItsOwnTable) {
  auto v = SceneVariant(false);
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftMultiOrient;
  pc.NOrient = 2;
  pc.InclPlMulti[1] = pc.InclPlMulti[2] = 30 * kDifDeg;
  pc.AzimPlMulti[1] = -90 * kDifDeg;
  pc.AzimPlMulti[2] = 90 * kDifDeg;
  UniformTable(*v, 1, 0.1);
  UniformTable(*v, 2, 0.4);
  v->CalculFacteursDiffus();
  ASSERT_EQ(v->NValDiffus, 2);
  EXPECT_NEAR(v->FHrz_ShdDiffusT[1], 0.1, 1e-9);
  EXPECT_NEAR(v->FHrz_ShdDiffusT[2], 0.4, 1e-9);
  EXPECT_NEAR(v->FHrz_ShdAlbedoT[1], 0.1, 1e-9);
  EXPECT_NEAR(v->FHrz_ShdAlbedoT[2], 0.4, 1e-9);
  EXPECT_TRUE(v->DiffuseHoldsScene);
  // The hour's look-up by orientation number.
  v->GetFacteursDiffus(2, pc.InclPlMulti[2], pc.AzimPlMulti[2], 0, 0);
  EXPECT_NEAR(v->FHrz_ShdDiffus, 0.4, 1e-9);

  dynamic_cast<TShdScene*>(v->ShdScene.get())->SimulShadings = 0;
  v->CalculFacteursDiffus();
  EXPECT_NEAR(v->FHrz_ShdDiffusT[2], 0.0, 1e-12) << "the scene's tables without its linear shading";
  EXPECT_FALSE(v->DiffuseHoldsScene);

  dynamic_cast<TShdScene*>(v->ShdScene.get())->SetSimulShadings(true, false);
  pc.FieldType = ftHorizontal;
  v->CalculFacteursDiffus();
  EXPECT_NEAR(v->FHrz_ShdDiffusT[1], 0.0, 1e-12);
  EXPECT_FALSE(v->DiffuseHoldsScene) << "the hour keeps the scene's own diffuse loss for this kind";
}

}  // namespace
}  // namespace tarvik
