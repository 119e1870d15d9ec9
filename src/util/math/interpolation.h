#pragma once
// Interpolation in small tables handed over by the caller: between two points (with options for the ends),
// bilinearly in a regular grid, parabolically in a regular or irregular table, between the curves of a family
// indexed by a parameter, and a closed integration formula for uniformly sampled values.
//
// Tables are indexed from 1 (element 1 is the span's first element). A grid of nx x ny values is stored row
// after row (column i of row j at i + nx (j - 1)); a family of np curves of nPts points curve after curve
// (point i of curve k at i + nPts (k - 1)). Tables come as 32-bit integers (the stored fluid data) or as reals.
// A caller text names the table in the range warnings (ReportError); an empty text switches them off.
// Indices that fall outside a table too small for its stated counts read the nearest stored entry.
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvik {

class TProfile;

// Y at x on the line through the two points (ordered by X first). Options: bit 0 not below Y1, bit 1 not above
// Y2 (the ordinates after ordering), bits 2, 3, 4: a flat line gives Y1, Y2 or 0 (else Y1).
double Interpol2Points(uint8_t options, double x1, double y1, double x2, double y2, double x);
// X at which the line reaches y; bits 0 and 1 bound X to [X1, X2]; a flat line gives X1 (bit 2), X2 (bit 3) or 0.
double InterpolInv2Points(uint8_t options, double x1, double y1, double x2, double y2, double y);
// X at which the line reaches y; outside [X1, X2] mode 0 gives 0, mode 2 the nearer end, other modes extrapolate.
double InterpolInv2PointsLim(double y, double x1, double y1, double x2, double y2, uint8_t mode);
// Y at x, the same mode applying to results outside the range of the ordinates.
double Interpol2PointsLim(double x, double x1, double y1, double x2, double y2, uint8_t mode);

// Y at x through 2 to 5 points, with a temporary interpolation profile. Options: bit 0 cubic (else linear; a
// cubic that overshoots the points' ordinates between the first and last point falls back to linear), bit 1
// the end values held outside the points. With x3 = y3 = 0 only the first two points are used; points 4 and 5
// only when not (0, 0).
double InterpolUpTo5Points(uint32_t options, double x, double x1, double y1, double x2, double y2, double x3,
                           double y3, double x4, double y4, double x5, double y5);
// The same on the caller's profile, emptied and refilled at each call (the result is the one a new profile gives):
// a caller that interpolates every simulated hour keeps one and allocates nothing once its five slots exist.
double InterpolUpTo5Points(TProfile& work, uint32_t options, double x, double x1, double y1, double x2, double y2,
                           double x3, double y3, double x4, double y4, double x5, double y5);

// Bilinear value at (x, y), grid points at x0 + (i - 1) dx and y0 + (j - 1) dy.
double Interpol2Dim(std::span<const int32_t> grid, double x, double y, double x0, double y0, double dx, double dy,
                    uint8_t nx, uint8_t ny, bool extrapolX, bool extrapolY, std::string_view caller);
double Interpol2Dim(std::span<const double> grid, double x, double y, double x0, double y0, double dx, double dy,
                    uint8_t nx, uint8_t ny, bool extrapolX, bool extrapolY, std::string_view caller);
// Parabola through the three equally spaced values nearest to x.
double InterpolPar(std::span<const int32_t> table, double x, double x0, double dx, uint8_t n, bool extrapol,
                   std::string_view caller);
double InterpolPar(std::span<const double> table, double x, double x0, double dx, uint8_t n, bool extrapol,
                   std::string_view caller);
// Parabola through the three points of an irregular table nearest to x.
double InterpolParNonEq(std::span<const int32_t> xs, std::span<const int32_t> ys, double x, uint8_t n,
                        bool extrapol, std::string_view caller);
double InterpolParNonEq(std::span<const double> xs, std::span<const double> ys, double x, uint8_t n, bool extrapol,
                        std::string_view caller);
// Linear between the two curves of the family around p (curves at p0 + (k - 1) dp), parabolic along each curve.
double InterpolCourbesParam(std::span<const int32_t> values, std::span<const int32_t> xs, double p, double p0,
                            double dp, double x, uint8_t np, uint8_t nPts, bool extrapolP, bool extrapolX,
                            std::string_view caller);
double InterpolCourbesParam(std::span<const double> values, std::span<const double> xs, double p, double p0,
                            double dp, double x, uint8_t np, uint8_t nPts, bool extrapolP, bool extrapolX,
                            std::string_view caller);

// Integral from xa to xb of n uniformly sampled values (closed formula with end corrections); n limited to the
// array and 1000. Fewer than 6 points: 0 and a report.
double IntegrParabolique(std::span<const double> values, double xa, double xb, int32_t n);

}  // namespace tarvik
