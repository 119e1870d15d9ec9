#pragma once
// The texts and the compass over the 3D view, painted after the scene: the sun's label, the zenith and cardinal
// directions (or the axes) at the window border, and the compass in its 150 x 150 corner at (50, 50).
class QPainter;

namespace tarvik::ui {

struct TScenePictureView;

// aSgnLat: the hemisphere of the project's site; aAxes: the building's axes in place of the directions.
void PaintViewLabels(QPainter& aPainter, const TScenePictureView& aView, int aSgnLat, bool aAxes, bool aCompass);

}  // namespace tarvik::ui
