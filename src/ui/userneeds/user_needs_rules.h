#pragma once
// What the user needs dialog decides, without a window: the line that says what the definition still lacks and
// its colour, the pages and groups the kind of load offers, the yearly figures in the unit that reads best, the
// fixed load's unit factors, and the copy of one season's or period's values into others.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "project/needs/user_needs.h"
#include "util/text/units.h"

namespace tarvik::ui {

// $00BBGGRR colours of the dialog's lines.
inline constexpr uint32_t kNeedsDarkRed = 0x000080u;
inline constexpr uint32_t kNeedsRed = 0x0000FFu;
inline constexpr uint32_t kNeedsGreen = 0x008000u;
inline constexpr uint32_t kNeedsDarkBlue = 0xCD0000u;

struct TNeedsInfo {
  std::string Text;  // empty: nothing to say
  uint32_t Color = kNeedsDarkRed;
  bool Complete() const { return Text.empty() || Color == kNeedsGreen; }
};

// The line under the kinds: what the definition of the kind still lacks (dark red or red), or that it is complete
// (green). Sums the series first (CalculSommes); a seasonal or weekly daily profile with an empty series marks the
// needs with their warning bit (Modif bit 3).
TNeedsInfo NeedsInfoMessage(TUserNeeds& bNeeds);

// Whether aFolder holds a saved needs model (a ".LOD" file, in any case) for the Load button to offer; false for a
// folder that does not exist.
bool NeedsModelsSavedIn(const std::string& aFolder);

// What the general page shows for a kind of load and its owner's system.
struct TNeedsView {
  bool MonthlyPage = false, HourlyPage = false, ProbabilityPage = false, GraphPage = false;
  bool FixedGroup = false, YearlyGroup = false, ProfileGroup = false;
  bool MonthlyNorm = false;  // the monthly normalisation is offered (daily profiles only)
  bool WorkingDays = false, HouseholdBtn = false, CsvBtn = false;
  bool UnlimitedEnabled = true, GridInjection = false, SaveEnabled = false;
  const char* ProfileCaption = "DailyProfiles";
};
// aCheckSeverity: the severity of the variant's check of the needs (esBlocking and above keep the model unsaved).
TNeedsView NeedsViewOf(const TUserNeeds& aNeeds, bool aHasSystem, tSystemType aKind, const TNeedsInfo& aInfo,
                       int aCheckSeverity);

// A constant load and the hourly file have no modulation.
void NeedsModulOfKind(TUserNeeds& bNeeds);

// A power or an energy shown in the unit that reads best: below 2 kW (kWp) in W (Wp) and the year in kWh.
struct TNeedsScaled {
  double Value = 0;
  tUnitIdent Unit = uikW;
};
// Average power and yearly energy of a yearly need in MJ.
TNeedsScaled NeedsAveragePower(double aNeedsYearMJ);
TNeedsScaled NeedsYearlyEnergy(double aNeedsYearMJ);

// The shown value of the fixed load per stored kW: 1 (kW), 8760 (kWh a year), 8.76 (MWh a year) for the unit
// buttons 0, 1, 2.
double FixedLoadMultiplier(int aUnitButton);

// The units the monthly page offers for its twelve values, in the order of its chooser (index 1 first): W and kW
// are the month's average power, the daily units the month's average day, % the month's share of the year.
inline constexpr std::array<tUnitIdent, 8> kNeedsMonthUnits{uiW,     uikW,    uikWh_d, uikWh_m,
                                                           uiMWh_d, uiMWh_m, uiMJ_d,  uiPCent};
inline constexpr int kNeedsMonthUnitkWhMonth = 4;  // the chooser's index of kWh/month
// The units the daily profile page offers for its hours, in the order of its chooser: the hour's power in W or kW,
// its energy in MJ, its share of the day.
inline constexpr std::array<tUnitIdent, 4> kNeedsHourUnits{uiW, uikW, uiMJ_h, uiPCent};
// The position (1-based) that a page's unit chooser (aUnits) takes for the needs' display unit aStored: the unit
// itself when offered, else its counterpart for the page's values (aAcc vaMonth: kWh gives kWh/month; vaHour: kWh
// gives W, MWh/month kW), else its daily counterpart (MJ/h gives MJ/day), else the first unit.
int NeedsUnitPosition(std::span<const tUnitIdent> aUnits, tVarAcc aAcc, tUnitIdent aStored);
// The MJ that one shown unit stands for in month aMonth (1..12; 0 for an average 30-day month), the year summing
// aYearSum MJ (for %). W: days x 24 x 0.0036; kW: days x 24 x 3.6; the others as the units give them for a month
// (per day: days x the unit's MJ; per month: the unit's MJ; %: a hundredth of the year).
double NeedsMonthUnitFactor(tUnitIdent aUnit, int aMonth, double aYearSum);
// The unit of the year's sum under the months shown in aUnit: MWh for %, otherwise the total unit of its family
// (W and the kWh units: kWh; kW and the MWh units: MWh; MJ/day: MJ).
tUnitIdent NeedsMonthYearUnit(tUnitIdent aUnit);
// The units of the day's sum and of the month's sum under the hours shown in aUnit: kWh/day and kWh/month for %,
// otherwise the unit's own daily and monthly forms (W: kWh/day, kWh/month; kW: MWh/day, MWh/month; MJ/h: MJ/day,
// MJ/month).
tUnitIdent NeedsHourDayUnit(tUnitIdent aUnit);
tUnitIdent NeedsHourMonthUnit(tUnitIdent aUnit);
// The month's average in the unit shown: a twelfth of the year for the monthly units, the average 30-day month
// (the year over 365 / 30) for the others.
double NeedsMonthAverage(tUnitIdent aUnit, double aYearSum);

// What OK makes of the needs against the needs of the opening (both made consistent for the system the same way).
// neLoad: what the simulation draws from them changed (any difference IsEqual finds but the display unit, their
// comment, new needs of a load, or aOwnerChanged: the system's word the dialog edits changed too): they need
// saving and the variant's results are out of date. neDisplay: only the unit they are shown in changed: they need
// saving, the results stay valid. neNone: nothing to keep.
enum class tNeedsEdit : uint8_t { neNone, neDisplay, neLoad };
tNeedsEdit NeedsEditAtClose(const TUserNeeds& aNeeds, const TUserNeeds& aAtOpen, bool aOwnerChanged);

// The operators that act on all monthly or hourly values at once.
enum tNeedsOperator : uint8_t { noIdentical = 1, noAdd = 2, noMultiply = 3, noRenormalise = 4 };
// Twelve months (aValMens 0..11 in MJ, 12 their sum, recomputed): Identical and Add take aValue as the energy of a
// 30-day month (MJ) and give month m aValue x days(m) / 30; Multiply multiplies by aValue; Renormalise scales the
// year to aValue MJ, or, on a year below 1 MJ, gives month m aValue x days(m) / 365. False (nothing changed) for a
// value of about 0.
bool ApplyMonthOperator(std::vector<double>& bValMens, int aOperator, double aValue);
// The 24 hours of a daily series (MJ, entry 24 the day sum, recomputed): Identical, Add, Multiply by aValue (MJ per
// hour or a factor); Renormalise scales the day to aValue MJ, or spreads aValue evenly over an empty day. False for
// a value of about 0.
bool ApplyHourOperator(std::vector<double>& bSeries, int aOperator, double aValue);

// Power probability series (bins 1..12 in % at entries 0..11, bin width in kW at entry 14) of the modulation that
// have no width (below 0.01 kW) or no values (summing below 0.01) get the default distribution: bins of 0.1 kW,
// 45, 25, 15, 8, 5 and 2 % in the six first; the other entries are left.
void NeedsDefaultDistributions(TUserNeeds& bNeeds);
// The bins brought back to a sum of 100 (a series summing below 0.01 counts as 0.01).
void NeedsNormaliseBins(std::vector<double>& bSeries);
// Bin aBin (1..12) of width aWidth kW as the page names it, in W or kW: "0 ... 100 W".
std::string NeedsBinLabel(double aWidth, int aBin, bool aInW);

// A value dragged on a plot, never below 0. A month (1..12, MJ; with aKeepSum the twelve then rescaled so that the
// year keeps the sum it had); an hour (0..23, MJ) of a daily series, its day sum following; a bin (1..12, %) of a
// probability series, the twelve then rescaled so that they keep the total they had (at least 1).
void DragMonth(std::vector<double>& bValMens, int aMonth, double aValue, bool aKeepSum);
void DragHour(std::vector<double>& bSeries, int aHour, double aValue);
void DragBin(std::vector<double>& bSeries, int aBin, double aValue);

// The names of the series (or appliance sets) of the modulation, series k at k - 1: the four seasons with their
// months for the hemisphere of the needs, the twelve months, or the working days and the week-end; none otherwise.
std::vector<std::string> NeedsSeriesNames(const TUserNeeds& aNeeds);

// Copies series (or appliance set) aSource of the daily profile, probability or household kinds into each of
// aDests (1-based); a destination equal to the source is left as it is. Other kinds: nothing.
void CopyNeedsSeries(TUserNeeds& bNeeds, int aSource, const std::vector<int>& aDests);

// Saves the needs as a model through aSave (the save dialog), described by their load and named after the project
// when they have no file yet; saving a model is no edit of the variant, so the needs come back with their comment,
// file name and state of modification as they were.
void SaveNeedsAsModel(TUserNeeds& bNeeds, const std::function<int(TUserNeeds&)>& aSave);

}  // namespace tarvik::ui
