#include "geometry/segments.h"

#include <cmath>

namespace tarvik {

bool TSegment2D::IntersectDroites(const TSegment2D& other, double& x, double& y) const {
  const double rx = B.X - A.X, ry = B.Y - A.Y;
  const double sx = other.B.X - other.A.X, sy = other.B.Y - other.A.Y;
  const double den = rx * sy - ry * sx;
  // Relative test: the sine of the angle between the lines, so that the answer does not depend on the units.
  const double lens = std::hypot(rx, ry) * std::hypot(sx, sy);
  if (lens <= 0.0 || std::fabs(den) <= 1e-9 * lens) return false;
  const double t = ((other.A.X - A.X) * sy - (other.A.Y - A.Y) * sx) / den;
  x = A.X + t * rx;
  y = A.Y + t * ry;
  return true;
}

}  // namespace tarvik
