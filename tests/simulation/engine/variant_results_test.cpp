// A calculation variant simulated through its own objects: the run hands it its results (the variable list, the
// error list with the summaries of frequent hourly warnings, its state, the run's duration, the economic
// evaluation's validity); saved and read back, the stored results keep their identities and pass the energy
// balances, while a balance broken by hand is reported by the stored-results check. An abort or initialisations
// that stop the run leave the variant without valid results; meteo data the check blocks stop the run before its
// first hour, and so do a system or losses that its own check refuses; the progress of a run never goes back and
// reaches its end. The one routine every caller runs a variant through tells how the run ended as a value, hears
// its progress, aborts, and keeps the former results when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/shipped_texts.h"
#include "common/temp_folder.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "base/environment/app_version.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/engine/hourly_recording_run.h"
#include "simulation/output/simul_plot.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_messages.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kWm2 = 0.0036;  // W/m2 over an hour, in MJ/m2

// Six days at Greensboro across the end of June 2023 (three in June, three in July): a bell of global from 6:00 to
// 18:00 with aDiffuseShare of it diffuse, 25 degC, no wind; with aFlat the same 500 W/m2 in each of those hours.
// aVariables 2 keeps only the global and the temperature.
std::unique_ptr<TMeteo> SixDays(double aDiffuseShare, int aVariables = 4, bool aFlat = false) {
  auto m = std::make_unique<TMeteo>();
  m->NomF = "Six_Days.MET";
  m->DateDebF = TDate{23, 6, 28, 0, 0, 0};
  m->DateFinF = TDate{23, 7, 3, 23, 0, 0};
  m->SiteMet.Latitude = 36.1 * kDeg;
  m->SiteMet.Longitude = -79.95 * kDeg;
  m->SiteMet.TimeZone = -5;
  m->SetMetOption(meoTAmbDefined, true);
  m->NewVarMeteo();
  TVarSimulList& mv = *m->VarMeteo;
  const std::vector<TVarIdent> vars = aVariables == 2 ? std::vector<TVarIdent>{viGlobHor, viT_Amb}
                                                      : std::vector<TVarIdent>{viGlobHor, viDiffHor, viT_Amb, viWindVel};
  for (TVarIdent v : vars)
    if (!mv.Contains(v)) mv.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= 24 * 6; ++h) {
    const int hour = (h - 1) % 24;
    const bool day = hour >= 6 && hour <= 18;
    const double g = !day ? 0.0 : aFlat ? 500.0 : 900 * std::sin(M_PI * (hour - 5.5) / 13.0);
    mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, g * kWm2);
    mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, 25.0);
    if (aVariables > 2) {
      mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, aDiffuseShare * g * kWm2);
      mv.VarSimulByIdent(viWindVel)->SetValHorSingle(h, 0.0);
    }
  }
  mv.AccumValuesFromHours();
  return m;
}

// A grid variant of the demo's modules and inverters (13 in series, 2 strings on 2 inverters of 5 kW) on a plane
// tilted 30 deg toward the equator, in a project whose meteo data are aMeteo.
struct TVariantCase {
  std::shared_ptr<TProjet> Project = std::make_shared<TProjet>(false);
  std::unique_ptr<TVCalcul> Variant;
  TVariantRunSource Source;

  explicit TVariantCase(std::unique_ptr<TMeteo> aMeteo) {
    TGeoSite& site = Project->SitePrj;
    site.SiteName = "Greensboro";
    site.Latitude = 36.1 * kDeg;
    site.Longitude = -79.95 * kDeg;
    site.TimeZone = -5;
    Project->NomF = "Runs.PRJ";
    Project->NomFMeteo = aMeteo->NomF;
    Project->MeteoPrj = std::move(aMeteo);
    Variant = std::make_unique<TVCalcul>(Project);
    TVCalcul& v = *Variant;
    v.Comment = "Six days";
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftFixedPlane;
    pc.IsDefined = true;
    pc.InclPlR = pc.InclPlMulti[1] = 30 * kDeg;
    pc.AzPlR = pc.AzimPlMulti[1] = 0;
    TSubArray& sa = *v.MainArray()->SubArray(1);
    const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
    sa.PVModule = std::make_unique<TPVModule>();
    sa.Inverter = std::make_unique<TGridInverter>();
    EXPECT_EQ(sa.PVModule->ReadObjet(demo + "PVModules/Tarvik_TarvikDemo400M.pan"), 0);
    EXPECT_EQ(sa.Inverter->ReadObjet(demo + "Inverters/Generic_Grid_5kW.OND"), 0);
    sa.NomFPann = "Tarvik_TarvikDemo400M.pan";
    sa.NomFInverter = "Generic_Grid_5kW.OND";
    sa.NModSerie = 13;
    sa.NStringCh = 2;
    sa.NInverter = 2;
    sa.SetComponentsParentObj();
    v.Systeme->SystemType = stGrid;
    v.DateDebS = TDate{23, 6, 28, 0, 0, 0};
    v.DateFinS = TDate{23, 7, 3, 0, 0, 0};  // the last day is simulated to its end
    // An evaluation set valid by an earlier run, whose object the variant no longer has.
    v.SetEcoEvalDefined(true);
    v.SetEcoEvalValid(true);
  }

  // Prepares and runs the variant; aHandler, when given, hears the progress.
  tErrorRec Simulate(const TDoubleProgressEvent& aHandler = {}, int* bHours = nullptr) {
    const tErrorRec prep = PrepareVariantRun(*Variant, Source);
    EXPECT_TRUE(prep.HasNoFatalError()) << prep.EMessage;
    if (!prep.HasNoFatalError()) return prep;
    TVariantRun run(Source.Objects);
    TSimulation sim(run);
    if (aHandler) sim.SetDoubleProgressHandler(aHandler);
    const tErrorRec rec = sim.ExecSimulation();
    if (bHours != nullptr) *bHours = sim.HoursSimulated();
    EXPECT_EQ(Variant->SimDuration, run.SimDurationMs);
    return rec;
  }
};

// Variants are stamped with the program's own version, as the program does: a file of an unknown older version
// would be read through the older forms.
class VariantResults : public ::testing::Test {
 protected:
  void SetUp() override { SetRuntimeVersion(kAppVersion); }
  void TearDown() override { SetRuntimeVersion(fSaved); }
  TVersion fSaved = RuntimeVersion();
};

double KWh(TVarSimulList& L, TVarIdent v, int aNoMonth) {
  return L.ValueN(v, aNoMonth, aNoMonth == 14 ? vaYear : vaMonth, uikWh, 1.0);
}

// What the grid receives is what the inverters put out, less auxiliaries and the AC circuit.
double GridIdentityGap(TVarSimulList& L, int aNoMonth) {
  double out = KWh(L, viEOutInv, aNoMonth);
  for (TVarIdent v : {viAux_Lss, viEACOhmL, viEMVTrfL, viEMVOhmL, viEHVTrfL, viEHVOhmL, viUnavLss, viEGrdLim})
    if (L.Contains(v)) out -= KWh(L, v, aNoMonth);
  return out - KWh(L, viE_Grid, aNoMonth);
}

TEST_F(VariantResults, ARunHandsItsResultsToTheVariantWhichKeepsThemThroughItsFile) {
  TVariantCase c(SixDays(0.3));
  const tErrorRec rec = c.Simulate();
  ASSERT_EQ(rec.ErrCode, eiSIM_SimulDone) << c.Variant->ErrorList.DispMessages(27, 5);
  TVCalcul& v = *c.Variant;
  // The run worked on the variant's own list, and left the variant simulated, needing saving, dated, with its last
  // day to 23:00 and an economic evaluation that no longer matches (and, without its object, not defined).
  ASSERT_EQ(c.Source.Objects.VarList, v.VarList.get());
  EXPECT_TRUE(v.HasValidResults());
  EXPECT_TRUE(v.NeedsSaving());
  EXPECT_EQ(v.DateFinS.Hour, 23);
  EXPECT_NE(v.DateCalcul, kDefaultDate);
  EXPECT_FALSE(v.isEcoEvalValid());
  EXPECT_FALSE(v.isEcoEvalDefined());
  TVarSimulList& L = *v.VarList;
  const double eGrid = KWh(L, viE_Grid, 14);
  // 10.4 kWp under some 6 kWh/m2 a day on the plane: tens of kWh a day.
  EXPECT_GT(eGrid, 6 * 30.0);
  EXPECT_LT(eGrid, 6 * 90.0);

  // Saved and read back with its results.
  test::TTempFolder dir;
  c.Project->CheminS = dir.Dir();
  ASSERT_TRUE(v.WriteObj("Runs.VC1", dir.Dir()).HasNoFatalError());
  ThreadGlobalVars().ReadVariantWithResults = true;
  std::unique_ptr<TVCalcul> back;
  ASSERT_TRUE(TVCalcul::LoadVariant("VC1", c.Project, back).HasNoFatalError());
  ASSERT_TRUE(back && back->VarList);
  EXPECT_TRUE(back->isSimulationDone());
  EXPECT_EQ(back->SimDuration, v.SimDuration);
  // The module and inverter the file names, from where the demo keeps them.
  ASSERT_TRUE(ReadArrayComponents(*back->MainArray(), std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Projects")
                  .HasNoFatalError());
  TVarSimulList& B = *back->VarList;
  // Three June days and three July days: the months add up to the period, whose total is the run's, and the grid
  // energy is the inverters' output less the AC side in each month and over the period.
  for (TVarIdent var : {viE_Grid, viEOutInv, viEArrMPP}) {
    SCOPED_TRACE(VarIdentToStr(var));
    const double june = KWh(B, var, 1), july = KWh(B, var, 2), period = KWh(B, var, 14);
    EXPECT_GT(june, 0.0);
    EXPECT_GT(july, 0.0);
    EXPECT_NEAR(june + july, period, 1e-3 * period);
    EXPECT_NEAR(period, KWh(L, var, 14), 1e-3 * period);
  }
  for (int month : {1, 2, 14}) EXPECT_NEAR(GridIdentityGap(B, month), 0.0, 1e-3 * eGrid) << month;
  // The stored results pass the five balances.
  const tErrorRec check = back->VerifSimulResults();
  EXPECT_TRUE(check.HasNoErrorOrWarning()) << check.EMessage << "\n" << check.EAdvice;

  // The grid's energy made 3 % smaller than what the inverters put out less the AC side: the balance from the
  // inverters to the grid fails by 3 %, and the stored-results check says so with that balance's detail.
  TVarSimul* grid = B.VarSimulByIdent(viE_Grid);
  ASSERT_NE(grid, nullptr);
  grid->SetValMonth(14, grid->GetValMonth(14) / 1.03);
  const tErrorRec broken = back->VerifSimulResults();
  EXPECT_EQ(broken.ErrCode, ewSIM_ResultsIncoherency);
  EXPECT_EQ(broken.EAdvice.rfind("Grid system: inverter to grid losses calculation error", 0), 0u) << broken.EAdvice;
  EXPECT_NE(broken.EAdvice.find("E_GridErr  = 3.0%"), std::string::npos) << broken.EAdvice;
}

// A grid storage that serves the user's load (here self-consumption; the weak grid the same) runs with the variables
// of what the user receives and from where, and with the direct use and the solar part that a variant read back
// holds, whether or not the variant's own self-consumption option is set.
TEST_F(VariantResults, AStorageServingTheUserRunsWithTheUsersVariables) {
  for (tGridStorageStrategy g : {gsSelfConsumption}) {
    SCOPED_TRACE(static_cast<int>(g));
    TVariantCase c(SixDays(0.3));
    TVCalcul& v = *c.Variant;
    v.Systeme->SetBit(kSysBitGridStorage, true);
    v.GridStorage = std::make_unique<TGridStorage>(&v);
    v.GridStorage->Strategy = g;
    v.GridStorage->CheckChargingStrategy();
    v.UserNeeds->LoadType = ltConstant;
    v.UserNeeds->ChargeCte = 0.8;
    std::unique_ptr<TObjPV> b;
    ASSERT_TRUE(ReadObjetPV(pvBattery,
                            std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR", b)
                    .HasNoFatalError());
    b->SetParentObj(v.Systeme.get());
    v.Systeme->Batterie = std::move(b);
    v.Systeme->NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
    v.Systeme->NBattSerie = 1;
    v.Systeme->NBattParall = 4;
    v.GridStorage->PMaxCharge = 2.5;
    v.GridStorage->PMaxDisch = 1.0;
    (void)v.GridStorage->Transfer_To_Controllers();
    const tErrorRec prep = PrepareVariantRun(v, c.Source);
    ASSERT_TRUE(prep.HasNoFatalError()) << prep.EMessage;
    ASSERT_NE(c.Source.Objects.VarList, nullptr);
    const TVarSimulList& L = *c.Source.Objects.VarList;
    for (TVarIdent id : {viE_User, viEFrGrid, viE_Solar, viEDirect})
      EXPECT_TRUE(L.Contains(id)) << VarIdentToStr(id);
    // Run, the variant's own self-consumption option not set (as the storage dialog leaves it): the user receives
    // the constant 0.8 kW of the six days' 144 hours, 115.2 kWh, from the sun or from the grid, and what the
    // inverters put out goes to the grid, to the user or into the battery's losses. It had booked nothing for the
    // user: the energy that left the grid's share vanished from every balance.
    ASSERT_FALSE(v.UsesSelfConsumption());
    const tErrorRec run = c.Simulate();
    ASSERT_EQ(run.ErrCode, eiSIM_SimulDone) << v.ErrorList.DispMessages(27, 5);
    TVarSimulList& R = *v.VarList;
    const double user = KWh(R, viE_User, 14), solar = KWh(R, viE_Solar, 14), fromGrid = KWh(R, viEFrGrid, 14);
    EXPECT_NEAR(user, 0.8 * 144, 0.5);
    EXPECT_NEAR(solar + fromGrid, user, 0.01 * user);
    EXPECT_GT(solar, 0.3 * user);
    const double out = KWh(R, viEOutInv, 14), grid = KWh(R, viE_Grid, 14);
    EXPECT_LT(grid + solar, out + 1e-3 * out);
    EXPECT_GT(grid + solar, 0.85 * out) << "grid " << grid << ", solar " << solar << ", inverters " << out;
    // The storage's own balances close each hour: its charge, discharge, converter losses and the energy behind it
    // are the run's variables (without them each hour failed its check and wrote two entries into the log).
    EXPECT_EQ(v.GridStorage->NBalanceErrors, 0);
    for (TVarIdent id : {viEBatCh, viEBatDis, viEAvailB}) EXPECT_GT(KWh(R, id, 14), 0.0) << VarIdentToStr(id);
  }
}

// A concentrating module on a two-axis tracker, simulated through its variant: it uses the beam and a fifth of the
// diffuse, loses the rest with the albedo, and its stored results pass the five balances as the variant checks
// them (the array's diffuse and focusing losses counted once).
TEST_F(VariantResults, AConcentratorsResultsPassTheBalances) {
  TVariantCase c(SixDays(0.3));
  TVCalcul& v = *c.Variant;
  TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftTrackTwoAxis;
  pc.SetDefaultValues();
  TPVModule& m = *v.MainArray()->SubArray(1)->PVModule;
  m.SetCalculBit(kPVMConcentrating, true);
  m.FracDiffus = 0.2;
  m.FullAcceptAngle = 2 * kDeg;
  m.NullAcceptAngle = 4 * kDeg;
  ASSERT_TRUE(v.MainArray()->IsConcentrating());
  const tErrorRec rec = c.Simulate();
  ASSERT_EQ(rec.ErrCode, eiSIM_SimulDone) << v.ErrorList.DispMessages(27, 5);
  ASSERT_TRUE(v.HasValidResults()) << v.ErrorList.DispMessages(27, 5);
  TVarSimulList& L = *v.VarList;
  const double inc = L.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
  const double dif = L.ValueN(viDifLoss, 14, vaYear, uikWh_m2, 1.0);
  const double eff = L.ValueN(viGlobEff, 14, vaYear, uikWh_m2, 1.0);
  ASSERT_GT(inc, 0.0);
  EXPECT_GT(dif, 0.1 * inc);
  EXPECT_LT(eff, inc - dif + 1e-6);
  const tErrorRec check = v.VerifSimulResults();
  EXPECT_TRUE(check.HasNoErrorOrWarning()) << check.EMessage << "\n" << check.EAdvice;
}

TEST_F(VariantResults, AnAbortOrInitialisationsThatStopTheRunLeaveNoValidResults) {
  // Abort at the first hourly call: one complete hour, 1163.
  {
    TVariantCase c(SixDays(0.3));
    int calls = 0, hours = -1;
    const tErrorRec rec = c.Simulate(
        TDoubleProgressEvent::Make(&calls, nullptr,
                                   [&](double, double, const std::string& aStage, const std::string&) {
                                     if (aStage != T("ExecutesSimulationByHour")) return prsContinue;
                                     return ++calls >= 2 ? prsAbort : prsContinue;
                                   }),
        &hours);
    EXPECT_EQ(rec.ErrCode, efSIM_SimulAborted);
    EXPECT_EQ(hours, 1);
    EXPECT_FALSE(c.Variant->HasValidResults());
    EXPECT_FALSE(c.Variant->isEcoEvalValid());
    EXPECT_EQ(c.Variant->DateFinS.Hour, 23);
  }
  // Meteo data with two variables cannot be simulated: the check blocks them, no hour runs, the variant's list
  // says why and the variant does not claim results.
  {
    TVariantCase c(SixDays(0.3, 2));
    int hours = -1;
    const tErrorRec rec = c.Simulate({}, &hours);
    EXPECT_EQ(rec.ErrCode, eiSIM_SimulDone);
    EXPECT_EQ(hours, 0);
    const TErrorList& errors = c.Variant->ErrorList;
    ASSERT_GE(errors.Count(), 1);
    EXPECT_EQ(errors.GetError(1).ErrCode, efSIM_InvalidMeteo);
    EXPECT_FALSE(c.Variant->HasValidResults());
  }
}

// A value no model takes, set past the readers (as a tool or a dialog's own code may): the run that it makes give
// a result that is no number ends with the error naming that result, never as a successful run. A coefficient of
// Isc of 1e308 mA/°C makes the array's energy not a number, a nameplate power of 1e308 Wp the irradiance sums.
TEST_F(VariantResults, ARunWhoseYearlyResultIsNoNumberEndsWithThatError) {
  const test::TShippedTexts texts;
  const struct {
    const char* What;
    void (*Spoil)(TPVModule&);
  } cases[] = {
      {"muISC 1e308", [](TPVModule& m) { m.MuISC = 1e308; }},
      {"PNom 1e308", [](TPVModule& m) { m.PNom = 1e308; }},
  };
  for (const auto& k : cases) {
    TVariantCase c(SixDays(0.3));
    k.Spoil(*c.Variant->MainArray()->SubArray(1)->PVModule);
    const tErrorRec rec = c.Simulate();
    EXPECT_EQ(rec.ErrCode, efSIM_YearlyNotFinite) << k.What << ": " << rec.EMessage;
    EXPECT_NE(rec.EMessage.find("of the run is"), std::string::npos) << k.What << ": " << rec.EMessage;
    EXPECT_FALSE(c.Variant->ErrorList.HasNoFatalError()) << k.What;
    EXPECT_FALSE(c.Variant->HasValidResults()) << k.What;
  }
  // The same variant as it is: its results are numbers.
  TVariantCase c(SixDays(0.3));
  EXPECT_EQ(c.Simulate().ErrCode, eiSIM_SimulDone);
  EXPECT_TRUE(c.Variant->HasValidResults());
}

int CountOf(const TErrorList& aList, TErrorCode aCode) {
  return static_cast<int>(std::count_if(aList.Items().begin(), aList.Items().end(), [aCode](const tErrorRec& r) {
    return r.ErrCode == aCode && r.DateVal == kDefaultDate;
  }));
}

// A component whose reading found something and let it pass (a module's current coefficient of 30 mA/°C, above
// 0.2 % of its Isc) is used by the run, which tells it: one line naming the file, once for the two sub-arrays
// that use the same file, among the notices as a warning. The shipped module tells nothing.
TEST_F(VariantResults, TheRunTellsTheWarningsOfTheComponentsItReads) {
  const test::TShippedTexts texts;
  const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  std::string text;
  {
    std::ifstream in(demo, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = text.find("muISC=");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find('\r', at) - at, "muISC=30");
  test::TTempFolder dir;
  std::ofstream(dir.File("Tarvik_TarvikDemo400M.pan"), std::ios::binary) << text;
  for (const bool spoilt : {true, false}) {
    TVariantCase c(SixDays(0.3));
    TMainArray& a = *c.Variant->MainArray();
    if (spoilt) {
      ASSERT_EQ(a.SubArray(1)->PVModule->ReadObjet(dir.File("Tarvik_TarvikDemo400M.pan")), 0);
      ASSERT_EQ(a.SubArray(1)->PVModule->LastReadError.ErrCode, ewPAN_muISC_TooHigh);
    }
    auto second = std::make_unique<TSubArray>(&a);
    second->CopyInst(*a.SubArray(1));
    if (spoilt) {
      ASSERT_EQ(second->PVModule->ReadObjet(dir.File("Tarvik_TarvikDemo400M.pan")), 0);
    }
    a.AddSubArray(std::move(second));
    ASSERT_EQ(a.NSubArrays(), 2);
    ASSERT_TRUE(PrepareVariantRun(*c.Variant, c.Source).HasNoFatalError());
    if (!spoilt) {
      EXPECT_TRUE(c.Source.ComponentWarnings.empty()) << c.Source.ComponentWarnings.front();
      continue;
    }
    ASSERT_EQ(c.Source.ComponentWarnings.size(), 1u);
    const std::string& w = c.Source.ComponentWarnings.front();
    EXPECT_TRUE(w.starts_with("Tarvik_TarvikDemo400M.pan: ")) << w;
    EXPECT_NE(w.find(GetErrorMessage(ewPAN_muISC_TooHigh).substr(0, 10)), std::string::npos) << w;
    EXPECT_EQ(std::count(c.Source.Notices.begin(), c.Source.Notices.end(), "warning: " + w), 1);
  }
}

// The array-voltage histogram is centred on the maximum-power voltage of the sub-array the user selected: a second
// sub-array of 10 modules in series (the first has 13) brings the centre down by about 3/13.
TEST_F(VariantResults, TheVoltageHistogramCentresOnTheSelectedSubArray) {
  std::vector<double> centres;
  for (const int32_t selected : {1, 2}) {
    TVariantCase c(SixDays(0.3));
    TMainArray& a = *c.Variant->MainArray();
    auto second = std::make_unique<TSubArray>(&a);
    second->CopyInst(*a.SubArray(1));
    second->NModSerie = 10;
    a.AddSubArray(std::move(second));
    a.SelectSubArray(selected);
    ASSERT_EQ(a.NoSubArrayEff(), selected);
    ASSERT_TRUE(PrepareVariantRun(*c.Variant, c.Source).HasNoFatalError());
    TSimulPlotSet plots;
    c.Source.Objects.Plots = &plots;
    c.Source.Objects.PlotsParent = c.Variant.get();
    TVariantRun run(c.Source.Objects);
    TSimulation sim(run);
    ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
    const TSimulPlot* histo = nullptr;
    for (int n = 1; n <= plots.Count(); ++n)
      if (plots.SimulPlot(n)->VarX == viUArray && plots.SimulPlot(n)->Histo) histo = plots.SimulPlot(n);
    ASSERT_NE(histo, nullptr);
    centres.push_back(histo->Histo->XInf + histo->Histo->NCan * histo->Histo->XPas / 2);
  }
  EXPECT_NEAR(centres[1] / centres[0], 10.0 / 13.0, 0.02) << centres[0] << " " << centres[1];
}

// A plot that cannot take an hour's values (here: its room taken away after the second hour) ends the run with its
// error at that hour: the run is not told successful and the variant claims no results.
TEST_F(VariantResults, APlotThatCannotTakeTheHourEndsTheRunWithItsError) {
  TVariantCase c(SixDays(0.3));
  ASSERT_TRUE(PrepareVariantRun(*c.Variant, c.Source).HasNoFatalError());
  TSimulPlotSet plots;
  c.Source.Objects.Plots = &plots;
  c.Source.Objects.PlotsParent = c.Variant.get();
  TVariantRun run(c.Source.Objects);
  test::THourlyRecordingRun watched(run, [&](TVarSimulList&) {
    for (int n = 1; n <= plots.Count(); ++n)
      if (plots.SimulPlot(n)->PlotType == tPlotType::ptScatter && plots.SimulPlot(n)->VarAccP == vaHour)
        plots.SimulPlot(n)->NValRes = std::min<int16_t>(plots.SimulPlot(n)->NValRes, 2);
  });
  TSimulation sim(watched);
  const tErrorRec rec = sim.ExecSimulation();
  EXPECT_EQ(rec.ErrCode, efSIM_InitSimulData) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find("more values than reserved"), std::string::npos) << rec.EMessage;
  EXPECT_EQ(sim.HoursSimulated(), 3);
  // Listed once, dated at the hour that failed.
  const auto& items = c.Variant->ErrorList.Items();
  const auto listed = std::find_if(items.begin(), items.end(),
                                   [](const tErrorRec& r) { return r.ErrCode == efSIM_InitSimulData; });
  ASSERT_NE(listed, items.end());
  EXPECT_EQ(listed->DateVal.Hour, 2);
  EXPECT_EQ(std::count_if(items.begin(), items.end(),
                          [](const tErrorRec& r) { return r.ErrCode == efSIM_InitSimulData; }),
            1);
  EXPECT_FALSE(c.Variant->HasValidResults());
}

// The run checks the system and the losses itself before its first hour, whatever its caller checked: an
// orientation that no sub-array uses, set after the caller's check, is refused (no hour, the check's code listed
// once); a wiring loss above 8 % at standard conditions is listed once as a warning and the run goes on.
TEST_F(VariantResults, TheRunChecksTheSystemAndTheLossesBeforeItsFirstHour) {
  {
    TVariantCase c(SixDays(0.3));
    ASSERT_TRUE(PrepareVariantRun(*c.Variant, c.Source).HasNoFatalError());
    c.Variant->fLegacyEnIncidente->PlanCapteurs->NOrient = 2;
    TVariantRun run(c.Source.Objects);
    TSimulation sim(run);
    EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
    EXPECT_EQ(sim.HoursSimulated(), 0);
    EXPECT_EQ(CountOf(c.Variant->ErrorList, efSYR_OrientWithoutSubArray), 1)
        << c.Variant->ErrorList.DispMessages(27, 5);
    EXPECT_FALSE(c.Variant->HasValidResults());
  }
  {
    TVariantCase c(SixDays(0.3));
    // A loss of 9 % typed as the user does (no longer the default, which the run would take back to 1.5 %).
    c.Variant->MainArray()->SubArray(1)->SetWiringLossPC(9.0);
    int hours = -1;
    EXPECT_EQ(c.Simulate({}, &hours).ErrCode, eiSIM_SimulDone);
    EXPECT_EQ(hours, 6 * 24);
    EXPECT_EQ(CountOf(c.Variant->ErrorList, ewLSS_RwiringSlightlyHigh), 1) << c.Variant->ErrorList.DispMessages(27, 5);
    EXPECT_TRUE(c.Variant->HasValidResults());
  }
}

// A period of unavailability drawn, as the losses dialog draws them, in the generic year 1990 meets the hours of
// meteo data of 2023: the run moves it into the simulated year and books the inverters' output of its hours (10:00
// to 12:00, both ends) as unavailability loss, which the grid does not get.
TEST_F(VariantResults, UnavailabilityDrawnIn1990IsBookedWithMeteoOfAnotherYear) {
  TVariantCase c(SixDays(0.3));
  TSysteme& sys = *c.Variant->Systeme;
  sys.SetBit(kSysBitUnavail, true);
  sys.UnavTotDuration = 3.0 / 24.0;
  sys.UnavNbPeriods = 1;
  sys.UnavDuration[1] = 2;
  sys.UnavBegDateTime[1] = TDate{90, 6, 29, 10, 0, 0};
  ASSERT_EQ(c.Simulate().ErrCode, eiSIM_SimulDone) << c.Variant->ErrorList.DispMessages(27, 5);
  EXPECT_EQ(sys.UnavBegDateTime[1], (TDate{23, 6, 29, 10, 0, 0}));
  TVarSimulList& L = *c.Variant->VarList;
  ASSERT_TRUE(L.Contains(viUnavLss));
  const double lost = KWh(L, viUnavLss, 14), out = KWh(L, viEOutInv, 14);
  // Three of the 78 hours of sun (13 a day over six days), near noon.
  EXPECT_GT(lost, 0.025 * out);
  EXPECT_LT(lost, 0.07 * out);
  EXPECT_NEAR(GridIdentityGap(L, 14), 0.0, 1e-3 * out);
}

// 500 W/m2 without diffuse in the first and last hours of the day, with the sun some 8 degrees high (3.6 kW/m2 of
// normal beam), ask for more than the atmosphere lets through (0.85 x 1367 W/m2): each such hour is listed with its
// date, and their count is summarised once, before them.
TEST_F(VariantResults, FrequentHourlyWarningsAreSummarisedBeforeTheDatedOnes) {
  TVariantCase c(SixDays(0.0, 4, true));
  ASSERT_EQ(c.Simulate().ErrCode, eiSIM_SimulDone);
  const std::vector<tErrorRec>& items = c.Variant->ErrorList.Items();
  const auto firstDated =
      std::find_if(items.begin(), items.end(), [](const tErrorRec& r) { return r.DateVal != kDefaultDate; });
  const long dated = std::count_if(items.begin(), items.end(), [](const tErrorRec& r) {
    return r.DateVal != kDefaultDate && r.ErrCode == ewSIM_NormalBeamHigh;
  });
  ASSERT_GT(dated, 5);
  const auto summary = std::find_if(items.begin(), items.end(),
                                    [](const tErrorRec& r) { return r.ErrCode == ewSIM_NormalBeamHighWrn; });
  ASSERT_NE(summary, items.end());
  EXPECT_LT(summary, firstDated);
  EXPECT_EQ(summary->IValue, 1);
  EXPECT_EQ(summary->EMessage, GetErrorMessage(ewSIM_NormalBeamHighWrn, {}, std::to_string(dated)));
  EXPECT_EQ(c.Variant->NSimErrorList->NOccurences(ewSIM_NormalBeamHigh), dated);
}

// The whole run's fraction goes from 0 through the diffuse integrals (a tenth of the run), the needs' load profile
// and the hours to 1, never back.
TEST_F(VariantResults, ProgressOfTheWholeRunNeverGoesBackAndReachesTheEnd) {
  TVariantCase c(SixDays(0.3));
  struct TCall {
    std::string Stage;
    double Run;
  };
  std::vector<TCall> calls;
  ASSERT_EQ(c.Simulate(TDoubleProgressEvent::Make(&calls, nullptr,
                                                  [&](double, double f2, const std::string& aStage, const std::string&) {
                                                    calls.push_back({aStage, f2});
                                                    return prsContinue;
                                                  }))
                .ErrCode,
            eiSIM_SimulDone);
  ASSERT_FALSE(calls.empty());
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_GE(calls[i].Run, calls[i - 1].Run) << i;
  EXPECT_DOUBLE_EQ(calls.front().Run, 0.0);
  EXPECT_DOUBLE_EQ(calls.back().Run, 1.0);
  std::vector<std::string> stages;
  for (const TCall& k : calls)
    if (!k.Stage.empty() && (stages.empty() || stages.back() != k.Stage)) stages.push_back(k.Stage);
  const std::vector<std::string> want = {T("SimulationInit"), T("ComputesDiffuseIntegrals"), T("ReadLoadProfile"),
                                         T("SimulationInit"), T("ExecutesSimulationByHour")};
  EXPECT_EQ(stages, want);
  // The hours start where the integrals left the run: at its first tenth.
  const auto hours = std::find_if(calls.begin(), calls.end(),
                                  [](const TCall& k) { return k.Stage == T("ExecutesSimulationByHour"); });
  ASSERT_NE(hours, calls.end());
  EXPECT_DOUBLE_EQ(hours->Run, 0.1);
}

// Each way a run through SimulateVariant can end, on the six days: how it is told, the hours it ran, and the
// results the variant holds after it. Cases with a former good run ask to keep its results.
TEST_F(VariantResults, SimulateVariantTellsHowTheRunEndedAndKeepsTheFormerResultsWhenAsked) {
  struct TCase {
    const char* Name;
    int MeteoVariables;    // 2: meteo data the run's check blocks
    bool FormerRun;        // a good run first, whose results are to be kept
    bool NoMeteo;          // the project's meteo data taken away after the former run
    int AbortAtHourCall;   // 0: never
    bool PrepareOnly;
    bool StopBeforeHours;
    tVariantRunEnd End;
    int Hours;
    bool ValidResults;
  };
  const TCase cases[] = {
      {"a plain run", 4, false, false, 0, false, false, tVariantRunEnd::Simulated, 6 * 24, true},
      {"a second run over a good one", 4, true, false, 0, false, false, tVariantRunEnd::Simulated, 6 * 24, true},
      {"aborted at the second hourly call", 4, true, false, 2, false, false, tVariantRunEnd::Aborted, 1, true},
      {"aborted without former results", 4, false, false, 2, false, false, tVariantRunEnd::Aborted, 1, false},
      {"no meteo data", 4, true, true, 0, false, false, tVariantRunEnd::NotPrepared, 0, true},
      {"meteo data the check blocks", 2, false, false, 0, false, false, tVariantRunEnd::NotSimulated, 0, false},
      {"prepared only", 4, true, false, 0, true, false, tVariantRunEnd::Stopped, 0, true},
      {"stopped by its caller", 4, true, false, 0, false, true, tVariantRunEnd::Stopped, 0, true},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TVariantCase c(SixDays(0.3, k.MeteoVariables));
    TVCalcul& v = *c.Variant;
    const TVarSimulList* former = nullptr;
    if (k.FormerRun) {
      TVariantRunSource first;
      ASSERT_TRUE(SimulateVariant(v, first, {}).Simulated()) << v.ErrorList.DispMessages(27, 5);
      former = v.VarList.get();
    }
    if (k.NoMeteo) {
      c.Project->MeteoPrj.reset();
      c.Project->NomFMeteo.clear();
    }
    TVariantRunOptions options;
    options.KeepFormerResults = k.FormerRun;
    options.FormerResultsValid = k.FormerRun;
    options.PrepareOnly = k.PrepareOnly;
    int beforeHours = 0;
    if (k.StopBeforeHours) options.BeforeHours = [&](TVariantRunSource&) { return ++beforeHours == 0; };
    int hourCalls = 0;
    double last = -1;
    options.Progress = TDoubleProgressEvent::Make(
        &hourCalls, nullptr, [&](double, double aRun, const std::string& aStage, const std::string&) {
          last = aRun;
          if (aStage != T("ExecutesSimulationByHour")) return prsContinue;
          return ++hourCalls == k.AbortAtHourCall ? prsAbort : prsContinue;
        });
    const TVariantRunOutcome run = SimulateVariant(v, c.Source, options);
    EXPECT_EQ(run.End, k.End);
    EXPECT_EQ(run.Simulated(), k.End == tVariantRunEnd::Simulated);
    EXPECT_EQ(run.HoursSimulated, k.Hours);
    EXPECT_EQ(v.HasValidResults(), k.ValidResults);
    EXPECT_EQ(beforeHours, k.StopBeforeHours ? 1 : 0);
    switch (k.End) {
      case tVariantRunEnd::NotPrepared:
        EXPECT_TRUE(run.Prepared.HasFatalError());
        EXPECT_EQ(run.Run, nullptr);
        break;
      case tVariantRunEnd::Stopped:
        EXPECT_TRUE(run.Prepared.HasNoFatalError()) << run.Prepared.EMessage;
        EXPECT_EQ(run.Run, nullptr);
        EXPECT_EQ(hourCalls, 0);
        break;
      case tVariantRunEnd::Aborted:
        EXPECT_EQ(run.Finished.ErrCode, efSIM_SimulAborted);
        EXPECT_EQ(hourCalls, k.AbortAtHourCall);
        break;
      case tVariantRunEnd::NotSimulated:
        ASSERT_NE(run.Errors, nullptr);
        EXPECT_EQ(run.Errors, &v.ErrorList);
        EXPECT_FALSE(run.Errors->HasNoFatalError());
        break;
      case tVariantRunEnd::Simulated:
        // The run's results are the variant's own list, kept in the caller's source, and its progress reached the
        // end.
        EXPECT_EQ(run.Finished.ErrCode, eiSIM_SimulDone);
        EXPECT_EQ(c.Source.Objects.VarList, v.VarList.get());
        EXPECT_DOUBLE_EQ(last, 1.0);
        EXPECT_GT(KWh(*v.VarList, viE_Grid, 14), 6 * 30.0);
        break;
    }
    // A run that does not simulate gives the former results back, the very list the good run left.
    if (former != nullptr) {
      if (k.End == tVariantRunEnd::Simulated) {
        EXPECT_NE(v.VarList.get(), former);
      } else {
        EXPECT_EQ(v.VarList.get(), former);
      }
    }
  }
}

}  // namespace
}  // namespace tarvik
