#pragma once
// The year's load of user needs as the simulation sees it, hour by hour, day by day or month by month: one
// variable on the time plot of simulation variables, with the scale buttons of its vertical axis and a scroll bar
// that moves the days shown through the year. The plot keeps its vertical scale (a scale step too) while the
// window moves; it fits it again when the time step, the unit or the load itself changes.
#include <functional>
#include <memory>
#include <vector>

#include "plot/simulation/var_simul_plot.h"
#include "util/text/units.h"

class QScrollBar;
class QWidget;

namespace tarvik {
class TUserNeeds;
}

namespace tarvik::ui {

class TComponentPlotPane;

// The load's plot: its vertical axis titled as the dialogs name the load in their unit.
class TNeedsLoadPlot : public TVarSimulPlot {
 public:
  TNeedsLoadPlot() : TVarSimulPlot(tPlotMode::pmBitMap, 1) {}
  void SetAxisTitles() override;
  std::string AxisTitle;
};

class TNeedsGraph {
 public:
  // The pane and the scroll bar are made as children of aParent.
  TNeedsGraph(QWidget* aParent, const char* aName, const char* aScrollName = "DaysScrollB");
  ~TNeedsGraph();
  TNeedsGraph(const TNeedsGraph&) = delete;
  TNeedsGraph& operator=(const TNeedsGraph&) = delete;

  // Draws the needs' load; aStep 1 hours, 2 days, 3 months (no days to scroll); in aUnit (one of kNeedsGraphUnits,
  // as NeedsGraphUnit makes it fit the step), or uiNone in the unit that reads best.
  void Show(const TUserNeeds& aNeeds, int aStep, int aFirstDay, int aNDays, bool aTitles = true,
            tUnitIdent aUnit = uiNone);
  // Nothing to show: the plot is emptied.
  void Clear();
  TNeedsLoadPlot& Plot() { return *fPlot; }
  // The values the last paint drew, in the unit shown (empty before a paint or after Clear).
  std::vector<double> DrawnValues() const;
  TComponentPlotPane* Pane() const { return fPane; }
  QScrollBar* DayScroll() const { return fScroll; }
  // Days and months drawn as bars rather than steps.
  bool DayAndMonthBars = false;
  // The user moved the scroll bar to a first day.
  std::function<void(int)> Scrolled;

 private:
  std::unique_ptr<TNeedsLoadPlot> fPlot;
  std::unique_ptr<TVarSimul> fLoad;
  std::vector<float> fLoadShown;  // the hourly values the plot's scales were fitted on
  TComponentPlotPane* fPane = nullptr;
  QScrollBar* fScroll = nullptr;
};

}  // namespace tarvik::ui
