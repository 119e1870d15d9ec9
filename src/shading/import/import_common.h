#pragma once
// What every 3D file reader of the import shares: the error it returns (naming the file and the line), the progress
// callback through which a worker reports and learns of an abort, number texts read without the user's locale, and
// the 4 x 4 matrices of model transforms.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/points.h"

namespace tarvik {

// A failed import: nothing of the file is kept. Line 0 when the fault has no line (a file that cannot be opened).
struct TImportError {
  std::string File;
  int Line = 0;
  std::string Message;
  // "FILE:LINE: MESSAGE", or "FILE: MESSAGE" without a line.
  std::string Text() const;
};

// Called now and then with the fraction done (0 to 1) and the text of the stage, translated (a stage may carry its
// counts); true asks the reader to stop.
using TImportProgress = std::function<bool(double fraction, const std::string& stage)>;
// The text of a stage: its key's translated text and " ...".
std::string ImportStageText(std::string_view aKey);

// Whether a 3D file may be read: a regular file (a link to one counts) of at most ImportFileLimitBytes. False, with
// the error naming the file and the limit, for a device, a pipe or a folder (which would block, or never end) and
// for a larger file; a file that does not exist passes (its open reports it).
bool CheckImportFile(const std::string& path, TImportError& error);
// The whole text of a 3D file that CheckImportFile accepts, never more than the limit.
bool ReadImportFile(const std::string& path, std::string& text, TImportError& error);
// The most a 3D file may hold, in bytes (that of the files of no other kind).
int64_t ImportFileLimitBytes();

// The sign of a number text (-1 when it begins with "-", else 1) and its mantissa and exponent texts: cut at the
// last "e" or "E" that is neither the first nor the last character; exponent "0" without one.
int SplitExponent(std::string_view aText, std::string& bMantissa, std::string& bExponent);
// A number text evaluated from its whole pieces, so that 2600000.123 is 2600000 + 123 x 10^-3 with no
// single-precision loss: integer part x 10^e plus sign x fraction digits x 10^(e - digits). Nothing for an empty
// integer part, a piece that is no whole number or lies beyond the 64-bit range, or more than one ".".
std::optional<double> ExactImportValue(std::string_view aText);

// A real number written with "." or "," as its decimal mark, an optional sign and exponent; nothing for any other
// text (empty, trailing characters, not finite). Correctly rounded, whatever the locale.
std::optional<double> ParseImportReal(std::string_view text);

// Row-vector convention: a point p becomes p x M, the translation is the fourth row.
struct TImportMatrix {
  std::array<std::array<double, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  static TImportMatrix Translation(double x, double y, double z);
  static TImportMatrix Scale(double x, double y, double z);
  // Turn by angleDeg degrees about the axis (x, y, z), counter-clockwise seen from the axis' tip.
  static TImportMatrix Rotation(double x, double y, double z, double angleDeg);
  // The ordinary product a x b: a point goes through a first, then b.
  friend TImportMatrix operator*(const TImportMatrix& a, const TImportMatrix& b);
  TPoint3D Apply(const TPoint3D& p) const;
};

// Line (from 1) of a byte offset in a text.
int LineOfOffset(std::string_view text, size_t offset);

}  // namespace tarvik
