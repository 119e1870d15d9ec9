#pragma once
// A comparison of a measured-data variant (measured and simulated values of one variable, hour by hour, day by
// day or month by month) made into its comparison plot, and what the plot's eliminations give back to the
// comparison once the plot's window is closed. Shared by the results' graphs dialog and its tests.
#include <functional>
#include <memory>

#include "plot/comparison/compare_plot.h"
#include "util/text/units.h"

namespace tarvik {

class TCompareMes;
class TGeoSite;

// The day cut and period of the comparison graphs, kept from one graph to the next while the dialog is open.
struct TCompareView {
  int TypeCutJour = 1;
  int HMin = 4, HMax = 20;
  int TypePeriode = 1;
  TDate DateDebAff = kDefaultDate, DateFinAff = kDefaultDate;
};

// The plot mode of display mode aTypePlotComp (1..4) for a comparison of step aAcc: 4 is the solar hour for hourly
// values and the bars of both series (10) for daily and monthly ones.
int ComparisonPlotMode(int aTypePlotComp, tVarAcc aAcc);
// The size of the display unit by the largest simulated value (in the program's own units): energies up to 7.2 MJ
// (2 kWh) in Wh, up to 7200 MJ in kWh, above in MWh; irradiations of hours in units, else kilo; currents up to
// 1000 A in units, else kilo; others undefined.
tUnitSize ComparisonSizeClass(tUnitVarType aKind, tVarAcc aAcc, double aMaxSimulated);
// The plot of comparison aCompare in plot mode aMode: its dates with their flags, the values in the display unit
// the units give for the variable (NomUniteC its name), its elimination settings, the view's cut and period, the
// comparison's period as the data's. Null when the comparison holds no value.
std::unique_ptr<TComparePlot> MakeComparisonPlot(const TCompareMes& aCompare, const TCompareView& aView, int aMode,
                                                 const TUnits& aUnits, tPlotMode aPlotMode);
// The site's day for the plot's cuts by the sun and its solar-time axis (TComparePlot::SiteDay): sunrise and sunset
// of a date in the time the site's data are dated in (legal when its HLeg is set, else solar), and legal minus
// solar time, in hours. None (no cut by the sun) for a site without coordinates.
std::function<bool(const TDate&, double&, double&, double&)> ComparisonSiteDay(const TGeoSite& aSite);
// Whether a point's flags differ between the comparison and the plot.
bool EliminationsChanged(const TCompareMes& aCompare, const TComparePlot& aPlot);
// The plot's eliminations taken by the comparison (its values' flags and its elimination settings) and its cut
// and period by the view, the plot's store mode becoming the comparison's.
void TakeEliminations(TCompareMes& bCompare, const TComparePlot& aPlot, TCompareView& bView);

}  // namespace tarvik
