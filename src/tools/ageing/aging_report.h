#pragma once
// The ageing study's results as the report shows them: the display unit of a variable, the yearly values as text,
// the result table of a series (a line per year of operation: the variables, the PR and its yearly loss), the bar
// plot of a variable over the years for one or two series (the years not simulated in lighter bars), and the
// report section (parameters, plots, tables), each part under its print option.
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "simvars/var_ident.h"
#include "util/tags/units_display.h"

namespace tarvik {

class TAgeingModel;
class TAgingTool;

// What the study shows: the table's variables (the first one also plotted; none: the useful energy) and the
// energy unit forced on the energies (uiNone: chosen from the largest useful energy).
struct TAgingDisplay {
  std::vector<TVarIdent> Vars;
  tUnitIdent UnitE = uiNone;
};

// The choices the study keeps (its VarTab1 to VarTab3 when set, in that order, and UnitE), and back.
TAgingDisplay AgingDisplayOf(const TAgingTool& aTool);
void SetAgingDisplay(TAgingTool& bTool, const TAgingDisplay& aDisplay);

// The study's UnitsAff: an energy in the unit its largest useful energy reads best in (aUnitE forces one), an
// irradiation in kWh/m2, a factor in percent.
tUnitsAff AgingUnitsAff(const TAgingTool& aTool, TVarIdent aVar, tUnitIdent aUnitE = uiNone);
// The study's ValueStr: the value of a year of a series in its display unit (with a blank and the unit when
// aUnits); empty when undefined.
std::string AgingValueStr(const TAgingTool& aTool, TVarIdent aVar, int32_t aYear, uint32_t aSerie, bool aUnits,
                          tUnitIdent aUnitE = uiNone);

// The study's GetAgingTable, as rows of texts the dialog and the report lay out: the header rows (names, units;
// in the report of a study of several series a row naming the series first), then one row per year from 1 to the
// series' last year, its number first.
std::vector<std::vector<std::string>> AgingTableRows(const TAgingTool& aTool, const TAgingDisplay& aDisplay,
                                                     uint32_t aSerie, bool aDisplayInReport = false);
// The table's size in the report's pixels and its header rows: 690 wide (shared by the series side by side in the
// report), 16 a line.
struct TAgingTableLayout {
  int Width = 690, Height = 0, HeaderLines = 2, Lines = 0;
};
TAgingTableLayout AgingTableLayout(const TAgingTool& aTool, bool aDisplayInReport);

// The study's GetAgingPlot, as the content the plot engine draws: the bars of a variable over the years of series
// aSerie1 (and aSerie2 when above 0), the years not simulated lighter; the variable's name as main title when
// aPrintTitle; the legend placed for the printed page when aForPrint, else for the dialog's image.
TCurveSetContent AgingPlotContent(const TAgingTool& aTool, TVarIdent aVar, uint32_t aSerie1, uint32_t aSerie2,
                                  tUnitIdent aUnitE = uiNone, bool aPrintTitle = false, bool aForPrint = false);

// The study's Print (with PrintParams, PrintPlots and PrintTable): the section into bParent (full width, two
// columns): with proAgingParams the four parameter blocks (time span, module degradation, mismatch dispersion of
// aModel when given, meteo of each series), with proAgingGraphs the plots of the first variable and of the PR,
// with proAgingTable a table per series.
void AgingReportContent(const TAgingTool& aTool, const TAgeingModel* aModel, const TAgingDisplay& aDisplay,
                        const TPrintOptions& aOpt, TReportBlockContent& bParent);

}  // namespace tarvik
