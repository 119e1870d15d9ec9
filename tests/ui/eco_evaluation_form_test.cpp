// The economic evaluation dialog over a copy of the demo project, as a user types, chooses and presses in it: the
// rules it keeps without a window (a typed cost, the tariff options, the summary's energies, the per-Wp display),
// then the dialog on the demo variant after its run: a tariff typed and kept by OK (flags set, block written),
// Cancel that asks and gives the variant back as it was (a variant without an evaluation keeps none), costs typed
// into the trees, loans added and removed, the figures of the command line, and the dashboard's button.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <QGroupBox>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QHeaderView>

#include <gtest/gtest.h>

#include "common/shipped_texts.h"
#include "project/economics/currencies.h"
#include "ui/framework/help_window.h"
#include "project/economics/price_list.h"
#include "project/economics/eco_fake_source.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_report.h"
#include "plot/simulation/var_simul_plot.h"
#include "project/economics/eco_variant_source.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/project/new_project.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "ui/components/common/currencies_form.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/economics/eco_cost_item_form.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/economics/eco_provision_form.h"
#include "ui/economics/eco_evaluation_session.h"
#include "ui/economics/carbon_rules.h"
#include "ui/economics/carbon_combo_boxes.h"
#include "ui/components/common/currency_combo.h"
#include "ui/economics/sale_tariff_rules.h"
#include "project/economics/carbon_balance.h"
#include "plot/economics/fin_results.h"
#include "plot/editing/hour_def_plot.h"
#include "ui/framework/plot_form.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/results/result_form.h"
#include "ui/shell/main_window.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

TEST(EcoEvaluationRules, ATypedCostIsANumberOrRefused) {
  ThreadGlobalVars().ThousandCar = '\0';
  struct Case {
    const char* Text;
    bool Valid;
    double Value;
  } const cases[] = {
      {"1,500.25", true, 1500.25},  // "," groups thousands beside a decimal point
      {"1 500", true, 1500.0},
      {"12,5", true, 12.5},         // a decimal comma without a point
      {"1e3", true, 1000.0},        // an exponent is a number, not the digits "13"
      {"-250", true, 250.0},        // a credit is told by the item, not the sign
      {"", true, 0.0},
      {"$", false, 0.0},            // a currency sign alone is no amount
      {"12abc", false, 0.0},
      {"1.2.3", false, 0.0},
  };
  for (const Case& c : cases) {
    const std::optional<double> v = ParseCostCell(c.Text);
    ASSERT_EQ(v.has_value(), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_DOUBLE_EQ(*v, c.Value) << c.Text;
    }
  }
}

TEST(EcoEvaluationRules, TariffOptionsFollowTheControlTouched) {
  struct Case {
    tTariffSender Sender;
    tTariffType TypeBefore;
    bool Peak, Seasonal, Csv;  // before
    tTariffType TypeAfter;
    bool PeakAfter, SeasonalAfter, CsvAfter;
  } const cases[] = {
      {tTariffSender::SaleCsv, taVariable, true, true, true, taVariable, false, false, true},
      {tTariffSender::SaleHourlyOrSeasonal, taVariable, false, true, true, taVariable, false, true, false},
      {tTariffSender::SaleFixed, taFixed, true, true, true, taFixed, false, false, false},
      {tTariffSender::SaleVariable, taVariable, false, false, false, taVariable, true, false, false},
      // A variable tariff left without any option is a fixed one, whoever started the refresh.
      {tTariffSender::None, taVariable, false, false, false, taFixed, false, false, false},
  };
  for (const Case& c : cases) {
    TEcoEvaluation e;
    e.SellingPriceType = c.TypeBefore;
    e.SellingPriceHourlyPeak = c.Peak;
    e.SellingPriceSeasonal = c.Seasonal;
    e.SellingPriceCsv = c.Csv;
    ApplyTariffOptionRules(e, c.Sender);
    const int i = static_cast<int>(&c - cases);
    EXPECT_EQ(e.SellingPriceType, c.TypeAfter) << i;
    EXPECT_EQ(e.SellingPriceHourlyPeak, c.PeakAfter) << i;
    EXPECT_EQ(e.SellingPriceSeasonal, c.SeasonalAfter) << i;
    EXPECT_EQ(e.SellingPriceCsv, c.CsvAfter) << i;
  }
  // The consumption tariff by the same rules, on its own fields.
  TEcoEvaluation e;
  e.ConsumptionPriceType = taVariable;
  e.ConsumptionPriceCsv = true;
  e.ConsumptionPriceHourlyPeak = true;
  e.SellingPriceHourlyPeak = true;
  ApplyTariffOptionRules(e, tTariffSender::ConsCsv);
  EXPECT_FALSE(e.ConsumptionPriceHourlyPeak);
  EXPECT_TRUE(e.SellingPriceHourlyPeak);
}

TEST(EcoEvaluationRules, SummaryEnergiesAndCostDisplay) {
  // 10 000 kWh is shown in MWh with one decimal; 9 999 kWh stays in kWh without decimals, 523.4 kWh as 523
  // (3 significant digits, at most one decimal).
  EXPECT_EQ(EnergySummaryOf(10000.0, 2500.0).Used, "10.0");
  EXPECT_TRUE(EnergySummaryOf(10000.0, 2500.0).MWh);
  EXPECT_EQ(EnergySummaryOf(10000.0, 2500.0).Excess, "2.5");
  EXPECT_EQ(EnergySummaryOf(9999.0, 0.0).Used, "9999");
  EXPECT_FALSE(EnergySummaryOf(9999.0, 0.0).MWh);
  EXPECT_EQ(EnergySummaryOf(523.4, 0.0).Used, "523");
  EXPECT_EQ(EnergySummaryOf(538.74, 297.86).Excess, "298");
  EXPECT_EQ(EnergySummaryOf(150300.0, 0.0).Used, "150");
  EXPECT_EQ(EnergySummaryOf(52.34, 0.0).Used, "52.3");
  // Per Wp of a 6 kWp array; an array without power shows the whole amounts rather than dividing by zero.
  const TCostDisplay wp = CostDisplayOf(pkByWp, "USD", 6000.0, 30.0);
  EXPECT_DOUBLE_EQ(wp.Mult, 1.0 / 6000.0);
  EXPECT_EQ(wp.Unit, "USD/Wp");
  EXPECT_DOUBLE_EQ(CostDisplayOf(pkBySqm, "USD", 6000.0, 30.0).Mult, 1.0 / 30.0);
  const TCostDisplay none = CostDisplayOf(pkByWp, "USD", 0.0, 0.0);
  EXPECT_DOUBLE_EQ(none.Mult, 1.0);
  EXPECT_FALSE(none.PerUnit);
  EXPECT_EQ(none.Unit, "USD");
}

TEST(EcoEvaluationRules, TheResultsAmounts) {
  ThreadGlobalVars().ThousandCar = '\0';
  // Two decimals below a million of either sign, none from a million on.
  struct Case {
    double Value;
    const char* Text;
  } cases[] = {{999999.994, "999999.99"}, {1000000.0, "1000000"}, {-1000000.0, "-1000000"}, {-12.5, "-12.50"}, {0.0, "0.00"}};
  for (const Case& c : cases) EXPECT_EQ(EcoAmountText(c.Value), c.Text) << c.Value;
  // The own funds keep their decimals up to a million itself.
  EXPECT_EQ(EcoFundsDecimals(1000000.0), 2);
  EXPECT_EQ(EcoFundsDecimals(1000000.01), 0);
}

TEST(EcoEvaluationRules, TheResultsTablesScrollRange) {
  // Rows: the project's years, year 0, the two head rows and the totals; 17.2 pixels a row.
  struct Case {
    int Life, Height, Max;
  } cases[] = {{20, 300, 24 - 17}, {10, 300, 0}, {20, 0, 24}, {25, 172, 29 - 10}, {25, 171, 29 - 9}, {1, -5, 5}};
  for (const Case& c : cases) EXPECT_EQ(EcoResultsScrollMax(c.Life, c.Height), c.Max) << c.Life << " " << c.Height;
}

// A component's price as its row's button takes it: the inverter of sub-array 1 also into sub-array 3, which has
// the same inverter, not into sub-array 2; a battery that is a sub-item numbered 1 gets its price too; a kind
// without a price in the list is left as it was.
TEST(EcoEvaluationRules, AComponentsPriceGoesToItsRows) {
  struct TSource : eco_test::TFakeEcoSource {
    std::string ComponentFileName(tInvestmentCostIdent aIdent, int i) const override {
      return aIdent == invBattery ? "Pack.BTR" : TFakeEcoSource::ComponentFileName(aIdent, i);
    }
  } src;
  src.Kind = stGrid;
  src.ModuleFiles = {"M.PAN", "M.PAN", "M.PAN"};
  src.InverterFiles = {"A.OND", "B.OND", "A.OND"};
  src.Quantities = {{{invInverter, 1}, 1.0}, {{invBattery, 1}, 1.0}};
  TPricingSingleton prices;
  const auto price = [&](tObjPVType aKind, const char* aFile, double aUnit) {
    TSellerPrice p;
    p.ComponentType = aKind;
    p.ComponentNameF = aFile;
    p.SellerNameF = "Shop.REV";
    p.CurrencyCode = "EUR";
    p.UnitPrice = aUnit;
    p.IsCurrent = true;
    prices.SetSellerPrice(p, true);
  };
  price(pvGInverter, "A.OND", 800.0);
  price(pvBattery, "Pack.BTR", 5000.0);
  TEcoEvaluation e(&src, "EUR");
  e.fPricingSingleton = &prices;
  auto inverters = std::make_unique<TInvestmentCost>(&e, invInverter, deNone, true, "");
  for (int n = 1; n <= 3; ++n) {
    auto sub = std::make_unique<TInvestmentCost>(&e, invInverter, deNone, true, "");
    sub->SubFieldNb = n;
    sub->Quantity = 1;
    sub->UnitPrice = 10.0 * n;
    inverters->Subcosts.push_back(std::move(sub));
  }
  e.InvestmentCostList.push_back(std::move(inverters));
  auto storage = std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "Storage");
  auto battery = std::make_unique<TInvestmentCost>(&e, invBattery, deNone, true, "");
  battery->Quantity = 1;
  storage->Subcosts.push_back(std::move(battery));
  e.InvestmentCostList.push_back(std::move(storage));
  auto module = std::make_unique<TInvestmentCost>(&e, invPVModule, deNone, true, "");
  module->UnitPrice = 150.0;
  e.InvestmentCostList.push_back(std::move(module));

  EXPECT_DOUBLE_EQ(TakeComponentPrice(e, invInverter, 1), 800.0);
  const auto& subs = e.InvestmentCostList[0]->Subcosts;
  EXPECT_DOUBLE_EQ(subs[0]->UnitPrice, 800.0);
  EXPECT_DOUBLE_EQ(subs[1]->UnitPrice, 20.0);
  EXPECT_DOUBLE_EQ(subs[2]->UnitPrice, 800.0);
  EXPECT_DOUBLE_EQ(TakeComponentPrice(e, invBattery, 1), 5000.0);
  EXPECT_DOUBLE_EQ(e.InvestmentCostList[1]->Subcosts[0]->UnitPrice, 5000.0);
  EXPECT_DOUBLE_EQ(TakeComponentPrice(e, invPVModule, 1), 0.0);
  EXPECT_DOUBLE_EQ(e.InvestmentCostList[2]->UnitPrice, 150.0);
}

TEST(EcoEvaluationRules, CostItemsMovedAndRemovedWhereTheyAre) {
  TEcoEvaluation e;
  // Two top items of the same value, the first with two sub-items: the one named is the one touched.
  for (int i = 0; i < 3; ++i) e.InvestmentCostList.push_back(std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "same"));
  TInvestmentCost* a = e.InvestmentCostList[0].get();
  TInvestmentCost* b = e.InvestmentCostList[1].get();
  TInvestmentCost* c = e.InvestmentCostList[2].get();
  a->Subcosts.push_back(std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "x"));
  a->Subcosts.push_back(std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "y"));
  TInvestmentCost* y = a->Subcosts[1].get();
  const auto order = [&] {
    std::string s;
    for (const auto& i : e.InvestmentCostList) s += i.get() == a ? 'a' : i.get() == b ? 'b' : 'c';
    return s;
  };
  // A block moves whole; the first of a level does not go up; a sub-item moves among its siblings only.
  MoveCostItems(e, true, {b, c}, true);
  EXPECT_EQ(order(), "bca");
  MoveCostItems(e, true, {b}, true);
  EXPECT_EQ(order(), "bca");
  MoveCostItems(e, true, {b, c}, false);
  EXPECT_EQ(order(), "abc");
  MoveCostItems(e, true, {y}, true);
  EXPECT_EQ(a->Subcosts[0].get(), y);
  // The second of two equal items goes, not the first; a parent goes with its sub-items.
  EXPECT_EQ(RemoveCostItems(e, true, {c}), 1);
  EXPECT_EQ(order(), "ab");
  EXPECT_EQ(RemoveCostItems(e, true, {a}), 1);
  EXPECT_EQ(order(), "b");
  EXPECT_EQ(RemoveCostItems(e, false, {b}), 0);  // not of the operating list
}

TEST(EcoEvaluationRules, AComputedAmountGoesToOneItem) {
  TEcoEvaluation e;
  // A provision under the maintenance, another at the top: the first in the list's order takes it, alone.
  auto maintenance = std::make_unique<TOperatingCost>(&e, opeMaintenance, "Maintenance");
  maintenance->Subcosts.push_back(std::make_unique<TOperatingCost>(&e, opeInverterReplacement, "under"));
  e.OperatingCostList.push_back(std::move(maintenance));
  e.OperatingCostList.push_back(std::make_unique<TOperatingCost>(&e, opeInverterReplacement, "top"));
  ASSERT_TRUE(WriteOperatingAmount(e, opeInverterReplacement, 90.0));
  EXPECT_DOUBLE_EQ(e.OperatingCostList[0]->Subcosts[0]->Price, 90.0);
  EXPECT_DOUBLE_EQ(e.OperatingCostList[1]->Price, 0.0);
  EXPECT_FALSE(WriteOperatingAmount(e, opeFuel, 10.0));
}

TEST(EcoEvaluationRules, PeakAndOffPeakPeriodsOfTheDay) {
  // The hours of a day from a text of 24 letters: P peak, O off-peak.
  const auto day = [](const char* aHours) {
    std::array<uint8_t, 24> t{};
    for (size_t h = 0; h < 24; ++h) t[h] = aHours[h] == 'P' ? kPeakHour : kOffPeakHour;
    return t;
  };
  struct Case {
    const char* Hours;
    std::vector<TTariffPeriod> Periods;  // type, number, start, end
  } const cases[] = {
      // Off-peak from 22 h to 5 h is one period over midnight, 22:00 to 06:00.
      {"OOOOOOPPPPPPPPPPPPPPPPOO", {{kPeakHour, 1, 6, 22}, {kOffPeakHour, 1, 22, 6}}},
      // A run from midnight: the last run of the day ends where it starts.
      {"PPPPPPOOOOOOOOOOOOOOOOOO", {{kPeakHour, 1, 0, 6}, {kOffPeakHour, 1, 6, 0}}},
      // A day of one type is one period from 00:00 to 00:00.
      {"PPPPPPPPPPPPPPPPPPPPPPPP", {{kPeakHour, 1, 0, 0}}},
      {"OOOOOOOOOOOOOOOOOOOOOOOO", {{kOffPeakHour, 1, 0, 0}}},
      // Five peak periods are counted (the fifth has no label on the page).
      {"POPOPOPOPOOOOOOOOOOOOOOO",
       {{kPeakHour, 1, 0, 1}, {kOffPeakHour, 1, 1, 2}, {kPeakHour, 2, 2, 3}, {kOffPeakHour, 2, 3, 4},
        {kPeakHour, 3, 4, 5}, {kOffPeakHour, 3, 5, 6}, {kPeakHour, 4, 6, 7}, {kOffPeakHour, 4, 7, 8},
        {kPeakHour, 5, 8, 9}, {kOffPeakHour, 5, 9, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<TTariffPeriod> got = TariffPeriods(day(c.Hours));
    ASSERT_EQ(got.size(), c.Periods.size()) << c.Hours;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Type, c.Periods[i].Type) << c.Hours << " #" << i;
      EXPECT_EQ(got[i].Number, c.Periods[i].Number) << c.Hours << " #" << i;
      EXPECT_EQ(got[i].Start, c.Periods[i].Start) << c.Hours << " #" << i;
      EXPECT_EQ(got[i].End, c.Periods[i].End) << c.Hours << " #" << i;
    }
  }
  EXPECT_EQ(PeriodStartText(6), "06:00 -");
  EXPECT_EQ(PeriodEndText(22), "22:00");
  // The dial shows every hour that is not off-peak as peak; written back, each hour is one or the other.
  std::array<uint8_t, 24> t = day("OOOOOOPPPPPPPPPPPPPPPPOO");
  t[3] = 0;
  EXPECT_EQ(PeakBitsOf(t), 0x3FFFC8u);
  SetHourTypes(0x3FFFC0u, t);
  EXPECT_EQ(t, day("OOOOOOPPPPPPPPPPPPPPPPOO"));
  EXPECT_EQ(DaysInMonth(2), 28);
  EXPECT_EQ(DaysInMonth(4), 30);
  EXPECT_EQ(DaysInMonth(12), 31);
}

// The carbon balance's combo boxes: the grid emission table's countries appended after what the box holds, the
// start value chosen when the table has it (else the last); an item's units with its own chosen, an item whose unit
// is none of them taking the first.
TEST(EcoCarbonComboBoxes, CountriesOfTheTableAndUnitsOfAnItem) {
  tarvik_testing::EnsureUiApp();
  const TCarbonDefinitions saved = TCarbonBalance::Definitions();
  TCarbonDefinitions defs;
  defs.GridEmission = {{"Austria", 150}, {"Chile", 400}, {"Germany", 380}};
  TCarbonBalance::SetDefinitions(defs);
  struct TCountry {
    std::string Start;
    QString Selected;
  };
  for (const TCountry& c : {TCountry{"Chile", "Chile"}, TCountry{"Mars", "Germany"}, TCountry{"", "Germany"}}) {
    QComboBox box;
    box.addItem(QStringLiteral("Kept"));
    FillCountryEmissionsComboBox(&box, c.Start);
    ASSERT_EQ(box.count(), 4) << c.Start;
    EXPECT_EQ(box.itemText(0), QStringLiteral("Kept"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Austria"));
    EXPECT_EQ(box.currentText(), c.Selected) << c.Start;
  }
  TCarbonBalance::SetDefinitions(saved);
  struct TUnits3 {
    tLceItem Item;
    tUnitIdent Stored;
    int Count;
    int Selected;
    tUnitIdent After;
  };
  for (const TUnits3& u : {TUnits3{liModules, uikWp, 3, 1, uikWp}, TUnits3{liInverters, uiNone, 2, 0, uiUnits},
                           TUnits3{liTransport2, uiNM, 3, 2, uiNM}, TUnits3{liMaintenance, uiNone, 1, 0, uiYear},
                           TUnits3{liOther, uiNone, 0, -1, uiNone}}) {
    SCOPED_TRACE(static_cast<int>(u.Item));
    TCarbonBalance b;
    b.Items[u.Item].Unit = u.Stored;
    QComboBox box;
    FillUnitComboBox(&box, b, u.Item);
    EXPECT_EQ(box.count(), u.Count);
    EXPECT_EQ(box.currentIndex(), u.Selected);
    EXPECT_EQ(b.GetLceSystUnit(u.Item), u.After);
    if (u.Count > 0) {
      EXPECT_EQ(box.itemText(0).toStdString(), TUnits::UName(TCarbonBalance::UnitList(u.Item)[0]));
    }
  }
}

TEST(EcoEvaluationRules, CarbonProductionAndTheSharesSum) {
  EXPECT_EQ(CarbonProductionTextOf(9999.0).Text, "9999");
  EXPECT_FALSE(CarbonProductionTextOf(9999.0).MWh);
  EXPECT_EQ(CarbonProductionTextOf(10000.0).Text, "10.0");
  EXPECT_TRUE(CarbonProductionTextOf(10000.0).MWh);
  // Black within 1 % of the whole, orange within 2 %, red beyond, on both sides.
  struct Case {
    double Sum;
    uint32_t Colour;
  } const cases[] = {{1.0, 0}, {1.005, 0}, {0.995, 0}, {1.015, 33023}, {0.985, 33023}, {0.97, 255}, {1.03, 255}};
  for (const Case& c : cases) EXPECT_EQ(FractionSumColour(c.Sum), c.Colour) << c.Sum;
}

TEST(EcoEvaluationRules, TheFinancingPie) {
  TEcoEvaluation e;
  e.OwnFunds = 2000.0;
  e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 1000.0, 10, 0.03));
  e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 500.0, 10, 0.03));
  auto cost = std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "works");
  cost->Quantity = 1.0;
  cost->UnitPrice = 4000.0;
  e.InvestmentCostList.push_back(std::move(cost));
  ASSERT_DOUBLE_EQ(e.TotalInstallCost(), 4000.0);
  // Own funds, two numbered loans and the 500 missing; no subsidies, no slice for them.
  std::vector<TFinIncomeSlice> s = FinancingSlices(e);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_DOUBLE_EQ(s[0].Value, 2000.0);
  EXPECT_EQ(s[0].Color, 8388608u);
  EXPECT_DOUBLE_EQ(s[1].Value, 1000.0);
  EXPECT_NE(s[1].Label.find(" 1"), std::string::npos);
  EXPECT_NE(s[1].Color, s[2].Color);
  EXPECT_DOUBLE_EQ(s[3].Value, 500.0);
  EXPECT_EQ(s[3].Color, 255u);
  // Less than half a currency unit missing is not missing; any excess is one.
  e.OwnFunds = 2499.6;
  EXPECT_EQ(FinancingSlices(e).size(), 3u);
  e.OwnFunds = 2500.0;
  EXPECT_EQ(FinancingSlices(e).size(), 3u);
  e.OwnFunds = 2500.4;
  s = FinancingSlices(e);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NEAR(s[3].Value, 0.4, 1e-9);
}

// The number a label begins with, its thousands separators dropped (the thread's are none here).
double LabelNumber(const QLabel* aLabel) {
  QString t = aLabel->text().section(QLatin1Char(' '), 0, 0);
  t.remove(QLatin1Char(',')).remove(QLatin1Char('\''));
  return t.toDouble();
}

// The value `tarvik-cli economics` prints for aItem on the project aPrj.
double CliEconomicsValue(const std::string& aPrj, const std::string& aItem) {
  const std::optional<QString> value = tarvik_testing::CliItemValue(
      tarvik_testing::RunCli({QStringLiteral("economics"), QString::fromStdString(aPrj)}).Text, QString::fromStdString(aItem));
  return value ? value->toDouble() : NAN;
}

class EcoEvaluationFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ThreadGlobalVars().ThousandCar = '\0';
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("eco_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("eco_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    ASSERT_FALSE(Variant->EcoEvaluation.IsEmpty());
    BlockAtOpen = Variant->EcoEvaluation.Lines;
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) {
      Hook.AnswerNext(true);
      Dlg->reject();
    }
    Dlg.reset();
  }
  // The run the income and the results read.
  void Simulate() {
    ASSERT_TRUE(Window->Session().Simulate([](double) { return true; }).HasNoFatalError());
    BlockAtOpen = Variant->EcoEvaluation.Lines;
  }
  void Open(tEcoPage aPage = tEcoPage::Costs) {
    Dlg = std::make_unique<TEcoEvaluationForm>(Window.get(), *Variant);
    ASSERT_TRUE(Dlg->ReadError().IsEmpty()) << Dlg->ReadError().EMessage;
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    GoTo(aPage);
  }
  void GoTo(tEcoPage aPage) {
    Dlg->Pages()->setCurrentIndex(static_cast<int>(aPage));
    QApplication::processEvents();
  }
  // The variant's stored evaluation, read back.
  std::unique_ptr<TEcoEvaluation> Stored() {
    auto e = std::make_unique<TEcoEvaluation>(&Source);
    EXPECT_FALSE(e->FromBlock(Variant->EcoEvaluation, Variant->GetVersion()).HasFatalError());
    return e;
  }
  // Types into a cell of a cost tree as the user does: the cell chosen, F2, the text, Enter.
  void TypeInCell(QTreeWidget* aTree, QTreeWidgetItem* aRow, int aColumn, const QString& aText) {
    aTree->setFocus();
    aTree->setCurrentItem(aRow, aColumn);
    QTest::keyClick(aTree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor in the cell";
    tarvik_testing::RetypeEdit(editor, aText);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
  }
  QTreeWidgetItem* InvRow(const QString& aName) {
    const auto found = Dlg->InvestmentTree()->findItems(aName, Qt::MatchContains | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.first();
  }
  QAbstractButton* OkButton() const { return Dlg->ButtonRow()->OkButton(); }
  QAbstractButton* CancelButton() const { return Dlg->ButtonRow()->CancelButton(); }

  tarvik_testing::TMessageHook Hook;
  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::vector<std::string> BlockAtOpen;
  std::unique_ptr<TEcoEvaluationForm> Dlg;
  TEcoVariantSource Source{nullptr};
};

TEST_F(EcoEvaluationFormTest, ATariffTypedIsKeptByOkWithTheFlags) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  Variant->SetEcoEvalValid(false);
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Sale));
  EXPECT_FALSE(OkButton()->isEnabled());  // nothing changed yet
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoSaleFixedPriceId), QStringLiteral("0.15")));
  EXPECT_DOUBLE_EQ(Dlg->Session().Eco().SummerPeakSaleTariff, 0.15);
  EXPECT_TRUE(OkButton()->isEnabled());
  EXPECT_EQ(Variant->EcoEvaluation.Lines, BlockAtOpen);  // the variant is written only by OK
  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_TRUE(Dlg->WroteChange());
  EXPECT_DOUBLE_EQ(Stored()->SummerPeakSaleTariff, 0.15);
  EXPECT_TRUE(Variant->GetBit(kVCBitEcoEval));
  EXPECT_TRUE(Variant->GetBit(kVCBitEcoEvalValid));
}

// A discount rate typed is refused as the file's reader refuses it, below -50 % a year (at -100 % the discounting
// divides by zero, at -90 % a year's flow weighs 1e25 times as much after 25 years): the evaluation keeps its
// rate, OK closes nothing and the variant's evaluation stays as it was; -40 % is taken.
TEST_F(EcoEvaluationFormTest, ADiscountRateTypedIsRefusedAsTheFileRefusesIt) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const double stored = Stored()->DiscountRate;
  const struct {
    const char* Typed;
    bool Taken;
  } cases[] = {{"-90", false}, {"-100", false}, {"-51", false}, {"-40", true}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
    auto* edit = Dlg->findChild<QLineEdit*>(QStringLiteral("DiscountRateEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit, QString::fromLatin1(c.Typed)));
    Hook.AnswerNext(true);
    if (c.Taken) {
      tarvik_testing::Press(OkButton());
      EXPECT_FALSE(Dlg->isVisible()) << c.Typed;
      EXPECT_DOUBLE_EQ(Stored()->DiscountRate, -0.4) << c.Typed;
      continue;
    }
    // Refused: the evaluation keeps its rate, and OK (when the dialog offers it) closes nothing.
    EXPECT_DOUBLE_EQ(Dlg->Session().Eco().DiscountRate, stored) << c.Typed;
    if (OkButton()->isEnabled()) tarvik_testing::Press(OkButton());
    EXPECT_TRUE(Dlg->isVisible()) << c.Typed;
    EXPECT_DOUBLE_EQ(Stored()->DiscountRate, stored) << c.Typed;
    Hook.AnswerNext(true);
    Dlg->reject();
  }
}

TEST_F(EcoEvaluationFormTest, CancelAsksAndGivesTheVariantBack) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const std::unique_ptr<TEcoEvaluation> before = Stored();
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoOwnFundsId), QStringLiteral("3000")));
  EXPECT_DOUBLE_EQ(Dlg->Session().Eco().OwnFunds, 3000.0);
  // A project life out of its range left in its edit: Escape asks all the same. No: the dialog stays with the edit.
  auto* life = Dlg->Control<QLineEdit>(kEcoProjectLifeId);
  life->setFocus();
  life->selectAll();
  QTest::keyClicks(life, QStringLiteral("0"));
  Hook.AnswerNext(false);
  QTest::keyClick(Dlg.get(), Qt::Key_Escape);
  ASSERT_TRUE(Dlg->isVisible());
  EXPECT_DOUBLE_EQ(Dlg->Session().Eco().OwnFunds, 3000.0);
  ASSERT_EQ(Hook.Messages().size(), 1u);
  // Yes: closed, the variant as it was.
  Hook.AnswerNext(true);
  tarvik_testing::Press(CancelButton());
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Hook.Messages().size(), 2u);
  EXPECT_FALSE(Dlg->WroteChange());
  EXPECT_EQ(Variant->EcoEvaluation.Lines, BlockAtOpen);
  EXPECT_EQ(Stored()->IsEqual(before.get()), 0u);
}

// The summary's yearly cost and energy cost say what they stand for.
TEST_F(EcoEvaluationFormTest, TheSummarysCostsSayWhatTheyStandFor) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
  const std::pair<const char*, const char*> cases[] = {{"EnYearlyCostVLabel", "TotalYearlyCostHint"},
                                                       {"EnergyCostVLabel", "EnergyCostHint"},
                                                       {"PaybackSummaryVLabel", "EnergyCostHint"}};
  for (const auto& [name, key] : cases) {
    auto* label = Dlg->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->toolTip(), UiText(key)) << name;
  }
}

// The cost boxes say what they hold: the yearly operating costs, their OPEX total and the CAPEX of the results.
TEST_F(EcoEvaluationFormTest, TheCostBoxesNameTheirStatementsHeads) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Costs));
  const QString ope = UiText("OpeCosts", toCapital);
  auto* box = Dlg->findChild<QGroupBox*>(QStringLiteral("OperatingCostsGroupB"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title(), ope + QStringLiteral(" (") + UiText("Yearly_male") + QStringLiteral(")"));
  auto* opex = Dlg->findChild<QLabel*>(QStringLiteral("YearlyCostLabel"));
  ASSERT_NE(opex, nullptr);
  EXPECT_EQ(opex->text(), ope + QStringLiteral(" (OPEX)"));
  auto* capex = Dlg->findChild<QGroupBox*>(QStringLiteral("InstallCostResultsGroupB"));
  ASSERT_NE(capex, nullptr);
  EXPECT_EQ(capex->title(), UiText("InstallCosts", toCapital) + QStringLiteral(" (CAPEX)"));
  auto* resultsOpex = Dlg->findChild<QLabel*>(QStringLiteral("OpexLabel"));
  ASSERT_NE(resultsOpex, nullptr);
  EXPECT_EQ(resultsOpex->text(), ope + QStringLiteral(" (OPEX)"));
}

TEST_F(EcoEvaluationFormTest, AVariantWithoutEvaluationKeepsNoneAfterCancel) {
  ASSERT_EQ(Window->Session().VariantFiles().size(), 3u);
  ASSERT_TRUE(Window->Session().SelectVariant(1).HasNoFatalError());
  Variant = Window->Session().Variant();
  ASSERT_TRUE(Variant->EcoEvaluation.IsEmpty());
  ASSERT_NO_FATAL_FAILURE(Open());
  // The default cost lists of the system are shown, and are no change of the user's: OK stays off until one.
  EXPECT_GT(Dlg->InvestmentTree()->topLevelItemCount(), 0);
  EXPECT_FALSE(OkButton()->isEnabled());
  tarvik_testing::Press(CancelButton());
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(Hook.Messages().empty());  // nothing to drop, nothing asked
  EXPECT_TRUE(Variant->EcoEvaluation.IsEmpty());
  EXPECT_TRUE(Variant->CarbonBalance.IsEmpty());
}

TEST_F(EcoEvaluationFormTest, CostsTypedIntoTheTrees) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QTreeWidget* inv = Dlg->InvestmentTree();
  QTreeWidgetItem* wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NE(wiring, nullptr);
  auto* item = reinterpret_cast<TInvestmentCost*>(wiring->data(0, Qt::UserRole + 1).value<quintptr>());
  ASSERT_NE(item, nullptr);
  ASSERT_NO_FATAL_FAILURE(TypeInCell(inv, wiring, 2, QStringLiteral("1,500.25")));
  EXPECT_DOUBLE_EQ(item->UnitPrice, 1500.25);
  // Demo: 15 x 180 + 900 + 15 x 45 + wiring + 1500.
  EXPECT_NEAR(LabelNumber(Dlg->InstallCostSummary()), 2700 + 900 + 675 + 1500.25 + 1500, 0.005);
  // A currency sign is no amount: told, and the price stays.
  wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NO_FATAL_FAILURE(TypeInCell(inv, wiring, 2, QStringLiteral("$")));
  EXPECT_DOUBLE_EQ(item->UnitPrice, 1500.25);
  ASSERT_FALSE(Hook.Messages().empty());
  // The total of a row: the unit price follows the quantity (1).
  wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NO_FATAL_FAILURE(TypeInCell(inv, wiring, 4, QStringLiteral("1e3")));
  EXPECT_DOUBLE_EQ(item->UnitPrice, 1000.0);
  // The quantity of a component is the variant's: no editor opens on it.
  QTreeWidgetItem* module = InvRow(QStringLiteral("Tarvik Demo 400M"));
  ASSERT_NE(module, nullptr);
  inv->setFocus();
  inv->setCurrentItem(module, 1);
  QTest::keyClick(inv, Qt::Key_F2);
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  // ... and is grey, where its unit price, which the user types, is black.
  EXPECT_EQ(module->foreground(1).color(), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(module->foreground(2).color(), QColor(Qt::black));
  EXPECT_EQ(module->toolTip(1), UiText("CmpQuantityWarning"));
  EXPECT_TRUE(InvRow(QStringLiteral("Wiring"))->toolTip(1).isEmpty());
  // An operating cost: maintenance 100 typed to 250.
  QTreeWidget* ope = Dlg->OperatingTree();
  const auto found = ope->findItems(QStringLiteral("Maintenance"), Qt::MatchContains | Qt::MatchRecursive, 0);
  ASSERT_FALSE(found.isEmpty());
  ASSERT_NO_FATAL_FAILURE(TypeInCell(ope, found.first(), 2, QStringLiteral("250")));
  EXPECT_DOUBLE_EQ(Dlg->Session().Eco().OperatingCostList[0]->Price, 250.0);
  EXPECT_TRUE(OkButton()->isEnabled());
}

// A universal battery counts in kWh: its quantity and its price per kWh say so, and the cells typed with the unit
// still read the figure; another item's cells are the bare figures.
TEST(EcoEvaluationRules, AUniversalBatteryCostIsCountedInKWh) {
  TInvestmentCost battery(nullptr, invBattery, deNone, true, "");
  battery.ValueType = valAmount;
  battery.Quantity = 10;
  battery.UnitPrice = 150;
  const std::string kWh = TUnits::UName(uikWh);
  const TInvestmentCellTexts t = InvestmentCellTexts(battery, 1, "EUR", true);
  EXPECT_EQ(t.Quantity, ReStr(10, 0, 2) + " " + kWh);
  EXPECT_EQ(t.UnitPrice, ReStrN(150, 2) + " EUR/" + kWh);
  EXPECT_EQ(ParseInvestmentCell(t.Quantity, InvestmentCellDecoration(battery, false, "EUR", true)), 10.0);
  EXPECT_EQ(ParseInvestmentCell("200 EUR/" + kWh, InvestmentCellDecoration(battery, true, "EUR", true)), 200.0);
  const TInvestmentCellTexts plain = InvestmentCellTexts(battery, 1, "EUR", false);
  EXPECT_EQ(plain.Quantity, ReStr(10, 0, 2));
  EXPECT_EQ(plain.UnitPrice, ReStrN(150, 2));
  battery.CostIdent = invWiring;
  EXPECT_EQ(InvestmentCellTexts(battery, 1, "EUR", true).Quantity, ReStr(10, 0, 2));
}

// Values given to the trees as if typed: the unit price of the n-th row of an item (none beyond the rows there
// are), the price of an operating row; a percentage shows its rate with the percent sign and its base as "of
// <base>", and the cell typed with those words still reads the figure.
TEST_F(EcoEvaluationFormTest, CostsGivenAsIfTypedAndThePercentageCells) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Costs));
  TEcoEvaluation& e = Dlg->Session().Eco();
  QTreeWidgetItem* wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NE(wiring, nullptr);
  auto* item = reinterpret_cast<TInvestmentCost*>(wiring->data(0, Qt::UserRole + 1).value<quintptr>());
  ASSERT_NE(item, nullptr);
  Dlg->EditInvestmentCostPrice(invWiring, 800, 0);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(item->UnitPrice, 800.0);
  Dlg->EditInvestmentCostPrice(invWiring, 900, 1);  // no second wiring row
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(item->UnitPrice, 800.0);
  Dlg->EditInvestmentCostQuantity(invWiring, 2);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(item->Quantity, 2.0);
  Dlg->EditOperatingCostPrice(opeMaintenance, 300);
  QApplication::processEvents();
  TOperatingCost* maintenance = nullptr;
  for (auto& o : e.OperatingCostList)
    if (o->CostIdent == opeMaintenance) maintenance = o.get();
  ASSERT_NE(maintenance, nullptr);
  EXPECT_DOUBLE_EQ(maintenance->Price, 300.0);

  item->ValueType = valPercentage;
  Dlg->EditInvestmentCostRate(invWiring, 5, 2000);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(item->PercentageRate, 5.0);
  EXPECT_DOUBLE_EQ(item->PercentageBase, 2000.0);
  wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NE(wiring, nullptr);
  EXPECT_TRUE(wiring->text(0).endsWith(QStringLiteral(" (") + QString::fromStdString(TUnits::UName(uiPCent)) + QLatin1Char(')')))
      << wiring->text(0).toStdString();
  EXPECT_EQ(wiring->text(1), QString::fromStdString(PercentStr(5, 0, 2)));
  const auto of = [](const QString& aBase) { return UiText("OfXX").replace(QStringLiteral("{1}"), aBase); };
  EXPECT_EQ(wiring->text(2), of(QString::fromStdString(ReStrN(2000, 2))));
  ASSERT_NO_FATAL_FAILURE(TypeInCell(Dlg->InvestmentTree(), wiring, 2, of(QStringLiteral("2500"))));
  EXPECT_DOUBLE_EQ(item->PercentageBase, 2500.0);
  wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NO_FATAL_FAILURE(TypeInCell(Dlg->InvestmentTree(), wiring, 1, QStringLiteral("7 %")));
  EXPECT_DOUBLE_EQ(item->PercentageRate, 7.0);
  // Its total follows from the rate and the base: grey, and F2 opens no editor there.
  wiring = InvRow(QStringLiteral("Wiring"));
  EXPECT_EQ(wiring->foreground(4).color(), QColor(0x80, 0x80, 0x80));
  Dlg->InvestmentTree()->setFocus();
  Dlg->InvestmentTree()->setCurrentItem(wiring, 4);
  QTest::keyClick(Dlg->InvestmentTree(), Qt::Key_F2);
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  EXPECT_TRUE(Hook.Messages().empty());
}

// A component's price taken from its dialog: the module's price list says 123.45 a piece in the evaluation's
// currency; the dialog saved (13) writes it into the module's row, cancelled (2) writes nothing, and per Wp the
// rows have no button (the price written is one piece's).
TEST_F(EcoEvaluationFormTest, AComponentsPriceTakenFromItsDialog) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Costs));
  TEcoEvaluation& e = Dlg->Session().Eco();
  TPricingSingleton prices;
  e.fPricingSingleton = &prices;
  const std::string module = e.Source->ComponentFileName(invPVModule, 1);
  ASSERT_FALSE(module.empty());
  const auto moduleItem = [&]() -> TInvestmentCost* {
    for (auto& item : e.InvestmentCostList) {
      if (item->CostIdent == invPVModule && item->Subcosts.empty()) return item.get();
      for (auto& sub : item->Subcosts)
        if (sub->CostIdent == invPVModule && sub->SubFieldNb == 1) return sub.get();
    }
    return nullptr;
  };
  ASSERT_NE(moduleItem(), nullptr);
  const double before = moduleItem()->UnitPrice;
  const QString name = QStringLiteral("componentPrice%1_1").arg(static_cast<int>(invPVModule));
  // The row's button as shown (the rows are made anew at each refresh, the old buttons going).
  const auto shownButton = [&]() -> QPushButton* {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QPushButton* b : Dlg->InvestmentTree()->findChildren<QPushButton*>(name))
      if (b->isVisible()) return b;
    return nullptr;
  };
  QPushButton* button = shownButton();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->toolTip().isEmpty());
  // Unstubbed, the button opens the module's own dialog on the sub-array's module, at its prices and asking before
  // a changed module is saved; closed, nothing is written.
  TPVModule* shownModule = nullptr;
  QString shownPage;
  int shownOption = 0;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TPVModuleForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* dlg = dynamic_cast<TPVModuleForm*>(QApplication::activeModalWidget());
    shownModule = dlg->PVModule;
    shownPage = dlg->PageControl()->currentWidget()->objectName();
    shownOption = dlg->Option;
    dlg->reject();
  });
  Hook.AnswerNext(true);
  tarvik_testing::Press(button);
  EXPECT_EQ(shownModule, Variant->GetMainArray()->SubArray(1)->PVModule.get());
  EXPECT_EQ(shownPage, QStringLiteral("CommercialTab"));
  EXPECT_EQ(shownOption, kPVModuleEdit | kPVModuleOpenCommercial | kPVModuleAskSave);
  // The inverter's row opens the inverter's dialog the same way.
  const QString inverterName = QStringLiteral("componentPrice%1_1").arg(static_cast<int>(invInverter));
  QPushButton* inverterButton = nullptr;
  for (QPushButton* b : Dlg->InvestmentTree()->findChildren<QPushButton*>(inverterName))
    if (b->isVisible()) inverterButton = b;
  ASSERT_NE(inverterButton, nullptr);
  shownPage.clear();
  shownOption = 0;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TGridInverterForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* dlg = dynamic_cast<TGridInverterForm*>(QApplication::activeModalWidget());
    shownPage = dlg->PageControl()->currentWidget()->objectName();
    shownOption = dlg->Option;
    dlg->reject();
  });
  Hook.AnswerNext(true);
  tarvik_testing::Press(inverterButton);
  EXPECT_EQ(shownPage, QStringLiteral("CommercialTab"));
  EXPECT_EQ(shownOption, kGInverterEdit | kGInverterOpenCommercial | kGInverterAskSave);
  EXPECT_DOUBLE_EQ(moduleItem()->UnitPrice, before);
  button = shownButton();
  ASSERT_NE(button, nullptr);
  int opened = 0;
  int answer = 2;
  Dlg->RunComponentDialog = [&](tInvestmentCostIdent aIdent, int aSubField) {
    ++opened;
    EXPECT_EQ(aIdent, invPVModule);
    EXPECT_EQ(aSubField, 1);
    TSellerPrice p;
    p.ComponentType = pvModule;
    p.ComponentNameF = module;
    p.SellerNameF = "Seller.REV";
    p.CurrencyCode = e.Currency;
    p.UnitPrice = 123.45;
    p.IsCurrent = true;
    prices.SetSellerPrice(p, true);
    return answer;
  };
  tarvik_testing::Press(button);
  EXPECT_EQ(opened, 1);
  EXPECT_DOUBLE_EQ(moduleItem()->UnitPrice, before);  // cancelled: nothing written
  answer = 13;
  button = shownButton();
  ASSERT_NE(button, nullptr);
  tarvik_testing::Press(button);
  EXPECT_EQ(opened, 2);
  EXPECT_NEAR(moduleItem()->UnitPrice, 123.45, 1e-9);
  EXPECT_TRUE(OkButton()->isEnabled());
  tarvik_testing::Press(Dlg.get()->findChild<QRadioButton*>(QStringLiteral("valuesByWp")));
  QApplication::processEvents();
  EXPECT_EQ(shownButton(), nullptr);
  e.fPricingSingleton = nullptr;
}

TEST_F(EcoEvaluationFormTest, PerWpDisplay) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto* byWp = Dlg->findChild<QRadioButton*>(QStringLiteral("valuesByWp"));
  ASSERT_NE(byWp, nullptr);
  tarvik_testing::Press(byWp);
  EXPECT_EQ(Dlg->Session().Eco().PriceKind, pkByWp);
  // 6175 USD over the 15 x 400 Wp of the demo.
  EXPECT_NEAR(LabelNumber(Dlg->InstallCostSummary()), 6175.0 / 6000.0, 0.005);
  // The quantities and unit prices are not shown per Wp.
  QTreeWidgetItem* wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NE(wiring, nullptr);
  EXPECT_TRUE(wiring->text(2).isEmpty());
}

TEST_F(EcoEvaluationFormTest, LoansAddedAndRemoved) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
  TEcoEvaluation& e = Dlg->Session().Eco();
  ASSERT_EQ(e.LoanList.size(), 1u);  // the demo's 4175 at 4 %
  // A picture button: its words are its hint.
  EXPECT_TRUE(Dlg->AddLoanButton()->text().isEmpty());
  EXPECT_EQ(Dlg->AddLoanButton()->toolTip(), UiText("UiEcoAddLoan"));
  tarvik_testing::Press(Dlg->AddLoanButton());
  tarvik_testing::Press(Dlg->AddLoanButton());
  ASSERT_EQ(e.LoanList.size(), 3u);
  EXPECT_FALSE(Dlg->AddLoanButton()->isEnabled());
  EXPECT_EQ(e.LoanList[2]->Duration, e.ProjectLife);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 4 + 1), QStringLiteral("500")));
  EXPECT_DOUBLE_EQ(e.LoanList[1]->Amount, 500.0);
  // The first row's own delete button: the two others move up and stay bound to their loans, under their IDs.
  QWidget* secondRow = Dlg->Control<QLineEdit>(kEcoLoanFirstId + 4 + 1);
  const int secondTop = secondRow->y();
  tarvik_testing::Press(Dlg->DeleteLoanButton(0));
  QApplication::processEvents();
  ASSERT_EQ(e.LoanList.size(), 2u);
  EXPECT_DOUBLE_EQ(e.LoanList[0]->Amount, 500.0);
  EXPECT_TRUE(Dlg->AddLoanButton()->isEnabled());
  EXPECT_EQ(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 1), nullptr);
  ASSERT_EQ(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 4 + 1), secondRow);
  Dlg->findChild<QWidget*>(QStringLiteral("LoansPanel"))->layout()->activate();
  EXPECT_LT(secondRow->y(), secondTop);  // moved up into the first row's place
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 4 + 1), QStringLiteral("600")));
  EXPECT_DOUBLE_EQ(e.LoanList[0]->Amount, 600.0);
  // The next loan takes the IDs freed, in the last row.
  tarvik_testing::Press(Dlg->AddLoanButton());
  ASSERT_EQ(e.LoanList.size(), 3u);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 1), QStringLiteral("50")));
  EXPECT_DOUBLE_EQ(e.LoanList[2]->Amount, 50.0);
  EXPECT_EQ(Dlg->DeleteLoanButton(2)->objectName(), QStringLiteral("DeleteLoanBtn%1").arg(kEcoLoanFirstId));
  tarvik_testing::Press(Dlg->DeleteLoanButton(2));
  QApplication::processEvents();
  ASSERT_EQ(e.LoanList.size(), 2u);
  // 6175 of investment against 2000 own funds and 600 of loans: 3575 missing.
  EXPECT_TRUE(Dlg->FinancingBalance()->isVisible());
  EXPECT_NEAR(LabelNumber(Dlg->FinancingBalance()), 6175.0 - 2000.0 - 600.0, 0.005);
  EXPECT_TRUE(Dlg->FinancingView()->isVisible());
}

// Financing that does not cover the installation is said with both amounts and what to change.
TEST_F(EcoEvaluationFormTest, AFinancingShortOfTheInstallationSaysWhatToChange) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
  // The demo's 6175 of installation against 100 of own funds and its loan of 4175.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoOwnFundsId), QStringLiteral("100")));
  const QString said = Dlg->WarningLabel()->text();
  EXPECT_TRUE(Dlg->WarningLabel()->isVisible());
  EXPECT_TRUE(said.contains(QStringLiteral("6175.00")) && said.contains(QStringLiteral("4275.00"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("own funds")) && !said.contains(QStringLiteral("inverter"))) << said.toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoOwnFundsId), QStringLiteral("2000")));
  EXPECT_FALSE(Dlg->WarningLabel()->text().contains(QStringLiteral("own funds"))) << Dlg->WarningLabel()->text().toStdString();
}

TEST_F(EcoEvaluationFormTest, ResultsAreTheCommandLines) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Results));
  const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
  const double lcoe = CliEconomicsValue(prj, "lcoe");
  const double npv = CliEconomicsValue(prj, "npv");
  ASSERT_FALSE(std::isnan(lcoe));
  ASSERT_FALSE(std::isnan(npv));
  EXPECT_NEAR(LabelNumber(Dlg->ResultLabel("LcoeVLabel")), lcoe, 0.00005);
  EXPECT_NEAR(LabelNumber(Dlg->LcoeSummary()), lcoe, 0.00005);
  EXPECT_NEAR(LabelNumber(Dlg->ResultLabel("NpvVLabel")), npv, 0.005);
  // Dark green for a gain, red for none.
  EXPECT_TRUE(Dlg->ResultLabel("NpvVLabel")->styleSheet().contains(npv > 0 ? QStringLiteral("#004000")
                                                                            : QStringLiteral("#ff0000")))
      << Dlg->ResultLabel("NpvVLabel")->styleSheet().toStdString();
  // Year 0 and the 25 years of the demo's project, then the totals.
  ASSERT_NE(Dlg->DetailedTable(), nullptr);
  EXPECT_EQ(Dlg->DetailedTable()->NLig, 25 + 4);
  EXPECT_FALSE(Dlg->WarningLabel()->isVisible()) << Dlg->WarningLabel()->text().toStdString();
}

// The window, the report and the command line give one set of figures, those of a hand calculation after the Parts'
// formulas: the demo after its run with its inverter typed to 1500 (a provision of 1500 / 12 years = 125 a year
// beside maintenance 100 and insurance 50), the financing following the installation of 6775 (own funds 2000 and
// the 4 % loan over 10 years of 4175 both times 6775 / 6175), the sale tariff of 0.12 rising 2 % a year and
// dropping 30 % after its 20 years of warranty, a connection charge of 20, production -1 % a year, discounted at
// 3 %, no tax. The summary follows the typed cost at once, and the payback falls in the year where the table's
// amortized share reaches 100 %.
TEST_F(EcoEvaluationFormTest, WindowReportAndCommandGiveTheHandCalculation) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_NO_FATAL_FAILURE(Open());
  QTreeWidgetItem* inverter = InvRow(QStringLiteral("Grid 5 kW 1 MPPT"));
  ASSERT_NE(inverter, nullptr);
  ASSERT_NO_FATAL_FAILURE(TypeInCell(Dlg->InvestmentTree(), inverter, 2, QStringLiteral("1500")));
  EXPECT_NEAR(LabelNumber(Dlg->InstallCostSummary()), 6775.0, 0.005);
  // Hand figures. The energy sold: the run's hourly injection (none drawn back counts).
  std::vector<double> hours;
  std::vector<TDate> dates;
  TEcoVariantSource src(Variant);
  ASSERT_TRUE(src.HourlyValues(viE_Grid, uikWh, hours, dates));
  double E = 0.0;
  for (const double h : hours) E += std::max(0.0, h);
  ASSERT_GT(E, 8000.0);
  const double k = 6775.0 / 6175.0, own = 2000.0 * k, loan = 4175.0 * k, r = 0.04, opex = 100 + 50 + 1500.0 / 12;
  const double annuity = loan * r / (1 - std::pow(1 + r, -10));
  double npv = -own, costs = own, energy = 0.0, debt = loan, cum = 0.0, payback = -1.0;
  for (int n = 1; n <= 25; ++n) {
    const double prod = std::pow(0.99, n - 1);
    const double tariff = n <= 20 ? 0.12 * std::pow(1.02, n - 1) : 0.12 * std::pow(1.02, 19) * 0.7;
    const double pay = n <= 10 ? annuity : 0.0;
    const double principal = n <= 10 ? pay - debt * r : 0.0;
    debt -= principal;
    const double profit = E * prod * tariff - 20 - opex - pay;
    const double q = std::pow(1.03, n);
    npv += profit / q;
    costs += (opex + pay + 20) / q;
    energy += E * prod / q;
    const double F = profit / q + principal;
    if (payback < 0 && cum + F >= 6775.0) payback = n - 1 + (6775.0 - cum) / F;
    cum += F;
  }
  const double lcoe = costs / energy;
  ASSERT_GT(payback, 0.0);
  // The summary as soon as the cost is typed (the tariff's evolution not typed yet: the LCOE does not hold it).
  EXPECT_NEAR(LabelNumber(Dlg->LcoeSummary()), lcoe, 0.00006);
  GoTo(tEcoPage::Sale);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoSaleEvolId), QStringLiteral("2")));
  GoTo(tEcoPage::Results);
  EXPECT_NEAR(LabelNumber(Dlg->ResultLabel("LcoeVLabel")), lcoe, 0.00006);
  EXPECT_NEAR(LabelNumber(Dlg->ResultLabel("NpvVLabel")), npv, 0.01);
  EXPECT_NEAR(LabelNumber(Dlg->ResultLabel("PaybackPeriodVLabel")), payback, 0.051);
  EXPECT_NEAR(LabelNumber(Dlg->PaybackSummary()), payback, 0.051);
  EXPECT_FALSE(Dlg->WarningLabel()->isVisible()) << Dlg->WarningLabel()->text().toStdString();
  // The first year the table's amortized share reaches 100 % is the year the payback falls in.
  const TEcoEvaluation& shown = Dlg->Session().Eco();
  int full = 0;
  while (full <= 25 && EcoFinancialYearValue(shown, false, kFinColAmortized, full) < 100.0) ++full;
  EXPECT_EQ(full, static_cast<int>(std::ceil(payback)));
  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  // The report's financial analysis, from the variant's block as it prints it.
  {
    TEcoEvaluation e(&src);
    ASSERT_FALSE(e.FromBlock(Variant->EcoEvaluation, Variant->GetVersion()).HasFatalError());
    TReportBlockContent root;
    PrintFinancialResults(e, TEcoReportFacts{}, root);
    const TReportBlockContent* roi = root.Find("EcoROIValue");
    ASSERT_NE(roi, nullptr);
    ASSERT_GE(roi->Lines.size(), 2u);
    EXPECT_NEAR(std::stod(roi->Lines[0].Value), payback, 0.051);
    std::string npvText = roi->Lines[1].Value;
    std::erase(npvText, ',');
    EXPECT_NEAR(std::stod(npvText), npv, 0.01);
    EXPECT_NEAR(e.Lcoe(), lcoe, 1e-9);
  }
  // The command line, on the saved project.
  const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
  EXPECT_NEAR(CliEconomicsValue(prj, "lcoe"), lcoe, 0.00006);
  EXPECT_NEAR(CliEconomicsValue(prj, "npv"), npv, 0.01);
  EXPECT_NEAR(CliEconomicsValue(prj, "payback"), payback, 0.006);
}

// What the window computes is what the saved file gives the report and the command line: a connection charge
// typed with decimals the file does not keep counts as the whole charge it keeps. One unit more a year over the
// demo's 25 years at 3 % takes the annuity factor (1 - 1.03^-25) / 0.03 = 17.4131 off the NPV.
TEST_F(EcoEvaluationFormTest, TheWindowComputesWhatTheSavedFileGives) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Results));
  const double before = LabelNumber(Dlg->ResultLabel("NpvVLabel"));
  ASSERT_NEAR(Dlg->Session().Eco().ConnectionTax, 20.0, 1e-9);
  GoTo(tEcoPage::Sale);
  QLineEdit* charge = Dlg->Control<QLineEdit>(kEcoConnectionTaxId);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(charge, QStringLiteral("21.4")));
  EXPECT_DOUBLE_EQ(Dlg->Session().Eco().ConnectionTax, 21.0);
  EXPECT_DOUBLE_EQ(charge->text().toDouble(), 21.0) << charge->text().toStdString();
  GoTo(tEcoPage::Results);
  const double shown = LabelNumber(Dlg->ResultLabel("NpvVLabel"));
  EXPECT_NEAR(before - shown, (1 - std::pow(1.03, -25)) / 0.03, 0.01);
  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
  EXPECT_NEAR(CliEconomicsValue(prj, "npv"), shown, 0.005);
  TEcoVariantSource src(Variant);
  TEcoEvaluation e(&src);
  ASSERT_FALSE(e.FromBlock(Variant->EcoEvaluation, Variant->GetVersion()).HasFatalError());
  TReportBlockContent root;
  PrintFinancialResults(e, TEcoReportFacts{}, root);
  const TReportBlockContent* roi = root.Find("EcoROIValue");
  ASSERT_TRUE(roi != nullptr && roi->Lines.size() >= 2);
  std::string npvText = roi->Lines[1].Value;
  std::erase(npvText, ',');
  EXPECT_NEAR(std::stod(npvText), shown, 0.005);
}

// Both cost bars: pictures with their hints, in the same order, the page's help last; the help opens the costs
// page of the help.
TEST_F(EcoEvaluationFormTest, CostToolBarsArePicturesWithHintsAndTheirHelp) {
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const bool investment : {true, false}) {
    SCOPED_TRACE(investment);
    for (const auto& [name, key] : std::vector<std::pair<const char*, const char*>>{
             {"selectAll", "SelectAll"}, {"upCost", "UpCost"}, {"saveTemplate", "SaveCostTemplate"}, {"helpCosts", "Help"}}) {
      QPushButton* b = Dlg->CostButton(investment, name);
      ASSERT_NE(b, nullptr) << name;
      EXPECT_TRUE(b->text().isEmpty()) << name;
      EXPECT_FALSE(b->icon().isNull()) << name;
      EXPECT_EQ(b->toolTip(), UiText(key, toCapital)) << name;
    }
    EXPECT_TRUE(Dlg->CostButton(investment, "helpCosts")->isEnabled());
  }
  tarvik_testing::TMessageHook hook;
  if (ui::THelpWindow::Existing() != nullptr) ui::THelpWindow::Instance().close();
  tarvik_testing::Press(Dlg->CostButton(false, "helpCosts"));
  const bool opened = hook.Count() == 0
                          ? ui::THelpWindow::Existing() != nullptr && ui::THelpWindow::Instance().Topic() == kEcoCostsHelpTopic
                          : hook.Messages()[0].Details.contains(QStringLiteral("/%1.html").arg(kEcoCostsHelpTopic));
  EXPECT_TRUE(opened);
  if (ui::THelpWindow::Existing() != nullptr) ui::THelpWindow::Instance().close();
}

TEST_F(EcoEvaluationFormTest, CostActionsAndTemplates) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TEcoEvaluation& e = Dlg->Session().Eco();
  QTreeWidget* inv = Dlg->InvestmentTree();
  const size_t n = e.InvestmentCostList.size();
  const double total = e.TotalInstallCost();
  // Nothing selected: nothing to move or remove, on either bar.
  EXPECT_FALSE(Dlg->CostButton(true, "removeCost")->isEnabled());
  EXPECT_FALSE(Dlg->CostButton(false, "upCost")->isEnabled());
  // The wiring row moved up: before the inverter's item; the operating bar stays off.
  QTreeWidgetItem* wiring = InvRow(QStringLiteral("Wiring"));
  ASSERT_NE(wiring, nullptr);
  inv->setCurrentItem(wiring);
  EXPECT_TRUE(Dlg->CostButton(true, "upCost")->isEnabled());
  EXPECT_FALSE(Dlg->CostButton(false, "upCost")->isEnabled());
  tarvik_testing::Press(Dlg->CostButton(true, "upCost"));
  EXPECT_EQ(e.InvestmentCostList[1]->CostIdent, invWiring);
  // The template of the list as it is now, saved.
  const QString file = QDir(Projects).filePath(QStringLiteral("costs.inv"));
  Dlg->ChooseTemplateFile = [file](bool, bool) { return file; };
  tarvik_testing::Press(Dlg->CostButton(true, "saveTemplate"));
  {
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The list as the tree shows it, the wiring second.
    EXPECT_TRUE(text.contains(QStringLiteral("    InvestmentCost=2\n        CostIdent=invWiring\n"))) << text.toStdString();
  }
  // Removed after a Yes: the total drops by the wiring's 400.
  wiring = InvRow(QStringLiteral("Wiring"));
  inv->clearSelection();
  inv->setCurrentItem(wiring);
  Hook.AnswerNext(true);
  tarvik_testing::Press(Dlg->CostButton(true, "removeCost"));
  EXPECT_EQ(e.InvestmentCostList.size(), n - 1);
  EXPECT_DOUBLE_EQ(e.TotalInstallCost(), total - 400.0);
  // The template loaded over the changed list (asked, Yes): the wiring is back.
  size_t asked = Hook.Messages().size();
  Hook.AnswerNext(true);
  tarvik_testing::Press(Dlg->CostButton(true, "loadTemplate"));
  EXPECT_EQ(Hook.Messages().size(), asked + 1);
  EXPECT_EQ(e.InvestmentCostList.size(), n);
  EXPECT_TRUE(std::any_of(e.InvestmentCostList.begin(), e.InvestmentCostList.end(),
                          [](const auto& i) { return i->CostIdent == invWiring; }));
  EXPECT_DOUBLE_EQ(e.TotalInstallCost(), total);
  // A file that is no template: told, the list kept.
  QFile bad(QDir(Projects).filePath(QStringLiteral("bad.inv")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a template\n");
  bad.close();
  Dlg->ChooseTemplateFile = [&bad](bool, bool) { return bad.fileName(); };
  Hook.Default = true;  // the question, when the list differs from its opening
  tarvik_testing::Press(Dlg->CostButton(true, "loadTemplate"));
  ASSERT_FALSE(Hook.Messages().empty());
  EXPECT_EQ(Hook.Messages().back().Text, UiText("CostTemplateFileError"));
  EXPECT_EQ(Hook.Messages().back().Type, mtWarning);
  EXPECT_EQ(e.InvestmentCostList.size(), n);
  EXPECT_DOUBLE_EQ(e.TotalInstallCost(), total);
}

// The scripted forms of Edit, Save and Load act on the tree they name, and on nothing for any other name.
TEST_F(EcoEvaluationFormTest, TheScriptedCostEntryPointsActOnTheTreeNamed) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TEcoEvaluation& e = Dlg->Session().Eco();
  const QString file = QDir(Projects).filePath(QStringLiteral("scripted.ope"));
  QFile::remove(file);
  std::vector<std::pair<bool, bool>> asked;
  Dlg->ChooseTemplateFile = [&](bool aSave, bool aInvestment) {
    asked.emplace_back(aSave, aInvestment);
    return file;
  };
  for (const char* other : {"", "OperatingCosts", "investmentcoststree"}) {
    Dlg->SaveCostTemplateFromTests(QString::fromLatin1(other));
    Dlg->LoadCostTemplateFromTests(QString::fromLatin1(other));
    Dlg->UpdateCostFromTests(QString::fromLatin1(other));
  }
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Hook.Count(), 0);
  ASSERT_FALSE(e.OperatingCostList.empty());
  const double price = e.OperatingCostList[0]->Price;
  Dlg->SaveCostTemplateFromTests(QStringLiteral("OperatingCostsTree"));
  ASSERT_TRUE(QFile::exists(file));
  e.OperatingCostList[0]->Price = price + 123.0;
  Hook.Default = true;
  Dlg->LoadCostTemplateFromTests(QStringLiteral("OperatingCostsTree"));
  EXPECT_DOUBLE_EQ(e.OperatingCostList[0]->Price, price);
  EXPECT_EQ(asked, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
  // Edit with no row selected: the one-row warning, as the action gives it.
  Dlg->InvestmentTree()->clearSelection();
  const int before = Hook.Count();
  Dlg->UpdateCostFromTests(QStringLiteral("InvestmentCostsTree"));
  ASSERT_EQ(Hook.Count(), before + 1);
  EXPECT_EQ(Hook.Messages().back().Text, UiText("SelectOnlyOneCost"));
}

// Runs aAct on the next modal window of type T once it shows (a cost item dialog the user fills in).
template <class T>
void OnNextModal(std::function<void(T&)> aAct) {
  QTimer::singleShot(0, [aAct] {
    T* dlg = nullptr;
    for (int i = 0; i < 200 && dlg == nullptr; ++i) {
      dlg = dynamic_cast<T*>(QApplication::activeModalWidget());
      if (dlg == nullptr || !dlg->FormReady()) {
        dlg = nullptr;
        QTest::qWait(10);
      }
    }
    ASSERT_NE(dlg, nullptr) << "no dialog";
    aAct(*dlg);
  });
}

TEST_F(EcoEvaluationFormTest, CostsAddedAndEditedInTheirDialogs) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TEcoEvaluation& e = Dlg->Session().Eco();
  QTreeWidget* inv = Dlg->InvestmentTree();
  // Two top items that look alike: the sub-cost goes under the one selected, not the first that compares equal.
  e.InvestmentCostList.push_back(std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "Fence"));
  e.InvestmentCostList.push_back(std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "Fence"));
  TInvestmentCost* second = e.InvestmentCostList.back().get();
  GoTo(tEcoPage::Financial);  // the costs page shown again shows them
  GoTo(tEcoPage::Costs);
  const auto fences = inv->findItems(QStringLiteral("Fence"), Qt::MatchExactly, 0);
  ASSERT_EQ(fences.size(), 2);
  inv->setCurrentItem(fences.last());
  OnNextModal<TEcoInvestmentCostForm>([&e](TEcoInvestmentCostForm& d) {
    EXPECT_TRUE(d.ParentBox()->isVisible());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(d.NameBox()->lineEdit(), QStringLiteral("Gate")));
    // A credit has no depreciation to choose.
    tarvik_testing::Press(d, QStringLiteral("DeprecLinearRadioB"));
    EXPECT_EQ(d.Working().DepreciationType, deLinear);
    // Not depreciated beyond the project: a year more is refused where it is typed.
    auto* duration = d.findChild<QLineEdit*>(QStringLiteral("DeprecDurationEdit"));
    ASSERT_LT(e.ProjectLife, kEcoMaxYears);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(duration, QString::number(e.ProjectLife + 1)));
    EXPECT_TRUE(d.TransferController().LastHint().contains(QStringLiteral(" and %1").arg(e.ProjectLife)))
        << d.TransferController().LastHint().toStdString();
    EXPECT_EQ(d.Working().DepreciationDuration, e.ProjectLife);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(duration, QString::number(e.ProjectLife - 1)));
    EXPECT_EQ(d.Working().DepreciationDuration, e.ProjectLife - 1);
    // What is left of the asset is worth nothing at worst: a negative residual value is refused.
    auto* residual = d.findChild<QLineEdit*>(QStringLiteral("ResidualValueEdit"));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(residual, QStringLiteral("-50")));
    EXPECT_GE(d.Working().ResidualValue, 0.0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(residual, QStringLiteral("50")));
    EXPECT_DOUBLE_EQ(d.Working().ResidualValue, 50.0);
    tarvik_testing::Press(d, QStringLiteral("TypeRadioGroup2"));
    EXPECT_EQ(d.Working().DepreciationType, deNone);
    // Not depreciated: the edits are off with their captions and their units.
    for (const QLineEdit* edit : {residual, duration}) {
      EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
      ASSERT_NE(d.RowUnit(edit), nullptr) << edit->objectName().toStdString();
      EXPECT_FALSE(d.RowUnit(edit)->isEnabled()) << edit->objectName().toStdString();
    }
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  tarvik_testing::Press(Dlg->CostButton(true, "addCost"));
  ASSERT_EQ(second->Subcosts.size(), 1u);
  EXPECT_EQ(second->Subcosts[0]->Name, "Gate");
  EXPECT_EQ(second->Subcosts[0]->CostCredit, incCredit);
  EXPECT_TRUE(e.InvestmentCostList[e.InvestmentCostList.size() - 2]->Subcosts.empty());
  // An item without a name is refused; Cancel then adds nothing.
  const size_t n = e.OperatingCostList.size();
  OnNextModal<TEcoInvestmentCostForm>([this](TEcoInvestmentCostForm& d) {
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Hook.Messages().back().Text, UiText("CostNameNotEmpty"));
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  inv->clearSelection();
  tarvik_testing::Press(Dlg->CostButton(true, "addCost"));
  // Edit takes one row: off with several; with one, its name typed over.
  QTreeWidget* ope = Dlg->OperatingTree();
  ope->selectAll();
  EXPECT_FALSE(Dlg->CostButton(false, "updateCost")->isEnabled());
  ope->clearSelection();
  ope->setCurrentItem(ope->topLevelItem(1));
  ASSERT_TRUE(Dlg->CostButton(false, "updateCost")->isEnabled());
  OnNextModal<TEcoOperatingCostForm>([](TEcoOperatingCostForm& d) {
    EXPECT_FALSE(d.ParentBox()->isVisible());  // an edited item stays where it is
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(d.NameBox()->lineEdit(), QStringLiteral("Roof insurance")));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  tarvik_testing::Press(Dlg->CostButton(false, "updateCost"));
  EXPECT_EQ(e.OperatingCostList.size(), n);
  EXPECT_EQ(e.OperatingCostList[1]->Name, "Roof insurance");
  EXPECT_DOUBLE_EQ(e.OperatingCostList[1]->Price, 50.0);
}

// The operating costs' names and the depreciation's heads are shown whole: their columns take the room the others
// leave.
TEST_F(EcoEvaluationFormTest, CostNamesAndDepreciationHeadsAreShownWhole) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Costs));
  auto* ope = Dlg->findChild<QTreeWidget*>(QStringLiteral("OperatingCostsTree"));
  ASSERT_NE(ope, nullptr);
  ASSERT_GT(ope->topLevelItemCount(), 0);
  for (int r = 0; r < ope->topLevelItemCount(); ++r) {
    const QTreeWidgetItem* item = ope->topLevelItem(r);
    EXPECT_GE(ope->columnWidth(0), QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) + ope->indentation())
        << item->text(0).toStdString();
  }
  GoTo(tEcoPage::Financial);
  auto* deprec = Dlg->findChild<QTreeWidget*>(QStringLiteral("DepreciableAssetsTree"));
  ASSERT_NE(deprec, nullptr);
  for (int c = 1; c < deprec->columnCount(); ++c)
    EXPECT_GE(deprec->columnWidth(c), QFontMetrics(deprec->header()->font()).horizontalAdvance(deprec->headerItem()->text(c)))
        << deprec->headerItem()->text(c).toStdString();
}

// An asset's name its column cuts tells the whole name as its hint; one shown whole has none.
TEST_F(EcoEvaluationFormTest, ADepreciableAssetsNameCutByItsColumnIsItsHint) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
  auto* deprec = Dlg->findChild<QTreeWidget*>(QStringLiteral("DepreciableAssetsTree"));
  ASSERT_NE(deprec, nullptr);
  ASSERT_GT(deprec->topLevelItemCount(), 0);
  const QTreeWidgetItem* first = deprec->topLevelItem(0);
  EXPECT_TRUE(first->toolTip(0).isEmpty()) << first->toolTip(0).toStdString();
  deprec->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  deprec->setColumnWidth(0, 30);
  EXPECT_EQ(first->toolTip(0), first->text(0));
}

// The cost trees alike: a name its column cuts is its hint; a component's quantity shown whole says where it comes
// from, cut it shows itself. The operating rows' unit is the amounts' unit.
TEST_F(EcoEvaluationFormTest, ACostCutByItsColumnIsItsHint) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QTreeWidget* inv = Dlg->InvestmentTree();
  QTreeWidgetItem* component = nullptr;
  for (QTreeWidgetItemIterator it(inv); *it != nullptr; ++it) {
    const auto* item = reinterpret_cast<const TInvestmentCost*>((*it)->data(0, Qt::UserRole + 1).value<quintptr>());
    if (item != nullptr && item->IsComponent && item->Subcosts.empty()) component = *it;
  }
  ASSERT_NE(component, nullptr);
  EXPECT_TRUE(component->toolTip(0).isEmpty()) << component->toolTip(0).toStdString();
  EXPECT_EQ(component->toolTip(1), UiText("CmpQuantityWarning"));
  // The hints are the program's own: no cell reads them as typed (a name is no number, a box would say so).
  Hook.Clear();
  // Cut at the columns' narrowest (the user cannot drag them narrower): the row's text made too wide for them.
  {
    const QSignalBlocker quiet(inv);
    QFont big = component->font(0);
    big.setPixelSize(200);
    component->setFont(0, big);
    component->setFont(1, big);
  }
  inv->setColumnWidth(0, 30);
  inv->setColumnWidth(1, 5);
  EXPECT_EQ(inv->columnWidth(0), 140);
  EXPECT_EQ(inv->columnWidth(1), 70);
  EXPECT_EQ(component->toolTip(0), component->text(0));
  EXPECT_EQ(component->toolTip(1), component->text(1));
  QTreeWidget* ope = Dlg->OperatingTree();
  ASSERT_GT(ope->topLevelItemCount(), 0);
  QTreeWidgetItem* first = ope->topLevelItem(0);
  EXPECT_EQ(first->text(3), inv->topLevelItem(0)->text(5));
  EXPECT_FALSE(first->text(3).contains(QLatin1Char('/'))) << first->text(3).toStdString();
  EXPECT_TRUE(first->toolTip(0).isEmpty());
  ope->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  ope->setColumnWidth(0, 30);
  EXPECT_EQ(first->toolTip(0), first->text(0));
  EXPECT_TRUE(Hook.Messages().empty()) << Hook.Texts();
}

// The cost trees' geometry: their columns within their limits when dragged, rows of 25 and a header of 23 pixels;
// each totals panel 6 pixels under its tree's last row while the list is short, 6 under the tree once it scrolls,
// with its figures under the columns they total.
TEST_F(EcoEvaluationFormTest, TheTotalsFollowTheirTreesUnderTheirColumns) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QTreeWidget* inv = Dlg->InvestmentTree();
  QTreeWidget* ope = Dlg->OperatingTree();
  const struct {
    QTreeWidget* Tree;
    int Column, Width, Min, Max;
  } columns[] = {{inv, 0, 200, 140, 350}, {inv, 4, 120, 75, 200}, {ope, 2, 138, 30, 200}};
  for (const auto& c : columns) {
    EXPECT_EQ(c.Tree->columnWidth(c.Column), c.Width) << c.Column;
    c.Tree->header()->resizeSection(c.Column, c.Max + 100);
    EXPECT_EQ(c.Tree->columnWidth(c.Column), c.Max) << c.Column;
    c.Tree->header()->resizeSection(c.Column, c.Min - 10);
    EXPECT_EQ(c.Tree->columnWidth(c.Column), c.Min) << c.Column;
    c.Tree->header()->resizeSection(c.Column, c.Width);
  }
  QApplication::processEvents();
  for (QTreeWidget* t : {inv, ope}) {
    EXPECT_EQ(t->header()->height(), 23) << t->objectName().toStdString();
    ASSERT_GT(t->topLevelItemCount(), 0);
    EXPECT_EQ(t->visualItemRect(t->topLevelItem(0)).height(), 25) << t->objectName().toStdString();
  }
  const auto panelGap = [](QTreeWidget* aTree, const char* aPanel) {
    const QWidget* panel = aTree->parentWidget()->findChild<QWidget*>(QLatin1String(aPanel));
    return panel == nullptr ? -1000 : panel->geometry().top() - aTree->geometry().bottom() - 1;
  };
  const auto lastRowGap = [](QTreeWidget* aTree, const char* aPanel) {
    QTreeWidgetItem* last = aTree->topLevelItem(aTree->topLevelItemCount() - 1);
    while (last->childCount() > 0 && last->isExpanded()) last = last->child(last->childCount() - 1);
    const QWidget* panel = aTree->parentWidget()->findChild<QWidget*>(QLatin1String(aPanel));
    const int rowBottom = aTree->viewport()->mapTo(aTree->parentWidget(), aTree->visualItemRect(last).bottomLeft()).y();
    return panel->geometry().top() - rowBottom - 1;
  };
  // The demo's short operating list: the panel follows its last row, the tree no higher than its rows.
  EXPECT_FALSE(ope->verticalScrollBar()->isVisible());
  EXPECT_EQ(panelGap(ope, "YearlyCostTotalPanel"), 6);
  EXPECT_EQ(lastRowGap(ope, "YearlyCostTotalPanel"), 6 + ope->frameWidth());
  // The figures under the columns they total: the installation cost ends 5 pixels before the unit column.
  const auto columnLeft = [](QTreeWidget* aTree, int aColumn) {
    return aTree->viewport()->mapTo(aTree->parentWidget(), QPoint(aTree->header()->sectionViewportPosition(aColumn), 0)).x();
  };
  const auto right = [](const QWidget* aLabel) { return aLabel->mapTo(aLabel->window(), QPoint(aLabel->width(), 0)).x(); };
  const auto inBox = [](QTreeWidget* aTree, int aX) { return aTree->parentWidget()->mapTo(aTree->window(), QPoint(aX, 0)).x(); };
  auto* total = Dlg->findChild<QLabel*>(QStringLiteral("TotalInstallCostPLabel"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(right(total), inBox(inv, columnLeft(inv, 5) - 5));
  // So many rows that the tree scrolls: the panel stays 6 pixels under the tree.
  TEcoEvaluation& e = Dlg->Session().Eco();
  for (int k = 0; k < 40; ++k)
    e.OperatingCostList.push_back(std::make_unique<TOperatingCost>(&e, opeCustom, "Row " + std::to_string(k)));
  GoTo(tEcoPage::Financial);
  GoTo(tEcoPage::Costs);
  EXPECT_TRUE(ope->verticalScrollBar()->isVisible());
  EXPECT_EQ(panelGap(ope, "YearlyCostTotalPanel"), 6);
  // The depreciable assets' total under its column, 5 pixels in.
  GoTo(tEcoPage::Financial);
  QTreeWidget* deprec = Dlg->findChild<QTreeWidget*>(QStringLiteral("DepreciableAssetsTree"));
  ASSERT_NE(deprec, nullptr);
  auto* deprecTotal = Dlg->findChild<QLabel*>(QStringLiteral("TotalDepreciableVLabel"));
  ASSERT_NE(deprecTotal, nullptr);
  EXPECT_EQ(deprecTotal->mapTo(Dlg.get(), QPoint(0, 0)).x(), inBox(deprec, columnLeft(deprec, 3) + 5));
  if (deprec->topLevelItemCount() > 0) {
    EXPECT_EQ(lastRowGap(deprec, "TotalDepreciableAssetPanel"), 6 + deprec->frameWidth());
  }
}

TEST_F(EcoEvaluationFormTest, TheInverterProvisionComputedInItsDialog) {
  ASSERT_NO_FATAL_FAILURE(Open());
  TEcoEvaluation& e = Dlg->Session().Eco();
  // The row of the provision has its button, which says what it computes.
  auto* computeButton =
      Dlg->findChild<QPushButton*>(QStringLiteral("computeCost%1").arg(static_cast<int>(opeInverterReplacement)));
  ASSERT_NE(computeButton, nullptr);
  EXPECT_EQ(computeButton->toolTip(), UiText("ProvForInverterReplacement", toCapital));
  const auto provision = std::find_if(e.OperatingCostList.begin(), e.OperatingCostList.end(),
                                      [](const auto& i) { return i->CostIdent == opeInverterReplacement; });
  ASSERT_NE(provision, e.OperatingCostList.end());
  // The demo's inverter of 900 over a lifetime typed to 10 years: 90 a year.
  {
    TEcoReplacementProvisionForm d(Dlg.get(), e, opeInverterReplacement);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(d));
    // Its title whole in the title bar: the window is wider than the title.
    EXPECT_GT(d.width(), QFontMetrics(d.font()).horizontalAdvance(d.windowTitle()) + 100) << d.width();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(d.Control<QLineEdit>(kEcoProvisionLifeId), QStringLiteral("10")));
    EXPECT_EQ(d.ProvisionLabel()->text(), QStringLiteral("90"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    ASSERT_FALSE(d.isVisible());
  }
  EXPECT_DOUBLE_EQ(e.InvertersLifeTime, 10.0);
  EXPECT_DOUBLE_EQ((*provision)->Price, 90.0);
  // Escape gives the lifetime back and writes nothing.
  {
    TEcoReplacementProvisionForm d(Dlg.get(), e, opeInverterReplacement);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(d));
    // The provision follows each keystroke, before the edit is left or the typing pauses.
    auto* life = d.Control<QLineEdit>(kEcoProvisionLifeId);
    life->setFocus();
    life->selectAll();
    QTest::keyClicks(life, QStringLiteral("4"));
    EXPECT_EQ(d.ProvisionLabel()->text(), QStringLiteral("225"));
    EXPECT_EQ(life->text(), QStringLiteral("4"));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(life, QStringLiteral("5")));
    EXPECT_EQ(d.ProvisionLabel()->text(), QStringLiteral("180"));
    QTest::keyClick(&d, Qt::Key_Escape);
    ASSERT_FALSE(d.isVisible());
  }
  EXPECT_DOUBLE_EQ(e.InvertersLifeTime, 10.0);
  EXPECT_DOUBLE_EQ((*provision)->Price, 90.0);
}

// The stand-alone demo's generator fuel, from its row's button, over a run of January alone (744 hours): the
// energy shown is the month's back-up energy brought to a year; the cost is the price times the generator's 1.1 l/h
// at its 3 kW times that energy. A price past 100 is refused with the range's message; Cancel gives the former
// price back and leaves the row; OK keeps the price and puts the cost into the fuel row and the yearly total.
// The household's fridge drawn at 400 W, so that the battery needs the generator (at the demo's 40 W it never runs).
TEST_F(EcoEvaluationFormTest, TheGeneratorFuelCostedInItsDialog) {
  {
    QFile vc0(QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.VC0")));
    ASSERT_TRUE(vc0.open(QIODevice::ReadOnly));
    QByteArray text = vc0.readAll();
    vc0.close();
    ASSERT_EQ(text.count("AppPower=40.0\r\n") + text.count("AppPower=40.0\n"), 1);
    text.replace("AppPower=40.0", "AppPower=400.0");
    ASSERT_TRUE(vc0.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(vc0.write(text), text.size());
  }
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ"))));
  Variant = Window->Session().Variant();
  ASSERT_NE(Variant, nullptr);
  Variant->DateFinS = TDate{90, 1, 31, 23, 0, 0};
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_TRUE(Variant->VarList);
  ASSERT_NEAR(Variant->VarList->ValueN(viTMeas, 14, vaYear, uiNone, 1.0), 744.0, 1e-6);
  const double january = Variant->VarList->ValueN(viE_BkUp, 14, vaYear, uikWh, 1.0);
  ASSERT_GT(january, 1.0) << "the generator ran in January";
  ASSERT_NO_FATAL_FAILURE(Open());
  TEcoEvaluation& e = Dlg->Session().Eco();
  const auto fuel = std::find_if(e.OperatingCostList.begin(), e.OperatingCostList.end(),
                                 [](const auto& i) { return i->CostIdent == opeFuel; });
  ASSERT_NE(fuel, e.OperatingCostList.end());
  const QString button = QStringLiteral("computeCost%1").arg(static_cast<int>(opeFuel));
  const auto fuelRow = [&] {
    const QString name = QString::fromStdString(e.OperatingCostName(opeFuel, (*fuel)->Name));
    const auto rows = Dlg->OperatingTree()->findItems(name, Qt::MatchExactly);
    return rows.isEmpty() ? QString() : rows.first()->text(2);
  };
  QLabel* yearly = Dlg->findChild<QLabel*>(QStringLiteral("YearlyCostVLabel"));
  ASSERT_NE(yearly, nullptr);
  const double priceBefore = e.FuelPricePerLiter;
  const double rowBefore = (*fuel)->Price;
  const QString rowTextBefore = fuelRow();
  const double yearlyBefore = LabelNumber(yearly);
  ASSERT_NE(priceBefore, 2.0);
  const double litresPerKWh = 1.1 / 3.0;

  // Past its range, then Escape.
  OnNextModal<TEcoFuelCostForm>([&](TEcoFuelCostForm& d) {
    EXPECT_NEAR(LabelNumber(d.EnergyLabel()), january * 8760 / 744, 0.5);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(d.Control<QLineEdit>(kEcoFuelPriceId), QStringLiteral("150")));
    EXPECT_EQ(d.TransferController().LastHint(), QStringLiteral("The value must lie between 0.0 and 100.0 !"));
    EXPECT_DOUBLE_EQ(e.FuelPricePerLiter, priceBefore);
    // OK refused while the price is out of range: the price typed is not the one read; Enter closes nothing.
    EXPECT_FALSE(d.ButtonRow()->OkButton()->isEnabled());
    QTest::keyClick(d.Control<QLineEdit>(kEcoFuelPriceId), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(d.Control<QLineEdit>(kEcoFuelPriceId), QStringLiteral("3.5")));
    EXPECT_DOUBLE_EQ(e.FuelPricePerLiter, 3.5);
    EXPECT_TRUE(d.ButtonRow()->OkButton()->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->findChild<QPushButton*>(button)));
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(e.FuelPricePerLiter, priceBefore);
  EXPECT_DOUBLE_EQ((*fuel)->Price, rowBefore);
  EXPECT_EQ(fuelRow(), rowTextBefore);

  // A price typed and kept by OK.
  OnNextModal<TEcoFuelCostForm>([&](TEcoFuelCostForm& d) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(d.Control<QLineEdit>(kEcoFuelPriceId), QStringLiteral("2.0")));
    EXPECT_NEAR(LabelNumber(d.CostLabel()), 2.0 * litresPerKWh * january, 0.006);
    EXPECT_NEAR(LabelNumber(d.EnergyLabel()), january * 8760 / 744, 0.5);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    EXPECT_FALSE(d.isVisible());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->findChild<QPushButton*>(button)));
  QApplication::processEvents();
  QApplication::processEvents();
  const double cost = 2.0 * litresPerKWh * january;
  EXPECT_DOUBLE_EQ(e.FuelPricePerLiter, 2.0);
  EXPECT_NEAR((*fuel)->Price, cost, 0.005);  // to the cent, as the file keeps it
  EXPECT_NEAR(fuelRow().toDouble(), cost, 0.006);
  EXPECT_NEAR(LabelNumber(yearly), yearlyBefore + cost - rowBefore, 0.011);
  EXPECT_TRUE(Hook.Messages().empty()) << Hook.Texts();
}

TEST_F(EcoEvaluationFormTest, StandAloneAndPumpingSystemsShowTheirOwnSummaries) {
  struct Case {
    const char* Project;
    bool Water;     // the water cost in place of the financial summary
    bool Overview;  // the system overview button
  } const cases[] = {{"Greensboro_StandAlone.PRJ", false, false}, {"Greensboro_Pumping.PRJ", true, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(c.Project)))) << c.Project;
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr) << c.Project;
    ASSERT_NO_FATAL_FAILURE(Open()) << c.Project;
    EXPECT_EQ(Dlg->findChild<QWidget*>(QStringLiteral("WaterCostGroupB"))->isVisible(), c.Water) << c.Project;
    EXPECT_EQ(Dlg->findChild<QWidget*>(QStringLiteral("FinancialSummaryGroupB"))->isVisible(), !c.Water) << c.Project;
    EXPECT_EQ(Dlg->findChild<QWidget*>(QStringLiteral("SystemOverviewBtn"))->isVisible(), c.Overview) << c.Project;
    EXPECT_EQ(Dlg->UsedEnergyLabel()->isVisible(), !c.Water) << c.Project;
    // The default cost lists of the system, no change of the user's: OK stays off, Cancel asks nothing, writes
    // nothing.
    EXPECT_GT(Dlg->InvestmentTree()->topLevelItemCount(), 0) << c.Project;
    for (int page = 0; page < Dlg->Pages()->count(); ++page) GoTo(static_cast<tEcoPage>(page));
    EXPECT_FALSE(OkButton()->isEnabled()) << c.Project;
    const std::vector<std::string> before = Variant->EcoEvaluation.Lines;
    tarvik_testing::Press(CancelButton());
    ASSERT_FALSE(Dlg->isVisible()) << c.Project;
    EXPECT_EQ(Variant->EcoEvaluation.Lines, before) << c.Project;
    Dlg.reset();
  }
  EXPECT_TRUE(Hook.Messages().empty());
}

// The pumped water and its cost in the user's volume unit, as a whole: US gallons a day are thousands of US gallons a
// year (1 m³ = 0.264172 kgal US).
TEST_F(EcoEvaluationFormTest, ThePumpedWaterInTheUsersVolumeUnit) {
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ"))));
  Variant = Window->Session().Variant();
  ASSERT_NE(Variant, nullptr);
  ASSERT_NO_FATAL_FAILURE(Simulate());
  if (GlobalUnits == nullptr) GlobalUnits = std::make_unique<TUnits>();
  const tUnitIdent before = GlobalUnits->VolPmpUnit;
  const auto water = [&] {
    auto* v = Dlg->findChild<QLabel*>(QStringLiteral("WaterUsedVLabel"));
    auto* u = Dlg->findChild<QLabel*>(QStringLiteral("WaterUsedULabel"));
    return std::pair{v != nullptr ? LabelNumber(v) : NAN, u != nullptr ? u->text() : QString()};
  };
  GlobalUnits->VolPmpUnit = uim3_day;
  ASSERT_NO_FATAL_FAILURE(Open());
  const auto [m3, m3Unit] = water();
  ASSERT_GT(m3, 0.0);
  EXPECT_EQ(m3Unit, QString::fromStdString(TUnits::UName(uim3)) + QLatin1Char('/') + UiText("Year"));
  tarvik_testing::Press(CancelButton());
  GlobalUnits->VolPmpUnit = uiGalUS_d;
  ASSERT_NO_FATAL_FAILURE(Open());
  const auto [gal, galUnit] = water();
  GlobalUnits->VolPmpUnit = before;
  EXPECT_NEAR(gal, m3 * 0.264172, 0.01 + 1e-4 * gal);
  EXPECT_EQ(galUnit, QString::fromStdString(TUnits::UName(uikGalUS)) + QLatin1Char('/') + UiText("Year"));
}

// A page held disabled is not entered: the click on its tab says what it waits for.
TEST_F(EcoEvaluationFormTest, ADisabledPageIsNotEnteredAndSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QTabWidget* pages = Dlg->Pages();
  const int results = static_cast<int>(tEcoPage::Results);
  pages->widget(results)->setEnabled(false);
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(results).center());
  EXPECT_EQ(pages->currentIndex(), static_cast<int>(tEcoPage::Costs));
  ASSERT_EQ(Hook.Count(), 1);
  EXPECT_EQ(Hook.LastText(), UiText("DefineInvestmentAndOpCosts"));
  EXPECT_EQ(Hook.Messages().back().Caption, UiText("Warning", toCapital));
  EXPECT_EQ(Hook.Messages().back().Type, mtWarning);
  pages->widget(results)->setEnabled(true);
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(results).center());
  EXPECT_EQ(pages->currentIndex(), results);
}

// The financial page's assets named as the report names them, a parent row in bold like every top row, and its
// own help.
TEST_F(EcoEvaluationFormTest, TheFinancialPagesAssetsAndHelp) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
  TEcoEvaluation& e = Dlg->Session().Eco();
  // A parent that is no asset itself, with a depreciable sub-cost.
  auto fence = std::make_unique<TInvestmentCost>(&e, invCustom, deNone, false, "Fence");
  auto gate = std::make_unique<TInvestmentCost>(&e, invCustom, deReducing, false, "Gate");
  gate->Quantity = 1;
  gate->UnitPrice = 500;
  fence->Subcosts.push_back(std::move(gate));
  e.InvestmentCostList.push_back(std::move(fence));
  GoTo(tEcoPage::Costs);
  GoTo(tEcoPage::Financial);
  auto* deprec = Dlg->findChild<QTreeWidget*>(QStringLiteral("DepreciableAssetsTree"));
  ASSERT_NE(deprec, nullptr);
  const auto rows = deprec->findItems(QStringLiteral("Fence"), Qt::MatchExactly, 0);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows.first()->font(0).bold());
  ASSERT_EQ(rows.first()->childCount(), 1);
  EXPECT_EQ(rows.first()->child(0)->text(1), UiText("DeprecDeclining", toCapital));
  // The page's help, the summary's (that of the costs) above the pages, the depreciable part's (that of the page
  // where depreciation is set) and the carbon balance's.
  for (const auto& [button, topic, page] :
       {std::tuple{"FinancialParametersHelpBtn", kEcoFinancialHelpTopic, tEcoPage::Financial},
        std::tuple{"SummaryHelpBtn", kEcoCostsHelpTopic, tEcoPage::Financial},
        std::tuple{"DepreciationHelpBtn", kEcoFinancialHelpTopic, tEcoPage::Costs},
        std::tuple{"CarbonBalanceHelpBtn", kEcoCarbonHelpTopic, tEcoPage::Carbon}}) {
    GoTo(page);
    // The fixture's hook: a hook of its own would leave the dialog's Cancel question unanswered at the end.
    const int before = Hook.Count();
    if (ui::THelpWindow::Existing() != nullptr) ui::THelpWindow::Instance().close();
    tarvik_testing::Press(*Dlg, QLatin1String(button));
    const bool opened = Hook.Count() == before
                            ? ui::THelpWindow::Existing() != nullptr && ui::THelpWindow::Instance().Topic() == topic
                            : Hook.Messages()[static_cast<size_t>(before)].Details.contains(QStringLiteral("/%1.html").arg(topic));
    EXPECT_TRUE(opened) << button;
    if (ui::THelpWindow::Existing() != nullptr) ui::THelpWindow::Instance().close();
  }
}

// A new project of each kind, its evaluation not defined yet, as a new user meets it: OK waits for a change of the
// user's; the check names no component the system has not and no stored field; every page is entered after the
// financial parameters (whose production variation no choice was made of yet), and a loan is added there.
TEST_F(EcoEvaluationFormTest, ANewProjectsEvaluationOfEveryKind) {
  const struct {
    const char* Project;
    tSystemType Kind;
  } cases[] = {{"Greensboro_Demo.PRJ", stGrid},
               {"Greensboro_Demo.PRJ", stDCGrid},
               {"Greensboro_StandAlone.PRJ", stBattery},
               {"Greensboro_Pumping.PRJ", stPumping}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Project) + " as " + std::to_string(static_cast<int>(c.Kind)));
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(c.Project))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    PrepareNewProjectVariant(*Variant, "New", c.Kind);
    ASSERT_FALSE(Variant->isEcoEvalDefined());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(OkButton()->isEnabled());  // nothing changed yet
    const std::string said = Dlg->WarningLabel()->text().toStdString();
    for (const char* word : {"nverter", "LifeTime", "9999"}) EXPECT_EQ(said.find(word), std::string::npos) << said;
    QTabWidget* tabs = Dlg->Pages();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(tabs, static_cast<int>(tEcoPage::Financial)));
    EXPECT_EQ(Dlg->ActivePage(), tEcoPage::Financial);
    EXPECT_EQ(Dlg->Session().Eco().ProdReductionType, redNone);
    for (int page = 0; page < tabs->count(); ++page) {
      if (!tabs->isTabVisible(page)) continue;
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(tabs, static_cast<int>(tEcoPage::Financial)));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(tabs, page));
      EXPECT_EQ(tabs->currentIndex(), page);
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(tabs, static_cast<int>(tEcoPage::Financial)));
    tarvik_testing::Press(Dlg->AddLoanButton());
    ASSERT_EQ(Dlg->Session().Eco().LoanList.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 1), QStringLiteral("1000")));
    EXPECT_DOUBLE_EQ(Dlg->Session().Eco().LoanList[0]->Amount, 1000.0);
    EXPECT_EQ(Dlg->Session().Eco().ProdReductionType, redNone);
    if (c.Kind != stPumping) {
      // Either radio chosen is taken; the rate is typed with the linear one only.
      auto* rate = Dlg->findChild<QLineEdit*>(QStringLiteral("ProdVariationEdit"));
      for (const auto& [name, type] : {std::pair{"ProdVariationAgingRadio", redAging},
                                       std::pair{"ProdVariationLinearRadio", redLinear}}) {
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QString::fromLatin1(name)));
        EXPECT_EQ(Dlg->Session().Eco().ProdReductionType, type) << name;
        EXPECT_EQ(rate->isEnabled(), type == redLinear) << name;
      }
    }
    // OK defines the evaluation the dialog showed, its loan with it.
    Hook.Default = true;
    tarvik_testing::Press(OkButton());
    ASSERT_FALSE(Dlg->isVisible());
    EXPECT_TRUE(Variant->isEcoEvalDefined());
    EXPECT_EQ(Stored()->LoanList.size(), 1u);
    Dlg.reset();
  }
}

TEST_F(EcoEvaluationFormTest, AVariableTariffByTheHoursOfTheDialAndTheSeasons) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Sale));
  TEcoEvaluation& e = Dlg->Session().Eco();
  const auto radio = [&](const char* aName) { return Dlg->findChild<QRadioButton*>(QLatin1String(aName)); };
  const auto box = [&](const char* aName) { return Dlg->findChild<QCheckBox*>(QLatin1String(aName)); };
  const auto label = [&](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName)); };
  // A fixed price typed, then the variable tariff: it starts with the peak hours, and the summer peak price is the
  // fixed one (one field).
  tarvik_testing::Press(radio("SellingTariffFixedRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoSaleFixedPriceId), QStringLiteral("0.15")));
  tarvik_testing::Press(radio("SellingTariffVariableRadioB"));
  QApplication::processEvents();
  EXPECT_EQ(e.SellingPriceType, taVariable);
  EXPECT_TRUE(e.SellingPriceHourlyPeak);
  EXPECT_FALSE(Dlg->Control<QLineEdit>(kEcoSaleFixedPriceId)->isVisible());
  EXPECT_DOUBLE_EQ(Dlg->Control<QLineEdit>(kEcoSaleSummerPeakId)->text().toDouble(), 0.15);
  EXPECT_FALSE(Dlg->Control<QLineEdit>(kEcoSaleWinterPeakId)->isVisible());  // no seasons yet

  // The dial: a left-button drag over the whole day makes every hour peak; taken when the pointer leaves.
  TTariffHourDial* dial = Dlg->SellingDial();
  ASSERT_TRUE(dial->isVisible());
  const auto leave = [&] {
    QEvent gone(QEvent::Leave);
    QApplication::sendEvent(dial, &gone);
  };
  QTest::mousePress(dial, Qt::LeftButton, {}, dial->CellPoint(1, 0));
  for (int h = 1; h < 24; ++h) QTest::mouseMove(dial, dial->CellPoint(1, h));
  QTest::mouseRelease(dial, Qt::LeftButton, {}, dial->CellPoint(1, 23));
  leave();
  for (int h = 0; h < 24; ++h) EXPECT_EQ(e.SellingHourType[static_cast<size_t>(h)], kPeakHour) << h;
  EXPECT_EQ(label("SellingPeakHour1StartLabel")->text(), QStringLiteral("00:00 -"));
  EXPECT_FALSE(label("SellingOffPeakHour1StartLabel")->isVisible());
  // A right-button drag from 22 h over midnight to 5 h: painted at once, the labels follow when the pointer leaves.
  QTest::mousePress(dial, Qt::RightButton, {}, dial->CellPoint(1, 22));
  EXPECT_EQ(e.SellingHourType[22], kOffPeakHour);  // a press is taken at once
  for (int h : {23, 0, 1, 2, 3, 4, 5}) QTest::mouseMove(dial, dial->CellPoint(1, h));
  QTest::mouseRelease(dial, Qt::RightButton, {}, dial->CellPoint(1, 5));
  EXPECT_EQ(e.SellingHourType[5], kPeakHour);
  EXPECT_EQ(label("SellingOffPeakHour1EndLabel")->text(), QStringLiteral("23:00"));
  leave();
  for (int h = 0; h < 24; ++h)
    EXPECT_EQ(e.SellingHourType[static_cast<size_t>(h)], h >= 6 && h < 22 ? kPeakHour : kOffPeakHour) << h;
  EXPECT_EQ(label("SellingOffPeakHour1StartLabel")->text(), QStringLiteral("22:00 -"));
  EXPECT_EQ(label("SellingOffPeakHour1EndLabel")->text(), QStringLiteral("06:00"));
  EXPECT_EQ(label("SellingPeakHour1StartLabel")->text(), QStringLiteral("06:00 -"));
  EXPECT_EQ(label("SellingPeakHour1EndLabel")->text(), QStringLiteral("22:00"));
  // Hour 7 pressed with the right button is off-peak, with the left one peak again.
  QTest::mouseClick(dial, Qt::RightButton, {}, dial->CellPoint(1, 7));
  EXPECT_EQ(e.SellingHourType[7], kOffPeakHour);
  EXPECT_EQ(label("SellingPeakHour2StartLabel")->text(), QStringLiteral("08:00 -"));
  QTest::mouseClick(dial, Qt::LeftButton, {}, dial->CellPoint(1, 7));
  EXPECT_EQ(e.SellingHourType[7], kPeakHour);
  EXPECT_FALSE(label("SellingPeakHour2StartLabel")->isVisible());

  // The seasons: the months and the winter prices; February offers 28 days for the time change.
  tarvik_testing::Press(box("SellingSeasonalCheckB"));
  EXPECT_TRUE(e.SellingPriceSeasonal);
  ASSERT_TRUE(Dlg->findChild<QWidget*>(QStringLiteral("SellingMonthsGroupB"))->isVisible());
  tarvik_testing::Press(radio("SellingWinterMonth3RadioB"));
  EXPECT_EQ(e.SellingMonthType[3], 2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoSaleWinterOffPeakId), QStringLiteral("0.04")));
  EXPECT_DOUBLE_EQ(e.WinterOffPeakSaleTariff, 0.04);
  EXPECT_TRUE(e.PrintFinancial);  // a sale price typed goes into the report
  tarvik_testing::Press(box("SellingUseDstCheckB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->findChild<QComboBox*>(QStringLiteral("SellingWinterMonthCombo")), 1));
  QApplication::processEvents();
  EXPECT_EQ(e.WinterTimeStartMonth, 2);
  EXPECT_EQ(Dlg->findChild<QComboBox*>(QStringLiteral("SellingWinterDayCombo"))->count(), 28);
  EXPECT_LE(e.WinterTimeStartDay, 28);

  // OK keeps it all in the variant.
  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  const std::unique_ptr<TEcoEvaluation> stored = Stored();
  EXPECT_EQ(stored->SellingPriceType, taVariable);
  EXPECT_TRUE(stored->SellingPriceHourlyPeak && stored->SellingPriceSeasonal);
  EXPECT_EQ(stored->SellingHourType[7], kPeakHour);
  EXPECT_EQ(stored->SellingHourType[23], kOffPeakHour);
  EXPECT_EQ(stored->SellingMonthType[3], 2);
  EXPECT_DOUBLE_EQ(stored->SummerPeakSaleTariff, 0.15);
  EXPECT_DOUBLE_EQ(stored->WinterOffPeakSaleTariff, 0.04);
  EXPECT_EQ(stored->WinterTimeStartMonth, 2);
}

TEST_F(EcoEvaluationFormTest, TheTariffOptionsExcludeEachOtherAsTheyAreTicked) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Sale));
  TEcoEvaluation& e = Dlg->Session().Eco();
  auto* variable = Dlg->findChild<QRadioButton*>(QStringLiteral("SellingTariffVariableRadioB"));
  auto* hourly = Dlg->findChild<QCheckBox*>(QStringLiteral("SellingHourlyCheckB"));
  auto* seasonal = Dlg->findChild<QCheckBox*>(QStringLiteral("SellingSeasonalCheckB"));
  auto* csv = Dlg->findChild<QCheckBox*>(QStringLiteral("SellingCsvCheckB"));
  // A grid system always sells: no "no sale" to choose.
  EXPECT_FALSE(Dlg->findChild<QRadioButton*>(QStringLiteral("SellingTariffNoneRadioB"))->isVisible());
  tarvik_testing::Press(variable);
  ASSERT_TRUE(hourly->isChecked());
  tarvik_testing::Press(seasonal);
  // The imported series excludes the hours and the seasons; either of them ticked again excludes the series.
  tarvik_testing::Press(csv);
  EXPECT_TRUE(e.SellingPriceCsv);
  EXPECT_FALSE(e.SellingPriceHourlyPeak || e.SellingPriceSeasonal);
  EXPECT_FALSE(hourly->isChecked() || seasonal->isChecked());
  EXPECT_FALSE(Dlg->findChild<QWidget*>(QStringLiteral("FeedInGroupB"))->isVisible());
  tarvik_testing::Press(seasonal);
  EXPECT_TRUE(e.SellingPriceSeasonal);
  EXPECT_FALSE(e.SellingPriceCsv || csv->isChecked());
  // The last option cleared makes the tariff a fixed one, its options disabled.
  tarvik_testing::Press(seasonal);
  EXPECT_EQ(e.SellingPriceType, taFixed);
  EXPECT_TRUE(Dlg->findChild<QRadioButton*>(QStringLiteral("SellingTariffFixedRadioB"))->isChecked());
  EXPECT_FALSE(hourly->isEnabled());
  EXPECT_TRUE(Dlg->Control<QLineEdit>(kEcoSaleFixedPriceId)->isVisible());
}

TEST_F(EcoEvaluationFormTest, TheSelfConsumedEnergysTariffOnItsOwnPage) {
  // The page is there only for a variant that consumes its own energy, its load defined.
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(Dlg->Pages()->isTabVisible(static_cast<int>(tEcoPage::Economy)));
  Dlg->reject();
  Dlg.reset();
  ASSERT_NE(Variant->UserNeeds, nullptr);
  Variant->SetBit(kVCBitSelfConsumption, true);
  Variant->UserNeeds->LoadType = ltConstant;
  ASSERT_TRUE(Variant->UsesSelfConsumption());
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Economy));
  ASSERT_TRUE(Dlg->Pages()->isTabVisible(static_cast<int>(tEcoPage::Economy)));
  TEcoEvaluation& e = Dlg->Session().Eco();
  const std::array<uint8_t, 24> saleHours = e.SellingHourType;
  // No "no sale" here; a fixed price, its yearly evolution, then a variable tariff by the hours of its own dial.
  EXPECT_EQ(Dlg->findChild<QRadioButton*>(QStringLiteral("ConsumptionTariffNoneRadioB")), nullptr);
  tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("ConsumptionTariffFixedRadioB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoConsFixedPriceId), QStringLiteral("0.21")));
  // The evolution has no limits: a tariff that more than doubles each year is taken.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoConsEvolId), QStringLiteral("150")));
  EXPECT_DOUBLE_EQ(e.ConsTariffEvol, 1.5);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoConsEvolId), QStringLiteral("2")));
  EXPECT_DOUBLE_EQ(e.SummerPeakConsumptionTariff, 0.21);
  EXPECT_DOUBLE_EQ(e.ConsTariffEvol, 0.02);
  tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("ConsumptionTariffVariableRadioB")));
  EXPECT_TRUE(e.ConsumptionPriceHourlyPeak);
  EXPECT_DOUBLE_EQ(Dlg->Control<QLineEdit>(kEcoConsSummerPeakId)->text().toDouble(), 0.21);
  TTariffHourDial* dial = Dlg->ConsumptionDial();
  ASSERT_TRUE(dial->isVisible());
  // Hour 3 painted the other way than the sale has it: the consumption's hour changes, the sale's stays.
  const uint8_t wanted = saleHours[3] == kOffPeakHour ? kPeakHour : kOffPeakHour;
  QTest::mouseClick(dial, wanted == kPeakHour ? Qt::LeftButton : Qt::RightButton, {}, dial->CellPoint(1, 3));
  QTest::mouseClick(dial, Qt::RightButton, {}, dial->CellPoint(1, 20));
  EXPECT_EQ(e.ConsumptionHourType[3], wanted);
  EXPECT_EQ(e.ConsumptionHourType[20], kOffPeakHour);
  EXPECT_EQ(e.SellingHourType, saleHours);  // the sale's hours are the sale page's
  // The time changes are one pair of dates for both tariffs.
  tarvik_testing::Press(Dlg->findChild<QCheckBox*>(QStringLiteral("ConsumptionUseDstCheckB")));
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(Dlg->findChild<QComboBox*>(QStringLiteral("ConsumptionWinterMonthCombo")), 1));
  QApplication::processEvents();
  EXPECT_EQ(e.WinterTimeStartMonth, 2);
  // The imported series: no prices and no evolution to type.
  tarvik_testing::Press(Dlg->findChild<QCheckBox*>(QStringLiteral("ConsumptionCsvCheckB")));
  EXPECT_TRUE(e.ConsumptionPriceCsv);
  EXPECT_FALSE(e.ConsumptionPriceHourlyPeak);
  EXPECT_FALSE(Dlg->Control<QLineEdit>(kEcoConsEvolId)->isVisible());
  tarvik_testing::Press(Dlg->findChild<QCheckBox*>(QStringLiteral("ConsumptionHourlyCheckB")));
  EXPECT_FALSE(e.ConsumptionPriceCsv);
  GoTo(tEcoPage::Sale);
  EXPECT_EQ(Dlg->findChild<QComboBox*>(QStringLiteral("SellingWinterMonthCombo"))->currentData().toInt(), 2);
  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  const std::unique_ptr<TEcoEvaluation> stored = Stored();
  EXPECT_EQ(stored->ConsumptionPriceType, taVariable);
  EXPECT_EQ(stored->ConsumptionHourType[3], wanted);
  EXPECT_EQ(stored->ConsumptionHourType[20], kOffPeakHour);
  EXPECT_DOUBLE_EQ(stored->ConsTariffEvol, 0.02);
  EXPECT_EQ(stored->SellingHourType, saleHours);
}

TEST_F(EcoEvaluationFormTest, TheCarbonBalanceOfAGridSystem) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Carbon));
  ASSERT_TRUE(Dlg->Pages()->isTabVisible(static_cast<int>(tEcoPage::Carbon)));
  TCarbonBalance& b = Dlg->Session().Carbon();
  const double kWh = b.GetSystemProduction(uikWh);
  ASSERT_GT(kWh, 0.0);
  // The yearly production in the unit of its figure: the product with the lifetime in years is the energy.
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("ProductionULabel"))->text(),
            QString::fromStdString(TUnits::UName(kWh >= 10000.0 ? uiMWh : uikWh)));
  const auto radio = [&](const char* aName) { return Dlg->findChild<QRadioButton*>(QLatin1String(aName)); };
  const auto edit = [&](const char* aName) { return Dlg->findChild<QLineEdit*>(QLatin1String(aName)); };
  // A grid factor and the system's emissions typed: the balance is the production over the lifetime times the
  // factor, less the emissions (no degradation).
  tarvik_testing::Press(radio("ManualGridRadioB"));
  tarvik_testing::Press(radio("ManualSystRadioB"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("SystemLifetimeEdit"), QStringLiteral("30")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("YearlyDegradEdit"), QStringLiteral("0")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("LceGridEdit"), QStringLiteral("500")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("LceSystEdit"), QStringLiteral("10")));
  EXPECT_EQ(b.LCE_Grid_Selection, lcegridManual);
  EXPECT_DOUBLE_EQ(b.Custom_LCE_System, 10e6);
  const double tonnes = (kWh * 30.0 * 500.0 - 10e6) * 1e-6;
  EXPECT_NEAR(LabelNumber(Dlg->findChild<QLabel*>(QStringLiteral("BalanceVLabel0"))), tonnes, 0.0005);
  EXPECT_NEAR(LabelNumber(Dlg->findChild<QLabel*>(QStringLiteral("BalanceVLabel1"))), tonnes / 30.0, 0.0005);
  EXPECT_FALSE(Dlg->CarbonPages()->isTabVisible(1));
  // The energy mix: its page appears; the named sets copied to the user's own and coal's emissions raised.
  tarvik_testing::Press(radio("EnergyMixRadioB"));
  EXPECT_FALSE(edit("LceGridEdit")->isVisible());
  ASSERT_TRUE(Dlg->CarbonPages()->isTabVisible(1));
  Dlg->CarbonPages()->setCurrentIndex(1);
  QApplication::processEvents();
  // A named set of emissions chosen (shown read-only), then copied into the user's own to be typed into; the
  // shares are the user's (the program names none).
  auto* sets = Dlg->findChild<QComboBox*>(QStringLiteral("ComboBox_LCE_definitions"));
  ASSERT_GT(sets->count(), 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(sets, 0));
  QApplication::processEvents();
  EXPECT_FALSE(b.CheckIfCustomLceDefinitions());
  EXPECT_FALSE(edit("CoalLceEdit")->isVisible());
  tarvik_testing::Press(*Dlg, QStringLiteral("SpeedBtnCustomizeDefinitions"));
  EXPECT_TRUE(b.CheckIfCustomLceDefinitions());
  ASSERT_TRUE(edit("CoalLceEdit")->isVisible());
  EXPECT_FALSE(Dlg->findChild<QPushButton*>(QStringLiteral("SpeedBtnCustomizeDefinitions"))->isVisible());
  ASSERT_TRUE(b.CheckIfCustomFractions());
  ASSERT_TRUE(edit("CoalFracEdit")->isVisible());
  const auto& names = TEnergyMixSet::Names();
  const size_t coal = static_cast<size_t>(std::find(names.begin(), names.end(), std::string_view("Coal")) - names.begin());
  const double before = b.GetLCE_Grid();
  const double coalShare = b.Custom_Fractions.Values[coal];
  const double coalLce = b.Custom_LCE_Definitions.Values[coal];
  const double sumBefore = b.Custom_Fractions.Sum();
  // Coal's share to 100 %: the factor gains coal's emissions times the share added, and the sum shows it.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("CoalFracEdit"), QStringLiteral("100")));
  EXPECT_NEAR(b.GetLCE_Grid(), before + (1.0 - coalShare) * coalLce, 1e-6);
  // The sum with the percent sign as English writes it; the saved emissions under their caption and its colon.
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("FractionSumLabel"))->text(),
            UiText("Sum", toCapital) + QStringLiteral(": ") +
                QString::number(std::round((sumBefore - coalShare + 1.0) * 100.0)) + QLatin1Char('%'));
  EXPECT_TRUE(Dlg->findChild<QLabel*>(QStringLiteral("SavedCO2Panel"))
                  ->text()
                  .startsWith(UiText("SavedCO2Emissions", toCapital) + QStringLiteral(":\n")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("CoalLceEdit"), QString::number(coalLce + 1000.0)));
  EXPECT_NEAR(b.GetLCE_Grid(), before + (1.0 - coalShare) * coalLce + 1000.0, 1e-6);
  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  TCarbonBalance stored;
  ASSERT_FALSE(stored.FromBlock(Variant->CarbonBalance).HasFatalError());
  EXPECT_EQ(stored.LCE_Grid_Selection, lcegridEnergy_Mix);
  EXPECT_EQ(stored.LCE_System_Selection, lcesysManual);
  EXPECT_TRUE(stored.CheckIfCustomLceDefinitions());
  EXPECT_NEAR(stored.Custom_LCE_Definitions.Values[coal], coalLce + 1000.0, 0.5);
  EXPECT_NEAR(stored.Custom_Fractions.Values[coal], 1.0, 1e-9);
}

// Before any simulation nothing is produced: with no emissions typed either the balance is zero every year, and
// the overview's plot says it has no data, with nothing drawn beside that (no markers along zero).
TEST_F(EcoEvaluationFormTest, TheCarbonPlotWithoutDataDrawsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Carbon));
  TCarbonBalance& b = Dlg->Session().Carbon();
  ASSERT_EQ(b.GetSystemProduction(uikWh), 0.0);
  tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("ManualSystRadioB")));
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Type(Dlg->findChild<QLineEdit*>(QStringLiteral("LceSystEdit")), QStringLiteral("0")));
  ASSERT_EQ(b.GetCO2Balance(tCO2BalanceMode::absolut), 0.0);
  auto* view = Dlg->findChild<TPlotView*>(QStringLiteral("BalanceGraph"));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->isVisible());
  QApplication::processEvents();
  const QImage shot = view->grab().toImage();
  int green = 0, said = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c == QColor(0, 128, 0)) ++green;      // the balance's points
      if (c == QColor(255, 128, 0)) ++said;     // the "no data" text
    }
  EXPECT_GT(said, 0);
  EXPECT_EQ(green, 0);
}

TEST_F(EcoEvaluationFormTest, TheSystemsEmissionsItemByItemInTheUnitsChosen) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Carbon));
  TCarbonBalance& b = Dlg->Session().Carbon();
  const auto edit = [&](const char* aName) { return Dlg->findChild<QLineEdit*>(QLatin1String(aName)); };
  const auto label = [&](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName)); };
  const auto combo = [&](const char* aName) { return Dlg->findChild<QComboBox*>(QLatin1String(aName)); };
  EXPECT_FALSE(Dlg->CarbonPages()->isTabVisible(2));
  tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("DetailedSystRadioB")));
  ASSERT_TRUE(Dlg->CarbonPages()->isTabVisible(2));
  Dlg->CarbonPages()->setCurrentIndex(2);
  QApplication::processEvents();
  // 15 modules of 300 kg CO2 each, typed per module.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo("ModulesUnitsComboBox"), 0));
  QApplication::processEvents();
  auto* estimate = Dlg->findChild<QCheckBox*>(QStringLiteral("ModulesEstimateCheckBox"));
  if (estimate->isChecked()) tarvik_testing::Press(estimate);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("ModulesQtyEdit"), QStringLiteral("15")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("ModulesLceEdit"), QStringLiteral("300")));
  EXPECT_NEAR(LabelNumber(label("ModulesSubtotalLabel")), 4500.0, 0.5);
  // The emissions per unit without trailing zeros.
  ASSERT_NE(label("ModulesLcePerUnitLabel"), nullptr);
  EXPECT_TRUE(label("ModulesLcePerUnitLabel")->text().startsWith(QStringLiteral("300 ")))
      << label("ModulesLcePerUnitLabel")->text().toStdString();
  // Per kWp: the quantity is the array's power (the demo's 6.0 kWp of 15 modules), the emissions per kWp, the
  // subtotal the same; back per module, the count again.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo("ModulesUnitsComboBox"), 1));
  QApplication::processEvents();
  EXPECT_EQ(b.Items[liModules].Unit, uikWp);
  EXPECT_NEAR(edit("ModulesQtyEdit")->text().toDouble(), 6.0, 0.5);
  EXPECT_NEAR(edit("ModulesLceEdit")->text().toDouble(), 300.0 * 15 / 6.0, 0.01);
  EXPECT_NEAR(LabelNumber(label("ModulesSubtotalLabel")), 4500.0, 0.5);
  ASSERT_NE(label("ModulesGreyEnUnitLabel"), nullptr);
  EXPECT_EQ(label("ModulesGreyEnUnitLabel")->text(), QStringLiteral("kWh/kWp"));  // the grey energy per kWp too
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo("ModulesUnitsComboBox"), 0));
  QApplication::processEvents();
  EXPECT_EQ(edit("ModulesQtyEdit")->text(), QStringLiteral("15"));
  EXPECT_DOUBLE_EQ(b.Items[liModules].Qty, 15.0);
  // The first transport: 2 t over 100 km at 50 g CO2 per t and km is 10 kg; in miles 62 mi at 50 / 0.6214 per mile.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("TransportLoadEdit"), QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("Transport1QtyEdit"), QStringLiteral("100")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo("Transport1UnitsComboBox"), 0));  // in km
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("Transport1QtyEdit"), QStringLiteral("100")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("Transport1LceEdit"), QStringLiteral("50")));
  EXPECT_NEAR(LabelNumber(label("Transport1SubtotalLabel")), 10.0, 0.5);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo("Transport1UnitsComboBox"), 1));
  QApplication::processEvents();
  EXPECT_EQ(edit("Transport1QtyEdit")->text(), QStringLiteral("62"));
  EXPECT_NEAR(edit("Transport1LceEdit")->text().toDouble(), 50.0 / 0.6213727366498067, 0.5);
  EXPECT_NEAR(LabelNumber(label("Transport1SubtotalLabel")), 10.0, 0.5);
  // No load: the transports carry nothing.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("TransportLoadEdit"), QStringLiteral("0")));
  EXPECT_FALSE(edit("Transport1LceEdit")->isEnabled());
  EXPECT_NEAR(LabelNumber(label("Transport1SubtotalLabel")), 0.0, 1e-9);
  // An estimate: 100 supports of 2 kWh of grey energy each at 500 g CO2/kWh are 100 kg.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo("SupportsUnitsComboBox"), 0));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("SupportsQtyEdit"), QStringLiteral("100")));
  auto* supportsEstimate = Dlg->findChild<QCheckBox*>(QStringLiteral("SupportsEstimateCheckBox"));
  if (!supportsEstimate->isChecked()) tarvik_testing::Press(supportsEstimate);
  EXPECT_FALSE(edit("SupportsLceEdit")->isVisible());
  auto* useCountry = Dlg->findChild<QCheckBox*>(QStringLiteral("SupportsUseCountryCheckBox"));
  if (useCountry->isChecked()) tarvik_testing::Press(useCountry);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("SupportsConvFactEdit"), QStringLiteral("500")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("SupportsGreyEnEdit"), QStringLiteral("2")));
  EXPECT_NEAR(LabelNumber(label("SupportsSubtotalLabel")), 100.0, 0.5);
  // The factor of a country instead: that country's grid factor.
  tarvik_testing::Press(useCountry);
  EXPECT_FALSE(edit("SupportsConvFactEdit")->isVisible());
  auto* country = combo("SupportsCountryComboBox");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(country, QStringLiteral("France")));
  QApplication::processEvents();
  EXPECT_EQ(b.Items[liSupports].ConvFactCountry, "France");
  EXPECT_NEAR(LabelNumber(label("SupportsConvFactVLabel")), 56.0, 0.5);  // the table's figure for France
  EXPECT_NEAR(LabelNumber(label("SupportsSubtotalLabel")), 100 * 2 * 56 * 0.001, 0.5);
  // Whole kilograms for the concrete, the maintenance and the dismantling; a support's keep their hundredths.
  for (const tLceItem i : {liConcrete, liMaintenance, liDismantling, liSupports}) b.Items[i].LCE = 12345.0;
  b.Items[liSupports].EstimateLce = false;
  Dlg->TransferController().StoreVariables();
  for (const char* name : {"ConcreteLceEdit", "MaintenanceLceEdit", "DismantlingLceEdit"})
    EXPECT_FALSE(edit(name)->text().contains(QLatin1Char('.'))) << name << " " << edit(name)->text().toStdString();
  EXPECT_TRUE(edit("SupportsLceEdit")->text().contains(QLatin1Char('.'))) << edit("SupportsLceEdit")->text().toStdString();
}

TEST_F(EcoEvaluationFormTest, TheResultsAsCashFlowsAndTheUseOfIncome) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Results));
  TEcoEvaluation& e = Dlg->Session().Eco();
  ASSERT_TRUE(Dlg->DetailedTableView()->isVisible());
  // The yearly and the cumulative cash flows, drawn: the cumulative one is the running sum of the yearly one, and
  // it ends at the table's last cumulated figure.
  const auto flows = [&](const char* aButton) {
    tarvik_testing::Press(*Dlg, QLatin1String(aButton));
    QApplication::processEvents();
    std::vector<double> v;
    auto* plot = dynamic_cast<TFinCashFlowPlot*>(Dlg->ResultPlot());
    EXPECT_NE(plot, nullptr) << aButton;
    if (plot == nullptr) return v;
    EXPECT_TRUE(Dlg->ResultPlotView()->isVisible());
    EXPECT_FALSE(Dlg->DetailedTableView()->isVisible());
    plot->CalculValues();
    for (int i = 0; i < plot->NPlotVal[1]; ++i) v.push_back(plot->YPl[1][static_cast<size_t>(i)] / plot->Factor);
    return v;
  };
  const std::vector<double> yearly = flows("YearlyCashFlowGraphBtn");
  EXPECT_EQ(Dlg->ResultView(), 2);
  const std::vector<double> cumul = flows("CumulCashFlowGraphBtn");
  EXPECT_EQ(Dlg->ResultView(), 3);
  ASSERT_EQ(yearly.size(), static_cast<size_t>(e.ProjectLife + 1));
  ASSERT_EQ(cumul.size(), yearly.size());
  double sum = 0.0;
  for (size_t i = 0; i < yearly.size(); ++i) {
    sum += yearly[i];
    EXPECT_NEAR(cumul[i], sum, 1e-3 * std::max(1.0, std::fabs(sum))) << i;
  }
  // The use of income, over the project life then for one year chosen in its list.
  tarvik_testing::Press(*Dlg, QStringLiteral("IncomeAllocationButton"));
  auto* chart = dynamic_cast<TFinIncomeChart*>(Dlg->ResultPlot());
  ASSERT_NE(chart, nullptr);
  auto* years = Dlg->findChild<QComboBox*>(QStringLiteral("ExpensesYearComboB"));
  ASSERT_TRUE(years->isVisible());
  ASSERT_EQ(years->count(), e.ProjectLife + 1);
  EXPECT_EQ(years->itemText(3), QString::number(e.StartYear + 2));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(years, 3));
  QApplication::processEvents();
  EXPECT_EQ(e.ExpensesChartYear, 3);
  EXPECT_EQ(Dlg->ResultPlot(), chart);  // the same chart, redrawn for the year: it lives with the dialog
  tarvik_testing::Press(*Dlg, QStringLiteral("DetailedResultsBtn"));
  EXPECT_TRUE(Dlg->DetailedTableView()->isVisible());
  EXPECT_FALSE(Dlg->ResultPlotView()->isVisible());
  EXPECT_FALSE(years->isVisible());
  // The return figures name their abbreviations.
  for (const auto& [value, caption] : {std::pair{"IRRVLabel", "Internal rate of return (IRR)"},
                                       std::pair{"NpvVLabel", "Net present value (NPV)"},
                                       std::pair{"RoiVLabel", "Return on investment (ROI)"}}) {
    QLabel* label = Dlg->RowCaption(Dlg->ResultLabel(value));
    ASSERT_NE(label, nullptr) << value;
    EXPECT_EQ(label->text().toStdString(), caption);
  }
}

// The detailed yearly table of the results page, for a loan of 10 000 over 10 years at 5 % typed on the financial
// page: annuity 10 000 x 0.05 / (1 - 1.05^-10) = 1 295.05; year 1 pays 500.00 of interest and 795.05 of principal,
// year 10 1 295.05 / 1.05 = 1 233.38 of principal and 61.67 of interest; over the loan 10 000 and 2 950.46.
TEST_F(EcoEvaluationFormTest, TheDetailedTableShowsTheLoanYearByYear) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Financial));
  TEcoEvaluation& e = Dlg->Session().Eco();
  ASSERT_EQ(e.LoanList.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 1), QStringLiteral("10000")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 2), QStringLiteral("10")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoLoanFirstId + 3), QStringLiteral("5")));
  ASSERT_EQ(e.LoanList[0]->Duration, 10);
  ASSERT_DOUBLE_EQ(e.LoanList[0]->Rate, 0.05);
  GoTo(tEcoPage::Results);
  EXPECT_NEAR(LabelNumber(Dlg->ResultLabel("LoanAnnuitiesVLabel")), 1295.05, 0.005);
  TFinResultsTab* table = Dlg->DetailedTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->NCol, 14);
  EXPECT_TRUE(table->ColumnShown(kFinColPrincipal));
  EXPECT_TRUE(table->ColumnShown(kFinColInterest));
  // The table as its export reads it: a line a year (its number first), the cells by ";" in the columns' order.
  const QStringList lines = QString::fromStdString(table->CopyToString(';')).split(QLatin1Char('\n'));
  const auto cell = [&](const QString& aFirst, int aColumn) {
    for (const QString& l : lines) {
      const QStringList cells = l.split(QLatin1Char(';'));
      if (cells.size() >= kFinColCount && cells[0].trimmed() == aFirst) {
        QString t = cells[aColumn - 1].trimmed();
        return t.remove(QLatin1Char(',')).remove(QLatin1Char('\'')).remove(QLatin1Char(' ')).toDouble();
      }
    }
    ADD_FAILURE() << "no row " << aFirst.toStdString();
    return std::nan("");
  };
  EXPECT_NEAR(cell(QStringLiteral("1"), kFinColInterest), 500.0, 0.5);
  EXPECT_NEAR(cell(QStringLiteral("1"), kFinColPrincipal), 795.05, 0.5);
  EXPECT_NEAR(cell(QStringLiteral("10"), kFinColPrincipal), 1233.38, 0.5);
  EXPECT_NEAR(cell(QStringLiteral("10"), kFinColInterest), 61.67, 0.5);
  EXPECT_NEAR(cell(QStringLiteral("11"), kFinColPrincipal), 0.0, 0.5);
  EXPECT_NEAR(cell(UiText("Total", toCapital), kFinColPrincipal), 10000.0, 0.5);
  EXPECT_NEAR(cell(UiText("Total", toCapital), kFinColInterest), 2950.46, 0.5);
  // Year 0: the own funds put in (the demo's 2 000), the cumulated profit their loss.
  EXPECT_NEAR(cell(QStringLiteral("0"), kFinColOwnFunds), e.OwnFunds, 0.5);
  EXPECT_NEAR(cell(QStringLiteral("0"), kFinColCumulProfit), -e.OwnFunds, 0.5);
  // The demo's 25 years fit the page; 50 years do not, and the scroll bar reaches the rest.
  QScrollBar* bar = Dlg->DetailedTableScroll();
  EXPECT_FALSE(bar->isVisible());
  GoTo(tEcoPage::Financial);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kEcoProjectLifeId), QStringLiteral("50")));
  ASSERT_EQ(e.ProjectLife, 50);
  GoTo(tEcoPage::Results);
  table = Dlg->DetailedTable();
  const int expectMax = EcoResultsScrollMax(50, Dlg->DetailedTableView()->height());
  ASSERT_GT(expectMax, 0);
  EXPECT_EQ(bar->maximum(), expectMax);
  EXPECT_TRUE(bar->isVisible());
  bar->setValue(3);
  EXPECT_EQ(table->ScrollBar.Position, 3);
  tarvik_testing::Press(*Dlg, QStringLiteral("YearlyCashFlowGraphBtn"));
  EXPECT_FALSE(bar->isVisible());
}

// The results window opens the evaluation of its variant; what OK writes there shows in its figures.
TEST_F(EcoEvaluationFormTest, TheResultsWindowOpensIt) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  Hook.Default = false;
  TResultForm results(Window.get(), Window->Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(results));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TEcoEvaluationForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* dlg = dynamic_cast<TEcoEvaluationForm*>(QApplication::activeModalWidget());
    seen = dlg != nullptr && dlg->Session().IsOpen() && &dlg->Session().Variant() == Variant;
    if (dlg != nullptr) dlg->reject();
  });
  tarvik_testing::Press(results, QStringLiteral("EconomicsBtn"));
  EXPECT_TRUE(seen);
  EXPECT_EQ(Variant->EcoEvaluation.Lines, BlockAtOpen);
}

// A fixed tariff's page holds no room for the groups of a variable or imported one, even before it is shown: the
// pages then fit below the summaries of a 1366 x 768 screen (about 560 pixels).
TEST_F(EcoEvaluationFormTest, ATariffPageTakesTheRoomOfWhatItShows) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Costs));
  ASSERT_EQ(Dlg->Session().Eco().SellingPriceType, taFixed);
  QWidget* sale = Dlg->Pages()->widget(static_cast<int>(tEcoPage::Sale));
  EXPECT_LT(sale->minimumSizeHint().height(), 560);
  GoTo(tEcoPage::Sale);
  EXPECT_LT(sale->minimumSizeHint().height(), 560);
}

// Every page, each tariff kind and each carbon sub-page, fits a 1366 x 768 laptop's screen whole, less a task bar
// of 40 pixels and a title bar of 30: the window never needs to scroll there, its buttons below the pages.
TEST_F(EcoEvaluationFormTest, EveryPageFitsASmallLaptopScreenWithoutScrolling) {
  const QSize room(1366 - 10, 768 - 40 - 30);
  // Brought down to that height, the yearly table no longer holds the project's 25 years and 4 rows of heads:
  // its scroll bar then reaches the rest, its range that of the table's new height.
  Dlg = std::make_unique<TEcoEvaluationForm>(Window.get(), *Variant);
  Dlg->Pages()->setCurrentIndex(static_cast<int>(tEcoPage::Results));
  Dlg->resize(1160, room.height());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
  EXPECT_EQ(Dlg->DetailedTableScroll()->maximum(),
            EcoResultsScrollMax(Dlg->Session().Eco().ProjectLife, Dlg->DetailedTableView()->height()));
  EXPECT_GT(Dlg->DetailedTableScroll()->maximum(), 0);
  EXPECT_TRUE(Dlg->DetailedTableScroll()->isVisible());
  tarvik_testing::Press(CancelButton());
  enum class tTariff { Fixed, ByHourAndSeason, Imported };
  for (const tTariff kind : {tTariff::Fixed, tTariff::ByHourAndSeason, tTariff::Imported}) {
    Dlg = std::make_unique<TEcoEvaluationForm>(Window.get(), *Variant);
    ASSERT_TRUE(Dlg->ReadError().IsEmpty());
    TEcoEvaluation& e = Dlg->Session().Eco();
    for (bool consumption : {false, true}) {
      if (kind == tTariff::Fixed) continue;
      (consumption ? e.ConsumptionPriceType : e.SellingPriceType) = taVariable;
      (consumption ? e.ConsumptionPriceCsv : e.SellingPriceCsv) = kind == tTariff::Imported;
      (consumption ? e.ConsumptionPriceHourlyPeak : e.SellingPriceHourlyPeak) = kind == tTariff::ByHourAndSeason;
      (consumption ? e.ConsumptionPriceSeasonal : e.SellingPriceSeasonal) = kind == tTariff::ByHourAndSeason;
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    for (int page = 0; page < Dlg->Pages()->count(); ++page) {
      Dlg->Pages()->setCurrentIndex(page);
      const int subPages = page == static_cast<int>(tEcoPage::Carbon) ? Dlg->CarbonPages()->count() : 1;
      for (int sub = 0; sub < subPages; ++sub) {
        if (subPages > 1) Dlg->CarbonPages()->setCurrentIndex(sub);
        QApplication::processEvents();
        const QSize least = Dlg->minimumSizeHint();
        EXPECT_LE(least.height(), room.height()) << "tariff " << static_cast<int>(kind) << ", page " << page << "." << sub;
        EXPECT_LE(least.width(), room.width()) << "tariff " << static_cast<int>(kind) << ", page " << page << "." << sub;
      }
    }
    Hook.AnswerNext(true);
    Dlg->reject();
  }
  // The stand-alone and pumping systems' summaries, each page of theirs.
  for (const char* project : {"Greensboro_StandAlone.PRJ", "Greensboro_Pumping.PRJ"}) {
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(project)))) << project;
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr) << project;
    ASSERT_NO_FATAL_FAILURE(Open()) << project;
    for (int page = 0; page < Dlg->Pages()->count(); ++page) {
      GoTo(static_cast<tEcoPage>(page));
      EXPECT_LE(Dlg->minimumSizeHint().height(), room.height()) << project << ", page " << page;
      EXPECT_LE(Dlg->minimumSizeHint().width(), room.width()) << project << ", page " << page;
    }
    tarvik_testing::Press(CancelButton());
    Dlg.reset();
  }
}

// The demo's evaluation, defined and sound once its variant has run, lights its area on the dashboard.
TEST_F(EcoEvaluationFormTest, TheDashboardLightsADefinedEvaluation) {
  ASSERT_NO_FATAL_FAILURE(Simulate());
  Window->ProjectForm()->Refresh();
  const QLabel* light = nullptr;
  for (const QLabel* l : Window->ProjectForm()->Lights())
    if (l->text().endsWith(UiText("UiAreaEvalEcon"))) light = l;
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->styleSheet().contains(QStringLiteral("#30a030")))
      << light->styleSheet().toStdString() << " " << light->toolTip().toStdString();
}

TEST_F(EcoEvaluationFormTest, TheDashboardOpensIt) {
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  QPushButton* button = Window->ProjectForm()->EconomicsButton();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TEcoEvaluationForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* dlg = dynamic_cast<TEcoEvaluationForm*>(QApplication::activeModalWidget());
    seen = dlg != nullptr && dlg->HelpScreen() == kEcoHelpTopic;
    if (dlg != nullptr) dlg->reject();
  });
  tarvik_testing::Press(button);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Window->Session().Modified());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// An hourly tariff file of a year at one price, in the currency on its unit line.
QString WriteTariffFile(const QString& aFolder, const QString& aName, const char* aCurrency, double aPrice) {
  QDir().mkpath(aFolder);
  const QString path = QDir(aFolder).filePath(aName);
  std::string s = std::string("Date;Price per kWh\n;") + aCurrency + "\n";
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  char line[64];
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kDays[m - 1]; ++d)
      for (int h = 0; h < 24; ++h) {
        std::snprintf(line, sizeof line, "%02d/%02d/2021 %02d:00;%.4f\n", d, m, h, aPrice);
        s += line;
      }
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(s));
  return path;
}

// The program's currencies replaced for a test: a reference Euro, 1.1 dollars and 0.95 francs to the Euro.
class TTestCurrencyList {
 public:
  TTestCurrencyList() {
    std::lock_guard lock(ProgramCurrenciesLock());
    fSaved = ProgramCurrencies();
    TCurrencies& c = ProgramCurrencies();
    c.Items = {TCurrency("Euro", "EUR"), TCurrency("US Dollar", "USD"), TCurrency("Swiss Franc", "CHF")};
    c.Items[1].Rate = 1.1;
    c.Items[2].Rate = 0.95;
    c.RefCurrencyNb = c.CurrentCurrencyNb = 1;
  }
  ~TTestCurrencyList() {
    std::lock_guard lock(ProgramCurrenciesLock());
    ProgramCurrencies() = fSaved;
  }

 private:
  TCurrencies fSaved;
};

// An evaluation in a currency the list lacks (a project from another computer): opening asks whether to add it;
// Yes adds it with rate 1, not valid until its rate is defined; No leaves the list alone. The evaluation keeps its
// currency either way.
TEST_F(EcoEvaluationFormTest, ACurrencyTheListLacksIsOfferedForAdding) {
  const TTestCurrencyList currencies;
  for (std::string& l : Variant->EcoEvaluation.Lines)
    if (l.find("Currency=") != std::string::npos) l = l.substr(0, l.find('=') + 1) + "NOK";
  for (const bool yes : {false, true}) {
    Hook.Clear();
    Hook.AnswerNext(yes);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_GE(Hook.Count(), 1);
    EXPECT_TRUE(Hook.Messages()[0].Text.contains(QStringLiteral("\"NOK\""))) << Hook.Texts();
    EXPECT_TRUE(Hook.Messages()[0].Text.contains(UiText("CurrencyNotExist"))) << Hook.Texts();
    EXPECT_EQ(Dlg->Session().Eco().Currency, "NOK");
    std::lock_guard lock(ProgramCurrenciesLock());
    const int nb = ProgramCurrencies().IdCurrencyNb("NOK");
    EXPECT_EQ(nb > 0, yes);
    if (yes) {
      EXPECT_FALSE(ProgramCurrencies().Valid(nb));
      EXPECT_DOUBLE_EQ(ProgramCurrencies().Rate(nb), 1.0);
    }
    Hook.AnswerNext(true);
    Dlg->reject();
    Dlg.reset();
  }
}

// Another currency chosen converts the evaluation's amounts by its rate over the evaluation's; one not defined is
// refused with its message, the former selected again, the rates dialog opened, and the amounts stay.
TEST_F(EcoEvaluationFormTest, AnotherCurrencyConvertsTheAmountsAndOneNotDefinedIsRefused) {
  const tarvik::test::TShippedTexts texts;  // the message is read in the user's words
  const TTestCurrencyList currencies;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    ProgramCurrencies().Items.emplace_back(T("CurrencyName", toCapital), "NOK");
  }
  for (std::string& l : Variant->EcoEvaluation.Lines)
    if (l.find("Currency=") != std::string::npos) l = l.substr(0, l.find('=') + 1) + "EUR";
  ASSERT_NO_FATAL_FAILURE(Open());
  const auto total = [this] {
    double sum = 0;
    for (const auto& c : Dlg->Session().Eco().InvestmentCostList) sum += c->UnitPrice;
    return sum;
  };
  const double before = total();
  ASSERT_GT(before, 0);
  ASSERT_EQ(Dlg->CurrencyCombo()->count(), 4);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->CurrencyCombo(), 2));  // through the dollar to the franc
  EXPECT_EQ(Dlg->Session().Eco().Currency, "CHF");
  EXPECT_NEAR(total(), 0.95 * before, 1e-9 * before);
  Hook.Clear();
  bool ratesOpened = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&ratesOpened] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("CurrenciesForm") && w->isVisible()) {
        ratesOpened = true;
        QTest::keyClick(w, Qt::Key_Escape);
      }
  });
  poll.start(10);
  Dlg->CurrencyCombo()->setFocus();
  QTest::keyClick(Dlg->CurrencyCombo(), Qt::Key_Down);
  poll.stop();
  ASSERT_GE(Hook.Count(), 1);
  EXPECT_EQ(Hook.Messages()[0].Text.toStdString(),
            "The currency \"NOK\" is not defined.\n\nPlease define its exchange rate first.");
  EXPECT_TRUE(ratesOpened);
  EXPECT_EQ(Dlg->CurrencyCombo()->currentIndex(), 2);
  EXPECT_EQ(Dlg->Session().Eco().Currency, "CHF");
  EXPECT_NEAR(total(), 0.95 * before, 1e-9 * before);
}

// OK in the rates dialog converts the evaluation into the currency made current there (the row entered), by its
// rate over the evaluation's; the box shows it.
TEST_F(EcoEvaluationFormTest, TheRatesDialogsCurrentCurrencyConvertsTheAmounts) {
  const TTestCurrencyList currencies;
  {
    // The list's current currency at opening is not the evaluation's: the factor must still start from the Euro.
    std::lock_guard lock(ProgramCurrenciesLock());
    ProgramCurrencies().CurrentCurrencyNb = 3;
  }
  for (std::string& l : Variant->EcoEvaluation.Lines)
    if (l.find("Currency=") != std::string::npos) l = l.substr(0, l.find('=') + 1) + "EUR";
  ASSERT_NO_FATAL_FAILURE(Open());
  TEcoEvaluation& e = Dlg->Session().Eco();
  const auto total = [&e] {
    double sum = 0;
    for (const auto& c : e.InvestmentCostList) sum += c->UnitPrice;
    return sum;
  };
  const double before = total();
  ASSERT_GT(before, 0);
  OnNextModal<TCurrenciesForm>([](TCurrenciesForm& aRates) {
    QTest::mouseClick(aRates.Control<QLineEdit>(CurrencyId(2, 2)), Qt::LeftButton);
    tarvik_testing::Press(aRates, QStringLiteral("OKBtn"));
  });
  tarvik_testing::Press(*Dlg, QStringLiteral("RatesButton"));
  EXPECT_EQ(e.Currency, "USD");
  EXPECT_NEAR(total(), 1.1 * before, 1e-9 * before);
  EXPECT_EQ(Dlg->CurrencyCombo()->currentIndex(), 1);
}

// The shared currency box: filled with the list, the exact code selected (another spelling is a code the list
// lacks, offered for adding); with aSetCurrent the selected or first currency is current. A currency chosen that is
// not defined is refused with its message and the former one selected again; a defined one gives the factor from
// the former.
TEST(EcoCurrencyBox, FillingAndChangingTheCurrentCurrency) {
  tarvik_testing::EnsureUiApp();
  const TTestCurrencyList currencies;
  struct TFill {
    std::string Code;
    bool SetCurrent;
    bool Yes;
    int Selected;
    int Current;
    int Asked;
    int Count;
  };
  for (const TFill& f : {TFill{"CHF", true, false, 2, 3, 0, 3}, TFill{"chf", true, false, 0, 1, 1, 3},
                         TFill{"chf", false, false, -1, 1, 1, 3}, TFill{"NOK", false, true, -1, 1, 1, 4},
                         TFill{"", false, false, -1, 1, 0, 3}}) {
    SCOPED_TRACE(f.Code + (f.SetCurrent ? " current" : ""));
    {
      std::lock_guard lock(ProgramCurrenciesLock());
      ProgramCurrencies().Items.resize(3);
      ProgramCurrencies().CurrentCurrencyNb = 1;
    }
    tarvik_testing::TMessageHook hook;
    hook.AnswerNext(f.Yes);
    QComboBox box;
    SetCurrencyList(nullptr, &box, f.SetCurrent, f.Code);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(2), QStringLiteral("CHF - Swiss Franc"));
    EXPECT_EQ(box.currentIndex(), f.Selected);
    EXPECT_EQ(hook.Count(), f.Asked);
    std::lock_guard lock(ProgramCurrenciesLock());
    EXPECT_EQ(ProgramCurrencies().CurrentCurrencyNb, f.Current);
    EXPECT_EQ(ProgramCurrencies().Count(), f.Count);
    if (f.Asked > 0) {
      EXPECT_TRUE(hook.Messages()[0].Text.contains(QStringLiteral("\"") + QString::fromStdString(f.Code) + "\""));
    }
  }
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    ProgramCurrencies().Items.resize(3);
    ProgramCurrencies().Items.emplace_back(T("CurrencyName", toCapital), "NOK");
    ProgramCurrencies().CurrentCurrencyNb = 2;
  }
  tarvik_testing::TMessageHook hook;
  QComboBox box;
  SetCurrencyList(nullptr, &box, false, "USD");
  box.setCurrentIndex(3);  // NOK, not defined
  EXPECT_FALSE(ChangeCurrency(nullptr, &box, true));
  EXPECT_EQ(box.currentIndex(), 1);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages()[0].Text.toStdString(), CurrencyNotDefinedText("NOK"));
  EXPECT_NE(hook.Messages()[0].Text.indexOf(QStringLiteral("\"NOK\"")), -1);
  box.setCurrentIndex(2);  // CHF
  EXPECT_TRUE(ChangeCurrency(nullptr, &box, true));
  EXPECT_EQ(hook.Count(), 1);
  std::lock_guard lock(ProgramCurrenciesLock());
  EXPECT_EQ(ProgramCurrencies().CurrentCurrencyNb, 3);
  EXPECT_NEAR(ProgramCurrencies().ChangeFactor, 0.95 / 1.1, 1e-12);
}

TEST_F(EcoEvaluationFormTest, AnHourlyTariffImportedInTheEvaluationsCurrency) {
  const TTestCurrencyList currencies;
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Sale));
  TEcoEvaluation& e = Dlg->Session().Eco();
  ASSERT_EQ(e.Currency, "USD");
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("eco_tariff_files"));
  QString chosen;
  Dlg->ChooseTariffFile = [&chosen](bool) { return chosen; };
  QPushButton* import = Dlg->TariffImportButton(false);
  ASSERT_TRUE(import->isVisible());
  EXPECT_FALSE(import->isEnabled());  // only for the imported tariff
  tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("SellingTariffVariableRadioB")));
  tarvik_testing::Press(Dlg->findChild<QCheckBox*>(QStringLiteral("SellingCsvCheckB")));
  ASSERT_TRUE(import->isEnabled());
  EXPECT_FALSE(Dlg->TariffSeriesBox(false)->isVisible());  // nothing imported yet

  // Francs at 0.19 are 0.22 dollars (0.19 x 1.1 / 0.95); the plot shows them.
  chosen = WriteTariffFile(folder, QStringLiteral("francs.csv"), "CHF", 0.19);
  tarvik_testing::Press(import);
  EXPECT_TRUE(Hook.Messages().empty()) << Hook.Messages().front().Text.toStdString();
  ASSERT_EQ(e.SellingHourlyCSVTariff.size(), 8760u);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[0], 0.22, 1e-6);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[47], 0.22, 1e-6);
  // The consumption's series stays the empty one of a new evaluation.
  ASSERT_FALSE(e.ConsumptionHourlyCSVTariff.empty());
  EXPECT_EQ(*std::max_element(e.ConsumptionHourlyCSVTariff.begin(), e.ConsumptionHourlyCSVTariff.end()), 0.0);
  ASSERT_TRUE(Dlg->TariffSeriesBox(false)->isVisible());
  EXPECT_TRUE(Dlg->TariffSeriesBox(false)->title().contains(QStringLiteral("USD")));
  ASSERT_NE(Dlg->TariffSeriesPlot(false)->VarSimulP[1], nullptr);
  EXPECT_NEAR(Dlg->TariffSeriesPlot(false)->VarSimulP[1]->ValueN(1, vaHour, uiNone, 1), 0.22, 1e-6);
  // Hours show a day, days a month; months need no days.
  auto* days = Dlg->Control<QLineEdit>(kEcoSaleCsvDaysId);
  tarvik_testing::Press(Dlg->Control<QRadioButton>(kEcoSaleCsvHourlyId));
  EXPECT_EQ(Dlg->TariffSeriesPlot(false)->TypeValP, vaHour);
  EXPECT_EQ(days->text().trimmed(), QStringLiteral("1"));
  tarvik_testing::Press(Dlg->Control<QRadioButton>(kEcoSaleCsvHourlyId + 1));
  EXPECT_EQ(days->text().trimmed(), QStringLiteral("30"));
  EXPECT_TRUE(Dlg->TariffSeriesScroll(false)->isVisible());
  tarvik_testing::Press(Dlg->Control<QRadioButton>(kEcoSaleCsvHourlyId + 2));
  EXPECT_FALSE(days->isVisible());
  EXPECT_FALSE(Dlg->TariffSeriesScroll(false)->isVisible());

  // A file in a currency the list does not know, and one that is not there: said, the series kept.
  for (const QString& bad : {WriteTariffFile(folder, QStringLiteral("unknown.csv"), "XYZ", 0.5),
                             QDir(folder).filePath(QStringLiteral("missing.csv"))}) {
    chosen = bad;
    tarvik_testing::Press(import);
    ASSERT_EQ(Hook.Messages().size(), 1u) << bad.toStdString();
    EXPECT_TRUE(Hook.Messages().back().Text.contains(QFileInfo(bad).fileName()));
    EXPECT_NEAR(e.SellingHourlyCSVTariff[0], 0.22, 1e-6);
    Hook.Clear();
  }
  // Prices all 0 are taken, but there is nothing to plot.
  chosen = WriteTariffFile(folder, QStringLiteral("free.csv"), "USD", 0.0);
  tarvik_testing::Press(import);
  EXPECT_EQ(e.SellingHourlyCSVTariff[0], 0.0);
  EXPECT_FALSE(Dlg->TariffSeriesBox(false)->isVisible());

  // OK keeps the series in the variant, in dollars.
  chosen = WriteTariffFile(folder, QStringLiteral("euros.csv"), "EUR", 0.2);
  tarvik_testing::Press(import);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[0], 0.22, 1e-6);
  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  const std::unique_ptr<TEcoEvaluation> stored = Stored();
  EXPECT_TRUE(stored->SellingPriceCsv);
  ASSERT_EQ(stored->SellingHourlyCSVTariff.size(), 8760u);
  EXPECT_NEAR(stored->SellingHourlyCSVTariff[0], 0.22, 1e-6);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST_F(EcoEvaluationFormTest, TheSelfConsumedEnergysTariffImportedOnItsPage) {
  const TTestCurrencyList currencies;
  ASSERT_NE(Variant->UserNeeds, nullptr);
  Variant->SetBit(kVCBitSelfConsumption, true);
  Variant->UserNeeds->LoadType = ltConstant;
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Economy));
  TEcoEvaluation& e = Dlg->Session().Eco();
  const std::vector<double> sale = e.SellingHourlyCSVTariff;
  const QString path = WriteTariffFile(tarvik_testing::UiTestFolder(QStringLiteral("eco_tariff_files")),
                                       QStringLiteral("consumed.csv"), "USD", 0.3);
  Dlg->ChooseTariffFile = [&path](bool aConsumption) { return aConsumption ? path : QString(); };
  tarvik_testing::Press(Dlg->findChild<QRadioButton*>(QStringLiteral("ConsumptionTariffVariableRadioB")));
  tarvik_testing::Press(Dlg->findChild<QCheckBox*>(QStringLiteral("ConsumptionCsvCheckB")));
  tarvik_testing::Press(Dlg->TariffImportButton(true));
  ASSERT_EQ(e.ConsumptionHourlyCSVTariff.size(), 8760u);
  EXPECT_NEAR(e.ConsumptionHourlyCSVTariff[100], 0.3, 1e-6);
  EXPECT_EQ(e.SellingHourlyCSVTariff, sale);  // the sale's series is the sale page's
  EXPECT_TRUE(Dlg->TariffSeriesBox(true)->isVisible());
  EXPECT_TRUE(Dlg->TariffSeriesBox(true)->title().contains(UiText("DailyHourlyConsumptionPrice", toCapital)));
}

TEST_F(EcoEvaluationFormTest, TheCarbonCommentsAndTheDefaultsOfTheDetailedEmissions) {
  ASSERT_NO_FATAL_FAILURE(Open(tEcoPage::Carbon));
  TCarbonBalance& b = Dlg->Session().Carbon();
  const auto radio = [&](const char* aName) { return Dlg->findChild<QRadioButton*>(QLatin1String(aName)); };
  const auto edit = [&](const char* aName) { return Dlg->findChild<QLineEdit*>(QLatin1String(aName)); };
  const auto box = [&](const char* aName) { return Dlg->findChild<QCheckBox*>(QLatin1String(aName)); };
  // A grid factor typed is explained beside it, for the report; another source of the factor has no comment.
  tarvik_testing::Press(radio("ManualGridRadioB"));
  QPlainTextEdit* gridComment = Dlg->CarbonComment(0);
  ASSERT_TRUE(gridComment->isVisible());
  gridComment->setFocus();
  QTest::keyClicks(gridComment, QStringLiteral("utility's figure"));
  QTest::keyClick(gridComment, Qt::Key_Return);
  QTest::keyClicks(gridComment, QStringLiteral("of 2024"));
  EXPECT_EQ(b.LCE_Grid_Comment, (std::vector<std::string>{"utility's figure", "of 2024"}));
  EXPECT_TRUE(OkButton()->isEnabled());
  tarvik_testing::Press(radio("EnergyMixRadioB"));
  EXPECT_FALSE(gridComment->isVisible());
  tarvik_testing::Press(radio("ManualGridRadioB"));

  // The detailed emissions: each figure beside a box ticked while it is the variant's default.
  tarvik_testing::Press(radio("DetailedSystRadioB"));
  Dlg->CarbonPages()->setCurrentIndex(2);
  QApplication::processEvents();
  // The items under the titles of their groups.
  for (const char* group : {"PVModules", "BalanceOfSystem", "Additional"}) {
    const auto* title = Dlg->findChild<QLabel*>(QLatin1String(group) + QStringLiteral("GroupLabel"));
    ASSERT_NE(title, nullptr) << group;
    EXPECT_TRUE(title->isVisible()) << group;
    EXPECT_EQ(title->text(), UiText(group, toCapital)) << group;
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->findChild<QComboBox*>(QStringLiteral("ModulesUnitsComboBox")), 0));
  QApplication::processEvents();
  QCheckBox* modulesDefault = box("ModulesQtyDefCheckBox");
  ASSERT_EQ(edit("ModulesQtyEdit")->text(), QStringLiteral("15"));  // the demo's 15 modules
  EXPECT_TRUE(modulesDefault->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("ModulesQtyEdit"), QStringLiteral("20")));
  EXPECT_FALSE(modulesDefault->isChecked());
  tarvik_testing::Press(modulesDefault);
  EXPECT_DOUBLE_EQ(b.Items[liModules].Qty, 15.0);
  EXPECT_EQ(edit("ModulesQtyEdit")->text(), QStringLiteral("15"));
  EXPECT_TRUE(modulesDefault->isChecked());
  // In kWp the default is the array's power: still the default, and put back as such.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->findChild<QComboBox*>(QStringLiteral("ModulesUnitsComboBox")), 1));
  QApplication::processEvents();
  EXPECT_EQ(edit("ModulesQtyEdit")->text(), QStringLiteral("6"));
  EXPECT_TRUE(modulesDefault->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("ModulesQtyEdit"), QStringLiteral("9")));
  tarvik_testing::Press(modulesDefault);
  EXPECT_DOUBLE_EQ(b.Items[liModules].Qty, 15.0);
  // The transport load's default is the modules' weight in tonnes.
  const double tonnes = Variant->GetModulesWeight() * 0.001;
  ASSERT_GT(tonnes, 0.0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("TransportLoadEdit"), QStringLiteral("7")));
  EXPECT_FALSE(box("TransportLoadDefCheckBox")->isChecked());
  tarvik_testing::Press(box("TransportLoadDefCheckBox"));
  EXPECT_NEAR(b.F_Transport_Load, tonnes, 1e-9);
  // Wiring has no default quantity but none: 0.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(edit("CablingQtyEdit"), QStringLiteral("40")));
  tarvik_testing::Press(box("CablingQtyDefCheckBox"));
  EXPECT_DOUBLE_EQ(b.Items[liCabling].Qty, 0.0);

  tarvik_testing::Press(OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  // Read back with its variant: a quantity left at its default is the variant's own again.
  TCarbonBalance stored(Variant);
  ASSERT_FALSE(stored.FromBlock(Variant->CarbonBalance).HasFatalError());
  EXPECT_EQ(stored.LCE_Grid_Comment, (std::vector<std::string>{"utility's figure", "of 2024"}));
  EXPECT_DOUBLE_EQ(stored.Items[liModules].Qty, 15.0);
}

}  // namespace
}  // namespace tarvik::ui
