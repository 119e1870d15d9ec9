#pragma once
#include <string_view>
#include <vector>

namespace tarvik::cli {

// tarvik-cli pump FILE.PMP --head H [--power P]: the operating point at a head (m of water) and an electrical power
// (W), or, without --power, the flow against power from the threshold to the maximum.
int RunPump(const std::vector<std::string_view>& args);
// tarvik-cli needs FILE.LOD [--hourly]: monthly energies, powers, night share and hours of a user needs file.
int RunNeeds(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
