#pragma once
// The ready-made scene of a picture of the shading scene drawn without a window: the ground grid and the axes,
// the sun light, an orthogonal camera aimed at a target, a white background, and the place of the scene's own
// nodes under a shadow volume. The picture export hangs the scene node in it, frames the camera on the scene and
// renders it at the picture's size and resolution.
#include <functional>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/view/view_helpers.h"

namespace tarvik {

struct TGLSceneLine {
  TVector4f Color;
  uint16_t Pattern = 0;  // dash pattern (0 solid)
  std::vector<TVector3f> Segments;  // two points per segment
  bool Visible = true;
  bool AntiAliased = false;  // its edges smoothed (blended over what lies behind)
  float Width = 1;  // in screen pixels, before the picture's line scale
};

struct TGLSceneModule {
  TGLSceneModule();
  // The ground grid (XY, -100..100 m every 10 m) and the three dashed axes, red X, green Y, blue Z upwards; the two
  // upright grids (XZ and YZ, the same sampling) are there hidden, for a caller that wants them; the XZ one smoothed.
  TGLSceneLine GridXY, GridXZ, GridYZ;
  // A grid's lines every aStep metres over its two ranges (aFrom .. aTo, the third coordinate where it stands):
  // aAxisA and aAxisB the two axes it spans (0 x, 1 y, 2 z). Lines past 10000 per axis are not drawn (the grid stays
  // empty rather than flooding the view).
  static void SampleGrid(TGLSceneLine& bGrid, int aAxisA, int aAxisB, TVector3f aFrom, TVector3f aTo, double aStep);
  TGLSceneLine AxisLineX, AxisLineY, AxisLineZ;
  // Dashed and 1.5 pixels wide in the site's frame, solid and 1 pixel wide in a building's own frame.
  void SetAxesDashed(bool aDashed);
  // A line from the origin towards the sun, hidden until a caller places and shows it (orange, solid).
  TGLSceneLine SunDirectionLine;
  // Direct drawing hung on the frame (the rendering context current): first of all, right after the grids and
  // axes, and last of all. A pick pass runs none of them: it draws only what can be picked.
  std::function<void()> GLBeginRender, GridsRenderer, GLEndRender;
  // The light's place before a view puts the sun: every frame lights from its view's sun, so no drawing reads it.
  TVector3f SunLightPosition{2000, 5000, 10000};
  TVector4f SunAmbient{0.3f, 0.3f, 0.3f, 1};
  TVector4f SunDiffuse{0.9f, 0.9f, 0.9f, 1};
  TVector4f Background{1, 1, 1, 1};
  // Aimed at its target, Camera.Target (the origin until the picture frames the scene).
  // No debug group (a hidden sphere at (-20, 20, 0)) and no marker of the scene's origin: hidden or unpickable
  // helpers of the form designer, nothing of them is ever drawn in a picture.
  TViewCamera Camera;
  // The grid's line width at a picture's resolution (1 on screen, dpi / 92 above 92 dpi).
  static float GridLineWidth() { return static_cast<float>(GLLineScale()); }
};

}  // namespace tarvik
