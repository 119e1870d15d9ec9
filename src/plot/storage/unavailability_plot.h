#pragma once
// The grid outages of a weak-grid system as a calendar: one row per month, the hours of the month from left to
// right (a 31-day month wide), the line of a row raised while the grid is available and at its base while it is
// not, the odd days numbered under the frame, the end of every day dotted, the month's name at the left edge of
// the page and its unavailable hours at the right edge.
#include "plot/engine/curve_plot.h"

namespace tarvik {

class TUnavailability;

class TUnavailabilityPlot : public TPlotCourbe {
 public:
  // aUnavail is not owned; null draws the frame alone.
  TUnavailabilityPlot(tPlotMode aPlotMode, const TUnavailability* aUnavail);
  void Paint() override;

  const TUnavailability* Unavail = nullptr;
};

}  // namespace tarvik
