// The orientations of a scene: fields grouped by plane within the tolerance, their mean planes, at most eight,
// orientations added and deleted, nearly parallel fields averaged into one, the order and numbers taken from the
// collector plane's orientations, the plane given the scene's orientations, the seasonal tilt, the statistics of
// the fields' planes and the regression of azimuth against base slope.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_log_capture.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kOrDeg = 0.017453292519943295;

// A table of length x 2 m at a tilt and azimuth (degrees), with a base slope, placed at x.
TShdTableField& OrTable(TShdScene& scene, double tiltDeg, double azimDeg, double x, double length = 10,
                        double baseSlopeDeg = 0) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = length;
  t->LargShed = 2;
  t->Cadre = {0, 0, 0, 0};
  t->DInclin = tiltDeg * kOrDeg;
  t->DAzimut = azimDeg * kOrDeg;
  t->BaseSlope = baseSlopeDeg * kOrDeg;
  t->DOrigine = TPoint3D(x, 0, 0);
  t->ConstruitObjet3D();
  return static_cast<TShdTableField&>(scene.AddObject(std::move(t)));
}

TEST(SceneOrientations, FieldsGroupedWithinTheTolerance) {
  // Each case: the tables' tilt and azimuth (degrees), the tolerance (degrees), whether horizontal planes are
  // told apart by azimuth, the orientations found and the first one's tilt and azimuth.
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> planes;
    double tolDeg;
    bool tiltZero;
    int nOrient;
    double tilt1, azim1;
  };
  const Case cases[] = {
      {"plain mean of 20 and 20.5 whatever the areas", {{20, 0}, {20.5, 0}}, 1, true, 1, 20.25, 0},
      {"exactly at the tolerance is no match", {{20, 0}, {21, 0}}, 1, true, 2, 20, 0},
      {"horizontal planes alike without the azimuth test", {{0, 0}, {0, 90}}, 1, false, 1, 0, 45},
      {"horizontal planes told apart by azimuth", {{0, 0}, {0, 90}}, 1, true, 2, 0, 0},
      {"azimuths across 180 averaged as directions", {{30, 179.5}, {30, -179.5}}, 2, true, 1, 30, 180},
  };
  for (const Case& c : cases) {
    TShdScene scene;
    scene.OrientTolerance = c.tolDeg * kOrDeg;
    scene.OrientTiltZero = c.tiltZero;
    double x = 0, length = 10;
    for (auto [t, a] : c.planes) {
      OrTable(scene, t, a, x, length);
      x += 40;
      length *= 3;  // unequal areas: the mean tilt is still the plain one
    }
    scene.FindOrientInFields(true);
    ASSERT_EQ(scene.NOrient_Shd, c.nOrient) << c.what;
    EXPECT_NEAR(scene.OrientTilt(1) / kOrDeg, c.tilt1, 1e-6) << c.what;
    EXPECT_NEAR(std::cos(scene.OrientAzim(1) - c.azim1 * kOrDeg), 1.0, 1e-12) << c.what;
    // The fields stay automatic: their number comes from their plane.
    for (TShdField* f : scene.ObjectsList.Fields()) EXPECT_EQ(f->GetNoOrientRaw(), -1) << c.what;
  }
}

TEST(SceneOrientations, AtMostEightAndNoneForATinyField) {
  // Nine planes: eight orientations, the ninth field in none of them.
  TShdScene nine;
  for (int k = 0; k < 9; ++k) OrTable(nine, 10 + 5 * k, 0, 30.0 * k);
  nine.FindOrientInFields(true);
  EXPECT_EQ(nine.NOrient_Shd, 8);
  EXPECT_EQ(nine.ObjectsList.Fields().back()->GetNoOrient(), -1);
  EXPECT_EQ(nine.ObjectsList.Fields()[7]->GetNoOrient(), 8);
  EXPECT_EQ(nine.AddOrientation(), -1);
  EXPECT_EQ(nine.NOrient_Shd, 8);
  // Four rows of 0.0015 m x 0.5 m: 0.003 m2 in all, 0.00075 m2 a table, found no orientation.
  TShdScene tiny;
  auto rows = std::make_unique<TShdShedField>();
  rows->NTablesInArray = 4;
  rows->LongShed = 0.0015;
  rows->LargShed = 0.5;
  rows->PitchNS = 2;
  rows->DInclin = 20 * kOrDeg;
  rows->ConstruitObjet3D();
  tiny.AddObject(std::move(rows));
  ASSERT_NEAR(tiny.ObjectsList.Fields().front()->SurfActive(), 0.003, 1e-12);
  tiny.FindOrientInFields(true);
  EXPECT_EQ(tiny.NOrient_Shd, 0);
}

TEST(SceneOrientations, NumbersOfAFieldInTheSceneAndTheSystem) {
  TShdScene scene;
  TShdTableField& a = OrTable(scene, 10, 0, 0);
  TShdTableField& b = OrTable(scene, 20, 0, 30);
  TShdTableField& c = OrTable(scene, 30, 0, 60);
  scene.FindOrientInFields(true);
  ASSERT_EQ(scene.NOrient_Shd, 3);
  // A scene of its own is its own system.
  EXPECT_EQ(b.GetNoOrientInSystem(), 2);
  // A stored number answers as stored; in the system, what its orientation is (none beyond the scene's).
  c.SetNoOrient(2);
  EXPECT_EQ(c.GetNoOrient(), 2);
  EXPECT_EQ(c.GetNoOrientInSystem(), 2);
  c.SetNoOrient(5);
  EXPECT_EQ(c.GetNoOrientInSystem(), -1);
  c.SetNoOrient(2);
  // None (0) stays none in the scene, while the system still finds it by its plane.
  b.SetNoOrient(0);
  EXPECT_EQ(b.GetNoOrient(), 0);
  EXPECT_EQ(b.GetNoOrientInSystem(), 2);
  EXPECT_EQ(a.GetNoOrientInSystem(), 1);
  // Half a degree off its orientation's plane still matches it; a field outside a scene has none.
  a.DInclin = 10.5 * kOrDeg;
  EXPECT_EQ(a.GetNoOrient(), 1);
  TShdTableField alone;
  alone.DInclin = 10 * kOrDeg;
  {
    // Asked without any parent, each question leaves a note; a field of the scene leaves none.
    shading_test::TLogCapture log("orient_nil");
    EXPECT_EQ(a.GetNoOrientInSystem(), 1);
    EXPECT_EQ(alone.GetNoOrient(), -1);
    EXPECT_EQ(alone.GetNoOrientInSystem(), -1);
    const std::string text = log.Text();
    size_t n = 0;
    for (size_t at = text.find("ParentObj of parameter object is nil"); at != std::string::npos;
         at = text.find("ParentObj of parameter object is nil", at + 1))
      ++n;
    EXPECT_EQ(n, 2u) << text;
  }
  a.DInclin = 45 * kOrDeg;
  EXPECT_EQ(a.GetNoOrient(), -1) << "no orientation of that plane";
  EXPECT_EQ(a.GetNoOrientInSystem(), -1);
}

TEST(SceneOrientations, AddedAndDeleted) {
  TShdScene scene;
  TShdTableField& a = OrTable(scene, 10, 0, 0);
  TShdTableField& b = OrTable(scene, 20, 0, 30);
  TShdTableField& c = OrTable(scene, 30, 0, 60);
  scene.FindOrientInFields(true);
  ASSERT_EQ(scene.NOrient_Shd, 3);
  scene.DeleteOrientation(2);
  EXPECT_EQ(scene.NOrient_Shd, 2);
  EXPECT_EQ(a.GetNoOrient(), 1);
  EXPECT_EQ(b.GetNoOrient(), 0);
  EXPECT_EQ(c.GetNoOrient(), 2);
  EXPECT_NEAR(scene.OrientTiltRef[2] / kOrDeg, 30, 1e-6);
  EXPECT_NEAR(scene.OrientTilt(2) / kOrDeg, 30, 1e-6);
  EXPECT_EQ(scene.OrientTiltRef[3], 0.0);
  scene.DeleteOrientation(5);
  EXPECT_EQ(scene.NOrient_Shd, 2) << "no such orientation";
  EXPECT_EQ(scene.AddOrientation(), 3);
  EXPECT_EQ(scene.NoOrientInPC[3], -1);
  // Found again without clearing, the numbers now stored are kept and the empty orientation removed.
  scene.FindOrientInFields(false);
  EXPECT_EQ(scene.NOrient_Shd, 2);
  EXPECT_EQ(b.GetNoOrient(), 0);
  EXPECT_EQ(c.GetNoOrient(), 2);
}

TEST(SceneOrientations, FieldAddedToAReadSceneJoinsItsOrientation) {
  // Numbers stored by the fields (as a scene file holds them) and no reference in memory: a table added later
  // 0.3 degrees off the first orientation's plane joins it.
  TShdScene scene;
  OrTable(scene, 20, 0, 0).SetNoOrient(1);
  OrTable(scene, 30, 0, 30).SetNoOrient(2);
  scene.FindOrientInFields(false);
  ASSERT_EQ(scene.NOrient_Shd, 2);
  TShdTableField& added = OrTable(scene, 20.3, 0, 60);
  scene.FindOrientInFields(false);
  EXPECT_EQ(scene.NOrient_Shd, 2);
  EXPECT_EQ(added.GetNoOrient(), 1);
  EXPECT_NEAR(scene.OrientTilt(1) / kOrDeg, 20.15, 1e-6);
}

TEST(SceneOrientations, NearlyParallelFieldsAveraged) {
  // Two equal tables facing 10 degrees west (or due south), spread apart in tilt: averaged while each lies at least
  // the tolerance (1 degree) and less than 10 degrees from their mean plane.
  struct Case {
    double spreadDeg;
    bool averaged;
    double azimDeg = 10;
  };
  for (const Case& c : {Case{6, true}, Case{6, true, 0}, Case{30, false}, Case{0.5, false}}) {
    SCOPED_TRACE(c.azimDeg);
    TShdScene scene;
    scene.OrientTolerance = 1 * kOrDeg;
    TShdTableField& low = OrTable(scene, 20, c.azimDeg, 0);
    OrTable(scene, 20 + c.spreadDeg, c.azimDeg, 30);
    scene.FindOrientInFields(true);
    scene.SetOrientAverage(true);
    scene.RecomputeOrientations(false);
    EXPECT_EQ(scene.UsesOrientAverage(), c.averaged) << c.spreadDeg;
    EXPECT_EQ(scene.NOrient_Shd, c.averaged || c.spreadDeg < 1 ? 1 : 2) << c.spreadDeg;
    const double mean = 20 + c.spreadDeg / 2;
    EXPECT_NEAR(scene.DInclinAver / kOrDeg, c.averaged ? mean : 0, 1e-6) << c.spreadDeg;
    EXPECT_NEAR(scene.DAzimutAver / kOrDeg, c.averaged ? c.azimDeg : 0, 1e-6) << c.spreadDeg;
    if (!c.averaged) continue;
    // Every field takes the mean plane and belongs to the one orientation, with the whole area.
    EXPECT_NEAR(low.PlaneTilt() / kOrDeg, mean, 1e-6);
    EXPECT_NEAR(scene.OrientTilt(1) / kOrDeg, mean, 1e-6);
    EXPECT_EQ(low.GetNoOrient(), 1);
    EXPECT_NEAR(scene.SurfActive(1, false), 40, 1e-4);
    // Found again, the averaged orientation stands.
    scene.FindOrientInFields(false);
    EXPECT_EQ(scene.NOrient_Shd, 1);
    // Averaged azimuths are directions: tables facing 170 and -170 degrees average to 180.
    TShdScene north;
    north.OrientTolerance = 1 * kOrDeg;
    OrTable(north, 30, 170, 0);
    OrTable(north, 30, -170, 30);
    north.FindOrientInFields(true);
    north.SetOrientAverage(true);
    north.RecomputeOrientations(false);
    ASSERT_TRUE(north.UsesOrientAverage());
    EXPECT_NEAR(std::fabs(north.DAzimutAver) / kOrDeg, 180, 1e-6);
  }
}

// A scene saved with its fields averaged into one plane comes back with the fields' own orientations; one
// imported from Helios 3D keeps its averaging and finds its mean plane again.
TEST(SceneOrientations, AveragingIsDroppedOnReadSaveForAHeliosScene) {
  for (const bool helios : {false, true}) {
    SCOPED_TRACE(helios);
    TShdScene scene;
    scene.OrientTolerance = 1 * kOrDeg;
    OrTable(scene, 20, 10, 0);
    OrTable(scene, 26, 10, 30);
    scene.FindOrientInFields(true);
    scene.SetOrientAverage(true);
    scene.RecomputeOrientations(false);
    ASSERT_TRUE(scene.UsesOrientAverage());
    if (helios) scene.Calcul |= 1u << 24;
    auto out = TDOSStr::FromString("", dosCreate);
    scene.Write(*out);
    TShdScene back;
    auto in = TDOSStr::FromString(out->TakeText(), dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError());
    ASSERT_EQ(back.IsHelios3D(), helios);
    EXPECT_EQ(back.UsesOrientAverage(), helios);
    EXPECT_EQ(back.NOrient_Shd, helios ? 1 : 2);
    EXPECT_NEAR(back.OrientTilt(1) / kOrDeg, helios ? 23 : 20, 1e-4);
    if (!helios) {
      EXPECT_NEAR(back.OrientTilt(2) / kOrDeg, 26, 1e-4);
    }
  }
}

TEST(SceneOrientations, PlaneStatisticsAndRegression) {
  TShdScene scene;
  // Areas 20, 20 and 40 m2: the weighted mean tilt is (10 x 20 + 20 x 20 + 40 x 40) / 80 = 27.5 degrees.
  // Base slopes of 0.1 and 0.2 degrees, small enough for the tables to keep their own planes.
  OrTable(scene, 10, 0, 0, 10, 0);
  OrTable(scene, 20, 10, 30, 10, 0.1);
  OrTable(scene, 40, 20, 60, 20, 0.2);
  double aver = 0, rms = 0, lo = 0, hi = 0;
  EXPECT_EQ(scene.PlaneOrientAverage(1, 0, 0, 0, aver, rms, lo, hi), 3);
  EXPECT_NEAR(aver / kOrDeg, 27.5, 1e-6);
  // sqrt((100 x 20 + 400 x 20 + 1600 x 40) / 80 - 27.5^2) = sqrt(925 - 756.25) = 12.99 degrees.
  EXPECT_NEAR(rms / kOrDeg, std::sqrt(168.75), 1e-6);
  EXPECT_NEAR(lo / kOrDeg, -17.5, 1e-6);
  EXPECT_NEAR(hi / kOrDeg, 12.5, 1e-6);
  // Around the mean itself the spread is the same, though the differences average to 0.
  scene.PlaneOrientAverage(1, 0, 27.5 * kOrDeg, 0, aver, rms, lo, hi);
  EXPECT_NEAR(aver, 0.0, 1e-9);
  EXPECT_NEAR(rms / kOrDeg, std::sqrt(168.75), 1e-6);
  // The largest angle to the plane of 10 degrees facing south: the 40-degree table 20 degrees west, by the normals.
  const double n = std::sin(40 * kOrDeg) * std::sin(10 * kOrDeg) * std::cos(20 * kOrDeg) +
                   std::cos(40 * kOrDeg) * std::cos(10 * kOrDeg);
  scene.PlaneOrientAverage(3, 0, 10 * kOrDeg, 0, aver, rms, lo, hi);
  EXPECT_NEAR(hi, std::acos(n), 1e-9);
  // Azimuth 0, 10, 20 degrees over base slopes 0, 0.1, 0.2 degrees: a slope of 100.
  EXPECT_NEAR(scene.Slope_AzimVsBaseSlope(0), 100.0, 1e-6);
  // The area-weighted mean base slope: (0.1 x 20 + 0.2 x 40) / 80 = 0.125 degrees.
  scene.PlaneOrientAverage(4, 0, 0, 0, aver, rms, lo, hi);
  EXPECT_NEAR(aver / kOrDeg, 0.125, 1e-6);
  TShdScene two;
  OrTable(two, 10, 0, 0, 10, 0);
  OrTable(two, 10, 10, 30, 10, 0.1);
  EXPECT_EQ(two.Slope_AzimVsBaseSlope(0), 0.0) << "fewer than three fields";
}

// A scene held by a grid variant whose plane holds orientations of 20 and 10 degrees, in that order.
struct OrVariant {
  std::unique_ptr<TVCalcul> V = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TShdScene* Scene = nullptr;
  TPlanCapteurs* Plane = nullptr;
  OrVariant() {
    Plane = V->fLegacyEnIncidente->PlanCapteurs.get();
    Plane->FieldType = ftMultiOrient;
    Plane->NOrient = 2;
    Plane->InclPlMulti[1] = 20 * kOrDeg;
    Plane->InclPlMulti[2] = 10 * kOrDeg;
    Scene = dynamic_cast<TShdScene*>(V->CreateShdScene());
  }
};

TEST(SceneOrientations, OrderAndNumbersOfTheCollectorPlane) {
  OrVariant o;
  ASSERT_NE(o.Scene, nullptr);
  TShdScene& s = *o.Scene;
  TShdTableField& ten = OrTable(s, 10, 0, 0, 10);
  TShdTableField& twenty = OrTable(s, 20, 0, 30, 30);
  OrTable(s, 35, 0, 60);
  OrTable(s, 45, 0, 90);
  s.FindOrientInFields(true);
  ASSERT_EQ(s.NOrient_Shd, 4);
  // The orientation of 20 degrees is the plane's first: it comes first, with its field and its area.
  EXPECT_NEAR(s.OrientTilt(1) / kOrDeg, 20, 1e-6);
  EXPECT_NEAR(s.OrientTilt(2) / kOrDeg, 10, 1e-6);
  EXPECT_NEAR(s.OrientTiltRef[1] / kOrDeg, 20, 1e-6);
  EXPECT_EQ(twenty.GetNoOrient(), 1);
  EXPECT_EQ(ten.GetNoOrient(), 2);
  EXPECT_EQ(s.NoOrientInPC[1], 1);
  EXPECT_EQ(s.NoOrientInPC[2], 2);
  EXPECT_EQ(s.NoOrientInPC[3], -1) << "none of the plane's";
  EXPECT_EQ(s.NoOrientInPC[4], -2);
  EXPECT_NEAR(s.SurfActive(1, false), 60, 1e-4);
  EXPECT_NEAR(s.SurfActivePCCalc[1], 60, 1e-4);
  EXPECT_NEAR(s.SurfActivePCCalc[2], 20, 1e-4);
  EXPECT_EQ(ten.GetNoOrientInSystem(), 2);
  EXPECT_EQ(s.NoOrientInPlanCapt(10 * kOrDeg, 0), 2);
  EXPECT_EQ(s.NoOrientInPlanCapt(35 * kOrDeg, 0), -1);
  // The plane's orientations exchanged: the stored numbers and the plane's areas follow.
  s.StoreCustomOrientations();
  std::swap(o.Plane->InclPlMulti[1], o.Plane->InclPlMulti[2]);
  s.FindOrientInPlanCapt();
  EXPECT_EQ(ten.GetNoOrientRaw(), 1);
  EXPECT_EQ(twenty.GetNoOrientRaw(), 2);
  EXPECT_NEAR(s.OrientTilt(1) / kOrDeg, 10, 1e-6);
  EXPECT_NEAR(s.SurfActivePCCalc[1], 20, 1e-4);
  EXPECT_NEAR(s.SurfActivePCCalc[2], 60, 1e-4);
  EXPECT_NEAR(s.SurfActive(2, false), 60, 1e-4);
  // Without a plane nothing is matched.
  TShdScene own;
  OrTable(own, 20, 0, 0);
  own.FindOrientInFields(true);
  EXPECT_EQ(own.NoOrientInPC[1], 0);
  EXPECT_EQ(own.NoOrientInPlanCapt(20 * kOrDeg, 0), -1);
}

TEST(SceneOrientations, AveragedPlaneHoldsTheAreaOfThePlanesOrientationItMatches) {
  // Tables at 7 and 13 degrees averaged into one plane of 10 degrees: the collector plane's second orientation.
  OrVariant o;
  TShdScene& s = *o.Scene;
  s.OrientTolerance = 1 * kOrDeg;
  OrTable(s, 7, 0, 0);
  OrTable(s, 13, 0, 30);
  s.FindOrientInFields(true);
  s.SetOrientAverage(true);
  s.RecomputeOrientations(false);
  ASSERT_TRUE(s.UsesOrientAverage());
  EXPECT_NEAR(s.DInclinAver / kOrDeg, 10, 1e-6);
  ASSERT_EQ(s.NoOrientInPC[1], 2);
  EXPECT_NEAR(s.SurfActivePCCalc[2], 40, 1e-4);
}

TEST(SceneOrientations, PlaneTakesTheSceneOrientations) {
  OrVariant o;
  TShdScene& s = *o.Scene;
  OrTable(s, 15, 0, 0);
  OrTable(s, 25, 30, 30);
  OrTable(s, 35, -30, 60);
  o.Plane->IsDefined = false;
  s.Transfer_To_EnIncidente(*o.Plane);
  EXPECT_EQ(o.Plane->FieldType, ftMultiOrient);
  EXPECT_EQ(o.Plane->NOrient, 3);
  EXPECT_TRUE(o.Plane->IsDefined);
  const double tilts[] = {15, 25, 35}, azims[] = {0, 30, -30};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(o.Plane->InclPlMulti[size_t(i)] / kOrDeg, tilts[i - 1], 1e-6) << i;
    EXPECT_NEAR(o.Plane->AzimPlMulti[size_t(i)] / kOrDeg, azims[i - 1], 1e-6) << i;
    EXPECT_EQ(s.NoOrientInPC[size_t(i)], i) << "every orientation is now the plane's";
  }
  // One plane only: a fixed plane.
  OrVariant single;
  OrTable(*single.Scene, 25, 10, 0);
  single.Scene->Transfer_To_EnIncidente(*single.Plane);
  EXPECT_EQ(single.Plane->FieldType, ftFixedPlane);
  EXPECT_NEAR(single.Plane->InclPlR / kOrDeg, 25, 1e-6);
  EXPECT_NEAR(single.Plane->AzPlR / kOrDeg, 10, 1e-6);
  EXPECT_EQ(single.Scene->NoOrientInPC[1], 1);
}

TEST(SceneOrientations, SeasonalTiltSwitch) {
  OrVariant o;
  o.Plane->FieldType = ftSeasonalTilt;
  o.Plane->InclPlMulti[1] = 50 * kOrDeg;
  o.Plane->InclPlMulti[2] = 15 * kOrDeg;
  TShdTableField& t = OrTable(*o.Scene, 50, 0, 0);
  o.Scene->SetSeasonalTilt(2);
  EXPECT_NEAR(t.DInclin / kOrDeg, 15, 1e-9);
  EXPECT_NEAR(o.Plane->InclPlR / kOrDeg, 15, 1e-9);
  EXPECT_NEAR(o.Scene->OrientTilt(1) / kOrDeg, 15, 1e-6);
  EXPECT_EQ(o.Scene->NoOrientInPC[1], 2);
  o.Scene->SetSeasonalTilt(3);
  EXPECT_NEAR(t.DInclin / kOrDeg, 15, 1e-9) << "no third season";
  o.Scene->SetSeasonalTilt(1);
  EXPECT_NEAR(t.DInclin / kOrDeg, 50, 1e-9);
  o.Plane->FieldType = ftFixedPlane;
  o.Scene->SetSeasonalTilt(2);
  EXPECT_NEAR(t.DInclin / kOrDeg, 50, 1e-9) << "not a seasonal plane";
}

}  // namespace
}  // namespace tarvik
