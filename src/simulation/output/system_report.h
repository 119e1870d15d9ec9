#pragma once
// The variant's system blocks of the report as data (TReportBlockContent), for the report layer to lay out: the
// horizon summary, the total system powers (modules and PV power, inverters and grid limit, battery pack, DC
// grid) and the grid storage strategies with the grid's unavailability.
#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TGridStorage;
class THorizon;
class TMainArray;
class TSysteme;

// What the system blocks read of the variant (any object may be absent).
struct TSystemReportInputs {
  tSystemType SystemKind = stNone;
  const TMainArray* Array = nullptr;
  const TSysteme* Systeme = nullptr;
  const THorizon* Horizon = nullptr;
  const TGridStorage* GridStorage = nullptr;
  bool UsesGridStorage = false;
};

// A stand-alone or pumping system shows its horizon only above 1 degree on average; any other shows it or
// "free horizon".
void PrintHorizon(const TSystemReportInputs& aIn, TReportBlockContent& bParent);
void PrintTotalSystemPowers(const TSystemReportInputs& aIn, TReportBlockContent& bParent);
void PrintGridStorage(const TSystemReportInputs& aIn, TReportBlockContent& bParent);

}  // namespace tarvik
