#pragma once
// The sketch of one collector-plane orientation on its own copy of an orientation record: the tilt view (the
// plane or the tracker's axis seen from the side, left half), the azimuth view (seen from above with the cardinal
// directions, right half) and, for single-axis trackers, the axis view (the rotation seen along the axis, a second
// drawing with NoPlot 2). Small handles drag the tilt, the azimuth, the axis's tilt and azimuth, the rotation and
// its limits (mouse positions in canvas pixels, without any toolkit). Drawn here: fixed planes, several
// orientations, seasonal tilts, sheds and sun shields, trackers on a horizontal or tilted north-south axis, on a
// horizontal east-west axis, on a vertical axis, on two axes, tracking sun shields, and the tracking frames (a 3D
// model of three module tables on a frame, seen from the side, from above and along the frame's axis); the other
// kinds get their frame and title only.
#include "geometry/polygons.h"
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
  // One view; aReBuild builds the tracking frame's model again before drawing it.
  void PaintTilt(bool aHerited, bool aReBuild = true);
  void PaintAzimut(bool aHerited, bool aReBuild = true);
  void PaintPhiAxe(bool aHerited, bool aReBuild = true);
  // The page layout and both axes saved and restored (a view painted between them leaves the other's in force).
  void PushValAxes();
  void PopValAxes();
  // The 3D model of a tracking frame in TrackFrame3D (points from 1): three tables (1-12), their limit and
  // normal marks (13-16), the frame (17-20), its axis (21-22) and normal (23-24), then, outside the frame's
  // rotation, its rotation limits (25-26), the legs (27-28) and, for the east-west frame, its direction (29-30).
  void ConstruitTrackFrameNS();
  void ConstruitTrackFrameEW();
  // The tables, the frame and the frame's axis of the model in a projection: 1 (X, Z), seen from the side; 2 from
  // above; 3 (Y, Z) along the axis; 4 as 3 with the frame's rotation limits and legs.
  void DrawTrackPlanes(int aProj);
  void DrawTrackFrame(int aProj);
  void DrawAxeTrackFrame(int aProj);
  // The handle within 1 mm of the press, sought in the tilt view, then in the azimuth view (the axis view with
  // NoPlot 2).
  void OnMouseDown(int aX, int aY);
  // While dragging: the caught handle's value from the mouse, then the views, the handle's own view last.
  void OnMouseMove(int aX, int aY);
  void OnMouseUpL() { ButtonDown = false; }

  // A handle (1 to 20) at (x, y) of the view drawn and the centre it turns about, drawn as a red dot.
  void DrawPointDragging(int aNoPt, double aX, double aY, double aXC, double aYC);
  // The same handle stored without its dot.
  void StoreHandle(int aNoPt, double aX, double aY, double aXC, double aYC);
  // The page position (mm) of handle aNoPt as the last painting of its view left it.
  double HandleX(int aNoPt) const { return XPl[3][static_cast<size_t>(aNoPt - 1)]; }
  double HandleY(int aNoPt) const { return YPl[3][static_cast<size_t>(aNoPt - 1)]; }

  int NoPlot = 1;
  int SgnLat = 1;
  double XC = 0, YC = 0;  // the tilt view's pivot of the tilt-limit kinds
  double SinA = 0, CosA = 1;
  double LongPlAz = 1.5, LargPlAz = 0.7, LargPlApp = 0.7;
  // A tracking frame's width and length, one table's width and length, the tables' pitch and the first one's offset.
  double LargFr = 0.65, LongFr = 0.9, LargC = 0.26, LongC = 0.55, PitchC = 0.29, PitchDeb = 0.03;
  TPoly3D TrackFrame3D{20};

 private:
  void ViewLayout(double aMargeX, double aCadreX, double aX0, double aX1, double aY0, double aY1, double aTitleX);
  // The plane seen from above; its far corner P2 becomes handle 6, undotted (the plane kinds dot it).
  void PlaneRect(double aAzim, double aTilt, TPlotColor aFill, TPlotColor aLine, double aOffset = 0);
  // The cross through the origin with the west and east words, and the equator-side word (or aBottom) below.
  void Cardinals(double aLeftMm, double aRightMm, const std::string& aBottom = {});
  // A filled lime sector about a point of the view (radius in drawing units, angles in degrees).
  void LimeSector(double aX, double aY, double aRadius, double aFromDeg, double aToDeg);
  // The position in the view of model point aN (from 1) in a projection; aBody: a table or the frame.
  void FramePoint(int aProj, int aN, bool aBody, double& bX, double& bY) const;
  void FrameSegment(int aProj, int aN1, int aN2, TLineFmt aFmt, TPlotColor aColor);
  void FramePoly(int aProj, int aFirst, TPlotColor aLine, TPlotColor aFill);
  void FrameHandle(int aProj, int aNoPt, int aN, int aCentre);
  struct TPdLayout {
    double PageX, PageY, CadreX, CadreY, MargeX, MargeY;
  } fSavedLayout{};
  const TGeoSite* fSite = nullptr;
  TOrientParams fOrient;
};

}  // namespace tarvik
