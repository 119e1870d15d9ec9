#pragma once
// The grids of the 3D view (the ground grid and the upright grids of the standard orthogonal views) and the depth
// of an orthogonal camera that sees them: what the scene editor shows and the scene's picture draws alike.
#include "geometry/vertex_arrays.h"
#include "shading/view/view_helpers.h"

namespace tarvik {

// The orthogonal camera put far enough to see the whole grid and scene (its depth range).
void PlaceOrthogonalCamera(TViewCamera& bCamera, const TAABB& aGrid, const TAABB& aScene);

// ---- Grids ----
struct TGridLayout {
  double Step = 1.0;
  TAABB XY{};  // the XY grid's ranges (z unused)
  // The upright grids of the orthogonal front (or back) and side views: XZ placed at XZAtY, X and Z ranges (y
  // unused); YZ placed at YZAtX, Y and Z ranges (x unused).
  TAABB XZ{}, YZ{};
  double XZAtY = 0, YZAtX = 0;
  // The sun path's diameter over the scene: four times its larger horizontal extent (at least 20 m).
  double SunPathDiameter = 80;
  bool ShowXY = false, ShowXZ = false, ShowYZ = false;
};
// How a base step above 1000 m is rounded: the editor's ladder ends at 2000 m; the scene's report picture keeps
// such a step as it is.
enum class TGridStepTop { To2000, KeepLarger };
// The grids for the scene's box (an empty box: a point at the origin) and the view; aShow the grids action.
TGridLayout GridsFor(const TAABB& aSceneBox, bool aEmptyScene, const TViewCamera& aCamera, bool aShow,
                     TGridStepTop aTop = TGridStepTop::To2000);
// The first step of the ladder 0.01 .. 1000 m not below aBaseStep; above it as aTop says.
double GridStepOf(double aBaseStep, TGridStepTop aTop = TGridStepTop::To2000);

}  // namespace tarvik
