#pragma once
// The report blocks of the three pre-sizing models, as report content: the site and plane, the system's summary
// (sizes, choices, yearly energy, battery or tank, costs), the two monthly plots and the monthly table, each under
// its print option. The plots are empty image slots named after their class and kind ("TDimensGridPlot1",
// "TDimensGridPlot2", the same for "TDimensIsolePlot" and "TDimensPumpPlot"), side by side in a block of the
// name and "s": the report draws them from the model.
#include "components/content/report_content.h"

namespace tarvik {

class TDimensGrid;
class TDimensIsole;
class TDimensPump;

// The options each model offers (all of them taken by default).
TPrintOptions DimensGridPrintOptions();
TPrintOptions DimensIsolePrintOptions();
TPrintOptions DimensPumpPrintOptions();

TReportBlockContent DimensGridReportContent(TDimensGrid& aModel, const TPrintOptions& aOpt);
TReportBlockContent DimensIsoleReportContent(TDimensIsole& aModel, const TPrintOptions& aOpt);
// The pumping system's summary recomputes the required power (the model's simulation then belongs to it).
TReportBlockContent DimensPumpReportContent(TDimensPump& aModel, const TPrintOptions& aOpt);

}  // namespace tarvik
