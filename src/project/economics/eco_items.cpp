// Investment and operating cost items and loans: totals, copies and comparisons.
#include <algorithm>
#include <cmath>

#include "project/economics/eco_evaluation.h"
#include "util/core/texts.h"
#include "util/math/statistics.h"

namespace tarvik {

// Depreciation runs over the project life by default. Without an evaluation the duration is 0, for
// which no depreciation is computed.
TInvestmentCost::TInvestmentCost(const TEcoEvaluation* aEcoEvaluation, tInvestmentCostIdent aIdent,
                                 tDepreciationTypeIdent aDepreciationType, bool aComponent, std::string aName)
    : EcoEvaluation(aEcoEvaluation),
      CostIdent(aIdent),
      DepreciationType(aDepreciationType),
      DepreciationDuration(aEcoEvaluation != nullptr ? aEcoEvaluation->ProjectLife : 0),
      Name(std::move(aName)),
      IsComponent(aComponent) {}

double TInvestmentCost::OwnValue() const {
  // The rate is in percent: 5 on a base of 20000 gives 1000. Unit price and quantity play no part
  // in that case.
  return ValueType == valPercentage ? PercentageRate * PercentageBase / 100.0 : UnitPrice * Quantity;
}

std::string TInvestmentCost::DepreciationTypeString() const {
  switch (DepreciationType) {
    case deLinear: return T("DeprecLinear", toCapital);
    case deReducing: return T("DeprecDeclining", toCapital);
    default: return {};
  }
}

// Sub-items, when present, replace the item's own price entirely. The item's own credit flag is
// not applied here, so callers that sum items must set the sign themselves.
double TInvestmentCost::Total(bool aDepreciableOnly) const {
  if (!Subcosts.empty()) {
    // The depreciable base is the sum of the sub-items' bases less their residual values, limited below by 0
    // once at the end: a running limit would make the base depend on the order of the sub-items.
    double sum = 0.0;
    for (const auto& s : Subcosts) {
      if (aDepreciableOnly && s->DepreciationType == deNone) continue;
      const double v = s->OwnValue();
      sum += s->CostCredit == incCredit ? -v : v;
      // With sub-items of 1000 less 100 residual and 500 less 600 residual the base is 900 - 100 =
      // 800; limiting each one separately would give 900.
      if (aDepreciableOnly) sum -= s->ResidualValue;
    }
    return aDepreciableOnly ? std::max(0.0, sum) : sum;
  }
  if (aDepreciableOnly && DepreciationType == deNone) return 0.0;
  const double v = OwnValue();
  return aDepreciableOnly ? std::max(0.0, v - ResidualValue) : v;
}

// Deep copy of the values and sub-items. EcoEvaluation is deliberately not copied: the item stays
// attached to its own evaluation, so items can be copied from one evaluation to another.
void TInvestmentCost::CopyInst(const TInvestmentCost* aSource) {
  if (aSource == nullptr) return;
  CostIdent = aSource->CostIdent;
  Name = aSource->Name;
  IsComponent = aSource->IsComponent;
  ResidualValue = aSource->ResidualValue;
  DepreciationType = aSource->DepreciationType;
  DepreciationDuration = aSource->DepreciationDuration;
  RedDeprecCoeff = aSource->RedDeprecCoeff;
  SubFieldNb = aSource->SubFieldNb;
  Quantity = aSource->Quantity;
  UnitPrice = aSource->UnitPrice;
  CostCredit = aSource->CostCredit;
  ValueType = aSource->ValueType;
  PercentageRate = aSource->PercentageRate;
  PercentageBase = aSource->PercentageBase;
  Subcosts.clear();
  for (const auto& s : aSource->Subcosts) {
    // The new sub-item is tied to this item's evaluation and not to the source's. The other
    // constructor values are only provisional, since CopyInst overwrites them on the next line.
    auto c = std::make_unique<TInvestmentCost>(EcoEvaluation, s->CostIdent, s->DepreciationType, false, "");
    c->CopyInst(s.get());
    Subcosts.push_back(std::move(c));
  }
}

namespace {

// Sub-item rule shared by both item kinds: the counts, then position by position.
template <class T>
bool EcoSubItemsDiffer(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& ref) {
  if (a.size() != ref.size()) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (!ref[i] || a[i]->IsEqual(ref[i].get()) != 0) return true;
  return false;
}

}  // namespace

// Returns 0 when equal, otherwise a mask with one bit for each differing group; bit 0 is used only
// for a null argument. A different name and quantity give 8 + 64 = 72. A field added to the class
// has to be handled both here and in CopyInst, or changes to it go unnoticed or get lost.
uint32_t TInvestmentCost::IsEqual(const TInvestmentCost* r) const {
  if (r == nullptr) return 1u;
  uint32_t b = 0;
  auto bit = [&b](int n, bool differs) {
    if (differs) b |= 1u << n;
  };
  bit(1, CostIdent != r->CostIdent);
  // The four depreciation settings share one bit, so the mask shows that the depreciation differs
  // but not which setting.
  bit(2, DepreciationType != r->DepreciationType || ResidualValue != r->ResidualValue ||
             DepreciationDuration != r->DepreciationDuration || RedDeprecCoeff != r->RedDeprecCoeff);
  bit(3, Name != r->Name);
  bit(4, IsComponent != r->IsComponent);
  bit(5, SubFieldNb != r->SubFieldNb);
  bit(6, Quantity != r->Quantity);
  bit(7, UnitPrice != r->UnitPrice);
  bit(8, CostCredit != r->CostCredit);
  bit(9, ValueType != r->ValueType);
  bit(10, PercentageRate != r->PercentageRate);
  bit(11, PercentageBase != r->PercentageBase);
  bit(12, EcoSubItemsDiffer(Subcosts, r->Subcosts));
  return b;
}

TOperatingCost::TOperatingCost(const TEcoEvaluation* aEcoEvaluation, tOperatingCostIdent aIdent, std::string aName)
    : EcoEvaluation(aEcoEvaluation), CostIdent(aIdent), Name(std::move(aName)) {}

// The prices of the sub-items are read directly, so only one level of nesting counts. As with
// investments, the item's own credit flag is left to the caller, here YearlyOperatingCost.
double TOperatingCost::Total() const {
  if (Subcosts.empty()) return Price;
  double sum = 0.0;
  for (const auto& s : Subcosts) sum += s->CostCredit == incCredit ? -s->Price : s->Price;
  return sum;
}

void TOperatingCost::CopyInst(const TOperatingCost* aSource) {
  if (aSource == nullptr) return;
  CostIdent = aSource->CostIdent;
  Name = aSource->Name;
  Price = aSource->Price;
  CostCredit = aSource->CostCredit;
  Subcosts.clear();
  for (const auto& s : aSource->Subcosts) {
    auto c = std::make_unique<TOperatingCost>(EcoEvaluation, s->CostIdent, "");
    c->CopyInst(s.get());
    Subcosts.push_back(std::move(c));
  }
}

// The bit numbers are specific to this class: the price is bit 3 here, while bit 3 is the name in
// TInvestmentCost::IsEqual. Masks of the two kinds must not be compared.
uint32_t TOperatingCost::IsEqual(const TOperatingCost* r) const {
  if (r == nullptr) return 1u;
  uint32_t b = 0;
  if (CostIdent != r->CostIdent) b |= 1u << 1;
  if (Name != r->Name) b |= 1u << 2;
  if (Price != r->Price) b |= 1u << 3;
  if (CostCredit != r->CostCredit) b |= 1u << 4;
  if (EcoSubItemsDiffer(Subcosts, r->Subcosts)) b |= 1u << 5;
  return b;
}

void TLoan::CopyInst(const TLoan* aSource) {
  if (aSource == nullptr) return;
  LoanType = aSource->LoanType;
  Amount = aSource->Amount;
  Duration = aSource->Duration;
  Rate = aSource->Rate;
}

std::string TLoan::Description() const {
  switch (LoanType) {
    case ltFixedAnnuity: return T("FixedAnnuityLoan", toCapital);
    case ltFixedAmortization: return T("FixedAmortizationLoan", toCapital);
    case ltInFine: return T("InFineLoan", toCapital);
    default: return {};
  }
}

uint32_t TLoan::IsEqual(const TLoan* r) const {
  if (r == nullptr) return 1u;
  uint32_t b = 0;
  if (LoanType != r->LoanType) b |= 1u << 1;
  if (Amount != r->Amount) b |= 1u << 2;
  if (Duration != r->Duration) b |= 1u << 3;
  if (Rate != r->Rate) b |= 1u << 4;
  return b;
}

// Total payment of year n, counted from 1 to Duration; outside that range nothing is due.
double TLoan::Annuity(int n) const {
  // A loan without a duration pays nothing, as it repays nothing (its share A / D would divide by zero).
  if (n <= 0 || n > Duration || Duration < 1) return 0.0;
  const double A = Amount, D = Duration, r = Rate;
  switch (LoanType) {
    case ltFixedAnnuity:
      // Rate is a fraction while the factor is asked for in percent, hence the 100. The duration
      // is capped at 32767 before the cast, as a larger value would not fit in 16 bits.
      return A * AnnuityFactor(100.0 * r, static_cast<int16_t>(std::min(Duration, 32767)));
    case ltFixedAmortization:
      // Equal capital shares plus interest on the capital still owed at the start of the year:
      // 10000 over 5 years at 4 % costs 2400 in year 1 and 2080 in year 5.
      return (A / D) * (1.0 + (D - n + 1) * r);
    case ltInFine:
      // Interest alone is paid until the last year, when the whole capital is added: 10000 at 4 %
      // costs 400 a year and 10400 in the last.
      return A * r + (n == Duration ? A : 0.0);
    default:
      return 0.0;
  }
}

// Capital part of the payment of year n. It uses the same year limits as Annuity, so the interest
// derived from the difference of the two is 0 outside the loan's duration.
double TLoan::Redemption(int n) const {
  if (n <= 0 || n > Duration || Duration < 1) return 0.0;
  const double A = Amount, D = Duration, r = Rate;
  switch (LoanType) {
    case ltFixedAnnuity: {
      if (r == 0.0) return A / D;
      const double q = 1.0 + r, den = std::pow(q, D) - 1.0;
      // A rate too small to change 1 + r in floating point also makes the denominator 0; equal
      // shares are the limit value for such a rate.
      if (den == 0.0) return A / D;
      // Capital repaid after n years less that repaid after n - 1 years. For 1000 over 2 years at
      // 10 % this gives 476.19 and then 523.81, which add up to the loan.
      return A * (std::pow(q, n) - 1.0) / den - A * (std::pow(q, n - 1) - 1.0) / den;
    }
    case ltFixedAmortization:
      return A / D;
    case ltInFine:
      return n == Duration ? A : 0.0;
    default:
      return 0.0;
  }
}

void TEcoEvaluation::ChangeCurrency(const std::string& aCurrencyCode, double f) {
  Currency = aCurrencyCode;
  // The currency code is already changed at this point; only the conversion of amounts is skipped
  // when the factor is 1, infinite or not a number.
  if (f == 1.0 || !std::isfinite(f)) return;
  // Lists the evaluation's own money amounts. Rates, ratios and durations carry no currency and
  // must stay out, while a new price or amount member has to be added or it would keep its old
  // value.
  for (double* x : {&OwnFunds, &Subsidies, &FuelPricePerLiter, &SummerPeakSaleTariff, &SummerOffPeakSaleTariff,
                    &WinterPeakSaleTariff, &WinterOffPeakSaleTariff, &SummerPeakConsumptionTariff,
                    &SummerOffPeakConsumptionTariff, &WinterPeakConsumptionTariff, &WinterOffPeakConsumptionTariff,
                    &ConnectionTax})
    *x *= f;
  for (auto& l : LoanList) l->Amount *= f;
  // The residual value is an amount of the item's currency like its price.
  auto investment = [f](TInvestmentCost& c) {
    // Quantity and PercentageRate are left alone, so that either way of valuing the item is scaled
    // exactly once: 5 % of 20000 at a factor of 2 becomes 5 % of 40000, or 2000.
    c.UnitPrice *= f;
    c.PercentageBase *= f;
    c.ResidualValue *= f;
  };
  for (auto& c : InvestmentCostList) {
    investment(*c);
    for (auto& s : c->Subcosts) investment(*s);
  }
  for (auto& c : OperatingCostList) {
    c->Price *= f;
    for (auto& s : c->Subcosts) s->Price *= f;
  }
  ScaleTariffSeries(f);
}

}  // namespace tarvik
