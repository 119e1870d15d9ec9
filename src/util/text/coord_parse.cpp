/*
 * Reads latitude and longitude out of free text, splits angles in radians into degrees, minutes
 * and seconds and joins them again, and cuts values out of header lines. ValCoordinates first
 * removes known markers, then tries four regular expressions in a fixed order. The first that
 * matches decides the result, either through the degree-minute-second helpers or as decimal text
 * taken over as written. Coordinates stay text throughout, so the degrees keep the digits that
 * were typed. The angle functions share one convention: the sign is carried by the first non-zero
 * part.
 */
#include "util/text/coord_parse.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/regex.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Shared pieces of the decimal-degree patterns.
constexpr std::string_view kSeparPiece = R"((?:[ ,;:°\(\)]+|(?:\w+\b)|(?:[[:alpha:]]+\b\.)))";
// These lookbehinds keep a number from starting inside a longer one: neither the 45 of "145" nor
// the 5 of "12.5" is a starting point. They stand before the optional sign, so a sign directly
// after a digit is not taken either.
constexpr std::string_view kNotAfterPoint = R"((?<!\.))";
constexpr std::string_view kNotAfterDigit = R"((?<!\d))";
constexpr std::string_view kNotAfterLetter = R"((?<![[:alpha:]]))";

// Hemisphere letters before dotted degree.minute.second values: "N45.30.00 E006.15.00".
constexpr std::string_view kDottedDMSPattern =
    R"((?:[ ,;]*)([NS])((?:[0-8]?[0-9](\.[0-5]\d){2})|(?:90(\.00){2}))(?:[ ,;]*)([EW])((?:([0]?\d?\d|1[0-7]\d)(\.[0-5]\d){2})|(?:180(\.00){2}))(?:[ ,;]*))";

// Degrees, minutes and seconds with symbols, a hemisphere letter after each coordinate: 45°30'15"N, 6°7'30"E.
constexpr std::string_view kSymbolDMSPattern =
    R"([ ]*(0?[0-8]?\d)(?:°|[ ]){1,2}([0-5]?\d)(?:'|[ ]){1,2}([0-5]?\d(?:\.\d{1,6})?)(?:"|[ ]){0,2}([NnSs]))"
    R"([ ]*[,;]?[ ]*(0?(?:1\d\d|\d{1,2}))(?:°|[ ]){1,2}([0-5]?\d)(?:'|[ ]){1,2}([0-5]?\d(?:\.\d{1,6})?)(?:"|[ ]){0,2})"
    R"(([EeOoWw])[ ]*)";

// Each coordinate has two alternatives. The first accepts whole numbers but not directly after a
// letter; the second may follow a letter but needs decimals. So "N45.5 6.1" gives 45.5 and 6.1,
// while the 45 of "N45" is not taken for a latitude. Group 1 is the latitude and group 2 the
// longitude.
std::string DecimalAnywherePattern() {
  std::string p;
  p += "((?:";
  p += kNotAfterLetter;
  p += kNotAfterPoint;
  p += kNotAfterDigit;
  p += R"([-+]?(?:(?:90(?:\.0+)?)|(?:[0-8]?\d(?:\.\d+)?)))|)";
  p += "(?:";
  p += kNotAfterPoint;
  p += kNotAfterDigit;
  p += R"([-+]?(?:(?:90\.0+)|(?:[0-8]?\d\.\d+))))";
  p += kSeparPiece;
  p += "+";
  p += "((?:";
  p += kNotAfterLetter;
  p += kNotAfterPoint;
  p += kNotAfterDigit;
  p += R"([-+]?(?:(?:180(?:\.0+)?)|(?:(?:(?:1[0-7]\d)|(?:[0-9]?\d))(?:\.\d+)?)))|)";
  p += "(?:";
  p += kNotAfterPoint;
  p += kNotAfterDigit;
  p += R"([-+]?(?:(?:180\.0+)|(?:(?:(?:1[0-7]\d)|(?:[0-9]?\d))\.\d+))))";
  return p;
}

// Anchored at both ends: coordinates and separators must account for the whole text, where the
// pattern above may match in the middle of it. The group numbers are the same, so ValCoordinates
// handles both in one loop.
std::string DecimalOnlyPattern() {
  std::string p = "^";
  p += kSeparPiece;
  p += "*";
  p += kNotAfterPoint;
  p += kNotAfterDigit;
  p += R"(([-+]?(?:(?:90(?:\.0+)?)|(?:[1-8]\d(?:\.\d+)?)|(?:\d(?:\.\d+)?))))";
  p += kSeparPiece;
  p += "+";
  p += kNotAfterPoint;
  p += kNotAfterDigit;
  p += R"((?:[ ]?([-+]?(?:(?:180(?:\.0+)?)|(?:(?:1[0-7]\d(?:\.\d+)?)|(?:[1-9]\d(?:\.\d+)?)|(?:\d(?:\.\d+)?)))))+)";
  p += kSeparPiece;
  p += "*";
  p += "$";
  return p;
}

// The four patterns, compiled once; the compiled code is shared read-only by every thread.
const TRegex& CoordPattern(int n) {
  // The order is the order of trial in ValCoordinates, which also relies on the group numbers of
  // each pattern; change them together.
  static const TRegex patterns[4] = {TRegex(kDottedDMSPattern), TRegex(kSymbolDMSPattern),
                                     TRegex(DecimalAnywherePattern()), TRegex(DecimalOnlyPattern())};
  // n counts from 1 and must be 1 to 4; it is not checked here.
  return patterns[n - 1];
}

// The whole text must be a number: "15x" fails because reading stops before the end. from_chars
// ignores the locale and accepts neither a leading blank nor a plus sign.
bool ReadsAsNumber(std::string_view s, double& value) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, value);
  return r.ec == std::errc() && r.ptr == end;
}

// "deg", minutes and seconds to "deg.ffff" (fraction of a degree in exactly four decimals), signed when negative.
bool DMSText(std::string_view degrees, std::string_view minutes, std::string_view seconds, bool negative,
             std::string& out) {
  double m = 0, s = 0;
  // Leaves before out is touched, so a failed coordinate keeps the caller's earlier text.
  if (!ReadsAsNumber(minutes, m) || !ReadsAsNumber(seconds, s)) return false;
  // Written with the point whatever the process's number locale (a program that takes the user's, a library
  // caller): the text is a coordinate to read back, not a number shown to the user.
  char buf[32];
  // For 30 minutes 15 seconds this is (1800 + 15) / 3600, written "0.5042"; with degrees "45" the
  // result is "45.5042".
  const auto written = std::to_chars(buf, buf + sizeof(buf), (60.0 * m + s) / 3600.0, std::chars_format::fixed, 4);
  const std::string_view fraction(buf, static_cast<size_t>(written.ptr - buf));
  const size_t point = fraction.find('.');
  // The sign is put on as text, so it survives zero degrees: 0°30'0" south becomes "-0.5000".
  std::string r = negative ? "-" : "";
  r += degrees;
  r += '.';
  r += fraction.substr(point + 1);
  out = std::move(r);
  return true;
}

// "45.30.15" split at its points.
bool DottedDMSText(std::string_view value, bool negative, std::string& out) {
  const size_t p1 = value.find('.');
  if (p1 == std::string_view::npos) return false;
  const size_t p2 = value.find('.', p1 + 1);
  if (p2 == std::string_view::npos) return false;
  return DMSText(value.substr(0, p1), value.substr(p1 + 1, p2 - p1 - 1), value.substr(p2 + 1), negative, out);
}

// The minus sign stays: "+45.5" becomes "45.5", "-6.1" is unchanged.
std::string WithoutPlus(std::string_view s) {
  std::string r(s);
  std::erase(r, '+');
  return r;
}

// 0-based position of the keyword in the text, ASCII case ignored.
size_t FindNoCase(std::string_view text, std::string_view keyword) {
  // An empty keyword counts as found at the start.
  if (keyword.empty()) return 0;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  // Written as a sum because the sizes are unsigned: text.size() - keyword.size() would wrap round
  // for a keyword longer than the text.
  for (size_t i = 0; i + keyword.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < keyword.size() && lower(text[i + k]) == lower(keyword[k])) ++k;
    if (k == keyword.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

tErrorRec ValCoordinates(std::string_view text, std::string& latitude, std::string& longitude) {
  tErrorRec rec;
  std::string s = TrimSpaces(text);
  // No separator of the fourth pattern begins with a point, so a remaining ".csv" would keep it
  // from reaching the end of the text.
  for (std::string_view part : {"(deg.)", ".csv", ".hor", ".txt"}) s = ReplaceAll(s, part, "");
  // An underscore is a word character to the patterns: in "45.5_6.1" it would cling to the 6 and
  // not act as a separator.
  std::replace(s.begin(), s.end(), '_', ' ');

  // Once a pattern matches, the later ones are not tried, even when a conversion fails. The two
  // coordinates are converted independently, so one may be set while the other is reported as an
  // error.
  if (const TRegexMatch m = CoordPattern(1).Match(s, 0, reNotEmpty)) {
    if (!DottedDMSText(m.Group(2), m.Group(1) == "S", latitude)) rec.ErrCode = efGEN_InvalidNumberFormat;
    // Groups 3 and 4 are the repeated minute and second pieces of the latitude, hence the jump to
    // 5 and 6.
    if (!DottedDMSText(m.Group(6), m.Group(5) == "W", longitude)) rec.ErrCode = efGEN_InvalidNumberFormat;
    return rec;
  }
  if (const TRegexMatch m = CoordPattern(2).Match(s, 0, reNotEmpty)) {
    const std::string_view latLetter = m.Group(4), lonLetter = m.Group(8);
    const bool south = latLetter == "S" || latLetter == "s";
    // The letter O counts as west like W: 6°7'30"O gives "-6.1250".
    const bool west = lonLetter == "W" || lonLetter == "w" || lonLetter == "O" || lonLetter == "o";
    if (!DMSText(m.Group(1), m.Group(2), m.Group(3), south, latitude)) rec.ErrCode = efGEN_InvalidNumberFormat;
    if (!DMSText(m.Group(5), m.Group(6), m.Group(7), west, longitude)) rec.ErrCode = efGEN_InvalidNumberFormat;
    return rec;
  }
  // Decimal values are not recomputed; the sign and the decimals are those of the text.
  for (int n = 3; n <= 4; ++n) {
    if (const TRegexMatch m = CoordPattern(n).Match(s, 0, reNotEmpty)) {
      latitude = WithoutPlus(m.Group(1));
      longitude = WithoutPlus(m.Group(2));
      return rec;
    }
  }
  rec.ErrCode = efGEN_InvalidNumberFormat;
  return rec;
}

int AngleDegPart(double angleRad) {
  // The 1e-9 radian (about 0.0002 seconds of arc) keeps an angle that rounding left just under a
  // whole degree from losing that degree when truncated.
  const double d = std::trunc((std::fabs(angleRad) + 1e-9) / kRadPerDeg);
  // Written as a negated comparison so that NaN, for which it is false, also gives 0 and never
  // reaches the cast.
  if (!(d <= static_cast<double>(std::numeric_limits<int32_t>::max()))) return 0;
  const int deg = static_cast<int>(d);
  return angleRad < 0 ? -deg : deg;
}

int AngleMinPart(double angleRad, bool nearest) {
  const double d = (std::fabs(angleRad) + 1e-9) / kRadPerDeg;
  if (!std::isfinite(d)) return 0;
  const double m = (d - std::floor(d)) * 60.0;
  int minutes = static_cast<int>(nearest ? std::nearbyint(m) : std::trunc(m));
  // An integer degree part of 0 cannot show a sign, so the minutes take it: -0.5 degrees gives 0
  // and -30, but -12.5 degrees gives -12 and 30.
  if (angleRad < 0 && AngleDegPart(angleRad) == 0) minutes = -minutes;
  return minutes;
}

int AngleSecPart(double angleRad, bool nearest) {
  const double d = (std::fabs(angleRad) + 1e-9) / kRadPerDeg;
  if (!std::isfinite(d)) return 0;
  const double m = (d - std::floor(d)) * 60.0;
  const double sec = (m - std::floor(m)) * 60.0;
  int seconds = static_cast<int>(nearest ? std::nearbyint(sec) : std::trunc(sec));
  // The seconds take the sign when degrees and minutes are both 0: -20 seconds of arc gives 0, 0,
  // -20.
  if (angleRad < 0 && AngleDegPart(angleRad) == 0 && AngleMinPart(angleRad, nearest) == 0) seconds = -seconds;
  return seconds;
}

double DMSToRad(int degrees, int minutes, int seconds) {
  // Magnitudes are added first and the sign applied once, so (-12, 30, 0) is -12.5 degrees and not
  // -11.5. Converting to double before abs also covers the smallest int, whose magnitude does not
  // fit an int.
  const double v = (std::abs(static_cast<double>(degrees)) + std::abs(static_cast<double>(minutes)) / 60.0 +
                    std::abs(static_cast<double>(seconds)) / 3600.0) *
                   kRadPerDeg;
  const bool negative = degrees < 0 || (degrees == 0 && minutes < 0) || (degrees == 0 && minutes == 0 && seconds < 0);
  return negative ? -v : v;
}

double ValRAfterKey(std::string_view text, std::string_view keyword, int n) {
  const std::string t = UpperCaseStr(text);
  const std::string k = UpperCaseStr(keyword);
  const size_t p = t.find(k);
  if (p == std::string::npos) return -9999.0;
  // Skips the keyword and one character, such as "=" in "LAT=45.5". The limit matters when the
  // keyword ends the text: substr throws beyond the size but gives an empty text at it.
  const size_t from = std::min(t.size(), p + k.size() + 1);
  return ValRLinStr(std::string_view(t).substr(from), n);
}

// The result is cut from the original text, so its case is kept. With "Site name: A1;x", keyword
// "site", separator ":" and stop ";", the rest is "name: A1;x" and the result " A1", leading blank
// included.
std::string StrAfterKey(std::string_view text, std::string_view keyword, char separator, std::string_view stopChars) {
  const size_t p = FindNoCase(text, keyword);
  if (p == std::string_view::npos) return {};
  std::string_view rest = text.substr(std::min(text.size(), p + keyword.size() + 1));
  const size_t sp = rest.find(separator);
  // Without a separator the rest is used from its start.
  if (sp != std::string_view::npos) rest = rest.substr(sp + 1);
  const size_t stop = rest.find_first_of(stopChars);
  return std::string(rest.substr(0, stop));
}

}  // namespace tarvik
