#pragma once
// Solar computations of the command line: sun positions over a period and transposition of measured irradiance.
#include <string_view>
#include <vector>

namespace tarvik::cli {

int RunSun(const std::vector<std::string_view>& args);
int RunTranspose(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
