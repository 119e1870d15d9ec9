// The financial views of an evaluation by hand: three years of 500 income and 100 operating costs on 1000 of own
// funds at 10 %, the pie of an inflated operating cost, and a carbon balance of known production.
#include "plot/economics/fin_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "plot/tables/table_canvas.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "project/variant/carbon_balance_info.h"
#include "util/core/texts.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

struct FinThreeYears {
  TEcoEvaluation e;
  FinThreeYears() {
    e.ProjectLife = 3;
    e.OwnFunds = 1000;
    e.DiscountRate = 0.10;
    e.SellingPriceType = taFixed;
    e.StartYear = 2025;
    auto c = std::make_unique<TInvestmentCost>(&e, invPVModule, deNone, true, "Modules");
    c->Quantity = 1;
    c->UnitPrice = 1000;
    e.InvestmentCostList.push_back(std::move(c));
    auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "Maintenance");
    op->Price = 100;
    e.OperatingCostList.push_back(std::move(op));
    e.AnnualIncomeCalc.fill(-1);
    e.AnnualSavingCalc.fill(-1);
    for (int y = 0; y <= 3; ++y) {
      e.AnnualIncomeCalc[static_cast<size_t>(y)] = y == 0 ? 0 : 500;
      e.AnnualSavingCalc[static_cast<size_t>(y)] = 0;
    }
    e.NYearsCalcul = 3;
  }
};

TEST(FinResultsTab, CumulatedProfitAndAmortizedShareOfThreeYears) {
  FinThreeYears f;
  TFinResultsTab t(tmImage, 690, 400, f.e, {}, true);
  // No loan, dividend or self-consumption: their columns are hidden; the sale and profit columns stay.
  for (int c : {kFinColPrincipal, kFinColInterest, kFinColDividends, kFinColSaving}) EXPECT_FALSE(t.ColumnShown(c)) << c;
  for (int c : {kFinColSale, kFinColOwnFunds, kFinColProfit, kFinColCumulProfit}) EXPECT_TRUE(t.ColumnShown(c)) << c;
  EXPECT_EQ(t.Col(kFinColPrincipal).Dimension, 0);
  const double d = 1 / 1.1 + 1 / 1.21 + 1 / 1.331;
  // The cumulated discounted profit of the last year is the NPV: -1000 + 400 d.
  EXPECT_NEAR(t.YearValue(f.e, kFinColCumulProfit, 3), -1000 + 400 * d, 1e-9);
  EXPECT_NEAR(t.YearValue(f.e, kFinColCumulProfit, 0), -1000, 1e-9);
  EXPECT_NEAR(t.YearValue(f.e, kFinColAmortized, 3), 400 * d / 1000 * 100, 1e-9);
  EXPECT_NEAR(t.YearValue(f.e, kFinColAmortized, 0), 0, 1e-12);
  EXPECT_EQ(t.ScaleFactor(), 1.0);
  f.e.AnnualIncomeCalc[1] = 2.5e6;
  EXPECT_EQ(t.ScaleFactor(), 0.001);
  f.e.AnnualIncomeCalc[1] = 500;
  // Without any sale the sale, depreciation, tax and profit columns go.
  f.e.SellingPriceType = taNone;
  for (int c : {kFinColSale, kFinColDepreciation, kFinColTaxable, kFinColTaxes, kFinColProfit})
    EXPECT_FALSE(t.ColumnShown(c)) << c;
  EXPECT_TRUE(t.ColumnShown(kFinColRunning));
}

// A table narrower than its headers ask: the headers, on two lines, take a smaller size together, every line then
// inside its column; wide enough, they keep the kind's size.
TEST(FinResultsTab, HeadersKeepInsideTheirColumns) {
  // The shipped texts for this test only (headers of several words, split on two lines): other tests may rely on
  // the bare keys of a program without texts.
  const tarvik::test::TShippedTexts texts;
  FinThreeYears f;
  std::vector<int> sizes;
  for (const int width : {1400, 360}) {
    TRecordingCanvas canvas(width, 400);
    canvas.FontDpi = 96;
    TTableCanvas drawing(canvas);
    TFinResultsTab t(tmImage, width, 400, f.e, {}, true);
    AttachTableCanvas(t, drawing);
    t.Paint();
    int heads = 0, headSize = 0;
    for (int c = 1; c <= t.NCol; ++c) {
      if (t.Col(c).Dimension <= 0) continue;
      for (int r = 1; r <= 2; ++r) {
        t.IntCellule(c, r);
        const TTableRect cell = t.CellRect;
        for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkText)) {
          const TPixPoint at = p->Points[0];
          if (!p->Font.Bold || at.X < cell.Left || at.X >= cell.Right || at.Y < cell.Top || at.Y >= cell.Bottom)
            continue;
          TRecordingCanvas measure(1, 1);
          measure.Font = p->Font;
          measure.FontDpi = p->FontDpi;
          EXPECT_LE(at.X + measure.TextExtent(p->Text).Width, cell.Right) << width << ": " << p->Text;
          headSize = p->Font.Size;
          ++heads;
        }
      }
    }
    EXPECT_GE(heads, 10) << width;
    sizes.push_back(headSize);
  }
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_LT(sizes[1], sizes[0]);
}

// A table compared with another evaluation marks with the highlight colour the cells that differ from it: none
// against an equal evaluation (depreciated or not); against one of a shorter life, every cell of the years beyond it and the totals
// that differ; against one with another income, that year's sale and the figures it carries.
TEST(FinResultsTab, CellsDifferingFromTheComparedEvaluationAreHighlighted) {
  const auto highlighted = [](TEcoEvaluation& aEval, const TEcoEvaluation& aCompared) {
    TRecordingCanvas canvas(1400, 400);
    canvas.FontDpi = 96;
    TTableCanvas drawing(canvas);
    TFinInputs in;
    in.Compared = &aCompared;
    TFinResultsTab t(tmImage, 1400, 400, aEval, in, true);
    AttachTableCanvas(t, drawing);
    t.Paint();
    // The marked cells as (column, row) of the table.
    std::vector<std::pair<int, int>> cells;
    for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkText)) {
      if (p->TransparentText || p->TextBackColor != static_cast<TPlotColor>(kTableHighlightColor)) continue;
      const TPixPoint at = p->Points[0];
      for (int c = 1; c <= t.NCol; ++c)
        for (int r = 3; r <= 7; ++r) {
          t.IntCellule(c, r);
          const TTableRect cell = t.CellRect;
          if (at.X >= cell.Left && at.X < cell.Right && at.Y >= cell.Top && at.Y < cell.Bottom) cells.push_back({c, r});
        }
    }
    return cells;
  };
  using TCells = std::vector<std::pair<int, int>>;
  const auto has = [](const TCells& aCells, int aCol, int aRow) {
    return std::find(aCells.begin(), aCells.end(), std::pair{aCol, aRow}) != aCells.end();
  };
  FinThreeYears own, same;
  EXPECT_TRUE(highlighted(own.e, same.e).empty());
  // Equal too with modules depreciated over ten years: the depreciation total is the depreciable amount in both,
  // not three years of it.
  FinThreeYears ownDepr, sameDepr;
  for (FinThreeYears* f : {&ownDepr, &sameDepr}) {
    f->e.InvestmentCostList.front()->DepreciationType = deLinear;
    f->e.InvestmentCostList.front()->DepreciationDuration = 10;
  }
  EXPECT_TRUE(highlighted(ownDepr.e, sameDepr.e).empty());
  // Rows 3..6 are the years 0..3, row 7 the totals.
  FinThreeYears shorter;
  shorter.e.ProjectLife = 2;
  const TCells life = highlighted(own.e, shorter.e);
  for (int c : {kFinColYear, kFinColSale, kFinColRunning, kFinColProfit, kFinColCumulProfit})
    EXPECT_TRUE(has(life, c, 6)) << c;
  EXPECT_FALSE(has(life, kFinColSale, 5));
  EXPECT_TRUE(has(life, kFinColSale, 7));
  EXPECT_FALSE(has(life, kFinColOwnFunds, 7));  // the same own funds
  FinThreeYears richer;
  richer.e.AnnualIncomeCalc[2] = 600;
  const TCells income = highlighted(own.e, richer.e);
  EXPECT_TRUE(has(income, kFinColSale, 5));
  EXPECT_FALSE(has(income, kFinColSale, 4));
  EXPECT_FALSE(has(income, kFinColYear, 5));
  EXPECT_TRUE(has(income, kFinColSale, 7));
  EXPECT_FALSE(has(income, kFinColRunning, 7));
}


TEST(FinCashFlowPlot, YearlyAndCumulativeFlows) {
  FinThreeYears f;
  TRecordingCanvas canvas(900, 600);
  TFinCashFlowPlot yearly(f.e, {}, 2, true);
  yearly.SetCanvas(&canvas, tPlotMode::pmBitMap);
  yearly.Paint();
  ASSERT_EQ(yearly.NPlotVal[1], 4);
  const float expectYearly[4] = {-1000, 400, 400, 400};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(yearly.XPl[1][i], 2024 + static_cast<double>(i), 1e-6);
    EXPECT_NEAR(yearly.YPl[1][i], expectYearly[i], 1e-3) << i;
  }
  EXPECT_FALSE(yearly.Tit1.empty());
  TFinCashFlowPlot cumul(f.e, {}, 3, false);
  cumul.SetCanvas(&canvas, tPlotMode::pmBitMap);
  cumul.Paint();
  const float expectCumul[4] = {-1000, -600, -200, 200};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(cumul.YPl[1][i], expectCumul[i], 1e-3) << i;
  EXPECT_TRUE(cumul.Tit1.empty());
}

TEST(FinIncomeChart, InflatedOperatingCostOverTheProject) {
  TEcoEvaluation e;
  e.ProjectLife = 20;
  e.NYearsCalcul = 20;
  e.InflationRate = 0.02;
  auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "Maintenance");
  op->Price = 1000;
  e.OperatingCostList.push_back(std::move(op));
  e.AnnualIncomeCalc.fill(0);
  e.AnnualSavingCalc.fill(0);
  const auto slices = FinIncomeSlices(e, 0);
  ASSERT_EQ(slices.size(), 5u);  // loan, the item, tax, dividends, net profit
  EXPECT_EQ(slices[1].Label, "Maintenance");
  EXPECT_NEAR(slices[1].Value, 1000 * (std::pow(1.02, 20) - 1) / 0.02, 1e-6);
  // One year alone: year 3 carries two years of inflation.
  EXPECT_NEAR(FinIncomeSlices(e, 3)[1].Value, 1000 * 1.02 * 1.02, 1e-9);
  // An item left without a name of its own is named as the cost lists name it, in the user's language.
  e.OperatingCostList.front()->Name.clear();
  EXPECT_EQ(FinIncomeSlices(e, 0)[1].Label, e.OperatingCostName(opeMaintenance, ""));
  EXPECT_FALSE(FinIncomeSlices(e, 0)[1].Label.empty());
  TRecordingCanvas canvas(900, 600);
  TFinIncomeChart chart(e);
  chart.SetCanvas(&canvas, tPlotMode::pmBitMap);
  chart.Paint();
  EXPECT_EQ(chart.Slices.size(), 5u);
}

TEST(EcoCostTab, ItemsTotalsAndOperatingCosts) {
  FinThreeYears f;
  TEcoCostTab t(tmImage, f.e);
  bool total = false, opex = false;
  for (const auto& r : t.Rows) {
    if (r[0] == "Modules") {
      EXPECT_EQ(r[3], "1000.00");
    }
    if (r[3] == "1000.00" && !r[2].empty()) total = true;
    if (r[0].find("(OPEX)") != std::string::npos) opex = r[3] == "100.00";
  }
  EXPECT_TRUE(total);
  EXPECT_TRUE(opex);
}

class TCarbonInfoFake : public ICarbonBalanceVCalculInfo {
 public:
  double GetAnnualProduction(tUnitIdent) const override { return Production; }
  double Production = 10000;  // kWh
  double GetPNomPV() const override { return 8; }
  double GetPNomInvAC() const override { return 6; }
  int32_t GetNModules() const override { return 20; }
  int32_t GetNInverters() const override { return 1; }
  double GetModulesArea() const override { return 40; }
  std::string GetSiteCountry() const override { return {}; }
  int32_t GetNTrackers() const override { return 0; }
  double GetModulesWeight() const override { return 400; }
  bool HasTracking() const override { return false; }
};

TEST(CarbonBalancePlot, CumulatedBalanceYearByYear) {
  TCarbonInfoFake info;
  TCarbonBalance b(&info);
  b.LCE_Grid_Selection = lcegridManual;
  b.Custom_LCE_Grid = 500;  // gCO2/kWh
  b.LCE_System_Selection = lcesysManual;
  b.Custom_LCE_System = 20e6;  // 20 tCO2
  b.SystemLifetime = 20;
  b.AnnualDegradation = 0;
  const auto painted = [&b](TRecordingCanvas& bCanvas) {
    auto plot = std::make_unique<TCarbonBalancePlot>(b);
    plot->SetCanvas(&bCanvas, tPlotMode::pmBitMap);
    plot->Paint();
    return plot;
  };
  TRecordingCanvas canvas(900, 600);
  const std::unique_ptr<TCarbonBalancePlot> plot = painted(canvas);
  const TCarbonBalancePlot& p = *plot;
  ASSERT_EQ(p.NPlotVal[1], 21);
  // 5 t a year replaced: -20 t at the start, even after 4 years, 80 t after 20.
  EXPECT_NEAR(p.YPl[1][0], -20, 1e-4);
  EXPECT_NEAR(p.YPl[1][4], 0, 1e-4);
  EXPECT_NEAR(p.YPl[1][20], 80, 1e-4);
  const auto green = [](const TRecordingCanvas& c) {
    return std::count_if(c.Items.begin(), c.Items.end(), [](const TRecordedPrimitive& r) {
      return r.Kind != TRecordedKind::rkText && (r.Pen.Color == 0x008000 || r.Brush.Color == 0x008000);
    });
  };
  EXPECT_GT(green(canvas), 0);
  EXPECT_EQ(canvas.FindText(T("NoData")), nullptr);

  // Nothing produced and nothing emitted: the same balance every year, which the frame cannot scale. It says
  // "no data", and nothing is drawn along zero beside it.
  info.Production = 0;
  b.Custom_LCE_System = 0;
  TRecordingCanvas empty(900, 600);
  EXPECT_TRUE(painted(empty)->LastFrameError.HasFatalError());
  EXPECT_NE(empty.FindText(T("NoData")), nullptr);
  EXPECT_EQ(green(empty), 0);
}

}  // namespace
}  // namespace tarvik
