// The usage-statistics record of a run: the size rounded half to even, the shading mode by precedence, the step's
// dimensions in order and the "Simulation" events with their names and values, the hemisphere rule (a latitude of
// exactly 0 is south, no site is north), the 3D events only for a scene simulated with shadings, and nothing at all
// without a recorder.
#include "simulation/output/simul_analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/environment/analytics.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "site/horizon.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "util/tags/enum_labels.h"

namespace tarvik {
namespace {

TEST(SimulAnalytics, SystemSizeRoundsHalfToEvenAndShadingModeTakesTheFinestMode) {
  const struct {
    double PNom;
    int64_t Size;
  } sizes[] = {{0.4, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {6.0, 6}, {6.49, 6}, {6.51, 7}, {1000.5, 1000},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& s : sizes) EXPECT_EQ(AnalyticsSystemSize(s.PNom), s.Size) << s.PNom;

  const struct {
    bool Linear, Modules, ModLayout, Other;
    const char* Mode;
  } modes[] = {
      {false, false, false, false, "None"},       {true, false, false, false, "Linear"},
      {true, true, false, false, "Strings"},      {true, true, true, false, "ModuleLayout"},
      {false, false, true, true, "ModuleLayout"}, {false, true, false, true, "Strings"},
      {false, false, false, true, ""},  // thin objects alone: no entry
  };
  for (const auto& m : modes) {
    TSimulAnalyticsFacts f;
    f.ShadingsLinear = m.Linear;
    f.ShadingsModules = m.Modules;
    f.ShadingsModLayout = m.ModLayout;
    f.ShadingsOther = m.Other;
    EXPECT_EQ(AnalyticsShadingsMode(f), m.Mode) << m.Linear << m.Modules << m.ModLayout << m.Other;
  }
}

// The event's object as the session writes it, from its action on; empty when the session has no such event.
std::string Event(const std::string& aJson, const std::string& aAction) {
  const std::string key = "\"category\":\"Simulation\",\"action\":\"" + aAction + "\",";
  const size_t at = aJson.find(key);
  if (at == std::string::npos) return {};
  return aJson.substr(at + key.size(), aJson.find('}', at) - at - key.size());
}

TEST(SimulAnalytics, GridRunRecordsItsDimensionsAndEvents) {
  TAnalytics a({"", "", "u", "1.0.0"});
  const TAnalyticsStep act = a.AddAction("StartSimul");
  TSimulAnalyticsFacts f;
  f.SystemType = stGrid;
  f.PNomPV = 6.5;  // half way: to the even 6
  f.NSubArrays = 3;
  f.HasSite = true;
  f.Latitude = 36.1 * M_PI / 180;
  f.HasHorizon = true;
  f.FieldType = ftFixedPlane;
  f.MeteoSource = "TMY3";
  StoreAnalyticsDimensions(&a, act, f);
  const std::string json = a.SessionJson();
  // No scene: no shading mode among the dimensions.
  EXPECT_NE(json.find("\"type\":\"act\",\"name\":\"StartSimul\",\"dim\":[{\"SystemType\":\"Grid\"},"
                      "{\"SystemSize\":6},{\"ProjectHasHorizon\":true},{\"ProjectUsesBifacial\":false},"
                      "{\"ProjectOrientation\":\"FixedPlane\"}]}"),
            std::string::npos)
      << json;
  const struct {
    const char* Action;
    std::string Rest;  // name and value; empty: the event is absent
  } events[] = {
      {"Simul_Start", "\"name\":\"\",\"value\":1"},
      {"Simul_Hemisphere", "\"name\":\"North\",\"value\":1"},
      {"Simul_System_Type", "\"name\":\"Grid\",\"value\":1"},
      {"Simul_System_Size", "\"name\":\"6\",\"value\":1"},
      {"Simul_System_NbSubArrays", "\"name\":\"\",\"value\":3"},
      {"Simul_Meteo_Source", "\"name\":\"TMY3\",\"value\":1"},
      {"Simul_Horizon_Enabled", "\"name\":\"\",\"value\":1"},
      {"Simul_Orientation_Type", "\"name\":\"FixedPlane\",\"value\":1"},
      {"Simul_GS_Strategy", "\"name\":" + JsonQuote(GridStorageStrategyText(gsNoStorage)) + ",\"value\":1"},
      {"Simul_BT_Possible", ""},
      {"Simul_Bifacial_Enabled", ""},
      {"Simul_EcoEval_Defined", ""},
      {"Simul_3D_Enabled", ""},
  };
  for (const auto& e : events) EXPECT_EQ(Event(json, e.Action), e.Rest) << e.Action;
  // The first event follows the action, in the table's order.
  EXPECT_LT(json.find("Simul_Start"), json.find("Simul_Hemisphere"));
  EXPECT_LT(json.find("Simul_Meteo_Source"), json.find("Simul_GS_Strategy"));
}

TEST(SimulAnalytics, HemisphereSceneAndTrackingEvents) {
  const struct {
    bool HasSite;
    double Latitude;
    const char* Hemisphere;
  } sites[] = {{true, 0.5, "North"}, {true, -0.5, "South"}, {true, 0.0, "South"}, {false, -0.5, "North"}};
  for (const auto& s : sites) {
    TAnalytics a({});
    TSimulAnalyticsFacts f;
    f.SystemType = stPumping;
    f.HasSite = s.HasSite;
    f.Latitude = s.Latitude;
    StoreAnalyticsDimensions(&a, a.AddAction("StartSimulQuick"), f);
    EXPECT_EQ(Event(a.SessionJson(), "Simul_Hemisphere"), std::string("\"name\":\"") + s.Hemisphere + "\",\"value\":1")
        << s.HasSite << " " << s.Latitude;
  }

  TAnalytics a({});
  TSimulAnalyticsFacts f;
  f.SystemType = stBattery;
  f.HasScene = true;
  f.ShadingsLinear = true;
  f.ShadingsModules = true;
  f.NTables = 12;
  f.NFaces = 340;
  f.UsesBiFacial = true;
  f.FieldType = ftTrackHorizNSAxis;
  f.HasBackTracking = true;
  f.IsBacktracking = true;
  StoreAnalyticsDimensions(&a, a.AddAction("StartOptimization"), f);
  const std::string json = a.SessionJson();
  EXPECT_NE(json.find("{\"ProjectShadingsMode\":\"Strings\"},{\"ProjectUsesBifacial\":true},"
                      "{\"ProjectOrientation\":\"TrackHorizNSAxis\"}]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"SystemType\":\"Battery\"},{\"SystemSize\":0}"), std::string::npos) << json;
  const struct {
    const char* Action;
    const char* Rest;
  } events[] = {
      {"Simul_3D_Enabled", "\"name\":\"\",\"value\":1"},  {"Simul_3D_NbTables", "\"name\":\"\",\"value\":12"},
      {"Simul_3D_NbPolygons", "\"name\":\"\",\"value\":340"}, {"Simul_3D_Mode", "\"name\":\"Strings\",\"value\":1"},
      {"Simul_BT_Possible", "\"name\":\"\",\"value\":1"}, {"Simul_BT_Enabled", "\"name\":\"\",\"value\":1"},
      {"Simul_Bifacial_Enabled", "\"name\":\"\",\"value\":1"}, {"Simul_IrradOptim_Enabled", ""},
      {"Simul_Horizon_Enabled", ""},
  };
  for (const auto& e : events) EXPECT_EQ(Event(json, e.Action), e.Rest) << e.Action;

  // A scene with thin objects only is no 3D shading: no mode entry, no 3D events.
  TAnalytics thin({});
  TSimulAnalyticsFacts t;
  t.SystemType = stGrid;
  t.HasScene = true;
  t.ShadingsOther = true;
  StoreAnalyticsDimensions(&thin, thin.AddAction("StartAging"), t);
  const std::string tj = thin.SessionJson();
  EXPECT_EQ(tj.find("ProjectShadingsMode"), std::string::npos) << tj;
  EXPECT_EQ(Event(tj, "Simul_3D_Enabled"), "");

  // Without a recorder nothing happens (and nothing crashes).
  StoreAnalyticsDimensions(nullptr, TAnalyticsStep{0}, f);
}

// What the record takes from a variant itself: the trackers' backtracking, the scene's tables and faces, the
// project's client when it is more than an empty one, and the open project's meteo source given by the caller.
TEST(SimulAnalytics, FactsOfADemoVariant) {
  std::unique_ptr<TVCalcul> fixed = test::LoadDemoVariant("VC0");
  ASSERT_NE(fixed, nullptr);
  // The demo's client carries a comment: more than a new empty client.
  TSimulAnalyticsFacts f = SimulAnalyticsFacts(*fixed, "TMY3");
  EXPECT_EQ(f.SystemType, stGrid);
  EXPECT_NEAR(f.PNomPV, 6.0, 1e-9);
  EXPECT_FALSE(f.HasBackTracking);
  EXPECT_FALSE(f.HasScene);
  EXPECT_TRUE(f.ClientDefined);
  EXPECT_EQ(f.MeteoSource, "TMY3");
  const TClient empty;
  fixed->Projet->Client.CopyInst(empty);
  EXPECT_FALSE(SimulAnalyticsFacts(*fixed, {}).ClientDefined);
  auto* scene = dynamic_cast<TShdScene*>(fixed->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  BuildDemoShedsScene(*scene);
  fixed->Projet->Client.Person = "J. Smith";
  f = SimulAnalyticsFacts(*fixed, {});
  EXPECT_TRUE(f.HasScene);
  EXPECT_EQ(f.NTables, scene->NTables(0));
  EXPECT_GT(f.NTables, 0);
  EXPECT_EQ(f.NFaces, scene->NFaces());
  EXPECT_GT(f.NFaces, 0);
  EXPECT_TRUE(f.ClientDefined);
  // A horizon that rises (0.2 rad, 11 deg; 0.01 rad is below the 2 deg that count) counts as the project's horizon, switched on in the calculations or not.
  fixed->Horizon = std::make_unique<TStoredHorizon>();
  fixed->Horizon->Horizon.SetLine({{0, 0.2}, {1, 0.2}});
  fixed->Horizon->Horizon.Calcul &= ~1u;
  EXPECT_TRUE(SimulAnalyticsFacts(*fixed, {}).HasHorizon);
  fixed->Horizon->Horizon.SetLine({{0, 0.01}, {1, 0.01}});
  EXPECT_FALSE(SimulAnalyticsFacts(*fixed, {}).HasHorizon);

  std::unique_ptr<TVCalcul> tracker = test::LoadDemoVariant("VC3");
  ASSERT_NE(tracker, nullptr);
  EXPECT_TRUE(SimulAnalyticsFacts(*tracker, {}).HasBackTracking);
  // Recorded under the action the dialog gives.
  TAnalytics a({});
  RecordRunStart(&a, *tracker, "StartAging");
  const std::string json = a.SessionJson();
  EXPECT_NE(json.find("\"name\":\"StartAging\",\"dim\":[{\"SystemType\":\"Grid\"}"), std::string::npos) << json;
  EXPECT_EQ(Event(json, "Simul_BT_Possible"), "\"name\":\"\",\"value\":1");
}

}  // namespace
}  // namespace tarvik
