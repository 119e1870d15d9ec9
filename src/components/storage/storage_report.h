#pragma once
// Report sections of the battery, the stand-alone controller and the back-up generator, as content: the blocks
// with their lines and the tables the image blocks hold. The report layer lays them out.
#include <array>
#include <string>
#include <vector>

#include "components/content/report_content.h"

namespace tarvik {

class TBattery;
class TGenerator;
class TSAController;

// A table of an image block: a header line and rows of five cells (label, symbol, per cell, whole battery, unit).
struct TStorageReportTable {
  std::string Name;  // stored name of the image block that holds it
  std::array<std::string, 5> Header;
  std::vector<std::array<std::string, 5>> Rows;
  int LineCount = 0;  // lines the table is created with (its height is (LineCount + 0.25) x 16)
  int Width = 690;
};

struct TStorageReport {
  TReportBlockContent Block;
  std::vector<TStorageReportTable> Tables;
  const TStorageReportTable* Table(std::string_view name) const {
    for (const TStorageReportTable& t : Tables)
      if (t.Name == name) return &t;
    return nullptr;
  }
};

TPrintOptions BatteryPrintOptions(const TBattery& b);
TPrintOptions ControllerPrintOptions(const TSAController& c);
TPrintOptions GeneratorPrintOptions(const TGenerator& g);

// The sections. With a parent block the section is a child titled with the component's word (the parent prints
// it); without, a top block titled with the word, " - " and the model.
TStorageReport BatteryReportContent(const TBattery& b, const TPrintOptions& opt, bool aHasParent);
TStorageReport ControllerReportContent(const TSAController& c, const TPrintOptions& opt, bool aHasParent);
TStorageReport GeneratorReportContent(const TGenerator& g, const TPrintOptions& opt, bool aHasParent);

}  // namespace tarvik
