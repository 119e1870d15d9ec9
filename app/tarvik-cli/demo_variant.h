#pragma once
// The demo's variant section: the demo project's first variant loaded with its PV array (the demo module and
// inverter installed into the workspace's component folders first), its input checks run, and one status per input
// area printed.
#include <filesystem>

namespace tarvik::cli {

// Prints "area;status;message" lines; returns 0, or 1 when the variant cannot be loaded.
int PrintDemoVariantStatus(const std::filesystem::path& dataRO);

}  // namespace tarvik::cli
