// The day's steps of a site and the shades of each step, the resets that drop results and tables when the scene
// changes. The sun is checked against the textbook height sin h = sin(lat) sin(decl) + cos(lat) cos(decl) cos(H).
#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>
#include <string>
#include <vector>

#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/day_shading_factors.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "site/geo_site.h"
#include "util/core/allowed_cores.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kShadesDeg = 0.01745329;

// On the equator, 2 degrees east, time zone 0: at the March equinox the solar time runs about half a minute ahead of
// the legal time (8 minutes of longitude less 7.4 of the equation of time), and the sun climbs 15 degrees an hour.
void EquatorSite(TGeoSite& s, double latitude = 0.0) {
  s.Latitude = latitude;
  s.Longitude = 2.0 * kShadesDeg;
  s.TimeZone = 0.0;
  s.Altitude = 0.0;
}

const TDate kEquinox{23, 3, 20, 0, 0, 0};

// A horizontal table of 10 x 2 m and a wall 6 m high beyond its end along x.
void FillShadesScene(TShdScene& scene) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 10.0;
  t->LargShed = 2.0;
  t->ConstruitObjet3D();
  scene.AddObject(std::move(t));
  scene.AddObject(shading_test::Box({-12.0f, -3.0f, 0.0f}, {-11.0f, 3.0f, 6.0f}));
}

TEST(SceneShades, DayStepsOfTheSite) {
  TGeoSite site;
  EquatorSite(site);
  struct Case {
    double stepHours;
    double start, end;
    int n;
  };
  // Hour steps: 6:00 (sun at the horizon) is passed over, 7:00 (15 degrees) kept; from the end 18:00 goes back to
  // 17:00. Half hours: 6:30 holds 7.6 degrees.
  const Case cases[] = {{1.0, 7.0, 17.0, 11}, {0.5, 6.5, 17.5, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepHours);
    TDayShadingFactors day(c.stepHours);
    day.SetDay(kEquinox, site);
    EXPECT_DOUBLE_EQ(day.StartHour(), c.start);
    EXPECT_DOUBLE_EQ(day.EndHour(), c.end);
    EXPECT_EQ(day.NHourStep(), c.n);
    EXPECT_EQ(day.DateOfStep(1).Hour, int(c.start));
    EXPECT_EQ(day.DateOfStep(999), day.DateOfStep(c.n)) << "steps limited to the day";
    EXPECT_EQ(day.StepOfDate(day.DateOfStep(3)), 3);
  }
  // Polar night: the sun never reaches 2 degrees; both ends stop at noon, one step.
  TGeoSite north;
  EquatorSite(north, 80 * kShadesDeg);
  TDayShadingFactors winter(0.25);
  winter.SetDay(TDate{23, 12, 21, 0, 0, 0}, north);
  EXPECT_EQ(winter.NHourStep(), 1);
}

TEST(SceneShades, AnimationOfADay) {
  TShdScene scene;
  FillShadesScene(scene);
  TGeoSite site;
  EquatorSite(site);
  TShdAnimationRun run;
  run.Site = &site;
  int progressCalls = 0;
  run.Progress = [&](double) { ++progressCalls; };
  std::vector<std::string> lines;
  // The window names each step before it is computed.
  std::vector<size_t> computedBefore;
  run.ProgressLines = [&](double, const std::string& aDay, const std::string& aHour) {
    lines.push_back(aDay + " | " + aHour);
    computedBefore.push_back(scene.DayShadingFactors.Results.size());
  };
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  const auto& results = scene.DayShadingFactors.Results;
  ASSERT_EQ(results.size(), 11u);
  EXPECT_EQ(progressCalls, 11);
  ASSERT_EQ(lines.size(), 11u);
  for (size_t i = 0; i < computedBefore.size(); ++i) EXPECT_EQ(computedBefore[i], i) << "step " << i + 1;
  EXPECT_EQ(lines.front(), T("DayOfYear", toCapital) + " 20/03/23 | " + T("Hour", toCapital) + " 07h00");
  EXPECT_EQ(lines.back(), T("DayOfYear", toCapital) + " 20/03/23 | " + T("Hour", toCapital) + " 17h00");
  for (size_t i = 0; i < results.size(); ++i) {
    const TShadingFactorResult& r = results[i];
    EXPECT_EQ(r.IndexInList, int(i) + 1);
    EXPECT_EQ(r.FDate.Hour, 7 + int(i));
    // Independent height: declination about -0.2 degrees, hour angle 15 degrees an hour from solar noon.
    const double solar = r.FDate.Hour + 0.5 / 60.0;
    const double hourAngle = (solar - 12.0) * 15.0 * kShadesDeg;
    const double h = std::asin(std::cos(hourAngle) * std::cos(-0.2 * kShadesDeg));
    EXPECT_NEAR(r.SunH, h, 0.5 * kShadesDeg) << r.FDate.Hour;
    ASSERT_TRUE(r.Shades);
    EXPECT_EQ(r.Shades->size(), 1u) << "one entry per field";
  }
  // The sun runs from east to west over the equator: the pole beside the table casts onto it at one end of the
  // day only, and never near noon.
  const double first = results.front().LinFactors[0], last = results.back().LinFactors[0];
  EXPECT_NEAR(std::min(first, last), 0.0, 1e-9);
  EXPECT_GT(std::max(first, last), 0.05);
  EXPECT_NEAR(results[5].LinFactors[0], 0.0, 1e-9);
  const size_t shadedEnd = last > first ? results.size() - 1 : 0;
  // A step is put back as it was computed; a step outside the day changes nothing.
  ASSERT_TRUE(scene.ApplyShadesFromStep(3));
  EXPECT_EQ(scene.DateOmbreE.Hour, 9);
  EXPECT_NEAR(scene.HSolE, results[2].SunH, 1e-12);
  EXPECT_FALSE(scene.ApplyShadesFromStep(0));
  EXPECT_FALSE(scene.ApplyShadesFromStep(12));
  EXPECT_EQ(scene.DateOmbreE.Hour, 9);
  // The shaded step's shades back on the table: its faces hold shade paths again, and the table tells its
  // listeners (the 3D view), which a step of the day list tells only of trackers.
  int told = 0;
  scene.ObjectsList.Fields().front()->OnStructureChange.push_back([&told](TShdObject&) { ++told; });
  ASSERT_TRUE(scene.ApplyShadesFromStep(3));
  EXPECT_EQ(told, 0);
  scene.ApplyShades(&results[shadedEnd]);
  EXPECT_EQ(told, 1);
  TShadingFactorResult other = results[shadedEnd];
  other.Shades = std::make_shared<TSceneShades>();
  EXPECT_THROW(scene.ApplyShades(&other), std::out_of_range) << "no shades for the scene's field";
  bool shaded = false;
  for (const auto& f : scene.ObjectsList.Fields().front()->Faces()) shaded = shaded || !f->Sun->Shades.All.empty();
  EXPECT_TRUE(shaded);
  // Results are found by their sun position within 1e-4 rad only.
  EXPECT_EQ(scene.DayShadingFactors.GetFactorBySunHAz(results[4].SunH + 0.00009, results[4].SunAz), &results[4]);
  EXPECT_EQ(scene.DayShadingFactors.GetFactorBySunHAz(results[4].SunH + 0.0002, results[4].SunAz), nullptr);
  // The clear day's loss lies within the day's extreme fractions.
  const double loss = scene.DayShadingFactors.PerteOmbrageClearDay(foLinear, scene, site);
  EXPECT_GT(loss, 0.0);
  EXPECT_LT(loss, std::max(first, last));
  TShdScene empty;
  EXPECT_EQ(scene.DayShadingFactors.PerteOmbrageClearDay(foLinear, empty, site), 0.0);
  // Invalidation drops the day and the fields' shades.
  scene.InvalidateShades();
  EXPECT_TRUE(scene.DayShadingFactors.Results.empty());
  for (const auto& f : scene.ObjectsList.Fields().front()->Faces()) EXPECT_TRUE(f->Sun->Shades.All.empty());
}

// A view follows the animation through the scene's step handlers: one call per step shown, in the order of the
// list, with the fraction of the day; the scene's own modes come back afterwards.
TEST(SceneShades, AnimationTellsItsViewsEachStep) {
  TShdScene scene;
  FillShadesScene(scene);
  TGeoSite site;
  EquatorSite(site);
  struct TView {
    std::vector<double> fractions;
    std::vector<int>* order = nullptr;
    int id = 0;
    TShadingsMode modes = 0;
    const TShdScene* scene = nullptr;
    TProgressState Step(double aFraction, const std::string& aMessage) {
      fractions.push_back(aFraction);
      order->push_back(id);
      modes = scene->ShadingsMode;
      EXPECT_EQ(aMessage, "");
      return prsAbort;  // not used: the animation goes on
    }
  };
  std::vector<int> order;
  TView first{{}, &order, 1, 0, &scene}, second{{}, &order, 2, 0, &scene};
  AddProgressHandler(scene.OnAnimationStep, TProgressEvent(&first, &TView::Step));
  AddProgressHandler(scene.OnAnimationStep, TProgressEvent(&second, &TView::Step));
  scene.ShadingsMode = ShadingsModeBit(foThinObject);
  TShdAnimationRun run;
  run.Site = &site;
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  ASSERT_EQ(first.fractions.size(), 11u);
  EXPECT_EQ(second.fractions, first.fractions);
  for (size_t i = 0; i < first.fractions.size(); ++i) EXPECT_DOUBLE_EQ(first.fractions[i], double(i + 1) / 11) << i;
  ASSERT_EQ(order.size(), 22u);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(first.modes, ShadingsModeBit(foLinear)) << "a table without module strings: the linear shading only";
  EXPECT_EQ(scene.ShadingsMode, ShadingsModeBit(foThinObject));
  // The scene alone shows every step, never with the module layout's mode.
  RemoveProgressHandler(&scene.OnAnimationStep, TProgressEvent(&first, &TView::Step));
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 120, run).HasNoFatalError());
  EXPECT_EQ(first.fractions.size(), 11u);
  EXPECT_EQ(second.fractions.size(), 11u + scene.DayShadingFactors.Results.size());
  for (const auto& r : scene.DayShadingFactors.Results) EXPECT_EQ(r.FGlobPl_OL[1], 0.0);
}

// The clear day's loss weighs each step by the beam on the first field's plane as it stands at that step: for a
// tracker, turned to the step's sun, wherever the last computation left it.
TEST(SceneShades, ClearDayLossOfTrackersFollowsTheirTracking) {
  TShdScene scene;
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->ConstruitObjet3D();
  scene.AddObject(std::move(t));
  TGeoSite site;
  EquatorSite(site, 40 * kShadesDeg);
  TShdAnimationRun run;
  run.Site = &site;
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  ASSERT_GT(scene.DayShadingFactors.Results.size(), 8u);
  for (auto& r : scene.DayShadingFactors.Results) r.LinFactors[0] = 0.5;
  const double afterTheDay = scene.DayShadingFactors.PerteOmbrageClearDay(foLinear, scene, site);
  scene.SetPlanSuiv(0.0, 0.0);
  const double flat = scene.DayShadingFactors.PerteOmbrageClearDay(foLinear, scene, site);
  scene.SetPlanSuiv(-50 * kShadesDeg, 0.0);
  const double east = scene.DayShadingFactors.PerteOmbrageClearDay(foLinear, scene, site);
  EXPECT_GT(afterTheDay, 0.3);
  EXPECT_LT(afterTheDay, 0.5);
  EXPECT_NEAR(flat, afterTheDay, 1e-12);
  EXPECT_NEAR(east, afterTheDay, 1e-12);
}

// The collector plane the fields describe, for the orientation dialog: by the number of orientations and the
// kind of the first field, the checks of the scene against the variant first; without a plane found it stays
// reset (horizontal).
TEST(SceneShades, CollectorPlaneOfTheScene) {
  enum TKind { kNone, kTable, kSheds, kShields, kTwoPlanes, kEightPlanes, kTrackers, kTrackersApart };
  struct Case {
    TKind kind;
    int answer;
    TFieldType field;
    bool bufEmpty;
  };
  const Case cases[] = {
      {kNone, 0, ftHorizontal, false},          {kTable, 1, ftFixedPlane, true},
      {kSheds, 3, ftSheds, true},               {kShields, 3, ftSunShields, true},
      {kTwoPlanes, 2, ftMultiOrient, true},     {kEightPlanes, 6, ftHorizontal, true},
      {kTrackers, 5, ftHorizontal, true},       {kTrackersApart, int(efSHT_TrakParamsNotIdentical), ftTrackHorizNSAxis, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TVCalcul v(std::make_shared<TProjet>(false));
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftFixedPlane;
    pc.NOrient = 1;
    pc.InclPlR = 25 * kShadesDeg;
    auto& scene = *dynamic_cast<TShdScene*>(v.CreateShdScene());
    auto rows = [&](tObjPVType kind, double tiltDeg) {
      auto f = std::make_unique<TShdShedField>();
      if (kind == pvShdArraySunShield) f->InitSunShields();
      f->NTablesInArray = 3;
      f->LongShed = 20.0;
      f->LargShed = 2.0;
      f->Cadre = {0.1, 0.2, 0.3, 0.4};
      f->DInclin = tiltDeg * kShadesDeg;
      f->PitchNS = 6.0;
      f->ConstruitObjet3D();
      scene.AddObject(std::move(f));
    };
    auto table = [&](double tiltDeg, double x) {
      auto t = std::make_unique<TShdTableField>();
      t->LongShed = 4.0;
      t->LargShed = 2.0;
      t->DInclin = tiltDeg * kShadesDeg;
      t->DOrigine = TPoint3D(x, 0, 0);
      t->ConstruitObjet3D();
      scene.AddObject(std::move(t));
    };
    auto trackers = [&](double secondAxisTiltDeg) {
      pc.FieldType = ftTrackHorizNSAxis;
      pc.IsDefined = true;
      pc.InclAxe = pc.AzimAxe = 0.0;
      for (int k = 0; k < 2; ++k) {
        auto t = std::make_unique<TShdTrackerField>();
        t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
        t->SetDefaultValues();
        if (k == 1) t->PlanSuiv->InclAxe = secondAxisTiltDeg * kShadesDeg;
        t->DOrigine = TPoint3D(0, 20.0 * k, 0);
        t->ConstruitObjet3D();
        scene.AddObject(std::move(t));
      }
    };
    switch (c.kind) {
      case kNone: break;
      case kTable: table(25, 0); break;
      case kSheds: rows(pvShdArrayShed, 25); break;
      case kShields: rows(pvShdArraySunShield, 25); break;
      case kTwoPlanes:
      case kEightPlanes: {
        const int n = c.kind == kTwoPlanes ? 2 : 8;
        pc.FieldType = ftMultiOrient;
        pc.NOrient = int16_t(n);
        for (int i = 1; i <= n; ++i) {
          pc.InclPlMulti[size_t(i)] = (10 + 5 * i) * kShadesDeg;
          table(10 + 5 * i, 10.0 * i);
        }
        break;
      }
      case kTrackers: trackers(0); break;
      case kTrackersApart: trackers(10); break;
    }
    scene.FindOrientInFields(true);
    std::string buf = "before";
    EXPECT_EQ(scene.SetPlanOmbrage(buf), c.answer);
    ASSERT_TRUE(scene.PlanOmbrage);
    const TPlanCapteurs& p = *scene.PlanOmbrage;
    EXPECT_EQ(p.FieldType, c.field);
    EXPECT_EQ(buf.empty(), c.bufEmpty) << buf;
    if (c.kind == kNone) {
      EXPECT_EQ(buf, T("NoFieldDefined"));
    }
    if (c.kind == kTable) {
      EXPECT_NEAR(p.InclPlR / kShadesDeg, 25, 1e-6);
    }
    if (c.kind == kSheds || c.kind == kShields) {
      EXPECT_EQ(p.NSheds, 3);
      EXPECT_DOUBLE_EQ(p.Pitch, 6.0);
      EXPECT_DOUBLE_EQ(p.LargCapt, 2.0);
      // The rows' upper band on top; a sun shield hangs the other way up.
      EXPECT_DOUBLE_EQ(p.LargHaut, c.kind == kSheds ? 0.4 : 0.2);
      EXPECT_DOUBLE_EQ(p.LargBas, c.kind == kSheds ? 0.2 : 0.4);
    }
    if (c.kind == kTwoPlanes) {
      EXPECT_EQ(p.NOrient, 2);
      EXPECT_NEAR(p.InclPlMulti[1] / kShadesDeg, 15, 1e-6);
      EXPECT_NEAR(p.InclPlMulti[2] / kShadesDeg, 20, 1e-6);
    }
    if (c.kind == kTrackersApart) {
      EXPECT_NEAR(p.InclAxe, 0.0, 1e-12) << "the first tracker's plane";
    }
  }
}

// A step's shades put back with the trackers as they stood at that step's sun: the shades were cast on them so.
TEST(SceneShades, StepShadesPutBackOnTrackersTurnedToTheirSun) {
  TShdScene scene;
  auto made = std::make_unique<TShdTrackerField>();
  made->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  made->SetDefaultValues();
  made->ConstruitObjet3D();
  const TShdTrackerField& tracker = static_cast<const TShdTrackerField&>(scene.AddObject(std::move(made)));
  TGeoSite site;
  EquatorSite(site, 40 * kShadesDeg);
  struct TTiltSeen {
    const TShdTrackerField* t;
    std::vector<double> tilts;
    TProgressState Step(double, const std::string&) {
      tilts.push_back(t->PlaneTilt());
      return prsContinue;
    }
  } seen{&tracker, {}};
  AddProgressHandler(scene.OnAnimationStep, TProgressEvent(&seen, &TTiltSeen::Step));
  TShdAnimationRun run;
  run.Site = &site;
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  const auto& day = scene.DayShadingFactors.Results;
  ASSERT_EQ(seen.tilts.size(), day.size());
  ASSERT_GT(day.size(), 6u);
  // Morning and afternoon tilt the rows far from the last step's.
  ASSERT_GT(std::fabs(seen.tilts[1] - seen.tilts.back()), 10 * kShadesDeg);
  // A step of the day list tells the trackers' listeners (the 3D view) of their turned tables.
  int told = 0;
  scene.ObjectsList.Fields().front()->OnStructureChange.push_back([&told](TShdObject&) { ++told; });
  ASSERT_TRUE(scene.ApplyShadesFromStep(2));
  EXPECT_EQ(told, 1);
  EXPECT_NEAR(tracker.PlaneTilt(), seen.tilts[1], 1e-6);
  scene.ApplyShades(&day[3]);
  EXPECT_NEAR(tracker.PlaneTilt(), seen.tilts[3], 1e-6);
  // Dropping the results puts the rows back at rest, flat.
  scene.RAZOmbrages(false);
  EXPECT_NEAR(tracker.PlaneTilt(), 0.0, 1e-6);
}

// Dropping the results forgets the areas kept for the scene's and the planes' orientations: a field resized
// since is counted at its new size by both.
TEST(SceneShades, DroppedResultsForgetTheAreas) {
  TShdScene scene;
  FillShadesScene(scene);
  ASSERT_NEAR(scene.SurfActive(0, false), 20.0, 1e-3);
  ASSERT_NEAR(scene.SurfActivePC(0, false), 20.0, 1e-3);
  auto* table = dynamic_cast<TShdTableField*>(scene.ObjectsList.Fields().front());
  ASSERT_NE(table, nullptr);
  table->LongShed = 5.0;
  table->ConstruitObjet3D();
  scene.RAZOmbrages(false);
  EXPECT_NEAR(scene.SurfActive(0, false), 10.0, 1e-3);
  EXPECT_NEAR(scene.SurfActivePC(0, false), 10.0, 1e-3);
}

// Listeners hear of an object added or deleted (while it still exists), and of each zone the scene frees.
TEST(SceneShades, ListenersOfObjectsAndZones) {
  TShdScene scene;
  std::vector<std::string> heard;
  scene.OnObjectAdded.push_back([&](TShdObject& o) { heard.push_back("added " + o.Comment); });
  scene.OnObjectDeleted.push_back([&](TShdObject& o) { heard.push_back("deleted " + o.Comment); });
  scene.OnZoneDeleted.push_back([&](TShdZone& z) { heard.push_back("zone " + z.Comment); });
  auto box = shading_test::Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  box->Comment = "box";
  TShdObject& b = scene.AddObject(std::move(box));
  scene.DeleteObject(&b);
  scene.AddZone(0);
  scene.AddZone(0);
  scene.ClearOmbrages();
  const std::vector<std::string> expected = {"added box", "deleted box", "zone Zone #1", "zone Zone #2"};
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(scene.Zones.empty());
}

// The shown date is the shading date: both take it, and at the variant's site both suns take its sun. Equator,
// March equinox, 10:00 legal time (10:00:30 solar): hour angle -29.875 degrees, declination -0.2; by hand
// sin h = cos(H) cos(decl) gives 60.12 degrees, and the azimuth from the south, atan(sin H / -tan(decl)), -89.60
// (east), away from the shown sun's 45 degrees due south before a date is set. A scene without site keeps its suns.
TEST(SceneShades, ShadingDateAndItsSun) {
  TShdScene alone;
  alone.HSolE = 0.3;
  const TDate ten{23, 3, 20, 10, 0, 0};
  alone.SetDateOmbre(ten);
  EXPECT_EQ(alone.DateOmbre().Hour, 10);
  EXPECT_EQ(alone.DateOmbreE.Hour, 10);
  EXPECT_EQ(alone.HSol(), 0.0);
  EXPECT_EQ(alone.HSolE, 0.3);
  TVCalcul v(std::make_shared<TProjet>(false));
  EquatorSite(v.Projet->SitePrj);
  auto& scene = *dynamic_cast<TShdScene*>(v.CreateShdScene());
  ASSERT_NE(scene.SceneSite(), nullptr);
  scene.SetDateOmbre(ten);
  EXPECT_EQ(scene.DateOmbre().Day, 20);
  EXPECT_EQ(scene.DateOmbre().Hour, 10);
  const double hSun = 60.12 * kShadesDeg, azSun = -89.60 * kShadesDeg;
  EXPECT_NEAR(scene.HSol(), hSun, 0.3 * kShadesDeg);
  EXPECT_NEAR(scene.AzSol(), azSun, 0.3 * kShadesDeg);
  EXPECT_NEAR(scene.HSolE, hSun, 0.3 * kShadesDeg);
  EXPECT_NEAR(scene.AzSolE, azSun, 0.3 * kShadesDeg);
}

// The day plot the scene keeps: made by the caller's maker over the scene and its day when the animation starts,
// painted once per step shown, replaced by the next day's, freed with the results; without a maker, none.
TEST(SceneShades, DayPlotKeptThroughTheAnimation) {
  struct TCounts {
    int made = 0, painted = 0, freed = 0;
  } counts;
  struct TPlot final : TShdDayPlotView {
    explicit TPlot(TCounts& c) : fCounts(c) {}
    ~TPlot() override { ++fCounts.freed; }
    void Paint() override { ++fCounts.painted; }
    TCounts& fCounts;
  };
  TShdScene scene;
  FillShadesScene(scene);
  TGeoSite site;
  EquatorSite(site);
  TShdAnimationRun run;
  run.Site = &site;
  const TDayShadingFactors* dayGiven = nullptr;
  run.DayPlot = [&](const TShdScene& aScene, const TDayShadingFactors& aDay) -> std::unique_ptr<TShdDayPlotView> {
    EXPECT_EQ(&aScene, &scene);
    dayGiven = &aDay;
    ++counts.made;
    return std::make_unique<TPlot>(counts);
  };
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  EXPECT_EQ(dayGiven, &scene.DayShadingFactors);
  ASSERT_TRUE(scene.FactOmbrageJourPlot);
  EXPECT_EQ(counts.made, 1);
  EXPECT_EQ(counts.painted, 11) << "the hours 7 to 17";
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 120, run).HasNoFatalError());
  EXPECT_EQ(counts.made, 2);
  EXPECT_EQ(counts.freed, 1) << "the former day's plot";
  scene.RAZOmbrages(false);
  EXPECT_FALSE(scene.FactOmbrageJourPlot);
  EXPECT_EQ(counts.freed, 2);
  run.DayPlot = nullptr;
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  EXPECT_FALSE(scene.FactOmbrageJourPlot);
}

// Freeing the content drops the objects, zones, masks and groups, the day's results with their plot, the ground
// polygons and the fields' envelope, and keeps the settings. A copy starts so: the day of its former content,
// whose shades named other fields, goes (a copy used to keep it).
TEST(SceneShades, FreedContentAndTheCopysFormerResults) {
  TShdScene scene;
  FillShadesScene(scene);
  scene.AddGroup("Poles");
  scene.AddZone(0);
  scene.AddZoneMask(0);
  TGeoSite site;
  EquatorSite(site);
  TShdAnimationRun run;
  run.Site = &site;
  struct TPlot final : TShdDayPlotView {
    void Paint() override {}
  };
  run.DayPlot = [](const TShdScene&, const TDayShadingFactors&) { return std::make_unique<TPlot>(); };
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  scene.CalculateGroundProjection();
  scene.GetChampsEnvelope();
  ASSERT_FALSE(scene.DayShadingFactors.Results.empty());
  ASSERT_FALSE(scene.GroundPoly.empty());
  ASSERT_FALSE(scene.ChampsEnvelope.IsEmpty());
  TShdScene copy;
  copy.CopyInst(scene);
  EXPECT_EQ(copy.NObjects(), 2);
  EXPECT_TRUE(copy.DayShadingFactors.Results.empty()) << "the day is not copied";
  // Copied over a scene holding a day of other fields: that day goes.
  TShdScene other;
  other.AddObject(shading_test::Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}));
  scene.CopyInst(other);
  EXPECT_EQ(scene.NObjects(), 1);
  EXPECT_TRUE(scene.DayShadingFactors.Results.empty());
  EXPECT_FALSE(scene.ShadingFactor.Shades && !scene.ShadingFactor.Shades->empty());
  EXPECT_FALSE(scene.FactOmbrageJourPlot);
  // Freed: nothing of the content is left, the settings are.
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  scene.AddGroup("Poles");
  scene.AddZone(0);
  scene.AddZoneMask(0);
  scene.CalculateGroundProjection();
  scene.GetChampsEnvelope();
  scene.FracOmbreMod = 0.7;
  scene.FreeInst();
  EXPECT_EQ(scene.NObjects(), 0);
  EXPECT_TRUE(scene.Groups.empty());
  EXPECT_TRUE(scene.Zones.empty());
  EXPECT_TRUE(scene.ZonesMasks.empty());
  EXPECT_TRUE(scene.DayShadingFactors.Results.empty());
  EXPECT_FALSE(scene.FactOmbrageJourPlot);
  EXPECT_TRUE(scene.GroundPoly.empty());
  EXPECT_TRUE(scene.ChampsEnvelope.IsEmpty());
  EXPECT_EQ(scene.FracOmbreMod, 0.7);
}

TEST(SceneShades, AnimationRefusesWhatItCannotCompute) {
  TShdScene scene;
  FillShadesScene(scene);
  TShdAnimationRun run;
  EXPECT_FALSE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError()) << "no site";
  TGeoSite site;
  EquatorSite(site);
  run.Site = &site;
  for (int minutes : {0, -15, 24 * 60 + 1}) EXPECT_FALSE(scene.CalculAnimation(kEquinox, minutes, run).HasNoFatalError());
  // An abort keeps the steps already computed.
  int calls = 0;
  run.Aborted = [&] { return ++calls > 3; };
  ASSERT_TRUE(scene.CalculAnimation(kEquinox, 60, run).HasNoFatalError());
  EXPECT_EQ(scene.DayShadingFactors.Results.size(), 3u);
}

// While the tables are computed on several threads, the calling thread, which takes points too, is marked as
// running a parallel task; the mark is gone once they are done.
TEST(SceneShades, TablesOnSeveralThreadsMarkTheCallerAsRunning) {
  if (PoolThreads(2) < 2) GTEST_SKIP() << "one core";
  TShdScene scene;
  FillShadesScene(scene);
  scene.TablesPrecision = 1;
  TShdTablesRun run;
  run.Threads = 2;
  bool seenRunning = false;
  run.Aborted = [&] {
    seenRunning = seenRunning || ThreadGlobalVars().ThreadRunning;
    return false;
  };
  ASSERT_FALSE(ThreadGlobalVars().ThreadRunning);
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, run));
  EXPECT_TRUE(seenRunning);
  EXPECT_FALSE(ThreadGlobalVars().ThreadRunning);
}

// Adding or deleting an object, or an edited object collected, drops the tables: they no longer describe the scene.
TEST(SceneShades, TablesDroppedWhenTheSceneChanges) {
  auto computed = [](TShdScene& scene) {
    FillShadesScene(scene);
    scene.TablesPrecision = 1;
    TShdTablesRun run;
    run.Threads = 1;
    ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, run));
    ASSERT_TRUE(scene.CheckTablesOmbrage(kShdTableKinds, false));
  };
  {
    TShdScene scene;
    computed(scene);
    scene.AddObject(shading_test::Box({5.0f, 5.0f, 0.0f}, {6.0f, 6.0f, 2.0f}));
    EXPECT_FALSE(scene.CheckTablesOmbrage(kShdTableKinds, false));
    EXPECT_FALSE(scene.TableOmbrLin[1]);
  }
  {
    TShdScene scene;
    computed(scene);
    scene.DeleteObject(scene.ObjectsList.ShdObject(2));
    EXPECT_FALSE(scene.CheckTablesOmbrage(kShdTableKinds, false));
  }
  {
    TShdScene scene;
    computed(scene);
    // As read from a file: no object edited.
    for (const auto& o : scene.Objects()) o->SetModified(false);
    scene.CollectModif();
    EXPECT_TRUE(scene.CheckTablesOmbrage(kShdTableKinds, false)) << "nothing edited";
    scene.ObjectsList.ShdObject(2)->SetModified(true);
    scene.CollectModif();
    EXPECT_FALSE(scene.CheckTablesOmbrage(kShdTableKinds, false));
  }
  TShdScene empty;
  empty.Calcul = 0xFFu;
  empty.CollectModif();
  EXPECT_EQ(empty.Calcul, 0u);
}

TEST(SceneShades, ResetsKeepOrDropTheSavingState) {
  TShdScene scene;
  FillShadesScene(scene);
  // Dropping the results marks bit 1 of the word, not the modified state.
  scene.ResetModifVal();
  scene.RAZOmbrages(false);
  EXPECT_TRUE(scene.GetModifBit(1));
  EXPECT_FALSE(scene.GetModified());
  scene.SetObjectLoaded();
  ASSERT_FALSE(scene.NeedsSaving());
  scene.RAZOmbragesKeepModifState();
  EXPECT_FALSE(scene.NeedsSaving()) << "nothing unsaved before, nothing after";
  scene.SetObjectEdited();
  scene.RAZOmbragesKeepModifState();
  EXPECT_TRUE(scene.NeedsSaving());
  EXPECT_FALSE(scene.HasModulesDef());
  scene.ObjectsList.Fields().front()->DefModules = foModules;
  EXPECT_TRUE(scene.HasModulesDef());
  scene.AddGroup("Poles");
  scene.ClearOmbrages();
  EXPECT_EQ(scene.NObjects(), 0);
  EXPECT_TRUE(scene.Groups.empty());
  EXPECT_EQ(scene.NOrient(), 0);
}

// An emptied scene starts again as a new one: the former scene's loss weights, tolerance, grid, simulation modes,
// ground margin and editor frame are gone with its objects.
TEST(SceneShades, EmptiedSceneTakesANewScenesSettings) {
  const TShdScene fresh;
  TShdScene scene;
  FillShadesScene(scene);
  scene.FindOrientInFields(true);
  ASSERT_EQ(scene.NOrient(), 1);
  scene.FracOmbreMod = 0.5;
  scene.FracOmbreThin = 0.9;
  scene.OrientTolerance = 5 * kShadesDeg;
  scene.OrientTiltZero = false;
  scene.TablesPrecision = 2;
  scene.GCROffset = 3.0;
  scene.RefAzimOffset = 0.3;
  scene.DisplayedCoordReference = refBuilding;
  scene.SetSimulShadings(true, true);
  scene.ClearOmbrages();
  EXPECT_EQ(scene.NOrient(), 0);
  EXPECT_EQ(scene.FracOmbreMod, fresh.FracOmbreMod);
  EXPECT_EQ(scene.FracOmbreThin, fresh.FracOmbreThin);
  EXPECT_EQ(scene.OrientTolerance, fresh.OrientTolerance);
  EXPECT_EQ(scene.OrientTiltZero, fresh.OrientTiltZero);
  EXPECT_EQ(scene.TablesPrecision, fresh.TablesPrecision);
  EXPECT_EQ(scene.GCROffset, fresh.GCROffset);
  EXPECT_EQ(scene.RefAzimOffset, fresh.RefAzimOffset);
  EXPECT_EQ(scene.DisplayedCoordReference, fresh.DisplayedCoordReference);
  EXPECT_EQ(scene.SimulShadings, fresh.SimulShadings);
}

}  // namespace
}  // namespace tarvik
