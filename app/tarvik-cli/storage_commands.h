#pragma once
// The storage commands: a battery's capacities, voltages, SOC of a voltage, self-discharge and energy; a charge
// controller's thresholds in volts and as states of charge for a battery.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// battery FILE.BTR [--soc S] [--i A] [--t C] [--v V]
int RunBattery(const std::vector<std::string_view>& args);
// controller FILE.RLT --battery FILE.BTR [--t C]
int RunController(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
