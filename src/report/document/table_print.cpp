#include "report/document/table_print.h"

#include "plot/engine/plot_base.h"
#include "plot/tables/table_canvas.h"
#include "report/document/print.h"

namespace tarvik {

namespace {

// The report's page as the drawing layer's printing sees it.
TPrintPage TablePrintPage(TPrint& p) {
  TPrintPage page;
  page.Canvas = p.Canvas;
  page.DimPixPr = p.DimPixPr();
  page.DXPixPage = p.DXPixPage;
  page.DYPixPage = p.DYPixPage;
  page.DXmmPage = p.DXmmPage;
  page.MargeG = p.MargeG;
  page.MargeD = p.MargeD;
  page.XPos = p.XPos;
  page.YPos = p.YPos;
  page.PrintColors = p.Settings.PrintColors;
  return page;
}

}  // namespace

void PrintTableOnPage(TPrint& p, TTableau& t, const std::string& aTitle, double aScale, int aTypePosX) {
  if (p.PageCount() == 0) p.AddPage("Table", {}, true);
  TPrintPage page = TablePrintPage(p);
  PrintTable(t, aTitle, aScale, aTypePosX, page);
  p.YPos = page.YPos;
}

void DrawTableInBox(TTableau& aTable, TPlotCanvas& aBox, double aWidthShare) {
  TPrintPage page;
  page.Canvas = &aBox;
  page.DimPixPr = 25.4 / aBox.FontDpi;
  page.DXPixPage = aBox.Width();
  page.DYPixPage = aBox.Height();
  page.DXmmPage = aBox.Width() * page.DimPixPr;
  page.MargeG = page.MargeD = 0;
  page.XPos = page.YPos = 0;
  const double share = aWidthShare > 0 && aWidthShare < 1 ? aWidthShare : 1.0;
  PrintTable(aTable, "", -share, share < 1 ? 2 : 0, page);
}

std::string TTablePrint::GetPrintTitle() const { return fTable.GetPrintTitle(); }

void TTablePrint::Print(TPrint& p, const TPrintOptions&, TPrintBlock*) {
  if (fLayout) fLayout(fTable, p);
  if (p.PageCount() == 0) p.AddPage("Table", {}, true);
  TPrintPage page = TablePrintPage(p);
  PrintTable(fTable, page);
  p.YPos = page.YPos;
}

// The print title names the object; most plots set none (the option trees then show their first title).
// The print options tree names the object by this title before anything is printed, when a plot window has not set
// PrtTitle yet (it is set by Print): the plot's first title then stands for it rather than an empty line.
std::string TPlotPrint::GetPrintTitle() const { return fPlot.PrtTitle.empty() ? fPlot.Tit1 : fPlot.PrtTitle; }

void TPlotPrint::Print(TPrint& p, const TPrintOptions&, TPrintBlock*) {
  // A plot, as a table, goes on below what the report printed before it, a page of its own ("Plot", "Table") only
  // when there is none yet: the callers print an object's description and then its plot on one page (the site's
  // sun paths, a plot window's report of its objects), which a new page for every plot would split.
  if (p.PageCount() == 0) p.AddPage("Plot", {}, true);
  TPrintPage page = TablePrintPage(p);
  fPlot.Print(page);
  // The plot keeps its page height in mm: the report goes on below it.
  p.YPos = page.YPos + fPlot.PageY;
}

}  // namespace tarvik
