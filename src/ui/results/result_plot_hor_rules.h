#pragma once
// What the hourly result plots dialog decides without a window: the default selections kept per system kind as
// text ("LGlobHor;LGlobInc;REArray;"), the selection stored from the per-variable axis flags (five variables at
// most, both axes together, in the list's order; a right axis alone becomes the left one), the axis a newly
// chosen monthly variable goes to, and the starting day's steps within the simulated period.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "plot/results/hourly_plot_choice.h"
#include "simvars/var_ident.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

class TInitVar;
class TVarSimul;
class TVarSimulList;

using TAxisSlots = std::array<TVarIdent, 5>;

// The entries of a default text into the slots (cleared first): "L" the left axis, "R" the right one, another
// first character keeps the axis of the entry before (the left one at the start); an unknown name is skipped,
// and entries past five on one axis are ignored.
void ReadPlotSelection(std::string_view aText, TAxisSlots& bLeft, TAxisSlots& bRight);
// The text of the slots: the left ones, then the right ones.
std::string PlotSelectionText(const TAxisSlots& aLeft, const TAxisSlots& aRight);
// The preference holding the default of a system kind (hourly-or-daily or monthly), or null for a kind that has
// none.
std::string* PlotSelectionPref(TInitVar& bInitVar, tSystemType aKind, bool aMonthly);

// The variables the hourly and daily plots offer: those whose hourly values the run kept, in list order.
std::vector<TVarSimul*> HourlyPlotVariables(const TVarSimulList& aList);
// The hourly slots from the variables' axis flags: the first five flagged, in list order.
void StoreHourlySelection(const TVarSimulList& aList, TAxisSlots& bLeft, TAxisSlots& bRight);
// With no left variable, the right ones become the left ones.
void RightAloneGoesLeft(TAxisSlots& bLeft, TAxisSlots& bRight);

// One monthly row as the automatic axis sees it: the kind character of its variable ('\0' for none) and its
// boxes.
struct TMonthlyPlotRow {
  char Kind = '\0';
  bool Left = false, Right = false;
};
// The axis of row aRow (0-based) just given a variable with neither box on: the right one when some left
// variable exists and none is of the same kind, else the left one. Returns 1 left, 2 right, 0 when the row
// had a box on already.
int AutoAxisOfMonthlyRow(const std::array<TMonthlyPlotRow, 5>& aRows, int aRow);

// The first day moved by the arrows: one day later while it plus the days per plot stays before the end of the
// simulation, one day earlier while it is after its beginning (days compared, hours not).
TDate StepStartDay(const TDate& aDay, bool aUp, int aNDays, const TDate& aDebS, const TDate& aFinS);

}  // namespace tarvik
