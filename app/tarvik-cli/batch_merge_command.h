#pragma once
// batch-merge: the results files of slices of one batch merged into the file a single run would have written.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// batch-merge --out FILE RESULTS...
int RunBatchMerge(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
