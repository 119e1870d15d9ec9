// The scene's trackers and the collector plane's backtracking: whether backtracking is possible, the reference
// tracker (chosen, by ground coverage, by spacing), its widths and pitch given to the plane, the average axis, the
// older axes moved into the fields and the table nearest to the centre of the fields.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/environment/params.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kBtDeg = 0.017453292519943295;

// A row of n trackers of a kind, 2 m across with bands of 0.02 and 0.03 m (2.05 m in all), at a pitch, placed at y.
TShdTrackerField& AddBtTracker(TShdScene& scene, TFieldType kind, int n, double pitch, double y) {
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = kind;
  t->SetDefaultValues();
  t->NTablesInArray = int16_t(n);
  t->LongShed = 2;
  t->Cadre = {0.02, 0, 0.03, 0};
  t->PitchEW = pitch;
  t->DOrigine = TPoint3D(0, y, 0);
  t->ConstruitObjet3D();
  return static_cast<TShdTrackerField&>(scene.AddObject(std::move(t)));
}

void BtPlane(TPlanCapteurs& pc, int chosen) {
  pc.FieldType = ftTrackHorizNSAxis;
  pc.Pitch = 9;
  pc.LargCapt = 1;
  pc.LargBas = 0.1;
  pc.LargHaut = 0.2;
  pc.BTNoTrackers[1] = chosen;
}

TEST(SceneBacktracking, ReferenceTrackerAndPlaneParameters) {
  TShdScene scene;
  EXPECT_FALSE(scene.IsBacktrackingAllowed(1)) << "no tracker";
  TPlanCapteurs none;
  BtPlane(none, -1);
  EXPECT_EQ(scene.SetBackTrackingParams(none), 0);
  EXPECT_EQ(scene.GetBackTrackingRefField(1), nullptr);
  // 10 trackers 6 m apart (cover 2.05 / 6 = 0.3417) and 3 trackers 4 m apart (2.05 / 4 = 0.5125), far apart.
  TShdTrackerField& wide = AddBtTracker(scene, ftTrackHorizNSAxis, 10, 6, 0);
  TShdTrackerField& tight = AddBtTracker(scene, ftTrackHorizNSAxis, 3, 4, 200);
  EXPECT_FALSE(scene.IsBacktrackingAllowed(0)) << "option bit 0 unset";
  EXPECT_TRUE(scene.IsBacktrackingAllowed(1));
  EXPECT_NEAR(tight.GetGCRForBT(), 0.5125, 1e-12);
  EXPECT_EQ(scene.GetBackTrackingRefField(2), &tight);
  EXPECT_EQ(scene.GetBackTrackingRefField(4), &wide) << "the tighter row has too few tables";
  EXPECT_EQ(scene.GetBackTrackingRefField(11), nullptr);

  struct Case {
    int chosen;  // BTNoTrackers[1]: 0 the plane's own values, > 0 a creation number, < 0 automatic
    int answer;
    double pitch, width, left, right;
  };
  const Case cases[] = {
      {0, 3, 9, 1, 0.1, 0.2},                      // the plane keeps its own parameters
      {wide.NoObjCreated, 3, 6, 2, 0.02, 0.03},    // the chosen tracker
      {-1, 1, 4, 2, 0.02, 0.03},                   // by coverage: the tighter row
      {tight.NoObjCreated + 50, 1, 4, 2, 0.02, 0.03},  // a creation number of no object: by coverage
  };
  for (const Case& c : cases) {
    TPlanCapteurs pc;
    BtPlane(pc, c.chosen);
    EXPECT_EQ(scene.SetBackTrackingParams(pc), c.answer) << c.chosen;
    EXPECT_NEAR(pc.Pitch, c.pitch, 1e-12) << c.chosen;
    EXPECT_NEAR(pc.LargCapt, c.width, 1e-12) << c.chosen;
    EXPECT_NEAR(pc.LargBas, c.left, 1e-12) << c.chosen;
    EXPECT_NEAR(pc.LargHaut, c.right, 1e-12) << c.chosen;
  }

  // A vertical-axis tracker has no backtracking: nothing allowed, the plane unchanged.
  AddBtTracker(scene, ftTrackVertAxis, 2, 6, 400);
  EXPECT_FALSE(scene.IsBacktrackingAllowed(1));
  TPlanCapteurs pc;
  BtPlane(pc, -1);
  EXPECT_EQ(scene.SetBackTrackingParams(pc), 0);
  EXPECT_EQ(pc.Pitch, 9);
  EXPECT_EQ(pc.LargCapt, 1);
}

TEST(SceneBacktracking, TiltedRowsOneBehindAnotherForbidIt) {
  TShdScene scene;
  TShdTrackerField& t = AddBtTracker(scene, ftTrackTiltedAxis, 3, 6, 0);
  t.PitchNS = 5;
  EXPECT_FALSE(scene.IsBacktrackingAllowed(1));
  t.NTablesInArray = 1;
  EXPECT_TRUE(scene.IsBacktrackingAllowed(1));
}

TEST(SceneBacktracking, ReferenceBySpacingOfSingleTrackers) {
  // Single trackers 5 m apart east-west: none has the 2 tables the coverage rule asks, the pitch list decides.
  TShdScene scene;
  for (int k = 0; k < 3; ++k) {
    TShdTrackerField& t = AddBtTracker(scene, ftTrackHorizNSAxis, 1, 6, 0);
    t.DOrigine = TPoint3D(5.0 * k, 0, 0);
    t.ConstruitObjet3D();
  }
  scene.ObjectsList.ClearPitchLists();
  TPlanCapteurs pc;
  BtPlane(pc, -1);
  EXPECT_EQ(scene.SetBackTrackingParams(pc), 2);
  EXPECT_NEAR(pc.Pitch, 5, 1e-6);
  EXPECT_NEAR(pc.LargCapt, 2, 1e-12);
  ASSERT_NE(scene.BackTracking_WorstPitch_Width(), nullptr);
  EXPECT_EQ(scene.GetTrackingRefField(), scene.BackTracking_WorstPitch_Width());
}

// The trackers' azimuth is the first field's, whatever objects stand before it in the scene.
TEST(SceneBacktracking, LinearTrackerAzimuthIsTheFirstFieldsNotTheFirstObjects) {
  TShdScene scene;
  scene.AddObject(shading_test::Box({20, 20, 0}, {25, 25, 4}));
  TShdTrackerField& t = AddBtTracker(scene, ftTrackHorizNSAxis, 4, 6, 0);
  t.DAzimut = 10 * kBtDeg;
  scene.SetSimulShadings(true, false);
  double azimuth = -1;
  ASSERT_TRUE(scene.LinearTrackerAzimuth(azimuth));
  EXPECT_NEAR(azimuth, 10 * kBtDeg, 1e-12);
}

TEST(SceneBacktracking, AverageAxisOfTheTrackers) {
  TShdScene scene;
  EXPECT_FALSE(scene.IsTiltedAxisAverage()) << "no tracker";
  EXPECT_EQ(scene.GetAverageTilt(), 0.0);
  EXPECT_EQ(scene.GetAverageAzim(), 0.0);
  TShdTrackerField& a = AddBtTracker(scene, ftTrackHorizNSAxis, 4, 6, 0);
  TShdTrackerField& b = AddBtTracker(scene, ftTrackHorizNSAxis, 4, 6, 100);
  EXPECT_FALSE(scene.IsTiltedAxisAverage()) << "all alike";
  b.DAzimut = 2 * kBtDeg;
  EXPECT_TRUE(scene.IsTiltedAxisAverage());
  EXPECT_NEAR(scene.GetAverageAzim(), 1 * kBtDeg, 1e-12);
  // The collector plane takes the reference's tracking with the average axis.
  TPlanCapteurs pc;
  pc.FieldType = ftFixedPlane;
  pc.BTNoTrackers[1] = -1;
  scene.Transfer_To_EnIncidente(pc);
  EXPECT_EQ(pc.FieldType, ftTrackHorizNSAxis);
  EXPECT_NEAR(pc.AzimAxe, 1 * kBtDeg, 1e-12);
  b.PlanSuiv->AzimMax = a.PlanSuiv->AzimMax + 5 * kBtDeg;
  EXPECT_FALSE(scene.IsTiltedAxisAverage()) << "other rotation limits";
  b.PlanSuiv->AzimMax = a.PlanSuiv->AzimMax;
  b.PlanSuiv->CentralGap = a.PlanSuiv->CentralGap + 0.01;
  EXPECT_FALSE(scene.IsTiltedAxisAverage()) << "another central gap";

  TShdScene tilted;
  AddBtTracker(tilted, ftTrackTiltedAxis, 1, 6, 0).PlanSuiv->InclAxe = 2 * kBtDeg;
  AddBtTracker(tilted, ftTrackTiltedAxis, 1, 6, 100).PlanSuiv->InclAxe = 4 * kBtDeg;
  EXPECT_NEAR(tilted.GetAverageTilt(), 3 * kBtDeg, 1e-12);
  AddBtTracker(tilted, ftTrackHorizAxis, 1, 6, 200);
  EXPECT_FALSE(tilted.IsTiltedAxisAverage()) << "an E-W axis among them";
}

TEST(SceneBacktracking, OlderAxesMovedIntoTheFields) {
  TShdScene scene;
  EXPECT_FALSE(scene.CleanPlanSuivAzimuts()) << "no tracker";
  TShdTrackerField& ns = AddBtTracker(scene, ftTrackHorizNSAxis, 2, 6, 0);
  TShdTrackerField& ew = AddBtTracker(scene, ftTrackHorizAxis, 2, 6, 100);
  ns.DAzimut = 10 * kBtDeg;
  ns.PlanSuiv->AzimAxe = 3 * kBtDeg;
  ns.PlanSuiv->InclAxe = 1 * kBtDeg;
  ew.PlanSuiv->AzimAxe = 3 * kBtDeg;
  const double ewAzim = ew.DAzimut;
  EXPECT_TRUE(scene.CleanPlanSuivAzimuts());
  EXPECT_NEAR(ns.DAzimut, 13 * kBtDeg, 1e-12);
  EXPECT_NEAR(ns.DInclin, 1 * kBtDeg, 1e-12);
  EXPECT_EQ(ns.PlanSuiv->AzimAxe, 0.0);
  EXPECT_EQ(ns.PlanSuiv->InclAxe, 0.0);
  EXPECT_EQ(ew.DAzimut, ewAzim) << "an E-W axis row is left alone";
  EXPECT_EQ(ew.PlanSuiv->AzimAxe, 3 * kBtDeg);
  EXPECT_FALSE(scene.CleanPlanSuivAzimuts()) << "once only";
}

TEST(SceneBacktracking, TableNearestToTheCentre) {
  int table = 0;
  TShdScene empty;
  EXPECT_EQ(empty.GetCenterTable(table), 1);
  EXPECT_EQ(table, 1);
  // Five trackers 6 m apart: the middle one.
  TShdScene five;
  AddBtTracker(five, ftTrackHorizNSAxis, 5, 6, 0);
  EXPECT_EQ(five.GetCenterTable(table), 1);
  EXPECT_EQ(table, 3);
  // Two trackers, no inner one: the second pass takes the nearer, the second one when a longer row lies beyond it.
  TShdScene two;
  AddBtTracker(two, ftTrackHorizNSAxis, 2, 6, 0);
  TShdTrackerField& far = AddBtTracker(two, ftTrackHorizNSAxis, 1, 6, 0);
  far.DOrigine = TPoint3D(40, 0, 0);
  far.ConstruitObjet3D();
  EXPECT_EQ(two.GetCenterTable(table), 1);
  EXPECT_EQ(table, 2);
  // Three trackers and the same single one beyond: an inner table wins over a nearer end table.
  TShdScene three;
  AddBtTracker(three, ftTrackHorizNSAxis, 3, 6, 0);
  TShdTrackerField& beyond = AddBtTracker(three, ftTrackHorizNSAxis, 1, 6, 0);
  beyond.DOrigine = TPoint3D(40, 0, 0);
  beyond.ConstruitObjet3D();
  EXPECT_EQ(three.GetCenterTable(table), 1);
  EXPECT_EQ(table, 2);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

std::string BtSceneText(TShdScene& scene) {
  auto s = TDOSStr::FromString("", dosCreate);
  scene.Write(*s);
  return s->TakeText();
}

}  // namespace

// Asked by the hidden parameter, reading describes a N-S row whose axis points past 90 degrees from its other end:
// the same tables on the ground, the axis azimuth within 90 degrees and its tilt (30 degrees) reversed.
TEST(SceneBacktracking, ReadingTurnsAxesPastAQuarterTurnOnDemand) {
  struct Case {
    double azimDeg, param, azimAfterDeg;
  };
  const Case cases[] = {{170, 1, -10}, {170, 0, 170}, {80, 1, 80}};
  for (const Case& c : cases) {
    TShdScene scene;
    TShdTrackerField& t = AddBtTracker(scene, ftTrackTiltedAxis, 4, 6, 0);
    t.TypeOrigine = 2;
    t.DAzimut = c.azimDeg * kBtDeg;
    t.ConstruitObjet3D();
    t.SetAbsoluteVertices();
    const TAABB before = t.GetAABBAbsolute();
    const std::string text = BtSceneText(scene);
    shading_test::ParamsScope scope(pi_ShdTrackerAxisAzimHalfTurn, c.param);
    TShdScene back;
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError()) << c.azimDeg;
    auto* r = dynamic_cast<TShdTrackerField*>(back.ObjectsList.ShdObject(1));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->DAzimut / kBtDeg, c.azimAfterDeg, 1e-3) << c.azimDeg << " " << c.param;
    const bool turned = c.azimAfterDeg != c.azimDeg;
    EXPECT_NEAR(r->DInclin / kBtDeg, turned ? -30 : 30, 1e-3) << c.azimDeg << " " << c.param;
    r->SetAbsoluteVertices();
    const TAABB after = r->GetAABBAbsolute();
    for (auto [a, b] : {std::pair{after.Min, before.Min}, std::pair{after.Max, before.Max}}) {
      EXPECT_NEAR(a.x, b.x, 1e-3) << c.azimDeg;
      EXPECT_NEAR(a.y, b.y, 1e-3) << c.azimDeg;
      EXPECT_NEAR(a.z, b.z, 1e-3) << c.azimDeg;
    }
  }
}

}  // namespace tarvik
