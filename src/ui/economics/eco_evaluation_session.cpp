/*
 * Keeps the working state of an economic evaluation apart from any window: Open builds working
 * objects from the variant's stored blocks, Recompute brings the figures up to date after an edit,
 * and Commit writes back what differs from the copies taken at opening. The free functions settle
 * the tariff options, turn cost figures into cell texts and back, and edit the cost lists in
 * place. They do not refresh the results, so a caller that changes the evaluation through them
 * follows with Recompute. Recompute, CostDisplay and Energies use the evaluation without a null
 * test and need a successful Open first.
 */
#include "ui/economics/eco_evaluation_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "project/array/main_array.h"
#include "project/economics/eco_report.h"
#include "project/needs/user_needs.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

// The sender's rule comes first and the fallback to fixed last, so the fallback judges the options
// as the rule left them. Choosing a variable sale sets the peak hours before the test, which keeps
// the type variable; unticking the last option leaves none and turns it fixed. The price types are
// never set to variable here: the caller does that.
void ApplyTariffOptionRules(TEcoEvaluation& bEco, tTariffSender aSender) {
  switch (aSender) {
    case tTariffSender::SaleCsv:
      if (bEco.SellingPriceCsv) bEco.SellingPriceHourlyPeak = bEco.SellingPriceSeasonal = false;
      break;
    case tTariffSender::SaleHourlyOrSeasonal:
      if (bEco.SellingPriceHourlyPeak || bEco.SellingPriceSeasonal) bEco.SellingPriceCsv = false;
      break;
    case tTariffSender::SaleFixed:
      bEco.SellingPriceHourlyPeak = bEco.SellingPriceSeasonal = bEco.SellingPriceCsv = false;
      break;
    case tTariffSender::SaleVariable:
      bEco.SellingPriceHourlyPeak = true;
      break;
    case tTariffSender::ConsCsv:
      if (bEco.ConsumptionPriceCsv) bEco.ConsumptionPriceHourlyPeak = bEco.ConsumptionPriceSeasonal = false;
      break;
    case tTariffSender::ConsHourlyOrSeasonal:
      if (bEco.ConsumptionPriceHourlyPeak || bEco.ConsumptionPriceSeasonal) bEco.ConsumptionPriceCsv = false;
      break;
    case tTariffSender::ConsFixed:
      bEco.ConsumptionPriceHourlyPeak = bEco.ConsumptionPriceSeasonal = bEco.ConsumptionPriceCsv = false;
      break;
    case tTariffSender::ConsVariable:
      bEco.ConsumptionPriceHourlyPeak = true;
      break;
    case tTariffSender::None:
      break;
  }
  // Runs for every sender, None included, and for the sale and the consumption separately.
  if (bEco.SellingPriceType == taVariable && !bEco.SellingPriceHourlyPeak && !bEco.SellingPriceSeasonal &&
      !bEco.SellingPriceCsv)
    bEco.SellingPriceType = taFixed;
  if (bEco.ConsumptionPriceType == taVariable && !bEco.ConsumptionPriceHourlyPeak &&
      !bEco.ConsumptionPriceSeasonal && !bEco.ConsumptionPriceCsv)
    bEco.ConsumptionPriceType = taFixed;
}

// A text that is not a number is refused, not stripped down to its digits: "1e3" read as 13 or "12 EUR" read as a
// price of 12 in another currency would be a wrong amount stored without a word. Blanks and apostrophes are
// thousands groups; a comma is one too when a point is in the text or is the thousands character, else the decimal
// point of a French-style entry.
std::optional<double> ParseCostCell(std::string_view aText) {
  // The whole text is searched before any comma is judged. "1,234.50" has a point, so its comma is
  // dropped and 1234.5 results; "12,5" becomes 12.5 unless the thousands character is a comma, in
  // which case it reads as 125.
  const bool hasPoint = aText.find('.') != std::string_view::npos;
  const bool commaDecimal = !hasPoint && ThreadGlobalVars().ThousandCar != ',';
  std::string s;
  for (const char c : aText) {
    if (c == ' ' || c == '\'' || c == '\t') continue;  // thousands groups
    if (c == ',') {
      // Each comma becomes a point here, so "1,234,5" turns into "1.234.5", which strtod leaves
      // unfinished and the test below refuses.
      if (commaDecimal) s += '.';
      continue;
    }
    s += c;
  }
  // Also reached by a text made only of separators, such as a few blanks.
  if (s.empty()) return 0.0;
  // Only a number: a sign, digits, one point, an exponent; strtod must take the whole text.
  for (const char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  // The character filter above is needed because strtod alone would accept "inf", "nan" and
  // hexadecimal such as "0x1F".
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Three refusals: nothing read ("e"), something left over ("12e" or "5-3"), and a value too
  // large for a double ("1e999" gives infinity).
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return std::fabs(v);
}

// The display and the reading of a cell must both take their decoration from here with the same
// arguments, or ParseInvestmentCell will not recognise the text it is given back.
TCostCellDecoration InvestmentCellDecoration(const TInvestmentCost& aItem, bool aUnitPriceColumn,
                                             const std::string& aUnit, bool aUniversalBattery) {
  TCostCellDecoration d;
  if (aItem.ValueType == valAmount && aUniversalBattery &&
      (aItem.CostIdent == invBattery || aItem.CostIdent == invBatteryInstall)) {
    const std::string kWh = TUnits::UName(uikWh);
    d.Suffix = aUnitPriceColumn ? " " + aUnit + "/" + kWh : " " + kWh;
  } else if (aItem.ValueType == valPercentage && aUnitPriceColumn) {
    // The translated text places the figure at "{1}", and the 3 skipped below is the length of
    // that mark. A text such as "of {1} net" gives the prefix "of " and the suffix " net"; without
    // the mark the whole text goes in front.
    const std::string of = T("OfXX");
    const size_t at = of.find("{1}");
    d.Prefix = at == std::string::npos ? of + " " : of.substr(0, at);
    if (at != std::string::npos) d.Suffix = of.substr(at + 3);
  }
  return d;
}

// Only the money figure is scaled by aMult; the quantity and the percentage stay as stored. An
// item that is neither an amount nor a percentage gets two empty texts.
TInvestmentCellTexts InvestmentCellTexts(const TInvestmentCost& aItem, double aMult, const std::string& aUnit,
                                         bool aUniversalBattery) {
  TInvestmentCellTexts t;
  const TCostCellDecoration q = InvestmentCellDecoration(aItem, false, aUnit, aUniversalBattery);
  const TCostCellDecoration u = InvestmentCellDecoration(aItem, true, aUnit, aUniversalBattery);
  if (aItem.ValueType == valAmount) {
    t.Quantity = q.Prefix + ReStr(aItem.Quantity, 0, 2) + q.Suffix;
    t.UnitPrice = u.Prefix + ReStrN(aItem.UnitPrice * aMult, 2) + u.Suffix;
  } else if (aItem.ValueType == valPercentage) {
    t.Quantity = q.Prefix + PercentStr(aItem.PercentageRate, 0, 2) + q.Suffix;
    t.UnitPrice = u.Prefix + ReStrN(aItem.PercentageBase * aMult, 2) + u.Suffix;
  }
  return t;
}

// Answers the figure in the unit shown: the display factor applied by InvestmentCellTexts is not
// undone here, so the caller has to divide by it before storing a unit price.
std::optional<double> ParseInvestmentCell(std::string_view aText, const TCostCellDecoration& aDecoration) {
  const auto trim = [](std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  };
  std::string_view v = trim(aText);
  // The decoration is compared without its outer blanks, so a suffix " kWh" is found in "12 kWh"
  // and in "12kWh" alike. A half-deleted decoration is not matched and its letters make
  // ParseCostCell refuse the text.
  const std::string_view prefix = trim(aDecoration.Prefix), suffix = trim(aDecoration.Suffix);
  if (!prefix.empty() && v.starts_with(prefix)) v.remove_prefix(prefix.size());
  if (!suffix.empty() && v.ends_with(suffix)) v.remove_suffix(suffix.size());
  // A percentage may keep the sign it is shown with.
  v = trim(v);
  // One sign at most is taken from each end. The blank left by "12.5 %" needs no further trim,
  // since ParseCostCell skips blanks.
  if (!v.empty() && v.back() == '%') v.remove_suffix(1);
  if (!v.empty() && v.front() == '%') v.remove_prefix(1);
  return ParseCostCell(v);
}

std::vector<TFinIncomeSlice> FinancingSlices(const TEcoEvaluation& aEco) {
  std::vector<TFinIncomeSlice> slices;
  if (aEco.OwnFunds > 0.0) slices.push_back({aEco.OwnFunds, T("OwnFunds", toCapital), 8388608});
  if (aEco.Subsidies > 0.0) slices.push_back({aEco.Subsidies, T("Subsidies", toCapital), 32768});
  static constexpr TPlotColor kLoanColours[] = {16711808, 8421504, 36095};
  const size_t loans = aEco.LoanList.size();
  // The number is added only when there are several loans, and the colours repeat from the fourth
  // one on.
  for (size_t i = 0; i < loans; ++i)
    slices.push_back({aEco.LoanList[i]->Amount,
                      T("Loan", toCapital) + (loans > 1 ? " " + std::to_string(i + 1) : std::string()),
                      kLoanColours[i % 3]});
  // Missing funds are tested on amounts rounded to whole units, excess funds on the exact ones. A
  // financing of 999.6 for a cost of 1000.4 gives no slice, as both round to 1000, while 1000.2
  // for a cost of 1000 gives an excess of 0.2.
  const double install = aEco.TotalInstallCost();
  const double financing = aEco.TotalFinancing();
  if (std::round(financing) < std::round(install))
    slices.push_back({install - financing, T("MissingFunds", toCapital), 255});
  else if (financing > install)
    slices.push_back({financing - install, T("ExcessFunds", toCapital), 255});
  return slices;
}

// The limit is tested before rounding, so 999999.999 is still written with 2 decimals.
std::string EcoAmountText(double aValue) { return ReStrN(aValue, std::fabs(aValue) < 1e6 ? 2 : 0); }

int EcoResultsScrollMax(int aProjectLife, int aHeight) {
  const int shown = static_cast<int>(std::trunc(std::max(aHeight, 0) / 17.2));
  return std::max(aProjectLife + 4 - shown, 0);
}

// For an array of 5000 W shown per Wp, Mult is 0.0002, so a cost of 6000 is displayed as 1.2.
TCostDisplay CostDisplayOf(tPriceKind aKind, const std::string& aCurrency, double aPNomW, double aAreaM2) {
  TCostDisplay d;
  d.Unit = aCurrency;
  if (aKind == pkByWp && aPNomW > 0.0) {
    d.Mult = 1.0 / aPNomW;
    d.Unit += "/" + TUnits::UName(uiWp);
    d.PerUnit = true;
  } else if (aKind == pkBySqm && aAreaM2 > 0.0) {
    d.Mult = 1.0 / aAreaM2;
    d.Unit += "/" + TUnits::UName(uim2);
    d.PerUnit = true;
  }
  return d;
}

// The used energy alone chooses the unit and the excess follows it, so that both figures share one
// unit: with 12000 kWh used, an excess of 400 kWh is given as 0.4 MWh.
TEnergySummary EnergySummaryOf(double aUsedkWh, double aExcesskWh) {
  TEnergySummary s;
  s.MWh = aUsedkWh >= 10000.0;
  const double div = s.MWh ? 1000.0 : 1.0;
  // Three significant digits at most one decimal: the summary's short figure (the report keeps its own four).
  s.Used = ReStrSignif(aUsedkWh / div, 0, 3, 1);
  s.Excess = ReStrSignif(aExcesskWh / div, 0, 3, 1);
  return s;
}

namespace {

// Erasing an item destroys its sub-items with it, so they are neither visited nor counted: a
// parent and its child both selected count as 1. The addresses of removed items in aItems dangle
// afterwards and must not be dereferenced.
template <class T>
int RemoveFrom(std::vector<std::unique_ptr<T>>& bList, const TCostItemSet& aItems) {
  int n = 0;
  for (auto it = bList.begin(); it != bList.end();) {
    if (aItems.contains(it->get())) {
      n += 1;
      it = bList.erase(it);
    } else {
      n += RemoveFrom((*it)->Subcosts, aItems);
      ++it;
    }
  }
  return n;
}

// The walk starts at the edge moved towards, so that a selected block keeps its order. Moving B
// and C up in A, B, C gives B, A, C and then B, C, A. With A and B selected nothing moves, because
// a selected neighbour is never passed.
template <class T>
void MoveIn(std::vector<std::unique_ptr<T>>& bList, const TCostItemSet& aItems, bool aUp) {
  const auto sel = [&](size_t i) { return aItems.contains(bList[i].get()); };
  if (aUp) {
    for (size_t i = 1; i < bList.size(); ++i)
      if (sel(i) && !sel(i - 1)) std::swap(bList[i], bList[i - 1]);
  } else {
    // The test comes before the decrement: i runs from the last index down to 1, and an empty or
    // one-item list is skipped.
    for (size_t i = bList.size(); i-- > 1;)
      if (sel(i - 1) && !sel(i)) std::swap(bList[i], bList[i - 1]);
  }
  // Only the owning pointers are swapped, so the items keep their addresses and aItems remains
  // valid for the sub-levels and for a next move.
  for (auto& item : bList) MoveIn(item->Subcosts, aItems, aUp);
}

}  // namespace

// Only the chosen list is searched; an address belonging to the other one is ignored.
int RemoveCostItems(TEcoEvaluation& bEco, bool aInvestment, const TCostItemSet& aItems) {
  return aInvestment ? RemoveFrom(bEco.InvestmentCostList, aItems) : RemoveFrom(bEco.OperatingCostList, aItems);
}

void MoveCostItems(TEcoEvaluation& bEco, bool aInvestment, const TCostItemSet& aItems, bool aUp) {
  if (aInvestment)
    MoveIn(bEco.InvestmentCostList, aItems, aUp);
  else
    MoveIn(bEco.OperatingCostList, aItems, aUp);
}

namespace {

// Searches depth first: an item's sub-items come before the next item of its level. The list keeps
// ownership of the result; null means no match.
TOperatingCost* FirstOperating(std::vector<std::unique_ptr<TOperatingCost>>& bList, tOperatingCostIdent aIdent) {
  for (auto& item : bList) {
    if (item->CostIdent == aIdent) return item.get();
    if (TOperatingCost* sub = FirstOperating(item->Subcosts, aIdent)) return sub;
  }
  return nullptr;
}

}  // namespace

double TakeComponentPrice(TEcoEvaluation& bEco, tInvestmentCostIdent aIdent, int aSubField) {
  // Modules and inverters are looked up by sub-array; other kinds use number 1, whatever row was
  // clicked.
  const bool perSubArray = aIdent == invPVModule || aIdent == invInverter;
  const double price = bEco.ComponentPrice(aIdent, perSubArray ? aSubField : 1);
  // Written as a negated test so that a NaN is turned away as well.
  if (!(price > 0.0)) return 0.0;
  bEco.SetComponentPrice(aIdent, price, aSubField);
  // Sub-arrays are numbered from 1, and the clicked one is skipped as already written. Without a
  // source only the clicked number gets the price.
  if (aIdent == invInverter && bEco.Source != nullptr)
    for (int n = 1; n <= bEco.Source->NSubArrays(); ++n)
      if (n != aSubField && bEco.Source->SameInverter(aSubField, n)) bEco.SetComponentPrice(invInverter, price, n);
  return price;
}

// One item only: giving the amount also to a sub-item of each top-level item met before the first matching one would
// count the same yearly cost once per item in the operating total.
bool WriteOperatingAmount(TEcoEvaluation& bEco, tOperatingCostIdent aIdent, double aAmount) {
  TOperatingCost* item = FirstOperating(bEco.OperatingCostList, aIdent);
  if (item == nullptr) return false;
  item->Price = aAmount;
  return true;
}

TEcoEvaluationSession::TEcoEvaluationSession() = default;
// Members are destroyed in reverse order of declaration, so the evaluations go before fSource,
// whose raw pointer they were built with. Keep fSource declared ahead of them.
TEcoEvaluationSession::~TEcoEvaluationSession() = default;

tErrorRec TEcoEvaluationSession::Open(TVCalcul& bVariant) {
  // Cleared first and set again only near the end, so IsOpen answers false after any early return.
  // The new objects stay in locals until both blocks have been read.
  fVariant = nullptr;
  auto source = std::make_unique<TEcoVariantSource>(&bVariant);
  auto eco = std::make_unique<TEcoEvaluation>(source.get());
  if (!bVariant.EcoEvaluation.IsEmpty()) {
    const tErrorRec rec = eco->FromBlock(bVariant.EcoEvaluation, bVariant.GetVersion());
    if (rec.HasFatalError()) return rec;
  }
  (void)TCarbonBalance::ReadDefinitions(RuntimeEnv().DataROPath);
  // Built after the definitions are read; a failure of that reading is ignored and does not stop
  // the opening.
  auto carbon = std::make_unique<TCarbonBalance>(&bVariant);
  if (!bVariant.CarbonBalance.IsEmpty()) {
    const tErrorRec rec = carbon->FromBlock(bVariant.CarbonBalance);
    if (rec.HasFatalError()) return rec;
  }
  // The cost lists as the dialog shows them: the defaults of the system when none is defined, brought in line with
  // the variant when the evaluation is no longer valid. Neither counts as a change of the user's.
  if (eco->InvestmentCostList.empty() || !bVariant.isEcoEvalDefined())
    eco->InitInvestmentCostList();
  else if (!bVariant.isEcoEvalValid())
    eco->UpdateInvestmentCostList();
  if (eco->OperatingCostList.empty() || !bVariant.isEcoEvalDefined())
    eco->InitOperatingCostList();
  else if (!bVariant.isEcoEvalValid())
    eco->UpdateOperatingCostList();
  eco->KeepStoredDecimals();
  eco->UpdateReplacementProvisions();
  // The copies are taken after the lists are filled and the decimals cut. Taken earlier, those
  // adjustments would look like edits and Commit would write them.
  fEcoIn = std::make_unique<TEcoEvaluation>(source.get());
  fEcoIn->CopyInst(eco.get());
  fCarbonIn = std::make_unique<TCarbonBalance>(&bVariant);
  fCarbonIn->CopyInst(*carbon);
  fSource = std::move(source);
  fEco = std::move(eco);
  fCarbon = std::move(carbon);
  fVariant = &bVariant;
  // Must precede Recompute, which passes this value on as the former installation cost; otherwise
  // the financing would be compared with 0 or with the cost of a variant opened before.
  fInstallCost = fEco->TotalInstallCost();
  Recompute();
  // Success only means the blocks were read: findings of the evaluation's own check are left in
  // Check().
  return {};
}

// The two IsEqual methods are used in opposite senses: a non-zero answer means a difference here,
// while the carbon balance's answers true when nothing differs.
bool TEcoEvaluationSession::EcoChanged() const { return fEco && fEcoIn && fEco->IsEqual(fEcoIn.get()) != 0; }

bool TEcoEvaluationSession::CarbonChanged() const { return fCarbon && fCarbonIn && !fCarbon->IsEqual(*fCarbonIn); }

// The result refers to fCheck, which the next call overwrites; copy it to keep it.
const tErrorRec& TEcoEvaluationSession::Recompute(tTariffSender aSender) {
  ApplyTariffOptionRules(*fEco, aSender);
  (void)fEco->FinancingFollowsInstallCost(fInstallCost, false);
  // The same figures as the report's and the command line's, which read the saved file: what is typed is kept to
  // the decimals the file holds (a connection charge in whole units, a quantity to the hundredth), and a provision
  // follows its component's price as typed.
  fEco->KeepStoredDecimals();
  // Updated after the financing step, which needs the former cost, and after the decimals are cut,
  // so that the next refresh starts from the cost as kept.
  fInstallCost = fEco->TotalInstallCost();
  fEco->UpdateResults();
  fCheck = fEco->VerifyEvaluation();
  return fCheck;
}

TCostDisplay TEcoEvaluationSession::CostDisplay() const {
  const TMainArray* a = fVariant != nullptr ? fVariant->GetMainArray() : nullptr;
  // A variant without an array gives 0 for both sizes, which makes CostDisplayOf fall back to
  // whole amounts.
  const double pNomW = a != nullptr ? a->PNomPV(0, 0) * 1000.0 : 0.0;
  const double area = a != nullptr ? a->ModulesArea(0) : 0.0;
  return CostDisplayOf(fEco->PriceKind, fEco->Currency, pNomW, area);
}

bool TEcoEvaluationSession::HasLoadAndExcess() const {
  return fVariant != nullptr && fVariant->UserNeeds != nullptr && fVariant->UserNeeds->LoadType != ltUnlimited &&
         fEco->ExcessEnergy(uikWh) != 0.0;
}

TEnergySummary TEcoEvaluationSession::Energies() const {
  double used = 0.0;
  if (HasLoadAndExcess() && fVariant->VarList) {
    TVarSimulList& L = *fVariant->VarList;
    // Self-consumption is what the user received less what came from the grid: 5000 kWh with 3000
    // from the grid gives 2000.
    used = (L.ValueN(viE_User, 14, vaYear, uikWh, 1.0) - L.ValueN(viEFrGrid, 14, vaYear, uikWh, 1.0));
  } else if (fVariant != nullptr) {
    used = fVariant->GetUsefulEnergy(uikWh, false);
  }
  return EnergySummaryOf(used, fEco->ExcessEnergy(uikWh));
}

TFinInputs TEcoEvaluationSession::FinInputs() const {
  TFinInputs in;
  if (fVariant == nullptr) return in;
  in.SystemKind = fVariant->GetSystemType();
  if (fSource) {
    in.UsesSelfConsumption = fSource->UsesSelfConsumption();
    in.SelfConsumptionDefined = fSource->SelfConsumptionDefined();
  }
  return in;
}

// An evaluation left untouched is not written and its flags stay as they were, even when Open
// filled in default costs. The two blocks are handled independently.
bool TEcoEvaluationSession::Commit() {
  if (fVariant == nullptr) return false;
  bool written = false;
  if (EcoChanged()) {
    // Binds to a temporary copy of the line, not to the line inside the block, because the other
    // branch of the conditional is a temporary string.
    const std::string& first = fVariant->EcoEvaluation.IsEmpty() ? std::string() : fVariant->EcoEvaluation.Lines[0];
    // The new block keeps the indentation of the old one: a first line starting with four blanks
    // gives 4. No block, or a blank first line, gives 2.
    const size_t indent = first.find_first_not_of(' ');
    fVariant->EcoEvaluation =
        fEco->ToBlock(first.empty() || indent == std::string::npos ? 2 : static_cast<int>(indent),
                      fVariant->GetSystemType() == stPumping);
    fVariant->SetEcoEvalDefined(true);
    // Checked anew instead of using fCheck, so edits made through Eco() since the last Recompute
    // are judged too. An evaluation with errors is still written; it is just not flagged valid.
    const tErrorSeverity s = fEco->VerifyEvaluation().GetSeverity();
    fVariant->SetEcoEvalValid(s == esNone || s == esInfo || s == esWellDef || s == esWarning);
    // Renews the reference copy, so a second Commit without further edits writes nothing.
    fEcoIn->CopyInst(fEco.get());
    written = true;
  }
  if (CarbonChanged()) {
    const std::string& first = fVariant->CarbonBalance.IsEmpty() ? std::string() : fVariant->CarbonBalance.Lines[0];
    const size_t indent = first.find_first_not_of(' ');
    fVariant->CarbonBalance = fCarbon->ToBlock(first.empty() || indent == std::string::npos ? 2 : static_cast<int>(indent));
    fVariant->SetBit(kVCBitCarbonBalance, true);
    fCarbonIn->CopyInst(*fCarbon);
    written = true;
  }
  return written;
}

}  // namespace tarvik::ui
