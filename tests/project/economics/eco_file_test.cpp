// The evaluation's block in the variant file: round trips, older versions, kept lines, copy and comparison.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "project/economics/currencies.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/price_list.h"
#include "simvars/var_simul.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/core/global_vars.h"
#include "util/tags/tag_list.h"
#include "shading/shading_log_capture.h"
#include "project/economics/eco_fake_source.h"

namespace tarvik {
namespace {

using eco_test::TFakeEcoSource;

TOpaqueBlock BlockOf(const std::string& text) {
  TOpaqueBlock b;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) b.Lines.push_back(l);
  return b;
}

std::string TextOf(const TOpaqueBlock& b) {
  std::string t;
  for (const std::string& l : b.Lines) t += l + "\n";
  return t;
}

void Fill(TEcoEvaluation& e) {
  e.ProjectLife = 25;
  e.Currency = "USD";
  e.OwnFunds = 2000;
  e.DiscountRate = 0.04;
  e.FuelPricePerLiter = 0;
  e.SoldWaterRatio = 0;
  e.InvertersLifeTime = 0;
  e.SellingPriceType = taNone;
  e.SellingHourType[3] = 1;
  e.ConsumptionMonthType[12] = 1;
  e.SummerPeakSaleTariff = 0.12345;
  e.ProdReductionType = redLinear;
  e.ProdReduction = -0.01;
  auto inv = std::make_unique<TInvestmentCost>(&e, invPVModule, deLinear, true, "PV modules");
  inv->Quantity = 15;
  inv->UnitPrice = 180.5;
  inv->DepreciationDuration = 20;
  auto sub = std::make_unique<TInvestmentCost>(&e, invWiring, deReducing, false, "Cables");
  sub->UnitPrice = 10;
  sub->Quantity = 3;
  sub->CostCredit = incCredit;
  inv->Subcosts.push_back(std::move(sub));
  e.InvestmentCostList.push_back(std::move(inv));
  auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "Maintenance");
  op->Price = 150;
  e.OperatingCostList.push_back(std::move(op));
  e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 5000, 10, 0.035));
}

TEST(EcoFile, RoundTripKeepsEveryField) {
  TFakeEcoSource src;
  src.Kind = stPumping;
  TEcoEvaluation a(&src);
  Fill(a);
  const TOpaqueBlock block = a.ToBlock(2, true);
  const std::string text = TextOf(block);
  EXPECT_EQ(block.Lines.front(), "  EconomicEval=TEcoEvaluation");
  EXPECT_EQ(block.Lines.back(), "  End of TEcoEvaluation");
  EXPECT_NE(text.find("    PriceKind=Global\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    InvestmentCosts, list of=1 InvestmentCost\n      InvestmentCost=1\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("    End of List Loans\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    HourType=2,2,2,1,2,"), std::string::npos) << text;

  TEcoEvaluation b(&src);
  const tErrorRec rec = b.FromBlock(block, TVersion(8, 0, 0));
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage << " " << rec.EContext;
  EXPECT_EQ(a.IsEqual(&b), 0u);
  // Values of 0 chosen by the user stay 0, "no selling tariff" stays.
  EXPECT_EQ(b.FuelPricePerLiter, 0.0);
  EXPECT_EQ(b.SoldWaterRatio, 0.0);
  EXPECT_EQ(b.InvertersLifeTime, 0.0);
  EXPECT_EQ(b.SellingPriceType, taNone);
  ASSERT_EQ(b.InvestmentCostList.size(), 1u);
  ASSERT_EQ(b.InvestmentCostList[0]->Subcosts.size(), 1u);
  EXPECT_EQ(b.InvestmentCostList[0]->Subcosts[0]->CostCredit, incCredit);
  EXPECT_EQ(b.InvestmentCostList[0]->Subcosts[0]->DepreciationType, deReducing);
  ASSERT_EQ(b.LoanList.size(), 1u);
  EXPECT_EQ(b.LoanList[0]->Rate, 0.035);
  // Written again: the same text.
  EXPECT_EQ(TextOf(b.ToBlock(2, true)), text);
}

// A new evaluation is a new object with nothing to save; written, it is the image of its stored block, no longer
// new, and its copy starts again as a new object.
TEST(EcoFile, ANewEvaluationIsNewUntilWritten) {
  TFakeEcoSource src;
  TEcoEvaluation e(&src);
  EXPECT_TRUE(e.IsNewObj());
  EXPECT_EQ(e.GetModifVal(), 0u);
  EXPECT_FALSE(e.NeedsSaving());
  e.SetObjectEdited();
  (void)e.ToBlock(2, false);
  EXPECT_FALSE(e.IsNewObj());
  EXPECT_TRUE(e.GetFileImage());
  EXPECT_FALSE(e.NeedsSaving());
  TEcoEvaluation copy(&src);
  copy.CopyInst(&e);
  EXPECT_TRUE(copy.IsNewObj());
}

// A new evaluation counts in the currency the user works in, the current one of the program's list.
TEST(EcoFile, ANewEvaluationTakesTheCurrentCurrency) {
  const TCurrencies saved = ProgramCurrencies();
  EXPECT_EQ(TEcoEvaluation().Currency, saved.Items.empty() ? "EUR" : saved.CurrencyCode(saved.CurrentCurrencyNb));
  ProgramCurrencies().Items = {TCurrency("Euro", "EUR"), TCurrency("Swiss franc", "CHF")};
  ProgramCurrencies().CurrentCurrencyNb = 2;
  EXPECT_EQ(TEcoEvaluation().Currency, "CHF");
  EXPECT_EQ(TEcoEvaluation(nullptr, "USD").Currency, "USD");
  ProgramCurrencies() = saved;
}

TEST(EcoFile, CopyAndComparison) {
  TEcoEvaluation a;
  Fill(a);
  // The copy keeps the price list of its own thread: one made in a worker never prices from the dialog's list.
  TPricingSingleton prices;
  a.fPricingSingleton = &prices;
  TEcoEvaluation b;
  b.CopyInst(&a);
  EXPECT_EQ(b.fPricingSingleton, nullptr);
  EXPECT_EQ(a.IsEqual(&b), 0u);
  b.SellingHourType[5] = 1;
  EXPECT_EQ(a.IsEqual(&b), 1u << 5);
  b.CopyInst(&a);
  b.LoanList[0]->Rate = 0.04;
  EXPECT_EQ(a.IsEqual(&b), 1u << 11);
  b.CopyInst(&a);
  b.InvestmentCostList[0]->Subcosts[0]->Quantity = 4;
  EXPECT_EQ(a.IsEqual(&b), 1u << 1);
  EXPECT_EQ(a.InvestmentCostList[0]->IsEqual(b.InvestmentCostList[0].get()), 1u << 12);
  b.CopyInst(&a);
  b.Currency = "EUR";
  EXPECT_EQ(a.IsEqual(&b), 1u);
}

TEST(EcoFile, OlderVersionsAreConverted) {
  const std::string v69 =
      "  EconomicEval=TEcoEvaluation\n"
      "    ProjectLife=15\n"
      "    PriceKind=pkGlobal\n"
      "    Currency=\xE2\x82\xAC\n"
      "    DeprecDuration=12\n"
      "    InvestmentCosts, list of=1 InvestmentCost\n"
      "      InvestmentCost=1\n"
      "        CostIdent=invPVModule\n"
      "        DepreciationType=deReducing\n"
      "        UnitPrice=100.00000\n"
      "        Quantity=2.00\n"
      "        Depreciable=True\n"
      "        Subcosts, list of=1 InvestmentCost\n"
      "          InvestmentCost=1\n"
      "            CostIdent=invSupport\n"
      "            DepreciationType=deReducing\n"
      "            UnitPrice=100.00000\n"
      "            Quantity=2.00\n"
      "        End of List Subcosts\n"
      "    End of List InvestmentCosts\n"
      "    CapitalAmount=1000.00\n"
      "    TariffHourlyPeak=True\n"
      "    PeakConsumptionTariff=0.20000\n"
      "  End of TEcoEvaluation\n";
  TEcoEvaluation e;
  EXPECT_TRUE(e.FromBlock(BlockOf(v69), TVersion(6, 9, 0)).IsEmpty());
  EXPECT_EQ(e.ProjectLife, 15);
  EXPECT_EQ(e.PriceKind, pkGlobal);
  EXPECT_EQ(e.Currency, "EUR");
  EXPECT_EQ(e.OwnFunds, 1000.0);
  EXPECT_EQ(e.SummerPeakConsumptionTariff, 0.2);
  EXPECT_EQ(e.SellingPriceType, taVariable);
  EXPECT_EQ(e.ConsumptionPriceType, taVariable);
  EXPECT_TRUE(e.ConsumptionPriceHourlyPeak);
  ASSERT_EQ(e.InvestmentCostList.size(), 1u);
  EXPECT_EQ(e.InvestmentCostList[0]->DepreciationType, deLinear);
  EXPECT_EQ(e.InvestmentCostList[0]->DepreciationDuration, 12);
  EXPECT_NEAR(e.InvestmentCostList[0]->Total(false), 200, 1e-9);
  // Those files knew linear depreciation only: a sub-item's stored kind is theirs too.
  ASSERT_EQ(e.InvestmentCostList[0]->Subcosts.size(), 1u);
  EXPECT_EQ(e.InvestmentCostList[0]->Subcosts[0]->DepreciationType, deLinear);

  const std::string v72 =
      "  EconomicEval=TEcoEvaluation\n"
      "    DepreciationType=deReducing\n"
      "    DeprecDuration=10\n"
      "    RedDeprecCoeff=1.50\n"
      "    InvestmentCosts, list of=1 InvestmentCost\n"
      "      InvestmentCost=1\n"
      "        CostIdent=invMisc\n"
      "        Subcosts, list of=2 InvestmentCost\n"
      "          InvestmentCost=1\n"
      "            Depreciable=True\n"
      "          InvestmentCost=2\n"
      "            Depreciable=False\n"
      "        End of List Subcosts\n"
      "    End of List InvestmentCosts\n"
      "    TariffType=taNone\n"
      "  End of TEcoEvaluation\n";
  TEcoEvaluation f;
  EXPECT_TRUE(f.FromBlock(BlockOf(v72), TVersion(7, 2, 0)).IsEmpty());
  ASSERT_EQ(f.InvestmentCostList.size(), 1u);
  const auto& subs = f.InvestmentCostList[0]->Subcosts;
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_EQ(subs[0]->DepreciationType, deReducing);
  EXPECT_EQ(subs[0]->DepreciationDuration, 10);
  EXPECT_EQ(subs[0]->RedDeprecCoeff, 1.5);
  EXPECT_EQ(subs[1]->DepreciationType, deNone);
  EXPECT_EQ(f.ConsumptionPriceType, taFixed);

  // Before 6.7.8 the file holds the older record: the current form there is not read, an error says so.
  TEcoEvaluation g;
  EXPECT_FALSE(g.FromBlock(BlockOf(v72), TVersion(6, 5, 0)).IsEmpty());
}

// The block of a shipped project, as an earlier version wrote it: its lists of costs and loans, read through the
// common list of embedded objects, are written back line for line; a sub-cost gets the evaluation of its parent.
TEST(EcoFile, AStoredBlockReadsAndWritesBackTheSame) {
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Projects/Greensboro_Demo.VC0");
  ASSERT_TRUE(in.good());
  TOpaqueBlock block;
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l == "  EconomicEval=TEcoEvaluation") inside = true;
    if (inside) block.Lines.push_back(l);
    if (l == "  End of TEcoEvaluation") break;
  }
  ASSERT_GT(block.Lines.size(), 20u);
  TEcoEvaluation e;
  const tErrorRec rec = e.FromBlock(block, TVersion(8, 0, 0));
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage << " " << rec.EContext;
  ASSERT_EQ(e.InvestmentCostList.size(), 4u);
  ASSERT_FALSE(e.InvestmentCostList[0]->Subcosts.empty());
  EXPECT_EQ(e.InvestmentCostList[0]->Subcosts[0]->EcoEvaluation, &e);
  const std::string stored = TextOf(block);
  const std::string written = TextOf(e.ToBlock(2, false));
  const auto lists = [](const std::string& t) {
    const size_t from = t.find("    InvestmentCosts, list of=");
    const size_t to = t.rfind("    End of List ");
    return from == std::string::npos || to == std::string::npos ? std::string() : t.substr(from, to - from);
  };
  EXPECT_FALSE(lists(stored).empty()) << stored;
  EXPECT_EQ(lists(written), lists(stored));
}

// A value an item cannot read is named with its line of the block.
TEST(EcoFile, AnItemsBadValueNamesItsLineOfTheBlock) {
  const std::string text =
      "  EconomicEval=TEcoEvaluation\n"
      "    ProjectLife=20\n"
      "    InvestmentCosts, list of=1 InvestmentCost\n"
      "      InvestmentCost=1\n"
      "        CostIdent=invPVModule\n"
      "        Subcosts, list of=1 InvestmentCost\n"
      "          InvestmentCost=1\n"
      "            Quantity=abc\n"
      "        End of List Subcosts\n"
      "    End of List InvestmentCosts\n"
      "    DiscountRate=0.05\n"
      "  End of TEcoEvaluation\n";
  TEcoEvaluation e;
  const tErrorRec rec = e.FromBlock(BlockOf(text), TVersion(8, 0, 0));
  EXPECT_NE(rec.EContext.find("line 8"), std::string::npos) << rec.EContext;
  ASSERT_EQ(e.InvestmentCostList.size(), 1u);
  EXPECT_EQ(e.InvestmentCostList[0]->Subcosts.size(), 1u);
  EXPECT_EQ(e.DiscountRate, 0.05);
}

TEST(EcoFile, UnknownLinesAreKeptAndBadValuesNamed) {
  const std::string text =
      "  EconomicEval=TEcoEvaluation\n"
      "    ProjectLife=30\n"
      "    FutureTag=7\n"
      "    FutureBlock=Start\n"
      "      Inner=1\n"
      "    EndTags\n"
      "    HourlyCSVTariff=TVarSimul\n"
      "      VarIdent=Tariff\n"
      "    End of TVarSimul\n"
      "    DiscountRate=abc\n"
      "  End of TEcoEvaluation\n";
  TEcoEvaluation e;
  const tErrorRec rec = e.FromBlock(BlockOf(text), TVersion(8, 0, 0));
  EXPECT_FALSE(rec.IsEmpty());
  EXPECT_NE(rec.EContext.find("line 10"), std::string::npos) << rec.EContext;
  EXPECT_EQ(e.ProjectLife, 30);
  EXPECT_EQ(e.DiscountRate, 0.0);
  const std::string out = TextOf(e.ToBlock(2, false));
  EXPECT_NE(out.find("    FutureTag=7\n    FutureBlock=Start\n      Inner=1\n    EndTags\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    HourlyCSVTariff=TVarSimul\n      VarIdent=Tariff\n    End of TVarSimul\n"),
            std::string::npos)
      << out;
  // A project life beyond the yearly tables is brought within them.
  TEcoEvaluation big;
  (void)big.FromBlock(BlockOf("EconomicEval=TEcoEvaluation\n  ProjectLife=9999\nEnd of TEcoEvaluation"),
                      TVersion(8, 0, 0));
  EXPECT_EQ(big.ProjectLife, 50);
}

// A line the block does not declare is logged as the tag reader logs one while its trace is on; kept, it is not
// counted as skipped, whereas one an item drops is.
TEST(EcoFile, UndeclaredLinesAreLoggedWhileTheTraceIsOn) {
  const std::string text =
      "  EconomicEval=TEcoEvaluation\n"
      "    ProjectLife=30\n"
      "    FutureTag=7\n"
      "    FutureFlag=True\n"
      "    OperatingCosts, list of=1 OperatingCost\n"
      "      OperatingCost=1\n"
      "        CostIdent=opeMaintenance\n"
      "        ItemFuture=3\n"
      "    End of List OperatingCosts\n"
      "  End of TEcoEvaluation\n";
  shading_test::TDebugModeScope debug(true);
  shading_test::TLogCapture log("eco_undeclared");
  const bool trace = TagReadTrace;
  TagReadTrace = true;
  ThreadGlobalVars().NTagsSkipped = 0;
  TEcoEvaluation e;
  (void)e.FromBlock(BlockOf(text), TVersion(8, 0, 0));
  TagReadTrace = trace;
  EXPECT_EQ(ThreadGlobalVars().NTagsSkipped, 1);
  ThreadGlobalVars().NTagsSkipped = 0;
  const std::string logged = log.Text();
  EXPECT_NE(logged.find("NoLine=3, TEcoEvaluation  , Line ***NOT  read = FutureTag=7"), std::string::npos) << logged;
  EXPECT_NE(logged.find("TOperatingCost  , Line ***NOT  read = ItemFuture=3"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("ProjectLife"), std::string::npos) << logged;
  // Without the trace nothing is logged.
  shading_test::TLogCapture quiet("eco_undeclared_quiet");
  (void)e.FromBlock(BlockOf(text), TVersion(8, 0, 0));
  EXPECT_EQ(quiet.Text().find("NOT  read"), std::string::npos);
  ThreadGlobalVars().NTagsSkipped = 0;
}

// A new evaluation holds both hourly series, empty (no price in any hour of 1990, averaged, in prices a kWh), and
// writes them in their places; it reads back the same. A block written before, without them, reads the same empty
// series.
TEST(EcoFile, ANewEvaluationWritesItsEmptyTariffSeries) {
  TFakeEcoSource src;
  TEcoEvaluation e(&src);
  ASSERT_EQ(e.SellingHourlyCSVTariff.size(), 8760u);
  ASSERT_EQ(e.ConsumptionHourlyCSVTariff.size(), 8760u);
  const std::string out = TextOf(e.ToBlock(2, false));
  for (const char* head : {"    TariffCsv=False\n    HourlyCSVTariff=TVarSimul\n      Varident=Tariff\n",
                           "    ConsumptionTariffCsv=False\n    ConsumptionHourlyCSVTariff=TVarSimul\n      Varident=Tariff\n"}) {
    const size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << head << out.substr(0, 3000);
    const std::string series = out.substr(at, out.find("End of TVarSimul", at) - at);
    for (const char* tag : {"VarAcc=Hour\n", "VarType=PriceKWh\n", "VarMode=Aver\n", "DateBeg=01/01/90 00:00\n",
                            "DateEnd=31/12/90 23:00\n", "Day_3112=+0+0+0"})
      EXPECT_NE(series.find(tag), std::string::npos) << tag << series.substr(0, 400);
  }
  TEcoEvaluation back(&src);
  ASSERT_FALSE(back.FromBlock(e.ToBlock(2, false), TVersion(8, 0, 0)).HasErrorOrWarning());
  EXPECT_EQ(back.IsEqual(&e), 0u);
  EXPECT_EQ(TextOf(back.ToBlock(2, false)), out);
  TEcoEvaluation older(&src);
  ASSERT_FALSE(older.FromBlock(BlockOf("  EconomicEval=TEcoEvaluation\n    ProjectLife=20\n  End of TEcoEvaluation\n"),
                               TVersion(7, 4, 0))
                   .HasErrorOrWarning());
  EXPECT_EQ(older.IsEqual(&e) & (1u << 7), 0u);
  EXPECT_NE(TextOf(older.ToBlock(2, false)).find("    ConsumptionHourlyCSVTariff=TVarSimul\n"), std::string::npos);
}

TEST(EcoFile, HourlyTariffSeriesAreReadFromTheirBlock) {
  // A series of 1990 whose first two hours are 0.10 and 0.30 per kWh, stored as the variant stores it.
  TVarSimul series(nullptr, nullptr, viTariff);
  series.StandardInit(1990);
  series.VarMode = vmAver;
  series.VarType = tUnitVarType::vtPriceKWh;
  series.UsessmWord = false;
  ASSERT_GE(series.NValHor, 2);
  series.SetValHorSingle(1, 0.10);
  series.SetValHorSingle(2, 0.30);
  series.NSPIndent = 6;
  auto out = TDOSStr::FromString("", dosCreate);
  series.Write(*out);
  const std::string text = "  EconomicEval=TEcoEvaluation\n    TariffType=taVariable\n    TariffCsv=True\n"
                           "    HourlyCSVTariff=TVarSimul\n" + out->Text() + "  End of TEcoEvaluation\n";
  TFakeEcoSource src;
  src.SetHours(viE_Grid, {10, 10, 10});
  TEcoEvaluation e(&src);
  (void)e.FromBlock(BlockOf(text), TVersion(8, 0, 0));
  ASSERT_GE(e.SellingHourlyCSVTariff.size(), 3u) << text;
  EXPECT_NEAR(e.SellingHourlyCSVTariff[0], 0.10, 1e-3);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[1], 0.30, 1e-3);
  e.CalculateIncome(1);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 10 * 0.10 + 10 * 0.30, 0.02);
  // The block is written back as it was read.
  const std::string again = TextOf(e.ToBlock(2, false));
  EXPECT_NE(again.find(out->Text()), std::string::npos);
  // In another currency the series is converted too, in its stored block: read back, it holds the new values.
  e.ChangeCurrency("USD", 1.1);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[0], 0.11, 1e-3);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[1], 0.33, 1e-3);
  TEcoEvaluation back(&src);
  (void)back.FromBlock(e.ToBlock(2, false), TVersion(8, 0, 0));
  ASSERT_GE(back.SellingHourlyCSVTariff.size(), 2u);
  EXPECT_NEAR(back.SellingHourlyCSVTariff[1], 0.33, 1e-3);
  EXPECT_EQ(back.Currency, "USD");
  // A factor of 1 changes the code alone.
  const std::string before = TextOf(back.ToBlock(2, false));
  back.ChangeCurrency("EUR", 1.0);
  const std::string after = TextOf(back.ToBlock(2, false));
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("Currency=EUR"), std::string::npos);
  EXPECT_NEAR(back.SellingHourlyCSVTariff[1], 0.33, 1e-3);
}

TEST(EcoFile, CreationDefaultsFollowTheVariant) {
  TFakeEcoSource grid;
  TEcoEvaluation g(&grid);
  EXPECT_EQ(g.SellingPriceType, taFixed);
  EXPECT_EQ(g.SummerTimeStartMonth, 3);
  EXPECT_EQ(g.WinterTimeStartMonth, 10);
  EXPECT_GE(g.SummerTimeStartDay, 25);
  EXPECT_EQ(g.AnnualIncomeCalc[0], -1.0);
  TFakeEcoSource pump;
  pump.Kind = stPumping;
  EXPECT_EQ(TEcoEvaluation(&pump).SellingPriceType, taNone);
  EXPECT_DOUBLE_EQ(g.FuelPricePerLiter, 1.2);
  // The fuel price of a new evaluation is the program's parameter where one is set.
  SetHiddenParamReader([](TParamIdent id, double def) { return id == pi_FuelPrice ? 1.85 : def; });
  const double fuel = TEcoEvaluation(&pump).FuelPricePerLiter;
  SetHiddenParamReader(nullptr);
  EXPECT_DOUBLE_EQ(fuel, 1.85);
}

}  // namespace
}  // namespace tarvik
