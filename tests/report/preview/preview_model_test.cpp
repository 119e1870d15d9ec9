// The preview's navigation worked out by hand on small documents: page buttons, two-page mode, zoom limits, file
// names, the printer's page order and the alignment of two reports section by section.
#include <gtest/gtest.h>

#include "report/preview/preview_model.h"

#include "util/core/texts.h"

namespace tarvik {
namespace {

TPreviewDocument Doc(std::vector<std::string> sections) {
  TPreviewDocument d;
  d.PageCount = static_cast<int>(sections.size());
  for (size_t i = 0; i < sections.size(); ++i) d.Bookmarks.push_back({sections[i], static_cast<int>(i) + 1});
  return d;
}

TPreviewDocument Pages(int n) {
  TPreviewDocument d;
  d.PageCount = n;
  return d;
}

TEST(PreviewModel, ComparisonWithASectionMissingInTheComparedReport) {
  TPreviewNavigator nav(Doc({"S1", "Y", "S2"}));
  nav.StartComparing(Doc({"S1", "S2"}));
  EXPECT_EQ(nav.SectionNotice(), TSectionNotice::snHidden);
  nav.NextPage();
  EXPECT_EQ(nav.MainPage(), 2);
  EXPECT_EQ(nav.ComparedPage(), 1);
  EXPECT_EQ(nav.SectionNotice(), TSectionNotice::snOverCompared);
  nav.NextPage();
  EXPECT_EQ(nav.MainPage(), 3);
  EXPECT_EQ(nav.ComparedPage(), 2);
  EXPECT_EQ(nav.SectionNotice(), TSectionNotice::snHidden);
  // Back: the main viewer steps back to Y alone, and the notice covers the compared page (S2).
  nav.PreviousPage();
  EXPECT_EQ(nav.MainPage(), 2);
  EXPECT_EQ(nav.ComparedPage(), 2);
  EXPECT_EQ(nav.SectionNotice(), TSectionNotice::snOverCompared);
}

TEST(PreviewModel, ComparisonWithAnExtraSectionInTheComparedReport) {
  TPreviewNavigator nav(Doc({"S1", "S2"}));
  nav.StartComparing(Doc({"S1", "X", "S2"}));
  nav.NextPage();
  EXPECT_EQ(nav.MainPage(), 1);
  EXPECT_EQ(nav.ComparedPage(), 2);
  EXPECT_EQ(nav.SectionNotice(), TSectionNotice::snHidden);
  nav.NextPage();
  EXPECT_EQ(nav.MainPage(), 2);
  EXPECT_EQ(nav.ComparedPage(), 3);
  nav.LastPage();
  EXPECT_EQ(nav.ComparedPage(), 3);  // S2's page in the compared report
}

TEST(PreviewModel, PageButtonsAndJumps) {
  TPreviewNavigator one(Pages(1));
  EXPECT_FALSE(one.PageButtonsVisible());
  EXPECT_FALSE(one.NextEnabled());
  TPreviewNavigator nav(Pages(20));
  EXPECT_EQ(nav.VisiblePageButtons(), 15);
  nav.GoToPage(15);
  EXPECT_EQ(nav.PressedPageButton(), 15);
  nav.NextPage();
  EXPECT_EQ(nav.MainPage(), 16);
  EXPECT_EQ(nav.PressedPageButton(), 0);
  for (int bad : {0, -3, 21}) {
    nav.GoToPage(bad);
    EXPECT_EQ(nav.MainPage(), 16) << bad;
  }
}

TEST(PreviewModel, TwoPagesKeepTheLeftPageOdd) {
  struct TCase {
    int Pages, Left, Right;
  } cases[] = {{7, 7, 0}, {8, 7, 8}};
  for (const TCase& c : cases) {
    TPreviewNavigator nav(Pages(c.Pages));
    nav.SetTwoPages(true);
    nav.LastPage();
    EXPECT_EQ(nav.MainPage(), c.Left) << c.Pages;
    EXPECT_EQ(nav.RightPage(), c.Right) << c.Pages;
  }
  TPreviewNavigator nav(Pages(8));
  nav.GoToPage(4);
  nav.SetTwoPages(true);
  EXPECT_EQ(nav.MainPage(), 3);
  nav.NextPage();
  EXPECT_EQ(nav.MainPage(), 5);
}

TEST(PreviewModel, ZoomNamesAndPrinterOrder) {
  EXPECT_EQ(ZoomInWidth(800), 1000);
  EXPECT_EQ(ZoomInWidth(4000), 4000);
  EXPECT_EQ(ZoomOutWidth(1000), 800);
  EXPECT_EQ(ZoomOutWidth(200), 200);
  EXPECT_EQ(PdfFileNameOf("report.PDF"), "report.PDF");
  // The caption names a variant's report by its file's extension and its comment.
  const std::string nomF = "Demo.vc2";
  EXPECT_EQ(PreviewCaption(&nomF, "Roof east"), T("Preview") + " - VC2 Roof east");
  EXPECT_EQ(PreviewCaption(nullptr, "Roof east"), T("Preview"));
  EXPECT_EQ(PdfFileNameOf("report.txt"), "report.txt.pdf");
  EXPECT_EQ(PdfFileNameOf("report"), "report.pdf");
  EXPECT_EQ(PrintPageOrder(2, 3, 2, false), (std::vector<int>{2, 2, 3, 3}));
  EXPECT_EQ(PrintPageOrder(2, 3, 2, true), (std::vector<int>{2, 3, 2, 3}));
}

}  // namespace
}  // namespace tarvik
