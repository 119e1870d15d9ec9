// System unavailability periods and grid outages: checks, hours blocked, moving into the simulated years, seeded
// draws, hourly values, overlaps, the CSV file and the stored block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "project/project_fakes.h"
#include "project/system/lcg_random.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using testing::FakeVariant;
using testing::TempFolder;

// s x 134775813 + 1 from the state 1 gives 134775814; 134775814 x 100 / 2^32 = 3.14: the draw below 100 is 3.
TEST(Random, LinearCongruentialSteps) {
  TLcgRandom r(1);
  EXPECT_EQ(r.Below(100), 3u);
  EXPECT_EQ(r.State(), 134775814u);
}

// ---- System periods ----

TEST(SystemUnavailability, TotalDurationCheck) {
  TSysteme s;
  s.UnavTotDuration = 1;
  s.UnavNbPeriods = 2;
  s.UnavDuration[1] = s.UnavDuration[2] = 10;
  s.UnavBegDateTime[1] = MakeTDate(1990, 3, 1, 0, 0, 0);
  s.UnavBegDateTime[2] = MakeTDate(1990, 6, 1, 0, 0, 0);
  std::string buf;
  EXPECT_EQ(s.VerifUnavailParams(buf), 12);  // 4 hours missing
  EXPECT_FALSE(buf.empty());
  s.UnavDuration[1] = s.UnavDuration[2] = 11;  // 2 hours missing are accepted
  EXPECT_EQ(s.VerifUnavailParams(buf), 0);
  s.UnavBegDateTime[2] = MakeTDate(1990, 3, 1, 5, 0, 0);
  EXPECT_EQ(s.VerifUnavailParams(buf), 2);
}

// A stop of 2 hours from 10:00 blocks 10:00, 11:00 and 12:00: both ends of the period are included.
TEST(SystemUnavailability, HoursBlocked) {
  TSysteme s;
  s.UnavTotDuration = 1;
  s.UnavNbPeriods = 1;
  s.UnavDuration[1] = 2;
  s.UnavBegDateTime[1] = MakeTDate(2021, 5, 3, 10, 0, 0);
  struct Case {
    int hour;
    bool available;
  };
  for (const Case c : {Case{9, true}, Case{10, false}, Case{11, false}, Case{12, false}, Case{13, true}})
    EXPECT_EQ(s.IsSystemAvailable(MakeTDate(2021, 5, 3, c.hour, 0, 0)), c.available) << c.hour;
  s.UnavTotDuration = 0.03;  // below 0.9 hours: never unavailable
  EXPECT_TRUE(s.IsSystemAvailable(MakeTDate(2021, 5, 3, 10, 0, 0)));
}

TEST(SystemUnavailability, PeriodsMoveIntoTheSimulatedYear) {
  FakeVariant v;
  v.hasMeteo = true;
  v.meteoFirst = MakeTDate(2021, 1, 1, 0, 0, 0);
  v.meteoLast = MakeTDate(2021, 12, 31, 23, 0, 0);
  TSysteme s(&v);
  s.SetBit(kSysBitUnavail, true);
  s.UnavTotDuration = 1;
  s.UnavNbPeriods = 2;
  s.UnavDuration[1] = 5;
  s.UnavBegDateTime[1] = MakeTDate(1990, 6, 10, 8, 0, 0);
  // Across the turn of the year: the start stays before its end.
  s.UnavDuration[2] = 5;
  s.UnavBegDateTime[2] = MakeTDate(1990, 12, 31, 22, 0, 0);
  s.CheckUnavailYears();
  EXPECT_EQ(s.UnavBegDateTime[1], MakeTDate(2021, 6, 10, 8, 0, 0));
  EXPECT_EQ(s.UnavBegDateTime[2], MakeTDate(2021, 12, 31, 22, 0, 0));
  EXPECT_FALSE(s.IsSystemAvailable(MakeTDate(2021, 12, 31, 23, 0, 0)));
}

TEST(SystemUnavailability, SeededDrawIsReproducibleAndSorted) {
  FakeVariant v;
  v.hasMeteo = true;
  v.meteoFirst = MakeTDate(1990, 1, 1, 0, 0, 0);
  v.meteoLast = MakeTDate(1990, 12, 31, 23, 0, 0);
  TSysteme a(&v), b(&v);
  for (TSysteme* s : {&a, &b}) {
    s->UnavTotDuration = 5;
    s->UnavNbPeriods = 4;
    s->SetRandomUnavail(77);
  }
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(a.UnavBegDateTime[i], b.UnavBegDateTime[i]);
    EXPECT_EQ(a.UnavDuration[i], 30);  // 5 days x 24 h / 4 periods
    EXPECT_EQ(a.UnavBegDateTime[i].Year, 90);
    if (i > 1) {
      EXPECT_LE(CompareTDate(a.UnavBegDateTime[i - 1], a.UnavBegDateTime[i]), 0);
    }
  }
}

// A draw never gives periods that interfere (the page would then leave the unavailability off and the fraction
// typed would not be saved); a total too long for its periods to lie apart still ends, with all its periods.
TEST(SystemUnavailability, DrawnPeriodsNeverInterfere) {
  FakeVariant v;
  v.hasMeteo = true;
  v.meteoFirst = MakeTDate(1990, 1, 1, 0, 0, 0);
  v.meteoLast = MakeTDate(1990, 12, 31, 23, 0, 0);
  struct Case {
    double days;
    int periods;
    bool fit;
  };
  for (const Case c : {Case{7.3, 3, true}, Case{30, 5, true}, Case{365, 5, false}}) {
    int interfering = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      TSysteme s(&v);
      s.UnavTotDuration = c.days;
      s.UnavNbPeriods = c.periods;
      s.SetRandomUnavail(seed);
      std::string why;
      if (s.VerifUnavailParams(why) != 0) ++interfering;
    }
    if (c.fit) EXPECT_EQ(interfering, 0) << c.days << " days in " << c.periods << " periods";
    else EXPECT_EQ(interfering, 300) << c.days << " days in " << c.periods << " periods";
  }
}

// ---- Grid outages ----

std::unique_ptr<TUnavailability> Drawn(int seed, int n, int minD, int maxD) {
  auto u = std::make_unique<TUnavailability>();
  u->RandomInit = seed;
  u->NbPeriods = n;
  u->MinDuration = minD;
  u->MaxDuration = maxD;
  u->SetRandomPeriods();
  return u;
}

TEST(GridUnavailability, DrawsFollowTheirSeedAndRules) {
  auto aOwner = Drawn(7, 30, 1, 20), bOwner = Drawn(7, 30, 1, 20);
  TUnavailability &a = *aOwner, &b = *bOwner;
  ASSERT_EQ(a.PeriodCount(), 30);
  for (int i = 1; i <= 30; ++i) {
    EXPECT_EQ(a.GetPeriod(i).DateBeg, b.GetPeriod(i).DateBeg);
    EXPECT_NE(a.GetPeriod(i).DateBeg.Hour, 23);
    if (i > 1) {
      EXPECT_LE(CompareTDate(a.GetPeriod(i - 1).DateBeg, a.GetPeriod(i).DateBeg), 0);
    }
  }
  EXPECT_EQ(a.DefMode, udRandom);
  EXPECT_FALSE(a.ParamsChanged());
  a.NbPeriods = 31;
  EXPECT_TRUE(a.ParamsChanged());
  auto fixedOwner = Drawn(3, 20, 5, 5);
  TUnavailability& fixed = *fixedOwner;
  std::set<int> durations;
  for (int i = 1; i <= fixed.PeriodCount(); ++i) durations.insert(fixed.GetPeriod(i).Duration);
  EXPECT_EQ(durations, std::set<int>{5});
  EXPECT_TRUE(fixed.CheckOverlappings().empty());
}

TEST(GridUnavailability, PeriodsToHoursCutAtTheYearEnd) {
  TUnavailability u;
  u.DefMode = udRandom;
  TUnavPeriod p;
  p.DateBeg = MakeTDate(1990, 12, 31, 22, 0, 0);
  p.Duration = 5;
  u.Periods.push_back(p);
  // Each of the three hours past the year's end is a developer's warning under the routine's name (a box in debug
  // mode).
  struct TBoxes : THeadlessUiBridge {
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t) override {
      if (aCaption == "TUnavailability.TransferPeriodsToVarsimul") ++Count;
      Last = aText;
      return 1;
    }
    int Count = 0;
    std::string Last;
  } boxes;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().RunContext = rcGUI;
  SetUiBridge(&boxes);
  u.TransferPeriodsToVarsimul();
  SetUiBridge(nullptr);
  RuntimeEnv() = saved;
  EXPECT_EQ(boxes.Count, 3);
  EXPECT_NE(boxes.Last.find("lNoHYear = 8763"), std::string::npos) << boxes.Last;
  EXPECT_EQ(u.NHoursUnavail(0), 2);
  EXPECT_EQ(u.NHoursUnavail(12), 2);
  EXPECT_EQ(u.NHoursUnavail(-1), 5);
  EXPECT_FALSE(u.AvailValue(MakeTDate(2021, 12, 31, 23, 0, 0)));  // any year reads the generic one
  EXPECT_TRUE(u.AvailValue(MakeTDate(2021, 12, 31, 21, 0, 0)));
}

TEST(GridUnavailability, HoursToPeriods) {
  TUnavailability u;
  u.DefMode = udReadFile;
  for (int h = 1; h <= 8760; ++h) u.HourlyVal->SetValHorSingle(h, 1.0);
  u.HourlyVal->SetValHorSingle(101, 0.6);
  u.HourlyVal->SetValHorSingle(102, 0.6);
  u.TransferVarsimulToPeriods();
  ASSERT_EQ(u.PeriodCount(), 1);
  EXPECT_EQ(u.GetPeriod(1).Duration, 2);
  EXPECT_DOUBLE_EQ(u.GetPeriod(1).Ratio, 0.6f);
  // 0.6 counts as unavailable for the periods but as available hour by hour.
  TDate d = u.HourlyVal->DateDebut;
  TDateAddHours(d, 100);
  EXPECT_TRUE(u.AvailValue(d));
  EXPECT_EQ(u.NHoursUnavail(0), 0);

  for (int h = 1; h <= 8760; ++h) u.HourlyVal->SetValHorSingle(h, 0.0);
  u.TransferVarsimulToPeriods();
  EXPECT_EQ(u.PeriodCount(), 0);  // a grid that is never there is no list of outages
  EXPECT_FALSE(u.IsValidHourlyVal());
}

TEST(GridUnavailability, ValidProfileNeedsSomeHoursOfEach) {
  struct Case {
    int available;
    bool valid;
  };
  for (const Case c : {Case{8750, true}, Case{8751, false}, Case{10, false}, Case{11, true}}) {
    TUnavailability u;
    for (int h = 1; h <= 8760; ++h) u.HourlyVal->SetValHorSingle(h, h <= c.available ? 1.0 : 0.0);
    EXPECT_EQ(u.IsValidHourlyVal(), c.valid) << c.available;
  }
}

TEST(GridUnavailability, Overlaps) {
  testing::ShippedTexts texts;
  auto period = [](int day, int hour, int duration) {
    TUnavPeriod p;
    p.DateBeg = MakeTDate(1990, 3, day, hour, 0, 0);
    p.Duration = duration;
    return p;
  };
  TUnavailability u;
  u.Periods = {period(1, 10, 5)};
  EXPECT_EQ(u.OverlappingPeriod(period(1, 14, 3)), 1);  // 14:00 is the first period's last hour
  EXPECT_EQ(u.OverlappingPeriod(period(1, 15, 3)), 0);
  EXPECT_EQ(u.OverlappingPeriod(period(1, 10, 2)), 1);  // same start, other duration
  u.Periods = {period(1, 0, 2), period(2, 10, 5), period(2, 12, 1)};
  EXPECT_EQ(u.CheckOverlappings(), "Period 3 is overlapping period 2");
  EXPECT_EQ(TUnavailability().NHoursUnavMin(), 1000);
}

TEST(GridUnavailability, CsvFileAndStoredBlock) {
  TempFolder dir;
  auto uOwner = Drawn(11, 4, 3, 6);
  TUnavailability& u = *uOwner;
  u.Comment = "Weak grid of the island";
  const std::string file = dir.str() + "Outages.CSV";
  ASSERT_TRUE(u.WriteToCSVFile(file).IsEmpty());
  std::ifstream in(file);
  std::string line;
  int dataLines = 0, zeros = 0;
  bool header = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "Date;GrdUnav") header = true;
    if (line.size() > 15 && line[2] == '/') {
      ++dataLines;
      if (line.back() == '0') ++zeros;
    }
  }
  EXPECT_TRUE(header);
  EXPECT_EQ(dataLines, 8760);
  EXPECT_EQ(zeros, u.NHoursUnavail(-1));
  EXPECT_EQ(u.WriteToCSVFile(dir.str() + "Outages.txt").ErrCode, efIOF_InvalidFileName);
  // The dates follow the user's order of day and month: 13 January is "13/01/90", or "01/13/90" month first.
  for (const bool us : {false, true}) {
    TGlobalVars& gv = ThreadGlobalVars();
    const bool keep = gv.IsDateUS;
    gv.IsDateUS = us;
    ASSERT_TRUE(u.WriteToCSVFile(file).IsEmpty());
    gv.IsDateUS = keep;
    std::ifstream again(file);
    bool found = false;
    while (std::getline(again, line) && !found) found = line.rfind(us ? "01/13/90 05:00" : "13/01/90 05:00", 0) == 0;
    EXPECT_TRUE(found) << (us ? "month first" : "day first");
  }

  auto out = TDOSStr::FromString("", dosCreate);
  u.Write(*out);
  SCOPED_TRACE(out->Text().substr(0, 1500));
  TUnavailability r;
  auto back = TDOSStr::FromString(out->Text());
  const tErrorRec rec = r.Read(*back);
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(r.IsEqual(u), 0u);
  EXPECT_EQ(r.PeriodCount(), u.PeriodCount());
  EXPECT_FALSE(r.ParamsChanged());
}

// The variant of the outages is the owner's parent: the grid storage's or the system's variant, never another.
TEST(GridUnavailability, TheVariantOfTheOwner) {
  FakeVariant variant;
  TGridStorage storage(&variant);
  TUnavailability ofStorage(&storage);
  EXPECT_EQ(ofStorage.VCalcul(), &variant);
  TSysteme sys(&variant);
  TUnavailability ofSystem(&sys);
  EXPECT_EQ(ofSystem.VCalcul(), &variant);
  TUnavailability alone;
  EXPECT_EQ(alone.VCalcul(), nullptr);
  TUnavailability ofVariant(&variant);
  EXPECT_EQ(ofVariant.VCalcul(), nullptr);
  TGridStorage loose;
  TUnavailability ofLoose(&loose);
  EXPECT_EQ(ofLoose.VCalcul(), nullptr);
}

TEST(GridUnavailability, DialogChecks) {
  TUnavailability u;
  EXPECT_EQ(u.VerifUnavail(eoDialog, udNone).ErrCode, efUNA_ChooseInputMode);
  EXPECT_EQ(u.VerifUnavail(eoDialog, udRandom).ErrCode, efUNA_DefFraction);
  u.TimeFraction = 0.01;
  u.MinDuration = 8;
  u.MaxDuration = 4;
  EXPECT_EQ(u.VerifUnavail(tErrOptions{}, udRandom).ErrCode, efUNA_MaxDurGTMinDur);
}

}  // namespace
}  // namespace tarvik
