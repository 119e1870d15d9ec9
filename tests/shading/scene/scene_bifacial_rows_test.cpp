// The bifacial rear-side model takes its rows from the variant's shading scene when the collector plane is a fixed
// plane or a single-axis tracker: pitch, width, row count (and for trackers the axis azimuth) of the scene's
// fields, not the plane's own figures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

// Two tests each build a grid variant, put one field in its shading scene, and have the bifacial
// model read its geometry through SetShedsFromSystem. The scene has to be filled and its shadings
// switched on before that call, and the results are then compared with the field's dimensions or
// with what the variant reports. The second test also drops the scene and reads again, to see the
// source change.
constexpr double kBrDeg = 0.017453292519943295;

std::unique_ptr<TVCalcul> GridVariant() {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.NModSerie = 20;
  sa.NStringCh = 1;
  sa.PVModule = std::make_unique<TPVModule>();
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.NOrient = 1;
  v->Systeme->SystemType = stGrid;
  return v;
}

// The bifacial part is owned by the variant's array, so the returned reference is valid only while
// v lives. The model kind is set before CreateModels, and the tests expect GetBifiModel to match
// it.
TBiFacial& BifacialOf(TVCalcul& v, tBifacialModelKind aKind) {
  TMainArray& a = *v.GetMainArray();
  a.BiFacial = std::make_unique<TBiFacial>(&a);
  auto& b = dynamic_cast<TBiFacial&>(*a.BiFacial);
  b.fBifacialModelKind = aKind;
  b.CreateModels();
  return b;
}

// One field of 12 horizontal N-S trackers 2 m wide, 5 m apart, their axes turned 10 degrees west of south (the
// model takes the reference field's axis, in (-pi, pi] as the plane holds its own).
TShdScene* PutTrackersScene(TVCalcul& v) {
  TPlanCapteurs& pc = *v.GetPlanCapteurs();
  pc.FieldType = ftTrackHorizNSAxis;
  pc.SetBacktracking(true);
  pc.BTNoTrackers = {0, -1, -1};
  auto* scene = dynamic_cast<TShdScene*>(v.CreateShdScene());
  // ASSERT macros need a void function, so a failed cast is passed back as null for the caller to
  // assert on.
  if (scene == nullptr) return nullptr;
  auto t = std::make_unique<TShdTrackerField>(scene);
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->NTablesInArray = 12;
  // On these trackers LongShed is the 2 m across the axis and LargShed the 20 m along it; the shed
  // field in the other test has them the other way round.
  t->LongShed = 2;
  t->LargShed = 20;
  t->Cadre = {0, 0, 0, 0};
  t->PitchEW = 5.0;
  TPlanCapteurs plane;
  plane.FieldType = ftTrackHorizNSAxis;
  plane.Pitch = 5.0;
  plane.LargCapt = 2;
  plane.LargHaut = plane.LargBas = 0;
  plane.InclMin = -60 * kBrDeg;
  plane.InclMax = 60 * kBrDeg;
  t->BackTracking_TransferTo_PlanSuiv(&plane, true);
  t->DAzimut = -10 * kBrDeg;
  t->ConstruitObjet3D();
  // The scene takes ownership and t is null from here on, so dimensions, azimuth and the 3D build
  // all come first.
  scene->AddObject(std::move(t));
  scene->RAZNewObj();
  scene->SetBackTrackingParams(pc);
  return scene;
}

TEST(BifacialSceneRows, TrackersOfTheSceneGiveRowsPitchWidthAndAxis) {
  auto v = GridVariant();
  TShdScene* scene = PutTrackersScene(*v);
  ASSERT_NE(scene, nullptr);
  scene->SetSimulShadings(true, false);
  TPlanCapteurs& pc = *v->GetPlanCapteurs();
  // The plane's axis of 0.3 rad (about 17 degrees) and its 4 sheds contradict the scene's -10
  // degrees and 12 rows, so reading the plane would fail the checks below.
  pc.AzimAxe = 0.3;
  pc.NSheds = 4;
  // The rotation limits do come from the plane: 50 degrees is expected below, not the 60 given to
  // the tracker's own plane.
  pc.AzimMin = -50 * kBrDeg;
  pc.AzimMax = 50 * kBrDeg;
  TBiFacial& b = BifacialOf(*v, bmTrackers2D);
  auto* m = dynamic_cast<TBiFacialTrackerModel*>(b.GetBifiModel());
  ASSERT_NE(m, nullptr);
  const tErrorRec rec = m->SetShedsFromSystem(true);
  EXPECT_TRUE(rec.HasNoErrorOrWarning());
  const RealI pitch = v->GetPitch(1, 2);
  ASSERT_GE(pitch.I, 0);
  ASSERT_LE(pitch.I, 2);
  EXPECT_EQ(b.ParamsOrigin, boRegularSheds);
  EXPECT_EQ(m->NShedSyst, 12);
  EXPECT_NEAR(m->ShedPitchSyst, pitch.R, 1e-9);
  EXPECT_NEAR(m->ShedWidthSyst, 2.0, 1e-6);
  EXPECT_NEAR(m->AzimAxeSyst, -10 * kBrDeg, 1e-6);
  EXPECT_NEAR(m->MinPhiSyst, -50 * kBrDeg, 1e-9);
  EXPECT_NEAR(m->MaxPhiSyst, 50 * kBrDeg, 1e-9);
  EXPECT_EQ(m->IsBacktrSyst, pc.IsBacktracking());
  EXPECT_EQ(m->InclPlRSyst, 0.0);
  EXPECT_EQ(m->ProfileAngleSyst, 0.0);
  // The operating geometry the hourly model reads follows.
  m->TransferSystemToOper();
  EXPECT_NEAR(m->OrientParams().Pitch, pitch.R, 1e-9);
  EXPECT_NEAR(m->OrientParams().AxisAzim, -10 * kBrDeg, 1e-6);
}

TEST(BifacialSceneRows, ShedsOfTheSceneOnAFixedPlane) {
  auto v = GridVariant();
  TPlanCapteurs& pc = *v->GetPlanCapteurs();
  pc.FieldType = ftFixedPlane;
  pc.InclPlR = pc.InclPlMulti[1] = 25 * kBrDeg;
  pc.NSheds = 2;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 4;
  f->LongShed = 20.0;
  f->LargShed = 2.0;
  f->DInclin = 25 * kBrDeg;
  f->PitchNS = 5.0;
  f->ConstruitObjet3D();
  scene->AddObject(std::move(f));
  scene->FindOrientInFields(true);
  scene->CalculateSurfActive();
  scene->SetSimulShadings(true, false);
  TBiFacial& b = BifacialOf(*v, bmSheds2D);
  TBiFacialShedModel* m = b.GetBifiModel();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->SetShedsFromSystem(true).HasNoErrorOrWarning());
  EXPECT_EQ(b.ParamsOrigin, boRegularSheds);
  EXPECT_NEAR(m->ShedPitchSyst, 5.0, 1e-6);
  EXPECT_NEAR(m->ShedWidthSyst, v->GetWidth(true).R, 1e-9);
  // Agreement with the variant would also hold if both widths were 0; this floor ties the result
  // to the 2 m tables.
  EXPECT_GT(m->ShedWidthSyst, 1.99);
  EXPECT_NEAR(m->InclPlRSyst, 25 * kBrDeg, 1e-9);
  EXPECT_NEAR(m->ProfileAngleSyst, v->GetLimitAngle(0).R, 1e-9);
  // Without the scene the plane decides.
  v->ShdScene.reset();
  // Clearing the origin shows that the value checked next was written by the second call.
  b.ParamsOrigin = boNone;
  EXPECT_TRUE(m->SetShedsFromSystem(true).HasNoErrorOrWarning());
  EXPECT_EQ(b.ParamsOrigin, boNoShadings);
}

}  // namespace
}  // namespace tarvik
