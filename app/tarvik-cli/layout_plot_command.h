#pragma once
// plot layout: a variant's module layout drawn as the plan of one orientation.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// args[0] is "layout". Exit code: 0 written, 2 bad input or a variant without a module layout.
int RunPlotLayout(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
