#pragma once
// The two views of the monthly transposition tool (meteo/meteo_mens): monthly bars of up to five chosen values
// with their yearly totals in the legend, and a table of up to eight chosen values by month with the year. Neither
// owns the tool; both read it at every paint (the plot with 22 steps a day, the table with 33).
#include <string>

#include "meteo/meteo_mens.h"
#include "plot/engine/curve_plot.h"
#include "util/tables/cell_table.h"

namespace tarvik {

// Decimals of a value in the plot's legend (aPrevious: the count of the channel before) and in the table, by the
// tool's display unit; factors (rows above 18) always 3.
int MeteoMensPlotDecimals(tUnitIdent aUnit, int aRow, int aPrevious);
int MeteoMensTabDecimals(tUnitIdent aUnit, int aRow);

class TMeteoMensPlot : public TPlotCourbe {
 public:
  TMeteoMensPlot(TMeteoMens& aMeteoMens, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  TMeteoMens& MeteoMens;
  int NSelPlot = 0;
};

class TMeteoMensTab : public TTableau {
 public:
  TMeteoMensTab(tTablMode aTablMode, int aWidth, int aHeight, TMeteoMens& aMeteoMens, bool aPrintTitle);
  void SetupCadres(int Opt) override;
  void Paint() override;
  TMeteoMens& MeteoMens;
};

}  // namespace tarvik
