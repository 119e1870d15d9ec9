#pragma once
// The "effect of each loss" plot of the report: the I-V curves of a sub-array from the ideal array through each
// loss in turn, with the maximum power point of each step and its loss in the legend.
#include "components/content/report_content.h"
#include "project/array_report/array_report.h"
#include "project/variant/array_plot_data.h"

namespace tarvik {

TCurveSetContent ArrayLossPlotContent(const TArrayPlotValues& aValues);

// The conditions and the plot of the array's first sub-array for the report; nothing without one that can be
// computed (an empty plot).
TLossEffectsPlot ArrayLossEffectsPlot(const TMainArray& aArray);

}  // namespace tarvik
