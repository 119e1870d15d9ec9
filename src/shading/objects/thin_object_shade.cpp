#include "shading/objects/thin_object_shade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/math/math_angles.h"

namespace tarvik {

namespace {

constexpr double kSunRadius = 0.00462512185;    // rad, the sun's angular radius
constexpr double kSunDiameter = 0.0092502437;   // rad
constexpr int kDistribPoints = 20;
constexpr int kCellSteps = 40;
constexpr double kStartAngle = TThinObjectShade::kCellsStartAngle;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The profile read between its points, 0 outside it.
double Interpolate(const std::vector<TThinObjectShade::TPoint>& aP, double aX) {
  if (aP.size() < 2 || aX < aP.front().X || aX > aP.back().X) return 0.0;
  for (size_t i = 1; i < aP.size(); ++i)
    if (aX <= aP[i].X) {
      const double dx = aP[i].X - aP[i - 1].X;
      return dx > 0 ? aP[i - 1].Y + (aP[i].Y - aP[i - 1].Y) * (aX - aP[i - 1].X) / dx : aP[i].Y;
    }
  return aP.back().Y;
}

// Midpoint rule over aSteps steps.
double Integrate(const std::vector<TThinObjectShade::TPoint>& aP, double aFrom, double aTo, int aSteps) {
  if (!(aTo > aFrom)) return 0.0;
  const double h = (aTo - aFrom) / aSteps;
  double s = 0.0;
  for (int i = 0; i < aSteps; ++i) s += Interpolate(aP, aFrom + (i + 0.5) * h);
  return s * h;
}

// Where the profile crosses aLevel between points i - 1 and i.
double Crossing(const TThinObjectShade::TPoint& a, const TThinObjectShade::TPoint& b, double aLevel) {
  return b.Y != a.Y ? a.X + (aLevel - a.Y) * (b.X - a.X) / (b.Y - a.Y) : a.X;
}

}  // namespace

double TThinObjectShade::SunDiameter() const { return 2.0 * (SunHeight - ObjectHeight) * std::tan(kSunRadius); }

double TThinObjectShade::SunDiamDrawing() const {
  return 2.0 * ((SunHeight - ObjectHeight) * std::tan(kSunRadius) - ObjectWidth / 2.0);
}

double TThinObjectShade::SunThickness() const { return 0.2 * SunDiamDrawing(); }

double TThinObjectShade::GroundXCenter() const {
  const double d = ObjectHeight - SunHeight;
  return d != 0.0 ? SunXCenter * ObjectHeight / d : 0.0;
}

double TThinObjectShade::LimitShadeXL() const {
  const double d = SunHeight - ObjectHeight;
  // An object on the cells: its shade is its own width.
  if (ObjectHeight <= 0.0 || d <= 0.0) return -ObjectWidth / 2.0;
  const double e = SunXCenter + SunDiamDrawing() / 2.0;
  return e + (-ObjectWidth / 2.0 - e) * SunHeight / d;
}

double TThinObjectShade::LimitShadeXR() const {
  const double d = SunHeight - ObjectHeight;
  if (ObjectHeight <= 0.0 || d <= 0.0) return ObjectWidth / 2.0;
  const double e = SunXCenter - SunDiamDrawing() / 2.0;
  return e + (ObjectWidth / 2.0 - e) * SunHeight / d;
}

double TThinObjectShade::SunAngle() const {
  // A sun all but overhead is overhead (pi / 2), the limit of the angle from either side, not 0: the angle keeps no
  // jump of 90 degrees as the sun crosses the vertical.
  if (std::abs(SunXCenter) <= 1e-9) return std::numbers::pi / 2.0;
  return std::atan2(SunHeight - ObjectHeight, -SunXCenter);
}

double TThinObjectShade::ShadingFactor(double aX) const {
  if (ObjectWidth <= 0.0) return 0.0;
  if (ObjectHeight <= 0.0 || SunHeight <= ObjectHeight) return std::abs(aX) <= ObjectWidth / 2.0 ? 1.0 : 0.0;
  const double a = ObjectWidth / (ObjectHeight * std::sin(kSunDiameter));
  const double xs = aX - aX * SunHeight / ObjectHeight;
  const double ds = SunDiameter();
  const double b1 = xs - 0.5 * ds * a, b2 = xs + 0.5 * ds * a;
  const double r = ds / 2.0, area = std::numbers::pi * ds * ds / 4.0;
  return (CircleSegmentArea(r, SunXCenter + r - b1) - CircleSegmentArea(r, SunXCenter + r - b2)) / area;
}

TThinObjectShade::TDistribution TThinObjectShade::ShadingDistribution() const {
  TDistribution d;
  d.LimL = LimitShadeXL();
  d.LimR = LimitShadeXR();
  for (int k = 1; k <= kDistribPoints; ++k) {
    const double x = d.LimL + (k - 1) * (d.LimR - d.LimL) / (kDistribPoints - 1);
    d.Points.push_back({x, 100.0 * std::min(ShadingFactor(x), 1.0)});
  }
  for (const TPoint& p : d.Points) d.Max = std::max(d.Max, p.Y);
  // The shade's width at half its height: from the first rise across half the maximum to the last fall, which for
  // the one hump this shade has are the first and the second crossing; a dip below half inside the shade (never
  // seen with a disc's profile) is counted in the width rather than cutting it.
  const double half = d.Max / 2.0;
  double first = 0.0, last = 0.0;
  bool rose = false;
  for (size_t i = 1; i < d.Points.size(); ++i) {
    const TPoint &a = d.Points[i - 1], &b = d.Points[i];
    if (!rose && a.Y < half && b.Y >= half) {
      first = Crossing(a, b, half);
      rose = true;
    }
    if (a.Y >= half && b.Y < half) last = Crossing(a, b, half);
  }
  d.HalfWidth = rose && last > first ? last - first : 0.0;
  d.Integral = Integrate(d.Points, d.LimL, d.LimR, 100) / 100.0;
  return d;
}

TThinObjectShade::TCellsLoss TThinObjectShade::CellsLoss() const {
  TCellsLoss loss;
  const double cs = CellSize, ic = InterCells;
  if (!(cs > 0.0)) return loss;
  const double bounds[3][2] = {{-cs / 2 - cs - ic, -cs / 2 - ic}, {-cs / 2, cs / 2}, {cs / 2 + ic, cs / 2 + ic + cs}};
  std::vector<TPoint>* into[3] = {&loss.Left, &loss.Centre, &loss.Right};
  TThinObjectShade at = *this;
  const double step = (std::numbers::pi / 2.0 - kStartAngle) * 2.0 / kCellSteps;
  for (int i = 1; i <= kCellSteps; ++i) {
    const double c = kStartAngle + (i - 0.5) * step;
    at.SunXCenter = -(SunHeight - ObjectHeight) / std::tan(c);
    const TDistribution d = at.ShadingDistribution();
    for (int k = 0; k < 3; ++k) {
      const double avg = Integrate(d.Points, bounds[k][0], bounds[k][1], 20) / cs;
      into[k]->push_back({c * kRadToDeg, avg});
      loss.Max = std::max(loss.Max, avg);
    }
  }
  return loss;
}

}  // namespace tarvik
