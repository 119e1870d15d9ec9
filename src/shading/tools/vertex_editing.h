#pragma once
// The rules the vertex editing tools share: a handle under the pointer, a new vertex offered on an edge of the
// outline near the pointer, and the selection of vertices by rectangle and lasso (weights kept in the object,
// 101 for a vertex chosen directly).
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

// The weight of a vertex selected directly (graded weights run 0 to 100).
inline constexpr double kToolDirectWeight = 101.0;
// A new vertex is offered on an edge closer than this to the pointer, in pixels.
inline constexpr double kToolInsertionDistance = 20.0;

// The pointer (X, Y) lies strictly inside the square of aSize pixels centred on aPosition.
bool ToolHandleHit(TVector3f aPosition, int aSize, int aX, int aY);

struct TToolEdgeInsertion {
  int Pos = -1;        // index the new vertex takes once inserted; -1: none
  TVector3f Vertex{};  // the new vertex, in the frame of aWorld
  double Distance = 0; // pointer to edge, pixels
};
// The edges run from handle i to i + 1 for i = 0 .. aLastEdgeStart - 1 and from aLastEdgeStart back to handle 0
// (the closing edge). The nearest edge closer than kToolInsertionDistance wins, the earlier on a tie. The new
// vertex lies under the foot of the perpendicular from the pointer on the edge (the same fraction of the edge in
// space as on the screen); a foot at an end of the edge, or an edge on one pixel, offers nothing.
TToolEdgeInsertion ToolFindEdgeInsertion(const std::vector<TVector3f>& aScreen, const std::vector<TVector3f>& aWorld,
                                         int aLastEdgeStart, double aX, double aY);

// A handle seen by the selections: the vertex it follows and its window pixel (y from the top).
struct TToolHandlePoint {
  int Vertex = 0;
  double X = 0;
  double Y = 0;
};
struct TToolRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // left and top included, right and bottom excluded
};
// Without Ctrl a vertex gets weight 101 (replacing a graded weight); with Ctrl vertices of weight 101 leave, graded
// ones stay. Without Shift or Ctrl the selection is emptied first. True when the selection changed.
bool ToolRectangleSelect(std::map<int32_t, double>& bSelection, const std::vector<TToolHandlePoint>& aHandles,
                         const TToolRect& aRect, TShiftState aShift);
// Handles inside the lasso or on its border: with Ctrl they leave the selection whatever their weight, else those
// not yet in it get 101 (graded weights stay). Without Shift or Ctrl the selection is emptied first. True when the
// selection changed.
bool ToolLassoSelect(std::map<int32_t, double>& bSelection, const std::vector<TToolHandlePoint>& aHandles,
                     const std::vector<std::pair<double, double>>& aLasso, TShiftState aShift);

}  // namespace tarvik
