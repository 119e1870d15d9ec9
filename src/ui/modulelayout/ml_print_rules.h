#pragma once
// What the module layout's print dialog decides without a window: the tables a page of an orientation may show,
// the rows of its two lists (tables; inverter inputs under their sub-array's header), the tables a page prints
// by its choice, the page list kept numbered, and the zoom and drag of the page's view. The dialog only shows them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {
class TMLPrintPage;
class TMLTable;
class TModuleLayout;
}  // namespace tarvik

namespace tarvik::ui {

// Whether the table shows on a page of orientation aNoOrient: its own orientation or the one it is assigned to
// (the other face of a dome); every table when the layout holds a single orientation.
bool MLPrintTableInOrient(const TModuleLayout& aLayout, const TMLTable& aTable, int32_t aNoOrient);
std::vector<int32_t> MLPrintTablesOfOrient(const TModuleLayout& aLayout, int32_t aNoOrient);
// The tables holding modules of the inverter input's strings (input from 1), in table order.
std::vector<int32_t> MLPrintInputTables(const TModuleLayout& aLayout, int32_t aNoInput);

// A row of one of the dialog's lists: its text and what it stands for (a table or an input number; 0 for a
// sub-array's header, which selects nothing).
struct TMLPrintRow {
  std::string Text;
  int32_t Object = 0;
  bool Header() const { return Object == 0; }
};
// The tables of the orientation, each as its orientation, name and size ("Orient. #1 Row 2 12.00 x 3.00 m").
// The tables are numbered by their place in the layout first.
std::vector<TMLPrintRow> MLPrintTableRows(TModuleLayout& bLayout, int32_t aNoOrient);
// The inverter inputs feeding at least one table of the orientation, in the layout's order, each sub-array's
// first one after a header naming the sub-array and its inverters.
std::vector<TMLPrintRow> MLPrintInputRows(const TModuleLayout& aLayout, int32_t aNoOrient);
// The header rows' colour (blue, green, red bytes): light orange.
inline constexpr uint32_t kMLPrintHeaderColour = 8700159;

// The tables a page prints from its choice: none (mlpNone), every table of the layout's selected orientation
// (mlpOrient), the tables chosen (mlpTable), or every table the inputs chosen feed, each once (mlpInvMPPT).
std::vector<int32_t> MLPrintSelection(const TModuleLayout& aLayout, const TMLPrintPage& aPage,
                                      const std::vector<int32_t>& aTablesChosen,
                                      const std::vector<int32_t>& aInputsChosen);
// Whether a row shows as chosen for the page: a table row under mlpTable when the page holds its table, an input
// row under mlpInvMPPT when the page holds one of the input's tables.
bool MLPrintTableRowChosen(const TMLPrintPage& aPage, int32_t aNoTable);
bool MLPrintInputRowChosen(const TModuleLayout& aLayout, const TMLPrintPage& aPage, int32_t aNoInput);
// Two selections differ as sets: another count, or a number of the first missing from the second.
bool MLSelectionDiffers(const std::vector<int32_t>& aBefore, const std::vector<int32_t>& aAfter);

// Page names: "Page 1", "Page 2"... in the page list's order.
std::string MLPrintPageName(size_t aNo);
void MLRenamePrintPages(TModuleLayout& bLayout);
// A new page (all tables of orientation 1, the whole view) named after the pages before it, appended.
TMLPrintPage& MLAddPrintPage(TModuleLayout& bLayout);
// Page aIndex (from 0) taken out, the others renamed; false when there is no such page.
bool MLRemovePrintPage(TModuleLayout& bLayout, size_t aIndex);
// The pages that print nothing (no table, or a table beyond the layout's) taken out, the others renamed when any
// went; true when any went.
bool MLDropInvalidPrintPages(TModuleLayout& bLayout);

// The view of a page. Zoom in is refused once the horizontal window is 11.7 m or narrower; zoom out stops at 2.
inline constexpr double kMLPrintZoomStep = 0.85;
inline constexpr double kMLPrintZoomInMinWidth = 11.7;
inline constexpr double kMLPrintZoomMax = 2.0;
double MLPrintZoomedIn(double aZoom, double aWindowWidthX);
double MLPrintZoomedOut(double aZoom);
// One axis's window after the zoom went from aZoom to aNewZoom: with c the ratio, the low end moves by
// (1 - c) low / 2 and the width is multiplied by c.
void MLPrintZoomAxis(double aZoom, double aNewZoom, double& bLow, double& bUp);
// One axis's window after a drag: it keeps its width, its low end moved back by what the pointer moved (axis
// units) from where the press found it.
void MLPrintDragAxis(double aLowAtPress, double aMoved, double& bLow, double& bUp);

}  // namespace tarvik::ui
