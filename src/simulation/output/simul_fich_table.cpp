#include "simulation/output/simul_fich_table.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_fich.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr uint16_t kIconInformation = 64;

std::string RightAligned(std::string_view aText, size_t aWidth) {
  std::string s;
  if (aText.size() < aWidth) s.assign(aWidth - aText.size(), ' ');
  s.append(aText);
  return s;
}

std::string Number(int aValue, int aWidth) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", aWidth, aValue);
  return buf;
}

// A column of the table: three header cells, then one cell per value.
std::vector<std::string> DateColumn(const char* aTitleKey, const std::vector<TDate>& aDates,
                                    std::string (*aCell)(const TDate&)) {
  std::vector<std::string> c{T(aTitleKey), {}, {}};
  c.reserve(aDates.size() + 3);
  for (const TDate& d : aDates) c.push_back(aCell(d));
  return c;
}

}  // namespace

// The dates are the first variable's own column (GetDatesColumn). Its values are not taken as the variable's text
// column (GetStringColumn): a file is written in the units its definition chose (SimulFichColumnUnit), not the
// program's display units, with its own decimal character and widths, so each cell is made by the run's writer's
// own form (SimulFichNumberText) and the file written here is the one written during the run.
TCSVTable TSimulFich::GetResultTable(TVarSimulList& aList) const {
  const TSimulFich& aDef = *this;
  TCSVTable table;
  const tVarAcc step = aDef.TypeValW == vaDay || aDef.TypeValW == vaMonth ? aDef.TypeValW : vaHour;
  const TVarSimul* first = aList.Count() > 0 ? aList.GetVarSimul(0) : nullptr;
  if (first == nullptr) return table;
  const std::vector<TDate> dates = first->GetDatesColumn(step);
  const bool hourly = step == vaHour;
  switch (aDef.DatesFmt) {
    case kDatesMonthDayHour:
      table.AddColumn(DateColumn("Month", dates, [](const TDate& d) { return Number(d.Month, 2); }));
      if (step != vaMonth) table.AddColumn(DateColumn("Day", dates, [](const TDate& d) { return Number(d.Day, 2); }));
      break;
    case kDatesDayOfYear:
      table.AddColumn(DateColumn("DayOfYear", dates, [](const TDate& d) { return Number(TDateDayOfYear(d), 3); }));
      break;
    default: {
      const bool monthFirst = aDef.DatesFmt == kDatesMonthFirst;
      std::vector<std::string> c{T("Date"), {}, {}};
      for (const TDate& d : dates) c.push_back(DateStr(d, hourly ? "dd/mm/yy hh:nn" : "dd/mm/yy", monthFirst));
      table.AddColumn(c);
      break;
    }
  }
  if (hourly && (aDef.DatesFmt == kDatesMonthDayHour || aDef.DatesFmt == kDatesDayOfYear))
    table.AddColumn(DateColumn("Hour", dates, [](const TDate& d) { return Number(d.Hour, 2); }));

  const bool fixed = aDef.ASCIIFmt == kSimulFichFixedWidth;
  const int width = fixed ? std::max<int>(aDef.NCarCol, 7) : 0;
  if (fixed) {
    // The date titles as wide as the dates under them: the table's fields are written as they are, one blank
    // apart, so a title narrower than its dates would shift every title after it off its column.
    for (int c = 0; c < table.NColumns(); ++c) {
      size_t w = 0;
      for (const std::string& e : table.GetColumn(c)) w = std::max(w, e.size());
      std::string title = table.GetEntry(c, 0);
      title.resize(std::max(w, title.size()), ' ');
      table.SetEntry(c, 0, title);
    }
  }
  const std::string sep = aDef.SeparatorText();
  std::vector<std::string> yearly{T("YearlyTotal")};
  for (TVarIdent v : aDef.VarIdentWr) {
    TVarSimul* var = aList.VarSimulByIdent(v);
    if (var == nullptr) continue;
    const tUnitIdent unit = SimulFichColumnUnit(aDef, *var, step);
    std::string name = VarIdentToStr(v), unitName = TUnits::UName(unit);
    // A name wider than the column would push the titles after it off their columns: cut to the width.
    if (fixed) {
      name = RightAligned(name.substr(0, static_cast<size_t>(width)), static_cast<size_t>(width));
      unitName = RightAligned(unitName, static_cast<size_t>(width));
    }
    std::vector<std::string> c{name, unitName, {}};
    const int n = std::max(var->GetNEntries(step), 0);
    c.reserve(static_cast<size_t>(n) + 3);
    for (int i = 1; i <= n; ++i) c.push_back(SimulFichNumberText(aDef, var->ValueN(i, step, unit, 1.0), width, sep));
    table.AddColumn(c);
    if (step == vaMonth)
      yearly.push_back(
          SimulFichNumberText(aDef, var->ValueN(1, vaYear, SimulFichColumnUnit(aDef, *var, vaYear), 1.0), width, sep));
  }
  if (step == vaMonth) table.AddLine(yearly);
  return table;
}

tErrorRec SimulFichWrite(TSimulFich& aDef, TVarSimulList& aList, const TSimulFichHeader& aHeader) {
  tErrorRec rec;
  if (!aDef.UsesHourlyFile() || aList.Count() == 0) return rec;
  if (const auto* v = dynamic_cast<const TVCalcul*>(aHeader.Variant); v != nullptr && !v->isSimulFichDefined()) return rec;
  aDef.DateF = aHeader.DateCalcul;
  const bool us = ThreadGlobalVars().IsDateUS;
  auto fileDate = [us](const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn", us, '/', 'h'); };
  TCSVTable table;
  table.AddLine({"TARVIK " + aHeader.Version});
  table.AddLine({"", "File", "File date", "Description"});
  for (const TObjPV* o : {aHeader.Project, aHeader.Site, aHeader.Meteo, aHeader.Variant}) {
    if (o != nullptr) table.AddLine({o->ObjName(), o->NomF, fileDate(o->DateF), o->Comment});
    else table.AddLine({});
  }
  table.AddLine({"Simulation date", "", fileDate(aHeader.DateCalcul), ""});
  table.AddLine({});
  table.AddLine({"Simulation:", VarAccValuesText(aDef.TypeValW, toCapital),
                 T("FromDate1ToDate2",
                   {DateStr(aHeader.DateDebS, "dd/mm/yy", us), DateStr(aHeader.DateFinS, "dd/mm/yy", us)},
                   toSpaceBefore | toSpaceAfter)});
  table.AddLine({});
  const TCSVTable results = aDef.GetResultTable(aList);
  table.AppendTable(&results);
  if (aDef.ASCIIFmt == kSimulFichFixedWidth) {
    // Fields are set apart by one blank of their own (none after the last field of a line): the blanks inside
    // texts and padded numbers stay blanks.
    for (int l = 0; l < table.NLines(); ++l) {
      int last = table.NColumns() - 1;
      while (last > 0 && table.GetEntry(last, l).empty()) --last;
      for (int c = 1; c <= last; ++c) table.SetEntry(c, l, " " + table.GetEntry(c, l));
    }
    table.SetCsvSepar('\0');
  } else {
    const std::string sep = aDef.SeparatorText();
    table.SetCsvSepar(sep.empty() ? ';' : sep[0]);
  }
  const std::string path = aDef.FilePath();
  rec = table.Write(path);
  if (rec.HasNoErrorOrWarning() && !aDef.IsSilent())
    MessageBoxSafe(T("FileXXCreatedSuccessFindInYY", {aDef.NomFichWr, aDef.NomChemin}, toCapital),
                   T("Information", toCapital), kIconInformation);
  aDef.ClearOutputBits();
  return rec;
}

}  // namespace tarvik
