// The variant's tracking parameters reaching the tracker fields of its real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "simvars/par_simul.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kStDeg = 0.01745329;

// A variant on N-S trackers whose scene holds three rows of four trackers, 5 m apart east-west.
std::unique_ptr<TVCalcul> TrackersVariant(TFieldType kind = ftTrackHorizNSAxis) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.FieldType = kind;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  EXPECT_NE(scene, nullptr);
  if (scene == nullptr) return v;
  for (int k = 0; k < 3; ++k) {
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = kind;
    t->SetDefaultValues();
    t->DOrigine = TPoint3D(0, 20.0 * k, 0);
    t->ConstruitObjet3D();
    scene->AddObject(std::move(t));
  }
  scene->SetObjectLoaded();
  return v;
}

std::vector<TShdTrackerField*> TrackersOf(TVCalcul& v) {
  std::vector<TShdTrackerField*> out;
  auto* s = dynamic_cast<TShdScene*>(v.ShdScene.get());
  if (s == nullptr) return out;
  for (const auto& o : s->ObjectsList.Items())
    if (auto* t = dynamic_cast<TShdTrackerField*>(o.get())) out.push_back(t);
  return out;
}

TParSimul Par(tParIdent id, double real, bool flag = false, int integer = 0) {
  TParSimul p(id);
  p.ParType = TParType::ptReal;
  p.ValueReal = real;
  p.ValueBool = flag;
  p.ValueInt = integer;
  return p;
}

TEST(SceneTrackers, TrackingLimitsAxisTiltAndBacktracking) {
  auto v = TrackersVariant(ftTrackTiltedAxis);
  ASSERT_EQ(TrackersOf(*v).size(), 3u);
  ASSERT_TRUE(v->SetTrackingParameterReal(piTrackPhiMax, 50 * kStDeg).IsEmpty());
  ASSERT_TRUE(v->SetTrackingParameterReal(piTrackAxisTilt, 3 * kStDeg).IsEmpty());
  ASSERT_TRUE(v->SetTrackingParameter(Par(piTrackBacktr, 0, true)).IsEmpty());
  for (TShdTrackerField* t : TrackersOf(*v)) {
    EXPECT_NEAR(t->PlanSuiv->GetTrackPhiMax(), 50 * kStDeg, 1e-9);
    EXPECT_NEAR(t->PlanSuiv->InclAxe, 3 * kStDeg, 1e-9);
    EXPECT_NEAR(t->DInclin, 3 * kStDeg, 1e-9) << "the axis tilt is the field's own too";
    EXPECT_TRUE(t->PlanSuiv->IsBacktracking());
    EXPECT_EQ(t->PlanSuiv->FieldType, ftTrackTiltedAxis);
  }
  EXPECT_NEAR(v->GetTrackingParameter(piTrackPhiMax), 50 * kStDeg, 1e-9);
}

// The variant's backtracking and tracking settings reach every tracker's own plane; its axis only on demand, the
// tracker then built on it (the axis from point 9 to point 10 of its first table turned by the variant's azimuth).
TEST(SceneTrackers, VariantSettingsCopiedIntoTheTrackersPlanes) {
  for (bool update : {false, true}) {
    SCOPED_TRACE(update);
    auto v = TrackersVariant();
    TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
    pc.SetBacktracking(true);
    pc.Pitch = 6.5;
    pc.LargCapt = 2.2;
    pc.LargBas = 0.05;
    pc.AzimMin = -50 * kStDeg;
    pc.AzimMax = 55 * kStDeg;
    pc.CentralGap = 0.1;
    pc.AzimAxe = 10 * kStDeg;
    auto* scene = dynamic_cast<TShdScene*>(v->ShdScene.get());
    ASSERT_NE(scene, nullptr);
    scene->EnIncid_Transferto_PlanSuiv(update);
    for (TShdTrackerField* t : TrackersOf(*v)) {
      const TPlanCapteurs& p = *t->PlanSuiv;
      EXPECT_TRUE(p.IsBacktracking());
      EXPECT_DOUBLE_EQ(p.Pitch, 6.5);
      EXPECT_DOUBLE_EQ(p.LargCapt, 2.2);
      EXPECT_DOUBLE_EQ(p.LargBas, 0.05);
      EXPECT_DOUBLE_EQ(p.AzimMin, -50 * kStDeg);
      EXPECT_DOUBLE_EQ(p.AzimMax, 55 * kStDeg);
      EXPECT_DOUBLE_EQ(p.CentralGap, 0.1);
      EXPECT_NEAR(t->DAzimut, update ? 10 * kStDeg : 0.0, 1e-12);
      const TVector3f a = t->GetTableCoord(1, 9), b = t->GetTableCoord(1, 10);
      const double axis = std::atan2(double(b.x) - a.x, double(b.y) - a.y);
      EXPECT_NEAR(std::fabs(std::remainder(axis, M_PI)), update ? 10 * kStDeg : 0.0, 1e-3) << "the built axis";
    }
  }
  // A scene without a variant: the trackers keep their own settings.
  TShdScene alone;
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->PlanSuiv->Pitch = 4.0;
  t->ConstruitObjet3D();
  TShdTrackerField& kept = static_cast<TShdTrackerField&>(alone.AddObject(std::move(t)));
  alone.EnIncid_Transferto_PlanSuiv(true);
  EXPECT_DOUBLE_EQ(kept.PlanSuiv->Pitch, 4.0);
}

TEST(SceneTrackers, CountPitchAndShiftOfTheRows) {
  auto v = TrackersVariant();
  v->SetTrackingParameter(Par(piNTrackers, 0, false, 7));
  auto t = TrackersOf(*v);
  EXPECT_EQ(t[0]->NTablesInArray, 7);
  EXPECT_EQ(t[1]->NTablesInArray, 4) << "only the first tracker field takes the count";
  // Rows 12 m apart north-south, the first where it was.
  EXPECT_TRUE(v->SetTrackingParameter(Par(piTrackPitchNS, 12)).IsEmpty());
  EXPECT_DOUBLE_EQ(t[0]->DOrigine.Y, 0);
  EXPECT_DOUBLE_EQ(t[1]->DOrigine.Y, 12);
  EXPECT_DOUBLE_EQ(t[2]->DOrigine.Y, 24);
  // A shift of 3 m a row on a 5 m pitch: 0, 3, then 6 brought back to 1.
  EXPECT_TRUE(v->SetTrackingParameter(Par(piTrackShiftEW, 3)).IsEmpty());
  EXPECT_DOUBLE_EQ(t[0]->DOrigine.X, 0);
  EXPECT_DOUBLE_EQ(t[1]->DOrigine.X, 3);
  EXPECT_DOUBLE_EQ(t[2]->DOrigine.X, 1);
}

// A batch line reads the scene's trackers: the count and east-west pitch of the first field, the rows' spacing
// and shift from the first two fields' origins, the first field's backtracking.
TEST(SceneTrackers, BatchParametersReadTheFirstTrackerFields) {
  auto v = TrackersVariant(ftTrackTwoAxis);
  auto t = TrackersOf(*v);
  ASSERT_EQ(t.size(), 3u);
  dynamic_cast<TShdScene&>(*v->ShdScene).SetSimulShadings(true, false);
  t[0]->NTablesInArray = 5;
  t[0]->PitchEW = 7.5;
  t[1]->DOrigine.X = 2.0;
  auto read = [](const TVCalcul& aVariant, tParIdent id) {
    TParSimul p(id);
    p.SetDefinitions();
    aVariant.GetParSimul(&p);
    return p;
  };
  EXPECT_EQ(read(*v, piNTrackers).ValueInt, 5);
  EXPECT_DOUBLE_EQ(read(*v, piTrackPitchEW).ValueReal, 7.5);
  EXPECT_DOUBLE_EQ(read(*v, piTrackPitchNS).ValueReal, 20.0);
  EXPECT_DOUBLE_EQ(read(*v, piTrackShiftEW).ValueReal, 2.0 + 7.5);
  EXPECT_TRUE(v->IsPertinent(piTrackPitchEW));
  EXPECT_TRUE(v->IsPertinent(piTrackPitchNS));
  EXPECT_FALSE(v->IsPertinent(piTrackShiftEW));
  EXPECT_FALSE(v->IsPertinent(piNSheds3D)) << "trackers are no sheds";
  // N-S axis trackers have no north-south spacing of their rows as a parameter; their backtracking is the first
  // field's, whatever the variant's plane says.
  auto ns = TrackersVariant(ftTrackHorizNSAxis);
  dynamic_cast<TShdScene&>(*ns->ShdScene).SetSimulShadings(true, false);
  EXPECT_FALSE(ns->IsPertinent(piTrackPitchNS));
  EXPECT_FALSE(read(*ns, piTrackBacktr).ValueBool);
  TrackersOf(*ns)[0]->PlanSuiv->SetBacktracking(true);
  EXPECT_TRUE(read(*ns, piTrackBacktr).ValueBool);
  EXPECT_TRUE(ns->IsPertinent(piTrackPitchEW));
}

TEST(SceneTrackers, BadInputIsRefusedWithoutHanging) {
  auto v = TrackersVariant();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double p : {0.0, -3.0, nan}) {
    const tErrorRec r = v->SetTrackingParameter(Par(piTrackPitchNS, p));
    EXPECT_EQ(r.ErrCode, efBTM_InvalidParameterValue) << p;
  }
  EXPECT_DOUBLE_EQ(TrackersOf(*v)[1]->DOrigine.Y, 20) << "a refused pitch moves nothing";
  EXPECT_EQ(v->SetTrackingParameter(Par(piTrackShiftEW, nan)).ErrCode, efBTM_InvalidParameterValue);
  // Rows without an east-west pitch have no period to bring the shift back into: the shift is taken as it is,
  // where taking off a pitch of 0 would never end.
  for (TShdTrackerField* t : TrackersOf(*v)) t->PitchEW = 0;
  EXPECT_TRUE(v->SetTrackingParameter(Par(piTrackShiftEW, 3)).IsEmpty());
  EXPECT_DOUBLE_EQ(TrackersOf(*v)[2]->DOrigine.X, 6);
  // A count of 0 or below changes no field.
  v->SetTrackingParameter(Par(piNTrackers, 0, false, -2));
  EXPECT_EQ(TrackersOf(*v)[0]->NTablesInArray, 4);
}

// A scene read into a variant: its trackers take the variant's backtracking and tracking limits; a scene led by
// two-axis trackers, which cannot backtrack, takes the flag off the variant's plane.
TEST(SceneTrackers, ReadInAVariantTheTrackersTakeItsPlane) {
  for (const auto& [kind, keeps] : {std::pair{ftTrackHorizNSAxis, true}, std::pair{ftTrackTwoAxis, false}}) {
    auto v = TrackersVariant(kind);
    auto& scene = dynamic_cast<TShdScene&>(*v->ShdScene);
    if (kind == ftTrackTwoAxis) {  // a backtracking row behind the two-axis ones
      auto ns = std::make_unique<TShdTrackerField>();
      ns->PlanSuiv->FieldType = ftTrackHorizNSAxis;
      ns->SetDefaultValues();
      ns->DOrigine = TPoint3D(0, 80, 0);
      ns->ConstruitObjet3D();
      scene.AddObject(std::move(ns));
    }
    auto out = TDOSStr::FromString("", dosCreate);
    scene.Write(*out);
    const std::string text = out->TakeText();
    TPlanCapteurs& pc = *v->GetPlanCapteurs();
    pc.SetBacktracking(true);
    pc.Pitch = 6.5;
    pc.InclMax = 0.8;
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(scene.Read(*in).HasNoFatalError());
    const auto t = TrackersOf(*v);
    ASSERT_GE(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[0]->PlanSuiv->Pitch, 6.5) << kind;
    EXPECT_DOUBLE_EQ(t[2]->PlanSuiv->InclMax, 0.8) << kind;
    EXPECT_EQ((pc.Calcul & kPCBacktracking) != 0, keeps) << kind;
  }
}

}  // namespace
}  // namespace tarvik
