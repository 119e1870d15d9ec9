#pragma once
// The iam command: the yearly cost of an incidence angle modifier on a plane of a meteo year, for the IAM given
// (or a module's) and five reference laws.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// iam FILE.MET --tilt DEG --azimuth DEG [--iam FILE.IAM | --module FILE.PAN] [--b0 B1,B2]
int RunIAM(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
