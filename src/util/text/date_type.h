#pragma once
// The six-byte date of the whole system: simulation clock, file dates, time stamps.
// Two-digit year; the calendar rules and routines live in util/dates.h.
#include <cstdint>

namespace tarvik {

struct TDate {
  uint8_t Year = 80;  // year within the century, 0..99 (see the century rules of util/dates.h)
  uint8_t Month = 1;  // 1..12
  uint8_t Day = 1;    // 1..length of the month
  uint8_t Hour = 0;   // 0..23
  uint8_t Minute = 0;
  uint8_t Second = 0;

  // 1-based byte access (1 = year ... 6 = second), as the stored forms number them.
  uint8_t& operator[](int i) { return (&Year)[i - 1]; }
  uint8_t operator[](int i) const { return (&Year)[i - 1]; }

  bool operator==(const TDate&) const = default;
};
static_assert(sizeof(TDate) == 6, "TDate is six bytes");

// 1 January 1980 00:00:00: stands for "no date".
inline constexpr TDate kDefaultDate{80, 1, 1, 0, 0, 0};
// 31 December 2059 23:00:00: the initial latest valid date.
inline constexpr TDate kLatestDate{59, 12, 31, 23, 0, 0};

}  // namespace tarvik
