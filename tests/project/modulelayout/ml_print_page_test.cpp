// The layout's print pages: validity against the layout's tables, comparison (selection in any order, bounds
// within 0.1), their lines in the layout's stored form read back, the copy of a layout's pages and the layout
// comparison's page bit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/modulelayout/module_layout.h"
#include "project/project/project_classes.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Exercises a module layout's print pages, both singly and through the layout that owns them.
// Single pages are built with a chosen table selection, then checked for validity or compared with
// each other. Whole layouts are written to text and read back, or copied, and bit 6 of the layout
// comparison tells whether their page lists differ. Page comparison reorders the selections it is
// given, so checks that depend on stored order have to come before any comparison.
class MLPrintPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterProjectClasses(); }
};

// Takes the selection by value and moves it into the page, keeping the given order; the other
// fields stay at their defaults, so two such pages differ only by what a test changes.
std::unique_ptr<TMLPrintPage> MlppPage(std::vector<int32_t> aTables) {
  auto p = std::make_unique<TMLPrintPage>();
  p->MLTablesSelected = std::move(aTables);
  return p;
}

TEST_F(MLPrintPages, ValidityAgainstTheTables) {
  TModuleLayout l;
  for (int i = 0; i < 4; ++i) l.AddMLTable(1);
  struct Case {
    std::vector<int32_t> Tables;
    // With four tables, numbers 1 to 4 are accepted: {4} passes at the upper end, {2, 5} fails
    // because of the 5 alone, and an empty selection is invalid.
    bool Valid;
  } const cases[] = {{{2, 5}, false}, {{2, 3}, true}, {{}, false}, {{4}, true}, {{1, 2, 3, 4, 5}, false}};
  for (const Case& c : cases) {
    const auto p = MlppPage(c.Tables);
    EXPECT_EQ(p->IsPageValid(&l), c.Valid) << c.Tables.size();
    // Without a layout there are no tables to check against, so even the empty selection counts as
    // valid.
    EXPECT_TRUE(p->IsPageValid(nullptr));
  }
}

TEST_F(MLPrintPages, ComparisonSortsTheSelectionsAndAllowsATenth) {
  auto a = MlppPage({3, 1}), b = MlppPage({1, 3});
  EXPECT_TRUE(a->IsEqual(*b));
  // The comparison sorts both pages in place, its argument included, so {3, 1} is now stored as
  // {1, 3}.
  EXPECT_EQ(a->MLTablesSelected, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(b->MLTablesSelected, (std::vector<int32_t>{1, 3}));
  struct Case {
    double Up1, Up2;
    // 10.05 and 10.12 differ by 0.07 and match, 10.0 and 10.2 do not; the last pair sits 1e-9
    // below the limit, because a difference of exactly 0.1 would depend on floating-point
    // rounding.
    bool Equal;
  } const windows[] = {{10.05, 10.12, true}, {10.0, 10.2, false}, {10.0, 10.1 - 1e-9, true}};
  for (const Case& c : windows) {
    auto p = MlppPage({1}), q = MlppPage({1});
    p->AxeXValUp = c.Up1, q->AxeXValUp = c.Up2;
    EXPECT_EQ(p->IsEqual(*q), c.Equal) << c.Up1 << " " << c.Up2;
    // Levels the first bound again, so that only the Y bound can decide the next comparison.
    p->AxeXValUp = q->AxeXValUp;
    p->AxeYValLow = c.Up1, q->AxeYValLow = c.Up2;
    EXPECT_EQ(p->IsEqual(*q), c.Equal) << c.Up1 << " " << c.Up2;
  }
  auto c1 = MlppPage({1, 2}), c2 = MlppPage({1, 4});
  EXPECT_FALSE(c1->IsEqual(*c2));
  c2 = MlppPage({1, 2});
  EXPECT_TRUE(c1->IsEqual(*c2));
  c2->MLPageChoice = mlpTable;
  EXPECT_FALSE(c1->IsEqual(*c2));
  // Each field is put back before the next one changes, so every failed match has a single cause.
  c2->MLPageChoice = c1->MLPageChoice;
  c2->PrintWholeView = false;
  EXPECT_FALSE(c1->IsEqual(*c2));
  c2->PrintWholeView = true;
  c2->NoOrientSel = 2;
  EXPECT_FALSE(c1->IsEqual(*c2));
}

TEST_F(MLPrintPages, StoredWithTheLayoutAndReadBack) {
  TModuleLayout l;
  l.AddMLTable(1);
  l.AddMLTable(1);
  l.EnablePrintOnReport = true;
  auto p = std::make_unique<TMLPrintPage>();
  p->PageName = "East roof";
  p->MLPageChoice = mlpTable;
  p->NoOrientSel = 2;
  p->PrintWholeView = false;
  p->AxeXValLow = 1.25, p->AxeXValUp = 30.5, p->AxeYValUp = 12;
  p->Zoom = 1.5;
  // Deliberately unsorted: writing and reading must keep the order 2, 1.
  p->MLTablesSelected = {2, 1};
  l.MLPrintPages.push_back(std::move(p));
  l.MLPrintPages.push_back(std::make_unique<TMLPrintPage>());
  l.MLPrintPages.back()->MLTablesSelected = {1};
  auto out = TDOSStr::FromString("", dosCreate);
  l.Write(*out);
  const std::string text = out->Text();
  for (const char* line : {"PrintPages=Start", "PageName=East roof", "PageChoice=mlpTable", "NoOrientSel=2",
                           "SelectedTables=2,1,", "PrintWholeView=False", "AxeXValUp=30.5", "Zoom=1.5", "EndTags",
                           "PageChoice=mlpOrient"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The pages stand between the tables and the report flag.
  EXPECT_LT(text.find("End of SubFields"), text.find("PrintPages=Start"));
  EXPECT_LT(text.find("EndTags"), text.find("PrintOnReport"));
  TModuleLayout r;
  auto in = TDOSStr::FromString(text);
  ASSERT_TRUE(r.Read(*in).HasNoFatalError());
  ASSERT_EQ(r.MLPrintPages.size(), 2u);
  const TMLPrintPage& a = *r.MLPrintPages[0];
  EXPECT_EQ(a.PageName, "East roof");
  EXPECT_EQ(a.MLPageChoice, mlpTable);
  EXPECT_EQ(a.NoOrientSel, 2);
  EXPECT_FALSE(a.PrintWholeView);
  EXPECT_NEAR(a.AxeXValLow, 1.3, 1e-9);  // one decimal in the file
  EXPECT_NEAR(a.AxeXValUp, 30.5, 1e-9);
  EXPECT_NEAR(a.Zoom, 1.5, 1e-9);
  // Must precede the layout comparison below, which may sort the selection.
  EXPECT_EQ(a.MLTablesSelected, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(r.MLPrintPages[1]->MLTablesSelected, (std::vector<int32_t>{1}));
  EXPECT_TRUE(r.EnablePrintOnReport);
  // The lower X bound went from 1.25 to 1.3 through rounding in the file; that 0.05 is within the
  // tolerance, so the page bit stays clear.
  EXPECT_EQ(r.IsEqual(l) & (1u << 6), 0u);
  // A layout without pages writes no page list.
  TModuleLayout none;
  auto out2 = TDOSStr::FromString("", dosCreate);
  none.Write(*out2);
  EXPECT_EQ(out2->Text().find("PrintPages"), std::string::npos);
}

TEST_F(MLPrintPages, CopyOfTheLayoutsPagesAndThePageBit) {
  TModuleLayout a, b;
  a.EnablePrintOnReport = true;
  a.MLPrintPages.push_back(MlppPage({3, 1}));
  a.MLPrintPages.back()->PageName = "P1";
  a.MLPrintPages.push_back(MlppPage({2}));
  // Gives the target a page of its own, so the later count of 2 shows that copying replaces the
  // list; appending would give 3.
  b.MLPrintPages.push_back(MlppPage({9}));
  EXPECT_NE(a.IsEqual(b) & (1u << 6), 0u);
  b.CopyPrint(a);
  ASSERT_EQ(b.MLPrintPages.size(), 2u);
  EXPECT_TRUE(b.EnablePrintOnReport);
  EXPECT_EQ(b.MLPrintPages[0]->PageName, "P1");
  // In the source's order, which the comparison above left sorted.
  EXPECT_EQ(b.MLPrintPages[0]->MLTablesSelected, a.MLPrintPages[0]->MLTablesSelected);
  EXPECT_EQ(b.MLPrintPages[0]->MLTablesSelected, (std::vector<int32_t>{1, 3}));
  EXPECT_NE(b.MLPrintPages[0].get(), a.MLPrintPages[0].get());
  EXPECT_EQ(a.IsEqual(b) & (1u << 6), 0u);
  // Changing the copy must raise the bit again, which it could not do if both layouts shared the
  // page object.
  b.MLPrintPages[1]->Zoom = 2;
  EXPECT_NE(a.IsEqual(b) & (1u << 6), 0u);
  // The layout's copy carries its pages.
  TModuleLayout c;
  c.CopyInst(a);
  EXPECT_EQ(c.MLPrintPages.size(), 2u);
  EXPECT_EQ(a.IsEqual(c) & (1u << 6), 0u);
}

}  // namespace
}  // namespace tarvik
