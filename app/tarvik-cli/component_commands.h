#pragma once
// Component commands of the command line: the one-diode model of a PV module file and its I-V curve.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// module FILE.PAN [--g G] [--t T] [--points N]
int RunModule(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
