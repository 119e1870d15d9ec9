#pragma once
// The demo's component section: the bundled demo PV modules and inverters with what their models give.
#include <filesystem>

namespace tarvik::cli {

// Prints the modules of DataRO/Demo/PVModules and the inverters of DataRO/Demo/Inverters as CSV tables; returns
// 0, or 1 when a bundled file cannot be read.
int PrintDemoComponents(const std::filesystem::path& dataRO);

}  // namespace tarvik::cli
