#pragma once
// The input/output diagram of measured data: each hour's (or day's) incident irradiation against the energy the
// system gave in the same hour (or day), over a chosen period, as points of a standard plot.
#include <string>

#include "plot/simulation/simul_plot_paint.h"
#include "simvars/var_ident.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TMeteo;

// The variables of the diagram: the plane irradiation when measured, else the horizontal one; the grid energy,
// else the inverter output, else the available energy. viNone for a missing one.
struct TMeasuredInOutVars {
  TVarIdent In = viNone, Out = viNone;
};
TMeasuredInOutVars MeasuredInOutVars(const TMeteo& aMeteo);

// The diagram's points over aFrom .. aTo (year to hour compared) of the values aAcc (hourly or daily; none for
// other values), in the units given, into channel 1 of bPlot, with its titles. The number of points.
int FillMeasuredInOutPlot(TStandardPlot& bPlot, TMeteo& aMeteo, tVarAcc aAcc, const TDate& aFrom, const TDate& aTo,
                          tUnitIdent aUnitIn, tUnitIdent aUnitOut);

}  // namespace tarvik
