#pragma once
// Reading the date fields of a line of an outside ASCII data file: each date field kind (year, month, day, day of
// the year, hour, minute, hour and minute, and the combined day-month-year layouts) read from its trimmed text
// into a date. TMeteoFormat::GetDateFromLine runs these readers over the date slots of its format.
#include <string_view>

#include "util/text/date_type.h"

namespace tarvik {

// Reads one date field of kind aKind (the codes of tAsciiDateField, meteo_format.h) from its trimmed text into
// bDate. aYearDefault: the year given to combined layouts that hold only a day and a month (-1: none).
// Returns false when the text is not a valid value for the kind (too long, not a number, a bad hour-minute
// text); the date is then left unchanged for that field. Kinds 14 and 15 are only described: nothing is read.
// Conversion errors of the number readers also go to the thread's ErrStr, which the caller tests.
bool ReadAsciiDateField(int aKind, std::string_view aText, TDate& bDate, int aYearDefault);

// The hour and minute of "hhmm", "hh:mm", "h:mm" or "hh:mm:ss" (seconds ignored); false for anything else.
bool ReadAsciiHourMinute(std::string_view aText, int& aHour, int& aMinute);

}  // namespace tarvik
