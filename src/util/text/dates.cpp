/*
 * Converts, checks, compares, shifts and prints calendar dates held as small byte fields with a
 * two-digit year. The century is supplied by the reader: FullYear splits at 80, the difference
 * functions at 60, and CompareTDate at the thread's DateMax, so a year byte can stand for
 * different years in different calls. Additions carry from seconds up through minutes and hours to
 * TDateAddDays, which wraps from year 99 to 0. DateStr goes through TDateTime, a count of days
 * from 30 December 1899, before FormatInto writes the text. The thread's global variables supply
 * DateMax and hold the month table that SetYearMonthDays changes.
 */
#include "util/text/dates.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Index 0 is a filler so that months index directly. February stands at 28 here; MonthLength and
// TryEncodeDateTime put in the 29 themselves.
constexpr int kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days before each month in a common year (index 1..12).
constexpr int kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr TDateTime kSecondsPerDay = 86400.0;
constexpr TDate kDayOfWeekReference{78, 1, 2, 0, 0, 0};  // 2 January 1978, a Monday

// Divisibility by 4 is enough for a year byte, because 0 stands for 2000, which is a leap year. A
// full year that may be 1900 or 2100 needs GregorianLeap instead.
inline bool LeapByte(int yearByte) { return yearByte % 4 == 0; }
inline int YearLength(int yearByte) { return LeapByte(yearByte) ? 366 : 365; }
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Remainder brought into 0..b-1, where the % operator keeps the sign of a: PosMod(-1, 100) is 99.
inline int PosMod(int a, int b) {
  int r = a % b;
  return r < 0 ? r + b : r;
}

// Comparison century rule: up to DateMax's year byte + 1 is 20xx.
inline int CompareYear(uint8_t yearByte, int pivot) { return yearByte <= pivot ? 2000 + yearByte : 1900 + yearByte; }
// Difference century rule: up to 60 is 20xx (the year counted from 1900).
inline int DiffYear(uint8_t yearByte) { return yearByte <= 60 ? yearByte + 100 : yearByte; }

// Days since 1 January 1970 of a proleptic Gregorian date (exact for any year).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is taken to start in March, so that the leap day comes last and the month offsets do
  // not depend on it. January and February therefore belong to the year before.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Five months from March hold 153 days (31+30+31+30+31), which this integer formula spreads over
  // the months. For 1 January, m becomes 10 and (153*10+2)/5 gives 306 days since 1 March.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 1 March of year
  // 0 to 1 January 1970.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil, with the same March-based year and the same constants, so the two must
// be changed together.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term holds the final day of the
  // 400-year cycle in year 399, where it would otherwise spill into year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(era * 400 + yoe + (month <= 2 ? 1 : 0));
}

constexpr long long kEpochOffset = 25569;  // days from 30 December 1899 to 1 January 1970

// Full four-digit rule: 1900 is not a leap year and 2000 is.
bool GregorianLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// One day forward or back without calendar conversion (the hot path of the hourly loops).
void StepDay(TDate& d, int dir) {
  // Relies on a day and month that exist; TDateAddDays checks this before calling. The time fields
  // are left alone.
  if (dir > 0) {
    if (d.Day < MonthLength(d.Year, d.Month)) {
      ++d.Day;
    } else {
      d.Day = 1;
      if (d.Month < 12) {
        ++d.Month;
      } else {
        d.Month = 1;
        // The year byte runs in a circle, 99 being followed by 0, as in the longer path of
        // TDateAddDays.
        d.Year = static_cast<uint8_t>(d.Year >= 99 ? 0 : d.Year + 1);
      }
    }
  } else {
    if (d.Day > 1) {
      --d.Day;
    } else {
      if (d.Month > 1) {
        --d.Month;
      } else {
        d.Month = 12;
        d.Year = static_cast<uint8_t>(d.Year == 0 ? 99 : d.Year - 1);
      }
      // Must come after the month and year have moved, since it needs the length of the month
      // being entered: from 1 March 24 it gives 29.
      d.Day = static_cast<uint8_t>(MonthLength(d.Year, d.Month));
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- construction, conversion, validity

TDate MakeTDate(int year, int month, int day, int hour, int minute, int second) {
  TDate d;
  // Accepts two-digit and full years alike: 24 and 2024 both give 24.
  d.Year = static_cast<uint8_t>(PosMod(year, 100));
  d.Month = static_cast<uint8_t>(std::clamp(month, 1, 12));
  // The limit is 31 whatever the month, so 30 February passes through here unchanged and it is
  // TDateValid that refuses it.
  d.Day = static_cast<uint8_t>(std::clamp(day, 1, 31));
  d.Hour = static_cast<uint8_t>(std::clamp(hour, 0, 23));
  d.Minute = static_cast<uint8_t>(std::clamp(minute, 0, 60));
  d.Second = static_cast<uint8_t>(std::clamp(second, 0, 60));
  return d;
}

// Current local time. A leap second, which std::tm can report as 60, is lowered to 59 first,
// because TryEncodeDateTime refuses 60 and the result would then be kLatestDate.
TDate GetTDateNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tmv{};
  localtime_r(&now, &tmv);
  TDateTime dt = 0;
  if (!TryEncodeDateTime(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min,
                         std::min(tmv.tm_sec, 59), 0, dt))
    return kLatestDate;
  return DateTimeToTDate(0, dt);
}

void TDateNow(TDate& date) { date = GetTDateNow(); }

// Leaves result untouched when it returns false, so a caller that ignores the return value keeps
// what it had put there.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, double msec,
                       TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // The year is a full one here, hence the Gregorian rule and not LeapByte.
  const int mlen = (month == 2 && GregorianLeap(year)) ? 29 : kMonthDays[month];
  if (day > mlen || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec >= 1000)
    return false;
  const double days = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                                        static_cast<unsigned>(day)) + kEpochOffset);
  const double time = (hour * 3600.0 + minute * 60.0 + second + msec / 1000.0) / kSecondsPerDay;
  // Before day 0 the fraction still counts forward within the day, so it is subtracted from the
  // negative day number. 29 December 1899 at 06:00 is day -1 and a quarter, written -1.25, and
  // DecodeDateTime reads it back by the same convention.
  result = days < 0 ? days - time : days + time;
  return true;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec) {
  // Truncation towards zero, not floor, matches the encoding of negative values: -1.25 splits into
  // day -1 and 0.25 of a day, giving 06:00.
  double whole = std::trunc(value);
  // Milliseconds of the day, rounded so that values written from whole seconds read back exactly.
  long long ms = std::llround(std::fabs(value - whole) * kSecondsPerDay * 1000.0);
  if (ms >= 86400000LL) {  // rounding reached the next midnight (the time always runs forward in a day)
    ms -= 86400000LL;
    whole += 1;
  }
  // The cast needs a finite value of moderate size, and nothing here checks for that.
  // DateTimeToTDate tests its argument before calling.
  CivilFromDays(static_cast<long long>(whole) - kEpochOffset, year, month, day);
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

// Kind 0 gives date and time, 1 the date alone, 2 the time as a fraction of a day, and other kinds
// 0. An invalid date is replaced by kDefaultDate as a whole, so with kind 2 its time is replaced
// too.
TDateTime TDateToDateTime(int kind, const TDate& date) {
  const TDate d = TDateValid(date) ? date : kDefaultDate;
  const int year = FullYear(d.Year);
  TDateTime dayPart = 0, timePart = 0;
  TryEncodeDateTime(year, d.Month, d.Day, 0, 0, 0, 0, dayPart);
  timePart = (d.Hour * 3600.0 + d.Minute * 60.0 + d.Second) / kSecondsPerDay;
  switch (kind) {
    case 0:
      return dayPart < 0 ? dayPart - timePart : dayPart + timePart;
    case 1:
      return dayPart;
    case 2:
      return timePart;
    default:
      return 0.0;
  }
}

// A date that cannot be encoded is given back as no value with its message, not raised: errors cross this
// program's modules as values, and every caller tests the result.
std::optional<TDateTime> ConvertToTDateTime(const TDate& date, std::string* errorMessage) {
  TDateTime result = 0;
  if (TryEncodeDateTime(FullYear(date.Year), date.Month, date.Day, date.Hour, date.Minute, date.Second, 0, result))
    return result;
  std::string msg = "Invalid argument to date encode";
  // Tells which half was refused: when month and day exist, the fault must lie in the time. Hour
  // 25 on 3 May gives the time message, 31 April the date message.
  if (date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= MonthLength(date.Year, date.Month))
    msg = "Invalid argument to time encode";
  WriteLogMsg(msg, "", "ConvertToTDateTime", ltDev);
  if (errorMessage != nullptr) *errorMessage = std::move(msg);
  return std::nullopt;
}

TDate DateTimeToTDate(int kind, TDateTime value) {
  // Keeps NaN, infinities and huge values away from the integer conversions in DecodeDateTime.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return kLatestDate;
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  // Parts that the kind leaves out stay zero. With kind 2 the month and day are therefore 0, which
  // TDateValid refuses as a date.
  TDate r{0, 0, 0, 0, 0, 0};
  if (kind == 0 || kind == 1) {
    // The byte can express two centuries at most. The century itself is lost: 1985 gives 85 and
    // 2024 gives 24. Kind 2 skips this test because it returns no year.
    if (y < 1900 || y > 2099) return kLatestDate;
    r.Year = static_cast<uint8_t>(y < 2000 ? y - 1900 : y - 2000);
    r.Month = static_cast<uint8_t>(mo);
    r.Day = static_cast<uint8_t>(d);
  }
  if (kind == 0 || kind == 2) {
    r.Hour = static_cast<uint8_t>(h);
    r.Minute = static_cast<uint8_t>(mi);
    r.Second = static_cast<uint8_t>(s);
  }
  return r;
}

// The month's length comes from the calendar rule (MonthLength), not from setting the thread's month table for the
// year and restoring it: the answers are the same, and a caller between its own SetYearMonthDays and the restore
// (the table keeps one saved year only) would otherwise find its saved year replaced.
bool TDateValid(const TDate& date) {
  const TGlobalVars& gv = ThreadGlobalVars();
  // MonthLength returns 0 for a month out of range, and the month is tested before it in any case.
  bool ok = date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= MonthLength(date.Year, date.Month) &&
            date.Hour < 24 && date.Minute < 60 && date.Second < 60;
  // Unless bit 6 of ValErrMessage is set, years 0 to 79 must not pass DateMax's year. With a
  // DateMax year of 30, year 31 is refused, while 30 and 85 are accepted.
  if (ok && (gv.ValErrMessage & (1 << 6)) == 0 && date.Year < 80) ok = date.Year <= gv.DateMax.Year;
  return ok;
}

// Returns 0 for a valid date, 1 when moving back to the nearest earlier leap year makes it valid,
// and 5 otherwise. 29 February 23 is retried as 29 February 20 and gives 1.
int TDateValidCode(const TDate& date) {
  if (TDateValid(date)) return 0;
  if (!LeapByte(date.Year)) {
    TDate lowered = date;
    lowered.Year = static_cast<uint8_t>(date.Year - date.Year % 4);
    if (TDateValid(lowered)) return 1;
  }
  return 5;
}

// ---------------------------------------------------------------- calendar

bool SetYearMonthDays(int yearByte) {
  // A year of 0 or more sets February and the year length in the thread's table and returns
  // whether it is a leap year; -1 puts the former values back and returns false.
  TGlobalVars& gv = ThreadGlobalVars();
  if (yearByte >= 0) {
    // There is one saved state, so these lines must run before the table is changed, and a second
    // set before the restore replaces what the first one saved.
    gv.NbJourMoisA = gv.NbJourMois[2];
    gv.NbJourAnA = gv.NBJourAn;
    const bool leap = LeapByte(yearByte);
    gv.NbJourMois[2] = leap ? 29 : 28;
    gv.NBJourAn = leap ? 366 : 365;
    gv.NbJourMois[13] = static_cast<int16_t>(gv.NBJourAn);
    return leap;
  }
  // A saved year length of 0 means nothing has been saved yet, and the table is then left as it
  // is.
  if (yearByte == -1 && gv.NbJourAnA != 0) {
    gv.NbJourMois[2] = static_cast<int16_t>(gv.NbJourMoisA);
    gv.NBJourAn = static_cast<uint16_t>(gv.NbJourAnA);
    // Keep the year-length entry in step with the restored year.
    gv.NbJourMois[13] = static_cast<int16_t>(gv.NBJourAn);
  }
  return false;
}

int MonthLength(int yearByte, int month) {
  // A length of 0 makes every check of the form "day from 1 to the month's length" fail for a bad
  // month.
  if (month < 1 || month > 12) return 0;
  return (month == 2 && LeapByte(yearByte)) ? 29 : kMonthDays[month];
}

// From the calendar rule, not the thread's month table, for the reason given at TDateValid.
int TDateDayOfYear(const TDate& date) {
  // 0 marks a date that does not exist, since real dates start at 1.
  if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > MonthLength(date.Year, date.Month)) return 0;
  // The leap day counts from March on: 1 March 24 is 1 + 59 + 1 = 61.
  return date.Day + kDaysBefore[date.Month] + ((date.Month > 2 && LeapByte(date.Year)) ? 1 : 0);
}

TDate TDateFromDayOfYear(const TDate& date, int dayNumber) {
  // A day number outside the year returns the date unchanged, so the caller must settle the year
  // first, as TDateAddDays does.
  if (dayNumber < 1 || dayNumber > YearLength(date.Year)) return date;
  TDate r = date;
  int n = dayNumber;
  // Takes off whole months until the rest fits in one. Day 61 of year 24 loses 31 and then 29,
  // leaving 1 March. The time fields are carried over from the argument.
  for (int m = 1; m <= 12; ++m) {
    const int len = MonthLength(date.Year, m);
    if (len >= n) {
      r.Month = static_cast<uint8_t>(m);
      r.Day = static_cast<uint8_t>(n);
      break;
    }
    n -= len;
  }
  return r;
}

// Runs from 1 for Monday to 7 for Sunday. PosMod is needed for dates before the reference: 1
// January 1978 differs by -1, which becomes 6 and gives 7.
int TDateDayOfWeek(const TDate& date) { return PosMod(TDateDayDiff(date, kDayOfWeekReference), 7) + 1; }

int FullYear(int year) {
  const int y = PosMod(year, 100);
  // 79 becomes 2079 and 80 becomes 1980.
  return y < 80 ? 2000 + y : 1900 + y;
}

std::string YearStr(int year) {
  // Years of 100 and above are printed as given; below that the century is added with the same
  // split as FullYear, so 5 gives "2005".
  if (year >= 100) return std::to_string(year);
  const int y = PosMod(year, 100);
  std::string s = y < 80 ? "20" : "19";
  s += static_cast<char>('0' + y / 10);
  s += static_cast<char>('0' + y % 10);
  return s;
}

// Rule 1 gives the last Sunday of March at 01:00, rule 2 the second Sunday of March at 02:00, and
// other rules kDefaultDate.
TDate DaylightSavingStart(int year, int rule) {
  TDate d;
  if (rule == 1) {
    d = MakeTDate(year, 3, 31, 1, 0, 0);
    while (TDateDayOfWeek(d) != 7) TDateAddDays(d, -1);
  } else if (rule == 2) {
    d = MakeTDate(year, 3, 1, 2, 0, 0);
    // The second Sunday falls between the 8th and the 14th, so the search starts on the 8th. In
    // 2024 the 8th is a Friday and the loop stops on the 10th.
    TDateAddDays(d, 7);
    while (TDateDayOfWeek(d) != 7) TDateAddDays(d, 1);
  } else {
    d = kDefaultDate;
  }
  return d;
}

// Counterpart of DaylightSavingStart: rule 1 gives the last Sunday of October at 01:00, rule 2 the
// first Sunday of November at 02:00. In 2024 these are 27 October and 3 November.
TDate DaylightSavingEnd(int year, int rule) {
  TDate d;
  if (rule == 1) {
    d = MakeTDate(year, 10, 31, 1, 0, 0);
    while (TDateDayOfWeek(d) != 7) TDateAddDays(d, -1);
  } else if (rule == 2) {
    d = MakeTDate(year, 11, 1, 2, 0, 0);
    while (TDateDayOfWeek(d) != 7) TDateAddDays(d, 1);
  } else {
    d = kDefaultDate;
  }
  return d;
}

// The codes are 1 summer, 2 autumn, 3 winter and 4 spring, the order in which SeasonFirstMonth and
// the season key tables are indexed. The equator counts as north, and a month out of range gives
// 1.
int SeasonOfMonth(int month, double latitude) {
  const bool north = latitude >= 0;
  int season;
  switch (month) {
    case 12:
    case 1:
    case 2:
      season = north ? 3 : 1;
      break;
    case 3:
    case 4:
    case 5:
      season = north ? 4 : 2;
      break;
    case 6:
    case 7:
    case 8:
      season = north ? 1 : 3;
      break;
    case 9:
    case 10:
    case 11:
      season = north ? 2 : 4;
      break;
    default:
      season = 1;
  }
  return season;
}

// Index 0 of both tables is a filler. Northern winter starts in month 12, so a loop over a
// season's three months has to wrap past the year's end.
int SeasonFirstMonth(int season, double latitude) {
  static constexpr int north[5] = {1, 6, 9, 12, 3};
  static constexpr int south[5] = {1, 12, 3, 6, 9};
  if (season < 1 || season > 4) return 1;
  return latitude >= 0 ? north[season] : south[season];
}

int HalfYearOfMonth(int month, double latitude) {
  // April to September is half 1 in the north and half 2 in the south, so half 1 is the summer
  // side in both hemispheres.
  const bool summerMonths = month >= 4 && month <= 9;
  if (latitude >= 0) return summerMonths ? 1 : 2;
  return summerMonths ? 2 : 1;
}

double TDateHourDec(const TDate& date) { return date.Hour + date.Minute / 60.0 + date.Second / 3600.0; }

TDate TDateSetHourDec(const TDate& date, double hours) {
  TDate r = date;
  if (!std::isfinite(hours)) return r;
  if (hours < 0 || hours >= 24) {
    // Floor makes negative hours borrow a day: -1.5 gives -1 day and leaves 22.5 hours.
    const double days = std::floor(hours / 24.0);
    // Bounds the day count before the cast to int; beyond it the date comes back unchanged.
    if (std::fabs(days) > 1.0e6) return r;
    TDateAddDays(r, static_cast<int>(days));
    hours -= days * 24.0;
    if (hours >= 24) hours = 0;  // rounding of the subtraction
  }
  const double fracH = hours - std::floor(hours);
  const double h60 = hours * 60.0;
  r.Hour = static_cast<uint8_t>(std::floor(hours));
  r.Minute = static_cast<uint8_t>(std::floor(fracH * 60.0));
  r.Second = static_cast<uint8_t>(std::floor((h60 - std::floor(h60)) * 60.0));
  return r;
}

// ---------------------------------------------------------------- periods

void TDateStartOfMonth(TDate& date) {
  date.Day = 1;
  date.Hour = date.Minute = date.Second = 0;
}

void TDateNearestMonthStart(TDate& date) {
  // From the 16th of a 30-day month this reaches the 1st of the next month. In a 31-day month the
  // 16th only reaches the 31st, and the change comes with the 17th.
  TDateAddDays(date, 15);
  TDateStartOfMonth(date);
}

int TDateStartOfPeriod(TDate& date, int nDays) {
  const int n = std::max(nDays, 1);
  // Periods are counted from the 1st of each month: with 10 days, the 17th gives 10 * (16 / 10) +
  // 1 = 11. The 31st starts a short period of its own.
  date.Day = static_cast<uint8_t>(n * ((date.Day - 1) / n) + 1);
  date.Hour = date.Minute = date.Second = 0;
  return date.Day;
}

TDate TDateStartOfPeriodOf(const TDate& date, int nDays) {
  TDate r = date;
  TDateStartOfPeriod(r, nDays);
  return r;
}

void TDateStartOfHourPeriod(TDate& date, int nHours) {
  const int n = std::max(nHours, 1);
  // Periods of a day or more are cut to whole days, so 36 hours are treated as 1 day.
  if (n >= 24) {
    TDateStartOfPeriod(date, n / 24);
    return;
  }
  // Periods restart at midnight, and the last one is short when n does not divide 24: with 7
  // hours, 23:00 goes back to 21:00.
  date.Hour = static_cast<uint8_t>(n * (date.Hour / n));
  date.Minute = date.Second = 0;
}

void TDateStartOfMinutePeriod(TDate& date, int nMinutes) {
  const int n = std::max(nMinutes, 1);
  if (n >= 60) {
    TDateStartOfHourPeriod(date, n / 60);
    return;
  }
  date.Minute = static_cast<uint8_t>(n * (date.Minute / n));
  date.Second = 0;
}

TDate TDateEndOfMonth(int kind, const TDate& date) {
  TDate r = date;
  // Going to the 1st before adding the month keeps TDateAddMonths from shortening the day. Kind 1
  // then gives the last day at 23:00, kind 2 the last day at 00:00, and other kinds the 1st of the
  // next month.
  TDateStartOfMonth(r);
  TDateAddMonths(r, 1);
  if (kind == 1)
    TDateAddHours(r, -1);
  else if (kind == 2)
    TDateAddDays(r, -1);
  return r;
}

TDate TDateOneYearEnd(const TDate& start, const TDate& end) {
  // Picks the year whose February can fall within the twelve months after the start: the same year
  // for a start up to the end of February, otherwise the next.
  const int testYear = TDateDayOfYear(start) < 60 ? start.Year : start.Year + 1;
  const int maxDays = LeapByte(testYear) ? 366 : 365;
  // The given end is kept when it lies after the start and at most one year away.
  if (TDateHourDiff(end, start) > 0 && TDateDayDiff(end, start) <= maxDays) return end;
  // Otherwise the end is set one year on, less a day, at hour 23: a start on 1 January 23 gives 31
  // December 23.
  TDate r = TDateShift(start, false, true, 1);
  r.Hour = 23;
  return r;
}

// periodStart is read as well as written. The last digit of kind picks the month: 1 the first, 2
// the following and 3 the preceding one, while other values keep the current month.
int GetMonthPeriod(int kind, const TDate& first, const TDate& last, TDate& periodStart, TDate& periodEnd) {
  TDateClamp(periodStart, first, last);
  TDateStartOfMonth(periodStart);
  switch (kind) {
    case 1:
    case 11:
      periodStart = first;
      break;
    case 2:
    case 12:
      if (periodStart.Month != last.Month) TDateAddMonths(periodStart, 1);
      break;
    case 3:
    case 13:
      if (periodStart.Month != first.Month) TDateAddMonths(periodStart, -1);
      break;
    default:
      break;
  }
  // The clamp is repeated because going to the 1st or moving by a month can leave the range again.
  TDateClamp(periodStart, first, last);
  // Kinds below 10 end the period in the month's last hour, and 11 to 13 on its last day at 00:00.
  periodEnd = TDateEndOfMonth(kind / 10 + 1, periodStart);
  TDateClamp(periodEnd, first, last);
  // The start is tested first, so a period that covers the whole range returns -1 and not 1.
  if (CompareTDate(periodStart, first, 3) <= 0) return -1;
  if (CompareTDate(periodEnd, last, 3) < 0) return 0;
  return 1;
}

// ---------------------------------------------------------------- comparisons

int CompareTDate(const TDate& a, const TDate& b, int length) {
  // Counts the leading fields to compare, from the year alone (1) down to the second (6); with 3
  // the time is ignored.
  const int n = std::clamp(length, 1, 6);
  if (a.Year != b.Year) {
    // With a DateMax year of 30, byte 31 is read as 2031 and 32 as 1932, so 32 sorts before 31.
    const int pivot = ThreadGlobalVars().DateMax.Year + 1;
    return CompareYear(a.Year, pivot) > CompareYear(b.Year, pivot) ? 1 : -1;
  }
  for (int i = 2; i <= n; ++i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

int CompareTDateWith(const TDate& a, int year, int month, int day, int hour, int minute, int second, int length) {
  return CompareTDate(a, MakeTDate(year, month, day, hour, minute, second), length);
}

// Both limits belong to the range.
int TDateOutOfRange(const TDate& date, const TDate& first, const TDate& last) {
  if (CompareTDate(date, first) < 0) return -1;
  if (CompareTDate(date, last) > 0) return 1;
  return 0;
}

// Returns which argument was taken. Equal dates give b and 2, as they do in TDateMax.
int TDateMin(const TDate& a, const TDate& b, TDate& result) {
  if (CompareTDate(a, b) < 0) {
    result = a;
    return 1;
  }
  result = b;
  return 2;
}

int TDateMax(const TDate& a, const TDate& b, TDate& result) {
  if (CompareTDate(a, b) > 0) {
    result = a;
    return 1;
  }
  result = b;
  return 2;
}

// The result tells which way the date moved, so its sign is the opposite of TDateOutOfRange: -1
// for a date brought back to last, 1 for one brought forward to first.
int TDateClamp(TDate& date, const TDate& first, const TDate& last) {
  if (CompareTDate(date, last) > 0) {
    date = last;
    return -1;
  }
  if (CompareTDate(date, first) < 0) {
    date = first;
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- differences

int TDateYearDiff(const TDate& a, const TDate& b) { return DiffYear(a.Year) - DiffYear(b.Year); }

// Counts calendar months and ignores the days: 1 February less 31 January is 1.
int TDateMonthDiff(const TDate& a, const TDate& b) { return 12 * TDateYearDiff(a, b) + a.Month - b.Month; }

int TDateDayDiff(const TDate& a, const TDate& b) {
  const int y1 = DiffYear(a.Year), y2 = DiffYear(b.Year);
  int n = 365 * (y1 - y2) + TDateDayOfYear(a) - TDateDayOfYear(b);
  const int lo = std::min(y1, y2), hi = std::max(y1, y2);
  for (int i = lo; i < hi; ++i) {
    // Adds the leap days of the years from the earlier one up to, but not including, the later
    // one, whose own leap day is already in its day of year. From 1 January 24 to 1 January 25, i
    // is 124 and the result is 365 + 1 = 366.
    if (i % 4 == 0 && i != 0) n += y1 > y2 ? 1 : -1;
  }
  return n;
}

// Compares clock hours and drops the minutes: 10:00 less 09:59 is 1.
int TDateHourDiff(const TDate& a, const TDate& b) { return 24 * TDateDayDiff(a, b) + a.Hour - b.Hour; }

int TDateMinuteDiff(const TDate& a, const TDate& b) { return 60 * TDateHourDiff(a, b) + a.Minute - b.Minute; }

// ---------------------------------------------------------------- arithmetic

void TDateAddSeconds(TDate& date, int seconds) {
  const long long t = static_cast<long long>(date.Second) + seconds;
  // Rounds the carry down so that the remainder stays in 0..59: 10 seconds less 15 is -5, which
  // carries -1 minute and leaves 55. TDateAddMinutes and TDateAddHours work the same way, and the
  // 64-bit sum cannot overflow.
  long long carry = t >= 0 ? t / 60 : -((-t + 59) / 60);
  date.Second = static_cast<uint8_t>(t - carry * 60);
  if (carry != 0) TDateAddMinutes(date, static_cast<int>(carry));
}

void TDateAddMinutes(TDate& date, int minutes) {
  const long long t = static_cast<long long>(date.Minute) + minutes;
  long long carry = t >= 0 ? t / 60 : -((-t + 59) / 60);
  date.Minute = static_cast<uint8_t>(t - carry * 60);
  if (carry != 0) TDateAddHours(date, static_cast<int>(carry));
}

void TDateAddHours(TDate& date, int hours) {
  const long long t = static_cast<long long>(date.Hour) + hours;
  long long carry = t >= 0 ? t / 24 : -((-t + 23) / 24);
  date.Hour = static_cast<uint8_t>(t - carry * 24);
  if (carry != 0) TDateAddDays(date, static_cast<int>(carry));
}

void TDateAddDays(TDate& date, int days) {
  if (days == 1 || days == -1) {
    // StepDay needs a date that exists; others take the general path below.
    if (date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= MonthLength(date.Year, date.Month)) {
      StepDay(date, days);
      return;
    }
  }
  long long d = static_cast<long long>(TDateDayOfYear(date)) + days;
  int year = date.Year;
  // The year byte is circular: 100 years of 36525 days (25 leap years) bring the same date back.
  if (d > 36525 || d < -36525) {
    // Division towards zero leaves a remainder with the sign of d, and the loops below then run
    // through a limited number of years.
    const long long cycles = d / 36525;
    d -= cycles * 36525;
  }
  // Going back adds the length of the year being entered: 1 January 24 less 3 days is day -2, and
  // the 365 days of year 23 make it day 363, 29 December.
  while (d <= 0) {
    year = year == 0 ? 99 : year - 1;
    d += YearLength(year);
  }
  while (d > YearLength(year)) {
    d -= YearLength(year);
    year = year >= 99 ? 0 : year + 1;
  }
  date.Year = static_cast<uint8_t>(year);
  // The year has to be stored first, because TDateFromDayOfYear takes the month lengths from the
  // date passed in.
  date = TDateFromDayOfYear(date, static_cast<int>(d));
}

void TDateAddMonths(TDate& date, int months) {
  const long long t = static_cast<long long>(date.Month) + months;
  long long year = date.Year;
  if (t <= 0 && year <= 40) year += 100;
  // Months are counted from 0 for the division. January less 1 month gives t1 = -1, a year step of
  // -1 and month 12.
  const long long t1 = t - 1;
  const long long yearStep = t1 >= 0 ? t1 / 12 : -((-t1 + 11) / 12);
  const int month = static_cast<int>(t1 - yearStep * 12) + 1;
  year += yearStep;
  year %= 100;
  if (year < 0) year += 100;
  date.Month = static_cast<uint8_t>(month);
  date.Year = static_cast<uint8_t>(year);
  const int len = MonthLength(date.Year, month);
  // 31 January plus one month becomes 28 or 29 February, so taking the month off again does not
  // restore the 31st.
  if (date.Day > len) date.Day = static_cast<uint8_t>(len);
}

TDate TDateAddHourDec(const TDate& date, double hours) {
  TDate r = date;
  // The limit keeps the whole hours within int for the cast below.
  if (!std::isfinite(hours) || std::fabs(hours) > 2.0e9) return r;
  const double whole = std::trunc(hours);
  const double frac = hours - whole;
  // Truncation gives all three parts the sign of hours: -1.5 becomes -1 hour and -30 minutes.
  const double minutes = std::trunc(frac * 60.0);
  TDateAddHours(r, static_cast<int>(whole));
  TDateAddMinutes(r, static_cast<int>(minutes));
  // Rounding can give 60 seconds, and TDateAddSeconds carries that into the minute.
  TDateAddSeconds(r, static_cast<int>(std::nearbyint(frac * 3600.0 - 60.0 * minutes)));
  return r;
}

TDate TDateShift(const TDate& date, bool oneHourEarlier, bool oneDayEarlier, int years) {
  TDate r = date;
  // The year moves first, so that the steps back use the calendar of the new year: 1 March 23, one
  // year on and a day earlier, is 29 February 24. The inner % 100 keeps the sum small for a large
  // count.
  r.Year = static_cast<uint8_t>(PosMod(date.Year + years % 100, 100));
  if (oneHourEarlier) TDateAddHours(r, -1);
  if (oneDayEarlier) TDateAddDays(r, -1);
  return r;
}

// ---------------------------------------------------------------- text forms

namespace {

// Switches the calling thread's text language to English for the lifetime of the guard when asked.
class TEnglishTexts {
 public:
  explicit TEnglishTexts(bool english) : fActive(english) {
    if (fActive) SetLanguageTemporarily(lgEnglish);
  }
  ~TEnglishTexts() {
    if (fActive) RevertLanguage();
  }
  // A copy would revert the language a second time when destroyed.
  TEnglishTexts(const TEnglishTexts&) = delete;
  TEnglishTexts& operator=(const TEnglishTexts&) = delete;

 private:
  bool fActive;
};

constexpr std::string_view kMonthKeys[12] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kMonthShortKeys[12] = {
    "January_short", "February_short",  "March_short",   "April_short",    "May_short",     "June_short",
    "July_short",    "August_short",    "September_short", "October_Short", "November_short", "December_short"};
constexpr std::string_view kMonthShort4Keys[12] = {
    "January_short4", "February_short4",  "March_short4",   "April_short4",    "May_short4",     "June_short4",
    "July_short4",    "August_short4",    "September_short4", "October_Short4", "November_short4", "December_short4"};
constexpr std::string_view kDayKeys[7] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
// Indexed by season code less 1, like the two tables of month ranges below.
constexpr std::string_view kSeasonKeys[4] = {"Summer", "Autumn", "Winter", "Spring"};
constexpr std::string_view kSeasonMonthsNorth[4] = {"Summer_Jun_Aug", "Autumn_Sep_Nov", "Winter_Dec_Feb",
                                                    "Spring_Mar_May"};
constexpr std::string_view kSeasonMonthsSouth[4] = {"Summer_Dec_Feb", "Autumn_Mar_May", "Winter_Jun_Aug",
                                                    "Spring_Sep_Nov"};

// The names and separators a format is written with.
struct TDateFormatSettings {
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // These are views, so a string assigned here must outlive the formatting. DateStr keeps the
  // locale's formats in locals for that reason.
  std::string_view ShortDateFormat = "dd/mm/yyyy";
  std::string_view LongDateFormat = "dddd, d mmmm yyyy";
  std::string_view ShortTimeFormat = "hh:nn";
  std::string_view LongTimeFormat = "hh:nn:ss";
  // The names of the date being written (looked up only when the format shows names).
  std::string ShortMonthName, LongMonthName, ShortDayName, LongDayName;
};

// Position (0-based) and length of the first run of a letter, either case; npos when absent.
std::pair<size_t, size_t> FirstRun(std::string_view format, char letter) {
  // For "dd/mm/yyyy" and the letter M this gives position 3 and length 2.
  const char lo = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const size_t p = format.find_first_of(std::string{lo, up});
  if (p == std::string_view::npos) return {p, 0};
  size_t e = p;
  while (e < format.size() && (format[e] == lo || format[e] == up)) ++e;
  return {p, e - p};
}

// Decimal text of a non-negative value with at least `digits` digits (leading zeros).
void AppendNumber(std::string& out, int value, int digits) {
  char buf[12];
  int n = 0;
  unsigned v = static_cast<unsigned>(value < 0 ? 0 : value);
  do {
    // Digits are produced lowest first, then written out backwards after the leading zeros: 7 with
    // two digits gives "07".
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 12);
  for (int k = n; k < digits; ++k) out += '0';
  while (n > 0) out += buf[--n];
}

// Whether the format has a run of three or more M or D letters (a month or day name, or a long date format).
bool HasNameRun(std::string_view format) {
  size_t run = 0;
  char last = 0;
  for (char c : format) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Upper and lower case count as the same letter, as in FormatInto, and any other character
    // starts a new run.
    run = (u == last) ? run + 1 : 1;
    last = u;
    if ((u == 'M' || u == 'D') && run >= 3) return true;
  }
  return false;
}

struct TDateFields {
  int Year, Month, Day, Hour, Minute, Second, Msec, DayOfWeek;  // DayOfWeek 1 Sunday .. 7 Saturday
};

void FormatInto(std::string& out, std::string_view format, const TDateFields& f, const TDateFormatSettings& fs,
                int depth) {
  char lastToken = ' ';
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '"' || c == '\'') {
      const size_t end = format.find(c, i + 1);
      // Quoted text is copied without its quotes; with no closing quote it runs to the end of the
      // format.
      const size_t stop = end == std::string_view::npos ? format.size() : end;
      out.append(format.substr(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    char token = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t count = 1;
    if (token >= 'A' && token <= 'Z') {
      while (i + count < format.size() &&
             std::toupper(static_cast<unsigned char>(format[i + count])) == static_cast<unsigned char>(token))
        ++count;
      // M after an hour means minutes. Separators do not change lastToken, so "hh:mm" gives
      // minutes while "dd/mm" gives the month.
      if (token == 'M' && lastToken == 'H') token = 'N';
      lastToken = token;
    }
    switch (token) {
      case 'Y':
        if (count <= 2)
          AppendNumber(out, f.Year % 100, 2);
        else
          AppendNumber(out, f.Year, 4);
        break;
      case 'M':
        if (count <= 2)
          AppendNumber(out, f.Month, static_cast<int>(count));
        else
          out += count == 3 ? fs.ShortMonthName : fs.LongMonthName;
        break;
      case 'D':
        if (count <= 2) {
          AppendNumber(out, f.Day, static_cast<int>(count));
        } else if (count == 3) {
          out += fs.ShortDayName;
        } else if (count == 4) {
          // The depth limit ends the recursion if a nested format itself asks for "c", "t" or a
          // long run of d.
          out += fs.LongDayName;
        } else if (depth < 2) {
          FormatInto(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, f, fs, depth + 1);
        }
        break;
      case 'H':
        AppendNumber(out, f.Hour, count >= 2 ? 2 : 1);
        break;
      case 'N':
        AppendNumber(out, f.Minute, count >= 2 ? 2 : 1);
        break;
      case 'S':
        AppendNumber(out, f.Second, count >= 2 ? 2 : 1);
        break;
      case 'Z':
        AppendNumber(out, f.Msec, count >= 3 ? 3 : 1);
        break;
      case 'T':
        if (depth < 2) FormatInto(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, f, fs, depth + 1);
        break;
      case 'C':
        if (depth < 2) {
          FormatInto(out, fs.ShortDateFormat, f, fs, depth + 1);
          // At exactly midnight "c" writes the date alone.
          if (f.Hour != 0 || f.Minute != 0 || f.Second != 0 || f.Msec != 0) {
            out += ' ';
            FormatInto(out, fs.LongTimeFormat, f, fs, depth + 1);
          }
        }
        break;
      case '/':
        out += fs.DateSeparator;
        break;
      case ':':
        out += fs.TimeSeparator;
        break;
      default:
        // Unknown letters are copied as a whole run, other characters one at a time.
        out.append(format.substr(i, count));
        break;
    }
    i += count;
  }
}

// Clamped first because converting a double outside the range of int32_t is undefined.
int32_t ToInt32(double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); }

std::string InvalidDateText(const TDate& date) {
  std::string bytes;
  for (int i = 1; i <= 6; ++i) {
    if (i > 1) bytes += ';';
    bytes += std::to_string(date[i]);
  }
  return T("InvalidDateXX", {std::string_view(bytes)});
}

// The first character of a UTF-8 text (a whole multi-byte sequence).
std::string FirstCharacter(const std::string& text) {
  if (text.empty()) return {};
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so an accented initial is not cut in
  // half.
  size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return text.substr(0, n);
}

}  // namespace

std::string DateStr(const TDate& date, std::string_view format, bool swapDayMonth, char dateSeparator,
                     char timeSeparator, int options) {
  TDate d = date;
  bool yearLabel = false;
  if (d.Month < 1 || d.Month > 12) {
    const auto run = FirstRun(format, 'M');
    // A month out of range is accepted when the format shows a month name, and the word for the
    // year is written in its place. Month 1 merely lets the conversion succeed.
    if (run.second == 3 || run.second == 4) {
      d.Month = 1;
      yearLabel = true;
    } else {
      const std::string text = InvalidDateText(date);
      ReportError(text, "Util.VarD", "DateStr");
      return text;
    }
  }
  // Failure is reported and the text listing the raw fields is returned, so the caller gets a
  // printable string either way.
  std::string convError;
  const std::optional<TDateTime> value = ConvertToTDateTime(d, &convError);
  if (!value) {
    const std::string text = InvalidDateText(date);
    ReportError(convError, "Util.VarD", "DateStr");
    return text;
  }
  // The swap comes before the ordinal is inserted, so the suffix is attached to the day in its
  // final place.
  std::string fmt = swapDayMonth ? FormatSwapDayMonth(format) : std::string(format);

  if (options & (1 << 2)) {
    const auto run = FirstRun(fmt, 'D');
    if (run.second == 1 || run.second == 2) {
      // The quotes keep FormatInto from reading the suffix as format letters: the s of "st" would
      // print seconds.
      std::string quoted(1, '"');
      quoted += OrdinalSuffix(d.Day);
      quoted += '"';
      fmt.insert(run.first + run.second, quoted);
    }
  }

  TDateFields f{};
  DecodeDateTime(*value, f.Year, f.Month, f.Day, f.Hour, f.Minute, f.Second, f.Msec);
  // 30 December 1899 (day 0) was a Saturday.
  f.DayOfWeek = PosMod(static_cast<int>(std::floor(*value)) + 6, 7) + 1;

  TDateFormatSettings fs;
  fs.DateSeparator = dateSeparator;
  fs.TimeSeparator = timeSeparator;
  // The short date and the time with seconds are the user's locale's (asked only when the format uses them: "c",
  // "ddddd", "tt"); the long date keeps the program's picture, the C library giving none.
  std::string localeDate, localeTime;
  const bool whole = fmt.find_first_of("cC") != std::string_view::npos;
  if (whole || FirstRun(fmt, 'D').second >= 5) {
    localeDate = GetLocaleShortDateFormat();
    fs.ShortDateFormat = localeDate;
  }
  if (whole || FirstRun(fmt, 'T').second >= 2) {
    localeTime = GetLocaleLongTimeFormat();
    fs.LongTimeFormat = localeTime;
  }
  if (HasNameRun(fmt)) {
    // Bits 0 and 2 both ask for English names, the latter because the ordinal suffixes are
    // English. Bit 1 selects the other short form of the month name.
    const bool current = (options & ((1 << 0) | (1 << 2))) == 0;
    // 13 lies outside the months and makes MonthName return the word for the year.
    const int nameMonth = yearLabel ? 13 : f.Month;
    fs.ShortMonthName = MonthName(nameMonth, (options & (1 << 1)) ? 4 : 3, current);
    fs.LongMonthName = MonthName(nameMonth, 0, current);
    const int dow = f.DayOfWeek == 1 ? 7 : f.DayOfWeek - 1;  // the platform counts from Sunday
    fs.ShortDayName = DayName(dow, true, current);
    fs.LongDayName = DayName(dow, false, current);
  }
  std::string out;
  out.reserve(fmt.size() + 16);
  FormatInto(out, fmt, f, fs, 0);
  return out;
}

bool FormatHasMonthFirst(std::string_view format) {
  // Held in a local because fmt is a view into it.
  const std::string system = format.empty() ? GetLocaleShortDateFormat() : std::string();
  const std::string_view fmt = format.empty() ? std::string_view(system) : format;
  const auto d = FirstRun(fmt, 'D');
  const auto m = FirstRun(fmt, 'M');
  // A format lacking either part, or showing one as a name, counts as not having the month first.
  if (d.second == 0 || m.second == 0 || d.second > 2 || m.second > 2) return false;
  return m.first < d.first;
}

std::string FormatSwapDayMonth(std::string_view format) {
  const auto d = FirstRun(format, 'D');
  const auto m = FirstRun(format, 'M');
  // The format comes back unchanged when either part is missing or written as a name, or when the
  // month already comes first.
  if (d.second == 0 || m.second == 0 || d.second > 2 || m.second > 2 || d.first > m.first) return std::string(format);
  std::string r;
  r.reserve(format.size());
  r.append(format.substr(0, d.first));
  // Exchanges the two runs and keeps what lies between them: "d/mm/yyyy" becomes "mm/d/yyyy".
  r.append(format.substr(m.first, m.second));
  r.append(format.substr(d.first + d.second, m.first - d.first - d.second));
  r.append(format.substr(d.first, d.second));
  r.append(format.substr(m.first + m.second));
  return r;
}

std::string OrdinalSuffix(int day) {
  const int units = PosMod(day, 10);
  // 11 to 13 take "th" although their last digits are 1 to 3; the test covers all of 10 to 19.
  if (PosMod(day, 100) / 10 == 1) return "th";
  switch (units) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

std::string MonthName(int month, int form, bool currentLanguage) {
  // Must stay in scope through the lookups below, which use the language it sets.
  TEnglishTexts english(!currentLanguage);
  std::string name;
  // Forms 3 and 4 are short names, 1 the first character, 9 the full name passed through PadRight,
  // and others the full name. A month outside 1 to 12 gives the word for the year.
  const bool inYear = month >= 1 && month <= 12;
  const size_t i = inYear ? static_cast<size_t>(month - 1) : 0;
  if (form == 3)
    name = inYear ? T(kMonthShortKeys[i]) : T("Year_Short", toCapital);
  else if (form == 4)
    name = inYear ? T(kMonthShort4Keys[i]) : T("Year_short4");
  else
    name = inYear ? T(kMonthKeys[i]) : T("Year_Fem", toCapital);
  if (form == 1) return FirstCharacter(name);
  if (form == 9) return PadRight(name, 9);
  return name;
}

std::string DayName(int dayOfWeek, bool shortName, bool currentLanguage) {
  // Expects 1 for Monday to 7 for Sunday, as TDateDayOfWeek returns, and gives an empty text
  // otherwise.
  if (dayOfWeek < 1 || dayOfWeek > 7) return {};
  TEnglishTexts english(!currentLanguage);
  std::string key(kDayKeys[static_cast<size_t>(dayOfWeek - 1)]);
  if (shortName) key += "_short";
  return T(key);
}

std::string SeasonName(int season) {
  if (season < 1 || season > 4) return {};
  return T(kSeasonKeys[static_cast<size_t>(season - 1)], toCapital);
}

std::string SeasonMonthsName(int season, double latitude) {
  if (season < 1 || season > 4) return {};
  const size_t i = static_cast<size_t>(season - 1);
  return T(latitude >= 0 ? kSeasonMonthsNorth[i] : kSeasonMonthsSouth[i]);
}

std::string TDateHourMinStr(const TDate& date) {
  std::string s;
  AppendNumber(s, date.Hour, 2);
  s += ':';
  AppendNumber(s, date.Minute, 2);
  return s;
}

std::string HoursToHMStr(double hours) {
  if (std::isnan(hours)) return {};
  // Adding half a minute (1/120 hour) before cutting rounds to the nearest minute and carries into
  // the hour: 1.9999 gives 2 hours 0 minutes, not 1 hour 60.
  const double h = hours + 1.0 / 120.0;
  const double whole = std::trunc(h);
  const double minutes = std::trunc((h - whole) * 60.0);
  return IntStr(ToInt32(whole), 3) + T("HourShort") + IntStr(ToInt32(minutes), 3) +
         T("MinShort");
}

std::string HoursToMSStr(double hours) {
  if (std::isnan(hours)) return {};
  // Here 1/120 is half a second, the unit being minutes. The absolute value is split and the sign
  // put back on the minutes, so -0.5 hours gives -30 minutes and 0 seconds.
  const double m = std::fabs(hours * 60.0) + 1.0 / 120.0;
  double whole = std::trunc(m);
  const double seconds = std::trunc((m - whole) * 60.0);
  if (hours < 0) whole = -whole;
  // Minutes from 1000 up or below -99 take a fourth place, which the seconds give up, so the two
  // widths still add up to 6.
  const int width = (whole >= 1000 || whole < -99) ? 4 : 3;
  return IntStr(ToInt32(whole), static_cast<uint8_t>(width)) + T("MinShort") +
         IntStr(ToInt32(seconds), static_cast<uint8_t>(6 - width)) + T("SecShort");
}

}  // namespace tarvik
