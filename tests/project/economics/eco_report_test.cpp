// The economic sections of the report as blocks: tariff hour and month texts, the cost tables in chunks of 45
// rows, the financial analysis of a grid and a stand-alone evaluation, the carbon balance's section, the main
// results' economics, the produced energy of the cost page and what the totals count.
#include "project/economics/eco_report.h"
#include "util/text/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_fake_source.h"
#include "common/shipped_texts.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

using eco_test::TFakeEcoSource;

TEST(EcoReport, OffPeakHoursRunOverMidnight) {
  std::array<uint8_t, 24> h{};
  h.fill(1);
  EXPECT_EQ(EcoOffPeakHoursText(h), "");
  for (int i : {22, 23, 0, 1, 2, 3, 4, 5}) h[static_cast<size_t>(i)] = 2;
  EXPECT_EQ(EcoOffPeakHoursText(h), " 22:00-06:00");
  h[12] = h[13] = 2;
  EXPECT_EQ(EcoOffPeakHoursText(h), " 12:00-14:00, 22:00-06:00");
}

TEST(EcoReport, WinterMonthsFromJulyOnANorthernSite) {
  std::array<uint8_t, 13> m{};
  m.fill(1);
  for (int i : {10, 11, 12, 1, 2, 3}) m[static_cast<size_t>(i)] = 2;
  const std::string oct = T("October_Short"), nov = T("November_short"), dec = T("December_short");
  const std::string jan = T("January_short"), feb = T("February_short"), mar = T("March_short");
  EXPECT_EQ(EcoWinterMonthsText(m, true), " " + oct + ", " + nov + ", " + dec + ", " + jan + ", " + feb + ", " + mar);
  EXPECT_EQ(EcoWinterMonthsText(m, false), " " + jan + ", " + feb + ", " + mar + ", " + oct + ", " + nov + ", " + dec);
}

TEST(EcoReport, EachGroupOfDepreciableAssetsListsItsItemsUnderItsHeading) {
  TEcoEvaluation e;
  for (const char* group : {"Modules", "Inverters"}) {
    auto g = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, group);
    for (int i = 1; i <= 2; ++i) {
      auto c = std::make_unique<TInvestmentCost>(&e, invMisc, deLinear, false, std::string(group) + " " + std::to_string(i));
      c->Quantity = 1;
      c->UnitPrice = 100;
      c->DepreciationDuration = 20;
      g->Subcosts.push_back(std::move(c));
    }
    e.InvestmentCostList.push_back(std::move(g));
  }
  const TEcoTextTable rows = EcoDepreciableAssetRows(e);
  ASSERT_EQ(rows.size(), 7u);  // two headings, four items, the total
  const std::vector<std::string> names{"Modules", "Modules 1", "Modules 2", "Inverters", "Inverters 1", "Inverters 2"};
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& shown = rows[i][0];
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')), names[i]) << "row " << i + 1;
  }
}

// The depreciable assets' header in short lines, as the cost tables': each long caption split in two, its unit on a
// line of its own when the second line is taken, so that the five columns fit the report's frame ("Depreciation
// period (years)" on one line made its column, and the table, wider than the page's frame).
TEST(EcoReport, TheDepreciableAssetsHeaderSplitsItsCaptionsAndPutsTheUnitsUnder) {
  const test::TShippedTexts texts;
  TEcoEvaluation e;
  e.Currency = "USD";
  const TEcoTextTable head = EcoDepreciableAssetHeader(e);
  const auto cap = [](const char* aKey) { return T(aKey, toCapital); };
  std::string method1, method2, period1, period2, residual1, residual2;
  SplitTextInTwo(cap("DepreciationMethod"), method1, method2);
  SplitTextInTwo(cap("DeprecPeriod"), period1, period2);
  SplitTextInTwo(cap("ResidualValue"), residual1, residual2);
  ASSERT_FALSE(period2.empty()) << "the English caption has two words";
  const std::string years = "(" + T("Years") + ")";
  const TEcoTextTable expected = {{cap("Asset"), method1, period1, residual1, cap("Depreciable")},
                                  {"", method2, period2, residual2, "(USD)"},
                                  {"", "", years, "(USD)", ""}};
  ASSERT_EQ(head.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) {
    ASSERT_EQ(head[r].size(), 5u) << "line " << r;
    for (size_t c = 0; c < 5; ++c) {
      std::string shown = head[r][c];
      if (!shown.empty() && shown.front() == '@') shown.erase(0, 1);  // the bold mark of a heading
      EXPECT_EQ(shown, expected[r][c]) << "line " << r << ", column " << c;
    }
  }
  // No heading line longer than the longest caption's half and its unit.
  for (const auto& line : head)
    for (const std::string& cell : line) EXPECT_LE(cell.size(), 16u) << cell;
}

TEST(EcoReport, CostTablesInChunksOf45Rows) {
  TEcoEvaluation e;
  for (int i = 0; i < 50; ++i) {
    auto c = std::make_unique<TInvestmentCost>(&e, invMisc, deNone, false, "Item " + std::to_string(i + 1));
    c->Quantity = i == 0 ? 1 : 2;
    c->UnitPrice = 10;
    e.InvestmentCostList.push_back(std::move(c));
  }
  auto credit = std::make_unique<TInvestmentCost>(&e, invSubsidies, deNone, false, "Grant");
  credit->Quantity = 1;
  credit->UnitPrice = 100;
  credit->CostCredit = incCredit;
  e.InvestmentCostList.push_back(std::move(credit));
  int pos = 0;
  const TEcoTextTable first = EcoInvestmentCostRows(e, pos);
  ASSERT_EQ(first.size(), 45u);
  EXPECT_EQ(pos, 45);
  // A quantity of 1 shows only the total; more, the quantity and the unit price.
  EXPECT_EQ(first[0], (std::vector<std::string>{"Item 1", "", "", "10.00"}));
  EXPECT_EQ(first[1], (std::vector<std::string>{"Item 2", "2", "10.00", "20.00"}));
  const TEcoTextTable second = EcoInvestmentCostRows(e, pos);
  EXPECT_EQ(pos, -1);
  ASSERT_EQ(second.size(), 6u + 2u);  // items 46 to 50, the grant, the total and the depreciable part
  EXPECT_EQ(second[0][0], "Item 46");
  EXPECT_EQ(second[5][3], "-100.00");  // a credit
  EXPECT_EQ(second[6][2], T("Total", toCapital));
  auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "Maintenance");
  op->Price = 100;
  e.OperatingCostList.push_back(std::move(op));
  pos = 0;
  EXPECT_EQ(EcoOperatingCostRows(e, pos).size(), 2u);  // the item and the total (OPEX)
  e.InflationRate = 0.02;
  pos = 0;
  EXPECT_EQ(EcoOperatingCostRows(e, pos).size(), 3u);  // and the yearly average with inflation
}

// Compared with another variant, each chunk of a cost table stands beside the other's chunk of the same rank (its
// rows ended: none); the last chunk is framed above its totals; without a comparison nothing is compared.
TEST(EcoReport, CostTablesStandBesideTheComparedVariantsChunkByChunk) {
  const auto evaluation = [](int aItems, double aPrice, double aInflation) {
    auto e = std::make_unique<TEcoEvaluation>();
    for (int i = 0; i < aItems; ++i) {
      auto c = std::make_unique<TInvestmentCost>(e.get(), invMisc, deNone, false, "Item " + std::to_string(i + 1));
      c->Quantity = 2;
      c->UnitPrice = aPrice;
      e->InvestmentCostList.push_back(std::move(c));
    }
    auto op = std::make_unique<TOperatingCost>(e.get(), opeMaintenance, "Maintenance");
    op->Price = 100;
    e->OperatingCostList.push_back(std::move(op));
    e->InflationRate = aInflation;
    return e;
  };
  const auto own = evaluation(50, 10, 0.02), other = evaluation(46, 12, 0);
  TReportBlockContent page;
  PrintEcoCosts(*own, page, other.get());
  const TReportBlockContent* inst = page.Find("EcoInstCosts");
  ASSERT_NE(inst, nullptr);
  ASSERT_EQ(inst->Children.size(), 2u);
  const TReportImageSlot& first = *inst->Children[0].Image;
  const TReportImageSlot& second = *inst->Children[1].Image;
  // Header lines and 45 rows each; the other's second chunk holds its item 46 and its two totals.
  EXPECT_EQ(first.ComparedTable.size(), 2u + 45u);
  EXPECT_EQ(first.ComparedTable[2], (std::vector<std::string>{"Item 1", "2", "12.00", "24.00"}));
  ASSERT_EQ(second.ComparedTable.size(), 2u + 3u);
  EXPECT_EQ(second.ComparedTable[2][0], "Item 46");
  EXPECT_EQ(second.ComparedTable[3][2], T("Total", toCapital));
  // Framed above the total of the last chunk only; one frame under the two header lines.
  EXPECT_TRUE(first.TableFramedLines.empty());
  EXPECT_EQ(second.TableFramedLines, (std::vector<int>{static_cast<int>(inst->Children[1].Table.size()) - 2 - 2}));
  EXPECT_FALSE(second.TableFrameBetweenHeaderLines);
  EXPECT_EQ(second.TableColumnPosText, (std::vector<int>{5, -5, -5, -5}));
  // The operating costs: the item, the total and the average with inflation (framed above the total); the
  // other's without inflation.
  const TReportBlockContent* ope = page.Find("EcoOpeCostTable");
  ASSERT_NE(ope, nullptr);
  EXPECT_EQ(ope->Table.size(), 2u + 3u);
  EXPECT_EQ(ope->Image->TableFramedLines, (std::vector<int>{1}));
  EXPECT_EQ(ope->Image->ComparedTable.size(), 2u + 2u);
  TReportBlockContent alone;
  PrintEcoCosts(*own, alone);
  EXPECT_TRUE(alone.Find("EcoInstCostTable")->Image->ComparedTable.empty());
}

// An item without a name of its own shows its identifier's words (an empty name never shows the stored code).
TEST(EcoReport, CostRowsNameUnnamedItemsByTheirIdentifier) {
  const test::TShippedTexts texts;
  TFakeEcoSource src;
  src.Kind = stGrid;
  TEcoEvaluation e{&src};
  auto modules = std::make_unique<TInvestmentCost>(&e, invPVModule, deLinear, true, "");
  modules->Quantity = 1;
  modules->UnitPrice = 1000;
  modules->DepreciationDuration = 20;
  e.InvestmentCostList.push_back(std::move(modules));
  auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "");
  op->Price = 100;
  e.OperatingCostList.push_back(std::move(op));
  int pos = 0;
  EXPECT_EQ(EcoInvestmentCostRows(e, pos)[0][0], "PV modules");
  pos = 0;
  EXPECT_EQ(EcoOperatingCostRows(e, pos)[0][0], "Maintenance");
  EXPECT_EQ(EcoDepreciableAssetRows(e)[0][0], "PV modules");
}

struct EcoReportFixture {
  TFakeEcoSource src;
  TEcoEvaluation e{&src};
  EcoReportFixture() {
    src.Kind = stGrid;
    src.Year[viE_Grid] = 1000;
    e.ProjectLife = 20;
    e.StartYear = 2026;
    auto c = std::make_unique<TInvestmentCost>(&e, invPVModule, deLinear, true, "Modules");
    c->Quantity = 1;
    c->UnitPrice = 110000;
    e.InvestmentCostList.push_back(std::move(c));
    e.OwnFunds = 10000;
    e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 100000, 15, 0.03));
    e.SellingPriceType = taFixed;
    e.SellingPriceHourlyPeak = true;
    e.SummerPeakSaleTariff = 0.1;
    e.SummerOffPeakSaleTariff = 0.05;
    e.SellingHourType.fill(1);
    for (int i : {22, 23, 0, 1, 2, 3, 4, 5}) e.SellingHourType[static_cast<size_t>(i)] = 2;
  }
};

TEST(EcoReport, FinancialAnalysisOfAGridEvaluation) {
  EcoReportFixture f;
  TReportBlockContent page;
  PrintFinancialResults(f.e, {}, page);
  for (const char* name : {"EcoPeriod", "EcoInflation", "EcoIncomeDepExpenses", "EcoDepreciation", "EcoFinancing",
                           "EcoSale", "EcoROI", "EcoDetailedTable", "EcoGraphProfit", "EcoGraphCumCashFlow"})
    EXPECT_NE(page.Find(name), nullptr) << name;
  EXPECT_EQ(page.Find("EcoSelfConsumption"), nullptr);
  // One loan: its description and duration in the title, the rate in the comment.
  const TReportBlockContent* fin = page.Find("EcoFinancing");
  ASSERT_EQ(fin->Children.size(), 3u);
  const std::string loan = fin->Children[0].Lines.back().Title;
  EXPECT_EQ(loan, T("Loan", toCapital) + " - " + T("FixedAnnuityLoan", toCapital) + " - 15 " + T("Years")) << loan;
  EXPECT_NE(loan.find(" - 15 " + T("Years")), std::string::npos) << loan;
  EXPECT_NE(fin->Children[2].Lines.back().Title.find(":  3.00"), std::string::npos);
  // The off-peak hours beside the off-peak tariff.
  const TReportBlockContent* sale = page.Find("EcoSale");
  EXPECT_EQ(sale->Children[2].Lines[1].Title, " 22:00-06:00");
  // No income: it never pays back.
  const TReportBlockContent* roi = page.Find("EcoROI");
  EXPECT_EQ(roi->Children[1].Lines[0].Value, T("Unprofitable"));
  // The yearly table: a header and years 0 to 20; the cash flows as bars of 21 years.
  EXPECT_EQ(page.Find("EcoDetailedTable")->Table.size(), 22u);
  const TReportBlockContent* plot = page.Find("EcoGraphCumCashFlow");
  ASSERT_TRUE(plot->Image.has_value());
  ASSERT_EQ(plot->Image->Plot.Channels.size(), 1u);
  EXPECT_EQ(plot->Image->Plot.Channels[0].Points.size(), 21u);
  EXPECT_DOUBLE_EQ(plot->Image->Plot.Channels[0].Points[0].X, 2025);
  // Compared with another evaluation, its depreciable assets stand beside ours (framed under the header and above
  // the total); without a comparison nothing is compared.
  EXPECT_TRUE(page.Find("EcoDepreciableAssetsTable")->Image->ComparedTable.empty());
  EcoReportFixture g;
  g.e.InvestmentCostList[0]->UnitPrice = 90000;
  TReportBlockContent compared;
  PrintFinancialResults(f.e, {}, compared, &g.e);
  const TReportBlockContent* dep = compared.Find("EcoDepreciableAssetsTable");
  ASSERT_NE(dep, nullptr);
  ASSERT_EQ(dep->Image->ComparedTable.size(), dep->Table.size());
  EXPECT_EQ(dep->Image->ComparedTable.back()[4], ReStrN(90000, 2));
  EXPECT_EQ(dep->Table.back()[4], ReStrN(110000, 2));
  const int rows = static_cast<int>(dep->Table.size()) - dep->Image->TableHeaderLines;
  EXPECT_EQ(dep->Image->TableFramedLines, (std::vector<int>{rows - 1}));
}

// An evaluation that fails its check prints its inputs but no profitability: no indicators, table nor plots of a
// financing short of the investment, of a rate beyond its range or of nothing invested.
TEST(EcoReport, AnEvaluationInErrorPrintsNoProfitability) {
  const std::function<void(TEcoEvaluation&)> faults[] = {
      [](TEcoEvaluation& e) { e.OwnFunds = 0; },
      [](TEcoEvaluation& e) { e.InflationRate = 3; },
      [](TEcoEvaluation& e) { e.InvestmentCostList.clear(); },
  };
  int n = 0;
  for (const auto& fault : faults) {
    EcoReportFixture f;
    fault(f.e);
    TReportBlockContent page;
    PrintFinancialResults(f.e, {}, page);
    EXPECT_NE(page.Find("EcoFinancing"), nullptr) << n;
    for (const char* name : {"EcoROI", "EcoDetailedTable", "EcoGraphProfit", "EcoGraphCumCashFlow"})
      EXPECT_EQ(page.Find(name), nullptr) << n << " " << name;
    ++n;
  }
}

TEST(EcoReport, StandAloneHasNoIncomeExpensesNorGridSaleLines) {
  EcoReportFixture f;
  f.src.Kind = stBattery;
  TReportBlockContent page;
  PrintFinancialResults(f.e, {}, page);
  EXPECT_EQ(page.Find("EcoIncomeDepExpenses"), nullptr);
  const TReportBlockContent* sale = page.Find("EcoSale");
  ASSERT_NE(sale, nullptr);
  EXPECT_EQ(sale->Children[0].Lines.size(), 2u);  // the peak and off-peak tariffs only
}

// The cost and carbon tables are drawn as report tables across the page (columns as wide as their texts, those past
// the width in a band below), their captions and the units under them as header lines.
TEST(EcoReport, CostAndCarbonTablesAreReportTablesUnderTheirHeaderLines) {
  EcoReportFixture f;
  f.e.CalculateIncome(f.e.ProjectLife);
  TReportBlockContent page;
  PrintEcoCosts(f.e, page);
  TCarbonBalance c;
  c.SystemLifetime = 20;
  c.LCE_System_Selection = lcesysDetailed;
  c.Items[liModules].Qty = 20;
  c.Items[liModules].Unit = uiModules;
  c.Items[liModules].LCE = 400000;
  c.LCE_Grid_Selection = lcegridEnergy_Mix;
  c.Key_LCE_Definitions_Dict = "Custom";
  c.Key_Fractions_Dict = "Custom";
  c.Custom_Fractions.Values[10] = 0.6;
  c.Custom_Fractions.Values[3] = 0.4;
  c.Custom_LCE_Definitions.Values[10] = 820;
  c.Custom_LCE_Definitions.Values[3] = 11;
  PrintCarbonBalance(c, page);
  struct TCase {
    const char* Name;
    int HeaderLines;
  };
  for (const TCase t : {TCase{"EcoInstCostTable", 2}, TCase{"EcoOpeCostTable", 2}, TCase{"CBSysLCETable", 2},
                        TCase{"CBGridLCETable", 3}}) {
    SCOPED_TRACE(t.Name);
    const TReportBlockContent* b = page.Find(t.Name);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->Image.has_value());
    EXPECT_EQ(b->Image->TableWidth, 690);
    EXPECT_GT(b->Image->TableHeight, 0);
    EXPECT_EQ(b->Image->TableHeaderLines, t.HeaderLines);
    // The first line under the header names an item.
    ASSERT_GT(b->Table.size(), static_cast<size_t>(t.HeaderLines));
    EXPECT_FALSE(b->Table[static_cast<size_t>(t.HeaderLines)][0].empty());
  }
}

TEST(EcoReport, CostSectionAndCarbonBalance) {
  EcoReportFixture f;
  f.e.CalculateIncome(f.e.ProjectLife);
  TReportBlockContent page;
  PrintEcoCosts(f.e, page);
  ASSERT_NE(page.Find("EcoInstCostTable"), nullptr);
  EXPECT_EQ(page.Find("EcoInstCostTable")->Table.size(), 2u + 1u + 2u);  // header lines, the item, the totals
  ASSERT_NE(page.Find("EcoSysSummaryValue"), nullptr);
  EXPECT_EQ(page.Find("EcoSysSummaryValue")->Lines[0].Value, "110000.00");

  TCarbonBalance c;
  c.LCE_Grid_Selection = lcegridManual;
  c.Custom_LCE_Grid = 500;
  c.LCE_System_Selection = lcesysManual;
  c.Custom_LCE_System = 20e6;
  c.SystemLifetime = 20;
  TReportBlockContent cb;
  PrintCarbonBalance(c, cb);
  const TReportBlockContent* p = cb.Find("CBPlot");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Image->Plot.Channels[0].Points.size(), 21u);
  EXPECT_NEAR(p->Image->Plot.Channels[0].Points[0].Y, -20, 1e-9);  // no production known: only the system's own
  EXPECT_NE(cb.Find("CBEmissionsProduced"), nullptr);
  // The emissions and the plot side by side in the section's two columns.
  EXPECT_EQ(cb.Find("CarbonBalance")->ChildColumns, 2);
  EXPECT_EQ(cb.Find("CBEmissions")->BlockWidth, 1);
  EXPECT_EQ(p->BlockWidth, 1);
  EXPECT_EQ(p->Image->ColumnsInParent, 1);
}

// The carbon section details a system counted item by item and a grid of an energy mix: the items with a quantity
// (other by its amount, without quantity), the kinds above half a percent in the table's order, the user's comments.
TEST(EcoReport, CarbonBalanceTablesOfTheItemsAndOfTheEnergyMix) {
  TCarbonBalance c;
  c.SystemLifetime = 20;
  c.LCE_System_Selection = lcesysDetailed;
  c.Items[liModules].Qty = 20;  // 20 modules of 400 kgCO2
  c.Items[liModules].Unit = uiModules;
  c.Items[liModules].LCE = 400000;
  c.Items[liTransport1].Qty = 100;  // 100 km at 50 gCO2 per t.km, 2 t
  c.Items[liTransport1].Unit = uikm;
  c.Items[liTransport1].LCE = 50;
  c.F_Transport_Load = 2;
  c.F_Other_LCE = 3000;
  c.LCE_Grid_Selection = lcegridEnergy_Mix;
  c.Key_LCE_Definitions_Dict = "Custom";
  c.Key_Fractions_Dict = "Custom";
  c.Custom_Fractions.Values[10] = 0.6;    // coal
  c.Custom_Fractions.Values[3] = 0.395;   // wind
  c.Custom_Fractions.Values[0] = 0.005;   // oil: half a percent, not shown
  c.Custom_LCE_Definitions.Values[10] = 820;
  c.Custom_LCE_Definitions.Values[3] = 11;
  c.LCE_Fractions_Comment = {"From the utility's 2025 report"};
  TReportBlockContent cb;
  PrintCarbonBalance(c, cb);
  const TReportBlockContent* sys = cb.Find("CBSysLCETable");
  ASSERT_NE(sys, nullptr);
  ASSERT_EQ(sys->Table.size(), 2u + 3u);  // two heading lines, modules, transport 1, other
  EXPECT_EQ(sys->Table[2][0], T("Modules", toCapital));
  EXPECT_EQ(sys->Table[2][3], "8000");  // kgCO2
  EXPECT_EQ(sys->Table[3][0], T("Transport", toCapital) + "1");
  EXPECT_EQ(sys->Table[3][3], "10.0");  // 100 x 50 x 2 g
  EXPECT_EQ(sys->Table[4][0], T("Other", toCapital));
  EXPECT_TRUE(sys->Table[4][2].empty());
  const TReportBlockContent* mix = cb.Find("CBGridLCETable");
  ASSERT_NE(mix, nullptr);
  ASSERT_EQ(mix->Table.size(), 3u + 2u);  // two heading lines, an empty line, coal, wind
  EXPECT_EQ(mix->Table[3][0], T("Coal", toCapital));
  EXPECT_EQ(mix->Table[3][1], "820");
  EXPECT_EQ(mix->Table[3][2], "60");
  EXPECT_EQ(mix->Table[4][0], T("Wind", toCapital));
  const TReportBlockContent* frac = cb.Find("CBLCEFractionComment");
  ASSERT_NE(frac, nullptr);
  ASSERT_EQ(frac->Lines.size(), 1u);
  EXPECT_NE(cb.Find("CBLCEDefinitionComment"), nullptr);
  // Counted by default and from a country's grid: neither table.
  c.LCE_System_Selection = lcesysDefault;
  c.LCE_Grid_Selection = lcegridManual;
  c.LCE_Grid_Comment = {"Utility figure"};
  TReportBlockContent plain;
  PrintCarbonBalance(c, plain);
  EXPECT_EQ(plain.Find("CBSysLCETable"), nullptr);
  EXPECT_EQ(plain.Find("CBGridLCETable"), nullptr);
  ASSERT_NE(plain.Find("CBEmissionsReplacedComment"), nullptr);
  EXPECT_EQ(plain.Find("CBEmissionsReplacedComment")->Lines[0].Title, "Utility figure");
}

// A pumping system's summary gives its water in the volume unit the user chose for pumping.
TEST(EcoReport, PumpingSummaryInThePumpingVolumeUnit) {
  EcoReportFixture f;
  f.src.Kind = stPumping;
  f.e.CalculateIncome(f.e.ProjectLife);
  const bool had = GlobalUnits != nullptr;
  if (!had) GlobalUnits = std::make_unique<TUnits>();
  const tUnitIdent was = GlobalUnits->VolPmpUnit;
  GlobalUnits->VolPmpUnit = uiGalUS_d;
  TReportBlockContent page;
  PrintEcoCosts(f.e, page);
  GlobalUnits->VolPmpUnit = was;
  if (!had) GlobalUnits.reset();
  const TReportBlockContent* sum = page.Find("EcoSystemSummary");
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->Title, T("SystemSummary", toCapital) + " - " + T("WaterAndEnergyCost"));
  const TReportBlockContent* v = page.Find("EcoSysSummaryValue");
  ASSERT_NE(v, nullptr);
  ASSERT_GE(v->Lines.size(), 2u);
  EXPECT_EQ(v->Lines[v->Lines.size() - 2].Unit, TUnits::UName(TUnits::UnitGlob(uiGalUS_d)));
  EXPECT_EQ(v->Lines.back().Unit, f.e.Currency + "/" + TUnits::UName(TUnits::UnitGlob(uiGalUS_d)));
}

// The main results' economics: the investment per Wp, the loan's annuity (closed form: A = P r / (1 - (1 + r)^-n)),
// and for an evaluation without income the payback never reached; the net present value and the rate of return
// belong to the financial analysis, not to this block.
TEST(EcoReport, MainResultsEconomicsWithAnnuityAndPayback) {
  EcoReportFixture f;
  f.e.SellingPriceType = taNone;
  TReportBlockContent page;
  PrintEcoMainResults(f.e, 100, 1.0, page);
  const TReportBlockContent* inv = page.Find("ResultEcoInvestment");
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(inv->Lines[0].Value, "110000.00");
  EXPECT_NEAR(std::stod(inv->Lines[1].Value), 1.10, 1e-9);  // 110000 / 100 000 Wp
  const TReportBlockContent* yearly = page.Find("ResultYearlyCost");
  ASSERT_NE(yearly, nullptr);
  ASSERT_EQ(yearly->Lines.size(), 3u);
  EXPECT_EQ(yearly->Title, T("YearlyCost"));
  EXPECT_EQ(yearly->Lines[1].Title, T("RunningCostsShort"));
  const double annuity = 100000 * 0.03 / (1 - std::pow(1.03, -15));
  EXPECT_NEAR(std::stod(yearly->Lines[0].Value), annuity, 0.01);
  EXPECT_EQ(yearly->Lines[2].Title, T("PaybackPeriodShort"));
  EXPECT_EQ(yearly->Lines[2].Value, T("Unprofitable"));
  ASSERT_NE(page.Find("ResultLCOE"), nullptr);
  // A pumping system has no payback line, and its cost of the water.
  f.src.Kind = stPumping;
  TReportBlockContent pumping;
  PrintEcoMainResults(f.e, 100, 1.0, pumping);
  EXPECT_EQ(pumping.Find("ResultYearlyCost")->Lines.size(), 2u);
  EXPECT_EQ(pumping.Find("ResultLCOE")->Title, T("SpecificCost"));
}

// A stand-alone system's energy cost is one figure: the summary page's is the cost page's (and the results
// window's), the cost discounted over the life per kWh used.
TEST(EcoReport, AStandAloneSystemsEnergyCostIsOneFigure) {
  EcoReportFixture f;
  f.src.Kind = stBattery;
  f.src.Year[viE_User] = 5000;
  f.src.Hourly[viE_User] = std::vector<double>(8760, 5000.0 / 8760);
  f.e.CalculateIncome(f.e.ProjectLife);
  TReportBlockContent summary, costs;
  PrintEcoMainResults(f.e, 100, 1.0, summary);
  PrintEcoCosts(f.e, costs);
  const TReportBlockContent* lcoe = summary.Find("ResultLCOE");
  ASSERT_NE(lcoe, nullptr);
  ASSERT_EQ(lcoe->Lines.size(), 1u);
  const TReportBlockContent* entries = costs.Find("EcoSysSummaryEntry");
  const TReportBlockContent* values = costs.Find("EcoSysSummaryValue");
  ASSERT_NE(values, nullptr);
  std::string onCostPage;
  for (size_t i = 0; i < values->Lines.size() && i < entries->Lines.size(); ++i)
    if (entries->Lines[i].Title == T("UsedEnergyCost", toCapital)) onCostPage = values->Lines[i].Value;
  ASSERT_FALSE(onCostPage.empty());
  const double shown = std::stod(lcoe->Lines[0].Value), cost = std::stod(onCostPage);
  EXPECT_GT(cost, 0.0);
  EXPECT_NEAR(shown, cost, 0.005 * cost) << lcoe->Lines[0].Value << " against " << onCostPage;
}

// The produced energy of the cost page is the year's net injection the results print; the hours of injection
// that the income counts (the night draw left out) come on a line of their own when they differ.
TEST(EcoReport, ProducedEnergyIsTheResultsFigure) {
  struct TCase {
    const char* Name;
    std::vector<double> Hours;  // kWh
    std::vector<std::string> Energies;
  } cases[] = {
      {"night draw", {600, 500, -100}, {"1000", "1100"}},
      {"no night draw", {600, 400}, {"1000"}},
  };
  for (const TCase& c : cases) {
    EcoReportFixture f;
    f.src.Hourly[viE_Grid] = c.Hours;
    f.e.CalculateIncome(f.e.ProjectLife);
    TReportBlockContent page;
    PrintEcoCosts(f.e, page);
    const TReportBlockContent* entries = page.Find("EcoSysSummaryEntry");
    const TReportBlockContent* values = page.Find("EcoSysSummaryValue");
    ASSERT_NE(values, nullptr) << c.Name;
    std::vector<std::string> energies;
    for (size_t i = 0; i < values->Lines.size(); ++i)
      if (entries->Lines[i].Title == T("ProducedEnergy", toCapital) || entries->Lines[i].Title == T("EnergySoldToTheGrid"))
        energies.push_back(values->Lines[i].Value);
    EXPECT_EQ(energies, c.Energies) << c.Name;
  }
}

// The carbon balance says which total counts the annual degradation; the financial table says its cumulative
// profit is discounted.
TEST(EcoReport, TotalsSayWhatTheyCount) {
  for (const double degradation : {0.01, 0.0}) {
    TCarbonBalance c;
    c.AnnualDegradation = degradation;
    TReportBlockContent cb;
    PrintCarbonBalance(c, cb);
    const std::string total = cb.Find("CarbonBalance")->Lines[0].Title;
    const std::string replaced = cb.Find("CBEmissionsReplaced")->Lines[0].Title;
    EXPECT_EQ(total.find(T("WithDegradation")) != std::string::npos, degradation > 0) << total;
    EXPECT_EQ(replaced.find(T("WithoutDegradation")) != std::string::npos, degradation > 0) << replaced;
  }
  EcoReportFixture f;
  TReportBlockContent page;
  PrintFinancialResults(f.e, {}, page);
  const std::vector<std::string>& head = page.Find("EcoDetailedTable")->Table[0];
  EXPECT_NE(std::find(head.begin(), head.end(), T("CumulProfit", toCapital) + " (" + T("Discounted") + ")"), head.end());
}

}  // namespace
}  // namespace tarvik
