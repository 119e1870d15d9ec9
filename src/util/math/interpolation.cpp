/*
 * Evaluates curves and grids given as a few points or small tables, through templates that the
 * public int32_t and double overloads share. The table interpolations follow one path: warn with
 * the abscissa as received, clamp it unless extrapolation is allowed, choose a cell or centre
 * node, then weigh the neighbouring values. They read through At, so a node number past the edge
 * stays inside the span. The curve family runs the irregular parabola on two curves and blends
 * them. The two-point functions need no table, and the version for up to five points hands its
 * work to a TProfile.
 */
#include "util/math/interpolation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

std::string R3(double x) { return ReStr(x, 0, 3); }

// Element i (1-based) of a table, the nearest stored one outside; 0 for an empty table.
template <class T>
double At(std::span<const T> t, int64_t i) {
  // An empty table would give the clamp below an upper bound of 0 under its lower bound of 1,
  // which std::clamp does not allow.
  if (t.empty()) return 0.0;
  const int64_t k = std::clamp<int64_t>(i, 1, static_cast<int64_t>(t.size()));
  return static_cast<double>(t[static_cast<size_t>(k - 1)]);
}

// Trunc(v) kept within [lo, hi] (lo for a value that is not a number).
int64_t TruncWithin(double v, int64_t lo, int64_t hi) {
  if (std::isnan(v)) return lo;
  // Clamping comes before the cast because converting a double outside the integer's range is
  // undefined. The max keeps the bounds ordered when hi < lo: a grid with nx = 1 passes hi = 0 and
  // gets 1.
  const double t = std::trunc(std::clamp(v, static_cast<double>(lo), static_cast<double>(std::max(lo, hi))));
  return static_cast<int64_t>(t);
}

// Round(v) to nearest, halves to even, within the 32-bit range.
int64_t RoundSafe(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::nearbyint(std::clamp(v, -2.0e9, 2.0e9)));
}

// Finds the cell (i, j) for the point and the fractions u and v inside it, then mixes the four
// corners. With x0 = 0, dx = 10, nx = 5 and x = 25, fx is 2.5, i is 3 and u is 0.5: halfway
// between columns 3 and 4. dx and dy are divisors and must not be 0.
template <class T>
double Interpol2DimT(std::span<const T> grid, double x, double y, double x0, double y0, double dx, double dy,
                     uint8_t nx, uint8_t ny, bool extrapolX, bool extrapolY, std::string_view caller) {
  const double xEnd = x0 + nx * dx;
  const double yEnd = y0 + ny * dy;
  // Half a step outside is tolerated without a message. The test runs before the clamping so that
  // the text shows the coordinates asked for.
  if (!caller.empty() &&
      (x < x0 - dx / 2 || x > xEnd + dx / 2 || y < y0 - dy / 2 || y > yEnd + dy / 2))
    ReportError("Interpolation " + std::string(caller) + " avec X=" + R3(x) + " et Y=" + R3(y) + " !",
                "Interpol2Dim", "Interpol2Dim");
  // min and max keep the bounds ordered when the step is negative and xEnd lies below x0.
  if (!extrapolX) x = std::clamp(x, std::min(x0, xEnd), std::max(x0, xEnd));
  if (!extrapolY) y = std::clamp(y, std::min(y0, yEnd), std::max(y0, yEnd));
  const double fx = (x - x0) / dx, fy = (y - y0) / dy;
  // Stopping at nx - 1 leaves a column i + 1 to mix with. For an x outside the cells u leaves
  // 0..1, and the same formula extends the edge cell in a straight line.
  const int64_t i = TruncWithin(fx + 1, 1, nx - 1);
  const double u = fx - static_cast<double>(i) + 1;
  const int64_t j = TruncWithin(fy + 1, 1, ny - 1);
  const double v = fy - static_cast<double>(j) + 1;
  // Column and row numbers beyond the grid read its last column or row.
  auto V = [&](int64_t ci, int64_t rj) {
    // With nx = 1, column i + 1 would otherwise land on the first value of the next row; clamped,
    // both columns are the same and u cancels out.
    ci = std::clamp<int64_t>(ci, 1, std::max<int64_t>(nx, 1));
    rj = std::clamp<int64_t>(rj, 1, std::max<int64_t>(ny, 1));
    return At(grid, ci + static_cast<int64_t>(nx) * (rj - 1));
  };
  return (1 - v) * ((1 - u) * V(i, j) + u * V(i + 1, j)) + v * ((1 - u) * V(i, j + 1) + u * V(i + 1, j + 1));
}

// Parabola through nodes k - 1, k and k + 1, with t the distance from node k in steps: t = -1, 0
// and 1 give back m, o and r. With x0 = 0, dx = 10, n = 6 and x = 27, k is 4 and t is -0.3.
template <class T>
double InterpolParT(std::span<const T> table, double x, double x0, double dx, uint8_t n, bool extrapol,
                    std::string_view caller) {
  if (n == 0) return 0.0;
  const double xEnd = x0 + n * dx;
  if (!caller.empty() && (x < x0 || x > xEnd))
    ReportError("Interpolation " + std::string(caller) + " avec X=" + R3(x) + " hors limites !", "InterpolPar",
                "InterpolPar");
  if (!extrapol) x = std::clamp(x, std::min(x0, xEnd), std::max(x0, xEnd));
  int64_t k = RoundSafe((x - x0) / dx + 1);
  // The centre needs a neighbour on each side, so an end node moves inward. With n = 2, k ends at
  // 1 and V reads node 0 as node 1; the curve still passes through both values.
  if (k <= 1) k = 2;
  if (k >= n) k = n - 1;
  const double t = (x - x0) / dx - static_cast<double>(k) + 1;
  auto V = [&](int64_t i) { return At(table, std::clamp<int64_t>(i, 1, n)); };
  const double m = V(k - 1), o = V(k), r = V(k + 1);
  return (t / 2) * t * (m - 2 * o + r) + (t / 2) * (r - m) + o;
}

// Centres y = y0 + s (x^2 - x0^2) + r (x - x0) on the stored abscissa nearest to x; s and r follow
// from the differences to both neighbours. Nodes (1, 1), (2, 4) and (4, 16) around 2 give q = 6, s
// = 1, r = 0, that is y = x^2. xs has to be in increasing order: the limits come from its first
// and last entries and the neighbours are taken by index.
template <class T>
double InterpolParNonEqT(std::span<const T> xs, std::span<const T> ys, double x, uint8_t n, bool extrapol,
                         std::string_view caller) {
  if (n == 0) return 0.0;
  auto X = [&](int64_t i) { return At(xs, std::clamp<int64_t>(i, 1, n)); };
  auto Y = [&](int64_t i) { return At(ys, std::clamp<int64_t>(i, 1, n)); };
  const double xFirst = X(1), xLast = X(n);
  if (!caller.empty() && (x < xFirst || x > xLast))
    ReportError("Interpolation " + std::string(caller) + " avec X=" + R3(x) + " hors limites !", "InterpolParNonEq",
                "InterpolParNonEq");
  if (!extrapol) x = std::clamp(x, std::min(xFirst, xLast), std::max(xFirst, xLast));
  int64_t k = 1;
  double dist = 100000.0;
  for (int64_t i = 1; i <= n; ++i) {
    const double d = std::fabs(x - X(i));
    // The strict comparison keeps the first of two equally near nodes.
    if (d < dist) {
      dist = d;
      k = i;
    }
  }
  // Within 1e-4 of a node its ordinate is returned as stored, before any division by a spacing.
  if (dist <= 1e-4) return Y(k);
  if (k == 1) k = 2;
  if (k == n) k = n - 1;
  const double xm = X(k - 1), x0 = X(k), xp = X(k + 1);
  const double ym = Y(k - 1), y0 = Y(k), yp = Y(k + 1);
  if (!caller.empty() && (x0 == xm || x0 == xp))
    ReportError("Interpolation " + std::string(caller) + " avec DX=0 ! ", "InterpolParNonEq", "InterpolParNonEq");
  const double h = x0 * x0 - xm * xm, g = x0 * x0 - xp * xp;
  const double d1 = x0 - xm, d2 = x0 - xp, e1 = y0 - ym, e2 = y0 - yp;
  // Equal to (x0 - xm)(x0 - xp)(xm - xp), so in exact arithmetic it vanishes only when two of the
  // three abscissas coincide.
  const double q = h * d2 - d1 * g;
  double s, r;
  if (q != 0.0) {
    s = (d2 * e1 - d1 * e2) / q;
    r = (e1 - h * s) / d1;
  } else {
    // Without a curvature term, what remains is the line through the centre and its left
    // neighbour.
    s = 0.0;
    r = e1 / d1;
  }
  return y0 + s * (x * x - x0 * x0) + r * (x - x0);
}

// Evaluates the curves k and k + 1 around p at the same x, on the abscissas xs common to the
// family, and weighs them by w. With p0 = 0, dp = 5, np = 6 and p = 12, k is 3 and w is 0.4.
template <class T>
double InterpolCourbesParamT(std::span<const T> values, std::span<const T> xs, double p, double p0, double dp,
                             double x, uint8_t np, uint8_t nPts, bool extrapolP, bool extrapolX,
                             std::string_view caller) {
  const double pEnd = p0 + np * dp;
  if (!caller.empty() && (p < p0 - dp / 2 || p > pEnd + dp / 2))
    ReportError("Interpolation " + std::string(caller) + " avec X=" + R3(p) + " hors limites !",
                "InterpolCourbesParam", "InterpolCourbesParam");
  if (!extrapolP) p = std::clamp(p, std::min(p0, pEnd), std::max(p0, pEnd));
  const int64_t k = TruncWithin((p - p0) / dp + 1, 1, np - 1);
  const double w = (p - p0) / dp - static_cast<double>(k) + 1;
  // Curve k of the family (the last stored one for a number beyond it).
  auto curve = [&](int64_t c) {
    // With nPts = 10, curve 3 starts at offset 20. The subspan runs on to the end of the values;
    // the count nPts handed to the parabola keeps its reads within this curve. A curve that starts
    // beyond the values becomes an empty span and reads as 0.
    const size_t offset = static_cast<size_t>(std::clamp<int64_t>(c, 1, std::max<int64_t>(np, 1)) - 1) * nPts;
    return offset < values.size() ? values.subspan(offset) : std::span<const T>();
  };
  const double g = InterpolParNonEqT(xs, curve(k), x, nPts, extrapolX, caller);
  const double h = InterpolParNonEqT(xs, curve(k + 1), x, nPts, extrapolX, caller);
  return (1 - w) * g + w * h;
}

}  // namespace

// After the exchange y1 belongs to the smaller x, so the option bits refer to the points by
// position on the axis, not by argument order. From (0, 10) and (10, 20), x = 15 gives 25, which
// bit 1 lowers to 20.
double Interpol2Points(uint8_t options, double x1, double y1, double x2, double y2, double x) {
  if (x1 > x2) {
    XchgReal(x1, x2);
    XchgReal(y1, y2);
  }
  if (std::fabs(x2 - x1) < 1e-9) return y1;
  if (std::fabs(y2 - y1) < 1e-9) {
    if (options & 4) return y1;
    if (options & 8) return y2;
    if (options & 16) return 0.0;
    return y1;
  }
  double y = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
  if (options & 1) y = std::max(y, y1);
  if (options & 2) y = std::min(y, y2);
  return y;
}

double InterpolInv2Points(uint8_t options, double x1, double y1, double x2, double y2, double y) {
  if (x1 > x2) {
    XchgReal(x1, x2);
    XchgReal(y1, y2);
  }
  // Tested before the division by y2 - y1; bit 2 wins over bit 3 when both are set.
  if (std::fabs(y2 - y1) < 1e-9) {
    if (options & 4) return x1;
    if (options & 8) return x2;
    return 0.0;
  }
  // From (0, 10) and (10, 30), y = 40 gives x = 15, which bit 1 lowers to 10.
  double x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
  if (options & 1) x = std::max(x, x1);
  if (options & 2) x = std::min(x, x2);
  return x;
}

double InterpolInv2PointsLim(double y, double x1, double y1, double x2, double y2, uint8_t mode) {
  if (x1 > x2) {
    XchgReal(x1, x2);
    XchgReal(y1, y2);
  }
  if (std::fabs(x2 - x1) < 1e-9) return x1;
  // A flat line has the same ordinate everywhere: x1 answers for a y on it, and 0 for any other y,
  // whatever the mode.
  if (std::fabs(y2 - y1) < 1e-9) return std::fabs(y - y1) < 1e-9 ? x1 : 0.0;
  const double x = x1 + (y - y1) / ((y2 - y1) / (x2 - x1));
  if (x < x1) return mode == 0 ? 0.0 : mode == 2 ? x1 : x;
  if (x > x2) return mode == 0 ? 0.0 : mode == 2 ? x2 : x;
  return x;
}

// Calls the inverse with the axes exchanged, so its limits act on the ordinates. From (0, 10) and
// (10, 30), x = 15 gives 40: mode 0 returns 0, mode 2 returns 30 and other modes 40.
double Interpol2PointsLim(double x, double x1, double y1, double x2, double y2, uint8_t mode) {
  return InterpolInv2PointsLim(x, y1, x1, y2, x2, mode);
}

double InterpolUpTo5Points(uint32_t options, double x, double x1, double y1, double x2, double y2, double x3,
                           double y3, double x4, double y4, double x5, double y5) {
  TProfile profile(1, 5);
  return InterpolUpTo5Points(profile, options, x, x1, y1, x2, y2, x3, y3, x4, y4, x5, y5);
}

double InterpolUpTo5Points(TProfile& profile, uint32_t options, double x, double x1, double y1, double x2, double y2,
                           double x3, double y3, double x4, double y4, double x5, double y5) {
  // Runs at most twice: a second pass comes only after the cubic bit has been cleared, and the
  // linear pass cannot meet that condition again.
  for (;;) {
    const bool cubic = (options & 1u) != 0, holdEnds = (options & 2u) != 0;
    // (0, 0) marks an unused slot, so a real point at the origin has to come as point 1 or 2. An
    // unused third slot also drops points 4 and 5.
    if (std::fabs(x3) < 1e-9 && std::fabs(y3) < 1e-9) return Interpol2Points(holdEnds ? 7 : 0, x1, y1, x2, y2, x);
    profile.RAZTableC(5);
    profile.NPtsMax = 5;  // slots beyond five, left from another use, take no part
    profile.Mode = cubic ? 3 : 1;
    profile.AddPoint(x1, y1);
    profile.AddPoint(x2, y2);
    profile.AddPoint(x3, y3);
    if (std::fabs(x4) > 1e-9 || std::fabs(y4) > 1e-9) profile.AddPoint(x4, y4);
    if (std::fabs(x5) > 1e-9 || std::fabs(y5) > 1e-9) profile.AddPoint(x5, y5);
    profile.CompileE(32917);  // sorted, doubled X removed, count kept, no log; the outcome is not needed
    const double y = profile.Interpole(x, 1);
    if (profile.NPtsEff < 1) return y;
    // Read after CompileE has sorted the points, so these are the smallest and largest X whatever
    // the argument order.
    const double xFirst = profile.P(1).X, xLast = profile.P(profile.NPtsEff).X;
    if (cubic && x > xFirst && x < xLast && (y < profile.PointYMin(1) || y > profile.PointYMax(1))) {
      options &= ~1u;  // the cubic overshoots: linear instead
      continue;
    }
    if (holdEnds && x < xFirst) return profile.P(1).Y;
    if (holdEnds && x > xLast) return profile.P(profile.NPtsEff).Y;
    return y;
  }
}

// The element type of the span selects the overload; At converts each entry to double, so both
// types share the same arithmetic.
double Interpol2Dim(std::span<const int32_t> grid, double x, double y, double x0, double y0, double dx, double dy,
                    uint8_t nx, uint8_t ny, bool extrapolX, bool extrapolY, std::string_view caller) {
  return Interpol2DimT(grid, x, y, x0, y0, dx, dy, nx, ny, extrapolX, extrapolY, caller);
}
double Interpol2Dim(std::span<const double> grid, double x, double y, double x0, double y0, double dx, double dy,
                    uint8_t nx, uint8_t ny, bool extrapolX, bool extrapolY, std::string_view caller) {
  return Interpol2DimT(grid, x, y, x0, y0, dx, dy, nx, ny, extrapolX, extrapolY, caller);
}
double InterpolPar(std::span<const int32_t> table, double x, double x0, double dx, uint8_t n, bool extrapol,
                   std::string_view caller) {
  return InterpolParT(table, x, x0, dx, n, extrapol, caller);
}
double InterpolPar(std::span<const double> table, double x, double x0, double dx, uint8_t n, bool extrapol,
                   std::string_view caller) {
  return InterpolParT(table, x, x0, dx, n, extrapol, caller);
}
double InterpolParNonEq(std::span<const int32_t> xs, std::span<const int32_t> ys, double x, uint8_t n,
                        bool extrapol, std::string_view caller) {
  return InterpolParNonEqT(xs, ys, x, n, extrapol, caller);
}
double InterpolParNonEq(std::span<const double> xs, std::span<const double> ys, double x, uint8_t n, bool extrapol,
                        std::string_view caller) {
  return InterpolParNonEqT(xs, ys, x, n, extrapol, caller);
}
double InterpolCourbesParam(std::span<const int32_t> values, std::span<const int32_t> xs, double p, double p0,
                            double dp, double x, uint8_t np, uint8_t nPts, bool extrapolP, bool extrapolX,
                            std::string_view caller) {
  return InterpolCourbesParamT(values, xs, p, p0, dp, x, np, nPts, extrapolP, extrapolX, caller);
}
double InterpolCourbesParam(std::span<const double> values, std::span<const double> xs, double p, double p0,
                            double dp, double x, uint8_t np, uint8_t nPts, bool extrapolP, bool extrapolX,
                            std::string_view caller) {
  return InterpolCourbesParamT(values, xs, p, p0, dp, x, np, nPts, extrapolP, extrapolX, caller);
}

double IntegrParabolique(std::span<const double> values, double xa, double xb, int32_t n) {
  const int32_t count = static_cast<int32_t>(std::min<int64_t>({n, 1000, static_cast<int64_t>(values.size())}));
  // Three weighted values at each end must not overlap, hence six points at least; with exactly
  // six the loop below does nothing. A negative n also ends here.
  if (count < 6) {
    ReportError(" Intégr. Parabolique avec moins de 6 points ! ", "IntegrParabolique", "IntegrParabolique");
    return 0.0;
  }
  auto Y = [&](int32_t i) { return values[static_cast<size_t>(i - 1)]; };
  // The three weights of one end add up to 2.5. For a constant 1 over n points the sum is
  // therefore 5 + (n - 6) = n - 1, and the result is exactly xb - xa.
  double s = 0.375 * (Y(1) + Y(count)) + 1.1667 * (Y(2) + Y(count - 1)) + 0.9583 * (Y(3) + Y(count - 2));
  for (int32_t i = 4; i <= count - 3; ++i) s += Y(i);
  return s * (xb - xa) / (count - 1);
}

}  // namespace tarvik
