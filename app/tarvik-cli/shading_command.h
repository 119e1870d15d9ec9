#pragma once
// shading: a variant's near-shading scene for one sun position, its linear factor tables, and its diffuse and
// albedo factors.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// shading PROJECT.PRJ [--variant N] [--sun HEIGHT_DEG AZIMUTH_DEG] [--table]
int RunShading(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
