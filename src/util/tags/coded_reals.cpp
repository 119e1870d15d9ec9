#include "util/tags/coded_reals.h"

#include <cmath>

#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

void SplitCodedLine(std::string_view line, TCodedLine& out) {
  out.Tokens.clear();
  out.Continued = false;
  const auto isSign = [](char c) { return c == '+' || c == '-'; };
  size_t i = 0;
  while (i < line.size() && !isSign(line[i])) ++i;
  while (i < line.size()) {
    size_t j = i + 1;
    while (j < line.size() && !isSign(line[j])) ++j;
    if (j > i + 1) out.Tokens.push_back(line.substr(i, j - i));
    i = j;
  }
  if (!out.Tokens.empty() && out.Tokens.back() == kCodedContinuation.substr(0, kCodedContinuation.size() - 1)) {
    out.Tokens.pop_back();
    out.Continued = true;
  }
}

std::string CodeOfValue(double value, double scale) { return IntToBase62(Round32(value * scale)); }

double ValueOfCode(std::string_view code, double scale) {
  return std::fabs(scale) < 1e-9 ? 0.0 : Base62ToInt(code) / scale;
}

}  // namespace tarvik
