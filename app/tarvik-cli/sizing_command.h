#pragma once
// sizing: the counts the grid system dialog proposes for each sub-array of a variant (modules or optimizers in
// series, strings, inverters or MPPT inputs) with the PV power and module area of that layout. The project and
// its variant are only read.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// sizing PROJECT.PRJ [--variant N]
int RunSizing(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
