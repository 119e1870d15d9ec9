#pragma once
// The command line's meteo import: an outside meteo file into a site file and one .MET file per year.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// meteo-import FILE [--format auto|tmy2|tmy3|epw|pvgis|nsrdb|sam|solargis|vaisala|solaranywhere|meteonorm|standard]
//               [--tz HOURS] [--name TARGET] --out-dir DIR
int RunMeteoImport(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
