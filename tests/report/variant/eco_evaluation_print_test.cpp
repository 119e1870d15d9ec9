// The economic evaluation as a printable object: no options and no title of its own; the cost section into the
// block it is given, or into a top block of its own printed onto the report's pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/shipped_texts.h"
#include "project/economics/eco_evaluation.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "report/variant/variant_print.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

bool PagesHold(const TPrint& p, std::string_view part) {
  for (int i = 1; i <= p.PageCount(); ++i)
    for (const std::string& t : p.Page(i).Texts())
      if (t.find(part) != std::string::npos) return true;
  return false;
}

bool HasDestination(const TPrint& p, std::string_view name) {
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == name) return true;
  return false;
}

// A report object that hands the evaluation a block of its own.
class THolderPrint final : public IPrintable {
 public:
  explicit THolderPrint(IPrintable& aInner) : fInner(aInner) {}
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return {}; }
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock*) override {
    aPrint.AddPage("Holder", {}, true);
    TPrintBlock holder(aPrint, "Holder", "Holder block");
    holder.SetChildNColumns(1);
    fInner.Print(aPrint, aOpt, &holder);
    holder.Print();
  }

 private:
  IPrintable& fInner;
};

TEST(EcoEvaluationPrint, CostSectionInTheGivenBlockOrInATopBlockOfItsOwn) {
  const test::TShippedTexts texts;
  TEcoEvaluation e;
  auto c = std::make_unique<TInvestmentCost>(&e, invMisc, deNone, false, "Roof hooks");
  c->Quantity = 4;
  c->UnitPrice = 25;
  e.InvestmentCostList.push_back(std::move(c));
  TEcoEvaluationPrint eval(e);
  EXPECT_TRUE(eval.GetPrintOptions().Codes().empty());
  EXPECT_TRUE(eval.GetPrintTitle().empty());

  TPrint alone;
  alone.Options().AddObj(&eval);
  ASSERT_TRUE(alone.Generate().HasNoFatalError());
  EXPECT_TRUE(HasDestination(alone, "VCEconomicEval"));
  EXPECT_TRUE(PagesHold(alone, T("CostOfTheSystem")));
  EXPECT_TRUE(PagesHold(alone, "Roof hooks"));

  THolderPrint holder(eval);
  TPrint inside;
  inside.Options().AddObj(&holder);
  ASSERT_TRUE(inside.Generate().HasNoFatalError());
  EXPECT_FALSE(HasDestination(inside, "VCEconomicEval"));
  EXPECT_TRUE(PagesHold(inside, "Holder block"));
  EXPECT_FALSE(PagesHold(inside, T("CostOfTheSystem")));
  EXPECT_TRUE(PagesHold(inside, "Roof hooks"));
  EXPECT_TRUE(PagesHold(inside, T("SystemSummary", toCapital)));
}

}  // namespace
}  // namespace tarvik
