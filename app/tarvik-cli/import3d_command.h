#pragma once
// import3d: a 3D file read as the near-shading editor imports it, its objects listed, the scene optionally written.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// import3d FILE [--scale S] [--shd OUT.SHD]
int RunImport3D(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
