#pragma once
// Double-precision points of the site plan and of the 3D scene.

#include <string>

#include "geometry/vertex_arrays.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TDOSStr;

struct TPoint2D {
  double X = 0.0;
  double Y = 0.0;

  TPoint2D() = default;
  TPoint2D(double x, double y) : X(x), Y(y) {}
  static TPoint2D Create(double x, double y) { return {x, y}; }
  void SetP(double x, double y) { X = x; Y = y; }
  void Copy(const TPoint2D& p) { *this = p; }
  void AddXY(double x, double y) { X += x; Y += y; }
  bool Equal(const TPoint2D& p, double tolerance) const;
  TVector3f AsVertex() const { return {float(X), float(Y), 0.0f}; }
  // Euclidean distance in the plane, whatever the option.
  double Distance(const TPoint2D& p, int option = 3) const;
  // X' = X cos a + Y sin a, Y' = -X sin a + Y cos a (clockwise for a positive angle).
  void Rotation(double a);
  // Option 0: "X = x, Y = y"; any other option the short "(x, y)"; each with that many decimals (0 to 12).
  std::string DisplayStr(int option, int decimals) const;
};

struct TPoint3D {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;

  TPoint3D() = default;
  TPoint3D(double x, double y, double z) : X(x), Y(y), Z(z) {}
  static TPoint3D Create(double x, double y, double z) { return {x, y, z}; }
  static TPoint3D CreateCopy(const TPoint3D& p) { return p; }
  void Copy(const TPoint3D& p) { *this = p; }
  void SetP(double x, double y, double z) { X = x; Y = y; Z = z; }
  void SetP(TVector3f v) { SetP(v.x, v.y, v.z); }
  void SetP(TVector4f v) { SetP(v.x, v.y, v.z); }
  TVector3f AsVertex() const { return {float(X), float(Y), float(Z)}; }
  TVector4f AsVector() const { return {float(X), float(Y), float(Z), 0.0f}; }
  bool Equal(const TPoint3D& p, double epsilon) const;
  // The positional form of older files: X, Y and Z as three reals of the stream. efIOF_ReadError (the point
  // unchanged) when the record ends early.
  tErrorRec Read(TDOSStr& stream);
  // "X = x, Y = y, Z = z", each with that many decimals.
  std::string DisplayStr(int decimals) const;
  // Adds p, or subtracts it when direct is false.
  void Translation(bool direct, const TPoint3D& p);
  // Direct: the turn of RotateVertexAzimTilt(phi, theta); inverse: its transpose, which undoes it.
  void Rotation(bool direct, double phi, double theta);
  void RotationOX(bool direct, double phi);
  void RotationOY(bool direct, double phi);
  void RotationOZ(bool direct, double phi);
};

}  // namespace tarvik
