#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "common/shipped_texts.h"
#include "shading/shading_log_capture.h"

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "base/objects/obj_pv_types.h"
#include "project/needs/user_needs.h"
#include "util/tags/tag_list.h"
#include "util/core/ui_bridge.h"
#include "simvars/var_simul.h"
#include "util/files/dos_str.h"
#include "util/math/statistics.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

class TSouth : public TNeedsContext {
 public:
  int SgnLat() const override { return -1; }
};

class TWell : public TNeedsContext {
 public:
  TPmpSystLayout PmpSystLayout() const override { return plWell; }
  double DynamicLowerLevel() const override { return 35; }
};

TDate Date90(int m, int d, int h = 0) { return MakeTDate(90, m, d, h, 0, 0); }

// Sums of the typical year hour by hour, day by day and month by month must agree with the day, month and year
// answers of every load that does not draw at random.
void ExpectHoursSumToDaysMonthsYear(const TUserNeeds& u) {
  double year = 0;
  for (int m = 1; m <= 12; ++m) {
    double month = 0;
    for (int d = 1; d <= NeedsMonthDays(m); ++d) {
      double day = 0;
      for (int h = 0; h < 24; ++h) day += u.NeedsHour(Date90(m, d, h));
      EXPECT_NEAR(u.NeedsDay(Date90(m, d)), day, 1e-9 * std::max(1.0, day)) << m << "/" << d;
      month += day;
    }
    EXPECT_NEAR(u.NeedsMonth(Date90(m, 1)), month, 1e-6 * std::max(1.0, month)) << "month " << m;
    year += month;
  }
  EXPECT_NEAR(u.NeedsYear(), year, 1e-6 * std::max(1.0, year));
}

std::vector<double> FlatDay(double perHour) {
  std::vector<double> s(25, perHour);
  s[24] = 24 * perHour;
  return s;
}

// A constant load of 2 kW: 7.2 MJ an hour, 172.8 MJ a day, 5356.8 MJ in January, 63072 MJ a year.
TEST(UserNeeds, ConstantLoadFigures) {
  TUserNeeds u;
  u.LoadType = ltConstant;
  u.ChargeCte = 2;
  EXPECT_NEAR(u.NeedsHour(Date90(1, 1, 5)), 7.2, 1e-12);
  EXPECT_NEAR(u.NeedsDay(Date90(1, 1)), 172.8, 1e-9);
  EXPECT_NEAR(u.NeedsMonth(Date90(1, 1)), 5356.8, 1e-9);
  EXPECT_NEAR(u.NeedsYear(), 63072, 1e-6);
  EXPECT_NEAR(u.PLoadAver(), 2, 1e-12);
  EXPECT_EQ(u.PLoadMax(), 2);
  EXPECT_EQ(u.PLoadMin(0, 23), 2);
  EXPECT_EQ(u.ILoadMax(0.05), 0);
  EXPECT_NEAR(u.ILoadMax(24), 2000.0 / 24, 1e-9);
  EXPECT_NEAR(u.NightRatio(), 0.5, 1e-12);  // hours 0..6 and 19..23: 12 of 24
  ExpectHoursSumToDaysMonthsYear(u);
}

// The daily extremes over the first days of the months: a monthly load of m MJ a day in month m gives 1, 12 and
// 6.5 for any option; a constant load answers option 0 only (another gives 0, with a developer warning).
TEST(UserNeeds, DailyExtremesAndMonthlyUnit) {
  TUserNeeds monthly;
  monthly.LoadType = ltMonthly;
  monthly.ValMens.assign(13, 0.0);
  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) monthly.ValMens[size_t(m - 1)] = m * days[m - 1];
  for (int option : {0, 3}) {
    EXPECT_NEAR(monthly.NeedsDMin(option), 1.0, 1e-9) << option;
    EXPECT_NEAR(monthly.NeedsDMax(option), 12.0, 1e-9) << option;
    EXPECT_NEAR(monthly.NeedsDMoy(option), 6.5, 1e-9) << option;
  }
  TUserNeeds constant;
  constant.LoadType = ltConstant;
  constant.ChargeCte = 2;
  EXPECT_NEAR(constant.NeedsDMin(0), 172.8, 1e-9);
  EXPECT_NEAR(constant.NeedsDMax(0), 172.8, 1e-9);
  EXPECT_NEAR(constant.NeedsDMoy(0), 172.8, 1e-9);
  EXPECT_EQ(constant.NeedsDMin(1), 0);
  EXPECT_EQ(constant.NeedsDMax(1), 0);
  EXPECT_EQ(constant.NeedsDMoy(1), 0);
  struct Case {
    tLoadType Type;
    uint8_t Unit, Monthly;
  } const cases[] = {{ltConstant, 7, 7},     {ltMonthly, 3, 3},      {ltDailyProfile, 4, 12}, {ltDailyProfile, 5, 22},
                     {ltProbability, 4, 12}, {ltProbability, 2, 22}, {ltHouseHold, 4, 22},    {ltHourlyFile, 4, 22}};
  for (const Case& c : cases) {
    TUserNeeds u;
    u.LoadType = c.Type;
    EXPECT_EQ(u.NoUnitMens(c.Unit), c.Monthly) << int(c.Type) << " " << int(c.Unit);
  }
}

TEST(UserNeeds, DeterministicKindsSumUp) {
  struct Case {
    const char* Name;
    void (*Make)(TUserNeeds&);
  };
  const Case cases[] = {
      {"monthly", [](TUserNeeds& u) {
         u.LoadType = ltMonthly;
         u.ValMens.assign(13, 0);
         for (int m = 0; m < 12; ++m) u.ValMens[static_cast<size_t>(m)] = 1000 + 100 * m;
       }},
      {"daily yearly", [](TUserNeeds& u) {
         u.LoadType = ltDailyProfile;
         u.ValHoraire.GetSeries(1) = FlatDay(1.5);
         u.ValHoraire.GetSeries(1)[20] = 9;
       }},
      {"daily seasonal", [](TUserNeeds& u) {
         u.LoadType = ltDailyProfile;
         u.UsesModul = umSeasonal;
         for (int s = 1; s <= 4; ++s) u.ValHoraire.GetSeries(s) = FlatDay(s);
       }},
      {"household weekly days", [](TUserNeeds& u) {
         u.LoadType = ltHouseHold;
         u.HouseHoldUses = std::make_unique<THouseHoldUses>();
         THouseAppliances& a = *u.HouseHoldUses->HouseAppls[1];
         a.NApp[1] = 4, a.AppPower[1] = 10;
         a.SetHourDefault(1);
         a.NApp[9] = 2, a.AppPower[9] = 5;
         a.NWorkingDays = 5;
       }},
      {"water", [](TUserNeeds& u) {
         u.LoadType = ltWaterNeeds;
         u.WaterUse = std::make_unique<TWaterUse>();
         u.WaterUse->FlowAn = 10;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TUserNeeds u;
    c.Make(u);
    u.SetCalcul();
    u.CalculSommes();
    if (u.LoadType == ltWaterNeeds) {
      // Water needs are volumes by the hour; their monthly energy is the water use's, not a load's.
      EXPECT_NEAR(u.NeedsHour(Date90(2, 3, 4)) * 24, 10, 1e-12);
      continue;
    }
    ExpectHoursSumToDaysMonthsYear(u);
  }
}

TEST(UserNeeds, MonthlyLoadAndProfileScaling) {
  TUserNeeds u;
  u.LoadType = ltMonthly;
  u.ValMens.assign(13, 0);
  u.ValMens[0] = 2678.4;  // 744 kWh
  EXPECT_NEAR(u.NeedsHour(Date90(1, 9, 13)), 3.6, 1e-12);
  EXPECT_NEAR(u.PLoadMax(), 2678.4 / 2592, 1e-12);
  // A yearly profile of 36 MJ a day gives 1116 MJ in January; with January's monthly energy of 2232 MJ each hour
  // doubles.
  TUserNeeds p;
  p.LoadType = ltDailyProfile;
  p.ValHoraire.GetSeries(1) = FlatDay(1.5);
  EXPECT_NEAR(p.NeedsMonth(Date90(1, 1)), 1116, 1e-9);
  p.UsesModul = umMonthly;
  p.ValMens.assign(13, 0);
  p.ValMens[0] = 2232;
  EXPECT_NEAR(p.NeedsHour(Date90(1, 2, 7)), 3.0, 1e-12);
  EXPECT_NEAR(p.NeedsMonth(Date90(1, 1)), 2232, 1e-9);
}

TEST(UserNeeds, ModulationSeries) {
  TUserNeeds u;
  u.LoadType = ltDailyProfile;
  u.UsesModul = umWeekly;
  u.ValHoraire.GetSeries(1) = FlatDay(2);
  u.ValHoraire.GetSeries(2) = FlatDay(1);
  // 6 January 1990 is a Saturday.
  EXPECT_EQ(u.SeriesOfDate(Date90(1, 6)), 2);
  EXPECT_EQ(u.SeriesOfDate(Date90(1, 5)), 1);
  EXPECT_NEAR(u.NeedsMonth(Date90(1, 1)), (5 * 48.0 + 2 * 24.0) * 31 / 7, 1e-9);
  u.UsesModul = umSeasonal;
  EXPECT_EQ(u.SeriesOfDate(Date90(1, 15)), 3);  // northern winter
  TSouth south;
  u.SetContext(&south);
  EXPECT_EQ(u.SeriesOfDate(Date90(1, 15)), 1);  // southern summer
}

// Every draw lands in the bin that holds all the probability; a thread seeded alike draws alike.
TEST(UserNeeds, ProbabilityDraws) {
  TUserNeeds u;
  u.LoadType = ltProbability;
  std::vector<double>& s = u.ValHoraire.GetSeries(1);
  s.assign(15, 0);
  s[2] = 100;
  s[14] = 0.1;
  u.NValHoraire = 1;
  u.CalculSommes();
  EXPECT_NEAR(s[12], 21.6, 1e-9);
  EXPECT_NEAR(u.MoyenneProb(1), 0.25, 1e-12);
  for (int i = 0; i < 200; ++i) {
    const double e = u.NeedsHour(Date90(3, 1, i % 24));
    EXPECT_GE(e, 0.2 * 3.6 - 1e-12);
    EXPECT_LE(e, 0.3 * 3.6 + 1e-12);
  }
  SeedThreadRandom(7);
  const double a = u.NeedsHour(Date90(1, 1, 1));
  SeedThreadRandom(7);
  EXPECT_EQ(u.NeedsHour(Date90(1, 1, 1)), a);
}

// A seasonal probability load draws from the season's own profile.
TEST(UserNeeds, SeasonalProbabilityDrawsFromTheSeason) {
  TUserNeeds u;
  u.LoadType = ltProbability;
  u.UsesModul = umSeasonal;
  for (int n = 1; n <= 4; ++n) {
    std::vector<double>& s = u.ValHoraire.GetSeries(n);
    s.assign(15, 0);
    s[static_cast<size_t>(n == 3 ? 9 : 0)] = 100;  // winter in the top bins, the others in bin 1
    s[13] = 100;
    s[14] = 1;
  }
  for (int h = 0; h < 24; ++h) {
    EXPECT_GE(u.NeedsHour(Date90(1, 10, h)), 9 * 3.6 - 1e-9);   // January: northern winter
    EXPECT_LE(u.NeedsHour(Date90(7, 10, h)), 1 * 3.6 + 1e-9);   // July: summer
  }
}

TEST(UserNeeds, RenormalisedProbabilities) {
  TUserNeeds u;
  u.LoadType = ltProbability;
  std::vector<double>& s = u.ValHoraire.GetSeries(1);
  s.assign(15, 0);
  for (int i = 0; i < 12; ++i) s[static_cast<size_t>(i)] = i == 3 ? 20 : 100.0 / 11;
  u.RenormProb(1, 4);
  EXPECT_NEAR(s[3], 20, 1e-12);
  EXPECT_NEAR(s[0], 100.0 / 11 * 0.8, 1e-9);
  EXPECT_NEAR(s[13], 100, 1e-9);
  // An empty series is left empty, not given values (it would then be written).
  u.RenormProb(2, 0);
  EXPECT_TRUE(u.ValHoraire.Series(2)->empty());
}

// With the developer's trace on, reading an hour of a series logs the series, the hour and the series length on
// entry and the value on exit.
TEST(UserNeeds, HourValueTrace) {
  TUserNeedsValHoraires v;
  v.GetSeries(2) = FlatDay(1.5);
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().TestMode = false;
  SetDebugTraceOn(true);
  std::string text;
  {
    shading_test::TLogCapture log("needs_value_trace");
    EXPECT_EQ(v.ValueH(2, 7), 1.5);
    text = log.Text();
  }
  SetDebugTraceOn(false);
  RuntimeEnv() = saved;
  for (const char* expected : {"|ValueH IN", "aSerie = 2, aHour = 7, Length = 25", "|ValueH OUT", "Result = 1.500"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The smallest hourly power starts from 1,000,000 kW: an unlimited load, or hours that hold no hour of the day,
// give 1,000,000 / 3.6 kW.
TEST(UserNeeds, SmallestHourlyPower) {
  struct Case {
    const char* name;
    tLoadType kind;
    int from, to;
    double expected;
  } cases[] = {
      {"unlimited", ltUnlimited, 0, 23, 1e6 / 3.6},
      {"profile, no hour in range", ltDailyProfile, 30, 40, 1e6 / 3.6},
      {"profile, night hours", ltDailyProfile, 0, 5, 0.5 / 3.6},
  };
  for (const Case& c : cases) {
    TUserNeeds u;
    u.LoadType = c.kind;
    u.ValHoraire.GetSeries(1) = FlatDay(0.5);
    EXPECT_NEAR(u.PLoadMin(c.from, c.to), c.expected, 1e-6) << c.name;
  }
}

// Only the night hours of a load count as night.
TEST(UserNeeds, NightRatioFollowsTheHours) {
  TUserNeeds u;
  u.LoadType = ltDailyProfile;
  std::vector<double> day(25, 0);
  for (int h = 9; h <= 16; ++h) day[static_cast<size_t>(h)] = 1;
  day[24] = 8;
  u.ValHoraire.GetSeries(1) = day;
  EXPECT_EQ(u.NightRatio(), 0);
  std::vector<double> night(25, 0);
  night[2] = 3, night[12] = 1, night[24] = 4;
  u.ValHoraire.GetSeries(1) = night;
  EXPECT_NEAR(u.NightRatio(), 0.75, 1e-12);
}

TEST(UserNeeds, Validity) {
  struct Case {
    const char* Name;
    void (*Make)(TUserNeeds&);
    bool Valid;
  };
  const Case cases[] = {
      {"unlimited", [](TUserNeeds& u) { u.LoadType = ltUnlimited; }, false},
      {"1 W constant", [](TUserNeeds& u) { u.LoadType = ltConstant, u.ChargeCte = 0.000001; }, true},
      {"0 constant", [](TUserNeeds& u) { u.LoadType = ltConstant, u.ChargeCte = 0; }, false},
      {"zero months", [](TUserNeeds& u) { u.LoadType = ltMonthly, u.ValMens.assign(13, 0); }, false},
      {"one month", [](TUserNeeds& u) { u.LoadType = ltMonthly, u.ValMens.assign(13, 0), u.ValMens[4] = 0.02; }, true},
      {"household without appliances", [](TUserNeeds& u) { u.LoadType = ltHouseHold; }, false},
  };
  for (const Case& c : cases) {
    TUserNeeds u;
    c.Make(u);
    EXPECT_EQ(u.IsValidUserneeds(), c.Valid) << c.Name;
  }
}

// ---- Water needs ----

TEST(WaterUse, YearlyVolumesAndEnergies) {
  TWaterUse w;
  w.FlowAn = 10;
  w.HeadAn = 2;
  EXPECT_NEAR(w.EnergyValJour(Date90(5, 1)), 2, 1e-12);
  EXPECT_NEAR(w.FlowValMens(Date90(2, 1)), 280, 1e-12);
  EXPECT_NEAR(w.FlowValAn(), 3650, 1e-9);
  EXPECT_NEAR(w.EnergyValAn(), 730, 1e-9);
  // 1 m3 lifted 10.19 m (1 bar) takes rho g V H = 1000 x 9.81 x 1 x 10.19 J = 0.1 MJ.
  EXPECT_NEAR(1.0 * (10 * 0.0981) * 0.1, 1000 * 9.81 * 1 * 10 / 1e6, 1e-9);
}

TEST(WaterUse, SeasonalAndMonthlyHeads) {
  TWaterUse w;
  w.HeadModul = umSeasonal;
  w.HeadSais = {1, 2, 3, 4};
  EXPECT_NEAR(w.HeadMoyAn(), 2.5, 1e-12);
  EXPECT_EQ(w.StaticHeadMax(), 4);
  EXPECT_EQ(w.HeadValJour(Date90(1, 1)), 3);
  w.SgnLat = -1;
  EXPECT_EQ(w.HeadValJour(Date90(1, 1)), 1);
  TWaterUse m;
  m.FlowModul = umMonthly;
  m.FlowMois[0] = 10;
  EXPECT_NEAR(m.FlowValAn(), 310, 1e-12);
  m.SetValDefault();
  EXPECT_NEAR(m.FlowAn, 310.0 / 365, 1e-12);
  TWaterUse none;
  none.FlowModul = umNone;
  none.FlowAn = 5;
  EXPECT_EQ(none.FlowValJour(Date90(3, 1)), 0);
  EXPECT_EQ(none.FlowMaxJour(), 0);
}

TEST(WaterUse, Checks) {
  struct Case {
    const char* Name;
    void (*Edit)(TWaterUse&);
    TErrorCode Begin, Code;
  };
  const Case cases[] = {
      {"no flow", [](TWaterUse& w) { w.HeadModul = umNone; }, ecNone, efUWT_DefWaterNeedsYear},
      {"no flow, after 1111", [](TWaterUse& w) { w.HeadModul = umNone; }, efUWT_DefWaterNeedsYear, efUWT_DefHead},
      {"well deeper than the head", [](TWaterUse& w) { w.FlowAn = 5, w.HeadAn = 3; }, ecNone, efUWT_MaxHead_GT_Depth},
      {"monthly head reaching 4 bar",
       [](TWaterUse& w) { w.FlowAn = 5, w.HeadModul = umMonthly, w.HeadMois.fill(2), w.HeadMois[6] = 4; }, ecNone,
       ecNone},
  };
  TWell well;
  for (const Case& c : cases) {
    TUserNeeds u(nullptr, &well);
    u.LoadType = ltWaterNeeds;
    u.WaterUse = std::make_unique<TWaterUse>();
    c.Edit(*u.WaterUse);
    EXPECT_EQ(u.VerifWaterUse(0, c.Begin).ErrCode, c.Code) << c.Name;
  }
}

// ---- Household ----

TEST(Household, ChannelsAndDays) {
  THouseAppliances a;
  EXPECT_EQ(a.EnerDayTot(0, 23), 0);
  EXPECT_EQ(a.VerifAppliances(0).ErrCode, efUHA_NoApplianceDef);
  a.SetValeurJour(0.864);
  EXPECT_NEAR(a.AppPower[10], 10, 1e-12);
  EXPECT_NEAR(a.EnerDayTot(0, 23), 240, 1e-9);
  EXPECT_NEAR(a.PowerDayMax(), 10, 1e-12);
  THouseAppliances b;
  b.NApp[9] = 1, b.AppPower[9] = 5;
  EXPECT_NEAR(b.EnerDayTot(0, 23), 120, 1e-12);
  EXPECT_EQ(b.EnerStandBy_WE_Day(), 0);
  b.NApp[9] = 2;
  EXPECT_NEAR(b.EnerStandBy_WE_Day(), 120, 1e-12);
  b.NApp[1] = 1;
  b.SetHourDefault(1, std::array<double, 11>{0, 8}.data());
  EXPECT_EQ(b.HoursDefined[1][1], 0xFF0000);  // hours 16..23
  b.SetHourDefault(1, std::array<double, 11>{0, 30}.data());
  EXPECT_EQ(b.HoursDefined[1][1], static_cast<int32_t>(kAllHours));
}

TEST(Household, PeriodsAndWeekEnds) {
  THouseHoldUses h;
  THouseAppliances& a = *h.HouseAppls[1];
  a.NApp[9] = 2, a.AppPower[9] = 10;
  a.NApp[1] = 2, a.AppPower[1] = 50;
  a.SetHourDefault(1);  // 5 hours from 19 h
  a.NWorkingDays = 5;
  const TDate saturday = MakeTDate(90, 1, 6, 20, 0, 0);
  EXPECT_NEAR(h.ValeurJ(saturday, false), 0.864, 1e-12);
  EXPECT_NEAR(h.ValeurH(saturday, false), 0.036, 1e-12);
  EXPECT_NEAR(h.ValeurH(saturday, true), (100 + 10) * 0.0036, 1e-12);
  // From 10:30 to 12:15 of a working day: half of hour 10, hour 11 and a quarter of hour 12, each 10 Wh.
  EXPECT_NEAR(h.LoadBetween(MakeTDate(90, 1, 3, 10, 30, 0), MakeTDate(90, 1, 3, 12, 15, 0), false),
              (0.5 + 1 + 0.25) * 10 * 0.0036, 1e-12);
  a.NWorkingDays = 7;
  EXPECT_NEAR(h.ValeurAn(true), 365 * a.EnerDayTotMJ(0, 23), 1e-9);
  // Weekly modulation: working days and week-end days each have their own profile.
  h.UsesModul = umWeekly;
  a.NWorkingDays = 5;
  THouseAppliances& we = *h.HouseAppls[2];
  we.NApp[3] = 1, we.AppPower[3] = 100;
  we.SetHourDefault(3);
  EXPECT_NEAR(h.ValeurJ(saturday, false), 200 * 0.0036, 1e-12);
  EXPECT_NEAR(h.ValeurJ(MakeTDate(90, 1, 3, 0, 0, 0), false), a.EnerDayTotMJ(0, 23), 1e-12);
}

// ---- File ----

std::string WriteToText(TUserNeeds& u) {
  auto s = TDOSStr::FromString({}, dosCreate);
  u.Write(*s);
  return s->Text();
}

// The day's channels in use, each a block declared by its channel's tag list, then the working days and the end
// line; a day with no channel in use writes nothing.
TEST(Household, WrittenChannelBlocks) {
  THouseAppliances a;
  auto none = TDOSStr::FromString({}, dosCreate);
  EXPECT_EQ(a.Write(*none, 4), 0);
  EXPECT_EQ(none->Text(), "");
  a.NApp[1] = 4, a.AppPower[1] = 10;
  a.AppName[1] = "Lamps";
  a.HoursDefined[1][1] = a.HoursDefined[1][2] = 16252928;  // hours 19..23
  a.NWorkingDays = 5;
  auto s = TDOSStr::FromString({}, dosCreate);
  EXPECT_GT(a.Write(*s, 4), 0);
  EXPECT_EQ(s->Text(),
            "    HouseAppliance, NoApp=1\r\n      NApp=4\r\n      AppName=Lamps\r\n      NValperHour=2\r\n"
            "      HoursDefined=16252928,16252928,\r\n      AppPower=10.0\r\n    End HouseAppliance no 1\r\n"
            "    NJourW_E=5\r\n  End Appliances\r\n");
  a.NoAppRW = 1;
  a.NSPIndent = 0;
  a.fSetTagList(1, 0);
  ASSERT_NE(a.TagList, nullptr);
  EXPECT_EQ(a.TagList->EndTag, "End HouseAppliance no 1");
  EXPECT_GT(a.TagList->GetTagIndex("HouseAppliance, NoApp"), 0);
}

// A household made here is new until written or read; both leave it as its file holds it.
TEST(Household, NewSavedAndLoadedStates) {
  THouseHoldUses h;
  EXPECT_TRUE(h.GetModifBit(8));
  EXPECT_FALSE(h.GetFileImage());
  h.HouseAppls[1]->NApp[1] = 1, h.HouseAppls[1]->AppPower[1] = 10;
  h.NSPIndent = 4;
  auto s = TDOSStr::FromString({}, dosCreate);
  EXPECT_GT(h.Write(*s), 0);
  EXPECT_EQ(s->Text().rfind("    UsesModul=Yearly\r\n", 0), 0u) << s->Text();
  EXPECT_TRUE(h.GetFileImage());
  THouseHoldUses back;
  back.NSPIndent = 4;
  auto in = TDOSStr::FromString(s->Text());
  ASSERT_TRUE(back.Read(*in).IsEmpty());
  EXPECT_TRUE(back.GetFileImage());
  EXPECT_EQ(back.IsEqual(&h), 0u);
}

TEST(UserNeedsFile, RoundTripOfEachKind) {
  struct Case {
    const char* Name;
    void (*Make)(TUserNeeds&);
  };
  const Case cases[] = {
      {"constant", [](TUserNeeds& u) { u.LoadType = ltConstant, u.ChargeCte = 1.25; }},
      {"weekly profile", [](TUserNeeds& u) {
         u.LoadType = ltDailyProfile, u.UsesModul = umWeekly, u.NJourSem = 6;
         u.ValHoraire.GetSeries(1) = FlatDay(3.6);
         u.ValHoraire.GetSeries(2) = FlatDay(1.8);
       }},
      {"monthly", [](TUserNeeds& u) { u.LoadType = ltMonthly, u.ValMens.assign(13, 360); }},
      {"household", [](TUserNeeds& u) {
         u.LoadType = ltHouseHold;
         u.HouseHoldUses = std::make_unique<THouseHoldUses>();
         u.HouseHoldUses->UsesModul = umSeasonal;
         for (int s = 1; s <= 4; ++s) {
           THouseAppliances& a = *u.HouseHoldUses->HouseAppls[static_cast<size_t>(s)];
           a.NApp[1] = static_cast<int16_t>(s), a.AppPower[1] = 15;
           a.SetHourDefault(1);
           a.NWorkingDays = 5;
         }
       }},
      {"water", [](TUserNeeds& u) {
         u.LoadType = ltWaterNeeds;
         u.WaterUse = std::make_unique<TWaterUse>();
         u.WaterUse->FlowModul = umMonthly;
         for (int m = 0; m < 12; ++m) u.WaterUse->FlowMois[static_cast<size_t>(m)] = 5 + m;
         u.WaterUse->HeadAn = 3;
       }},
      {"heads only", [](TUserNeeds& u) {
         u.LoadType = ltWaterHead;
         u.WaterUse = std::make_unique<TWaterUse>();
         u.WaterUse->HeadModul = umSeasonal;
         u.WaterUse->HeadSais = {2, 3, 4, 5};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TUserNeeds a;
    c.Make(a);
    const std::string text = WriteToText(a);
    SCOPED_TRACE(text);
    TUserNeeds b;
    auto s = TDOSStr::FromString(text);
    EXPECT_TRUE(b.Read(*s).HasNoFatalError());
    EXPECT_EQ(b.IsEqual(a), 0u);
    EXPECT_NEAR(b.NeedsYear(), a.NeedsYear(), 1e-3 * std::max(1.0, a.NeedsYear()));
    if (a.WaterUse) {
      ASSERT_TRUE(b.WaterUse);
      EXPECT_EQ(b.WaterUse->IsEqual(a.WaterUse.get()), 0u);
    }
  }
}

// A load read over one already filled takes the household of its file alone: the appliances of the former
// seasons, which a yearly household's file does not carry, do not stay behind.
TEST(UserNeedsFile, AReadOverAFilledLoadTakesTheFilesHouseholdAlone) {
  TUserNeeds a;
  a.LoadType = ltHouseHold;
  a.HouseHoldUses = std::make_unique<THouseHoldUses>();
  a.HouseHoldUses->UsesModul = umYearly;
  THouseAppliances& y = *a.HouseHoldUses->HouseAppls[1];
  y.NApp[1] = 2, y.AppPower[1] = 15;
  y.SetHourDefault(1);
  TUserNeeds b;
  b.LoadType = ltHouseHold;
  b.HouseHoldUses = std::make_unique<THouseHoldUses>();
  b.HouseHoldUses->UsesModul = umSeasonal;
  for (int k = 1; k <= 4; ++k) {
    THouseAppliances& s = *b.HouseHoldUses->HouseAppls[static_cast<size_t>(k)];
    s.NApp[1] = 7, s.AppPower[1] = 40;
  }
  auto s = TDOSStr::FromString(WriteToText(a));
  ASSERT_TRUE(b.Read(*s).HasNoFatalError());
  ASSERT_TRUE(b.HouseHoldUses);
  EXPECT_EQ(b.HouseHoldUses->HouseAppls[1]->NApp[1], 2);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(b.HouseHoldUses->HouseAppls[static_cast<size_t>(k)]->NApp[1], 0) << k;
}

// An hourly-file load not rescaled reads back with its yearly total in kWh as the target the dialog shows (and
// that rescaling would keep): 48 hours at 2 kW are 96 kWh.
TEST(UserNeedsFile, AnHourlyFileLoadReadsBackItsYearlyTotalInKWh) {
  TUserNeeds a;
  a.LoadType = ltHourlyFile;
  a.HourlyLoad = std::make_unique<THourlyParams>(&a, viELoadIN);
  std::string text = "Date;Load\n;[kW]\n";
  for (int d = 1; d <= 2; ++d)
    for (int h = 0; h < 24; ++h) {
      char line[64];
      std::snprintf(line, sizeof line, "%02d/01/1990 %02d:00;2.000\n", d, h);
      text += line;
    }
  a.HourlyLoad->ShowFile = std::make_unique<THourlyFileLines>();
  ASSERT_TRUE(a.HourlyLoad->ShowFile->SetText(text).HasNoFatalError());
  a.HourlyLoad->StoreMode = 0;  // the values kept in the object
  ASSERT_FALSE(a.HourlyLoad->GetParSimulFromLines().HasFatalError());
  ASSERT_NEAR(a.HourlyLoad->YearlySum(), 96, 1e-4);
  TUserNeeds b;
  auto s = TDOSStr::FromString(WriteToText(a));
  ASSERT_TRUE(b.Read(*s).HasNoFatalError());
  ASSERT_TRUE(b.UsesHourlyFile());
  EXPECT_NEAR(b.fYearlySum, 96, 1e-4);
  EXPECT_EQ(b.fRenormMonth, moYear);
}

// A constant load is kept in kW and typed in kW, kWh or MWh a year: written and read back, it shows again the
// value typed, to the two decimals the dialog shows (730 kWh a year is 0.0833333 kW; 0.083 kW would be 727.08).
TEST(UserNeedsFile, AConstantLoadTypedByTheYearReadsBackAsTyped) {
  for (const double typed : {730.0, 1000.0, 12345.67, 0.5}) {
    SCOPED_TRACE(typed);
    TUserNeeds a;
    a.LoadType = ltConstant;
    a.ChargeCte = typed / 8760;  // kWh a year to kW
    TUserNeeds b;
    auto s = TDOSStr::FromString(WriteToText(a));
    ASSERT_TRUE(b.Read(*s).HasNoFatalError());
    EXPECT_NEAR(b.ChargeCte * 8760, typed, 0.005);
  }
}

// An appliance's power no household has (negative, a megawatt or more, no number) is refused by name, never
// summed into the day: a needs file with 1e308 W would size an infinite array. The demo household's file, one
// power changed.
TEST(UserNeedsFile, AppliancePowersNoHouseholdHasAreRefusedByName) {
  const test::TShippedTexts texts;  // the range in the message
  std::string good;
  {
    std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Needs/Demo_Household.LOD", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = good.find("AppPower=60.0");
  ASSERT_NE(at, std::string::npos);
  const struct {
    const char* Value;
    bool Refused;
  } cases[] = {{"60.0", false}, {"0", false},     {"2500", false}, {"1e308", true}, {"-8", true},
               {"2e6", true},   {"NaN", true},    {"abc", true},   {"", true}};
  for (const auto& c : cases) {
    std::string text = good;
    text.replace(at, std::string("AppPower=60.0").size(), std::string("AppPower=") + c.Value);
    TUserNeeds needs;
    auto s = TDOSStr::FromString(text);
    const tErrorRec rec = needs.Read(*s);
    if (!c.Refused) {
      EXPECT_TRUE(rec.HasNoFatalError()) << c.Value << ": " << rec.EMessage;
      ASSERT_TRUE(needs.HouseHoldUses) << c.Value;
      EXPECT_DOUBLE_EQ(needs.HouseHoldUses->HouseAppls[1]->AppPower[2], std::strtod(c.Value, nullptr)) << c.Value;
      // What follows the appliance is read where it stands: the next appliance's power too.
      EXPECT_DOUBLE_EQ(needs.HouseHoldUses->HouseAppls[1]->AppPower[4], 40.0) << c.Value;
      continue;
    }
    EXPECT_TRUE(rec.HasFatalError()) << c.Value;
    EXPECT_NE(rec.EMessage.find("AppPower read as"), std::string::npos) << c.Value << ": " << rec.EMessage;
    EXPECT_NE(rec.EMessage.find("outside its range"), std::string::npos) << c.Value << ": " << rec.EMessage;
  }
}

TEST(UserNeedsFile, MonthlyValuesInKWh) {
  TUserNeeds a;
  a.LoadType = ltMonthly;
  a.ValMens.assign(13, 3.6);
  const std::string text = WriteToText(a);
  EXPECT_NE(text.find("ValMonth=1,1,1,"), std::string::npos) << text;
}

// An emptied load is saved as unlimited and read back as unlimited, whatever the reader's default kind.
TEST(UserNeedsFile, EmptiedLoadStaysUnlimited) {
  TUserNeeds a;
  a.LoadType = ltMonthly;  // no monthly values
  const std::string text = WriteToText(a);
  EXPECT_EQ(a.LoadType, ltUnlimited);
  TUserNeeds b;
  b.LoadType = ltHouseHold;  // the default of a battery system
  auto s = TDOSStr::FromString(text);
  b.Read(*s);
  EXPECT_EQ(b.LoadType, ltUnlimited);
}

// Older binary layout: kinds as bytes, 6-byte reals, and the byte of hourly series only up to version 2.9.0.
TEST(UserNeedsFile, LegacyLayouts) {
  auto real48 = [](double v) {
    uint8_t b[6];
    DoubleToReal48(v, b);
    return std::string(reinterpret_cast<const char*>(b), 6);
  };
  struct Case {
    const char* Version;
    bool CountByte;
  };
  const Case cases[] = {{"2.00", true}, {"2.90", true}, {"3.00", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Version);
    std::string bytes = "pvLoad;old load\r\nVersion=" + std::string(c.Version) + ";Flags=$00000003;0;0\r\n";
    bytes += std::string{static_cast<char>(ltDailyProfile), static_cast<char>(umYearly), 21, 5};
    bytes += real48(0) + real48(0.1);
    if (c.CountByte) bytes += std::string(1, '\x01');
    bytes += "/\r\n";
    for (int m = 0; m < 13; ++m) bytes += real48(m < 12 ? 100 : 1200);
    bytes += "/\r\n";
    for (int h = 0; h < 25; ++h) bytes += real48(h < 24 ? 2 : 48);
    bytes += "/\r\n";
    auto s = TDOSStr::FromBytes(bytes);
    TUserNeeds u;
    u.Read(*s);
    EXPECT_EQ(u.LoadType, ltDailyProfile);
    EXPECT_EQ(u.UnitIdCh, uikWh);
    EXPECT_EQ(u.NValHoraire, 1);
    ASSERT_EQ(u.ValMens.size(), 13u);
    EXPECT_EQ(u.ValMens[11], 100);
    EXPECT_NEAR(u.NeedsDay(Date90(4, 2)), 48, 1e-9);
  }
}

// The old binary layout kept the hourly file's hours in the object: they are the load, dated as the file was.
TEST(UserNeedsFile, LegacyHourlyFileKeepsItsHours) {
  auto real48 = [](double v) {
    uint8_t b[6];
    DoubleToReal48(v, b);
    return std::string(reinterpret_cast<const char*>(b), 6);
  };
  std::string bytes = "pvLoad;old load\r\nVersion=3.00;Flags=$00004000;0;0\r\n";
  bytes += std::string{static_cast<char>(ltHourlyFile), static_cast<char>(umYearly), 21, 5};
  bytes += real48(0) + real48(0.1) + "/\r\n";
  bytes += "C:\\Loads\\house.csv\r\n";
  bytes += "12/03/1998 10:30\r\n";
  bytes += std::string(10, '\0');
  bytes += std::string{48, 0} + "/\r\n";
  for (int h = 0; h < 48; ++h) bytes += real48(h < 24 ? 7.2 : 3.6);  // 2 kW on January 1st, 1 kW on the 2nd
  bytes += "/\r\n";
  auto s = TDOSStr::FromBytes(bytes);
  TUserNeeds u;
  u.Read(*s);
  ASSERT_TRUE(u.UsesHourlyFile());
  EXPECT_EQ(u.HourlyLoad->FileName, "house.csv");
  EXPECT_EQ(u.HourlyLoad->FileDate.Month, 3);
  EXPECT_EQ(u.HourlyLoad->FileDate.Day, 12);
  EXPECT_NEAR(u.NeedsHour(Date90(1, 1, 5)), 7.2, 1e-4);
  EXPECT_NEAR(u.NeedsHour(Date90(1, 2, 5)), 3.6, 1e-4);
  EXPECT_NEAR(u.fYearlySum, 72, 1e-3);  // 48 + 24 kWh
  EXPECT_TRUE(u.isValidHourlyFile());
}

// A folder of its own as the workspace, for the loads whose file is read at each run.
class HourlyLoadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = ObjPVTypeDataRoot();
    if (InitVar) savedPath_ = InitVar->DataPath, InitVar->DataPath.clear();
    dir_ = std::filesystem::temp_directory_path() / ("tarvik_hourly_load_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "UserHourlyParams");
    SetObjPVTypeDataRoot(dir_.string());
  }
  void TearDown() override {
    SetObjPVTypeDataRoot(savedRoot_);
    if (InitVar) InitVar->DataPath = savedPath_;
    std::filesystem::remove_all(dir_);
  }
  // kW by day of January, hour by hour.
  void WriteFile(std::initializer_list<double> aDayKW) {
    std::ofstream out(dir_ / "UserHourlyParams" / "load.csv");
    out << "Date;Load\n;[kW]\n";
    int d = 1;
    for (double kw : aDayKW) {
      for (int h = 0; h < 24; ++h) {
        char line[64];
        std::snprintf(line, sizeof line, "%02d/01/1990 %02d:00;%.3f\n", d, h, kw);
        out << line;
      }
      ++d;
    }
  }
  static void MakeLoad(TUserNeeds& u) {
    u.LoadType = ltHourlyFile;
    u.HourlyLoad = std::make_unique<THourlyParams>(&u, viELoadIN);
    u.HourlyLoad->StoreMode = 1;
    u.SetFileName("load.csv");
  }
  std::string savedRoot_, savedPath_;
  std::filesystem::path dir_;
};

// Before a run, a load whose file is its source reads the file as it is now, scaled again to its target.
TEST_F(HourlyLoadFile, ReadAgainBeforeEachRun) {
  const struct {
    bool Renorm;
    double Target;   // kWh
    double HourMJ1;  // January 1st, 10 h, file of 2 and 1 kW
    double HourMJ2;  // the same hour once the file says 4 and 1 kW
  } cases[] = {
      {false, 1.0, 7.2, 14.4},
      {true, 144.0, 14.4, 17.28},  // 72 then 120 kWh in the file, scaled to 144
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Renorm);
    TUserNeeds u;
    MakeLoad(u);
    u.fRenormalizeYear = c.Renorm, u.fYearlySum = c.Target;
    WriteFile({2, 1});
    ASSERT_TRUE(u.SimulInitialisations().HasNoFatalError());
    EXPECT_TRUE(u.GetModifBit(kModifFileImage));
    EXPECT_NEAR(u.NeedsHour(Date90(1, 1, 10)), c.HourMJ1, 1e-3);
    WriteFile({4, 1});
    ASSERT_TRUE(u.SimulInitialisations().HasNoFatalError());
    EXPECT_NEAR(u.NeedsHour(Date90(1, 1, 10)), c.HourMJ2, 1e-3);
    EXPECT_NEAR(u.fYearlySum, c.Renorm ? c.Target : 120, 1e-3);
  }
  // A file gone stops the run with its name.
  TUserNeeds u;
  MakeLoad(u);
  u.SetFileName("gone.csv");
  const tErrorRec rec = u.SimulInitialisations();
  EXPECT_FALSE(rec.HasNoFatalError());
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
}

// The dialog's accessors scale the values as they change: 1 kW on January 1st and on February 1st (48 kWh).
TEST_F(HourlyLoadFile, ScalingFollowsItsSettings) {
  TUserNeeds u;
  MakeLoad(u);
  TVarSimul& v = *u.HourlyLoad->ParSimulH;
  for (int h = 1; h <= 24; ++h) v.SetValHorSingle(h, 3.6), v.SetValHorSingle(31 * 24 + h, 3.6);
  v.AccumAllData();
  const TDate jan = Date90(1, 1, 3), feb = Date90(2, 1, 3);
  u.SetYearlySum(1000);  // off: nothing scaled yet
  EXPECT_NEAR(u.NeedsHour(jan), 3.6, 1e-6);
  u.SetRenormYear(true);  // the year to 1000 kWh
  EXPECT_NEAR(u.NeedsHour(jan), 3.6 * 1000 / 48, 1e-3);
  u.SetRenormMonth(moJanuary);  // January to 1000 kWh, the whole year by the same factor
  EXPECT_NEAR(u.NeedsHour(jan), 3.6 * 1000 / 24, 1e-3);
  EXPECT_NEAR(u.NeedsHour(feb), 3.6 * 1000 / 24, 1e-3);
  u.SetRenormYear(false);  // off again: the values stay scaled
  EXPECT_NEAR(u.NeedsHour(feb), 3.6 * 1000 / 24, 1e-3);
  EXPECT_TRUE(u.isValidHourlyFile());
  for (int h = 1; h <= v.NValHor; ++h) v.SetValHorSingle(h, 0.0035);  // below 1 W in every hour
  EXPECT_FALSE(u.isValidHourlyFile());
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The household's developer text: its own line, then one block per period; bits 1..12 pick periods.
// The check of a day profile leaves its state (warning, fatal error) on the household that holds it; the
// household's own check words its messages for a dialog when asked (the advice to define one period).
TEST(Household, CheckStatesAndDialogWording) {
  const test::TShippedTexts texts;
  THouseHoldUses h;
  THouseAppliances& a = *h.HouseAppls[1];
  a.NApp[1] = 2, a.AppPower[1] = 10;
  a.SetHourDefault(1);
  a.NHeDay[1] = 5;
  a.NApp[3] = 1;  // domestic appliances without a power
  EXPECT_EQ(a.VerifAppliances(0).ErrCode, efUHA_AppPower_NotDef);
  EXPECT_TRUE(h.GetFatalError());
  a.AppPower[3] = 100;
  a.SetHourDefault(3);
  a.NHeDay[3] = 2;
  a.NHeDay[1] = 3;  // hours given that the lamps' hour masks (5 h) do not hold
  EXPECT_EQ(a.VerifAppliances(0).ErrCode, ewUHA_DistribHor_Adjust);
  EXPECT_FALSE(h.GetFatalError());
  EXPECT_TRUE(h.GetWarning());
  THouseHoldUses empty;
  empty.UsesModul = umSeasonal;
  const std::string advice = T("DefineApplianceOnePeriod");
  EXPECT_EQ(empty.VerifHouseHoldUses(0, ecNone).EMessage.find(advice), std::string::npos);
  const tErrorRec dialog = empty.VerifHouseHoldUses(1 << eoDialog, ecNone);
  EXPECT_EQ(dialog.ErrCode, efUHH_NoApplianceDef);
  EXPECT_NE(dialog.EMessage.find(advice), std::string::npos) << dialog.EMessage;
  // A period without its day profile is named, before any energy is summed over the periods.
  empty.HouseAppls[3].reset();
  const tErrorRec missing = empty.VerifHouseHoldUses(0, ecNone);
  EXPECT_EQ(missing.ErrCode, efUHH_ApplNotDefined);
  EXPECT_NE(missing.EMessage.find("3"), std::string::npos) << missing.EMessage;
}

// The months without energy are listed in their short form.
TEST(Household, MonthsWithoutEnergyAreListedShort) {
  const test::TShippedTexts texts;
  THouseHoldUses h;
  h.UsesModul = umMonthly;
  for (int m = 1; m <= 12; ++m) {
    if (m == 2 || m == 9) continue;
    THouseAppliances& a = *h.HouseAppls[static_cast<size_t>(m)];
    a.NApp[3] = 1, a.AppPower[3] = 100.0;
    a.SetHourDefault(3);
  }
  const tErrorRec rec = h.VerifHouseHoldUses(0, ecNone);
  EXPECT_EQ(rec.ErrCode, ewUHH_PeriodsNotDef) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find(MonthName(2, 4, true) + ", " + MonthName(9, 4, true)), std::string::npos)
      << rec.EMessage;
}

// A period block read in error ends the reading of the periods: the later ones keep what they had.
TEST(Household, ReadingStopsAtAnErrorInAPeriod) {
  THouseHoldUses h;
  h.UsesModul = umSeasonal;
  for (int s = 1; s <= 2; ++s) {
    THouseAppliances& a = *h.HouseAppls[static_cast<size_t>(s)];
    a.NApp[3] = 1, a.AppPower[3] = 100.0 * s;
    a.SetHourDefault(3);
  }
  h.NSPIndent = 4;
  auto out = TDOSStr::FromString({}, dosCreate);
  h.Write(*out);
  std::string text = out->Text();
  const size_t at = text.find("AppPower=100.0");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, std::string("AppPower=100.0").size(), "AppPower=abc");
  THouseHoldUses r;
  r.NSPIndent = 4;
  auto in = TDOSStr::FromString(text);
  EXPECT_TRUE(r.Read(*in).HasFatalError());
  EXPECT_EQ(r.HouseAppls[2]->NApp[3], 0) << text;
}

TEST(HouseHoldText, PeriodsByOption) {
  THouseHoldUses h;
  h.UsesModul = umSeasonal;
  const std::string all = h.DisplayStr(0);
  EXPECT_EQ(all.rfind("THouseHoldUses, Version=", 0), 0u) << all;
  EXPECT_NE(all.find(", UsesModul = Seasonal\r\n"), std::string::npos) << all;
  EXPECT_NE(all.find("NoPeriod = 4\r\nHouseAppliances: EnerDayTot = "), std::string::npos) << all;
  const std::string second = h.DisplayStr(1 << 2);
  EXPECT_EQ(second.find("NoPeriod = 1"), std::string::npos);
  EXPECT_NE(second.find("NoPeriod = 2"), std::string::npos);
  EXPECT_NE(h.DisplayStr(1 << 16).find("Channel#10: External appliance definition\r\nNoPeriod = 1"), std::string::npos);
}

}  // namespace
}  // namespace tarvik

