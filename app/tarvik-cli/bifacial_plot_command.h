#pragma once
// plot bifacial: the bifacial model of a variant drawn as its rows' cross-section or as a clear day on the ground.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// args[0] is "bifacial". Exit code: 0 written, 2 bad input or no bifacial model.
int RunPlotBifacial(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
