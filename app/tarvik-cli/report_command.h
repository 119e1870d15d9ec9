#pragma once
// report: the PDF report of a calculation variant.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// report PROJECT.PRJ [--variant N] [--simulate] --out FILE.pdf
int RunReport(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
