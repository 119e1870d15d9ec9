/*
 * Holds the camera mathematics of the 3D view, along with colour conversions and a line scale
 * shared by the whole program. A camera's position, target and up vector give the view matrix, its
 * size and depth settings the projection, and their product carries world points to the screen;
 * the inverse of that product carries them back for picking rays. Matrices are stored column by
 * column, which the multiply, transform and invert functions must all agree on. Screen y counts
 * upwards from the bottom edge, except in ScreenPointToRay, which takes y from the top. The view
 * tests at the end classify a camera by its rounded direction.
 */
#include "shading/view/view_helpers.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

double gViewLineScale = 1.0;

struct TViewV3 {
  double x, y, z;
};
TViewV3 ViewV3(TVector3f v) { return {v.x, v.y, v.z}; }
TViewV3 ViewSub(TViewV3 a, TViewV3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TViewV3 ViewCross(TViewV3 a, TViewV3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double ViewDot(TViewV3 a, TViewV3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged instead of turning into NaN, so coinciding Position and
// Target give a zero direction.
TViewV3 ViewNorm(TViewV3 a) {
  const double l = std::sqrt(ViewDot(a, a));
  return l > 0 ? TViewV3{a.x / l, a.y / l, a.z / l} : a;
}

}  // namespace

double GLLineScale() { return gViewLineScale; }
// Zero, negative and NaN scales all fall back to 1, which keeps the stored factor positive.
void SetGLLineScale(double aScale) { gViewLineScale = aScale > 0 ? aScale : 1.0; }
// Never shrinks lines: 184 dpi gives 2, and 92 or less gives 1.
double GLLineScaleForDpi(int aDpi) { return aDpi > 92 ? aDpi / 92.0 : 1.0; }

// Leaves w untouched, which lets the overload below set the alpha before calling it.
void ColorToGLVector(uint32_t aColor, TVector4f& aVector) {
  aVector.x = static_cast<float>((aColor & 0xFFu) / 255.0);
  aVector.y = static_cast<float>(((aColor >> 8) & 0xFFu) / 255.0);
  aVector.z = static_cast<float>(((aColor >> 16) & 0xFFu) / 255.0);
}

TVector4f ColorToGLVector(uint32_t aColor, float aAlpha) {
  TVector4f v{0, 0, 0, aAlpha};
  ColorToGLVector(aColor, v);
  return v;
}

bool GLVectorToColor(const TVector4f& aVector, uint32_t& aColor) {
  const double c[3] = {std::round(aVector.x * 255.0), std::round(aVector.y * 255.0), std::round(aVector.z * 255.0)};
  // The negated test also rejects NaN. All three channels are checked before aColor is written, so
  // a failure leaves it as it was.
  for (double x : c)
    if (!(x >= 0 && x <= 255)) return false;
  aColor = static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) | (static_cast<uint32_t>(c[2]) << 16);
  return true;
}

// Runs from pale green through yellow to red: 0 gives (0.5, 1, 0.5), 25 gives (0.75, 1, 0.5), 50
// gives (1, 1, 0), 75 gives (1, 0.5, 0). Above 100 it stays red; w is 0 throughout.
TVector4f WeightToColor(double aWeight) {
  if (aWeight > 100) return {1, 0, 0, 0};
  if (aWeight < 50) return {static_cast<float>(0.5 + 0.5 * aWeight / 50), 1, 0.5f, 0};
  return {1, static_cast<float>(1 - (aWeight - 50) / 50), 0, 0};
}

TMatrix4d IdentityMatrix4d() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Element (row, c) sits at c * 4 + row. The product applies b to a point first and a second, hence
// projection times view in ViewProjection.
TMatrix4d MultiplyMatrix4d(const TMatrix4d& a, const TMatrix4d& b) {
  TMatrix4d r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

TVector4f TransformPoint4d(const TMatrix4d& m, const TVector4f& p) {
  double r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row] * p.w;
  return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]), static_cast<float>(r[3])};
}

TMatrix4d InvertMatrix4d(const TMatrix4d& m) {
  // Gauss-Jordan on the 4 x 4, partial pivoting.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[c * 4 + r];
      a[r][c + 4] = r == c ? 1 : 0;
    }
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    // A singular matrix yields the identity, and the caller gets no other sign of it.
    if (std::fabs(a[p][c]) < 1e-300) return IdentityMatrix4d();
    if (p != c)
      for (int k = 0; k < 8; ++k) std::swap(a[p][k], a[c][k]);
    // The pivot is copied first, because the loop overwrites a[c][c] with 1 partway along the row;
    // f below is copied for the same reason.
    const double d = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= d;
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        const double f = a[r][c];
        for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
      }
  }
  TMatrix4d r{};
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r[c * 4 + row] = a[row][c + 4];
  return r;
}

TVector3f TViewCamera::Direction() const {
  const TViewV3 d = ViewNorm(ViewSub(ViewV3(Target), ViewV3(Position)));
  return {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
}

TMatrix4d TViewCamera::ViewMatrix() const {
  const TViewV3 f = ViewNorm(ViewSub(ViewV3(Target), ViewV3(Position)));
  TViewV3 up = ViewV3(Up);
  // An up vector along the view direction (a camera looking straight down with Z up) takes +Y instead.
  if (std::fabs(ViewDot(ViewNorm(up), f)) > 0.999999) up = std::fabs(f.y) < 0.9 ? TViewV3{0, 1, 0} : TViewV3{0, 0, 1};
  // s is normalised because f and up need not be perpendicular. u needs no such step, being the
  // cross product of two perpendicular unit vectors.
  const TViewV3 s = ViewNorm(ViewCross(f, up));
  const TViewV3 u = ViewCross(s, f);
  const TViewV3 e = ViewV3(Position);
  // The camera looks along its own negative z axis, so f enters negated; the last column moves
  // Position to the origin.
  return {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -ViewDot(s, e), -ViewDot(u, e), ViewDot(f, e), 1};
}

TMatrix4d TViewCamera::ProjectionMatrix() const {
  const double aspect = Height > 0 ? static_cast<double>(Width) / Height : 1.0;
  const double n = NearPlane, f = DepthOfView;
  if (Orthogonal) {
    // Half the visible height: doubling SceneScale halves what is seen. NearPlane plays no part in
    // this branch.
    const double h = 0.5 * kOrthoBaseHeight / (SceneScale > 0 ? SceneScale : 1.0);
    const double w = h * aspect;
    // The orthogonal view sees as far behind the camera as in front of it: objects are never cut at the eye.
    const double on = -f, of = f;
    return {1 / w, 0, 0, 0, 0, 1 / h, 0, 0, 0, 0, -2 / (of - on), 0, 0, 0, -(of + on) / (of - on), 1};
  }
  // Depth maps to -1 at the near plane and 1 at the far one. With n = 1 and f = 3 the z terms are
  // -2 and -3: a point 1 ahead gives (2 - 3) / 1 = -1, a point 3 ahead gives (6 - 3) / 3 = 1.
  // NearPlane must be above zero and differ from DepthOfView.
  const double t = 1.0 / std::tan(0.5 * FieldOfViewDeg * 3.14159265358979323846 / 180.0);
  return {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
}

TMatrix4d TViewCamera::ViewProjection() const { return MultiplyMatrix4d(ProjectionMatrix(), ViewMatrix()); }

// Returned z runs from 0 at the near limit to 1 at the far one, and is -1 for a perspective point
// behind the eye or on its plane. Behind the eye x and y are mirrored, so check z before using
// them.
TVector3f TViewCamera::WorldToScreen(TVector3f aWorld) const {
  const TMatrix4d m = ViewProjection();
  double r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = m[row] * aWorld.x + m[4 + row] * aWorld.y + m[8 + row] * aWorld.z + m[12 + row];
  if (r[3] == 0) return {0, 0, -1};
  const double x = r[0] / r[3], y = r[1] / r[3], z = r[2] / r[3];
  return {static_cast<float>(Width * (x + 1) / 2), static_cast<float>(Height * (y + 1) / 2),
          r[3] < 0 ? -1.0f : static_cast<float>((z + 1) / 2)};
}

// Reverses WorldToScreen with the same conventions: aZ is 0 at the near limit and 1 at the far
// one. Width and Height are divisors and must not be zero.
TVector3f TViewCamera::ScreenToWorld(double aX, double aY, double aZ) const {
  const TMatrix4d inv = InvertMatrix4d(ViewProjection());
  const TVector4f ndc{static_cast<float>(2 * aX / Width - 1), static_cast<float>(2 * aY / Height - 1),
                      static_cast<float>(2 * aZ - 1), 1};
  const TVector4f w = TransformPoint4d(inv, ndc);
  if (w.w == 0) return {w.x, w.y, w.z};
  return {w.x / w.w, w.y / w.w, w.z / w.w};
}

void ScreenPointToRay(const TViewCamera& aCamera, int aX, int aY, TVector4f& bRayStart, TVector4f& bRayVector) {
  const double row = aCamera.Height - aY;
  if (aCamera.Orthogonal) {
    // Orthogonal rays are parallel, so the start point varies with the pixel and the direction
    // does not. Depth 0.5 is the plane through the camera, as the depth range is symmetric about
    // it.
    const TVector3f s = aCamera.ScreenToWorld(aX, row, 0.5);
    const TVector3f d = aCamera.Direction();
    bRayStart = {s.x, s.y, s.z, 0};
    bRayVector = {d.x, d.y, d.z, 0};
    return;
  }
  // In perspective every ray starts at the eye; unprojecting the pixel at both depth limits gives
  // its direction.
  const TVector3f a = aCamera.ScreenToWorld(aX, row, 0.0), b = aCamera.ScreenToWorld(aX, row, 1.0);
  const TViewV3 d = ViewNorm(ViewSub(ViewV3(b), ViewV3(a)));
  bRayStart = {aCamera.Position.x, aCamera.Position.y, aCamera.Position.z, 0};
  bRayVector = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z), 0};
}

bool WorldToScreenOnBorder(const TViewCamera& aCamera, TVector3f aPoint, float& bX, float& bY) {
  const float w = static_cast<float>(aCamera.Width), h = static_cast<float>(aCamera.Height);
  const TVector3f s0 = aCamera.WorldToScreen({0, 0, 0});
  TVector3f s = aCamera.WorldToScreen(aPoint);
  if (!aCamera.Orthogonal) {
    const TVector3f d = aCamera.Direction();
    const TViewV3 rel = ViewSub(ViewV3(aPoint), ViewV3(aCamera.Position));
    bool placed = true;
    if (ViewDot(rel, ViewV3(d)) <= 0) {
      // Behind the camera: the point where the segment from the origin crosses the camera's plane, a little
      // towards the origin, stands for it (its own projection would be mirrored). Where they do not cross (the
      // origin behind too) only the border may take it: the mirrored position is never shown inside.
      TVector3f i;
      placed = IntersectSegmentPlane3f({0, 0, 0}, aPoint, aCamera.Position, d, i);
      // On the camera's plane itself w is zero and there is no usable projection; nine tenths of
      // the way from the origin lies in front of it when the origin does.
      if (placed) s = aCamera.WorldToScreen({0.9f * i.x, 0.9f * i.y, 0.9f * i.z});
    }
    if (placed && s.x > 0 && s.x < w && s.y > 0 && s.y < h) {
      bX = s.x;
      bY = s.y;
      return true;
    }
  }
  const TVector3f edges[4][2] = {{{0, 0, 0}, {w, 0, 0}}, {{0, h, 0}, {w, h, 0}}, {{0, 0, 0}, {0, h, 0}},
                                 {{w, 0, 0}, {w, h, 0}}};
  // Follows the line from the projected origin to the projected point and takes the first edge it
  // meets, in the order bottom, top, left, right. bX and bY are set only when true is returned.
  for (const auto& e : edges) {
    TVector3f p;
    if (IntersectSegments2D({s0.x, s0.y, 0}, {s.x, s.y, 0}, e[0], e[1], p)) {
      bX = p.x;
      bY = p.y;
      return true;
    }
  }
  return false;
}

// Exact comparison works because Direction rounds to float, so a minute tilt still counts as
// straight down. The projection is not checked: a perspective camera looking down is a top view
// too.
bool IsTopView(const TViewCamera& c) { return c.Direction().z == -1.0f; }
bool IsFrontView(const TViewCamera& c) { return c.Orthogonal && c.Direction().y == -1.0f; }
bool IsBackView(const TViewCamera& c) { return c.Orthogonal && c.Direction().y == 1.0f; }
bool IsSideViewAlongPlusX(const TViewCamera& c) { return c.Direction().x == 1.0f; }
bool IsSideViewAlongMinusX(const TViewCamera& c) { return c.Direction().x == -1.0f; }
bool IsSideView(const TViewCamera& c) { return c.Orthogonal && (IsSideViewAlongMinusX(c) || IsSideViewAlongPlusX(c)); }
// Accepts a level view at any compass angle, not just along the axes.
bool IsOrthoElevationView(const TViewCamera& c) { return c.Orthogonal && std::fabs(c.Direction().z) <= 1e-7f; }
bool IsPerspectiveView(const TViewCamera& c) {
  return !IsTopView(c) && !IsFrontView(c) && !IsSideView(c) && !IsOrthoElevationView(c);
}

// Whatever matches no test is reported as viewPerspective, including the back view and oblique
// orthogonal cameras.
TViewType ViewTypeOf(const TViewCamera& c) {
  if (IsTopView(c)) return TViewType::viewTop;
  if (IsFrontView(c)) return TViewType::viewFront;
  if (IsSideView(c)) return TViewType::viewSide;
  return TViewType::viewPerspective;
}

}  // namespace tarvik
