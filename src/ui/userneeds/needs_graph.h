#pragma once
// The year's load of user needs as the simulation sees it, hour by hour, day by day or month by month, drawn by the
// plot engine with the scale buttons its frame asks for and a scroll bar that moves the days shown through the
// year. A scale step is kept over the repaints until the time step, the days shown or the unit change.
#include <array>
#include <functional>
#include <memory>

#include "plot/editing/pump_profile_plot.h"
#include "project/needs/needs_plot_data.h"

class QScrollBar;
class QWidget;

namespace tarvik {
class TUserNeeds;
}

namespace tarvik::ui {

class TComponentPlotPane;

class TNeedsGraph {
 public:
  // The pane and the scroll bar are made as children of aParent (bits of the scale buttons as TPlot numbers them).
  TNeedsGraph(QWidget* aParent, int aScaleBits, const char* aName);
  ~TNeedsGraph();
  TNeedsGraph(const TNeedsGraph&) = delete;
  TNeedsGraph& operator=(const TNeedsGraph&) = delete;

  // Draws the needs' load; aStep 1 hours, 2 days, 3 months (no days to scroll); in aUnit (one of kNeedsGraphUnits,
  // as NeedsGraphUnit makes it fit the step), or uiNone in the unit that reads best.
  void Show(const TUserNeeds& aNeeds, int aStep, int aFirstDay, int aNDays, bool aTitles = true,
            tUnitIdent aUnit = uiNone);
  TCurveSetPlot& Plot() { return *fPlot; }
  TComponentPlotPane* Pane() const { return fPane; }
  QScrollBar* DayScroll() const { return fScroll; }
  // Days and months drawn as bars rather than steps.
  bool DayAndMonthBars = false;
  // The user moved the scroll bar to a first day.
  std::function<void(int)> Scrolled;

 private:
  std::unique_ptr<TCurveSetPlot> fPlot;
  TComponentPlotPane* fPane = nullptr;
  QScrollBar* fScroll = nullptr;
  std::array<TPumpScaleRange, 2> fScale{};  // the axis ends a scale button chose
  std::array<int, 4> fShown{};              // the step, first day, days and unit they were chosen on
};

}  // namespace tarvik::ui
