// Input checks of a variant: each check's conditions in order, its starting code and state bits, the driver's
// filtering of warnings and information, and the dashboard's status records.
#include "project/fake_scene.h"
#include "project/variant_checks/variant_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "meteo/meteo.h"
#include "project/orientation/coll_plane.h"
#include "site/horizon.h"
#include "util/core/error_messages.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// Radians in one degree. The tables state angles in degrees and multiply by this before storing
// them, so an axis azimuth of 45 goes into AzimAxe as about 0.785.
constexpr double kDeg = 0.017453292519943295;

// In-memory variant whose overrides answer straight from public fields. TVariantChecks reads it at
// call time, not when it is built, so a test may still change a field between two checks. The
// defaults describe a grid system with a collector plane but no meteo, horizon, scene or results;
// a test fills in what its check needs.
struct FakeVariant : TVariantCheckSource {
  std::unique_ptr<TPlanCapteurs> plane = std::make_unique<TPlanCapteurs>();
  tSystemType systemType = stGrid;
  int sgnLat = 1;
  std::unique_ptr<TMeteo> meteo;
  std::optional<THorizon> horizon;
  // Scene() is const yet hands out a pointer through which the checks write, for instance the
  // modification bits. Without mutable, the scene inside the optional would be const there and the
  // pointer would not convert.
  mutable std::optional<TFakeScene> scene;
  // Module area by orientation number, with 0 for the whole array. An orientation without an entry
  // counts as having no modules.
  std::map<int, double> modulesArea;
  bool simulDone = false, validResults = false;
  bool usesGridStorage = false, hasGridStorage = false;
  bool agingTool = false;
  // Counts the requests to drop ageing results, so a test can tell no call from one call.
  int agingDropped = 0;
  bool ecoEval = false;
  tErrorRec ecoCheck;
  bool carbonNeedsSaving = false;

  const TPlanCapteurs* CollectorPlane() const override { return plane.get(); }
  tSystemType SystemType() const override { return systemType; }
  int SgnLat() const override { return sgnLat; }
  const TMeteo* ProjectMeteo() const override { return meteo.get(); }
  // The pointer is non-const because VerifHorizon writes its flag into the horizon's Calcul. An
  // empty optional becomes null, the case of a variant without a horizon.
  THorizon* Horizon() override { return horizon ? &*horizon : nullptr; }
  TVariantScene* Scene() const override { return scene ? &*scene : nullptr; }
  // Uses find because the method is const and operator[] would insert an entry. A missing
  // orientation reads as 0.0, which is how the rows without sub-arrays are made.
  double ModulesArea(int no) const override {
    auto it = modulesArea.find(no);
    return it == modulesArea.end() ? 0.0 : it->second;
  }
  bool IsSimulationDone() const override { return simulDone; }
  bool HasValidResults() const override { return validResults; }
  bool UsesGridStorage() const override { return usesGridStorage; }
  bool HasGridStorage() const override { return hasGridStorage; }
  bool HasAgingTool() const override { return agingTool; }
  void DropAgingResults() override { ++agingDropped; }
  bool HasEcoEvaluation() const override { return ecoEval; }
  tErrorRec VerifyEcoEvaluation() const override { return ecoCheck; }
  bool CarbonBalanceNeedsSaving() const override { return carbonNeedsSaving; }
};

// Tells whether bit n of the state is set, counting from 0: a state of 8 gives true for n = 3 and
// false for the others. The tests read bit 1 as not significant, bit 2 as the light being on, bit
// 3 as a warning and bit 4 as fatal.
bool Bit(const tErrorRec& r, int n) { return ((r.EState >> n) & 1u) != 0; }

// ---------------------------------------------------------------- collector plane

struct EnIncidCase {
  const char* name;
  bool defined;
  TFieldType field;
  tSystemType system;
  // Only the size of the angle matters to the axis check, not its sign: the rows with 45 and -45
  // expect the same error.
  double azimAxeDeg;
  tErrOptions options;
  // Code the check starts after. Conditions up to and including this one are skipped, which lets a
  // caller go on past a finding it already knows.
  TErrorCode errBeg;
  TErrorCode expected;
  // Expected state bits 2, 3 and 4, in that order. The light of bit 2 can be on together with a
  // warning or a fatal bit.
  bool led, warningBit, fatalBit;
};

// The axis rows fix both the limits and their order. 10 degrees passes, 30 gives the warning and
// 45 the error, so the error is tested first. Starting past the error, the same 45 degrees falls
// through to the warning, and starting past the warning it gives nothing. An undefined plane is
// the one case here that leaves bit 2 dark, and the dialog option silences it.
TEST(VariantChecks, EnIncidConditionsInOrder) {
  const EnIncidCase cases[] = {
      {"fixed plane on grid", true, ftFixedPlane, stGrid, 0, {}, ecNone, ecNone, true, false, false},
      {"undefined plane", false, ftFixedPlane, stGrid, 0, {}, ecNone, efORI_OrientNotDefined, false, false, true},
      {"undefined in a dialog", false, ftFixedPlane, stGrid, 0, eoDialog, ecNone, ecNone, true, false, false},
      {"multi-orientation, pumping", true, ftMultiOrient, stPumping, 0, {}, ecNone, efORI_Multi_Not_Authorized, true,
       false, true},
      {"multi-orientation, DC grid", true, ftMultiOrient, stDCGrid, 0, {}, ecNone, efORI_Multi_Not_Authorized, true,
       false, true},
      {"multi-orientation, grid", true, ftMultiOrient, stGrid, 0, {}, ecNone, ecNone, true, false, false},
      {"E-W axis at 45 deg", true, ftTrackHorizAxis, stGrid, 45, {}, ecNone, efSHT_EWAxis_LowAzimuth, true, false,
       true},
      {"E-W axis at -45 deg", true, ftTrackHorizAxis, stGrid, -45, {}, ecNone, efSHT_EWAxis_LowAzimuth, true, false,
       true},
      {"E-W axis at 30 deg", true, ftTrackHorizAxis, stGrid, 30, {}, ecNone, ewSHT_EWAxis_LowAzimuth, true, true,
       false},
      {"E-W axis at 10 deg", true, ftTrackHorizAxis, stGrid, 10, {}, ecNone, ecNone, true, false, false},
      {"45 deg, starting past the error", true, ftTrackHorizAxis, stGrid, 45, {}, efSHT_EWAxis_LowAzimuth,
       ewSHT_EWAxis_LowAzimuth, true, true, false},
      {"45 deg, starting past both", true, ftTrackHorizAxis, stGrid, 45, {}, ewSHT_EWAxis_LowAzimuth, ecNone, true,
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVariant v;
    v.plane->IsDefined = c.defined;
    v.plane->FieldType = c.field;
    v.plane->AzimAxe = c.azimAxeDeg * kDeg;
    v.systemType = c.system;
    TVariantChecks checks(v);
    const tErrorRec r = checks.VerifEnIncid(c.options, c.errBeg);
    EXPECT_EQ(r.ErrCode, c.expected);
    EXPECT_EQ(Bit(r, 2), c.led);
    EXPECT_EQ(Bit(r, 3), c.warningBit);
    EXPECT_EQ(Bit(r, 4), c.fatalBit);
  }
}

// With no plane object there is nothing to judge, so even bit 2 stays off. That differs from a
// defined plane without findings, where bit 2 is lit.
TEST(VariantChecks, EnIncidWithoutIncidentEnergyObjectIsQuiet) {
  FakeVariant v;
  v.plane.reset();
  TVariantChecks checks(v);
  const tErrorRec r = checks.VerifEnIncid({}, ecNone);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(r.EState, 0u);
}

TEST(VariantChecks, EnIncidMeasuredPlaneIrradianceAgainstPlane) {
  // Default tolerance 3 deg on the tilt, twice that on the azimuth.
  struct Case {
    double sensorTilt, sensorAzim;
    bool measured;
    TErrorCode expected;
  } const cases[] = {
      {30, 0, true, ecNone},                   // same orientation
      {32, 0, true, ecNone},                   // 2 deg off in tilt
      {34, 0, true, ewORI_Orient_NE_POAMeas},  // 4 deg off in tilt
      {30, 5, true, ecNone},                   // 5 deg off in azimuth, within 6
      {30, -7, true, ewORI_Orient_NE_POAMeas},  // 7 deg off in azimuth
      {45, 0, false, ecNone},                  // no plane measurement: nothing to compare
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sensorTilt);
    SCOPED_TRACE(c.sensorAzim);
    FakeVariant v;
    v.plane->IsDefined = true;
    // The plane stays at 30 degrees tilt and azimuth 0, so the table's sensor angles read as
    // offsets from it: a tilt of 34 is 4 degrees off and exceeds 3, while an azimuth of 5 stays
    // within 6.
    v.plane->InclPlR = 30 * kDeg;
    v.plane->AzPlR = 0;
    v.meteo = std::make_unique<TMeteo>();
    // This option decides whether the comparison takes place at all. In the last row the sensor is
    // 15 degrees off in tilt, yet nothing is reported because the option is off.
    v.meteo->SetMetOption(meoPOAMeasured, c.measured);
    v.meteo->InclSol = c.sensorTilt * kDeg;
    v.meteo->AzimSol = c.sensorAzim * kDeg;
    // The name is set because the warning has to tell the user which meteo file disagrees with the
    // plane; the message is searched for it below.
    v.meteo->NomF = "Site_POA.MET";
    TVariantChecks checks(v);
    const tErrorRec r = checks.VerifEnIncid({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected);
    if (c.expected != ecNone) {
      EXPECT_TRUE(Bit(r, 3));
      EXPECT_NE(r.EMessage.find("Site_POA.MET"), std::string::npos) << r.EMessage;
    }
  }
}

// ---------------------------------------------------------------- horizon

TEST(VariantChecks, HorizonMarksItsFlagsAndSignificance) {
  FakeVariant v;
  TVariantChecks checks(v);
  v.horizon.emplace();
  // A line at a constant 10 degrees counts as a real horizon: the check sets bit 0 of Calcul and
  // does not mark the result as not significant.
  v.horizon->SetLine({{-1.0, 10 * kDeg}, {0.0, 10 * kDeg}, {1.0, 10 * kDeg}});
  tErrorRec r = checks.VerifHorizon({}, ecNone);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(v.horizon->Calcul & 1u, 1u);
  EXPECT_FALSE(Bit(r, 1));
  EXPECT_TRUE(Bit(r, 2));

  v.horizon->SetLine({});
  // The bit is set by hand so that the next call has to clear it itself, whatever SetLine left
  // there. An empty line therefore both withdraws the horizon from the calculation and lights bit
  // 1.
  v.horizon->Calcul = 1;
  r = checks.VerifHorizon({}, ecNone);
  EXPECT_EQ(v.horizon->Calcul & 1u, 0u);
  EXPECT_TRUE(Bit(r, 1));
  EXPECT_TRUE(Bit(r, 2));

  // Horizon() now returns null. The check must cope with that and still report the horizon as not
  // significant.
  v.horizon.reset();
  r = checks.VerifHorizon({}, ecNone);
  EXPECT_TRUE(Bit(r, 1));
}

// ---------------------------------------------------------------- scene areas

struct AreasCase {
  const char* name;
  TFieldType field;
  int nOrient;
  std::map<int, double> modules;    // by orientation, 0 the whole array
  std::vector<double> active;       // by orientation, 0 the whole scene
  bool hasPVField;
  // Severities asked for: eoFatal for the errors, eoWarning for the warnings. With eoFatal alone,
  // a scene 5% short passes.
  tErrOptions options;
  // 0 goes through the orientations in turn, another value checks that one alone. In the
  // two-orientation rows, 0 finds the second one short, while 1 sees only 100 against 100 and
  // passes.
  int noOrient;
  TErrorCode expected;
  // Orientation the record speaks of, or 0 when the whole array was compared. It is filled even
  // without a finding: equal areas still expect 1.
  int errParam;
  std::vector<double> activePC = {};  // by the plane's orientation; empty: as by the scene's
};

// The scene's active area is compared with the modules' area. Against 100 m² of modules, 95 gives
// a warning and 90 an error, while 160 gives a warning and 260 an error on the large side.
// Tracking planes are compared as a whole, so their row needs entry 0 alone. In the last row the
// plane's first orientation has 0 m² in the scene against 100 m² of modules and is reported as
// short, although the scene's own first orientation holds 100.
TEST(VariantChecks, AreasOfSceneAgainstModules) {
  const tErrOptions both = {eoFatal, eoWarning};
  const AreasCase cases[] = {
      {"equal areas", ftFixedPlane, 1, {{0, 100}, {1, 100}}, {100, 100}, true, both, 0, ecNone, 1},
      {"scene 10% short", ftFixedPlane, 1, {{0, 100}, {1, 100}}, {90, 90}, true, both, 0,
       efSHA_ShdArea_LT_ModulesArea, 1},
      {"scene 5% short: warning", ftFixedPlane, 1, {{0, 100}, {1, 100}}, {95, 95}, true, both, 0,
       ewSHA_ShdArea_LT_ModulesArea, 1},
      {"scene 5% short, errors only", ftFixedPlane, 1, {{0, 100}, {1, 100}}, {95, 95}, true, eoFatal, 0, ecNone, 1},
      {"scene 1.6 times larger", ftFixedPlane, 1, {{0, 100}, {1, 100}}, {160, 160}, true, both, 0,
       ewSHA_ShdArea_GT_ModulesArea, 1},
      {"scene 2.6 times larger", ftFixedPlane, 1, {{0, 100}, {1, 100}}, {260, 260}, true, both, 0,
       efSHA_ShdArea_GT_ModulesArea, 1},
      {"no PV field at all", ftFixedPlane, 1, {{0, 100}, {1, 100}}, {0, 0}, false, both, 0, efSHA_NoFieldThisOrient,
       1},
      {"no sub-array", ftFixedPlane, 1, {}, {100, 100}, true, both, 0, efSHA_NoSubArrayThisOrient, 1},
      {"second orientation short", ftMultiOrient, 2, {{0, 200}, {1, 100}, {2, 100}}, {180, 100, 80}, true, both, 0,
       efSHA_ShdArea_LT_ModulesArea, 2},
      {"first orientation only", ftMultiOrient, 2, {{0, 200}, {1, 100}, {2, 100}}, {180, 100, 80}, true, both, 1,
       ecNone, 1},
      {"tracking compares the whole", ftTrackHorizNSAxis, 3, {{0, 100}}, {90}, true, both, 0,
       efSHA_ShdArea_LT_ModulesArea, 0},
      // The scene's one orientation is the plane's second: its first has no field.
      {"scene orientation on the plane's second", ftMultiOrient, 2, {{0, 200}, {1, 100}, {2, 100}}, {100, 100, 0},
       true, both, 0, efSHA_ShdArea_LT_ModulesArea, 1, {100, 0, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVariant v;
    v.plane->IsDefined = true;
    v.plane->FieldType = c.field;
    v.plane->NOrient = static_cast<int16_t>(c.nOrient);
    v.modulesArea = c.modules;
    v.scene.emplace();
    v.scene->ActiveArea = c.active;
    // Left empty, the scene answers by the plane's orientation as it does by its own. Filled, the
    // two numberings differ, and the check has to follow the plane's.
    v.scene->ActiveAreaPC = c.activePC;
    v.scene->HasPVField = c.hasPVField;
    v.scene->LinearMode = true;
    TVariantChecks checks(v);
    const tErrorRec r = checks.VerifAreas(c.options, ecNone, c.noOrient);
    EXPECT_EQ(r.ErrCode, c.expected);
    EXPECT_EQ(r.ErrParam, c.errParam);
    // The state stays 0 even for a fatal area: this check reports through code, parameter and
    // message, and lights nothing itself.
    EXPECT_EQ(r.EState, 0u);
    // The message names the orientation only when there are several, since with a single one the
    // number would tell nothing. The search text includes both spaces after the colon.
    const bool prefixed = r.EMessage.find(" #2:  ") != std::string::npos;
    EXPECT_EQ(prefixed, c.expected != ecNone && c.nOrient > 1 && c.errParam == 2) << r.EMessage;
  }
}

TEST(VariantChecks, AreasOfFlatShedsAgainstTheirGround) {
  // Sheds on flat ground, 100 m² of modules, pitch 5 m, 2 m wide tables tilted 30°: the ground a row needs is
  // 2·cos 30° = 1.732 m of every 5 m, so the scene must cover at least 0.97 × 100 × 5 / 1.732 = 280 m² of active area.
  struct Case {
    double sceneArea;
    TErrorCode expected;
  } const cases[] = {{250, efSHA_ShedsBaseTooSmall}, {300, ecNone}};
  // 250 m² lies under the 280 m² limit and 300 m² above it. The second row also shows that the
  // limit for too large a scene does not apply to flat sheds: 300 is three times the modules' area
  // and passes, while a fixed plane already fails at 2.6 times.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sceneArea);
    FakeVariant v;
    v.plane->IsDefined = true;
    v.plane->FieldType = ftSheds;
    v.plane->Pitch = 5;
    v.plane->LargCapt = 2;
    v.plane->InclPlR = 30 * kDeg;
    v.modulesArea = {{0, 100}, {1, 100}};
    v.scene.emplace();
    v.scene->LinearMode = true;
    v.scene->HasPVField = true;
    v.scene->ActiveArea = {c.sceneArea, c.sceneArea};
    TVariantChecks checks(v);
    const tErrorRec r = checks.VerifAreas({eoFatal, eoWarning}, ecNone, 0);
    EXPECT_EQ(r.ErrCode, c.expected);
    // Sheds are judged on the whole array, hence parameter 0 even though there is one orientation.
    EXPECT_EQ(r.ErrParam, 0);
  }
}

// modulesArea stays empty, so the modules' area is 0, and so is the scene's. A ratio of the two
// would be undefined; the check must return an empty record instead.
TEST(VariantChecks, AreasOfFlatShedsWithoutModulesDoNotDivideByZero) {
  FakeVariant v;
  v.plane->IsDefined = true;
  v.plane->FieldType = ftSheds;
  v.plane->Pitch = 5;
  v.plane->LargCapt = 2;
  v.scene.emplace();
  v.scene->LinearMode = true;
  v.scene->ActiveArea = {0, 0};
  TVariantChecks checks(v);
  const tErrorRec r = checks.VerifAreas({eoFatal, eoWarning}, ecNone, 0);
  EXPECT_TRUE(r.IsEmpty());
}

// The stored tables are asked for the kinds the simulation takes, complete: missing ones are a warning that marks
// the scene's tables to compute (modification bit 8).
TEST(VariantChecks, ShadingTablesOfTheSimulationKinds) {
  struct Case {
    bool modules, thin, tablesOk;
    TErrorCode expected;
  } const cases[] = {
      {false, false, true, ecNone},
      {true, false, true, ecNone},
      {true, true, false, ewSHD_TableNotComputed},
  };
  for (const auto& c : cases) {
    // Packs the three flags into one number for the failure trace: 110 is modules and thin objects
    // on with tables incomplete, 101 is modules on, thin off and tables complete.
    SCOPED_TRACE(c.modules * 100 + c.thin * 10 + c.tablesOk);
    FakeVariant v;
    v.plane->IsDefined = true;
    v.plane->FieldType = ftFixedPlane;
    v.modulesArea = {{0, 100}, {1, 100}};
    v.scene.emplace();
    v.scene->LinearMode = true;
    v.scene->ModulesMode = c.modules;
    v.scene->ThinObjects = c.thin;
    v.scene->HasPVField = true;
    v.scene->ObjectCount = 1;
    // Equal to the modules' area, so that no finding about areas can take the place of the code
    // for the tables.
    v.scene->ActiveArea = {100, 100};
    v.scene->TablesOk = c.tablesOk;
    TVariantChecks checks(v);
    const tErrorRec r = checks.VerifShadings({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    // TablesAsked holds the kinds the check requested from the scene. Linear is expected in all
    // rows; modules and thin objects must follow the scene's own flags, or tables the simulation
    // does not use would be demanded.
    EXPECT_TRUE(v.scene->TablesAsked.Linear);
    EXPECT_EQ(v.scene->TablesAsked.Modules, c.modules);
    EXPECT_EQ(v.scene->TablesAsked.Thin, c.thin);
    // A partly computed table must not be accepted as good enough.
    EXPECT_FALSE(v.scene->TablesPartialAsked);
    // Mask 256 of the scene's modification bits. It must be set along with the warning and stay
    // clear when the tables are complete.
    EXPECT_EQ((v.scene->ModifBits >> 8) & 1u, c.tablesOk ? 0u : 1u);
  }
}

// ---------------------------------------------------------------- array, system and transformers

TEST(VariantChecks, ArrayAndSystemChecksWithoutTheirObjects) {
  // A variant without array nor system: nothing to find, and no state bit lit, whatever the options.
  using Check = std::function<tErrorRec(TVariantChecks&)>;
  // The methods take different arguments, and VerifTransfos has no starting code, so lambdas give
  // them one common signature. FakeVariant overrides nothing about arrays or systems; the answers
  // come from the defaults of TVariantCheckSource.
  const std::pair<const char*, Check> checks[] = {
      {"array", [](TVariantChecks& k) { return k.VerifPVArray({eoDialog, eoSpecial}, ecNone); }},
      {"system", [](TVariantChecks& k) { return k.VerifSystem({eoDialog, eoSpecial}, ecNone); }},
      {"grid system", [](TVariantChecks& k) { return k.VerifGridSystem(eoDialog, ecNone); }},
      {"DC grid", [](TVariantChecks& k) { return k.VerifDCGridSystem(eoDialog, ecNone); }},
      {"transformers", [](TVariantChecks& k) { return k.VerifTransfos(eoDialog); }},
  };
  for (const auto& [name, check] : checks) {
    SCOPED_TRACE(name);
    FakeVariant v;
    TVariantChecks k(v);
    const tErrorRec r = check(k);
    EXPECT_TRUE(r.IsEmpty()) << r.ErrCode;
    EXPECT_EQ(r.EState, 0u);
  }
}

// ---------------------------------------------------------------- ageing and economics

TEST(VariantChecks, StaleAgeingResultsAreDroppedButTheToolStays) {
  // Results are dropped in just one combination: the tool exists and the variant's results are no
  // longer valid. With valid results, or without a tool, the counter must stay at 0.
  struct Case {
    bool tool, valid;
    int dropped;
  } const cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
  for (const auto& c : cases) {
    FakeVariant v;
    v.agingTool = c.tool;
    v.validResults = c.valid;
    TVariantChecks checks(v);
    // Dropping is silent: the record is empty even in the row where results are discarded.
    EXPECT_TRUE(checks.VerifAgeingResult({}, ecNone).IsEmpty());
    EXPECT_EQ(v.agingDropped, c.dropped);
    EXPECT_EQ(v.agingTool, c.tool);
  }
}

// The order of the rules shows in the rows. Without an evaluation, a carbon balance waiting to be
// saved is enough to make the area significant. With an evaluation but no valid results, the
// missing simulation is reported. Otherwise the evaluation's own code goes through.
TEST(VariantChecks, EconomicEvaluationStatus) {
  struct Case {
    const char* name;
    bool eval, valid;
    // Code returned by VerifyEcoEvaluation. A missing investment is a warning code, yet its state
    // is not significant rather than warning, unlike the other warning in the table.
    TErrorCode own;
    bool carbon;
    TErrorCode expected;
    // The whole state is compared, not single bits, so an extra bit would fail the row.
    uint32_t state;
  } const cases[] = {
      {"no evaluation", false, false, ecNone, false, ecNone, kStateNotSignificant},
      {"no evaluation, carbon balance to save", false, false, ecNone, true, ecNone, kStateNoOther},
      {"before any simulation", true, false, ecNone, false, efECO_SimulNotPerformed, kStateNotSignificant},
      {"valid and clean", true, true, ecNone, false, ecNone, kStateNoOther},
      {"investment missing", true, true, ewECO_InvestNotDefined, false, ewECO_InvestNotDefined,
       kStateNotSignificant},
      {"own warning", true, true, ewSHA_ShdArea_GT_ModulesArea, false, ewSHA_ShdArea_GT_ModulesArea, kStateWarning},
      {"own fatal error", true, true, efSHA_NoFieldThisOrient, false, efSHA_NoFieldThisOrient, kStateFatal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVariant v;
    v.ecoEval = c.eval;
    v.validResults = c.valid;
    v.ecoCheck.ErrCode = c.own;
    v.carbonNeedsSaving = c.carbon;
    TVariantChecks checks(v);
    const tErrorRec r = checks.VerifEconomicEval({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected);
    EXPECT_EQ(r.EState, c.state);
  }
}

// ---------------------------------------------------------------- stored results

TEST(VariantChecks, StoredResultsBalances) {
  // Five balances in their order; the first with an error or a warning is reported under the incoherency code.
  struct Balances : FakeVariant {
    std::map<int, tErrorRec> balance;
    // A balance number without an entry returns an empty record, which stands for a coherent
    // balance. A row therefore lists just the balances that have something to say.
    tErrorRec ResultBalance(int n) const override {
      auto it = balance.find(n);
      return it == balance.end() ? tErrorRec{} : it->second;
    }
  };
  // The code is set first, then context and advice are written over it, so the record carries
  // exactly the texts of the row, empty ones included.
  auto rec = [](TErrorCode aCode, const char* aContext, const char* aAdvice) {
    tErrorRec r;
    r.SetError(aCode);
    r.EContext = aContext;
    r.EAdvice = aAdvice;
    return r;
  };
  // Text expected as context when the balance brings none of its own; a context that the balance
  // does carry must be kept.
  const std::string support = GetErrorMessage(eiSIM_ContactTarvik);
  struct Case {
    const char* name;
    // Gate for the whole check: with false, even a warning in balance 0 goes unreported, because
    // there are no results to judge.
    bool simulated;
    std::map<int, tErrorRec> balance;
    TErrorCode expected;
    TErrorCode shown;  // the balance whose message follows the incoherency's
    std::string context, advice;
  } const cases[] = {
      {"all coherent", true, {}, ecNone, ecNone, "", ""},
      {"not simulated", false, {{0, rec(ewSIM_GlobEffBalance, "", "")}}, ecNone, ecNone, "", ""},
      {"second balance, no context of its own", true, {{1, rec(ewSIM_EArrNomBalance, "", "check the array")}},
       ewSIM_ResultsIncoherency, ewSIM_EArrNomBalance, support, "check the array"},
      {"its own context kept", true, {{3, rec(ewSIM_EArrMPPBalance, "grid system", "")}}, ewSIM_ResultsIncoherency,
       ewSIM_EArrMPPBalance, "grid system", ""},
      {"an information is passed over", true,
       {{0, rec(eiLSS_AllLossesDefault, "", "")}, {4, rec(ewSIM_StandAloneBalance, "", "")}},
       ewSIM_ResultsIncoherency, ewSIM_StandAloneBalance, support, ""},
      {"the first of two", true,
       {{2, rec(ewSIM_EArrMPPBalance, "", "")}, {4, rec(ewSIM_StandAloneBalance, "", "")}},
       ewSIM_ResultsIncoherency, ewSIM_EArrMPPBalance, support, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Balances v;
    v.simulDone = c.simulated;
    v.balance = c.balance;
    TVariantChecks checks(v);
    const tErrorRec r = checks.VerifSimulResults({});
    EXPECT_EQ(r.ErrCode, c.expected);
    if (c.expected == ecNone) continue;
    EXPECT_EQ(r.GetSeverity(), esWarning);
    // The expected message is put together from two fresh records instead of literals, so the test
    // holds whatever texts are loaded. The general message comes first, then two spaces, then the
    // balance's own.
    tErrorRec own, shown;
    own.SetError(ewSIM_ResultsIncoherency);
    shown.SetError(c.shown);
    EXPECT_EQ(r.EMessage, own.EMessage + "  " + shown.EMessage);
    EXPECT_EQ(r.EContext, c.context);
    EXPECT_EQ(r.EAdvice, c.advice);
  }
}

// ---------------------------------------------------------------- driver

// Checks that answer what a test sets, to follow the driver's filtering.
struct ScriptedChecks : TVariantChecks {
  using TVariantChecks::TVariantChecks;
  // Code to answer, by check name. A name that is missing makes that check pass.
  std::map<std::string, TErrorCode> codes;
  // Names in the order the driver called them, including the checks that passed.
  std::vector<std::string> called;
  // Logs the call before answering, then derives the state bits from the code's severity, as the
  // status records need them. The message is left empty, so a text found later in a record was put
  // there by the caller. Checks not overridden below, such as VerifHorizon, keep their real
  // behaviour.
  tErrorRec Answer(const char* name) {
    called.emplace_back(name);
    tErrorRec r;
    auto it = codes.find(name);
    if (it != codes.end()) r.ErrCode = it->second;
    SetStateBySeverity(r);
    return r;
  }
  tErrorRec VerifEnIncid(tErrOptions, TErrorCode) override { return Answer("EnIncid"); }
  tErrorRec VerifUserNeeds(tErrOptions, TErrorCode) override { return Answer("UserNeeds"); }
  tErrorRec VerifSystem(tErrOptions, TErrorCode) override { return Answer("System"); }
  tErrorRec VerifLosses(tErrOptions) override { return Answer("Losses"); }
  tErrorRec VerifGridStorage(tErrOptions, TErrorCode) override { return Answer("GridStorage"); }
  tErrorRec VerifShadings(tErrOptions, TErrorCode) override { return Answer("Shadings"); }
  tErrorRec VerifModuleLayout(tErrOptions, TErrorCode) override { return Answer("ModuleLayout"); }
  tErrorRec VerifSimulResults(tErrOptions) override { return Answer("SimulResults"); }
  tErrorRec VerifPVArray(tErrOptions, TErrorCode) override { return Answer("PVArray"); }
};

// An error ends the run and is returned even after a warning; a warning lets the run go on and is
// replaced by a later one. Information is dropped, apart from the old configuration code. Findings
// on the module layout count only when the scene uses it for electrical shading.
TEST(VariantChecks, DriverReturnsFirstErrorElseLastWarning) {
  // Borrowed codes: only their severity matters here, and two different warnings are needed to
  // tell the earlier from the later.
  const TErrorCode warnA = ewSHA_ShdArea_LT_ModulesArea, warnB = ewSHA_ShdArea_GT_ModulesArea;
  const TErrorCode fatal = efSHA_NoFieldThisOrient, info = eiLSS_AllLossesDefault;
  struct Case {
    const char* name;
    std::map<std::string, TErrorCode> codes;
    bool modLayoutMode;
    TErrorCode expected;
  } const cases[] = {
      {"all pass", {}, false, ecNone},
      {"warning then error", {{"System", warnA}, {"Shadings", fatal}}, false, fatal},
      {"two warnings: the later", {{"EnIncid", warnA}, {"Losses", warnB}}, false, warnB},
      {"information dropped", {{"Losses", info}}, false, ecNone},
      {"old SolarEdge configuration kept", {{"System", eiSAO_SEOldConfig}}, false, eiSAO_SEOldConfig},
      {"serious code stops", {{"Losses", egGEN_SystemException}, {"Shadings", fatal}}, false, egGEN_SystemException},
      {"well-defined grid storage dropped", {{"GridStorage", edREG_NoErrors}}, false, ecNone},
      {"grid storage warning kept", {{"GridStorage", warnA}}, false, warnA},
      {"layout error without electrical shading", {{"ModuleLayout", fatal}}, false, ecNone},
      {"layout error with electrical shading", {{"ModuleLayout", fatal}}, true, fatal},
      {"layout warning without electrical shading", {{"ModuleLayout", warnA}}, false, ecNone},
      {"layout warning with electrical shading", {{"ModuleLayout", warnA}}, true, warnA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVariant v;
    // Both flags are on so that the grid storage check is called; otherwise the rows about it
    // would pass without testing the filter.
    v.usesGridStorage = v.hasGridStorage = true;
    v.scene.emplace();
    // The driver skips the module layout check without linear shadings, so the layout rows need
    // this mode on.
    v.scene->LinearMode = true;
    v.scene->ModLayoutMode = c.modLayoutMode;
    ScriptedChecks checks(v);
    checks.codes = c.codes;
    EXPECT_EQ(checks.VerifVCalcul({}, ecNone).ErrCode, c.expected);
  }
}

// The stand-alone system adds the user needs, linear shadings add the module layout, and grid
// storage adds its own check after the losses. Finished results alone are not enough for the
// results check: the third row has them but lacks eoParam4, and SimulResults is not called.
TEST(VariantChecks, DriverRunsOnlyTheChecksThatApply) {
  struct Case {
    const char* name;
    tSystemType system;
    bool gridStorage, linear, simulDone;
    tErrOptions options;
    std::vector<std::string> expected;
  } const cases[] = {
      {"plain grid", stGrid, false, false, false, {}, {"EnIncid", "System", "Losses", "Shadings"}},
      {"stand-alone with shading and results", stBattery, false, true, true, eoParam4,
       {"EnIncid", "UserNeeds", "System", "Losses", "Shadings", "ModuleLayout", "SimulResults"}},
      {"results not asked for", stGrid, true, false, true, {}, {"EnIncid", "System", "Losses", "GridStorage",
                                                               "Shadings"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVariant v;
    v.systemType = c.system;
    v.usesGridStorage = v.hasGridStorage = c.gridStorage;
    v.scene.emplace();
    v.scene->LinearMode = c.linear;
    v.simulDone = c.simulDone;
    ScriptedChecks checks(v);
    checks.VerifVCalcul(c.options, ecNone);
    // Comparing whole vectors fixes the order of the calls too, on which the rule of first error
    // or last warning depends.
    EXPECT_EQ(checks.called, c.expected);
  }
  // An error stops the checks that follow.
  FakeVariant v;
  ScriptedChecks checks(v);
  // The first check fails, so the list must stop at it; for a plain grid system it would otherwise
  // go on to System.
  checks.codes = {{"EnIncid", efORI_OrientNotDefined}};
  EXPECT_EQ(checks.VerifVCalcul({}, ecNone).ErrCode, efORI_OrientNotDefined);
  EXPECT_EQ(checks.called, std::vector<std::string>{"EnIncid"});
}

TEST(VariantChecks, TheChecksSetTheReferenceTickTheirTimesAreLoggedFrom) {
  // Plants an old reference. If the run did not renew it, it would still be 1 and fall below the
  // tick read next.
  SetReferenceTick(1);
  const uint64_t before = TickCount64();
  FakeVariant v;
  ScriptedChecks checks(v);
  checks.VerifVCalcul({}, ecNone);
  // Equality is allowed because the clock may not advance between the two readings.
  EXPECT_GE(ReferenceTick(), before);
}

TEST(VariantChecks, StatusRecordsPerArea) {
  FakeVariant v;
  v.scene.emplace();
  v.scene->LinearMode = false;
  ScriptedChecks checks(v);
  checks.codes = {{"Losses", ewSHA_ShdArea_LT_ModulesArea}, {"PVArray", efSHA_NoSubArrayThisOrient}};
  // Fills the records that Status() returns afterwards and gives back one summary record, so it
  // has to run before the records are read.
  const tErrorRec r = checks.SetAllVEStatus();
  // The first fatal area in index order wins over an earlier warning.
  EXPECT_EQ(r.ErrCode, efSHA_NoSubArrayThisOrient);
  // The array's fatal status shows on the system's light too.
  EXPECT_TRUE(Bit(checks.Status(TCheckArea::System), 4));
  // Without linear shadings the scene and the layout are not significant and say why.
  for (TCheckArea a : {TCheckArea::ShdScene, TCheckArea::ModuleLayout}) {
    const tErrorRec& s = checks.Status(a);
    EXPECT_TRUE(Bit(s, 1));
    EXPECT_FALSE(Bit(s, 3) || Bit(s, 4));
    EXPECT_FALSE(s.EMessage.empty());
  }
  // None and Last name no area of their own; asking for them must give an empty record.
  EXPECT_TRUE(checks.Status(TCheckArea::None).IsEmpty());
  EXPECT_TRUE(checks.Status(TCheckArea::Last).IsEmpty());
  EXPECT_EQ(checks.Status(TCheckArea::Last).EState, 0u);

  // A tracking shading finding keeps its own state and text.
  ScriptedChecks tracking(v);
  // The scene still has linear shadings off, which would normally make this area not significant.
  // This code is the exception: it stays the summary and keeps its warning bit.
  tracking.codes = {{"Shadings", ewSHD_Tracking_NoShadings}};
  EXPECT_EQ(tracking.SetAllVEStatus().ErrCode, ewSHD_Tracking_NoShadings);
  EXPECT_TRUE(Bit(tracking.Status(TCheckArea::ShdScene), 3));
  EXPECT_FALSE(Bit(tracking.Status(TCheckArea::ShdScene), 1));

  // A warning of the array only lights the system's warning.
  ScriptedChecks warned(v);
  warned.codes = {{"PVArray", ewSHA_ShdArea_LT_ModulesArea}};
  EXPECT_EQ(warned.SetAllVEStatus().ErrCode, ewSHA_ShdArea_LT_ModulesArea);
  EXPECT_TRUE(Bit(warned.Status(TCheckArea::System), 3));
  // The array's severity is passed on to the system as it is, so a warning must not light the
  // fatal bit there.
  EXPECT_FALSE(Bit(warned.Status(TCheckArea::System), 4));
}

// The advice of a short charging time names the energy of an average day, with one decimal only for small days.
TEST(VariantChecks, BatteryOneDayAdviceNamesTheAverageDay) {
  struct Case {
    double kWh;
    // Selects the wording and also shifts the point where the decimal is dropped: a very low case
    // still shows 2.54 as 2.5, while the milder one already shows 2.4 as 2.
    bool veryLow;
    const char* shown;
  } cases[] = {{2.54, true, "2.5 kWh"}, {3.4, true, "3 kWh"}, {1.84, false, "1.8 kWh"}, {2.4, false, "2 kWh"},
               {12.6, true, "13 kWh"}};
  // The program's own texts for this test only; the others read the bare keys.
  std::unique_ptr<TTexts> saved = std::move(GlobalTexts);
  GlobalTexts = std::make_unique<TTexts>();
  // ReadFile returns 0 on success. The real texts are needed because the bare keys do not contain
  // the words searched for below.
  ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  for (const Case& c : cases) {
    const std::string advice = BatteryOneDayAdvice(c.kWh, c.veryLow);
    // The opening and closing brackets belong to the search, so the number has to match exactly: 3
    // kWh is not found in 13 kWh or in 3.4 kWh.
    EXPECT_NE(advice.find(std::string("one day (") + c.shown + ")"), std::string::npos) << advice;
  }
  GlobalTexts = std::move(saved);
}

}  // namespace
}  // namespace tarvik
