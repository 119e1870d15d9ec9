#pragma once
// The list of a variant's graphs that go into its report, without a window: which plots it shows, and what Add and
// Remove do to the plots' report flags.
#include <string>
#include <vector>

#include "simulation/output/simul_plot.h"

namespace tarvik::ui {

// The loss diagram, the normalised productions and the performance ratio have report sections of their own: never
// listed among the report's graphs, never added to them.
bool IsPrintedApart(tPlotDefault aValue);
// The titles of the plots the report shows, in list order.
std::vector<std::string> ReportGraphList(const TSimulPlotSet& aPlots);
// Plot aNo (1-based) flagged for the report; false (nothing changed) for no such plot or one printed apart.
bool AddToReport(TSimulPlotSet& bPlots, int aNo);
// What Add puts in the report list shown: aComment appended at its end unless an item already matches it (the
// item's text found within the comment, case and surrounding blanks ignored); whether it was appended.
bool AppendToReportList(std::vector<std::string>& bItems, const std::string& aComment);
// The plot titled exactly aTitle taken off the report (the first in list order); false when none is so titled.
bool RemoveFromReport(TSimulPlotSet& bPlots, const std::string& aTitle);
// The remembered plot number kept within the list (0 for an empty list).
int ClampPlotNo(int aNo, int aCount);

}  // namespace tarvik::ui
