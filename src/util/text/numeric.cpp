/*
 * Computes limits, roundings, array statistics, comparisons, colours and an index-carrying sort as
 * free functions that keep no state of their own. FirstN settles how many array values count,
 * LimitTyped does the work of the integer limits, and Pow10Int supplies the powers of ten for the
 * nice steps and the tolerant comparison. Several functions answer an argument outside their
 * domain with a fixed value, some after a report through numreport; Power and Log10 also set an
 * error field in the thread's global variables. Colour arithmetic works on the bytes from
 * ColorToRGBBytes, where system colours are already resolved.
 */
#include "util/text/numeric.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "util/text/number_format.h"
#include "util/text/number_report.h"

namespace tarvik {

namespace {

// Number of values that "the first n values" means for an array of size values.
size_t FirstN(size_t size, int n) {
  // The result is at most size, so callers can index up to it without a check of their own.
  if (n < 0 || static_cast<size_t>(n) > size) return size;
  return static_cast<size_t>(n);
}

template <typename T>
T LimitTyped(int64_t value, int64_t minimum, int64_t maximum) {
  // Told to the developer in a warning rather than raised: an exception out of a limit taken in a window's handler
  // would end the program here (the toolkit's event loop does not catch it), and the limit has a defined answer.
  if (maximum < minimum && numreport::DebugMode())
    numreport::Warning("Invalid arguments: min value is greater than max value", "Util.VarD.Limit");
  // Comparison runs in 64 bits and narrowing comes last, so both bounds must fit T for the result
  // to be right. The minimum is tested first, which settles an inverted range: with 10 and 5 as
  // bounds, 7 gives 10 and 12 gives 5.
  if (value < minimum) return static_cast<T>(minimum);
  if (value > maximum) return static_cast<T>(maximum);
  return static_cast<T>(value);
}

// Exact powers of ten that a double holds.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double Pow10Int(int n) {
  // The table stops at 22 because 5^22 still fits the 53-bit mantissa of a double and 5^23 does
  // not.
  if (n >= 0 && n <= 22) return kPow10[n];
  if (n < 0 && n >= -22) return 1.0 / kPow10[-n];  // one correctly rounded division
  return std::pow(10.0, n);
}

std::string PlainReal(double x) {
  char buf[64];
  // Seventeen significant digits tell any two doubles apart. to_chars writes no closing null, so
  // the string is built from the returned end pointer.
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
  return std::string(buf, r.ptr);
}

}  // namespace

// ---- Signs, minimum, maximum ----

double SignR(double x) { return x < 0 ? -1.0 : 1.0; }
uint8_t MaxB(uint8_t a, uint8_t b) { return a >= b ? a : b; }
int16_t MinSI(int16_t a, int16_t b) { return a <= b ? a : b; }
int16_t MaxSI(int16_t a, int16_t b) { return a >= b ? a : b; }
int32_t MinI(int32_t a, int32_t b) { return a <= b ? a : b; }
int32_t MaxI(int32_t a, int32_t b) { return a >= b ? a : b; }
// A comparison with NaN is false and selects b: MinR(NaN, 2) gives 2, while MinR(2, NaN) gives
// NaN. MaxR behaves the same way.
double MinR(double a, double b) { return a <= b ? a : b; }
double MaxR(double a, double b) { return a >= b ? a : b; }
double MaxR3(double a, double b, double c) { return MaxR(MaxR(a, b), c); }

double RelDiff(double a, double b, bool absolute) {
  if (std::fabs(a) <= kZeroTol) return kUndefVal;
  // a is the reference, so the order of the arguments matters: from 4 to 5 gives 0.25, from 5 to 4
  // gives -0.2.
  double d = (b - a) / a;
  return absolute ? std::fabs(d) : d;
}

// ---- Limiting ----

uint8_t LimitB(int64_t v, int64_t lo, int64_t hi) { return LimitTyped<uint8_t>(v, lo, hi); }
int8_t LimitShI(int64_t v, int64_t lo, int64_t hi) { return LimitTyped<int8_t>(v, lo, hi); }
uint16_t LimitW(int64_t v, int64_t lo, int64_t hi) { return LimitTyped<uint16_t>(v, lo, hi); }
int16_t LimitSI(int64_t v, int64_t lo, int64_t hi) { return LimitTyped<int16_t>(v, lo, hi); }
int32_t LimitI(int64_t v, int64_t lo, int64_t hi) { return LimitTyped<int32_t>(v, lo, hi); }
int64_t LimitI64(int64_t v, int64_t lo, int64_t hi) { return LimitTyped<int64_t>(v, lo, hi); }
uint32_t LimitLW(int64_t v, int64_t lo, int64_t hi) { return LimitTyped<uint32_t>(v, lo, hi); }

double LimitR(double x, double minimum, double maximum) {
  // Written as a negation so that a NaN bound also leaves x alone. A NaN x fails both tests below
  // and comes back as it is.
  if (!(minimum < maximum)) return x;
  if (x < minimum) return minimum;
  if (x > maximum) return maximum;
  return x;
}

// ---- Periodic values and multiples ----

double WrapToRange(double x, double minimum, double maximum) {
  // For the range 0 to 360, 725 lies 365 above the maximum, which takes two periods and gives 5;
  // -30 gives 330.
  const double w = maximum - minimum;
  // An empty or inverted range has no period to wrap by (adding it would never end), nor has infinity.
  if (!(w > 0) || !std::isfinite(x) || !std::isfinite(w)) return x;
  // Whole periods at once instead of one by one: a far value must not cost a loop per period.
  if (x < minimum) x += std::ceil((minimum - x) / w) * w;
  else if (x > maximum) x -= std::ceil((x - maximum) / w) * w;
  // Rounding of the product may leave the value just outside; a period more or less puts it back.
  for (int guard = 0; guard < 4 && x < minimum; ++guard) x += w;
  // The count of four ends these loops even where x is so large that adding or subtracting w no
  // longer changes it.
  for (int guard = 0; guard < 4 && x > maximum; ++guard) x -= w;
  return x;
}

double NextMultiple(double x, double step) {
  if (step == 0) return x;
  // A value already on a multiple moves on to the following one: 10 with step 5 gives 15.
  return step * (std::trunc(x / step) + 1.0);
}

double TruncToMultiple(double x, double step) {
  if (step == 0) return x;
  // Truncation goes toward zero on both sides: with step 5, 7 gives 5 and -7 gives -5.
  return step * std::trunc(x / step);
}

double RoundToMultiple(double x, double step) {
  if (step == 0) return x;
  // With step 5 both 7.5 (quotient 1.5) and 12.5 (quotient 2.5) give 10.
  return step * std::nearbyint(x / step);  // default rounding mode: halves to even
}

double RoundToDec(double x, int n) {
  if (!std::isfinite(x) || x == 0) return x;
  n = std::clamp(n, -37, 37);
  // Round the shortest decimal text of x, so that 2.675 (stored as 2.67499999...) gives 2.68 as it reads.
  char digits[32];
  int nd = 0, pointPos = 0;
  if (!RoundShortestDecimal(std::fabs(x), n, digits, nd, pointPos)) return x;
  // No digits left means that x rounded away to nothing; the zero keeps the sign of x.
  if (nd == 0) return x < 0 ? -0.0 : 0.0;
  // Rebuild "0.DDDDe<pointPos>" and read it back (correctly rounded).
  char out[64];
  // The digits 268 with pointPos 1 become "0.268e1", which reads back as 2.68.
  int k = 0;
  out[k++] = '0';
  out[k++] = '.';
  std::memcpy(out + k, digits, static_cast<size_t>(nd));
  k += nd;
  out[k++] = 'e';
  auto w = std::to_chars(out + k, out + sizeof out, pointPos);
  double v = 0;
  // from_chars ignores the locale, so the point written above is read as the decimal separator
  // under any regional setting.
  std::from_chars(out, w.ptr, v);
  return x < 0 ? -v : v;
}

// ---- Nice steps ----

namespace {
// Splits |x| into mantissa and decimal exponent; lowOpen: mantissa in (1, 10], else [1, 10).
void SplitMantissa(double m, bool lowOpen, double& mant, int& e) {
  // m must be positive and finite, since zero or infinity would keep a loop running; the callers
  // test this first. The choice of interval matters at powers of ten: 100 becomes 10 with exponent
  // 1 when lowOpen, otherwise 1 with exponent 2.
  e = 0;
  if (lowOpen) {
    while (m > 10) m /= 10, ++e;
    while (m <= 1) m *= 10, --e;
  } else {
    while (m >= 10) m /= 10, ++e;
    while (m < 1) m *= 10, --e;
  }
  mant = m;
}
// Dividing by an exact power rounds once, whereas multiplying by an already rounded 0.01 would
// round twice.
double ScaleByPow10(double c, int e) { return e >= 0 ? c * Pow10Int(e) : c / Pow10Int(-e); }
}  // namespace

// Takes the first candidate that is not below the mantissa, so candidates must ascend; a 0 marks
// an unused place. With 1, 2, 5, 10, the value 37 has mantissa 3.7 and gives 5, scaled to 50. A
// last candidate of 10 covers any mantissa; without it, one above all candidates falls back to 1.
double NiceStep(double x, double c1, double c2, double c3, double c4) {
  const double m = std::fabs(x);
  // The negated test also catches NaN. The upper limit catches infinity and leaves room for a
  // candidate of 10: at 1e307 the result is still below the largest double.
  if (!(m >= kZeroTol) || m > 1.79e307) return 1.0;
  double mant;
  int e;
  SplitMantissa(m, true, mant, e);
  double c = 1.0;
  for (double cand : {c1, c2, c3, c4})
    if (cand != 0 && cand >= mant) {
      c = cand;
      break;
    }
  return ScaleByPow10(c, e);
}

// Mirror of NiceStep: the candidates are tried from the last to the first, and the first one not
// above the mantissa wins. With 1, 2, 5, 10, the value 37 gives 20.
double NiceStepBelow(double x, double c1, double c2, double c3, double c4) {
  const double m = std::fabs(x);
  if (!(m >= kZeroTol) || !std::isfinite(m)) return 1.0;
  double mant;
  int e;
  SplitMantissa(m, false, mant, e);
  double c = 1.0;
  for (double cand : {c4, c3, c2, c1})
    if (cand != 0 && cand <= mant) {
      c = cand;
      break;
    }
  return ScaleByPow10(c, e);
}

double NiceStepBelowLast(double x, double defaultStep, double c2, double c3, double c4) {
  double m = std::fabs(x);
  // Zero has no mantissa (bringing it above 1 would never end), nor has infinity: the default step.
  if (!(m >= kZeroTol) || !std::isfinite(m)) return defaultStep;
  int e = 0;
  while (m > 10) m /= 10, ++e;
  while (m < 1) m *= 10, --e;
  // The last candidate strictly below the mantissa wins, so their order decides. With default 1
  // and candidates 2, 5, 10, the value 50 has mantissa 5 and gives 20, not 50. Here defaultStep is
  // scaled by the power of ten, unlike in the early return above.
  double c = defaultStep;
  for (double cand : {c2, c3, c4})
    if (cand != 0 && cand < m) c = cand;
  return ScaleByPow10(c, e);
}

double RoundToNiceStep(double x, double percent) {
  // The step is the nice number at or above the given percentage of x. For 1234 and 1 percent,
  // 12.34 leads to step 20 and the result 1240. The leading 0 leaves the first candidate unused.
  return RoundToMultiple(x, NiceStep(x * percent / 100.0, 0, 2, 5, 10));
}

double TruncToNiceStep(double x, double percent) {
  const double s = NiceStep(x * percent / 100.0, 0, 2, 5, 10);
  // No test for zero is needed: NiceStep answers 1 for a zero or tiny argument. For 1234 and 1
  // percent the result is 1220.
  return s * std::trunc(x / s);
}

// ---- Conversions ----

int32_t Round32(double x) {
  const double r = std::nearbyint(x);
  // The range is checked on the real value because casting a double that does not fit is
  // undefined. NaN fails both comparisons and so takes the logged path to 0.
  if (r >= -2147483648.0 && r <= 2147483647.0) return static_cast<int32_t>(r);
  std::string text = "Round overflow. Real value = " + PlainReal(x) + " Int64 value = ";
  // The same caution applies to the 64-bit cast: 9.2e18 lies just inside its range, and anything
  // beyond is written as a real.
  text += (r >= -9.2e18 && r <= 9.2e18) ? std::to_string(static_cast<int64_t>(r)) : PlainReal(r);
  numreport::Log(text, "Util.VarD", "Round32", 2);
  return 0;
}

// Clamping before the cast makes 40000 become 32767; the cast alone would wrap it to -25536. The
// four functions below work likewise.
int16_t ToSmallIntSat(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }
int32_t ToIntSat(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
uint8_t ToByteSat(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }
uint16_t ToWordSat(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535)); }
uint32_t ToLongWordSat(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 4294967295LL)); }

// ---- Arrays ----

int32_t MaxIntArray(std::span<const int32_t> values, int n) {
  const size_t k = FirstN(values.size(), n);
  // Over no values max_element returns the end iterator, which must not be dereferenced, so this
  // case is answered first.
  if (k == 0) return 2147483647;
  return *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k));
}

double MinRealArray(std::span<const double> values, int n) {
  double r = 1.79e308;
  // std::min keeps its first argument when the comparison is false, so a NaN element is passed
  // over. With the arguments swapped it would replace r.
  for (size_t i = 0, k = FirstN(values.size(), n); i < k; ++i) r = std::min(r, values[i]);
  return r;
}

double MaxRealArray(std::span<const double> values, int n) {
  double r = -1.79e308;
  for (size_t i = 0, k = FirstN(values.size(), n); i < k; ++i) r = std::max(r, values[i]);
  return r;
}

float MinSingleArray(std::span<const float> values, int n) {
  const size_t k = FirstN(values.size(), n);
  if (k == 0) return -3.4e38f;
  return *std::min_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k));
}

float MaxSingleArray(std::span<const float> values, int n) {
  const size_t k = FirstN(values.size(), n);
  if (k == 0) return 3.4e38f;
  return *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k));
}

double SumRealArray(std::span<const double> values, int n) {
  double s = 0;
  for (size_t i = 0, k = FirstN(values.size(), n); i < k; ++i) s += values[i];
  return s;
}
double SumRealArray2(std::span<const double> values, int n) { return SumRealArray(values, n); }
double SumRealDynArray(const std::vector<double>& values, int n) { return SumRealArray(values, n); }

int64_t SumIntArray(std::span<const int32_t> values, int n) {
  // Summed in 64 bits: the sum of 32-bit values cannot overflow there, where a 32-bit sum would end its caller's
  // computation with an overflow error.
  int64_t s = 0;
  for (size_t i = 0, k = FirstN(values.size(), n); i < k; ++i) s += values[i];
  return s;
}

double MeanRealArray(std::span<const double> values, int n, bool skipZeros) {
  double s = 0;
  int count = 0;
  for (size_t i = 0, k = FirstN(values.size(), n); i < k; ++i) {
    // A skipped zero leaves the count as well as the sum: 4, 0, 8 has the mean 6 with skipZeros
    // and 4 without.
    if (skipZeros && std::fabs(values[i]) <= kZeroTol) continue;
    s += values[i];
    ++count;
  }
  return count > 0 ? s / count : 0.0;
}

int IndexOfMaxReal(std::span<const double> values, int n) {
  // Tested before FirstN, which would read a negative n as the whole array.
  if (n <= 0) return 0;
  const size_t k = FirstN(values.size(), n);
  // Holds a position counted from 1, with 0 for none yet, hence the best - 1 below. Among equal
  // values the first stays: 3, 7, 7 gives 2.
  int best = 0;
  for (size_t i = 0; i < k; ++i)
    if (best == 0 || values[i] > values[static_cast<size_t>(best - 1)]) best = static_cast<int>(i) + 1;
  return best;
}

int IndexOfMinReal(std::span<const double> values) {
  if (values.empty()) return -1;
  // Counted from 0, unlike IndexOfMaxReal. The strict comparison keeps the first of equal minima:
  // 7, 3, 3 gives 1.
  int best = 0;
  for (size_t i = 1; i < values.size(); ++i)
    if (values[i] < values[static_cast<size_t>(best)]) best = static_cast<int>(i);
  return best;
}

bool IntArrayContains(std::span<const int32_t> values, int32_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool StrArrayContains(std::span<const std::string> values, std::string_view text) {
  for (const auto& s : values)
    if (s == text) return true;
  return false;
}

int CountDistinctInts(std::span<const int32_t> values, bool countZero) {
  std::vector<int32_t> v;
  v.reserve(values.size());
  for (int32_t x : values)
    if (x != 0 || countZero) v.push_back(x);
  // unique drops only neighbouring duplicates, so equal values must first be brought together. For
  // 3, 0, 3, 5 the count is 2, or 3 with countZero.
  std::sort(v.begin(), v.end());
  return static_cast<int>(std::unique(v.begin(), v.end()) - v.begin());
}

int LastIndexNotAbove(int64_t value, std::span<const int64_t> ascending) {
  // Walks down from the end past entries above value. In 10, 20, 30 the value 25 gives 2 and 5
  // gives 0; an entry equal to value is counted.
  size_t i = ascending.size();
  while (i > 0 && value < ascending[i - 1]) --i;
  return static_cast<int>(i);
}

void CopyStrings(const std::vector<std::string>& source, std::vector<std::string>* destination) {
  if (destination == nullptr || destination == &source) return;
  *destination = source;
}

// ---- Buffers ----

namespace {
template <typename T>
void ShiftInPlace(std::span<T> buffer, size_t count, int n) {
  count = std::min(count, buffer.size());
  if (count == 0 || n == 0) return;
  // Negated in 64 bits because the smallest int has no positive counterpart in 32.
  const size_t s = static_cast<size_t>(n > 0 ? n : -static_cast<int64_t>(n));
  // Everything is shifted out. The iterator arithmetic below relies on s being smaller than count.
  if (s >= count) {
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count), T{});
    return;
  }
  auto first = buffer.begin();
  auto last = first + static_cast<std::ptrdiff_t>(count);
  if (n > 0) {
    // Source and target overlap, so an upward move must start at the end or it would overwrite
    // values not yet read: 1, 2, 3, 4 by 1 gives 0, 1, 2, 3.
    std::move_backward(first, last - static_cast<std::ptrdiff_t>(s), last);
    std::fill(first, first + static_cast<std::ptrdiff_t>(s), T{});
  } else {
    // A downward move starts at the front for the same reason: 1, 2, 3, 4 by -1 gives 2, 3, 4, 0.
    std::move(first + static_cast<std::ptrdiff_t>(s), last, first);
    std::fill(last - static_cast<std::ptrdiff_t>(s), last, T{});
  }
}
}  // namespace

void ShiftBytes(std::span<uint8_t> buffer, int count, int n) {
  // Without this test a negative count would turn into a huge size_t and be cut to the whole
  // buffer.
  if (count > 0) ShiftInPlace(buffer, static_cast<size_t>(count), n);
}
void ShiftSmallInts(std::span<int16_t> buffer, int count, int n) {
  if (count > 0) ShiftInPlace(buffer, static_cast<size_t>(count), n);
}
void ShiftPointers(std::span<void*> buffer, int n) { ShiftInPlace(buffer, buffer.size(), n); }

void DeleteSmallInts(std::span<int16_t> buffer, int length, int position, int number) {
  length = std::min<int>(length, static_cast<int>(buffer.size()));
  if (position < 1) position = 1;
  // position is at least 1 here, so a zero or negative length also ends at this line.
  if (position > length || number <= 0) return;
  // Cut to what remains from position on. Deleting 2 values at position 2 of 1, 2, 3, 4, 5 gives
  // 1, 4, 5, 0, 0; entries beyond length are not touched.
  number = std::min(number, length - position + 1);
  auto first = buffer.begin() + (position - 1);
  auto end = buffer.begin() + length;
  std::move(first + number, end, first);
  std::fill(end - number, end, int16_t{0});
}

// ---- Tests and comparisons ----

bool InRangeI(int64_t value, int64_t low, int64_t high, int options) {
  const bool lowOk = (options & 1) ? value > low : value >= low;
  const bool highOk = (options & 2) ? value < high : value <= high;
  return lowOk && highOk;
}

bool InRangeR(double value, double low, double high, int options) {
  // A NaN value fails these comparisons under any option and so lies in no range.
  const bool lowOk = (options & 1) ? value > low : value >= low;
  const bool highOk = (options & 2) ? value < high : value <= high;
  return lowOk && highOk;
}

bool IntervalsOverlap(double a1, double a2, double b1, double b2) {
  auto in = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
  // Ends are inclusive, so 1 to 3 and 3 to 5 overlap in a point. Testing both ways also finds an
  // interval lying wholly inside the other.
  return in(b1, a1, a2) || in(b2, a1, a2) || in(a1, b1, b2) || in(a2, b1, b2);
}

double IntervalsOverlapLength(double a1, double a2, double b1, double b2) {
  if (!IntervalsOverlap(a1, a2, b1, b2)) return 0;
  auto in = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
  // The common part runs from the later start to the earlier end: 1 to 5 and 3 to 8 share 3 to 5,
  // length 2. Intervals that merely touch give 0.
  double start, end;
  if (in(b1, a1, a2)) start = b1;
  else if (a2 > b1) start = a1;
  else return 0;
  if (in(b2, a1, a2)) end = b2;
  else if (a2 < b2) end = a2;
  else return 0;
  return end - start;
}

int CompareRealsTol(double x, double y, double absTol, double relTol) {
  const bool nx = std::isnan(x), ny = std::isnan(y);
  // NaN and infinity are settled first, as the arithmetic below has no meaning for them. Two NaNs
  // count as equal, and so do two infinities of the same sign.
  if (nx && ny) return 0;
  if (nx || ny) return 1;
  const bool ix = std::isinf(x), iy = std::isinf(y);
  if (ix && iy) return (x > 0) == (y > 0) ? 0 : 1;
  if (ix || iy) return 1;
  // The smaller magnitude is the stricter reference for the relative difference. If it is zero the
  // larger one serves, so zero against another number differs by 1; if both are zero there is no
  // division.
  double m = std::min(std::fabs(x), std::fabs(y));
  if (m == 0) m = std::max(std::fabs(x), std::fabs(y));
  const bool relDiffers = m != 0 && std::fabs(y - x) / m > relTol;
  // The difference is rounded to the power of ten nearest to absTol before it is compared. With
  // absTol 0.01, a difference of 0.0149 rounds to 0.01 and passes as equal, while 0.016 rounds to
  // 0.02 and exceeds it.
  int k = -20;
  if (absTol > 0) k = std::clamp(static_cast<int>(std::nearbyint(std::log10(absTol))), -20, 20);
  const double d = RoundToMultiple(std::fabs(y - x), Pow10Int(k));
  const bool absDiffers = d > absTol;
  // 1000 and 1000.5 with tolerances 0.01 absolute and 0.001 relative count as equal: the absolute
  // one is exceeded, but the relative difference is just 0.0005.
  return relDiffers && absDiffers ? 1 : 0;
}

// ---- Mathematics ----

double Power(double base, double exponent, std::string_view callerName) {
  // The logarithm needs a positive base, so zero, negative and NaN bases go on to the report,
  // whatever the exponent.
  if (base >= kZeroTol) return std::exp(exponent * std::log(base));
  TGlobalVars& gv = ThreadGlobalVars();
  // Neither Power nor Log10 clears ErrMath on success, so a caller that tests it must reset it
  // before the call.
  gv.ErrMath = 3;
  std::string text;
  if (!callerName.empty()) {
    text = "Call from ";
    text += callerName;
    text += "\r\n\r\n";
  }
  text += "Argument X =" + ReStr(base, 7, 3);
  numreport::Log(text, "Power", "", 6);
  if (gv.MathErrMessage & (1u << 9)) numreport::MessageBox(text, "Power Function", 48);
  return 0;
}

// The decimal logarithm in full, not ln x over a rounded ln 10 (2.30258509): that one gives 2.0000000026 for 100,
// and every caller that truncates the difference of a count and a logarithm (scale factors, axis steps) falls a
// decade short at the powers of ten. The stored coding scales computed with the rounded constant keep it in
// their own routine (util/tags/tags_real.cpp), so the files they head read back the same.
double Log10(double x) {
  if (x >= kZeroTol) return std::log10(x);
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ErrMath = 3;
  const std::string text = "Argument X =" + ReStr(x, 7, 3);
  numreport::Log(text, "Log10", "", 6);
  if (gv.MathErrMessage & (1u << 9)) numreport::MessageBox(text, "Error in function Log10", 48);
  return 0;
}

// Non-whole exponents by pow, as Log10 takes ln 10 in full: exp(x * 2.30258509) is short by three parts in 10^9
// for each unit of x.
double Power10(double x) {
  const double n = std::nearbyint(x);
  // The magnitude test comes first so that the later cast to int fits. An exponent such as
  // 3.0000000001 counts as 3 and gives exactly 1000.
  if (std::fabs(x) < 1000000 && std::fabs(x - n) < 1e-9) {
    // Powers beyond 400 either way lie outside the range of a double, which ends near 1e308 and
    // 5e-324.
    if (n > 400) return std::numeric_limits<double>::infinity();
    if (n < -400) return 0.0;
    return Pow10Int(static_cast<int>(n));
  }
  return std::pow(10.0, x);
}

// ---- Colours ----

namespace {
// Usual values of the platform's system colours (index = low byte of a system colour value).
constexpr TColor kSystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
    0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
    0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800,
    0xF0F0F0,
};
}  // namespace

void ColorToRGBBytes(TColor color, uint8_t& r, uint8_t& g, uint8_t& b) {
  // For a system colour the low byte is an index and the two middle bytes are ignored: 0xFF000005
  // takes entry 5, 0xFFFFFF. An index past the table gives black.
  if ((color & 0xFF000000u) == 0xFF000000u) {
    const uint32_t i = color & 0xFFu;
    color = i < std::size(kSystemColors) ? kSystemColors[i] : 0;
  }
  r = static_cast<uint8_t>(color & 0xFF);
  g = static_cast<uint8_t>((color >> 8) & 0xFF);
  b = static_cast<uint8_t>((color >> 16) & 0xFF);
}

TColor RGBBytesToColor(uint8_t r, uint8_t g, uint8_t b) {
  // The top byte stays 0, so the result is not taken for a system colour when it is split again.
  return static_cast<TColor>(r) + 256u * g + 65536u * b;
}

TColor BlendColors(TColor c1, TColor c2, double f) {
  f = LimitR(f, 0, 1);
  uint8_t r1, g1, b1, r2, g2, b2;
  ColorToRGBBytes(c1, r1, g1, b1);
  ColorToRGBBytes(c2, r2, g2, b2);
  auto mix = [f](uint8_t a, uint8_t b) {
    // f is the share of the second colour: 0.25 between 100 and 200 gives 125.
    return static_cast<uint8_t>(std::clamp(Round32((1 - f) * a + f * b), 0, 255));
  };
  return RGBBytesToColor(mix(r1, r2), mix(g1, g2), mix(b1, b2));
}

namespace {
// Hue, luminance and saturation on the 0..240 scale of the platform's conversions.
constexpr int kHlsMax = 240, kRgbMax = 255, kHueUndefined = kHlsMax * 2 / 3;

void RgbToHls(int r, int g, int b, int& h, int& l, int& s) {
  const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  // The divisions here add half the divisor first, so that whole-number arithmetic rounds to
  // nearest.
  l = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  // A grey has no hue, and dif would be 0 as a divisor below. Saturation 0 tells HlsToRgb to
  // disregard h.
  if (cMax == cMin) {
    s = 0;
    h = kHueUndefined;
    return;
  }
  const int sum = cMax + cMin, dif = cMax - cMin;
  if (l <= kHlsMax / 2) s = (dif * kHlsMax + sum / 2) / sum;
  else s = (dif * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
  const int rd = ((cMax - r) * (kHlsMax / 6) + dif / 2) / dif;
  const int gd = ((cMax - g) * (kHlsMax / 6) + dif / 2) / dif;
  const int bd = ((cMax - b) * (kHlsMax / 6) + dif / 2) / dif;
  // Red sits at hue 0, green at 80 and blue at 160; the other two channels shift the hue by up to
  // 40. Yellow (255, 255, 0) has bd 40 and gd 0, which gives 40.
  if (r == cMax) h = bd - gd;
  else if (g == cMax) h = kHlsMax / 3 + rd - bd;
  else h = 2 * kHlsMax / 3 + gd - rd;
  // Red leaning toward blue comes out negative: magenta gives -40, wrapped to 200.
  if (h < 0) h += kHlsMax;
  if (h > kHlsMax) h -= kHlsMax;
}

int HueToRgb(int n1, int n2, int hue) {
  // The callers shift a hue of 0 to 240 by at most 80, so one correction is enough.
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  // The channel rises from n1 to n2 over hues 0 to 40, stays there up to 120, falls back by 160
  // and then rests at n1.
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

TColor HlsToRgb(int h, int l, int s) {
  int r, g, b;
  if (s == 0) {
    r = g = b = l * kRgbMax / kHlsMax;
  } else {
    const int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                    : l + s - (l * s + kHlsMax / 2) / kHlsMax;
    // m1 and m2 are the lowest and highest channel levels, placed around the luminance. Pure green
    // (h 80, l 120, s 240) gives 0 and 240, and so returns as 0, 255, 0.
    const int m1 = 2 * l - m2;
    r = (HueToRgb(m1, m2, h + kHlsMax / 3) * kRgbMax + kHlsMax / 2) / kHlsMax;
    g = (HueToRgb(m1, m2, h) * kRgbMax + kHlsMax / 2) / kHlsMax;
    b = (HueToRgb(m1, m2, h - kHlsMax / 3) * kRgbMax + kHlsMax / 2) / kHlsMax;
  }
  auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  return RGBBytesToColor(c(r), c(g), c(b));
}
}  // namespace

TColor ColorWithLuminance(TColor color, int luminance) {
  uint8_t r, g, b;
  ColorToRGBBytes(color, r, g, b);
  int h, l, s;
  RgbToHls(r, g, b, h, l, s);
  // Luminance 0 gives black and 240 white whatever the hue; a grey stays grey because its
  // saturation is 0.
  return HlsToRgb(h, std::clamp(luminance, 0, kHlsMax), s);
}

TColor ShadeColor(TColor color, int amount) {
  uint8_t rb, gb, bb;
  ColorToRGBBytes(color, rb, gb, bb);
  int c[3] = {rb, gb, bb};
  const int m = std::max({c[0], c[1], c[2]});
  // Black has no largest channel to scale by, so amount is added to each channel and gives a grey.
  if (m == 0) {
    for (int& v : c) v += amount;
  } else {
    const double f = static_cast<double>(amount + m) / m;
    // Darkening scales the channels, brightening shrinks their distance to 255. For (200, 100,
    // 50), -100 gives f 0.5 and (100, 50, 25); +100 gives f 1.5 and (218, 152, 118).
    for (int& v : c) v = amount < 1 ? Round32(v * f) : 255 - Round32((255 - v) / f);
  }
  // An amount below -m makes f negative, and black plus an amount can leave the byte range, so the
  // limit must precede the casts.
  for (int& v : c) v = LimitI(v, 0, 255);
  return RGBBytesToColor(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
}

// ---- Sorting ----

bool OrdonneR(std::span<double> values, std::span<int16_t> index, int n) {
  if (n <= 0) return true;
  if (values.size() < static_cast<size_t>(n) || index.size() < static_cast<size_t>(n)) {
    const std::string text = "Range error: " + std::to_string(n) + " values to sort, array of " +
                             std::to_string(values.size()) + " and index array of " +
                             std::to_string(index.size()) + " entries";
    numreport::Log(text, "Unit Util.VarD", "OrdonneR", 6);
    numreport::Warning(text, "Unit Util.VarD.OrdonneR");
    // Answered as a value, not raised: errors cross no module as exceptions here, and the values are left unsorted
    // rather than half sorted against a short index array.
    return false;
  }
  // The gap halves on each pass down to 1, and passes at 1 repeat until one makes no exchange,
  // which shows that neighbours are in order. Values 3, 1, 2 with index 1, 2, 3 end as 1, 2, 3
  // with index 2, 3, 1.
  int gap = n;
  bool exchanged;
  do {
    gap = std::max(gap / 2, 1);
    exchanged = false;
    for (int i = 0; i + gap < n; ++i) {
      // The comparison must stay strict: with >= equal neighbours would be exchanged on each pass
      // and the loop would not end. Exchanges across a larger gap can still change the order of
      // equal values.
      if (values[static_cast<size_t>(i)] > values[static_cast<size_t>(i + gap)]) {
        XchgReal(values[static_cast<size_t>(i)], values[static_cast<size_t>(i + gap)]);
        std::swap(index[static_cast<size_t>(i)], index[static_cast<size_t>(i + gap)]);
        exchanged = true;
      }
    }
  } while (gap > 1 || exchanged);
  return true;
}

}  // namespace tarvik
