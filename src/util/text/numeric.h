#pragma once
// Small numeric decisions used throughout the system: signs, minimum and maximum, limiting, wrapping periodic
// values, rounding to multiples and nice steps (1, 2 or 5 times a power of ten), saturating conversions,
// statistics over arrays, tests for the undefined value -9999 and invalid reals, tolerant comparisons,
// interval overlaps, powers and logarithms that report a bad argument instead of failing, colours, a sort
// that carries an index array along, and shifting values inside buffers.
// Conventions: a real counts as zero below 1e-9 in magnitude; it is undefined within 1e-8 of -9999.
// "The first n values" of an array means all of them when n is negative or beyond the array, none when 0.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/global_vars.h"  // TColor

namespace tarvik {

inline constexpr double kUndefVal = -9999.0;
inline constexpr int32_t kUndefInt = -9999;
inline constexpr double kZeroTol = 1e-9;

// Exchanges two reals in place.
inline void XchgReal(double& a, double& b) noexcept {
  double t = a;
  a = b;
  b = t;
}

// ---- Signs, minimum, maximum ----
double SignR(double x);  // -1 when x < 0, else 1
uint8_t MaxB(uint8_t a, uint8_t b);
int16_t MinSI(int16_t a, int16_t b);
int16_t MaxSI(int16_t a, int16_t b);
int32_t MinI(int32_t a, int32_t b);
int32_t MaxI(int32_t a, int32_t b);
double MinR(double a, double b);
double MaxR(double a, double b);
double MaxR3(double a, double b, double c);
// -9999 when |a| <= 1e-9; else (b - a) / a, its magnitude when absolute.
double RelDiff(double a, double b, bool absolute = false);

// ---- Limiting ----
// The minimum when value < minimum, else the maximum when value > maximum, else the value (so a minimum above
// the maximum gives the minimum for values below it and the maximum for the others). In debug mode a maximum
// below the minimum raises the developer warning "Invalid arguments: min value is greater than max value".
uint8_t LimitB(int64_t value, int64_t minimum, int64_t maximum);
int8_t LimitShI(int64_t value, int64_t minimum, int64_t maximum);
uint16_t LimitW(int64_t value, int64_t minimum, int64_t maximum);
int16_t LimitSI(int64_t value, int64_t minimum, int64_t maximum);
int32_t LimitI(int64_t value, int64_t minimum, int64_t maximum);
int64_t LimitI64(int64_t value, int64_t minimum, int64_t maximum);
uint32_t LimitLW(int64_t value, int64_t minimum, int64_t maximum);
// Limits x to [minimum, maximum] only when minimum < maximum; otherwise x unchanged.
double LimitR(double x, double minimum, double maximum);

// ---- Periodic values and multiples ----
// x shifted by whole periods (max - min) into [min, max] (both bounds kept as they are). A range of zero or
// negative width, or a non-finite argument, gives x unchanged.
double WrapToRange(double x, double minimum, double maximum);
// Step 0 leaves x unchanged in these three.
double NextMultiple(double x, double step);     // step * (trunc(x / step) + 1)
double TruncToMultiple(double x, double step);  // step * trunc(x / step)
double RoundToMultiple(double x, double step);  // step * round(x / step), halves to even
// x rounded half away from zero to n decimals (n from -37 to 37; negative n rounds to tens, hundreds...).
double RoundToDec(double x, int n);

// ---- Nice steps ----
double NiceStep(double x, double c1, double c2, double c3, double c4);
double NiceStepBelow(double x, double c1, double c2, double c3, double c4);
double NiceStepBelowLast(double x, double defaultStep, double c2, double c3, double c4);
double RoundToNiceStep(double x, double percent);
double TruncToNiceStep(double x, double percent);

// ---- Conversions ----
// Nearest Integer, halves to even; a result outside the 32-bit range is logged and gives 0.
int32_t Round32(double x);
int16_t ToSmallIntSat(int64_t value);
int32_t ToIntSat(int64_t value);
uint8_t ToByteSat(int64_t value);
uint16_t ToWordSat(int64_t value);
uint32_t ToLongWordSat(int64_t value);

// ---- Arrays ----
int32_t MaxIntArray(std::span<const int32_t> values, int n);     // 2147483647 when none
double MinRealArray(std::span<const double> values, int n);      // 1.79e308 when none
double MaxRealArray(std::span<const double> values, int n);      // -1.79e308 when none
float MinSingleArray(std::span<const float> values, int n);      // -3.4e38 when none
float MaxSingleArray(std::span<const float> values, int n);      // 3.4e38 when none
double SumRealArray(std::span<const double> values, int n);
double SumRealArray2(std::span<const double> values, int n);
double SumRealDynArray(const std::vector<double>& values, int n);
// Sum of the first n values, formed in 64 bits so that it cannot overflow.
int64_t SumIntArray(std::span<const int32_t> values, int n);
double MeanRealArray(std::span<const double> values, int n, bool skipZeros = false);
int IndexOfMaxReal(std::span<const double> values, int n);  // 1-based; 0 when n <= 0
int IndexOfMinReal(std::span<const double> values);         // 0-based
bool IntArrayContains(std::span<const int32_t> values, int32_t value);
bool StrArrayContains(std::span<const std::string> values, std::string_view text);
int CountDistinctInts(std::span<const int32_t> values, bool countZero);
// Number of entries of the ascending list not above value.
int LastIndexNotAbove(int64_t value, std::span<const int64_t> ascending);
// 1-based index of the last point (seen from the end) whose X is not above x, passing over points whose X
// is zero; 0 when none. Works on any sequence of points with a real member X.
template <typename Points>
int ProfilePointIndexBefore(double x, const Points& points) {
  for (int i = static_cast<int>(std::size(points)); i >= 1; --i) {
    const double px = points[static_cast<size_t>(i - 1)].X;
    if (std::fabs(px) >= kZeroTol && px <= x) return i;
  }
  return 0;
}
// The destination is cleared and receives every line of the source; nothing when destination is null.
void CopyStrings(const std::vector<std::string>& source, std::vector<std::string>* destination);

// ---- Buffers ----
// Moves the first count values by n places (toward higher positions for n > 0, the first n places become 0;
// toward lower positions for n < 0, the last -n places become 0). Counts beyond the buffer are limited to it.
void ShiftBytes(std::span<uint8_t> buffer, int count, int n);
void ShiftSmallInts(std::span<int16_t> buffer, int count, int n);
void ShiftPointers(std::span<void*> buffer, int n);
// Removes up to number values at the 1-based position (0 or less counts as 1) within the first length values.
void DeleteSmallInts(std::span<int16_t> buffer, int length, int position, int number);

// ---- Tests and comparisons ----
inline bool IsUndefVal(double x) noexcept { return std::fabs(x + 9999.0) < 1e-8; }
inline bool IsNaNVal(double x) noexcept { return std::isnan(x); }
inline bool IsUndefOrNaN(double x) noexcept { return IsNaNVal(x) || IsUndefVal(x); }
inline bool IsInvalidReal(double x) noexcept { return IsUndefOrNaN(x) || std::isinf(x); }
inline bool IsValidReal(double x) noexcept { return !IsInvalidReal(x); }
// Both bounds belong to the range; option bit 0 excludes the low bound, bit 1 the high bound.
bool InRangeI(int64_t value, int64_t low, int64_t high, int options = 0);
bool InRangeR(double value, double low, double high, int options = 0);
bool IntervalsOverlap(double a1, double a2, double b1, double b2);
double IntervalsOverlapLength(double a1, double a2, double b1, double b2);
// 0, 1 or 2: how many of the two references are present.
inline int AssignedCount(const void* p, const void* q) noexcept { return (p != nullptr) + (q != nullptr); }
// 1 when x and y differ beyond both the absolute and the relative tolerance, else 0.
int CompareRealsTol(double x, double y, double absTol, double relTol);

// ---- Mathematics ----
// exp(exponent * ln(base)) for base >= 1e-9; else 0, ErrMath := 3 and a report (as Log10).
double Power(double base, double exponent, std::string_view callerName = {});
// Decimal logarithm for x >= 1e-9; else 0, ErrMath := 3 and a report (log; a box while MathErrMessage bit 9).
double Log10(double x);
// 10 to the power x; whole exponents give the double nearest to the exact power (1000, 0.01 ...).
double Power10(double x);

// ---- Colours ($00BBGGRR) ----
// Red, green and blue bytes; system colours (high byte $FF) are resolved to their usual values.
void ColorToRGBBytes(TColor color, uint8_t& r, uint8_t& g, uint8_t& b);
TColor RGBBytesToColor(uint8_t r, uint8_t g, uint8_t b);
TColor BlendColors(TColor c1, TColor c2, double f);
// The colour with its luminance (hue-luminance-saturation scale 0..240) replaced.
TColor ColorWithLuminance(TColor color, int luminance);
TColor ShadeColor(TColor color, int amount);

// ---- Sorting ----
// Sorts the first n values ascending (shell sort, equal values never exchanged) and applies every exchange to
// the index array too (value position p goes with index element p). An array or index array shorter than n is
// reported and nothing is sorted: the result is false.
bool OrdonneR(std::span<double> values, std::span<int16_t> index, int n);

}  // namespace tarvik
