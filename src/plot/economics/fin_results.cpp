/*
 * Draws the results of an economic evaluation and of a carbon balance as tables and plots. The
 * objects keep a reference to the evaluation or balance they show, and their paints read from it
 * again, except the cost table, which gathers its rows at construction. A paint first runs its
 * base class, then sets axes, slices or cells, and draws. The year table takes its columns and
 * values from the shared EcoFinancial functions, and the cash-flow plot its series from
 * EcoCashFlowValues. Year 0 stands before the first operating year throughout, except in the
 * income slices, where it means the whole project.
 */
#include "plot/economics/fin_results.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "plot/engine/plot_axis.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Rounds by the current rounding mode, by default halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
int FinRound(double x) { return static_cast<int>(std::nearbyint(x)); }

// Packs red in the lowest byte, then green, then blue: (255, 140, 0) gives 0x00008CFF. Each part
// must lie within 0 to 255, or it spills into the next one.
constexpr TPlotColor FinRGB(int r, int g, int b) {
  return static_cast<TPlotColor>(r) | (static_cast<TPlotColor>(g) << 8) | (static_cast<TPlotColor>(b) << 16);
}
constexpr TColor kFinGreen = 0x0000FF00;   // (0, 255, 0)
constexpr TColor kFinOrange = 0x000080FF;  // (255, 128, 0)


}  // namespace

// ---- TFinResultsTab ----

TFinResultsTab::TFinResultsTab(tTablMode aTablMode, int aWidth, int aHeight, TEcoEvaluation& aEval,
                               const TFinInputs& aIn, bool aPrintTitle)
    : TTableau(aTablMode, {}, aWidth, aHeight), fEval(aEval), fIn(aIn), fPrintTitle(aPrintTitle) {
  if (aPrintTitle) TitTab1 = T("DetailedEcoResults") + " (" + aEval.Currency + ")";
  NCol = kFinColCount;
  // Two heading lines, the years 0 to ProjectLife and the totals line: a life of 25 years gives 29
  // lines, with the years on 3 to 28 and the totals on 29.
  NLig = aEval.ProjectLife + 4;
  if (!PrintON) WT -= 10;
  // Called from a constructor, this runs this class's own version, which already needs fEval and
  // fIn; both are bound in the initialiser list.
  SetupCadres(7);
}

bool TFinResultsTab::ColumnShown(int aCol) const {
  return EcoFinancialColumnShown(fEval, fIn.UsesSelfConsumption, fIn.SelfConsumptionDefined, aCol);
}

// Bit 1 of Opt lays the table out from the standard again. The hidden columns are closed whatever
// Opt is, and after that step, so that the standard widths cannot open them again.
void TFinResultsTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    SetupStandard();
    Colonne[1].Dimension = FinRound(0.6 * Colonne[1].Dimension);
    Ligne[2].Cadre = 0;
    Ligne[2].PosText = 0;
    Ligne[3].Cadre = FinRound(EchellePr);
    Ligne[static_cast<size_t>(NLig)].Cadre = 1;
  }
  for (int c = 2; c <= NCol; ++c)
    if (!ColumnShown(c)) {
      // A zero Dimension is also the mark by which Paint skips a hidden column's texts.
      Colonne[static_cast<size_t>(c)].Dimension = 0;
      Colonne[static_cast<size_t>(c)].Cadre = 0;
    }
  TTableau::SetupCadres(Opt);
}

// Amounts are shown in thousands once the first year's income exceeds a million: 1,200,000 is
// written 1200 under a "k" title. This concerns the display; totals and comparisons use the
// unscaled values.
double TFinResultsTab::ScaleFactor() const { return fEval.AnnualIncomeCalc[1] > 1e6 ? 0.001 : 1.0; }

// Takes the evaluation as an argument so that the shown and the compared one are read by the same
// rule, both with this table's self-consumption setting.
double TFinResultsTab::YearValue(const TEcoEvaluation& e, int aCol, int y) const {
  return EcoFinancialYearValue(e, fIn.SelfConsumptionDefined, aCol, y);
}

// Fits and writes the headings, then goes once through the years, summing and writing together,
// and ends with the totals line. When fIn.Compared is set, the cells that differ from it are
// highlighted.
void TFinResultsTab::Paint() {
  const double f = ScaleFactor();
  const std::string prefix = f < 1 ? "k" : "";
  if (fPrintTitle) TitTab1 = T("DetailedEcoResults") + " (" + prefix + fEval.Currency + ")";
  TTableau::Paint();
  const TEcoEvaluation* cmp = fIn.Compared;
  int headSize = fIn.SystemKind == stBattery || fIn.SystemKind == stPumping ? 9 : 7;
  // Indexed by column number from 1, so the order must follow the kFinCol constants. The last text
  // is empty because the amortisation heading is built apart, as is the dividend one, which
  // carries its rate.
  static const char* kHeads[kFinColCount + 1] = {
      "", "Year", "ElectricitySale", "OwnFunds", "LoanPrincipal", "LoanInterest", "RunningCostsShort",
      "DepreciationAllowShort", "TaxableIncomeShort", "Taxes", "AfterTaxProfit", "DividendsShort",
      "SelfConsSaving_Short", "CumulProfit", ""};
  std::array<std::array<std::string, 2>, kFinColCount + 1> heads;
  for (int c = 1; c <= NCol; ++c) {
    if (Colonne[static_cast<size_t>(c)].Dimension <= 0) continue;
    std::string& line1 = heads[static_cast<size_t>(c)][0];
    std::string& line2 = heads[static_cast<size_t>(c)][1];
    if (c == kFinColAmortized) {
      line1 = TUnits::UName(uiPCent);
      line2 = T("AmortizedShort");
    } else if (c == kFinColDividends) {
      line1 = T("DividendsShort", toCapital);
      line2 = PercentStr(fEval.DividendRate * 100, 0, 2);
    } else {
      const char* key = c == kFinColSale && fIn.SystemKind == stPumping ? "WaterSaleIncome" : kHeads[c];
      const std::string full = T(key, toCapital);
      if (c != kFinColYear) SplitTextInTwo(full, line1, line2);
      else line1 = full;
    }
  }
  // All headers in one size, the largest (from the kind's own down to 4 points) at which every line keeps inside
  // its column with a little space either side: a header wider than its column would run into its neighbour's.
  const auto headersFit = [&] {
    Measure().SetFont(FontSizeT(headSize), true);
    for (int c = 1; c <= NCol; ++c) {
      const int room = Colonne[static_cast<size_t>(c)].Dimension;
      if (room <= 0) continue;
      // The space kept is a twentieth of the column, at least 2: a column 60 wide takes a text up
      // to 57, one 30 wide up to 28.
      for (const std::string& line : heads[static_cast<size_t>(c)])
        if (!line.empty() && Measure().TextWidth(line) + std::max(2, room / 20) > room) return false;
    }
    return true;
  };
  while (headSize > 4 && !headersFit()) --headSize;
  // Needed even after the fit: when size 5 fails, the loop stops at 4 without measuring again, and
  // the font would still be at 5.
  Measure().SetFont(FontSizeT(headSize), true);
  for (int c = 1; c <= NCol; ++c) {
    if (Colonne[static_cast<size_t>(c)].Dimension <= 0) continue;
    if (c >= 2) Colonne[static_cast<size_t>(c)].PosText = 0;
    TextCell(heads[static_cast<size_t>(c)][0], c, 1);
    TextCell(heads[static_cast<size_t>(c)][1], c, 2);
  }
  Measure().SetFont(FontSizeT(FontSizeStd), false);
  // The scroll position is the first year shown. The years scrolled away are still gone through
  // below, as the totals need them.
  const int first = ScrollBar.Attached ? std::clamp(ScrollBar.Position, 0, fEval.NYearsCalcul) : 0;
  // The table has a row for each year of the project: years computed beyond it (a project shortened after its
  // income was computed) would run past the totals row.
  const int nYears = std::min(fEval.NYearsCalcul, fEval.ProjectLife);
  std::array<double, kFinColCount + 1> totals{};
  std::array<double, kFinColCount + 1> cmpTotals{};
  auto colorOf = [&](int c, double v) -> TColor {
    switch (c) {
      case kFinColProfit: case kFinColDividends: return v > 0 ? kFinGreen : kFinOrange;
      case kFinColSaving: return v > 0 ? kFinGreen : kFinOrange;
      case kFinColCumulProfit: return v > 0 ? kFinGreen : kFinOrange;
      case kFinColAmortized: return v >= 100 ? kFinGreen : kFinOrange;
      default: return kTableDefaultColor;
    }
  };
  // Percentages and years are left out of the scaling by f.
  auto text = [&](int c, double v) {
    return c == kFinColAmortized ? PercentStr(v, 0, 1) : c == kFinColYear ? std::to_string(FinRound(v))
                                                                          : ReStrN(v * f, 0);
  };
  int row = 3;
  for (int y = 0; y <= nYears; ++y) {
    const double profit = fEval.AfterTaxProfit(y);
    for (int c = 1; c <= NCol; ++c) {
      const double v = YearValue(fEval, c, y);
      // These two columns already hold running values, so their total is the last year's:
      // cumulated profits of -100, 20 and 150 end at 150, not at their sum.
      if (c == kFinColCumulProfit || c == kFinColAmortized) {
        totals[static_cast<size_t>(c)] = v;
      } else if (c != kFinColYear) {
        totals[static_cast<size_t>(c)] += v;
      }
      if (cmp != nullptr && y <= cmp->ProjectLife) {
        const double w = YearValue(*cmp, c, y);
        cmpTotals[static_cast<size_t>(c)] =
            c == kFinColCumulProfit || c == kFinColAmortized ? w : cmpTotals[static_cast<size_t>(c)] + w;
      }
      // Must stay after the sums: a hidden column or a year scrolled out of view still counts in
      // the totals.
      if (y < first || Colonne[static_cast<size_t>(c)].Dimension <= 0) continue;
      bool highlight = false;
      // A year beyond the compared project's life is highlighted across the whole line.
      // Percentages are compared as printed, amounts to the whole currency unit: 1000.2 and 1000.4
      // count as equal.
      if (cmp != nullptr) {
        if (cmp->ProjectLife < y) highlight = true;
        else if (c == kFinColAmortized) highlight = text(c, YearValue(*cmp, c, y)) != text(c, v);
        else if (c != kFinColYear) highlight = std::nearbyint(YearValue(*cmp, c, y)) != std::nearbyint(v);
      }
      // Dividends take the colour of the year's profit, not of their own value. ColorCell stays
      // set between cells, hence the reset after each.
      ColorCell = c == kFinColProfit || c == kFinColDividends ? colorOf(c, profit) : colorOf(c, v);
      TextCell(text(c, v), c, row, kColumnPosText, highlight);
      ColorCell = kTableDefaultColor;
    }
    if (y >= first) {
      if (row > 3) Ligne[static_cast<size_t>(row)].Cadre = 0;
      ++row;
    }
  }
  // Here row is one past the last year written, so row - 1 is that year's line. With no year
  // written row is still 3, and the heading is left alone.
  if (row > 3 && row - 1 < static_cast<int>(Ligne.size())) Ligne[static_cast<size_t>(row - 1)].Cadre = 1;
  // Totals: own funds, principal and depreciation are the amounts themselves.
  totals[kFinColOwnFunds] = fEval.OwnFunds;
  totals[kFinColPrincipal] = fEval.TotalLoan();
  totals[kFinColDepreciation] = fEval.TotalDepreciable();
  totals[kFinColDividends] = fEval.TotalDividendPaid();
  if (cmp != nullptr) {  // the compared totals taken the same way, or equal evaluations would show differences
    cmpTotals[kFinColOwnFunds] = cmp->OwnFunds;
    cmpTotals[kFinColPrincipal] = cmp->TotalLoan();
    cmpTotals[kFinColDepreciation] = cmp->TotalDepreciable();
    // The paid dividends as TotalDividendPaid sums them (the compared income is computed already, so read as is).
    cmpTotals[kFinColDividends] = 0;
    for (int n = 1; n <= cmp->ProjectLife; ++n) cmpTotals[kFinColDividends] += cmp->Dividend(n);
  }
  Measure().SetFont(FontSizeT(FontSizeStd), true);
  TextCell(T("Total", toCapital), kFinColYear, row);
  for (int c = 2; c <= NCol; ++c) {
    if (Colonne[static_cast<size_t>(c)].Dimension <= 0) continue;
    const double v = totals[static_cast<size_t>(c)];
    // A saving that is not positive keeps the default colour here, while the yearly cells show it
    // in orange.
    ColorCell = c == kFinColSaving ? (v > 0 ? kFinGreen : kTableDefaultColor) : colorOf(c, v);
    // Unlike the yearly cells, amounts are compared here without rounding: a difference of 0.3 is
    // marked.
    const bool highlight = cmp != nullptr && (c == kFinColAmortized ? text(c, cmpTotals[static_cast<size_t>(c)]) != text(c, v)
                                                                    : cmpTotals[static_cast<size_t>(c)] != v);
    TextCell(text(c, v), c, row, kColumnPosText, highlight);
  }
  ColorCell = kTableDefaultColor;
  Measure().SetFont(FontSizeT(FontSizeStd), false);
}

// ---- TFinCashFlowPlot ----

TFinCashFlowPlot::TFinCashFlowPlot(TEcoEvaluation& aEval, const TFinInputs& aIn, int aPlotType, bool aPrintTitle,
                                   tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, false), PlotType(aPlotType), PrintTitle(aPrintTitle), fEval(aEval), fIn(aIn) {
  // Reserves points for year 0 to kEcoMaxYears; CalculValues then lowers NPlotVal to the number
  // really filled, which the drawing and the sign test go by.
  NPlotVal[1] = kEcoMaxYears + 1;
  ResInterne = 1;
  GetMemVal(1);
}

void TFinCashFlowPlot::CalculValues() {
  // The scale follows the first year's total cost, not the income as in the table, so the two can
  // differ in their "k".
  Factor = fEval.YearlyTotalCost(1) > 20000 ? 0.001 : 1.0;
  const std::string prefix = Factor < 1 ? "k" : "";
  Tit1.clear();
  if (PrintTitle)
    Tit1 = T(PlotType == 3 ? "CumulativeCashFlow" : "YearlyCashFlow") + " (" + prefix + fEval.Currency + ")";
  const std::vector<double> flows = EcoCashFlowValues(fEval, fIn.SelfConsumptionDefined, PlotType == 3);
  // An empty series gives n = -1: no point is written and NPlotVal becomes 0.
  const int n = static_cast<int>(flows.size()) - 1;
  CheckMemVal(1);
  for (int i = 0; i <= n; ++i) {
    // Year 0 falls on the calendar year before the start: with StartYear 2025 it stands at 2024
    // and year 1 at 2025.
    XPl[1][static_cast<size_t>(i)] = static_cast<float>(fEval.StartYear + i - 1);
    YPl[1][static_cast<size_t>(i)] = static_cast<float>(Factor * flows[static_cast<size_t>(i)]);
  }
  NPlotVal[1] = n + 1;
}

void TFinCashFlowPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  // Set after the base paint, which can put the default margins back.
  MargeY = 5;
  CadreY = PageY - 5 - 8;
  CalculValues();
  AxeX->ValExtMin = AxeX->ValExtMax = 0.05;
  // The X bounds are given, so saValLow and saValUp are left out of SetAxe. Starting in 2025 for
  // 25 years, the axis runs from 2024 to 2050, one year past the last flow at 2049.
  AxeX->ValLow = AxeX->ValMin = fEval.StartYear - 1;
  AxeX->ValUp = AxeX->ValMax = fEval.StartYear + fEval.ProjectLife;
  AxeX->SetAxe = saMinVal | saMaxVal | saValDiv | saSubDiv;
  bool anyNeg = false, anyPos = false;
  for (int i = 0; i < NPlotVal[1]; ++i) {
    anyNeg = anyNeg || YPl[1][static_cast<size_t>(i)] < 0;
    anyPos = anyPos || YPl[1][static_cast<size_t>(i)] > 0;
  }
  AxeY->SetAxe = saMinVal | saMaxVal | saValLow | saValUp | saValDiv | saSubDiv;
  // With no negative flow the axis starts exactly at zero; clearing the flag keeps the grading
  // from moving that bound. The upper bound is treated likewise when nothing is positive.
  if (!anyNeg) {
    AxeY->ValLow = AxeY->ValMin = 0;
    AxeY->SetAxe &= ~saValLow;
  }
  if (!anyPos) {
    AxeY->ValUp = AxeY->ValMax = 0;
    AxeY->SetAxe &= ~saValUp;
  }
  AxeX->Title = T("Year_fem", toCapital);
  AxeY->Title = (Factor < 1 ? "k" : "") + fEval.Currency;
  NCurves = 1;
  LastFrameError = DrawFrame(0, true, true, true, true, false);
  SetDebBin(1, 0.8, 1, 1, 1);
  DrawValues(1, tCurveType::ctHistoNeg, TLineFmt::lfSingle, 0, FinRGB(0, 128, 0), FinRGB(255, 0, 0));
  // With flows of one sign, zero is already an edge of the frame and needs no line.
  if (anyNeg && anyPos) DrawDroiteP(0, 0, TLineFmt::lfDouble, kClBlack);
}

// ---- Use of income ----

std::vector<TFinIncomeSlice> FinIncomeSlices(const TEcoEvaluation& e, int Y) {
  // Y = 0 gives the sums over the project, another Y that single year. The order is loan,
  // operating costs, tax, dividends, net profit, and the chart draws and lists the slices in it.
  std::vector<TFinIncomeSlice> s;
  s.push_back({Y == 0 ? e.TotalAnnuities() : e.LoanAnnuityAmount(Y), T("Loan", toCapital), FinRGB(255, 0, 0)});
  static const TPlotColor kCycle[5] = {FinRGB(0, 0, 128), FinRGB(255, 140, 0), FinRGB(128, 128, 128),
                                       FinRGB(128, 0, 255), FinRGB(192, 192, 192)};
  int k = 0;
  for (const auto& item : e.OperatingCostList) {
    if (item->CostCredit != incCost) continue;
    const double total = item->Total();
    if (total <= 0) continue;
    double v = 0;
    if (Y == 0) {
      // The first year is not inflated: 1000 at 2 % over three years gives 1000 + 1020 + 1040.4 =
      // 3060.4.
      for (int j = 1; j <= e.NYearsCalcul; ++j) v += total * std::pow(1 + e.InflationRate, j - 1);
    } else {
      v = total * std::pow(1 + e.InflationRate, Y - 1);
    }
    // k advances with the costs kept, so skipped ones use up no colour; the sixth slice takes the
    // first colour again.
    s.push_back({v, e.OperatingCostName(item->CostIdent, item->Name), kCycle[k++ % 5]});
  }
  double taxes = 0, dividends = 0, net = 0;
  for (int j = 1; j <= e.NYearsCalcul; ++j) {
    if (Y != 0 && j != Y) continue;
    taxes += e.ProfitTax(j);
    dividends += e.Dividend(j);
    // Dividends are taken off because they have their own slice. Over the project, loss years
    // offset profit years before the cut at zero below: 300 and -100 leave 200.
    net += e.AfterTaxProfit(j) - e.Dividend(j);
  }
  s.push_back({taxes, T("IncomeTax", toCapital), FinRGB(0, 0, 255)});
  s.push_back({dividends, T("Dividends", toCapital), FinRGB(255, 255, 0)});
  s.push_back({std::max(0.0, net), T("NetProfit", toCapital), FinRGB(0, 128, 0)});
  return s;
}

TFinIncomeChart::TFinIncomeChart(const TEcoEvaluation& aEval, tPlotMode aPlotMode)
    : TPlot(aPlotMode, false), fEval(aEval) {}

void TFinIncomeChart::Paint() {
  TPlot::Paint();
  if (!Canvas) return;
  // A SliceSource, when set, replaces the evaluation's slices, and SourceTitle then replaces the
  // title.
  Slices = SliceSource ? SliceSource() : FinIncomeSlices(fEval, fEval.ExpensesChartYear);
  double sum = 0;
  // Negative values count as zero here and in the drawing, so the shares add up to 100 % of the
  // positive ones.
  for (const TFinIncomeSlice& s : Slices) sum += std::max(0.0, s.Value);
  TCanvasSaver saver(Canvas);
  const int w = Canvas->Width(), h = Canvas->Height();
  // On a canvas of 800 by 500 the radius is 160 and the centre lies at x = 240, so the pie ends at
  // 400, short of the legend at 440.
  const int r = std::max(10, std::min(w / 2, h) * 2 / 5);
  const int cx = w / 4 + w / 20, cy = h / 2;
  Canvas->Font.Size = FontSizeP(11);
  Canvas->Font.Bold = true;
  const std::string title = SliceSource ? SourceTitle
                                        : T("IncomeAllocation", toCapital) + " (" +
                                              (fEval.ExpensesChartYear == 0
                                                   ? T("Project", toCapital)
                                                   : T("Year_fem", toCapital) + " " +
                                                         std::to_string(fEval.ExpensesChartYear)) +
                                              ")";
  Canvas->TextOut(w / 20, h / 40, title, 0);
  Canvas->Font.Bold = false;
  Canvas->Font.Size = FontSizeP(9);
  double a0 = std::numbers::pi / 2;  // slices clockwise from the top
  int ly = h / 6;
  for (const TFinIncomeSlice& s : Slices) {
    const double v = std::max(0.0, s.Value);
    if (sum > 0 && v > 0) {
      // Angles decrease to turn clockwise: a first slice of one quarter goes from pi/2 to 0, from
      // the top to the right, in 53 steps of at most 0.03 radian.
      const double a1 = a0 - 2 * std::numbers::pi * v / sum;
      std::vector<TPixPoint> pts{{cx, cy}};
      const int steps = std::max(2, static_cast<int>(std::ceil((a0 - a1) / 0.03)));
      for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        // The sine is subtracted because pixel rows count downwards.
        pts.push_back({cx + FinRound(r * std::cos(a)), cy - FinRound(r * std::sin(a))});
      }
      Canvas->Brush = TCanvasBrush{s.Color, TBrushStyle::bsSolid};
      Canvas->Pen = TCanvasPen{kClWhite, 1, TPenStyle::psSolid};
      Canvas->Polygon(pts);
      a0 = a1;
    }
    // Legend: colour box, label, amount and share.
    const int lx = w / 2 + w / 20;
    Canvas->Brush = TCanvasBrush{s.Color, TBrushStyle::bsSolid};
    Canvas->FillRect(lx, ly, lx + 14, ly + 14);
    const std::string share = sum > 0 ? PercentStr(100 * v / sum, 0, 1) : std::string("-");
    // Slices without an area are listed too, with their real amount: a negative one shows its
    // value beside a share of zero.
    Canvas->TextOut(lx + 22, ly, s.Label + ":  " + ReStrN(s.Value, 0) + " " + fEval.Currency + "  (" + share + ")", 0);
    ly += std::max(18, h / 16);
  }
}

// ---- Cost table ----

TEcoCostTab::TEcoCostTab(tTablMode aTablMode, const TEcoEvaluation& aEval)
    : TTableau(aTablMode, {}, 690, 400), fEval(aEval) {
  // The rows are gathered before the layout because their number sets the line count and the
  // height.
  Rows.push_back({T("Item", toCapital), T("Quantity", toCapital), T("Cost", toCapital), T("Total", toCapital)});
  Rows.push_back({"", TUnits::UName(uiUnits), aEval.Currency, aEval.Currency});
  // The row function moves pos on by reference, and the loop ends when it sets -1, so each call
  // must advance it.
  for (int pos = 0; pos != -1;)
    for (auto& r : EcoInvestmentCostRows(aEval, pos)) Rows.push_back(std::move(r));
  Rows.push_back({"", "", "", ""});
  Rows.push_back({T("OpeCosts", toCapital), "", "", aEval.Currency + "/" + TUnits::UName(uiYear)});
  for (int pos = 0; pos != -1;)
    for (auto& r : EcoOperatingCostRows(aEval, pos)) Rows.push_back({r[0], "", "", r[1]});
  NCol = 4;
  NLig = static_cast<int>(Rows.size());
  Interligne = 16;
  HClient = 16 * (NLig + 3);
  WT = 690;
  SetupStandard();
  // The widths add up to the 690 of WT. They are set after SetupStandard, which would otherwise
  // replace them.
  const int widths[4] = {365, 75, 100, 150};
  for (int c = 1; c <= 4; ++c) {
    Colonne[static_cast<size_t>(c)].Dimension = widths[c - 1];
    Colonne[static_cast<size_t>(c)].PosText = c == 1 ? 5 : -5;
  }
  Ligne[2].Cadre = 0;
  SetupCadres(6);
}

void TEcoCostTab::Paint() {
  TTableau::Paint();
  for (int r = 1; r <= NLig; ++r) {
    Measure().SetFont(FontSizeT(FontSizeStd), r <= 2);
    for (int c = 1; c <= NCol; ++c) TextCell(Rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)], c, r);
  }
  Measure().SetFont(FontSizeT(FontSizeStd), false);
}

// ---- Carbon balance ----

TCarbonBalancePlot::TCarbonBalancePlot(const TCarbonBalance& aBalance, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), fBalance(aBalance) {}

void TCarbonBalancePlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  // The frame's height after the base paint: in a window it lays the plot out again (InitDimPlot), which would
  // put back the default margins.
  MargeY = 8;
  CadreY = PageY - 16;
  // A negative lifetime is taken as 0, which leaves the single point of year 0.
  const int n = std::max(0, static_cast<int>(std::nearbyint(fBalance.SystemLifetime)));
  ResInterne = 1;
  // The count comes before GetMemVal, which reserves the points, and is set at each paint because
  // the lifetime may have changed.
  NPlotVal[1] = n + 1;
  GetMemVal(1);
  for (int x = 0; x <= n; ++x) {
    XPl[1][static_cast<size_t>(x)] = static_cast<float>(x);
    YPl[1][static_cast<size_t>(x)] = static_cast<float>(fBalance.GetCO2BalanceForYear(x) * 1e-6);
  }
  AxeX->Title = T("Year_fem", toCapital);
  AxeY->Title = T("Balance", toCapital) + " : " + TUnits::UName(uitCO2, true);
  NCurves = 1;
  LastFrameError = DrawFrame(3, true, true, true, true, false);
  // A balance the same every year (nothing produced, nothing emitted) leaves the frame nothing to scale: it says
  // there are no data, and no points along zero contradict it.
  if (LastFrameError.HasFatalError()) return;
  DrawValues(1, tCurveType::ctPoints, TLineFmt::lfDouble, 1, FinRGB(0, 128, 0));
  // The zero line is drawn when neither the system's emissions figure nor the absolute balance is
  // negative.
  if (fBalance.GetLCE_System() >= 0 && fBalance.GetCO2Balance(tCO2BalanceMode::absolut) >= 0)
    DrawDroiteP(0, 0, TLineFmt::lfSingle, 1);
}

}  // namespace tarvik
