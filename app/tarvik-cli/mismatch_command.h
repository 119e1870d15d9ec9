#pragma once
// mismatch: the string mismatch study of one sub-array of a variant: the wires and mismatch loss of each inverter
// input, or the loss of a specified spread of string voltages.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// mismatch PROJECT.PRJ [--variant N] [--subarray K] [--glob W_M2]
//   [--distrib gauss|square --strings N --width PCT [--sigma S]]
int RunMismatch(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
