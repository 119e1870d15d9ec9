#pragma once
// Dotted version numbers ("7.4.12"), as carried by program builds and stored objects.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

struct VersionNumber {
  int Major = 0;
  int Minor = 0;
  int Release = 0;

  auto operator<=>(const VersionNumber&) const = default;
  std::string ToString() const;
};

// Parses "M", "M.m" or "M.m.r" (missing parts are 0); surrounding blanks are ignored.
// Returns nothing on any other text, including negative or overflowing numbers.
std::optional<VersionNumber> ParseVersionNumber(std::string_view text);

}  // namespace tarvik
