// An hourly tariff file read into the evaluation's currency through the program's currency list, then taken by the
// evaluation as its series, written into its block and read back.
#include "project/economics/tariff_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "project/economics/currencies.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_fake_source.h"
#include "simvars/var_simul.h"

namespace tarvik {
namespace {

// A reference Euro, 1.1 dollars and 0.95 francs to the Euro.
TCurrencies List() {
  TCurrencies c;
  c.Items = {TCurrency("Euro", "EUR"), TCurrency("US Dollar", "USD"), TCurrency("Swiss Franc", "CHF")};
  c.Items[1].Rate = 1.1;
  c.Items[2].Rate = 0.95;
  c.RefCurrencyNb = c.CurrentCurrencyNb = 1;
  return c;
}

// A year hour by hour at aPrice, in the currency on the unit line.
std::string TariffFile(const std::string& aCurrency, double aPrice) {
  std::string s = "Date;Price per kWh\n;" + aCurrency + "\n";
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  char line[64];
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kDays[m - 1]; ++d)
      for (int h = 0; h < 24; ++h) {
        std::snprintf(line, sizeof line, "%02d/%02d/2021 %02d:00;%.4f\n", d, m, h, aPrice);
        s += line;
      }
  return s;
}

TEST(TariffImport, PricesInTheEvaluationsCurrency) {
  const TCurrencies list = List();
  struct Case {
    const char* File;
    const char* Evaluation;
    double Expected;  // the first hour's price; NaN: refused as an unknown currency
  };
  const Case cases[] = {
      {"USD", "EUR", 0.22 / 1.1},          // 0.20 EUR
      {"USD", "CHF", 0.22 * 0.95 / 1.1},   // 0.19 CHF
      {"EUR", "EUR", 0.22},
      {" usd ", "eur", 0.22 / 1.1},       // codes by their letters, blanks aside
      {"XYZ", "XYZ", 0.22},                // the evaluation's own currency, not in the list: as it is
      {"USD", "XYZ", std::nan("")},        // no rate to the evaluation's currency
      {"ABC", "EUR", std::nan("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " into " + c.Evaluation);
    THourlyParams p(nullptr, viTariff);
    const tErrorRec r = ReadTariffText(p, TariffFile(c.File, 0.22), list, c.Evaluation);
    EXPECT_EQ(HourlyParamsCurrencies(), nullptr);  // installed for the reading only
    if (std::isnan(c.Expected)) {
      EXPECT_EQ(r.ErrCode, efHPA_InvalidCurrency) << r.DisplayStr(0);
      continue;
    }
    ASSERT_TRUE(r.HasNoErrorOrWarning()) << r.DisplayStr(0);
    EXPECT_NEAR(p.ParSimulH->ValueN(1, vaHour, uiNone, 1), c.Expected, 1e-6);
    EXPECT_NEAR(p.ParSimulH->ValueN(8760, vaHour, uiNone, 1), c.Expected, 1e-6);
  }
  // A rate of 0 is no rate.
  TCurrencies broken = List();
  broken.Items[2].Rate = 0;
  THourlyParams p(nullptr, viTariff);
  EXPECT_EQ(ReadTariffText(p, TariffFile("USD", 0.22), broken, "CHF").ErrCode, efHPA_InvalidCurrency);
}

TEST(TariffImport, TheEvaluationKeepsTheSeriesInItsBlock) {
  THourlyParams p(nullptr, viTariff);
  ASSERT_TRUE(ReadTariffText(p, TariffFile("EUR", 0.1234), List(), "EUR").HasNoErrorOrWarning());
  eco_test::TFakeEcoSource src;
  src.SetHours(viE_Grid, {10, 10, 10});
  TEcoEvaluation e(&src);
  e.SellingPriceType = taVariable;
  e.SellingPriceCsv = true;
  e.SetTariffSeries(false, *p.ParSimulH);
  ASSERT_EQ(e.SellingHourlyCSVTariff.size(), 8760u);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[0], 0.1234, 1e-6);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[47], 0.1234, 1e-6);
  EXPECT_NEAR(e.SellingHourlyCSVTariff[8759], 0.1234, 1e-6);
  // The consumption's series is still the empty one of a new evaluation.
  ASSERT_EQ(e.ConsumptionHourlyCSVTariff.size(), 8760u);
  EXPECT_EQ(*std::max_element(e.ConsumptionHourlyCSVTariff.begin(), e.ConsumptionHourlyCSVTariff.end()), 0.0);
  e.CalculateIncome(1);
  EXPECT_NEAR(e.AnnualIncomeCalc[1], 30 * 0.1234, 1e-5);  // three hours of 10 kWh
  // Saved and read again, the variant holds the same prices; the consumption's series goes to its own block.
  e.SetTariffSeries(true, *p.ParSimulH);
  TEcoEvaluation back(&src);
  ASSERT_FALSE(back.FromBlock(e.ToBlock(2, false), TVersion(8, 0, 0)).HasFatalError());
  EXPECT_EQ(back.SellingHourlyCSVTariff, e.SellingHourlyCSVTariff);
  EXPECT_EQ(back.ConsumptionHourlyCSVTariff, e.SellingHourlyCSVTariff);
  EXPECT_EQ(back.ToBlock(2, false).Lines, e.ToBlock(2, false).Lines);  // and writes them back alike
}

}  // namespace
}  // namespace tarvik
