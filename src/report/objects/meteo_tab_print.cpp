/*
 * Wraps the caller's row choice and the frame setup into one layout callback, which TTablePrint
 * runs before each print.
 */
#include "report/objects/meteo_tab_print.h"

#include <utility>

#include "plot/meteo/meteo_table.h"

namespace tarvik {

TMeteoTabPrint::TMeteoTabPrint(TMeteoTab& aTable, TTablePrint::TLayout aRows)
    : fPrint(aTable, [rows = std::move(aRows)](TTableau& bTable, const TPrint& aPrint) {
        // Empty by default, and calling an empty std::function throws.
        if (rows) rows(bTable, aPrint);
        bTable.SetupCadres(7);
      }) {}

std::string TMeteoTabPrint::GetPrintTitle() const { return fPrint.GetPrintTitle(); }

void TMeteoTabPrint::Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock*) {
  fPrint.Print(aPrint, aOpt, nullptr);
}

// Skips the layout callback: the caller sets up rows and frames beforehand.
void PrintMeteoTab(TMeteoTab& aTable, const std::string& aTitle, double aScale, int aTypePosX, TPrint& aPrint) {
  PrintTableOnPage(aPrint, aTable, aTitle, aScale, aTypePosX);
}

}  // namespace tarvik
