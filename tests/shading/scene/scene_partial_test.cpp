// The partial scene of a tracker plant: which system it holds (a copy of the plant, or the central tracker with the
// trackers that can shade it), the table and the diffuse and albedo factors of each tracker position, and its
// stored form within its scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/environment/params.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_partial_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kPsDeg = 0.017453292519943295;

// A row of n N-S axis trackers 2 m across and 20 m along the axis, pitch 5 m east-west, and a pole far away.
TShdTrackerField& PsPlant(TShdScene& scene, int n, TFieldType kind = ftTrackHorizNSAxis) {
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = kind;
  t->SetDefaultValues();
  t->NTablesInArray = int16_t(n);
  t->LongShed = 2;
  t->LargShed = 20;
  t->Cadre = {0, 0, 0, 0};
  t->PitchEW = 5;
  t->ConstruitObjet3D();
  auto& row = static_cast<TShdTrackerField&>(scene.AddObject(std::move(t)));
  auto pole = shading_test::Box({200.0f, 200.0f, 0.0f}, {201.0f, 201.0f, 3.0f});
  pole->Calcul |= 1u << kShdOwnGeometryBit;  // its vertices and faces are stored with it
  scene.AddObject(std::move(pole));
  return row;
}

TEST(PartialScene, WholeCopyOrCentralTrackerWithItsMasks) {
  struct Case {
    int noRef;         // the scene's reference tracker: -9999 automatic, -1 all, 0 central, > 0 a creation number
    int noSub;         // its table
    double nTablesMin; // the hidden parameter's number of tables from which the plant is reduced
    bool whole;
    int centralTable;  // the table the central tracker is made of
    TFieldType kind = ftTrackHorizNSAxis;
  };
  const Case cases[] = {
      {-9999, 1, 40, true, 0},  // 7 tables: a small plant is copied whole
      {-1, 1, 3, true, 0},      // all trackers, whatever the plant's size
      {-9999, 1, 3, false, 4},  // a large plant around the centre table
      {-9999, 1, 3, true, 0, ftTrackSunShield},  // sun shields, whatever the plant's size
      {0, 6, 40, false, 4},     // the central tracker: the chosen table gives way to the centre's
      {1, 2, 40, false, 2},     // the row chosen by its creation number, its second table
      {1, 99, 40, false, 7},    // a table past the row's end: its last one
      {77, 2, 40, false, 4},    // a creation number of no object: the centre
  };
  for (const Case& c : cases) {
    TShdScene plant;
    TShdTrackerField& row = PsPlant(plant, 7, c.kind);
    ASSERT_EQ(row.NoObjCreated, 1);
    plant.PartialOmbrageNoRefField = c.noRef;
    plant.PartialOmbrageNoSubField = c.noSub;
    shading_test::ParamsScope scope(pi_ShdPartialNTablesMin, c.nTablesMin);
    TShdPartialScene partial(&plant);
    EXPECT_EQ(partial.ParentOmbrage(), &plant);
    EXPECT_TRUE(partial.IsPartialScene());
    partial.SetPartialSystem();
    EXPECT_EQ(partial.ShadingsMode, ShadingsModeBit(foLinear));
    if (c.whole) {
      EXPECT_EQ(partial.ObjectsList.Count(), 2) << c.noRef;
      EXPECT_EQ(partial.ObjectsList.ShdObject(1)->IsEqual(row), 0u) << c.noRef;
      continue;
    }
    // The central tracker, active, at the place of its table; its two neighbours can shade it, inactive; the
    // pole is left out; the plant's masks are dropped again.
    ASSERT_EQ(partial.ObjectsList.Count(), c.centralTable == 1 || c.centralTable == 7 ? 2 : 3) << c.noRef;
    auto* central = dynamic_cast<TShdTrackerField*>(partial.ObjectsList.ShdObject(1));
    ASSERT_NE(central, nullptr);
    EXPECT_EQ(central->Comment.rfind("Central active tracker: ", 0), 0u) << central->Comment;
    EXPECT_EQ(central->NTablesInArray, 1);
    EXPECT_NEAR(central->SurfActive(), 40, 1e-9);
    // At rest, each tracker lies on the table it was made of (the search for masks left them turned).
    row.RAZOrientation();
    central->RAZOrientation();
    const TVector3f a = central->GetTableCoord(1, 1), b = row.GetTableCoord(c.centralTable, 1);
    EXPECT_NEAR(a.x, b.x, 1e-4) << c.noRef << " " << c.noSub;
    EXPECT_NEAR(a.y, b.y, 1e-4) << c.noRef << " " << c.noSub;
    for (int k = 2; k <= partial.ObjectsList.Count(); ++k) {
      auto* mask = dynamic_cast<TShdTrackerField*>(partial.ObjectsList.ShdObject(k));
      ASSERT_NE(mask, nullptr) << k;
      EXPECT_EQ(mask->SurfActive(), 0.0) << k;
      EXPECT_EQ(mask->GetParentObj(), &partial) << k;
      mask->RAZOrientation();
      const double dx = mask->GetTableCoord(1, 1).x - a.x;
      EXPECT_NEAR(std::fabs(dx), 5, 1e-3) << "a neighbour one pitch away, " << k;
    }
    EXPECT_TRUE(row.Masks.empty());
    EXPECT_FALSE(plant.UsesFOCalculOptimiz_1stLevel());
  }
}

TEST(PartialScene, MasksOfTheCentralTableTracedForTheDevelopers) {
  // The second table of a row of 7 is shaded by the first and the third: the trace lists those two masks alone.
  TShdScene plant;
  PsPlant(plant, 7);
  plant.PartialOmbrageNoRefField = 1;
  plant.PartialOmbrageNoSubField = 2;
  const shading_test::TDebugModeScope debug(true);
  shading_test::TLogCapture log("partial_masks");
  TShdPartialScene partial(&plant);
  partial.SetPartialSystem();
  const std::string text = log.Text();
  const size_t at = text.find("After SetSignificantObjects: ");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t count = text.find("Nb of Mask elements found  = ", at);
  ASSERT_NE(count, std::string::npos) << text;
  const size_t out = text.find("Out: ", count);
  ASSERT_NE(out, std::string::npos) << text;
  const std::string masks = text.substr(count, out - count);
  int listed = 0;
  for (size_t k = masks.find("NoTable ref ="); k != std::string::npos; k = masks.find("NoTable ref =", k + 1)) {
    ++listed;
    EXPECT_EQ(masks.substr(k, 16), "NoTable ref =  2") << masks;
  }
  EXPECT_EQ(listed, 2) << masks;
}

TEST(PartialScene, DiffuseFactorsOfEachTrackerPosition) {
  TShdScene plant;
  PsPlant(plant, 7);
  plant.PartialOmbrageNoRefField = 0;
  TShdPartialScene partial(&plant);
  partial.SetPartialSystem();
  EXPECT_FALSE(partial.CheckFODiffus(0));
  EXPECT_FALSE(partial.CheckFODiffus(29));
  EXPECT_FALSE(partial.CheckFODiffus(3));
  double d = -1, a = -1;
  EXPECT_EQ(partial.CalculFODiffus(29, 0, 0, d, a), 0.0) << "no position 29";
  EXPECT_EQ(d, -1);
  // Flat trackers on flat ground hide none of each other's sky: the factors keep their least value.
  EXPECT_NEAR(partial.CalculFODiffus(1, 0, 0, d, a, {1, {}, {}}), 0.001, 1e-12);
  EXPECT_NEAR(d, 0.001, 1e-12);
  EXPECT_NEAR(a, 0.001, 1e-12);
  ASSERT_TRUE(partial.CheckFODiffus(1));
  EXPECT_FALSE(partial.TableOmbrLin[1]) << "the table moved to its position";
  // Turned 60 degrees, the neighbour in front stands in the sky of the central tracker.
  const double d60 = partial.CalculFODiffus(3, 60 * kPsDeg, 0, d, a, {1, {}, {}});
  EXPECT_GT(d60, 0.01);
  EXPECT_LT(d60, 0.5);
  ASSERT_TRUE(partial.CheckFODiffus(3));
  const TShdFactorTable& t3 = *partial.TableOmbrSuiv[3];
  EXPECT_NEAR(t3.PhiP, 60 * kPsDeg, 1e-12);
  EXPECT_NEAR(t3.ThetaP, 0, 1e-12);
  EXPECT_EQ(t3.NoOrientPC, 0);
  EXPECT_NEAR(t3.CalculFODiffus(), d60, 1e-12);
  // The trackers stand still at a position: its sky is that of a fixed plane there, never of a plane turned to
  // the sun (which a position lying flat would otherwise be, its table's plane being flat).
  ASSERT_TRUE(t3.UsesOrient());
  EXPECT_EQ(t3.Orient().FieldType(), ftFixedPlane);
  EXPECT_NEAR(t3.Orient().InstTilt, t3.InclPTable, 1e-12);
  EXPECT_NEAR(t3.Orient().InstAzim, t3.AzimPTable, 1e-12);
  EXPECT_GT(t3.InclPTable, 0.5);
  EXPECT_TRUE(partial.CheckFODiffus(1)) << "an earlier position stays";
  // In debug mode the factors are not limited.
  const bool debug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  EXPECT_LT(partial.CalculFODiffus(2, 0, 0, d, a, {1, {}, {}}), 0.001);
  RuntimeEnv().Debug = debug;
  // Without a tracker at the head of the list nothing is computed.
  TShdScene poles;
  poles.AddObject(shading_test::Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 3.0f}));
  poles.PartialOmbrageNoRefField = 0;
  TShdPartialScene none(&poles);
  none.SetPartialSystem();
  EXPECT_EQ(none.ObjectsList.Count(), 0);
  d = a = -1;
  EXPECT_EQ(none.CalculFODiffus(1, 0, 0, d, a), 0.0);
  EXPECT_EQ(d, -1);
}

// A position set for the diffuse integrals: the table is computed telling the caller's progress, which can stop it
// (no table then, none to read); the plane given back is the table's; the same angles again keep the table and
// compute nothing.
TEST(PartialScene, TrackerPositionTellsItsProgressAndGivesItsPlane) {
  TShdScene plant;
  PsPlant(plant, 5, ftTrackFrameNS);
  plant.PartialOmbrageNoRefField = 0;
  std::vector<double> heard;
  bool stop = false;
  const int owner = 0;
  const TProgressEvent progress = TProgressEvent::Make(&owner, &heard, [&](double f, const std::string&) {
    heard.push_back(f);
    return stop ? prsAbort : prsContinue;
  });
  stop = true;
  TVariantScene::TTrackerDiffusePlane plane;
  EXPECT_FALSE(plant.SetTrackerDiffusePosition(4, 20 * kPsDeg, 30 * kPsDeg, progress, &plane)) << "stopped";
  EXPECT_FALSE(heard.empty());
  auto* partial = dynamic_cast<TShdPartialScene*>(plant.PartialOmbrage.get());
  ASSERT_NE(partial, nullptr);
  EXPECT_FALSE(partial->CheckFODiffus(4));
  EXPECT_FALSE(static_cast<bool>(partial->ProgressEvent)) << "the handler is taken back";

  stop = false;
  heard.clear();
  ASSERT_TRUE(plant.SetTrackerDiffusePosition(4, 20 * kPsDeg, 30 * kPsDeg, progress, &plane));
  ASSERT_GE(heard.size(), 2u);
  EXPECT_NEAR(heard.back(), 1.0, 1e-9);
  const TShdFactorTable& t = *partial->TableOmbrSuiv[4];
  EXPECT_FALSE(plane.Kept);
  EXPECT_EQ(plane.Tilt, t.InclPTable);
  EXPECT_EQ(plane.Azim, t.AzimPTable);
  EXPECT_GT(std::fabs(plane.Tilt - 30 * kPsDeg) + std::fabs(plane.Azim - 20 * kPsDeg), 1e-3)
      << "a frame's plane is not the tilt and azimuth of its angles";

  heard.clear();
  plane = {};
  ASSERT_TRUE(plant.SetTrackerDiffusePosition(4, 20 * kPsDeg, 30 * kPsDeg, progress, &plane));
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(plane.Kept);
  EXPECT_EQ(plane.Tilt, t.InclPTable);
}

TEST(PartialScene, TrackerFromATableKeepsItsOutline) {
  TShdScene plant;
  TShdTrackerField& row = PsPlant(plant, 3);
  TShdPartialScene partial(&plant);
  EXPECT_EQ(partial.CreateTrackerFromTable(9, 1, true), nullptr);
  for (bool full : {true, false}) {
    auto t = partial.CreateTrackerFromTable(1, 2, full);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->NTablesInArray, 1);
    EXPECT_NEAR(t->SurfActive(), full ? 40 : 0, 1e-9);
    t->SetAbsoluteVertices();
    row.SetAbsoluteVertices();
    // The second table of the row: one pitch east of the row's origin, the outline of a table.
    const TAABB box = t->GetAABBAbsolute();
    EXPECT_NEAR(box.Max.x - box.Min.x, 2, 1e-3) << full;
    EXPECT_NEAR(box.Max.y - box.Min.y, 20, 1e-3) << full;
    const TVector3f first = row.GetTableCoord(1, 1), mine = t->GetTableCoord(1, 1);
    EXPECT_NEAR(mine.x - first.x, 5, 1e-3) << full;
  }
}

TEST(PartialScene, StoredWithItsSceneAndReleasedWithTheTables) {
  TShdScene plant;
  PsPlant(plant, 7);
  plant.PartialOmbrageNoRefField = 0;
  plant.PartialOmbrageNoSubField = 3;
  auto partial = std::make_unique<TShdPartialScene>(&plant);
  partial->SetPartialSystem();
  double d = 0, a = 0;
  partial->CalculFODiffus(5, 30 * kPsDeg, 0, d, a, {1, {}, {}});
  plant.PartialOmbrage = std::move(partial);
  plant.FindOrientInFields(false);
  auto out = TDOSStr::FromString("", dosCreate);
  plant.Write(*out);
  const std::string text = out->TakeText();
  // Stored as a scene, under the kind that makes it back a partial scene.
  EXPECT_NE(text.find("PVObject_PartialOmbrage=pvShading\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PVObject_TableOmbrSuiv#5=pvShdFTable"), std::string::npos) << text;
  EXPECT_NE(text.find("PartialOmbrageNoSubField=3"), std::string::npos) << text;
  TShdScene back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  EXPECT_EQ(back.IsEqual(plant), 0u);
  auto* p = dynamic_cast<TShdPartialScene*>(back.PartialOmbrage.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ParentOmbrage(), &back);
  EXPECT_EQ(p->ObjectsList.Count(), 3);
  ASSERT_TRUE(p->CheckFODiffus(5));
  EXPECT_FALSE(p->CheckFODiffus(1));
  EXPECT_NEAR(p->TableOmbrSuiv[5]->CalculFODiffus(), d, 1e-4);
  // An edit of the scene drops its tables, and the partial scene with them.
  back.RAZTablesOmbrage(true);
  EXPECT_EQ(back.PartialOmbrage, nullptr);
}

}  // namespace
}  // namespace tarvik
