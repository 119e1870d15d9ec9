#pragma once
// array: the PV array of a calculation variant without a simulation: sizing, checks, nominal and clear-sky values
// of each sub-array.
#include <string_view>
#include <vector>

namespace tarvik {
class TProjet;
}

namespace tarvik::cli {

// The project's meteo read when it has hours (beside the project when the project's own reading did not find it),
// for the irradiance histograms; false without.
bool EnsureProjectMeteo(TProjet& aProject);

// array PROJECT.PRJ [--variant N]
int RunArray(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
