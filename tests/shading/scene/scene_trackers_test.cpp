// The variant's tracking parameters reaching the tracker fields of its real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "simvars/par_simul.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"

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

}  // namespace
}  // namespace tarvik
