#pragma once
// Angle, vector and rounding routines of the models. All angles are in radians; -9999 is the undefined value.
// The routines keep no state, except that ArcSin and ArcCos record an out-of-range argument in the calling
// thread's ErrMath (1 for ArcSin, 2 for ArcCos) and log it; nothing here resets ErrMath.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "util/text/numeric.h"  // XchgReal

namespace tarvik {

// X, Y, Z.
using Vecteur = std::array<double, 3>;

// NaN gives 0, -9999 stays -9999; otherwise whole turns bring the angle into [0, 2pi), then mode 1 gives
// (-pi, pi], mode 2 (-pi/2, pi/2] (modulo pi), mode 3 [0, pi] (modulo pi), any other mode keeps [0, 2pi).
// An infinite angle, or one so large that a turn no longer changes it, gives -9999.
double NormAngle(double angle, uint8_t mode);
// sin x / cos x, with x moved 1e-5 off pi/2 when |cos x| < 1e-37.
double TanSafe(double x);
// Arc sine in [-pi/2, pi/2]; |x| > 1.00000001 gives 0, ErrMath = 1 and a log line with the caller text.
double ArcSin(double x, std::string_view caller = {});
// Arc cosine in [0, pi]; |x| > 1.001 gives 0, ErrMath = 2 and a log line with the caller text.
double ArcCos(double x, std::string_view caller = {});
// Direction of the vector with component b along the reference axis and a across it, normalised by mode.
double AngleXY(double a, double b, uint8_t mode);
// Mean direction in (-pi, pi] (sums of sines and cosines); 0 for no angle.
double AngleAverage(std::span<const double> angles);
// Direction of the segment (x1, y1) -> (x2, y2), in (-pi/2, 3pi/2), not normalised.
double AngleSegment2D(double x1, double y1, double x2, double y2);
// The point (x, y) turned by angle about (xc, yc).
void RotatePoint2D(double xc, double yc, double x, double y, double angle, double& xr, double& yr);
// Height at x of a hanging chain of half-span b and depth c: 0 at +-b, -c at 0; 0 when b <= 0.
double CatenaryY(double x, double b, double c);
// Area of the part of a disc of radius r below a chord at height h.
double CircleSegmentArea(double r, double h);
// x rounded to n decimals, halves to even.
double RoundDec(double x, int32_t n);
// True when a or b exceeds t and the two differ by more than t.
bool DiffersAbove(double a, double b, double t);
// |a - b| > 10^-n.
bool DiffersAtDecimals(double a, double b, int32_t n);
// True when one of the first n pairs differs at the decimals that show signifDigits significant digits of the
// largest magnitude of a (at most maxDecimals). n is limited to the shorter array.
bool ArraysDifferSignif(std::span<const double> a, std::span<const double> b, int32_t n, int32_t maxDecimals,
                        int32_t signifDigits);

// "(X=" x " Y=" y " Z=" z ")", each with ReStr(width, decimals).
std::string Vect3DStr(const Vecteur& v, uint8_t width, uint8_t decimals);
double NormVect3D(const Vecteur& v);
// The unit vector of the same direction; an unchanged copy when the length is 1e-9 or less.
Vecteur NormalizeVect3D(const Vecteur& v);
double ProdScal3D(const Vecteur& a, const Vecteur& b);
// c = a x b, made unit length when asked and its length exceeds 1e-9.
void ProdVect3D(const Vecteur& a, const Vecteur& b, bool normalise, Vecteur& c);
// Angle between the two vectors, in [0, pi].
double AngleVect3D(const Vecteur& a, const Vecteur& b);
// Unit vectors; the azimuth is measured from the Y axis towards the X axis.
Vecteur VectFromZenAzim(double zenith, double azimuth);
Vecteur VectFromHeightAzim(double height, double azimuth);

// Real roots of a x^2 + b x + c = 0: their count (0, 1 or 2); x1 and x2 start at 0.
uint8_t QuadraticRoots(double a, double b, double c, double& x1, double& x2);

// Exchanges two object references.
template <class T>
inline void XchgObj(T*& a, T*& b) noexcept {
  std::swap(a, b);
}

}  // namespace tarvik
