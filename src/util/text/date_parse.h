#pragma once
// Dates read from text: the dates of tag files, outside meteorological files (fixed day/month/year orders, with or
// without separators, two- or four-digit years), hourly parameter files and edit fields; and the year found in a
// header line. Failures are recorded in the calling thread's ErrStr like the number readers.
#include <string>
#include <string_view>

#include "util/text/date_type.h"

namespace tarvik {

// Date format codes of ValDate (values outside 0..12 are limited to that range):
//  0 every field separate (day, month, year, hour, minute, second);
//  1..4 day-month-year, 5..8 year-month-day, 9..12 month-day-year;
//  within each group: separate date and time fields, separate date and compact time ("HHMM"), compact date
//  ("DDMMYY(YY)") and separate time, compact date and compact time.
inline constexpr int kDateFormatMax = 12;

// Reads a date. A text beginning with "+" or "-" is the compact base-62 date code. defaultYear (a year, or -1) is
// inserted when the text holds only a day and a month (codes 0, 1, 2, 9 and 10). On failure the result is the
// default date and ErrStr holds: 30 a text of four characters or less, 9 a compact time field that is not four
// characters long, 255 ORed in for a date that is not valid, besides the codes of the field readers. ValErrMessage
// bit 1 shows the error in a box, bit 4 keeps the time of a date read with an error, bit 5 reports a date whose
// year, month and day are all 0 (otherwise silently the default date). ValErrMessage is restored on every exit.
TDate ValDate(std::string_view text, int formatCode, int defaultYear = -1);
// "DD/MM/YY(YY)  HH/MM" ... for codes 1 to 12; empty for the others.
std::string DateFormatName(int formatCode);

// The first of the first three integers of the text that lies in 1980..2060, else 0.
int YearInStr(std::string_view text);
// The text with its year (as found by YearInStr) replaced by the new year, when both lie in 1980..2060.
std::string ReplaceYearInStr(std::string_view text, int newYear);

}  // namespace tarvik
