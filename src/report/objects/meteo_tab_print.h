#pragma once
// The meteo table printed into the report. The table sits below the report and cannot print itself: this is its
// print, under the table's own name. Before each print the table is set up again for the page (a chosen range of
// rows, when the caller gives one, then its frames, SetupCadres(7)), so that a table laid out for the screen
// prints with the print's metrics; it adds no block of its own.
#include <string>

#include "report/document/table_print.h"

namespace tarvik {

class TMeteoTab;

class TMeteoTabPrint final : public IPrintable {
 public:
  explicit TMeteoTabPrint(TMeteoTab& aTable, TTablePrint::TLayout aRows = {});
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override;
  // The table on the current page, the report's position moved below it; aParentBlock is not used.
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;

 private:
  TTablePrint fPrint;
};

// The table at the report's current position with its title, scale and placement (as PrintTableOnPage).
void PrintMeteoTab(TMeteoTab& aTable, const std::string& aTitle, double aScale, int aTypePosX, TPrint& aPrint);

}  // namespace tarvik
