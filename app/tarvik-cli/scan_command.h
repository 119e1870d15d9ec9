#pragma once
// scan: an optimisation scan of a variant's geometric parameters, one simulation per combination of values.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// scan PROJECT.PRJ [--variant N] --param NAME=FROM:TO:STEP [--param ...] [--threads N]
int RunScan(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
