#pragma once
// The two cell tables of a simulated variant's results: the monthly results table (one column per variable of a
// monthly table definition, one row per month of the period and a closing row with the year or the period) and
// the month-by-hour table of one variable (per month and hour of the day the sum, mean, maximum or minimum of its
// hourly values, closed by the whole period). Both read the variant's variable list and never change it.
#include <array>
#include <string>

#include "simvars/month_table.h"
#include "simvars/var_ident.h"
#include "util/math/accumulators.h"
#include "util/tables/cell_table.h"
#include "util/text/units.h"

namespace tarvik {

class TVarSimulList;

// What the tables read of the variant beside its results.
struct TResultTabInputs {
  std::string Comment;            // the variant's comment: the first title
  tSystemType SystemKind = stGrid;
  bool UsesBackUp = false;        // a back-up generator: the missing energy column shows the back-up energy
  bool MeteoWithoutYear = true;   // reference or synthetic year: month names without years
  bool Concentrating = false;     // labels of a concentrating array in the legend
  // A compared variant's results: differing cells highlighted. The report's own monthly table is a block of its
  // page, whose values the print compares with the other variant's report itself (differences shown or not), so
  // no caller of the drawn table sets this today.
  const TVarSimulList* Compared = nullptr;
};

class TResultTab : public TTableau {
 public:
  // aList must outlive the table.
  TResultTab(tTablMode aTablMode, const TMonthTable& aMonthTable, TVarSimulList& aList, const TResultTabInputs& aIn,
             bool aPrintTitle, bool aPrintLegend);

  // NValMens, the units and decimals of the variable columns (each paint starts with it).
  void SetUnits_NDec();
  void Paint() override;

  TMonthTable MonthTable;
  int TypeTab = 1;  // 1 screen, 2 print layout
  // Monthly rows: the largest monthly value count of the column variables. Counted in full (a period of more than
  // 255 months keeps all its rows).
  int NValMens = 0;
  std::array<tUnitIdent, kMonthTableColumns + 1> UnitCol{};  // 1..10
  std::array<int, kMonthTableColumns + 1> NDecCol{};
  bool fPrintLegend = false;

 private:
  TVarIdent ColumnVar(int aSlot) const;
  TVarSimulList& fList;
  TResultTabInputs fIn;
};

// Kinds of value of the month-by-hour table.
inline constexpr int kHorTabSums = 1;
inline constexpr int kHorTabMeans = 2;
inline constexpr int kHorTabMaxima = 3;
inline constexpr int kHorTabMinima = 4;

// SetUnits_NDec options.
inline constexpr int kHorTabUserUnit = 1 << 0;
inline constexpr int kHorTabAutoUnit = 1 << 1;
inline constexpr int kHorTabDecimals = 1 << 4;
inline constexpr int kHorTabColumns = 1 << 5;

class TResultMensHorTab : public TTableau {
 public:
  TResultMensHorTab(tTablMode aTablMode, TVarIdent aVarIdent, TVarSimulList& aList, const TResultTabInputs& aIn);

  // Fills the accumulator from the variable's hourly values: row k holds the k-th month of the simulated period
  // (so that a period starting in another month than January, or longer than a year, is tabulated month by
  // month as its rows are labelled), column h + 1 the hour h..h+1. An absent variable leaves every cell at 0.
  void Accumule();
  void SetUnits_NDec(int Opt);
  void SetupCadres(int Opt) override;
  void Paint() override;
  void CopyInst(const TResultMensHorTab& aRef);
  // The variant's results and inputs it reads (a working copy of the table reads the same).
  TVarSimulList& List() const { return fList; }
  const TResultTabInputs& Inputs() const { return fIn; }

  // The shown value of a cell (accumulator column aCol, row aRow) and of the closing row, divided by MultTab.
  double CellValue(int aCol, int aRow) const;
  double TotalValue(int aCol) const;

  TVarIdent Varident = viNone;
  int TypeHorTab = kHorTabSums;
  bool SupprNull = false;
  int NoColDeb = 1, NoColEnd = 24;
  double MultTab = 1;
  tUnitIdent UnitTab = uikWh;
  tUnitIdent UnitEDlg = uikWh;
  int NDecTab = 0;
  int NMonths = 12;  // rows of the accumulator: the months of the period
  // On screen the table takes at least this width (pixels), whatever the window offers it; 0: the window's. The
  // results dialog lays the table out 1200 pixels wide, and the window sets the client to its own width at each
  // layout: the width is kept here so that the window's layout cannot undo it.
  int MinClientWidth = 0;
  TAccum2D Accum2D{24, 12};

 private:
  TVarSimulList& fList;
  TResultTabInputs fIn;
};

}  // namespace tarvik
