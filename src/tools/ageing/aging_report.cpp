#include "tools/ageing/aging_report.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "project/array/array_links.h"
#include "simvars/var_ident.h"
#include "tools/ageing/aging_tool.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The variable's name without "vi", its first "_" as a blank.
std::string AgingVarName(TVarIdent v) {
  std::string s = VarIdentToStr(v);
  if (const size_t u = s.find('_'); u != std::string::npos) s[u] = ' ';
  return s;
}

std::vector<TVarIdent> AgingVars(const TAgingDisplay& d) {
  return d.Vars.empty() ? std::vector<TVarIdent>{viEUseful} : d.Vars;
}

// The lighter shade of a $BBGGRR colour for the years not simulated: every component 100 nearer to 255.
uint32_t AgingLighter(uint32_t c) {
  const auto up = [c](int shift) {
    return static_cast<uint32_t>(std::min(255, static_cast<int>((c >> shift) & 0xFF) + 100)) << shift;
  };
  return up(0) | up(8) | up(16);
}

constexpr uint32_t kAgingSerieColor[2] = {0xC00000, 0x0000C0};  // blue, red

// A series keeps its own colour whether it is shown alone or beside the other: series 1 blue, series 2 red.
uint32_t AgingSerieColor(uint32_t aSerie) { return kAgingSerieColor[aSerie == 0 ? 0 : (aSerie - 1) % 2]; }

// The years of a series in run order ("1,2,5,"), for the parameters' list.
std::vector<std::string> AgingSimulatedYearsLines(const TAgingTool& t, uint32_t aSerie) {
  std::string all;
  for (const TSimulSpec& s : t.fSimulSpecList)
    if (s.fSerieID == aSerie) all += std::to_string(s.fYearSim) + ",";
  std::vector<std::string> lines;
  if (all.size() <= 25) {
    lines.push_back(all.empty() ? all : all.substr(0, all.size() - 1));
    return lines;
  }
  // The first line holds what fits in 24 characters, cut after the last complete year.
  size_t cut = all.rfind(',', 24);
  if (cut == std::string::npos) cut = 0;
  lines.push_back(all.substr(0, cut));
  std::string rest = all.substr(cut, all.size() - 1 - cut);  // from the separating "," without the final ","
  lines.push_back(rest.substr(0, 100));
  return lines;
}

}  // namespace

TAgingDisplay AgingDisplayOf(const TAgingTool& aTool) {
  TAgingDisplay d;
  for (TVarIdent v : {aTool.VarTab1, aTool.VarTab2, aTool.VarTab3})
    if (v != viNone) d.Vars.push_back(v);
  d.UnitE = aTool.UnitE;
  return d;
}

void SetAgingDisplay(TAgingTool& bTool, const TAgingDisplay& aDisplay) {
  TVarIdent* tab[] = {&bTool.VarTab1, &bTool.VarTab2, &bTool.VarTab3};
  for (size_t i = 0; i < 3; ++i) *tab[i] = i < aDisplay.Vars.size() ? aDisplay.Vars[i] : viNone;
  bTool.UnitE = aDisplay.UnitE;
}

tUnitsAff AgingUnitsAff(const TAgingTool& t, TVarIdent aVar, tUnitIdent aUnitE) {
  using enum tUnitVarType;
  tUnitsAff u;
  switch (DefaultVarType(aVar)) {
    case vtEnergy: {
      double top = 0;
      for (const TSimulSpec& s : t.fSimulSpecList) top = std::max(top, s.Value(viEUseful));
      UnitsAffAuto(u, top, uikWh, 20.0);
      if (aUnitE != uiNone) u.ForceUnit(aUnitE);
      return u;
    }
    case vtIrrad:
      return tUnitsAff::New(uikWh_m2, 1, 0);
    case vtFactor:
      return tUnitsAff::New(uiPCent, 100, 1);
    case vtEffic:
      u.Mult = 1, u.NDec = 3;
      return u;
    default:
      u.Mult = 1, u.NDec = 0;
      return u;
  }
}

std::string AgingValueStr(const TAgingTool& t, TVarIdent aVar, int32_t aYear, uint32_t aSerie, bool aUnits,
                          tUnitIdent aUnitE) {
  const double v = t.Value(aVar, aYear, aSerie);
  if (v == kAgingUndefined) return {};
  const tUnitsAff u = AgingUnitsAff(t, aVar, aUnitE);
  std::string s = ReStr(v * u.Mult, 0, static_cast<uint8_t>(std::clamp(u.NDec, 0, 255)));
  if (aUnits && !u.UName.empty()) s += " " + u.UName;
  return s;
}

TAgingTableLayout AgingTableLayout(const TAgingTool& t, bool aDisplayInReport) {
  TAgingTableLayout l;
  const int series = static_cast<int>(t.NSeriesSim());
  // A study that never set its first year of operation starts at year 1.
  l.Lines = t.LastYear(0) - std::max(t.fFirstYear, 1) + 1;
  if (aDisplayInReport && series > 1) {
    l.HeaderLines = 3;
    l.Width = static_cast<int>(std::lround(690.0 / series));
  }
  l.Height = static_cast<int>(std::lround((l.Lines + l.HeaderLines + 0.25) * 16));
  return l;
}

std::vector<std::vector<std::string>> AgingTableRows(const TAgingTool& t, const TAgingDisplay& d, uint32_t aSerie,
                                                     bool aDisplayInReport) {
  const std::vector<TVarIdent> vars = AgingVars(d);
  const std::string pct = TUnits::UName(uiPCent);
  std::vector<std::string> names{""}, units{T("Year", toCapital)};
  for (TVarIdent v : vars) {
    names.push_back(AgingVarName(v));
    units.push_back(AgingUnitsAff(t, v, d.UnitE).UName);
  }
  names.push_back("PR");
  units.push_back(pct);
  names.push_back(T("PRDegradLoss"));
  units.push_back(pct);
  std::vector<std::vector<std::string>> rows;
  // The report's tables of several series stand side by side: each says its series above its names.
  if (AgingTableLayout(t, aDisplayInReport).HeaderLines > 2) {
    std::vector<std::string> serie(names.size());
    for (const TSimulSpec& s : t.fSimulSpecList)
      if (s.fSerieID == aSerie) {
        serie[0] = "#" + std::to_string(aSerie) + " " + s.MeteoName(7).S;
        break;
      }
    rows.push_back(std::move(serie));
  }
  rows.push_back(std::move(names));
  rows.push_back(std::move(units));
  // A failure while filling leaves the years done so far: the report and the dialog show what could be made.
  try {
    for (int32_t y = 1; y <= t.LastYear(aSerie); ++y) {
      std::vector<std::string> row{std::to_string(y)};
      for (TVarIdent v : vars) row.push_back(AgingValueStr(t, v, y, aSerie, false, d.UnitE));
      const double pr = t.Value(viPR, y, aSerie);
      // An undefined PR leaves its cells empty as the variables' do: printed, it would read -999900.00.
      row.push_back(pr == kAgingUndefined ? std::string() : ReStr(pr * 100, 0, 2));
      const double loss = t.YearlyLoss_PR(y, aSerie);
      row.push_back(loss == kAgingUndefined ? std::string() : ReStr(loss * 100, 0, 2));
      rows.push_back(std::move(row));
    }
  } catch (const std::exception& e) {
    WriteLogMsg(e.what(), "TAgingTool", "GetAgingTable", ltErr);
  }
  return rows;
}

TCurveSetContent AgingPlotContent(const TAgingTool& t, TVarIdent aVar, uint32_t aSerie1, uint32_t aSerie2,
                                  tUnitIdent aUnitE, bool aPrintTitle, bool aForPrint) {
  TCurveSetContent c;
  const bool two = aSerie2 > 0;
  const int32_t n = two ? t.LastYear(0) : t.LastYear(aSerie1);
  const tUnitsAff u = AgingUnitsAff(t, aVar, aUnitE);
  if (aPrintTitle) c.TitleLines = {VarLibelle(aVar)};
  c.TitleSize = 20;
  c.AxisX = {T("YearOfOperation", toCapital), 0, static_cast<double>(n + 1), 1, 1, true};
  // Beyond 25 years the year numbers stand upright: side by side they would run into each other.
  if (n > 25) c.AxisX.GradDir = 90;
  double lo = t.ValueMin(aVar, two ? 0 : aSerie1) * u.Mult, hi = t.ValueMax(aVar, two ? 0 : aSerie1) * u.Mult;
  if (aVar == viGlobInc || aVar == viGlobEff) lo -= 100, hi += 100;
  // A flat axis (a single run, or the same value every year) has no span to graduate: one unit either side.
  if (!(lo < hi)) lo = std::min(lo, hi) - 1, hi = lo + 2;
  std::string title = VarIdentToStr(aVar);
  std::replace(title.begin(), title.end(), '_', ' ');
  c.AxisY = {title + " [" + u.UName + "]", lo, hi, 0, 0, false};
  // Each bar on its year: two series side by side in 90 % of the year, a bar each at half its place; one series
  // in 70 % of it.
  if (two) c.Bins = TCurveSetContent::TBins{0.9, 2, 1, 0.5, -0.5};
  else if (n > 20) c.Bins = TCurveSetContent::TBins{0.7, 1, 1, 0.7, -0.5};
  else c.Bins = TCurveSetContent::TBins{0.7, 0, 1, 1.0, -0.5};
  // The series' meteo names under the frame's top, from 45 % of its width on the page (35 % in the dialog).
  TContentLegendPlace legend;
  legend.XFromMarge = true;
  legend.XFrame = aForPrint ? 0.45 : 0.35;
  legend.YFromMarge = true;
  legend.YFromFrameEnd = true;
  legend.YMm = -4;
  c.LegendPlace = legend;
  bool interpolated = false;
  for (int k = 0; k < (two ? 2 : 1); ++k) {
    const uint32_t serie = k == 0 ? aSerie1 : aSerie2;
    TContentChannel ch;
    ch.Number = k + 1;
    ch.Kind = TContentCurveKind::ckHisto;
    // The first channel in the colour of its series, the second in the second channel's.
    ch.Color = k == 0 ? AgingSerieColor(aSerie1) : kAgingSerieColor[1];
    // The series' meteo: its file, or a multi-year series' shared name with its first and last years.
    ch.Title = t.MeteoName(16, 1, serie).S;
    for (int32_t y = 1; y <= n; ++y) {
      // The years not simulated in the series' colour made lighter.
      const bool simulated = t.IsYearSimulated(y, serie);
      interpolated = interpolated || !simulated;
      ch.Points.push_back({static_cast<double>(y), std::max(t.Value(aVar, y, serie) * u.Mult, lo)});
      ch.BarColors.push_back(simulated ? ch.Color : AgingLighter(ch.Color));
    }
    c.Channels.push_back(std::move(ch));
  }
  // The note on the lighter bars only when there are some: every year simulated interpolates none.
  if (interpolated) c.ColumnLines.push_back(T("PlotInterpData"));
  c.ColumnUnderLegend = true;
  return c;
}

void AgingReportContent(const TAgingTool& t, const TAgeingModel* aModel, const TAgingDisplay& d,
                        const TPrintOptions& aOpt, TReportBlockContent& bParent) {
  bParent.BlockWidth = 99;
  bParent.ChildColumns = 2;
  const std::string perYear = TUnits::UName(uiPCent) + "/" + T("Year");
  int lines = 4;
  if (aOpt.Has(TPrintOption::proAgingParams)) {
    TReportBlockContent& span = bParent.AddChild(T("AgeingToolParameters", toCapital), "AgingParams");
    span.BlockWidth = 99;
    span.ChildColumns = 2;
    span.AddLine(T("TimeSpanOfSimulation"), std::to_string(t.fNYearsSimul), T("Years"));
    TReportBlockContent& mod = bParent.AddChild(T("ModuleAverageDegrad"), "AgingModDegrad");
    if (aModel != nullptr)
      mod.AddLine(T("LossFactor", toCapital), ReStrCompact(aModel->ModuleDegradFactor(), 2), perYear);
    TReportBlockContent& mis = bParent.AddChild(T("MismatchDueToDegrad"), "AgingModMismatch");
    if (aModel != nullptr) {
      mis.AddLine(T("ImpRMSdispersion"), ReStrCompact(aModel->GetModulesRMSYearISC(), 2), perYear);
      mis.AddLine(T("VmpRMSdispersion"), ReStrCompact(aModel->GetModulesRMSYearVoc(), 2), perYear);
    }
    TReportBlockContent& met = bParent.AddChild(T("MeteoUsedForSimul"), "AgingMetForSim");
    met.BlockWidth = 99;
    const uint32_t nSeries = t.NSeriesSim();
    met.ChildColumns = nSeries <= 2 ? 2 : 1;
    for (uint32_t i = 1; i <= nSeries; ++i) {
      const TSimulSpec* first = t.SimulSpecByYear(1, i);
      if (first == nullptr) {
        for (const TSimulSpec& s : t.fSimulSpecList)
          if (s.fSerieID == i) {
            first = &s;
            break;
          }
      }
      if (first == nullptr) continue;
      const StringI name = first->MeteoName(7);
      TReportBlockContent& m = met.AddChild(
          (nSeries > 1 ? "#" + std::to_string(i) + " " : std::string()) + name.S, "AgingMet#" + std::to_string(i));
      std::string years;
      int32_t yearBeg = 0, yearEnd = 0;
      if (first->fMultYear && t.IsMultiMeteo(i, yearBeg, yearEnd)) {
        // The calendar years the series' files are named by, as its plots' titles say them.
        years = std::to_string(yearBeg) + " " + T("To") + " " + std::to_string(yearEnd);
      } else if (name.I != 0 && name.I != 1990) {
        years = std::to_string(name.I);
      } else {
        years = T("ReferenceYear");
      }
      m.AddLine(T("Years", toCapital), years, "");
      // A series that skips years lists the years it simulates.
      if (t.GapYearSimul(i) > 1) {
        const std::vector<std::string> listed = AgingSimulatedYearsLines(t, i);
        m.AddLine(T("YearsSimulated"), listed[0], "");
        if (listed.size() > 1) m.AddLine("", listed[1], "");
      }
    }
  }
  const int32_t nYears = t.LastYear(0);
  if (aOpt.Has(TPrintOption::proAgingGraphs)) {
    t.fYpage = 0;
    const std::vector<TVarIdent> vars = AgingVars(d);
    for (TVarIdent v : {vars.front(), viPR}) {
      TReportBlockContent& g = bParent.AddChild(VarLibelle(v), "AgingGraphs");
      g.BlockWidth = nYears <= 20 ? 1 : 99;
      TReportImageSlot slot;
      slot.Plot = AgingPlotContent(t, v, 1, t.NSeriesSim() >= 2 ? 2 : 0, d.UnitE, false, true);
      slot.PageHeightMm = lines < 5 ? 80 : 70;
      slot.ColumnsInParent = nYears <= 20 ? 1 : 99;
      g.Image = std::move(slot);
    }
  }
  if (aOpt.Has(TPrintOption::proAgingTable)) {
    TReportBlockContent& tables = bParent.AddChild("", "AgingTable");
    tables.BlockWidth = 99;
    tables.ChildColumns = std::max<int>(1, static_cast<int>(t.NSeriesSim()));
    const TAgingTableLayout layout = AgingTableLayout(t, true);
    for (uint32_t i = 1; i <= t.NSeriesSim(); ++i) {
      TReportBlockContent& b = tables.AddChild("", "AgingTable");
      b.Table = AgingTableRows(t, d, i, true);
      TReportImageSlot slot;
      slot.TableWidth = layout.Width;
      slot.TableHeight = layout.Height;
      slot.TableHeaderLines = layout.HeaderLines;
      // A long study is drawn smaller, so that its table keeps to one page.
      slot.Scale = layout.Lines < 42 ? 1.0 : 41.0 / layout.Lines;
      slot.AspectRatio = -1;
      slot.ColumnsInParent = 1;
      b.Image = std::move(slot);
    }
  }
}

}  // namespace tarvik
