#pragma once
// The user needs' drawings as content: the profile of the needs' definition (monthly energies, hourly profiles,
// power probabilities, water volumes or heads as histograms), the load curve of the report over hours, days or
// months and its probability histogram, the hourly histogram of one household day, and the table of the
// household appliances of one or two periods. None of them changes the needs: the load curve works on a copy, and
// a profile too small to read in its unit is shown in kW without touching the needs' own unit.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "util/text/units.h"

namespace tarvik {

class THouseAppliances;
class THouseHoldUses;
class TUserNeeds;
class TVarSimul;

// The needs' definition as histograms (monthly, daily-profile, probability, water-needs and head kinds; an empty
// plot with the title for the others). In a window (aImage false) every series of the modulation is a curve; as
// an image, only the series NoValAff (1 when 0), with the vertical range from 0 to the largest value.
TCurveSetContent NeedsProfilePlotContent(const TUserNeeds& aNeeds, bool aImage);

// The units the needs' dialog offers for its load curve: a power (the hour's, or the day's average) in W or kW, an
// energy (the day's or the month's) in kWh or MWh.
inline constexpr std::array<tUnitIdent, 4> kNeedsGraphUnits{uiW, uikW, uikWh, uiMWh};
// Whether the dialog offers aUnit for the values of aAcc (vaHour, vaDay, vaMonth): the powers for hours and days,
// the energies for days and months.
bool NeedsGraphUnitOffered(tVarAcc aAcc, tUnitIdent aUnit);
// The unit of the dialog's load curve for the values of aAcc, the user having chosen aChosen: none chosen yet, W for
// hours, kWh for days and MWh for months; an energy chosen for hours gives the power of the same size (kWh W, MWh
// kW), a power for months the energy (W kWh, kW MWh); days take any of the four. MW, which only the hourly load
// file's dialog offers, is kept for hours.
tUnitIdent NeedsGraphUnit(tVarAcc aAcc, tUnitIdent aChosen);

// The needs' load over a common year as a simulation variable: an energy in MJ hour by hour, summed over days and
// months, dated 1990 (a common year) while each hour is read on the needs' own calendar. The dialogs' time plot of
// the load draws it.
std::unique_ptr<TVarSimul> NeedsLoadVariable(const TUserNeeds& aNeeds);
// How the dialogs' time plot shows that variable at step aAcc: the unit, the MJ one unit stands for (an hour's or
// a day's average power, a day's or a month's energy) and the vertical axis's title. With aChosen one of
// kNeedsGraphUnits (or MW for hours), as NeedsGraphUnit makes it fit the step, under "LoadPower" or "LoadEnergy";
// with uiNone, the unit that reads best for a largest value of aMaxMJ (W, kW, MW for hours, kWh/day for days,
// kWh, MWh, GWh for months) under "LoadPower", "DailyLoad" or "MonthlyLoad".
struct TNeedsGraphScale {
  tUnitIdent Unit = uiNone;
  double MJPerUnit = 1;
  std::string Title;
};
TNeedsGraphScale NeedsGraphScale(tVarAcc aAcc, tUnitIdent aChosen, double aMaxMJ);

struct TNeedsPlotSettings {
  tVarAcc VarDispMin = vaNone;  // vaNone: months for a monthly load, hours for profiles and hourly files
  int ModeProb = 1;             // 1 the load curve, 2 the probability histogram
  int NoJourDeb = 1;            // first day shown (1..365)
  int NJoursPl = 0;             // days shown; 0: the kind's default
  int NoValAff = -1;            // series shown (seasonal periods, probability series); negative: the needs' own
  // uiNone: the unit that reads best (the report's); one of kNeedsGraphUnits: the dialog's, through NeedsGraphUnit.
  tUnitIdent UnitEnergy = uiNone;
  // Days and months as bars centred on their day or month (the dialog's graph), not as steps (the report's).
  bool DayAndMonthBars = false;
  // A time axis of dates (the report's), else X counts hours, days or months from the first one shown.
  bool DateAxis = false;
};
// The load curve of the report (or its probability histogram): hours in W / kW / MW, days in kWh/day, months in
// kWh / MWh / GWh; X counts hours, days or months from the first one shown, or on the report's time axis from the
// first of the first month shown. With a unit of the dialog the values
// are in that unit, a day in W or kW being its average power, under the title "LoadPower" with [W] or [kW], or
// "LoadEnergy" with [kWh/day], [MWh/day], [kWh/mth], [MWh/mth].
TCurveSetContent NeedsLoadPlotContent(const TUserNeeds& aNeeds, const TNeedsPlotSettings& aSettings);

// The report's load unit for the values of aAcc, from the needs' maxima (sums up to date): W, kW above 100000 W,
// MW above 100000 kW for hours; kWh/day for days; kWh, MWh or GWh for months by the same bound.
tUnitIdent NeedsLoadUnit(const TUserNeeds& aNeeds, tVarAcc aAcc);
// The largest ratio of a month's energy to that month of days of series 1 (1 without monthly modulation): a
// monthly modulated daily profile peaks that much above its hourly maximum.
double NeedsMonthlyFactor(const TUserNeeds& aNeeds);

// The hourly histogram of one household day: W up to a 1000 W peak, kW above.
TCurveSetContent HouseAppliancesPlotContent(const THouseAppliances& aDay);
// The household over the year: the working day of January's period (2 January, load forced).
TCurveSetContent HouseHoldUsesPlotContent(const THouseHoldUses& aUses);

// A table as rows of cells (row 1 the header, row 2 the units).
struct TNeedsTable {
  std::string Title;
  std::vector<std::vector<std::string>> Rows;
};
// The appliances of period aNoUtil1 and, when aNoUtil2 is 1..12, of a second period beside it: one row per
// channel 1..9 that uses energy in either period, then the total daily energy. Empty when the first period has no
// day profile.
TNeedsTable HouseUsesTable(const THouseHoldUses& aUses, int aNoUtil1, int aNoUtil2, const std::string& aTitle = {});

}  // namespace tarvik
