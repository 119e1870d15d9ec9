/*
 * Looks a string number up in one of two tables of ten colours, after bringing it into their
 * range.
 */
#include "project/modulelayout/ml_colors.h"

#include <array>

namespace tarvik {

uint32_t StringNumberColor(int32_t aNoString, bool aPale) {
  static constexpr std::array<uint32_t, 10> kStrong = {0x3A4884, 0x8080FF, 0x84C0FF, 0x80FFFF, 0xB0FFB0,
                                                       0xFF8060, 0xFF80FF, 0xC0C0C0, 0xFFFF00, 0x808080};
  static constexpr std::array<uint32_t, 10> kPale = {0x82A6D7, 0xAAAAFF, 0xA4D1FF, 0xAAFFFF, 0xC4FFC4,
                                                     0xFFB7C0, 0xFFC0FF, 0xBEBEBE, 0xFFFFA0, 0xC0C0C0};
  if (aNoString == 0) return 0xFFE0C0;
  // Held in 64 bits because negating the smallest int32_t would overflow. For -3 the next line
  // adds 10, which gives 7 and index 6.
  int64_t n = aNoString;
  if (n < 1) n += 10 * ((-n) / 10 + 1);  // no loop: a very negative number reaches 1..10 at once
  const size_t i = static_cast<size_t>((n - 1) % 10);
  return aPale ? kPale[i] : kStrong[i];
}

}  // namespace tarvik
