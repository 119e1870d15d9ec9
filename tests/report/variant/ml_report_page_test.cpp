// The module layout's page of the report: the image height from the page's extent (hand figures), one image block
// per valid page named in order, the tables placed from their scene origins, the layout's current page put back.
#include "report/variant/ml_report_page.h"

#include <gtest/gtest.h>

#include <memory>

#include "project/modulelayout/module_layout.h"
#include "report/document/print.h"
#include "report/document/print_block.h"

namespace tarvik {
namespace {

TEST(MLReportPage, ImageHeightFromThePagesExtent) {
  struct Case {
    bool Whole;
    double Dx, Dy, W, HMax, H;
  } const cases[] = {{true, 40, 10, 180, 250, 80},  {true, 40, 10, 180, 60, 60}, {false, 33, 11, 180, 250, 90.4},
                     {true, 10, 40, 180, 250, 250}, {true, 0, 10, 180, 250, 250}};
  for (const Case& c : cases)
    EXPECT_NEAR(MLPrintPageHeight(c.Whole, c.Dx, c.Dy, c.W, c.HMax), c.H, 1e-9) << c.Dx << " " << c.Dy;
}

TEST(MLReportPage, OneImagePerValidPageInOrder) {
  TModuleLayout l;
  for (int i = 0; i < 2; ++i) {
    TMLTable& t = l.AddMLTable(1);
    t.NoOrient3D = 1;
    t.MainWidth = 38;
    t.MainHeight = 2;
    t.X3DRotOrig = 5;
    t.Y3DRotOrig = 10 + 4 * i;  // rows 4 m apart: the drawing spans 1 .. 39 by 1 .. 7 m
  }
  for (const std::vector<int32_t>& sel : {std::vector<int32_t>{1, 2}, std::vector<int32_t>{1, 3}, std::vector<int32_t>{2}}) {
    l.MLPrintPages.push_back(std::make_unique<TMLPrintPage>());
    l.MLPrintPages.back()->MLTablesSelected = sel;
  }
  TMLPrintPage other;
  l.ActualMLPrintPage = &other;
  TPrint p;
  p.AddPage("Test", "Test", false);
  TPrintBlock block(p, "VCModLayoutFinalReport", "Module layout");
  EXPECT_EQ(PrintModuleLayout(l, p, &block), 2);
  ASSERT_EQ(block.GetChildrenCount(), 2);
  EXPECT_EQ(block.Child(0).Name(), "MLTablePage1");
  EXPECT_EQ(block.Child(1).Name(), "MLTablePage2");
  EXPECT_EQ(l.ActualMLPrintPage, &other);
  EXPECT_TRUE(l.PaintFromPrintForm);
  // The last page's tables alone place the drawing: its table 2 stands 1 m from the origin, table 1 (not on the
  // page) 4 m below it. The first page's two tables span 1 .. 39 by 1 .. 7 m.
  EXPECT_NEAR(l.MLTable(2)->XPlotOrig, 1, 1e-9);
  EXPECT_NEAR(l.MLTable(2)->YPlotOrig, 1, 1e-9);
  EXPECT_NEAR(l.MLTable(1)->YPlotOrig, -3, 1e-9);
  // Whole view of 39 x 7 m on the report's width W: W x 7 / 39 + 35 mm high.
  const double w = p.DXmmPage - p.MargeG - p.MargeD - 2;
  const auto& img = static_cast<TPrintImageBlock&>(block.Child(0));
  EXPECT_NEAR(img.Ratio(), (w * 7 / 39 + 35) / w, 1e-9);
  const int before = static_cast<int>(p.Page(p.CurrentPage()).Items.size());
  block.Print();
  EXPECT_GT(static_cast<int>(p.Page(p.CurrentPage()).Items.size()), before);
  EXPECT_EQ(l.ActualMLPrintPage, &other);
}

}  // namespace
}  // namespace tarvik
