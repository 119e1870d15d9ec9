#pragma once
// Calendar rules, comparisons, differences, arithmetic and text forms of the six-byte TDate.
//
// The two-digit year byte is read in three ways, and each family of routines keeps its own rule:
//  - conversions (TDateToDateTime, ConvertToTDateTime, FullYear, YearStr, TDateValid): below 80 is 20xx, else 19xx;
//  - comparisons (CompareTDate and everything built on it): up to the thread's DateMax year byte + 1 is 20xx;
//  - differences and the day of the week: up to 60 is 20xx, whatever DateMax holds.
// A year is a leap year when its byte is divisible by 4 (byte 0 is 2000, a leap year); no other rule applies.
// Every routine is a plain function on values; the only per-thread state read is TGlobalVars (DateMax, month table,
// ValErrMessage), so threads never disturb each other.
#include <optional>
#include <string>
#include <string_view>

#include "util/text/date_type.h"

namespace tarvik {

using PDate = TDate*;
// The platform date-time: days since 30 December 1899, the time of day as the fraction (negative values count the
// days backwards, the fraction is always the time after midnight).
using TDateTime = double;

// ---- construction, conversion, validity ----

// Year modulo 100; month limited to 1..12, day to 1..31, hour to 0..23, minute and second to 0..60. The month length
// is not checked.
TDate MakeTDate(int year, int month, int day, int hour, int minute, int second);
inline void CopyTDate(const TDate& source, TDate& dest) { dest = source; }
// The current local date and time, to the second.
void TDateNow(TDate& date);
TDate GetTDateNow();

// Encodes a calendar date and time; false when a field is out of range (no exception, nothing logged).
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, double msec, TDateTime& result);
// Splits a platform date-time into its calendar fields (milliseconds rounded into the seconds' fraction).
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec);

// Kind 0 date and time, 1 date only, 2 time only, any other kind 0.0. An invalid date converts as the default date.
TDateTime TDateToDateTime(int kind, const TDate& date);
// Kind 0 date and time, 1 date only, 2 time only; the fields not filled are 0. Years outside 1900..2099 do not fit
// the year byte and give the latest date.
TDate DateTimeToTDate(int kind, TDateTime value);
// Date and time with the conversion century rule, without validity replacement. A date the calendar cannot hold is
// logged (developer level) and gives no value; errorMessage, when given, receives the reason.
std::optional<TDateTime> ConvertToTDateTime(const TDate& date, std::string* errorMessage = nullptr);

inline bool TDateIsDefault(const TDate& date) { return date == kDefaultDate; }
// Month 1..12, day within the month, hour < 24, minute and second < 60; 20xx years beyond the thread's DateMax are
// refused unless bit 6 of ValErrMessage is set.
bool TDateValid(const TDate& date);
// 0 valid; 1 invalid but valid in the nearest earlier leap year (29 February of a common year); 5 otherwise.
int TDateValidCode(const TDate& date);

// ---- calendar ----

// Year byte >= 0: saves February and the year length of the thread's month table, sets them for that year and
// returns true for a leap year. -1: puts the saved values back. Other negative values do nothing.
bool SetYearMonthDays(int yearByte);
// Length of a month of the year with that byte (0 for a month outside 1..12).
int MonthLength(int yearByte, int month);
// 1-based day of the year; 0 when the month or the day is out of range.
int TDateDayOfYear(const TDate& date);
// The date's year and time with month and day of day number n; n outside 1..length of the year: date unchanged.
TDate TDateFromDayOfYear(const TDate& date, int dayNumber);
// 1 Monday ... 7 Sunday (difference century rule).
int TDateDayOfWeek(const TDate& date);
int FullYear(int year);
std::string YearStr(int year);
// Rule 1 European (last Sunday of March / October at 01:00), 2 North American (second Sunday of March / first
// Sunday of November at 02:00); any other rule gives the default date.
TDate DaylightSavingStart(int year, int rule);
TDate DaylightSavingEnd(int year, int rule);
// Seasons: 1 summer, 2 autumn, 3 winter, 4 spring; latitude >= 0 is the northern hemisphere.
int SeasonOfMonth(int month, double latitude);
int SeasonFirstMonth(int season, double latitude);
// 1 summer half (April..September in the north), 2 winter half.
int HalfYearOfMonth(int month, double latitude);
double TDateHourDec(const TDate& date);
// The date's day moved by whole days until hours lies in 0..24, then its time set to hours (truncated fields).
TDate TDateSetHourDec(const TDate& date, double hours);

// ---- starts and ends of periods ----

void TDateStartOfMonth(TDate& date);
void TDateNearestMonthStart(TDate& date);
// day = n * ((day - 1) div n) + 1 at 00:00:00; returns the new day. A length below 1 counts as 1.
int TDateStartOfPeriod(TDate& date, int nDays);
TDate TDateStartOfPeriodOf(const TDate& date, int nDays);
void TDateStartOfHourPeriod(TDate& date, int nHours);
void TDateStartOfMinutePeriod(TDate& date, int nMinutes);
// Start of the next month, then kind 1 one hour earlier (last day 23:00), kind 2 one day earlier (last day 00:00).
TDate TDateEndOfMonth(int kind, const TDate& date);
// The end date, or one year after the start (day before, 23:00) when the end is not after the start or more than a
// year after it.
TDate TDateOneYearEnd(const TDate& start, const TDate& end);
// The month period of plots' previous/next-month commands. Kind 1/11 first, 2/12 next, 3/13 previous month; kinds
// 1..3 end at 23:00 of the last day, 11..13 at 00:00. Result -1 at the first month, 1 at the last, else 0.
int GetMonthPeriod(int kind, const TDate& first, const TDate& last, TDate& periodStart, TDate& periodEnd);

// ---- comparisons (comparison century rule) ----

// 1 when a is later, -1 when earlier, 0 when equal on the first `length` bytes (1..6; 3 compares the day only).
int CompareTDate(const TDate& a, const TDate& b, int length = 6);
int CompareTDateWith(const TDate& a, int year, int month, int day, int hour, int minute, int second, int length = 6);
inline bool TDateBefore(const TDate& a, const TDate& b) { return CompareTDate(a, b) < 0; }
inline bool TDateNotBefore(const TDate& a, const TDate& b) { return CompareTDate(a, b) >= 0; }
// -1 before first, 1 after last, else 0.
int TDateOutOfRange(const TDate& date, const TDate& first, const TDate& last);
// The earlier one: 1 and a when a is strictly earlier, else 2 and b.
int TDateMin(const TDate& a, const TDate& b, TDate& result);
// The later one: 1 and a when a is strictly later, else 2 and b.
int TDateMax(const TDate& a, const TDate& b, TDate& result);
// After last: last and -1; before first: first and 1; else unchanged and 0.
int TDateClamp(TDate& date, const TDate& first, const TDate& last);

// ---- differences a - b (difference century rule) ----

int TDateYearDiff(const TDate& a, const TDate& b);
int TDateMonthDiff(const TDate& a, const TDate& b);
int TDateDayDiff(const TDate& a, const TDate& b);
int TDateHourDiff(const TDate& a, const TDate& b);
int TDateMinuteDiff(const TDate& a, const TDate& b);

// ---- arithmetic (in place; the year byte wraps within 0..99) ----

void TDateAddSeconds(TDate& date, int seconds);
void TDateAddMinutes(TDate& date, int minutes);
void TDateAddHours(TDate& date, int hours);
void TDateAddDays(TDate& date, int days);
// The day is cut to the length of the new month.
void TDateAddMonths(TDate& date, int months);
TDate TDateAddHourDec(const TDate& date, double hours);
TDate TDateShift(const TDate& date, bool oneHourEarlier, bool oneDayEarlier, int years);

// ---- text forms ----

// Options: bit 0 English names, bit 1 four-letter short month names, bit 2 English names and an ordinal suffix after
// the day. Format codes: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, c, "/" and ":" (the separators),
// text in double or single quotes copied. A month outside 1..12 is allowed only with a 3- or 4-letter month run
// (every month name is then the year label); otherwise, as for a date the calendar cannot hold, the result is the
// "InvalidDateXX" text, which is also reported.
std::string DateStr(const TDate& date, std::string_view format, bool swapDayMonth = false, char dateSeparator = '/',
                    char timeSeparator = ':', int options = 0);
// True when the format's first month run (at most 2 letters) comes before its first day run (at most 2 letters).
// An empty format stands for the system's short date format.
bool FormatHasMonthFirst(std::string_view format);
// Exchanges the day and month runs (each at most 2 letters) when the day comes first.
std::string FormatSwapDayMonth(std::string_view format);
std::string OrdinalSuffix(int day);
// Form 3 short, 4 four-letter short, 1 first letter, 9 padded to 9 characters, other forms long. A month outside
// 1..12 gives the year label. English unless currentLanguage.
std::string MonthName(int month, int form, bool currentLanguage);
// 1 Monday ... 7 Sunday; empty for any other number.
std::string DayName(int dayOfWeek, bool shortName, bool currentLanguage);
std::string SeasonName(int season);
std::string SeasonMonthsName(int season, double latitude);
// "hh:nn".
std::string TDateHourMinStr(const TDate& date);
// Hours and minutes with the "HourShort" and "MinShort" units, to the nearest minute.
std::string HoursToHMStr(double hours);
// A duration in hours as minutes and seconds with the "MinShort" and "SecShort" units, to the nearest second.
std::string HoursToMSStr(double hours);

}  // namespace tarvik
