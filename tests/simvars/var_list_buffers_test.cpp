// Simulation buffers of a variable list: counts and dates of the period, running slots, combinations of
// sub-arrays and sub-hourly records, and a small run through the hour/day/month/year accumulation checked
// against sums made by hand.
#include <gtest/gtest.h>

#include "util/core/runtime_env.h"

#include "util/core/ui_bridge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/developer_boxes.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// A meteo file over a given period.
class TBufMeteoOwner : public TVarOwnerContext {
 public:
  TBufMeteoOwner(TDate b, TDate e) : fBeg(b), fEnd(e) {}
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }
  bool HasVersion() const override { return true; }
  TVersion GetVersion() const override { return TVersion(7, 0, 0, 0); }
  TDate fBeg, fEnd;
};

class VarListBuffers : public ::testing::Test {
 protected:
  void TearDown() override { SetYearMonthDays(-1); }
};

TEST_F(VarListBuffers, CountsOfThePeriod) {
  struct Case {
    TDate beg, end;
    int hours, days, months;
  };
  const Case cases[] = {
      {{19, 1, 1, 0, 0, 0}, {19, 12, 31, 23, 0, 0}, 8760, 365, 12},
      {{20, 1, 1, 0, 0, 0}, {20, 12, 31, 23, 0, 0}, 8784, 366, 12},
      {{19, 1, 15, 0, 0, 0}, {20, 1, 14, 23, 0, 0}, 8760, 365, 13},
      {{19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0}, 48, 2, 1},
  };
  for (const Case& c : cases) {
    TBufMeteoOwner owner(c.beg, c.end);
    TVarSimulList list(&owner);
    EXPECT_EQ(list.NValHour(), c.hours);
    EXPECT_EQ(list.NValDay(), c.days);
    EXPECT_EQ(list.NValMonth(), c.months);
    EXPECT_EQ(list.NValMes(vaHour), c.hours);
    EXPECT_EQ(list.NValMes(vaYear), 0);
  }
  // No count goes beyond a leap year, whatever the dates say.
  TVarSimulList list(nullptr);
  list.DateBeg = {19, 1, 1, 0, 0, 0};
  list.DateEnd = {21, 6, 30, 23, 0, 0};
  EXPECT_EQ(list.NValHour(), 8784);
  EXPECT_EQ(list.NValDay(), 366);
  EXPECT_EQ(list.NValMonth(), 13);
}

TEST_F(VarListBuffers, ValueNumbersAndDates) {
  TBufMeteoOwner owner({19, 1, 31, 0, 0, 0}, {19, 12, 31, 23, 0, 0});
  TVarSimulList list(&owner);
  EXPECT_EQ(list.NoValSim(vaYear), 14);
  EXPECT_EQ(list.DateMes(2, vaMonth), (TDate{19, 2, 28, 0, 0, 0}));  // the day is kept within the month
  EXPECT_EQ(list.DateMes(3, vaDay), (TDate{19, 2, 2, 0, 0, 0}));
  EXPECT_EQ(list.DateMes(25, vaHour), (TDate{19, 2, 1, 0, 0, 0}));
  EXPECT_EQ(list.NoMesByDate({19, 2, 1, 5, 0, 0}, vaHour), 30);
  EXPECT_EQ(list.NoMesByDate({19, 3, 1, 0, 0, 0}, vaMonth), 3);
  EXPECT_EQ(list.NoMesByDate({19, 3, 1, 0, 0, 0}, vaYear), 0);

  TBufMeteoOwner leap({20, 1, 31, 0, 0, 0}, {20, 12, 31, 23, 0, 0});
  TVarSimulList leapList(&leap);
  EXPECT_EQ(leapList.DateMes(2, vaMonth), (TDate{20, 2, 29, 0, 0, 0}));

  // One hour before the start wraps to the last hour of the period.
  list.DateSim = {19, 1, 30, 23, 0, 0};
  list.SetNoValHSim();
  EXPECT_EQ(list.NoValHSim, list.NValHour());
  list.DateSim = {19, 1, 31, 5, 0, 0};
  list.SetNoValHSim();
  EXPECT_EQ(list.NoValHSim, 6);
}

TEST_F(VarListBuffers, RunningSlotsByIdentifier) {
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSimul);
  list.CreateAndAddVarSimul(viBeamNor, vaMonth, vsShow, smSimul);
  list.SetValHSim(viGlobHor, 3.5);
  list.SetValASim(viGlobHor, 1.5);
  list.SetValHSim(viBeamNor, 7.0);  // not stored: ignored
  list.SetValHSim(viE_Grid, 7.0);   // absent: ignored
  list.SetValDSim(viE_Grid, 7.0);
  EXPECT_DOUBLE_EQ(list.GetValHSim(viGlobHor), 3.5);
  EXPECT_DOUBLE_EQ(list.GetValASim(viGlobHor), 1.5);
  EXPECT_DOUBLE_EQ(list.GetValHSim(viBeamNor), 0.0);
  EXPECT_DOUBLE_EQ(list.GetValHSim(viE_Grid), 0.0);
  EXPECT_DOUBLE_EQ(list.GetValDSim(viE_Grid), 0.0);

  list.TransferValH_ASimul({viGlobHor});
  EXPECT_DOUBLE_EQ(list.GetValASim(viGlobHor), 3.5);
  EXPECT_DOUBLE_EQ(list.GetValHSim(viGlobHor), 0.0);
  list.TransferValA_HSimul({viGlobHor});
  EXPECT_DOUBLE_EQ(list.GetValHSim(viGlobHor), 3.5);
  list.TransferValH_BSimul({viGlobHor});
  EXPECT_DOUBLE_EQ(list.GetValBSim(viGlobHor), 3.5);
  list.SetValHSim(viGlobHor, 2.0);
  list.SetValASim(viGlobHor, 4.0);
  list.RAZValH_Simul(2 | 4, {viGlobHor});  // A and B cleared, H kept
  EXPECT_DOUBLE_EQ(list.GetValHSim(viGlobHor), 2.0);
  EXPECT_DOUBLE_EQ(list.GetValASim(viGlobHor), 0.0);
  EXPECT_DOUBLE_EQ(list.GetValBSim(viGlobHor), 0.0);
}

TEST_F(VarListBuffers, SubArraysCombineByTheirMode) {
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  TVarSimul* aver = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSimul);
  TVarSimul* accum = list.CreateAndAddVarSimul(viE_Grid, vaHour, vsSimul, smSimul);
  TVarSimul* flags = list.CreateAndAddVarSimul(viE_User, vaHour, vsSimul, smSimul);
  aver->VarModeSs = vmAver;
  accum->VarModeSs = vmAccum;
  flags->VarModeSs = vmFlags;
  aver->ValASim() = 10;
  aver->ValHSim() = 8;
  accum->ValASim() = 10;
  accum->ValHSim() = 8;
  flags->ValASim() = 5;
  flags->ValHSim() = 2;
  // Listed twice: counted once.
  list.AccumuleValH_ASimul({viT_Amb, viE_Grid, viE_User, viE_Grid}, 0.25, true);
  EXPECT_DOUBLE_EQ(aver->ValASim(), 12.0);
  EXPECT_DOUBLE_EQ(accum->ValASim(), 18.0);
  EXPECT_DOUBLE_EQ(flags->ValASim(), 7.0);
  EXPECT_DOUBLE_EQ(aver->ValHSim(), 0.0);
}

// Counts the boxes that reach the interface.
class CountingBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string&, const std::string&, uint16_t) override { return ++shown, kIdOK; }
  int shown = 0;
};

TEST_F(VarListBuffers, MissingSubArrayModeIsReportedOncePerVariable) {
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().RunContext = rcGUI;
  RuntimeEnv().Debug = true;  // warnings shown as boxes
  CountingBridge bridge;
  SetUiBridge(&bridge);
  ResetCancelledWarnings();
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  TVarSimul* undefined = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSimul);
  undefined->VarModeSs = vmNone;
  for (int hour = 0; hour < 24; ++hour) list.AccumuleValH_ASimul({viT_Amb}, 1.0, true);
  EXPECT_EQ(bridge.shown, 1);
  SetUiBridge(nullptr);
  ResetCancelledWarnings();
  RuntimeEnv() = saved;
}

// A list that belongs to no owner has no period to prepare: the developer is told so, in the program's words, and the
// dates stay as they were.
TEST_F(VarListBuffers, ListWithoutOwnerKeepsItsDatesAndTellsTheDeveloper) {
  test::TDeveloperBoxes boxes;
  ResetCancelledWarnings();
  TVarSimulList list(nullptr);
  const TDate beg = list.DateBeg, end = list.DateEnd;
  (void)list.InitSimulData(smSingle);
  boxes.End();
  ResetCancelledWarnings();
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"InitVarBuffers: A développer"});
  EXPECT_EQ(list.DateBeg, beg);
  EXPECT_EQ(list.DateEnd, end);
}

TEST_F(VarListBuffers, SubHourlyRecordsGiveSumsOrMeans) {
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  TVarSimul* aver = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  TVarSimul* sum = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  aver->VarMode = vmAver;
  sum->VarMode = vmAccum;
  list.GetAccumValA_HSimul();  // no record yet
  EXPECT_DOUBLE_EQ(aver->ValHSim(), 0.0);
  for (int i = 0; i < 4; ++i) {
    aver->ValHSim() = 100;
    sum->ValHSim() = 100;
    list.AccumValH_ASimul();
  }
  EXPECT_EQ(list.NoValASim, 4);
  list.GetAccumValA_HSimul();
  EXPECT_DOUBLE_EQ(aver->ValHSim(), 100.0);
  EXPECT_DOUBLE_EQ(sum->ValHSim(), 400.0);
}

// Three days over a month end, driven in the engine's order: GlobHor summed, T_Amb averaged over the time counted
// by TMeas. Day d (1..3) has GlobHor = hour of the day at each hour (276 a day) and T_Amb = 10 d -/+ 1 by hour.
TEST_F(VarListBuffers, RunAccumulatesHoursDaysMonthsAndYear) {
  TBufMeteoOwner owner({19, 6, 30, 0, 0, 0}, {19, 7, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  list.CreateAndAddVarSimul(viTMeas, vaHour, vsSimul, smSimul);
  list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSimul);
  list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSimul);
  ASSERT_EQ(list.VarSimulByIdent(viT_Amb)->VarMode, vmAver);
  (void)list.InitSimulData(smSimul);
  EXPECT_EQ(list.NValHour(), 72);
  EXPECT_EQ(list.DaySim, 30);
  EXPECT_EQ(list.MonthSim, 6);

  list.DateSim = list.DateBeg;
  list.SimulEnd = false;
  double dAtNoon = -1, mAtNoon = -1, dAfterMonthEnd = -1, mAfterMonthEnd = -1;
  for (int step = 0; step < 100; ++step) {
    const TDate& d = list.DateSim;
    list.NoValHSim = TDateHourDiff(d, list.DateBeg) + 1;
    list.NoValDSim = TDateDayDiff(d, list.DateBeg) + 1;
    list.NoValMSim = TDateMonthDiff(d, list.DateBeg) + 1;
    list.DayEnd = d.Hour == 23;
    list.MonthEnd = list.DayEnd && d.Day == MonthLength(d.Year, d.Month);
    list.SimulEnd = CompareTDate(d, list.DateEnd, 4) >= 0;
    const int day = list.NoValDSim;
    list.SetValHSim(viTMeas, 1.0);
    list.SetValHSim(viGlobHor, d.Hour);
    list.SetValHSim(viT_Amb, 10.0 * day + (d.Hour % 2 == 0 ? -1.0 : 1.0));
    list.SimulAccum(vaHour);
    if (list.DayEnd || list.SimulEnd) {
      list.NormAverages(vaDay);
      list.SimulAccum(vaDay);
    }
    if (list.MonthEnd || list.SimulEnd) {
      list.NormAverages(vaMonth);
      list.SimulAccum(vaMonth);
    }
    if (list.SimulEnd) list.NormAverages(vaYear);
    list.RAZValSimul(kDefaultDate);
    if (d.Day == 2 && d.Hour == 12) {
      dAtNoon = list.GetValDSim(viGlobHor);
      mAtNoon = list.GetValMSim(viGlobHor);
    }
    if (d.Day == 30 && d.Hour == 23) {
      dAfterMonthEnd = list.GetValDSim(viGlobHor);
      mAfterMonthEnd = list.GetValMSim(viGlobHor);
    }
    if (list.SimulEnd) break;
    TDateAddHours(list.DateSim, 1);
  }
  list.SetSingleMode();

  // D runs on during the day (0 + 1 + ... + 12 = 78 at noon), M holds the days already ended in the month (1 July
  // at noon of 2 July); both are cleared at the end of the last day of a month.
  EXPECT_DOUBLE_EQ(dAtNoon, 78.0);
  EXPECT_DOUBLE_EQ(mAtNoon, 276.0);
  EXPECT_DOUBLE_EQ(dAfterMonthEnd, 0.0);
  EXPECT_DOUBLE_EQ(mAfterMonthEnd, 0.0);

  EXPECT_NEAR(list.ValueN(viGlobHor, 5, vaHour, uiNone, 1), 4.0, 1e-6);
  for (int day = 1; day <= 3; ++day) {
    EXPECT_NEAR(list.ValueN(viGlobHor, day, vaDay, uiNone, 1), 276.0, 1e-4) << day;
    EXPECT_NEAR(list.ValueN(viT_Amb, day, vaDay, uiNone, 1), 10.0 * day, 1e-4) << day;
    EXPECT_NEAR(list.ValueN(viTMeas, day, vaDay, uiNone, 1), 24.0, 1e-4) << day;
  }
  EXPECT_NEAR(list.ValueN(viGlobHor, 1, vaMonth, uiNone, 1), 276.0, 1e-6);
  EXPECT_NEAR(list.ValueN(viGlobHor, 2, vaMonth, uiNone, 1), 552.0, 1e-6);
  EXPECT_NEAR(list.ValueN(viGlobHor, 14, vaYear, uiNone, 1), 828.0, 1e-6);
  EXPECT_NEAR(list.ValueN(viT_Amb, 1, vaMonth, uiNone, 1), 10.0, 1e-6);
  EXPECT_NEAR(list.ValueN(viT_Amb, 2, vaMonth, uiNone, 1), 25.0, 1e-6);
  EXPECT_NEAR(list.ValueN(viT_Amb, 14, vaYear, uiNone, 1), 20.0, 1e-6);
  EXPECT_NEAR(list.ValueN(viTMeas, 14, vaYear, uiNone, 1), 72.0, 1e-6);
}

// One variable of each accumulation mode, with hourly values that vary from hour to hour, run over 40 days across
// a month end: once walking the list and once with the accumulation frozen for the loop. The frozen form must give
// every hour, day, month and year bit for bit, whatever mode, weight and condition the variables have.
struct TModeRun {
  std::vector<float> Hours, Days;
  std::vector<double> Months;
};

// aLaidOut: the running values laid out as arrays before freezing, in an order other than the list's. aShort: one
// variable keeps only its first 100 hours (the later ones have nowhere to go).
std::vector<TModeRun> RunEveryMode(bool aFrozen, bool aLaidOut = false, bool aShort = false) {
  TBufMeteoOwner owner({19, 5, 25, 0, 0, 0}, {19, 7, 3, 23, 0, 0});
  TVarSimulList list(&owner);
  struct TDef {
    TVarIdent Id;
    tVarMode Mode;
    TVarIdent Assoc;
    tVarStore Store;
  };
  const TDef defs[] = {
      {viTMeas, vmAccum, viNone, vsSimul},       {viGlobHor, vmAccum, viNone, vsSimul},
      {viT_Amb, vmAver, viNone, vsSimul},        {viGlobInc, vmAccum, viNone, vsSimul},
      {viTArrWtd, vmCondAver, viGlobInc, vsSimul}, {viUArray, vmAverNotNull, viArrayON, vsSimul},
      {viArrayON, vmFlags, viNone, vsSimul},     {viSOC_End, vmInstEnd, viNone, vsSimul},
      {viU_Batt, vmInstDeb, viNone, vsSimul},    {viE_Aux1, vmNone, viNone, vsSimul},
      {viE_Aux2, vmAccum, viNone, vsShow},       {viWindVel, vmAver, viNone, vsMeas},
  };
  for (const TDef& d : defs) {
    TVarSimul* v = list.CreateAndAddVarSimul(d.Id, vaHour, d.Store, smSimul);
    v->VarMode = d.Mode;
    v->VarAssoc1 = d.Assoc;
  }
  (void)list.InitSimulData(smSimul);
  if (aShort) list.VarSimulByIdent(viGlobInc)->ValHorSingle.resize(100);
  list.DateSim = list.DateBeg;
  list.SimulEnd = false;
  if (aLaidOut) {
    const TVarIdent first[] = {viWindVel, viU_Batt, viT_Amb};
    list.LayOutRunSlots(first);
  }
  if (aFrozen) list.FreezeSimulAccum();
  for (int n = 0; !list.SimulEnd; ++n) {
    const TDate& d = list.DateSim;
    list.NoValHSim = TDateHourDiff(d, list.DateBeg) + 1;
    list.NoValDSim = TDateDayDiff(d, list.DateBeg) + 1;
    list.NoValMSim = TDateMonthDiff(d, list.DateBeg) + 1;
    list.DayEnd = d.Hour == 23;
    list.MonthEnd = list.DayEnd && d.Day == MonthLength(d.Year, d.Month);
    list.SimulEnd = CompareTDate(d, list.DateEnd, 4) >= 0;
    int k = 0;
    for (TVarSimul* v : list) {
      ++k;
      v->ValHSim() = std::fmod(0.37 * n * k + 0.11 * k * k, 7.0) - (k % 3 == 0 ? 2.0 : 0.0);
    }
    list.SetValHSim(viTMeas, n % 5 == 0 ? 0.5 : 1.0);
    list.SetValHSim(viArrayON, d.Hour > 6 && d.Hour < 19 ? 1.0 : 0.0);
    list.SimulAccum(vaHour);
    if (list.DayEnd || list.SimulEnd) {
      list.NormAverages(vaDay);
      list.SimulAccum(vaDay);
    }
    if (list.MonthEnd || list.SimulEnd) {
      list.NormAverages(vaMonth);
      list.SimulAccum(vaMonth);
    }
    if (list.SimulEnd) list.NormAverages(vaYear);
    list.RAZValSimul(kDefaultDate);
    TDateAddHours(list.DateSim, 1);
  }
  EXPECT_EQ(list.IsSimulAccumFrozen(), aFrozen);
  list.ReleaseSimulAccum();
  std::vector<TModeRun> runs;
  for (TVarSimul* v : list) runs.push_back({v->ValHorSingle, v->ValDaySingle, v->ValMonth});
  return runs;
}

TEST_F(VarListBuffers, FrozenAccumulationGivesTheSameValuesInEveryMode) {
  const std::vector<TModeRun> plain = RunEveryMode(false);
  for (const bool laidOut : {false, true}) {
    const std::vector<TModeRun> frozen = RunEveryMode(true, laidOut);
    ASSERT_EQ(plain.size(), frozen.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i].Hours, frozen[i].Hours) << "variable " << i << (laidOut ? " laid out" : "");
      EXPECT_EQ(plain[i].Days, frozen[i].Days) << "variable " << i << (laidOut ? " laid out" : "");
      EXPECT_EQ(plain[i].Months, frozen[i].Months) << "variable " << i << (laidOut ? " laid out" : "");
    }
  }
  // A variable with fewer hour values than the period: its first hours as the others', nothing written past them.
  const std::vector<TModeRun> plainShort = RunEveryMode(false, false, true);
  for (const bool laidOut : {false, true}) {
    const std::vector<TModeRun> frozen = RunEveryMode(true, laidOut, true);
    ASSERT_EQ(plainShort.size(), frozen.size());
    for (size_t i = 0; i < plainShort.size(); ++i)
      EXPECT_EQ(plainShort[i].Hours, frozen[i].Hours) << "variable " << i << (laidOut ? " laid out, " : ", ") << "short";
    EXPECT_EQ(frozen[3].Hours.size(), 100u);
    EXPECT_EQ(std::vector<float>(frozen[3].Hours.begin(), frozen[3].Hours.end()),
              std::vector<float>(plain[3].Hours.begin(), plain[3].Hours.begin() + 100));
  }
  // The run did accumulate: an average weighted by its condition, and a sum over the whole period.
  EXPECT_NE(plain[4].Months[13], 0.0);
  EXPECT_NE(plain[1].Months[13], 0.0);
}

// The laid-out running values: the stored variables in the order asked, contiguous per kind, their values carried
// along; the same layout again moves nothing; a variable that stops being stored and one added later keep their own
// cells, and the hour's clear reaches every variable whichever cells it uses.
TEST_F(VarListBuffers, LaidOutRunningValuesStayInPlaceAndCarryTheirValues) {
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  TVarSimul* glob = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSimul);
  TVarSimul* temp = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSimul);
  TVarSimul* show = list.CreateAndAddVarSimul(viE_Aux2, vaHour, vsShow, smSimul);
  TVarSimul* wind = list.CreateAndAddVarSimul(viWindVel, vaHour, vsMeas, smSimul);
  (void)list.InitSimulData(smSimul);
  glob->ValHSim() = 5.0;
  temp->ValDSim() = 7.0;
  wind->ValBSim() = 9.0;
  const TVarIdent first[] = {viWindVel, viT_Amb};
  list.LayOutRunSlots(first);
  EXPECT_EQ(list.RunSlotCount(), 3u);  // the shown variable holds no values
  EXPECT_TRUE(show->HasOwnRunSlots());
  EXPECT_FALSE(glob->HasOwnRunSlots());
  EXPECT_EQ(&temp->ValHSim(), &wind->ValHSim() + 1);
  EXPECT_EQ(&glob->ValHSim(), &wind->ValHSim() + 2);
  EXPECT_EQ(&glob->ValASim(), &wind->ValASim() + 2);
  EXPECT_DOUBLE_EQ(glob->ValHSim(), 5.0);
  EXPECT_DOUBLE_EQ(temp->ValDSim(), 7.0);
  EXPECT_DOUBLE_EQ(wind->ValBSim(), 9.0);
  const double* cell = &glob->ValHSim();
  list.LayOutRunSlots(first);
  EXPECT_EQ(&glob->ValHSim(), cell);

  temp->VarStore = vsShow;
  list.LayOutRunSlots();
  EXPECT_TRUE(temp->HasOwnRunSlots());
  EXPECT_DOUBLE_EQ(temp->ValDSim(), 7.0);
  EXPECT_EQ(&wind->ValHSim(), &glob->ValHSim() + 1);  // list order without a first
  temp->VarStore = vsSimul;
  TVarSimul* added = list.CreateAndAddVarSimul(viGlobInc, vaHour, vsSimul, smSimul);
  EXPECT_TRUE(added->HasOwnRunSlots());

  list.FreezeSimulAccum();
  list.DayEnd = true;
  for (TVarSimul* v : {glob, temp, wind, added}) v->ValHSim() = v->ValASim() = v->ValDSim() = 1.0;
  list.RAZValSimul(kDefaultDate);
  for (TVarSimul* v : {glob, temp, wind, added}) {
    EXPECT_DOUBLE_EQ(v->ValHSim(), 0.0) << v->Acronym;
    EXPECT_DOUBLE_EQ(v->ValASim(), 0.0) << v->Acronym;
    EXPECT_DOUBLE_EQ(v->ValDSim(), 0.0) << v->Acronym;
  }
  // A deleted variable leaves its cells unused; the others stay where they were.
  cell = &wind->ValHSim();
  list.Delete(list.IndexOf(glob));
  list.FreezeSimulAccum();
  wind->ValHSim() = 3.0;
  list.RAZValSimul(kDefaultDate);
  EXPECT_EQ(&wind->ValHSim(), cell);
  EXPECT_DOUBLE_EQ(wind->ValHSim(), 0.0);
}

TEST_F(VarListBuffers, AddingAVariableDropsTheFrozenAccumulation) {
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  TVarSimul* glob = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSimul);
  (void)list.InitSimulData(smSimul);
  list.FreezeSimulAccum();
  ASSERT_TRUE(list.IsSimulAccumFrozen());
  // A variable added meanwhile is accumulated too: the list is walked again.
  TVarSimul* temp = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSimul);
  EXPECT_FALSE(list.IsSimulAccumFrozen());
  list.NoValHSim = 1;
  glob->ValHSim() = 2.0;
  temp->ValHSim() = 3.0;
  list.SimulAccum(vaHour);
  EXPECT_DOUBLE_EQ(temp->ValDSim(), 3.0);
  EXPECT_DOUBLE_EQ(glob->ValDSim(), 2.0);
}

TEST_F(VarListBuffers, ValueNCreatesDurationAndUsefulEnergy) {
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  EXPECT_NEAR(list.ValueN(viTMeas, 7, vaHour, uiNone, 1), 1.0, 1e-6);
  ASSERT_NE(list.VarSimulByIdent(viTMeas), nullptr);
  EXPECT_EQ(list.VarSimulTMeas, nullptr);  // this path does not set the reference

  (void)list.ValueN(viEUseful, 1, vaMonth, uiNone, 1);
  const TVarSimul* useful = list.VarSimulByIdent(viEUseful);
  ASSERT_NE(useful, nullptr);
  EXPECT_EQ(useful->VarAcc, vaMonth);
  EXPECT_EQ(useful->VarStore, vsShow);
  EXPECT_DOUBLE_EQ(list.ValueN(viE_Grid, 1, vaMonth, uiNone, 1), 0.0);  // no variable, no value
}

TEST_F(VarListBuffers, AccumulationOrderFollowsFirstAssociate) {
  TBufMeteoOwner owner({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&owner);
  list.CreateAndAddVarSimul(viU_Pump, vaHour, vsSimul, smSingle);   // its Pump_ON is not in the list
  list.CreateAndAddVarSimul(viTArrWtd, vaHour, vsSimul, smSingle);  // weighted by GlobInc
  list.CreateAndAddVarSimul(viGlobInc, vaHour, vsSimul, smSingle);
  list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
  ASSERT_EQ(list.VarSimulByIdent(viTArrWtd)->VarAssoc1, viGlobInc);
  ASSERT_EQ(list.VarSimulByIdent(viU_Pump)->VarAssoc1, viPump_ON);
  std::vector<TVarIdent> order;
  for (TVarSimul* v : list.GetAccumOrder()) order.push_back(v->VarIdent);
  EXPECT_EQ(order, (std::vector<TVarIdent>{viGlobInc, viGlobHor, viTArrWtd, viU_Pump}));
}

TEST_F(VarListBuffers, LegacyResultsFillMonthlyValues) {
  TBufMeteoOwner owner({19, 1, 1, 0, 0, 0}, {19, 12, 31, 23, 0, 0});
  TVarSimulList list(&owner);
  list.AddVariable(viGlobHor);
  list.AddVariable(viE_Grid);
  list.AddVariable(viDTArrGl);
  list.AddVariable(viBeamNor);  // derived: keeps no values
  TResult year;
  year.GlobHor = 1200;
  year.ESurplus = 0.5;  // not above 1: AccSys 0 gives the grid energy
  year.AccSys = {900};
  year.DTChGlob = 300;
  year.GlobInc = 1500;
  list.StoreFromResults(14, &year);
  for (int m = 1; m <= 12; ++m) {
    TResult month;
    month.GlobHor = 100 + m;
    month.ESurplus = 10 * m;  // above 1: taken as it is
    month.AccSys = {1};
    list.StoreFromResults(m, &month);
  }
  list.StoreFromResults(3, nullptr);
  list.StoreFromResults(15, &year);  // outside the record's months: nothing
  const TVarSimul* g = list.VarSimulByIdent(viGlobHor);
  EXPECT_EQ(g->NValMonth, 12);
  EXPECT_EQ(list.VarSimulByIdent(viBeamNor)->NValMonth, 12);
  EXPECT_DOUBLE_EQ(g->GetValMonth(14), 1200.0);
  EXPECT_DOUBLE_EQ(g->GetValMonth(5), 105.0);
  EXPECT_DOUBLE_EQ(list.VarSimulByIdent(viE_Grid)->GetValMonth(14), 900.0);
  EXPECT_DOUBLE_EQ(list.VarSimulByIdent(viE_Grid)->GetValMonth(7), 70.0);
  EXPECT_DOUBLE_EQ(list.VarSimulByIdent(viDTArrGl)->GetValMonth(14), 0.2);
  EXPECT_DOUBLE_EQ(list.VarSimulByIdent(viDTArrGl)->GetValMonth(2), 0.0);  // no incident global: 0

  // A record shorter than a variable asks for: the missing entry counts 0.
  list.AddVariable(viIBatCh);
  TResult shortRecord;
  shortRecord.AccSys = {1, 2};
  list.StoreFromResults(14, &shortRecord);
  EXPECT_DOUBLE_EQ(list.VarSimulByIdent(viIBatCh)->GetValMonth(14), 0.0);
}

}  // namespace
}  // namespace tarvik
