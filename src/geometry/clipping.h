#pragma once
// Polygon clipping, union, difference and offsetting on integer paths (Clipper). Real coordinates in metres are turned
// into integers by kClipScale: one path unit is 1e-5 m, which keeps every site plan far inside the integer range while
// rounding finer than any drawing tolerance.

#include <clipper.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/points.h"

namespace tarvik {

using TIntPath = ClipperLib::Path;
using TIntPaths = ClipperLib::Paths;

// Path units per metre (coordinates rounded to 1e-5 m).
inline constexpr double kClipScale = 100000.0;


// The integer 2D box of clipping paths.
struct TRect64 {
  int64_t Left = 0;
  int64_t Right = 0;
  int64_t Top = 0;
  int64_t Bottom = 0;
};

// Coordinates at a scale (path units per metre), rounded to the nearest unit with halves to even (the rounding of
// every path of the scene, so that a point lands on the same unit whichever routine converts it). A value beyond
// the clipping engine's range (which then refuses the path as a value) is held at its edge, and not-a-number gives
// 0: converting either to an integer would be undefined.
inline ClipperLib::cInt ToScaledUnits(double value, double scale) {
  constexpr double kEdge = 4.7e18;  // just above the engine's largest coordinate, 0x3FFFFFFFFFFFFFFF (4.61e18)
  const double v = std::nearbyint(value * scale);
  if (!(v == v)) return 0;
  return static_cast<ClipperLib::cInt>(v > kEdge ? kEdge : (v < -kEdge ? -kEdge : v));
}
// Metres to path units (kClipScale per metre).
inline ClipperLib::cInt ToClipUnits(double metres) { return ToScaledUnits(metres, kClipScale); }

TIntPath ToIntPath(const std::vector<TPoint2D>& pts);
std::vector<TPoint2D> FromIntPath(const TIntPath& path);
// Box of a set of paths (Top the smallest y); all zero for an empty set.
TRect64 PathsBounds(const TIntPaths& paths);

// Absolute shoelace area of one path in path units squared.
double PathArea(const TIntPath& path);
// Area of a set of outer contours and holes (holes run the other way, as clipping results do): holes subtract.
double PathsArea(const TIntPaths& paths);

enum class TClipOp : uint8_t { Intersection, Union, Difference, Xor };
// How overlapping and nested contours of one set are filled: non-zero winding (a hole must run the other way) or
// even-odd (every second nesting level is a hole, whatever the orientation).
enum class TClipFill : uint8_t { NonZero, EvenOdd };
// Closed subject and clip sets, non-zero fill. False (and out empty) when the clipping engine refuses the input.
bool ClipPaths(TClipOp op, const TIntPaths& subject, const TIntPaths& clip, TIntPaths& out);
// The union (non-zero fill) of many closed paths, merged a few at a time and then the merged sets by pairs: one
// sweep over thousands of overlapping faces (a lattice tower seen from above) meets every crossing of every pair
// of their edges, while merging by parts keeps each sweep to the small outline the parts already form. False (and
// out empty) when the clipping engine refuses the input.
bool UnionOfPaths(const TIntPaths& paths, TIntPaths& out);
// The same with a chosen fill rule for each set.
bool ClipPathsFill(TClipOp op, const TIntPaths& subject, TClipFill subjectFill, const TIntPaths& clip,
                   TClipFill clipFill, TIntPaths& out);

// The calling thread's clipping engine: created at the first use on the thread and reused by every clipping of that
// thread, so that the inner loops of the shading allocate no engine. Callers clear it before adding paths; nothing
// else may use it while a caller holds it.
ClipperLib::Clipper& ThreadClipper();

// Where a point lies against a closed path: 1 inside, 0 outside, -1 on the boundary. A path of fewer than three
// points contains nothing.
int PointInPath(const ClipperLib::IntPoint& pt, const TIntPath& path);
// Whether a point is covered by a set of paths under a fill rule (a point on a boundary is covered). Even-odd: inside
// an odd number of paths; non-zero: a non-zero sum of the windings of the paths that hold it.
bool PointInPaths(const ClipperLib::IntPoint& pt, const TIntPaths& paths, TClipFill fill);
// Grows (delta > 0) or shrinks (delta < 0) closed paths by delta metres, with mitred corners so that a square stays a
// square.
bool OffsetPaths(const TIntPaths& paths, double deltaMetres, TIntPaths& out);
// Union of A and B where each outer contour comes back as one path with its holes joined to it by bridges, so that the
// shoelace areas of the returned paths add up to the covered area.
TIntPaths UnionPathsBridged(const TIntPaths& a, const TIntPaths& b);

}  // namespace tarvik
