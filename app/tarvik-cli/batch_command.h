#pragma once
// batch: runs the batch of a calculation variant from its parameter file and writes the results file.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// batch PROJECT.PRJ [--variant N] [--params FILE] [--threads N]
int RunBatch(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
