#include "shading/tools/vertex_editing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/clipping.h"

namespace tarvik {

bool ToolHandleHit(TVector3f aPosition, int aSize, int aX, int aY) {
  const double h = aSize / 2.0;
  return aX > aPosition.x - h && aX < aPosition.x + h && aY > aPosition.y - h && aY < aPosition.y + h;
}

TToolEdgeInsertion ToolFindEdgeInsertion(const std::vector<TVector3f>& aScreen, const std::vector<TVector3f>& aWorld,
                                         int aLastEdgeStart, double aX, double aY) {
  TToolEdgeInsertion best;
  const int n = static_cast<int>(std::min(aScreen.size(), aWorld.size()));
  if (n < 2) return best;
  const int last = std::min(aLastEdgeStart, n - 1);
  double bestDist = std::numeric_limits<double>::max();
  for (int i = 0; i <= last; ++i) {
    const int j = i == last ? 0 : i + 1;
    if (j == i) continue;
    const double sx = aScreen[i].x, sy = aScreen[i].y;
    const double ex = aScreen[j].x - sx, ey = aScreen[j].y - sy;
    const double len2 = ex * ex + ey * ey;
    if (len2 <= 0) continue;
    // The fraction t of the edge is that of the foot of the perpendicular from the pointer, so that the point
    // offered lies under the pointer: the ratio of the pointer's distance from the first end to the edge's length
    // would offer it up to 20 pixels further along the edge, and refuse the edge's last pixels beside the far end.
    const double t = ((aX - sx) * ex + (aY - sy) * ey) / len2;
    const double tc = std::clamp(t, 0.0, 1.0);
    const double d = std::hypot(aX - (sx + tc * ex), aY - (sy + tc * ey));
    if (d >= kToolInsertionDistance || d >= bestDist) continue;
    // A nearer edge whose foot lies beyond its ends offers nothing, and the candidate of an earlier edge is kept:
    // dropping it would refuse the insertion on the edge the pointer stands beside.
    if (t <= 0 || t >= 1) continue;
    best.Pos = i + 1;
    best.Vertex = LerpVertex(aWorld[i], aWorld[j], t);
    best.Distance = d;
    bestDist = d;
  }
  return best;
}

bool ToolRectangleSelect(std::map<int32_t, double>& bSelection, const std::vector<TToolHandlePoint>& aHandles,
                         const TToolRect& aRect, TShiftState aShift) {
  bool changed = false;
  const bool add = (aShift & ssCtrl) == 0;
  if (add && (aShift & ssShift) == 0 && !bSelection.empty()) {
    bSelection.clear();
    changed = true;
  }
  for (const TToolHandlePoint& h : aHandles) {
    const long x = std::lround(h.X), y = std::lround(h.Y);
    if (x < aRect.Left || x >= aRect.Right || y < aRect.Top || y >= aRect.Bottom) continue;
    auto it = bSelection.find(h.Vertex);
    if (!add) {
      if (it != bSelection.end() && it->second == kToolDirectWeight) {
        bSelection.erase(it);
        changed = true;
      }
    } else if (it == bSelection.end() || it->second != kToolDirectWeight) {
      bSelection[h.Vertex] = kToolDirectWeight;
      changed = true;
    }
  }
  return changed;
}

bool ToolLassoSelect(std::map<int32_t, double>& bSelection, const std::vector<TToolHandlePoint>& aHandles,
                     const std::vector<std::pair<double, double>>& aLasso, TShiftState aShift) {
  bool changed = false;
  const bool remove = (aShift & ssCtrl) != 0;
  if (!remove && (aShift & ssShift) == 0 && !bSelection.empty()) {
    bSelection.clear();
    changed = true;
  }
  constexpr double kScale = 100000.0;
  TIntPath path;
  for (const auto& [x, y] : aLasso) path.push_back({std::llround(x * kScale), std::llround(y * kScale)});
  for (const TToolHandlePoint& h : aHandles) {
    const ClipperLib::IntPoint p{std::llround(h.X * kScale), std::llround(h.Y * kScale)};
    if (PointInPath(p, path) == 0) continue;
    if (remove)
      changed |= bSelection.erase(h.Vertex) > 0;
    else if (bSelection.emplace(h.Vertex, kToolDirectWeight).second)
      changed = true;
  }
  return changed;
}

}  // namespace tarvik
