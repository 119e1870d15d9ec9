#pragma once
// The module layout's page of the variant's report: every valid print page of the layout drawn as the layout's
// plan of its orientation (its selected tables, its window) into an image block, one after the other.
#include <functional>

namespace tarvik {

class TModuleLayout;
class TPlotAxe;
class TPrint;
class TPrintBlock;

// Places the tables of an orientation on the drawing (the table list's plot origins; with the vertical axis also
// the gaps between lines that its scale needs).
using TMLPlotOrigSetter = std::function<void(TModuleLayout&, int aNoOrient, const TPlotAxe* aAxeY)>;
TMLPlotOrigSetter DefaultMLPlotOrigSetter();

// The image height (mm) of a page on a report of printable width aW and height aHMax (mm): with the whole view,
// W dy / dx + 35 of the orientation's extent dx, dy; with a window of its own, (W - 15) dy / dx + 35.4; never above
// aHMax.
double MLPrintPageHeight(bool aWholeView, double aDx, double aDy, double aW, double aHMax);

// The layout's valid pages as image blocks "MLTablePage1", "MLTablePage2"... of aParentBlock, or of a block of
// its own ("VCModLayoutFinalReport") printed at once without one. The layout's current page is put back; its
// PaintFromPrintForm is left on for the caller to clear. Returns the number of images.
int PrintModuleLayout(TModuleLayout& bLayout, TPrint& aPrint, TPrintBlock* aParentBlock,
                      const TMLPlotOrigSetter& aSetPlotOrig = DefaultMLPlotOrigSetter());

}  // namespace tarvik
