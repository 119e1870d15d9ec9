#pragma once
// The pictures of a simulated variant's results written as files (plot/results/result_pictures.h makes them):
// `simulate --plots` writes every kind that applies; `plot result` draws one.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plot/results/result_pictures.h"

namespace tarvik::cli {

using tarvik::LoadResultEconomics;
using tarvik::ResultPictureKinds;
using tarvik::TResultPictureContext;

// Draws one kind into aFile (its extension chooses the format; tables take .png, .bmp or .jpg). False with the
// reason in bError.
bool WriteResultPicture(TResultPictureContext& ctx, const std::string& aKind, const std::filesystem::path& aFile,
                        std::string& bError);

// tarvik-cli plot result PROJECT.PRJ --kind KIND [--variant N] [--var NAME] [--month N] --out FILE.
int RunPlotResult(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
