#pragma once
// ageing: the yearly simulations of a variant over its years of operation, its PV array aged year by year.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// ageing PROJECT.PRJ [--variant N] [--years 25] [--gap 1] [--threads N]
int RunAgeing(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
