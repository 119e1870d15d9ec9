#pragma once
// The fitting of the results window's graph of the system's output power distribution: the inverters' clipping
// piles many hours into the last bins, and one outsized bin would flatten all the others.
#include <string>

#include "simvars/var_ident.h"
#include "util/math/histogram.h"
#include "util/text/units.h"

namespace tarvik {

class TPlotCourbe;

// The axis upper bounds to fix (a flag off: the plot's automatic bound stays).
struct TDistrAxisFit {
  bool FixY = false;
  double YUp = 0;
  bool FixX = false;
  double XUp = 0;
};

// Over the bins holding a value > 0: when the last of them is more than 5 times their mean, or the largest is
// more than 3 times the largest below it, the Y axis ends at 1.1 times that one below; the X axis ends at 1.1
// times the upper end of the last such bin. aHisto's statistics are computed (BinVMax).
TDistrAxisFit DistrESystAxisFit(THistogramme& aHisto);
// The fit given to a drawn histogram plot's axes.
void ApplyAxisFit(const TDistrAxisFit& aFit, TPlotCourbe& bPlot);
// The X axis title of a distribution of the power injected into the grid (aVarX E_Grid): "Power injected into
// grid [kW]"; empty for another variable, whose own title stays.
std::string DistrESystXTitle(TVarIdent aVarX, tUnitIdent aUnitX);

}  // namespace tarvik
