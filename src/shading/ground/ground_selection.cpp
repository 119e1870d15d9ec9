#include "shading/ground/ground_selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvik {

double GroundExtSelExponent(int aAccent) {
  double e = aAccent;
  if (e > 0) e /= 10.0;
  if (e >= -1.0 && e <= 1.0) e = 1.0;
  if (e < 0) e = (e + 100.0) / 100.0;
  return e;
}

double GroundExtSelWeight(double aDist, double aReach, int aEndWeight, int aAccent) {
  // pow rather than exp(e ln d): a point on the chosen one gives 0 (or 1 for a flat fall), never a NaN.
  const double ratio = std::pow(aDist, GroundExtSelExponent(aAccent)) / std::pow(aReach, GroundExtSelExponent(aAccent));
  return 100.0 - (100.0 - aEndWeight) * ratio;
}

void ExtendGroundSelection(const TVertexArray& aVertices, std::map<int32_t, double>& bSelection, double aReach,
                           int aEndWeight, int aAccent) {
  if (bSelection.empty() || !(aReach > 0.0) || !std::isfinite(aReach)) return;
  std::vector<int32_t> core;
  for (auto& [i, w] : bSelection) {
    if (w >= kGroundDirectWeight) core.push_back(i);
    else w = 0.0;
  }
  const double reach2 = aReach * aReach;
  for (const int32_t c : core) {
    if (c < 0 || c >= int32_t(aVertices.size())) continue;
    const TVector3f pc = aVertices[size_t(c)];
    for (int32_t i = 0; i < int32_t(aVertices.size()); ++i) {
      if (i == c) continue;
      const TVector3f p = aVertices[size_t(i)];
      const double dx = double(p.x) - pc.x, dy = double(p.y) - pc.y, dz = double(p.z) - pc.z;
      const double d2 = dx * dx + dy * dy + dz * dz;
      if (d2 > reach2) continue;
      const double w = GroundExtSelWeight(std::sqrt(d2), aReach, aEndWeight, aAccent);
      const auto it = bSelection.find(i);
      if (it == bSelection.end()) bSelection.emplace(i, w);
      else if (it->second < kGroundDirectWeight) it->second = std::max(it->second, w);
    }
  }
}

void MoveGroundSelection(TVertexArray& bVertices, const std::map<int32_t, double>& aSelection, TVector3f aShift) {
  for (const auto& [i, w] : aSelection) {
    if (i < 0 || i >= int32_t(bVertices.size())) continue;
    const float f = w >= kGroundDirectWeight ? 1.0f : float(std::clamp(w, 0.0, 100.0) / 100.0);
    bVertices[size_t(i)] = bVertices[size_t(i)] + aShift * f;
  }
}

int32_t FirstDirectGroundPoint(const std::map<int32_t, double>& aSelection) {
  for (const auto& [i, w] : aSelection)
    if (w >= kGroundDirectWeight) return i;
  return -1;
}

int GroundWantedPolygons(int aTriangles) { return int(std::lround(aTriangles * 2.0 / 3.0)) + 1; }

}  // namespace tarvik
