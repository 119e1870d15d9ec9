#pragma once
// Polygon clipping, union, difference and offsetting on integer paths (Clipper). Real coordinates in metres are turned
// into integers by kClipScale: one path unit is 1e-5 m, which keeps every site plan far inside the integer range while
// rounding finer than any drawing tolerance.

#include <clipper.hpp>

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

TIntPath ToIntPath(const std::vector<TPoint2D>& pts);
std::vector<TPoint2D> FromIntPath(const TIntPath& path);
// Box of a set of paths (Top the smallest y); all zero for an empty set.
TRect64 PathsBounds(const TIntPaths& paths);

// Absolute shoelace area of one path in path units squared.
double PathArea(const TIntPath& path);
// Area of a set of outer contours and holes (holes run the other way, as clipping results do): holes subtract.
double PathsArea(const TIntPaths& paths);

enum class TClipOp : uint8_t { Intersection, Union, Difference, Xor };
// Closed subject and clip sets, non-zero fill. False (and out empty) when the clipping engine refuses the input.
bool ClipPaths(TClipOp op, const TIntPaths& subject, const TIntPaths& clip, TIntPaths& out);
// Grows (delta > 0) or shrinks (delta < 0) closed paths by delta metres, with mitred corners so that a square stays a
// square.
bool OffsetPaths(const TIntPaths& paths, double deltaMetres, TIntPaths& out);
// Union of A and B where each outer contour comes back as one path with its holes joined to it by bridges, so that the
// shoelace areas of the returned paths add up to the covered area.
TIntPaths UnionPathsBridged(const TIntPaths& a, const TIntPaths& b);

}  // namespace tarvik
