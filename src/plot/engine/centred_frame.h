// The page layout of the plots whose frame stands centred between equal margins: at least 20 mm at the sides and
// 12 mm above and below, the polar radius within the frame, the axes fitted to it.
#pragma once

#include <algorithm>

#include "plot/engine/plot_base.h"

namespace tarvik {

inline void SetCentredFrame(TPlot& bPlot) {
  bPlot.MargeX = std::max(0.08 * bPlot.PageX, 20.0);
  bPlot.MargeY = std::max(0.06 * bPlot.PageY, 12.0);
  bPlot.CadreX = bPlot.PageX - 2 * bPlot.MargeX;
  bPlot.CadreY = bPlot.PageY - 2 * bPlot.MargeY;
  bPlot.CentreX = bPlot.PageX / 2;
  bPlot.CentreY = (bPlot.MargeY + bPlot.CadreY) / 2 + 2;
  bPlot.RayonPolar = 0.95 * std::min(bPlot.CentreX, bPlot.CentreY);
  bPlot.AxeX->SetCadre();
  bPlot.AxeY->SetCadre();
  bPlot.AxeZ->SetCadre();
}

}  // namespace tarvik
