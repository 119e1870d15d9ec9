#pragma once
// Checks of the dates of a user's hourly data file before its values are read: each data line's first field is a
// date. Finds the first and last dates, whether dates are written day first (format 0) or month first (9), the
// time step, and reports an empty or short file, an incomplete year, missing hours, unreadable dates and
// 29 February of a common year.
#include <cstdint>
#include <string>
#include <vector>

#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

// Option bit 0 of VerifDatesOnFile: generic year (dates compared with year 90; first and last returned so unless
// the year is incomplete).
inline constexpr uint32_t kDatesGenericYear = 1;

// Lines that are empty or begin with "#" are comments. separator: the field separator of the lines.
// err: the last finding (each later one replaces the earlier). format: 0 day first, 9 month first. timeStep: the
// smallest step in minutes (1000 when none). stepTable, when given: the 10 entries of distinct steps (-1 free).
void VerifDatesOnFile(tErrorRec& err, uint32_t option, char separator, const std::vector<std::string>& lines,
                      int& format, int& timeStep, TDate& firstDate, TDate& lastDate,
                      std::vector<int>* stepTable = nullptr);

}  // namespace tarvik
