#pragma once
// A cell table printed straight onto the report's current page at the report's current position: centred, right
// aligned, centred on or ending at the position as its placement asks, with its title above, at its scale or
// fitted to the printable width; the report's position then moves just below it. The table's own geometry is the
// same afterwards. As a printable object, a table prints the same way with its own title, scale and placement; a plot
// prints likewise at its screen size.
#include <functional>
#include <string>
#include <utility>

#include "report/document/print_options.h"

namespace tarvik {

class TPlot;
class TPlotCanvas;
class TPrint;
class TTableau;

// aScale above 0 is the table's scale; 0 or below fits it to the printable width, times |aScale|. aTypePosX: 2
// centred on the page, 3 right aligned with the margin XPos, 5 centred on XPos, 6 ending at XPos, else from XPos.
void PrintTableOnPage(TPrint& aPrint, TTableau& aTable, const std::string& aTitle, double aScale, int aTypePosX);

// A cell table drawn over a box of the page (the box's resolution in its canvas's FontDpi), fitted to its width;
// with a share below 1, fitted to that share of the width and centred.
void DrawTableInBox(TTableau& aTable, TPlotCanvas& aBox, double aWidthShare = 1);

class TTablePrint final : public IPrintable {
 public:
  // aLayout, when given, lays the table out again before each print from the document it prints into: a table of
  // dated rows takes the document's printed range, which the report options may have changed since.
  using TLayout = std::function<void(TTableau& bTable, const TPrint& aPrint)>;
  explicit TTablePrint(TTableau& aTable, TLayout aLayout = {}) : fTable(aTable), fLayout(std::move(aLayout)) {}
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override;
  // On the current page (a page is added when the report has none yet); the parent block is not used.
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;
  TTableau& Table() const { return fTable; }
  // Lays the table out for aPrint as the caller asked (nothing without a layout).
  void Layout(const TPrint& aPrint) const {
    if (fLayout) fLayout(fTable, aPrint);
  }

 private:
  TTableau& fTable;
  TLayout fLayout;
};

// A plot as a printable object (the plot's IPrintable: the interface is the report's, a layer above the plots):
// on the current page (a page is added when the report has none yet) at its screen
// size, placed as its PrtTypePosX asks (centred by default), its print title (else its first title) as the object's title; the report's
// position then moves just below it.
class TPlotPrint final : public IPrintable {
 public:
  explicit TPlotPrint(TPlot& aPlot) : fPlot(aPlot) {}
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override;
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;

 private:
  TPlot& fPlot;
};

}  // namespace tarvik
