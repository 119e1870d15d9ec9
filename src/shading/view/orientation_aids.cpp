/*
 * Computes the geometry and screen places of the view's orientation aids, without drawing
 * anything. Most of it is free functions that depend on their arguments alone; the compass drawer
 * is the part with state, a camera. Its Initialize methods set that camera's position and up
 * vector, then its target and scale, and turn it last, after which ToScreen can project arrow
 * points.
 */
#include "shading/view/orientation_aids.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {
// Limits x to [lo, hi] only when lo is below hi.
float AidsLimit(float x, float lo, float hi) { return lo < hi ? std::clamp(x, lo, hi) : x; }
}  // namespace

bool LabelScreenPlace(const TViewCamera& aCamera, TVector3f aPoint, float& bX, float& bY) {
  float x = 0, y = 0;
  // On failure bX and bY keep the caller's values.
  if (!WorldToScreenOnBorder(aCamera, aPoint, x, y)) return false;
  const float s = static_cast<float>(GLLineScale());
  const float w = static_cast<float>(aCamera.Width), h = static_cast<float>(aCamera.Height);
  // The limit comes before the 10 pixel shift below: with s = 1 and a width of 800, x = 790 is
  // held at 740 and returned as 750.
  x = AidsLimit(x, 0, w - 60 * s);
  y = h - y;
  y = AidsLimit(y, 10 * s, h - 20 * s);
  bX = std::round(x) + 10;
  bY = std::round(y);
  return true;
}

std::vector<TVector3f> SunWedge(const TViewCamera& aCamera, TVector3f aSun) {
  double a;
  if (aCamera.Orthogonal) {
    // At scene scale 1 and a width of 1920 pixels a is 0.35; doubling either halves it. The guards
    // keep a zero scale or width out of the division.
    a = 0.35 / (aCamera.SceneScale > 0 ? aCamera.SceneScale : 1) * 1920.0 / std::max(1, aCamera.Width);
  } else {
    const TVector3f p = aCamera.Position;
    a = std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z) / 150.0;
  }
  const double l = std::sqrt(double(aSun.x) * aSun.x + double(aSun.y) * aSun.y + double(aSun.z) * aSun.z);
  // The sun's full length scales x and y: a sun at (3, 0, 4) with a = 1 has l = 5 and k = 4, which
  // puts the ground point at (12, 0, 0). A zero vector gives k = 0 instead of a division by zero.
  const double k = l > 0 ? 20 * a / l : 0;
  return {aSun, {0, 0, 0}, {static_cast<float>(aSun.x * k), static_cast<float>(aSun.y * k), 0}, aSun};
}

std::vector<TCardinalLabel> CardinalLabels(int aSgnLat, bool aAxes) {
  // Only the value 1 counts as northern; there +Y is south and +X is west.
  const bool north = aSgnLat == 1;
  if (aAxes)
    return {{{0, 0, 10000}, "ZCoord"}, {{0, 10000, 0}, "YCoord"}, {{10000, 0, 0}, "XCoord"}};
  return {{{0, 0, 10000}, "Zenith"},
          {{0, 10000, 0}, north ? "South" : "North"},
          {{0, -10000, 0}, north ? "North" : "South"},
          {{10000, 0, 0}, north ? "West" : "East"},
          {{-10000, 0, 0}, north ? "East" : "West"}};
}

bool CompassShown(bool aBuildingFrame, bool aSingleObject, const TViewCamera& aCamera) {
  return aBuildingFrame && !aSingleObject && aCamera.Orthogonal && aCamera.Position.z > 1;
}

void CompassCamera(TViewType aView, TVector3f& bPosition, TVector3f& bUp) {
  switch (aView) {
    case TViewType::viewTop:
      bPosition = {0, 0, 50};
      // Looking straight down, an up vector along Z would be parallel to the line of sight, so the
      // top view takes +Y.
      bUp = {0, 1, 0};
      break;
    case TViewType::viewPerspective:
      bPosition = {-24, -24, 40};
      bUp = {0, 0, 1};
      break;
    case TViewType::viewFront:
      bPosition = {0, -50, 0};
      bUp = {0, 0, 1};
      break;
    case TViewType::viewSide:
      bPosition = {-50, 0, 0};
      bUp = {0, 0, 1};
      break;
  }
}

std::vector<TVector3f> CompassNorthArrow() {
  const TVector3f o{-4, -2, 0};
  // One continuous strip: the outer edges first, then the raised inner point, from which the line
  // runs to the tip and back so that it can end at the start without lifting.
  const TVector3f n[] = {{0, 0, 0}, {1.5f, 4, 0}, {3, 0, 0}, {1.5f, 1, 0.5f}, {1.5f, 4, 0}, {1.5f, 1, 0.5f}, {0, 0, 0}};
  std::vector<TVector3f> r;
  for (const TVector3f& p : n) r.push_back({p.x + o.x, p.y + o.y, p.z + o.z});
  return r;
}

namespace {

// Leaves Position and Up alone, so it can follow whichever way they were chosen. RotateNorth needs
// the target set here.
void PrepareCompassCamera(TViewCamera& c) {
  c.Target = {0, 0, 0};
  c.Orthogonal = true;
  c.SceneScale = TViewCamera::kOrthoBaseHeight / 10;
  c.Width = c.Height = 150;
}

// v turned by a (radians) about the vertical, counter-clockwise seen from above.
TVector3f TurnAboutZ(TVector3f v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y), v.z};
}

}  // namespace

void TGLCompassDrawer::Initialize(TViewType aViewType, double aAzimuthOffset) {
  CompassCamera(aViewType, Camera.Position, Camera.Up);
  PrepareCompassCamera(Camera);
  RotateNorth(aAzimuthOffset);
}

void TGLCompassDrawer::Initialize(const TViewCamera& aView, double aAzimuthOffset) {
  const TVector3f d = aView.Direction();
  Camera.Position = {-50 * d.x, -50 * d.y, -50 * d.z};
  Camera.Up = aView.Up;
  PrepareCompassCamera(Camera);
  RotateNorth(aAzimuthOffset);
}

void TGLCompassDrawer::RotateNorth(double aAngle) {
  // The building's frame shows a site azimuth A at A + offset, which turns the scene clockwise seen from above;
  // the camera turned the other way about the arrow shows the arrow turned with the scene.
  if (IsTopView(Camera)) {
    // The position lies on the turning axis here, so turning it would change nothing; only the up
    // vector shows the angle.
    Camera.Up = TurnAboutZ(Camera.Up, aAngle);  // the roll about the downward line of sight
  } else {
    Camera.Position = TurnAboutZ(Camera.Position - Camera.Target, aAngle) + Camera.Target;
    // Up takes the same turn as the position, or the picture would tilt; an up vector along Z
    // stays as it is.
    Camera.Up = TurnAboutZ(Camera.Up, aAngle);
  }
}

// The arrow's tip (-2.5, 2, 0) goes to y = -2 for a northern aSgnLat and stays at y = 2 for a
// negative one, before projection.
TVector3f TGLCompassDrawer::ToScreen(TVector3f aArrowPoint, int aSgnLat) const {
  // The arrow points along +Y in its own frame; north is -Y in the northern hemisphere, +Y in the southern.
  return Camera.WorldToScreen({aArrowPoint.x, -aArrowPoint.y * (aSgnLat < 0 ? -1.0f : 1.0f), aArrowPoint.z});
}

std::vector<TVector3f> PolyFieldGridSegments(double aXMin, double aXMax, double aXStep, double aYMin, double aYMax,
                                             double aYStep, double aRowPadding) {
  std::vector<TVector3f> s;
  // Written as negated comparisons so that a NaN is refused too, along with reversed ranges.
  if (!(aXStep > 0) || !(aYStep > 0) || !(aXMax >= aXMin) || !(aYMax >= aYMin)) return s;
  // The first sample at or above the minimum, on the scale's steps from 0.
  const double xb = std::ceil(aXMin / aXStep - 1e-9) * aXStep, yb = std::ceil(aYMin / aYStep - 1e-9) * aYStep;
  const double xm = aXMax, ym = aYMax, xs = aXStep, ys = aYStep, R = aRowPadding;
  auto seg = [&s](double x0, double y0, double x1, double y1) {
    s.push_back({static_cast<float>(x0), static_cast<float>(y0), 0});
    s.push_back({static_cast<float>(x1), static_cast<float>(y1), 0});
  };
  for (double y = yb; y <= ym + 1e-9; y += ys) seg(aXMin, y, aXMax, y);
  // Rows from y = 0 upwards, the row at (j - 1) * ys shifted by j * R: with R = 0.5 the shifts are
  // 0.5, 1, 1.5. The 1e-9 margins keep a last line that rounding has pushed just past a limit.
  for (int j = 1;; ++j) {
    const double y = (j - 1) * ys;
    if (y > ym + 1e-9) break;
    const double x0 = j * R;
    for (double x = x0; x <= xm + 1e-9; x += xs)
      if (x >= xb - 1e-9) seg(x, y, x, y + ys);
    // The shift moves the starting line away from the left limit, so the lines to its left need a
    // walk of their own.
    for (double x = x0; x >= xb - 1e-9; x -= xs)
      if (x <= xm + 1e-9) seg(x, y, x, y + ys);
  }
  // Rows from y = 0 downwards carry the same shift on: 0, -0.5, -1 for R = 0.5. They start from
  // xb, a multiple of the step, so they stay in line with the rows above. For a padding of zero or
  // more x0 is never right of xb, and walking right is enough.
  for (int j = 0;; ++j) {
    const double y = -j * ys;
    if (y < yb - 1e-9) break;
    const double x0 = xb - j * R;
    for (double x = x0; x <= xm + 1e-9; x += xs)
      if (x >= xb - 1e-9) seg(x, y, x, y - ys);
  }
  return s;
}

}  // namespace tarvik
