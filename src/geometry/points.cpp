/*
 * Moves, turns, compares, prints and reads points held in double precision. Moves and turns change
 * the point in place, so old coordinates still needed are saved before being overwritten. The read
 * changes the point only once its three values have proved good. Angles are in radians.
 */
#include "geometry/points.h"

#include <algorithm>
#include <cmath>

#include "util/files/dos_str.h"
#include "util/text/number_format.h"

namespace tarvik {

// The tolerance applies to each axis separately: with 1.0, a point 0.9 off in both X and Y is
// equal although it is 1.27 away.
bool TPoint2D::Equal(const TPoint2D& p, double tolerance) const {
  return std::fabs(X - p.X) <= tolerance && std::fabs(Y - p.Y) <= tolerance;
}

double TPoint2D::Distance(const TPoint2D& p, int /*option*/) const { return std::hypot(X - p.X, Y - p.Y); }

// (1, 0) turned by pi/2 becomes (0, -1).
void TPoint2D::Rotation(double a) {
  const double c = std::cos(a), s = std::sin(a);
  const double x = X;
  X = x * c + Y * s;
  Y = -x * s + Y * c;
}

std::string TPoint2D::DisplayStr(int option, int decimals) const {
  // Clamped before the cast, as -1 would otherwise become 255 decimals.
  const uint8_t d = uint8_t(std::clamp(decimals, 0, 12));
  if (option == 0) return "X = " + ReStr(X, 0, d) + ", Y = " + ReStr(Y, 0, d);
  return "(" + ReStr(X, 0, d) + ", " + ReStr(Y, 0, d) + ")";
}

tErrorRec TPoint3D::Read(TDOSStr& stream) {
  tErrorRec rec;
  // The stream gives 0 for the missing bytes of a short real: a record cut short is told by what remains.
  const int64_t needed = 3 * (stream.FormatDble ? 8 : 6);
  // Measured before the reads, which move the position: 24 bytes are needed with FormatDble, 18
  // without.
  const bool whole = stream.Size() - stream.Position() >= needed;
  const double x = stream.ReadReal(), y = stream.ReadReal(), z = stream.ReadReal();
  if (!whole || stream.IOError != 0) {
    rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
    return rec;
  }
  SetP(x, y, z);
  return rec;
}

std::string TPoint3D::DisplayStr(int decimals) const {
  const uint8_t d = uint8_t(std::clamp(decimals, 0, 12));
  return "X = " + ReStr(X, 0, d) + ", Y = " + ReStr(Y, 0, d) + ", Z = " + ReStr(Z, 0, d);
}

bool TPoint3D::Equal(const TPoint3D& p, double epsilon) const {
  return std::fabs(X - p.X) <= epsilon && std::fabs(Y - p.Y) <= epsilon && std::fabs(Z - p.Z) <= epsilon;
}

void TPoint3D::Translation(bool direct, const TPoint3D& p) {
  const double k = direct ? 1.0 : -1.0;
  X += k * p.X;
  Y += k * p.Y;
  Z += k * p.Z;
}

void TPoint3D::Rotation(bool direct, double phi, double theta) {
  const double ca = std::cos(phi), sa = std::sin(phi), ct = std::cos(theta), st = std::sin(theta);
  // Same turn as RotationOZ(true, phi) followed by RotationOX(false, theta). The rows are
  // orthonormal, so swapping the indices below gives the inverse.
  const double m[3][3] = {{ca, sa, 0.0}, {-sa * ct, ca * ct, -st}, {-sa * st, ca * st, ct}};
  const double v[3] = {X, Y, Z};
  double r[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = 0.0;
    for (int j = 0; j < 3; ++j) r[i] += (direct ? m[i][j] : m[j][i]) * v[j];
  }
  X = r[0];
  Y = r[1];
  Z = r[2];
}

void TPoint3D::RotationOX(bool direct, double phi) {
  const double c = std::cos(phi), s = direct ? std::sin(phi) : -std::sin(phi);
  const double y = Y;
  Y = c * y + s * Z;
  Z = -s * y + c * Z;
}

void TPoint3D::RotationOY(bool direct, double phi) {
  const double c = std::cos(phi), s = direct ? std::sin(phi) : -std::sin(phi);
  const double x = X;
  // X goes first because it needs the old Z; the line after it takes the saved x.
  X = c * x - s * Z;
  Z = c * Z + s * x;
}

void TPoint3D::RotationOZ(bool direct, double phi) {
  const double c = std::cos(phi), s = direct ? std::sin(phi) : -std::sin(phi);
  const double x = X;
  X = x * c + Y * s;
  Y = -x * s + Y * c;
}

}  // namespace tarvik
