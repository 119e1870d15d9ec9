#pragma once
// Meteo commands of the command line: a synthetic hourly year for a site, and the quality check of a meteo file.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// meteo-gen --site FILE.SIT [--year Y] [--seed N] --out FILE.MET
int RunMeteoGen(const std::vector<std::string_view>& args);
// meteo-check FILE.MET
int RunMeteoCheck(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
