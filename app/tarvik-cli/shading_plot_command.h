#pragma once
// plot shading: a variant's near-shading scene drawn as one shading factor table or as the shading loss of a day.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// args[0] is "shading". Exit code: 0 written, 2 bad input, no scene or tables that cannot be computed.
int RunPlotShading(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
