#pragma once
// The pre-sizing results as the wizard's result pages and `tarvik-cli presize` compute them, one sequence for each
// kind of system: the same case gives the same figures in the window, its report and the command line.
#include <string>

#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"

namespace tarvik {

// The days of a month of the pre-sizings' year (1..12), 365 for the year (13).
int PresizeMonthDays(int aMonth);

// The grid pre-sizing from the model's site, plane, choices and given size (TypeSpec): the monthly irradiation on
// the plane (the model's switches of horizon and rows, with the transposition and the incidence angle, 22 steps a
// day, as the stand-alone and pumping pre-sizings compute theirs), the two sizes not given, the monthly output and
// the prices.
void PresizeGridCompute(TDimensGrid& bModel, bool aDerivePrices = true);

// A month (1..12) or the year (13) of the grid pre-sizing's table: daily means of the global horizontal and of the
// global on the plane (tilted plane, before rows' shading and incidence angle, as the irradiation plot draws it),
// kWh/m2; the output a day and in the month (kWh).
struct TPresizeGridMonth {
  double GlobHor = 0, GlobPlane = 0, OutDay = 0, Out = 0;
};
TPresizeGridMonth PresizeGridMonth(const TDimensGrid& aModel, int aMonth);

// The stand-alone results: at opening the plane's monthly irradiation, one year of daily values (random, repeated
// for the model's seed), the daily needs and the battery; at each refresh the power that meets the required loss of
// load (W, also kept in fPNomPV). aResize: the autonomy or the voltage changed, the battery is sized again first.
void PresizeStandaloneOpen(TDimensIsole& bModel);
double PresizeStandaloneRefresh(TDimensIsole& bModel, bool aResize);

// The pumping results: at opening the tank for the autonomy, the plane's irradiation and one year of daily values;
// at each refresh the power for the required missing water (W, also in fPNomPV). aFromAutonomy: the autonomy
// changed, the tank follows it; aFromTank: the tank changed, the autonomy follows it. A requirement the sun cannot
// meet is relaxed by the model to what it reaches, and bMessage, when given, says so.
void PresizePumpOpen(TDimensPump& bModel);
double PresizePumpRefresh(TDimensPump& bModel, bool aFromAutonomy, bool aFromTank, std::string* bMessage = nullptr);

}  // namespace tarvik
