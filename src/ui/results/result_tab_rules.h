#pragma once
// Which result tables the tables dialog offers, without a window: the predefined monthly tables of a system kind,
// and the variable of the month-by-hour table (the one the user chose last, when the results hold it).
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

}  // namespace tarvik::ui
