#pragma once
// tarvik-cli plot: pictures of a module's I-V curves, an inverter's efficiency and a meteo variable.
#include <filesystem>
#include <string_view>
#include <vector>

namespace tarvik::cli {

int RunPlot(const std::vector<std::string_view>& args);

// The demo's pictures written into the folder; their paths are printed.
int WriteDemoPlots(const std::filesystem::path& dataRO, const std::filesystem::path& metFile,
                   const std::filesystem::path& outDir);

}  // namespace tarvik::cli
