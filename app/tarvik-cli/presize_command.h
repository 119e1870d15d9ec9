#pragma once
// presize: the quick pre-sizing of a system from a site's monthly values.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// presize grid|standalone|pumping --site FILE.SIT --tilt DEG --azimuth DEG ...
int RunPresize(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
