#include "report/variant/ml_report_page.h"

#include <algorithm>
#include <memory>

#include "plot/modulelayout/ml_tables_plot.h"
#include "project/modulelayout/module_layout.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "util/core/texts.h"

namespace tarvik {

TMLPlotOrigSetter DefaultMLPlotOrigSetter() {
  // The table list's own placing: the tables keep their places in the scene, turned to the orientation's azimuth,
  // the lowest and leftmost one 1 m from the drawing's origin; with the vertical axis the lines of tables at least
  // 5 mm apart on the page.
  return [](TModuleLayout& bLayout, int aNoOrient, const TPlotAxe* aAxeY) {
    bLayout.SetPlotOrig(aNoOrient, aAxeY != nullptr ? aAxeY->Scale : 0);
  };
}

double MLPrintPageHeight(bool aWholeView, double aDx, double aDy, double aW, double aHMax) {
  if (aDx <= 1e-9) return aHMax;
  const double h = aWholeView ? aW * aDy / aDx + 35 : (aW - 15) * aDy / aDx + 10.4 + 25;
  return std::min(h, aHMax);
}

int PrintModuleLayout(TModuleLayout& bLayout, TPrint& aPrint, TPrintBlock* aParentBlock,
                      const TMLPlotOrigSetter& aSetPlotOrig) {
  std::unique_ptr<TPrintBlock> own;
  TPrintBlock* block = aParentBlock;
  if (block == nullptr) {
    own = std::make_unique<TPrintBlock>(aPrint, "VCModLayoutFinalReport", aPrint.Tr("ModuleLayout", true));
    block = own.get();
  }
  block->SetBlockWidth(99);
  const double w = aPrint.DXmmPage - aPrint.MargeG - aPrint.MargeD - 2;
  const double hMax = aPrint.DYmmPage - aPrint.YPosBegPrintArea - aPrint.MargeB - 15;
  TMLPrintPage* const saved = bLayout.ActualMLPrintPage;
  int count = 0;
  for (const auto& owned : bLayout.MLPrintPages) {
    TMLPrintPage* page = owned.get();
    if (!page->IsPageValid(&bLayout)) continue;
    bLayout.ActualMLPrintPage = page;
    bLayout.NoOrientSel = page->NoOrientSel;
    bLayout.PaintFromPrintForm = true;  // the page's tables alone place and size the drawing
    if (aSetPlotOrig) aSetPlotOrig(bLayout, page->NoOrientSel, nullptr);
    double dx = 0, dy = 0;
    {
      TMLTablesPlot probe(tPlotMode::pmImage, &bLayout);
      probe.PaintFromPrintForm = true;
      if (page->PrintWholeView) {
        dx = probe.PlotXMaxValue(page->NoOrientSel);
        dy = probe.PlotYMaxValue(page->NoOrientSel);
      } else {
        dx = page->AxeXValUp - page->AxeXValLow;
        dy = page->AxeYValUp - page->AxeYValLow;
      }
    }
    const double h = MLPrintPageHeight(page->PrintWholeView, dx, dy, w, hMax);
    if (aPrint.XPix(w) - aPrint.XPix(0) <= 0 || aPrint.YPix(h) - aPrint.YPix(0) <= 0) continue;
    ++count;
    TPrintImageBlock& img = block->CreateChildImageBlock({}, "MLTablePage" + std::to_string(count));
    img.SetBlockWidth(99);
    img.SetFixedWidthMM(w);
    // The drawing is made when the block is laid out: the page is the layout's current one only meanwhile.
    TModuleLayout* layout = &bLayout;
    img.SetDrawing(
        [layout, page, aSetPlotOrig](TPlotCanvas& box) {
          TMLPrintPage* before = layout->ActualMLPrintPage;
          layout->ActualMLPrintPage = page;
          layout->NoOrientSel = page->NoOrientSel;
          layout->PaintFromPrintForm = true;
          TMLTablesPlot plot(tPlotMode::pmImage, layout);
          plot.PaintFromPrintForm = true;
          plot.SetPlotOrig = aSetPlotOrig;
          plot.NPaint = 0;
          box.FontDpi = 96;  // the plot's fonts are sized for screen pixels, scaled to the page
          plot.RenderPicture(box, 600);
          layout->ActualMLPrintPage = before;
        },
        h / w);
  }
  bLayout.ActualMLPrintPage = saved;
  bLayout.PaintFromPrintForm = true;
  if (own) own->Print();
  return count;
}

}  // namespace tarvik
