#include "plot/engine/plot_window_rules.h"

#include <cstdlib>

#include "base/environment/workspace.h"
#include "plot/engine/curve_plot.h"
#include "util/core/global_vars.h"

namespace tarvik {

bool PlotAxisHit(const TPlot& aPlot, int aX, int aY, int aTolerance) {
  const int xa = aPlot.XPix(aPlot.MargeX);  // the vertical axis
  const int yb = aPlot.YPix(aPlot.MargeY);  // the horizontal axis
  const bool onVertical = std::abs(aX - xa) < aTolerance && aY <= yb;
  const bool onHorizontal = std::abs(aY - yb) < aTolerance && aX >= xa;
  return onVertical || onHorizontal;
}

std::string PlotValuesClipText(TPlotCourbe& aPlot) {
  std::string text;
  if (!aPlot.Tit1.empty()) text += aPlot.Tit1 + "\n";
  if (!aPlot.Tit2.empty()) text += aPlot.Tit2 + "\n";
  TGlobalVars& gv = ThreadGlobalVars();
  const bool savedDecCarW = gv.DecCarW;
  gv.DecCarW = true;
  try {
    text += aPlot.CopyValuesText();
  } catch (...) {
    gv.DecCarW = savedDecCarW;
    aPlot.ClipBEnable = 0;
    aPlot.BufClipB.clear();
    throw;
  }
  gv.DecCarW = savedDecCarW;
  return text;
}

std::string NextPlotPictureName(const std::string& aFolder, const std::string& aFolder2) {
  // The character just before the dot, stepped from '0'; a folder without any picture keeps the name as given.
  return GetNextFreeFileName(aFolder, "PVGraph0.png", 4, 1, aFolder2);
}

}  // namespace tarvik
