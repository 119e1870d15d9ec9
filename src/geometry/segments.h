#pragma once
// 2D segments of the site plan.

#include "geometry/points.h"

namespace tarvik {

struct TSegment2D {
  TPoint2D A;
  TPoint2D B;

  TSegment2D() = default;
  TSegment2D(const TPoint2D& a, const TPoint2D& b) : A(a), B(b) {}
  double Length() const { return A.Distance(B); }
  // Intersection point of the two lines carrying the segments (not limited to the segments). False, with x and y
  // untouched, when the lines are parallel or colinear or a segment is degenerate.
  bool IntersectDroites(const TSegment2D& other, double& x, double& y) const;
};

}  // namespace tarvik
