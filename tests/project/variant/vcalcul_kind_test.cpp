// The variant's system kind and its label, and the yearly figures read from a run's totals (renormalised to a
// year, the carbon balance's production, the bifacial performance ratio), against hand figures.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "project/needs/user_needs.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/scene_system_kind.h"
#include "project/system/grid_storage.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

std::unique_ptr<TVCalcul> NewVariant() { return std::make_unique<TVCalcul>(std::make_shared<TProjet>(false)); }

// The total over the run (value 14) of a variable, in its stored unit (MJ for energies, hours for viTMeas).
void SetTotal(TVCalcul& v, TVarIdent aId, double aTotal) {
  TVarSimul* var = v.VarList->Contains(aId) ? v.VarList->VarSimulByIdent(aId)
                                            : v.VarList->CreateAndAddVarSimul(aId, vaMonth, vsShow, smSingle);
  var->VarAcc = vaMonth;
  var->VarStore = vsSimul;
  var->ValMonth.assign(14, 0.0);
  var->NValMonth = 12;
  var->SetValMonth(14, aTotal);
}

TEST(VariantKind, FromTheSystemAndThePlane) {
  auto v = NewVariant();
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  struct Case {
    tSystemType System;
    TFieldType Field;
    bool Backtracking;
    TSystemKind Expected;
  } const cases[] = {
      {stBattery, ftSheds, false, skStandAlone},  // whatever the orientation
      {stPumping, ftUnlimTracking, false, skPumping},
      {stDCGrid, ftFixedPlane, false, skDCGrid},
      {stGrid, ftSheds, false, skUnlimSheds},
      {stGrid, ftSunShields, false, skUnlimSunShields},
      {stGrid, ftSeasonalTilt, false, skSeasonalTilt},
      {stGrid, ftUnlimTracking, false, skUnlimTracking},
      {stGrid, ftUnlimTracking, true, skUnlimTrackingBT},
      {stGrid, ftFixedPlane, false, skNoShadings},  // no scene
  };
  for (const Case& c : cases) {
    v->Systeme->SystemType = c.System;
    pc.FieldType = c.Field;
    pc.Calcul = c.Backtracking ? (pc.Calcul | kPCBacktracking) : (pc.Calcul & ~kPCBacktracking);
    EXPECT_EQ(v->GetSystemKind(), c.Expected) << static_cast<int>(c.Field);
  }
  EXPECT_EQ(TVCalcul::SystemKindLibStr(skCustom), "");
  EXPECT_EQ(TVCalcul::SystemKindLibStr(skNone), "");
  EXPECT_EQ(TVCalcul::SystemKindLibStr(skLast), "");
  EXPECT_FALSE(TVCalcul::SystemKindLibStr(skPumping).empty());
}

// Every system kind's label is one of the program's texts: a key without its text would show as the key's words
// on the report's cover and summary.
TEST(VariantKind, EveryLabelIsAText) {
  std::unique_ptr<TTexts> saved = std::move(GlobalTexts);
  GlobalTexts = std::make_unique<TTexts>();
  ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  std::set<std::string> english;
  for (const auto& [key, texts] : GlobalTexts->TextDictionary())
    if (!texts.empty() && !texts[0].empty()) english.insert(CapitalizeStr(texts[0]));
  for (int k = skNoShadings; k < skLast; ++k) {
    const std::string label = TVCalcul::SystemKindLibStr(static_cast<TSystemKind>(k));
    EXPECT_TRUE(english.contains(CapitalizeStr(label))) << "kind " << k << ": " << label;
  }
  GlobalTexts = std::move(saved);
}

// A scene of PV fields: nRows table or shed objects at the given azimuths (degrees) and origin heights (m).
TSceneKindSummary Scene(int aTableFields, int aShedFields, int aNTables, std::vector<TSceneKindSummary::TRow> aRows) {
  TSceneKindSummary s;
  s.SimulShadingsEmpty = false;
  s.NTableField = aTableFields;
  s.NShedField = aShedFields;
  s.NFields = aTableFields + aShedFields;
  s.NTables = aNTables;
  s.Rows = std::move(aRows);
  return s;
}
std::vector<TSceneKindSummary::TRow> Rows(std::vector<double> aHeights, double aAzimuth = 0) {
  std::vector<TSceneKindSummary::TRow> r;
  for (double h : aHeights) r.push_back({aAzimuth, h});
  return r;
}

TEST(VariantKind, FromTheScenesFields) {
  const std::vector<double> ground = {0.0, 0.1, 0.2, 0.3, 0.4, 0.0, 0.2, 0.4, 0.1, 0.3};
  const std::vector<double> roof(10, 3.0);
  std::vector<double> hill;
  for (int i = 0; i < 11; ++i) hill.push_back(0.5 * i);
  // Two groups of rows back to back, the one facing +90 degrees the larger.
  std::vector<TSceneKindSummary::TRow> domes = Rows({0, 0, 0, 0, 0, 0}, 90.0);
  for (const auto& r : Rows({0, 0, 0, 0}, -90.0)) domes.push_back(r);
  std::vector<TSceneKindSummary::TRow> lowAndHigh = Rows({0.2, 0.2, 0.2, 0.2, 0.2, 0.2});
  for (const auto& r : Rows({2.5, 2.5, 2.5, 2.5})) lowAndHigh.push_back(r);
  std::vector<TSceneKindSummary::TRow> lowAndMid = Rows({0.2, 0.2, 0.2, 0.2, 0.2, 0.2});
  for (const auto& r : Rows({1.0, 1.0, 1.0, 1.0})) lowAndMid.push_back(r);

  struct Case {
    const char* Name;
    TSceneKindSummary Scene;
    TSystemKind Expected;
  };
  std::vector<Case> cases = {
      {"sheds on the ground", Scene(0, 2, 10, Rows(ground)), skShedsGround},
      {"tables on the ground", Scene(10, 0, 10, Rows(ground)), skShedsGround},
      {"sheds on a roof", Scene(0, 2, 10, Rows(roof)), skShedsBuilding},
      {"tables on a roof", Scene(10, 0, 10, Rows(roof)), skTablesBuilding},
      {"tables, 80 % single", Scene(8, 2, 10, Rows(roof)), skShedsBuilding},
      {"one shed field of several tables", Scene(0, 1, 8, Rows(ground)), skShedSingle},
      {"sheds on a hill", Scene(0, 3, 11, Rows(hill)), skShedsHill},
      {"tables on a hill", Scene(11, 0, 11, Rows(hill)), skTablesHill},
      {"domes", Scene(10, 0, 10, domes), skDomes},
      {"a row above 2 m", Scene(0, 2, 10, lowAndHigh), skShedsBuilding},
      {"two low heights", Scene(0, 2, 10, lowAndMid), skSheds},
  };
  TSceneKindSummary rect = Scene(5, 0, 5, Rows({0, 0, 0, 0, 0}));
  rect.NRect = 1;
  cases.push_back({"a rectangle field and tables", rect, skBuilding});
  TSceneKindSummary shields = Scene(0, 0, 0, {});
  shields.NSunShield = shields.NFields = 3;
  cases.push_back({"sun shields only", shields, skBuilding});
  TSceneKindSummary shieldsAndTables = Scene(4, 0, 4, Rows({0, 0, 0, 0}));
  shieldsAndTables.NSunShield = 2;
  cases.push_back({"sun shields and tables", shieldsAndTables, skShedsGround});
  TSceneKindSummary oneTracker = Scene(0, 0, 0, {});
  oneTracker.NTracker = oneTracker.NFields = 1;
  cases.push_back({"one tracker", oneTracker, skTrackSingle});
  TSceneKindSummary trackers = oneTracker;
  trackers.NTracker = 3;
  cases.push_back({"trackers", trackers, skTracking});
  TSceneKindSummary noShading = Scene(0, 2, 10, Rows(ground));
  noShading.SimulShadingsEmpty = true;
  cases.push_back({"no shading computed", noShading, skNoShadings});
  cases.push_back({"no field", TSceneKindSummary{}, skNoShadings});
  for (const Case& c : cases) EXPECT_EQ(SceneSystemKind(c.Scene, false), c.Expected) << c.Name;
  EXPECT_EQ(SceneSystemKind(oneTracker, true), skBackTrackSingle);
  EXPECT_EQ(SceneSystemKind(trackers, true), skBackTracking);
}

// A stand-alone system whose economic evaluation sells nothing counts its energy as consumed on site. The
// evaluation is kept on its lines: its selling tariff is written only when there is one, and files before 7.0.0
// always had one.
TEST(VariantQueries, StandAloneSelfConsumptionFromTheEconomicEvaluation) {
  auto v = NewVariant();
  v->Systeme->SystemType = stBattery;
  v->SetVersion(TVersion(7, 2, 0));
  EXPECT_FALSE(v->UsesSelfConsumption()) << "no economic evaluation";
  const std::vector<std::string> sells = {"  EconomicEval=pvEcoGen", "    Currency=EUR", "    TariffType=taFixed",
                                          "  End of EconomicEval"};
  const std::vector<std::string> sellsNothing = {"  EconomicEval=pvEcoGen", "    Currency=EUR",
                                                 "  End of EconomicEval"};
  v->EcoEvaluation.Lines = sells;
  EXPECT_FALSE(v->UsesSelfConsumption());
  v->EcoEvaluation.Lines = sellsNothing;
  EXPECT_TRUE(v->UsesSelfConsumption());
  EXPECT_TRUE(v->UsesNetMetering());
  v->SetVersion(TVersion(6, 9, 0));
  EXPECT_FALSE(v->UsesSelfConsumption()) << "an older file had a tariff";
  v->SetVersion(TVersion(7, 2, 0));
  // A grid system follows its own option, whatever its evaluation.
  v->Systeme->SystemType = stGrid;
  EXPECT_FALSE(v->UsesSelfConsumption());
  v->SetBit(kVCBitSelfConsumption, true);
  v->UserNeeds->LoadType = ltConstant;
  EXPECT_TRUE(v->UsesSelfConsumption());
}

TEST(VariantResults, YearlyFiguresRenormalisedToAYear) {
  // 1000 kWh to the grid, 1500 kWh available and 900 kWh useful over the hours simulated.
  struct Case {
    double Hours, Factor;
  } const cases[] = {{4380, 2.0}, {8750, 1.0}, {8760, 1.0}, {8749, 8760.0 / 8749}};
  for (const Case& c : cases) {
    auto v = NewVariant();
    v->Systeme->SystemType = stGrid;
    SetTotal(*v, viTMeas, c.Hours);
    SetTotal(*v, viE_Grid, 1000 * 3.6);
    SetTotal(*v, viE_Avail, 1500 * 3.6);
    SetTotal(*v, viEUseful, 900 * 3.6);
    EXPECT_NEAR(v->GetAnnualProduction(uikWh), 1000 * c.Factor, 1e-6) << c.Hours;
    EXPECT_NEAR(v->GetUsefulEnergy(uikWh, true), 900 * c.Factor, 1e-6) << c.Hours;
    EXPECT_NEAR(v->GetUsefulEnergy(uikWh, false), 900, 1e-6);
    // With self-consumption the system's production is what the array makes available.
    v->SetBit(kVCBitSelfConsumption, true);
    v->UserNeeds->LoadType = ltConstant;
    EXPECT_NEAR(v->GetAnnualProduction(uikWh), 1500 * c.Factor, 1e-6);
    v->Systeme->SystemType = stPumping;
    EXPECT_EQ(v->GetAnnualProduction(uikWh), 0.0);
  }
  auto none = NewVariant();
  EXPECT_EQ(none->GetAnnualProduction(uikWh), 0.0) << "without simulated hours";
}

// A DC grid whose load takes less than the array could give (30 kWh could, 10 kWh taken, 20 kWh unused, 1 kWh lost
// in the line): its useful energy is what its user receives, 9 kWh, as its run's own E_User says; taking the unused
// energy off the energy already taken would give -10 kWh.
TEST(VariantResults, ADCGridsUsefulEnergyIsWhatItsUserReceives) {
  auto v = NewVariant();
  v->Systeme->SystemType = stDCGrid;
  SetTotal(*v, viTMeas, 8760);
  SetTotal(*v, viEArUfix, 30 * 3.6);
  SetTotal(*v, viEArray, 10 * 3.6);
  SetTotal(*v, viEUnused, 20 * 3.6);
  SetTotal(*v, viLigLoss, 1 * 3.6);
  SetTotal(*v, viE_User, 9 * 3.6);
  v->VarList->SetSystemParams();
  EXPECT_NEAR(v->GetUsefulEnergy(uikWh, false), 9, 1e-9);
}

// A grid storage that serves the user's load: the useful energy (what the production and the performance ratio
// count) is what the grid receives and the solar part of what the user receives: 1000 kWh injected, 500 kWh to the
// user of which 200 kWh from the grid, 1300 kWh. Peak shaving serves no user: the grid's 1000 kWh.
TEST(VariantResults, AStorageServingTheUserCountsTheSolarEnergyItGivesThem) {
  for (tGridStorageStrategy g : {gsSelfConsumption, gsWeakGrid, gsPeakShaving}) {
    SCOPED_TRACE(static_cast<int>(g));
    auto v = NewVariant();
    v->Systeme->SystemType = stGrid;
    v->Systeme->SetBit(kSysBitGridStorage, true);
    v->GridStorage = std::make_unique<TGridStorage>(v.get());
    v->GridStorage->Strategy = g;
    v->UserNeeds->LoadType = g == gsPeakShaving ? ltUnlimited : ltConstant;
    SetTotal(*v, viTMeas, 8760);
    SetTotal(*v, viE_Grid, 1000 * 3.6);
    SetTotal(*v, viE_User, 500 * 3.6);
    SetTotal(*v, viEFrGrid, 200 * 3.6);
    SetTotal(*v, viE_Miss, 0);
    TVarSimul* solar = v->VarList->CreateAndAddVarSimul(viE_Solar, vaMonth, vsShow, smSingle);
    solar->VarStore = vsShow;
    v->VarList->SetSystemParams();
    EXPECT_NEAR(v->GetUsefulEnergy(uikWh, false), g == gsPeakShaving ? 1000 : 1300, 1e-6);
  }
}

TEST(VariantResults, BifacialPerformanceRatio) {
  // PR 0.80 with 100 kWh/m2 on the rear and 10 kWh/m2 of rear shading over 1000 kWh/m2 on the front:
  // 0.80 / (110 / 1000 + 1) = 0.72072.
  auto v = NewVariant();
  SetTotal(*v, viPR, 0.80);
  SetTotal(*v, viGlobInc, 1000);
  SetTotal(*v, viGlobBak, 100);
  SetTotal(*v, viBackShd, 10);
  EXPECT_NEAR(v->GetBifacialPR(), 0.80 / 1.11, 1e-9);
  SetTotal(*v, viGlobInc, 0);
  EXPECT_NEAR(v->GetBifacialPR(), 0.80, 1e-12);
}

}  // namespace
}  // namespace tarvik
