#pragma once
// report: the PDF report of a calculation variant.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {
class TAgingTool;
}

namespace tarvik::cli {

struct TLoadedVariant;

// The loaded variant's PDF report, its results made in memory (its files stay as they are), with the ageing
// study's section when aAging holds results and the logo aLogo (already checked) on every page; the line
// "file;pages;outlines;E_Grid_kWh;E_Grid_text" on standard output when aPrintLine. 0, or 2 after one line on
// standard error prefixed by aCmd.
int WriteVariantReport(std::string_view aCmd, TLoadedVariant& aLoaded, const std::filesystem::path& aTarget,
                       const std::string& aLogo, const TAgingTool* aAging, bool aPrintLine);

// report PROJECT.PRJ [--variant N] [--simulate] [--logo PICTURE] --out FILE.pdf
int RunReport(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
