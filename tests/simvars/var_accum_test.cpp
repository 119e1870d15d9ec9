#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// 30 January 1990 00:00 to 2 February 1990 23:00: four days over two months.
const TDate kBeg = MakeTDate(90, 1, 30, 0, 0, 0);
const TDate kEnd = MakeTDate(90, 2, 2, 23, 0, 0);

std::unique_ptr<TVarSimul> StandAlone(TVarIdent v, const TDate& beg = kBeg, const TDate& end = kEnd) {
  auto var = std::make_unique<TVarSimul>(nullptr, nullptr, v);
  var->SetDefaultValues('*', kAllVarCategories);
  var->DateDebut = beg;
  var->DateFin = end;
  var->InitSimulData(smSingle, vaHour);
  return var;
}

// A list over the four days whose variables are prepared for a run in single storage.
class VarAccumListTest : public ::testing::Test {
 protected:
  TVarSimulList list;
  void SetUp() override {
    list.DateBeg = kBeg;
    list.DateEnd = kEnd;
    for (TVarIdent v : {viTMeas, viGlobInc, viArrayON, viE_Grid, viT_Amb, viTArrWtd, viSOC_Beg, viSOC_End, viI_Boost}) {
      auto var = std::make_unique<TVarSimul>(&list, nullptr, v);
      var->SetDefaultValues('*', kAllVarCategories);
      ASSERT_EQ(var->InitSimulData(smSingle, vaHour).ErrCode, ecNone);
      list.Add(std::move(var));
    }
  }
  TVarSimul& V(TVarIdent v) { return *list.VarSimulByIdent(v); }

  // Hourly inputs: day d (1..4), hour of day 0..23.
  static double TMeas(int d, int hr) {
    if (d == 2 && hr >= 12) return 0.5;
    if (d == 3) return 0.005 / 24;
    return 1.0;
  }
  static bool Day(int hr) { return hr >= 6 && hr < 18; }
  static double Input(TVarIdent v, int d, int hr) {
    switch (v) {
      case viTMeas: return TMeas(d, hr);
      case viGlobInc: return Day(hr) ? 1.0 : 0.0;
      case viArrayON: return Day(hr) ? 1.0 : 0.0;
      case viE_Grid: return d;
      case viT_Amb: return d == 2 ? (hr < 12 ? 10.0 : 20.0) : 10.0 * d;
      case viTArrWtd: return !Day(hr) ? 5.0 : hr < 12 ? 25.0 : 35.0;
      case viSOC_Beg:
      case viSOC_End: return 0.1 * d + 0.001 * hr;
      case viI_Boost: return Day(hr) ? 2.0 : 0.0;
      default: return 0.0;
    }
  }

  // The calling order of a run: clear, write H, accumulate the hour; end of day, month and run.
  void Run() {
    TDate date = kBeg;
    int month = 1;
    for (int h = 1; h <= 96; ++h, TDateAddHours(date, 1)) {
      const int d = (h - 1) / 24 + 1, hr = (h - 1) % 24;
      list.DateSim = date;
      for (TVarSimul* v : list) {
        if (hr == 0) v->ValDSim() = 0;
        if (hr == 0 && (h == 1 || date.Day == 1)) v->ValMSim() = 0;
        v->ValHSim() = Input(v->VarIdent, d, hr);
      }
      for (TVarSimul* v : list) v->SimulAccum(h, d, vaHour);
      if (hr != 23) continue;
      for (TVarSimul* v : list) v->NormAverages(d, vaDay);
      for (TVarSimul* v : list) v->SimulAccum(d, month, vaDay);
      const bool monthEnd = date.Day == MonthLength(date.Year, date.Month) || h == 96;
      if (monthEnd) {
        for (TVarSimul* v : list) v->NormAverages(month, vaMonth);
        for (TVarSimul* v : list) v->SimulAccum(month, 14, vaMonth);
        ++month;
      }
    }
    for (TVarSimul* v : list) v->NormAverages(14, vaYear);
  }
};

TEST_F(VarAccumListTest, RunningAccumulationByMode) {
  Run();
  // Sum: the hourly value is the day number.
  TVarSimul& eGrid = V(viE_Grid);
  EXPECT_FLOAT_EQ(eGrid.GetValHorSingle(30), 2.0f);
  EXPECT_DOUBLE_EQ(eGrid.GetValDaySingle(4), 96.0);
  EXPECT_DOUBLE_EQ(eGrid.GetValMonth(1), 24.0 + 48.0);
  EXPECT_DOUBLE_EQ(eGrid.GetValMonth(2), 72.0 + 96.0);
  EXPECT_DOUBLE_EQ(eGrid.GetValMonth(14), 240.0);

  // Average weighted by the duration. Day 2: 12 hours of 10 at full weight, 12 hours of 20 at half weight.
  TVarSimul& tAmb = V(viT_Amb);
  EXPECT_NEAR(tAmb.GetValDaySingle(1), 10.0, 1e-6);
  EXPECT_NEAR(tAmb.GetValDaySingle(2), (12 * 10.0 + 6 * 20.0) / 18.0, 1e-5);
  EXPECT_DOUBLE_EQ(tAmb.GetValDaySingle(3), 0.0);  // weights of the day sum to 0.005
  EXPECT_NEAR(tAmb.GetValDaySingle(4), 40.0, 1e-6);
  // January: days 1 and 2 weigh 24 and 18; February: day 3 counts as 0 with its weight 0.005, day 4 weighs 24.
  EXPECT_NEAR(tAmb.GetValMonth(1), (24 * 10.0 + 18 * 13.333333) / 42.0, 1e-4);
  EXPECT_NEAR(tAmb.GetValMonth(2), 24 * 40.0 / 24.005, 1e-4);
  EXPECT_NEAR(tAmb.GetValMonth(14), (240.0 + 240.0 + 960.0) / 66.005, 1e-4);

  // Average conditioned on the incident irradiation: night hours (GlobInc 0) do not count.
  TVarSimul& tArr = V(viTArrWtd);
  EXPECT_NEAR(tArr.GetValDaySingle(1), 30.0, 1e-5);
  EXPECT_NEAR(tArr.GetValMonth(14), 30.0, 1e-5);

  // Average over the hours of operation: the day divides by the day value of ArrayON (12 hours).
  TVarSimul& boost = V(viI_Boost);
  EXPECT_NEAR(boost.GetValDaySingle(1), 2.0 * 12 / 12.0, 1e-6);
  EXPECT_NEAR(boost.GetValDaySingle(2), (2.0 * 6 + 2.0 * 6 * 0.5) / 12.0, 1e-6);

  // Instant values. At the start: the first hour of each day, the first day of a month (none in January).
  TVarSimul& socBeg = V(viSOC_Beg);
  EXPECT_NEAR(socBeg.GetValDaySingle(2), 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(socBeg.GetValMonth(1), 0.0);
  EXPECT_NEAR(socBeg.GetValMonth(2), 0.3, 1e-6);
  EXPECT_DOUBLE_EQ(socBeg.GetValMonth(14), 0.0);  // the first month's value
  TVarSimul& socEnd = V(viSOC_End);
  EXPECT_NEAR(socEnd.GetValDaySingle(2), 0.223, 1e-6);
  EXPECT_NEAR(socEnd.GetValMonth(1), 0.223, 1e-6);
  EXPECT_NEAR(socEnd.GetValMonth(14), 0.423, 1e-6);
}

// Rebuilding days, months and year from stored hours, weighted by the list's duration variable.
TEST_F(VarAccumListTest, RebuildWeightedByTheDuration) {
  for (int h = 1; h <= 96; ++h) {
    const int d = (h - 1) / 24 + 1, hr = (h - 1) % 24;
    for (TVarIdent v : {viTMeas, viT_Amb, viE_Grid}) V(v).SetValHorSingle(h, Input(v, d, hr));
  }
  V(viTMeas).AccumAllData();
  V(viT_Amb).AccumAllData();
  V(viE_Grid).AccumAllData();
  TVarSimul& tAmb = V(viT_Amb);
  EXPECT_NEAR(tAmb.GetValDaySingle(2), (12 * 10.0 + 6 * 20.0) / 18.0, 1e-5);
  EXPECT_NEAR(tAmb.GetValDaySingle(3), 30.0, 1e-4);  // the rebuild only drops a weight sum of 0
  EXPECT_NEAR(tAmb.GetValMonth(2), (0.005 * 30.0 + 24 * 40.0) / 24.005, 1e-4);
  EXPECT_NEAR(tAmb.GetValMonth(14), (240.0 + 240.0 + 0.15 + 960.0) / 66.005, 1e-4);
  EXPECT_DOUBLE_EQ(V(viE_Grid).GetValMonth(14), 240.0);
  EXPECT_EQ(tAmb.GetStoreMode(), smSingle);
  tAmb.Accum_SetWordMode();
  EXPECT_EQ(tAmb.GetStoreMode(), smWord);
  EXPECT_NEAR(tAmb.ValueN(1, vaDay), 10.0, 1e-3);
}

// The list's rebuild goes in accumulation order: the duration first, stored in words before the averages read it as
// their weight. Day 2 of T_Amb: 12 hours of 10 degrees at full weight and 12 of 20 at half weight, (120 + 120) / 18;
// day 3 weighs every hour alike, 30 degrees. The words keep the weights to 1/65535 of their range.
TEST_F(VarAccumListTest, RebuildWeightedByADurationAlreadyInWords) {
  for (int h = 1; h <= 96; ++h) {
    const int d = (h - 1) / 24 + 1, hr = (h - 1) % 24;
    for (TVarSimul* v : list) v->SetValHorSingle(h, Input(v->VarIdent, d, hr));
  }
  list.AccumValuesFromHours();
  ASSERT_EQ(V(viTMeas).GetStoreMode(), smWord);
  EXPECT_NEAR(V(viT_Amb).ValueN(2, vaDay), 240.0 / 18.0, 2e-3);
  EXPECT_NEAR(V(viT_Amb).ValueN(3, vaDay), 30.0, 2e-3);
  EXPECT_NEAR(V(viT_Amb).ValueN(1, vaMonth), (240.0 + 240.0) / 42.0, 2e-3);
  // The sums take no weight: 24 kWh a day on day 2.
  EXPECT_NEAR(V(viE_Grid).ValueN(2, vaDay), 48.0, 1e-3);
}

TEST(VarAccumRebuild, StandAloneWeights) {
  auto eGrid = StandAlone(viE_Grid);
  auto tAmb = StandAlone(viT_Amb);
  auto boost = StandAlone(viI_Boost);
  auto socBeg = StandAlone(viSOC_Beg);
  auto socEnd = StandAlone(viSOC_End);
  for (int h = 1; h <= 96; ++h) {
    const int d = (h - 1) / 24 + 1, hr = (h - 1) % 24;
    eGrid->SetValHorSingle(h, d);
    tAmb->SetValHorSingle(h, 10.0 * d);
    boost->SetValHorSingle(h, hr >= 6 && hr < 18 ? 2.0 * d : 0.0);
    socBeg->SetValHorSingle(h, 0.1 * d + 0.001 * hr);
    socEnd->SetValHorSingle(h, 0.1 * d + 0.001 * hr);
  }
  for (TVarSimul* v : {eGrid.get(), tAmb.get(), boost.get(), socBeg.get(), socEnd.get()}) v->AccumAllData();

  EXPECT_DOUBLE_EQ(eGrid->GetValDaySingle(3), 72.0);
  EXPECT_DOUBLE_EQ(eGrid->GetValMonth(1), 72.0);
  EXPECT_DOUBLE_EQ(eGrid->GetValMonth(2), 168.0);
  EXPECT_DOUBLE_EQ(eGrid->GetValMonth(14), 240.0);
  // Days of 10, 20, 30, 40; months weigh 24 per day; the year weighs each month by its days in the period (2, 2).
  EXPECT_DOUBLE_EQ(tAmb->GetValDaySingle(2), 20.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(1), 15.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(2), 35.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(14), 25.0);
  // Hours of zero are left out of the day's mean.
  EXPECT_DOUBLE_EQ(boost->GetValDaySingle(1), 2.0);
  EXPECT_DOUBLE_EQ(boost->GetValDaySingle(4), 8.0);
  EXPECT_DOUBLE_EQ(boost->GetValMonth(1), 3.0);
  // First and last values.
  EXPECT_NEAR(socBeg->GetValDaySingle(2), 0.2, 1e-6);
  EXPECT_NEAR(socBeg->GetValMonth(2), 0.3, 1e-6);
  EXPECT_NEAR(socBeg->GetValMonth(14), 0.1, 1e-6);
  EXPECT_NEAR(socEnd->GetValDaySingle(2), 0.223, 1e-6);
  EXPECT_NEAR(socEnd->GetValMonth(14), 0.423, 1e-6);
}

// Nine days, rebuilt four days side by side and the last alone: every day takes its own 24 hours. Hour hr of day d
// holds d + hr / 4 (sums exact in floats): a day's sum is 24 d + 69, its mean d + 2.875; the boost runs from 6 h to
// 18 h at 2 d, its mean over its non-null hours 2 d.
TEST(VarAccumRebuild, EachDayOfTheBlocksTakesItsOwnHours) {
  const TDate beg = MakeTDate(90, 1, 1, 0, 0, 0), end = MakeTDate(90, 1, 9, 23, 0, 0);
  auto eGrid = StandAlone(viE_Grid, beg, end);
  auto tAmb = StandAlone(viT_Amb, beg, end);
  auto boost = StandAlone(viI_Boost, beg, end);
  ASSERT_EQ(eGrid->NValDay, 9);
  for (int h = 1; h <= 9 * 24; ++h) {
    const int d = (h - 1) / 24 + 1, hr = (h - 1) % 24;
    eGrid->SetValHorSingle(h, d + hr / 4.0);
    tAmb->SetValHorSingle(h, d + hr / 4.0);
    boost->SetValHorSingle(h, hr >= 6 && hr < 18 ? 2.0 * d : 0.0);
  }
  for (TVarSimul* v : {eGrid.get(), tAmb.get(), boost.get()}) v->AccumDaysFromHours();
  for (int d = 1; d <= 9; ++d) {
    EXPECT_DOUBLE_EQ(eGrid->GetValDaySingle(d), 24.0 * d + 69.0) << d;
    EXPECT_DOUBLE_EQ(tAmb->GetValDaySingle(d), d + 2.875) << d;
    EXPECT_DOUBLE_EQ(boost->GetValDaySingle(d), 2.0 * d) << d;
  }
}

TEST(VarAccumRebuild, YearFromAPeriodStartingMidJanuary) {
  // 16 January to 31 December 1990: January weighs 16 days, the other months their full length (334 days).
  auto tAmb = StandAlone(viT_Amb, MakeTDate(90, 1, 16, 0, 0, 0), MakeTDate(90, 12, 31, 23, 0, 0));
  ASSERT_EQ(tAmb->NValDay, 350);
  for (int h = 1; h <= tAmb->NValHor; ++h) tAmb->SetValHorSingle(h, h <= 16 * 24 ? 10.0 : 20.0);
  tAmb->AccumAllData();
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(1), 10.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(12), 20.0);
  EXPECT_NEAR(tAmb->GetValMonth(14), (10.0 * 16 + 20.0 * 334) / 350.0, 1e-9);
}

// 16 January 1990 to 15 January 1991 touches 13 calendar months: the first January weighs 16 days and the last 15,
// each cut once (comparing the month number alone would cut both Januaries twice, to 0 days).
TEST(VarAccumRebuild, YearOverThirteenCalendarMonths) {
  auto tAmb = StandAlone(viT_Amb, MakeTDate(90, 1, 16, 0, 0, 0), MakeTDate(91, 1, 15, 23, 0, 0));
  ASSERT_EQ(tAmb->NValMonth, 13);
  ASSERT_EQ(tAmb->NValHor, 8760);
  for (int h = 1; h <= tAmb->NValHor; ++h) tAmb->SetValHorSingle(h, h <= 16 * 24 ? 10.0 : h > 350 * 24 ? 30.0 : 20.0);
  tAmb->AccumAllData();
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(1), 10.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(13), 30.0);
  EXPECT_NEAR(tAmb->GetValMonth(14), (10.0 * 16 + 20.0 * 334 + 30.0 * 15) / 365.0, 1e-9);
}

// Month lengths come from the period's own calendar: a leap February has 29 days even when the thread's month table
// says 28, and preparing or rebuilding a variable leaves that table as it was.
TEST(VarAccumRebuild, LeapFebruaryWithoutTouchingTheThreadMonthTable) {
  TGlobalVars& gv = ThreadGlobalVars();
  const auto february = gv.NbJourMois[2];
  auto eGrid = StandAlone(viE_Grid, MakeTDate(92, 2, 1, 0, 0, 0), MakeTDate(92, 3, 31, 23, 0, 0));
  for (int h = 1; h <= eGrid->NValHor; ++h) eGrid->SetValHorSingle(h, 1.0);
  eGrid->AccumAllData();
  EXPECT_DOUBLE_EQ(eGrid->GetValMonth(1), 29 * 24.0);
  EXPECT_DOUBLE_EQ(eGrid->GetValMonth(2), 31 * 24.0);
  EXPECT_EQ(gv.NbJourMois[2], february);
}

TEST(VarAccumInit, ShortPeriodBecomesAYear) {
  TVarSimulList list;
  list.DateBeg = MakeTDate(90, 1, 1, 0, 0, 0);
  list.DateEnd = MakeTDate(90, 1, 1, 9, 0, 0);  // 10 hours
  TVarSimul v(&list, nullptr, viE_Grid);
  v.SetDefaultValues('*', kAllVarCategories);
  const tErrorRec rec = v.InitSimulData(smSingle, vaHour);
  EXPECT_EQ(rec.ErrCode, efSIM_InitSimulData);
  EXPECT_EQ(v.DateFin, MakeTDate(90, 12, 31, 23, 0, 0));
  EXPECT_EQ(v.NValHor, 8760);
  EXPECT_EQ(v.ValHorSingle.size(), 8760u);
  // Over a 29 February.
  list.DateBeg = MakeTDate(92, 1, 1, 0, 0, 0);
  list.DateEnd = MakeTDate(92, 1, 1, 9, 0, 0);
  v.InitSimulData(smSingle, vaHour);
  EXPECT_EQ(v.NValHor, 8784);
}

TEST(VarAccumInit, StoreModesAndKinds) {
  auto simul = std::make_unique<TVarSimul>(nullptr, nullptr, viE_Grid);
  simul->SetDefaultValues('*', kAllVarCategories);
  simul->DateDebut = kBeg;
  simul->DateFin = kEnd;
  EXPECT_EQ(simul->InitSimulData(smNone, vaMonth).ErrCode, efSIM_InitSimulData);
  EXPECT_TRUE(simul->ValMonth.empty());
  auto show = std::make_unique<TVarSimul>(nullptr, nullptr, viBeamInc);
  show->SetDefaultValues('*', kAllVarCategories);
  show->DateDebut = kBeg;
  show->DateFin = kEnd;
  EXPECT_EQ(show->InitSimulData(smNone, vaMonth).ErrCode, ecNone);
  EXPECT_TRUE(show->ValMonth.empty());
  // Word storage: the scale of empty words is 0 .. 65535; entries already present are kept.
  EXPECT_EQ(simul->InitSimulData(smWord, vaHour).ErrCode, ecNone);
  EXPECT_EQ(simul->ValHorWord.size(), 96u);
  EXPECT_EQ(simul->ValDayWord.size(), 4u);
  EXPECT_DOUBLE_EQ(simul->ValDMax, 65535.0);
  simul->ValHorWord[7] = 9;
  simul->InitSimulData(smWord, vaHour);
  EXPECT_EQ(simul->ValHorWord[7], 9);
}

TEST(VarAccumRunning, EndOfDayWithoutAList) {
  auto tAmb = StandAlone(viT_Amb);  // no list: weight 1 in the running accumulation
  tAmb->ValDSim() = 5.0;
  tAmb->NormAverages(1, vaDay);
  EXPECT_DOUBLE_EQ(tAmb->ValDSim(), 5.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValDaySingle(1), 5.0);
  tAmb->NormAverages(1, vaHour);  // a developer warning, nothing else
  EXPECT_DOUBLE_EQ(tAmb->ValDSim(), 5.0);
  EXPECT_THROW(tAmb->NormAverages(9, vaDay), std::out_of_range);
}

TEST(VarAccumRunning, TwoPartsOfAnHour) {
  struct Case {
    TVarIdent v;
    double interv, expected;
  };
  const Case cases[] = {{viE_Grid, 0.25, 7.0}, {viT_Amb, 0.25, 7.0}, {viSOC_Beg, 0.25, 4.0}, {viSOC_End, 0.25, 8.0},
                        {viE_Grid, -1.0, 12.0}, {viT_Amb, -1.0, 6.0}, {viSOC_Beg, -1.0, 4.0}, {viFlags, -1.0, 8.0}};
  for (const Case& c : cases) {
    TVarSimul v(nullptr, nullptr, c.v);
    v.SetDefaultValues('*', kAllVarCategories);
    v.ValBSim() = 4.0;
    v.ValHSim() = 8.0;
    v.AccumuleValB_HSimul(c.interv);
    EXPECT_DOUBLE_EQ(v.ValHSim(), c.expected) << VarIdentToStr(c.v) << " " << c.interv;
  }
}

TEST(VarAccumRaw, SubHourlyRecords) {
  auto tAmb = StandAlone(viT_Amb);
  tAmb->SetValSubHour(1, 10.0);
  tAmb->SetValSubHour(1, 20.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValHorSingle(1), 30.0);  // the mean waits for a later hour
  tAmb->SetValSubHour(2, 30.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValHorSingle(1), 15.0);
  EXPECT_DOUBLE_EQ(tAmb->GetValHorSingle(2), 30.0);
  auto eGrid = StandAlone(viE_Grid);
  eGrid->SetValSubHour(1, 10.0);
  eGrid->SetValSubHour(1, 20.0);
  eGrid->SetValSubHour(2, 30.0);
  EXPECT_DOUBLE_EQ(eGrid->GetValHorSingle(1), 30.0);  // sums stay sums
}

TEST(VarAccumRaw, AccessorsAndRangeErrors) {
  auto v = StandAlone(viE_Grid);
  EXPECT_THROW(v->GetValHorSingle(0), std::out_of_range);
  EXPECT_THROW(v->SetValHorSingle(97, 1.0), std::out_of_range);
  EXPECT_THROW(v->GetValMonth(15), std::out_of_range);
  v->SetValHorSingle(2, 3.0);
  v->MultValHorSingle(2, 4.0);
  v->DivValHorSingle(2, 2.0);
  v->AddValHorSingle(2, 1.0);
  EXPECT_DOUBLE_EQ(v->GetValHorSingle(2), 7.0);
  EXPECT_DOUBLE_EQ(v->ValHorSingleAvg(), 7.0 / 96.0);
  const double months[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  v->SetMonthlyVals(months);
  EXPECT_EQ(v->VarAcc, vaMonth);
  EXPECT_DOUBLE_EQ(v->GetValMonth(12), 12.0);
  EXPECT_DOUBLE_EQ(v->GetValMonth(13), 0.0);  // at most 12
  v->SetValMonth(14, 100.0);
  v->Renormalize(2.0);
  EXPECT_DOUBLE_EQ(v->GetValHorSingle(2), 14.0);
  EXPECT_DOUBLE_EQ(v->GetValMonth(2), 4.0);
  EXPECT_DOUBLE_EQ(v->GetValMonth(14), 100.0);  // the year is not touched
  v->RazAccum(vaYear);
  EXPECT_DOUBLE_EQ(v->GetValHorSingle(2), 14.0);
  v->RazAccum(vaNone);
  EXPECT_DOUBLE_EQ(v->GetValHorSingle(2), 0.0);
  EXPECT_DOUBLE_EQ(v->GetValMonth(14), 0.0);
  v->FreeData();
  EXPECT_FALSE(v->IsValHorSingleAssigned());
  EXPECT_EQ(v->NValHor, 0);
}

// Without a list, a first-of-period variable dates its values from the start of its own period: the first hour of each
// day, and the first day of a month (February 1st is day 3 of a period starting January 30th).
TEST(VarAccumRaw, FirstOfPeriodWithoutAList) {
  auto soc = StandAlone(viSOC_Beg);
  ASSERT_EQ(soc->VarMode, vmInstDeb);
  double days[4] = {};
  for (int h = 1; h <= 96; ++h) {
    const int d = (h - 1) / 24 + 1, hr = (h - 1) % 24;
    if (hr == 0) soc->ValDSim() = 0.0;
    soc->ValHSim() = 0.1 * d + 0.001 * hr;
    soc->SimulAccum(h, d, vaHour);
    if (hr != 23) continue;
    days[d - 1] = soc->ValDSim();
    if (d == 1) soc->ValMSim() = 0.0;
    soc->SimulAccum(d, 1, vaDay);
    if (d == 2) {
      EXPECT_DOUBLE_EQ(soc->ValMSim(), 0.0);  // no first day in January
    }
  }
  EXPECT_NEAR(days[0], 0.1, 1e-12);
  EXPECT_NEAR(days[1], 0.2, 1e-12);
  EXPECT_NEAR(days[3], 0.4, 1e-12);
  EXPECT_NEAR(soc->ValMSim(), 0.3, 1e-12);  // taken on February 1st, kept on the 2nd
}

// A list whose period grew by a day takes the hours of another variable that starts 12 hours into the period.
TEST(VarAccumRaw, TransferFromALaterVariable) {
  TVarSimulList list;
  list.DateBeg = MakeTDate(90, 1, 1, 0, 0, 0);
  list.DateEnd = MakeTDate(90, 1, 2, 23, 0, 0);
  TVarSimul target(&list, nullptr, viE_Grid);
  target.SetDefaultValues('*', kAllVarCategories);
  target.InitSimulData(smSingle, vaHour);
  ASSERT_EQ(target.NValHor, 48);
  list.DateEnd = MakeTDate(90, 1, 3, 23, 0, 0);
  auto source = StandAlone(viE_Grid, MakeTDate(90, 1, 1, 12, 0, 0), MakeTDate(90, 1, 3, 11, 0, 0));
  ASSERT_EQ(source->NValHor, 72);  // three calendar days
  for (int h = 1; h <= 48; ++h) source->SetValHorSingle(h, 1.0);
  target.TransferVals(source.get(), list.DateEnd);
  EXPECT_EQ(target.NValHor, 72);
  EXPECT_EQ(target.GetStoreMode(), smWord);
  EXPECT_DOUBLE_EQ(target.ValueN(12, vaHour), 0.0);
  EXPECT_NEAR(target.ValueN(13, vaHour), 1.0, 1e-9);
  // The source's hours 1..48 land on hours 13..60.
  EXPECT_NEAR(target.ValueN(1, vaDay), 12.0, 1e-3);
  EXPECT_NEAR(target.ValueN(2, vaDay), 24.0, 1e-3);
  EXPECT_NEAR(target.ValueN(3, vaDay), 12.0, 1e-3);
  EXPECT_NEAR(target.ValueN(14, vaYear), 48.0, 1e-9);
}

}  // namespace
}  // namespace tarvik
