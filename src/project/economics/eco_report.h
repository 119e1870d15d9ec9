#pragma once
// The economic evaluation's sections of the variant's report, as report blocks: the cost of the system
// (investment and operating cost tables, system summary) and the financial analysis (period, rates, expenses,
// depreciable assets, financing, tariffs, profitability, the detailed yearly table and the cash-flow plots); the
// carbon balance's section. The rows of the cost tables are given apart for the drawn tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "components/content/report_content.h"

namespace tarvik {

class TEcoEvaluation;
class TCarbonBalance;

using TEcoTextTable = std::vector<std::vector<std::string>>;

// Columns of the detailed yearly financial table.
enum : int {
  kFinColYear = 1, kFinColSale, kFinColOwnFunds, kFinColPrincipal, kFinColInterest, kFinColRunning,
  kFinColDepreciation, kFinColTaxable, kFinColTaxes, kFinColProfit, kFinColDividends, kFinColSaving,
  kFinColCumulProfit, kFinColAmortized, kFinColCount = kFinColAmortized
};
// A column has content for this evaluation (no sale: no sale, depreciation, tax or profit columns; no loan, no
// dividend, no self-consumption: none of theirs).
bool EcoFinancialColumnShown(const TEcoEvaluation& e, bool aUsesSelfConsumption, bool aSelfConsumptionDefined,
                             int aCol);
// The value of a column in year aYear: the yearly amounts, the cumulated discounted profit (after-tax profit and
// counted saving, less the own funds) and the amortized share in percent up to that year.
double EcoFinancialYearValue(const TEcoEvaluation& e, bool aSelfConsumptionDefined, int aCol, int aYear);
// The undiscounted cash flow of years 0 to the project life (aCumulative: summed), year 0 less the own funds.
std::vector<double> EcoCashFlowValues(const TEcoEvaluation& e, bool aSelfConsumptionDefined, bool aCumulative);

// Rows of the investment cost table (item, quantity, unit price, total), from aPosition on (listed rows already
// given are passed over), at most 45 a call; aPosition is then where the next call starts, or -1 after the
// closing total and depreciable-part rows.
TEcoTextTable EcoInvestmentCostRows(const TEcoEvaluation& e, int& aPosition);
// Rows of the operating cost table (item, yearly total), chunked the same way; closed by the first year's total
// and, with inflation, the yearly average.
TEcoTextTable EcoOperatingCostRows(const TEcoEvaluation& e, int& aPosition);
// Rows of the depreciable assets (asset, method, period, residual value, depreciable amount) and their total.
TEcoTextTable EcoDepreciableAssetRows(const TEcoEvaluation& e);
// The heading lines of that table: the asset, the method, the period, the residual value and the depreciable
// amount, the long captions split in two (SplitTextInTwo), the units "(years)" and "(currency)" in the place of a
// second line left empty, else on a third line; every line bold ("@" marks), as a table's first line is.
TEcoTextTable EcoDepreciableAssetHeader(const TEcoEvaluation& e);

// The off-peak hours of an hour-type table (type 2) as runs " hh:00-hh:00" separated by commas, a run late in the
// evening going on over midnight (" 22:00-06:00"); empty when every hour has one type.
std::string EcoOffPeakHoursText(const std::array<uint8_t, 24>& aHourTypes);
// The winter months (type 2) by their short names, from July for a northern site (latitude 0 or more).
std::string EcoWinterMonthsText(const std::array<uint8_t, 13>& aMonthTypes, bool aNorthern);

// The cost section: block "VCEconomicEval" titled "CostOfTheSystem" in aParent, with the investment costs
// ("EcoInstCosts", tables "EcoInstCostTable"), the operating costs ("EcoOpeCosts", "EcoOpeCostTable") and the
// system summary ("EcoSystemSummary"). The income must have been computed.
// A yearly energy of the evaluation as the window and the report show it: four significant digits and at most one
// decimal (297.9, 9367), the figure the results summary gives.
std::string EcoEnergyText(double aValue);

// The parts of the cost section, each into its block: the investment cost tables ("EcoInstCostTable", 45 rows
// each, under "Item", "Quantity", "Cost", "Total" and their units), the operating cost tables ("EcoOpeCostTable"),
// the system summary (columns "EcoSysSummaryEntry" and "EcoSysSummaryValue": the total cost, the operating costs,
// the energies or the water of the system kind and their cost); and the table of the depreciable assets
// ("EcoDepreciableAssetsTable"), which the financial section places in its own group. aCompared as below.
void PrintInvestmentCosts(const TEcoEvaluation& e, TReportBlockContent& aBlock, const TEcoEvaluation* aCompared);
void PrintOperatingCosts(const TEcoEvaluation& e, TReportBlockContent& aBlock, const TEcoEvaluation* aCompared);
void PrintSystemSummary(const TEcoEvaluation& e, TReportBlockContent& aBlock);
void PrintDepreciableAssets(const TEcoEvaluation& e, TReportBlockContent& aBlock, const TEcoEvaluation* aCompared);

// aCompared: the evaluation of the variant the report is compared with (none: no comparison); each cost table is
// given its chunk of the same rank, whose differing cells the report highlights.
void PrintEcoCosts(const TEcoEvaluation& e, TReportBlockContent& aParent, const TEcoEvaluation* aCompared = nullptr);
// The cost section's blocks ("EcoInstCosts", a separator, "EcoOpeCosts", a separator, "EcoSystemSummary") into
// aBlock itself; PrintEcoCosts puts them into a block "VCEconomicEval" of its own.
void EcoCostSection(const TEcoEvaluation& e, TReportBlockContent& aBlock, const TEcoEvaluation* aCompared = nullptr);

// The economics of the main results: block "EconomicEvaluation" in aParent, three columns: the investment (global,
// per Wp), the yearly cost (annuities, running costs; for the energy kinds the payback period, the net present
// value and the internal rate of return) and the cost of the energy (of the water for pumping). aPNomKWp: the
// array's nominal power; aYearFactor: 8760 over the simulated hours. Recomputes the income over the project life.
void PrintEcoMainResults(TEcoEvaluation& e, double aPNomKWp, double aYearFactor, TReportBlockContent& aParent);

// What the financial section reads of the variant beside the evaluation.
struct TEcoReportFacts {
  bool UsesSelfConsumption = false;
  bool SelfConsumptionDefined = false;
  bool Northern = true;  // the simulated site's latitude is 0 or more
};

// The financial analysis into aParent (the page's block titled "FinancialAnalysis"): groups "EcoPeriod",
// "EcoInflation", "EcoIncomeDepExpenses" (grid kinds), "EcoDepreciation", "EcoFinancing", "EcoSale",
// "EcoSelfConsumption", and, for an evaluation that can be computed, "EcoROI", the table "EcoDetailedTable" and
// the plots "EcoGraphProfit" and "EcoGraphCumCashFlow". Recomputes the income over the project life.
// aCompared: the compared variant's evaluation, whose depreciable assets stand beside ours (none: no comparison).
void PrintFinancialResults(TEcoEvaluation& e, const TEcoReportFacts& aFacts, TReportBlockContent& aParent,
                           const TEcoEvaluation* aCompared = nullptr);

// The carbon balance's section: block "CarbonBalance" titled "CO2ReportTitle", with the total, the generated and
// replaced emissions and the yearly balance plot "CBPlot".
void PrintCarbonBalance(const TCarbonBalance& c, TReportBlockContent& aParent);

}  // namespace tarvik
