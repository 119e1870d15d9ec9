/*
 * Turns a version number into dotted text and parses such text back, yielding nullopt for anything
 * malformed.
 */
#include "util/version_number.h"

#include <charconv>

namespace tarvik {

std::string VersionNumber::ToString() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Release);
}

std::optional<VersionNumber> ParseVersionNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // Parts left out stay 0, so "7.2" gives 7, 2, 0.
  int parts[3] = {0, 0, 0};
  int count = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (true) {
    if (count == 3) return std::nullopt;
    auto [next, ec] = std::from_chars(p, end, parts[count]);
    // Overflow of int also fails here, as does a trailing dot: after "7." p equals end and
    // from_chars finds no digits.
    if (ec != std::errc() || next == p || parts[count] < 0) return std::nullopt;
    ++count;
    p = next;
    if (p == end) break;
    if (*p != '.') return std::nullopt;
    ++p;
  }
  return VersionNumber{parts[0], parts[1], parts[2]};
}

}  // namespace tarvik
