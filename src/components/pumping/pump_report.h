#pragma once
// The pump's report page as content: general data (layout, technology, motor, converter), the operating
// conditions at the minimum, nominal and maximum heads, the absolute limits and the operating voltages, the curve
// model, and one parameter table per data curve (its points). The plots of the curve families are built by the
// plot layer from the curves.
#include <array>
#include <string>
#include <vector>

#include "components/content/report_content.h"

namespace tarvik {

class TPump;

// A table of the report: a header line and rows of cells.
struct TPumpReportTable {
  std::string Name;   // stored name of its image block
  std::string Title;  // the block's title
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;
};

struct TPumpReport {
  TReportBlockContent Block;
  std::vector<TPumpReportTable> Tables;
};

TPrintOptions PumpPrintOptions(const TPump& p);
// Runs the operating model (efficiencies and thresholds of the table): the pump's working fields change.
TPumpReport PumpReportContent(TPump& p, const TPrintOptions& opt);

}  // namespace tarvik
