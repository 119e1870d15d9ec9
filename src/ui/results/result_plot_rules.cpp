/*
 * Chooses the plots listed for the report through the ShowOnReport flag of each plot in the set,
 * numbered from 1. Kinds printed apart are neither listed nor accepted for adding. The list of
 * titles is separate from the flags, so callers must update both.
 */
#include "ui/results/result_plot_rules.h"

#include <algorithm>

#include "util/text/string_utils.h"

namespace tarvik::ui {

bool IsPrintedApart(tPlotDefault aValue) {
  return aValue == tPlotDefault::pdLossDiagr || aValue == tPlotDefault::pdNormProd || aValue == tPlotDefault::pdPR;
}

std::vector<std::string> ReportGraphList(const TSimulPlotSet& aPlots) {
  std::vector<std::string> v;
  for (int n = 1; n <= aPlots.Count(); ++n) {
    const TSimulPlot& p = *aPlots.SimulPlot(n);
    if (p.ShowOnReport && !IsPrintedApart(p.PlotDefault)) v.push_back(p.Comment);
  }
  return v;
}

bool AddToReport(TSimulPlotSet& bPlots, int aNo) {
  TSimulPlot* p = bPlots.SimulPlot(aNo);
  if (p == nullptr || IsPrintedApart(p->PlotDefault)) return false;
  p->ShowOnReport = true;
  return true;
}

bool AppendToReportList(std::vector<std::string>& bItems, const std::string& aComment) {
  // Looser than the exact match used for removal: a title differing only in case or outer blanks,
  // or matching by containment, is not added again.
  const uint8_t matches = soIgnoreCase | soTrimRight | soTrimLeft | soContained;
  for (const std::string& item : bItems)
    if (SameStrOpt(item, aComment, matches)) return false;
  bItems.push_back(aComment);
  return true;
}

bool RemoveFromReport(TSimulPlotSet& bPlots, const std::string& aTitle) {
  // The exact title: a title that only contains another (a user's "PR (2)" beside "PR") must not take its flag.
  for (int n = 1; n <= bPlots.Count(); ++n) {
    TSimulPlot* p = bPlots.SimulPlot(n);
    if (p->Comment == aTitle && p->ShowOnReport) {
      p->ShowOnReport = false;
      // Only the first flagged plot with this title is cleared; a duplicate keeps its flag.
      return true;
    }
  }
  return false;
}

// An empty set gives 0, since std::clamp needs its lower bound not above the upper; with four
// plots, 9 becomes 4.
int ClampPlotNo(int aNo, int aCount) { return aCount < 1 ? 0 : std::clamp(aNo, 1, aCount); }

}  // namespace tarvik::ui
