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
  // The tables keep their places in the scene, turned to the orientation's azimuth: the lowest and leftmost one
  // 1 m from the drawing's origin.
  return [](TModuleLayout& bLayout, int aNoOrient, const TPlotAxe* aAxeY) {
    (void)aAxeY;
    double x0 = 0, y0 = 0;
    bool any = false;
    for (int32_t no = 1; no <= bLayout.NMLTables(); ++no) {
      const TMLTable* t = bLayout.MLTable(no);
      if (t == nullptr || t->NoOrient3D != aNoOrient) continue;
      x0 = any ? std::min(x0, t->X3DRotOrig) : t->X3DRotOrig;
      y0 = any ? std::min(y0, t->Y3DRotOrig) : t->Y3DRotOrig;
      any = true;
    }
    for (int32_t no = 1; any && no <= bLayout.NMLTables(); ++no)
      if (TMLTable* t = bLayout.MLTable(no); t != nullptr && t->NoOrient3D == aNoOrient) {
        t->XPlotOrig = t->X3DRotOrig - (x0 - 1);
        t->YPlotOrig = t->Y3DRotOrig - (y0 - 1);
      }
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
