// The yearly financial model against hand calculations: loans, depreciation, balance, NPV, LCOE, IRR, payback.
#include <gtest/gtest.h>

#include <cmath>

#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_fake_source.h"
#include "common/shipped_texts.h"
#include "util/core/error_codes.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

using eco_test::TFakeEcoSource;

std::unique_ptr<TInvestmentCost> Item(TEcoEvaluation& e, double amount, tDepreciationTypeIdent dep = deNone) {
  auto c = std::make_unique<TInvestmentCost>(&e, invPVModule, dep, true, "Modules");
  c->Quantity = 1;
  c->UnitPrice = amount;
  return c;
}

// Income of each year given directly (as the hourly computation would leave it).
void SetIncome(TEcoEvaluation& e, std::initializer_list<double> yearly) {
  e.AnnualIncomeCalc.fill(-1.0);
  e.AnnualSavingCalc.fill(-1.0);
  e.AnnualIncomeCalc[0] = 0;
  e.AnnualSavingCalc[0] = 0;
  int n = 0;
  for (double v : yearly) {
    ++n;
    e.AnnualIncomeCalc[static_cast<size_t>(n)] = v;
    e.AnnualSavingCalc[static_cast<size_t>(n)] = 0;
  }
  e.NYearsCalcul = n;
}

TEST(EcoLoans, PaymentsPrincipalAndInterestOfEachKind) {
  // 100,000 over 15 years at 3 %: 100000 x 0.03 / (1 - 1.03^-15) = 8376.66 a year.
  TLoan annuity(ltFixedAnnuity, 100000, 15, 0.03);
  double principals = 0, payments = 0;
  for (int n = 1; n <= 15; ++n) {
    EXPECT_NEAR(annuity.Annuity(n), 8376.66, 0.005) << n;
    principals += annuity.Redemption(n);
    payments += annuity.Annuity(n);
  }
  EXPECT_NEAR(principals, 100000, 1e-6);
  // Year 1's interest is 3 % of the whole amount.
  EXPECT_NEAR(annuity.Annuity(1) - annuity.Redemption(1), 3000, 1e-6);
  EXPECT_NEAR(payments - principals, 15 * 8376.66 - 100000, 0.1);
  EXPECT_EQ(annuity.Annuity(16), 0.0);
  EXPECT_EQ(annuity.Annuity(0), 0.0);

  struct Case {
    const char* name;
    TLoan loan;
    int year;
    double payment, principal;
  };
  const Case cases[] = {
      {"annuity at 0 %", TLoan(ltFixedAnnuity, 1000, 4, 0.0), 2, 250, 250},
      {"fixed amortization, year 1", TLoan(ltFixedAmortization, 1000, 4, 0.05), 1, 250 * 1.2, 250},
      {"fixed amortization, year 4", TLoan(ltFixedAmortization, 1000, 4, 0.05), 4, 250 * 1.05, 250},
      {"in fine, year 2", TLoan(ltInFine, 1000, 4, 0.05), 2, 50, 0},
      {"in fine, last year", TLoan(ltInFine, 1000, 4, 0.05), 4, 1050, 1000},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.loan.Annuity(c.year), c.payment, 1e-9) << c.name;
    EXPECT_NEAR(c.loan.Redemption(c.year), c.principal, 1e-9) << c.name;
  }
}

TEST(EcoLoans, OnlyTheProjectLifeIsSummed) {
  TEcoEvaluation e;
  e.ProjectLife = 5;
  e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAmortization, 1000, 10, 0.0));
  EXPECT_NEAR(e.TotalAnnuities(), 500, 1e-9);
  EXPECT_NEAR(e.YearlyTotalCost(6), 100, 1e-9);
  EXPECT_NEAR(e.YearlyAvgTotalCosts(), 100, 1e-9);
}

// The kinds of loan and of depreciation by the words the user reads for them; none has no word.
TEST(EcoItems, LoanAndDepreciationKindsByTheirWords) {
  const test::TShippedTexts texts;
  const std::pair<tLoanTypeIdent, std::string> loans[] = {{ltFixedAnnuity, "Fixed annuity"},
                                                          {ltFixedAmortization, "Fixed amortization"},
                                                          {ltInFine, "Redemption at the end"},
                                                          {ltNone, ""},
                                                          {ltLast, ""}};
  for (const auto& [kind, words] : loans) EXPECT_EQ(TLoan(kind).Description(), words) << static_cast<int>(kind);
  const std::pair<tDepreciationTypeIdent, std::string> deps[] = {
      {deLinear, "Linear"}, {deReducing, "Declining balance"}, {deNone, ""}, {deLast, ""}};
  for (const auto& [kind, words] : deps)
    EXPECT_EQ(TInvestmentCost(nullptr, invMisc, kind, false, "x").DepreciationTypeString(), words)
        << static_cast<int>(kind);
}

TEST(EcoItems, TotalsOfItemsAndSubItems) {
  TEcoEvaluation e;
  // Sub-items: a cost of 2 x 100 and a credit of 50; the item's own price does not count.
  TInvestmentCost parent(&e, invMisc, deNone, false, "Parent");
  parent.Quantity = 7;
  parent.UnitPrice = 1000;
  auto a = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, "A");
  a->Quantity = 2;
  a->UnitPrice = 100;
  auto b = std::make_unique<TInvestmentCost>(&e, invMisc, deNone, false, "B");
  b->Quantity = 1;
  b->UnitPrice = 50;
  b->CostCredit = incCredit;
  parent.Subcosts.push_back(std::move(a));
  parent.Subcosts.push_back(std::move(b));
  EXPECT_NEAR(parent.Total(false), 150, 1e-9);

  // Depreciable only: 1000 (linear, residual 100) and 500 (not depreciated) give 900.
  TInvestmentCost p2(&e, invMisc, deNone, false, "");
  auto s1 = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, "");
  s1->Quantity = 1;
  s1->UnitPrice = 1000;
  s1->ResidualValue = 100;
  auto s2 = std::make_unique<TInvestmentCost>(&e, invMisc, deNone, false, "");
  s2->Quantity = 1;
  s2->UnitPrice = 500;
  p2.Subcosts.push_back(std::move(s1));
  p2.Subcosts.push_back(std::move(s2));
  EXPECT_NEAR(p2.Total(true), 900, 1e-9);

  // The depreciable base does not depend on the order of the sub-items: a residual value above the first
  // sub-item's value is balanced by the second one.
  auto order = [&e](bool bigFirst) {
    TInvestmentCost p(&e, invMisc, deNone, false, "");
    auto small = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, "");
    small->Quantity = 1;
    small->UnitPrice = 100;
    small->ResidualValue = 300;
    auto big = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, "");
    big->Quantity = 1;
    big->UnitPrice = 1000;
    if (bigFirst) p.Subcosts.push_back(std::move(big));
    p.Subcosts.push_back(std::move(small));
    if (!bigFirst) p.Subcosts.push_back(std::move(big));
    return p.Total(true);
  };
  EXPECT_NEAR(order(true), 800, 1e-9);
  EXPECT_NEAR(order(false), 800, 1e-9);
  // A depreciated credit (a subsidy of 200) listed before the cost of 1000 (residual 100) still lowers the base:
  // 1000 - 100 - 200 = 700, not the 900 of a base raised to 0 after the credit alone.
  TInvestmentCost sub(&e, invMisc, deNone, false, "");
  auto credit = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, "");
  credit->Quantity = 1;
  credit->UnitPrice = 200;
  credit->CostCredit = incCredit;
  auto cost = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, "");
  cost->Quantity = 1;
  cost->UnitPrice = 1000;
  cost->ResidualValue = 100;
  sub.Subcosts.push_back(std::move(credit));
  sub.Subcosts.push_back(std::move(cost));
  EXPECT_NEAR(sub.Total(true), 700, 1e-9);

  // Percentage: 5 % of 20000 whatever the quantity and price; a credit alone is positive.
  TInvestmentCost pc(&e, invTaxes, deNone, false, "");
  pc.ValueType = valPercentage;
  pc.PercentageRate = 5;
  pc.PercentageBase = 20000;
  pc.Quantity = 3;
  pc.UnitPrice = 9;
  pc.CostCredit = incCredit;
  EXPECT_NEAR(pc.Total(false), 1000, 1e-9);

  TOperatingCost op(&e, opeMaintenance, "");
  op.Price = 1000;
  auto o1 = std::make_unique<TOperatingCost>(&e, opeCustom, "");
  o1->Price = 200;
  auto o2 = std::make_unique<TOperatingCost>(&e, opeCustom, "");
  o2->Price = 50;
  o2->CostCredit = incCredit;
  op.Subcosts.push_back(std::move(o1));
  op.Subcosts.push_back(std::move(o2));
  EXPECT_NEAR(op.Total(), 150, 1e-9);
}

TEST(EcoItems, ResidualValuesAndInstallationTotal) {
  TEcoEvaluation e;
  auto top = Item(e, 5000);
  top->ResidualValue = 1000;
  auto parent = Item(e, 0);
  for (double r : {100.0, 200.0}) {
    auto s = std::make_unique<TInvestmentCost>(&e, invMisc, deNone, false, "");
    s->ResidualValue = r;
    s->Quantity = 1;
    s->UnitPrice = 300;
    parent->Subcosts.push_back(std::move(s));
  }
  auto credit = Item(e, 400);
  credit->CostCredit = incCredit;
  e.InvestmentCostList.push_back(std::move(top));
  e.InvestmentCostList.push_back(std::move(parent));
  e.InvestmentCostList.push_back(std::move(credit));
  EXPECT_NEAR(e.TotalResidualValue(), 1300, 1e-9);
  EXPECT_NEAR(e.TotalInstallCost(), 5000 + 600 - 400, 1e-9);
}

TEST(EcoDepreciation, LinearAndReducingBalance) {
  TEcoEvaluation e;
  auto red = Item(e, 1000, deReducing);
  red->DepreciationDuration = 5;
  red->RedDeprecCoeff = 2;
  e.InvestmentCostList.push_back(std::move(red));
  const double expected[] = {400, 240, 144, 108, 108};
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(e.Depreciation(n), expected[n - 1], 1e-9) << n;
  EXPECT_EQ(e.Depreciation(6), 0.0);

  TEcoEvaluation l;
  auto lin = Item(l, 1000, deLinear);
  lin->DepreciationDuration = 4;
  lin->ResidualValue = 200;
  l.InvestmentCostList.push_back(std::move(lin));
  EXPECT_NEAR(l.Depreciation(1), 200, 1e-9);
  EXPECT_NEAR(l.Depreciation(4), 200, 1e-9);
  EXPECT_TRUE(l.HasDepreciableAssets());
}

TEST(EcoBalance, TaxesAndDividends) {
  TEcoEvaluation e;
  e.ProjectLife = 2;
  auto lin = Item(e, 1000, deLinear);
  lin->DepreciationDuration = 2;
  e.InvestmentCostList.push_back(std::move(lin));
  e.ProfitTaxRate = 0.2;
  e.ProfitTax2Rate = 0.05;
  e.DividendRate = 0.5;
  SetIncome(e, {900, 300});
  // Year 1: balance 900, taxable 900 - 500 = 400, tax 100, after tax 800, dividend 400.
  EXPECT_NEAR(e.TaxableAmount(1), 400, 1e-9);
  EXPECT_NEAR(e.ProfitTax(1), 100, 1e-9);
  EXPECT_NEAR(e.AfterTaxProfit(1), 800, 1e-9);
  EXPECT_NEAR(e.Dividend(1), 400, 1e-9);
  // Year 2: balance below the depreciation: nothing taxable.
  EXPECT_EQ(e.ProfitTax(2), 0.0);
  EXPECT_NEAR(e.AfterTaxProfit(2), 300, 1e-9);
  EXPECT_NEAR(e.TotalDividendPaid(), 550, 1e-9);
}

// Three years: own funds 1000, income 500 a year, operating costs 100 a year, 1000 kWh a year, 10 %.
struct ThreeYears {
  TFakeEcoSource src;
  TEcoEvaluation e{&src};
  ThreeYears() {
    src.Kind = stGrid;
    src.Year[viE_Grid] = 1000;
    // One module in one sub-array, as the item counts it (the end of a run takes the quantity from the variant).
    src.ModuleFiles = {"M.PAN"};
    src.Quantities = {{{invPVModule, 0}, 1.0}, {{invPVModule, 1}, 1.0}};
    e.ProjectLife = 3;
    e.OwnFunds = 1000;
    e.DiscountRate = 0.10;
    e.InvestmentCostList.push_back(Item(e, 1000));
    auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "");
    op->Price = 100;
    e.OperatingCostList.push_back(std::move(op));
    SetIncome(e, {500, 500, 500});
  }
};

TEST(EcoIndicators, NpvAndLcoeOfThreeYears) {
  ThreeYears f;
  const double d = 1 / 1.1 + 1 / 1.21 + 1 / 1.331;  // 2.486852
  EXPECT_NEAR(f.e.NPV(), -1000 + 400 * d, 1e-9);
  EXPECT_NEAR(f.e.NPV(), -5.2592, 1e-4);
  EXPECT_NEAR(f.e.Lcoe(), (1000 + 100 * d) / (1000 * d), 1e-12);
  EXPECT_NEAR(f.e.Lcoe(), 0.502115, 1e-6);
  // ROI: NPV over the net installation cost.
  EXPECT_NEAR(f.e.ROI(), f.e.NPV() / 1000 * 100, 1e-12);
  // A connection charge of 30 a year is a yearly cost like the maintenance: (1000 + 130 d) / (1000 d), the
  // LCOE 30 / 1000 higher.
  f.e.ConnectionTax = 30;
  EXPECT_NEAR(f.e.Lcoe(), 0.532115, 1e-6);
}

TEST(EcoIndicators, IrrOfAFlowWhoseRateIsKnown) {
  // 1000 invested, 600 back in each of two years: 600 q + 600 q^2 = 1000 with q = 1 / (1 + r), so
  // q = (-600 + sqrt(600^2 + 4 x 600 x 1000)) / 1200 and r = 1/q - 1 = 13.0662 %.
  TFakeEcoSource src;
  TEcoEvaluation e(&src);
  e.ProjectLife = 2;
  e.OwnFunds = 1000;
  e.DiscountRate = 0.05;
  SetIncome(e, {600, 600});
  const double q = (-600 + std::sqrt(600.0 * 600 + 4 * 600 * 1000)) / 1200;
  const double irr = e.IRR();
  EXPECT_NEAR(irr, (1 / q - 1) * 100, 0.01);
  EXPECT_EQ(e.DiscountRate, 0.05);
  // The NPV changes sign across the rate found, within one step.
  e.DiscountRate = irr / 100 - 0.0001;
  EXPECT_GT(e.NPV(), 0.0);
  e.DiscountRate = irr / 100;
  EXPECT_LE(e.NPV(), 0.0);

  // A loss: 1000 invested, 500 back once: -50 %, found scanning down.
  TEcoEvaluation loss(&src);
  loss.ProjectLife = 1;
  loss.OwnFunds = 1000;
  SetIncome(loss, {500});
  EXPECT_NEAR(loss.IRR(), -50.0, 0.011);
  // Nothing back: no rate above -100 % balances it.
  TEcoEvaluation nothing(&src);
  nothing.ProjectLife = 3;
  nothing.OwnFunds = 1000;
  SetIncome(nothing, {0, 0, 0});
  EXPECT_EQ(nothing.IRR(), 0.0);
  EXPECT_FALSE(nothing.HasIRR());
  // Costs only: no rate above -100 % balances them; below it the discount factor changes sign and a rate of
  // -110 % would seem to: the scan does not go there.
  TEcoEvaluation costs(&src);
  costs.ProjectLife = 1;
  costs.OwnFunds = 1000;
  auto op = std::make_unique<TOperatingCost>(&costs, opeMaintenance, "");
  op->Price = 100;
  costs.OperatingCostList.push_back(std::move(op));
  SetIncome(costs, {0});
  EXPECT_EQ(costs.IRR(), 0.0);
  EXPECT_EQ(costs.IRRBeyondRange(), -1);
  EXPECT_FALSE(costs.HasIRR());
  // Said to have none, not shown as a return of 0 %.
  EXPECT_EQ(costs.IRRText(2), T("NoReturnRate"));
  EXPECT_NE(costs.IRRText(2), "0.00");

  // 1000 invested, 1010 back after a year: a return of 1 %, below the discount rate of 5 % at which the project
  // loses; the rate is found above 0 all the same.
  TEcoEvaluation slight(&src);
  slight.ProjectLife = 1;
  slight.OwnFunds = 1000;
  slight.DiscountRate = 0.05;
  SetIncome(slight, {1010});
  ASSERT_LT(slight.NPV(), 0.0);
  EXPECT_NEAR(slight.IRR(), 1.0, 0.011);
  EXPECT_TRUE(slight.HasIRR());

  // 100 invested, 500 back in one year: a return of 400 %, beyond the scan. The figure is 0, but it is told as
  // above the range, never as no return.
  TEcoEvaluation gain(&src);
  gain.ProjectLife = 1;
  gain.OwnFunds = 100;
  SetIncome(gain, {500});
  EXPECT_EQ(gain.IRR(), 0.0);
  EXPECT_EQ(gain.IRRBeyondRange(), 1);
  EXPECT_EQ(gain.IRRText(2), "> 200.00");
  EXPECT_EQ(e.IRRBeyondRange(), 0);
  EXPECT_EQ(e.IRRText(1), ReStr(e.IRR(), 0, 1));
}

// The indicators are shown after the evaluation's check unless nothing is invested or the financing falls short
// of the investment (the LCOE and NPV would leave the installation out); a system never paid back keeps them.
TEST(EcoIndicators, MeaningfulOnlyOnceInvestedAndFinanced) {
  struct Case {
    TErrorCode Code;
    bool Shown;
  };
  for (const Case& c : {Case{TErrorCode{}, true}, Case{ewECO_AmortImpossible, true}, Case{ewECO_InvestNotDefined, false},
                        Case{ewECO_InvFinDifferents, false}, Case{efGEN_UndefInstance, false}}) {
    tErrorRec check;
    if (c.Code != TErrorCode{}) check.SetError(c.Code);
    EXPECT_EQ(TEcoEvaluation::IndicatorsMeaningful(check), c.Shown) << static_cast<int>(c.Code);
  }
}

TEST(EcoIndicators, PaybackPeriod) {
  // 1000 to pay back, 400 a year undiscounted: 800 after year 2, reached half-way through year 3.
  TFakeEcoSource src;
  TEcoEvaluation e(&src);
  e.ProjectLife = 5;
  e.InvestmentCostList.push_back(Item(e, 1000));
  SetIncome(e, {400, 400, 400, 400, 400});
  EXPECT_NEAR(e.PaybackPeriod(), 2.5, 1e-12);
  // Subsidies lower the target: 600 is paid back in 1.5 years.
  e.Subsidies = 400;
  EXPECT_NEAR(e.PaybackPeriod(), 1.5, 1e-12);
  SetIncome(e, {10, 10, 10, 10, 10});
  EXPECT_EQ(e.PaybackPeriod(), -1.0);
}

TEST(EcoIndicators, OperatingCostsWithInflation) {
  TEcoEvaluation e;
  e.ProjectLife = 3;
  auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "");
  op->Price = 100;
  e.OperatingCostList.push_back(std::move(op));
  e.InflationRate = 0.1;
  EXPECT_NEAR(e.YearlyOperatingCost(3), 121, 1e-9);
  EXPECT_NEAR(e.YearlyAvgOperatingCosts(), (100 + 110 + 121) / 3.0, 1e-9);
  e.InflationRate = -0.1;
  EXPECT_NEAR(e.YearlyOperatingCost(3), 100, 1e-9);
}

TEST(EcoIndicators, LcoeEnergyAgesWithProduction) {
  // 25 years, production -0.5 %/year, no discounting: the energy counts sum(0.995^(n-1)) = 23.556 years.
  TFakeEcoSource src;
  src.Year[viE_Grid] = 1000;
  TEcoEvaluation e(&src);
  e.ProjectLife = 25;
  e.OwnFunds = 23556;
  e.ProdReductionType = redLinear;
  e.ProdReduction = -0.005;
  EXPECT_NEAR(e.Lcoe(), 23556 / (1000 * (1 - std::pow(0.995, 25)) / 0.005), 1e-12);
  EXPECT_NEAR(e.Lcoe(), 1.0, 1e-4);
  // Ageing results: the yearly losses, the last one holding beyond them; without them no ageing.
  e.ProdReductionType = redAging;
  EXPECT_NEAR(e.Lcoe(), 23556.0 / 25000, 1e-12);
  src.Losses = {0.0, -0.1};
  EXPECT_NEAR(e.Lcoe(), 23556 / (1000 + 24 * 900.0), 1e-9);
}

TEST(EcoIndicators, WaterCostCountsTheYearlyChargeForOperatingYearsOnly) {
  TFakeEcoSource src;
  src.Kind = stPumping;
  src.Year[viWPumped] = 1000;
  TEcoEvaluation e(&src);
  e.ProjectLife = 2;
  e.OwnFunds = 1000;
  e.ConnectionTax = 50;
  EXPECT_NEAR(e.WaterCost(uim3), (1000 + 2 * 50) / 2000.0, 1e-12);
  // Shown with its three significant digits, however few hundredths a cubic metre costs: 0.55, 0.0375.
  EXPECT_EQ(e.WaterCostText(uim3), "0.550");
  src.Year[viWPumped] = 2000 * 0.55 / 0.0375 / 2;
  EXPECT_EQ(e.WaterCostText(uim3), "0.0375");
  src.Kind = stGrid;
  EXPECT_EQ(e.WaterCost(uim3), 0.0);
}

// The end of a run computes the income from the run's hours (1000 kWh sold at 0.5) before the indicators. By hand:
// the loan's annuity 200 x 0.02 / (1 - 1.02^-5) = 42.4317 (principal 38.4317, 39.2003 and 39.9843 in years 1 to
// 3), the yearly flow 500 - 100 - 42.4317 = 357.5683, NPV -600 + 357.5683 x 2.486852 = 289.2196; the payback
// counts each year's discounted flow plus its principal against 1000 - 200: 363.4938 and 334.7113 after two
// years, 308.6307 in the third, 2 + 101.7949 / 308.6307 = 2.3298 years.
TEST(EcoEndOfRun, FinancingFollowsANewTotal) {
  ThreeYears f;
  f.src.SetHours(viE_Grid, {1000.0});
  f.e.SummerPeakSaleTariff = 0.5;
  f.e.OwnFunds = 600;
  f.e.Subsidies = 200;
  f.e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 200, 5, 0.02));
  const TEcoRunResults r = f.e.EndOfRunUpdate();
  EXPECT_NEAR(r.TotInstCost, 1000, 1e-9);
  EXPECT_NEAR(r.ModuleCost, 1000, 1e-9);
  EXPECT_NEAR(r.TotLoan, 200, 1e-9);
  EXPECT_NEAR(r.OwnFunds, 600, 1e-9);
  EXPECT_NEAR(r.Npv, 289.2196, 1e-3);
  EXPECT_NEAR(r.Payback, 2.3298, 1e-4);
}

}  // namespace
}  // namespace tarvik
