#pragma once
// The bifacial parameters in a report: the model and its kind, the geometry the model takes from the system, the
// albedo and the rear-side factors, and with monthly albedo values their one-row month table.
#include <array>
#include <string>

#include "components/content/report_content.h"

namespace tarvik {

class TBiFacial;

// A one-row month table as a block (name aName, title aTitle, full width): row 1 the four-letter month names (and
// the year's with aWithYear), row 2 the values of months 1..12 (and the year's at index 13) with aDecimals; a label
// column first when aLabel is not empty.
TReportBlockContent& AddMonthValuesTable(TReportBlockContent& bParent, std::string aTitle, std::string aName,
                                         const std::string& aLabel, const std::array<double, 14>& aValues,
                                         bool aWithYear, int aDecimals);

// The bifacial block "BifacialSystem" under bParent (nothing without a model kind in use). The model's system
// geometry is refreshed first.
void PrintBifacial(TBiFacial& aBiFacial, TReportBlockContent& bParent);

}  // namespace tarvik
