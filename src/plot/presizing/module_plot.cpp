#include "plot/presizing/module_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plot/engine/canvas.h"

namespace tarvik {

namespace {
constexpr TPlotColor kCellBlue = 0xFF0000;  // $00BBGGRR
}

TModulePlot::TModulePlot(const double* aSpaceRatio, tPlotMode aPlotMode) : TPlot(aPlotMode, true), fSpaceRatio(aSpaceRatio) {}

void TModulePlot::Paint() {
  TPlot::Paint();
  if (Canvas == nullptr) return;
  ClearClient(kClWhite);
  Pitch = (XPMax - 4) / kNCellX;
  if (Pitch < 3) return;  // no room for a cell and its gap
  NCellY = YPMax / Pitch;
  const double ratio = std::clamp(fSpaceRatio != nullptr ? *fSpaceRatio : 0.0, 0.0, 1.0);
  // The cell's side grows with the square root of the ratio: its area is the ratio's share of the pitch's square.
  DCell = std::min(static_cast<int>(std::lround(std::sqrt(ratio) * Pitch)), Pitch - 2);
  const int x0 = (XPMax - 2 - (kNCellX - 1) * Pitch) / 2;
  TCanvasSaver save(Canvas);
  Canvas->Brush = {kCellBlue, TBrushStyle::bsSolid};
  Canvas->Pen.Color = kCellBlue;
  Canvas->Pen.Style = TPenStyle::psSolid;
  const int lo = DCell / 2, hi = (DCell + 1) / 2;
  for (int i = 1; i <= NCellY; ++i) {
    const int yc = x0 + (i - 1) * Pitch;
    for (int k = 1; k <= kNCellX; ++k) {
      const int xc = x0 + (k - 1) * Pitch;
      const std::array<TPixPoint, 4> cell = {TPixPoint{xc - lo, yc - lo}, TPixPoint{xc + hi, yc - lo},
                                             TPixPoint{xc + hi, yc + hi}, TPixPoint{xc - lo, yc + hi}};
      Canvas->Polygon(cell);
    }
  }
}

}  // namespace tarvik
