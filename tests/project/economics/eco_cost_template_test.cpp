// Cost templates: a list written and read back whole (sub-items included), the written lines, an empty list, and
// texts that are no template of that list, which leave the list as it was.
#include <gtest/gtest.h>

#include <string>

#include "project/economics/eco_demo.h"
#include "project/economics/eco_evaluation.h"

namespace tarvik {
namespace {

TEST(EcoCostTemplate, ListsRoundTripWithTheirSubItems) {
  TEcoEvaluation demo;
  FillDemoEcoEvaluation(demo);
  ASSERT_FALSE(demo.InvestmentCostList.empty());
  ASSERT_FALSE(demo.InvestmentCostList[0]->Subcosts.empty());
  for (const bool investment : {true, false}) {
    const std::string text = demo.CostTemplateText(investment);
    TEcoEvaluation other;
    ASSERT_TRUE(other.ReadCostTemplate(text, investment).HasNoErrorOrWarning()) << text;
    TEcoEvaluation ref;
    ref.CopyInst(&demo);
    // Only the list of the template changed: the other one is the new evaluation's (empty).
    if (investment) {
      ref.OperatingCostList.clear();
      other.OperatingCostList.clear();
    } else {
      ref.InvestmentCostList.clear();
      other.InvestmentCostList.clear();
    }
    EXPECT_EQ(other.CostTemplateText(investment), text);
    EXPECT_EQ(other.TotalInstallCost(), ref.TotalInstallCost());
    EXPECT_EQ(other.YearlyOperatingCost(1), ref.YearlyOperatingCost(1));
  }
  // The lines: the list, the first item numbered, its end, the list's end and the file's.
  const std::string inv = demo.CostTemplateText(true);
  EXPECT_EQ(inv.rfind("  InvestmentCosts=" + std::to_string(demo.InvestmentCostList.size()) + " InvestmentCost\n", 0), 0u) << inv;
  EXPECT_NE(inv.find("\n    InvestmentCost=1\n"), std::string::npos);
  EXPECT_NE(inv.find("\n    EndTags\n"), std::string::npos);
  EXPECT_NE(inv.find("        Subcosts="), std::string::npos);
  EXPECT_NE(inv.find("\n  End of List InvestmentCosts\nEndTags\n"), std::string::npos);
  // 15 x 180 of modules under the first item, read back from the text.
  TEcoEvaluation back;
  ASSERT_TRUE(back.ReadCostTemplate(inv, true).HasNoErrorOrWarning());
  EXPECT_DOUBLE_EQ(back.InvestmentCostList[0]->Subcosts[0]->UnitPrice, 180.0);
  EXPECT_DOUBLE_EQ(back.InvestmentCostList[0]->Subcosts[0]->Quantity, 15.0);
}

TEST(EcoCostTemplate, EmptyListsAndForeignTexts) {
  TEcoEvaluation empty;
  EXPECT_EQ(empty.CostTemplateText(true), "EndTags\n");
  TEcoEvaluation demo;
  FillDemoEcoEvaluation(demo);
  const double before = demo.TotalInstallCost();
  ASSERT_GT(before, 0.0);
  // An operating template offered as an investment one, and a text that is no template: refused, list kept.
  for (const std::string& text : {demo.CostTemplateText(false), std::string("Hello\nworld\n")}) {
    TEcoEvaluation e;
    FillDemoEcoEvaluation(e);
    EXPECT_FALSE(e.ReadCostTemplate(text, true).HasNoErrorOrWarning()) << text;
    EXPECT_DOUBLE_EQ(e.TotalInstallCost(), before);
  }
  // An empty template empties the list.
  EXPECT_TRUE(demo.ReadCostTemplate("EndTags\n", true).HasNoErrorOrWarning());
  EXPECT_TRUE(demo.InvestmentCostList.empty());
}

}  // namespace
}  // namespace tarvik
