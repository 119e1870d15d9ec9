#pragma once
// The pump dialog's plots on the canvas. TPumpProfilePlot: the curves of the highlighted kind of a curve page
// (the highlighted curve with red points and a black line, the others in grey) edited with the mouse: a press
// within 1.5 mm of a point grabs it, a move drags it (its abscissa kept a thirtieth of the visible x range from its
// neighbours, the associated curve's point following in x), the release ends the drag. The axes stay as they were
// during a drag. TPumpPlotView: a pump's characteristic plot (TPumpPlot) drawn from its content.
// The profile plot asks its window for the scale buttons of the upper ends of X and Y (a pump plot view when its
// owner sets ScaleUpDownBits); a step of one end (StepScale) is kept over the repaints, until the profile plot's
// highlighted curve or units change.
#include <array>
#include <string>

#include "plot/content/curve_set_plot.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// The ends of an axis that a scale button chose (Set false: the plot's own).
struct TPumpScaleRange {
  bool Set = false;
  double Low = 0, High = 0;
};

// The scale steps of the two pump plots: the axis (0 X, 1 Y) of aPlot stepped one button's worth, kept in bRanges;
// ApplyPumpScaleRanges puts the kept ends into a content's axes.
void StepPumpScale(TPlotCourbe& aPlot, std::array<TPumpScaleRange, 2>& bRanges, int aAxis, bool aNext);
void ApplyPumpScaleRanges(const std::array<TPumpScaleRange, 2>& aRanges, TContentAxis& bX, TContentAxis& bY);

class TPumpCurveSession;
class TPumpPlot;
class TProfile;

class TPumpProfilePlot : public TCurveSetPlot {
 public:
  explicit TPumpProfilePlot(TPumpCurveSession& aSession);
  void Paint() override;
  // Titles, display multipliers and short names of the highlighted kind, power shown in aPowerUnit (aPowerMult
  // units per watt).
  void SetAxeValues(double aPowerMult, const std::string& aPowerUnit);
  // The axis limits of the highlighted kind into the content's axes.
  void SetXYMinMax();
  // One curve into the content: its line on channel aNoChannel in aColorL, its points on the channel before it in
  // aColorP (point style 1; when printing, style 21 in black).
  void DrawCurve(const TProfile& aCurve, int aNoCurve, int aNoChannel, uint32_t aColorP, uint32_t aColorL);

  uint32_t ColorPoint = 0x0000FF;  // red (0xBBGGRR)
  uint32_t ColorLigne = 0x000000;  // black
  // Decimals of x, of y and of the other kind's y in the dialog's table of points, kept here by the dialog.
  uint8_t NDecX = 1, NDecY = 1, NDecZ = 1;

  // The point of the highlighted curve within aMm millimetres of the pixel (from 1), 0 when none: the drag takes
  // its point within 1.5 mm, the dialog's press within 1.0 mm.
  int PointNear(int px, int py, double aMm = 1.5) const;
  // The drag of point aNoPoint begins (nothing for 0).
  void OnButtonDown(int aNoPoint);
  // True when the dragged point moved; the owner then draws the plot again.
  bool OnMouseMoveD(int px, int py);
  void OnButtonUp();
  // The data values under a pixel, in displayed units.
  void ValuesAt(int px, int py, double& x, double& y) const { DataAt(px, py, x, y); }
  TPumpCurveSession& Session() const { return fSession; }
  // A scale button of axis aAxis (0 X, 1 Y): its upper end one step up (aNext) or down.
  void StepScale(int aAxis, bool aNext);
  // The two lines of the drag read-out: ordinate and abscissa of the dragged point under their short names, in the
  // units shown, 3 significant digits and at most 3 decimals (empty when no point is dragged).
  std::array<std::string, 2> MouseLabelLines() const;

 private:
  TPumpCurveSession& fSession;
  // The kind and display multipliers of the last paint.
  tPumpParamType TypeCourbeA = ppNone;
  double MultXA = 0, MultYA = 0;
  // A move being handled: one arriving meanwhile is ignored.
  bool Drawing = false;
  std::array<TPumpScaleRange, 2> fScale;
  // What the kept ends were chosen for: the highlighted curve and its display multipliers.
  const void* fScaledCurve = nullptr;
  double fScaledMultX = 0, fScaledMultY = 0;
};

class TPumpPlotView : public TCurveSetPlot {
 public:
  explicit TPumpPlotView(TPumpPlot& aPlot) : TCurveSetPlot({}), fPlot(aPlot) {}
  void Paint() override;
  TPumpPlot& PumpPlot() const { return fPlot; }
  void StepScale(int aAxis, bool aNext) { StepPumpScale(*this, fScale, aAxis, aNext); }

 protected:
  void PlaceLegendStart() override;

 private:
  TPumpPlot& fPlot;
  std::array<TPumpScaleRange, 2> fScale;
};

}  // namespace tarvik
