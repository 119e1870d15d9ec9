#include "meteo/meteo_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "meteo_test_data.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_messages.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

// A sound year of data as the check sees it: global, diffuse, temperature and wind, the time shift of the data
// agreeing with the clear-day model, 300 candidate clear days whose clearness rises evenly from 0.5 to 1.0.
TMeteoCheckFacts GoodYear() {
  TMeteoCheckFacts f;
  f.NVariables = 4;
  f.DateBeg = MakeTDate(90, 1, 1, 0, 0, 0);
  f.DateEnd = MakeTDate(90, 12, 31, 23, 0, 0);
  f.NValDay = 365;
  f.HasGlobHor = f.HasTAmb = f.TAmbDefined = true;
  f.Latitude = 45 * kDeg;
  f.TimeZone = 1;
  f.NMonthsSignif = 12;
  f.NCandidateDays = 300;
  for (int i = 0; i < 300; ++i) f.KtCsDays.push_back(0.5 + 0.5 * i / 299.0);
  // The day judged (entry 296 at 45 degrees) is an ordinary clear day.
  f.KtCsDays[296] = 1.0;
  return f;
}

struct TCheckRun {
  tErrorRec Rec;
  TMeteoCheckFindings Findings;
  int Prepared = 0;
};

// The clear-day part of the facts is planted by the preparation step, as the object's analysis would fill it.
TCheckRun RunCheck(const TMeteoCheckFacts& facts, int32_t a = 0, int32_t options = 0, uint16_t errCodeBeg = 0) {
  TCheckRun run;
  TMeteoCheckFacts f = facts;
  const TMeteoCheckFacts planted = facts;
  TMeteoCheckFacts blank = facts;
  blank.TimeShiftM = {};
  blank.NMonthsSignif = 0;
  blank.NCandidateDays = 0;
  blank.KtCsDays.clear();
  f = blank;
  const auto prepare = [&](TMeteoCheckFacts& x) {
    ++run.Prepared;
    x.TimeShiftM = planted.TimeShiftM;
    x.NMonthsSignif = planted.NMonthsSignif;
    x.NCandidateDays = planted.NCandidateDays;
    x.KtCsDays = planted.KtCsDays;
    x.TimeShiftSummer = planted.TimeShiftSummer;
    x.TimeShiftWinter = planted.TimeShiftWinter;
  };
  run.Rec = EvalMeteoCheck(f, TMeteoCheckParams{}, options, errCodeBeg, a, prepare, &run.Findings);
  return run;
}

TEST(MeteoCheckJudgement, SoundYearGivesNoFinding) {
  const TCheckRun run = RunCheck(GoodYear());
  EXPECT_EQ(run.Rec.ErrCode, ecNone);
  EXPECT_EQ(run.Findings.DecidingTest, 0);
  EXPECT_EQ(run.Prepared, 1);
  EXPECT_TRUE(run.Findings.ClearnessJudged);
  // Asked for, the record says the file seems OK.
  const TCheckRun ok = RunCheck(GoodYear(), 0, 0x1000);
  EXPECT_EQ(ok.Rec.ErrCode, eiMET_MeteoSeemsOK);
  EXPECT_EQ(ok.Findings.DecidingTest, 31);
}

// Each test of the check on a year with one planted fault: the code and the test that decides.
TEST(MeteoCheckJudgement, EachPlantedFaultGivesItsCode) {
  struct TCase {
    const char* name;
    std::function<void(TMeteoCheckFacts&)> plant;
    int32_t a;
    TErrorCode code;
    int test;
  };
  const std::vector<TCase> cases = {
      {"two variables only", [](TMeteoCheckFacts& f) { f.NVariables = 2; }, 0, ebMET_HourlyDataNotDef, 1},
      {"reversed dates", [](TMeteoCheckFacts& f) { std::swap(f.DateBeg, f.DateEnd); }, 0, efIOE_DatesError, 2},
      {"no usable global nor temperature",
       [](TMeteoCheckFacts& f) {
         f.GlobHorDefects = 4;
         f.TAmbDefects = 1;
       },
       0, efMET_GlobH_Tamb_Missing, 3},
      {"no global", [](TMeteoCheckFacts& f) { f.HasGlobHor = false; }, 0, efMET_GlobH_Missing, 4},
      {"no temperature", [](TMeteoCheckFacts& f) { f.HasTAmb = false; }, 0, efMET_TAmb_Missing, 5},
      {"temperature present but not defined", [](TMeteoCheckFacts& f) { f.TAmbDefined = false; }, 0,
       efMET_TAmb_Missing, 5},
      {"user's correction out of range",
       [](TMeteoCheckFacts& f) {
         f.TimeShiftUsed = true;
         f.TimeShift = 50;
         f.TimeShiftWithinRange = false;
       },
       10, efMET_TSUdef_GT_Max, 7},
      {"reference site's time zone out",
       [](TMeteoCheckFacts& f) {
         f.TimeShiftM[0] = 45;
         f.DHLegWithinRange = false;
       },
       0, efMET_TSsrc_TZRefSiteOUT, 8},
      {"standard file not in universal time",
       [](TMeteoCheckFacts& f) {
         f.StdFormat = true;
         f.TimeShiftM[0] = -200;
         f.TimeZone = 5;
       },
       0, efMET_TSsrc_StdFileNotTU, 9},
      {"standard file to shift by hours",
       [](TMeteoCheckFacts& f) {
         f.StdFormat = true;
         f.TimeShiftM[0] = 45;
       },
       0, efMET_TSsrc_StdFileCorrHS, 10},
      {"standard file whose hour shift is to change",
       [](TMeteoCheckFacts& f) {
         f.StdFormat = true;
         f.TimeShiftM[0] = 45;
         f.HourShift = 2;
       },
       0, efMET_TSsrc_StdFileCorrHS, 11},
      {"plane data of a standard file to correct",
       [](TMeteoCheckFacts& f) {
         f.StdFormat = true;
         f.POAMeasured = true;
         f.TimeShiftM[0] = 20;
       },
       0, efMET_TSsrc_StdFileCorrTS, 12},
      {"plane data whose defined correction is not applied",
       [](TMeteoCheckFacts& f) {
         f.CustomSource = true;
         f.POAMeasured = true;
         f.TimeShiftM[0] = 20;
         f.TimeShift = 18;
       },
       18, efMET_TSsrc_StdFileApplyTS, 13},
      {"other source shifted", [](TMeteoCheckFacts& f) { f.TimeShiftM[0] = 40; }, 0, efMET_TSsrc_OthersCorrTS, 14},
      {"edited correction leaves a large shift",
       [](TMeteoCheckFacts& f) {
         f.TimeShiftUsed = true;
         f.TimeShift = 45;
       },
       10, efMET_TSEff_GT_Max, 15},
      {"site temperature out of range",
       [](TMeteoCheckFacts& f) { f.MonthlyValuesRec.ErrCode = ewSIT_TempM_GT_TempMax; }, 0, efMET_Tamb_Oo_Range,
       16},
      {"best clear day far too clear", [](TMeteoCheckFacts& f) { f.KtCsDays[296] = 1.25; }, 0,
       efMET_BestKtccFarTooHigh, 17},
      {"best clear day far too dull", [](TMeteoCheckFacts& f) { f.KtCsDays[296] = 0.8; }, 0,
       efMET_BestKtccFarTooLow, 18},
      {"summer time in a custom file",
       [](TMeteoCheckFacts& f) {
         f.CustomSource = true;
         f.TimeShiftSummer = 60;
         f.TimeShiftWinter = 4;
       },
       0, ewMET_SummerTimeShift, 19},
      {"one discordant month", [](TMeteoCheckFacts& f) { f.TimeShiftM[7] = 40; }, 0, ewMET_MthsWithGreatTS, 20},
      {"reference site's time zone, warning",
       [](TMeteoCheckFacts& f) {
         f.TimeShiftM[0] = 10;
         f.DHLegWithinRange = false;
       },
       0, ewMET_TSsrc_TZRefSiteOUT, 21},
      {"standard file shifted slightly",
       [](TMeteoCheckFacts& f) {
         f.StdFormat = true;
         f.TimeShiftM[0] = 10;
       },
       0, ewMET_TSsrc_StdFileCorrTS, 22},
      {"defined correction not applied", [](TMeteoCheckFacts& f) { f.TimeShiftM[0] = 10; }, 8,
       ewMET_TSsrc_StdFileApplyTS, 23},
      {"shift not corrected", [](TMeteoCheckFacts& f) { f.TimeShiftM[0] = 10; }, 0, ewMET_TSeff_NotCorrect, 24},
      {"correction makes a shift",
       [](TMeteoCheckFacts& f) {
         f.TimeShiftUsed = true;
         f.TimeShift = 10;
       },
       10, ewMET_TSEff_GT_Thresh, 25},
      {"best clear day rather clear", [](TMeteoCheckFacts& f) { f.KtCsDays[296] = 1.15; }, 0,
       ewMET_BestKtccTooHigh, 26},
      {"best clear day rather dull", [](TMeteoCheckFacts& f) { f.KtCsDays[296] = 0.9; }, 0, ewMET_BestKtccTooLow,
       27},
      {"short data shifted",
       [](TMeteoCheckFacts& f) {
         f.NMonthsSignif = 2;
         f.TimeShiftM[0] = 10;
       },
       0, ewMET_Inc_TS_GT_Thresh, 28},
      {"363 days", [](TMeteoCheckFacts& f) { f.NValDay = 363; }, 0, eiMET_Incomplete, 29},
      {"normal beam only",
       [](TMeteoCheckFacts& f) {
         f.HasGlobHor = false;
         f.NormalBeamOnly = true;
       },
       0, eiMET_DNIValuesOnly, 30},
  };
  for (const TCase& c : cases) {
    TMeteoCheckFacts f = GoodYear();
    c.plant(f);
    const TCheckRun run = RunCheck(f, c.a);
    EXPECT_EQ(run.Rec.ErrCode, c.code) << c.name;
    EXPECT_EQ(run.Findings.DecidingTest, c.test) << c.name;
  }
}

TEST(MeteoCheckJudgement, UnusableDataEndWithTheirOwnRecord) {
  TMeteoCheckFacts f = GoodYear();
  f.NVariables = 2;
  const TCheckRun run = RunCheck(f, 0, 0x1000);
  EXPECT_EQ(run.Rec.ErrCode, ebMET_HourlyDataNotDef);
  EXPECT_EQ(run.Rec.EContext, GetErrorMessage(eiMET_UnuseableForSimul));
  EXPECT_EQ(run.Prepared, 0);  // the clear-day analysis is not run on unusable data

  // Normal-beam data with a temperature pass the usability tests, skip the time-shift tests and end with their
  // information, also when asked for the OK record.
  f = GoodYear();
  f.HasGlobHor = false;
  f.NormalBeamOnly = true;
  const TCheckRun dni = RunCheck(f, 0, 0x1000);
  EXPECT_EQ(dni.Rec.ErrCode, eiMET_DNIValuesOnly);
  EXPECT_EQ(dni.Prepared, 0);

  // Data without any variable are judged unusable whatever tests the caller skips.
  f = GoodYear();
  f.NVariables = 0;
  EXPECT_EQ(RunCheck(f, 0, 0, 500).Rec.ErrCode, ebMET_HourlyDataNotDef);
}

TEST(MeteoCheckJudgement, SkippedTestsFromTheCallersCode) {
  // A strongly shifted year: with 196 only the dates, the completeness and the last tests run.
  TMeteoCheckFacts f = GoodYear();
  f.TimeShiftM[0] = 45;
  f.KtCsDays[296] = 1.3;
  EXPECT_EQ(RunCheck(f, 0, 0, 0).Rec.ErrCode, efMET_TSsrc_OthersCorrTS);
  EXPECT_EQ(RunCheck(f, 0, 0, 196).Rec.ErrCode, ecNone);
  EXPECT_EQ(RunCheck(f, 0, 0x1000, 196).Rec.ErrCode, eiMET_MeteoSeemsOK);
  f.NValDay = 300;
  EXPECT_EQ(RunCheck(f, 0, 0, 196).Rec.ErrCode, eiMET_Incomplete);
  // The dates are checked whatever the caller skips.
  f = GoodYear();
  std::swap(f.DateBeg, f.DateEnd);
  EXPECT_EQ(RunCheck(f, 0, 0, 196).Rec.ErrCode, efIOE_DatesError);
}

TEST(MeteoCheckJudgement, IncompleteYearTexts) {
  TMeteoCheckFacts f = GoodYear();
  f.NValDay = 363;
  const TCheckRun run = RunCheck(f);
  EXPECT_EQ(run.Rec.EMessage, GetErrorMessage(eiMET_MeteoSeemsOK));
  EXPECT_EQ(run.Rec.EContext, GetErrorMessage(eiMET_Incomplete, {}, "363"));
  f.NValDay = 364;
  EXPECT_EQ(RunCheck(f).Rec.ErrCode, ecNone);

  f = GoodYear();
  f.NMonthsSignif = 1;
  f.TimeShiftM[0] = 10;
  f.NValDay = 1;
  const TCheckRun oneDay = RunCheck(f);
  EXPECT_EQ(oneDay.Rec.EContext, GetErrorMessage(ewMET_TSsrc_NotEnoughMS, {}, "1 day"));
  EXPECT_EQ(oneDay.Rec.EMessage, GetErrorMessage(ewMET_ImportedTS_GT_Thresh, {}, "-10"));
}

TEST(MeteoCheckJudgement, DiscordantMonthsNameTheMonthWhenAlone) {
  TMeteoCheckFacts f = GoodYear();
  f.TimeShiftM[7] = 40;
  const TCheckRun one = RunCheck(f);
  EXPECT_EQ(one.Findings.NDiscordantMonths, 1);
  EXPECT_EQ(one.Findings.LastDiscordantMonth, 7);
  EXPECT_EQ(one.Rec.EMessage, GetErrorMessage(ewMET_1MthWithGreatTS, {}, MonthName(7, 0, true)));
  f.TimeShiftM[2] = -35;
  const TCheckRun two = RunCheck(f);
  EXPECT_EQ(two.Rec.ErrCode, ewMET_MthsWithGreatTS);
  EXPECT_EQ(two.Findings.NDiscordantMonths, 2);
  EXPECT_EQ(two.Rec.EMessage, GetErrorMessage(ewMET_MthsWithGreatTS));
  // Fewer than seven significant months: no such warning.
  f.NMonthsSignif = 6;
  EXPECT_EQ(RunCheck(f).Rec.ErrCode, ecNone);
}

TEST(MeteoCheckJudgement, ExceptionalClearDaysDependOnLatitude) {
  // 5 x 300 / 365 = 4.1 -> 4 days set aside at 45 degrees; 15 x 300 / 365 = 12.3 -> 12 at 70 degrees.
  TMeteoCheckFacts f = GoodYear();
  TCheckRun run = RunCheck(f);
  EXPECT_EQ(run.Findings.NExceptDays, 4);
  EXPECT_EQ(run.Findings.BestDayIndex, 297);
  EXPECT_DOUBLE_EQ(run.Findings.KtcsBest, f.KtCsDays[296]);
  f.Latitude = -70 * kDeg;
  run = RunCheck(f);
  EXPECT_EQ(run.Findings.NExceptDays, 12);
  EXPECT_EQ(run.Findings.BestDayIndex, 289);
  // Few candidate days: at least two set aside, and no clearness test below 61 days.
  f = GoodYear();
  f.NCandidateDays = 20;
  f.KtCsDays.assign(20, 1.5);
  run = RunCheck(f);
  EXPECT_EQ(run.Findings.NExceptDays, 2);
  EXPECT_EQ(run.Findings.BestDayIndex, 19);
  EXPECT_FALSE(run.Findings.ClearnessJudged);
  EXPECT_EQ(run.Rec.ErrCode, ecNone);
}

TEST(MeteoCheckJudgement, TimeShiftTextsAndLowClearnessAdvice) {
  TMeteoCheckFacts f = GoodYear();
  f.TimeShiftM[0] = 40;
  const TCheckRun run = RunCheck(f);
  // The data are shifted by minus the shift found.
  EXPECT_EQ(run.Rec.EMessage, GetErrorMessage(ewMET_ImportedTS_GT_Thresh, {}, "-40"));
  EXPECT_EQ(run.Rec.EContext, GetErrorMessage(efMET_TSsrc_OthersCorrTS));

  f = GoodYear();
  f.KtCsDays[296] = 0.9;
  const TCheckRun low = RunCheck(f);
  EXPECT_EQ(low.Rec.ErrCode, ewMET_BestKtccTooLow);
  EXPECT_FALSE(low.Rec.EAdvice.empty());
  EXPECT_NE(low.Rec.EAdvice, GetErrorMessage(eiMET_BestKtccTooHigh));
}

// ---- The whole check on a meteo object

// One year of hourly data (1990) with the given variables, every hour set to the given value.
std::unique_ptr<TMeteo> MeteoYear(std::initializer_list<std::pair<TVarIdent, float>> vars, int nDays = 365) {
  auto m = meteo_test::ConstantHourlyMeteo(vars, nDays, MakeTDate(90, 1, 1, 0, 0, 0), "Check");
  m->AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoTAmbDefined}));
  return m;
}

TEST(MeteoCheckObject, UsabilityOfTheData) {
  auto two = MeteoYear({{viGlobHor, 0.5f}, {viT_Amb, 10.f}});
  const tErrorRec r = two->VerifMeteo(0, 0, false, 0);
  EXPECT_EQ(r.ErrCode, ebMET_HourlyDataNotDef);
  EXPECT_EQ(two->VerifMeteoSeverity, esBlocking);
  EXPECT_TRUE(two->GetFatalError());
  EXPECT_FALSE(two->GetWarning());
  EXPECT_NE(r.EState & (1u << 4), 0u);

  // A full year checked from code 196 on: no finding, and the flags of an earlier check are cleared.
  auto year = MeteoYear({{viGlobHor, 0.5f}, {viDiffHor, 0.2f}, {viT_Amb, 10.f}, {viWindVel, 2.f}});
  year->SetFatalError(true);
  EXPECT_EQ(year->VerifMeteo(0, 196, false, 0).ErrCode, ecNone);
  EXPECT_FALSE(year->GetFatalError());
  EXPECT_EQ(year->VerifMeteo(0x1000, 196, false, 0).ErrCode, eiMET_MeteoSeemsOK);

  auto shortData = MeteoYear({{viGlobHor, 0.5f}, {viDiffHor, 0.2f}, {viT_Amb, 10.f}, {viWindVel, 2.f}}, 363);
  const tErrorRec inc = shortData->VerifMeteo(0, 196, false, 0);
  EXPECT_EQ(inc.ErrCode, eiMET_Incomplete);
  EXPECT_EQ(shortData->VerifMeteoSeverity, esInfo);

  auto noTemp = MeteoYear({{viGlobHor, 0.5f}, {viDiffHor, 0.2f}, {viWindVel, 2.f}});
  noTemp->SetMetOption(meoTAmbDefined, false);
  EXPECT_EQ(noTemp->VerifMeteo(0, 0, false, 0).ErrCode, efMET_TAmb_Missing);
}

// A clear-sky year of a site near Geneva: the data agree with the clear-day model, so nothing is found; labelled
// one hour late they are shifted by about an hour; a site temperature of 55 degrees is out of range.
TEST(MeteoCheckObject, ClearSkyYearShiftedOrWithImplausibleTemperatures) {
  TGeoSite site;
  site.SiteName = "Near Geneva";
  site.Latitude = 46.2 * kDeg;
  site.Longitude = 6.1 * kDeg;
  site.TimeZone = 1;
  site.Altitude = 400;
  for (int mo = 1; mo <= 12; ++mo) site.TempM[static_cast<size_t>(mo)] = 10 + 8 * std::sin((mo - 4) * 0.5236);
  site.SetSiteOption(lgoTempMDef, true);
  TMeteo m;
  m.CreateClearSky(&site, 3.5, true);
  TMeteoCheckFindings findings;
  const tErrorRec clear = VerifMeteoFindings(m, 0, 0, false, 0, findings);
  EXPECT_EQ(clear.ErrCode, ecNone) << clear.EMessage << " / " << clear.EContext;
  EXPECT_TRUE(findings.TimeShiftJudged);
  EXPECT_LE(std::fabs(m.TimeShiftM[0]), 5.0);

  m.SiteMet.TempM[7] = 55;
  EXPECT_EQ(m.VerifMeteo(0, 0, false, 0).ErrCode, efMET_Tamb_Oo_Range);
  m.SiteMet.TempM[7] = 20;

  for (TVarIdent id : {viGlobHor, viDiffHor}) {
    TVarSimul* v = m.VarMeteo->VarSimulByIdent(id);
    v->SetSingleMode();
    for (int h = v->NValHor; h >= 2; --h) v->SetValHorSingle(h, v->GetValHorSingle(h - 1));
    v->AccumDaysFromHours();
    v->AccumMonthsFromDays();
    v->AccumYearFromMonths();
  }
  const tErrorRec shifted = m.VerifMeteo(0, 0, false, 0);
  EXPECT_EQ(shifted.ErrCode, efMET_TSsrc_OthersCorrTS) << shifted.EMessage;
  EXPECT_NEAR(std::fabs(m.TimeShiftM[0]), 60.0, 10.0);
  EXPECT_TRUE(m.GetFatalError());
}

TEST(MeteoCheckObject, DiffuseClippedInEveryMonthUpToTheLastHour) {
  auto m = MeteoYear({{viGlobHor, 1.0f}, {viDiffHor, 0.5f}, {viT_Amb, 10.f}});
  TVarSimul* g = m->VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* d = m->VarMeteo->VarSimulByIdent(viDiffHor);
  const int last = g->NValHor;
  ASSERT_EQ(last, 8760);
  d->SetValHorSingle(last, 1.5f);  // 31 December 23:00
  d->SetValHorSingle(100, 1.2f);   // January
  m->Check_Diffuse_LE_Global();
  EXPECT_FLOAT_EQ(d->GetValHorSingle(last), 1.0f);
  EXPECT_FLOAT_EQ(d->GetValHorSingle(100), 1.0f);
  // The excess went into other hours of the same month: each month keeps its diffuse sum.
  double jan = 0, dec = 0;
  for (int h = 1; h <= 744; ++h) jan += d->GetValHorSingle(h);
  for (int h = last - 743; h <= last; ++h) dec += d->GetValHorSingle(h);
  EXPECT_NEAR(jan, 743 * 0.5 + 1.2, 1e-3);
  EXPECT_NEAR(dec, 743 * 0.5 + 1.5, 1e-3);
}

TEST(MeteoCheckObject, AvailableVariables) {
  auto m = MeteoYear({{viGlobHor, 0.5f}, {viDiffHor, 0.2f}, {viT_Amb, 10.f}, {viGlPMeas, 0.6f}});
  EXPECT_EQ(m->CheckVarAvailable(1), 2);
  EXPECT_TRUE(m->PlotParams.VarChecked[1]);
  EXPECT_FALSE(m->PlotParams.VarChecked[8]);
  EXPECT_EQ(m->CheckVarAvailable(0), 3);  // the measured plane irradiance is never offered
  EXPECT_FALSE(m->PlotParams.VarChecked[5]);
  EXPECT_TRUE(m->PlotParams.VarChecked[8]);
}

TEST(MeteoCheckObject, EffectiveTimeShift) {
  TMeteo m;
  m.TimeShift = 30;
  m.TimeShiftM[0] = 12.4;
  EXPECT_EQ(m.TimeShiftEff(), 18);
  m.TimeShiftM[0] = -12.6;
  EXPECT_EQ(m.TimeShiftEff(), 43);
}

// ---- The diffuse clipping of one month

TEST(DiffuseClipping, ExcessGoesToTheMostDiffuseHoursAndIsLostWithoutRoom) {
  // Hour 0: d 300 > g 200; hour 1: d 90, g 100 (fraction 0.9, not above the first threshold 0.9); the other hours
  // have no room. Hour 1 takes 10 at the 0.85 pass, the remaining 90 are lost.
  std::vector<float> g = {200, 100, 0, 50, 0};
  std::vector<float> d = {300, 90, 0, 50, 0};
  const double lost = ClipDiffuseToGlobalMonth(g.data(), d.data(), 5);
  EXPECT_FLOAT_EQ(d[0], 200);
  EXPECT_FLOAT_EQ(d[1], 100);
  EXPECT_FLOAT_EQ(d[3], 50);
  EXPECT_NEAR(lost, 90, 1e-6);

  // With room enough, the most diffuse hour (0.95) takes the excess before the less diffuse one (0.5).
  g = {100, 400, 200};
  d = {130, 200, 190};
  EXPECT_NEAR(ClipDiffuseToGlobalMonth(g.data(), d.data(), 3), 0.0, 1e-9);
  EXPECT_FLOAT_EQ(d[0], 100);
  EXPECT_FLOAT_EQ(d[2], 200);  // took 10 of the 30
  EXPECT_FLOAT_EQ(d[1], 220);  // took the remaining 20 at a later pass
}

TEST(DiffuseClipping, MissingHoursAreLeftAlone) {
  // A missing global must not turn a measured diffuse into an excess spread over the month.
  std::vector<float> g = {-99, 300, 300};
  std::vector<float> d = {150, 280, 100};
  EXPECT_NEAR(ClipDiffuseToGlobalMonth(g.data(), d.data(), 3), 0.0, 1e-9);
  EXPECT_FLOAT_EQ(d[0], 150);
  EXPECT_FLOAT_EQ(d[1], 280);
  EXPECT_FLOAT_EQ(d[2], 100);
}

TEST(MeteoCheckSite, LegalMinusSolarTime) {
  // Geneva: UTC+1 at 6.1 degrees east, 0.6 h; Madrid: UTC+1 at 3.7 degrees west, 1.25 h; a site at 60 degrees
  // east kept in UTC+0: 4 h.
  EXPECT_TRUE(IsDHLegHSolMoyWithinRange(1, 6.1 * kDeg, 3));
  EXPECT_TRUE(IsDHLegHSolMoyWithinRange(1, -3.7 * kDeg, 3));
  EXPECT_FALSE(IsDHLegHSolMoyWithinRange(0, 60 * kDeg, 3));
  EXPECT_TRUE(IsDHLegHSolMoyWithinRange(0, std::nan(""), 3));
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A year converted from the user's own file is known as such by its site's source kind alone, as the meteo dialog
// knows it; the meteo's own kinds and source text say it too.
TEST(MeteoCheck, AUsersOwnFileIsKnownByItsSitesSourceKind) {
  struct TCase {
    const char* What;
    tSourceTypeMet Site, Orig;
    const char* SourceM;
    bool Custom;
  };
  for (const TCase& c : {TCase{"site custom", tSourceTypeMet::stCustom, tSourceTypeMet::stNone, "", true},
                         TCase{"site ASCII", tSourceTypeMet::stASCII, tSourceTypeMet::stNone, "", true},
                         TCase{"meteo's own kind", tSourceTypeMet::stNone, tSourceTypeMet::stCustom, "", true},
                         TCase{"another source", tSourceTypeMet::stNone, tSourceTypeMet::stNone, "PVGIS", false}}) {
    TMeteo m;
    m.SiteMet.SetSourceType(c.Site);
    m.SourceTypeOrig = c.Orig;
    m.SourceM = c.SourceM;
    EXPECT_EQ(IsCustomSource(m), c.Custom) << c.What;
  }
}

}  // namespace
}  // namespace tarvik
