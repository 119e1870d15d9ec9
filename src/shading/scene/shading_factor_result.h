#pragma once
// The result of one shading computation at one sun position: per orientation (index 0 the whole scene, 1 to 8 the
// scene's orientations) the PV area, its shaded parts (linear, by module strings, with thin objects) and fractions,
// and whether the sun lies behind the plane. Results live in memory only.

#include <array>
#include <cstdint>

namespace tarvik {

using TOrientRealArray = std::array<double, 9>;

struct TShadingFactorResult {
  double SunH = 0.0;   // radians
  double SunAz = 0.0;  // radians, from the equator, positive toward the west
  int32_t NoHeight = 0;
  int32_t NoAzimuth = 0;
  TOrientRealArray PVAreas{}, LinAreas{}, LinFactors{}, ModAreas{}, ModFactors{}, ThinAreas{}, ThinFactors{};
  std::array<bool, 9> BehindPlane{};

  void InitInst() {
    SunH = SunAz = 0.0;
    PVAreas = LinAreas = LinFactors = ModAreas = ModFactors = ThinAreas = ThinFactors = TOrientRealArray{};
    BehindPlane = {};
  }
};

}  // namespace tarvik
