/*
 * Turns integers, reals, energy figures, arrays and raw bytes into text. Most real texts pass
 * through ReStr, which reads the thread's settings (NA_Val_Use, DecCar, DecCarW, ThousandCar) and
 * takes its digits from FormatFixedAbs; that one scales to a whole number or, close to a half,
 * calls RoundShortestDecimal. The compact, degree, significant-digit and array forms choose
 * decimals for ReStr or trim its result, so they follow the same settings, while FixedPointText
 * reads none. The byte dumps read raw memory for as long as the caller's count says.
 */
#include "util/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "util/core/global_vars.h"
#include "util/text/number_report.h"
#include "util/text/numeric.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// BytesDebugLines removes the last break by its length of two characters, so the two must change
// together.
constexpr const char* kLineBreak = "\r\n";
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Base62ToInt computes digit values from this order (0 to 9, then A to Z from 10, then a to z from
// 36).
constexpr char kBase62Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Text of at least width characters: the text padded with spaces on the right or cut to width characters.
std::string LeftAligned(std::string_view text, int width) {
  if (width <= 0) return std::string(text);
  std::string r(text.substr(0, static_cast<size_t>(width)));
  r.resize(static_cast<size_t>(width), ' ');
  return r;
}

// Writes |x| in fixed notation with `decimals` decimals, rounded half away from zero on the shortest decimal
// text of the value (so that 2.675, stored as 2.67499999..., gives 2.68 as it reads), with thouSep between
// groups of three digits when it is not '\0'. out must hold 340 + 20 + 110 characters. Returns the length;
// sets isZero when every written digit is 0.
int FormatFixedAbs(double ax, int decimals, char thouSep, char* out, bool& isZero) {
  // The shortest text of a double has at most 17 digits and the fast path at most 16.
  char digits[32];
  // nd digits are in use and pointPos of them stand before the point: 12.5 is "125" with nd 3 and
  // pointPos 2. A negative pointPos means zeros right after the point.
  int nd = 0, pointPos = 1;
  // Fast path: scale to a whole number. Its rounding equals the rounding of the shortest decimal text unless
  // the scaled value lies within a few units in the last place of a half, which goes to the exact path below.
  static constexpr double kScale[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                      1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
  // decimals must lie in 0..20, the range of the table; ReStr limits it before the call.
  const double scaled = ax * kScale[decimals];
  bool done = false;
  // Below 2^53, so the whole part and the fraction are both held exactly.
  if (ax != 0 && scaled < 4e15) {
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    const double ulp = std::nextafter(scaled, 1e300) - scaled;
    if (std::fabs(frac - 0.5) > 8 * ulp) {
      const uint64_t n = static_cast<uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
      if (n != 0) nd = static_cast<int>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
      // 0.012 with 2 decimals scales to 1.2, so n = 1, nd = 1 and pointPos = -1, written as 0.01.
      // When n is 0, nd stays 0 and zeros alone are written.
      pointPos = nd - decimals;
      done = true;
    }
  }
  if (ax != 0 && !done) RoundShortestDecimal(ax, decimals, digits, nd, pointPos);
  isZero = true;
  for (int i = 0; i < nd; ++i)
    if (digits[i] != '0') isZero = false;
  int k = 0;
  // Whole part.
  if (pointPos <= 0 || nd == 0) {
    out[k++] = '0';
  } else {
    for (int i = 0; i < pointPos; ++i) {
      // A separator goes in where the digits still to come form whole groups: with pointPos 7
      // before digits 1 and 4, as in 1,234,567.
      if (thouSep != '\0' && i > 0 && (pointPos - i) % 3 == 0) out[k++] = thouSep;
      // 1e20 has a single digit, so the places up to the point are filled with zeros.
      out[k++] = i < nd ? digits[i] : '0';
    }
  }
  if (decimals > 0) {
    out[k++] = '.';
    for (int j = 0; j < decimals; ++j) {
      const int idx = pointPos + j;
      out[k++] = (nd > 0 && idx >= 0 && idx < nd) ? digits[idx] : '0';
    }
  }
  return k;
}

void AppendPadded(std::string& s, std::string_view text, int width) {
  for (int i = static_cast<int>(text.size()); i < width; ++i) s += ' ';
  s += text;
}

std::string IntToText(int64_t v) {
  // The longest value, the smallest int64_t, takes 20 characters.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Right-aligned IntToText(v) in width characters.
std::string IntRight(int64_t v, int width) {
  std::string r;
  AppendPadded(r, IntToText(v), width);
  return r;
}

template <typename T>
std::string RealSeqStr(std::span<const T> values, int count, uint8_t width, uint8_t decimals, char separ) {
  // The separator follows the last value too, and a count above the span's size is cut to it.
  std::string r;
  if (count <= 0) return r;
  const size_t n = std::min(values.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < n; ++i) {
    r += ReStr(values[i], width, decimals);
    r += separ;
  }
  return r;
}

}  // namespace

// Rounds the shortest decimal text of ax half up and returns whether digits were cut off; false
// leaves them all in place. ax must be finite and not negative, as a sign would land among the
// digits, and digits needs room for 17. Example: 2.675 with 2 decimals gives "2675", pointPos 1
// and keep 3; the digit at index 3 is 5, so the result is "268", read as 2.68.
bool RoundShortestDecimal(double ax, int decimals, char* digits, int& nd, int& pointPos) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific);
  // buf = d[.ddd]e[+-]xx
  nd = 0;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[nd++] = *p;
  int exp10 = 0;
  // from_chars accepts a minus but no plus, so a plus is stepped over.
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exp10);
  pointPos = exp10 + 1;
  const int keep = pointPos + decimals;
  if (keep >= nd) return false;
  // Even the first digit lies below the rounding place: 0.004 with 1 decimal has pointPos -2 and
  // keep -1, which is zero. With keep 0 the first digit still decides, so 0.05 becomes 0.1.
  if (keep < 0) {
    nd = 0;
    return true;
  }
  const bool up = digits[keep] >= '5';
  nd = keep;
  if (up) {
    int i = nd - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      digits[i]++;
    } else {
      // All kept digits were nines: 9.99 with 1 decimal turns "99" into "00", then "100" with
      // pointPos 2, which is 10.0.
      std::memmove(digits + 1, digits, static_cast<size_t>(nd));
      digits[0] = '1';
      ++nd;
      ++pointPos;
    }
  }
  return true;
}

// ---- Integer and Boolean texts ----

std::string SignStr(double x) { return x >= 0 ? "+" : "-"; }

std::string BoolStr(bool b, uint8_t width) {
  // Both words take five characters, so width 0 gives one space in front and a width below 5 cuts
  // nothing.
  if (width == 0) width = 6;
  std::string r;
  if (width > 5) r.assign(width - 5u, ' ');
  r += b ? " True" : "False";
  return r;
}

std::string YNStr(bool b) { return b ? "Y" : "N"; }

std::string IntStr(int32_t value, uint8_t width, bool blankZero, bool zeroPad) {
  const TGlobalVars& gv = ThreadGlobalVars();
  // The blank texts are width spaces long, so they are empty for width 0.
  if (blankZero && value == 0) return std::string(width, ' ');
  // Bit 0 wins over bit 1 here; with neither set, the undefined value is printed as an ordinary
  // number.
  if (value == kUndefInt && (gv.NA_Val_Use & 1)) return std::string(width, ' ');
  if (value == kUndefInt && (gv.NA_Val_Use & 2)) return numreport::NotAvailableText();
  // Room for the largest width, 255.
  char buf[300];
  char num[16];
  auto r = std::to_chars(num, num + sizeof num, value);
  int len = static_cast<int>(r.ptr - num);
  if (width == 0) return std::string(num, r.ptr);
  int k = 0;
  if (len > width) {
    // Keeps the last width characters and marks the loss in the first: 12345 in width 4 gives
    // "*345".
    std::memcpy(buf, r.ptr - width, width);
    buf[0] = '*';
    k = width;
  } else {
    std::memset(buf, ' ', static_cast<size_t>(width - len));
    std::memcpy(buf + (width - len), num, static_cast<size_t>(len));
    k = width;
  }
  if (zeroPad)
    for (int i = 0; i < k; ++i)
      if (buf[i] == ' ') buf[i] = '0';
  return std::string(buf, static_cast<size_t>(k));
}

std::string IntStrDigits(int64_t value, uint8_t digits) {
  std::string s = IntToText(value);
  // The limit counts the sign too, and shorter texts are not padded: 123456 with 4 digits gives
  // "*456".
  if (digits > 0 && s.size() > digits) {
    s.erase(0, s.size() - digits);
    s[0] = '*';
  }
  return s;
}

std::string BinStr(uint64_t value, int bitCount, bool groupBy4, bool groupBy8) {
  std::string r;
  bitCount = std::clamp(bitCount, 0, 64);
  // Built from the lowest bit and reversed later, so groups are counted from the right: 5 in 6
  // bits with groupBy4 gives "00 0101". With both flags a byte boundary gets two spaces.
  for (int i = 0; i < bitCount; ++i) {
    if (i > 0 && i % 4 == 0 && groupBy4) r += ' ';
    if (i > 0 && i % 8 == 0 && groupBy8) r += ' ';
    r += ((value >> i) & 1u) ? '1' : '0';
  }
  std::reverse(r.begin(), r.end());
  const size_t first = r.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : r.substr(first);
}

std::string BinStrI(int32_t value, uint8_t byteCount, bool byteSpaces) {
  // A larger count would shift a 32-bit value by 32 or more, which is undefined.
  if (byteCount > 4) byteCount = 4;
  const uint32_t v = static_cast<uint32_t>(value);
  std::string r;
  for (int byte = byteCount - 1; byte >= 0; --byte) {
    for (int bit = 7; bit >= 0; --bit) r += ((v >> (byte * 8 + bit)) & 1u) ? '1' : '0';
    if (byteSpaces && byteCount >= 2 && byte > 0) r += ' ';
  }
  return r;
}

std::string HexStr(int64_t value, uint8_t digits, uint8_t maxDigits) {
  const bool automatic = digits == 0;
  const bool noPrefix = digits == 1;
  // digits 0 asks for the shortest fitting form, 1 for two digits without the "$", and other
  // values for that many digits, held between 2 and maxDigits.
  int count = automatic ? 16 : (noPrefix ? 2 : digits);
  count = std::clamp<int>(count, 2, std::max<int>(2, maxDigits));
  // Unsigned, so the shifts below bring in zeros and v ends up holding just the bits that were not
  // written.
  uint64_t v = static_cast<uint64_t>(value);
  // Has room for 16 digits and the space between groups, the most the wrappers below ask for.
  char buf[40];
  int pos = sizeof buf;  // filled from the end
  for (int i = 0; i < count; ++i) {
    if (i > 0 && i % 8 == 0) buf[--pos] = ' ';
    buf[--pos] = kHexDigits[v & 0xF];
    v >>= 4;
  }
  std::string text(buf + pos, sizeof buf - static_cast<size_t>(pos));
  if (automatic) {
    if (value == 0) {
      text = "00";
    } else {
      // Drops leading zeros in steps that leave 2, 4, 8 or more digits: 0x1A goes from "0000001A"
      // to "001A" to "1A". The space left in front after a group of eight is gone goes with it.
      for (;;) {
        const size_t before = text.size();
        if (text.size() >= 8 && text.compare(0, 4, "0000") == 0) {
          text.erase(0, 4);
          if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        } else if (text.size() == 4 && text.compare(0, 2, "00") == 0) {
          text.erase(0, 2);
        }
        if (text.size() == before) break;
      }
    }
  }
  // Bits left above the written digits: a positive rest means the value did not fit, unless it is what a
  // sign-extended negative value leaves there.
  if (v != 0 && (v & 0xFF) != 0xFF) text.assign(automatic ? 4 : count, '*');
  // Stars get the prefix as well: 0x1FF in two digits gives "$**".
  return noPrefix ? text : "$" + text;
}

std::string HexStr64(int64_t value, uint8_t digits) { return HexStr(value, digits, 16); }
std::string HexStrI(int32_t value, uint8_t digits) { return HexStr(value, digits, 8); }
std::string HexStrL(int32_t value, uint8_t digits) { return HexStr(value, digits, 8); }
std::string HexStrLW(uint32_t value, uint8_t digits) { return HexStr(static_cast<int64_t>(value), digits, 8); }
std::string HexStrSI(int16_t value, uint8_t digits) { return HexStr(value, digits, 4); }
std::string HexStrW(uint16_t value, uint8_t digits) { return HexStr(static_cast<int64_t>(value), digits, 4); }
// Signed values are widened with their sign: -1 writes "FF" and leaves ones above, which the fit
// test accepts, so the text is "$FF".
std::string HexStrShI(int8_t value, uint8_t digits) { return HexStr(value, digits, 2); }
std::string HexStrB(uint8_t value, uint8_t digits) { return HexStr(static_cast<int64_t>(value), digits, 2); }

std::string IntToBase62(int32_t value) {
  // Negating in unsigned arithmetic also works for the smallest int32_t, whose positive
  // counterpart does not fit the type.
  uint32_t m = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char buf[16];
  int pos = sizeof buf;
  do {
    buf[--pos] = kBase62Digits[m % 62];
    m /= 62;
  } while (m != 0);
  // The sign is written for positive values and zero too, because Base62ToInt skips the first
  // character: 62 gives "+10".
  buf[--pos] = value < 0 ? '-' : '+';
  return std::string(buf + pos, sizeof buf - static_cast<size_t>(pos));
}

int32_t Base62ToInt(std::string_view text) {
  if (text.empty()) return 0;
  // The first character is taken as the sign and not as a digit, so "10" without one reads as 0.
  // Characters that are not digits count as 0.
  const bool negative = text[0] == '-';
  int64_t sum = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    int d = 0;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 36;
    // Tested before the multiplication so that sum cannot overflow. A number too large gives 0,
    // which the caller cannot tell from a real zero.
    if (sum > (INT64_MAX - d) / 62) return 0;
    sum = sum * 62 + d;
  }
  if (negative) sum = -sum;
  if (sum < INT32_MIN || sum > INT32_MAX) return 0;
  return static_cast<int32_t>(sum);
}

std::string ExtractSignedNumber(std::string_view text, int& position) {
  // position counts from 1 and moves on with each call, so a caller can loop: "+12-7" gives "+12"
  // and position 4, then "-7" and position 6. Without a sign at position the result is empty and
  // position grows by one.
  if (position <= 0) position = 1;
  const size_t i = static_cast<size_t>(position - 1);
  if (i >= text.size() || (text[i] != '+' && text[i] != '-')) {
    ++position;
    return {};
  }
  size_t j = i + 1;
  while (j < text.size() && text[j] != '+' && text[j] != '-') ++j;
  position = static_cast<int>(j) + 1;
  return std::string(text.substr(i, j - i));
}

std::string PluralSuffix(int64_t count, std::string_view word, std::string_view suffix) {
  std::string r(word);
  // Zero and negative counts keep the bare word.
  if (count > 1) r += suffix;
  return r;
}

// ---- Real texts ----

std::string FixedPointText(double x, int decimals) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  decimals = std::clamp(decimals, 0, 20);
  // Sign, 309 digits of the largest double, the point and 20 decimals.
  char buf[352];
  // Rounds the exact binary value, so 2.675 with 2 decimals gives 2.67 here but 2.68 from ReStr.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "NaN";  // cannot happen with this room; never hand out unwritten bytes
  std::string_view text(buf, static_cast<size_t>(end - buf));
  // A value that rounded to zero loses its minus: "-0.00" becomes "0.00".
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
  return std::string(text);
}

std::string ReStr(double x, uint8_t width, uint8_t decimals, bool blankZero, bool plusSign, bool thousands) {
  const TGlobalVars& gv = ThreadGlobalVars();
  const double ax = std::fabs(x);
  // These zero tests look at x itself, not at its rounded text: 0.001 without decimals prints as
  // 0, unless it is below kZeroTol.
  if (blankZero && ax < kZeroTol) return std::string(width, ' ');
  if (ax < kZeroTol && (gv.NA_Val_Use & 8)) return std::string(width, ' ');
  // Both infinities give the same text, without a sign.
  if (std::isinf(x)) return LeftAligned("INF", width);
  // The undefined value, NaN, and the undefined value times 100 (an undefined percentage).
  if (std::isnan(x) || IsUndefVal(x) || std::fabs(x + 999900.0) < 1e-6) {
    std::string r;
    // Bit 1 overrides bit 0, the reverse of IntStr; with neither set the text is empty whatever
    // the width.
    if (gv.NA_Val_Use & 1) r.assign(width, ' ');
    if (gv.NA_Val_Use & 2) r = LeftAligned(numreport::NotAvailableText(), width);
    return r;
  }
  // Width 0 still works in a field of 20 and drops the spaces at the end, so 1.5 with 20 decimals
  // keeps 18 of them.
  const int field = width == 0 ? 20 : width;
  const int dec = std::min<int>(decimals, 20);

  // Room in front for the alignment spaces (a width up to 255) and a plus sign; behind, for the largest double with
  // 20 decimals and its thousands marks (about 440 characters).
  constexpr int kFrontRoom = 260;
  char buf[kFrontRoom + 560];
  char* num = buf + kFrontRoom;
  bool isZero = false;
  // Thousands separators are written as a placeholder first, so that a "." separator is never taken for the
  // decimal point when DecCar replaces it.
  constexpr char kGroupMark = '\x01';
  const bool grouped = thousands && gv.ThousandCar != '\0';
  // This formatter writes digits, the point and the group marks only (NaN and the infinities are answered above)
  // and has no failure: no text of it holds an "N" that the log would have to tell about ("Erroneous real
  // value"), and there is no conversion error to answer with "ERR".
  int len = FormatFixedAbs(ax, dec, grouped ? kGroupMark : '\0', num + 1, isZero);
  // The digits start at num + 1, which leaves this place for the minus. A negative value whose
  // digits are all 0 gets none: -0.001 with 2 decimals is "0.00".
  if (x < 0 && !isZero) {
    num[0] = '-';
    ++len;
  } else {
    ++num;
  }
  // Right-aligned in at least `field` characters.
  if (len < field) {
    const int pad = field - len;
    num -= pad;
    std::memset(num, ' ', static_cast<size_t>(pad));
    len = field;
  }
  if (len > field) {
    // Decimals that do not fit are cut off without rounding again: 99.99 in width 4 gives "99.9".
    // The extra one in cut is the point.
    int cut = dec > 0 ? dec + 1 : 0;
    while (cut > 0 && len > field) --len, --cut;
    if (len > field) {
      // Still too long without decimals: the value in exponent form, with as many mantissa decimals as the field
      // holds (at least none), right-aligned. Cutting its leading digits showed another number ("*4567" for
      // 1234567.8, stars and zeros for 1e308).
      int p = std::min(dec, 15);
      int n = 0;
      num = buf + kFrontRoom;
      // 1234567.8 with 1 decimal in width 5 tries "1.2e+06", then "1e+06", which fits. At p = 0
      // the text is taken even when it is wider than the field.
      for (;; --p) {
        n = std::snprintf(num, sizeof buf - kFrontRoom, "%*.*e", field, p, x);
        if (n <= field || p == 0) break;
      }
      len = n;
    }
  }
  if (width == 0)
    while (len > 0 && num[0] == ' ') ++num, --len;
  // Must come before the group marks are replaced: with ',' as DecCar and '.' as ThousandCar,
  // 1234.5 becomes "1.234,5".
  if (gv.DecCarW && gv.DecCar != '.')
    for (int i = 0; i < len; ++i)
      if (num[i] == '.') num[i] = gv.DecCar;
  if (grouped)
    for (int i = 0; i < len; ++i)
      if (num[i] == kGroupMark) num[i] = gv.ThousandCar;
  // The plus stands before the alignment spaces and comes on top of the width: 5 in width 4
  // without decimals gives "+   5". kFrontRoom leaves space for it.
  if (plusSign && x > kZeroTol) *--num = '+', ++len;
  return std::string(num, static_cast<size_t>(len));
}

std::string PointerStr(const void* aObject) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", aObject);
  return buf;
}

std::string ReStrN(double x, uint8_t decimals) { return ReStr(x, 0, decimals, false, false, true); }

std::string ReStrSignif(double x, uint8_t width, uint8_t signifDigits, uint8_t maxDecimals) {
  // The result lies between 0 and maxDecimals, so the cast loses nothing.
  return ReStr(x, width, static_cast<uint8_t>(SignifDecimals(x, signifDigits, maxDecimals, false)));
}

std::string ReStrCompact(double x, uint8_t decimals, bool blankZero) {
  std::string t = ReStr(x, 0, decimals, blankZero);
  auto isBlank = [](char c) { return c == ' '; };
  while (!t.empty() && isBlank(t.back())) t.pop_back();
  size_t first = 0;
  while (first < t.size() && isBlank(t[first])) ++first;
  t.erase(0, first);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    size_t j = 1;
    while (j < t.size() && isBlank(t[j])) ++j;
    t.erase(1, j - 1);
  }
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  // dec counts the decimals still present, so removal stops at the point: 1.50 becomes "1.5",
  // while 100 without decimals keeps its zeros.
  int dec = decimals;
  while (dec > 0 && !t.empty() && t.back() == '0') t.pop_back(), --dec;
  const char decCar = ThreadGlobalVars().DecCar;
  // Both marks are tested because ReStr writes DecCar only when DecCarW is set.
  if (dec == 0 && !t.empty() && (t.back() == '.' || t.back() == decCar)) t.pop_back();
  return t;
}

std::string DegStr(double angleRad, uint8_t width, uint8_t decimals) {
  return ReStr(angleRad / kRadPerDeg, width, decimals);
}

std::string DegStrCompact(double angleRad, uint8_t decimals) {
  return ReStrCompact(angleRad / kRadPerDeg, decimals);
}

std::string DegStrUnit(double angleRad, uint8_t width, uint8_t decimals) {
  return DegStr(angleRad, width, decimals) + " " + TUnits::UName(uiDeg);
}

// The powers of ten are exact (Power10), not exp(n ln 10) (Power): that one gives 100.00000000000004 for 10^2, and
// 100 with 3 significant digits would be shown with one decimal.
int SignifDecimals(double x, int signifDigits, int maxDecimals, bool wholeAsZero) {
  if (maxDecimals <= 0) return 0;
  if (wholeAsZero && std::fabs(x - std::trunc(x)) < kZeroTol) return 0;
  const double ax = std::fabs(x);
  // A value near zero has no leading digit to count from, so it gets the full number of decimals.
  if (ax <= kZeroTol) return maxDecimals;
  // Takes the largest n for which x still fits in signifDigits digits: for 12.34 with 3 digits, n
  // = 2 gives 10, too small, and n = 1 gives 100, so one decimal. The strict comparison gives 100
  // no decimals, since 10^2 is not above it.
  for (int n = maxDecimals; n >= 0; --n)
    if (Power10(signifDigits - n) > ax) return n;
  return 0;
}

double SignifScaleFactor(std::span<const double> values, int signifDigits) {
  return SignifScaleFactor(values, signifDigits, Log10, Power10);
}

double SignifScaleFactor(std::span<const double> values, int signifDigits, double (*log10Fn)(double),
                         double (*power10Fn)(double)) {
  if (values.empty()) return 100;
  // The largest magnitude sits at one end of the range, so the smallest and the largest value are
  // enough.
  const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
  const double m = std::max(std::fabs(*mn), std::fabs(*mx));
  return SignifScaleForMagnitude(m, signifDigits, log10Fn, power10Fn, log10Fn(3));
}

double SignifScaleForMagnitude(double m, int signifDigits, double (*log10Fn)(double), double (*power10Fn)(double),
                               double log3) {
  // The factor 0 stands for values that are all practically zero; a caller must not divide by it.
  if (m < kZeroTol) return 0;
  const double v = signifDigits - log10Fn(m);
  const double k = std::trunc(v);
  // The factor is a power of ten or three times one. For m = 20 and 3 digits, v = 1.699 and its
  // fraction 0.699 exceeds log10(3) = 0.477, so the factor is 30 and m scales to 600; for m = 50
  // the fraction is 0.301, so it is 10 and m scales to 500. log3 must match log10Fn.
  return v - k > log3 ? power10Fn(k + log3) : power10Fn(k);
}

std::string EnergyPowerStr(int kind, int scaleClass, double value, bool withValue, bool withUnit) {
  // Kind 0 gives just the unit, whatever the value and the two flags say.
  if (kind == 0) return TUnits::UName(uikW);
  // Done before the limits are compared. This tests kind modulo 100 but the unit row uses modulo
  // 10, so kind 13 takes the units of kind 3 without the division.
  if (kind % 100 == 3 || kind % 100 == 4) value /= 3600;
  double t0 = 0, t1 = 1, t2 = 3, t3 = 10;
  switch (scaleClass) {
    case 2: t0 = 0, t1 = 5, t2 = 30, t3 = 100; break;
    case 3: t0 = 0.04, t1 = 1, t2 = 3, t3 = 10; break;
    case 6: t0 = 0.04, t1 = 10, t2 = 30, t3 = 100; break;
    default: break;
  }
  double mult;
  int dec;
  // The first match wins, so the large limits go from high to low. With the default limits and
  // kind 2, 0.5 gives 500 in uiWp, 2.5 gives 2.50 in uikWp and 250000 gives 250.0 in uiMWp.
  // Negative values take the first branch whatever their size.
  if (value < t0) mult = 1000, dec = 1;
  else if (value < t1) mult = 1000, dec = 0;
  else if (value < t2) mult = 1, dec = 2;
  else if (value < t3) mult = 1, dec = 1;
  else if (value > 1000000) mult = 0.001, dec = 0;
  else if (value > 100000) mult = 0.001, dec = 1;
  else if (value > 10000) mult = 0.001, dec = 2;
  else mult = 1, dec = 0;
  const int scale = mult == 1000 ? 0 : (mult == 1 ? 1 : 2);
  // Units by kind (mod 10) and scale (multiplier 1000, 1, 0.001).
  static constexpr tUnitIdent kUnits[7][3] = {
      {uikW, uikW, uikW},    {uiW, uikW, uiMW},       {uiWp, uikWp, uiMWp},   {uikWh, uiMWh, uiGWh},
      {uikWh, uiMWh, uiGWh}, {uiW, uikWac, uiMWac},   {uikVA, uikVA, uiMVA},
  };
  const int k = kind % 10;
  // Kinds ending in 0, 7, 8 or 9 fall back on row 0.
  const int row = (k >= 1 && k <= 6) ? k : 0;
  std::string unit = TUnits::UName(kUnits[row][scale]);
  if (row == 4) unit += "/" + numreport::Text("Day_Short", "day");
  // This row has no unit below uikVA, so the factor 1000 is taken back.
  if (row == 6 && scale == 0) mult = 1;
  const std::string valueText = ReStr(value * mult, 0, static_cast<uint8_t>(dec));
  if (withValue && !withUnit) return valueText;
  if (withUnit && !withValue) return unit;
  // Also reached when both flags are false, which therefore gives value and unit like both true.
  return valueText + " " + unit;
}

// ---- Texts of arrays and lists ----

std::string IntArrayStr(std::span<const int32_t> values, uint8_t width) {
  std::string r;
  // No separator is added, so the width must provide the gap: 1 and 23 give "  1 23" in width 3
  // but "123" in width 0.
  for (int32_t v : values) r += IntStr(v, width);
  return r;
}

std::string IntListStr(const std::vector<int32_t>& values, uint8_t width) {
  if (values.empty()) return "List.count = 0";
  return IntArrayStr(values, width);
}

std::string SingleArrayStr(std::span<const float> values, int count, uint8_t width, uint8_t decimals,
                           char separ) {
  return RealSeqStr(values, count, width, decimals, separ);
}
std::string RealArrayStr(std::span<const double> values, int count, uint8_t width, uint8_t decimals, char separ) {
  return RealSeqStr(values, count, width, decimals, separ);
}
std::string RealOpenArrayStr(std::span<const double> values, int count, uint8_t width, uint8_t decimals,
                             char separ) {
  return RealSeqStr(values, count, width, decimals, separ);
}
std::string RealOpenArrayStr2(std::span<const double> values, int count, uint8_t width, uint8_t decimals,
                              char separ) {
  return RealSeqStr(values, count, width, decimals, separ);
}
std::string RealDynArrayStr(const std::vector<double>& values, int count, uint8_t width, uint8_t decimals,
                            char separ) {
  return RealSeqStr(std::span<const double>(values), count, width, decimals, separ);
}

std::string RealListStr(const std::vector<double>& values, uint8_t width, uint8_t decimals, int valuesPerLine,
                        char separ) {
  if (valuesPerLine < 1) valuesPerLine = 1;
  std::string r = IntStr(static_cast<int32_t>(values.size())) + " elements" + kLineBreak;
  for (size_t i = 0; i < values.size(); ++i) {
    r += ReStr(values[i], width, decimals);
    r += separ;
    // A last line that is full also ends with a break.
    if ((i + 1) % static_cast<size_t>(valuesPerLine) == 0) r += kLineBreak;
  }
  return r;
}

std::string StringsStr(const std::vector<std::string>& lines, int first, int count, int maxChars, bool numbered) {
  const int n = static_cast<int>(lines.size());
  std::string r = "Count=" + IntToText(n);
  if (n == 0) return r;
  // first counts from 1; below that the list starts at its first line, and past the end at its
  // last.
  const int start = std::clamp(first - 1, 0, n - 1);
  for (int i = start; i < first + count && i < n; ++i) {
    std::string line;
    if (numbered) line = IntToText(i + 1) + " ";
    line += lines[static_cast<size_t>(i)];
    // The limit counts bytes and includes the number in front; a negative maxChars turns it off.
    if (maxChars >= 0 && line.size() > static_cast<size_t>(maxChars)) line.resize(static_cast<size_t>(maxChars));
    r += kLineBreak;
    r += line;
  }
  return r;
}

// A negative count gives an empty list; the elements start at 0.0.
std::vector<double> NewRealList(int count) { return std::vector<double>(static_cast<size_t>(std::max(count, 0))); }

std::vector<int32_t> CopyIntArray(const std::vector<int32_t>& values) { return values; }

// ---- Debug texts of bytes ----

std::string CharDebugStr(char c, bool addComma, bool codesFrom128) {
  // Through unsigned char, so characters from 128 up do not turn into negative codes.
  const unsigned code = static_cast<unsigned char>(c);
  if (code >= 32 && code != 127 && (!codesFrom128 || code < 128)) return std::string(1, c);
  char buf[8];
  buf[0] = '#';
  // A tab gives "#9", or "#9," with the comma; a code has at most three digits, so buf is large
  // enough.
  char* end = std::to_chars(buf + 1, buf + 5, code).ptr;
  if (addComma) *end++ = ',';
  return std::string(buf, end);
}

std::string BytesDebugStr(int mode, int count, const void* buffer) {
  if (mode < 1 || mode > 4) return "Opt undefined";
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  // At most 1000 bytes are shown. The buffer must hold count bytes, as its size is not known here.
  count = std::clamp(count, 0, 1000);
  std::string r;
  for (int i = 0; i < count; ++i) {
    const unsigned b = bytes[i];
    switch (mode) {
      case 1:
      case 2:
        if (b <= 32) {
          r += '#';
          // Two digits are enough because b is at most 32; a space shows as "#32".
          r += static_cast<char>('0' + b / 10);
          r += static_cast<char>('0' + b % 10);
        } else {
          r += static_cast<char>(b);
        }
        if (mode == 2) r += ' ';
        break;
      case 3: r += std::to_string(b) + " "; break;
      case 4:
        r += kHexDigits[b >> 4];
        r += kHexDigits[b & 0xF];
        r += ' ';
        break;
    }
  }
  return r;
}

std::string BytesDebugLines(int mode, int count, int bytesPerLine, const void* buffer) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  if (bytesPerLine < 1) bytesPerLine = 1;
  std::string r;
  for (int pos = 0; pos < count; pos += bytesPerLine) {
    const int n = std::min(bytesPerLine, count - pos);
    // Positions count from 1. A mode outside 1..4 repeats "Opt undefined" on each line.
    r += "Car" + IntRight(pos + 1, 3) + ": " + BytesDebugStr(mode, n, bytes + pos) + kLineBreak;
  }
  if (!r.empty()) r.resize(r.size() - 2);
  return r;
}

std::string BytesDumpStr(const void* buffer, int count, uint32_t options) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::string r;
  for (int i = 0; i < count; ++i) {
    if (i % 16 == 0) {
      if (i > 0) r += kLineBreak;
      r += "Pos" + IntRight(i + 1, 3) + ": ";
    }
    const unsigned b = bytes[i];
    // Bit 2 (decimal) goes before bit 3 (hexadecimal); with neither, bytes show as characters, and
    // bit 1 then writes those from 128 up as codes. Bit 0 puts a space after each byte.
    if (options & 4) {
      r += std::to_string(b);
    } else if (options & 8) {
      r += kHexDigits[b >> 4];
      r += kHexDigits[b & 0xF];
    } else {
      r += CharDebugStr(static_cast<char>(b), false, (options & 2) != 0);
    }
    if (options & 1) r += ' ';
  }
  return r;
}

// Bytes appear in memory order, so on a little-endian machine the sign and exponent of x come
// last.
std::string RealBytesStr(double x) { return BytesDumpStr(&x, sizeof x, 1 | 8); }

// A std::string has no reference count and no length stored before its characters, as the texts this debug form
// was made for had: the header shows 1 (the one owner) and the length, then every byte of the text.
std::string StrHeaderDebugStr(const std::string& text) {
  std::string r = "rc[1] sz[" + std::to_string(text.size()) + "]";
  for (unsigned char c : text) {
    r += ' ';
    r += kHexDigits[c >> 4];
    r += kHexDigits[c & 0xF];
  }
  return r;
}

std::string BitsStr(const void* buffer, int bitCount) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::string r;
  int bitsDone = 0;
  for (int i = 0; i < 1000 && bitsDone < bitCount; ++i) {
    // Bits run from the lowest up within each byte, the opposite of BinStr: a byte of 5 gives " 1
    // 0 1 0 0 0 0 0". The output stops after 1000 bytes even if bitCount asks for more.
    for (int bit = 0; bit < 8 && bitsDone < bitCount; ++bit, ++bitsDone) r += ((bytes[i] >> bit) & 1) ? " 1" : " 0";
    r += "  ";
    if ((i + 1) % 4 == 0) r += kLineBreak;
  }
  return r;
}

}  // namespace tarvik
