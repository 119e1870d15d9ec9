#include "simulation/output/month_table_report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

tMonthTableIdent TableOfKind(tSystemType aKind) {
  switch (aKind) {
    case stDCGrid: return mtD_Balances;
    case stBattery: return mtB_Balances;
    case stPumping: return mtP_Balances;
    default: return mtG_Balances;
  }
}

const TUnits& Units() {
  static const TUnits kInitialUnits;
  return GlobalUnits ? *GlobalUnits : kInitialUnits;
}

std::string Cell(double x) {
  if (!std::isfinite(x)) return {};
  return ReStr(x, 0, std::max(SignifDecimals(x, 4, 3), 0));
}

}  // namespace

TMonthTable ReportMonthTable(const TVarSimulList& aList, const TProdTableInputs& aIn) {
  TMonthTable t;
  const tMonthTableIdent kind = TableOfKind(aIn.SystemKind);
  t.CopyInst(aIn.VariantTables != nullptr ? &(*aIn.VariantTables)[static_cast<size_t>(kind)] : &SharedMonthTable(kind));
  for (int k = 0; k < 4; ++k)
    if (aIn.Columns7To10[static_cast<size_t>(k)] != viNone) t.SetColumn(7 + k, aIn.Columns7To10[static_cast<size_t>(k)]);
  t.CleanUp(&aList);
  return t;
}

void PrintProdPlotAndTable(TVarSimulList& aList, const TProdTableInputs& aIn, TReportBlockContent& p) {
  TReportBlockContent& block = p.AddChild({}, "ProdPlotAndTable");
  block.BlockWidth = 99;
  block.ChildColumns = 2;
  const TMonthTable t = ReportMonthTable(aList, aIn);
  if (!aIn.EconomicsShown) block.AddChild({}, "LineSeparator");

  TReportBlockContent& table = block.AddChild(t.Title(), "ProdMonthTable");
  table.BlockWidth = 99;
  std::vector<TVarSimul*> vars;
  for (int c = 1; c <= std::min(t.NColEff, kMonthTableColumns); ++c)
    if (TVarSimul* v = aList.VarSimulByIdent(t.Column(c))) vars.push_back(v);
  std::vector<std::string> titles{""}, units{""};
  std::vector<tUnitIdent> monthUnits, yearUnits;
  for (TVarSimul* v : vars) {
    titles.push_back(v->Acronym);
    monthUnits.push_back(Units().UnitByVType(v->VarType, vaMonth, utGlob, ucCurrent, usUnits));
    yearUnits.push_back(Units().UnitByVType(v->VarType, vaYear, utGlob, ucCurrent, usUnits));
    units.push_back(TUnits::UName(monthUnits.back()));
  }
  table.Table.push_back(titles);
  table.Table.push_back(units);
  for (int m = 1; m <= 12; ++m) {
    std::vector<std::string> row{MonthName(m, 0, true)};
    for (size_t k = 0; k < vars.size(); ++k) row.push_back(Cell(vars[k]->ValueN(m, vaMonth, monthUnits[k], 1.0)));
    table.Table.push_back(std::move(row));
  }
  std::vector<std::string> year{T("Year", toCapital)};
  for (size_t k = 0; k < vars.size(); ++k) year.push_back(Cell(vars[k]->ValueN(14, vaYear, yearUnits[k], 1.0)));
  table.Table.push_back(std::move(year));

  // The stored text is lower-case for the result tables and monthly views that write it as "legends:" among their
  // lines; as a block title it starts upper-case like the titles beside it.
  TReportBlockContent& legends = block.AddChild(T("Legends", toCapital), "ProdMonthTableLegend");
  legends.BlockWidth = 99;
  legends.ChildColumns = 2;
  TReportBlockContent* legend = &legends.AddChild({}, "ProdMonthTableLegend1");
  legend->LineColumns = {15, 5, 75};
  for (int c = 1; c <= kMonthTableColumns; ++c) {
    if (c == 6) {
      legend = &legends.AddChild({}, "ProdMonthTableLegend2");
      legend->LineColumns = {15, 5, 75};
    }
    TVarSimul* v = aList.VarSimulByIdent(t.Column(c));
    if (v == nullptr) continue;
    legend->AddLine(v->Acronym, {}, v->Libelle(aIn.SystemKind, aIn.Concentrating, false));
  }
  // The program's current head and flow units are not set back to the preferred ones here (nor is the current
  // volume unit made the report's pumped-volume unit): the report reads the preferences and changes no shared
  // unit, since the lines of a batch print their reports on worker threads side by side while the windows and the
  // other lines read the same units object.
}

}  // namespace tarvik
