/*
 * Computes with angles in radians, plane and space vectors, rounding and quadratic roots.
 * NormAngle brings angles into the range a mode asks for, and AngleXY, AngleAverage and
 * AngleVect3D finish through it. ArcSin and ArcCos absorb small rounding excesses around 1; beyond
 * their tolerance they set ErrMath in the thread's global variables, write to the log and return
 * 0. Apart from that error state and the log, results depend on the arguments alone.
 */
#include "util/math/math_angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kPiV = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Beyond this magnitude a turn is lost in the rounding of the angle itself: the angle has no direction left.
constexpr double kAngleNoDirection = 1e15;
// Up to this many turns the angle is reduced turn by turn; beyond, the exact remainder is taken first so that
// the reduction stays short.
constexpr double kAngleLoopLimit = kTwoPi * 1e6;
}  // namespace

// Reduces to one turn first, then shifts by mode. For 3 pi / 2, mode 1 (-pi to pi) gives -pi / 2,
// while modes 2 (up to pi / 2) and 3 (up to pi) take off half turns and give pi / 2, treating
// opposite directions as one.
double NormAngle(double angle, uint8_t mode) {
  if (std::isnan(angle)) return 0.0;
  if (IsUndefVal(angle)) return kUndefVal;
  // An infinite angle would never leave the loops below, so it has to be turned away first.
  if (!std::isfinite(angle) || std::fabs(angle) > kAngleNoDirection) return kUndefVal;
  double a = angle;
  // fmod keeps the sign of its argument, so a negative angle still needs the turn added below.
  if (std::fabs(a) > kAngleLoopLimit) a = std::fmod(a, kTwoPi);
  while (a >= kTwoPi) a -= kTwoPi;
  while (a < 0.0) a += kTwoPi;
  switch (mode) {
    case 1:
      if (a > kPiV) a -= kTwoPi;
      break;
    case 2:
      while (a > kPiV / 2.0) a -= kPiV;
      break;
    case 3:
      while (a > kPiV) a -= kPiV;
      break;
    default:
      break;
  }
  return a;
}

double TanSafe(double x) {
  if (std::fabs(std::cos(x)) < 1e-37) x = x <= kPiV / 2.0 ? 1.5707863267948965 : 1.5708063267948966;
  return std::sin(x) / std::cos(x);
}

double ArcSin(double x, std::string_view caller) {
  if (std::fabs(x) > 1.00000001) {
    ThreadGlobalVars().ErrMath = 1;
    WriteLogMsg(std::string(caller) + "  Argument = " + ReStr(x, 0, 8), "MathD", "ArcSin", ltDev);
    return 0.0;
  }
  // Close to 1 the square root below would reach zero or a negative argument, so the end value is
  // returned directly; this moves the result by at most about 4.5e-5.
  if (x > 0.999999999) return kPiV / 2.0;
  if (x < -0.999999999) return -kPiV / 2.0;
  return std::atan(x / std::sqrt(1.0 - x * x));
}

double ArcCos(double x, std::string_view caller) {
  // Wider tolerance than in ArcSin: up to 1.001 the argument counts as 1 and gives 0 or pi.
  if (std::fabs(x) > 1.001) {
    ThreadGlobalVars().ErrMath = 2;
    WriteLogMsg(std::string(caller) + "  Argument =" + ReStr(x, 0, 6), "Mathd", "ArcCos", ltDev);
    return 0.0;
  }
  if (x >= 0.999999999) return 0.0;
  if (x <= -0.999999999) return kPiV;
  return kPiV / 2.0 - std::atan(x / std::sqrt(1.0 - x * x));
}

// Angle whose sine is proportional to a and cosine to b. atan covers only half a turn, so b < 0
// adds pi: a = 1, b = -1 goes from -pi / 4 to 3 pi / 4. Both near 0 give 0.
double AngleXY(double a, double b, uint8_t mode) {
  double theta;
  if (std::fabs(b) < 1e-9) {
    if (a > 1e-9)
      theta = 1.57079633;
    else if (a < -1e-9)
      theta = 4.71238899;
    else
      theta = 0.0;
  } else {
    theta = std::atan(a / b);
    if (b < 0.0) theta += kPiV;
    if (theta < 0.0) theta += kTwoPi;
  }
  return NormAngle(theta, mode);
}

double AngleAverage(std::span<const double> angles) {
  if (angles.empty()) return 0.0;
  // Adds unit vectors instead of angles, so that 350 and 10 degrees average to 0 and not to 180.
  // Directions that cancel out give 0.
  double s = 0.0, c = 0.0;
  for (double a : angles) {
    s += std::sin(a);
    c += std::cos(a);
  }
  return AngleXY(s, c, 1);
}

// Direction from point 1 to point 2, between -pi / 2 and 3 pi / 2 and not normalised: from (0, 0)
// to (-1, -1) it is 5 pi / 4. Coinciding points give a quarter turn.
double AngleSegment2D(double x1, double y1, double x2, double y2) {
  if (std::fabs(x1 - x2) < 1e-8) return y1 <= y2 ? 1.57079633 : -1.57079633;
  double a = std::atan((y2 - y1) / (x2 - x1));
  if (x1 > x2) a += kPiV;
  return a;
}

void RotatePoint2D(double xc, double yc, double x, double y, double angle, double& xr, double& yr) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = x - xc, dy = y - yc;
  xr = xc + dx * c - dy * s;
  yr = yc + dx * s + dy * c;
}

double CatenaryY(double x, double b, double c) {
  if (b <= 0.0) return 0.0;
  const double d = b * 8.38905610730815 / 5.43656366;  // b times an approximation of cosh 1
  // The curve is -c at x = 0 and practically 0 at x = b and x = -b, because d stands for b cosh 1.
  return c / (d - b) * (b * std::cosh(x / b) - d);
}

double CircleSegmentArea(double r, double h) {
  if (r <= 1e-9) return 0.0;
  const double disc = kPiV * r * r;
  if (h >= 2.0 * r) return disc;
  if (h <= 0.0) return 0.0;
  // Above half the disc, the smaller segment on the other side is computed and subtracted. With r
  // = 1, h = 0.5 gives about 0.614 and h = 1.5 gives pi less that, about 2.527.
  const double hs = h <= r ? h : 2.0 * r - h;
  const double theta = ArcCos((r - hs) / r, "");
  const double small = r * r * theta - (r - hs) * r * std::sin(theta);
  return h <= r ? small : disc - small;
}

double RoundDec(double x, int32_t n) {
  const double p = Power(10.0, n);
  const double scaled = x * p;
  // Outside the 64-bit range (or not a number) there is nothing to round at that precision.
  if (!(std::fabs(scaled) < 9.2e18)) return x;
  return static_cast<double>(std::llrint(scaled)) / p;
}

bool DiffersAbove(double a, double b, double t) { return (a > t || b > t) && std::fabs(a - b) > t; }

bool DiffersAtDecimals(double a, double b, int32_t n) { return std::fabs(a - b) > Power(10.0, -n); }

bool ArraysDifferSignif(std::span<const double> a, std::span<const double> b, int32_t n, int32_t maxDecimals,
                        int32_t signifDigits) {
  const int32_t count = std::min<int64_t>({static_cast<int64_t>(n), static_cast<int64_t>(a.size()),
                                           static_cast<int64_t>(b.size())});
  if (count <= 0) return false;
  double lo = a[0], hi = a[0];
  for (int32_t i = 1; i < count; ++i) {
    lo = std::min(lo, a[static_cast<size_t>(i)]);
    hi = std::max(hi, a[static_cast<size_t>(i)]);
  }
  // The scale, and so the tolerance, comes from a alone; exchanging the arrays can change the
  // answer. Both ends are needed because the largest magnitude may be negative.
  const double m = std::max(std::fabs(lo), std::fabs(hi));
  const int d = SignifDecimals(m, signifDigits, maxDecimals, false);
  for (int32_t i = 0; i < count; ++i)
    if (DiffersAtDecimals(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)], d)) return true;
  return false;
}

std::string Vect3DStr(const Vecteur& v, uint8_t width, uint8_t decimals) {
  return "(X=" + ReStr(v[0], width, decimals) + " Y=" + ReStr(v[1], width, decimals) +
         " Z=" + ReStr(v[2], width, decimals) + ")";
}

double NormVect3D(const Vecteur& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

Vecteur NormalizeVect3D(const Vecteur& v) {
  const double n = NormVect3D(v);
  // A vector this short has no usable direction and is returned unchanged, so the result is not
  // always of length 1.
  if (n <= 1e-9) return v;
  return {v[0] / n, v[1] / n, v[2] / n};
}

double ProdScal3D(const Vecteur& a, const Vecteur& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void ProdVect3D(const Vecteur& a, const Vecteur& b, bool normalise, Vecteur& c) {
  // Built in a local vector first, so c may be the same object as a or b.
  const Vecteur r{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  c = normalise ? NormalizeVect3D(r) : r;
}

double AngleVect3D(const Vecteur& a, const Vecteur& b) {
  return NormAngle(ArcCos(ProdScal3D(NormalizeVect3D(a), NormalizeVect3D(b)), ""), 3);
}

// Azimuth 0 points along Y and pi / 2 along X; zenith 0 is the Z axis.
Vecteur VectFromZenAzim(double zenith, double azimuth) {
  const double sz = std::sin(zenith);
  return {sz * std::sin(azimuth), sz * std::cos(azimuth), std::cos(zenith)};
}

Vecteur VectFromHeightAzim(double height, double azimuth) {
  const double ch = std::cos(height);
  return {ch * std::sin(azimuth), ch * std::cos(azimuth), std::sin(height)};
}

// Returns the number of roots, and unused ones stay 0, so the count must be read first. For x^2 -
// 3 x + 2, d = 1 gives x1 = 2 and x2 = 1; with a negative a the smaller root comes first.
uint8_t QuadraticRoots(double a, double b, double c, double& x1, double& x2) {
  x1 = 0.0;
  x2 = 0.0;
  if (std::fabs(a) < 1e-9) {
    if (std::fabs(b) < 1e-9) return 0;
    x1 = -c / b;
    return 1;
  }
  const double d = b * b - 4.0 * a * c;
  if (d < -1e-9) return 0;
  // A discriminant within 1e-9 of zero counts as a double root, which also keeps slightly negative
  // values away from the square root.
  if (d < 1e-9) {
    x1 = -b / (2.0 * a);
    return 1;
  }
  const double sd = std::sqrt(d);
  x1 = (sd - b) / (2.0 * a);
  x2 = (-b - sd) / (2.0 * a);
  return 2;
}

}  // namespace tarvik
