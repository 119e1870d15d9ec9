#pragma once
// The sketch of one collector-plane orientation on its own copy of an orientation record: the tilt view (the
// plane or the tracker's axis seen from the side, left half), the azimuth view (seen from above with the cardinal
// directions, right half) and, for single-axis trackers, the axis view (the rotation seen along the axis, a second
// drawing with NoPlot 2). Small handles drag the tilt, the azimuth, the axis's tilt and azimuth, the rotation and
// its limits (mouse positions in canvas pixels, without any toolkit). Drawn here: fixed planes, several
// orientations, seasonal tilts, sheds and sun shields, trackers on a horizontal or tilted north-south axis, on a
// horizontal east-west axis, on a vertical axis, on two axes and tracking sun shields; the tracking frames and the
// other kinds get their frame and title only.
#include "plot/engine/curve_plot.h"
#include "site/orient_params.h"

namespace tarvik {

class TGeoSite;

class TDessinPlan : public TPlotCourbe {
 public:
  explicit TDessinPlan(const TGeoSite* aSite, tPlotMode aPlotMode = tPlotMode::pmImage);
  void SetOrient(const TOrientParams& aOrient) { fOrient = aOrient; }
  const TOrientParams& Orient() const { return fOrient; }
  void Paint() override;
  void PaintTilt(bool aHerited);
  void PaintAzimut(bool aHerited);
  void PaintPhiAxe(bool aHerited);
  // The handle within 1 mm of the press, sought in the tilt view, then in the azimuth view (the axis view with
  // NoPlot 2).
  void OnMouseDown(int aX, int aY);
  // While dragging: the caught handle's value from the mouse, then the views, the handle's own view last.
  void OnMouseMove(int aX, int aY);
  void OnMouseUpL() { ButtonDown = false; }

  // A handle (1 to 20) at (x, y) of the view drawn and the centre it turns about, drawn as a red dot.
  void DrawPointDragging(int aNoPt, double aX, double aY, double aXC, double aYC);
  // The page position (mm) of handle aNoPt as the last painting of its view left it.
  double HandleX(int aNoPt) const { return XPl[3][static_cast<size_t>(aNoPt - 1)]; }
  double HandleY(int aNoPt) const { return YPl[3][static_cast<size_t>(aNoPt - 1)]; }

  int NoPlot = 1;
  int SgnLat = 1;
  double XC = 0, YC = 0;  // the tilt view's pivot of the tilt-limit kinds
  double SinA = 0, CosA = 1;
  double LongPlAz = 1.5, LargPlAz = 0.7, LargPlApp = 0.7;

 private:
  void ViewLayout(double aMargeX, double aCadreX, double aX0, double aX1, double aY0, double aY1, double aTitleX);
  void PlaneRect(double aAzim, double aTilt, TPlotColor aFill, TPlotColor aLine, double aOffset = 0);
  void Cardinals(double aLeftMm, double aRightMm);
  // A filled lime sector about a point of the view (radius in drawing units, angles in degrees).
  void LimeSector(double aX, double aY, double aRadius, double aFromDeg, double aToDeg);
  const TGeoSite* fSite = nullptr;
  TOrientParams fOrient;
};

}  // namespace tarvik
