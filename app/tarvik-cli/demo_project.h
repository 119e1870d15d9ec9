#pragma once
// The demo's project section: the bundled demo project (DataRO/Demo/Projects) read back and summed up.
#include <filesystem>

namespace tarvik::cli {

// Prints the project's summary as "item;value" lines; returns 0, or 1 when the project cannot be read.
int PrintDemoProject(const std::filesystem::path& dataRO);

}  // namespace tarvik::cli
