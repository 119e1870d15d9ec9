/*
 * Works out where the reference grids of a 3D view lie, how dense they are, and how far back an
 * orthogonal camera must stand. GridsFor takes ranges and a base step from the scene box or, in a
 * standard orthogonal view, from the camera's target and scale; GridStepOf then rounds the step.
 * PlaceOrthogonalCamera uses a grid's XY range with the scene's heights and moves the camera
 * without turning it.
 */
#include "shading/view/view_grids.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

TVector3f GridUnit(TVector3f v) {
  const double l = VectorLength3f(v);
  if (l <= 0) return {0, 0, 0};
  return {float(v.x / l), float(v.y / l), float(v.z / l)};
}

}  // namespace

void PlaceOrthogonalCamera(TViewCamera& c, const TAABB& aGrid, const TAABB& aScene) {
  if (!c.Orthogonal) return;
  double m = 0;
  for (float x : {aGrid.Min.x, aGrid.Max.x})
    for (float y : {aGrid.Min.y, aGrid.Max.y})
      for (float z : {aScene.Min.z, aScene.Max.z}) m = std::max(m, VectorLength3f(TVector3f{x, y, z} - c.Target));
  // The farthest corner is m from the target. With m = 10 the camera stands 31 m away and sees 63
  // m deep, so corners at most 41 m off stay in range.
  const TVector3f u = GridUnit(c.Position - c.Target);
  c.Position = c.Target + u * float(3 * m + 1);
  c.DepthOfView = 2 * (3 * m + 1) + 1;
}

// ---- Grids ----

double GridStepOf(double t, TGridStepTop aTop) {
  static constexpr double kLadder[] = {0.01, 0.1, 1, 5, 10, 25, 50, 75, 100, 150, 200, 500, 1000};
  // The ladder must stay ascending because the first match is returned: 30 gives 50.
  for (double s : kLadder)
    if (s >= t) return s;
  return aTop == TGridStepTop::KeepLarger ? t : 2000;
}

TGridLayout GridsFor(const TAABB& aBox, bool aEmptyScene, const TViewCamera& c, bool aShow, TGridStepTop aTop) {
  TGridLayout g;
  const TAABB b = aEmptyScene ? TAABB{} : aBox;
  const double ex = std::max(double(b.Max.x - b.Min.x), 20.0), ey = std::max(double(b.Max.y - b.Min.y), 20.0);
  g.SunPathDiameter = 4 * std::max(ex, ey);
  const bool top = IsTopView(c), front = IsFrontView(c) || IsBackView(c), side = IsSideView(c);
  const bool standard = top || front || side;
  if (aShow) {
    // IsPerspectiveView looks at the direction, not the projection, so an oblique orthogonal
    // camera also gets the ground grid.
    g.ShowXY = !c.Orthogonal || IsPerspectiveView(c) || top;
    g.ShowXZ = front;
    g.ShowYZ = side;
  }
  double x0 = std::min(b.Min.x - ex / 10, -10.0), x1 = std::max(b.Max.x + ex / 10, 10.0);
  double y0 = std::min(b.Min.y - ey / 10, -10.0), y1 = std::max(b.Max.y + ey / 10, 10.0);
  double t = std::max(ex, ey) / 20;
  if (c.Orthogonal && standard) {
    t = 2 / c.SceneScale;
    // The grids of the view follow the target, 30 base steps beyond it or beyond -10 / 10 m.
    const auto from = [t](float aAt) { return std::min(double(aAt), -10.0) - 30 * t; };
    const auto to = [t](float aAt) { return std::max(double(aAt), 10.0) + 30 * t; };
    if (side) {
      g.YZAtX = x0;
      g.YZ.Min = {0, float(from(c.Target.y)), float(from(c.Target.z))};
      g.YZ.Max = {0, float(to(c.Target.y)), float(to(c.Target.z))};
    }
    if (front) {
      g.XZAtY = y0;
      g.XZ.Min = {float(from(c.Target.x)), 0, float(from(c.Target.z))};
      g.XZ.Max = {float(to(c.Target.x)), 0, float(to(c.Target.z))};
    }
    if (top) {
      x0 = from(c.Target.x);
      x1 = to(c.Target.x);
      y0 = from(c.Target.y);
      y1 = to(c.Target.y);
    }
  }
  g.Step = GridStepOf(t, aTop);
  // Snapping outwards puts the limits on multiples of Step. In a top view with SceneScale 0.5 and
  // target x = 50, t is 4 and Step 5; x runs from -130 to 170 and widens to -135 and 175.
  g.XY.Min = {float((std::floor(x0 / g.Step) - 1) * g.Step), float((std::floor(y0 / g.Step) - 1) * g.Step), 0};
  g.XY.Max = {float((std::floor(x1 / g.Step) + 1) * g.Step), float((std::floor(y1 / g.Step) + 1) * g.Step), 0};
  return g;
}

}  // namespace tarvik
