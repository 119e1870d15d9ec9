#pragma once
// The demo's off-grid section: the stand-alone and the pumping demo projects (DataRO/Demo/Projects) simulated
// over the typical year, each with its yearly balance and loss tree.
#include <filesystem>

namespace tarvik::cli {

// Returns 0, or the simulate command's code of the first project that fails.
int SimulateOffGridDemos(const std::filesystem::path& dataRO);

}  // namespace tarvik::cli
