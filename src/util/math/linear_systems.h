#pragma once
// Determinants and small linear systems (2, 3 and 4 unknowns, Cramer's rule), and the polynomial fits built
// on them. Matrices are row-major; an augmented system of n unknowns holds n rows of the n coefficients
// followed by the right-hand side. A singular 3 x 3 or 4 x 4 system sets bit 0 of the thread's MathErrInd and
// is reported only while bit 0 of its MathErrMessage is on; the unknowns are then 0.
#include <array>
#include <cstdint>
#include <span>

namespace tarvik {

template <size_t R, size_t C>
using TMatrixRC = std::array<std::array<double, C>, R>;
using TMatrix2 = TMatrixRC<2, 2>;
using TMatrix3 = TMatrixRC<3, 3>;
using TLinSys2 = TMatrixRC<2, 3>;
using TLinSys3 = TMatrixRC<3, 4>;
using TLinSys4 = TMatrixRC<4, 5>;

double Determinant2(const TMatrix2& m);
// Rule of Sarrus.
double Determinant3(const TMatrix3& m);
// n x n matrix as n^2 consecutive reals (row after row), n up to 255: elimination without pivoting by
// magnitude, a zero pivot exchanged with the next later row (changing the sign). Fewer than n^2 values or
// n = 0 give 0.
double DeterminantN(std::span<const double> m, uint8_t n);

// |det| <= 1e-9: x1 = x2 = 0, no flag and no report.
void LinSys2D(const TLinSys2& m, double& det, double& x1, double& x2);
void LinSys3D(const TLinSys3& m, double& det, double& x1, double& x2, double& x3);
void LinSys4D(const TLinSys4& m, double& det, double& x1, double& x2, double& x3, double& x4);

// y = a x^2 + b x + c through three points; false (and the singular-system report) when it does not exist.
bool Parabola3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& a, double& b,
                     double& c);
// y = a x^2 + b x + c through two points with slope s at x1.
bool Parabola2PointsSlope(double x1, double y1, double x2, double y2, double s, double& a, double& b, double& c);
// y = a x^3 + b x^2 + c x + d through two points with slopes s1 at x1 and s2 at x2.
bool Cubic2PointsSlopes(double x1, double y1, double x2, double y2, double s1, double s2, double& a, double& b,
                        double& c, double& d);
// Maximum of the first n sampled points (n limited to the shorter array and 1000), refined by the parabola
// through the largest ordinate and its neighbours. Code 0 refined, 1 largest at the first point, 2 at the last
// point, 3 singular parabola (xMax the sampled abscissa, yMax the sampled maximum).
uint8_t MaxParabolicXY(std::span<const float> x, std::span<const float> y, int32_t n, double& a2, double& a1,
                       double& a0, double& xMax, double& yMax);

}  // namespace tarvik
