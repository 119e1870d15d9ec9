/*
 * Holds the ground work of the 3D file readers: reading a file within a size limit, parsing
 * numbers, placing points by matrices and finding the line of an offset. File codes become a
 * TImportError through ImportFileFault, so that checking and reading word a fault alike. The
 * number functions return nothing instead of a partly read value, leaving each reader to choose
 * between a default and an error.
 */
#include "shading/import/import_common.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "util/core/texts.h"
#include "util/files/file_errors.h"
#include "util/files/read_limits.h"

namespace tarvik {

namespace {

// The shift by 20 divides by 1048576 and drops any part of a MiB.
std::string ImportLimitText() { return std::to_string(ImportFileLimitBytes() >> 20) + " MiB"; }

// The message of a refused file: what it is, and what is read.
std::string ImportFileFault(int16_t code) {
  if (code == kIOErrNotRegularFile)
    return "not a regular file (a device, a pipe or a folder): only a regular file of at most " + ImportLimitText() +
           " is read";
  if (code == kIOErrFileTooLarge)
    return "the file is larger than " + ImportLimitText() + ", the most a 3D file may hold";
  if (code == kIOErrFileNotFound) return "the file cannot be opened";
  return "the file cannot be read (" + FileErrorText(code) + ")";
}

}  // namespace

int64_t ImportFileLimitBytes() { return ReadLimitBytes(rlOther); }

bool CheckImportFile(const std::string& path, TImportError& error) {
  const int16_t code = CheckFileToRead(path, rlOther);
  if (code == 0) return true;
  error = {path, 0, ImportFileFault(code)};
  return false;
}

bool ReadImportFile(const std::string& path, std::string& text, TImportError& error) {
  const int16_t code = ReadWholeFileLimited(path, text, rlOther);
  if (code == 0) return true;
  error = {path, 0, ImportFileFault(code)};
  return false;
}

std::string TImportError::Text() const {
  if (Line > 0) return File + ":" + std::to_string(Line) + ": " + Message;
  return File + ": " + Message;
}

std::optional<double> ParseImportReal(std::string_view text) {
  // strtod follows the C locale of the process, which the program keeps at "C"; a decimal comma is made a point
  // so that files written by programs set to such locales read the same.
  if (text.empty() || text.size() > 64) return std::nullopt;
  // Room for the 64 characters allowed above and the terminating zero that strtod needs.
  char buf[72];
  size_t n = 0;
  for (char c : text) {
    // A comma is never a thousands mark: "1,5" is 1.5, while "1,234.5" becomes "1.234.5" and is
    // refused below.
    if (c == ',') c = '.';
    // Keeps out forms that strtod itself would accept, such as leading blanks, "0x10", "inf" and
    // "nan".
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return std::nullopt;
    buf[n++] = c;
  }
  buf[n] = '\0';
  char* end = nullptr;
  const double v = std::strtod(buf, &end);
  // The end test refuses leftovers such as "1e" or "1-2", the other a value too large for a
  // double, such as "1e999".
  if (end != buf + n || !std::isfinite(v)) return std::nullopt;
  return v;
}

TImportMatrix TImportMatrix::Translation(double x, double y, double z) {
  TImportMatrix r;
  r.m[3] = {x, y, z, 1.0};
  return r;
}

TImportMatrix TImportMatrix::Scale(double x, double y, double z) {
  TImportMatrix r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

TImportMatrix TImportMatrix::Rotation(double x, double y, double z, double angleDeg) {
  TImportMatrix r;
  const double len = std::sqrt(x * x + y * y + z * z);
  // Written this way round so that a NaN length is caught with the zero one; without a direction
  // the result is the identity.
  if (!(len > 0.0)) return r;
  x /= len;
  y /= len;
  z /= len;
  const double a = angleDeg * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  // Laid out for row vectors: 90 degrees about (0, 0, 1) take (1, 0, 0) to (0, 1, 0).
  r.m[0] = {t * x * x + c, t * x * y + z * s, t * x * z - y * s, 0.0};
  r.m[1] = {t * x * y - z * s, t * y * y + c, t * y * z + x * s, 0.0};
  r.m[2] = {t * x * z + y * s, t * y * z - x * s, t * z * z + c, 0.0};
  return r;
}

// The order matters: Translation(1, 0, 0) * Scale(2, 2, 2) takes the origin to (2, 0, 0), the
// reverse product to (1, 0, 0).
TImportMatrix operator*(const TImportMatrix& a, const TImportMatrix& b) {
  TImportMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

TPoint3D TImportMatrix::Apply(const TPoint3D& p) const {
  double o[3];
  // The fourth column is not used, so only matrices without perspective are applied correctly.
  for (int j = 0; j < 3; ++j) o[j] = p.X * m[0][j] + p.Y * m[1][j] + p.Z * m[2][j] + m[3][j];
  return {o[0], o[1], o[2]};
}

int LineOfOffset(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  // Counts the line ends before the offset; a line end at the offset itself still belongs to the
  // line it closes.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int SplitExponent(std::string_view aText, std::string& bMantissa, std::string& bExponent) {
  bMantissa = std::string(aText);
  bExponent = "0";
  // Runs from the last but one character down to the second, so both parts are non-empty; texts
  // under three characters skip it. "1.5e-3" gives "1.5" and "-3".
  for (size_t i = aText.size() >= 2 ? aText.size() - 2 : 0; i >= 1 && i + 1 < aText.size(); --i) {
    if (aText[i] == 'e' || aText[i] == 'E') {
      bMantissa = std::string(aText.substr(0, i));
      bExponent = std::string(aText.substr(i + 1));
      break;
    }
  }
  return !aText.empty() && aText.front() == '-' ? -1 : 1;
}

namespace {

// A whole number text, its sign allowed when aSigned; nothing for anything else or beyond the 64-bit range.
std::optional<int64_t> WholeNumber(std::string_view aText, bool aSigned) {
  // from_chars accepts a minus but no plus, so the plus is taken off first.
  if (aSigned && !aText.empty() && aText.front() == '+') aText.remove_prefix(1);
  if (aText.empty() || (!aSigned && aText.front() == '-')) return std::nullopt;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(aText.data(), aText.data() + aText.size(), v);
  if (ec != std::errc() || end != aText.data() + aText.size()) return std::nullopt;
  return v;
}

}  // namespace

// Adds whole part and fraction as separate integers. "-2.5e1" gives -2 x 10 = -20, then -1 x 5 x
// 10^(1-1) = -5, in all -25.
std::optional<double> ExactImportValue(std::string_view aText) {
  std::string mantissa, exponent;
  const int sign = SplitExponent(aText, mantissa, exponent);
  const std::optional<int64_t> e = WholeNumber(exponent, true);
  if (!e) return std::nullopt;
  const size_t dot = mantissa.find('.');
  const std::string_view m(mantissa);
  const std::optional<int64_t> whole = WholeNumber(m.substr(0, dot), true);
  if (!whole) return std::nullopt;
  double value = double(*whole) * std::pow(10.0, double(*e));
  if (dot == std::string::npos) return value;
  const std::string_view fraction = m.substr(dot + 1);
  // "1.2.3" is no number: refused rather than read as its integer part.
  if (fraction.find('.') != std::string_view::npos) return std::nullopt;
  const std::optional<int64_t> f = WholeNumber(fraction, false);
  if (!f) return std::nullopt;
  // The sign comes from the text, since the whole part of "-0.5" is 0 and has lost it.
  value += double(sign) * double(*f) * std::pow(10.0, double(*e) - double(fraction.size()));
  return value;
}

std::string ImportStageText(std::string_view aKey) { return T(aKey) + " ..."; }

}  // namespace tarvik
