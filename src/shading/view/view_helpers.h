#pragma once
// What every part of the 3D view shares, without a drawing context: colours between the packed form of the objects
// (red in the low byte) and the float form of the view, the colour of a vertex by its selection weight, the camera
// with its matrices, the ray under a window pixel, a world point brought onto the window border, and the tests that
// tell which standard view a camera shows.
//
// Window pixels: x from the left edge; the projections below give y from the bottom edge (as OpenGL counts rows),
// mouse positions come with y from the top.
#include <array>
#include <cstdint>

#include "geometry/vertex_arrays.h"

namespace tarvik {

// The standard views of the 3D editor and of the compass.
enum class TViewType : uint8_t { viewTop, viewPerspective, viewFront, viewSide };

// The factor on line widths, point sizes and label margins: 1 on screen; dpi / 92 while a picture of the scene is
// drawn at more than 92 dpi (set for the time of that picture, then back to 1).
double GLLineScale();
void SetGLLineScale(double aScale);
// The scale for a picture of aDpi: dpi / 92 above 92 dpi, else 1.
double GLLineScaleForDpi(int aDpi);
// Sets the scale of a picture for its life time and puts 1 back after it.
class TGLLineScaleScope {
 public:
  explicit TGLLineScaleScope(int aDpi) { SetGLLineScale(GLLineScaleForDpi(aDpi)); }
  ~TGLLineScaleScope() { SetGLLineScale(1.0); }
  TGLLineScaleScope(const TGLLineScaleScope&) = delete;
  TGLLineScaleScope& operator=(const TGLLineScaleScope&) = delete;
};

// Red, green and blue of a packed colour / 255 into aVector; its alpha is kept.
void ColorToGLVector(uint32_t aColor, TVector4f& aVector);
TVector4f ColorToGLVector(uint32_t aColor, float aAlpha);
// Each of red, green, blue x 255 rounded into the low, middle and high byte; false (aColor untouched) when a
// component does not round into 0..255.
bool GLVectorToColor(const TVector4f& aVector, uint32_t& aColor);
// The colour of a selected vertex by its weight (0 to 100 graded, above 100 chosen directly): pale green to pale
// yellow below 50, yellow to red from 50 to 100, red above; alpha 0.
TVector4f WeightToColor(double aWeight);

// Column-major 4 x 4 (as OpenGL takes it).
using TMatrix4d = std::array<double, 16>;
TMatrix4d IdentityMatrix4d();
TMatrix4d MultiplyMatrix4d(const TMatrix4d& a, const TMatrix4d& b);
// p x M with w = 1, divided by the resulting w (w = 0 then: the point unchanged).
TVector4f TransformPoint4d(const TMatrix4d& m, const TVector4f& p);
// The inverse; identity when the matrix is singular.
TMatrix4d InvertMatrix4d(const TMatrix4d& m);

// The camera of a 3D view: where it stands, what it looks at, its style and the window it draws into.
struct TViewCamera {
  TVector3f Position{50, 50, 50};
  TVector3f Target{0, 0, 0};
  TVector3f Up{0, 0, 1};
  bool Orthogonal = false;
  // Perspective: vertical field of view, degrees.
  double FieldOfViewDeg = 45.0;
  // Zoom of the orthogonal view: the window's height sees kOrthoBaseHeight / SceneScale metres; the nodes hide
  // the modules of the fields at 0.3 and below.
  double SceneScale = 1.0;
  static constexpr double kOrthoBaseHeight = 100.0;
  double NearPlane = 0.1;
  double DepthOfView = 4000.0;
  int Width = 640;
  int Height = 480;

  // Unit vector from the position to the target, in single precision (as the view tests compare it).
  TVector3f Direction() const;
  TMatrix4d ViewMatrix() const;
  TMatrix4d ProjectionMatrix() const;
  TMatrix4d ViewProjection() const;
  // Window position of a world point: x from the left, y from the bottom, z the depth 0..1; w < 0 (z = -1) when
  // the point is behind a perspective camera.
  TVector3f WorldToScreen(TVector3f aWorld) const;
  // The world point at window position (x, y from the bottom) and depth z (0 near plane, 1 far plane).
  TVector3f ScreenToWorld(double aX, double aY, double aZ) const;
};

// The ray through the window pixel (X, Y from the top): its row counted from the bottom is Height - Y. Orthogonal:
// from the point of the near plane under the pixel along the view direction; perspective: from the camera along
// the pixel's direction. Both vectors normalised, w = 0.
void ScreenPointToRay(const TViewCamera& aCamera, int aX, int aY, TVector4f& bRayStart, TVector4f& bRayVector);

// The window position (y from the bottom) of a world point, or, when it lies off the window, the place on the
// window border towards it; always on the border with an orthogonal camera. False when no edge is met.
bool WorldToScreenOnBorder(const TViewCamera& aCamera, TVector3f aPoint, float& bX, float& bY);

// The view tests: exact on the unit view direction D.
bool IsTopView(const TViewCamera& c);              // D.z = -1, any style
bool IsFrontView(const TViewCamera& c);            // orthogonal, D.y = -1
bool IsBackView(const TViewCamera& c);             // orthogonal, D.y = +1
bool IsSideViewAlongPlusX(const TViewCamera& c);   // D.x = +1
bool IsSideViewAlongMinusX(const TViewCamera& c);  // D.x = -1
bool IsSideView(const TViewCamera& c);             // orthogonal and along +X or -X
bool IsOrthoElevationView(const TViewCamera& c);   // orthogonal, |D.z| <= 1e-7
bool IsPerspectiveView(const TViewCamera& c);      // none of top, front, side, elevation
// The standard view a camera shows (the button shown pressed).
TViewType ViewTypeOf(const TViewCamera& c);

}  // namespace tarvik
