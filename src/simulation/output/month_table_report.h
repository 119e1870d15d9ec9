#pragma once
// The monthly table under the main results of the variant's report, as data: the default table of the system
// kind (its last four columns the variant's choice, the columns of variables the results lack dropped) as rows of
// texts, and its legend of acronyms and labels. The normalised production and performance ratio plots beside it
// are drawn by their own plot classes.
#include <array>

#include "components/content/report_content.h"
#include "simvars/month_table.h"

namespace tarvik {

class TVarSimulList;

struct TProdTableInputs {
  tSystemType SystemKind = stGrid;
  std::array<TVarIdent, 4> Columns7To10{};  // the variant's choice of the table's columns 7 to 10 (viNone: kept)
  bool Concentrating = false;               // labels of a concentrating array
  bool EconomicsShown = false;              // the economics block stands above (no separator then)
  // The variant's tables as it set them for its context (null: the built-in tables): the kind's table is taken
  // from them.
  const std::array<TMonthTable, kMonthTableCount>* VariantTables = nullptr;
};

// The table of a system kind as the report prints it (columns packed to those the list holds).
TMonthTable ReportMonthTable(const TVarSimulList& aList, const TProdTableInputs& aIn);

// The block "ProdPlotAndTable": the table (title row of acronyms, unit row, twelve months and the year, values in
// the display units of the period) and the legend blocks, lines of columns 1 to 5 in the first and of 6 to 10 in
// the second.
void PrintProdPlotAndTable(TVarSimulList& aList, const TProdTableInputs& aIn, TReportBlockContent& bParent);

}  // namespace tarvik
