// The print dialog's rules without a window, on a layout of three tables on two orientations (tables 1 and 3 on
// orientation 1, table 2 on orientation 2) and three inverter inputs: input 1 holds strings 1 and 2 (string 1 on
// table 1, string 2 on table 3), input 2 string 3 (on table 2), input 3 string 4 (no module).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_print_page.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "ui/modulelayout/ml_print_rules.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class MLPrintRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tarvik_testing::EnsureUiApp(); }  // the rows' texts
  void SetUp() override {
    const int32_t orients[] = {1, 2, 1};
    const int32_t strings[] = {1, 3, 2};
    for (int i = 0; i < 3; ++i) {
      TMLTable& t = Layout.AddMLTable();
      t.NoOrient3D = orients[i];
      t.Comment = "Row " + std::to_string(i + 1);
      t.MainWidth = 12;
      t.MainHeight = 3.456;
      for (int k = 0; k < 2; ++k) {
        t.Modules.push_back(std::make_unique<TModule>(&t));
        t.Modules.back()->NoStringPar = strings[i];
      }
    }
    Layout.NOrientations = 2;
    const int32_t begin[] = {1, 3, 4}, count[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
      Layout.InvCircuits.push_back(std::make_unique<TInvCircuit>(begin[i], count[i], 2));
      Layout.InvCircuits.back()->NoInvInSystem = i + 1;
    }
  }
  TModuleLayout Layout{nullptr};
};

TEST_F(MLPrintRules, APageShowsTheTablesOfItsOrientationAndTheInputsFeedingThem) {
  EXPECT_EQ(MLPrintTablesOfOrient(Layout, 1), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(MLPrintTablesOfOrient(Layout, 2), (std::vector<int32_t>{2}));
  EXPECT_EQ(MLPrintInputTables(Layout, 1), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(MLPrintInputTables(Layout, 2), (std::vector<int32_t>{2}));
  EXPECT_TRUE(MLPrintInputTables(Layout, 3).empty());
  EXPECT_TRUE(MLPrintInputTables(Layout, 4).empty());  // no such input

  // The rows: a table's orientation, name and size; an input's number and strings. Without an array there is
  // no sub-array to head them. Input 2 feeds orientation 2 only, input 3 no table at all.
  const std::vector<TMLPrintRow> tables = MLPrintTableRows(Layout, 1);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].Text, "Orient. #1 Row 1 12.00 x 3.46 m");
  EXPECT_EQ(tables[1].Object, 3);
  const std::vector<TMLPrintRow> inputs1 = MLPrintInputRows(Layout, 1);
  ASSERT_EQ(inputs1.size(), 1u);
  EXPECT_EQ(inputs1[0].Text, "Inv. 1   strings #1 to 2");
  EXPECT_EQ(inputs1[0].Object, 1);
  const std::vector<TMLPrintRow> inputs2 = MLPrintInputRows(Layout, 2);
  ASSERT_EQ(inputs2.size(), 1u);
  EXPECT_EQ(inputs2[0].Text, "Inv. 2   string #3");

  // One orientation only: every table belongs to it, whatever its number says (table 2 has none).
  Layout.MLTable(2)->NoOrient3D = 0;
  Layout.NOrientations = 1;
  EXPECT_EQ(MLPrintTablesOfOrient(Layout, 1), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(MLPrintTablesOfOrient(Layout, 2), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(MLPrintRules, ThePageTablesFollowItsChoice) {
  struct Case {
    const char* What;
    tMLPrintChoice Choice;
    int32_t Orient;
    std::vector<int32_t> Tables, Inputs, Expected;
  } const cases[] = {
      {"nothing", mlpNone, 1, {1, 2}, {1}, {}},
      {"orientation 1", mlpOrient, 1, {2}, {2}, {1, 3}},
      {"orientation 2", mlpOrient, 2, {}, {}, {2}},
      {"tables chosen, each once", mlpTable, 1, {3, 1, 3}, {2}, {3, 1}},
      {"no table chosen", mlpTable, 1, {}, {1}, {}},
      {"inputs: their tables, each once", mlpInvMPPT, 1, {2}, {1, 2, 1}, {1, 3, 2}},
      {"an input without modules", mlpInvMPPT, 1, {}, {3}, {}},
      {"headers only", mlpInvMPPT, 1, {1}, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    TMLPrintPage page;
    page.MLPageChoice = c.Choice;
    page.NoOrientSel = c.Orient;
    EXPECT_EQ(MLPrintSelection(Layout, page, c.Tables, c.Inputs), c.Expected) << c.What;
  }
  // The rows shown chosen for a page: under its own choice only.
  TMLPrintPage page;
  page.MLTablesSelected = {3};
  page.MLPageChoice = mlpTable;
  EXPECT_TRUE(MLPrintTableRowChosen(page, 3));
  EXPECT_FALSE(MLPrintTableRowChosen(page, 1));
  EXPECT_FALSE(MLPrintInputRowChosen(Layout, page, 1));
  page.MLPageChoice = mlpInvMPPT;
  EXPECT_FALSE(MLPrintTableRowChosen(page, 3));
  EXPECT_TRUE(MLPrintInputRowChosen(Layout, page, 1));  // input 1 feeds table 3
  EXPECT_FALSE(MLPrintInputRowChosen(Layout, page, 2));
  EXPECT_FALSE(MLPrintInputRowChosen(Layout, page, 0));

  struct Sets {
    std::vector<int32_t> A, B;
    bool Differ;
  } const sets[] = {{{1, 2}, {2, 1}, false}, {{1, 2}, {1}, true}, {{1, 2}, {1, 3}, true}, {{}, {}, false}};
  for (const Sets& s : sets) EXPECT_EQ(MLSelectionDiffers(s.A, s.B), s.Differ) << s.A.size() << " " << s.B.size();
}

TEST_F(MLPrintRules, PagesStayNumberedInTheirOrder) {
  for (int i = 0; i < 3; ++i) (void)MLAddPrintPage(Layout);
  ASSERT_EQ(Layout.MLPrintPages.size(), 3u);
  EXPECT_EQ(Layout.MLPrintPages[2]->PageName, "Page 3");
  EXPECT_EQ(Layout.MLPrintPages[2]->MLPageChoice, mlpOrient);
  EXPECT_TRUE(Layout.MLPrintPages[2]->PrintWholeView);
  TMLPrintPage* third = Layout.MLPrintPages[2].get();
  Layout.ActualMLPrintPage = Layout.MLPrintPages[1].get();
  // The second of three taken out: the third becomes "Page 2", and the page on show is none.
  EXPECT_TRUE(MLRemovePrintPage(Layout, 1));
  ASSERT_EQ(Layout.MLPrintPages.size(), 2u);
  EXPECT_EQ(Layout.MLPrintPages[1].get(), third);
  EXPECT_EQ(third->PageName, "Page 2");
  EXPECT_EQ(Layout.ActualMLPrintPage, nullptr);
  EXPECT_FALSE(MLRemovePrintPage(Layout, 2));

  // Pages that print nothing go at close: no table, or a table beyond the layout's three.
  Layout.MLPrintPages[0]->MLTablesSelected = {};
  Layout.MLPrintPages[1]->MLTablesSelected = {1, 2};
  EXPECT_TRUE(MLDropInvalidPrintPages(Layout));
  ASSERT_EQ(Layout.MLPrintPages.size(), 1u);
  EXPECT_EQ(Layout.MLPrintPages[0].get(), third);
  EXPECT_EQ(third->PageName, "Page 1");
  EXPECT_FALSE(MLDropInvalidPrintPages(Layout));
  third->MLTablesSelected = {4};
  EXPECT_TRUE(MLDropInvalidPrintPages(Layout));
  EXPECT_TRUE(Layout.MLPrintPages.empty());
}

TEST(MLPrintView, ZoomAndDragOfThePageWindow) {
  // Zoom in by 0.85 while the window is wider than 11.7 m; zoom out by 1 / 0.85 up to 2.
  EXPECT_DOUBLE_EQ(MLPrintZoomedIn(1.0, 12.0), 0.85);
  EXPECT_DOUBLE_EQ(MLPrintZoomedIn(1.0, 11.7), 1.0);
  EXPECT_DOUBLE_EQ(MLPrintZoomedOut(1.0), 1.0 / 0.85);
  EXPECT_DOUBLE_EQ(MLPrintZoomedOut(1.9), 2.0);
  EXPECT_DOUBLE_EQ(MLPrintZoomedOut(2.0), 2.0);
  // 10 to 30 at zoom 1 -> 0.85 (c = 0.85): low 10 + 0.15 x 10 / 2 = 10.75, up 10.75 + 20 x 0.85 = 27.75.
  double low = 10, up = 30;
  MLPrintZoomAxis(1.0, 0.85, low, up);
  EXPECT_DOUBLE_EQ(low, 10.75);
  EXPECT_DOUBLE_EQ(up, 27.75);
  // From 0 the window keeps its low end: 0 to 17 at 0.85 -> 1 gives 0 to 20.
  low = 0;
  up = 17;
  MLPrintZoomAxis(0.85, 1.0, low, up);
  EXPECT_DOUBLE_EQ(low, 0.0);
  EXPECT_NEAR(up, 20.0, 1e-12);
  // A drag of 2 m keeps the window's 10 m width, its low end 2 m back from where the press found it.
  low = 7;
  up = 17;
  MLPrintDragAxis(5, 2, low, up);
  EXPECT_DOUBLE_EQ(low, 3.0);
  EXPECT_DOUBLE_EQ(up, 13.0);
}

}  // namespace
}  // namespace tarvik::ui
