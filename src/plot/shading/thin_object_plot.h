#pragma once
// The pictures of the thin objects window: the vertical cross-section of a thin object over a row of cells (the
// sun, the object, the cells, the shade's limits and the shading factor along the cells' line), and the average
// shading of three neighbouring cells while the sun crosses the object. The model is TThinObjectShade; the
// cross-section's Y axis is where the sun stands, so the model's sun height follows the axis' top.
//
// Mouse positions are the canvas' pixels; the window turns them into a drag of the sun along the X axis.
#include <string>
#include <vector>

#include "plot/engine/curve_plot.h"
#include "shading/objects/thin_object_shade.h"

namespace tarvik {

class TThinObjectPlot : public TPlotCourbe {
 public:
  explicit TThinObjectPlot(tPlotMode aPlotMode = tPlotMode::pmImage);

  TThinObjectShade Model;
  // What the last PrepareAxes computed: the distribution of the shade and its maximum (%), its ends, width at
  // half its maximum and integral (fraction x m); the left, centre and right cells' curves of the last sweep and
  // the largest average loss of one cell (%).
  TThinObjectShade::TDistribution ShadingFactDistrib;
  double ShdFactMax = 0.0;
  double LimShadeXL = 0.0, LimShadeXR = 0.0, HalfWidth = 0.0, Integral = 0.0;
  std::vector<TThinObjectShade::TPoint> ShdLossCellL, ShdLossCellC, ShdLossCellR;
  double CellMaxLoss = 0.0;

  // The axes for the model as it is (the first time: the cells across, twice the distance up; later the top moves
  // only when the distance leaves 30 % .. 80 % of it), the sun put at the top, and the shade's distribution
  // computed. Run by Paint; the window runs it before it reads the values, whether the plot painted or not.
  void PrepareAxes();
  // The shade's distribution for the sun as it stands, its ends, half width and integral kept; its maximum (%).
  double FillShadingFactDistrib();
  // The sweep of the sun across the object (40 positions): the three cells' curves; the largest average loss (%).
  double FillShdOnCellsDistrib();
  // The Y axis' top one scale step up or down (the sun moves with it).
  void StepYScale(bool aUp);

  // Whether the pixel lies within 2 mm of the sun's centre on the page.
  bool NearSun(int aX, int aY) const;
  // The sun's centre moved to the X value under the pixel.
  void MoveSunTo(int aX);
  // The floating label beside the mouse while the sun is dragged (no lines: none).
  std::vector<std::string> MouseLines;
  int MouseX = 0, MouseY = 0;

  void Paint() override;

 private:
  bool fAxesSet = false;
  void LogCellsLoss() const;
};

// The three cells' curves of a thin object plot (not owned), against the sun's angle.
class TShdLossCellPlot : public TPlotCourbe {
 public:
  explicit TShdLossCellPlot(const TThinObjectPlot& aThinPlot, tPlotMode aPlotMode = tPlotMode::pmImage);
  void Paint() override;
  // The channels as the last paint filled them: 1 the left cell, 2 the centre cell, 3 the right cell.
  static constexpr int kLeftChannel = 1, kCentreChannel = 2, kRightChannel = 3;
  void FillChannels();

 private:
  const TThinObjectPlot& fThin;
};

}  // namespace tarvik
