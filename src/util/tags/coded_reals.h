#pragma once
// The coded form of real arrays in tagged files: a header of numbers, then every value as the signed base-62 code of
// round(value x scale), written one after the other without separator («+3+30000+mO+1wy-OC»). A long array goes on
// over continuation lines: the line ends with "+contd+" and the next holds the following codes. Both real-array tag
// kinds write and read this form through these routines; they differ only in their header.
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// Written at the end of a line that the next continues; read back as the token "+contd".
inline constexpr std::string_view kCodedContinuation = "+contd+";

// The signed tokens of one line of the coded form: each starts at '+' or '-' and runs to the next sign; characters
// before the first sign are skipped. A lone sign (followed at once by another sign or the end of the line) carries
// no digit and is no value: it is dropped, whether a continuation left it or the sign was doubled. Continued is true
// when the line ends with the continuation token, which is not among the tokens.
struct TCodedLine {
  std::vector<std::string_view> Tokens;
  bool Continued = false;
};
void SplitCodedLine(std::string_view line, TCodedLine& out);

// The code of one value at a scale, and back (0 for a scale of 0, which no file can divide by).
std::string CodeOfValue(double value, double scale);
double ValueOfCode(std::string_view code, double scale);

}  // namespace tarvik
