#pragma once
// The weather-corrected performance ratio of a run: an hourly reference energy that follows the array temperature,
// from which the variable definitions derive the temperature-corrected PR. Computed once after a run that the user
// did not abort.
#include <functional>

namespace tarvik {

class TVarSimulList;

// Adds (or recomputes) the hourly reference energy viPRTAux when the list holds viTArrWtd and viGlobInc:
// PNom x G x (mu / 100 x (T - TRef) + 1), in MJ, with G the plane irradiation of the hour in kWh/m2, T the
// irradiance-weighted array temperature of the hour, TRef one degree below its yearly value, PNom the array's
// nominal power (kWp) and mu its temperature coefficient of Pmpp (%/degC) at that yearly temperature. Days, months
// and the year are accumulated from the hours. When the results keep only monthly sums of the two inputs (as a
// run does), the reference energy is made monthly: the same formula on the month's irradiation and weighted
// temperature gives the sum of its hours. Without either input nothing changes.
void CalculPR_TempCorrected(TVarSimulList& aList, double aPNomKWp, const std::function<double(double)>& aMuPmppAt);

}  // namespace tarvik
