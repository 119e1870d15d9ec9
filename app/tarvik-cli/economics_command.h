#pragma once
// economics: simulates a calculation variant (nothing saved) and prints its economic evaluation.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// economics PROJECT.PRJ [--variant N]
int RunEconomics(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
