#pragma once
// array: the PV array of a calculation variant without a simulation: sizing, checks, nominal and clear-sky values
// of each sub-array.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// array PROJECT.PRJ [--variant N]
int RunArray(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
