#pragma once
// What a sub-array and the whole array produce without a simulation, from the site's clear-sky model: the AC
// output at one plane irradiance, the peak of the clear-sky year, and the production and inverter overload of a
// clear day, stepped through the day (every half hour, or every hour for the DC production) with the sun, the
// plane's orientation and the module model of each moment.
//
// These turn the variant's collector plane to each sub-array's orientation and restore its tilt and azimuth
// afterwards (trackers included); the site's sun position is left at the last moment computed. They must not run
// while the same variant is being simulated. Missing components, plane or project give 0.
//
// They are the array's operations, kept here as functions of the array beside the variant's plane, site and
// meteo they turn and read, which the array's own folder, below them, does not reach.
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/text/date_type.h"

#include <utility>
#include <vector>

namespace tarvik {

// Seasons of the clear-day forms: 1 summer solstice, 2 and 4 the March equinox, 3 winter solstice (the solstices
// swap in the southern hemisphere); any other value stands for the default date.
enum tClearDaySeason : int { csSummer = 1, csSpring = 2, csWinter = 3, csAutumn = 4 };

// ---- One sub-array ----

// AC output (kW) of the sub-array at a plane irradiance (W/m2) and module temperature: the modules' maximum
// power with quality, LID, mismatch and the wiring's ohmic loss, through the inverter (or controller)
// converter, with its power limitation when aLim. 0 at 5 W/m2 or less, without a valid module, converter or plane.
double POperAC(TSubArray& aSub, double aGlobP, double aTOper, bool aLim);

// Power (W) of one module at the year's highest clear-sky irradiance on the sub-array's orientation, at the
// month's mean ambient temperature + 35 C.
double PMaxModule_ClearSky(const TSubArray& aSub);

// AC output (kW) at the year's highest clear-sky irradiance of the sub-array's orientation; bGlobP and bDate get
// that irradiance (W/m2) and its moment.
double PMaxAC_ClearSky(TSubArray& aSub, double& bGlobP, TDate& bDate);

// DC energy (kWh) of the modules over a clear day, hour by hour, with the IAM and the module temperature but no
// array or inverter loss. The default date stands for the summer solstice of the site's hemisphere.
double PVProdClearDay(const TSubArray& aSub, TDate aDate);

// AC energy (kWh) above aPLimit (kW) over a clear day, stepped every half hour from the sunrise hour; the day
// ends with the first step from 13:00 on whose power is below the limit, or at 23:00.
double Overload_ClearDay(TSubArray& aSub, double aPLimit, TDate aDate);
double Overload_ClearDay(TSubArray& aSub, double aPLimit, int aSeason);
// AC energy (kWh) of a clear day from sunrise to 23:00.
inline double ProdAC_ClearDay(TSubArray& aSub, const TDate& aDate) { return Overload_ClearDay(aSub, 0, aDate); }
inline double ProdAC_ClearDay(TSubArray& aSub, int aSeason) { return Overload_ClearDay(aSub, 0, aSeason); }

// The mean peak day, in days after the default date (1 .. 365), of peaks given as (days after the default date,
// peak power): weighted by the powers, each day counted on the side of the year of the first peak so that days on
// both sides of the turn of the year average together. -1 when the powers add up to 0.
int ClearSkyMeanPeakDay(const std::vector<std::pair<int, double>>& aPeaks);

// The date of a season's clear day (year 90) for the hemisphere of aSgnLat; the default date for other values.
TDate ClearDaySeasonDate(int aSeason, int aSgnLat);

// ---- The whole array: sums over the sub-arrays in list order ----

double ProdAC_ClearDay(TMainArray& aArray, const TDate& aDate);
double ProdAC_ClearDay(TMainArray& aArray, int aSeason);
double PVProdClearDay(const TMainArray& aArray, const TDate& aDate);
// The limit aPLimit (kW) is shared among the sub-arrays in proportion to their nominal PV power.
double Overload_ClearDay(TMainArray& aArray, double aPLimit, const TDate& aDate);
double Overload_ClearDay(TMainArray& aArray, double aPLimit, int aSeason);

// Highest AC power (kW) of the whole array on its clear-sky peak day: the sub-arrays' peak days averaged with
// their peak powers as weights (across the turn of the year), then the 48 quarter hours 6:00 .. 17:45 of that day
// tried with every sub-array on its own orientation. bGlobP gets the power-weighted plane irradiance and bDate
// the moment of the highest total (the earliest among equal totals).
double PMaxAC_ClearSky(TMainArray& aArray, double& bGlobP, TDate& bDate);

}  // namespace tarvik
