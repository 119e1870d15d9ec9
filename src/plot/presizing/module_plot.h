#pragma once
// A translucent module of the grid pre-sizing seen from the front: four square cells across, as many rows as the
// picture's height holds, each cell's area the filling ratio's share of its pitch (at most two pixels narrower
// than the pitch, so that neighbours stay apart).
#include "plot/engine/plot_base.h"

namespace tarvik {

class TModulePlot : public TPlot {
 public:
  // aSpaceRatio: the ratio drawn (0 to 1), read at each paint; the caller's, which outlives the drawing.
  explicit TModulePlot(const double* aSpaceRatio, tPlotMode aPlotMode = tPlotMode::pmImage);
  void Paint() override;

  static constexpr int kNCellX = 4;
  // The layout the last paint used (pixels, counts).
  int Pitch = 0, DCell = 0, NCellY = 0;

 private:
  const double* fSpaceRatio;
};

}  // namespace tarvik
