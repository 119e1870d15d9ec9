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
class TProfile;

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

// The points of the pump's stored curves as a table, one curve (a tab) at a time: the report asks it for each tab's
// title and rows. The tabs run from the last curve of each order to its first; the models described by one order
// of curves show the second order's curve of the same number as a third row. A table of the report's content: the
// report lays it out on its own grid, so its frame and size are the report's.
class TParamPompeTab {
 public:
  explicit TParamPompeTab(const TPump& aPompe);
  // Selects the curve of tab aNoTab (1..NTab) and returns its title.
  std::string SetParamTab(int aNoTab);
  // The rows of the tab selected: the X quantity, its Y, and with three rows the second order's Y; the name in
  // the first cell, the unit in the last.
  TPumpReportTable Paint() const;

  const TPump& Pompe;
  int NTab = 0;
  int NoTab = 0;
  int NoOrd = 1;
  int NoCurve = 0;
  int NLigP = 2;
  std::array<int, 2> NColP{};
  const TProfile* Curve1 = nullptr;
  const TProfile* Curve2 = nullptr;
};

TPrintOptions PumpPrintOptions(const TPump& p);
// Runs the operating model (efficiencies and thresholds of the table): the pump's working fields change.
TPumpReport PumpReportContent(TPump& p, const TPrintOptions& opt);

}  // namespace tarvik
