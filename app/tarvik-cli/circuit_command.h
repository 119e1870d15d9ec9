#pragma once
// circuit: the system circuit of a variant's PV array (built when the variant holds none), as a table of its
// nodes, and its single-line diagram as a picture.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// circuit PROJECT.PRJ [--variant N] [--out FILE.svg|.png|.pdf]
int RunCircuit(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
