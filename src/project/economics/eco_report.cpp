#include "project/economics/eco_report.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "util/core/texts.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr int kEcoRowsPerTable = 45;

double EcoSigned(double v, tCostCredit c) { return c == incCredit ? -v : v; }

double EcoSavingOf(const TEcoEvaluation& e, bool aDefined, int y) {
  return aDefined && y >= 0 && y <= kEcoMaxYears ? e.AnnualSavingCalc[static_cast<size_t>(y)] : 0.0;
}

std::string EcoPerYear() { return TUnits::UName(uiPCent) + "/" + TUnits::UName(uiYear); }

std::string EcoSignedRate(double aRate) {
  const std::string s = ReStr(aRate * 100, 0, 1);
  return aRate > 0 ? "+" + s : s;
}

// Column blocks of a group, all added before any is filled (a child's reference lasts until the next is added).
std::vector<TReportBlockContent*> EcoColumns(TReportBlockContent& g, std::initializer_list<std::string> names) {
  for (const std::string& n : names) g.AddChild({}, n);
  std::vector<TReportBlockContent*> c;
  for (TReportBlockContent& b : g.Children) c.push_back(&b);
  return c;
}

// An image block holding a plot.
TReportBlockContent& EcoImageBlock(TReportBlockContent& aParent, const std::string& aTitle, const std::string& aName,
                                   TCurveSetContent aPlot, double aAspect) {
  TReportBlockContent& b = aParent.AddChild(aTitle, aName);
  b.BlockWidth = 99;
  b.Image = TReportImageSlot{std::move(aPlot), 1.0, aAspect, 99, -1};
  return b;
}

}  // namespace

// ---- Financial table values ----

bool EcoFinancialColumnShown(const TEcoEvaluation& e, bool aUses, bool aDefined, int aCol) {
  const bool noSale = e.SellingPriceType == taNone;
  switch (aCol) {
    case kFinColSale: case kFinColDepreciation: case kFinColTaxable: case kFinColTaxes: case kFinColProfit:
      return !noSale;
    case kFinColDividends: return !noSale && e.DividendRate > 0;
    case kFinColOwnFunds: return e.OwnFunds != 0;
    case kFinColPrincipal: case kFinColInterest: return !e.LoanList.empty();
    case kFinColSaving: return aUses && aDefined;
    default: return true;
  }
}

double EcoFinancialYearValue(const TEcoEvaluation& e, bool aDefined, int aCol, int y) {
  switch (aCol) {
    case kFinColYear: return y;
    case kFinColSale: return y >= 0 && y <= kEcoMaxYears ? e.AnnualIncomeCalc[static_cast<size_t>(y)] : 0.0;
    case kFinColOwnFunds: return y == 0 ? e.OwnFunds : 0.0;
    case kFinColPrincipal: return e.RedemptionAmount(y);
    case kFinColInterest: return e.LoanInterestAmount(y);
    case kFinColRunning: return e.YearlyOperatingCost(y);
    case kFinColDepreciation: return e.Depreciation(y);
    case kFinColTaxable: return e.TaxableAmount(y);
    case kFinColTaxes: return e.ProfitTax(y);
    case kFinColProfit: return e.AfterTaxProfit(y);
    case kFinColDividends: return e.Dividend(y);
    case kFinColSaving: return EcoSavingOf(e, aDefined, y);
    default: break;
  }
  double cp = -e.OwnFunds, pb = 0;
  for (int j = 0; j <= y; ++j) {
    const double flow = e.AfterTaxProfit(j) + EcoSavingOf(e, aDefined, j);
    const double p = j <= 0 ? flow : flow / std::pow(1 + e.DiscountRate, j);
    cp += p;
    pb += p + e.RedemptionAmount(j);
  }
  if (aCol == kFinColCumulProfit) return cp;
  const double n = e.TotalInstallCost() - e.Subsidies;
  return pb / (n > 0 ? n : 100.0) * 100.0;
}

std::vector<double> EcoCashFlowValues(const TEcoEvaluation& e, bool aDefined, bool aCumulative) {
  const int n = std::clamp(e.ProjectLife, 0, kEcoMaxYears);
  std::vector<double> v;
  double cumul = -e.OwnFunds;
  for (int i = 0; i <= n; ++i) {
    const double c = e.AfterTaxProfit(i) - e.Dividend(i) + EcoSavingOf(e, aDefined, i);
    cumul += c;
    v.push_back(aCumulative ? cumul : (i == 0 ? c - e.OwnFunds : c));
  }
  return v;
}

// ---- Cost tables ----

namespace {

// Rows of a cost table taken one chunk at a time: the rows before the position are skipped, and a full chunk stops
// the walk with the position of its last row (false), so the next call goes on from there.
struct TEcoRowChunk {
  TEcoTextTable& Rows;
  int& Position;
  int Counter = 0;
  bool operator()(std::vector<std::string> aRow) {
    if (++Counter <= Position) return true;
    Rows.push_back(std::move(aRow));
    if (static_cast<int>(Rows.size()) >= kEcoRowsPerTable) {
      Position = Counter;
      return false;
    }
    return true;
  }
};

}  // namespace

TEcoTextTable EcoInvestmentCostRows(const TEcoEvaluation& e, int& aPosition) {
  TEcoTextTable t;
  if (aPosition < 0) return t;
  const std::string indent(7, ' ');
  TEcoRowChunk add{t, aPosition};
  for (const auto& item : e.InvestmentCostList) {
    const double total = item->Total(false);
    if (total == 0) continue;
    const std::string name = e.InvestmentCostName(item->CostIdent, item->Name);
    bool more = true;
    if (item->Subcosts.empty()) {
      const bool q = item->Quantity > 1;
      more = add({name, q ? ReStr(item->Quantity, 0, 0) : "", q ? ReStrN(item->UnitPrice, 2) : "",
                  ReStrN(EcoSigned(total, item->CostCredit), 2)});
    } else {
      more = add({name, "", "", ""});
      for (const auto& sub : item->Subcosts) {
        if (!more) break;
        const double st = sub->Total(false);
        if (st == 0) continue;
        more = add({indent + e.InvestmentCostName(sub->CostIdent, sub->Name), ReStr(sub->Quantity, 0, 0),
                    ReStrN(sub->UnitPrice, 2), ReStrN(EcoSigned(st, sub->CostCredit), 2)});
      }
    }
    if (!more) return t;
  }
  t.push_back({"", "", T("Total", toCapital), ReStrN(e.TotalInstallCost(), 2)});
  t.push_back({"", "", T("DepreciablePart", toCapital), ReStrN(e.TotalDepreciable(), 2)});
  aPosition = -1;
  return t;
}

TEcoTextTable EcoOperatingCostRows(const TEcoEvaluation& e, int& aPosition) {
  TEcoTextTable t;
  if (aPosition < 0) return t;
  const std::string indent(7, ' ');
  TEcoRowChunk add{t, aPosition};
  for (const auto& item : e.OperatingCostList) {
    const double total = item->Total();
    if (total == 0) continue;
    const std::string name = e.OperatingCostName(item->CostIdent, item->Name);
    bool more = add({name, item->Subcosts.empty() ? ReStrN(EcoSigned(total, item->CostCredit), 2) : ""});
    for (const auto& sub : item->Subcosts) {
      if (!more) break;
      if (sub->Total() == 0) continue;
      more = add({indent + e.OperatingCostName(sub->CostIdent, sub->Name),
                  ReStrN(EcoSigned(sub->Total(), sub->CostCredit), 2)});
    }
    if (!more) return t;
  }
  t.push_back({T("Total", toCapital) + " (OPEX)", ReStrN(e.YearlyOperatingCost(1), 2)});
  if (e.InflationRate != 0)
    t.push_back({T("InflationIncluded", toCapital) + " (" + PercentStr(e.InflationRate * 100, 0, 2) + ")",
                 ReStrN(e.YearlyAvgOperatingCosts(), 2)});
  aPosition = -1;
  return t;
}

TEcoTextTable EcoDepreciableAssetRows(const TEcoEvaluation& e) {
  TEcoTextTable t;
  auto listed = [](const TInvestmentCost& c) {
    return c.CostCredit == incCost && c.DepreciationType != deNone && c.Total(true) > 0;
  };
  // Each group's heading with its own items under it, as the cost lists show them.
  for (const auto& item : e.InvestmentCostList) {
    if (listed(*item)) {
      const std::string name = e.InvestmentCostName(item->CostIdent, item->Name);
      if (item->Subcosts.empty())
        t.push_back({name, item->DepreciationTypeString(), std::to_string(item->DepreciationDuration),
                     ReStrN(item->ResidualValue, 2), ReStrN(item->Total(true), 2)});
      else
        t.push_back({name, "", "", "", ""});
    }
    for (const auto& sub : item->Subcosts)
      if (listed(*sub))
        t.push_back({std::string(7, ' ') + e.InvestmentCostName(sub->CostIdent, sub->Name),
                     sub->DepreciationTypeString(), std::to_string(sub->DepreciationDuration),
                     ReStrN(sub->ResidualValue, 2), ReStrN(sub->Total(true), 2)});
  }
  t.push_back({"", "", T("Total", toCapital), ReStrN(e.TotalResidualValue(), 2), ReStrN(e.TotalDepreciable(), 2)});
  return t;
}

TEcoTextTable EcoDepreciableAssetHeader(const TEcoEvaluation& e) {
  const auto halves = [](const char* aKey) {
    std::array<std::string, 2> h;
    SplitTextInTwo(T(aKey, toCapital), h[0], h[1]);
    return h;
  };
  const std::array<std::string, 2> method = halves("DepreciationMethod"), period = halves("DeprecPeriod"),
                                   residual = halves("ResidualValue");
  const std::string years = "(" + T("Years") + ")", currency = "(" + e.Currency + ")";
  // A unit takes the second line of its caption when that line is free; a unit left over opens a third line.
  const bool periodUnder = !period[1].empty(), residualUnder = !residual[1].empty();
  TEcoTextTable t = {{T("Asset", toCapital), method[0], period[0], residual[0], T("Depreciable", toCapital)},
                     {"", method[1], periodUnder ? period[1] : years, residualUnder ? residual[1] : currency, currency}};
  if (periodUnder || residualUnder) t.push_back({"", "", periodUnder ? years : "", residualUnder ? currency : "", ""});
  for (auto& line : t)
    for (std::string& cell : line)
      if (!cell.empty()) cell.insert(0, "@");
  return t;
}

// ---- Hour and month texts ----

std::string EcoOffPeakHoursText(const std::array<uint8_t, 24>& h) {
  const bool allSame = std::all_of(h.begin(), h.end(), [&](uint8_t x) { return x == h[0]; });
  if (allSame) return {};
  // Runs start where the type changes (hour 0 only when it differs from hour 23); a run goes on to the hour
  // before the next start, wrapping over midnight.
  std::vector<int> starts;
  for (int i = 0; i < 24; ++i)
    if (h[static_cast<size_t>(i)] != h[static_cast<size_t>((i + 23) % 24)]) starts.push_back(i);
  std::string s;
  char buf[32];
  for (size_t k = 0; k < starts.size(); ++k) {
    const int a = starts[k];
    if (h[static_cast<size_t>(a)] != 2) continue;
    const int b = starts[(k + 1) % starts.size()];
    std::snprintf(buf, sizeof buf, " %02d:00-%02d:00,", a, b);
    s += buf;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

std::string EcoWinterMonthsText(const std::array<uint8_t, 13>& m, bool aNorthern) {
  static const char* kKeys[13] = {"",           "January_short", "February_short", "March_short",
                                  "April_short", "May_short",     "June_short",     "July_short",
                                  "August_short", "September_short", "October_Short", "November_short",
                                  "December_short"};
  std::string s;
  for (int k = 0; k < 12; ++k) {
    const int month = aNorthern ? (k + 6) % 12 + 1 : k + 1;
    if (m[static_cast<size_t>(month)] == 2) s += " " + T(kKeys[month]) + ",";
  }
  if (!s.empty()) s.pop_back();
  return s;
}

// ---- Cost section ----

std::string EcoEnergyText(double aValue) { return ReStrSignif(aValue, 0, 4, 1); }

namespace {

// One chunk of a cost table as a report table under its two header lines: the item names on the left, the figures
// on the right (the columns as wide as their texts: names and currencies are as long as the language makes them), a frame under the header and, on the last chunk, above the closing totals; the compared variant's
// chunk of the same rank beside it (its rows ended: none, so that every row shows as its own).
void EcoCostTableBlock(TReportBlockContent& aBlock, const std::string& aName, const TEcoTextTable& aHeader,
                       TEcoTextTable aRows, const TEcoTextTable* aCompared, int aTotalRows, bool aLast,
                       std::vector<int> aPosText) {
  TReportBlockContent& t = aBlock.AddChild({}, aName);
  t.BlockWidth = 99;
  t.Table = aHeader;
  const int n = static_cast<int>(aRows.size());
  for (auto& r : aRows) t.Table.push_back(std::move(r));
  t.DrawTableAsReportTable(static_cast<int>(aHeader.size()));
  t.Image->TableFrameBetweenHeaderLines = false;
  t.Image->TableColumnPosText = std::move(aPosText);
  if (aLast && n > aTotalRows) t.Image->TableFramedLines = {n - aTotalRows};
  if (aCompared != nullptr) {
    t.Image->ComparedTable = aHeader;
    for (const auto& r : *aCompared) t.Image->ComparedTable.push_back(r);
  }
}

}  // namespace

void PrintInvestmentCosts(const TEcoEvaluation& e, TReportBlockContent& aBlock, const TEcoEvaluation* aCompared) {
  const TEcoTextTable head = {
      {T("Item", toCapital), T("Quantity", toCapital), T("Cost", toCapital), T("Total", toCapital)},
      {"", TUnits::UName(uiUnits), e.Currency, e.Currency}};
  // Both evaluations advance chunk by chunk, so that each chunk stands beside the compared one of its rank.
  for (int pos = 0, cpos = 0; pos != -1;) {
    TEcoTextTable rows = EcoInvestmentCostRows(e, pos);
    const TEcoTextTable compared = aCompared != nullptr ? EcoInvestmentCostRows(*aCompared, cpos) : TEcoTextTable{};
    EcoCostTableBlock(aBlock, "EcoInstCostTable", head, std::move(rows), aCompared != nullptr ? &compared : nullptr,
                      2, pos == -1, {5, -5, -5, -5});
  }
}

void PrintOperatingCosts(const TEcoEvaluation& e, TReportBlockContent& aBlock, const TEcoEvaluation* aCompared) {
  const TEcoTextTable head = {{T("Item", toCapital), T("Total", toCapital)},
                              {"", e.Currency + "/" + TUnits::UName(uiYear)}};
  // The frame goes above the closing total (and the average with inflation, when there is one).
  const int totals = e.InflationRate != 0 ? 2 : 1;
  for (int pos = 0, cpos = 0; pos != -1;) {
    TEcoTextTable rows = EcoOperatingCostRows(e, pos);
    const TEcoTextTable compared = aCompared != nullptr ? EcoOperatingCostRows(*aCompared, cpos) : TEcoTextTable{};
    EcoCostTableBlock(aBlock, "EcoOpeCostTable", head, std::move(rows), aCompared != nullptr ? &compared : nullptr,
                      totals, pos == -1, {5, -5});
  }
}

void PrintSystemSummary(const TEcoEvaluation& e, TReportBlockContent& aBlock) {
  const tSystemType kind = e.Source != nullptr ? e.Source->SystemType() : stNone;
  if (kind == stPumping) aBlock.Title += " - " + T("WaterAndEnergyCost");
  const auto sc = EcoColumns(aBlock, {"EcoSysSummaryEntry", "EcoSysSummaryValue"});
  TReportBlockContent& entry = *sc[0];
  TReportBlockContent& value = *sc[1];
  auto line = [&](const std::string& text, const std::string& v, const std::string& unit) {
    entry.AddLine(text);
    value.AddLine({}, v, unit);
  };
  line(T("TotalInstallCost", toCapital), ReStrN(e.TotalInstallCost(), 2), e.Currency);
  const bool mega = e.UsefulEnergy(uikWh) >= 10000;
  const std::string eUnit = TUnits::UName(mega ? uiMWh : uikWh) + "/" + TUnits::UName(uiYear);
  auto energy = [&](double kWh) { return EcoEnergyText(mega ? kWh / 1000 : kWh); };
  std::string opTitle = T("OpeCosts", toCapital);
  if (e.InflationRate > 0)
    opTitle += " (" + T("InflationIncluded_Short") + " " + PercentStr(e.InflationRate * 100, 0, 2) + "/" +
               TUnits::UName(uiYear) + ")";
  line(opTitle, ReStrN(e.YearlyAvgOperatingCosts(), 2), e.Currency + "/" + TUnits::UName(uiYear));
  const std::string costUnit = e.Currency + "/" + TUnits::UName(uikWh);
  switch (kind) {
    case stGrid:
      if (e.Source != nullptr && !e.Source->UnlimitedLoad() && e.ExcessEnergy(uikWh) != 0) {
        line(T("UsefulEnergyFromSolar", toCapital), energy(e.UsefulEnergy(uikWh)), eUnit);
        line(T("EnergySoldToTheGrid"), energy(e.ExcessEnergy(uikWh)), eUnit);
      } else {
        // The produced energy is the year's net injection, as the results print it; the income and the LCOE
        // count the hours of injection only (the inverter's night draw is bought apart), which can be a few kWh
        // more: that base is then named on a line of its own.
        const double net = e.Source != nullptr ? e.Source->YearValue(viE_Grid, uikWh) : e.UsefulEnergy(uikWh);
        line(T("ProducedEnergy", toCapital), energy(net), eUnit);
        if (energy(net) != energy(e.UsefulEnergy(uikWh)))
          line(T("EnergySoldToTheGrid"), energy(e.UsefulEnergy(uikWh)), eUnit);
      }
      line(T("CostOfProducedEnergy", toCapital) + " (" + T("LCOE") + ")", ReStrN(e.Lcoe(), 4), costUnit);
      break;
    case stDCGrid:
    case stBattery:
      line(T(kind == stDCGrid ? "ExcessEnergy_LoadMet" : "ExcessEnergy_BatteryFull"), energy(e.ExcessEnergy(uikWh)),
           eUnit);
      line(T("UsedSolarEnergy", toCapital), energy(e.UsefulEnergy(uikWh)), eUnit);
      line(T("UsedEnergyCost", toCapital), ReStrN(e.Lcoe(), 4), costUnit);
      break;
    case stPumping: {
      // Water in the volume unit the user chose for pumping (m³, gallons...), as every other pumping figure.
      const tUnitIdent vol = GlobalUnits ? TUnits::UnitGlob(GlobalUnits->VolPmpUnit) : uim3;
      line(T("EnergyUsedForPumping"), energy(e.UsefulEnergy(uikWh)), eUnit);
      line(T("ExcessEnergy_TankFull"), energy(e.ExcessEnergy(uikWh)), eUnit);
      line(T("WaterPumped", toCapital), ReStr(e.VolumePumped(vol), 0, 0), TUnits::UName(vol));
      line(T("CostOfPumpedWater", toCapital), e.WaterCostText(vol),
           e.Currency + "/" + TUnits::UName(vol));
      break;
    }
    default: break;
  }
}

void PrintEcoCosts(const TEcoEvaluation& e, TReportBlockContent& aParent, const TEcoEvaluation* aCompared) {
  TReportBlockContent& top = aParent.AddChild(T("CostOfTheSystem"), "VCEconomicEval");
  top.BlockWidth = 99;
  EcoCostSection(e, top, aCompared);
}

void EcoCostSection(const TEcoEvaluation& e, TReportBlockContent& top, const TEcoEvaluation* aCompared) {
  TReportBlockContent& inst = top.AddChild(T("InstallCosts", toCapital), "EcoInstCosts");
  inst.BlockWidth = 99;
  inst.ChildColumns = 2;
  PrintInvestmentCosts(e, inst, aCompared);
  top.AddChild({}, "LineSeparator");
  TReportBlockContent& ope = top.AddChild(T("OpeCosts", toCapital), "EcoOpeCosts");
  ope.BlockWidth = 99;
  PrintOperatingCosts(e, ope, aCompared);
  top.AddChild({}, "LineSeparator");
  TReportBlockContent& sum = top.AddChild(T("SystemSummary", toCapital), "EcoSystemSummary");
  sum.BlockWidth = 99;
  sum.ChildColumns = 3;
  PrintSystemSummary(e, sum);
}

// ---- Financial section ----

void PrintDepreciableAssets(const TEcoEvaluation& e, TReportBlockContent& aBlock, const TEcoEvaluation* aCompared) {
  TReportBlockContent& t = aBlock.AddChild({}, "EcoDepreciableAssetsTable");
  t.BlockWidth = 99;
  t.Table = EcoDepreciableAssetHeader(e);
  const int heads = static_cast<int>(t.Table.size());
  TEcoTextTable rows = EcoDepreciableAssetRows(e);
  const int n = static_cast<int>(rows.size());
  for (auto& r : rows) t.Table.push_back(std::move(r));
  t.DrawTableAsReportTable(heads);
  // Framed under the header and above the total; the asset and its method from the left, the period and amounts
  // from the right. The columns take the widths their texts ask rather than fixed pixel widths, as the cost
  // tables do: asset names and method texts are as long as the user and the language make them.
  t.Image->TableFrameBetweenHeaderLines = false;
  t.Image->TableFramedLines = {n - 1};
  t.Image->TableColumnPosText = {5, 5, -5, -5, -5};
  if (aCompared != nullptr) {
    t.Image->ComparedTable = EcoDepreciableAssetHeader(*aCompared);
    t.Image->ComparedTable.resize(static_cast<size_t>(heads));
    for (auto& r : EcoDepreciableAssetRows(*aCompared)) t.Image->ComparedTable.push_back(std::move(r));
  }
}

void PrintFinancialResults(TEcoEvaluation& e, const TEcoReportFacts& f, TReportBlockContent& aParent,
                           const TEcoEvaluation* aCompared) {
  // The figures the dialog and the command line show: provisions from their components, income over the life.
  e.UpdateResults();
  const tSystemType kind = e.Source != nullptr ? e.Source->SystemType() : stNone;
  const bool gridKind = kind == stGrid || kind == stDCGrid;
  const std::string perYear = EcoPerYear();
  const std::string years = T("Years");
  auto group = [&](const std::string& key, const std::string& name, int columns) -> TReportBlockContent& {
    TReportBlockContent& g = aParent.AddChild(T(key, toCapital), name);
    g.BlockWidth = 99;
    g.ChildColumns = columns;
    return g;
  };
  {
    TReportBlockContent& g = group("SimulationPeriod", "EcoPeriod", 3);
    g.AddChild({}, "EcoPeriodTitle").AddLine(T("ProjectLifeTime", toCapital), std::to_string(e.ProjectLife), years);
    g.AddChild({}, "EcoPeriodValue").AddLine(T("StartYear", toCapital), std::to_string(e.StartYear), {});
  }
  {
    TReportBlockContent& g = group("IncomeVariationOverTime", "EcoInflation", 3);
    TReportBlockContent& c = *EcoColumns(g, {"EcoInflationTitle", "EcoInflationValue"})[0];
    c.AddLine(T("Inflation", toCapital), ReStr(e.InflationRate * 100, 0, 2), perYear);
    if (e.ProdReductionType == redAging) c.AddLine(T("ProdVariation", toCapital), T("AgeToolResults"), {});
    else c.AddLine(T("ProdVariation", toCapital), ReStr(e.ProdReduction * 100, 0, 2), perYear);
    c.AddLine(T("DiscountRate", toCapital), ReStr(e.DiscountRate * 100, 0, 2), perYear);
  }
  if (gridKind) {
    TReportBlockContent& g = group("IncomeDependentExpenses", "EcoIncomeDepExpenses", 3);
    TReportBlockContent& c = *EcoColumns(g, {"EcoIncomeDepExpensesTitle", "EcoIncomeDepExpensesValue"})[0];
    c.AddLine(T("IncomeTaxRate", toCapital), ReStr(e.ProfitTaxRate * 100, 0, 2), perYear);
    c.AddLine(T("OtherIncomeTax", toCapital), ReStr(e.ProfitTax2Rate * 100, 0, 2), perYear);
    c.AddLine(T("Dividends", toCapital), ReStr(e.DividendRate * 100, 0, 2), perYear);
  }
  if (e.HasDepreciableAssets()) {
    TReportBlockContent& g = group("DeprecAssets", "EcoDepreciation", 2);
    PrintDepreciableAssets(e, g, aCompared);
  }
  if (e.OwnFunds > 0 || e.Subsidies > 0 || e.TotalLoan() > 0) {
    TReportBlockContent& g = group("Financing", "EcoFinancing", 3);
    const auto fc = EcoColumns(g, {"EcoFinancingTitle", "EcoFinancingValue", "EcoFinancingDetail"});
    TReportBlockContent& title = *fc[0];
    TReportBlockContent& value = *fc[1];
    TReportBlockContent& detail = *fc[2];
    auto row = [&](const std::string& t, const std::string& v, const std::string& d) {
      title.AddLine(t);
      value.AddLine({}, v, e.Currency);
      detail.AddLine(d);
    };
    if (e.OwnFunds > 0) row(T("OwnFunds", toCapital), ReStrN(e.OwnFunds, 2), {});
    if (e.Subsidies > 0) row(T("Subsidies", toCapital), ReStrN(e.Subsidies, 2), {});
    if (e.TotalLoan() > 0)
      for (size_t i = 0; i < e.LoanList.size(); ++i) {
        const TLoan& l = *e.LoanList[i];
        const std::string desc = l.Description();
        const std::string head = e.LoanList.size() == 1 ? T("Loan", toCapital)
                                                        : T("Loan", toCapital) + " " + std::to_string(i + 1);
        row(head + " - " + desc + " - " + std::to_string(l.Duration) + " " + years, ReStrN(l.Amount, 2),
            T("InterestRate", toCapital) + ":  " + PercentStr(l.Rate * 100, 0, 2) + "/" + T("Year"));
      }
  }
  // The tariffs of the sale and of the self-consumption, in their four forms.
  auto tariffs = [&](const std::string& key, const std::string& name, bool hourly, bool seasonal, bool csv,
                     double sp, double sop, double wp, double wop, const std::array<uint8_t, 24>& hours,
                     const std::array<uint8_t, 13>& months) -> TReportBlockContent& {
    TReportBlockContent& g = group(key, name, 3);
    const auto tc = EcoColumns(g, {name + "Title", name + "Value", name + "Comment"});
    TReportBlockContent& title = *tc[0];
    TReportBlockContent& value = *tc[1];
    TReportBlockContent& comment = *tc[2];
    const std::string unit = e.Currency + "/" + TUnits::UName(kind == stPumping ? uim3 : uikWh);
    const std::string tariffKey = name == "EcoSale" ? "FeedInTariff" : "ConsumptionTariff";
    auto row = [&](const std::string& t, const std::string& label, double v, const std::string& c) {
      title.AddLine(t);
      value.AddLine(label, ReStrN(v, 5), unit);
      comment.AddLine(c);
    };
    const std::string peak = T("PeakTariff", toCapital), offPeak = T("OffPeakTariff", toCapital);
    const std::string summer = T("Summer", toCapital), winter = T("Winter", toCapital);
    if (!hourly && !seasonal) {
      if (!csv) row(T(tariffKey, toCapital), {}, sp, {});
    } else if (seasonal && !hourly) {
      row(T(tariffKey, toCapital) + " " + summer, {}, sp, {});
      row(winter, {}, wp, EcoWinterMonthsText(months, f.Northern));
    } else if (hourly && !seasonal) {
      row(T(tariffKey, toCapital), peak, sp, {});
      row({}, offPeak, sop, EcoOffPeakHoursText(hours));
    } else {
      row(T(tariffKey, toCapital) + " " + summer, peak, sp, {});
      row({}, offPeak, sop, EcoOffPeakHoursText(hours));
      row(winter, peak, wp, EcoWinterMonthsText(months, f.Northern));
      row({}, offPeak, wop, {});
    }
    return g;
  };
  if (e.SellingPriceType != taNone) {
    TReportBlockContent& g =
        tariffs(kind == stPumping ? "WaterSale" : "ElectricitySale", "EcoSale", e.SellingPriceHourlyPeak,
                e.SellingPriceSeasonal, e.SellingPriceCsv, e.SummerPeakSaleTariff, e.SummerOffPeakSaleTariff,
                e.WinterPeakSaleTariff, e.WinterOffPeakSaleTariff, e.SellingHourType, e.SellingMonthType);
    if (gridKind) {
      TReportBlockContent& title = g.Children[0];
      TReportBlockContent& value = g.Children[1];
      TReportBlockContent& comment = g.Children[2];
      auto row = [&](const std::string& t, const std::string& v, const std::string& u) {
        title.AddLine(t);
        value.AddLine({}, v, u);
        comment.AddLine({});
      };
      row(T("TariffWarDuration", toCapital), std::to_string(e.Warranty_Duration), years);
      row(T("AnnConnectionTax", toCapital), ReStrN(e.ConnectionTax, 2), e.Currency + "/" + T("Year"));
      row(T("AnnTariffVariation", toCapital), EcoSignedRate(e.SaleTariffEvol), perYear);
      row(T("TariffDropAfterWar", toCapital), ReStrN(e.SaleDrop_AfterWarr * 100, 2), TUnits::UName(uiPCent));
    }
  }
  if (f.UsesSelfConsumption) {
    TReportBlockContent& g = tariffs("Selfconsumption", "EcoSelfConsumption", e.ConsumptionPriceHourlyPeak,
                                     e.ConsumptionPriceSeasonal, e.ConsumptionPriceCsv, e.SummerPeakConsumptionTariff,
                                     e.SummerOffPeakConsumptionTariff, e.WinterPeakConsumptionTariff,
                                     e.WinterOffPeakConsumptionTariff, e.ConsumptionHourType, e.ConsumptionMonthType);
    g.Children[0].AddLine(T("ConsTariffEvolution", toCapital));
    g.Children[1].AddLine({}, EcoSignedRate(e.ConsTariffEvol), perYear);
    g.Children[2].AddLine({});
  }
  // Profitability only for an evaluation that passes its check, as the main results page shows them: after an
  // error (a field out of range, a financing that does not cover the investment, no investment) the indicators,
  // the table and the plots would be figures of nothing, printed as if they were sound.
  if (e.ProjectLife < 1 || !TEcoEvaluation::IndicatorsMeaningful(e.VerifyEvaluation())) return;
  {
    TReportBlockContent& g = group("ReturnOnInvest", "EcoROI", 3);
    const auto rc = EcoColumns(g, {"EcoROITitle", "EcoROIValue", "EcoROIComment"});
    TReportBlockContent& title = *rc[0];
    TReportBlockContent& value = *rc[1];
    TReportBlockContent& comment = *rc[2];
    auto row = [&](const std::string& t, const std::string& v, const std::string& u) {
      title.AddLine(t);
      value.AddLine({}, v, u);
      comment.AddLine({});
    };
    const double payback = e.PaybackPeriod();
    if (payback == -1) row(T("PaybackPeriod", toCapital), T("Unprofitable"), {});
    else row(T("PaybackPeriod", toCapital), ReStr(payback, 0, 1), years);
    row(T("NetPresentValue") + " (" + T("NPV") + ")", ReStrN(e.NPV(), 2), e.Currency);
    row(T("InternalRateOfReturn") + " (" + T("IRR") + ")", e.IRRText(2), e.HasIRR() ? TUnits::UName(uiPCent) : "");
    row(T("ReturnOnInvest") + " (ROI)", ReStr(e.ROI(), 0, 1), TUnits::UName(uiPCent));
    if (e.DividendRate > 0) row(T("PaidDividends", toCapital), ReStrN(e.TotalDividendPaid(), 2), e.Currency);
  }
  {
    const bool kilo = e.AnnualIncomeCalc[1] > 1e6;
    const double k = kilo ? 0.001 : 1.0;
    TReportBlockContent& t =
        aParent.AddChild(T("DetailedEcoResults") + " (" + (kilo ? "k" : "") + e.Currency + ")", "EcoDetailedTable");
    t.BlockWidth = 99;
    // The report draws the table itself in an image block (its headers wrapped in their columns), smaller for a
    // long project so that its rows keep to the page; the texts below are its cells, for what reads them as text.
    TReportImageSlot slot;
    slot.Scale = e.ProjectLife <= 38 ? 1.0 : 38.0 / e.ProjectLife;
    slot.AspectRatio = -1;
    slot.ColumnsInParent = 99;
    t.Image = std::move(slot);
    static const char* kHeads[kFinColCount + 1] = {
        "", "Year", "ElectricitySale", "OwnFunds", "LoanPrincipal", "LoanInterest", "RunningCostsShort",
        "DepreciationAllowShort", "TaxableIncomeShort", "Taxes", "AfterTaxProfit", "DividendsShort",
        "SelfConsSaving_Short", "CumulProfit", "AmortizedShort"};
    std::vector<int> cols;
    for (int c = 1; c <= kFinColCount; ++c)
      if (EcoFinancialColumnShown(e, f.UsesSelfConsumption, f.SelfConsumptionDefined, c)) cols.push_back(c);
    std::vector<std::string> head;
    for (int c : cols)
      head.push_back(c == kFinColSale && kind == stPumping ? T("WaterSaleIncome", toCapital)
                     : c == kFinColCumulProfit ? T(kHeads[c], toCapital) + " (" + T("Discounted") + ")"
                                               : T(kHeads[c], toCapital));
    t.Table.push_back(head);
    for (int y = 0; y <= e.ProjectLife; ++y) {
      std::vector<std::string> row;
      for (int c : cols) {
        const double v = EcoFinancialYearValue(e, f.SelfConsumptionDefined, c, y);
        row.push_back(c == kFinColYear ? std::to_string(y) : c == kFinColAmortized ? PercentStr(v, 0, 1) : ReStrN(v * k, 0));
      }
      t.Table.push_back(std::move(row));
    }
    // Printed without the financial table's own drawing, it is a report table: its columns past the page width
    // go to a band below that repeats the years.
    t.DrawTableAsReportTable(1);
  }
  // The cash flows as curve sets of the report's content rather than the dialog's cash-flow plot object: this
  // layer holds no plot, and the report's curve-set plot draws them with the same bars from zero, colours, fixed
  // year axis and zero line, so that the section also reads as content where no page is drawn.
  const bool kiloPlot = e.YearlyTotalCost(1) > 20000;
  for (const bool cumulative : {false, true}) {
    TCurveSetContent plot;
    plot.AxisX.Title = T("Year_fem", toCapital);
    plot.AxisX.ValMin = e.StartYear - 1;
    plot.AxisX.ValMax = e.StartYear + e.ProjectLife;
    plot.AxisX.Fixed = true;
    TContentChannel ch;
    ch.Kind = TContentCurveKind::ckHisto;
    ch.Color = 0x008000;     // green
    ch.NegColor = 0x0000FF;  // red
    const std::vector<double> v = EcoCashFlowValues(e, f.SelfConsumptionDefined, cumulative);
    double lo = 0, hi = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const double y = (kiloPlot ? 0.001 : 1.0) * v[i];
      ch.Points.push_back({static_cast<double>(e.StartYear + static_cast<int>(i) - 1), y});
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    plot.AxisY.Title = (kiloPlot ? "k" : "") + e.Currency;
    plot.AxisY.ValMin = lo;
    plot.AxisY.ValMax = hi;
    plot.Channels.push_back(std::move(ch));
    if (lo < 0 && hi > 0) plot.Straights.push_back({0, 0, TContentLine::clDouble, 0});
    const std::string title = T(cumulative ? "CumulativeCashFlow" : "YearlyNetProfit") + " (" + (kiloPlot ? "k" : "") +
                              e.Currency + ")";
    EcoImageBlock(aParent, title, cumulative ? "EcoGraphCumCashFlow" : "EcoGraphProfit", std::move(plot), 1.88);
  }
}

void PrintEcoMainResults(TEcoEvaluation& e, double aPNomKWp, double aYearFactor, TReportBlockContent& aParent) {
  e.UpdateResults();
  const tSystemType kind = e.Source != nullptr ? e.Source->SystemType() : stNone;
  TReportBlockContent& top = aParent.AddChild(T("EconomicEvaluation"), {});
  top.BlockWidth = 99;
  top.ChildColumns = 3;
  const std::string perYear = e.Currency + "/" + T("Year_Short");
  const double total = e.TotalInstallCost();
  TReportBlockContent& inv = top.AddChild(T("Investment"), "ResultEcoInvestment");
  inv.AddLine(T("Global", toCapital), ReStrN(total, 2), e.Currency);
  inv.AddLine(T("Specific"), ReStrSignif(total / std::max(aPNomKWp * 1000, 1e-9), 0, 3, 2),
              e.Currency + "/" + TUnits::UName(uiWp));
  TReportBlockContent& yearly = top.AddChild(T("YearlyCost"), "ResultYearlyCost");
  yearly.AddLine(T("Annuities", toCapital), ReStrN(e.LoanAnnuityAmount(1), 2), perYear);
  yearly.AddLine(T("RunningCostsShort"), ReStrN(e.YearlyAvgOperatingCosts(), 2), perYear);
  if (kind == stGrid || kind == stDCGrid || kind == stBattery) {
    const double payback = e.PaybackPeriod();
    if (payback > 0) yearly.AddLine(T("PaybackPeriodShort"), ReStr(payback, 0, 1), T("Years", toSpaceBefore));
    else yearly.AddLine(T("PaybackPeriodShort"), T("Unprofitable"), {});
  }
  TReportBlockContent& lcoe = top.AddChild(T("Lcoe", toCapital), "ResultLCOE");
  const double ey = std::max(e.UsefulEnergy(uikWh) * aYearFactor, 1.0);
  const std::string perKWh = e.Currency + "/" + TUnits::UName(uikWh);
  switch (kind) {
    case stGrid: lcoe.AddLine(T("EnergyCost"), ReStrSignif(e.Lcoe(), 0, 3, 2), perKWh); break;
    case stPumping: {
      lcoe.Title = T("SpecificCost");
      // Per unit of the user's preferred pumped volume, as the results' water lines.
      const tUnitIdent vol = GlobalUnits ? TUnits::UnitGlob(GlobalUnits->VolPmpUnitPref) : uim3;
      const double water = std::max(e.VolumePumped(vol) * aYearFactor, 1.0);
      // Up to 6 decimals: a cost per litre or per gallon has its significant digits past the second decimal, and
      // 2 would print it as 0.00.
      lcoe.AddLine(T("WaterCost"), ReStrSignif(e.YearlyTotalCost(1) / water, 0, 3, 6),
                   e.Currency + "/" + TUnits::UName(vol));
      lcoe.AddLine(T("EnergyCost"), ReStrSignif(e.YearlyTotalCost(1) / ey, 0, 3, 2), perKWh);
      break;
    }
    // The cost per kWh used, discounted over the life, rather than the first year's cost over the energy: the
    // cost page and the results window print that figure under the same caption, and one report giving a
    // stand-alone system two different energy costs would be wrong.
    default: lcoe.AddLine(T("EnergyCost"), ReStrSignif(e.Lcoe(), 0, 3, 2), perKWh); break;
  }
}

// ---- Carbon balance section ----

namespace {

// The system's lifecycle emissions item by item: the items with a quantity (other: with an amount), their value
// per unit, quantity and subtotal in kgCO2.
void CarbonSystemTable(const TCarbonBalance& c, TReportBlockContent& aTop) {
  static const std::pair<tLceItem, const char*> kItems[] = {
      {liModules, "Modules"},        {liTransport1, "Transport"}, {liTransport2, "Transport"},
      {liSupports, "Supports"},      {liConcrete, "Concrete"},    {liInverters, "Inverters"},
      {liCabling, "Wiring"},         {liMaintenance, "Maintenance"}, {liDismantling, "Dismantling"},
      {liOther, "Other"}};
  TEcoTextTable rows;
  for (const auto& [item, key] : kItems) {
    const bool other = item == liOther;
    if ((other ? c.F_Other_LCE : c.Items[item].Qty) <= 1e-9) continue;
    const std::string unit = other ? std::string() : TUnits::UName(c.GetLceSystUnit(item));
    const bool transport = item == liTransport1 || item == liTransport2;
    std::string name = T(key, toCapital);
    if (transport) name += item == liTransport1 ? "1" : "2";
    const double value = c.GetLceSystValue(item);
    std::string lce = transport ? ReStrSignif(value, 0, 3, 2) + " gCO2/" + unit
                                : ReStrSignif(value / 1000, 0, 3, 2) + (other ? " kgCO2" : " kgCO2/" + unit);
    std::string quantity = other ? std::string() : ReStrSignif(c.GetLceSystQuantity(item), 0, 3, 2) + " " + unit;
    rows.push_back({std::move(name), std::move(lce), std::move(quantity),
                    ReStrSignif(c.GetLceSystSubtotal(item) / 1000, 0, 3, 2)});
  }
  if (rows.empty()) return;
  TReportBlockContent& t = aTop.AddChild(T("CO2ReportSysLCETitle", toCapital), "CBSysLCETable");
  t.BlockWidth = 99;
  t.Table = {{T("Item", toCapital), T("LCE"), T("Quantity", toCapital), T("CO2ReportSubtotal", toCapital)},
             {"", "", "", "(" + TUnits::UName(uikgCO2) + ")"}};
  for (auto& r : rows) t.Table.push_back(std::move(r));
  t.DrawTableAsReportTable(2);
}

// The grid's lifecycle emissions of an energy mix: the kinds of more than half a percent, their emission and share;
// the comments of the user's own definitions or fractions under it.
void CarbonGridMixTable(const TCarbonBalance& c, TReportBlockContent& aTop) {
  // Kinds by their index in the sets (Oil, NaturalGas, Nuclear, Wind, Ocean, Hydropower, Geothermal, SolarThermal,
  // SolarPV, Biomass, Coal), in the table's order.
  static const std::pair<int, const char*> kKinds[] = {{10, "Coal"},        {5, "Hydropower"}, {3, "Wind"},
                                                       {2, "nuclear"},      {1, "NaturalGas"}, {0, "Oil"},
                                                       {7, "SolarThermal"}, {8, "SolarPV"},    {6, "Geothermal"},
                                                       {9, "biomass"},      {4, "Marine"}};
  const TEnergyMixSet& def = c.GetCurrent_LCE_Definitions();
  const TEnergyMixSet& frac = c.GetCurrent_Fractions();
  TEcoTextTable rows;
  for (const auto& [i, key] : kKinds) {
    const size_t k = static_cast<size_t>(i);
    if (frac.Values[k] > 0.005)
      rows.push_back({T(key, toCapital), ReStr(def.Values[k], 0, 0), ReStr(frac.Values[k] * 100, 0, 0)});
  }
  if (rows.empty()) return;
  const bool customDef = c.Key_LCE_Definitions_Dict == "Custom", customFrac = c.Key_Fractions_Dict == "Custom";
  TReportBlockContent* box = &aTop;
  if (customDef || customFrac) {
    box = &aTop.AddChild({}, "CBLCEcomment");
    box->BlockWidth = 99;
  }
  TReportBlockContent& t = box->AddChild(T("CO2ReportMixDetails", toCapital), "CBGridLCETable");
  t.BlockWidth = 99;
  t.Table = {{T("EnergyType", toCapital), T("LCE", toCapital) + " ", T("Fraction", toCapital) + " "},
             {"", "(" + TUnits::UName(uigCO2_kWh) + ")", "(" + TUnits::UName(uiPCent) + ")"},
             {"", "", ""}};
  for (auto& r : rows) t.Table.push_back(std::move(r));
  t.DrawTableAsReportTable(3);
  if (customDef) {
    TReportBlockContent& d = box->AddChild(T("LCE_Grid", toCapital) + " - " + T("Definition", toCapital) + " - " +
                                               T("Comment_Descr", toCapital) + ": ",
                                           "CBLCEDefinitionComment");
    for (const std::string& l : c.LCE_Definitions_Comment) d.AddLine(l);
  }
  if (customFrac) {
    TReportBlockContent& f = box->AddChild(T("LCE_Grid", toCapital) + " " + T("Fractions", toCapital) + " - " +
                                               T("Comment_Descr", toCapital) + ": ",
                                           "CBLCEFractionComment");
    for (const std::string& l : c.LCE_Fractions_Comment) f.AddLine(l);
  }
}

}  // namespace

void PrintCarbonBalance(const TCarbonBalance& c, TReportBlockContent& aParent) {
  TReportBlockContent& top = aParent.AddChild(T("CO2ReportTitle"), "CarbonBalance");
  top.BlockWidth = 99;
  top.ChildColumns = 2;
  const double t = TUnits::Mult(uitCO2, vaNone, 0, 1.0);
  auto tonnes = [&](double g, int d) { return ReStr(g / (t > 0 ? t : 1e6), 0, static_cast<uint8_t>(d)); };
  const std::string tName = TUnits::UName(uitCO2);
  const bool degrades = c.AnnualDegradation > 0;
  top.AddLine(T("CO2ReportTotal", toCapital) + (degrades ? " (" + T("WithDegradation") + ")" : "") + ": ",
              tonnes(c.GetCO2Balance(tCO2BalanceMode::absolut), 1), tName);
  TReportBlockContent& em = top.AddChild({}, "CBEmissions");
  {
    TReportBlockContent& gen = em.AddChild(T("CO2ReportGenEmiss", toCapital), "CBEmissionsProduced");
    gen.AddLine(T("CO2ReportTotal", toCapital) + ": ", tonnes(c.GetLCE_System(), 2), tName);
    static const char* kSource[4] = {"None", "CO2ReportCustomValue", "Default", "CO2ReportDetailsFromTable"};
    const int s = std::clamp(static_cast<int>(c.LCE_System_Selection), 0, 3);
    gen.AddLine(T("Source", toCapital) + ": " + T(kSource[s], toCapital));
    if (c.LCE_System_Selection == lcesysManual)
      for (const std::string& l : c.LCE_System_Comment) gen.AddLine(l);
  }
  {
    TReportBlockContent& rep = em.AddChild(T("CO2ReportReplEmiss", toCapital), "CBEmissionsReplaced");
    rep.BlockWidth = 99;
    // The replaced emissions are the first year's production over the whole lifetime; the balance above counts
    // the annual degradation: the reader is told which is which.
    rep.AddLine(T("CO2ReportTotal", toCapital) + (degrades ? " (" + T("WithoutDegradation") + ")" : "") + ": ",
                tonnes(c.GetReplacedEmissions(uigCO2), 1), tName);
    TReportBlockContent& v = rep.AddChild({}, "CBEmissionsReplacedValues");
    const double kWh = c.GetSystemProduction(uikWh);
    if (kWh < 10000) v.AddLine(T("CO2ReportSystProd", toCapital), ReStr(kWh, 0, 2), TUnits::UName(uikWh_y));
    else v.AddLine(T("CO2ReportSystProd", toCapital), ReStr(kWh / 1000, 0, 2), TUnits::UName(uiMWh_y));
    v.AddLine(T("CO2ReportGridLCE", toCapital) + ": ", ReStr(c.GetLCE_Grid(), 0, 0), TUnits::UName(uigCO2_kWh));
    switch (c.LCE_Grid_Selection) {
      case lcegridManual: v.AddLine(T("Source", toCapital) + ": " + T("CO2ReportCustomValue", toCapital)); break;
      case lcegridCountry:
        v.AddLine(T("Source", toCapital) + ": ", T("CO2ReportIEAList", toCapital), {});
        v.AddLine(T("Country", toCapital) + ": ", c.Key_CO2_Emission_Dict, {});
        break;
      case lcegridEnergy_Mix:
        v.AddLine(T("Source", toCapital) + ": " + T("CO2ReportMixFromTable", toCapital));
        v.AddLine(T("CO2ReportMixLCEDef", toCapital) + ": " + c.Key_LCE_Definitions_Dict);
        v.AddLine(T("Fractions", toCapital) + ": ", c.Key_Fractions_Dict, {});
        break;
      default: v.AddLine(T("Source", toCapital) + ": ", T("None", toCapital), {}); break;
    }
    v.AddLine(T("Lifetime", toCapital) + ": ", ReStr(c.SystemLifetime, 0, 0), T("years"));
    v.AddLine(T("AnnualDegradation", toCapital) + ": ", ReStr(c.AnnualDegradation * 100, 0, 1), TUnits::UName(uiPCent));
    if (c.LCE_Grid_Selection == lcegridManual && !c.LCE_Grid_Comment.empty()) {
      TReportBlockContent& cm = rep.AddChild(T("Comment_Descr", toCapital), "CBEmissionsReplacedComment");
      for (const std::string& l : c.LCE_Grid_Comment) cm.AddLine(l);
    }
  }
  // The yearly balance as a curve set of the report's content (this layer holds no plot), drawn as the dialog's
  // carbon balance plot draws it: the points year by year, the zero line for a balance that saves.
  TCurveSetContent plot;
  plot.AxisX.Title = T("Year_fem", toCapital);
  plot.AxisY.Title = T("Balance", toCapital) + " : " + TUnits::UName(uitCO2, true);
  TContentChannel ch;
  ch.Kind = TContentCurveKind::ckPoints;
  ch.Line = TContentLine::clDouble;
  ch.PointStyle = 1;
  ch.Color = 0x008000;
  const int n = std::max(0, static_cast<int>(std::nearbyint(c.SystemLifetime)));
  double lo = 0, hi = 0;
  for (int x = 0; x <= n; ++x) {
    const double y = c.GetCO2BalanceForYear(x) * 1e-6;
    ch.Points.push_back({static_cast<double>(x), y});
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  plot.AxisX.ValMax = n;
  plot.AxisY.ValMin = lo;
  plot.AxisY.ValMax = hi;
  plot.Channels.push_back(std::move(ch));
  if (c.GetLCE_System() >= 0 && c.GetCO2Balance(tCO2BalanceMode::absolut) >= 0)
    plot.Straights.push_back({0, 0, TContentLine::clSingle, 0});
  // The plot in the second of the section's two columns, beside the emissions.
  TReportBlockContent& pb = EcoImageBlock(top, T("CO2ReportPlotTitle"), "CBPlot", std::move(plot), 4.0 / 3.0);
  pb.BlockWidth = 1;
  pb.Image->ColumnsInParent = 1;
  if (c.LCE_System_Selection == lcesysDetailed) CarbonSystemTable(c, top);
  if (c.LCE_Grid_Selection == lcegridEnergy_Mix) CarbonGridMixTable(c, top);
}

}  // namespace tarvik
