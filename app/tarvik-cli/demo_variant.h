#pragma once
// The demo's variant section: the demo project's first variant loaded with its PV array (the demo module and
// inverter installed into the workspace's component folders first), its input checks run, and one status per input
// area printed.
#include <filesystem>

namespace tarvik::cli {

// Prints "area;status;message" lines; returns 0, or 1 when the variant cannot be loaded. The component folders are
// those of the workspace data folder aWorkspace.
int PrintDemoVariantStatus(const std::filesystem::path& dataRO, const std::filesystem::path& aWorkspace);

}  // namespace tarvik::cli
