#pragma once
// The module-shade command: a module's (or a string's) current-voltage curve with shaded cells and its figures.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// module-shade FILE.PAN [--g 1000] [--t 25] --shade SUB:CELLS:FRACTION[,...] [--points 60] [--string N]
int RunModuleShade(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
