#pragma once
// The year-by-year financial results of an economic evaluation: the detailed table (one row per project year, a
// totals row), the yearly or cumulative cash-flow bars, the pie of the use of income, the investment and
// operating cost table, and the carbon balance plot. They read the evaluation (its income computed) and change
// nothing; each paint computes everything again.
#include <functional>
#include <string>
#include <vector>

#include "plot/engine/curve_plot.h"
#include "project/economics/eco_report.h"
#include "util/tables/cell_table.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TEcoEvaluation;
class TCarbonBalance;

// What the financial views read of the variant beside its evaluation.
struct TFinInputs {
  bool SelfConsumptionDefined = false;  // the needs describe a self-consumption load
  bool UsesSelfConsumption = false;
  tSystemType SystemKind = stGrid;
  const TEcoEvaluation* Compared = nullptr;  // a compared evaluation (income computed): differing cells highlighted
};

class TFinResultsTab : public TTableau {
 public:
  // aEval must outlive the table and have its income computed.
  TFinResultsTab(tTablMode aTablMode, int aWidth, int aHeight, TEcoEvaluation& aEval, const TFinInputs& aIn,
                 bool aPrintTitle);
  void SetupCadres(int Opt) override;
  void Paint() override;

  // Column aCol is shown (its content exists for this evaluation).
  bool ColumnShown(int aCol) const;
  // The value of a cell of year aYear (before the scale factor), and the cumulated discounted profit and
  // amortized share (percent) up to that year.
  double YearValue(const TEcoEvaluation& aEval, int aCol, int aYear) const;
  // Amounts are shown in thousands ("k" before the currency) when the first year's income exceeds 1,000,000.
  double ScaleFactor() const;

 private:
  TEcoEvaluation& fEval;
  TFinInputs fIn;
  bool fPrintTitle = false;
};

class TFinCashFlowPlot : public TPlotCourbe {
 public:
  // aPlotType 2: the yearly cash flow, 3: the cumulative cash flow (undiscounted; year 0 less the own funds).
  TFinCashFlowPlot(TEcoEvaluation& aEval, const TFinInputs& aIn, int aPlotType, bool aPrintTitle,
                   tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  // Channel 1 from the evaluation (called by Paint).
  void CalculValues();

  int PlotType = 2;
  bool PrintTitle = false;
  double Factor = 1;  // 0.001 when the first year's total cost exceeds 20,000 (values in thousands)
  tErrorRec LastFrameError;

 private:
  TEcoEvaluation& fEval;
  TFinInputs fIn;
};

// One slice of the pie of the use of income.
struct TFinIncomeSlice {
  double Value = 0;
  std::string Label;
  TPlotColor Color = 0;
};

// The slices of the use of income over the whole project (aYear 0) or in one project year: loan payments, each
// operating cost item, income tax, dividends and net profit.
std::vector<TFinIncomeSlice> FinIncomeSlices(const TEcoEvaluation& aEval, int aYear);

// The pie of the use of income (the evaluation's ExpensesChartYear), drawn on the plot canvas with a legend of
// the slices and their shares.
class TFinIncomeChart : public TPlot {
 public:
  explicit TFinIncomeChart(const TEcoEvaluation& aEval, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  std::vector<TFinIncomeSlice> Slices;  // as last painted
  // Another pie of the evaluation's amounts drawn the same way (the financing): its slices, and its title (none
  // when empty). Unset, the use of income.
  std::function<std::vector<TFinIncomeSlice>()> SliceSource;
  std::string SourceTitle;

 private:
  const TEcoEvaluation& fEval;
};

// The investment cost table (item, quantity, unit price, total; sub-items indented; total and depreciable part)
// followed by the operating cost table (item, yearly total; the first year's total and, with inflation, the
// yearly average).
class TEcoCostTab : public TTableau {
 public:
  TEcoCostTab(tTablMode aTablMode, const TEcoEvaluation& aEval);
  void Paint() override;
  // The rows of texts (4 columns), header rows first.
  std::vector<std::vector<std::string>> Rows;

 private:
  const TEcoEvaluation& fEval;
};

// The cumulated carbon balance year by year (tCO2), with the zero line when the balance is a saving.
class TCarbonBalancePlot : public TPlotCourbe {
 public:
  explicit TCarbonBalancePlot(const TCarbonBalance& aBalance, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  tErrorRec LastFrameError;

 private:
  const TCarbonBalance& fBalance;
};

}  // namespace tarvik
