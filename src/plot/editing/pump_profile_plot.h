#pragma once
// The pump dialog's plots on the canvas. TPumpProfilePlot: the curves of the highlighted kind of a curve page
// (the highlighted curve with red points and a black line, the others in grey) edited with the mouse: a press
// within 1 mm of a point grabs it, a move drags it (its abscissa kept a thirtieth of the visible x range from its
// neighbours, the associated curve's point following in x), the release ends the drag. The axes stay as they were
// during a drag. TPumpPlotView: a pump's characteristic plot (TPumpPlot) drawn from its content.
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TPumpCurveSession;
class TPumpPlot;

class TPumpProfilePlot : public TCurveSetPlot {
 public:
  explicit TPumpProfilePlot(TPumpCurveSession& aSession);
  void Paint() override;

  // The point of the highlighted curve within 1 mm of the pixel (from 1), 0 when none.
  int PointNear(int px, int py) const;
  // The drag of point aNoPoint begins (nothing for 0).
  void OnButtonDown(int aNoPoint);
  // True when the dragged point moved; the owner then draws the plot again.
  bool OnMouseMoveD(int px, int py);
  void OnButtonUp();
  // The data values under a pixel, in displayed units.
  void ValuesAt(int px, int py, double& x, double& y) const { DataAt(px, py, x, y); }
  TPumpCurveSession& Session() const { return fSession; }

 private:
  TPumpCurveSession& fSession;
};

class TPumpPlotView : public TCurveSetPlot {
 public:
  explicit TPumpPlotView(TPumpPlot& aPlot) : TCurveSetPlot({}), fPlot(aPlot) {}
  void Paint() override;
  TPumpPlot& PumpPlot() const { return fPlot; }

 private:
  TPumpPlot& fPlot;
};

}  // namespace tarvik
