#include "cli_format.h"

#include <iostream>

namespace tarvik::cli {

int FailCommand(std::string_view cmd, const std::string& error) {
  std::cerr << cmd << ": " << error << " (see tarvik-cli --help)\n";
  return 2;
}

std::optional<double> ParseRealArg(std::string_view s) {
  double v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string FixedStr(double v, int decimals) {
  char buf[64];
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buf, p) : std::string("NaN");
}

}  // namespace tarvik::cli
