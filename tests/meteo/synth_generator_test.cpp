#include "meteo/synth_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/outside_generator.h"
#include "util/core/runtime_env.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "common/temp_folder.h"

namespace tarvik {
namespace {

const std::string kDataRO = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";

const TMarkovKtLibrary& Library() {
  static TMarkovKtLibrary lib;
  if (!lib.IsLoaded()) {
    EXPECT_TRUE(lib.LoadFromFile(kDataRO + "MarkovKt.csv").IsEmpty());
  }
  return lib;
}

class SynthGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReadGeoSiteFile(kDataRO + "Demo/Sites/Greensboro_USA.SIT", site).HasNoFatalError());
    ASSERT_TRUE(site.IsValid());
  }
  // A generator on its own copy of the site, with the test library and a fixed seed.
  std::unique_ptr<TGenerSynthe> MakeGenerator(uint64_t seed) {
    auto g = std::make_unique<TGenerSynthe>();
    g->InitInst(&site);
    g->SetMarkovLibrary(&Library());
    g->SetRandomSeed(seed);
    return g;
  }
  TGeoSite site;
};

int FirstHourOfMonth(int month) {
  int h = 0;
  for (int m = 1; m < month; ++m) h += SynthMonthDays(m) * 24;
  return h;
}

double MonthSum(const std::array<float, kSynthHours>& v, int month) {
  const int first = FirstHourOfMonth(month);
  double s = 0;
  for (int i = first; i < first + SynthMonthDays(month) * 24; ++i) s += v[i];
  return s;
}

TEST_F(SynthGeneratorTest, RenormalisedYearMatchesTheSiteMonthlyValues) {
  auto g = MakeGenerator(12345);
  ASSERT_TRUE(g->GenerFichierAnnuel(7));
  const TSynthHourlyYear& y = g->Year();
  for (int m = 1; m <= 12; ++m) {
    // Hourly irradiances are whole W/m2: the month can only miss by the rounding of its sunlit hours.
    EXPECT_NEAR(MonthSum(y.GlobHor, m), site.GlobalM[m], 0.1) << "month " << m;
    EXPECT_NEAR(MonthSum(y.TAmb, m) / (SynthMonthDays(m) * 24), site.TempM[m], 0.006) << "month " << m;
    // The diffuse is scaled to the site's monthly diffuse.
    EXPECT_NEAR(MonthSum(y.DiffHor, m), site.DiffusM[m], 0.01 * site.DiffusM[m]) << "month " << m;
  }
  for (int i = 0; i < kSynthHours; ++i) {
    ASSERT_GE(y.GlobHor[i], 0.0f);
    ASSERT_LE(y.DiffHor[i], y.GlobHor[i] + 1e-6f);
  }
}

TEST_F(SynthGeneratorTest, OneSeedGivesOneYearOtherSeedsAnother) {
  auto a = MakeGenerator(7), b = MakeGenerator(7), c = MakeGenerator(8);
  ASSERT_TRUE(a->GenerFichierAnnuel(7));
  ASSERT_TRUE(b->GenerFichierAnnuel(7));
  ASSERT_TRUE(c->GenerFichierAnnuel(7));
  EXPECT_EQ(a->Year().GlobHor, b->Year().GlobHor);
  EXPECT_EQ(a->Year().TAmb, b->Year().TAmb);
  EXPECT_NE(a->Year().GlobHor, c->Year().GlobHor);
  EXPECT_NE(a->Year().TAmb, c->Year().TAmb);
  // The same generator run twice with its seed repeats itself too.
  const auto first = a->Year().GlobHor;
  ASSERT_TRUE(a->GenerFichierAnnuel(7));
  EXPECT_EQ(first, a->Year().GlobHor);
}

TEST_F(SynthGeneratorTest, DailySeriesMeanIsNearTheMonthlyIndex) {
  auto g = MakeGenerator(99);
  TGenerSynthe::CalculExtraTerrMensuels(*g->Site());
  std::vector<double> kt(31);
  int near = 0;
  for (uint8_t m = 1; m <= 12; ++m) {
    const double target = site.GlobalM[m] / g->Site()->ExtraterrM[m];
    g->GenerKTJours(1, m, m == 1 ? 0.5 : 0.0, target, kt);
    const int n = SynthMonthDays(m);
    const double mean = std::accumulate(kt.begin(), kt.begin() + n, 0.0) / n;
    // The series is kept once its integer mean (thousandths) is within 15 thousandths.
    if (std::fabs(mean - target) <= 0.0165) ++near;
    EXPECT_NEAR(mean, target, 0.03) << "month " << int(m);
    for (int d = 0; d < n; ++d) {
      EXPECT_GT(kt[d], 0.0);
      EXPECT_LT(kt[d], 0.9);
    }
  }
  EXPECT_GE(near, 11);
}

// Loads a library in which every row leads with certainty to one next state, nextState(class, state).
template <class F>
bool LoadCertainLibrary(TMarkovKtLibrary& lib, F nextState) {
  const test::TTempFolder tmp;
  const auto path = tmp.Path() / "markov_certain.csv";
  {
    std::ofstream out(path);
    out << "class;state;K1;K2;K3;K4;K5;K6;K7;K8;K9;K10\n";
    for (int c = 1; c <= 10; ++c)
      for (int j = 1; j <= 10; ++j) {
        out << c << ";" << j;
        for (int k = 1; k <= 10; ++k) out << ";" << (k == nextState(c, j) ? 1000 : 0);
        out << "\n";
      }
  }
  return lib.LoadFromFile(path.string()).IsEmpty();
}

// A library in which every class sends each day to the state equal to its class number: the daily values then fall
// in that tenth of the class's range, which shows the class chosen for a monthly index.
TEST_F(SynthGeneratorTest, MonthlyIndexSelectsItsClass) {
  TMarkovKtLibrary lib;
  ASSERT_TRUE(LoadCertainLibrary(lib, [](int c, int) { return c; }));
  auto g = MakeGenerator(3);
  g->SetMarkovLibrary(&lib);
  std::vector<double> kt(31);
  struct Case {
    double monthly;
    int ikt;
  };
  for (const Case& c : {Case{0.20, 1}, Case{0.31, 2}, Case{0.52, 6}, Case{0.75, 10}}) {
    g->GenerKTJours(1, 6, 0.5, c.monthly, kt);
    const int kMin = KtMinF(c.ikt), D = (KtMaxF(c.ikt) - kMin + 5) / 10;
    for (int d = 0; d < 30; ++d) {
      EXPECT_GE(kt[d] * 1000 + 1e-9, kMin + (c.ikt - 1) * D) << c.monthly;
      EXPECT_LE(kt[d] * 1000 - 1e-9, kMin + c.ikt * D) << c.monthly;
    }
  }
}

// A library in which state j always leads to state j + 1 (10 back to 1): each day's value must then fall in the band
// that follows the band of the day before, which shows that the row is the previous day's state.
TEST_F(SynthGeneratorTest, NextDayFollowsTheRowOfThePreviousDaysState) {
  TMarkovKtLibrary lib;
  ASSERT_TRUE(LoadCertainLibrary(lib, [](int, int j) { return j % 10 + 1; }));
  auto g = MakeGenerator(11);
  g->SetMarkovLibrary(&lib);
  std::vector<double> kt(31);
  g->GenerKTJours(1, 6, 0.5, 0.52, kt);
  const int ikt = 6, kMin = KtMinF(ikt), D = (KtMaxF(ikt) - kMin + 5) / 10;
  for (int d = 0; d + 1 < 30; ++d) {
    const int previous = static_cast<int>(std::lround(kt[d] * 1000));
    const int state = std::clamp((previous - kMin) / D + 1, 1, 10);
    const int next = state % 10 + 1;
    const double k = kt[d + 1] * 1000;
    EXPECT_GE(k + 1e-9, kMin + (next - 1) * D) << "day " << d + 2;
    EXPECT_LE(k - 1e-9, kMin + next * D) << "day " << d + 2;
  }
}

TEST_F(SynthGeneratorTest, MonthWithoutIrradiationGivesZeroDays) {
  auto g = MakeGenerator(1);
  std::vector<double> kt(31, 9.0);
  g->GenerKTJours(1, 3, 0.5, 0.01, kt);
  for (int d = 0; d < 31; ++d) EXPECT_EQ(kt[d], 0.0);
}

TEST_F(SynthGeneratorTest, ScaledHoursAddUpToTheDailyIrradiation) {
  auto g = MakeGenerator(5);
  std::array<double, 24> h{};
  for (const double daily : {3.0, 12.5, 25.0}) {
    // Bits: 0 daily irradiation given, 3 hourly irradiation out, 4 scaled to the day.
    g->GenerKTHeuresJ(1 | 8 | 16, MakeTDate(90, 6, 15, 0, 0, 0), daily, std::span<double>(h));
    EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), daily, 1e-9);
  }
  g->GenerKTHeuresJ(1 | 8 | 16, MakeTDate(90, 6, 15, 0, 0, 0), 0.005, std::span<double>(h));
  EXPECT_EQ(std::accumulate(h.begin(), h.end(), 0.0), 0.0);
}

TEST_F(SynthGeneratorTest, HourlyIndicesStayWithinTheirEnvelope) {
  auto g = MakeGenerator(11);
  std::array<int16_t, 24> kt{};
  for (int day = 1; day <= 28; ++day) {
    const TDate date = MakeTDate(90, 2, day, 0, 0, 0);
    g->GenerKTHeuresJ(2, date, 0.3 + 0.02 * day, std::span<int16_t>(kt));
    TSunGeom sun(site, date, site.HLeg);
    for (int hour = 0; hour < 24; ++hour) {
      sun.SetDateHour(1990, 2, day, hour + 0.5);
      if (sun.SinHSol < 0.01745329) {
        EXPECT_EQ(kt[hour], 0) << day << " " << hour;
        EXPECT_EQ(g->GlobalH[day][hour], 0);
        continue;
      }
      const double ktMax = 0.88 * std::cos(3.14159265358979 * (hour - 11.5) / 30.0);
      EXPECT_LE(kt[hour], std::lrint(1000 * ktMax)) << day << " " << hour;
      EXPECT_GE(kt[hour], 40) << day << " " << hour;
      EXPECT_EQ(g->KTHourH[day][hour], kt[hour]);
    }
  }
}

// No irradiation: a straight line from the previous temperature to the base in six hours, then flat; the base
// (24 x 15 - 2.5 x 10) / 21.5 makes the day's mean exactly 15.
TEST(SynthTemperatureDay, NoIrradiationIsARampThenFlat) {
  TGenerSynthe g;
  std::array<double, 24> glob{}, t{};
  g.GenerTemperJ(0, MakeTDate(90, 1, 1, 0, 0, 0), 10.0, 15.0, glob, t);
  const double tb = 335.0 / 21.5;
  for (int i = 1; i <= 24; ++i) EXPECT_NEAR(t[i - 1], i < 6 ? 10.0 + i * (tb - 10.0) / 6.0 : tb, 1e-12) << i;
  EXPECT_NEAR(std::accumulate(t.begin(), t.end(), 0.0) / 24.0, 15.0, 1e-12);
  // With sun the mean is kept as well: the rise of each hour is paid by a lower base.
  for (int h = 8; h < 17; ++h) glob[h] = 2.0;
  g.GenerTemperJ(0, MakeTDate(90, 1, 1, 0, 0, 0), 10.0, 15.0, glob, t);
  EXPECT_NEAR(std::accumulate(t.begin(), t.end(), 0.0) / 24.0, 15.0, 1e-12);
  // Hour 12 follows the sunny hour 9 (three hours' lag), hour 8 the dark hour 5.
  EXPECT_NEAR(t[12] - t[8], 20.0 * 2.0 / 3.6, 1e-12);
}

TEST_F(SynthGeneratorTest, MonthlyTemperatureMeanIsTheTarget) {
  auto g = MakeGenerator(21);
  TGenerSynthe::CalculExtraTerrMensuels(*g->Site());
  g->KTJours.assign(31, 0.5);
  for (uint8_t m : {1, 7}) {
    g->GenerKTHeuresM(m);
    g->GenerTemper(m, m == 1 ? 2.0 : 0.0, site.TempM[m]);
    EXPECT_NEAR(g->TemperMois(m), site.TempM[m], 0.005) << int(m);
  }
}

TEST_F(SynthGeneratorTest, MonthlyTemperatureOptionIsDeterministic) {
  auto a = MakeGenerator(1), b = MakeGenerator(2);
  for (auto* g : {a.get(), b.get()}) {
    TGenerSynthe::CalculExtraTerrMensuels(*g->Site());
    g->TAmbMonthly = true;
    g->KTJours.assign(31, 0.45);
  }
  a->GenerKTHeuresM(4);
  b->GlobalH = a->GlobalH;
  a->GenerTemper(4, 0.0, 14.7);
  b->GenerTemper(4, 0.0, 14.7);
  EXPECT_EQ(a->TemperH, b->TemperH);
  EXPECT_NEAR(a->TemperMois(4), 14.7, 0.005);
}

TEST_F(SynthGeneratorTest, NormalisationScalesGlobalAndShiftsTemperature) {
  auto g = MakeGenerator(1);
  for (int d = 1; d <= 30; ++d)
    for (int h = 0; h < 24; ++h) {
      g->GlobalH[d][h] = (h >= 8 && h < 16) ? 500 : 0;
      g->TemperH[d][h] = 1000;
    }
  // 30 days x 8 h x 500 W/m2 = 432 MJ/m2; the site wants 584.28 and 14.7 C in April.
  const double f = g->NormaliseMois(4);
  EXPECT_NEAR(f, 584.28 / 432.0, 1e-12);
  EXPECT_EQ(g->GlobalH[1][8], std::lrint(500 * 584.28 / 432.0));
  EXPECT_NEAR(g->TemperMois(4), 14.7, 1e-9);
}

TEST_F(SynthGeneratorTest, DiffuseAdjustmentReachesTheMonthlyDiffuse) {
  auto g = MakeGenerator(4);
  TGenerSynthe::CalculExtraTerrMensuels(*g->Site());
  g->KTJours.assign(31, 0.5);
  g->GenerKTHeuresM(5);
  const double f = g->AjusteDiffusMois(5);
  EXPECT_NEAR(g->CalculDiffusMensuel(f), site.DiffusM[5], 0.01);
  double sum = 0;
  for (int d = 1; d <= 31; ++d)
    for (int h = 0; h < 24; ++h) sum += g->DiffusH[d][h] * kConvWMJ;
  EXPECT_NEAR(sum, site.DiffusM[5], 0.2);
}

TEST_F(SynthGeneratorTest, PolarNightMonthsAreLeftUntouched) {
  site.Latitude = 80.0 * kDegToRad;
  auto g = MakeGenerator(6);
  std::array<double, 13> monthly{};
  for (int m = 1; m <= 12; ++m) monthly[m] = 100.0;
  std::vector<double> daily(400, -1.0);
  g->GenereKTJoursAn(monthly, daily);
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(daily[d], -1.0) << "January " << d;
  for (int d = 335; d <= 365; ++d) EXPECT_EQ(daily[d], -1.0) << "December " << d;
  // June keeps its day-of-year positions 152..181.
  for (int d = 152; d <= 181; ++d) EXPECT_GT(daily[d], 0.0) << d;
  EXPECT_EQ(daily[0], -1.0);
}

TEST(SynthGeneratorNoSite, RefusesWithoutAValidSite) {
  TGenerSynthe g;
  EXPECT_FALSE(g.GenerFichierAnnuel(7));
  TGeoSite empty;
  g.InitInst(&empty);
  EXPECT_FALSE(g.GenerFichierAnnuel(7));
}

// ---- The generated year in a meteo object

class SynthMeteoTest : public SynthGeneratorTest {};

double HourlySum(TVarSimul& v, int firstHour, int nHours) {
  double s = 0;
  for (int n = firstHour; n < firstHour + nHours; ++n) s += v.ValueN(n, vaHour);
  return s;
}

TEST_F(SynthMeteoTest, YearIsWrittenIntoTheMeteoObject) {
  auto g = MakeGenerator(31);
  std::unique_ptr<TMeteo> meteo = CreateSynthMeteo(*g);
  EXPECT_EQ(meteo->SiteM, "Greensboro");
  EXPECT_EQ(meteo->SourceM, "Demo values");
  EXPECT_EQ(meteo->MNRandomSeed, 1);
  ASSERT_TRUE(GenerFichierAnnuelMeteo(*g, *meteo, 7));
  EXPECT_EQ(meteo->DateDebF, MakeTDate(90, 1, 1, 0, 0, 0));
  EXPECT_EQ(meteo->DateFinF, MakeTDate(90, 12, 31, 23, 0, 0));
  EXPECT_TRUE(meteo->isSynthetic());
  EXPECT_TRUE(meteo->isGlobHorMeasured());
  EXPECT_TRUE(meteo->isTAmbDefined());
  EXPECT_TRUE(meteo->isRenormSynth());
  ASSERT_TRUE(meteo->VarMeteo);
  TVarSimul* gh = meteo->VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* ta = meteo->VarMeteo->VarSimulByIdent(viT_Amb);
  ASSERT_TRUE(gh && ta && meteo->VarMeteo->VarSimulByIdent(viDiffHor));
  EXPECT_EQ(gh->NValHor, 8760);
  EXPECT_NEAR(HourlySum(*gh, 1, 744), site.GlobalM[1], 0.1);                  // January
  EXPECT_NEAR(HourlySum(*gh, 8760 - 743, 744), site.GlobalM[12], 0.1);       // December
  EXPECT_NEAR(HourlySum(*ta, 1 + 24 * 181, 24 * 31) / (24 * 31), site.TempM[7], 0.01);  // July
  // The same hours as the plain year.
  EXPECT_NEAR(gh->ValueN(4000, vaHour), g->Year().GlobHor[3999], 1e-3);
  EXPECT_TRUE(meteo->IsGenerSyntheFromTARVIK());
}

TEST_F(SynthMeteoTest, OwnGeneratorIsUsedAndTheWarningShownOncePerThread) {
  ThreadGlobalVars().MNNetSynthGenWarningDisplayed = false;
  TMeteo meteo;
  const tErrorRec rec = meteo.GenerValSynthe(&site, tRegionType::rtOpen);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_TRUE(ThreadGlobalVars().MNNetSynthGenWarningDisplayed);
  ASSERT_TRUE(meteo.VarMeteo);
  EXPECT_EQ(meteo.VarMeteo->VarSimulByIdent(viGlobHor)->NValHor, 8760);
  EXPECT_EQ(meteo.SiteM, "Greensboro");
}

TEST_F(SynthMeteoTest, SiteWithoutMonthlyValuesIsRefused) {
  TGeoSite bare;
  bare.SiteName = "Nowhere";
  bare.Latitude = 0.5;
  bare.Longitude = 0.1;
  TMeteo meteo;
  EXPECT_TRUE(meteo.GenerValSynthe(&bare, tRegionType::rtOpen).HasErrorOrWarning());
}

// A site whose monthly values pass but which the own generator cannot place (no longitude): the failure comes
// back as an error, never as an empty record over a meteo without hours.
TEST_F(SynthMeteoTest, OwnGeneratorFailureIsAnError) {
  TGeoSite unplaced;
  unplaced.CopyInst(site);
  unplaced.Longitude = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(unplaced.VerifMonthlyValues((1 << 8) | (1 << 10) | (1 << 16) | (1 << 18)).HasNoErrorOrWarning());
  TMeteo meteo;
  EXPECT_TRUE(meteo.GenerValSynthe(&unplaced, tRegionType::rtOpen).HasFatalError());
}

TEST_F(SynthMeteoTest, ExecuteGenerationWritesAndNeverReplacesWithoutYes) {
  const test::TTempFolder tmp;
  const auto& dir = tmp.Path();
  auto g = MakeGenerator(8);
  g->NomF = "Greensboro_Synth.MET";
  g->CheminS = dir.string() + "/";
  TMeteo meteo;
  // The busy cursor shows while the year is made and written.
  class TCursorBridge : public THeadlessUiBridge {
   public:
    void SetBusyCursor(bool aBusy) override { Calls.push_back(aBusy); }
    std::vector<bool> Calls;
  } bridge;
  SetUiBridge(&bridge);
  MarkMainThread();
  EXPECT_EQ(ExecuteGenerationWithDefaultSettings(*g, meteo), 6);
  SetUiBridge(nullptr);
  EXPECT_EQ(bridge.Calls, (std::vector<bool>{true, false}));
  ASSERT_TRUE(std::filesystem::exists(dir / "Greensboro_Synth.MET"));
  ASSERT_TRUE(meteo.VarMeteo);
  EXPECT_EQ(meteo.VarMeteo->VarSimulByIdent(viGlobHor)->NValHor, 8760);
  // The file exists now: without a Yes (the command line answers none) nothing is generated or written.
  const auto size = std::filesystem::file_size(dir / "Greensboro_Synth.MET");
  TMeteo second;
  EXPECT_EQ(ExecuteGeneration(*g, second, tRegionType::rtOpen, false), 7);
  EXPECT_FALSE(second.VarMeteo && second.VarMeteo->Count() > 0);
  EXPECT_EQ(std::filesystem::file_size(dir / "Greensboro_Synth.MET"), size);
}

// A year generated into the workspace's meteo folder joins the list of meteo files and becomes the last meteo
// chosen, so that the list preselects it.
TEST_F(SynthMeteoTest, AGeneratedYearIsListedAndPreselected) {
  const test::TTempFolder tmp;
  const TRuntimeEnv savedEnv = RuntimeEnv();
  RuntimeEnv().DataROPath = (tmp.Path() / "DataRO").string() + "/";
  std::filesystem::create_directories(tmp.Path() / "DataRO");
  SetObjPVTypeDataRoot((tmp.Path() / "Data").string() + "/");
  InitVar = std::make_unique<TInitVar>();
  FreeAllDatabaseLists();
  CreateDatabaseLists();
  TListeObjetsPV* list = DatabaseListOfType(pvMeteo);
  ASSERT_NE(list, nullptr);
  auto g = MakeGenerator(8);
  g->NomF = "Greensboro_Synth.MET";
  g->CheminS = ObjPVTypeDir(pvMeteo, false);
  std::filesystem::create_directories(g->CheminS);
  TMeteo meteo;
  EXPECT_EQ(ExecuteGenerationWithDefaultSettings(*g, meteo), 6);
  const int no = list->NoObjetFich("Greensboro_Synth.MET");
  EXPECT_GT(no, 0);
  EXPECT_EQ(InitVar->LastMeteo, no);
  FreeAllDatabaseLists();
  InitVar.reset();
  SetObjPVTypeDataRoot("");
  RuntimeEnv() = savedEnv;
}

TEST(OutsideGenerator, HeadlessClientChecksThenReportsNotAvailable) {
  TMeteonormHeadless client;
  EXPECT_FALSE(client.IsAvailable());
  EXPECT_EQ(client.GetMeteonormData(nullptr, {}, tRegionType::rtOpen).ErrCode, efIMP_NoDataImported);
  TMeteo meteo;
  meteo.SiteMet.SiteName = "Far";
  meteo.SiteMet.Latitude = 0.5;
  meteo.SiteMet.Longitude = 0.2;
  meteo.SiteMet.TimeZone = 14.0;  // beyond 13 h
  EXPECT_EQ(client.GetMeteonormData(&meteo, {}, tRegionType::rtOpen).ErrCode, efMET_InvalidSiteSynthe);
  meteo.SiteMet.TimeZone = 1.0;
  EXPECT_EQ(client.GetMeteonormData(&meteo, {}, tRegionType::rtOpen).ErrCode, efMET_DLL_MNComFailedToLoad);
}

TEST_F(SynthMeteoTest, ClearSkyYear) {
  TMeteo meteo;
  EXPECT_EQ(meteo.CreateClearSky(&site, 3.5, true), 0);
  EXPECT_EQ(meteo.SourceM, "Clear Sky, Linke = 3.5");
  EXPECT_EQ(meteo.TypeM, "Clear sky");
  EXPECT_EQ(meteo.NomF, "Greensboro_ClearSky." + ObjPVTypeExt(pvMeteo));
  EXPECT_TRUE(meteo.isClearSkyModel());
  EXPECT_TRUE(meteo.isTAmbMonthly());
  TVarSimul* gh = meteo.VarMeteo->VarSimulByIdent(viGlobHor);
  ASSERT_NE(gh, nullptr);
  EXPECT_EQ(gh->NValHor, 8760);
  // Night is dark, a June noon is bright.
  EXPECT_EQ(gh->ValueN(1, vaHour), 0.0);
  EXPECT_GT(gh->ValueN(24 * 171 + 13, vaHour) / kConvWMJ, 700.0);
}

TEST(OutsideGenerator, SyntheticFromTheProgramOrNot) {
  TMeteo m;
  m.NomFSource = "Greensboro_USA.SIT";
  EXPECT_FALSE(m.IsGenerSyntheFromTARVIK());  // not synthetic
  m.SetMetOption(meoSynthetic, true);
  EXPECT_TRUE(m.IsGenerSyntheFromTARVIK());
  m.NomFSource = "Lyon.sit ";
  EXPECT_TRUE(m.IsGenerSyntheFromTARVIK());
  m.NomFSource = "Synthetic MN81";
  EXPECT_TRUE(m.IsGenerSyntheFromTARVIK());
  m.NomFSource = "Lyon.csv";
  EXPECT_FALSE(m.IsGenerSyntheFromTARVIK());
}
}  // namespace
}  // namespace tarvik
