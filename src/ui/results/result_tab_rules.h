#pragma once
// Which result tables the tables dialog offers, without a window: the predefined monthly tables of a system kind,
// the user's custom table (its columns kept as text), and the variable of the month-by-hour table (the one the user
// chose last, when the results hold it).
#include <string>
#include <vector>

#include "simvars/month_table.h"
#include "simvars/var_ident.h"

namespace tarvik {
class TVarSimulList;
}

namespace tarvik::ui {

// The predefined monthly tables (identifiers 1 to 19) meant for aKind, in order.
std::vector<tMonthTableIdent> PredefinedTablesOf(tSystemType aKind);
// The variable named aStored (without "vi") when aList holds it; otherwise the system's main energy.
TVarIdent HourTableVariable(const std::string& aStored, tSystemType aKind, const TVarSimulList& aList);

// The custom table holds ten variables at most.
inline constexpr int kCustomTableMax = 10;
// The custom table's variables from their text ("E_Grid;GlobHor;"): the known names in order, an unknown one
// skipped; reading stops at the first empty field and after ten.
std::vector<TVarIdent> ReadCustomColumns(const std::string& aText);
std::string CustomColumnsText(const std::vector<TVarIdent>& aVars);
// A variable added to the custom table: before the selected one (aSelected, 0-based), at the end without a
// selection (-1). False, and nothing changed, for a variable listed already or a full table.
bool InsertCustomVariable(std::vector<TVarIdent>& bVars, TVarIdent aVar, int aSelected);

// The month-by-hour table is laid out 1200 pixels wide on screen (its 24 hours readable), its window about 24
// more. The window starts at the dialog's left edge, but never so far right that it leaves the work area (nor left
// of it on a narrow screen).
inline constexpr int kHourTableClientWidth = 1200;
int HourTableWindowLeft(int aDialogLeft, int aWorkAreaLeft, int aWorkAreaWidth);

}  // namespace tarvik::ui
