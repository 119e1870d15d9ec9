#pragma once
// What the economic evaluation dialog computes, without a window: the variant's evaluation and carbon balance read
// from their stored blocks into working objects, the copies taken at opening (what "changed" means), the tariff
// options that follow the control the user touched, the figures of the summaries, the reading of a typed cost and
// the write-back on OK.
//
// The dialog works on these working objects, never on the variant itself: Cancel simply leaves the variant's blocks
// as they were, so that a variant that had no evaluation keeps none, and OK writes both blocks back and sets the
// variant's flags.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_variant_source.h"
#include "plot/economics/fin_results.h"
#include "util/core/error_rec.h"

namespace tarvik {
class TVCalcul;
}

namespace tarvik::ui {

// The control that started a refresh, as far as the tariff options care.
enum class tTariffSender {
  None,
  SaleCsv,                // the sale's "Tariff from CSV file" box
  SaleHourlyOrSeasonal,   // the sale's peak/off-peak or seasonal box
  SaleFixed,              // a fixed sale tariff chosen
  SaleVariable,           // a variable sale tariff chosen
  ConsCsv,
  ConsHourlyOrSeasonal,
  ConsFixed,
  ConsVariable,
};

// The options of the sale and consumption tariffs that exclude each other, after the user touched aSender: an
// imported series excludes the peak hours and the seasons, a fixed tariff has none of them, a variable one starts
// with the peak hours; whatever the sender, a variable tariff left without any option falls back to fixed.
void ApplyTariffOptionRules(TEcoEvaluation& bEco, tTariffSender aSender);

// A cost typed into a cell of the cost trees: digits with thousands separators (blanks, apostrophes, ","), one
// decimal point ("," when the text has no "." and the thread's thousands character is not ","), an optional sign
// and exponent. The amount is given as a magnitude: a credit is told by the item's kind, not by the sign. Empty:
// 0. Anything else (a currency sign, letters, two decimal points) is refused: nullopt.
std::optional<double> ParseCostCell(std::string_view aText);

// What stands around the figure of an investment cell (column 1 quantity, 2 unit price), so that the text shown and
// the text read back agree: a universal battery (and its installation) counts its quantity in kWh and its price
// per kWh of the currency aUnit; a percentage's base reads "of <base>". Empty for every other cell.
struct TCostCellDecoration {
  std::string Prefix, Suffix;
};
TCostCellDecoration InvestmentCellDecoration(const TInvestmentCost& aItem, bool aUnitPriceColumn,
                                             const std::string& aUnit, bool aUniversalBattery);
// The quantity and unit-price texts of an investment row whose figures are shown (aMult the display factor).
struct TInvestmentCellTexts {
  std::string Quantity, UnitPrice;
};
TInvestmentCellTexts InvestmentCellTexts(const TInvestmentCost& aItem, double aMult, const std::string& aUnit,
                                         bool aUniversalBattery);
// The figure of a typed cell once its decoration, when still there, is taken off (ParseCostCell's rules then).
std::optional<double> ParseInvestmentCell(std::string_view aText, const TCostCellDecoration& aDecoration);

// The factor and the unit of the cost figures: the whole amounts, or per Wp of the array, or per m² of modules.
// A per-unit display of an array without power (or modules without area) shows the whole amounts instead, so
// that no figure is divided by zero.
struct TCostDisplay {
  double Mult = 1.0;
  std::string Unit;
  bool PerUnit = false;  // the per-Wp or per-m² factor is in force
};
TCostDisplay CostDisplayOf(tPriceKind aKind, const std::string& aCurrency, double aPNomW, double aAreaM2);

// An amount of the results page: thousands separated, 2 decimals below a million (either sign), none from there.
std::string EcoAmountText(double aValue);
// The decimals of the results page's own funds and subsidies: none above a million, 2 up to it.
inline int EcoFundsDecimals(double aValue) { return aValue > 1e6 ? 0 : 2; }

// The last first row of the yearly results table's scroll bar: the table's rows (the project's years, its head,
// year 0 and the totals) less the rows a surface aHeight pixels high holds at 17.2 pixels a row; 0 when all fit.
int EcoResultsScrollMax(int aProjectLife, int aHeight);

// The energies of the system summary: the used (self-consumed or produced) and the excess energy per year, in kWh
// below 10 000 kWh and in MWh from there, with 3 significant digits and at most one decimal.
struct TEnergySummary {
  std::string Used;
  std::string Excess;
  bool MWh = false;
};
TEnergySummary EnergySummaryOf(double aUsedkWh, double aExcesskWh);

// The pie of the financing: the own funds (navy), the subsidies (green), each loan ("Loan", numbered when there
// are several; three colours in turn), and the funds missing or in excess (red). Slices of nothing are left out;
// less than half a currency unit missing is not shown missing, any excess is shown (as the balance's figure is).
std::vector<TFinIncomeSlice> FinancingSlices(const TEcoEvaluation& aEco);

// The cost items of one list (investment or operating) named by their addresses, as the trees' rows hold them:
// an item is found where it is, never by a value that another item may share.
using TCostItemSet = std::set<const void*>;
// Removes them with their sub-items; the number removed.
int RemoveCostItems(TEcoEvaluation& bEco, bool aInvestment, const TCostItemSet& aItems);
// Moves each one place towards the start (aUp) or the end of its level (the list, or its parent's sub-items); a
// block of them moves as a whole, and one at the edge of its level stays with those beside it.
void MoveCostItems(TEcoEvaluation& bEco, bool aInvestment, const TCostItemSet& aItems, bool aUp);

// Writes a computed yearly amount (a replacement provision, the fuel cost) into the one operating item of that
// identifier met first in the list's order (a top-level item or a sub-item), so that the amount is counted once;
// false when the list has none.
bool WriteOperatingAmount(TEcoEvaluation& bEco, tOperatingCostIdent aIdent, double aAmount);

// A component's price from the price list, after its dialog was left by OK or a save, written as the unit price of
// its rows: the module's or the inverter's of sub-array aSubField (the inverter's also into the sub-arrays of the
// same inverter), another kind's of the whole system. The rows of the kind with the clicked row's sub-field get it,
// so that a component's sub-item is found whatever its number. Answers the price written; 0 when the list has none
// (nothing written).
double TakeComponentPrice(TEcoEvaluation& bEco, tInvestmentCostIdent aIdent, int aSubField);

class TEcoEvaluationSession {
 public:
  TEcoEvaluationSession();
  ~TEcoEvaluationSession();
  TEcoEvaluationSession(const TEcoEvaluationSession&) = delete;
  TEcoEvaluationSession& operator=(const TEcoEvaluationSession&) = delete;

  // Reads the variant's blocks (new objects with their defaults when it has none), brings the cost lists in line
  // with the variant as the dialog shows them (defaults when none is defined, an update when the evaluation is not
  // valid), then takes the copies that OK and Cancel compare with. A block that cannot be read is an error and
  // nothing is opened.
  tErrorRec Open(TVCalcul& bVariant);
  bool IsOpen() const { return fVariant != nullptr; }
  TVCalcul& Variant() const { return *fVariant; }
  TEcoEvaluation& Eco() { return *fEco; }
  const TEcoEvaluation& Eco() const { return *fEco; }
  TCarbonBalance& Carbon() { return *fCarbon; }
  const TEcoEvaluation& EcoAtOpen() const { return *fEcoIn; }

  bool EcoChanged() const;
  bool CarbonChanged() const;
  bool Changed() const { return EcoChanged() || CarbonChanged(); }

  // The refresh of every edit: the tariff options after aSender, a financing that matched the installation cost
  // following a new one (the run's rule: so that the summaries show the costs as typed, not the financing of
  // the former ones), the provisions and the income over the project life, the check.
  const tErrorRec& Recompute(tTariffSender aSender = tTariffSender::None);
  const tErrorRec& Check() const { return fCheck; }

  // The cost display of the evaluation's price kind for the variant's array.
  TCostDisplay CostDisplay() const;
  // The system summary's energies: self-consumption (with a load and excess energy) or production, and the excess.
  TEnergySummary Energies() const;
  // Whether the variant has a load and the evaluation an excess energy (the first row is then "self-consumption").
  bool HasLoadAndExcess() const;
  // What the results' plots read of the variant beside the evaluation.
  TFinInputs FinInputs() const;

  // OK: writes the changed objects back into the variant's blocks. A written evaluation sets the variant's "defined" flag and its "valid" flag when its check is no error.
  // Returns whether anything was written.
  bool Commit();

 private:
  TVCalcul* fVariant = nullptr;
  std::unique_ptr<TEcoVariantSource> fSource;
  std::unique_ptr<TEcoEvaluation> fEco, fEcoIn;
  std::unique_ptr<TCarbonBalance> fCarbon, fCarbonIn;
  tErrorRec fCheck;
  double fInstallCost = 0.0;  // the installation cost at the last refresh
};

}  // namespace tarvik::ui
