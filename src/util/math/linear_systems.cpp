/*
 * Solves small linear systems by Cramer's rule and fits polynomials through them. Each solver
 * takes the determinant of the coefficients, stops with zero unknowns when it is too small, and
 * otherwise divides the determinants obtained by putting the right-hand side in place of one
 * column. The fits write their conditions as rows of an augmented system, or solve directly for a
 * parabola with a given slope, and judge success by the determinant handed back. Singular 3 x 3
 * and 4 x 4 systems leave a flag in the thread's global variables, which nothing here clears.
 */
#include "util/math/linear_systems.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"

namespace tarvik {

namespace {

// Flags (and reports when asked) a singular 3 x 3 or 4 x 4 system.
void SingularSystem(const char* title) {
  TGlobalVars& g = ThreadGlobalVars();
  if ((g.MathErrMessage & 1u) != 0) ReportError(" Déterminant nul ! ", title, title);
  // Set whether or not the message is shown, and combined by OR so that other bits survive.
  g.MathErrInd |= 1u;
}

// Flattens the coefficients row after row, with the right-hand side in place of the given column.
// Column -1 matches no index and gives the plain coefficients.
template <size_t N>
std::array<double, N * N> CoefficientsWithColumn(const TMatrixRC<N, N + 1>& m, int column) {
  std::array<double, N * N> out{};
  for (size_t r = 0; r < N; ++r)
    for (size_t c = 0; c < N; ++c) out[r * N + c] = static_cast<int>(c) == column ? m[r][N] : m[r][c];
  return out;
}

TMatrix3 Coefficients3(const TLinSys3& m, int column) {
  const auto flat = CoefficientsWithColumn<3>(m, column);
  TMatrix3 out{};
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c) out[r][c] = flat[r * 3 + c];
  return out;
}

}  // namespace

double Determinant2(const TMatrix2& m) { return m[0][0] * m[1][1] - m[0][1] * m[1][0]; }

double Determinant3(const TMatrix3& m) {
  return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1] -
         m[0][2] * m[1][1] * m[2][0] - m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
}

double DeterminantN(std::span<const double> m, uint8_t n) {
  const size_t nn = static_cast<size_t>(n);
  if (n == 0 || m.size() < nn * nn) return 0.0;
  // Elimination overwrites the matrix, so it works on a copy.
  std::vector<double> a(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(nn * nn));
  auto at = [&](size_t r, size_t c) -> double& { return a[r * nn + c]; };
  double det = 1.0;
  for (size_t i = 0; i < nn; ++i) {
    // Exchanges row i with later rows until its pivot is not zero, each exchange changing the
    // sign. For rows (0, 2) and (3, 4) one exchange gives det = -1, then the pivots 3 and 2 make
    // it -6.
    for (size_t j = i + 1; at(i, i) == 0.0 && j < nn; ++j) {
      for (size_t c = 0; c < nn; ++c) std::swap(at(i, c), at(j, c));
      det = -det;
    }
    det *= at(i, i);
    // A column without a usable pivot has made det 0; skipping the elimination then avoids
    // dividing by that pivot.
    if (i + 1 < nn && det != 0.0) {
      for (size_t k = i + 1; k < nn; ++k) {
        const double f = at(k, i) / at(i, i);
        // Column i below the pivot is left as it is, since no later pivot or factor is read from
        // it.
        for (size_t c = i + 1; c < nn; ++c) at(k, c) -= f * at(i, c);
      }
    }
  }
  return det;
}

void LinSys2D(const TLinSys2& m, double& det, double& x1, double& x2) {
  det = Determinant2({{{m[0][0], m[0][1]}, {m[1][0], m[1][1]}}});
  x1 = 0.0;
  x2 = 0.0;
  // det keeps its computed value here, so a caller can tell a singular system from a true solution
  // of 0, 0.
  if (std::fabs(det) <= 1e-9) return;
  x1 = DeterminantN(CoefficientsWithColumn<2>(m, 0), 2) / det;
  x2 = DeterminantN(CoefficientsWithColumn<2>(m, 1), 2) / det;
}

void LinSys3D(const TLinSys3& m, double& det, double& x1, double& x2, double& x3) {
  det = Determinant3(Coefficients3(m, -1));
  if (std::fabs(det) < 1e-9) {
    SingularSystem("Système lin. 3D");
    x1 = x2 = x3 = 0.0;
    return;
  }
  x1 = Determinant3(Coefficients3(m, 0)) / det;
  x2 = Determinant3(Coefficients3(m, 1)) / det;
  x3 = Determinant3(Coefficients3(m, 2)) / det;
}

void LinSys4D(const TLinSys4& m, double& det, double& x1, double& x2, double& x3, double& x4) {
  det = DeterminantN(CoefficientsWithColumn<4>(m, -1), 4);
  if (std::fabs(det) < 1e-9) {
    SingularSystem("Système lin. 4D");
    x1 = x2 = x3 = x4 = 0.0;
    return;
  }
  x1 = DeterminantN(CoefficientsWithColumn<4>(m, 0), 4) / det;
  x2 = DeterminantN(CoefficientsWithColumn<4>(m, 1), 4) / det;
  x3 = DeterminantN(CoefficientsWithColumn<4>(m, 2), 4) / det;
  x4 = DeterminantN(CoefficientsWithColumn<4>(m, 3), 4) / det;
}

bool Parabola3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& a, double& b,
                     double& c) {
  const TLinSys3 m{{{x1 * x1, x1, 1.0, y1}, {x2 * x2, x2, 1.0, y2}, {x3 * x3, x3, 1.0, y3}}};
  double det = 0.0;
  LinSys3D(m, det, a, b, c);
  // Same limit as in LinSys3D, so true means that the coefficients were really solved for. The
  // determinant is, up to sign, the product of the three differences between abscissas: two equal
  // ones make it 0.
  return std::fabs(det) >= 1e-9;
}

bool Parabola2PointsSlope(double x1, double y1, double x2, double y2, double s, double& a, double& b, double& c) {
  // Equal to -(x1 - x2)^2, so points closer than about 3.2e-5 in X are refused. For (0, 1) and (2,
  // 5) with slope 0, v = -4, a = 1, b = 0 and c = 1: y = x^2 + 1.
  const double v = x1 * x1 - x2 * x2 - 2.0 * x1 * (x1 - x2);
  if (std::fabs(v) < 1e-9) {
    a = b = c = 0.0;
    return false;
  }
  a = (y1 - y2 - s * (x1 - x2)) / v;
  b = s - 2.0 * a * x1;
  c = y1 - a * x1 * x1 - b * x1;
  return true;
}

bool Cubic2PointsSlopes(double x1, double y1, double x2, double y2, double s1, double s2, double& a, double& b,
                        double& c, double& d) {
  // Two rows state the values, two the derivative 3 a x^2 + 2 b x + c. The determinant has the
  // size of (x1 - x2)^4, so points closer than about 0.0056 in X count as singular.
  const TLinSys4 m{{{x1 * x1 * x1, x1 * x1, x1, 1.0, y1},
                    {x2 * x2 * x2, x2 * x2, x2, 1.0, y2},
                    {3.0 * x1 * x1, 2.0 * x1, 1.0, 0.0, s1},
                    {3.0 * x2 * x2, 2.0 * x2, 1.0, 0.0, s2}}};
  double det = 0.0;
  LinSys4D(m, det, a, b, c, d);
  return std::fabs(det) > 1e-9;
}

uint8_t MaxParabolicXY(std::span<const float> x, std::span<const float> y, int32_t n, double& a2, double& a1,
                       double& a0, double& xMax, double& yMax) {
  a2 = a1 = a0 = xMax = 0.0;
  yMax = -3.4e38;
  const int32_t count = static_cast<int32_t>(std::min<int64_t>({n, 1000, static_cast<int64_t>(x.size()),
                                                                 static_cast<int64_t>(y.size())}));
  if (count <= 0) return 1;  // nothing sampled: no abscissa to give
  int32_t k = 1;
  for (int32_t i = 1; i <= count; ++i) {
    // The strict comparison keeps the first of equal maxima, and a value that is not a number is
    // never chosen.
    if (y[static_cast<size_t>(i - 1)] > yMax) {
      yMax = y[static_cast<size_t>(i - 1)];
      k = i;
    }
  }
  auto X = [&](int32_t i) { return static_cast<double>(x[static_cast<size_t>(i - 1)]); };
  auto Y = [&](int32_t i) { return static_cast<double>(y[static_cast<size_t>(i - 1)]); };
  // An end point lacks a neighbour for the parabola, so the sample itself is the answer and the
  // coefficients stay 0.
  if (k == 1) {
    xMax = X(1);
    return 1;
  }
  if (k == count) {
    xMax = X(count);
    return 2;
  }
  const TLinSys3 m{{{X(k - 1) * X(k - 1), X(k - 1), 1.0, Y(k - 1)},
                    {X(k) * X(k), X(k), 1.0, Y(k)},
                    {X(k + 1) * X(k + 1), X(k + 1), 1.0, Y(k + 1)}}};
  double det = 0.0;
  LinSys3D(m, det, a2, a1, a0);
  if (std::fabs(det) < 1e-9) {
    xMax = X(k);
    return 3;
  }
  // Vertex of the parabola. Points (1, 1), (2, 4) and (3, 3) give a2 = -2, a1 = 9 and a0 = -6,
  // hence xMax = 2.25 and yMax = 4.125, slightly above the sampled 4.
  xMax = a2 != 0.0 ? -a1 / (2.0 * a2) : X(k);
  yMax = a2 * xMax * xMax + a1 * xMax + a0;
  return 0;
}

}  // namespace tarvik
