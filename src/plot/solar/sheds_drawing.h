#pragma once
// Cross-sections of rows of collectors of an orientation record, each on its own copy of the record (the callers
// take it back after a drag); neither computes irradiance. Mouse positions in canvas pixels, without any toolkit.
// - TDessinSheds: sheds standing one behind the other on the ground, or sun shields fixed one above the other on a
//   facade, each with its collector band between its inactive bands and the limit ray that grazes the row in
//   front; its handles change the pitch, the collector's and the bands' widths and the tilt by dragging.
// - TDessinTrackers: unlimited rows of single-axis trackers seen along their axes, turned for the sun's profile
//   angle (with the record's limits and backtracking); the sun is dragged round the drawing's edge.
#include <array>
#include <vector>

#include "plot/engine/curve_plot.h"
#include "site/orient_params.h"

namespace tarvik {

class TDessinSheds : public TPlotCourbe {
 public:
  explicit TDessinSheds(tPlotMode aPlotMode = tPlotMode::pmImage);
  void SetOrient(const TOrientParams& aOrient) { fOrient = aOrient; }
  const TOrientParams& Orient() const { return fOrient; }
  void Paint() override;
  // In drag mode: the handle within 1 mm of the press is caught (1 to 5 start a drag).
  void OnMouseDown(int aX, int aY);
  // While dragging: the caught handle's value from the mouse's position, then a paint.
  void OnMouseMove(int aX, int aY);
  void OnMouseUpL() { ButtonDown = false; }

  bool DragMode = true;
  double SinI = 0, CosI = 1;
  double ShiftCaptX = 0, ShiftCaptY = 0;
  // The limit angle of the drawing (the ray from the collector's lower edge over the top of the row in front), rad.
  double LimitAngle = 0;

 private:
  TOrientParams fOrient;
};

class TDessinTrackers : public TPlotCourbe {
 public:
  explicit TDessinTrackers(tPlotMode aPlotMode = tPlotMode::pmImage);
  void SetOrient(const TOrientParams& aOrient) { fOrient = aOrient; }
  const TOrientParams& Orient() const { return fOrient; }
  void Paint() override;
  // A press within 2 mm of the sun starts dragging it.
  void OnMouseDown(int aX, int aY);
  // The sun along the top, or down a side edge beyond the X range (at least 0.5 m above the reference axis); its
  // profile angle seen from the reference axis. No paint: the caller repaints.
  void OnMouseMove(int aX, int aY);
  void OnMouseUp() { ButtonDown = false; }

  double SunProfile = 1.2217303;
  double PhiTrackers = 0, PhiSun = 0;
  double SunXDiam = 10, SunYDiam = 10;
  double SunXPos = 0, SunYPos = 0;
  double TrkXCenter = 0, TrkYCenter = 0;
  // The sun rays drawn between neighbouring trackers when backtracking or a limit acts: from the top down to the
  // height of the lower tracker's end (x1, y1) -> (x2, y2).
  struct TRay {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  };
  std::vector<TRay> Rays;
  // The four tables' ends of the last paint (first end, second end).
  std::array<std::array<double, 4>, 4> Tables{};

 private:
  TOrientParams fOrient;
};

}  // namespace tarvik
