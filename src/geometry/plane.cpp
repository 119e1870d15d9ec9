/*
 * Fits a plane through three points, reads heights, tilt and azimuth back from its four
 * coefficients, and grows an eight-sided envelope point by point. The plane queries rely on the
 * unit, upward normal that the fit leaves. After a failed fit the coefficients are zero and the
 * queries still answer, so IsDefined has to be asked first.
 */
#include "geometry/plane.h"

#include <algorithm>
#include <cmath>

#include "util/core/log.h"

namespace tarvik {

int TPlan::Def3Vertices(TVector3f v1, TVector3f v2, TVector3f v3, bool message) {
  const double ux = double(v2.x) - v1.x, uy = double(v2.y) - v1.y, uz = double(v2.z) - v1.z;
  const double wx = double(v3.x) - v1.x, wy = double(v3.y) - v1.y, wz = double(v3.z) - v1.z;
  double a = uy * wz - uz * wy, b = uz * wx - ux * wz, c = ux * wy - uy * wx;
  const double len = std::sqrt(a * a + b * b + c * c);
  if (len <= 1e-9) {
    RAZ();
    if (message) WriteLogMsg("The three points do not define a plane", "TPlan", "Def3Vertices", ltWarn);
    return kPlanNoPlane;
  }
  // A vertical plane (c = 0) has no upward side, so its normal keeps the direction given by the
  // order of the points.
  const double k = (c < 0 ? -1.0 : 1.0) / len;
  A = a * k;
  B = b * k;
  C = c * k;
  D = -(A * v1.x + B * v1.y + C * v1.z);
  return 0;
}

double TPlan::ZPlan(double x, double y) const {
  if (std::fabs(C) <= 1e-9) return 0.0;
  return -(A * x + B * y + D) / C;
}

void TPlan::Orientation(double& tilt, double& azimuth) const {
  // Rounding can push |C| just above 1, where acos would give NaN.
  tilt = std::acos(std::clamp(std::fabs(C), 0.0, 1.0));
  const double s = C < 0 ? -1.0 : 1.0;
  azimuth = VectorAzimuth3f({float(s * A), float(s * B), 0.0f});
}

void TOctoR::SetEnveloppeXY(double x, double y) {
  const double s = x + y, d = x - y;
  // The first point sets the eight bounds; otherwise their initial zeros would pull the origin in.
  if (FEmpty) {
    FXMin = FXMax = x;
    FYMin = FYMax = y;
    FSMin = FSMax = s;
    FDMin = FDMax = d;
    FEmpty = false;
    return;
  }
  FXMin = std::min(FXMin, x);
  FXMax = std::max(FXMax, x);
  FYMin = std::min(FYMin, y);
  FYMax = std::max(FYMax, y);
  FSMin = std::min(FSMin, s);
  FSMax = std::max(FSMax, s);
  FDMin = std::min(FDMin, d);
  FDMax = std::max(FDMax, d);
}

void TOctoR::CentreXY(TPoint2D& p) const {
  if (FEmpty) {
    p.SetP(0.0, 0.0);
    return;
  }
  p.SetP((FXMin + FXMax) / 2.0, (FYMin + FYMax) / 2.0);
}

}  // namespace tarvik
