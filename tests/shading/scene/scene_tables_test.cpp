#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/environment/app_version.h"
#include "base/environment/init_var.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/factor_tables_thread.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_report.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_log_capture.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/keep_awake.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"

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

// The cells of a table behind its plane, in the table's own marking.
int CellsBehindThePlane(const TShdFactorTable& t) {
  int n = 0;
  for (int az = 1; az <= t.NBinAz; ++az)
    for (int h = 1; h <= t.NBinH; ++h) n += t.ShowsBehind(az, h) ? 1 : 0;
  return n;
}

// A tracker anywhere in the scene turns its plane with the sun: no cell of the scene's tables is behind a plane,
// also while fixed rows stand beside it. Read back, the tables say so again.
TEST(SceneTables, NoCellIsBehindThePlaneOnceTheSceneHoldsATracker) {
  TShdScene fixed;
  FillRowsScene(fixed);
  ASSERT_TRUE(fixed.CalculTablesOmbrage(ShadingsModeBit(foLinear), {1, {}, {}}));
  ASSERT_TRUE(fixed.TableOmbrLin[1]);
  EXPECT_GT(CellsBehindThePlane(*fixed.TableOmbrLin[1]), 0) << "rows facing south, sun in the north";
  TShdScene mixed;
  FillRowsScene(mixed);
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->NTablesInArray = 1;
  t->DOrigine = TPoint3D(0, 300, 0);
  t->ConstruitObjet3D();
  mixed.AddObject(std::move(t));
  ASSERT_EQ(mixed.IsTracking(), 1);
  ASSERT_TRUE(mixed.CalculTablesOmbrage(ShadingsModeBit(foLinear), {1, {}, {}}));
  for (int n = 1; n <= mixed.NOrientTables; ++n)
    if (const TShdFactorTable* table = mixed.TableOmbrLin[size_t(n)].get()) {
      SCOPED_TRACE(n);
      EXPECT_TRUE(table->Tracking);
      EXPECT_EQ(CellsBehindThePlane(*table), 0);
    }
  auto out = TDOSStr::FromString("", dosCreate);
  mixed.Write(*out);
  TShdScene back;
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  ASSERT_TRUE(back.TableOmbrLin[1]);
  EXPECT_TRUE(back.TableOmbrLin[1]->Tracking);
}

// Whatever the threads, every cell is the one computed on the calling thread alone, to the bit.
TEST(SceneTables, ParallelTablesEqualThoseOfOneThread) {
  TShdScene one;
  FillRowsScene(one);
  ASSERT_TRUE(one.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  ASSERT_TRUE(one.CheckTablesOmbrage(kShdTableKinds, false));
  EXPECT_FALSE(one.TableOmbrThin[1]) << "no thin table without thin objects";
  for (int threads : {2, 3, 8}) {
    TShdScene many;
    FillRowsScene(many);
    ASSERT_TRUE(many.CalculTablesOmbrageMultiThread(kShdTableKinds, {threads, {}, {}})) << threads;
    ASSERT_TRUE(many.CheckTablesOmbrage(kShdTableKinds, false)) << threads;
    for (auto sets :
         {std::pair{&one.TableOmbrLin, &many.TableOmbrLin}, std::pair{&one.TableOmbrMod, &many.TableOmbrMod}}) {
      const auto& a = (*sets.first)[1]->SFTable->Table;
      const auto& b = (*sets.second)[1]->SFTable->Table;
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "threads " << threads << ", cell " << i;
    }
  }
}

// A worker's light copy holds only what a shading computation needs: the objects casting shadows and the active
// fields (these also in its partial group, with no membership of the source's groups), the field's own
// orientation number, and it computes the same fractions as the scene.
TEST(SceneTables, LightCopyHoldsOnlyWhatShadesAndIsShaded) {
  TShdScene scene;
  FillRowsScene(scene);
  auto hidden = shading_test::Box({10.0f, 10.0f, 0.0f}, {11.0f, 11.0f, 30.0f});
  hidden->SetShadowCasting(false);
  scene.AddObject(std::move(hidden));
  TShdField& field = *scene.ObjectsList.Fields().front();
  field.SetNoOrient(1);
  scene.AddGroup("rows").AddObject(&field);
  ASSERT_FALSE(field.Groupes.empty());
  scene.PtsAffiche = foModules;
  scene.TablesPrecision = 3;
  TShdScene light;
  light.CopyInstLight(scene);
  EXPECT_EQ(light.PtsAffiche, foModules);
  EXPECT_EQ(light.TablesPrecision, 3) << "the settings of the scene come along";
  ASSERT_EQ(light.ObjectsList.Items().size(), 2u) << "the box that casts no shadow is left out";
  TShdField& copy = *light.ObjectsList.Fields().front();
  EXPECT_TRUE(copy.Groupes.size() == 1 && light.PartialGroup && light.PartialGroup->Indices.size() == 1)
      << "in the copy's partial group only";
  EXPECT_EQ(copy.GetNoOrientRaw(), 1);
  EXPECT_EQ(light.GetParentObj(), nullptr);
  EXPECT_TRUE(light.Groups.empty());
  // Low in the east-north-east (azimuth -110 degrees): the pole north of the rows shades them.
  for (TShdScene* s : {&scene, &light}) s->CalculFactOmbrage(8 * kSceneTabDeg, -110 * kSceneTabDeg);
  EXPECT_GT(scene.ShadingFactor.LinFactors[0], 0.0);
  EXPECT_EQ(light.ShadingFactor.LinFactors[0], scene.ShadingFactor.LinFactors[0]);
  EXPECT_EQ(light.ShadingFactor.ModFactors[0], scene.ShadingFactor.ModFactors[0]);
}

TEST(SceneTables, HourlyLookUpFollowsTheShedsFormula) {
  TShdScene scene;
  FillRowsScene(scene);
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  // Grid point (10 deg, azimuth 0): each back row loses 1 - P sin(a) / (W sin(a + b)), the scene 3/4 of it.
  const double a = 10 * kSceneTabDeg, b = 25 * kSceneTabDeg;
  const double back = 1 - 5.0 * std::sin(a) / (2.0 * std::sin(a + b));
  EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 1, 1, a, 0.0), 0.75 * back, 1e-3);
  EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 0, 0, a, 2 * 3.14159265358979), 0.75 * back, 1e-3)
      << "a full turn of azimuth and orientation 0 read as orientation 1";
  // Lin <= Mod everywhere on the grid, and the module loss is read with its weight.
  const auto& lin = scene.TableOmbrLin[1]->SFTable->Table;
  const auto& mod = scene.TableOmbrMod[1]->SFTable->Table;
  for (size_t i = 0; i < lin.size(); ++i) EXPECT_LE(lin[i], mod[i] + 1e-12) << i;
  const double l = scene.FacteurOmbrageTab(foLinear, 1, 1, a, 0.0);
  const double m = scene.FacteurOmbrageTab(foModules, 1, 1, a, 0.0);
  EXPECT_GT(m, l + 0.05);
  scene.FracOmbreMod = 0.0;
  EXPECT_NEAR(scene.FacteurOmbrageTab(foModules, 1, 1, a, 0.0), l, 1e-12);
  // Behind the plane the beam is lost wholly; a table number out of 1 to 8 is the caller's fault.
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 1, 10 * kSceneTabDeg, 3.14159265358979), 1.0);
  for (const int table : {9, -2})
    EXPECT_THROW((void)scene.FacteurOmbrageTab(foLinear, table, table, a, 0.0), std::out_of_range) << table;
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 2, 2, a, 0.0), 0.0) << "no table for an orientation the scene lacks";
  // Diffuse and albedo losses lie between nothing and the worst cell, the albedo larger (the ground is seen
  // through the rows' low gap).
  const double d = scene.FactOmbreDiffus(1, false), g = scene.FactOmbreDiffus(1, true);
  EXPECT_GT(d, 0.01);
  EXPECT_LT(d, 0.5);
  EXPECT_GT(g, d);
  EXPECT_LE(g, 1.0);
  EXPECT_NEAR(scene.FactOmbreDiffus(0, false), d, 1e-12) << "one orientation: the scene's mean is its own";
  EXPECT_NE(scene.TableOmbrLin[1]->DisplayStr().find("FODiffus = " + ReStr(d, 0, 3)), std::string::npos)
      << "a table keeps the scene's plane its integral took, and dumps its losses";
}

// The effective table (the one the variant's diffuse integrals of trackers read) answers its linear loss whatever
// the kind; without it, nothing; the counts of orientations with tables follow the tables.
TEST(SceneTables, EffectiveTableAndTheCountOfTables) {
  TShdScene scene;
  FillRowsScene(scene);
  EXPECT_EQ(scene.NOrientTables, 0);
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  EXPECT_EQ(scene.NOrientTables, 1);
  const double a = 10 * kSceneTabDeg, b = 25 * kSceneTabDeg;
  const double back = 1 - 5.0 * std::sin(a) / (2.0 * std::sin(a + b));
  const int eff = TShdScene::kShdEffectiveTable;
  for (tFOCalcul k : {foLinear, foModules, foThinObject}) {
    EXPECT_EQ(scene.FacteurOmbrageTab(k, eff, eff, a, 0.0), 0.0) << "no effective table";
    EXPECT_EQ(scene.FacteurOmbrageTab(k, eff, eff, a, 3.14159265358979), 0.0) << "not even behind the plane";
  }
  scene.TableOmbrEff = scene.TableOmbrLin[1].get();
  ASSERT_GT(scene.FacteurOmbrageTab(foModules, 1, 1, a, 0.0), 0.75 * back + 0.05);
  for (tFOCalcul k : {foLinear, foModules, foThinObject})
    EXPECT_NEAR(scene.FacteurOmbrageTab(k, eff, eff, a, 0.0), 0.75 * back, 1e-3) << "the linear loss alone, kind " << k;
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, eff, eff, 10 * kSceneTabDeg, 3.14159265358979), 1.0);
  TShdScene copy;
  copy.CopyInst(scene);
  EXPECT_EQ(copy.TableOmbrEff, nullptr) << "a copy never reads the source's table";
  EXPECT_EQ(copy.NOrientTables, 1);
  scene.RAZTablesOmbrage(false);
  EXPECT_EQ(scene.TableOmbrEff, nullptr);
  EXPECT_EQ(scene.NOrientTables, 0);
  EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, eff, eff, a, 0.0), 0.0);
}

TEST(SceneTables, ThreadsLeftOpenFollowTheUsersPreference) {
  // Without leave to use several threads, the tables are computed on the calling thread, which then asks for an
  // abort before every grid point and once after the last.
  const bool own = InitVar == nullptr;
  if (own) InitVar = std::make_unique<TInitVar>();
  const bool kept = InitVar->EnableMultiThreading;
  InitVar->EnableMultiThreading = false;
  TShdScene scene;
  FillRowsScene(scene);
  int asked = 0;
  const bool computed = scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {0, {}, [&] { return ++asked < 0; }});
  InitVar->EnableMultiThreading = kept;
  if (own) InitVar.reset();
  ASSERT_TRUE(computed);
  const int points = scene.TableOmbrLin[1]->NBinAz * scene.TableOmbrLin[1]->NBinH;
  EXPECT_GT(points, 100);
  EXPECT_GE(asked, points);
}

// The abort is asked before the first point, while the points are computed and once after the last, whatever the
// speed of the threads: an abort answered at the third question, or only at the very last one (one thread asks
// before each of the 190 points, then once more), always leaves the computation aborted.
TEST(SceneTables, AbortLeavesNoIncompleteTableInUse) {
  struct TCase {
    int Threads;
    int AbortAtQuestion;
  };
  for (const TCase& c : {TCase{1, 3}, TCase{3, 3}, TCase{8, 3}, TCase{1, 191}}) {
    SCOPED_TRACE("threads " + std::to_string(c.Threads) + ", abort at question " +
                 std::to_string(c.AbortAtQuestion));
    TShdScene scene;
    FillRowsScene(scene);
    std::atomic<int> asked{0};
    TShdTablesRun run{c.Threads, {}, [&] { return ++asked >= c.AbortAtQuestion; }};
    EXPECT_FALSE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, run));
    EXPECT_FALSE(scene.TableOmbrLin[1]);
    EXPECT_FALSE(scene.CheckTablesOmbrage(kShdTableKinds, false));
    EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 1, 0.2, 0.0), 0.0);
    // Complete tables survive a later aborted computation.
    ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {c.Threads, {}, {}}));
    const double before = scene.FacteurOmbrageTab(foLinear, 1, 1, 0.2, 0.0);
    asked = 0;
    EXPECT_FALSE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, run));
    EXPECT_TRUE(scene.CheckTablesOmbrage(kShdTableKinds, false));
    EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 1, 0.2, 0.0), before);
  }
}

// A field whose areas, once Fails is set, cannot be computed with the sun in the north (the grid's last column).
struct TFailingNorthRows : TShdShedField {
  static inline std::atomic<bool> Fails{false};
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TFailingNorthRows>(); }
  void CalculateAreas(int noOrient) override {
    const auto* scene = dynamic_cast<const TShdScene*>(GetParentObj());
    if (Fails && scene != nullptr && scene->ShadingFactor.SunAz > 3.0)
      throw std::runtime_error("no areas in the north");
    TShdShedField::CalculateAreas(noOrient);
  }
};

// A point that fails is logged as an error and has no result: the run answers false and the former tables stay in
// use, whether one thread or a pool computed the points.
TEST(SceneTables, FailingPointIsLoggedAndLeavesTheFormerTables) {
  for (const int threads : {1, 3}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    TShdScene scene;
    FillRowsScene(scene);
    auto rows = std::make_unique<TFailingNorthRows>();
    rows->LongShed = 4, rows->LargShed = 2, rows->Cadre = {0, 0, 0, 0}, rows->DInclin = 25 * kSceneTabDeg;
    rows->DOrigine = TPoint3D(0, 40, 0);
    rows->ConstruitObjet3D();
    scene.AddObject(std::move(rows));
    TFailingNorthRows::Fails = false;
    ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {threads, {}, {}}));
    const double before = scene.FacteurOmbrageTab(foLinear, 1, 1, 0.2, 0.0);
    shading_test::TLogCapture log("failing_point_" + std::to_string(threads));
    TFailingNorthRows::Fails = true;
    EXPECT_FALSE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {threads, {}, {}}));
    TFailingNorthRows::Fails = false;
    const std::string text = log.Text();
    EXPECT_NE(text.find("no areas in the north"), std::string::npos) << text;
    EXPECT_NE(text.find("CalculTablesOmbrage"), std::string::npos) << text;
    EXPECT_TRUE(scene.CheckTablesOmbrage(kShdTableKinds, false));
    EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 1, 0.2, 0.0), before);
  }
}

// An abort asked once every point is computed, while the last ones end on the other threads: the progress reaches
// the points' end, and the abort then asked is the computation's last question. It still leaves no table, whether
// one thread or a pool computed the points.
TEST(SceneTables, AbortAskedAfterTheLastPointIsNotLost) {
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    TShdScene scene;
    FillRowsScene(scene);
    bool ended = false, askedAfter = false;
    TShdTablesRun run{threads, [&](double f) { ended = ended || f >= 1.0; },
                      [&] { return askedAfter = ended; }};
    EXPECT_FALSE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, run));
    EXPECT_TRUE(askedAfter);
    EXPECT_FALSE(scene.TableOmbrLin[1]);
    EXPECT_FALSE(scene.CheckTablesOmbrage(kShdTableKinds, false));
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
  ASSERT_TRUE(scene.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  const double d = scene.FactOmbreDiffus(1, false);
  EXPECT_GT(d, 0.01);
  EXPECT_NEAR(scene.FactOmbreDiffus(0, false), d, 1e-12);
}

TEST(SceneTables, ProgressIsReportedUpToTheEnd) {
  TShdScene scene;
  FillRowsScene(scene);
  std::vector<double> seen;
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, [&](double f) { seen.push_back(f); }, {}}));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1.0);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

// Rows of sheds without frame facing azimuth 0: nRows rows of width x length m at a tilt (degrees) and a pitch.
TShdShedField& AddRows(TShdScene& scene, int nRows, double width, double length, double tiltDeg, double pitch) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = nRows;
  f->LongShed = length;
  f->LargShed = width;
  f->Cadre = {0, 0, 0, 0};
  f->DInclin = tiltDeg * kSceneTabDeg;
  f->PitchNS = pitch;
  f->DefModules = foModules;
  f->DXStrMod = 2.0;
  f->DYStrMod = 1.0;
  f->ConstruitObjet3D();
  return static_cast<TShdShedField&>(scene.AddObject(std::move(f)));
}

// The albedo loss is the table's loss over the ground in front of the plane, each direction weighted by the light
// it sends onto the plane, cos(h) cos(i). Below the horizon the table holds its bottom row, computed at 2 degrees,
// where each back row of four long rows loses 1 - P sin(p) / (W sin(p + b)) at the profile angle p,
// tan p = tan 2 / cos(az), and the scene 3/4 of it; between the grid's columns, 20 degrees apart, the loss runs
// linearly. The sum below is an independent midpoint rule on a grid ten times finer than the program's.
TEST(SceneTables, AlbedoLossOfLongRowsAgainstTheHandIntegral) {
  TShdScene scene;
  // 600 m long: the shadow's shift along the rows at oblique azimuths leaves their ends out by less than 1 %.
  TShdShedField& rows = AddRows(scene, 4, 2.0, 600.0, 25.0, 5.0);
  rows.DefModules = foLinear;
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  const double b = 25 * kSceneTabDeg;
  auto column = [&](double azDeg) {
    if (azDeg >= 89.0) return 0.0;  // the sun beside the rows: the row behind stands far off along its ray
    const double p = std::atan(std::tan(2 * kSceneTabDeg) / std::cos(azDeg * kSceneTabDeg));
    return 0.75 * std::clamp(1 - 5.0 * std::sin(p) / (2.0 * std::sin(p + b)), 0.0, 1.0);
  };
  auto loss = [&](double azDeg) {
    const double a = std::fabs(azDeg);
    const double k = std::floor(a / 20.0), t = a / 20.0 - k;
    return (1 - t) * column(20 * k) + t * column(20 * (k + 1));
  };
  double sum = 0, lost = 0;
  const int nH = 240, nAz = 200;
  for (int i = 0; i < nH; ++i) {
    const double h = -(i + 0.5) * b / nH;
    for (int j = 0; j < nAz; ++j) {
      const double azDeg = -90.0 + (j + 0.5) * 180.0 / nAz;
      const double c = std::cos(azDeg * kSceneTabDeg) * std::cos(h) * std::sin(b) + std::sin(h) * std::cos(b);
      if (c <= 0) continue;
      sum += std::cos(h) * c;
      lost += std::cos(h) * c * loss(azDeg);
    }
  }
  const double hand = lost / sum;
  EXPECT_GT(hand, 0.5);
  EXPECT_NEAR(scene.FactOmbreAlbedo(1), hand, 0.005);
  EXPECT_EQ(scene.FactOmbreAlbedo(1), scene.FactOmbreDiffus(1, true));
  EXPECT_NEAR(scene.FactOmbreAlbedo(0), hand, 0.005) << "one orientation: the scene's mean is its own";
  EXPECT_LT(scene.FactOmbreDiffus(1, false), hand - 0.3) << "the sky above is far less hidden than the ground";
}

// Each field's diffuse and albedo losses are those of its own orientation's table, found by the tilt the table was
// made for; the scene's are the mean of the two weighted by the rows' areas (4 x 2 x 20 and 3 x 1.5 x 20 m2).
// The variant's plane holds the steep orientation first, so that no field's position equals its orientation's
// number in the system.
TEST(SceneTables, DiffuseLossOfEachFieldIsItsOrientations) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftMultiOrient;
  pc.NOrient = 2;
  pc.InclPlMulti[1] = 40 * kSceneTabDeg;
  pc.InclPlMulti[2] = 10 * kSceneTabDeg;
  pc.AzimPlMulti[1] = pc.AzimPlMulti[2] = 0.0;
  auto* held = dynamic_cast<TShdScene*>(v.CreateShdScene());
  ASSERT_NE(held, nullptr);
  TShdScene& scene = *held;
  AddRows(scene, 4, 2.0, 20.0, 10.0, 4.0);
  TShdShedField& steep = AddRows(scene, 3, 1.5, 20.0, 40.0, 3.0);
  steep.DOrigine.X = 60.0;
  steep.ConstruitObjet3D();
  scene.AddObject(shading_test::Box({-40.0f, -30.0f, 0.0f}, {-39.6f, -29.6f, 6.0f}));
  scene.TablesPrecision = 3;
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  ASSERT_EQ(scene.NOrientTables, 2);
  auto tableAt = [&](double tiltDeg) -> const TShdFactorTable& {
    for (int i = 1; i <= 2; ++i)
      if (std::fabs(scene.TableOmbrLin[size_t(i)]->InclPTable / kSceneTabDeg - tiltDeg) < 0.01)
        return *scene.TableOmbrLin[size_t(i)];
    ADD_FAILURE() << "no table at " << tiltDeg;
    return *scene.TableOmbrLin[1];
  };
  const TShdFactorTable& t10 = tableAt(10.0);
  const TShdFactorTable& t40 = tableAt(40.0);
  ASSERT_GT(std::fabs(t10.CalculFODiffus() - t40.CalculFODiffus()), 0.01) << "the two orientations must differ";
  const struct {
    int noChamp;
    const TShdFactorTable* table;  // null: no loss
  } cases[] = {{1, &t10}, {2, &t40}, {3, nullptr}, {4, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.noChamp);
    EXPECT_NEAR(scene.FactOmbreDiffus(c.noChamp, false), c.table ? c.table->CalculFODiffus() : 0.0, 1e-12);
    EXPECT_NEAR(scene.FactOmbreAlbedo(c.noChamp), c.table ? c.table->CalculFOAlbedo() : 0.0, 1e-12);
  }
  const double a10 = 4 * 2.0 * 20.0, a40 = 3 * 1.5 * 20.0;
  for (bool albedo : {false, true}) {
    auto of = [&](const TShdFactorTable& t) { return albedo ? t.CalculFOAlbedo() : t.CalculFODiffus(); };
    EXPECT_NEAR(scene.FactOmbreDiffus(0, albedo), (of(t10) * a10 + of(t40) * a40) / (a10 + a40), 1e-3) << albedo;
  }
}

TEST(SceneTables, ConsistencyAndCopiesOfTheTables) {
  TShdScene scene;
  FillRowsScene(scene);
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  const TShadingsMode lin = ShadingsModeBit(foLinear), mod = ShadingsModeBit(foModules);
  const TShadingsMode thin = ShadingsModeBit(foThinObject), layout = ShadingsModeBit(foModLayout);
  scene.SimulShadings = TShadingsMode(lin | mod);
  EXPECT_TRUE(scene.IsShdFactTablesConsistent(TShadingsMode(lin | mod | thin)));
  const auto& l = scene.TableOmbrLin[1]->SFTable->Table;
  const auto& m = scene.TableOmbrMod[1]->SFTable->Table;
  struct Case {
    tFOCalcul kind;
    bool cumul;
    const std::vector<double>* plus;  // the copy's cells: plus - minus
    const std::vector<double>* minus;
  };
  const Case cases[] = {{foLinear, false, &l, nullptr}, {foLinear, true, &l, nullptr},
                        {foModules, true, &m, nullptr}, {foModules, false, &m, &l}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind) * 10 + c.cumul);
    const auto copy = scene.GetShdFactorTableClone(1, c.kind, c.cumul);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->FOCalcul, c.kind);
    const auto& t = copy->SFTable->Table;
    ASSERT_EQ(t.size(), c.plus->size());
    for (size_t k = 0; k < t.size(); ++k) EXPECT_DOUBLE_EQ(t[k], (*c.plus)[k] - (c.minus ? (*c.minus)[k] : 0.0)) << k;
  }
  // No thin object: the module table stands for the thin one, whose own part is nothing.
  scene.SimulShadings = TShadingsMode(lin | mod | thin | layout);
  const auto thinPart = scene.GetShdFactorTableClone(1, foThinObject, false);
  ASSERT_TRUE(thinPart);
  for (double v : thinPart->SFTable->Table) EXPECT_EQ(v, 0.0);
  const auto layoutTable = scene.GetShdFactorTableClone(1, foModLayout, false);
  ASSERT_TRUE(layoutTable) << "a kind of the simulation without table of its own: an empty table";
  EXPECT_FALSE(layoutTable->IsFullyDefined());
  // No copy for an orientation without tables or a kind the simulation does not take.
  EXPECT_FALSE(scene.GetShdFactorTableClone(2, foLinear, false));
  EXPECT_FALSE(scene.GetShdFactorTableClone(0, foLinear, false));
  scene.SimulShadings = lin;
  EXPECT_FALSE(scene.GetShdFactorTableClone(1, foModules, true));
  // A module cell below its linear one is an inconsistency, unless the simulation takes the thin objects.
  size_t k = 0;
  while (k < l.size() && !(l[k] > 0.05 && l[k] < 1.0)) ++k;
  ASSERT_LT(k, l.size());
  scene.TableOmbrMod[1]->SFTable->Table[k] = l[k] - 0.05;
  EXPECT_FALSE(scene.IsShdFactTablesConsistent(mod));
  EXPECT_FALSE(scene.IsShdFactTablesConsistent(thin)) << "the module table standing for the thin one";
  EXPECT_TRUE(scene.IsShdFactTablesConsistent(lin));
  scene.SimulShadings = TShadingsMode(lin | thin);
  EXPECT_TRUE(scene.IsShdFactTablesConsistent(mod));
  scene.TableOmbrMod[1].reset();
  EXPECT_FALSE(scene.IsShdFactTablesConsistent(thin)) << "a table the check needs is missing";
}

// The module strings lose more of the beam than the shaded area, but the diffuse light comes from the whole sky:
// a module or thin-object table answers the sky and ground losses of its orientation's linear table, its clone for
// the dialogs too, and nothing when the scene has no linear table of that orientation.
TEST(SceneTables, ModuleTablesTakeTheSkyAndGroundOfTheLinearOne) {
  TShdScene scene;
  FillRowsScene(scene);
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  scene.SimulShadings = TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules));
  const TShdFactorTable& lin = *scene.TableOmbrLin[1];
  const TShdFactorTable& mod = *scene.TableOmbrMod[1];
  const double d = lin.CalculFODiffus(), g = lin.CalculFOAlbedo();
  ASSERT_GT(d, 0.01);
  // The module cells integrated as a table of their own would lose more.
  TShdFactorTable own;
  own.CopyInst(mod);
  own.FOCalcul = foLinear;
  TOrientParams plane;
  plane.Tilt = plane.InstTilt = 25 * kSceneTabDeg;
  own.SetOrient(plane);
  ASSERT_GT(own.CalculFODiffus(), d + 0.005);
  ASSERT_GT(own.CalculFOAlbedo(), g + 0.005);
  const auto clone = scene.GetShdFactorTableClone(1, foModules, false);
  ASSERT_TRUE(clone);
  auto thin = std::make_unique<TShdFactorTable>(&scene);
  thin->CopyInst(mod);
  thin->FOCalcul = foThinObject;
  const TShdFactorTable* kinds[] = {&mod, clone.get(), thin.get()};
  for (const TShdFactorTable* t : kinds) {
    SCOPED_TRACE(int(t->FOCalcul));
    EXPECT_EQ(t->CalculFODiffus(), d);
    EXPECT_EQ(t->CalculFOAlbedo(), g);
  }
  thin->NoOrientPC = 2;
  EXPECT_EQ(thin->CalculFODiffus(), 0.0) << "no linear table of orientation 2";
  TShdFactorTable alone;
  alone.CopyInst(mod);
  alone.SetParentObj(nullptr);
  EXPECT_EQ(alone.CalculFODiffus(), 0.0) << "no scene";
}

// A variant's scene on a seasonal plane: 10 degrees in summer, 60 in winter.
TShdScene* SeasonalScene(TVCalcul& bVariant) {
  TPlanCapteurs& pc = *bVariant.fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftSeasonalTilt;
  pc.InclPlR = pc.InclPlMulti[1] = 10 * kSceneTabDeg;
  pc.InclPlMulti[2] = 60 * kSceneTabDeg;
  return dynamic_cast<TShdScene*>(bVariant.CreateShdScene());
}

// A plane whose tilt changes with the seasons has a table for each season's tilt, each computed with every field
// at that tilt; the fields stand at the first season's tilt afterwards. Four rows 2 m wide, 3 m apart, sun 10
// degrees high facing them: each back row loses 1 - P sin(a) / (W sin(a + b)), the scene 3/4 of it.
TEST(SceneTables, SeasonalPlaneHasATableForEachSeason) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
  auto* scene = SeasonalScene(v);
  ASSERT_NE(scene, nullptr);
  TShdShedField& rows = AddRows(*scene, 4, 2.0, 40.0, 10.0, 3.0);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  ASSERT_TRUE(scene->CheckTablesOmbrage(kShdTableKinds, false));
  const double a = 10 * kSceneTabDeg;
  const struct {
    int season;
    double tiltDeg;
  } cases[] = {{1, 10}, {2, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.season);
    const TShdFactorTable& t = *scene->TableOmbrLin[size_t(c.season)];
    EXPECT_NEAR(t.InclPTable / kSceneTabDeg, c.tiltDeg, 1e-9);
    const double b = c.tiltDeg * kSceneTabDeg;
    const double back = 1 - 3.0 * std::sin(a) / (2.0 * std::sin(a + b));
    EXPECT_NEAR(scene->FacteurOmbrageTab(foLinear, 0, c.season, a, 0.0), 0.75 * back, 1e-3);
    EXPECT_GE(scene->FacteurOmbrageTab(foModules, 0, c.season, a, 0.0), 0.75 * back - 1e-3)
        << "each season's modules are the whole scene's";
  }
  EXPECT_NEAR(rows.DInclin / kSceneTabDeg, 10, 1e-9);
  EXPECT_NEAR(pc.InclPlR / kSceneTabDeg, 10, 1e-9);
  scene->TableOmbrLin[2].reset();
  EXPECT_FALSE(scene->CheckTablesOmbrage(kShdTableKinds, false)) << "the second season's table is needed";
}

// The report of a seasonal plane's scene prints a table for each season, though its fields have one orientation.
TEST(SceneTables, SeasonalPlaneReportsTheTableOfEachSeason) {
  TVCalcul v(std::make_shared<TProjet>(false));
  auto* scene = SeasonalScene(v);
  ASSERT_NE(scene, nullptr);
  AddRows(*scene, 4, 2.0, 40.0, 10.0, 3.0);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  scene->SimulShadings = ShadingsModeBit(foLinear);
  ASSERT_EQ(scene->NOrient_Shd, 1);
  ASSERT_EQ(scene->NOrientTables, 2);
  TReportBlockContent report;
  ShdSceneReportContent(*scene, {TPrintOption::proShdShadingFactorTable}, report);
  ASSERT_EQ(report.Children.size(), 3u) << "the titled block and a table for each season";
  EXPECT_EQ(report.Children[0].Name, "ShdShadingFactorTable");
  EXPECT_EQ(report.Children[1].Name, "ShdShadingFactorTable1");
  EXPECT_EQ(ShdSceneSlotOrient(report.Children[2].Name, "ShdShadingFactorTable"), 2);
}

// One sun position on a seasonal plane: both seasons' indexes hold every field (they stand at one tilt at a time),
// the whole scene the sum of the two, and the three factors agree.
TEST(SceneTables, SeasonalPlaneSunPositionFillsBothSeasons) {
  TVCalcul v(std::make_shared<TProjet>(false));
  auto* scene = SeasonalScene(v);
  ASSERT_NE(scene, nullptr);
  AddRows(*scene, 4, 2.0, 40.0, 10.0, 3.0);
  scene->CalculFactOmbrage(10 * kSceneTabDeg, 0.0);
  const TShadingFactorResult& r = scene->ShadingFactor;
  EXPECT_NEAR(r.PVAreas[1], 320.0, 1e-3);
  EXPECT_NEAR(r.PVAreas[2], 320.0, 1e-3);
  EXPECT_NEAR(r.PVAreas[0], 640.0, 1e-3);
  ASSERT_GT(r.LinFactors[1], 0.1);
  EXPECT_NEAR(r.LinFactors[2], r.LinFactors[1], 1e-12);
  EXPECT_NEAR(r.LinFactors[0], r.LinFactors[1], 1e-12);
}

// Building the scene for a run: a scene flagged for rebuilding (the number of rows changed) loses its tables and
// masks whatever the options, once; option bit 4 answers the variant's check of its shading settings.
TEST(SceneTables, ConstruitSceneRebuildFlagAndVariantCheck) {
  TVCalcul v(std::make_shared<TProjet>(false));
  auto* scene = SeasonalScene(v);
  ASSERT_NE(scene, nullptr);
  AddRows(*scene, 4, 2.0, 40.0, 10.0, 3.0);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  scene->Calcul |= 1u << shd_scene_bits::kRebuild;
  EXPECT_TRUE(scene->ConstruitScene(1).IsEmpty());
  EXPECT_FALSE(scene->TableOmbrLin[1]) << "tables made for other rows";
  EXPECT_EQ((scene->Calcul >> shd_scene_bits::kRebuild) & 1u, 0u);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  EXPECT_TRUE(scene->ConstruitScene(1).IsEmpty());
  EXPECT_TRUE(scene->TableOmbrLin[1]) << "kept once the flag is cleared";
  const tErrorRec check = v.VerifShadings(tErrOptions{eoDistFields}, ecNone);
  ASSERT_NE(check.ErrCode, ecNone);
  EXPECT_EQ(scene->ConstruitScene(16).ErrCode, check.ErrCode);
  EXPECT_TRUE(scene->ConstruitScene(0).IsEmpty());
}

// The variant of a seasonal plane written and read back: its scene keeps both seasons' tables (the second season's
// was dropped once on reading, as a table of no orientation of the fields). Summer 10 degrees, winter 60; four rows
// 2 m wide, 3 m apart; with the sun 10 degrees high facing them the winter table loses 3/4 of
// 1 - 3 sin 10 / (2 sin 70) = 0.7228.
TEST(SceneTables, SeasonalTablesReadBack) {
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  TVCalcul v(std::make_shared<TProjet>(false));
  auto* scene = SeasonalScene(v);
  ASSERT_NE(scene, nullptr);
  AddRows(*scene, 4, 2.0, 40.0, 10.0, 3.0);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  TVCalcul back(std::make_shared<TProjet>(false));
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  SetRuntimeVersion(saved);
  auto* read = dynamic_cast<TShdScene*>(back.ShdScene.get());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->CheckTablesOmbrage(kShdTableKinds, false)) << "both seasons' tables kept";
  ASSERT_TRUE(read->TableOmbrLin[2]);
  EXPECT_NEAR(read->TableOmbrLin[2]->InclPTable / kSceneTabDeg, 60, 1e-6);
  const double a = 10 * kSceneTabDeg;
  EXPECT_NEAR(read->FacteurOmbrageTab(foLinear, 2, 2, a, 0.0),
              0.75 * (1 - 3.0 * std::sin(a) / (2.0 * std::sin(a + 60 * kSceneTabDeg))), 1e-3);
  EXPECT_EQ(read->IsEqual(*scene), 0u);
}

// The tables made are those of the kinds asked, over both orientations of rows at 10 and 40 degrees: the linear
// ones always, the module strings' for them or for the thin objects, the thin objects' only when the scene holds
// some. The progress names the orientations computed, here both at once.
TEST(SceneTables, TablesOfTheKindsAsked) {
  const TShadingsMode lin = ShadingsModeBit(foLinear), mod = ShadingsModeBit(foModules),
                      thin = ShadingsModeBit(foThinObject);
  const struct {
    TShadingsMode asked;
    bool thinObjects, single;
    bool modMade, thinMade;
  } cases[] = {
      {TShadingsMode(lin | mod), false, false, true, false},
      {TShadingsMode(lin | mod), true, true, true, false},
      {lin, false, true, false, false},
      {mod, false, false, true, false},
      {TShadingsMode(lin | thin), true, false, true, true},
      {thin, false, true, true, false},
      {kShdTableKinds, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + (c.thinObjects ? " thin objects" : "") + (c.single ? " one thread" : ""));
    TShdScene scene;
    AddRows(scene, 2, 2.0, 10.0, 10.0, 4.0);
    TShdShedField& steep = AddRows(scene, 2, 2.0, 10.0, 40.0, 4.0);
    steep.DOrigine.X = 30.0;
    steep.ConstruitObjet3D();
    if (c.thinObjects) scene.AddObject(shading_test::Plate(-5.0f, -6.0f, 5.0f, -5.9f, 3.0f, true));
    scene.TablesPrecision = 3;
    scene.ShadingsMode = 0;
    std::string message;
    TShdTablesRun run{2, {}, {}, [&](double, const std::string& m) { message = m; }};
    ASSERT_TRUE(c.single ? scene.CalculTablesOmbrage(c.asked, run) : scene.CalculTablesOmbrageMultiThread(c.asked, run));
    EXPECT_EQ(scene.NOrientTables, 2);
    EXPECT_NE(scene.ShadingsMode & lin, 0) << "the linear kind joins the scene's modes";
    EXPECT_EQ(message, "Orientation#1-2 ...");
    for (size_t i : {1u, 2u}) {
      EXPECT_TRUE(scene.TableOmbrLin[i]) << i;
      EXPECT_EQ(bool(scene.TableOmbrMod[i]), c.modMade) << i;
      EXPECT_EQ(bool(scene.TableOmbrThin[i]), c.thinMade) << i;
    }
    EXPECT_FALSE(scene.TableOmbrLin[3]);
    EXPECT_EQ(scene.CheckTablesOmbrage(c.asked, false), true);
  }
}

// The table dialog's worker: the tables computed on the thread, its progress handed to the main thread's
// handler; a terminate request before it starts leaves the former tables in place.
TEST(SceneTables, WorkerThreadComputesTheTables) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    TShdScene scene;
    FillRowsScene(scene);
    struct TDialog {
      std::vector<double> seen;
      std::string message;
      TProgressState Report(double f, const std::string& m) {
        seen.push_back(f);
        message = m;
        return prsContinue;
      }
    } dialog;
    {
      TFactorTablesCalcThread t(scene, multi);
      t.SetProgressHandler(TProgressEvent(&dialog, &TDialog::Report));
      t.Start();
      t.WaitFor();
      EXPECT_TRUE(t.Succeeded());
    }
    ASSERT_TRUE(scene.CheckTablesOmbrage(kShdTableKinds, false));
    ASSERT_FALSE(dialog.seen.empty());
    EXPECT_EQ(dialog.seen.back(), 1.0);
    EXPECT_EQ(dialog.message, "Orientation#1 ...");
    const double before = scene.FacteurOmbrageTab(foLinear, 1, 1, 0.2, 0.0);
    EXPECT_GT(before, 0.0);
    TFactorTablesCalcThread stopped(scene, multi);
    stopped.Terminate();
    stopped.Start();
    stopped.WaitFor();
    EXPECT_FALSE(stopped.Succeeded());
    EXPECT_TRUE(scene.CheckTablesOmbrage(kShdTableKinds, false));
    EXPECT_EQ(scene.FacteurOmbrageTab(foLinear, 1, 1, 0.2, 0.0), before);
  }
}

// The scene's own progress handler hears each report with its orientation, and its abort answer stops the
// computation, which leaves no table; the machine is kept awake while the tables are computed, then let sleep.
TEST(SceneTables, SceneProgressHandlerAndTheMachineKeptAwake) {
  for (const int threads : {1, 3}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    std::vector<bool> hook;
    TKeepAwake::SetPlatformHook([&](bool a) {
      hook.push_back(a);
      return true;
    });
    struct THandler {
      int Calls = 0, AbortAt = 0;
      std::string Message;
      TProgressState Report(double, const std::string& m) {
        Message = m;
        return ++Calls == AbortAt ? prsAbort : prsContinue;
      }
    };
    for (const int abortAt : {0, 1}) {
      TShdScene scene;
      FillRowsScene(scene);
      THandler handler{0, abortAt, {}};
      scene.ProgressEvent = TProgressEvent(&handler, &THandler::Report);
      EXPECT_EQ(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {threads, {}, {}}), abortAt == 0);
      EXPECT_GE(handler.Calls, 1);
      EXPECT_EQ(handler.Message, "Orientation#1 ...");
      EXPECT_EQ(bool(scene.TableOmbrLin[1]), abortAt == 0);
    }
    TKeepAwake::SetPlatformHook({});
    EXPECT_EQ(hook, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(TKeepAwake::Active(), 0);
  }
}

// Older files stored the unshaded fraction: the inversion turns orientation 1's tables into losses (1 - v by hand),
// keeps the markers of cells not computed and behind the plane, and leaves the other orientations alone; without a
// linear table of orientation 1 nothing turns, not even its module table.
TEST(SceneTables, OldTablesInvertedIntoLosses) {
  const std::vector<double> stored = {0.25, 0.0, 1.0, kShdTableNotComputed, kShdTableBehindPlane, 0.375};
  const std::vector<double> losses = {0.75, 1.0, 0.0, kShdTableNotComputed, kShdTableBehindPlane, 0.625};
  auto table = [&](TShdScene& s, tFOCalcul kind, int n) {
    auto t = std::make_unique<TShdFactorTable>(&s);
    t->InitInstance(kind, n, 1, 0.0, 0.0);
    for (size_t k = 0; k < stored.size() && k < t->SFTable->Table.size(); ++k) t->SFTable->Table[k] = stored[k];
    return t;
  };
  auto head = [&](const TShdFactorTable& t) {
    return std::vector<double>(t.SFTable->Table.begin(), t.SFTable->Table.begin() + long(stored.size()));
  };
  TShdScene scene;
  scene.TableOmbrLin[1] = table(scene, foLinear, 1);
  scene.TableOmbrMod[1] = table(scene, foModules, 1);
  scene.TableOmbrThin[1] = table(scene, foThinObject, 1);
  scene.TableOmbrLin[2] = table(scene, foLinear, 2);
  ASSERT_GE(scene.TableOmbrLin[1]->SFTable->Table.size(), stored.size());
  scene.OmbragesTabInverse();
  EXPECT_EQ(head(*scene.TableOmbrLin[1]), losses);
  EXPECT_EQ(head(*scene.TableOmbrMod[1]), losses);
  EXPECT_EQ(head(*scene.TableOmbrThin[1]), losses);
  EXPECT_EQ(head(*scene.TableOmbrLin[2]), stored) << "only orientation 1";
  TShdScene noLinear;
  noLinear.TableOmbrMod[1] = table(noLinear, foModules, 1);
  noLinear.OmbragesTabInverse();
  EXPECT_EQ(head(*noLinear.TableOmbrMod[1]), stored);
}


// Records the developer warnings, shown as boxes in debug mode, for the time of a test.
class SceneTablesWarnings : public THeadlessUiBridge {
 public:
  SceneTablesWarnings() : saved_(RuntimeEnv()) {
    RuntimeEnv().Debug = true;
    RuntimeEnv().RunContext = rcGUI;
    ResetCancelledWarnings();
    SetUiBridge(this);
  }
  ~SceneTablesWarnings() override {
    SetUiBridge(nullptr);
    RuntimeEnv() = saved_;
  }
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    Seen.push_back(text + "|" + caption);
    return kIdOK;
  }
  std::vector<std::string> Seen;

 private:
  TRuntimeEnv saved_;
};

// A complete table of orientation n made for a plane (degrees): every cell 0.25.
std::unique_ptr<TShdFactorTable> PlaneTable(TShdScene& scene, tFOCalcul kind, int n, double tiltDeg, double azimDeg) {
  auto t = std::make_unique<TShdFactorTable>(&scene);
  t->InitInstance(kind, n, 1, tiltDeg * kSceneTabDeg, azimDeg * kSceneTabDeg);
  for (double& v : t->SFTable->Table) v = 0.25;
  return t;
}

// Stored tables are judged against the variant's collector plane: a linear table more than half a degree off its
// orientation loses that orientation's tables, with the developer warning; a tracking plane, a check of other
// kinds, or a table of a file that never said its plane is not judged; an incomplete table passes only when
// partial ones will do, and is never freed for it.
TEST(SceneTables, CheckJudgesStoredTablesAgainstThePlane) {
  const TShadingsMode lin = ShadingsModeBit(foLinear), mod = ShadingsModeBit(foModules);
  const TShadingsMode linMod = TShadingsMode(lin | mod), linThin = TShadingsMode(lin | ShadingsModeBit(foThinObject));
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    TFieldType plane;
    double planeTilt, planeAzim;  // degrees; the tables are made for 30 and tableAzim
    double tableAzim;
    TShadingsMode kinds;
    bool partial, incomplete, noStoredPlane;
    bool valid, freed;
  } cases[] = {
      {"0.4 degree off: still the plane's", ftFixedPlane, 30.4, 0, 0, linMod, false, false, false, true, false},
      {"1 degree off: freed", ftFixedPlane, 31, 0, 0, linMod, false, false, false, false, true},
      {"azimuth 0.6 degree off: freed", ftFixedPlane, 30, -0.6, 0, linMod, false, false, false, false, true},
      {"azimuths across the half turn", ftFixedPlane, 30, -179.9, 179.8, linMod, false, false, false, true, false},
      {"tracking plane: no orientation test", ftTrackHorizNSAxis, 31, 0, 0, linMod, false, false, false, true, false},
      {"module tables alone: no orientation test", ftFixedPlane, 31, 0, 0, mod, false, false, false, true, false},
      {"older file without its plane: kept", ftFixedPlane, 31, 0, 0, linMod, false, false, true, true, false},
      {"incomplete, partial ones asked", ftFixedPlane, 30, 0, 0, linMod, true, true, false, true, false},
      {"incomplete, complete ones asked", ftFixedPlane, 30, 0, 0, linMod, false, true, false, false, false},
      {"thin asked without thin objects: the module table", ftFixedPlane, 30, 0, 0, linThin, false, false, false,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVCalcul v(std::make_shared<TProjet>(false));
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    auto* scene = dynamic_cast<TShdScene*>(v.CreateShdScene());
    ASSERT_NE(scene, nullptr);
    AddRows(*scene, 2, 2.0, 10.0, 30.0, 5.0);
    scene->FindOrientInFields(true);
    ASSERT_EQ(scene->NOrient_Shd, 1);
    pc.FieldType = c.plane;
    pc.InclPlR = pc.InclPlMulti[1] = c.planeTilt * kSceneTabDeg;
    pc.AzPlR = pc.AzimPlMulti[1] = c.planeAzim * kSceneTabDeg;
    scene->TableOmbrLin[1] = PlaneTable(*scene, foLinear, 1, 30, c.tableAzim);
    scene->TableOmbrMod[1] = PlaneTable(*scene, foModules, 1, 30, c.tableAzim);
    scene->NOrientTables = 1;
    if (c.incomplete) scene->TableOmbrMod[1]->SetFOElement(3, 2, kShdTableNotComputed);
    if (c.noStoredPlane) scene->TableOmbrLin[1]->InclPTable = scene->TableOmbrLin[1]->AzimPTable = kNaN;
    scene->TableOmbrPrint = scene->TableOmbrLin[1].get();
    SceneTablesWarnings warnings;
    EXPECT_EQ(scene->TablesOmbrageValid(c.kinds, c.partial), c.valid);
    EXPECT_TRUE(scene->TableOmbrLin[1]) << "the answer alone frees nothing";
    EXPECT_TRUE(warnings.Seen.empty());
    EXPECT_EQ(scene->CheckTablesOmbrage(c.kinds, c.partial), c.valid);
    EXPECT_EQ(!scene->TableOmbrLin[1], c.freed);
    EXPECT_EQ(!scene->TableOmbrMod[1], c.freed);
    EXPECT_EQ(scene->TableOmbrPrint == nullptr, c.freed) << "the printed table goes with its orientation";
    EXPECT_EQ(scene->NOrientTables, c.freed ? 0 : 1);
    EXPECT_EQ(warnings.Seen.size(), c.freed ? 1u : 0u);
    if (c.freed && !warnings.Seen.empty()) {
      const std::string& w = warnings.Seen[0];
      EXPECT_EQ(w.rfind("Invalid orientations in TableOmbreLin ! \r\n\nNoOrient = 1\r\nTableOmbreLin.InclPTable = 30.0"
                        "\r\nTableOmbreLin.AzimPTable = 0.0\r\nAnd in EnIncid_PlanCapteurs : \r\n",
                        0),
                0u)
          << w;
      EXPECT_NE(w.find("\r\n\n=> Invalidates the calculated tables !|TShdScene.CheckTablesOmbrage"), std::string::npos)
          << w;
    }
  }
}

// A seasonal plane's two tables, the whole scene at each season's tilt (10 and 60 degrees), are each judged
// against their own season: a season moved by a degree loses its own tables only.
TEST(SceneTables, SeasonalTablesJudgedEachAgainstItsSeason) {
  const struct {
    double summerDeg, winterDeg;
    bool summerKept, winterKept;
    int nOrientTables;
  } cases[] = {{10, 60.3, true, true, 2}, {10, 61, true, false, 1}, {11, 60, false, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.summerDeg * 100 + c.winterDeg);
    TVCalcul v(std::make_shared<TProjet>(false));
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    auto* scene = SeasonalScene(v);
    ASSERT_NE(scene, nullptr);
    AddRows(*scene, 2, 2.0, 10.0, 10.0, 5.0);
    scene->FindOrientInFields(true);
    for (int season : {1, 2}) {
      const double tilt = season == 1 ? 10 : 60;
      scene->TableOmbrLin[size_t(season)] = PlaneTable(*scene, foLinear, season, tilt, 0);
      scene->TableOmbrMod[size_t(season)] = PlaneTable(*scene, foModules, season, tilt, 0);
    }
    scene->NOrientTables = 2;
    pc.InclPlMulti[1] = c.summerDeg * kSceneTabDeg;
    pc.InclPlMulti[2] = c.winterDeg * kSceneTabDeg;
    SceneTablesWarnings warnings;
    EXPECT_EQ(scene->CheckTablesOmbrage(ShadingsModeBit(foLinear), false), c.summerKept && c.winterKept);
    EXPECT_EQ(bool(scene->TableOmbrLin[1]), c.summerKept);
    EXPECT_EQ(bool(scene->TableOmbrMod[1]), c.summerKept);
    EXPECT_EQ(bool(scene->TableOmbrLin[2]), c.winterKept);
    EXPECT_EQ(bool(scene->TableOmbrMod[2]), c.winterKept);
    EXPECT_EQ(scene->NOrientTables, c.nOrientTables);
  }
}

// Fields of one orientation that differ by less than its tolerance: 30, 30.9 and 30.9 degrees share the first
// one's plane as reference, and give the variant's plane their mean, 30.6 degrees, more than half a degree from
// that reference. The tables are made for the plane: the check keeps them, and so does reading them back.
TEST(SceneTables, TablesOfAnOrientationSpreadOverItsToleranceFitThePlane) {
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  TVCalcul v(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
  auto* scene = dynamic_cast<TShdScene*>(v.CreateShdScene());
  ASSERT_NE(scene, nullptr);
  const double tilts[] = {30.0, 30.9, 30.9};
  for (int k = 0; k < 3; ++k) {
    TShdShedField& rows = AddRows(*scene, 2, 2.0, 10.0, tilts[k], 5.0);
    rows.DOrigine.X = 30.0 * k;
    rows.ConstruitObjet3D();
  }
  scene->FindOrientInFields(true);
  ASSERT_EQ(scene->NOrient_Shd, 1);
  scene->Transfer_To_EnIncidente(pc);
  EXPECT_NEAR(pc.InclPlR / kSceneTabDeg, 30.6, 1e-9);
  ASSERT_NEAR(scene->OrientTiltRef[1] / kSceneTabDeg, 30.0, 1e-9);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  SceneTablesWarnings warnings;
  EXPECT_TRUE(scene->CheckTablesOmbrage(kShdTableKinds, false));
  EXPECT_TRUE(warnings.Seen.empty());
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  TVCalcul back(std::make_shared<TProjet>(false));
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  // The scene's tables read back alone: the array names no components, whose loading would tell it.
  ThreadGlobalVars().ReadComponents = false;
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  ThreadGlobalVars().ReadComponents = true;
  SetRuntimeVersion(saved);
  auto* read = dynamic_cast<TShdScene*>(back.ShdScene.get());
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(read->TableOmbrLin[1]) << "the tables read back";
  EXPECT_TRUE(read->CheckTablesOmbrage(kShdTableKinds, false));
  EXPECT_TRUE(warnings.Seen.empty());
}

// The hour's look-up reads the table asked and weighs by the area of the plane's orientation asked: rows of
// 4 x 2 x 10 m2 (orientation 1) and one row of 0.25 x 0.2 m2 (orientation 2, 0.05 m2). Tables by hand: linear 0.2,
// modules 0.5, thin objects 0.7 in every cell; with FracOmbreMod 0.5 and FracOmbreThin 0.25 the strings' loss is
// 0.2 + 0.5 x 0.3 = 0.35, with the thin objects' 0.35 + 0.25 x 0.2 = 0.40.
TEST(SceneTables, HourlyLookUpTableAndAreaAsked) {
  const struct {
    tFOCalcul kind;
    int noOrient, noTable;
    bool thinTable;
    double expected;
  } cases[] = {
      {foLinear, 2, 1, false, 0.2},      {foModules, 1, 1, false, 0.35},   {foModules, 0, 1, false, 0.35},
      {foModules, 1, 0, false, 0.35},    {foModules, 2, 1, false, 0.0},    {foModules, -1, 1, false, 0.0},
      {foModules, 1, 2, false, 0.0},     {foThinObject, 1, 1, false, 0.35}, {foModules, 1, 1, true, 0.40},
      {foThinObject, 1, 1, true, 0.40},  {foLinear, 1, 1, true, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " orientation " + std::to_string(c.noOrient) + " table " +
                 std::to_string(c.noTable) + (c.thinTable ? " thin" : ""));
    TShdScene scene;
    AddRows(scene, 4, 2.0, 10.0, 20.0, 5.0);
    TShdShedField& small = AddRows(scene, 1, 0.2, 0.25, 50.0, 1.0);
    small.DOrigine.X = 40.0;
    small.ConstruitObjet3D();
    scene.FindOrientInFields(true);
    ASSERT_EQ(scene.NOrient_Shd, 2);
    ASSERT_NEAR(scene.SurfActivePC(2, false), 0.05, 1e-6);
    auto filled = [&](tFOCalcul kind, double v) {
      auto t = PlaneTable(scene, kind, 1, 20, 0);
      for (double& cell : t->SFTable->Table) cell = v;
      return t;
    };
    scene.TableOmbrLin[1] = filled(foLinear, 0.2);
    scene.TableOmbrMod[1] = filled(foModules, 0.5);
    if (c.thinTable) scene.TableOmbrThin[1] = filled(foThinObject, 0.7);
    scene.NOrientTables = 1;
    scene.FracOmbreMod = 0.5;
    scene.FracOmbreThin = 0.25;
    EXPECT_NEAR(scene.FacteurOmbrageTab(c.kind, c.noOrient, c.noTable, 30 * kSceneTabDeg, 0.3), c.expected, 1e-12);
  }
}

// A row of N-S axis trackers 2 m across and 20 m long, 5 m apart east-west (ground cover ratio 0.4), without
// backtracking, standing turned to a morning sun: their position of the moment is far from flat.
void AddTrackerRow(TShdScene& scene, int nTrackers) {
  auto t = std::make_unique<TShdTrackerField>(&scene);
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->NTablesInArray = nTrackers;
  t->LongShed = 2;
  t->LargShed = 20;
  t->Cadre = {0, 0, 0, 0};
  t->PitchEW = 5;
  t->PlanSuiv->InclMin = -60 * kSceneTabDeg;
  t->PlanSuiv->InclMax = 60 * kSceneTabDeg;
  t->SetSunPosition(20 * kSceneTabDeg, -90 * kSceneTabDeg);
  scene.AddObject(std::move(t));
}

// A tracker scene's tables are flat: their sky and ground are those of the plane the trackers turn to at the sun
// of the moment. A horizontal N-S axis faces a sun due east at height h toward the east, tilted 90 - h (40 degrees
// at 50); with the sun in the meridian it lies flat and sees no ground. The figures are those of the same cells on
// a fixed plane at that tilt, under the variant's tracking plane as in a scene of its own. One row alone is not
// shaded: factor 1.
TEST(SceneTables, TrackerTablesAreFlatAndTurnToTheSun) {
  TSunGeom sun(45.0, 0.0, 0.0, 0.0, TDate{23, 6, 21, 12, 0, 0});
  auto fixedFigures = [](const TShdFactorTable& t, double tiltDeg, double azimDeg, bool albedo) {
    TShdFactorTable fixed;
    fixed.CopyInst(t);
    fixed.InclPTable = tiltDeg * kSceneTabDeg;
    fixed.AzimPTable = azimDeg * kSceneTabDeg;
    TOrientParams o;
    o.Tilt = o.InstTilt = fixed.InclPTable;
    o.Azim = o.InstAzim = fixed.AzimPTable;
    fixed.SetOrient(o);
    return albedo ? fixed.CalculFOAlbedo() : fixed.CalculFODiffus();
  };
  for (const bool inVariant : {true, false})
    for (const int nTrackers : {2, 1}) {
      SCOPED_TRACE(std::string(inVariant ? "variant" : "own scene") + ", trackers " + std::to_string(nTrackers));
      TVCalcul variant(std::make_shared<TProjet>(false));
      TShdScene own;
      TShdScene* scene = &own;
      if (inVariant) {
        TPlanCapteurs& pc = *variant.fLegacyEnIncidente->PlanCapteurs;
        pc.IsDefined = true;
        pc.FieldType = ftTrackHorizNSAxis;
        pc.InclAxe = pc.AzimAxe = 0;  // a horizontal axis, as the scene's trackers give it before a run
        scene = dynamic_cast<TShdScene*>(variant.CreateShdScene());
        ASSERT_NE(scene, nullptr);
      }
      AddTrackerRow(*scene, nTrackers);
      ASSERT_EQ(scene->IsTracking(), 2);
      ASSERT_TRUE(scene->CalculTablesOmbrage(ShadingsModeBit(foLinear), {1, {}, {}}));
      TShdFactorTable* t = scene->TableOmbrLin[1].get();
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->InclPTable, 0.0);
      EXPECT_EQ(t->AzimPTable, 0.0);
      t->SetSite(&sun);
      sun.HSolR = 50 * kSceneTabDeg;
      sun.AzSolR = -90 * kSceneTabDeg;
      const double east = t->CalculFODiffus(), eastAlbedo = t->CalculFOAlbedo();
      EXPECT_NEAR(eastAlbedo, fixedFigures(*t, 40, -90, true), 1e-6);
      sun.AzSolR = 0;
      const double flat = t->CalculFODiffus();
      EXPECT_NEAR(flat, fixedFigures(*t, 0, 0, false), 1e-6);
      EXPECT_EQ(t->CalculFOAlbedo(), 0.0) << "a plane lying flat sees no ground";
      if (nTrackers == 1) {
        EXPECT_NEAR(east, 0.0, 1e-9);
        EXPECT_NEAR(eastAlbedo, 0.0, 1e-9);
      } else {
        EXPECT_GT(east, 0.01) << "the eastern neighbour hides the sky low in the east";
        EXPECT_GT(eastAlbedo, 0.01);
        EXPECT_GT(std::fabs(east - flat), 0.005) << "the plane turned to the sun, not a fixed position";
      }
      t->SetSite(nullptr);
    }
}

// Earlier runs stamped a tracker scene's tables with the trackers' tilt of the moment: read back, the tables are
// kept (their cells do not depend on it) and stamped flat.
TEST(SceneTables, TrackerTablesStampedWithATiltReadBackFlat) {
  TShdScene scene;
  AddTrackerRow(scene, 2);
  ASSERT_TRUE(scene.CalculTablesOmbrage(ShadingsModeBit(foLinear), {1, {}, {}}));
  scene.TableOmbrLin[1]->InclPTable = 70 * kSceneTabDeg;
  scene.TableOmbrLin[1]->AzimPTable = -90 * kSceneTabDeg;
  const std::vector<double> cells = scene.TableOmbrLin[1]->SFTable->Table;
  auto out = TDOSStr::FromString("", dosCreate);
  scene.Write(*out);
  const std::string text = out->TakeText();
  ASSERT_NE(text.find("InclP=70"), std::string::npos) << text.substr(0, 2000);
  TShdScene back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  ASSERT_NE(back.TableOmbrLin[1], nullptr) << "the stored tables are kept";
  EXPECT_EQ(back.TableOmbrLin[1]->InclPTable, 0.0);
  EXPECT_EQ(back.TableOmbrLin[1]->AzimPTable, 0.0);
  ASSERT_EQ(back.TableOmbrLin[1]->SFTable->Table.size(), cells.size());
  for (size_t k = 0; k < cells.size(); ++k) EXPECT_NEAR(back.TableOmbrLin[1]->SFTable->Table[k], cells[k], 1e-7) << k;
}

}  // namespace
}  // namespace tarvik
