#pragma once
// Orientation of collector planes over a period: fixed planes, sheds and trackers with their limits and
// backtracking, and the sheds' limit profile angle.
#include <string_view>
#include <vector>

namespace tarvik::cli {

int RunTrack(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
