// The yearly financial model: investment totals, operating costs, loans, depreciation, balance, taxes, dividends,
// and the indicators LCOE, NPV, IRR, payback period, ROI and cost of pumped water.
#include <algorithm>
#include <cmath>

#include "project/economics/eco_evaluation.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

// A credit item counts negatively here, while credits among its sub-items are already signed
// inside TInvestmentCost::Total. An item of 1000 and a credit item of 200 give 800.
double TEcoEvaluation::TotalInstallCost() const {
  double s = 0.0;
  for (const auto& c : InvestmentCostList) s += c->CostCredit == incCredit ? -c->Total(false) : c->Total(false);
  return s;
}

double TEcoEvaluation::TotalDepreciable() const {
  double s = 0.0;
  for (const auto& c : InvestmentCostList)
    if (c->CostCredit != incCredit) s += c->Total(true);
  return s;
}

double TEcoEvaluation::TotalResidualValue() const {
  double s = 0.0;
  for (const auto& c : InvestmentCostList) {
    // An item with sub-items contributes only their residual values and its own field is ignored,
    // in line with TInvestmentCost::Total, which also leaves the parent's figures out once
    // sub-items exist.
    if (c->Subcosts.empty()) s += c->ResidualValue;
    for (const auto& sub : c->Subcosts) s += sub->ResidualValue;
  }
  return s;
}

bool TEcoEvaluation::HasDepreciableAssets() const {
  for (const auto& c : InvestmentCostList) {
    if (c->DepreciationType != deNone && c->Total(true) > 0.0) return true;
    for (const auto& sub : c->Subcosts)
      if (sub->DepreciationType != deNone && sub->Total(true) > 0.0) return true;
  }
  return false;
}

// A matching top-level item ends the search at once and takes precedence over a sub-item found
// earlier. Among sub-items the last match is kept, and 0 is returned when nothing matches.
double TEcoEvaluation::InvestmentCostAmount(tInvestmentCostIdent aIdent) const {
  double r = 0.0;
  for (const auto& c : InvestmentCostList) {
    if (c->CostIdent == aIdent) return c->Total(false);
    for (const auto& sub : c->Subcosts)
      if (sub->CostIdent == aIdent) r = sub->Total(false);
  }
  return r;
}

double TEcoEvaluation::TotalLoan() const {
  double s = 0.0;
  for (const auto& l : LoanList) s += l->Amount;
  return s;
}

double TEcoEvaluation::YearlyOperatingCost(int n) const {
  if (n <= 0) return 0.0;
  double B = 0.0;
  for (const auto& c : OperatingCostList) B += c->CostCredit == incCredit ? -c->Total() : c->Total();
  if (InflationRate > 0.0) {
    // Year 1 is at the entered prices and inflation compounds from year 2: 1000 at 2 % gives 1000,
    // 1020, then 1040.40. A zero or negative rate leaves the cost flat.
    for (int y = 2; y <= n; ++y) B += B * InflationRate;
  }
  return B;
}

double TEcoEvaluation::YearlyAvgOperatingCosts() const {
  if (InflationRate > 0.0 && ProjectLife > 0) {
    double s = 0.0;
    for (int n = 1; n <= ProjectLife; ++n) s += YearlyOperatingCost(n);
    return s / ProjectLife;
  }
  return YearlyOperatingCost(1);
}

double TEcoEvaluation::LoanAnnuityAmount(int n) const {
  double s = 0.0;
  for (const auto& l : LoanList) s += l->Annuity(n);
  return s;
}

double TEcoEvaluation::RedemptionAmount(int n) const {
  double s = 0.0;
  for (const auto& l : LoanList) s += l->Redemption(n);
  return s;
}

// Interest is what remains of the payment once the repaid capital is removed, so TLoan::Annuity
// and TLoan::Redemption must keep describing the same schedule.
double TEcoEvaluation::LoanInterestAmount(int n) const {
  return n <= 0 ? 0.0 : LoanAnnuityAmount(n) - RedemptionAmount(n);
}

double TEcoEvaluation::TotalAnnuities() const {
  double s = 0.0;
  for (int n = 1; n <= ProjectLife; ++n) s += LoanAnnuityAmount(n);
  return s;
}

double TEcoEvaluation::YearlyTotalCost(int n) const { return LoanAnnuityAmount(n) + YearlyOperatingCost(n); }

double TEcoEvaluation::YearlyAvgTotalCosts() const {
  return YearlyAvgOperatingCosts() + (ProjectLife > 0 ? TotalAnnuities() / ProjectLife : 0.0);
}

namespace {

// Returns the depreciation of one item for year n alone. The declining method has to replay the
// years from 1, because each year's base is what the earlier years left.
double EcoAllowance(const TInvestmentCost& c, int n) {
  const int D = c.DepreciationDuration;
  if (c.DepreciationType == deNone || D < 1 || n > D || n < 1) return 0.0;
  const double B0 = c.Total(true);
  if (c.DepreciationType == deLinear) return B0 / D;
  if (c.DepreciationType != deReducing) return 0.0;
  // With a base of 1000, 5 years and a coefficient of 2, k is 0.4 and the yearly amounts are 400,
  // 240, 144, 108 and 108, which add up to 1000.
  const double k = c.RedDeprecCoeff / D;
  double B = B0, v = 0.0;
  for (int i = 1; i <= n; ++i) {
    // Straight-line share of the remaining base over the remaining years. The larger of the two
    // amounts is taken, so the schedule switches to linear once that pays more; in the last year
    // the divisor is 1 and the share is all that is left.
    const double a = B / (D - i + 1);
    const double d = B * k;
    v = a > d ? a : d;
    B -= v;
  }
  return v;
}

}  // namespace

double TEcoEvaluation::Depreciation(int n) const {
  if (n <= 0) return 0.0;
  double s = 0.0;
  for (const auto& c : InvestmentCostList) {
    // Each sub-item has its own method and duration, so the allowances are computed one by one and
    // not from the parent's total.
    if (c->Subcosts.empty()) {
      s += EcoAllowance(*c, n);
    } else {
      for (const auto& sub : c->Subcosts) s += EcoAllowance(*sub, n);
    }
  }
  return s;
}

double TEcoEvaluation::YearlyBalance(int n) const {
  // Income exists only for the years covered by the last CalculateIncome call. The check keeps the
  // -1 markers of the other years out of the balance and the index inside the array.
  if (n < 1 || n > NYearsCalcul || n > kEcoMaxYears) return 0.0;
  return AnnualIncomeCalc[static_cast<size_t>(n)] - YearlyTotalCost(n);
}

double TEcoEvaluation::TaxableAmount(int n) const {
  if (n > ProjectLife) return 0.0;
  // The balance has the whole loan payment deducted, but only its interest reduces the taxable
  // amount, so the repaid capital is added back. A balance of 2000 with 1500 repaid and 1000
  // depreciation gives 2500. A loss is cut to 0 and is not carried over to later years.
  return std::max(0.0, YearlyBalance(n) + RedemptionAmount(n) - Depreciation(n));
}

double TEcoEvaluation::ProfitTax(int n) const {
  // Both tax rates apply to the same base, so they are added and not chained.
  return std::max(0.0, TaxableAmount(n) * (ProfitTaxRate + ProfitTax2Rate));
}

double TEcoEvaluation::AfterTaxProfit(int n) const { return YearlyBalance(n) - ProfitTax(n); }

double TEcoEvaluation::Dividend(int n) const { return std::max(0.0, AfterTaxProfit(n) * DividendRate); }

double TEcoEvaluation::TotalDividendPaid() {
  // Slot 0 holds -1 until CalculateIncome has run; that call stores 0 there for year 0, so the
  // test triggers the calculation only when it is needed.
  if (AnnualIncomeCalc[0] == -1.0) CalculateIncome(ProjectLife);
  double s = 0.0;
  for (int n = 1; n <= ProjectLife; ++n) s += Dividend(n);
  return s;
}

double TEcoEvaluation::Discounted(double aValue, int n) const {
  // A rate of -1 stands for no discounting. It must be caught here, since 1 + rate would be 0 and
  // the division below would fail.
  if (DiscountRate == -1.0) return aValue;
  return aValue / std::pow(1.0 + DiscountRate, n);
}

double TEcoEvaluation::LcoeYearlyEnergy() const {
  if (Source == nullptr) return 0.0;
  switch (Source->SystemType()) {
    case stGrid:
      // With an unlimited load the useful energy is already the energy sent to the grid and the
      // excess is 0, so the sum counts nothing twice.
      return UsefulEnergy(uikWh) + ExcessEnergy(uikWh);
    case stDCGrid:
    case stBattery:
      return UsefulEnergy(uikWh);
    default:
      return 0.0;
  }
}

// Discounted costs divided by discounted energy. Own funds enter undiscounted as the outlay of
// year 0, and loans enter through their annuities, so adding the loan amounts as well would count
// them twice. System kinds without a yearly energy end with E at 0 and return 0.
double TEcoEvaluation::Lcoe() const {
  if (Source == nullptr) return 0.0;
  const std::vector<double> losses =
      ProdReductionType == redAging ? Source->PRYearlyLosses() : std::vector<double>{};
  const double e = LcoeYearlyEnergy();
  double C = OwnFunds, E = 0.0;
  for (int n = 1; n <= ProjectLife; ++n) {
    C += Discounted(YearlyOperatingCost(n) + LoanAnnuityAmount(n) + ConnectionTax, n);
    E += Discounted(e * ProductionFactor(n, losses), n);
  }
  return E == 0.0 ? 0.0 : C / E;
}

double TEcoEvaluation::SavingCounted(int n) const {
  if (Source == nullptr || !Source->SelfConsumptionDefined() || n < 0 || n > kEcoMaxYears) return 0.0;
  // -1 marks a year whose saving was not computed: it saves nothing rather than costing one currency unit.
  const double s = AnnualSavingCalc[static_cast<size_t>(n)];
  return s < 0.0 ? 0.0 : s;
}

std::vector<double> TEcoEvaluation::YearlyNetFlows() const {
  // Slot 0 stays 0 because NPVAt subtracts the own funds itself; placing the investment here too
  // would deduct it twice.
  std::vector<double> f(static_cast<size_t>(ProjectLife) + 1, 0.0);
  for (int n = 1; n <= ProjectLife; ++n) f[static_cast<size_t>(n)] = AfterTaxProfit(n) + SavingCounted(n);
  return f;
}

// The discount factor is built up as a running product, which keeps the repeated calls from
// IRRScan cheap. Own funds of 1000 and two flows of 600 at 10 % give 545.45 + 495.87 - 1000 =
// 41.32.
double TEcoEvaluation::NPVAt(double aRate, const std::vector<double>& f) const {
  double s = -OwnFunds, q = 1.0;
  for (size_t n = 1; n < f.size(); ++n) {
    if (aRate != -1.0) q *= 1.0 + aRate;
    s += aRate == -1.0 ? f[n] : f[n] / q;
  }
  return s;
}

double TEcoEvaluation::NPV() const { return NPVAt(DiscountRate, YearlyNetFlows()); }

// Returns the rate in percent, to the first step of 0.01 point at which the net value reaches or
// crosses zero. Own funds of 1000 and two flows of 600 give 13.07. If several rates qualify, the
// one nearest 0 in the scanned direction is returned.
double TEcoEvaluation::IRRScan(int* bBeyond) const {
  // The yearly flows do not depend on the rate: they are computed once and only the discounting is repeated.
  const std::vector<double> f = YearlyNetFlows();
  constexpr double kStep = 0.0001;
  if (bBeyond != nullptr) *bBeyond = 0;
  // The scan starts at 0 and goes the way the undiscounted flows point, whatever the stored rate: a project that
  // loses at that rate but gains undiscounted has its rate between the two.
  const double npvAt0 = NPVAt(0.0, f);
  if (npvAt0 > 0.0) {
    for (int i = 1; i <= 20000; ++i) {
      const double r = i * kStep;
      if (NPVAt(r, f) <= 0.0) return r * 100.0;
    }
    // Still gaining at 200 %: a return above the scanned range, not none.
    if (bBeyond != nullptr) *bBeyond = 1;
  } else if (npvAt0 < 0.0) {
    // Below a rate of -100 % the discount factor (1 + r)^n changes sign from year to year and means nothing:
    // the scan stops just above it.
    for (int i = 1; i < 10000; ++i) {
      const double r = -i * kStep;
      if (NPVAt(r, f) >= 0.0) return r * 100.0;
    }
    // A loss no rate turns into a gain: there is no rate of return.
    if (bBeyond != nullptr) *bBeyond = -1;
  }
  // Reached with undiscounted flows that balance exactly, where 0 is the true rate, and also when
  // the scan found nothing; only bBeyond tells these cases apart.
  return 0.0;
}

double TEcoEvaluation::IRR() const { return IRRScan(nullptr); }

int TEcoEvaluation::IRRBeyondRange() const {
  int beyond = 0;
  (void)IRRScan(&beyond);
  return beyond;
}

std::string TEcoEvaluation::IRRText(int aDecimals) const {
  int beyond = 0;
  const double irr = IRRScan(&beyond);
  if (beyond > 0) return "> " + ReStr(200.0, 0, aDecimals);
  if (beyond < 0) return T("NoReturnRate");
  return ReStr(irr, 0, aDecimals);
}

std::string TEcoEvaluation::WaterCostText(tUnitIdent aUnit) const {
  // A few hundredths a cubic metre are common: two decimals would show 0.0375 as 0.04.
  return ReStrSignif(WaterCost(aUnit), 0, 3, 6);
}

double TEcoEvaluation::PaybackPeriod() {
  if (AnnualIncomeCalc[0] == -1.0) CalculateIncome(ProjectLife);
  // The target is the full installation cost less subsidies, including the part paid by loans;
  // that is why the repaid capital is added back to each year's flow. This local T hides the text
  // function T within the method.
  const double T = TotalInstallCost() - Subsidies;
  double cum = 0.0;
  for (int n = 1; n <= ProjectLife; ++n) {
    const double F = Discounted(AfterTaxProfit(n) + SavingCounted(n), n) + RedemptionAmount(n);
    // The year in which the target is met is interpolated: a target of 1000 with 400 a year gives
    // 2 + 200 / 400 = 2.5 years. A flow of 0 or less can meet the target only in year 1, when the
    // target is itself 0 or less, and then 0 is returned without dividing by F.
    if (cum + F >= T) return F > 0.0 ? (n - 1) + (T - cum) / F : n - 1;
    cum += F;
  }
  // Not recovered within the project life; callers must treat -1 as a marker and not as a
  // duration.
  return -1.0;
}

double TEcoEvaluation::ROI() const {
  const double N = TotalInstallCost() - Subsidies;
  const double npv = NPV();
  if (N != 0.0) return npv / N * 100.0;
  // With no net investment the ratio is undefined, so a gain is shown as 100 % and anything else
  // as 0.
  return npv > 0.0 ? 100.0 : 0.0;
}

// Same cost side as Lcoe, divided by the discounted volume. The volume is the same every year, as
// no production ageing is applied to water.
double TEcoEvaluation::WaterCost(tUnitIdent aUnit) const {
  if (Source == nullptr || Source->SystemType() != stPumping) return 0.0;
  // The connection charge is yearly: it is counted for the operating years only, not for the investment year.
  double C = OwnFunds;
  for (int n = 1; n <= ProjectLife; ++n)
    C += Discounted(YearlyOperatingCost(n) + LoanAnnuityAmount(n) + ConnectionTax, n);
  const double V = VolumePumped(aUnit);
  double W = 0.0;
  for (int n = 1; n <= ProjectLife; ++n) W += Discounted(V, n);
  return std::fabs(W) > 1e-9 ? C / W : 0.0;
}

// Reads the stored yearly incomes without computing them, so CalculateIncome must have run first.
// Row 0 holds the investment, and each later row adds its flow to the running total of the row
// before.
std::vector<TEcoYearRow> TEcoEvaluation::CashFlowTable() const {
  const std::vector<double> losses =
      Source != nullptr && ProdReductionType == redAging ? Source->PRYearlyLosses() : std::vector<double>{};
  const double e = LcoeYearlyEnergy();
  const double water = VolumePumped(uim3);
  std::vector<TEcoYearRow> rows;
  TEcoYearRow r0;
  r0.CashFlow = r0.Cumulative = -OwnFunds;
  rows.push_back(r0);
  for (int n = 1; n <= ProjectLife; ++n) {
    TEcoYearRow r;
    r.Year = n;
    r.Energy = e * ProductionFactor(n, losses);
    r.Water = water;
    const double sale = n <= NYearsCalcul && AnnualIncomeCalc[static_cast<size_t>(n)] > 0.0
                            ? AnnualIncomeCalc[static_cast<size_t>(n)]
                            : 0.0;
    r.Income = sale + SavingCounted(n);
    r.Costs = YearlyOperatingCost(n) + ProfitTax(n) + Dividend(n);
    r.Loan = LoanAnnuityAmount(n);
    r.CashFlow = r.Income - r.Costs - r.Loan;
    r.Cumulative = rows.back().Cumulative + r.CashFlow;
    rows.push_back(r);
  }
  return rows;
}

// Returns true when the financing was changed. Differences of up to one currency unit count as
// equal, so rounding does not trigger an update.
bool TEcoEvaluation::FinancingFollowsInstallCost(double aOldTotal, bool aReplaceUnmatched) {
  const double newTotal = TotalInstallCost();
  if (!(std::fabs(newTotal - aOldTotal) > 1.0)) return false;
  if (std::fabs(TotalFinancing() - aOldTotal) <= 1.0 && aOldTotal > 0.0 && newTotal > 0.0) {
    // Financing that covered the old total keeps its proportions: from 10000 to 12000, own funds
    // of 4000, subsidies of 1000 and a loan of 5000 become 4800, 1200 and 6000.
    const double k = newTotal / aOldTotal;
    OwnFunds *= k;
    Subsidies *= k;
    for (auto& l : LoanList) l->Amount *= k;
    return true;
  }
  // Financing that did not match the old total is left alone unless the caller asks for
  // replacement; then everything is charged to own funds and the loans are dropped.
  if (!aReplaceUnmatched) return false;
  OwnFunds = newTotal > 0.0 ? newTotal : 0.0;
  Subsidies = 0.0;
  LoanList.clear();
  return true;
}

void TEcoEvaluation::UpdateResults() {
  UpdateReplacementProvisions();
  CalculateIncome(ProjectLife);
}

TEcoRunResults TEcoEvaluation::EndOfRunUpdate() {
  // Must be read before the lists are rebuilt, since the financing is compared with the cost it
  // was set up for.
  const double oldTotal = TotalInstallCost();
  // The cost lists follow the variant's components (quantities, the price list, provisions) before the income.
  UpdateInvestmentCostList();
  UpdateOperatingCostList();
  const double newTotal = TotalInstallCost();
  // Comes before the indicators because own funds, subsidies and loan payments all feed into them.
  FinancingFollowsInstallCost(oldTotal, true);
  UpdateResults();
  TEcoRunResults r;
  r.TotInstCost = newTotal;
  r.ModuleCost = InvestmentCostAmount(invPVModule);
  r.InverterCost = InvestmentCostAmount(invInverter);
  r.BatteryCost = InvestmentCostAmount(invBattery);
  r.OwnFunds = OwnFunds;
  r.TotLoan = TotalLoan();
  r.AvgOpCost = YearlyAvgOperatingCosts();
  r.Lcoe = Lcoe();
  r.Npv = NPV();
  r.Irr = IRR();
  r.Payback = PaybackPeriod();
  r.Roi = ROI();
  return r;
}

}  // namespace tarvik
