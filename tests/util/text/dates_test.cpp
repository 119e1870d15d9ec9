/*
 * Checks the arithmetic, comparison, validation, conversion and printing of TDate, whose year is a
 * single byte without a century. Two readings of that byte run through the tests: differences and
 * weekdays take 61 to 99 as 19xx, while FullYear and the conversions take 80 to 99 so. Comparison
 * and validity follow the thread's DateMax instead. The month table and these settings are state
 * shared by the thread, so the fixture resets them around each test. Day counts are checked
 * against the standard library's calendar, and the text tests add a small two-language table.
 */
#include "util/text/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// Every test starts from the thread's initial date settings and leaves them so.
class DatesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    TGlobalVars& gv = ThreadGlobalVars();
    gv.DateMax = kLatestDate;
    gv.ValErrMessage = 1;
    // Indexed by month number: entry 0 is a filler, and entry 13 repeats the length of the year
    // kept in NBJourAn.
    gv.NbJourMois = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 365};
    gv.NBJourAn = 365;
    gv.NbJourMoisA = gv.NbJourAnA = 0;
  }
};

TDate D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // The casts keep only the low byte, so values must already fit; -1 would turn into 255.
  return TDate{static_cast<uint8_t>(y), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
               static_cast<uint8_t>(h), static_cast<uint8_t>(mi), static_cast<uint8_t>(s)};
}

// Independent calendar: the standard library's proleptic Gregorian days, with the year byte read as 1961..2060.
std::chrono::sys_days Days(const TDate& d) {
  // Byte 60 is 2060 and byte 61 is 1961, the same split that TDateDayDiff uses.
  const int year = d.Year <= 60 ? 2000 + d.Year : 1900 + d.Year;
  return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{d.Month} / std::chrono::day{d.Day}};
}

TEST_F(DatesTest, MakeTDateLimitsEveryField) {
  // Each field is pulled to its nearest limit: month 14 to 12, day 0 to 1, hour 25 to 23. Minutes
  // and seconds stop at 60, not 59, so the result can still be one that TDateValid refuses.
  EXPECT_EQ(MakeTDate(2023, 14, 0, 25, 61, 70), D(23, 12, 1, 23, 60, 60));
  EXPECT_EQ(MakeTDate(-1, -5, 40, -3, -1, 5), D(99, 1, 31, 0, 0, 5));
}

TEST_F(DatesTest, FullYearAndYearStrPivotAt80) {
  EXPECT_EQ(FullYear(79), 2079);
  EXPECT_EQ(FullYear(80), 1980);
  EXPECT_EQ(FullYear(2005), 2005);
  EXPECT_EQ(YearStr(5), "2005");
  EXPECT_EQ(YearStr(85), "1985");
  EXPECT_EQ(YearStr(1990), "1990");
  EXPECT_EQ(YearStr(0), "2000");
}

TEST_F(DatesTest, CompareCountsYearsUpToDateMaxPlusOneAs20xx) {
  EXPECT_EQ(CompareTDate(D(60, 1, 1), D(99, 1, 1)), 1);   // 2060 after 1999
  EXPECT_EQ(CompareTDate(D(61, 1, 1), D(99, 1, 1)), -1);  // 1961 before 1999
  EXPECT_EQ(CompareTDate(D(0, 1, 1), D(80, 1, 1)), 1);
  // The split moves with DateMax: byte 61 now stands for 2061 and comes after 1999, where just
  // above it was 1961.
  ThreadGlobalVars().DateMax.Year = 79;  // a reader of outside files reaching 2079
  EXPECT_EQ(CompareTDate(D(61, 1, 1), D(99, 1, 1)), 1);
  EXPECT_EQ(CompareTDate(D(79, 1, 1), D(0, 1, 1)), 1);
}

TEST_F(DatesTest, CompareByLengthAndHelpers) {
  // The last argument is how many fields count, from the year down: 3 stops at the day and ties, 4
  // takes in the hour and finds 10 later than 9.
  EXPECT_EQ(CompareTDate(D(20, 6, 15, 10), D(20, 6, 15, 9), 3), 0);
  EXPECT_EQ(CompareTDate(D(20, 6, 15, 10), D(20, 6, 15, 9), 4), 1);
  EXPECT_EQ(CompareTDate(D(20, 6, 15, 10, 0, 1), D(20, 6, 15, 10, 0, 2)), -1);
  EXPECT_EQ(CompareTDateWith(D(20, 6, 15, 10), 2020, 6, 15, 10, 0, 0), 0);
  EXPECT_TRUE(TDateBefore(D(99, 12, 31), D(0, 1, 1)));
  EXPECT_TRUE(TDateNotBefore(D(0, 1, 1), D(0, 1, 1)));
  EXPECT_TRUE(TDateIsDefault(kDefaultDate));
  EXPECT_FALSE(TDateIsDefault(D(80, 1, 1, 0, 0, 1)));

  const TDate first = D(20, 1, 1), last = D(20, 12, 31, 23);
  EXPECT_EQ(TDateOutOfRange(D(19, 12, 31), first, last), -1);
  EXPECT_EQ(TDateOutOfRange(D(21, 1, 1), first, last), 1);
  EXPECT_EQ(TDateOutOfRange(D(20, 5, 1), first, last), 0);

  TDate r;
  // The return value tells which argument was taken, 1 or 2, and the date itself goes to r.
  EXPECT_EQ(TDateMin(D(20, 1, 1), D(20, 1, 2), r), 1);
  EXPECT_EQ(r, D(20, 1, 1));
  EXPECT_EQ(TDateMin(D(20, 1, 1, 5), D(20, 1, 1, 5), r), 2);  // ties give the second
  EXPECT_EQ(TDateMax(D(20, 1, 1), D(20, 1, 2), r), 2);
  EXPECT_EQ(r, D(20, 1, 2));

  TDate c = D(21, 3, 1);
  // The sign gives the direction of the move, the reverse of TDateOutOfRange: a date past the end
  // is moved back and gives -1.
  EXPECT_EQ(TDateClamp(c, first, last), -1);
  EXPECT_EQ(c, last);
  c = D(19, 3, 1);
  EXPECT_EQ(TDateClamp(c, first, last), 1);
  EXPECT_EQ(c, first);
  c = D(20, 3, 1);
  EXPECT_EQ(TDateClamp(c, first, last), 0);
}

TEST_F(DatesTest, ValidityRefusesYearsBeyondDateMaxUnlessAsked) {
  EXPECT_TRUE(TDateValid(D(59, 12, 31, 23, 59, 59)));
  EXPECT_FALSE(TDateValid(D(60, 1, 1)));
  EXPECT_FALSE(TDateValid(D(79, 6, 1)));
  EXPECT_TRUE(TDateValid(D(80, 1, 1)));
  EXPECT_TRUE(TDateValid(D(99, 12, 31)));
  // Bit 6 lifts the limit of DateMax for bytes 60 to 79. It is added with |= so that the other
  // bits stay.
  ThreadGlobalVars().ValErrMessage |= 1 << 6;
  EXPECT_TRUE(TDateValid(D(60, 1, 1)));
  EXPECT_TRUE(TDateValid(D(79, 6, 1)));
}

TEST_F(DatesTest, ValidityOfFieldsAndLeapYears) {
  EXPECT_TRUE(TDateValid(D(0, 2, 29)));  // 2000 is a leap year
  EXPECT_TRUE(TDateValid(D(96, 2, 29)));
  EXPECT_FALSE(TDateValid(D(1, 2, 29)));
  EXPECT_FALSE(TDateValid(D(20, 0, 1)));
  EXPECT_FALSE(TDateValid(D(20, 13, 1)));
  EXPECT_FALSE(TDateValid(D(20, 4, 31)));
  EXPECT_FALSE(TDateValid(D(20, 4, 0)));
  EXPECT_FALSE(TDateValid(D(20, 4, 1, 24)));
  EXPECT_FALSE(TDateValid(D(20, 4, 1, 0, 60)));
  EXPECT_FALSE(TDateValid(D(20, 4, 1, 0, 0, 60)));

  EXPECT_EQ(TDateValidCode(D(20, 2, 29)), 0);
  // Code 1 is kept for 29 February in a common year. 30 February and month 13 give 5, and a valid
  // date gives 0.
  EXPECT_EQ(TDateValidCode(D(21, 2, 29)), 1);  // 29 February of a common year
  EXPECT_EQ(TDateValidCode(D(22, 2, 29)), 1);
  EXPECT_EQ(TDateValidCode(D(20, 2, 30)), 5);
  EXPECT_EQ(TDateValidCode(D(21, 13, 1)), 5);
}

TEST_F(DatesTest, MonthTableSetAndRestored) {
  TGlobalVars& gv = ThreadGlobalVars();
  // Returns true for a leap year and rewrites the shared table to match: 29 days in February and
  // 366 for the year, in both places that hold it.
  EXPECT_TRUE(SetYearMonthDays(20));
  EXPECT_EQ(gv.NbJourMois[2], 29);
  EXPECT_EQ(gv.NBJourAn, 366);
  EXPECT_EQ(gv.NbJourMois[13], 366);
  // With -1 the call brings back the ordinary table, and anyone who set a leap year has to make
  // it, or later readers of the table count 29 days in February.
  EXPECT_FALSE(SetYearMonthDays(-1));
  EXPECT_EQ(gv.NbJourMois[2], 28);
  EXPECT_EQ(gv.NBJourAn, 365);
  EXPECT_EQ(gv.NbJourMois[13], 365);
  EXPECT_FALSE(SetYearMonthDays(21));
  EXPECT_EQ(gv.NbJourMois[2], 28);
  SetYearMonthDays(-1);
  EXPECT_FALSE(SetYearMonthDays(-2));
  // The date routines leave the table as they found it.
  TDateValid(D(20, 2, 29));
  TDateDayOfYear(D(20, 12, 31));
  EXPECT_EQ(gv.NbJourMois[2], 28);
  EXPECT_EQ(gv.NBJourAn, 365);
}

TEST_F(DatesTest, DayOfYearAndBack) {
  EXPECT_EQ(TDateDayOfYear(D(0, 12, 31)), 366);
  // 1 March is day 31 + 28 + 1 = 60 in a common year and 61 in a leap year. A date that does not
  // exist gives 0.
  EXPECT_EQ(TDateDayOfYear(D(1, 3, 1)), 60);
  EXPECT_EQ(TDateDayOfYear(D(0, 3, 1)), 61);
  EXPECT_EQ(TDateDayOfYear(D(1, 2, 29)), 0);
  EXPECT_EQ(TDateDayOfYear(D(1, 13, 1)), 0);
  EXPECT_EQ(TDateFromDayOfYear(D(0, 1, 1, 7, 8, 9), 60), D(0, 2, 29, 7, 8, 9));
  EXPECT_EQ(TDateFromDayOfYear(D(1, 1, 1), 365), D(1, 12, 31));
  // A day number beyond the end of the year leaves the date as it was.
  EXPECT_EQ(TDateFromDayOfYear(D(1, 5, 5), 367), D(1, 5, 5));
}

TEST_F(DatesTest, DayOfWeekAgainstTheCalendar) {
  struct Case {
    TDate date;
    int dow;
  };
  // Weekdays run from 1 for Monday to 7 for Sunday. The rows for 60 and 61 pin the century split:
  // 29 February exists in 2060, and 1 January 1961 was a Sunday.
  const Case cases[] = {
      {D(78, 1, 2), 1},  {D(78, 1, 1), 7},  {D(0, 1, 1), 6},  {D(20, 6, 15), 1},
      {D(99, 12, 31), 5}, {D(60, 2, 29), 7}, {D(61, 1, 1), 7}, {D(59, 12, 31), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(TDateDayOfWeek(c.date), c.dow) << int(c.date.Year) << "/" << int(c.date.Month);
}

TEST_F(DatesTest, DaylightSavingRules) {
  // Rule 1 takes the last Sunday of March and of October at 1:00. Rule 2 takes the second Sunday
  // of March and the first of November at 2:00. An unknown rule gives the default date.
  EXPECT_EQ(DaylightSavingStart(2021, 1), D(21, 3, 28, 1));
  EXPECT_EQ(DaylightSavingStart(2021, 2), D(21, 3, 14, 2));
  EXPECT_EQ(DaylightSavingEnd(2021, 1), D(21, 10, 31, 1));
  EXPECT_EQ(DaylightSavingEnd(2021, 2), D(21, 11, 7, 2));
  EXPECT_EQ(DaylightSavingStart(2021, 3), kDefaultDate);
}

TEST_F(DatesTest, SeasonsAndHalfYears) {
  // Season 1 is summer, 2 autumn, 3 winter and 4 spring, so the latitude decides the answer:
  // January is 3 in the north, and December is 1 in the south. Latitude 0 counts as north, and a
  // month outside 1 to 12 gives 1.
  EXPECT_EQ(SeasonOfMonth(1, 45), 3);
  EXPECT_EQ(SeasonOfMonth(4, 45), 4);
  EXPECT_EQ(SeasonOfMonth(7, 45), 1);
  EXPECT_EQ(SeasonOfMonth(10, 0), 2);
  EXPECT_EQ(SeasonOfMonth(12, -30), 1);
  EXPECT_EQ(SeasonOfMonth(4, -30), 2);
  EXPECT_EQ(SeasonOfMonth(7, -30), 3);
  EXPECT_EQ(SeasonOfMonth(10, -30), 4);
  EXPECT_EQ(SeasonOfMonth(13, 45), 1);
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(SeasonOfMonth(SeasonFirstMonth(s, 45), 45), s);
    EXPECT_EQ(SeasonOfMonth(SeasonFirstMonth(s, -45), -45), s);
  }
  EXPECT_EQ(SeasonFirstMonth(0, 45), 1);
  // Half-year 1 is the summer half: April is in it north of the equator, March south of it.
  EXPECT_EQ(HalfYearOfMonth(4, 10), 1);
  EXPECT_EQ(HalfYearOfMonth(10, 10), 2);
  EXPECT_EQ(HalfYearOfMonth(4, -10), 2);
  EXPECT_EQ(HalfYearOfMonth(3, -10), 1);
}

TEST_F(DatesTest, DifferencesUseTheSixtyPivot) {
  EXPECT_EQ(TDateDayDiff(D(0, 3, 1), D(0, 2, 1)), 29);
  EXPECT_EQ(TDateHourDiff(D(20, 5, 5, 10, 59), D(20, 5, 5, 10, 0)), 0);
  // The result is the first date minus the second, in whole units: 59 minutes and 59 seconds count
  // as 59.
  EXPECT_EQ(TDateMinuteDiff(D(20, 5, 5, 10, 59, 59), D(20, 5, 5, 10, 0)), 59);
  EXPECT_EQ(TDateDayDiff(D(0, 1, 1), D(99, 12, 31)), 1);
  // 99 years of 365 days plus the 24 leap days from 1964 to 2056 make 36135 + 24 = 36159.
  EXPECT_EQ(TDateDayDiff(D(60, 1, 1), D(61, 1, 1)), 36159);  // 2060 minus 1961, whatever DateMax says
  ThreadGlobalVars().DateMax.Year = 79;
  EXPECT_EQ(TDateDayDiff(D(60, 1, 1), D(61, 1, 1)), 36159);
  EXPECT_EQ(TDateYearDiff(D(0, 1, 1), D(99, 1, 1)), 1);
  // Two years apart and nine months back: 2 * 12 + (2 - 11) = 15.
  EXPECT_EQ(TDateMonthDiff(D(1, 2, 1), D(99, 11, 1)), 15);
  EXPECT_EQ(TDateHourDiff(D(0, 1, 1, 1), D(99, 12, 31, 23)), 2);
  EXPECT_EQ(TDateMinuteDiff(D(20, 1, 1, 0, 0), D(20, 1, 2, 0, 0)), -1440);
}

TEST_F(DatesTest, DayDifferencesMatchTheCalendar) {
  const TDate dates[] = {D(61, 1, 1), D(79, 2, 28), D(80, 1, 1), D(96, 2, 29), D(99, 12, 31),
                         D(0, 2, 29), D(0, 3, 1),   D(20, 6, 15), D(59, 12, 31), D(60, 12, 31)};
  // Each pair is taken in both orders and each date also against itself, so the sign and the zero
  // are covered too.
  for (const TDate& a : dates)
    for (const TDate& b : dates) EXPECT_EQ(TDateDayDiff(a, b), (Days(a) - Days(b)).count());
}

TEST_F(DatesTest, AddingWrapsTheCentury) {
  TDate d = D(99, 12, 31, 23);
  // These steps build on each other: the same d is carried from one call to the next until it is
  // assigned anew.
  TDateAddHours(d, 1);
  EXPECT_EQ(d, D(0, 1, 1, 0));
  TDateAddDays(d, -1);
  EXPECT_EQ(d, D(99, 12, 31, 0));
  d = D(0, 1, 1);
  TDateAddSeconds(d, -1);
  EXPECT_EQ(d, D(99, 12, 31, 23, 59, 59));
  TDateAddMinutes(d, 61);
  EXPECT_EQ(d, D(0, 1, 1, 1, 0, 59));
  TDateAddHours(d, -49);
  EXPECT_EQ(d, D(99, 12, 30, 0, 0, 59));
}

TEST_F(DatesTest, AddDaysMatchesTheCalendar) {
  const TDate starts[] = {D(61, 1, 1), D(96, 2, 28), D(99, 12, 31), D(0, 2, 28), D(20, 3, 1)};
  const int amounts[] = {1, -1, 28, 59, 365, 366, -366, 1000, -5000, 12345};
  for (const TDate& s : starts) {
    for (int n : amounts) {
      TDate d = s;
      TDateAddDays(d, n);
      const std::chrono::year_month_day want{Days(s) + std::chrono::days{n}};
      const int y = static_cast<int>(want.year());
      // Outside these years the byte would stand for another century, and the oracle's date could
      // not be compared with it.
      if (y < 1961 || y > 2060) continue;  // outside the two-digit window of the oracle
      EXPECT_EQ(d, D(y % 100, static_cast<unsigned>(want.month()), static_cast<unsigned>(want.day())))
          << int(s.Year) << "/" << int(s.Month) << "/" << int(s.Day) << " + " << n;
    }
  }
  TDate d = D(20, 6, 15, 7);
  // A hundred years of 365 days plus 25 leap days make 36525, after which the year byte has come
  // round to 20 again.
  TDateAddDays(d, 36525);  // a whole cycle of the year byte
  EXPECT_EQ(d, D(20, 6, 15, 7));
}

TEST_F(DatesTest, AddMonthsCutsTheDay) {
  TDate d = D(20, 1, 31);
  TDateAddMonths(d, 1);
  // The day is cut to the length of the target month, so 31 January gives 29 February in 2020. It
  // stays 31 where the month has room, as in December 2018 below.
  EXPECT_EQ(d, D(20, 2, 29));
  d = D(20, 1, 31);
  TDateAddMonths(d, -13);
  EXPECT_EQ(d, D(18, 12, 31));
  d = D(99, 11, 30);
  TDateAddMonths(d, 3);
  EXPECT_EQ(d, D(0, 2, 29));
  d = D(0, 1, 15);
  TDateAddMonths(d, -1);
  EXPECT_EQ(d, D(99, 12, 15));
}

TEST_F(DatesTest, DecimalHours) {
  // 10 + 30/60 + 36/3600 = 10.51.
  EXPECT_DOUBLE_EQ(TDateHourDec(D(20, 1, 1, 10, 30, 36)), 10.51);
  EXPECT_EQ(TDateSetHourDec(D(20, 3, 1, 5), 13.75), D(20, 3, 1, 13, 45, 0));
  // The hour of the date is replaced, not added to, and a value outside 0 to 24 moves the day:
  // -1.5 is 22:30 the day before, and 49.25 is 1:15 two days on.
  EXPECT_EQ(TDateSetHourDec(D(20, 3, 1, 5), -1.5), D(20, 2, 29, 22, 30, 0));
  EXPECT_EQ(TDateSetHourDec(D(20, 12, 31), 49.25), D(21, 1, 2, 1, 15, 0));
  EXPECT_EQ(TDateAddHourDec(D(20, 3, 1, 5), 1.5), D(20, 3, 1, 6, 30, 0));
  EXPECT_EQ(TDateAddHourDec(D(20, 3, 1, 0), -0.25), D(20, 2, 29, 23, 45, 0));
  EXPECT_EQ(TDateAddHourDec(D(20, 3, 1, 0), 1.0 / 3600 * 90), D(20, 3, 1, 0, 1, 30));
}

TEST_F(DatesTest, ShiftMovesYearThenHourThenDay) {
  // The order shows here: 1 March 2019 plus a year is 1 March 2020, and the day before that is 29
  // February. Going back a day first would end on 28 February.
  EXPECT_EQ(TDateShift(D(19, 3, 1, 5), false, true, 1), D(20, 2, 29, 5));
  EXPECT_EQ(TDateShift(D(99, 1, 1, 0), true, false, 1), D(99, 12, 31, 23));  // 2000 then an hour back
  EXPECT_EQ(TDateShift(D(5, 6, 1), false, false, -10), D(95, 6, 1));
}

TEST_F(DatesTest, PeriodStarts) {
  TDate d = D(20, 6, 17, 17, 47, 12);
  // Periods are counted from the first of the month: lengths of 5 days begin on the 1st, 6th, 11th
  // and 16th, so the 17th falls back to the 16th, which is also returned.
  EXPECT_EQ(TDateStartOfPeriod(d, 5), 16);
  EXPECT_EQ(d, D(20, 6, 16));
  EXPECT_EQ(TDateStartOfPeriodOf(D(20, 6, 17, 3), 7), D(20, 6, 15));
  d = D(20, 6, 17, 17, 47, 12);
  TDateStartOfHourPeriod(d, 6);
  // Six-hour periods begin at 0, 6, 12 and 18, so 17:47 goes back to 12:00 with minutes and
  // seconds cleared.
  EXPECT_EQ(d, D(20, 6, 17, 12));
  d = D(20, 6, 17, 17, 47, 12);
  TDateStartOfHourPeriod(d, 48);
  EXPECT_EQ(d, D(20, 6, 17));
  d = D(20, 6, 17, 17, 47, 12);
  TDateStartOfMinutePeriod(d, 15);
  EXPECT_EQ(d, D(20, 6, 17, 17, 45));
  d = D(20, 6, 17, 17, 47, 12);
  TDateStartOfMinutePeriod(d, 120);
  // A length of 120 minutes works as two hours, taking 17:47 back to 16:00.
  EXPECT_EQ(d, D(20, 6, 17, 16));
  d = D(20, 6, 17, 17, 47, 12);
  TDateStartOfPeriod(d, 0);  // a zero length counts as one day
  EXPECT_EQ(d, D(20, 6, 17));
  d = D(20, 1, 17, 5);
  TDateNearestMonthStart(d);
  EXPECT_EQ(d, D(20, 2, 1));
  d = D(20, 1, 10, 5);
  TDateNearestMonthStart(d);
  EXPECT_EQ(d, D(20, 1, 1));
}

TEST_F(DatesTest, MonthEndsAndYearEnd) {
  // Mode 1 ends the month at hour 23, for hourly data, and mode 2 at hour 0 of the last day.
  EXPECT_EQ(TDateEndOfMonth(1, D(20, 2, 10, 5)), D(20, 2, 29, 23));
  EXPECT_EQ(TDateEndOfMonth(2, D(20, 2, 10, 5)), D(20, 2, 29, 0));
  EXPECT_EQ(TDateEndOfMonth(1, D(99, 12, 10)), D(99, 12, 31, 23));

  EXPECT_EQ(TDateOneYearEnd(D(19, 1, 1), D(19, 12, 31, 23)), D(19, 12, 31, 23));
  EXPECT_EQ(TDateOneYearEnd(D(19, 1, 1), D(21, 1, 1)), D(19, 12, 31, 23));
  // An end before the start is not used; the full year from the start is returned instead.
  EXPECT_EQ(TDateOneYearEnd(D(19, 1, 1), D(18, 1, 1)), D(19, 12, 31, 23));
  // A start after February counts the length of the following (leap) year.
  EXPECT_EQ(TDateOneYearEnd(D(19, 3, 1), D(20, 3, 1)), D(20, 3, 1));
  // 1 March 2019 plus 366 days is 1 March 2020 at 0:00, which is still accepted above. One day
  // later is too long, and the end falls back to the last hour of the year, 29 February at 23:00.
  EXPECT_EQ(TDateOneYearEnd(D(19, 3, 1), D(20, 3, 2)), D(20, 2, 29, 23));
}

TEST_F(DatesTest, MonthPeriodsOfAPlot) {
  const TDate first = D(20, 1, 1), last = D(20, 12, 31, 23);
  TDate p = D(20, 3, 15), e;
  // Code 1 goes to the first month, 2 to the next and 3 to the previous one. Adding 10 puts the
  // end at hour 0 of its last day instead of hour 23.
  EXPECT_EQ(GetMonthPeriod(2, first, last, p, e), 0);
  EXPECT_EQ(p, D(20, 4, 1));
  EXPECT_EQ(e, D(20, 4, 30, 23));
  p = D(20, 3, 15);
  EXPECT_EQ(GetMonthPeriod(1, first, last, p, e), -1);
  EXPECT_EQ(p, first);
  EXPECT_EQ(e, D(20, 1, 31, 23));
  p = D(20, 1, 15);
  // There is no month before January in this range, so the period stays there. The return value
  // reports the edge: -1 at the first month, 1 at the last, 0 in between.
  EXPECT_EQ(GetMonthPeriod(3, first, last, p, e), -1);
  EXPECT_EQ(p, first);
  p = D(20, 12, 10);
  EXPECT_EQ(GetMonthPeriod(12, first, last, p, e), 1);
  EXPECT_EQ(p, D(20, 12, 1));
  EXPECT_EQ(e, D(20, 12, 31, 0));
  p = D(21, 5, 1);  // beyond the range: clamped into it first
  EXPECT_EQ(GetMonthPeriod(13, first, last, p, e), 0);
  EXPECT_EQ(p, D(20, 11, 1));
  EXPECT_EQ(e, D(20, 11, 30, 0));
}

TEST_F(DatesTest, PlatformDateTimeConversion) {
  // The platform value counts days from 30 December 1899, with the time as a fraction: 1 January
  // 2000 is 36526 and noon adds 0.5. The first argument selects both parts, the date alone (1) or
  // the time alone (2).
  EXPECT_DOUBLE_EQ(TDateToDateTime(0, D(0, 1, 1, 12)), 36526.5);
  EXPECT_DOUBLE_EQ(TDateToDateTime(1, D(0, 1, 1, 12)), 36526.0);
  EXPECT_DOUBLE_EQ(TDateToDateTime(2, D(0, 1, 1, 12)), 0.5);
  EXPECT_DOUBLE_EQ(TDateToDateTime(7, D(0, 1, 1, 12)), 0.0);
  EXPECT_DOUBLE_EQ(TDateToDateTime(1, D(20, 6, 15)), 43997.0);
  EXPECT_DOUBLE_EQ(TDateToDateTime(0, D(20, 2, 30)), 29221.0);  // invalid: the default date
  EXPECT_DOUBLE_EQ(TDateToDateTime(1, D(70, 1, 1)), 29221.0);   // beyond DateMax: invalid too

  EXPECT_EQ(DateTimeToTDate(0, 36526.5), D(0, 1, 1, 12));
  EXPECT_EQ(DateTimeToTDate(1, 36526.5), D(0, 1, 1, 0));
  // With the time alone the date fields are all zero, so this result is no valid date by itself.
  EXPECT_EQ(DateTimeToTDate(2, 36526.5), D(0, 0, 0, 12));
  EXPECT_EQ(DateTimeToTDate(0, 29221.0 + 13.0 / 24 + 14.0 / 1440 + 15.0 / 86400), D(80, 1, 1, 13, 14, 15));
  EXPECT_EQ(DateTimeToTDate(0, 73051.0), kLatestDate);   // 1 January 2100 does not fit
  EXPECT_EQ(DateTimeToTDate(0, -18201.0), kLatestDate);  // 1850
  // Round trip through the platform value over a range of dates and times.
  for (TDate d = D(80, 1, 1, 0, 0, 0); TDateBefore(d, D(59, 12, 31)); TDateAddHours(d, 7 * 24 + 13)) {
    // A step of 181 hours moves the hour by 13, so 24 steps pass through each hour of the day.
    // Minute and second are derived from day and hour and stay below 60, at most 31 + 17 = 48 and
    // 23 * 2 = 46.
    d.Minute = static_cast<uint8_t>(d.Day + 17);
    d.Second = static_cast<uint8_t>(d.Hour * 2);
    ASSERT_EQ(DateTimeToTDate(0, TDateToDateTime(0, d)), d);
  }
  const auto v = ConvertToTDateTime(D(70, 1, 1));  // no validity replacement: 2070
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(DateTimeToTDate(1, *v), D(70, 1, 1));
  // An invalid date gives an empty result here, where TDateToDateTime puts the default date in its
  // place.
  EXPECT_FALSE(ConvertToTDateTime(D(20, 2, 30)).has_value());
}

TEST_F(DatesTest, NowIsAValidDate) {
  const TDate now = GetTDateNow();
  EXPECT_TRUE(TDateValid(now));
  TDate n2;
  TDateNow(n2);
  // The clock may pass into the next minute between the two readings, so a difference of one is
  // allowed.
  EXPECT_LE(TDateMinuteDiff(n2, now), 1);
}

// A small table with an English and a French column for the name and unit texts.
constexpr std::string_view kDateTexts =
    "D;January;January;janvier\n"
    "D;February;February;février\n"
    "D;June;June;juin\n"
    "D;June_short;Jun;juin\n"
    "D;June_short4;June;juin\n"
    "D;February_short;Feb;févr.\n"
    "D;Year_Short;yr;an\n"
    "D;Year_short4;Year;Année\n"
    "D;Year_Fem;year;année\n"
    "D;Monday;Monday;lundi\n"
    "D;Monday_short;Mon;lun\n"
    "D;Sunday;Sunday;dimanche\n"
    "D;Sunday_short;Sun;dim\n"
    "D;Summer;summer;été\n"
    "D;Summer_Jun_Aug;Summer (Jun-Aug);Été (juin-août)\n"
    "D;Summer_Dec_Feb;Summer (Dec-Feb);Été (déc-fév)\n"
    "D;HourShort;h;h\n"
    "D;MinShort;min;min\n"
    "D;SecShort;s;s\n"
    "D;InvalidDateXX;Invalid date: {1};Date invalide : {1}\n";

class DateTextsTest : public DatesTest {
 protected:
  void SetUp() override {
    DatesTest::SetUp();
    fSavedTexts = std::move(GlobalTexts);
    fSavedEnv = RuntimeEnv();
    // Set after the environment has been saved, so that TearDown brings back the language that was
    // there before.
    RuntimeEnv().Language = lgEnglish;
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadText(kDateTexts), 0);
  }
  void TearDown() override {
    GlobalTexts = std::move(fSavedTexts);
    RuntimeEnv() = fSavedEnv;
    // The date settings are reset last, once the texts and the environment are back.
    DatesTest::TearDown();
  }

 private:
  std::unique_ptr<TTexts> fSavedTexts;
  TRuntimeEnv fSavedEnv;
};

TEST_F(DateTextsTest, DateStrFormatsInUse) {
  const TDate d = D(20, 6, 15, 10, 30, 5);
  struct Case {
    const char* format;
    const char* text;
  };
  // The letters nn mean minutes, while mm means the month except right after the hours, as in
  // hh:mm. Quoted text is copied as it stands, and c stands for the short date followed by the
  // time.
  const Case cases[] = {
      {"dd/mm/yy hh:nn", "15/06/20 10:30"}, {"dd/mm/yy", "15/06/20"},     {"hh:nn", "10:30"},
      {"hh:nn:ss", "10:30:05"},             {"c", "15/06/2020 10:30:05"}, {"yymmdd", "200615"},
      {"mm/dd/yy", "06/15/20"},             {"dd/mm/yyyy", "15/06/2020"}, {"dd/mm/yy hh:nn:ss", "15/06/20 10:30:05"},
      {"dd/mm", "15/06"},                   {"d/m/yy h:n", "15/6/20 10:30"}, {"\"at\" hh:mm", "at 10:30"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateStr(d, c.format), c.text) << c.format;
  EXPECT_EQ(DateStr(D(20, 6, 5), "c"), "05/06/2020");  // midnight: no time
  EXPECT_EQ(DateStr(D(20, 6, 5, 7, 8, 9), "d/m/yy h:n:s"), "5/6/20 7:8:9");
  EXPECT_EQ(DateStr(D(70, 1, 1), "yyyy"), "2070");  // the conversion pivot is 80, not DateMax
  EXPECT_EQ(DateStr(D(85, 1, 1), "yyyy"), "1985");
}

TEST_F(DateTextsTest, DateStrSeparatorsSwapAndNames) {
  const TDate d = D(20, 6, 15, 10, 30);
  EXPECT_EQ(DateStr(d, "dd/mm/yyyy hh:nn", false, '.', 'h'), "15.06.2020 10h30");
  EXPECT_EQ(DateStr(d, "dd/mm/yy", true), "06/15/20");
  EXPECT_EQ(DateStr(d, "ddd dddd d mmm mmmm yyyy"), "Mon Monday 15 Jun June 2020");
  // The last argument is a set of flags: 1 forces English names, 2 takes the four-letter short
  // names and 4 adds the ordinal suffix to the day.
  EXPECT_EQ(DateStr(d, "mmm", false, '/', ':', 2), "June");  // four-letter short names
  EXPECT_EQ(DateStr(d, "mmmm d, yyyy", false, '/', ':', 4), "June 15th, 2020");
  EXPECT_EQ(DateStr(D(20, 6, 2), "d mmmm", false, '/', ':', 4), "2nd June");
  RuntimeEnv().Language = lgFrench;
  EXPECT_EQ(DateStr(d, "dddd d mmmm yyyy"), "lundi 15 juin 2020");
  EXPECT_EQ(DateStr(d, "dddd d mmmm yyyy", false, '/', ':', 1), "Monday 15 June 2020");
  EXPECT_EQ(CurrentLanguage(), lgFrench);  // the English switch was undone
  EXPECT_EQ(DateStr(D(20, 2, 9), "ddd d mmm"), "dim 9 févr.");
}

TEST_F(DateTextsTest, DateStrMonthOutsideTheYear) {
  // Month 13 stands for the whole year and is accepted. Month 0 is not, and the message then lists
  // the six raw fields.
  EXPECT_EQ(DateStr(D(20, 13, 1), "mmm yyyy"), "Yr 2020");  // the year label, capitalised
  EXPECT_EQ(DateStr(D(20, 13, 1), "mmmm yyyy"), "Year 2020");
  EXPECT_EQ(DateStr(D(20, 0, 15), "dd/mm/yy"), "Invalid date: 20;0;15;0;0;0");
  EXPECT_EQ(DateStr(D(20, 2, 30), "dd/mm/yy"), "Invalid date: 20;2;30;0;0;0");
  EXPECT_EQ(DateStr(D(20, 2, 10, 24), "hh:nn"), "Invalid date: 20;2;10;24;0;0");
}

TEST_F(DateTextsTest, DayMonthOrderInFormats) {
  EXPECT_TRUE(FormatHasMonthFirst("mm/dd/yy"));
  EXPECT_TRUE(FormatHasMonthFirst("m/d/yyyy"));
  EXPECT_FALSE(FormatHasMonthFirst("dd/mm/yy"));
  EXPECT_FALSE(FormatHasMonthFirst(""));  // the system's short date format, day first
  // A month written as a name does not count as month first; the question concerns numbers only.
  EXPECT_FALSE(FormatHasMonthFirst("mmm dd"));
  EXPECT_FALSE(FormatHasMonthFirst("hh:nn"));
  EXPECT_EQ(FormatSwapDayMonth("dd/mm/yy hh:nn"), "mm/dd/yy hh:nn");
  // The two groups change places with their own number of letters and the separators stay. Day
  // names (dddd) and month names (mmm) are left alone.
  EXPECT_EQ(FormatSwapDayMonth("d.mm.yyyy"), "mm.d.yyyy");
  EXPECT_EQ(FormatSwapDayMonth("mm/dd/yy"), "mm/dd/yy");
  EXPECT_EQ(FormatSwapDayMonth("dddd mm"), "dddd mm");
  EXPECT_EQ(FormatSwapDayMonth("dd/mmm"), "dd/mmm");
}

TEST_F(DateTextsTest, OrdinalSuffixes) {
  // 11, 12 and 13 take "th" in spite of their last digit, and so do 111 and 112; 21, 22 and 23
  // follow the digit again.
  const int days[] = {1, 2, 3, 4, 11, 12, 13, 21, 22, 23, 31, 111, 112};
  const char* suffixes[] = {"st", "nd", "rd", "th", "th", "th", "th", "st", "nd", "rd", "st", "th", "th"};
  for (size_t i = 0; i < std::size(days); ++i) EXPECT_EQ(OrdinalSuffix(days[i]), suffixes[i]) << days[i];
}

TEST_F(DateTextsTest, MonthDayAndSeasonNames) {
  RuntimeEnv().Language = lgFrench;
  // The second argument is the form: 0 the full name, 1 the initial, 3 and 4 the short names, and
  // 9 pads to that width. The third chooses the user's language over English.
  EXPECT_EQ(MonthName(2, 0, false), "February");
  EXPECT_EQ(MonthName(2, 0, true), "février");
  EXPECT_EQ(MonthName(2, 3, false), "Feb");
  EXPECT_EQ(MonthName(6, 4, false), "June");
  EXPECT_EQ(MonthName(2, 1, false), "F");
  EXPECT_EQ(MonthName(2, 1, true), "f");
  // The accented letter takes two bytes in UTF-8: the name has 7 characters in 8 bytes, and
  // counting bytes would add one blank instead of two.
  EXPECT_EQ(MonthName(2, 9, true), "février  ");  // padded to nine characters, not bytes
  EXPECT_EQ(MonthName(13, 0, false), "Year");
  EXPECT_EQ(MonthName(0, 3, false), "Yr");
  EXPECT_EQ(MonthName(13, 4, true), "Année");
  EXPECT_EQ(DayName(1, false, false), "Monday");
  EXPECT_EQ(DayName(1, true, true), "lun");
  EXPECT_EQ(DayName(7, true, false), "Sun");
  EXPECT_EQ(DayName(0, false, false), "");
  EXPECT_EQ(DayName(8, true, false), "");
  EXPECT_EQ(CurrentLanguage(), lgFrench);
  RuntimeEnv().Language = lgEnglish;
  EXPECT_EQ(SeasonName(1), "Summer");
  EXPECT_EQ(SeasonName(5), "");
  EXPECT_EQ(SeasonMonthsName(1, 45), "Summer (Jun-Aug)");
  // The season keeps its number while its months follow the sign of the latitude.
  EXPECT_EQ(SeasonMonthsName(1, -45), "Summer (Dec-Feb)");
  EXPECT_EQ(SeasonMonthsName(0, 45), "");
}

TEST_F(DateTextsTest, HourAndDurationTexts) {
  EXPECT_EQ(TDateHourMinStr(D(20, 1, 1, 7, 5, 59)), "07:05");
  // 1.999 hours are 119.94 minutes. They are rounded to 120 before the split, which gives 2h 0min
  // and not 1h 60min.
  EXPECT_EQ(HoursToHMStr(1.999), "  2h  0min");
  EXPECT_EQ(HoursToHMStr(2.5), "  2h 30min");
  EXPECT_EQ(HoursToHMStr(std::nan("")), "");
  EXPECT_EQ(HoursToMSStr(0.5), " 30min  0s");
  EXPECT_EQ(HoursToMSStr(1.0 / 60 + 15.0 / 3600), "  1min 15s");
  // Minutes are not carried into hours. From four characters on, the number takes a blank from the
  // seconds field, so the text keeps its length.
  EXPECT_EQ(HoursToMSStr(20.0), "1200min 0s");
  EXPECT_EQ(HoursToMSStr(-2.0), "-120min 0s");  // below -99: the wider field
  EXPECT_EQ(HoursToMSStr(-1.5), "-90min  0s");
  EXPECT_EQ(HoursToMSStr(-1.0 / 60 * 100), "-100min 0s");
}

}  // namespace
}  // namespace tarvik
