#pragma once
// Inverter commands of the command line.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// inverter FILE.OND --pin W [--v V]: the output power and the efficiency at an input power (and input voltage).
int RunInverter(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
