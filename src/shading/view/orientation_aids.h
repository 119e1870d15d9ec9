#pragma once
// The orientation aids of the 3D view, as geometry: the sun's wedge and label, the names of the zenith and the
// cardinal directions (or the axes) at the window border, the compass camera of each standard view, and the grid
// of module places of a polygonal field.
#include <string>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/view/view_helpers.h"

namespace tarvik {

// Where a label of a world point goes (window pixels, y from the top): the point's window position, or the border
// towards it; kept 60 s from the right edge, 10 s from the top and 20 s from the bottom (s the line scale), then
// 10 pixels to the right. False when the point gives no position.
bool LabelScreenPlace(const TViewCamera& aCamera, TVector3f aPoint, float& bX, float& bY);

// The sun's dotted red wedge: from the sun down to the origin, along the ground towards the sun's azimuth, and back
// to the sun (a line strip of four points). Its ground leg is 20 a long, a the drawer's size: with an orthogonal
// camera 0.35 / scene scale x 1920 / window width, else the camera's distance to the origin / 150.
std::vector<TVector3f> SunWedge(const TViewCamera& aCamera, TVector3f aSun);

// The labels of the directions: zenith, then the four axis points in the order +Y, -Y, +X, -X with the name each
// takes (by the hemisphere, or the axes' names in the building's frame: only the positive axes are named).
struct TCardinalLabel {
  TVector3f Point;
  std::string Key;  // the text's key: "Zenith", "North", ..., "ZCoord", "YCoord", "XCoord"
};
std::vector<TCardinalLabel> CardinalLabels(int aSgnLat, bool aAxes);

// The compass over the view: only in the building's frame of a whole scene (not one object edited alone), with an
// orthogonal camera more than 1 above the ground.
bool CompassShown(bool aBuildingFrame, bool aSingleObject, const TViewCamera& aCamera);

// The compass camera of a standard view (looking at the origin) before its north turn.
void CompassCamera(TViewType aView, TVector3f& bPosition, TVector3f& bUp);
// The north arrow of the compass (line strip), in the compass' own frame.
std::vector<TVector3f> CompassNorthArrow();

// The compass' own camera (orthogonal, 150 x 150 pixels, looking at the arrow at the origin), turned so that the
// arrow points to the north of the picture when the building's frame is turned by an azimuth offset.
struct TGLCompassDrawer {
  TViewCamera Camera;
  // The camera of a standard view, then the north turned by aAzimuthOffset (radians).
  void Initialize(TViewType aViewType, double aAzimuthOffset);
  // The camera along a view's own direction and up, then the north turned by aAzimuthOffset (radians).
  void Initialize(const TViewCamera& aView, double aAzimuthOffset);
  // A turn of the north by aAngle (radians): a roll when the camera looks straight down, else a turn of the camera
  // around the arrow about the vertical (no pitch).
  void RotateNorth(double aAngle);
  // The compass' pixel (x right, y up from its corner's bottom) of a point of the arrow's frame (CompassNorthArrow),
  // the arrow pointing to the north of the hemisphere aSgnLat before any turn.
  TVector3f ToScreen(TVector3f aArrowPoint, int aSgnLat) const;
};

// The module places of a polygonal field as separate segments in its plane (z = 0): row boundaries every aYStep
// from aYMin to aYMax across [aXMin, aXMax], and in each row the vertical lines every aXStep, shifted by aRowPadding
// from one row to the next. No segment for a step that is not positive.
std::vector<TVector3f> PolyFieldGridSegments(double aXMin, double aXMax, double aXStep, double aYMin, double aYMax,
                                             double aYStep, double aRowPadding);

}  // namespace tarvik
