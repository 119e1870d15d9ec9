#pragma once
// Planes in space and octagonal envelopes in the horizontal plane.

#include <limits>

#include "geometry/points.h"

namespace tarvik {

// Answer of TPlan::Def3Vertices when the three points are (nearly) aligned or equal.
inline constexpr int kPlanNoPlane = 1;

// A x + B y + C z + D = 0 with (A, B, C) a unit normal turned upwards (C >= 0).
class TPlan {
 public:
  double A = 0.0;
  double B = 0.0;
  double C = 0.0;
  double D = 0.0;

  static TPlan Create() { return {}; }
  void RAZ() { A = B = C = D = 0.0; }
  bool IsDefined() const { return A != 0.0 || B != 0.0 || C != 0.0; }
  // 0 when the plane through the three points is defined, kPlanNoPlane otherwise (the plane is then reset; with
  // message set, a warning goes to the log).
  int Def3Vertices(TVector3f v1, TVector3f v2, TVector3f v3, bool message);
  // z of the plane at (x, y); 0 for a vertical or undefined plane.
  double ZPlan(double x, double y) const;
  // Tilt from horizontal in [0, pi/2] and azimuth of the direction the plane faces, from +Y towards +X in [0, 2pi).
  void Orientation(double& tilt, double& azimuth) const;
};

// Octagonal envelope of points in the horizontal plane: the bounds of x, y, x + y and x - y.
class TOctoR {
 public:
  static TOctoR Create() { return {}; }
  bool IsEmpty() const { return FEmpty; }
  void SetEnveloppeXY(double x, double y);
  // Centre of the envelope's box; (0, 0) when empty.
  void CentreXY(TPoint2D& p) const;
  double XMin() const { return FXMin; }
  double XMax() const { return FXMax; }
  double YMin() const { return FYMin; }
  double YMax() const { return FYMax; }
  double SumMin() const { return FSMin; }
  double SumMax() const { return FSMax; }
  double DiffMin() const { return FDMin; }
  double DiffMax() const { return FDMax; }

 private:
  bool FEmpty = true;
  double FXMin = 0, FXMax = 0, FYMin = 0, FYMax = 0, FSMin = 0, FSMax = 0, FDMin = 0, FDMax = 0;
};

}  // namespace tarvik
