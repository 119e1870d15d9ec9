#pragma once
// The standard wire cross-sections (mm²), numbered 1 to 33, as stored in the AC wire fields of the array and its
// sub-arrays.
#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvik {

inline constexpr std::array<double, 33> kWireSections{1.5,  2.5,  4,    6,    10,   16,    25,    35,    50,
                                                      70,   95,   120,  150,  185,  240,   300,   400,   500,
                                                      700,  1000, 1200, 1500, 2000, 2500,  3000,  4000,  5000,
                                                      10000, 15000, 20000, 30000, 50000, 100000};

// Cross-section of section number n, n limited to 1..33.
inline double WireSection(int32_t n) { return kWireSections[static_cast<size_t>(std::clamp<int32_t>(n, 1, 33) - 1)]; }

// The smallest section number whose cross-section is at least aSection; 33 when none is.
inline int32_t WireNoSectionSup(double aSection) {
  for (size_t i = 0; i < kWireSections.size(); ++i)
    if (kWireSections[i] >= aSection - 1e-9) return static_cast<int32_t>(i) + 1;
  return 33;
}

}  // namespace tarvik
