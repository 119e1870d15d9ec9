/*
 * Turns free-form version text into the four numbers of a TVersion and renders them back as text.
 * Parse first filters the text down to digits and points, then tries the two compact forms, and
 * splits at the points only when neither fits. Both ToString overloads only read the fields.
 */
#include "util/core/version_number.h"

#include <charconv>

namespace tarvik {

namespace {

// A whole, non-negative decimal number that fits an int; nothing else (an empty part included).
bool WholeNumber(std::string_view part, int& value) {
  if (part.empty()) return false;
  int v = 0;
  auto [next, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
  // Requiring next to reach the end refuses a part that is a number only at its start. A number
  // too large for an int sets ec, so value is left untouched.
  if (ec != std::errc() || next != part.data() + part.size()) return false;
  value = v;
  return true;
}

bool IsVersionDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void TVersion::Parse(std::string_view text) {
  *this = TVersion();
  // Keep only digits and points (trimming is implied: blanks are dropped with everything else).
  char buf[64];
  size_t n = 0;
  std::string kept;  // used only for unusually long texts
  for (char c : text) {
    if (!IsVersionDigit(c) && c != '.') continue;
    if (n < sizeof buf) {
      buf[n++] = c;
    } else {
      if (kept.empty()) kept.assign(buf, n);
      kept.push_back(c);
    }
  }
  std::string_view s = kept.empty() ? std::string_view(buf, n) : std::string_view(kept);

  // "3.41" gives 3, 4, 1, whereas "3.4" and "10.2" fit neither compact form and are split into 3,
  // 4, 0 and 10, 2, 0.
  if (s.size() == 4 && IsVersionDigit(s[0]) && s[1] == '.' && IsVersionDigit(s[2]) && IsVersionDigit(s[3])) {
    Major = s[0] - '0';
    Minor = s[2] - '0';
    Release = s[3] - '0';
    return;
  }
  if (s.size() == 3 && IsVersionDigit(s[0]) && IsVersionDigit(s[1]) && IsVersionDigit(s[2])) {
    Major = s[0] - '0';
    Minor = s[1] - '0';
    Release = s[2] - '0';
    return;
  }
  if (s.empty()) return;

  std::string_view parts[5];
  size_t count = 0;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    std::string_view part = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (count < 5) parts[count] = part;
    // Counting goes on past the array so that the test for exactly four parts holds: "1.2.3.4.5"
    // leaves Build at 0.
    ++count;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  int* fields[3] = {&Major, &Minor, &Release};
  for (size_t i = 0; i < 3 && i < count; ++i) WholeNumber(parts[i], *fields[i]);
  if (count == 4) WholeNumber(parts[3], Build);
}

std::string TVersion::ToString(bool minorOnly) const {
  std::string s = std::to_string(Major) + "." + std::to_string(Minor);
  if (!minorOnly) {
    s += '.';
    s += std::to_string(Release);
  }
  return s;
}

std::string TVersion::ToString(int parts) const {
  if (parts < 1) parts = 1;
  std::string s = std::to_string(Major);
  const int fields[3] = {Minor, Release, Build};
  for (int i = 0; i < 3 && i + 1 < parts; ++i) {
    s += '.';
    s += std::to_string(fields[i]);
  }
  return s;
}

}  // namespace tarvik
